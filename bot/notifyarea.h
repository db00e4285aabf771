// What the overnight view needs of the notification area and of the start
// box. The shell implements these over Shell_NotifyIconW and the main
// window; the automation's tests over a recorder.
#pragma once
#include <string>

#include "bot/window.h"

// The icon's tooltip now reads text (GBK); called only when it changes.
void ShowTrayTip(const std::string& text);
// One information balloon with the program's icon and no sound, titled
// "奥冰脚本" (text GBK).
void ShowTrayBalloon(const std::string& text);
// OvernightWake once, that many milliseconds from now (at least 1), unless
// asked again before: a later call replaces the earlier one.
void WakeViewIn(uint32_t milliseconds);
// Sets a check box as the program sets it, not as a click would: no bound
// operation runs (app/properties.h).
void WriteChecked(Control control, bool checked);
