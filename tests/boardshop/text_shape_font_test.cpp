// Shape fonts: fonts written here as source text and compiled to bytes here
// give the same glyphs; arcs, vectors and displacements match values worked
// out by hand; token rules, special names, the position stack, subshapes,
// typeface names and the failures of damaged files.
#include "display/text/font.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

#include "cmd_test_util.h"
#include "frame_test_util.h"
#include "plat/testdriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

// One definition feeds both writers, so any difference between the loaded fonts comes from the
// reading and not from the test data. Values may be negative: the source writer prints the sign,
// the compiled writer keeps the low eight bits.
struct ShapeTestDef {
    int number;
    // Used as it stands for the start of the header line, so it must bring its own '*'. When it is
    // set, number only serves the "sh" label.
    std::string name;       // SHP field after '*' when it is not a number
    std::vector<int> bytes;  // definition values, ended by 0
};

// Writes one value as a source token: hexadecimal with a leading 0 on odd
// positions, decimal on even ones, a sign before either.
std::string shape_test_token(int v, int position)
{
    std::string sign = v < 0 ? "-" : "";
    int m = v < 0 ? -v : v;
    char buf[16];
    // Alternating by position makes every longer definition exercise both notations. The value 20
    // becomes "014" at position 1 and "20" at position 2, and -18 at position 1 becomes "-012",
    // with the sign before the zero that marks hexadecimal.
    if (position % 2)
        std::snprintf(buf, sizeof buf, "0%X", unsigned(m));
    else
        std::snprintf(buf, sizeof buf, "%d", m);
    return sign + buf;
}

std::string shape_test_source(const std::string& description, int above, int below,
                              const std::vector<ShapeTestDef>& shapes)
{
    // Shape 0 carries the font's measures in four values, so "Vec" with 21 and 7 gives "*0,4,Vec"
    // and then "21,7,0,0".
    std::string s = "*0,4," + description + "\n" + std::to_string(above) + "," + std::to_string(below) + ",0,0\n";
    for (const auto& d : shapes) {
        std::string head = d.name.empty() ? "*" + std::to_string(d.number) : d.name;
        // The count includes the closing 0 of the definition, as that 0 is part of bytes.
        s += head + "," + std::to_string(d.bytes.size()) + ",sh" + std::to_string(d.number) + "\n";
        for (std::size_t i = 0; i < d.bytes.size(); ++i) {
            s += shape_test_token(d.bytes[i], int(i));
            // A line breaks after every eighth value, with the comma kept before the break so that
            // the list runs on. The last value gets no comma, which makes the next '*' line a new
            // shape.
            s += i + 1 < d.bytes.size() ? (i % 8 == 7 ? ",\n" : ",") : "\n";
        }
    }
    return s;
}

void shape_test_u16(std::string& out, int v)
{
    // Low byte first: 300 is 0x012C and goes out as 2C 01.
    out += char(v & 0xff);
    out += char((v >> 8) & 0xff);
}

// The compiled form: header text, end-of-text mark, first and last numbers,
// the index {number, length}, then the definitions, each with its name.
std::string shape_test_compiled(const std::string& description, int above, int below,
                                const std::vector<ShapeTestDef>& shapes)
{
    // The information block is the description, its end mark and four bytes, so its length is the
    // description's plus 5. It is counted in the index like any shape.
    std::string info = description;
    info += '\0';
    info += char(above);
    info += char(below);
    info += char(0);
    info += char(0);
    std::vector<std::string> defs;
    for (const auto& d : shapes) {
        std::string def = "sh" + std::to_string(d.number);
        def += '\0';
        // A negative value is stored as its two's complement byte, so -3 goes out as 0xFD and the
        // reader has to take it back as signed.
        for (int b : d.bytes)
            def += char(b & 0xff);
        defs.push_back(def);
    }
    std::string out = "AutoCAD-86 shapes 1.0\r\n\x1a";
    shape_test_u16(out, 0);
    shape_test_u16(out, shapes.empty() ? 0 : shapes.back().number);
    // The information block has an index entry of its own, numbered 0, hence one more than the
    // shapes given.
    shape_test_u16(out, int(shapes.size()) + 1);
    shape_test_u16(out, 0);
    shape_test_u16(out, int(info.size()));
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        // The compiled index has room for numbers only, so a named shape must be written under the
        // code that the source reader gives its name: 128 for plus-minus, 127 for the degree sign,
        // 129 for any other name.
        int number = shapes[i].number;
        if (!shapes[i].name.empty())
            number = shapes[i].name == "*Plus_Or_Minus_Sign" ? 128 : shapes[i].name == "*Degree_Sign" ? 127 : 129;
        shape_test_u16(out, number);
        shape_test_u16(out, int(defs[i].size()));
    }
    // The definitions follow in index order with nothing between them. A reader finds each one by
    // adding up the lengths, so a single wrong length would shift all that come after.
    out += info;
    for (const auto& d : defs)
        out += d;
    return out;
}

using ShapeTestStroke = std::pair<int, std::vector<std::pair<int, int>>>;

// The strokes of a glyph of two vertices or more: kind and vertices.
std::vector<ShapeTestStroke> shape_test_strokes(FontRec* font, unsigned code)
{
    std::vector<ShapeTestStroke> out;
    // A missing glyph gives an empty list instead of a crash, so a comparison of two missing
    // glyphs passes.
    FontGlyph* g = font_glyph(font, code);
    for (GlyphStroke* s = g ? g->first_stroke : nullptr; s; s = s->next) {
        // One vertex is a pen position from which nothing was drawn. Leaving it out keeps the
        // expected lists down to visible lines and arcs.
        if (vtx_count(s->vertices) < 2)
            continue;
        ShapeTestStroke st{s->kind, {}};
        for (VertexNode* v = vtx_first(s->vertices); v; v = vtx_next(v))
            st.second.emplace_back(v->x, v->y);
        out.push_back(st);
    }
    return out;
}

class TextShapeTest : public frame_test::KorvelHomeTest {
protected:
    void SetUp() override
    {
        KorvelHomeTest::SetUp();
        plat::test_begin();
        state = cmd_test::make_state("TextShapeTest");
        saved_design = state->design;
        // The state borrows the fixture's own design, which dies with the fixture, so TearDown
        // must put the saved pointer back.
        state->design = &design;
    }
    void TearDown() override
    {
        // Both checks come before test_begin is called again, while the reports of this test can
        // still be read.
        EXPECT_EQ(plat::unexpected_report(), "");
        EXPECT_TRUE(plat::unused_expectations().empty());
        plat::test_begin();
        // Each round takes the head of the list, so a font has to be unlinked before it is freed.
        // Otherwise the head would still point at the freed record.
        while (FontRec* f = font_list_first(state)) {
            font_list_unlink(state, f);
            font_free(f);
        }
        state->design = saved_design;
        KorvelHomeTest::TearDown();
    }
    // The default measures 21 and 7 load as ascent 2100 and descent 700, because one drawing unit
    // of a shape becomes 100 glyph units.
    void write_both(const std::string& base, const std::string& description, const std::vector<ShapeTestDef>& shapes,
                    int above = 21, int below = 7)
    {
        frame_test::write_file(home.file(base + ".shp"), shape_test_source(description, above, below, shapes));
        frame_test::write_file(home.file(base + ".shx"), shape_test_compiled(description, above, below, shapes));
    }
    // A record is expected even when loading must fail, so that a test can look at its state bits.
    // The checks here are EXPECT ones because a gtest ASSERT cannot be used in a function that
    // returns a value; callers assert the pointer themselves.
    FontRec* load(const std::string& file, bool expect_ok = true)
    {
        FontRec* f = font_get(state, file.c_str());
        EXPECT_NE(f, nullptr);
        if (f) {
            EXPECT_EQ(font_load(state, f, 0), expect_ok ? 1 : 0) << file;
        }
        return f;
    }

    Design design{};
    AppState* state = nullptr;
    Design* saved_design = nullptr;
};

// A font using every code: pen moves, scale, stack, subshape, displacements,
// octant, fractional and bulge arcs, vertical-only codes and vectors.
std::vector<ShapeTestDef> shape_test_every_code()
{
    // Shape 65 pushes and pops in balance and draws 66 through code 7, so no box appears. Shape 67
    // is a full circle, its octant count being 0. Numbers 10 and 300 lie outside the stored range
    // of 32 to 129, and the named shape comes last to test the mapping to 128.
    return {
        {65, "", {2, 8, -3, 2, 1, 0x14, 3, 2, 0x24, 4, 2, 5, 0x12, 6, 9, 2, 1, 0, -1, 0, 0,
                  10, 1, -0x23, 11, 56, 28, 0, 3, 0x12, 12, 4, 0, 127, 13, 2, 2, 60, -2, 0, -40, 0, 0,
                  14, 8, 5, 5, 15, 7, 66, 0x1C, 0}},
        {66, "", {1, 0x10, 2, 0x20, 1, 0x34, 0}},
        {67, "", {1, 10, 2, 0, 0}},
        {68, "", {1, 8, -5, 0, 0}},
        {10, "", {1, 0x40, 0}},
        {300, "", {1, 0x40, 0}},
        {0, "*Plus_Or_Minus_Sign", {1, 0x40, 2, 0x48, 1, 0x40, 0}},
    };
}

TEST_F(TextShapeTest, SourceAndCompiledFormsGiveTheSameGlyphs)
{
    write_both("every", "Every Code", shape_test_every_code());
    FontRec* shp = load("every.shp");
    // The file on disk is every.shx, so this load succeeds only if the name is matched without
    // regard to case.
    FontRec* shx = load("EVERY.SHX");
    ASSERT_TRUE(shp && shx);
    for (FontRec* f : {shp, shx}) {
        EXPECT_EQ(f->ascent, 2100);
        EXPECT_EQ(f->descent, 700);
        EXPECT_EQ(f->first_char, 32u);
        EXPECT_EQ(f->last_char, 129u);
        EXPECT_EQ(f->default_char, 32u);
        // Bit 0x01 marks a loaded font; the failure tests below look for it to be clear.
        EXPECT_EQ(f->state & 0x01, 0x01);
    }
    // The loop also visits codes that have no definition. The advance is read without a check, so
    // font_glyph must return a glyph for each of the 98 codes.
    for (unsigned code = 32; code <= 129; ++code) {
        EXPECT_EQ(shape_test_strokes(shp, code), shape_test_strokes(shx, code)) << code;
        EXPECT_EQ(font_glyph(shp, code)->advance, font_glyph(shx, code)->advance) << code;
    }
    // the every-code glyph holds lines and arcs
    int lines = 0, arcs = 0;
    for (const auto& s : shape_test_strokes(shp, 'A'))
        (s.first == kGlyphStrokeArc ? arcs : lines)++;
    EXPECT_GE(lines, 3);
    // Shape 66, drawn as a subshape, adds lines but no arc, so the count rests on shape 65 alone.
    EXPECT_EQ(arcs, 5);  // octant, fractional, one bulge and two of code 13
    // "*Plus_Or_Minus_Sign" is character 128; 10 and 300 are not stored
    EXPECT_EQ(shape_test_strokes(shp, 128).size(), 2u);
    // The shape goes right 4, back 4 with the pen up and right 4 again. The advance is the x
    // extent, 0 to 4 units, and not the length of the path, which would give 1200.
    EXPECT_EQ(font_glyph(shp, 128)->advance, 400);
}

// The subshape and displacement values by hand: B (pen down, right 1 unit,
// pen up, right 2, pen down, up-left along direction 4 by 3) after A's end.
TEST_F(TextShapeTest, VectorsScaleAndStackMatchHandValues)
{
    // A vector byte holds the length in its high digit and the direction in its low one, in
    // sixteenths of a turn. At half scale 0x20 moves one unit right; 4, 2 then doubles the scale
    // back to 1, so 0x12 moves by (1, 1).
    write_both("vec", "Vec",
               {
                   // right 2 units at scale 1/2 = 1 unit, push, up-right 1, pop, right 1
                   {65, "", {1, 3, 2, 0x20, 4, 2, 5, 0x12, 6, 0x10, 0}},
                   // pen up move (-3, 2), pen down, 8 with 012 = 18 and -012 = -18
                   {66, "", {2, 8, -3, 2, 1, 8, 0x12, -0x12, 0}},
               });
    for (const char* name : {"vec.shp", "vec.shx"}) {
        FontRec* f = load(name);
        ASSERT_NE(f, nullptr);
        // The pop returns to (100, 0) with the pen still down. That has to begin a new stroke, or
        // a line would be drawn back from (200, 100).
        std::vector<ShapeTestStroke> a = {
            {kGlyphStrokeOpen, {{0, 0}, {100, 0}, {200, 100}}},
            {kGlyphStrokeOpen, {{100, 0}, {200, 0}}},
        };
        EXPECT_EQ(shape_test_strokes(f, 'A'), a) << name;
        EXPECT_EQ(font_glyph(f, 'A')->advance, 200) << name;
        // The pen-up move sets the start at (-3, 2). Adding (18, -18) gives (15, -16), which is
        // (1500, -1600) in glyph units.
        std::vector<ShapeTestStroke> b = {{kGlyphStrokeOpen, {{-300, 200}, {1500, -1600}}}};
        EXPECT_EQ(shape_test_strokes(f, 'B'), b) << name;
        EXPECT_EQ(font_glyph(f, 'B')->advance, 1800) << name;  // x from -3 to 15, the start included
    }
}

TEST_F(TextShapeTest, SourceTokensReadHexDecimalSignsAndComments)
{
    // The ten values announced are 1, 8, 18, -18, 9, 2, -3, 0, 0 and 0; brackets do not count. The
    // text after ';' is dropped up to the line's end, otherwise 8,(5,5) would add a vertex.
    frame_test::write_file(home.file("tok.shp"),
                           "*0,4,Tokens\n21,7,0,0\n*65,10,a\n1,8,(012,-012) ; 8,(5,5)\n9,(2,-3),(0,0),0\n");
    FontRec* f = load("tok.shp");
    ASSERT_NE(f, nullptr);
    std::vector<ShapeTestStroke> a = {{kGlyphStrokeOpen, {{0, 0}, {1800, -1800}, {2000, -2100}}}};
    EXPECT_EQ(shape_test_strokes(f, 'A'), a);
}

TEST_F(TextShapeTest, ArcsMatchAnalyticOnes)
{
    // For code 10 the second byte gives the start octant and the number of octants, its sign the
    // turning sense, and a count of 0 means all eight. For code 12 a bulge of 127 is a half
    // circle.
    write_both("arcs", "Arcs",
               {
                   {65, "", {1, 10, 2, 0x14, 0}},          // ccw from octant 1 over 4
                   {66, "", {1, 10, 2, -0x14, 0}},         // cw from octant 1 over 4
                   {67, "", {1, 12, 4, 0, 127, 0}},        // semicircle ccw to (4, 0)
                   {68, "", {1, 12, 4, 0, -127, 0}},       // and cw
                   {69, "", {1, 10, 1, 0, 0}},             // full circle from octant 0
                   {70, "", {1, 11, 56, 28, 0, 3, 0x12, 0}},  // about 55 to 95 degrees
               });
    const double k = M_PI / 180.0;
    // centre of the octant arc: 2 units back along 45 degrees
    int c = int(-2 * std::cos(45 * k) * 100);  // -141
    // The end lies opposite the start, so twice as far from the origin as the centre: -282.84. The
    // conversion to int cuts toward zero, giving -282, just as the centre gives -141.
    int e = int(-2 * std::cos(45 * k) * 100 * 2);
    // Offsets are 256ths of an octant. The start is octant 1 plus 9.84 degrees, about 54.84. The
    // end offset counts from the last octant entered, octant 2 at 90 degrees, which gives about
    // 94.92.
    double fa0 = 45 + 56 * 45.0 / 256, fa1 = 90 + 28 * 45.0 / 256;
    // The pen stands at the origin on the circle, so the centre is one radius of 3 units back
    // along the start angle.
    double fcx = -3 * std::cos(fa0 * k), fcy = -3 * std::sin(fa0 * k);
    std::pair<int, int> fc{int(fcx * 100), int(fcy * 100)};
    // Centre and end are added as doubles and cut to int once. Adding two values already cut could
    // be one unit off.
    std::pair<int, int> fe{int((fcx + 3 * std::cos(fa1 * k)) * 100), int((fcy + 3 * std::sin(fa1 * k)) * 100)};
    for (const char* name : {"arcs.shp", "arcs.shx"}) {
        FontRec* f = load(name);
        ASSERT_NE(f, nullptr);
        using S = std::vector<ShapeTestStroke>;
        // An arc stroke holds the centre, then the two ends in counterclockwise order.
        EXPECT_EQ(shape_test_strokes(f, 'A'), (S{{kGlyphStrokeArc, {{c, c}, {0, 0}, {e, e}}}})) << name;
        // A clockwise arc is stored with its ends swapped, so the point where the pen started
        // comes last.
        EXPECT_EQ(shape_test_strokes(f, 'B'), (S{{kGlyphStrokeArc, {{c, c}, {e, e}, {0, 0}}}})) << name;
        EXPECT_EQ(shape_test_strokes(f, 'C'), (S{{kGlyphStrokeArc, {{200, 0}, {0, 0}, {400, 0}}}})) << name;
        EXPECT_EQ(shape_test_strokes(f, 'D'), (S{{kGlyphStrokeArc, {{200, 0}, {400, 0}, {0, 0}}}})) << name;
        // A full circle is stored as two halves, from (0, 0) to (-200, 0) and back. A single arc
        // with equal ends could not be told from an empty one.
        EXPECT_EQ(shape_test_strokes(f, 'E'), (S{{kGlyphStrokeArc, {{-100, 0}, {0, 0}, {-200, 0}}},
                                                 {kGlyphStrokeArc, {{-100, 0}, {-200, 0}, {0, 0}}}}))
            << name;
        EXPECT_EQ(shape_test_strokes(f, 'F'), (S{{kGlyphStrokeArc, {fc, {0, 0}, fe}}})) << name;
        // advances: the arcs' x extents
        EXPECT_EQ(font_glyph(f, 'C')->advance, 400) << name;
        EXPECT_EQ(font_glyph(f, 'E')->advance, 200) << name;
        // centre x -1.414, the arc through 180 degrees reaches -3.414; the start is 0
        EXPECT_EQ(font_glyph(f, 'A')->advance, 341) << name;
    }
}

TEST_F(TextShapeTest, FivePushesReportOnceAndKeepFourPositions)
{
    // The box is raised during the load, so it has to be expected beforehand. Only one is
    // announced and only one form is loaded, which lets a repeated report show up as unexpected.
    plat::expect_box("Position stack overflow in shape 65", plat::kDefaultButton);
    write_both("stack", "Stack", {{65, "", {2, 5, 0x14, 5, 0x14, 5, 0x14, 5, 0x14, 5, 6, 6, 6, 6, 1, 0x10, 0}}});
    FontRec* f = load("stack.shp");
    ASSERT_NE(f, nullptr);
    // The pushes save heights 0, 1, 2 and 3; the fifth, at height 4, is refused. Four pops then
    // lead back to height 0. Had the fifth replaced an older entry, the line would start at height
    // 1.
    std::vector<ShapeTestStroke> a = {{kGlyphStrokeOpen, {{0, 0}, {100, 0}}}};
    EXPECT_EQ(shape_test_strokes(f, 'A'), a);
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(TextShapeTest, EmptyStackPopReportsAndKeepsThePosition)
{
    // A pop from an empty stack shares the message of an overflowing one, so the text alone does
    // not tell the two apart.
    plat::expect_box("Position stack overflow in shape 66", plat::kDefaultButton);
    write_both("pop", "Pop", {{66, "", {2, 0x10, 6, 1, 0x10, 0}}});
    FontRec* f = load("pop.shx");
    ASSERT_NE(f, nullptr);
    // The pen-up move reaches (100, 0) and the refused pop leaves it there, so the line starts at
    // 100 and not at the origin.
    std::vector<ShapeTestStroke> b = {{kGlyphStrokeOpen, {{100, 0}, {200, 0}}}};
    EXPECT_EQ(shape_test_strokes(f, 'B'), b);
}

TEST_F(TextShapeTest, SelfReferenceAndDamagedFilesFailCleanly)
{
    // Each shape draws the other, so a reader that simply followed code 7 would never return.
    write_both("self", "Self", {{65, "", {1, 0x10, 7, 66, 0}}, {66, "", {1, 0x10, 7, 65, 0}}});
    for (const char* name : {"self.shp", "self.shx"}) {
        FontRec* f = load(name, false);
        ASSERT_NE(f, nullptr);
        // The mask tests two bits at once: 0x80 for failure must be set and 0x01 for loaded must
        // be clear.
        EXPECT_EQ(f->state & 0x81, 0x80) << name;
    }
    std::string bytes = shape_test_compiled("Cut", 21, 7, shape_test_every_code());
    // Five bytes less leave the last definition shorter than its length in the index.
    frame_test::write_file(home.file("cut.shx"), bytes.substr(0, bytes.size() - 5));
    // a count that the file cannot hold
    std::string big_count = bytes;
    // The header text with its end mark takes 24 bytes, then come the first and last numbers with
    // two bytes each. Byte 28 is therefore the low byte of the shape count, which turns from 8
    // into 127.
    big_count[28] = char(0x7f);
    frame_test::write_file(home.file("count.shx"), big_count);
    std::string bigfont = bytes;
    // Offset 11 is just past "AutoCAD-86 ", and the ten characters replaced are "shapes 1.0". The
    // new text is one longer, so all that follows moves by a byte.
    bigfont.replace(11, 10, "bigfont 1.0");
    frame_test::write_file(home.file("big.shx"), bigfont);
    frame_test::write_file(home.file("big.shp"), "*BIGFONT 10,1,0\n*0,4,Big\n");
    for (const char* name : {"cut.shx", "count.shx", "big.shx", "big.shp"}) {
        FontRec* f = load(name, false);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->state & 0x81, 0x80) << name;
    }
    FontRec* missing = load("none.shx", false);
    // A file that does not exist is marked by a bit of its own, 0x20, and not by the 0x80 of a
    // damaged one.
    EXPECT_EQ(missing->state & 0x20, 0x20);
}

// The unicode form: header, shape count, the information shape, then each
// shape with its number and length; subshapes take two-byte numbers.
TEST_F(TextShapeTest, UnicodeCompiledFontReadsShapesWithTheirHeaders)
{
    std::string out = "AutoCAD-86 unifont 1.0\r\n\x1a";
    // The count covers the information shape as well as the three shapes below.
    shape_test_u16(out, 4);
    shape_test_u16(out, 0);
    // Six bytes follow the end of the description here, two more than in the other compiled form.
    // The first operand must be a std::string, so that '\0' is appended as a character.
    std::string info = std::string("Uni") + '\0' + char(21) + char(7) + char(0) + char(0) + char(0) + char(0);
    shape_test_u16(out, int(info.size()));
    out += info;
    // No index stands in front: number, length and definition follow one another. The length
    // includes the end mark of the empty name, so {0x20, 0} is written with length 3.
    auto shape = [&](int number, std::vector<int> bytes) {
        std::string def(1, '\0');  // empty name
        for (int b : bytes)
            def += char(b & 0xff);
        shape_test_u16(out, number);
        shape_test_u16(out, int(def.size()));
        out += def;
    };
    shape(300, {1, 0x40, 0});                // high byte set: skipped
    // The subshape number has its high byte first, unlike the low-first numbers of the headers.
    // Read as one byte it would name shape 0, and 66 would be drawn as a vector. Shape 66 comes
    // later in the file, so the reference points forward.
    shape(65, {1, 0x10, 7, 0, 66, 0x14, 0});  // right 1, subshape B, up 1
    shape(66, {0x20, 0});                     // right 2
    frame_test::write_file(home.file("uni.shx"), out);
    FontRec* f = load("uni.shx");
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(f->face_name, "Uni (SHX)");
    EXPECT_EQ(f->ascent, 2100);
    // The subshape goes on from the caller's position with the pen still down, so all four points
    // belong to one stroke.
    std::vector<ShapeTestStroke> a = {{kGlyphStrokeOpen, {{0, 0}, {100, 0}, {300, 0}, {300, 100}}}};
    EXPECT_EQ(shape_test_strokes(f, 'A'), a);
    EXPECT_EQ(font_glyph(f, 'A')->advance, 300);
    EXPECT_EQ(font_glyph(f, 'B')->advance, 200);
}

TEST_F(TextShapeTest, TypefaceNamesFromTheDescriptions)
{
    const std::pair<const char*, const char*> shx[] = {
        {"Simplex 1.0 (C) 1990", "Simplex 1.0 (SHX)"},
        {"Roman Complex 12/31/93 more", "Roman Complex (SHX)"},
        {"Gothic 1/2/93", "Gothic (SHX)"},
        {"ISO font", "ISO (SHX)"},
        {"Extended Roman", "Roman (SHX)"},
        {"Arrows, version 2", "Arrows (SHX)"},
        {"", "n6.shx (SHX)"},
    };
    // The counter runs on through both loops, so every file has its own name and font_get cannot
    // hand back a font loaded earlier.
    int i = 0;
    for (const auto& [description, name] : shx) {
        std::string file = "n" + std::to_string(i++) + ".shx";
        // No shapes are passed, so a font of nothing but its information block has to load as
        // well.
        frame_test::write_file(home.file(file), shape_test_compiled(description, 21, 7, {}));
        FontRec* f = load(file);
        ASSERT_NE(f, nullptr);
        EXPECT_STREQ(f->face_name, name) << description;
    }
    // Here a version number goes together with the word "Font" before it.
    const std::pair<const char*, const char*> shp[] = {
        {"Txt  Font 1.0", "Txt (SHP)"},
        {"Monotxt 01/02/93", "Monotxt (SHP)"},
        {"Roman Font", "Roman (SHP)"},
    };
    for (const auto& [description, name] : shp) {
        std::string file = "p" + std::to_string(i++) + ".shp";
        frame_test::write_file(home.file(file), shape_test_source(description, 21, 7, {}));
        FontRec* f = load(file);
        ASSERT_NE(f, nullptr);
        EXPECT_STREQ(f->face_name, name) << description;
    }
}

}  // namespace
