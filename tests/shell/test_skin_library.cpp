// The skin engine's dependencies, with the program run as a whole against
// the simulated client: a stranger's comctl32.dll left beside the program is
// never loaded into it.
#include <windows.h>

#include <gtest/gtest.h>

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
    EXPECT_EQ(CloseProgramWindow(run, ShowBoundMs), 0u);
}

}  // namespace
