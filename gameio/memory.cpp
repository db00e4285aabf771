// The game client's memory, one process handle per access.
#include "gameio/memory.h"

#include <windows.h>

namespace {
typedef BOOL(WINAPI* StrToIntExAFunction)(LPCSTR, DWORD, int*);
const DWORD ParseHex = 1;                // STIF_SUPPORT_HEX
const DWORD GameProcessAccess = 0x1F0FFF;  // PROCESS_ALL_ACCESS as the game's platform defines it

// WriteProcessMemory makes a read-only or code page writable for the write
// (Windows does so for code pages, Wine for every page); the game's read-only
// pages must stay untouched, so writes go only where the page already allows.
bool Writable(HANDLE process, uint32_t address, size_t size) {
    uintptr_t first = address, last = static_cast<uintptr_t>(address) + size - 1;
    for (uintptr_t at = first;;) {
        MEMORY_BASIC_INFORMATION info = {};
        if (VirtualQueryEx(process, reinterpret_cast<void*>(at), &info, sizeof(info)) != sizeof(info))
            return false;
        if (info.State != MEM_COMMIT || (info.Protect & (PAGE_GUARD | PAGE_NOACCESS)) ||
            !(info.Protect & (PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE |
                              PAGE_EXECUTE_WRITECOPY)))
            return false;
        uintptr_t end = reinterpret_cast<uintptr_t>(info.BaseAddress) + info.RegionSize;
        if (end > last) return true;
        at = end;
    }
}

// The failed call's code, read before anything else can change it; a call
// that failed without saying why still counts as failed.
uint32_t FailureCode() {
    DWORD error = GetLastError();
    return error != 0 ? error : ERROR_GEN_FAILURE;
}

StrToIntExAFunction BindStrToIntExA() {
    HMODULE shlwapi = LoadLibraryA("shlwapi.dll");  // kept loaded for the program's life
    if (!shlwapi) return nullptr;
    return reinterpret_cast<StrToIntExAFunction>(
        reinterpret_cast<void*>(GetProcAddress(shlwapi, "StrToIntExA")));
}

int32_t WriteGameBytes(uint32_t processId, uint32_t address, const void* bytes, size_t size) {
    HANDLE process = OpenProcess(GameProcessAccess, FALSE, processId);
    BOOL written = process && Writable(process, address, size) &&
                   WriteProcessMemory(process, reinterpret_cast<void*>(static_cast<uintptr_t>(address)),
                                      bytes, size, nullptr);
    if (process) CloseHandle(process);
    return written ? 1 : 0;
}
}  // namespace

uint32_t AddressFromHexText(const std::string& text) {
    // Bound once: the conversion's result does not depend on when it is bound.
    static StrToIntExAFunction parse = BindStrToIntExA();
    if (!parse) return 0;
    std::string source = text.compare(0, 2, "0x") == 0 ? text : "0x" + text;
    int result = 0;
    parse(source.c_str(), ParseHex, &result);
    return static_cast<uint32_t>(result);
}

int32_t ReadGameInt(uint32_t processId, uint32_t address) {
    HANDLE process = OpenProcess(GameProcessAccess, FALSE, processId);
    int32_t value = 0;
    BOOL read = ReadProcessMemory(process, reinterpret_cast<const void*>(static_cast<uintptr_t>(address)),
                                  &value, sizeof(value), nullptr);
    if (process) CloseHandle(process);
    return read ? value : -1;
}

bool GameAddressReadable(uint32_t processId, uint32_t address) {
    uint32_t error = 0;
    return GameAddressReadable(processId, address, error);
}

bool GameAddressReadable(uint32_t processId, uint32_t address, uint32_t& error) {
    error = 0;
    HANDLE process = OpenProcess(GameProcessAccess, FALSE, processId);
    if (!process) {
        error = FailureCode();
        return false;
    }
    int32_t value = 0;
    BOOL read = ReadProcessMemory(process, reinterpret_cast<const void*>(static_cast<uintptr_t>(address)),
                                  &value, sizeof(value), nullptr);
    if (!read) error = FailureCode();
    CloseHandle(process);
    return read != FALSE;
}

int32_t WriteGameInt(uint32_t processId, uint32_t address, int32_t value) {
    return WriteGameBytes(processId, address, &value, sizeof(value));
}

int32_t WriteGameText(uint32_t processId, uint32_t address, const std::string& text) {
    return WriteGameBytes(processId, address, text.c_str(), text.size() + 1);
}
