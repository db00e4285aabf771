// STUB: replaced by the real implementation.
#include "app/windows.h"
const char* const MainWindowTitle = "岚川300英雄奥冰脚本 Ver 1.0";
int32_t ReadChecked(Control) { return 0; }
std::string ReadText(Control) { return {}; }
int32_t ReadPeriod(Control) { return 0; }
void WritePeriod(Control, int32_t) {}
void WriteVisible(int32_t, bool) {}
void LoadStartWindow() {}
void LoadMainWindow() {}
void DestroyStartWindow() {}
int32_t StartWindowHandle() { return 0; }
int32_t MainWindowHandle() { return 0; }
int32_t ControlHandle(Control) { return 0; }
bool RegisterWindowClasses() { return false; }
