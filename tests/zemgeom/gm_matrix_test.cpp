/*
 * Checks lines in the form A*x + B*y + C = 0, affine matrices, and transforms split into
 * translation, angle, mirror, slant and scales. Fixed cases pin down signs, step order and
 * rounding; random ones compare results with long double arithmetic or send a transform through a
 * matrix and back. Points act as row vectors, with the translation in row 2 of the matrix.
 * Tolerances for angles follow from the four decimals that are kept, so changing that precision
 * affects many checks here.
 */
#include "GmMatrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <memory>
#include <random>

namespace {

// Angles are kept to four decimals, truncated: a decomposed angle may lie
// up to this far below the true one.
constexpr double kAngleStep = 1e-4;

// Measures the shorter way round the circle, so 359.9999 and 0 are 0.0001 apart instead of almost
// a full turn.
double AngleGap(double a, double b)
{
    double d = std::fmod(std::fabs(a - b), 360.0);
    return std::fmin(d, 360.0 - d);
}

TEST(GmLCoord, LineThroughTwoPoints)
{
    GmLCoord l(GmDPoint(0, 0), GmDPoint(10, 0));
    EXPECT_DOUBLE_EQ(l.Coord_A(), 0);
    EXPECT_DOUBLE_EQ(l.Coord_B(), 1);
    EXPECT_DOUBLE_EQ(l.Coord_C(), 0);
    // The distance is positive to the left of the direction from the first point to the second,
    // and negative to the right.
    EXPECT_DOUBLE_EQ(l.SignedDistance(GmDPoint(5, 3)), 3);
    EXPECT_DOUBLE_EQ(l.SignedDistance(GmDPoint(5, -3)), -3);
    GmDPoint f = l.Project(GmDPoint(5, 3));
    EXPECT_DOUBLE_EQ(f.x, 5);
    EXPECT_DOUBLE_EQ(f.y, 0);
    // The tolerance is inclusive: a point at 3 is on the line for 3.0. For 2.9 the answer is the
    // sign of its side.
    EXPECT_EQ(l.PointOnLine(GmDPoint(5, 3), 3.0), 0);
    EXPECT_EQ(l.PointOnLine(GmDPoint(5, 3), 2.9), 1);
    EXPECT_EQ(l.PointOnLine(GmDPoint(5, -3), 2.9), -1);

    // The unit coefficients are A = -0.8 and B = 0.6, so (4, -3) gives -3.2 - 1.8 = -5, and
    // Distance drops the sign. Its foot on the line is the origin.
    GmLCoord d(GmDPoint(0, 0), GmDPoint(3, 4));
    EXPECT_NEAR(d.Coord_A() * d.Coord_A() + d.Coord_B() * d.Coord_B(), 1.0, 1e-15);
    EXPECT_NEAR(d.Distance(GmDPoint(4, -3)), 5, 1e-12);
    GmDPoint pf = d.Project(GmDPoint(4, -3));
    EXPECT_NEAR(pf.x, 0, 1e-12);
    EXPECT_NEAR(pf.y, 0, 1e-12);

    GmLCoord raw;
    EXPECT_EQ(raw.Coord_A(), 0);
    // The coefficients are divided by the length of (A, B), here 2; without that, SignedDistance
    // would not be in coordinate units.
    GmLCoord scaled(0, 2, -4);
    EXPECT_DOUBLE_EQ(scaled.Coord_B(), 1);
    EXPECT_DOUBLE_EQ(scaled.Coord_C(), -2);
}

TEST(GmLCoord, Intersections)
{
    GmLCoord h(0, 1, 0), v(1, 0, -5);
    GmDPoint out(-1, -1);
    ASSERT_TRUE(h.Intersect(v, out));
    EXPECT_DOUBLE_EQ(out.x, 5);
    EXPECT_DOUBLE_EQ(out.y, 0);

    GmDPoint kept(7, 7);
    // Parallel lines leave the output point untouched.
    EXPECT_FALSE(h.Intersect(GmLCoord(0, 1, -3), kept));
    EXPECT_EQ(kept.x, 7);
    EXPECT_EQ(kept.y, 7);

    // Nearly parallel: crossing at x = 1e9, beyond the coordinate range.
    GmLCoord a(GmDPoint(0, 0), GmDPoint(1e9, 1));
    GmLCoord b(GmDPoint(0, 0.5), GmDPoint(1e9, 1));
    GmDPoint far;
    EXPECT_FALSE(a.Intersect(b, far));
    // Here the answer is false too, but the crossing has been written. A caller can't tell from
    // false alone whether the point was changed.
    EXPECT_NEAR(far.x, 1e9, 1e3);

    GmLCoord p = h.ParallelThrough(GmDPoint(0, 4));
    EXPECT_DOUBLE_EQ(p.SignedDistance(GmDPoint(9, 4)), 0);
    GmLCoord n = h.NormalThrough(GmDPoint(2, 0));
    EXPECT_DOUBLE_EQ(n.SignedDistance(GmDPoint(2, 9)), 0);
    EXPECT_DOUBLE_EQ(n.Distance(GmDPoint(5, 9)), 3);
}

TEST(GmLCoord, IntersectionsAgreeWithLongDoubleCramer)
{
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> c(-1000000, 1000000);
    int crossings = 0;
    for (int i = 0; i < 2000; ++i) {
        GmDPoint a(c(rng), c(rng)), b(c(rng), c(rng)), p(c(rng), c(rng)), q(c(rng), c(rng));
        // Two equal points define no line.
        if (a == b || p == q)
            continue;
        GmLCoord l1(a, b), l2(p, q);
        // Same crossing from the unnormalised coefficients in long double.
        long double a1 = (long double)a.y - b.y, b1 = (long double)b.x - a.x;
        long double c1 = (long double)a.x * b.y - (long double)b.x * a.y;
        long double a2 = (long double)p.y - q.y, b2 = (long double)q.x - p.x;
        long double c2 = (long double)p.x * q.y - (long double)q.x * p.y;
        long double det = a1 * b2 - b1 * a2;
        GmDPoint out;
        bool hit = l1.Intersect(l2, out);
        // The determinant is the product of the two lengths and the sine of the angle between the
        // lines, so this drops pairs closer than about 0.06 degrees.
        if (std::fabs(det) < 1e-3L * std::hypot(a1, b1) * std::hypot(a2, b2))
            continue;  // nearly parallel: the crossing is ill-conditioned
        long double x = (b1 * c2 - b2 * c1) / det, y = (a2 * c1 - a1 * c2) / det;
        bool inRange = std::fabs(x) <= 715000000 && std::fabs(y) <= 715000000;
        // Within one unit of the limit, rounding could put the two calculations on different sides
        // of it, so the hit is not compared.
        if (std::fabs(std::fabs(x) - 715000000) < 1 || std::fabs(std::fabs(y) - 715000000) < 1)
            continue;
        EXPECT_EQ(hit, inRange) << i;
        long double tol = 1e-9L * (1 + std::fabs(x) + std::fabs(y));
        EXPECT_NEAR(out.x, double(x), double(tol)) << i;
        EXPECT_NEAR(out.y, double(y), double(tol)) << i;
        // The crossing lies on both lines.
        EXPECT_NEAR(l1.SignedDistance(out), 0, 1e-6 * (1 + std::fabs(double(x)) + std::fabs(double(y))));
        crossings += hit;
    }
    // Makes sure that the skips above have not emptied the test.
    EXPECT_GT(crossings, 1000);
}

TEST(GmMatrix, PrePostOperations)
{
    GmMatrix m;
    // A Pre step acts before what the matrix already does and a Post step after it: (1, 0) turns
    // to (0, 1) and then moves to (100, 201).
    m.PreRotate(90);
    m.PostTranslate(100, 200);
    GmDPoint p = m.Transform(GmDPoint(1, 0));
    EXPECT_NEAR(p.x, 100, 1e-12);
    EXPECT_NEAR(p.y, 201, 1e-12);

    // Translate before rotating: (1,0) -> (11,0) -> (0,11).
    GmMatrix t;
    t.PreRotate(90);
    t.PreTranslate(10, 0);
    p = t.Transform(GmDPoint(1, 0));
    EXPECT_NEAR(p.x, 0, 1e-12);
    EXPECT_NEAR(p.y, 11, 1e-12);

    GmMatrix r;
    r.PostRotate(90);
    r.PostScale(2, 3);
    // The turn comes first, so (0, 1) is scaled by the y factor 3.
    p = r.Transform(GmDPoint(1, 0));
    EXPECT_NEAR(p.x, 0, 1e-12);
    EXPECT_NEAR(p.y, 3, 1e-12);

    GmMatrix s;
    s.PreShearX(45);
    // The shear adds y * tan(45) to x, so (0, 2) becomes (2, 2); areas are kept, hence the
    // determinant of 1.
    p = s.Transform(GmDPoint(0, 2));
    EXPECT_NEAR(p.x, 2, 1e-12);
    EXPECT_NEAR(p.y, 2, 1e-12);
    EXPECT_NEAR(s.CalcDeterminant(), 1, 1e-12);

    GmMatrix mir;
    mir.PreMirror(false);
    EXPECT_EQ(mir.Get(0, 0), 1);
    mir.PreMirror(true);
    EXPECT_EQ(mir.Get(0, 0), -1);
    EXPECT_EQ(mir.CalcDeterminant(), -1);
}

TEST(GmMatrix, PointTransformTruncates)
{
    GmMatrix m;
    m.PreRotate(60);
    // The turned point is about (0.5, 0.87), and its opposite is (-0.5, -0.87). Both become (0,
    // 0), which shows truncation toward zero; rounding down would give (-1, -1) for the second.
    EXPECT_TRUE(m.Transform(GmPoint(1, 0)) == GmPoint(0, 0));
    EXPECT_TRUE(m.Transform(GmPoint(-1, 0)) == GmPoint(0, 0));
    GmVertex v = m.Transform(GmVertex(1000, 0, GmVertex::VtxArc));
    EXPECT_EQ(v.GetType(), GmVertex::VtxArc);
    EXPECT_EQ(v.x, 500);
    // Widths and vertex type pass through unchanged; y is 866.03 before truncation.
    GmThkVtx k = m.Transform(GmThkVtx(1000, 0, 7, 9, GmVertex::VtxBezier));
    EXPECT_EQ(k.GetStartWidth(), 7);
    EXPECT_EQ(k.GetEndWidth(), 9);
    EXPECT_EQ(k.GetType(), GmVertex::VtxBezier);
    EXPECT_EQ(k.Y(), 866);
}

TEST(GmXform, DecompositionEdgeCases)
{
    // The braces matter: with parentheses this would declare a function instead of a variable.
    GmXform id{GmMatrix()};
    EXPECT_EQ(id.GetXTranslation(), 0);
    EXPECT_EQ(id.GetYTranslation(), 0);
    EXPECT_EQ(id.GetAngle(), 0);
    EXPECT_FALSE(id.IsMirroredInX());
    EXPECT_EQ(id.GetSlant(), 0);
    EXPECT_EQ(id.GetXScale(), 1);
    EXPECT_EQ(id.GetYScale(), 1);
    // Without a slant the mask is 23; a slant adds the bit worth 8 and makes it 31.
    EXPECT_EQ(id.GetMask(), 23u);
    EXPECT_TRUE(id.IsBackwards());
    EXPECT_TRUE(id.IsUniform());

    GmMatrix r;
    r.PreRotate(30.5);
    GmXform xr(r);
    EXPECT_NEAR(xr.GetAngle(), 30.5, kAngleStep);
    EXPECT_NEAR(xr.GetXScale(), 1, 1e-12);
    EXPECT_NEAR(xr.GetYScale(), 1, 1e-12);
    EXPECT_EQ(xr.GetMask() & GmXform::MaskSlant, 0u);

    GmMatrix mi;
    mi.PreScale(-1, 1);
    GmXform xm(mi);
    // A negative x scale comes back as a mirror with positive scales and no rotation, so signs
    // never have to be looked for in the scales.
    EXPECT_TRUE(xm.IsMirroredInX());
    EXPECT_EQ(xm.GetAngle(), 0);
    EXPECT_NEAR(xm.GetXScale(), 1, 1e-12);
    EXPECT_NEAR(xm.GetYScale(), 1, 1e-12);
    // Building a matrix from the parts must restore the original, which shows that the mirror
    // carries the lost sign.
    GmMatrix back(xm);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(back.Get(i, j), mi.Get(i, j), 1e-12);

    GmMatrix sh;
    sh.PreShearX(10);
    GmXform xs(sh);
    EXPECT_NEAR(xs.GetSlant(), 10, kAngleStep);
    EXPECT_EQ(xs.GetMask(), 31u);
    // A slant rules out uniformity even when the scales are close to equal, in the transform as
    // well as in the matrix.
    EXPECT_FALSE(xs.IsUniform());
    EXPECT_FALSE(sh.IsUniform());

    GmMatrix tr;
    tr.PreRotate(90);
    tr.PostTranslate(100, 200);
    GmXform xt(tr);
    EXPECT_DOUBLE_EQ(xt.GetXTranslation(), 100);
    EXPECT_DOUBLE_EQ(xt.GetYTranslation(), 200);
    EXPECT_NEAR(xt.GetAngle(), 90, kAngleStep);
}

TEST(GmXform, RotationsAndEqualScalesStayUniform)
{
    // Every tenth of a degree, with and without a mirror, a uniform scale and
    // a translation at the edge of the coordinate range.
    struct Row {
        bool mirrored;
        double scale, tx, ty;
    } rows[] = {
        {false, 1.0, 0, 0},
        {true, 1.0, 0, 0},
        {false, 2.5, 1000, 2000},
        {true, 0.001, -715000000, 715000000},
        {false, 1000.0, 715000000, -3},
    };
    for (const Row& r : rows) {
        for (int tenth = 0; tenth < 3600; ++tenth) {
            SCOPED_TRACE(testing::Message() << r.scale << " at " << tenth / 10.0);
            GmXform x(r.tx, r.ty, tenth / 10.0, r.mirrored, 0, r.scale, r.scale, 23, true);
            GmMatrix m(x);
            // The sines and cosines of most angles are rounded, so the uniformity test needs some
            // tolerance. ASSERT stops at the first of the 18,000 cases that fails, and the trace
            // names its scale and angle.
            ASSERT_TRUE(m.IsUniform());
            GmXform d(m);
            ASSERT_NEAR(d.GetXScale(), r.scale, 1e-12 * r.scale);
            ASSERT_NEAR(d.GetYScale(), r.scale, 1e-12 * r.scale);
        }
    }
    // A real difference of scales, or a slant, is still seen.
    EXPECT_FALSE(GmXform(0, 0, 0, false, 0, 1.0, 1.0 + 1e-9, 23, true).IsUniform());
    // The scales differ by only 1e-12 here, but by 1e-9 of their size. The tolerance therefore has
    // to be relative, and below 1e-9.
    EXPECT_FALSE(GmXform(0, 0, 0, false, 0, 1e-3, 1e-3 * (1 + 1e-9), 23, true).IsUniform());
    // The smallest slant that four decimals can hold still counts.
    EXPECT_FALSE(GmXform(0, 0, 0, false, 0.0001, 1.0, 1.0, 31, true).IsUniform());
    EXPECT_TRUE(GmXform(0, 0, 0, false, 0, 0.0, 0.0, 23, true).IsUniform());
}

TEST(GmXform, AngleNormalisation)
{
    // The third value is the angle in ten-thousandths of a degree. Truncation comes before the
    // full turn is added: -0.00001 is cut to 0 and stays 0, while -0.0001 is -1 step and becomes
    // 3,600,000 - 1 = 3599999.
    struct {
        double in, out;
        int32_t n;
    } cases[] = {
        {0, 0, 0},       {359.99999, 359.9999, 3599999}, {360, 0, 0},
        {-90, 270, 2700000}, {-0.00001, 0, 0}, {-0.0001, 359.9999, 3599999},
        {720.5, 0.5, 5000}, {-360, 0, 0},      {12.34567, 12.3456, 123456},
    };
    for (auto& c : cases) {
        int32_t n = -1;
        EXPECT_DOUBLE_EQ(GmNormalizeAngle(c.in, &n), c.out) << c.in;
        EXPECT_EQ(n, c.n) << c.in;
    }
}

TEST(GmXform, InvertRunsStepsInTheOppositeOrder)
{
    GmXform x(10, -20, 30, true, 0, 2, 4, 23, true);
    // Each part is inverted on its own: offsets change sign, 30 degrees becomes 360 - 30 = 330,
    // scales become reciprocals, and the mirror is its own inverse. The backwards flag flips
    // because undoing steps means running them from last to first.
    x.Invert();
    EXPECT_EQ(x.GetXTranslation(), -10);
    EXPECT_EQ(x.GetYTranslation(), 20);
    EXPECT_EQ(x.GetAngle(), 330);
    EXPECT_TRUE(x.IsMirroredInX());
    EXPECT_EQ(x.GetXScale(), 0.5);
    EXPECT_EQ(x.GetYScale(), 0.25);
    EXPECT_EQ(x.GetMask(), 23u);
    EXPECT_FALSE(x.IsBackwards());
    GmMatrix m(GmXform(10, -20, 30, true, 0, 2, 4, 23, true));
    // The forward matrix comes from a fresh transform, because x itself has been inverted by now.
    GmDPoint p = GmMatrix(x).Transform(m.Transform(GmDPoint(123, -456)));
    EXPECT_NEAR(p.x, 123, 1e-9);
    EXPECT_NEAR(p.y, -456, 1e-9);
}

// A random transform in the form decomposition produces: positive scales,
// angle and slant in [0, 360), slant away from +-90 degrees.
GmXform RandomXform(std::mt19937& rng)
{
    std::uniform_real_distribution<double> t(-1e6, 1e6), a(0, 360), s(-60, 60), k(0.05, 20);
    std::bernoulli_distribution coin(0.5), slanted(0.3);
    // The mask must agree with the slant: a slant without its bit would be skipped when the matrix
    // is built, and the round trip would lose it.
    double slant = slanted(rng) ? s(rng) : 0.0;
    uint32_t mask = slant != 0.0 ? 31u : 23u;
    // C++ does not fix the order in which these arguments are evaluated, so the same seed can give
    // other transforms with another compiler. Scales of at least 0.05 keep the matrix invertible.
    return GmXform(t(rng), t(rng), a(rng), coin(rng), slant, k(rng), k(rng), mask, true);
}

TEST(GmXform, TransformToMatrixToTransformOnRandomInputs)
{
    std::mt19937 rng(20261214);
    for (int i = 0; i < 2000; ++i) {
        GmXform x = RandomXform(rng);
        // Braces again keep this from being read as a function declaration with a parameter x.
        GmXform d{GmMatrix(x)};
        SCOPED_TRACE(i);
        EXPECT_NEAR(d.GetXTranslation(), x.GetXTranslation(), 1e-6);
        EXPECT_NEAR(d.GetYTranslation(), x.GetYTranslation(), 1e-6);
        // Truncation can cost up to one step of 0.0001 degrees; the extra one per cent covers
        // floating-point error.
        EXPECT_LE(AngleGap(d.GetAngle(), x.GetAngle()), kAngleStep * 1.01);
        EXPECT_EQ(d.IsMirroredInX(), x.IsMirroredInX());
        EXPECT_LE(AngleGap(d.GetSlant(), x.GetSlant()), kAngleStep * 1.01);
        // Based on the sum of both scales, since a scale of 0.05 beside one of 20 shares the
        // rounding error of the larger entries.
        const double scaleTol = 1e-9 * (x.GetXScale() + x.GetYScale());
        EXPECT_NEAR(d.GetXScale(), x.GetXScale(), scaleTol);
        EXPECT_NEAR(d.GetYScale(), x.GetYScale(), scaleTol);
        EXPECT_EQ(d.GetMask(), x.GetMask());
        EXPECT_TRUE(d.IsBackwards());
        EXPECT_EQ(d.IsUniform(), x.IsUniform());
    }
}

using LMat = long double[3][3];

// An LMat parameter is a pointer to the caller's rows, so the values are written straight into the
// caller's array.
void ToLong(const GmMatrix& m, LMat out)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out[i][j] = m.Get(i, j);
}

// Largest absolute row sum of the 2x2 part.
long double RowNorm(const LMat m)
{
    return std::max(std::fabs(m[0][0]) + std::fabs(m[0][1]), std::fabs(m[1][0]) + std::fabs(m[1][1]));
}

// Exact inverse of the affine 2x2 part and translation, in long double.
void LongInverse(const LMat m, LMat inv)
{
    // The determinant must not be zero, and m and inv must be different arrays, because entries of
    // m are read after the first entries of inv are written.
    long double det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    inv[0][0] = m[1][1] / det;
    inv[0][1] = -m[0][1] / det;
    inv[1][0] = -m[1][0] / det;
    inv[1][1] = m[0][0] / det;
    // With p' = p*A + t, the way back is p = p'*A^-1 - t*A^-1, so row 2 is the old translation
    // sent through the inverse and negated.
    inv[2][0] = -(m[2][0] * inv[0][0] + m[2][1] * inv[1][0]);
    inv[2][1] = -(m[2][0] * inv[0][1] + m[2][1] * inv[1][1]);
    inv[0][2] = inv[1][2] = 0;
    inv[2][2] = 1;
}

TEST(GmMatrix, InverseTimesMatrixIsIdentity)
{
    std::mt19937 rng(7);
    for (int i = 0; i < 2000; ++i) {
        GmXform x = RandomXform(rng);
        // Odd rounds build the matrix with the steps in the other order, so that Inverse is tried
        // on both.
        if (i % 2)
            x.SetBackwards(false);
        GmMatrix m(x);
        GmMatrix inv = m.Inverse();
        SCOPED_TRACE(i);

        // The inverse is rebuilt from parameters whose angles keep four
        // decimals. An angle error d perturbs the 2x2 part by about
        // d*|A|, hence its inverse by d*|A|*|A^-1|^2 and the product
        // M*M^-1 by d*|A|*|A^-1|; translations carry that times |t|.
        LMat lm, li, exact;
        ToLong(m, lm);
        ToLong(inv, li);
        LongInverse(lm, exact);
        long double nA = RowNorm(lm), nInv = RowNorm(exact);
        // Allows for four angle steps, expressed in radians: about 7e-6.
        long double d = 4 * kAngleStep * GmDegToRad;
        long double t = std::fabs(lm[2][0]) + std::fabs(lm[2][1]);
        long double tolInv = d * nA * nInv * nInv + 1e-12L;
        long double tolProd = d * nA * nInv + 1e-12L;
        // Only two columns are compared, since the third is 0, 0, 1 in an affine matrix. Row 2
        // gets the wider limit because an angle error there is multiplied by the translation.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 2; ++c)
                EXPECT_NEAR(double(li[r][c]), double(exact[r][c]),
                            double(r == 2 ? tolInv * (t + 1) : tolInv))
                    << r << "," << c;

        // Multiply is held to the product summed in long double, within a relative 1e-6, while
        // that sum is held to the identity with the wider angle-based limit. A fault in Multiply
        // thus shows apart from a loss of precision in Inverse.
        GmMatrix p = m.Multiply(inv);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 2; ++c) {
                long double e = 0;
                for (int k = 0; k < 3; ++k)
                    e += lm[r][k] * li[k][c];
                EXPECT_NEAR(double(e), r == c ? 1.0 : 0.0, double(r == 2 ? tolProd * (t + 1) : tolProd));
                EXPECT_NEAR(p.Get(r, c), double(e), 1e-6 * (1 + std::fabs(double(e))));
            }
        // Inverting keeps the sign of the determinant, so the mirror must survive.
        EXPECT_EQ(GmXform(inv).IsMirroredInX(), GmXform(m).IsMirroredInX());
    }
}

TEST(GmMatrix, UnmaskedStepsAreSkipped)
{
    // Only the translation bit is set, so the angle, mirror, slant and scales are ignored and (1,
    // 1) just moves to (6, 7).
    GmXform x(5, 6, 90, true, 10, 2, 3, GmXform::MaskTranslate, true);
    GmMatrix m(x);
    GmDPoint p = m.Transform(GmDPoint(1, 1));
    EXPECT_DOUBLE_EQ(p.x, 6);
    EXPECT_DOUBLE_EQ(p.y, 7);
    // The mask 16 alone applies the scales, so y goes from 1 to 3.
    GmMatrix all(GmXform(0, 0, 0, false, 0, 2, 3, 16, false));
    EXPECT_DOUBLE_EQ(all.Transform(GmDPoint(1, 1)).y, 3);
    // Copy returns a matrix that the caller must delete, here through the unique_ptr.
    std::unique_ptr<GmMatrix> c(all.Copy());
    EXPECT_EQ(c->Get(1, 1), 3);
}

}  // namespace
