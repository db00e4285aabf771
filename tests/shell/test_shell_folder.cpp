// A folder that takes none of the program's files: the skin library, the
// log and aobing.ini all refused. Wine ignores a read-only mode for root, so
// the files are refused as they would be on Windows by another program:
// held open without write sharing, or standing there as folders.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/folderwrite.h"
#include "app/skin.h"
#include "gameio/runlog.h"
#include "gameio/services.h"
#include "shell_run.h"
#include "support/dialogs.h"
#include "support/screen.h"

namespace {
// Loaded: our own bytes, loaded as a library by another process, as a second
// copy of the program running from the folder holds them. Running: another
// copy of the program itself runs from the folder.
enum class Kept { Free, Held, Folder, Loaded, Running };

struct Name {
    const char* file;
    std::string bytes;  // what stands there before the start, when held
};

struct Hold {
    HANDLE file = INVALID_HANDLE_VALUE;
    HMODULE library = nullptr;
};

// Puts what a row asks for under a name; returns what to let go of.
Hold Prepare(const std::string& dir, const Name& name, Kept kept, const std::string& ours) {
    const std::string path = dir + "\\" + name.file;
    Hold hold;
    if (kept == Kept::Folder) {
        EXPECT_TRUE(CreateDirectoryA(path.c_str(), nullptr)) << path;
    }
    if (kept == Kept::Loaded) {
        EXPECT_TRUE(WriteBytesToFile(path, {ours})) << path;
        hold.library = LoadLibraryExA(path.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
        EXPECT_NE(hold.library, nullptr) << path;
        EXPECT_FALSE(WriteBytesToFile(path, {ours})) << "a loaded library is not rewritten: " << path;
    }
    if (kept != Kept::Held) return hold;
    EXPECT_TRUE(WriteBytesToFile(path, {name.bytes})) << path;
    hold.file = LockAgainstWriting(path);
    EXPECT_NE(hold.file, INVALID_HANDLE_VALUE) << path;
    return hold;
}

}  // namespace

// The box comes once, after the notice and before the look for the game,
// only when all three are refused; the program then plays on unskinned.
TEST(ShellFolder, BoxOnlyWhenSkinLogAndSettingsAllFail) {
    const std::string ours = ReadFileBytes(JEDATA_DLL_PATH);
    ASSERT_GT(ours.size(), 2u);
    // Our library cut short: a held one is then not ours, and stays unused.
    const Name names[3] = {{"jedata.dll", ours.substr(0, ours.size() / 2)},
                           {"aobing.log", "\xEF\xBB\xBF" "2026-01-01 00:00:00.000 start\r\n"},
                           {"aobing.ini", "[addresses]\r\nLobbyFlag=017997B4\r\n"}};
    const struct {
        const char* what;
        Kept kept[3];  // jedata.dll, aobing.log, aobing.ini
        bool box;
    } cases[] = {
        {"all three held open against writing", {Kept::Held, Kept::Held, Kept::Held}, true},
        {"all three names taken by folders", {Kept::Folder, Kept::Folder, Kept::Folder}, true},
        {"the skin library can be written", {Kept::Free, Kept::Held, Kept::Held}, false},
        {"the log can be written", {Kept::Held, Kept::Free, Kept::Held}, false},
        {"aobing.ini can be written", {Kept::Held, Kept::Held, Kept::Free}, false},
        // The library of a second copy cannot be rewritten, but the log works.
        {"the library loaded elsewhere, aobing.ini refused", {Kept::Loaded, Kept::Free, Kept::Held}, false},
        {"a second copy runs, aobing.ini refused", {Kept::Running, Kept::Free, Kept::Held}, false},
    };
    int serial = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramCopy copy = CopyProgram("unwritable-" + std::to_string(serial++));
        std::vector<Hold> holds;
        for (int i = 0; i < 3; ++i) holds.push_back(Prepare(copy.dir, names[i], c.kept[i], ours));
        RunningProcess first;
        if (c.kept[0] == Kept::Running) {
            first = StartProgram(copy.exe, "", copy.dir);
            ASSERT_NE(first.process, nullptr);
            for (const char* title : {"注意事项", "提示"}) {
                HWND box = FindMessageBox(first.processId, ShowBoundMs, title);
                ASSERT_NE(box, nullptr) << title;
                Answer(box);
            }
            ASSERT_NE(WaitForMainWindow(first.processId), nullptr);
        }
        Start(copy);
        ASSERT_NE(copy.proc.process, nullptr);

        std::vector<std::string> boxes;
        for (int i = 0; i < 4; ++i) {
            std::string title;
            HWND box = nullptr;
            const std::string text = WaitForMessageBox(copy.proc.processId, ShowBoundMs, &title, &box);
            if (!box) break;
            boxes.push_back(title + "|" + text);
            Answer(box);
            if (text == NotRunningText) break;
        }
        std::vector<std::string> expected = {std::string("注意事项|") + StartupNoticeText()};
        if (c.box) expected.push_back(std::string("提示|") + UnwritableFolderText);
        expected.push_back(std::string("提示|") + NotRunningText);
        EXPECT_EQ(boxes, expected);

        HWND main = WaitForMainWindow(copy.proc.processId, ShowBoundMs);
        ASSERT_NE(main, nullptr) << "the program plays on";
        if (c.box) {
            EXPECT_EQ(MainWindowCorner(main), GetSysColor(COLOR_BTNFACE)) << "unskinned";
        }
        EXPECT_EQ(CloseMainWindow(copy), 0u);
        if (first.process) {
            ProgramCopy firstCopy = copy;
            firstCopy.proc = first;
            EXPECT_EQ(CloseMainWindow(firstCopy), 0u);
        }
        for (const Hold& hold : holds) {
            if (hold.file != INVALID_HANDLE_VALUE) CloseHandle(hold.file);
            if (hold.library) FreeLibrary(hold.library);
        }
        for (int i = 0; i < 3; ++i)
            if (c.kept[i] == Kept::Held) {
                EXPECT_EQ(ReadFileBytes(copy.dir + "\\" + names[i].file), names[i].bytes) << names[i].file;
            }
        EXPECT_FALSE(AnySaveLeftover(copy.dir));
    }
}

// The rule itself, inside the test process: each of the three files counts
// only once a write of it was tried and failed. A write not tried yet (no
// log line so far, no skin set-up) says nothing about the folder.
TEST(ShellFolder, BoxFollowsFailedWritesNotWritesNotTried) {
    const struct {
        const char* what;
        bool skinTried, skinRefused, logTried, logRefused, iniRefused;
        bool box;
    } cases[] = {
        {"all three tried and refused", true, true, true, true, true, true},
        {"the skin library written", true, false, true, true, true, false},
        {"the log line written", true, true, true, false, true, false},
        {"aobing.ini could be saved", true, true, true, true, false, false},
        {"no skin set-up yet", false, true, true, true, true, false},
        {"no log line yet", true, true, false, true, true, false},
        {"nothing tried yet", false, true, false, true, true, false},
    };
    char before[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, before);
    int serial = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = MakeScratchDir("folder-rule-" + std::to_string(serial++));
        ASSERT_TRUE(SetCurrentDirectoryA(dir.c_str()));
        // Refused as a folder under the name refuses it; the skin file is
        // always refused, so that no skin is ever attached to the tests.
        const struct {
            const char* name;
            bool refused;
        } names[] = {{"jedata.dll", c.skinRefused}, {"aobing.log", c.logRefused},
                     {"aobing.ini", c.iniRefused}, {"1.she", true}};
        for (const auto& n : names) {
            if (n.refused) {
                EXPECT_TRUE(CreateDirectoryA((dir + "\\" + n.name).c_str(), nullptr)) << n.name;
            }
        }
        ResetSkinSetUp();
        ResetLogWriter();
        if (c.skinTried) SkinSetUp();
        // The skin set-up's own error line is not this row's: the log's
        // state is what the row says.
        ResetLogWriter();
        if (c.logTried) LogEvent("addresses", "source=built-in");
        EXPECT_EQ(NothingCanBeWrittenBeside(), c.box);
        SkinCleanUp();
    }
    ResetSkinSetUp();
    ResetLogWriter();
    SetCurrentDirectoryA(before);
}
