// The system's power requests, made from the thread that owns the main window:
// a thread's execution state lasts as long as the thread.
#include "gameio/power.h"

#include <windows.h>

static_assert(ExecutionContinuous == ES_CONTINUOUS, "ES_CONTINUOUS");
static_assert(ExecutionSystemRequired == ES_SYSTEM_REQUIRED, "ES_SYSTEM_REQUIRED");

uint32_t SetExecutionState(uint32_t flags) {
    return static_cast<uint32_t>(SetThreadExecutionState(static_cast<EXECUTION_STATE>(flags)));
}
