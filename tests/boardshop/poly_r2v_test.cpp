// Raster polygons into vector-filled polygons: the shrink by the D-code's
// radius, the filled replacement covering the polygon (void included), undo,
// and the polygon too small for the D-code keeping its place.
#include <cmath>

#include "frame/cmd.h"
#include "poly/fill_settings.h"

#include "poly_test_util.h"

namespace {

using poly_test::box_ring;
using poly_test::kMil;

// the fixture with a pick list of its own
class PolyR2v : public poly_test::Fixture {
protected:
    // Holds the list that state->selection pointed to before the test, so TearDown can put it
    // back.
    ListHead* saved = nullptr;
    void SetUp() override
    {
        // The base set-up comes first because the lines below already read and replace a member of
        // state.
        poly_test::Fixture::SetUp();
        saved = state->selection;
        state->selection = lst_new_counted();
    }
    void TearDown() override
    {
        // The references are released before the list head that carries them is freed. The saved
        // pointer then goes back before the base tear-down, which so meets the list it started
        // with and not a freed one.
        ref_release_list(state->selection);
        lst_free_head(state->selection);
        state->selection = saved;
        poly_test::Fixture::TearDown();
    }
};

TEST_F(PolyR2v, FirstRoundApertureIndex)
{
    const int index = apt_first_round_index(state->apertures);
    ASSERT_GE(index, 0);
    EXPECT_EQ(apt_type(apt_table_get(state->apertures, index)), 1);
    // Each lower slot that is valid and filled must have a type other than 1, which proves the
    // result is the first match and not just some match. Empty slots are passed over, since there
    // is no type to read there.
    for (int i = 0; i < index; ++i) {
        if (apt_table_valid_index(state->apertures, i) && apt_table_get(state->apertures, i)) {
            EXPECT_NE(apt_type(apt_table_get(state->apertures, i)), 1) << i;
        }
    }
    // Index 0 is a usable answer, so a missing table has to be told apart by -1.
    EXPECT_EQ(apt_first_round_index(nullptr), -1);
}

TEST_F(PolyR2v, PolygonWithAVoidIsCoveredByStrokesAndBorder)
{
    Item* p = add_polygon(box_ring(0, 0, 200 * kMil, 150 * kMil));
    ASSERT_NE(p, nullptr);
    ASSERT_NE(add_void(p, box_ring(50 * kMil, 50 * kMil, 100 * kMil, 100 * kMil)), nullptr);
    // The step is opened after the polygon and its void are in place, so the replay at the end
    // takes back the conversion and leaves the polygon standing.
    undo_begin_step(state);
    ref_append_new(state->selection, ref_make_item(items, p));  // the pick list holds it
    ASSERT_EQ(state->selection->count, 1);
    ASSERT_EQ(mc_raster2vect_dcode(state, 10), 1);
    EXPECT_EQ(state->selection->count, 0);
    ASSERT_EQ(items->count, 1);
    Item* q = itm_first(items);
    // The replacement is a new item. The old one is still read through p in the coverage loop
    // below, as the shape to be covered.
    ASSERT_NE(q, p);
    int fill_class = -1;
    ASSERT_EQ(poly_fill_class(q, &fill_class), 0);
    EXPECT_EQ(fill_class, 1);
    EXPECT_EQ(itm_poly_void_list(q)->count, 1) << "the widened void is kept";
    // the outline shrunk and the void widened by the 5-mil radius (round corners)
    const double mil2 = double(kMil) * kMil / 1e6;
    // In square mils: the 200 x 150 box loses 5 on each side, 190 x 140 = 26600. The 50 x 50 void
    // grows to 60 x 60 = 3600, less about 21.5 for its four round corners, which leaves about
    // 23021.
    const double expected = (190.0 * 140 - (60.0 * 60 - (4 - 3.141592653589793) * 25)) * mil2;
    // Half a percent is about 115 square mils. A void left at 50 x 50 would be off by about 1079
    // and fail.
    EXPECT_NEAR(poly_item_area(q), expected, expected * 0.005);
    double strokes = 0;
    for (Item* s = itm_first(itm_poly_fill_lines(q)); s; s = itm_next(s))
        ++strokes;
    EXPECT_GT(strokes, 10);
    EXPECT_EQ(itm_poly_fill_settings(q)->word[kFwDcode], 10);
    // every point of the original polygon lies within the stroke radius of
    // some stroke, but for the outer corners, which the round pen rounds
    const std::int32_t half = 5 * kMil;
    // True only inside the 10-mil square at each outer corner, where both coordinates are near an
    // edge. Points along the middle of an edge are still checked.
    auto near_corner = [&](std::int32_t x, std::int32_t y) {
        const bool nx = x < 2 * half || x > 200 * kMil - 2 * half;
        const bool ny = y < 2 * half || y > 150 * kMil - 2 * half;
        return nx && ny;
    };
    int uncovered = 0;
    // The start of 1000 units keeps samples off the outline's left and lower edges. The 7-mil step
    // is smaller than the 10-mil pen, so a bare upright or level band as wide as the pen cannot
    // fall between samples.
    for (std::int32_t x = 1000; x < 200 * kMil; x += 7 * kMil)
        for (std::int32_t y = 1000; y < 150 * kMil; y += 7 * kMil) {
            // Points in the void are not in p, so they need no stroke.
            if (!poly_point_in_item(x, y, p) || near_corner(x, y))
                continue;
            bool covered = false;
            // Stops at the first stroke that reaches the point; two units of slack allow for
            // integer rounding.
            for (Item* s = itm_first(itm_poly_fill_lines(q)); s && !covered; s = itm_next(s))
                covered = geo_point_polyline_distance(x, y, itm_vertices(s), nullptr) <= half + 2;
            uncovered += covered ? 0 : 1;
        }
    EXPECT_EQ(uncovered, 0);
    undo_replay_back(state);
    ASSERT_EQ(items->count, 1);
    EXPECT_EQ(itm_poly_subtype(itm_first(items)), 0) << "undo brings the raster polygon back";
}

TEST_F(PolyR2v, PolygonNarrowerThanTheDcodeStays)
{
    // 8 mils wide less 5 from each side leaves -2, so no outline remains to be filled.
    Item* p = add_polygon(box_ring(0, 0, 8 * kMil, 100 * kMil));
    ASSERT_NE(p, nullptr);
    ref_append_new(state->selection, ref_make_item(items, p));
    plat::expect_box("Raster Polygon to Vector Filled", plat::kDefaultButton);
    EXPECT_EQ(mc_raster2vect_dcode(state, 10), 0);
    EXPECT_EQ(items->count, 1);
    // The same pointer, not just the same count, shows that the polygon was left alone and not
    // rebuilt.
    EXPECT_EQ(itm_first(items), p);
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(PolyR2v, CancelEmptiesThePickList)
{
    Item* p = add_polygon(box_ring(0, 0, 80 * kMil, 100 * kMil));
    ref_append_new(state->selection, ref_make_item(items, p));
    EXPECT_EQ(mc_raster2vect_cancel(state), 1);
    // Only the reference goes; the polygon it pointed to stays in the item list.
    EXPECT_EQ(state->selection->count, 0);
    EXPECT_EQ(itm_first(items), p);
}

}  // namespace

namespace {

// The trace hook is a plain function with no argument for test data, so what it records goes
// through this static vector. It outlives a round, so each round has to clear it first.
std::vector<std::pair<int, int>>& r2v_test_posted()
{
    static std::vector<std::pair<int, int>> posted;
    return posted;
}

// the command's own two macro commands, as posted
void r2v_test_trace(AppState*, int id, int a1, const char*)
{
    // Other posted commands are ignored, so the size check in the test counts these two ids alone.
    if (id == 10611 || id == 10612)
        r2v_test_posted().push_back({id, a1});
}

TEST_F(PolyR2v, CommandAsksOnlyWhenNoMacroPlays)
{
    // Both rounds share one fixture, so the second adds its polygon beside the first.
    for (int macro : {0, 1}) {
        Item* p = add_polygon(box_ring(0, 0, 80 * kMil, 100 * kMil));
        ASSERT_NE(p, nullptr);
        r2v_test_posted().clear();
        cmd_macro_set_trace(r2v_test_trace);
        state->command->macro_running = macro;
        poly_r2v_command(state, 0, 0, 0);
        // Round two begins with done still 1 from round one, so the zero here shows that it has
        // been reset by this point.
        EXPECT_EQ(state->command->done, 0);
        ref_append_new(state->selection, ref_make_item(items, p));
        // a macro plays the answer it recorded: no question then
        if (!macro)
            plat::expect_box("Raster Polygon to Vector Filled", plat::IDOK);
        plat::expect_dialog("DCODE_DLG", {plat::ui::click(1999)});  // its Cancel button
        poly_r2v_command(state, 0, 0, 4);
        poly_r2v_command(state, 0, 0, 3);
        // The flag and the hook are reset before the checks, because a failing ASSERT leaves the
        // test at once.
        state->command->macro_running = 0;
        cmd_macro_set_trace(nullptr);
        EXPECT_EQ(plat::unexpected_report(), "") << "macro " << macro;
        // The opposite check to the one above: it fails if the question or the dialog was expected
        // but never opened.
        EXPECT_TRUE(plat::unused_expectations().empty()) << "macro " << macro;
        ASSERT_EQ(r2v_test_posted().size(), 1u) << "macro " << macro;
        EXPECT_EQ(r2v_test_posted()[0].first, 10612) << "leaving the dialog posts raster2vect_cancel@";
        EXPECT_EQ(state->selection->count, 0);
        EXPECT_EQ(state->command->done, 1);
    }
}

TEST_F(PolyR2v, CommandRefusesWithoutARoundAperture)
{
    // The last index is itself a slot, hence <=. Validity and a non-null entry are tested before
    // the type is read.
    for (int i = 0; i <= apt_table_last_index(state->apertures); ++i)
        if (apt_table_valid_index(state->apertures, i) && apt_table_get(state->apertures, i) &&
            apt_type(apt_table_get(state->apertures, i)) == 1)
            apt_table_clear(state->apertures, i);
    plat::expect_box("Raster Polygon to Vector Filled", plat::kDefaultButton);
    poly_r2v_command(state, 0, 0, 0);
    // Done is already 1 after the opening call, which in the test above leaves it at 0.
    EXPECT_EQ(state->command->done, 1);
    EXPECT_EQ(plat::unexpected_report(), "");
}

}  // namespace
