// The unattended loop, driven by the main window's events.
#pragma once

void StartStop();           // 启动1 clicked
void ThirtySecondTick();    // 固定30秒 tick
void DSkillCooldownTick();  // D技能CD tick
void PickButtonClicked();   // 按钮1 clicked
// The main window is closing: the run log gets its last lines.
void AutomationExits();
