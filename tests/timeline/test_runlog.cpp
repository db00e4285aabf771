// The run log as the automation writes it: one line per event, and a
// summary at every stop counted from the last start.
#include "bot/driver.h"
#include "timeline.h"

namespace {
std::string Dump() {
    std::string out;
    for (const sim::Entry& e : sim::LogLines()) out += sim::Format(e) + "\n";
    return out;
}
}  // namespace

TEST_F(Timeline, LogOfAWholeCycleAndItsSummary) {
    sim::CheckStartAt(0);
    sim::UncheckStartAt(170000);
    sim::RunUntil(171000);
    const Trace expected = {
        {0, "start"},
        {0, "power what=keep-awake state=on"},
        {7300, "lobby"},
        {10300, "pick hero=28"},
        {20350, "match hero=28"},
        {28850, "ultimate d=1"},
        {38000, "move mode=post point=850,476"},
        {68000, "move mode=post point=850,476"},
        {92050, "ultimate d=0"},
        {125300, "lobby"},
        {128300, "pick hero=28"},
        {138350, "match hero=28"},
        // The auto-R tick inside the entry's routine did nothing.
        {146550, "ultimate d=0"},
        // The 120 s tick's movement, with the 150 s tick's nested in its wait.
        {158000, "move mode=post point=1006,627"},
        {163000, "move mode=post point=1006,627"},
        {170000, "stop"},
        {170000, "summary matches=2 wrong=0 ultimates=3 revives=0 lost=0 sleeps=0 running=00:02:50"},
        {170000, "power what=keep-awake state=off"},
    };
    EXPECT_TRUE(SameTrace(expected, sim::LogLines())) << Dump();
}

TEST_F(Timeline, LogOfAWrongHeroAfterARandomPick) {
    sim::Script().failedPicks = 1;
    sim::Script().loadTime = 100;  // loaded before the entry check
    for (int32_t& hero : sim::Script().randomHeroes) hero = 5;
    sim::CheckStartAt(0);
    sim::RunUntil(29000);
    const Trace expected = {
        {0, "start"},
        {0, "power what=keep-awake state=on"},
        {7300, "lobby"},
        {10300, "pick hero=28"},
        {20350, "pick-random point=2"},
        {20600, "wrong-hero hero=5"},
    };
    EXPECT_TRUE(SameTrace(expected, sim::LogLines())) << Dump();
}

// Each summary counts from the last start: the first run's match and revive
// are not in the second summary, and the time stopped is not running time.
TEST_F(Timeline, SummaryAtEveryStopAndAtExitCountsFromTheLastStart) {
    sim::ChangeAt(35000, sim::HeroLifeValue, 0);
    sim::CheckStartAt(0);
    sim::UncheckStartAt(45000);
    sim::CheckStartAt(200000);
    sim::UncheckStartAt(245000);
    sim::UserActionAt(300000, "close", [] { AutomationExits(); });
    sim::RunUntil(301000);
    std::vector<sim::Entry> summaries;
    for (const sim::Entry& e : sim::LogLines())
        if (e.what.compare(0, 8, "summary ") == 0 || e.what == "start" || e.what == "stop" || e.what == "exit")
            summaries.push_back(e);
    const Trace expected = {
        {0, "start"},
        {45000, "stop"},
        {45000, "summary matches=1 wrong=0 ultimates=1 revives=1 lost=0 sleeps=0 running=00:00:45"},
        {200000, "start"},
        {245000, "stop"},
        {245000, "summary matches=1 wrong=0 ultimates=1 revives=0 lost=0 sleeps=0 running=00:00:45"},
        {300000, "exit"},
        {300000, "summary matches=1 wrong=0 ultimates=1 revives=0 lost=0 sleeps=0 running=00:00:45"},
    };
    EXPECT_TRUE(SameTrace(expected, summaries)) << Dump();
}

// A client lost and found again is in the log, and counted.
TEST_F(Timeline, LogOfALostAndFoundClient) {
    sim::CheckStartAt(0);
    sim::EndClientAt(15000);
    sim::StartClientAt(55000, 5151, 0x20CD0);
    sim::UncheckStartAt(61000);
    sim::RunUntil(61000);
    const Trace expected = {
        {0, "start"},
        {0, "power what=keep-awake state=on"},
        {7300, "lobby"},
        {10300, "pick hero=28"},
        {20350, "game-lost pid=4242"},
        {55350, "game-found pid=5151 window=00020CD0 dpi=96 aware=0"},
        {61000, "stop"},
        {61000, "summary matches=0 wrong=0 ultimates=0 revives=0 lost=1 sleeps=0 running=00:01:01"},
        {61000, "power what=keep-awake state=off"},
    };
    // The lobby step of the 60 s tick runs on after the stop.
    Trace upToStop;
    for (const sim::Entry& e : sim::LogLines())
        if (e.time <= 61000) upToStop.push_back(e);
    EXPECT_TRUE(SameTrace(expected, upToStop)) << Dump();
}

// Players leave it running for hours: the hours are counted, the minutes
// stay below 60.
TEST_F(Timeline, SummaryOfARunLongerThanAnHour) {
    sim::CheckStartAt(0);
    sim::UncheckStartAt(75 * 60000);
    sim::RunUntil(75 * 60000 + 1000);
    std::string last;
    for (const sim::Entry& e : sim::LogLines())
        if (e.what.compare(0, 8, "summary ") == 0) last = e.what;
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last.substr(last.size() - 16), "running=01:15:00") << last;
}
