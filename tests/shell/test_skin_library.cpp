// The skin engine and what it needs, run as a whole against the simulated
// client: a stranger's comctl32.dll left beside the program is never loaded
// into it, and an engine of our own bytes that cannot be loaded (a system
// library it needs is missing) costs the looks, not the run.
#include <windows.h>

#include <gtest/gtest.h>

#include <tlhelp32.h>

#include <string>
#include <vector>

#include "e2e/playthrough.h"
#include "gameio/services.h"
#include "shell_run.h"
#include "skin_colours.h"
#include "support/dialogs.h"
#include "support/screen.h"

namespace {
std::string Upper(std::string text) {
    CharUpperBuffA(&text[0], static_cast<DWORD>(text.size()));
    return text;
}

// The full paths of the modules of a process whose file name is name.
std::vector<std::string> ModulesNamed(DWORD processId, const std::string& name) {
    std::vector<std::string> paths;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId);
    if (snapshot == INVALID_HANDLE_VALUE) return paths;
    MODULEENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Module32First(snapshot, &entry); more; more = Module32Next(snapshot, &entry))
        if (Upper(entry.szModule) == Upper(name)) paths.push_back(Upper(entry.szExePath));
    CloseHandle(snapshot);
    return paths;
}

COLORREF MainWindowCorner(HWND main) {
    Repaint(main);
    return CaptureClient(main).At(3, 3);
}

class SkinLibrary : public ::testing::Test {
protected:
    Playthrough run;
    void TearDown() override {
        EndPlaythrough(run);
        std::printf("%s", PlaythroughSummary(run).c_str());
    }
};

TEST_F(SkinLibrary, StrangersComctl32BesideTheProgramIsNeverLoaded) {
    PlaythroughOptions options;
    options.simArgs = "--load-ms=2000 --match-ms=60000";
    options.programDir = MakeScratchDir("stranger-comctl32");
    const std::string stranger = options.programDir + "\\comctl32.dll";
    ASSERT_TRUE(CopyFileA((std::string(STAND_INS_DIR) + "/foreign/comctl32.dll").c_str(), stranger.c_str(), FALSE));
    ASSERT_TRUE(StartPlaythrough(run, options)) << PlaythroughSummary(run);

    const DWORD pid = run.program.processId;
    // The engine itself is seen in the list: an empty list would pass the
    // checks of absence below.
    EXPECT_EQ(ModulesNamed(pid, "jedata.dll"), std::vector<std::string>{Upper(run.programDir + "\\jedata.dll")});
    char system[MAX_PATH] = {};
    GetSystemDirectoryA(system, MAX_PATH);
    EXPECT_EQ(ModulesNamed(pid, "comctl32.dll"),
              std::vector<std::string>{Upper(std::string(system) + "\\comctl32.dll")});
    EXPECT_EQ(MainWindowCorner(run.mainWindow), ColoursOfSkin(ReadFileBytes(SKIN_FILE_PATH)).background)
        << "skinned";

    // And the cycle plays.
    ASSERT_TRUE(AwaitGameEvent(run, "picked 28", 30000));
    ASSERT_TRUE(AwaitGameEvent(run, "state match", 15000));
    ASSERT_TRUE(AwaitGameEvent(run, "cast R", 30000));
    EXPECT_EQ(ReadFileBytes(run.programDir + "\\aobing.log").find("skin-"), std::string::npos);
    EXPECT_EQ(CloseProgramWindow(run, 15000), 0u);
}

// Sets an environment variable for the processes started while it lives.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
        char old[4096];
        DWORD n = GetEnvironmentVariableA(name, old, sizeof(old));
        had_ = n > 0 && n < sizeof(old);
        if (had_) old_ = old;
        SetEnvironmentVariableA(name, value.c_str());
    }
    ~ScopedEnvironment() { SetEnvironmentVariableA(name_, had_ ? old_.c_str() : nullptr); }
    std::string before() const { return old_; }

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

// Our own engine, byte for byte, in a system that lacks COMCTL32 (Wine told
// not to load it): the load fails, the run goes on unskinned without a box,
// the log says why, and the close is an ordinary one.
TEST_F(SkinLibrary, OwnEngineThatCannotLoadLeavesTheProgramUnskinned) {
    PlaythroughOptions options;
    options.start = false;
    {
        ScopedEnvironment overrides("WINEDLLOVERRIDES", "");
        SetEnvironmentVariableA("WINEDLLOVERRIDES",
                                (overrides.before().empty() ? "" : overrides.before() + ";") + "comctl32=");
        ASSERT_TRUE(StartPlaythrough(run, options)) << PlaythroughSummary(run);
    }
    const DWORD pid = run.program.processId;
    EXPECT_TRUE(NoBoxFor(pid, 1500)) << "no run-time error box";
    EXPECT_EQ(MainWindowCorner(run.mainWindow), GetSysColor(COLOR_BTNFACE)) << "unskinned";
    EXPECT_TRUE(ModulesNamed(pid, "jedata.dll").empty());
    EXPECT_TRUE(ModulesNamed(pid, "comctl32.dll").empty());
    const std::string log = ReadFileBytes(run.programDir + "\\aobing.log");
    EXPECT_NE(log.find(" error what=skin-load code="), std::string::npos) << log;
    EXPECT_EQ(log.find("skin-file"), std::string::npos) << "the bytes were ours";
    EXPECT_EQ(ReadFileBytes(run.programDir + "\\jedata.dll"), ReadFileBytes(JEDATA_DLL_PATH));
    EXPECT_EQ(CloseProgramWindow(run, 15000), 0u);
}
}  // namespace
