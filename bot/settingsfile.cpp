// Reading and rewriting the [settings] section of aobing.ini, line by line,
// with the same line rules as the addresses (bot/addressfile.h).
#include "bot/settingsfile.h"

#include "bot/addressfile.h"
#include "bot/initext.h"

namespace {
const char* const SettingsSection = "settings";
const char* const ByteOrderMark = "\xEF\xBB\xBF";

struct Rule {
    const char* key;
    int32_t lowest, highest, byDefault;
};

// In the order of Setting. The defaults are the window's initial states
// (and the icon menu's).
const Rule Rules[SettingCount] = {
    {"Hero", HeroUltramanSetting, HeroIceGirlSetting, HeroUltramanSetting},
    {"LobbyWait", 0, LongestWaitSetting, 5},
    {"PickWait", 0, LongestWaitSetting, 3},
    {"UltimateSeconds", 0, LongestWaitSetting, 60},
    {"ForceMove", 0, 1, 0},
    {"ExclusiveTrial", 0, 1, 0},
    {"Revive", 0, 1, 1},
    {"UltimateWithD", 0, 1, 1},
    {"UltimateMidLane", 0, 1, 1},
    {"KeepAwake", 0, 1, 1},
};

int32_t SettingNamed(const std::string& key) {
    for (int32_t i = 0; i < SettingCount; ++i)
        if (SameIgnoringCase(key, Rules[i].key)) return i;
    return -1;
}

// Nullptr when value is good for the setting (then into number), else why not.
const char* ValueProblem(int32_t setting, const std::string& value, int32_t& number) {
    const Rule& rule = Rules[setting];
    size_t i = 0;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
    if (i == value.size()) return rule.highest == 1 ? "not-0-or-1" : "not-a-number";
    int64_t magnitude = 0;
    for (; i < value.size(); ++i) {
        if (value[i] < '0' || value[i] > '9') return rule.highest == 1 ? "not-0-or-1" : "not-a-number";
        // Past any range already; stop before the sum can overflow.
        if (magnitude < 10000000000LL) magnitude = magnitude * 10 + (value[i] - '0');
    }
    int64_t signedValue = negative ? -magnitude : magnitude;
    if (signedValue < rule.lowest || signedValue > rule.highest)
        return rule.highest == 1 ? "not-0-or-1" : "out-of-range";
    number = static_cast<int32_t>(signedValue);
    return nullptr;
}

enum class LineKind { Other, Section, SettingsEntry };

// One line of the file: its text without the line break, and the break.
struct Line {
    std::string text;
    std::string ending;  // "\r\n", "\n" or "" for a last line without one
    LineKind kind = LineKind::Other;
    bool inSettings = false;  // neither blank nor a comment, under a [settings] header
    bool settingsHeader = false;
    int32_t setting = -1;     // a known key of [settings]
    std::string key, value;   // of a "Key=Value" line in [settings]
};

std::vector<Line> SplitLines(const std::string& body) {
    std::vector<Line> lines;
    bool inSettings = false;
    size_t start = 0;
    while (start < body.size()) {
        // A GBK second byte is never below 0x40: LF, CR, '=' and '[' are
        // always characters of their own.
        size_t end = body.find('\n', start);
        size_t next = end == std::string::npos ? body.size() : end + 1;
        if (end == std::string::npos) end = body.size();
        if (end > start && body[end - 1] == '\r') --end;
        Line line;
        line.text = body.substr(start, end - start);
        line.ending = body.substr(end, next - end);
        start = next;

        const std::string text = Trimmed(line.text);
        if (!text.empty() && text[0] == '[' && EndsWithBracket(text)) {
            line.kind = LineKind::Section;
            inSettings = SameIgnoringCase(Trimmed(text.substr(1, text.size() - 2)), SettingsSection);
            line.settingsHeader = inSettings;
        } else if (inSettings && !text.empty() && text[0] != ';') {
            size_t equals = text.find('=');
            line.inSettings = true;
            if (equals != std::string::npos) {
                line.kind = LineKind::SettingsEntry;
                line.key = Trimmed(text.substr(0, equals));
                line.value = Trimmed(text.substr(equals + 1));
                line.setting = SettingNamed(line.key);
            }
        }
        lines.push_back(line);
    }
    return lines;
}

bool StartsWithMark(const std::string& bytes) { return bytes.compare(0, 3, ByteOrderMark) == 0; }
}  // namespace

const char* SettingKey(Setting setting) { return Rules[static_cast<int32_t>(setting)].key; }
int32_t SettingDefault(Setting setting) { return Rules[static_cast<int32_t>(setting)].byDefault; }
int32_t SettingLowest(Setting setting) { return Rules[static_cast<int32_t>(setting)].lowest; }
int32_t SettingHighest(Setting setting) { return Rules[static_cast<int32_t>(setting)].highest; }

SettingValues DefaultSettings() {
    SettingValues values;
    for (int32_t i = 0; i < SettingCount; ++i) values.values[i] = Rules[i].byDefault;
    return values;
}

SettingsRead ParseSettings(const std::string& bytes) {
    SettingsRead read;
    read.values = DefaultSettings();
    const std::string body = StartsWithMark(bytes) ? bytes.substr(3) : bytes;
    for (const Line& line : SplitLines(body)) {
        if (!line.inSettings || line.kind == LineKind::Section) continue;
        if (line.kind != LineKind::SettingsEntry || line.setting < 0) {
            // A line without '=' names no key either: the whole line stands for it.
            read.problems.push_back(
                {line.kind == LineKind::SettingsEntry ? line.key : Trimmed(line.text), "unknown-key", line.value});
            continue;
        }
        int32_t number = 0;
        if (const char* why = ValueProblem(line.setting, line.value, number)) {
            read.problems.push_back({Rules[line.setting].key, why, line.value});
            continue;
        }
        if (read.found[line.setting]) continue;
        read.found[line.setting] = true;
        read.values.values[line.setting] = number;
    }
    return read;
}

std::string RewriteSettings(const std::string& bytes, const SettingValues& values) {
    const bool marked = StartsWithMark(bytes);
    std::vector<Line> lines = SplitLines(marked ? bytes.substr(3) : bytes);
    // Added lines end as the file's lines do; a file without a line break
    // yet gets the one Notepad expects. A lone CR ends no line for the
    // start's rules, so it never sets the file's break.
    std::string ending = "\r\n";
    for (const Line& line : lines)
        if (line.ending == "\n" || line.ending == "\r\n") {
            ending = line.ending;
            break;
        }
    // Only a last line can end in a lone CR (lines are split at LF). Left
    // before an added line it would glue both into one line, or a CR to the
    // value before it: the line ends with the file's own break instead.
    const bool loneCrAtEnd = !lines.empty() && lines.back().ending == "\r";

    auto entry = [&](int32_t setting) {
        return std::string(Rules[setting].key) + "=" + std::to_string(values.values[setting]);
    };

    bool written[SettingCount] = {};
    // Where the missing keys go: after the last entry (or the header) of the
    // first [settings] section, so that a comment heading the next section
    // stays with it.
    size_t insertAfter = std::string::npos;
    bool inFirstSettings = false, seenSettings = false;
    std::vector<std::string> out;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        std::string text = line.text;
        if (line.kind == LineKind::Section) {
            inFirstSettings = line.settingsHeader && !seenSettings;
            if (inFirstSettings) {
                seenSettings = true;
                insertAfter = i;
            }
        } else if (line.kind == LineKind::SettingsEntry) {
            if (inFirstSettings) insertAfter = i;
            if (line.setting >= 0) {
                int32_t number = 0;
                bool same = !ValueProblem(line.setting, line.value, number) &&
                            number == values.values[line.setting];
                if (!same) text = entry(line.setting);
                written[line.setting] = true;
            }
        }
        out.push_back(text);
    }

    std::string added;
    for (int32_t s = 0; s < SettingCount; ++s)
        if (!written[s]) added += entry(s) + ending;

    // Something follows the last line when keys go after it or the section
    // goes at the end.
    const bool lastLineFollowed =
        insertAfter == std::string::npos || (insertAfter == lines.size() - 1 && !added.empty());
    if (loneCrAtEnd && lastLineFollowed) lines.back().ending.clear();

    std::string result = marked ? ByteOrderMark : "";
    for (size_t i = 0; i < lines.size(); ++i) {
        result += out[i];
        // A last line without a break gets one before the added lines.
        if (i == insertAfter && !added.empty())
            result += (lines[i].ending.empty() ? ending : lines[i].ending) + added;
        else
            result += lines[i].ending;
    }
    if (insertAfter == std::string::npos) {
        if (!lines.empty()) {
            if (lines.back().ending.empty()) result += ending;
            if (!Trimmed(lines.back().text).empty()) result += ending;  // a blank line before it
        }
        result += "[settings]" + ending + added;
    }
    return result;
}

const char* SavedTextProblem(const std::string& before, const std::string& text, const SettingValues& values) {
    // The start's own reading, so that a save never leaves a file that the
    // next start refuses or reads otherwise.
    if (text.size() > AddressFileLimit) return "too-large";
    const AddressFile was = ParseAddressFile(before), now = ParseAddressFile(text);
    if (!now.valid) return "addresses";
    for (int32_t i = 0; i < PlaceCount; ++i)
        if (now.addresses[i] != was.addresses[i]) return "addresses";
    const SettingsRead read = ParseSettings(text);
    for (int32_t i = 0; i < SettingCount; ++i)
        if (!read.found[i] || read.values.values[i] != values.values[i]) return "settings";
    return nullptr;
}
