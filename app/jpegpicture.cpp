#include "app/jpegpicture.h"

#include <windows.h>
#include <csetjmp>
#include <cstdio>

extern "C" {
#include <jpeglib.h>
}

namespace {
struct JumpingErrors {
    jpeg_error_mgr base;
    jmp_buf back;
};

// The library's own handler ends the process; a bad picture must only mean
// a window without a background.
void ReturnToCaller(j_common_ptr info) {
    longjmp(reinterpret_cast<JumpingErrors*>(info->err)->back, 1);
}
void Silently(j_common_ptr) {}
}  // namespace

void* JpegToBitmap(const unsigned char* data, size_t size, int* width, int* height) {
    if (!data || size == 0) return nullptr;
    jpeg_decompress_struct info;
    JumpingErrors errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = ReturnToCaller;
    errors.base.output_message = Silently;
    // Set before setjmp so that the failure path sees the value.
    HBITMAP volatile bitmap = nullptr;
    if (setjmp(errors.back)) {
        jpeg_destroy_decompress(&info);
        if (bitmap) DeleteObject(bitmap);
        return nullptr;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const int w = static_cast<int>(info.output_width);
    const int h = static_cast<int>(info.output_height);

    BITMAPINFO format = {};
    format.bmiHeader.biSize = sizeof(format.bmiHeader);
    format.bmiHeader.biWidth = w;
    format.bmiHeader.biHeight = -h;  // top-down, rows in decoding order
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap = CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) longjmp(errors.back, 1);

    // The row lives in the library's pool so that a jump out frees it too.
    JSAMPARRAY rows = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                info.output_width * info.output_components, 1);
    unsigned char* rgb = rows[0];
    while (info.output_scanline < info.output_height) {
        const int y = static_cast<int>(info.output_scanline);
        jpeg_read_scanlines(&info, rows, 1);
        unsigned char* out = static_cast<unsigned char*>(bits) + static_cast<size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x) {
            out[x * 4 + 0] = rgb[x * 3 + 2];
            out[x * 4 + 1] = rgb[x * 3 + 1];
            out[x * 4 + 2] = rgb[x * 3 + 0];
            out[x * 4 + 3] = 0;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    if (width) *width = w;
    if (height) *height = h;
    return bitmap;
}
