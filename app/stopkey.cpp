// The stop key. None of the game's own keys: the client keeps the focus
// while the program plays, and every key it knows means something in a match.
#include "app/stopkey.h"

#include <windows.h>

#include "app/settings.h"
#include "app/controls.h"
#include "app/windowlife.h"
#include "bot/driver.h"
#include "gameio/runlog.h"

void RegisterStopKey(int32_t window) {
    // No repeat: a held key must not stop and start the loop by turns.
    if (!RegisterHotKey((HWND)(intptr_t)window, StopKeyId, MOD_CONTROL | MOD_NOREPEAT, VK_F12))
        LogEvent("error", "what=stop-key");
}

void UnregisterStopKey(int32_t window) { UnregisterHotKey((HWND)(intptr_t)window, StopKeyId); }

void StopKeyPressed() {
    HWND box = (HWND)(intptr_t)ControlHandle(启动1);
    if (!box) return;
    // The box changes as under a click whatever the events; StartStop reads
    // the new state from it.
    bool checked = SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
    SendMessageA(box, BM_SETCHECK, checked ? BST_UNCHECKED : BST_CHECKED, 0);
    if (!WindowEventsEnabled()) return;
    if (!checked) SaveWindowSettings();
    StartStop();
}
