// A line in aobing.log when the program meets an exception that nothing
// handles, so that a player who finds it gone in the morning has something
// to send.
#pragma once

struct _EXCEPTION_POINTERS;

// Puts CrashFilter in place as the process's last filter, and a handler for
// a C++ exception that nothing catches (it goes to std::terminate, never to
// the filter) that writes the same lines under CrashTerminateCode and hands
// the process to the system's crash handling; once, at start.
void InstallCrashFilter();

// The exception code that an uncaught C++ exception is reported under.
const unsigned long CrashTerminateCode = 0xE0000001;

// Writes "error what=crash code=XXXXXXXX address=XXXXXXXX" and the summary,
// once per process, then leaves the exception to Windows
// (EXCEPTION_CONTINUE_SEARCH): the process ends as it would without it.
long __stdcall CrashFilter(_EXCEPTION_POINTERS* pointers);
