// The crash line, from real failures of a real process: a test program that
// carries the program's crash filter (tests/shell/crash_probe.cpp) fails in
// a folder of its own, and its aobing.log is read afterwards.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "app/mainwindow.h"
#include "support/dialogs.h"
#include "support/programs.h"
#include "support/wait.h"

namespace {
// Wine hands an exception that the program leaves alone to its debugger,
// which shows a box unless told not to; nobody would answer it here.
class NoCrashBox {
public:
    NoCrashBox() {
        if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\WineDbg", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key_, nullptr) != ERROR_SUCCESS)
            return;
        DWORD size = sizeof(old_);
        had_ = RegQueryValueExA(key_, "ShowCrashDialog", nullptr, nullptr, reinterpret_cast<BYTE*>(&old_), &size) ==
               ERROR_SUCCESS;
        DWORD off = 0;
        RegSetValueExA(key_, "ShowCrashDialog", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&off), sizeof(off));
    }
    ~NoCrashBox() {
        if (!key_) return;
        if (had_) RegSetValueExA(key_, "ShowCrashDialog", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&old_), sizeof(old_));
        else RegDeleteValueA(key_, "ShowCrashDialog");
        RegCloseKey(key_);
    }

private:
    HKEY key_ = nullptr;
    DWORD old_ = 0;
    bool had_ = false;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "YYYY-MM-DD HH:MM:SS.mmm " at the start of line.
bool StartsWithStamp(const std::string& line) {
    const char* shape = "dddd-dd-dd dd:dd:dd.ddd ";
    if (line.size() < 24) return false;
    for (size_t i = 0; i < 24; ++i)
        if (shape[i] == 'd' ? !IsDigit(line[i]) : line[i] != shape[i]) return false;
    return true;
}

// The log's lines without their stamps; false when a line lacks one or
// does not end in CR LF.
bool LinesOf(std::string log, std::vector<std::string>& lines) {
    if (log.compare(0, 3, "\xEF\xBB\xBF") != 0) return false;
    log.erase(0, 3);
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find("\r\n", start);
        if (end == std::string::npos) return false;
        const std::string line = log.substr(start, end - start);
        if (!StartsWithStamp(line)) return false;
        lines.push_back(line.substr(24));
        start = end + 2;
    }
    return true;
}

bool IsUpperHex(const std::string& text) {
    for (char c : text)
        if (!IsDigit(c) && (c < 'A' || c > 'F')) return false;
    return !text.empty();
}
}  // namespace

TEST(CrashLine, RealFailuresLeaveTheLineAndTheSummary) {
    NoCrashBox quiet;
    // The words of the probe's long exception as the line keeps them: 200
    // bytes, quotes and line breaks replaced, nothing past ASCII.
    const std::string longWords = "say 'hi'  ?? then" + std::string(183, 'x');
    const struct {
        const char* how;
        const char* code;
        const char* address;    // nullptr: wherever the system raised it
        std::string exception;  // a C++ exception's field instead of the address
    } cases[] = {
        {"jump", "C0000005", "12345678", ""},
        // The log stays where it was at start, beside the program.
        {"moved", "C0000005", "12345678", ""},
        {"window", "C0000005", "12345678", ""},
        {"raise", "E0421234", nullptr, ""},
        // std::terminate's, not the filter's: its handler writes the line,
        // with what the exception says.
        {"throw", "E0000001", nullptr, "\"uncaught\""},
        {"throw-window", "E0000001", nullptr, "\"uncaught\""},
        {"throw-long", "E0000001", nullptr, "\"" + longWords + "\""},
        {"throw-int", "E0000001", nullptr, "unknown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const std::string dir = MakeScratchDir(std::string("crash-") + c.how);
        RunningProcess probe = StartProgram(CRASH_PROBE_PATH, c.how, dir);
        ASSERT_NE(probe.process, nullptr);
        DWORD code = WaitForExit(probe, ShowBoundMs);
        if (code == STILL_ACTIVE) KillProgram(probe);
        else CloseProgram(probe);
        // Windows (here Wine) ends the process as it would without the filter.
        EXPECT_NE(code, STILL_ACTIVE);
        EXPECT_NE(code, 2u) << "the probe did not know how to fail";
        EXPECT_NE(code, 3u) << "the window's loop ended without a crash";
        std::vector<std::string> lines;
        const std::string log = ReadFileBytes(dir + "\\aobing.log");
        ASSERT_TRUE(LinesOf(log, lines)) << log;
        ASSERT_EQ(lines.size(), 2u) << log;
        EXPECT_EQ(lines[1].rfind("summary matches=1 wrong=0 ultimates=0 revives=0 lost=0 sleeps=0 running=00:00:0", 0), 0u)
            << lines[1];
        if (!c.exception.empty()) {
            EXPECT_EQ(lines[0], std::string("error what=crash code=") + c.code + " exception=" + c.exception);
            continue;
        }
        const std::string prefix = std::string("error what=crash code=") + c.code + " address=";
        ASSERT_EQ(lines[0].compare(0, prefix.size(), prefix), 0) << lines[0];
        const std::string address = lines[0].substr(prefix.size());
        if (c.address) {
            EXPECT_EQ(address, c.address);
        }
        EXPECT_TRUE(IsUpperHex(address)) << address;
        EXPECT_GE(address.size(), 8u);
        EXPECT_LE(address.size(), 2 * sizeof(void*));
    }
}

// The filter's own answer leaves the exception to the system, and a second
// exception (one inside the report, say) writes nothing more.
TEST(CrashLine, FilterLeavesTheExceptionToTheSystemAndReportsOnce) {
    const std::string dir = MakeScratchDir("crash-filter");
    RunningProcess probe = StartProgram(CRASH_PROBE_PATH, "filter", dir);
    ASSERT_NE(probe.process, nullptr);
    DWORD code = WaitForExit(probe, ShowBoundMs);
    if (code == STILL_ACTIVE) KillProgram(probe);
    else CloseProgram(probe);
    EXPECT_EQ(code, static_cast<DWORD>(EXCEPTION_CONTINUE_SEARCH));
    std::vector<std::string> lines;
    const std::string log = ReadFileBytes(dir + "\\aobing.log");
    ASSERT_TRUE(LinesOf(log, lines)) << log;
    ASSERT_EQ(lines.size(), 2u) << log;
    EXPECT_EQ(lines[0], "error what=crash code=C0000094 address=00ABCDEF");
    EXPECT_EQ(lines[1].rfind("summary matches=1 ", 0), 0u) << lines[1];
}

// The whole program: a C++ exception thrown inside the main window's
// procedure (a test build's start box throws) ends the process as a crash
// does, with the line under the fixed code with what the exception says and
// the summary, and without the run-time's box that nobody would answer.
TEST(CrashLine, UncaughtExceptionInTheProgram) {
    NoCrashBox quiet;
    const std::string dir = MakeScratchDir("crash-uncaught");
    const std::string exe = dir + "\\aobing.exe";
    ASSERT_TRUE(CopyFileA(UNCAUGHT_PROGRAM_PATH, exe.c_str(), FALSE)) << UNCAUGHT_PROGRAM_PATH;
    RunningProcess program = StartProgram(exe, "", dir);
    ASSERT_NE(program.process, nullptr);
    StartDismissingMessageBoxes(program.processId);
    HWND main = WaitForWindow(program.processId, MainWindowTitle, ShowBoundMs);
    HWND box = main ? FindWindowExA(main, nullptr, "Button", "点击这里一键启动挂机") : nullptr;
    if (box) PostMessageA(box, BM_CLICK, 0, 0);
    DWORD code = WaitForExit(program, ShowBoundMs);
    if (code == STILL_ACTIVE) KillProgram(program);
    else CloseProgram(program);
    const std::vector<std::string> boxes = StopDismissingMessageBoxes();
    ASSERT_NE(box, nullptr) << "no start box";
    EXPECT_NE(code, STILL_ACTIVE);
    EXPECT_NE(code, 0u);
    for (const std::string& b : boxes) {
        EXPECT_TRUE(b.rfind("注意事项|", 0) == 0 || b.rfind("提示|", 0) == 0) << "a box of the crash: " << b;
    }

    std::vector<std::string> lines;
    const std::string log = ReadFileBytes(dir + "\\aobing.log");
    ASSERT_TRUE(LinesOf(log, lines)) << log;
    ASSERT_GE(lines.size(), 2u) << log;
    EXPECT_EQ(lines[lines.size() - 2], "error what=crash code=E0000001 exception=\"uncaught\"") << log;
    EXPECT_EQ(lines.back().rfind("summary matches=0 ", 0), 0u) << log;
}
