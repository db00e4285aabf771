// Real mouse input under a live display: cursor steps, cursor placement,
// injected clicks and their waits, seen through a low-level mouse hook.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>

#include "gameio/mouse.h"
#include "gameio/waits.h"
#include "input_recorder.h"

namespace {

// A borderless window, so its client origin is its own position. One for the
// whole suite: hiding a window under a display without a window manager
// costs seconds.
class ForegroundMouse : public testing::Test {
protected:
    static constexpr int kLeft = 200, kTop = 150;
    static HWND window_;
    static int32_t handle_;
    int screenWidth_ = 0, screenHeight_ = 0;

    static void SetUpTestSuite() {
        window_ = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "input target", WS_POPUP | WS_VISIBLE,
                                  kLeft, kTop, 400, 300, nullptr, nullptr, nullptr, nullptr);
        handle_ = (int32_t)(intptr_t)window_;
        Pump();
    }
    static void TearDownTestSuite() {
        if (window_) DestroyWindow(window_);
        window_ = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(window_, nullptr);
        screenWidth_ = GetSystemMetrics(SM_CXSCREEN);
        screenHeight_ = GetSystemMetrics(SM_CYSCREEN);
    }
    static void Pump() {
        MSG m;
        for (int i = 0; i < 5; ++i) {
            while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
            Sleep(5);
        }
    }
    static POINT Cursor() {
        POINT p = {};
        GetCursorPos(&p);
        return p;
    }
};
HWND ForegroundMouse::window_ = nullptr;
int32_t ForegroundMouse::handle_ = 0;

TEST_F(ForegroundMouse, ClientOriginOfABorderlessWindowIsItsPosition) {
    Point o = GetClientOrigin(handle_);
    EXPECT_EQ(o.x, kLeft);
    EXPECT_EQ(o.y, kTop);
}

TEST_F(ForegroundMouse, CursorInClientIsRelativeToTheOriginAndMayBeNegative) {
    struct Case { int sx, sy, cx, cy; } cases[] = {
        {kLeft + 50, kTop + 20, 50, 20},
        {kLeft, kTop, 0, 0},
        {kLeft - 10, kTop - 50, -10, -50},
        {kLeft + 399, kTop - 1, 399, -1},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(PlaceCursor(c.sx, c.sy));
        Point p = GetCursorInClient(handle_);
        EXPECT_EQ(p.x, c.cx) << "cursor at " << c.sx << "," << c.sy;
        EXPECT_EQ(p.y, c.cy) << "cursor at " << c.sx << "," << c.sy;
        Point screen = GetCursorInClient(0);
        EXPECT_EQ(screen.x, c.sx) << "window 0 gives the screen position";
        EXPECT_EQ(screen.y, c.sy);
    }
}

TEST_F(ForegroundMouse, SetCursorToClientIsExact) {
    struct Case { bool inWindow; int x, y, sx, sy; } cases[] = {
        {true, 0, 0, kLeft, kTop},
        {true, 123, 45, kLeft + 123, kTop + 45},
        {true, -20, -30, kLeft - 20, kTop - 30},
        {false, 640, 480, 640, 480},
    };
    for (const auto& c : cases) {
        SetCursorPos(5, 5);
        EXPECT_TRUE(SetCursorToClient(c.inWindow ? handle_ : 0, c.x, c.y));
        POINT p = Cursor();
        EXPECT_EQ(p.x, c.sx) << c.x << "," << c.y << (c.inWindow ? " in window" : " on screen");
        EXPECT_EQ(p.y, c.sy) << c.x << "," << c.y << (c.inWindow ? " in window" : " on screen");
    }
}

TEST_F(ForegroundMouse, SendMouseInputInsertsOneStampedRecord) {
    InputRecorder rec;
    ASSERT_TRUE(rec.Started()) << "no low-level mouse hook on this platform";
    ASSERT_TRUE(PlaceCursor(700, 500));
    rec.Clear();
    struct Case { uint32_t flags; int dx, dy; UINT message; } cases[] = {
        {MOUSEEVENTF_MOVE, 3, -2, WM_MOUSEMOVE},
        {MOUSEEVENTF_LEFTDOWN, 0, 0, WM_LBUTTONDOWN},
        {MOUSEEVENTF_LEFTUP, 0, 0, WM_LBUTTONUP},
        {MOUSEEVENTF_RIGHTDOWN, 0, 0, WM_RBUTTONDOWN},
        {MOUSEEVENTF_RIGHTUP, 0, 0, WM_RBUTTONUP},
        {MOUSEEVENTF_MIDDLEDOWN, 0, 0, WM_MBUTTONDOWN},
        {MOUSEEVENTF_MIDDLEUP, 0, 0, WM_MBUTTONUP},
    };
    for (const auto& c : cases) {
        DWORD before = GetTickCount();
        // The platform refuses a record whose size it does not expect.
        EXPECT_EQ(SendMouseInput(c.flags, c.dx, c.dy), 1u) << "flags " << c.flags;
        DWORD after = GetTickCount();
        auto events = rec.Events();
        ASSERT_EQ(events.size(), 1u) << "flags " << c.flags;
        EXPECT_EQ(events[0].message, c.message) << "flags " << c.flags;
        EXPECT_TRUE(events[0].injected);
        EXPECT_GE(events[0].time, before) << "flags " << c.flags;
        EXPECT_LE(events[0].time, after) << "flags " << c.flags;
        rec.Clear();
    }
    POINT p = Cursor();
    EXPECT_EQ(p.x, 703) << "relative move, not absolute";
    EXPECT_EQ(p.y, 498);
}

struct StepCase {
    const char* name;
    int startX, startY;
    int targetX, targetY;  // screen
};

// Each unit move is one event; the horizontal leg is finished before the
// vertical one starts, and the cursor stops on the target.
void CheckSteps(const StepCase& c, const std::vector<InjectedEvent>& events, POINT end) {
    int dx = c.targetX - c.startX, dy = c.targetY - c.startY;
    EXPECT_EQ(end.x, c.targetX) << c.name;
    EXPECT_EQ(end.y, c.targetY) << c.name;
    ASSERT_EQ(events.size(), (size_t)(std::abs(dx) + std::abs(dy))) << c.name;
    int x = c.startX, y = c.startY;
    for (size_t i = 0; i < events.size(); ++i) {
        if (i < (size_t)std::abs(dx)) x += dx < 0 ? -1 : 1;
        else y += dy < 0 ? -1 : 1;
        ASSERT_EQ(events[i].message, (UINT)WM_MOUSEMOVE) << c.name << " event " << i;
        ASSERT_EQ(events[i].point.x, x) << c.name << " event " << i;
        ASSERT_EQ(events[i].point.y, y) << c.name << " event " << i;
    }
}

TEST_F(ForegroundMouse, StepCursorToArrivesFromEverySide) {
    InputRecorder rec;
    ASSERT_TRUE(rec.Started()) << "no low-level mouse hook on this platform";
    const StepCase cases[] = {
        {"from above left", 400, 300, 460, 340},
        {"from below right", 520, 390, 460, 340},
        {"from below left", 410, 380, 460, 340},
        {"from above right", 500, 310, 460, 340},
        {"same row, from the left", 420, 340, 460, 340},
        {"same column, from below", 460, 371, 460, 340},
        {"one pixel right", 459, 340, 460, 340},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(PlaceCursor(c.startX, c.startY));
        rec.Clear();
        EXPECT_TRUE(StepCursorTo(0, c.targetX, c.targetY)) << c.name;
        CheckSteps(c, rec.Events(), Cursor());
    }
}

TEST_F(ForegroundMouse, StepCursorToUsesClientCoordinatesOfTheWindow) {
    InputRecorder rec;
    ASSERT_TRUE(rec.Started()) << "no low-level mouse hook on this platform";
    ASSERT_TRUE(PlaceCursor(kLeft + 300, kTop + 250));
    rec.Clear();
    StepCursorTo(handle_, 30, 40);
    CheckSteps({"client point", kLeft + 300, kTop + 250, kLeft + 30, kTop + 40}, rec.Events(),
               Cursor());
}

TEST_F(ForegroundMouse, StepCursorToSendsNothingWhenAlreadyThere) {
    InputRecorder rec;
    ASSERT_TRUE(rec.Started()) << "no low-level mouse hook on this platform";
    ASSERT_TRUE(PlaceCursor(kLeft + 30, kTop + 40));
    rec.Clear();
    StepCursorTo(handle_, 30, 40);
    StepCursorTo(0, kLeft + 30, kTop + 40);
    EXPECT_EQ(EventMessages(rec.Events()), "");
    POINT p = Cursor();
    EXPECT_EQ(p.x, kLeft + 30);
    EXPECT_EQ(p.y, kTop + 40);
}

// A cursor that one-unit moves leave where it is (here held at the screen's
// edge, as a locked desktop holds it) ends the glide after StillMovesBound
// such moves, not at the bound of 10,000, and the leg after it is not made.
TEST_F(ForegroundMouse, StepCursorToHeldStillEndsAfterTheStillMovesBound) {
    InputRecorder rec;
    ASSERT_TRUE(rec.Started()) << "no low-level mouse hook on this platform";
    struct Case {
        const char* name;
        int startX, startY, targetX, targetY;
        size_t moving;  // moves that carried the cursor
        int endX, endY;
    } const cases[] = {
        {"the horizontal leg at the right edge", screenWidth_ - 20, 300, screenWidth_ + 100, 315, 19,
         screenWidth_ - 1, 300},
        {"the vertical leg at the bottom edge", 500, screenHeight_ - 10, 520, screenHeight_ + 50, 20 + 9, 520,
         screenHeight_ - 1},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(PlaceCursor(c.startX, c.startY)) << c.name;
        rec.Clear();
        EXPECT_FALSE(StepCursorTo(0, c.targetX, c.targetY)) << c.name;
        // Read twice: once the glide has ended, and after the events are
        // fetched, so that a cursor moved back afterwards shows as such.
        const POINT ended = Cursor();
        auto events = rec.Events();
        POINT p = Cursor();
        EXPECT_EQ(p.x, c.endX) << c.name << "; as the glide ended: " << ended.x << "," << ended.y;
        EXPECT_EQ(p.y, c.endY) << c.name << "; as the glide ended: " << ended.x << "," << ended.y;
        ASSERT_EQ(events.size(), c.moving + StillMovesBound) << c.name;
        // The hook sees the move asked for, before the edge clips it.
        for (size_t i = 0; i < events.size(); ++i) ASSERT_EQ(events[i].message, (UINT)WM_MOUSEMOVE) << c.name;
    }
}

struct ClickCase {
    int32_t button, action;
    const char* expected;  // messages the hook sees, in order
};

TEST_F(ForegroundMouse, ClickMouseEventsByButtonAndAction) {
    InputRecorder rec;
    ASSERT_TRUE(rec.Started()) << "no low-level mouse hook on this platform";
    // Over the bare desktop corner, away from the test window.
    SetCursorPos(screenWidth_ - 5, screenHeight_ - 5);
    const ClickCase cases[] = {
        {0, 0, "0201 0202"},
        {1, 1, "0201 0202"},
        {1, 2, "0201 0202 0201 0202"},
        {1, 3, "0201"},
        {1, 4, "0202"},
        {2, 1, "0204 0205"},
        {2, 3, "0204"},
        {2, 4, "0205"},
        {3, 1, "0207 0208"},
        {3, 3, "0207"},
        {3, 4, "0208"},
        {4, 1, ""},
        {5, 1, ""},
        {6, 1, ""},
        {-1, 1, ""},
        {1, 5, ""},
        {2, 7, ""},
        {1, -1, ""},
    };
    for (const auto& c : cases) {
        rec.Clear();
        ClickMouse((MouseButton)c.button, (MouseAction)c.action, 0);
        EXPECT_EQ(EventMessages(rec.Events()), c.expected)
            << "button " << c.button << ", action " << c.action;
    }
}

DWORD Gap(const std::vector<InjectedEvent>& e, size_t i) { return e[i + 1].arrived - e[i].arrived; }

TEST_F(ForegroundMouse, RightDoubleClickHoldsAndWaitsTheDoubleClickTime) {
    InputRecorder rec;
    ASSERT_TRUE(rec.Started()) << "no low-level mouse hook on this platform";
    SetCursorPos(screenWidth_ - 5, screenHeight_ - 5);
    rec.Clear();
    DWORD doubleClick = GetDoubleClickTime();
    ClickMouse(MouseButton::Right, MouseAction::DoubleClick);
    auto e = rec.Events();
    ASSERT_EQ(EventMessages(e), "0204 0205 0204 0205");
    // Generous windows: the clock ticks coarsely and the machine is shared.
    EXPECT_GE(Gap(e, 0), 40u) << "default hold of 50 ms";
    EXPECT_GE(Gap(e, 1), doubleClick - 20) << "double-click time " << doubleClick;
    EXPECT_GE(Gap(e, 2), 40u) << "default hold of 50 ms";
    EXPECT_LT(Gap(e, 0), 1000u);
    EXPECT_LT(Gap(e, 1), doubleClick + 1500);
    EXPECT_LT(Gap(e, 2), 1000u);
}

TEST_F(ForegroundMouse, ClickMouseHoldsForTheGivenTime) {
    InputRecorder rec;
    ASSERT_TRUE(rec.Started()) << "no low-level mouse hook on this platform";
    SetCursorPos(screenWidth_ - 5, screenHeight_ - 5);
    rec.Clear();
    ClickMouse(MouseButton::Left, MouseAction::Click, 300);
    ClickMouse(MouseButton::Left, MouseAction::Click, 0);
    auto e = rec.Events();
    ASSERT_EQ(EventMessages(e), "0201 0202 0201 0202");
    EXPECT_GE(Gap(e, 0), 290u) << "hold of 300 ms";
    EXPECT_LT(Gap(e, 2), 100u) << "an explicit hold of 0 is no pause";
}

// A message posted before a click is handled only where the click lets
// messages flow: never between a button's press and its release, but in the
// gap between the two clicks of a double click. The handler marks the input
// stream with a move of its own, so the order shows where it ran.
const UINT MarkMessage = WM_APP + 7;

LRESULT CALLBACK MarkingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == MarkMessage) {
        SendMouseInput(MOUSEEVENTF_MOVE, 1, 0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND PlainWindow(const char* title, int left, int top, int width, int height, DWORD extended = 0,
                 HWND parent = nullptr) {
    static bool registered = false;
    if (!registered) {
        WNDCLASSA c = {};
        c.lpfnWndProc = MarkingProcedure;
        c.hInstance = GetModuleHandleA(nullptr);
        c.lpszClassName = "AobingPlainWindow";
        registered = RegisterClassA(&c) != 0;
    }
    DWORD style = parent ? WS_CHILD | WS_VISIBLE : WS_POPUP | WS_VISIBLE;
    return CreateWindowExA(extended, "AobingPlainWindow", title, style, left, top, width, height, parent,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
}

TEST_F(ForegroundMouse, NoMessageRunsBetweenPressAndReleaseButOneMayRunBetweenClicks) {
    HWND marker = PlainWindow("marker", 0, 0, 10, 10, WS_EX_TOOLWINDOW);
    ASSERT_NE(marker, nullptr);
    InputRecorder rec;
    ASSERT_TRUE(rec.Started()) << "no low-level mouse hook on this platform";
    struct Case {
        MouseAction action;
        const char* expected;
    } const cases[] = {
        {MouseAction::Click, "0204 0205 0200"},
        {MouseAction::DoubleClick, "0204 0205 0200 0204 0205"},
    };
    for (const Case& c : cases) {
        SetCursorPos(screenWidth_ - 50, screenHeight_ - 5);
        Pump();
        rec.Clear();
        PostMessageA(marker, MarkMessage, 0, 0);
        ClickMouse(MouseButton::Right, c.action, 200);
        Pump();
        EXPECT_EQ(EventMessages(rec.Events()), c.expected) << "action " << (int)c.action;
    }
    DestroyWindow(marker);
}

// Where real input would land: on the window, on a child of it, not where
// another window covers it, not off its client area, and never on a window
// that is minimized.
TEST_F(ForegroundMouse, WindowShowsAtTellsWhereInputReachesTheWindow) {
    HWND game = PlainWindow("game", 700, 100, 300, 200);
    ASSERT_NE(game, nullptr);
    HWND child = PlainWindow("child", 200, 150, 50, 30, 0, game);
    HWND cover = PlainWindow("cover", 700, 100, 100, 80, WS_EX_TOPMOST | WS_EX_TOOLWINDOW);
    ASSERT_NE(cover, nullptr);
    Pump();
    const int32_t handle = (int32_t)(intptr_t)game;
    struct Case {
        const char* name;
        int32_t x, y;
        bool reaches;
    } const cases[] = {
        {"open client area", 150, 120, true},
        {"a child window", 210, 160, true},
        {"under another window", 20, 20, false},
        {"off the client area", 400, 120, false},
        {"far off the screen", -32000, -32000, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowShowsAt(handle, c.x, c.y), c.reaches) << c.name;
        // No cursor goes off the screen: that row asks WindowShowsAt only.
        if (c.x <= -1000) continue;
        Point origin = GetClientOrigin(handle);
        // A cursor that will not settle fails the row (not an assertion: the
        // windows below must still go, or they cover the later tests).
        const bool placed = PlaceCursor(origin.x + c.x, origin.y + c.y);
        EXPECT_TRUE(placed) << c.name << ": the cursor did not settle";
        if (placed) {
            EXPECT_EQ(WindowUnderCursor(handle), c.reaches) << c.name << ", under the cursor";
            EXPECT_TRUE(CursorStandsAt(handle, c.x, c.y)) << c.name;
            EXPECT_FALSE(CursorStandsAt(handle, c.x + 1, c.y)) << c.name;
            EXPECT_FALSE(CursorStandsAt(handle, c.x, c.y - 1)) << c.name;
        }
    }
    EXPECT_FALSE(WindowShowsAt(0, 150, 120));
    EXPECT_FALSE(WindowMinimized(handle));
    ShowWindow(game, SW_MINIMIZE);
    Pump();
    EXPECT_TRUE(WindowMinimized(handle));
    DestroyWindow(cover);
    DestroyWindow(game);
    (void)child;
}

}  // namespace
