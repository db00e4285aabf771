// The simulated client itself: its window, its trace and its game, which the
// other tests rely on.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "gameio/memory.h"
#include "support/gamesim.h"
#include "support/trace.h"
#include "support/wait.h"

namespace {
LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

void PostDoubleClick(HWND w, int x, int y) {
    PostMessageA(w, WM_MOUSEMOVE, 2, At(x, y));
    PostMessageA(w, WM_LBUTTONDOWN, 1, At(x, y));
    PostMessageA(w, WM_LBUTTONUP, 0, At(x, y));
    PostMessageA(w, WM_LBUTTONDBLCLK, 0, At(x, y));
}

void PostKeyPress(HWND w, WPARAM key) {
    PostMessageA(w, WM_KEYDOWN, key, 1);
    PostMessageA(w, WM_KEYUP, key, 0xC0000001);
}

// The built-in addresses of the places, and a start value for each int.
const struct {
    const char* name;
    uint32_t address;
    int32_t value;
} PlaceRows[] = {
    {"LobbyFlag", 0x017997B4, 11},     {"LobbyBlockFlag", 0x019C4DEC, 12}, {"LobbyOption", 0x017A59D4, 13},
    {"PickScreenFlag", 0x01700AA4, 14}, {"PickedHeroId", 0x01765B3C, 15},  {"PickConfirmFlag", 0x01130854, 16},
    {"InMatchFlag", 0x01118BBC, 17},   {"HeroLifeValue", 0x01146CF4, 18},  {"ExclusiveNameText", 0x012B2A6C, 0},
};

std::string SetEveryIntPlace() {
    std::string args;
    for (const auto& p : PlaceRows)
        if (p.value) args += " --set=" + std::string(p.name) + "=" + std::to_string(p.value);
    return args;
}

// Runs a client that should refuse its options; its complaint goes to a file
// (no box) and comes back with the exit code.
DWORD RunRefusedSim(const std::string& args, std::string& complaint) {
    std::string path = MakeScratchDir("gamesim-refused") + "\\stderr.txt";
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    HANDLE err = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
    std::string commandLine = "\"" + GameSimExePath() + "\" " + args;
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdError = si.hStdOutput = err;
    PROCESS_INFORMATION pi = {};
    DWORD code = STILL_ACTIVE;
    if (CreateProcessA(GameSimExePath().c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                       &si, &pi)) {
        CloseHandle(pi.hThread);
        if (WaitForSingleObject(pi.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
        GetExitCodeProcess(pi.hProcess, &code);
        CloseHandle(pi.hProcess);
    }
    CloseHandle(err);
    complaint = ReadFileBytes(path);
    return code;
}
}  // namespace

TEST(GameSim, WindowHasTheGameClientArea) {
    GameSim sim = StartGameSim("--title=GameSimWindowTest");
    ASSERT_NE(sim.window, nullptr);
    RECT client;
    GetClientRect(sim.window, &client);
    EXPECT_EQ(client.right, 1024);
    EXPECT_EQ(client.bottom, 640);
    char title[64] = {};
    GetWindowTextA(sim.window, title, sizeof(title));
    EXPECT_STREQ(title, "GameSimWindowTest");
    EXPECT_TRUE(GetClassLongA(sim.window, GCL_STYLE) & CS_DBLCLKS);
    StopGameSim(sim);
    EXPECT_EQ(CountEvents(ReadTrace(sim.tracePath), "exit"), 1);  // closed, not killed
}

TEST(GameSim, TracesPostedMessagesOfEveryWindow) {
    GameSim sim = StartGameSim("--children");
    ASSERT_NE(sim.window, nullptr);
    HWND child1 = FindWindowExA(sim.window, nullptr, "GameSim300Child", "child1");
    HWND child2 = FindWindowExA(sim.window, nullptr, "GameSim300Child", "child2");
    ASSERT_NE(child1, nullptr);
    ASSERT_NE(child2, nullptr);
    HWND grandchild = FindWindowExA(child1, nullptr, "GameSim300Child", "grandchild");
    ASSERT_NE(grandchild, nullptr);

    PostMessageA(sim.window, WM_MOUSEMOVE, 2, At(100, 200));
    PostMessageA(sim.window, WM_LBUTTONDOWN, 1, At(100, 200));
    PostMessageA(sim.window, WM_LBUTTONUP, 0, At(100, 200));
    PostMessageA(sim.window, WM_RBUTTONUP, 2, At(100, 200));  // DefWindowProc sends WM_CONTEXTMENU
    PostMessageA(sim.window, WM_SYSKEYDOWN, VK_MENU, 0x20380001);  // no menu loop: the game keeps Alt
    PostMessageA(sim.window, WM_SYSKEYUP, VK_MENU, 0xC0380001);
    PostKeyPress(child1, 'B');
    PostMessageA(child2, WM_CHAR, 'b', 0x00300001);
    PostMessageA(grandchild, WM_MOUSEWHEEL, 0xFF880010, At(300, 400));
    ASSERT_TRUE(WaitForTraceLines(sim.tracePath, 2 + 14, ShowBoundMs));

    Trace trace = ReadTrace(sim.tracePath);
    POINT screen = {100, 200};
    ClientToScreen(sim.window, &screen);
    const ExpectedMessage mainExpected[] = {
        {WM_MOUSEMOVE, 2, 0x00C80064},   {WM_LBUTTONDOWN, 1, 0x00C80064},
        {WM_LBUTTONUP, 0, 0x00C80064},   {WM_RBUTTONUP, 2, 0x00C80064},
        {WM_CONTEXTMENU, (uint32_t)(uintptr_t)sim.window, (uint32_t)MAKELPARAM(screen.x, screen.y)},
        {WM_SYSKEYDOWN, VK_MENU, 0x20380001}, {WM_SYSKEYUP, VK_MENU, 0xC0380001},
        // DefWindowProc hands the wheel on to the parent, and that to its own.
        {WM_MOUSEWHEEL, 0xFF880010, (uint32_t)At(300, 400)}, {0}};
    EXPECT_MESSAGES(RecordsOf(trace, "main"), mainExpected);
    static const ExpectedMessage child1Expected[] = {
        {WM_KEYDOWN, 'B', 1}, {WM_KEYUP, 'B', 0xC0000001}, {WM_MOUSEWHEEL, 0xFF880010, 0x0190012C}, {0}};
    EXPECT_MESSAGES(RecordsOf(trace, "child1"), child1Expected);
    static const ExpectedMessage child2Expected[] = {{WM_CHAR, 'b', 0, CheckWParam}, {0}};
    EXPECT_MESSAGES(RecordsOf(trace, "child2"), child2Expected);
    static const ExpectedMessage grandchildExpected[] = {{WM_MOUSEWHEEL, 0xFF880010, 0x0190012C}, {0}};
    EXPECT_MESSAGES(RecordsOf(trace, "grandchild"), grandchildExpected);
    StopGameSim(sim);
}

// An ordinary window, as a player's game is: what the client does not keep
// to itself goes to DefWindowProc, so a posted double click restores it when
// minimized, while keys and single clicks leave it minimized; and each line
// says where the real cursor stood.
TEST(GameSim, BehavesAsAnOrdinaryWindow) {
    GameSim sim = StartGameSim("--minimize=200");
    ASSERT_NE(sim.window, nullptr);
    ASSERT_TRUE(WaitForEvent(sim.tracePath, "minimized", ShowBoundMs));
    ASSERT_TRUE(IsIconic(sim.window));
    PostKeyPress(sim.window, 'B');
    PostMessageA(sim.window, WM_LBUTTONDOWN, 1, At(931, 550));
    PostMessageA(sim.window, WM_LBUTTONUP, 0, At(931, 550));
    PostMessageA(sim.window, WM_RBUTTONDOWN, 2, At(850, 476));
    PostMessageA(sim.window, WM_RBUTTONUP, 0, At(850, 476));
    ASSERT_TRUE(WaitForTraceLines(sim.tracePath, 2 + 1 + 7, ShowBoundMs));
    Sleep(200);  // a span in which the window must stay minimized
    EXPECT_TRUE(IsIconic(sim.window)) << "keys and single clicks leave a minimized window alone";
    EXPECT_EQ(CountEvents(ReadTrace(sim.tracePath), "restored"), 0);

    PostDoubleClick(sim.window, 931, 550);
    EXPECT_TRUE(WaitForEvent(sim.tracePath, "restored", ShowBoundMs));
    EXPECT_FALSE(IsIconic(sim.window));

    // The cursor, in the client's coordinates, as each message arrived.
    POINT at = {30, 40};
    ClientToScreen(sim.window, &at);
    SetCursorPos(at.x, at.y);
    PostKeyPress(sim.window, 'R');
    // The cursor's own move may come in too, before or after the key.
    TraceRecord keyUp;
    WaitFor(
        [&] {
            for (const TraceRecord& r : RecordsOf(ReadTrace(sim.tracePath), "main"))
                if (r.message == WM_KEYUP && r.wParam == 'R') keyUp = r;
            return keyUp.message != 0;
        },
        ShowBoundMs, "the R key's release in the trace");
    ASSERT_EQ(keyUp.message, (uint32_t)WM_KEYUP) << ReadFileBytes(sim.tracePath);
    EXPECT_TRUE(keyUp.hasCursor);
    EXPECT_EQ(keyUp.cursorX, 30);
    EXPECT_EQ(keyUp.cursorY, 40);
    StopGameSim(sim);
}

// Where a player keeps the game: centred on the screen.
TEST(GameSim, OpensCentredOnTheScreen) {
    GameSim sim = StartGameSim();
    ASSERT_NE(sim.window, nullptr);
    RECT r = {};
    GetWindowRect(sim.window, &r);
    const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    EXPECT_LE(abs((r.left + r.right) / 2 - screenW / 2), 2);
    EXPECT_LE(abs((r.top + r.bottom) / 2 - screenH / 2), 2);
    StopGameSim(sim);
}

TEST(GameSim, PlaysOneCycleAndLeavesOnAWrongHero) {
    GameSim sim = StartGameSim("--set=LobbyOption=1 --load-ms=100 --match-ms=1500");
    ASSERT_NE(sim.window, nullptr);
    PostDoubleClick(sim.window, 931, 420);
    ASSERT_TRUE(WaitForEvent(sim.tracePath, "state pick", ShowBoundMs));
    PostDoubleClick(sim.window, 670, 198);
    PostDoubleClick(sim.window, 745, 418);
    ASSERT_TRUE(WaitForEvent(sim.tracePath, "state match", ShowBoundMs));
    PostKeyPress(sim.window, 'R');
    ASSERT_TRUE(WaitForEvent(sim.tracePath, "cast R", ShowBoundMs));
    ASSERT_TRUE(WaitForEvent(sim.tracePath, "state lobby", ShowBoundMs, 2));
    Trace trace = ReadTrace(sim.tracePath);
    EXPECT_EQ(CountEvents(trace, "picked 16"), 1);
    EXPECT_LT(EventTick(trace, "cast R"), EventTick(trace, "match-over"));

    // Second match, left by Esc, the leave point and Enter.
    PostDoubleClick(sim.window, 931, 420);
    PostDoubleClick(sim.window, 817, 265);
    PostDoubleClick(sim.window, 745, 418);
    ASSERT_TRUE(WaitForEvent(sim.tracePath, "state match", ShowBoundMs, 2));
    PostKeyPress(sim.window, VK_ESCAPE);
    PostDoubleClick(sim.window, 509, 385);
    PostKeyPress(sim.window, VK_RETURN);
    ASSERT_TRUE(WaitForEvent(sim.tracePath, "left-match", ShowBoundMs));
    EXPECT_EQ(CountEvents(ReadTrace(sim.tracePath), "picked 28"), 1);
    StopGameSim(sim);
}

TEST(GameSim, DiffNamesMissingAndSpuriousMessages) {
    std::vector<TraceRecord> got = {{0, "main", WM_KEYDOWN, 'B', 1}, {0, "main", WM_KEYUP, 'C', 2}};
    static const ExpectedMessage want[] = {{WM_KEYDOWN, 'B', 1}, {WM_KEYUP, 'B', 2}, {0}};
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        EXPECT_FALSE(ExpectMessages(got, want, KeepAll, __FILE__, __LINE__));
    }
    ASSERT_EQ(failures.size(), 1);
    std::string text = failures.GetTestPartResult(0).message();
    EXPECT_NE(text.find("MISSING"), std::string::npos) << text;
    EXPECT_NE(text.find("SPURIOUS"), std::string::npos) << text;
    static const ExpectedMessage looser[] = {
        {WM_KEYDOWN, 'B', 0, CheckWParam}, {WM_CHAR, 0, 0, Optional}, {WM_KEYUP, 0, 0, AnyParams}, {0}};
    EXPECT_TRUE(ExpectMessages(got, looser, KeepAll, __FILE__, __LINE__));
}

TEST(GameSim, UnfinishedPickNeedsTheTwoConfirmingClicks) {
    GameSim sim = StartGameSim("--state=pick --set=PickConfirmFlag=1 --force-hero=5 --load-ms=100");
    ASSERT_NE(sim.window, nullptr);
    const uint32_t pid = sim.proc.processId;
    PostDoubleClick(sim.window, 817, 265);
    PostDoubleClick(sim.window, 745, 418);
    ASSERT_TRUE(WaitForEvent(sim.tracePath, "pick unfinished", ShowBoundMs));
    EXPECT_EQ(ReadGameInt(pid, 0x01765B3C), 0);  // PickedHeroId
    PostMessageA(sim.window, WM_LBUTTONDOWN, 1, At(749, 409));  // out of order: ignored
    PostMessageA(sim.window, WM_LBUTTONDOWN, 1, At(426, 429));
    PostMessageA(sim.window, WM_LBUTTONDOWN, 1, At(751, 407));  // within 3 px
    ASSERT_TRUE(WaitForEvent(sim.tracePath, "state match", ShowBoundMs));
    EXPECT_EQ(CountEvents(ReadTrace(sim.tracePath), "picked 5"), 1);  // the forced hero
    EXPECT_EQ(ReadGameInt(pid, 0x01765B3C), 5);
    EXPECT_EQ(ReadGameInt(pid, 0x01118BBC), 1);  // InMatchFlag
    EXPECT_EQ(ReadGameInt(pid, 0x01700AA4), 0);  // PickScreenFlag
    StopGameSim(sim);
}

TEST(GameSim, DeadHeroRevivesWithF) {
    GameSim sim = StartGameSim("--state=match --death-ms=200 --match-ms=60000");
    ASSERT_NE(sim.window, nullptr);
    const uint32_t pid = sim.proc.processId, life = 0x01146CF4;
    EXPECT_EQ(ReadGameInt(pid, life), 100);
    ASSERT_TRUE(WaitForEvent(sim.tracePath, "died", ShowBoundMs));
    EXPECT_EQ(ReadGameInt(pid, life), 0);
    PostKeyPress(sim.window, 'F');
    ASSERT_TRUE(WaitForEvent(sim.tracePath, "revive", ShowBoundMs));
    EXPECT_EQ(ReadGameInt(pid, life), 100);
    StopGameSim(sim);
}

TEST(GameSim, PlaceOffsetMovesEveryPlace) {
    for (int32_t offset : {0x100, -0x40}) {
        char option[48];
        std::snprintf(option, sizeof(option), "--place-offset=%s0x%X", offset < 0 ? "-" : "", offset < 0 ? -offset : offset);
        SCOPED_TRACE(option);
        GameSim sim = StartGameSim(std::string("--hidden ") + option + SetEveryIntPlace(), false);
        ASSERT_NE(sim.window, nullptr);
        const uint32_t pid = sim.proc.processId;
        for (const auto& p : PlaceRows) {
            SCOPED_TRACE(p.name);
            uint32_t moved = p.address + static_cast<uint32_t>(offset);
            EXPECT_EQ(ReadGameInt(pid, moved), p.value);
            EXPECT_EQ(ReadGameInt(pid, p.address), 0) << "nothing stays at the built-in address";
            EXPECT_EQ(WriteGameInt(pid, moved, 99), 1);
            EXPECT_EQ(ReadGameInt(pid, moved), 99);
        }
        StopGameSim(sim);
    }
}

TEST(GameSim, GameFollowsMovedPlaces) {
    const uint32_t offset = 0x100;
    GameSim sim = StartGameSim("--place-offset=0x100 --load-ms=100 --match-ms=60000");
    ASSERT_NE(sim.window, nullptr);
    const uint32_t pid = sim.proc.processId;
    // The lobby moves on only with LobbyOption at 1, read where it now is.
    ASSERT_EQ(WriteGameInt(pid, 0x017A59D4, 1), 1);  // the built-in address: no effect
    PostDoubleClick(sim.window, 931, 420);
    EXPECT_FALSE(WaitForEvent(sim.tracePath, "state pick", 1500));
    ASSERT_EQ(WriteGameInt(pid, 0x017A59D4 + offset, 1), 1);
    PostDoubleClick(sim.window, 931, 420);
    ASSERT_TRUE(WaitForEvent(sim.tracePath, "state pick", ShowBoundMs));
    EXPECT_EQ(ReadGameInt(pid, 0x01700AA4 + offset), 1);  // PickScreenFlag
    EXPECT_EQ(ReadGameInt(pid, 0x017997B4 + offset), 0);  // LobbyFlag
    PostDoubleClick(sim.window, 817, 265);
    PostDoubleClick(sim.window, 745, 418);
    ASSERT_TRUE(WaitForEvent(sim.tracePath, "state match", ShowBoundMs));
    EXPECT_EQ(ReadGameInt(pid, 0x01765B3C + offset), 28);  // PickedHeroId
    EXPECT_EQ(ReadGameInt(pid, 0x01118BBC + offset), 1);   // InMatchFlag
    EXPECT_EQ(ReadGameInt(pid, 0x01118BBC), 0);
    // A death written where HeroLifeValue now is: F revives.
    ASSERT_EQ(WriteGameInt(pid, 0x01146CF4 + offset, 0), 1);
    PostKeyPress(sim.window, 'F');
    ASSERT_TRUE(WaitForEvent(sim.tracePath, "revive", ShowBoundMs));
    EXPECT_EQ(ReadGameInt(pid, 0x01146CF4 + offset), 100);
    StopGameSim(sim);
}

TEST(GameSim, OffsetOutsideTheImageOrNotHexIsRefused) {
    std::string complaint;
    EXPECT_EQ(RunRefusedSim("--place-offset=0x100000", complaint), 3u);
    EXPECT_NE(complaint.find("LobbyBlockFlag"), std::string::npos) << complaint;  // the highest place
    EXPECT_EQ(RunRefusedSim("--place-offset=12q", complaint), 2u);
    EXPECT_NE(complaint.find("--place-offset=12q"), std::string::npos) << complaint;
}

// A client without the nine places: every place fails to read and to write
// from another process, while the game itself goes on.
TEST(GameSim, HiddenPlacesCannotBeReadOrWrittenFromAnotherProcess) {
    for (uint32_t offset : {0u, 0x100u}) {
        char option[32];
        std::snprintf(option, sizeof(option), " --place-offset=0x%X", offset);
        SCOPED_TRACE(option);
        GameSim sim = StartGameSim("--hide-places --set=LobbyOption=1" + SetEveryIntPlace() + option);
        ASSERT_NE(sim.window, nullptr);
        const uint32_t pid = sim.proc.processId;
        Trace trace = ReadTrace(sim.tracePath);
        ASSERT_GE(trace.events.size(), 2u);
        EXPECT_EQ(trace.events[1].text, "places hidden");
        for (const auto& p : PlaceRows) {
            SCOPED_TRACE(p.name);
            EXPECT_EQ(ReadGameInt(pid, p.address + offset), -1);
            EXPECT_EQ(WriteGameInt(pid, p.address + offset, 1), 0);
            EXPECT_EQ(WriteGameText(pid, p.address + offset, "x"), 0);
        }
        // Only the pages of the places go: the rest of the image still reads.
        EXPECT_EQ(ReadGameInt(pid, 0x01500000), 0);
        StopGameSim(sim);
    }
    GameSim sim = StartGameSim("--hide-places --set=LobbyOption=1 --load-ms=100");
    ASSERT_NE(sim.window, nullptr);
    PostDoubleClick(sim.window, 931, 420);
    ASSERT_TRUE(WaitForEvent(sim.tracePath, "state pick", ShowBoundMs));
    PostDoubleClick(sim.window, 817, 265);
    PostDoubleClick(sim.window, 745, 418);
    ASSERT_TRUE(WaitForEvent(sim.tracePath, "state match", ShowBoundMs));
    StopGameSim(sim);
}

namespace {
// Whether the window answers a sent message within timeoutMs, as a caller
// that asks whether the game responds would see it.
bool Answers(HWND window, UINT timeoutMs) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &result) != 0;
}

// The first record of this message (and wParam, and lParam) in the trace.
const TraceRecord* FindRecord(const Trace& trace, uint32_t message, uint32_t wParam, uint32_t lParam) {
    for (const auto& r : trace.records)
        if (r.message == message && r.wParam == wParam && r.lParam == lParam) return &r;
    return nullptr;
}

// Waits until the trace holds this message at this point `occurrence` times.
bool WaitForRecord(const std::string& path, uint32_t message, uint32_t lParam, int occurrence, DWORD timeoutMs) {
    return WaitFor(
        [&] {
            int n = 0;
            for (const auto& r : ReadTrace(path).records)
                if (r.message == message && r.lParam == lParam) ++n;
            return n >= occurrence;
        },
        timeoutMs, nullptr);
}

// Position of the first event with this text, or -1.
int EventIndex(const Trace& trace, const std::string& text) {
    for (size_t i = 0; i < trace.events.size(); ++i)
        if (trace.events[i].text == text) return static_cast<int>(i);
    return -1;
}

std::string StartedEvent(const GameSim& sim) { return "started " + std::to_string(sim.proc.processId); }
}  // namespace

TEST(GameSim, TraceReaderTakesEveryLineForm) {
    std::string path = MakeScratchDir("gamesim-trace-reader") + "\\trace.txt";
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("100 event started 7\n"
          "120 main 0100 00000042 00000001 115\r\n"  // with its posted time
          "130 child1 0201 00000001 00C80064 -\n"    // sent: no time of its own
          "140 main 0101 00000042 C0000001\n"        // a line from before the field
          "150 event cast B\n"
          "160 main 0100 00000052 00000001 15",      // still being written
          f);
    fclose(f);
    Trace trace = ReadTrace(path);
    ASSERT_EQ(trace.records.size(), 3u);
    const struct { uint32_t tick; const char* window; uint32_t message, wParam, lParam, posted; } want[] = {
        {120, "main", 0x100, 0x42, 1, 115},
        {130, "child1", 0x201, 1, 0x00C80064, 0},
        {140, "main", 0x101, 0x42, 0xC0000001, 0},
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TraceRecord& r = trace.records[i];
        EXPECT_EQ(r.tick, want[i].tick);
        EXPECT_EQ(r.window, want[i].window);
        EXPECT_EQ(r.message, want[i].message);
        EXPECT_EQ(r.wParam, want[i].wParam);
        EXPECT_EQ(r.lParam, want[i].lParam);
        EXPECT_EQ(r.posted, want[i].posted);
    }
    ASSERT_EQ(trace.events.size(), 2u);
    EXPECT_EQ(trace.events[0].text, "started 7");
    EXPECT_EQ(trace.events[1].tick, 150u);
    EXPECT_EQ(trace.events[1].text, "cast B");
}

// Input that did not wait carries a posted time just before its handling.
TEST(GameSim, PostedTimeOfInputThatDidNotWait) {
    GameSim sim = StartGameSim("--state=match --match-ms=60000");
    ASSERT_NE(sim.window, nullptr);
    DWORD before = GetTickCount();
    PostKeyPress(sim.window, 'B');
    PostMessageA(sim.window, WM_RBUTTONDOWN, 2, At(850, 476));
    ASSERT_TRUE(WaitForEvent(sim.tracePath, "move 850 476", ShowBoundMs));
    DWORD after = GetTickCount();
    Trace trace = ReadTrace(sim.tracePath);
    int seen = 0;
    for (const auto& r : trace.records) {
        if (!WithoutStrayMoves(r)) continue;
        ++seen;
        SCOPED_TRACE(MessageName(r.message));
        EXPECT_GE(r.posted, before);
        EXPECT_LE(r.posted, r.tick);
        EXPECT_LE(r.tick, after);
    }
    EXPECT_EQ(seen, 3);
    StopGameSim(sim);
}

// A client that stops pumping its messages at a time: a sent message gets
// no answer until the hang ends; input posted meanwhile is handled after it.
TEST(GameSim, HangAtATime) {
    const uint32_t hangMs = 3000;
    GameSim sim = StartGameSim("--state=match --match-ms=60000 --hang=1000,3000");
    ASSERT_NE(sim.window, nullptr);
    ASSERT_TRUE(WaitForEvent(sim.tracePath, "hang begins", ShowBoundMs));
    PostKeyPress(sim.window, 'B');
    EXPECT_FALSE(Answers(sim.window, 500)) << "answered during the hang";
    ASSERT_TRUE(WaitForEvent(sim.tracePath, "hang ends", ShowBoundMs));
    EXPECT_TRUE(Answers(sim.window, ShowBoundMs)) << "no answer after the hang";
    ASSERT_TRUE(WaitForEvent(sim.tracePath, "cast B", ShowBoundMs));

    Trace trace = ReadTrace(sim.tracePath);
    EXPECT_EQ(CountEvents(trace, "hang begins"), 1);
    uint32_t started = EventTick(trace, StartedEvent(sim));
    uint32_t begins = EventTick(trace, "hang begins"), ends = EventTick(trace, "hang ends");
    EXPECT_LT(EventIndex(trace, "hang begins"), EventIndex(trace, "hang ends"));
    EXPECT_GE(begins - started, 900u) << "the hang came before its time";
    EXPECT_GE(ends - begins, hangMs - 100);
    const TraceRecord* key = FindRecord(trace, WM_KEYDOWN, 'B', 1);
    ASSERT_NE(key, nullptr);
    EXPECT_GE(key->posted, begins);
    EXPECT_LT(key->posted, ends);
    EXPECT_GE(key->tick, ends) << "handled during the hang";
    EXPECT_GT(EventIndex(trace, "cast B"), EventIndex(trace, "hang ends"));
    StopGameSim(sim);
}

// A hang right after the lobby's start double click: that click is handled
// first, input queued behind it waits for the whole hang, and the hang comes
// only once.
TEST(GameSim, HangAfterADoubleClick) {
    const uint32_t hangMs = 2500;
    GameSim sim = StartGameSim("--set=LobbyOption=1 --hang=dbl:931:420,2500");
    ASSERT_NE(sim.window, nullptr);
    // A sent message is answered before any posted one is handled: ask only
    // once the posted input is in the trace.
    PostDoubleClick(sim.window, 420, 931);  // another point (swapped): no hang
    PostMessageA(sim.window, WM_LBUTTONDOWN, 1, At(931, 420));  // a press there: no hang
    ASSERT_TRUE(WaitForRecord(sim.tracePath, WM_LBUTTONDOWN, At(931, 420), 1, ShowBoundMs));
    EXPECT_TRUE(Answers(sim.window, 1000)) << "hung without the double click";
    PostDoubleClick(sim.window, 931, 420);
    PostKeyPress(sim.window, 'B');
    ASSERT_TRUE(WaitForEvent(sim.tracePath, "hang begins", ShowBoundMs));
    EXPECT_FALSE(Answers(sim.window, 500)) << "answered during the hang";
    ASSERT_TRUE(WaitForEvent(sim.tracePath, "hang ends", ShowBoundMs));
    EXPECT_TRUE(Answers(sim.window, ShowBoundMs));
    PostDoubleClick(sim.window, 931, 420);
    ASSERT_TRUE(WaitForRecord(sim.tracePath, WM_LBUTTONDBLCLK, At(931, 420), 2, ShowBoundMs));
    EXPECT_TRUE(Answers(sim.window, 1000)) << "hung a second time";

    Trace trace = ReadTrace(sim.tracePath);
    EXPECT_EQ(CountEvents(trace, "hang begins"), 1);
    EXPECT_LT(EventIndex(trace, "state pick"), EventIndex(trace, "hang begins"));
    EXPECT_LT(EventIndex(trace, "hang begins"), EventIndex(trace, "hang ends"));
    uint32_t begins = EventTick(trace, "hang begins"), ends = EventTick(trace, "hang ends");
    EXPECT_GE(ends - begins, hangMs - 100);
    const TraceRecord* click = FindRecord(trace, WM_LBUTTONDBLCLK, 0, At(931, 420));
    ASSERT_NE(click, nullptr);
    EXPECT_LE(click->tick, begins);
    // Posted right behind the click, so at the latest as the hang began; it
    // waited in the queue the whole hang, as its two ticks show.
    const TraceRecord* key = FindRecord(trace, WM_KEYDOWN, 'B', 1);
    ASSERT_NE(key, nullptr);
    EXPECT_LE(key->posted, begins + 200);
    EXPECT_GE(key->tick, ends);
    EXPECT_GE(key->tick - key->posted, hangMs - 300);
    StopGameSim(sim);
}

// Minimized at a time and when a match begins; a minimized client still
// takes posted keys and clicks and acts on them.
TEST(GameSim, MinimizedWindowStillTakesPostedInput) {
    static const struct {
        const char* name;
        const char* args;
        bool pickFirst;  // reach the match by a pick
    } cases[] = {
        {"at a time", "--state=match --minimize=1500", false},
        {"when a match begins", "--state=pick --load-ms=300 --minimize=match", true},
    };
    static const ExpectedMessage castAndMove[] = {
        {WM_KEYDOWN, 'B', 1},     {WM_KEYUP, 'B', 0xC0000001},  {WM_KEYDOWN, 'D', 1},
        {WM_KEYUP, 'D', 0xC0000001}, {WM_KEYDOWN, 'R', 1},      {WM_KEYUP, 'R', 0xC0000001},
        {WM_KEYDOWN, VK_F1, 1},   {WM_KEYUP, VK_F1, 0xC0000001}, {WM_RBUTTONDOWN, 2, 0x01DC0352},
        {WM_RBUTTONUP, 0, 0x01DC0352},
        // Made by DefWindowProc from the button's release, far off the
        // screen with the window: no menu opens.
        {WM_CONTEXTMENU, 0, 0, AnyParams}, {0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameSim sim = StartGameSim(std::string(c.args) + " --match-ms=60000");
        ASSERT_NE(sim.window, nullptr);
        if (c.pickFirst) {
            Sleep(500);  // a span in which the client must not minimize
            EXPECT_FALSE(IsIconic(sim.window)) << "minimized before the match";
            PostDoubleClick(sim.window, 817, 265);
            PostDoubleClick(sim.window, 745, 418);
            ASSERT_TRUE(WaitForEvent(sim.tracePath, "state match", ShowBoundMs));
        }
        ASSERT_TRUE(WaitForEvent(sim.tracePath, "minimized", ShowBoundMs));
        EXPECT_TRUE(IsIconic(sim.window));
        Trace before = ReadTrace(sim.tracePath);
        size_t earlier = before.records.size();
        uint32_t minimized = EventTick(before, "minimized");
        if (c.pickFirst) {
            EXPECT_LT(EventIndex(before, "state match"), EventIndex(before, "minimized"));
        } else {
            EXPECT_GE(minimized - EventTick(before, StartedEvent(sim)), 1400u) << "minimized before its time";
        }

        for (WPARAM key : {WPARAM('B'), WPARAM('D'), WPARAM('R'), WPARAM(VK_F1)}) PostKeyPress(sim.window, key);
        PostMessageA(sim.window, WM_RBUTTONDOWN, 2, At(850, 476));
        PostMessageA(sim.window, WM_RBUTTONUP, 0, At(850, 476));
        // Eleven messages (the context menu the last of them) and five events.
        ASSERT_TRUE(WaitForTraceLines(sim.tracePath, before.records.size() + before.events.size() + 11 + 5, ShowBoundMs));
        Trace trace = ReadTrace(sim.tracePath);
        std::vector<TraceRecord> later(trace.records.begin() + earlier, trace.records.end());
        EXPECT_MESSAGES(later, castAndMove);
        for (const char* cast : {"cast B", "cast D", "cast R", "cast F1", "move 850 476"})
            EXPECT_EQ(CountEvents(trace, cast), 1) << cast;
        EXPECT_EQ(CountEvents(trace, "minimized"), 1);
        EXPECT_TRUE(IsIconic(sim.window));
        StopGameSim(sim);
    }
}

// Minimized as the selection screen shows, not in the lobby before it; the
// player restores it from the taskbar (another process's ShowWindow here),
// and the trace says so.
TEST(GameSim, MinimizedAsTheSelectionScreenShowsUntilThePlayerRestoresIt) {
    GameSim sim = StartGameSim("--minimize=pick --set=LobbyOption=1");
    ASSERT_NE(sim.window, nullptr);
    Sleep(300);
    EXPECT_FALSE(IsIconic(sim.window)) << "minimized in the lobby";
    PostDoubleClick(sim.window, 931, 420);
    ASSERT_TRUE(WaitForEvent(sim.tracePath, "minimized", 3000));
    EXPECT_TRUE(IsIconic(sim.window));
    ShowWindow(sim.window, SW_RESTORE);
    ASSERT_TRUE(WaitForEvent(sim.tracePath, "restored", 3000));
    EXPECT_FALSE(IsIconic(sim.window));
    const Trace trace = ReadTrace(sim.tracePath);
    EXPECT_LT(EventIndex(trace, "state pick"), EventIndex(trace, "minimized"));
    EXPECT_EQ(CountEvents(trace, "minimized"), 1);
    StopGameSim(sim);
}

// The window swapped at a time and when a match begins: a second top-level
// window of the process shows over the same place and the first is hidden.
// Both still play the game, each traced under its own name.
TEST(GameSim, SwappedWindowShowsASecondWindowThatPlays) {
    static const struct {
        const char* name;
        const char* args;
        bool pickFirst;
    } cases[] = {
        {"at a time", "--state=match --swap-window=1500", false},
        {"when a match begins", "--state=pick --load-ms=300 --swap-window=match", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameSim sim = StartGameSim(std::string(c.args) + " --match-ms=60000");
        // A failed assertion leaves no client behind to hold the test's output open.
        struct Stop {
            GameSim& sim;
            ~Stop() { StopGameSim(sim); }
        } stop{sim};
        ASSERT_NE(sim.window, nullptr);
        if (c.pickFirst) {
            Sleep(500);
            EXPECT_TRUE(IsWindowVisible(sim.window)) << "swapped before the match";
            PostDoubleClick(sim.window, 817, 265);
            PostDoubleClick(sim.window, 745, 418);
            ASSERT_TRUE(WaitForEvent(sim.tracePath, "state match", 3000));
        }
        ASSERT_TRUE(WaitForEvent(sim.tracePath, "window swapped", 5000));
        EXPECT_FALSE(IsWindowVisible(sim.window));
        EXPECT_TRUE(IsWindow(sim.window));
        HWND second = nullptr;
        for (HWND w = FindWindowExA(nullptr, nullptr, "GameSim300", nullptr); w;
             w = FindWindowExA(nullptr, w, "GameSim300", nullptr)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == sim.proc.processId && w != sim.window) second = w;
        }
        ASSERT_NE(second, nullptr);
        EXPECT_TRUE(IsWindowVisible(second));
        EXPECT_EQ(GetParent(second), nullptr);
        RECT a, b;
        GetWindowRect(sim.window, &a);
        GetWindowRect(second, &b);
        EXPECT_TRUE(EqualRect(&a, &b)) << "the second window stands where the first stood";
        Trace before = ReadTrace(sim.tracePath);
        if (!c.pickFirst) {
            EXPECT_GE(EventTick(before, "window swapped") - EventTick(before, StartedEvent(sim)), 1400u);
        }
        PostKeyPress(second, 'B');
        PostKeyPress(sim.window, 'D');
        ASSERT_TRUE(WaitForTraceLines(sim.tracePath, before.records.size() + before.events.size() + 4 + 2, 3000));
        Trace trace = ReadTrace(sim.tracePath);
        EXPECT_EQ(CountEvents(trace, "cast B"), 1);
        EXPECT_EQ(CountEvents(trace, "cast D"), 1);
        std::vector<WPARAM> keys[2];
        for (int i = 0; i < 2; ++i)
            for (const TraceRecord& r : RecordsOf(trace, i ? "second" : "main"))
                if (r.message == WM_KEYDOWN) keys[i].push_back(r.wParam);
        EXPECT_EQ(keys[0], std::vector<WPARAM>{WPARAM('D')});
        EXPECT_EQ(keys[1], std::vector<WPARAM>{WPARAM('B')});
        EXPECT_EQ(CountEvents(trace, "window swapped"), 1);
    }
}

TEST(GameSim, MalformedHangOrMinimizeIsRefused) {
    static const char* const refused[] = {
        "--hang=500",           "--hang=500,",         "--hang=500,0",         "--hang=x,500",
        "--hang=-5,500",        "--hang=dbl:931,500",  "--hang=dbl:931:42x,500", "--hang=dbl::420,500",
        "--hang=match,500",     "--minimize=",         "--minimize=soon",      "--minimize=dbl:1:2",
        "--minimize=12ms",      "--hang=pick,500",     "--minimize=picks",     "--swap-window=",
        "--swap-window=soon",   "--swap-window=dbl:1:2",
    };
    for (const char* option : refused) {
        SCOPED_TRACE(option);
        std::string complaint;
        EXPECT_EQ(RunRefusedSim(option, complaint), 2u);
        EXPECT_NE(complaint.find(option), std::string::npos) << complaint;
    }
    std::string complaint;
    EXPECT_EQ(RunRefusedSim("--minimize=100 --minimize=match", complaint), 2u);
    EXPECT_NE(complaint.find("twice"), std::string::npos) << complaint;
    EXPECT_EQ(RunRefusedSim("--swap-window=100 --swap-window=match", complaint), 2u);
    EXPECT_NE(complaint.find("twice"), std::string::npos) << complaint;
}
