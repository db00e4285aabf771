// A program run from inside its zip: Explorer, WinRAR and 360压缩 extract the
// one file double-clicked into the user's temporary folder and delete it
// later, and with it the settings, the patched addresses, the skin and the
// log written beside it.
#pragma once
#include <string>

extern const char* const TemporaryFolderText;

// True when folder is base or lies inside it. Both are compared as full
// long paths, whatever their letter case, separators or 8.3 short names; a
// path that does not exist is compared as written, made full.
bool FolderLiesUnder(const std::wstring& folder, const std::wstring& base);
// True when the program's own folder lies under the user's temporary folder
// (GetTempPath).
bool RunningFromTemporaryFolder();
// Tells the player once, in a box, and logs "warn what=temp-folder"; the
// program then runs as usual.
void WarnOfTemporaryFolder();
