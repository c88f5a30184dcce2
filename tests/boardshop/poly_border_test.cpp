// Borders of new polygons from the objects that enclose them, and the
// innermost polygon around a point; areas checked against shapely.
#include <cmath>
#include <sstream>

#include "poly/fill_settings.h"

#include "poly_test_util.h"

namespace {

using poly_test::box_ring;
using poly_test::kMil;

// Builds rings of traces and pads, hands references to them to poly_border_from_objects through
// the selection, and checks the polygons that come back by count, layer, voids and area. The drawn
// items live in the fixture's item list, while the selection holds what the border is made from.
// Result lists belong to the test, which frees each one before the next call. The last test needs
// no selection: it asks for the innermost polygon of a plain list around a point.
class PolyBorder : public poly_test::Fixture {
protected:
    void SetUp() override
    {
        poly_test::Fixture::SetUp();
        // trace_ring draws on this layer, and the new polygons are expected to land on it too, so
        // it must be set before any ring is drawn.
        state->attr->layer = lyr_find(state->current_list, 0);
        selection = lst_new_counted();
    }
    void TearDown() override
    {
        // The references go first, then the list head, and only then the base fixture with the
        // design that the referenced items belong to.
        ref_release_list(selection);
        lst_free_head(selection);
        poly_test::Fixture::TearDown();
    }
    // a closed ring of four traces drawn with the D-code along the square's sides
    void trace_ring(std::int32_t x0, std::int32_t y0, std::int32_t side, int dcode)
    {
        // Traces store an aperture index rather than a D-code, so the number is looked up here.
        const DrawAttr a{state->attr->layer, apt_index_of_dcode(dcode), 0x80, -1};
        const DbPoint c[4] = {{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}};
        for (int i = 0; i < 4; ++i) {
            // The modulo closes the ring: for i = 3 the trace runs from the fourth corner back to
            // the first.
            Item* t = itm_add_line(state, items, poly_test::ring({c[i], c[(i + 1) % 4]}, false), &a, nullptr, 0);
            ASSERT_NE(t, nullptr);
            ref_make_item_to(selection, items, t);
        }
    }
    ListHead* selection = nullptr;
};

// "LinearRing([...])" of the square's centre line, for the oracle
std::string py_ring(std::int32_t x0, std::int32_t y0, std::int32_t side)
{
    std::ostringstream out;
    out << "LinearRing([(" << x0 << ',' << y0 << "),(" << x0 + side << ',' << y0 << "),(" << x0 + side << ','
        << y0 + side << "),(" << x0 << ',' << y0 + side << ")])";
    return out.str();
}

TEST_F(PolyBorder, ARingOfFourTracesGivesTheInsetAreaInside)
{
    const std::int32_t side = 100 * kMil, grow = 5 * kMil;
    trace_ring(0, 0, side, 10);
    std::vector<double> ours;
    // The order matters: ours[0] is the plain inset and ours[1] the one grown back, matching the
    // two lines given to the oracle below.
    for (const bool to_border : {false, true}) {
        poly_fill_state()->fill_to_border = to_border ? 1 : 0;
        ListHead* out = nullptr;
        ASSERT_EQ(poly_border_from_objects(state, selection, &out, grow), 0);
        ASSERT_NE(out, nullptr);
        ASSERT_EQ(out->count, 1) << to_border;
        Item* p = itm_first(out);
        EXPECT_EQ(itm_kind(p), kItemPoly);
        DrawAttr a{};
        itm_get_attr(p, &a);
        EXPECT_EQ(a.layer, state->attr->layer);
        EXPECT_EQ(a.dcode, -1);
        const DbPoint at = vtx_location(vtx_first(itm_vertices(p)));
        EXPECT_TRUE(at.x > 0 && at.x < side && at.y > 0 && at.y < side) << "inside the ring";
        // poly_item_area counts in millions of square units, while the oracle works in single
        // square units, hence the factor.
        ours.push_back(poly_item_area(p) * 1e6);
        itm_list_delete_and_free(state, out, 0);
    }
    // The fill settings are shared state outside this test, so the flag is put back to 0.
    poly_fill_state()->fill_to_border = 0;
    // the hole of the traces shrunk by the grow distance, then (fill to
    // border) grown back by half the 10-mil stroke with square corners
    const std::string hole = "Polygon(" + py_ring(0, 0, side) + ".buffer(" + std::to_string(5 * kMil) +
                             ", join_style=2).interiors[0])";
    // The script evaluates each line of its input as a shape and prints the area. On the 100 mil
    // ring the 10 mil stroke leaves a hole of 90 by 90 mil. Shrinking it by 5 mil on each side
    // gives 80 by 80, or 6400 square mils; growing that back by 5 gives 90 by 90, or 8100.
    const std::vector<double> ref = poly_test::oracle(R"PY(
import sys
from shapely.geometry import Polygon, LinearRing
for line in open(sys.argv[1]):
    print(eval(line).area)
)PY",
                                                      hole + ".buffer(-" + std::to_string(grow) + ", join_style=2)\n" +
                                                          hole + ".buffer(-" + std::to_string(grow) +
                                                          ", join_style=2).buffer(" + std::to_string(5 * kMil) +
                                                          ", join_style=2)\n");
    if (ref.empty())
        GTEST_SKIP() << "shapely is not installed";
    ASSERT_EQ(ref.size(), 2u);
    // Half a percent of slack, about 32 square mils on 6400.
    EXPECT_NEAR(ours[0], ref[0], ref[0] * 0.005) << "inset";
    EXPECT_NEAR(ours[1], ref[1], ref[1] * 0.005) << "grown back to the border";
}

TEST_F(PolyBorder, TwoRingsGiveTwoPolygonsAndAnOpenTraceNone)
{
    trace_ring(0, 0, 100 * kMil, 10);
    // This ring spans 300 to 360 mil in x, well clear of the first one, so the two cannot merge
    // into one border.
    trace_ring(300 * kMil, 0, 60 * kMil, 12);
    ListHead* out = nullptr;
    ASSERT_EQ(poly_border_from_objects(state, selection, &out, 2 * kMil), 0);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->count, 2);
    itm_list_delete_and_free(state, out, 0);

    // one side of a ring encloses nothing
    ref_release_list(selection);
    // The eight ring traces are still in the item list at this point. A count of 0 below therefore
    // also shows that only selected objects form a border.
    const DrawAttr a{state->attr->layer, apt_index_of_dcode(10), 0x80, -1};
    ref_make_item_to(selection, items,
                     itm_add_line(state, items, poly_test::ring({{0, 0}, {100 * kMil, 0}}, false), &a, nullptr, 0));
    out = nullptr;
    ASSERT_EQ(poly_border_from_objects(state, selection, &out, 2 * kMil), 0);
    // Objects that enclose nothing still count as success: the result is 0 with an empty list,
    // which has to be freed. An empty selection returns 1 and leaves the pointer null.
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->count, 0);
    itm_list_delete_and_free(state, out, 0);

    ref_release_list(selection);
    out = nullptr;
    EXPECT_EQ(poly_border_from_objects(state, selection, &out, 2 * kMil), 1) << "empty selection";
    EXPECT_EQ(out, nullptr);
}

TEST_F(PolyBorder, APadInsideTheRingIsCutOutGrown)
{
    const std::int32_t side = 100 * kMil, grow = 5 * kMil;
    trace_ring(0, 0, side, 10);
    // Keeps the pads made here out of the undo record; the pop at the end of the test must balance
    // it.
    undo_push_recording(0);
    // The pads sit on a list of their own and the selection only refers to them, so this test has
    // to free them itself.
    ListHead* pads = lst_new_counted();
    PadNode* pad = pad_create_plain(state, pads, side / 2, side / 2, state->attr->layer, apt_index_of_dcode(10));
    ASSERT_NE(pad, nullptr);
    ref_append_new(selection, ref_make_pad(pad));
    // a pad without an aperture gives nothing
    PadNode* bare = pad_create_plain(state, pads, side / 4, side / 4, state->attr->layer, apt_index_of_dcode(40));
    ASSERT_NE(bare, nullptr);
    ref_append_new(selection, ref_make_pad(bare));
    ListHead* out = nullptr;
    ASSERT_EQ(poly_border_from_objects(state, selection, &out, grow), 0);
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->count, 1);
    Item* p = itm_first(out);
    EXPECT_EQ(itm_poly_voids(p)->count, 1) << "the grown pad";
    // the 80-mil inset square less the pad of 10 mil diameter grown by 5 mil
    const double expected = (80.0 * 80.0 - 3.141592653589793 * 10.0 * 10.0) * kMil * kMil * 1e-6;
    EXPECT_NEAR(poly_item_area(p), expected, expected * 0.005);
    itm_list_delete_and_free(state, out, 0);
    // References to the pads are dropped before the pads themselves are freed; TearDown then finds
    // the selection already empty.
    ref_release_list(selection);
    pad_list_free_plain(pads);
    undo_pop_recording();
}

TEST_F(PolyBorder, TheInnermostPolygonAroundThePoint)
{
    ListHead* list = lst_new_counted();
    const DrawAttr a = attr();
    Item* outer = poly_add_from_vertices(state, list, box_ring(0, 0, 1000, 1000), &a, 1, 0);
    Item* inner = poly_add_from_vertices(state, list, box_ring(200, 200, 800, 800), &a, 1, 0);
    // The largest square is added last and the smallest sits in the middle of the list. The point
    // (500, 500) lies in all three, so taking simply the first or the last match would give the
    // wrong polygon.
    Item* later_outer = poly_add_from_vertices(state, list, box_ring(-500, -500, 2000, 2000), &a, 1, 0);
    ASSERT_TRUE(outer && inner && later_outer);
    struct Case {
        const char* what;
        DbPoint at;
        int result;
        Item* expected;
    };
    const Case cases[] = {
        {"inside the inner ring", {500, 500}, 0, inner},
        {"between the rings", {100, 100}, 0, outer},
        {"inside the largest only", {1500, 1500}, 0, later_outer},
        {"outside all", {5000, 5000}, 1, nullptr},
    };
    for (const Case& c : cases) {
        ListHead* out = nullptr;
        EXPECT_EQ(poly_innermost_at_point(c.at.x, c.at.y, list, &out), c.result) << c.what;
        if (c.expected) {
            ASSERT_NE(out, nullptr) << c.what;
            EXPECT_EQ(vtx_list_equal(out, itm_vertices(c.expected)), 1) << c.what;
            // The outline must have equal vertices but be a separate list, because the loop frees
            // it while the polygon keeps its own.
            EXPECT_NE(out, itm_vertices(c.expected)) << c.what << ": a copy";
        }
        // For the point outside all squares nothing was found and out is still null here.
        vtx_list_free(out, 1);
    }
    itm_list_delete_and_free(state, list, 0);
}

}  // namespace
