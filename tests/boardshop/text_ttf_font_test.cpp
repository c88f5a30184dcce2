// TrueType fonts and curve flattening: DejaVu Sans read through the
// platform matches an independent reader of the font file (python3
// fontTools), contours sort into outlines and voids, flattened curves keep
// within the tolerance, and the tolerance preference is clamped.
#include "display/text/font.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

#include "cmd_test_util.h"
#include "frame_test_util.h"
#include "plat/testdriver.h"
#include "test_tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <string>
#include <tuple>
#include <utility>

namespace {

const char kTtfTestFontFile[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Only the folder of the DejaVu fonts, so that the faces are the same everywhere.
void ttf_test_pin_fonts(const std::string& folder)
{
    // The folder must end in a slash, since the file name is simply appended.
    std::string conf = folder + "fonts.conf";
    // The cache directory lies in the test's own folder too, so nothing is left in the user's font
    // cache.
    frame_test::write_file(conf, "<?xml version=\"1.0\"?>\n<fontconfig>\n"
                                 "<dir>/usr/share/fonts/truetype/dejavu</dir>\n<cachedir>" +
                                     folder + "fc-cache</cachedir>\n</fontconfig>\n");
    // fontconfig looks at this variable when it builds its configuration, so it has to be set
    // before any face is asked for.
    setenv("FONTCONFIG_FILE", conf.c_str(), 1);
}

std::string ttf_test_python()
{
    const char* p = std::getenv("KORVEL_PYTHON");
    // An empty KORVEL_PYTHON counts as unset.
    return p && *p ? p : "/usr/bin/python3";
}

class TextTtfTest : public frame_test::KorvelHomeTest {
protected:
    void SetUp() override
    {
        KorvelHomeTest::SetUp();
        // Read before the pinning below overwrites it. The value is copied into a string because a
        // later setenv may invalidate the pointer from getenv.
        const char* fontconfig = std::getenv("FONTCONFIG_FILE");
        had_fontconfig = fontconfig != nullptr;
        saved_fontconfig = fontconfig ? fontconfig : "";
        ttf_test_pin_fonts(home.file(""));
        plat::test_begin();
        state = cmd_test::make_state("TextTtfTest");
        saved_design = state->design;
        state->design = &design;
    }
    void TearDown() override
    {
        EXPECT_EQ(plat::unexpected_report(), "");
        EXPECT_TRUE(plat::unused_expectations().empty());
        plat::test_begin();
        while (FontRec* f = font_list_first(state)) {
            font_list_unlink(state, f);
            font_free(f);
        }
        state->design = saved_design;
        // the pinned configuration goes with the home folder: programs the
        // later tests start must not be pointed at it
        if (had_fontconfig)
            setenv("FONTCONFIG_FILE", saved_fontconfig.c_str(), 1);
        else
            unsetenv("FONTCONFIG_FILE");
        KorvelHomeTest::TearDown();
    }
    // Tells a variable that was unset from one that was empty, which saved_fontconfig alone could
    // not.
    bool had_fontconfig = false;
    std::string saved_fontconfig;
    // A record found by its face has to be given a made-up file name before it is loaded. The
    // buffer is local, and the pointer returned for it is used within the same statement.
    FontRec* dejavu()
    {
        FontRec* f = font_get_by_face(state, "DejaVu Sans");
        char name[16];
        EXPECT_TRUE(font_set_file_name(f, font_make_file_name(state, name, kFontTrueType)));
        EXPECT_EQ(font_load(state, f, 0), 1);
        return f;
    }

    Design design{};
    AppState* state = nullptr;
    Design* saved_design = nullptr;
};

// Kind 0 counts strokes of every kind.
int ttf_test_count(GlyphStroke* s, int kind = 0)
{
    int n = 0;
    for (; s; s = s->next)
        n += !kind || s->kind == kind;
    return n;
}

std::int32_t ttf_test_min_x(GlyphStroke* s)
{
    // Larger than any coordinate expected here; an empty stroke returns it unchanged.
    std::int32_t m = 1 << 30;
    for (VertexNode* v = vtx_first(s->vertices); v; v = vtx_next(v))
        m = std::min(m, v->x);
    return m;
}

TEST_F(TextTtfTest, GlyphsMatchTheFontFileReadIndependently)
{
    KORVEL_NEED_PYTHON_MODULE("fontTools", "python3-fonttools");
    std::string script = home.file("dump.py");
    // The script prints the code, contour count and advance for each character. A composite glyph
    // reports a negative count, so its contours are counted from the end points of its assembled
    // outline. Advances are scaled to 10000 per em: 1024 in a font of 2048 units would print 5000.
    frame_test::write_file(script, std::string("from fontTools.ttLib import TTFont\n"
                                               "f = TTFont('") +
                                       kTtfTestFontFile +
                                       "')\n"
                                       "upm = f['head'].unitsPerEm\n"
                                       "cmap = f.getBestCmap()\n"
                                       "glyf = f['glyf']\n"
                                       "for c in range(33, 127):\n"
                                       "    g = cmap.get(c)\n"
                                       "    if g is None:\n"
                                       "        continue\n"
                                       "    gl = glyf[g]\n"
                                       "    n = gl.numberOfContours\n"
                                       "    if n < 0:\n"
                                       "        n = len(gl.getCoordinates(glyf)[1])\n"
                                       "    print(c, n, f['hmtx'][g][0] * 10000.0 / upm)\n");
    std::string cmd = ttf_test_python() + " " + script;
    std::FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::map<int, std::pair<int, double>> expected;
    int code = 0, contours = 0;
    double advance = 0;
    // Stops at the end of the output or at the first line that is not three numbers, so an error
    // text cannot enter the map.
    while (std::fscanf(p, "%d %d %lf", &code, &contours, &advance) == 3)
        expected[code] = {contours, advance};
    // The exit status shows whether the script ran to its end; the size then confirms that all
    // codes from 33 to 126, 94 in number, are present.
    ASSERT_EQ(pclose(p), 0) << "python3 with fontTools is needed";
    ASSERT_EQ(expected.size(), 94u);

    FontRec* f = dejavu();
    ASSERT_EQ(f->kind, kFontTrueType);
    EXPECT_GT(f->ascent + f->descent, 10000);
    EXPECT_GT(f->leading, 0);
    for (const auto& [c, want] : expected) {
        FontGlyph* g = font_glyph(f, std::uint32_t(c));
        ASSERT_NE(g, nullptr) << c;
        EXPECT_EQ(ttf_test_count(g->first_stroke), want.first) << char(c);
        // One unit of slack, as the expected advance is a fraction.
        EXPECT_LE(std::fabs(g->advance - want.second), 1.0) << char(c);
    }
    // an O is an outline and its void; an i two outlines, the leftmost first
    FontGlyph* o = font_glyph(f, 'O');
    // Fatal on purpose, because the lines below follow next without a check.
    ASSERT_EQ(ttf_test_count(o->first_stroke), 2);
    EXPECT_EQ(o->first_stroke->kind, kGlyphStrokeOutline);
    EXPECT_EQ(o->first_stroke->next->kind, kGlyphStrokeVoid);
    EXPECT_EQ(o->has_curves, 1);
    FontGlyph* i = font_glyph(f, 'i');
    ASSERT_EQ(ttf_test_count(i->first_stroke, kGlyphStrokeOutline), 2);
    EXPECT_LE(ttf_test_min_x(i->first_stroke), ttf_test_min_x(i->first_stroke->next));
}

TEST_F(TextTtfTest, FacesOfTheMachineEnterTheListWithMadeUpNames)
{
    ASSERT_EQ(font_ttf_list_faces(state), 1);
    FontRec* f = font_find_by_name(state, "DejaVu Sans");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->kind, kFontTrueType);
    EXPECT_EQ(std::string(f->file_name).substr(0, 4), "_SYS");
    EXPECT_NE(font_find_by_name(state, "DejaVu Sans Bold"), nullptr);
}

TEST_F(TextTtfTest, LongFaceNamesAreCutWithAWarning)
{
    FontRec* f = font_new();
    font_set_face_name(f, "DejaVu Sans Mono 123456789012345");  // 32 characters
    plat::expect_box("Face name too long", plat::kDefaultButton);
    // The warning does not stop the creation: a font handle still comes back, and the caller has
    // to delete it.
    plat::HFONT h = font_ttf_create(state, nullptr, 0, f, 1);
    EXPECT_NE(h, nullptr);
    plat::DeleteObject(h);
    // 31 characters: no warning
    font_set_face_name(f, "DejaVu Sans Mono 12345678901234");
    h = font_ttf_create(state, nullptr, 0, f, 1);
    EXPECT_NE(h, nullptr);
    plat::DeleteObject(h);
    font_free(f);
    FontRec* unnamed = font_new();
    plat::expect_box("Unspecified font facename", plat::kDefaultButton);
    // Without a face name there is no handle, hence nothing to delete.
    EXPECT_EQ(font_ttf_create(state, nullptr, 0, unnamed, 0), nullptr);
    font_free(unnamed);
}

// A glyph of one contour from the points {x, y, type}.
FontGlyph* ttf_test_glyph(FontRec* font, std::initializer_list<std::tuple<int, int, int>> points)
{
    // Calling this again on the same font sets it up anew, so a test must take the returned glyph
    // and drop the earlier pointer. The glyph belongs to the font and goes with font_free.
    font_init(font, "hand.ttf", "Hand", 65, 65, 65, 8000, 2000, 4);
    FontGlyph* g = font_glyph_init(font, 65, 1000);
    GlyphStroke* s = font_glyph_add_stroke(g, kGlyphStrokeOutline);
    for (const auto& [x, y, t] : points)
        vtx_append(s->vertices, x, y, t);
    // Set by hand, since the points go straight into the vertex list. Type 3 marks the control
    // point of a quadratic curve, type 0 a point on the outline.
    g->has_curves = 1;
    return g;
}

TEST(TextTtfFlatten, CurvesKeepWithinTheTolerance)
{
    FontRec* font = font_new();
    // a parabola from (0, 0) to (10000, 0) peaking at 5000
    FontGlyph* g = ttf_test_glyph(font, {{0, 0, 0}, {5000, 10000, 3}, {10000, 0, 0}, {0, 0, 0}});
    const double t = 10;
    ASSERT_EQ(glyph_flatten(g, t), 1);
    ASSERT_NE(g->first_flat, nullptr);
    int n = 0;
    VertexNode* prev = nullptr;
    for (VertexNode* v = vtx_first(g->first_flat->vertices); v; prev = v, v = vtx_next(v), ++n) {
        // The low bit of the type marks a curve's control point; none may be left after
        // flattening.
        EXPECT_EQ(v->type & 1, 0);
        // The first vertex has no chord before it, and the closing one at the origin ends the
        // straight base line, which is no part of the curve.
        if (!prev || (v->y == 0 && v->x == 0))
            continue;
        // With the control point halfway along, x is 10000 times the curve parameter u, so y is
        // 20000 * u * (1 - u), which peaks at 5000.
        auto curve = [](double x) { return 20000.0 * (x / 10000) * (1 - x / 10000); };
        EXPECT_LE(std::fabs(v->y - curve(v->x)), t) << v->x;
        // A chord of a parabola is farthest from it in height at the middle of its x range, so
        // checking the midpoint covers the whole piece.
        double mx = (prev->x + v->x) / 2.0, my = (prev->y + v->y) / 2.0;
        EXPECT_LE(std::fabs(my - curve(mx)), t) << mx;
    }
    // A chord of width h misses the curve by h * h / 20000. A tolerance of 10 allows a width of
    // about 447, which takes more than twenty pieces, so 8 is a loose lower bound.
    EXPECT_GT(n, 8);
    font_free(font);
}

TEST(TextTtfFlatten, NearlyStraightPiecesAndStuckMidpointsBecomeSegments)
{
    FontRec* font = font_new();
    // The control point is 3 high, so the curve rises only 1.5, well under the tolerance of 10,
    // and one segment is enough.
    FontGlyph* g = ttf_test_glyph(font, {{0, 0, 0}, {5000, 3, 3}, {10000, 0, 0}});
    ASSERT_EQ(glyph_flatten(g, 10), 1);
    EXPECT_EQ(vtx_count(g->first_flat->vertices), 2);
    // midpoints that fall on the piece's start or end: taken as straight
    g = ttf_test_glyph(font, {{0, 0, 0}, {0, 1, 3}, {1, 0, 0}});
    ASSERT_EQ(glyph_flatten(g, 0.5), 1);
    EXPECT_EQ(vtx_count(g->first_flat->vertices), 2);
    g = ttf_test_glyph(font, {{-2, -2, 0}, {-2, -1, 3}, {-1, -2, 0}});
    ASSERT_EQ(glyph_flatten(g, 0.5), 1);
    // The midpoint here is (-1.75, -1.5), which may round to a point that is neither end, so one
    // extra vertex is allowed.
    EXPECT_LE(vtx_count(g->first_flat->vertices), 3);
    for (VertexNode* v = vtx_first(g->first_flat->vertices); v; v = vtx_next(v))
        EXPECT_EQ(v->type & 1, 0);
    font_free(font);
}

TEST_F(TextTtfTest, TolerancePreferenceIsClampedAndWrittenBack)
{
    const struct {
        const char* text;
        double value;
        const char* stored;
    } cases[] = {
        {"1", 0.1, "0.1000"},
        {"0.05", 0.05, "0.05"},
        {"0.00001", 0.0001, "0.0001"},
        {"abc", 0.001, "0.0010"},
    };
    // Values are held between 0.0001 and 0.1. A value that had to be corrected is written back
    // with four decimals, while "0.05" keeps its own text, which shows that a good value is not
    // rewritten.
    for (const auto& c : cases) {
        // Every case starts from the same tolerance, so none depends on the one before it.
        font_curve_tolerance_set(0.001);
        ini_write("Preferences", "TTFontCurveFitTolerance", c.text);
        font_curve_tolerance_read();
        EXPECT_DOUBLE_EQ(font_curve_tolerance(), c.value) << c.text;
        char back[32] = "";
        ini_read("Preferences", "TTFontCurveFitTolerance", "", back, sizeof back);
        EXPECT_STREQ(back, c.stored) << c.text;
    }
}

}  // namespace
