// Posted keys and mouse messages as the simulated client receives them: each
// case is a table of the messages that must arrive, in order, compared with
// the client's trace.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <vector>

#include "gameio/keyboard.h"
#include "gameio/mouse.h"
#include "gameio/posting.h"
#include "support/gamesim.h"
#include "support/trace.h"
#include "support/wait.h"
#include "input_recorder.h"

namespace {

const uint32_t kSentinelMessage = WM_MOUSEHWHEEL;  // traced, never posted by the program
const uint32_t kSentinelWParam = 0x5E17;

// One client with two children and a grandchild for the whole suite; each
// case ends with a sentinel posted after its messages, and since posted
// messages arrive in order, the case's messages are those between the
// previous sentinel and this one.
class PostedInput : public testing::Test {
protected:
    static GameSim sim_;
    static size_t consumed_;
    static uint32_t sentinels_;

    static void SetUpTestSuite() {
        sim_ = StartGameSim("--children --title=PostedInputTest");
        if (!sim_.window) return;
        // Room to the left of and above the client area for negative points.
        SetWindowPos(sim_.window, nullptr, 100, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        ParkCursor();
    }
    static void TearDownTestSuite() { StopGameSim(sim_); }

    void SetUp() override {
        ASSERT_NE(sim_.window, nullptr) << "the simulated client did not start";
        ParkCursor();
        Collect();  // drop whatever arrived since the last case
    }

    // Outside the client's window, so that real cursor motion adds nothing.
    static void ParkCursor() {
        PlaceCursor(GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2);
    }

    static int32_t Handle() { return (int32_t)(intptr_t)sim_.window; }
    static HWND Child(HWND parent, const char* name) {
        return FindWindowExA(parent, nullptr, "GameSim300Child", name);
    }
    static Point Origin() {
        POINT p = {0, 0};
        ClientToScreen(sim_.window, &p);
        return {p.x, p.y};
    }

    // Everything that arrived since the last call, sentinels removed.
    static std::vector<TraceRecord> Collect() {
        ++sentinels_;
        PostMessageA(sim_.window, kSentinelMessage, kSentinelWParam, sentinels_);
        std::vector<TraceRecord> result;
        const bool found = WaitFor(
            [&] {
                Trace trace = ReadTrace(sim_.tracePath);
                for (size_t end = consumed_; end < trace.records.size(); ++end) {
                    const TraceRecord& r = trace.records[end];
                    if (r.message == kSentinelMessage && r.wParam == kSentinelWParam && r.lParam == sentinels_) {
                        for (size_t i = consumed_; i < end; ++i) {
                            const TraceRecord& kept = trace.records[i];
                            if (!(kept.message == kSentinelMessage && kept.wParam == kSentinelWParam))
                                result.push_back(kept);
                        }
                        consumed_ = end + 1;
                        return true;
                    }
                }
                return false;
            },
            ShowBoundMs, "the client's trace to reach its sentinel");
        if (!found) ADD_FAILURE() << "the client's trace did not reach sentinel " << sentinels_;
        return result;
    }
};
GameSim PostedInput::sim_;
size_t PostedInput::consumed_ = 0;
uint32_t PostedInput::sentinels_ = 0;

// ---- keys -----------------------------------------------------------------

struct KeyUnderTest {
    const char* name;
    int32_t vk;
    uint32_t scan;      // US layout
    bool extended;
    uint32_t character; // what WM_CHAR carries
};
const KeyUnderTest kKeys[] = {
    {"B", 'B', 0x30, false, 'b'},
    {"Enter", VK_RETURN, 0x1C, false, 0x0D},
    {"Left arrow", VK_LEFT, 0x4B, true, 0},
    {"Page Up", VK_PRIOR, 0x49, true, 0},
    {"Alt", VK_MENU, 0x38, false, 0},
};

uint32_t DownData(const KeyUnderTest& k) {
    return 1 | k.scan << 16 | (k.extended ? 1u << 24 : 0) | (k.vk == VK_MENU ? 1u << 29 : 0);
}
uint32_t UpData(const KeyUnderTest& k) {
    return 0xC0000001u | k.scan << 16 | (k.extended ? 1u << 24 : 0);
}

// The rows that one PostKey must produce.
std::vector<ExpectedMessage> KeyTable(const KeyUnderTest& k, int32_t mode) {
    const ExpectedMessage down = {WM_KEYDOWN, (uint32_t)k.vk, DownData(k), 0};
    const ExpectedMessage up = {WM_KEYUP, (uint32_t)k.vk, UpData(k), 0};
    const ExpectedMessage sysDown = {WM_SYSKEYDOWN, (uint32_t)k.vk, DownData(k), 0};
    const ExpectedMessage sysUp = {WM_SYSKEYUP, (uint32_t)k.vk, UpData(k), 0};
    switch (mode) {
    case 1: return {{WM_CHAR, k.character, DownData(k), 0}};
    case 2: return {sysDown, sysUp};
    case 3: return {down};
    case 4: return {up};
    case 5: return {sysDown};
    case 6: return {sysUp};
    default: return {down, up};
    }
}

std::vector<ExpectedMessage> Terminated(std::vector<ExpectedMessage> rows) {
    rows.push_back({0, 0, 0, 0});
    return rows;
}

TEST_F(PostedInput, EveryKeyInEveryMode) {
    const int32_t modes[] = {0, 1, 2, 3, 4, 5, 6, 7, -1};
    for (const auto& key : kKeys) {
        for (int32_t mode : modes) {
            SCOPED_TRACE(testing::Message() << key.name << ", mode " << mode);
            PostKey(Handle(), key.vk, (KeyPostMode)mode);
            EXPECT_MESSAGES(Collect(), Terminated(KeyTable(key, mode)).data());
        }
        SCOPED_TRACE(testing::Message() << key.name << ", mode absent");
        PostKey(Handle(), key.vk);
        EXPECT_MESSAGES(Collect(), Terminated(KeyTable(key, 0)).data());
    }
}

TEST_F(PostedInput, KeysReachDescendantsAfterTheWindowItself) {
    HWND child1 = Child(sim_.window, "child1");
    ASSERT_NE(child1, nullptr);
    ASSERT_NE(Child(child1, "grandchild"), nullptr);
    const KeyUnderTest& b = kKeys[0];
    for (int32_t mode : {0, 1, 2}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        PostKey(Handle(), b.vk, (KeyPostMode)mode, true);
        std::vector<TraceRecord> all = Collect();
        auto table = Terminated(KeyTable(b, mode));
        size_t rows = table.size() - 1;
        for (const char* window : {"main", "child1", "child2", "grandchild"}) {
            SCOPED_TRACE(window);
            EXPECT_MESSAGES(RecordsOf({all, {}}, window), table.data());
        }
        ASSERT_GE(all.size(), rows);
        for (size_t i = 0; i < all.size(); ++i)
            EXPECT_EQ(all[i].window == "main", i < rows) << "record " << i << " of " << all[i].window;
    }
    EXPECT_EQ(PendingKey, b.vk);
    EXPECT_EQ(PendingKeyMode, 2);
}

TEST_F(PostedInput, KeysWithoutDescendantsReachOnlyTheWindow) {
    PostKey(Handle(), 'R', KeyPostMode::PressAndRelease, false);
    std::vector<TraceRecord> all = Collect();
    for (const char* window : {"child1", "child2", "grandchild"})
        EXPECT_TRUE(RecordsOf({all, {}}, window).empty()) << window;
    EXPECT_EQ(RecordsOf({all, {}}, "main").size(), 2u);
}

TEST_F(PostedInput, KeysToADescendantStayThere) {
    HWND child1 = Child(sim_.window, "child1");
    ASSERT_NE(child1, nullptr);
    PostKey((int32_t)(intptr_t)child1, 'B', KeyPostMode::Character, true);
    std::vector<TraceRecord> all = Collect();
    auto table = Terminated(KeyTable(kKeys[0], 1));
    EXPECT_MESSAGES(RecordsOf({all, {}}, "child1"), table.data());
    EXPECT_MESSAGES(RecordsOf({all, {}}, "grandchild"), table.data());
    EXPECT_TRUE(RecordsOf({all, {}}, "main").empty());
    EXPECT_TRUE(RecordsOf({all, {}}, "child2").empty());
}

// ---- mouse ----------------------------------------------------------------

struct ButtonRow {
    uint32_t message;
    uint32_t wParam;
};

// What each button and action posts after the leading move.
std::vector<ButtonRow> ButtonRows(int32_t button, int32_t action) {
    if (button == 0) button = 1;
    if (action == 0) action = 1;
    struct Messages { uint32_t down, downW, up, upW, dbl; };
    const Messages byButton[] = {
        {WM_LBUTTONDOWN, 1, WM_LBUTTONUP, 0, WM_LBUTTONDBLCLK},
        {WM_RBUTTONDOWN, 2, WM_RBUTTONUP, 2, WM_RBUTTONDBLCLK},
        {WM_MBUTTONDOWN, 0x10, WM_MBUTTONUP, 0, WM_MBUTTONDBLCLK},
    };
    if (button < 1 || button > 3) return {};
    const Messages& m = byButton[button - 1];
    switch (action) {
    case 1: return {{m.down, m.downW}, {m.up, m.upW}};
    case 2: return {{m.down, m.downW}, {m.up, m.upW}, {m.dbl, 0}};
    case 3: return {{m.down, m.downW}};
    case 4: return {{m.up, m.upW}};
    default: return {};
    }
}

uint32_t ScreenParam(Point origin, int32_t x, int32_t y) {
    return ((uint32_t)(origin.x + x) & 0xFFFF) | ((uint32_t)(origin.y + y) & 0xFFFF) << 16;
}

std::vector<ExpectedMessage> MouseTable(int32_t button, int32_t action, int32_t x, int32_t y,
                                        Point origin, uint32_t window) {
    uint32_t point = (uint32_t)x + 65536u * (uint32_t)y;
    if (button == 4 || button == 5) {
        uint32_t wheel = button == 4 ? 0x00780010 : 0xFF880010;
        return Terminated({{WM_MOUSEWHEEL, wheel, ScreenParam(origin, x, y), 0}});
    }
    std::vector<ExpectedMessage> rows = {{WM_MOUSEMOVE, 2, point, 0}};
    for (const auto& b : ButtonRows(button, action)) {
        rows.push_back({b.message, b.wParam, point, 0});
        // The client hands the release on to DefWindowProc, as an ordinary
        // window does, which sends a context menu of its own at the place
        // the message was posted from.
        if (b.message == WM_RBUTTONUP) rows.push_back({WM_CONTEXTMENU, window, 0, CheckWParam});
    }
    if (button == 2) rows.push_back({WM_CONTEXTMENU, window, ScreenParam(origin, x, y), 0});
    return Terminated(rows);
}

TEST_F(PostedInput, EveryButtonAndActionAtAGivenPoint) {
    const int32_t buttons[] = {0, 1, 2, 3, 4, 5, 6, -1};
    const int32_t actions[] = {0, 1, 2, 3, 4, 5, 7};
    Point origin = Origin();
    for (int32_t button : buttons) {
        for (int32_t action : actions) {
            SCOPED_TRACE(testing::Message() << "button " << button << ", action " << action);
            PostMouse(Handle(), 100, 200, (MouseButton)button, (MouseAction)action);
            EXPECT_MESSAGES(Collect(),
                            MouseTable(button, action, 100, 200, origin, (uint32_t)Handle()).data());
        }
    }
}

TEST_F(PostedInput, DefaultButtonAndActionIsALeftClick) {
    PostMouse(Handle(), 100, 200);
    static const ExpectedMessage click[] = {
        {WM_MOUSEMOVE, 2, 0x00C80064, 0},
        {WM_LBUTTONDOWN, 1, 0x00C80064, 0},
        {WM_LBUTTONUP, 0, 0x00C80064, 0},
        {0, 0, 0, 0}};
    EXPECT_MESSAGES(Collect(), click);
}

TEST_F(PostedInput, RightClickEndsWithAContextMenuAtTheScreenPoint) {
    Point origin = Origin();
    PostMouse(Handle(), 92, 210, MouseButton::Right, MouseAction::Click);
    const uint32_t point = 92 + 65536 * 210;
    const ExpectedMessage rightClick[] = {
        {WM_MOUSEMOVE, 2, point, 0},
        {WM_RBUTTONDOWN, 2, point, 0},
        {WM_RBUTTONUP, 2, point, 0},
        // DefWindowProc's own, sent while the release is handled.
        {WM_CONTEXTMENU, (uint32_t)Handle(), 0, CheckWParam},
        // The form a real right click gives: the window's handle and the
        // screen position of the point.
        {WM_CONTEXTMENU, (uint32_t)Handle(),
         (uint32_t)(origin.x + 92) | (uint32_t)(origin.y + 210) << 16, 0},
        {0, 0, 0, 0}};
    EXPECT_MESSAGES(Collect(), rightClick);
}

TEST_F(PostedInput, WheelPostsOneMessageAndNoMove) {
    Point origin = Origin();
    struct Case { MouseButton button; uint32_t wParam; } cases[] = {
        {MouseButton::WheelUp, 0x00780010},
        {MouseButton::WheelDown, 0xFF880010},
    };
    for (const auto& c : cases) {
        for (int32_t action : {0, 2, 3, 9}) {  // the action does not matter
            SCOPED_TRACE(testing::Message() << "wheel " << c.wParam << ", action " << action);
            PostMouse(Handle(), 300, 400, c.button, (MouseAction)action);
            const ExpectedMessage wheel[] = {
                {WM_MOUSEWHEEL, c.wParam, ScreenParam(origin, 300, 400), 0}, {0, 0, 0, 0}};
            // Every record counts here, stray moves included: none may come.
            ExpectMessages(Collect(), wheel, KeepAll, __FILE__, __LINE__);
        }
    }
}

TEST_F(PostedInput, AbsentCoordinatesComeFromTheCursor) {
    Point origin = Origin();
    struct Case {
        const char* name;
        int32_t cursorX, cursorY;  // client point of the cursor
        bool giveX, giveY;
        int32_t x, y;              // given values
        int32_t expectX, expectY;
    } cases[] = {
        {"inside", 37, 58, false, false, 0, 0, 37, 58},
        {"left of and above the client area", -5, -7, false, false, 0, 0, -5, -7},
        {"left of it only", -1, 10, false, false, 0, 0, -1, 10},
        {"x given as 0", 37, 58, true, false, 0, 0, 0, 58},
        {"y given as 0", 37, 58, false, true, 0, 0, 37, 0},
        {"both given", 37, 58, true, true, 400, 300, 400, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(PlaceCursor(origin.x + c.cursorX, origin.y + c.cursorY));
        PostMouse(Handle(), c.giveX ? std::optional<int32_t>(c.x) : std::nullopt,
                  c.giveY ? std::optional<int32_t>(c.y) : std::nullopt, MouseButton::Right,
                  MouseAction::Press);
        const uint32_t point = PointParam(c.expectX, c.expectY);
        const ExpectedMessage press[] = {
            {WM_MOUSEMOVE, 2, point, 0},
            {WM_RBUTTONDOWN, 2, point, 0},
            {WM_CONTEXTMENU, (uint32_t)Handle(), ScreenParam(origin, c.expectX, c.expectY), 0},
            {0, 0, 0, 0}};
        EXPECT_MESSAGES(Collect(), press);
        ParkCursor();
    }
    Collect();
}

// ---- real input over the client --------------------------------------------

TEST_F(PostedInput, StepCursorToGlidesOverTheClientToThePoint) {
    Point origin = Origin();
    SetForegroundWindow(sim_.window);
    ASSERT_TRUE(PlaceCursor(origin.x + 470, origin.y + 300));
    Collect();
    StepCursorTo(Handle(), 530, 280);
    // Under Wine the client's side of the display echoes pointer positions
    // some moves old during and shortly after the glide, pulling the cursor
    // back along its path, and the glide makes no correction after a pass.
    // The exact path and end are checked over a window of the test's own
    // (test_foreground_mouse); here: the client saw the glide, starting
    // along the row, and never a point far outside the span of the path.
    // Real input is delivered after posted messages, so the sentinel may
    // overtake the glide: collect until a look adds no move to those seen.
    std::vector<TraceRecord> moves;
    WaitFor(
        [&] {
            size_t before = moves.size();
            for (const auto& r : Collect())
                if (r.window == "main" && r.message == WM_MOUSEMOVE) moves.push_back(r);
            return moves.size() >= 2 && moves.size() == before;
        },
        PictureBoundMs, "the glide's moves to be all in");
    ASSERT_GE(moves.size(), 2u) << "the client saw no glide";
    EXPECT_EQ(moves.front().lParam >> 16, 300u) << "the glide starts along the row";
    for (const auto& m : moves) {
        int x = (int)(m.lParam & 0xFFFF), y = (int)(m.lParam >> 16);
        // A few pixels of slack: a stale reading can carry a leg one past.
        EXPECT_TRUE(x >= 465 && x <= 535 && y >= 275 && y <= 305) << x << "," << y;
    }

    // Already there: nothing is injected, and the client sees nothing move
    // away. The placement's own moves (to the point and the pixel left of
    // it, see PlaceCursor) may still come in after the look that clears the
    // record (the display's echo of them, late on a loaded machine); a move
    // anywhere else may not. Absence can only be watched for a while.
    ASSERT_TRUE(PlaceCursor(origin.x + 530, origin.y + 280));
    Collect();
    const uint32_t injected = LastInjectionTick();
    StepCursorTo(Handle(), 530, 280);
    EXPECT_EQ(LastInjectionTick(), injected) << "no input for a cursor already at the point";
    Sleep(300);  // a span in which nothing may move
    const auto notThePlacements = [](const TraceRecord& r) {
        return !(r.message == WM_MOUSEMOVE && (r.lParam == ((280u << 16) | 530u) || r.lParam == ((280u << 16) | 529u)));
    };
    static const ExpectedMessage nothing[] = {{0, 0, 0, 0}};
    ExpectMessages(Collect(), nothing, notThePlacements, __FILE__, __LINE__);
    POINT p = {};
    GetCursorPos(&p);
    EXPECT_EQ(p.x, origin.x + 530);
    EXPECT_EQ(p.y, origin.y + 280);
    ParkCursor();
}

TEST_F(PostedInput, RightDoubleClickReachesTheClientWithItsWaits) {
    SetForegroundWindow(sim_.window);
    SetCursorToClient(Handle(), 600, 320);
    Collect();
    ClickMouse(MouseButton::Right, MouseAction::DoubleClick);
    // Real input is delivered after posted messages, so the sentinel may
    // overtake the last events: collect until they are in.
    std::vector<TraceRecord> buttons;
    WaitFor(
        [&] {
            for (const auto& r : Collect())
                if (r.message != WM_MOUSEMOVE) buttons.push_back(r);
            return buttons.size() >= 6;
        },
        ShowBoundMs, "the double click's six messages");
    ParkCursor();
    // The second press comes a full double-click time after the first, too
    // late to be a double click.
    const uint32_t point = PointParam(600, 320);
    // Each release makes DefWindowProc send the client a context menu, as a
    // real right click does to an ordinary window.
    const uint32_t client = (uint32_t)Handle();
    const ExpectedMessage events[] = {
        {WM_RBUTTONDOWN, MK_RBUTTON, point, 0},
        {WM_RBUTTONUP, 0, point, 0},
        {WM_CONTEXTMENU, client, 0, CheckWParam},
        {WM_RBUTTONDOWN, MK_RBUTTON, point, 0},
        {WM_RBUTTONUP, 0, point, 0},
        {WM_CONTEXTMENU, client, 0, CheckWParam},
        {0, 0, 0, 0}};
    if (!EXPECT_MESSAGES(buttons, events)) return;
    buttons.erase(std::remove_if(buttons.begin(), buttons.end(),
                                 [](const TraceRecord& r) { return r.message == WM_CONTEXTMENU; }),
                  buttons.end());
    // Two clocks, and the longer span counts: the client's tick when it took
    // each message (a client short of processor time may take a press and
    // its release in one go) and the input's own time (which Wine stamps
    // when its server queues the input, on a loaded machine a little late
    // for one and not the other). A 50 ms hold shows on at least one.
    auto span = [&](size_t from, size_t to) {
        const uint32_t handled = buttons[to].tick - buttons[from].tick;
        if (!buttons[from].posted || !buttons[to].posted) return handled;
        return std::max(handled, buttons[to].posted - buttons[from].posted);
    };
    const uint32_t doubleClick = GetDoubleClickTime();
    EXPECT_GE(span(0, 1), 30u) << "hold";
    EXPECT_GE(span(1, 2), doubleClick - 20) << "double-click time";
    EXPECT_GE(span(2, 3), 30u) << "hold";
    EXPECT_LT(buttons[3].tick - buttons[0].tick, doubleClick + 3000);
}

// ---- window 0: the desktop's icon list --------------------------------------

// Posted messages waiting for one window of this thread (nullptr: for the
// thread itself), taken off the queue in order.
std::vector<TraceRecord> TakePosted(HWND window) {
    std::vector<TraceRecord> result;
    MSG m;
    HWND filter = window ? window : (HWND)-1;
    while (PeekMessageA(&m, filter, 0, 0, PM_REMOVE)) {
        if ((m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) || m.message == WM_CONTEXTMENU)
            result.push_back({0, "", m.message, (uint32_t)m.wParam, (uint32_t)m.lParam});
    }
    return result;
}

bool RealShellPresent() { return FindWindowA("Progman", "Program Manager") != nullptr; }

TEST(PostedToDesktop, WindowZeroFindsTheIconListUnderTheShell) {
    if (RealShellPresent())
        GTEST_SKIP() << "a real desktop shell runs here; its icon list belongs to another process";
    // The shell's window tree, built in this process, so that its queue can
    // be read.
    HWND shell = MakeWindow("Progman", "Program Manager", nullptr);
    HWND view = MakeWindow("SHELLDLL_DefView", nullptr, shell);
    HWND list = MakeWindow("SysListView32", "FolderView", view);
    ASSERT_TRUE(shell && view && list);
    TakePosted(nullptr);

    PostMouse(0, 10, 20, MouseButton::Left, MouseAction::DoubleClick);
    static const ExpectedMessage doubleClick[] = {
        {WM_MOUSEMOVE, 2, 0x0014000A, 0},
        {WM_LBUTTONDOWN, 1, 0x0014000A, 0},
        {WM_LBUTTONUP, 0, 0x0014000A, 0},
        {WM_LBUTTONDBLCLK, 0, 0x0014000A, 0},
        {0, 0, 0, 0}};
    static const ExpectedMessage nothing[] = {{0, 0, 0, 0}};
    EXPECT_MESSAGES(TakePosted(list), doubleClick);
    EXPECT_MESSAGES(TakePosted(view), nothing);
    EXPECT_MESSAGES(TakePosted(shell), nothing);
    EXPECT_MESSAGES(TakePosted(nullptr), nothing);
    DestroyWindow(shell);
}

// Each posting call says whether its messages went through: a window that
// is gone refuses them with its code, and the next call starts afresh.
TEST(PostRefusal, TellsTheCodeOfTheLastCallOnly) {
    HWND window = MakeWindow("AobingRefusal", "target", nullptr);
    ASSERT_NE(window, nullptr);
    const int32_t handle = (int32_t)(intptr_t)window;
    PostKey(handle, 'A');
    EXPECT_EQ(PostRefusal(), 0u);
    PostMouse(handle, 1, 2);
    EXPECT_EQ(PostRefusal(), 0u);
    DestroyWindow(window);
    PostKey(handle, 'A');
    EXPECT_EQ(PostRefusal(), (uint32_t)ERROR_INVALID_WINDOW_HANDLE);
    PostMouse(handle, 1, 2, MouseButton::Right, MouseAction::DoubleClick);
    EXPECT_EQ(PostRefusal(), (uint32_t)ERROR_INVALID_WINDOW_HANDLE);
    HWND again = MakeWindow("AobingRefusal", "target", nullptr);
    ASSERT_NE(again, nullptr);
    PostKey((int32_t)(intptr_t)again, 'A');
    EXPECT_EQ(PostRefusal(), 0u);
    DestroyWindow(again);
    TakePosted(nullptr);
}

TEST(PostedToDesktop, WindowZeroWithoutAShellGoesToTheThreadQueue) {
    if (RealShellPresent())
        GTEST_SKIP() << "a real desktop shell runs here, so window 0 reaches its icon list";
    TakePosted(nullptr);
    PostMouse(0, 10, 20, MouseButton::Right, MouseAction::Click);
    static const ExpectedMessage rightClick[] = {
        {WM_MOUSEMOVE, 2, 0x0014000A, 0},
        {WM_RBUTTONDOWN, 2, 0x0014000A, 0},
        {WM_RBUTTONUP, 2, 0x0014000A, 0},
        {WM_CONTEXTMENU, 0, 0x0014000A, 0},  // no window: the point is already on the screen
        {0, 0, 0, 0}};
    EXPECT_MESSAGES(TakePosted(nullptr), rightClick);
}

}  // namespace
