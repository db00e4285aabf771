// Screenshots of windows, taken from the screen as a person sees them.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>

struct Capture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // top-down rows, 0x00RRGGBB
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The window's outer rectangle as it is on screen now.
Capture CaptureWindow(HWND window);
// Writes a 24-bit BMP; true when written.
bool SaveBitmap(const Capture& capture, const std::string& path);
