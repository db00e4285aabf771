#include "support/gamesim.h"

#include <cstring>

#include "support/trace.h"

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
    // The client writes "started" once its windows exist.
    DWORD start = GetTickCount();
    while (GetTickCount() - start < 10000) {
        Trace trace = ReadTrace(sim.tracePath);
        if (!trace.events.empty()) {
            HWND window = FindSimWindow(sim.proc.processId);
            if (window && (!waitForWindow || IsWindowVisible(window))) {
                sim.window = window;
                break;
            }
        }
        if (WaitForSingleObject(sim.proc.process, 20) == WAIT_OBJECT_0) break;  // it gave up
    }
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
