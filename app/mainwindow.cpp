// The main window's message paths: its procedure, the keys it answers
// wherever the focus is, and the events it hands to the automation.
#include "app/mainwindow.h"

#include <windows.h>

#include "app/controls.h"
#include "app/properties.h"
#include "app/session.h"
#include "app/settings.h"
#include "app/setup.h"
#include "app/skin.h"
#include "app/stopkey.h"
#include "app/trayicon.h"
#include "app/windowlife.h"
#include "bot/driver.h"
#include "bot/match.h"
#include "bot/steps.h"
#include "gameio/waits.h"
#include "resources/resource_ids.h"

const char* const MainWindowTitle = "岚川300英雄奥冰脚本 Ver " AOBING_VERSION;

namespace {
const char* const MainClassName = "AobingMainWindow";
const int OuterWidth = 218;
const int OuterHeight = 390;

HWND MainWindow = nullptr;
// What the exit line gives as the reason: empty for the player's close.
const char* ExitReason = "";

// Keys that the window reacts to wherever the focus is inside it: Esc closes
// it, Tab walks the tab stops, Enter and F1 do nothing. Handled in the
// controls themselves so that any message loop (a timed wait's, a message
// box's) gets the same behaviour.
bool HandleWindowKey(HWND from, UINT message, WPARAM key) {
    if (message == WM_KEYDOWN) {
        if (key == VK_ESCAPE) {
            PostMessageA(MainWindow, WM_CLOSE, 0, 0);
            return true;
        }
        if (key == VK_TAB) {
            bool backwards = GetKeyState(VK_SHIFT) < 0;
            HWND next = GetNextDlgTabItem(MainWindow, from == MainWindow ? nullptr : from, backwards);
            if (next) SetFocus(next);
            return true;
        }
        if (key == VK_RETURN || key == VK_F1) return true;
    }
    if (message == WM_CHAR && (key == '\t' || key == '\r' || key == '\n' || key == 0x1B)) return true;
    return false;
}

// The window procedures are noexcept: a C++ exception that left one would
// meet the system's frames, which swallow it inside a message the system
// sent (64-bit Windows and Wine do), and the program would go on half-done.
// Stopped here, it ends in std::terminate, which writes the crash line.
LRESULT CALLBACK ControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    Control control = ControlOf(window);
    if (HandleWindowKey(window, message, wParam)) return 0;
    if (message == WM_HELP) return TRUE;
    if (message == WM_SETCURSOR && control == 标签8) {
        SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32649)));  // the hand
        return TRUE;
    }
    return CallControlProcedure(control, window, message, wParam, lParam);
}

void (*EventObserver)(Control) = nullptr;

void RunTick(Control control) {
    if (EventObserver) EventObserver(control);
    if (!WindowEventsEnabled()) return;
    switch (control) {
        case 判断游戏: GameDetectionPoll(); break;
        case 固定30秒: ThirtySecondTick(); break;
        case 自动扔R: AutoUltimateTick(); break;
        case D技能CD: DSkillCooldownTick(); break;
        default: break;
    }
    TrayEventHandled();
}

void RunClick(Control control) {
    // 自动领取专属 has no handler: only its state is read later.
    if (control != 启动1 && control != 按钮1) return;
    if (EventObserver) EventObserver(control);
    if (!WindowEventsEnabled()) return;
    if (control == 启动1) {
        // Kept as the player starts with them, even should the run end badly.
        if (ReadChecked(启动1)) SaveWindowSettings();
        StartStop();
    }
    if (control == 按钮1) PickButtonClicked();
    TrayEventHandled();
}

LRESULT CALLBACK MainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    if (HandleTrayMessage(window, message, wParam, lParam)) return 0;
    LRESULT answer = 0;
    if (HandleSessionMessage(message, wParam, answer)) return answer;
    switch (message) {
        case WM_CREATE:
            MainWindow = window;
            ProgramWindowOpened();
            AttachTimers(window);
            CreateControls(window, ControlProcedure);
            // Before the set-up, whose notice may wait for a player who
            // locked the PC meanwhile.
            WatchSession(window);
            // The set-up runs before the window is shown: a user who could
            // check 启动1 before the notice and the first look for the game
            // would start an automation that has no game to play. The stop
            // key toggles the same box, so it comes after the set-up too.
            if (WindowEventsEnabled()) MainWindowSetUp();
            RegisterStopKey((int32_t)(intptr_t)window);
            return 0;
        case WM_TIMER: {
            Control control = TimerOf(wParam);
            if (control != ControlCount) RunTick(control);
            return 0;
        }
        case WM_HOTKEY:
            if (wParam == StopKeyId) StopKeyPressed();
            TrayEventHandled();
            return 0;
        case WM_COMMAND:
            if (HIWORD(wParam) == BN_CLICKED && lParam) RunClick(ControlOf((HWND)lParam));
            return 0;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            return ColourControl((HDC)wParam, (HWND)lParam);
        case WM_CTLCOLOREDIT:
            SetTextColor((HDC)wParam, RGB(0, 0, 0));
            SetBkColor((HDC)wParam, RGB(255, 255, 255));
            return (LRESULT)GetStockObject(WHITE_BRUSH);
        case WM_KEYDOWN:
        case WM_CHAR:
            if (HandleWindowKey(window, message, wParam)) return 0;
            break;
        case WM_HELP:
            return TRUE;
        case WM_CLOSE:
            // Esc, the close button and the system menu end here; the
            // controls still hold what the player set.
            if (WindowEventsEnabled()) SaveWindowSettings();
            break;
        case WM_QUERYENDSESSION:
            // Windows may end the process soon after the session ends, and
            // another program may still veto it: the settings are saved now,
            // the close waits for the answer.
            if (WindowEventsEnabled()) SaveWindowSettings();
            return TRUE;
        case WM_ENDSESSION:
            // A logoff or shutdown ends the program as a close does, with
            // its save and last lines, before Windows ends the process.
            if (wParam) {
                if (WindowEventsEnabled()) SaveWindowSettings();
                ExitReason = "session-end";
                DestroyWindow(window);
            }
            return 0;
        case WM_DESTROY:
            // A step suspended in a wait must not act on a closing window.
            MainWindowClosing = 1;
            AbandonWaits();
            // The last lines first: the icon's removal is a message sent to
            // the shell, which may be slow to answer at a logoff, and
            // Windows may end the process meanwhile.
            if (WindowEventsEnabled()) AutomationExits(ExitReason);
            ExitReason = "";
            UnregisterStopKey((int32_t)(intptr_t)window);
            StopWatchingSession(window);
            RemoveTrayIcon();
            ReleaseTimers();
            if (WindowEventsEnabled()) SkinCleanUp();
            MainWindow = nullptr;
            ForgetControls();
            ProgramWindowClosed();
            return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
}  // namespace

bool RegisterMainWindowClass() {
    WNDCLASSEXA c = {};
    c.cbSize = sizeof(c);
    c.style = CS_DBLCLKS;
    c.lpfnWndProc = MainProcedure;
    c.hInstance = GetModuleHandleA(nullptr);
    c.hIcon = LoadIconA(c.hInstance, MAKEINTRESOURCEA(IDI_APP));
    c.hIconSm = c.hIcon;
    c.hCursor = LoadCursor(nullptr, IDC_ARROW);
    c.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    c.lpszClassName = MainClassName;
    return RegisterClassExA(&c) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

void LoadMainWindow() {
    if (MainWindow) return;
    int left = (GetSystemMetrics(SM_CXSCREEN) - OuterWidth) / 2;
    int top = (GetSystemMetrics(SM_CYSCREEN) - OuterHeight) / 2;
    HWND window = CreateWindowExA(0, MainClassName, MainWindowTitle,
                                  WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, left,
                                  top, OuterWidth, OuterHeight, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    if (!window) return;
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    // The window may have gone during its set-up (Esc while the notice was open).
    if (IsWindow(window)) AddTrayIcon(window);
}

int32_t MainWindowHandle() { return (int32_t)(intptr_t)MainWindow; }

void SetControlEventObserver(void (*observer)(Control control)) { EventObserver = observer; }
