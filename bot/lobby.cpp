// STUB: replaced by the real implementation.
#include "bot/lobby.h"
void LobbyStep() {}
void ExclusiveTrialStep() {}
void PickStep() {}
void RandomPick() {}
void MatchEntryCheck() {}
