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

bool InjectedDoubleClick(MouseButton button, int32_t client) {
    if (!GameInputAllowed()) return false;
    // Each click leaves the button up, so stopping between them is safe.
    ClickMouse(button, MouseAction::Click);
    TimedWait(static_cast<int32_t>(DoubleClickTime()), WaitUnit::Milliseconds);
    if (StepCutShort(client) || !GameInputAllowed()) return false;
    ClickMouse(button, MouseAction::Click);
    return true;
}

int32_t NumberInBox(Control control) { return TextToInt(ReadText(control)); }

// The steps wait with the window's messages flowing, so the window can be
// closed under a suspended step; its controls then read as unchecked and
// empty, and whatever the step did next would be guesswork.
bool AutomationHalted() { return MainWindowClosing != 0; }

int32_t ClientOfStep() {
    KeepGameClient();
    return GameClientSerial();
}

bool StepCutShort(int32_t client) {
    if (AutomationHalted()) return true;
    KeepGameClient();
    return GameClientSerial() != client;
}
