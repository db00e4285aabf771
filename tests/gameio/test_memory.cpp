// Reading and writing a running simulated client's memory.
#include <gtest/gtest.h>

#include <cstring>

#include "gameio/memory.h"
#include "support/gamesim.h"

namespace {
const uint32_t NamePlace = 0x012B2A6C;  // ExclusiveNameText

class Memory : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Sim = StartGameSim("--hidden --set=LobbyBlockFlag=7 --set=HeroLifeValue=-77", false);
    }
    static void TearDownTestSuite() { StopGameSim(Sim); }
    void SetUp() override { ASSERT_NE(Sim.window, nullptr) << "the simulated client did not start"; }
    static uint32_t Pid() { return Sim.proc.processId; }
    static GameSim Sim;
};
GameSim Memory::Sim;
}  // namespace

TEST(AddressFromHexText, ConvertsWithTheHexPrefixPutInFront) {
    static const struct { const char* text; uint32_t address; } cases[] = {
        {"017997B4", 0x017997B4}, {"0x017997B4", 0x017997B4}, {"019C4DEC", 0x019C4DEC},
        {"012b2a6c", 0x012B2A6C}, {"", 0},                    {"0x", 0},
        {"FFFFFFFF", 0xFFFFFFFF}, {"0X017997B4", 0},          {"zz", 0},
        {"12G4", 0x12},           {"0", 0},                   {"7", 7},
    };
    for (const auto& c : cases) EXPECT_EQ(AddressFromHexText(c.text), c.address) << "'" << c.text << "'";
}

TEST_F(Memory, ReadsStartValuesAndRoundTripsEveryPlace) {
    EXPECT_EQ(ReadGameInt(Pid(), AddressFromHexText("017997B4")), 1);    // LobbyFlag of the lobby
    EXPECT_EQ(ReadGameInt(Pid(), AddressFromHexText("019C4DEC")), 7);    // set on its command line
    EXPECT_EQ(ReadGameInt(Pid(), AddressFromHexText("01146CF4")), -77);  // a real -1 look-alike
    static const char* const places[] = {"017997B4", "019C4DEC", "017A59D4", "01700AA4", "01765B3C",
                                         "01130854", "01118BBC", "01146CF4", "012B2A6C"};
    int32_t value = 0x10203040;
    for (const char* place : places) {
        uint32_t address = AddressFromHexText(place);
        int32_t before = ReadGameInt(Pid(), address);
        ++value;
        EXPECT_EQ(WriteGameInt(Pid(), address, value), 1) << place;
        EXPECT_EQ(ReadGameInt(Pid(), address), value) << place;
        WriteGameInt(Pid(), address, before);
        EXPECT_EQ(ReadGameInt(Pid(), address), before) << place;
    }
}

TEST_F(Memory, TextWritesItsBytesAndOneZero) {
    ASSERT_EQ(WriteGameInt(Pid(), NamePlace, static_cast<int32_t>(0xAAAAAAAA)), 1);
    ASSERT_EQ(WriteGameInt(Pid(), NamePlace + 4, static_cast<int32_t>(0xBBBBBBBB)), 1);
    EXPECT_EQ(WriteGameText(Pid(), NamePlace, "头镖"), 1);
    EXPECT_EQ(static_cast<uint32_t>(ReadGameInt(Pid(), NamePlace)), 0xDAEFB7CDu);  // CD B7 EF DA
    EXPECT_EQ(static_cast<uint32_t>(ReadGameInt(Pid(), NamePlace + 4)), 0xBBBBBB00u);
    EXPECT_EQ(WriteGameText(Pid(), NamePlace + 4, ""), 1);  // just the zero
    EXPECT_EQ(static_cast<uint32_t>(ReadGameInt(Pid(), NamePlace + 4)), 0xBBBBBB00u);
    EXPECT_EQ(static_cast<uint32_t>(ReadGameInt(Pid(), NamePlace)), 0xDAEFB7CDu);
}

TEST_F(Memory, ReadOnlyPagesAreNotWritten) {
    // The image header (starting "MZ") and the first code page.
    static const uint32_t readOnly[] = {0x00F00000, 0x00F01000};
    EXPECT_EQ(ReadGameInt(Pid(), 0x00F00000) & 0xFFFF, 0x5A4D);
    for (uint32_t address : readOnly) {
        int32_t before = ReadGameInt(Pid(), address);
        EXPECT_EQ(WriteGameInt(Pid(), address, before ^ 0x5A5A5A5A), 0) << std::hex << address;
        EXPECT_EQ(WriteGameText(Pid(), address, "x"), 0) << std::hex << address;
        EXPECT_EQ(ReadGameInt(Pid(), address), before) << std::hex << address;
    }
}

TEST_F(Memory, UnmappedAddressFails) {
    uint32_t error = 12345;
    EXPECT_TRUE(GameAddressReadable(Pid(), 0x017997B4, error));
    EXPECT_EQ(error, 0u);
    // A failed read gives its code, and it is not the one of a process that
    // refuses to be opened.
    EXPECT_FALSE(GameAddressReadable(Pid(), 0x00001000, error));
    EXPECT_NE(error, 0u);
    EXPECT_NE(error, AccessDeniedError);
    EXPECT_EQ(ReadGameInt(Pid(), 0x00001000), -1);
    EXPECT_EQ(WriteGameInt(Pid(), 0x00001000, 5), 0);
    EXPECT_EQ(WriteGameText(Pid(), 0x00001000, "x"), 0);
}

TEST(MemoryOfNoProcess, ProcessZeroAndAnExitedProcessFail) {
    EXPECT_EQ(ReadGameInt(0, 0x017997B4), -1);
    EXPECT_EQ(WriteGameInt(0, 0x017997B4, 1), 0);
    EXPECT_EQ(WriteGameText(0, 0x012B2A6C, "头镖"), 0);
    uint32_t error = 0;
    EXPECT_FALSE(GameAddressReadable(0, 0x017997B4, error));
    EXPECT_NE(error, 0u) << "the failed open's code";

    GameSim sim = StartGameSim("--hidden", false);
    ASSERT_NE(sim.window, nullptr);
    uint32_t pid = sim.proc.processId;
    EXPECT_EQ(ReadGameInt(pid, 0x017997B4), 1);
    StopGameSim(sim);
    EXPECT_EQ(ReadGameInt(pid, 0x017997B4), -1);
    EXPECT_EQ(WriteGameInt(pid, 0x017997B4, 1), 0);
    EXPECT_EQ(WriteGameText(pid, 0x012B2A6C, "头镖"), 0);
}
