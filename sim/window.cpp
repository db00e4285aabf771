#include "sim/window.h"

#include <cstdio>
#include <cstring>

#include "sim/game.h"
#include "sim/mishaps.h"
#include "sim/options.h"
#include "sim/timers.h"
#include "sim/trace.h"

namespace {

// Ends the process without destroying the visible window first: under a
// display without a window manager Wine waits about 2 s for each visible
// window to be withdrawn, which would slow every test that starts a client.
void Quit() {
    Event("exit");
    CloseTrace();
    ExitProcess(0);
}

bool IsInputMessage(UINT message) {
    switch (message) {
    case WM_KEYDOWN: case WM_KEYUP: case WM_SYSKEYDOWN: case WM_SYSKEYUP: case WM_CHAR:
    case WM_SYSCHAR: case WM_DEADCHAR: case WM_SYSDEADCHAR:
    case WM_CONTEXTMENU: case WM_MOUSEWHEEL: case WM_MOUSEHWHEEL:
        return true;
    }
    return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST;
}

void TraceMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const char* name = reinterpret_cast<const char*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    POINT cursor = {0, 0};
    GetCursorPos(&cursor);
    ScreenToClient(window, &cursor);
    // GetMessageTime is the time of the last message taken from the queue,
    // which is this one unless it was sent.
    TraceInput(name ? name : "?", message, wParam, lParam, InSendMessage() != FALSE,
               static_cast<DWORD>(GetMessageTime()), cursor);
}

void OnTimer(HWND window, UINT_PTR id) {
    if (OnGameTimer(id) || OnMishapTimer(id)) return;
    switch (id) {
    case ShowTimer:
        KillTimer(window, ShowTimer);
        ShowWindow(window, SW_SHOWNORMAL);
        break;
    case ExitTimer:
        Quit();
        break;
    }
}

void Paint(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client;
    GetClientRect(window, &client);
    const char* screen = ScreenName();
    COLORREF back = RGB(40, 60, 90);
    if (strcmp(screen, "pick") == 0) back = RGB(70, 40, 90);
    if (strcmp(screen, "match") == 0) back = RGB(30, 90, 40);
    if (strcmp(screen, "loading") == 0) back = RGB(60, 60, 60);
    HBRUSH brush = CreateSolidBrush(back);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));

    char text[256];
    DescribeGame(text, sizeof(text));
    TextOutA(dc, 20, 20, text, static_cast<int>(strlen(text)));

    // The points that move this screen on, so that a screenshot shows them.
    static const struct { const char* screen; int x, y; } marks[] = {
        {"lobby", 931, 420}, {"lobby", 543, 51},  {"pick", 817, 265},  {"pick", 670, 198},
        {"pick", 745, 418},  {"pick", 426, 429},  {"pick", 749, 409},  {"pick", 237, 334},
        {"pick", 241, 204},  {"pick", 385, 195},  {"match", 509, 385}, {"match", 931, 550},
        {"match", 512, 349}, {"match", 850, 476}, {"match", 1006, 627}};
    HBRUSH frame = CreateSolidBrush(RGB(255, 220, 0));
    for (const auto& m : marks) {
        if (strcmp(m.screen, screen) != 0) continue;
        RECT r = {m.x - 6, m.y - 6, m.x + 7, m.y + 7};
        FrameRect(dc, &r, frame);
    }
    DeleteObject(frame);
    EndPaint(window, &ps);
}

// The game keeps the Alt key and F10 to itself, as games do: DefWindowProc
// would take them into the window menu's loop.
bool GameKeepsToItself(UINT message) {
    return message == WM_SYSKEYDOWN || message == WM_SYSKEYUP || message == WM_SYSCHAR;
}

// Input is traced and played, and then goes on to DefWindowProc as in an
// ordinary window: a double click restores a minimized one, a right button
// released makes a WM_CONTEXTMENU. The client must be no kinder to the
// program than a player's game is.
LRESULT CALLBACK ChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (IsInputMessage(message)) {
        TraceMessage(window, message, wParam, lParam);
        if (GameKeepsToItself(message)) return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (IsInputMessage(message)) {
        TraceMessage(window, message, wParam, lParam);
        OnGameInput(message, wParam, lParam);
        AfterMainInput(message, lParam);
        if (GameKeepsToItself(message)) return 0;
        return DefWindowProcA(window, message, wParam, lParam);
    }
    switch (message) {
    case WM_SIZE:
        OnSizeChange(wParam);
        break;
    case WM_TIMER:
        OnTimer(window, wParam);
        return 0;
    case WM_PAINT:
        Paint(window);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_CLOSE:
        Quit();
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeChild(HWND parent, const char* name, int x, int y, int w, int h) {
    HWND child = CreateWindowExA(0, "GameSim300Child", name, WS_CHILD | WS_VISIBLE | WS_BORDER, x, y, w,
                                 h, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
    SetWindowLongPtrA(child, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(name));
    return child;
}

}  // namespace

HWND CreateClientWindows(HINSTANCE instance) {
    WNDCLASSA wc = {};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = MainProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "GameSim300";
    RegisterClassA(&wc);
    wc.lpfnWndProc = ChildProc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    wc.lpszClassName = "GameSim300Child";
    RegisterClassA(&wc);

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame = {0, 0, 1024, 640};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // Centred on the screen, where players keep the game: aobing's own
    // window opens centred too, over the game's middle.
    const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    HWND main = CreateWindowExA(0, "GameSim300", Options.title, style, left > 0 ? left : 0, top > 0 ? top : 0,
                                width, height, nullptr, nullptr, instance, nullptr);
    if (!main) return nullptr;
    SetWindowLongPtrA(main, GWLP_USERDATA, reinterpret_cast<LONG_PTR>("main"));
    if (Options.children) {
        HWND child1 = MakeChild(main, "child1", 10, 560, 70, 40);
        MakeChild(main, "child2", 90, 560, 70, 40);
        MakeChild(child1, "grandchild", 5, 5, 25, 25);
    }
    return main;
}

void ArmWindowTimers(HWND window) {
    if (Options.showAfterMs) SetTimer(window, ShowTimer, Options.showAfterMs, nullptr);
    if (Options.exitAfterMs) SetTimer(window, ExitTimer, Options.exitAfterMs, nullptr);
}

void PumpMessages() {
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
}
