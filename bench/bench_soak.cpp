// Runs the program unattended against the simulated client for a while
// (default 300 s; the first argument sets the seconds) and prints what it cost:
// CPU used by aobing.exe, and its memory, handles and GDI objects at the start
// and the end of the run.
#include <cstdio>
#include <cstdlib>

#include "e2e/playthrough.h"
#include "support/footprint.h"
#include "support/trace.h"

int main(int argc, char** argv) {
    int seconds = argc > 1 ? std::atoi(argv[1]) : 300;
    Playthrough run;
    PlaythroughOptions options;
    // Short matches, so that the run goes through many whole cycles.
    options.simArgs = "--load-ms=2000 --match-ms=40000 --death-ms=15000 --exit-after-ms=" +
                      std::to_string((seconds + 120) * 1000);
    if (!StartPlaythrough(run, options)) {
        std::printf("could not start:\n%s", PlaythroughSummary(run).c_str());
        EndPlaythrough(run);
        return 1;
    }
    Sleep(3000);
    Footprint first = MeasureFootprint(run.program.process, run.program.processId);
    DWORD begin = GetTickCount();
    Sleep(static_cast<DWORD>(seconds) * 1000);
    Footprint last = MeasureFootprint(run.program.process, run.program.processId);
    double wall = (GetTickCount() - begin) / 1000.0;
    Trace trace = ReadTrace(run.sim.tracePath);
    DWORD code = CloseProgramWindow(run, 15000);
    EndPlaythrough(run);

    std::printf("unattended run             %.0f s\n", wall);
    std::printf("matches entered            %d\n", CountEvents(trace, "state match"));
    std::printf("R casts                    %d\n", CountEvents(trace, "cast R"));
    std::printf("at start                   %s\n", DescribeFootprint(first).c_str());
    std::printf("at end                     %s\n", DescribeFootprint(last).c_str());
    std::printf("CPU during the run         %.2f s = %.3f%% of one core\n", last.cpuSeconds - first.cpuSeconds,
                100.0 * (last.cpuSeconds - first.cpuSeconds) / wall);
    std::printf("exit code                  %ld\n", static_cast<long>(code));
    return 0;
}
