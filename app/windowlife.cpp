#include "app/windowlife.h"

#include <windows.h>

namespace {
int OpenWindows = 0;
bool EventsEnabled = true;
}  // namespace

void ProgramWindowOpened() { ++OpenWindows; }

void ProgramWindowClosed() {
    if (OpenWindows > 0) --OpenWindows;
    if (OpenWindows == 0) PostQuitMessage(0);
}

void SetWindowEventsEnabled(bool enabled) { EventsEnabled = enabled; }
bool WindowEventsEnabled() { return EventsEnabled; }
