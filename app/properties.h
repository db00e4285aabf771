// The properties of the main window's controls beyond what the automation
// reads (bot/window.h, implemented here too), and the timers' bookkeeping.
#pragma once
#include <windows.h>

#include <string>

#include "bot/window.h"

// As the program sets them, not as a click would: no bound operation runs,
// and a radio box leaves the other one alone.
void WriteChecked(Control control, bool checked);
void WriteText(Control control, const std::string& text);
void WriteVisible(int32_t window, bool visible);

// The timers belong to window from now on; releasing them kills every one.
void AttachTimers(HWND window);
void ReleaseTimers();
// The running timer whose id a WM_TIMER carries; ControlCount for none.
Control TimerOf(UINT_PTR id);
