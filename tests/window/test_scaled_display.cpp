// A display at 125 % under Wine, with a DPI-aware game and the program not
// aware: the glide must end on the aim point in the game's own pixels (not
// near 640,436), and the force walk's point must lie inside the game. Wine 8
// scales the coordinates of the cursor calls only for a window of the
// caller's own thread (another process's window it answers at 96 DPI), and
// its WindowFromPoint takes the point unscaled, so the stand-in game is a
// window of the test's own thread, made while the thread was per-monitor
// aware. Wine reads LogPixels as a process starts: the test sets it, runs
// itself again as the scaled process, and puts it back.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "bot/client.h"
#include "bot/input.h"
#include "bot/responsive.h"
#include "bot/steps.h"
#include "gameio/mouse.h"

namespace {

const char* const ChildVariable = "AOBING_SCALED_DISPLAY_RUN";
const int kLeft = 100, kTop = 100, kWidth = 1024, kHeight = 640;
HWND GameWindow = nullptr;

bool SetThreadAwareness(intptr_t context) {
    typedef HANDLE(WINAPI * SetThreadContextFn)(HANDLE);
    auto setThread = reinterpret_cast<SetThreadContextFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("user32.dll"), "SetThreadDpiAwarenessContext")));
    return setThread && setThread(reinterpret_cast<HANDLE>(context));
}
// DPI_AWARENESS_CONTEXT_UNAWARE and _PER_MONITOR_AWARE
const intptr_t Unaware = -1, PerMonitorAware = -3;

void Pump() {
    MSG m;
    for (int i = 0; i < 5; ++i) {
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        Sleep(20);
    }
}

// The run in the scaled process. Its thread stands for the program, which
// declares no awareness: Wine takes a process that declares none as aware of
// the system's DPI, Windows as unaware, so the thread is made unaware here.
// The game's window is made while the thread is per-monitor aware: Wine
// scales only for a window of the caller's own thread.
void PlayOnTheScaledDisplay() {
    ASSERT_TRUE(SetThreadAwareness(PerMonitorAware)) << "no SetThreadDpiAwarenessContext";
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ScaledDisplayGame";
    wc.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
    RegisterClassA(&wc);
    GameWindow = CreateWindowExA(0, "ScaledDisplayGame", "scaled game", WS_POPUP | WS_VISIBLE, kLeft, kTop, kWidth,
                                 kHeight, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(GameWindow, nullptr);
    ASSERT_TRUE(SetThreadAwareness(Unaware));
    Pump();
    // The precondition: the program, not aware, sees the game scaled.
    RECT seen = {};
    GetWindowRect(GameWindow, &seen);
    ASSERT_NE(seen.right - seen.left, kWidth) << "Wine does not scale the display here";

    ResetStepRules();
    ResetGameSilence();
    GameWindowHandle = static_cast<int32_t>(reinterpret_cast<intptr_t>(GameWindow));
    GameProcessId = static_cast<int32_t>(GetCurrentProcessId());
    GameMismatch = 0;
    SetForegroundWindow(GameWindow);
    // The hands-off rules want the player away for 3 s.
    for (int i = 0; i < 100 && GetTickCount() - LastInputTick() < 3300; ++i) {
        Pump();
        Sleep(100);
    }

    EXPECT_TRUE(GameShowsAt("move", 850, 476)) << "the force walk's point, in the game's pixels";
    EXPECT_TRUE(CursorMayGoTo("glide", 512, 349));
    EXPECT_TRUE(GlideCursorTo("glide", 512, 349));
    // Where the cursor stands, as the game reads it.
    SetThreadAwareness(PerMonitorAware);
    POINT at = {};
    GetCursorPos(&at);
    ScreenToClient(GameWindow, &at);
    SetThreadAwareness(Unaware);
    EXPECT_EQ(at.x, 512);
    EXPECT_EQ(at.y, 349);
    // The program's own thread is back in its own awareness.
    typedef HANDLE(WINAPI * GetThreadContextFn)();
    typedef BOOL(WINAPI * SameContextFn)(HANDLE, HANDLE);
    HMODULE user32 = GetModuleHandleA("user32.dll");
    auto current = reinterpret_cast<GetThreadContextFn>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetThreadDpiAwarenessContext")));
    auto same = reinterpret_cast<SameContextFn>(
        reinterpret_cast<void*>(GetProcAddress(user32, "AreDpiAwarenessContextsEqual")));
    if (current && same) {
        EXPECT_TRUE(same(current(), reinterpret_cast<HANDLE>(Unaware)));
    }

    GameProcessId = 0;
    GameWindowHandle = 0;
    DestroyWindow(GameWindow);
}

// LogPixels in the prefix for as long as it lives; the value before is put
// back, or none.
class LogPixelsAt {
public:
    explicit LogPixelsAt(DWORD dpi) {
        HKEY key;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0,
                            KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
            return;
        DWORD size = sizeof(previous_), type = 0;
        had_ = RegQueryValueExA(key, "LogPixels", nullptr, &type, reinterpret_cast<BYTE*>(&previous_), &size) ==
                   ERROR_SUCCESS &&
               type == REG_DWORD;
        set_ = RegSetValueExA(key, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof(dpi)) ==
               ERROR_SUCCESS;
        RegCloseKey(key);
    }
    ~LogPixelsAt() {
        HKEY key;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
            return;
        if (had_) {
            RegSetValueExA(key, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&previous_),
                           sizeof(previous_));
        } else {
            RegDeleteValueA(key, "LogPixels");
        }
        RegCloseKey(key);
    }
    bool Set() const { return set_; }

private:
    DWORD previous_ = 0;
    bool had_ = false;
    bool set_ = false;
};
}  // namespace

TEST(ScaledDisplay, GlideAndWalkMeetTheGamesPixelsAt125Percent) {
    if (std::getenv(ChildVariable)) {
        PlayOnTheScaledDisplay();
        return;
    }
    DWORD exitCode = 1;
    {
        LogPixelsAt scaled(120);
        ASSERT_TRUE(scaled.Set()) << "LogPixels could not be set";
        char self[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, self, MAX_PATH);
        std::string command = std::string("\"") + self + "\" --gtest_filter=ScaledDisplay.*";
        SetEnvironmentVariableA(ChildVariable, "1");
        STARTUPINFOA si = {};
        si.cb = sizeof(si);
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        si.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
        si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        PROCESS_INFORMATION pi = {};
        const bool started =
            CreateProcessA(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi) != FALSE;
        SetEnvironmentVariableA(ChildVariable, nullptr);
        ASSERT_TRUE(started) << "error " << GetLastError();
        const DWORD waited = WaitForSingleObject(pi.hProcess, 60000);
        if (waited != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 99);
        GetExitCodeProcess(pi.hProcess, &exitCode);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        EXPECT_EQ(waited, static_cast<DWORD>(WAIT_OBJECT_0)) << "the scaled run did not end within 60 s";
    }
    EXPECT_EQ(exitCode, 0u) << "the scaled run failed: its output is above";
}
