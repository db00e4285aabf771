// Settings between runs as a player meets them: what was set before the
// start is kept at the start, what was changed while it played is kept at the
// close, all of it is in the window at the next start, and the next match is
// played with it.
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

// The kept check boxes, where the player finds them.
struct BoxSpot {
    const char* caption;
    int left, top;
};
const BoxSpot ForceMoveBox = {"人物强力移动模式(不支持后台)", 15, 339};
const BoxSpot TrialBox = {"自动试用专属(奥特曼、冰女)", 13, 271};
const BoxSpot ReviveBox = {"死亡自动复活(F技能)", 101, 225};
const BoxSpot UltimateWithDBox = {"扔R开D技能", 12, 225};
const BoxSpot MidLaneBox = {"中路扔R", 12, 253};

HWND Box(HWND window, const BoxSpot& spot) { return FindControl(window, "Button", spot.left, spot.top); }

// Sent, so that the box has changed when it returns (the program may be in
// its two-second block after the start; the send waits it out).
void Click(HWND window, const BoxSpot& spot) { SendMessageA(Box(window, spot), BM_CLICK, 0, 0); }

std::string Ini(const Playthrough& run) {
    std::string ini;
    ReadBytesFromFile(run.programDir + "\\aobing.ini", ini);
    return ini;
}

bool Holds(const std::string& ini, const char* line) {
    return ini.find(std::string("\r\n") + line + "\r\n") != std::string::npos;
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

TEST_F(SettingsEndToEnd, WhatWasSetBeforeTheStartAndChangedBeforeTheCloseComesBack) {
    // First run: 冰女, a lobby wait of 1 s and 扔R开D技能 off before the start.
    PlaythroughOptions options;
    options.simArgs = "--load-ms=2000 --match-ms=60000";
    options.iceGirl = true;
    options.lobbyWait = "1";
    options.pickWait = "0";
    options.start = false;
    options.addressFile = "; kept as it is\r\n[addresses]\r\nLobbyFlag=017997B4\r\n";
    ASSERT_TRUE(StartPlaythrough(first, options)) << PlaythroughSummary(first);
    HWND window = first.mainWindow;
    Click(window, UltimateWithDBox);
    PostMessageA(FindControl(window, "Button", 30, 40), BM_CLICK, 0, 0);
    first.startTick = GetTickCount();
    Note(first, "turned 扔R开D技能 off, checked the start box");
    // The start saves before its two-second block.
    ASSERT_TRUE(AwaitProgramLog(first, " settings saved=1\r\n", ShowBoundMs)) << PlaythroughSummary(first);
    std::string ini = Ini(first);
    EXPECT_EQ(ini.rfind("; kept as it is\r\n[addresses]\r\nLobbyFlag=017997B4\r\n", 0), 0u) << ini;
    for (const char* line : {"Hero=2", "LobbyWait=1", "PickWait=0", "UltimateWithD=0", "Revive=1",
                             "UltimateSeconds=60"})
        EXPECT_TRUE(Holds(ini, line)) << "saved at the start: " << line << "\n" << ini;

    // While it plays: the other four boxes and two edit boxes change. The
    // negative wait is kept as the automation takes it, as 0.
    for (const BoxSpot* spot : {&ForceMoveBox, &TrialBox, &ReviveBox, &MidLaneBox}) Click(window, *spot);
    TypeText(FindControl(window, "Edit", 105, 201), "45");
    TypeText(FindControl(window, "Edit", 105, 177), "-5");
    Note(first, "changed four boxes, typed 45 and -5");
    // A save would follow each change at once; none may come in this span.
    Sleep(500);
    EXPECT_EQ(Ini(first), ini) << "nothing is saved between the start and the close";

    ASSERT_EQ(CloseProgramWindow(first, ShowBoundMs), 0u);
    ini = Ini(first);
    EXPECT_EQ(ini.rfind("; kept as it is\r\n[addresses]\r\nLobbyFlag=017997B4\r\n", 0), 0u) << ini;
    for (const char* line : {"Hero=2", "LobbyWait=1", "PickWait=0", "UltimateSeconds=45", "ForceMove=1",
                             "ExclusiveTrial=1", "Revive=0", "UltimateWithD=0", "UltimateMidLane=0",
                             "KeepAwake=1"})
        EXPECT_TRUE(Holds(ini, line)) << "saved at the close: " << line << "\n" << ini;
    EXPECT_FALSE(AnySaveLeftover(first.programDir));
    EndPlaythrough(first);

    // Second run in the same folder, nothing typed or clicked.
    PlaythroughOptions again;
    again.simArgs = "--load-ms=2000 --match-ms=60000";
    again.programDir = first.programDir;
    again.typeWaits = false;
    again.start = false;
    ASSERT_TRUE(StartPlaythrough(second, again)) << PlaythroughSummary(second);
    window = second.mainWindow;
    EXPECT_EQ(TextOf(FindControl(window, "Edit", 105, 152)), "1");
    EXPECT_EQ(TextOf(FindControl(window, "Edit", 105, 177)), "0");
    EXPECT_EQ(TextOf(FindControl(window, "Edit", 105, 201)), "45");
    EXPECT_TRUE(IsCheckedBox(FindControl(window, "Button", 108, 320)));   // 冰女挂机
    EXPECT_FALSE(IsCheckedBox(FindControl(window, "Button", 16, 320)));   // 奥特曼挂机
    const struct {
        const BoxSpot* spot;
        bool checked;
    } boxes[] = {{&ForceMoveBox, true}, {&TrialBox, true}, {&ReviveBox, false}, {&UltimateWithDBox, false},
                 {&MidLaneBox, false}};
    for (const auto& b : boxes) {
        ASSERT_NE(Box(window, *b.spot), nullptr) << b.spot->caption;
        EXPECT_EQ(IsCheckedBox(Box(window, *b.spot)), b.checked) << b.spot->caption;
    }
    HWND startBox = FindControl(window, "Button", 30, 40);
    EXPECT_FALSE(IsCheckedBox(startBox));
    SaveScreen(second, "e2e-settings-restored");
    // Nothing plays until the player starts it: a span in which nothing may
    // come.
    Sleep(3000);
    EXPECT_EQ(CountEvents(ReadTrace(second.sim.tracePath), "state pick"), 0);

    PostMessageA(startBox, BM_CLICK, 0, 0);
    second.startTick = GetTickCount();
    Note(second, "checked the start box");
    ASSERT_TRUE(AwaitGameEvent(second, "picked 16", 30000));
    EXPECT_EQ(CountEvents(ReadTrace(second.sim.tracePath), "picked 28"), 0);
    EXPECT_EQ(CloseProgramWindow(second, ShowBoundMs), 0u);
}
