#include "support/programs.h"

#include <tlhelp32.h>

#include <cstdio>
#include <set>
#include <vector>

#include "support/wait.h"

std::string AobingExePath() { return AOBING_EXE_PATH; }
std::string GameSimExePath() { return GAMESIM_EXE_PATH; }
std::string ArtifactsDir() { return ARTIFACTS_DIR; }

std::string MakeScratchDir(const std::string& name) {
    // Not under the temporary folder: a program started from there tells
    // the player it runs from inside its zip, a box every test would meet.
    char windows[MAX_PATH] = {};
    UINT length = GetWindowsDirectoryA(windows, MAX_PATH);
    std::string base = std::string(length >= 3 ? std::string(windows, 3) : std::string("C:\\")) + "aobing-tests";
    CreateDirectoryA(base.c_str(), nullptr);
    for (int i = 0;; ++i) {
        std::string dir = base + "\\" + name + "-" + std::to_string(GetCurrentProcessId()) + "-" +
                          std::to_string(i);
        if (CreateDirectoryA(dir.c_str(), nullptr)) return dir;
        if (GetLastError() != ERROR_ALREADY_EXISTS) return dir;
    }
}

std::string CopyProgramTo(const std::string& dir) {
    std::string target = dir + "\\aobing.exe";
    if (!CopyFileA(AobingExePath().c_str(), target.c_str(), FALSE))
        std::fprintf(stderr, "copying the program to %s failed with error %lu\n", target.c_str(),
                     static_cast<unsigned long>(GetLastError()));
    return target;
}

RunningProcess StartProgram(const std::string& exePath, const std::string& arguments,
                            const std::string& workingDir) {
    RunningProcess result;
    std::string commandLine = "\"" + exePath + "\"";
    if (!arguments.empty()) commandLine += " " + arguments;
    std::vector<char> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back('\0');
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    // Under Wine on a busy machine a start can fail now and then before the
    // program has run a line of its own; that says nothing about the program,
    // so it is tried again, and a lasting failure is reported with its code.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (CreateProcessA(exePath.c_str(), buffer.data(), nullptr, nullptr, FALSE, 0, nullptr,
                           workingDir.empty() ? nullptr : workingDir.c_str(), &si, &pi)) {
            CloseHandle(pi.hThread);
            result.process = pi.hProcess;
            result.processId = pi.dwProcessId;
            return result;
        }
        std::fprintf(stderr, "starting %s failed with error %lu\n", exePath.c_str(),
                     static_cast<unsigned long>(GetLastError()));
        // Nothing to watch for: a moment's respite for a machine too busy to
        // start a process.
        Sleep(1000);
    }
    return result;
}

namespace {
std::set<DWORD> ProcessesNamed(const std::string& exeName) {
    std::set<DWORD> found;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return found;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
        if (lstrcmpiA(entry.szExeFile, exeName.c_str()) == 0) found.insert(entry.th32ProcessID);
    CloseHandle(snapshot);
    return found;
}
}  // namespace

RunningProcess StartProgramWithWineMessages(const std::string& exeName, const std::string& workingDir,
                                            const std::string& channels, const std::string& messagesFile) {
    RunningProcess result;
    const std::set<DWORD> before = ProcessesNamed(exeName);
    // The shell starts in workingDir, in its Unix form; the scripts name the
    // Wine loader of the build's architecture in AOBING_WINE.
    std::string command = "/bin/sh -c \"WINEDEBUG=" + channels + " exec \\\"${AOBING_WINE:-wine}\\\" " + exeName +
                          " >/dev/null 2>" + messagesFile + "\"";
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, workingDir.c_str(), &si, &pi)) {
        std::fprintf(stderr, "could not start /bin/sh: error %lu\n", static_cast<unsigned long>(GetLastError()));
        return result;
    }
    // A Unix process: its handle tells nothing of the Wine process it becomes.
    if (pi.hThread) CloseHandle(pi.hThread);
    if (pi.hProcess) CloseHandle(pi.hProcess);
    const DWORD start = GetTickCount();
    do {
        for (DWORD id : ProcessesNamed(exeName)) {
            if (before.count(id)) continue;
            result.process = OpenProcess(PROCESS_ALL_ACCESS, FALSE, id);
            if (result.process) {
                result.processId = id;
                return result;
            }
        }
        Sleep(50);
    } while (GetTickCount() - start < 30000);
    std::fprintf(stderr, "%s did not show among the processes\n", exeName.c_str());
    return result;
}

DWORD WaitForExit(RunningProcess& p, DWORD timeoutMs) {
    if (!p.process) return STILL_ACTIVE;
    if (WaitForSingleObject(p.process, timeoutMs) != WAIT_OBJECT_0) return STILL_ACTIVE;
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(p.process, &code);
    return code;
}

void KillProgram(RunningProcess& p) {
    if (!p.process) return;
    TerminateProcess(p.process, 1);
    WaitForSingleObject(p.process, 5000);
    CloseProgram(p);
}

void CloseProgram(RunningProcess& p) {
    if (p.process) CloseHandle(p.process);
    p.process = nullptr;
}

namespace {
struct WindowSearch {
    DWORD processId;
    const std::string* title;
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId || !IsWindowVisible(window)) return TRUE;
    char text[512] = {};
    GetWindowTextA(window, text, sizeof(text));
    if (*search->title == text) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}
}  // namespace

HWND WaitForWindow(DWORD processId, const std::string& title, DWORD timeoutMs) {
    WindowSearch search = {processId, &title, nullptr};
    WaitFor(
        [&] {
            EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        },
        timeoutMs, nullptr);
    return search.found;
}

std::string ReadFileBytes(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string bytes;
    char chunk[65536];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof(chunk), &got, nullptr) && got > 0) bytes.append(chunk, got);
    CloseHandle(file);
    return bytes;
}

bool FileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

namespace {
struct ClassCount {
    DWORD processId;
    const char* className;
    bool visibleOnly;
    int count;
};

BOOL CALLBACK CountOfClass(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<ClassCount*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char name[64] = {};
    GetClassNameA(window, name, sizeof(name));
    if (owner == search->processId && lstrcmpA(name, search->className) == 0 &&
        (!search->visibleOnly || IsWindowVisible(window)))
        ++search->count;
    return TRUE;
}
}  // namespace

int CountProcessWindows(DWORD processId, const char* className, bool visibleOnly) {
    ClassCount search = {processId, className, visibleOnly, 0};
    EnumWindows(CountOfClass, reinterpret_cast<LPARAM>(&search));
    return search.count;
}

HWND MakeWindow(const char* className, const char* title, HWND parent) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = className;
    RegisterClassA(&wc);
    return CreateWindowExA(0, className, title, parent ? WS_CHILD : WS_POPUP, 0, 0, 100, 100, parent,
                           nullptr, nullptr, nullptr);
}

bool AnySaveLeftover(const std::string& dir) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((dir + "\\aobing.ini*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    return true;
}

void Pump(DWORD milliseconds) { WaitFor([] { return false; }, milliseconds, nullptr, true); }
