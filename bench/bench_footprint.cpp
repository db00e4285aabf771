// Prints what the program costs once its main window is up: private memory,
// handles, and the size of the executable.
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <vector>

#include "app/windows.h"
#include "support/dialogs.h"
#include "support/programs.h"

namespace {
// The system-wide handle table, counted for one process: Wine answers this
// where it does not answer GetProcessHandleCount.
struct HandleEntry {
    ULONG ownerPid;
    BYTE objectType;
    BYTE flags;
    USHORT handle;
    PVOID object;
    ACCESS_MASK access;
};
struct HandleTable {
    ULONG count;
    HandleEntry entries[1];
};

long CountHandlesInSystemTable(DWORD processId) {
    typedef LONG(WINAPI * QueryFn)(ULONG, PVOID, ULONG, PULONG);
    auto query = reinterpret_cast<QueryFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
    if (!query) return -1;
    std::vector<char> buffer(1 << 20);
    for (int attempt = 0; attempt < 6; ++attempt) {
        ULONG needed = 0;
        LONG status = query(16, buffer.data(), static_cast<ULONG>(buffer.size()), &needed);
        if (status == 0) {
            auto* table = reinterpret_cast<HandleTable*>(buffer.data());
            long n = 0;
            for (ULONG i = 0; i < table->count; ++i) n += table->entries[i].ownerPid == processId;
            return n;
        }
        buffer.resize(buffer.size() * 2);
    }
    return -1;
}
}  // namespace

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
    std::printf("handles                    %ld (system handle table)\n",
                CountHandlesInSystemTable(p.processId));

    if (main) PostMessageA(main, WM_CLOSE, 0, 0);
    DWORD code = WaitForExit(p, 20000);
    StopDismissingMessageBoxes();
    if (code == STILL_ACTIVE) KillProgram(p);
    CloseProgram(p);
    std::printf("exit code                  %lu\n", static_cast<unsigned long>(code));
    return main ? 0 : 1;
}
