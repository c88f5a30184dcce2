// Tango PRO / ACCEL EDA import of drawn objects: point lists (flipped,
// closed, without area), lines with and without a width, arcs in both
// senses with their angles brought into range, and polygons.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aperture/aperture.h"
#include "cadx/accel_internal.h"
#include "cadx/tango_import.h"
#include "checks/checks.h"
#include "cadx_tango_test_util.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/poly.h"

namespace {

using TangoPoints = std::vector<std::pair<int, int>>;

TangoPoints tango_points_of(ListHead* list)
{
    TangoPoints out;
    for (VertexNode* v = vtx_first(list); v; v = vtx_next(v))
        out.emplace_back(v->x, v->y);
    return out;
}

class TangoShapes : public tango_test::ReaderTest {
protected:
    void SetUp() override
    {
        tango_test::ReaderTest::SetUp();
        layer = lyr_find(state->current_list, 0);
        items = dsn_item_list(state);
    }
    Item* last_item(ListHead* list) { return static_cast<Item*>(list->last); }
    int round_aperture(std::int32_t size)
    {
        return apt_table_find_or_add_shape(state->apertures, 1, size, size, 0.0, nullptr, nullptr);
    }
    LayerRec* layer = nullptr;
    ListHead* items = nullptr;
};

TEST(TangoAngles, BroughtIntoRangeWithoutLoops)
{
    const struct {
        double in, out;
    } cases[] = {
        {0, 0}, {360, 360}, {370, 10}, {-10, 350}, {-360, 0}, {720.5, 0.5}, {-730, 350}, {1e300, std::fmod(1e300, 360)},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(tango_angle_range(c.in), c.out) << c.in;
}

TEST_F(TangoShapes, LinesTakeTheirWidthNetAndFlip)
{
    AccelReader* reader = inside("(line (pt 0 0) (pt 100 0) (width 10) (netNameRef \"GND\") (dimensionRef 3))");
    ASSERT_EQ(tango_read_line(reader, items, layer, 1), kAccelOk);
    NetRec* gnd = net_find(state, "GND");
    ASSERT_NE(gnd, nullptr);
    Item* line = last_item(net_items(gnd));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->kind & 63, kItemLine);
    EXPECT_EQ(line->layer, layer);
    EXPECT_EQ(line->aperture, round_aperture(127000));
    EXPECT_EQ(line->width, -1);
    EXPECT_EQ(tango_points_of(line->u.line.vertices), (TangoPoints{{0, 0}, {1270000, 0}}));

    reader = inside("(line (pt 0 0) (pt 100 0) (pt 100 50) (isFlipped TRUE))");
    plat::expect_box("A line without a width is drawn 5 mil wide (line 1)", plat::IDOK);
    ASSERT_EQ(tango_read_line(reader, items, layer, 1), kAccelOk);
    line = last_item(items);
    EXPECT_EQ(line->aperture, round_aperture(63500));
    EXPECT_EQ(tango_points_of(line->u.line.vertices), (TangoPoints{{1270000, 0}, {0, 0}, {0, 635000}}));

    reader = inside("(line (pt 0 0)\n(color 3))");
    plat::expect_box("Unknown object in a line (line 2)", plat::IDOK);
    EXPECT_EQ(tango_read_line(reader, items, layer, 1), kAccelError);
}

TEST_F(TangoShapes, ArcsRunCounterClockwiseInBothSenses)
{
    struct Case {
        const char* name;
        std::string text;
        std::int32_t sx, sy, ex, ey;
    };
    const Case cases[] = {
        {"350 + 20 ends at 10", "(startAngle 350) (sweepAngle 20)", 1250705, -220533, 1250705, 220533},
        {"flipped: 190 to 170 clockwise", "(sweepAngle 20) (startAngle 350) (isFlipped True)", -1250705, 220533,
         -1250705, -220533},
        {"start out of range", "(startAngle -370) (sweepAngle 380)", 1250705, -220533, 1250705, 220533},
        {"far out of range", "(startAngle 999990) (sweepAngle 0)", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        AccelReader* reader = inside("(arc (pt 0 0) (radius 100) (width 10) " + c.text + ")");
        ASSERT_EQ(tango_read_arc(reader, items, layer, 1), kAccelOk) << c.name;
        Item* arc = last_item(items);
        ASSERT_EQ(arc->kind & 63, kItemArc) << c.name;
        EXPECT_NEAR(arc->u.arc.r, 1270000, 1) << c.name;  // the distance to the truncated start point
        if (c.sx == 0 && c.sy == 0)
            continue;  // only that it ends
        EXPECT_EQ(arc->u.arc.sx, c.sx) << c.name;
        EXPECT_EQ(arc->u.arc.sy, c.sy) << c.name;
        EXPECT_EQ(arc->u.arc.ex, c.ex) << c.name;
        EXPECT_EQ(arc->u.arc.ey, c.ey) << c.name;
    }
}

TEST_F(TangoShapes, IncompleteOrInvalidArcsFail)
{
    const struct {
        const char* name;
        std::string text;
        const char* box;
        const char* value_box = nullptr;  // the unreadable value, reported first
    } cases[] = {
        {"no radius", "(arc (pt 0 0) (startAngle 0)\n(sweepAngle 90) (width 1))", "Invalid or incomplete arc (line 2)"},
        {"angle not finite", "(arc (pt 0 0) (radius 1)\n(startAngle 1" + std::string(400, '0') + ") (sweepAngle 9))",
         "Invalid or incomplete arc (line 2)", "Not a rotation: \"1000000000"},
        {"angle absurd", "(arc (pt 0 0) (radius 1)\n(startAngle 1" + std::string(300, '0') + ") (sweepAngle 9))",
         "Invalid or incomplete arc (line 2)", "Not a rotation: \"1000000000"},
        {"angle beyond a million degrees", "(arc (pt 0 0) (radius 1)\n(startAngle 1000001) (sweepAngle 9))",
         "Invalid or incomplete arc (line 2)", "Not a rotation: \"1000001\" in line 2."},
        {"unknown object", "(arc (pt 0 0) (radius 1) (colour 2))", "Unknown object in an arc (line 1)"},
    };
    for (const auto& c : cases) {
        AccelReader* reader = inside(c.text);
        if (c.value_box)
            plat::expect_box(c.value_box, plat::IDOK);
        plat::expect_box(c.box, plat::IDOK);
        EXPECT_EQ(tango_read_arc(reader, items, layer, 1), kAccelError) << c.name;
    }
    AccelReader* reader = inside("(arc (pt 0 0) (radius 1) (startAngle 0) (sweepAngle 90))");
    plat::expect_box("An arc without a width is drawn 5 mil wide (line 1)", plat::IDOK);
    ASSERT_EQ(tango_read_arc(reader, items, layer, 1), kAccelOk);
    EXPECT_EQ(last_item(items)->aperture, round_aperture(63500));
}

TEST_F(TangoShapes, PolygonsAreClosedOrientedAndFlipped)
{
    // clockwise points: the polygon is made counter-clockwise
    AccelReader* reader = inside("(pcbPoly (pt 0 0) (pt 0 100) (pt 100 100) (pt 100 0) (netNameRef \"VCC\"))");
    Item* made = nullptr;
    ASSERT_EQ(tango_read_poly(reader, items, layer, 1, &made), kAccelOk);
    ASSERT_NE(made, nullptr);
    NetRec* vcc = net_find(state, "VCC");
    ASSERT_NE(vcc, nullptr);
    EXPECT_EQ(last_item(net_items(vcc)), made);
    EXPECT_EQ(made->kind & 63, kItemPoly);
    EXPECT_EQ(made->u.poly.subtype, 0);
    EXPECT_EQ(made->aperture, -1);
    EXPECT_EQ(poly_orientation(made->u.poly.vertices), 1);
    EXPECT_EQ(vtx_count(made->u.poly.vertices), 5);

    // a right triangle flipped about the vertical through its box centre
    reader = inside("(poly (isFlipped True) (pt 0 0) (pt 100 0) (pt 0 100) (fillets 1) (isCopperTie False))");
    ASSERT_EQ(tango_read_poly(reader, items, layer, 1, &made), kAccelOk);
    ASSERT_NE(made, nullptr);
    TangoPoints corners = tango_points_of(made->u.poly.vertices);
    std::sort(corners.begin(), corners.end());
    corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
    EXPECT_EQ(corners, (TangoPoints{{0, 0}, {1270000, 0}, {1270000, 1270000}}));
    EXPECT_EQ(poly_orientation(made->u.poly.vertices), 1);

    // collinear points: no item and no message
    reader = inside("(poly (pt 0 0) (pt 10 0) (pt 20 0))");
    made = reinterpret_cast<Item*>(1);
    EXPECT_EQ(tango_read_poly(reader, items, layer, 1, &made), kAccelOk);
    EXPECT_EQ(made, nullptr);

    reader = inside("(poly (pt 0 0)\n(width 3))");
    plat::expect_box("Unknown object in a point list (line 2)", plat::IDOK);
    EXPECT_EQ(tango_read_poly(reader, items, layer, 1, &made), kAccelError);
}

TEST_F(TangoShapes, PointListsReportTheirNet)
{
    AccelReader* reader = inside("(pourOutline (pt 0 0) (pt 10 0) (pt 10 10) (tieNetValue \"N1\"))");
    ListHead* vertices = nullptr;
    NetRec* net = nullptr;
    ASSERT_EQ(tango_read_vertices(reader, &vertices, &net), kAccelOk);
    EXPECT_EQ(net, net_find(state, "N1"));
    EXPECT_EQ(tango_points_of(vertices), (TangoPoints{{0, 0}, {127000, 0}, {127000, 127000}, {0, 0}}));
    vtx_list_free(vertices, 1);
    reader = inside("(pourOutline)");
    EXPECT_EQ(tango_read_vertices(reader, &vertices, &net), kAccelNoArea);
    EXPECT_EQ(vertices, nullptr);
}

}  // namespace
