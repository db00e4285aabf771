#include "bot/input.h"

#include "bot/client.h"
#include "gameio/services.h"

void PressKey(int32_t virtualKey) {
    if (GameInputAllowed()) PostKey(GameWindowHandle, virtualKey);
}

void LeftClickAt(int32_t x, int32_t y) {
    if (GameInputAllowed()) PostMouse(GameWindowHandle, x, y);
}

void LeftDoubleClickAt(int32_t x, int32_t y) {
    if (GameInputAllowed()) PostMouse(GameWindowHandle, x, y, MouseButton::Left, MouseAction::DoubleClick);
}

void RightClickAt(int32_t x, int32_t y) {
    if (GameInputAllowed()) PostMouse(GameWindowHandle, x, y, MouseButton::Right);
}

void WriteToGame(GamePlace place, int32_t value) {
    if (GameInputAllowed()) WritePlace(place, value);
}

void WriteTextToGame(GamePlace place, const std::string& text) {
    if (GameInputAllowed()) WritePlaceText(place, text);
}

void GlideCursorTo(int32_t x, int32_t y) {
    if (GameInputAllowed()) StepCursorTo(GameWindowHandle, x, y);
}

void SetCursorAt(int32_t x, int32_t y) {
    if (GameInputAllowed()) SetCursorToClient(GameWindowHandle, x, y);
}

void InjectedDoubleClick(MouseButton button, int32_t client) {
    if (!GameInputAllowed()) return;
    // Each click leaves the button up, so stopping between them is safe.
    ClickMouse(button, MouseAction::Click);
    TimedWait(static_cast<int32_t>(DoubleClickTime()), WaitUnit::Milliseconds);
    if (StepCutShort(client) || !GameInputAllowed()) return;
    ClickMouse(button, MouseAction::Click);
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
