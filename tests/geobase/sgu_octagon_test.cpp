// The offset engine's octagon mode against CGAL's exact Minkowski sum with
// the octagon round a circle of radius d, on polygons whose edges run at 0,
// 45 and 90 degrees.
#include <gtest/gtest.h>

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
            // The octagon round the circle of radius d, its corners on the
            // grid as the engine puts them.
            const long k = std::lround(d * std::tan(M_PI / 8));
            const std::vector<GmPoint> octagon = {{int32_t(d), int32_t(-k)}, {int32_t(d), int32_t(k)},
                                                  {int32_t(k), int32_t(d)},  {int32_t(-k), int32_t(d)},
                                                  {int32_t(-d), int32_t(k)}, {int32_t(-d), int32_t(-k)},
                                                  {int32_t(-k), int32_t(-d)}, {int32_t(k), int32_t(-d)}};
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
