// The client comes and goes under the running program, in real time: input
// reaches the client and nothing else, a restarted client is played, and the
// start box cannot be used before the set-up has looked for the game.
#include <gtest/gtest.h>

#include "app/mainwindow.h"
#include "e2e/playthrough.h"
#include "gameio/mouse.h"
#include "support/dialogs.h"
#include "support/trace.h"
#include "support/wait.h"

namespace {
const char* const NotRunningText = "游戏未运行，请运行游戏！脚本会自动初始化！";

// Mouse messages waiting in this thread's queue for one of the windows.
int TakeMouseMessages(const std::vector<HWND>& windows) {
    int count = 0;
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        bool mouse = (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) || m.message == WM_CONTEXTMENU;
        for (HWND w : windows)
            if (mouse && m.hwnd == w) ++count;
    }
    return count;
}

// Whatever a failed assertion leaves running is ended, so that no stray
// process outlives the test and holds ctest's output pipe open.
struct Program {
    std::string dir;
    RunningProcess proc;
    Program() = default;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program() {
        if (proc.process) KillProgram(proc);
    }
};

struct SimGuard {
    GameSim& sim;
    ~SimGuard() { StopGameSim(sim); }
};

void StartProgramIn(Program& p, const std::string& name) {
    p.dir = MakeScratchDir(name);
    p.proc = StartProgram(CopyProgramTo(p.dir), "", p.dir);
}

DWORD CloseAndWait(Program& p, HWND main) {
    if (main) PostMessageA(main, WM_CLOSE, 0, 0);
    DWORD code = WaitForExit(p.proc, ShowBoundMs);
    if (code == STILL_ACTIVE) KillProgram(p.proc);
    else CloseProgram(p.proc);
    p.proc.process = nullptr;
    return code;
}

bool IsMouseInput(const TraceRecord& r) {
    return r.message >= WM_MOUSEFIRST && r.message <= WM_MOUSELAST && r.message != WM_MOUSEMOVE;
}
}  // namespace

// No game at all: the pick button, and the start box with the trial on, send
// nothing to the desktop's icon list, which window 0 means to the mouse
// layer. The shell's tree is a stand-in made here, so that its queue can be
// read.
TEST(EndToEndLifecycle, NoGameSendsNothingToTheDesktop) {
    if (FindWindowA("Progman", "Program Manager"))
        GTEST_SKIP() << "a real desktop shell runs here; its icon list belongs to another process";
    HWND shell = MakeWindow("Progman", "Program Manager", nullptr);
    HWND view = MakeWindow("SHELLDLL_DefView", nullptr, shell);
    HWND list = MakeWindow("SysListView32", "FolderView", view);
    ASSERT_TRUE(shell && view && list);
    TakeMouseMessages({shell, view, list});

    Program program;
    StartProgramIn(program, "no-game");
    ASSERT_NE(program.proc.process, nullptr);
    std::string title;
    HWND box = nullptr;
    WaitForMessageBox(program.proc.processId, ShowBoundMs, &title, &box);
    ASSERT_NE(box, nullptr) << "no start-up notice";
    AnswerMessageBox(box);
    EXPECT_EQ(WaitForMessageBox(program.proc.processId, ShowBoundMs, &title, &box), NotRunningText);
    ASSERT_NE(box, nullptr);
    AnswerMessageBox(box);
    HWND main = WaitForWindow(program.proc.processId, MainWindowTitle, ShowBoundMs);
    ASSERT_NE(main, nullptr);
    HWND trial = FindControl(main, "Button", 13, 271);
    HWND pickButton = FindControl(main, "Button", 9, 112);
    HWND start = FindControl(main, "Button", 30, 40);
    ASSERT_TRUE(trial && pickButton && start);
    SendMessageA(trial, BM_CLICK, 0, 0);
    ASSERT_EQ(SendMessageA(trial, BM_GETCHECK, 0, 0), BST_CHECKED);
    PostMessageA(pickButton, BM_CLICK, 0, 0);
    PostMessageA(start, BM_CLICK, 0, 0);
    // The trial's clicks come 2 s after the start box, the pick's after its
    // 3 s wait; the lobby step ends after its 5 s wait. Nothing may reach
    // the desktop in all that span: the span is the point.
    Sleep(12000);
    EXPECT_EQ(TakeMouseMessages({shell, view, list}), 0);
    EXPECT_EQ(CloseAndWait(program, main), 0u);

    // The stand-in is where window 0 leads, so the count above means something.
    PostMouse(0, 10, 20, MouseButton::Left, MouseAction::DoubleClick);
    EXPECT_EQ(TakeMouseMessages({list}), 4);
    DestroyWindow(shell);
}

// The client crashes during a match and a new one starts: the program drops
// the old one, finds the new one by itself and, with the start box still
// checked, plays it from its lobby at the next 30-second tick.
TEST(EndToEndLifecycle, RestartedClientIsPlayedFromItsLobby) {
    Playthrough run;
    struct RunGuard {
        Playthrough& run;
        ~RunGuard() { EndPlaythrough(run); }
    } runGuard{run};
    PlaythroughOptions options;
    options.simArgs = "--load-ms=1000 --match-ms=600000";
    ASSERT_TRUE(StartPlaythrough(run, options)) << PlaythroughSummary(run);
    ASSERT_TRUE(AwaitGameEvent(run, "state match", 40000)) << PlaythroughSummary(run);
    KillProgram(run.sim.proc);
    Note(run, "the client crashed");
    // The loss is seen at the next step or tick; from then on the program
    // looks every second.
    const std::string logPath = run.programDir + "\\aobing.log";
    ASSERT_TRUE(WaitFor([&] { return ReadFileBytes(logPath).find(" game-lost ") != std::string::npos; }, 40000,
                        "game-lost in the log"))
        << ReadFileBytes(logPath);
    Note(run, "the program dropped the client");
    GameSim second = StartGameSim("--load-ms=1000");
    SimGuard secondGuard{second};
    ASSERT_NE(second.window, nullptr);
    DWORD shown = GetTickCount();
    Note(run, "a new client showed its window");
    const std::string found = " game-found pid=" + std::to_string(second.proc.processId) + " ";
    WaitFor([&] { return ReadFileBytes(logPath).find(found) != std::string::npos; }, ShowBoundMs,
            "game-found in the log");
    DWORD stored = GetTickCount() - shown;
    EXPECT_LT(stored, 5000u) << "the look-out polls every second";
    std::printf("new client stored %lu ms after its window showed\n", static_cast<unsigned long>(stored));
    // Lost at the latest at the next tick, found within a second, played at
    // the tick after that.
    bool picked = WaitForEvent(second.tracePath, "state pick", 75000);
    EXPECT_TRUE(picked) << "the new client was never played\n" << PlaythroughSummary(run);
    Trace trace = ReadTrace(second.tracePath);
    if (picked) {
        std::printf("new client: lobby clicks %lu ms after its window showed\n",
                    static_cast<unsigned long>(EventTick(trace, "state pick") - shown));
        std::vector<TraceRecord> clicks;
        for (const auto& r : RecordsOf(trace, "main"))
            if (IsMouseInput(r)) clicks.push_back(r);
        ASSERT_GE(clicks.size(), 6u);
        // The lobby's two double clicks come first.
        EXPECT_EQ(clicks[0].lParam, (51u << 16) | 543u);
        EXPECT_EQ(clicks[3].lParam, (420u << 16) | 931u);
    }
    EXPECT_EQ(CloseProgramWindow(run, ShowBoundMs), 0u);
}

// A person clicks the start box the moment the main window shows. The
// window shows only after the notice has been answered and the game looked
// for, so the click starts a cycle at once rather than at the first tick.
TEST(EndToEndLifecycle, StartClickedTheMomentTheWindowShowsPlaysAtOnce) {
    GameSim sim = StartGameSim("--load-ms=1000");
    SimGuard simGuard{sim};
    ASSERT_NE(sim.window, nullptr);
    Program program;
    StartProgramIn(program, "click-at-once");
    ASSERT_NE(program.proc.process, nullptr);
    DWORD answeredAt = 0, clickedAt = 0;
    bool windowBeforeNotice = false;
    HWND main = nullptr;
    WaitFor(
        [&] {
            if (!answeredAt) {
                HWND box = FindMessageBox(program.proc.processId, 0);
                if (box) {
                    AnswerMessageBox(box);
                    answeredAt = GetTickCount();
                }
            }
            if (!clickedAt && (main = WaitForWindow(program.proc.processId, MainWindowTitle, 0))) {
                HWND start = FindControl(main, "Button", 30, 40);
                if (start) {
                    windowBeforeNotice = answeredAt == 0;
                    PostMessageA(start, BM_CLICK, 0, 0);
                    clickedAt = GetTickCount();
                }
            }
            return answeredAt && clickedAt;
        },
        2 * ShowBoundMs, "the notice and then the main window");
    ASSERT_NE(answeredAt, 0u) << "no notice";
    ASSERT_NE(clickedAt, 0u) << "no main window";
    EXPECT_FALSE(windowBeforeNotice) << "the main window was usable before its notice";
    // 2 s frozen and the 5 s lobby wait; the first tick would come at 30 s.
    ASSERT_TRUE(WaitForEvent(sim.tracePath, "state pick", 25000)) << "not played before the first tick";
    Trace trace = ReadTrace(sim.tracePath);
    DWORD after = EventTick(trace, "state pick") - clickedAt;
    std::printf("lobby clicks %lu ms after the click\n", static_cast<unsigned long>(after));
    EXPECT_LT(after, 20000u);
    EXPECT_EQ(CloseAndWait(program, main), 0u);
}

namespace {
// Starts the program against whatever clients run, answers the notice and
// returns the main window; boxes after the notice are left to the caller.
HWND StartAndAnswerNotice(Program& program, const std::string& name) {
    StartProgramIn(program, name);
    if (!program.proc.process) return nullptr;
    HWND box = nullptr;
    WaitForMessageBox(program.proc.processId, ShowBoundMs, nullptr, &box);
    if (!box) return nullptr;
    AnswerMessageBox(box);
    return box;
}

int InputRecords(const GameSim& sim) {
    int n = 0;
    for (const auto& r : RecordsOf(ReadTrace(sim.tracePath), "main"))
        if (IsMouseInput(r) || r.message == WM_KEYDOWN || r.message == WM_KEYUP) ++n;
    return n;
}
}  // namespace

// A client whose nine places cannot be read is named in a box and gets no
// input, the trial's clicks included. It exits while that box is open; a
// client of the right build started meanwhile is taken silently and played.
TEST(EndToEndLifecycle, MismatchedClientIsNamedAndLeftAloneUntilAGoodOneComes) {
    GameSim hidden = StartGameSim("--hide-places");
    SimGuard hiddenGuard{hidden};
    ASSERT_NE(hidden.window, nullptr);
    ASSERT_TRUE(WaitForEvent(hidden.tracePath, "places hidden", ShowBoundMs));
    Program program;
    ASSERT_NE(StartAndAnswerNotice(program, "mismatch"), nullptr);
    std::string title;
    HWND box = nullptr;
    EXPECT_EQ(WaitForMessageBox(program.proc.processId, ShowBoundMs, &title, &box),
              "游戏版本与脚本不符，无法读取游戏数据，脚本不会操作游戏！");
    EXPECT_EQ(title, "提示");
    ASSERT_NE(box, nullptr);
    // The client goes while the box is open, and a good one comes.
    StopGameSim(hidden);
    GameSim good = StartGameSim("--load-ms=1000");
    SimGuard goodGuard{good};
    ASSERT_NE(good.window, nullptr);
    AnswerMessageBox(box);
    HWND main = WaitForWindow(program.proc.processId, MainWindowTitle, ShowBoundMs);
    ASSERT_NE(main, nullptr);
    HWND trial = FindControl(main, "Button", 13, 271);
    HWND start = FindControl(main, "Button", 30, 40);
    ASSERT_TRUE(trial && start);
    SendMessageA(trial, BM_CLICK, 0, 0);
    PostMessageA(start, BM_CLICK, 0, 0);
    // The start's own step began with the old client and ends; the next
    // tick plays the new one.
    EXPECT_TRUE(WaitForEvent(good.tracePath, "state pick", 50000)) << "the good client was never played";
    EXPECT_EQ(FindMessageBox(program.proc.processId, 0), nullptr) << "a box for the good client";
    EXPECT_EQ(InputRecords(hidden), 0);
    std::string log = ReadFileBytes(program.dir + "\\aobing.log");
    EXPECT_NE(log.find(" game-mismatch pid="), std::string::npos) << log;
    EXPECT_NE(log.find(" game-lost pid="), std::string::npos) << log;
    EXPECT_EQ(CloseAndWait(program, main), 0u);
}

// Two clients run. The one whose window was found is played, with its own
// process, and the other gets nothing; when the first one goes, the other
// is found and played.
TEST(EndToEndLifecycle, TwoClientsThePlayedOneGoesAndTheOtherIsPlayed) {
    GameSim first = StartGameSim("--load-ms=1000 --match-ms=600000");
    SimGuard firstGuard{first};
    GameSim second = StartGameSim("--load-ms=1000 --match-ms=600000");
    SimGuard secondGuard{second};
    ASSERT_TRUE(first.window && second.window);
    Program program;
    ASSERT_NE(StartAndAnswerNotice(program, "two-clients"), nullptr);
    HWND main = WaitForWindow(program.proc.processId, MainWindowTitle, ShowBoundMs);
    ASSERT_NE(main, nullptr);
    PostMessageA(FindControl(main, "Button", 30, 40), BM_CLICK, 0, 0);
    GameSim* played = nullptr;
    GameSim* other = nullptr;
    WaitFor(
        [&] {
            if (CountEvents(ReadTrace(first.tracePath), "state pick")) played = &first, other = &second;
            else if (CountEvents(ReadTrace(second.tracePath), "state pick")) played = &second, other = &first;
            return played != nullptr;
        },
        ShowBoundMs, "either client to be played");
    ASSERT_NE(played, nullptr) << "neither client was played";
    ASSERT_TRUE(WaitForEvent(played->tracePath, "state match", 30000));
    EXPECT_EQ(InputRecords(*other), 0) << "input went to the client that was not found";
    KillProgram(played->proc);
    EXPECT_TRUE(WaitForEvent(other->tracePath, "state pick", 75000)) << "the other client was never played";
    EXPECT_EQ(CloseAndWait(program, main), 0u);
}

namespace {
// Keys and clicks (not the real cursor's moves) that reached one of the
// client's windows.
int PlayedInput(const Trace& trace, const char* window) {
    int n = 0;
    for (const auto& r : RecordsOf(trace, window))
        if (IsMouseInput(r) || r.message == WM_KEYDOWN || r.message == WM_KEYUP) ++n;
    return n;
}
}  // namespace

// The client hides its window as its match begins and shows another of its
// own, as a client does that gives its login window up for its main window.
// The next 30-second tick follows it, without a loss, and the program's
// input goes to the new window only from then on.
TEST(EndToEndLifecycle, ClientWindowSwappedIsFollowedAtTheNextTick) {
    Playthrough run;
    struct RunGuard {
        Playthrough& run;
        ~RunGuard() { EndPlaythrough(run); }
    } runGuard{run};
    PlaythroughOptions options;
    options.simArgs = "--load-ms=1000 --match-ms=600000 --swap-window=match";
    ASSERT_TRUE(StartPlaythrough(run, options)) << PlaythroughSummary(run);
    ASSERT_TRUE(AwaitGameEvent(run, "window swapped", 40000)) << PlaythroughSummary(run);
    const std::string logPath = run.programDir + "\\aobing.log";
    const std::string changed = " game-window-changed pid=" + std::to_string(run.sim.proc.processId) + "\r\n";
    // The first tick comes 30 s after the start box was checked.
    WaitFor([&] { return ReadFileBytes(logPath).find(changed) != std::string::npos; }, 30000 + ShowBoundMs,
            "the program to follow the window");
    const std::string log = ReadFileBytes(logPath);
    ASSERT_NE(log.find(changed), std::string::npos) << log << PlaythroughSummary(run);
    EXPECT_EQ(log.find(" game-lost "), std::string::npos) << log;
    Note(run, "the program followed the window");

    // Both windows take their messages from one queue, so whatever was
    // posted to the hidden one before the follow has been handled by the
    // time the first input for the new one is.
    Trace trace;
    WaitFor(
        [&] {
            trace = ReadTrace(run.sim.tracePath);
            return PlayedInput(trace, "second") > 0;
        },
        ShowBoundMs, "input for the window shown");
    ASSERT_GT(PlayedInput(trace, "second"), 0) << "nothing reached the window shown\n" << PlaythroughSummary(run);
    const int hidden = PlayedInput(trace, "main");
    // The tick's movement goes on in the new window: its walk comes 8 s on.
    const int first = PlayedInput(trace, "second");
    WaitFor(
        [&] {
            trace = ReadTrace(run.sim.tracePath);
            return PlayedInput(trace, "second") > first + 2;
        },
        ShowBoundMs, "the walk in the window shown");
    EXPECT_GT(PlayedInput(trace, "second"), first + 2) << PlaythroughSummary(run);
    EXPECT_EQ(PlayedInput(trace, "main"), hidden) << "input went to the hidden window after the follow\n"
                                                  << PlaythroughSummary(run);
    EXPECT_EQ(CountEvents(trace, "window swapped"), 1);
    EXPECT_EQ(CloseProgramWindow(run, 15000), 0u);
}
