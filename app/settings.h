// The main window's settings between runs (aobing.ini's [settings]).
#pragma once

// Puts the saved settings into the controls (and the icon menu's item);
// once the controls exist and before the player can touch them or anything
// can start play. 启动1 is never among them.
void ApplySavedSettings();
// Saves the controls' present settings.
void SaveWindowSettings();
