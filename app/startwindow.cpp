// The start window: a frameless picture in the middle of the screen that
// carries the splash sequence.
#include "app/startwindow.h"

#include <windows.h>

#include "app/jpegpicture.h"
#include "app/windowlife.h"
#include "gameio/waits.h"
#include "resources/resource_ids.h"

namespace {
const char* const StartClassName = "AobingStartWindow";
const UINT RunSplashMessage = WM_APP + 1;
const int OuterWidth = 414;
const int OuterHeight = 292;

HWND StartWindow = nullptr;
void (*Splash)() = nullptr;
HBITMAP Picture = nullptr;
int PictureWidth = 0;
int PictureHeight = 0;
// The splash runs inside the window's own event and expects the window to
// outlive it: destruction asked for meanwhile waits until it returns.
bool SplashRunning = false;
bool DestroyAfterSplash = false;
// Set when the user closes the start window while the splash runs: the
// program then ends instead of going on to the main window.
bool ClosedDuringSplash = false;

HBITMAP LoadPicture() {
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(IDR_SPLASH_JPEG), MAKEINTRESOURCEA(10));
    if (!found) return nullptr;
    HGLOBAL loaded = LoadResource(module, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) return nullptr;
    return (HBITMAP)JpegToBitmap(static_cast<const unsigned char*>(data), SizeofResource(module, found),
                                 &PictureWidth, &PictureHeight);
}

// Tiled from the top-left at the picture's own size; the picture is larger
// than the window, so one tile normally covers it.
void PaintPicture(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    if (Picture && PictureWidth > 0 && PictureHeight > 0) {
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, Picture);
        for (int y = 0; y < client.bottom; y += PictureHeight)
            for (int x = 0; x < client.right; x += PictureWidth)
                BitBlt(dc, x, y, PictureWidth, PictureHeight, source, 0, 0, SRCCOPY);
        SelectObject(source, old);
        DeleteDC(source);
    } else {
        FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    }
    EndPaint(window, &paint);
}

void RunSplash(HWND window) {
    if (!WindowEventsEnabled()) return;
    if (!Splash) return;
    SplashRunning = true;
    Splash();
    SplashRunning = false;
    if (DestroyAfterSplash && IsWindow(window)) DestroyWindow(window);
}

void CloseStartWindow(HWND window) {
    if (!SplashRunning) {
        DestroyWindow(window);
        return;
    }
    // The splash is suspended in one of its waits: let it run out at once,
    // without its window on screen and without opening the main window.
    ClosedDuringSplash = true;
    DestroyAfterSplash = true;
    ShowWindow(window, SW_HIDE);
    AbandonWaits();
}

// noexcept as the main window's procedure is (see there).
LRESULT CALLBACK StartProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    switch (message) {
        case WM_CREATE:
            StartWindow = window;
            ProgramWindowOpened();
            // The splash blocks for seconds; it starts once the window shows.
            PostMessageA(window, RunSplashMessage, 0, 0);
            return 0;
        case RunSplashMessage:
            RunSplash(window);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            PaintPicture(window);
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_ESCAPE) PostMessageA(window, WM_CLOSE, 0, 0);
            return 0;
        case WM_HELP:
            return TRUE;
        case WM_CLOSE:
            CloseStartWindow(window);
            return 0;
        case WM_DESTROY:
            StartWindow = nullptr;
            if (Picture) DeleteObject(Picture);
            Picture = nullptr;
            ProgramWindowClosed();
            return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
}  // namespace

bool RegisterStartWindowClass(void (*splash)()) {
    Splash = splash;
    WNDCLASSEXA c = {};
    c.cbSize = sizeof(c);
    c.lpfnWndProc = StartProcedure;
    c.hInstance = GetModuleHandleA(nullptr);
    c.hIcon = LoadIconA(c.hInstance, MAKEINTRESOURCEA(IDI_APP));
    c.hIconSm = c.hIcon;
    c.hCursor = LoadCursor(nullptr, IDC_ARROW);
    c.lpszClassName = StartClassName;
    return RegisterClassExA(&c) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

void LoadStartWindow() {
    if (StartWindow) return;
    Picture = LoadPicture();
    int left = (GetSystemMetrics(SM_CXSCREEN) - OuterWidth) / 2;
    int top = (GetSystemMetrics(SM_CYSCREEN) - OuterHeight) / 2;
    // Layered and transparent from the start, so that the splash's fade-in
    // is the first thing on screen rather than a flash of the full picture.
    HWND window = CreateWindowExA(WS_EX_LAYERED, StartClassName, "", WS_POPUP, left, top,
                                  OuterWidth, OuterHeight, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    if (!window) {
        if (Picture) DeleteObject(Picture);
        Picture = nullptr;
        return;
    }
    SetLayeredWindowAttributes(window, 0, WindowEventsEnabled() ? 0 : 255, LWA_ALPHA);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    SetForegroundWindow(window);
}

void DestroyStartWindow() {
    if (!StartWindow) return;
    if (SplashRunning) {
        DestroyAfterSplash = true;
        return;
    }
    DestroyWindow(StartWindow);
}

int32_t StartWindowHandle() { return (int32_t)(intptr_t)StartWindow; }

bool StartWindowClosedByUser() { return ClosedDuringSplash; }
