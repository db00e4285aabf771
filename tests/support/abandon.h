// Standing in for the main window's destruction inside a wait: a hidden
// window whose one message calls AbandonWaits(). Posted before a TimedWait,
// the message is dispatched inside it, as a close would be.
#pragma once
#include <windows.h>

const UINT AbandonMessage = WM_APP + 1;
HWND CreateAbandonWindow();  // nullptr on failure; the caller destroys it
