// Trim commands driven by their events: a polyline trimmer cutting the
// middle of a five-segment net line (two items with the same attributes and
// net; lengths before = after + the span between Boost.Geometry's
// crossings), circle trimmers, the two messages, undo.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "checks/checks.h"
#include "checks/net_records.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/records.h"
#include "oracles/oracles.h"
#include "plat/testdriver.h"
#include "tools/tools.h"
#include "tools/trim.h"

#include "design_fixture.h"
#include "design_snapshot.h"

namespace {

// Points go in multiplied by this and come back out of lines() divided by it, so the tables hold
// small numbers. The division drops the rest: a cut at 27940005 still reads as 2200, one at
// 27939999 reads as 2199.
constexpr std::int32_t kTrMil = 12700;

// Holds one net with a single straight line of six vertices, and drives the trim command the way
// the editor does, through trim_command with event codes. A test calls start() with a command id,
// clicks the trimmer's points, clicks the line to cut it, and reads the result back with lines().
class ToolsTrim : public design_test::StartedDesign {
protected:
    LayerRec* top = nullptr;
    NetRec* net = nullptr;
    int round = -1;
    // Stands in for the design's selection list during a test. It dies with the fixture, so
    // TearDown has to empty it and put the saved pointer back before the fixture goes.
    ListHead selection{};
    ListHead* saved_selection = nullptr;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        saved_selection = state->selection;
        state->selection = &selection;
        state->current_editor = kEditorCam;
        state->settings->undo_on = 1;
        undo_init(state);
        undo_set_recording(1);
        top = lyr_find(state->current_list, 0);
        top->status = 0;
        top->draw_visible = top->flash_visible = 1;
        state->attr->layer = top;
        round = apt_table_find_or_add_shape(state->apertures, 1, 10 * kTrMil, 10 * kTrMil, 0.0, nullptr, nullptr);
        // The net and its line are made with recording at 0, so that one step back in a test
        // undoes a trim and not the fixture's own data.
        undo_push_recording(0);
        net = net_create(state, net_list(state), "N1");
        ListHead* v = vtx_list_new();
        for (int i = 0; i <= 5; ++i)
            vtx_append(v, i * 1000 * kTrMil, 0, 0);
        // The first test looks for this layer, aperture, 0x80 flag and net on both pieces, which
        // shows that a cut carries them over.
        const DrawAttr attr{top, round, 0x80, -1};
        itm_add_line(state, net_items(net), v, &attr, net, 1);
        undo_pop_recording();
        app_snap_object_set(state, 0);
    }
    void TearDown() override
    {
        // A test may stop with a trimmer still current. Event 3 goes out first, while the command
        // still sees the fixture's selection list.
        if (trim_current_trimmer())
            event(3);
        ref_list_unhighlight(&selection);
        ref_release_list(&selection);
        state->selection = saved_selection;
        undo_clear_current(state);
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    // The id picks the trimmer: 360 a polyline, 361 a circle, 362 to 364 the arcs. It has to be in
    // the command record before the start event is sent.
    void start(int id)
    {
        state->command->id = id;
        trim_command(state, 0, 0, kEventStart);
    }
    void event(int e, std::int32_t x = 0, std::int32_t y = 0) { trim_command(state, x * kTrMil, y * kTrMil, e); }
    void click(std::int32_t x, std::int32_t y) { event(kEventPoint, x, y); }
    // Pieces come out in the order of the net's item list, so the expected tables depend on that
    // order as well as on the points.
    std::vector<std::vector<DbPoint>> lines()
    {
        std::vector<std::vector<DbPoint>> out;
        for (Item* it = itm_first(net_items(net)); it; it = itm_next(it)) {
            out.emplace_back();
            for (VertexNode* v = vtx_first(itm_vertices(it)); v; v = vtx_next(v))
                out.back().push_back(DbPoint{v->x / kTrMil, v->y / kTrMil});
        }
        return out;
    }
    static double length(const std::vector<DbPoint>& line)
    {
        double sum = 0;
        for (std::size_t i = 1; i < line.size(); ++i)
            sum += std::hypot(double(line[i].x - line[i - 1].x), double(line[i].y - line[i - 1].y));
        return sum;
    }
};

// Exact match in number of lines, number of vertices, order and direction: a piece with its
// vertices reversed counts as different.
bool tr_same(const std::vector<std::vector<DbPoint>>& a, const std::vector<std::vector<std::pair<int, int>>>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].size() != b[i].size())
            return false;
        for (std::size_t k = 0; k < a[i].size(); ++k)
            if (a[i][k].x != b[i][k].first || a[i][k].y != b[i][k].second)
                return false;
    }
    return true;
}

TEST_F(ToolsTrim, PolylineTrimmerCutsTheMiddleOfTheThirdSegment)
{
    const std::string before = design_test::data_snapshot(state);
    const double length_before = length(lines()[0]);
    start(360);
    // a trimmer crossing the third segment at x 2200 and 2800
    click(2200, -500);
    click(2200, 500);
    click(2800, 500);
    click(2800, -500);
    // After the fourth point this event finishes the polyline and the command moves to sub state
    // 4, where a click picks a segment to cut.
    event(kEventBack);
    ASSERT_NE(trim_current_trimmer(), nullptr);
    EXPECT_EQ(trim_current_trimmer()->kind, kTrimLine);
    EXPECT_EQ(state->command->sub_state, 4);
    // The pick at 2500 is 300 from the trimmer's sides at 2200 and 2800. A larger pick square
    // could touch them, and the click would be answered with a message instead of a cut.
    ASSERT_LT(app_snap_distance(state), 250 * kTrMil) << "the pick square stays clear of the trimmer";
    click(2500, 0);
    const auto after = lines();
    EXPECT_TRUE(tr_same(after, {{{0, 0}, {1000, 0}, {2000, 0}, {2200, 0}}, {{2800, 0}, {3000, 0}, {4000, 0}, {5000, 0}}}));
    ASSERT_EQ(after.size(), 2u);
    for (Item* it = itm_first(net_items(net)); it; it = itm_next(it)) {
        EXPECT_EQ(itm_layer(it), top);
        EXPECT_EQ(itm_aperture(it), round);
        EXPECT_EQ(itm_flags(it) & 0x80, 0x80);
        EXPECT_EQ(itm_owner(it), net) << "the pieces stay in the net";
    }
    if (oracle::HaveBoostGeometry()) {
        // Only the third segment is compared, as the trimmer crosses no other. The crossings at
        // 2200 and 2800 take out 600, and 2200 + 2200 + 600 gives the 5000 of the whole line.
        const oracle::Ring segment{{2000, 0}, {3000, 0}};
        const oracle::Ring trimmer{{2200, -500}, {2200, 500}, {2800, 500}, {2800, -500}};
        const std::vector<oracle::DPoint> cross = oracle::LineIntersections(segment, trimmer);
        ASSERT_EQ(cross.size(), 2u);
        const double removed = std::fabs(cross[1].x - cross[0].x);
        EXPECT_NEAR(length_before, length(after[0]) + length(after[1]) + removed, 1e-6);
    }
    event(kEventEnd);
    // One step back has to take away both pieces and bring back the single line, hence the
    // comparison with the whole data snapshot.
    EXPECT_EQ(undo_replay_back(state), 1);
    EXPECT_EQ(design_test::data_snapshot(state), before) << "undo brings the line back";
}

TEST_F(ToolsTrim, CircleTrimmerBetweenItsCrossingsAndAtAnEnd)
{
    start(361);
    click(2500, 0);
    click(2800, 0);  // radius 300: crossings at 2200 and 2800
    EXPECT_EQ(trim_current_trimmer()->kind, kTrimCircle);
    click(2500, 0);
    EXPECT_TRUE(tr_same(lines(), {{{0, 0}, {1000, 0}, {2000, 0}, {2200, 0}}, {{2800, 0}, {3000, 0}, {4000, 0}, {5000, 0}}}));
    // a new circle about the far end: clicked inside it, the end goes
    event(kEventBack);
    EXPECT_EQ(state->command->sub_state, 0);
    click(5000, 0);
    click(5300, 0);
    // This circle meets the x axis at 4700 and 5300, but the line stops at 5000, so there is one
    // crossing. The click at 4850 lies between it and the line's end, and 4700..5000 goes.
    click(4850, 0);
    EXPECT_TRUE(tr_same(lines(), {{{0, 0}, {1000, 0}, {2000, 0}, {2200, 0}}, {{2800, 0}, {3000, 0}, {4000, 0}, {4700, 0}}}));
}

// The three arc trimmers, each drawn as the left half of the circle of
// radius 300 about (2500, 0): centre-angle (centre, start on top, end angle
// below), three points (top, bottom, through the left), two points (top and
// bottom: their circle of that diameter). The arc crosses the line only at
// 2200: a click right of it removes 2200..3000 (a whole circle would stop at
// 2800), a click left of it 2000..2200.
TEST_F(ToolsTrim, ArcTrimmersCutOnlyWhereTheArcCrosses)
{
    struct Row {
        const char* what;
        int id;
        std::vector<std::pair<std::int32_t, std::int32_t>> points;
        std::int32_t click_x;
        std::vector<std::vector<std::pair<int, int>>> expected;
    };
    const std::vector<std::vector<std::pair<int, int>>> right = {{{0, 0}, {1000, 0}, {2000, 0}, {2200, 0}},
                                                                 {{3000, 0}, {4000, 0}, {5000, 0}}};
    const std::vector<std::vector<std::pair<int, int>>> left = {{{0, 0}, {1000, 0}, {2000, 0}},
                                                                {{2200, 0}, {3000, 0}, {4000, 0}, {5000, 0}}};
    // In the second row the end point is 900 below the centre and the arc still crosses at 2200:
    // the second point fixes the radius of 300, the third gives only a direction.
    const Row rows[] = {
        {"centre-angle", 362, {{2500, 0}, {2500, 300}, {2500, -300}}, 2500, right},
        {"centre-angle, left", 362, {{2500, 0}, {2500, 300}, {2500, -900}}, 2050, left},
        {"three points", 363, {{2500, 300}, {2500, -300}, {2200, 0}}, 2500, right},
        {"three points, left", 363, {{2500, 300}, {2500, -300}, {2200, 0}}, 2050, left},
        {"two points", 364, {{2500, 300}, {2500, -300}}, 2500, right},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        start(row.id);
        for (auto [x, y] : row.points)
            click(x, y);
        ASSERT_NE(trim_current_trimmer(), nullptr);
        EXPECT_EQ(trim_current_trimmer()->kind, kTrimArc);
        EXPECT_EQ(state->command->sub_state, 4);
        click(row.click_x, 0);
        EXPECT_TRUE(tr_same(lines(), row.expected));
        // Each row has to leave the uncut line behind, because the next one cuts the same segment
        // and compares the complete result. One step back is enough for that.
        event(3);
        undo_replay_back(state);
        EXPECT_EQ(lines().size(), 1u) << "undo restores the line";
    }
}

TEST_F(ToolsTrim, MessagesForACrossingSquareAndForMissedSegments)
{
    start(361);
    click(2500, 0);
    click(2800, 0);
    // The box has to be announced before the click that raises it. The point (2800, 0) lies on the
    // circle itself, so the pick square crosses the trimmer and the pick is ignored.
    plat::expect_box("Selection Ignored - Search Window Cannot Cross Trimmer", plat::IDOK);
    click(2800, 0);
    EXPECT_EQ(lines().size(), 1u) << "nothing trimmed";
    // The circle meets only the segment 2000..3000. The misses at 500 and 1500 pass with no box
    // announced; the third miss, at 3800, brings the message.
    click(500, 0);
    click(1500, 0);
    plat::expect_box("Select Line Segments that Cross Trimmer", plat::IDOK);
    click(3800, 0);
    EXPECT_EQ(lines().size(), 1u);
}

}  // namespace
