// Decoding the start window's picture.
#pragma once
#include <cstddef>

// Decodes a JPEG into a new top-down 32-bit DIB section; the result is an
// HBITMAP for the caller to delete, or nullptr when the data is not a JPEG
// that can be read.
void* JpegToBitmap(const unsigned char* data, size_t size, int* width, int* height);
