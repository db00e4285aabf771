// The calls that came with later Windows are bound by name, so that the
// program still starts on the systems without them and behaves there as
// before.
#include "gameio/display.h"

#include <windows.h>

#include "gameio/services.h"

namespace {
HWND AsHandle(int32_t window) { return (HWND)(intptr_t)window; }

// The system's own types, kept apart from the headers' version switches.
typedef void* AwarenessContext;  // DPI_AWARENESS_CONTEXT
typedef AwarenessContext(WINAPI* WindowContextFn)(HWND);
typedef AwarenessContext(WINAPI* SetThreadContextFn)(AwarenessContext);
typedef int(WINAPI* AwarenessOfFn)(AwarenessContext);  // DPI_AWARENESS
typedef UINT(WINAPI* DpiForWindowFn)(HWND);
typedef HRESULT(WINAPI* NotificationStateFn)(int*);  // QUERY_USER_NOTIFICATION_STATE*
typedef HRESULT(WINAPI* DwmAttributeFn)(HWND, DWORD, void*, DWORD);

const int AwarenessUnaware = 0;  // DPI_AWARENESS_UNAWARE
const DWORD AttributeCloaked = 14;  // DWMWA_CLOAKED

template <typename Fn>
Fn Bound(const char* library, const char* function) {
    uint32_t error = 0;
    return reinterpret_cast<Fn>(TryBindByName(library, function, "", error));
}
}  // namespace

DpiContext TakeOnWindowDpi(int32_t window) {
    HWND handle = AsHandle(window);
    if (!handle || !IsWindow(handle)) return 0;
    auto windowContext = Bound<WindowContextFn>("user32.dll", "GetWindowDpiAwarenessContext");
    auto setThreadContext = Bound<SetThreadContextFn>("user32.dll", "SetThreadDpiAwarenessContext");
    if (!windowContext || !setThreadContext) return 0;
    AwarenessContext context = windowContext(handle);
    if (!context) return 0;
    return reinterpret_cast<DpiContext>(setThreadContext(context));
}

void RestoreThreadDpi(DpiContext previous) {
    if (!previous) return;
    auto setThreadContext = Bound<SetThreadContextFn>("user32.dll", "SetThreadDpiAwarenessContext");
    if (setThreadContext) setThreadContext(reinterpret_cast<AwarenessContext>(previous));
}

WindowScaling WindowDpi(int32_t window) {
    WindowScaling scaling;
    HWND handle = AsHandle(window);
    if (!handle || !IsWindow(handle)) return scaling;
    auto windowContext = Bound<WindowContextFn>("user32.dll", "GetWindowDpiAwarenessContext");
    auto awarenessOf = Bound<AwarenessOfFn>("user32.dll", "GetAwarenessFromDpiAwarenessContext");
    if (windowContext && awarenessOf) {
        AwarenessContext context = windowContext(handle);
        // DPI_AWARENESS_INVALID (-1) for a context it does not know.
        scaling.aware = context && awarenessOf(context) > AwarenessUnaware;
    }
    // In the window's own awareness: the screen's LOGPIXELSX is the caller's
    // (96 to an unaware one), and should read as GetDpiForWindow would.
    const WindowDpiScope asTheWindow(window);
    UINT dpi = 0;
    if (auto dpiForWindow = Bound<DpiForWindowFn>("user32.dll", "GetDpiForWindow")) dpi = dpiForWindow(handle);
    if (!dpi) {
        if (HDC screen = GetDC(nullptr)) {
            dpi = static_cast<UINT>(GetDeviceCaps(screen, LOGPIXELSX));
            ReleaseDC(nullptr, screen);
        }
    }
    if (dpi) scaling.dpi = static_cast<int32_t>(dpi);
    return scaling;
}

int32_t UserNotificationState() {
    auto query = Bound<NotificationStateFn>("shell32.dll", "SHQueryUserNotificationState");
    int state = 0;
    if (!query || FAILED(query(&state))) return 0;
    return state;
}

ForegroundHolder ForegroundWindowHolder(int32_t game) {
    HWND front = GetForegroundWindow();
    if (!front) return ForegroundHolder::Other;
    HWND handle = AsHandle(game);
    // A box of the game's own is the game's too.
    if (handle && GetAncestor(front, GA_ROOTOWNER) == GetAncestor(handle, GA_ROOT)) return ForegroundHolder::Game;
    DWORD owner = 0;
    if (GetWindowThreadProcessId(front, &owner) && owner == GetCurrentProcessId()) return ForegroundHolder::Own;
    return ForegroundHolder::Other;
}

bool WindowCloaked(int32_t window) {
    auto attribute = Bound<DwmAttributeFn>("dwmapi.dll", "DwmGetWindowAttribute");
    DWORD cloaked = 0;
    if (!attribute || FAILED(attribute(AsHandle(window), AttributeCloaked, &cloaked, sizeof cloaked))) return false;
    return cloaked != 0;
}
