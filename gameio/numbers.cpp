// Text to integer and the program-wide random generator. No platform calls,
// so the automation's tests link this file as it is.
#include "gameio/services.h"

namespace {
uint32_t GeneratorState = 1;

bool IsBlank(unsigned char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

// Full-width GBK forms become their single-byte forms; other double-byte
// characters stay as they are.
std::string NarrowFullWidth(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80 || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        unsigned char trail = static_cast<unsigned char>(text[i + 1]);
        if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE) {
            out += static_cast<char>(trail - 0x80);
        } else if (lead == 0xA1 && trail == 0xA1) {
            out += ' ';
        } else if (lead == 0xA1 && trail == 0xAB) {
            out += '~';
        } else if (lead == 0xA1 && (trail == 0xEE || trail == 0xEF)) {
            out += '*';
        } else {
            out += text[i];
            out += text[i + 1];
        }
        ++i;
    }
    return out;
}
}  // namespace

int32_t TextToInt(const std::string& text) {
    std::string narrow = NarrowFullWidth(text);
    size_t i = 0;
    while (i < narrow.size() && IsBlank(static_cast<unsigned char>(narrow[i]))) ++i;
    bool negative = false;
    if (i < narrow.size() && (narrow[i] == '+' || narrow[i] == '-')) {
        negative = narrow[i] == '-';
        ++i;
    }
    uint32_t value = 0;  // wraps modulo 2^32, as typed numbers may be huge
    while (i < narrow.size() && narrow[i] >= '0' && narrow[i] <= '9') {
        value = value * 10u + static_cast<uint32_t>(narrow[i] - '0');
        ++i;
    }
    if (negative) value = 0u - value;
    return static_cast<int32_t>(value);
}

uint32_t RandomState() { return GeneratorState; }
void SetRandomState(uint32_t state) { GeneratorState = state; }

int32_t RandomInt(std::optional<int32_t> lower, std::optional<int32_t> upper) {
    int32_t low = lower.value_or(0);
    int32_t high = upper.value_or(2147483647);
    if (low < 0) low = 0;
    if (high < 0) high = 0;
    if (low > high) std::swap(low, high);
    if (low == high) return low;
    GeneratorState = GeneratorState * 214013u + 2531011u;
    uint32_t r = (GeneratorState >> 16) & 0x7FFF;
    uint32_t span = static_cast<uint32_t>(high) - static_cast<uint32_t>(low);
    uint32_t modulus = span == 2147483647u ? 2147483647u : span + 1u;
    return static_cast<int32_t>(static_cast<uint32_t>(low) + r % modulus);
}

FixedText FixedTextIn(char* buffer, size_t size) {
    if (size > 0) buffer[0] = '\0';
    return FixedText{buffer, size, 0};
}

void AppendText(FixedText& text, const char* more) {
    while (*more && text.used + 1 < text.size) text.out[text.used++] = *more++;
    if (text.size > 0) text.out[text.used] = '\0';
}

namespace {
// Digits of value in base, at least width of them.
void AppendDigits(FixedText& text, uint64_t value, uint32_t base, int32_t width) {
    char digits[24];
    int32_t count = 0;
    do {
        digits[count++] = "0123456789ABCDEF"[value % base];
        value /= base;
    } while (value != 0 && count < 24);
    while (count < width && count < 24) digits[count++] = '0';
    char reversed[25];
    for (int32_t i = 0; i < count; ++i) reversed[i] = digits[count - 1 - i];
    reversed[count] = '\0';
    AppendText(text, reversed);
}
}  // namespace

void AppendDecimal(FixedText& text, int64_t value, int32_t width) {
    if (value < 0) AppendText(text, "-");
    // The magnitude of the smallest value has no positive int64_t.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    AppendDigits(text, magnitude, 10, width);
}

void AppendHex(FixedText& text, uint64_t value, int32_t width) { AppendDigits(text, value, 16, width); }
