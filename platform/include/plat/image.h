// Bitmaps as files: PNG (through libpng) and BMP (uncompressed, bottom-up
// rows padded to 4 bytes, a two-entry palette for 1-bit bitmaps), for any
// bitmap, the surface of a DC or a window's backing pixels; BMP files read
// back into bitmaps with every header size checked against the file.
#pragma once

#include "plat/types.h"

namespace plat {

#pragma pack(push, 2)
struct BITMAPFILEHEADER {
    WORD bfType = 0x4D42;  // "BM"
    DWORD bfSize = 0;
    WORD bfReserved1 = 0;
    WORD bfReserved2 = 0;
    DWORD bfOffBits = 0;
};
#pragma pack(pop)

struct BITMAPINFOHEADER {
    DWORD biSize = 40;
    LONG biWidth = 0;
    LONG biHeight = 0;  // positive: bottom-up rows
    WORD biPlanes = 1;
    WORD biBitCount = 0;
    DWORD biCompression = 0;
    DWORD biSizeImage = 0;
    LONG biXPelsPerMeter = 0;
    LONG biYPelsPerMeter = 0;
    DWORD biClrUsed = 0;
    DWORD biClrImportant = 0;
};

struct RGBQUAD {
    BYTE rgbBlue = 0;
    BYTE rgbGreen = 0;
    BYTE rgbRed = 0;
    BYTE rgbReserved = 0;
};

constexpr DWORD BI_RGB = 0;

// Writers return FALSE when the handle is not a bitmap or the file cannot be
// written. A 1-bit bitmap is written as 1-bit (PNG grey, BMP palette).
BOOL SaveBitmapPNG(HBITMAP bitmap, const char* path);
BOOL SaveBitmapBMP(HBITMAP bitmap, const char* path);
BOOL SaveDCPNG(HDC hdc, const char* path);  // the pixels the DC draws on
BOOL SaveDCBMP(HDC hdc, const char* path);
BOOL SaveWindowPNG(HWND hwnd, const char* path);
BOOL SaveWindowBMP(HWND hwnd, const char* path);

// Reads an uncompressed BMP of 1, 4, 8, 24 or 32 bits per pixel: 1-bit files
// with a black-and-white palette become 1-bit bitmaps, the others 24-bit.
// Null when the file is missing, truncated or its header is inconsistent.
HBITMAP LoadBitmapBMP(const char* path);

// Direct pixel access for tests and image code (COLORREF; 1-bit bitmaps
// give 0 or 0x00FFFFFF); CLR_INVALID outside the bitmap.
COLORREF GetBitmapPixel(HBITMAP bitmap, int x, int y);

}  // namespace plat
