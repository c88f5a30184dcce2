// Bitmap files: PNG and BMP written here are read back by ImageMagick with the
// same pixels; BMP files read back exactly, and damaged headers are refused.
#include "gdi_test_util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

using namespace plat;
using gdi_test::Canvas;
namespace fs = std::filesystem;

namespace {

// The process id in the name keeps test processes that run at the same time from overwriting each
// other's files. Within one process the same name gives the same path, so a test can write its
// file again in place.
std::string tmp(const std::string& name)
{
    return (fs::temp_directory_path() / ("korvel_img_" + std::to_string(::getpid()) + "_" + name)).string();
}

// Number of differing pixels according to ImageMagick; -1 when it fails.
long differing_pixels(const std::string& a, const std::string& b)
{
    // ImageMagick prints the metric on stderr, so 2>&1 is needed to bring it into the pipe; null:
    // discards the difference image.
    std::string cmd = std::string(KORVEL_COMPARE) + " -metric AE '" + a + "' '" + b + "' null: 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    double n = -1;
    // Output that does not start with a number, such as an error message, leaves -1, which matches
    // neither of the counts the tests expect.
    if (std::fscanf(p, "%lf", &n) != 1) n = -1;
    pclose(p);
    return long(n);
}

void paint(Canvas& c)
{
    // Each channel depends on the position in its own way, so swapped axes, flipped rows or
    // swapped channels show up as differences. Pixel (3, 2) gets RGB(21, 22, 5), since 3 ^ 2 is 1.
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) SetPixel(c.dc, x, y, RGB(x * 7, y * 11, (x ^ y) * 5));
}

}  // namespace

TEST(Image, BmpRoundTripsForColourAndMono)
{
    for (int bpp : {24, 1}) {
        Canvas c(13, 7, bpp);  // odd width: rows need padding
        paint(c);
        std::string path = tmp("rt" + std::to_string(bpp) + ".bmp");
        ASSERT_TRUE(SaveBitmapBMP(c.bm, path.c_str()));
        HBITMAP back = LoadBitmapBMP(path.c_str());
        ASSERT_NE(back, nullptr);
        BITMAP bm;
        GetObject(back, sizeof bm, &bm);
        EXPECT_EQ(bm.bmBitsPixel, bpp);
        // The canvas is read back as the reference instead of recomputing paint's colours, because
        // a 1-bit canvas cannot hold them.
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x) ASSERT_EQ(GetBitmapPixel(back, x, y), c.at(x, y)) << x << "," << y;
        DeleteObject(back);
        // Bottom-up rows padded to 4 bytes, a palette for 1 bit.
        std::size_t stride = bpp == 1 ? 4 : 40;
        // A row of 13 pixels takes 39 bytes at 24 bits, padded to 40, or 2 bytes at 1 bit, padded
        // to 4. The files are thus 334 and 90 bytes long.
        EXPECT_EQ(fs::file_size(path), 14 + 40 + (bpp == 1 ? 8 : 0) + stride * 7);
        fs::remove(path);
    }
}

TEST(Image, ImageMagickReadsTheSamePixels)
{
    if (std::string(KORVEL_COMPARE).empty()) GTEST_SKIP() << "ImageMagick not found";
    for (int bpp : {24, 1}) {
        Canvas c(21, 9, bpp);
        paint(c);
        std::string png = tmp("same.png"), bmp = tmp("same.bmp");
        ASSERT_TRUE(SaveBitmapPNG(c.bm, png.c_str()));
        ASSERT_TRUE(SaveBitmapBMP(c.bm, bmp.c_str()));
        EXPECT_EQ(differing_pixels(png, bmp), 0) << bpp;
        // A changed pixel is seen.
        SetPixel(c.dc, 3, 3, c.at(3, 3) ^ 0xFFFFFF);
        // Only the PNG is written again; the BMP keeps the old pixel, so the count must be exactly
        // 1. This shows that the 0 above was a real comparison. Inverting all the colour bits
        // changes the pixel at both depths.
        ASSERT_TRUE(SaveBitmapPNG(c.bm, png.c_str()));
        EXPECT_EQ(differing_pixels(png, bmp), 1) << bpp;
        fs::remove(png);
        fs::remove(bmp);
    }
}

TEST(Image, DamagedBmpHeadersAreRefused)
{
    Canvas c(8, 8);
    paint(c);
    std::string path = tmp("bad.bmp");
    ASSERT_TRUE(SaveBitmapBMP(c.bm, path.c_str()));
    std::vector<char> good;
    {
        std::ifstream in(path, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The file with n little-endian bytes of v written at offset `at`.
    auto patch = [&](std::size_t at, std::uint32_t v, std::size_t n) {
        // Each patch starts from a fresh copy, so damage does not add up from case to case.
        std::vector<char> d = good;
        unsigned char bytes[4] = {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)};
        // A patch that does not fit leaves the copy undamaged; its case would then load and fail
        // visibly. As an example of the byte order, 4000 is 0x0FA0 and is written as A0 0F 00 00.
        if (n <= 4 && at + n <= d.size()) std::memcpy(d.data() + at, bytes, n);
        return d;
    };
    struct Case {
        const char* name;
        std::vector<char> bytes;
    };
    std::vector<char> truncated(good.begin(), good.end() - 10);
    const Case cases[] = {
        {"truncated pixels", truncated},
        {"header only", std::vector<char>(good.begin(), good.begin() + 20)},
        {"file size beyond the file", patch(2, 100000, 4)},
        {"pixel offset beyond the file", patch(10, 5000, 4)},
        {"info header size too large", patch(14, 100000, 4)},
        {"width too large for the data", patch(18, 4000, 4)},
        {"height too large for the data", patch(22, 4000, 4)},
        {"zero width", patch(18, 0, 4)},
        {"compressed", patch(30, 1, 4)},
        {"odd bit count", patch(28, 7, 2)},
        {"wrong magic", patch(0, 0x4141, 2)},
    };
    for (const Case& k : cases) {
        {
            // The inner scope closes the stream, which flushes the bytes to disk before the loader
            // opens the file.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(k.bytes.data(), std::streamsize(k.bytes.size()));
        }
        HBITMAP b = LoadBitmapBMP(path.c_str());
        EXPECT_EQ(b, nullptr) << k.name;
        if (b) DeleteObject(b);
    }
    EXPECT_EQ(LoadBitmapBMP(tmp("missing.bmp").c_str()), nullptr);
    fs::remove(path);
}

TEST(Image, RandomlyDamagedBmpFilesNeverReadOutOfBounds)
{
    Canvas c(9, 5, 1);
    paint(c);
    std::string path = tmp("fuzz.bmp");
    ASSERT_TRUE(SaveBitmapBMP(c.bm, path.c_str()));
    std::vector<char> good;
    {
        std::ifstream in(path, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The fixed seed gives the same damaged files on each run, so a failure can be repeated.
    std::mt19937 rng(5);
    int loaded = 0;
    for (int i = 0; i < 500; ++i) {
        std::vector<char> d = good;
        // One to four bytes are overwritten within the first 62, which are the 14 + 40 bytes of
        // headers and the 8 of the palette. The pixel rows behind them stay as saved.
        for (int k = 0, n = int(rng() % 4) + 1; k < n; ++k) d[rng() % 62] = char(rng());
        // About one file in four is also cut short, to between 0 and 81 of its 82 bytes, so an
        // empty file is possible.
        if (rng() % 4 == 0) d.resize(rng() % d.size());
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(d.data(), std::streamsize(d.size()));
        }
        // Refusing a damaged file and loading it are both accepted; a bitmap that does load must
        // have a positive width.
        if (HBITMAP b = LoadBitmapBMP(path.c_str())) {
            ++loaded;
            BITMAP bm;
            GetObject(b, sizeof bm, &bm);
            EXPECT_GT(bm.bmWidth, 0);
            DeleteObject(b);
        }
    }
    EXPECT_GT(loaded, 0);  // harmless changes (palette colours, resolution) still load
    fs::remove(path);
}
