// The notification area speaks UTF-16: the texts are GBK, converted by code
// page 936 whatever the system's own, so that they show on every locale.
#include "app/trayicon.h"

#include <shellapi.h>

#include <string>

#include "app/controls.h"
#include "app/windowlife.h"
#include "bot/notifyarea.h"
#include "bot/overnight.h"
#include "bot/power.h"
#include "bot/window.h"
#include "gameio/runlog.h"
#include "gameio/services.h"
#include "gameio/waits.h"
#include "resources/resource_ids.h"

namespace {
const char* const BalloonTitle = "奥冰脚本";

NotifyIconCall Notify = Shell_NotifyIconW;
MessageFilterCall FilterCall = nullptr;  // none: user32's, where there is one
HWND IconWindow = nullptr;
bool IconShown = false;
std::wstring Tip;
// The picture handed to the shell, and whether it is ours to destroy (one
// that LoadIconMetric made) or the system's (a shared one from LoadImage).
HICON Picture = nullptr;
bool PictureOwned = false;
// An icon the shell refused is tried again on a later event of the main
// window, at most this often; the refusal is logged once until an add works.
uint32_t RetryPeriod = 30000;
DWORD LastTry = 0;
bool RefusalLogged = false;

UINT TaskbarCreated() {
    static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

std::wstring Wide(const std::string& gbk) {
    if (gbk.empty()) return {};
    int length = MultiByteToWideChar(936, 0, gbk.data(), static_cast<int>(gbk.size()), nullptr, 0);
    if (length <= 0) return {};
    std::wstring text(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(936, 0, gbk.data(), static_cast<int>(gbk.size()), &text[0], length);
    return text;
}

// Cut to the field, always ending in a zero.
template <size_t N>
void CopyText(wchar_t (&field)[N], const std::wstring& text) {
    size_t n = text.size() < N - 1 ? text.size() : N - 1;
    text.copy(field, n);
    field[n] = L'\0';
}

NOTIFYICONDATAW IconData(UINT flags) {
    NOTIFYICONDATAW data = {};
    data.cbSize = sizeof(data);
    data.hWnd = IconWindow;
    data.uID = TrayIconId;
    data.uFlags = flags;
    return data;
}

// LoadIconMetric scales the icon down from its larger picture to the small
// icon's size, sharp where LoadImage would stretch the 16-pixel one (at
// 125 %, say). It is not in every comctl32: the shared picture serves there.
HICON TrayPicture() {
    if (Picture) return Picture;
    typedef HRESULT(WINAPI * IconMetricCall)(HINSTANCE, PCWSTR, int, HICON*);
    uint32_t error = 0;
    auto loadIconMetric =
        reinterpret_cast<IconMetricCall>(TryBindByName("comctl32.dll", "LoadIconMetric", "", error));
    const int SmallIcon = 0;  // LIM_SMALL
    HICON icon = nullptr;
    if (loadIconMetric &&
        SUCCEEDED(loadIconMetric(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_APP), SmallIcon, &icon)) && icon) {
        Picture = icon;
        PictureOwned = true;
        return Picture;
    }
    // Shared: the system keeps it; nothing to destroy.
    Picture = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON,
                                            GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                            LR_SHARED));
    PictureOwned = false;
    return Picture;
}

// Only once the shell holds no icon of ours that shows it.
void ReleaseTrayPicture() {
    if (Picture && PictureOwned) DestroyIcon(Picture);
    Picture = nullptr;
    PictureOwned = false;
}

void AddIcon() {
    if (!IconWindow) return;
    NOTIFYICONDATAW data = IconData(NIF_MESSAGE | NIF_ICON | NIF_TIP);
    data.uCallbackMessage = TrayCallbackMessage;
    data.hIcon = TrayPicture();
    CopyText(data.szTip, Tip);
    LastTry = GetTickCount();
    IconShown = Notify(NIM_ADD, &data) != FALSE;
    if (IconShown) {
        RefusalLogged = false;
        return;
    }
    // No notification area yet (Explorer still starting at logon), or one
    // too busy to answer: tried again on later events, and logged once.
    if (!RefusalLogged) LogEvent("error", "what=tray-icon");
    RefusalLogged = true;
}

// Run as administrator (as the box for an elevated game asks), the program
// gets no message from a shell of lesser rights unless it lets that one in:
// without it, a restarted Explorer would never hear of our icon again.
void LetTaskbarCreatedIn(HWND window) {
    MessageFilterCall call = FilterCall;
    if (!call) {
        HMODULE user32 = GetModuleHandleW(L"user32.dll");
        if (user32)
            call = reinterpret_cast<MessageFilterCall>(
                reinterpret_cast<void*>(GetProcAddress(user32, "ChangeWindowMessageFilterEx")));
    }
    if (call) call(window, TaskbarCreated(), MSGFLT_ALLOW, nullptr);
}

void ShowMainWindow(HWND window) {
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
}

std::wstring LogPath() {
    wchar_t path[MAX_PATH] = {};
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    std::wstring full(path, length);
    size_t slash = full.rfind(L'\\');
    if (slash == std::wstring::npos) return {};
    return full.substr(0, slash + 1) + L"aobing.log";
}

bool LogExists() {
    std::wstring path = LogPath();
    if (path.empty()) return false;
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

struct HoursChoice {
    UINT command;
    int32_t hours;
    const char* caption;
};
const HoursChoice Choices[] = {
    {TrayNoTimedStop, 0, "不定时"},       {TrayStopIn1Hour, 1, "1 小时后"},
    {TrayStopIn2Hours, 2, "2 小时后"},    {TrayStopIn4Hours, 4, "4 小时后"},
    {TrayStopIn8Hours, 8, "8 小时后"},
};

void ShowMenu(HWND window) {
    HMENU menu = CreatePopupMenu();
    HMENU hours = CreatePopupMenu();
    if (!menu || !hours) {
        if (menu) DestroyMenu(menu);
        if (hours) DestroyMenu(hours);
        return;
    }
    if (ReadChecked(启动1)) AppendMenuW(menu, MF_STRING, TrayStop, Wide("停止挂机").c_str());
    else AppendMenuW(menu, MF_STRING, TrayStart, Wide("开始挂机").c_str());
    for (const HoursChoice& c : Choices)
        AppendMenuW(hours, MF_STRING | (TimedStopHours() == c.hours ? MF_CHECKED : MF_UNCHECKED), c.command,
                    Wide(c.caption).c_str());
    // The submenu belongs to the menu from here on and goes with it.
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(hours), Wide("定时停止").c_str());
    AppendMenuW(menu, MF_STRING | (KeepAwakeChosen() ? MF_CHECKED : MF_UNCHECKED), TrayKeepAwake,
                Wide("挂机时不让电脑睡眠").c_str());
    AppendMenuW(menu, MF_STRING | (LogExists() ? MF_ENABLED : MF_GRAYED), TrayOpenLog,
                Wide("打开运行日志").c_str());
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, TrayExit, Wide("退出").c_str());
    POINT at;
    GetCursorPos(&at);
    // The notification area's rule: without the foreground the menu would
    // not close when the player clicks elsewhere, and without the message
    // after it, a second click would not open it again.
    SetForegroundWindow(window);
    TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_BOTTOMALIGN, at.x, at.y, 0, window, nullptr);
    PostMessageW(window, WM_NULL, 0, 0);
    DestroyMenu(menu);
}

// As a click on the box when it does not hold the state asked for: it
// changes, and its click reaches the window, which saves the settings on a
// start and runs the bound operation. A box already there is left alone: a
// second start or stop would log a run that never happened.
void SetStartBox(HWND window, bool running) {
    HWND box = (HWND)(intptr_t)ControlHandle(启动1);
    if (!box) return;
    bool checked = SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
    if (checked == running) return;
    SendMessageW(box, BM_SETCHECK, running ? BST_CHECKED : BST_UNCHECKED, 0);
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), BN_CLICKED), (LPARAM)box);
}

bool RunCommand(HWND window, UINT command) {
    for (const HoursChoice& c : Choices) {
        if (c.command != command) continue;
        SetTimedStop(c.hours);
        TrayEventHandled();
        return true;
    }
    switch (command) {
        case TrayStart: SetStartBox(window, true); return true;
        case TrayStop: SetStartBox(window, false); return true;
        case TrayKeepAwake:
            // Applies at once, to a run in progress too; kept at the next save.
            ChooseKeepAwake(!KeepAwakeChosen());
            TrayEventHandled();
            return true;
        case TrayOpenLog: {
            std::wstring path = LogPath();
            if (!path.empty()) ShellExecuteW(window, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
            return true;
        }
        // As Esc: the window's close saves the settings and writes the last lines.
        case TrayExit: PostMessageW(window, WM_CLOSE, 0, 0); return true;
        default: return false;
    }
}
}  // namespace

void AddTrayIcon(HWND window) {
    IconWindow = window;
    RefusalLogged = false;
    if (Tip.empty()) Tip = Wide(BalloonTitle);
    LetTaskbarCreatedIn(window);
    AddIcon();
    // A step about to wait has just changed something, and the program is
    // awake anyway: the view catches up there, without a wake of its own.
    SetWaitObserver(TrayEventHandled);
    TrayEventHandled();
}

void RemoveTrayIcon() {
    if (!IconWindow) return;
    SetWaitObserver(nullptr);
    KillTimer(IconWindow, TrayTimerId);
    if (IconShown) {
        NOTIFYICONDATAW data = IconData(0);
        Notify(NIM_DELETE, &data);
    }
    IconShown = false;
    IconWindow = nullptr;
    ReleaseTrayPicture();
}

bool HandleTrayMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IconWindow || window != IconWindow) return false;
    if (message == TaskbarCreated()) {
        // A new Explorer has no icon of ours; a notification area that
        // stayed (Windows also sends this on a change of the screen's DPI)
        // still holds it, and a second add would be refused.
        NOTIFYICONDATAW data = IconData(0);
        Notify(NIM_DELETE, &data);
        // Loaded afresh: the screen's DPI may be another now.
        ReleaseTrayPicture();
        AddIcon();
        return true;
    }
    if (message == TrayCallbackMessage) {
        if (wParam != TrayIconId) return true;
        switch (static_cast<UINT>(lParam)) {
            case WM_LBUTTONUP:
            case WM_LBUTTONDBLCLK: ShowMainWindow(window); break;
            case WM_RBUTTONUP:
            case WM_CONTEXTMENU: ShowMenu(window); break;
            default: break;
        }
        return true;
    }
    if (message == WM_TIMER && wParam == TrayTimerId) {
        // One wake for each asked: the view asks again for the next.
        KillTimer(window, TrayTimerId);
        if (WindowEventsEnabled()) OvernightWake();
        return true;
    }
    if (message == WM_COMMAND && lParam == 0 && HIWORD(wParam) == 0) return RunCommand(window, LOWORD(wParam));
    return false;
}

void TrayEventHandled() {
    // No timer of its own: while playing, the 30-second tick is an event;
    // stopped, the look-out for the game, the player's clicks and the
    // view's wakes are, and the start that matters is a click.
    if (IconWindow && !IconShown && GetTickCount() - LastTry >= RetryPeriod) AddIcon();
    // With events off (tests of the windows) nothing bound runs, and the
    // deadline's stop is bound.
    if (IconWindow && WindowEventsEnabled()) OvernightTick();
}

void SetNotifyIconCall(NotifyIconCall call) { Notify = call ? call : Shell_NotifyIconW; }

void SetMessageFilterCall(MessageFilterCall call) { FilterCall = call; }

void SetTrayRetryPeriod(uint32_t milliseconds) { RetryPeriod = milliseconds; }

void ShowTrayTip(const std::string& text) {
    Tip = Wide(text);
    if (!IconShown) return;
    NOTIFYICONDATAW data = IconData(NIF_TIP);
    CopyText(data.szTip, Tip);
    Notify(NIM_MODIFY, &data);
}

void WakeViewIn(uint32_t milliseconds) {
    if (IconWindow) SetTimer(IconWindow, TrayTimerId, milliseconds > 0 ? milliseconds : 1, nullptr);
}

void ShowTrayBalloon(const std::string& text) {
    if (!IconShown) return;
    NOTIFYICONDATAW data = IconData(NIF_INFO);
    CopyText(data.szInfo, Wide(text));
    CopyText(data.szInfoTitle, Wide(BalloonTitle));
    data.dwInfoFlags = NIIF_INFO | NIIF_NOSOUND;
    data.uTimeout = 10000;
    Notify(NIM_MODIFY, &data);
}
