// A folder that takes none of the program's files: the skin library, the
// log and aobing.ini all refused. Wine ignores a read-only mode for root, so
// the files are refused as they would be on Windows by another program:
// held open without write sharing, or standing there as folders.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/folderwrite.h"
#include "app/skin.h"
#include "app/tempfolder.h"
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

namespace {
std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

std::wstring ShortPath(const std::wstring& path) {
    wchar_t shorter[MAX_PATH] = {};
    DWORD length = GetShortPathNameW(path.c_str(), shorter, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(shorter, length) : std::wstring();
}

std::string TemporaryFolder() {
    char temp[MAX_PATH + 1] = {};
    GetTempPathA(MAX_PATH + 1, temp);
    return temp;
}

// An environment variable set for the programs started meanwhile, and put
// back as it was.
struct Variable {
    std::string name;
    bool had = false;
    std::string before;
    Variable(const std::string& n, const std::wstring& value) : name(n) {
        char old[32768];
        DWORD length = GetEnvironmentVariableA(name.c_str(), old, sizeof old);
        had = length > 0 && length < sizeof old;
        if (had) before.assign(old, length);
        SetEnvironmentVariableW(Wide(name).c_str(), value.c_str());
    }
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;
    ~Variable() { SetEnvironmentVariableA(name.c_str(), had ? before.c_str() : nullptr); }
};
}  // namespace

// The rule behind the box: the program's folder lies under the temporary
// folder, whichever way either path is written.
TEST(ShellFolder, TemporaryFolderRuleComparesFullLongPaths) {
    // Long names, so that each has an 8.3 short name of its own.
    const std::wstring root = Wide(MakeScratchDir("temp-rule"));
    const std::wstring temp = root + L"\\Local Temporary Files";
    const std::wstring inside = temp + L"\\Rar$EXa1234.5678 extracted";
    const std::wstring sibling = temp + L" Two";
    for (const std::wstring& dir : {temp, inside, sibling, inside + L"\\deeper still"})
        ASSERT_TRUE(CreateDirectoryW(dir.c_str(), nullptr));
    const std::wstring shortTemp = ShortPath(temp);
    const std::wstring shortInside = ShortPath(inside);
    ASSERT_FALSE(shortTemp.empty());
    ASSERT_NE(shortTemp, temp) << "no 8.3 name here";
    std::wstring lower = inside;
    CharLowerBuffW(&lower[0], static_cast<DWORD>(lower.size()));
    std::wstring slashes = inside;
    for (wchar_t& c : slashes)
        if (c == L'\\') c = L'/';
    const struct {
        const char* what;
        std::wstring folder, base;
        bool under;
    } rows[] = {
        {"the folder itself", temp, temp, true},
        {"a folder inside", inside, temp, true},
        {"two levels down", inside + L"\\deeper still", temp, true},
        {"a trailing separator on both", inside + L"\\", temp + L"\\", true},
        {"other letter case", lower, temp, true},
        {"forward slashes", slashes, temp, true},
        {"a way round through ..", temp + L"\\..\\Local Temporary Files\\x", temp, true},
        {"the temporary folder by its short name", inside, shortTemp + L"\\", true},
        {"the program's folder by its short name", shortInside, temp, true},
        {"both short", shortInside, shortTemp, true},
        {"a sibling whose name goes on", sibling, temp, false},
        {"a sibling by its short name", ShortPath(sibling), temp, false},
        {"the folder above", root, temp, false},
        {"another drive", L"Q:\\Games\\aobing", temp, false},
        {"a temporary folder at the drive's root", inside, root.substr(0, 3), true},
        {"no program folder", L"", temp, false},
        {"no temporary folder", inside, L"", false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(FolderLiesUnder(r.folder, r.base), r.under);
    }
}

// Started from inside the temporary folder, as from inside its zip: a box
// after the notice and a line in the log, then everything as usual. The
// temporary folder may name itself by its 8.3 short name, as for a user whose
// name is Chinese, while the program's own path is long.
TEST(ShellFolder, BoxWhenStartedFromTheTemporaryFolder) {
    const std::string tempRoot = MakeScratchDir("short-temp") + "\\Temporary Files Of The Player";
    ASSERT_TRUE(CreateDirectoryA(tempRoot.c_str(), nullptr));
    const std::wstring shortTempRoot = ShortPath(Wide(tempRoot));
    ASSERT_FALSE(shortTempRoot.empty());
    ASSERT_NE(shortTempRoot, Wide(tempRoot)) << "no 8.3 name here";
    const struct {
        const char* what;
        std::string dir;    // where the program is copied, empty: a scratch folder
        std::wstring temp;  // TMP and TEMP for it, empty: as they are
        bool box;
    } rows[] = {
        {"a folder of its own", "", L"", false},
        {"inside the temporary folder", TemporaryFolder() + "Rar$EXa" + std::to_string(GetCurrentProcessId()) + ".1",
         L"", true},
        {"inside a temporary folder named short", tempRoot + "\\Rar$EXa7.8", shortTempRoot, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        ProgramCopy copy;
        if (r.dir.empty()) {
            copy = CopyProgram("temp-box");
        } else {
            ASSERT_TRUE(CreateDirectoryA(r.dir.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
            copy.dir = r.dir;
            copy.exe = CopyProgramTo(r.dir);
            DeleteFileA((r.dir + "\\aobing.log").c_str());
        }
        {
            std::optional<Variable> tmp, temp;
            if (!r.temp.empty()) {
                tmp.emplace("TMP", r.temp);
                temp.emplace("TEMP", r.temp);
            }
            Start(copy);
        }
        ASSERT_NE(copy.proc.process, nullptr);
        std::vector<std::string> boxes;
        std::string logWhileBoxOpen;
        for (int i = 0; i < 4; ++i) {
            std::string title;
            HWND box = nullptr;
            const std::string text = WaitForMessageBox(copy.proc.processId, ShowBoundMs, &title, &box);
            if (!box) break;
            boxes.push_back(title + "|" + text);
            if (text == TemporaryFolderText) logWhileBoxOpen = ReadFileBytes(copy.dir + "\\aobing.log");
            Answer(box);
            if (text == NotRunningText) break;
        }
        std::vector<std::string> expected = {std::string("注意事项|") + StartupNoticeText()};
        if (r.box) expected.push_back(std::string("提示|") + TemporaryFolderText);
        expected.push_back(std::string("提示|") + NotRunningText);
        EXPECT_EQ(boxes, expected);
        HWND main = WaitForMainWindow(copy.proc.processId, ShowBoundMs);
        EXPECT_NE(main, nullptr) << "the program runs as usual";
        EXPECT_EQ(CloseMainWindow(copy), 0u);
        const std::string log = ReadFileBytes(copy.dir + "\\aobing.log");
        const std::string line = " warn what=temp-folder\r\n";
        EXPECT_EQ(log.find(line) != std::string::npos, r.box) << log;
        if (r.box) {
            EXPECT_NE(logWhileBoxOpen.find(line), std::string::npos) << "logged before the box";
            EXPECT_EQ(log.find(line), log.rfind(line)) << "once";
        }
    }
}
