// The in-match routines on their own: both movement modes and draws, the
// revive check, the D cooldown over an hour, and a game that went away.
#include "timeline.h"

#include <map>

#include "bot/lobby.h"
#include "bot/summary.h"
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

// The revive check runs on every 30 s tick, but F is for a match: in the
// lobby it is not pressed, whatever the life place reads there.
TEST_F(Timeline, ReviveOnlyInAMatch) {
    for (bool revive : {true, false}) {
        SCOPED_TRACE(revive ? "重生技能 checked" : "重生技能 unchecked");
        sim::Reset();
        sim::SetChecked(重生技能, revive);
        sim::SetValue(sim::LobbyBlockFlag, 1);  // lobby shows but is not acted on
        sim::SetValue(sim::HeroLifeValue, 0);
        sim::Script().aliveLife = 0;  // F does not bring it back
        sim::CheckStartAt(0);
        sim::RunUntil(100000);
        Trace expected = {{0, "user check start"}, {0, "power 0x80000001"}, {0, "period fixed30s 30000"}};
        for (int64_t tick : {30000, 60000, 90000}) expected.push_back({tick, "tick fixed30s"});
        EXPECT_TRUE(SameTrace(expected, sim::Trace()));
        EXPECT_EQ(ReadsOf(sim::HeroLifeValue), revive ? 3 : 0);
        EXPECT_EQ(LogCount("skip what=revive reason=match-over"), revive ? 3u : 0u);
        EXPECT_EQ(SummaryCount(Tally::Revives), 0);
    }
}

// Input meant for a match stays in it: a match that ends inside one of the
// routines' waits gets none of the routine's later input, and the summary
// counts an ultimate or a revive only when it reached the match.
TEST_F(Timeline, MatchOverInsideARoutineEndsIt) {
    const Trace ultimateStart = {{0, "key B"}};
    const Trace withD = {{0, "key B"}, {8000, "key D"}};
    const Trace throughR = {{0, "key B"}, {8000, "key D"}, {8300, "L dbl 931,550"}, {8350, "glide 512,349"}, {8350, "cursor 512,349"},
                            {8400, "key R"}};
    const Trace walkStart = {{30000, "key B"}};
    const Trace walkClick = {{30000, "key B"}, {38000, "R click 850,476"}};
    struct Case {
        const char* name;
        bool ultimate;    // the match entry's ultimate routine at 0, else the 30 s tick's walk
        bool dead;        // the hero lies dead (F does not bring it back)
        int64_t overAt;   // the match flag drops then
        const Trace& expected;
        std::vector<const char*> skips;
        int ultimates, revives;
    } const cases[] = {
        {"in the ultimate's 8 s wait", true, false, 4000, ultimateStart, {"what=ultimate"}, 0, 0},
        {"between D and the double click", true, false, 8100, withD, {"what=ultimate"}, 0, 0},
        {"between R and F1", true, false, 8450, throughR, {"what=ultimate"}, 1, 0},
        {"in the walk's 8 s wait", false, false, 35000, walkStart, {"what=move"}, 0, 0},
        {"in the walk's 5 s wait", false, false, 40000, walkClick, {"what=move"}, 0, 0},
        {"in the walk's wait, the hero dead", false, true, 40000, walkClick, {"what=move", "what=revive"}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Reset();
        InMatchAlready();
        sim::SetValue(sim::PickedHeroId, 28);
        if (c.dead) {
            sim::SetValue(sim::HeroLifeValue, 0);
            sim::Script().aliveLife = 0;
        }
        sim::SetChecked(启动1, true);
        if (c.ultimate) {
            sim::UserActionAt(0, "entry", [] { MatchEntryCheck(); });
        } else {
            sim::CheckStartAt(0);
        }
        sim::ChangeAt(c.overAt, sim::InMatchFlag, 0);
        // Up to the tick after: each later tick's revive check would say
        // again that the match is over.
        sim::RunUntil(50000);
        EXPECT_TRUE(SameTrace(c.expected, InputsBetween(0, 50000)));
        EXPECT_EQ(LogCountOf("skip what="), c.skips.size());
        for (const char* skip : c.skips) EXPECT_EQ(LogCount(std::string("skip ") + skip + " reason=match-over"), 1u);
        EXPECT_EQ(LogCountOf("ultimate d="), static_cast<size_t>(c.ultimates));
        EXPECT_EQ(SummaryCount(Tally::Ultimates), c.ultimates);
        EXPECT_EQ(SummaryCount(Tally::Revives), c.revives);
        EXPECT_EQ(RoutineBusy, 0);
    }
    // The same match played on: the walk's S and the dead hero's F come.
    sim::Reset();
    InMatchAlready();
    sim::SetValue(sim::HeroLifeValue, 0);
    sim::Script().aliveLife = 0;
    sim::CheckStartAt(0);
    sim::RunUntil(50000);
    EXPECT_TRUE(SameTrace({{30000, "key B"}, {38000, "R click 850,476"}, {43000, "key S"}, {43000, "key F"}},
                          InputsBetween(0, 50000)));
    EXPECT_EQ(SummaryCount(Tally::Revives), 1);
}

TEST_F(Timeline, GameGoneLeavesOnlyTheTicks) {
    sim::EndClientAt(0);
    GameProcessId = 9999;  // stale: every read fails
    sim::CheckStartAt(0);
    sim::RunUntil(100000);
    // The first step drops the stale client and the look-out runs again,
    // finding nothing each second.
    const Trace expected = {
        {0, "user check start"}, {0, "power 0x80000001"}, {0, "period fixed30s 30000"}, {2000, "period detect 1000"},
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
