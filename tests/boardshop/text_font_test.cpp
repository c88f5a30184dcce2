// Font records, the design's font list and EFN stroke fonts: kinds by name,
// made-up names, normalising, the built-in font read back, and EFN files
// written by hand for the reader's edge cases.
#include "display/display.h"
#include "display/text/font.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

#include "cmd_test_util.h"
#include "frame_test_util.h"
#include "text_font_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

class TextFontTest : public text_font_test::FontState {
protected:
    TextFontTest() : FontState("TextFontTest") {}
    void write_font(const std::string& name, const std::string& text)
    {
        frame_test::write_file(home.file(name), text);
    }
};

using TextFontPoints = std::vector<std::pair<int, int>>;

// The vertices of each stroke of a glyph, in order.
std::vector<TextFontPoints> text_font_strokes(FontRec* font, unsigned code)
{
    std::vector<TextFontPoints> out;
    FontGlyph* g = font_glyph(font, code);
    for (GlyphStroke* s = g ? g->first_stroke : nullptr; s; s = s->next) {
        EXPECT_EQ(s->kind, kGlyphStrokeOpen);
        TextFontPoints pts;
        for (VertexNode* v = vtx_first(s->vertices); v; v = vtx_next(v))
            pts.emplace_back(v->x, v->y);
        out.push_back(pts);
    }
    return out;
}

bool text_font_ours(const char* name)
{
    std::string low = name;
    for (char& c : low)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return low == "alpha.efn" || low == "beta.efn" || low == "simple.efn" || low == "zz.shx";
}

TEST(TextFontKind, ByExtensionWithoutCase)
{
    const std::pair<const char*, int> cases[] = {
        {"SIMPLE.EFN", 1}, {"simple.efn", 1}, {"X.Efn", 1}, {"a.b.efn", 1}, {"arial.ttf", 2},
        {"romans.SHP", 4}, {"txt.shx", 8},    {"noext", 0}, {"a.ttf2", 0},   {"efn", 0},
        {"a.efn.bak", 0},  {"", 0},
    };
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(font_type_of_file(name), kind) << name;
    EXPECT_EQ(font_type_of_file(nullptr), 0);
}

TEST_F(TextFontTest, UnknownKindFailsToLoadWithItsBit)
{
    for (const char* name : {"a.ttf2", "noext"}) {
        FontRec* f = font_get(state, name);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->kind, 0);
        EXPECT_EQ(font_load(state, f, 0), 0);
        EXPECT_EQ(f->state & 0x10, 0x10) << name;
        EXPECT_EQ(f->state & 0x01, 0);
    }
}

TEST_F(TextFontTest, SetNamesKeepsTextOfSameNameInOtherCase)
{
    FontRec* f = font_new();
    ASSERT_TRUE(font_set_file_name(f, "Simple.efn"));
    const char* stored = f->file_name;
    EXPECT_TRUE(font_set_file_name(f, "SIMPLE.EFN"));
    EXPECT_EQ(f->file_name, stored);
    EXPECT_STREQ(f->file_name, "Simple.efn");
    EXPECT_TRUE(font_set_file_name(f, nullptr));
    EXPECT_TRUE(font_set_file_name(f, ""));
    EXPECT_STREQ(f->file_name, "Simple.efn");
    EXPECT_TRUE(font_set_file_name(f, "other.shx"));
    EXPECT_STREQ(f->file_name, "other.shx");
    EXPECT_EQ(f->kind, 8);
    EXPECT_TRUE(font_set_face_name(f, "Other"));
    EXPECT_STREQ(f->face_name, "Other");
    font_free(f);
}

TEST_F(TextFontTest, ListFindsWithoutCaseAndPushesAtFront)
{
    FontRec* a = font_get(state, "one.efn");
    FontRec* b = font_get(state, "TWO.SHX");
    EXPECT_EQ(font_list_first(state), b);
    EXPECT_EQ(font_get(state, "ONE.EFN"), a);
    EXPECT_EQ(font_find_by_file(state, "two.shx"), b);
    EXPECT_EQ(font_find_by_file(state, "three.shx"), nullptr);
    FontRec* c = font_get_by_face(state, "Arial");
    EXPECT_EQ(font_find_by_name(state, "ARIAL"), c);
    EXPECT_EQ(font_get_by_face(state, "arial"), c);
    font_list_unlink(state, b);
    EXPECT_EQ(font_find_by_file(state, "two.shx"), nullptr);
    font_free(b);
}

TEST_F(TextFontTest, MadeUpNameSkipsATakenNumber)
{
    font_get(state, "a.efn");
    font_get(state, "b.efn");
    font_get(state, "_SYS0005.TTF");
    font_get(state, "c.shx");
    char name[16];
    EXPECT_STREQ(font_make_file_name(state, name, 2), "_SYS0006.TTF");
    EXPECT_STREQ(font_make_file_name(state, name, 1), "_SYS0005.EFN");
    EXPECT_STREQ(font_make_file_name(state, name, 4), "_SYS0005.SHP");
    EXPECT_STREQ(font_make_file_name(state, name, 8), "_SYS0005.SHX");
}

TEST_F(TextFontTest, GlyphTableRangeAndInit)
{
    FontRec* f = font_new();
    ASSERT_NE(font_init(f, "x.efn", "X", 40, 50, 32, 7, 3, 0x04), nullptr);
    EXPECT_EQ(font_glyph(f, 39), nullptr);
    EXPECT_EQ(font_glyph(f, 51), nullptr);
    EXPECT_EQ(font_glyph(nullptr, 40), nullptr);
    ASSERT_NE(font_glyph(f, 45), nullptr);
    EXPECT_EQ(font_glyph(f, 45)->code, 45u);
    EXPECT_EQ(font_glyph_init(f, 60, 5), nullptr);
    FontGlyph* g = font_glyph_init(f, 50, 12);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->advance, 12);
    GlyphStroke* s = font_glyph_add_stroke(g, kGlyphStrokeOpen);
    vtx_append(s->vertices, 2, 0, 0);
    vtx_append(s->vertices, 9, 4, 0);
    vtx_append(s->vertices, 30, 4, 3);  // a control point does not count
    EXPECT_EQ(font_side_bearing(g), 12 - 7);
    EXPECT_EQ(font_side_bearing(font_glyph(f, 41)), 0);
    font_unload(f);
    EXPECT_EQ(f->glyphs, nullptr);
    EXPECT_EQ(f->ascent, 0);
    EXPECT_STREQ(f->face_name, "X");
    font_free(f);
}

TEST_F(TextFontTest, GlyphTableReachesNoCodeAboveOneByte)
{
    const struct {
        const char* name;
        std::uint32_t first, last;
        bool made;
    } cases[] = {
        {"every byte", 0, 255, true},
        {"one code, the last byte", 255, 255, true},
        {"one code above a byte", 32, 256, false},
        {"a table of sixty thousand", 0, 60000, false},
        {"last below first", 66, 65, false},
    };
    for (const auto& c : cases) {
        FontRec* f = font_new();
        EXPECT_EQ(font_init(f, "x.efn", "X", c.first, c.last, 32, 7, 3, 0x04) != nullptr, c.made) << c.name;
        EXPECT_EQ(f->glyphs != nullptr, c.made) << c.name;
        font_free(f);
    }
}

TEST_F(TextFontTest, NormaliseScalesAThousandHighFontByTen)
{
    FontRec* f = font_new();
    ASSERT_NE(font_init(f, "_SYS0001.SHX", "S", 65, 66, 32, 800, 200, 0x05), nullptr);
    f->leading = 101;
    f->max_advance = 555;
    FontGlyph* g = font_glyph_init(f, 65, 555);
    GlyphStroke* s = font_glyph_add_stroke(g, kGlyphStrokeOutline);
    vtx_append(s->vertices, -3, 799, 0);
    vtx_append(s->vertices, 7, -200, 3);
    ASSERT_TRUE(font_normalise(f));
    EXPECT_EQ(f->ascent, 8000);
    EXPECT_EQ(f->descent, 2000);
    EXPECT_EQ(f->leading, 1010);
    EXPECT_EQ(f->max_advance, 5550);
    EXPECT_EQ(g->advance, 5550);
    VertexNode* v = vtx_first(s->vertices);
    EXPECT_EQ(v->x, -30);
    EXPECT_EQ(v->y, 7990);
    EXPECT_EQ(vtx_next(v)->x, 70);
    EXPECT_EQ(vtx_next(v)->y, -2000);
    EXPECT_EQ(g->has_curves, 1);
    EXPECT_EQ(font_glyph(f, 66)->has_curves, 0);

    // 10,000 high: only the curve flags change.
    g->has_curves = 0;
    ASSERT_TRUE(font_normalise(f));
    EXPECT_EQ(f->ascent, 8000);
    EXPECT_EQ(g->advance, 5550);
    EXPECT_EQ(vtx_first(s->vertices)->x, -30);
    EXPECT_EQ(g->has_curves, 1);
    font_free(f);
}

TEST_F(TextFontTest, NormaliseRoundsHalfAwayFromZero)
{
    FontRec* f = font_new();
    ASSERT_NE(font_init(f, "_SYS0001.SHX", "S", 65, 65, 32, 24, 8, 0x05), nullptr);  // factor 312.5
    FontGlyph* g = font_glyph_init(f, 65, 1);
    GlyphStroke* s = font_glyph_add_stroke(g, kGlyphStrokeOpen);
    vtx_append(s->vertices, 1, -1, 0);
    ASSERT_TRUE(font_normalise(f));
    EXPECT_EQ(g->advance, 313);
    EXPECT_EQ(vtx_first(s->vertices)->x, 313);
    EXPECT_EQ(vtx_first(s->vertices)->y, -313);
    EXPECT_EQ(f->ascent + f->descent, 10000);
    font_free(f);
}

TEST_F(TextFontTest, BuiltInFontReadsBack)
{
    ASSERT_TRUE(efn_write_simple(home.path().c_str()));
    ASSERT_TRUE(frame_test::exists(home.file("simple.efn")));
    // The name in other letter case finds the file written in small letters.
    FontRec* f = font_get(state, "SIMPLE.EFN");
    ASSERT_EQ(font_find_simple(state), f);
    ASSERT_TRUE(font_load_glyphs(state, f));
    EXPECT_EQ(f->ascent, 24);
    EXPECT_EQ(f->descent, 8);
    EXPECT_EQ(f->state, 0x01 | 0x04);
    EXPECT_STREQ(f->face_name, "Simple");
    EXPECT_EQ(f->first_char, 32u);
    EXPECT_EQ(f->last_char, 126u);
    EXPECT_EQ(f->default_char, 32u);
    EXPECT_EQ(f->leading, 3);  // "H" is 21 high

    EXPECT_EQ(font_glyph(f, ' ')->advance, 16);
    EXPECT_TRUE(text_font_strokes(f, ' ').empty());
    EXPECT_EQ(font_glyph(f, '!')->advance, 10);
    EXPECT_EQ(text_font_strokes(f, '!'),
              (std::vector<TextFontPoints>{{{5, 21}, {5, 7}}, {{5, 2}, {4, 1}, {5, 0}, {6, 1}, {5, 2}}}));
    EXPECT_EQ(font_glyph(f, '-')->advance, 26);
    EXPECT_EQ(text_font_strokes(f, '-'), (std::vector<TextFontPoints>{{{4, 9}, {22, 9}}}));
    EXPECT_EQ(font_glyph(f, '1')->advance, 20);
    EXPECT_EQ(text_font_strokes(f, '1'), (std::vector<TextFontPoints>{{{6, 17}, {8, 18}, {11, 21}, {11, 0}}}));
    EXPECT_EQ(font_glyph(f, 'H')->advance, 22);
    EXPECT_EQ(text_font_strokes(f, 'H'),
              (std::vector<TextFontPoints>{{{4, 21}, {4, 0}}, {{18, 21}, {18, 0}}, {{4, 11}, {18, 11}}}));
    int defined = 0, widest = 0;
    for (unsigned c = 32; c <= 126; ++c) {
        widest = std::max(widest, font_glyph(f, c)->advance);
        defined += font_glyph(f, c)->advance > 0;
    }
    EXPECT_EQ(defined, 91);
    EXPECT_EQ(f->max_advance, widest);
    for (unsigned c : {'@', '^', '{', '}'}) {
        EXPECT_EQ(font_glyph(f, c)->advance, 0);
        EXPECT_TRUE(text_font_strokes(f, c).empty());
    }
    // Loaded once: a second load does nothing.
    EXPECT_TRUE(font_load_glyphs(state, f));
    font_unload(f);
    EXPECT_EQ(f->state & 0x01, 0);
    EXPECT_TRUE(font_load_glyphs(state, f));
    EXPECT_EQ(f->descent, 8);
}

TEST_F(TextFontTest, EfnReaderEdgeCases)
{
    write_font("edge.efn",
               "Edge\n10\n"
               "65  'A'\nF10\nW20\nX10Y55\nX12Y60\nX12Y60\nX14Y55\nLift\nX11Y50\nJunk\nX13Y50\nEOC\n"
               "66  'B'\nF0\nW9\nEOC\n"
               "67  'C'\nF0\nW7\nX1Y70\n");
    FontRec* f = font_get(state, "edge.efn");
    ASSERT_TRUE(font_load_glyphs(state, f));
    EXPECT_EQ(f->ascent, 12);
    EXPECT_EQ(f->descent, (15 - (-5)) - 12);
    EXPECT_STREQ(f->face_name, "edge");  // from the file name
    EXPECT_EQ(text_font_strokes(f, 'A'),
              (std::vector<TextFontPoints>{{{0, 0}, {2, 5}, {4, 0}}, {{1, -5}, {3, -5}}}));
    EXPECT_EQ(font_glyph(f, 'B')->advance, 9);
    EXPECT_TRUE(text_font_strokes(f, 'B').empty());
    // The file's end ends the open block.
    EXPECT_EQ(text_font_strokes(f, 'C'), (std::vector<TextFontPoints>{{{1, 15}}}));
    EXPECT_EQ(f->leading, 0);  // no "H": the capital is taken as the ascent
}

TEST_F(TextFontTest, EfnReaderFailures)
{
    FontRec* missing = font_get(state, "missing.efn");
    EXPECT_FALSE(font_load_glyphs(state, missing));
    EXPECT_EQ(missing->state, 0x20);

    write_font("badcode.efn", "Bad\n22\n65  'A'\nF0\nW5\nX1Y55\nX2Y56\nEOC\n200  'x'\nF0\nW5\nEOC\n");
    FontRec* bad = font_get(state, "badcode.efn");
    EXPECT_FALSE(font_load_glyphs(state, bad));
    EXPECT_EQ(bad->state, 0x04);
    EXPECT_EQ(text_font_strokes(bad, 'A').size(), 1u);  // kept until unloaded

    write_font("empty.efn", "No points\n30\n65  'A'\nF0\nW5\nEOC\n");
    FontRec* empty = font_get(state, "empty.efn");
    ASSERT_TRUE(font_load_glyphs(state, empty));
    EXPECT_EQ(empty->ascent, 32);
    EXPECT_EQ(empty->descent, 0);
}

TEST_F(TextFontTest, EfnValuesBeyondAnyCellFailTheRead)
{
    // The offsets and extents of such values would leave 64 bits (x minus
    // the origin, y minus the base line) or the 32 bits a vertex holds.
    const struct {
        const char* name;
        const char* block;
    } cases[] = {
        {"x at the long limit, origin at the other", "F-9223372036854775808\nW5\nX9223372036854775807Y55\n"},
        {"y at the lowest long", "F0\nW5\nX1Y-9223372036854775808\n"},
        {"x beyond a vertex", "F0\nW5\nX3000000000Y55\n"},
        {"origin beyond the cell", "F2000000\nW5\nX1Y55\n"},
        {"advance beyond the cell", "F0\nW3000000000\nX1Y55\n"},
    };
    for (const auto& c : cases) {
        write_font("far.efn", std::string("Far\n22\n65  'A'\n") + c.block + "EOC\n");
        FontRec* f = font_get(state, "far.efn");
        EXPECT_FALSE(font_load_glyphs(state, f)) << c.name;
        EXPECT_EQ(f->state, 0x04) << c.name;
        font_list_unlink(state, f);
        font_free(f);
    }
    // the largest values a cell may hold still read
    write_font("wide.efn", "Wide\n22\n65  'A'\nF-1000000\nW1000000\nX1000000Y1000000\nX-1000000Y-1000000\nEOC\n");
    FontRec* wide = font_get(state, "wide.efn");
    ASSERT_TRUE(font_load_glyphs(state, wide));
    EXPECT_EQ(text_font_strokes(wide, 'A'),
              (std::vector<TextFontPoints>{{{2000000, 1000000 - 55}, {0, -1000000 - 55}}}));
    EXPECT_EQ(wide->descent, 2000000 - 24);
}

TEST_F(TextFontTest, FileNamesFromDesignsOpenByBaseName)
{
    ASSERT_TRUE(efn_write_simple(home.path().c_str()));
    for (const char* name : {"..\\fonts\\SIMPLE.EFN", "/no/such/dir/Simple.Efn", "C:\\x\\simple.efn"}) {
        FontRec* f = font_get(state, name);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(font_load_glyphs(state, f)) << name;
        EXPECT_EQ(f->ascent, 24) << name;
    }
    std::FILE* none = font_open_in(home.path().c_str(), "sub/", "r");
    EXPECT_EQ(none, nullptr);
}

TEST_F(TextFontTest, ReleaseKeepsDefaultAndCurrentFonts)
{
    ASSERT_TRUE(efn_write_simple(home.path().c_str()));
    write_font("other.efn", "Other\n22\n72  'H'\nF0\nW5\nX0Y55\nX0Y70\nEOC\n");
    write_font("third.efn", "Third\n22\n72  'H'\nF0\nW5\nX0Y55\nX0Y70\nEOC\n");
    FontRec* simple = font_get(state, "SIMPLE.EFN");
    FontRec* other = font_get(state, "other.efn");
    FontRec* third = font_get(state, "third.efn");
    for (FontRec* f : {simple, other, third})
        ASSERT_TRUE(font_load_glyphs(state, f));
    EXPECT_EQ(other->leading, 24 - 15);
    state->settings->text_style.font = other;
    EXPECT_FALSE(font_release_glyphs(state, simple));
    EXPECT_FALSE(font_release_glyphs(state, other));
    EXPECT_TRUE(font_release_glyphs(state, third));
    EXPECT_EQ(simple->state & 0x01, 0x01);
    EXPECT_EQ(other->state & 0x01, 0x01);
    EXPECT_EQ(third->state & 0x01, 0);
    EXPECT_STREQ(third->file_name, "third.efn");

    // Replaced by the default font: the current font follows.
    EXPECT_FALSE(font_replace_by_simple(state, simple));
    EXPECT_TRUE(font_replace_by_simple(state, other));
    EXPECT_EQ(state->settings->text_style.font, simple);
    EXPECT_EQ(font_find_by_file(state, "other.efn"), nullptr);

    // A reset leaves the default font alone in the list.
    EXPECT_TRUE(font_list_reset(state));
    EXPECT_EQ(font_list_first(state), simple);
    EXPECT_EQ(simple->next, nullptr);
    EXPECT_TRUE(font_reload_simple(state, 1));
    EXPECT_EQ(simple->state & 0x01, 0x01);
}

TEST_F(TextFontTest, DialogListFindsEfnFilesAndSorts)
{
    ASSERT_TRUE(efn_write_simple(home.path().c_str()));
    write_font("Beta.efn", "B\n22\n");
    write_font("alpha.EFN", "A\n22\n");
    font_get(state, "zz.shx");
    FontRec* simple = font_get(state, "SIMPLE.EFN");
    state->settings->text_style.font = simple;
    for (int mode : {0, 1}) {
        FontDialogList* list = font_dialog_list(state, mode);
        ASSERT_NE(list, nullptr);
        std::vector<std::string> names;
        // Only the fonts of this test: the start-up folder may hold others.
        for (FontListNode* n = list->first; n; n = n->next)
            if (text_font_ours(n->font->file_name))
                names.push_back(mode ? n->font->face_name : n->font->file_name);
        // EFN fonts first, sorted without case, then the shape font.
        std::vector<std::string> want = mode ? std::vector<std::string>{"alpha", "Beta", "Simple", "zz"}
                                             : std::vector<std::string>{"alpha.EFN", "Beta.efn", "SIMPLE.EFN", "zz.shx"};
        EXPECT_EQ(names, want) << mode;
        ASSERT_NE(list->chosen, nullptr);
        EXPECT_EQ(list->chosen->font, simple);
        EXPECT_EQ(list->last->font->kind, 8);
        font_dialog_list_free(list);
    }
}

TEST_F(TextFontTest, RefreshSwitchRunsTheSearchAgain)
{
    Settings* st = state->settings;
    st->refresh_fonts = 0;
    st->modified[state->current_editor] = 0;
    font_dialog_list_free(font_dialog_list(state, 0));
    write_font("late.efn", "Late\n22\n");
    // The search ran once: a file that comes later is not found...
    font_dialog_list_free(font_dialog_list(state, 0));
    EXPECT_EQ(font_find_by_file(state, "late.efn"), nullptr);
    // ...until the switch is turned on, which is a change of the design.
    EXPECT_TRUE(mc_set_refreshfonts(state, 1));
    EXPECT_EQ(st->refresh_fonts, 1);
    EXPECT_EQ(st->modified[state->current_editor], 1);
    font_dialog_list_free(font_dialog_list(state, 0));
    EXPECT_NE(font_find_by_file(state, "late.efn"), nullptr);
    st->modified[state->current_editor] = 0;
    EXPECT_TRUE(font_refresh_setting(state, 1));
    EXPECT_EQ(st->modified[state->current_editor], 0);  // no change
    EXPECT_TRUE(font_refresh_setting(state, 0));
    EXPECT_EQ(st->refresh_fonts, 0);
    EXPECT_EQ(st->modified[state->current_editor], 1);
}

}  // namespace
