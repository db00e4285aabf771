// Real keyboard input on the X display, as a person at the keyboard makes
// it: xdotool, a Linux program, started from a test that runs under Wine.
#pragma once
#include <windows.h>

#include <string>

// Runs `xdotool <arguments>` and waits up to timeoutMs for it to end. Wine
// starts a Unix program but gives no handle to wait on, so the command
// leaves its exit status and output in files of `folder` (a fresh scratch
// folder of the test). True when xdotool ended with status 0; `output`
// receives what it printed, or why it did not run.
bool RunXdotool(const std::string& arguments, const std::string& folder, DWORD timeoutMs,
                std::string* output = nullptr);
