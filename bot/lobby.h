// From the lobby into a match with the chosen hero.
#pragma once

// Starts a chain, unless one is waiting already (bot/steps.h).
void LobbyStep();
void ExclusiveTrialStep();
void PickStep();
void MatchEntryCheck();
// A pick or match-entry check that the minimized game held back runs again,
// from its start, once the game shows again while the automation runs: the
// pick step while the game shows its selection screen, the match-entry check
// when it shows a match; a stop or another client since forgets it. Asked
// at the 30-second tick and at the overnight view's look, which comes every
// second while such a step waits. True when a step ran.
bool ResumeHeldBackPick();
