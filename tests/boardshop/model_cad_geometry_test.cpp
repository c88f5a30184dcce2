// CAD export geometry: polyline clean-up, collinear points, the corner of a
// turned rectangle, snapping, and the board outline a writer gets.
#include <initializer_list>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "model/records.h"

#include "design_fixture.h"

#include <gtest/gtest.h>

namespace {

// Checks the geometry helpers of the CAD export on short vertex lists, and then the board outline
// built on a real design. The plain tests need no design: they make a list with cadgt_list, call a
// helper and compare through cadgt_expect. The fixture tests draw lines on the border layer, or
// store an outline, and look at what cad_board_outline picks. A list made here or returned by a
// helper belongs to the test, which frees it with vtx_list_free unless it was handed to an item.
ListHead* cadgt_list(std::initializer_list<DbPoint> points)
{
    ListHead* list = vtx_list_new();
    for (const DbPoint& p : points)
        vtx_append(list, p.x, p.y, 0);
    return list;
}

std::vector<DbPoint> cadgt_points(ListHead* list)
{
    std::vector<DbPoint> out;
    for (VertexNode* v = vtx_first(list); v; v = vtx_next(v))
        out.push_back(vtx_location(v));
    return out;
}

// Compares sizes before it indexes got, and prints the points actually found on a mismatch. A
// failed ASSERT leaves only this helper, so the calling test goes on and still frees its lists.
void cadgt_expect(ListHead* list, std::initializer_list<DbPoint> expected)
{
    std::vector<DbPoint> got = cadgt_points(list);
    std::string text;
    for (const DbPoint& p : got)
        text += "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") ";
    ASSERT_EQ(got.size(), expected.size()) << text;
    std::size_t i = 0;
    for (const DbPoint& p : expected) {
        EXPECT_EQ(got[i].x, p.x) << i;
        EXPECT_EQ(got[i].y, p.y) << i;
        ++i;
    }
}

// Adds border lines to the design's own item list, where cad_board_outline looks for them.
class ModelCadGeometry : public design_test::StartedDesign {
protected:
    void TearDown() override
    {
        // the stored outline (design word 33) outlives the job reset
        if (ListHead* stored = dsn_outline(state)) {
            vtx_list_free(stored, 1);
            // Cleared after the free, so that the base TearDown and the next test do not meet a
            // dangling pointer.
            state->design->words[33] = nullptr;
        }
        design_test::StartedDesign::TearDown();
    }
    LayerRec* border()
    {
        LayerRec* layer = lyr_find(state->current_list, 7);
        lyr_put_type(layer, 6);
        return layer;
    }
    // Draws without an aperture and with width 0, so the extent of a line is that of its points.
    // The new vertex list goes to the item and is not freed here.
    Item* line(LayerRec* layer, std::initializer_list<DbPoint> points)
    {
        DrawAttr attr{layer, -1, 0, 0};
        return itm_add_line(state, dsn_item_list(state), cadgt_list(points), &attr, nullptr, 1);
    }
    // Five points, with the last equal to the first, which is what makes the line count as closed.
    Item* square(LayerRec* layer, std::int32_t x, std::int32_t side)
    {
        return line(layer, {{x, 0}, {x + side, 0}, {x + side, side}, {x, side}, {x, 0}});
    }
};

// Each point is compared with the last one kept. With tolerance 10, (5, 3) falls to (0, 0) and
// (104, 8) falls to (100, 0), even though it is the end of the line.
TEST(ModelCadGeometryPlain, OpenPolylineDropsPointsWithinTolerance)
{
    ListHead* in = cadgt_list({{0, 0}, {5, 3}, {100, 0}, {104, 8}});
    ListHead* out = cad_polyline_clean(in, 10);
    ASSERT_NE(out, nullptr);
    cadgt_expect(out, {{0, 0}, {100, 0}});
    vtx_list_free(out, 1);
    vtx_list_free(in, 1);
}

TEST(ModelCadGeometryPlain, ClosedRingEndsOnItsFirstPoint)
{
    // (3, 2) is apart from (0, 100000), so it is appended and then moved
    // onto the first point
    ListHead* in = cadgt_list({{0, 0}, {100000, 0}, {100000, 100000}, {0, 100000}, {3, 2}});
    ListHead* out = cad_polyline_clean(in, 10);
    ASSERT_NE(out, nullptr);
    cadgt_expect(out, {{0, 0}, {100000, 0}, {100000, 100000}, {0, 100000}, {0, 0}});
    vtx_list_free(out, 1);
    vtx_list_free(in, 1);

    // Out and back along one line leaves a ring with only two different points. It encloses
    // nothing, so the result is null, as it is for a null list.
    ListHead* flat = cadgt_list({{0, 0}, {1000, 0}, {0, 0}});
    EXPECT_EQ(cad_polyline_clean(flat, 10), nullptr);
    vtx_list_free(flat, 1);
    EXPECT_EQ(cad_polyline_clean(nullptr, 10), nullptr);
}

// The list is edited in place. A middle point goes when it is almost on the line between its
// neighbours, such as 2 units off over a length of 10000. It also goes when the points lie close
// together, even 300 off over 1000. In a run, only the two ends remain.
TEST(ModelCadGeometryPlain, CollinearMiddlePointsGo)
{
    struct Row {
        const char* name;
        std::initializer_list<DbPoint> in;
        std::initializer_list<DbPoint> out;
    } rows[] = {
        {"slight detour", {{0, 0}, {5000, 2}, {10000, 0}}, {{0, 0}, {10000, 0}}},
        {"all points close", {{0, 0}, {500, 300}, {1000, 0}}, {{0, 0}, {1000, 0}}},
        {"a real corner", {{0, 0}, {10000, 0}, {10000, 10000}}, {{0, 0}, {10000, 0}, {10000, 10000}}},
        {"a run of four", {{0, 0}, {10000, 0}, {20000, 0}, {30000, 0}}, {{0, 0}, {30000, 0}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ListHead* list = cadgt_list(r.in);
        cad_drop_collinear(list);
        cadgt_expect(list, r.out);
        vtx_list_free(list, 1);
    }
}

// S and C are the side times the sine and cosine of b, the angle within its quadrant, cut to whole
// units. For 200 degrees b is 20, S is 34 and C is 93, so corner 0 is (1000 - 34, 1000) and corner
// 1 is (0, 93). An exact 180 or 270 belongs to the quadrant below it, with b = 90, while 360
// equals 0 and negative angles are turned into positive ones.
TEST(ModelCadGeometryPlain, RectangleCornerByQuadrant)
{
    // box {0, 1000, 1000, 0}, side 100
    struct Row {
        double angle;
        int which;
        DbPoint corner;
    } rows[] = {
        {0.0, 0, {0, 0}},      {0.0, 1, {1000, 0}},    {360.0, 1, {1000, 0}},
        {30.0, 0, {49, 0}},    {30.0, 1, {1000, 914}},  // S = 49 (49.99), C = 86
        {180.0, 0, {1000, 100}}, {180.0, 1, {0, 1000}},  // b = 90: S = 100, C = 0
        {200.0, 0, {966, 1000}}, {200.0, 1, {0, 93}},    // b = 20: S = 34, C = 93
        {300.0, 0, {0, 951}},  {300.0, 1, {914, 0}},     // b = 30
        {-90.0, 0, {900, 1000}},                         // 270: b = 90
    };
    for (const Row& r : rows) {
        DbPoint p = cad_rect_corner(0, 1000, 1000, 0, 100, r.angle, r.which);
        EXPECT_EQ(p.x, r.corner.x) << r.angle << " " << r.which;
        EXPECT_EQ(p.y, r.corner.y) << r.angle << " " << r.which;
    }
}

// Snapping needs a distance below 10 on both axes: 9 snaps and 10 does not, and a refused point
// keeps both coordinates. cad_apart is the other way round, as one axis above the limit is enough
// and exactly 10 is not yet apart.
TEST(ModelCadGeometryPlain, SnapOnlyWhenBothAxesAreClose)
{
    DbPoint p{100, 100};
    EXPECT_EQ(cad_snap_point(&p, 110, 100), 0);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(cad_snap_point(&p, 109, 91), 1);
    EXPECT_EQ(p.x, 109);
    EXPECT_EQ(p.y, 91);
    std::int32_t v = 50;
    EXPECT_EQ(cad_snap_coord(&v, 60), 0);
    EXPECT_EQ(cad_snap_coord(&v, 41), 1);
    EXPECT_EQ(v, 41);
    EXPECT_EQ(cad_apart(0, 0, 10, 10, 10), 0);
    EXPECT_EQ(cad_apart(0, 0, 11, 0, 10), 1);
    EXPECT_EQ(cad_abs_gt(-5, 6, 10), 1);
    EXPECT_EQ(cad_abs_diff(-5, 6), 11);
}

// The arguments are left, top, right and bottom. The outline goes up the left side first and
// repeats its start, so it has five points.
TEST(ModelCadGeometryPlain, RectOutlineRunsFromTheLowerLeft)
{
    ListHead* list = cad_rect_outline(-10, 20, 30, -40);
    cadgt_expect(list, {{-10, -40}, {-10, 20}, {30, 20}, {30, -40}, {-10, -40}});
    vtx_list_free(list, 1);
}

TEST_F(ModelCadGeometry, StoredOutlineWinsOverBorderLines)
{
    square(border(), 0, 5000);
    ListHead* stored = cadgt_list({{0, 0}, {100, 0}, {100, 100}, {0, 0}});
    ASSERT_EQ(dsn_set_outline(state, stored), 1);
    // The design has its own copy by now, so the test's list can go. The outline returned below is
    // yet another copy, which the caller frees.
    vtx_list_free(stored, 1);
    ListHead* out = cad_board_outline(state);
    ASSERT_NE(out, nullptr);
    EXPECT_NE(out, dsn_outline(state));
    cadgt_expect(out, {{0, 0}, {100, 0}, {100, 100}, {0, 0}});
    vtx_list_free(out, 1);
}

// Closed lines are ranked by area: 2000 by 2000 beats 1000 by 1000. The open diagonal spans far
// more than either, but it is ignored as long as there is a closed line.
TEST_F(ModelCadGeometry, LargestClosedBorderLineIsTheOutline)
{
    LayerRec* layer = border();
    square(layer, 0, 1000);
    square(layer, 5000, 2000);
    line(layer, {{0, 0}, {90000, 90000}});  // open lines only count without a closed one
    ListHead* out = cad_board_outline(state);
    ASSERT_NE(out, nullptr);
    cadgt_expect(out, {{5000, 0}, {7000, 0}, {7000, 2000}, {5000, 2000}, {5000, 0}});
    vtx_list_free(out, 1);
}

// A later line must be strictly larger to replace the one found before, so a tie keeps the square
// at x = 0.
TEST_F(ModelCadGeometry, EqualAreasKeepTheFirstClosedLine)
{
    LayerRec* layer = border();
    square(layer, 0, 1000);
    square(layer, 5000, 1000);
    ListHead* out = cad_board_outline(state);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(vtx_location(vtx_first(out)).x, 0);
    vtx_list_free(out, 1);
}

// With no closed line, the outline is the rectangle around all border lines together: x from -500
// to 1000 and y from 0 to 4000.
TEST_F(ModelCadGeometry, OpenBorderLinesGiveTheirRectangle)
{
    LayerRec* layer = border();
    line(layer, {{0, 0}, {1000, 0}});
    line(layer, {{-500, 300}, {200, 4000}});
    ListHead* out = cad_board_outline(state);
    ASSERT_NE(out, nullptr);
    cadgt_expect(out, {{-500, 0}, {-500, 4000}, {1000, 4000}, {1000, 0}, {-500, 0}});
    vtx_list_free(out, 1);
}

TEST_F(ModelCadGeometry, WideOpenBorderLinesGiveTheRectangleOfTheirCentres)
{
    // a border drawn 20 mil wide, with an explicit width and with a round
    // aperture: the outline runs along the lines, not 10 mil outside them
    LayerRec* layer = border();
    const std::int32_t round = apt_table_find_or_add_shape(state->apertures, 1, 508000, 508000, 0.0, nullptr, nullptr);
    ASSERT_GE(round, 0);
    // Here the width of 508000 is given directly and there is no aperture; the next one has width
    // -1 and takes its size from the round aperture.
    DrawAttr wide{layer, -1, 0x80, 508000};
    DrawAttr drawn{layer, round, 0x80, -1};
    ASSERT_NE(itm_add_line(state, dsn_item_list(state), cadgt_list({{0, 0}, {60000000, 0}}), &wide, nullptr, 1),
              nullptr);
    ASSERT_NE(itm_add_line(state, dsn_item_list(state), cadgt_list({{0, 45000000}, {0, 1000}}), &drawn, nullptr, 1),
              nullptr);
    ASSERT_NE(itm_add_line(state, dsn_item_list(state), cadgt_list({{60000000, 1000}, {60000000, 45000000}}),
                           &drawn, nullptr, 1),
              nullptr);
    ListHead* out = cad_board_outline(state);
    ASSERT_NE(out, nullptr);
    // Half the width is 254000. If it were counted, the rectangle would start at (-254000,
    // -254000) and not at (0, 0).
    cadgt_expect(out, {{0, 0}, {0, 45000000}, {60000000, 45000000}, {60000000, 0}, {0, 0}});
    vtx_list_free(out, 1);
}

}  // namespace
