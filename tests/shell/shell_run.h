// Running copies of the program from scratch directories and answering its
// message boxes, for the tests of the shell as a whole.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "support/programs.h"
#include "support/screen.h"
#include "support/wait.h"

struct ProgramCopy {
    std::string dir;
    std::string exe;
    RunningProcess proc;
};

// A fresh directory holding a copy of the program; with start, it is started
// there (its own directory is then the current one).
ProgramCopy CopyProgram(const std::string& name);
void Start(ProgramCopy& copy);

// The texts the program shows, GBK.
std::string StartupNoticeText();
extern const char* const NotRunningText;
extern const char* const FoundText;

HWND WaitForMainWindow(DWORD processId, DWORD timeoutMs = ShowBoundMs);
// Presses OK on a box and waits until it has gone.
void Answer(HWND box);
// The advert (标签3, red text) in the main window's client area, and how
// many of a picture's pixels there are red.
const RECT AdvertArea = {12, 57, 199, 111};
int CountReddish(const Picture& picture, const RECT& area);
// The main window's client area once its controls are drawn, the advert's
// red text first among them (skinned or not); asked to draw afresh first.
// The last capture within PictureBoundMs, whatever it shows.
Picture MainWindowDrawn(HWND main);
// True when no message box of the process shows up for ms.
bool NoBoxFor(DWORD processId, DWORD ms);
// Closes the main window as the user would and returns the exit code
// (STILL_ACTIVE when the program did not end within ShowBoundMs).
DWORD CloseMainWindow(ProgramCopy& copy);
// Holds a file open so that nobody can write it (reading stays allowed).
HANDLE LockAgainstWriting(const std::string& path);
// The full paths, upper case, of the modules of a process whose file name is
// name (any letter case).
std::vector<std::string> ModulesNamed(DWORD processId, const std::string& name);
// The colour of the main window's client area near its top-left corner, once
// its controls are drawn: the skin's background, or the system's.
COLORREF MainWindowCorner(HWND main);
