// The session's and the power's notifications, handed to the automation
// (bot/power.h), which holds their rules.
#include "app/session.h"

#include <wtsapi32.h>

#include <string>

#include "app/trayicon.h"
#include "app/windowlife.h"
#include "bot/power.h"
#include "gameio/runlog.h"

void WatchSession(HWND window) {
    // Without it the lock goes unnoticed, and a refused cursor step still
    // ends at once: the program plays on, and the log says why it sees no lock.
    if (!WTSRegisterSessionNotification(window, NOTIFY_FOR_THIS_SESSION))
        LogEvent("error", "what=session-notify code=" + std::to_string(GetLastError()));
}

void StopWatchingSession(HWND window) { WTSUnRegisterSessionNotification(window); }

bool HandleSessionMessage(UINT message, WPARAM wParam, LRESULT& answer) {
    if (message == WM_WTSSESSION_CHANGE) {
        answer = 0;
        if (!WindowEventsEnabled()) return true;
        switch (wParam) {
            // A disconnected session's desktop takes no real input either,
            // and nobody is watching it.
            case WTS_SESSION_LOCK:
            case WTS_CONSOLE_DISCONNECT:
            case WTS_REMOTE_DISCONNECT: DesktopLockChanged(true); break;
            case WTS_SESSION_UNLOCK:
            case WTS_CONSOLE_CONNECT:
            case WTS_REMOTE_CONNECT: DesktopLockChanged(false); break;
            default: return true;
        }
        TrayEventHandled();
        return true;
    }
    if (message == WM_POWERBROADCAST) {
        // TRUE grants whatever is asked: the program never holds a sleep up.
        answer = TRUE;
        if (!WindowEventsEnabled()) return true;
        switch (wParam) {
            case PBT_APMSUSPEND: PowerSuspending(); break;
            // Both may come for one wake; the automation counts the first.
            case PBT_APMRESUMEAUTOMATIC:
            case PBT_APMRESUMESUSPEND: PowerResumed(); break;
            default: return true;
        }
        TrayEventHandled();
        return true;
    }
    return false;
}
