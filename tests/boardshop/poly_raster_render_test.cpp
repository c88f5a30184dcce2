// A layer written as a bitmap file by "write_bitmap@": tracks, round and
// square pads, a polygon with a void, circles and arcs drawn dark;
// the dark area against shapely's union of the same shapes, single shapes
// where they should be, and writing the same layer twice comparing PASSED.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "design/design.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/testdriver.h"
#include "poly/poly.h"
#include "poly/raster_records.h"

#include "aperture_shape_util.h"
#include "design_fixture.h"

namespace {

// Draws shapes on one layer, has the layer written to a bitmap file, reads the file back and
// checks its pixels. The helpers that draw tracks, pads and polygons also append a text line to a
// shared stream, which the oracle passes to a Python script, so a shape must be drawn before the
// oracle runs to be counted. The second test draws circles and arcs without that text and works
// from computed areas, probed pixels and a comparison of two files instead.
constexpr std::int32_t kRrMil = 12700;
constexpr int kRrRound = 10, kRrSquare = 11;

class RasterRender : public design_test::StartedDesign {
protected:
    LayerRec* top = nullptr;
    apt_test::Dir dir;
    // One line a shape: "L width x y ...", "C x y diameter", "S x y side", "P x y ... H x y ...",
    // all in design units. The script in oracle() parses this form, so the two must change
    // together.
    std::ostringstream shapes;  // the same shapes for the oracle

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        // Stays off for the whole test; TearDown turns it back on before the base fixture's own
        // teardown.
        undo_set_recording(0);
        top = lyr_find(state->current_list, 0);
        top->type = 0;
        state->attr->layer = top;
        state->settings->unit_system = 0;
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kRrRound, 1, 60 * kRrMil, 0, 0.0, nullptr, nullptr),
                  kRrRound);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kRrSquare, 2, 80 * kRrMil, 0, 0.0, nullptr, nullptr),
                  kRrSquare);
    }
    void TearDown() override
    {
        EXPECT_EQ(plat::unexpected_report(), "");
        apt_table_reset(state->apertures);
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    // Closing reads points[0], so a closed list needs at least one point; polygon() checks for an
    // empty hole before calling.
    static ListHead* vertices(const std::vector<DbPoint>& points, bool close)
    {
        ListHead* v = vtx_list_new();
        for (DbPoint p : points)
            vtx_append(v, p.x, p.y, 0);
        if (close)
            vtx_append(v, points[0].x, points[0].y, 0);
        return v;
    }
    void track(std::vector<DbPoint> points, std::int32_t width)
    {
        DrawAttr attr{top, -1, 0x80, width};
        // A failed ASSERT returns from this helper, so an item that was not made leaves no line
        // for the oracle.
        ASSERT_NE(itm_add_line(state, dsn_item_list(state), vertices(points, false), &attr, nullptr, 1), nullptr);
        shapes << "L " << width;
        for (DbPoint p : points)
            shapes << ' ' << p.x << ' ' << p.y;
        shapes << '\n';
    }
    void pad(std::int32_t x, std::int32_t y, int index)
    {
        ASSERT_NE(pad_create(state, dsn_pad_list(state), x, y, top, index, nullptr, 1), nullptr);
        // The sizes are repeated here by hand and must match the table entries made in SetUp. A
        // round pad at the origin gives "C 0 0 762000", as 60 x 12700 = 762000.
        shapes << (index == kRrRound ? "C " : "S ") << x << ' ' << y << ' '
               << (index == kRrRound ? 60 : 80) * kRrMil << '\n';
    }
    Item* polygon(std::vector<DbPoint> points, std::vector<DbPoint> hole)
    {
        DrawAttr attr{top, -1, 0, 0};
        Item* p = itm_add_poly(state, dsn_item_list(state), vertices(points, true), &attr, 1, 0, nullptr, 1);
        EXPECT_NE(p, nullptr);
        if (!p)
            return nullptr;
        // The void goes into the polygon's own void list with polarity -1, where the outline has
        // 1.
        if (!hole.empty())
            EXPECT_NE(poly_add_from_vertices(state, itm_poly_void_list(p), vertices(hole, true), &attr, -1, 0),
                      nullptr);
        shapes << "P";
        for (DbPoint q : points)
            shapes << ' ' << q.x << ' ' << q.y;
        // The H is written even without a hole, because the script looks it up with index(), which
        // raises an error when it is missing.
        shapes << " H";
        for (DbPoint q : hole)
            shapes << ' ' << q.x << ' ' << q.y;
        shapes << '\n';
        return p;
    }
    // the union's area and boundary length from shapely; false without it
    bool oracle(double& area, double& length)
    {
        // A buffered line gets round ends, so a track's area includes a half disc at both ends.
        // With 256 segments a quarter circle, the error of the curves is tiny beside that of the
        // pixels. The union counts overlaps once.
        const char* script = R"(import sys
from shapely.geometry import LineString, Point, Polygon, box
from shapely.ops import unary_union
shapes = []
for line in open(sys.argv[1]):
    w = line.split()
    if w[0] == 'P':
        k = w.index('H')
        v = [float(x) for x in w[1:k]]
        h = [float(x) for x in w[k + 1:]]
        holes = [list(zip(h[0::2], h[1::2]))] if h else []
        shapes.append(Polygon(list(zip(v[0::2], v[1::2])), holes))
        continue
    v = [float(x) for x in w[1:]]
    if w[0] == 'L':
        shapes.append(LineString(list(zip(v[1::2], v[2::2]))).buffer(v[0] / 2, 256))
    elif w[0] == 'C':
        shapes.append(Point(v[0], v[1]).buffer(v[2] / 2, 256))
    elif w[0] == 'S':
        shapes.append(box(v[0] - v[2] / 2, v[1] - v[2] / 2, v[0] + v[2] / 2, v[1] + v[2] / 2))
u = unary_union(shapes)
print(u.area, u.length)
)";
        const std::string py = dir.file("union.py"), in = dir.file("in.txt"), out = dir.file("out.txt");
        std::ofstream(py) << script;
        std::ofstream(in) << shapes.str();
        const std::string cmd = std::string("'") + KORVEL_PYTHON + "' '" + py + "' '" + in + "' > '" + out + "'";
        // Any failing exit, such as a shapely import error, gives false, and the test is then
        // skipped.
        if (std::system(cmd.c_str()) != 0)
            return false;
        std::ifstream(out) >> area >> length;
        return area > 0;
    }
    // The name has no extension: the writer is given it bare and the file is read as name +
    // ".bmp". The caller frees the bitmap.
    RasterBitmap* written(const std::string& name, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                          std::int32_t y2, std::int32_t pixel)
    {
        EXPECT_EQ(mc_write_bitmap(state, x1, y1, x2, y2, pixel, dir.file(name).c_str()), 1);
        return rst_bmp_read(dir.file(name + ".bmp").c_str());
    }
};

TEST_F(RasterRender, DarkAreaMatchesTheUnionOfTheLayersShapes)
{
    // The shapes overlap on purpose: this track ends in two pads and is crossed by the next one,
    // whose bend lies under a third pad. Adding up the single areas would therefore come out too
    // large.
    track({{0, 0}, {1500 * kRrMil, 0}}, 10 * kRrMil);
    track({{200 * kRrMil, -300 * kRrMil}, {200 * kRrMil, 700 * kRrMil}, {900 * kRrMil, 1300 * kRrMil}}, 25 * kRrMil);
    track({{-100 * kRrMil, 500 * kRrMil}, {1700 * kRrMil, 610 * kRrMil}}, 8 * kRrMil);
    pad(0, 0, kRrRound);
    pad(1500 * kRrMil, 0, kRrSquare);
    pad(200 * kRrMil, 700 * kRrMil, kRrRound);
    pad(1200 * kRrMil, 1200 * kRrMil, kRrSquare);
    polygon({{1000 * kRrMil, 100 * kRrMil}, {1400 * kRrMil, 150 * kRrMil}, {1300 * kRrMil, 450 * kRrMil}},
            {{1200 * kRrMil, 200 * kRrMil}, {1280 * kRrMil, 200 * kRrMil}, {1250 * kRrMil, 280 * kRrMil}});
    double area = 0, length = 0;
    if (!oracle(area, length))
        GTEST_SKIP() << "python3 with shapely is needed for the union oracle";
    for (std::int32_t pixel : {kRrMil, 2 * kRrMil}) {
        SCOPED_TRACE(pixel);
        // The window leaves a margin round all the shapes, since the oracle knows nothing of
        // clipping.
        RasterBitmap* b = written("layer", -300 * kRrMil, -400 * kRrMil, 1900 * kRrMil, 1500 * kRrMil, pixel);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->pixel, pixel);
        const double dark = double(rst_count(b)) * double(pixel) * double(pixel);
        // Allows an error of a quarter pixel along the whole boundary, so the tolerance doubles
        // with the pixel size.
        EXPECT_NEAR(dark, area, length * pixel / 4);
        // the void is clear, the polygon around it dark
        const auto px = [&](std::int32_t x) { return int(rst_rdiv(pixel, std::int64_t(x) - b->minx)); };
        const auto py = [&](std::int32_t y) { return int(rst_rdiv(pixel, std::int64_t(y) - b->miny)); };
        // At y = 225 the void runs from about x = 1216 to 1271 mil, so 1240 is inside it. The next
        // probe, at x = 1150, lies left of the void but inside the polygon.
        EXPECT_EQ(rst_pixel_test(b, px(1240 * kRrMil), py(225 * kRrMil)), 0);
        EXPECT_EQ(rst_pixel_test(b, px(1150 * kRrMil), py(200 * kRrMil)), 1);
        rst_free_bitmap(&b);
    }
}

TEST_F(RasterRender, CirclesArcsAndTheSameLayerTwice)
{
    DrawAttr attr{top, -1, 0x80, 10 * kRrMil};
    ASSERT_NE(itm_add_circle(state, dsn_item_list(state), 0, 0, 200 * kRrMil, &attr, nullptr, 1), nullptr);
    // a quarter arc of radius 100 mil round (350, 0), anticlockwise from (450, 0) to (350, 100)
    ASSERT_NE(itm_add_arc(state, dsn_item_list(state), 350 * kRrMil, 0, 100 * kRrMil, 450 * kRrMil, 0, 350 * kRrMil,
                          100 * kRrMil, &attr, nullptr, 1),
              nullptr);
    // The right edge passes through the arc's start at x = 450, so half of the stroke's width
    // there may be cut off; the tolerance below has room for it.
    RasterBitmap* b = written("ring", -250 * kRrMil, -250 * kRrMil, 450 * kRrMil, 250 * kRrMil, kRrMil);
    ASSERT_NE(b, nullptr);
    // the circle: a ring of about 2 pi r w, no gap in any row it crosses
    const double ring = 2 * M_PI * 200 * 10;
    // The last term is the two round ends, together a disc of radius 5. At 1 mil a pixel the sum
    // is about 12566 + 1649 with a tolerance of 1005, so a missing arc or one drawn as a full
    // circle fails.
    const double quarter = M_PI / 2 * 100 * 10 + M_PI * 5 * 5;
    EXPECT_NEAR(double(rst_count(b)), ring + quarter, 0.08 * ring);
    const int cx = int(rst_rdiv(kRrMil, -std::int64_t(b->minx))), cy = int(rst_rdiv(kRrMil, -std::int64_t(b->miny)));
    EXPECT_EQ(rst_pixel_test(b, cx, cy), 0);
    EXPECT_EQ(rst_pixel_test(b, cx + 200, cy), 1);
    EXPECT_EQ(rst_pixel_test(b, cx, cy - 200), 1);
    // 200 x cos 45 is about 141; for the arc's radius of 100 it is about 71.
    EXPECT_EQ(rst_pixel_test(b, cx + 141, cy + 141), 1);
    EXPECT_EQ(rst_pixel_test(b, cx + 350 + 71, cy + 71), 1);  // on the arc
    EXPECT_EQ(rst_pixel_test(b, cx + 350 - 71, cy - 71), 0);  // on its circle, not on the arc
    // The ring's inner radius is 195, so rows up to 190 off the centre cross it in two separate
    // runs. Columns to 210 take in the outer radius of 205 but stop short of the arc, which begins
    // near x = 345.
    for (int y = cy - 190; y <= cy + 190; ++y) {
        int runs = 0;
        for (int x = cx - 210; x <= cx + 210; ++x)
            runs += rst_pixel_test(b, x, y) && !rst_pixel_test(b, x - 1, y);
        EXPECT_EQ(runs, 2) << "row " << y - cy;
    }
    rst_free_bitmap(&b);
    // the same layer written again compares equal
    RasterBitmap* again = written("again", -250 * kRrMil, -250 * kRrMil, 450 * kRrMil, 250 * kRrMil, kRrMil);
    ASSERT_NE(again, nullptr);
    rst_free_bitmap(&again);
    ASSERT_EQ(mc_set_bitmap1_forcompare(state, dir.file("ring.bmp").c_str()), 1);
    ASSERT_EQ(mc_set_bitmap2_forcompare(state, dir.file("again.bmp").c_str()), 1);
    ASSERT_EQ(mc_compare_bitmaps(state, 1, 1, 1, dir.file("cmp").c_str()), 1);
    std::ifstream rpt(dir.file("cmp.rpt"));
    std::string text((std::istreambuf_iterator<char>(rpt)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\n' Compare PASSED\n"), std::string::npos);
    // Opening at the end makes tellg() the file's size: 0 means the file exists and is empty,
    // while a missing file would give -1.
    EXPECT_EQ(std::ifstream(dir.file("cmp.bmp"), std::ios::ate | std::ios::binary).tellg(), 0);
}

}  // namespace
