// The process may be in any state here (its heap broken, a lock held by the
// code that faulted), so the report builds its lines in fixed buffers and
// writes them with plain file calls.
#include "app/crash.h"

#include <windows.h>

#include "app/trayicon.h"
#include "bot/summary.h"
#include "gameio/runlog.h"
#include "gameio/services.h"

namespace {
// A fault inside the report comes back here: it is not reported again.
volatile LONG Reported = 0;
}  // namespace

long __stdcall CrashFilter(_EXCEPTION_POINTERS* pointers) {
    if (InterlockedExchange(&Reported, 1) == 0) {
        const EXCEPTION_RECORD* record = pointers ? pointers->ExceptionRecord : nullptr;
        char fields[96];
        FixedText text = FixedTextIn(fields, sizeof fields);
        AppendText(text, "what=crash code=");
        AppendHex(text, record ? record->ExceptionCode : 0, 8);
        // Eight digits are all a 32-bit address has; a 64-bit build shows
        // more only when the address needs them.
        AppendText(text, " address=");
        AppendHex(text, record ? reinterpret_cast<uintptr_t>(record->ExceptionAddress) : 0, 8);
        LogEventInPlace("error", fields);
        char summary[160];
        FormatSummaryFields(summary, sizeof summary);
        LogEventInPlace("summary", summary);
        // The shell would keep a dead icon until the pointer passes over it.
        RemoveTrayIcon();
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

void InstallCrashFilter() { SetUnhandledExceptionFilter(CrashFilter); }
