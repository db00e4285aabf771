// The few ways the automation touches the game window, named as the steps use
// them. Every input goes to the window found at start-up.
#pragma once
#include <cstdint>

#include "app/state.h"
#include "app/windowlayer.h"
#include "gameio/keyboard.h"
#include "gameio/mouse.h"
#include "gameio/waits.h"

const int32_t KeyEnter = 13;
const int32_t KeyEsc = 27;
const int32_t KeyB = 0x42;
const int32_t KeyD = 0x44;
const int32_t KeyF = 0x46;
const int32_t KeyR = 0x52;
const int32_t KeyS = 0x53;
const int32_t KeyF1 = 0x70;

inline void PressKey(int32_t virtualKey) { PostKey(GameWindowHandle, virtualKey); }

inline void LeftClickAt(int32_t x, int32_t y) { PostMouse(GameWindowHandle, x, y); }

inline void LeftDoubleClickAt(int32_t x, int32_t y) {
    PostMouse(GameWindowHandle, x, y, MouseButton::Left, MouseAction::DoubleClick);
}

inline void RightClickAt(int32_t x, int32_t y) {
    PostMouse(GameWindowHandle, x, y, MouseButton::Right);
}

// Keeps the window responsive; timer ticks and clicks run nested inside.
inline void WaitSeconds(int32_t seconds) { TimedWait(seconds, WaitUnit::Seconds); }

inline bool IsChecked(Control control) { return ReadChecked(control) != 0; }

// The edit boxes hold whole seconds, read afresh each time they are needed.
int32_t NumberInBox(Control control);

// True once the program is closing: a step that resumes must stop at once.
bool AutomationHalted();
