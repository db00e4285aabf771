// The notification-area icon inside the test process, the main window's
// bound operations off: what the program hands the shell, the menu, the
// clicks on the icon, and Explorer's restart.
#include <gtest/gtest.h>
#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

#include "app/mainwindow.h"
#include "app/properties.h"
#include "app/trayicon.h"
#include "app/windowclasses.h"
#include "app/windowlife.h"
#include "bot/notifyarea.h"
#include "bot/overnight.h"
#include "bot/power.h"
#include "gameio/runlog.h"
#include "gameio/services.h"

namespace {
struct ShellCall {
    DWORD message;
    NOTIFYICONDATAW data;
    BOOL result;
};
std::vector<ShellCall> Calls;
// The run log as it stood when the icon was taken away, read only while
// asked for.
bool ReadLogAtRemoval = false;
std::string LogAtRemoval;

std::string RunLogNow() {
    std::string bytes;
    ReadBytesFromFile(CurrentDirectory() + "\\" + LogFileName, bytes);
    return bytes;
}

// Adds the shell refuses from now on, as a busy or still starting Explorer
// does; each refusal uses one up.
int RefuseAdds = 0;

// Hands every call on to the shell unchanged and keeps what it was given.
BOOL WINAPI RecordNotify(DWORD message, PNOTIFYICONDATAW data) {
    if (message == NIM_DELETE && ReadLogAtRemoval) LogAtRemoval = RunLogNow();
    if (message == NIM_ADD && RefuseAdds > 0) {
        --RefuseAdds;
        Calls.push_back({message, *data, FALSE});
        return FALSE;
    }
    BOOL result = Shell_NotifyIconW(message, data);
    Calls.push_back({message, *data, result});
    return result;
}

struct FilterChange {
    HWND window;
    UINT message;
    DWORD action;
};
std::vector<FilterChange> FilterChanges;

// Hands the change on to user32 where it has one, and keeps it.
BOOL WINAPI RecordFilterChange(HWND window, UINT message, DWORD action, PCHANGEFILTERSTRUCT info) {
    FilterChanges.push_back({window, message, action});
    auto real = reinterpret_cast<MessageFilterCall>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "ChangeWindowMessageFilterEx")));
    return real ? real(window, message, action, info) : TRUE;
}

std::vector<Control> Clicks;
void RecordClick(Control control) { Clicks.push_back(control); }

bool Pump(DWORD milliseconds) {
    bool quit = false;
    DWORD start = GetTickCount();
    do {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) {
                quit = true;
                continue;
            }
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    } while (GetTickCount() - start < milliseconds);
    return quit;
}

HWND Main() { return (HWND)(intptr_t)MainWindowHandle(); }

std::vector<ShellCall> CallsOf(DWORD message) {
    std::vector<ShellCall> out;
    for (const ShellCall& c : Calls)
        if (c.message == message) out.push_back(c);
    return out;
}

// The width of an icon's picture, 0 for a handle that names no icon (one
// destroyed).
int IconWidth(HICON icon) {
    ICONINFO info = {};
    if (!icon || !GetIconInfo(icon, &info)) return 0;
    BITMAP bits = {};
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bits, &bits);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    return bits.bmWidth;
}

size_t RefusalLines() {
    const std::string log = RunLogNow();
    size_t n = 0;
    for (size_t at = log.find(" error what=tray-icon\r\n"); at != std::string::npos;
         at = log.find(" error what=tray-icon\r\n", at + 1))
        ++n;
    return n;
}

std::string LogBesideTheTests() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string full = path;
    return full.substr(0, full.rfind('\\') + 1) + "aobing.log";
}

class TrayIcon : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SetWindowEventsEnabled(false);
        ASSERT_TRUE(RegisterWindowClasses());
    }
    void SetUp() override {
        Calls.clear();
        Clicks.clear();
        ResetOvernightView();
        ResetPowerState();
        RefuseAdds = 0;
        SetTrayRetryPeriod(30000);
        SetNotifyIconCall(RecordNotify);
        SetMessageFilterCall(RecordFilterChange);
        FilterChanges.clear();
        SetControlEventObserver(RecordClick);
        if (!Main()) LoadMainWindow();
        ASSERT_NE(Main(), nullptr);
        Pump(30);
    }
    void TearDown() override {
        SetControlEventObserver(nullptr);
        Pump(20);
    }
    // The window's end, as the program's: the icon goes with it.
    void CloseMainWindow() {
        PostMessageW(Main(), WM_CLOSE, 0, 0);
        Pump(200);
    }
};

TEST_F(TrayIcon, AddedModifiedAndRemovedWithTheProgramsData) {
    std::vector<ShellCall> added = CallsOf(NIM_ADD);
    ASSERT_EQ(added.size(), 1u);
    const NOTIFYICONDATAW& a = added[0].data;
    EXPECT_TRUE(added[0].result) << "the shell refused the icon";
    EXPECT_EQ(a.cbSize, sizeof(NOTIFYICONDATAW));
    EXPECT_EQ(a.hWnd, Main());
    EXPECT_EQ(a.uID, TrayIconId);
    EXPECT_EQ(a.uFlags, UINT(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    EXPECT_EQ(a.uCallbackMessage, TrayCallbackMessage);
    EXPECT_NE(a.hIcon, nullptr);
    EXPECT_EQ(IconWidth(a.hIcon), GetSystemMetrics(SM_CXSMICON)) << "the small icon's size";
    EXPECT_STREQ(a.szTip, L"奥冰脚本");
    // Explorer's restart reaches the window even when it runs elevated.
    ASSERT_EQ(FilterChanges.size(), 1u);
    EXPECT_EQ(FilterChanges[0].window, Main());
    EXPECT_EQ(FilterChanges[0].message, RegisterWindowMessageW(L"TaskbarCreated"));
    EXPECT_EQ(FilterChanges[0].action, DWORD(MSGFLT_ALLOW));

    // GBK in, UTF-16 to the shell, whatever the system's code page.
    ShowTrayTip("奥冰脚本：挂机中 · 已运行 1:05 · 完成 3 局 · 2:00 后停止");
    ShowTrayBalloon("定时停止：已挂机 1:00，完成 12 局");
    std::vector<ShellCall> modified = CallsOf(NIM_MODIFY);
    ASSERT_EQ(modified.size(), 2u);
    const NOTIFYICONDATAW& tip = modified[0].data;
    EXPECT_TRUE(modified[0].result);
    EXPECT_EQ(tip.hWnd, Main());
    EXPECT_EQ(tip.uID, TrayIconId);
    EXPECT_EQ(tip.uFlags, UINT(NIF_TIP));
    EXPECT_STREQ(tip.szTip, L"奥冰脚本：挂机中 \u00B7 已运行 1:05 \u00B7 完成 3 局 \u00B7 2:00 后停止");
    const NOTIFYICONDATAW& balloon = modified[1].data;
    EXPECT_TRUE(modified[1].result);
    EXPECT_EQ(balloon.uID, TrayIconId);
    EXPECT_EQ(balloon.uFlags, UINT(NIF_INFO));
    EXPECT_STREQ(balloon.szInfo, L"定时停止：已挂机 1:00，完成 12 局");
    EXPECT_STREQ(balloon.szInfoTitle, L"奥冰脚本");
    EXPECT_EQ(balloon.dwInfoFlags, DWORD(NIIF_INFO | NIIF_NOSOUND));

    // Explorer restarted: the icon comes back with the tip it last had, and
    // a picture loaded afresh (the DPI may have changed); the old picture,
    // made for us alone, is destroyed.
    const HICON firstPicture = a.hIcon;
    Calls.clear();
    PostMessageW(Main(), RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    Pump(100);
    added = CallsOf(NIM_ADD);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_TRUE(added[0].result);
    EXPECT_EQ(IconWidth(firstPicture), 0) << "the first picture outlived its icon";
    const HICON secondPicture = added[0].data.hIcon;
    EXPECT_EQ(IconWidth(secondPicture), GetSystemMetrics(SM_CXSMICON));
    EXPECT_EQ(added[0].data.uCallbackMessage, TrayCallbackMessage);
    EXPECT_STREQ(added[0].data.szTip, L"奥冰脚本：挂机中 \u00B7 已运行 1:05 \u00B7 完成 3 局 \u00B7 2:00 后停止");

    Calls.clear();
    CloseMainWindow();
    ASSERT_EQ(Main(), nullptr);
    std::vector<ShellCall> deleted = CallsOf(NIM_DELETE);
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_TRUE(deleted[0].result);
    EXPECT_EQ(deleted[0].data.uID, TrayIconId);
    EXPECT_EQ(IconWidth(secondPicture), 0) << "the picture outlived the icon";
    // Gone for good: a later end path or balloon asks nothing of the shell.
    RemoveTrayIcon();
    ShowTrayBalloon("游戏未响应");
    EXPECT_EQ(Calls.size(), 1u);
}

// Explorer refuses the icon (busy, or still starting at logon, when no
// TaskbarCreated will come): it is tried again on later events of the main
// window, at most every 30 s, and the refusal is logged once an episode,
// which ends when an add works.
TEST_F(TrayIcon, RefusedIconIsTriedAgainAndLoggedOncePerEpisode) {
    CloseMainWindow();
    ASSERT_EQ(Main(), nullptr);
    const std::string log = CurrentDirectory() + "\\" + LogFileName;
    DeleteFileA(log.c_str());
    Calls.clear();
    const struct {
        const char* what;
        int refuse;     // adds refused from this step on
        uint32_t period;
        void (*event)();
        size_t adds;    // NIM_ADD calls the step made
        bool shown;     // the last of them taken
        size_t lines;   // refusals in the log so far
    } steps[] = {
        {"the window opens, the shell refuses", 2, 30000, [] { LoadMainWindow(); }, 1, false, 1},
        {"an event at once: 30 s have not passed", 0, 30000, [] { TrayEventHandled(); }, 0, false, 1},
        {"an event 30 s on, refused again", 0, 0, [] { TrayEventHandled(); }, 1, false, 1},
        {"the next event, taken with the tip set meanwhile", 0, 0, [] {
             ShowTrayTip("奥冰脚本：已停止");
             TrayEventHandled();
         }, 1, true, 1},
        {"shown: nothing to try", 0, 0, [] { TrayEventHandled(); }, 0, true, 1},
        {"Explorer restarts busy: a new episode", 1, 0,
         [] { SendMessageW(Main(), RegisterWindowMessageW(L"TaskbarCreated"), 0, 0); }, 1, false, 2},
        {"taken at the next event", 0, 0, [] { TrayEventHandled(); }, 1, true, 2},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.refuse) RefuseAdds = s.refuse;
        SetTrayRetryPeriod(s.period);
        const size_t before = CallsOf(NIM_ADD).size();
        s.event();
        Pump(30);
        const std::vector<ShellCall> added = CallsOf(NIM_ADD);
        ASSERT_EQ(added.size() - before, s.adds);
        if (s.adds) {
            EXPECT_EQ(added.back().result != FALSE, s.shown);
            EXPECT_EQ(added.back().data.hWnd, Main());
            EXPECT_NE(added.back().data.hIcon, nullptr);
        }
        EXPECT_EQ(RefusalLines(), s.lines);
    }
    // The tip set while no icon showed came with the icon, and stayed.
    const std::vector<ShellCall> added = CallsOf(NIM_ADD);
    ASSERT_EQ(added.size(), 5u);
    EXPECT_STREQ(added[2].data.szTip, L"奥冰脚本：已停止");
    EXPECT_STREQ(added[4].data.szTip, L"奥冰脚本：已停止");
    EXPECT_EQ(RefuseAdds, 0) << "every refusal was used";
    // Refused, the icon is not shown, so no balloon goes to the shell.
    RefuseAdds = 1;
    PostMessageW(Main(), RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    Pump(50);
    Calls.clear();
    ShowTrayBalloon("游戏未响应");
    EXPECT_TRUE(Calls.empty());
    // Closed while refused: nothing to take away.
    CloseMainWindow();
    EXPECT_TRUE(CallsOf(NIM_DELETE).empty());
    DeleteFileA(log.c_str());
}

TEST_F(TrayIcon, MenuCommandsActAsTheStartBoxAndTheClose) {
    // The menu's start and stop: a click on 启动1, the box changing with
    // it; each sets the state it names, so one that finds the box there
    // already (changed while the menu was open) clicks nothing.
    const struct {
        UINT command;
        int32_t checked;
        size_t clicks;
    } steps[] = {{TrayStart, 1, 1}, {TrayStart, 1, 1}, {TrayStop, 0, 2}, {TrayStop, 0, 2}, {TrayStart, 1, 3}};
    for (const auto& s : steps) {
        PostMessageW(Main(), WM_COMMAND, s.command, 0);
        Pump(50);
        EXPECT_EQ(ReadChecked(启动1), s.checked) << "command " << s.command;
        EXPECT_EQ(Clicks, std::vector<Control>(s.clicks, 启动1)) << "command " << s.command;
    }
    WriteChecked(启动1, false);

    const struct {
        UINT command;
        int32_t hours;
    } choices[] = {{TrayStopIn1Hour, 1}, {TrayStopIn2Hours, 2}, {TrayStopIn4Hours, 4},
                   {TrayStopIn8Hours, 8}, {TrayNoTimedStop, 0}};
    for (const auto& c : choices) {
        PostMessageW(Main(), WM_COMMAND, c.command, 0);
        Pump(30);
        EXPECT_EQ(TimedStopHours(), c.hours) << "command " << c.command;
    }

    // The keep-awake item turns over with each choice, and changes nothing else.
    for (bool after : {false, true, false, true}) {
        PostMessageW(Main(), WM_COMMAND, TrayKeepAwake, 0);
        Pump(30);
        EXPECT_EQ(KeepAwakeChosen(), after);
        EXPECT_EQ(ReadChecked(启动1), 0);
        EXPECT_EQ(TimedStopHours(), 0);
    }
    EXPECT_EQ(Clicks, std::vector<Control>(3, 启动1));

    // 退出 closes as Esc does: the window goes and the loop ends.
    PostMessageW(Main(), WM_COMMAND, TrayExit, 0);
    EXPECT_TRUE(Pump(200));
    EXPECT_EQ(Main(), nullptr);
    EXPECT_EQ(CallsOf(NIM_DELETE).size(), 1u);
}

TEST_F(TrayIcon, ClickOnTheIconBringsTheWindowBack) {
    const UINT clicks[] = {WM_LBUTTONUP, WM_LBUTTONDBLCLK};
    for (UINT click : clicks) {
        ShowWindow(Main(), SW_MINIMIZE);
        Pump(50);
        ASSERT_TRUE(IsIconic(Main()));
        SendMessageW(Main(), TrayCallbackMessage, TrayIconId, click);
        Pump(50);
        EXPECT_FALSE(IsIconic(Main())) << "click " << click;
        EXPECT_TRUE(IsWindowVisible(Main())) << "click " << click;
    }
    // Hidden whole (as by another program), it shows again too.
    ShowWindow(Main(), SW_HIDE);
    SendMessageW(Main(), TrayCallbackMessage, TrayIconId, WM_LBUTTONUP);
    EXPECT_TRUE(IsWindowVisible(Main()));
}

// What the right click shows, read while the menu is open.
struct MenuItem {
    std::wstring caption;
    UINT state;
    UINT id;
    int subItems;
};
std::vector<MenuItem> Shown;
std::vector<MenuItem> ShownHours;

std::vector<MenuItem> ReadMenu(HMENU menu) {
    std::vector<MenuItem> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[64] = {};
        GetMenuStringW(menu, i, text, 64, MF_BYPOSITION);
        HMENU sub = GetSubMenu(menu, i);
        items.push_back({text, GetMenuState(menu, i, MF_BYPOSITION) & (MF_GRAYED | MF_CHECKED | MF_SEPARATOR),
                         GetMenuItemID(menu, i), sub ? GetMenuItemCount(sub) : -1});
        if (sub) ShownHours = ReadMenu(sub);
    }
    return items;
}

// The open menu's window once it shows, its items read into Shown, and the
// timer that looked for it stopped; nullptr while no menu shows yet.
HWND ReadMenuOnceOpen(UINT_PTR timer) {
    HWND popup = FindWindowW(L"#32768", nullptr);
    if (!popup) return nullptr;
    KillTimer(nullptr, timer);
    HMENU menu = (HMENU)SendMessageW(popup, MN_GETHMENU, 0, 0);
    if (menu) Shown = ReadMenu(menu);
    return popup;
}

void CALLBACK ReadOpenMenu(HWND, UINT, UINT_PTR id, DWORD) {
    if (ReadMenuOnceOpen(id)) EndMenu();
}

std::vector<MenuItem> RightClick() {
    Shown.clear();
    ShownHours.clear();
    UINT_PTR timer = SetTimer(nullptr, 0, 50, ReadOpenMenu);
    SendMessageW(Main(), TrayCallbackMessage, TrayIconId, WM_RBUTTONUP);
    KillTimer(nullptr, timer);
    Pump(30);
    return Shown;
}

TEST_F(TrayIcon, RightClickMenuInItsOrder) {
    const std::string log = LogBesideTheTests();
    DeleteFileA(log.c_str());
    std::vector<MenuItem> items = RightClick();
    if (items.empty()) GTEST_SKIP() << "the open menu could not be read on this platform";
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0].caption, L"开始挂机");
    EXPECT_EQ(items[0].id, UINT(TrayStart));
    EXPECT_EQ(items[1].caption, L"定时停止");
    EXPECT_EQ(items[1].subItems, 5);
    EXPECT_EQ(items[2].caption, L"挂机时不让电脑睡眠");
    EXPECT_EQ(items[2].id, UINT(TrayKeepAwake));
    EXPECT_EQ(items[2].state & MF_CHECKED, UINT(MF_CHECKED)) << "checked by default";
    EXPECT_EQ(items[3].caption, L"打开运行日志");
    EXPECT_EQ(items[3].state & MF_GRAYED, UINT(MF_GRAYED)) << "no log yet";
    EXPECT_EQ(items[4].state & MF_SEPARATOR, UINT(MF_SEPARATOR));
    EXPECT_EQ(items[5].caption, L"退出");
    EXPECT_EQ(items[5].id, UINT(TrayExit));
    const wchar_t* const hours[] = {L"不定时", L"1 小时后", L"2 小时后", L"4 小时后", L"8 小时后"};
    ASSERT_EQ(ShownHours.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ShownHours[i].caption, hours[i]);
        EXPECT_EQ(ShownHours[i].state & MF_CHECKED, i == 0 ? UINT(MF_CHECKED) : 0u) << i;
    }

    // Running, a log written, four hours chosen, the keep-awake item unchecked.
    WriteChecked(启动1, true);
    HANDLE file = CreateFileA(log.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    SetTimedStop(4);
    ChooseKeepAwake(false);
    items = RightClick();
    DeleteFileA(log.c_str());
    WriteChecked(启动1, false);
    SetTimedStop(0);
    ResetPowerState();
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0].caption, L"停止挂机");
    EXPECT_EQ(items[0].id, UINT(TrayStop));
    EXPECT_EQ(items[2].state & MF_CHECKED, 0u);
    EXPECT_EQ(items[3].state & MF_GRAYED, 0u);
    ASSERT_EQ(ShownHours.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ShownHours[i].state & MF_CHECKED, i == 3 ? UINT(MF_CHECKED) : 0u) << i;
}

// The menu's own loop runs the timers: the box can change while it is open
// (the timed stop's deadline, Ctrl+F12). The item then chosen does what its
// caption said, not the opposite of what the box now holds.
bool ChangeUnderMenu = false;
bool MenuTookNoKeys = false;
void CALLBACK EndMenuLeftOpen(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    if (!FindWindowW(L"#32768", nullptr)) return;
    MenuTookNoKeys = true;
    EndMenu();
}
void CALLBACK ChooseFirstItemOfOpenMenu(HWND, UINT, UINT_PTR id, DWORD) {
    HWND popup = ReadMenuOnceOpen(id);
    if (!popup) return;
    WriteChecked(启动1, ChangeUnderMenu);
    // As the player's keys: the first item, chosen.
    PostMessageW(popup, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(popup, WM_KEYDOWN, VK_RETURN, 0);
    SetTimer(nullptr, 0, 5000, EndMenuLeftOpen);
}

TEST_F(TrayIcon, ItemChosenAfterTheBoxChangedUnderTheOpenMenu) {
    const struct {
        bool before;  // the box when the menu opens
        const wchar_t* caption;
    } rows[] = {{true, L"停止挂机"}, {false, L"开始挂机"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.before);
        WriteChecked(启动1, r.before);
        Clicks.clear();
        Shown.clear();
        ChangeUnderMenu = !r.before;
        MenuTookNoKeys = false;
        UINT_PTR timer = SetTimer(nullptr, 0, 50, ChooseFirstItemOfOpenMenu);
        SendMessageW(Main(), TrayCallbackMessage, TrayIconId, WM_RBUTTONUP);
        KillTimer(nullptr, timer);
        Pump(100);
        if (Shown.empty()) GTEST_SKIP() << "the open menu could not be read on this platform";
        EXPECT_EQ(Shown[0].caption, r.caption);
        if (MenuTookNoKeys) GTEST_SKIP() << "the open menu took no keys on this platform";
        // Stopped underneath, 停止挂机 leaves it stopped; started
        // underneath, 开始挂机 leaves it running. Nothing clicks the box.
        EXPECT_EQ(ReadChecked(启动1), ChangeUnderMenu ? 1 : 0);
        EXPECT_TRUE(Clicks.empty());
    }
    WriteChecked(启动1, false);
}

// The icon's removal is a message sent to the shell, which may keep the
// program waiting at a logoff: the exit line and the summary are in the log
// before it, whichever way the window ends.
TEST_F(TrayIcon, LastLinesWrittenBeforeTheIconGoes) {
    const std::string log = CurrentDirectory() + "\\" + LogFileName;
    const std::string ini = CurrentDirectory() + "\\aobing.ini";
    const bool iniThere = FileCanBeReplaced(ini);
    const struct {
        const char* name;
        void (*end)();
        const char* exitLine;
    } rows[] = {
        {"closed", [] { DestroyWindow(Main()); }, " exit\r\n"},
        {"session end", [] { SendMessageW(Main(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF); }, " exit reason=session-end\r\n"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        if (!Main()) LoadMainWindow();
        ASSERT_NE(Main(), nullptr);
        Pump(30);
        DeleteFileA(log.c_str());
        LogAtRemoval.clear();
        ReadLogAtRemoval = true;
        SetWindowEventsEnabled(true);
        r.end();
        SetWindowEventsEnabled(false);
        ReadLogAtRemoval = false;
        Pump(50);
        EXPECT_EQ(Main(), nullptr);
        ASSERT_EQ(CallsOf(NIM_DELETE).size(), 1u);
        Calls.clear();
        const size_t exit = LogAtRemoval.find(r.exitLine);
        ASSERT_NE(exit, std::string::npos) << "the log when the icon went: " << LogAtRemoval;
        EXPECT_NE(LogAtRemoval.find(" summary matches=", exit), std::string::npos) << LogAtRemoval;
    }
    DeleteFileA(log.c_str());
    // The session's end saved the settings beside the tests.
    if (!iniThere) DeleteFileA(ini.c_str());
}
}  // namespace
