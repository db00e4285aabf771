// What the system says of the session and of its power, as messages to the
// main window: the desktop locked or unlocked (a locked screen, or a console
// or remote session disconnected, refuses real input), the system about to
// sleep, and the system awake again.
#pragma once
#include <windows.h>

// While the main window exists: its session's lock and connection changes
// come to it as WM_WTSSESSION_CHANGE.
void WatchSession(HWND window);
void StopWatchingSession(HWND window);
// WM_WTSSESSION_CHANGE and WM_POWERBROADCAST, handed to the automation; true
// when the message was one of them, with what the window answers.
bool HandleSessionMessage(UINT message, WPARAM wParam, LRESULT& answer);
