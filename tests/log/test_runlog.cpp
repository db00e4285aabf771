// The run log's writer against the real file system: the line format, the
// new file's BOM, rotation at the limit, and the other programs that may hold,
// lock or delete the file while the program writes.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "gameio/runlog.h"
#include "support/programs.h"

namespace {
const std::string Bom = "\xEF\xBB\xBF";

TEST(LogLine, Format) {
    const LogTime time = {2024, 3, 5, 7, 8, 9, 4};
    // Words arrive as GBK (this file's narrow literals are GBK) and leave
    // as UTF-8 (u8 literals).
    const struct {
        const char* name;
        LogTime time;
        std::string event, fields, words, line;
    } cases[] = {
        {"event alone", time, "start", "", "", "2024-03-05 07:08:09.004 start\r\n"},
        {"fields", time, "error", "what=stop-key", "", "2024-03-05 07:08:09.004 error what=stop-key\r\n"},
        {"several fields", time, "pick", "hero=28 wait=3", "",
         "2024-03-05 07:08:09.004 pick hero=28 wait=3\r\n"},
        {"words without fields", time, "notice", "", "游戏未运行",
         std::string("2024-03-05 07:08:09.004 notice ") + u8"游戏未运行" + "\r\n"},
        {"fields then words", time, "pick", "hero=28", "奥特曼挂机",
         std::string("2024-03-05 07:08:09.004 pick hero=28 ") + u8"奥特曼挂机" + "\r\n"},
        {"ASCII words", time, "stop", "", "by key", "2024-03-05 07:08:09.004 stop by key\r\n"},
        {"line breaks inside stay on the line", time, "notice", "a=1\r\nb=2", "一\r\n二",
         std::string("2024-03-05 07:08:09.004 notice a=1  b=2 ") + u8"一  二" + "\r\n"},
        {"widest time", {2099, 12, 31, 23, 59, 59, 999}, "tick", "", "",
         "2099-12-31 23:59:59.999 tick\r\n"},
        {"earliest time", {2000, 1, 1, 0, 0, 0, 0}, "tick", "", "", "2000-01-01 00:00:00.000 tick\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatLogLine(c.time, c.event, c.fields, c.words), c.line) << c.name;
    // The GBK bytes of 奥 are B0 C2; in UTF-8 it is E5 A5 A5.
    EXPECT_EQ(GbkToUtf8("\xB0\xC2"), "\xE5\xA5\xA5");
    EXPECT_EQ(GbkToUtf8(""), "");
}

// "YYYY-MM-DD HH:MM:SS.mmm": the shape of a stamp, digits where they belong.
bool HasStampShape(const std::string& line) {
    const std::string shape = "dddd-dd-dd dd:dd:dd.ddd ";
    if (line.size() < shape.size()) return false;
    for (size_t i = 0; i < shape.size(); ++i) {
        bool digit = line[i] >= '0' && line[i] <= '9';
        if (shape[i] == 'd' ? !digit : line[i] != shape[i]) return false;
    }
    return true;
}

// The lines of a log file after its stamps: "event details" for each line
// that the program wrote, "filler" for each line that a test put there.
// Fails the test when a line is unterminated or a BOM stands anywhere but
// at the start.
std::vector<std::string> EventsIn(std::string bytes) {
    std::vector<std::string> events;
    if (bytes.compare(0, Bom.size(), Bom) == 0) bytes.erase(0, Bom.size());
    EXPECT_EQ(bytes.find(Bom), std::string::npos) << "a BOM inside the file";
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "unterminated line: " << bytes.substr(start, 80);
            break;
        }
        std::string line = bytes.substr(start, end - start);
        events.push_back(HasStampShape(line) ? line.substr(24) : "filler");
        start = end + 2;
    }
    return events;
}

using Events = std::vector<std::string>;

class RunLog : public ::testing::Test {
protected:
    void SetUp() override {
        // The writer remembers a reported failure; no test may inherit one.
        ResetLogWriter();
        dir = MakeScratchDir("runlog");
        ASSERT_TRUE(SetCurrentDirectoryA(dir.c_str()));
    }
    void TearDown() override {
        for (HANDLE h : held) CloseHandle(h);
        SetCurrentDirectoryA("C:\\");
        DeleteFileA(Path(LogFileName).c_str());
        DeleteFileA(Path(RotatedLogFileName).c_str());
        RemoveDirectoryA(Path(LogFileName).c_str());
        RemoveDirectoryA(dir.c_str());
    }
    std::string Path(const char* name) const { return dir + "\\" + name; }
    std::string Log() const { return ReadFileBytes(Path(LogFileName)); }
    std::string Rotated() const { return ReadFileBytes(Path(RotatedLogFileName)); }
    int64_t Size(const char* name) const {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExA(Path(name).c_str(), GetFileExInfoStandard, &data)) return -1;
        return (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    }
    // A file of exactly `size` bytes of filler lines (the last one ends the
    // file), as a long run would have left it.
    void Prefill(const char* name, int64_t size) {
        std::string bytes;
        while (static_cast<int64_t>(bytes.size()) + 200 < size) bytes += std::string(198, 'x') + "\r\n";
        bytes += std::string(static_cast<size_t>(size - bytes.size() - 2), 'x') + "\r\n";
        ASSERT_EQ(static_cast<int64_t>(bytes.size()), size);
        ASSERT_TRUE(WriteBytesToFile(Path(name), bytes));
    }
    static bool WriteBytesToFile(const std::string& path, const std::string& bytes) {
        HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (f == INVALID_HANDLE_VALUE) return false;
        DWORD done = 0;
        bool ok = WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) &&
                  done == bytes.size();
        CloseHandle(f);
        return ok;
    }
    // Another program's handle, closed at the end of the test at the latest.
    HANDLE Hold(const char* name, DWORD access, DWORD sharing) {
        HANDLE h = CreateFileA(Path(name).c_str(), access, sharing, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_NE(h, INVALID_HANDLE_VALUE) << "holding " << name;
        if (h != INVALID_HANDLE_VALUE) held.push_back(h);
        return h;
    }
    void Release(HANDLE h) {
        for (size_t i = 0; i < held.size(); ++i)
            if (held[i] == h) {
                CloseHandle(h);
                held.erase(held.begin() + i);
                return;
            }
    }
    static Events Fillers(size_t count) { return Events(count, "filler"); }
    std::string dir;
    std::vector<HANDLE> held;
};

std::string StampNow() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    char text[32];
    snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d:%02d.%03d", t.wYear, t.wMonth, t.wDay, t.wHour,
             t.wMinute, t.wSecond, t.wMilliseconds);
    return text;
}

TEST_F(RunLog, LinesGoToTheCurrentFolderStampedWithLocalTime) {
    std::string before = StampNow();
    LogEvent("start");
    LogEvent("pick", "hero=28", "奥特曼挂机");
    std::string after = StampNow();
    std::string bytes = Log();
    ASSERT_EQ(bytes.compare(0, Bom.size(), Bom), 0) << bytes;
    EXPECT_EQ(EventsIn(bytes), (Events{"start", std::string("pick hero=28 ") + u8"奥特曼挂机"}));
    // Fixed-width stamps order as text does.
    std::string first = bytes.substr(Bom.size(), 23);
    std::string second = bytes.substr(bytes.find("\r\n") + 2, 23);
    EXPECT_LE(before, first);
    EXPECT_LE(first, second);
    EXPECT_LE(second, after);
}

TEST_F(RunLog, ABomStartsOnlyANewFile) {
    const struct {
        const char* name;
        bool exists;
        std::string before;
        std::string startsWith;
    } cases[] = {
        {"no file yet", false, "", Bom},
        {"empty file", true, "", Bom},
        {"file with lines (and its BOM)", true, Bom + "old\r\n", Bom + "old\r\n"},
        {"file with lines, no BOM", true, "old\r\n", "old\r\n"},
    };
    for (const auto& c : cases) {
        DeleteFileA(Path(LogFileName).c_str());
        if (c.exists) {
            ASSERT_TRUE(WriteBytesToFile(Path(LogFileName), c.before));
        }
        LogEvent("one");
        LogEvent("two");
        std::string bytes = Log();
        EXPECT_EQ(bytes.compare(0, c.startsWith.size(), c.startsWith), 0) << c.name;
        std::string rest = bytes.substr(c.startsWith.size());
        EXPECT_EQ(rest.find(Bom), std::string::npos) << c.name;
        EXPECT_EQ(EventsIn(rest), (Events{"one", "two"})) << c.name;
    }
}

TEST_F(RunLog, RotatesOnceTheFileHasReachedTheLimit) {
    // Below the limit the line is appended; at the limit it starts the new
    // file, and an older rotated file is replaced.
    const struct {
        int64_t size;
        bool rotates;
    } cases[] = {{LogRotationSize - 1, false}, {LogRotationSize, true}, {LogRotationSize + 500, true}};
    for (const auto& c : cases) {
        Prefill(LogFileName, c.size);
        ASSERT_TRUE(WriteBytesToFile(Path(RotatedLogFileName), "stale\r\n"));
        LogEvent("line");
        const std::string log = Log();
        const std::string rotated = Rotated();
        if (c.rotates) {
            EXPECT_EQ(log.compare(0, Bom.size(), Bom), 0) << c.size;
            EXPECT_EQ(EventsIn(log), Events{"line"}) << c.size;
            EXPECT_EQ(static_cast<int64_t>(rotated.size()), c.size) << "the old file whole";
            EXPECT_EQ(rotated.find("stale"), std::string::npos) << c.size;
        } else {
            ASSERT_GT(static_cast<int64_t>(log.size()), c.size);
            EXPECT_EQ(log.substr(0, 200), std::string(198, 'x') + "\r\n") << "the old lines stay";
            EXPECT_EQ(EventsIn(log.substr(static_cast<size_t>(c.size))), Events{"line"}) << c.size;
            EXPECT_EQ(rotated, "stale\r\n") << c.size;
        }
    }
}

TEST_F(RunLog, NoLineIsLostOrDuplicatedAcrossARotation) {
    Prefill(LogFileName, LogRotationSize - 100);
    const size_t fillers = EventsIn(Log()).size();
    for (const char* e : {"a", "b", "c", "d", "e", "f"}) LogEvent(e, "n=1");
    // The file passes the limit somewhere among the lines; whatever the
    // split, the rotated file followed by the new one is every line once.
    Events all = EventsIn(Rotated());
    Events current = EventsIn(Log());
    EXPECT_FALSE(current.empty());
    all.insert(all.end(), current.begin(), current.end());
    Events expected = Fillers(fillers);
    for (const char* e : {"a", "b", "c", "d", "e", "f"}) expected.push_back(std::string(e) + " n=1");
    EXPECT_EQ(all, expected);
    EXPECT_GE(Size(RotatedLogFileName), LogRotationSize);
    EXPECT_LT(Size(LogFileName), 1000);
}

TEST_F(RunLog, ABlockedRotationKeepsWritingAndSaysSoOncePerEpisode) {
    Prefill(LogFileName, LogRotationSize - 1);
    LogEvent("before");  // now past the limit
    // A viewer that does not share deletion blocks the rename.
    HANDLE viewer = Hold(LogFileName, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
    LogEvent("a");
    LogEvent("b");
    EXPECT_EQ(Size(RotatedLogFileName), -1) << "nothing rotated";
    Events events = EventsIn(Log());
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(Events(events.end() - 4, events.end()),
              (Events{"before", "error what=log-rotation", "a", "b"}));
    // The viewer lets go: the next line rotates, the episode is over.
    Release(viewer);
    LogEvent("c");
    EXPECT_EQ(EventsIn(Log()), Events{"c"});
    Events rotated = EventsIn(Rotated());
    EXPECT_EQ(Events(rotated.end() - 4, rotated.end()),
              (Events{"before", "error what=log-rotation", "a", "b"}));
    // A new episode is reported again, here through the rotated file being
    // held (its replacement is blocked).
    Prefill(LogFileName, LogRotationSize);
    HANDLE reader = Hold(RotatedLogFileName, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
    LogEvent("d");
    LogEvent("e");
    events = EventsIn(Log());
    EXPECT_EQ(Events(events.end() - 3, events.end()), (Events{"error what=log-rotation", "d", "e"}));
    Release(reader);
}

// The rotated file is held, so the rotation keeps failing; the player
// deletes aobing.log (which ends that episode: the new file is small), and
// once it has grown to the limit again the new episode is reported too.
TEST_F(RunLog, AnEpisodeEndedByDeletingTheFileIsReportedAgainWhenItRecurs) {
    ASSERT_TRUE(WriteBytesToFile(Path(RotatedLogFileName), "older\r\n"));
    HANDLE reader = Hold(RotatedLogFileName, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
    Prefill(LogFileName, LogRotationSize);
    LogEvent("a");
    LogEvent("b");
    Events events = EventsIn(Log());
    EXPECT_EQ(Events(events.end() - 3, events.end()), (Events{"error what=log-rotation", "a", "b"}));
    ASSERT_TRUE(DeleteFileA(Path(LogFileName).c_str()));
    LogEvent("c");
    EXPECT_EQ(EventsIn(Log()), Events{"c"});
    Prefill(LogFileName, LogRotationSize);
    LogEvent("d");
    events = EventsIn(Log());
    EXPECT_EQ(Events(events.end() - 2, events.end()), (Events{"error what=log-rotation", "d"}));
    EXPECT_EQ(Rotated(), "older\r\n");
    Release(reader);
}

// The line that would report the failure cannot be written either (the
// file is locked for a moment): the report is not lost, the next line of
// the same episode carries it.
TEST_F(RunLog, AReportThatCouldNotBeWrittenComesWithTheNextLine) {
    ASSERT_TRUE(WriteBytesToFile(Path(RotatedLogFileName), "older\r\n"));
    HANDLE reader = Hold(RotatedLogFileName, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
    Prefill(LogFileName, LogRotationSize);
    HANDLE lock = Hold(LogFileName, GENERIC_READ, 0);
    LogEvent("dropped");
    Release(lock);
    LogEvent("a");
    LogEvent("b");
    Events events = EventsIn(Log());
    EXPECT_EQ(Events(events.end() - 3, events.end()), (Events{"error what=log-rotation", "a", "b"}));
    Release(reader);
}

TEST_F(RunLog, ABlockedRotationStopsGrowingAtTheHardCap) {
    Prefill(LogFileName, LogHardCap - 150);
    HANDLE viewer = Hold(LogFileName, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
    for (int i = 0; i < 10; ++i) LogEvent("tick", "n=" + std::to_string(i));
    const int64_t capped = Size(LogFileName);
    EXPECT_LE(capped, LogHardCap);
    EXPECT_GT(capped, LogHardCap - 150) << "lines that fit are still written";
    LogEvent("tick", "n=10");
    EXPECT_EQ(Size(LogFileName), capped);
    Events events = EventsIn(Log());  // whole lines only
    EXPECT_EQ(events.end()[-1].compare(0, 5, "tick "), 0);
    Release(viewer);
    LogEvent("after");
    EXPECT_EQ(EventsIn(Log()), Events{"after"});
    EXPECT_EQ(Size(RotatedLogFileName), capped);
}

TEST_F(RunLog, ALockedFileDropsTheLineAndTheNextOneIsWritten) {
    LogEvent("first");
    HANDLE lock = Hold(LogFileName, GENERIC_READ, 0);
    LogEvent("dropped");
    Release(lock);
    LogEvent("kept");
    EXPECT_EQ(EventsIn(Log()), (Events{"first", "kept"}));
    // Locked at the limit: neither the rotation nor the line; the lock gone,
    // both happen.
    Prefill(LogFileName, LogRotationSize);
    lock = Hold(LogFileName, GENERIC_READ, 0);
    LogEvent("dropped");
    Release(lock);
    LogEvent("kept");
    EXPECT_EQ(EventsIn(Log()), Events{"kept"});
    EXPECT_EQ(Size(RotatedLogFileName), LogRotationSize);
}

TEST_F(RunLog, AFolderThatTakesNoFileDropsTheLine) {
    // A folder under the log's name: no file of that name can be made.
    ASSERT_TRUE(CreateDirectoryA(Path(LogFileName).c_str(), nullptr));
    LogEvent("dropped");
    EXPECT_EQ(GetFileAttributesA(Path(LogFileName).c_str()) & FILE_ATTRIBUTE_DIRECTORY,
              static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    ASSERT_TRUE(RemoveDirectoryA(Path(LogFileName).c_str()));
    LogEvent("kept");
    EXPECT_EQ(EventsIn(Log()), Events{"kept"});
}

TEST(RunLogFolder, AReadOnlyFolderDropsTheLine) {
    // Linux's sysfs, seen through Wine's drive Z:, takes no new file even
    // from root: a folder that no user can write to.
    const std::string folder = "Z:\\sys\\kernel";
    if (GetFileAttributesA(folder.c_str()) == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << folder << " is not there: not under Wine on Linux";
    char saved[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, saved);
    ASSERT_TRUE(SetCurrentDirectoryA(folder.c_str()));
    LogEvent("dropped");
    LogEvent("dropped");
    EXPECT_FALSE(FileExists(folder + "\\aobing.log"));
    SetCurrentDirectoryA(saved);
}

TEST_F(RunLog, OthersCanFollowAndDeleteTheFileWhileTheProgramWrites) {
    LogEvent("one");
    // The program keeps no handle between lines: an exclusive open works.
    HANDLE exclusive = Hold(LogFileName, GENERIC_READ | GENERIC_WRITE, 0);
    Release(exclusive);
    // A follower that reads, shares everything and may delete: the program
    // still writes, and the follower reads each new line at its end.
    HANDLE follower = Hold(LogFileName, GENERIC_READ | DELETE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    std::string seen;
    char buffer[4096];
    DWORD got = 0;
    ASSERT_TRUE(ReadFile(follower, buffer, sizeof(buffer), &got, nullptr));
    seen.append(buffer, got);
    LogEvent("two");
    ASSERT_TRUE(ReadFile(follower, buffer, sizeof(buffer), &got, nullptr));
    seen.append(buffer, got);
    EXPECT_EQ(EventsIn(seen), (Events{"one", "two"}));
    Release(follower);
    // Deleted by another program between two lines: the next line begins
    // a new file.
    ASSERT_TRUE(DeleteFileA(Path(LogFileName).c_str()));
    LogEvent("three");
    EXPECT_EQ(Log().compare(0, Bom.size(), Bom), 0);
    EXPECT_EQ(EventsIn(Log()), Events{"three"});
}
}  // namespace
