// STUB: replaced by the real implementation.
#include "bot/match.h"
void UltimateRoutine() {}
void AutoUltimateTick() {}
void MovementRoutine() {}
void ReviveCheck() {}
