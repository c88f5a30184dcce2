// Distances to closed point arrays, between convex outlines, and from boxes
// to rings, tracks, rectangles and Item lists: worked cases and random
// shapes measured against Boost.Geometry within a stated tolerance.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "frame/frame.h"
#include "model_geo_test_util.h"

namespace {

constexpr double kDfPi = 3.14159265358979323846;
// Truncation of the model's results costs at most 2 units; circles are
// sampled every 0.1 degree, whose chords stray below 0.02 units at these
// radii.
constexpr double kDfTol = 2.5;

oracle::Ring df_ring_of(const std::vector<DbPoint>& pts)
{
    oracle::Ring r;
    for (DbPoint p : pts)
        r.push_back({double(p.x), double(p.y)});
    return r;
}

oracle::Ring df_box_ring(const Box& b)
{
    return {{double(b.minx), double(b.miny)}, {double(b.minx), double(b.maxy)}, {double(b.maxx), double(b.maxy)},
            {double(b.maxx), double(b.miny)}, {double(b.minx), double(b.miny)}};
}

oracle::Ring df_circle_ring(std::int32_t cx, std::int32_t cy, double r)
{
    oracle::Ring ring;
    const int n = int(2 * kDfPi / (0.1 * kDfPi / 180.0));
    for (int i = 0; i <= n; ++i) {
        const double a = 2 * kDfPi * i / n;
        ring.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return ring;
}

// A clockwise convex quadrilateral around (cx, cy), closed.
std::vector<DbPoint> df_convex(std::mt19937& rng, std::int32_t cx, std::int32_t cy)
{
    std::uniform_int_distribution<int> s(500, 8000);
    return {{cx - s(rng), cy}, {cx, cy + s(rng)}, {cx + s(rng), cy}, {cx, cy - s(rng)}, {0, 0}};
}

void df_close(std::vector<DbPoint>& p) { p.back() = p.front(); }

Box df_random_box(std::mt19937& rng)
{
    std::uniform_int_distribution<int> c(-60000, 60000), s(1, 20000);
    std::int32_t x = c(rng), y = c(rng);
    return Box{x, y + s(rng), x + s(rng), y};
}

TEST(ModelFeatureDistances, PointToClosedArrayIsNegativeInside)
{
    std::vector<DbPoint> square{{0, 0}, {0, 100}, {100, 100}, {100, 0}, {0, 0}};
    DbPoint p{};
    EXPECT_EQ(geo_point_poly_points_distance(30, 50, square.data(), 4, &p), -30);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(geo_point_poly_points_distance(130, 50, square.data(), 4, &p), 30);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(geo_point_poly_points_distance(0, 50, square.data(), 4, &p), 0);
    EXPECT_EQ(geo_point_poly_points_distance(1, 1, square.data(), 0, &p), 715000000);
    DbPoint a{}, b{};
    EXPECT_EQ(geo_segment_poly_points_distance(square.data(), 0, 0, 0, 5, 5, &a, &b), 0);
    EXPECT_EQ(geo_segment_poly_points_distance(square.data(), 4, 150, 0, 150, 100, &a, &b), 50);
    EXPECT_EQ(a.x, 100);
    EXPECT_EQ(b.x, 150);
}

TEST(ModelFeatureDistances, ConvexOutlinesAtOffsets)
{
    std::vector<DbPoint> square{{0, 0}, {0, 100}, {100, 100}, {100, 0}, {0, 0}};
    DbPoint a{}, b{};
    // the same square placed 150 to the right: 50 apart
    EXPECT_EQ(geo_poly_points_distance(square.data(), 4, {1000, 0}, square.data(), 4, {1150, 0}, &a, &b), 50);
    EXPECT_EQ(a.x, 1100);
    EXPECT_EQ(b.x, 1150);
    // overlapping
    EXPECT_EQ(geo_poly_points_distance(square.data(), 4, {0, 0}, square.data(), 4, {50, 50}, &a, &b), 0);
    // a small square inside the large one
    std::vector<DbPoint> small{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}};
    EXPECT_EQ(geo_poly_points_distance(square.data(), 4, {0, 0}, small.data(), 4, {40, 40}, &a, &b), 0);
    EXPECT_EQ(geo_poly_points_distance(small.data(), 4, {40, 40}, square.data(), 4, {0, 0}, &a, &b), 0);
}

TEST(ModelFeatureDistances, BoxInTheRingsHoleIsNegative)
{
    // ring of radius 1000 drawn 200 wide: inner circle 900; a box well inside
    Box box{-100, 300, 100, 100};
    DbPoint a{}, b{};
    const std::int32_t d = feat_box_ring_distance(&box, 0, 0, 1000, 200, &a, &b);
    // the left edge's ends: (-100, 100) and (-100, 300); the nearer to the
    // inner circle is (-100, 300)
    EXPECT_EQ(d, -(900 - geo_distance(0, 0, -100, 300)));
    // a box meeting the circle itself
    Box across{900, 100, 1100, -100};
    EXPECT_EQ(feat_box_ring_distance(&across, 0, 0, 1000, 200, &a, &b), 0);
}

TEST(ModelFeatureDistances, BoxToItemsByKind)
{
    Box box{0, 100, 100, 0};
    DrawAttr attr{nullptr, 2, 0, 20};
    ListHead items{};
    ListHead* v = vtx_list_new();
    vtx_append(v, 300, 0, 0);
    vtx_append(v, 300, 100, 0);
    itm_line_append(&items, v, &attr);  // centre line 200 away, drawn 20 wide
    DbPoint a{}, b{};
    EXPECT_EQ(feat_box_item_list_distance(&box, &items, &a, &b), 190);
    itm_circle_append(&items, 50, 400, 100, &attr);  // ring 200 away, 10 of it drawn
    EXPECT_EQ(feat_box_item_list_distance(&box, &items, &a, &b), 190);
    itm_circle_append(&items, 50, 250, 100, &attr);  // outer edge 40 away
    EXPECT_EQ(feat_box_item_list_distance(&box, &items, &a, &b), 40);
    Item* rect = itm_new(kItemRect, &attr);
    rect->u.rect = ItemRect{-50, 150, 150, -50};  // holds the box
    itm_list_append(&items, rect);
    EXPECT_EQ(feat_box_item_list_distance(&box, &items, &a, &b), 0);
    itm_list_free_items(&items);
    Box far{0, 2000, 100, 1900};
    Box rect_box{0, 100, 100, 0};
    EXPECT_EQ(feat_box_rect_distance(&far, &rect_box, 0, &a, &b), 1800);
}

TEST(ModelFeatureDistances, RandomShapesAgreeWithBoost)
{
    KORVEL_NEED_ORACLE(BoostGeometry, "libboost-dev");
    std::mt19937 rng(41);
    std::uniform_int_distribution<int> c(-60000, 60000);
    for (int i = 0; i < 300; ++i) {
        SCOPED_TRACE(i);
        DbPoint a{}, b{};
        // point to a closed convex array, signed
        std::vector<DbPoint> quad = df_convex(rng, c(rng), c(rng));
        df_close(quad);
        const std::int32_t px = c(rng) / 4, py = c(rng) / 4;
        oracle::Polygon poly;
        poly.outer = df_ring_of(quad);
        const double edge = oracle::DistanceToLine({double(px), double(py)}, poly.outer);
        const bool inside = oracle::Within({double(px), double(py)}, poly);
        const std::int32_t got = geo_point_poly_points_distance(px, py, quad.data(), 4, &a);
        if (edge > kDfTol) {
            EXPECT_NEAR(got, inside ? -edge : edge, kDfTol);
        }

        // two convex outlines apart
        std::vector<DbPoint> other = df_convex(rng, 0, 0);
        df_close(other);
        const DbPoint off_a{c(rng) / 2, c(rng) / 2}, off_b{c(rng) / 2, c(rng) / 2};
        oracle::Polygon pa, pb;
        for (DbPoint p : quad)
            pa.outer.push_back({double(p.x + off_a.x), double(p.y + off_a.y)});
        for (DbPoint p : other)
            pb.outer.push_back({double(p.x + off_b.x), double(p.y + off_b.y)});
        const std::int32_t apart = geo_poly_points_distance(quad.data(), 4, off_a, other.data(), 4, off_b, &a, &b);
        if (oracle::Intersects(pa, pb)) {
            EXPECT_EQ(apart, 0);
        } else {
            EXPECT_NEAR(apart, oracle::LineDistance(pa.outer, pb.outer), kDfTol);
        }

        // box to a ring drawn with a round tool, when the box lies outside it
        const Box box = df_random_box(rng);
        const std::int32_t cx = c(rng), cy = c(rng);
        const std::int32_t r = std::uniform_int_distribution<int>(2000, 20000)(rng);
        const std::int32_t w = 2 * std::uniform_int_distribution<int>(1, 900)(rng);
        const double to_outer = oracle::LineDistance(df_box_ring(box), df_circle_ring(cx, cy, r + w / 2));
        const double to_centre = oracle::Distance({double(cx), double(cy)}, [&] {
            oracle::Polygon p;
            p.outer = df_box_ring(box);
            return p;
        }());
        if (to_outer > kDfTol && to_centre > r + w / 2) {
            EXPECT_NEAR(feat_box_ring_distance(&box, cx, cy, r, w, &a, &b), to_outer, kDfTol);
        }

        // box to a track of two segments drawn w wide
        ListHead* track = vtx_list_new();
        std::vector<DbPoint> pts{{c(rng), c(rng)}, {c(rng), c(rng)}, {c(rng), c(rng)}};
        for (DbPoint p : pts)
            vtx_append(track, p.x, p.y, 0);
        const double centre_line = oracle::LineDistance(df_box_ring(box), df_ring_of(pts));
        const std::int32_t line_gap = feat_box_line_distance(&box, track, w, &a, &b);
        oracle::Polygon bp;
        bp.outer = df_box_ring(box);
        if (centre_line > kDfTol && !oracle::Within({double(pts[0].x), double(pts[0].y)}, bp)) {
            EXPECT_NEAR(line_gap, centre_line - w / 2, kDfTol);
        }
        vtx_list_free(track, 1);

        // box to a rectangle grown by w / 2, when apart
        const Box other_box = df_random_box(rng);
        Box grown = other_box;
        geo_box_grow(&grown, w / 2, w / 2);
        if (!geo_boxes_overlap(&box, &grown)) {
            EXPECT_NEAR(feat_box_rect_distance(&box, &other_box, w, &a, &b),
                        oracle::LineDistance(df_box_ring(box), df_box_ring(grown)), kDfTol);
        }
    }
}

TEST(ModelFeatureDistances, ClockwiseArcsAreTheirCounterClockwiseTwins)
{
    // the upper half circle of radius 100 about the origin
    const ArcGeom upper{0, 0, 100, 0, -100, 0};
    // from (-100, 300) to (100, 300) about (0, 300): counter-clockwise the
    // lower half (down to y = 200), clockwise the upper half
    const ArcGeom half{0, 300, -100, 300, 100, 300};
    DbPoint a{}, b{};
    EXPECT_EQ(geo_arc_arc_distance_dir(&upper, 0, &half, 0, &a, &b), 100);
    EXPECT_EQ(a.y, 100);
    EXPECT_EQ(b.y, 200);
    // clockwise: the nearest are an end of the upper half about (0, 300)
    // and the arc about the origin
    EXPECT_EQ(geo_arc_arc_distance_dir(&upper, 0, &half, 1, &a, &b), geo_distance(0, 0, 100, 300) - 100);
    EXPECT_EQ(b.y, 300);
    // both read clockwise: the lower half about the origin and the upper
    // half about (0, 300) are nearest end to end
    EXPECT_EQ(geo_arc_arc_distance_dir(&upper, 1, &half, 1, &a, &b), 300);
}

}  // namespace
