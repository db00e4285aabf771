// Once the main window goes away every wait gives up. A program of its own:
// the flag never clears.
#include <gtest/gtest.h>

#include <windows.h>

#include "gameio/waits.h"

namespace {
const UINT AbandonMessage = WM_APP + 1;

LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == AbandonMessage) {
        AbandonWaits();
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
}  // namespace

TEST(AbandonWaits, RunningAndLaterWaitsReturnPromptly) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "AbandonTestWindow";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, "AbandonTestWindow", "", 0, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(WaitsAbandoned());
    SetTimer(window, 1, 100, nullptr);  // keeps waking the wait: no effect on its end
    PostMessageA(window, AbandonMessage, 0, 0);
    DWORD start = GetTickCount();
    TimedWait(10, WaitUnit::Seconds);
    EXPECT_LT(GetTickCount() - start, 2000u);
    EXPECT_TRUE(WaitsAbandoned());

    start = GetTickCount();
    TimedWait(5, WaitUnit::Seconds);
    EXPECT_LT(GetTickCount() - start, 500u);
    DestroyWindow(window);
}
