#include "app/splash.h"

#include "app/mainwindow.h"
#include "app/properties.h"
#include "app/startwindow.h"
#include "gameio/services.h"
#include "gameio/waits.h"

void FadeWindow(int32_t direction, int32_t window) {
    if (direction == 1) {
        SetWindowAlpha(window, 0);
        // Only the start window is ever faded in.
        WriteVisible(StartWindowHandle(), true);
        for (int32_t step = 1; step <= 255; ++step) {
            SetWindowAlpha(window, step);
            TimedWait(10, WaitUnit::Milliseconds);
        }
        SetWindowAlpha(window, 255);
    } else {
        SetWindowAlpha(window, 255);
        for (int32_t step = 1; step <= 85; ++step) {
            SetWindowAlpha(window, static_cast<int32_t>(255 - 3.0 * step));
            TimedWait(10, WaitUnit::Milliseconds);
        }
    }
}

void SplashSequence() {
    FadeWindow(1, StartWindowHandle());
    PlainPause(3000);
    FadeWindow(0, StartWindowHandle());
    // Closed by the user meanwhile: the program ends instead.
    if (!StartWindowClosedByUser()) LoadMainWindow();
    DestroyStartWindow();
}
