// The screen as a player's PC has it set up: a scale above 100 %, a program
// that holds the screen (a film in full screen, a presentation), and virtual
// desktops, whose windows on the desktops not shown are cloaked.
#pragma once
#include <cstdint>

// A thread's DPI awareness context as the system hands it back, to be handed
// back in turn; 0 for none.
typedef intptr_t DpiContext;
// Windows scales the coordinates that ClientToScreen, GetCursorPos,
// SetCursorPos and WindowFromPoint pass when the calling thread's DPI
// awareness differs from the window's; posted messages' points it never
// scales. With the window's awareness taken on, a client point means the
// window's own pixels to the cursor and the hit tests alike, as it does in a
// posted click. Gives the context to restore: 0 (nothing changed) where the
// system lacks the calls (before Windows 10 1607) or window is no window.
DpiContext TakeOnWindowDpi(int32_t window);
void RestoreThreadDpi(DpiContext previous);

// The calling thread in window's awareness for as long as it lives; it holds
// no wait, so no message of the program's own windows is handled meanwhile.
class WindowDpiScope {
public:
    explicit WindowDpiScope(int32_t window) : previous_(TakeOnWindowDpi(window)) {}
    ~WindowDpiScope() { RestoreThreadDpi(previous_); }
    WindowDpiScope(const WindowDpiScope&) = delete;
    WindowDpiScope& operator=(const WindowDpiScope&) = delete;

private:
    DpiContext previous_;
};

// The window's DPI as GetDpiForWindow gives it (96 for a window that is not
// DPI-aware, whatever the scale; the screen's LOGPIXELSX where the call is
// missing), and whether it is DPI-aware: its awareness context is system- or
// per-monitor-aware, not DPI_AWARENESS_UNAWARE (a GDI-scaled window is
// unaware too); false where the system cannot tell.
struct WindowScaling {
    int32_t dpi = 96;
    bool aware = false;
};
WindowScaling WindowDpi(int32_t window);

// SHQueryUserNotificationState's answer (QUNS_*), 0 where it is missing or
// fails.
const int32_t NotificationBusy = 2;          // QUNS_BUSY: a full-screen window
const int32_t NotificationDirect3D = 3;      // QUNS_RUNNING_D3D_FULL_SCREEN
const int32_t NotificationPresentation = 4;  // QUNS_PRESENTATION_MODE
int32_t UserNotificationState();
// Whose the foreground window is: game's (its top-level window, or game
// itself), this program's, or anyone else's (also no foreground window).
enum class ForegroundHolder : int32_t { Game = 1, Own = 2, Other = 3 };
ForegroundHolder ForegroundWindowHolder(int32_t game);
// True when the window is cloaked (DWMWA_CLOAKED): on another virtual desktop
// or hidden by the shell, though visible and not minimized; false where the
// desktop window manager cannot say.
bool WindowCloaked(int32_t window);
