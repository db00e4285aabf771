// A folder where the program can keep nothing: its skin, settings and log
// all fail to be written beside it (a read-only folder, a protected one).
#pragma once

extern const char* const UnwritableFolderText;

// True when neither the skin library could be written at this start, nor
// the log's last line, nor could a settings save land now.
bool NothingCanBeWrittenBeside();
// Tells the player once, in a box, when NothingCanBeWrittenBeside().
void WarnOfUnwritableFolder();
