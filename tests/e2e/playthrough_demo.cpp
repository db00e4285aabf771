// One whole unattended cycle, driven as a person would, for the run command
// on a machine without a display: prints what happened when and leaves the
// screenshots and the client's trace in the artifacts folder.
#include <cstdio>

#include "e2e/playthrough.h"
#include "support/trace.h"

namespace {
// The summary holds GBK texts; the run command's terminal reads UTF-8.
std::string ToUtf8(const std::string& gbk) {
    int wide = MultiByteToWideChar(936, 0, gbk.data(), static_cast<int>(gbk.size()), nullptr, 0);
    std::wstring w(static_cast<size_t>(wide), L'\0');
    MultiByteToWideChar(936, 0, gbk.data(), static_cast<int>(gbk.size()), &w[0], wide);
    int bytes = WideCharToMultiByte(CP_UTF8, 0, w.data(), wide, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), wide, &out[0], bytes, nullptr, nullptr);
    return out;
}
}  // namespace

int main() {
    Playthrough run;
    PlaythroughOptions options;
    options.simArgs = "--load-ms=2000 --match-ms=45000 --death-ms=20000";
    std::printf("Starting the simulated client and aobing.exe ...\n");
    std::fflush(stdout);
    bool ok = StartPlaythrough(run, options);
    if (ok) {
        SaveScreen(run, "demo-1-started");
        ok = AwaitGameEvent(run, "picked 28", 30000) && AwaitGameEvent(run, "state match", 15000);
        if (ok) SaveScreen(run, "demo-2-match");
        ok = ok && AwaitGameEvent(run, "cast R", 30000);
        if (ok) SaveScreen(run, "demo-3-after-R");
        ok = ok && AwaitGameEvent(run, "match-over", 60000);
        if (ok) SaveScreen(run, "demo-4-back-in-lobby");
        ok = ok && AwaitGameEvent(run, "picked 28", 40000, 2);
        if (ok) SaveScreen(run, "demo-5-next-pick");
        CloseProgramWindow(run, ShowBoundMs);
    }
    std::string trace = ReadFileBytes(run.sim.tracePath);
    std::string tracePath = ArtifactsDir() + "\\demo-trace.txt";
    HANDLE file = CreateFileA(tracePath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(file, trace.data(), static_cast<DWORD>(trace.size()), &written, nullptr);
        CloseHandle(file);
    }
    EndPlaythrough(run);
    std::printf("\nWhat happened (seconds from checking the start box):\n%s",
                ToUtf8(PlaythroughSummary(run)).c_str());
    std::printf("\n%s. Screenshots and the client's trace: %s\n",
                ok ? "One whole cycle completed" : "The cycle did not complete", ArtifactsDir().c_str());
    return ok ? 0 : 1;
}
