// The player's PC left alone, end to end: a minimized game gets its keys
// but the real pointer stays put, and the pick it held back comes once the
// player restores it; a game that stops taking its messages gets nothing
// while it does, and nothing piles up for later.
#include <gtest/gtest.h>

#include "e2e/playthrough.h"
#include "support/trace.h"

namespace {

bool IsInput(const TraceRecord& r) {
    return (r.message >= WM_KEYFIRST && r.message <= WM_KEYLAST) ||
           (r.message >= WM_MOUSEFIRST && r.message <= WM_MOUSELAST);
}

size_t LogCount(const std::string& log, const std::string& words) {
    size_t n = 0;
    for (size_t at = log.find(words); at != std::string::npos; at = log.find(words, at + 1)) ++n;
    return n;
}

class HandsOffEndToEnd : public ::testing::Test {
protected:
    Playthrough run;
    void TearDown() override {
        EndPlaythrough(run);
        std::printf("%s", PlaythroughSummary(run).c_str());
    }
    std::string Log() const { return ReadFileBytes(run.programDir + "\\aobing.log"); }
    bool AwaitLog(const std::string& words, DWORD timeoutMs) {
        const DWORD from = GetTickCount();
        while (GetTickCount() - from < timeoutMs) {
            if (Log().find(words) != std::string::npos) return true;
            Sleep(100);
        }
        Note(run, "gave up waiting for the log's \"" + words + "\"");
        return false;
    }
};

// The client minimizes itself when its match shows. The first ultimate
// routine (B, the 8 s wait, D, R, F1) must reach it while the real pointer,
// which would glide to the aim point, stays where it is, and the client,
// which a double click would restore, stays minimized.
TEST_F(HandsOffEndToEnd, MinimizedGameGetsItsKeysAndThePointerStays) {
    PlaythroughOptions options;
    options.simArgs = "--load-ms=1000 --match-ms=120000 --minimize=match";
    ASSERT_TRUE(StartPlaythrough(run, options)) << PlaythroughSummary(run);
    ASSERT_TRUE(AwaitGameEvent(run, "minimized", 40000)) << PlaythroughSummary(run);
    ASSERT_TRUE(IsIconic(run.sim.window));
    POINT before = {};
    GetCursorPos(&before);
    Note(run, "pointer at " + std::to_string(before.x) + "," + std::to_string(before.y));
    // Watch the pointer until the routine's last key has arrived.
    bool moved = false, restored = false;
    POINT seen = before;
    WaitFor(
        [&] {
            POINT p = {};
            GetCursorPos(&p);
            if (p.x != before.x || p.y != before.y) {
                moved = true;
                seen = p;
            }
            if (!IsIconic(run.sim.window)) restored = true;
            return CountEvents(ReadTrace(run.sim.tracePath), "cast F1") >= 1;
        },
        ShowBoundMs, "the routine's F1");
    // A double click posted last would show a moment later: a span in which
    // the game must stay minimized.
    Sleep(500);
    const Trace trace = ReadTrace(run.sim.tracePath);
    ASSERT_EQ(CountEvents(trace, "cast F1"), 1) << PlaythroughSummary(run);
    EXPECT_FALSE(moved) << "the pointer went to " << seen.x << "," << seen.y;
    EXPECT_FALSE(restored || !IsIconic(run.sim.window)) << "the game came back in front of the player";
    EXPECT_EQ(CountEvents(trace, "restored"), 0);
    const uint32_t minimizedAt = EventTick(trace, "minimized");
    for (const TraceRecord& r : RecordsOf(trace, "main"))
        if (static_cast<int32_t>(r.tick - minimizedAt) > 0)
            EXPECT_NE(r.message, (uint32_t)WM_LBUTTONDBLCLK) << "a double click posted at tick " << r.tick;
    EXPECT_EQ(CountEvents(trace, "cast B"), 1);
    EXPECT_EQ(CountEvents(trace, "cast R"), 1) << "R is posted: it needs no cursor";
    const std::string log = Log();
    EXPECT_EQ(LogCount(log, " skip what=glide reason=minimized"), 1u) << log;
    EXPECT_EQ(CloseProgramWindow(run, ShowBoundMs), 0u);
}

// The client minimizes itself as its selection screen shows, 3 s before the
// program's pick. The pick is held back: nothing double-clicks the minimized
// client, which stays minimized. The player restores it, as from the
// taskbar; the held pick then arrives and the match follows.
TEST_F(HandsOffEndToEnd, PickHeldByAMinimizedGameArrivesOnceThePlayerRestoresIt) {
    PlaythroughOptions options;
    options.simArgs = "--load-ms=1000 --match-ms=120000 --minimize=pick";
    options.pickWait = "3";
    ASSERT_TRUE(StartPlaythrough(run, options)) << PlaythroughSummary(run);
    ASSERT_TRUE(AwaitGameEvent(run, "minimized", 40000)) << PlaythroughSummary(run);
    ASSERT_TRUE(AwaitLog(" skip what=pick reason=minimized", 20000)) << Log();
    Trace trace = ReadTrace(run.sim.tracePath);
    ASSERT_TRUE(IsIconic(run.sim.window)) << "the game came back in front of the player";
    ASSERT_EQ(CountEvents(trace, "restored"), 0) << PlaythroughSummary(run);
    EXPECT_EQ(CountEvents(trace, "picked 28"), 0);
    Note(run, "the player restores the game");
    ShowWindow(run.sim.window, SW_RESTORE);
    ASSERT_TRUE(AwaitGameEvent(run, "restored", 5000)) << PlaythroughSummary(run);
    // The view looks every second while the game is held minimized; the
    // 30 s tick would see it too.
    ASSERT_TRUE(AwaitGameEvent(run, "picked 28", 45000)) << PlaythroughSummary(run);
    ASSERT_TRUE(AwaitGameEvent(run, "state match", 10000)) << PlaythroughSummary(run);
    EXPECT_EQ(CloseProgramWindow(run, 15000), 0u);

    trace = ReadTrace(run.sim.tracePath);
    const uint32_t minimizedAt = EventTick(trace, "minimized");
    const uint32_t restoredAt = EventTick(trace, "restored");
    for (const TraceRecord& r : RecordsOf(trace, "main")) {
        if (r.message == WM_LBUTTONDBLCLK && static_cast<int32_t>(r.tick - minimizedAt) > 0) {
            EXPECT_GT(static_cast<int32_t>(r.tick - restoredAt), 0) << "a double click at tick " << r.tick;
        }
    }
    EXPECT_EQ(CountEvents(trace, "restored"), 1) << "restored by the player alone";
    EXPECT_EQ(CountEvents(trace, "selected 28"), 1);
    EXPECT_GT(static_cast<int32_t>(EventTick(trace, "selected 28") - restoredAt), 0);
    const std::string log = Log();
    EXPECT_EQ(LogCount(log, " skip what=pick reason=minimized"), 1u) << log;
    EXPECT_EQ(LogCount(log, " pick hero=28"), 1u) << log;
}

// The client hangs for 20 s right after the lobby's first double click. The
// step's next click meets the silence and is not sent; nothing is posted in
// the hang to run late when the client wakes; the next 30 s tick after it
// plays the lobby again and the cycle goes on.
TEST_F(HandsOffEndToEnd, HungGameGetsNothingNowAndNothingLate) {
    PlaythroughOptions options;
    options.simArgs = "--load-ms=1000 --match-ms=120000 --hang=dbl:543:51,20000";
    ASSERT_TRUE(StartPlaythrough(run, options)) << PlaythroughSummary(run);
    ASSERT_TRUE(AwaitGameEvent(run, "hang begins", 20000)) << PlaythroughSummary(run);
    ASSERT_TRUE(AwaitGameEvent(run, "hang ends", 30000)) << PlaythroughSummary(run);
    // The tick 30 s after the start plays the lobby again.
    ASSERT_TRUE(AwaitGameEvent(run, "state pick", 45000)) << PlaythroughSummary(run);
    ASSERT_TRUE(AwaitGameEvent(run, "picked 28", 30000)) << PlaythroughSummary(run);
    EXPECT_EQ(CloseProgramWindow(run, ShowBoundMs), 0u);

    const Trace trace = ReadTrace(run.sim.tracePath);
    const uint32_t hangBegins = EventTick(trace, "hang begins");
    const uint32_t hangEnds = EventTick(trace, "hang ends");
    ASSERT_GT(hangEnds - hangBegins, 15000u);
    for (const TraceRecord& r : trace.records) {
        if (!IsInput(r)) continue;
        // Handled in the hang: impossible for a client that sleeps, so
        // this would be a broken trace.
        EXPECT_FALSE(static_cast<int32_t>(r.tick - hangBegins) > 0 && static_cast<int32_t>(hangEnds - r.tick) > 0)
            << "message " << MessageName(r.message) << " handled at " << r.tick;
        // Posted while the client slept, so handled late.
        if (r.posted == 0) continue;
        EXPECT_FALSE(static_cast<int32_t>(r.posted - hangBegins) > 0 && static_cast<int32_t>(hangEnds - r.posted) > 0)
            << "message " << MessageName(r.message) << " posted at " << r.posted << " in the hang, handled at "
            << r.tick;
        EXPECT_LT(r.tick - r.posted, 1000u) << "message " << MessageName(r.message) << " waited in the queue";
    }
    // The lobby's start point was not clicked before the hang ended.
    bool startClickedInHang = false;
    for (const TraceRecord& r : RecordsOf(trace, "main"))
        if (r.message == WM_LBUTTONDBLCLK && r.lParam == ((420u << 16) | 931u) &&
            static_cast<int32_t>(r.tick - hangEnds) < 0)
            startClickedInHang = true;
    EXPECT_FALSE(startClickedInHang);
    const std::string log = Log();
    EXPECT_EQ(LogCount(log, " skip what=lobby reason=not-responding"), 1u) << log;
    EXPECT_EQ(LogCount(log, " game-not-responding pid="), 1u) << log;
    EXPECT_EQ(LogCount(log, " game-responding pid="), 1u) << log;
}

}  // namespace
