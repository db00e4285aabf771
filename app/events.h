// The shell's own event handlers: splash, main-window set-up, game detection.
#pragma once
#include <cstdint>

extern const char* const ChatGroupNumber;
// The nine-line start-up notice, GBK, CR LF between lines.
const char* StartupNotice();

void FadeWindow(int32_t direction, int32_t window);
void SplashSequence();
void MainWindowSetUp();
void GameDetectionPoll();
