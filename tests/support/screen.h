// Reading pixels of windows off the screen, and saving them as pictures.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;  // row by row, top row first

    COLORREF At(int x, int y) const { return pixels[(size_t)y * width + x]; }
    // How many pixels of a rectangle (picture coordinates) have this colour.
    int Count(const RECT& area, COLORREF colour) const;
};

// A rectangle of the screen (screen coordinates).
Picture CaptureScreen(const RECT& area);
// The client area of a window, and the whole window with its frame.
Picture CaptureClient(HWND window);
Picture CaptureWindow(HWND window);
// Pictures of a window that another thread or process draws: the window
// is asked to draw itself afresh (its children too), then its client area is
// captured until shows holds for a capture, or, without shows, until two
// captures in a row (a moment apart) agree; within PictureBoundMs. The last
// capture is returned either way, for the checks that follow and their
// messages.
Picture CaptureClientShowing(HWND window, const std::function<bool(const Picture&)>& shows);
Picture CaptureClientSettled(HWND window);
// Client rectangle of a child control in its parent's client coordinates.
RECT ChildRect(HWND parent, HWND child);
bool SaveBitmap(const Picture& picture, const std::string& path);
