// Primitives, pens, brushes and raster operations of the drawing layer.
#include "gdi_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>

using namespace plat;
using gdi_test::Canvas;

namespace {

// Each test draws into small in-memory canvases through their device contexts and then reads
// pixels back. Expected results come from three sources: pixel counts and positions worked out by
// hand, an ideal area computed in floating point, or a second drawing of the same thing by another
// route. A canvas made without a colour starts white, which is why many tests simply count black
// pixels. Objects selected into a context are replaced by the earlier or a stock object before
// they are deleted. Random inputs use fixed seeds, so a failing run can be repeated.
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0;
constexpr COLORREF kRed = RGB(255, 0, 0);

struct Shape {
    const char* name;
    std::function<void(HDC)> draw;
};

// The edges cross one another, so the outline meets itself in several places and the centre is
// enclosed twice. The largest coordinate is 75, which leaves room for a pen 7 wide on an 80 x 80
// canvas.
const POINT kStar[] = {{40, 5}, {52, 70}, {5, 28}, {75, 28}, {28, 70}};

std::vector<Shape> shapes()
{
    // The line sets its own start with MoveToEx. LineTo leaves the current position at its end, so
    // without that call a second drawing would start at (70, 51) and cover other pixels than the
    // first.
    return {
        {"line", [](HDC dc) { MoveToEx(dc, 3, 4, nullptr); LineTo(dc, 70, 51); }},
        {"polyline", [](HDC dc) { POINT p[] = {{5, 5}, {60, 9}, {20, 60}, {70, 70}}; Polyline(dc, p, 4); }},
        {"polygon", [](HDC dc) { Polygon(dc, kStar, 5); }},
        {"rectangle", [](HDC dc) { Rectangle(dc, 7, 9, 61, 44); }},
        {"ellipse", [](HDC dc) { Ellipse(dc, 4, 6, 71, 49); }},
        {"roundrect", [](HDC dc) { RoundRect(dc, 4, 6, 71, 49, 20, 14); }},
        {"arc", [](HDC dc) { Arc(dc, 4, 6, 71, 69, 70, 10, 5, 60); }},
        {"pie", [](HDC dc) { Pie(dc, 4, 6, 71, 69, 70, 10, 5, 60); }},
    };
}

}  // namespace

// Relies on d ^ v ^ v == d: a second identical drawing undoes the first, provided that both touch
// the same pixels with the same colours. Outline, interior and hatch lines all go through the same
// operation.
TEST(GdiDraw, XorTwiceRestoresTheBitmap)
{
    struct PenCase {
        const char* name;
        int style, width;
    };
    // Width 0 gives a one-pixel line at any scale. The dotted pen has width 1 because the dot
    // style applies to thin pens, and the pen of width 7 takes in the drawing of wide strokes.
    const PenCase pens[] = {{"thin", PS_SOLID, 0}, {"dotted", PS_DOT, 1}, {"wide", PS_SOLID, 7}};
    for (const PenCase& pc : pens) {
        for (const Shape& s : shapes()) {
            Canvas c(80, 80);
            // A busy background so that any pixel drawn an odd number of times shows.
            for (int y = 0; y < 80; ++y)
                for (int x = 0; x < 80; ++x) SetPixel(c.dc, x, y, RGB(x * 3, y * 3, (x * y) & 0xFF));
            auto before = c.snapshot();
            HPEN pen = CreatePen(pc.style, pc.width, RGB(0, 200, 90));
            HBRUSH brush = CreateHatchBrush(HS_DIAGCROSS, RGB(200, 10, 10));
            HGDIOBJ op = SelectObject(c.dc, pen);
            HGDIOBJ ob = SelectObject(c.dc, brush);
            SetROP2(c.dc, R2_XORPEN);
            s.draw(c.dc);
            // Without this check a shape that draws nothing would pass the comparison below.
            EXPECT_NE(c.snapshot(), before) << s.name << " / " << pc.name << " drew nothing";
            s.draw(c.dc);
            EXPECT_EQ(c.snapshot(), before) << s.name << " / " << pc.name;
            // The pen and brush leave the context before they are deleted, since deleting an
            // object that is still selected is put off until the context releases it.
            SelectObject(c.dc, op);
            SelectObject(c.dc, ob);
            DeleteObject(pen);
            DeleteObject(brush);
        }
    }
}

// A line covers its start but not its end, so lines drawn one after another share no pixel at the
// joint. That matters for XOR, where a joint drawn twice would vanish.
TEST(GdiDraw, LineExcludesItsLastPixel)
{
    Canvas c(20, 20);
    MoveToEx(c.dc, 2, 5, nullptr);
    LineTo(c.dc, 12, 5);
    EXPECT_EQ(c.at(2, 5), kBlack);
    EXPECT_EQ(c.at(11, 5), kBlack);
    EXPECT_EQ(c.at(12, 5), kWhite);
    // Columns 2 to 11 make 10 pixels.
    EXPECT_EQ(c.count(kBlack), 10);
    POINT pos;
    GetCurrentPositionEx(c.dc, &pos);
    // The current position is the end that was asked for, x = 12, although that pixel was not
    // drawn; the next LineTo starts there.
    EXPECT_EQ(pos.x, 12);
}

TEST(GdiDraw, RectangleExcludesRightAndBottom)
{
    Canvas c(30, 30);
    HGDIOBJ ob = SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    // The box covers columns 5 to 14 and rows 6 to 15, 10 x 10 = 100 pixels. The default black pen
    // and the black brush both count, so outline and interior are measured together.
    Rectangle(c.dc, 5, 6, 15, 16);
    EXPECT_EQ(c.count(kBlack), 100);
    EXPECT_EQ(c.at(14, 15), kBlack);
    EXPECT_EQ(c.at(15, 15), kWhite);
    // Without a pen the area is one pixel smaller each way.
    Canvas n(30, 30);
    SelectObject(n.dc, GetStockObject(BLACK_BRUSH));
    SelectObject(n.dc, GetStockObject(NULL_PEN));
    Rectangle(n.dc, 5, 6, 15, 16);
    // Without the outline 9 x 9 = 81 pixels are left.
    EXPECT_EQ(n.count(kBlack), 81);
    SelectObject(c.dc, ob);
}

// A solid pen is centred on the edge of the box, so with width 8 about 4 pixels of it fall
// outside. The inside-frame style moves the stroke inwards until it fits in the box.
TEST(GdiDraw, InsideFramePenStaysInTheBox)
{
    for (UINT style : {PS_SOLID, PS_INSIDEFRAME}) {
        Canvas c(60, 60);
        HPEN pen = CreatePen(int(style), 8, kBlack);
        SelectObject(c.dc, pen);
        Rectangle(c.dc, 10, 10, 50, 50);
        Ellipse(c.dc, 10, 10, 50, 50);
        // Both shapes share one canvas. For the inside-frame pen neither may leave the box, while
        // for the solid pen one stray pixel from either is enough. The margin of 10 around the box
        // leaves room for such pixels to show.
        bool outside = false;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
                if (c.at(x, y) == kBlack && (x < 10 || y < 10 || x >= 50 || y >= 50)) outside = true;
        EXPECT_EQ(outside, style == PS_SOLID) << style;
        SelectObject(c.dc, GetStockObject(BLACK_PEN));
        DeleteObject(pen);
    }
}

// Finds the extent of the black pixels and compares it with the box, whose right and bottom edges
// are excluded: columns 10 to 49 and rows 20 to 39.
TEST(GdiDraw, EllipseStaysInsideItsBox)
{
    Canvas c(60, 60);
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    Ellipse(c.dc, 10, 20, 50, 40);
    // The starting values lie outside the 60 x 60 canvas, so if nothing is drawn they stay as they
    // are and the four checks fail.
    int x0 = 99, x1 = -1, y0 = 99, y1 = -1;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            if (c.at(x, y) == kBlack) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    EXPECT_EQ(x0, 10);
    EXPECT_EQ(x1, 49);
    EXPECT_EQ(y0, 20);
    EXPECT_EQ(y1, 39);
    // Area of the ideal ellipse 40 x 20 within a few per cent.
    double ideal = 3.14159265 * 20 * 10;
    // The ideal area is about 628 pixels, so 6 per cent allows about 38. The margin is wide
    // because a small ellipse has many boundary pixels for its area.
    EXPECT_NEAR(double(c.count(kBlack)), ideal, ideal * 0.06);
}

// Compares the number of covered pixels with the area of the exact stroke, then probes the shape
// of the cap at the end of the line.
TEST(GdiDraw, WideRoundCappedLineCoversTheIdealStroke)
{
    struct Case {
        const char* name;
        int x0, y0, x1, y1, width;
    };
    const Case cases[] = {
        {"horizontal", 50, 100, 250, 100, 21},
        {"diagonal", 40, 40, 230, 170, 31},
        {"steep", 120, 20, 150, 180, 16},
    };
    for (const Case& k : cases) {
        Canvas c(300, 220);
        HPEN pen = CreatePen(PS_SOLID, k.width, kBlack);
        HGDIOBJ op = SelectObject(c.dc, pen);
        MoveToEx(c.dc, k.x0, k.y0, nullptr);
        LineTo(c.dc, k.x1, k.y1);
        double len = std::hypot(k.x1 - k.x0, k.y1 - k.y0);
        double r = k.width / 2.0;
        // The stroke is a rectangle of len x width plus two half discs, which make one full disc
        // of radius r. The horizontal case gives 200 * 21 + 3.1416 * 10.5 * 10.5, about 4546
        // pixels, so 1 per cent allows about 45.
        double ideal = len * k.width + 3.14159265358979 * r * r;
        EXPECT_NEAR(double(c.count(kBlack)), ideal, ideal * 0.01) << k.name;
        // Round caps: the point half a width beyond the end is covered, the
        // corner of a square cap is not.
        double ux = (k.x1 - k.x0) / len, uy = (k.y1 - k.y0) / len;
        // (ux, uy) is the unit vector along the line. For the horizontal case r - 1.5 is 9, so the
        // probe is at (259, 100), past the end at x = 250 but still within the cap's radius of
        // 10.5.
        EXPECT_EQ(c.at(int(std::lround(k.x1 + ux * (r - 1.5))), int(std::lround(k.y1 + uy * (r - 1.5)))), kBlack)
            << k.name;
        // (-uy, ux) is perpendicular to the line, so this point lies r - 1 beyond the end and r -
        // 1 to the side. In the horizontal case it rounds to (260, 110), about 14 from the end
        // point: outside a round cap, inside a square one.
        double cx = k.x1 + ux * (r - 1) - uy * (r - 1), cy = k.y1 + uy * (r - 1) + ux * (r - 1);
        EXPECT_EQ(c.at(int(std::lround(cx)), int(std::lround(cy))), kWhite) << k.name;
        SelectObject(c.dc, op);
        DeleteObject(pen);
    }
}

// The rule decides by the edges around a point. ALTERNATE fills where a ray outwards crosses an
// odd number of edges, WINDING where the signed sum of the crossings is not zero.
TEST(GdiDraw, VoidIsAHoleUnderAlternateAndFilledUnderWindingWhenSameDirection)
{
    // Outer square clockwise on the screen, the void inside it the same way.
    const POINT pts[] = {{10, 10}, {90, 10}, {90, 90}, {10, 90}, {30, 30}, {70, 30}, {70, 70}, {30, 70}};
    // The first four points form one polygon and the next four another. Both must go in a single
    // PolyPolygon call, because the fill rule only relates polygons of the same call.
    const int counts[] = {4, 4};
    for (int mode : {ALTERNATE, WINDING}) {
        Canvas c(100, 100);
        SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
        SelectObject(c.dc, GetStockObject(NULL_PEN));
        SetPolyFillMode(c.dc, mode);
        PolyPolygon(c.dc, pts, counts, 2);
        EXPECT_EQ(c.at(20, 20), kBlack);
        // At (50, 50) a ray crosses two edges, an even number, so ALTERNATE leaves a hole. Both
        // squares run the same way, so the winding sum is 2 and WINDING fills it.
        EXPECT_EQ(c.at(50, 50), mode == ALTERNATE ? kWhite : kBlack) << mode;
    }
    // Under WINDING a void running the other way is still a hole.
    const POINT rev[] = {{10, 10}, {90, 10}, {90, 90}, {10, 90}, {30, 30}, {30, 70}, {70, 70}, {70, 30}};
    Canvas c(100, 100);
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    SetPolyFillMode(c.dc, WINDING);
    PolyPolygon(c.dc, rev, counts, 2);
    // The inner square now runs against the outer one, so the sum is 1 - 1 = 0 and the centre
    // stays empty. The default pen is still selected here, but the nearest edge is 20 pixels away
    // from the probed point.
    EXPECT_EQ(c.at(50, 50), kWhite);
}

TEST(GdiDraw, PolygonAreaMatchesTheOracle)
{
    // A concave polygon: the pixel count matches the shoelace area closely.
    const POINT pts[] = {{10, 10}, {190, 30}, {120, 90}, {180, 180}, {20, 150}, {70, 90}};
    Canvas c(200, 200);
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    // The outline would add pixels beyond the mathematical area, so only the interior is painted.
    SelectObject(c.dc, GetStockObject(NULL_PEN));
    Polygon(c.dc, pts, 6);
    // Shoelace formula: the cross products of neighbouring corners add up to twice the signed
    // area. Here they sum to 31800, so the area is 15900 and the tolerance 159 pixels.
    double area = 0;
    for (int i = 0; i < 6; ++i) {
        const POINT& a = pts[i];
        // The modulo closes the polygon by joining corner 5 back to corner 0.
        const POINT& b = pts[(i + 1) % 6];
        area += double(a.x) * b.y - double(b.x) * a.y;
    }
    // The sign of the sum depends only on the direction in which the corners are listed.
    area = std::fabs(area) / 2;
    EXPECT_NEAR(double(c.count(kBlack)), area, area * 0.01);
}

TEST(GdiDraw, AllSixteenBinaryRasterOperations)
{
    // In the red bytes 0x0F and 0x3C alone, all four pairs of a destination bit and a pen bit
    // occur. Any two of the sixteen operations therefore give different results, and one mistaken
    // for another is noticed.
    const COLORREF d = RGB(0x0F, 0x33, 0x55), p = RGB(0x3C, 0x0F, 0xF0);
    // Inverting also sets the top byte, which is no part of the colour, so it is cleared before
    // the comparison.
    auto m = [](std::uint32_t v) { return v & 0xFFFFFF; };
    // Indexed directly by the R2 constant, which runs from 1 to 16; entry 0 is only a filler. For
    // R2_XORPEN the bytes are 0x0F ^ 0x3C = 0x33, 0x33 ^ 0x0F = 0x3C and 0x55 ^ 0xF0 = 0xA5.
    const std::uint32_t expect[17] = {
        0,
        0,                 // R2_BLACK
        m(~(d | p)),       // R2_NOTMERGEPEN
        m(d & ~p),         // R2_MASKNOTPEN
        m(~p),             // R2_NOTCOPYPEN
        m(p & ~d),         // R2_MASKPENNOT
        m(~d),             // R2_NOT
        m(p ^ d),          // R2_XORPEN
        m(~(p & d)),       // R2_NOTMASKPEN
        m(p & d),          // R2_MASKPEN
        m(~(p ^ d)),       // R2_NOTXORPEN
        d,                 // R2_NOP
        m(d | ~p),         // R2_MERGENOTPEN
        p,                 // R2_COPYPEN
        m(p | ~d),         // R2_MERGEPENNOT
        m(p | d),          // R2_MERGEPEN
        0xFFFFFF,          // R2_WHITE
    };
    for (int rop = R2_BLACK; rop <= R2_WHITE; ++rop) {
        Canvas c(8, 8, 24, d);
        HPEN pen = CreatePen(PS_SOLID, 0, p);
        HGDIOBJ op = SelectObject(c.dc, pen);
        SetROP2(c.dc, rop);
        MoveToEx(c.dc, 1, 3, nullptr);
        LineTo(c.dc, 6, 3);
        EXPECT_EQ(c.at(2, 3), expect[rop]) << "rop2 " << rop;
        // One row below the line the background must be unchanged. Without this check an operation
        // spilling over its line would go unnoticed.
        EXPECT_EQ(c.at(2, 4), d);
        SelectObject(c.dc, op);
        DeleteObject(pen);
    }
}

// Recomputes every destination pixel with a plain bitwise function of brush, source and
// destination, and compares the whole canvas, including the part the transfer must leave alone.
TEST(GdiDraw, TernaryRasterOperationsOnRandomPixels)
{
    struct Case {
        DWORD rop;
        std::uint32_t (*f)(std::uint32_t p, std::uint32_t s, std::uint32_t d);
    };
    // Bits 16 to 23 of a code are its truth table, with the bit number given by 4 * p + 2 * s + d.
    // For s ^ d the bits 1, 2, 5 and 6 are set, which makes 0x66. A new row needs a function that
    // agrees with that byte.
    const Case cases[] = {
        {SRCCOPY, [](std::uint32_t, std::uint32_t s, std::uint32_t) { return s; }},
        {0x00E20746, [](std::uint32_t p, std::uint32_t s, std::uint32_t d) { return (s & p) | (~s & d); }},
        {0x006A01E9, [](std::uint32_t p, std::uint32_t s, std::uint32_t d) { return d ^ (p & s); }},
        {0x00EE0086, [](std::uint32_t, std::uint32_t s, std::uint32_t d) { return s | d; }},
        {0x00660046, [](std::uint32_t, std::uint32_t s, std::uint32_t d) { return s ^ d; }},
        {PATINVERT, [](std::uint32_t p, std::uint32_t, std::uint32_t d) { return p ^ d; }},
        {DSTINVERT, [](std::uint32_t, std::uint32_t, std::uint32_t d) { return ~d; }},
        {SRCAND, [](std::uint32_t, std::uint32_t s, std::uint32_t d) { return s & d; }},
    };
    // The generator is not restarted between cases, so each operation gets different pixels, yet
    // the same ones in every run.
    std::mt19937 rng(7);
    const COLORREF pat = RGB(0x5A, 0xC3, 0x0F);
    for (const Case& k : cases) {
        Canvas src(16, 16), dst(16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                SetPixel(src.dc, x, y, rng() & 0xFFFFFF);
                SetPixel(dst.dc, x, y, rng() & 0xFFFFFF);
            }
        // The expected values are computed from the pixels as they were before the transfer, so
        // both snapshots have to be taken first.
        auto s0 = src.snapshot(), d0 = dst.snapshot();
        HBRUSH b = CreateSolidBrush(pat);
        SelectObject(dst.dc, b);
        BitBlt(dst.dc, 2, 3, 10, 9, src.dc, 4, 1, k.rop);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // Outside columns 2 to 11 and rows 3 to 11 the old pixel is expected. Inside, the
                // source position is shifted: destination (2, 3) reads source (4, 1), which is
                // index 1 * 16 + 4 = 20 of the row-major snapshot.
                std::uint32_t want = d0[std::size_t(y * 16 + x)];
                if (x >= 2 && x < 12 && y >= 3 && y < 12)
                    want = k.f(pat, s0[std::size_t((y - 3 + 1) * 16 + (x - 2 + 4))], want) & 0xFFFFFF;
                ASSERT_EQ(dst.at(x, y), want) << std::hex << k.rop << " at " << std::dec << x << "," << y;
            }
        SelectObject(dst.dc, GetStockObject(WHITE_BRUSH));
        DeleteObject(b);
    }
}

// Colours are attached to 1-bit pixels at the time of the transfer. From mono to colour, a 1
// becomes the destination's background colour and a 0 its text colour; the second half goes back
// the other way.
TEST(GdiDraw, MonochromeBlitTakesTheDestinationColours)
{
    Canvas mono(8, 8, 1, 0);  // all bits 0
    SetPixel(mono.dc, 2, 2, kWhite);  // one bit 1
    SetPixel(mono.dc, 5, 6, kWhite);
    Canvas colour(8, 8, 24, RGB(0, 0, 255));
    SetBkColor(colour.dc, kRed);
    SetTextColor(colour.dc, RGB(0, 255, 0));
    BitBlt(colour.dc, 0, 0, 8, 8, mono.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(colour.at(2, 2), kRed);
    EXPECT_EQ(colour.at(5, 6), kRed);
    EXPECT_EQ(colour.at(0, 0), RGB(0, 255, 0));
    // Just the two set pixels may take the background colour.
    EXPECT_EQ(colour.count(kRed), 2);

    // Colour to mono: the source's background colour becomes 1 (white).
    Canvas back(8, 8, 1, 0);
    SetBkColor(colour.dc, kRed);
    BitBlt(back.dc, 0, 0, 8, 8, colour.dc, 0, 0, SRCCOPY);
    // Red pixels match the source's background colour and become 1, green ones become 0. The two
    // steps together thus reproduce the original bitmap.
    EXPECT_EQ(back.at(2, 2), kWhite);
    EXPECT_EQ(back.at(0, 0), kBlack);
    EXPECT_EQ(back.count(kWhite), 2);
}

// With black text and a white background, a set mask bit expands to all ones and a clear bit to
// zero. The operation (s & p) | (~s & d) then gives the brush colour or the old pixel, never a
// mixture.
TEST(GdiDraw, MaskBlitPutsTheBrushWhereTheMaskIsWhite)
{
    Canvas mask(10, 10, 1, 0);
    HGDIOBJ ob = SelectObject(mask.dc, GetStockObject(WHITE_BRUSH));
    // The outline has to be white as well. With a black pen the border of the 4 x 4 square would
    // stay 0 and only 2 x 2 pixels of the mask would be set.
    SelectObject(mask.dc, GetStockObject(WHITE_PEN));
    Rectangle(mask.dc, 2, 2, 6, 6);
    Canvas dst(10, 10, 24, RGB(1, 2, 3));
    HBRUSH b = CreateSolidBrush(RGB(200, 100, 50));
    SelectObject(dst.dc, b);
    BitBlt(dst.dc, 0, 0, 10, 10, mask.dc, 0, 0, 0x00E20746);
    EXPECT_EQ(dst.at(3, 3), RGB(200, 100, 50));
    EXPECT_EQ(dst.at(7, 7), RGB(1, 2, 3));
    // The rectangle covers columns and rows 2 to 5, so 16 pixels take the brush.
    EXPECT_EQ(dst.count(RGB(200, 100, 50)), 16);
    SelectObject(dst.dc, GetStockObject(WHITE_BRUSH));
    SelectObject(mask.dc, ob);
    DeleteObject(b);
}

// The fast transfers (one-colour pattern, 1-bit or no source) against the
// general per-pixel path, on random pixels, for each raster operation and
// with the rectangle running over each edge of the destination, of the
// source and of a clip rectangle, with and without moved origins.
TEST(GdiDraw, FastBlockTransfersMatchTheGeneralPath)
{
    // Destination rectangle and source corner in logical units, with two switches for the state of
    // the destination.
    struct Place {
        const char* what;
        int x, y, w, h, sx, sy;
        bool clip;  // destination clipped to (3, 2)-(15, 12)
        bool origins = false;  // window origin (2, -1), viewport origin (-3, 4)
    };
    // The destination is 18 x 14 and the mask 12 x 10. In the left edge case x runs from -3 to 4,
    // so the visible part starts at source column 3, not 0. Moved origins shift a point by -2 - 3
    // = -5 across and 1 + 4 = 5 down, so (4, 3) lands on device (-1, 8).
    const Place places[] = {
        {"inside", 4, 3, 7, 6, 2, 1, false},
        {"over the left edge", -3, 4, 8, 5, 0, 0, false},
        {"over the top edge", 5, -4, 6, 9, 1, 0, false},
        {"over the right edge", 14, 2, 9, 7, 0, 2, false},
        {"over the bottom edge", 3, 11, 7, 9, 2, 0, false},
        {"source off its left and top", 6, 5, 8, 8, -3, -2, false},
        {"source off its right and bottom", 1, 1, 9, 9, 7, 6, false},
        {"clipped on every side", 0, 0, 18, 14, 0, 0, true},
        {"one pixel", 9, 7, 1, 1, 4, 4, false},
        {"nothing", 5, 5, 0, 4, 0, 0, false},
        {"origins moved", 4, 3, 7, 6, 2, 1, false, true},
        {"origins moved, over the top left", -2, -4, 9, 8, 0, 0, false, true},
        {"origins moved, negative size", 12, 10, -6, -5, 1, 1, false, true},
    };
    // The same list serves transfers without a source, even for operations that would read one. In
    // those combinations all that is asked is that both paths agree.
    const DWORD rops[] = {SRCCOPY,    0x00E20746, 0x006A01E9, SRCPAINT, SRCINVERT, SRCAND,    NOTSRCCOPY,
                          MERGECOPY, PATCOPY,    PATINVERT,  DSTINVERT, BLACKNESS, WHITENESS, 0x00FB0A09};
    struct Inputs {
        const char* what;
        bool source;  // a 1-bit source, else PatBlt
        bool hatched;
    };
    const Inputs inputs[] = {{"1-bit source", true, false}, {"no source", false, false}, {"hatched brush", true, true}};
    std::mt19937 rng(11);
    Canvas mask(12, 10, 1, 0);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x)
            if (rng() & 1) SetPixel(mask.dc, x, y, kWhite);
    // The starting picture is kept in a vector so that each run begins from identical pixels and a
    // difference can only come from the transfer.
    std::vector<COLORREF> start(18 * 14);
    for (COLORREF& c : start) c = rng() & 0xFFFFFF;
    // Builds a fresh destination, makes one transfer by the chosen path and returns the resulting
    // pixels. Nothing but the general flag may differ between two runs that are compared.
    auto run = [&](const Place& p, DWORD rop, const Inputs& in, bool general) {
        Canvas dst(18, 14);
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 18; ++x) SetPixel(dst.dc, x, y, start[std::size_t(y * 18 + x)]);
        // Neither colour is black or white, so a path that expands the mask without the context's
        // colours gives a different picture.
        SetTextColor(dst.dc, RGB(0x12, 0x9E, 0x44));
        SetBkColor(dst.dc, RGB(0xE1, 0x07, 0xB6));
        const COLORREF pat = RGB(0x5A, 0xC3, 0x0F);
        HBRUSH b = in.hatched ? CreateHatchBrush(HS_CROSS, pat) : CreateSolidBrush(pat);
        SelectObject(dst.dc, b);
        // Set before the origins are moved, while logical and device units still agree. No entry
        // of the table uses both switches.
        if (p.clip) IntersectClipRect(dst.dc, 3, 2, 15, 12);
        if (p.origins) {
            SetWindowOrgEx(dst.dc, 2, -1, nullptr);
            SetViewportOrgEx(dst.dc, -3, 4, nullptr);
        }
        // The switch takes no device context, so it affects other transfers too. The earlier value
        // is kept and put back straight after the transfer.
        const bool was = SetBltGeneralOnly(general);
        if (in.source)
            BitBlt(dst.dc, p.x, p.y, p.w, p.h, mask.dc, p.sx, p.sy, rop);
        else
            PatBlt(dst.dc, p.x, p.y, p.w, p.h, rop);
        SetBltGeneralOnly(was);
        SelectClipRgn(dst.dc, nullptr);
        SelectObject(dst.dc, GetStockObject(WHITE_BRUSH));
        DeleteObject(b);
        return dst.snapshot();
    };
    for (const Place& p : places)
        for (DWORD rop : rops)
            for (const Inputs& in : inputs) {
                // The per-pixel path serves as the reference. With 13 places, 14 operations and 3
                // inputs, 546 combinations are compared.
                const auto general = run(p, rop, in, true);
                ASSERT_EQ(run(p, rop, in, false), general)
                    << p.what << ", " << in.what << ", raster operation " << std::hex << rop;
                // Agreement alone would also hold if both paths did nothing. SRCCOPY writes the
                // text or background colour, neither of them black, so a transfer that reaches the
                // canvas must differ from BLACKNESS. The condition p.w > 0 skips the empty
                // rectangle and also the one of negative size.
                if (rop == SRCCOPY && in.source && !in.hatched && p.w > 0)
                    ASSERT_NE(general, run(p, BLACKNESS, in, true)) << p.what << ": the transfer drew nothing";
            }
}

// Transfers one after another on one picture, each with its own raster
// operation, brush, text and background colour, repeated and changed in
// turn, as a view stamps runs of flashes: the fast path must not carry
// anything of one transfer into the next.
TEST(GdiDraw, FastBlockTransfersInARowMatchTheGeneralPath)
{
    std::mt19937 rng(29);
    Canvas mask(5, 4, 1, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            if (rng() & 1) SetPixel(mask.dc, x, y, kWhite);
    const DWORD rops[] = {0x00E20746, SRCCOPY, SRCPAINT, SRCINVERT, SRCAND, PATCOPY, PATINVERT, MERGECOPY};
    const COLORREF colours[] = {RGB(0x5A, 0xC3, 0x0F), RGB(0x12, 0x9E, 0x44), RGB(0xE1, 0x07, 0xB6), kWhite, kBlack};
    struct Step {
        DWORD rop;
        COLORREF brush, text, bk;
        int x, y;
        bool source;
    };
    // The steps are made up once, before either run, so both paths replay exactly the same
    // sequence.
    std::vector<Step> steps;
    // This variable lives outside the loop: a step starts from the previous one and changes at
    // most one input. Three of the eight draws change nothing but the position, so runs of equal
    // settings occur between the changes.
    Step s{0x00E20746, colours[0], colours[1], colours[2], 0, 0, true};
    for (int i = 0; i < 300; ++i) {
        // mostly the same inputs again, now and then one of them changed
        switch (rng() % 8) {
        case 0: s.rop = rops[rng() % std::size(rops)]; break;
        case 1: s.brush = colours[rng() % std::size(colours)]; break;
        case 2: s.text = colours[rng() % std::size(colours)]; break;
        case 3: s.bk = colours[rng() % std::size(colours)]; break;
        case 4: s.source = !s.source; break;
        default: break;
        }
        // The cast comes before the subtraction, as the generator's values are unsigned and would
        // wrap below zero. x runs from -2 to 17 and y from -2 to 11, so the 5 x 4 mask can pass
        // each edge of the 20 x 14 canvas.
        s.x = int(rng() % 20) - 2;
        s.y = int(rng() % 14) - 2;
        steps.push_back(s);
    }
    auto run = [&](bool general) {
        Canvas dst(20, 14, 24, RGB(0x30, 0x60, 0x90));
        // The switch holds for the whole sequence, so the transfers follow each other on one path
        // with no change of path in between.
        const bool was = SetBltGeneralOnly(general);
        for (const Step& t : steps) {
            // A new brush is made for each step and deleted after it, even when the colour is the
            // same, so nothing remembered about an earlier brush may be taken for the current one.
            HBRUSH b = CreateSolidBrush(t.brush);
            HGDIOBJ old = SelectObject(dst.dc, b);
            SetTextColor(dst.dc, t.text);
            SetBkColor(dst.dc, t.bk);
            if (t.source)
                BitBlt(dst.dc, t.x, t.y, 5, 4, mask.dc, 0, 0, t.rop);
            else
                PatBlt(dst.dc, t.x, t.y, 5, 4, t.rop);
            SelectObject(dst.dc, old);
            DeleteObject(b);
        }
        SetBltGeneralOnly(was);
        return dst.snapshot();
    };
    const auto general = run(true);
    EXPECT_EQ(run(false), general);
    EXPECT_NE(general, Canvas(20, 14, 24, RGB(0x30, 0x60, 0x90)).snapshot()) << "the transfers drew nothing";
}

// Many transfers of one source in one call draw what the same transfers
// one after another draw: for each raster operation, with the view's mask
// colours (where the operation leaves a pixel or writes the brush, and the
// call may take the transfers in another order) and with others, a hatched
// brush, a clip and moved origins; the points overlap and run off every edge.
TEST(GdiDraw, TransfersAtManyPointsDrawAsEachInTurn)
{
    Canvas mask(5, 4, 1, 0);
    std::mt19937 rng(29);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            if (rng() & 1) SetPixel(mask.dc, x, y, kWhite);
    std::vector<POINT> at;
    // x runs from -5 to 34 and y from -5 to 24 on a 32 x 22 canvas. 400 transfers of 20 pixels are
    // 8000 writes for 704 pixels, so nearly every pixel is hit several times and the order of the
    // transfers counts.
    for (int i = 0; i < 400; ++i)
        at.push_back(POINT{int(rng() % 40) - 5, int(rng() % 30) - 5});
    // With SRCCOPY the last transfer at a pixel wins, so a call that reorders its points there
    // gives another picture. With SRCINVERT, leaving out or repeating a point shows.
    const DWORD rops[] = {0x00E20746, 0x006A01E9, SRCCOPY, SRCPAINT, SRCINVERT, SRCAND, PATCOPY, PATINVERT, MERGECOPY};
    struct Setting {
        const char* what;
        COLORREF text, bk;
        bool hatched, clip, origins;
        int w = 5, h = 4, sx = 0, sy = 0;  // the source rectangle
    };
    // A row that gives no rectangle uses the whole 5 x 4 mask. The one off its bitmap reads
    // columns -1 to 4 and rows -2 to 2, partly left of and above the mask.
    const Setting settings[] = {
        {"mask colours", kBlack, kWhite, false, false, false},
        {"other colours", RGB(0x12, 0x9E, 0x44), RGB(0xE1, 0x07, 0xB6), false, false, false},
        {"hatched brush", kBlack, kWhite, true, false, false},
        {"clipped", kBlack, kWhite, false, true, false},
        {"origins moved", kBlack, kWhite, false, false, true},
        {"negative size", kBlack, kWhite, false, false, true, -4, -3, 1, 1},
        {"source off its bitmap", kBlack, kWhite, false, false, false, 6, 5, -1, -2},
        {"part of the source", kBlack, kWhite, false, false, false, 3, 2, 2, 1},
    };
    for (const Setting& s : settings) {
        for (DWORD rop : rops) {
            // Adds the setting and the operation, in decimal, to any failure below, including one
            // raised inside the lambda.
            SCOPED_TRACE(std::string(s.what) + " rop " + std::to_string(rop));
            auto run = [&](bool together) {
                Canvas dst(32, 22, 24, RGB(0x30, 0x60, 0x90));
                SetTextColor(dst.dc, s.text);
                SetBkColor(dst.dc, s.bk);
                HBRUSH b = s.hatched ? CreateHatchBrush(HS_CROSS, RGB(0x5A, 0xC3, 0x0F))
                                     : CreateSolidBrush(RGB(0x5A, 0xC3, 0x0F));
                HGDIOBJ old = SelectObject(dst.dc, b);
                if (s.clip) IntersectClipRect(dst.dc, 3, 2, 25, 17);
                if (s.origins) {
                    SetWindowOrgEx(dst.dc, 2, -1, nullptr);
                    SetViewportOrgEx(dst.dc, -3, 4, nullptr);
                }
                // One call with all points against a loop over the same points. Everything else in
                // the lambda is the same for both, so a difference comes from handling the points
                // together.
                if (together)
                    EXPECT_TRUE(BitBltAt(dst.dc, at.data(), int(at.size()), s.w, s.h, mask.dc, s.sx, s.sy, rop));
                else
                    for (const POINT& p : at)
                        BitBlt(dst.dc, p.x, p.y, s.w, s.h, mask.dc, s.sx, s.sy, rop);
                SelectObject(dst.dc, old);
                DeleteObject(b);
                return dst.snapshot();
            };
            EXPECT_EQ(run(true), run(false));
        }
    }
}

// Polylines of one batch, a long one before short ones, each drawn as the
// same polyline drawn alone draws it.
TEST(GdiDraw, PolylinesOfABatchDrawAsEachAlone)
{
    // All polylines lie in one array, and the counts alone say where one ends: they start at index
    // 0, 5 and 7. The counts must add up to the ten points.
    const POINT points[] = {{1, 1}, {20, 3}, {22, 15}, {4, 18}, {9, 9},  // five points
                            {3, 12}, {14, 6},                              // two
                            {18, 19}, {6, 2}, {2, 7}};                     // three
    const DWORD counts[] = {5, 2, 3};
    // The dotted pen shows whether the pattern starts afresh with each polyline. If it ran on from
    // the previous one, the dots would fall elsewhere than in a polyline drawn alone.
    for (bool dotted : {false, true}) {
        Canvas batch(26, 22), alone(26, 22);
        HPEN pen = CreatePen(dotted ? PS_DOT : PS_SOLID, 1, kRed);
        SelectObject(batch.dc, pen);
        SelectObject(alone.dc, pen);
        PolyPolyline(batch.dc, points, counts, 3);
        std::size_t at = 0;
        for (DWORD n : counts) {
            Polyline(alone.dc, points + at, int(n));
            at += n;
        }
        EXPECT_EQ(batch.snapshot(), alone.snapshot()) << (dotted ? "dotted" : "solid");
        // Makes sure that the equal snapshots are not two empty canvases.
        EXPECT_GT(batch.count(kRed), 30);
        // The pen is selected into two contexts at once, so both have to release it before it is
        // deleted.
        SelectObject(batch.dc, GetStockObject(BLACK_PEN));
        SelectObject(alone.dc, GetStockObject(BLACK_PEN));
        DeleteObject(pen);
    }
}

// The gaps of a dotted pen are painted in the background colour when the mode is OPAQUE and left
// alone when it is TRANSPARENT. Pen, background colour and canvas have three different colours, so
// each pixel shows where it came from.
TEST(GdiDraw, DottedPenLeavesGapsInTheBackgroundMode)
{
    for (int mode : {OPAQUE, TRANSPARENT}) {
        Canvas c(60, 4, 24, RGB(0, 0, 255));
        HPEN pen = CreatePen(PS_DOT, 1, kBlack);
        SelectObject(c.dc, pen);
        SetBkMode(c.dc, mode);
        SetBkColor(c.dc, kRed);
        MoveToEx(c.dc, 0, 1, nullptr);
        LineTo(c.dc, 60, 1);
        int black = 0, red = 0, blue = 0;
        for (int x = 0; x < 60; ++x) {
            COLORREF v = c.at(x, 1);
            black += v == kBlack;
            red += v == kRed;
            blue += v == RGB(0, 0, 255);
        }
        // The line covers columns 0 to 59, of which between a third and two thirds must be dots;
        // the exact pattern is left open.
        EXPECT_GT(black, 20);
        EXPECT_LT(black, 40);
        // Gaps and dots together must make up all 60 pixels, so no gap may keep the canvas colour
        // in the opaque mode, nor take another colour in the transparent one.
        if (mode == OPAQUE) EXPECT_EQ(red, 60 - black);
        else EXPECT_EQ(blue, 60 - black);
        SelectObject(c.dc, GetStockObject(BLACK_PEN));
        DeleteObject(pen);
    }
}

TEST(GdiDraw, DottedEllipseOutlineHasGaps)
{
    auto outline_pixels = [](int style) {
        Canvas c(60, 60);
        HPEN pen = CreatePen(style, 1, kBlack);
        SelectObject(c.dc, pen);
        SelectObject(c.dc, GetStockObject(NULL_BRUSH));
        // In this mode the gaps keep the canvas colour, so counting black pixels counts the dots
        // alone.
        SetBkMode(c.dc, TRANSPARENT);
        Ellipse(c.dc, 5, 5, 55, 45);
        long n = c.count(kBlack);
        SelectObject(c.dc, GetStockObject(BLACK_PEN));
        DeleteObject(pen);
        return n;
    };
    long solid = outline_pixels(PS_SOLID), dotted = outline_pixels(PS_DOT);
    // The solid outline serves as the measure, so no pixel count of the ellipse is needed. For a
    // solid outline of 150 pixels, the dotted one would need 51 to 99.
    EXPECT_GT(dotted, solid / 3);
    EXPECT_LT(dotted, solid * 2 / 3);
}

TEST(GdiDraw, HatchBrushesPaintOnlyTheirLines)
{
    const int hatches[] = {HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL, HS_BDIAGONAL, HS_CROSS, HS_DIAGCROSS};
    // A straight or diagonal line has 8 pixels in a cell. The two lines of the cross share one
    // pixel, 8 + 8 - 1 = 15, while the two diagonals of an even-sized cell pass each other without
    // meeting, which gives 16.
    const int expect[] = {8, 8, 8, 8, 15, 16};  // hatch pixels per 8 x 8 cell
    for (int i = 0; i < 6; ++i) {
        Canvas c(16, 16);
        HBRUSH b = CreateHatchBrush(hatches[i], kBlack);
        SetBkMode(c.dc, TRANSPARENT);
        RECT r{0, 0, 16, 16};
        FillRect(c.dc, &r, b);
        // The 16 x 16 canvas holds four cells. Since a hatch repeats every 8 pixels, the count is
        // the same wherever the pattern starts.
        EXPECT_EQ(c.count(kBlack), 4 * expect[i]) << "hatch " << hatches[i];
        DeleteObject(b);
    }
}

// The last two points only give directions from the centre of the box: (100, 50) points right and
// (50, 0) points up. Run the wrong way, the arc would cover the other three quarters and reach the
// left and lower parts.
TEST(GdiDraw, ArcRunsCounterClockwiseFromStartToEnd)
{
    Canvas c(100, 100);
    // From the right (3 o'clock) to the top (12 o'clock): the upper right quarter.
    Arc(c.dc, 10, 10, 91, 91, 100, 50, 50, 0);
    EXPECT_GT(c.count(kBlack), 50);
    bool upper_right = false, lower = false, left = false;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (c.at(x, y) == kBlack) {
                if (x > 50 && y < 50) upper_right = true;
                // The limits 55 and 45 lie a few pixels away from the centre near 50, so rounding
                // at the ends of the arc does not matter.
                if (y > 55) lower = true;
                if (x < 45) left = true;
            }
    EXPECT_TRUE(upper_right);
    EXPECT_FALSE(lower);
    EXPECT_FALSE(left);
}

TEST(GdiDraw, ClipRectangleAndMappingModes)
{
    Canvas c(50, 50);
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    // The return value tells what kind of region results; a single rectangle is a simple one.
    EXPECT_EQ(IntersectClipRect(c.dc, 10, 10, 20, 20), SIMPLEREGION);
    RECT box;
    GetClipBox(c.dc, &box);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.right, 20);
    Rectangle(c.dc, 0, 0, 50, 50);
    // The rectangle asks for the whole canvas, but only the 10 x 10 clip area may change.
    EXPECT_EQ(c.count(kBlack), 100);
    SelectClipRgn(c.dc, nullptr);

    // Anisotropic: logical 0..1000 maps onto 0..50 with y upward.
    Canvas m(50, 50);
    SetMapMode(m.dc, MM_ANISOTROPIC);
    SetWindowExtEx(m.dc, 1000, 1000, nullptr);
    SetViewportExtEx(m.dc, 50, -50, nullptr);
    SetViewportOrgEx(m.dc, 0, 50, nullptr);
    POINT p[2] = {{500, 200}, {1000, 1000}};
    LPtoDP(m.dc, p, 2);
    // x is 500 * 50 / 1000 = 25. y is 200 * -50 / 1000 + 50 = 40, as the negative extent turns the
    // axis round and the origin moves it to the bottom edge.
    EXPECT_EQ(p[0].x, 25);
    EXPECT_EQ(p[0].y, 40);
    EXPECT_EQ(p[1].y, 0);
    // Only the first point is converted back; the second keeps its device values.
    DPtoLP(m.dc, p, 1);
    EXPECT_EQ(p[0].x, 500);
    EXPECT_EQ(p[0].y, 200);
    SetPixel(m.dc, 500, 200, kRed);
    EXPECT_EQ(m.at(25, 40), kRed);

    // Points that map exactly half-way between two pixels round the same way
    // whatever the origins and whether the ratio has an exact binary form.
    struct MapCase {
        SIZE win_ext, vp_ext;
        POINT win_org, vp_org;
        POINT logical, device;
    };
    // In the first row 45 * 7 / 10 = 31.5 becomes 32 and 25 * 23 / 10 = 57.5 becomes 58. In the
    // second, (-985 + 1000) * 83 / 10 = 124.5 becomes 125. The extents of the last row stay in
    // force for the device-to-logical check at the end, so that row has to stay last.
    const MapCase cases[] = {
        {{10, 10}, {7, 23}, {0, 0}, {0, 0}, {45, 25}, {32, 58}},
        {{10, 10}, {83, 83}, {-1000, -1000}, {0, 0}, {-985, -985}, {125, 125}},
        {{10, 10}, {156, 156}, {0, 0}, {0, 0}, {8, 8}, {125, 125}},
    };
    for (const MapCase& mc : cases) {
        SetWindowExtEx(m.dc, mc.win_ext.cx, mc.win_ext.cy, nullptr);
        SetViewportExtEx(m.dc, mc.vp_ext.cx, mc.vp_ext.cy, nullptr);
        SetWindowOrgEx(m.dc, mc.win_org.x, mc.win_org.y, nullptr);
        SetViewportOrgEx(m.dc, mc.vp_org.x, mc.vp_org.y, nullptr);
        POINT q = mc.logical;
        LPtoDP(m.dc, &q, 1);
        EXPECT_EQ(q.x, mc.device.x) << mc.vp_ext.cx << "/" << mc.win_ext.cx;
        EXPECT_EQ(q.y, mc.device.y) << mc.vp_ext.cy << "/" << mc.win_ext.cy;
    }
    // Moving the viewport origin past the end of the range stops there.
    SetViewportOrgEx(m.dc, 2147483600, -2147483600, nullptr);
    // 2147483600 + 1000 does not fit in 32 bits. The result has to stop at the limit instead of
    // wrapping to the other sign, and likewise for y at the lower limit.
    OffsetViewportOrgEx(m.dc, 1000, -1000, nullptr);
    POINT org;
    GetViewportOrgEx(m.dc, &org);
    EXPECT_EQ(org.x, 2147483647);
    EXPECT_EQ(org.y, -2147483647 - 1);
    SetViewportOrgEx(m.dc, 0, 0, nullptr);
    // Device to logical: 117 * 10 / 156 = 7.5.
    SetWindowOrgEx(m.dc, 0, 0, nullptr);
    // The extents 10 and 156 are left over from the last mapping case; 7.5 is rounded to 8.
    POINT back{117, 117};
    DPtoLP(m.dc, &back, 1);
    EXPECT_EQ(back.x, 8);
    EXPECT_EQ(back.y, 8);
}

// The pen's width is in logical units, so it grows with the scale: width 2 at 2 pixels per unit is
// 4 pixels thick. Width 0 stays one pixel at every scale.
TEST(GdiDraw, PenWidthScalesWithTheMappingModeExceptWidthZero)
{
    struct {
        int width;
        int scale;  // device pixels per logical unit
        int pixels;  // thickness of a vertical line
    } rows[] = {{0, 1, 1}, {0, 2, 1}, {0, 4, 1}, {1, 1, 1}, {1, 2, 2}, {1, 4, 4}, {2, 2, 4}, {3, 1, 3}};
    for (auto r : rows) {
        Canvas c(40, 40);
        SetMapMode(c.dc, MM_ANISOTROPIC);
        SetWindowExtEx(c.dc, 1, 1, nullptr);
        SetViewportExtEx(c.dc, r.scale, r.scale, nullptr);
        HPEN pen = CreatePen(PS_SOLID, r.width, kBlack);
        HGDIOBJ old = SelectObject(c.dc, pen);
        // 16, 4 and 32 divide evenly by the scales 1, 2 and 4, so the line is at the same device
        // position in each row of the table. A new scale has to divide them too.
        MoveToEx(c.dc, 16 / r.scale, 4 / r.scale, nullptr);  // device x 16, y 4 to 32
        LineTo(c.dc, 16 / r.scale, 32 / r.scale);
        SelectObject(c.dc, old);
        DeleteObject(pen);
        // Row 20 is well inside the line, which runs from 4 to 32, so the round caps cannot affect
        // the measured thickness.
        int row = 0;  // black pixels across the middle row
        for (int x = 0; x < c.w; ++x)
            row += c.at(x, 20) == kBlack;
        EXPECT_EQ(row, r.pixels) << "width " << r.width << " at " << r.scale << ":1";
    }
}

TEST(GdiDraw, SaveAndRestoreKeepObjectsAlive)
{
    Canvas c(10, 10);
    HPEN red = CreatePen(PS_SOLID, 0, kRed);
    // The default pen and raster operation are saved here, before the red pen goes in, so
    // restoring this level is what releases the red pen.
    int level = SaveDC(c.dc);
    SelectObject(c.dc, red);
    SetROP2(c.dc, R2_XORPEN);
    // Deleting a selected pen is deferred until the DC lets go of it.
    EXPECT_TRUE(DeleteObject(red));
    SetPixel(c.dc, 0, 0, kBlack);
    MoveToEx(c.dc, 0, 5, nullptr);
    LineTo(c.dc, 5, 5);
    // Red XOR the white canvas is RGB(0, 255, 255), which proves that the deleted pen still
    // supplied its colour.
    EXPECT_EQ(c.at(1, 5), RGB(0, 255, 255));
    EXPECT_TRUE(RestoreDC(c.dc, level));
    EXPECT_EQ(GetROP2(c.dc), R2_COPYPEN);
    EXPECT_EQ(GetObjectType(ToObj(red)), 0u);  // gone now
    // Restoring used up the saved state, so there is no level left to go back to.
    EXPECT_FALSE(RestoreDC(c.dc, 1));
}

TEST(GdiDraw, StockObjectsAndObjectQueries)
{
    LOGPEN lp;
    // On success the return value is the number of bytes filled in.
    ASSERT_EQ(GetObject(reinterpret_cast<HPEN>(GetStockObject(WHITE_PEN)), sizeof lp, &lp), int(sizeof lp));
    EXPECT_EQ(lp.lopnColor, kWhite);
    LOGBRUSH lb;
    GetObject(reinterpret_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)), sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, 0xC0C0C0u);
    GetObject(reinterpret_cast<HBRUSH>(GetStockObject(NULL_BRUSH)), sizeof lb, &lb);
    EXPECT_EQ(lb.lbStyle, BS_NULL);
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));  // stock objects stay
    EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), OBJ_PEN);
    EXPECT_EQ(GetObjectType(GetStockObject(ANSI_VAR_FONT)), OBJ_FONT);
    BITMAP bm;
    HBITMAP mono = CreateBitmap(17, 3, 1, 1, nullptr);
    GetObject(mono, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    // A row of 17 one-bit pixels needs 3 bytes and is padded to 4.
    EXPECT_EQ(bm.bmWidthBytes, 4);
    // A bitmap is selected into one DC at a time.
    HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(a, mono);
    EXPECT_NE(old, nullptr);
    // The bitmap is still held by the first context, so the selection is refused with null.
    // Putting the old bitmap back releases it, and the same call then succeeds.
    EXPECT_EQ(SelectObject(b, mono), nullptr);
    SelectObject(a, old);
    EXPECT_NE(SelectObject(b, mono), nullptr);
    // The second context still holds the bitmap. Deleting the context lets go of it, which is why
    // the bitmap itself is deleted afterwards.
    DeleteDC(b);
    DeleteDC(a);
    EXPECT_TRUE(DeleteObject(mono));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), kWhite);
}

TEST(GdiDraw, CompatibleBitmapsFollowTheirDc)
{
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, TECHNOLOGY), DT_RASDISPLAY);
    EXPECT_TRUE(GetDeviceCaps(screen, RASTERCAPS) & RC_BITBLT);
    // Made from the screen context, so it takes the screen's 24 bits per pixel, in contrast to the
    // one made from the fresh memory context below.
    HBITMAP colour = CreateCompatibleBitmap(screen, 4, 4);
    HDC mem = CreateCompatibleDC(screen);
    // A new memory DC holds a 1 x 1 monochrome bitmap, so its compatible
    // bitmaps are monochrome until a colour one is selected.
    HBITMAP mono = CreateCompatibleBitmap(mem, 4, 4);
    BITMAP bm;
    GetObject(colour, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 24);
    GetObject(mono, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    // The number of colours follows from the monochrome bitmap the context holds, not from the
    // screen it was created from.
    EXPECT_EQ(GetDeviceCaps(mem, NUMCOLORS), 2);
    DeleteDC(mem);
    DeleteObject(colour);
    DeleteObject(mono);
    DeleteDC(screen);
}

TEST(GdiDraw, FarAwayCoordinatesAreClippedQuickly)
{
    Canvas c(40, 40);
    MoveToEx(c.dc, -2000000000, 20, nullptr);
    // The line is 4000000000 units long, more than a 32-bit int can hold, and a walk along all its
    // pixels would take far too long. It has to be cut to the canvas first, with wider arithmetic.
    LineTo(c.dc, 2000000000, 21);
    POINT tri[] = {{-2000000000, -2000000000}, {2000000000, 0}, {0, 2000000000}};
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    Polygon(c.dc, tri, 3);
    Ellipse(c.dc, -1000000000, -1000000000, 1000000000, 1000000000);
    EXPECT_GT(c.count(kBlack), 0);
    // The extremes of the coordinate range, with thin and wide pens.
    const int lo = -2147483647 - 1, hi = 2147483647;
    // Both pens are used because thin and wide strokes differ: the wide one also has to add half
    // its width to coordinates that are already at the limit.
    for (int w : {0, 9}) {
        HPEN pen = CreatePen(PS_SOLID, w, kRed);
        SelectObject(c.dc, pen);
        Ellipse(c.dc, lo, lo, hi, hi);
        RoundRect(c.dc, lo, lo, hi, hi, hi, hi);
        Arc(c.dc, lo, lo, hi, hi, hi, 0, lo, 0);
        Pie(c.dc, lo, lo, hi, hi, hi, 0, lo, 0);
        Rectangle(c.dc, lo, lo, hi, hi);
        MoveToEx(c.dc, lo, lo, nullptr);
        LineTo(c.dc, hi, hi);
        SelectObject(c.dc, GetStockObject(BLACK_PEN));
        DeleteObject(pen);
    }
    // The filled shapes may cover the canvas with the black brush, but the diagonal is drawn last.
    // It runs through (0, 0) and leaves red pixels.
    EXPECT_GT(c.count(kRed), 0);
}

TEST(GdiDraw, RandomShapesStayInsideTheSurface)
{
    // Coordinates from the whole range and from around the bitmap, random
    // pens, brushes and operations: the sanitizers watch every write.
    std::mt19937 rng(11);
    // Mixes four ranges: any int, -70 to 129, -1000 to 999, and 0 to 63. Values from the full
    // range alone would seldom bring an edge near the 64 x 48 canvas.
    auto coord = [&]() -> int {
        switch (rng() % 4) {
        case 0: return int(rng());  // anywhere in the range
        case 1: return int(rng() % 200) - 70;
        case 2: return int(rng() % 2000) - 1000;
        default: return int(rng() % 64);
        }
    };
    Canvas c(64, 48);
    Canvas src(20, 20, 1, 0);
    for (int i = 0; i < 400; ++i) {
        HPEN pen = CreatePen(int(rng() % 7), int(rng() % 14), rng() & 0xFFFFFF);
        HBRUSH brush = rng() % 2 ? CreateHatchBrush(int(rng() % 6), rng() & 0xFFFFFF) : CreateSolidBrush(rng() & 0xFFFFFF);
        SelectObject(c.dc, pen);
        SelectObject(c.dc, brush);
        // Adding 1 gives 1 to 16, exactly the valid range from R2_BLACK to R2_WHITE.
        SetROP2(c.dc, int(rng() % 16) + 1);
        SetPolyFillMode(c.dc, rng() % 2 ? ALTERNATE : WINDING);
        SetBkMode(c.dc, rng() % 2 ? OPAQUE : TRANSPARENT);
        POINT pts[6];
        // Braces evaluate their elements from left to right, so x always takes its random numbers
        // before y.
        for (POINT& p : pts) p = POINT{coord(), coord()};
        int counts[2] = {3, 3};
        switch (rng() % 10) {
        case 0: MoveToEx(c.dc, pts[0].x, pts[0].y, nullptr); LineTo(c.dc, pts[1].x, pts[1].y); break;
        case 1: Polyline(c.dc, pts, 6); break;
        case 2: PolyPolygon(c.dc, pts, counts, 2); break;
        case 3: Rectangle(c.dc, pts[0].x, pts[0].y, pts[1].x, pts[1].y); break;
        case 4: Ellipse(c.dc, pts[0].x, pts[0].y, pts[1].x, pts[1].y); break;
        case 5: RoundRect(c.dc, pts[0].x, pts[0].y, pts[1].x, pts[1].y, pts[2].x, pts[2].y); break;
        case 6: Pie(c.dc, pts[0].x, pts[0].y, pts[1].x, pts[1].y, pts[2].x, pts[2].y, pts[3].x, pts[3].y); break;
        case 7: Arc(c.dc, pts[0].x, pts[0].y, pts[1].x, pts[1].y, pts[2].x, pts[2].y, pts[3].x, pts[3].y); break;
        // The remainder keeps its sign, so width and height run from -99 to 99 and negative sizes
        // occur. The random byte in bits 16 to 23 can select any of the 256 ternary operations.
        case 8: BitBlt(c.dc, pts[0].x, pts[0].y, pts[1].x % 100, pts[1].y % 100, src.dc, pts[2].x, pts[2].y, (rng() & 0xFF) << 16); break;
        default: {
            // The corners are not sorted, so left may exceed right and top may exceed bottom.
            RECT r{pts[0].x, pts[0].y, pts[1].x, pts[1].y};
            FillRect(c.dc, &r, brush);
            InvertRect(c.dc, &r);
            DrawFocusRect(c.dc, &r);
            break;
        }
        }
        // Stock objects take the place of the pen and brush so that deleting them takes effect at
        // once and they do not pile up over 400 rounds.
        SelectObject(c.dc, GetStockObject(BLACK_PEN));
        SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
        DeleteObject(pen);
        DeleteObject(brush);
    }
    // No pixels are compared; the test passes by getting through all rounds.
    SUCCEED();
}
