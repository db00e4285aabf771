// A double click under way when the program closes. A program of its own:
// once waits are abandoned they stay so.
#include <gtest/gtest.h>
#include <windows.h>

#include "gameio/mouse.h"
#include "gameio/waits.h"
#include "input_recorder.h"
#include "support/abandon.h"

namespace {

TEST(ClickAfterClose, DoubleClickReleasesTheButtonAndPressesNoMore) {
    HWND window = CreateAbandonWindow();
    ASSERT_NE(window, nullptr);
    InputRecorder rec;
    ASSERT_TRUE(rec.Started()) << "no low-level mouse hook on this platform";
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 5, GetSystemMetrics(SM_CYSCREEN) - 5);
    rec.Clear();

    // The close arrives while the first press is held.
    PostMessageA(window, AbandonMessage, 0, 0);
    ClickMouse(MouseButton::Right, MouseAction::DoubleClick);
    EXPECT_TRUE(WaitsAbandoned());
    EXPECT_EQ(EventMessages(rec.Events()), "0204 0205");

    // A press or release asked for on its own still goes out: the caller
    // may need to let go of a button.
    rec.Clear();
    ClickMouse(MouseButton::Left, MouseAction::Press);
    ClickMouse(MouseButton::Left, MouseAction::Release);
    EXPECT_EQ(EventMessages(rec.Events()), "0201 0202");
    DestroyWindow(window);
}
}  // namespace
