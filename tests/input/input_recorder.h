// Watches the real mouse input stream with a low-level hook on a thread of
// its own, so a test can see every event that SendInput inserted: what it
// was, where the cursor stood and when it arrived.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

struct InjectedEvent {
    UINT message;     // WM_MOUSEMOVE, WM_LBUTTONDOWN, ...
    POINT point;      // cursor position after the event
    DWORD time;       // the record's own time stamp
    DWORD arrived;    // GetTickCount when the hook saw it
    bool injected;
};

class InputRecorder {
public:
    InputRecorder();  // starts watching; Started() tells whether the hook is in
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    bool Started() const { return hook_ != nullptr; }
    // Everything seen so far; the hook runs on its own thread, so this waits
    // briefly for events still on their way.
    std::vector<InjectedEvent> Events();
    void Clear();

private:
    HANDLE thread_ = nullptr;
    DWORD threadId_ = 0;
    HHOOK hook_ = nullptr;
    HANDLE ready_ = nullptr;
    static DWORD WINAPI Run(void* self);
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);
};

// "0201 0202" style list of the event messages, for comparing sequences.
std::string EventMessages(const std::vector<InjectedEvent>& events);

// SetCursorPos, then waits until the position holds: under Wine the cursor
// can jump back to a stale position of the display's pointer shortly after.
// Returns false when it would not settle.
bool PlaceCursor(int x, int y);
