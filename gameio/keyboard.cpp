// STUB: replaced by the real implementation.
#include "gameio/keyboard.h"
int32_t PendingKey = 0;
int32_t PendingKeyMode = 0;
void PostKey(int32_t, int32_t, KeyPostMode, bool) {}
uint32_t KeyMessageParam(int32_t, bool) { return 0; }
uint32_t KeyCharacter(int32_t) { return 0; }
