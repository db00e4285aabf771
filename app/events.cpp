// STUB: replaced by the real implementation. Until then the start window
// simply loads the main window.
#include "app/events.h"
#include "app/windows.h"
const char* const ChatGroupNumber = "0";
const char* StartupNotice() { return ""; }
void FadeWindow(int32_t, int32_t) {}
void SplashSequence() { LoadMainWindow(); DestroyStartWindow(); }
void MainWindowSetUp() {}
void GameDetectionPoll() {}
