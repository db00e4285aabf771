// The client comes and goes under the automation: input reaches the client
// found and nothing else, a client that ends is dropped and a new one is
// played, and a client of another build is named and left alone.
#include <cstring>

#include "bot/client.h"
#include "bot/driver.h"
#include "bot/match.h"
#include "timeline.h"

namespace {
bool IsInput(const sim::Entry& e) {
    for (const char* prefix : {"L ", "R ", "key ", "write ", "text ", "glide ", "cursor ", "inject "})
        if (e.what.compare(0, strlen(prefix), prefix) == 0) return true;
    return false;
}

// Keys, clicks, cursor moves and writes with from <= time < to.
Trace InputBetween(int64_t from, int64_t to) {
    Trace out;
    for (const sim::Entry& e : sim::TraceBetween(from, to))
        if (IsInput(e)) out.push_back(e);
    return out;
}

// Input that went anywhere but the client's window and process: with the
// fake, such entries carry " to <window>" or " pid <process>".
Trace InputElsewhere() {
    Trace out;
    for (const sim::Entry& e : sim::Trace())
        if (IsInput(e) && (e.what.find(" to ") != std::string::npos || e.what.find(" pid ") != std::string::npos))
            out.push_back(e);
    return out;
}

// What the user sees of the look-out, and when it runs.
Trace BoxesAndLookOut() {
    Trace out;
    for (const sim::Entry& e : sim::Trace())
        if (e.what.compare(0, 4, "box ") == 0 || e.what.compare(0, 13, "period detect") == 0) out.push_back(e);
    return out;
}

const int32_t NewProcess = 5151;
const int32_t NewWindow = 0x20CD0;
const char* const MismatchBox = "box 提示 游戏版本与脚本不符，无法读取游戏数据，脚本不会操作游戏！";
const char* const FoundBox = "box 提示 脚本初始化成功！";
}  // namespace

// The program has not found a usable client: window 0 (nothing found), -1
// (a process without a window) or a handle that another process now owns.
// The pick button and the start box with the trial send nothing anywhere.
TEST_F(Timeline, NoUsableClientGetsNoInput) {
    struct Case {
        const char* name;
        void (*arrange)();
    };
    const Case cases[] = {
        {"window 0, no game", [] {
             sim::EndClientAt(0);
             GameProcessId = 0;
             GameWindowHandle = 0;
             WritePeriod(判断游戏, 1000);  // as the set-up leaves it
         }},
        {"window -1, no window yet", [] {
             sim::EndClientAt(0);
             sim::StartClientAt(0, NewProcess, 0);
             GameProcessId = NewProcess;
             GameWindowHandle = -1;
         }},
        {"handle of another process", [] { sim::GiveWindowAt(0, sim::GameWindow, 777); }},
        {"stale process id", [] { GameProcessId = 9999; sim::EndClientAt(0); }},
    };
    for (const Case& c : cases) {
        for (bool startBox : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (startBox ? ", start box with the trial" : ", pick button"));
            sim::Reset();
            c.arrange();
            sim::SetChecked(自动领取专属, true);
            if (startBox) sim::CheckStartAt(0);
            else sim::ClickPickButtonAt(0);
            sim::RunUntil(200000);
            EXPECT_TRUE(SameTrace({}, InputBetween(0, 200000)));
            EXPECT_EQ(GameProcessId, 0);
            EXPECT_EQ(GameWindowHandle, 0);
            EXPECT_EQ(sim::Period(判断游戏), 1000) << "the look-out runs again";
            EXPECT_TRUE(sim::TraceOf("box").empty()) << "dropped silently";
        }
    }
}

// The client ends during the pick's 10 s wait and a new one is up 35 s
// later. The suspended step resumes and sends nothing; the look-out finds
// the new client within a second, silently, and the next 30-second tick
// plays it from its lobby.
TEST_F(Timeline, ClientGoneDuringAWaitThenANewOneIsPlayedOnTheNextTick) {
    sim::CheckStartAt(0);
    sim::EndClientAt(15000);  // the pick waits from 10.35 s to 20.35 s
    sim::StartClientAt(55000, NewProcess, NewWindow);
    sim::RunUntil(70000);
    EXPECT_TRUE(SameTrace({}, InputBetween(15000, 60000)));
    // The loss is seen when the step resumes; the look-out starts then.
    const Trace detect = sim::TraceOf("period detect");
    ASSERT_EQ(detect.size(), 2u);
    EXPECT_EQ(detect[0], (sim::Entry{20350, "period detect 1000"}));
    // Found at the first poll tick after the new window showed.
    EXPECT_EQ(detect[1], (sim::Entry{55350, "period detect 0"}));
    EXPECT_EQ(GameProcessId, NewProcess);
    EXPECT_EQ(GameWindowHandle, NewWindow);
    EXPECT_TRUE(sim::TraceOf("box").empty());
    const Trace expected = {
        {60000, "tick fixed30s"},
        {65000, "L dbl 543,51"},
        {65100, "write LobbyOption 1"},
        {65300, "L dbl 931,420"},
        {68300, "write PickedHeroId 0"},
        {68300, "L dbl 817,265"},
        {68350, "L dbl 745,418"},
    };
    EXPECT_TRUE(SameTrace(expected, sim::TraceBetween(60000, 70000)));
    EXPECT_TRUE(SameTrace({}, InputElsewhere()));
}

// Wherever in two cycles the client ends, nothing is sent after that moment
// until a new client is found, and nothing ever goes elsewhere; the
// routine's busy flag never outlives the routine.
TEST_F(Timeline, ClientGoneAtAnyMomentSendsNothingUntilANewOneIsFound) {
    for (int64_t gone = 0; gone <= 260000; gone += 500) {
        sim::Reset();
        sim::SetChecked(强力移动, true);
        sim::ChangeAt(85000, sim::HeroLifeValue, 0);
        sim::CheckStartAt(0);
        sim::EndClientAt(gone);
        sim::StartClientAt(gone + 40000, NewProcess, NewWindow);
        sim::RunUntil(gone + 150000);
        SCOPED_TRACE("client gone at " + std::to_string(gone));
        // Found at most a second after it showed, played no later than the
        // next tick after that.
        Trace found;
        for (const sim::Entry& e : sim::TraceOf("period detect 0")) found.push_back(e);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_GE(found[0].time, gone + 40000);
        EXPECT_LE(found[0].time, gone + 41000);
        EXPECT_TRUE(SameTrace({}, InputBetween(gone, found[0].time)));
        EXPECT_TRUE(SameTrace({}, InputElsewhere()));
        Trace lobby;
        for (const sim::Entry& e : sim::TraceOf("L dbl 543,51"))
            if (e.time > found[0].time) lobby.push_back(e);
        ASSERT_FALSE(lobby.empty()) << "the new client was never played";
        EXPECT_LE(lobby[0].time, found[0].time + 30000 + 5000 + 60000)
            << "the next tick in the lobby plays it (a match may still be running)";
        EXPECT_TRUE(sim::TraceOf("box").empty());
        EXPECT_EQ(sim::ClientProcess(), NewProcess);
        if (HasFailure()) return;
    }
}

// The window handle is reused by another process during a match: the next
// ultimate and movement send nothing to it.
TEST_F(Timeline, HandleReusedByAnotherProcessGetsNothing) {
    sim::CheckStartAt(0);
    sim::GiveWindowAt(29000, sim::GameWindow, 777);
    sim::RunUntil(120000);
    EXPECT_TRUE(SameTrace({}, InputBetween(29000, 120000)));
    EXPECT_TRUE(SameTrace({}, InputElsewhere()));
    EXPECT_EQ(GameWindowHandle, 0);
    EXPECT_EQ(sim::Period(判断游戏), 1000);
}

// The force mode's injected double click: the client ends between its two
// clicks, so the second press is not sent to whatever is under the cursor,
// and the routine sends nothing more.
TEST_F(Timeline, ForceDoubleClickStopsBetweenItsClicksWhenTheClientGoes) {
    sim::SetValue(sim::LobbyFlag, 0);
    sim::SetValue(sim::InMatchFlag, 1);
    sim::SetChecked(强力移动, true);
    sim::EndClientAt(8200);  // B at 0, 8 s wait, first click 8010-8060, gap to 8560
    sim::UserActionAt(0, "tick", [] { ThirtySecondTick(); });
    sim::RunUntil(30000);
    const Trace expected = {
        {0, "key B"},
        {8000, "glide 850,476"},
        {8000, "cursor 850,476"},
        {8010, "inject R down at 850,476"},
        {8060, "inject R up at 850,476"},
    };
    EXPECT_TRUE(SameTrace(expected, InputBetween(0, 30000)));
    EXPECT_EQ(GameProcessId, 0);
}

// Not running at set-up: the user is told, then the look-out starts. The
// client found by the poll is announced once, with the poll stopped before
// the box opens; when that client ends and another comes, nothing is shown.
TEST_F(Timeline, LookOutAnnouncesTheFirstClientOnlyAndStopsBeforeItsBox) {
    sim::EndClientAt(0);
    GameProcessId = 0;
    GameWindowHandle = 0;
    ResetGameClientHistory(false);
    sim::UserActionAt(0, "set-up", [] { FirstLookForGameClient(); });
    sim::StartClientAt(5500, sim::GameProcess, sim::GameWindow);
    sim::CheckStartAt(7000);
    sim::EndClientAt(50000);
    sim::StartClientAt(52000, NewProcess, NewWindow);
    sim::RunUntil(120000);
    const Trace shell = BoxesAndLookOut();
    const Trace expected = {
        {0, "box 提示 游戏未运行，请运行游戏！脚本会自动初始化！"},
        {0, "period detect 1000"},
        {6000, "period detect 0"},
        {6000, FoundBox},
        // Lost when the movement of the 37 s tick resumes from its wait and
        // goes to press S; found again at the first poll tick after the new
        // client showed, silently.
        {50000, "period detect 1000"},
        {52000, "period detect 0"},
    };
    EXPECT_TRUE(SameTrace(expected, shell));
    EXPECT_EQ(GameProcessId, NewProcess);
    EXPECT_TRUE(SameTrace({}, InputElsewhere()));
}

// A client whose nine places cannot all be read is named once and gets no
// input and no write, however long it runs; the next client, which matches,
// is played without a word.
TEST_F(Timeline, MismatchedClientIsNamedOnceAndLeftAlone) {
    sim::EndClientAt(0);
    sim::StartClientAt(0, NewProcess, NewWindow);
    sim::SetPlacesReadable(false);
    GameProcessId = 0;
    GameWindowHandle = 0;
    ResetGameClientHistory(false);
    sim::UserActionAt(0, "set-up", [] { FirstLookForGameClient(); });
    sim::SetChecked(自动领取专属, true);
    sim::CheckStartAt(1000);
    sim::ClickPickButtonAt(40000);
    sim::EndClientAt(200000);
    sim::UserActionAt(205000, "patched client", [] { sim::SetPlacesReadable(true); });
    sim::StartClientAt(205000, sim::GameProcess, sim::GameWindow);
    sim::RunUntil(260000);
    EXPECT_EQ(sim::TraceOf("box").size(), 1u);
    EXPECT_EQ(sim::TraceOf(MismatchBox).size(), 1u);
    EXPECT_TRUE(SameTrace({}, InputBetween(0, 241000)));
    // Lost at the tick of 211 s, found at 212 s, played from the tick of 241 s.
    EXPECT_EQ(GameMismatch, 0);
    EXPECT_EQ(GameProcessId, sim::GameProcess);
    EXPECT_FALSE(sim::TraceOf("L dbl 543,51").empty());
    EXPECT_TRUE(SameTrace({}, InputElsewhere()));
}

// Found by the poll while it does not match: the poll is stopped before the
// box, and there is no success box for a client that cannot be played.
TEST_F(Timeline, MismatchFoundByThePollStopsThePollFirst) {
    sim::EndClientAt(0);
    GameProcessId = 0;
    GameWindowHandle = 0;
    ResetGameClientHistory(false);
    sim::SetPlacesReadable(false);
    sim::UserActionAt(0, "set-up", [] { FirstLookForGameClient(); });
    sim::StartClientAt(2500, NewProcess, NewWindow);
    sim::RunUntil(10000);
    const Trace shell = BoxesAndLookOut();
    const Trace expected = {
        {0, "box 提示 游戏未运行，请运行游戏！脚本会自动初始化！"},
        {0, "period detect 1000"},
        {3000, "period detect 0"},
        {3000, MismatchBox},
    };
    EXPECT_TRUE(SameTrace(expected, shell));
    EXPECT_EQ(GameMismatch, 1);
}

// A client that cannot be read, found at set-up or by the poll: for another
// build, the version box; for a game run as administrator (its process
// refuses to be opened), a box that says what to do instead. Each is shown
// once per client, also when the same client re-creates its window and is
// found again; the log says why with the Win32 error code; and nothing is
// sent to it, until a client that can be read is played without a word.
TEST_F(Timeline, ClientThatCannotBeReadIsNamedOnceAndLeftAlone) {
    const int32_t SameClientNewWindow = 0x30DE0;
    const struct Case {
        const char* name;
        void (*cannotBeRead)();
        void (*canBeRead)();
        const char* box;
        const char* check;  // the log line of each check of that client
    } cases[] = {
        {"another build", [] { sim::SetPlacesReadable(false); }, [] { sim::SetPlacesReadable(true); },
         MismatchBox, "game-mismatch pid=5151 code=299"},
        {"run as administrator", [] { sim::DenyAccess(true); }, [] { sim::DenyAccess(false); },
         "box 提示 游戏以管理员身份运行，脚本无法读取游戏数据。请以管理员身份运行脚本！",
         "game-denied pid=5151 code=5"},
    };
    for (const Case& c : cases) {
        for (bool byPoll : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (byPoll ? ", found by the poll" : ", found at set-up"));
            sim::Reset();
            sim::EndClientAt(0);
            GameProcessId = 0;
            GameWindowHandle = 0;
            ResetGameClientHistory(false);
            c.cannotBeRead();
            const int64_t started = byPoll ? 2500 : 0;
            sim::StartClientAt(started, NewProcess, NewWindow);
            sim::UserActionAt(0, "set-up", [] { FirstLookForGameClient(); });
            sim::SetChecked(自动领取专属, true);
            sim::CheckStartAt(1000);
            sim::ClickPickButtonAt(40000);
            sim::ShowClientWindowAt(100000, SameClientNewWindow);
            sim::EndClientAt(200000);
            sim::UserActionAt(205000, "a client that can be read", c.canBeRead);
            sim::StartClientAt(205000, sim::GameProcess, sim::GameWindow);
            sim::RunUntil(260000);

            std::vector<std::string> boxes;
            for (const sim::Entry& e : sim::TraceOf("box")) boxes.push_back(e.what);
            std::vector<std::string> expectedBoxes = {c.box};
            if (byPoll) expectedBoxes.insert(expectedBoxes.begin(), "box 提示 游戏未运行，请运行游戏！脚本会自动初始化！");
            EXPECT_EQ(boxes, expectedBoxes);
            EXPECT_TRUE(SameTrace({}, InputBetween(0, 205000)));
            std::vector<std::string> checks;
            for (const sim::Entry& e : sim::LogLines())
                if (e.what.compare(0, 5, "game-") == 0) checks.push_back(e.what);
            const std::vector<std::string> expectedChecks = {
                "game-found pid=5151 window=00020CD0 dpi=96 aware=0",
                c.check,
                "game-lost pid=5151",
                "game-found pid=5151 window=00030DE0 dpi=96 aware=0",
                c.check,
                "game-lost pid=5151",
                "game-found pid=4242 window=00010AB0 dpi=96 aware=0",
            };
            EXPECT_EQ(checks, expectedChecks);
            EXPECT_EQ(GameMismatch, 0);
            EXPECT_EQ(GameProcessId, sim::GameProcess);
            EXPECT_FALSE(sim::TraceOf("L dbl 543,51").empty()) << "the client that can be read is played";
            EXPECT_TRUE(SameTrace({}, InputElsewhere()));
        }
    }
}

// A client whose window refuses posted messages for lack of rights is named
// in the log once, with the code, however many messages it refuses; the
// next client is named again. Other refusals are no news: a window that has
// just gone refuses them too, and the loss is logged on its own.
TEST_F(Timeline, PostsRefusedForLackOfRightsAreLoggedOncePerClient) {
    const struct {
        uint32_t code;
        std::vector<std::string> lines;
    } cases[] = {
        {5, {"error what=input-refused pid=4242 code=5", "error what=input-refused pid=5151 code=5"}},
        {1400, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("refused with " + std::to_string(c.code));
        sim::Reset();
        sim::RefusePosts(c.code);
        sim::CheckStartAt(0);
        sim::EndClientAt(100000);
        sim::StartClientAt(101000, NewProcess, NewWindow);
        sim::RunUntil(200000);
        ASSERT_GT(sim::TraceOf("L dbl").size(), 4u) << "both clients were posted to";
        std::vector<std::string> refusals;
        for (const sim::Entry& e : sim::LogLines())
            if (e.what.compare(0, 25, "error what=input-refused ") == 0) refusals.push_back(e.what);
        EXPECT_EQ(refusals, c.lines);
        // What did not go through is not logged as done.
        for (const std::string& event : sim::LogEvents())
            for (const char* done : {"lobby", "pick", "ultimate", "move", "revive"}) EXPECT_NE(event, done);
    }
}

// The client ends during the 8 s wait of the ultimate routine, before D: the
// D cooldown is not started, so the next client's first ultimate has D.
TEST_F(Timeline, ClientGoneDuringTheUltimateWaitLeavesDForTheNextClient) {
    sim::CheckStartAt(0);
    sim::EndClientAt(24000);  // the entry's routine waits from 20.35 s to 28.35 s
    sim::StartClientAt(30000, NewProcess, NewWindow);
    sim::RunUntil(100000);
    std::vector<std::string> ultimates;
    for (const sim::Entry& e : sim::LogLines())
        if (e.what.compare(0, 9, "ultimate ") == 0) ultimates.push_back(e.what);
    ASSERT_FALSE(ultimates.empty()) << "the new client was never played into a match";
    EXPECT_EQ(ultimates.front(), "ultimate d=1");
    // Pressed, and its cooldown started, only once the new client played.
    const Trace d = sim::TraceOf("key D");
    const Trace cooldown = sim::TraceOf("period dCooldown");
    ASSERT_EQ(d.size(), 1u);
    ASSERT_EQ(cooldown.size(), 1u);
    EXPECT_GT(d[0].time, 30000);
    EXPECT_EQ(cooldown[0].time, d[0].time);
}
