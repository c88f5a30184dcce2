// Boxes, segments, circles and arcs.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "sysgeom.h"
#include "systrans.h"

namespace {

// Checks the integer geometry types: boxes first, then segments, circles and arcs. Most tests
// compare against small results worked out by hand, with this helper building boxes in the order
// left, lower, right, upper. Two tests use seeded random input instead: Clip is checked by adding
// up areas, and the box of an arc by sampling points along the curve. The sign of a radius carries
// the direction of an arc, positive for counter-clockwise, so negative radii are ordinary input
// here.
SYS_Box B(long l, long lo, long r, long u)
{
    return SYS_Box(l, lo, r, u);
}

}  // namespace

TEST(SysBox, VoidBoxStartsAccumulation)
{
    // Void is neither empty nor valid, whereas a default box is both. It is the neutral start for
    // Combine and Increase: the first box or point added becomes the result, and combining with
    // Void changes nothing.
    SYS_Box v = SYS_Box::Void();
    EXPECT_FALSE(v.IsEmpty());
    EXPECT_FALSE(v.IsValid());
    EXPECT_TRUE(SYS_Box().IsEmpty());
    EXPECT_TRUE(SYS_Box().IsValid());

    SYS_Box a = SYS_Box::Void();
    a.Combine(B(0, 0, 10, 10));
    EXPECT_EQ(a, B(0, 0, 10, 10));
    a.Combine(SYS_Box::Void());
    EXPECT_EQ(a, B(0, 0, 10, 10));
    // Each side is widened on its own: left goes to -5 and upper to 20, while lower stays 0 and
    // right stays 10.
    a.Combine(B(-5, 2, 3, 20));
    EXPECT_EQ(a, B(-5, 0, 10, 20));

    SYS_Box p = SYS_Box::Void();
    p.Increase(3, 4);
    EXPECT_EQ(p, B(3, 4, 3, 4));
    p.Increase(-1, 9);
    EXPECT_EQ(p, B(-1, 4, 3, 9));
}

TEST(SysBox, SizeConstructorAndAccessors)
{
    EXPECT_EQ(SYS_Box(SYS_Point(1, 2), 5), B(1, 2, 6, 7));
    // A negative size extends to the lower left, 1 - 5 = -4 and 2 - 5 = -3, and the corners come
    // out ordered, with the given point as upper right.
    EXPECT_EQ(SYS_Box(SYS_Point(1, 2), -5), B(-4, -3, 1, 2));
    SYS_Box b(1, 2, 11, 7);
    EXPECT_EQ(b.GetWidth(), 10);
    EXPECT_EQ(b.GetHeight(), 5);
    EXPECT_EQ(b.GetUpperLeft(), SYS_Point(1, 7));
    EXPECT_EQ(b.GetLowerRight(), SYS_Point(11, 2));
    EXPECT_TRUE(b.IsInclude(SYS_Point(1, 7)));
    EXPECT_FALSE(b.IsInclude(SYS_Point(12, 7)));
    b.Move(SYS_Point(-1, -2));
    EXPECT_EQ(b, B(0, 0, 10, 5));
}

TEST(SysBox, CentreTruncatesTowardZero)
{
    EXPECT_EQ(B(1, 1, 2, 2).GetCenter(), SYS_Point(1, 1));
    // The sum -3 halves to -1, not -2, so the centre moves toward zero on both sides of the
    // origin.
    EXPECT_EQ(B(-2, -2, -1, -1).GetCenter(), SYS_Point(-1, -1));
    SYS_Box b(0, 0, 5, 3);
    // The truncated centre of this box is (2,1), so it moves by (8,9) and keeps its size of 5 by
    // 3.
    b.SetCenter(SYS_Point(10, 10));
    EXPECT_EQ(b, B(8, 9, 13, 12));
    SYS_Box n(0, 0, 5, 3);
    n.SetCenter(SYS_Point(-10, -10));
    EXPECT_EQ(n, B(-12, -11, -7, -8));
}

TEST(SysBox, ExpandNormalisesAfterShrinking)
{
    // Shrinking past the middle swaps the sides and they are put back in order: -6 gives 6 and 4,
    // stored as 4 to 6. Shrinking further makes the box grow again, as -7 yields 3 to 7.
    struct Case {
        long d;
        SYS_Box want;
    } cases[] = {{2, B(-2, -2, 12, 12)}, {-6, B(4, 4, 6, 6)}, {-7, B(3, 3, 7, 7)}, {0, B(0, 0, 10, 10)}};
    for (const Case& c : cases) {
        SYS_Box b(0, 0, 10, 10);
        b.Expand(c.d);
        EXPECT_EQ(b, c.want) << c.d;
    }
}

TEST(SysBox, IntersectionLeavesZeroWidthOrHeightWhenEmpty)
{
    // When the boxes do not overlap in x, left is pulled to the smaller right side: 20 and 10
    // become 10 and 10. The same happens in y. Boxes that merely touch count as no intersection
    // and return 0.
    struct Case {
        const char* name;
        SYS_Box a, b, want;
        int result;
    } cases[] = {
        {"overlap", B(0, 0, 10, 10), B(5, 5, 20, 20), B(5, 5, 10, 10), 1},
        {"disjoint in x", B(0, 0, 10, 10), B(20, 0, 30, 10), B(10, 0, 10, 10), 0},
        {"disjoint in y", B(0, 0, 10, 10), B(0, 20, 10, 30), B(0, 10, 10, 10), 0},
        {"touching", B(0, 0, 10, 10), B(10, 0, 20, 10), B(10, 0, 10, 10), 0},
    };
    for (const Case& c : cases) {
        SYS_Box r;
        EXPECT_EQ(r.SetAsIntersection(c.a, c.b), c.result) << c.name;
        EXPECT_EQ(r, c.want) << c.name;
        // A result of 0 must go together with a box that calls itself empty.
        EXPECT_TRUE(c.result || r.IsEmpty()) << c.name;
    }
}

TEST(SysBox, ClipCoversOtherOutsideThisBox)
{
    SYS_Box self(0, 0, 10, 10);
    // The left and right pieces take the full height of the other box, and the lower and upper
    // ones just the width between them, so pieces do not overlap. For the surrounding box that is
    // -5 to 15 in height at the sides and 0 to 10 in width in the middle. A disjoint box comes
    // back whole, with its corners ordered.
    struct Case {
        const char* name;
        SYS_Box other;
        std::vector<SYS_Box> want;
    } cases[] = {
        {"surrounding", B(-5, -5, 15, 15), {B(-5, -5, 0, 15), B(0, -5, 10, 0), B(0, 10, 10, 15), B(10, -5, 15, 15)}},
        {"inside", B(2, 2, 8, 8), {}},
        {"disjoint", B(20, 0, 30, 5), {B(20, 0, 30, 5)}},
        {"disjoint inverted", B(30, 5, 20, 0), {B(20, 0, 30, 5)}},
        {"overlapping right", B(5, 2, 15, 8), {B(10, 2, 15, 8)}},
        {"overlapping top and bottom", B(2, -3, 8, 13), {B(2, -3, 8, 0), B(2, 10, 8, 13)}},
    };
    for (const Case& c : cases) {
        // Room for one piece on each side of the box, which is the most Clip yields in this table.
        SYS_Box out[4];
        int n = self.Clip(c.other, out);
        ASSERT_EQ(n, static_cast<int>(c.want.size())) << c.name;
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(out[i], c.want[i]) << c.name << " #" << i;
    }
}

TEST(SysBox, ClipAreasAddUpAgainstRandomBoxes)
{
    // The fixed seed repeats the same boxes on every run, so the k printed on failure identifies a
    // case.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> d(-50, 50);
    for (int k = 0; k < 2000; ++k) {
        SYS_Box self(d(rng), d(rng), d(rng), d(rng));
        SYS_Box other(d(rng), d(rng), d(rng), d(rng));
        // Random corners come in any order; unordered ones would give negative widths and spoil
        // the area sums.
        self.Normalize();
        other.Normalize();
        SYS_Box out[4];
        int n = self.Clip(other, out);
        // Outside part = other's area minus the overlap, covered without overlap.
        SYS_Box inter;
        inter.SetAsIntersection(self, other);
        long long overlap = inter.IsValid() ? 1LL * inter.GetWidth() * inter.GetHeight() : 0;
        long long want = 1LL * other.GetWidth() * other.GetHeight() - overlap;
        long long got = 0;
        for (int i = 0; i < n; ++i)
            got += 1LL * out[i].GetWidth() * out[i].GetHeight();
        ASSERT_EQ(got, want) << k;
    }
}

TEST(SysBox, TransformTakesBoxOfCorners)
{
    SYS_Transform rot;
    // An angle unit is 1/1800000 of a degree. The corners turn to about (7.07,7.07), (-7.07,7.07)
    // and (0,14.14), and their enclosing box is rounded to whole units.
    rot.SetRotate(SYS_Point(0, 0), 81000000L);  // 45 degrees
    SYS_Box b(0, 0, 10, 10);
    b.Transform(rot);
    EXPECT_EQ(b, B(-7, 0, 7, 14));
}

TEST(SysSegmentCircle, Basics)
{
    SYS_Segment s(10, 5, 1, 2);
    EXPECT_EQ(s.GetBox(), B(1, 2, 10, 5));
    // The difference is signed, end minus start (1 - 10), unlike the box, which is ordered.
    EXPECT_EQ(s.GetDX(), -9);
    EXPECT_EQ(SYS_Segment(0, 0, 3, 4).GetLength(), 5.0);
    EXPECT_EQ(s[0], SYS_Point(10, 5));
    EXPECT_EQ(s[3], SYS_Point(1, 2));
    EXPECT_EQ(s + 1L, SYS_Segment(11, 6, 2, 3));
    EXPECT_EQ(s - SYS_Point(1, 1), SYS_Segment(9, 4, 0, 1));

    EXPECT_EQ(SYS_Circle(1, 2, 3).GetBox(), B(-2, -1, 4, 5));
    // A negative radius is applied as it stands, 1 + 3 = 4 for left and 1 - 3 = -2 for right, so
    // this box is inverted. Callers that need ordered sides must normalize it.
    EXPECT_EQ(SYS_Circle(1, 2, -3).GetBox(), B(4, 5, -2, -1));
    // The size limit looks at the magnitude of the radius, not its sign.
    EXPECT_TRUE(SYS_Circle(0, 0, -1066799999).IsValid());
    EXPECT_FALSE(SYS_Circle(0, 0, 1066800000).IsValid());
    SYS_Transform move;
    move.SetMove(5L, 6L);
    SYS_Circle c(1, 2, -3);
    c.Transform(move);
    EXPECT_EQ(c, SYS_Circle(6, 8, -3));
}

TEST(SysArc, SweepLengthAndBox)
{
    // Both first cases join the same points; the sign of the radius selects 90 degrees (162000000)
    // or the 270 degrees the other way round (-486000000). Equal ends give a sweep of 0 and yet
    // the box of the full circle.
    struct Case {
        const char* name;
        SYS_Arc arc;
        long sweep;
        SYS_Box box;
    } cases[] = {
        {"quarter ccw", SYS_Arc(SYS_Point(10, 0), SYS_Point(0, 10), SYS_Point(0, 0), 10), 162000000, B(0, 0, 10, 10)},
        {"three quarters cw", SYS_Arc(SYS_Point(10, 0), SYS_Point(0, 10), SYS_Point(0, 0), -10), -486000000,
         B(-10, -10, 10, 10)},
        {"closed", SYS_Arc(SYS_Point(10, 0), SYS_Point(10, 0), SYS_Point(0, 0), 10), 0, B(-10, -10, 10, 10)},
        {"closed cw", SYS_Arc(SYS_Point(0, 10), SYS_Point(0, 10), SYS_Point(0, 0), -10), 0, B(-10, -10, 10, 10)},
        {"half through left", SYS_Arc(SYS_Point(0, 10), SYS_Point(0, -10), SYS_Point(0, 0), 10), 324000000,
         B(-10, -10, 0, 10)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.arc.GetSizeAngle(), c.sweep) << c.name;
        EXPECT_EQ(c.arc.GetBox(), c.box) << c.name;
    }
    EXPECT_NEAR(cases[0].arc.GetLength(), 10 * M_PI / 2, 1e-9);
    EXPECT_NEAR(cases[1].arc.GetLength(), 10 * 3 * M_PI / 2, 1e-9);
    // Length follows the sweep, so a closed arc measures 0, not the circumference.
    EXPECT_EQ(cases[2].arc.GetLength(), 0.0);
}

TEST(SysArc, ValidArcAllowsOneUnitOfSquaredError)
{
    // 36 + 64 equals the squared radius of 100. Below, (6,9) gives 117 and (10,2) gives 104; both
    // are refused, so either end can make the arc invalid. Squaring also makes the sign of the
    // radius irrelevant.
    EXPECT_TRUE(SYS_Arc(SYS_Point(6, 8), SYS_Point(10, 0), SYS_Point(0, 0), 10).IsValidArc());
    EXPECT_FALSE(SYS_Arc(SYS_Point(6, 9), SYS_Point(10, 0), SYS_Point(0, 0), 10).IsValidArc());
    EXPECT_TRUE(SYS_Arc(SYS_Point(6, 8), SYS_Point(10, 0), SYS_Point(0, 0), -10).IsValidArc());
    EXPECT_FALSE(SYS_Arc(SYS_Point(6, 8), SYS_Point(10, 2), SYS_Point(0, 0), 10).IsValidArc());
}

// The box of an arc against the box of densely sampled points along it. The
// arcs join lattice points of circles with many of them, so both ends lie
// exactly on the circle (the axis points included).
TEST(SysArc, BoxMatchesDenseSampling)
{
    std::mt19937 rng(11);
    const long radii[] = {25, 1105, 5525, 32045};
    for (long r : radii) {
        std::vector<SYS_Point> lattice;
        for (long x = -r; x <= r; ++x) {
            long long rest = 1LL * r * r - 1LL * x * x;
            long long y = std::llround(std::sqrt(static_cast<double>(rest)));
            // The rounded root is tested in integers, so just the x values with a whole y are
            // kept.
            if (y * y == rest) {
                lattice.emplace_back(x, y);
                // At x = -r and x = r the mirrored point is the same one and would be listed
                // twice.
                if (y != 0)
                    lattice.emplace_back(x, -y);
            }
        }
        ASSERT_GE(lattice.size(), 12u);
        std::uniform_int_distribution<size_t> pick(0, lattice.size() - 1);
        std::uniform_int_distribution<int> ctr(-100000, 100000);
        for (int k = 0; k < 1500; ++k) {
            SYS_Point c(ctr(rng), ctr(rng));
            // Shifting by a whole-number centre keeps both ends exactly on the circle.
            SYS_Point s = lattice[pick(rng)] + c, e = lattice[pick(rng)] + c;
            int dir = (k % 2) ? 1 : -1;
            SYS_Arc arc(s, e, c, dir * r);
            ASSERT_TRUE(arc.IsValidArc());
            double t0 = std::atan2(s.y - c.y, s.x - c.x), t1 = std::atan2(e.y - c.y, e.x - c.x);
            double sweep = t1 - t0;
            // atan2 jumps at half a turn, so the difference may have the wrong sign for the
            // direction. From 135 to -135 degrees counter-clockwise it is -270, and a full turn
            // added gives the true 90.
            if (dir > 0 && sweep < 0)
                sweep += 2 * M_PI;
            if (dir < 0 && sweep > 0)
                sweep -= 2 * M_PI;
            // Equal ends mean the full circle here, as GetBox treats them.
            if (s == e)
                sweep = dir * 2 * M_PI;
            // Starting from the ends keeps them in the expected box exactly, free of the rounding
            // in cos and sin.
            double lo_x = std::min(s.x, e.x), hi_x = std::max(s.x, e.x);
            double lo_y = std::min(s.y, e.y), hi_y = std::max(s.y, e.y);
            const int steps = 4096;
            for (int i = 0; i <= steps; ++i) {
                double t = t0 + sweep * i / steps;
                double x = c.x + r * std::cos(t), y = c.y + r * std::sin(t);
                lo_x = std::min(lo_x, x), hi_x = std::max(hi_x, x);
                lo_y = std::min(lo_y, y), hi_y = std::max(hi_y, y);
            }
            // For radius 32045 the sampling term below is only about 0.01, so the tolerance stays
            // well under one unit and a side that is off by a whole unit fails.
            SYS_Box b = arc.GetBox();
            // Sampling misses an extreme by at most r(1 - cos(step/2)).
            double tol = 0.5 + r * (1 - std::cos(M_PI / steps));
            ASSERT_NEAR(b.GetLeft(), lo_x, tol) << r << " #" << k;
            ASSERT_NEAR(b.GetRight(), hi_x, tol) << r << " #" << k;
            ASSERT_NEAR(b.GetLower(), lo_y, tol) << r << " #" << k;
            ASSERT_NEAR(b.GetUpper(), hi_y, tol) << r << " #" << k;
        }
    }
}
