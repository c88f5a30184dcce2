// Right-angle transforms of step placements: quarter turns, mirroring,
// composition, offsets, and drawn items mapped through them.
#include <gtest/gtest.h>

#include <memory>

#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "odb/odb_names.h"
#include "odb/odb_records.h"
#include "poly/poly.h"

namespace {

// Keeps just the four matrix terms of a transform, leaving dx and dy out, so that EXPECT_EQ
// compares the turn and mirroring alone. The comparison needs the operator== below, and a failure
// prints both matrices through operator<<.
struct OdbXfMatrix {
    int m11, m12, m21, m22;
};

OdbXfMatrix odb_xf_matrix(const OdbTransform& t)
{
    return {t.m11, t.m12, t.m21, t.m22};
}

bool operator==(const OdbXfMatrix& a, const OdbXfMatrix& b)
{
    return a.m11 == b.m11 && a.m12 == b.m12 && a.m21 == b.m21 && a.m22 == b.m22;
}

std::ostream& operator<<(std::ostream& out, const OdbXfMatrix& m)
{
    return out << "[[" << m.m11 << ", " << m.m12 << "], [" << m.m21 << ", " << m.m22 << "]]";
}

// Database units to the inch, so one mil is 12700 units.
constexpr std::int32_t kOdbXfInch = 12700000;

}  // namespace

TEST(OdbTransform, QuarterTurnsReduceTheAngle)
{
    struct Case {
        int angle;
        OdbXfMatrix expected;
    };
    // Angles are taken modulo a full turn: 450 and -270 act as 90, and -90 as 270. Anything off a
    // right angle leaves the identity; 91 is not rounded to 90.
    const Case cases[] = {
        {0, {1, 0, 0, 1}},     {90, {0, -1, 1, 0}},  {180, {-1, 0, 0, -1}}, {270, {0, 1, -1, 0}},
        {450, {0, -1, 1, 0}},  {-90, {0, 1, -1, 0}}, {-270, {0, -1, 1, 0}}, {45, {1, 0, 0, 1}},
        {360, {1, 0, 0, 1}},   {91, {1, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        // A new transform for each case, since rotate adds its turn to the matrix already there.
        OdbTransform t;
        t.rotate(c.angle);
        EXPECT_EQ(c.expected, odb_xf_matrix(t));
    }
    // a quarter turn maps (1, 0) onto (0, 1): counter-clockwise
    OdbTransform t;
    t.rotate(90);
    const DbPoint p = t.apply(DbPoint{10, 0});
    EXPECT_EQ(0, p.x);
    EXPECT_EQ(10, p.y);
}

TEST(OdbTransform, RotationsPremultiplyAndMirrorNegatesX)
{
    OdbTransform t;
    t.mirror(1);
    t.rotate(90);  // turn after mirroring: (x, y) -> (-x, y) -> (-y, -x)
    // Order matters here: (3, 5) is mirrored to (-3, 5) and then turned to (-5, -3). Turning first
    // would end at (5, 3).
    const DbPoint p = t.apply(DbPoint{3, 5});
    EXPECT_EQ(-5, p.x);
    EXPECT_EQ(-3, p.y);

    OdbTransform twice;
    twice.rotate(90);
    // Two mirrorings cancel and mirror(0) changes nothing, so the plain quarter turn is left.
    // flips() therefore says false here and true after a third mirroring.
    twice.mirror(1);
    twice.mirror(1);
    twice.mirror(0);
    EXPECT_EQ((OdbXfMatrix{0, -1, 1, 0}), odb_xf_matrix(twice));
    EXPECT_FALSE(twice.flips());
    twice.mirror(1);
    EXPECT_TRUE(twice.flips());
}

TEST(OdbTransform, ComposeMultipliesAndDropsTheOffset)
{
    OdbTransform a, b;
    a.rotate(90);
    // Both transforms get an offset so that the zeros expected below show that compose drops them.
    a.dx = 7;
    b.mirror(1);
    b.dy = 9;
    // The composed transform is a new object that the caller must delete.
    std::unique_ptr<OdbTransform> ab(OdbTransform::compose(&a, &b));
    ASSERT_NE(nullptr, ab);
    EXPECT_EQ(0, ab->dx);
    EXPECT_EQ(0, ab->dy);
    // (a·b)(p) = a(b(p)) without offsets
    const DbPoint p{11, -4};
    // The second argument of apply is added on top of the transform's own offset, so -9 and -7
    // cancel b.dy and a.dx. The point (11, -4) goes to (-11, -4) and then to (4, -11).
    const DbPoint via = a.apply(b.apply(p, DbPoint{0, -9}), DbPoint{-7, 0});
    const DbPoint direct = ab->apply(p);
    EXPECT_EQ(via.x, direct.x);
    EXPECT_EQ(via.y, direct.y);
}

TEST(OdbTransform, OffsetIsTheNegatedOriginInUnits)
{
    OdbTransform t;
    t.set_offset(1.0, -0.5);
    EXPECT_EQ(-kOdbXfInch, t.dx);
    EXPECT_EQ(kOdbXfInch / 2, t.dy);
    // The matrix is still the identity, so x is one inch minus one inch plus 1, and y is half an
    // inch plus 2.
    const DbPoint p = t.apply(DbPoint{kOdbXfInch, 0}, DbPoint{1, 2});
    EXPECT_EQ(1, p.x);
    EXPECT_EQ(kOdbXfInch / 2 + 2, p.y);

    // The turn changes the matrix but not the offset: the point becomes (-0.25, -2.0) and is then
    // still moved by -1.0 and 0.5 inches.
    t.rotate(180);
    double x = 0, y = 0;
    t.apply_inches(0.25, 2.0, &x, &y);
    EXPECT_DOUBLE_EQ(-0.25 - 1.0, x);
    EXPECT_DOUBLE_EQ(-2.0 + 0.5, y);
}

// Every item kind mapped by a mirror and a quarter turn, moved by an offset:
// points, boxes, and an arc that still runs counter-clockwise over the same
// points.
TEST(OdbTransform, ItemsMapWithTheirBoxes)
{
    OdbTransform t;
    t.mirror(1);  // (x, y) -> (-x, y)
    t.rotate(90); // -> (-y, -x)
    t.dx = 1000;
    t.dy = 2000;
    const DrawAttr attr{nullptr, -1, 0x81, 10};
    ListHead* items = lst_new_counted();

    ListHead* line_vertices = vtx_list_new();
    vtx_append(line_vertices, 0, 0, 0);
    vtx_append(line_vertices, 100, 50, 0);
    Item* line = itm_line_append(items, line_vertices, &attr);
    Item* rect = itm_rect_set(itm_new(kItemRect, &attr), 10, 20, 30, 60);
    itm_list_append(items, rect);
    Item* circle = itm_circle_append(items, 100, 200, 25, &attr);
    Item* arc = itm_arc_append(items, 0, 0, 100, 100, 0, 0, 100, &attr);  // quarter from +x to +y
    ListHead* outline = vtx_list_new();
    for (const DbPoint p : {DbPoint{0, 0}, DbPoint{400, 0}, DbPoint{400, 400}, DbPoint{0, 400}, DbPoint{0, 0}})
        vtx_append(outline, p.x, p.y, 0);
    Item* poly = itm_poly_append(items, outline, &attr, 1, 0);
    ListHead* ring = vtx_list_new();
    for (const DbPoint p : {DbPoint{100, 100}, DbPoint{200, 100}, DbPoint{200, 300}, DbPoint{100, 100}})
        vtx_append(ring, p.x, p.y, 0);
    // The void has to be in place before apply_items, because the checks on the hole below show
    // that the mapping reaches into a polygon's voids.
    poly_void_append(itm_poly_voids(poly), ring, &attr, -1);

    t.apply_items(items);

    auto at = [&](DbPoint p) { return t.apply(p); };
    const DbPoint l1 = vtx_location(vtx_next(vtx_first(itm_vertices(line))));
    EXPECT_EQ(at({100, 50}).x, l1.x);
    EXPECT_EQ(at({100, 50}).y, l1.y);
    // The ends map to (1000, 2000) and (950, 1900). The box follows the vertices only; the line
    // width of 10 does not widen it.
    const Box lb = itm_box(line);
    EXPECT_EQ(950, lb.minx);
    EXPECT_EQ(2000, lb.maxy);
    EXPECT_EQ(1000, lb.maxx);
    EXPECT_EQ(1900, lb.miny);

    // the rectangle maps corner by corner
    ASSERT_EQ(kItemRect, itm_kind(rect));
    // Corner (10, 20) goes to (980, 1990) and (30, 60) to (940, 1970), so the old minimum corner
    // becomes the maximum one.
    const Box rb = itm_box(rect);
    EXPECT_EQ(1000 - 60, rb.minx);
    EXPECT_EQ(1000 - 20, rb.maxx);
    EXPECT_EQ(2000 - 30, rb.miny);
    EXPECT_EQ(2000 - 10, rb.maxy);

    DbPoint centre{};
    std::int32_t r = 0;
    itm_circle_get(circle, &centre, &r);
    EXPECT_EQ(at({100, 200}).x, centre.x);
    EXPECT_EQ(at({100, 200}).y, centre.y);
    EXPECT_EQ(25, r);
    EXPECT_EQ(centre.x - 25, itm_box(circle).minx);

    DbPoint start{}, end{};
    itm_arc_get(arc, &centre, &r, &start, &end);
    EXPECT_EQ(at({0, 0}).x, centre.x);
    EXPECT_EQ(at({0, 0}).y, centre.y);
    // turned over, the old end (0, 100) is the new start
    EXPECT_EQ(at({0, 100}).x, start.x);
    EXPECT_EQ(at({0, 100}).y, start.y);
    EXPECT_EQ(at({100, 0}).x, end.x);
    EXPECT_EQ(at({100, 0}).y, end.y);
    // counter-clockwise from start to end about the centre: a positive cross product
    const std::int64_t cross = std::int64_t(start.x - centre.x) * (end.y - centre.y) -
                               std::int64_t(start.y - centre.y) * (end.x - centre.x);
    // Start and end lie at (-100, 0) and (0, -100) from the centre, which gives 10000. Without the
    // swap of the ends the sign would be negative.
    EXPECT_GT(cross, 0);

    const Box pb = itm_box(poly);
    EXPECT_EQ(600, pb.minx);
    EXPECT_EQ(1600, pb.miny);
    Item* hole = itm_first(itm_poly_voids(poly));
    ASSERT_NE(nullptr, hole);
    // The third vertex, (200, 300), maps to (700, 1800) and gives the hole its left edge.
    const DbPoint h = vtx_location(vtx_next(vtx_next(vtx_first(itm_vertices(hole)))));
    EXPECT_EQ(at({200, 300}).x, h.x);
    EXPECT_EQ(at({200, 300}).y, h.y);
    EXPECT_EQ(at({200, 300}).x, itm_box(hole).minx);

    itm_list_free(items);
}
