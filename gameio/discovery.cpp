// Finding the game client: its process in the tool-help snapshot and its
// window among the visible top-level windows.
#include "gameio/discovery.h"

#include <windows.h>
#include <tlhelp32.h>

#include <cstring>

namespace {
// Filled only while ListVisibleWindows runs.
std::vector<WindowRecord> WindowCollection;

const DWORD SnapshotEverything = 0x0F;  // heaps, processes, threads, modules
const DWORD EntrySize = 1024;           // any size not below the platform's record will do
const size_t NameFieldBytes = 256;

std::string FieldText(const char* field) { return std::string(field, strnlen(field, NameFieldBytes)); }

// Calls visit(entry) for each process entry until it returns true. The
// snapshot is closed on every path.
template <typename Visit>
void WalkProcesses(Visit visit) {
    HANDLE snapshot = CreateToolhelp32Snapshot(SnapshotEverything, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return;
    alignas(8) unsigned char storage[EntrySize] = {};
    auto* entry = reinterpret_cast<PROCESSENTRY32*>(storage);
    entry->dwSize = EntrySize;
    for (BOOL more = Process32First(snapshot, entry); more; more = Process32Next(snapshot, entry)) {
        if (visit(*entry)) break;
    }
    CloseHandle(snapshot);
}

std::string WindowText(HWND window, int (WINAPI* get)(HWND, LPSTR, int)) {
    char buffer[NameFieldBytes + 1];
    memset(buffer, ' ', NameFieldBytes);
    buffer[NameFieldBytes] = '\0';
    // A failed call (a window destroyed meanwhile) may leave the spaces there.
    if (get(window, buffer, 255) == 0) return {};
    return std::string(buffer, strnlen(buffer, NameFieldBytes));
}

// Called by the system: nothing may be thrown through its frames.
BOOL CALLBACK CollectWindow(HWND window, LPARAM) noexcept {
    if (!IsWindowVisible(window)) return TRUE;
    WindowRecord record;
    record.window = static_cast<int32_t>(reinterpret_cast<intptr_t>(window));
    record.title = WindowText(window, GetWindowTextA);
    record.className = WindowText(window, GetClassNameA);
    DWORD processId = 0;
    record.threadId = GetWindowThreadProcessId(window, &processId);
    record.processId = processId;
    WindowCollection.push_back(record);
    return TRUE;
}
}  // namespace

std::string LowerAscii(const std::string& text) {
    std::string result = text;
    for (size_t i = 0; i < result.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(result[i]);
        if (c >= 0x80) {
            ++i;  // the second byte of a double-byte character may look like a capital
        } else if (c >= 'A' && c <= 'Z') {
            result[i] = static_cast<char>(c - 'A' + 'a');
        }
    }
    return result;
}

int32_t FindOnCharacterBoundary(const std::string& haystack, const std::string& needle) {
    for (size_t at = 0; at + needle.size() <= haystack.size();
         at += static_cast<unsigned char>(haystack[at]) >= 0x80 ? 2 : 1) {
        if (haystack.compare(at, needle.size(), needle) == 0) return static_cast<int32_t>(at);
    }
    return -1;
}

bool ProcessExists(const std::string& imageName) {
    const std::string wanted = LowerAscii(imageName);
    bool found = false;
    WalkProcesses([&](const PROCESSENTRY32& entry) {
        if (entry.th32ProcessID == 0) return false;
        found = LowerAscii(FieldText(entry.szExeFile)) == wanted;
        return found;
    });
    return found;
}

uint32_t FindProcessId(const std::string& imageName, bool caseSensitive) {
    const std::string wanted = caseSensitive ? imageName : LowerAscii(imageName);
    uint32_t processId = 0;
    WalkProcesses([&](const PROCESSENTRY32& entry) {
        std::string name = FieldText(entry.szExeFile);
        if ((caseSensitive ? name : LowerAscii(name)) != wanted) return false;
        processId = entry.th32ProcessID;
        return true;
    });
    return processId;
}

int32_t ListProcesses(std::vector<ProcessRecord>& list, bool includeImagePaths) {
    std::vector<ProcessRecord> result;
    WalkProcesses([&](const PROCESSENTRY32& entry) {
        if (entry.th32ProcessID == 0) return false;
        ProcessRecord record;
        record.parentProcessId = entry.th32ParentProcessID;
        record.processId = entry.th32ProcessID;
        record.imageName = FieldText(entry.szExeFile);
        if (includeImagePaths) record.imagePath = ProcessImagePath(entry.th32ProcessID);
        result.push_back(record);
        return false;
    });
    list.swap(result);
    return static_cast<int32_t>(list.size());
}

std::string ProcessImagePath(uint32_t processId) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId);
    if (snapshot == INVALID_HANDLE_VALUE) return {};
    alignas(8) unsigned char storage[EntrySize] = {};
    auto* entry = reinterpret_cast<MODULEENTRY32*>(storage);
    entry->dwSize = EntrySize;
    Module32First(snapshot, entry);  // on failure the path stays empty
    std::string path = FieldText(entry->szExePath);
    CloseHandle(snapshot);
    return path;
}

int32_t ListVisibleWindows(std::vector<WindowRecord>& list) {
    WindowCollection.clear();
    EnumWindows(CollectWindow, 0);
    list = WindowCollection;
    WindowCollection.clear();
    return static_cast<int32_t>(list.size());
}

uint32_t WindowProcessId(int32_t window) {
    HWND handle = reinterpret_cast<HWND>(static_cast<intptr_t>(window));
    if (!handle || !IsWindow(handle)) return 0;
    DWORD processId = 0;
    if (!GetWindowThreadProcessId(handle, &processId)) return 0;
    return processId;
}

bool WindowVisible(int32_t window) {
    HWND handle = reinterpret_cast<HWND>(static_cast<intptr_t>(window));
    return handle && IsWindow(handle) && IsWindowVisible(handle);
}

int32_t VisibleProcessWindow(uint32_t processId) {
    if (processId == 0) return -1;
    std::vector<WindowRecord> windows;
    ListVisibleWindows(windows);
    for (const WindowRecord& window : windows)
        if (window.processId == processId) return window.window;
    return -1;
}

void ReleaseWindowCollection() { std::vector<WindowRecord>().swap(WindowCollection); }

int32_t FindProcessWindow(const std::string& imageName, const std::string& className,
                          const std::string& titleFilter) {
    if (imageName.empty() && className.empty() && titleFilter.empty()) return 0;
    std::vector<ProcessRecord> processes;
    std::vector<WindowRecord> windows;
    ListProcesses(processes);
    ListVisibleWindows(windows);
    const std::string wantedImage = LowerAscii(imageName);
    for (const WindowRecord& window : windows) {
        if (!imageName.empty()) {
            bool owned = false;
            for (const ProcessRecord& process : processes) {
                if (process.processId == window.processId && LowerAscii(process.imageName) == wantedImage) {
                    owned = true;
                    break;
                }
            }
            if (!owned) continue;
        }
        if (!className.empty() && window.className != className) continue;
        // The quotes let a filter anchor itself at the start or end of the title.
        if (!titleFilter.empty() && FindOnCharacterBoundary("'" + window.title + "'", titleFilter) < 0)
            continue;
        return window.window;
    }
    return -1;
}
