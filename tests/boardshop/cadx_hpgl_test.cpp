// HPGL import: the parameter reader's bounds, format scaling and its
// forwarding to the plot stream, and hand-written plot files imported
// through hpgl_in@: pens and their apertures, relative moves, labels and
// text settings, arcs and circles (turned by RO), rectangles, wedges and
// filled polygons with voids, scaling, the encoded polyline in both modes,
// out-of-range data; the sheet-size and scale dialogs; a recorded import
// replayed asking nothing.
#include "aperture/aperture.h"
#include "cadx/cadx.h"
#include "cadx/hpgl_internal.h"
#include "design_fixture.h"
#include "display/text/text_style.h"
#include "frame/cmd.h"
#include "frame_test_util.h"
#include "macro/macro.h"
#include "model/model.h"
#include "model/records.h"
#include "poly_test_util.h"

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// plotter units to database units as the import converts them
std::int32_t hp_db(double plotter)
{
    double e5 = plotter * 100000.0 / 1016.0;
    e5 = e5 < 0 ? -std::floor(-e5 + 0.5) : std::floor(e5 + 0.5);
    return std::int32_t(e5 * 127);
}

std::string hp_data(const char* name)
{
    return std::string(KORVEL_TEST_DATA) + "/hpgl/" + name;
}

std::vector<DbPoint> hp_points(ListHead* list)
{
    std::vector<DbPoint> out;
    int n = vtx_count(list);
    VertexNode* v = vtx_first(list);
    for (int k = 0; v && k < n; ++k, v = vtx_next(v))
        out.push_back(vtx_location(v));
    return out;
}

class HpglImportTest : public design_test::StartedDesign {
  protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        top_ = lyr_find(state->current_list, 0);
        ASSERT_NE(top_, nullptr);
        state->attr->layer = top_;
    }
    int import(const char* name, int sheet = 0, std::int32_t scale = 0)
    {
        return mc_hpgl_in(state, sheet, scale, 0, hp_data(name).c_str());
    }
    std::vector<Item*> items(int kind)
    {
        std::vector<Item*> out;
        for (Item* it = itm_first(dsn_item_list(state)); it; it = itm_next(it))
            if (itm_kind(it) == kind)
                out.push_back(it);
        return out;
    }
    std::vector<PadNode*> pads()
    {
        std::vector<PadNode*> out;
        for (PadNode* p = pad_first(dsn_pad_list(state)); p; p = pad_next(p))
            out.push_back(p);
        return out;
    }
    Aperture* aperture_of(int index) { return apt_table_get(state->apertures, index); }
    LayerRec* top_ = nullptr;
};

// ---- parameters -------------------------------------------------------------------

struct HpParamCase {
    const char* text;
    std::vector<double> want;
    const char* fault;  // what the reader notes, or null
};

TEST(HpglParams, NumbersAreReadWholeCheckedAndQuotedTextsKept)
{
    const std::string long_zeros = std::string(200, '0') + "1,5";
    const std::string too_long = std::string(300, '1') + ",5";
    const std::vector<HpParamCase> cases = {
        // the parameter range holds, a value beyond it is no parameter
        {"1073741823,-1073741824", {1073741823.0, -1073741824.0}, nullptr},
        {"1073741823.5", {1073741823.5}, nullptr},
        {"1073741824", {}, "1073741824 is outside the parameter range"},
        {"-1073741825", {}, "-1073741825 is outside the parameter range"},
        {"1e9999", {}, "1e9999 is outside the parameter range"},
        {"-1e9999,5", {5}, "-1e9999 is outside the parameter range"},
        {"7,1e300", {7}, "1e300 is outside the parameter range"},
        {"10,-20.5;", {10, -20.5}, nullptr},
        {"1\r\n0 , 3", {10, 3}, nullptr},          // control characters inside a number are dropped
        {"\"ab\"\"\",7", {1.0, 1.0, 7}, nullptr},  // a quoted text counts 1.0; "" is an empty text
        {long_zeros.c_str(), {1, 5}, nullptr},    // a long number is read whole
        {"12PA5", {12}, nullptr},                 // a letter ends the list
        {"4 5;6", {4, 5}, nullptr},               // so does the terminator
        {"1 2 , 3", {1, 2, 3}, nullptr},          // blanks or one comma separate
        {too_long.c_str(), {5}, "longer than 256 characters"},
        {"+-.,2", {2}, "\"+\" is not a number"},  // no digit: no number
        {"1.2.3,4", {4}, "\"1.2.3\" is not a number"},
        {",6144;", {6144}, "a value is missing beside a comma"},
        {"3396,;", {3396}, "a value is missing beside a comma"},
        {"1,,2", {1, 2}, "a value is missing beside a comma"},
        {"1#2", {1, 2}, "\"#\" is no part of a parameter"},
    };
    for (const HpParamCase& c : cases) {
        HpglReader r{};
        std::string text = c.text;
        hpgl_reader_init(&r, nullptr, reinterpret_cast<const unsigned char*>(text.data()), text.size());
        HpglParam* list = nullptr;
        ASSERT_EQ(hpgl_read_params(&r, &list), 1) << c.text;
        std::vector<double> got;
        for (HpglParam* p = list; p; p = p->next)
            got.push_back(p->value);
        hpgl_free_params(list);
        EXPECT_EQ(got, c.want) << c.text;
        if (c.fault)
            EXPECT_NE(std::string(r.fault.what).find(c.fault), std::string::npos) << c.text << ": " << r.fault.what;
        else
            EXPECT_STREQ(r.fault.what, "") << c.text;
    }
}

TEST(HpglParams, AnglesAreReducedKeepingTheirSign)
{
    EXPECT_EQ(hpgl_reduce_angle(720), 360);
    EXPECT_EQ(hpgl_reduce_angle(400), 40);
    EXPECT_EQ(hpgl_reduce_angle(-400), -40);
    EXPECT_EQ(hpgl_reduce_angle(-90), -90);
}

// ---- format scaling -------------------------------------------------------------------

class FmtScaleTest : public design_test::StartedDesign {};

TEST_F(FmtScaleTest, FormatUnitsBecomeDatabaseUnits)
{
    struct Case {
        int unit, digits;
        double value;
        std::int32_t want;
    };
    const std::vector<Case> cases = {
        {0, 5, 100000, 12700000}, {0, 5, -254, -32258}, {2, 5, 100000, 12700000},
        {1, 0, 3, 1500000},       {3, 2, 1234, 12},     {0, 5, 6000000, 715000000},
    };
    for (const Case& c : cases) {
        state->settings->formats.unit[1] = c.unit;
        state->settings->formats.decimal_digits[1] = c.digits;
        EXPECT_EQ(fmt_to_db(state, c.value, 1), c.want) << c.unit << " " << c.digits << " " << c.value;
    }
    state->settings->formats.unit[0] = 0;
    state->settings->formats.decimal_digits[0] = 5;
    DbPoint p{};
    EXPECT_EQ(fmt_point_to_db(state, 0, 6000000, 0, &p), kFmtOutOfRange);
    EXPECT_EQ(p.x, 715000000);
    EXPECT_EQ(fmt_point_to_db(state, 0, 0, 100, &p), 0);
    EXPECT_EQ(p.y, 12700);
    // the origin offset joins every point while it is on
    fmt_origin()->on = 1;
    fmt_origin()->x = 100000;
    fmt_origin()->y = 0;
    EXPECT_EQ(fmt_point_to_db(state, 0, 0, 0, &p), 0);
    *fmt_origin() = FmtOrigin{0, 0, 0};
    EXPECT_EQ(p.x, 12700000);
}

TEST_F(FmtScaleTest, ForwardedPointsReachThePlotStream)
{
    state->settings->formats.unit[0] = 0;
    state->settings->formats.decimal_digits[0] = 5;
    state->attr->layer = lyr_find(state->current_list, 0);
    int round = apt_table_find_or_add_shape(state->apertures, 1, 127000, 127000, 0, nullptr, nullptr);
    ASSERT_GE(round, 0);
    const int dcode = apt_dcode_of_index(round);
    EXPECT_EQ(fmt_move(state, 0, 0, dcode, 0), 0);
    EXPECT_EQ(fmt_draw(state, 100000, 0, dcode, 0), 0);
    EXPECT_EQ(fmt_draw(state, 100000, 6000000, dcode, 0), kFmtOutOfRange);
    fmt_flush(state, 0);
    EXPECT_EQ(fmt_arc(state, 0, 0, 1000, 0, 0, 1000, 4, dcode, 0), 0);
    EXPECT_EQ(fmt_flash(state, 500, 500, dcode, 0), 0);
    int lines = 0, arcs = 0;
    for (Item* it = itm_first(dsn_item_list(state)); it; it = itm_next(it)) {
        if (itm_kind(it) == kItemLine) {
            ++lines;
            std::vector<DbPoint> p = hp_points(itm_vertices(it));
            ASSERT_EQ(p.size(), 3u);
            EXPECT_EQ(p[1].x, 12700000);
            EXPECT_EQ(p[2].y, 715000000);
        } else if (itm_kind(it) == kItemArc) {
            ++arcs;
            DbPoint c{}, s{}, e{};
            std::int32_t r = 0;
            itm_arc_get(it, &c, &r, &s, &e);
            EXPECT_EQ(r, 127000);
            EXPECT_EQ(s.x, 127000);
            EXPECT_EQ(e.y, 127000);
        }
    }
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(arcs, 1);
    PadNode* pad = pad_first(dsn_pad_list(state));
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad_location(pad).x, 63500);
}

// ---- imported files -----------------------------------------------------------------------

TEST_F(HpglImportTest, OneInchLineWithTheRoundOfPenOne)
{
    state->settings->formats.unit[0] = 1;
    state->settings->formats.decimal_digits[0] = 3;
    ASSERT_EQ(import("line.plt"), 1);
    // slot 0 counted 1e-5 inch for the import only
    EXPECT_EQ(state->settings->formats.unit[0], 1);
    EXPECT_EQ(state->settings->formats.decimal_digits[0], 3);
    std::vector<Item*> lines = items(kItemLine);
    ASSERT_EQ(lines.size(), 1u);
    std::vector<DbPoint> p = hp_points(itm_vertices(lines[0]));
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].x, 0);
    EXPECT_EQ(p[1].x, 12700000);
    Aperture* a = aperture_of(itm_aperture(lines[0]));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(apt_type(a), 1);
    EXPECT_EQ(apt_size_x(a), 137541);
    // defined at the pen's own entry
    EXPECT_EQ(itm_aperture(lines[0]), 0);
}

TEST_F(HpglImportTest, RelativePairsDrawFromTheCurrentPosition)
{
    ASSERT_EQ(import("relative.plt"), 1);
    std::vector<Item*> lines = items(kItemLine);
    ASSERT_EQ(lines.size(), 1u);
    std::vector<DbPoint> p = hp_points(itm_vertices(lines[0]));
    const std::vector<std::pair<double, double>> want = {{1016, 1016}, {1116, 1016}, {1116, 1116}};
    ASSERT_EQ(p.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(p[i].x, hp_db(want[i].first)) << i;
        EXPECT_EQ(p[i].y, hp_db(want[i].second)) << i;
    }
}

TEST_F(HpglImportTest, PenWidthsInMillimetresAndRelativeUnits)
{
    ASSERT_EQ(import("pens.plt"), 1);
    std::vector<Item*> lines = items(kItemLine);
    ASSERT_EQ(lines.size(), 2u);
    // 0.5 mm = 20 plotter units; relative 1 % of the P1-P2 diagonal
    const double diagonal = std::hypot(10922 - 254, 8382 - 254);
    EXPECT_EQ(apt_size_x(aperture_of(itm_aperture(lines[0]))),
              std::int32_t(std::floor(20 * 100000.0 / 1016 + 0.5)) * 127);
    EXPECT_EQ(apt_size_x(aperture_of(itm_aperture(lines[1]))),
              std::int32_t(std::floor(diagonal * 0.01 * 100000.0 / 1016 + 0.5)) * 127);
}

TEST_F(HpglImportTest, LabelsAndTextSettings)
{
    ASSERT_EQ(import("label.plt"), 1);
    std::vector<Item*> texts = items(kItemText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_STREQ(itm_text_string(texts[0]), "ABC");
    EXPECT_EQ(itm_text_origin(texts[0]).x, hp_db(1016));
    EXPECT_EQ(itm_text_origin(texts[0]).y, hp_db(2032));
    // SI0.5,3.0 with the 2.54 cm maximum: 25.4 mm
    EXPECT_EQ(itm_text_style(texts[0])->height, 12700000);

    app_job_reset(state);
    state->attr->layer = lyr_find(state->current_list, 0);
    ASSERT_EQ(import("text.plt"), 1);
    texts = items(kItemText);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_STREQ(itm_text_string(texts[0]), "up");
    EXPECT_DOUBLE_EQ(itm_text_style(texts[0])->angle, 90.0);
    EXPECT_STREQ(itm_text_string(texts[1]), "right");
    EXPECT_DOUBLE_EQ(itm_text_style(texts[1])->angle, 0.0);
    // SR: 2 % of P2y - P1y plotter units
    EXPECT_EQ(itm_text_style(texts[1])->height,
              std::int32_t(std::floor((8382 - 254) * 0.02 / 1016 * 12700000 + 0.5)));
    EXPECT_STREQ(itm_text_string(texts[2]), "turned");
    EXPECT_DOUBLE_EQ(itm_text_style(texts[2])->angle, 90.0);
}

TEST_F(HpglImportTest, FullWedgeFlashesARound)
{
    ASSERT_EQ(import("wedge.plt"), 1);
    std::vector<PadNode*> p = pads();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(pad_location(p[0]).x, hp_db(2032));
    Aperture* a = aperture_of(pad_dcode_raw(p[0]));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(apt_type(a), 1);
    EXPECT_EQ(apt_size_x(a), 2499995); // 200 plotter units
}

struct HpArc {
    DbPoint c, s, e;
    std::int32_t r;
};

HpArc hp_arc(Item* it)
{
    HpArc a{};
    itm_arc_get(it, &a.c, &a.r, &a.s, &a.e);
    return a;
}

TEST_F(HpglImportTest, ArcsRelativeArcsAndCircles)
{
    ASSERT_EQ(import("arcs.plt"), 1);
    std::vector<Item*> arcs = items(kItemArc);
    ASSERT_EQ(arcs.size(), 2u);
    // AA0,0,90 from (1000, 0): counter-clockwise to (0, 1000)
    HpArc a = hp_arc(arcs[0]);
    EXPECT_EQ(a.c.x, 0);
    EXPECT_EQ(a.r, hp_db(1000));
    EXPECT_EQ(a.s.x, hp_db(1000));
    EXPECT_EQ(a.e.y, hp_db(1000));
    // AR-1000,0,-90 from (3000, 0): clockwise to (2000, -1000), kept
    // counter-clockwise from the end
    HpArc b = hp_arc(arcs[1]);
    EXPECT_NEAR(b.c.x, hp_db(2000), 200);  // the arc keeps a centre fitting its radius
    EXPECT_EQ(b.s.x, hp_db(2000));
    EXPECT_EQ(b.s.y, hp_db(-1000));
    EXPECT_EQ(b.e.x, hp_db(3000));
    std::vector<Item*> circles = items(kItemCircle);
    ASSERT_EQ(circles.size(), 1u);
    DbPoint c{};
    std::int32_t r = 0;
    itm_circle_get(circles[0], &c, &r);
    EXPECT_EQ(c.x, hp_db(5000));
    EXPECT_NEAR(r, hp_db(500), 1);
}

TEST_F(HpglImportTest, RotationTurnsArcsAboutThePlotCentre)
{
    ASSERT_EQ(import("rotated.plt"), 1);
    std::vector<Item*> arcs = items(kItemArc);
    ASSERT_EQ(arcs.size(), 1u);
    // PS10000,5000 turns points about (5000, 2500): the centre (0, 0) lands
    // on (10000, 5000), the arc still counter-clockwise from (9000, 5000)
    HpArc a = hp_arc(arcs[0]);
    EXPECT_EQ(a.c.x, hp_db(10000));
    EXPECT_EQ(a.c.y, hp_db(5000));
    EXPECT_EQ(a.s.x, hp_db(9000));
    EXPECT_EQ(a.s.y, hp_db(5000));
    EXPECT_EQ(a.e.x, hp_db(10000));
    EXPECT_EQ(a.e.y, hp_db(4000));
    std::vector<Item*> circles = items(kItemCircle);
    ASSERT_EQ(circles.size(), 1u);
    DbPoint c{};
    std::int32_t r = 0;
    itm_circle_get(circles[0], &c, &r);
    EXPECT_EQ(c.x, hp_db(7000));
    EXPECT_EQ(c.y, hp_db(2000));
}

double hp_ring_area(ListHead* list)
{
    std::vector<DbPoint> p = hp_points(list);
    double a = 0;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        a += double(p[j].x) * p[i].y - double(p[i].x) * p[j].y;
    return std::fabs(a / 2);
}

TEST_F(HpglImportTest, PolygonModeFillsWithVoidsAndEdges)
{
    ASSERT_EQ(import("polygon.plt"), 1);
    std::vector<Item*> polys = items(kItemPoly);
    ASSERT_EQ(polys.size(), 1u);
    const double side = hp_db(2000), hole = hp_db(1500) - hp_db(500);
    EXPECT_NEAR(hp_ring_area(itm_vertices(polys[0])), side * side, side * side * 1e-6);
    ListHead* voids = itm_poly_void_list(polys[0]);
    ASSERT_NE(voids, nullptr);
    std::vector<Item*> v;
    for (Item* it = itm_first(voids); it; it = itm_next(it))
        v.push_back(it);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_NEAR(hp_ring_area(itm_vertices(v[0])), hole * hole, hole * hole * 1e-6);
    // EP: each sub-polygon's edges as a line
    std::vector<Item*> lines = items(kItemLine);
    EXPECT_EQ(lines.size(), 2u);
}

// The sub-polygons of oddeven.plt: a square holding a square holding a
// square, two squares that overlap, a bow tie crossing itself.
const std::vector<std::vector<int>> kHpOddEvenRings = {
    {0, 0, 3000, 0, 3000, 3000, 0, 3000},
    {500, 500, 2500, 500, 2500, 2500, 500, 2500},
    {1000, 1000, 2000, 1000, 2000, 2000, 1000, 2000},
    {4000, 0, 5000, 0, 5000, 1000, 4000, 1000},
    {4500, 500, 5500, 500, 5500, 1500, 4500, 1500},
    {6000, 0, 7000, 1000, 7000, 0, 6000, 1000},
};

// shapely's area of the odd-even fill of the rings, one ring per input line
const char* const kHpOddEvenOracle = R"PY(
import sys
from functools import reduce
from shapely.geometry import Polygon
from shapely.validation import make_valid
rings = []
for line in open(sys.argv[1]):
    v = [float(t) for t in line.split()]
    if v:
        rings.append(make_valid(Polygon(list(zip(v[0::2], v[1::2])))))
print(reduce(lambda a, b: a.symmetric_difference(b), rings).area)
)PY";

TEST_F(HpglImportTest, FillIsOddEvenAsShapelyFillsTheSubPolygons)
{
    ASSERT_EQ(import("oddeven.plt"), 1);
    std::string input;
    for (const std::vector<int>& ring : kHpOddEvenRings) {
        for (int v : ring)
            input += std::to_string(hp_db(v)) + " ";
        input += "\n";
    }
    const std::vector<double> want = poly_test::oracle(kHpOddEvenOracle, input);
    ASSERT_EQ(want.size(), 1u) << "the shapely oracle did not answer";
    double got = 0;
    int outlines = 0;
    for (Item* p : items(kItemPoly)) {
        ++outlines;
        got += hp_ring_area(itm_vertices(p));
        if (ListHead* voids = itm_poly_void_list(p))
            for (Item* v = itm_first(voids); v; v = itm_next(v))
                got -= hp_ring_area(itm_vertices(v));
    }
    EXPECT_NEAR(got, want[0], want[0] * 1e-6);
    // the frame with its void, the island, the two L shapes (one outline
    // when they keep their touching corners together) and the two triangles
    EXPECT_GE(outlines, 5);
    EXPECT_LE(outlines, 6);
}

TEST_F(HpglImportTest, RectanglesAndWedges)
{
    ASSERT_EQ(import("rects.plt"), 1);
    // EA, EW and ER edged; RA, WG and RR filled
    EXPECT_EQ(items(kItemLine).size(), 3u);
    std::vector<Item*> polys = items(kItemPoly);
    ASSERT_EQ(polys.size(), 3u);
    const double w = hp_db(3000) - hp_db(1000), h = hp_db(2000) - hp_db(1000);
    EXPECT_NEAR(hp_ring_area(itm_vertices(polys[0])), w * h, w * h * 1e-6);
    // a quarter wedge of radius 500 drawn in 6-degree steps
    const double r = hp_db(500);
    const double sector = 0.5 * r * r * 15 * std::sin(6 * 3.14159265358979 / 180);
    EXPECT_NEAR(hp_ring_area(itm_vertices(polys[1])), sector, sector * 1e-4);
}

TEST_F(HpglImportTest, ScalingTypes)
{
    ASSERT_EQ(import("scale.plt"), 1);
    std::vector<Item*> lines = items(kItemLine);
    ASSERT_EQ(lines.size(), 3u);
    // type 0: (0..100) onto P1-P2 (0..4000)
    std::vector<DbPoint> a = hp_points(itm_vertices(lines[0]));
    EXPECT_EQ(a[1].x, hp_db(4000));
    EXPECT_EQ(a[1].y, hp_db(4000));
    // type 1: x 0..100 and y 0..50 widened to 100 along y about the middle:
    // y runs -25..75, so y = 0 lands at 1000
    std::vector<DbPoint> b = hp_points(itm_vertices(lines[1]));
    EXPECT_EQ(b[0].y, hp_db(1000));
    EXPECT_EQ(b[1].x, hp_db(4000));
    // type 2: factors 2 and 4 plotter units per user unit... (xmin 0)
    std::vector<DbPoint> c = hp_points(itm_vertices(lines[2]));
    EXPECT_EQ(c[1].x, hp_db(10 * 4000.0 / (4000.0 / 2)));
    EXPECT_EQ(c[1].y, hp_db(10 * 4000.0 / (4000.0 / 4)));
}

TEST_F(HpglImportTest, EncodedPolylinesInBothModes)
{
    ASSERT_EQ(import("pe8.plt"), 1);
    std::vector<Item*> lines = items(kItemLine);
    ASSERT_EQ(lines.size(), 2u);
    // relative: (1016, 0) drawn; a pen-up move by (0, 1016); (1016, 0) more
    std::vector<DbPoint> a = hp_points(itm_vertices(lines[0]));
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[1].x, hp_db(1016));
    std::vector<DbPoint> b = hp_points(itm_vertices(lines[1]));
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0].y, hp_db(1016));
    EXPECT_EQ(b[1].x, hp_db(2032));
    // then three fractional bits and "=": (500.5, 250.25) absolute, rounded
    // to one decimal
    EXPECT_EQ(b[2].x, hp_db(500.5));
    EXPECT_EQ(b[2].y, hp_db(250.3));

    app_job_reset(state);
    state->attr->layer = lyr_find(state->current_list, 0);
    ASSERT_EQ(import("pe7.plt"), 1);
    lines = items(kItemLine);
    ASSERT_EQ(lines.size(), 1u);
    std::vector<DbPoint> d = hp_points(itm_vertices(lines[0]));
    EXPECT_EQ(d[1].x, hp_db(1016));
    EXPECT_EQ(d[1].y, hp_db(-508));
}

TEST_F(HpglImportTest, OutOfRangeDataOnlyRaisesTheFlag)
{
    std::vector<unsigned char> wide;
    for (const char* name : {"huge.plt", "pefar.plt", "longnumber.plt"}) {
        std::string text = frame_test::read_file(hp_data(name));
        HpglReader r{};
        hpgl_reader_init(&r, state, reinterpret_cast<const unsigned char*>(text.data()), text.size());
        r.measuring = 1;
        hpgl_run(&r);
        EXPECT_EQ(r.not_fit, std::string(name) != "longnumber.plt") << name;
    }
    // imported without a scale, points beyond the database would be pinned
    // to its edge: the file is refused, naming the line, and adds nothing
    plat::expect_box(hp_data("huge.plt") + " does not fit within the database boundaries (line 1)", plat::IDOK);
    EXPECT_EQ(import("huge.plt"), 0);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_TRUE(items(kItemLine).empty());
    // a 200-character number is read whole
    app_job_reset(state);
    state->attr->layer = lyr_find(state->current_list, 0);
    ASSERT_EQ(import("longnumber.plt"), 1);
    std::vector<Item*> lines = items(kItemLine);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(hp_points(itm_vertices(lines[0]))[0].x, hp_db(1));
    EXPECT_EQ(hp_points(itm_vertices(lines[0]))[0].y, hp_db(5));
}

// A filled polygon reaching beyond the database: without a scale the file
// is refused; scaled as the scale dialog offers, it is filled within it.
TEST_F(HpglImportTest, AFillBeyondTheDatabaseIsRefusedUnscaledAndFilledWithinItScaled)
{
    frame_test::TempDir dir;
    const std::string path = dir.file("wide.plt");
    frame_test::write_file(path, "IN;SP1;PA-1000000000,-1000000000;PM0;PD1000000000,-1000000000,0,1000000000;PM2;FP;\n");
    plat::expect_box("does not fit within the database boundaries", plat::IDOK);
    EXPECT_EQ(mc_hpgl_in(state, 0, 0, 0, path.c_str()), 0);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_TRUE(items(kItemPoly).empty());
    // a 40,000th: two billion plotter units become about 50 inches
    ASSERT_EQ(mc_hpgl_in(state, 0, 317, 0, path.c_str()), 1);
    std::vector<Item*> polys = items(kItemPoly);
    ASSERT_EQ(polys.size(), 1u);
    const std::int32_t limit = std::int32_t(kHpglFitLimit) * 127;
    for (const DbPoint& p : hp_points(itm_vertices(polys[0]))) {
        EXPECT_LE(std::abs(p.x), limit);
        EXPECT_LE(std::abs(p.y), limit);
    }
}

// A plot wrapped in the escape sequences of a printer language (enter
// HP-GL/2, reset, leave it) imports as the plot alone: the sequences' letters
// begin no command.
TEST_F(HpglImportTest, EscapeSequencesAroundThePlotAreNoCommands)
{
    frame_test::TempDir dir;
    const std::string path = dir.file("wrapped.plt");
    frame_test::write_file(path, "\x1b%-12345X\x1b" "E\x1b%0BIN;SP1;PA0,0;PD1016,0;PU;\x1b%0A\x1b" "E");
    ASSERT_EQ(mc_hpgl_in(state, 0, 0, 0, path.c_str()), 1);
    EXPECT_TRUE(plat::unused_expectations().empty());
    std::vector<Item*> lines = items(kItemLine);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(hp_points(itm_vertices(lines[0]))[1].x, 12700000);
}

// The plot stream keeps the last filled polygon for the voids that follow
// it. A new plot starts without one: the polygon an earlier import made is
// gone once the design is reset, and this plot's first void (its outline
// cleaned to nothing once the plot is scaled to a thousandth) must not be
// attached to it. The same plot imported into a reset design gives the same
// items again. (The fuzzer's input, whose stray letters begin no command and
// refuse it, with those letters taken out.)
TEST_F(HpglImportTest, APlotAfterADesignResetAttachesNoVoidToTheOldPolygon)
{
    std::string plot =
        frame_test::read_file(std::string(KORVEL_TEST_DATA) + "/fuzz/fuzz_hpgl/void-of-a-polygon-gone-with-its-design.plt");
    // (and, read as the reader did then, the lone last numbers of two pen
    // moves and a pen number written into an arc taken out: damage now)
    for (const auto& [stray, kept] :
         {std::pair<std::string, std::string>{",0,z;PL1;", ";"}, {";PIN;", ";IN;"}, {"2500,2500,500;", "2500,2500;"},
          {"-9:0;", "-9,0;"}}) {
        const std::size_t at = plot.find(stray);
        ASSERT_NE(at, std::string::npos) << stray;
        plot.replace(at, stray.size(), kept);
    }
    frame_test::TempDir dir;
    const std::string path = dir.file("void.plt");
    frame_test::write_file(path, plot);
    std::size_t first = 0;
    for (int run = 0; run < 2; ++run) {
        app_job_reset(state);
        state->attr->layer = lyr_find(state->current_list, 0);
        EXPECT_EQ(mc_hpgl_in(state, 1, 12700, 0, path.c_str()), 1);  // 1/1000: 12,700 units an inch
        std::size_t n = 0;
        for (Item* it = itm_first(dsn_item_list(state)); it; it = itm_next(it))
            ++n;
        if (run == 0)
            first = n;
        EXPECT_EQ(n, first) << run;
    }
    EXPECT_GT(first, 0u);
}

TEST_F(HpglImportTest, AFileWithoutCommandsAddsNothingAndSaysSo)
{
    plat::expect_box(hp_data("nothing.plt") + " holds no HPGL commands; nothing was imported.", plat::IDOK);
    EXPECT_EQ(import("nothing.plt"), 0);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(itm_first(dsn_item_list(state)), nullptr);
}

// Inputs that are not whole plot files are refused before anything enters
// the design: the message names the file, the import answers 0, and the
// design's items, apertures, text styles and current text settings stay as
// they were.
TEST_F(HpglImportTest, AnUnreadableFileIsRefusedAndChangesNothing)
{
    frame_test::TempDir dir;
    std::string random(65536, '\0');
    std::uint32_t seed = 12345;
    for (char& c : random) {
        seed = seed * 1103515245u + 12345u;
        c = char(seed >> 24);
    }
    const std::string picture = frame_test::read_file(hp_data("picture.plt"));
    const struct {
        const char* name;
        std::string text;
        const char* says;
    } cases[] = {
        {"random.plt", random, "is not an HPGL file"},
        {"empty.plt", "", "holds no HPGL commands"},
        {"half.plt", picture.substr(0, picture.find("5000,4000")), "the PD command at line 2: a value is missing beside a comma"},
        {"label.plt", "IN;SP1;PA100,100;LBcut off here", "ends inside a command"},
        {"comment.plt", "IN;SP1;PA0,0;PD1016,0;CO no end", "ends inside a command"},
        {"binary.plt", "IN;SP1;PA0,0;PD1016,0;\x9c\x01PU;", "its byte 0x9C at offset 22"},
        {"damaged.plt", "IN;SP1;PA0,0;\nPD1016,0;\nPAXXXX,XXXX;\nCI50;\n", "the XX command at line 3: a value is missing beside a comma"},
        {"letter.plt", "IN;SP1;PA0,0;PD1016,0;\nPMX;\n", "\"X\" at line 2 begins no HPGL command"},
        // a field missing or damaged: refused, never read with points dropped
        {"nox.plt", "IN;SP1;PA0,0;PD;\nPA,6144;\nPU;\n", "the PA command at line 2: a value is missing beside a comma"},
        {"noy.plt", "IN;SP1;PA0,0;PD;\nPA 3396,;\nPU;\n", "the PA command at line 2: a value is missing beside a comma"},
        {"circle.plt", "IN;SP1;PA1000,1000;\nCI;\n", "the CI command at line 2: 0 parameter(s)"},
        {"odd.plt", "IN;SP1;PA0,0;PD1016,0,1016;PU;\n", "the PD command at line 1: 3 coordinate(s) do not make pairs"},
        {"wedge.plt", "IN;SP1;PA0,0;\nEW500,90;\n", "the EW command at line 2: 2 parameter(s)"},
        {"polymode.plt", "IN;SP1;PA0,0;\nPM 3;\nPD1000,0,1000,1000,0,0;PM2;FP;\n", "the PM command at line 2: the mode is not 0, 1 or 2"},
        {"twopoints.plt", "IN;SP1;PA0,0;PD1.5.0,200;PU;\n", "the PD command at line 1: \"1.5.0\" is not a number"},
        {"stray.plt", "IN;SP1;PA0,0;PD100,0;100,100;PU;\n", "line 1: \"1\" stands outside any command"},
        {"pe.plt", "IN;SP1;PEo\xbf?\xbf\xbf;\n", "the PE command at line 1: a point has an x and no y"},
        {"unclosed.plt", "IN;SP1;PA0,0;PE\xbf\xbf", "ends inside a command"},
        // a file cut in a number: its pairs still whole, but it ends in it
        {"cutnumber.plt", "IN;SP1;PA0,0;PD1016,0,1016,10", "ends inside a command"},
    };
    TextStyle* style = style_get(state, state->settings->text_style.font, 254000, 0, 0, 0.0, 0.0, 1.0, 0, 0);
    ASSERT_NE(style, nullptr);
    const TextStyle current = state->settings->text_style;
    const int highest = apt_table_highest(state->apertures);
    auto styles = [&] {
        std::vector<std::int32_t> heights;
        for (TextStyle* t = style_list_first(state); t; t = t->next)
            heights.push_back(t->height);
        return heights;
    };
    const std::vector<std::int32_t> before = styles();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        frame_test::write_file(path, c.text);
        const std::size_t from = plat::ui_log().size();
        plat::expect_box("Import HPGL", plat::IDOK);
        EXPECT_EQ(mc_hpgl_in(state, 0, 0, 0, path.c_str()), 0);
        ASSERT_EQ(plat::ui_log().size(), from + 1);
        EXPECT_NE(plat::ui_log()[from].text.find(path), std::string::npos) << plat::ui_log()[from].text;
        EXPECT_NE(plat::ui_log()[from].text.find(c.says), std::string::npos) << plat::ui_log()[from].text;
        EXPECT_EQ(itm_first(dsn_item_list(state)), nullptr);
        EXPECT_EQ(apt_table_highest(state->apertures), highest);
        EXPECT_EQ(styles(), before);
        EXPECT_EQ(state->settings->text_style.height, current.height);
        EXPECT_EQ(state->settings->text_style.angle, current.angle);
    }
    // the whole file is imported
    frame_test::write_file(dir.file("whole.plt"), picture);
    EXPECT_EQ(mc_hpgl_in(state, 0, 0, 0, dir.file("whole.plt").c_str()), 1);
    EXPECT_NE(itm_first(dsn_item_list(state)), nullptr);
    EXPECT_TRUE(plat::unused_expectations().empty());
}

// A parameter beyond the parameter range, or beyond the range its command
// takes (pens, angles past ten turns, widths and sizes beyond the database,
// the fractional bits of an encoded polyline, the isotropic per cents), is
// an out-of-range parameter: the file is refused naming the command and its
// line, and the open design (items, flashes, apertures, text settings)
// stays as it was.
TEST_F(HpglImportTest, OutOfRangeParametersRefuseTheFileAndKeepTheDesign)
{
    frame_test::TempDir dir;
    const std::string pewide = frame_test::read_file(hp_data("pewide.plt"));
    const struct {
        const char* name;
        std::string command;  // line 2 of the plot
        const char* says;
    } cases[] = {
        {"sp_e300", "SP1e300;", "the SP command at line 2: 1e300 is outside the parameter range"},
        {"sp_neg4g", "SP-4000000000;", "the SP command at line 2: -4000000000 is outside the parameter range"},
        {"sp_negative", "SP-1;", "the SP command at line 2: the pen -1 is not one of 0 to 32767"},
        {"sp_palette", "SP32768;", "the SP command at line 2: the pen 32768 is not one of 0 to 32767"},
        {"pw_pen", "PW0.5,40000;", "the PW command at line 2: the pen 40000 is not one of 0 to 32767"},
        {"pw_width", "PW1e7;", "the PW command at line 2: the pen width 400000000 plotter units is beyond"},
        {"aa_centre", "AA0,-4000000000,90;", "the AA command at line 2: -4000000000 is outside the parameter range"},
        {"aa_sweep", "AA3500,2000,1e308;", "the AA command at line 2: 1e308 is outside the parameter range"},
        {"aa_turns", "AA3500,2000,4000;", "the AA command at line 2: the sweep angle 4000 degrees is more than ten turns"},
        {"ar_sweep", "AR-1000,0,1e300;", "the AR command at line 2: 1e300 is outside the parameter range"},
        {"wg_sweep", "WG600,200,1e300;", "the WG command at line 2: 1e300 is outside the parameter range"},
        {"wg_start", "WG600,-5000,70;", "the WG command at line 2: the start angle -5000 degrees is more than ten turns"},
        {"wg_flash", "WG1e8,0,360;", "the WG command at line 2: the circle diameter 200000000 plotter units is beyond"},
        {"ew_start", "EW500,-4000000000,90;", "the EW command at line 2: -4000000000 is outside the parameter range"},
        {"ew_turns", "EW500,0,-3601;", "the EW command at line 2: the sweep angle -3601 degrees is more than ten turns"},
        {"ro_turns", "RO1e9;", "the RO command at line 2: the rotation 1000000000 degrees is more than ten turns"},
        {"di_rise", "DI0,-4000000000;", "the DI command at line 2: -4000000000 is outside the parameter range"},
        {"sr_e308", "SR1,1e308;", "the SR command at line 2: 1e308 is outside the parameter range"},
        {"sr_height", "SR1,1e7;", "the SR command at line 2: the character height is beyond the database limit"},
        {"si_height", "SI1,-1e8;", "the SI command at line 2: the character height is beyond the database limit"},
        {"sc_left", "SC0,100,0,50,1,150,50;", "the SC command at line 2: left or bottom is not a per cent"},
        {"pe_fraction", "PE>O\xc0;", "the PE command at line 2: 40 fractional bits are not one of -31 to 31"},
        {"pe_pen", "PE:\xca;", "the PE command at line 2: the pen -5 is not one of 0 to 32767"},
        {"pe_wide", pewide.substr(pewide.find("PE")), "the PE command at line 2: -"},
        {"ignored", "LT1e300;", "the LT command at line 2: 1e300 is outside the parameter range"},
    };
    // the open design: a whole plot imported
    ASSERT_EQ(import("picture.plt"), 1);
    auto design = [&] {
        std::vector<std::int32_t> seen;
        for (Item* it = itm_first(dsn_item_list(state)); it; it = itm_next(it)) {
            const Box b = itm_box(it);
            seen.insert(seen.end(), {itm_kind(it), b.minx, b.miny, b.maxx, b.maxy});
        }
        for (PadNode* p : pads())
            seen.insert(seen.end(), {p->x, p->y, p->dcode});
        seen.push_back(apt_table_highest(state->apertures));
        seen.push_back(state->settings->text_style.height);
        seen.push_back(std::int32_t(state->settings->text_style.angle * 100));
        return seen;
    };
    const std::vector<std::int32_t> before = design();
    ASSERT_GT(before.size(), 10u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(std::string(c.name) + ".plt");
        frame_test::write_file(path, "IN;SP1;PA1000,1000;PD2000,1000;PU;\n" + c.command + "\nPA0,0;PD500,0;PU;\n");
        const std::size_t from = plat::ui_log().size();
        plat::expect_box("Import HPGL", plat::IDOK);
        EXPECT_EQ(mc_hpgl_in(state, 0, 0, 0, path.c_str()), 0);
        ASSERT_EQ(plat::ui_log().size(), from + 1);
        const std::string& said = plat::ui_log()[from].text;
        EXPECT_NE(said.find(path + " is damaged: "), std::string::npos) << said;
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        EXPECT_EQ(design(), before);
    }
    EXPECT_TRUE(plat::unused_expectations().empty());
    // the values at the edges of the ranges are taken
    const std::string edges = "IN;SP32767;PW0.35,0;SP0;PA0,0;PD1073741823,0;PU;AA0,0,3600;EW100,-3600,3600;"
                              "WG100,3600,-3600;RO-3600;RO;SC0,100,0,50,1,0,100;SC;PE>\xfd;PE>\xfe;\n";
    const std::string path = dir.file("edges.plt");
    frame_test::write_file(path, edges);
    HpglReader r{};
    hpgl_reader_init(&r, state, reinterpret_cast<const unsigned char*>(edges.data()), edges.size());
    r.measuring = 1;
    hpgl_run(&r);
    EXPECT_STREQ(r.fault.what, "");
    EXPECT_TRUE(r.not_fit);
}

TEST_F(HpglImportTest, WithoutACurrentLayerNothingIsImportedAndTheMessageSaysSo)
{
    state->attr->layer = nullptr;
    plat::expect_box("Import HPGL", plat::IDOK);
    EXPECT_EQ(import("line.plt"), 0);
    EXPECT_TRUE(plat::unused_expectations().empty());
    ASSERT_FALSE(plat::ui_log().empty());
    EXPECT_NE(plat::ui_log().back().text.find(hp_data("line.plt")), std::string::npos);
    EXPECT_NE(plat::ui_log().back().text.find("no current layer"), std::string::npos);
    EXPECT_EQ(itm_first(dsn_item_list(state)), nullptr);
}

// ---- the command, its dialogs and the replay ------------------------------------------------

std::vector<std::pair<int, int>> g_hp_posted;

void hp_trace(AppState*, int id, int a1, const char*)
{
    g_hp_posted.push_back({id, a1});
}

TEST_F(HpglImportTest, SheetSizeDialogChoosesOrCancelsAll)
{
    using namespace plat::ui;
    cmd_macro_set_trace(hp_trace);
    plat::expect_file("open", {hp_data("line.plt")});
    plat::expect_dialog("HPGLSIZEDLG", {select(8001, 2), click(1998)});
    cmd_file_import_hpgl(state);
    plat::expect_file("open", {hp_data("line.plt")});
    plat::expect_dialog("HPGLSIZEDLG", {click(1992)});
    cmd_file_import_hpgl(state);
    cmd_macro_set_trace(nullptr);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(g_hp_posted, (std::vector<std::pair<int, int>>{{10016, 2}}));
    EXPECT_EQ(items(kItemLine).size(), 1u);
}

TEST_F(HpglImportTest, ScaleDialogBringsHugeDataIntoTheDatabase)
{
    using namespace plat::ui;
    plat::expect_file("open", {hp_data("huge.plt")});
    plat::expect_dialog("HPGLSIZEDLG", {click(1998)});
    plat::expect_dialog("HPGLSCALEDLG", {type(503, "0.00005"), click(1998)});
    cmd_file_import_hpgl(state);
    EXPECT_TRUE(plat::unused_expectations().empty());
    std::vector<Item*> lines = items(kItemLine);
    ASSERT_EQ(lines.size(), 1u);
    std::vector<DbPoint> p = hp_points(itm_vertices(lines[0]));
    // from the origin, 0.00005 of 1e9 plotter units
    EXPECT_EQ(p[0].x, 0);
    EXPECT_NEAR(p[1].x, std::floor(1e9 * 100000.0 / 1016 + 0.5) * 5e-5 * 127, 127);
}

TEST_F(HpglImportTest, ARecordedImportReplaysAskingNothing)
{
    frame_test::TempDir dir;
    const std::string macro = dir.file("replay.mac");
    frame_test::write_file(macro, "hpgl_in@ 1,0,0,\"" + hp_data("line.plt") + "\"\n");
    mac_run_file(state, macro.c_str(), 0, 0, 0, 0);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(items(kItemLine).size(), 1u);
}

} // namespace
