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
volatile LONG Reported = 0;

// Kernel32's way past every handler to the system's crash handling (Windows
// 7 on), looked up at start: no loader lock once something has gone wrong.
typedef void(WINAPI* FailFastCall)(PEXCEPTION_RECORD record, PCONTEXT context, DWORD flags);
FailFastCall FailFast = nullptr;

// The longest part of an exception's own words that the line carries.
const size_t ExceptionWordsMost = 200;

// Room for the fields with the exception's words at their longest.
struct CrashFields {
    char bytes[64 + ExceptionWordsMost];
    FixedText text;
};

void BeginFields(CrashFields& fields, uint32_t code) {
    fields.text = FixedTextIn(fields.bytes, sizeof fields.bytes);
    AppendText(fields.text, "what=crash code=");
    AppendHex(fields.text, code, 8);
}

// The words quoted on one line of the log, whose fields are ASCII: a quote
// becomes an apostrophe, a line break or other control byte a space, and a
// byte past ASCII (a half-cut character of any code page) a question mark.
void AppendQuoted(FixedText& text, const char* words) {
    char quoted[ExceptionWordsMost + 3];
    size_t used = 0;
    quoted[used++] = '"';
    for (size_t i = 0; words[i] != '\0' && i < ExceptionWordsMost; ++i) {
        const unsigned char c = static_cast<unsigned char>(words[i]);
        quoted[used++] = c == '"' ? '\'' : c < 0x20 || c == 0x7F ? ' ' : c > 0x7F ? '?' : static_cast<char>(c);
    }
    quoted[used++] = '"';
    quoted[used] = '\0';
    AppendText(text, quoted);
}

// Once per process: a fault inside the report is not reported again.
bool FirstReport() { return InterlockedExchange(&Reported, 1) == 0; }

void WriteReport(const CrashFields& fields) {
    LogEventInPlace("error", fields.bytes);
    char summary[160];
    FormatSummaryFields(summary, sizeof summary);
    LogEventInPlace("summary", summary);
    // The shell would keep a dead icon until the pointer passes over it.
    RemoveTrayIcon();
}

// What the exception says: the run-time keeps the uncaught exception as the
// one being handled when it calls the handler, and rethrowing it in place
// copies nothing and takes no memory. Without one (std::terminate called
// directly) a rethrow would come straight back here.
void AppendExceptionWords(FixedText& text) {
    AppendText(text, " exception=");
    if (!std::current_exception()) {
        AppendText(text, "unknown");
        return;
    }
    try {
        throw;
    } catch (const std::exception& e) {
        const char* words = e.what();
        AppendQuoted(text, words ? words : "");
    } catch (...) {
        AppendText(text, "unknown");
    }
}

// The run-time's own answer would be abort(), which shows a box that nobody
// is there to answer and leaves no line. The line is written here, not by
// the filter: an exception raised inside a message that the system sent to
// a window is swallowed on its way out (Wine and 64-bit Windows do so), and
// the program would go on from there. The window procedures are noexcept,
// so a C++ exception comes here before it reaches the system's frames. Its
// place would be one inside the run-time, which tells nothing.
[[noreturn]] void UncaughtException() {
    const uintptr_t address = reinterpret_cast<uintptr_t>(__builtin_return_address(0));
    if (FirstReport()) {
        CrashFields fields;
        BeginFields(fields, CrashTerminateCode);
        AppendExceptionWords(fields.text);
        WriteReport(fields);
    }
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
    if (!FirstReport()) return EXCEPTION_CONTINUE_SEARCH;
    const EXCEPTION_RECORD* record = pointers ? pointers->ExceptionRecord : nullptr;
    CrashFields fields;
    BeginFields(fields, record ? record->ExceptionCode : 0);
    // Eight digits are all a 32-bit address has; a 64-bit build shows
    // more only when the address needs them.
    AppendText(fields.text, " address=");
    AppendHex(fields.text, record ? reinterpret_cast<uintptr_t>(record->ExceptionAddress) : 0, 8);
    WriteReport(fields);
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
