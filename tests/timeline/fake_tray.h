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
// The icon added at that time, as the main window shows: from then on the
// view is brought up to date after every event of the window and as every
// wait begins, and wakes when it asks to (bot/notifyarea.h), as the shell
// does.
void AddedAt(int64_t time);
// The menu's 定时停止 choice at that time: the timed stop, then the view.
void ChooseTimedStopAt(int64_t time, int32_t hours);
// How many wakes the view asked for.
int WakesAsked();
}  // namespace tray
