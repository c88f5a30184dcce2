// One-pixel lines and polylines: the fast paths (a solid pen's rows,
// columns and slopes without a per-pixel clip test, points mapped in
// integers under MM_TEXT, one pen set-up per PolyPolyline) against the
// general per-pixel path, bit for bit, with the bounds they accumulate.
#include <gtest/gtest.h>

#include "plat/gdi.h"
#include "plat/image.h"

#include <random>
#include <string>
#include <vector>

using namespace plat;

namespace {

struct LpLine {
    int x0, y0, x1, y1;
};

// Every line of the table, on a 24 x 18 picture: rows, columns and slopes
// in every direction, inside, across each edge, wholly outside, far away
// and through the picture, a point and a line of no length.
std::vector<LpLine> lp_lines()
{
    std::vector<LpLine> v = {
        {2, 3, 15, 3},    {15, 4, 2, 4},     {5, 1, 5, 14},     {6, 14, 6, 1},      {-5, 7, 30, 7},
        {30, 8, -5, 8},   {9, -6, 9, 25},    {10, 25, 10, -6},  {-9, -2, -1, -2},   {3, 40, 3, 50},
        {1, 1, 20, 13},   {20, 13, 1, 1},    {1, 13, 20, 1},    {20, 1, 1, 13},     {4, 2, 7, 16},
        {7, 16, 4, 2},    {2, 2, 14, 14},    {14, 2, 2, 14},    {-10, -4, 40, 25},  {40, -4, -10, 25},
        {-3, 9, 12, -8},  {30, 5, 10, 30},   {12, 9, 12, 9},    {0, 0, 23, 17},     {23, 0, 0, 17},
        {-2000000000, 5, 2000000000, 6},     {7, -2000000000, 8, 2000000000},
        {-2147483647, -2147483647, 2147483647, 2147483647}, {2147483647, -2147483647, -2147483647, 2147483647},
        {-1500000000, 9, 1500000000, 9},     {11, 1500000000, 11, -1500000000},
        {-40000, -30000, 40003, 30011},      {5, 5, 6, 7},      {6, 7, 5, 5},
    };
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> near(-8, 32);
    for (int i = 0; i < 150; ++i) v.push_back({near(rng), near(rng), near(rng), near(rng)});
    return v;
}

struct LpPen {
    const char* what;
    int style;
    int rop2;
};
const LpPen kLpPens[] = {
    {"copy", PS_SOLID, R2_COPYPEN},   {"xor", PS_SOLID, R2_XORPEN},    {"no-op", PS_SOLID, R2_NOP},
    {"merge", PS_SOLID, R2_MERGEPEN}, {"not", PS_SOLID, R2_NOT},       {"mask-not", PS_SOLID, R2_MASKNOTPEN},
    {"dotted", PS_DOT, R2_COPYPEN},   {"dashed, xor", PS_DASH, R2_XORPEN},
};

struct LpSetup {
    const char* what;
    bool clip = false;     // clipped to (3, 2)-(19, 15)
    bool origins = false;  // window origin (2, -1), viewport origin (-3, 4)
    bool scaled = false;   // anisotropic 3:2 by 2:3 mapping
    bool mono = false;     // a 1-bit picture
};
const LpSetup kLpSetups[] = {
    {"plain"}, {"clipped", true}, {"origins moved", false, true}, {"origins moved and clipped", true, true},
    {"scaled", false, false, true}, {"1-bit", false, false, false, true},
};

// A memory DC over a 24 x 18 bitmap made from `bits`.
struct LpCanvas {
    HDC dc = nullptr;
    HBITMAP bm = nullptr;
    HGDIOBJ old = nullptr;
    LpCanvas(bool mono, const BYTE* bits)
    {
        dc = CreateCompatibleDC(nullptr);
        bm = CreateBitmap(24, 18, 1, mono ? 1 : 32, bits);
        old = SelectObject(dc, bm);
    }
    ~LpCanvas()
    {
        SelectObject(dc, old);
        DeleteObject(bm);
        DeleteDC(dc);
    }
    LpCanvas(const LpCanvas&) = delete;
    LpCanvas& operator=(const LpCanvas&) = delete;
    std::vector<std::uint32_t> snapshot() const
    {
        // through a plain pointer: the test programs are built unoptimised
        std::vector<std::uint32_t> v(24 * 18);
        std::uint32_t* d = v.data();
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < 24; ++x) *d++ = GetBitmapPixel(bm, x, y);
        return v;
    }
};

enum class LpCall { LineTo, Polyline, PolyPolyline };

// The picture and the accumulated bounds after drawing `lines` with one pen.
struct LpResult {
    std::vector<std::uint32_t> pixels;
    RECT bounds{};
    UINT bounds_state = 0;
};

LpResult lp_draw(const std::vector<LpLine>& lines, const LpPen& pen, const LpSetup& s, LpCall call, bool general)
{
    // a picture of random pixels (rows of 16-bit multiples: 24 pixels are
    // 96 bytes of colour or 4 bytes of bits)
    static const std::vector<BYTE> bits = [] {
        std::mt19937 rng(3);
        std::vector<BYTE> v(96 * 18);
        for (BYTE& b : v) b = BYTE(rng());
        return v;
    }();
    LpCanvas c(s.mono, bits.data());
    HPEN p = CreatePen(pen.style, 0, RGB(0x3C, 0xA5, 0x5A));
    HGDIOBJ old = SelectObject(c.dc, p);
    SetROP2(c.dc, pen.rop2);
    SetBkColor(c.dc, RGB(0xE1, 0x07, 0xB6));
    if (s.clip) IntersectClipRect(c.dc, 3, 2, 19, 15);
    if (s.origins) {
        SetWindowOrgEx(c.dc, 2, -1, nullptr);
        SetViewportOrgEx(c.dc, -3, 4, nullptr);
    }
    if (s.scaled) {
        SetMapMode(c.dc, MM_ANISOTROPIC);
        SetWindowExtEx(c.dc, 2, 3, nullptr);
        SetViewportExtEx(c.dc, 3, 2, nullptr);
    }
    SetBoundsRect(c.dc, nullptr, DCB_RESET | DCB_ENABLE);
    const bool was = SetLineGeneralOnly(general);
    switch (call) {
    case LpCall::LineTo:
        for (const LpLine& l : lines) {
            MoveToEx(c.dc, l.x0, l.y0, nullptr);
            LineTo(c.dc, l.x1, l.y1);
        }
        break;
    case LpCall::Polyline:
        // each line with the next one's start as a third vertex
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const LpLine& l = lines[i];
            const LpLine& n = lines[(i + 1) % lines.size()];
            const POINT pts[3] = {{l.x0, l.y0}, {l.x1, l.y1}, {n.x0, n.y0}};
            Polyline(c.dc, pts, 3);
        }
        break;
    case LpCall::PolyPolyline: {
        // batches of up to 20 polylines of two and three points
        std::vector<POINT> pts;
        std::vector<DWORD> counts;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const LpLine& l = lines[i];
            pts.push_back({l.x0, l.y0});
            pts.push_back({l.x1, l.y1});
            if (i % 3 == 0) pts.push_back({l.x0, l.y1});
            counts.push_back(i % 3 == 0 ? 3 : 2);
            if (counts.size() == 20 || i + 1 == lines.size()) {
                PolyPolyline(c.dc, pts.data(), counts.data(), DWORD(counts.size()));
                pts.clear();
                counts.clear();
            }
        }
        break;
    }
    }
    SetLineGeneralOnly(was);
    LpResult r;
    r.bounds_state = GetBoundsRect(c.dc, &r.bounds, 0);
    SelectObject(c.dc, old);
    DeleteObject(p);
    r.pixels = c.snapshot();
    return r;
}

}  // namespace

TEST(GdiLinePaths, FastLinesMatchTheGeneralPath)
{
    const std::vector<LpLine> all = lp_lines();
    const LpCall calls[] = {LpCall::LineTo, LpCall::Polyline, LpCall::PolyPolyline};
    const char* call_names[] = {"LineTo", "Polyline", "PolyPolyline"};
    for (const LpSetup& s : kLpSetups)
        for (const LpPen& pen : kLpPens)
            for (int k = 0; k < 3; ++k) {
                // each line alone (through LineTo: the others chain the
                // same lines), then all of them on one picture
                for (std::size_t i = k == 0 ? 0 : all.size(); i <= all.size(); ++i) {
                    const std::vector<LpLine> lines =
                        i < all.size() ? std::vector<LpLine>{all[i]} : all;
                    const LpResult general = lp_draw(lines, pen, s, calls[k], true);
                    const LpResult fast = lp_draw(lines, pen, s, calls[k], false);
                    const std::string what = std::string(s.what) + ", " + pen.what + ", " + call_names[k] +
                                             (i < all.size() ? ", line " + std::to_string(i) : ", all lines");
                    ASSERT_EQ(fast.pixels, general.pixels) << what;
                    ASSERT_EQ(fast.bounds_state, general.bounds_state) << what;
                    ASSERT_EQ(fast.bounds.left, general.bounds.left) << what;
                    ASSERT_EQ(fast.bounds.top, general.bounds.top) << what;
                    ASSERT_EQ(fast.bounds.right, general.bounds.right) << what;
                    ASSERT_EQ(fast.bounds.bottom, general.bounds.bottom) << what;
                }
            }
}

// The table reaches every kind of line: each of its lines draws something
// in the plain set-up, except those that miss the picture.
TEST(GdiLinePaths, TheTableDrawsItsLines)
{
    const std::vector<LpLine> all = lp_lines();
    int drawn = 0;
    for (const LpLine& l : all) {
        const LpResult before = lp_draw({}, kLpPens[0], kLpSetups[0], LpCall::LineTo, true);
        const LpResult after = lp_draw({l}, kLpPens[0], kLpSetups[0], LpCall::LineTo, true);
        drawn += after.pixels != before.pixels;
    }
    EXPECT_GT(drawn, int(all.size()) * 3 / 4);
}
