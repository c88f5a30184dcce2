// Bitmap files: PNG through libpng, BMP written and read by hand. BMP rows are
// stored bottom-up and padded to 4 bytes; 1-bit files carry a black/white
// palette. Reading checks every size in the headers against the file before
// any pixel is touched. A file is written under a name of its own beside
// the final one and renamed to it only when complete.
#include "plat/image.h"

#include "gdi_internal.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace plat {

using namespace detail;

namespace {

// The libpng part, kept free of objects with destructors because libpng
// reports errors by longjmp back into this frame.
bool png_encode(std::FILE* fp, const Bitmap* b, png_byte* row)
{
    // With no error callbacks given, libpng uses its own handlers, which print the message and
    // then longjmp to the point set by setjmp below.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // An error in any libpng call after this point lands here with a non-zero result, so the jump
    // target must be set before the first call that writes. The row buffer belongs to the caller
    // and is freed there on both paths.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    const bool mono = b->mono();
    // Bytes in one unpadded row: a mono row of 10 pixels packs into (10 + 7) / 8 = 2 bytes, a
    // colour row of 10 into 30.
    const std::size_t row_bytes = mono ? std::size_t((b->width + 7) / 8) : std::size_t(b->width) * 3;
    png_init_io(png, fp);
    png_set_IHDR(png, info, png_uint_32(b->width), png_uint_32(b->height), mono ? 1 : 8,
                 mono ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < b->height; ++y) {
        const std::uint32_t* src = b->px.data() + std::size_t(y) * std::size_t(b->width);
        if (mono) {
            // Pixels are only ORed in below, so bits left from the previous row would show through
            // without this.
            std::memset(row, 0, row_bytes);
            // The leftmost pixel goes to the highest bit: x = 10 sets 0x80 >> 2 = 0x20 in byte 1.
            // A set bit is white in 1-bit greyscale.
            for (int x = 0; x < b->width; ++x)
                if (src[x]) row[x / 8] = png_byte(row[x / 8] | (0x80 >> (x % 8)));
        } else {
            for (int x = 0; x < b->width; ++x) {
                row[std::size_t(x) * 3] = GetRValue(src[x]);
                row[std::size_t(x) * 3 + 1] = GetGValue(src[x]);
                row[std::size_t(x) * 3 + 2] = GetBValue(src[x]);
            }
        }
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Writes a file through `fill` under a new name beside `path`, then renames
// it to `path`; a failed write leaves no file and the old one in place.
// `fill` returns false on a failed write.
template <class Fill>
bool imgf_write_whole(const char* path, Fill fill)
{
    struct stat st;
    // When stat fails, usually because nothing exists at the path yet, the temporary-file route
    // below is taken.
    if (::stat(path, &st) == 0 && !S_ISREG(st.st_mode)) {
        // a device or pipe cannot be replaced: written in place
        std::FILE* f = std::fopen(path, "wb");
        if (!f) return false;
        bool ok = fill(f);
        // fclose comes first in the expression so that the file is closed even when `fill` failed.
        // Its result counts because buffered data may fail to reach the disk only at that moment.
        return std::fclose(f) == 0 && ok;
    }
    // Staying in the same directory keeps the rename within one file system, and the process id
    // keeps two processes saving to the same path apart.
    std::string temp = std::string(path) + ".part" + std::to_string(long(::getpid()));
    // The "x" mode refuses a name that already exists, so the save fails instead of writing over
    // another file.
    std::FILE* f = std::fopen(temp.c_str(), "wbx");
    if (!f) return false;
    bool ok = fill(f);
    ok = std::fclose(f) == 0 && ok;
    // Renaming happens only after a successful close, so the final name never refers to partly
    // flushed data.
    ok = ok && std::rename(temp.c_str(), path) == 0;
    if (!ok) std::remove(temp.c_str());
    return ok;
}

bool write_png(const Bitmap* b, const char* path)
{
    if (!b || !path) return false;
    // Sized for colour, which also covers a packed mono row; the extra byte keeps the buffer
    // non-empty at width 0.
    std::vector<png_byte> row(std::size_t(b->width) * 3 + 1);
    return imgf_write_whole(path, [&](std::FILE* f) { return png_encode(f, b, row.data()); });
}

// Appends the value's bytes as they lie in memory, so the file takes on the struct's layout and
// the machine's byte order.
template <class T>
void put(std::vector<BYTE>& out, const T& v)
{
    const BYTE* p = reinterpret_cast<const BYTE*>(&v);
    out.insert(out.end(), p, p + sizeof v);
}

bool write_bmp(const Bitmap* b, const char* path)
{
    if (!b || !path) return false;
    const bool mono = b->mono();
    // Rows round up to whole 4-byte units: 10 pixels take 4 bytes in mono, and 30 bytes of colour
    // become (33 / 4) * 4 = 32.
    const std::size_t stride = mono ? std::size_t((b->width + 31) / 32) * 4 : std::size_t((b->width * 3 + 3) / 4) * 4;
    const std::size_t palette = mono ? 2 * sizeof(RGBQUAD) : 0;
    BITMAPFILEHEADER fh;
    BITMAPINFOHEADER ih;
    const std::size_t offset = sizeof fh + sizeof ih + palette;
    const std::size_t image = stride * std::size_t(b->height);
    fh.bfOffBits = DWORD(offset);
    fh.bfSize = DWORD(offset + image);
    ih.biWidth = b->width;
    // A positive height declares the rows bottom-up, which must match the order of the row loop
    // below.
    ih.biHeight = b->height;
    ih.biBitCount = WORD(mono ? 1 : 24);
    ih.biSizeImage = DWORD(image);
    ih.biXPelsPerMeter = ih.biYPelsPerMeter = 3780;  // 96 per inch
    ih.biClrUsed = mono ? 2 : 0;
    std::vector<BYTE> out;
    out.reserve(offset + image);
    put(out, fh);
    put(out, ih);
    // Entry 0 is black and entry 1 white, matching the bits set for non-zero pixels. LoadBitmapBMP
    // makes a mono bitmap only for exactly this pair.
    if (mono) {
        RGBQUAD black, white;
        white.rgbBlue = white.rgbGreen = white.rgbRed = 255;
        put(out, black);
        put(out, white);
    }
    std::vector<BYTE> row(stride);
    for (int y = b->height - 1; y >= 0; --y) {
        // Clears the padding bytes as well as the mono bits, which are only ORed in.
        std::fill(row.begin(), row.end(), BYTE(0));
        const std::uint32_t* src = b->px.data() + std::size_t(y) * std::size_t(b->width);
        for (int x = 0; x < b->width; ++x) {
            if (mono) {
                if (src[x]) row[std::size_t(x / 8)] |= BYTE(0x80 >> (x % 8));
            } else {
                row[std::size_t(x) * 3] = GetBValue(src[x]);
                row[std::size_t(x) * 3 + 1] = GetGValue(src[x]);
                row[std::size_t(x) * 3 + 2] = GetRValue(src[x]);
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    // The file is already complete in memory, so one short fwrite count is enough to report
    // failure.
    return imgf_write_whole(path, [&](std::FILE* f) { return std::fwrite(out.data(), 1, out.size(), f) == out.size(); });
}

// Null for an unknown DC, which the writers turn into a FALSE result.
Bitmap* dc_pixels(HDC hdc)
{
    Dc* d = dc_of(hdc);
    return d ? dc_surface(d) : nullptr;
}

}  // namespace

BOOL SaveBitmapPNG(HBITMAP bitmap, const char* path) { return write_png(bitmap_of(ToObj(bitmap)), path); }
BOOL SaveBitmapBMP(HBITMAP bitmap, const char* path) { return write_bmp(bitmap_of(ToObj(bitmap)), path); }
BOOL SaveDCPNG(HDC hdc, const char* path) { return write_png(dc_pixels(hdc), path); }
BOOL SaveDCBMP(HDC hdc, const char* path) { return write_bmp(dc_pixels(hdc), path); }
// GetWindowBitmap makes the backing bitmap if the window has none, so a window never drawn on
// saves as all white.
BOOL SaveWindowPNG(HWND hwnd, const char* path) { return SaveBitmapPNG(GetWindowBitmap(hwnd), path); }
BOOL SaveWindowBMP(HWND hwnd, const char* path) { return SaveBitmapBMP(GetWindowBitmap(hwnd), path); }

COLORREF GetBitmapPixel(HBITMAP bitmap, int x, int y)
{
    const Bitmap* b = bitmap_of(ToObj(bitmap));
    if (!b || x < 0 || y < 0 || x >= b->width || y >= b->height) return CLR_INVALID;
    return b->px[std::size_t(y) * std::size_t(b->width) + std::size_t(x)];
}

HBITMAP LoadBitmapBMP(const char* path)
{
    if (!path) return nullptr;
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::vector<BYTE> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    BITMAPFILEHEADER fh;
    BITMAPINFOHEADER ih;
    if (data.size() < sizeof fh + sizeof ih) return nullptr;
    // Copied out instead of cast in place, since the second header starts at an offset that need
    // not suit its alignment.
    std::memcpy(&fh, data.data(), sizeof fh);
    std::memcpy(&ih, data.data() + sizeof fh, sizeof ih);
    if (fh.bfType != 0x4D42) return nullptr;
    if (fh.bfSize != 0 && fh.bfSize > data.size()) return nullptr;
    // Longer info headers are accepted and their extra fields skipped, because the palette is
    // located by biSize. The subtraction cannot wrap after the length check above.
    if (ih.biSize < 40 || ih.biSize > data.size() - sizeof fh) return nullptr;
    if (ih.biPlanes != 1 || ih.biCompression != BI_RGB) return nullptr;
    const int bits = ih.biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return nullptr;
    if (ih.biWidth <= 0 || ih.biHeight == 0 || ih.biHeight == INT32_MIN) return nullptr;
    const std::int64_t width = ih.biWidth;
    const std::int64_t height = ih.biHeight < 0 ? -std::int64_t(ih.biHeight) : ih.biHeight;
    // This ceiling also bounds the arithmetic below: at 32 bits a row is at most 262144 bytes and
    // the image 2^34, well within 64 bits.
    if (width > 65536 || height > 65536) return nullptr;
    const bool bottom_up = ih.biHeight > 0;
    const std::int64_t max_colours = bits <= 8 ? (std::int64_t(1) << bits) : 0;
    // A count of zero means the full palette, for example 16 entries at 4 bits.
    std::int64_t colours = bits <= 8 ? (ih.biClrUsed ? std::int64_t(ih.biClrUsed) : max_colours) : 0;
    if (colours > max_colours) return nullptr;
    const std::int64_t palette_at = std::int64_t(sizeof fh) + ih.biSize;
    const std::int64_t palette_end = palette_at + colours * 4;
    const std::int64_t stride = ((width * bits + 31) / 32) * 4;
    const std::int64_t image = stride * height;
    // Pixels must start after the palette and end within the data, which together also prove that
    // the palette itself lies inside the file.
    if (fh.bfOffBits < palette_end || std::int64_t(fh.bfOffBits) + image > std::int64_t(data.size())) return nullptr;
    if (ih.biSizeImage != 0 && std::int64_t(ih.biSizeImage) < image) return nullptr;

    std::vector<COLORREF> pal(static_cast<std::size_t>(colours));
    for (std::int64_t i = 0; i < colours; ++i) {
        const BYTE* q = data.data() + palette_at + i * 4;
        pal[std::size_t(i)] = RGB(q[2], q[1], q[0]);
    }
    // A 1-bit file with other colours, or with white first, becomes a 24-bit bitmap so that its
    // palette colours survive.
    const bool mono = bits == 1 && colours == 2 && pal[0] == 0 && pal[1] == 0xFFFFFF;
    Bitmap* b = bitmap_new(int(width), int(height), mono ? 1 : 24);
    if (!b) return nullptr;
    for (std::int64_t y = 0; y < height; ++y) {
        // With 3 bottom-up rows, y = 0 reads stored row 2, so the bitmap is filled from the top
        // either way.
        const BYTE* row = data.data() + fh.bfOffBits + (bottom_up ? height - 1 - y : y) * stride;
        std::uint32_t* dst = b->px.data() + y * width;
        for (std::int64_t x = 0; x < width; ++x) {
            COLORREF c = 0;
            if (bits == 24 || bits == 32) {
                // At 32 bits the fourth byte of each pixel is ignored.
                const BYTE* p = row + x * (bits / 8);
                c = RGB(p[2], p[1], p[0]);
            } else {
                unsigned idx;
                // The leftmost pixel sits in the high bits: at 1 bit, x = 10 reads byte 1 shifted
                // right by 5; at 4 bits, even x takes the upper half of the byte.
                if (bits == 1) idx = (row[x / 8] >> (7 - x % 8)) & 1;
                else if (bits == 4) idx = (row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF;
                else idx = row[x];
                // A file may declare fewer colours than its bit depth can index, so each index is
                // checked, and the half-filled bitmap is deleted before giving up.
                if (idx >= pal.size()) {
                    DeleteObject(obj_handle(b));
                    return nullptr;
                }
                c = pal[idx];
            }
            dst[x] = c;
        }
    }
    return reinterpret_cast<HBITMAP>(b);
}

}  // namespace plat
