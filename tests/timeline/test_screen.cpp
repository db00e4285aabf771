// A player's screen as Windows 10/11 sets it up: scaled to 125 or 150 %, a
// film in full screen on the other screen, the game on another virtual
// desktop. The real cursor goes to the game's own pixels, and not at all
// while another program holds the screen or the game is out of sight; the
// posted keys and clicks go on.
#include <string>

#include "bot/client.h"
#include "bot/driver.h"
#include "bot/input.h"
#include "bot/lobby.h"
#include "bot/match.h"
#include "timeline.h"

namespace {
// The 30 s tick's force walk: B at 30000, the glide to 850,476 at 38000,
// the presses at 38010 and 38560.
void ForceWalkAtTheFirstTick() {
    InMatchAlready();
    sim::SetValue(sim::PickedHeroId, 28);
    sim::SetChecked(强力移动, true);
    sim::CheckStartAt(0);
}

// The game found anew, as after a start of the program.
void FindTheGameAgain() {
    GameProcessId = 0;
    GameWindowHandle = 0;
    ResetGameClientHistory(false);
    sim::UserActionAt(0, "set-up", [] { FirstLookForGameClient(); });
}
}  // namespace

// Client points mean the game's own pixels for the cursor as for a posted
// click, whichever of the game and the program is DPI-aware: the glide ends
// on the aim point R is cast at, and the force walk's point lies inside the
// game's 1024-pixel client, so the walk is made and not skipped as covered.
TEST_F(Timeline, CursorMeetsTheGamesOwnPixelsOnAScaledDisplay) {
    struct Case {
        int32_t percent;
        bool gameAware, programAware;
    };
    std::vector<Case> cases;
    for (int32_t percent : {100, 125, 150})
        for (bool game : {false, true})
            for (bool program : {false, true}) cases.push_back({percent, game, program});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.percent) + " %, game " + (c.gameAware ? "aware" : "unaware") +
                     ", program " + (c.programAware ? "aware" : "unaware"));
        auto arrange = [&c] {
            sim::Reset();
            sim::SetDisplayScale(c.percent);
            sim::SetDpiAwareness(c.gameAware, c.programAware);
        };

        arrange();
        EnterMatchWhileRunning();
        sim::RunUntil(20000);
        const Trace expected = {{0, "key B"},           {8000, "key D"},    {8300, "L dbl 931,550"},
                                {8350, "glide 512,349"}, {8350, "cursor 512,349"}, {8400, "key R"},
                                {8500, "key F1"}};
        EXPECT_TRUE(SameTrace(expected, InputsBetween(0, 20000)));
        // Nothing moves the cursor after the glide: it stands where R found it.
        EXPECT_EQ(sim::CursorX(), 512);
        EXPECT_EQ(sim::CursorY(), 349);
        EXPECT_EQ(LogCountOf("skip "), 0u);
        // The program's own windows keep the program's awareness.
        EXPECT_EQ(sim::ThreadDpiAware(), c.programAware);

        arrange();
        ForceWalkAtTheFirstTick();
        sim::RunUntil(40000);
        EXPECT_EQ(LogCountOf("skip what=move"), 0u);
        EXPECT_EQ(LogCount("move mode=force point=850,476"), 1u);
        EXPECT_EQ(sim::TraceOf("inject R down at 850,476").size(), 2u);
        EXPECT_EQ(sim::TraceOf("inject R").size(), 4u);
        EXPECT_EQ(sim::ThreadDpiAware(), c.programAware);

        // The game's DPI as the system gives it: 96 for an unaware window.
        arrange();
        FindTheGameAgain();
        sim::RunUntil(1000);
        const int32_t dpi = c.gameAware ? 96 * c.percent / 100 : 96;
        EXPECT_EQ(LogCount("game-found pid=4242 window=00010AB0 dpi=" + std::to_string(dpi) +
                           " aware=" + (c.gameAware ? "1" : "0")),
                  1u);
    }
}

// Another program holds the screen (the system says so, and the window in
// front is neither the game nor ours), or the game is on another virtual
// desktop: no glide and no force walk, one skip each, while the keys and the
// posted double click go on. The order of the reasons: locked, minimized,
// cloaked, full-screen, covered, player-active.
TEST_F(Timeline, NoRealCursorWhileAnotherProgramHoldsTheScreenOrTheGameIsOnAnotherDesktop) {
    struct Case {
        const char* name;
        int32_t state;  // SHQueryUserNotificationState's answer
        ForegroundHolder front;
        bool cloaked;
        const char* reason;  // nullptr: the glide and the walk are made
        void (*also)() = [] {};
    } const cases[] = {
        {"a full-screen window of another program", 2, ForegroundHolder::Other, false, "full-screen"},
        {"a Direct3D game or film in full screen", 3, ForegroundHolder::Other, false, "full-screen"},
        {"a presentation", 4, ForegroundHolder::Other, false, "full-screen"},
        {"the game itself in full screen", 3, ForegroundHolder::Game, false, nullptr},
        {"the game in full screen, reported busy", 2, ForegroundHolder::Game, false, nullptr},
        {"our own window in front of a busy screen", 2, ForegroundHolder::Own, false, nullptr},
        {"another program in front, nothing full-screen", 5, ForegroundHolder::Other, false, nullptr},
        {"a screen saver", 1, ForegroundHolder::Other, false, nullptr},
        {"quiet time after a Windows update", 6, ForegroundHolder::Other, false, nullptr},
        {"a Store app in front", 7, ForegroundHolder::Other, false, nullptr},
        {"the state unknown", 0, ForegroundHolder::Other, false, nullptr},
        {"the game on another desktop", 5, ForegroundHolder::Game, true, "cloaked"},
        {"the game on another desktop, a film here", 3, ForegroundHolder::Other, true, "cloaked"},
        {"minimized on another desktop", 5, ForegroundHolder::Other, true, "minimized",
         [] { sim::SetGameMinimized(true); }},
        {"a film in full screen over the game", 3, ForegroundHolder::Other, false, "full-screen",
         [] { sim::SetGameCovered(true); }},
        {"covered, nothing full-screen", 5, ForegroundHolder::Other, false, "covered",
         [] { sim::SetGameCovered(true); }},
        {"a film, and the player's key 1 s before", 3, ForegroundHolder::Other, false, "full-screen",
         [] { sim::PlayerInputAt(7350); }},
        {"the player's key 1 s before, the film not full-screen", 5, ForegroundHolder::Other, false,
         "player-active", [] { sim::PlayerInputAt(7350); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto arrange = [&c] {
            sim::Reset();
            sim::SetNotificationState(c.state);
            sim::SetForeground(c.front);
            sim::SetGameCloaked(c.cloaked);
            c.also();
        };
        const std::string skip = c.reason ? std::string(" reason=") + c.reason : "";
        const bool minimized = c.reason && std::string(c.reason) == "minimized";

        arrange();
        EnterMatchWhileRunning();
        sim::RunUntil(20000);
        Trace expected = {{0, "key B"}, {8000, "key D"}};
        if (!minimized) expected.push_back({8300, "L dbl 931,550"});
        if (!c.reason) {
            expected.push_back({8350, "glide 512,349"});
            expected.push_back({8350, "cursor 512,349"});
        }
        expected.push_back({minimized ? 8350 : 8400, "key R"});
        expected.push_back({minimized ? 8450 : 8500, "key F1"});
        EXPECT_TRUE(SameTrace(expected, InputsBetween(0, 20000)));
        EXPECT_EQ(LogCountOf("skip what=glide"), c.reason ? 1u : 0u);
        if (c.reason) {
            EXPECT_EQ(LogCount("skip what=glide" + skip), 1u);
        }

        // The walk's player-active row would need the key 1 s before the
        // walk: the ultimate's rows say that order already.
        if (c.reason && std::string(c.reason) == "player-active") continue;
        arrange();
        ForceWalkAtTheFirstTick();
        sim::RunUntil(40000);
        EXPECT_EQ(sim::TraceOf("key B").size(), 1u) << "the walk's own B";
        EXPECT_EQ(sim::TraceOf("glide 850,476").size(), c.reason ? 0u : 1u);
        EXPECT_EQ(sim::TraceOf("inject R down").size(), c.reason ? 0u : 2u);
        EXPECT_EQ(LogCountOf("skip what=move"), c.reason ? 1u : 0u);
        if (c.reason) {
            EXPECT_EQ(LogCount("skip what=move" + skip), 1u);
        }
        EXPECT_EQ(LogCount("move mode=force point=850,476"), c.reason ? 0u : 1u);
    }
}

// The screen changes between the walk's two presses: the second is not made.
TEST_F(Timeline, WalksSecondPressWaitsForTheScreen) {
    struct Case {
        const char* name;
        void (*change)();
        const char* skip;
    } const cases[] = {
        {"a film goes full screen",
         [] {
             sim::SetForeground(ForegroundHolder::Other);
             sim::NotificationStateAt(38300, 3);
         },
         "skip what=move reason=full-screen"},
        {"the player switches to another desktop", [] { sim::CloakGameAt(38300, true); },
         "skip what=move reason=cloaked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Reset();
        ForceWalkAtTheFirstTick();
        c.change();
        sim::RunUntil(40000);
        const Trace presses = sim::TraceOf("inject R down");
        ASSERT_EQ(presses.size(), 1u);
        EXPECT_EQ(presses[0].time, 38010);
        EXPECT_EQ(LogCount(c.skip), 1u);
        EXPECT_EQ(LogCountOf("move mode="), 0u);
        EXPECT_EQ(WalkPressing, 0);
    }
}
