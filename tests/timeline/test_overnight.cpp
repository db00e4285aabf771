// The overnight view: the icon's tooltip, the timed stop and the balloons,
// over hours of virtual time.
#include <functional>
#include <string>

#include "bot/driver.h"
#include "bot/input.h"
#include "bot/overnight.h"
#include "bot/responsive.h"
#include "bot/summary.h"
#include "fake_tray.h"
#include "gameio/waits.h"
#include "timeline.h"

namespace {
const int64_t Minute = 60000;
const int64_t Hour = 60 * Minute;

class Overnight : public Timeline {
protected:
    void SetUp() override {
        Timeline::SetUp();
        tray::Reset();
    }
    void TearDown() override { tray::Reset(); }
};

std::vector<std::string> Texts(const std::vector<sim::Entry>& entries) {
    std::vector<std::string> texts;
    for (const sim::Entry& e : entries) texts.push_back(e.what);
    return texts;
}

// The time of the first log line that starts with prefix, -1 for none.
int64_t LogTimeOf(const std::string& prefix) {
    for (const sim::Entry& e : sim::LogLines())
        if (e.what.compare(0, prefix.size(), prefix) == 0) return e.time;
    return -1;
}

TEST(OvernightTip, TextOfEachStateAndWhatWinsOverPlaying) {
    struct Row {
        int line;
        bool running;
        HeldBack held;
        uint32_t runningMs;
        int32_t matches;
        bool timed;
        uint32_t leftMs;
        const char* tip;
    };
    const Row rows[] = {
        {__LINE__, false, HeldBack::None, 0, 0, false, 0, "奥冰脚本：已停止"},
        {__LINE__, true, HeldBack::None, 0, 0, false, 0, "奥冰脚本：挂机中 · 已运行 0:00 · 完成 0 局"},
        // Whole minutes; hours unpadded and past 9.
        {__LINE__, true, HeldBack::None, 59999, 1, false, 0, "奥冰脚本：挂机中 · 已运行 0:00 · 完成 1 局"},
        {__LINE__, true, HeldBack::None, 3725000, 12, false, 0, "奥冰脚本：挂机中 · 已运行 1:02 · 完成 12 局"},
        {__LINE__, true, HeldBack::None, 11 * 3600000u + 59 * 60000u, 140, false, 0,
         "奥冰脚本：挂机中 · 已运行 11:59 · 完成 140 局"},
        {__LINE__, true, HeldBack::NoGame, 5000, 3, false, 0, "奥冰脚本：未找到游戏"},
        {__LINE__, true, HeldBack::Mismatch, 5000, 3, false, 0, "奥冰脚本：游戏版本不符"},
        {__LINE__, true, HeldBack::Denied, 5000, 3, false, 0, "奥冰脚本：游戏以管理员身份运行"},
        {__LINE__, true, HeldBack::NotResponding, 5000, 3, false, 0, "奥冰脚本：游戏未响应"},
        {__LINE__, true, HeldBack::Minimized, 5000, 3, false, 0, "奥冰脚本：游戏已最小化"},
        // Stopped is stopped, whatever the game does.
        {__LINE__, false, HeldBack::NoGame, 0, 0, false, 0, "奥冰脚本：已停止"},
        // The time left, rounded up to the minute.
        {__LINE__, true, HeldBack::None, 60000, 2, true, 3600000, "奥冰脚本：挂机中 · 已运行 0:01 · 完成 2 局 · 1:00 后停止"},
        {__LINE__, true, HeldBack::None, 60000, 2, true, 3599999, "奥冰脚本：挂机中 · 已运行 0:01 · 完成 2 局 · 1:00 后停止"},
        {__LINE__, true, HeldBack::None, 60000, 2, true, 3540000, "奥冰脚本：挂机中 · 已运行 0:01 · 完成 2 局 · 0:59 后停止"},
        {__LINE__, true, HeldBack::None, 60000, 2, true, 1, "奥冰脚本：挂机中 · 已运行 0:01 · 完成 2 局 · 0:01 后停止"},
        {__LINE__, false, HeldBack::None, 0, 0, true, 8 * 3600000u, "奥冰脚本：已停止 · 8:00 后停止"},
        {__LINE__, true, HeldBack::NotResponding, 0, 0, true, 7200000, "奥冰脚本：游戏未响应 · 2:00 后停止"},
    };
    for (const Row& r : rows) {
        ViewState s;
        s.running = r.running;
        s.heldBack = r.held;
        s.runningMs = r.runningMs;
        s.matches = r.matches;
        s.timedStop = r.timed;
        s.timedStopLeftMs = r.leftMs;
        EXPECT_EQ(TipText(s), r.tip) << "row at line " << r.line;
    }
}

// What holds the automation back, from the client's state: no game first,
// then a client that cannot be read (as administrator or another build),
// then a silent one.
TEST_F(Overnight, WhatHoldsTheAutomationBackInOrder) {
    sim::SetChecked(启动1, true);
    EXPECT_EQ(CurrentViewState().heldBack, HeldBack::None);

    // A silent episode of the client found.
    sim::HangGameBetween(0, Hour);
    sim::SetChecked(启动1, false);
    sim::CheckStartAt(0);
    sim::RunUntil(10000);
    ASSERT_TRUE(GameNotResponding());
    EXPECT_EQ(CurrentViewState().heldBack, HeldBack::NotResponding);
    // The same client, marked as one of another build: that wins.
    GameMismatch = 1;
    sim::SetPlacesReadable(false);
    EXPECT_EQ(CurrentViewState().heldBack, HeldBack::Mismatch);
    // Read as administrator's: denied, asked once per client found.
    tray::Reset();
    sim::DenyAccess(true);
    EXPECT_EQ(CurrentViewState().heldBack, HeldBack::Denied);
    EXPECT_EQ(TipText(CurrentViewState()), "奥冰脚本：游戏以管理员身份运行");
    GameProcessId = 0;
    EXPECT_EQ(CurrentViewState().heldBack, HeldBack::NoGame);
}

TEST_F(Overnight, TipFollowsTheRunMinuteByMinuteAndOnlyWhenItChanges) {
    // A client that never shows its lobby: nothing but the minutes changes.
    sim::SetValue(sim::LobbyFlag, 0);
    tray::AddedAt(0);
    sim::CheckStartAt(30000);
    sim::RunUntil(3 * Minute + 30000 + 500);
    ASSERT_EQ(Texts(tray::Tips()), (std::vector<std::string>{
                                       "奥冰脚本：已停止",
                                       "奥冰脚本：挂机中 · 已运行 0:00 · 完成 0 局",
                                       "奥冰脚本：挂机中 · 已运行 0:01 · 完成 0 局",
                                       "奥冰脚本：挂机中 · 已运行 0:02 · 完成 0 局",
                                       "奥冰脚本：挂机中 · 已运行 0:03 · 完成 0 局",
                                   }));
    // The start's tip at its first tick; each minute's within a tick of it.
    EXPECT_EQ(tray::Tips()[0].time, 0);
    EXPECT_GE(tray::Tips()[1].time, 30000);
    EXPECT_LE(tray::Tips()[1].time, 33000);
    for (size_t i = 2; i < 5; ++i) {
        int64_t due = 30000 + int64_t(i - 1) * Minute;
        EXPECT_GE(tray::Tips()[i].time, due) << i;
        EXPECT_LE(tray::Tips()[i].time, due + 1000) << i;
    }
}

// Nothing it shows changes between events but the minutes, and while
// playing the 30-second tick brings those: the view asks the shell for no
// wake of its own, and catches up at the events and waits that the program
// has anyway.
TEST_F(Overnight, WakesOnlyForWhatChangesByTime) {
    const struct {
        const char* name;
        bool play;
        int most;  // wakes asked over the hour
        void (*arrange)();
        bool minimized = false;  // held back by a minimized game, not a silent one
    } rows[] = {
        {"stopped, the game found", false, 0, nullptr},
        {"an hour of play", true, 0, nullptr},
        // A look a second for the game's answer while running; stopped, the
        // tip shows neither the silence nor its end, and no balloon is owed.
        {"stopped in a silence begun while running", false, 15,
         [] {
             InMatchAlready();
             sim::Script().matchLength = 10 * Hour;
             sim::CheckStartAt(0);
             sim::HangGameBetween(29000, 2 * Hour);
             sim::UncheckStartAt(40000);
         }},
        // The lobby step meets the minimized game at 7 s.
        {"stopped with a minimized game that held the lobby back", false, 40,
         [] {
             sim::MinimizeGameAt(0);
             sim::CheckStartAt(0);
             sim::UncheckStartAt(40000);
         },
         true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        sim::Reset();
        tray::Reset();
        tray::AddedAt(0);
        if (r.arrange) r.arrange();
        if (r.play) sim::CheckStartAt(0);
        // Whatever was asked for by the stop's own look; nothing after it.
        static int atStop;
        atStop = -1;
        if (r.arrange) sim::UserActionAt(40001, "count", [] { atStop = tray::WakesAsked(); });
        sim::RunUntil(Hour);
        EXPECT_LE(tray::WakesAsked(), r.most);
        if (r.arrange) {
            EXPECT_GT(atStop, 0) << "no look while held back and running";
            EXPECT_EQ(tray::WakesAsked(), atStop);
            EXPECT_EQ(tray::Tips().back().what, "奥冰脚本：已停止");
            EXPECT_EQ(GameNotResponding(), !r.minimized);
            EXPECT_EQ(GameHeldMinimized(), r.minimized);
            if (r.minimized) {
                EXPECT_EQ(Texts(tray::Balloons()), (std::vector<std::string>{"游戏已最小化，还原游戏后继续开局"}));
            } else {
                EXPECT_TRUE(tray::Balloons().empty());
            }
        }
        if (r.play) {
            EXPECT_GT(LogCountOf("match "), 3u);
            EXPECT_NE(tray::Tips().back().what.find("挂机中 · 已运行 1:00"), std::string::npos) << tray::Tips().back().what;
        }
    }
}

TEST_F(Overnight, TipCountsMatchesAsTheSummaryDoes) {
    tray::AddedAt(0);
    sim::CheckStartAt(0);
    sim::RunUntil(Hour + 500);
    ASSERT_GT(LogCountOf("match "), 3u);
    // The k-th match entered shows within a tick of its log line.
    int k = 0;
    for (const sim::Entry& e : sim::LogLines()) {
        if (e.what.compare(0, 6, "match ") != 0) continue;
        const std::string count = "完成 " + std::to_string(++k) + " 局";
        // A step that began before the end may log past it, with no tick after.
        if (e.time + 1000 > Hour) continue;
        bool shown = false;
        for (const sim::Entry& t : tray::Tips())
            shown |= t.time >= e.time && t.time <= e.time + 1000 && t.what.find(count) != std::string::npos;
        EXPECT_TRUE(shown) << "match " << k << " at " << e.time;
    }
    EXPECT_EQ(TipText(CurrentViewState()), "奥冰脚本：挂机中 · 已运行 1:00 · 完成 " +
                                               std::to_string(LogCountOf("match ")) + " 局");
}

// A deadline that comes while a step waits: the step ends, nothing more
// reaches the game, and the log has the stop with its reason and the
// summary, as after an uncheck of 启动1.
// A deadline reached between two readings of the tick count for one view
// state: it is read once, so a stop still to come never shows 0:00 (no time
// left, or the wrapped rest of 49 days). Each read here moves the count on
// by 1 ms; the first reads skipped let the deadline fall between any two.
TEST_F(Overnight, ViewStateReadsTheTickCountOnce) {
    for (int skipped = 0; skipped < 4; ++skipped) {
        SCOPED_TRACE(skipped);
        sim::Reset();
        tray::Reset();
        SetTimedStopHourLength(200);
        SetTimedStop(1);
        sim::TickCountMovesEachRead(true);
        for (int i = 0; i < skipped; ++i) TickCount();
        int states = 0;
        for (;;) {
            const ViewState state = CurrentViewState();
            if (!state.timedStop) break;
            ++states;
            EXPECT_GE(state.timedStopLeftMs, 1u);
            EXPECT_LE(state.timedStopLeftMs, 200u);
            EXPECT_EQ(TipText(state).find("0:00 后停止"), std::string::npos) << TipText(state);
            ASSERT_LT(states, 1000);
        }
        EXPECT_GT(states, 20);
        EXPECT_EQ(TipText(CurrentViewState()), "奥冰脚本：已停止");
    }
}

TEST_F(Overnight, TimedStopAtTheDeadlineEndsTheWaitingStep) {
    // A lobby wait of two hours: the lobby step is in its wait at the hour.
    sim::SetText(编辑框1, "7200");
    tray::AddedAt(0);
    tray::ChooseTimedStopAt(0, 1);
    sim::CheckStartAt(0);
    sim::RunUntil(3 * Hour);

    const int64_t stop = LogTimeOf("stop");
    ASSERT_GE(stop, Hour);
    EXPECT_LE(stop, Hour + 1000);
    std::vector<std::string> events;
    for (const sim::Entry& e : sim::LogLines())
        if (e.time >= stop) events.push_back(e.what);
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], "stop reason=timer");
    EXPECT_EQ(events[1].compare(0, 8, "summary "), 0) << events[1];
    EXPECT_NE(events[1].find("running=01:00:0"), std::string::npos) << events[1];
    EXPECT_EQ(LogCountOf("stop"), 1u);
    EXPECT_EQ(ReadChecked(启动1), 0);
    EXPECT_EQ(TimedStopHours(), 0);
    EXPECT_EQ(sim::Period(固定30秒), 0);
    // The lobby step was still in its wait at the hour: it ended there and
    // never clicked, nor did anything after it.
    EXPECT_GE(sim::DeepestWait(), 1);
    const Trace inputs = InputsBetween(0, 3 * Hour);
    EXPECT_TRUE(inputs.empty()) << Format(inputs.front());
    ASSERT_EQ(tray::Balloons().size(), 1u);
    EXPECT_EQ(tray::Balloons()[0].what, "定时停止：已挂机 1:00，完成 0 局");
    EXPECT_EQ(tray::Tips().back().what, "奥冰脚本：已停止");
}

// Hours of play, then the stop: the balloon counts the matches as the
// summary does, and the choice is back to 不定时.
TEST_F(Overnight, TimedStopAfterHoursOfPlay) {
    tray::AddedAt(0);
    sim::CheckStartAt(0);
    // Between two 30-second ticks: the deadline needs no tick to be met.
    const int64_t chosen = 10 * Minute + 10000;
    tray::ChooseTimedStopAt(chosen, 2);
    sim::RunUntil(5 * Hour);
    const int64_t stop = LogTimeOf("stop reason=timer");
    ASSERT_GE(stop, 2 * Hour + chosen);
    EXPECT_LE(stop, 2 * Hour + chosen + 1000);
    const size_t matches = LogCountOf("match ");
    ASSERT_GT(matches, 10u);
    for (const sim::Entry& e : sim::LogLines()) {
        if (e.what.compare(0, 6, "match ") == 0) {
            EXPECT_LT(e.time, stop);
        }
    }
    ASSERT_EQ(tray::Balloons().size(), 1u);
    EXPECT_EQ(tray::Balloons()[0].what, "定时停止：已挂机 2:10，完成 " + std::to_string(matches) + " 局");
    EXPECT_TRUE(InputsBetween(stop, 5 * Hour).empty());
    EXPECT_EQ(TimedStopHours(), 0);
}

// Chosen while stopped, the timed stop has nothing to stop at its deadline.
TEST_F(Overnight, DeadlineWhileStoppedJustClears) {
    tray::AddedAt(0);
    sim::CheckStartAt(0);
    sim::UncheckStartAt(30 * Minute);
    tray::ChooseTimedStopAt(Minute + 30 * Minute, 1);
    sim::RunUntil(Hour + 31 * Minute - 1000);
    EXPECT_EQ(TimedStopHours(), 1);
    EXPECT_EQ(tray::Tips().back().what, "奥冰脚本：已停止 · 0:01 后停止");
    sim::RunUntil(3 * Hour);
    EXPECT_EQ(TimedStopHours(), 0);
    EXPECT_EQ(LogCount("stop"), 1u);
    EXPECT_EQ(LogCountOf("stop reason=timer"), 0u);
    EXPECT_TRUE(tray::Balloons().empty());
    EXPECT_EQ(tray::Tips().back().what, "奥冰脚本：已停止");
    EXPECT_EQ(ReadChecked(启动1), 0);
    // A start after it runs without a deadline.
    sim::CheckStartAt(3 * Hour);
    sim::RunUntil(12 * Hour);
    EXPECT_EQ(LogCountOf("stop"), 1u);
    EXPECT_EQ(ReadChecked(启动1), 1);
}

// A stop by the player (the box, Ctrl+F12, or the menu, which clicks the
// box) leaves no stop still to come: the tip says only 已停止, the choice is
// back on 不定时, and a later start plays past the old deadline.
TEST_F(Overnight, PlayersStopEndsTheTimedStop) {
    const struct Row {
        const char* name;
        int64_t restart;  // the start after the stop
        std::function<void(int64_t)> stop;
        std::function<void(int64_t)> start;
    } rows[] = {
        {"the start box", 40 * Minute, sim::UncheckStartAt, sim::CheckStartAt},
        {"Ctrl+F12", 40 * Minute, sim::PressStopKeyAt, sim::PressStopKeyAt},
        // Stopped and started again between two of the view's ticks.
        {"the start box, started again at once", 30 * Minute + 600, sim::UncheckStartAt, sim::CheckStartAt},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        sim::Reset();
        tray::Reset();
        tray::AddedAt(0);
        sim::CheckStartAt(0);
        tray::ChooseTimedStopAt(Minute, 1);
        r.stop(30 * Minute + 300);
        r.start(r.restart);
        sim::RunUntil(30 * Minute + 1500);
        EXPECT_EQ(TimedStopHours(), 0);
        if (r.restart > 30 * Minute + 1500) {
            EXPECT_EQ(tray::Tips().back().what, "奥冰脚本：已停止");
        }
        sim::RunUntil(3 * Hour);
        EXPECT_EQ(LogCountOf("stop reason=timer"), 0u);
        EXPECT_EQ(LogCountOf("stop"), 1u);
        EXPECT_EQ(ReadChecked(启动1), 1);
        EXPECT_TRUE(tray::Balloons().empty());
        EXPECT_EQ(tray::Tips().back().what.find("后停止"), std::string::npos) << tray::Tips().back().what;
    }
}

TEST_F(Overnight, NotDecidedClearsTheDeadline) {
    tray::AddedAt(0);
    sim::CheckStartAt(0);
    tray::ChooseTimedStopAt(Minute, 1);
    tray::ChooseTimedStopAt(2 * Minute, 0);
    sim::RunUntil(3 * Hour);
    EXPECT_EQ(LogCountOf("stop"), 0u);
    EXPECT_EQ(ReadChecked(启动1), 1);
    EXPECT_EQ(tray::Tips().back().what.find("后停止"), std::string::npos);
}

// The machine sleeps for three hours half an hour into a two-hour timed
// stop: no timer runs meanwhile, but the tick count goes on, so the first
// tick after the wake stops the run (counting ticks would wait 1.5 h more).
TEST_F(Overnight, DeadlinePassedInASleepStopsAtTheWake) {
    tray::AddedAt(0);
    sim::CheckStartAt(0);
    tray::ChooseTimedStopAt(0, 2);
    sim::UserActionAt(30 * Minute, "sleep", [] { PlainPause(static_cast<int32_t>(3 * Hour)); });
    sim::RunUntil(6 * Hour);
    const int64_t stop = LogTimeOf("stop reason=timer");
    ASSERT_GE(stop, 3 * Hour + 30 * Minute);
    EXPECT_LE(stop, 3 * Hour + 30 * Minute + 1000);
    EXPECT_EQ(LogCountOf("stop"), 1u);
    EXPECT_EQ(ReadChecked(启动1), 0);
}

// A deadline set just before the tick count wraps (49.7 days after boot)
// falls after the wrap and still comes in its hour.
TEST_F(Overnight, DeadlineAcrossTheTickCountsWrap) {
    const int64_t beforeWrap = int64_t(0x100000000) - 30 * Minute;
    sim::RunUntil(beforeWrap);
    tray::AddedAt(beforeWrap);
    tray::ChooseTimedStopAt(beforeWrap, 1);
    sim::CheckStartAt(beforeWrap);
    sim::RunUntil(beforeWrap + 2 * Hour);
    const int64_t stop = LogTimeOf("stop reason=timer");
    EXPECT_GE(stop, beforeWrap + Hour);
    EXPECT_LE(stop, beforeWrap + Hour + 1000);
}

TEST_F(Overnight, GameLostAndFoundAgainOneBalloonEach) {
    tray::AddedAt(0);
    sim::CheckStartAt(0);
    sim::EndClientAt(10 * Minute);
    sim::StartClientAt(20 * Minute, 5151, 0x20CD0);
    sim::RunUntil(2 * Hour);
    ASSERT_EQ(Texts(tray::Balloons()),
              (std::vector<std::string>{"游戏已退出，等待游戏重新启动", "已找到游戏，继续挂机"}));
    const int64_t lost = LogTimeOf("game-lost");
    const int64_t found = LogTimeOf("game-found");
    ASSERT_GE(lost, 0);
    ASSERT_GE(found, 0);
    EXPECT_GE(tray::Balloons()[0].time, lost);
    EXPECT_LE(tray::Balloons()[0].time, lost + 1000);
    EXPECT_GE(tray::Balloons()[1].time, found);
    EXPECT_LE(tray::Balloons()[1].time, found + 1000);
    // Meanwhile the tip said so.
    bool toldNoGame = false;
    for (const sim::Entry& e : tray::Tips())
        if (e.what == "奥冰脚本：未找到游戏") toldNoGame = e.time >= lost && e.time < found;
    EXPECT_TRUE(toldNoGame);
}

// A game found at the start is not "found again"; a client that is lost a
// second time is told of again, being another client.
TEST_F(Overnight, EachClientLostIsToldOnce) {
    tray::AddedAt(0);
    sim::CheckStartAt(0);
    sim::EndClientAt(10 * Minute);
    sim::StartClientAt(20 * Minute, 5151, 0x20CD0);
    sim::EndClientAt(40 * Minute);
    sim::StartClientAt(50 * Minute, 6161, 0x30CD0);
    sim::RunUntil(2 * Hour);
    EXPECT_EQ(Texts(tray::Balloons()),
              (std::vector<std::string>{"游戏已退出，等待游戏重新启动", "已找到游戏，继续挂机",
                                        "游戏已退出，等待游戏重新启动", "已找到游戏，继续挂机"}));
}

TEST_F(Overnight, ClientOfAnotherBuildOrAsAdministratorOneBalloonEach) {
    struct Row {
        bool denied;
        const char* balloon;
        const char* tip;
    } rows[] = {
        {false, "游戏版本与脚本不符，已停止操作", "奥冰脚本：游戏版本不符"},
        {true, "游戏以管理员身份运行，请以管理员身份运行脚本", "奥冰脚本：游戏以管理员身份运行"},
    };
    for (const Row& r : rows) {
        sim::Reset();
        tray::Reset();
        tray::AddedAt(0);
        sim::CheckStartAt(0);
        sim::EndClientAt(10 * Minute);
        sim::StartClientAt(20 * Minute, 5151, 0x20CD0);
        const bool denied = r.denied;
        sim::UserActionAt(20 * Minute, "another build", [denied] {
            if (denied) {
                sim::DenyAccess(true);
            } else {
                sim::SetPlacesReadable(false);
            }
        });
        sim::RunUntil(2 * Hour);
        // Lost, then the client that cannot be played: no "继续挂机".
        EXPECT_EQ(Texts(tray::Balloons()), (std::vector<std::string>{"游戏已退出，等待游戏重新启动", r.balloon}))
            << r.balloon;
        EXPECT_EQ(tray::Tips().back().what, r.tip);
    }
}

TEST_F(Overnight, GameSilentForOverAMinuteOneBalloon) {
    InMatchAlready();
    sim::Script().matchLength = 10 * Hour;
    tray::AddedAt(0);
    sim::CheckStartAt(0);
    // Two silences: 40 s (no balloon) and 10 min (one), then another.
    sim::HangGameBetween(5 * Minute, 5 * Minute + 40000);
    sim::HangGameBetween(20 * Minute, 30 * Minute);
    sim::HangGameBetween(40 * Minute, 50 * Minute);
    sim::RunUntil(Hour);
    ASSERT_GE(LogCountOf("game-not-responding"), 2u);
    ASSERT_EQ(Texts(tray::Balloons()), (std::vector<std::string>{"游戏未响应"}));
    // Over a minute after the episode began, within a tick.
    int64_t began = -1;
    for (const sim::Entry& e : sim::LogLines())
        if (e.what.compare(0, 19, "game-not-responding") == 0 && e.time >= 20 * Minute && began < 0) began = e.time;
    ASSERT_GE(began, 0);
    EXPECT_GT(tray::Balloons()[0].time, began + Minute);
    EXPECT_LE(tray::Balloons()[0].time, began + Minute + 2000);
}
// A stopped program promises nothing: no "继续挂机" when the game comes
// back, no "游戏未响应" for a silence that began before the stop, and that
// silence ends in the log when the game answers again, stopped as it is.
TEST_F(Overnight, StoppedProgramsBalloonsPromiseNoPlay) {
    struct Row {
        const char* name;
        void (*arrange)();
        std::vector<std::string> balloons;
    } const rows[] = {
        {"the game lost while running, found again after the stop",
         [] {
             sim::EndClientAt(10 * Minute);
             sim::UncheckStartAt(15 * Minute);
             sim::StartClientAt(20 * Minute, 5151, 0x20CD0);
         },
         {"游戏已退出，等待游戏重新启动"}},
        // The walk of the 20:00 tick meets the silence; the stop comes
        // 10 s later, long before a balloon would be owed.
        {"a silence begun while running",
         [] {
             InMatchAlready();
             sim::Script().matchLength = 10 * Hour;
             sim::HangGameBetween(20 * Minute - 1000, 30 * Minute);
             sim::UncheckStartAt(20 * Minute + 10000);
         },
         {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        sim::Reset();
        tray::Reset();
        tray::AddedAt(0);
        sim::CheckStartAt(0);
        r.arrange();
        sim::RunUntil(Hour);
        EXPECT_EQ(Texts(tray::Balloons()), r.balloons);
        EXPECT_EQ(tray::Tips().back().what, "奥冰脚本：已停止");
        // Found while stopped, or the row shows nothing.
        if (!r.balloons.empty()) {
            EXPECT_EQ(LogCountOf("game-found"), 1u);
        }
        if (LogCountOf("game-not-responding") == 0) {
            EXPECT_FALSE(GameNotResponding());
            continue;
        }
        // Stopped, nobody looks: the episode ends at the next event of the
        // window (here the menu's 定时停止), asked by the view's look.
        EXPECT_EQ(LogCountOf("game-responding"), 0u);
        tray::ChooseTimedStopAt(Hour + 5000, 0);
        sim::RunUntil(Hour + 5001);
        EXPECT_EQ(LogTimeOf("game-responding pid=4242"), Hour + 5000);
        EXPECT_FALSE(GameNotResponding());
    }
}

// A minimized game starts no new match: each lobby or pick step that would
// double-click it ends at once, the game stays minimized, the tooltip says
// why and one balloon a minimized episode tells the player what to do; once
// restored, the next tick plays the lobby, and a held pick comes at once.
TEST_F(Overnight, MinimizedGameHoldsTheLobbyAndPickStepsBack) {
    const std::string heldTip = "奥冰脚本：游戏已最小化";
    const std::string balloon = "游戏已最小化，还原游戏后继续开局";
    struct Row {
        const char* name;
        int64_t minimizeAt;  // the lobby step's clicks come at 7000, the pick's at 10300
        const char* skip;
        const char* notClicked;  // a double click that must not come while minimized
    } const rows[] = {
        {"in the lobby", 0, "skip what=lobby reason=minimized", "L dbl 543,51"},
        {"in the lobby, with the trial on", -1, "skip what=lobby reason=minimized", "L click 907,95"},
        {"on the selection screen", 8000, "skip what=pick reason=minimized", "L dbl 817,265"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        sim::Reset();
        tray::Reset();
        if (r.minimizeAt < 0) sim::SetChecked(自动领取专属, true);
        sim::MinimizeGameAt(r.minimizeAt < 0 ? 0 : r.minimizeAt);
        tray::AddedAt(0);
        sim::CheckStartAt(0);
        sim::RunUntil(50000);
        EXPECT_TRUE(sim::TraceOf(r.notClicked).empty());
        EXPECT_TRUE(sim::TraceOf("L dbl").size() == (r.minimizeAt > 0 ? 2u : 0u));
        EXPECT_FALSE(sim::GameRestored());
        EXPECT_GE(LogCount(r.skip), 1u);
        EXPECT_EQ(tray::Tips().back().what, heldTip);
        EXPECT_EQ(Texts(tray::Balloons()), (std::vector<std::string>{balloon}));
        EXPECT_EQ(CurrentViewState().heldBack, HeldBack::Minimized);
        // Restored by the player: the held pick comes at the view's next
        // look, the next tick's lobby step plays, and a later minimized
        // episode is told again.
        sim::UserActionAt(50000, "restore", [] { sim::SetGameMinimized(false); });
        sim::RunUntil(52000);
        EXPECT_NE(tray::Tips().back().what, heldTip);
        EXPECT_EQ(sim::TraceOf("L dbl 817,265").size(), r.minimizeAt > 0 ? 1u : 0u);
        const size_t before = sim::TraceOf("L dbl 543,51").size();
        sim::RunUntil(70000);
        EXPECT_EQ(sim::TraceOf("L dbl 543,51").size(), before + (r.minimizeAt > 0 ? 0 : 1));
        // Minimized again in the match that follows: its end brings the
        // next lobby step, held back and told again.
        sim::MinimizeGameAt(80000);
        sim::RunUntil(250000);
        EXPECT_EQ(Texts(tray::Balloons()), (std::vector<std::string>{balloon, balloon}));
    }
}

// A stopped program promises no match: no balloon about one.
TEST_F(Overnight, MinimizedWhileStoppedTellsNothing) {
    sim::SetGameMinimized(true);
    tray::AddedAt(0);
    sim::ClickPickButtonAt(1000);
    sim::RunUntil(20000);
    EXPECT_GE(LogCount("skip what=pick reason=minimized"), 1u);
    EXPECT_TRUE(tray::Balloons().empty());
    EXPECT_EQ(tray::Tips().back().what, "奥冰脚本：已停止");
}
}  // namespace
