#include "capture.h"

#include "gameio/services.h"

Capture CaptureWindow(HWND window) {
    Capture result;
    RECT r;
    if (!GetWindowRect(window, &r)) return result;
    int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return result;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO format = {};
    format.bmiHeader.biSize = sizeof(format.bmiHeader);
    format.bmiHeader.biWidth = w;
    format.bmiHeader.biHeight = -h;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap && bits) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
        GdiFlush();
        result.width = w;
        result.height = h;
        const uint32_t* p = static_cast<const uint32_t*>(bits);
        result.pixels.assign(p, p + static_cast<size_t>(w) * h);
        for (uint32_t& px : result.pixels) px &= 0x00FFFFFF;
        SelectObject(memory, old);
    }
    if (bitmap) DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return result;
}

bool SaveBitmap(const Capture& c, const std::string& path) {
    if (c.width <= 0 || c.height <= 0) return false;
    const int stride = (c.width * 3 + 3) & ~3;
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof(info);
    info.biWidth = c.width;
    info.biHeight = c.height;  // bottom-up, as viewers expect
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    info.biSizeImage = static_cast<DWORD>(stride) * c.height;
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + info.biSizeImage;
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof(file));
    bytes.append(reinterpret_cast<const char*>(&info), sizeof(info));
    std::string row(static_cast<size_t>(stride), '\0');
    for (int y = c.height - 1; y >= 0; --y) {
        for (int x = 0; x < c.width; ++x) {
            uint32_t px = c.At(x, y);
            row[x * 3 + 0] = static_cast<char>(px & 0xFF);
            row[x * 3 + 1] = static_cast<char>((px >> 8) & 0xFF);
            row[x * 3 + 2] = static_cast<char>((px >> 16) & 0xFF);
        }
        bytes += row;
    }
    return WriteBytesToFile(path, {bytes});
}
