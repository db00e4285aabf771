// The main window: its class, its procedure and its life. Its controls are
// in app/controls.h, their properties in bot/window.h and app/properties.h.
#pragma once
#include <cstdint>

#include "bot/window.h"

extern const char* const MainWindowTitle;

bool RegisterMainWindowClass();
// Creates and shows the main window; its set-up runs before it shows.
void LoadMainWindow();
int32_t MainWindowHandle();

// Called with the control whenever a timer tick or a click reaches its bound
// operation (before it runs, and even with events off); nullptr for none.
void SetControlEventObserver(void (*observer)(Control control));
