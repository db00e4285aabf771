// The two windows driven inside the test process with their bound
// operations switched off: keyboard, the property interface, the timer rule,
// the start window's picture and the quit rule.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "app/jpegpicture.h"
#include "app/startwindow.h"
#include "app/controls.h"
#include "app/mainwindow.h"
#include "app/properties.h"
#include "app/windowclasses.h"
#include "bot/steps.h"
#include "app/windowlife.h"
#include "support/screen.h"
#include "gameio/services.h"
#include "gameio/waits.h"
#include "resources/resource_ids.h"
#include "support/programs.h"

namespace {
struct Event {
    Control control;
    DWORD time;
};
std::vector<Event> Events;
void Record(Control control) { Events.push_back({control, GetTickCount()}); }

struct PumpResult {
    bool quit = false;
    WPARAM quitCode = 0;
};

// Runs the thread's messages for a while, as the program's loop would.
PumpResult Pump(DWORD milliseconds) {
    PumpResult result;
    DWORD start = GetTickCount();
    do {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) {
                result.quit = true;
                result.quitCode = m.wParam;
                continue;
            }
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    } while (GetTickCount() - start < milliseconds);
    return result;
}

HWND Window(Control c) { return (HWND)(intptr_t)ControlHandle(c); }
HWND Main() { return (HWND)(intptr_t)MainWindowHandle(); }

class Windows : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SetWindowEventsEnabled(false);
        ASSERT_TRUE(RegisterWindowClasses());
    }
    // One main window serves the tests in turn: under Wine without a window
    // manager each destruction waits about two seconds for the X server.
    // Tests that close it leave the next one to load a fresh window.
    void SetUp() override {
        Events.clear();
        SetControlEventObserver(Record);
        if (!Main()) {
            LoadMainWindow();
            WindowServed = false;
        }
        ASSERT_NE(Main(), nullptr);
        Pump(30);
    }
    void TearDown() override {
        for (Control timer : {D技能CD, 自动扔R, 固定30秒, 判断游戏}) WritePeriod(timer, 0);
        if (StartWindowHandle()) DestroyStartWindow();
        Pump(20);
        SetControlEventObserver(nullptr);
        WindowServed = true;
    }
    // For a test that needs the options as a new window has them: the shared
    // window may hold what an earlier test typed or clicked.
    void UseNewWindow() {
        if (!WindowServed) return;
        DestroyWindow(Main());
        Pump(20);
        LoadMainWindow();
        ASSERT_NE(Main(), nullptr);
        Pump(30);
        WindowServed = false;
    }
    static bool WindowServed;
};
bool Windows::WindowServed = false;

TEST_F(Windows, OptionsStartFromTheirInitialStates) {
    UseNewWindow();
    const struct {
        Control control;
        int32_t checked;
    } boxes[] = {
        {强力移动, 0}, {单选框2, 0}, {单选框1, 1}, {选择框9, 0}, {自动领取专属, 0},
        {选择框7, 0}, {选择框6, 1}, {重生技能, 1}, {选择框4, 1}, {选择框3, 1},
        {选择框2, 1}, {选择框1, 1}, {启动1, 0},
    };
    for (const auto& b : boxes) EXPECT_EQ(ReadChecked(b.control), b.checked) << "control " << b.control;
    EXPECT_EQ(ReadText(编辑框1), "5");
    EXPECT_EQ(ReadText(编辑框2), "3");
    EXPECT_EQ(ReadText(编辑框3), "60");
    for (Control timer : {D技能CD, 自动扔R, 固定30秒, 判断游戏}) {
        EXPECT_EQ(ReadPeriod(timer), 0);
        EXPECT_EQ(ControlHandle(timer), 0) << "a timer is no window";
    }
}

TEST_F(Windows, ColoursAndTheHandCursor) {
    const struct {
        Control control;
        COLORREF text;
    } colours[] = {{标签3, RGB(255, 0, 0)}, {启动1, RGB(255, 255, 0)}, {标签1, RGB(0, 0, 0)}};
    HDC dc = GetDC(Main());
    for (const auto& c : colours) {
        SetTextColor(dc, RGB(0, 0, 0));
        SendMessageA(Main(), WM_CTLCOLORSTATIC, (WPARAM)dc, (LPARAM)Window(c.control));
        EXPECT_EQ(GetTextColor(dc), c.text) << "control " << c.control;
    }
    SendMessageA(Main(), WM_CTLCOLOREDIT, (WPARAM)dc, (LPARAM)Window(编辑框1));
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    ReleaseDC(Main(), dc);

    HCURSOR hand = LoadCursorA(nullptr, MAKEINTRESOURCEA(32649));
    SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)));
    SendMessageA(Window(标签8), WM_SETCURSOR, (WPARAM)Window(标签8), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), hand);
    SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)));
    SendMessageA(Window(标签1), WM_SETCURSOR, (WPARAM)Window(标签1), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_NE(GetCursor(), hand) << "only 标签8 has the hand";
}

TEST_F(Windows, TextReadsBackAsTyped) {
    const std::string texts[] = {"", "-17", "１２", "五秒", std::string(10000, '9')};
    for (const std::string& t : texts) {
        SetWindowTextA(Window(编辑框2), t.c_str());
        EXPECT_EQ(ReadText(编辑框2), t);
    }
}

TEST_F(Windows, TabWalksTheTabStopsAndOtherKeysLeaveFocus) {
    SetForegroundWindow(Main());
    SetFocus(Window(编辑框1));
    ASSERT_EQ(GetFocus(), Window(编辑框1));
    // Enter and F1 change nothing.
    SendMessageA(Window(编辑框1), WM_KEYDOWN, VK_RETURN, 0);
    SendMessageA(Window(编辑框1), WM_KEYDOWN, VK_F1, 0);
    Pump(20);
    EXPECT_EQ(GetFocus(), Window(编辑框1));
    EXPECT_NE(Main(), nullptr);
    // The disabled 选择框1 is skipped.
    SendMessageA(Window(编辑框1), WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(GetFocus(), Window(按钮1));
    // Labels and the combo box take no focus: after 按钮1 comes 启动1.
    SendMessageA(Window(按钮1), WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(GetFocus(), Window(启动1));
    // Shift+Tab goes back.
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    SendMessageA(Window(启动1), WM_KEYDOWN, VK_TAB, 0);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    EXPECT_EQ(GetFocus(), Window(按钮1));
}

TEST_F(Windows, EscapeInAControlClosesTheWindowAndEndsTheLoop) {
    const Control from[] = {编辑框3, 单选框2};
    for (Control c : from) {
        if (!Main()) LoadMainWindow();
        SendMessageA(Window(c), WM_KEYDOWN, VK_ESCAPE, 0);
        PumpResult r = Pump(100);
        EXPECT_EQ(Main(), nullptr) << "Esc in control " << c;
        EXPECT_TRUE(r.quit) << "Esc in control " << c;
        EXPECT_EQ(r.quitCode, 0u);
    }
    // Closing tells suspended steps to end and lets their waits go.
    EXPECT_EQ(MainWindowClosing, 1);
    EXPECT_TRUE(WaitsAbandoned());
    // Properties of the gone window: nothing to read, writes do nothing.
    EXPECT_EQ(ReadChecked(单选框1), 0);
    EXPECT_EQ(ReadText(编辑框1), "");
    WritePeriod(固定30秒, 500);
    EXPECT_EQ(ReadPeriod(固定30秒), 0);
    WriteVisible(0, true);
}

TEST_F(Windows, EscapeInTheWindowItselfClosesIt) {
    SendMessageA(Main(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(Pump(100).quit);
    EXPECT_EQ(Main(), nullptr);
}

TEST_F(Windows, ClicksReachOnlyTheBoundControls) {
    const struct {
        Control control;
        bool bound;
    } clicks[] = {{启动1, true}, {按钮1, true}, {自动领取专属, false}, {强力移动, false}, {单选框2, false}};
    for (const auto& c : clicks) {
        Events.clear();
        SendMessageA(Window(c.control), BM_CLICK, 0, 0);
        Pump(20);
        ASSERT_EQ(Events.size(), c.bound ? 1u : 0u) << "control " << c.control;
        if (c.bound) {
            EXPECT_EQ(Events[0].control, c.control);
        }
    }
    // The clicks above toggled 启动1 and 自动领取专属 and moved the radio group.
    EXPECT_EQ(ReadChecked(启动1), 1);
    EXPECT_EQ(ReadChecked(自动领取专属), 1);
    EXPECT_EQ(ReadChecked(单选框2), 1);
    EXPECT_EQ(ReadChecked(单选框1), 0);
    SendMessageA(Window(单选框1), BM_CLICK, 0, 0);
    EXPECT_EQ(ReadChecked(单选框1), 1);
    EXPECT_EQ(ReadChecked(单选框2), 0);
    EXPECT_EQ(ReadChecked(强力移动), 1) << "check boxes are outside the radio group";
}

TEST_F(Windows, PeriodWritesFollowTheTimerRule) {
    const struct {
        int32_t written;
        int32_t expected;
    } writes[] = {{-5, 0}, {0, 0}, {60000, 60000}, {60000, 60000}, {90000, 90000},
                  {-1, 0}, {30000, 30000}, {0, 0}};
    for (const auto& w : writes) {
        WritePeriod(固定30秒, w.written);
        EXPECT_EQ(ReadPeriod(固定30秒), w.expected) << "after writing " << w.written;
    }
    // Only timers have a period.
    WritePeriod(编辑框1, 1000);
    EXPECT_EQ(ReadPeriod(编辑框1), 0);
}

// Real timers: order of ticks, not their exact times.
TEST_F(Windows, WritingTheSamePeriodAgainKeepsTheTimersPhase) {
    WritePeriod(判断游戏, 400);
    Pump(250);
    // 自动扔R starts now and first ticks a full period later; 判断游戏 keeps
    // its phase and ticks well before that.
    WritePeriod(自动扔R, 400);
    Pump(50);
    WritePeriod(判断游戏, 400);
    Pump(600);
    WritePeriod(判断游戏, 0);
    WritePeriod(自动扔R, 0);
    ASSERT_GE(Events.size(), 2u);
    EXPECT_EQ(Events[0].control, 判断游戏);
    EXPECT_EQ(Events[1].control, 自动扔R);
}

TEST_F(Windows, WritingAnotherPeriodRestartsTheTimer) {
    WritePeriod(D技能CD, 400);
    Pump(200);
    // 固定30秒 starts with 400 now; D技能CD restarts with 600 and so comes
    // after it, although its old phase would have put it first.
    WritePeriod(固定30秒, 400);
    WritePeriod(D技能CD, 600);
    Pump(750);
    WritePeriod(D技能CD, 0);
    WritePeriod(固定30秒, 0);
    ASSERT_GE(Events.size(), 2u);
    EXPECT_EQ(Events[0].control, 固定30秒);
    EXPECT_EQ(Events[1].control, D技能CD);
}

TEST_F(Windows, ZeroOrLessStopsATimer) {
    WritePeriod(判断游戏, 100);
    WritePeriod(自动扔R, 100);
    WritePeriod(判断游戏, 0);
    WritePeriod(自动扔R, -3);
    Pump(400);
    EXPECT_TRUE(Events.empty());
    // A tick keeps coming while the period is above 0.
    WritePeriod(判断游戏, 100);
    Pump(450);
    WritePeriod(判断游戏, 0);
    EXPECT_GE(Events.size(), 2u);
    for (const Event& e : Events) EXPECT_EQ(e.control, 判断游戏);
}

TEST_F(Windows, MainWindowGeometryAndStyle) {
    RECT r;
    GetWindowRect(Main(), &r);
    EXPECT_EQ(r.right - r.left, 218);
    EXPECT_EQ(r.bottom - r.top, 390);
    EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - 218) / 2);
    EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - 390) / 2);
    char title[128] = {};
    GetWindowTextA(Main(), title, sizeof(title));
    EXPECT_STREQ(title, MainWindowTitle);
    Picture shot = CaptureWindow(Main());
    ASSERT_GT(shot.width, 0);
    SaveBitmap(shot, ArtifactsDir() + "\\main-window-unskinned-inproc.bmp");
}

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// A logoff or shutdown: the settings are saved as soon as Windows asks, and
// the end of the session closes the window as the player's close does, its
// exit line naming why. A session that another program kept going goes on.
TEST_F(Windows, EndOfTheSessionSavesAndClosesAsTheCloseDoes) {
    const struct {
        const char* what;
        BOOL ends;
    } cases[] = {{"the session ends", TRUE}, {"another program kept the session going", FALSE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!Main()) LoadMainWindow();
        ASSERT_NE(Main(), nullptr);
        Pump(30);
        const std::string dir = MakeScratchDir("session-end");
        const std::string was = CurrentDirectory();
        ASSERT_TRUE(SetCurrentDirectoryA(dir.c_str()));
        SetWindowTextA(Window(编辑框1), "17");
        SetWindowEventsEnabled(true);
        EXPECT_EQ(SendMessageA(Main(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
        const std::string asked = ReadFileBytes(dir + "\\aobing.log");
        EXPECT_NE(ReadFileBytes(dir + "\\aobing.ini").find("\r\nLobbyWait=17\r\n"), std::string::npos);
        EXPECT_EQ(asked.find(" exit"), std::string::npos) << "nothing ends before the session does";
        SendMessageA(Main(), WM_ENDSESSION, c.ends, ENDSESSION_LOGOFF);
        PumpResult r = Pump(100);
        SetWindowEventsEnabled(false);
        SetCurrentDirectoryA(was.c_str());
        const std::string log = ReadFileBytes(dir + "\\aobing.log");
        if (c.ends) {
            EXPECT_EQ(Main(), nullptr);
            EXPECT_TRUE(r.quit);
            EXPECT_EQ(Occurrences(log, " exit"), 1u) << log;
            const size_t exit = log.find(" exit reason=session-end\r\n");
            ASSERT_NE(exit, std::string::npos) << log;
            EXPECT_NE(log.find(" summary matches=0 ", exit), std::string::npos) << log;
        } else {
            EXPECT_NE(Main(), nullptr);
            EXPECT_FALSE(r.quit);
            EXPECT_EQ(log.find(" exit"), std::string::npos) << log;
        }
    }
}

class StartWindow : public Windows {};

TEST_F(StartWindow, ShowsThePictureCentredWithoutFrame) {
    LoadStartWindow();
    HWND start = (HWND)(intptr_t)StartWindowHandle();
    ASSERT_NE(start, nullptr);
    SetWindowPos(start, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Pump(200);
    RECT r;
    GetWindowRect(start, &r);
    EXPECT_EQ(r.right - r.left, 414);
    EXPECT_EQ(r.bottom - r.top, 292);
    EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - 414) / 2);
    EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - 292) / 2);
    LONG style = GetWindowLongA(start, GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_FALSE(style & (WS_CAPTION | WS_THICKFRAME | WS_BORDER));
    EXPECT_TRUE(IsWindowVisible(start));
    EXPECT_EQ(GetWindowTextLengthA(start), 0);

    // On screen are the picture's own top-left pixels.
    HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(IDR_SPLASH_JPEG), MAKEINTRESOURCEA(10));
    ASSERT_NE(found, nullptr);
    const unsigned char* jpeg =
        static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, found)));
    int w = 0, h = 0;
    HBITMAP picture = (HBITMAP)JpegToBitmap(jpeg, SizeofResource(nullptr, found), &w, &h);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(w, 416);
    EXPECT_EQ(h, 293);
    DIBSECTION dib = {};
    GetObjectA(picture, sizeof(dib), &dib);
    const uint32_t* decoded = static_cast<const uint32_t*>(dib.dsBm.bmBits);
    Picture shot = CaptureWindow(start);
    ASSERT_EQ(shot.width, 414);
    SaveBitmap(shot, ArtifactsDir() + "\\start-window.bmp");
    auto close = [](uint32_t a, uint32_t b) {
        for (int shift = 0; shift < 24; shift += 8) {
            int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
            if (d < -12 || d > 12) return false;
        }
        return true;
    };
    const POINT probes[] = {{5, 5}, {60, 70}, {200, 120}, {352, 52}, {413, 291}, {100, 250}};
    for (POINT p : probes) {
        uint32_t rgb = decoded[p.y * w + p.x] & 0xFFFFFF;
        uint32_t want = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
        EXPECT_TRUE(close(shot.At(p.x, p.y), want))
            << "at " << p.x << "," << p.y << " screen " << std::hex << shot.At(p.x, p.y)
            << " picture " << want;
    }
    DeleteObject(picture);
}

TEST_F(StartWindow, DestroyingItWhileTheMainWindowLivesDoesNotQuit) {
    LoadStartWindow();
    ASSERT_NE(StartWindowHandle(), 0);
    DestroyStartWindow();
    EXPECT_EQ(StartWindowHandle(), 0);
    EXPECT_FALSE(Pump(50).quit);
    EXPECT_NE(Main(), nullptr);
}

TEST_F(StartWindow, EscapeClosesItAndTheLastWindowEndsTheLoop) {
    DestroyWindow(Main());
    EXPECT_TRUE(Pump(20).quit) << "the main window was the last one";
    LoadStartWindow();
    HWND start = (HWND)(intptr_t)StartWindowHandle();
    ASSERT_NE(start, nullptr);
    SendMessageA(start, WM_KEYDOWN, VK_ESCAPE, 0);
    PumpResult r = Pump(100);
    EXPECT_FALSE(IsWindow(start));
    EXPECT_EQ(StartWindowHandle(), 0);
    EXPECT_TRUE(r.quit);
}

TEST(JpegPicture, RejectsWhatIsNoJpeg) {
    const std::string junk[] = {"", "not a picture", std::string("\xFF\xD8\xFF\xE0", 4)};
    for (const std::string& j : junk) {
        int w = -1, h = -1;
        EXPECT_EQ(JpegToBitmap(reinterpret_cast<const unsigned char*>(j.data()), j.size(), &w, &h),
                  nullptr);
    }
}
}  // namespace
