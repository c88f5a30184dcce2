#include "GmPoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

namespace {

struct RoundCase {
    const char* name;
    double in;
    int32_t rounded;
    int32_t truncated;
};

TEST(GmRounding, HalfAwayFromZeroAndTowardZero)
{
    const RoundCase cases[] = {
        {"positive half", 2.5, 3, 2},
        {"negative half", -2.5, -3, -2},
        {"small negative", -0.4, 0, 0},
        {"small positive", 0.4, 0, 0},
        {"large", 714999999.5, 715000000, 714999999},
        {"beyond 32 bits", 1e12, INT32_MIN, INT32_MIN},
        {"not a number", std::nan(""), INT32_MIN, INT32_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GmRoundToInt(c.in), c.rounded) << c.name;
        EXPECT_EQ(GmTruncToInt(c.in), c.truncated) << c.name;
    }
}

TEST(GmPoint, ConversionsNameTheirRoundingRule)
{
    EXPECT_TRUE(GmPoint(GmDPoint(2.5, -2.5)) == GmPoint(3, -3));
    EXPECT_TRUE(GmPoint(GmDPoint(-0.4, 0.4)) == GmPoint(0, 0));
    EXPECT_TRUE(GmPoint(7, 0) * 0.5 == GmPoint(3, 0));           // truncated
    EXPECT_TRUE(Average(GmPoint(0, 0), GmPoint(7, 0), 0.5) == GmPoint(4, 0));  // rounded
    GmPoint s(7, 0);
    s.Scale(0.5, 0.5);
    EXPECT_TRUE(s == GmPoint(4, 0));
    GmPoint n(-7, -7);
    n.Scale(0.5, 0.5);
    EXPECT_TRUE(n == GmPoint(-4, -4));
}

TEST(GmPoint, RotateRoundsEachCoordinate)
{
    struct {
        GmPoint in;
        double deg;
        GmPoint out;
    } cases[] = {
        {{1000, 0}, 90, {0, 1000}},
        {{1, 1}, 45, {0, 1}},
        {{1000, 0}, 180, {-1000, 0}},
        {{1000, 0}, -90, {0, -1000}},
        {{3, 4}, 360, {3, 4}},
    };
    for (auto& c : cases) {
        GmPoint p = c.in;
        p.Rotate(c.deg);
        EXPECT_TRUE(p == c.out) << c.deg << ": " << p.x << "," << p.y;
    }
}

TEST(GmPoint, SameAsValidAndMirror)
{
    EXPECT_TRUE(GmPoint(1, 2).SameAs(GmPoint(1, 2), 0));
    EXPECT_FALSE(GmPoint(1, 2).SameAs(GmPoint(1, 3), 0));
    EXPECT_TRUE(GmPoint(0, 0).SameAs(GmPoint(5, -5), 5));
    EXPECT_FALSE(GmPoint(0, 0).SameAs(GmPoint(6, 0), 5));
    EXPECT_TRUE(GmPoint(715000000, -715000000).Valid());
    EXPECT_FALSE(GmPoint(715000001, 0).Valid());

    GmPoint p(3, 4);
    p.Mirror(GmPoint(10, 10), zem_XAXIS);
    EXPECT_TRUE(p == GmPoint(3, 16));
    p.Mirror(GmPoint(10, 10), zem_YAXIS);
    EXPECT_TRUE(p == GmPoint(17, 16));
    p.Mirror(GmPoint(10, 10), static_cast<zem_AXIS>(7));
    EXPECT_TRUE(p == GmPoint(17, 16));
}

TEST(GmPoint, ArithmeticWrapsLike32Bit)
{
    GmPoint p = GmPoint(INT32_MAX, 0) + GmPoint(1, 0);
    EXPECT_EQ(p.x, INT32_MIN);
    EXPECT_TRUE(GmPoint(1, 2) < GmPoint(1, 3));
    EXPECT_TRUE(GmPoint(2, 0) > GmPoint(1, 9));
}

TEST(GmPoint, Distances)
{
    GmPoint a(0, 0), b(3, -4);
    EXPECT_EQ(a.SqrDistance(b), 25.0);
    EXPECT_EQ(a.Distance(b), 5.0);
    EXPECT_EQ(a.Distance(GmPoint(-7, 0)), 7.0);
    EXPECT_EQ(a.Distance(GmPoint(0, 715000000)), 715000000.0);
    EXPECT_EQ(b.Magnitude(), 5.0);
    EXPECT_EQ(a.ManhattanDelta(b), 4);
    EXPECT_EQ(a.ManhattanDistance(b), 7);
    EXPECT_EQ(GmPoint(-715000000, 0).ManhattanDistance(GmPoint(715000000, 715000000)),
              2145000000LL);
}

TEST(GmPoint, StraightDownIsMinus90ForIntegersAnd270ForDoubles)
{
    struct {
        const char* name;
        GmPoint from, to;
        double intAngle, dblAngle;
    } cases[] = {
        {"down", {0, 0}, {0, -5}, -90, 270},
        {"same point", {4, 4}, {4, 4}, -90, 0},
        {"up", {0, 0}, {0, 5}, 90, 90},
        {"right", {0, 0}, {5, 0}, 0, 0},
        {"left", {0, 0}, {-3, 0}, 180, 180},
        {"diagonal", {0, 0}, {-1, -1}, 225, 225},
        {"fourth quadrant", {0, 0}, {1, -1}, 315, 315},
    };
    for (auto& c : cases) {
        EXPECT_DOUBLE_EQ(c.from.SegmentAngleDegrees(c.to), c.intAngle) << c.name;
        EXPECT_DOUBLE_EQ(GmDPoint(c.from).SegmentAngleDegrees(GmDPoint(c.to)), c.dblAngle) << c.name;
    }
    EXPECT_DOUBLE_EQ(GmPoint(0, -5).AngleDegrees(), 270);
    EXPECT_DOUBLE_EQ(GmDPoint(-3, 0).AngleDegrees(), 180);
    EXPECT_DOUBLE_EQ(GmDPoint(0, 0).AngleDegrees(), 0);
}

TEST(GmPoint, InternalAngleAgreesBetweenClasses)
{
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> d(-3, 3);
    for (int i = 0; i < 500; ++i) {
        GmPoint c(d(rng), d(rng)), p1(d(rng), d(rng)), p2(d(rng), d(rng));
        if (p1 == c || p2 == c)
            continue;
        double ia = c.InternalAngleDegrees(p1, p2);
        double da = GmDPoint(c).InternalAngleDegrees(GmDPoint(p1), GmDPoint(p2));
        EXPECT_NEAR(ia, da, 1e-9);
        EXPECT_GE(ia, 0.0);
        EXPECT_LE(ia, 360.0);
    }
    // Down then right: -90 vs 0 gives 90 for both.
    EXPECT_DOUBLE_EQ(GmPoint(0, 0).InternalAngleDegrees(GmPoint(0, -5), GmPoint(5, 0)), 90);
    EXPECT_DOUBLE_EQ(GmDPoint(0, 0).InternalAngleDegrees(GmDPoint(0, -5), GmDPoint(5, 0)), 90);
}

TEST(GmPoint, AngleAgreesWithAtan2)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> d(-1e6, 1e6);
    for (int i = 0; i < 1000; ++i) {
        GmDPoint v(d(rng), d(rng));
        double ref = std::atan2(v.y, v.x) * GmRadToDeg;
        if (ref < 0)
            ref += 360;
        EXPECT_NEAR(v.AngleDegrees(), ref, 1e-9);
    }
    // Directions a hair below +x stay below a full turn.
    struct Row {
        GmDPoint from, to;
    } rows[] = {
        {{0, 0}, {1e9, -1e-10}},
        {{1e6, 1e6}, {1e6 + 1.4e9, 1e6 - 1.1641532182693481e-10}},
        {{0, 0}, {1, -1e-300}},
    };
    for (const Row& r : rows) {
        double a = r.from.SegmentAngleDegrees(r.to);
        EXPECT_GE(a, 0.0);
        EXPECT_LT(a, 360.0);
        EXPECT_LT((r.to - r.from).AngleDegrees(), 360.0);
    }
}

TEST(GmPoint, CalcDirAndCollinear)
{
    EXPECT_EQ(CalcDir(GmPoint(0, 0), GmPoint(10, 0), GmPoint(10, 10)), zem_CCW);
    EXPECT_EQ(CalcDir(GmPoint(0, 0), GmPoint(10, 0), GmPoint(20, 0)), zem_CKW);
    EXPECT_EQ(CalcDir(GmPoint(0, 0), GmPoint(10, 0), GmPoint(10, -10)), zem_CKW);
    EXPECT_TRUE(GmPoint(0, 0).Collinear(GmPoint(10, 10), GmPoint(-5, -5)));
    EXPECT_FALSE(GmPoint(0, 0).Collinear(GmPoint(10, 10), GmPoint(-5, -4)));
    EXPECT_TRUE(GmDPoint(0, 0).Collinear(GmDPoint(1, 1), GmDPoint(2, 2.00001)));
}

TEST(GmPoint, CalcDirAndCollinearAreExactForLargeCoordinates)
{
    // Cross products of +-1 next to products near 4.9e17, which doubles round
    // to 0; the expected signs are worked out in integers.
    struct Row {
        GmPoint a, b, c;
        zem_CLOCKDIR dir;
        bool collinear;
    } rows[] = {
        {{0, 0}, {700000000, 699999999}, {700000001, 700000000}, zem_CCW, false},
        {{0, 0}, {700000001, 700000000}, {700000000, 699999999}, zem_CKW, false},
        {{-700000000, -700000000}, {0, 0}, {700000000, 700000000}, zem_CKW, true},
        {{-700000001, -700000000}, {0, 1}, {700000001, 700000002}, zem_CKW, true},
        {{-715000000, -714999999}, {-1, 1}, {714999999, 715000001}, zem_CKW, false},
        {{-715000000, -714999999}, {714999999, 715000001}, {-1, 1}, zem_CCW, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.b.x << "," << r.b.y);
        EXPECT_EQ(CalcDir(r.a, r.b, r.c), r.dir);
        EXPECT_EQ(r.b.Collinear(r.a, r.c), r.collinear);
    }
}

TEST(GmDPoint, NormalizeAndTransforms)
{
    GmDPoint z(0, 0);
    z.Normalize();
    EXPECT_TRUE(z == GmDPoint(0, 0));
    GmDPoint v(3, 4);
    v.Normalize();
    EXPECT_DOUBLE_EQ(v.x, 0.6);
    EXPECT_DOUBLE_EQ(v.y, 0.8);
    GmDPoint tiny(1e-17, 0);
    tiny.Normalize();
    EXPECT_EQ(tiny.x, 1e-17);
    GmDPoint r(1, 0);
    r.Rotate(90);
    EXPECT_NEAR(r.x, 0, 1e-15);
    EXPECT_NEAR(r.y, 1, 1e-15);
    GmDPoint m(1.5, 2);
    m.Mirror(GmDPoint(0, 0), zem_YAXIS);
    EXPECT_TRUE(m == GmDPoint(-1.5, 2));
    EXPECT_DOUBLE_EQ(GmDPoint(1, 2).DotProduct(GmDPoint(3, 4)), 11);
}

TEST(GmPoint, TextForms)
{
    std::ostringstream os;
    GmPoint(3, -4).Dump(os, 2);
    EXPECT_EQ(os.str(), "\t\t (3, -4)");
    os.str("");
    GmPoint(3, -4).Save(os);
    EXPECT_EQ(os.str(), " 3 -4");
    os.str("");
    GmDPoint(0.5, 1.0 / 3).Save(os);
    EXPECT_EQ(os.str(), " 0.5 0.333333");

    std::istringstream is(" 12 -7 9");
    GmPoint p;
    ASSERT_TRUE(p.Read(is));
    EXPECT_TRUE(p == GmPoint(12, -7));
    GmPoint q(1, 1);
    EXPECT_FALSE(q.Read(is));  // only one integer left
    EXPECT_TRUE(q == GmPoint(1, 1));
}

}  // namespace
