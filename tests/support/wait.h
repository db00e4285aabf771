// Waiting for what another process, or the system, has done: a condition
// looked at again and again until it holds, within a bound. The bounds are
// generous, since the emulated machine is many times slower than this one,
// and cost nothing when all goes well: a wait returns as soon as its
// condition holds.
#pragma once
#include <windows.h>

#include <functional>

// A tree whose tests run in the emulated machine is configured with a larger
// scale (AOBING_TEST_TIMEOUT_SCALE): there, beside a busy core, a program
// has taken more than a minute to show its first box.
#ifndef AOBING_TEST_BOUND_SCALE
#error "AOBING_TEST_BOUND_SCALE comes from the tests' CMake configuration"
#endif

// For a window, a box or a program to show, or a program to have done what
// it was asked (the emulated machine starts a program in about 40 s).
const DWORD ShowBoundMs = 60000 * AOBING_TEST_BOUND_SCALE;
// For a picture to settle once a window has been asked to draw itself.
const DWORD PictureBoundMs = 10000 * AOBING_TEST_BOUND_SCALE;

// Looks at condition every 20 ms until it holds; false once boundMs have
// passed without it, and "gave up waiting for <what> after N ms" is printed
// (unless what is null, for a look whose failure is no fault), so that the
// failure says what never came. A bound of 0 looks once. With pump, this
// thread's own windows are served meanwhile (a quit message is dropped).
bool WaitFor(const std::function<bool()>& condition, DWORD boundMs, const char* what, bool pump = false);
