#include "sim/mishaps.h"

#include "sim/game.h"
#include "sim/options.h"
#include "sim/places.h"
#include "sim/timers.h"
#include "sim/trace.h"

namespace {

HWND Window = nullptr;
bool HangDone[MaxHangs];

void Hang(int index) {
    HangDone[index] = true;
    KillTimer(Window, HangTimer + index);
    Event("hang begins");
    Sleep(Options.hangs[index].ms);
    Event("hang ends");
}

bool Iconic = false;

void Minimize() {
    KillTimer(Window, MinimizeTimer);
    KillTimer(Window, ScreenWatchTimer);
    ShowWindow(Window, SW_MINIMIZE);
    Event("minimized");
}

// The second window copies the first: its class (and so its window
// procedure, which plays the game), style, place, size and title.
HWND MakeSecondWindow() {
    char className[64] = {};
    char title[256] = {};
    GetClassNameA(Window, className, sizeof className);
    GetWindowTextA(Window, title, sizeof title);
    RECT frame = {};
    GetWindowRect(Window, &frame);
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrA(Window, GWL_STYLE)) & ~WS_VISIBLE;
    HWND second = CreateWindowExA(0, className, title, style, frame.left, frame.top, frame.right - frame.left,
                                  frame.bottom - frame.top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (second) SetWindowLongPtrA(second, GWLP_USERDATA, reinterpret_cast<LONG_PTR>("second"));
    return second;
}

void SwapWindow() {
    KillTimer(Window, SwapTimer);
    KillTimer(Window, SwapWatchTimer);
    HWND second = MakeSecondWindow();
    if (!second) {
        Event("window swap failed");
        return;
    }
    ShowWindow(second, SW_SHOWNORMAL);
    ShowWindow(Window, SW_HIDE);
    RepaintOnEvents(second);
    Event("window swapped");
}

}  // namespace

void ArmMishaps(HWND window) {
    Window = window;
    for (int i = 0; i < Options.hangCount; ++i)
        if (Options.hangs[i].trigger.when == When::AfterStart)
            SetTimer(window, HangTimer + i, Options.hangs[i].trigger.ms, nullptr);
    if (Options.minimize.when == When::AfterStart) SetTimer(window, MinimizeTimer, Options.minimize.ms, nullptr);
    if (Options.minimize.when == When::InMatch || Options.minimize.when == When::OnPickScreen)
        SetTimer(window, ScreenWatchTimer, 50, nullptr);
    if (Options.swapWindow.when == When::AfterStart) SetTimer(window, SwapTimer, Options.swapWindow.ms, nullptr);
    if (Options.swapWindow.when == When::InMatch) SetTimer(window, SwapWatchTimer, 50, nullptr);
}

void AfterMainInput(UINT message, LPARAM lParam) {
    if (message != WM_LBUTTONDBLCLK) return;
    for (int i = 0; i < Options.hangCount; ++i) {
        const Trigger& t = Options.hangs[i].trigger;
        if (!HangDone[i] && t.when == When::DoubleClick && IsNear(lParam, t.x, t.y)) Hang(i);
    }
}

bool OnMishapTimer(UINT_PTR id) {
    if (id == MinimizeTimer) {
        Minimize();
        return true;
    }
    if (id == ScreenWatchTimer) {
        if (Value(Options.minimize.when == When::InMatch ? InMatchFlag : PickScreenFlag) == 1) Minimize();
        return true;
    }
    if (id == SwapTimer) {
        SwapWindow();
        return true;
    }
    if (id == SwapWatchTimer) {
        if (Value(InMatchFlag) == 1) SwapWindow();
        return true;
    }
    if (id >= HangTimer && id < HangTimer + static_cast<UINT_PTR>(MaxHangs)) {
        int index = static_cast<int>(id - HangTimer);
        if (!HangDone[index]) Hang(index);
        return true;
    }
    return false;
}

void OnSizeChange(WPARAM kind) {
    if (kind == SIZE_MINIMIZED) {
        Iconic = true;
    } else if (Iconic && (kind == SIZE_RESTORED || kind == SIZE_MAXIMIZED)) {
        Iconic = false;
        Event("restored");
    }
}
