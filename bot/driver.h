// The unattended loop, driven by the main window's events.
#pragma once
#include <cstdint>
#include <string>

// 启动1 clicked; a stop that the player did not ask for names its reason
// in the log's stop line ("stop reason=timer").
void StartStop(const char* stopReason = nullptr);
// How many stops StartStop has made since the program began.
int32_t StopsMade();
void ThirtySecondTick();    // 固定30秒 tick
void DSkillCooldownTick();  // D技能CD tick
void PickButtonClicked();   // 按钮1 clicked
// The main window is closing: the run log gets its last lines. reason, when
// not empty, goes in the exit line ("exit reason=session-end").
void AutomationExits(const std::string& reason = "");
