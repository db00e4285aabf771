// The notification-area icon of the running program: a timed stop chosen by
// the menu's command, and the icon drawn in a taskbar (Wine's virtual
// desktop draws one with a notification area).
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/trayicon.h"
#include "e2e/playthrough.h"
#include "support/screen.h"
#include "support/trace.h"

namespace {
const char* const InsideVariable = "AOBING_TRAY_DESKTOP";

class TrayEndToEnd : public ::testing::Test {
protected:
    Playthrough run;
    void TearDown() override {
        EndPlaythrough(run);
        std::printf("%s", PlaythroughSummary(run).c_str());
    }
};

// The test build's hour is five seconds: "1 小时后" stops the cycle as an
// uncheck of 启动1 does, and says why in the log.
TEST_F(TrayEndToEnd, TimedStopChosenFromTheMenu) {
    PlaythroughOptions options;
    options.program = SHORT_HOUR_EXE_PATH;
    options.simArgs = "--title=tray-client --load-ms=1000";
    ASSERT_TRUE(StartPlaythrough(run, options)) << PlaythroughSummary(run);
    ASSERT_TRUE(AwaitGameEvent(run, "picked 28", 30000));
    ASSERT_EQ(StartBoxState(run.mainWindow), BST_CHECKED);

    DWORD chosen = GetTickCount();
    PostMessageA(run.mainWindow, WM_COMMAND, TrayStopIn1Hour, 0);
    Note(run, "chose 1 小时后 (five seconds in this build)");
    ASSERT_TRUE(AwaitStartBox(run.mainWindow, BST_UNCHECKED, 30000)) << "the timed stop did not come";
    DWORD stopped = GetTickCount();
    Note(run, "the start box cleared");
    EXPECT_GE(stopped - chosen, 4500u) << "stopped before its hour";

    // Nothing more reaches the client once the box cleared: a span in which
    // nothing may come.
    Sleep(5000);
    Trace trace = ReadTrace(run.sim.tracePath);
    std::vector<TraceRecord> after;
    for (const auto& r : RecordsOf(trace, "main"))
        if (static_cast<int32_t>(r.tick - (stopped + 300)) > 0 && WithoutStrayMoves(r)) after.push_back(r);
    static const ExpectedMessage nothing[] = {{0}};
    EXPECT_MESSAGES(after, nothing);

    EXPECT_EQ(CloseProgramWindow(run, ShowBoundMs), 0u);
    std::string log = ReadFileBytes(run.programDir + "\\aobing.log");
    size_t stop = log.find(" stop reason=timer\r\n");
    ASSERT_NE(stop, std::string::npos) << log;
    size_t next = log.find("\r\n", stop) + 2;
    EXPECT_EQ(log.compare(next + 24, 8, "summary "), 0) << log.substr(next, 80);
    EXPECT_EQ(log.find(" stop\r\n"), std::string::npos) << "a stop without its reason";
    EXPECT_EQ(log.find("what=tray-icon"), std::string::npos) << log;
}

// The menu's 停止挂机 is a stop by the player: it ends the timed stop, so a
// start right after it plays on past the deadline that was chosen.
TEST_F(TrayEndToEnd, StopFromTheMenuEndsTheTimedStop) {
    PlaythroughOptions options;
    options.program = SHORT_HOUR_EXE_PATH;
    options.simArgs = "--title=tray-stop-client --load-ms=1000";
    ASSERT_TRUE(StartPlaythrough(run, options)) << PlaythroughSummary(run);
    ASSERT_TRUE(AwaitStartBox(run.mainWindow, BST_CHECKED, 30000));

    PostMessageA(run.mainWindow, WM_COMMAND, TrayStopIn1Hour, 0);
    PostMessageA(run.mainWindow, WM_COMMAND, TrayStop, 0);
    ASSERT_TRUE(AwaitStartBox(run.mainWindow, BST_UNCHECKED, 30000));
    PostMessageA(run.mainWindow, WM_COMMAND, TrayStart, 0);
    ASSERT_TRUE(AwaitStartBox(run.mainWindow, BST_CHECKED, 30000));
    DWORD started = GetTickCount();
    Note(run, "chose 1 小时后 (five seconds), stopped and started again from the menu");
    // Well past the deadline that was chosen: a span in which the box must
    // stay checked.
    while (GetTickCount() - started < 12000 && StartBoxState(run.mainWindow) == BST_CHECKED) Sleep(200);
    EXPECT_EQ(StartBoxState(run.mainWindow), BST_CHECKED) << "the old deadline stopped the new start";

    EXPECT_EQ(CloseProgramWindow(run, ShowBoundMs), 0u);
    std::string log = ReadFileBytes(run.programDir + "\\aobing.log");
    EXPECT_EQ(log.find(" stop reason=timer"), std::string::npos) << log;
    size_t stop = log.find(" stop\r\n");
    ASSERT_NE(stop, std::string::npos) << log;
    EXPECT_EQ(log.find(" stop\r\n", stop + 1), std::string::npos) << "one stop, the menu's: " << log;
}

// The taskbar, once it shows (the desktop draws it a moment after it opens).
RECT TaskbarRect() {
    RECT r = {};
    WaitFor(
        [&] {
            HWND tray = FindWindowA("Shell_TrayWnd", nullptr);
            return tray && GetWindowRect(tray, &r) && r.right > r.left + 120 && r.bottom > r.top;
        },
        ShowBoundMs, "the taskbar");
    return r;
}

// Pixels of the notification area's end of the taskbar.
Picture NotificationArea() {
    RECT r = TaskbarRect();
    if (r.right <= r.left + 120) return {};
    r.left = r.right - 120;
    return CaptureScreen(r);
}

std::string RectText(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// Pixels that differ from the area's top-left one (the taskbar's own colour,
// or the desktop's once the taskbar is gone): what is drawn on it.
int DrawnPixels(const Picture& area) {
    if (area.pixels.empty()) return -1;
    int drawn = 0;
    for (COLORREF c : area.pixels) drawn += c != area.pixels[0];
    return drawn;
}

// Runs inside the virtual desktop that the test below opens; its outcome goes
// back in the XML report that it writes.
TEST_F(TrayEndToEnd, InsideTheVirtualDesktop) {
    if (!std::getenv(InsideVariable)) GTEST_SKIP() << "runs only inside the virtual desktop of the next test";
    PlaythroughOptions options;
    options.simArgs = "--title=tray-desktop-client";
    options.start = false;
    ASSERT_TRUE(StartPlaythrough(run, options)) << PlaythroughSummary(run);
    // The taskbar shows once the desktop has windows (the client's, ours),
    // and the icon once the taskbar has drawn it.
    Picture shown;
    WaitFor([&] { return DrawnPixels(shown = NotificationArea()) > 20; }, PictureBoundMs,
            "the icon in the notification area");
    ASSERT_GT(shown.width, 0) << "taskbar at " << RectText(TaskbarRect());
    EXPECT_GT(DrawnPixels(shown), 20) << "no icon in the notification area";
    SaveScreen(run, "tray-icon");
    EXPECT_EQ(CloseProgramWindow(run, ShowBoundMs), 0u);
    // Gone with the program, whatever the taskbar does then.
    Picture after;
    WaitFor([&] { return DrawnPixels(after = NotificationArea()) == 0; }, PictureBoundMs,
            "the notification area without the icon");
    SaveBitmap(after, ArtifactsDir() + "\\tray-icon-gone.bmp");
    EXPECT_EQ(DrawnPixels(after), 0) << "the icon stayed behind";
    std::string log = ReadFileBytes(run.programDir + "\\aobing.log");
    EXPECT_EQ(log.find("what=tray-icon"), std::string::npos) << log;
}

TEST(TrayOnVirtualDesktop, IconShowsInTheNotificationArea) {
    if (std::getenv(InsideVariable)) GTEST_SKIP() << "already inside";
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    const std::string report = ArtifactsDir() + "\\tray-desktop.xml";
    DeleteFileA(report.c_str());
    SetEnvironmentVariableA(InsideVariable, "1");
    // As large as the screen: Wine keeps a virtual desktop's size as the
    // screen's for every later program of the lane, and a smaller one would
    // leave them a screen smaller than the display their cursor moves on.
    const std::string size =
        std::to_string(GetSystemMetrics(SM_CXSCREEN)) + "x" + std::to_string(GetSystemMetrics(SM_CYSCREEN));
    RunningProcess desktop = StartProgram("C:\\windows\\system32\\explorer.exe",
                                          "/desktop=aobingtray," + size + " \"" + self +
                                              "\" --gtest_filter=TrayEndToEnd.InsideTheVirtualDesktop"
                                              " --gtest_output=xml:" + report);
    SetEnvironmentVariableA(InsideVariable, nullptr);
    ASSERT_NE(desktop.process, nullptr);
    // The report is whole once its last line is in.
    WaitFor([&] { return ReadFileBytes(report).find("</testsuites>") != std::string::npos; }, 200000,
            "the report of the run inside the virtual desktop");
    if (WaitForExit(desktop, ShowBoundMs) == STILL_ACTIVE) KillProgram(desktop);
    else CloseProgram(desktop);
    std::string xml = ReadFileBytes(report);
    ASSERT_FALSE(xml.empty()) << "the run inside the virtual desktop left no report";
    EXPECT_NE(xml.find("tests=\"1\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("failures=\"0\""), std::string::npos) << xml;
    EXPECT_EQ(xml.find("result=\"skipped\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("status=\"run\" result=\"completed\""), std::string::npos) << xml;
}
}  // namespace
