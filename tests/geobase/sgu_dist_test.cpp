// Squared distances between points, segments and arcs (Get and Check
// forms), the arc box and sector, and point-to-node distances: worked
// cases, and random pairs against dense sampling.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "polyiter_fixture.h"
#include "sgu.h"

namespace {

const SYS_Point kDtO(0, 0);

TEST(SguDist, PointToPointAndSegment)
{
    double best = 25;
    EXPECT_EQ(SGU::SQCheckDistP_P(SYS_Point(3, 4), kDtO, &best), 0);  // equal keeps the first
    EXPECT_EQ(best, 25);
    best = 26;
    EXPECT_EQ(SGU::SQCheckDistP_P(SYS_Point(3, 4), kDtO, &best), 1);
    EXPECT_EQ(best, 25);
    const SYS_Point a(0, 0), b(100, 0);
    const struct {
        const char* name;
        long x, y;
        double sq;
        SYS_Point near;
    } cases[] = {
        {"beyond b gets b", 130, 40, 900 + 1600, b},
        {"before a gets a", -3, -4, 25, a},
        {"foot rounded half away", 50, 7, 49, SYS_Point(50, 0)},
        {"on the segment", 20, 0, 0, SYS_Point(20, 0)},
    };
    for (const auto& k : cases) {
        double sq = -1;
        SYS_Point n(9, 9);
        SGU::SQGetDistP_L(SYS_Point(k.x, k.y), a, b, &sq, &n);
        EXPECT_EQ(sq, k.sq) << k.name;
        EXPECT_EQ(n, k.near) << k.name;
    }
    // The foot of (1, 1) on the diagonal to (3, 0) rounds to (1, 0).
    double sq = 0;
    SYS_Point n;
    SGU::SQGetDistP_L(SYS_Point(1, 1), a, SYS_Point(3, 0), &sq, &n);
    EXPECT_EQ(n, SYS_Point(1, 0));
    // On the segment's line beyond its box: the box gap rejects only when
    // its square exceeds the best.
    best = 99;
    n = SYS_Point(7, 7);
    EXPECT_EQ(SGU::SQCheckDistP_L(SYS_Point(110, 0), a, b, &best, &n), 0);
    EXPECT_EQ(best, 99);
    EXPECT_EQ(n, SYS_Point(7, 7));
    best = 101;
    EXPECT_EQ(SGU::SQCheckDistP_L(SYS_Point(110, 0), a, b, &best, &n), 1);
    EXPECT_EQ(best, 100);
    EXPECT_EQ(n, b);
}

TEST(SguDist, PointToArcSectorsAndTies)
{
    // A counter-clockwise quarter from (100, 0) to (0, 100) about the origin.
    const SYS_Point s(100, 0), e(0, 100);
    double sq = 0;
    SYS_Point n;
    SGU::SQGetDistP_A(SYS_Point(30, 40), s, e, kDtO, 100, &sq, &n);
    EXPECT_EQ(n, SYS_Point(60, 80));
    EXPECT_EQ(sq, 2500);
    // The same quarter clockwise: the nearest point lies on its own side.
    SGU::SQGetDistP_A(SYS_Point(30, 40), e, s, kDtO, -100, &sq, &n);
    EXPECT_EQ(n, SYS_Point(60, 80));
    SGU::SQGetDistP_A(SYS_Point(-30, -40), e, s, kDtO, -100, &sq, &n);
    EXPECT_NE(n, SYS_Point(-60, -80));
    // Outside the sector at equal distance from both ends: Get reports e,
    // Check s.
    SGU::SQGetDistP_A(SYS_Point(-100, -100), s, e, kDtO, 100, &sq, &n);
    EXPECT_EQ(n, e);
    EXPECT_EQ(sq, 50000);
    double best = 1e12;
    EXPECT_EQ(SGU::SQCheckDistP_A(SYS_Point(-100, -100), s, e, kDtO, 100, &best, &n), 1);
    EXPECT_EQ(n, s);
    EXPECT_EQ(best, 50000);
    // A three-quarter arc: its sector holds the opposite quarter too.
    SGU::SQGetDistP_A(SYS_Point(-30, -40), e, s, kDtO, 100, &sq, &n);
    EXPECT_EQ(n, SYS_Point(-60, -80));
    // Sector and box.
    EXPECT_EQ(SGU::IsPointProectToArc(kDtO, s, e, kDtO, 100), 0);
    EXPECT_EQ(SGU::IsPointProectToArc(SYS_Point(5, 5), s, e, kDtO, 100), 1);
    EXPECT_EQ(SGU::IsPointProectToArc(SYS_Point(-5, 5), s, e, kDtO, 100), 0);
    SYS_Box box;
    SGU::GetBoxForArc(SYS_Point(-100, 0), SYS_Point(100, 0), kDtO, 100, &box);
    EXPECT_EQ(box, SYS_Box(-100, -100, 100, 0));  // under the centre
    SGU::GetBoxForArc(SYS_Point(-100, 0), SYS_Point(100, 0), kDtO, -100, &box);
    EXPECT_EQ(box, SYS_Box(-100, 0, 100, 100));  // over it
    SGU::GetBoxForArc(s, e, kDtO, 100, &box);
    EXPECT_EQ(box, SYS_Box(0, 0, 100, 100));
    EXPECT_EQ(SGU::ScalarProduct(SYS_Point(3, 4), kDtO, SYS_Point(2, 1), kDtO), 10.0);
}

TEST(SguDist, SegmentsAndArcsInPairs)
{
    double sq = -1;
    SYS_Point p1, p2;
    // Sharing an end is touching, however far they overlap.
    SGU::SQGetDistL_L(SYS_Point(0, 0), SYS_Point(100, 0), SYS_Point(0, 0), SYS_Point(50, 0), &sq, &p1, &p2);
    EXPECT_EQ(sq, 0);
    EXPECT_EQ(p1, SYS_Point(0, 0));
    EXPECT_EQ(p2, SYS_Point(0, 0));
    // Parallel: an end's foot.
    SGU::SQGetDistL_L(SYS_Point(0, 0), SYS_Point(100, 0), SYS_Point(50, 10), SYS_Point(200, 10), &sq, &p1, &p2);
    EXPECT_EQ(sq, 100);
    double best = 100;
    EXPECT_EQ(SGU::SQCheckDistL_L(SYS_Point(0, 0), SYS_Point(100, 0), SYS_Point(50, 10), SYS_Point(200, 10), &best,
                                  &p1, &p2),
              0);
    // A segment across the top of a counter-clockwise half circle: the
    // centre's foot decides.
    SGU::SQGetDistL_A(SYS_Point(-50, 130), SYS_Point(50, 130), SYS_Point(100, 0), SYS_Point(-100, 0), kDtO, 100, &sq,
                      &p1, &p2);
    EXPECT_EQ(sq, 900);
    EXPECT_EQ(p1, SYS_Point(0, 130));
    EXPECT_EQ(p2, SYS_Point(0, 100));
    // Two arcs whose circles are 1 unit apart, facing each other.
    const SYS_Point a1(80, -60), a2(80, 60), c2(201, 0), b1(121, 60), b2(121, -60);
    best = 4.0;
    EXPECT_EQ(SGU::SQCheckDistA_A(a1, a2, kDtO, 100, b1, b2, c2, 100, &best, &p1, &p2), 1);
    EXPECT_EQ(best, 1.0);
    EXPECT_EQ(p1, SYS_Point(100, 0));
    EXPECT_EQ(p2, SYS_Point(101, 0));
    best = 1.0;
    EXPECT_EQ(SGU::SQCheckDistA_A(a1, a2, kDtO, 100, b1, b2, c2, 100, &best, &p1, &p2), 0);
    SGU::SQGetDistA_A(a1, a2, kDtO, 100, b1, b2, c2, 100, &sq, &p1, &p2);
    EXPECT_EQ(sq, 1.0);
    // A shared end touches whatever the best.
    best = 0;
    EXPECT_EQ(SGU::SQCheckDistA_A(a1, a2, kDtO, 100, a2, SYS_Point(0, 100), kDtO, 100, &best, &p1, &p2), 1);
    EXPECT_EQ(p1, a2);
    // Nested circles: the pair beyond the smaller one on the line of centres.
    SGU::SQGetDistA_A(SYS_Point(1000, -200), SYS_Point(1000, 200), kDtO, 1020, SYS_Point(900, -50),
                      SYS_Point(900, 50), SYS_Point(800, 0), 100, &sq, &p1, &p2);
    EXPECT_EQ(p1, SYS_Point(1020, 0));
    EXPECT_EQ(p2, SYS_Point(900, 0));
    EXPECT_EQ(sq, 120.0 * 120.0);
}

TEST(SguDist, PointToNodes)
{
    pit::Scope s;
    DB_Circle* c = DB_Circle::Create(1, SYS_Point(0, 0), -1000, 0);
    double d = 100;
    SYS_Point n(7, 7);
    EXPECT_EQ(SGU::CheckDistFromNodeToPoint(c->GetNode(), SYS_Point(0, 1050), &d, &n), 1);
    EXPECT_EQ(d, 50);
    EXPECT_EQ(n, SYS_Point(0, 1000));
    d = 40;
    EXPECT_EQ(SGU::CheckDistFromNodeToPoint(c->GetNode(), SYS_Point(0, 1050), &d, &n), 0);
    EXPECT_EQ(d, 40);
    SGU::GetDistFromNodeToPoint(c->GetNode(), SYS_Point(0, 0), &d, &n);
    EXPECT_EQ(d, 1000);
    EXPECT_EQ(n, SYS_Point(1000, 0));
    EXPECT_EQ(SGU::IsPointInNode(c->GetNode(), SYS_Point(0, 1003), 4), 1);
    EXPECT_EQ(SGU::IsPointInNode(c->GetNode(), SYS_Point(0, 1005), 4), 0);

    DB_Poly* empty = DB_Poly::Create(0L, 1L, 0L, 0L);
    n = SYS_Point(7, 7);
    SGU::GetDistFromNodeToPoint(empty->GetNode(), SYS_Point(5, 5), &d, &n);
    EXPECT_EQ(d, 2133600000.0);
    EXPECT_EQ(n, SYS_Point(7, 7));
    d = 1e12;
    EXPECT_EQ(SGU::CheckDistFromNodeToPoint(empty->GetNode(), SYS_Point(5, 5), &d, &n), 0);
    EXPECT_EQ(SGU::IsPointInNode(empty->GetNode(), SYS_Point(0, 0), 100), 0);

    DB_Poly* one = pit::Make({pit::P(10, 10)});
    SGU::GetDistFromNodeToPoint(one->GetNode(), SYS_Point(13, 14), &d, &n);
    EXPECT_EQ(d, 5);
    EXPECT_EQ(n, SYS_Point(10, 10));
    d = 5;
    EXPECT_EQ(SGU::CheckDistFromNodeToPoint(one->GetNode(), SYS_Point(13, 14), &d, &n), 0);
    EXPECT_EQ(SGU::IsPointInNode(one->GetNode(), SYS_Point(13, 13), 4), 1);
    EXPECT_EQ(SGU::IsPointInNode(one->GetNode(), SYS_Point(14, 13), 4), 0);

    DB_Poly* line = pit::Make({pit::P(0, 0), pit::A(100, 0, 100, 50, 50), pit::P(150, 50)});
    SGU::GetDistFromNodeToPoint(line->GetNode(), SYS_Point(50, -30), &d, &n);
    EXPECT_EQ(d, 30);
    EXPECT_EQ(n, SYS_Point(50, 0));
    EXPECT_EQ(SGU::IsPointInNode(line->GetNode(), SYS_Point(130, 10), 4), 1);
}

// An element: a segment (r = 0) or an arc from s to e about c.
struct DtElem {
    SYS_Point s, e, c;
    long r;
};

// Exact distance from a point to an element, in doubles.
double DtExact(double px, double py, const DtElem& el)
{
    if (!el.r) {
        const double vx = el.e.x - el.s.x, vy = el.e.y - el.s.y, l2 = vx * vx + vy * vy;
        double t = ((px - el.s.x) * vx + (py - el.s.y) * vy) / l2;
        t = std::max(0.0, std::min(1.0, t));
        return std::hypot(px - el.s.x - t * vx, py - el.s.y - t * vy);
    }
    const double a0 = std::atan2(el.s.y - el.c.y, el.s.x - el.c.x), a = std::atan2(py - el.c.y, px - el.c.x);
    const double w = pit::Sweep(pit::A(el.s.x, el.s.y, el.c.x, el.c.y, el.r), pit::P(el.e.x, el.e.y));
    double at = (a - a0) * (w < 0 ? -1 : 1);
    at = std::fmod(at + 4 * M_PI, 2 * M_PI);
    if (at <= std::fabs(w))
        return std::fabs(std::hypot(px - el.c.x, py - el.c.y) - std::fabs(double(el.r)));
    return std::min(std::hypot(px - el.s.x, py - el.s.y), std::hypot(px - el.e.x, py - el.e.y));
}

std::vector<std::pair<double, double>> DtSamples(const DtElem& el, int n)
{
    std::vector<std::pair<double, double>> out;
    const double w = el.r ? pit::Sweep(pit::A(el.s.x, el.s.y, el.c.x, el.c.y, el.r), pit::P(el.e.x, el.e.y)) : 0;
    const double a0 = std::atan2(el.s.y - el.c.y, el.s.x - el.c.x), R = std::fabs(double(el.r));
    for (int k = 0; k <= n; ++k) {
        const double t = double(k) / n;
        if (el.r)
            out.push_back({el.c.x + R * std::cos(a0 + w * t), el.c.y + R * std::sin(a0 + w * t)});
        else
            out.push_back({el.s.x + t * (el.e.x - el.s.x), el.s.y + t * (el.e.y - el.s.y)});
    }
    return out;
}

DtElem DtRandom(std::mt19937& rng, bool arc)
{
    std::uniform_int_distribution<long> co(-20000, 20000), rad(500, 15000);
    std::uniform_real_distribution<double> ang(0, 2 * M_PI), sweep(0.2, 4.5);
    if (!arc) {
        DtElem el{SYS_Point(co(rng), co(rng)), SYS_Point(co(rng), co(rng)), kDtO, 0};
        return el;
    }
    const SYS_Point c(co(rng), co(rng));
    const long R = rad(rng);
    const double a0 = ang(rng), w = sweep(rng) * (rng() % 2 ? 1 : -1);
    const SYS_Point s(std::lround(c.x + R * std::cos(a0)), std::lround(c.y + R * std::sin(a0)));
    const SYS_Point e(std::lround(c.x + R * std::cos(a0 + w)), std::lround(c.y + R * std::sin(a0 + w)));
    return DtElem{s, e, c, w > 0 ? R : -R};
}

// Random pairs of segments and arcs of up to three quarters of a turn that
// do not cross: the Get forms give the distance that dense sampling finds,
// and the Check forms agree with them.
TEST(SguDist, RandomPairsAgreeWithDenseSampling)
{
    std::mt19937 rng(1942);
    int compared = 0;
    for (int t = 0; t < 600; ++t) {
        const int kind = t % 3;  // segment-segment, segment-arc, arc-arc
        const DtElem a = DtRandom(rng, kind == 2), b = DtRandom(rng, kind >= 1);
        double want = 1e300;
        for (const auto& q : DtSamples(a, 4000))
            want = std::min(want, DtExact(q.first, q.second, b));
        for (const auto& q : DtSamples(b, 4000))
            want = std::min(want, DtExact(q.first, q.second, a));
        if (want < 5)
            continue;  // crossing or touching: not reported as such
        double sq = 0;
        SYS_Point p1, p2;
        if (kind == 0)
            SGU::SQGetDistL_L(a.s, a.e, b.s, b.e, &sq, &p1, &p2);
        else if (kind == 1)
            SGU::SQGetDistL_A(a.s, a.e, b.s, b.e, b.c, b.r, &sq, &p1, &p2);
        else
            SGU::SQGetDistA_A(a.s, a.e, a.c, a.r, b.s, b.e, b.c, b.r, &sq, &p1, &p2);
        SCOPED_TRACE(testing::Message() << "pair " << t << " kind " << kind);
        EXPECT_NEAR(std::sqrt(sq), want, 2.5);
        EXPECT_NEAR(std::hypot(double(p1.x - p2.x), double(p1.y - p2.y)), std::sqrt(sq), 1e-6);
        EXPECT_LE(DtExact(p1.x, p1.y, a), 1.5);
        EXPECT_LE(DtExact(p2.x, p2.y, b), 1.5);
        // The Check form from an unbounded best finds a pair as close.
        double best = 1e300;
        SYS_Point q1, q2;
        int got = 0;
        if (kind == 0)
            got = SGU::SQCheckDistL_L(a.s, a.e, b.s, b.e, &best, &q1, &q2);
        else if (kind == 1)
            got = SGU::SQCheckDistL_A(a.s, a.e, b.s, b.e, b.c, b.r, &best, &q1, &q2);
        else
            got = SGU::SQCheckDistA_A(a.s, a.e, a.c, a.r, b.s, b.e, b.c, b.r, &best, &q1, &q2);
        EXPECT_EQ(got, 1);
        EXPECT_NEAR(std::sqrt(best), want, 2.5);
        // And from that best nothing strictly closer.
        const double again = best;
        if (kind == 0)
            got = SGU::SQCheckDistL_L(a.s, a.e, b.s, b.e, &best, &q1, &q2);
        else if (kind == 1)
            got = SGU::SQCheckDistL_A(a.s, a.e, b.s, b.e, b.c, b.r, &best, &q1, &q2);
        else
            got = SGU::SQCheckDistA_A(a.s, a.e, a.c, a.r, b.s, b.e, b.c, b.r, &best, &q1, &q2);
        EXPECT_EQ(got, 0);
        EXPECT_EQ(best, again);
        ++compared;
    }
    EXPECT_GT(compared, 400);
}

}  // namespace
