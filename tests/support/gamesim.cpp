#include "support/gamesim.h"

#include <cstdio>
#include <cstring>

#include "support/trace.h"
#include "support/wait.h"

namespace {
struct SimWindowSearch {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK MatchSimWindow(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<SimWindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char className[64] = {};
    GetClassNameA(window, className, sizeof(className));
    if (owner == search->processId && strcmp(className, "GameSim300") == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND FindSimWindow(DWORD processId) {
    SimWindowSearch search = {processId, nullptr};
    EnumWindows(MatchSimWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}
}  // namespace

GameSim StartGameSim(const std::string& args, bool waitForWindow) {
    GameSim sim;
    sim.tracePath = MakeScratchDir("gamesim") + "\\trace.txt";
    std::string all = "--trace=\"" + sim.tracePath + "\"";
    if (args.find("--exit-after-ms=") == std::string::npos) all += " --exit-after-ms=600000";
    if (!args.empty()) all += " " + args;
    sim.proc = StartProgram(GameSimExePath(), all);
    if (!sim.proc.process) return sim;
    // The client writes "started" once its windows exist; a client that
    // gives up (it cannot place its addresses) ends the wait at once.
    bool ended = false;
    WaitFor(
        [&] {
            ended = WaitForSingleObject(sim.proc.process, 0) == WAIT_OBJECT_0;
            if (ended || ReadTrace(sim.tracePath).events.empty()) return ended;
            HWND window = FindSimWindow(sim.proc.processId);
            if (window && (!waitForWindow || IsWindowVisible(window))) sim.window = window;
            return sim.window != nullptr;
        },
        ShowBoundMs, "the simulated client's window");
    if (ended && !sim.window) std::fprintf(stderr, "the simulated client ended before its window showed\n");
    return sim;
}

void StopGameSim(GameSim& sim) {
    if (!sim.proc.process) return;
    if (sim.window) PostMessageA(sim.window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(sim.proc.process, 5000) != WAIT_OBJECT_0) {
        KillProgram(sim.proc);
    } else {
        CloseProgram(sim.proc);
    }
    sim.window = nullptr;
}
