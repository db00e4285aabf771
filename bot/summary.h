// What a long unattended run adds up to, for the summary line of the run
// log at every stop and at exit, counted from the last start.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

enum class Tally : int32_t { Matches, WrongHeroes, Ultimates, Revives, Losses, Sleeps, Count };

void CountFor(Tally tally);
// Counters back to zero and the running time from now.
void SummaryStarts();
// The running time stands still until the next start.
void SummaryStops();
// "matches=N wrong=N ultimates=N revives=N lost=N sleeps=N running=HH:MM:SS"
std::string SummaryFields();
// The same text in a caller's buffer, without touching the heap: for the
// crash filter.
void FormatSummaryFields(char* out, size_t size);
// The same figures as numbers: a tally since the last start, and the running
// time in milliseconds (standing still once stopped).
int32_t SummaryCount(Tally tally);
uint32_t SummaryRunningMilliseconds();
