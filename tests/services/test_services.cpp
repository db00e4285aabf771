// Start-up directory, message boxes, files and window transparency, against
// the real platform.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <thread>

#include "gameio/services.h"
#include "support/dialogs.h"
#include "support/programs.h"

namespace {
TEST(StartupDirectory, BecomesTheProgramsOwnFolder) {
    char exe[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string own(exe);
    own = own.substr(0, own.rfind('\\'));
    std::string elsewhere = MakeScratchDir("cwd");
    ASSERT_TRUE(SetCurrentDirectoryA(elsewhere.c_str()));
    ASSERT_EQ(CurrentDirectory(), elsewhere);
    ApplyStartupDirectory();
    EXPECT_EQ(CurrentDirectory(), own);
    RemoveDirectoryA(elsewhere.c_str());
}

TEST(CurrentDirectory, HasNoTrailingBackslashExceptAtARoot) {
    std::string dir = MakeScratchDir("trail");
    ASSERT_TRUE(SetCurrentDirectoryA((dir + "\\").c_str()));
    EXPECT_EQ(CurrentDirectory(), dir);
    ASSERT_TRUE(SetCurrentDirectoryA("C:\\"));
    EXPECT_EQ(CurrentDirectory(), "C:\\");
    RemoveDirectoryA(dir.c_str());
    ApplyStartupDirectory();
}

class Files : public ::testing::Test {
protected:
    void SetUp() override { dir = MakeScratchDir("files"); }
    void TearDown() override {
        DeleteFileA(path().c_str());
        RemoveDirectoryA(dir.c_str());
    }
    std::string path() const { return dir + "\\1.she"; }
    std::string dir;
};

TEST_F(Files, WriteLeavesExactlyTheNewBytes) {
    const struct {
        const char* name;
        std::string before;  // empty: no file yet
        std::vector<std::string> buffers;
        std::string after;
    } cases[] = {
        {"new file", "", {"abc"}, "abc"},
        {"longer file is cut", std::string(5000, 'x'), {"short"}, "short"},
        {"several buffers in order", "old", {"one", "", "two", std::string("\0\xFF", 2)},
         std::string("onetwo\0\xFF", 8)},
        {"no buffers", "something", {}, ""},
        {"empty buffer only", "something", {""}, ""},
        {"large buffer", "", {std::string(300000, 'z')}, std::string(300000, 'z')},
    };
    for (const auto& c : cases) {
        DeleteFileA(path().c_str());
        if (!c.before.empty()) {
            ASSERT_TRUE(WriteBytesToFile(path(), {c.before}));
        }
        EXPECT_TRUE(WriteBytesToFile(path(), c.buffers)) << c.name;
        EXPECT_EQ(ReadFileBytes(path()), c.after) << c.name;
    }
}

TEST_F(Files, WriteFailures) {
    EXPECT_FALSE(WriteBytesToFile("", {"abc"}));
    EXPECT_FALSE(WriteBytesToFile(dir + "\\missing\\1.she", {"abc"}));
    // Held open by someone else without sharing: not written, not removed.
    ASSERT_TRUE(WriteBytesToFile(path(), {"kept"}));
    HANDLE held = CreateFileA(path().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(WriteBytesToFile(path(), {"new"}));
    CloseHandle(held);
    EXPECT_EQ(ReadFileBytes(path()), "kept");
}

TEST_F(Files, ReadGivesTheWholeFileAndTellsMissingFromUnreadable) {
    const std::string big = std::string(10000, 'a') + std::string("\0\r\n\xD6\xD0", 5);
    for (const std::string& content : {std::string(), std::string("[addresses]\r\n"), big}) {
        ASSERT_TRUE(WriteBytesToFile(path(), {content}));
        std::string bytes = "stale";
        EXPECT_EQ(ReadBytesFromFile(path(), bytes), FileRead::Done);
        EXPECT_EQ(bytes, content);
        // Closed again: nobody is kept from opening it alone.
        HANDLE alone = CreateFileA(path().c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_NE(alone, INVALID_HANDLE_VALUE);
        if (alone != INVALID_HANDLE_VALUE) CloseHandle(alone);
    }

    // A bound: no more than that is read, a file of that size whole.
    ASSERT_TRUE(WriteBytesToFile(path(), {big}));
    for (size_t atMost : {size_t(0), size_t(1), size_t(4096), size_t(4097), big.size() - 1, big.size(),
                          big.size() + 1}) {
        std::string bytes = "stale";
        EXPECT_EQ(ReadBytesFromFile(path(), bytes, atMost), FileRead::Done) << atMost;
        EXPECT_EQ(bytes, big.substr(0, atMost)) << atMost;
    }

    std::string bytes = "stale";
    EXPECT_EQ(ReadBytesFromFile(dir + "\\none.ini", bytes), FileRead::Missing);
    EXPECT_EQ(bytes, "");
    EXPECT_EQ(ReadBytesFromFile(dir + "\\missing\\none.ini", bytes), FileRead::Missing);
    EXPECT_EQ(ReadBytesFromFile(dir, bytes), FileRead::Unreadable) << "a folder";
    // Open elsewhere without sharing, and open for writing only: the one
    // that cannot be read is unreadable, the other reads as it is.
    ASSERT_TRUE(WriteBytesToFile(path(), {"held"}));
    HANDLE held = CreateFileA(path().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    bytes = "stale";
    EXPECT_EQ(ReadBytesFromFile(path(), bytes), FileRead::Unreadable);
    EXPECT_EQ(bytes, "");
    CloseHandle(held);
    HANDLE writer = CreateFileA(path().c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    EXPECT_EQ(ReadBytesFromFile(path(), bytes), FileRead::Done);
    EXPECT_EQ(bytes, "held");
    CloseHandle(writer);
}

// The two halves of a save that a crash cannot leave half done.
TEST_F(Files, WriteToDiskThenMoveOverReplacesTheFileWhole) {
    const std::string temp = dir + "\\1.she.tmp";
    ASSERT_TRUE(WriteBytesToFile(path(), {std::string(5000, 'o')}));
    ASSERT_TRUE(WriteBytesToFile(temp, {"stale leftover, longer than the new bytes"}));
    EXPECT_EQ(WriteFileToDisk(temp, "new\r\nbytes"), 0u);
    EXPECT_EQ(ReadFileBytes(temp), "new\r\nbytes");
    EXPECT_EQ(MoveFileOver(temp, path()), 0u);
    EXPECT_EQ(ReadFileBytes(path()), "new\r\nbytes");
    EXPECT_FALSE(FileExists(temp));
    EXPECT_EQ(MoveFileOver(temp, path()), static_cast<uint32_t>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(WriteFileToDisk(dir + "\\missing\\x.tmp", "x"), static_cast<uint32_t>(ERROR_PATH_NOT_FOUND));

    // A target held open without sharing keeps its bytes, and the new ones
    // wait in the temporary file.
    ASSERT_EQ(WriteFileToDisk(temp, "newer"), 0u);
    HANDLE held = CreateFileA(path().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_NE(MoveFileOver(temp, path()), 0u);
    CloseHandle(held);
    EXPECT_EQ(ReadFileBytes(path()), "new\r\nbytes");
    EXPECT_EQ(ReadFileBytes(temp), "newer");
    DeleteFileA(temp.c_str());
}

// The file is used only while it holds the expected bytes, and nobody can
// put other bytes there between the comparison and the use.
TEST_F(Files, UsedOnlyWhileItHoldsTheExpectedBytes) {
    const std::string expected = "MZ" + std::string(9000, '\x90') + std::string("\0\xFF", 2);
    std::string changed = expected;
    changed[4500] = 'x';
    const struct {
        const char* name;
        const char* onDisk;  // nullptr: no file
        std::string bytes;
        DWORD otherAccess, otherSharing;  // a handle someone else holds; 0 access: none
        bool used;
    } cases[] = {
        {"the same bytes", "", expected, 0, 0, true},
        {"the same bytes, also read by another copy", "", expected, GENERIC_READ, FILE_SHARE_READ, true},
        {"cut short, as on a full disk", "", expected.substr(0, expected.size() - 1), 0, 0, false},
        {"only the start", "", expected.substr(0, 4096), 0, 0, false},
        {"one byte more", "", expected + "x", 0, 0, false},
        {"one byte changed", "", changed, 0, 0, false},
        {"empty", "", "", 0, 0, false},
        {"missing", nullptr, "", 0, 0, false},
        {"a folder by that name", "folder", "", 0, 0, false},
        {"held without read sharing", "", expected, GENERIC_READ, 0, false},
        {"open for writing elsewhere", "", expected, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, false},
    };
    const std::string folder = dir + "\\jedata.dll";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileA(path().c_str());
        std::string file = path();
        if (c.onDisk && std::string(c.onDisk) == "folder") {
            ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
            file = folder;
        } else if (c.onDisk) {
            ASSERT_TRUE(WriteBytesToFile(path(), {c.bytes}));
        }
        HANDLE other = c.otherAccess ? CreateFileA(file.c_str(), c.otherAccess, c.otherSharing, nullptr,
                                                   OPEN_EXISTING, 0, nullptr)
                                     : INVALID_HANDLE_VALUE;
        if (c.otherAccess) {
            ASSERT_NE(other, INVALID_HANDLE_VALUE);
        }
        bool used = false;
        DWORD writeError = 0, deleteError = 0;
        std::string readMeanwhile;
        EXPECT_EQ(WhileFileHolds(file, expected, [&] {
                      used = true;
                      HANDLE writer = CreateFileA(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                  nullptr, OPEN_EXISTING, 0, nullptr);
                      writeError = writer == INVALID_HANDLE_VALUE ? GetLastError() : 0;
                      if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
                      deleteError = DeleteFileA(file.c_str()) ? 0 : GetLastError();
                      readMeanwhile = ReadFileBytes(file);
                  }),
                  c.used);
        EXPECT_EQ(used, c.used);
        if (c.used) {
            EXPECT_EQ(writeError, (DWORD)ERROR_SHARING_VIOLATION) << "nobody writes it while in use";
            EXPECT_NE(deleteError, 0u) << "nor deletes it";
            EXPECT_EQ(readMeanwhile, expected) << "reading stays allowed";
        }
        if (other != INVALID_HANDLE_VALUE) CloseHandle(other);
        if (file == folder) {
            RemoveDirectoryA(folder.c_str());
        } else if (c.onDisk) {
            // Let go again: anyone may now open it alone.
            HANDLE alone = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            EXPECT_NE(alone, INVALID_HANDLE_VALUE);
            if (alone != INVALID_HANDLE_VALUE) CloseHandle(alone);
        }
    }
}

TEST_F(Files, RemoveTellsWhetherAFileWasDeleted) {
    ASSERT_TRUE(WriteBytesToFile(path(), {"x"}));
    EXPECT_TRUE(RemoveFile(path()));
    EXPECT_FALSE(FileExists(path()));
    EXPECT_FALSE(RemoveFile(path()));
    EXPECT_FALSE(RemoveFile(""));
    EXPECT_FALSE(RemoveFile(dir)) << "a folder is no file";
}

TEST(MessageBoxAnswer, MapsToButtonCodes) {
    const int32_t answers[][2] = {{IDOK, 0},    {IDCANCEL, 1}, {IDABORT, 2}, {IDRETRY, 3},
                                  {IDIGNORE, 4}, {IDYES, 5},   {IDNO, 6},    {IDCLOSE, 0},
                                  {IDHELP, 0},   {0, 0},       {-1, 0},      {11, 0}};
    for (const auto& a : answers) EXPECT_EQ(MapMessageBoxAnswer(a[0]), a[1]) << "answer " << a[0];
}

// A window of this thread shows whether the box was task-modal: such a box
// disables every top-level window of its thread while it is open.
struct BoxSeen {
    std::string title, text;
    bool otherWindowEnabled = true;
    bool topmost = false;
    bool found = false;
};

BoxSeen AnswerBox(const std::string& title, int button, HWND other) {
    BoxSeen seen;
    HWND box = FindMessageBox(GetCurrentProcessId(), 10000, title);
    if (!box) return seen;
    seen.found = true;
    seen.title = MessageBoxTitle(box);
    seen.text = MessageBoxText(box);
    seen.otherWindowEnabled = IsWindowEnabled(other) != FALSE;
    seen.topmost = (GetWindowLongA(box, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    DismissMessageBox(box, button);
    return seen;
}

TEST(ShowMessage, StyleTitleAndAnswers) {
    const struct {
        const char* name;
        uint32_t style;
        bool titled;
        int button;
        int32_t result;
        bool taskModal;
    } cases[] = {
        {"plain OK", 0, false, IDOK, 0, true},
        {"system-modal stays so", MB_SYSTEMMODAL, true, IDOK, 0, false},
        {"error icon, OK cancel, cancelled", MB_ICONERROR | MB_OKCANCEL, true, IDCANCEL, 1, true},
        {"yes no, no", MB_YESNO, false, IDNO, 6, true},
    };
    HWND other = CreateWindowExA(0, "STATIC", "other", WS_OVERLAPPED, 0, 0, 50, 50, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    for (const auto& c : cases) {
        const std::string title = c.titled ? std::string("标题 ") + c.name : "信息：";
        const std::string text = std::string("正文 ") + c.name;
        BoxSeen seen;
        std::thread driver([&] { seen = AnswerBox(title, c.button, other); });
        int32_t result = c.titled ? ShowMessage(text, c.style, title) : ShowMessage(text, c.style);
        driver.join();
        ASSERT_TRUE(seen.found) << c.name;
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(seen.text, text) << c.name;
        EXPECT_EQ(seen.otherWindowEnabled, !c.taskModal) << c.name;
        EXPECT_TRUE(IsWindowEnabled(other)) << "enabled again after " << c.name;
        if (c.style & MB_SYSTEMMODAL) {
            EXPECT_TRUE(seen.topmost) << c.name;
        }
    }
    DestroyWindow(other);
}

TEST(SetWindowAlpha, ReplacesTheExtendedStyleAndClampsAlpha) {
    const struct {
        std::optional<int32_t> alpha;
        BYTE expected;
    } cases[] = {{128, 128}, {0, 0}, {255, 255}, {300, 255}, {-1, 255}, {std::nullopt, 255}, {1, 1}};
    for (const auto& c : cases) {
        HWND window = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "STATIC", "alpha", WS_POPUP,
                                      0, 0, 40, 40, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(SetWindowAlpha((int32_t)(intptr_t)window, c.alpha));
        BYTE alpha = 0;
        DWORD flags = 0;
        ASSERT_TRUE(GetLayeredWindowAttributes(window, nullptr, &alpha, &flags));
        EXPECT_EQ(alpha, c.expected) << "alpha " << c.alpha.value_or(-999);
        EXPECT_EQ(flags & LWA_ALPHA, (DWORD)LWA_ALPHA);
        EXPECT_EQ(GetWindowLongA(window, GWL_EXSTYLE) & ~WS_EX_TOPMOST, WS_EX_LAYERED)
            << "the old extended style is replaced";
        DestroyWindow(window);
    }
    EXPECT_FALSE(SetWindowAlpha(0, 100));
}
}  // namespace
