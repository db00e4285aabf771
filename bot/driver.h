// The unattended loop, driven by the main window's events.
#pragma once
#include <string>

void StartStop();           // 启动1 clicked
void ThirtySecondTick();    // 固定30秒 tick
void DSkillCooldownTick();  // D技能CD tick
void PickButtonClicked();   // 按钮1 clicked
// The main window is closing: the run log gets its last lines. reason, when
// not empty, goes in the exit line ("exit reason=session-end").
void AutomationExits(const std::string& reason = "");
