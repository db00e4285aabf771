// The settings kept in aobing.ini: what a file gives, what a save writes
// (only the [settings] lines change), and that a save cut short or refused
// leaves the player's file whole.
#include "timeline.h"

#include <algorithm>
#include <map>

#include "bot/addressfile.h"
#include "bot/settingsfile.h"
#include "bot/settingsstore.h"

namespace {
const Setting AllSettings[] = {
    Setting::Hero,      Setting::LobbyWait,      Setting::PickWait,
    Setting::UltimateSeconds, Setting::ForceMove, Setting::ExclusiveTrial,
    Setting::Revive,    Setting::UltimateWithD,  Setting::UltimateMidLane,
    Setting::KeepAwake,
};

SettingValues With(const std::map<Setting, int32_t>& changes) {
    SettingValues values = DefaultSettings();
    for (const auto& c : changes) values[c.first] = c.second;
    return values;
}

std::string Text(const SettingValues& v) {
    std::string out;
    for (Setting s : AllSettings) out += std::string(SettingKey(s)) + "=" + std::to_string(v[s]) + " ";
    return out;
}

std::string FoundText(const SettingsRead& read) {
    std::string out;
    for (Setting s : AllSettings)
        if (read.found[static_cast<int>(s)]) out += std::string(SettingKey(s)) + " ";
    return out;
}

std::string ProblemsText(const SettingsRead& read) {
    std::string out;
    for (const SettingProblem& p : read.problems) out += p.key + ":" + p.reason + " ";
    return out;
}

// Every value set to something other than its default, at the edges of the ranges.
const SettingValues AllChanged = With({{Setting::Hero, 2}, {Setting::LobbyWait, 0},
                                       {Setting::PickWait, 86400}, {Setting::UltimateSeconds, 7},
                                       {Setting::ForceMove, 1}, {Setting::ExclusiveTrial, 1},
                                       {Setting::Revive, 0}, {Setting::UltimateWithD, 0},
                                       {Setting::UltimateMidLane, 0}, {Setting::KeepAwake, 0}});

const char* const DefaultsSection =
    "[settings]\r\nHero=1\r\nLobbyWait=5\r\nPickWait=3\r\nUltimateSeconds=60\r\nForceMove=0\r\n"
    "ExclusiveTrial=0\r\nRevive=1\r\nUltimateWithD=1\r\nUltimateMidLane=1\r\nKeepAwake=1\r\n";

const char* const AddressLines = "[addresses]\r\nLobbyFlag=017998B4\r\nInMatchFlag=01118CBC\r\n";
}  // namespace

TEST(SettingsFile, EveryValueComesBackAsSaved) {
    const SettingValues cases[] = {
        DefaultSettings(), AllChanged,
        With({{Setting::LobbyWait, 86400}, {Setting::PickWait, 0}, {Setting::UltimateSeconds, 86400}}),
    };
    for (const SettingValues& values : cases) {
        SCOPED_TRACE(Text(values));
        for (const char* file : {"", AddressLines, DefaultsSection}) {
            SettingsRead read = ParseSettings(RewriteSettings(file, values));
            EXPECT_EQ(Text(read.values), Text(values));
            EXPECT_EQ(FoundText(read), FoundText(ParseSettings(DefaultsSection)));
            EXPECT_EQ(ProblemsText(read), "");
        }
    }
}

TEST(SettingsFile, FileGivesItsGoodValuesAndNamesTheRest) {
    struct Case {
        const char* what;
        std::string bytes;
        std::map<Setting, int32_t> values;  // the ones found
        std::string problems;
    } const cases[] = {
        {"no file", "", {}, ""},
        {"no [settings]", AddressLines, {}, ""},
        {"every key", DefaultsSection,
         {{Setting::Hero, 1}, {Setting::LobbyWait, 5}, {Setting::PickWait, 3},
          {Setting::UltimateSeconds, 60}, {Setting::ForceMove, 0}, {Setting::ExclusiveTrial, 0},
          {Setting::Revive, 1}, {Setting::UltimateWithD, 1}, {Setting::UltimateMidLane, 1},
          {Setting::KeepAwake, 1}},
         ""},
        {"some keys, LF, any case, spaces, comments",
         "; mine\n  [SETTINGS] \n hero \t= 2 \n; LobbyWait=9\nlobbywait=0\n\nULTIMATESECONDS=+120\n",
         {{Setting::Hero, 2}, {Setting::LobbyWait, 0}, {Setting::UltimateSeconds, 120}}, ""},
        {"not a number", "[settings]\nLobbyWait=abc\nPickWait=5x\nUltimateSeconds=\nHero=冰女\n", {},
         "LobbyWait:not-a-number PickWait:not-a-number UltimateSeconds:not-a-number Hero:not-a-number "},
        {"out of range", "[settings]\nLobbyWait=-1\nPickWait=86401\nUltimateSeconds=99999999999999999999\n"
                         "Hero=0\n",
         {}, "LobbyWait:out-of-range PickWait:out-of-range UltimateSeconds:out-of-range Hero:out-of-range "},
        // 2^64 + 5, 2^65 + 60 and 2^64 + 1: a reader that wraps would take them for 5, 60 and 1.
        {"numbers past 64 bits do not wrap into range",
         "[settings]\nLobbyWait=18446744073709551621\nUltimateSeconds=36893488147419103292\n"
         "ForceMove=18446744073709551617\n",
         {}, "LobbyWait:out-of-range UltimateSeconds:out-of-range ForceMove:not-0-or-1 "},
        {"not 0 or 1", "[settings]\nForceMove=2\nRevive=yes\nExclusiveTrial=-1\nUltimateWithD=\n"
                       "UltimateMidLane=1\nKeepAwake=0\n",
         {{Setting::UltimateMidLane, 1}, {Setting::KeepAwake, 0}},
         "ForceMove:not-0-or-1 Revive:not-0-or-1 ExclusiveTrial:not-0-or-1 UltimateWithD:not-0-or-1 "},
        {"unknown key and a line without '='", "[settings]\nHeor=2\njust words\nHero=2\n",
         {{Setting::Hero, 2}}, "Heor:unknown-key just words:unknown-key "},
        {"a key twice: the first good one counts", "[settings]\nHero=x\nHero=2\nHero=1\n",
         {{Setting::Hero, 2}}, "Hero:not-a-number "},
        {"keys of other sections do not count",
         "LobbyWait=1\n[other]\nLobbyWait=2\n[settings]\nPickWait=4\n[addresses]\nUltimateSeconds=9\n",
         {{Setting::PickWait, 4}}, ""},
        {"byte order mark", "\xEF\xBB\xBF[settings]\r\nRevive=0\r\n", {{Setting::Revive, 0}}, ""},
        {"two [settings] sections", "[settings]\nHero=2\n[addresses]\n[Settings]\nRevive=0\n",
         {{Setting::Hero, 2}, {Setting::Revive, 0}}, ""},
        {"spaces and tabs inside the brackets", "[addresses]\r\n[ settings ]\r\nHero=2\r\n[\tSettings\t]\r\nRevive=0\r\n",
         {{Setting::Hero, 2}, {Setting::Revive, 0}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsRead read = ParseSettings(c.bytes);
        EXPECT_EQ(Text(read.values), Text(With(c.values)));
        std::string found;
        for (Setting s : AllSettings)
            if (c.values.count(s)) found += std::string(SettingKey(s)) + " ";
        EXPECT_EQ(FoundText(read), found);
        EXPECT_EQ(ProblemsText(read), c.problems);
    }
}

// The icon menu's item has no box to fall back on: whatever the file says
// other than 0 or 1 leaves the system kept awake, as on a first start.
TEST(SettingsFile, KeepAwakeIsReadAsOnUnlessTheFileSaysOffExactly) {
    const struct {
        const char* line;
        bool found;
        int32_t value;
        const char* problems;
    } rows[] = {
        {"", false, 1, ""},
        {"KeepAwake=0", true, 0, ""},
        {"KeepAwake=1", true, 1, ""},
        {" keepawake \t= 0 ", true, 0, ""},
        {"KEEPAWAKE=+0", true, 0, ""},
        {"KeepAwake=00", true, 0, ""},
        {"KeepAwake=2", false, 1, "KeepAwake:not-0-or-1 "},
        {"KeepAwake=-1", false, 1, "KeepAwake:not-0-or-1 "},
        {"KeepAwake=off", false, 1, "KeepAwake:not-0-or-1 "},
        {"KeepAwake=", false, 1, "KeepAwake:not-0-or-1 "},
        {"KeepAwake=0 1", false, 1, "KeepAwake:not-0-or-1 "},
        {"KeepAwake=18446744073709551616", false, 1, "KeepAwake:not-0-or-1 "},
        {"Keep Awake=0", false, 1, "Keep Awake:unknown-key "},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        const SettingsRead read = ParseSettings(std::string("[settings]\r\n") + r.line + "\r\n");
        EXPECT_EQ(read.found[static_cast<int>(Setting::KeepAwake)], r.found);
        EXPECT_EQ(read.values[Setting::KeepAwake], r.value);
        EXPECT_EQ(ProblemsText(read), r.problems);
    }
    // Saved as the item stands, and only its line changes.
    EXPECT_EQ(RewriteSettings(DefaultsSection, With({{Setting::KeepAwake, 0}})),
              std::string(DefaultsSection).replace(std::string(DefaultsSection).find("KeepAwake=1"), 11,
                                                    "KeepAwake=0"));
}

TEST(SettingsFile, SaveChangesOnlyTheSettingsLines) {
    struct Case {
        const char* what;
        std::string before;
        SettingValues values;
        std::string after;
    } const cases[] = {
        {"no file: [settings] alone, CR LF", "", DefaultSettings(), DefaultsSection},
        {"same values: the very same bytes, spellings and all",
         "; 我的设置\r\n[settings]\r\n hero = 1 \r\nLOBBYWAIT=05\r\nPickWait=+3\r\nUltimateSeconds=60\r\n"
         "ForceMove=0\r\nExclusiveTrial=0\r\nRevive=1\r\nUltimateWithD=1\r\nUltimateMidLane=1\r\nKeepAwake=1\r\n",
         DefaultSettings(),
         "; 我的设置\r\n[settings]\r\n hero = 1 \r\nLOBBYWAIT=05\r\nPickWait=+3\r\nUltimateSeconds=60\r\n"
         "ForceMove=0\r\nExclusiveTrial=0\r\nRevive=1\r\nUltimateWithD=1\r\nUltimateMidLane=1\r\nKeepAwake=1\r\n"},
        {"[addresses] and comments before and after, CR LF",
         "; 补丁之后的地址\r\n[addresses]\r\nLobbyFlag=017998B4\r\n\r\n; settings below\r\n[settings]\r\n"
         "; 英雄\r\nHero=1\r\n  LobbyWait = 5  \r\nRevive=1\r\n\r\n; more addresses\r\n[addresses2]\r\nX=1\r\n",
         With({{Setting::Hero, 2}, {Setting::LobbyWait, 0}}),
         "; 补丁之后的地址\r\n[addresses]\r\nLobbyFlag=017998B4\r\n\r\n; settings below\r\n[settings]\r\n"
         "; 英雄\r\nHero=2\r\nLobbyWait=0\r\nRevive=1\r\nPickWait=3\r\nUltimateSeconds=60\r\nForceMove=0\r\n"
         "ExclusiveTrial=0\r\nUltimateWithD=1\r\nUltimateMidLane=1\r\nKeepAwake=1\r\n\r\n; more addresses\r\n"
         "[addresses2]\r\nX=1\r\n"},
        {"LF file: added lines end with LF too",
         "[settings]\nHero=1\n[addresses]\nLobbyFlag=017998B4\n", With({{Setting::Hero, 2}}),
         "[settings]\nHero=2\nLobbyWait=5\nPickWait=3\nUltimateSeconds=60\nForceMove=0\nExclusiveTrial=0\n"
         "Revive=1\nUltimateWithD=1\nUltimateMidLane=1\nKeepAwake=1\n[addresses]\nLobbyFlag=017998B4\n"},
        {"no section: added at the end after a blank line", AddressLines, DefaultSettings(),
         std::string(AddressLines) + "\r\n" + DefaultsSection},
        {"no section, last line without a break, LF",
         "[addresses]\nLobbyFlag=017998B4", With({{Setting::Revive, 0}}),
         "[addresses]\nLobbyFlag=017998B4\n\n[settings]\nHero=1\nLobbyWait=5\nPickWait=3\nUltimateSeconds=60\n"
         "ForceMove=0\nExclusiveTrial=0\nRevive=0\nUltimateWithD=1\nUltimateMidLane=1\nKeepAwake=1\n"},
        {"no section, the last line blank: no second blank line",
         std::string(AddressLines) + "\r\n", DefaultSettings(), std::string(AddressLines) + "\r\n" + DefaultsSection},
        {"no section, the last line spaces without a break", "[addresses]\nLobbyFlag=017998B4\n  ",
         DefaultSettings(),
         "[addresses]\nLobbyFlag=017998B4\n  \n[settings]\nHero=1\nLobbyWait=5\nPickWait=3\nUltimateSeconds=60\n"
         "ForceMove=0\nExclusiveTrial=0\nRevive=1\nUltimateWithD=1\nUltimateMidLane=1\nKeepAwake=1\n"},
        {"the header is the last line, without a break", "[settings]", DefaultSettings(), DefaultsSection},
        {"bad values and unknown keys: the bad ones rewritten, the unknown kept",
         "[settings]\r\nHero=9\r\nMyNote=keep me\r\nLobbyWait=abc\r\n", DefaultSettings(),
         "[settings]\r\nHero=1\r\nMyNote=keep me\r\nLobbyWait=5\r\nPickWait=3\r\nUltimateSeconds=60\r\n"
         "ForceMove=0\r\nExclusiveTrial=0\r\nRevive=1\r\nUltimateWithD=1\r\nUltimateMidLane=1\r\nKeepAwake=1\r\n"},
        {"a key twice: both lines take the value",
         std::string(DefaultsSection) + "Hero=1\r\n", With({{Setting::Hero, 2}}),
         "[settings]\r\nHero=2\r\nLobbyWait=5\r\nPickWait=3\r\nUltimateSeconds=60\r\nForceMove=0\r\n"
         "ExclusiveTrial=0\r\nRevive=1\r\nUltimateWithD=1\r\nUltimateMidLane=1\r\nKeepAwake=1\r\nHero=2\r\n"},
        {"byte order mark stays first",
         "\xEF\xBB\xBF; x\r\n[addresses]\r\n", DefaultSettings(),
         std::string("\xEF\xBB\xBF; x\r\n[addresses]\r\n\r\n") + DefaultsSection},
        {"two [settings]: each key where it stands, missing ones in the first",
         "[settings]\nHero=1\n[addresses]\n[settings]\nRevive=1\n", With({{Setting::Revive, 0}}),
         "[settings]\nHero=1\nLobbyWait=5\nPickWait=3\nUltimateSeconds=60\nForceMove=0\nExclusiveTrial=0\n"
         "UltimateWithD=1\nUltimateMidLane=1\nKeepAwake=1\n[addresses]\n[settings]\nRevive=0\n"},
        {"last line ends in a lone CR, CR LF file: ended with CR LF before the section",
         "[addresses]\r\nLobbyFlag=017998B4\r\nInMatchFlag=01118CBC\r", DefaultSettings(),
         std::string("[addresses]\r\nLobbyFlag=017998B4\r\nInMatchFlag=01118CBC\r\n\r\n") + DefaultsSection},
        {"last line ends in a lone CR, LF file: ended with LF",
         "[addresses]\nInMatchFlag=01118CBC\r", With({{Setting::Hero, 2}}),
         "[addresses]\nInMatchFlag=01118CBC\n\n[settings]\nHero=2\nLobbyWait=5\nPickWait=3\nUltimateSeconds=60\n"
         "ForceMove=0\nExclusiveTrial=0\nRevive=1\nUltimateWithD=1\nUltimateMidLane=1\nKeepAwake=1\n"},
        {"one line ending in a lone CR: the break Notepad expects", "[addresses]\r", DefaultSettings(),
         std::string("[addresses]\r\n\r\n") + DefaultsSection},
        {"a [settings] entry ends in a lone CR, keys added after it",
         "[settings]\r\nHero=1\r", With({{Setting::Hero, 2}}),
         "[settings]\r\nHero=2\r\nLobbyWait=5\r\nPickWait=3\r\nUltimateSeconds=60\r\nForceMove=0\r\n"
         "ExclusiveTrial=0\r\nRevive=1\r\nUltimateWithD=1\r\nUltimateMidLane=1\r\nKeepAwake=1\r\n"},
        {"a lone CR at the very end with nothing after it stays",
         std::string(DefaultsSection) + "; end\r", With({{Setting::Hero, 2}}),
         "[settings]\r\nHero=2\r\nLobbyWait=5\r\nPickWait=3\r\nUltimateSeconds=60\r\nForceMove=0\r\n"
         "ExclusiveTrial=0\r\nRevive=1\r\nUltimateWithD=1\r\nUltimateMidLane=1\r\nKeepAwake=1\r\n; end\r"},
        {"a lone CR inside a comment: part of the line, kept",
         "; 旧的\r注释\r\n[addresses]\r\nLobbyFlag=017998B4\r\n", DefaultSettings(),
         std::string("; 旧的\r注释\r\n[addresses]\r\nLobbyFlag=017998B4\r\n\r\n") + DefaultsSection},
        {"a lone CR inside a [settings] line: one bad entry, rewritten whole",
         "[settings]\r\nHero=2\rRevive=0\r\n", With({{Setting::Revive, 0}}),
         "[settings]\r\nHero=1\r\nLobbyWait=5\r\nPickWait=3\r\nUltimateSeconds=60\r\nForceMove=0\r\n"
         "ExclusiveTrial=0\r\nRevive=0\r\nUltimateWithD=1\r\nUltimateMidLane=1\r\nKeepAwake=1\r\n"},
        {"a ']' that is a GBK second byte closes no section",
         "[settings]\r\n[\x81]\r\nHero=1\r\n", With({{Setting::Hero, 2}}),
         "[settings]\r\n[\x81]\r\nHero=2\r\nLobbyWait=5\r\nPickWait=3\r\nUltimateSeconds=60\r\n"
         "ForceMove=0\r\nExclusiveTrial=0\r\nRevive=1\r\nUltimateWithD=1\r\nUltimateMidLane=1\r\nKeepAwake=1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string after = RewriteSettings(c.before, c.values);
        EXPECT_EQ(after, c.after) << HexBytes(after);
        EXPECT_EQ(Text(ParseSettings(after).values), Text(c.values));
        // Saving again changes nothing more.
        EXPECT_EQ(RewriteSettings(after, c.values), after);
        // The addresses read the same, and the file stays acceptable.
        AddressFile was = ParseAddressFile(c.before), now = ParseAddressFile(after);
        EXPECT_EQ(now.valid, was.valid);
        for (int i = 0; i < PlaceCount; ++i) EXPECT_EQ(now.addresses[i], was.addresses[i]);
    }
}

namespace {
// The program's folder holds only what each test puts there.
class SettingsSave : public Timeline {
protected:
    void SetUp() override {
        Timeline::SetUp();
        sim::ResetFiles();
    }
    void TearDown() override { sim::ResetFiles(); }
    std::map<std::string, std::string>& Folder() { return sim::Files(); }
    std::vector<std::string> Changes() { return sim::FileChanges(); }
};

// ResetFiles() gives the program the process id 1000.
const std::vector<std::string> WriteThenMove = {"write aobing.ini.1000.tmp", "move aobing.ini.1000.tmp aobing.ini"};

std::vector<std::string> LogWhats() {
    std::vector<std::string> log;
    for (const sim::Entry& e : sim::LogLines()) log.push_back(e.what);
    return log;
}

// A valid file of exactly size bytes: addresses, then comment lines.
std::string FileOfSize(size_t size, const std::string& start = AddressLines) {
    std::string bytes = start;
    while (bytes.size() + 2 < size) {
        // Lines of up to 200 bytes, none left shorter than a line break.
        const size_t rest = size - bytes.size() - 2;
        const size_t line = rest <= 200 ? rest : std::min<size_t>(rest - 3, 200);
        bytes += (line == 1 ? std::string(";") : "; " + std::string(line - 2, 'x')) + "\r\n";
    }
    return bytes;
}
}  // namespace

TEST_F(SettingsSave, NewFileGoesThroughTheTemporaryOne) {
    SaveSettings(AllChanged);
    EXPECT_EQ(Changes(), WriteThenMove);
    ASSERT_EQ(Folder().size(), 1u);
    EXPECT_EQ(Folder()["aobing.ini"], RewriteSettings("", AllChanged));
    EXPECT_EQ(LoadSettings().values[Setting::Hero], 2);
}

TEST_F(SettingsSave, FileThatIsNotTheProgramsToRewriteIsLeftAlone) {
    struct Case {
        const char* what;
        std::string bytes;
        bool unreadable;
        std::vector<std::string> log;
    } const cases[] = {
        {"rejected by the address rules", "[addresses]\r\nLobbyFlag=BAD\r\n[settings]\r\nHero=1\r\n", false,
         {"error what=settings-save reason=addresses-rejected"}},
        {"an entry before any section", "Hero=1\r\n[settings]\r\n", false,
         {"error what=settings-save reason=addresses-rejected"}},
        {"there but unreadable", "", true, {"error what=settings-save reason=unreadable"}},
        {"larger than 64 KiB", "[settings]\r\nHero=1\r\n" + std::string(70000, ';') + "\r\n", false,
         {"error what=settings-save reason=addresses-rejected"}},
        {"saved as UTF-16", std::string("\xFF\xFE[\0s\0]\0", 8), false,
         {"error what=settings-save reason=addresses-rejected"}},
        {"already holding these values", RewriteSettings(AddressLines, AllChanged), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Folder()["aobing.ini"] = c.bytes;
        sim::SetUnreadable("aobing.ini", c.unreadable);
        SaveSettings(AllChanged);
        EXPECT_EQ(Changes(), std::vector<std::string>{});
        EXPECT_EQ(Folder()["aobing.ini"], c.bytes);
        std::vector<std::string> log;
        for (const sim::Entry& e : sim::LogLines()) log.push_back(e.what);
        EXPECT_EQ(log, c.log);
    }
}

// A program killed during a save: the next start reads the old file whole,
// whichever step the kill came in.
TEST_F(SettingsSave, SaveCutShortLeavesTheOldFileWhole) {
    const std::string old = std::string("; mine\r\n") + AddressLines + DefaultsSection;
    const std::string saved = RewriteSettings(old, AllChanged);
    for (int cut : {1, 2}) {
        SCOPED_TRACE(cut == 1 ? "killed while writing the temporary file" : "killed before the replace");
        SetUp();
        Folder()["aobing.ini"] = old;
        sim::CutFileChangeAt(cut);
        SaveSettings(AllChanged);
        EXPECT_EQ(Changes(), WriteThenMove);
        EXPECT_EQ(Folder()["aobing.ini"], old);
        EXPECT_TRUE(ParseAddressFile(Folder()["aobing.ini"]).valid);
        EXPECT_EQ(Text(LoadSettings().values), Text(DefaultSettings()));

        // The next run saves over the leftover.
        sim::CutFileChangeAt(0);
        SaveSettings(AllChanged);
        EXPECT_EQ(Folder()["aobing.ini"], saved);
        EXPECT_EQ(Folder().count("aobing.ini.1000.tmp"), 0u);
    }
}

TEST_F(SettingsSave, FolderThatCannotBeWrittenIsLoggedAndLeavesNoLeftover) {
    for (const char* kind : {"write", "move"}) {
        SCOPED_TRACE(kind);
        SetUp();
        Folder()["aobing.ini"] = AddressLines;
        sim::FailFileChangesWith(5, kind);  // ERROR_ACCESS_DENIED
        SaveSettings(AllChanged);
        EXPECT_EQ(Folder()["aobing.ini"], AddressLines);
        EXPECT_EQ(Folder().count("aobing.ini.1000.tmp"), 0u);
        ASSERT_EQ(sim::LogLines().size(), 1u);
        EXPECT_EQ(sim::LogLines()[0].what, "error what=settings-save code=5");
    }
}

TEST_F(SettingsSave, EachUnusedLineIsLoggedOnceAtLoad) {
    Folder()["aobing.ini"] = "[settings]\r\nHero=3\r\nLobbyWait=abc\r\nRevive=0\r\nColour=red\r\n";
    SettingsRead read = LoadSettings();
    EXPECT_EQ(read.values[Setting::Revive], 0);
    std::vector<std::string> log;
    for (const sim::Entry& e : sim::LogLines()) log.push_back(e.what);
    EXPECT_EQ(log, (std::vector<std::string>{
                       "error what=settings-value key=Hero reason=out-of-range 3",
                       "error what=settings-value key=LobbyWait reason=not-a-number abc",
                       "error what=settings-key Colour",
                   }));
}

// A file up to the size limit is read; one over it is refused whole, its
// settings too: only its start is read, and a cut-off last line must not
// pass for a value.
TEST_F(SettingsSave, FileIsReadUpToTheSizeLimit) {
    const std::string head = "[settings]\r\nHero=2\r\nRevive=0\r\n";
    // A comment line fills the file to the size wanted.
    auto fileOf = [&](size_t size) { return head + std::string(size - head.size() - 2, ';') + "\r\n"; };
    const SettingValues kept = With({{Setting::Hero, 2}, {Setting::Revive, 0}});
    const std::vector<std::string> refused = {"error what=settings-load reason=too-large"};
    const struct Case {
        size_t size;
        SettingValues values;
        std::vector<std::string> log;
    } cases[] = {
        {AddressFileLimit - 1, kept, {}},
        {AddressFileLimit, kept, {}},
        {AddressFileLimit + 1, DefaultSettings(), refused},
        {70000, DefaultSettings(), refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        SetUp();
        Folder()["aobing.ini"] = fileOf(c.size);
        ASSERT_EQ(Folder()["aobing.ini"].size(), c.size);
        SettingsRead read = LoadSettings();
        EXPECT_EQ(Text(read.values), Text(c.values));
        std::vector<std::string> log;
        for (const sim::Entry& e : sim::LogLines()) log.push_back(e.what);
        EXPECT_EQ(log, c.log);
    }
}

// The next start's reading applied to what a save would write: each row is
// a text that start would refuse or read otherwise.
TEST(SettingsFile, SavedTextProblemReadsAsTheStartDoes) {
    const std::string good = std::string(AddressLines) + "\r\n" + DefaultsSection;
    std::string otherValue = good;
    otherValue.replace(otherValue.find("Revive=1"), 8, "Revive=0");
    std::string missingKey = good;
    missingKey.erase(missingKey.find("PickWait=3\r\n"), 12);
    std::string otherAddress = good;
    otherAddress.replace(otherAddress.find("017998B4"), 8, "017998B8");
    const struct {
        const char* what;
        std::string text;
        const char* problem;
    } cases[] = {
        {"the addresses and every setting as they were", good, nullptr},
        {"exactly at the size limit", FileOfSize(AddressFileLimit, good), nullptr},
        {"one byte over the size limit", FileOfSize(AddressFileLimit + 1, good), "too-large"},
        // What a save once made of a last line ending in a lone CR.
        {"a CR glued to an address", "[addresses]\r\nLobbyFlag=017998B4\r\nInMatchFlag=01118CBC\r\r\n\r\n" +
                                         std::string(DefaultsSection), "addresses"},
        {"another address than before", otherAddress, "addresses"},
        {"an address dropped", std::string(DefaultsSection), "addresses"},
        {"a setting with another value", otherValue, "settings"},
        {"a setting missing", missingKey, "settings"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const char* problem = SavedTextProblem(AddressLines, c.text, DefaultSettings());
        EXPECT_STREQ(problem ? problem : "none", c.problem ? c.problem : "none");
    }
}

// A file that the start takes must still be taken after the save: a save
// that would push it past 64 KiB writes nothing at all.
TEST_F(SettingsSave, SaveThatWouldPassTheSizeLimitWritesNothing) {
    const size_t growth = RewriteSettings(FileOfSize(1000), DefaultSettings()).size() - 1000;
    std::string withSettings = FileOfSize(AddressFileLimit - 1, std::string(AddressLines) + DefaultsSection);
    const struct {
        const char* what;
        std::string bytes;
        SettingValues values;
        bool saved;
    } cases[] = {
        {"1 byte below the limit, no [settings] yet", FileOfSize(AddressFileLimit - 1), DefaultSettings(), false},
        {"65,400 bytes, no [settings] yet", FileOfSize(65400), DefaultSettings(), false},
        {"the section lands exactly on the limit", FileOfSize(AddressFileLimit - growth), DefaultSettings(), true},
        {"a longer value pushes it over", withSettings, With({{Setting::LobbyWait, 86400}}), false},
        {"a value of the same length keeps it below", withSettings, With({{Setting::LobbyWait, 7}}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        ASSERT_TRUE(ParseAddressFile(c.bytes).valid);
        Folder()["aobing.ini"] = c.bytes;
        SaveSettings(c.values);
        if (c.saved) {
            EXPECT_EQ(Changes(), WriteThenMove);
            EXPECT_LE(Folder()["aobing.ini"].size(), AddressFileLimit);
            EXPECT_EQ(Text(LoadSettings().values), Text(c.values));
        } else {
            EXPECT_EQ(Changes(), std::vector<std::string>{});
            EXPECT_EQ(Folder()["aobing.ini"], c.bytes);
            EXPECT_EQ(LogWhats(), std::vector<std::string>{"error what=settings-save reason=too-large"});
        }
        EXPECT_TRUE(ParseAddressFile(Folder()["aobing.ini"]).valid);
    }
}

// The file a save leaves is one the next start takes, with the same
// addresses: the last line that ends in a lone CR, as a player's editor
// may leave it.
TEST_F(SettingsSave, LastLineEndingInALoneCrStaysReadable) {
    for (const char* bytes : {"[addresses]\r\nLobbyFlag=017998B4\r\nInMatchFlag=01118CBC\r",
                              "[addresses]\nLobbyFlag=017998B4\nInMatchFlag=01118CBC\r"}) {
        SCOPED_TRACE(HexBytes(bytes));
        SetUp();
        Folder()["aobing.ini"] = bytes;
        SaveSettings(AllChanged);
        EXPECT_EQ(Changes(), WriteThenMove);
        EXPECT_EQ(LogWhats(), std::vector<std::string>{"settings saved=1"});
        const AddressFile file = ParseAddressFile(Folder()["aobing.ini"]);
        ASSERT_TRUE(file.valid) << HexBytes(Folder()["aobing.ini"]);
        EXPECT_EQ(file.addresses[static_cast<int>(GamePlace::InMatchFlag)], "01118CBC");
        EXPECT_EQ(Text(LoadSettings().values), Text(AllChanged));
    }
}

// Two copies of the program in one folder, the second saving while the
// first's new text waits in its temporary file: each has a file of its own,
// so neither takes, cuts or deletes the other's, and both saves land.
TEST_F(SettingsSave, TwoCopiesSaveThroughTemporaryFilesOfTheirOwn) {
    Folder()["aobing.ini"] = AddressLines;
    const SettingValues firstValues = With({{Setting::Hero, 2}});
    std::string firstTemporary, secondTemporary, firstSawOwnFile;
    sim::SetOwnProcessId(1200);
    sim::AfterFileChange(1, [&] {
        firstSawOwnFile = Folder()["aobing.ini.1200.tmp"];
        sim::SetOwnProcessId(3400);
        secondTemporary = SettingsTempFileName();
        SaveSettings(AllChanged);
        sim::SetOwnProcessId(1200);
    });
    firstTemporary = SettingsTempFileName();
    SaveSettings(firstValues);
    EXPECT_NE(firstTemporary, secondTemporary);
    EXPECT_EQ(firstSawOwnFile, RewriteSettings(AddressLines, firstValues));
    EXPECT_EQ(Changes(), (std::vector<std::string>{
                             "write aobing.ini.1200.tmp",
                             "write aobing.ini.3400.tmp",
                             "move aobing.ini.3400.tmp aobing.ini",
                             "move aobing.ini.1200.tmp aobing.ini",
                         }));
    EXPECT_EQ(LogWhats(), (std::vector<std::string>{"settings saved=1", "settings saved=1"}));
    // The last to replace the file wins, whole; nothing is left behind.
    EXPECT_EQ(Folder()["aobing.ini"], RewriteSettings(AddressLines, firstValues));
    EXPECT_EQ(Folder().size(), 1u);
}

// Whether a save could work, asked at start without a save: what would
// keep a save from landing says no, and the question changes no file.
TEST_F(SettingsSave, WhetherASaveCouldLandIsTriedWithoutChangingAnything) {
    const struct {
        const char* what;
        bool present;
        bool unreadable;
        const char* failing;  // "write", "move" or ""
        const char* unreadableName;
        bool could;
    } cases[] = {
        {"no file, the folder takes new files", false, false, "", "", true},
        {"a file that can be replaced", true, false, "", "", true},
        {"no file, and no new file can be made", false, false, "write", "", false},
        {"a file held so that it cannot be replaced", true, false, "move", "", false},
        {"no file: nothing to replace", false, false, "move", "", true},
        {"a file that cannot be read", true, true, "", "", false},
        {"the temporary name taken by a folder", true, false, "", "aobing.ini.1000.tmp", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        if (c.present) Folder()["aobing.ini"] = AddressLines;
        sim::SetUnreadable("aobing.ini", c.unreadable);
        sim::SetUnreadable(c.unreadableName, true);
        sim::FailFileChangesWith(5, c.failing);
        const auto before = Folder();
        EXPECT_EQ(SettingsCanBeSaved(), c.could);
        EXPECT_EQ(Changes(), std::vector<std::string>{});
        EXPECT_EQ(Folder(), before);
    }
}
