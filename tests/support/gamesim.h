// Running the simulated game client (300.exe) from a test. Options are those
// listed in sim/options.h (--title=, --hidden, --children, --state=,
// --set=Place=value, --force-hero=, --load-ms=, --match-ms=, --death-ms=,
// --exit-after-ms=, --place-offset=, --hide-places, --hang=, --minimize=).
// Each client gets a trace file of its own in a fresh scratch directory;
// read it with support/trace.h.
#pragma once
#include <windows.h>

#include <string>

#include "support/programs.h"

struct GameSim {
    RunningProcess proc;
    std::string tracePath;
    HWND window = nullptr;  // its main window; nullptr when it did not start
};

// Starts a client and waits (up to ShowBoundMs) until its main window exists, and,
// when waitForWindow is true, until it is visible. An --exit-after-ms of 10
// minutes is added as a safety unless args name one.
GameSim StartGameSim(const std::string& args = "", bool waitForWindow = true);
// Closes the client (WM_CLOSE, then TerminateProcess after 5 s) and its handle.
void StopGameSim(GameSim& sim);
