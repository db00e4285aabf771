// What both windows of the program rely on, apart from either window's own
// header so that the start window needs nothing of the main window's:
// whether bound operations run, and the end of the program. Defined with the
// main window (app/windowlayer.cpp), which owns the flag.
#pragma once

// Posts the quit message once neither window of the program remains.
void QuitWhenNoWindowRemains();

// For tests that drive the windows inside their own process: with events off
// the windows run none of their bound operations (splash, set-up, ticks,
// clicks, skin clean-up); everything else behaves as in the program.
void SetWindowEventsEnabled(bool enabled);
bool WindowEventsEnabled();
