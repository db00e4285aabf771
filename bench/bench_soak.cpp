// Runs the program unattended against the simulated client for a while
// (default 300 s; the first argument sets the seconds) and prints what it cost:
// CPU used by aobing.exe, its memory, handles and GDI objects at the start
// and the end of the run, and how fast its run log grows.
#include <cstdio>
#include <cstdlib>

#include "e2e/playthrough.h"
#include "gameio/runlog.h"
#include "support/footprint.h"
#include "support/trace.h"

namespace {
int64_t FileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}
}  // namespace

int main(int argc, char** argv) {
    int seconds = argc > 1 ? std::atoi(argv[1]) : 300;
    Playthrough run;
    PlaythroughOptions options;
    DWORD programStart = GetTickCount();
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
    // The whole life of the program, start-up and close included: every
    // line it wrote lies in it.
    double lifetime = (GetTickCount() - programStart) / 1000.0;
    int64_t logBytes = FileSize(run.programDir + "\\" + LogFileName) +
                       FileSize(run.programDir + "\\" + RotatedLogFileName);
    EndPlaythrough(run);

    std::printf("unattended run             %.0f s\n", wall);
    std::printf("matches entered            %d\n", CountEvents(trace, "state match"));
    std::printf("R casts                    %d\n", CountEvents(trace, "cast R"));
    std::printf("at start                   %s\n", DescribeFootprint(first).c_str());
    std::printf("at end                     %s\n", DescribeFootprint(last).c_str());
    std::printf("CPU during the run         %.2f s = %.3f%% of one core\n", last.cpuSeconds - first.cpuSeconds,
                100.0 * (last.cpuSeconds - first.cpuSeconds) / wall);
    std::printf("run log                    %lld bytes over %.0f s = %.0f bytes per hour of play\n",
                static_cast<long long>(logBytes), lifetime, logBytes * 3600.0 / lifetime);
    std::printf("exit code                  %ld\n", static_cast<long>(code));
    return 0;
}
