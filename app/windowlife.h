// What both windows of the program rely on, apart from either window's own
// header so that neither window needs the other: whether bound operations
// run, and the end of the program.
#pragma once

// Each window of the program says when it opens and when it is gone; the
// quit message is posted once none remains.
void ProgramWindowOpened();
void ProgramWindowClosed();

// For tests that drive the windows inside their own process: with events off
// the windows run none of their bound operations (splash, set-up, ticks,
// clicks, skin clean-up); everything else behaves as in the program.
void SetWindowEventsEnabled(bool enabled);
bool WindowEventsEnabled();
