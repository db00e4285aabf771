// The engine's drawing: a window procedure installed on each skinned window.
#pragma once
#include <windows.h>

// Installs the engine's window procedure on one window (once).
void SkinWindow(HWND window);
// Takes it off again and lets the window draw itself.
void UnskinWindow(HWND window);
