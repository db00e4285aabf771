#include "skinned.h"

#include <cstdlib>
#include <cstring>

SkinTools Tools;

namespace {
// A plain array keeps the C++ library out of the DLL.
HWND* Skinned;
size_t SkinnedCount;
size_t SkinnedCapacity;
}  // namespace

void CreateTools(const Skin& skin) {
    Tools.skin = skin;
    Tools.background = CreateSolidBrush(skin.background);
    Tools.editBackground = CreateSolidBrush(skin.editBackground);
    LOGFONTA font = {};
    font.lfHeight = -skin.fontHeight;
    font.lfWeight = FW_BOLD;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = CLEARTYPE_QUALITY;
    lstrcpynA(font.lfFaceName, skin.fontName, LF_FACESIZE);
    Tools.captionFont = CreateFontIndirectA(&font);
}

void DeleteTools() {
    HGDIOBJ objects[] = {Tools.background, Tools.editBackground, Tools.captionFont};
    for (HGDIOBJ object : objects)
        if (object) DeleteObject(object);
    Tools = SkinTools();
}

void RememberSkinned(HWND window) {
    if (SkinnedCount == SkinnedCapacity) {
        size_t capacity = SkinnedCapacity ? 2 * SkinnedCapacity : 64;
        HWND* grown = (HWND*)realloc(Skinned, capacity * sizeof(HWND));
        if (!grown) return;
        Skinned = grown;
        SkinnedCapacity = capacity;
    }
    Skinned[SkinnedCount++] = window;
}

bool IsSkinned(HWND window) {
    for (size_t i = 0; i < SkinnedCount; ++i)
        if (Skinned[i] == window) return true;
    return false;
}

void ForgetSkinned(HWND window) {
    for (size_t i = 0; i < SkinnedCount; ++i)
        if (Skinned[i] == window) {
            Skinned[i] = Skinned[--SkinnedCount];
            return;
        }
}

HWND* CopySkinned(size_t& count) {
    count = SkinnedCount;
    HWND* copy = (HWND*)malloc((count ? count : 1) * sizeof(HWND));
    if (copy && count) memcpy(copy, Skinned, count * sizeof(HWND));
    if (!copy) count = 0;
    return copy;
}

HWND* TakeSkinned(size_t& count) {
    HWND* windows = Skinned;
    count = SkinnedCount;
    Skinned = nullptr;
    SkinnedCount = SkinnedCapacity = 0;
    return windows;
}
