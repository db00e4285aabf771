// The skin file format read by the engine (written by make_skin.py).
#pragma once
#include <windows.h>

struct Skin {
    COLORREF captionBar;
    COLORREF captionText;
    COLORREF background;
    COLORREF text;
    COLORREF editBackground;
    COLORREF buttonFace;
    COLORREF accent;
    int fontHeight;
    char fontName[32];
};

// False for a missing, short, damaged or foreign file.
bool ReadSkinFile(const char* path, Skin& skin);
