// From the lobby into a match with the chosen hero.
#pragma once

void LobbyStep();
void ExclusiveTrialStep();
void PickStep();
void RandomPick();
void MatchEntryCheck();
