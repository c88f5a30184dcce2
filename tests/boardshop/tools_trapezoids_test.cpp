// Trapezoids of filled rings: the small cases exactly, and for polygons with
// holes, concave outlines and slanted sides, the union of the trapezoids
// against shapely's polygon (their symmetric difference and overlaps no
// larger than the rounding of x along slanted sides allows).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "model/model.h"
#include "model/records.h"
#include "tools/tools.h"

#include "aperture_shape_util.h"
#include "design_fixture.h"
#include "frame_test_util.h"
#include "test_tools.h"

namespace {

using TrzRing = std::vector<plat::POINT>;

// Corners run lower left, upper left, upper right, lower right, with y growing upward, each as x
// then y.
struct TrzResult {
    std::vector<std::vector<long>> traps;  // 8 numbers each: 4 corners
};

// Flattens the rings into one point array with a count per ring, the form geo_trapezoids takes,
// and copies the answer into plain vectors so that tests have nothing to free.
TrzResult trz_run(const std::vector<TrzRing>& rings)
{
    std::vector<plat::POINT> points;
    std::vector<int> counts;
    for (const TrzRing& r : rings) {
        counts.push_back(int(r.size()));
        points.insert(points.end(), r.begin(), r.end());
    }
    TrzResult out;
    GeoTrapezoids* t = geo_trapezoids(points.data(), counts.data(), int(counts.size()), int(points.size()));
    // A null result and a count of zero both come back as an empty list, so callers see no
    // difference between them.
    if (!t)
        return out;
    for (int i = 0; i < t->count; ++i) {
        std::vector<long> c;
        // Corners lie in one array, four per trapezoid: trapezoid 2 starts at index 8.
        for (int k = 0; k < 4; ++k) {
            c.push_back(t->corners[4 * i + k].x);
            c.push_back(t->corners[4 * i + k].y);
        }
        out.traps.push_back(c);
    }
    geo_trapezoids_free(t);
    return out;
}

// The closing side is implied; the first point is not repeated.
TrzRing trz_box(int x0, int y0, int x1, int y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

TEST(ToolsTrapezoids, SmallCasesGiveTheirTrapezoidsExactly)
{
    TrzResult rect = trz_run({trz_box(0, 0, 10, 20)});
    ASSERT_EQ(rect.traps.size(), 1u);
    EXPECT_EQ(rect.traps[0], (std::vector<long>{0, 0, 0, 20, 10, 20, 10, 0}));

    // a square hole: below it, left of it, right of it, above it
    TrzResult hole = trz_run({trz_box(0, 0, 30, 30), trz_box(10, 10, 20, 20)});
    ASSERT_EQ(hole.traps.size(), 4u);
    // The hole's sides at y 10 and 20 cut the outline into three bands. The middle one is split by
    // the hole into x 0..10 and 20..30, which makes four pieces, listed from the bottom up and
    // left to right.
    EXPECT_EQ(hole.traps[0], (std::vector<long>{0, 0, 0, 10, 30, 10, 30, 0}));
    EXPECT_EQ(hole.traps[1], (std::vector<long>{0, 10, 0, 20, 10, 20, 10, 10}));
    EXPECT_EQ(hole.traps[2], (std::vector<long>{20, 10, 20, 20, 30, 20, 30, 10}));
    EXPECT_EQ(hole.traps[3], (std::vector<long>{0, 20, 0, 30, 30, 30, 30, 20}));

    // a triangle on a horizontal base: the upper side shrinks to its apex
    TrzResult tri = trz_run({{{0, 0}, {10, 0}, {5, 10}}});
    ASSERT_EQ(tri.traps.size(), 1u);
    // Both upper corners are (5, 10): a triangle is a trapezoid whose upper side has no length.
    EXPECT_EQ(tri.traps[0], (std::vector<long>{0, 0, 5, 10, 5, 10, 10, 0}));

    // fewer than 3 points, or only horizontal sides: nothing
    EXPECT_TRUE(trz_run({{{0, 0}, {10, 0}}}).traps.empty());
    // Three points pass the minimum count, but the ring has no height to cut.
    EXPECT_TRUE(trz_run({{{0, 0}, {10, 0}, {20, 0}}}).traps.empty());
}

// a star of n points, radii r and r / 2.5, turned by `turn` degrees
TrzRing trz_star(int cx, int cy, int n, double r, double turn)
{
    TrzRing ring;
    for (int i = 0; i < 2 * n; ++i) {
        // Steps of 180 / n degrees alternate outer and inner points; with n = 5 a tip comes every
        // 72 degrees and a notch halfway between.
        double a = (turn + 180.0 * i / n) * M_PI / 180.0;
        double rr = i % 2 ? r / 2.5 : r;
        // Points hold whole units, so the rounded ring, not the ideal star, is what both the
        // cutter and shapely receive.
        ring.push_back({int(std::lround(cx + rr * std::cos(a))), int(std::lround(cy + rr * std::sin(a)))});
    }
    return ring;
}

TrzRing trz_circle(int cx, int cy, double r, int n, double turn)
{
    TrzRing ring;
    for (int i = 0; i < n; ++i) {
        double a = (turn + 360.0 * i / n) * M_PI / 180.0;
        ring.push_back({int(std::lround(cx + r * std::cos(a))), int(std::lround(cy + r * std::sin(a)))});
    }
    return ring;
}

// Reads one case per line as name|rings|trapezoids and prints the name, the validity, the area of
// the symmetric difference, the doubly covered area and the perimeter. Trapezoids without area are
// dropped before the union. Names must hold neither a bar nor a space, since both separate fields
// on the way in or out.
const char* const kTrzScript = R"PY(
import sys
from shapely.geometry import Polygon
from shapely.ops import unary_union
for line in open(sys.argv[1]):
    name, rings, traps = line.rstrip('\n').split('|')
    rs = []
    for r in rings.split(';'):
        v = list(map(int, r.split()))
        rs.append(list(zip(v[0::2], v[1::2])))
    # even-odd filling of every ring: holes inside, rings elsewhere added
    poly = Polygon(rs[0])
    for r in rs[1:]:
        poly = poly.symmetric_difference(Polygon(r))
    ts = []
    for t in traps.split(';'):
        v = list(map(int, t.split()))
        q = Polygon(list(zip(v[0::2], v[1::2])))
        if q.area > 0:
            ts.append(q)
    u = unary_union(ts)
    overlap = sum(t.area for t in ts) - u.area
    diff = u.symmetric_difference(poly).area
    print(name, 'valid' if poly.is_valid else 'invalid', '%.1f %.1f %.1f' % (diff, overlap, poly.length))
)PY";

TEST(ToolsTrapezoids, UnionOfTheTrapezoidsIsThePolygonByShapely)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    struct Case {
        const char* name;
        std::vector<TrzRing> rings;
    };
    // Rings of a case do not cross, so even-odd filling is plain holes and islands. In
    // stacked_rings the box ends at y 100000 and the star, of radius 90000 about y 400000, starts
    // no lower than 310000, which leaves a band with nothing to cut.
    std::vector<Case> cases = {
        {"star", {trz_star(0, 0, 7, 100000, 3.0)}},
        {"star_reversed_with_holes",
         {trz_star(5000, -3000, 5, 400000, 11.0), trz_circle(5000, -3000, 60000, 24, 1.0),
          trz_box(-140000 + 5000, -20000, -90000 + 5000, 15000)}},
        {"ring_of_holes",
         {trz_circle(0, 0, 500000, 64, 0.5), trz_circle(-250000, 0, 90000, 16, 2.0),
          trz_circle(250000, 0, 90000, 16, 4.0), trz_circle(0, 250000, 90000, 16, 6.0),
          trz_circle(0, -250000, 90000, 16, 8.0), trz_circle(0, 0, 100000, 5, 45.0)}},
        {"comb", {{{0, 0}, {900, 0}, {900, 500}, {800, 500}, {800, 100}, {700, 100}, {650, 500}, {500, 500},
                   {500, 100}, {400, 100}, {400, 500}, {100, 500}, {0, 250}}}},
        {"large_coordinates",
         {trz_circle(300000000, -200000000, 40000000, 40, 0.0), trz_box(295000000, -205000000, 305000000, -195000000)}},
        // rings wholly above a gap in height are swept too
        {"stacked_rings", {trz_box(0, 0, 100000, 100000), trz_star(50000, 400000, 6, 90000, 7.0)}},
        {"holed_then_three_above",
         {trz_circle(0, 0, 200000, 32, 1.0), trz_circle(0, 0, 60000, 12, 3.0), trz_box(-50000, 300000, 50000, 350000),
          trz_circle(0, 600000, 100000, 20, 2.0), trz_star(300000, 900000, 5, 80000, 9.0)}},
    };
    // random stars with a hole, each with a second star above a gap
    std::mt19937 rng(74);
    std::uniform_real_distribution<double> radius(50000, 400000), turn(0, 360);
    std::uniform_int_distribution<int> points(3, 9);
    for (int i = 0; i < 6; ++i) {
        // One r sizes the whole case. The sides of a star with up to 9 points stay about 0.21 r or
        // more from its centre, so the r / 6 hole fits inside, and the second star, centred at 3
        // r, reaches down only to about 2 r while the first ends near r.
        const double r = radius(rng);
        cases.push_back({"random", {trz_star(0, 0, points(rng), r, turn(rng)), trz_circle(0, 0, r / 6, 10, turn(rng)),
                                    trz_star(0, int(3 * r), points(rng), r, turn(rng))}});
    }
    frame_test::TempDir dir;
    std::string text;
    std::vector<std::string> names;
    for (const Case& c : cases) {
        // the rings given the other way round must cut the same way
        for (int reversed = 0; reversed < 2; ++reversed) {
            // A copy, so that reversing leaves the case itself as it was.
            std::vector<TrzRing> rings = c.rings;
            if (reversed)
                for (TrzRing& r : rings)
                    std::reverse(r.begin(), r.end());
            TrzResult t = trz_run(rings);
            ASSERT_FALSE(t.traps.empty()) << c.name;
            std::string name = std::string(c.name) + (reversed ? "_rev" : "");
            names.push_back(name);
            // The spaces left after the last number do no harm, as split() without an argument
            // ignores them.
            text += name + "|";
            for (std::size_t i = 0; i < rings.size(); ++i) {
                text += i ? ";" : "";
                for (const plat::POINT& p : rings[i])
                    text += std::to_string(p.x) + " " + std::to_string(p.y) + " ";
            }
            text += "|";
            for (std::size_t i = 0; i < t.traps.size(); ++i) {
                text += i ? ";" : "";
                for (long v : t.traps[i])
                    text += std::to_string(v) + " ";
            }
            text += "\n";
        }
    }
    frame_test::write_file(dir.file("cases.txt"), text);
    frame_test::write_file(dir.file("check.py"), kTrzScript);
    // One Python run checks all cases. Its error output is merged in, so a traceback shows up in
    // the message of the final count check.
    std::string out = apt_test::capture(std::string(KORVEL_PYTHON) + " '" + dir.file("check.py") + "' '" +
                                        dir.file("cases.txt") + "' 2>&1");
    std::size_t seen = 0;
    char name[64], valid[16];
    double diff = 0, overlap = 0, length = 0;
    // Moves to just past the next newline; a missing newline makes line null and ends the loop.
    for (const char* line = out.c_str(); line && *line; line = std::strchr(line, '\n'), line = line ? line + 1 : nullptr) {
        // Lines without the five fields, such as warnings, are passed over. The widths 63 and 15
        // leave room for the terminator in the two buffers.
        if (std::sscanf(line, "%63s %15s %lf %lf %lf", name, valid, &diff, &overlap, &length) != 5)
            continue;
        ++seen;
        // Areas measured against an invalid polygon would prove nothing, so validity is checked as
        // well.
        EXPECT_STREQ(valid, "valid") << name;
        // x is truncated to a whole unit where a slanted side is cut
        EXPECT_LE(diff, length) << name;
        // An x error below one unit along the sides can cover no more area than the perimeter
        // times one, hence length as the bound.
        EXPECT_LE(overlap, length) << name;
    }
    // 13 cases in two directions make 26 lines; without this check a script that printed nothing
    // would pass.
    EXPECT_EQ(seen, names.size()) << out;
}

// The list form: screen rings map back exactly, polygon items give their
// outline and voids, other subtypes nothing.
TEST(ToolsTrapezoids, ListFormsOfScreenRingsAndPolygonItems)
{
    const std::vector<plat::POINT> screen = {{1, 1}, {5, 1}, {5, 3}, {1, 3}};
    const int count = 4;
    TrapList* list = trap_from_points(screen.data(), &count, 1, 4);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count, 1);
    // The ring's largest screen y, 3, becomes -3 * 16 = -48 and so the lower edge, while y 1
    // becomes -16 and the upper one.
    EXPECT_EQ(list->first->lower_y, -48) << "y turned upward at 16 times";
    EXPECT_EQ(list->first->upper_y, -16);
    plat::POINT c[4];
    trap_corners_screen(list->first, c);
    // The lower left corner comes first, which on screen is the one with the larger y.
    const std::vector<std::pair<long, long>> expect = {{1, 3}, {1, 1}, {5, 1}, {5, 3}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(std::make_pair(long(c[i].x), long(c[i].y)), expect[std::size_t(i)]) << i;
    trap_list_free(list);

    auto ring = [](int x0, int y0, int x1, int y1) {
        // Unlike trz_box, a vertex list repeats its first point at the end, five vertices for four
        // sides.
        ListHead* v = vtx_list_new();
        for (auto p : std::vector<std::pair<int, int>>{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}})
            vtx_append(v, p.first, p.second, 0);
        return v;
    };
    const DrawAttr attr{nullptr, -1, 0, 0};
    Item* polygon = itm_poly_new(ring(0, 0, 30, 30), &attr, 1, 0);
    list = trap_from_polygon(polygon);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count, 1) << "a rectangle";
    trap_list_free(list);
    ListHead* voids = itm_poly_voids(polygon);
    ASSERT_NE(voids, nullptr);
    itm_list_append(voids, itm_poly_new(ring(10, 10, 20, 20), &attr, -1, 0));
    // The trapezoids are computed afresh from the polygon's present voids, so the same item now
    // gives four instead of one.
    list = trap_from_polygon(polygon);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count, 4) << "a square with a hole";
    plat::POINT first[4];
    trap_corners(list->first, first);
    // The first piece is the band below the hole, y 0..10 across the full width, and index 2 is
    // its upper right corner.
    EXPECT_EQ(first[2].x, 30);
    EXPECT_EQ(first[2].y, 10);
    trap_list_free(list);
    // Outline and void are unchanged, so the subtype alone turns the result into null.
    polygon->u.poly.subtype = 1;
    EXPECT_EQ(trap_from_polygon(polygon), nullptr) << "a pattern-filled polygon";
    itm_free(polygon);
}

// A polygon reached through a layer walk: its outline and its voids, read
// through the walk, give the same trapezoids as the polygon item itself.
class ToolsTrapezoidsWalk : public design_test::StartedDesign {};

TEST_F(ToolsTrapezoidsWalk, PolygonReachedThroughALayerWalkGivesItsTrapezoids)
{
    LayerRec* layer = lyr_find(state->current_list, 0);
    ASSERT_NE(layer, nullptr);
    auto ring = [](int x0, int y0, int x1, int y1) {
        ListHead* v = vtx_list_new();
        for (auto p : std::vector<std::pair<int, int>>{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}})
            vtx_append(v, p.first, p.second, 0);
        return v;
    };
    const DrawAttr attr{layer, -1, 0, 0};
    // The polygon goes into the design's own item list, where the walk can find it, and is not
    // freed here as the free-standing one above is.
    Item* polygon = itm_add_poly(state, dsn_item_list(state), ring(0, 0, 3000, 3000), &attr, 1, 0, nullptr, 1);
    ASSERT_NE(polygon, nullptr);
    // The void has to be in place before the walk starts, as the walked result is expected to show
    // it.
    itm_list_append(itm_poly_voids(polygon), itm_poly_new(ring(1000, 1000, 2000, 2000), &attr, -1, 0));
    ItemWalk* walk = nullptr;
    WalkDesc desc{};
    ASSERT_EQ(walk_items_first(state, layer, &walk, &desc), kWalkDelivered);
    // Needs the walk still open and the descriptor just delivered. The list it returns is read
    // after the walk is freed, so it must not depend on the walk.
    TrapList* walked = trap_from_fill_walk(state, walk, &desc);
    walk_items_free(walk);
    ASSERT_NE(walked, nullptr);
    TrapList* direct = trap_from_polygon(polygon);
    ASSERT_NE(direct, nullptr);
    ASSERT_EQ(walked->count, 4) << "a square with a hole";
    ASSERT_EQ(walked->count, direct->count);
    // Equal counts were asserted first, so neither list should run out early and hide a
    // difference.
    for (Trapezoid *a = walked->first, *b = direct->first; a && b; a = a->next, b = b->next) {
        plat::POINT ca[4], cb[4];
        trap_corners(a, ca);
        trap_corners(b, cb);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(std::make_pair(long(ca[i].x), long(ca[i].y)), std::make_pair(long(cb[i].x), long(cb[i].y)));
    }
    trap_list_free(walked);
    trap_list_free(direct);
}

}  // namespace
