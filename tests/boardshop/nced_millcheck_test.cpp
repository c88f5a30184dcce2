// The geometry of the mill-path checks: imploded arcs by side and radius,
// crossings of lines and arcs without the ends neighbours share (closed
// paths too), short paths, the first later crossing, segment lengths, and
// the self-crossings of random polylines against shapely; tab errors on
// lines and arcs, at vertices and between neighbouring tabs.
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "aperture_shape_util.h"
#include "frame_ui_fixture.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nced/nced.h"
#include "test_tools.h"

namespace {

// Holds a free-standing location list and a vertex list. A test fills the first through route() or
// the append calls, the function under test puts its crossings into the second, and
// crossing_points() turns them into text to compare.
class NcedMillCheck : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        // Undo recording stays off while these lists, which belong to no path, are built and
        // thrown away; TearDown switches it on again for whatever runs next.
        undo_set_recording(0);
    }
    void TearDown() override
    {
        // Both lists are freed before the base fixture closes down, since deleting locations still
        // needs its state.
        nc_loc_delete_list(state, nullptr, &list);
        vtx_list_free(&vertices, 0);
        undo_set_recording(1);
        frame_ui::Fixture::TearDown();
    }
    // a route through the points: plunge, points, extraction
    void route(const std::vector<DbPoint>& pts)
    {
        // The old locations go first, so a test can call this repeatedly. With two or more points
        // the last becomes the extraction; a single one stays a plunge.
        nc_loc_delete_list(state, nullptr, &list);
        for (std::size_t i = 0; i < pts.size(); ++i) {
            if (i == 0)
                nc_loc_append_plunge(state, &list, pts[i].x, pts[i].y);
            else if (i + 1 == pts.size())
                nc_loc_append_extract(state, &list, pts[i].x, pts[i].y);
            else
                nc_loc_append_point(state, &list, pts[i].x, pts[i].y);
        }
    }
    // Counts from 0, the plunge, and gives null past the end. A segment is named by the location
    // it starts from, so at(1) also stands for the segment from at(1) to at(2).
    NcLoc* at(int index)
    {
        auto* l = static_cast<NcLoc*>(list.first);
        while (l && index-- > 0)
            l = l->next;
        return l;
    }
    // Writes the points in list order, so the expected strings also pin the order in which
    // crossings are found. The walk is bounded by count as well as by null and would end even on a
    // ring.
    std::string crossing_points()
    {
        std::string out;
        auto* v = static_cast<VertexNode*>(vertices.first);
        for (int i = 0; v && i < vertices.count; ++i, v = v->next)
            out += std::to_string(v->x) + "," + std::to_string(v->y) + " ";
        return out;
    }

    ListHead list{};
    ListHead vertices{};
};

TEST_F(NcedMillCheck, ImplodedArcsBySideAndRadius)
{
    // The side decides together with the direction, and the offset counts by its size: -254,000 on
    // side 2 implodes a clockwise arc just as 254,000 on side 1 does a counter-clockwise one. A
    // radius of 254,001 leaves one unit and survives, and side 0 implodes nothing.
    struct Case {
        std::int32_t radius;
        int direction;
        int side;
        std::int32_t offset;
        int implodes;
    };
    // a 20-mil arc and a 40-mil cutter (offset 20 mil)
    const Case cases[] = {
        {254000, 0, 1, 254000, 1},  {254000, 1, 2, -254000, 1}, {254000, 1, 1, 254000, 0},
        {254000, 0, 2, 254000, 0},  {254001, 0, 1, 254000, 0},  {100000, 0, 0, 254000, 0},
    };
    for (const Case& c : cases) {
        nc_loc_delete_list(state, nullptr, &list);
        NcLoc* arc = nc_loc_append_arc(state, &list, c.radius, 0, 0, 0, c.radius, c.direction);
        // The arc takes its end from the next location, so this point completes the half circle.
        nc_loc_append_point(state, &list, -c.radius, 0);
        EXPECT_EQ(nced_arc_implodes(arc, c.side, c.offset), c.implodes) << c.radius << " " << c.side;
    }
    // A plain point is no arc and gives 0, however large the offset.
    NcLoc* point = nc_loc_append_point(state, &list, 0, 0);
    EXPECT_EQ(nced_arc_implodes(point, 1, 1000000), 0);
}

TEST_F(NcedMillCheck, SelfCrossingTable)
{
    struct Case {
        const char* name;
        std::vector<DbPoint> pts;
        int crossings;
        const char* points;
    };
    // In "two crossings" the last segment is paired with the third before the first is paired with
    // the fourth, so 2000,1000 comes ahead of 1000,0. The first and last segments meet at 2000,0
    // as well, but that pair is skipped.
    const Case cases[] = {
        {"closed rectangle", {{0, 0}, {1000, 0}, {1000, 500}, {0, 500}, {0, 0}}, 0, ""},
        {"three locations", {{0, 0}, {1000, 1000}, {0, 1000}}, 0, ""},
        {"a bow tie", {{0, 0}, {1000, 1000}, {1000, 0}, {0, 1000}, {0, 0}}, 1, "500,500 "},
        // the first and the closing segment are never paired
        {"first and last cross", {{0, 0}, {1000, 0}, {1000, 500}, {500, 500}, {500, -500}}, 0, ""},
        {"a loop in an open path", {{0, 0}, {1000, 0}, {1000, 500}, {500, 500}, {500, -500}, {600, -600}}, 1,
         "500,0 "},
        {"two crossings", {{0, 0}, {3000, 0}, {3000, 1000}, {1000, 1000}, {1000, -1000}, {2000, -1000}, {2000, 2000}},
         2, "2000,1000 1000,0 "},
        {"turning back on itself", {{0, 0}, {1000, 0}, {500, 0}, {500, 500}}, 0, ""},
    };
    for (const Case& c : cases) {
        route(c.pts);
        // The head is freed and then zeroed, so the count and points compared below come from this
        // route alone.
        vtx_list_free(&vertices, 0);
        vertices = ListHead{};
        EXPECT_EQ(nced_path_self_crossings(&list, &vertices), c.crossings) << c.name;
        EXPECT_EQ(crossing_points(), c.points) << c.name;
    }
}

TEST_F(NcedMillCheck, ArcsCrossLinesAndArcs)
{
    // a half circle of radius 1000 about (0, 0) from (1000, 0) to (-1000, 0)
    // counter-clockwise, then down, right and up through its top
    nc_loc_append_plunge(state, &list, 2000, 0);
    nc_loc_append_arc(state, &list, 1000, 0, 0, 0, 1000, 0);
    nc_loc_append_point(state, &list, -1000, 0);
    nc_loc_append_point(state, &list, -1000, -500);
    nc_loc_append_point(state, &list, 0, -500);
    nc_loc_append_extract(state, &list, 0, 2000);
    // The last segment climbs along x = 0 from -500 to 2000 and meets the arc at its top, (0,
    // 1000); no other pair meets.
    EXPECT_EQ(nced_path_self_crossings(&list, &vertices), 1);
    EXPECT_EQ(crossing_points(), "0,1000 ");
    EXPECT_EQ(nced_segment_crossings(&list, at(1), at(5), nullptr), 0);  // the extraction starts none
    EXPECT_EQ(nced_segment_crossings(&list, at(1), at(4), nullptr), 1);
    // the arc and the line after it share their end only
    EXPECT_EQ(nced_segment_crossings(&list, at(1), at(2), nullptr), 0);
    NcLoc* hit = nullptr;
    DbPoint p{};
    // The search goes forward from the given segment and stops at the first one it meets. hit is
    // the location where that segment starts, p the crossing itself.
    ASSERT_EQ(nced_path_first_crossing(&list, at(1), &hit, &p), 1);
    EXPECT_EQ(hit, at(4));
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 1000);
    // The same crossing is not reported from its other side, because nothing follows the segment
    // of at(4).
    EXPECT_EQ(nced_path_first_crossing(&list, at(4), &hit, &p), 0);
    // The arc is measured along its curve, half of 2 pi 1000. The extraction starts no segment, so
    // its length is exactly 0.
    EXPECT_NEAR(nced_seg_length(at(1)), M_PI * 1000, 1e-6);
    EXPECT_NEAR(nced_seg_length(at(3)), 1000, 1e-9);
    EXPECT_EQ(nced_seg_length(at(5)), 0.0);

    // the upper halves of two circles of radius 1000 whose centres are 1200
    // apart cross once
    nc_loc_delete_list(state, nullptr, &list);
    vtx_list_free(&vertices, 0);
    vertices = ListHead{};
    nc_loc_append_plunge(state, &list, -3000, 0);
    nc_loc_append_arc(state, &list, -1000, 0, 0, 0, 1000, 1);  // clockwise over the top
    // This line back from (1000, 0) to (200, 0) keeps the two arcs from being neighbours.
    nc_loc_append_point(state, &list, 1000, 0);
    nc_loc_append_arc(state, &list, 200, 0, 1200, 0, 1000, 1);  // clockwise over the top too
    nc_loc_append_extract(state, &list, 2200, 0);
    // The crossing lies midway between the centres, at x = 600, and sqrt(1000² - 600²) = 800 above
    // them.
    EXPECT_EQ(nced_segment_crossings(&list, at(1), at(3), &vertices), 1);
    EXPECT_EQ(crossing_points(), "600,800 ");
}

// Random polylines: every crossing point against shapely's, within a unit.
const char* const kNcedCrossOracle = R"PY(
import sys
from shapely.geometry import LineString, Point
for line in open(sys.argv[1]):
    v = list(map(int, line.split()))
    pts = list(zip(v[0::2], v[1::2]))
    segs = [(pts[i], pts[i + 1]) for i in range(len(pts) - 1)]
    n = len(segs)
    found = []
    def pair(i, j):
        if abs(i - j) == 1:
            return
        g = LineString(segs[i]).intersection(LineString(segs[j]))
        if isinstance(g, Point):
            found.append((g.x, g.y))
    if len(pts) >= 4:
        for m in range(1, n - 1):
            pair(0, m)
            if n - 1 != 0:
                pair(n - 1, m)
            for k in range(m + 1, n - 1):
                pair(m, k)
    print(len(found), " ".join("%.3f %.3f" % p for p in found))
)PY";

// Runs the check on each polyline as it is written out, then has the script find the crossings of
// the same polylines by the same pairing rule. Line k of the script's output belongs to found[k].
TEST_F(NcedMillCheck, RandomPolylinesAgreeWithShapely)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    apt_test::Dir dir;
    // A fixed seed repeats the same polylines from run to run with a given standard library; how
    // the distributions map the engine's numbers may differ between libraries.
    std::mt19937 rng(20261216);
    std::uniform_int_distribution<int> coord(-1000000, 1000000);
    std::uniform_int_distribution<int> count(2, 14);
    std::vector<std::vector<DbPoint>> found;
    const std::string input = dir.file("lines.txt");
    {
        // The inner block closes this stream at its end, so the file is complete before the script
        // reads it.
        std::ofstream out(input);
        for (int k = 0; k < 300; ++k) {
            std::vector<DbPoint> pts(std::size_t(count(rng)));
            for (DbPoint& p : pts) {
                // Braces evaluate their elements from left to right, so x is drawn before y; with
                // function arguments the order would be open.
                p = DbPoint{coord(rng), coord(rng)};
                out << p.x << ' ' << p.y << ' ';
            }
            out << '\n';
            route(pts);
            vtx_list_free(&vertices, 0);
            vertices = ListHead{};
            const int n = nced_path_self_crossings(&list, &vertices);
            std::vector<DbPoint> got;
            auto* v = static_cast<VertexNode*>(vertices.first);
            for (int i = 0; v && i < vertices.count; ++i, v = v->next)
                got.push_back(DbPoint{v->x, v->y});
            EXPECT_EQ(int(got.size()), n);
            found.push_back(got);
        }
    }
    const std::string script = dir.file("oracle.py");
    // The temporary stream is destroyed at the end of this statement, which closes the script file
    // before it is run.
    std::ofstream(script) << kNcedCrossOracle;
    // Error output is merged into the captured text, so a script that fails breaks the reading of
    // the first count instead of passing unnoticed.
    std::istringstream lines(apt_test::capture(std::string(KORVEL_PYTHON) + " '" + script + "' '" + input + "' 2>&1"));
    int total = 0;
    for (std::size_t k = 0; k < found.size(); ++k) {
        std::size_t n = 0;
        // These are assertions that stop the test, because after a bad count the stream would no
        // longer line up with the polylines.
        ASSERT_TRUE(lines >> n) << "polyline " << k;
        ASSERT_EQ(found[k].size(), n) << "polyline " << k;
        for (std::size_t i = 0; i < n; ++i) {
            double x = 0, y = 0;
            lines >> x >> y;
            bool near = false;
            // Order is left out of the comparison, and one unit of difference per axis is allowed
            // because the stored points are whole numbers.
            for (const DbPoint& p : found[k])
                near = near || (std::fabs(p.x - x) <= 1.0 && std::fabs(p.y - y) <= 1.0);
            EXPECT_TRUE(near) << "polyline " << k << " crossing " << x << "," << y;
        }
        total += int(n);
    }
    // Keeps the test from passing on polylines that hardly cross.
    EXPECT_GT(total, 500);
}

// One route for both lists: the drawn list (tabs from the case) and the
// tool-centre list (its tabs moved by the case's shift).
struct NcedTabCase {
    const char* name;
    std::vector<DbPoint> route;          // plunge, points, extraction
    std::vector<DbPoint> tabs;           // after the route's point of the same index
    // Read with the same index as tabs, so both vectors need the same length.
    std::vector<int> after;              // the route index each tab follows
    // The tab length L. A segment end nearer than L / 2 or an earlier tab nearer than L is an
    // error; exactly L apart is still accepted.
    double length;
    int check;                           // which tab is checked
    std::int32_t shift;                  // tool-centre tabs moved along y
    int error;
    DbPoint point;
};

TEST_F(NcedMillCheck, TabErrorsTable)
{
    // With L = 1000, tabs at 3000 and 3800 are 800 apart, and the error falls on the second while
    // the first passes. At a vertex the neighbouring segments count: one of 400 is below L / 2 =
    // 500.
    const NcedTabCase cases[] = {
        {"0.4 L from the start", {{0, 0}, {10000, 0}, {10000, 5000}}, {{400, 0}}, {0}, 1000, 0, 0, 1, {400, 0}},
        {"0.6 L from both ends", {{0, 0}, {1200, 0}, {1200, 5000}}, {{600, 0}}, {0}, 1000, 0, 0, 0, {600, 0}},
        {"0.4 L from the end", {{0, 0}, {1000, 0}, {1000, 5000}}, {{600, 0}}, {0}, 1000, 0, 0, 1, {600, 0}},
        {"two tabs closer than L", {{0, 0}, {10000, 0}, {10000, 5000}}, {{3000, 0}, {3800, 0}}, {0, 0}, 1000, 1, 0,
         1, {3800, 0}},
        {"the first of two", {{0, 0}, {10000, 0}, {10000, 5000}}, {{3000, 0}, {3800, 0}}, {0, 0}, 1000, 0, 0, 0,
         {3000, 0}},
        {"two tabs a length apart", {{0, 0}, {10000, 0}, {10000, 5000}}, {{3000, 0}, {4000, 0}}, {0, 0}, 1000, 1, 0,
         0, {4000, 0}},
        {"no tool-centre tab near", {{0, 0}, {10000, 0}, {10000, 5000}}, {{5000, 0}}, {0}, 1000, 0, 300, 1,
         {5000, 0}},
        {"at a vertex between long segments", {{0, 0}, {10000, 0}, {10000, 5000}}, {{10000, 0}}, {1}, 1000, 0, 0, 0,
         {10000, 0}},
        {"at a vertex beside a short segment", {{0, 0}, {10000, 0}, {10000, 400}}, {{10000, 0}}, {1}, 1000, 0, 0, 1,
         {10000, 0}},
        {"at a vertex on one list only", {{0, 0}, {10000, 0}, {10000, 5000}}, {{10000, 0}}, {1}, 1000, 0, 100, 1,
         {10000, 100}},
    };
    for (const NcedTabCase& c : cases) {
        ListHead drawn{}, centre{};
        std::vector<NcLoc*> tabs;
        for (ListHead* l : {&drawn, &centre}) {
            for (std::size_t i = 0; i < c.route.size(); ++i) {
                const DbPoint p = c.route[i];
                if (i == 0)
                    nc_loc_append_plunge(state, l, p.x, p.y);
                else if (i + 1 == c.route.size())
                    nc_loc_append_extract(state, l, p.x, p.y);
                else
                    nc_loc_append_point(state, l, p.x, p.y);
                for (std::size_t t = 0; t < c.tabs.size(); ++t)
                    if (c.after[t] == int(i)) {
                        // The shift applies to the tool-centre list alone. At 100 the moved tab is
                        // still matched within the 200 passed to the check, and its own position
                        // is reported; at 300 there is no match, which is an error at the drawn
                        // tab's position.
                        const std::int32_t dy = l == &centre ? c.shift : 0;
                        NcLoc* tab = nc_loc_append_tab(state, l, c.tabs[t].x, c.tabs[t].y + dy, nullptr);
                        if (l == &drawn)
                            tabs.push_back(tab);
                    }
            }
        }
        // Preset to a point no case expects, since the position must be filled in even when there
        // is no error.
        DbPoint at{-1, -1};
        EXPECT_EQ(nced_tab_too_close(tabs[std::size_t(c.check)], &centre, c.length, 200, &at), c.error) << c.name;
        EXPECT_EQ(at.x, c.point.x) << c.name;
        EXPECT_EQ(at.y, c.point.y) << c.name;
        nc_loc_delete_list(state, nullptr, &drawn);
        nc_loc_delete_list(state, nullptr, &centre);
    }
}

// Half the tab length is compared with the distance along the curve. For the tab at the top that
// is 1571 to either end, so L = 3000 (half 1500) passes and 3200 (half 1600) fails. The straight
// distance to an end is 1414, which would already reject the first case.
TEST_F(NcedMillCheck, TabErrorsOnArcsMeasureAlongTheArc)
{
    struct Case {
        int direction;
        DbPoint tab;
        double length;
        int error;
    };
    // a half circle of radius 1000: counter-clockwise from (1000, 0), or
    // clockwise from (-1000, 0), over the top
    const Case cases[] = {
        {0, {0, 1000}, 3000, 0},   // 1571 either way
        {0, {0, 1000}, 3200, 1},
        {1, {707, 707}, 1500, 0},  // 2356 from the start, 785 to the end
        {1, {707, 707}, 2000, 1},
        {0, {707, 707}, 2000, 1},  // 785 from the start
    };
    for (const Case& c : cases) {
        ListHead drawn{};
        const std::int32_t from = c.direction ? -1000 : 1000;
        nc_loc_append_plunge(state, &drawn, from, -3000);
        nc_loc_append_arc(state, &drawn, from, 0, 0, 0, 1000, c.direction);
        NcLoc* tab = nc_loc_append_tab(state, &drawn, c.tab.x, c.tab.y, nullptr);
        nc_loc_append_point(state, &drawn, -from, 0);
        nc_loc_append_extract(state, &drawn, -from, -3000);
        DbPoint at{};
        // The drawn list also serves as the tool-centre list, so the tab matches itself and the
        // outcome depends on the arc distances.
        EXPECT_EQ(nced_tab_too_close(tab, &drawn, c.length, 200, &at), c.error) << c.direction << " " << c.length;
        nc_loc_delete_list(state, nullptr, &drawn);
    }
}

}  // namespace
