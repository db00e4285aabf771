// Posted mouse messages at client points, and real cursor moves and clicks.
#pragma once
#include <cstdint>
#include <optional>

enum class MouseButton : int32_t { Left = 1, Right = 2, Middle = 3, WheelUp = 4, WheelDown = 5 };
enum class MouseAction : int32_t { Click = 1, DoubleClick = 2, Press = 3, Release = 4 };

struct Point {
    int32_t x = 0;
    int32_t y = 0;
};

uint32_t PointParam(int32_t x, int32_t y);
Point GetClientOrigin(int32_t window);
Point GetCursorInClient(int32_t window = 0);
void PostMouse(int32_t window = 0, std::optional<int32_t> x = std::nullopt,
               std::optional<int32_t> y = std::nullopt,
               MouseButton button = MouseButton::Left,
               MouseAction action = MouseAction::Click);
uint32_t SendMouseInput(uint32_t flags, int32_t dx = 0, int32_t dy = 0);
// Each says whether the system took the input. A locked desktop, or a
// console or remote session disconnected, refuses real input: SetCursorPos
// or SendInput returns 0, or the cursor stays where it is. The glide then
// ends at once, at the first refusal or after StillMovesBound one-unit moves
// in a row that left the cursor where it was, unless the window under the
// pointer then still had input to take in (see StepAxis); the bound lies
// above the slowest pointer speed's units to a pixel (32), so a slow glide
// goes on.
const int32_t StillMovesBound = 50;
// Client points here are in the calling thread's DPI awareness, as Windows
// scales them: a caller that means the window's own pixels takes on the
// window's awareness around the call (WindowDpiScope, gameio/display.h).
bool StepCursorTo(int32_t window, int32_t x, int32_t y);
bool SetCursorToClient(int32_t window, int32_t x, int32_t y);
// The hold between a button's press and release blocks the thread: a message
// handled there could start input of its own while the button is down. The
// gap between the two clicks of a double click lets messages flow. A press
// the system refuses ends the click there.
bool ClickMouse(MouseButton button = MouseButton::Left,
                MouseAction action = MouseAction::Click,
                std::optional<int32_t> holdMilliseconds = std::nullopt);
// Where real input would land. True when window is minimized (its client
// area then lies at -32000,-32000, far off the screen).
bool WindowMinimized(int32_t window);
// True when the window that the screen point of window's client point (x, y),
// or the cursor, falls on is window itself or one of its descendants: real
// input there reaches window and no other program.
bool WindowShowsAt(int32_t window, int32_t x, int32_t y);
bool WindowUnderCursor(int32_t window);
// True when the real cursor stands exactly on window's client point (x, y).
bool CursorStandsAt(int32_t window, int32_t x, int32_t y);
// True when window shows at the screen point of its client point (x, y) as
// WindowShowsAt says, or would once the windows of this program over it
// there (its main window, a box, the splash) were gone: the first window
// below them that is not this program's is window (or its top-level window,
// for a child). Another program's window anywhere above window there, even
// under one of ours, makes it false.
bool GameShowsBeneathOwnWindowsAt(int32_t window, int32_t x, int32_t y);
// The player's hands on the PC: the tick count of the last key or mouse input
// the system saw from anyone, and of the last real mouse input (a move, a
// press, a cursor set) that this program made itself.
uint32_t LastInputTick();
uint32_t LastInjectionTick();
// The system's double-click time in milliseconds, the gap ClickMouse leaves
// between the two clicks of a double click.
uint32_t DoubleClickTime();
