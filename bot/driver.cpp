// STUB: replaced by the real implementation.
#include "bot/driver.h"
void StartStop() {}
void ThirtySecondTick() {}
void DSkillCooldownTick() {}
void PickButtonClicked() {}
bool AutomationHalted() { return false; }
