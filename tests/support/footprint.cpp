#include "support/footprint.h"

#include <psapi.h>

#include <cstdio>
#include <vector>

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

double Seconds(const FILETIME& t) {
    ULARGE_INTEGER v;
    v.LowPart = t.dwLowDateTime;
    v.HighPart = t.dwHighDateTime;
    return static_cast<double>(v.QuadPart) / 1e7;
}
}  // namespace

Footprint MeasureFootprint(HANDLE process, DWORD processId) {
    Footprint f;
    FILETIME created, exited, kernel, user;
    if (GetProcessTimes(process, &created, &exited, &kernel, &user)) f.cpuSeconds = Seconds(kernel) + Seconds(user);
    PROCESS_MEMORY_COUNTERS_EX memory = {};
    memory.cb = sizeof(memory);
    if (GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof(memory))) {
        f.privateKiB = static_cast<unsigned long>(memory.PrivateUsage / 1024);
        f.commitKiB = static_cast<unsigned long>(memory.PagefileUsage / 1024);
        f.workingSetKiB = static_cast<unsigned long>(memory.WorkingSetSize / 1024);
    }
    DWORD handles = 0;
    if (GetProcessHandleCount(process, &handles) && handles > 0) f.handles = static_cast<long>(handles);
    else f.handles = CountHandlesInSystemTable(processId);
    f.gdiObjects = static_cast<long>(GetGuiResources(process, GR_GDIOBJECTS));
    f.userObjects = static_cast<long>(GetGuiResources(process, GR_USEROBJECTS));
    return f;
}

std::string DescribeFootprint(const Footprint& f) {
    char text[256];
    snprintf(text, sizeof(text),
             "cpu %.2f s, private %lu KiB, commit %lu KiB, working set %lu KiB, handles %ld, "
             "GDI objects %ld, USER objects %ld",
             f.cpuSeconds, f.privateKiB, f.commitKiB, f.workingSetKiB, f.handles, f.gdiObjects,
             f.userObjects);
    return text;
}
