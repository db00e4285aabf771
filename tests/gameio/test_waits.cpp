// Waits that keep the thread's window answering, and plain pauses that do not.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <thread>
#include <vector>

#include "gameio/waits.h"

namespace {
const UINT CountMessage = WM_APP + 1;   // counted
const UINT NestedMessage = WM_APP + 2;  // runs a 200 ms wait inside
const UINT QuitMessage = WM_APP + 3;    // posts WM_QUIT
const UINT NumberedMessage = WM_APP + 4;  // wParam: its number in a stream

std::atomic<int> Dispatched{0};
struct NumberSeen {
    int number;
    DWORD tick;
};
std::vector<NumberSeen> DispatchedNumbers;
DWORD NestedStart = 0, NestedEnd = 0;

LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case CountMessage: ++Dispatched; return 0;
    case NestedMessage:
        NestedStart = GetTickCount();
        TimedWait(200, WaitUnit::Milliseconds);
        NestedEnd = GetTickCount();
        return 0;
    case QuitMessage: PostQuitMessage(7); return 0;
    case NumberedMessage: DispatchedNumbers.push_back({static_cast<int>(wParam), GetTickCount()}); return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class Waits : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "WaitsTestWindow";
        RegisterClassA(&wc);
        window = CreateWindowExA(0, "WaitsTestWindow", "", 0, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        Dispatched = 0;
    }
    void TearDown() override {
        DestroyWindow(window);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {}
    }
    HWND window = nullptr;
};

double MillisecondsOf(void (*wait)(int32_t, WaitUnit), int32_t count, WaitUnit unit) {
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    wait(count, unit);
    QueryPerformanceCounter(&end);
    return (end.QuadPart - start.QuadPart) * 1000.0 / frequency.QuadPart;
}
}  // namespace

TEST(WaitDueTime, IsNegativeHundredsOfNanoseconds) {
    static const struct { int32_t count; int32_t unit; int64_t due; } cases[] = {
        {10, 0, -100000},           {10000, 1, -100000},       {1, 1, -10},
        {3, 2, -30000000},          {2, 3, -1200000000},       {1, 4, -36000000000},
        {1, 5, -864000000000},      {3, 7, -210000},           {5, 1000, -50000000},
        {0, 2, 0},                  {-2, 0, 20000},            {2147483647, 0, -21474836470000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WaitDueTime(c.count, static_cast<WaitUnit>(c.unit)), c.due)
            << "count " << c.count << " unit " << c.unit;
    }
}

TEST_F(Waits, CountBelowOneReturnsAtOnceAndDispatchesNothing) {
    static const struct { int32_t count; int32_t unit; } cases[] = {{0, 0}, {0, 1}, {0, 2}, {-1, 2}, {-1000, 0}};
    for (const auto& c : cases) {
        PostMessageA(window, CountMessage, 0, 0);
        double ms = MillisecondsOf(TimedWait, c.count, static_cast<WaitUnit>(c.unit));
        EXPECT_LT(ms, 50) << "count " << c.count << " unit " << c.unit;
        MSG msg;
        EXPECT_TRUE(PeekMessageA(&msg, window, CountMessage, CountMessage, PM_REMOVE))
            << "the posted message must still be queued; count " << c.count;
        EXPECT_EQ(Dispatched, 0);
    }
}

TEST_F(Waits, ShortWaitsLastAboutTheirTime) {
    static const struct { int32_t count; int32_t unit; double ms; } cases[] = {
        {10, 0, 10}, {10000, 1, 10}, {3, 7, 21}, {120, 0, 120}};
    for (const auto& c : cases) {
        double ms = MillisecondsOf(TimedWait, c.count, static_cast<WaitUnit>(c.unit));
        EXPECT_GE(ms, c.ms - 2) << "count " << c.count << " unit " << c.unit;
        EXPECT_LT(ms, c.ms + 400) << "count " << c.count << " unit " << c.unit;
    }
}

TEST_F(Waits, LongWaitDispatchesAStreamOfMessagesAndKeepsItsTime) {
    // A stream of numbered messages, about 100 a second, for as long as the
    // wait lasts. How many the sender manages, and how many arrive after
    // the wait's last wake-up, depend on the machine's speed (an emulated
    // one posts fewer and later), so the test checks what the wait does
    // with them: dispatched in order while it runs, none lost, and the
    // ones that came too late still queued, in order, for the main loop.
    std::atomic<bool> waitOver{false};
    std::atomic<int> posted{0};
    HWND target = window;
    DispatchedNumbers.clear();
    DWORD start = GetTickCount();
    std::thread sender([&] {
        for (int i = 0; i < 1000 && !waitOver; ++i) {
            PostMessageA(target, NumberedMessage, static_cast<WPARAM>(i), 0);
            ++posted;
            Sleep(10);  // the sender's pace: messages keep coming all through the wait
        }
    });
    double ms = MillisecondsOf(TimedWait, 2, WaitUnit::Seconds);
    waitOver = true;
    sender.join();
    EXPECT_GE(ms, 1990);
    EXPECT_LT(ms, 3000);

    std::vector<int> numbers;
    for (const auto& d : DispatchedNumbers) numbers.push_back(d.number);
    MSG msg;
    while (PeekMessageA(&msg, window, NumberedMessage, NumberedMessage, PM_REMOVE)) {
        numbers.push_back(static_cast<int>(msg.wParam));
    }
    ASSERT_EQ(static_cast<int>(numbers.size()), posted.load()) << "every message dispatched or still queued";
    for (size_t i = 0; i < numbers.size(); ++i) ASSERT_EQ(numbers[i], static_cast<int>(i)) << "in order";

    // Dispatched as they came, not in one batch at either end of the wait
    // (the window would not have answered for most of it).
    ASSERT_GE(DispatchedNumbers.size(), 2u);
    EXPECT_LT(DispatchedNumbers.front().tick - start, 1500u) << "answered before the wait's last quarter";
    EXPECT_GE(DispatchedNumbers.back().tick - start, 500u) << "answered after the wait's first quarter";
}

TEST_F(Waits, NestedWaitEndsBeforeTheOuterOne) {
    PostMessageA(window, NestedMessage, 0, 0);
    DWORD start = GetTickCount();
    TimedWait(50, WaitUnit::Milliseconds);
    DWORD end = GetTickCount();
    ASSERT_NE(NestedStart, 0u);
    EXPECT_LE(NestedEnd, end);
    EXPECT_GE(NestedEnd - NestedStart, 190u);
    EXPECT_GE(end - start, 190u);  // the outer wait could not return while the inner one ran
    EXPECT_LT(end - start, 1000u);
}

TEST_F(Waits, QuitPostedDuringAWaitIsLeftForTheMainLoop) {
    PostMessageA(window, QuitMessage, 0, 0);
    double ms = MillisecondsOf(TimedWait, 300, WaitUnit::Milliseconds);
    EXPECT_GE(ms, 290);
    EXPECT_LT(ms, 1500);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(Waits, PendingEventsAreDispatchedUpToAQuit) {
    PostMessageA(window, CountMessage, 0, 0);
    PostMessageA(window, CountMessage, 0, 0);
    PostQuitMessage(3);
    ProcessPendingEvents();
    EXPECT_EQ(Dispatched, 2);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    ProcessPendingEvents();  // an empty queue: returns
}

TEST_F(Waits, PlainPauseBlocksWithoutDispatching) {
    PostMessageA(window, CountMessage, 0, 0);
    auto pause = [](int32_t ms, WaitUnit) { PlainPause(ms); };
    EXPECT_LT(MillisecondsOf(pause, -5, WaitUnit::Milliseconds), 50);
    EXPECT_GE(MillisecondsOf(pause, 30, WaitUnit::Milliseconds), 28);
    EXPECT_EQ(Dispatched, 0);
}

TEST(TickCount, FollowsTheSystemClock) {
    uint32_t before = GetTickCount();
    uint32_t tick = TickCount();
    EXPECT_LE(tick - before, 100u);
}
