#include "input_recorder.h"

#include <cstdio>
#include <mutex>

namespace {
// A low-level hook procedure gets no user pointer: one recorder at a time.
std::mutex g_lock;
std::vector<InjectedEvent> g_events;
}  // namespace

InputRecorder::InputRecorder() {
    {
        std::lock_guard<std::mutex> l(g_lock);
        g_events.clear();
    }
    ready_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    thread_ = CreateThread(nullptr, 0, Run, this, 0, &threadId_);
    WaitForSingleObject(ready_, 5000);
}

InputRecorder::~InputRecorder() {
    PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
    WaitForSingleObject(thread_, 5000);
    CloseHandle(thread_);
    CloseHandle(ready_);
}

DWORD WINAPI InputRecorder::Run(void* p) {
    auto* self = static_cast<InputRecorder*>(p);
    self->hook_ = SetWindowsHookExA(WH_MOUSE_LL, Hook, GetModuleHandleA(nullptr), 0);
    MSG m;
    PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE);  // the queue must exist before WM_QUIT
    SetEvent(self->ready_);
    while (GetMessageA(&m, nullptr, 0, 0) > 0) DispatchMessageA(&m);
    if (self->hook_) UnhookWindowsHookEx(self->hook_);
    return 0;
}

LRESULT CALLBACK InputRecorder::Hook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        const auto* s = reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
        std::lock_guard<std::mutex> l(g_lock);
        g_events.push_back({(UINT)wParam, s->pt, s->time, GetTickCount(),
                            (s->flags & LLMHF_INJECTED) != 0});
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

std::vector<InjectedEvent> InputRecorder::Events() {
    // SendInput returns once the event is queued for the hook thread; give
    // the last ones time to be seen.
    size_t seen = (size_t)-1;
    for (int i = 0; i < 50; ++i) {
        Sleep(10);
        std::lock_guard<std::mutex> l(g_lock);
        if (g_events.size() == seen) break;
        seen = g_events.size();
    }
    std::lock_guard<std::mutex> l(g_lock);
    return g_events;
}

void InputRecorder::Clear() {
    Events();
    std::lock_guard<std::mutex> l(g_lock);
    g_events.clear();
}

std::string EventMessages(const std::vector<InjectedEvent>& events) {
    std::string s;
    char buf[8];
    for (const auto& e : events) {
        snprintf(buf, sizeof buf, "%s%04X", s.empty() ? "" : " ", e.message);
        s += buf;
    }
    return s;
}

bool PlaceCursor(int x, int y) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        // Wine skips the display's pointer warp when the cursor is already
        // there by its own count (relative moves do not warp it), and after
        // 100 ms of quiet it reads the display's pointer back: jump off and
        // on again so the display agrees, then outwait that re-read.
        SetCursorPos(x == 0 ? 1 : x - 1, y);
        SetCursorPos(x, y);
        int steady = 0;
        for (int i = 0; i < 3; ++i) {
            Sleep(45);
            POINT p = {};
            GetCursorPos(&p);
            if (p.x != x || p.y != y) break;
            ++steady;
        }
        if (steady == 3) return true;
    }
    return false;
}
