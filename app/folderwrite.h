// A folder where the program can keep nothing: its skin, settings and log
// all fail to be written beside it (a read-only folder, a protected one).
#pragma once

extern const char* const UnwritableFolderText;

// True when this start's write of the skin library failed, the log's last
// line failed, and a settings save could not land now.
bool NothingCanBeWrittenBeside();
// Tells the player once, in a box, when NothingCanBeWrittenBeside().
void WarnOfUnwritableFolder();
