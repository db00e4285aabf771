// Keys posted to a window as messages with the key data a real press carries.
#pragma once
#include <cstdint>

enum class KeyPostMode : int32_t {
    PressAndRelease = 0,
    Character = 1,
    SystemPressAndRelease = 2,
    Press = 3,
    Release = 4,
    SystemPress = 5,
    SystemRelease = 6,
};

extern int32_t PendingKey;
extern int32_t PendingKeyMode;

void PostKey(int32_t window, int32_t virtualKey,
             KeyPostMode mode = KeyPostMode::PressAndRelease,
             bool toDescendants = false);
uint32_t KeyMessageParam(int32_t virtualKey, bool keyDown);
uint32_t KeyCharacter(int32_t virtualKey);
