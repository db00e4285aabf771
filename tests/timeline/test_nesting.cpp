// Ticks and clicks handled inside the steps' message-pumping waits: what runs
// nested, what a stop leaves running, and the timer period rule.
#include "timeline.h"

TEST_F(Timeline, ThirtySecondTickInsideTheUltimateWaitSkipsMovementButRevives) {
    sim::ChangeAt(85000, sim::HeroLifeValue, 0);
    sim::CheckStartAt(0);
    sim::RunUntil(93000);
    const Trace expected = {
        {83850, "tick autoR"},
        {83850, "key B"},
        {90000, "tick fixed30s"},
        {90000, "key F"},
        {91850, "L dbl 931,550"},
        {91900, "glide 512,349"}, {91900, "cursor 512,349"},
        {91950, "key R"},
        {92050, "key F1"},
    };
    EXPECT_TRUE(SameTrace(expected, sim::TraceBetween(80000, 93000)));
    EXPECT_EQ(RoutineBusy, 0);
}

TEST_F(Timeline, UltimateTickInsideTheMovementWaitsRunsNested) {
    sim::SetText(编辑框3, "40");  // 35 s: the second tick falls into a movement
    sim::CheckStartAt(0);
    sim::RunUntil(78000);
    const Trace expected = {
        {60000, "tick fixed30s"},
        {60000, "key B"},
        {63850, "tick autoR"},
        {63850, "key B"},
        {71850, "L dbl 931,550"},
        {71900, "glide 512,349"}, {71900, "cursor 512,349"},
        {71950, "key R"},
        {72050, "key F1"},
        // The movement's 8 s ran out inside the routine: it goes on at once.
        {72050, "R click 850,476"},
        {77050, "key S"},
    };
    EXPECT_TRUE(SameTrace(expected, sim::TraceBetween(59000, 78000)));
}

TEST_F(Timeline, StopDuringTheLobbyWaitEndsTheChain) {
    sim::CheckStartAt(0);
    sim::UncheckStartAt(5000);
    sim::RunUntil(200000);
    // The suspended lobby step resumes at 7 s and ends there: no click, no
    // pick, no match entry that would arm 自动扔R after the stop.
    const Trace expected = {
        {0, "user check start"},
        {0, "power 0x80000001"},
        {0, "period fixed30s 30000"},
        {5000, "user uncheck start"},
        {5000, "period fixed30s 0"},
        {5000, "period autoR 0"},
        {5000, "power 0x80000000"},
    };
    EXPECT_TRUE(SameTrace(expected, sim::Trace()));
    EXPECT_EQ(sim::Period(自动扔R), 0);
    EXPECT_EQ(ReadsOf(sim::LobbyBlockFlag), 0);
}

TEST_F(Timeline, ClickDuringTheStartFreezeWaitsForTheLobbyWait) {
    // The 2 s after the check block the window: the uncheck is handled only
    // once the lobby step's wait lets messages through, and ends that step.
    sim::CheckStartAt(0);
    sim::UncheckStartAt(1000);
    sim::RunUntil(7500);
    const Trace expected = {
        {0, "user check start"},
        {0, "power 0x80000001"},
        {0, "period fixed30s 30000"},
        {2000, "user uncheck start"},
        {2000, "period fixed30s 0"},
        {2000, "period autoR 0"},
        {2000, "power 0x80000000"},
    };
    EXPECT_TRUE(SameTrace(expected, sim::TraceBetween(0, 60000)));
}

TEST_F(Timeline, StopDuringAMovementEndsItAndLeavesTheCooldownRunning) {
    sim::CheckStartAt(0);
    sim::UncheckStartAt(65000);
    sim::RunUntil(300000);
    const Trace expected = {
        {60000, "tick fixed30s"},
        {60000, "key B"},
        {65000, "user uncheck start"},
        {65000, "period fixed30s 0"},
        {65000, "period autoR 0"},
        {65000, "power 0x80000000"},
        {163450, "tick dCooldown"},
        {298550, "tick dCooldown"},
    };
    EXPECT_TRUE(SameTrace(expected, sim::TraceBetween(59000, 300000)));
    EXPECT_EQ(sim::Period(D技能CD), 135100);
    EXPECT_EQ(DSkillReady, 1);
}

TEST_F(Timeline, StartTimerTicksThirtySecondsAfterTheCheckWhateverTheStep) {
    // A long lobby wait: the first tick comes inside it, nested.
    sim::SetText(编辑框1, "45");
    sim::SetValue(sim::LobbyBlockFlag, 1);
    sim::CheckStartAt(1000);
    sim::RunUntil(62000);
    const Trace expected = {
        {1000, "user check start"},
        {1000, "power 0x80000001"},
        {1000, "period fixed30s 30000"},
        {31000, "tick fixed30s"},
        {61000, "tick fixed30s"},
    };
    EXPECT_TRUE(SameTrace(expected, sim::Trace()));
    // One lobby chain at a time: the tick at 31 s finds the start's chain
    // waiting and starts none; the one at 61 s starts the next.
    EXPECT_EQ(ReadsOf(sim::LobbyBlockFlag), 2);
    EXPECT_EQ(ReadsAt(sim::LobbyBlockFlag, 48000), 1);
    EXPECT_EQ(ReadsAt(sim::LobbyBlockFlag, 106000), 1);
    EXPECT_EQ(sim::DeepestWait(), 1);
}

TEST_F(Timeline, SamePeriodAgainKeepsThePhaseADifferentOneRestarts) {
    struct Case {
        const char* box;  // 编辑框3 for the second match entry
        int64_t nextTick;
    } const cases[] = {
        {"60", 138850 + 55000},  // unchanged: old phase
        {"50", 146550 + 45000},  // changed: one full period after the write
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        sim::Reset();
        sim::CheckStartAt(0);
        sim::RunUntil(100000);
        sim::SetText(编辑框3, c.box);
        sim::RunUntil(148000);
        ASSERT_EQ(sim::TraceOf("period autoR").size(), 2u);
        EXPECT_EQ(sim::TraceOf("period autoR").back().time, 146550);
        EXPECT_EQ(sim::NextTick(自动扔R), c.nextTick);
    }
}

TEST_F(Timeline, UltimatePeriodFromTheBox) {
    struct Case {
        const char* text;
        int32_t written;
        int32_t period;  // what the timer runs at
    } const cases[] = {
        {"60", 55000, 55000},
        {"10", 5000, 5000},
        {"6", 1000, 1000},
        {"5", 0, 0},
        {"4", -1000, 0},
        {"abc", -5000, 0},
        {"\xA3\xB2\xA3\xB0", 15000, 15000},  // full-width 20
        {"3000000", INT32_MIN, 0},           // beyond 32 bits: stopped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        sim::Reset();
        sim::SetText(编辑框3, c.text);
        sim::CheckStartAt(0);
        sim::RunUntil(28900);
        EXPECT_TRUE(SameTrace({{28850, "period autoR " + std::to_string(c.written)}},
                              sim::TraceOf("period autoR")));
        EXPECT_EQ(sim::Period(自动扔R), c.period);
        EXPECT_EQ(sim::NextTick(自动扔R), c.period > 0 ? 28850 + c.period : -1);
    }
}
