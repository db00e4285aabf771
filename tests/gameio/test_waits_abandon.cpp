// Once the main window goes away every wait gives up. A program of its own:
// the flag never clears.
#include <gtest/gtest.h>

#include <windows.h>

#include "gameio/waits.h"
#include "support/abandon.h"

TEST(AbandonWaits, RunningAndLaterWaitsReturnPromptly) {
    HWND window = CreateAbandonWindow();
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
