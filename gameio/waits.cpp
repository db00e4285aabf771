// Waits on the GUI thread. TimedWait sleeps in the kernel on a one-shot
// waitable timer and wakes for every message, so the window keeps answering
// while an automation step waits; handlers may wait again, nested.
#include "gameio/waits.h"

#include <windows.h>

#include "gameio/runlog.h"

namespace {
// Set once the main window is going away; never cleared.
bool Abandoned = false;
void (*WaitObserver)() = nullptr;

const uint32_t WakeMask = 0xFF;  // QS_KEY .. QS_HOTKEY, no raw input

double CountLengthMs(WaitUnit unit) {
    switch (unit) {
    case WaitUnit::Milliseconds: return 1.0;
    case WaitUnit::Seconds: return 1000.0;
    case WaitUnit::Minutes: return 60000.0;
    case WaitUnit::Hours: return 3600000.0;
    case WaitUnit::Days: return 86400000.0;
    default: return static_cast<double>(static_cast<int32_t>(unit));
    }
}
}  // namespace

int64_t WaitDueTime(int32_t count, WaitUnit unit) {
    double due = unit == WaitUnit::Microseconds ? count * -10.0 : count * CountLengthMs(unit) * -10000.0;
    // Many days overflow 64 bits; the conversion itself would be undefined, so
    // saturate to the value the processor's truncation gives anyway.
    if (due <= -9.2233720368547758e18 || due >= 9.2233720368547758e18) return INT64_MIN;
    return static_cast<int64_t>(due);
}

void SetWaitObserver(void (*observer)()) { WaitObserver = observer; }

void TimedWait(int32_t count, WaitUnit unit) {
    if (count < 1 || Abandoned) return;
    if (WaitObserver) WaitObserver();
    LARGE_INTEGER due;
    due.QuadPart = WaitDueTime(count, unit);
    HANDLE timer = CreateWaitableTimerA(nullptr, FALSE, nullptr);
    if (!timer) {
        LogEvent("error", "what=wait-timer");
        return;
    }
    // A wait that cannot be timed returns at once: the step goes on early
    // rather than hang, and the log says why its timing was off.
    if (!SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
        LogEvent("error", "what=wait-timer");
    } else {
        for (;;) {
            DWORD woken = MsgWaitForMultipleObjects(1, &timer, FALSE, INFINITE, WakeMask);
            // WAIT_FAILED would fail again at once: give up rather than spin.
            if (woken == WAIT_OBJECT_0 || woken == WAIT_FAILED) break;
            ProcessPendingEvents();
            if (Abandoned) break;
        }
    }
    CloseHandle(timer);
}

void PlainPause(int32_t milliseconds) { Sleep(milliseconds < 0 ? 0 : static_cast<DWORD>(milliseconds)); }

void ProcessPendingEvents() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT) {
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) break;
        if (msg.message == WM_QUIT) {
            // Only sent messages stood before it; the main loop must still see it.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

uint32_t TickCount() { return GetTickCount(); }

void AbandonWaits() { Abandoned = true; }

bool WaitsAbandoned() { return Abandoned; }

void ResumeWaits() { Abandoned = false; }
