// A test program that carries the program's crash filter and then fails in
// the way its argument names. aobing.exe itself has no way to be made to
// crash: this is the only trigger, and it is built with the tests.
//   jump    calls code at 0x12345678, where nothing is mapped
//   moved   the same after the current directory moved to a sub-folder (a
//           file dialog can do that to a program)
//   window  the same inside a window procedure, from the message loop
//   raise   raises the exception E0421234
//   throw   throws a C++ exception that nothing catches
//   throw-window  the same inside a window procedure
//   throw-long  throws one whose words run past what the line keeps, with
//           quotes, a line break and bytes past ASCII early in them
//   throw-int   throws an int, which says nothing
//   filter  hands the filter a made-up exception twice and exits with the
//           first answer (EXCEPTION_CONTINUE_SEARCH is 0)
#include <windows.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "app/crash.h"
#include "bot/summary.h"

namespace {
const uintptr_t Nowhere = 0x12345678;

void JumpNowhere() { reinterpret_cast<void (*)()>(Nowhere)(); }

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) JumpNowhere();
    if (message == WM_USER + 1) throw std::runtime_error("uncaught");
    return DefWindowProcA(window, message, wParam, lParam);
}

int CrashInWindow(UINT trigger) {
    WNDCLASSA c = {};
    c.lpfnWndProc = Procedure;
    c.hInstance = GetModuleHandleA(nullptr);
    c.lpszClassName = "CrashProbeWindow";
    RegisterClassA(&c);
    HWND window = CreateWindowA(c.lpszClassName, "", 0, 0, 0, 10, 10, nullptr, nullptr, c.hInstance, nullptr);
    PostMessageA(window, trigger, 0, 0);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
    return 3;
}

int HandTheFilterAnException() {
    EXCEPTION_RECORD record = {};
    record.ExceptionCode = 0xC0000094;  // an integer divided by zero
    record.ExceptionAddress = reinterpret_cast<void*>(static_cast<uintptr_t>(0x00ABCDEF));
    EXCEPTION_POINTERS pointers = {&record, nullptr};
    long first = CrashFilter(&pointers);
    CrashFilter(&pointers);
    return static_cast<int>(first);
}
}  // namespace

int main(int argc, char** argv) {
    InstallCrashFilter();
    // Something to sum up: one match, and a running time.
    SummaryStarts();
    CountFor(Tally::Matches);
    const char* how = argc > 1 ? argv[1] : "";
    if (!std::strcmp(how, "jump")) JumpNowhere();
    if (!std::strcmp(how, "moved")) {
        CreateDirectoryA("moved", nullptr);
        if (SetCurrentDirectoryA("moved")) JumpNowhere();
    }
    if (!std::strcmp(how, "window")) return CrashInWindow(WM_USER);
    if (!std::strcmp(how, "throw-window")) return CrashInWindow(WM_USER + 1);
    if (!std::strcmp(how, "raise")) RaiseException(0xE0421234, 0, 0, nullptr);
    if (!std::strcmp(how, "throw")) throw std::runtime_error("uncaught");
    if (!std::strcmp(how, "throw-long"))
        throw std::runtime_error("say \"hi\"\r\n\xB0\xA1 then" + std::string(300, 'x'));
    if (!std::strcmp(how, "throw-int")) throw 42;
    if (!std::strcmp(how, "filter")) return HandTheFilterAnException();
    return 2;
}
