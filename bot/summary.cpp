#include "bot/summary.h"

#include "gameio/services.h"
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

void FormatSummaryFields(char* out, size_t size) {
    const uint32_t seconds = Elapsed() / 1000;
    FixedText text = FixedTextIn(out, size);
    const struct {
        const char* name;
        Tally tally;
    } counts[] = {{"matches=", Tally::Matches},  {" wrong=", Tally::WrongHeroes}, {" ultimates=", Tally::Ultimates},
                  {" revives=", Tally::Revives}, {" lost=", Tally::Losses},  {" sleeps=", Tally::Sleeps}};
    for (const auto& c : counts) {
        AppendText(text, c.name);
        AppendDecimal(text, Count(c.tally));
    }
    AppendText(text, " running=");
    AppendDecimal(text, seconds / 3600, 2);
    AppendText(text, ":");
    AppendDecimal(text, seconds / 60 % 60, 2);
    AppendText(text, ":");
    AppendDecimal(text, seconds % 60, 2);
}

std::string SummaryFields() {
    char text[160];
    FormatSummaryFields(text, sizeof text);
    return text;
}

int32_t SummaryCount(Tally tally) { return Count(tally); }

uint32_t SummaryRunningMilliseconds() { return Elapsed(); }
