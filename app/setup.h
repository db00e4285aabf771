// The main window's set-up (skin, settings, notice, the first look for the
// game) and the one-second look-out.
#pragma once

extern const char* const ChatGroupNumber;
// The nine-line start-up notice, GBK, CR LF between lines.
const char* StartupNotice();

void MainWindowSetUp();
void GameDetectionPoll();
