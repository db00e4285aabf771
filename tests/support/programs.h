// Paths of the built programs and a few process helpers for tests that run
// them as separate processes.
#pragma once
#include <windows.h>
#include <string>

std::string AobingExePath();   // the built aobing.exe
std::string GameSimExePath();  // the simulated client 300.exe
std::string ArtifactsDir();    // build/<arch>/artifacts: screenshots, traces

// A fresh, empty directory for one test, in aobing-tests at the root of the
// system drive (not under the temporary folder).
std::string MakeScratchDir(const std::string& name);
// Copies aobing.exe into dir and returns the copy's path.
std::string CopyProgramTo(const std::string& dir);

struct RunningProcess {
    HANDLE process = nullptr;
    DWORD processId = 0;
};
// Starts a program; workingDir empty means the current one.
RunningProcess StartProgram(const std::string& exePath, const std::string& arguments = "",
                            const std::string& workingDir = "");
// Starts a program in workingDir (which holds it) with WINEDEBUG set to
// channels; Wine writes those messages to the Unix stderr of the process,
// which no Windows handle reaches, so the program is started through
// /bin/sh with its stderr going to messagesFile in workingDir. The process
// is found by its image name, as the newest of that name; nothing found
// within 30 s gives an empty result.
RunningProcess StartProgramWithWineMessages(const std::string& exeName, const std::string& workingDir,
                                            const std::string& channels, const std::string& messagesFile);
// Waits up to timeoutMs; returns the exit code, or STILL_ACTIVE on time-out.
DWORD WaitForExit(RunningProcess& p, DWORD timeoutMs);
void KillProgram(RunningProcess& p);
void CloseProgram(RunningProcess& p);  // closes the handle only

// Finds a visible top-level window of a process whose title is exactly
// title; waits up to timeoutMs. Returns nullptr when none shows up.
HWND WaitForWindow(DWORD processId, const std::string& title, DWORD timeoutMs);
// A window of this thread with a class of that name and no behaviour of its
// own (hidden; a child when parent is given): a stand-in for a window that
// another program would own, whose queue the test can read.
HWND MakeWindow(const char* className, const char* title, HWND parent);
// Top-level windows of a process with exactly this class name; only the
// visible ones when visibleOnly.
int CountProcessWindows(DWORD processId, const char* className, bool visibleOnly);
std::string ReadFileBytes(const std::string& path);
bool FileExists(const std::string& path);
// Handles this thread's messages for that long (a quit message is dropped:
// the test's window may post one as it closes).
void Pump(DWORD milliseconds);
// A settings save's temporary file in dir, whichever copy of the program
// wrote it.
bool AnySaveLeftover(const std::string& dir);
