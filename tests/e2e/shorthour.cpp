// Linked into the test build of the program alone: an hour of the timed
// stop lasts five seconds, so that "1 小时后" can be watched to its end.
#include "bot/overnight.h"

namespace {
const bool HourShortened = (SetTimedStopHourLength(5000), true);
}  // namespace
