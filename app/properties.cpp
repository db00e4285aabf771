// Checks, texts and timer periods of the main window's controls.
#include "app/properties.h"

#include "app/controls.h"

namespace {
HWND TimerWindow = nullptr;
int32_t Periods[ControlCount] = {};

// Timer ids start at 1: an id of 0 cannot be told apart from SetTimer's
// failure result.
UINT_PTR TimerId(Control control) { return static_cast<UINT_PTR>(control) + 1; }
}  // namespace

void AttachTimers(HWND window) { TimerWindow = window; }

void ReleaseTimers() {
    for (int i = 0; i < ControlCount; ++i) {
        if (!IsTimer(static_cast<Control>(i))) continue;
        if (Periods[i] > 0 && TimerWindow) KillTimer(TimerWindow, TimerId(static_cast<Control>(i)));
        Periods[i] = 0;
    }
    TimerWindow = nullptr;
}

Control TimerOf(UINT_PTR id) {
    for (int i = 0; i < ControlCount; ++i) {
        Control control = static_cast<Control>(i);
        if (IsTimer(control) && TimerId(control) == id && Periods[i] > 0) return control;
    }
    return ControlCount;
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
    if (!IsTimer(control) || !TimerWindow) return;
    if (period < 0) period = 0;
    // The same period again must leave a running timer's phase alone.
    if (period == Periods[control]) return;
    if (Periods[control] > 0) KillTimer(TimerWindow, TimerId(control));
    Periods[control] = 0;
    if (period > 0 && SetTimer(TimerWindow, TimerId(control), static_cast<UINT>(period), nullptr))
        Periods[control] = period;
}

void WriteVisible(int32_t window, bool visible) {
    HWND handle = (HWND)(intptr_t)window;
    if (!handle || !IsWindow(handle)) return;
    ShowWindow(handle, visible ? SW_SHOW : SW_HIDE);
}
