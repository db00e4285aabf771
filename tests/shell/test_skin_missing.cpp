// Our own skin engine, byte for byte, on a system that lacks a library it
// needs: its ctest entry starts this program with Wine told not to load
// COMCTL32 (WINEDLLOVERRIDES, which Wine reads only when a process starts, so
// the test cannot set it for the program itself). The load fails; the
// program runs unskinned without a box, says why in its log, and closes as
// ever.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "e2e/playthrough.h"
#include "gameio/services.h"
#include "shell_run.h"
#include "support/dialogs.h"

namespace {
std::string EnvironmentValue(const char* name) {
    char value[4096] = {};
    DWORD n = GetEnvironmentVariableA(name, value, sizeof(value));
    return n < sizeof(value) ? std::string(value, n) : std::string();
}

class SkinMissing : public ::testing::Test {
protected:
    Playthrough run;
    void TearDown() override {
        EndPlaythrough(run);
        std::printf("%s", PlaythroughSummary(run).c_str());
    }
};

TEST_F(SkinMissing, OwnEngineThatCannotLoadLeavesTheProgramUnskinned) {
    ASSERT_NE(EnvironmentValue("WINEDLLOVERRIDES").find("comctl32=d"), std::string::npos)
        << "run through ctest (test_skin_missing), which keeps Wine from loading COMCTL32";
    ASSERT_EQ(GetModuleHandleA("comctl32.dll"), nullptr);
    ASSERT_EQ(LoadLibraryA("comctl32.dll"), nullptr) << "COMCTL32 is still there to load";

    PlaythroughOptions options;
    options.start = false;
    ASSERT_TRUE(StartPlaythrough(run, options)) << PlaythroughSummary(run);
    const DWORD pid = run.program.processId;
    EXPECT_TRUE(NoBoxFor(pid, 1500)) << "no run-time error box";
    EXPECT_EQ(MainWindowCorner(run.mainWindow), GetSysColor(COLOR_BTNFACE)) << "unskinned";
    EXPECT_TRUE(ModulesNamed(pid, "jedata.dll").empty());
    const std::string log = ReadFileBytes(run.programDir + "\\aobing.log");
    EXPECT_NE(log.find(" error what=skin-load code=126\r\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("skin-file"), std::string::npos) << "the bytes were ours";
    EXPECT_EQ(ReadFileBytes(run.programDir + "\\jedata.dll"), ReadFileBytes(JEDATA_DLL_PATH));
    EXPECT_EQ(CloseProgramWindow(run, ShowBoundMs), 0u);
}
}  // namespace
