#include "app/state.h"

int32_t GameProcessId = 0;
int32_t GameWindowHandle = 0;
int32_t GameMismatch = 0;
int32_t DSkillReady = 0;
int32_t RoutineBusy = 0;
int32_t MainWindowClosing = 0;

const char* const GameImageName = "300.exe";
