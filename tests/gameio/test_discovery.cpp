// Finding simulated clients by image name, class and title. Clients that other
// test programs run at the same time may be on the desktop too, so the
// expectations are computed from the lists where more than one client could
// match, and copies of 300.exe under names of their own are used where a
// test needs a process no one else runs.
#include <gtest/gtest.h>

#include <algorithm>

#include "gameio/discovery.h"
#include "support/gamesim.h"
#include "support/wait.h"

namespace {
std::string UniqueTag() {
    return std::to_string(GetCurrentProcessId()) + "x" + std::to_string(GetTickCount() % 100000);
}

// 300.exe copied under another image name, started with args.
GameSim StartCopy(const std::string& imageName, const std::string& args, bool waitForWindow) {
    std::string dir = MakeScratchDir("discovery");
    std::string exe = dir + "\\" + imageName;
    CopyFileA(GameSimExePath().c_str(), exe.c_str(), FALSE);
    GameSim sim;
    sim.tracePath = dir + "\\trace.txt";
    sim.proc = StartProgram(exe, "--exit-after-ms=120000 " + args);
    WaitFor(
        [&] {
            for (HWND w = FindWindowExA(nullptr, nullptr, "GameSim300", nullptr); w;
                 w = FindWindowExA(nullptr, w, "GameSim300", nullptr)) {
                DWORD owner = 0;
                GetWindowThreadProcessId(w, &owner);
                if (owner == sim.proc.processId && (!waitForWindow || IsWindowVisible(w))) sim.window = w;
            }
            return sim.window != nullptr;
        },
        ShowBoundMs, "the copied client's window");
    return sim;
}

int32_t Handle(HWND w) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(w)); }

// The first visible window, in list order, owned by one of the processes.
int32_t FirstWindowOf(const std::vector<uint32_t>& processIds) {
    std::vector<WindowRecord> windows;
    ListVisibleWindows(windows);
    for (const auto& w : windows)
        if (std::find(processIds.begin(), processIds.end(), w.processId) != processIds.end()) return w.window;
    return -1;
}

std::vector<uint32_t> ProcessesNamed(const std::string& lowerName) {
    std::vector<ProcessRecord> processes;
    ListProcesses(processes);
    std::vector<uint32_t> ids;
    for (const auto& p : processes)
        if (LowerAscii(p.imageName) == lowerName) ids.push_back(p.processId);
    return ids;
}
}  // namespace

TEST(TextRules, LowerAsciiFoldsOnlyAsciiCapitals) {
    static const struct { const char* text; const char* lower; } cases[] = {
        {"300.EXE", "300.exe"},
        {"AbC-Z@[", "abc-z@["},
        {"\xB0\xA1" "AB", "\xB0\xA1" "ab"},         // 啊AB
        {"\x81\x41" "B", "\x81\x41" "b"},           // a trail byte 'A' stays
        {"\xC4\xE3\xBA\xC3", "\xC4\xE3\xBA\xC3"},  // 你好
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(LowerAscii(c.text), c.lower) << c.text;
}

TEST(TextRules, FindStartsMatchesOnlyOnCharacterBoundaries) {
    static const struct { const char* haystack; const char* needle; int32_t at; } cases[] = {
        {"abc", "b", 1},
        {"abc", "abcd", -1},
        {"abc", "", 0},
        {"'abc'", "'abc'", 0},
        {"\xD6\xD0\xCE\xC4", "\xCE\xC4", 2},        // 中文: 文
        {"\xD6\xD0\xCE\xC4", "\xD0\xCE", -1},       // across 中|文
        {"\xD6\xD0\xCE\xC4xy", "\xD0\xCE\xC4", -1},
        {"\x81\x41" "A", "A", 2},                   // not the trail byte 0x41
        {"\x81\x41", "A", -1},
        {"a\xD6\xD0" "b", "b", 3},
        {"\xD6", "\xD6", 0},                        // a lone lead byte at the end
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindOnCharacterBoundary(c.haystack, c.needle), c.at) << c.haystack << " / " << c.needle;
}

TEST(Discovery, FindsTheClientByImageNameInAnyCase) {
    GameSim sim = StartGameSim("--title=DiscoveryCase" + UniqueTag());
    ASSERT_NE(sim.window, nullptr);
    std::vector<uint32_t> clients = ProcessesNamed("300.exe");
    ASSERT_FALSE(clients.empty());
    EXPECT_NE(std::find(clients.begin(), clients.end(), sim.proc.processId), clients.end());

    EXPECT_TRUE(ProcessExists("300.exe"));
    EXPECT_TRUE(ProcessExists("300.EXE"));
    EXPECT_EQ(FindProcessId("300.EXE"), clients.front());
    EXPECT_EQ(FindProcessId("300.exe", true), clients.front());
    EXPECT_EQ(FindProcessId("300.EXE", true), 0u);
    EXPECT_FALSE(ProcessExists("300.ex"));
    EXPECT_EQ(FindProcessId("no-such-image.exe"), 0u);
    EXPECT_EQ(FindProcessWindow("no-such-image.exe"), -1);

    int32_t expected = FirstWindowOf(ProcessesNamed("300.exe"));
    EXPECT_EQ(FindProcessWindow("300.EXE"), expected);

    std::vector<ProcessRecord> processes;
    int32_t count = ListProcesses(processes, true);
    EXPECT_EQ(count, static_cast<int32_t>(processes.size()));
    auto self = std::find_if(processes.begin(), processes.end(),
                             [&](const ProcessRecord& p) { return p.processId == sim.proc.processId; });
    ASSERT_NE(self, processes.end());
    EXPECT_EQ(self->imageName, "300.exe");
    EXPECT_EQ(self->parentProcessId, GetCurrentProcessId());
    std::string path = self->imagePath;
    EXPECT_EQ(LowerAscii(path.substr(path.size() >= 8 ? path.size() - 8 : 0)), "\\300.exe") << path;
    EXPECT_EQ(ProcessImagePath(sim.proc.processId), path);
    for (const auto& p : processes) EXPECT_NE(p.processId, 0u);
    StopGameSim(sim);
    EXPECT_EQ(ProcessImagePath(sim.proc.processId), "");
}

TEST(Discovery, AllFiltersEmptyGivesZero) { EXPECT_EQ(FindProcessWindow("", "", ""), 0); }

TEST(Discovery, HiddenClientHasNoWindowUntilShown) {
    GameSim sim = StartCopy("hidsim.exe", "--show-after=1500", false);
    ASSERT_NE(sim.window, nullptr);
    EXPECT_TRUE(ProcessExists("HIDSIM.exe"));
    EXPECT_EQ(FindProcessId("hidsim.exe"), sim.proc.processId);
    // The client shows its window on its own clock, which a slow machine
    // may reach during the search: the answer counts only when the window
    // was hidden before the search and still is after it.
    if (!IsWindowVisible(sim.window)) {
        const int32_t found = FindProcessWindow("hidsim.exe");
        if (!IsWindowVisible(sim.window)) {
            EXPECT_EQ(found, -1);
        }
    }
    std::vector<WindowRecord> windows;
    ListVisibleWindows(windows);
    for (const auto& w : windows) {
        EXPECT_TRUE(IsWindowVisible(reinterpret_cast<HWND>(static_cast<intptr_t>(w.window))));
        EXPECT_EQ(GetParent(reinterpret_cast<HWND>(static_cast<intptr_t>(w.window))), nullptr);
    }
    WaitFor([&] { return IsWindowVisible(sim.window) != FALSE; }, ShowBoundMs, "the hidden client to show");
    EXPECT_EQ(FindProcessWindow("hidsim.exe"), Handle(sim.window));
    StopGameSim(sim);
}

// A client that hides its window and shows another of its own
// (--swap-window): the first no longer counts as visible but still belongs
// to the process; the process's visible window is the new one (the
// client's own test shows its input playing the game).
TEST(Discovery, SwappedClientWindowIsTheVisibleWindowOfItsProcess) {
    GameSim sim = StartCopy("swapsim.exe", "--swap-window=800", true);
    ASSERT_NE(sim.window, nullptr);
    const int32_t first = Handle(sim.window);
    EXPECT_TRUE(WindowVisible(first));
    EXPECT_EQ(VisibleProcessWindow(sim.proc.processId), first);
    WaitFor([&] { return !WindowVisible(first); }, ShowBoundMs, "the first window to go");
    ASSERT_FALSE(WindowVisible(first)) << "the first window never went";
    EXPECT_EQ(WindowProcessId(first), sim.proc.processId) << "hidden, not destroyed";
    const int32_t second = VisibleProcessWindow(sim.proc.processId);
    ASSERT_GT(second, 0);
    EXPECT_NE(second, first);
    EXPECT_TRUE(WindowVisible(second));
    EXPECT_EQ(WindowProcessId(second), sim.proc.processId);
    EXPECT_EQ(FindProcessWindow("swapsim.exe"), second);
    char className[64] = {};
    GetClassNameA(reinterpret_cast<HWND>(static_cast<intptr_t>(second)), className, sizeof className);
    EXPECT_STREQ(className, "GameSim300");
    // Not windows at all, and no process.
    EXPECT_FALSE(WindowVisible(0));
    EXPECT_FALSE(WindowVisible(-1));
    EXPECT_EQ(VisibleProcessWindow(0), -1);
    StopGameSim(sim);
    EXPECT_EQ(VisibleProcessWindow(sim.proc.processId), -1);
    EXPECT_FALSE(WindowVisible(second));
}

TEST(Discovery, TwoClientsGiveTheTopmostWindowAndTheFirstProcess) {
    GameSim a = StartCopy("pairsim.exe", "", true);
    GameSim b = StartCopy("pairsim.exe", "", true);
    ASSERT_NE(a.window, nullptr);
    ASSERT_NE(b.window, nullptr);
    std::vector<uint32_t> ids = ProcessesNamed("pairsim.exe");
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(FindProcessId("pairsim.exe"), ids.front());
    // The stacking order may still settle after a raise; compare with the
    // list taken around the call, and only when it held still.
    int compared = 0;
    for (int round = 0; round < 6; ++round) {
        HWND top = round % 2 ? b.window : a.window;
        SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        WaitFor([&] { return FirstWindowOf(ids) == Handle(top); }, 5000, nullptr);
        int32_t before = FirstWindowOf(ids);
        int32_t found = FindProcessWindow("PAIRSIM.EXE");
        if (FirstWindowOf(ids) != before) continue;
        EXPECT_EQ(found, before);
        EXPECT_TRUE(found == Handle(a.window) || found == Handle(b.window));
        ++compared;
    }
    EXPECT_GT(compared, 0);
    StopGameSim(a);
    StopGameSim(b);
}

TEST(Discovery, TitleFiltersWithQuotes) {
    std::string tag = UniqueTag();
    std::string title = "QT" + tag + " middle " + tag + " end";
    GameSim sim = StartGameSim("\"--title=" + title + "\" --children");
    ASSERT_NE(sim.window, nullptr);
    int32_t w = Handle(sim.window);
    static const struct { const char* filter; bool found; } cases[] = {
        // # stands for the tag
        {"'QT# middle # end'", true},  // the whole title
        {"QT# middle # end", true},    // contained
        {"'QT# middle #'", false},     // whole title only: it goes on
        {"# middle #", true},
        {"'QT#", true},                // starts with QT<tag>
        {"'# middle", false},          // does not start with <tag>
        {"# end'", true},              // ends with <tag> end
        {"# middle'", false},          // does not end there
        {"qt# middle", false},         // case matters
    };
    for (const auto& c : cases) {
        std::string filter;
        for (const char* p = c.filter; *p; ++p) filter += *p == '#' ? tag : std::string(1, *p);
        EXPECT_EQ(FindProcessWindow("", "", filter), c.found ? w : -1) << filter;
    }
    std::string exact = "'" + title + "'";
    EXPECT_EQ(FindProcessWindow("300.exe", "GameSim300", exact), w);
    EXPECT_EQ(FindProcessWindow("300.exe", "gamesim300", exact), -1);
    EXPECT_EQ(FindProcessWindow("other.exe", "", exact), -1);
    EXPECT_EQ(FindProcessWindow("", "GameSim300Child", "child1"), -1);  // children are never listed
    StopGameSim(sim);
}

TEST(Discovery, LongTitlesCountTheirFirst254Bytes) {
    std::string tag = UniqueTag();
    std::string title = "Long" + tag + "-" + std::string(300 - 5 - tag.size(), 'x');
    ASSERT_EQ(title.size(), 300u);
    GameSim sim = StartGameSim("--title=" + title);
    ASSERT_NE(sim.window, nullptr);
    std::vector<WindowRecord> windows;
    ListVisibleWindows(windows);
    auto record = std::find_if(windows.begin(), windows.end(),
                               [&](const WindowRecord& r) { return r.window == Handle(sim.window); });
    ASSERT_NE(record, windows.end());
    EXPECT_EQ(record->title, title.substr(0, 254));
    EXPECT_EQ(record->className, "GameSim300");
    EXPECT_EQ(record->processId, sim.proc.processId);
    EXPECT_EQ(record->threadId, GetWindowThreadProcessId(sim.window, nullptr));
    EXPECT_EQ(FindProcessWindow("", "", "'" + title.substr(0, 254) + "'"), Handle(sim.window));
    EXPECT_EQ(FindProcessWindow("", "", "'" + title.substr(0, 255) + "'"), -1);
    EXPECT_EQ(FindProcessWindow("", "", title.substr(0, 255)), -1);
    StopGameSim(sim);
}

TEST(Discovery, GbkTitleIsNotMatchedAcrossCharacters) {
    std::string tag = UniqueTag();
    std::string title = "\xD6\xD0\xCE\xC4" + tag;  // 中文<tag>
    GameSim sim = StartGameSim("--title=" + title);
    ASSERT_NE(sim.window, nullptr);
    char got[64] = {};
    GetWindowTextA(sim.window, got, sizeof(got));
    ASSERT_EQ(std::string(got), title) << "the title did not survive code page 936";
    EXPECT_EQ(FindProcessWindow("", "", "\xCE\xC4" + tag), Handle(sim.window));
    EXPECT_EQ(FindProcessWindow("", "", "\xD0\xCE\xC4" + tag), -1);
    EXPECT_EQ(FindProcessWindow("", "", "'\xD6\xD0\xCE\xC4" + tag + "'"), Handle(sim.window));
    StopGameSim(sim);
}
