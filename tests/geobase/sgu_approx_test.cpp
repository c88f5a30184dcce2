// Arc approximation in its three modes and the octagon family, in array,
// vector and iterator forms.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lcc_array.h"
#include "polyiter_fixture.h"
#include "sgu.h"

namespace {

// Runs the vector form of ApproximateArc on an empty vector and returns the vertices it leaves
// there; the step count goes out through n. The two can differ, so the tests check both: in mode
// -1, 176 steps leave 175 vertices, because neither s nor e is among them.
std::vector<SYS_Point> ApVertices(const SYS_Point& s, const SYS_Point& e, const SYS_Point& c, long r, int mode,
                                  double dev, int* n)
{
    LCC_Vector<SYS_Point> v;
    *n = SGU::ApproximateArc(s, e, c, r, mode, &v, dev);
    std::vector<SYS_Point> out;
    for (int i = 0; i < v.GetCount(); ++i)
        out.push_back(v[i]);
    return out;
}

// The subtraction is done in double, so it can't overflow the coordinate type.
double ApRadius(const SYS_Point& p, const SYS_Point& c)
{
    return std::hypot(double(p.x) - c.x, double(p.y) - c.y);
}

// The result lies between -pi and pi and jumps at the negative x axis. The arcs measured with it
// stay within the first or the fourth quadrant, so their angles can be compared directly.
double ApAngle(const SYS_Point& p, const SYS_Point& c)
{
    return std::atan2(double(p.y) - c.y, double(p.x) - c.x);
}

TEST(SguApprox, QuarterArcOfAThousandMilsWithinAHundredthOfAMil)
{
    const long R = 38100000;
    const SYS_Point c(1000, -3000), s(c.x + R, c.y), e(c.x, c.y + R);
    int n = 0;
    const std::vector<SYS_Point> v = ApVertices(s, e, c, R, -1, 381, &n);
    // A chord strays 381 from the circle at a step of 2 acos(1 - 381 / 38100000), about 0.0089443
    // rad. A quarter circle holds 175.6 of these, which makes 176 equal steps.
    EXPECT_EQ(n, 176);
    ASSERT_EQ(v.size(), 175u);
    const double step = 0.5 * M_PI / 176;
    for (size_t k = 0; k < v.size(); ++k) {
        EXPECT_NEAR(ApRadius(v[k], c), R, 1.0) << k;
        // One unit at this radius is about 2.6e-8 rad, so the tolerance allows a little under four
        // units along the arc.
        EXPECT_NEAR(ApAngle(v[k], c), step * double(k + 1), 1e-7) << k;
    }
}

TEST(SguApprox, OuterAndBalancedModesKeepTheDeviation)
{
    const long R = 100000;
    const double dev = 50;
    const SYS_Point c(0, 0), s(R, 0), e(0, R);
    // Outer: n vertices on the bisectors at R / cos(step / 2).
    int n = 0;
    std::vector<SYS_Point> v = ApVertices(s, e, c, R, 1, dev, &n);
    // The radius is enlarged by the deviation and truncated to 100050, giving w of about 0.06323
    // rad; 1.5708 / 0.06323 is 24.8, so n is 25.
    const double w = 2 * std::acos(1 - dev / std::trunc(R + dev));
    EXPECT_EQ(n, int(0.5 * M_PI / w) + 1);
    // A fatal check, because the loop indexes v up to n - 1.
    ASSERT_EQ(int(v.size()), n);
    double step = 0.5 * M_PI / n;
    for (int k = 0; k < n; ++k) {
        // With 25 steps this radius is about 100049.4, just inside the deviation of 50.
        EXPECT_NEAR(ApRadius(v[k], c), R / std::cos(step / 2), 1.5) << k;
        EXPECT_NEAR(ApAngle(v[k], c), step * (k + 0.5), 2e-5) << k;
        EXPECT_LE(ApRadius(v[k], c) - R, dev + 1);
    }
    // Balanced: twice the tolerance per step, the end angles left out of
    // the count; vertices at k R, piece midpoints at k R cos(step / 2).
    v = ApVertices(s, e, c, R, 0, dev, &n);
    // Here w0 is about 0.08943 and f, the angle kept back for both ends together, about 0.06325.
    // That leaves 1.50755 rad, or 16.9 steps, so n is 17.
    const double w0 = 2 * std::acos(1 - 2 * dev / std::trunc(R + dev)), f = 2 * std::acos(1 - dev / R);
    EXPECT_EQ(n, int((0.5 * M_PI - f) / w0) + 1);
    ASSERT_EQ(int(v.size()), n);
    step = (0.5 * M_PI - f) / n;
    // This factor makes the overshoot at a vertex equal the undershoot at a piece's middle: k R -
    // R = R - k R cos(step / 2). With 17 steps both are about 49.2.
    const double k = 2 / (1 + std::cos(step / 2));
    for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(ApRadius(v[i], c), k * R, 1.5) << i;
        EXPECT_NEAR(ApAngle(v[i], c), (step + f) / 2 + i * step, 2e-5) << i;
    }
    for (int i = 0; i + 1 < n; ++i) {
        // Integer division drops up to half a unit per coordinate, which the tolerance of 1.5
        // below has to absorb.
        const SYS_Point mid((v[i].x + v[i + 1].x) / 2, (v[i].y + v[i + 1].y) / 2);
        EXPECT_NEAR(ApRadius(mid, c), k * R * std::cos(step / 2), 1.5) << i;
    }
    // Every vertex within the deviation outside, every piece within it inside.
    std::vector<SYS_Point> chain{s};
    // Adding the arc's own ends brings in the first and last pieces, which span (step + f) / 2,
    // about 0.076 rad, instead of a full step of 0.0887.
    chain.insert(chain.end(), v.begin(), v.end());
    chain.push_back(e);
    for (size_t i = 0; i + 1 < chain.size(); ++i) {
        EXPECT_LE(ApRadius(chain[i], c) - R, dev + 1);
        const SYS_Point mid((chain[i].x + chain[i + 1].x) / 2, (chain[i].y + chain[i + 1].y) / 2);
        EXPECT_LE(R - ApRadius(mid, c), dev + 1) << i;
    }
}

TEST(SguApprox, StepCountsAndDirections)
{
    const SYS_Point c(0, 0);
    // The expected counts fit a step of at most 90 degrees and one step more than the whole number
    // that fits: 180 / 90 + 1 = 3 for the half circle, 90 / 90 + 1 = 2 for the quarter.
    const struct {
        const char* name;
        SYS_Point s, e;
        long r;
        int mode;
        double dev;
        int n;
        // Mode -1 leaves n - 1 vertices, the other modes n. A single outer step is the exception:
        // it leaves none, so the arc becomes its chord.
        int vertices;
    } cases[] = {
        // R (1 - cos 45) under the tolerance: quarter steps.
        {"half circle, quarter steps", SYS_Point(1000, 0), SYS_Point(-1000, 0), 1000, -1, 300, 3, 2},
        {"quarter, quarter step", SYS_Point(1000, 0), SYS_Point(0, 1000), 1000, -1, 300, 2, 1},
        {"ends together", SYS_Point(1000, 0), SYS_Point(1001, 1), 1000, 1, 10, 1, 0},
        {"radius 2", SYS_Point(2, 0), SYS_Point(0, 2), 2, -1, 0.1, 1, 0},
        {"outer, one step is its chord", SYS_Point(1000, 0), SYS_Point(1000, 10), 1000, 1, 10, 1, 0},
        {"balanced, capped", SYS_Point(1000, 0), SYS_Point(0, 1000), 1000, 0, 300, 2, 2},
    };
    for (const auto& k : cases) {
        int n = 0;
        const std::vector<SYS_Point> v = ApVertices(k.s, k.e, c, k.r, k.mode, k.dev, &n);
        EXPECT_EQ(n, k.n) << k.name;
        EXPECT_EQ(int(v.size()), k.vertices) << k.name;
    }
    // A clockwise arc runs clockwise; swapped and negated it is the same arc
    // with its vertices reversed.
    const SYS_Point s(50000, 0), e(0, -50000);
    for (int mode : {-1, 0, 1}) {
        int n1 = 0, n2 = 0;
        const std::vector<SYS_Point> cw = ApVertices(s, e, c, -50000, mode, 20, &n1);
        const std::vector<SYS_Point> ccw = ApVertices(e, s, c, 50000, mode, 20, &n2);
        ASSERT_EQ(n1, n2);
        ASSERT_EQ(cw.size(), ccw.size());
        // Guards against the comparisons below passing on an empty or nearly empty list.
        ASSERT_GT(cw.size(), 3u);
        for (size_t i = 0; i < cw.size(); ++i) {
            // The vertices are matched from opposite ends. One unit of difference is allowed
            // because each run rounds its own coordinates.
            EXPECT_LE(std::abs(cw[i].x - ccw[cw.size() - 1 - i].x), 1) << mode << " " << i;
            EXPECT_LE(std::abs(cw[i].y - ccw[cw.size() - 1 - i].y), 1) << mode << " " << i;
            if (i > 0) {
                EXPECT_LT(ApAngle(cw[i], c), ApAngle(cw[i - 1], c)) << mode << " " << i;
            }
        }
    }
}

TEST(SguApprox, IteratorFormInsertsBeforeTheArcEnd)
{
    pit::Scope scope;
    DB_Poly* g = pit::Make({pit::P(-5, -5), pit::P(1000, 0), pit::P(0, 1000), pit::P(-5, 5)});
    ODB_PolyGeomIter it(g->GetNode());
    it.GetFirst();
    it.GetNext();
    it.GetNext();  // on (0, 1000), the arc's end
    // The iterator's position decides where vertices go, so it must stand on the arc's end before
    // the call. Six steps, for instance, insert five vertices at indices 2 to 6, making nine
    // points.
    const int n = SGU::ApproximateArc(SYS_Point(1000, 0), SYS_Point(0, 1000), SYS_Point(0, 0), 1000, -1, &it, 10);
    ASSERT_GT(n, 2);
    EXPECT_EQ(g->GetPointCount(), 4 + n - 1);
    EXPECT_EQ(it.GetPoint(), SYS_Point(0, 1000));
    // The iterator stays on the same point, whose index grows by the number of insertions, from 2
    // to 7 for six steps.
    EXPECT_EQ(it.GetCurentId(), 2 + n - 1);
    for (long i = 2; i < 2 + n - 1; ++i)
        EXPECT_NEAR(ApRadius(g->GetCorner(i), SYS_Point(0, 0)), 1000, 1.0) << i;
    EXPECT_EQ(pit::Read(g).back(), pit::P(-5, 5));
    EXPECT_FALSE(g->HasArcs());
}

TEST(SguApprox, OctagonsRoundAndInACircle)
{
    const SYS_Point c(0, 0);
    SYS_Point p[8];
    SGU::ApproximateCircleEx8(c, 1000, p);
    // Kept as a copy because p is overwritten by the calls below, while these vertices are
    // measured again at the end.
    const std::vector<SYS_Point> ex8(p, p + 8);
    // The short coordinate is 1000 tan 22.5 = 414.2, cut to 414. A positive radius runs
    // counter-clockwise.
    EXPECT_EQ(ex8, (std::vector<SYS_Point>{{-1000, 414}, {-1000, -414}, {-414, -1000}, {414, -1000}, {1000, -414},
                                           {1000, 414}, {414, 1000}, {-414, 1000}}));
    SGU::ApproximateCircleEx8(c, -1000, p);
    // A negative radius starts at the same vertex and runs clockwise.
    EXPECT_EQ(std::vector<SYS_Point>(p, p + 8),
              (std::vector<SYS_Point>{{-1000, 414}, {-414, 1000}, {414, 1000}, {1000, 414}, {1000, -414},
                                      {414, -1000}, {-414, -1000}, {-1000, -414}}));
    // Truncated toward zero after adding the centre.
    SGU::ApproximateCircleEx8(c, 1250, p);  // t = 517.77
    EXPECT_EQ(p[0], SYS_Point(-1250, 517));
    EXPECT_EQ(p[1], SYS_Point(-1250, -517));
    SGU::ApproximateCircleIn8(SYS_Point(-10, 10), 1000, p);
    // Before truncation this is (-10 - 923.88, 10 + 382.68) = (-933.88, 392.68); rounding down
    // would give -934 for x.
    EXPECT_EQ(p[0], SYS_Point(-933, 392));
    EXPECT_EQ(p[7], SYS_Point(-392, 933));
    // Half circles end level with the centre at centre +- R.
    const SYS_Point k(500, -700);
    for (long r : {1000L, -1000L}) {
        // The sign picks the starting end: the upper half starts on the right for a positive
        // radius and on the left for a negative one, the lower half the other way round.
        SGU::ApproximateUpHalfCircleEx8(k, r, p);
        EXPECT_EQ(p[0], SYS_Point(k.x + (r > 0 ? 1000 : -1000), k.y)) << r;
        EXPECT_EQ(p[5], SYS_Point(k.x - (r > 0 ? 1000 : -1000), k.y)) << r;
        for (int i = 1; i < 5; ++i)
            EXPECT_GT(p[i].y, k.y);
        SGU::ApproximateDnHalfCircleEx8(k, r, p);
        EXPECT_EQ(p[0], SYS_Point(k.x - (r > 0 ? 1000 : -1000), k.y)) << r;
        EXPECT_EQ(p[5], SYS_Point(k.x + (r > 0 ? 1000 : -1000), k.y)) << r;
        for (int i = 1; i < 5; ++i)
            EXPECT_LT(p[i].y, k.y);
    }
    // The scan-line halves run left to right whatever the sign; together
    // they close the octagon.
    p[0] = SYS_Point(12345, 12345);
    SGU::ApproxSASDnHalfCircleIn8(c, -1000, p);
    EXPECT_EQ(p[0], SYS_Point(-923, -382));
    EXPECT_EQ(p[4], SYS_Point(923, 382));
    SYS_Point up[5];
    SGU::ApproxSASUpHalfCircleIn8(c, 1000, up);
    // Both halves have five vertices and share their two ends, so together they give 5 + 5 - 2 = 8
    // corners.
    EXPECT_EQ(up[0], p[0]);
    EXPECT_EQ(up[4], p[4]);
    for (int i = 1; i < 5; ++i) {
        // Equal x is allowed because an octagon has vertical sides.
        EXPECT_GE(p[i].x, p[i - 1].x);
        EXPECT_GE(up[i].x, up[i - 1].x);
    }
    SGU::ApproxSASUpHalfCircleEx8(c, -1000, up);
    SGU::ApproxSASDnHalfCircleEx8(c, 1000, p);
    EXPECT_EQ(up[0], SYS_Point(-1000, -414));
    EXPECT_EQ(p[0], up[0]);
    EXPECT_EQ(p[4], up[4]);
    // Inscribed vertices on the circle, circumscribed on R / cos 22.5.
    SGU::ApproximateCircleIn8(c, 1000, p);
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(ApRadius(p[i], c), 1000, 1.5) << i;
        EXPECT_NEAR(ApRadius(ex8[i], c), 1000 / std::cos(M_PI / 8), 1.5) << i;
    }
    SGU::ApproximateUpHalfCircleIn8(c, -1000, p);
    // The inscribed half ends at R cos 22.5, 923.88 cut to 923, and not at the full radius as the
    // circumscribed one does.
    EXPECT_EQ(p[0], SYS_Point(-923, 0));
    SGU::ApproximateDnHalfCircleIn8(c, 1000, p);
    EXPECT_EQ(p[5], SYS_Point(923, 0));
}

TEST(SguApprox, OctagonIteratorFormsFillAnEmptyPolygon)
{
    pit::Scope scope;
    using Form = void (*)(const SYS_Point&, long, ODB_PolyGeomIter*);
    using ArrayForm = void (*)(const SYS_Point&, long, SYS_Point*);
    // Each function name is overloaded; the member types Form and ArrayForm select the iterator
    // and the array version.
    const struct {
        const char* name;
        Form iter;
        ArrayForm array;
        long count;
    } forms[] = {
        {"circle Ex8", SGU::ApproximateCircleEx8, SGU::ApproximateCircleEx8, 8},
        {"up Ex8", SGU::ApproximateUpHalfCircleEx8, SGU::ApproximateUpHalfCircleEx8, 6},
        {"down Ex8", SGU::ApproximateDnHalfCircleEx8, SGU::ApproximateDnHalfCircleEx8, 6},
        {"scan up Ex8", SGU::ApproxSASUpHalfCircleEx8, SGU::ApproxSASUpHalfCircleEx8, 5},
        {"scan down Ex8", SGU::ApproxSASDnHalfCircleEx8, SGU::ApproxSASDnHalfCircleEx8, 5},
        {"circle In8", SGU::ApproximateCircleIn8, SGU::ApproximateCircleIn8, 8},
        {"up In8", SGU::ApproximateUpHalfCircleIn8, SGU::ApproximateUpHalfCircleIn8, 6},
        {"down In8", SGU::ApproximateDnHalfCircleIn8, SGU::ApproximateDnHalfCircleIn8, 6},
        {"scan up In8", SGU::ApproxSASUpHalfCircleIn8, SGU::ApproxSASUpHalfCircleIn8, 5},
        {"scan down In8", SGU::ApproxSASDnHalfCircleIn8, SGU::ApproxSASDnHalfCircleIn8, 5},
    };
    const SYS_Point c(300, 400);
    for (const auto& f : forms) {
        DB_Poly* g = DB_Poly::Create(0L, 1L, 0L, 0L);
        ODB_PolyGeomIter it(g->GetNode());
        f.iter(c, -777, &it);
        // A fatal check, because the corners up to count - 1 are read next.
        ASSERT_EQ(g->GetPointCount(), f.count) << f.name;
        SYS_Point want[8];
        f.array(c, -777, want);
        for (long i = 0; i < f.count; ++i)
            EXPECT_EQ(g->GetCorner(i), want[i]) << f.name << " " << i;
        EXPECT_TRUE(it.IsLast()) << f.name;
        EXPECT_EQ(it.GetPoint(), want[f.count - 1]) << f.name;
        // A second octagon goes in before the current point.
        f.iter(SYS_Point(0, 0), 10, &it);
        // The iterator stood on the last vertex, so the new vertices go in just ahead of it and
        // push it to the end. For a full circle they take indices 7 to 14 and the old last vertex
        // moves to 15.
        EXPECT_EQ(g->GetPointCount(), 2 * f.count) << f.name;
        EXPECT_EQ(g->GetCorner(2 * f.count - 1), want[f.count - 1]) << f.name;
        // Unlike after ApproximateArc, the iterator is left on the last inserted vertex, index 14
        // for a full circle, and not on the point it stood on before.
        EXPECT_EQ(it.GetCurentId(), 2 * f.count - 2) << f.name;
    }
}

}  // namespace
