// Figures for the game access layer: what a TimedWait costs in CPU while the
// thread waits, how far its end lands from the time asked for, and how fast
// ReadGameInt reads a running simulated client compared with a bare
// open/read/close loop.
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "gameio/memory.h"
#include "gameio/waits.h"
#include "support/gamesim.h"

namespace {
std::atomic<int> Dispatched{0};

LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP) {
        ++Dispatched;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

double CpuSeconds() {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto value = [](const FILETIME& t) {
        return (static_cast<uint64_t>(t.dwHighDateTime) << 32 | t.dwLowDateTime) / 1e7;
    };
    return value(kernel) + value(user);
}

double Now() {
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / frequency.QuadPart;
}

void MeasureWait(const char* what, int32_t count, WaitUnit unit, double requested) {
    double cpu = CpuSeconds(), start = Now();
    TimedWait(count, unit);
    double elapsed = Now() - start;
    cpu = CpuSeconds() - cpu;
    printf("%-44s requested %8.3f s  took %8.4f s  error %+8.2f ms  cpu %6.3f s (%.2f%%)\n", what,
           requested, elapsed, (elapsed - requested) * 1000, cpu, 100 * cpu / elapsed);
}
}  // namespace

int main() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "BenchWindow";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, "BenchWindow", "", 0, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);

    printf("TimedWait\n");
    MeasureWait("10 ms", 10, WaitUnit::Milliseconds, 0.010);
    MeasureWait("100 ms", 100, WaitUnit::Milliseconds, 0.100);
    MeasureWait("1 s", 1, WaitUnit::Seconds, 1.0);
    MeasureWait("10 s idle", 10, WaitUnit::Seconds, 10.0);
    {
        std::atomic<bool> stop{false};
        std::thread sender([&] {
            while (!stop) {
                PostMessageA(window, WM_APP, 0, 0);
                Sleep(10);
            }
        });
        MeasureWait("10 s under ~100 posted messages/s", 10, WaitUnit::Seconds, 10.0);
        stop = true;
        sender.join();
        printf("  messages dispatched during it: %d\n", Dispatched.load());
    }
    PostQuitMessage(0);
    MeasureWait("2 s with WM_QUIT left in the queue", 2, WaitUnit::Seconds, 2.0);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {}

    printf("\nReadGameInt against a running 300.exe\n");
    GameSim sim = StartGameSim("--hidden", false);
    if (!sim.window) {
        printf("  the simulated client did not start\n");
        return 1;
    }
    const uint32_t pid = sim.proc.processId, address = 0x017997B4;
    const double span = 2.0;
    long reads = 0;
    double start = Now();
    while (Now() - start < span) {
        ReadGameInt(pid, address);
        ++reads;
    }
    double ours = reads / (Now() - start);
    long bare = 0;
    start = Now();
    while (Now() - start < span) {
        HANDLE process = OpenProcess(PROCESS_VM_READ, FALSE, pid);
        int32_t value = 0;
        ReadProcessMemory(process, reinterpret_cast<const void*>(static_cast<uintptr_t>(address)), &value,
                          sizeof(value), nullptr);
        CloseHandle(process);
        ++bare;
    }
    double bareRate = bare / (Now() - start);
    printf("  ReadGameInt:                         %10.0f calls/s\n", ours);
    printf("  bare OpenProcess/Read/CloseHandle:   %10.0f calls/s\n", bareRate);
    printf("  ratio ReadGameInt / bare:            %10.2f\n", ours / bareRate);
    StopGameSim(sim);
    DestroyWindow(window);
    return 0;
}
