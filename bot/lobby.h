// From the lobby into a match with the chosen hero.
#pragma once

// Starts a chain, unless one is waiting already (bot/steps.h).
void LobbyStep();
void ExclusiveTrialStep();
void PickStep();
void RandomPick();
void MatchEntryCheck();
