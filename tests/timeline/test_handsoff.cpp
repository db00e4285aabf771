// The player uses the same PC meanwhile: the real cursor moves only over a
// game that shows and while the player's hand is off the mouse, a force
// walk's two presses are one unit, a stopped program stays stopped, and a
// game that does not answer gets no input, neither now nor later.
#include <cstring>

#include "bot/driver.h"
#include "bot/input.h"
#include "bot/lobby.h"
#include "bot/match.h"
#include "bot/responsive.h"
#include "timeline.h"

// The routine's glide to the aim point asks first where the game is and
// whether the player is at the mouse; R is posted either way. A minimized
// game costs the double click and the glide alone: the match plays on, and
// no lobby is held back.
TEST_F(Timeline, UltimateGlidesOnlyOverAGameThatShowsAndAnIdlePlayer) {
    struct Case {
        const char* name;
        void (*setUp)();
        const char* reason;  // nullptr: the glide is made
        int64_t late = 0;    // the game answers the double click's question that late
    } const cases[] = {
        // The program's main window stands where it opens, over the aim
        // point: a move over it disturbs no one.
        {"in front, our own window over the aim point", [] {}, nullptr},
        {"in front, our own window moved off the game", [] { sim::ClearOwnWindows(); }, nullptr},
        {"a box of ours over the aim point", [] { sim::ShowOwnWindow({300, 250, 700, 450}); }, nullptr},
        {"another program's window over ours at the aim point",
         [] { sim::CoverGameRect({500, 340, 530, 360}); }, "covered"},
        {"minimized", [] { sim::SetGameMinimized(true); }, "minimized"},
        {"minimized during the routine's wait", [] { sim::MinimizeGameAt(4000); }, "minimized"},
        // After the routine's own look, while the double click waits for
        // the game's answer.
        {"minimized while the double click asks the game",
         [] {
             sim::AnswerSlowlyBetween(8300, 8301, 200);
             sim::MinimizeGameAt(8400);
         },
         "minimized", 200},
        {"the double click's question answered late", [] { sim::AnswerSlowlyBetween(8300, 8301, 200); }, nullptr,
         200},
        {"covered at the aim point", [] { sim::CoverGameRect({500, 340, 530, 360}); }, "covered"},
        {"covered on the aim pixel alone", [] { sim::CoverGameRect({512, 349, 513, 350}); }, "covered"},
        {"covered up to the aim point's left", [] { sim::CoverGameRect({0, 0, 512, 640}); }, nullptr},
        {"covered just above the aim point", [] { sim::CoverGameRect({0, 0, 1024, 349}); }, nullptr},
        // Where the point would lie with x and y swapped.
        {"covered at 349,512", [] { sim::CoverGameRect({340, 500, 360, 530}); }, nullptr},
        {"covered after the routine", [] { sim::CoverGameAt(GlideAt + 1, true); }, nullptr},
        // The z-order at the aim point, top first: ours passes for the
        // game only with the game right below it.
        {"ours, then another program's window, then the game",
         [] {
             sim::CoverGameRect({500, 340, 530, 360});
             sim::RaiseOwnWindows();
         },
         "covered"},
        // The player's video over the game, and our main window opened from
        // the icon over it.
        {"our main window raised over a window that covers the whole game",
         [] {
             sim::SetGameCovered(true);
             sim::RaiseOwnWindows();
         },
         "covered"},
        {"a box of ours over another program's window over our main window",
         [] {
             sim::CoverGameRect({500, 340, 530, 360});
             sim::ShowOwnWindow({300, 250, 700, 450});
         },
         "covered"},
        {"ours over another program's window beside the aim point",
         [] {
             sim::CoverGameRect({0, 0, 100, 100});
             sim::RaiseOwnWindows();
         },
         nullptr},
        {"ours beside the aim point, nothing over it",
         [] {
             sim::ClearOwnWindows();
             sim::ShowOwnWindow({600, 100, 818, 490});
         },
         nullptr},
        {"ours beside the aim point, over a window that covers the game",
         [] {
             sim::ClearOwnWindows();
             sim::SetGameCovered(true);
             sim::ShowOwnWindow({600, 100, 818, 490});
         },
         "covered"},
        {"a key of the player's 1 s before", [] { sim::PlayerInputAt(GlideAt - 1000); }, "player-active"},
        {"the player's mouse 2999 ms before", [] { sim::PlayerMovesCursorAt(GlideAt - 2999, 10, 10); },
         "player-active"},
        {"the player's input 3 s before", [] { sim::PlayerInputAt(GlideAt - 3000); }, nullptr},
        // Came between the routine's reading of the tick and of the stamp.
        {"the player's input stamped 1 ms ahead of the tick", [] { sim::PlayerInputAt(GlideAt, 1); },
         "player-active"},
        {"the player's input long before", [] { sim::PlayerInputAt(1000); }, nullptr},
        // Up for 25 and 40 days, nothing injected yet: the player's input is
        // still the player's.
        {"the player's input on a machine up for 25 days",
         [] {
             sim::SetTickBase(0x80000000u);
             sim::PlayerInputAt(GlideAt - 1000);
         },
         "player-active"},
        {"the player's input on a machine up for 40 days",
         [] {
             sim::SetTickBase(0xCE000000u);
             sim::PlayerInputAt(GlideAt - 1000);
         },
         "player-active"},
        {"on a machine up for 40 days, the player away",
         [] {
             sim::SetTickBase(0xCE000000u);
             sim::PlayerInputAt(1000);
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Reset();
        EnterMatchWhileRunning();
        c.setUp();
        sim::RunUntil(20000);
        // A double click would restore a minimized game: it is left out
        // with the glide, and R follows sooner.
        const bool minimized = c.reason && std::strcmp(c.reason, "minimized") == 0;
        Trace expected = {{0, "key B"}, {8000, "key D"}};
        if (!minimized) expected.push_back({8300 + c.late, "L dbl 931,550"});
        if (!c.reason) {
            expected.push_back({GlideAt + c.late, "glide 512,349"});
            expected.push_back({GlideAt + c.late, "cursor 512,349"});
        }
        expected.push_back({(minimized ? 8350 : 8400) + c.late, "key R"});
        expected.push_back({(minimized ? 8450 : 8500) + c.late, "key F1"});
        EXPECT_TRUE(SameTrace(expected, InputsBetween(0, 20000)));
        EXPECT_FALSE(sim::GameRestored());
        EXPECT_EQ(GameMinimizedEpisodes(), 0);
        EXPECT_FALSE(GameHeldMinimized());
        // R finds the cursor at the aim point whenever the glide was made.
        if (!c.reason) {
            EXPECT_EQ(sim::CursorX(), 512);
            EXPECT_EQ(sim::CursorY(), 349);
        }
        EXPECT_EQ(LogCountOf("skip what=glide"), c.reason ? 1u : 0u);
        if (c.reason) {
            EXPECT_EQ(LogCount(std::string("skip what=glide reason=") + c.reason), 1u);
        }
        EXPECT_EQ(LogCount("ultimate d=1"), 1u);
        EXPECT_EQ(sim::Period(自动扔R), 55000);
    }
}

// Between a walk's two presses nothing else may take the cursor: an 自动扔R
// tick or a 30 s tick that falls in the gap does nothing but say so, and the
// second press lands at the walk's own point.
TEST_F(Timeline, WalksTwoPressesAreOneUnit) {
    struct Case {
        const char* name;
        void (*arrange)();
        int64_t gapTick;  // the tick inside the walk's gap
        const char* logLine;
    } const cases[] = {
        // The 30 s tick's walk: presses at 38010 and 38560.
        {"an 自动扔R tick",
         [] { sim::UserActionAt(3000, "arm 自动扔R", [] { WritePeriod(自动扔R, 35300); }); }, 38300,
         "skip what=ultimate reason=busy"},
        // A walk of its own whose gap holds the 60 s tick: B at 51700, glide
        // at 59700, presses at 59710 and 60260.
        {"a 30 s tick", [] { sim::UserActionAt(51700, "walk", [] { MovementRoutine(); }); }, 60000,
         "skip what=move reason=busy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Reset();
        InMatchAlready();
        sim::SetValue(sim::PickedHeroId, 28);
        sim::SetChecked(强力移动, true);
        c.arrange();
        sim::CheckStartAt(0);
        sim::RunUntil(c.gapTick + 2000);
        const Trace inGap = InputsBetween(c.gapTick, c.gapTick + 250);
        EXPECT_TRUE(SameTrace({}, inGap));
        EXPECT_EQ(LogCount(c.logLine), 1u);
        const Trace presses = sim::TraceOf("inject R down");
        ASSERT_FALSE(presses.empty());
        EXPECT_EQ(presses.back().what, "inject R down at 850,476");
        EXPECT_GT(presses.back().time, c.gapTick);
        EXPECT_LT(presses.back().time, c.gapTick + 500);
        EXPECT_EQ(sim::CursorX(), 850);
        EXPECT_EQ(sim::CursorY(), 476);
        EXPECT_EQ(RoutineBusy, 0);
        EXPECT_EQ(WalkPressing, 0);
    }
}

// 按钮1 runs one pick in any state, but while the start box is unchecked the
// match entry it leads to arms nothing: no ultimate every period, and a
// later start (by the box or by Ctrl+F12) starts the loop as usual.
TEST_F(Timeline, PickWhileStoppedLeavesTheProgramStopped) {
    struct Case {
        const char* name;
        bool selectionShows;
        bool byStopKey;
        size_t skips;  // "skip what=auto-r reason=stopped"
    } const cases[] = {
        {"on the selection screen, then the box", true, false, 1},
        {"on the selection screen, then Ctrl+F12", true, true, 1},
        {"in the lobby", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Reset();
        if (c.selectionShows) sim::ShowSelectionScreen();
        sim::ClickPickButtonAt(1000);
        sim::RunUntil(200000);
        EXPECT_EQ(sim::Period(自动扔R), 0);
        EXPECT_EQ(sim::Period(固定30秒), 0);
        EXPECT_EQ(LogCount("skip what=auto-r reason=stopped"), c.skips);
        // At most the entry's own routine; none after it.
        EXPECT_LE(sim::TraceOf("key R").size(), 1u);
        EXPECT_TRUE(SameTrace({}, InputsBetween(40000, 200000)));
        // The match is over by now; a start plays the next one and arms 自动扔R.
        if (c.byStopKey) {
            sim::PressStopKeyAt(200000);
        } else {
            sim::CheckStartAt(200000);
        }
        sim::RunUntil(260000);
        EXPECT_EQ(sim::Period(固定30秒), 30000);
        EXPECT_EQ(sim::Period(自动扔R), 55000);
        EXPECT_EQ(LogCount("skip what=auto-r reason=stopped"), c.skips);
    }
}

// A game that hangs at any place where a step waits gets nothing while it
// does not answer, and nothing late after: the step that met the silence
// ends, and the ticks after the game answers again play on.
TEST_F(Timeline, HungGameGetsNoInputNowOrLater) {
    struct Case {
        const char* name;
        void (*arrange)();
        int64_t from, to;  // the game answers nothing from..to
        const char* skip;  // the first step that meets the silence
        int64_t resumesBy;  // input again by then; 0: nothing left to play
        const char* resumesWith = "";  // an input that must come after the hang
    } const cases[] = {
        // The lobby clicks come at 7000, after the lobby wait.
        {"in the lobby wait", [] { sim::CheckStartAt(0); }, 6000, 20000, "lobby", 36000},
        // The selection screen shows at 9300; the pick begins at 10300.
        {"in the selection wait", [] { sim::CheckStartAt(0); }, 9500, 20000, "pick", 0},
        // The pick's 10 s wait; the match entry's ultimate meets the silence.
        {"in the pick's wait", [] { sim::CheckStartAt(0); }, 15000, 25000, "ultimate", 36000},
        {"in the ultimate's 8 s wait",
         [] {
             InMatchAlready();
             sim::SetValue(sim::PickedHeroId, 28);
             sim::SetChecked(启动1, true);
             sim::UserActionAt(0, "entry", [] { MatchEntryCheck(); });
         },
         // The D that the silence kept from the game comes with the next.
         2000, 12000, "ultimate", 64001, "key D"},
        {"in the walk's 8 s wait", [] { InMatchAlready(); sim::CheckStartAt(0); }, 31000, 45000, "move", 61000},
        {"in the walk's 5 s wait", [] { InMatchAlready(); sim::CheckStartAt(0); }, 39000, 50000, "move", 61000},
        // The tick at 30 s leaves the walk out (an ultimate routine waits)
        // and checks the dead hero.
        {"at the revive check",
         [] {
             InMatchAlready();
             sim::SetValue(sim::PickedHeroId, 28);
             sim::SetValue(sim::HeroLifeValue, 0);
             sim::Script().aliveLife = 0;
             sim::CheckStartAt(0);
             sim::UserActionAt(25000, "ultimate", [] { UltimateRoutine(); });
         },
         29000, 40000, "revive", 66000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Reset();
        c.arrange();
        sim::HangGameBetween(c.from, c.to);
        sim::RunUntil(c.resumesBy ? c.resumesBy : 70000);
        // Asked once with no answer: from its question to the end of its
        // time-out nothing is sent, and nothing piles up for later.
        EXPECT_TRUE(SameTrace({}, InputsBetween(c.from, c.to)));
        EXPECT_GE(Count("no answer"), 1u);
        EXPECT_EQ(LogCount(std::string("skip what=") + c.skip + " reason=not-responding"), 1u);
        EXPECT_EQ(LogCount("game-not-responding pid=4242"), 1u);
        EXPECT_EQ(LogCount("game-responding pid=4242"), 1u);
        EXPECT_FALSE(GameNotResponding());
        EXPECT_EQ(RoutineBusy, 0);
        if (c.resumesBy) {
            EXPECT_FALSE(InputsBetween(c.to, c.resumesBy).empty());
            size_t after = 0;
            for (const sim::Entry& e : InputsBetween(c.to, INT64_MAX))
                if (e.what.compare(0, strlen(c.resumesWith), c.resumesWith) == 0) ++after;
            EXPECT_GE(after, 1u);
        }
    }
}

// The silence is the game's: the question goes to the client found, and an
// episode is named once however many steps meet it.
TEST_F(Timeline, LongHangIsOneEpisode) {
    InMatchAlready();
    sim::SetValue(sim::PickedHeroId, 28);
    sim::SetValue(sim::HeroLifeValue, 0);
    sim::Script().aliveLife = 0;
    sim::CheckStartAt(0);
    sim::HangGameBetween(20000, 200000);
    sim::RunUntil(199000);
    EXPECT_TRUE(SameTrace({}, InputsBetween(20000, 199000)));
    EXPECT_EQ(LogCount("game-not-responding pid=4242"), 1u);
    EXPECT_EQ(LogCount("game-responding pid=4242"), 0u);
    EXPECT_TRUE(GameNotResponding());
    EXPECT_GE(LogCount("skip what=move reason=not-responding"), 5u);
    sim::RunUntil(250000);
    EXPECT_EQ(LogCount("game-responding pid=4242"), 1u);
    EXPECT_FALSE(GameNotResponding());
    EXPECT_FALSE(InputsBetween(200000, 250000).empty());
}

// A pick that 按钮1 started is the open chain: a 30 s tick in its wait
// starts no lobby step of its own.
TEST_F(Timeline, PickButtonsChainKeepsTheTicksLobbyStepOut) {
    sim::SetValue(sim::LobbyBlockFlag, 1);
    sim::ChangeAt(25000, sim::LobbyBlockFlag, 0);
    sim::CheckStartAt(0);
    sim::ClickPickButtonAt(28000);  // lobby shows: 3 s, clicks, 10 s wait
    sim::RunUntil(41000);
    EXPECT_EQ(sim::TraceOf("L dbl 543,51").size(), 0u);
    EXPECT_EQ(sim::TraceOf("L dbl 817,265").size(), 1u);
}

// A stop during the tick's walk ends the tick: no revive check after it.
TEST_F(Timeline, StopDuringTheTicksWalkEndsTheTick) {
    InMatchAlready();
    sim::SetValue(sim::HeroLifeValue, 0);
    sim::Script().aliveLife = 0;
    sim::SetChecked(重生技能, true);
    sim::CheckStartAt(0);
    sim::UncheckStartAt(35000);
    sim::RunUntil(100000);
    EXPECT_TRUE(SameTrace({}, InputsBetween(35000, 100000)));
    EXPECT_EQ(sim::TraceOf("key F").size(), 0u);
}

// A step begun before any client was known belongs to no client: one found
// during its wait is not played by it, but by the next tick.
TEST_F(Timeline, StepBegunBeforeTheFirstClientDoesNotPlayTheOneFoundInItsWait) {
    sim::EndClientAt(0);
    GameProcessId = 0;
    GameWindowHandle = 0;
    ResetGameClientHistory(false);
    sim::UserActionAt(0, "set-up", [] { FirstLookForGameClient(); });
    sim::StartClientAt(3000, sim::GameProcess, sim::GameWindow);
    sim::CheckStartAt(1);  // lobby wait from 2001 to 7001
    sim::RunUntil(20000);
    EXPECT_EQ(GameProcessId, sim::GameProcess);
    EXPECT_TRUE(SameTrace({}, InputsBetween(0, 20000)));
    sim::RunUntil(40000);
    EXPECT_EQ(sim::TraceOf("L dbl 543,51").size(), 1u);
}
