// The player's settings on disk: read from aobing.ini at start, written back
// into it without touching anything else of the file (see bot/settingsfile.h).
#pragma once
#include "bot/settingsfile.h"

// aobing.ini's settings. A missing or unreadable file gives the defaults,
// none of them found; every line that was not used gets one log line.
SettingsRead LoadSettings();

// Puts values into aobing.ini in the current directory. The file is never
// left half written: the new bytes go to SettingsTempFileName() first and
// then replace it whole. Nothing is written while the file cannot be read
// or the address rules reject it (the player's file must stay as it is),
// nor when the new text would not pass the next start's reading
// (SavedTextProblem), nor when the file already holds these values.
// Failures are logged, never shown.
void SaveSettings(const SettingValues& values);

// Whether a save could replace aobing.ini now, tried without changing any
// file: the file, when there, can be read and replaced, and the temporary
// file can be made.
bool SettingsCanBeSaved();

// "aobing.ini.<process id>.tmp": two copies of the program in one folder
// each save through a file of their own, so neither can cut short, replace
// or delete the other's.
std::string SettingsTempFileName();
