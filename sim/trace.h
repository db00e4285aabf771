// The trace (--trace=path): a line for every key, character and mouse
// message that reaches one of the client's windows, and one for every game
// event, each written at once with the file shared for reading and writing,
// so that a test reads it while the client runs.
//
// An input message:
//   <handled> <window> <message 4 hex> <wParam 8 hex> <lParam 8 hex> <posted> <x>,<y>
// handled is GetTickCount() when the window procedure got the message, in
// decimal; window is main, second, child1, child2 or grandchild; posted is the
// message's own time (GetMessageTime(), decimal): the tick when it was
// posted or input and so queued. handled - posted is how long it waited in
// the queue, which shows input that piled up while the client did not pump
// its messages. A message sent rather than posted never waits in the queue
// and has no time of its own: its posted field is "-". x,y is where the real
// cursor stood when the window got the message, in that window's client
// coordinates (a game casts a skill key at the cursor).
//
// A game event (GetTickCount() in decimal):
//   <tick> event <text>
// Events: "started <pid>", "places hidden", "state lobby|pick|loading|match",
// "selected <hero>", "pick unfinished", "picked <hero>", "cast B|D|R|S|F|F1",
// "revive", "died", "move <x> <y>", "left-match", "match-over",
// "hang begins", "hang ends", "minimized", "restored", "window swapped",
// "window swap failed", "exit".
#pragma once
#include <windows.h>

// Opens (or appends to) the trace file; without one, nothing is written.
void OpenTrace(const char* path);
void CloseTrace();

// The window that shows the game: repainted after each event, so that a
// screenshot shows what the trace says.
void RepaintOnEvents(HWND window);

void Event(const char* format, ...) __attribute__((format(printf, 1, 2)));
// posted: the message's own time, or sent for a message that was sent.
// cursor: the real cursor in the window's client coordinates.
void TraceInput(const char* window, UINT message, WPARAM wParam, LPARAM lParam, bool sent, DWORD posted,
                POINT cursor);
