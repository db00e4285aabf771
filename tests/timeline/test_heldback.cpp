// A pick, or a wrong hero's leave, that a minimized game held back comes back
// when the game does: the view's look (every second while the game is held
// minimized) or the 30-second tick sees the game restored, and the step runs
// from its start, on the screen the game shows then. A stop, another client
// and another pick in between each take its place.
#include <algorithm>

#include "bot/driver.h"
#include "bot/summary.h"
#include "fake_tray.h"
#include "timeline.h"

namespace {
class RestoredGame : public Timeline {
protected:
    void SetUp() override {
        Timeline::SetUp();
        tray::Reset();
    }
    void TearDown() override { tray::Reset(); }
};

void RestoreGameAt(int64_t time) {
    sim::UserActionAt(time, "restore", [] { sim::SetGameMinimized(false); });
}

// The pick step and the first ultimate of its match, from p: the client takes
// the pick at once and loads its match meanwhile.
Trace PickAndEntryFrom(int64_t p) {
    return {
        {p, "write PickedHeroId 0"},
        {p, "L dbl 817,265"},
        {p + 50, "L dbl 745,418"},
        {p + 10050, "key B"},
        {p + 18050, "key D"},
        {p + 18350, "L dbl 931,550"},
        {p + 18400, "glide 512,349"},
        {p + 18400, "cursor 512,349"},
        {p + 18450, "key R"},
        {p + 18550, "key F1"},
    };
}
}  // namespace

// Minimized before the pick's double clicks at 10300, restored 20 s later on
// the selection screen: the pick comes, and its match-entry check arms
// 自动扔R. The view's look sees the restore within a second; without the
// icon, the next 30-second tick does. Restored right after the pick's
// double click was held back, before the view ever saw the game minimized,
// the view still looks.
TEST_F(RestoredGame, PickHeldByAMinimizedGameComesWhenTheGameShowsAgain) {
    struct Row {
        const char* name;
        bool icon;
        int64_t restoreAt;
        int64_t pickAt;
    } const rows[] = {
        // The view looks at every x.350 s from the pick's wait on.
        {"seen by the view's look", true, 30500, 31350},
        {"seen by the 30-second tick", false, 30500, 60000},
        // In the pause between the pick's two double clicks.
        {"restored before the view saw it minimized", true, 10320, 11350},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const int64_t restoreAt = r.restoreAt;
        sim::Reset();
        tray::Reset();
        if (r.icon) tray::AddedAt(0);
        sim::MinimizeGameAt(8000);
        sim::RestoreGameAt(restoreAt);
        sim::CheckStartAt(0);
        sim::RunUntil(r.pickAt + 19000);
        EXPECT_EQ(LogCount("skip what=pick reason=minimized"), 1u);
        EXPECT_TRUE(SameTrace({}, InputsBetween(10301, std::max<int64_t>(restoreAt, 10351))));
        EXPECT_TRUE(SameTrace(PickAndEntryFrom(r.pickAt), InputsBetween(restoreAt, r.pickAt + 18551)));
        EXPECT_EQ(LogCount("pick hero=28"), 1u);
        EXPECT_EQ(LogCount("match hero=28"), 1u);
        EXPECT_EQ(SummaryCount(Tally::Matches), 1);
        EXPECT_EQ(sim::Period(自动扔R), 55000);
        EXPECT_FALSE(sim::GameRestored()) << "the player restored it, not a double click of ours";
        if (r.icon) {
            EXPECT_EQ(tray::Tips().back().what, "奥冰脚本：挂机中 · 已运行 0:00 · 完成 1 局");
        }
    }
}

// The random pick loads a wrong hero at once; the game is minimized just
// before the entry check at 20500, so the leave (Esc, the double click,
// Enter) is held back and the match plays on without 自动扔R. Restored while
// the match is still on, the leave comes at the view's next look; restored
// after the match ended, nothing is left to leave and the next tick plays
// the lobby.
TEST_F(RestoredGame, WrongHerosLeaveHeldByAMinimizedGameComesWhileTheMatchIsOn) {
    struct Row {
        const char* name;
        int64_t restoreAt;
        int64_t leaveAt;  // -1: none
        int64_t lobbyAt;  // the next lobby step's first double click
    } const rows[] = {
        // The view looks at every x.500 s from the held check on.
        {"restored during the match", 45700, 46500, 65000},
        // The match runs from 20.4 s to 120.4 s.
        {"restored after the match", 125000, -1, 155000},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        sim::Reset();
        tray::Reset();
        tray::AddedAt(0);
        sim::Script().failedPicks = 1;
        sim::Script().confirmFlag = 0;
        sim::Script().loadTime = 0;
        sim::Script().randomHeroes[2] = 5;
        sim::MinimizeGameAt(20450);
        RestoreGameAt(r.restoreAt);
        sim::CheckStartAt(0);
        // The lobby step's chain plays on to its own pick.
        sim::RunUntil(r.lobbyAt + 1);
        const Trace before = InputsBetween(0, r.lobbyAt);
        EXPECT_EQ(LogCount("skip what=pick reason=minimized"), 1u);
        const auto leaves = std::count(before.begin(), before.end(), sim::Entry{r.leaveAt + 50, "L dbl 509,385"});
        EXPECT_EQ(leaves, r.leaveAt < 0 ? 0 : 1);
        if (r.leaveAt >= 0) {
            const Trace leave = {
                {r.leaveAt, "key Esc"},
                {r.leaveAt + 50, "L dbl 509,385"},
                {r.leaveAt + 100, "key Enter"},
            };
            EXPECT_TRUE(SameTrace(leave, InputsBetween(r.restoreAt, r.leaveAt + 1000)));
        }
        EXPECT_EQ(LogCount("wrong-hero hero=5"), r.leaveAt < 0 ? 0u : 1u);
        EXPECT_EQ(sim::Period(自动扔R), 0);
        EXPECT_EQ(LogCountOf("ultimate"), 0u);
        EXPECT_EQ(LogCountOf("match hero="), 0u);
        // Back in the lobby, by the leave or by the match's end: the cycle
        // goes on at the next tick.
        const Trace lobby = sim::TraceOf("L dbl 543,51");
        ASSERT_FALSE(lobby.empty());
        EXPECT_EQ(lobby.back().time, r.lobbyAt);
    }
}

// What happens between the hold and the restore takes the held pick's place:
// after a stop nothing is picked on the restore (nor after a start that
// followed it), a new client is not the one the pick was for, and a pick of
// the player's own (按钮1) is the pick itself, made once, its match checked
// once. A stopped program's own 按钮1 pick held back is not made on the
// restore either.
TEST_F(RestoredGame, WhatComesBetweenTakesTheHeldPicksPlace) {
    const int64_t restoreAt = 30500;
    struct Row {
        const char* name;
        void (*between)();
        Trace inputs;  // from 22000 to 70000
        bool started = true;
    } const rows[] = {
        {"stopped", [] { sim::UncheckStartAt(25000); }, {}},
        {"stopped and started again",
         [] {
             sim::UncheckStartAt(25000);
             sim::CheckStartAt(28000);
         },
         {}},
        {"another client, on its selection screen",
         [] {
             sim::EndClientAt(22000);
             sim::StartClientAt(24000, 5151, 0x20B00);
             sim::ChangeAt(24000, sim::LobbyFlag, 0);
             sim::ChangeAt(24000, sim::PickScreenFlag, 1);
         },
         {}},
        {"the pick button just after the restore", [] { sim::ClickPickButtonAt(30600); },
         [] {
             Trace t = PickAndEntryFrom(30600);
             // The 30-second tick moves in the match.
             t.push_back({60000, "key B"});
             t.push_back({68000, "R click 850,476"});
             return t;
         }()},
        {"the pick button while stopped",
         [] {
             sim::ShowSelectionScreen();
             sim::ClickPickButtonAt(9000);
         },
         {}, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        sim::Reset();
        tray::Reset();
        tray::AddedAt(0);
        sim::MinimizeGameAt(8000);
        RestoreGameAt(restoreAt);
        if (r.started) sim::CheckStartAt(0);
        r.between();
        sim::RunUntil(70000);
        EXPECT_EQ(LogCount("skip what=pick reason=minimized"), 1u);
        EXPECT_TRUE(SameTrace(r.inputs, InputsBetween(22000, 70000)));
        EXPECT_EQ(LogCountOf("match hero="), r.inputs.empty() ? 0u : 1u);
    }
}
