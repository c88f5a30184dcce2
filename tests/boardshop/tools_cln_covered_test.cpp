// Remove Covered Data: of two identical pads the first goes; a pad half under
// a polygon stays, one inside a plain polygon or inside the union of two
// touching lines goes; selected objects never go nor cover; move mode leaves
// an Off "From_" layer; a cancel rolls the layer back; on random boards every
// removed object lies in the kept data's union grown by the tolerance
// (Clipper).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "aperture/aperture.h"
#include "model/records.h"
#include "oracles/oracles.h"
#include "plat/testdriver.h"
#include "tools/tools.h"

#include "edit_add_fixture.h"

namespace {

constexpr std::int32_t kCvtMil = edit_add_test::kMil;

// Sets up round 10 mil pads and round 8 mil lines on the top layer. A pad centred on a line
// therefore sticks out by 5 - 4 = 1 mil on each side, the figure that the tolerance cases turn on.
class ToolsCoveredData : public edit_add_test::Fixture {
protected:
    // Table indexes, not D-codes. The names give the sizes in mils: d8 is the index of D-code 11.
    int d10 = -1, d8 = -1;
    void SetUp() override
    {
        edit_add_test::Fixture::SetUp();
        d10 = apt_index_of_dcode(10);
        d8 = apt_index_of_dcode(11);
        // round 10 mil pads, round 8 mil lines
        ASSERT_EQ(apt_table_define(state->apertures, d10, 1, 10 * kCvtMil, 10 * kCvtMil, 0.0, 0, nullptr, nullptr), 1);
        ASSERT_EQ(apt_table_define(state->apertures, d8, 1, 8 * kCvtMil, 8 * kCvtMil, 0.0, 0, nullptr, nullptr), 1);
        // While this flag is set the runs need no scripted dialogs. Tests that script a dialog
        // clear it first and set it again afterwards.
        state->command->macro_running = 1;
    }
    void TearDown() override
    {
        state->command->macro_running = 0;
        pad_list_delete_all(state, dsn_pad_list(state), 1);
        itm_list_delete_all(state, dsn_item_list(state), 1);
        edit_add_test::Fixture::TearDown();
    }
    PadNode* pad(std::int32_t x, std::int32_t y)
    {
        return pad_create(state, dsn_pad_list(state), x, y, top, d10, nullptr, 1);
    }
    Item* line(std::vector<std::pair<std::int32_t, std::int32_t>> points)
    {
        ListHead* v = vtx_list_new();
        for (auto [x, y] : points)
            vtx_append(v, x, y, 0);
        const DrawAttr a{top, d8, 0, -1};
        return itm_add_line(state, dsn_item_list(state), v, &a, nullptr, 1);
    }
    Item* square(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
    {
        // The ring repeats its first corner at the end, so a square has five vertices. It is drawn
        // with no aperture (-1).
        ListHead* ring = vtx_list_new();
        const std::int32_t c[][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
        for (const auto& p : c)
            vtx_append(ring, p[0], p[1], 0);
        const DrawAttr a{top, -1, 0, -1};
        return itm_add_poly(state, dsn_item_list(state), ring, &a, 1, 0, nullptr, 1);
    }
    std::vector<PadNode*> pads_on(LayerRec* layer)
    {
        std::vector<PadNode*> out;
        for (auto* p = static_cast<PadNode*>(dsn_pad_list(state)->first); p; p = p->next)
            if (p->layer == layer)
                out.push_back(p);
        return out;
    }
    // The pointer is only compared, never followed, so this may be asked about a pad that a run
    // has already removed.
    bool has_pad(PadNode* pad)
    {
        const auto all = pads_on(top);
        return std::find(all.begin(), all.end(), pad) != all.end();
    }
    int lines_on(LayerRec* layer)
    {
        int n = 0;
        // Counts items of the line kind only; polygons and circles on the layer do not add to it.
        for (Item* i : items())
            n += i->layer == layer && itm_kind(i) == kItemLine ? 1 : 0;
        return n;
    }
};

TEST_F(ToolsCoveredData, OfTwoIdenticalPadsTheFirstGoes)
{
    PadNode* first = pad(0, 0);
    PadNode* second = pad(0, 0);
    PadNode* apart = pad(100 * kCvtMil, 0);
    // The first number is the tolerance and the last one selects move mode. Zero tolerance is
    // enough here because the two pads coincide.
    ASSERT_EQ(cln_covered_data_layers(state, 0, 0, 0, 0), 1);
    const auto left = pads_on(top);
    EXPECT_EQ(left.size(), 2u);
    EXPECT_FALSE(std::find(left.begin(), left.end(), first) != left.end()) << "the first tested is removed";
    // Once the first pad is gone nothing covers the second, so one of the pair survives.
    EXPECT_TRUE(has_pad(second));
    EXPECT_TRUE(has_pad(apart));
}

TEST_F(ToolsCoveredData, PadsUnderGraphicsByTheQuickAndTheUnionTest)
{
    // a plain polygon 100 mils square at the origin
    square(0, 0, 100 * kCvtMil, 100 * kCvtMil);
    // Spans 45 to 55 mils on both axes, well within the polygon's 0 to 100.
    PadNode* inside = pad(50 * kCvtMil, 50 * kCvtMil);
    // Centred on the polygon's left edge, so it spans -5 to 5 mils in x and half of it is outside.
    PadNode* half = pad(0, 50 * kCvtMil);
    // two touching 8 mil lines meeting at (300, 0); a 6 mil wide pad would
    // stick out, so this 10 mil pad only fits inside with the tolerance
    line({{200 * kCvtMil, 0}, {300 * kCvtMil, 0}});
    line({{300 * kCvtMil, 0}, {300 * kCvtMil, 100 * kCvtMil}});
    PadNode* corner = pad(300 * kCvtMil, 0);
    PadNode* on_line = pad(250 * kCvtMil, 0);
    // without the pads-by-graphics flag the graphics cover nothing
    ASSERT_EQ(cln_covered_data_layers(state, 0, 0, 0, 0), 1);
    // All four pads are still there, even the one wholly inside the polygon.
    EXPECT_EQ(pads_on(top).size(), 4u);
    // a pad 10 mils round on an 8 mil line sticks out by 1 mil each side
    ASSERT_EQ(cln_covered_data_layers(state, 1 * kCvtMil / 2, 1, 0, 0), 1);
    EXPECT_FALSE(has_pad(inside)) << "wholly inside a plain polygon";
    EXPECT_TRUE(has_pad(half)) << "half under a polygon";
    EXPECT_TRUE(has_pad(corner)) << "1 mil out is beyond half a mil";
    EXPECT_TRUE(has_pad(on_line));
    // The tolerance is set slightly above the 1 mil overhang instead of exactly on it, so the
    // result does not hang on the last unit of a round outline.
    ASSERT_EQ(cln_covered_data_layers(state, 1 * kCvtMil + 100, 1, 0, 0), 1);
    EXPECT_FALSE(has_pad(corner)) << "in the union of two touching lines grown by the tolerance";
    EXPECT_FALSE(has_pad(on_line));
    // This pad sticks out by 5 mils, far beyond both tolerances.
    EXPECT_TRUE(has_pad(half));
    EXPECT_EQ(lines_on(top), 2);
}

// A pad on the inner corner of an L-shaped polygon lies inside the polygon's
// box and touches its outline, but a quarter of it is outside: it stays.
TEST_F(ToolsCoveredData, APadAcrossAnInnerCornerStays)
{
    ListHead* ring = vtx_list_new();
    // Corners in mils, with the first repeated to close the ring. The quarter above 50 in both x
    // and y is cut out, and that is where the corner pad's outer quarter falls.
    const int c[][2] = {{0, 0}, {100, 0}, {100, 50}, {50, 50}, {50, 100}, {0, 100}, {0, 0}};
    for (const auto& p : c)
        vtx_append(ring, p[0] * kCvtMil, p[1] * kCvtMil, 0);
    const DrawAttr a{top, -1, 0, -1};
    itm_add_poly(state, dsn_item_list(state), ring, &a, 1, 0, nullptr, 1);
    PadNode* corner = pad(50 * kCvtMil, 50 * kCvtMil);
    // Spans 20 to 30 mils, clear of the outline on every side, so it goes even at zero tolerance.
    // It shows that the polygon does cover pads in this run.
    PadNode* inside = pad(25 * kCvtMil, 25 * kCvtMil);
    ASSERT_EQ(cln_covered_data_layers(state, 0, 1, 0, 0), 1);
    EXPECT_TRUE(has_pad(corner));
    EXPECT_FALSE(has_pad(inside));
}

TEST_F(ToolsCoveredData, SelectedObjectsNeverGoNorCover)
{
    PadNode* a = pad(0, 0);
    PadNode* b = pad(0, 0);
    // Selection is set through a reference to the pad. The reference belongs to the test and is
    // released below.
    ItemRef* ra = ref_make_pad(a);
    ref_set_highlight(ra, 1);
    ASSERT_EQ(cln_covered_data_layers(state, 0, 0, 0, 0), 1);
    EXPECT_TRUE(has_pad(a)) << "selected: never removed";
    EXPECT_TRUE(has_pad(b)) << "a selected pad covers nothing";
    // The highlight is cleared before the next run, so that this pad counts as an ordinary one
    // again and the pair loses a member.
    ref_set_highlight(ra, 0);
    ref_release(ra);
    // a line covered by an identical one goes; the graphics test runs too
    line({{0, 100 * kCvtMil}, {50 * kCvtMil, 100 * kCvtMil}});
    // Covered without being equal: it spans 10 to 20 mils within the 0 to 50 of the line before
    // it.
    line({{10 * kCvtMil, 100 * kCvtMil}, {20 * kCvtMil, 100 * kCvtMil}});
    ASSERT_EQ(cln_covered_data_layers(state, 0, 0, 0, 0), 1);
    EXPECT_EQ(pads_on(top).size(), 1u);
    EXPECT_EQ(lines_on(top), 1);
}

TEST_F(ToolsCoveredData, MoveModeLeavesAnOffFromLayer)
{
    // "From_" and these 15 characters make 20. Cut at 15, only the first ten of the layer's own
    // name remain: "From_Copper_Top".
    std::snprintf(top->name, sizeof top->name, "%s", "Copper_Top_Long");
    pad(0, 0);
    PadNode* kept = pad(0, 0);
    ASSERT_EQ(cln_covered_data_layers(state, 0, 0, 0, 1), 1);
    LayerRec* from = lyr_find_by_name(state->current_list, "From_Copper_Top");
    ASSERT_NE(from, nullptr) << "the name is cut at 15 characters";
    // Status 1 is Off; the On layers counted further down have status 0.
    EXPECT_EQ(from->status, 1);
    // The removed pad is moved here instead of being deleted, so the two layers together still
    // hold both pads.
    EXPECT_EQ(pads_on(from).size(), 1u);
    EXPECT_EQ(pads_on(top).size(), 1u);
    EXPECT_TRUE(has_pad(kept));
    // nothing found: still an empty, Off layer for every On layer
    const int before = lyr_max_number(state->current_list);
    // Counted before the second run, which adds one layer for each On layer. The "From_" layer
    // left by the first run is Off and so gets none of its own.
    int on = 0;
    for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
        on += l->status == 0 ? 1 : 0;
    ASSERT_EQ(cln_covered_data_layers(state, 0, 0, 0, 1), 1);
    EXPECT_EQ(lyr_max_number(state->current_list), before + on);
}

TEST_F(ToolsCoveredData, ACancelRollsTheLayerBack)
{
    // Three vertices, so the run splits this line into two-point pieces before testing. The
    // rollback has to undo that split as well as any removal.
    line({{0, 0}, {100 * kCvtMil, 0}, {100 * kCvtMil, 100 * kCvtMil}});
    pad(0, 0);
    pad(0, 0);
    // Cleared so that the meter dialog comes up and its cancel button can be clicked.
    state->command->macro_running = 0;
    // Both answers are queued before the call, because the run opens the meter and the message box
    // itself and returns only when it is over.
    plat::expect_dialog("MeterDlgBox", {plat::ui::click(plat::IDCANCEL)});
    plat::expect_box("Command aborted!", plat::IDOK);
    // A cancelled run answers 0, where a finished one answers 1.
    EXPECT_EQ(cln_covered_data_layers(state, 0, 0, 0, 0), 0);
    state->command->macro_running = 1;
    EXPECT_EQ(pads_on(top).size(), 2u);
    ASSERT_EQ(lines_on(top), 1) << "the exploded line is whole again";
    EXPECT_EQ(vtx_count(itm_vertices(items().front())), 3);
    // Nothing left in the queue shows that both the meter and the message box really appeared.
    EXPECT_EQ(plat::unused_expectations().size(), 0u);
}

TEST_F(ToolsCoveredData, TheDialogKeepsItsChoicesAndRefusesANegativeTolerance)
{
    state->command->macro_running = 0;
    using plat::ui::call;
    using plat::ui::type;
    const auto press = [](int id) { return plat::ui::click(id); };
    // Puts the dialog's defaults back, so that the first opening does not depend on choices kept
    // from an earlier one.
    cvd_rearm_defaults();
    // The script reads the defaults, then accepts with -1, which brings up the message box and
    // leaves the dialog open. It then enters 2, changes the choices and accepts again.
    plat::expect_dialog("CVD_DATA_REMOVAL_INIT",
                        {call([](plat::HWND d) {
                             char text[32] = "";
                             plat::GetDlgItemText(d, 5001, text, sizeof text);
                             EXPECT_STREQ(text, "0.1");
                             EXPECT_EQ(plat::IsDlgButtonChecked(d, 5008), plat::BST_CHECKED);
                             EXPECT_EQ(plat::IsDlgButtonChecked(d, 5005), plat::BST_CHECKED);
                         }),
                         type(5001, "-1"), press(5009), type(5001, "2"), press(5003), press(5007), press(5006),
                         press(5009)});
    plat::expect_box("Tolerance must be a positive numeric value!", plat::IDOK);
    // The accepted dialog answers with the chosen 5006, not with the pressed 5009. The second
    // opening, left through 5010, answers 5010.
    EXPECT_EQ(cln_covered_data_dialog(state), 5006);
    // The defaults are not rearmed in between, so this opening must show the tolerance and choices
    // accepted above.
    plat::expect_dialog("CVD_DATA_REMOVAL_INIT", {call([](plat::HWND d) {
                                                      char text[32] = "";
                                                      plat::GetDlgItemText(d, 5001, text, sizeof text);
                                                      EXPECT_STREQ(text, "2");
                                                      EXPECT_EQ(plat::IsDlgButtonChecked(d, 5003), plat::BST_CHECKED);
                                                      EXPECT_EQ(plat::IsDlgButtonChecked(d, 5007), plat::BST_CHECKED);
                                                  }),
                                                  press(5010)});
    EXPECT_EQ(cln_covered_data_dialog(state), 5010);
    EXPECT_EQ(plat::unused_expectations().size(), 0u);
    state->command->macro_running = 1;
}

TEST_F(ToolsCoveredData, AWindowRunUsesTheStoredWindow)
{
    pad(0, 0);
    pad(0, 0);
    pad(500 * kCvtMil, 0);
    PadNode* outside = pad(500 * kCvtMil, 0);
    // The corners are given with the larger values first. The stored window comes back in order,
    // with minx at -100 mils and maxy at 100.
    cln_window_set(100 * kCvtMil, 100 * kCvtMil, -100 * kCvtMil, -100 * kCvtMil);
    const Box w = cln_window_get();
    EXPECT_EQ(w.minx, -100 * kCvtMil);
    EXPECT_EQ(w.maxy, 100 * kCvtMil);
    ASSERT_EQ(cln_covered_data_window(state, 0, 0, 0, 0), 1);
    // Only the pair at the origin is in the window and loses one pad. The equally identical pair
    // at 500 mils keeps both, so 4 - 1 = 3 remain.
    EXPECT_EQ(pads_on(top).size(), 3u);
    EXPECT_TRUE(has_pad(outside));
}

// Small candidates share one bucket: items under 49 units (a 10-unit line)
// are tested without a zero bucket width.
TEST_F(ToolsCoveredData, TinyGraphicsAreTested)
{
    // No aperture, so the line takes its width of 2 units from the last field and stays far below
    // the 49 units.
    const DrawAttr a{top, -1, 0, 2};
    for (int k = 0; k < 2; ++k) {
        ListHead* v = vtx_list_new();
        vtx_append(v, 0, 0, 0);
        vtx_append(v, 10, 0, 0);
        itm_add_line(state, dsn_item_list(state), v, &a, nullptr, 1);
    }
    ASSERT_EQ(cln_covered_data_layers(state, 0, 0, 0, 0), 1);
    // The two lines are identical, so one being gone proves that they were really compared.
    EXPECT_EQ(lines_on(top), 1);
}

// A drawn circle (8 mil pen, radius 1 mil: a 5 mil disc) under the ends of
// two touching 8 mil lines sticks out of their round ends by 1 mil: it goes
// only when the tolerance reaches that far; half off a line it stays.
TEST_F(ToolsCoveredData, ACircleUnderALinesEnd)
{
    // Position and tolerance are in database units; stays says whether the circle must outlive the
    // run.
    struct Case {
        std::int32_t x, y, tolerance;
        bool stays;
    };
    // In the last row the disc's centre is 4 mils above the axis, so it spans -1 to 9 mils in y
    // while the line reaches only 4. It sticks out by 5 mils, past the tolerance.
    const Case cases[] = {
        {0, 0, kCvtMil / 2, true},
        {0, 0, kCvtMil + 100, false},
        {100 * kCvtMil, 0, kCvtMil + 100, false},
        {50 * kCvtMil, 4 * kCvtMil, kCvtMil + 100, true},
    };
    const DrawAttr a{top, d8, 0, -1};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x / kCvtMil) + "," + std::to_string(c.y / kCvtMil) + " tolerance " +
                     std::to_string(c.tolerance));
        // A circle that stays would otherwise be carried over into the next case and counted
        // there.
        itm_list_delete_all(state, dsn_item_list(state), 1);
        line({{0, 0}, {100 * kCvtMil, 0}});
        line({{100 * kCvtMil, 0}, {100 * kCvtMil, 100 * kCvtMil}});
        ASSERT_NE(itm_add_circle(state, dsn_item_list(state), c.x, c.y, kCvtMil, &a, nullptr, 1), nullptr);
        // The pads-by-graphics flag is off: graphics are tested against graphics without it.
        ASSERT_EQ(cln_covered_data_layers(state, c.tolerance, 0, 0, 0), 1);
        int circles = 0;
        for (Item* i : items())
            circles += itm_kind(i) == kItemCircle ? 1 : 0;
        EXPECT_EQ(circles, c.stays ? 1 : 0);
        EXPECT_EQ(lines_on(top), 2);
    }
}

// ---- random boards against Clipper -----------------------------------------

oracle::Paths cvt_stroke(const std::vector<std::pair<std::int32_t, std::int32_t>>& pts, double half)
{
    oracle::Path p;
    for (auto [x, y] : pts)
        p.push_back({x, y});
    // A pad is a single point. A second point one unit away gives the path a length, so that the
    // round offset turns it into a disc.
    if (p.size() == 1)
        p.push_back({p[0].X + 1, p[0].Y});
    return oracle::Offset({p}, half, oracle::JoinRound, oracle::EndOpenRound, 2.0, 0.25);
}

// Shoelace sum over all loops. Clipper gives holes the opposite direction, so they subtract from
// the total, and the absolute value is taken only at the end.
double cvt_area(const oracle::Paths& loops)
{
    double area = 0;
    for (const oracle::Path& loop : loops)
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const oracle::IntPoint& a = loop[i];
            const oracle::IntPoint& b = loop[(i + 1) % loop.size()];
            area += (double(a.X) * double(b.Y) - double(b.X) * double(a.Y)) / 2;
        }
    return std::abs(area);
}

using CvtShape = std::tuple<int, std::vector<std::pair<std::int32_t, std::int32_t>>>;  // 0 pad, 1 line

TEST_F(ToolsCoveredData, RandomBoardsRemoveOnlyWhatTheKeptDataCovers)
{
    KORVEL_NEED_ORACLE(Clipper, "polyclipping");
    // The fixed seed gives the same boards on every run with the same library.
    std::mt19937 rng(4711);
    const std::int32_t tolerance = kCvtMil;
    const double slack = 30;  // arc approximation of both engines
    int removed_total = 0;
    for (int board = 0; board < 6; ++board) {
        pad_list_delete_all(state, dsn_pad_list(state), 1);
        itm_list_delete_all(state, dsn_item_list(state), 1);
        // Twelve tries at short lines in a field of 60 by 60 mils keep the boards crowded enough
        // for objects to cover each other.
        std::uniform_int_distribution<std::int32_t> at(0, 60), step(-12, 12);
        std::vector<CvtShape> before;
        for (int k = 0; k < 12; ++k) {
            const std::int32_t x = at(rng) * kCvtMil, y = at(rng) * kCvtMil;
            const std::int32_t x2 = x + step(rng) * kCvtMil, y2 = y + step(rng) * kCvtMil;
            // A line of zero length is skipped together with its two pads.
            if (x2 == x && y2 == y)
                continue;
            line({{x, y}, {x2, y2}});
            before.push_back({1, {{x, y}, {x2, y2}}});
            // pads on and near the line
            for (int j = 0; j < 2; ++j) {
                // Picks a point along the line, then shifts it by up to 12 / 6 = 2 mils on each
                // axis. Some pads thus fall within the tolerance and others stick out too far.
                const double f = std::uniform_real_distribution<double>(0, 1)(rng);
                const std::int32_t px = x + std::int32_t(f * (x2 - x)) + step(rng) * kCvtMil / 6;
                const std::int32_t py = y + std::int32_t(f * (y2 - y)) + step(rng) * kCvtMil / 6;
                pad(px, py);
                before.push_back({0, {{px, py}}});
            }
        }
        ASSERT_EQ(cln_covered_data_layers(state, tolerance, 1, 1, 0), 1);
        std::vector<CvtShape> after;
        for (PadNode* p : pads_on(top))
            after.push_back({0, {{p->x, p->y}}});
        for (Item* i : items()) {
            std::vector<std::pair<std::int32_t, std::int32_t>> pts;
            for (VertexNode* v = vtx_first(itm_vertices(i)); v; v = vtx_next(v))
                pts.emplace_back(v->x, v->y);
            after.push_back({1, pts});
        }
        oracle::Paths kept;
        for (const CvtShape& s : after) {
            // Half widths are 5 mils for pads and 4 for lines. The kept shapes are grown by the
            // tolerance and also by the slack, so arc rounding cannot make a covered object look
            // uncovered.
            const double half = (std::get<0>(s) == 0 ? 5 : 4) * double(kCvtMil);
            kept = oracle::Clip(kept, cvt_stroke(std::get<1>(s), half + tolerance + slack), oracle::Union);
        }
        // Each object kept is struck off once matched, so duplicates pair up one for one: of two
        // identical pads with one left, the other counts as removed.
        std::vector<CvtShape> rest = after;
        for (const CvtShape& s : before) {
            auto found = std::find(rest.begin(), rest.end(), s);
            if (found != rest.end()) {
                rest.erase(found);
                continue;
            }
            // A line may come back with its ends swapped, which is still the same line.
            auto reversed = s;
            std::reverse(std::get<1>(reversed).begin(), std::get<1>(reversed).end());
            found = std::find(rest.begin(), rest.end(), reversed);
            if (found != rest.end()) {
                rest.erase(found);
                continue;
            }
            ++removed_total;
            const double half = (std::get<0>(s) == 0 ? 5 : 4) * double(kCvtMil);
            // The removed object is shrunk by the slack for the same reason. What then lies
            // outside the kept union must be under one square unit.
            const oracle::Paths own = cvt_stroke(std::get<1>(s), half - slack);
            EXPECT_LT(cvt_area(oracle::Clip(own, kept, oracle::Difference)), 1.0)
                << "board " << board << ": a removed " << (std::get<0>(s) == 0 ? "pad" : "line") << " at "
                << std::get<1>(s)[0].first << ", " << std::get<1>(s)[0].second << " was not covered";
        }
    }
    // Without any removals the check above would never run and the test would pass for nothing.
    EXPECT_GT(removed_total, 5) << "the boards exercise the removal";
}

}  // namespace
