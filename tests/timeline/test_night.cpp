// The night as a player's PC spends it: kept awake while playing, played
// through a locked desktop with keys alone, real input that the system
// refuses, and the machine's sleep with the settle after its wake.
#include <functional>
#include <string>

#include "bot/driver.h"
#include "bot/lobby.h"
#include "bot/match.h"
#include "bot/overnight.h"
#include "bot/power.h"
#include "bot/summary.h"
#include "fake_tray.h"
#include "timeline.h"

namespace {
const int64_t Minute = 60000;
const int64_t Hour = 60 * Minute;
const int64_t Settle = SettleAfterResume;

class Night : public Timeline {
protected:
    void SetUp() override {
        Timeline::SetUp();
        tray::Reset();
    }
    void TearDown() override { tray::Reset(); }
};

// Back to a fresh platform and view, for each row of a table.
void Fresh() {
    sim::Reset();
    tray::Reset();
}

// A force walk from the 30 s tick with the draw that double-clicks: B at
// 30000, the glide at 38000, the presses at 38010 and 38560, S 5 s later.
void ForceWalkAtThirtySeconds() {
    InMatchAlready();
    sim::SetChecked(强力移动, true);
    sim::CheckStartAt(0);
}

void ChooseKeepAwakeAt(int64_t time, bool chosen) {
    sim::UserActionAt(time, chosen ? "keep awake" : "let sleep", [chosen] { ChooseKeepAwake(chosen); });
}

void ExitAt(int64_t time) {
    sim::UserActionAt(time, "close", [] { AutomationExits(); });
}

std::vector<sim::Entry> LogLinesOf(const std::string& prefix) {
    std::vector<sim::Entry> out;
    for (const sim::Entry& e : sim::LogLines())
        if (e.what.compare(0, prefix.size(), prefix) == 0) out.push_back(e);
    return out;
}

int64_t LogTimeOf(const std::string& prefix) {
    const std::vector<sim::Entry> lines = LogLinesOf(prefix);
    return lines.empty() ? -1 : lines.front().time;
}

std::string TipAt(int64_t time) {
    std::string tip;
    for (const sim::Entry& e : tray::Tips())
        if (e.time <= time) tip = e.what;
    return tip;
}

const Trace On(int64_t time) { return {{time, "power 0x80000001"}}; }
const Trace Off(int64_t time) { return {{time, "power 0x80000000"}}; }
Trace Calls(std::initializer_list<Trace> parts) {
    Trace out;
    for (const Trace& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
}  // namespace

// Every way that play starts and ends, with the item checked: one request
// for each change of what is asked, never the display, and a log line for
// each. With the item unchecked from the start, the system is asked nothing.
TEST_F(Night, KeepAwakeFollowsEveryStartAndStop) {
    struct Row {
        int line;
        const char* name;
        std::function<void()> arrange;
        Trace checked;      // the calls with the item checked
        bool flipsTheItem;  // the row changes the item itself: no unchecked run
    };
    const Row rows[] = {
        {__LINE__, "the box starts and stops", [] { sim::CheckStartAt(0); sim::UncheckStartAt(Minute); },
         Calls({On(0), Off(Minute)}), false},
        {__LINE__, "Ctrl+F12 starts and stops", [] { sim::PressStopKeyAt(0); sim::PressStopKeyAt(Minute); },
         Calls({On(0), Off(Minute)}), false},
        {__LINE__, "a timed stop",
         [] {
             SetTimedStopHourLength(Minute);
             tray::AddedAt(0);
             tray::ChooseTimedStopAt(0, 1);
             sim::CheckStartAt(0);
         },
         Calls({On(0), Off(Minute)}), false},
        {__LINE__, "the window closed while playing", [] { sim::CheckStartAt(0); ExitAt(Minute); },
         Calls({On(0), Off(Minute)}), false},
        {__LINE__, "the window closed after a stop",
         [] { sim::CheckStartAt(0); sim::UncheckStartAt(Minute); ExitAt(2 * Minute); },
         Calls({On(0), Off(Minute)}), false},
        {__LINE__, "the window closed while stopped, never started", [] { ExitAt(Minute); }, {}, false},
        {__LINE__, "two runs",
         [] {
             sim::CheckStartAt(0);
             sim::UncheckStartAt(Minute);
             sim::PressStopKeyAt(2 * Minute);
             sim::UncheckStartAt(3 * Minute);
         },
         Calls({On(0), Off(Minute), On(2 * Minute), Off(3 * Minute)}), false},
        {__LINE__, "unchecked while playing: given back at once, the stop asks nothing",
         [] { sim::CheckStartAt(0); ChooseKeepAwakeAt(20000, false); sim::UncheckStartAt(Minute); },
         Calls({On(0), Off(20000)}), true},
        {__LINE__, "checked while playing: asked at once",
         [] {
             ChooseKeepAwake(false);
             sim::CheckStartAt(0);
             ChooseKeepAwakeAt(20000, true);
             sim::UncheckStartAt(Minute);
         },
         Calls({On(20000), Off(Minute)}), true},
        {__LINE__, "checked while stopped: asked at the start",
         [] {
             ChooseKeepAwake(false);
             ChooseKeepAwakeAt(10000, true);
             sim::CheckStartAt(20000);
             ExitAt(Minute);
         },
         Calls({On(20000), Off(Minute)}), true},
        {__LINE__, "checked twice while playing: one request",
         [] { sim::CheckStartAt(0); ChooseKeepAwakeAt(20000, true); ChooseKeepAwakeAt(30000, true); },
         Calls({On(0)}), true},
    };
    for (const Row& r : rows) {
        for (bool unchecked : {false, true}) {
            if (unchecked && r.flipsTheItem) continue;
            SCOPED_TRACE(std::string(r.name) + (unchecked ? ", item unchecked" : ", item checked") + ", row at line " +
                         std::to_string(r.line));
            Fresh();
            if (unchecked) ChooseKeepAwake(false);
            r.arrange();
            sim::RunUntil(4 * Minute);
            const Trace expected = unchecked ? Trace{} : r.checked;
            EXPECT_TRUE(SameTrace(expected, sim::TraceOf("power ")));
            Trace lines;
            for (const sim::Entry& e : expected)
                lines.push_back({e.time, e.what == "power 0x80000001" ? "power what=keep-awake state=on"
                                                                      : "power what=keep-awake state=off"});
            EXPECT_TRUE(SameTrace(lines, LogLinesOf("power what=keep-awake")));
        }
    }
}

// A locked desktop refuses real input and its player is away: the cursor
// steps are left out, with their reason, and every posted key and click
// goes on, the double click only while the game is not minimized.
TEST_F(Night, LockedDesktopLeavesTheCursorAloneAndPostsTheKeys) {
    const Trace routine = {{0, "key B"},          {8000, "key D"},          {8300, "L dbl 931,550"},
                           {8350, "glide 512,349"}, {8350, "cursor 512,349"}, {8400, "key R"},
                           {8500, "key F1"}};
    const Trace routineLocked = {
        {0, "key B"}, {8000, "key D"}, {8300, "L dbl 931,550"}, {8400, "key R"}, {8500, "key F1"}};
    const Trace routineMinimized = {{0, "key B"}, {8000, "key D"}, {8350, "key R"}, {8450, "key F1"}};
    const Trace walk = {{30000, "key B"},
                        {38000, "glide 850,476"},
                        {38000, "cursor 850,476"},
                        {38010, "inject R down at 850,476"},
                        {38060, "inject R up at 850,476"},
                        {38560, "inject R down at 850,476"},
                        {38610, "inject R up at 850,476"},
                        {43610, "key S"}};
    const Trace walkLocked = {{30000, "key B"}, {43000, "key S"}};
    const Trace onePress = {{30000, "key B"},
                            {38000, "glide 850,476"},
                            {38000, "cursor 850,476"},
                            {38010, "inject R down at 850,476"},
                            {38060, "inject R up at 850,476"},
                            {43560, "key S"}};
    struct Row {
        int line;
        const char* name;
        std::function<void()> arrange;
        const Trace& expected;
        const char* skip;  // the one skip line, nullptr for none
        int locks;         // "desktop what=locked" lines
    };
    const Row rows[] = {
        {__LINE__, "ultimate, locked before it", [] { sim::LockDesktopAt(0, true); EnterMatchWhileRunning(); },
         routineLocked, "skip what=glide reason=locked", 1},
        {__LINE__, "ultimate, locked in its 8 s wait",
         [] { EnterMatchWhileRunning(); sim::LockDesktopAt(4000, true); }, routineLocked,
         "skip what=glide reason=locked", 1},
        {__LINE__, "ultimate, locked and unlocked in its wait",
         [] { EnterMatchWhileRunning(); sim::LockDesktopAt(2000, true); sim::LockDesktopAt(5000, false); },
         routine, nullptr, 1},
        {__LINE__, "ultimate, locked after it", [] { EnterMatchWhileRunning(); sim::LockDesktopAt(9000, true); },
         routine, nullptr, 1},
        {__LINE__, "ultimate, locked twice in a row: one change",
         [] { EnterMatchWhileRunning(); sim::LockDesktopAt(2000, true); sim::LockDesktopAt(3000, true); },
         routineLocked, "skip what=glide reason=locked", 1},
        {__LINE__, "ultimate, locked with the game minimized: no double click",
         [] { EnterMatchWhileRunning(); sim::SetGameMinimized(true); sim::LockDesktopAt(1000, true); },
         routineMinimized, "skip what=glide reason=minimized", 1},
        {__LINE__, "force walk, locked before it", [] { ForceWalkAtThirtySeconds(); sim::LockDesktopAt(20000, true); },
         walkLocked, "skip what=move reason=locked", 1},
        {__LINE__, "force walk, locked in its 8 s wait",
         [] { ForceWalkAtThirtySeconds(); sim::LockDesktopAt(35000, true); }, walkLocked,
         "skip what=move reason=locked", 1},
        {__LINE__, "force walk, locked between its presses",
         [] { ForceWalkAtThirtySeconds(); sim::LockDesktopAt(38300, true); }, onePress,
         "skip what=move reason=locked", 1},
        {__LINE__, "force walk, unlocked before it",
         [] { ForceWalkAtThirtySeconds(); sim::LockDesktopAt(20000, true); sim::LockDesktopAt(29000, false); },
         walk, nullptr, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.name) + ", row at line " + std::to_string(r.line));
        Fresh();
        r.arrange();
        const int64_t from = r.expected.front().time;
        sim::RunUntil(from + 20000);
        EXPECT_TRUE(SameTrace(r.expected, InputsBetween(from, from + 20000)));
        EXPECT_EQ(LogCountOf("skip "), r.skip ? 1u : 0u);
        if (r.skip) {
            EXPECT_EQ(LogCount(r.skip), 1u);
        }
        EXPECT_EQ(LogCount("desktop what=locked"), static_cast<size_t>(r.locks));
        EXPECT_FALSE(sim::GameRestored());
        EXPECT_EQ(WalkPressing, 0);
        EXPECT_EQ(RoutineBusy, 0);
    }
}

// Real input that the system refuses (SetCursorPos or SendInput returns 0,
// the cursor stays) ends that cursor step at once: nothing set after a
// refused glide, no press after a refused one, and the rest of the routine
// goes on at its usual times.
TEST_F(Night, RefusedRealInputEndsTheCursorStepAndTheRoutineGoesOn) {
    struct Row {
        int line;
        const char* name;
        std::function<void()> arrange;
        Trace expected;    // inputs that went through
        Trace refused;     // attempts the system refused
        const char* skip;  // the one skip line
    };
    const Row rows[] = {
        {__LINE__, "ultimate's glide", [] { EnterMatchWhileRunning(); sim::RefuseRealInput(true); },
         {{0, "key B"}, {8000, "key D"}, {8300, "L dbl 931,550"}, {8400, "key R"}, {8500, "key F1"}},
         {{8350, "refused glide 512,349"}},
         "skip what=glide reason=input-refused"},
        {__LINE__, "force walk's glide", [] { ForceWalkAtThirtySeconds(); sim::RefuseRealInput(true); },
         {{30000, "key B"}, {43010, "key S"}},
         {{38000, "refused glide 850,476"}},
         "skip what=move reason=input-refused"},
        {__LINE__, "force walk's first press",
         [] { ForceWalkAtThirtySeconds(); sim::RefuseRealInputAt(38005, true); },
         {{30000, "key B"}, {38000, "glide 850,476"}, {38000, "cursor 850,476"}, {43010, "key S"}},
         {{38010, "refused inject R down"}},
         "skip what=move reason=input-refused"},
        {__LINE__, "force walk's second press",
         [] { ForceWalkAtThirtySeconds(); sim::RefuseRealInputAt(38300, true); },
         {{30000, "key B"},
          {38000, "glide 850,476"},
          {38000, "cursor 850,476"},
          {38010, "inject R down at 850,476"},
          {38060, "inject R up at 850,476"},
          {43560, "key S"}},
         {{38560, "refused inject R down"}},
         "skip what=move reason=input-refused"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.name) + ", row at line " + std::to_string(r.line));
        Fresh();
        r.arrange();
        const int64_t from = r.expected.front().time;
        sim::RunUntil(from + 20000);
        EXPECT_TRUE(SameTrace(r.expected, InputsBetween(from, from + 20000)));
        EXPECT_TRUE(SameTrace(r.refused, sim::TraceOf("refused ")));
        EXPECT_EQ(LogCountOf("skip "), 1u);
        EXPECT_EQ(LogCount(r.skip), 1u);
        EXPECT_EQ(WalkPressing, 0);
        EXPECT_EQ(RoutineBusy, 0);
    }
    // The ultimate is cast and counted all the same.
    Fresh();
    EnterMatchWhileRunning();
    sim::RefuseRealInput(true);
    sim::RunUntil(20000);
    EXPECT_EQ(LogCount("ultimate d=1"), 1u);
}

// The glide's one-unit moves go through the player's pointer speed: slow,
// they stop short at the move bound; fast, they pass the point. Either way
// R finds the cursor exactly on the aim point, set there after the glide.
TEST_F(Night, GlideLandsExactlyOnTheAimPointAtEveryPointerSpeed) {
    struct Row {
        int line;
        double speed;  // pixels per unit
        int32_t startX, startY;
        int32_t glideEndX, glideEndY;  // where the moves alone leave it
    } const rows[] = {
        {__LINE__, 1.0, 0, 0, 512, 349},
        {__LINE__, 0.5, 0, 0, 512, 349},
        // 10001 moves of half a pixel carry it 5000 pixels, short of 5600.
        {__LINE__, 0.5, 512 - 5600, 0, 512 - 600, 349},
        // Two pixels a unit from 0 to the odd 349: one past.
        {__LINE__, 2.0, 0, 0, 512, 350},
        {__LINE__, 2.0, 1000, 600, 512, 348},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("row at line " + std::to_string(r.line));
        Fresh();
        sim::SetPointerSpeed(r.speed);
        sim::PlaceCursor(r.startX, r.startY);
        EnterMatchWhileRunning();
        sim::RunUntil(20000);
        EXPECT_EQ(sim::GlideEndX(), r.glideEndX);
        EXPECT_EQ(sim::GlideEndY(), r.glideEndY);
        const Trace expected = {{GlideAt, "glide 512,349"}, {GlideAt, "cursor 512,349"}, {8400, "key R"}};
        EXPECT_TRUE(SameTrace(expected, InputsBetween(GlideAt, 8401)));
        EXPECT_EQ(sim::CursorX(), 512);
        EXPECT_EQ(sim::CursorY(), 349);
    }
}

// The system sleeps for an hour in the middle of a step and wakes: the step
// ended at the suspend, nothing reaches the game from the suspend until 15 s
// after the wake (the overdue ticks included), then the game is looked for
// again and play goes on from what it shows. The icon's view shows the wake
// and announces no found game for the same client.
TEST_F(Night, SleepInsideAStepHoldsAllInputUntilTheSettleHasPassed) {
    struct Row {
        int line;
        const char* name;
        std::function<void()> arrange;
        int64_t suspendAt;
        const char* inputBefore;  // an input that went before the suspend
        const char* goesOnWith;   // an input after the settle
    };
    const Row rows[] = {
        // The lobby wait runs from 2 s to 7 s after the start.
        {__LINE__, "in the lobby wait", [] { sim::CheckStartAt(0); }, 4000, nullptr, "L dbl 543,51"},
        // The lobby's confirm at 7300; the selection screen from 9300, which
        // no tick plays: the pick is made once the settle has passed.
        {__LINE__, "in the pick wait", [] { sim::CheckStartAt(0); }, 8000, "L dbl 931,420", "L dbl 817,265"},
        // The match entered at 20350; its ultimate's 8 s wait after B.
        {__LINE__, "in the ultimate's 8 s wait", [] { sim::CheckStartAt(0); }, 24000, "key B", "L dbl 543,51"},
        {__LINE__, "in the force walk's 8 s wait", ForceWalkAtThirtySeconds, 34000, "key B", "key B"},
        {__LINE__, "between the force walk's presses", ForceWalkAtThirtySeconds, 38300, "inject R up at 850,476",
         "key B"},
        // 自动扔R armed by the match entry at 28850, and due in the sleep.
        {__LINE__, "in the walk's wait, 自动扔R armed", [] { sim::CheckStartAt(0); }, 34000, "key R",
         "L dbl 543,51"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.name) + ", row at line " + std::to_string(r.line));
        Fresh();
        tray::AddedAt(0);
        r.arrange();
        const int64_t wake = r.suspendAt + Hour;
        sim::SleepBetween(r.suspendAt, wake);
        sim::RunUntil(wake + 2 * Minute);

        if (r.inputBefore) {
            EXPECT_FALSE(sim::TraceOf(r.inputBefore).empty());
        }
        const Trace held = InputsBetween(r.suspendAt, wake + Settle);
        EXPECT_TRUE(held.empty()) << Format(held.front());
        // No step even begins: the game is not read either.
        for (const sim::Read& read : sim::Reads()) {
            EXPECT_FALSE(read.time >= r.suspendAt && read.time < wake + Settle)
                << "read of " << std::hex << read.address << std::dec << " at " << read.time;
        }
        // The timers that fell due in the sleep ticked once, after the wake.
        EXPECT_EQ(sim::TraceBetween(r.suspendAt + 1, wake).size(), 0u);
        const Trace atWake = sim::TraceBetween(wake, wake + 1);
        ASSERT_FALSE(atWake.empty());
        EXPECT_EQ(atWake.front().what, "resume");
        size_t overdue = 0;
        for (const sim::Entry& e : atWake)
            if (e.what == "tick fixed30s") ++overdue;
        EXPECT_EQ(overdue, 1u);

        EXPECT_EQ(LogTimeOf("power what=suspend"), r.suspendAt);
        EXPECT_EQ(LogTimeOf("power what=resume slept=3600"), wake);
        EXPECT_EQ(SleepsCounted(), 1);
        // Looked for again as at a client's return, the moment the settle
        // ends, without a loss.
        EXPECT_EQ(LogTimeOf("game-found pid=4242 window=00010AB0 dpi=96 aware=0"), wake + Settle);
        EXPECT_EQ(LogCountOf("game-lost"), 0u);
        EXPECT_EQ(SummaryCount(Tally::Losses), 0);
        EXPECT_EQ(GameProcessId, sim::GameProcess);

        // Play goes on.
        bool goesOn = false;
        for (const sim::Entry& e : InputsBetween(wake + Settle, wake + 2 * Minute))
            if (e.what == r.goesOnWith) goesOn = true;
        EXPECT_TRUE(goesOn) << r.goesOnWith;
        EXPECT_EQ(ReadChecked(启动1), 1);
        EXPECT_EQ(RoutineBusy, 0);
        EXPECT_EQ(WalkPressing, 0);

        EXPECT_EQ(TipAt(r.suspendAt), "奥冰脚本：电脑刚唤醒，稍后继续");
        EXPECT_EQ(TipAt(wake + Settle - 1), "奥冰脚本：电脑刚唤醒，稍后继续");
        EXPECT_EQ(TipAt(wake + Settle).rfind("奥冰脚本：挂机中", 0), 0u) << TipAt(wake + Settle);
        EXPECT_TRUE(tray::Balloons().empty()) << tray::Balloons().front().what;
    }
}

// What the game shows after the wake is what play goes on from: a client
// gone in the sleep leaves the one-second look-out running, another one
// started meanwhile is taken, and neither counts as a loss in the summary.
TEST_F(Night, ClientGoneOrReplacedInTheSleep) {
    struct Row {
        const char* name;
        int64_t endsAt;
        bool replaced;
    } const rows[] = {{"gone", 10000, false}, {"replaced", 10000, true}, {"gone before the sleep", 1000, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Fresh();
        tray::AddedAt(0);
        sim::CheckStartAt(0);
        sim::SleepBetween(4000, 4000 + Hour);
        sim::EndClientAt(r.endsAt);
        if (r.replaced) sim::StartClientAt(20000, 5151, 0x20CD0);
        const int64_t settled = 4000 + Hour + Settle;
        sim::RunUntil(settled + Minute);
        EXPECT_EQ(TipAt(4000 + Hour), "奥冰脚本：电脑刚唤醒，稍后继续");
        // Lost before the sleep, the client is counted as lost then.
        const bool lostBefore = r.endsAt < 4000;
        EXPECT_EQ(LogCountOf("game-lost"), lostBefore ? 1u : 0u);
        EXPECT_EQ(SummaryCount(Tally::Losses), lostBefore ? 1 : 0);
        EXPECT_TRUE(InputsBetween(4000, settled).empty());
        if (r.replaced) {
            EXPECT_EQ(LogTimeOf("game-found pid=5151 window=00020CD0 dpi=96 aware=0"), settled);
            EXPECT_EQ(GameProcessId, 5151);
            EXPECT_EQ(sim::Period(判断游戏), 0);
            ASSERT_EQ(tray::Balloons().size(), 1u);
            EXPECT_EQ(tray::Balloons()[0].what, "已找到游戏，继续挂机");
            EXPECT_FALSE(InputsBetween(settled, settled + Minute).empty());
        } else {
            EXPECT_EQ(LogCountOf("game-found"), 0u);
            EXPECT_EQ(GameProcessId, 0);
            EXPECT_EQ(sim::Period(判断游戏), 1000);
            if (!lostBefore) {
                ASSERT_FALSE(sim::TraceOf("tick detect").empty());
                EXPECT_EQ(sim::TraceOf("tick detect").front().time, settled + 1000);
            }
            ASSERT_EQ(tray::Balloons().size(), 1u);
            EXPECT_EQ(tray::Balloons()[0].what, "游戏已退出，等待游戏重新启动");
            EXPECT_EQ(TipAt(settled), "奥冰脚本：未找到游戏");
            EXPECT_TRUE(InputsBetween(settled, settled + Minute).empty());
        }
    }
}

// Windows sends two resume notifications when the player is there, the
// second possibly long after the first (when the player first touches a PC
// that woke by itself): only a resume after a suspend counts, once.
TEST_F(Night, OnlyTheFirstResumeAfterASuspendCounts) {
    struct Row {
        const char* name;
        bool suspend;
        int64_t secondResume;  // after the wake; -1 for none
    } const rows[] = {
        {"the second inside the settle", true, 2000},
        {"the second ten minutes later", true, 10 * Minute},
        {"a resume without a suspend", false, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Fresh();
        tray::AddedAt(0);
        sim::CheckStartAt(0);
        const int64_t wake = 4000 + Hour;
        if (r.suspend) {
            sim::SleepBetween(4000, wake);
            sim::ResumeAt(wake + r.secondResume);
        } else {
            sim::ResumeAt(4000);
        }
        sim::RunUntil(wake + 20 * Minute);
        const int sleeps = r.suspend ? 1 : 0;
        EXPECT_EQ(LogCountOf("power what=resume"), static_cast<size_t>(sleeps));
        EXPECT_EQ(SleepsCounted(), sleeps);
        EXPECT_EQ(LogCountOf("game-found"), static_cast<size_t>(sleeps));
        if (r.suspend) {
            EXPECT_EQ(LogTimeOf("game-found"), wake + Settle);
            EXPECT_FALSE(InputsBetween(wake + Settle, wake + Settle + Minute).empty());
        } else {
            // Nothing held: the lobby step clicks as on any start.
            EXPECT_EQ(sim::TraceOf("L dbl 543,51").front().time, 7000);
        }
    }
}

// A timed stop whose deadline passed while the system slept stops at the
// wake, with its usual balloon, before any step could run; the summary
// counts the sleep.
TEST_F(Night, TimedStopWhoseDeadlineFellInTheSleepStopsAtTheWake) {
    tray::AddedAt(0);
    sim::CheckStartAt(0);
    tray::ChooseTimedStopAt(0, 1);
    sim::SleepBetween(30 * Minute, 3 * Hour);
    sim::RunUntil(4 * Hour);
    EXPECT_EQ(LogTimeOf("stop reason=timer"), 3 * Hour);
    std::vector<std::string> atWake;
    for (const sim::Entry& e : sim::LogLines())
        if (e.time == 3 * Hour) atWake.push_back(e.what);
    const std::vector<std::string> expected = {
        "power what=resume slept=9000",
        "stop reason=timer",
        "summary matches=" + std::to_string(SummaryCount(Tally::Matches)) + " wrong=0 ultimates=" +
            std::to_string(SummaryCount(Tally::Ultimates)) + " revives=0 lost=0 sleeps=1 running=03:00:00",
        "power what=keep-awake state=off",
    };
    EXPECT_EQ(atWake, expected);
    ASSERT_EQ(tray::Balloons().size(), 1u);
    EXPECT_EQ(tray::Balloons()[0].what,
              "定时停止：已挂机 3:00，完成 " + std::to_string(SummaryCount(Tally::Matches)) + " 局");
    EXPECT_TRUE(InputsBetween(30 * Minute, 4 * Hour).empty());
    EXPECT_TRUE(SameTrace(Calls({On(0), Off(3 * Hour)}), sim::TraceOf("power ")));
}

// Each sleep is counted in the summary, from the last start.
TEST_F(Night, SummaryCountsTheSleeps) {
    sim::CheckStartAt(0);
    sim::SleepBetween(4000, 4000 + Hour);
    sim::SleepBetween(2 * Hour, 3 * Hour);
    sim::UncheckStartAt(4 * Hour);
    sim::CheckStartAt(5 * Hour);
    sim::UncheckStartAt(6 * Hour);
    sim::RunUntil(6 * Hour + 1000);
    const std::vector<sim::Entry> summaries = LogLinesOf("summary ");
    ASSERT_EQ(summaries.size(), 2u);
    EXPECT_NE(summaries[0].what.find(" lost=0 sleeps=2 running=04:00:00"), std::string::npos) << summaries[0].what;
    EXPECT_NE(summaries[1].what.find(" lost=0 sleeps=0 running=01:00:00"), std::string::npos) << summaries[1].what;
}

// A start inside the settle: the system is asked at once, and the lobby
// step that a start runs waits for the next 30 s tick after the settle.
TEST_F(Night, StartInsideTheSettleWaitsForIt) {
    const int64_t wake = 1000 + Hour;
    sim::SleepBetween(1000, wake);
    sim::CheckStartAt(wake + 1000);
    sim::RunUntil(wake + 2 * Minute);
    EXPECT_TRUE(SameTrace(On(wake + 1000), sim::TraceOf("power ")));
    EXPECT_TRUE(InputsBetween(0, wake + Settle).empty());
    for (const sim::Read& read : sim::Reads()) {
        EXPECT_GE(read.time, wake + Settle) << "read of " << std::hex << read.address;
    }
    const Trace lobby = sim::TraceOf("L dbl 543,51");
    ASSERT_FALSE(lobby.empty());
    EXPECT_EQ(lobby.front().time, wake + 1000 + 30000 + 5000);
}

// The pick button inside the settle does nothing, and says why.
TEST_F(Night, PickButtonWaitsForTheSettle) {
    sim::SleepBetween(1000, 1000 + Hour);
    sim::ClickPickButtonAt(1000 + Hour + 5000);
    sim::ClickPickButtonAt(1000 + Hour + Settle + 5000);
    sim::RunUntil(2 * Hour);
    EXPECT_EQ(LogCount("skip what=pick reason=waking"), 1u);
    const Trace picks = sim::TraceOf("L dbl 817,265");
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_GE(picks[0].time, 1000 + Hour + Settle + 5000);
}

// Without the icon's view, the first step after the settle looks for the
// game again before it plays.
TEST_F(Night, FirstStepAfterTheSettleLooksForTheGameFirst) {
    InMatchAlready();
    sim::CheckStartAt(0);
    sim::SleepBetween(4000, 4000 + Hour);
    sim::RunUntil(4000 + Hour + Minute);
    // The 30 s ticks' phase: the first after the settle comes at 1:00:30.
    const int64_t tick = Hour + 30000;
    EXPECT_EQ(LogTimeOf("game-found pid=4242 window=00010AB0 dpi=96 aware=0"), tick);
    const Trace inputs = InputsBetween(4000, 4000 + Hour + Minute);
    ASSERT_FALSE(inputs.empty());
    EXPECT_EQ(sim::Format(inputs.front()), sim::Format({tick, "key B"}));
}

// The tooltip tells the player away that the automation plays on with keys
// alone: from the first cursor step left out for the lock until the unlock,
// and only while running; a wake wins over everything.
TEST_F(Night, TipOfTheLockedDesktopAndOfTheWake) {
    tray::AddedAt(0);
    ForceWalkAtThirtySeconds();
    sim::LockDesktopAt(20000, true);
    sim::LockDesktopAt(50000, false);
    sim::LockDesktopAt(55000, true);
    sim::UncheckStartAt(58000);
    sim::RunUntil(70000);
    const std::string locked = "奥冰脚本：桌面已锁定，只按键";
    EXPECT_EQ(TipAt(20000).rfind("奥冰脚本：挂机中", 0), 0u) << "locked, nothing left out yet";
    EXPECT_EQ(TipAt(37999).rfind("奥冰脚本：挂机中", 0), 0u);
    EXPECT_EQ(TipAt(38000), locked);
    EXPECT_EQ(TipAt(50000).rfind("奥冰脚本：挂机中", 0), 0u) << "unlocked";
    EXPECT_EQ(TipAt(57000).rfind("奥冰脚本：挂机中", 0), 0u) << "locked again, nothing left out since";
    EXPECT_EQ(TipAt(58000), "奥冰脚本：已停止");
    EXPECT_EQ(LogCount("desktop what=locked"), 2u);
    EXPECT_EQ(LogCount("desktop what=unlocked"), 1u);
    EXPECT_TRUE(tray::Balloons().empty());

    // A lock that holds a cursor step, then a sleep: the wake is told.
    Fresh();
    tray::AddedAt(0);
    ForceWalkAtThirtySeconds();
    sim::LockDesktopAt(20000, true);
    sim::SleepBetween(40000, 40000 + Hour);
    sim::RunUntil(40000 + Hour + 1000);
    EXPECT_EQ(TipAt(39999), locked);
    EXPECT_EQ(TipAt(40000 + Hour), "奥冰脚本：电脑刚唤醒，稍后继续");
}
