// The colours of a skin file, read the way the engine reads them.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

struct SkinColours {
    COLORREF captionBar, captionText, background, text, editBackground, buttonFace, accent;
};

inline SkinColours ColoursOfSkin(const std::string& bytes) {
    auto at = [&](size_t i) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data()) + 8 + 4 * i;
        return (COLORREF)(p[0] | (p[1] << 8) | (p[2] << 16));
    };
    SkinColours c = {};
    if (bytes.size() < 36) return c;
    c = {at(0), at(1), at(2), at(3), at(4), at(5), at(6)};
    return c;
}

// Text may be drawn smoothed; these tell its hue apart from the backgrounds.
inline bool Reddish(COLORREF c) { return GetRValue(c) >= 120 && GetRValue(c) > GetGValue(c) + 60 && GetRValue(c) > GetBValue(c) + 60; }
inline bool Yellowish(COLORREF c) { return GetRValue(c) >= 150 && GetGValue(c) >= 150 && GetBValue(c) + 60 < GetGValue(c); }
inline bool Light(COLORREF c) { return GetRValue(c) >= 170 && GetGValue(c) >= 170 && GetBValue(c) >= 170; }
