#include "abandon.h"

#include "gameio/waits.h"

namespace {
LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == AbandonMessage) {
        AbandonWaits();
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
}  // namespace

HWND CreateAbandonWindow() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "AbandonTestWindow";
    RegisterClassA(&wc);  // fails harmlessly when already registered
    return CreateWindowExA(0, "AbandonTestWindow", "", 0, 0, 0, 10, 10, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}
