// The program as a whole, from its start to its main window: the splash fade,
// the start-up notice and the look-out for the game client.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/mainwindow.h"
#include "app/setup.h"
#include "support/screen.h"
#include "shell_run.h"
#include "skin_colours.h"
#include "support/dialogs.h"
#include "support/gamesim.h"

namespace {
// A change is seen at the first poll after it, so it happened after
// `before` (the poll that still saw the old value) and by `tick`.
struct AlphaSample {
    DWORD tick;
    DWORD before;
    int alpha;
};

struct StartWindowSearch {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK MatchStartWindow(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<StartWindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId || !(GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_LAYERED)) return TRUE;
    if (GetWindowTextLengthA(window) != 0) return TRUE;
    search->found = window;
    return FALSE;
}

// Samples the start window's alpha as fast as possible until the main
// window's set-up shows its first box (or, were the set-up to come late, the
// main window shows); every change is one sample.
std::vector<AlphaSample> SampleSplash(DWORD processId, DWORD* mainShownAt) {
    std::vector<AlphaSample> samples;
    HWND start = nullptr;
    DWORD begin = GetTickCount();
    DWORD lastPoll = begin;
    *mainShownAt = 0;
    while (GetTickCount() - begin < ShowBoundMs) {
        const DWORD poll = GetTickCount();
        if (!start) {
            StartWindowSearch search = {processId, nullptr};
            EnumWindows(MatchStartWindow, reinterpret_cast<LPARAM>(&search));
            start = search.found;
        }
        BYTE alpha = 0;
        DWORD flags = 0;
        if (start && GetLayeredWindowAttributes(start, nullptr, &alpha, &flags) && (flags & LWA_ALPHA) &&
            (samples.empty() || samples.back().alpha != alpha))
            samples.push_back({poll, lastPoll, alpha});
        HWND main = FindWindowA(nullptr, MainWindowTitle);
        DWORD owner = 0;
        if (main) GetWindowThreadProcessId(main, &owner);
        if ((owner == processId && IsWindowVisible(main)) || FindMessageBox(processId, 0)) {
            *mainShownAt = GetTickCount();
            break;
        }
        lastPoll = poll;
        Sleep(1);  // the sampling's pace, not a wait for anything
    }
    return samples;
}

// Whatever a test started ends with it, passed or failed: a client left
// running would be found by the next test's program copy, which expects
// none (or a hidden one), and each of that test's checks would fail after.
// The test works on these two, so they outlive every use of them.
struct EndsWithTheTest {
    GameSim sim;
    ProgramCopy copy;
    ~EndsWithTheTest() {
        KillProgram(copy.proc);
        StopGameSim(sim);
    }
};

// Message boxes of the process on screen now.
int CountBoxes(DWORD processId) { return CountProcessWindows(processId, "#32770", true); }

// The game is running with its window when the program starts: the splash
// fades in to 255 and out in steps of three to 0, the user sees the notice
// and nothing else, and closing the main window leaves the skin engine
// beside the program and takes the skin file away.
TEST(ShellRun, GameRunningAtStartSplashNoticeOnlyAndFilesAfterwards) {
    EndsWithTheTest started;
    GameSim& sim = started.sim;
    sim = StartGameSim();
    ASSERT_NE(sim.window, nullptr);
    ProgramCopy& copy = started.copy;
    copy = CopyProgram("game-running");
    Start(copy);
    ASSERT_NE(copy.proc.process, nullptr);

    DWORD mainShownAt = 0;
    std::vector<AlphaSample> samples = SampleSplash(copy.proc.processId, &mainShownAt);
    ASSERT_NE(mainShownAt, 0u) << "the main window's set-up never came";
    ASSERT_GE(samples.size(), 20u);
    size_t top = 0;
    while (top < samples.size() && samples[top].alpha != 255) ++top;
    ASSERT_LT(top, samples.size()) << "the fade in never reached 255";
    EXPECT_LE(samples.front().alpha, 40);
    for (size_t i = 1; i <= top; ++i) EXPECT_GT(samples[i].alpha, samples[i - 1].alpha) << "fade in, sample " << i;
    ASSERT_GT(samples.size(), top + 1) << "no fade out";
    for (size_t i = top + 1; i < samples.size(); ++i) {
        EXPECT_LT(samples[i].alpha, samples[i - 1].alpha) << "fade out, sample " << i;
        EXPECT_EQ((255 - samples[i].alpha) % 3, 0) << "fade out goes in steps of 3: " << samples[i].alpha;
    }
    EXPECT_EQ(samples.back().alpha, 0);
    // Generous windows: the fade in waits 255 x 10 ms, the pause is 3 s, the
    // fade out waits 85 x 10 ms. A span's start may have come up to one poll
    // before it was seen (an emulated machine beside a busy core polls every
    // 150 ms and saw a 3 s pause as 2,845 ms), so each lower bound takes the
    // span from the poll before its first change: longer than that it
    // cannot have been.
    DWORD fadeIn = samples[top].tick - samples.front().before;
    DWORD pause = samples[top + 1].tick - samples[top].before;
    DWORD total = mainShownAt - samples.front().before;
    EXPECT_GE(fadeIn, 2300u);
    EXPECT_GE(pause, 2900u);
    EXPECT_GE(total, 6200u);
    // No bound in milliseconds from above: a slow machine stretches every
    // 10 ms step alike (an emulated one beside a busy core took 30 s for
    // the whole). Measured against the fade in on the same machine, the
    // fade out's 85 steps and the main window's set-up still come in less
    // time than the fade in's 255.
    DWORD fadeInSeen = samples[top].tick - samples.front().tick;
    DWORD fadeOutAndSetUp = mainShownAt - samples[top + 1].tick;
    EXPECT_LE(fadeOutAndSetUp, fadeInSeen) << "the fade out and the set-up after it";
    printf("splash: %zu alpha samples, fade in %lu ms, pause+first step %lu ms (each from the poll before), "
           "total %lu ms (waits 6400 ms)\n",
           samples.size(), fadeIn, pause, total);

    HWND box = FindMessageBox(copy.proc.processId, ShowBoundMs);
    ASSERT_NE(box, nullptr);
    // The set-up runs before the main window shows: nobody can start the
    // automation before the notice has been read and the game looked for.
    HWND early = FindWindowA(nullptr, MainWindowTitle);
    EXPECT_FALSE(early && IsWindowVisible(early)) << "the main window shows before its notice";
    EXPECT_EQ(MessageBoxTitle(box), "注意事项");
    EXPECT_EQ(MessageBoxText(box), StartupNoticeText());
    // The box opens with the skin attached, so it is drawn in it too.
    SkinColours colours = ColoursOfSkin(ReadFileBytes(SKIN_FILE_PATH));
    Picture notice = CaptureClientShowing(box, [&](const Picture& p) { return p.At(2, 2) == colours.background; });
    SaveBitmap(CaptureWindow(box), ArtifactsDir() + "\\notice-skinned.bmp");
    EXPECT_EQ(notice.At(2, 2), colours.background);
    Answer(box);
    EXPECT_TRUE(NoBoxFor(copy.proc.processId, 3000)) << "with the game running only the notice shows";

    HWND main = WaitForMainWindow(copy.proc.processId);
    ASSERT_NE(main, nullptr);
    const RECT start = {30, 40, 206, 56};
    auto yellowIn = [&](const Picture& p) {
        int yellow = 0;
        for (int y = start.top; y < start.bottom; ++y)
            for (int x = start.left; x < start.right; ++x) yellow += Yellowish(p.At(x, y));
        return yellow;
    };
    // The controls are drawn one by one, each once the program gets to it.
    Picture client = CaptureClientShowing(
        main, [&](const Picture& p) { return CountReddish(p, AdvertArea) > 20 && yellowIn(p) > 20; });
    SaveBitmap(CaptureWindow(main), ArtifactsDir() + "\\main-window-skinned.bmp");
    EXPECT_EQ(client.At(3, 3), colours.background);
    EXPECT_GT(client.Count(AdvertArea, colours.background), 0);
    EXPECT_GT(CountReddish(client, AdvertArea), 20) << "the advert stays red";
    EXPECT_GT(yellowIn(client), 20) << "the start check box stays yellow";

    EXPECT_EQ(CloseMainWindow(copy), 0u);
    EXPECT_EQ(ReadFileBytes(copy.dir + "\\jedata.dll"), ReadFileBytes(JEDATA_DLL_PATH));
    EXPECT_FALSE(FileExists(copy.dir + "\\1.she"));
    StopGameSim(sim);
}

// The game is not running: the user is told so, and once the client shows
// its window the program says it is ready, once. A client that is running
// but has no window yet does not count.
TEST(ShellRun, GameStartedLaterIsFoundOnceItsWindowShows) {
    EndsWithTheTest started;
    ProgramCopy& copy = started.copy;
    copy = CopyProgram("game-later");
    Start(copy);
    DWORD pid = copy.proc.processId;
    HWND box = FindMessageBox(pid, ShowBoundMs);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box), StartupNoticeText());
    Answer(box);
    box = FindMessageBox(pid, ShowBoundMs);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxTitle(box), "提示");
    EXPECT_EQ(MessageBoxText(box), NotRunningText);
    Answer(box);
    EXPECT_TRUE(NoBoxFor(pid, 1500));

    GameSim& sim = started.sim;
    sim = StartGameSim("--hidden --show-after=2500", false);
    ASSERT_NE(sim.window, nullptr);
    DWORD visibleAt = 0, boxAt = 0;
    box = nullptr;
    WaitFor(
        [&] {
            box = FindMessageBox(pid, 0);
            if (box) boxAt = GetTickCount();
            if (!visibleAt && IsWindowVisible(sim.window)) visibleAt = GetTickCount();
            return box != nullptr;
        },
        ShowBoundMs, "the box that says the game was found");
    ASSERT_NE(box, nullptr) << "the game was never found";
    ASSERT_NE(visibleAt, 0u) << "found before its window showed";
    EXPECT_EQ(MessageBoxTitle(box), "提示");
    EXPECT_EQ(MessageBoxText(box), FoundText);
    // The poll looks every second; a slow machine takes seconds more to
    // open the box (3.3 s in the emulated machine beside a busy core), so
    // the bound only tells a poll that looks often from one that does not.
    EXPECT_LE(boxAt - visibleAt, 10000u) << "found by the one-second poll";
    printf("found %lu ms after the client's window showed\n", boxAt - visibleAt);
    // Held open while poll ticks would come: the poll must have stopped
    // before the box opened, or it would open another one over it. The span
    // is the point: three ticks in which nothing may happen.
    Sleep(3500);
    EXPECT_EQ(CountBoxes(pid), 1);
    Answer(box);
    EXPECT_TRUE(NoBoxFor(pid, 2500)) << "the success message shows once";
    EXPECT_EQ(CloseMainWindow(copy), 0u);
    StopGameSim(sim);
}

// The client's process runs at start-up but its window is not there yet:
// nothing to tell the user; the program keeps looking and reports success
// once the window shows.
TEST(ShellRun, GameWithoutWindowAtStartIsWatchedSilently) {
    EndsWithTheTest started;
    GameSim& sim = started.sim;
    sim = StartGameSim("--hidden", false);
    ASSERT_NE(sim.window, nullptr);
    ProgramCopy& copy = started.copy;
    copy = CopyProgram("game-hidden");
    Start(copy);
    DWORD pid = copy.proc.processId;
    HWND box = FindMessageBox(pid, ShowBoundMs);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box), StartupNoticeText());
    Answer(box);
    EXPECT_TRUE(NoBoxFor(pid, 2500)) << "neither 'not running' nor success while the window is hidden";
    // The window must stay hidden until the program has had its first look:
    // a window that shows before it is taken silently, as a game running at
    // start is. The main window shows once that look is over, which on a
    // slow (emulated) machine can be well after the notice closed; a box
    // from the look would hold it back.
    ASSERT_NE(WaitForMainWindow(pid), nullptr) << "the set-up after the notice never ended";
    EXPECT_TRUE(NoBoxFor(pid, 2500)) << "nothing said while the look-out goes on";

    ShowWindow(sim.window, SW_SHOWNOACTIVATE);
    box = FindMessageBox(pid, ShowBoundMs);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxTitle(box), "提示");
    EXPECT_EQ(MessageBoxText(box), FoundText);
    Answer(box);
    EXPECT_TRUE(NoBoxFor(pid, 2500));
    EXPECT_EQ(CloseMainWindow(copy), 0u);
    StopGameSim(sim);
}
}  // namespace
