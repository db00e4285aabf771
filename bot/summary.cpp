#include "bot/summary.h"

#include <cstdio>

#include "gameio/waits.h"

namespace {
int32_t Counts[static_cast<int32_t>(Tally::Count)] = {};
bool Running = false;
uint32_t StartedAt = 0;
uint32_t RunMilliseconds = 0;  // up to the last stop

uint32_t Elapsed() { return Running ? TickCount() - StartedAt : RunMilliseconds; }

int32_t Count(Tally tally) { return Counts[static_cast<int32_t>(tally)]; }
}  // namespace

void CountFor(Tally tally) { ++Counts[static_cast<int32_t>(tally)]; }

void SummaryStarts() {
    for (int32_t& count : Counts) count = 0;
    Running = true;
    StartedAt = TickCount();
    RunMilliseconds = 0;
}

void SummaryStops() {
    if (!Running) return;
    RunMilliseconds = TickCount() - StartedAt;
    Running = false;
}

std::string SummaryFields() {
    uint32_t seconds = Elapsed() / 1000;
    char text[160];
    std::snprintf(text, sizeof text, "matches=%d wrong=%d ultimates=%d revives=%d lost=%d running=%02u:%02u:%02u",
                  Count(Tally::Matches), Count(Tally::WrongHeroes), Count(Tally::Ultimates),
                  Count(Tally::Revives), Count(Tally::Losses), seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

int32_t SummaryCount(Tally tally) { return Count(tally); }

uint32_t SummaryRunningMilliseconds() { return Elapsed(); }
