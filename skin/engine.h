// State shared by the parts of the skin engine. Everything runs on the thread
// that attached the skin.
#pragma once
#include <windows.h>

#include "skinfile.h"

struct SkinTools {
    Skin skin;
    HBRUSH background;
    HBRUSH editBackground;
    HFONT captionFont;
};

extern SkinTools Tools;

// Installs the engine's window procedure on one window (once).
void SkinWindow(HWND window);
// Takes it off again and lets the window draw itself.
void UnskinWindow(HWND window);
// The list of skinned windows that detaching walks.
void RememberSkinned(HWND window);
void ForgetSkinned(HWND window);
bool IsSkinned(HWND window);
