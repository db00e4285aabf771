// The few ways the automation touches the game, named as the steps use them.
// Every key, click and write goes to the client found by detection, and only
// while it is still there and holds the nine places: window 0 would mean the
// desktop to the mouse layer, and a handle of a client that has gone may
// already belong to another program.
#pragma once
#include <cstdint>
#include <string>

#include "bot/client.h"
#include "bot/gamestate.h"
#include "bot/steps.h"
#include "bot/window.h"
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

// Each says whether it was sent; a write also whether the client took it.
bool PressKey(int32_t virtualKey);
bool LeftClickAt(int32_t x, int32_t y);
bool LeftDoubleClickAt(int32_t x, int32_t y);
bool RightClickAt(int32_t x, int32_t y);
bool WriteToGame(GamePlace place, int32_t value);
bool WriteTextToGame(GamePlace place, const std::string& text);

// The force mode's real input: the cursor glides and is set over the game
// window, and the button is pressed wherever the cursor stands.
bool GlideCursorTo(int32_t x, int32_t y);
bool SetCursorAt(int32_t x, int32_t y);
// Real input reaches whatever window is in front, so it is made only while
// the game shows at the client point (or under the cursor) and is not
// minimized; otherwise one "skip what=move" line says why, and false.
bool GameShowsAt(int32_t x, int32_t y);
bool GameUnderCursor();
// Two clicks with the system's double-click gap, each pressed only on the
// game; the second one is not sent once the step is cut short.
bool InjectedDoubleClick(MouseButton button, const StepTicket& step);

// Keeps the window responsive; timer ticks and clicks run nested inside.
inline void WaitSeconds(int32_t seconds) { TimedWait(seconds, WaitUnit::Seconds); }

inline bool IsChecked(Control control) { return ReadChecked(control) != 0; }

// The edit boxes hold whole seconds, read afresh each time they are needed.
int32_t NumberInBox(Control control);
