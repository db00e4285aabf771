// 300.exe: a stand-in for the game client, for tests and for trying the
// program without the game. Its memory is in sim/places.h, its game in
// sim/game.h, its windows in sim/window.h, its trace in sim/trace.h, its
// command line in sim/options.h, and the hang, the minimized window and the
// swapped window that it can be asked for in sim/mishaps.h.
#include <windows.h>

#include <cstdlib>  // __argc, __argv
#include <cstring>

#include "sim/game.h"
#include "sim/mishaps.h"
#include "sim/options.h"
#include "sim/places.h"
#include "sim/trace.h"
#include "sim/window.h"

namespace {
void Complain(const char* text) {
    HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    DWORD written = 0;
    if (err && err != INVALID_HANDLE_VALUE &&
        WriteFile(err, text, static_cast<DWORD>(strlen(text)), &written, nullptr)) {
        WriteFile(err, "\n", 1, &written, nullptr);
        return;
    }
    MessageBoxA(nullptr, text, "300.exe", MB_OK | MB_ICONERROR);
}
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    char problem[512];
    if (!ParsePlaceOptions(__argc, __argv, problem, sizeof(problem))) {
        Complain(problem);
        return 2;
    }
    if (!PlacesAvailable(problem, sizeof(problem)) ||
        (Options.hidePlaces && !HidePlaces(problem, sizeof(problem)))) {
        Complain(problem);
        return 3;
    }
    if (!ParseOptions(__argc, __argv, problem, sizeof(problem))) {
        Complain(problem);
        return 2;
    }
    if (Options.tracePath) OpenTrace(Options.tracePath);
    SetStartState();

    HWND window = CreateClientWindows(instance);
    if (!window) {
        Complain("300.exe: the window could not be created");
        return 4;
    }
    RepaintOnEvents(window);
    Event("started %lu", GetCurrentProcessId());
    if (PlacesHidden()) Event("places hidden");
    BeginGame(window);
    ArmWindowTimers(window);
    ArmMishaps(window);
    if (!Options.hidden) ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);

    PumpMessages();
    CloseTrace();
    return 0;
}
