// The main window: its table of controls, their creation, colours and
// keyboard, the event bindings and the property interface.
#include "app/windowlayer.h"

#include <windows.h>

#include "app/events.h"
#include "app/settings.h"
#include "app/skin.h"
#include "app/startwindow.h"
#include "app/state.h"
#include "app/stopkey.h"
#include "app/windowlife.h"
#include "bot/driver.h"
#include "bot/match.h"
#include "gameio/waits.h"
#include "resources/resource_ids.h"

const char* const MainWindowTitle = "岚川300英雄奥冰脚本 Ver " AOBING_VERSION;

namespace {
enum Kind { Timer, CheckBox, RadioBox, EditBox, Label, PushButton, ComboBox };

struct ControlDefinition {
    Control control;
    Kind kind;
    int left, top, width, height;
    const char* caption;
    bool checked;
    bool disabled;
};

// Creation order. Timers are listed for their place only; they are not windows.
const ControlDefinition Definitions[] = {
    {D技能CD, Timer, 0, 0, 0, 0, "", false, false},
    {强力移动, CheckBox, 15, 339, 208, 24, "人物强力移动模式(不支持后台)", false, false},
    {单选框2, RadioBox, 108, 320, 80, 24, "冰女挂机", false, false},
    {单选框1, RadioBox, 16, 320, 80, 24, "奥特曼挂机", true, false},
    {自动扔R, Timer, 0, 0, 0, 0, "", false, false},
    {固定30秒, Timer, 0, 0, 0, 0, "", false, false},
    {判断游戏, Timer, 0, 0, 0, 0, "", false, false},
    {选择框9, CheckBox, 14, 288, 176, 32, "自动隐藏游戏（适合用于后台看电影之类）", false, true},
    {自动领取专属, CheckBox, 13, 271, 179, 20, "自动试用专属(奥特曼、冰女)", false, false},
    {选择框7, CheckBox, 101, 252, 107, 19, "朝对面随即扔R", false, true},
    {选择框6, CheckBox, 12, 253, 65, 20, "中路扔R", true, false},
    {重生技能, CheckBox, 101, 225, 88, 25, "死亡自动复活(F技能)", true, false},
    {选择框4, CheckBox, 12, 225, 88, 25, "扔R开D技能", true, false},
    {标签5, Label, 172, 200, 32, 24, "秒", false, false},
    {编辑框3, EditBox, 105, 201, 61, 20, "60", false, false},
    {选择框3, CheckBox, 12, 201, 104, 24, "自动扔R时间", true, true},
    {标签4, Label, 172, 176, 32, 24, "秒", false, false},
    {编辑框2, EditBox, 105, 177, 61, 20, "3", false, false},
    {选择框2, CheckBox, 12, 177, 104, 24, "选择英雄时间", true, true},
    {标签2, Label, 172, 151, 32, 24, "秒", false, false},
    {编辑框1, EditBox, 105, 152, 61, 20, "5", false, false},
    {选择框1, CheckBox, 12, 152, 104, 24, "大厅等待时间", true, true},
    {按钮1, PushButton, 9, 112, 188, 32, "以下为高级设置", false, false},
    {标签8, Label, 54, 92, 96, 16, "点击加入官方群", false, false},
    {标签3, Label, 12, 57, 187, 54,
     " * 广告 * 群主出售QQ会员超Q红绿蓝黄钻,总共6个,25元包月,需要的找群主,先开后付钱。", false, false},
    {启动1, CheckBox, 30, 40, 176, 16, "点击这里一键启动挂机", false, false},
    {组合框1, ComboBox, 54, 8, 136, 20, "", false, true},
    {标签1, Label, 14, 8, 64, 24, "脚本：", false, false},
};
static_assert(sizeof(Definitions) / sizeof(Definitions[0]) == ControlCount,
              "one definition per control");

const char* const ComboItems[] = {"奥特曼冰女挂机", "蓝龙、胡子自动", "TANK挂机(开发中)"};

const char* const MainClassName = "AobingMainWindow";
const int OuterWidth = 218;
const int OuterHeight = 390;

HWND MainWindow = nullptr;
HWND ControlWindows[ControlCount] = {};
WNDPROC OriginalProcedures[ControlCount] = {};
int32_t Periods[ControlCount] = {};
bool EventsEnabled = true;

// Timer ids start at 1: an id of 0 cannot be told apart from SetTimer's
// failure result.
UINT_PTR TimerId(Control control) { return static_cast<UINT_PTR>(control) + 1; }

bool IsTimer(Control control) {
    return control >= 0 && control < ControlCount && Definitions[control].kind == Timer;
}

const int FirstControlId = 100;

// By the control id rather than the handle list, so that a control still
// finds its own procedure while it is being destroyed after its parent.
Control ControlOf(HWND window) {
    int id = GetDlgCtrlID(window) - FirstControlId;
    if (id < 0 || id >= ControlCount) return ControlCount;
    return static_cast<Control>(id);
}

void KillAllTimers() {
    for (int i = 0; i < ControlCount; ++i) {
        if (!IsTimer(static_cast<Control>(i))) continue;
        if (Periods[i] > 0 && MainWindow) KillTimer(MainWindow, TimerId(static_cast<Control>(i)));
        Periods[i] = 0;
    }
}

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

LRESULT CALLBACK ControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Control control = ControlOf(window);
    WNDPROC original = control < ControlCount ? OriginalProcedures[control] : nullptr;
    if (HandleWindowKey(window, message, wParam)) return 0;
    if (message == WM_HELP) return TRUE;
    if (message == WM_SETCURSOR && control == 标签8) {
        SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32649)));  // the hand
        return TRUE;
    }
    if (!original) return DefWindowProcA(window, message, wParam, lParam);
    return CallWindowProcA(original, window, message, wParam, lParam);
}

HWND CreateControl(HWND parent, const ControlDefinition& d) {
    const char* className = "Static";
    // Several controls overlap (a check box's caption runs under the edit box
    // beside it): each one is clipped by those created before it, so that
    // the earlier one stays whole on screen as it is on top for the mouse.
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    DWORD extended = 0;
    switch (d.kind) {
        case CheckBox: className = "Button"; style |= BS_AUTOCHECKBOX | WS_TABSTOP; break;
        case RadioBox: className = "Button"; style |= BS_AUTORADIOBUTTON | WS_TABSTOP; break;
        case EditBox:
            className = "Edit";
            style |= ES_AUTOHSCROLL | ES_LEFT | WS_TABSTOP;
            extended = WS_EX_CLIENTEDGE;
            break;
        case PushButton: className = "Button"; style |= BS_PUSHBUTTON | WS_TABSTOP; break;
        case ComboBox: className = "ComboBox"; style |= CBS_DROPDOWNLIST | WS_VSCROLL; break;
        case Label:
            className = "Static";
            style |= SS_LEFT;
            // Without it a label is transparent to the mouse and never sees
            // the cursor message that puts up the hand.
            if (d.control == 标签8) style |= SS_NOTIFY;
            break;
        case Timer: return nullptr;
    }
    // The two radio boxes form one group, and the check box after them
    // starts the next one.
    if (d.control == 单选框2 || d.control == 选择框9) style |= WS_GROUP;
    if (d.disabled) style |= WS_DISABLED;
    HWND control = CreateWindowExA(extended, className, d.caption, style, d.left, d.top, d.width,
                                   d.height, parent, (HMENU)(intptr_t)(d.control + FirstControlId),
                                   GetModuleHandleA(nullptr), nullptr);
    if (!control) return nullptr;
    SendMessageA(control, WM_SETFONT, (WPARAM)GetStockObject(DEFAULT_GUI_FONT), FALSE);
    if (d.kind == ComboBox) {
        for (const char* item : ComboItems) SendMessageA(control, CB_ADDSTRING, 0, (LPARAM)item);
    }
    if (d.checked) SendMessageA(control, BM_SETCHECK, BST_CHECKED, 0);
    ControlWindows[d.control] = control;
    OriginalProcedures[d.control] =
        (WNDPROC)SetWindowLongPtrA(control, GWLP_WNDPROC, (LONG_PTR)ControlProcedure);
    return control;
}

void CreateControls(HWND parent) {
    for (const ControlDefinition& d : Definitions) CreateControl(parent, d);
}

void (*EventObserver)(Control) = nullptr;

void RunTick(Control control) {
    if (EventObserver) EventObserver(control);
    if (!EventsEnabled) return;
    switch (control) {
        case 判断游戏: GameDetectionPoll(); break;
        case 固定30秒: ThirtySecondTick(); break;
        case 自动扔R: AutoUltimateTick(); break;
        case D技能CD: DSkillCooldownTick(); break;
        default: break;
    }
}

void RunClick(Control control) {
    // 自动领取专属 has no handler: only its state is read later.
    if (control != 启动1 && control != 按钮1) return;
    if (EventObserver) EventObserver(control);
    if (!EventsEnabled) return;
    if (control == 启动1) {
        // Kept as the player starts with them, even should the run end badly.
        if (ReadChecked(启动1)) SaveWindowSettings();
        StartStop();
    }
    if (control == 按钮1) PickButtonClicked();
}

LRESULT ColourControl(HDC dc, HWND control) {
    Control which = ControlOf(control);
    if (which == 标签3) SetTextColor(dc, RGB(255, 0, 0));
    if (which == 启动1) SetTextColor(dc, RGB(255, 255, 0));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return (LRESULT)GetSysColorBrush(COLOR_BTNFACE);
}

// The original procedures stay: the controls are destroyed after their
// parent and still need them.
void ForgetMainWindow() {
    MainWindow = nullptr;
    for (int i = 0; i < ControlCount; ++i) ControlWindows[i] = nullptr;
}

LRESULT CALLBACK MainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            MainWindow = window;
            CreateControls(window);
            // The set-up runs before the window is shown: a user who could
            // check 启动1 before the notice and the first look for the game
            // would start an automation that has no game to play. The stop
            // key toggles the same box, so it comes after the set-up too.
            if (EventsEnabled) MainWindowSetUp();
            RegisterStopKey((int32_t)(intptr_t)window);
            return 0;
        case WM_TIMER: {
            for (int i = 0; i < ControlCount; ++i) {
                Control control = static_cast<Control>(i);
                if (IsTimer(control) && TimerId(control) == wParam && Periods[i] > 0) {
                    RunTick(control);
                    break;
                }
            }
            return 0;
        }
        case WM_HOTKEY:
            if (wParam == StopKeyId) StopKeyPressed();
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
            if (EventsEnabled) SaveWindowSettings();
            break;
        case WM_DESTROY:
            // A step suspended in a wait must not act on a closing window.
            MainWindowClosing = 1;
            AbandonWaits();
            UnregisterStopKey((int32_t)(intptr_t)window);
            KillAllTimers();
            if (EventsEnabled) AutomationExits();
            if (EventsEnabled) SkinCleanUp();
            ForgetMainWindow();
            QuitWhenNoWindowRemains();
            return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
}  // namespace

bool RegisterWindowClasses() {
    return RegisterMainWindowClass() && RegisterStartWindowClass();
}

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
    if (MainWindow || StartWindowClosedByUser()) return;
    int left = (GetSystemMetrics(SM_CXSCREEN) - OuterWidth) / 2;
    int top = (GetSystemMetrics(SM_CYSCREEN) - OuterHeight) / 2;
    HWND window = CreateWindowExA(0, MainClassName, MainWindowTitle,
                                  WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, left,
                                  top, OuterWidth, OuterHeight, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    if (!window) return;
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
}

int32_t MainWindowHandle() { return (int32_t)(intptr_t)MainWindow; }

int32_t ControlHandle(Control control) {
    if (control < 0 || control >= ControlCount) return 0;
    return (int32_t)(intptr_t)ControlWindows[control];
}

int32_t ReadChecked(Control control) {
    HWND window = (HWND)(intptr_t)ControlHandle(control);
    if (!window) return 0;
    return SendMessageA(window, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
}

std::string ReadText(Control control) {
    HWND window = (HWND)(intptr_t)ControlHandle(control);
    if (!window) return {};
    int length = GetWindowTextLengthA(window);
    if (length <= 0) return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    int got = GetWindowTextA(window, &text[0], length + 1);
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return text;
}

void WriteChecked(Control control, bool checked) {
    HWND window = (HWND)(intptr_t)ControlHandle(control);
    if (window) SendMessageA(window, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void WriteText(Control control, const std::string& text) {
    HWND window = (HWND)(intptr_t)ControlHandle(control);
    if (window) SetWindowTextA(window, text.c_str());
}

int32_t ReadPeriod(Control control) {
    if (!IsTimer(control)) return 0;
    return Periods[control];
}

void WritePeriod(Control control, int32_t period) {
    if (!IsTimer(control) || !MainWindow) return;
    if (period < 0) period = 0;
    // The same period again must leave a running timer's phase alone.
    if (period == Periods[control]) return;
    if (Periods[control] > 0) KillTimer(MainWindow, TimerId(control));
    Periods[control] = 0;
    if (period > 0 && SetTimer(MainWindow, TimerId(control), static_cast<UINT>(period), nullptr))
        Periods[control] = period;
}

void WriteVisible(int32_t window, bool visible) {
    HWND handle = (HWND)(intptr_t)window;
    if (!handle || !IsWindow(handle)) return;
    ShowWindow(handle, visible ? SW_SHOW : SW_HIDE);
}

void QuitWhenNoWindowRemains() {
    if (!MainWindowHandle() && !StartWindowHandle()) PostQuitMessage(0);
}

void SetWindowEventsEnabled(bool enabled) { EventsEnabled = enabled; }
bool WindowEventsEnabled() { return EventsEnabled; }
void SetControlEventObserver(void (*observer)(Control control)) { EventObserver = observer; }
