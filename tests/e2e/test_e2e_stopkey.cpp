// Ctrl+F12 pressed on the display while the game client has the focus, as a
// player back at the keyboard would press it: it stops the unattended loop
// and starts it again. And the program without the key when another
// program holds it.
#include <gtest/gtest.h>

#include "e2e/playthrough.h"
#include "support/trace.h"
#include "support/xdotool.h"

namespace {
const char* const ClientTitle = "stopkey-client";

// The lobby's double clicks (the automation's first input of a cycle) that
// reached the client after `from`.
int LobbyClicksAfter(const Trace& trace, uint32_t from) {
    int clicks = 0;
    for (const auto& r : RecordsOf(trace, "main"))
        if (static_cast<int32_t>(r.tick - from) > 0 && r.message == WM_LBUTTONDBLCLK &&
            r.lParam == (51u << 16 | 543u))
            ++clicks;
    return clicks;
}

// Whatever the automation sent the client after `from`: every record but
// the pressed Ctrl+F12 itself (the client has the focus) and cursor motion.
std::vector<TraceRecord> AutomationInputAfter(const Trace& trace, uint32_t from) {
    std::vector<TraceRecord> input;
    for (const auto& r : RecordsOf(trace, "main")) {
        if (static_cast<int32_t>(r.tick - from) <= 0 || !WithoutStrayMoves(r)) continue;
        bool key = r.message >= WM_KEYFIRST && r.message <= WM_KEYLAST;
        if (key && (r.wParam == VK_CONTROL || r.wParam == VK_F12)) continue;
        input.push_back(r);
    }
    return input;
}

class StopKey : public ::testing::Test {
protected:
    Playthrough run;
    void TearDown() override {
        EndPlaythrough(run);
        std::printf("%s", PlaythroughSummary(run).c_str());
    }
    bool Press(const char* what) {
        std::string printed;
        bool ran = RunXdotool(std::string("search --name '^") + ClientTitle +
                                  "$' windowfocus --sync key ctrl+F12",
                              run.programDir, 15000, &printed);
        Note(run, std::string("pressed Ctrl+F12 ") + what + (ran ? "" : " (xdotool: " + printed + ")"));
        return ran;
    }
};

TEST_F(StopKey, StopsTheLoopAndStartsItAgain) {
    PlaythroughOptions options;
    // The match outlasts the first 30-second tick (which would walk the
    // hero) and ends soon after, so that a restart finds the lobby.
    options.simArgs = std::string("--title=") + ClientTitle + " --load-ms=1000 --match-ms=30000";
    ASSERT_TRUE(StartPlaythrough(run, options)) << PlaythroughSummary(run);
    // F1 ends the first ultimate: nothing waits now, the loop is idle.
    ASSERT_TRUE(AwaitGameEvent(run, "cast F1", 40000));
    ASSERT_EQ(StartBoxState(run.mainWindow), BST_CHECKED);
    // The program posts F1's release right behind its press, and the client
    // logs the cast on the press: beside a busy core the release came in
    // after the stop was marked, and read as input after the stop.
    ASSERT_TRUE(WaitFor(
        [&] {
            for (const auto& r : RecordsOf(ReadTrace(run.sim.tracePath), "main"))
                if (r.message == WM_KEYUP && r.wParam == VK_F1) return true;
            return false;
        },
        ShowBoundMs, "F1's release in the client's trace"));

    DWORD stopped = GetTickCount();
    ASSERT_TRUE(Press("to stop"));
    ASSERT_TRUE(AwaitStartBox(run.mainWindow, BST_UNCHECKED, ShowBoundMs)) << "the box did not clear";
    ASSERT_TRUE(AwaitGameEvent(run, "match-over", 30000));
    // Well past the 30-second tick, which would have sent the walk's B (or,
    // had the match ended first, the lobby's clicks): a span in which
    // nothing may come.
    while (static_cast<int32_t>(GetTickCount() - (run.startTick + 38000)) < 0) Sleep(200);
    Trace trace = ReadTrace(run.sim.tracePath);
    static const ExpectedMessage nothing[] = {{0}};
    EXPECT_MESSAGES(AutomationInputAfter(trace, stopped), nothing);
    EXPECT_EQ(StartBoxState(run.mainWindow), BST_UNCHECKED);

    DWORD restarted = GetTickCount();
    ASSERT_TRUE(Press("to start again"));
    ASSERT_TRUE(AwaitStartBox(run.mainWindow, BST_CHECKED, ShowBoundMs)) << "the box did not check";
    // Started as by a click: two seconds, then the lobby step from the top.
    ASSERT_TRUE(AwaitGameEvent(run, "picked 28", 20000, 2));
    trace = ReadTrace(run.sim.tracePath);
    EXPECT_EQ(LobbyClicksAfter(trace, restarted), 1);
    EXPECT_EQ(CloseProgramWindow(run, ShowBoundMs), 0u);
}

TEST_F(StopKey, HeldByAnotherProgramTheProgramGoesOnWithoutIt) {
    // This test holds the key first.
    ASSERT_TRUE(RegisterHotKey(nullptr, 7, MOD_CONTROL | MOD_NOREPEAT, VK_F12));
    PlaythroughOptions options;
    options.simArgs = std::string("--title=") + ClientTitle + " --load-ms=1000";
    bool started = StartPlaythrough(run, options);
    std::string log = ReadFileBytes(run.programDir + "\\aobing.log");
    EXPECT_NE(log.find(" error what=stop-key\r\n"), std::string::npos) << log;
    ASSERT_TRUE(started) << PlaythroughSummary(run);
    ASSERT_TRUE(AwaitGameEvent(run, "picked 28", 30000)) << "the loop runs without the key";

    // The key still belongs to this test, and the program's box stays as it is.
    ASSERT_TRUE(Press("held by the test"));
    bool delivered = false;
    WaitFor(
        [&] {
            MSG m;
            while (PeekMessageA(&m, nullptr, WM_HOTKEY, WM_HOTKEY, PM_REMOVE)) delivered |= m.wParam == 7;
            return delivered;
        },
        ShowBoundMs, "the test's own WM_HOTKEY");
    UnregisterHotKey(nullptr, 7);
    EXPECT_TRUE(delivered);
    EXPECT_EQ(StartBoxState(run.mainWindow), BST_CHECKED);
    EXPECT_EQ(CloseProgramWindow(run, ShowBoundMs), 0u);
}
}  // namespace
