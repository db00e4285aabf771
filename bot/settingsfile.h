// The player's choices in the main window, kept between runs in the
// [settings] section of aobing.ini, beside the nine addresses:
//
//   [settings]
//   Hero=2
//   LobbyWait=5
//
// Keys (letter case of A to Z does not count, nor spaces and tabs around
// key, '=' and value):
//   Hero             1 奥特曼挂机 (单选框1), 2 冰女挂机 (单选框2)
//   LobbyWait        编辑框1, seconds, 0 to 86400
//   PickWait         编辑框2, seconds, 0 to 86400
//   UltimateSeconds  编辑框3, seconds, 0 to 86400
//   ForceMove        强力移动, 0 or 1
//   ExclusiveTrial   自动领取专属, 0 or 1
//   Revive           重生技能, 0 or 1
//   UltimateWithD    选择框4 (扔R开D技能), 0 or 1
//   UltimateMidLane  选择框6 (中路扔R), 0 or 1
//   KeepAwake        the icon menu's 挂机时不让电脑睡眠, 0 or 1
// A value that is not a whole decimal number, or lies outside its range,
// leaves the control (or the menu item) at its default. The start box is never kept: the
// program must not start playing on its own.
//
// Pure text work, so that the automation's tests check every rule without a
// file system.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum class Setting : int32_t {
    Hero,
    LobbyWait,
    PickWait,
    UltimateSeconds,
    ForceMove,
    ExclusiveTrial,
    Revive,
    UltimateWithD,
    UltimateMidLane,
    KeepAwake,
};
const int32_t SettingCount = 10;

const int32_t HeroUltramanSetting = 1;
const int32_t HeroIceGirlSetting = 2;
// A day: far beyond any wait a player sets, small enough that the ultimate's
// period (seconds x 1000) stays a 32-bit count of milliseconds.
const int32_t LongestWaitSetting = 86400;

const char* SettingKey(Setting setting);
int32_t SettingDefault(Setting setting);
int32_t SettingLowest(Setting setting);
int32_t SettingHighest(Setting setting);

struct SettingValues {
    int32_t values[SettingCount];
    int32_t& operator[](Setting s) { return values[static_cast<int32_t>(s)]; }
    int32_t operator[](Setting s) const { return values[static_cast<int32_t>(s)]; }
};
SettingValues DefaultSettings();

// A line of [settings] that was not used: a known key with a bad value
// (reason "not-a-number", "out-of-range" or "not-0-or-1"; key is then the
// key's own spelling from SettingKey) or an unknown key (reason
// "unknown-key"; key as the file writes it).
struct SettingProblem {
    std::string key;
    std::string reason;
    std::string value;
};

struct SettingsRead {
    SettingValues values;  // the file's where found, the default elsewhere
    bool found[SettingCount] = {};
    std::vector<SettingProblem> problems;
};

// A UTF-8 byte order mark at the start is skipped. When a key stands twice,
// the first good one counts.
SettingsRead ParseSettings(const std::string& bytes);

// The file's bytes with [settings] holding `values`, and nothing else
// changed: a line of a key whose value is already right stays as it is, a
// key's line with another value becomes "Key=Value", a missing key is added
// after the last entry of the first [settings] section, a missing section is
// added at the end. Other lines, other sections, the byte order mark and the
// encoding stay byte for byte; added lines end as the file's first line
// that ends in LF or CR LF does (CR LF when it has none). A last line that
// ends in a lone CR and gets lines after it ends with that break instead.
// No bytes give "[settings]" alone.
std::string RewriteSettings(const std::string& bytes, const SettingValues& values);

// Why text must not take the place of before in aobing.ini, or nullptr when
// it may. Read as the next start reads it, text would be refused or read
// otherwise: "too-large" (over the size limit), "addresses" (the address
// rules reject it, or it names other addresses than before), "settings"
// (it does not give back every one of values).
const char* SavedTextProblem(const std::string& before, const std::string& text, const SettingValues& values);
