#include "skinfile.h"

#include <cstdint>
#include <cstring>

namespace {
const DWORD kFileSize = 76;
const uint16_t kVersion = 1;
const uint16_t kColourCount = 7;

uint32_t Fnv1a(const unsigned char* data, DWORD size) {
    uint32_t h = 0x811C9DC5u;
    for (DWORD i = 0; i < size; ++i) h = (h ^ data[i]) * 0x01000193u;
    return h;
}

uint32_t U32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24);
}
uint16_t U16(const unsigned char* p) { return (uint16_t)(p[0] | (p[1] << 8)); }
}  // namespace

bool ReadSkinFile(const char* path, Skin& skin) {
    if (!path || !*path) return false;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    // One byte more than a skin holds, so that a longer file is told apart.
    unsigned char data[kFileSize + 1];
    DWORD got = 0;
    BOOL ok = ReadFile(file, data, sizeof(data), &got, nullptr);
    CloseHandle(file);
    if (!ok || got != kFileSize) return false;
    if (memcmp(data, ".SHE", 4) != 0 || U16(data + 4) != kVersion || U16(data + 6) != kColourCount)
        return false;
    if (Fnv1a(data, kFileSize - 4) != U32(data + kFileSize - 4)) return false;
    COLORREF* colours[kColourCount] = {&skin.captionBar, &skin.captionText, &skin.background, &skin.text,
                                       &skin.editBackground, &skin.buttonFace, &skin.accent};
    for (int i = 0; i < kColourCount; ++i) *colours[i] = U32(data + 8 + 4 * i) & 0x00FFFFFF;
    skin.fontHeight = (int32_t)U32(data + 36);
    memcpy(skin.fontName, data + 40, sizeof(skin.fontName));
    skin.fontName[sizeof(skin.fontName) - 1] = '\0';
    if (skin.fontHeight < 6 || skin.fontHeight > 72) skin.fontHeight = 14;
    return true;
}
