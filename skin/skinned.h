// What the engine keeps while a skin is attached: its drawing tools and the
// windows it has skinned. Everything runs on the thread that attached the skin.
#pragma once
#include <windows.h>

#include <cstddef>

#include "skinfile.h"

struct SkinTools {
    Skin skin;
    HBRUSH background;
    HBRUSH editBackground;
    HFONT captionFont;
};

extern SkinTools Tools;
void CreateTools(const Skin& skin);
void DeleteTools();

void RememberSkinned(HWND window);
void ForgetSkinned(HWND window);
bool IsSkinned(HWND window);
// A copy of the list, to be freed with free(): redrawing changes the list as
// it goes.
HWND* CopySkinned(size_t& count);
// Hands the whole list over (to be freed with free()) and starts an empty one.
HWND* TakeSkinned(size_t& count);
