#include "bot/initext.h"

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t'; }
}  // namespace

std::string Trimmed(const std::string& text) {
    size_t first = 0, end = text.size();
    while (first < end && IsSpace(text[first])) ++first;
    while (end > first && IsSpace(text[end - 1])) --end;
    return text.substr(first, end - first);
}

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameIgnoringCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
    return i == a.size() && !b[i];
}

bool EndsWithBracket(const std::string& text) {
    size_t last = std::string::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        last = i;
        if (static_cast<unsigned char>(text[i]) >= 0x80 && i + 1 < text.size()) ++i;
    }
    return last != std::string::npos && text[last] == ']';
}
