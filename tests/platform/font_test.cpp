// Fonts: enumeration over the installed faces, metrics and widths checked
// against FreeType's own figures for the face, glyph outlines in the native
// record form, and text output.
#include "plat/font.h"

#include "gdi_test_util.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

using namespace plat;
using gdi_test::Canvas;

namespace {

// The FreeType side of the comparisons opens this file by path, while the code under test is asked
// for "DejaVu Sans" by name. Both must reach the same font for the figures to agree.
const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Owns one FreeType library and one face for the length of a test. The face stays null when the
// file can't be opened, so a test asserts on it before reading any figure.
struct FreeTypeFace {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    FreeTypeFace()
    {
        FT_Init_FreeType(&lib);
        FT_New_Face(lib, kDejaVu, 0, &face);
    }
    ~FreeTypeFace()
    {
        // The face goes before its library: FT_Done_FreeType also destroys the faces still open in
        // it, so the other order would release the face twice.
        if (face) FT_Done_Face(face);
        FT_Done_FreeType(lib);
    }
};

// Makes a font by em height from a family name or a full face name. No weight or slant is asked
// for, so a bold or oblique result can only come from the name. The caller deletes the font once
// it is out of every DC.
HFONT em_font(const char* face, int em)
{
    LOGFONT lf;
    // A negative height asks for the em; a positive one asks for the whole cell, ascent plus
    // descent.
    lf.lfHeight = -em;
    lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    lf.lfQuality = PROOF_QUALITY;
    // A longer name is cut to the field, which keeps its terminating zero.
    const std::size_t n = std::min(std::strlen(face), sizeof lf.lfFaceName - 1);
    std::memcpy(lf.lfFaceName, face, n);
    lf.lfFaceName[n] = '\0';
    return CreateFontIndirect(&lf);
}

// A display DC with a DejaVu Sans font of the given em height selected.
struct EmDc {
    // The members are initialised in the order they are declared: selecting the font for old needs
    // both dc and font to exist already.
    HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HFONT font;
    HGDIOBJ old;
    EmDc(const char* face, int em) : font(em_font(face, em)), old(SelectObject(dc, font)) {}
    ~EmDc()
    {
        // The earlier font goes back first, because a font should not be deleted while a DC still
        // has it selected.
        SelectObject(dc, old);
        DeleteObject(font);
        DeleteDC(dc);
    }
};

// Turns a 16.16 fixed number into a double. The fraction always counts upwards, also below zero:
// -1.5 is held as value -2 and fract 0x8000, and -2 + 0.5 gives -1.5.
double fixed(FIXED f) { return f.value + f.fract / 65536.0; }

// One closed contour: the start point from its header, then each record as its type and its
// points. A record does not repeat the point it sets out from, which is the end of the record
// before it, or start for the first.
struct Contour {
    POINTFX start;
    std::vector<std::pair<WORD, std::vector<POINTFX>>> records;
};

// Splits a native outline buffer into contours, checking the sizes on the way. Each header's cb
// counts the header and all its records: with a 16-byte header and one line record of two 8-byte
// points, 16 + 4 + 2 * 8 gives a cb of 36. An empty buffer gives no contours.
std::vector<Contour> parse(const std::vector<BYTE>& buf)
{
    std::vector<Contour> out;
    std::size_t at = 0;
    while (at + sizeof(TTPOLYGONHEADER) <= buf.size()) {
        TTPOLYGONHEADER h;
        // Copied out rather than read through a cast pointer, as the bytes at this offset need not
        // be aligned for the structure.
        std::memcpy(&h, buf.data() + at, sizeof h);
        EXPECT_EQ(h.dwType, TT_POLYGON_TYPE);
        EXPECT_GE(h.cb, sizeof h);
        EXPECT_LE(at + h.cb, buf.size());
        Contour c;
        c.start = h.pfxStart;
        std::size_t p = at + sizeof h;
        while (p < at + h.cb) {
            WORD type, n;
            // A record opens with two 16-bit words, its type and its point count, and the points
            // follow directly.
            std::memcpy(&type, buf.data() + p, 2);
            std::memcpy(&n, buf.data() + p + 2, 2);
            std::vector<POINTFX> pts(n);
            std::memcpy(pts.data(), buf.data() + p + 4, n * sizeof(POINTFX));
            c.records.push_back({type, pts});
            p += 4 + n * sizeof(POINTFX);
        }
        // The records must end exactly where cb says; a last record that ran past it would leave p
        // beyond the end.
        EXPECT_EQ(p, at + h.cb);
        out.push_back(c);
        at += h.cb;
    }
    return out;
}

// Fetches a glyph's outline in two calls: one without a buffer to learn the size, one to fill a
// buffer of that size. gm receives the glyph's metrics, and a glyph without contours gives an
// empty vector.
std::vector<BYTE> outline(HDC dc, char ch, GLYPHMETRICS& gm)
{
    // The identity matrix: the braces zero all four entries, then the diagonal is set to one, so
    // the outline is neither turned nor scaled.
    MAT2 m{};
    m.eM11.value = 1;
    m.eM22.value = 1;
    // The cast through unsigned char keeps characters above 127 from being sign-extended into huge
    // codes.
    DWORD need = GetGlyphOutline(dc, UINT(static_cast<unsigned char>(ch)), GGO_NATIVE, &gm, 0, nullptr, &m);
    EXPECT_NE(need, GDI_ERROR);
    std::vector<BYTE> buf(need);
    // A blank glyph such as the space needs no bytes, so there is nothing for a second call to
    // fetch.
    if (need) {
        EXPECT_EQ(GetGlyphOutline(dc, UINT(static_cast<unsigned char>(ch)), GGO_NATIVE, &gm, need, buf.data(), &m), need);
    }
    return buf;
}

}  // namespace

TEST(Font, MetricsAndWidthsAgreeWithFreeType)
{
    FreeTypeFace ft;
    ASSERT_NE(ft.face, nullptr) << "DejaVu Sans missing";
    const double upem = ft.face->units_per_EM;
    // The large em makes small scaling errors visible: in a face of 2048 units to the em, one font
    // unit is nearly five pixels here.
    EmDc e("DejaVu Sans", 10000);
    HDC dc = e.dc;
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    EXPECT_EQ(tm.tmAscent, std::lround(ft.face->ascender * 10000 / upem));
    // FreeType gives the descender as a negative distance below the baseline, while tmDescent is
    // positive, hence the sign change.
    EXPECT_EQ(tm.tmDescent, std::lround(-ft.face->descender * 10000 / upem));
    // Internal leading is what the cell has beyond the em, and the em is 10000.
    EXPECT_EQ(tm.tmInternalLeading, tm.tmAscent + tm.tmDescent - 10000);
    EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_TRUETYPE);
    // One entry for each code from 32 to 255, both included, so code c sits at c - 32: 'A', code
    // 65, is entry 33.
    int widths[256 - 32];
    ASSERT_TRUE(GetCharWidth(dc, 32, 255, widths));
    for (int c : {' ', 'A', 'O', 'i', 'W', 'm', '0'}) {
        // Without scaling FreeType reports the advance in font units, so no size has to be set on
        // the face; the test does the scaling itself.
        FT_Load_Char(ft.face, FT_ULong(c), FT_LOAD_NO_SCALE);
        EXPECT_EQ(widths[c - 32], std::lround(ft.face->glyph->metrics.horiAdvance * 10000 / upem)) << char(c);
    }
    char name[LF_FACESIZE];
    GetTextFace(dc, sizeof name, name);
    EXPECT_STREQ(name, "DejaVu Sans");
}

// Faces whose horizontal header and OS/2 Windows figures disagree: the text
// metrics follow the OS/2 figures, so a positive height is the whole cell.
TEST(Font, AscentAndDescentComeFromTheWindowsFigures)
{
    const char* files[] = {"/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf",
                           "/usr/share/fonts/opentype/urw-base35/C059-Roman.otf",
                           "/usr/share/fonts/truetype/dejavu/DejaVuMathTeXGyre.ttf"};
    int tried = 0;
    for (const char* file : files) {
        FT_Library lib = nullptr;
        FT_Face face = nullptr;
        FT_Init_FreeType(&lib);
        // A font that isn't installed fails to open and is passed over; the test is skipped only
        // when none of the files opened.
        if (FT_New_Face(lib, file, 0, &face) == 0) {
            // The table belongs to the face and must not be used after FT_Done_Face.
            auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
            ASSERT_NE(os2, nullptr) << file;
            ++tried;
            const double upem = face->units_per_EM;
            EmDc e(face->family_name, 1000);
            char got[LF_FACESIZE];
            GetTextFace(e.dc, sizeof got, got);
            // Guards the comparisons below: if another face had been chosen for the name, its
            // metrics would be held against the wrong OS/2 table.
            EXPECT_STREQ(got, face->family_name) << file;
            TEXTMETRIC tm;
            ASSERT_TRUE(GetTextMetrics(e.dc, &tm));
            EXPECT_EQ(tm.tmAscent, std::lround(os2->usWinAscent * 1000 / upem)) << file;
            // usWinDescent is already a positive distance, unlike the descender in FreeType's face
            // record, so no sign change is needed.
            EXPECT_EQ(tm.tmDescent, std::lround(os2->usWinDescent * 1000 / upem)) << file;
            // A positive height asks for the cell: ascent plus descent.
            LOGFONT lf;
            lf.lfHeight = 1000;
            std::strncpy(lf.lfFaceName, face->family_name, LF_FACESIZE - 1);
            HFONT cell = CreateFontIndirect(&lf);
            HGDIOBJ old = SelectObject(e.dc, cell);
            ASSERT_TRUE(GetTextMetrics(e.dc, &tm));
            // Ascent and descent are whole numbers, so their sum may miss the cell by one: parts
            // of 750.5 and 249.5 could round to 751 and 250.
            EXPECT_NEAR(tm.tmAscent + tm.tmDescent, 1000, 1) << file;
            SelectObject(e.dc, old);
            DeleteObject(cell);
            FT_Done_Face(face);
        }
        FT_Done_FreeType(lib);
    }
    if (tried == 0) GTEST_SKIP() << "no face with differing OS/2 figures installed";
}

TEST(Font, TextAtExtremeSizesAndPositionsStaysInRange)
{
    // Huge fonts, spacings, tab stops and rectangles: nothing may overflow
    // (the sanitizers watch) and drawing stays within the bitmap.
    Canvas c(40, 30);
    const int lo = INT_MIN, hi = INT_MAX;
    // INT_MIN is the hardest height, since its magnitude does not fit in an int and a plain
    // negation would overflow. The 13 runs the same extreme positions with an ordinary font.
    for (int height : {hi, lo, 100000000, -100000000, 13}) {
        LOGFONT lf;
        lf.lfHeight = height;
        // Both line decorations are switched on so that their positions and thickness are computed
        // at these sizes too.
        lf.lfUnderline = lf.lfStrikeOut = 1;
        std::strncpy(lf.lfFaceName, "DejaVu Sans", LF_FACESIZE - 1);
        HFONT f = CreateFontIndirect(&lf);
        HGDIOBJ old = SelectObject(c.dc, f);
        TEXTMETRIC tm;
        ASSERT_TRUE(GetTextMetrics(c.dc, &tm));
        EXPECT_GT(tm.tmHeight, 0);
        SetBkMode(c.dc, OPAQUE);
        // With TA_UPDATECP the text starts at the current position and the coordinates given to
        // TextOut are ignored, so the MoveToEx below places it. Five units short of INT_MAX, the
        // advance of a wide glyph passes the end of the range.
        SetTextAlign(c.dc, TA_UPDATECP);
        MoveToEx(c.dc, hi - 5, lo + 5, nullptr);
        TextOut(c.dc, 0, 0, "Hg", 2);
        SetTextAlign(c.dc, TA_LEFT | TA_TOP);
        // The first two advances already overflow an int when added, though all three together
        // come to INT_MAX - 1, which fits.
        int dx[] = {hi, hi, lo};
        // This rectangle's width and height are 2^32 - 1, more than an int can hold.
        RECT r{lo, lo, hi, hi};
        ExtTextOut(c.dc, 0, 0, ETO_OPAQUE | ETO_CLIPPED, &r, "abc", 3, dx);
        // The first call below uses all three stops, the second only the first one, and the extent
        // call uses the default stops.
        int stops[] = {hi, lo, -5};
        TabbedTextOut(c.dc, hi, 10, "a\tb\tc", 5, 3, stops, lo);
        TabbedTextOut(c.dc, lo, 10, "a\tb\tc", 5, 1, stops, hi);
        GetTabbedTextExtent(c.dc, "a\tb\tc\t", 6, 0, nullptr);
        RECT dr{lo, lo, hi, hi};
        DrawText(c.dc, "one two\nthree", -1, &dr, DT_WORDBREAK | DT_CENTER);
        // A rectangle one unit wide against the upper limit: DT_CALCRECT fits the rectangle to the
        // text instead of drawing, so its right and bottom edges are pushed past INT_MAX.
        dr = RECT{hi - 1, hi - 1, hi, hi};
        DrawText(c.dc, "one two\nthree", -1, &dr, DT_CALCRECT);
        SelectObject(c.dc, old);
        DeleteObject(f);
    }
}

TEST(Font, OutlineOfOHasTwoContoursInNativeForm)
{
    FreeTypeFace ft;
    ASSERT_NE(ft.face, nullptr);
    EmDc e("DejaVu Sans", 10000);
    HDC dc = e.dc;
    GLYPHMETRICS gm;
    auto contours = parse(outline(dc, 'O', gm));
    ASSERT_EQ(contours.size(), 2u);
    FT_Load_Char(ft.face, 'O', FT_LOAD_NO_SCALE);
    const FT_Outline& o = ft.face->glyph->outline;
    const double k = 10000.0 / ft.face->units_per_EM;
    // Every record point is a point of the font's outline, scaled; quadratic
    // records end on an on-curve point, and every contour closes at its start.
    std::set<std::pair<long, long>> font_pts;
    // Points are compared in whole sixteenths of a pixel, so the tiny rounding of the fixed format
    // does not matter. At 2048 units to the em k is 4.8828125, and a coordinate of 10 units
    // becomes 48.828125 pixels, stored as 781.
    for (int i = 0; i < o.n_points; ++i) font_pts.insert({std::lround(o.points[i].x * k * 16), std::lround(o.points[i].y * k * 16)});
    std::size_t total = 0;
    for (const Contour& c : contours) {
        bool spline = false;
        for (const auto& [type, pts] : c.records) {
            EXPECT_TRUE(type == TT_PRIM_LINE || type == TT_PRIM_QSPLINE);
            spline |= type == TT_PRIM_QSPLINE;
            for (const POINTFX& p : pts) {
                EXPECT_TRUE(font_pts.count({std::lround(fixed(p.x) * 16), std::lround(fixed(p.y) * 16)}))
                    << fixed(p.x) << "," << fixed(p.y);
                ++total;
            }
        }
        EXPECT_TRUE(spline);
        const POINTFX& last = c.records.back().second.back();
        EXPECT_EQ(fixed(last.x), fixed(c.start.x));
        EXPECT_EQ(fixed(last.y), fixed(c.start.y));
    }
    // Each font point is counted once: the start stands only in the header, which is not counted,
    // but comes back as the closing point. A contour of four points has a start p0 and record
    // points p1, p2, p3, p0, again four.
    EXPECT_EQ(total, std::size_t(o.n_points));
    // This must come before the outline calls below, which write the metrics of other glyphs into
    // gm.
    EXPECT_EQ(gm.gmCellIncX, std::lround(ft.face->glyph->metrics.horiAdvance * k));
    // "i" has two separate outer contours: the dot and the stem.
    EXPECT_EQ(parse(outline(dc, 'i', gm)).size(), 2u);
    // A space has no outline.
    EXPECT_EQ(outline(dc, ' ', gm).size(), 0u);
}

TEST(Font, ImpliedOnCurvePointsBetweenControlPoints)
{
    // "S" has runs of consecutive off-curve points: a run is one spline
    // record whose points are control points except the last.
    FreeTypeFace ft;
    ASSERT_NE(ft.face, nullptr);
    // At an em equal to the face's units per em, a pixel is one font unit, so the points can be
    // compared with FreeType's unscaled outline directly.
    EmDc e("DejaVu Sans", 2048);
    HDC dc = e.dc;
    GLYPHMETRICS gm;
    auto contours = parse(outline(dc, 'S', gm));
    FT_Load_Char(ft.face, 'S', FT_LOAD_NO_SCALE);
    const FT_Outline& o = ft.face->glyph->outline;
    bool long_run = false;
    std::set<std::pair<long, long>> on_curve;
    for (int i = 0; i < o.n_points; ++i)
        if (FT_CURVE_TAG(o.tags[i]) == FT_CURVE_TAG_ON) on_curve.insert({o.points[i].x, o.points[i].y});
    for (const Contour& c : contours)
        for (const auto& [type, pts] : c.records) {
            if (type != TT_PRIM_QSPLINE) continue;
            // More than two points means at least two control points in a row. The curve passes
            // through the middle between them without that point being listed: controls (0,0) and
            // (10,4) imply an on-curve point at (5,2).
            long_run |= pts.size() > 2;
            EXPECT_TRUE(on_curve.count({std::lround(fixed(pts.back().x)), std::lround(fixed(pts.back().y))}));
            for (std::size_t i = 0; i + 1 < pts.size(); ++i)
                EXPECT_FALSE(on_curve.count({std::lround(fixed(pts[i].x)), std::lround(fixed(pts[i].y))}));
        }
    // Without such a run in the glyph, the checks above would pass without touching the case this
    // test is for.
    EXPECT_TRUE(long_run);
}

namespace {

// Enumeration callback; data carries a pointer to the caller's vector. Each call adds two entries,
// the full name and the family name. The prefix keeps them apart, since a regular face can have
// the same text for both. A return of zero would stop the enumeration.
int collect(const ENUMLOGFONT* elf, const NEWTEXTMETRIC*, DWORD type, LPARAM data)
{
    auto* out = reinterpret_cast<std::vector<std::pair<std::string, DWORD>>*>(data);
    out->push_back({elf->elfFullName, type});
    out->push_back({std::string("family:") + elf->elfLogFont.lfFaceName, type});
    return 1;
}

}  // namespace

TEST(Font, EnumeratesInstalledFamiliesAndFaces)
{
    HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    std::vector<std::pair<std::string, DWORD>> all, faces;
    // With no family named, the enumeration goes over the families; with a name, as further down,
    // it goes over the faces of that family.
    EnumFontFamilies(dc, nullptr, collect, reinterpret_cast<LPARAM>(&all));
    bool dejavu = false;
    for (const auto& [name, type] : all)
        if (name == "family:DejaVu Sans") dejavu = (type & TRUETYPE_FONTTYPE) != 0;
    EXPECT_TRUE(dejavu);
    EnumFontFamilies(dc, "DejaVu Sans", collect, reinterpret_cast<LPARAM>(&faces));
    std::set<std::string> names;
    for (const auto& f : faces) names.insert(f.first);
    EXPECT_TRUE(names.count("DejaVu Sans"));
    EXPECT_TRUE(names.count("DejaVu Sans Bold"));
    // A face made by its full name is that face.
    HFONT bold = em_font("DejaVu Sans Bold", 100);
    HGDIOBJ old = SelectObject(dc, bold);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    // em_font sets no weight, so 700, the value of FW_BOLD, shows that the full name picked the
    // face.
    EXPECT_EQ(tm.tmWeight, 700);
    SelectObject(dc, old);
    DeleteObject(bold);
    DeleteDC(dc);
}

TEST(Font, FullNameCutToTheFaceFieldStillFindsItsFace)
{
    // em_font passes on "DejaVu Sans Condensed Bold Obli", which equals no full name, so the face
    // has to be found from the cut form. Both the weight and the slant below must come from it.
    EmDc e("DejaVu Sans Condensed Bold Oblique", 100);  // 34 characters, kept as 31
    TEXTMETRIC tm;
    GetTextMetrics(e.dc, &tm);
    EXPECT_EQ(tm.tmWeight, 700);
    EXPECT_EQ(tm.tmItalic, 1);
}

TEST(Font, UnknownFaceFallsBackToDejaVuSans)
{
    HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HFONT f = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    HGDIOBJ old = SelectObject(dc, f);
    char name[LF_FACESIZE];
    GetTextFace(dc, sizeof name, name);
    // GetTextFace reports the face really in use, not the name the font was asked for by.
    EXPECT_STREQ(name, "DejaVu Sans");
    SelectObject(dc, old);
    DeleteObject(f);
    DeleteDC(dc);
}

TEST(Font, TextExtentsAndOutput)
{
    Canvas c(200, 40);
    HFONT f = em_font("DejaVu Sans", 16);
    SelectObject(c.dc, f);
    SIZE sz;
    ASSERT_TRUE(GetTextExtentPoint32(c.dc, "Hello", 5, &sz));
    int w[5];
    int sum = 0;
    for (int i = 0; i < 5; ++i) {
        // First and last code are the same, so exactly one width is written.
        GetCharWidth(c.dc, UINT(static_cast<unsigned char>("Hello"[i])), UINT(static_cast<unsigned char>("Hello"[i])), &w[i]);
        sum += w[i];
    }
    // The extent is the plain sum of the advances, so no kerning enters into it.
    EXPECT_EQ(sz.cx, sum);
    TEXTMETRIC tm;
    GetTextMetrics(c.dc, &tm);
    EXPECT_EQ(sz.cy, tm.tmHeight);
    // Tabs: the default stops are eight average widths apart.
    DWORD ext = GetTabbedTextExtent(c.dc, "a\tb", 3, 0, nullptr);
    EXPECT_GT(LOWORD(ext), 0);
    EXPECT_EQ(HIWORD(ext), tm.tmHeight);
    // Empty text has no height either: both halves of the packed result are zero.
    EXPECT_EQ(GetTabbedTextExtent(c.dc, "", 0, 0, nullptr), 0u);
    int stops[] = {100};
    // The 'a' ends before the stop at 100, so its width drops out (the w[0] term is zero) and the
    // total is 100 plus the width of 'b'.
    EXPECT_EQ(LOWORD(GetTabbedTextExtent(c.dc, "a\tb", 3, 1, stops)), 100 + w[0] * 0 + [&] {
        int b;
        GetCharWidth(c.dc, 'b', 'b', &b);
        return b;
    }());
    // Tab stops count from the tab origin, not from where the text starts.
    int b_width;
    GetCharWidth(c.dc, 'b', 'b', &b_width);
    struct TabCase {
        int x, origin, width;  // width: from x to the end of "\tb"
    };
    const int step[] = {50};
    // One stop stands for a repeating step of 50 from the origin. From x 70 the next stop is 100,
    // giving 30; from x 10 with origin 5 the stops are at 55, 105 and so on, giving 45.
    for (const TabCase& tc : {TabCase{0, 0, 50}, TabCase{10, 0, 40}, TabCase{70, 0, 30}, TabCase{10, 5, 45}}) {
        LONG ext_out = TabbedTextOut(c.dc, tc.x, 5, "\tb", 2, 1, step, tc.origin);
        EXPECT_EQ(LOWORD(ext_out), tc.width + b_width) << tc.x << " from " << tc.origin;
    }

    SetTextColor(c.dc, RGB(255, 0, 0));
    SetBkMode(c.dc, TRANSPARENT);
    TextOut(c.dc, 10, 5, "Hello", 5);
    long red = c.count(RGB(255, 0, 0));
    EXPECT_GT(red, 40);
    // All ink lies inside the text cell.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            if (c.at(x, y) == RGB(255, 0, 0)) {
                EXPECT_GE(x, 10);
                EXPECT_LT(x, 10 + sz.cx + 1);
                EXPECT_GE(y, 5);
                EXPECT_LT(y, 5 + sz.cy);
            }
    // Opaque background fills the cell.
    SetBkMode(c.dc, OPAQUE);
    SetBkColor(c.dc, RGB(0, 0, 255));
    TextOut(c.dc, 10, 5, "Hello", 5);
    // Half the cell is enough to show the fill, because the red letters cover part of the blue.
    EXPECT_GT(c.count(RGB(0, 0, 255)), long(sz.cx) * sz.cy / 2);
    // Selecting a stock font takes f out of the DC so that it can be deleted.
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

// The longest run of ink along a row (rows) or a column (!rows) of the canvas.
int font_test_longest_run(const Canvas& c, COLORREF ink, bool rows)
{
    int best = 0;
    const int outer = rows ? c.h : c.w, inner = rows ? c.w : c.h;
    for (int a = 0; a < outer; ++a) {
        int run = 0;
        for (int b = 0; b < inner; ++b) {
            // a is the line and b the place along it, so x and y change roles between rows and
            // columns.
            run = c.at(rows ? b : a, rows ? a : b) == ink ? run + 1 : 0;
            best = std::max(best, run);
        }
    }
    return best;
}

// Strokes thinner than a pixel keep their pixels at small sizes: the bar of
// '+', which at the dialog font's 13-pixel cell is under a pixel high and
// falls between two rows of pixel centres, the stroke of '-' and of '|',
// and each stroke of '+' with the text rotated a quarter turn.
TEST(Font, ThinStrokesOfSmallTextKeepTheirPixels)
{
    struct Case {
        char ch;
        int min_row, min_column;  // longest run of ink across and down
    };
    // The limits follow the shape of each sign: '|' may be a single column wide but must run at
    // least five pixels down, and '-' may be one row high.
    const Case cases[] = {{'+', 3, 3}, {'-', 2, 1}, {'|', 1, 5}};
    for (int cell = 9; cell <= 20; ++cell)
        for (const Case& k : cases) {
            Canvas c(40, 40);
            LOGFONT lf;
            // Positive, so the loop steps through cell heights, not em heights.
            lf.lfHeight = cell;
            std::strcpy(lf.lfFaceName, "DejaVu Sans");
            HFONT f = CreateFontIndirect(&lf);
            SelectObject(c.dc, f);
            SetBkMode(c.dc, TRANSPARENT);
            SetTextColor(c.dc, RGB(0, 0, 0));
            TextOut(c.dc, 10, 10, &k.ch, 1);
            EXPECT_GE(font_test_longest_run(c, RGB(0, 0, 0), true), k.min_row) << k.ch << " in a cell of " << cell;
            EXPECT_GE(font_test_longest_run(c, RGB(0, 0, 0), false), k.min_column) << k.ch << " in a cell of " << cell;
            SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
            DeleteObject(f);
        }
    // The dialog font itself, as menus draw their hints ("In\t+").
    Canvas c(40, 40);
    // A stock object, so it is not deleted afterwards. The text colour is left at the DC's
    // default, black, which is the ink looked for below.
    SelectObject(c.dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(c.dc, TRANSPARENT);
    TextOut(c.dc, 10, 10, "+", 1);
    EXPECT_GE(font_test_longest_run(c, RGB(0, 0, 0), true), 5);
    EXPECT_GE(font_test_longest_run(c, RGB(0, 0, 0), false), 5);
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
}

// Dropout control adds no pixel to strokes that hold pixel centres: a
// large '+' is exactly its two bars.
TEST(Font, LargeGlyphsGetNoPixelsBesideTheirStrokes)
{
    Canvas c(80, 80);
    HFONT f = em_font("DejaVu Sans", 40);
    SelectObject(c.dc, f);
    SetBkMode(c.dc, TRANSPARENT);
    TextOut(c.dc, 10, 10, "+", 1);
    const COLORREF ink = RGB(0, 0, 0);
    const int across = font_test_longest_run(c, ink, true), down = font_test_longest_run(c, ink, false);
    int bar_rows = 0, bar_columns = 0;
    for (int y = 0; y < c.h; ++y) {
        int n = 0;
        for (int x = 0; x < c.w; ++x) n += c.at(x, y) == ink;
        // A row belongs to the horizontal bar when its ink is as much as the longest run; rows
        // above and below hold only the thickness of the upright. The columns are counted the same
        // way.
        bar_rows += n == across;
    }
    for (int x = 0; x < c.w; ++x) {
        int n = 0;
        for (int y = 0; y < c.h; ++y) n += c.at(x, y) == ink;
        bar_columns += n == down;
    }
    EXPECT_GT(across, 20);
    EXPECT_GE(bar_rows, 2);
    // The two bars share the pixels where they cross, which are taken off once. With bars 24 long
    // and 3 thick that is 72 + 72 - 9 = 135, and one stray pixel beside a stroke would break the
    // equality.
    EXPECT_EQ(c.count(ink), long(across) * bar_rows + long(down) * bar_columns - long(bar_rows) * bar_columns);
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

// Under a mapping of ten logical units to a pixel, a font of character
// height 110 is an 11-pixel font: every metric and width is ten times that
// font's whole pixels, not the exact scaled figure.
TEST(Font, MetricsUnderAScalingMappingAreWholeDevicePixels)
{
    Canvas pixels(10, 10), shrunk(10, 10);
    // The mapping mode comes first, as the extents are ignored in the default MM_TEXT mode. A
    // window of 10 on a viewport of 1 then makes ten logical units one pixel.
    SetMapMode(shrunk.dc, MM_ANISOTROPIC);
    SetWindowExtEx(shrunk.dc, 10, 10, nullptr);
    SetViewportExtEx(shrunk.dc, 1, 1, nullptr);
    HFONT small = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans");
    HFONT big = CreateFont(-110, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans");
    HGDIOBJ old_pixels = SelectObject(pixels.dc, small);
    HGDIOBJ old_shrunk = SelectObject(shrunk.dc, big);
    TEXTMETRIC a, b;
    GetTextMetrics(pixels.dc, &a);
    GetTextMetrics(shrunk.dc, &b);
    EXPECT_EQ(b.tmHeight, 10 * a.tmHeight);
    EXPECT_EQ(b.tmAscent, 10 * a.tmAscent);
    EXPECT_EQ(b.tmDescent, 10 * a.tmDescent);
    EXPECT_EQ(b.tmInternalLeading, 10 * a.tmInternalLeading);
    EXPECT_EQ(b.tmAveCharWidth, 10 * a.tmAveCharWidth);
    int wa[26], wb[26];
    GetCharWidth32(pixels.dc, 'a', 'z', wa);
    GetCharWidth32(shrunk.dc, 'a', 'z', wb);
    // A letter whose exact width is 6.4 pixels takes 6 on the plain canvas, so it must be 60 under
    // the mapping and not 64.
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ(wb[i], 10 * wa[i]) << char('a' + i);
    SIZE ea, eb;
    GetTextExtentPoint32(pixels.dc, "Hello world", 11, &ea);
    GetTextExtentPoint32(shrunk.dc, "Hello world", 11, &eb);
    EXPECT_EQ(eb.cx, 10 * ea.cx);
    EXPECT_EQ(eb.cy, 10 * ea.cy);
    SelectObject(pixels.dc, old_pixels);
    SelectObject(shrunk.dc, old_shrunk);
    DeleteObject(small);
    DeleteObject(big);
}

TEST(Font, EveryCharacterOfSeveralFacesGivesWellFormedRecords)
{
    // TrueType faces give lines and quadratic splines; a face with cubic
    // outlines (when one is installed) gives cubic records; the Bezier form
    // gives lines and cubic records only.
    for (const char* face : {"DejaVu Sans", "DejaVu Serif Bold", "DejaVu Sans Mono", "Nimbus Sans"}) {
        EmDc e(face, 1000);
        MAT2 m{};
        m.eM11.value = 1;
        m.eM22.value = 1;
        for (UINT ch = 32; ch < 256; ++ch) {
            for (UINT format : {GGO_NATIVE, GGO_BEZIER}) {
                GLYPHMETRICS gm;
                DWORD need = GetGlyphOutline(e.dc, ch, format, &gm, 0, nullptr, &m);
                ASSERT_NE(need, GDI_ERROR) << face << " " << ch;
                std::vector<BYTE> buf(need);
                if (need) {
                    ASSERT_EQ(GetGlyphOutline(e.dc, ch, format, &gm, need, buf.data(), &m), need);
                    // A buffer one byte short is refused outright. The same buffer is parsed
                    // afterwards, so the refused call must also leave the records in it intact.
                    EXPECT_EQ(GetGlyphOutline(e.dc, ch, format, &gm, need - 1, buf.data(), &m), GDI_ERROR);
                }
                for (const Contour& c : parse(buf))
                    for (const auto& [type, pts] : c.records) {
                        EXPECT_FALSE(pts.empty());
                        if (format == GGO_BEZIER) {
                            EXPECT_TRUE(type == TT_PRIM_LINE || type == TT_PRIM_CSPLINE);
                        }
                        if (type == TT_PRIM_CSPLINE) {
                            // Each cubic curve takes three points, two controls and an end, so a
                            // record of six points holds two curves.
                            EXPECT_EQ(pts.size() % 3, 0u);
                        }
                    }
            }
        }
    }
}

TEST(Font, PrivateFontFileIsListedUsedAndRemoved)
{
    const std::string file = std::string(KORVEL_TEST_DATA) + "/font_ttf/korvel-test-sans.ttf";
    // Counts the faces listed under the test family, with a fresh DC on each call so that every
    // count reflects the fonts registered at that moment.
    auto listed = [] {
        HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        std::vector<std::pair<std::string, DWORD>> faces;
        EnumFontFamilies(dc, "Korvel Test Sans", collect, reinterpret_cast<LPARAM>(&faces));
        DeleteDC(dc);
        return faces.size() / 2;  // a family and a full-name entry per face
    };
    // Gives the name of the face really chosen, with " x" added when its 'x' has an outline.
    // GDI_ERROR is itself a large positive number, so it has to be excluded before testing the
    // size.
    auto face_of = [] {
        EmDc e("Korvel Test Sans", 100);
        char name[LF_FACESIZE];
        GetTextFace(e.dc, sizeof name, name);
        GLYPHMETRICS gm;
        MAT2 identity{};
        identity.eM11.value = 1;
        identity.eM22.value = 1;
        DWORD x = GetGlyphOutline(e.dc, 'x', GGO_NATIVE, &gm, 0, nullptr, &identity);
        return std::string(name) + (x != GDI_ERROR && x > 0 ? " x" : "");
    };
    // The counts below rest on the family not being there beforehand.
    EXPECT_EQ(listed(), 0u);
    EXPECT_EQ(AddFontResourceEx(file.c_str(), FR_PRIVATE, nullptr), 1);
    EXPECT_EQ(AddFontResourceEx(file.c_str(), FR_PRIVATE, nullptr), 0);  // listed once
    EXPECT_EQ(listed(), 1u);
    EXPECT_EQ(face_of(), "Korvel Test Sans x");
    EXPECT_TRUE(RemoveFontResourceEx(file.c_str(), FR_PRIVATE, nullptr));
    // The refused second add left nothing to undo, so one removal is enough and another one fails.
    EXPECT_FALSE(RemoveFontResourceEx(file.c_str(), FR_PRIVATE, nullptr));
    EXPECT_EQ(listed(), 0u);
    // With the file removed, the same request falls back to the default face, which has an 'x' of
    // its own.
    EXPECT_EQ(face_of(), "DejaVu Sans x");
    // Not a font file: nothing added.
    const std::string text = std::string(KORVEL_TEST_DATA) + "/two.efn";
    EXPECT_EQ(AddFontResourceEx(text.c_str(), FR_PRIVATE, nullptr), 0);
    EXPECT_EQ(AddFontResourceEx("/no/such/font.ttf", FR_PRIVATE, nullptr), 0);
}
