// The hands-off rules against the real system under Wine: a pointer moved on
// the display is the player's and keeps the cursor where it is, the
// program's own injection is not; a window that stops taking its messages
// reads as not responding within the question's time-out.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "bot/client.h"
#include "bot/input.h"
#include "bot/responsive.h"
#include "bot/steps.h"
#include "gameio/mouse.h"
#include "support/gamesim.h"
#include "support/programs.h"
#include "support/wait.h"
#include "support/xdotool.h"

namespace {

const int kLeft = 300, kTop = 200, kWidth = 400, kHeight = 300;
const UINT HangMessage = WM_APP + 1;
// A frame that lasts until the test ends it (FrameEnd set), within a bound.
const UINT HeldFrameMessage = WM_APP + 2;

// The stand-in game window lives on a thread of its own, as the game's lives
// in its own process: a hang of its thread must not hold the test's.
std::atomic<HWND> GameWindow{nullptr};
std::atomic<DWORD> GameThreadId{0};
HANDLE GameThread = nullptr;
// Hangs (or long frames) begun and ended by the game's thread.
std::atomic<int> HangsBegun{0}, HangsEnded{0};
HANDLE FrameEnd = nullptr;

LRESULT CALLBACK GameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == HangMessage) {
        ++HangsBegun;
        Sleep(static_cast<DWORD>(wParam));  // the hang itself
        ++HangsEnded;
        return 0;
    }
    if (message == HeldFrameMessage) {
        ++HangsBegun;
        WaitForSingleObject(FrameEnd, static_cast<DWORD>(wParam));
        ++HangsEnded;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

DWORD WINAPI GameThreadMain(void*) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = GameProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "HandsOffGame";
    wc.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, "HandsOffGame", "hands-off game", WS_POPUP | WS_VISIBLE, kLeft, kTop,
                                  kWidth, kHeight, nullptr, nullptr, wc.hInstance, nullptr);
    GameWindow = window;
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0) > 0) DispatchMessageA(&m);
    if (window) DestroyWindow(window);
    return 0;
}

class HandsOff : public testing::Test {
protected:
    static std::string scratch_;

    static void SetUpTestSuite() {
        scratch_ = MakeScratchDir("hands_off");
        FrameEnd = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        DWORD id = 0;
        GameThread = CreateThread(nullptr, 0, GameThreadMain, nullptr, 0, &id);
        GameThreadId = id;
        WaitFor([] { return GameWindow.load() != nullptr; }, ShowBoundMs, "the stand-in game's window");
    }
    static void TearDownTestSuite() {
        if (GameThreadId) PostThreadMessageA(GameThreadId, WM_QUIT, 0, 0);
        if (GameThread) {
            WaitForSingleObject(GameThread, 10000);
            CloseHandle(GameThread);
        }
        GameThread = nullptr;
        GameWindow = nullptr;
        if (FrameEnd) CloseHandle(FrameEnd);
        FrameEnd = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(GameWindow.load(), nullptr);
        ResetStepRules();
        ResetGameSilence();
        GameWindowHandle = static_cast<int32_t>(reinterpret_cast<intptr_t>(GameWindow.load()));
        GameProcessId = static_cast<int32_t>(GetCurrentProcessId());
        GameMismatch = 0;
        SetForegroundWindow(GameWindow);
    }
    void TearDown() override {
        GameProcessId = 0;
        GameWindowHandle = 0;
        ResetGameSilence();
    }
    // Waits until the system's last input is more than 3 s old and the
    // rules give the glide to us again. Wine may stamp the display's motion
    // a little after it happened, so the wait follows the stamp rather than
    // the move; the game's thread takes pending display events in (and Wine
    // stamps them) when it next handles a message, so it is asked first.
    static bool OutwaitThePlayer() {
        return WaitFor(
            [] {
                DWORD_PTR result = 0;
                SendMessageTimeoutA(GameWindow, WM_NULL, 0, 0, SMTO_BLOCK, ShowBoundMs, &result);
                return GetTickCount() - LastInputTick() >= 3300 && GameShowsAt("glide", 100, 100);
            },
            ShowBoundMs, "3 s without input, and the glide ours again");
    }
    static bool MovePointerOnTheDisplay(int x, int y) {
        std::string printed;
        bool ran = RunXdotool("mousemove " + std::to_string(x) + " " + std::to_string(y), scratch_, 15000,
                              &printed);
        if (!ran) ADD_FAILURE() << "xdotool: " << printed;
        return ran;
    }
};
std::string HandsOff::scratch_;

// What the rules saw, for a failure's message.
std::string Seen() {
    POINT p = {kLeft + 100, kTop + 100};
    HWND under = WindowFromPoint(p);
    char text[240];
    snprintf(text, sizeof text,
             " (minimized %d, not responding %d, under the point %s, last input %lu ms ago, our own %lu ms ago)",
             IsIconic(GameWindow) ? 1 : 0, GameNotResponding() ? 1 : 0,
             under == GameWindow.load() ? "the game" : "another window",
             static_cast<unsigned long>(GetTickCount() - LastInputTick()),
             static_cast<unsigned long>(GetTickCount() - LastInjectionTick()));
    return text;
}

// The point lies inside the game; the system's last-input time is the
// truth about the player, and our own injections are told apart from it.
TEST_F(HandsOff, PlayersPointerKeepsTheCursorOursDoesNot) {
    EXPECT_TRUE(OutwaitThePlayer()) << "an idle player and a game in front" << Seen();

    // Our own: the cursor set and a glide inside the game, then asked at once.
    ASSERT_TRUE(SetCursorAt("glide", 50, 60));
    EXPECT_TRUE(GameShowsAt("glide", 100, 100)) << "our own cursor placement is not the player's" << Seen();
    ASSERT_TRUE(GlideCursorTo("glide", 120, 110));
    EXPECT_TRUE(GameShowsAt("glide", 100, 100)) << "our own glide is not the player's" << Seen();
    EXPECT_TRUE(GameUnderCursor("move")) << Seen();

    // The player's: a real pointer move on the display over the game, a
    // second after our own input (just after it, the player's hand and our
    // late-stamped own input cannot be told apart; the span is the scenario).
    WaitFor([] { return GetTickCount() - LastInjectionTick() >= 1000; }, ShowBoundMs, "our own input a second old");
    const uint32_t before = LastInputTick();
    // Two points, so that the pointer moves wherever an earlier run left it.
    ASSERT_TRUE(MovePointerOnTheDisplay(kLeft + 200, kTop + 150));
    ASSERT_TRUE(MovePointerOnTheDisplay(kLeft + 230, kTop + 170));
    // Wine stamps the motion when the game's thread takes it in.
    EXPECT_TRUE(WaitFor([&] { return LastInputTick() != before; }, ShowBoundMs, "the display's motion stamped"))
        << "the display's pointer motion is input to the system";
    EXPECT_FALSE(GameShowsAt("glide", 100, 100)) << "the player's pointer motion keeps the cursor" << Seen();
    EXPECT_FALSE(GameUnderCursor("move")) << Seen();

    // Quiet again for 3 s: the cursor is ours to move again.
    EXPECT_TRUE(OutwaitThePlayer()) << Seen();
}

// A game whose thread is busy while we glide (one long frame, as a busy game
// on a loaded machine has) takes the glide in, and has it stamped, only
// after that frame: still our own input, and still a game that answers at
// once, since the glide ends once the game has it.
TEST_F(HandsOff, OurGlideTakenInLateIsStillOursAndTheGameAnswers) {
    ASSERT_TRUE(OutwaitThePlayer()) << Seen();
    ASSERT_TRUE(SetCursorAt("glide", 50, 60));
    const int frames = HangsEnded;
    PostMessageA(GameWindow, HangMessage, 800, 0);
    ASSERT_TRUE(WaitFor([&] { return HangsBegun > frames; }, ShowBoundMs, "the game's long frame"));
    ASSERT_TRUE(GlideCursorTo("glide", 120, 110));
    EXPECT_TRUE(GameShowsAt("glide", 100, 100)) << "a glide taken in late is ours" << Seen();
    EXPECT_TRUE(GameUnderCursor("move")) << Seen();
    EXPECT_FALSE(GameNotResponding()) << "the game was only busy with our own glide";
}

// Ends the held frame once the cursor has reached the screen column *arg.
DWORD WINAPI EndTheFrameOnceAcross(void* arg) {
    const LONG x = *static_cast<const LONG*>(arg);
    WaitFor(
        [&] {
            POINT p = {};
            return GetCursorPos(&p) && p.x == x;
        },
        ShowBoundMs, "the glide across");
    SetEvent(FrameEnd);
    return 0;
}

// A glide whose first leg the game's thread, busy with a long frame, takes in
// only once the second has begun: the display's echo of every move across
// then puts the cursor back on the first leg's row while the glide goes down,
// so move after move down ends on the same row. The cursor is pulled, not
// held still: the glide goes on and reaches its point.
TEST_F(HandsOff, GlidePulledBackByItsOwnLateEchoStillReachesThePoint) {
    ASSERT_NE(FrameEnd, nullptr);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(OutwaitThePlayer()) << Seen();
        ASSERT_TRUE(SetCursorAt("glide", 2, 2)) << Seen();
        // The placement's own echo in, so that the glide starts as ours.
        ASSERT_TRUE(OutwaitThePlayer()) << Seen();
        ResetEvent(FrameEnd);
        const int frames = HangsBegun;
        PostMessageA(GameWindow, HeldFrameMessage, static_cast<WPARAM>(ShowBoundMs), 0);
        ASSERT_TRUE(WaitFor([&] { return HangsBegun > frames; }, ShowBoundMs, "the game's long frame"));
        // The frame ends once the glide has gone across.
        POINT corner = {kWidth - 3, kHeight - 3};
        ClientToScreen(GameWindow, &corner);
        LONG across = corner.x;
        HANDLE watcher = CreateThread(nullptr, 0, EndTheFrameOnceAcross, &across, 0, nullptr);
        ASSERT_NE(watcher, nullptr);
        const bool glided = GlideCursorTo("glide", kWidth - 3, kHeight - 3);
        const std::string seen = Seen();
        SetEvent(FrameEnd);
        WaitForSingleObject(watcher, ShowBoundMs);
        CloseHandle(watcher);
        ASSERT_TRUE(glided) << "a glide pulled back by its own echo" << seen;
        EXPECT_TRUE(WaitFor([] { return CursorStandsAt(GameWindowHandle, kWidth - 3, kHeight - 3); }, ShowBoundMs,
                            "the cursor at the glide's point"));
    }
}

// The rest of the screen is not the game: a point outside the client area,
// or the game minimized.
TEST_F(HandsOff, PointsOffTheGameAndAMinimizedGameAreNotTheGames) {
    EXPECT_FALSE(GameShowsAt("glide", kWidth + 20, 10)) << "right of the window";
    EXPECT_FALSE(GameShowsAt("glide", 10, -30)) << "above the window";
    ShowWindowAsync(GameWindow, SW_MINIMIZE);
    ASSERT_TRUE(WaitFor([] { return IsIconic(GameWindow) != FALSE; }, ShowBoundMs, "the game minimized"));
    EXPECT_FALSE(GameShowsAt("glide", 100, 100));
    ShowWindowAsync(GameWindow, SW_RESTORE);
    ASSERT_TRUE(WaitFor([] { return !IsIconic(GameWindow); }, ShowBoundMs, "the game restored"));
}

// A game thread that sleeps takes no message: the question gives up within
// its time-out, no input is posted, and the game answers again once awake.
TEST_F(HandsOff, WindowThatStopsPumpingReadsAsNotResponding) {
    BeginStep("lobby");
    EXPECT_TRUE(GameTakesInput());
    const int hangs = HangsEnded;
    PostMessageA(GameWindow, HangMessage, 4000, 0);
    ASSERT_TRUE(WaitFor([&] { return HangsBegun > hangs; }, ShowBoundMs, "the game's hang"));
    const DWORD asked = GetTickCount();
    EXPECT_FALSE(PressKey('B')) << "no key for a game that does not answer";
    const DWORD held = GetTickCount() - asked;
    EXPECT_GE(held, 400u) << "the question waits for its time-out";
    EXPECT_LT(held, 2500u) << "and not the system's 5 s";
    EXPECT_TRUE(GameNotResponding());
    // Once the hang is over the game answers again.
    ASSERT_TRUE(WaitFor([&] { return HangsEnded > hangs; }, ShowBoundMs, "the game's hang to end"));
    BeginStep("lobby");
    EXPECT_TRUE(GameTakesInput());
    EXPECT_FALSE(GameNotResponding());
}

// Whose window shows at a point of a game in another process, in the real
// z-order: the program's own windows over the game let the glide see it
// (a press would still click them), but only with the game right below
// them; another program's window anywhere between, above ours or below,
// covers it.
namespace {
HWND RootAt(HWND game, int32_t x, int32_t y) {
    POINT p = {x, y};
    ClientToScreen(game, &p);
    return GetAncestor(WindowFromPoint(p), GA_ROOT);
}

void Raise(HWND window) {
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
}

// Raises window until it is the top one at the game's client point (x, y):
// a window that another process has just shown may still come to the front
// after ours when that process is slow to take its own activation in (the
// emulated machine), so one raise proves nothing.
bool RaiseUntilOnTop(HWND window, HWND game, int32_t x, int32_t y, const char* what) {
    return WaitFor(
        [&] {
            if (RootAt(game, x, y) == window) return true;
            Raise(window);
            return RootAt(game, x, y) == window;
        },
        ShowBoundMs, what);
}

// A window of this process over the game's client point (x, y), size wide.
HWND OwnWindowOver(HWND game, int32_t x, int32_t y, int size) {
    POINT p = {x, y};
    ClientToScreen(game, &p);
    // Of a class that takes its clicks (a static control lets them through
    // to what lies below, and so does WindowFromPoint).
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "OwnOverGame";
    RegisterClassA(&wc);
    HWND own = CreateWindowExA(WS_EX_TOOLWINDOW, "OwnOverGame", "ours", WS_POPUP | WS_VISIBLE, p.x - size / 2,
                               p.y - size / 2, size, size, nullptr, nullptr, wc.hInstance, nullptr);
    if (own) Raise(own);
    return own;
}
}  // namespace

TEST(WhatShowsOverTheGame, OwnWindowsCountOnlyRightAboveTheGame) {
    GameSim game = StartGameSim("--title=first --children");
    // A failed assertion leaves no client behind to hold the test's output
    // open (ctest would wait for it until its time-out).
    struct Stop {
        GameSim& sim;
        ~Stop() { StopGameSim(sim); }
    } stopGame{game};
    ASSERT_NE(game.window, nullptr);
    const HWND g = game.window;
    const int32_t handle = static_cast<int32_t>(reinterpret_cast<intptr_t>(g));
    // The aim point, and a point of the client's grandchild window (client
    // 15..40, 565..590) under a small window of ours.
    HWND own = OwnWindowOver(g, 512, 349, 100);
    HWND ownOverChild = OwnWindowOver(g, 20, 570, 10);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(ownOverChild, nullptr);
    ASSERT_TRUE(RaiseUntilOnTop(own, g, 512, 349, "our window on top at the aim point"));
    ASSERT_TRUE(RaiseUntilOnTop(ownOverChild, g, 20, 570, "our small window on top over the game's grandchild"));
    ASSERT_EQ(RootAt(g, 512, 349), own) << "our window is on top at the aim point";
    struct Case {
        const char* name;
        int32_t x, y;
        bool shows, beneathOurs;
    };
    const Case oursOverTheGame[] = {
        {"our window over the aim point", 512, 349, false, true},
        {"our window's corner", 512 - 49, 349 - 49, false, true},
        {"just past our window", 512 + 51, 349, true, true},
        {"ours over a child of the game's child", 20, 570, false, true},
        {"a child of the game", 60, 590, true, true},
        {"the open game", 100, 100, true, true},
        {"off the game", 1100, 100, false, false},
    };
    for (const Case& c : oursOverTheGame) {
        EXPECT_EQ(WindowShowsAt(handle, c.x, c.y), c.shows) << c.name;
        EXPECT_EQ(GameShowsBeneathOwnWindowsAt(handle, c.x, c.y), c.beneathOurs) << c.name;
    }

    // Another program's window over the whole game and over ours.
    GameSim other = StartGameSim("--title=second");
    Stop stopOther{other};
    ASSERT_NE(other.window, nullptr);
    ASSERT_TRUE(RaiseUntilOnTop(other.window, g, 512, 349, "the other program's window on top"));
    EXPECT_FALSE(GameShowsBeneathOwnWindowsAt(handle, 512, 349)) << "another program's window over ours";
    EXPECT_FALSE(GameShowsBeneathOwnWindowsAt(handle, 100, 100)) << "another program's window alone";
    EXPECT_FALSE(WindowShowsAt(handle, 100, 100));

    // Ours brought over it, as the main window comes up from the icon over
    // the player's video: the video still hides the game.
    ASSERT_TRUE(RaiseUntilOnTop(own, g, 512, 349, "ours raised over the other program's window"));
    EXPECT_FALSE(GameShowsBeneathOwnWindowsAt(handle, 512, 349)) << "ours over another program's window";
    EXPECT_FALSE(GameShowsBeneathOwnWindowsAt(handle, 100, 100));
    StopGameSim(other);

    // Gone again: ours lies right over the game.
    ASSERT_TRUE(WaitFor([&] { return RootAt(g, 100, 100) == g; }, ShowBoundMs, "the other program's window gone"));
    ASSERT_EQ(RootAt(g, 512, 349), own);
    EXPECT_TRUE(GameShowsBeneathOwnWindowsAt(handle, 512, 349)) << "ours right over the game";
    DestroyWindow(ownOverChild);
    DestroyWindow(own);
}

}  // namespace
