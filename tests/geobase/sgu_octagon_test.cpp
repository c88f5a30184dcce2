// The offset engine's octagon mode on polygons whose edges run at 0, 45 and
// 90 degrees: growth against CGAL's exact Minkowski sum with the octagon
// round a circle of radius d, shrinking against the exact Minkowski
// difference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "oracles.h"
#include "polyiter_fixture.h"
#include "sgu_expand_fixture.h"

namespace {

oracle::Path SotPath(const oracle::Ring& r)
{
    oracle::Path p;
    for (const oracle::DPoint& q : r)
        p.push_back({std::llround(q.x), std::llround(q.y)});
    return p;
}

double SotArea(const oracle::Paths& ps)
{
    double a = 0;
    for (const oracle::Path& p : ps)
        for (size_t i = 0; i < p.size(); ++i) {
            const oracle::IntPoint &u = p[i], &w = p[(i + 1) % p.size()];
            a += double(u.X) * double(w.Y) - double(w.X) * double(u.Y);
        }
    return std::fabs(a / 2);
}

// The octagon round the circle of radius d, its corners on the grid as the
// engine puts them.
std::vector<GmPoint> SotOctagon(long d)
{
    const int32_t k = int32_t(std::lround(d * std::tan(M_PI / 8))), e = int32_t(d);
    return {{e, -k}, {e, k}, {k, e}, {-k, e}, {-e, k}, {-e, -k}, {-k, -e}, {k, -e}};
}

// Convex hull (counter-clockwise) of integer points.
oracle::Path SotHull(std::vector<oracle::IntPoint> v)
{
    std::sort(v.begin(), v.end(), [](const oracle::IntPoint& a, const oracle::IntPoint& b) {
        return a.X < b.X || (a.X == b.X && a.Y < b.Y);
    });
    auto turn = [](const oracle::IntPoint& o, const oracle::IntPoint& a, const oracle::IntPoint& b) {
        return double(a.X - o.X) * double(b.Y - o.Y) - double(a.Y - o.Y) * double(b.X - o.X);
    };
    oracle::Path h(2 * v.size());
    size_t k = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        while (k >= 2 && turn(h[k - 2], h[k - 1], v[i]) <= 0)
            --k;
        h[k++] = v[i];
    }
    for (size_t i = v.size() - 1, lo = k + 1; i-- > 0;) {
        while (k >= lo && turn(h[k - 2], h[k - 1], v[i]) <= 0)
            --k;
        h[k++] = v[i];
    }
    h.resize(k - 1);
    return h;
}

// The Minkowski difference of a closed polygon and the (symmetric, convex)
// octagon, exactly on the grid: the polygon less the octagon swept along
// its edges (each sweep the hull of the octagon at the edge's two ends).
oracle::Paths SotErosion(const std::vector<pit::Pt>& poly, const std::vector<GmPoint>& octagon)
{
    oracle::Path outline;
    oracle::Paths sweeps;
    for (size_t i = 0; i + 1 < poly.size(); ++i) {
        outline.push_back({poly[i].x, poly[i].y});
        std::vector<oracle::IntPoint> pts;
        for (const pit::Pt* p : {&poly[i], &poly[i + 1]})
            for (const GmPoint& o : octagon)
                pts.push_back({p->x + o.x, p->y + o.y});
        sweeps.push_back(SotHull(pts));
    }
    return oracle::Clip({outline}, oracle::Clip(sweeps, {}, oracle::Union), oracle::Difference);
}

}  // namespace

TEST(ExpandOctagon, GrowthEqualsTheMinkowskiSumWithTheOctagon)
{
    KORVEL_NEED_ORACLE(Cgal, "libcgal-dev");
    KORVEL_NEED_ORACLE(Clipper, "libpolyclipping-dev");
    pit::Scope scope;
    std::mt19937 rng(815);
    for (int t = 0; t < 40; ++t) {
        const std::vector<pit::Pt> poly = ExpOctilinear(rng);
        for (long d : {800L, 3000L, 9000L, 25000L}) {
            SCOPED_TRACE(testing::Message() << "polygon " << t << " d " << d << " " << testing::PrintToString(poly));
            // Counter-clockwise: growing is to the right, a negative distance.
            const ExpRun r = ExpandPts(poly, -d, ExpOctagon | ExpClosed);
            ASSERT_GE(r.side[0].size(), 4u);
            EXPECT_EQ(r.side[0].front().x, r.side[0].back().x);
            EXPECT_EQ(r.side[0].front().y, r.side[0].back().y);
            const std::vector<GmPoint> octagon = SotOctagon(d);
            std::vector<GmPoint> corners;
            for (size_t i = 0; i + 1 < poly.size(); ++i)
                corners.push_back({int32_t(poly[i].x), int32_t(poly[i].y)});
            std::vector<oracle::Ring> rings;
            const double exact = oracle::MinkowskiSum(corners, octagon, &rings);
            oracle::Paths want;
            double perimeter = 0;
            for (const oracle::Ring& ring : rings) {
                want.push_back(SotPath(ring));
                for (size_t i = 0; i + 1 < ring.size(); ++i)
                    perimeter += std::hypot(ring[i + 1].x - ring[i].x, ring[i + 1].y - ring[i].y);
            }
            // (The overlap removal may leave a gap arc inside the region.)
            const oracle::Path ours = SotPath(pit::Densify(r.side[0], 0.25));
            const oracle::Paths filled = oracle::Clip({ours}, {}, oracle::Union);
            // Corners on the grid: within a unit of the exact outline.
            EXPECT_NEAR(SotArea(filled), exact, perimeter * 1.0);
            EXPECT_LE(SotArea(oracle::Clip(filled, want, oracle::Xor)), perimeter * 1.0)
                << testing::PrintToString(r.side[0]);
        }
    }
}

TEST(ExpandOctagon, ShrinkEqualsTheMinkowskiDifferenceWithTheOctagon)
{
    KORVEL_NEED_ORACLE(Clipper, "libpolyclipping-dev");
    pit::Scope scope;
    std::mt19937 rng(816);
    int compared = 0;
    for (int t = 0; t < 40; ++t) {
        const std::vector<pit::Pt> poly = ExpOctilinear(rng);
        for (long d : {600L, 1500L, 2500L, 6000L}) {
            SCOPED_TRACE(testing::Message() << "polygon " << t << " d " << d << " " << testing::PrintToString(poly));
            // Counter-clockwise: shrinking is to the left, a positive distance.
            const ExpRun r = ExpandPts(poly, d, ExpOctagon | ExpClosed);
            const oracle::Paths want = SotErosion(poly, SotOctagon(d));
            // The engine writes one outline: compared where the exact
            // difference is one piece.
            if (want.size() != 1)
                continue;
            ++compared;
            ASSERT_GE(r.side[0].size(), 4u);
            EXPECT_EQ(r.side[0].front().x, r.side[0].back().x);
            EXPECT_EQ(r.side[0].front().y, r.side[0].back().y);
            double perimeter = 0;
            for (size_t i = 0; i < want[0].size(); ++i) {
                const oracle::IntPoint &u = want[0][i], &w = want[0][(i + 1) % want[0].size()];
                perimeter += std::hypot(double(u.X - w.X), double(u.Y - w.Y));
            }
            const oracle::Path ours = SotPath(pit::Densify(r.side[0], 0.25));
            // One simple outline: filling it changes nothing.
            const oracle::Paths filled = oracle::Clip({ours}, {}, oracle::Union);
            EXPECT_EQ(filled.size(), 1u) << testing::PrintToString(r.side[0]);
            EXPECT_NEAR(SotArea(filled), SotArea({ours}), 1.0);
            // Corners on the grid: within a unit of the exact outline.
            EXPECT_NEAR(SotArea(filled), SotArea(want), perimeter * 1.0);
            EXPECT_LE(SotArea(oracle::Clip(filled, want, oracle::Xor)), perimeter * 1.0)
                << testing::PrintToString(r.side[0]);
        }
    }
    EXPECT_GE(compared, 80);
}
