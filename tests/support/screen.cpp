#include "support/screen.h"

#include "support/wait.h"

int Picture::Count(const RECT& area, COLORREF colour) const {
    int count = 0;
    for (int y = area.top < 0 ? 0 : area.top; y < area.bottom && y < height; ++y)
        for (int x = area.left < 0 ? 0 : area.left; x < area.right && x < width; ++x)
            if (At(x, y) == colour) ++count;
    return count;
}

Picture CaptureScreen(const RECT& area) {
    Picture picture;
    picture.width = area.right - area.left;
    picture.height = area.bottom - area.top;
    if (picture.width <= 0 || picture.height <= 0) return Picture();
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, picture.width, picture.height, screen, area.left, area.top, SRCCOPY);
    GdiFlush();
    const uint32_t* source = static_cast<const uint32_t*>(bits);
    picture.pixels.resize((size_t)picture.width * picture.height);
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        uint32_t p = source[i];
        picture.pixels[i] = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return picture;
}

Picture CaptureClient(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return CaptureScreen(client);
}

Picture CaptureWindow(HWND window) {
    RECT outer;
    GetWindowRect(window, &outer);
    return CaptureScreen(outer);
}

namespace {
void AskToRedraw(HWND window) {
    // Parts that a dismissed box covered are drawn again only once the
    // program answers messages, which can take it a while after a box.
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, PictureBoundMs, &ignored);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

bool SamePicture(const Picture& a, const Picture& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}
}  // namespace

Picture CaptureClientShowing(HWND window, const std::function<bool(const Picture&)>& shows) {
    AskToRedraw(window);
    Picture last;
    WaitFor([&] { return shows(last = CaptureClient(window)); }, PictureBoundMs,
            "a window to show what the test expects");
    return last;
}

Picture CaptureClientSettled(HWND window) {
    AskToRedraw(window);
    // Far enough apart for a program that paints control by control to have
    // drawn another one in between.
    const DWORD apart = 250;
    Picture last = CaptureClient(window);
    DWORD lastAt = GetTickCount();
    WaitFor(
        [&] {
            if (GetTickCount() - lastAt < apart) return false;
            Picture now = CaptureClient(window);
            lastAt = GetTickCount();
            const bool same = !now.pixels.empty() && SamePicture(now, last);
            last = now;
            return same;
        },
        PictureBoundMs, "two pictures of a window in a row to agree");
    return last;
}

RECT ChildRect(HWND parent, HWND child) {
    RECT rect;
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

bool SaveBitmap(const Picture& picture, const std::string& path) {
    if (picture.pixels.empty()) return false;
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof(header);
    header.biWidth = picture.width;
    header.biHeight = -picture.height;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    DWORD pixelBytes = (DWORD)picture.pixels.size() * 4;
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(header);
    file.bfSize = file.bfOffBits + pixelBytes;
    std::vector<uint32_t> pixels(picture.pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        COLORREF c = picture.pixels[i];
        pixels[i] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }
    HANDLE out = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = WriteFile(out, &file, sizeof(file), &written, nullptr) &&
              WriteFile(out, &header, sizeof(header), &written, nullptr) &&
              WriteFile(out, pixels.data(), pixelBytes, &written, nullptr);
    CloseHandle(out);
    return ok;
}
