// The Add commands for polygons: Add Polygon's outlines (closing onto the
// first point, collinear points merged, orientation), voids drawn by line
// and by circle into a raster polygon (areas against shapely's difference,
// the refusals, merging), and the filled ellipse with its size command.
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "poly/poly.h"

#include "edit_add_fixture.h"
#include "poly_test_util.h"

namespace {

constexpr std::int32_t kApMil = edit_add_test::kMil;

// Sets up a private selection list, known drawing attributes and a void step of 30 degrees, so
// that the tests can check that a command puts the attributes back and leaves nothing selected.
// Void tests start from square() and drive the commands by macro or by single events.
class EditAddPolygons : public edit_add_test::Fixture {
protected:
    ListHead selection{};
    ListHead* saved_selection = nullptr;

    void SetUp() override
    {
        edit_add_test::Fixture::SetUp();
        saved_selection = state->selection;
        state->selection = &selection;
        *state->attr = DrawAttr{top, 10, 0x80, 7 * kApMil};
        // The tests pick the polygon by a point on its edge and give exact coordinates, so the
        // snap distance is fixed and not left to the settings.
        state->settings->snap_distance[kEditorCam] = 5 * kApMil;
        // ap_circle builds its reference outline with twelve points, 360 / 30; the two must be
        // changed together.
        state->settings->output.void_sect_angle = 30.0;
    }
    void TearDown() override
    {
        // An open command is ended while its selection list is still hooked up; only then is the
        // list emptied and the saved one restored.
        if (state->command->id && !state->command->done)
            cmd_event(state, 0, 0, kEventEnd);
        edit_sel_clear(state, 1);
        state->selection = saved_selection;
        // The ellipse size is set without the state and would outlive the test, so it is cleared
        // here.
        set_filled_ellipse_size(0, 0, 0);
        edit_add_test::Fixture::TearDown();
    }
    void event(std::int32_t x_mil, std::int32_t y_mil, int ev) { click(x_mil * kApMil, y_mil * kApMil, ev); }
    // a raster polygon (fill class 0) of the square 0..1000 mils, or a plane
    Item* square(int subtype = 0)
    {
        ListHead* v = poly_test::box_ring(0, 0, 1000 * kApMil, 1000 * kApMil);
        const DrawAttr a{top, -1, 1, 0};
        undo_push_recording(0);
        Item* p = poly_add_from_vertices(state, dsn_item_list(state), v, &a, 1, 1);
        undo_pop_recording();
        // The subtype is written straight into the finished item. The default 0 takes voids; 2
        // gives the plane that must refuse them.
        if (p)
            p->u.poly.subtype = subtype;
        return p;
    }
};

using ApPts = edit_add_test::Mils;

TEST_F(EditAddPolygons, OutlineClosingOnItsFirstPointHasThreeCorners)
{
    state->current_editor = kEditorPart;
    ListHead* part = itm_list_of_editor(state, nullptr);
    ASSERT_NE(part, nullptr);
    // The fourth point equals the first, and that alone closes the outline, with no back line. The
    // closing point is stored too, so three corners give four vertices.
    play("add_gr_poly@\naxy@ 0, 0\naxy@ 100, 0\naxy@ 100, 100\naxy@ 0, 0\nend@\n");
    std::vector<Item*> got = items_of(part);
    ASSERT_EQ(got.size(), 1u);
    Item* p = got[0];
    ASSERT_EQ(itm_kind(p), kItemPoly);
    // stored in the polygons' orientation +1, so reversed
    EXPECT_EQ(mils(itm_vertices(p)), (ApPts{{0, 0}, {100, 100}, {100, 0}, {0, 0}}));
    EXPECT_EQ(poly_orientation(itm_vertices(p)), 1);
    EXPECT_EQ(itm_poly_sense(p), 1);
    EXPECT_EQ(itm_aperture(p), -1);
    EXPECT_EQ(itm_flags(p) & 1, 1);
    EXPECT_EQ(itm_width(p), 0);
    // the width is the drawing attributes' again
    EXPECT_EQ(state->attr->width, 7 * kApMil);
    // The item lies in the part editor's list, not in the design's, so it is deleted here before
    // the editor is switched back.
    itm_list_delete_all(state, part, 0);
    state->current_editor = kEditorCam;
}

TEST_F(EditAddPolygons, CollinearPointsMergeIntoOneSide)
{
    // B between A and C is replaced by C
    play("add_gr_poly@\naxy@ 0, 0\naxy@ 0, 50\naxy@ 0, 100\naxy@ 100, 100\nback@\nend@\n");
    std::vector<Item*> got = items_of(dsn_item_list(state));
    ASSERT_EQ(got.size(), 1u);
    // The three corners (0, 0), (0, 100) and (100, 100) plus the closing point make four; with (0,
    // 50) kept there would be five.
    ApPts ring = mils(itm_vertices(got[0]));
    ASSERT_EQ(ring.size(), 4u);
    EXPECT_EQ(poly_orientation(itm_vertices(got[0])), 1);
    for (const auto& p : ring)
        EXPECT_NE(p, std::make_pair(0, 50));
}

TEST_F(EditAddPolygons, OutlinesOfTwoPointsOrCrossingThemselvesMakeNothing)
{
    // The first outline has only two points. In the second, the side from (0, 0) to (100, 100)
    // crosses the one from (100, 0) to (0, 100) at (50, 50).
    play("add_gr_poly@\naxy@ 0, 0\naxy@ 100, 0\nback@\n"
         "axy@ 0, 0\naxy@ 100, 100\naxy@ 100, 0\naxy@ 0, 100\nend@\n");
    EXPECT_TRUE(items_of(dsn_item_list(state)).empty());
    // A rejected outline must not stay behind as the item being drawn.
    EXPECT_EQ(state->session->pending_item, nullptr);
}

// The polygon's area less its voids against shapely's difference of the
// square and the void outlines given (mils).
double ap_shapely_difference(const std::vector<std::vector<std::pair<double, double>>>& voids)
{
    std::ostringstream in;
    // Each void becomes one line of x y pairs, which the script reads back as one polygon.
    for (const auto& ring : voids) {
        for (const auto& p : ring)
            in << p.first << ' ' << p.second << ' ';
        in << '\n';
    }
    const std::vector<double> out = poly_test::oracle(R"PY(
import sys
from shapely.geometry import Polygon, box
from shapely.ops import unary_union
rings = []
for line in open(sys.argv[1]):
    v = [float(t) for t in line.split()]
    if v:
        rings.append(Polygon(list(zip(v[0::2], v[1::2]))))
print(box(0, 0, 1000, 1000).difference(unary_union(rings)).area)
)PY",
                                                      in.str());
    // The script giving no output is turned into -1, which no area can be; the callers then skip
    // the comparison.
    return out.empty() ? -1.0 : out[0];
}

// the regular polygon the circular void steps through: from the point on
// the circle, 30 degrees a step
std::vector<std::pair<double, double>> ap_circle(double cx, double cy, double px, double py)
{
    std::vector<std::pair<double, double>> ring;
    // For the centre (700, 700) and the point (800, 700) the radius is 100 and the first corner is
    // the given point itself, so the ring matches the drawn void corner for corner.
    const double r = std::hypot(px - cx, py - cy), a0 = std::atan2(py - cy, px - cx);
    for (int k = 0; k < 12; ++k)
        ring.emplace_back(cx + r * std::cos(a0 + k * M_PI / 6), cy + r * std::sin(a0 + k * M_PI / 6));
    return ring;
}

double ap_area_mils(Item* polygon)
{
    // The item's area is scaled by a million to square database units and then divided by the
    // square of a mil.
    return poly_item_area(polygon) * 1e6 / (double(kApMil) * kApMil);
}

TEST_F(EditAddPolygons, LineAndCircleVoidsCutTheRasterPolygonAsShapelySays)
{
    Item* p = square();
    ASSERT_NE(p, nullptr);
    // In both commands the first point picks the polygon by its edge. The line void then takes its
    // corners and is closed by a back line; the circular one takes its centre and a point on the
    // circle.
    play("add_polyvoid@\naxy@ 0, 500\naxy@ 200, 200\naxy@ 400, 200\naxy@ 400, 400\naxy@ 200, 400\nback@\nback@\nback@\n"
         "add_polyvoid_cir@\naxy@ 1000, 500\naxy@ 700, 700\naxy@ 800, 700\nback@\nback@\n");
    ASSERT_EQ(items_of(itm_poly_voids(p)).size(), 2u);
    // Voids have the opposite sense to the outline, which is +1.
    for (Item* v : items_of(itm_poly_voids(p)))
        EXPECT_EQ(itm_poly_sense(v), -1);
    EXPECT_EQ(selection.first, nullptr);
    EXPECT_EQ(state->attr->dcode, 10);
    EXPECT_EQ(state->attr->width, 7 * kApMil);
    // The square void takes 40000 and the twelve-sided one 3 * 100 * 100 = 30000, so about 930000
    // of the 1000000 square mils should remain.
    const double expected =
        ap_shapely_difference({{{200, 200}, {400, 200}, {400, 400}, {200, 400}}, ap_circle(700, 700, 800, 700)});
    if (expected < 0)
        GTEST_SKIP() << "shapely is not installed";
    EXPECT_NEAR(ap_area_mils(p), expected, 1.0);
    // one undo step per void
    undo_take_back(state);
    // Taking back one step removes one of the two voids and leaves the other.
    EXPECT_EQ(items_of(itm_poly_voids(p)).size(), 1u);
}

TEST_F(EditAddPolygons, OverlappingVoidsAreMergedIntoOne)
{
    Item* p = square();
    ASSERT_NE(p, nullptr);
    play("add_polyvoid@\naxy@ 0, 500\n"
         "axy@ 100, 100\naxy@ 300, 100\naxy@ 300, 300\naxy@ 100, 300\nback@\n"
         "axy@ 200, 200\naxy@ 500, 200\naxy@ 500, 500\naxy@ 200, 500\nback@\nend@\n");
    // The voids share the square from 200 to 300. Merged, they take 40000 + 90000 - 10000 = 120000
    // square mils, so the shared part is not subtracted twice.
    ASSERT_EQ(items_of(itm_poly_voids(p)).size(), 1u);
    const double expected = ap_shapely_difference(
        {{{100, 100}, {300, 100}, {300, 300}, {100, 300}}, {{200, 200}, {500, 200}, {500, 500}, {200, 500}}});
    if (expected < 0)
        GTEST_SKIP() << "shapely is not installed";
    EXPECT_NEAR(ap_area_mils(p), expected, 1.0);
}

TEST_F(EditAddPolygons, AVoidAcrossTheEdgeIsRefusedWithItsMessage)
{
    Item* p = square();
    ASSERT_NE(p, nullptr);
    cmd_start(state, 223);
    event(0, 500, kEventPoint);
    ASSERT_EQ(state->command->sub_state, 1);
    // The outline runs from 900 to 1100 and so passes the polygon's edge at 1000. The points
    // themselves are accepted; the refusal comes when the outline is closed.
    for (auto [x, y] : ApPts{{900, 500}, {1100, 500}, {1100, 600}, {900, 600}})
        event(x, y, kEventPoint);
    plat::expect_box("must lie inside the polygon outline", plat::kDefaultButton);
    event(0, 0, kEventBack);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_TRUE(items_of(itm_poly_voids(p)).empty());
    EXPECT_EQ(state->session->pending_item, nullptr);
    // The polygon stays picked after the refusal, so another outline can be started without
    // picking again.
    EXPECT_EQ(state->command->sub_state, 1);
    // a void crossing itself names the point where its outline starts
    for (auto [x, y] : ApPts{{100, 100}, {300, 300}, {300, 100}, {100, 300}})
        event(x, y, kEventPoint);
    plat::expect_box("Void outline is invalid", plat::kDefaultButton);
    event(0, 0, kEventBack);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_TRUE(items_of(itm_poly_voids(p)).empty());
}

TEST_F(EditAddPolygons, OnlyRasterPolygonsTakeVoids)
{
    Item* p = square(2);
    ASSERT_NE(p, nullptr);
    cmd_start(state, 224);
    plat::expect_box("Can only add void to a raster polygon.", plat::kDefaultButton);
    // The point lies on the plane's edge, so the pick finds it, but the command goes back to
    // picking and leaves nothing selected.
    event(0, 500, kEventPoint);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(state->command->sub_state, 0);
    EXPECT_EQ(selection.first, nullptr);
    // nothing there: still picking
    event(500, 500, kEventPoint);
    EXPECT_EQ(state->command->sub_state, 0);
}

TEST_F(EditAddPolygons, TakingBackVoidPointsAndThePick)
{
    Item* p = square();
    ASSERT_NE(p, nullptr);
    cmd_start(state, 223);
    event(0, 500, kEventPoint);
    event(100, 100, kEventPoint);
    event(200, 100, kEventPoint);
    event(200, 200, kEventPoint);
    cmd_event(state, 0, 0, kEventUndoStep);
    // Of three points two are left, still enough for a pending item. The next step leaves one
    // point, which is held without an item in sub-state 2; then the point goes, and last the pick
    // itself.
    EXPECT_EQ(vtx_count(itm_vertices(state->session->pending_item)), 2);
    cmd_event(state, 0, 0, kEventUndoStep);
    EXPECT_EQ(state->session->pending_item, nullptr);
    EXPECT_EQ(state->command->sub_state, 2);
    cmd_event(state, 0, 0, kEventUndoStep);
    EXPECT_EQ(state->command->sub_state, 1);
    cmd_event(state, 0, 0, kEventUndoStep);
    EXPECT_EQ(state->command->sub_state, 0);
    EXPECT_EQ(selection.first, nullptr);
}

// The filled ellipse's size command: the step, and the points it gives.
struct ApEllipseCase {
    const char* name;
    int step;
    int vertices;  // with the closing one; 0 for none made
};

// A full turn gives 360 / step points and the closing one: 13 for 30 degrees, 5 for 90, and 9 for
// -45, where the sign only changes the direction. Steps of 0 and 91 make nothing.
const ApEllipseCase kApEllipse[] = {
    {"thirty degrees", 30, 13},
    {"ninety degrees", 90, 5},
    {"backwards", -45, 9},
    {"zero disables", 0, 0},
    {"ninety-one disables", 91, 0},
};

TEST_F(EditAddPolygons, FilledEllipseStepsAndDisabling)
{
    for (const ApEllipseCase& k : kApEllipse) {
        // The list is emptied for each row, so that the count of one item holds and a disabled row
        // cannot see the ellipse of the row before.
        itm_list_delete_all(state, dsn_item_list(state), 1);
        play("set_filledellipsesize@ 200, 100, " + std::to_string(k.step) +
             "\nadd_filledellipse@\naxy@ 1000, 2000\nend@\n");
        std::vector<Item*> got = items_of(dsn_item_list(state));
        if (k.vertices == 0) {
            EXPECT_TRUE(got.empty()) << k.name;
            continue;
        }
        ASSERT_EQ(got.size(), 1u) << k.name;
        EXPECT_EQ(itm_kind(got[0]), kItemPoly) << k.name;
        EXPECT_EQ(vtx_count(itm_vertices(got[0])), k.vertices) << k.name;
        EXPECT_EQ(itm_aperture(got[0]), 0) << k.name;
        EXPECT_EQ(itm_flags(got[0]) & 1, 1) << k.name;
        EXPECT_EQ(poly_orientation(itm_vertices(got[0])), 1) << k.name;
        // A width of 200 about x 1000 gives 900 to 1100, reached exactly with each drawn step. The
        // height of 100 allows no point above 2000 + 50.
        const Box b = itm_box(got[0]);
        EXPECT_EQ(b.maxx, 1100 * kApMil) << k.name;
        EXPECT_EQ(b.minx, 900 * kApMil) << k.name;
        EXPECT_LE(b.maxy, 2050 * kApMil) << k.name;
    }
}

}  // namespace
