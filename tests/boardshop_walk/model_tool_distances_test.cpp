// Feature distances that measure with apertures and NC locations, over the
// doubles' round and rectangular tools and NC locations: worked cases and
// random round strokes against Boost.Geometry.
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "model/records.h"
#include "oracles.h"
#include "walk_doubles.h"

namespace {

using walk_doubles::as_aperture;
using walk_doubles::Tool;

// The caller owns the new list and frees it with vtx_list_free.
ListHead* td_vertices(std::initializer_list<DbPoint> points)
{
    ListHead* list = vtx_list_new();
    for (DbPoint p : points)
        vtx_append(list, p.x, p.y, 0);
    return list;
}

TEST(ModelToolDistances, TracksStrokesAndFlashes)
{
    // The first field is 0 for a round tool and 1 for a rectangular one; width, height and an
    // optional outline follow.
    Tool round20{0, 20, 20, nullptr};
    Tool round40{0, 40, 40, nullptr};
    Tool round30{0, 30, 30, nullptr};
    Tool rect40x20{1, 40, 20, nullptr};
    DbPoint a{}, b{};
    ListHead* track = td_vertices({{0, 0}, {100, 0}, {100, 100}});
    // The nearest segment is the upright one at x = 100, 50 away; less half the width of 20 that
    // leaves 40. The point returned is on the edge of the stroke, at x = 110, not on its centre
    // line.
    EXPECT_EQ(feat_point_track_distance(150, 50, track, as_aperture(&round20), &a), 40);
    EXPECT_EQ(a.x, 110);
    EXPECT_EQ(a.y, 50);
    // On the centre line the result is 0, not -10: distances inside a stroke do not go negative.
    EXPECT_EQ(feat_point_track_distance(100, 50, track, as_aperture(&round20), &a), 0);
    vtx_list_free(track, 1);

    const Box box{0, 100, 100, 0};
    // The stroke starts 100 to the right of the box and reaches back by its half width of 10,
    // hence 90. In the next call it starts inside the box.
    EXPECT_EQ(feat_box_stroke_distance(&box, 200, 50, 300, 50, as_aperture(&round20), &a, &b), 90);
    EXPECT_EQ(feat_box_stroke_distance(&box, 50, 50, 300, 50, as_aperture(&round20), &a, &b), 0);

    // 100 apart, drawn 20 and 40 wide
    EXPECT_EQ(feat_stroke_stroke_distance(0, 0, 100, 0, as_aperture(&round20), 0, 100, 100, 100,
                                          as_aperture(&round40), &a, &b),
              70);
    // The centre lines are 20 apart and the half widths add up to 10 + 20 = 30, so the strokes
    // overlap.
    EXPECT_EQ(feat_stroke_stroke_distance(0, 0, 100, 0, as_aperture(&round20), 0, 20, 100, 20,
                                          as_aperture(&round40), &a, &b),
              0);

    // a flash 30 across at (0, 200) over a segment swept by a 40 by 20 tool
    EXPECT_EQ(feat_flash_stroke_distance(as_aperture(&round30), 0, 200, -100, 0, 100, 0, as_aperture(&rect40x20),
                                         &a, &b),
              175);
    EXPECT_EQ(b.y, 10);
    EXPECT_EQ(feat_flash_stroke_distance(as_aperture(&round30), 0, 5, -100, 0, 100, 0, as_aperture(&rect40x20), &a,
                                         &b),
              0);
    // The same band measured from a bare point, so only the 10 comes off.
    EXPECT_EQ(feat_point_rect_band_distance(0, 200, -100, 0, 100, 0, as_aperture(&rect40x20), &a), 190);
}

TEST(ModelToolDistances, BoxToTheOutlineOfAFlash)
{
    Tool ring{0, 20, 20, nullptr};
    const Box box{0, 100, 100, 0};
    DbPoint a{}, b{};
    // Without an outline the tool's width of 20 is not used instead: the call gives this large
    // value and no real distance.
    EXPECT_EQ(feat_box_items_distance(&box, as_aperture(&ring), 500, 50, &a, &b), 715000000);
    ListHead outline{};
    DrawAttr attr{nullptr, 1, 0, 0};
    itm_circle_append(&outline, 0, 0, 10, &attr);
    // The outline is drawn about (0, 0) and moved to the flash: 500 - 10 - 100 = 390. The tool
    // only points at the local list, which is freed separately at the end.
    ring.outline = &outline;
    EXPECT_EQ(feat_box_items_distance(&box, as_aperture(&ring), 500, 50, &a, &b), 390);
    itm_list_free_items(&outline);
}

TEST(ModelToolDistances, NcLocationsByKind)
{
    // A path call gets one location and reads the next from the element after it, so the locations
    // must lie side by side. The flag in the third field marks the last one.
    std::vector<NcLoc> line{{0, 0, false, 0, 0, 0}, {100, 0, true, 0, 0, 0}};
    std::int32_t d = -1;
    ASSERT_EQ(geo_point_ncpath_distance(50, 30, &line[0], &d), 1);
    EXPECT_EQ(d, 30);
    ASSERT_EQ(geo_point_ncpath_distance(150, 0, &line[1], &d), 1);  // no next: the location
    EXPECT_EQ(d, 50);
    // A quarter circle of radius 100 about (0, 0). The point (200, 200) lies in the direction of
    // its middle, so the nearest place is on the arc and the distance is that to the centre less
    // 100.
    std::vector<NcLoc> arc{{100, 0, false, 2, 0, 0}, {0, 100, true, 0, 0, 0}};
    ASSERT_EQ(geo_point_ncpath_distance(200, 200, &arc[0], &d), 1);
    EXPECT_EQ(d, geo_distance(0, 0, 200, 200) - 100);
    // The offsets are 3 and 4, so the distance is exactly 5.
    std::vector<NcLoc> hit{{7, 7, true, 4, 0, 0}};
    ASSERT_EQ(geo_point_ncpath_distance(10, 11, &hit[0], &d), 1);
    EXPECT_EQ(d, 5);
    EXPECT_EQ(geo_point_ncloc_distance(10, 11, &hit[0]), 5);
    // Set to a value no distance can have, to show that a kind without a distance returns 0 and
    // leaves the output alone.
    d = -1;
    for (int kind : {1, 3, 7}) {
        hit[0].kind = kind;
        EXPECT_EQ(geo_point_ncpath_distance(10, 11, &hit[0], &d), 0);
        EXPECT_EQ(d, -1);
    }
}

// Round strokes: the centre lines' distance less both half widths.
TEST(ModelToolDistances, RandomRoundStrokesAgreeWithBoost)
{
    KORVEL_NEED_ORACLE(BoostGeometry, "libboost-dev");
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> c(-60000, 60000), hw(1, 2000);
    // results are truncated (2 units) and halved widths rounded toward zero
    const double tol = 2.5;
    for (int i = 0; i < 300; ++i) {
        SCOPED_TRACE(i);
        // Twice a whole number, so halving a width below loses nothing. The height starts at 0 and
        // is set equal to the width, as a round tool needs.
        Tool ta{0, 2 * hw(rng), 0, nullptr}, tb{0, 2 * hw(rng), 0, nullptr};
        ta.h = ta.w;
        tb.h = tb.w;
        const DbPoint a0{c(rng), c(rng)}, a1{c(rng), c(rng)}, b0{c(rng), c(rng)}, b1{c(rng), c(rng)};
        const double centre = oracle::LineDistance({{double(a0.x), double(a0.y)}, {double(a1.x), double(a1.y)}},
                                                   {{double(b0.x), double(b0.y)}, {double(b1.x), double(b1.y)}});
        // Goes below zero when the strokes overlap, while the function stops at 0. That is why the
        // exact comparison is made only above the tolerance and the rest is just bounded from
        // above.
        const double want = centre - ta.w / 2 - tb.w / 2;
        DbPoint p{}, q{};
        const std::int32_t got = feat_stroke_stroke_distance(a0.x, a0.y, a1.x, a1.y, as_aperture(&ta), b0.x, b0.y,
                                                             b1.x, b1.y, as_aperture(&tb), &p, &q);
        if (want > tol) {
            EXPECT_NEAR(got, want, tol);
        } else {
            EXPECT_LE(got, tol);
        }
        // The second half reuses three of the stroke points as a bent track and measures from a
        // new random point.
        const std::int32_t px = c(rng), py = c(rng);
        ListHead* track = vtx_list_new();
        vtx_append(track, a0.x, a0.y, 0);
        vtx_append(track, a1.x, a1.y, 0);
        vtx_append(track, b0.x, b0.y, 0);
        const double to_track = oracle::DistanceToLine(
            {double(px), double(py)},
            {{double(a0.x), double(a0.y)}, {double(a1.x), double(a1.y)}, {double(b0.x), double(b0.y)}});
        // Only one half width comes off here, because the other side is a point without a tool.
        const double track_want = to_track - ta.w / 2;
        const std::int32_t track_got = feat_point_track_distance(px, py, track, as_aperture(&ta), &p);
        if (track_want > tol) {
            EXPECT_NEAR(track_got, track_want, tol);
        } else {
            EXPECT_LE(track_got, tol);
        }
        vtx_list_free(track, 1);
    }
}

}  // namespace
