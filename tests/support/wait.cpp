#include "support/wait.h"

#include <cstdio>

namespace {
void ServeOwnWindows(DWORD milliseconds) {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds, QS_ALLINPUT);
}
}  // namespace

bool WaitFor(const std::function<bool()>& condition, DWORD boundMs, const char* what, bool pump) {
    const DWORD start = GetTickCount();
    for (;;) {
        if (condition()) return true;
        const DWORD waited = GetTickCount() - start;
        if (waited >= boundMs) {
            if (what)
                std::fprintf(stderr, "gave up waiting for %s after %lu ms\n", what,
                             static_cast<unsigned long>(waited));
            return false;
        }
        if (pump) ServeOwnWindows(20);
        else Sleep(20);
    }
}
