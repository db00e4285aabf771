// The notification area as the overnight view sees it in the timeline tests:
// every tooltip and balloon it was given, stamped with virtual time.
#pragma once
#include <cstdint>
#include <vector>

#include "sim.h"

namespace tray {
// Back to nothing shown, and the view itself back to its start.
void Reset();
const std::vector<sim::Entry>& Tips();
const std::vector<sim::Entry>& Balloons();
// The view's own timer: OvernightTick every period from `from` on, handled
// as the window's messages are (at the top of the loop or inside a wait).
void TickEvery(int64_t from, int64_t period = 1000);
}  // namespace tray
