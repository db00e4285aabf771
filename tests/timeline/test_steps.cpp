// The rules between steps that wait with the window's messages flowing: one
// lobby chain at a time, no ultimate routine inside another, a stop that ends
// whatever waits, 按钮1 kept off a running match, and real input only where
// the game shows.
#include <cstdio>

#include "bot/lobby.h"
#include "bot/summary.h"
#include "timeline.h"

namespace {
// The summary line that the stop wrote.
std::string SummaryAtStop() {
    const auto& lines = sim::LogLines();
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].what == "stop" && lines[i + 1].what.compare(0, 8, "summary ") == 0)
            return lines[i + 1].what.substr(8);
    return "no summary at the stop";
}

}  // namespace

// Every place a chain or a routine can wait, with the stop coming by the box
// or by Ctrl+F12: nothing reaches the game after it, 自动扔R stays stopped,
// and no cut step is counted.
TEST_F(Timeline, StopEndsTheStepWaitingAtEveryPlace) {
    struct Place {
        const char* name;
        int64_t stopAt;
        void (*setUp)();
    } const places[] = {
        {"the lobby wait", 5000, [] {}},
        {"between the lobby and the pick", 8500, [] {}},
        // The selection screen is late: the pick waits 3 s before its clicks.
        {"the pick's wait for its screen", 11000, [] { sim::Script().confirmDelay = 6000; }},
        {"the 10 s after the pick", 15000, [] {}},
        {"the entry's ultimate routine", 24000, [] {}},
        {"an 自动扔R routine", 88000, [] {}},
        {"the movement's 8 s", 33000, [] {}},
        {"the movement's 5 s", 40000, [] {}},
        // Force mode, draw 1: the presses are at 38.01 and 38.56 s.
        {"the gap of an injected double click", 38300, [] { sim::SetChecked(强力移动, true); }},
    };
    struct Way {
        const char* name;
        void (*stop)(int64_t);
    } const ways[] = {
        {"box", sim::UncheckStartAt},
        {"Ctrl+F12", sim::PressStopKeyAt},
    };
    for (const Way& way : ways) {
        for (const Place& place : places) {
            SCOPED_TRACE(std::string(place.name) + ", stopped by " + way.name);
            sim::Reset();
            place.setUp();
            sim::CheckStartAt(0);
            way.stop(place.stopAt);
            sim::RunUntil(place.stopAt + 400000);
            EXPECT_TRUE(SameTrace({}, InputsBetween(place.stopAt, INT64_MAX)));
            EXPECT_EQ(sim::Period(自动扔R), 0);
            EXPECT_EQ(sim::Period(固定30秒), 0);
            EXPECT_EQ(RoutineBusy, 0);
            // Counted after the stop, a cut step would change the summary.
            EXPECT_EQ(SummaryFields(), SummaryAtStop());
        }
    }
}

// A stop and a quick start, by the box and by the key: the new start plays
// one fresh chain, and the old one, still suspended, never resumes into it.
TEST_F(Timeline, StopAndQuickStartPlayOneChain) {
    struct Case {
        const char* name;
        void (*stop)(int64_t);
        void (*start)(int64_t);
    } const cases[] = {
        {"box", sim::UncheckStartAt, sim::CheckStartAt},
        {"Ctrl+F12", sim::PressStopKeyAt, sim::PressStopKeyAt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Reset();
        sim::CheckStartAt(0);
        c.stop(5000);   // inside the first chain's lobby wait (2 s to 7 s)
        c.start(6000);  // 2 s frozen, then a lobby wait to 13 s
        sim::RunUntil(40000);
        const Trace expected = {
            {13000, "L dbl 543,51"},
            {13100, "write LobbyOption 1"},
            {13300, "L dbl 931,420"},
            {16300, "write PickedHeroId 0"},
            {16300, "L dbl 817,265"},
            {16350, "L dbl 745,418"},
            {26350, "key B"},
            {34350, "key D"},
            {34650, "L dbl 931,550"},
            {34700, "glide 512,349"}, {34700, "cursor 512,349"},
            {34750, "key R"},
            {34850, "key F1"},
        };
        EXPECT_TRUE(SameTrace(expected, InputsBetween(5000, 36000)));
        EXPECT_EQ(sim::Period(自动扔R), 55000);
        EXPECT_EQ(LogCount("match hero=28"), 1u);
    }
}

// Hours of play with the waits a player may type. Matches are played in every
// row, R is cast, and the waits never pile up: the deepest nesting is the
// same small bound in every row and after one hour as after eight.
TEST_F(Timeline, EightHoursAtEveryWaitStayWithinOneBound) {
    const int Bound = 4;
    const int64_t Hour = 3600000;
    struct Row {
        const char* lobbyWait;     // 编辑框1
        const char* ultimateBox;   // 编辑框3
    } const rows[] = {
        {"0", "60"}, {"5", "60"}, {"29", "60"}, {"30", "60"}, {"45", "60"}, {"120", "60"},
        {"5", "0"},  {"5", "2"},  {"5", "7"},   {"5", "13"},  {"5", "14"},
    };
    std::printf("lobby wait  编辑框3  matches  ultimates  depth after 1 h  depth after 8 h\n");
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("编辑框1 ") + row.lobbyWait + ", 编辑框3 " + row.ultimateBox);
        sim::Reset();
        sim::SetText(编辑框1, row.lobbyWait);
        sim::SetText(编辑框3, row.ultimateBox);
        sim::ChangeAt(50000, sim::HeroLifeValue, 0);
        sim::CheckStartAt(0);
        sim::RunUntil(Hour);
        const int firstHour = sim::DeepestWait();
        sim::RunUntil(8 * Hour);
        const int eightHours = sim::DeepestWait();
        const size_t matches = LogCount("match hero=28");
        const size_t ultimates = LogCountOf("ultimate ");
        std::printf("%10s  %7s  %7zu  %9zu  %15d  %15d\n", row.lobbyWait, row.ultimateBox, matches, ultimates,
                    firstHour, eightHours);
        // A match lasts 100 s here; even a 120 s lobby wait fits 80 cycles.
        EXPECT_GE(matches, 80u);
        EXPECT_GE(ultimates, matches);
        EXPECT_LE(eightHours, Bound);
        EXPECT_EQ(firstHour, eightHours);
        if (HasFailure()) return;
    }
}

// The short 自动扔R periods that used to start the routine inside its own
// 8 s wait: every B of a routine is followed by its R.
TEST_F(Timeline, ShortUltimatePeriodsCastREveryRoutine) {
    for (const char* box : {"6", "7", "13"}) {
        SCOPED_TRACE(box);
        sim::Reset();
        InMatchAlready();
        sim::SetValue(sim::PickedHeroId, 28);
        sim::Script().matchLength = 3600000;
        sim::SetText(编辑框3, box);
        // Enter the match through the check, while running, so that 自动扔R
        // is armed.
        sim::SetChecked(启动1, true);
        sim::UserActionAt(0, "entry", [] { MatchEntryCheck(); });
        sim::RunUntil(40000);
        const size_t routines = sim::TraceOf("L dbl 931,550").size();
        EXPECT_GE(routines, 3u);
        EXPECT_EQ(sim::TraceOf("key R").size(), routines);
        // Movements also press B, one per 30-second tick; none runs here.
        EXPECT_EQ(sim::TraceOf("key B").size(), routines);
        EXPECT_LE(sim::DeepestWait(), 1);
    }
}

// 按钮1 runs one pick while nothing else is waiting, and touches nothing in a
// match or while a chain waits.
TEST_F(Timeline, PickButtonOnlyWhenAPickMakesSense) {
    struct Case {
        const char* name;
        void (*setUp)();
        int64_t clickAt;
        const char* logLine;  // nullptr: the pick runs
    } const cases[] = {
        {"in a match", [] { InMatchAlready(); }, 1000, "skip what=pick reason=in-match"},
        {"in a match that the automation plays", [] { sim::CheckStartAt(0); }, 40000,
         "skip what=pick reason=in-match"},
        {"while the lobby chain waits", [] { sim::CheckStartAt(0); }, 5000, "skip what=pick reason=busy"},
        {"stopped, on the selection screen", [] { sim::SetValue(sim::PickScreenFlag, 1); }, 1000, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Reset();
        c.setUp();
        sim::ClickPickButtonAt(c.clickAt);
        sim::RunUntil(c.clickAt + 1);
        const Trace inputs = InputsBetween(c.clickAt, c.clickAt + 1);
        if (c.logLine) {
            EXPECT_TRUE(SameTrace({}, inputs));
            EXPECT_EQ(LogCount(c.logLine), 1u);
        } else {
            EXPECT_TRUE(SameTrace({{c.clickAt, "write PickedHeroId 0"}, {c.clickAt, "L dbl 817,265"}},
                                  inputs));
        }
    }
}

// Force mode's real button goes down only on the game, and the glide is made
// only towards a game that shows: covered at the point, covered once the
// cursor got there, covered between the two presses, or minimized. Its point
// must show the game before the glide (wherever the cursor was), the cursor
// before each press, the cursor must still stand on the point before the
// second, and the player must be away from the keyboard and mouse; our own
// glide and cursor set just before the press are not the player's.
TEST_F(Timeline, ForceMovePressesOnlyOnTheGame) {
    const Trace walk = {{30000, "key B"},
                        {38000, "glide 850,476"},
                        {38000, "cursor 850,476"},
                        {38010, "inject R down at 850,476"},
                        {38060, "inject R up at 850,476"},
                        {38560, "inject R down at 850,476"},
                        {38610, "inject R up at 850,476"},
                        {43610, "key S"}};
    const Trace noGlide = {{30000, "key B"}, {43000, "key S"}};
    const Trace glideOnly = {{30000, "key B"}, {38000, "glide 850,476"}, {38000, "cursor 850,476"}, {43010, "key S"}};
    const Trace onePress = {{30000, "key B"},
                            {38000, "glide 850,476"},
                            {38000, "cursor 850,476"},
                            {38010, "inject R down at 850,476"},
                            {38060, "inject R up at 850,476"},
                            {43560, "key S"}};
    struct Case {
        const char* name;
        void (*setUp)();
        const Trace& expected;  // inputs of the movement from 30 s
        const char* logLine;
    } const cases[] = {
        {"covered at the point", [] { sim::SetGameCovered(true); }, noGlide, "skip what=move reason=covered"},
        {"minimized", [] { sim::SetGameMinimized(true); }, noGlide, "skip what=move reason=minimized"},
        {"covered after the glide", [] { sim::CoverGameAt(38005, true); }, glideOnly,
         "skip what=move reason=covered"},
        {"covered between the presses", [] { sim::CoverGameAt(38300, true); }, onePress,
         "skip what=move reason=covered"},
        {"in front, our own glide and cursor set just before the presses", [] {}, walk, nullptr},
        {"the cursor parked over another window, the point clear",
         [] {
             sim::PlaceCursor(10, 10);
             sim::CoverGameRect({0, 0, 50, 50});
         },
         walk, nullptr},
        {"a window over the walk's point alone", [] { sim::CoverGameRect({840, 466, 860, 486}); }, noGlide,
         "skip what=move reason=covered"},
        {"a window where the point would be with x and y swapped",
         [] { sim::CoverGameRect({466, 600, 486, 640}); }, walk, nullptr},
        {"a key of the player's 1 s before the glide", [] { sim::PlayerInputAt(37000); }, noGlide,
         "skip what=move reason=player-active"},
        {"the player's input 3.1 s before the glide", [] { sim::PlayerInputAt(34900); }, walk, nullptr},
        {"the player's mouse between the presses", [] { sim::PlayerMovesCursorAt(38400, 850, 476); },
         onePress, "skip what=move reason=player-active"},
        // Inside the slack granted to the system's late stamp of our own
        // press: the stamp passes for ours, the cursor's place does not.
        {"the player's mouse 40 ms after the first press", [] { sim::PlayerMovesCursorAt(38100, 300, 560); },
         onePress, "skip what=move reason=cursor-moved"},
        {"another program moves the cursor between the presses",
         [] { sim::UserActionAt(38300, "other program", [] { sim::PlaceCursor(700, 560); }); }, onePress,
         "skip what=move reason=cursor-moved"},
        {"minimized between the presses", [] { sim::MinimizeGameAt(38300); }, onePress,
         "skip what=move reason=minimized"},
        // A press there would click the program's own window.
        {"our own window dragged over the walk's point", [] { sim::ShowOwnWindow({800, 400, 1018, 790}); },
         noGlide, "skip what=move reason=covered"},
        {"a box of ours shown over the cursor between the presses",
         [] { sim::UserActionAt(38300, "box", [] { sim::ShowOwnWindow({700, 400, 1000, 550}); }); }, onePress,
         "skip what=move reason=covered"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Reset();
        InMatchAlready();
        sim::SetChecked(强力移动, true);
        c.setUp();
        sim::CheckStartAt(0);
        sim::RunUntil(50000);
        EXPECT_TRUE(SameTrace(c.expected, InputsBetween(29000, 50000)));
        EXPECT_EQ(LogCountOf("skip what=move"), c.logLine ? 1u : 0u);
        if (c.logLine) {
            EXPECT_EQ(LogCount(c.logLine), 1u);
        }
        EXPECT_EQ(LogCountOf("move mode=force"), c.logLine ? 0u : 1u);
    }
}
