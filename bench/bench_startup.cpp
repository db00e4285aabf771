// Start of the program to its main window on screen, against the waits the
// splash prescribes (fade in 255 x 10 ms, pause 3000 ms, fade out 85 x 10 ms),
// and the size of the skin engine the program writes beside itself.
// Run under Wine with a display: bench_startup.exe [runs]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/mainwindow.h"
#include "support/dialogs.h"
#include "support/programs.h"

namespace {
const DWORD PrescribedMs = 255 * 10 + 3000 + 85 * 10;

bool MainWindowShown(DWORD processId) {
    HWND main = FindWindowA(nullptr, MainWindowTitle);
    DWORD owner = 0;
    if (main) GetWindowThreadProcessId(main, &owner);
    return owner == processId && IsWindowVisible(main);
}
}  // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    std::string dir = MakeScratchDir("bench-startup");
    std::string exe = CopyProgramTo(dir);
    std::vector<DWORD> times;
    for (int i = 0; i < runs; ++i) {
        DWORD start = GetTickCount();
        RunningProcess p = StartProgram(exe, "", dir);
        if (!p.process) {
            printf("could not start %s\n", exe.c_str());
            return 1;
        }
        DWORD shown = 0;
        while (GetTickCount() - start < 60000) {
            if (MainWindowShown(p.processId)) {
                shown = GetTickCount() - start;
                break;
            }
            Sleep(2);
        }
        StartDismissingMessageBoxes(p.processId);
        Sleep(1500);
        HWND main = FindWindowA(nullptr, MainWindowTitle);
        if (main) PostMessageA(main, WM_CLOSE, 0, 0);
        DWORD code = WaitForExit(p, 15000);
        StopDismissingMessageBoxes();
        if (code == STILL_ACTIVE) KillProgram(p);
        else CloseProgram(p);
        if (!shown) {
            printf("run %d: main window never shown\n", i + 1);
            continue;
        }
        times.push_back(shown);
        printf("run %d: main window after %lu ms (overhead %ld ms over %lu ms of prescribed waits)\n", i + 1,
               shown, (long)shown - (long)PrescribedMs, PrescribedMs);
    }
    if (!times.empty()) {
        std::sort(times.begin(), times.end());
        DWORD median = times[times.size() / 2];
        printf("median: %lu ms, overhead %ld ms (%.1f%%)\n", median, (long)median - (long)PrescribedMs,
               100.0 * ((double)median - PrescribedMs) / PrescribedMs);
    }
    std::string library = ReadFileBytes(dir + "\\jedata.dll");
    printf("jedata.dll written beside the program: %zu bytes\n", library.size());
    return 0;
}
