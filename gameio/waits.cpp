// STUB: replaced by the real implementation.
#include "gameio/waits.h"
int64_t WaitDueTime(int32_t, WaitUnit) { return 0; }
void TimedWait(int32_t, WaitUnit) {}
void PlainPause(int32_t) {}
void ProcessPendingEvents() {}
uint32_t TickCount() { return 0; }
void AbandonWaits() {}
bool WaitsAbandoned() { return false; }
