// Program entry: own directory first, then the start window, then the
// message loop until the last window is gone.
#include <windows.h>

#include <cstdlib>

#include "app/startwindow.h"
#include "app/windowlayer.h"
#include "gameio/discovery.h"
#include "gameio/services.h"

namespace {
void ReleaseAtExit() { ReleaseWindowCollection(); }
}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    ApplyStartupDirectory();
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
