// Functions of libraries that are called by name, bound at their first call.
#include <windows.h>

#include <map>
#include <utility>

#include "gameio/services.h"

namespace {
// Bound functions by library and function name, and the loaded libraries by
// what was loaded, so that each is bound and loaded once.
std::map<std::pair<std::string, std::string>, void*> BoundFunctions;
std::map<std::string, HMODULE> LoadedLibraries;

// The LOAD_LIBRARY_SEARCH_* flags came with AddDllDirectory: Windows 8, and
// Windows 7 only with its update KB2533623. Without them LoadLibraryExA
// refuses the flags outright.
bool SystemOffersSearchFlags() {
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    return kernel && GetProcAddress(kernel, "AddDllDirectory") != nullptr;
}

// A library's own dependencies are looked for in the system folder only:
// otherwise one that is not a known system library (COMCTL32, which the skin
// engine imports) is taken from the program's folder first, where anybody
// can leave a file of that name. The program's folder is not searched
// either, so a library we put there is loaded by its full path.
HMODULE LoadRestricted(const std::string& file) {
    if (SystemOffersSearchFlags()) return LoadLibraryExA(file.c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return LoadLibraryA(file.c_str());
}

HMODULE LoadOnce(const std::string& file) {
    auto known = LoadedLibraries.find(file);
    if (known != LoadedLibraries.end()) return known->second;
    HMODULE module = LoadRestricted(file);
    if (module) LoadedLibraries[file] = module;
    return module;
}
}  // namespace

std::string RuntimeErrorText(const std::string& libraryName, const std::string& function) {
    return std::string("运行时出错!") + "\r\n\r\n" + "错误信息：" + "无法找到指定DLL库文件“" + libraryName +
           "”中的输出命令“" + function + "”" + "\r\n";
}

void* TryBindByName(const std::string& libraryName, const std::string& function,
                    const std::string& libraryPath, uint32_t& error) {
    error = 0;
    auto key = std::make_pair(libraryName, function);
    auto bound = BoundFunctions.find(key);
    if (bound != BoundFunctions.end()) return bound->second;
    HMODULE module = LoadOnce(libraryPath.empty() ? libraryName : libraryPath);
    void* address = module ? reinterpret_cast<void*>(GetProcAddress(module, function.c_str())) : nullptr;
    if (!address) {
        error = GetLastError();
        // A failure that leaves no code behind still has to read as one.
        if (!error) error = module ? ERROR_PROC_NOT_FOUND : ERROR_MOD_NOT_FOUND;
        return nullptr;
    }
    BoundFunctions[key] = address;
    return address;
}

void* BindByName(const std::string& libraryName, const std::string& function,
                 const std::string& libraryPath) {
    uint32_t error = 0;
    void* address = TryBindByName(libraryName, function, libraryPath, error);
    if (!address) {
        MessageBoxA(nullptr, RuntimeErrorText(libraryName, function).c_str(), "错误", 0x10);
        ExitProcess((UINT)-1);
    }
    return address;
}
