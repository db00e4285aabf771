// Reading aobing.ini's bytes into the nine address texts. Pure text work, so
// that the automation's tests can check every rule without a file system.
#include "bot/addressfile.h"

#include "bot/initext.h"

const char* const AddressFileName = "aobing.ini";

namespace {
const char* const AddressSection = "addresses";

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool IsAddressText(const std::string& value) {
    if (value.size() != 8) return false;
    for (char c : value)
        if (!IsHexDigit(c)) return false;
    return true;
}

int32_t PlaceNamed(const std::string& key) {
    for (int32_t i = 0; i < PlaceCount; ++i)
        if (SameIgnoringCase(key, PlaceName(static_cast<GamePlace>(i)))) return i;
    return -1;
}

enum class Where { BeforeAnySection, Addresses, OtherSection };

bool StartsWith(const std::string& bytes, const char* prefix) { return bytes.rfind(prefix, 0) == 0; }

bool IsGbkLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
bool IsGbkTrail(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }

// The line as the box can show it. A byte that starts no whole character
// becomes '?' too: left alone at the end it would swallow the first byte of
// the box's own words after it.
std::string ShownLine(const std::string& line) {
    std::string shown;
    for (size_t i = 0; i < line.size();) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        const bool pair = IsGbkLead(c) && i + 1 < line.size() && IsGbkTrail(static_cast<unsigned char>(line[i + 1]));
        const size_t width = pair ? 2 : 1;
        if (shown.size() + width > ShownLineLimit) return shown + "…";
        if (pair) shown.append(line, i, 2);
        else shown += c < 0x20 || c >= 0x7F ? '?' : static_cast<char>(c);
        i += width;
    }
    return shown;
}
}  // namespace

AddressFile ParseAddressFile(const std::string& bytes) {
    AddressFile result;
    for (int32_t i = 0; i < PlaceCount; ++i)
        result.addresses[i] = BuiltInAddressText(static_cast<GamePlace>(i));
    // Checked before anything is parsed: Notepad's "Unicode" gives every
    // ASCII letter a zero byte, so each line would be named bad in turn.
    if (StartsWith(bytes, "\xFF\xFE") || StartsWith(bytes, "\xFE\xFF")) {
        result.badLine = "文件须以 ANSI 或 UTF-8 编码保存";
        return result;
    }
    if (bytes.size() > AddressFileLimit) {
        result.badLine = "文件大于 64 KiB";
        return result;
    }
    std::string fromFile[PlaceCount];
    Where where = Where::BeforeAnySection;
    // Notepad puts a byte order mark before UTF-8; the rest reads as it is,
    // since keys and values are ASCII.
    size_t start = StartsWith(bytes, "\xEF\xBB\xBF") ? 3 : 0;
    while (start < bytes.size()) {
        // LF ends a line; a CR before it belongs to the line break. A GBK
        // second byte is never below 0x40, so neither can be one.
        size_t end = bytes.find('\n', start);
        size_t next = end == std::string::npos ? bytes.size() : end + 1;
        if (end == std::string::npos) end = bytes.size();
        if (end > start && bytes[end - 1] == '\r') --end;
        const std::string line = bytes.substr(start, end - start);
        start = next;

        const std::string text = Trimmed(line);
        if (text.empty() || text[0] == ';') continue;
        if (text[0] == '[' && EndsWithBracket(text)) {
            std::string name = Trimmed(text.substr(1, text.size() - 2));
            where = SameIgnoringCase(name, AddressSection) ? Where::Addresses : Where::OtherSection;
            continue;
        }
        if (where == Where::OtherSection) continue;
        bool good = false;
        size_t equals = text.find('=');  // '=' is below 0x40: never a GBK second byte
        if (where == Where::Addresses && equals != std::string::npos) {
            int32_t place = PlaceNamed(Trimmed(text.substr(0, equals)));
            std::string value = Trimmed(text.substr(equals + 1));
            if (place >= 0 && fromFile[place].empty() && IsAddressText(value)) {
                for (char& c : value) c = UpperAscii(c);
                fromFile[place] = value;
                good = true;
            }
        }
        if (!good) {
            result.badLine = line;
            return result;
        }
    }
    result.valid = true;
    for (int32_t i = 0; i < PlaceCount; ++i)
        if (!fromFile[i].empty()) result.addresses[i] = fromFile[i];
    return result;
}

std::string InvalidAddressFileText(const std::string& badLine) {
    return "aobing.ini 中的地址无效：" + ShownLine(badLine) + "，已使用内置地址！";
}
