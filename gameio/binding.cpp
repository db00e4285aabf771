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

HMODULE LoadOnce(const std::string& file) {
    auto known = LoadedLibraries.find(file);
    if (known != LoadedLibraries.end()) return known->second;
    HMODULE module = LoadLibraryA(file.c_str());
    if (module) LoadedLibraries[file] = module;
    return module;
}
}  // namespace

std::string RuntimeErrorText(const std::string& libraryName, const std::string& function) {
    return std::string("运行时出错!") + "\r\n\r\n" + "错误信息：" + "无法找到指定DLL库文件“" + libraryName +
           "”中的输出命令“" + function + "”" + "\r\n";
}

void* BindByName(const std::string& libraryName, const std::string& function,
                 const std::string& libraryPath) {
    auto key = std::make_pair(libraryName, function);
    auto bound = BoundFunctions.find(key);
    if (bound != BoundFunctions.end()) return bound->second;
    HMODULE module = LoadOnce(libraryPath.empty() ? libraryName : libraryPath);
    void* address = module ? reinterpret_cast<void*>(GetProcAddress(module, function.c_str())) : nullptr;
    if (!address) {
        MessageBoxA(nullptr, RuntimeErrorText(libraryName, function).c_str(), "错误", 0x10);
        ExitProcess((UINT)-1);
    }
    BoundFunctions[key] = address;
    return address;
}
