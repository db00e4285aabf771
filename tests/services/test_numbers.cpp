// TextToInt and RandomInt: the rules the edit boxes and the random picks rely on.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "gameio/services.h"

namespace {
struct TextCase {
    const char* name;
    std::string text;
    int32_t expected;
};

TEST(TextToInt, TableOfCases) {
    const TextCase cases[] = {
        {"plain", "5", 5},
        {"full-width five", "\xA3\xB5", 5},
        {"space, five, Chinese", " 5\xC3\xEB", 5},
        {"empty", "", 0},
        {"Chinese then five", "\xC3\xEB" "5", 0},
        {"negative", "-42", -42},
        {"plus", "+17x", 17},
        {"full-width minus and digits", "\xA3\xAD\xA3\xB1\xA3\xB2", -12},
        {"full-width space", "\xA1\xA1" "9", 9},
        {"tabs and newlines", "\t\n\v\f\r 60", 60},
        {"wraps modulo 2^32", "4294967301", 5},
        {"wraps to negative", "2147483648", -2147483647 - 1},
        {"only sign", "-", 0},
        {"two signs", "+-3", 0},
        {"sixty", "60", 60},
        {"non-numeric", "abc", 0},
        {"lone lead byte at end", "7\xA3", 7},
    };
    for (const auto& c : cases) EXPECT_EQ(TextToInt(c.text), c.expected) << c.name;
}

TEST(TextToInt, VeryLongTextDoesNotCrash) {
    std::string digits(100000, '9');
    (void)TextToInt(digits);
    std::string chinese;
    for (int i = 0; i < 50000; ++i) chinese += "\xB1\xF9";
    EXPECT_EQ(TextToInt(chinese), 0);
}

class RandomIntTest : public ::testing::Test {
protected:
    void SetUp() override { SetRandomState(1); }
};

TEST_F(RandomIntTest, FirstOutputsOfTheGenerator) {
    // Unbounded draws return the raw outputs.
    EXPECT_EQ(RandomInt(), 41);
    EXPECT_EQ(RandomInt(), 18467);
    EXPECT_EQ(RandomInt(), 6334);
}

TEST_F(RandomIntTest, SmallRangesFromStart) {
    EXPECT_EQ(RandomInt(0, 2), 2);  // 41 % 3
    EXPECT_EQ(RandomInt(0, 2), 2);  // 18467 % 3
    EXPECT_EQ(RandomInt(0, 2), 1);  // 6334 % 3
    SetRandomState(1);
    EXPECT_EQ(RandomInt(0, 1), 1);
    EXPECT_EQ(RandomInt(0, 1), 1);
    EXPECT_EQ(RandomInt(0, 1), 0);
}

TEST_F(RandomIntTest, BoundRules) {
    struct Case {
        const char* name;
        std::optional<int32_t> lower, upper;
        int32_t expected;
        uint32_t stateAfter;  // equal bounds draw nothing
    } cases[] = {
        {"equal bounds draw nothing", 7, 7, 7, 1},
        {"both negative become 0 and 0", -5, -1, 0, 1},
        {"swapped bounds", 12, 10, 10 + 41 % 3, 1 * 214013u + 2531011u},
        {"negative lower raised to 0", -9, 1, 41 % 2, 1 * 214013u + 2531011u},
        {"missing upper", 100, std::nullopt, 100 + 41, 1 * 214013u + 2531011u},
    };
    for (const auto& c : cases) {
        SetRandomState(1);
        EXPECT_EQ(RandomInt(c.lower, c.upper), c.expected) << c.name;
        EXPECT_EQ(RandomState(), c.stateAfter) << c.name;
    }
}

TEST_F(RandomIntTest, FullRangeUsesModulus2147483647) {
    SetRandomState(1);
    EXPECT_EQ(RandomInt(0, 2147483647), 41);
}

TEST_F(RandomIntTest, StaysInBoundsOverManyDraws) {
    for (int i = 0; i < 10000; ++i) {
        int32_t v = RandomInt(3, 9);
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 9);
    }
}
}  // namespace

// The crash line's digits: built in place, cut rather than overrun.
TEST(FixedText, DigitsAndCuts) {
    const struct {
        const char* what;
        size_t size;
        void (*build)(FixedText&);
        const char* expected;
    } cases[] = {
        {"a 32-bit address, eight digits", 32, [](FixedText& t) { AppendHex(t, 0x4010, 8); }, "00004010"},
        {"a 64-bit address that needs more", 32, [](FixedText& t) { AppendHex(t, 0x7FFE12345678ull, 8); },
         "7FFE12345678"},
        {"the largest code", 32, [](FixedText& t) { AppendHex(t, 0xFFFFFFFFu, 8); }, "FFFFFFFF"},
        {"zero, two digits", 32, [](FixedText& t) { AppendDecimal(t, 0, 2); }, "00"},
        {"hours past a day", 32, [](FixedText& t) { AppendDecimal(t, 123, 2); }, "123"},
        {"negative, padded", 32, [](FixedText& t) { AppendDecimal(t, -7, 3); }, "-007"},
        {"the smallest 64-bit value", 32, [](FixedText& t) { AppendDecimal(t, INT64_MIN); },
         "-9223372036854775808"},
        {"text and digits", 32, [](FixedText& t) { AppendText(t, "code="); AppendHex(t, 0xC0000005u, 8); },
         "code=C0000005"},
        {"cut at the buffer's end", 6, [](FixedText& t) { AppendText(t, "code="); AppendHex(t, 0xC0000005u, 8); },
         "code="},
        {"nothing fits but the zero", 1, [](FixedText& t) { AppendText(t, "x"); }, ""},
    };
    for (const auto& c : cases) {
        char buffer[40];
        std::memset(buffer, '#', sizeof buffer);
        FixedText text = FixedTextIn(buffer, c.size);
        c.build(text);
        EXPECT_STREQ(buffer, c.expected) << c.what;
        EXPECT_EQ(text.used, std::strlen(c.expected)) << c.what;
        EXPECT_EQ(buffer[c.size], '#') << c.what << ": written past the buffer";
    }
}
