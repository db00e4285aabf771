// What the system is asked about power: kept awake while the program plays.
#pragma once
#include <cstdint>

const uint32_t ExecutionContinuous = 0x80000000u;     // ES_CONTINUOUS
const uint32_t ExecutionSystemRequired = 0x00000001u; // ES_SYSTEM_REQUIRED
// SetThreadExecutionState from the calling thread (the main window's): the
// previous state, 0 when the system refused.
uint32_t SetExecutionState(uint32_t flags);
