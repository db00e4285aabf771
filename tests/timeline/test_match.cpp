// The in-match routines on their own: both movement modes and draws, the
// revive check, the D cooldown over an hour, and a game that went away.
#include "timeline.h"

#include <map>

#include "gameio/services.h"

TEST_F(Timeline, MovementInBothModesAndBothDraws) {
    struct Case {
        const char* name;
        bool force;
        int earlierDraws;  // taken by other routines before the movement
        Trace expected;
    } const cases[] = {
        {"force, draw 1", true, 0,
         {{30000, "tick fixed30s"},
          {30000, "key B"},
          {38000, "glide 850,476"},
          {38000, "cursor 850,476"},
          {38010, "inject R down at 850,476"},
          {38060, "inject R up at 850,476"},
          {38560, "inject R down at 850,476"},
          {38610, "inject R up at 850,476"},
          {43610, "key S"}}},
        // The cursor stands on point 1, yet the order goes to point 0.
        {"force, draw 0", true, 2,
         {{30000, "tick fixed30s"},
          {30000, "key B"},
          {38000, "glide 850,476"},
          {38000, "cursor 850,476"},
          {38010, "R click 1006,627"},
          {43010, "key S"}}},
        {"background, draw 1", false, 0,
         {{30000, "tick fixed30s"}, {30000, "key B"}, {38000, "R click 850,476"}, {43000, "key S"}}},
        {"background, draw 0", false, 2,
         {{30000, "tick fixed30s"}, {30000, "key B"}, {38000, "R click 1006,627"}, {43000, "key S"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Reset();
        InMatchAlready();
        sim::SetChecked(强力移动, c.force);
        for (int i = 0; i < c.earlierDraws; ++i) RandomInt(0, 1);
        sim::CheckStartAt(0);
        sim::RunUntil(50000);
        EXPECT_TRUE(SameTrace(c.expected, sim::TraceBetween(29000, 50000)));
        if (c.force) {
            EXPECT_EQ(sim::CursorX(), 850);
            EXPECT_EQ(sim::CursorY(), 476);
        }
    }
}

TEST_F(Timeline, ReviveInTheLobbyEveryThirtySeconds) {
    for (bool revive : {true, false}) {
        SCOPED_TRACE(revive ? "重生技能 checked" : "重生技能 unchecked");
        sim::Reset();
        sim::SetChecked(重生技能, revive);
        sim::SetValue(sim::LobbyBlockFlag, 1);  // lobby shows but is not acted on
        sim::SetValue(sim::HeroLifeValue, 0);
        sim::Script().aliveLife = 0;  // F does not bring it back
        sim::CheckStartAt(0);
        sim::RunUntil(100000);
        Trace expected = {{0, "user check start"}, {0, "period fixed30s 30000"}};
        for (int64_t tick : {30000, 60000, 90000}) {
            expected.push_back({tick, "tick fixed30s"});
            // After the tick's lobby step and its 5 s lobby wait.
            if (revive) expected.push_back({tick + 5000, "key F"});
        }
        EXPECT_TRUE(SameTrace(expected, sim::Trace()));
        EXPECT_EQ(ReadsOf(sim::HeroLifeValue), revive ? 3 : 0);
    }
}

TEST_F(Timeline, GameGoneLeavesOnlyTheTicks) {
    sim::EndClientAt(0);
    GameProcessId = 9999;  // stale: every read fails
    sim::CheckStartAt(0);
    sim::RunUntil(100000);
    // The first step drops the stale client and the look-out runs again,
    // finding nothing each second.
    const Trace expected = {
        {0, "user check start"}, {0, "period fixed30s 30000"}, {2000, "period detect 1000"},
        {30000, "tick fixed30s"}, {60000, "tick fixed30s"}, {90000, "tick fixed30s"},
    };
    Trace seen;
    for (const sim::Entry& e : sim::Trace())
        if (e.what != "tick detect") seen.push_back(e);
    EXPECT_TRUE(SameTrace(expected, seen));
    for (const sim::Read& r : sim::Reads()) EXPECT_EQ(r.value, -1);
}

TEST_F(Timeline, AnHourOfMatchesPressesDOncePerCooldown) {
    sim::Script().matchLength = 240000;
    sim::ChangeAt(500000, sim::HeroLifeValue, 0);
    sim::ChangeAt(1700000, sim::HeroLifeValue, 0);
    sim::CheckStartAt(0);
    sim::RunUntil(3600000);

    const Trace d = sim::TraceOf("key D");
    const Trace cooldown = sim::TraceOf("tick dCooldown");
    ASSERT_FALSE(d.empty());
    // The cooldown timer keeps the phase of the first D press, though every
    // later press writes its period again.
    for (size_t k = 0; k < cooldown.size(); ++k)
        EXPECT_EQ(cooldown[k].time, d.front().time + int64_t(k + 1) * 135100) << k;
    EXPECT_EQ(int64_t(cooldown.size()), (3600000 - d.front().time) / 135100);
    // At most one D per interval; and a routine that reaches the D test while
    // the cooldown has ticked since the last D presses it.
    std::map<int64_t, int> perInterval;
    for (const sim::Entry& e : d) ++perInterval[(e.time - d.front().time) / 135100];
    for (const auto& [k, presses] : perInterval) EXPECT_LE(presses, 1) << "interval " << k;
    bool ready = true;
    int routines = 0;
    for (const sim::Entry& e : sim::Trace()) {
        if (e.what == "tick dCooldown") ready = true;
        if (e.what == "key D") {
            EXPECT_TRUE(ready) << sim::Format(e);
            ready = false;
        }
        if (e.what == "L dbl 931,550") {
            ++routines;
            EXPECT_FALSE(ready) << "no D though ready: " << sim::Format(e);
        }
    }
    // The hour went round the cycle many times; D came with a fraction of
    // the routines, and never more often than the cooldown allows.
    const size_t matches = sim::TraceOf("L dbl 745,418").size();
    EXPECT_GE(matches, 10u);
    EXPECT_GT(routines, int(d.size()));
    EXPECT_LE(d.size(), cooldown.size() + 1);
    EXPECT_GE(d.size(), 15u);
    EXPECT_EQ(Count("key F"), 2u);
    EXPECT_TRUE(Count("key Esc") == 0);
    std::printf("an hour: %zu picks, %d ultimate routines, %zu D presses, %zu cooldown ticks\n",
                matches, routines, d.size(), cooldown.size());
}
