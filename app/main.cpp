// Program entry: own directory first, the crash line, then the addresses
// (aobing.ini beside the program, if any), then the start window, then the
// message loop until the last window is gone.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "app/addresses.h"
#include "app/crash.h"
#include "app/startwindow.h"
#include "app/windowclasses.h"
#include "gameio/discovery.h"
#include "gameio/runlog.h"
#include "gameio/services.h"

namespace {
void ReleaseAtExit() { ReleaseWindowCollection(); }
}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    ApplyStartupDirectory();
    // After the directory: the crash line goes to the log beside the program.
    InstallCrashFilter();
    // Before any window: a box about a bad file must not sit over the splash.
    LoadAddressFile();
    // The file's fate goes with the source: "unreadable" explains built-in
    // addresses next to an aobing.ini the player can see.
    LogEvent("addresses", std::string("source=") + AddressSource() + " file=" + AddressFileOutcome());
    std::atexit(ReleaseAtExit);
    RegisterWindowClasses();
    LoadStartWindow();
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
