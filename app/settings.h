// The main window's settings between runs (aobing.ini's [settings]).
#pragma once

// Puts the saved settings into the controls; once the controls exist and
// before the player can touch them. 启动1 is never among them.
void ApplySavedSettings();
// Saves the controls' present settings.
void SaveWindowSettings();
