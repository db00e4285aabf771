// The start window: the splash picture shown before the main window.
#pragma once
#include <cstdint>

// splash runs once the window shows (with window events on); it must
// destroy the window, through DestroyStartWindow, when it is done.
bool RegisterStartWindowClass(void (*splash)());
void LoadStartWindow();
// Waits for a running splash to return before the window goes.
void DestroyStartWindow();
int32_t StartWindowHandle();
// True once the user has closed the start window while the splash ran; the
// main window is then no longer loaded.
bool StartWindowClosedByUser();
