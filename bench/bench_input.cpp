// Prints how long StepCursorTo takes to glide 500 pixels and how many
// messages per second PostKey posts to the simulated client.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "gameio/keyboard.h"
#include "gameio/mouse.h"
#include "support/gamesim.h"
#include "support/trace.h"

namespace {

double Now() {
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return (double)c.QuadPart * 1000.0 / (double)f.QuadPart;
}

void BenchGlide() {
    // Low on the screen, away from any window, so nothing echoes the pointer.
    const int y = GetSystemMetrics(SM_CYSCREEN) - 60;
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
        SetCursorPos(99, y);
        SetCursorPos(100, y);
        Sleep(150);
        double start = Now();
        StepCursorTo(0, 600, y);
        times.push_back(Now() - start);
        POINT p;
        GetCursorPos(&p);
        if (p.x != 600 || p.y != y) printf("  (run %d ended at %ld,%ld)\n", run, p.x, p.y);
    }
    std::sort(times.begin(), times.end());
    printf("StepCursorTo, 500 px glide (5 runs): median %.1f ms, min %.1f ms, max %.1f ms, "
           "%.1f us per move\n",
           times[2], times[0], times[4], times[2] * 1000.0 / 500.0);
}

void BenchPostKey() {
    GameSim sim = StartGameSim("--title=BenchInput");
    if (!sim.window) {
        printf("PostKey: the simulated client did not start\n");
        return;
    }
    const int32_t window = (int32_t)(intptr_t)sim.window;
    const int batches = 10, perBatch = 1000;  // press and release: 2 messages each
    double posting = 0;
    size_t lines = ReadTrace(sim.tracePath).records.size() + ReadTrace(sim.tracePath).events.size();
    double allStart = Now();
    for (int b = 0; b < batches; ++b) {
        double start = Now();
        for (int i = 0; i < perBatch; ++i) PostKey(window, 'B');
        posting += Now() - start;
        // Let the client drain its queue so that no quota is reached.
        lines += 2 * perBatch;
        if (!WaitForTraceLines(sim.tracePath, lines, 30000)) {
            printf("PostKey: the client fell behind\n");
            break;
        }
    }
    double all = Now() - allStart;
    const double messages = 2.0 * batches * perBatch;
    printf("PostKey to 300.exe: %.0f messages posted in %.1f ms: %.0f messages/s posting, "
           "%.0f messages/s until traced by the client\n",
           messages, posting, messages * 1000.0 / posting, messages * 1000.0 / all);
    StopGameSim(sim);
}

}  // namespace

int main() {
    BenchGlide();
    BenchPostKey();
    return 0;
}
