// Contact and crossing tests of drawn items: rings, probes at a line's edge,
// inserted crossings, kinds that never touch, polygons with voids, line end
// contacts, and random round-aperture pairs of lines, arcs and polygons
// against the Boost.Geometry centre-line distance less the half widths.
#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "checks_shape_util.h"
#include "oracles/oracles.h"
#include "tools/tools.h"

namespace {

// Items made here and freed at the end of the test.
struct CtcItems {
    std::vector<Item*> all;
    // In the tests here `app` is declared before the `CtcItems`, so C++ destroys the items first
    // and they are freed while the application still exists. Keep that order of declaration.
    ~CtcItems()
    {
        for (Item* i : all)
            itm_free(i);
    }
    Item* keep(Item* i)
    {
        all.push_back(i);
        return i;
    }
    Item* line(const std::vector<DbPoint>& pts, std::int32_t width)
    {
        // The attribute holds an aperture number and a width as alternatives. Aperture -1 with an
        // explicit width draws a round line of that width, which is what makes the half-width sums
        // in the tests exact.
        const DrawAttr attr{nullptr, -1, 0, width};
        return keep(itm_line_new(chk_test::points_list(pts), &attr));
    }
    Item* circle(DbPoint c, std::int32_t r, std::int32_t width)
    {
        const DrawAttr attr{nullptr, -1, 0, width};
        return keep(itm_circle_new(c.x, c.y, r, &attr));
    }
    Item* arc(DbPoint c, DbPoint s, DbPoint e, std::int32_t width)
    {
        const DrawAttr attr{nullptr, -1, 0, width};
        // The radius comes from the centre and the start point alone. An end point rounded to
        // integers may lie slightly off that circle, so it fixes where the sweep stops and not the
        // size of the arc.
        return keep(itm_arc_new(c.x, c.y, geo_distance(c.x, c.y, s.x, s.y), s.x, s.y, e.x, e.y, &attr));
    }
    // closed rings: the outline and its voids
    Item* polygon(const std::vector<DbPoint>& outline, const std::vector<std::vector<DbPoint>>& voids = {})
    {
        // Width 0 leaves the outline without any thickness of its own, so contact with a polygon
        // depends on its edges and on the width of the other item.
        const DrawAttr attr{nullptr, -1, 0, 0};
        Item* p = keep(itm_poly_new(chk_test::points_list(outline), &attr, 1, 0));
        for (const auto& v : voids)
            itm_poly_append(itm_poly_void_list(p), chk_test::points_list(v), &attr, -1, 0);
        return p;
    }
};

// Copies the vertex positions out of the item's linked list, so that a test can check how many
// points an insertion left and in which order.
std::vector<DbPoint> ctc_vertices(Item* item)
{
    std::vector<DbPoint> out;
    for (VertexNode* v = vtx_first(itm_vertices(item)); v; v = vtx_next(v))
        out.push_back(vtx_location(v));
    return out;
}

// The first corner is repeated at the end because rings are passed closed: a square is five
// points. With x0 < x1 and y0 < y1 it runs counter-clockwise.
std::vector<DbPoint> ctc_square(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
}

// Both rings have radius 10000 and width 1000, so the half widths add up to h = 500 + 500 = 1000
// and the gap between centre lines is dx - 20000. The comparison is strict: dx 20999 gives 999 and
// touches, dx 21000 gives 1000 and does not.
TEST(ToolsContact, RingsTouchWhileTheirGapIsBelowHalfTheWidths)
{
    chk_test::App app;
    CtcItems items;
    Item* a = items.circle({0, 0}, 10000, 1000);
    const struct {
        const char* name;
        std::int32_t dx;
        int touch;
    } rows[] = {
        {"crossing rings", 15000, 1},
        {"gap 999 under h = 1000", 20999, 1},
        {"gap 1000 is not under h", 21000, 0},
        {"gap 1001", 21001, 0},
        {"same centre", 0, 1},
    };
    for (const auto& r : rows) {
        Item* b = items.circle({r.dx, 0}, 10000, 1000);
        EXPECT_EQ(itm_items_touch(app.ptr(), a, nullptr, b, nullptr, nullptr, 0, 0), r.touch) << r.name;
        // The items are swapped as well, because the answer must not depend on which one is passed
        // first.
        EXPECT_EQ(itm_items_touch(app.ptr(), b, nullptr, a, nullptr, nullptr, 0, 0), r.touch) << r.name;
    }
    // a small ring inside a large one: the gap is measured inwards
    Item* big = items.circle({0, 0}, 50000, 2000);
    // Here the gap is 2000, equal to the half widths 1000 + 1000 and so not below them. The
    // expected contact comes from the shared centre, not from the gap rule.
    EXPECT_EQ(itm_items_touch(app.ptr(), big, nullptr, items.circle({0, 0}, 48000, 2000), nullptr, nullptr, 0, 0), 1);
    // With the centres 100 apart the smallest inward gap is 50000 - 40000 - 100 = 9900, far above
    // the 2000 of the half widths, so the rings are apart although one encloses the other.
    EXPECT_EQ(itm_items_touch(app.ptr(), big, nullptr, items.circle({100, 0}, 40000, 2000), nullptr, nullptr, 0, 0),
              0);
    EXPECT_EQ(itm_items_touch(app.ptr(), big, nullptr, items.circle({0, 0}, 30000, 2000), nullptr, nullptr, 1, 0), 1)
        << "concentric rings touch, also with crossing only";
    EXPECT_EQ(itm_items_touch(app.ptr(), items.circle({100, 0}, 40000, 2000), nullptr, big, nullptr, nullptr, 0, 0),
              0)
        << "the inner ring first";
}

TEST(ToolsContact, DefaultProbeAtTheEdgeOfALine)
{
    chk_test::App app;
    CtcItems items;
    // half width 500, probe radius 5: the outlines meet at 505
    Item* line = items.line({{0, 0}, {100000, 0}}, 1000);
    const struct {
        const char* name;
        std::int32_t y;
        int touch;
    } rows[] = {
        {"on the centre line", 0, 1},
        {"inside the width", 300, 1},
        {"outlines meet", 505, 1},
        {"outlines 1 apart", 506, 0},
        {"far off", 5000, 0},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(itm_touches_point(app.ptr(), 50000, r.y, line), r.touch) << r.name;
        // The negated y probes the other side of the line, so a sign error in the distance cannot
        // pass. For the row at y = 0 it is the same probe again.
        EXPECT_EQ(itm_touches_point(app.ptr(), 50000, -r.y, line), r.touch) << r.name << " below";
    }
    // A null item is answered with 0.
    EXPECT_EQ(itm_touches_point(app.ptr(), 50000, 0, nullptr), 0);
    // the covering test on the drawn line
    EXPECT_EQ(itm_covers_point(app.ptr(), 100400, 0, line), 1) << "in the round end";
    // The covering test has no probe radius. The round end reaches 100000 + 500 = 100500, so
    // 100501 is out, while the touch test above still accepts points up to 505 from the centre
    // line.
    EXPECT_EQ(itm_covers_point(app.ptr(), 100501, 0, line), 0);
    EXPECT_EQ(itm_covers_point(app.ptr(), 50000, 500, line), 1) << "on the outline";
    EXPECT_EQ(itm_covers_point(app.ptr(), 50000, 501, line), 0);
}

TEST(ToolsContact, CrossingLinesGetOneVertexEachWhenInserting)
{
    chk_test::App app;
    CtcItems items;
    Item* a = items.line({{0, -1000}, {0, 1000}}, 10);
    Item* b = items.line({{-1000, 0}, {1000, 0}}, 10);
    // The last two arguments are "crossing only" and "insert the crossing". With both set, the
    // meeting point at (0, 0) becomes a vertex of both lines.
    ASSERT_EQ(itm_items_touch(app.ptr(), a, nullptr, b, nullptr, nullptr, 1, 1), 1);
    for (Item* i : {a, b}) {
        const std::vector<DbPoint> v = ctc_vertices(i);
        ASSERT_EQ(v.size(), 3u);
        EXPECT_EQ(v[1].x, 0);
        EXPECT_EQ(v[1].y, 0);
        // The inserted vertex lies between the two original ends and carries type 1.
        EXPECT_EQ(vtx_type(vtx_next(vtx_first(itm_vertices(i)))), 1);
    }
    // once more: the crossing is a vertex already, nothing is added
    ASSERT_EQ(itm_items_touch(app.ptr(), a, nullptr, b, nullptr, nullptr, 1, 1), 1);
    EXPECT_EQ(ctc_vertices(a).size(), 3u);
    // one segment crossed twice gets both points in order along it
    Item* straight = items.line({{0, 0}, {10000, 0}}, 10);
    // The first leg rises from -100 to 100 between x = 1000 and 2000 and meets y = 0 at 1500; the
    // second falls back and meets it at 2500. The straight line grows from 2 to 4 vertices, the
    // zigzag from 3 to 5.
    Item* zigzag = items.line({{1000, -100}, {2000, 100}, {3000, -100}}, 10);
    ASSERT_EQ(geo_polylines_cross_insert(itm_vertices(straight), itm_vertices(zigzag), 1), 1);
    const std::vector<DbPoint> v = ctc_vertices(straight);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[1].x, 1500);
    EXPECT_EQ(v[2].x, 2500);
    EXPECT_EQ(ctc_vertices(zigzag).size(), 5u);
    // lines that only overlap by their widths: not with crossing only
    Item* c = items.line({{0, 5000}, {1000, 5000}}, 100);
    Item* d = items.line({{0, 5050}, {1000, 5050}}, 100);
    EXPECT_EQ(itm_items_touch(app.ptr(), c, nullptr, d, nullptr, nullptr, 1, 0), 0);
    EXPECT_EQ(itm_items_touch(app.ptr(), c, nullptr, d, nullptr, nullptr, 0, 0), 1);
}

TEST(ToolsContact, CircleAndArcCrossingsGoIntoThePolyline)
{
    chk_test::App app;
    CtcItems items;
    Item* line = items.line({{-20000, 0}, {20000, 0}}, 10);
    EXPECT_EQ(geo_circle_crossings(0, 0, 10000, itm_vertices(line), nullptr, 0, 5), 2);
    EXPECT_EQ(geo_circle_crossings(0, 0, 10000, itm_vertices(line), nullptr, 0, 1), 1) << "counted up to the limit";
    // A box is given as left, top, right, bottom with the top the larger y. This one lies between
    // y = 100000 and 200000, so the line at y = 0 is outside it and its segments are passed over.
    Box far{100000, 200000, 200000, 100000};
    EXPECT_EQ(geo_circle_crossings(0, 0, 10000, itm_vertices(line), &far, 0, 5), 0) << "segments off the window";
    // the upper half circle crosses the line at both ends of its sweep
    const ArcGeom upper{0, 0, 10000, 0, -10000, 0};
    ASSERT_EQ(geo_arc_crosses_polyline(&upper, itm_vertices(line), nullptr, 1), 1);
    const std::vector<DbPoint> v = ctc_vertices(line);
    // Two original ends plus two crossings. The count also shows that the earlier calls, made with
    // the insert flag 0, left the line alone. The points are ordered along the line, so -10000
    // comes first although the arc starts at +10000.
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[1].x, -10000);
    EXPECT_EQ(v[2].x, 10000);
    // an arc above the line does not cross it
    const ArcGeom high{0, 30000, 10000, 30000, -10000, 30000};
    EXPECT_EQ(geo_arc_crosses_polyline(&high, itm_vertices(line), nullptr, 0), 0);
}

TEST(ToolsContact, RectanglesAndTextsNeverTouch)
{
    chk_test::App app;
    CtcItems items;
    const DrawAttr attr{nullptr, -1, 0, 100};
    Item* rect = items.keep(itm_new(kItemRect, &attr));
    itm_rect_set(rect, 0, 0, 10000, 10000);
    Item* text = items.keep(itm_new(kItemText, &attr));
    const Box tb{0, 10000, 10000, 0};
    itm_set_box(text, &tb);
    // The line runs through the middle of both boxes, so the zeros below come from the kind of the
    // other item and not from distance.
    Item* across = items.line({{-5000, 5000}, {15000, 5000}}, 1000);
    for (Item* other : {rect, text}) {
        EXPECT_EQ(itm_items_touch(app.ptr(), across, nullptr, other, nullptr, nullptr, 0, 0), 0);
        EXPECT_EQ(itm_items_touch(app.ptr(), other, nullptr, across, nullptr, nullptr, 0, 0), 0);
    }
    // the net-short variant takes a text B as its filled box
    EXPECT_EQ(itm_items_touch_near(app.ptr(), across, -1, text, -1, &tb, 0, nullptr), 1);
    // The centre line passes 400 above the box top at 10000, but the lower edge at 10400 - 500 =
    // 9900 reaches into it. At 10600 the edge is at 10100 and clears the box.
    Item* beside = items.line({{-5000, 10400}, {15000, 10400}}, 1000);
    DbPoint at{};
    EXPECT_EQ(itm_items_touch_near(app.ptr(), beside, -1, text, -1, &tb, 1, &at), 0) << "crossing only";
    EXPECT_EQ(itm_items_touch_near(app.ptr(), beside, -1, text, -1, &tb, 0, &at), 1) << "by its width";
    Item* above = items.line({{-5000, 10600}, {15000, 10600}}, 1000);
    EXPECT_EQ(itm_items_touch_near(app.ptr(), above, -1, text, -1, &tb, 0, &at), 0);
    // A rectangle as the first item gives 0 even though the line runs through it.
    EXPECT_EQ(itm_items_touch_near(app.ptr(), rect, -1, across, -1, &tb, 0, &at), 0);
}

TEST(ToolsContact, PolylinesAgainstAPolygonWithAVoid)
{
    chk_test::App app;
    CtcItems items;
    Item* poly = items.polygon(ctc_square(0, 0, 200000, 200000), {ctc_square(50000, 50000, 150000, 150000)});
    // `crosses` looks at the centre line alone, `touch` adds the half width of 500. A line ending
    // at 149600 stops 400 short of the void's edge at 150000, so it touches without crossing. A
    // line lying wholly in copper counts as crossing.
    const struct {
        const char* name;
        std::vector<DbPoint> pts;
        std::int32_t width;
        int crosses, touch;
    } rows[] = {
        {"wholly in the void", {{70000, 100000}, {130000, 100000}}, 1000, 0, 0},
        {"in the void, reaching the void's edge by width", {{70000, 100000}, {149600, 100000}}, 1000, 0, 1},
        {"in the copper band", {{10000, 20000}, {190000, 20000}}, 1000, 1, 1},
        {"across the void's edge", {{100000, 100000}, {100000, 180000}}, 1000, 1, 1},
        {"outside", {{-50000, 0}, {-50000, 200000}}, 1000, 0, 0},
        {"outside, reaching the outline by width", {{-400, 0}, {-400, 200000}}, 1000, 0, 1},
    };
    for (const auto& r : rows) {
        Item* line = items.line(r.pts, r.width);
        EXPECT_EQ(geo_polyline_crosses_poly(itm_vertices(line), poly), r.crosses) << r.name;
        EXPECT_EQ(itm_items_touch(app.ptr(), line, nullptr, poly, nullptr, nullptr, 0, 0), r.touch) << r.name;
        EXPECT_EQ(itm_items_touch(app.ptr(), poly, nullptr, line, nullptr, nullptr, 0, 0), r.touch) << r.name;
    }
    // points: in the copper, in the void, on a line
    EXPECT_EQ(sel_item_hits_point(app.ptr(), 20000, 20000, nullptr, poly, 0), 1);
    EXPECT_EQ(sel_item_hits_point(app.ptr(), 100000, 100000, nullptr, poly, 0), 0);
    Item* line = items.line({{0, 0}, {10000, 0}}, 100);
    EXPECT_EQ(sel_item_hits_point(app.ptr(), 4000, 0, nullptr, line, 1), 1);
    EXPECT_EQ(ctc_vertices(line).size(), 3u) << "split at the point";
    // The point is 2 off the centre line and well inside the half width of 50, yet it is no hit:
    // this test goes by the centre line, not by the drawn width.
    EXPECT_EQ(sel_item_hits_point(app.ptr(), 4000, 2, nullptr, line, 0), 0);
}

TEST(ToolsContact, LineEndsTouchingTheLineElsewhere)
{
    chk_test::App app;
    Aperture* round = app.round(1000);
    // Results 1 and 2 stand for the first and the last end touching, 3 for both. The first end at
    // (5000, 9700) is 700 from the run at y = 9000, and the last end at (5000, 800) is 800 from
    // the first segment; both are less than the aperture's 1000.
    const struct {
        const char* name;
        std::vector<DbPoint> pts;
        int result;
    } rows[] = {
        {"a plain zigzag", {{0, 0}, {10000, 0}, {10000, 10000}, {20000, 10000}}, 0},
        {"a closed ring: the ends touch each other", {{0, 0}, {10000, 0}, {10000, 10000}, {0, 0}}, 3},
        {"the first end folds back onto the third segment",
         {{5000, 9700}, {5000, 20000}, {0, 20000}, {0, 9000}, {20000, 9000}},
         1},
        {"the last end comes back to the first segment",
         {{0, 0}, {20000, 0}, {20000, 10000}, {5000, 10000}, {5000, 800}},
         2},
        {"three vertices", {{0, 0}, {10000, 0}, {10000, 10000}}, 0},
    };
    for (const auto& r : rows) {
        ListHead* list = chk_test::points_list(r.pts);
        EXPECT_EQ(geo_polyline_end_contacts(app.ptr(), round, list), r.result) << r.name;
        // These lists belong to no item, so `CtcItems` does not free them and the loop has to.
        vtx_list_free(list, 1);
    }
}

// ---- against Boost.Geometry ----

constexpr double kCtcPi = 3.14159265358979323846;

// the centre line of an item as the oracle sees it: a line, an arc as a fine
// polyline, or a polygon with holes
struct CtcCore {
    int kind = 0;  // 1 line, 8 arc, 32 polygon
    oracle::Ring line;
    oracle::Polygon poly;
    // Kept apart from the geometry: the oracle measures between centre lines, and the half widths
    // are subtracted afterwards. It stays 0 for polygons.
    double half_width = 0;
};

oracle::Ring ctc_ring(const std::vector<DbPoint>& pts)
{
    oracle::Ring r;
    for (const DbPoint& p : pts)
        r.push_back({double(p.x), double(p.y)});
    return r;
}

oracle::Ring ctc_arc_ring(DbPoint c, DbPoint s, DbPoint e)
{
    const double r = std::hypot(double(s.x - c.x), double(s.y - c.y));
    const double a0 = std::atan2(double(s.y - c.y), double(s.x - c.x));
    double a1 = std::atan2(double(e.y - c.y), double(e.x - c.x));
    // The sweep is counter-clockwise, so an end angle not above the start gets a full turn added.
    // From 90 to -90 degrees the end becomes 270 and the sweep 180. Equal angles give a whole
    // circle.
    if (a1 <= a0)
        a1 += 2 * kCtcPi;
    // One step spans about 1/sqrt(r) radians, so a chord strays from the arc by about r * (1/r) /
    // 8 = 1/8 unit at any radius. For r = 10000 and half a turn that is 314 steps. The error stays
    // well inside the band the random test skips.
    const int n = std::max(64, int((a1 - a0) * std::sqrt(r)));
    oracle::Ring ring;
    for (int i = 0; i <= n; ++i) {
        const double a = a0 + (a1 - a0) * i / n;
        ring.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return ring;
}

// Returns 0 where the cores overlap or a line lies in copper, otherwise the shortest distance
// between lines and polygon boundaries.
double ctc_core_distance(const CtcCore& a, const CtcCore& b)
{
    if (a.kind == kItemPoly && b.kind == kItemPoly) {
        if (oracle::Intersects(a.poly, b.poly))
            return 0;
        double d = 1e18;
        std::vector<const oracle::Ring*> ra{&a.poly.outer}, rb{&b.poly.outer};
        // The voids take part because one polygon may lie wholly inside a void of the other. Its
        // nearest edge is then the void's ring, not the outline.
        for (const auto& h : a.poly.inners)
            ra.push_back(&h);
        for (const auto& h : b.poly.inners)
            rb.push_back(&h);
        for (const auto* x : ra)
            for (const auto* y : rb)
                d = std::min(d, oracle::LineDistance(*x, *y));
        return d;
    }
    // Swapped so that the polygon comes first. The swapped call no longer meets this condition, so
    // the recursion is one level deep.
    if (b.kind == kItemPoly && a.kind != kItemPoly)
        return ctc_core_distance(b, a);
    if (a.kind == kItemPoly) {
        // One vertex is enough. If the first one is not in copper, the line either crosses a ring,
        // which makes a distance below 0, or stays out of the copper altogether.
        if (oracle::Within(b.line.front(), a.poly))
            return 0;
        double d = oracle::LineDistance(b.line, a.poly.outer);
        for (const auto& h : a.poly.inners)
            d = std::min(d, oracle::LineDistance(b.line, h));
        return d;
    }
    return oracle::LineDistance(a.line, b.line);
}

// The seed is fixed, so a failing case comes back on the next run. The standard leaves the
// algorithms of the distributions open, so another standard library may draw other shapes from the
// same seed. Adding or reordering a draw changes every shape after it.
struct CtcRandom {
    std::mt19937 gen;
    explicit CtcRandom(unsigned seed) : gen(seed) {}
    std::int32_t coord(std::int32_t lo, std::int32_t hi) { return std::uniform_int_distribution<std::int32_t>(lo, hi)(gen); }
    double angle() { return std::uniform_real_distribution<double>(0, 2 * kCtcPi)(gen); }

    Item* make(CtcItems& items, int kind, CtcCore* core)
    {
        core->kind = kind;
        // Twice an integer, so the width is even, from 1000 to 30000, and `width / 2` below loses
        // nothing.
        const std::int32_t width = 2 * coord(500, 15000);
        if (kind == kItemLine) {
            std::vector<DbPoint> pts;
            const int n = coord(2, 4);
            for (int i = 0; i < n; ++i)
                pts.push_back({coord(0, 300000), coord(0, 300000)});
            core->line = ctc_ring(pts);
            core->half_width = width / 2;
            return items.line(pts, width);
        }
        const DbPoint c{coord(50000, 250000), coord(50000, 250000)};
        if (kind == kItemArc) {
            const double r = coord(10000, 120000);
            // The sweep stays between 0.3 and 5.5 radians, below a full turn of about 6.28, so
            // rounding the ends to integers cannot turn a short arc into a nearly full one or the
            // reverse.
            const double a0 = angle(), a1 = a0 + std::uniform_real_distribution<double>(0.3, 5.5)(gen);
            const DbPoint s{std::int32_t(std::lround(c.x + r * std::cos(a0))), std::int32_t(std::lround(c.y + r * std::sin(a0)))};
            const DbPoint e{std::int32_t(std::lround(c.x + r * std::cos(a1))), std::int32_t(std::lround(c.y + r * std::sin(a1)))};
            // Built from the rounded points that the item gets too, so both sides describe the
            // same arc.
            core->line = ctc_arc_ring(c, s, e);
            core->half_width = width / 2;
            return items.arc(c, s, e, width);
        }
        // a star-shaped outline about the centre, with a star-shaped hole on
        // every other one; the angles at most 72 degrees apart keep the
        // outline's edges outside 0.6 x 0.81 of the radius, beyond the hole
        const std::int32_t big = coord(30000, 120000);
        auto star = [&](double lo, double hi, int n) {
            const double step = 2 * kCtcPi / n, turn = angle();
            std::vector<double> angles;
            for (int i = 0; i < n; ++i)
                angles.push_back(turn + step * (i + std::uniform_real_distribution<double>(-0.3, 0.3)(gen)));
            std::vector<DbPoint> pts;
            for (double a : angles) {
                const double r = big * std::uniform_real_distribution<double>(lo, hi)(gen);
                pts.push_back({std::int32_t(std::lround(c.x + r * std::cos(a))), std::int32_t(std::lround(c.y + r * std::sin(a)))});
            }
            pts.push_back(pts.front());
            return pts;
        };
        const std::vector<DbPoint> outline = star(0.6, 1.0, coord(8, 14));
        std::vector<std::vector<DbPoint>> voids;
        if (coord(0, 1))
            voids.push_back(star(0.15, 0.4, coord(8, 12)));
        core->poly.outer = ctc_ring(outline);
        for (const auto& v : voids)
            core->poly.inners.push_back(ctc_ring(v));
        // Both stars run counter-clockwise, whereas Boost.Geometry expects outer and inner rings
        // wound in opposite directions, so the polygon is corrected before any query.
        oracle::Correct(core->poly);
        core->half_width = 0;
        return items.polygon(outline, voids);
    }
};

TEST(ToolsContact, RandomRoundPairsAgreeWithBoostGeometry)
{
    KORVEL_NEED_ORACLE(BoostGeometry, "libboost-dev");
    chk_test::App app;
    CtcRandom rnd(9121);
    const int kinds[][2] = {{kItemLine, kItemLine}, {kItemLine, kItemArc}, {kItemArc, kItemArc},
                            {kItemLine, kItemPoly}, {kItemArc, kItemPoly}, {kItemPoly, kItemPoly}};
    for (const auto& pair : kinds) {
        int touching = 0, apart = 0;
        for (int n = 0; n < 150; ++n) {
            CtcItems items;
            CtcCore ca, cb;
            Item* a = rnd.make(items, pair[0], &ca);
            Item* b = rnd.make(items, pair[1], &cb);
            const double centre = ctc_core_distance(ca, cb);
            const double gap = centre - ca.half_width - cb.half_width;
            // Gaps from -1 to 3 are left out, because rounding and the arc's chords can tip the
            // answer there. Cores at distance 0 are kept: two overlapping polygons have gap 0,
            // which would otherwise fall into the band and drop the clearest contacts.
            if (centre > 0 && std::abs(gap - 1) <= 2)
                continue;
            const int expect = gap < 1 ? 1 : 0;
            (expect ? touching : apart)++;
            EXPECT_EQ(itm_items_touch(app.ptr(), a, nullptr, b, nullptr, nullptr, 0, 0), expect)
                << "kinds " << pair[0] << "/" << pair[1] << " case " << n << " gap " << gap;
            EXPECT_EQ(itm_items_touch(app.ptr(), b, nullptr, a, nullptr, nullptr, 0, 0), expect)
                << "reversed, kinds " << pair[0] << "/" << pair[1] << " case " << n << " gap " << gap;
        }
        // Guards the sample itself: of 150 pairs more than 10 must touch and more than 10 must be
        // apart, or agreement would prove little for that pair of kinds.
        EXPECT_GT(touching, 10) << pair[0] << "/" << pair[1];
        EXPECT_GT(apart, 10) << pair[0] << "/" << pair[1];
    }
}

}  // namespace
