// STUB: replaced by the real implementation.
#include "gameio/discovery.h"
bool ProcessExists(const std::string&) { return false; }
uint32_t FindProcessId(const std::string&, bool) { return 0; }
int32_t FindProcessWindow(const std::string&, const std::string&, const std::string&) { return 0; }
int32_t ListProcesses(std::vector<ProcessRecord>&, bool) { return 0; }
std::string ProcessImagePath(uint32_t) { return {}; }
int32_t ListVisibleWindows(std::vector<WindowRecord>&) { return 0; }
void ReleaseWindowCollection() {}
std::string LowerAscii(const std::string& t) { return t; }
int32_t FindOnCharacterBoundary(const std::string&, const std::string&) { return -1; }
