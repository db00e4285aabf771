// STUB: replaced by the real implementation.
#include "gameio/services.h"
void ApplyStartupDirectory() {}
std::string CurrentDirectory() { return {}; }
int32_t ShowMessage(const std::string&, uint32_t, const std::optional<std::string>&) { return 0; }
int32_t MapMessageBoxAnswer(int32_t) { return 0; }
bool WriteBytesToFile(const std::string&, const std::vector<std::string>&) { return false; }
bool RemoveFile(const std::string&) { return false; }
bool SetWindowAlpha(int32_t, std::optional<int32_t>) { return false; }
