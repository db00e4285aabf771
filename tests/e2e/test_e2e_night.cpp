// The night as a player's PC spends it, told to the running program as
// Windows tells it: the session's lock and unlock, the system's sleep and
// wake (messages sent to the main window, since Wine itself neither locks
// nor sleeps), and the keep-awake item of the icon's menu, across a restart.
// The program runs with Wine's ntdll warnings on, which name every
// SetThreadExecutionState call's flags: the witness of what the system was
// really asked.
#include <gtest/gtest.h>
#include <windows.h>
#include <wtsapi32.h>

#include <cstdio>
#include <cstdlib>

#include "app/trayicon.h"
#include "e2e/playthrough.h"
#include "support/trace.h"

namespace {
const char* const WineChannels = "-all,warn+ntdll";

// The run log's lines of these kinds, without their time stamps, in order.
std::vector<std::string> LogLinesOf(const std::string& log, const std::vector<std::string>& kinds) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < log.size()) {
        size_t end = log.find("\r\n", at);
        if (end == std::string::npos) end = log.size();
        const std::string text = end - at > 24 ? log.substr(at + 24, end - at - 24) : "";
        for (const std::string& kind : kinds)
            if (text.compare(0, kind.size() + 1, kind + " ") == 0) lines.push_back(text);
        at = end + 2;
    }
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += "  " + l + "\n";
    return out;
}

// The flags of each SetThreadExecutionState call, as Wine's warning names
// them: "...:NtSetThreadExecutionState (0x80000001, 0x...): stub, harmless."
std::vector<std::string> ExecutionStateCalls(const Playthrough& run) {
    const std::string text = ReadFileBytes(run.programDir + "\\wine-messages.txt");
    const std::string mark = "NtSetThreadExecutionState (";
    std::vector<std::string> calls;
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) {
        size_t from = at + mark.size();
        calls.push_back(text.substr(from, text.find(',', from) - from));
    }
    return calls;
}

// Waits (up to ShowBoundMs) for the line to show in the run log after its
// first `from` bytes.
bool AwaitLogLine(const Playthrough& run, const std::string& line, size_t from = 0) {
    return WaitFor(
        [&] { return ReadFileBytes(run.programDir + "\\aobing.log").find(" " + line + "\r\n", from) != std::string::npos; },
        ShowBoundMs, line.c_str());
}

// As Windows sends them: sent, with a time-out, to the main window.
LRESULT Tell(const Playthrough& run, UINT message, WPARAM what) {
    DWORD_PTR answer = 0xDEAD;
    if (!SendMessageTimeoutA(run.mainWindow, message, what, 0, SMTO_NORMAL, 15000, &answer)) return -1;
    return static_cast<LRESULT>(answer);
}

bool IsInput(const TraceRecord& r) {
    return (r.message >= WM_KEYFIRST && r.message <= WM_KEYLAST) ||
           (r.message >= WM_MOUSEFIRST && r.message <= WM_MOUSELAST);
}

bool Before(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) < 0; }

// The R key's record that follows the n-th "cast R" event, with the real
// cursor's place then.
const TraceRecord* RKeyBefore(const Trace& trace, uint32_t eventTick) {
    const TraceRecord* last = nullptr;
    for (const TraceRecord& r : trace.records)
        if (r.message == WM_KEYDOWN && r.wParam == 'R' && !Before(eventTick, r.tick)) last = &r;
    return last;
}

class NightEndToEnd : public ::testing::Test {
protected:
    Playthrough first, second;
    void TearDown() override {
        EndPlaythrough(first);
        EndPlaythrough(second);
        std::printf("first run:\n%s", PlaythroughSummary(first).c_str());
        std::printf("second run:\n%s", PlaythroughSummary(second).c_str());
    }
};
}  // namespace

TEST_F(NightEndToEnd, LockedSleptWokenAndKeptAwakeAsChosen) {
    // Away from every window, so that only the program can move it.
    SetCursorPos(3, 3);
    PlaythroughOptions options;
    options.simArgs = "--title=night-client --load-ms=1000 --match-ms=300000";
    options.ultimatePeriod = "12";
    options.start = false;
    options.wineDebug = WineChannels;
    ASSERT_TRUE(StartPlaythrough(first, options)) << PlaythroughSummary(first);
    Playthrough& run = first;

    // Each way of locking and unlocking, and session events that are
    // neither, each after a locked and after an unlocked desktop.
    const WPARAM events[] = {WTS_SESSION_LOCK,      WTS_SESSION_LOGON,     WTS_SESSION_UNLOCK,
                             WTS_SESSION_LOGOFF,    WTS_CONSOLE_DISCONNECT, WTS_SESSION_REMOTE_CONTROL,
                             WTS_CONSOLE_CONNECT,   WTS_SESSION_CREATE,    WTS_REMOTE_DISCONNECT,
                             WTS_SESSION_TERMINATE, WTS_REMOTE_CONNECT,    WTS_SESSION_LOGON,
                             WTS_SESSION_LOCK};
    for (WPARAM e : events) EXPECT_EQ(Tell(run, WM_WTSSESSION_CHANGE, e), 0) << "event " << e;
    Note(run, "locked and unlocked the session every way; left it locked");
    const std::vector<std::string> desktop = {
        "desktop what=locked", "desktop what=unlocked", "desktop what=locked", "desktop what=unlocked",
        "desktop what=locked", "desktop what=unlocked", "desktop what=locked"};
    EXPECT_EQ(LogLinesOf(ReadFileBytes(run.programDir + "\\aobing.log"), {"desktop"}), desktop);
    EXPECT_TRUE(ExecutionStateCalls(run).empty()) << "asked before any start";

    // Started on the locked desktop: the system is kept awake, the keys go,
    // the pointer stays where it is.
    HWND startBox = FindControl(run.mainWindow, "Button", 30, 40);
    PostMessageA(startBox, BM_CLICK, 0, 0);
    run.startTick = GetTickCount();
    Note(run, "checked the start box");
    ASSERT_TRUE(AwaitLogLine(run, "power what=keep-awake state=on")) << PlaythroughSummary(run);
    EXPECT_EQ(ExecutionStateCalls(run), std::vector<std::string>{"0x80000001"});
    POINT before = {};
    GetCursorPos(&before);
    bool moved = false;
    POINT seen = before;
    const DWORD watchFrom = GetTickCount();
    // Bounds of a minute and more: on a loaded machine a routine can meet a
    // client too busy to answer and be left out, and the next comes a
    // period later.
    while (GetTickCount() - watchFrom < 90000 && CountEvents(ReadTrace(run.sim.tracePath), "cast F1") < 1) {
        POINT p = {};
        GetCursorPos(&p);
        if (p.x != before.x || p.y != before.y) {
            moved = true;
            seen = p;
        }
        Sleep(20);
    }
    Trace trace = ReadTrace(run.sim.tracePath);
    ASSERT_EQ(CountEvents(trace, "cast R"), 1) << PlaythroughSummary(run);
    EXPECT_FALSE(moved) << "the pointer went to " << seen.x << "," << seen.y << " on the locked desktop";
    const TraceRecord* lockedR = RKeyBefore(trace, EventTick(trace, "cast R"));
    ASSERT_NE(lockedR, nullptr);
    EXPECT_FALSE(lockedR->hasCursor && lockedR->cursorX == 512 && lockedR->cursorY == 349)
        << "R arrived with the cursor on the aim point";
    std::string log = ReadFileBytes(run.programDir + "\\aobing.log");
    EXPECT_NE(log.find(" skip what=glide reason=locked\r\n"), std::string::npos) << log;

    // Unlocked, the next routine glides again: the lock, not something
    // else, held the pointer.
    EXPECT_EQ(Tell(run, WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK), 0);
    Note(run, "unlocked the session");
    ASSERT_TRUE(AwaitGameEvent(run, "cast R", 90000, 2));
    trace = ReadTrace(run.sim.tracePath);
    const TraceRecord* unlockedR = RKeyBefore(trace, EventTick(trace, "cast R", 2));
    ASSERT_NE(unlockedR, nullptr);
    EXPECT_TRUE(unlockedR->hasCursor && unlockedR->cursorX == 512 && unlockedR->cursorY == 349)
        << "R arrived with the cursor at " << unlockedR->cursorX << "," << unlockedR->cursorY;

    // The system sleeps inside the next routine's 8 s wait, and wakes.
    const int bs = CountEvents(trace, "cast B");
    ASSERT_TRUE(AwaitGameEvent(run, "cast B", 40000, bs + 1));
    const DWORD suspending = GetTickCount();
    EXPECT_EQ(Tell(run, WM_POWERBROADCAST, PBT_APMSUSPEND), TRUE);
    const DWORD suspended = GetTickCount();
    Note(run, "told the program the system sleeps");
    // The sleep's own length: Wine's clock runs on, as a woken PC's tick count has.
    Sleep(3000);
    const DWORD resuming = GetTickCount();
    EXPECT_EQ(Tell(run, WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC), TRUE);
    EXPECT_EQ(Tell(run, WM_POWERBROADCAST, PBT_APMRESUMESUSPEND), TRUE);
    const DWORD resumed = GetTickCount();
    Note(run, "told the program the system woke (both notifications)");
    const int rs = CountEvents(ReadTrace(run.sim.tracePath), "cast R");
    ASSERT_TRUE(AwaitGameEvent(run, "cast R", 90000, rs + 1)) << "play did not go on after the wake";

    trace = ReadTrace(run.sim.tracePath);
    const uint32_t settled = resuming + 15000;
    for (const TraceRecord& r : trace.records) {
        if (!IsInput(r) || (r.message == WM_MOUSEMOVE && r.wParam == 0)) continue;
        const uint32_t sent = r.posted ? r.posted : r.tick;
        EXPECT_FALSE(Before(suspended, sent) && Before(sent, settled))
            << MessageName(r.message) << " " << r.wParam << " posted " << static_cast<int32_t>(sent - suspended)
            << " ms after the suspend";
    }
    EXPECT_TRUE(Before(settled, EventTick(trace, "cast R", rs + 1)));
    log = ReadFileBytes(run.programDir + "\\aobing.log");
    const std::vector<std::string> power = LogLinesOf(log, {"power"});
    ASSERT_EQ(power.size(), 3u) << Joined(power);
    EXPECT_EQ(power[0], "power what=keep-awake state=on");
    EXPECT_EQ(power[1], "power what=suspend");
    int slept = -1;
    ASSERT_EQ(std::sscanf(power[2].c_str(), "power what=resume slept=%d", &slept), 1) << power[2];
    EXPECT_GE(slept, 3);
    EXPECT_LE(slept, static_cast<int>((resumed - suspending) / 1000));
    // The game looked for again once the settle time had passed.
    const size_t resumeAt = log.find(" power what=resume ");
    EXPECT_NE(log.find(" game-found pid=", resumeAt), std::string::npos) << log.substr(resumeAt);

    // The item unchecked while playing: the request is given back at once,
    // and nothing more is asked, at the close either.
    PostMessageA(run.mainWindow, WM_COMMAND, TrayKeepAwake, 0);
    Note(run, "unchecked 挂机时不让电脑睡眠");
    ASSERT_TRUE(AwaitLogLine(run, "power what=keep-awake state=off"));
    ASSERT_EQ(CloseProgramWindow(run, 15000), 0u);
    log = ReadFileBytes(run.programDir + "\\aobing.log");
    const std::vector<std::string> afterClose = LogLinesOf(log, {"power"});
    ASSERT_EQ(afterClose.size(), 4u) << Joined(afterClose);
    EXPECT_EQ(afterClose[3], "power what=keep-awake state=off");
    EXPECT_NE(log.find(" sleeps=1"), std::string::npos) << "the summary counts the sleep";
    EXPECT_EQ(ExecutionStateCalls(run), (std::vector<std::string>{"0x80000001", "0x80000000"}));
    std::string ini = ReadFileBytes(run.programDir + "\\aobing.ini");
    EXPECT_NE(ini.find("\r\nKeepAwake=0\r\n"), std::string::npos) << ini;
    EndPlaythrough(first);

    // The next start in the same folder: the item comes back unchecked, so a
    // start asks the system nothing; the item's command then turns it on
    // (it would have turned a checked one off), and a stop gives it back.
    PlaythroughOptions again;
    again.simArgs = "--title=night-client-2 --load-ms=1000 --match-ms=300000";
    again.programDir = first.programDir;
    again.start = false;
    again.wineDebug = WineChannels;
    ASSERT_TRUE(StartPlaythrough(second, again)) << PlaythroughSummary(second);
    startBox = FindControl(second.mainWindow, "Button", 30, 40);
    PostMessageA(startBox, BM_CLICK, 0, 0);
    second.startTick = GetTickCount();
    Note(second, "checked the start box");
    ASSERT_TRUE(AwaitGameEvent(second, "picked 28", 30000)) << PlaythroughSummary(second);
    log = ReadFileBytes(second.programDir + "\\aobing.log");
    const size_t secondStart = log.rfind(" start\r\n");
    ASSERT_NE(secondStart, std::string::npos);
    EXPECT_EQ(log.find("keep-awake", secondStart), std::string::npos) << log.substr(secondStart);
    EXPECT_TRUE(ExecutionStateCalls(second).empty());

    PostMessageA(second.mainWindow, WM_COMMAND, TrayKeepAwake, 0);
    Note(second, "checked 挂机时不让电脑睡眠");
    ASSERT_TRUE(AwaitLogLine(second, "power what=keep-awake state=on", secondStart))
        << log.substr(secondStart);
    EXPECT_EQ(ExecutionStateCalls(second), std::vector<std::string>{"0x80000001"});
    PostMessageA(startBox, BM_CLICK, 0, 0);
    Note(second, "unchecked the start box");
    ASSERT_TRUE(AwaitLogLine(second, "power what=keep-awake state=off", secondStart));
    EXPECT_EQ(ExecutionStateCalls(second), (std::vector<std::string>{"0x80000001", "0x80000000"}));
    ASSERT_EQ(CloseProgramWindow(second, 15000), 0u);
    EXPECT_EQ(ExecutionStateCalls(second), (std::vector<std::string>{"0x80000001", "0x80000000"}))
        << "asked again at the close";
    ini = ReadFileBytes(second.programDir + "\\aobing.ini");
    EXPECT_NE(ini.find("\r\nKeepAwake=1\r\n"), std::string::npos) << ini;
}
