// The whole program against the simulated client, in real time, driven as a
// person would drive it. Few and slow: the final word on the cycle.
#include <gtest/gtest.h>

#include "e2e/playthrough.h"
#include "support/trace.h"

namespace {
std::vector<TraceRecord> RecordsBetween(const Trace& trace, uint32_t from, uint32_t to) {
    std::vector<TraceRecord> out;
    for (const auto& r : RecordsOf(trace, "main"))
        if (static_cast<int32_t>(r.tick - from) >= 0 && static_cast<int32_t>(to - r.tick) >= 0) out.push_back(r);
    return out;
}

std::string ClassNameOf(HWND window) {
    char name[128] = "";
    if (!window || !GetClassNameA(window, name, sizeof name)) return "no window";
    return name;
}

bool IsKey(const TraceRecord& r) { return r.message == WM_KEYDOWN || r.message == WM_KEYUP; }

std::vector<TraceRecord> Keys(const std::vector<TraceRecord>& records) {
    std::vector<TraceRecord> out;
    for (const auto& r : records)
        if (IsKey(r)) out.push_back(r);
    return out;
}

#define POSTED_DOUBLE_CLICK(x, y)                                                  \
    {WM_MOUSEMOVE, 2, (y) * 65536u + (x), 0}, {WM_LBUTTONDOWN, 1, (y) * 65536u + (x), 0}, \
        {WM_LBUTTONUP, 0, (y) * 65536u + (x), 0}, {WM_LBUTTONDBLCLK, 0, (y) * 65536u + (x), 0}
#define KEY(vk) {WM_KEYDOWN, vk, 0, CheckWParam}, {WM_KEYUP, vk, 0, CheckWParam}

// A lobby step's two double clicks, then the portrait of 奥特曼 and the pick
// point.
const ExpectedMessage LobbyAndPick[] = {
    POSTED_DOUBLE_CLICK(543, 51), POSTED_DOUBLE_CLICK(931, 420), POSTED_DOUBLE_CLICK(817, 265), POSTED_DOUBLE_CLICK(745, 418), {0}};

class EndToEnd : public ::testing::Test {
protected:
    Playthrough run;
    void TearDown() override {
        EndPlaythrough(run);
        std::printf("%s", PlaythroughSummary(run).c_str());
    }
};

TEST_F(EndToEnd, WholeCycleFromLobbyThroughMatchToTheNextPick) {
    PlaythroughOptions options;
    // The match outlasts the first 30-second tick (movement and revive) and
    // ends before the second, which then starts the next cycle.
    options.simArgs = "--load-ms=2000 --match-ms=45000 --death-ms=20000";
    ASSERT_TRUE(StartPlaythrough(run, options)) << PlaythroughSummary(run);
    // Both windows where they open, as a player starts: ours over the
    // game's middle, where the ultimate's aim point lies.
    // On a loaded machine another window can still stand there for a while
    // after ours shows (a first test of a run met one): ours is on top once
    // it has gone.
    POINT aim = {512, 349};
    ClientToScreen(run.sim.window, &aim);
    HWND top = nullptr;
    ASSERT_TRUE(WaitFor(
        [&] {
            top = GetAncestor(WindowFromPoint(aim), GA_ROOT);
            return top == run.mainWindow;
        },
        ShowBoundMs, "our window on top at the aim point"))
        << "on top there: " << ClassNameOf(top) << "\n" << PlaythroughSummary(run);

    ASSERT_TRUE(AwaitGameEvent(run, "picked 28", 30000));
    ASSERT_TRUE(AwaitGameEvent(run, "state match", 15000));
    ASSERT_TRUE(AwaitGameEvent(run, "cast R", 30000));
    SaveScreen(run, "e2e-match-after-R");
    ASSERT_TRUE(AwaitGameEvent(run, "revive", 40000));
    ASSERT_TRUE(AwaitGameEvent(run, "match-over", 30000));
    ASSERT_TRUE(AwaitGameEvent(run, "picked 28", 40000, 2));
    SaveScreen(run, "e2e-next-pick");
    EXPECT_EQ(CloseProgramWindow(run, ShowBoundMs), 0u);

    Trace trace = ReadTrace(run.sim.tracePath);
    uint32_t firstPick = EventTick(trace, "picked 28");
    uint32_t matchOver = EventTick(trace, "match-over");
    uint32_t secondPick = EventTick(trace, "picked 28", 2);

    EXPECT_MESSAGES(RecordsBetween(trace, trace.records.empty() ? 0 : trace.records.front().tick, firstPick),
                    LobbyAndPick);

    // The match: the first ultimate (B, D while ready, R, F1), the walk of
    // the first 30-second tick (B, S) and the revive (F).
    static const ExpectedMessage matchKeys[] = {KEY('B'), KEY('D'), KEY('R'), KEY(VK_F1), KEY('B'),
                                                KEY('S'), KEY('F'), {0}};
    EXPECT_MESSAGES(Keys(RecordsBetween(trace, firstPick, matchOver)), matchKeys);
    // The first draw of the program's generator is 41: the walk goes to
    // movement point 1.
    EXPECT_EQ(CountEvents(trace, "move 850 476"), 1);
    // R is cast at the cursor: the cursor stands at the aim point when R
    // arrives, our own window over it or not.
    for (const TraceRecord& r : Keys(RecordsBetween(trace, firstPick, matchOver))) {
        if (r.message != WM_KEYDOWN || r.wParam != 'R') continue;
        EXPECT_TRUE(r.hasCursor);
        EXPECT_EQ(r.cursorX, 512);
        EXPECT_EQ(r.cursorY, 349);
    }
    // R comes after the 8-second wait that follows B.
    EXPECT_GE(static_cast<int32_t>(EventTick(trace, "cast R") - EventTick(trace, "cast B")), 7500);

    // The next cycle repeats the lobby and the pick.
    EXPECT_MESSAGES(RecordsBetween(trace, matchOver, secondPick), LobbyAndPick);
}

// A lobby wait longer than the 30-second tick: the ticks that come during it
// start no other lobby step, and the one that waits reaches its clicks.
TEST_F(EndToEnd, LobbyWaitLongerThanTheTickStillPlays) {
    PlaythroughOptions options;
    options.simArgs = "--load-ms=1000";
    options.lobbyWait = "45";
    ASSERT_TRUE(StartPlaythrough(run, options)) << PlaythroughSummary(run);
    ASSERT_TRUE(AwaitGameEvent(run, "picked 28", 90000));
    ASSERT_TRUE(AwaitGameEvent(run, "cast R", 40000));
    EXPECT_EQ(CloseProgramWindow(run, ShowBoundMs), 0u);

    Trace trace = ReadTrace(run.sim.tracePath);
    uint32_t firstPick = EventTick(trace, "picked 28");
    // One lobby step's clicks and one pick's, whatever the ticks meanwhile
    // (the revive check may press F in the lobby). The client's own stray
    // moves are no click: in a starved emulated machine one came 3 s in.
    std::vector<TraceRecord> clicks;
    for (const auto& r : RecordsBetween(trace, run.startTick, firstPick))
        if (!IsKey(r) && WithoutStrayMoves(r)) clicks.push_back(r);
    EXPECT_MESSAGES(clicks, LobbyAndPick);
    // 2 s frozen, then the 45 s wait: the first click comes no sooner.
    ASSERT_FALSE(clicks.empty());
    EXPECT_GE(static_cast<int32_t>(clicks.front().tick - run.startTick), 45000);
}

TEST_F(EndToEnd, WrongHeroLeavesTheMatch) {
    PlaythroughOptions options;
    options.simArgs = "--load-ms=1000 --force-hero=16";
    ASSERT_TRUE(StartPlaythrough(run, options)) << PlaythroughSummary(run);
    ASSERT_TRUE(AwaitGameEvent(run, "picked 16", 30000));
    ASSERT_TRUE(AwaitGameEvent(run, "left-match", 20000));
    EXPECT_EQ(CloseProgramWindow(run, ShowBoundMs), 0u);

    Trace trace = ReadTrace(run.sim.tracePath);
    static const ExpectedMessage leave[] = {
        {WM_KEYDOWN, VK_ESCAPE, 0, CheckWParam}, {WM_KEYUP, VK_ESCAPE, 0, CheckWParam},
        POSTED_DOUBLE_CLICK(509, 385),
        {WM_KEYDOWN, VK_RETURN, 0, CheckWParam}, {WM_KEYUP, VK_RETURN, 0, CheckWParam}, {0}};
    // The game leaves on the Enter key-down, so the key-up lands after the
    // "left-match" event: look up to the end of the trace. Nothing else may
    // come, since the window was closed long before the next 30-second tick.
    uint32_t picked = EventTick(trace, "picked 16");
    EXPECT_MESSAGES(RecordsBetween(trace, picked + 1, picked + 0x7FFFFFFFu), leave);
    EXPECT_EQ(CountEvents(trace, "cast R"), 0);
}

TEST_F(EndToEnd, ClosingDuringThePickWaitEndsTheRunWithNoFurtherInput) {
    PlaythroughOptions options;
    options.simArgs = "--load-ms=1000";
    ASSERT_TRUE(StartPlaythrough(run, options)) << PlaythroughSummary(run);
    ASSERT_TRUE(AwaitGameEvent(run, "picked 28", 30000));
    // The pick step now waits 10 s before it checks the hero and casts.
    DWORD closedAt = GetTickCount();
    DWORD code = CloseProgramWindow(run, ShowBoundMs);
    DWORD exitedAt = GetTickCount();
    EXPECT_EQ(code, 0u);
    // Nothing may come up to and past the moment the pick step would have
    // gone on: the span is the point.
    Sleep(12000);

    Trace trace = ReadTrace(run.sim.tracePath);
    // The close cuts that wait short: the program is gone before the wait,
    // begun as the game took the pick, would have ended. A close held until
    // then ends the program only after it. The exit itself takes up to 5 s
    // in the emulated machine beside a busy core, so this is measured
    // against the wait, not against a time of its own.
    const uint32_t picked = EventTick(trace, "picked 28");
    EXPECT_LT(exitedAt - picked, 10000u) << "the program ended " << (exitedAt - closedAt)
                                         << " ms after the close" << PlaythroughSummary(run);
    std::vector<TraceRecord> late;
    for (const auto& r : RecordsOf(trace, "main"))
        if (static_cast<int32_t>(r.tick - closedAt) > 0 && WithoutStrayMoves(r)) late.push_back(r);
    static const ExpectedMessage nothing[] = {{0}};
    EXPECT_MESSAGES(late, nothing);
    EXPECT_EQ(CountEvents(trace, "cast B"), 0);
}
}  // namespace
