// STUB: replaced by the real implementation.
#include "gameio/memory.h"
uint32_t AddressFromHexText(const std::string&) { return 0; }
int32_t ReadGameInt(uint32_t, uint32_t) { return -1; }
int32_t WriteGameInt(uint32_t, uint32_t, int32_t) { return 0; }
int32_t WriteGameText(uint32_t, uint32_t, const std::string&) { return 0; }
