// Process-wide state shared by the shell and the automation. Only the GUI
// thread touches it.
#pragma once
#include <cstdint>

extern int32_t GameProcessId;
extern int32_t GameWindowHandle;
// 1 while the client found does not hold the nine places where the
// automation expects them: nothing is sent to it then.
extern int32_t GameMismatch;
extern int32_t DSkillReady;
extern int32_t RoutineBusy;
// Set when the main window starts being destroyed; an automation step that
// resumes after a wait then sends nothing more and ends.
extern int32_t MainWindowClosing;

// Image name of the game client.
extern const char* const GameImageName;
