// Window classes of the two windows, registered together by
// RegisterWindowClasses().
#pragma once

bool RegisterStartWindowClass();
bool RegisterMainWindowClass();
// True once the user has closed the start window while the splash ran; the
// main window is then no longer loaded.
bool StartWindowClosedByUser();
