// The few ways the automation touches the game, named as the steps use them.
// Every key, click and write goes to the client found by detection, and only
// while it is still there and holds the nine places: window 0 would mean the
// desktop to the mouse layer, and a handle of a client that has gone may
// already belong to another program.
#pragma once
#include <cstdint>
#include <string>

#include "app/state.h"
#include "app/windowlayer.h"
#include "bot/gamestate.h"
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
// Two clicks with the system's double-click gap; the second one is not sent
// once the client the step began with is gone.
bool InjectedDoubleClick(MouseButton button, int32_t client);

// Keeps the window responsive; timer ticks and clicks run nested inside.
inline void WaitSeconds(int32_t seconds) { TimedWait(seconds, WaitUnit::Seconds); }

inline bool IsChecked(Control control) { return ReadChecked(control) != 0; }

// The edit boxes hold whole seconds, read afresh each time they are needed.
int32_t NumberInBox(Control control);

// True once the program is closing: a step that resumes must stop at once.
bool AutomationHalted();
// A step notes the client it begins with; once that client is gone, or
// another has been found meanwhile, or the window is closing, the step ends
// at its next check and sends nothing more.
int32_t ClientOfStep();
bool StepCutShort(int32_t client);
