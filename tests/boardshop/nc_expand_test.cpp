// NC path expansion: the hit pitch, drilled circles and slots, both forms of
// milled circles, pilot holes made once, a route without compensation, and
// compensated routes checked against shapely; the mill output grid.
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "aperture_shape_util.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_expand.h"
#include "nc/nc_records.h"
#include "test_tools.h"

#include "model_journal_util.h"

#include <gtest/gtest.h>

namespace {

// Builds drill and mill paths on a journal layer, expands them into lists of tool locations and
// compares those lists with worked-out positions. The fixture supplies the layer, its path list
// and a tool table; a test sets tool sizes and, where the output grid or circle form matters, slot
// 2 of the format settings before it expands, because the expansion reads both. Short lists are
// compared as text, while offset routes are sampled and measured against the drawn contour by a
// Python script. Some tests skip the full expansion and call the copy, snap, compensation or arc
// clean-up step directly. Lengths are in units of 12,700 to the mil, or 500 to the micrometre.
constexpr std::int32_t kNcxtMil = 12700;

// Gives each test the layer's own path list and a fresh tool table. The format settings belong to
// the shared state, so they are saved in SetUp and put back in TearDown; a test may change them
// freely without affecting the next one.
class NcExpand : public ::testing::Test {
protected:
    void SetUp() override
    {
        apt_test::engine();
        s = model_test::journal_state("NcExpand");
        layer = lyr_find(s->current_list, 0);
        ASSERT_NE(layer, nullptr);
        paths = lyr_nc_paths(layer);
        undo_clear_all(s);
        undo_pop_recording();
        undo_set_recording(0);
        table = nc_tbl_add(s, &tables, 1, 1, "T");
        ASSERT_NE(table, nullptr);
        // The table is created on the fixture's local list and must leave it before the layer gets
        // it, so that it is not linked in two places. The fixture keeps the pointer and frees the
        // table itself in TearDown.
        nc_list_unlink(&tables, table);
        lyr_put_tool_table(layer, table);
        saved = s->settings->formats;
    }
    void TearDown() override
    {
        s->settings->formats = saved;
        undo_clear_all(s);
        undo_set_recording(0);
        // The paths go first, while the layer still has its tool table. The table is then detached
        // from the layer and only after that freed, or the layer would be left with a pointer to
        // freed memory.
        nc_path_list_release(s, layer, paths);
        lyr_put_tool_table(layer, nullptr);
        nc_tbl_free(&table);
    }
    // Finds or adds the tool by reference, so calling it again for the same reference changes the
    // size instead of adding a second tool.
    void tool(int ref, std::int32_t size) { nc_tool_set_size(nc_tool_find_or_add_ref(table, ref), size); }
    // The path is put into the layer's list at its sorted place, which need not be the end. The
    // list owns it from here on; tests do not free it themselves.
    NcPath* add(int kind, int ref)
    {
        NcPath* p = nc_path_new(s, kind, ref, 0, 0, 0, 0, 0);
        nc_path_insert_sorted(s, paths, p);
        return p;
    }
    // The centre has different x and y values, so an exchange of the two coordinates shows up in
    // the expected positions. The path uses tool 1, whose size has to be set before the expansion.
    NcPath* circle(int kind, std::int32_t r, int outside, int dir)
    {
        NcPath* p = add(kind, 1);
        nc_path_set_circle(p, 1000000, 2000000, r, outside, dir);
        return p;
    }
    AppState* s = nullptr;
    LayerRec* layer = nullptr;
    ListHead* paths = nullptr;
    NcToolTable* table = nullptr;
    ListHead tables{nullptr, nullptr, 0};
    OutputFormats saved{};
};

std::vector<NcLoc*> ncxt_locs(ListHead* list)
{
    std::vector<NcLoc*> out;
    for (auto* l = list ? static_cast<NcLoc*>(list->first) : nullptr; l; l = l->next)
        out.push_back(l);
    return out;
}

// Writes each location as kind@x,y and, if it has arc data, the centre, radius and direction. The
// kinds met here are 0 a point, 2 an arc, 3 a tab, 4 the extraction, 5 a plunge, 6 a plunge that
// starts an arc, 7 a pilot hole and 8 a perforation hole. A line or arc record holds its start;
// its end is the position of the next element. Direction 1 is clockwise, 0 counter-clockwise.
std::string ncxt_text(ListHead* list)
{
    std::string out;
    for (NcLoc* l : ncxt_locs(list)) {
        out += std::to_string(l->kind) + "@" + std::to_string(l->x) + "," + std::to_string(l->y);
        if (NcArcData* a = nc_arc_data(l))
            out += "c" + std::to_string(a->cx) + "," + std::to_string(a->cy) + "r" + std::to_string(a->radius) + "d" +
                   std::to_string(a->direction);
        out += ";";
    }
    return out;
}

// With a cusp h of 6,350 the pitch is the chord 2 * sqrt(h * (tool - h)), cut to a whole number.
// For the 50 mil tool that is 2 * sqrt(6,350 * 628,650) = 126,363. One unit above half a mil still
// gives 159, but at 6,350 the root is 0 and below it there is none, so the pitch falls back to
// 25,400.
TEST(NcExpandPitch, PitchLeavesHalfAMilCusp)
{
    const struct {
        const char* name;
        std::int32_t tool;
        std::int32_t pitch;
    } cases[] = {
        {"50 mil", 635000, 126363}, {"20 mil", 254000, 79311}, {"half a mil", 6350, 25400},
        {"one unit more", 6351, 159}, {"no tool", 0, 25400},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nc_hit_pitch(c.tool), c.pitch) << c.name;
}

// Hits of a drilled circle lie on the circle of the tool's centre, one chord
// of C / n apart (spread evenly when the chord formula has no answer).
TEST_F(NcExpand, DrilledCircleHitsTable)
{
    // Half the tool is 317,500 and the hits lie on a circle of radius r = radius - 317,500. Their
    // number is the truncated 2 pi r / 126,363, plus 1. Radius 347,500 gives r = 30,000 and
    // 188,495 / 126,363 + 1 = 2 hits. Radius 300,000 gives r = -17,500, a quotient of 0 and one
    // hit below the centre; radius 10 gives a negative count and so no hit.
    tool(1, 635000);
    const struct {
        const char* name;
        std::int32_t radius;
        int hits;              // -1: not checked
        std::int32_t first_y;  // of the first hit, from the centre
        // Filled in for two and three hits, where C / n is longer than the diameter and no chord
        // of that length exists. With r = 45,000 and three hits, C / n is 94,247 against a
        // diameter of 90,000, so the hits stand 120 degrees apart and the chord is 45,000 *
        // sqrt(3).
        double chord;          // between neighbouring hits; 0 unchecked
    } cases[] = {
        {"radius 0: the centre", 0, 1, 0, 0},
        {"just below the tool: one hit under the centre", 300000, 1, -17500, 0},
        {"far below the tool: no hit", 10, 0, 0, 0},
        {"two hits opposite", 347500, 2, 30000, 60000},
        {"three hits at 120 degrees", 362500, 3, 45000, 45000 * std::sqrt(3.0)},
        {"many hits", 2317500, -1, 2000000, 0},
    };
    for (const auto& c : cases) {
        NcPath* p = circle(8, c.radius, 0, 0);
        ASSERT_EQ(nc_path_expand(s, layer, p), 1) << c.name;
        std::vector<NcLoc*> hits = ncxt_locs(nc_path_locs(p));
        if (c.hits >= 0) {
            ASSERT_EQ(int(hits.size()), c.hits) << c.name;
        }
        if (!hits.empty()) {
            EXPECT_EQ(hits[0]->x, 1000000) << c.name;
            EXPECT_EQ(hits[0]->y, 2000000 + c.first_y) << c.name;
        }
        const double r = c.radius - 317500;
        const double circumference = std::trunc(r * 6.283185307179586);
        // With no hits this divides by a floating-point zero, which is harmless since the loop
        // below then does not run. For the large circle it gives 12,566,370 / 100, or 125,663.
        const double each = c.chord ? c.chord : std::trunc(circumference / double(hits.size()));
        // Compares neighbours in list order only. The gap from the last hit back to the first is
        // left out: chords of length C / n span slightly more than 1 / n of the circle each, so
        // that closing gap comes out a little shorter than the others.
        for (std::size_t i = 1; i < hits.size(); ++i) {
            EXPECT_NEAR(std::hypot(hits[i]->x - 1000000.0, hits[i]->y - 2000000.0), std::fabs(r), 1.0) << c.name;
            EXPECT_NEAR(std::hypot(double(hits[i]->x - hits[i - 1]->x), double(hits[i]->y - hits[i - 1]->y)), each,
                        2.0)
                << c.name << " hit " << i;
        }
        for (NcLoc* h : hits)
            EXPECT_EQ(h->kind, 0) << c.name;
        EXPECT_EQ(p->changed, 0) << c.name;
    }
    // 2 pi r / pitch + 1 hits round the large circle
    NcPath* big = circle(8, 2317500, 0, 0);
    nc_path_expand(s, layer, big);
    // Integer division is intended: 12,566,370 / 126,363 is 99, and one more makes 100 hits, so
    // the spacing stays below the pitch.
    EXPECT_EQ(nc_path_locs(big)->count, int(std::trunc(2000000 * 6.283185307179586)) / 126363 + 1);
}

TEST_F(NcExpand, DrilledSlotHitsTable)
{
    // The 50 mil tool has a pitch of 126,363, and a slot gets length / pitch + 1 gaps. A length of
    // 450,001 gives 3 + 1 = 4 gaps of 112,500, with the odd unit left to the last gap so that the
    // final hit is exactly on the slot's end. The diagonal is 500,000 long and also has 4 gaps,
    // each 75,000 by 100,000.
    tool(1, 635000);
    const struct {
        const char* name;
        std::int32_t ex, ey;
        const char* hits;
    } cases[] = {
        {"ends coincide", 0, 0, "0@0,0;"},
        {"shorter than the pitch: both ends", 100000, 0, "0@0,0;0@100000,0;"},
        {"four gaps, the last with the remainder", 450001, 0,
         "0@0,0;0@112500,0;0@225000,0;0@337500,0;0@450001,0;"},
        {"diagonal", 300000, 400000, "0@0,0;0@75000,100000;0@150000,200000;0@225000,300000;0@300000,400000;"},
    };
    for (const auto& c : cases) {
        NcPath* p = add(6, 1);
        nc_path_set_slot(p, 0, 0, c.ex, c.ey);
        ASSERT_EQ(nc_path_expand(s, layer, p), 1) << c.name;
        EXPECT_EQ(ncxt_text(nc_path_locs(p)), c.hits) << c.name;
    }
}

TEST_F(NcExpand, MilledCircleFormsTable)
{
    // An outside circle is cut at 500,000 + 127,000 = 627,000 from the centre, entered at its
    // leftmost point by a straight run of half a tool along the tangent. An inside one of 527,000
    // is cut at 400,000; its leads are 45-degree arcs of half that radius about (1,000,000,
    // 2,200,000), which touch the cut at the top. When the radius is no more than half the tool,
    // as with 127,000, no circle is left and one point at the centre takes its place.
    tool(1, 254000);  // half the tool 127,000
    const struct {
        const char* name;
        int format;
        std::int32_t radius;
        int outside, dir;
        const char* locs;
    } cases[] = {
        {"outside, clockwise", 6, 500000, 1, 1, "5@373000,1873000;2@373000,2000000c1000000,2000000r627000d1;4@373000,2000000;"},
        {"outside, counter-clockwise", 7, 500000, 1, 0,
         "5@373000,2127000;2@373000,2000000c1000000,2000000r627000d0;4@373000,2000000;"},
        {"inside, too small", 6, 127000, 0, 0, "0@1000000,2000000;"},
        {"inside, Sieb & Meyer, clockwise", 6, 527000, 0, 1,
         "5@858579,2341421;2@858579,2341421c1000000,2200000r200000d1;2@1000000,2400000c1000000,2000000r400000d1;"
         "2@1000000,2400000c1000000,2200000r200000d1;4@1141421,2341421;"},
        {"inside, Sieb & Meyer, counter-clockwise", 7, 527000, 0, 0,
         "5@1141421,2341421;2@1141421,2341421c1000000,2200000r200000d0;2@1000000,2400000c1000000,2000000r400000d0;"
         "2@1000000,2400000c1000000,2200000r200000d0;4@858579,2341421;"},
    };
    for (const auto& c : cases) {
        s->settings->formats.type[2] = c.format;
        NcPath* p = circle(7, c.radius, c.outside, c.dir);
        ASSERT_EQ(nc_path_expand(s, layer, p), 1) << c.name;
        EXPECT_EQ(ncxt_text(nc_path_locs(p)), c.locs) << c.name;
    }
}

// Excellon: the cut starts 10 mil inside the circle on its horizontal
// diameter; the lead-in's centre lies on that diameter, the lead-out's on the
// vertical through the top.
TEST_F(NcExpand, ExcellonInsideCircleStartsTenMilInside)
{
    tool(1, 254000);
    s->settings->formats.type[2] = 5;
    for (int dir = 0; dir < 2; ++dir) {
        NcPath* p = circle(7, 527000, 0, dir);
        ASSERT_EQ(nc_path_expand(s, layer, p), 1);
        std::vector<NcLoc*> l = ncxt_locs(nc_path_locs(p));
        ASSERT_EQ(l.size(), 5u);
        // The cut radius is 527,000 - 127,000 = 400,000, and 10 mil inside it is 273,000 from the
        // centre: x is 727,000 on the left and 1,273,000 on the right. A clockwise cut starts on
        // the left and ends on the right, a counter-clockwise one the other way round.
        const std::int32_t start = dir == 1 ? 727000 : 1273000, end = dir == 1 ? 1273000 : 727000;
        EXPECT_EQ(ncxt_text(nc_path_locs(p)).substr(0, 2), "5@");
        EXPECT_EQ(l[0]->x, start);
        EXPECT_EQ(l[0]->y, 2000000);
        EXPECT_EQ(l[4]->kind, 4);
        EXPECT_EQ(l[4]->x, end);
        EXPECT_EQ(l[4]->y, 2000000);
        NcArcData* in = nc_arc_data(l[1]);
        NcArcData* full = nc_arc_data(l[2]);
        NcArcData* out = nc_arc_data(l[3]);
        ASSERT_TRUE(in && full && out);
        EXPECT_EQ(in->cy, 2000000);
        EXPECT_NEAR(std::hypot(double(start - in->cx), 0.0), in->radius, 2.0);
        // This is the distance from the lead-in's centre to the top of the cut circle, 400,000
        // above the middle. Together with the check before it, it says that the start and the top
        // lie on one arc. For a start at 727,000 the radius works out at about 429,540.
        EXPECT_NEAR(std::hypot(1000000.0 - in->cx, 400000.0), in->radius, 2.0);
        EXPECT_EQ(out->cx, 1000000);
        EXPECT_NEAR(std::hypot(double(end - out->cx), 2000000.0 - out->cy), out->radius, 2.0);
        EXPECT_EQ(full->radius, 400000);
        for (NcArcData* a : {in, full, out})
            EXPECT_EQ(a->direction, dir);
    }
}

TEST_F(NcExpand, PilotHolesAreMadeOnceAndReplacedOnReexpansion)
{
    tool(1, 254000);
    tool(2, 127000);
    NcPath* slot = add(5, 1);
    nc_path_set_slot(slot, 0, 0, 1000000, 0);
    nc_path_set_pilot_tool(slot, 2);
    NcPath* ring = circle(7, 500000, 1, 1);
    nc_path_set_pilot_tool(ring, 2);
    // The second round expands a layer that already has its pilot holes. They must be replaced: if
    // the old ones stayed, the drill path would hold four holes, or there would be a second drill
    // path.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(nc_expand_layer(s, layer), 1);
        int drills = 0;
        NcPath* drill = nullptr;
        for (auto* p = static_cast<NcPath*>(paths->first); p; p = p->next)
            if (p->kind == 3) {
                ++drills;
                drill = p;
            }
        ASSERT_EQ(drills, 1) << "round " << round;
        EXPECT_EQ(drill->tool, 2);
        std::vector<NcLoc*> holes = ncxt_locs(nc_path_locs(drill));
        ASSERT_EQ(holes.size(), 2u) << "round " << round;
        // The plunges are fetched anew in each round, because the links have to lead to the
        // elements of the lists as they are after this expansion. The link runs both ways, from
        // hole to plunge and from plunge to hole.
        NcLoc* slot_plunge = static_cast<NcLoc*>(nc_path_locs(slot)->first);
        NcLoc* ring_plunge = static_cast<NcLoc*>(nc_path_locs(ring)->first);
        EXPECT_EQ(holes[0]->kind, 7);
        EXPECT_EQ(holes[0]->link, slot_plunge);
        EXPECT_EQ(slot_plunge->link, holes[0]);
        EXPECT_EQ(holes[1]->link, ring_plunge);
        DbPoint at{};
        // A pilot hole's position is asked for through this call instead of being read from its x
        // and y, and has to agree with the plunge it is linked to.
        nc_loc_pos(holes[1], &at);
        EXPECT_EQ(at.x, ring_plunge->x);
        EXPECT_EQ(at.y, ring_plunge->y);
    }
}

TEST_F(NcExpand, SideZeroRouteIsItsDrawnListWithPlungeAndExtraction)
{
    tool(1, 254000);
    s->settings->formats.unit[2] = 0;
    s->settings->formats.decimal_digits[2] = 4;
    NcPath* p = add(1, 1);
    ListHead* drawn = nc_mill_drawn_locs(p);
    nc_loc_append_point(s, drawn, 0, 0);
    nc_loc_append_point(s, drawn, 1000000, 0);
    nc_loc_append_arc(s, drawn, 2000000, 0, 2000000, 1000000, 1000000, 0);
    nc_loc_append_point(s, drawn, 3000000, 1000000);
    // The drawn route ends in an arc record that no element follows, so it has no end point and
    // describes no cut. In the expanded list that place becomes the extraction, while the drawn
    // list keeps its arc, as the two comparisons below show.
    nc_loc_append_arc(s, drawn, 3000000, 3000000, 3000000, 2500000, 500000, 1);
    p->changed = 1;
    ASSERT_EQ(nc_path_expand(s, layer, p), 1);
    EXPECT_EQ(ncxt_text(nc_mill_expanded(p)),
              "5@0,0;0@1000000,0;2@2000000,0c2000000,1000000r1000000d0;0@3000000,1000000;4@3000000,3000000;");
    EXPECT_EQ(ncxt_text(drawn), "0@0,0;0@1000000,0;2@2000000,0c2000000,1000000r1000000d0;0@3000000,1000000;"
                                "2@3000000,3000000c3000000,2500000r500000d1;");
    EXPECT_EQ(p->changed, 0);
    // the cut contour is the same route on the output grid (inch, 4 decimals: 1,270 units)
    std::vector<NcLoc*> cut = ncxt_locs(nc_mill_compensated(p));
    ASSERT_EQ(cut.size(), 5u);
    for (NcLoc* l : cut) {
        EXPECT_EQ(l->x % 1270, 0) << l->x << "," << l->y;
        EXPECT_EQ(l->y % 1270, 0) << l->x << "," << l->y;
    }
    // the copy step: a leading tab gets a plunge in front, a trailing one
    // becomes the extraction, and two tabs on one arc each keep an arc of
    // their own
    MillTab* tab = nc_tab_new();
    NcPath* q = add(1, 1);
    ListHead* route = nc_mill_drawn_locs(q);
    // The route is a clockwise half circle about (1,000,000, 0) with tabs at its start, its top,
    // 45 degrees further on and at its end. The arc is split at the second of the two inner tabs,
    // so the copy has one arc from (0, 0) and another from (1,707,107, 707,107), both with the
    // same centre and radius.
    nc_loc_append_tab(s, route, 0, 0, tab);
    nc_loc_append_arc(s, route, 0, 0, 1000000, 0, 1000000, 1);
    nc_loc_append_tab(s, route, 1000000, 1000000, tab);
    nc_loc_append_tab(s, route, 1707107, 707107, tab);
    nc_loc_append_point(s, route, 2000000, 0);
    nc_loc_append_tab(s, route, 2000000, 0, tab);
    ListHead copy{nullptr, nullptr, 0};
    ASSERT_EQ(nc_mill_copy_drawn(s, q, &copy), 1);
    EXPECT_EQ(ncxt_text(&copy),
              "5@0,0;3@0,0;2@0,0c1000000,0r1000000d1;3@1000000,1000000;2@1707107,707107c1000000,0r1000000d1;"
              "3@1707107,707107;0@2000000,0;4@2000000,0;");
    nc_loc_delete_list(s, nullptr, &copy);
    nc_path_list_release(s, layer, paths);
    // The one tab was handed to every tab record above, so it is freed last, after both the copy
    // and the path list are gone.
    mem_free(tab, sizeof(MillTab));
}

// The grid step is one unit of the last decimal: 1,270 for inch with 4 decimals, 12,700 with 3,
// and 500 and 5,000 for metric with 3 and 2. An exact half goes outwards on both sides of zero:
// 1,905 is 1.5 steps and becomes 2,540, and -1,905 becomes -2,540. One unit less than a half, as
// in 19,049, goes down.
TEST_F(NcExpand, MillGridSnapsHalfAwayFromZero)
{
    OutputFormats& f = s->settings->formats;
    const struct {
        const char* name;
        int unit, digits;
        std::int32_t value, snapped;
    } cases[] = {
        {"inch 4 decimals", 0, 4, 1905, 2540},
        {"inch 4 decimals, negative", 0, 4, -1905, -2540},
        {"inch 3 decimals", 0, 3, 19049, 12700},
        {"metric 3 decimals", 1, 3, 1249, 1000},
        {"metric 3 decimals, half", 1, 3, 1250, 1500},
        {"metric 2 decimals", 1, 2, -7500, -10000},
    };
    for (const auto& c : cases) {
        f.unit[2] = c.unit;
        f.decimal_digits[2] = c.digits;
        EXPECT_EQ(nc_mill_snap(s, c.value), c.snapped) << c.name;
    }
}

// ---- compensation ----------------------------------------------------------------

// Points along a list's elements: each line's quarter points, each arc's
// sixteenths; the ends of elements are left out (corners may be mitred).
std::vector<DbPoint> ncxt_samples(ListHead* list, int per_arc)
{
    std::vector<DbPoint> out;
    for (NcLoc* l : ncxt_locs(list)) {
        NcLoc* e = nc_loc_next_real(l);
        if (!e || (l->kind != 0 && l->kind != 2 && l->kind != 5 && l->kind != 6))
            continue;
        NcArcData* a = nc_arc_data(l);
        for (int i = 1; i < per_arc; ++i) {
            const double t = double(i) / per_arc;
            if (!a) {
                out.push_back(DbPoint{std::int32_t(std::lround(l->x + (e->x - l->x) * t)),
                                      std::int32_t(std::lround(l->y + (e->y - l->y) * t))});
                continue;
            }
            const double a0 = std::atan2(double(l->y) - a->cy, double(l->x) - a->cx);
            double a1 = std::atan2(double(e->y) - a->cy, double(e->x) - a->cx);
            double sweep = a1 - a0;
            // atan2 leaves the difference of the angles ambiguous by a full turn, so the sign is
            // forced to suit the direction. Clockwise from 0 to 90 degrees becomes 90 - 360 =
            // -270. An arc whose start and end angles are equal becomes a full circle and not an
            // empty one.
            if (a->direction == 1)
                sweep = sweep >= 0 ? sweep - 2 * M_PI : sweep;
            else
                sweep = sweep <= 0 ? sweep + 2 * M_PI : sweep;
            const double r = std::hypot(double(l->x) - a->cx, double(l->y) - a->cy);
            out.push_back(DbPoint{std::int32_t(std::lround(a->cx + r * std::cos(a0 + sweep * t))),
                                  std::int32_t(std::lround(a->cy + r * std::sin(a0 + sweep * t)))});
        }
    }
    return out;
}

// Takes the contour as one line of x y pairs and then one point per line, and prints one distance
// per point in the same order, so the caller can match results to points by index.
const char* const kNcxtDistanceOracle = R"PY(
import sys
from shapely.geometry import LineString, Point
lines = open(sys.argv[1]).read().split('\n')
v = list(map(float, lines[0].split()))
contour = LineString(list(zip(v[0::2], v[1::2])))
for row in lines[1:]:
    if row.strip():
        x, y = map(float, row.split())
        print("%.3f" % contour.distance(Point(x, y)))
)PY";

// distances from points to a route (its arcs cut into 2,000 pieces each)
std::vector<double> ncxt_distances(ListHead* contour, const std::vector<DbPoint>& points)
{
    apt_test::Dir dir;
    const std::string input = dir.file("points.txt");
    {
        // The inner block closes the file, so its contents are written out before the script reads
        // it. The script file itself is written through a temporary stream that closes at the end
        // of its statement.
        std::ofstream out(input);
        std::vector<NcLoc*> l = ncxt_locs(contour);
        for (NcLoc* loc : l) {
            // Tab and perforation records stand for marks beside or on the route and not for its
            // corners. Joining them into the contour would bend it towards a hole that lies off
            // the cut.
            if (loc->kind == 3 || loc->kind == 8)
                continue;
            out << loc->x << ' ' << loc->y << ' ';
            NcArcData* a = nc_arc_data(loc);
            NcLoc* e = nc_loc_next_real(loc);
            if (!a || !e)
                continue;
            // A list with only this arc and its end point lets ncxt_samples do the subdivision. It
            // leaves out both ends; the outer loop writes them as positions of their own. A
            // quarter circle of radius 1,000,000 in 2,000 pieces departs from the true arc by less
            // than 0.1 unit, well within the tolerance of 2 used by the caller.
            ListHead single{nullptr, nullptr, 0};
            nc_loc_append_arc(nullptr, &single, loc->x, loc->y, a->cx, a->cy, a->radius, a->direction);
            nc_loc_append_point_plain(nullptr, &single, e->x, e->y);
            for (DbPoint p : ncxt_samples(&single, 2000))
                out << p.x << ' ' << p.y << ' ';
            nc_loc_delete_list(nullptr, nullptr, &single);
        }
        out << '\n';
        for (DbPoint p : points)
            out << p.x << ' ' << p.y << '\n';
    }
    const std::string script = dir.file("oracle.py");
    std::ofstream(script) << kNcxtDistanceOracle;
    // Error output is captured along with the results. Text from a failing script ends the number
    // loop below early, so the caller must compare the number of distances with the number of
    // points before using them by index.
    std::istringstream lines(apt_test::capture(std::string(KORVEL_PYTHON) + " '" + script + "' '" + input + "' 2>&1"));
    std::vector<double> out;
    double d = 0;
    while (lines >> d)
        out.push_back(d);
    return out;
}

// A route drawn with an arc, open or closed, offset to either side.
struct NcxtRoute {
    const char* name;
    int closed;
    int side;
};

// The open route runs along +x, turns left through a quarter circle and goes up. The closed one is
// a square of 4,000,000, run counter-clockwise with its lower right corner rounded. Other tests
// rely on its shape: the element at index 3 is the sharp corner (4,000,000, 4,000,000).
void ncxt_draw(AppState* s, ListHead* drawn, int closed)
{
    nc_loc_append_plunge(s, drawn, 0, 0);
    if (!closed) {
        nc_loc_append_arc(s, drawn, 2000000, 0, 2000000, 1000000, 1000000, 0);
        nc_loc_append_point(s, drawn, 3000000, 1000000);
        nc_loc_append_extract(s, drawn, 3000000, 3000000);
        return;
    }
    nc_loc_append_arc(s, drawn, 3000000, 0, 3000000, 1000000, 1000000, 0);
    nc_loc_append_point(s, drawn, 4000000, 1000000);
    nc_loc_append_point(s, drawn, 4000000, 4000000);
    nc_loc_append_point(s, drawn, 0, 4000000);
    nc_loc_append_extract(s, drawn, 0, 0);
}

TEST_F(NcExpand, CompensatedRoutesRunTheOffsetFromTheDrawnContour)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    tool(1, 254000);  // offset 127,000
    s->settings->formats.unit[2] = 0;
    s->settings->formats.decimal_digits[2] = 4;  // grid 1,270
    const NcxtRoute cases[] = {
        {"open, left", 0, 1}, {"open, right", 0, 2}, {"closed, left (inside)", 1, 1}, {"closed, right", 1, 2}};
    for (const auto& c : cases) {
        NcPath* p = nc_path_new(s, 1, 1, 0, c.side, 0, 0, 0);
        nc_path_insert_sorted(s, paths, p);
        ncxt_draw(s, nc_mill_drawn_locs(p), c.closed);
        ASSERT_EQ(nc_path_expand(s, layer, p), 1) << c.name;
        ListHead* expanded = nc_mill_expanded(p);
        auto* first = static_cast<NcLoc*>(expanded->first);
        auto* last = static_cast<NcLoc*>(expanded->last);
        EXPECT_EQ(first->kind, 5) << c.name;
        EXPECT_EQ(last->kind, 4) << c.name;
        // both routes start along +x: left is +y, and the closed one runs
        // counter-clockwise, so left is inside
        EXPECT_EQ(first->y, c.side == 1 ? 127000 : -127000) << c.name;
        if (c.closed) {
            EXPECT_EQ(first->x, last->x) << c.name;
            EXPECT_EQ(first->y, last->y) << c.name;
        }
        // Inner points only, because the constant distance does not hold at a mitred corner: on
        // the outside of a right angle it is 127,000 * sqrt(2), about 179,605.
        const std::vector<DbPoint> along = ncxt_samples(expanded, 8);
        ASSERT_GT(along.size(), 20u);
        const std::vector<double> d = ncxt_distances(nc_mill_drawn_locs(p), along);
        ASSERT_EQ(d.size(), along.size()) << c.name;
        for (std::size_t i = 0; i < d.size(); ++i)
            EXPECT_NEAR(d[i], 127000.0, 2.0) << c.name << " at " << along[i].x << "," << along[i].y;
        // the cut contour lies on the drawn one within the output grid; a
        // closed route's is offset back as an open line, whose two ends
        // stand square to the start's corner
        std::vector<DbPoint> cut;
        std::vector<NcLoc*> cut_locs = ncxt_locs(nc_mill_compensated(p));
        for (std::size_t i = 0; i < cut_locs.size(); ++i) {
            NcLoc* l = cut_locs[i];
            EXPECT_EQ(l->x % 1270, 0) << c.name;
            EXPECT_EQ(l->y % 1270, 0) << c.name;
            if (!c.closed || (i != 0 && i + 1 != cut_locs.size()))
                cut.push_back(DbPoint{l->x, l->y});
        }
        // The cut contour's elements are sampled between their ends as well, so an arc that bulges
        // away from the drawn one is found even when its end points fit.
        std::vector<DbPoint> inner = ncxt_samples(nc_mill_compensated(p), 8);
        cut.insert(cut.end(), inner.begin(), inner.end());
        const std::vector<double> back = ncxt_distances(nc_mill_drawn_locs(p), cut);
        ASSERT_EQ(back.size(), cut.size()) << c.name;
        for (std::size_t i = 0; i < back.size(); ++i)
            EXPECT_LE(back[i], 1270.0) << c.name << " at " << cut[i].x << "," << cut[i].y;
    }
}

// Metric output with 3 decimals: every position and arc centre of the cut
// contour a multiple of 500 units (0.001 mm).
TEST_F(NcExpand, MetricThreeDecimalsSnapsToFiveHundred)
{
    tool(1, 254000);
    s->settings->formats.unit[2] = 1;
    s->settings->formats.decimal_digits[2] = 3;
    NcPath* p = nc_path_new(s, 1, 1, 0, 2, 0, 0, 0);
    nc_path_insert_sorted(s, paths, p);
    ncxt_draw(s, nc_mill_drawn_locs(p), 1);
    ListHead moved{nullptr, nullptr, 0};
    nc_loc_list_copy_into(s, &moved, nc_mill_drawn_locs(p));
    nc_loc_delete_list(s, nullptr, nc_mill_drawn_locs(p));
    // The drawn route's coordinates are multiples of 500 already and would hide missing rounding.
    // Shifting by 123,456 and 654,321 takes them off the grid. Each element is added after the
    // current last one with its own kind, which keeps the plunge at the front and the extraction
    // at the end.
    for (NcLoc* l : ncxt_locs(&moved)) {  // off the whole millimetres
        if (NcArcData* a = nc_arc_data(l))
            nc_loc_append_arc(s, nc_mill_drawn_locs(p), l->x + 123456, l->y + 654321, a->cx + 123456,
                              a->cy + 654321, a->radius, a->direction);
        else
            nc_loc_insert_data(s, nc_mill_drawn_locs(p), static_cast<NcLoc*>(nc_mill_drawn_locs(p)->last), l->kind,
                               l->x + 123456, l->y + 654321, nullptr, 1);
    }
    nc_loc_delete_list(s, nullptr, &moved);
    ASSERT_EQ(nc_path_expand(s, layer, p), 1);
    std::vector<NcLoc*> cut = ncxt_locs(nc_mill_compensated(p));
    ASSERT_GT(cut.size(), 4u);
    // the far corner stays within a grid step of where it was drawn
    bool corner = false;
    for (NcLoc* l : cut)
        corner = corner || (std::abs(l->x - 4123456) <= 500 && std::abs(l->y - 4654321) <= 500);
    EXPECT_TRUE(corner) << ncxt_text(nc_mill_compensated(p));
    for (NcLoc* l : cut) {
        EXPECT_EQ(l->x % 500, 0) << l->x;
        EXPECT_EQ(l->y % 500, 0) << l->y;
        if (NcArcData* a = nc_arc_data(l)) {
            EXPECT_EQ(a->cx % 500, 0);
            EXPECT_EQ(a->cy % 500, 0);
            EXPECT_EQ(a->radius % 500, 0);
        }
    }
}

// A route whose end stops half the offset short of its start closes at the
// crossing of its first and last offset elements.
TEST_F(NcExpand, NearlyClosedRouteJoinsAtTheCrossing)
{
    tool(1, 254000);
    NcPath* p = nc_path_new(s, 1, 1, 0, 1, 0, 0, 0);
    nc_path_insert_sorted(s, paths, p);
    ListHead* drawn = nc_mill_drawn_locs(p);
    nc_loc_append_plunge(s, drawn, 0, 0);
    nc_loc_append_point(s, drawn, 4000000, 0);
    nc_loc_append_point(s, drawn, 4000000, 4000000);
    nc_loc_append_point(s, drawn, 0, 4000000);
    nc_loc_append_extract(s, drawn, 0, 63500);
    // The ends are 63,500 apart, within the offset of 127,000, so the route counts as closed. Its
    // first side moves up to y = 127,000 and its last side to x = 127,000; plunge and extraction
    // both land on the crossing of the two.
    ASSERT_EQ(nc_mill_closure(p, 127000), 1);
    ASSERT_EQ(nc_path_expand(s, layer, p), 1);
    EXPECT_EQ(ncxt_text(nc_mill_expanded(p)),
              "5@127000,127000;0@3873000,127000;0@3873000,3873000;0@127000,3873000;4@127000,127000;");
}

// ---- the arc clean-up on hand-made offset lists ----------------------------------------

TEST_F(NcExpand, ShortConnectorTangentToAnArcIsDropped)
{
    // The connector is 50,000 long, shorter than the 127,000 passed to the clean-up, and leaves
    // the arc along its tangent at (1,000,000, 0). Once it is dropped, the 45-degree line behind
    // it is extended back to the circle, which it meets near (998,808, -48,808). The two distance
    // checks below say that the new corner lies on the circle and on that line.
    ListHead list{nullptr, nullptr, 0};
    nc_loc_append_plunge(s, &list, -500000, 1000000);
    nc_loc_append_arc(s, &list, 0, 1000000, 0, 0, 1000000, 1);  // clockwise over to (1,000,000, 0)
    nc_loc_append_point_plain(s, &list, 1000000, 0);
    nc_loc_append_point_plain(s, &list, 1000000, -50000);  // a 50,000 connector straight down
    nc_loc_append_extract(s, &list, 2000000, -1050000);
    nc_arc_cleanup(s, &list, 127000);
    std::vector<NcLoc*> l = ncxt_locs(&list);
    ASSERT_EQ(l.size(), 4u) << ncxt_text(&list);
    // the line from the end meets the circle near the connector's foot
    EXPECT_NEAR(std::hypot(double(l[2]->x), double(l[2]->y)), 1000000.0, 2.0) << ncxt_text(&list);
    EXPECT_NEAR(l[2]->x - 1000000.0, -(l[2]->y + 50000.0), 2.0) << ncxt_text(&list);
    nc_loc_delete_list(s, nullptr, &list);
}

TEST_F(NcExpand, ArcsJoinedByShortPiecesMeetAtTheGapsMiddle)
{
    ListHead list{nullptr, nullptr, 0};
    // The first arc ends at (0, 1,000,000) and the second begins at (100,000, 1,000,000), with two
    // short lines between them. The clean-up removes the lines and joins the arcs at (50,000,
    // 1,000,000). Each arc needs a new centre and radius to reach that point, while its far end
    // stays where it was, which the radius checks confirm.
    nc_loc_append_plunge_arc(s, &list, -1000000, 0, 0, 0, 1000000, 1);  // clockwise up to (0, 1,000,000)
    nc_loc_append_point_plain(s, &list, 0, 1000000);
    nc_loc_append_point_plain(s, &list, 60000, 1010000);
    nc_loc_append_arc(s, &list, 100000, 1000000, 100000, 0, 1000000, 1);
    nc_loc_append_extract(s, &list, 1100000, 0);
    nc_arc_cleanup(s, &list, 127000);
    std::vector<NcLoc*> l = ncxt_locs(&list);
    ASSERT_EQ(l.size(), 3u) << ncxt_text(&list);
    EXPECT_EQ(l[0]->kind, 6);
    EXPECT_EQ(l[1]->kind, 2);
    EXPECT_EQ(l[1]->x, 50000);
    EXPECT_EQ(l[1]->y, 1000000);
    NcArcData* a = nc_arc_data(l[0]);
    NcArcData* b = nc_arc_data(l[1]);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->direction, 1);
    EXPECT_EQ(b->direction, 1);
    EXPECT_NEAR(std::hypot(50000.0 - a->cx, 1000000.0 - a->cy), a->radius, 2.0);
    EXPECT_NEAR(std::hypot(-1000000.0 - a->cx, 0.0 - a->cy), a->radius, 2.0);
    EXPECT_NEAR(std::hypot(1100000.0 - b->cx, 0.0 - b->cy), b->radius, 2.0);
    nc_loc_delete_list(s, nullptr, &list);
}

// ---- tab breaks and perforations ------------------------------------------------------

// A straight route along +x with one tab in its middle, cut by tool 1.
struct NcxtTabRoute {
    MillTab tab{};
    NcPath* path = nullptr;
};

void ncxt_tab_route(AppState* s, ListHead* paths, NcxtTabRoute* r)
{
    r->path = nc_path_new(s, 1, 1, 0, 0, 0, 0, 0);
    nc_path_insert_sorted(s, paths, r->path);
    ListHead* drawn = nc_mill_drawn_locs(r->path);
    nc_loc_append_plunge(s, drawn, 0, 0);
    nc_loc_append_tab(s, drawn, 5000000, 0, &r->tab);
    nc_loc_append_extract(s, drawn, 10000000, 0);
}

std::string ncxt_kinds(ListHead* list, int kind)
{
    std::string out;
    for (NcLoc* l : ncxt_locs(list))
        if (l->kind == kind)
            out += std::to_string(l->x) + "," + std::to_string(l->y) + ";";
    return out;
}

TEST_F(NcExpand, BreakTabLeavesTheTabWidthAndTheTool)
{
    tool(1, 1270000);  // 100 mil
    NcxtTabRoute r;
    // The gap is the tab width plus one tool diameter, since the cutter takes half its width off
    // each side of the tab: 635,000 + 1,270,000 = 1,905,000. Half of that, 952,500, on either side
    // of 5,000,000 gives 4,047,500 and 5,952,500.
    r.tab = MillTab{nullptr, 1, 1, 0, 635000, 1270000, 0, 0, 0, 0, 0, 0, "B"};  // 50 mil break
    ncxt_tab_route(s, paths, &r);
    ASSERT_EQ(nc_path_expand(s, layer, r.path), 1);
    // 75 mil each side of the tab: 150 mil uncut
    EXPECT_EQ(ncxt_text(nc_mill_expanded(r.path)), "5@0,0;4@4047500,0;5@5952500,0;3@5000000,0;4@10000000,0;");
}

TEST_F(NcExpand, PerforationHolesStandSymmetricallyBesideTheTab)
{
    tool(1, 254000);
    tool(2, 50800);
    nc_tool_set_type(nc_tool_find(table, 2), 3);  // the drill of the holes' size
    const std::int32_t hole = 50800, web = 25400, offset = 12700;
    // The holes' outer edge stays 12,700 inside the edge of the cut: 127,000 - 25,400 - 12,700 =
    // 88,900 from the centre line. They follow each other at web plus hole, 76,200, so three holes
    // stand at 4,923,800, 5,000,000 and 5,076,200.
    const std::int32_t q = 127000 - hole / 2 - offset;  // beside the centre line, on the left
    const std::int32_t pitch = web + hole;
    const struct {
        const char* name;
        int count;
        std::vector<std::int32_t> x;
    } cases[] = {
        {"three: the middle one opposite the tab", 3, {5000000 - pitch, 5000000, 5000000 + pitch}},
        {"four: the inner two half a pitch off", 4,
         {5000000 - 3 * pitch / 2, 5000000 - pitch / 2, 5000000 + pitch / 2, 5000000 + 3 * pitch / 2}},
    };
    for (const auto& c : cases) {
        NcxtTabRoute r;
        r.tab = MillTab{nullptr, 1, 2, 0, 254000, 254000, c.count, hole, web, offset, 0, 0, "P"};
        ncxt_tab_route(s, paths, &r);
        ASSERT_EQ(nc_path_expand(s, layer, r.path), 1) << c.name;
        std::string want;
        for (std::int32_t x : c.x)
            want += std::to_string(x) + "," + std::to_string(q) + ";";
        EXPECT_EQ(ncxt_kinds(nc_mill_expanded(r.path), 8), want) << c.name;
        // each has its twin in the unplated drill path of the hole's tool
        NcPath* drill = nc_path_next_of_kind(paths, nullptr, 3);
        ASSERT_NE(drill, nullptr) << c.name;
        EXPECT_EQ(drill->tool, 2);
        EXPECT_EQ(nc_path_locs(drill)->count, c.count) << c.name;
        // The next case needs an empty list; otherwise the drill path would still hold this case's
        // holes and the count would be too high.
        nc_path_list_release(s, layer, paths);
    }
}

TEST_F(NcExpand, ExitEntryLeadsTurnBySide)
{
    tool(1, 254000);
    const struct {
        const char* name;
        int side, angle;
        const char* locs;
    } cases[] = {
        {"angle 0: straight on", 0, 0,
         "5@0,0;0@4619000,0;4@4719000,0;5@5281000,0;0@5381000,0;3@5000000,0;4@10000000,0;"},
        {"side 0 turns right of travel", 0, 90,
         "5@0,0;0@4619000,0;4@4619000,-100000;5@5381000,-100000;0@5381000,0;3@5000000,0;4@10000000,0;"},
        {"side 1 turns left", 1, 90,
         "5@0,0;0@4619000,0;4@4619000,100000;5@5381000,100000;0@5381000,0;3@5000000,0;4@10000000,0;"},
    };
    for (const auto& c : cases) {
        NcxtTabRoute r;
        // The gap is 508,000 + 254,000, so the route is left 381,000 before the tab, at 4,619,000,
        // and joined again at 5,381,000. The lead of 100,000 starts from there: at angle 0 it runs
        // on into the gap to 4,719,000, at 90 degrees it turns off to y = -100,000 for side 0 and
        // +100,000 for side 1.
        r.tab = MillTab{nullptr, 1, 3, c.side, 508000, 254000, 0, 0, 0, 0, c.angle, 100000, "L"};
        ncxt_tab_route(s, paths, &r);
        ASSERT_EQ(nc_path_expand(s, layer, r.path), 1) << c.name;
        EXPECT_EQ(ncxt_text(nc_mill_expanded(r.path)), c.locs) << c.name;
        nc_path_list_release(s, layer, paths);
    }
}

TEST_F(NcExpand, TabOnTheStartOfAClosedRouteMovesItsEnds)
{
    tool(1, 254000);
    MillTab tab{nullptr, 1, 1, 0, 254000, 254000, 0, 0, 0, 0, 0, 0, "S"};
    NcPath* p = add(1, 1);
    ListHead* drawn = nc_mill_drawn_locs(p);
    nc_loc_append_plunge(s, drawn, 0, 0);
    nc_loc_append_tab(s, drawn, 0, 0, &tab);
    nc_loc_append_point(s, drawn, 4000000, 0);
    nc_loc_append_point(s, drawn, 4000000, 4000000);
    nc_loc_append_point(s, drawn, 0, 4000000);
    nc_loc_append_extract(s, drawn, 0, 0);
    ASSERT_EQ(nc_path_expand(s, layer, p), 1);
    // gap 508,000: the route starts 254,000 along its first side and ends as
    // far up its last
    EXPECT_EQ(ncxt_text(nc_mill_expanded(p)),
              "5@254000,0;3@0,0;0@4000000,0;0@4000000,4000000;0@0,4000000;4@0,254000;");
}

// A tab laid within half its width after a corner moves onto the corner,
// and its break cuts the corner away.
TEST_F(NcExpand, TabNearACornerMovesOntoItAndCutsItAway)
{
    tool(1, 254000);
    MillTab tab{nullptr, 1, 1, 0, 254000, 254000, 0, 0, 0, 0, 0, 0, "K"};
    NcPath* p = add(1, 1);
    ListHead* drawn = nc_mill_drawn_locs(p);
    nc_loc_append_plunge(s, drawn, 0, 0);
    nc_loc_append_point(s, drawn, 4000000, 0);
    // The tab is 50,000 beyond the corner, less than half its width of 127,000, so it moves to
    // (4,000,000, 0). The half gap of 254,000 is then measured along both sides from there, to
    // (3,746,000, 0) and (4,000,000, 254,000), and the corner point itself drops out of the list.
    nc_loc_append_tab(s, drawn, 4000000, 50000, &tab);
    nc_loc_append_point(s, drawn, 4000000, 4000000);
    nc_loc_append_extract(s, drawn, 0, 4000000);
    ASSERT_EQ(nc_path_expand(s, layer, p), 1);
    EXPECT_EQ(ncxt_text(nc_mill_expanded(p)),
              "5@0,0;4@3746000,0;5@4000000,254000;3@4000000,0;0@4000000,4000000;4@0,4000000;");
}

// With a negative lead angle on an arc the half gap is an arc length; when
// the lead is too short for the gap the formula has no answer and the tab
// is left uncut.
TEST_F(NcExpand, ExitEntryTabOnATightArcWithoutAnAnswerIsLeftUncut)
{
    tool(1, 1270000);
    // Half the gap is (635,000 + 1,270,000) / 2 = 952,500, while the whole half circle of radius
    // 100,000 is only about 314,159 long and the lead just 1,000. The expansion still succeeds,
    // and the single plunge and extraction show that nothing was cut out.
    MillTab tab{nullptr, 1, 3, 0, 635000, 1270000, 0, 0, 0, 0, -30, 1000, "N"};
    NcPath* p = add(1, 1);
    ListHead* drawn = nc_mill_drawn_locs(p);
    nc_loc_append_plunge(s, drawn, -100000, 0);
    nc_loc_append_arc(s, drawn, -100000, 0, 0, 0, 100000, 1);
    nc_loc_append_tab(s, drawn, 0, 100000, &tab);
    nc_loc_append_extract(s, drawn, 100000, 0);
    ASSERT_EQ(nc_path_expand(s, layer, p), 1);
    EXPECT_EQ(ncxt_kinds(nc_mill_expanded(p), 4), "100000,0;");
    EXPECT_EQ(ncxt_kinds(nc_mill_expanded(p), 5), "-100000,0;");
}

// A tab drawn on a corner of a compensated route lands where the corner's
// bisector crosses the offset route: outside the square, its mitred corner.
TEST_F(NcExpand, TabOnACornerLandsOnTheBisector)
{
    tool(1, 254000);
    MillTab tab{nullptr, 1, 1, 0, 25400, 254000, 0, 0, 0, 0, 0, 0, "C"};  // too narrow to snap
    NcPath* p = nc_path_new(s, 1, 1, 0, 2, 0, 0, 0);
    nc_path_insert_sorted(s, paths, p);
    ListHead* drawn = nc_mill_drawn_locs(p);
    ncxt_draw(s, drawn, 1);
    // The tab is inserted right behind the corner element, at the corner's own position. The
    // compensation is then called directly, with a negative offset for the right-hand side, so
    // that the tab's place is seen before any gap is cut around it.
    nc_loc_insert_data(s, drawn, ncxt_locs(drawn)[3], 3, 4000000, 4000000, &tab, 0);
    ListHead offset{nullptr, nullptr, 0};
    ASSERT_EQ(nc_mill_compensate(s, p, &offset, -127000), 1);
    EXPECT_EQ(ncxt_kinds(&offset, 3), "4127000,4127000;") << ncxt_text(&offset);
    std::vector<NcLoc*> l = ncxt_locs(&offset);
    for (std::size_t i = 0; i < l.size(); ++i)
        if (l[i]->kind == 3) {
            ASSERT_GT(i, 0u);
            EXPECT_EQ(l[i - 1]->x, 4127000);  // right after the corner it stands on
            EXPECT_EQ(l[i - 1]->y, 4127000);
        }
    nc_loc_delete_list(s, nullptr, &offset);
}

}  // namespace
