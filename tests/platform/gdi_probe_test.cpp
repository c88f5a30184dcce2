// The probe picture: every primitive, pen, brush, binary raster operation and
// block transfer in one bitmap, compared pixel for pixel with a golden image
// that was checked by eye. KORVEL_UPDATE_GOLDEN=1 rewrites the golden file.
#include "plat/font.h"

#include "gdi_test_util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

using namespace plat;
using gdi_test::Canvas;
namespace fs = std::filesystem;

namespace {

// Selects both objects for one drawing call and then puts back whatever was selected before, so
// the caller can delete the pen and brush straight away. The callback is a plain function pointer,
// so only lambdas without captures fit.
void with_pen_brush(HDC dc, HPEN pen, HBRUSH brush, void (*draw)(HDC))
{
    HGDIOBJ op = SelectObject(dc, pen);
    HGDIOBJ ob = SelectObject(dc, brush);
    draw(dc);
    SelectObject(dc, op);
    SelectObject(dc, ob);
}

// The sections share one DC and depend on their order: some draw over or copy pixels left by
// earlier ones, and colours, modes and selections carry over until changed. Moving a call or
// leaving out a reset alters later parts of the picture, and the golden image with them.
void draw_probe(Canvas& c)
{
    HDC dc = c.dc;
    // Background: colour bands under the raster operation samples.
    for (int i = 0; i < 16; ++i) {
        // Sixteen bands of 20 pixels span the 320-pixel canvas. The mask keeps blue within a byte:
        // for i = 7, 280 wraps to 24.
        RECT r{i * 20, 0, i * 20 + 20, 24};
        HBRUSH b = CreateSolidBrush(RGB(i * 16, 255 - i * 16, (i * 40) & 0xFF));
        FillRect(dc, &r, b);
        DeleteObject(b);
    }
    // The 16 binary raster operations: a filled rectangle each, pen and brush
    // of one colour.
    HPEN rp = CreatePen(PS_SOLID, 0, RGB(0x30, 0x90, 0xF0));
    HBRUSH rb = CreateSolidBrush(RGB(0x30, 0x90, 0xF0));
    SelectObject(dc, rp);
    SelectObject(dc, rb);
    // The operations run from 1 to 16, so rop - 1 is the band index. Operation 7 draws from x =
    // 123 up to 137 inside the band 120 to 140, leaving a strip of untouched background on both
    // sides for comparison.
    for (int rop = R2_BLACK; rop <= R2_WHITE; ++rop) {
        SetROP2(dc, rop);
        Rectangle(dc, (rop - 1) * 20 + 3, 4, (rop - 1) * 20 + 17, 20);
    }
    SetROP2(dc, R2_COPYPEN);
    // Stock objects replace the pen and brush first, so that neither is still selected when it is
    // deleted.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(rp);
    DeleteObject(rb);

    // Pens: solid, dotted and dashed (opaque and transparent), wide with
    // round caps and joins.
    const struct {
        int style, width;
        COLORREF colour;
        int bk_mode;
    } pens[] = {{PS_SOLID, 0, RGB(0, 0, 0), OPAQUE},     {PS_DOT, 1, RGB(200, 0, 0), OPAQUE},
                {PS_DOT, 1, RGB(200, 0, 0), TRANSPARENT}, {PS_DASH, 1, RGB(0, 0, 200), OPAQUE},
                {PS_DASH, 1, RGB(0, 0, 200), TRANSPARENT}, {PS_SOLID, 2, RGB(0, 120, 0), OPAQUE}};
    // Yellow shows in the gaps of the opaque dotted and dashed lines; the transparent ones leave
    // the gaps as they were.
    SetBkColor(dc, RGB(255, 255, 0));
    for (int i = 0; i < 6; ++i) {
        HPEN p = CreatePen(pens[i].style, pens[i].width, pens[i].colour);
        SelectObject(dc, p);
        SetBkMode(dc, pens[i].bk_mode);
        MoveToEx(dc, 4, 30 + i * 5, nullptr);
        // Odd rows fall by three pixels and even rows are level, so both slopes and rows are
        // covered: i = 1 runs from (4, 35) towards (100, 38).
        LineTo(dc, 100, 30 + i * 5 + (i % 2) * 3);
        SelectObject(dc, GetStockObject(BLACK_PEN));
        DeleteObject(p);
    }
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(255, 255, 255));
    HPEN wide = CreatePen(PS_SOLID, 9, RGB(150, 60, 200));
    SelectObject(dc, wide);
    // The two inner vertices show the joins and the two ends show the caps.
    POINT zig[] = {{110, 35}, {140, 60}, {160, 32}, {195, 55}};
    Polyline(dc, zig, 4);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(wide);
    // Polyline batch of two.
    POINT pp[] = {{205, 30}, {230, 55}, {255, 30}, {205, 55}, {230, 30}, {255, 55}};
    DWORD pc[] = {3, 3};
    PolyPolyline(dc, pp, pc, 2);

    // Polygons with a void, ALTERNATE and WINDING.
    HBRUSH fill = CreateSolidBrush(RGB(255, 160, 0));
    SelectObject(dc, fill);
    // Both squares run the same way round. ALTERNATE leaves the inner one empty because a ray from
    // it crosses two edges; WINDING would count 2 there and fill it.
    POINT ring[] = {{265, 28}, {315, 28}, {315, 78}, {265, 78}, {275, 38}, {305, 38}, {305, 68}, {275, 68}};
    int counts[] = {4, 4};
    SetPolyFillMode(dc, ALTERNATE);
    PolyPolygon(dc, ring, counts, 2);
    // The edges cross each other, so the middle is enclosed twice: empty here under ALTERNATE,
    // filled in the WINDING copy 80 pixels to the right.
    POINT star[] = {{40, 65}, {52, 110}, {5, 80}, {75, 80}, {28, 110}};
    Polygon(dc, star, 5);
    SetPolyFillMode(dc, WINDING);
    for (POINT& p : star) p.x += 80;
    Polygon(dc, star, 5);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(fill);

    // Shapes with the six hatches and a null brush.
    const int hatches[] = {HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL, HS_BDIAGONAL, HS_CROSS, HS_DIAGCROSS};
    static void (*const shapes[])(HDC) = {
        [](HDC d) { Rectangle(d, 165, 65, 205, 100); },
        [](HDC d) { Ellipse(d, 210, 65, 260, 100); },
        [](HDC d) { RoundRect(d, 5, 118, 55, 155, 16, 12); },
        [](HDC d) { Pie(d, 60, 115, 110, 160, 110, 115, 60, 150); },
        [](HDC d) { Chord(d, 115, 115, 165, 160, 165, 140, 115, 120); },
        [](HDC d) { Arc(d, 170, 110, 220, 160, 220, 135, 170, 135); },
    };
    for (int i = 0; i < 6; ++i) {
        HPEN p = CreatePen(PS_SOLID, i == 5 ? 5 : 0, RGB(0, 0, 0));
        HBRUSH b = CreateHatchBrush(hatches[i], RGB(0, 90, 200));
        // Even entries paint the gaps between hatch lines in the background colour; odd entries
        // let the picture beneath show through.
        SetBkMode(dc, i % 2 ? TRANSPARENT : OPAQUE);
        SetBkColor(dc, RGB(230, 230, 150));
        with_pen_brush(dc, p, b, shapes[i]);
        DeleteObject(p);
        DeleteObject(b);
    }
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(255, 255, 255));
    with_pen_brush(dc, reinterpret_cast<HPEN>(GetStockObject(BLACK_PEN)), reinterpret_cast<HBRUSH>(GetStockObject(NULL_BRUSH)),
                   [](HDC d) { Ellipse(d, 265, 85, 315, 110); });
    with_pen_brush(dc, reinterpret_cast<HPEN>(GetStockObject(NULL_PEN)), reinterpret_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)),
                   [](HDC d) { Ellipse(d, 265, 112, 315, 137); });

    // Block transfers from a monochrome mask: a ring of white bits.
    Canvas mask(24, 24, 1, 0);
    // The mask starts all black. A white disc with a smaller black disc on top leaves the ring.
    SelectObject(mask.dc, GetStockObject(WHITE_PEN));
    SelectObject(mask.dc, GetStockObject(WHITE_BRUSH));
    Ellipse(mask.dc, 2, 2, 22, 22);
    SelectObject(mask.dc, GetStockObject(BLACK_PEN));
    SelectObject(mask.dc, GetStockObject(BLACK_BRUSH));
    Ellipse(mask.dc, 8, 8, 16, 16);
    HBRUSH pat = CreateSolidBrush(RGB(220, 0, 120));
    SelectObject(dc, pat);
    const DWORD rops[] = {SRCCOPY, 0x00E20746, 0x006A01E9, 0x00EE0086, 0x00660046, SRCAND};
    for (int i = 0; i < 6; ++i) {
        // Each cell is 28 pixels square and the transfer covers 24, so a 2-pixel frame of the
        // under colour remains. The conversion to mono below relies on that frame.
        RECT r{5 + i * 30, 165, 33 + i * 30, 193};
        HBRUSH under = CreateSolidBrush(RGB(40, 160, 160));
        FillRect(dc, &r, under);
        DeleteObject(under);
        // The plain copy shows the expansion (1 bits red); the mask
        // operations run with white and black as the display code does.
        SetBkColor(dc, i == 0 ? RGB(255, 0, 0) : RGB(255, 255, 255));
        SetTextColor(dc, i == 0 ? RGB(0, 0, 80) : RGB(0, 0, 0));
        BitBlt(dc, 7 + i * 30, 167, 24, 24, mask.dc, 0, 0, rops[i]);
    }
    SetBkColor(dc, RGB(255, 255, 255));
    SetTextColor(dc, RGB(0, 0, 0));
    // XORs the brush, still selected from above, with the white canvas: (220, 0, 120) gives (35,
    // 255, 135).
    PatBlt(dc, 185, 165, 20, 28, PATINVERT);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(pat);
    // Colour to mono and back.
    Canvas mono(28, 28, 1, 0);
    // Going from colour to mono, pixels equal to the source DC's background colour become 1 and
    // the others 0. In the first cell only the frame matches, so the copy back shows a white frame
    // around a black square.
    SetBkColor(dc, RGB(40, 160, 160));
    BitBlt(mono.dc, 0, 0, 28, 28, dc, 5, 165, SRCCOPY);
    SetBkColor(dc, RGB(255, 255, 255));
    BitBlt(dc, 212, 165, 28, 28, mono.dc, 0, 0, SRCCOPY);

    // Rectangle fills, frames, inversion, focus rectangle, pixels.
    RECT r1{245, 145, 275, 165};
    // A system colour index plus one stands in for a brush handle, so there is nothing to delete.
    FillRect(dc, &r1, reinterpret_cast<HBRUSH>(std::uintptr_t(COLOR_HIGHLIGHT + 1)));
    RECT r2{280, 145, 315, 165};
    HBRUSH fr = CreateSolidBrush(RGB(200, 0, 0));
    FrameRect(dc, &r2, fr);
    DeleteObject(fr);
    RECT r3{250, 150, 300, 160};
    // Overlaps both rectangles above and the gap between them, so the inversion acts on several
    // colours.
    InvertRect(dc, &r3);
    RECT r4{245, 168, 315, 190};
    DrawFocusRect(dc, &r4);
    for (int x = 0; x < 60; ++x) SetPixel(dc, 250 + x, 180, RGB(x * 4, 0, 255 - x * 4));

    // The four stock icons.
    for (int i = 0; i < 4; ++i) DrawIcon(dc, 5 + i * 36, 200, reinterpret_cast<HICON>(std::uintptr_t(32513 + i)));

    // Text with a clip rectangle and a mapping.
    HFONT f = CreateFont(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "DejaVu Sans");
    SelectObject(dc, f);
    SetTextColor(dc, RGB(0, 0, 160));
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 150, 200, "Korvel Ag", 9);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(255, 255, 180));
    // IntersectClipRect can only shrink the clip region; the saved state is what brings the full
    // area back. The text starts at y = 219, one row above the clip.
    SaveDC(dc);
    IntersectClipRect(dc, 150, 220, 230, 236);
    TextOut(dc, 150, 219, "clipped text", 12);
    RestoreDC(dc, -1);
    SetTextAlign(dc, TA_RIGHT | TA_BASELINE);
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 315, 232, "right", 5);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);

    SaveDC(dc);
    // The mode comes first because the extents only take effect in a scalable mode. With y
    // pointing up, logical (100, 100) lands at 270 + 40 = 310 and 238 - 40 = 198.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 100, 100, nullptr);
    SetViewportExtEx(dc, 40, -40, nullptr);
    SetViewportOrgEx(dc, 270, 238, nullptr);
    HPEN mp = CreatePen(PS_SOLID, 0, RGB(0, 100, 0));
    SelectObject(dc, mp);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, 0, 0, 100, 100);
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, 100, 100);
    // Also puts back the earlier pen and brush, which frees mp for deletion.
    RestoreDC(dc, -1);
    DeleteObject(mp);
}

}  // namespace

TEST(GdiProbe, PictureMatchesTheGoldenImage)
{
    Canvas c(320, 240);
    draw_probe(c);
    fs::path golden = fs::path(KORVEL_TEST_GOLDEN) / "platform" / "gdi_probe.png";
    // The process id keeps test runs going on at the same time from writing to the same file.
    std::string out = (fs::temp_directory_path() / ("korvel_probe_" + std::to_string(::getpid()) + ".png")).string();
    ASSERT_TRUE(SaveBitmapPNG(c.bm, out.c_str()));
    // Runs before the check for the compare tool, so the golden file can be rewritten without
    // ImageMagick.
    if (const char* u = std::getenv("KORVEL_UPDATE_GOLDEN"); u && std::string(u) == "1") {
        fs::create_directories(golden.parent_path());
        fs::copy_file(out, golden, fs::copy_options::overwrite_existing);
    }
    if (std::string(KORVEL_COMPARE).empty()) GTEST_SKIP() << "ImageMagick not found";
    ASSERT_TRUE(fs::exists(golden));
    // The AE metric is the number of differing pixels. The tool prints it on stderr, hence the
    // redirection into the pipe; null: discards the difference image.
    std::string cmd = std::string(KORVEL_COMPARE) + " -metric AE '" + out + "' '" + golden.string() + "' null: 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    double diff = -1;
    // Output that doesn't start with a number leaves -1, so a failed comparison can't pass as zero
    // differences.
    if (std::fscanf(p, "%lf", &diff) != 1) diff = -1;
    pclose(p);
    EXPECT_EQ(diff, 0) << "probe written to " << out;
    // On a mismatch the picture stays on disk, at the path given in the failure message.
    if (diff == 0) fs::remove(out);
}
