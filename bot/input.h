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
// A double click restores a minimized window (DefWindowProc does) and puts it
// in front of the player: with the game minimized none is posted, and the
// step that wanted it ends as a cut-short one does, with one
// "skip what=<step> reason=minimized"; a later tick tries again.
bool PressKey(int32_t virtualKey);
bool LeftClickAt(int32_t x, int32_t y);
bool LeftDoubleClickAt(int32_t x, int32_t y);
bool RightClickAt(int32_t x, int32_t y);
bool WriteToGame(GamePlace place, int32_t value);
bool WriteTextToGame(GamePlace place, const std::string& text);

// Real input: the cursor glided and set over the game window, and the
// button pressed wherever the cursor stands. It reaches whatever window is
// under the cursor and moves the player's own pointer, so each glide and
// press is made only while the game window is not minimized, is the window
// (or holds the child) under the point, and the player has not used the
// keyboard or mouse in the last 3 s (our own injected input not counted).
// Otherwise one "skip what=<what> reason=locked|minimized|covered|
// player-active" line says why, and false: a locked desktop refuses real
// input, and its skip is noted for the view (NoteCursorHeldByLock).
bool GameShowsAt(const char* what, int32_t x, int32_t y);
bool GameUnderCursor(const char* what);
// For a glide alone: the program's own windows over the point count as the
// game's (a press there would click them; a move disturbs no one).
bool CursorMayGoTo(const char* what, int32_t x, int32_t y);
// True, with one "skip what=<what> reason=minimized", when the game is
// minimized.
bool GameMinimized(const char* what);
// The glide ends with the cursor set exactly on the point, where the game (or
// the program's own window) still shows. A cursor step that the system
// refuses ends at once, with "skip what=<what> reason=input-refused", and
// false; so does one made while the system sleeps or the desktop is locked.
bool GlideCursorTo(const char* what, int32_t x, int32_t y);
bool SetCursorAt(const char* what, int32_t x, int32_t y);
// A force walk's two presses with the system's double-click gap, as one
// unit: WalkPressing holds every routine and walk off the cursor in the gap.
// Each press is made only on the game (as above, what=move); the second not
// once the step is cut short, and only with the cursor still on the walk's
// client point (x, y), else "skip what=move reason=cursor-moved".
bool InjectedDoubleClick(MouseButton button, int32_t x, int32_t y, const StepTicket& step);

// A step about to send double clicks asks first: false, and the step ended
// as LeftDoubleClickAt ends it, when the game is minimized.
bool DoubleClickLeavesGameAlone();
// True while a step stays held back by the minimized game: from the skip
// until the game is restored (or another client is found). Each such
// episode is counted.
bool GameHeldMinimized();
int32_t GameMinimizedEpisodes();
// For tests that play several runs in one process.
void ResetMinimizedHold();

// Keeps the window responsive; timer ticks and clicks run nested inside.
inline void WaitSeconds(int32_t seconds) { TimedWait(seconds, WaitUnit::Seconds); }

inline bool IsChecked(Control control) { return ReadChecked(control) != 0; }

// The edit boxes hold whole seconds, read afresh each time they are needed.
int32_t NumberInBox(Control control);
