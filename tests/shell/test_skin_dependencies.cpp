// The skin engine's own dependencies, loaded in a process of their own that
// has no COMCTL32 yet: a library of that name beside the engine is not the
// one that comes in.
#include <windows.h>

#include <gtest/gtest.h>

#include <tlhelp32.h>

#include <string>
#include <vector>

#include "gameio/services.h"
#include "support/programs.h"

namespace {
std::string Upper(std::string text) {
    CharUpperBuffA(&text[0], static_cast<DWORD>(text.size()));
    return text;
}

// The full paths of this process's modules whose file name is name.
std::vector<std::string> ModulesNamed(const std::string& name) {
    std::vector<std::string> paths;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, GetCurrentProcessId());
    if (snapshot == INVALID_HANDLE_VALUE) return paths;
    MODULEENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Module32First(snapshot, &entry); more; more = Module32Next(snapshot, &entry))
        if (Upper(entry.szModule) == Upper(name)) paths.push_back(Upper(entry.szExePath));
    CloseHandle(snapshot);
    return paths;
}

TEST(SkinDependencies, ComeFromTheSystemFolderNotFromBesideTheEngine) {
    ASSERT_TRUE(ModulesNamed("comctl32.dll").empty()) << "COMCTL32 came in before the engine";
    const std::string dir = MakeScratchDir("stranger-beside");
    const std::string engine = dir + "\\jedata.dll";
    const std::string stranger = dir + "\\comctl32.dll";
    ASSERT_TRUE(CopyFileA(JEDATA_DLL_PATH, engine.c_str(), FALSE));
    ASSERT_TRUE(CopyFileA((std::string(STAND_INS_DIR) + "/foreign/comctl32.dll").c_str(), stranger.c_str(), FALSE));

    uint32_t error = 0;
    ASSERT_NE(TryBindByName("jedata.dll", "SkinH_AttachEx", engine, error), nullptr) << "error " << error;
    EXPECT_EQ(ModulesNamed("jedata.dll"), std::vector<std::string>{Upper(engine)}) << "loaded by its full path";
    char system[MAX_PATH] = {};
    GetSystemDirectoryA(system, MAX_PATH);
    EXPECT_EQ(ModulesNamed("comctl32.dll"), std::vector<std::string>{Upper(std::string(system) + "\\comctl32.dll")});
}
}  // namespace
