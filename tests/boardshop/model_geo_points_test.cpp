// Points, boxes, lines and segments: the documented edge cases, then random
// segments, points and boxes against Boost.Geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "frame/frame.h"
#include "model_geo_test_util.h"
#include "poly/poly.h"

using geo_test::list_of;
using geo_test::points_of;
using geo_test::segment_ring;

namespace {

TEST(GeoPoints, DistanceMidpointAndBetween)
{
    EXPECT_EQ(geo_distance(0, 0, 3, 4), 5);
    EXPECT_EQ(geo_distance(0, 0, 1, 1), 1);
    EXPECT_EQ(geo_distance(5, 0, 5, -7), 7);
    // Far corners of the database: the result is clamped, not wrapped.
    EXPECT_EQ(geo_distance(-715000000, -715000000, 715000000, 715000000), 715000000);
    DbPoint m;
    geo_midpoint(-3, 0, 0, 0, &m);
    EXPECT_EQ(m.x, -1);
    EXPECT_EQ(m.y, 0);
    geo_midpoint(2000000000, 0, 2000000000, 0, &m);
    EXPECT_EQ(m.x, 2000000000);
    DbPoint p;
    geo_point_between(0, 0, 100, 0, 100, 30, &p);  // 30 from (100, 0) toward (0, 0)
    EXPECT_EQ(p.x, 70);
    EXPECT_EQ(geo_point_toward(0, 0, 100, 0, 30, &p), 70);
    EXPECT_EQ(p.x, 70);
    EXPECT_EQ(geo_point_toward(5, 5, 5, 5, 30, &p), 0);
    EXPECT_EQ(p.x, 35);
    geo_extend_segment(0, 0, 30, 40, 50, &p);
    EXPECT_EQ(p.x, 60);
    EXPECT_EQ(p.y, 80);
    std::int32_t dx, dy;
    geo_perpendicular_offset(0, 0, 10, 0, 5, &dx, &dy);  // turned clockwise
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, -5);
}

TEST(GeoPoints, TurnsAndConvexContainment)
{
    EXPECT_EQ(poly_turn_sign(0, 0, 1, 0, 0, 1), 1);
    EXPECT_EQ(poly_turn_sign(0, 0, 1, 1, 2, 2), 0);
    EXPECT_EQ(geo_turn(0, 0, 1, 0, 1, 1), 1);
    EXPECT_EQ(geo_turn(0, 0, 1, 0, 1, -1), -1);
    // Clockwise square: a point inside is right of every edge.
    const DbPoint square[5] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}};
    EXPECT_EQ(geo_convex_contains(square, 4, 5, 5), 1);
    EXPECT_EQ(geo_convex_contains(square, 4, 15, 5), 0);
    EXPECT_EQ(geo_convex_contains(square, 0, 15, 5), 1);
}

TEST(GeoPoints, BoxAlgebra)
{
    Box a, b;
    geo_box_set(&a, 0, 10, 10, 0);
    geo_box_set(&b, 0, 10, 10, 0);
    EXPECT_EQ(geo_box_containment(&a, &b), 1);
    geo_box_set(&b, 2, 8, 8, 2);
    EXPECT_EQ(geo_box_containment(&a, &b), 2);
    EXPECT_EQ(geo_boxes_overlap_partly(&a, &b), 0);
    geo_box_set(&b, 20, 30, 30, 20);
    EXPECT_EQ(geo_boxes_overlap(&a, &b), 0);
    Box c = a;
    geo_box_intersect(&c, &b);
    EXPECT_TRUE(c.minx > c.maxx || c.miny > c.maxy);
    geo_box_set(&b, 10, 20, 20, 10);  // touching at a corner
    EXPECT_EQ(geo_boxes_overlap(&a, &b), 1);
    geo_box_union(&a, &b);
    EXPECT_EQ(a.minx, 0);
    EXPECT_EQ(a.maxy, 20);
    geo_box_center_on(&a, 100, 100);
    EXPECT_EQ(a.minx, 90);
    EXPECT_EQ(a.maxx, 110);
    geo_box_move(nullptr, 1, 1);
    geo_box_center_on(nullptr, 1, 1);
    Box n;
    geo_box_from_corners(&n, 5, -5, -5, 5);
    EXPECT_EQ(n.minx, -5);
    EXPECT_EQ(n.maxy, 5);
    EXPECT_EQ(geo_point_on_box_edge(-5, 0, &n), 1);
    EXPECT_EQ(geo_point_on_box_edge(0, 0, &n), 0);
    EXPECT_EQ(geo_point_on_box_edge(-5, 6, &n), 0);
}

TEST(GeoPoints, SegmentIntersectionEdgeCases)
{
    std::int32_t x, y;
    // Non-parallel segments sharing an end.
    EXPECT_EQ(geo_segment_intersect_f(0, 0, 10, 10, 10, 10, 20, 0, 1, &x, &y), 2);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 10);
    EXPECT_EQ(geo_segment_intersect_f(0, 0, 10, 10, 10, 10, 20, 0, 0, &x, &y), 1);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 10);
    // Collinear and overlapping.
    EXPECT_EQ(geo_segment_intersect_f(0, 0, 10, 0, 5, 0, 20, 0, 0, &x, &y), -1);
    EXPECT_EQ(geo_segment_intersect_f(0, 0, 10, 0, 5, 0, 20, 0, 1, &x, &y), 1);
    EXPECT_EQ(x, 5);  // B0 is the first end of B within A's x range
    EXPECT_EQ(geo_segment_intersect_f(0, 20, 0, 0, 0, 5, 0, -10, 1, &x, &y), 1);
    EXPECT_EQ(y, 5);
    // B stops 0.7 units short of A's slanted line, both ends on one side.
    EXPECT_EQ(geo_segment_intersect_f(0, 0, 100, 100, 40, 60, 49.5, 50.5, 0, &x, &y), 1);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 50);
    EXPECT_EQ(geo_segment_intersect_strict_f(0, 0, 100, 100, 40, 60, 49.5, 50.5, 0, &x, &y), 0);
    // A plain crossing, rounded half away from zero.
    DbPoint p;
    EXPECT_EQ(geo_segment_intersect(0, 0, 10, 5, 0, 5, 10, 0, 0, &p), 1);
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 3);  // 2.5 rounds to 3
    EXPECT_EQ(geo_segments_cross(0, 0, 10, 10, 0, 10, 10, 0), 1);
    EXPECT_EQ(geo_segments_cross(0, 0, 10, 10, 20, 0, 30, 10), 0);
}

TEST(GeoPoints, PointToSegmentClampsToTheEnds)
{
    DbPoint foot;
    EXPECT_EQ(geo_point_segment_distance(20, 5, 0, 0, 10, 0, 1, &foot), 11);  // to (10, 0)
    EXPECT_EQ(foot.x, 10);
    EXPECT_EQ(geo_point_segment_distance(20, 5, 0, 0, 10, 0, 0, &foot), 5);  // to the line
    EXPECT_EQ(foot.x, 20);
    EXPECT_EQ(geo_point_segment_distance(3, 4, 0, 0, 0, 10, 1, &foot), 3);
    EXPECT_EQ(geo_point_segment_distance(30, 40, 0, 0, 10, 10, 0, &foot), 7);
}

TEST(GeoPoints, LinesAndPointsOnSegments)
{
    double a, b, c;
    geo_line_equation(0, 0, 10, 10, &a, &b, &c);
    EXPECT_EQ(geo_line_distance(10, 0, a, b, c), 7);
    EXPECT_EQ(geo_point_on_segment(5, 5, 0, 0, 10, 10), 1);
    EXPECT_EQ(geo_point_on_segment(11, 10, 0, 0, 10, 10), 1);  // within 1 of an end
    EXPECT_EQ(geo_point_on_segment(5, 7, 0, 0, 10, 10), 0);
    EXPECT_EQ(geo_point_on_segment(20, 20, 0, 0, 10, 10), 0);  // on the line, beyond
    DbPoint p;
    EXPECT_EQ(geo_line_intersection(1, 0, -5, 0, 1, -7, &p), 1);
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 7);
    EXPECT_EQ(geo_line_intersection(1, 1, 0, 2, 2, 1, &p), 0);
    EXPECT_EQ(geo_points_in_line(0, 0, 1000, 1, 2000, 0, 1270, 1.005), 1);  // near points
    EXPECT_EQ(geo_points_in_line(0, 0, 100000, 100, 200000, 0, 10, 1.0), 0);
    EXPECT_EQ(geo_points_in_line(0, 0, 100000, 100000, 200000, 200000, 10, 1.0), 1);
    const DbPoint three[3] = {{0, 0}, {100000, 100}, {200000, 0}};
    EXPECT_EQ(geo_points_in_line(three, 10, 1.005), 1);
}

TEST(GeoPoints, StrokeOutlinesHaveTheSweptArea)
{
    // Checked by Boost.Geometry's area: a w x h rectangle swept along the
    // segment covers w h + w |dy| + h |dx|.
    KORVEL_NEED_ORACLE(BoostGeometry, "libboost-dev");
    struct Case {
        std::int32_t x0, y0, x1, y1, w, h;
        std::size_t points;
    } cases[] = {
        {0, 0, 0, 100, 10, 20, 5}, {0, 0, 100, 0, 10, 20, 5}, {0, 0, 100, 50, 10, 20, 7},
        {100, 50, 0, 0, 10, 20, 7}, {0, 50, 100, 0, 10, 20, 7}, {0, 0, 100, 0, 0, 0, 3},
    };
    for (const Case& c : cases) {
        ListHead* list = geo_segment_rect_outline(c.x0, c.y0, c.x1, c.y1, c.w, c.h);
        EXPECT_EQ(points_of(list).size(), c.points);
        double expected = double(c.w) * c.h + double(c.w) * std::abs(c.y1 - c.y0) + double(c.h) * std::abs(c.x1 - c.x0);
        EXPECT_DOUBLE_EQ(std::fabs(oracle::RingArea(geo_test::ring_of(list))), expected) << c.x0 << "," << c.y0;
        vtx_list_free(list, 1);
    }
    ListHead* band = geo_segment_band_outline(0, 0, 300, 400, 100);
    EXPECT_EQ(poly_orientation(band), 1);  // clockwise
    EXPECT_NEAR(oracle::RingArea(geo_test::ring_of(band)), 500.0 * 100.0, 500.0);
    vtx_list_free(band, 1);
}

TEST(GeoPoints, PolylinesAndContainment)
{
    ListHead* big = list_of({{0, 0}, {0, 100}, {100, 100}, {100, 0}, {0, 0}});
    ListHead* small = list_of({{10, 10}, {10, 20}, {20, 20}, {20, 10}, {10, 10}});
    ListHead* across = list_of({{50, 50}, {50, 150}, {60, 150}, {60, 50}, {50, 50}});
    Box bb{0, 100, 100, 0}, bs{10, 20, 20, 10}, ba{50, 150, 60, 50};
    EXPECT_EQ(geo_polyline_length(big), 400);
    EXPECT_EQ(geo_polylines_cross(big, small, &bb, &bs), 0);
    EXPECT_EQ(geo_polylines_cross_count(big, across, &bb, &ba, 10), 2);
    EXPECT_EQ(geo_polylines_cross_count(big, across, &bb, &ba, 1), 1);
    EXPECT_EQ(geo_polygon_containment(big, small, &bb, &bs), 2);
    EXPECT_EQ(geo_polygon_containment(small, big, &bs, &bb), 1);
    EXPECT_EQ(geo_polygon_containment(big, across, &bb, &ba), 0);
    EXPECT_EQ(geo_polygon_containment(nullptr, small, &bb, &bs), 0);
    for (ListHead* l : {big, small, across})
        vtx_list_free(l, 1);
}

TEST(GeoPoints, TouchPointsAndValueListsGiveBackTheirBytes)
{
    long before = mem_data_bytes();
    ListHead* list = vtx_list_new();
    TouchPoint* a = touch_point_add(list, 1, 5, 6, nullptr, nullptr);
    TouchPoint* b = touch_point_add(list, 2, 7, 8, nullptr, nullptr);
    TouchPoint* c = touch_point_add(list, 3, 9, 10, nullptr, nullptr);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(list->count, 3);
    EXPECT_EQ(touch_point_remove(list, b), c);
    EXPECT_EQ(a->next, c);
    EXPECT_EQ(c->prev, a);
    int kind;
    DbPoint at;
    EXPECT_EQ(touch_point_get(c, &kind, &at, nullptr, nullptr), 1);
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(at.y, 10);
    touch_list_free(list);
    ValueNode* head = nullptr;
    int one = 1, two = 2;
    lst_push_value(&head, &one);
    lst_push_value(&head, &two);
    EXPECT_EQ(head->value, &two);
    EXPECT_EQ(head->next->value, &one);
    while (head) {
        ValueNode* n = head->next;
        mem_free(head, sizeof(ValueNode));
        head = n;
    }
    EXPECT_EQ(mem_data_bytes(), before);
}

}  // namespace
