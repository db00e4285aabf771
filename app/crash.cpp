// The process may be in any state here (its heap broken, a lock held by the
// code that faulted), so the report builds its lines in fixed buffers and
// writes them with plain file calls.
#include "app/crash.h"

#include <windows.h>

#include <exception>

#include "app/trayicon.h"
#include "bot/summary.h"
#include "gameio/runlog.h"
#include "gameio/services.h"

namespace {
// A fault inside the report comes back here: it is not reported again.
volatile LONG Reported = 0;

// Kernel32's way past every handler to the system's crash handling (Windows
// 7 on), looked up at start: no loader lock once something has gone wrong.
typedef void(WINAPI* FailFastCall)(PEXCEPTION_RECORD record, PCONTEXT context, DWORD flags);
FailFastCall FailFast = nullptr;

void Report(uint32_t code, uintptr_t address) {
    if (InterlockedExchange(&Reported, 1) != 0) return;
    char fields[96];
    FixedText text = FixedTextIn(fields, sizeof fields);
    AppendText(text, "what=crash code=");
    AppendHex(text, code, 8);
    // Eight digits are all a 32-bit address has; a 64-bit build shows
    // more only when the address needs them.
    AppendText(text, " address=");
    AppendHex(text, address, 8);
    LogEventInPlace("error", fields);
    char summary[160];
    FormatSummaryFields(summary, sizeof summary);
    LogEventInPlace("summary", summary);
    // The shell would keep a dead icon until the pointer passes over it.
    RemoveTrayIcon();
}

// The run-time's own answer would be abort(), which shows a box that nobody
// is there to answer and leaves no line. The line is written here, not by
// the filter: an exception raised inside a message that the system sent to
// a window is swallowed on its way out (Wine and 64-bit Windows do so), and
// the program would go on from there. The window procedures are noexcept,
// so a C++ exception comes here before it reaches the system's frames.
[[noreturn]] void UncaughtException() {
    const uintptr_t address = reinterpret_cast<uintptr_t>(__builtin_return_address(0));
    Report(CrashTerminateCode, address);
    if (FailFast) {
        EXCEPTION_RECORD record = {};
        record.ExceptionCode = CrashTerminateCode;
        record.ExceptionFlags = EXCEPTION_NONCONTINUABLE;
        record.ExceptionAddress = reinterpret_cast<void*>(address);
        FailFast(&record, nullptr, 0);
    }
    TerminateProcess(GetCurrentProcess(), CrashTerminateCode);
    for (;;) {
    }
}
}  // namespace

long __stdcall CrashFilter(_EXCEPTION_POINTERS* pointers) {
    const EXCEPTION_RECORD* record = pointers ? pointers->ExceptionRecord : nullptr;
    Report(record ? record->ExceptionCode : 0, record ? reinterpret_cast<uintptr_t>(record->ExceptionAddress) : 0);
    return EXCEPTION_CONTINUE_SEARCH;
}

void InstallCrashFilter() {
    PrepareLogInPlace();
    HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
    if (kernel32)
        FailFast = reinterpret_cast<FailFastCall>(
            reinterpret_cast<void*>(GetProcAddress(kernel32, "RaiseFailFastException")));
    SetUnhandledExceptionFilter(CrashFilter);
    std::set_terminate(UncaughtException);
}
