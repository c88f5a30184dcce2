// Block transfers onto a picture of a real window's size (a million pixels
// and more), where small stamps through a mask take a path of their own:
// every pixel as the general path gives it, at the edges as inside.
#include "gdi_test_util.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace plat;
using gdi_test::Canvas;

namespace {

constexpr int kLargeSide = 1024;  // 2^20 pixels

// The pixels of the two corners where the stamps land.
std::vector<std::uint32_t> gdi_large_corners(const Canvas& c)
{
    std::vector<std::uint32_t> v;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 48; ++x) {
            v.push_back(c.at(x, y));
            v.push_back(c.at(kLargeSide - 48 + x, kLargeSide - 40 + y));
        }
    return v;
}

}  // namespace

TEST(GdiBltLarge, StampsOnALargePictureMatchTheGeneralPath)
{
    std::mt19937 rng(53);
    struct Mask {
        const char* what;
        int w, h;
        bool pad;  // a pad: white inside a one-pixel black margin, else random bits
    };
    const Mask masks[] = {
        {"pad of 3 x 3", 5, 5, true}, {"pad of 14 x 6", 16, 8, true}, {"random 16 wide", 16, 5, false},
        {"random 17 wide", 17, 6, false}, {"random 30 wide", 30, 4, false}, {"one pixel", 1, 1, true},
    };
    const DWORD rops[] = {0x00E20746, 0x006A01E9, SRCCOPY, SRCPAINT};
    struct Place {
        const char* what;
        int x, y;
    };
    const Place places[] = {
        {"inside", 9, 11},           {"over the left edge", -3, 20},      {"over the top edge", 14, -2},
        {"top left corner", -4, -3}, {"over the right edge", 1015, 1000}, {"over the bottom edge", 990, 1019},
        {"bottom right", 1020, 1021},
    };
    struct Colours {
        const char* what;
        COLORREF text, bk;  // what clear and set mask bits stand for
    };
    const Colours colours[] = {{"black and white", RGB(0, 0, 0), RGB(255, 255, 255)},
                               {"two colours", RGB(0x12, 0x9E, 0x44), RGB(0xE1, 0x07, 0xB6)}};
    for (const Mask& m : masks) {
        Canvas mask(m.w, m.h, 1, 0);
        for (int y = 0; y < m.h; ++y)
            for (int x = 0; x < m.w; ++x) {
                const bool on = m.pad ? (x > 0 && y > 0 && x < m.w - 1 && y < m.h - 1) || m.w == 1 : (rng() & 1) != 0;
                if (on) SetPixel(mask.dc, x, y, RGB(255, 255, 255));
            }
        for (DWORD rop : rops)
            for (const Colours& c : colours) {
            auto run = [&](bool general) {
                Canvas dst(kLargeSide, kLargeSide, 24, RGB(0x30, 0x60, 0x90));
                SetTextColor(dst.dc, c.text);
                SetBkColor(dst.dc, c.bk);
                HBRUSH b = CreateSolidBrush(RGB(0x5A, 0xC3, 0x0F));
                HGDIOBJ old = SelectObject(dst.dc, b);
                const bool was = SetBltGeneralOnly(general);
                for (const Place& p : places) {
                    // a second stamp overlapping the first
                    BitBlt(dst.dc, p.x, p.y, m.w, m.h, mask.dc, 0, 0, rop);
                    BitBlt(dst.dc, p.x + 2, p.y + 1, m.w, m.h, mask.dc, 0, 0, rop);
                }
                SetBltGeneralOnly(was);
                SelectObject(dst.dc, old);
                DeleteObject(b);
                return gdi_large_corners(dst);
            };
            const auto general = run(true);
            ASSERT_EQ(run(false), general) << m.what << ", " << c.what << ", raster operation " << std::hex << rop;
            }
    }
}
