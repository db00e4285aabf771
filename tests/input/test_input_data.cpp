// The key data and point parameters that posted input carries: pure values,
// checked without any window.
#include <gtest/gtest.h>
#include <windows.h>

#include <set>

#include "gameio/keyboard.h"
#include "gameio/mouse.h"

namespace {

// Keys that a real keyboard reports with the extended bit.
const std::set<int32_t> kExtendedKeys = {
    0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F,
    0x5B, 0x5C, 0x5D, 0x6F, 0x90,
};

TEST(KeyMessageParam, ExtendedBitKeyByKey) {
    for (int32_t vk = 0; vk < 256; ++vk) {
        bool expected = kExtendedKeys.count(vk) != 0;
        EXPECT_EQ((KeyMessageParam(vk, true) >> 24) & 1, expected ? 1u : 0u)
            << "key down, vk 0x" << std::hex << vk;
        EXPECT_EQ((KeyMessageParam(vk, false) >> 24) & 1, expected ? 1u : 0u)
            << "key up, vk 0x" << std::hex << vk;
    }
}

TEST(KeyMessageParam, RepeatScanCodeAndStateBitsForEveryKey) {
    for (int32_t vk = 0; vk < 256; ++vk) {
        uint32_t scan = MapVirtualKeyA((UINT)vk, 0) & 0xFF;
        uint32_t down = KeyMessageParam(vk, true);
        uint32_t up = KeyMessageParam(vk, false);
        SCOPED_TRACE(testing::Message() << "vk 0x" << std::hex << vk);
        EXPECT_EQ(down & 0xFFFF, 1u);
        EXPECT_EQ(up & 0xFFFF, 1u);
        EXPECT_EQ((down >> 16) & 0xFF, scan);
        EXPECT_EQ((up >> 16) & 0xFF, scan);
        EXPECT_EQ(down & 0x1E000000u, 0u) << "reserved bits";
        EXPECT_EQ(up & 0x3E000000u, 0u) << "reserved and context bits of a key-up";
        EXPECT_EQ(down >> 30, 0u) << "previous and transition state of a key-down";
        EXPECT_EQ(up >> 30, 3u) << "previous and transition state of a key-up";
        EXPECT_EQ((down >> 29) & 1, vk == VK_MENU ? 1u : 0u) << "context code";
    }
}

struct KeyDataCase {
    const char* name;
    int32_t vk;
    uint32_t down;
    uint32_t up;
};

// Values a real US-layout keyboard produces.
TEST(KeyMessageParam, KnownKeys) {
    const KeyDataCase cases[] = {
        {"B", 0x42, 0x00300001, 0xC0300001},
        {"Enter", 0x0D, 0x001C0001, 0xC01C0001},
        {"Esc", 0x1B, 0x00010001, 0xC0010001},
        {"Page Up", 0x21, 0x01490001, 0xC1490001},
        {"Left arrow", 0x25, 0x014B0001, 0xC14B0001},
        {"Delete", 0x2E, 0x01530001, 0xC1530001},
        {"Alt", 0x12, 0x20380001, 0xC0380001},
        {"F1", 0x70, 0x003B0001, 0xC03B0001},
        {"R", 0x52, 0x00130001, 0xC0130001},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeyMessageParam(c.vk, true), c.down) << c.name << " down";
        EXPECT_EQ(KeyMessageParam(c.vk, false), c.up) << c.name << " up";
    }
}

TEST(KeyCharacter, LettersBecomeLowerCase) {
    for (int32_t vk = 'A'; vk <= 'Z'; ++vk) EXPECT_EQ(KeyCharacter(vk), (uint32_t)(vk + 0x20)) << (char)vk;
}

TEST(KeyCharacter, OtherKeysKeepTheLayoutsCharacter) {
    for (int32_t vk = 0; vk < 256; ++vk) {
        if (vk >= 'A' && vk <= 'Z') continue;
        EXPECT_EQ(KeyCharacter(vk), MapVirtualKeyA((UINT)vk, 2)) << "vk 0x" << std::hex << vk;
    }
    EXPECT_EQ(KeyCharacter('5'), (uint32_t)'5');
    EXPECT_EQ(KeyCharacter(VK_RETURN), 0x0Du);
    EXPECT_EQ(KeyCharacter(VK_SPACE), (uint32_t)' ');
    EXPECT_EQ(KeyCharacter(VK_F1), 0u);
}

struct PointCase {
    int32_t x, y;
    uint32_t expected;
};

TEST(PointParam, PacksXLowAndYHigh) {
    const PointCase cases[] = {
        {0, 0, 0x00000000},
        {100, 200, 0x00C80064},
        {92, 210, 0x00D2005C},
        {1023, 639, 0x027F03FF},
        {65535, 0, 0x0000FFFF},
        {0, 65535, 0xFFFF0000},
        {-1, 10, 0x0009FFFF},   // a negative x borrows from y
        {-1, 0, 0xFFFFFFFF},
        {10, -1, 0xFFFF000A},
        {-5, -5, 0xFFFAFFFB},
        {65536, 0, 0x00010000},  // carries into y
    };
    for (const auto& c : cases)
        EXPECT_EQ(PointParam(c.x, c.y), c.expected) << "(" << c.x << ", " << c.y << ")";
}

TEST(MouseInputRecord, SizeMatchesTheArchitecture) {
    // SendInput rejects a record of the wrong size, so the size passed must be
    // the platform's: 28 bytes for 32-bit code, 40 for 64-bit.
    EXPECT_EQ(sizeof(INPUT), sizeof(void*) == 4 ? 28u : 40u);
}

}  // namespace
