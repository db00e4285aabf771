// aobing.ini as a player uses it: a client whose places moved is played with
// the file and left alone without it; a bad file is named in a box before
// anything else shows and changes no address; a file that cannot be read is
// as good as none.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "bot/addressfile.h"
#include "e2e/playthrough.h"
#include "gameio/services.h"
#include "support/dialogs.h"
#include "support/trace.h"

namespace {
const uint32_t Offset = 0x100;

const struct {
    const char* name;
    uint32_t address;
} BuiltIn[] = {
    {"LobbyFlag", 0x017997B4},     {"LobbyBlockFlag", 0x019C4DEC}, {"LobbyOption", 0x017A59D4},
    {"PickScreenFlag", 0x01700AA4}, {"PickedHeroId", 0x01765B3C},   {"PickConfirmFlag", 0x01130854},
    {"InMatchFlag", 0x01118BBC},   {"HeroLifeValue", 0x01146CF4},  {"ExclusiveNameText", 0x012B2A6C},
};

// All nine places moved on by Offset; `except` gets `line` instead.
std::string MovedAddressesFile(const char* except = nullptr, const char* line = nullptr) {
    std::string file = "; the client after its patch\r\n[addresses]\r\n";
    for (const auto& p : BuiltIn) {
        char entry[64];
        std::snprintf(entry, sizeof(entry), "%s=%08x\r\n", p.name, p.address + Offset);  // lower case
        file += except && std::string(except) == p.name ? std::string(line) + "\r\n" : std::string(entry);
    }
    return file;
}

std::vector<TraceRecord> RecordsAfter(const Trace& trace, uint32_t from) {
    std::vector<TraceRecord> out;
    for (const auto& r : RecordsOf(trace, "main"))
        if (static_cast<int32_t>(r.tick - from) >= 0 && WithoutStrayMoves(r)) out.push_back(r);
    return out;
}

#define POSTED_DOUBLE_CLICK(x, y)                                                  \
    {WM_MOUSEMOVE, 2, (y) * 65536u + (x), 0}, {WM_LBUTTONDOWN, 1, (y) * 65536u + (x), 0}, \
        {WM_LBUTTONUP, 0, (y) * 65536u + (x), 0}, {WM_LBUTTONDBLCLK, 0, (y) * 65536u + (x), 0}

const ExpectedMessage LobbyAndPick[] = {POSTED_DOUBLE_CLICK(543, 51), POSTED_DOUBLE_CLICK(931, 420),
                                        POSTED_DOUBLE_CLICK(817, 265), POSTED_DOUBLE_CLICK(745, 418), {0}};

class AddressFileEndToEnd : public ::testing::Test {
protected:
    Playthrough run;
    void TearDown() override {
        EndPlaythrough(run);
        std::printf("%s", PlaythroughSummary(run).c_str());
    }
};

// Any window of that class, shown or not.
bool HasWindowOfClass(DWORD processId, const char* className) {
    return CountProcessWindows(processId, className, false) > 0;
}

// A copy of the program in a directory of its own, with `prepare` done there
// first; returns its first message box (nullptr when none came).
HWND StartCopyAndAwaitFirstBox(RunningProcess& program, const std::function<void(const std::string&)>& prepare) {
    std::string dir = MakeScratchDir("addressfile");
    std::string exe = CopyProgramTo(dir);
    prepare(dir);
    program = StartProgram(exe, "", dir);
    return program.process ? FindMessageBox(program.processId, 60000) : nullptr;
}
}  // namespace

TEST_F(AddressFileEndToEnd, FileWithTheMovedAddressesPlaysTheMovedClient) {
    PlaythroughOptions options;
    options.simArgs = "--place-offset=0x100 --load-ms=2000 --match-ms=60000";
    options.addressFile = MovedAddressesFile();
    ASSERT_TRUE(StartPlaythrough(run, options)) << PlaythroughSummary(run);
    EXPECT_TRUE(run.boxesBeforeNotice.empty());

    ASSERT_TRUE(AwaitGameEvent(run, "picked 28", 30000));
    ASSERT_TRUE(AwaitGameEvent(run, "state match", 15000));
    ASSERT_TRUE(AwaitGameEvent(run, "cast R", 30000));
    SaveScreen(run, "e2e-moved-places-after-R");
    EXPECT_EQ(CloseProgramWindow(run, ShowBoundMs), 0u);

    Trace trace = ReadTrace(run.sim.tracePath);
    uint32_t picked = EventTick(trace, "picked 28");
    std::vector<TraceRecord> beforePick;
    for (const auto& r : RecordsAfter(trace, run.startTick))
        if (static_cast<int32_t>(picked - r.tick) >= 0) beforePick.push_back(r);
    EXPECT_MESSAGES(beforePick, LobbyAndPick);
}

TEST_F(AddressFileEndToEnd, WithoutTheFileTheMovedClientGetsNoInput) {
    PlaythroughOptions options;
    options.simArgs = "--place-offset=0x100";
    ASSERT_TRUE(StartPlaythrough(run, options)) << PlaythroughSummary(run);
    // Checking the box blocks for 2 s, then the lobby step reads the lobby
    // at its built-in place (0 here) and ends; the next tick is 30 s away.
    // From the start on, nothing may reach the client in that span: the
    // span is the point.
    ASSERT_TRUE(AwaitProgramLog(run, " start\r\n", ShowBoundMs)) << PlaythroughSummary(run);
    Sleep(8000);
    Note(run, "waited through the lobby step");
    Trace trace = ReadTrace(run.sim.tracePath);
    static const ExpectedMessage nothing[] = {{0}};
    EXPECT_MESSAGES(RecordsAfter(trace, run.startTick), nothing);
    EXPECT_EQ(CountEvents(trace, "state pick"), 0);
    EXPECT_EQ(CloseProgramWindow(run, ShowBoundMs), 0u);
}

// Eight good lines and one bad one: the good ones are not used either, so
// the client at the built-in places is played as without the file.
TEST_F(AddressFileEndToEnd, BadFileKeepsEveryBuiltInAddress) {
    PlaythroughOptions options;
    options.simArgs = "--load-ms=2000 --match-ms=60000";
    options.addressFile = MovedAddressesFile("InMatchFlag", "InMatchFlag=01118BBZ");
    ASSERT_TRUE(StartPlaythrough(run, options)) << PlaythroughSummary(run);
    ASSERT_EQ(run.boxesBeforeNotice.size(), 1u);
    EXPECT_EQ(run.boxesBeforeNotice[0],
              "提示|aobing.ini 中的地址无效：InMatchFlag=01118BBZ，已使用内置地址！");
    ASSERT_TRUE(AwaitGameEvent(run, "picked 28", 30000));
    ASSERT_TRUE(AwaitGameEvent(run, "cast R", 45000));
    EXPECT_EQ(CloseProgramWindow(run, ShowBoundMs), 0u);
}

TEST(AddressFileBox, ComesBeforeTheStartWindowWithTheLineAsWritten) {
    RunningProcess program;
    HWND box = StartCopyAndAwaitFirstBox(program, [](const std::string& dir) {
        WriteBytesToFile(dir + "\\aobing.ini", {"[addresses]\nLobbyFlag=017998B4\n  lobbyflag = 017998B4\n"});
    });
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxTitle(box), "提示");
    EXPECT_EQ(MessageBoxText(box), "aobing.ini 中的地址无效：  lobbyflag = 017998B4，已使用内置地址！");
    EXPECT_FALSE(HasWindowOfClass(program.processId, "AobingStartWindow"));
    DismissMessageBox(box);
    // Then the program goes on as always: splash, then the notice.
    EXPECT_NE(FindMessageBox(program.processId, 60000, "注意事项"), nullptr);
    KillProgram(program);
}

// Saved as players save it: Notepad's UTF-8 is read (its byte order mark
// skipped, so the first box is the notice), its "Unicode" is refused, and
// a file past 64 KiB is refused though every line of it is good.
TEST(AddressFileBox, FilesAsPlayersSaveThem) {
    std::string big = "[addresses]\r\nLobbyFlag=017998B4\r\n";
    while (big.size() < AddressFileLimit + 1) big += ";" + std::string(97, '-') + "\r\n";
    big.resize(AddressFileLimit + 1, '-');
    const struct {
        const char* name;
        std::string bytes;
        const char* title;
        const char* text;  // nullptr: the notice
    } cases[] = {
        {"UTF-8 with a byte order mark", "\xEF\xBB\xBF[addresses]\r\nLobbyFlag=017997B4\r\n", "注意事项", nullptr},
        {"UTF-16", std::string("\xFF\xFE[\0a\0d\0d\0r\0e\0s\0s\0e\0s\0]\0", 24), "提示",
         "aobing.ini 中的地址无效：文件须以 ANSI 或 UTF-8 编码保存，已使用内置地址！"},
        {"one byte past 64 KiB", big, "提示", "aobing.ini 中的地址无效：文件大于 64 KiB，已使用内置地址！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunningProcess program;
        HWND box = StartCopyAndAwaitFirstBox(
            program, [&](const std::string& dir) { WriteBytesToFile(dir + "\\aobing.ini", {c.bytes}); });
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(MessageBoxTitle(box), c.title);
        if (c.text) {
            EXPECT_EQ(MessageBoxText(box), c.text);
        }
        KillProgram(program);
    }
}

// Read, the bad file would show its box: the first box is the notice.
TEST(AddressFileBox, FileThatCannotBeReadCountsAsMissing) {
    const char* const cases[] = {"a directory by that name", "a bad file locked by another process"};
    for (const char* what : cases) {
        SCOPED_TRACE(what);
        HANDLE lock = INVALID_HANDLE_VALUE;
        RunningProcess program;
        HWND box = StartCopyAndAwaitFirstBox(program, [&](const std::string& dir) {
            std::string path = dir + "\\aobing.ini";
            if (what == cases[0]) {
                CreateDirectoryA(path.c_str(), nullptr);
            } else {
                WriteBytesToFile(path, {"[addresses]\nLobbyFlag=bad\n"});
                lock = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
                EXPECT_NE(lock, INVALID_HANDLE_VALUE);
            }
        });
        EXPECT_NE(box, nullptr);
        EXPECT_EQ(MessageBoxTitle(box), "注意事项");
        KillProgram(program);
        if (lock != INVALID_HANDLE_VALUE) CloseHandle(lock);
    }
}
