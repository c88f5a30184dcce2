// SYS_Transform: builders, application, composition and inversion, checked
// against plain 3x3 matrix arithmetic in long double.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "systrans.h"

namespace {

// Homogeneous 3x3 matrix acting on column vectors (x, y, 1).
struct M3 {
    // Rows come first, so a[0][2] and a[1][2] hold the translation, and the bottom row stays 0, 0,
    // 1 in every matrix the builders make.
    long double a[3][3];

    static M3 identity()
    {
        // The braces zero all nine elements, so setting the diagonal is enough; linear and move
        // start from this matrix too.
        M3 m{};
        for (int i = 0; i < 3; ++i)
            m.a[i][i] = 1;
        return m;
    }
    static M3 move(long double tx, long double ty)
    {
        M3 m = identity();
        m.a[0][2] = tx;
        m.a[1][2] = ty;
        return m;
    }
    static M3 rotate(long double cx, long double cy, long double th)
    {
        // Read the product from right to left: the centre goes to the origin, the turn happens
        // there, and the last move takes it back. A positive angle carries the x axis towards the
        // y axis.
        return move(cx, cy) * linear(cosl(th), -sinl(th), sinl(th), cosl(th)) * move(-cx, -cy);
    }
    static M3 mirror(long double cx, long double cy, long double th)  // axis at angle th through c
    {
        // A mirror line at angle th sends direction 0 to 2 * th, hence the doubled angle. With th
        // a quarter turn, c2 is -1 and s2 is 0, so x changes sign and y stays.
        long double c2 = cosl(2 * th), s2 = sinl(2 * th);
        return move(cx, cy) * linear(c2, s2, s2, -c2) * move(-cx, -cy);
    }
    static M3 scale(long double cx, long double cy, long double s)
    {
        return move(cx, cy) * linear(s, 0, 0, s) * move(-cx, -cy);
    }
    static M3 linear(long double a11, long double a12, long double a21, long double a22)
    {
        M3 m = identity();
        m.a[0][0] = a11, m.a[0][1] = a12, m.a[1][0] = a21, m.a[1][1] = a22;
        return m;
    }
    M3 operator*(const M3& o) const
    {
        // It must start at zero because the innermost loop adds to each element. The right operand
        // acts first on a point.
        M3 r{};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                for (int k = 0; k < 3; ++k)
                    r.a[i][j] += a[i][k] * o.a[k][j];
        return r;
    }
    // Inverse by cofactors.
    M3 inverse() const
    {
        const auto& m = a;
        // The matrix must not be singular, since every element below is divided by this
        // determinant. The random chains keep to that with scale factors of at least 0.1.
        long double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                          m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                          m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
        M3 r;
        r.a[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
        // The cofactors are placed transposed, and the minus sign of the odd positions is folded
        // into the order of the two products.
        r.a[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
        r.a[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
        r.a[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det;
        r.a[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
        r.a[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
        r.a[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
        r.a[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
        r.a[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
        return r;
    }
    // There is no division by a third coordinate, which holds as long as the bottom row is 0, 0,
    // 1; products and inverses of such matrices keep it so.
    void apply(long double x, long double y, long double* ox, long double* oy) const
    {
        *ox = a[0][0] * x + a[0][1] * y + a[0][2];
        *oy = a[1][0] * x + a[1][1] * y + a[1][2];
    }
};

// Radians in one angle unit: 324000000 units make half a turn, 162000000 a quarter and 648000000 a
// full one.
constexpr long double kUnitRad = 3.14159265358979323846L / 324000000.0L;

// Compares the six matrix elements and leaves scale, orientation and mirrorSign to the caller.
// Offsets get a tolerance a million times wider, 1e-3 for a tol of 1e-9, because centres of up to
// 200000 units and chained scalings make them far larger than the other elements.
void expect_same(const SYS_Transform& t, const M3& m, long double tol, const char* what)
{
    EXPECT_NEAR(t.m11, static_cast<double>(m.a[0][0]), tol) << what;
    EXPECT_NEAR(t.m12, static_cast<double>(m.a[0][1]), tol) << what;
    EXPECT_NEAR(t.dx, static_cast<double>(m.a[0][2]), tol * 1e6) << what;
    EXPECT_NEAR(t.m21, static_cast<double>(m.a[1][0]), tol) << what;
    EXPECT_NEAR(t.m22, static_cast<double>(m.a[1][1]), tol) << what;
    EXPECT_NEAR(t.dy, static_cast<double>(m.a[1][2]), tol * 1e6) << what;
}

}  // namespace

TEST(SysTransform, IdentityChangesNothing)
{
    SYS_Transform t;
    EXPECT_EQ(t.Transform(SYS_Point(-17, 23)), SYS_Point(-17, 23));
    EXPECT_FALSE(t.IsRotate());
    EXPECT_FALSE(t.GetMirror());
    EXPECT_FALSE(t.IsScale());
    EXPECT_TRUE(t == SYS_Transform());
}

TEST(SysTransform, BuildersMapPointsAsDocumented)
{
    SYS_Transform rot;
    // A quarter turn, counter-clockwise with y pointing up: the x axis lands on the y axis, and
    // the y axis on negative x.
    rot.SetRotate(SYS_Point(0, 0), 162000000L);
    EXPECT_EQ(rot + SYS_Point(1000, 0), SYS_Point(0, 1000));
    EXPECT_EQ(rot + SYS_Point(0, 1000), SYS_Point(-1000, 0));
    EXPECT_TRUE(rot.IsRotate());

    SYS_Transform cs;
    // The direction is divided by its length 5, giving cosine 0.6 and sine 0.8, so (5, 0) lands on
    // (3, 4).
    cs.SetRotate(SYS_Point(0, 0), 3.0, 4.0);
    EXPECT_DOUBLE_EQ(cs.m11, 0.6);
    EXPECT_DOUBLE_EQ(cs.m21, 0.8);
    EXPECT_EQ(cs + SYS_Point(5, 0), SYS_Point(3, 4));
    SYS_Transform tiny;
    tiny.SetRotate(SYS_Point(0, 0), 1e-6, 1e-6);  // too short: no rotation
    EXPECT_EQ(tiny + SYS_Point(5, 7), SYS_Point(5, 7));

    SYS_Transform my;
    // The direction runs along the y axis, so x changes sign. The image of the x axis then points
    // half a turn away, which is why the mirror also counts as rotated, with orientation
    // 324000000.
    my.SetMirror(SYS_Point(0, 0), 0.0, 1.0);
    EXPECT_EQ(my + SYS_Point(5, 7), SYS_Point(-5, 7));
    EXPECT_TRUE(my.GetMirror());
    EXPECT_TRUE(my.IsRotate());
    EXPECT_EQ(my.GetOrientation(), 324000000);

    // A direction of squared length 2 is below the normalising threshold of
    // 4: the mirror falls back to the x axis.
    SYS_Transform mx;
    mx.SetMirror(SYS_Point(0, 0), 1.0, 1.0);
    EXPECT_EQ(mx + SYS_Point(5, 7), SYS_Point(5, -7));
    SYS_Transform md;
    // The squared length is 18, above the threshold, and mirroring at the diagonal swaps x and y.
    md.SetMirror(SYS_Point(0, 0), 3.0, 3.0);  // normalised: the diagonal
    EXPECT_EQ(md + SYS_Point(5, 7), SYS_Point(7, 5));

    SYS_Transform sc;
    // The distance from the centre doubles: x becomes 10 + 2 * (20 - 10) = 30, while y lies on the
    // centre and stays.
    sc.SetScale(SYS_Point(10, 10), 2.0);
    EXPECT_EQ(sc + SYS_Point(20, 10), SYS_Point(30, 10));
    long len = 7;
    // Lengths are converted in place by the scale alone, with the sign kept; the centre plays no
    // part.
    sc.Convert(len);
    EXPECT_EQ(len, 14);
    int len32 = -7;
    sc.Convert(len32);
    EXPECT_EQ(len32, -14);
    EXPECT_EQ(sc - 7L, 4);  // 3.5 rounds away from zero
    EXPECT_EQ(sc - (-7L), -4);
    EXPECT_TRUE(sc.IsScale());
    SYS_Transform neg;
    // A factor of -1 negates both axes, which equals half a turn and is reported as a rotation.
    neg.SetScale(SYS_Point(0, 0), -1);
    EXPECT_EQ(neg.GetOrientation(), 324000000);
    EXPECT_TRUE(neg.IsRotate());

    SYS_Transform mv;
    // The fractions stay in the transform until a point is mapped; then 2.5 and -2.5 round away
    // from zero to 3 and -3.
    mv.SetMove(2.5, -2.5);
    EXPECT_EQ(mv + SYS_Point(0, 0), SYS_Point(3, -3));
}

TEST(SysTransform, PlacementTransforms)
{
    struct Case {
        const char* name;
        // The rows pin down the meaning of the flags by position. In the first, (200, 0) less the
        // origin (100, 0) is (100, 0), turns to (0, 100) and moves back to (100, 100); the next
        // two leave out one of these moves each. In the mirror rows, the flag after the mirror
        // flag decides whether x is negated before or after the turn.
        SYS_Transform t;
        SYS_Point in, want;
    } cases[] = {
        {"rotate about origin", SYS_Transform(100, 0, 162000000, 0, 0, 0, 0), {200, 0}, {100, 100}},
        {"no move out", SYS_Transform(100, 0, 162000000, 0, 0, 0, 1), {200, 0}, {0, 100}},
        {"no move in", SYS_Transform(100, 0, 162000000, 0, 0, 1, 0), {200, 0}, {100, 200}},
        {"mirror after rotation", SYS_Transform(SYS_Point(0, 0), 162000000, 1, 0, 0, 0), {10, 0}, {0, 10}},
        {"mirror before rotation", SYS_Transform(SYS_Point(0, 0), 162000000, 1, 1, 0, 0), {10, 0}, {0, -10}},
        {"position", SYS_Transform(SYS_Position(5, 5, 0, 1), 0, 0, 0), {7, 6}, {3, 6}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.t.Transform(c.in), c.want) << c.name;
}

TEST(SysTransform, AngleAndSpanThroughMirror)
{
    SYS_Transform my;
    my.SetMirror(SYS_Point(0, 0), 0.0, 1.0);
    struct Case {
        // The mirror at the y axis turns an angle a into 324000000 - a and negates the span. For
        // -100000000, a turn is added first: 324000000 - 548000000 = -224000000, which another
        // turn brings to 424000000.
        long angle, span, wantAngle, wantSpan;
    } cases[] = {
        {0, 1000, 324000000, -1000},
        {100000000, 50, 224000000, -50},
        {-100000000, 10, 424000000, -10},  // brought into a turn first
    };
    for (const Case& c : cases) {
        // Convert overwrites its arguments, so copies keep the table entry for the failure
        // message.
        long a = c.angle, s = c.span;
        my.Convert(a, s);
        EXPECT_EQ(a, c.wantAngle) << c.angle;
        EXPECT_EQ(s, c.wantSpan) << c.angle;
    }
    SYS_Transform rot;
    rot.SetRotate(SYS_Point(0, 0), 600000000L);
    // The sum 600000000 + 100000000 passes a full turn, and 648000000 is taken off, leaving
    // 52000000.
    long a = 100000000, s = 700000000;
    rot.Convert(a, s);
    EXPECT_EQ(a, 52000000);
    EXPECT_EQ(s, 648000000);  // a span beyond a turn becomes one turn
    int a32 = 0, s32 = 1000;
    my.Convert(a32, s32);
    EXPECT_EQ(a32, 324000000);
    EXPECT_EQ(s32, -1000);
}

TEST(SysTransform, SingularTransformsDoNotInvert)
{
    SYS_Transform z;
    // Factor 0 maps the whole plane onto one point, so no inverse exists.
    z.SetScale(SYS_Point(3, 4), 0);
    SYS_Transform out;
    // Starts out as something other than the identity, so that the comparison below proves the
    // failed inversion resets its output.
    out.SetMove(9L, 9L);
    EXPECT_EQ(z.SetRConv(out), 0);
    EXPECT_TRUE(out == SYS_Transform());
    // Minus applies the inverse; with none to apply, the point comes back unchanged.
    EXPECT_EQ(z - SYS_Point(7, 8), SYS_Point(7, 8));
    z.RConv();
    EXPECT_TRUE(z == SYS_Transform());
}

TEST(SysTransform, BoxFitCentresTheRectangle)
{
    SYS_Transform t;
    // The sides would allow factors of 10 and 20, and the smaller one is used so that both fit.
    // The height then fills 500 of 1000, which leaves 250 at either end; hence (0, 0) lands on (0,
    // 250).
    t.SetBoxConv(SYS_Point(0, 0), SYS_Point(100, 50), SYS_Box(0, 0, 1000, 1000));
    EXPECT_DOUBLE_EQ(t.scale, 10.0);
    EXPECT_EQ(t + SYS_Point(50, 25), SYS_Point(500, 500));
    EXPECT_EQ(t + SYS_Point(0, 0), SYS_Point(0, 250));
}

// Random chains of moves, rotations, mirrors and scalings, composed and
// inverted, against the same chain multiplied out as 3x3 matrices.
TEST(SysTransform, CompositionAndInverseMatchMatrixArithmetic)
{
    // The fixed seed repeats the same chains on each run with the same library, so the k in a
    // message leads back to its case.
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> coord(-200000, 200000), kind(0, 4);
    std::uniform_int_distribution<long> angle(-648000000, 648000000);
    std::uniform_real_distribution<double> factor(0.1, 5.0), dir(-3.0, 3.0);
    for (int k = 0; k < 500; ++k) {
        SYS_Transform t;
        M3 m = M3::identity();
        // Chain lengths cycle through 1 to 5.
        int parts = 1 + k % 5;
        for (int i = 0; i < parts; ++i) {
            SYS_Transform step;
            M3 ms;
            SYS_Point c(coord(rng), coord(rng));
            switch (kind(rng)) {
            case 0: {
                step.SetMove(static_cast<long>(c.x), static_cast<long>(c.y));
                ms = M3::move(c.x, c.y);
                break;
            }
            case 1: {
                long a = angle(rng);
                step.SetRotate(c, a);
                ms = M3::rotate(c.x, c.y, a * kUnitRad);
                break;
            }
            case 2: {
                long a = angle(rng);
                step.SetMirror(c, a);
                ms = M3::mirror(c.x, c.y, a * kUnitRad);
                break;
            }
            case 3: {
                double s = factor(rng);
                step.SetScale(c, s);
                ms = M3::scale(c.x, c.y, s);
                break;
            }
            default: {
                double ux = dir(rng), uy = dir(rng);
                // A shorter direction would bring in the fallback to the x axis, which the
                // reference matrix does not model. Setting ux to 2.5 gives at least 6.25, and it
                // happens before either side reads the direction.
                if (ux * ux + uy * uy < 4.0)
                    ux = 2.5;
                step.SetMirror(c, ux, uy);
                ms = M3::mirror(c.x, c.y, atan2l(uy, ux));
                break;
            }
            }
            t.AddConv(step);  // this first, then step
            // The new matrix goes on the left because column vectors meet the rightmost factor
            // first, the same order as AddConv.
            m = ms * m;
        }
        expect_same(t, m, 1e-9, "composed");

        SYS_Transform inv;
        ASSERT_EQ(t.SetRConv(inv), 1);
        M3 mi = m.inverse();
        // Shrinking chains have large inverses: five factors of 0.1 give elements near 1e5. The
        // tolerance grows with them, and the added 1 keeps it from falling below 1e-9.
        long double scaleSize = fabsl(mi.a[0][0]) + fabsl(mi.a[0][1]) + 1;
        expect_same(inv, mi, 1e-9 * scaleSize, "inverse");

        SYS_Point p(coord(rng), coord(rng));
        long double ex, ey;
        m.apply(p.x, p.y, &ex, &ey);
        // Keeps the rounded integer image well inside the 32-bit range.
        if (fabsl(ex) < 1e9 && fabsl(ey) < 1e9) {
            SYS_Point q = t.Transform(p);
            // Rounding to the nearest integer may move a coordinate by half a unit; the extra 1e-6
            // allows for floating-point error.
            EXPECT_LE(fabsl(q.x - ex), 0.5L + 1e-6L) << k;
            EXPECT_LE(fabsl(q.y - ey), 0.5L + 1e-6L) << k;
            // The way there and back runs in doubles, so no integer rounding gets magnified by the
            // inverse.
            SYS_DoublePoint back = inv.Transform(t.Transform(SYS_DoublePoint(p.x, p.y)));
            EXPECT_NEAR(back.x, p.x, 1e-3) << k;
            EXPECT_NEAR(back.y, p.y, 1e-3) << k;
        }

        // Subtracting a transform appends its inverse, so this must come out as the identity.
        SYS_Transform self = t - t;
        EXPECT_NEAR(self.m11, 1, 1e-9);
        EXPECT_NEAR(self.m12, 0, 1e-9);
        EXPECT_NEAR(self.m21, 0, 1e-9);
        EXPECT_NEAR(self.m22, 1, 1e-9);
        EXPECT_NEAR(self.dx, 0, 1e-3);
        EXPECT_NEAR(self.dy, 0, 1e-3);
        EXPECT_NEAR(self.scale, 1, 1e-9);
        if (t.orientSign == 1) {  // the orientation bookkeeping undoes rotations only
            EXPECT_EQ(self.orientation, 0) << k;
        }
        EXPECT_EQ(self.mirrorSign, 1.0);
    }
}

TEST(SysTransform, SumAppliesLeftThenRight)
{
    SYS_Transform a, b;
    a.SetRotate(SYS_Point(10, 20), 100000000L);
    b.SetScale(SYS_Point(-5, 3), 1.5);
    SYS_Point p(1234, -567);
    // Both steps are taken in doubles, so the sum below, which rounds once at the end, may differ
    // by half a unit at most.
    SYS_DoublePoint exact = b.Transform(a.Transform(SYS_DoublePoint(p.x, p.y)));
    SYS_Point q = (a + b).Transform(p);
    EXPECT_NEAR(q.x, exact.x, 0.5 + 1e-9);
    EXPECT_NEAR(q.y, exact.y, 0.5 + 1e-9);
    SYS_Transform c(a);
    // Appends the inverse of b, so adding b again has to give back a.
    c.SubConv(b);
    SYS_Point r = (c + b).Transform(p);
    EXPECT_EQ(r, a.Transform(p));
    SYS_Transform d;
    d = &a;
    EXPECT_TRUE(d == a);
    EXPECT_TRUE(d != b);
}
