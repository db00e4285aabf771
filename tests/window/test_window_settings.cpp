// The main window's settings in aobing.ini, inside the test process: which
// box each key is saved from and restored into (the boxes found by the
// caption the player reads), the range a typed number is kept in, and the
// moments a save happens: checking 启动1 and closing the window. The stop
// key's save is in test_stopkey.cpp.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "app/controls.h"
#include "app/mainwindow.h"
#include "app/properties.h"
#include "app/settings.h"
#include "app/windowclasses.h"
#include "app/windowlife.h"
#include "bot/power.h"
#include "bot/settingsfile.h"
#include "bot/steps.h"
#include "gameio/services.h"
#include "gameio/waits.h"
#include "support/programs.h"

namespace {
HWND Main() { return (HWND)(intptr_t)MainWindowHandle(); }
HWND Window(Control c) { return (HWND)(intptr_t)ControlHandle(c); }

// The check boxes that are kept, by what the player reads beside them.
struct KeptBox {
    Setting setting;
    const char* caption;
};
const KeptBox KeptBoxes[] = {
    {Setting::ForceMove, "人物强力移动模式(不支持后台)"},
    {Setting::ExclusiveTrial, "自动试用专属(奥特曼、冰女)"},
    {Setting::Revive, "死亡自动复活(F技能)"},
    {Setting::UltimateWithD, "扔R开D技能"},
    {Setting::UltimateMidLane, "中路扔R"},
};
const int KeptBoxCount = sizeof(KeptBoxes) / sizeof(KeptBoxes[0]);
// The edit boxes, by their place in the window (each has its label beside it).
const struct {
    Setting setting;
    Control box;
} KeptEdits[] = {
    {Setting::LobbyWait, 编辑框1},
    {Setting::PickWait, 编辑框2},
    {Setting::UltimateSeconds, 编辑框3},
};

// The control whose caption this is; ControlCount when none has it.
Control Captioned(const char* caption) {
    for (int32_t c = 0; c < ControlCount; ++c) {
        HWND w = Window(static_cast<Control>(c));
        char text[128] = {};
        if (w && GetWindowTextA(w, text, sizeof(text)) && std::string(text) == caption)
            return static_cast<Control>(c);
    }
    return ControlCount;
}

std::string Names(const SettingsRead& read) {
    std::string out;
    for (int32_t s = 0; s < SettingCount; ++s)
        out += std::string(SettingKey(static_cast<Setting>(s))) + "=" +
               (read.found[s] ? std::to_string(read.values.values[s]) : "-") + " ";
    for (const SettingProblem& p : read.problems) out += p.key + ":" + p.reason + " ";
    return out;
}

class WindowSettings : public ::testing::Test {
protected:
    // One main window serves the tests in turn (each destruction waits for
    // the X server); a test that closes it leaves the next to load a new one.
    void SetUp() override {
        SetWindowEventsEnabled(false);
        ASSERT_TRUE(RegisterWindowClasses());
        dir = MakeScratchDir("windowsettings");
        ASSERT_TRUE(SetCurrentDirectoryA(dir.c_str()));
        // The icon menu's item as at a program's start.
        ResetPowerState();
        if (!Main()) {
            // A new main window starts as the program's only one does.
            ResetStepRules();
            ResumeWaits();
            LoadMainWindow();
        }
        ASSERT_NE(Main(), nullptr);
        Pump(30);
        for (const KeptBox& k : KeptBoxes) ASSERT_NE(Captioned(k.caption), ControlCount) << k.caption;
    }
    void TearDown() override {
        SetWindowEventsEnabled(false);
        WriteChecked(启动1, false);
        for (Control timer : {D技能CD, 自动扔R, 固定30秒, 判断游戏}) WritePeriod(timer, 0);
        Pump(20);
        SetCurrentDirectoryA("C:\\");
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((dir + "\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                    DeleteFileA((dir + "\\" + found.cFileName).c_str());
            } while (FindNextFileA(search, &found));
            FindClose(search);
        }
        RemoveDirectoryA(dir.c_str());
    }
    SettingsRead Saved() const { return ParseSettings(ReadFileBytes(dir + "\\aobing.ini")); }
    // Every kept box as the player would set it.
    void SetBoxes(const int32_t checked[KeptBoxCount], bool iceGirl, const char* edits[3]) {
        for (int i = 0; i < KeptBoxCount; ++i) WriteChecked(Captioned(KeptBoxes[i].caption), checked[i] != 0);
        WriteChecked(单选框1, !iceGirl);
        WriteChecked(单选框2, iceGirl);
        for (int i = 0; i < 3; ++i) WriteText(KeptEdits[i].box, edits[i]);
    }
    std::string dir;
};

// One box checked at a time, then none and all: a key saved from another
// box, or the same box saved under two keys, shows in one of the rows.
std::vector<std::vector<int32_t>> OneAtATime(int32_t on) {
    std::vector<std::vector<int32_t>> rows;
    for (int k = 0; k < KeptBoxCount; ++k) {
        std::vector<int32_t> row(KeptBoxCount, 1 - on);
        row[k] = on;
        rows.push_back(row);
    }
    return rows;
}
}  // namespace

TEST_F(WindowSettings, EachBoxIsSavedUnderItsOwnKey) {
    std::vector<std::vector<int32_t>> rows = OneAtATime(1);
    rows.push_back(std::vector<int32_t>(KeptBoxCount, 0));
    rows.push_back(std::vector<int32_t>(KeptBoxCount, 1));
    const char* edits[3] = {"7", "0", "86400"};
    for (size_t r = 0; r < rows.size(); ++r) {
        const bool iceGirl = r % 2 == 1;
        SetBoxes(rows[r].data(), iceGirl, edits);
        SaveWindowSettings();
        SettingValues expected = DefaultSettings();
        for (int i = 0; i < KeptBoxCount; ++i) expected[KeptBoxes[i].setting] = rows[r][i];
        expected[Setting::Hero] = iceGirl ? HeroIceGirlSetting : HeroUltramanSetting;
        expected[Setting::LobbyWait] = 7;
        expected[Setting::PickWait] = 0;
        expected[Setting::UltimateSeconds] = 86400;
        SettingsRead want;
        want.values = expected;
        for (bool& f : want.found) f = true;
        EXPECT_EQ(Names(Saved()), Names(want)) << "row " << r;
    }
}

// Kept as the automation reads the box, inside the range the next start
// accepts: a value it would refuse would cost the player the setting.
TEST_F(WindowSettings, TypedNumbersAreSavedInsideTheirRange) {
    const struct {
        const char* typed;
        int32_t saved;
    } cases[] = {
        {"-5", 0}, {"-1", 0}, {"-2147483648", 0}, {"0", 0}, {"12", 12},
        {"86400", 86400}, {"86401", 86400}, {"2147483647", 86400}, {"abc", 0}, {"", 0},
    };
    const int32_t checked[KeptBoxCount] = {0, 0, 1, 1, 1};
    for (const auto& c : cases) {
        const char* edits[3] = {c.typed, c.typed, c.typed};
        SetBoxes(checked, false, edits);
        SaveWindowSettings();
        SettingsRead read = Saved();
        for (const auto& e : KeptEdits) {
            EXPECT_TRUE(read.found[static_cast<int32_t>(e.setting)]) << "typed \"" << c.typed << "\"";
            EXPECT_EQ(read.values[e.setting], c.saved) << SettingKey(e.setting) << " typed \"" << c.typed << "\"";
        }
        EXPECT_TRUE(read.problems.empty()) << "typed \"" << c.typed << "\": " << Names(read);
    }
}

TEST_F(WindowSettings, EachKeyIsRestoredIntoItsOwnBox) {
    std::vector<std::vector<int32_t>> rows = OneAtATime(1);
    for (const auto& row : OneAtATime(0)) rows.push_back(row);
    for (size_t r = 0; r < rows.size(); ++r) {
        const bool iceGirl = r % 2 == 0;
        SettingValues values = DefaultSettings();
        for (int i = 0; i < KeptBoxCount; ++i) values[KeptBoxes[i].setting] = rows[r][i];
        values[Setting::Hero] = iceGirl ? HeroIceGirlSetting : HeroUltramanSetting;
        values[Setting::LobbyWait] = 11 + static_cast<int32_t>(r);
        values[Setting::PickWait] = 0;
        values[Setting::UltimateSeconds] = 86400;
        ASSERT_TRUE(WriteBytesToFile(dir + "\\aobing.ini", {RewriteSettings("", values)}));
        // Every box starts opposite to what the file holds, so that a box
        // left alone shows too.
        int32_t opposite[KeptBoxCount];
        for (int i = 0; i < KeptBoxCount; ++i) opposite[i] = 1 - rows[r][i];
        const char* edits[3] = {"5", "3", "60"};
        SetBoxes(opposite, !iceGirl, edits);

        ApplySavedSettings();
        for (int i = 0; i < KeptBoxCount; ++i)
            EXPECT_EQ(ReadChecked(Captioned(KeptBoxes[i].caption)), rows[r][i])
                << KeptBoxes[i].caption << " row " << r;
        EXPECT_EQ(ReadChecked(单选框2), iceGirl ? 1 : 0) << "row " << r;
        EXPECT_EQ(ReadChecked(单选框1), iceGirl ? 0 : 1) << "row " << r;
        EXPECT_EQ(ReadText(编辑框1), std::to_string(11 + r));
        EXPECT_EQ(ReadText(编辑框2), "0");
        EXPECT_EQ(ReadText(编辑框3), "86400");
        EXPECT_EQ(ReadChecked(启动1), 0) << "the start box is never restored";
    }
}

TEST_F(WindowSettings, KeysMissingFromTheFileLeaveTheirBoxesAlone) {
    ASSERT_TRUE(WriteBytesToFile(dir + "\\aobing.ini", {"[settings]\r\nRevive=0\r\nPickWait=9\r\n"}));
    const int32_t checked[KeptBoxCount] = {1, 1, 1, 1, 0};
    const char* edits[3] = {"4", "3", "2"};
    SetBoxes(checked, true, edits);
    ApplySavedSettings();
    const int32_t now[KeptBoxCount] = {1, 1, 0, 1, 0};
    for (int i = 0; i < KeptBoxCount; ++i)
        EXPECT_EQ(ReadChecked(Captioned(KeptBoxes[i].caption)), now[i]) << KeptBoxes[i].caption;
    EXPECT_EQ(ReadChecked(单选框2), 1);
    EXPECT_EQ(ReadText(编辑框1), "4");
    EXPECT_EQ(ReadText(编辑框2), "9");
    EXPECT_EQ(ReadText(编辑框3), "2");
}

// Kept as the player starts with them (a run that ends badly keeps them too);
// a stop saves nothing. Each click first changes a box, so the file tells
// which click saved.
TEST_F(WindowSettings, CheckingTheStartBoxSavesAndUncheckingDoesNot) {
    SetWindowEventsEnabled(true);
    // No lobby wait: with no game the lobby step then ends at once.
    WriteText(编辑框1, "0");
    const struct {
        const char* ultimate;
        int32_t revive;
        int32_t checkedAfter;
        const char* saved;  // UltimateSeconds in the file afterwards
    } clicks[] = {
        {"101", 0, 1, "101"},
        {"102", 1, 0, "101"},
    };
    for (const auto& c : clicks) {
        WriteText(编辑框3, c.ultimate);
        WriteChecked(Captioned("死亡自动复活(F技能)"), c.revive != 0);
        SendMessageA(Window(启动1), BM_CLICK, 0, 0);
        Pump(50);
        ASSERT_EQ(ReadChecked(启动1), c.checkedAfter);
        SettingsRead read = Saved();
        EXPECT_TRUE(read.found[static_cast<int32_t>(Setting::UltimateSeconds)]) << "after " << c.ultimate;
        EXPECT_EQ(std::to_string(read.values[Setting::UltimateSeconds]), c.saved) << "after " << c.ultimate;
        EXPECT_EQ(read.values[Setting::Revive], 0) << "after " << c.ultimate;
    }
}

// Esc, the close button and the system menu all end in WM_CLOSE; what was
// changed since the start is kept.
TEST_F(WindowSettings, ClosingTheWindowSavesWhatItHolds) {
    const int32_t checked[KeptBoxCount] = {1, 0, 0, 0, 1};
    const char* edits[3] = {"21", "22", "23"};
    SetBoxes(checked, true, edits);
    SetWindowEventsEnabled(true);
    PostMessageA(Main(), WM_SYSCOMMAND, SC_CLOSE, 0);
    Pump(200);
    SetWindowEventsEnabled(false);
    ASSERT_EQ(Main(), nullptr);
    SettingValues expected = DefaultSettings();
    for (int i = 0; i < KeptBoxCount; ++i) expected[KeptBoxes[i].setting] = checked[i];
    expected[Setting::Hero] = HeroIceGirlSetting;
    expected[Setting::LobbyWait] = 21;
    expected[Setting::PickWait] = 22;
    expected[Setting::UltimateSeconds] = 23;
    SettingsRead want;
    want.values = expected;
    for (bool& f : want.found) f = true;
    EXPECT_EQ(Names(Saved()), Names(want));
}

// The icon menu's item has no control: it is saved from the automation's
// choice and restored into it, beside the boxes' keys.
TEST_F(WindowSettings, TheKeepAwakeItemIsSavedAndRestoredLikeTheBoxes) {
    for (bool chosen : {false, true, false}) {
        ChooseKeepAwake(chosen);
        SaveWindowSettings();
        const SettingsRead read = Saved();
        EXPECT_TRUE(read.found[static_cast<int32_t>(Setting::KeepAwake)]) << Names(read);
        EXPECT_EQ(read.values[Setting::KeepAwake], chosen ? 1 : 0) << Names(read);
        // Saved beside the boxes, not in the place of one.
        EXPECT_EQ(read.values[Setting::Revive], ReadChecked(Captioned("死亡自动复活(F技能)")));
    }
    const struct {
        const char* file;
        bool before;
        bool after;
    } rows[] = {
        {"[settings]\r\nKeepAwake=0\r\n", true, false},
        {"[settings]\r\nKeepAwake=1\r\n", false, true},
        {"[settings]\r\nKeepAwake=0\r\nRevive=1\r\n", true, false},
        // Not kept, or not 0 or 1: the item stays as the program started it.
        {"[settings]\r\nRevive=0\r\n", true, true},
        {"[settings]\r\nRevive=0\r\n", false, false},
        {"[settings]\r\nKeepAwake=2\r\n", true, true},
        {"[settings]\r\nKeepAwake=no\r\n", false, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.file);
        ASSERT_TRUE(WriteBytesToFile(dir + "\\aobing.ini", {r.file}));
        ChooseKeepAwake(r.before);
        ApplySavedSettings();
        EXPECT_EQ(KeepAwakeChosen(), r.after);
    }
    ResetPowerState();
}
