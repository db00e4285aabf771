// What the automation does during a match.
#pragma once

void UltimateRoutine();
void AutoUltimateTick();
void MovementRoutine();
void ReviveCheck();
