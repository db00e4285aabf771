// Prints what the program costs once its main window is up: private memory,
// handles, and the size of the executable.
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <vector>

#include "app/mainwindow.h"
#include "support/dialogs.h"
#include "support/footprint.h"
#include "support/programs.h"


int main() {
    std::string dir = MakeScratchDir("footprint");
    std::string exe = CopyProgramTo(dir);
    RunningProcess p = StartProgram(exe, "", dir);
    if (!p.process) {
        std::printf("could not start %s\n", exe.c_str());
        return 1;
    }
    StartDismissingMessageBoxes(p.processId);
    DWORD start = GetTickCount();
    HWND main = WaitForWindow(p.processId, MainWindowTitle, 30000);
    DWORD shown = GetTickCount() - start;
    // Settled: set-up done, its boxes answered.
    Sleep(3000);
    PROCESS_MEMORY_COUNTERS_EX memory = {};
    memory.cb = sizeof(memory);
    GetProcessMemoryInfo(p.process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                         sizeof(memory));
    DWORD handles = 0;
    GetProcessHandleCount(p.process, &handles);
    WIN32_FILE_ATTRIBUTE_DATA file = {};
    GetFileAttributesExA(exe.c_str(), GetFileExInfoStandard, &file);

    std::printf("main window shown after   %lu ms\n", static_cast<unsigned long>(shown));
    std::printf("aobing.exe size            %lu bytes\n", static_cast<unsigned long>(file.nFileSizeLow));
    std::printf("private bytes              %lu KiB\n",
                static_cast<unsigned long>(memory.PrivateUsage / 1024));
    // Wine reports 0 private bytes for another process; the commit charge
    // stands in for it there.
    std::printf("commit charge (pagefile)   %lu KiB\n",
                static_cast<unsigned long>(memory.PagefileUsage / 1024));
    std::printf("working set                %lu KiB\n",
                static_cast<unsigned long>(memory.WorkingSetSize / 1024));
    std::printf("peak working set           %lu KiB\n",
                static_cast<unsigned long>(memory.PeakWorkingSetSize / 1024));
    std::printf("handles                    %lu (GetProcessHandleCount)\n",
                static_cast<unsigned long>(handles));
    std::printf("all figures                %s\n", DescribeFootprint(MeasureFootprint(p.process, p.processId)).c_str());

    if (main) PostMessageA(main, WM_CLOSE, 0, 0);
    DWORD code = WaitForExit(p, 20000);
    StopDismissingMessageBoxes();
    if (code == STILL_ACTIVE) KillProgram(p);
    CloseProgram(p);
    std::printf("exit code                  %lu\n", static_cast<unsigned long>(code));
    return main ? 0 : 1;
}
