// The program's icon in the notification area: its tooltip and balloons
// (bot/overnight.h makes their texts), its clicks and its menu.
#pragma once
#include <windows.h>

#include <cstdint>
#include <shellapi.h>

// The icon's id and the message its mouse events come back as.
const UINT TrayIconId = 1;
const UINT TrayCallbackMessage = WM_APP + 1;
// The view's wake on the main window, when it asks for one (the controls'
// timers use 1 to 28).
const UINT_PTR TrayTimerId = 100;

// The menu's commands, as WM_COMMAND from a menu (lParam 0) to the main
// window.
enum TrayCommand : UINT {
    // Two commands, not one toggle: the menu's own loop runs the timers, so
    // the box may change (a timed stop's deadline) while the menu is open,
    // and the item chosen must do what its caption said.
    TrayStart = 40001,
    TrayStop = 40002,
    TrayNoTimedStop = 40010,
    TrayStopIn1Hour = 40011,
    TrayStopIn2Hours = 40012,
    TrayStopIn4Hours = 40014,
    TrayStopIn8Hours = 40018,
    TrayOpenLog = 40020,
    // A toggle: nothing else changes the item while the menu is open.
    TrayKeepAwake = 40030,
    TrayExit = 40021,
};

// Once the main window shows: the icon, and the view brought up to date.
void AddTrayIcon(HWND window);
// Takes the icon away so that no dead one stays in the notification area.
// Safe on every way out (the window's end, a session's end, a crash line)
// and more than once.
void RemoveTrayIcon();
// The main window's messages that belong to the icon: its mouse events, the
// menu's commands, the view's wake, and Explorer's "TaskbarCreated" (the
// notification area came back empty). True when handled.
bool HandleTrayMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// After any event of the main window: the view catches up at once, and an
// icon that the shell refused is tried again when the last try was 30 s ago
// or more (one "error what=tray-icon" line until an add works).
void TrayEventHandled();

// For tests: the call that reaches the shell (Shell_NotifyIconW unless
// changed), so that a test can see what the program hands it.
typedef BOOL(WINAPI* NotifyIconCall)(DWORD message, PNOTIFYICONDATAW data);
void SetNotifyIconCall(NotifyIconCall call);
// For tests: the call that lets Explorer's "TaskbarCreated" through to the
// window (user32's ChangeWindowMessageFilterEx, looked up at run time where
// the system has it, unless changed), so that a test can see it asked for.
typedef BOOL(WINAPI* MessageFilterCall)(HWND window, UINT message, DWORD action, PCHANGEFILTERSTRUCT info);
void SetMessageFilterCall(MessageFilterCall call);
// For tests: the least time between two tries of an icon the shell refused
// (30000 ms unless changed).
void SetTrayRetryPeriod(uint32_t milliseconds);
