// Driving aobing.exe against the simulated client as a person would: answer
// the notices, type into the wait boxes, choose the hero, check the start box,
// then watch what the client receives. Used by the end-to-end tests and by
// the run command's unattended demonstration.
#pragma once
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "support/gamesim.h"
#include "support/programs.h"
#include "support/wait.h"

struct PlaythroughOptions {
    std::string simArgs;            // options of the simulated client
    std::string lobbyWait = "0";    // typed into 编辑框1
    std::string pickWait = "0";     // typed into 编辑框2
    std::string ultimatePeriod;     // typed into 编辑框3 when not empty
    bool iceGirl = false;           // click 冰女挂机 instead of keeping 奥特曼挂机
    bool start = true;              // check 点击这里一键启动挂机
    std::optional<std::string> addressFile;  // bytes of an aobing.ini put beside the program
    // Run in this folder (from an earlier run, with what it left there)
    // rather than in a new one.
    std::string programDir;
    bool typeWaits = true;          // false: the wait boxes stay as the program shows them
    std::string program;            // the program copied in as aobing.exe; the built one when empty
    // WINEDEBUG for the program alone when not empty; Wine's messages then go
    // to programDir\wine-messages.txt (StartProgramWithWineMessages).
    std::string wineDebug;
};

struct Playthrough {
    GameSim sim;
    RunningProcess program;
    std::string programDir;
    HWND mainWindow = nullptr;
    DWORD startTick = 0;  // when the start box was checked
    std::vector<std::string> boxesBeforeNotice;  // "title|text", answered on the way
    std::vector<std::string> notes;  // "<seconds> <what>" lines of the driver
};

// Starts the client and the program and gets the main window ready; false
// (with a note saying why) when something did not come up.
bool StartPlaythrough(Playthrough& run, const PlaythroughOptions& options);
// Waits for the client's event `text` to occur `occurrence` times.
bool AwaitGameEvent(Playthrough& run, const std::string& text, DWORD timeoutMs, int occurrence = 1);
// Waits for a text (" start\r\n", say) in the program's aobing.log.
bool AwaitProgramLog(Playthrough& run, const std::string& text, DWORD timeoutMs);
// Saves a screenshot of the whole screen into the artifacts folder.
void SaveScreen(Playthrough& run, const std::string& name);
// Closes the main window as its close button would; returns the exit code
// (STILL_ACTIVE when the program did not end within timeoutMs).
DWORD CloseProgramWindow(Playthrough& run, DWORD timeoutMs);
// Stops whatever still runs.
void EndPlaythrough(Playthrough& run);
// The client's events and the driver's notes, in time order, seconds from
// the moment the start box was checked.
std::string PlaythroughSummary(const Playthrough& run);
void Note(Playthrough& run, const std::string& what);
// A control of the main window found as a person finds it: by its kind
// (window class) and its place in the window's client area.
HWND FindControl(HWND mainWindow, const char* className, int left, int top);
// Replaces what an edit box of the main window holds, key by key.
void TypeText(HWND edit, const std::string& text);
// The check state of 启动1, read from outside as any program can (-1 when
// the box is not there), and a wait until it reads `state`.
int StartBoxState(HWND mainWindow);
bool AwaitStartBox(HWND mainWindow, int state, DWORD timeoutMs);
