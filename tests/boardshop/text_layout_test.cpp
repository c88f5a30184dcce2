// Text styles and layout over a small EFN font drawn for the purpose: a box
// glyph 'A' of 10 x 10 units on the base line, a descender 'B', a short 'H'
// (capital height 8), ascent 10 and descent 4. At a height of 14,000 one
// font unit is 1,000 database units.
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

#include "cmd_test_util.h"
#include "frame_test_util.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The base line lies at Y55 in these coordinates. 'A' reaches Y65, giving the ascent of 10, 'B'
// lies at Y51, giving the descent of 4, and 'H' reaches Y63, giving the capital height of 8.
const char kLayoutTestFont[] =
    "Box font\n8\n"
    "32  ' '\nF0\nW10\nEOC\n"
    "65  'A'\nF0\nW10\nX0Y55\nX10Y55\nX10Y65\nX0Y65\nX0Y55\nEOC\n"
    "66  'B'\nF0\nW10\nX0Y51\nX10Y51\nEOC\n"
    "72  'H'\nF0\nW10\nX0Y55\nX0Y63\nEOC\n";

class TextLayoutTest : public frame_test::KorvelHomeTest {
protected:
    void SetUp() override
    {
        KorvelHomeTest::SetUp();
        state = cmd_test::make_state("TextLayoutTest");
        saved_design = state->design;
        // The test's own design stands in for the state's until TearDown() puts the saved one
        // back, so the fixture must do both.
        state->design = &design;
        frame_test::write_file(home.file("box.efn"), kLayoutTestFont);
        font = font_get(state, "box.efn");
        ASSERT_NE(font, nullptr);
        ASSERT_EQ(font_load(state, font, 0), 1);
        // This style is made outside the shared style list, which is why TearDown() frees it
        // directly instead of releasing it.
        style = style_new();
        style->font = font;
        style->height = 14000;
        style->just = kJustLeft | kJustBase;
    }
    void TearDown() override
    {
        std::free(style);
        while (TextStyle* s = style_list_first(state)) {
            // Forcing the count to 1 makes a single release drop the style, however many holders a
            // failed test left behind. Without it the loop would need one round for each holder.
            s->ref_count = 1;
            style_release(state, s);
        }
        while (FontRec* f = font_list_first(state)) {
            font_list_unlink(state, f);
            font_free(f);
        }
        state->design = saved_design;
        KorvelHomeTest::TearDown();
    }
    // Every vertex of every line item of a stroked text.
    std::vector<std::vector<std::pair<int, int>>> lines_of(const char* text, std::int32_t x1 = 0, std::int32_t y1 = 0,
                                                           std::int32_t x2 = 0, std::int32_t y2 = 0)
    {
        // The points are copied out because the stroked list is freed before returning. The pen
        // and start point are kept in last_pen and last_start for tests that check them after the
        // call.
        std::vector<std::vector<std::pair<int, int>>> out;
        DbPoint start{}, pen{};
        ListHead* list = txt_stroke(state, nullptr, text, style, x1, y1, x2, y2, &start, &pen, 1);
        EXPECT_NE(list, nullptr);
        for (Item* it = itm_first(list); it; it = itm_next(it)) {
            EXPECT_EQ(itm_kind(it), kItemLine);
            std::vector<std::pair<int, int>> pts;
            for (VertexNode* v = vtx_first(itm_vertices(it)); v; v = vtx_next(v))
                pts.emplace_back(v->x, v->y);
            out.push_back(pts);
        }
        txt_strokes_free(state, list);
        last_pen = pen;
        last_start = start;
        return out;
    }

    Design design{};
    AppState* state = nullptr;
    Design* saved_design = nullptr;
    FontRec* font = nullptr;
    TextStyle* style = nullptr;
    DbPoint last_pen{}, last_start{};
};

TEST_F(TextLayoutTest, FontReadsBackItsMetrics)
{
    EXPECT_EQ(font->ascent, 10);
    EXPECT_EQ(font->descent, 4);
    // Leading is the ascent less the capital height: 10 - 8 = 2.
    EXPECT_EQ(font->leading, 2);
    EXPECT_EQ(font->max_advance, 10);
}

TEST_F(TextLayoutTest, EqualStylesAreSharedAndFreedWithTheLastHolder)
{
    TextStyle* a = style_get(state, font, 1000, 0, 0, 0.5, 0, 1.0, 1, 0);
    // 0.5 + 1e-15 is a different double from 0.5, so sharing depends on a tolerance and not on
    // exact equality. The difference of 1e-9 further down is already enough for a separate style.
    TextStyle* b = style_get(state, font, 1000, 0, 0, 0.5 + 1e-15, 0, 1.0, 1, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->ref_count, 2);
    EXPECT_EQ(a->tab_size, 5);
    TextStyle* c = style_get(state, font, 1000, 0, 0, 0.5 + 1e-9, 0, 1.0, 1, 0);
    EXPECT_NE(c, a);
    // A new style goes to the head of the list.
    EXPECT_EQ(style_list_first(state), c);
    EXPECT_TRUE(style_list_uses_font(state, font));
    style_release(state, a);
    // Reading a is still valid here, because b holds the same style with the one reference left.
    EXPECT_EQ(a->ref_count, 1);
    style_release(state, b);
    style_release(state, c);
    EXPECT_EQ(style_list_first(state), nullptr);
}

TEST_F(TextLayoutTest, SettersTakeHundredthsAndReportChanges)
{
    // A setter returns 1 when it changed the value and 0 when the value was already set. The angle
    // 4550 means 45.5 degrees.
    EXPECT_EQ(style_set_angle(style, 4550), 1);
    EXPECT_DOUBLE_EQ(style->angle, 45.5);
    EXPECT_EQ(style_set_angle(style, 4550), 0);
    EXPECT_EQ(style_set_x_scale(style, 150), 1);
    EXPECT_DOUBLE_EQ(style->x_scale, 1.5);
    EXPECT_EQ(style_set_just(style, 0x02), 1);
    EXPECT_EQ(style_set_fitted(style, 1), 1);
    // The fitted flag is bit 0x100 of just. Setting a new justification replaces the low bits and
    // keeps that flag, so 0x102 turns into 0x104.
    EXPECT_EQ(style->just, 0x102);
    EXPECT_EQ(style_set_just(style, 0x04), 1);
    EXPECT_EQ(style->just, 0x104);
    EXPECT_EQ(style_set_mirror(style, 1), 1);
    EXPECT_EQ(style_set_mirror(style, 1), 0);
    EXPECT_EQ(style_set_vertical(style, 1), 1);
    // Mirror and vertical are separate bits, 1 and 2 between them, so setting one leaves the other
    // alone.
    EXPECT_EQ(style->flags, 3);
}

TEST_F(TextLayoutTest, CapitalHeightConvertsThroughTheFont)
{
    // capital 8 of full 14
    EXPECT_EQ(style_cap_to_full(font, 8000), 14000);
    // The factor is full height over capital height, (10 + 4) / (10 - 2) = 14 / 8. So 8,000
    // becomes 14,000, and the 16,000 set below becomes 28,000.
    EXPECT_EQ(style_full_to_cap(font, 14000), 8000);
    EXPECT_EQ(style_cap_to_full(nullptr, 8000), 8000);
    EXPECT_EQ(style_set_cap_height(style, 16000), 1);
    EXPECT_EQ(style->height, 28000);
    // a capital without height: the value is taken as the full height
    font->leading = font->ascent;
    // Ascent less leading is now 0, which would otherwise be the divisor. Changing the font is
    // harmless to other tests, as SetUp() loads it again for each one.
    EXPECT_EQ(style_cap_to_full(font, 8000), 8000);
    EXPECT_EQ(style_full_to_cap(font, 8000), 8000);
}

// Angles are in degrees, with directions below the horizontal negative. Two equal points give -90,
// the same as straight down, and not 0.
TEST(TextLayoutDirection, FromPointOneToPointTwo)
{
    const struct {
        int x1, y1, x2, y2;
        double angle;
    } cases[] = {
        {0, 0, 0, 0, -90},  {0, 0, 0, 5, 90},   {0, 5, 0, 0, -90},   {0, 0, 5, 0, 0},
        {5, 0, 0, 0, 180},  {0, 0, 1, 1, 45},   {0, 0, -1, 1, 135},  {0, 0, -1, -1, -135},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(txt_direction(c.x1, c.y1, c.x2, c.y2), c.angle) << c.x2 << "," << c.y2;
}

TEST_F(TextLayoutTest, GlyphsScaleFromThePenAndTheTabIsFiveSpaces)
{
    auto a = lines_of("A");
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0], (std::vector<std::pair<int, int>>{{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}, {0, 0}}));
    EXPECT_EQ(last_pen.x, 10000);
    auto tab = lines_of("A\tB", 100, 200);
    ASSERT_EQ(tab.size(), 2u);
    // The pen moves 10,000 for 'A' and 5 x 10,000 for the tab, and 'B' lies 4 units under the base
    // line. The second point stays at 0, 0 without effect, since the style is not fitted.
    EXPECT_EQ(tab[1][0], (std::pair<int, int>{100 + 60000, 200 - 4000}));
    // top justification lowers the glyph by the ascent; 360 degrees is 0
    style->just = kJustLeft | kJustTop;
    // Vertex 2 is the top right corner, so its y goes from 10,000 to 0.
    EXPECT_EQ(lines_of("A")[0][2], (std::pair<int, int>{10000, 0}));
    style->angle = 360;
    EXPECT_EQ(lines_of("A")[0][2], (std::pair<int, int>{10000, 0}));
    style->just = kJustLeft | kJustBase;
    style->angle = 90;
    // A quarter turn anticlockwise takes the corner at 10,000, 0 to 0, 10,000.
    EXPECT_EQ(lines_of("A")[0][1], (std::pair<int, int>{0, 10000}));
}

// A stroke without a vertex (a damaged record of a design's font) draws
// nothing, and stroking it at every redraw leaves nothing behind.
TEST_F(TextLayoutTest, StrokesWithoutAVertexDrawNothingAndKeepNothing)
{
    FontGlyph* a = font_glyph(font, 65);
    ASSERT_NE(a, nullptr);
    for (int kind : {kGlyphStrokeOpen, kGlyphStrokeOutline, kGlyphStrokeVoid, kGlyphStrokeArc, kGlyphStrokeOpen})
        ASSERT_NE(font_glyph_add_stroke(a, kind), nullptr);
    for (int redraw = 0; redraw < 3; ++redraw) {
        auto lines = lines_of("AB");
        // Only the box of 'A', with its five vertices, and the line of 'B' come back; the added
        // strokes yield no empty items.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].size(), 5u);
    }
}

TEST_F(TextLayoutTest, LinesStepDownAndTwoReturnsMakeThreeEmptyLines)
{
    style->line_space = 500;
    auto two = lines_of("A\rA");
    ASSERT_EQ(two.size(), 2u);
    // A line steps down by the text height plus line_space: 14,000 + 500.
    EXPECT_EQ(two[1][0], (std::pair<int, int>{0, -14500}));
    EXPECT_EQ(last_start.y, -14500);
    int n = 0;
    EXPECT_EQ(txt_block_size("\r\r", style, &n), 0);
    EXPECT_EQ(n, 3);
    style->char_space = 300;
    // The result is the widest line, with spacing only between characters: 10,000 + 300 + 10,000.
    EXPECT_EQ(txt_block_size("AB\rA", style, &n), 20300);
    EXPECT_EQ(n, 2);
    // A tab counts as one character for spacing, so 300 is added once and not for each of its five
    // spaces.
    EXPECT_EQ(txt_block_size("A\t", style, &n), 10000 + 300 + 50000);
}

TEST_F(TextLayoutTest, RightAndCentreJustificationMoveThePenBack)
{
    style->char_space = 1000;
    style->just = kJustRight | kJustBase;
    // the line's vector without the spacing after its last character
    EXPECT_EQ(lines_of("AA")[0][0], (std::pair<int, int>{-21000, 0}));
    style->just = kJustCentre | kJustBase;
    EXPECT_EQ(lines_of("AA")[0][0], (std::pair<int, int>{-10500, 0}));
}

TEST_F(TextLayoutTest, FittedTextKeepsShortSpacingAndShrinksLongText)
{
    // ten characters of width 90 each: 900 between points 1,000 apart
    style->height = 126;
    style->just = kJustFitted | kJustLeft | kJustBase;
    auto keep = lines_of("AAAAAAAAAA", 0, 0, 1000, 0);
    ASSERT_EQ(keep.size(), 10u);
    // The 100 left over is split evenly, 50 at each end, and the spacing stays 0. Fitted text is
    // centred on the line between ascent and descent, (10 - 4) / 2 = 3 units up, even though the
    // style asks for the base line.
    EXPECT_EQ(keep[0][0], (std::pair<int, int>{50, -27}));  // middle justified: (0 - 3) x 9
    EXPECT_EQ(keep[9][1].first, 950);
    EXPECT_EQ(last_start.x, 0);
    style->char_space = 50;
    auto shrink = lines_of("AAAAAAAAAA", 0, 0, 800, 0);
    ASSERT_EQ(shrink.size(), 10u);
    // With spacing the text needs 900 + 9 x 50 = 1,350. Dropping the spacing still leaves 900 for
    // a gap of 800, so the height shrinks to 126 x 800 / 900 = 112, and ten characters of 80 fill
    // the gap exactly.
    EXPECT_EQ(shrink[0][0], (std::pair<int, int>{0, -24}));  // height 112: scale 8
    EXPECT_EQ(shrink[9][1].first, 800);
    EXPECT_EQ(shrink[0][2].second - shrink[0][0].second, 80);
}

TEST_F(TextLayoutTest, ExtentsHoldTheStrokesForEachJustificationAndAngle)
{
    const struct {
        const char* name;
        int just, flags;
        double angle;
        // The expected values stand in the order minx, maxy, maxx, miny.
        Box box;
    } cases[] = {
        {"left base", kJustLeft | kJustBase, 0, 0, {0, 10000, 20000, -4000}},
        {"right top", kJustRight | kJustTop, 0, 0, {-20000, 0, 0, -14000}},
        {"centre middle", 0, 0, 0, {-10000, 7000, 10000, -7000}},
        {"left base 90", kJustLeft | kJustBase, 0, 90, {-10000, 20000, 4000, 0}},
        {"mirrored left", kJustLeft | kJustBase, kStyleMirror, 0, {-20000, 10000, 0, -4000}},
        {"vertical top left", kJustTop | kJustLeft, kStyleVertical, 0, {0, 10000, 28000, 0}},
    };
    for (const auto& c : cases) {
        style->just = std::uint16_t(c.just);
        style->flags = std::uint8_t(c.flags);
        style->angle = c.angle;
        Box b{};
        txt_extents(&b, "AB", style, 0, 0, 0, 0);
        EXPECT_EQ(b.minx, c.box.minx) << c.name;
        EXPECT_EQ(b.maxy, c.box.maxy) << c.name;
        EXPECT_EQ(b.maxx, c.box.maxx) << c.name;
        EXPECT_EQ(b.miny, c.box.miny) << c.name;
        // Vertical text has only its box checked; the other cases also require every stroked
        // vertex to lie inside the box.
        if (c.flags & kStyleVertical)
            continue;
        for (const auto& line : lines_of("AB"))
            for (const auto& [x, y] : line) {
                EXPECT_GE(x, b.minx) << c.name;
                EXPECT_LE(x, b.maxx) << c.name;
                EXPECT_GE(y, b.miny) << c.name;
                EXPECT_LE(y, b.maxy) << c.name;
            }
    }
}

TEST_F(TextLayoutTest, UnloadedFontGivesNothingAndSteepSlantSaturates)
{
    style->slant = 90.0 - 1e-13;
    auto steep = lines_of("A", 0, 0);
    ASSERT_EQ(steep.size(), 1u);
    // The tangent of this slant is about 5.7e14, so the top of the glyph lands far beyond 32 bits
    // and is held at the largest int.
    EXPECT_EQ(steep[0][2].first, 2147483647);
    font_unload(font);
    EXPECT_EQ(txt_string_width("AB", style), 0);
    // The box starts at 1 so that the zeros checked below must have been written by the call. They
    // are 0 and not the text's point 5, 5.
    Box b{1, 1, 1, 1};
    txt_extents(&b, "AB", style, 5, 5, 0, 0);
    EXPECT_EQ(b.minx, 0);
    EXPECT_EQ(b.maxx, 0);
    // An unloaded font gives an empty list, not a null one, as lines_of() also checks.
    EXPECT_TRUE(lines_of("AB").empty());
}

}  // namespace
