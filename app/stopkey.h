// Ctrl+F12, anywhere on the desktop: stops the unattended loop, or starts it
// again, as a click on 启动1 would. A player who left the program running
// for hours need not find its window under the game's.
#pragma once
#include <cstdint>

// The hot key's id for the main window (WM_HOTKEY's wParam).
const int32_t StopKeyId = 1;

// While the main window exists. When another program holds the key, the
// program goes on without it and says so in the run log.
void RegisterStopKey(int32_t window);
void UnregisterStopKey(int32_t window);
// Toggles 启动1 and runs its bound operation (only with window events on).
void StopKeyPressed();
