// Waiting on the one GUI thread: waits that keep the window responsive, and
// plain pauses that block it.
#pragma once
#include <cstdint>

enum class WaitUnit : int32_t {
    Milliseconds = 0,
    Microseconds = 1,
    Seconds = 2,
    Minutes = 3,
    Hours = 4,
    Days = 5,
    // Any other value is the length of one count in milliseconds.
};

// Due time for the waitable timer, in 100 ns intervals (negative = relative).
int64_t WaitDueTime(int32_t count, WaitUnit unit);

// Waits count units while dispatching the thread's messages. Returns at once
// for count < 1, and early once AbandonWaits() has been called.
void TimedWait(int32_t count, WaitUnit unit);
// Runs as each TimedWait begins: the program is awake there anyway, so what
// the step before it changed can be shown without a wake of its own. One at
// a time; nullptr for none.
void SetWaitObserver(void (*observer)());
void PlainPause(int32_t milliseconds);
void ProcessPendingEvents();
uint32_t TickCount();

// Called when the main window is being destroyed: every TimedWait in progress
// (and every later one) returns as soon as control is back in it, so that a
// suspended automation step cannot keep the closing program alive.
void AbandonWaits();
bool WaitsAbandoned();
// A main window made again in the same process (the in-process tests make
// one after another) waits again.
void ResumeWaits();
