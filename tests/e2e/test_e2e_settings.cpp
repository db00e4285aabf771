// Settings between runs as a player meets them: what was set in one run is
// in the window at the next start, and the next match is played with it.
#include <gtest/gtest.h>

#include <cstdio>

#include "e2e/playthrough.h"
#include "gameio/services.h"
#include "support/trace.h"

namespace {
// Sent rather than GetWindowTextA, which does not ask another process's
// control for what was typed.
std::string TextOf(HWND control) {
    char text[64] = {};
    SendMessageA(control, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text));
    return text;
}

bool IsCheckedBox(HWND box) { return SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// A save's temporary file, whichever copy of the program wrote it.
bool AnySaveLeftover(const std::string& dir) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((dir + "\\aobing.ini*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    return true;
}

class SettingsEndToEnd : public ::testing::Test {
protected:
    Playthrough first, second;
    void TearDown() override {
        EndPlaythrough(first);
        EndPlaythrough(second);
        std::printf("first run:\n%s", PlaythroughSummary(first).c_str());
        std::printf("second run:\n%s", PlaythroughSummary(second).c_str());
    }
};
}  // namespace

TEST_F(SettingsEndToEnd, HeroAndLobbyWaitComeBackAndTheNextMatchUsesThem) {
    // First run: 冰女 and a lobby wait of 1 s, start, close.
    PlaythroughOptions options;
    options.simArgs = "--load-ms=2000 --match-ms=60000";
    options.iceGirl = true;
    options.lobbyWait = "1";
    options.pickWait = "0";
    options.addressFile = "; kept as it is\r\n[addresses]\r\nLobbyFlag=017997B4\r\n";
    ASSERT_TRUE(StartPlaythrough(first, options)) << PlaythroughSummary(first);
    // Checking the box blocks the program for two seconds; the close waits
    // behind it.
    Sleep(3000);
    ASSERT_EQ(CloseProgramWindow(first, 15000), 0u);
    std::string ini;
    ASSERT_EQ(ReadBytesFromFile(first.programDir + "\\aobing.ini", ini), FileRead::Done);
    EXPECT_EQ(ini.rfind("; kept as it is\r\n[addresses]\r\nLobbyFlag=017997B4\r\n", 0), 0u) << ini;
    EXPECT_NE(ini.find("\r\nHero=2\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("\r\nLobbyWait=1\r\n"), std::string::npos) << ini;
    EXPECT_FALSE(AnySaveLeftover(first.programDir));
    EndPlaythrough(first);

    // Second run in the same folder, nothing typed or clicked.
    PlaythroughOptions again;
    again.simArgs = "--load-ms=2000 --match-ms=60000";
    again.programDir = first.programDir;
    again.typeWaits = false;
    again.start = false;
    ASSERT_TRUE(StartPlaythrough(second, again)) << PlaythroughSummary(second);
    HWND window = second.mainWindow;
    EXPECT_EQ(TextOf(FindControl(window, "Edit", 105, 152)), "1");
    EXPECT_EQ(TextOf(FindControl(window, "Edit", 105, 177)), "0");
    EXPECT_EQ(TextOf(FindControl(window, "Edit", 105, 201)), "60");
    EXPECT_TRUE(IsCheckedBox(FindControl(window, "Button", 108, 320)));   // 冰女挂机
    EXPECT_FALSE(IsCheckedBox(FindControl(window, "Button", 16, 320)));   // 奥特曼挂机
    HWND startBox = FindControl(window, "Button", 30, 40);
    EXPECT_FALSE(IsCheckedBox(startBox));
    SaveScreen(second, "e2e-settings-restored");
    // Nothing plays until the player starts it.
    Sleep(3000);
    EXPECT_EQ(CountEvents(ReadTrace(second.sim.tracePath), "state pick"), 0);

    PostMessageA(startBox, BM_CLICK, 0, 0);
    second.startTick = GetTickCount();
    Note(second, "checked the start box");
    ASSERT_TRUE(AwaitGameEvent(second, "picked 16", 30000));
    EXPECT_EQ(CountEvents(ReadTrace(second.sim.tracePath), "picked 28"), 0);
    EXPECT_EQ(CloseProgramWindow(second, 15000), 0u);
}
