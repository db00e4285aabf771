#include "bot/input.h"

#include "bot/client.h"
#include "bot/power.h"
#include "bot/responsive.h"
#include "gameio/display.h"
#include "gameio/posting.h"
#include "gameio/runlog.h"
#include "gameio/services.h"

namespace {
// Every input of a step goes to the client found, while it is there, holds
// the nine places and answers, and not while the system sleeps or has just
// woken.
bool InputGoesThrough() { return !PowerHoldsInput() && GameInputAllowed() && GameTakesInput(); }

// The real cursor and buttons: never on a locked desktop either, which
// refuses them.
bool RealInputGoes() { return !PowerHoldsInput() && !DesktopLocked() && GameInputAllowed(); }
}  // namespace

bool PressKey(int32_t virtualKey) {
    if (!InputGoesThrough()) return false;
    PostKey(GameWindowHandle, virtualKey);
    return PostWentThrough();
}

bool LeftClickAt(int32_t x, int32_t y) {
    if (!InputGoesThrough()) return false;
    PostMouse(GameWindowHandle, x, y);
    return PostWentThrough();
}

namespace {
// The client whose step a minimized game held back last, while that episode
// lasts; the episodes counted, one balloon each.
int32_t MinimizedClient = 0;
int32_t MinimizedEpisodes = 0;
}  // namespace

bool DoubleClickLeavesGameAlone() {
    if (!WindowMinimized(GameWindowHandle)) return true;
    if (MinimizedClient != GameProcessId) {
        MinimizedClient = GameProcessId;
        ++MinimizedEpisodes;
    }
    LogEvent("skip", std::string("what=") + EndCurrentStep() + " reason=minimized");
    return false;
}

bool GameHeldMinimized() {
    if (MinimizedClient == 0) return false;
    // Restored (or another client found): the next tick plays again.
    if (MinimizedClient != GameProcessId || !GameInputAllowed() || !WindowMinimized(GameWindowHandle)) {
        MinimizedClient = 0;
        return false;
    }
    return true;
}

int32_t GameMinimizedEpisodes() { return MinimizedEpisodes; }

void ResetMinimizedHold() {
    MinimizedClient = 0;
    MinimizedEpisodes = 0;
}

bool LeftDoubleClickAt(int32_t x, int32_t y) {
    if (!InputGoesThrough()) return false;
    // DefWindowProc restores a minimized window on a double click and brings
    // it in front of whatever the player is doing.
    if (!DoubleClickLeavesGameAlone()) return false;
    PostMouse(GameWindowHandle, x, y, MouseButton::Left, MouseAction::DoubleClick);
    return PostWentThrough();
}

bool DoubleClickLeftOutMinimized(const char* what, int32_t x, int32_t y) {
    if (GameMinimized(what)) return true;
    if (!InputGoesThrough()) return false;
    // The question whether the game answers can take a while, and the
    // player may minimize the game meanwhile.
    if (GameMinimized(what)) return true;
    PostMouse(GameWindowHandle, x, y, MouseButton::Left, MouseAction::DoubleClick);
    PostWentThrough();
    return false;
}

bool RightClickAt(int32_t x, int32_t y) {
    if (!InputGoesThrough()) return false;
    // The context menu's message carries the point on the screen, which the
    // game reads in its own pixels.
    const WindowDpiScope pixels(GameWindowHandle);
    PostMouse(GameWindowHandle, x, y, MouseButton::Right);
    return PostWentThrough();
}

namespace {
// A client that holds the places but refuses a write has changed under us.
bool Written(GamePlace place, int32_t result) {
    if (result == 0) LogEvent("error", std::string("what=write place=") + PlaceName(place));
    return result != 0;
}
}  // namespace

bool WriteToGame(GamePlace place, int32_t value) {
    return InputGoesThrough() && Written(place, WritePlace(place, value));
}

bool WriteTextToGame(GamePlace place, const std::string& text) {
    return InputGoesThrough() && Written(place, WritePlaceText(place, text));
}

namespace {
// Client points mean the game's own pixels, to the cursor as in a posted
// click: each cursor call and hit test runs in the game window's DPI
// awareness, and the thread is back in its own before anything waits.
template <typename Call>
bool InGamePixels(Call call) {
    const WindowDpiScope pixels(GameWindowHandle);
    return call();
}

const uint32_t PlayerQuietMilliseconds = 3000;
// The system stamps our own injected input a little after we do, when it
// handles it (under Wine, when the window's thread takes the display's event
// in, which on a busy machine can take a while); later than this counts as
// the player's.
const uint32_t OwnInputSlackMilliseconds = 250;

// Ages rather than stamps: an injection long ago (or never, stamp 0) is old,
// however long the machine has been up.
bool PlayerActive() {
    const uint32_t now = TickCount();
    uint32_t sinceInput = now - LastInputTick();
    // The tick is read before the stamp: input that came in between is
    // stamped a little ahead of "now", and is input now, not 49 days ago.
    if (sinceInput > ~PlayerQuietMilliseconds) sinceInput = 0;
    if (sinceInput >= PlayerQuietMilliseconds) return false;
    return now - LastInjectionTick() > sinceInput + OwnInputSlackMilliseconds;
}

// The system's word that a full-screen program or a presentation holds the
// screen, while the window in front is neither the game nor ours: a film the
// player watches, not the game the player left in full screen.
bool AnotherProgramHoldsTheScreen() {
    const int32_t state = UserNotificationState();
    if (state != NotificationBusy && state != NotificationDirect3D && state != NotificationPresentation) return false;
    return ForegroundWindowHolder(GameWindowHandle) == ForegroundHolder::Other;
}

bool SkipRealInput(const char* what, const char* reason) {
    LogEvent("skip", std::string("what=") + what + " reason=" + reason);
    return false;
}

// A minimized window's client area lies far off the screen on Windows: a
// glide there walks the player's cursor into a corner, and a press lands
// wherever it stops.
bool RealInputAllowed(const char* what, bool reachesGame) {
    // The secure desktop refuses real input, and the player who locked it
    // is away: the keys go on posted.
    if (DesktopLocked()) {
        NoteCursorHeldByLock();
        return SkipRealInput(what, "locked");
    }
    if (WindowMinimized(GameWindowHandle)) return SkipRealInput(what, "minimized");
    // On another virtual desktop the game is not on the screen the player
    // sees, though it is neither hidden nor minimized.
    if (WindowCloaked(GameWindowHandle)) return SkipRealInput(what, "cloaked");
    // A film in full screen on the other screen: the pointer would cross it
    // and bring up its controls, wherever the game stands.
    if (AnotherProgramHoldsTheScreen()) return SkipRealInput(what, "full-screen");
    if (!reachesGame) return SkipRealInput(what, "covered");
    if (PlayerActive()) return SkipRealInput(what, "player-active");
    return true;
}
}  // namespace

bool GameShowsAt(const char* what, int32_t x, int32_t y) {
    if (!InputGoesThrough()) return false;
    return RealInputAllowed(what, InGamePixels([&] { return WindowShowsAt(GameWindowHandle, x, y); }));
}

namespace {
// The pointer over the program's own window disturbs no one, and the game
// reads the cursor's place all the same; but our window over another
// program's (a video the player watches) hides nothing of the game there.
bool CursorPointShowsGame(int32_t x, int32_t y) {
    return InGamePixels([&] { return GameShowsBeneathOwnWindowsAt(GameWindowHandle, x, y); });
}
}  // namespace

bool CursorMayGoTo(const char* what, int32_t x, int32_t y) {
    if (!InputGoesThrough()) return false;
    return RealInputAllowed(what, CursorPointShowsGame(x, y));
}

bool SetCursorAt(const char* what, int32_t x, int32_t y) {
    if (!RealInputGoes()) return false;
    if (!InGamePixels([&] { return SetCursorToClient(GameWindowHandle, x, y); }))
        return SkipRealInput(what, "input-refused");
    return true;
}

bool GlideCursorTo(const char* what, int32_t x, int32_t y) {
    if (!RealInputGoes()) return false;
    if (!InGamePixels([&] { return StepCursorTo(GameWindowHandle, x, y); }))
        return SkipRealInput(what, "input-refused");
    // The one-unit moves go through the player's pointer speed and
    // acceleration: a slow pointer stops short, a fast one passes the point.
    if (!CursorPointShowsGame(x, y)) return true;
    return SetCursorAt(what, x, y);
}

bool GameMinimized(const char* what) {
    if (!WindowMinimized(GameWindowHandle)) return false;
    SkipRealInput(what, "minimized");
    return true;
}

bool GameUnderCursor(const char* what) {
    if (!InputGoesThrough()) return false;
    return RealInputAllowed(what, InGamePixels([] { return WindowUnderCursor(GameWindowHandle); }));
}

namespace {
bool CursorStillAt(int32_t x, int32_t y) {
    if (InGamePixels([&] { return CursorStandsAt(GameWindowHandle, x, y); })) return true;
    return SkipRealInput("move", "cursor-moved");
}
}  // namespace

bool InjectedDoubleClick(MouseButton button, int32_t x, int32_t y, const StepTicket& step) {
    // The player's move within the slack after the walk set the cursor
    // passes for ours too, and the press would land wherever it went.
    if (!GameUnderCursor("move") || !CursorStillAt(x, y)) return false;
    // Each click leaves the button up, so stopping between them is safe; the
    // hold inside a click lets nothing else run, and WalkPressing keeps the
    // cursor where this walk put it through the gap.
    WalkPressing = 1;
    if (!ClickMouse(button, MouseAction::Click)) {
        WalkPressing = 0;
        return SkipRealInput("move", "input-refused");
    }
    TimedWait(static_cast<int32_t>(DoubleClickTime()), WaitUnit::Milliseconds);
    // The player's own move just after our press passes for ours (the
    // system stamps our input late), and another program's move leaves no
    // stamp at all: only the cursor's place tells.
    const bool second = !StepCutShort(step) && GameUnderCursor("move") && CursorStillAt(x, y);
    const bool pressed = second && ClickMouse(button, MouseAction::Click);
    WalkPressing = 0;
    if (second && !pressed) return SkipRealInput("move", "input-refused");
    return pressed;
}

int32_t NumberInBox(Control control) { return TextToInt(ReadText(control)); }
