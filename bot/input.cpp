#include "bot/input.h"

#include "bot/client.h"
#include "gameio/runlog.h"
#include "gameio/services.h"

bool PressKey(int32_t virtualKey) {
    if (!GameInputAllowed()) return false;
    PostKey(GameWindowHandle, virtualKey);
    return PostWentThrough();
}

bool LeftClickAt(int32_t x, int32_t y) {
    if (!GameInputAllowed()) return false;
    PostMouse(GameWindowHandle, x, y);
    return PostWentThrough();
}

bool LeftDoubleClickAt(int32_t x, int32_t y) {
    if (!GameInputAllowed()) return false;
    PostMouse(GameWindowHandle, x, y, MouseButton::Left, MouseAction::DoubleClick);
    return PostWentThrough();
}

bool RightClickAt(int32_t x, int32_t y) {
    if (!GameInputAllowed()) return false;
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
    return GameInputAllowed() && Written(place, WritePlace(place, value));
}

bool WriteTextToGame(GamePlace place, const std::string& text) {
    return GameInputAllowed() && Written(place, WritePlaceText(place, text));
}

bool GlideCursorTo(int32_t x, int32_t y) {
    if (!GameInputAllowed()) return false;
    StepCursorTo(GameWindowHandle, x, y);
    return true;
}

bool SetCursorAt(int32_t x, int32_t y) {
    if (!GameInputAllowed()) return false;
    SetCursorToClient(GameWindowHandle, x, y);
    return true;
}

namespace {
bool SkipMove(const char* reason) {
    LogEvent("skip", std::string("what=move reason=") + reason);
    return false;
}

// A minimized window stands at -32000,-32000: a glide there walks the cursor
// off the screen and the press lands wherever it stops.
bool GameFacesTheUser() {
    if (!GameInputAllowed()) return false;
    if (WindowMinimized(GameWindowHandle)) return SkipMove("minimized");
    return true;
}
}  // namespace

bool GameShowsAt(int32_t x, int32_t y) {
    if (!GameFacesTheUser()) return false;
    return WindowShowsAt(GameWindowHandle, x, y) || SkipMove("covered");
}

bool GameUnderCursor() {
    if (!GameFacesTheUser()) return false;
    return WindowUnderCursor(GameWindowHandle) || SkipMove("covered");
}

bool InjectedDoubleClick(MouseButton button, const StepTicket& step) {
    if (!GameUnderCursor()) return false;
    // Each click leaves the button up, so stopping between them is safe; the
    // hold inside a click lets nothing else run.
    ClickMouse(button, MouseAction::Click);
    TimedWait(static_cast<int32_t>(DoubleClickTime()), WaitUnit::Milliseconds);
    if (StepCutShort(step) || !GameUnderCursor()) return false;
    ClickMouse(button, MouseAction::Click);
    return true;
}

int32_t NumberInBox(Control control) { return TextToInt(ReadText(control)); }
