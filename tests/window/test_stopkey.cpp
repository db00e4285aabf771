// The stop key inside the test process: held for as long as the main window
// lives, the window's answer to it, and the window without it when another
// program holds it. The key pressed on the display: tests/e2e.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app/stopkey.h"
#include "app/controls.h"
#include "app/mainwindow.h"
#include "app/windowclasses.h"
#include "app/windowlife.h"
#include "bot/steps.h"
#include "gameio/runlog.h"
#include "gameio/waits.h"
#include "support/programs.h"

namespace {
HWND Main() { return (HWND)(intptr_t)MainWindowHandle(); }

bool KeyIsFree() {
    if (!RegisterHotKey(nullptr, 99, MOD_CONTROL | MOD_NOREPEAT, VK_F12)) return false;
    UnregisterHotKey(nullptr, 99);
    return true;
}

class StopKeyWindow : public ::testing::Test {
protected:
    void SetUp() override {
        SetWindowEventsEnabled(false);
        ASSERT_TRUE(RegisterWindowClasses());
        dir = MakeScratchDir("stopkey");
        ASSERT_TRUE(SetCurrentDirectoryA(dir.c_str()));
        // Each test's window starts as the program's only one does, whatever
        // an earlier test's window closed.
        ResetStepRules();
        ResumeWaits();
    }
    void TearDown() override {
        // With events off the window's destruction leaves the skin alone.
        SetWindowEventsEnabled(false);
        if (Main()) DestroyWindow(Main());
        Pump(20);
        SetCurrentDirectoryA("C:\\");
        DeleteFileA((dir + "\\" + LogFileName).c_str());
        DeleteFileA((dir + "\\aobing.ini").c_str());
        RemoveDirectoryA(dir.c_str());
    }
    std::string Log() const { return ReadFileBytes(dir + "\\" + LogFileName); }
    std::string dir;
};

TEST_F(StopKeyWindow, HeldForAsLongAsTheMainWindowLives) {
    ASSERT_TRUE(KeyIsFree());
    LoadMainWindow();
    ASSERT_NE(Main(), nullptr);
    EXPECT_FALSE(KeyIsFree()) << "the main window holds the key";
    EXPECT_EQ(Log().find("what=stop-key"), std::string::npos) << Log();
    DestroyWindow(Main());
    Pump(20);
    EXPECT_TRUE(KeyIsFree()) << "given back with the window";
}

TEST_F(StopKeyWindow, HeldElsewhereTheWindowComesUpWithoutItAndSaysSo) {
    ASSERT_TRUE(RegisterHotKey(nullptr, 98, MOD_CONTROL | MOD_NOREPEAT, VK_F12));
    LoadMainWindow();
    UnregisterHotKey(nullptr, 98);
    ASSERT_NE(Main(), nullptr);
    EXPECT_NE(ControlHandle(启动1), 0);
    EXPECT_NE(Log().find(" error what=stop-key\r\n"), std::string::npos) << Log();
}

TEST_F(StopKeyWindow, EachPressTogglesTheStartBoxAsAClickDoes) {
    LoadMainWindow();
    ASSERT_NE(Main(), nullptr);
    Pump(30);
    // No lobby wait: with no game the lobby step then ends at once.
    SetWindowTextA((HWND)(intptr_t)ControlHandle(编辑框1), "0");
    // With events on the press runs StartStop, whose mark is the 30-second
    // timer; with them off only the box changes, as under a click. A start
    // saves the settings, a stop does not: 编辑框3 changes before each press,
    // so the file tells which press saved.
    const struct {
        bool events;
        int32_t checked, period;
        const char* typed;  // into 编辑框3 before the press
        const char* saved;  // UltimateSeconds in aobing.ini after it
    } presses[] = {{true, 1, 30000, "201", "201"}, {true, 0, 0, "202", "201"}, {false, 1, 0, "203", "201"},
                   {false, 0, 0, "204", "201"},    {true, 1, 30000, "205", "205"}};
    for (const auto& p : presses) {
        SetWindowEventsEnabled(p.events);
        SetWindowTextA((HWND)(intptr_t)ControlHandle(编辑框3), p.typed);
        PostMessageA(Main(), WM_HOTKEY, StopKeyId, MAKELPARAM(MOD_CONTROL, VK_F12));
        Pump(p.events && p.checked ? 2500 : 50);
        EXPECT_EQ(ReadChecked(启动1), p.checked) << "events " << p.events;
        EXPECT_EQ(ReadPeriod(固定30秒), p.period) << "events " << p.events << " checked " << p.checked;
        EXPECT_NE(ReadFileBytes(dir + "\\aobing.ini").find(std::string("\r\nUltimateSeconds=") + p.saved + "\r\n"),
                  std::string::npos)
            << "after the press with " << p.typed << " typed:\n" << ReadFileBytes(dir + "\\aobing.ini");
    }
    // A start by the key keeps the settings as a click on the box does.
    EXPECT_NE(ReadFileBytes(dir + "\\aobing.ini").find("\r\nLobbyWait=0\r\n"), std::string::npos);
    // Another hot key of the window is not the stop key.
    PostMessageA(Main(), WM_HOTKEY, StopKeyId + 1, MAKELPARAM(MOD_CONTROL, VK_F11));
    Pump(50);
    EXPECT_EQ(ReadChecked(启动1), 1);
    WritePeriod(固定30秒, 0);
}
}  // namespace
