// Hero selection: recovery of a pick that did not take, the random pick and
// the program-wide generator, the match-entry check and its wrong-hero exit.
#include "timeline.h"

namespace {
// A pick whose first click does not take; the client loads at once once it
// does, so that the entry check sees the match.
void FirstPickFails(int32_t confirmFlag) {
    sim::Script().failedPicks = 1;
    sim::Script().confirmFlag = confirmFlag;
    sim::Script().loadTime = 0;
}
}  // namespace

TEST_F(Timeline, PickThatDidNotTakeWithTheConfirmFlag) {
    FirstPickFails(1);
    sim::CheckStartAt(0);
    sim::RunUntil(29000);
    const Trace expected = {
        {10300, "write PickedHeroId 0"},
        {10300, "L dbl 817,265"},
        {10350, "L dbl 745,418"},
        {20350, "L click 426,429"},
        {20360, "L click 749,409"},
        {20360, "key B"},
        {28360, "key D"},
        {28360, "period dCooldown 135100"},
        {28660, "L dbl 931,550"},
        {28710, "glide 512,349"}, {28710, "cursor 512,349"},
        {28760, "key R"},
        {28860, "key F1"},
        {28860, "period autoR 55000"},
    };
    EXPECT_TRUE(SameTrace(expected, sim::TraceBetween(10000, 29000)));
    EXPECT_EQ(ReadsAt(sim::PickConfirmFlag, 20350), 1);
}

TEST_F(Timeline, PickThatDidNotTakeWithTheRandomPickSharesTheGenerator) {
    FirstPickFails(0);
    sim::CheckStartAt(0);
    sim::RunUntil(74000);
    const Trace expected = {
        {10300, "write PickedHeroId 0"},
        {10300, "L dbl 817,265"},
        {10350, "L dbl 745,418"},
        // First draw of the run (41): random point 2.
        {20350, "L dbl 385,195"},
        {20400, "L dbl 745,418"},
        {20500, "key B"},
        {28500, "key D"},
        {28500, "period dCooldown 135100"},
        {28800, "L dbl 931,550"},
        {28850, "glide 512,349"}, {28850, "cursor 512,349"},
        {28900, "key R"},
        {29000, "key F1"},
        {29000, "period autoR 55000"},
        // The movements take the second and third draws: 1, then 0.
        {30000, "tick fixed30s"},
        {30000, "key B"},
        {38000, "R click 850,476"},
        {43000, "key S"},
        {60000, "tick fixed30s"},
        {60000, "key B"},
        {68000, "R click 1006,627"},
        {73000, "key S"},
    };
    EXPECT_TRUE(SameTrace(expected, sim::TraceBetween(10000, 74000)));
}

TEST_F(Timeline, PickButtonRunsOnePickStepAndRandomPicksDrawTwoTwoOne) {
    // Stopped, the client in its lobby: nothing is ever picked, so every
    // button click ends in a random pick.
    for (int64_t t : {0, 20000, 40000}) sim::ClickPickButtonAt(t);
    sim::RunUntil(60000);
    Trace expected;
    const char* points[] = {"L dbl 385,195", "L dbl 385,195", "L dbl 241,204"};
    int i = 0;
    for (int64_t t : {0, 20000, 40000}) {
        expected.push_back({t, "user pick button"});
        expected.push_back({t, "write PickedHeroId 0"});
        // No selection screen: 3 s before the hero click.
        expected.push_back({t + 3000, "L dbl 817,265"});
        expected.push_back({t + 3050, "L dbl 745,418"});
        expected.push_back({t + 13050, points[i++]});
        expected.push_back({t + 13100, "L dbl 745,418"});
    }
    EXPECT_TRUE(SameTrace(expected, sim::Trace()));
    // No match: the entry check stops at its first read.
    EXPECT_EQ(ReadsOf(sim::PickedHeroId), 3);
    EXPECT_EQ(sim::Period(自动扔R), 0);
}

TEST_F(Timeline, WrongHeroLeavesTheMatchAndStopsTheUltimateTimer) {
    struct Case {
        const char* name;
        bool ultraman;
        int32_t randomHero;  // what the random pick loads
        const char* heroPoint;
    } const cases[] = {
        {"冰女 wanted, 28 loaded", false, 28, "L dbl 670,198"},
        {"奥特曼 wanted, another hero loaded", true, 5, "L dbl 817,265"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Reset();
        sim::SetChecked(单选框1, c.ultraman);
        sim::SetChecked(单选框2, !c.ultraman);
        FirstPickFails(0);
        sim::Script().randomHeroes[2] = c.randomHero;
        sim::CheckStartAt(0);
        sim::RunUntil(35100);
        const Trace expected = {
            {10300, "write PickedHeroId 0"},
            {10300, c.heroPoint},
            {10350, "L dbl 745,418"},
            {20350, "L dbl 385,195"},
            {20400, "L dbl 745,418"},
            {20500, "key Esc"},
            {20550, "L dbl 509,385"},
            {20600, "key Enter"},
            {20600, "period autoR 0"},
            // The client is back in its lobby; the next tick starts over.
            {30000, "tick fixed30s"},
            {35000, "L dbl 543,51"},
        };
        EXPECT_TRUE(SameTrace(expected, sim::TraceBetween(10000, 35100)));
        EXPECT_EQ(RoutineBusy, 0);
        EXPECT_EQ(DSkillReady, 1);
    }
}

TEST_F(Timeline, MatchNotYetLoadedIsLeftToTheTicks) {
    sim::Script().loadTime = 15000;  // the match runs from 25.35 s
    sim::CheckStartAt(0);
    sim::RunUntil(44000);
    const Trace expected = {
        {30000, "tick fixed30s"},
        {30000, "key B"},
        {38000, "R click 850,476"},
        {43000, "key S"},
    };
    EXPECT_TRUE(SameTrace(expected, sim::TraceBetween(10400, 44000)));
    // The entry check read the match flag, not the hero, and left the timer.
    EXPECT_EQ(ReadsAt(sim::InMatchFlag, 20350), 1);
    EXPECT_EQ(ReadsAt(sim::PickedHeroId, 20350), 1);
    EXPECT_EQ(sim::Period(自动扔R), 0);
    EXPECT_TRUE(sim::TraceOf("period autoR").empty());
}

TEST_F(Timeline, UnknownHeroCastsNothing) {
    struct Case {
        int32_t hero;
        int reads;  // not 28, so read again
    } const cases[] = {{5, 2}, {-1, 2}, {0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hero);
        sim::Reset();
        sim::CheckStartAt(0);
        sim::RunUntil(80000);
        ASSERT_EQ(sim::NextTick(自动扔R), 83850);
        sim::SetValue(sim::PickedHeroId, c.hero);
        sim::RunUntil(89000);
        EXPECT_TRUE(SameTrace({{83850, "tick autoR"}}, sim::TraceBetween(80000, 89000)));
        EXPECT_EQ(ReadsAt(sim::PickedHeroId, 83850), c.reads);
        EXPECT_EQ(RoutineBusy, 0);
        // Not busy, so the next 30-second tick moves the hero.
        sim::RunUntil(90001);
        EXPECT_TRUE(SameTrace({{90000, "tick fixed30s"}, {90000, "key B"}},
                              sim::TraceBetween(89000, 90001)));
    }
}

TEST_F(Timeline, AutoUltimateTickDoesNothingOutsideAMatchOrWith选择框7) {
    sim::CheckStartAt(0);
    sim::RunUntil(80000);
    sim::SetChecked(选择框7, true);
    sim::RunUntil(89000);
    EXPECT_TRUE(SameTrace({{83850, "tick autoR"}}, sim::TraceBetween(80000, 89000)));
    EXPECT_EQ(ReadsAt(sim::PickedHeroId, 83850), 0);
    sim::SetChecked(选择框7, false);
    // The match ends at 115.35 s; the tick at 138.85 s finds no match.
    sim::SetValue(sim::LobbyBlockFlag, 1);
    sim::RunUntil(139000);
    EXPECT_TRUE(SameTrace({{138850, "tick autoR"}}, sim::TraceBetween(138850, 139000)));
    EXPECT_EQ(ReadsAt(sim::PickedHeroId, 138850), 0);
}
