// A folder that takes none of the program's files: the skin library, the
// log and aobing.ini all refused. Wine ignores a read-only mode for root, so
// the files are refused as they would be on Windows by another program:
// held open without write sharing, or standing there as folders.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/folderwrite.h"
#include "gameio/services.h"
#include "shell_run.h"
#include "support/dialogs.h"
#include "support/screen.h"

namespace {
enum class Kept { Free, Held, Folder };

struct Name {
    const char* file;
    std::string bytes;  // what stands there before the start, when held
};

// Puts what a row asks for under a name; returns the lock to release.
HANDLE Prepare(const std::string& dir, const Name& name, Kept kept) {
    const std::string path = dir + "\\" + name.file;
    if (kept == Kept::Folder) {
        EXPECT_TRUE(CreateDirectoryA(path.c_str(), nullptr)) << path;
    }
    if (kept != Kept::Held) return INVALID_HANDLE_VALUE;
    EXPECT_TRUE(WriteBytesToFile(path, {name.bytes})) << path;
    HANDLE lock = LockAgainstWriting(path);
    EXPECT_NE(lock, INVALID_HANDLE_VALUE) << path;
    return lock;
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
    };
    int serial = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramCopy copy = CopyProgram("unwritable-" + std::to_string(serial++));
        std::vector<HANDLE> locks;
        for (int i = 0; i < 3; ++i) locks.push_back(Prepare(copy.dir, names[i], c.kept[i]));
        Start(copy);
        ASSERT_NE(copy.proc.process, nullptr);

        std::vector<std::string> boxes;
        for (int i = 0; i < 4; ++i) {
            std::string title;
            HWND box = nullptr;
            const std::string text = WaitForMessageBox(copy.proc.processId, 40000, &title, &box);
            if (!box) break;
            boxes.push_back(title + "|" + text);
            Answer(box);
            if (text == NotRunningText) break;
        }
        std::vector<std::string> expected = {std::string("注意事项|") + StartupNoticeText()};
        if (c.box) expected.push_back(std::string("提示|") + UnwritableFolderText);
        expected.push_back(std::string("提示|") + NotRunningText);
        EXPECT_EQ(boxes, expected);

        HWND main = WaitForMainWindow(copy.proc.processId, 5000);
        ASSERT_NE(main, nullptr) << "the program plays on";
        Repaint(main);
        if (c.box) {
            EXPECT_EQ(CaptureClient(main).At(3, 3), GetSysColor(COLOR_BTNFACE)) << "unskinned";
        }
        EXPECT_EQ(CloseMainWindow(copy), 0u);
        for (HANDLE lock : locks)
            if (lock != INVALID_HANDLE_VALUE) CloseHandle(lock);
        for (int i = 0; i < 3; ++i)
            if (c.kept[i] == Kept::Held) {
                EXPECT_EQ(ReadFileBytes(copy.dir + "\\" + names[i].file), names[i].bytes) << names[i].file;
            }
        EXPECT_FALSE(AnySaveLeftover(copy.dir));
    }
}
