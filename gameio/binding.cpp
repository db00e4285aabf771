// STUB: replaced by the real implementation.
#include "gameio/services.h"
void* BindByName(const std::string&, const std::string&, const std::string&) { return nullptr; }
std::string RuntimeErrorText(const std::string&, const std::string&) { return {}; }
