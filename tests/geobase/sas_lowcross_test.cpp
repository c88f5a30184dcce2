// Crossing arithmetic: random integer crossings of segments, circles, lines
// and arcs against exact rational arithmetic (Python fractions, square roots
// to 40 digits), cases inside the tolerance bands left out; arc boxes against
// dense sampling; the documented edge cases; no overflow near the 32-bit limits.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "python_oracle.h"
#include "sas_lowcross.h"

namespace {

// Puts the crossing kernel through generated and hand-picked input. A generated case is a kind
// plus a row of integers; the same row goes as text to the Python script and, through run, to the
// kernel, so both sides must read the positions alike. The script answers one line per case in
// input order, and the comparison relies on that pairing. The other tests need no oracle: they
// check against sampled arcs or expected values written beside the call, and some read results
// back from the kernel object, which keeps its last crossings between calls.
const double kPi = 3.14159265358979323846;

// Exact classification of each case: "S" (inside a tolerance band: skipped),
// or the count followed by the exact crossing points.
const char* kOracle = R"PY(
import sys, math
from fractions import Fraction as F
from decimal import Decimal, getcontext
getcontext().prec = 60
BAND = 4

def dsqrt(fr):
    return Decimal(fr.numerator) / Decimal(fr.denominator) if fr == 0 else (Decimal(fr.numerator) / Decimal(fr.denominator)).sqrt()

def fmt(points):
    return ' '.join('%.6f %.6f' % (float(x), float(y)) for x, y in points)

def seg_param(p, a, b):
    # position of p along a-b in units from a, and the length
    L = math.hypot(b[0] - a[0], b[1] - a[1])
    t = ((p[0] - a[0]) * (b[0] - a[0]) + (p[1] - a[1]) * (b[1] - a[1])) / (L * L)
    return t * L, L

def on_seg(p, a, b):
    s, L = seg_param(p, a, b)
    if s < -BAND or s > L + BAND:
        return 0
    if s > BAND and s < L - BAND:
        return 1
    return None

def on_arc(p, a, b, c, r):
    # None near an end (tolerance band), else 1 on the arc, 0 off it
    for q in (a, b):
        if math.hypot(p[0] - q[0], p[1] - q[1]) < 3 * BAND:
            return None
    s, t = (a, b) if r > 0 else (b, a)
    ang = lambda q: math.atan2(q[1] - c[1], q[0] - c[0]) % (2 * math.pi)
    A0, A1, P = ang(s), ang(t), ang(p)
    sweep = (A1 - A0) % (2 * math.pi)
    return 1 if (P - A0) % (2 * math.pi) <= sweep else 0

def circle_circle(c1, r1, c2, r2):
    # the smaller circle is the reference, as the kernel takes it
    r1, r2 = abs(r1), abs(r2)
    if r2 < r1:
        c1, r1, c2, r2 = c2, r2, c1, r1
    dx, dy = c2[0] - c1[0], c2[1] - c1[1]
    d2 = F(dx * dx + dy * dy)
    if d2 == 0:
        return []
    xc = (d2 + r1 * r1 - r2 * r2) / 2          # chord distance from c1, times d
    dist = abs(float(xc)) / math.sqrt(d2)
    if dist > r1 + BAND:
        return []
    if dist >= r1 - BAND:
        return None
    h2 = F(r1 * r1) - xc * xc / d2
    if h2 <= 16:
        return None
    xm, ym = F(c1[0]) + F(dx) * xc / d2, F(c1[1]) + F(dy) * xc / d2
    k = dsqrt(h2 / d2)
    xm, ym = Decimal(xm.numerator) / Decimal(xm.denominator), Decimal(ym.numerator) / Decimal(ym.denominator)
    return [(xm - k * dy, ym + k * dx), (xm + k * dy, ym - k * dx)]

def circle_line(c, r, a, b):
    r = abs(r)
    dx, dy = b[0] - a[0], b[1] - a[1]
    L2 = F(dx * dx + dy * dy)
    if L2 == 0:
        return []
    t = F((c[0] - a[0]) * dx + (c[1] - a[1]) * dy) / L2
    fx, fy = F(a[0]) + t * dx, F(a[1]) + t * dy
    dist2 = (fx - c[0]) ** 2 + (fy - c[1]) ** 2
    dist = math.sqrt(dist2)
    if dist > r + BAND:
        return []
    if dist >= r - BAND:
        return None
    h2 = (r * r - dist2) / L2
    if h2 * L2 <= 16:
        return None
    k = dsqrt(h2)
    fx, fy = Decimal(fx.numerator) / Decimal(fx.denominator), Decimal(fy.numerator) / Decimal(fy.denominator)
    return [(fx - k * dx, fy - k * dy), (fx + k * dx, fy + k * dy)]

def keep(points, tests):
    if points is None:
        return None
    kept = []
    for p in points:
        pf = (float(p[0]), float(p[1]))
        verdicts = [t(pf) for t in tests]
        if None in verdicts:
            return None
        if all(verdicts):
            kept.append(p)
    return kept

for line in open(sys.argv[1]):
    f = line.split()
    if not f:
        continue
    kind, v = f[0], list(map(int, f[1:]))
    if kind == 'SS':
        a1, b1, a2, b2 = (v[0], v[1]), (v[2], v[3]), (v[4], v[5]), (v[6], v[7])
        d1 = (b1[0] - a1[0], b1[1] - a1[1]); d2 = (b2[0] - a2[0], b2[1] - a2[1])
        D = d1[0] * d2[1] - d2[0] * d1[1]
        if D == 0:
            print('S'); continue
        t = F(d2[1] * (a2[0] - a1[0]) - (a2[1] - a1[1]) * d2[0], D)
        P = (F(a1[0]) + t * d1[0], F(a1[1]) + t * d1[1])
        pts = keep([P], [lambda p: on_seg(p, a1, b1), lambda p: on_seg(p, a2, b2)])
    elif kind == 'CC':
        pts = circle_circle((v[0], v[1]), v[2], (v[3], v[4]), v[5])
    elif kind == 'CL':
        pts = circle_line((v[0], v[1]), v[2], (v[3], v[4]), (v[5], v[6]))
    elif kind == 'AA':
        a1, b1, c1, r1 = (v[0], v[1]), (v[2], v[3]), (v[4], v[5]), v[6]
        a2, b2, c2, r2 = (v[7], v[8]), (v[9], v[10]), (v[11], v[12]), v[13]
        pts = keep(circle_circle(c1, r1, c2, r2), [lambda p: on_arc(p, a1, b1, c1, r1), lambda p: on_arc(p, a2, b2, c2, r2)])
    elif kind == 'AS':
        a, b, c, r = (v[0], v[1]), (v[2], v[3]), (v[4], v[5]), v[6]
        sa, sb = (v[7], v[8]), (v[9], v[10])
        pts = keep(circle_line(c, r, sa, sb), [lambda p: on_seg(p, sa, sb), lambda p: on_arc(p, a, b, c, r)])
    if pts is None:
        print('S')
    else:
        print(len(pts), fmt(pts))
)PY";

// The kind fixes the layout of v. SS: a1, b1, a2, b2. CC: centre, radius, centre, radius. CL:
// centre, radius, two line points. AA: per arc the start, end, centre and radius, 14 numbers in
// all. AS: one such arc, then the two segment ends. The script and run index into v by these
// positions, so a change of layout has to be made in the generator and in both readers.
struct Case {
    std::string kind;
    std::vector<long> v;
    // Gives the text form the script splits on blanks, for example "CC 0 0 5 8 0 5". It is also
    // printed on failure, so a failing case can be copied out whole.
    std::string Line() const
    {
        std::ostringstream s;
        s << kind;
        for (long x : v)
            s << ' ' << x;
        return s.str();
    }
};

// A point of the circle (c, R) at angle t, rounded.
SYS_Point on_circle(long cx, long cy, long R, double t)
{
    // Rounding moves the point off the circle by up to half a unit in each coordinate, about 0.71
    // in all, so arc ends made here fit their radius only within the kernel's tolerance.
    return SYS_Point(SAS_Low_Cross::Round(cx + R * std::cos(t)), SAS_Low_Cross::Round(cy + R * std::sin(t)));
}

// Runs one case; the count and the points in the order of the output.
std::vector<double> run(const Case& c)
{
    // A fresh object for each case, so no crossing or tolerance is carried over from the one
    // before.
    SAS_Low_Cross x;
    SYS_Point out[2];
    const std::vector<long>& v = c.v;
    // Reads the point whose x is at position i and y at i + 1; v must be long enough for its kind,
    // as nothing checks the index.
    auto P = [&](int i) { return SYS_Point(v[i], v[i + 1]); };
    int n = 0;
    if (c.kind == "SS") {
        SYS_Point a1 = P(0), b1 = P(2), a2 = P(4), b2 = P(6);
        n = x.IntSegSeg(&a1, &b1, &a2, &b2, out);
    } else if (c.kind == "CC") {
        SYS_Point c1 = P(0), c2 = P(3);
        // The 2 before out caps the points written, matching the size of out.
        n = x.IntCirCir(&c1, v[2], &c2, v[5], 2, out);
    } else if (c.kind == "CL") {
        SYS_Point ce = P(0), a = P(3), b = P(5);
        n = x.IntCirLin(&ce, v[2], &a, &b, 2, out);
    } else if (c.kind == "AA") {
        SYS_Point a1 = P(0), b1 = P(2), c1 = P(4), a2 = P(7), b2 = P(9), c2 = P(11);
        n = x.IntArcArc(&a1, &b1, &c1, v[6], &a2, &b2, &c2, v[13], 2, out);
    } else {
        // Each kind not named above ends up here and is read as AS, so a new kind needs its own
        // branch before this one.
        SYS_Point a = P(0), b = P(2), ce = P(4), sa = P(7), sb = P(9);
        n = x.IntArcSeg(&a, &b, &ce, v[6], &sa, &sb, 2, out);
    }
    // The result is the count followed by x, y pairs: a case with two crossings gives five
    // numbers.
    std::vector<double> r{static_cast<double>(n)};
    // IntSegSeg returns 3 for a collinear overlap, which is a code and not a count; the n <= 2
    // test keeps that from reading past the end of out.
    for (int i = 0; i < n && n <= 2; ++i) {
        r.push_back(out[i].x);
        r.push_back(out[i].y);
    }
    return r;
}

}  // namespace

TEST(LowCross, RandomCrossingsAgreeWithExactArithmetic)
{
    ASSERT_TRUE(oracle::HavePython());
    // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    std::mt19937 rng(110);
    std::uniform_real_distribution<double> angle(0, 2 * kPi);
    std::vector<Case> cases;
    // Gives a value from -span to span: for 2000, the remainder runs from 0 to 4000 and 2000 is
    // taken off. The generator's output is unsigned, so the cast comes before the subtraction.
    auto coord = [&](long span) { return static_cast<long>(rng() % (2 * span + 1)) - span; };
    for (int i = 0; i < 3000; ++i) {
        // A multiple of 10 is also a multiple of 5, so the span of 1000000000 reaches segment
        // pairs only. Circles and arcs get 1000000 or 2000, which keeps centre plus offset plus
        // radius well inside 32 bits.
        long span = i % 10 == 0 ? 1000000000 : i % 3 == 0 ? 1000000 : 2000;
        // Five kinds in turn, 600 cases each: 0 is SS, 1 CC, 2 CL, 3 AA and 4 AS.
        int k = i % 5;
        if (k == 0) {
            cases.push_back({"SS", {coord(span), coord(span), coord(span), coord(span), coord(span), coord(span), coord(span), coord(span)}});
        } else if (k == 1 || k == 3) {
            // Circles close enough to cross often.
            long r1 = 1 + rng() % (span / 2), r2 = 1 + rng() % (span / 2);
            long cx = coord(span / 2), cy = coord(span / 2);
            double t = angle(rng);
            // The distance between centres runs from 0 to just under 1.2 times the sum of the
            // radii. With radii 300 and 200 it reaches 599, and beyond 500 the circles are apart,
            // so about one case in six is a clear miss; small distances put one circle inside the
            // other.
            double d = (rng() % 1000) / 1000.0 * (r1 + r2) * 1.2;
            long dx = static_cast<long>(d * std::cos(t)), dy = static_cast<long>(d * std::sin(t));
            if (k == 1) {
                // The first radius takes either sign. The script uses its absolute value, so the
                // sign must make no difference to whole circles.
                cases.push_back({"CC", {cx, cy, rng() % 2 ? r1 : -r1, cx + dx, cy + dy, r2}});
            } else {
                // The width lies between 0.2 and about 6.17 radians, short of the full turn of
                // 6.28, so the sweep never wraps past its own start.
                double s1 = angle(rng), w1 = 0.2 + angle(rng) * 0.95, s2 = angle(rng), w2 = 0.2 + angle(rng) * 0.95;
                long sr1 = rng() % 2 ? r1 : -r1, sr2 = rng() % 2 ? r2 : -r2;
                // The sign of the radius is the direction of travel: positive runs
                // counterclockwise from a to b, so the end is at s1 + w1, and negative runs
                // clockwise to s1 - w1. The script swaps the ends of a negative arc to match.
                SYS_Point a1 = on_circle(cx, cy, r1, s1), b1 = on_circle(cx, cy, r1, s1 + (sr1 > 0 ? w1 : -w1));
                SYS_Point a2 = on_circle(cx + dx, cy + dy, r2, s2), b2 = on_circle(cx + dx, cy + dy, r2, s2 + (sr2 > 0 ? w2 : -w2));
                cases.push_back({"AA", {a1.x, a1.y, b1.x, b1.y, cx, cy, sr1, a2.x, a2.y, b2.x, b2.y, cx + dx, cy + dy, sr2}});
            }
        } else {
            long r = 1 + rng() % (span / 2), cx = coord(span / 2), cy = coord(span / 2);
            // The line's foot lies up to 1.2 radii from the centre, so here too about one line in
            // six misses the circle.
            double t = angle(rng), d = (rng() % 1000) / 1000.0 * r * 1.2;
            long fx = cx + static_cast<long>(d * std::cos(t)), fy = cy + static_cast<long>(d * std::sin(t));
            long len = 1 + rng() % r;
            // The line's direction is at right angles to the one from the centre to the foot.
            // Truncation turns a length of 1 into a zero vector for nearly any angle; sa and sb
            // are then equal, and both sides must answer with no crossing.
            long ux = static_cast<long>(-len * std::sin(t)), uy = static_cast<long>(len * std::cos(t));
            // The segment reaches a full length to one side of the foot and half to the other.
            // With r 100 and d 60 the half chord is 80, so a length of 90 crosses the circle on
            // the long side and stops inside at 45 on the short one: one crossing for AS, two for
            // CL, which takes the whole line.
            SYS_Point sa(fx - ux, fy - uy), sb(fx + ux / 2, fy + uy / 2);
            if (k == 2) {
                cases.push_back({"CL", {cx, cy, r, sa.x, sa.y, sb.x, sb.y}});
            } else {
                long sr = rng() % 2 ? r : -r;
                double s = angle(rng), w = 0.2 + angle(rng) * 0.95;
                SYS_Point a = on_circle(cx, cy, r, s), b = on_circle(cx, cy, r, s + (sr > 0 ? w : -w));
                cases.push_back({"AS", {a.x, a.y, b.x, b.y, cx, cy, sr, sa.x, sa.y, sb.x, sb.y}});
            }
        }
    }
    std::string input;
    for (const Case& c : cases)
        input += c.Line() + "\n";
    // All cases go through a single Python process, so a script that stops partway shows up below
    // as too few lines.
    std::istringstream answers(oracle::RunPython(kOracle, input));
    int compared = 0, crossings = 0;
    for (const Case& c : cases) {
        std::string line;
        // The line is read before the skip test: a skipped case uses up its answer too, which
        // keeps the later cases and answers paired.
        ASSERT_TRUE(std::getline(answers, line)) << "oracle ended early";
        if (line == "S")
            continue;
        std::istringstream in(line);
        int n = 0;
        in >> n;
        std::vector<double> exact;
        for (double d; in >> d;)
            exact.push_back(d);
        std::vector<double> got = run(c);
        ++compared;
        crossings += n;
        // This has to stop the test, since the loops below index got by n: for n = 2 they read up
        // to got[4].
        ASSERT_EQ(static_cast<int>(got[0]), n) << c.Line();
        // Each exact point has its rounded crossing within one unit (the
        // order of two points is the kernel's, so match either).
        for (int i = 0; i < n; ++i) {
            // One output cannot pass for both exact points: the script skips cases whose half
            // chord is 4 or less, so two kept points are more than 8 units apart, while a match
            // allows 1 in each coordinate.
            bool found = false;
            for (int j = 0; j < n; ++j)
                found = found || (std::fabs(got[1 + 2 * j] - exact[2 * i]) <= 1.0 && std::fabs(got[2 + 2 * j] - exact[2 * i + 1]) <= 1.0);
            EXPECT_TRUE(found) << c.Line() << " exact " << exact[2 * i] << ", " << exact[2 * i + 1];
        }
    }
    // The bands leave most cases to compare, and many of them cross.
    EXPECT_GT(compared, 2400);
    // Counts points rather than cases, so a circle pair can add two. Without these floors the test
    // could pass on skipped or empty cases alone.
    EXPECT_GT(crossings, 1500);
}

// The box of an arc holds every point of it and reaches each extreme that
// the arc passes (dense sampling of the exact arc between its ends).
TEST(LowCross, ArcBoxesAgreeWithDenseSampling)
{
    std::mt19937 rng(8);
    std::uniform_real_distribution<double> angle(0, 2 * kPi);
    SAS_Low_Cross x;
    for (int i = 0; i < 2000; ++i) {
        long R = 10 + rng() % 100000, cx = static_cast<long>(rng() % 20001) - 10000, cy = static_cast<long>(rng() % 20001) - 10000;
        long r = rng() % 2 ? R : -R;
        // At most about 6.278 radians, just short of a full turn.
        double s = angle(rng), w = 0.001 + angle(rng) * 0.999;
        SYS_Point a = on_circle(cx, cy, R, s), b = on_circle(cx, cy, R, s + (r > 0 ? w : -w));
        // A small width on a small radius can round both ends to one point: 0.001 radians at R 10
        // is 0.01 units. GetBox gives a point for such ends, whereas the sweep below would make a
        // whole circle of them for a negative radius.
        if (a == b)
            continue;
        SYS_Point c(cx, cy);
        SYS_Box box;
        x.GetBox(&a, &b, &c, r, box);
        // The arc as the box sees it: from the rounded ends' angles.
        double t0 = std::atan2(a.y - cy, a.x - cx), t1 = std::atan2(b.y - cy, b.x - cx);
        // fmod keeps the sign of its first argument, so two full turns are added to make it
        // positive. For ends at 0 and 90 degrees this gives a quarter turn, and the step below
        // turns it into minus three quarters for a negative radius.
        double sweep = std::fmod(t1 - t0 + 4 * kPi, 2 * kPi);
        if (r < 0)
            sweep -= 2 * kPi;
        double lx = 1e18, ly = 1e18, hx = -1e18, hy = -1e18;
        const int steps = 20000;
        for (int k = 0; k <= steps; ++k) {
            double t = t0 + sweep * k / steps;
            double px = cx + R * std::cos(t), py = cy + R * std::sin(t);
            lx = std::min(lx, px), ly = std::min(ly, py), hx = std::max(hx, px), hy = std::max(hy, py);
        }
        // The rounded ends may lie slightly outside the circle, and the box has to hold them as
        // well as the sampled arc.
        for (const SYS_Point& p : {a, b}) {
            lx = std::min(lx, double(p.x)), ly = std::min(ly, double(p.y));
            hx = std::max(hx, double(p.x)), hy = std::max(hy, double(p.y));
        }
        // The 1.5 covers rounding. The second term is the most that sampling can miss an extreme
        // by, when it falls halfway between two samples; at R 100000 it is only about 0.001.
        const double slack = 1.5 + R * (1 - std::cos(kPi / steps));
        EXPECT_NEAR(box.lowerLeft.x, lx, slack) << i;
        EXPECT_NEAR(box.lowerLeft.y, ly, slack) << i;
        EXPECT_NEAR(box.upperRight.x, hx, slack) << i;
        EXPECT_NEAR(box.upperRight.y, hy, slack) << i;
    }
}

TEST(LowCross, KernelEdgeCases)
{
    SAS_Low_Cross x;
    SYS_Point out[2];
    // Near-tangent circles (chord within e of the radius) touch once at the foot.
    SYS_Point c1(0, 0), c2(2000, 0);
    // The chord lies at (2000² + 1000² - 1001²) / 4000 = 999.49975 from c1. Exactly there are two
    // crossings, about 63 units apart, but that distance is within e of the radius 1000, so the
    // kernel reports the foot alone.
    EXPECT_EQ(x.IntCirCir(&c1, 1000, &c2, 1001, 2, out), 1);
    EXPECT_NEAR(x.GetCrossX(0), 999.5, 0.01);
    // Crossings less than 1.5 apart merge into their midpoint; exact mode keeps two.
    SAS_Low_Cross exact;
    exact.SetEps(0.0);
    SYS_Point c3(0, 0), c4(1, 1);  // crossings (0, 1) and (1, 0)
    EXPECT_EQ(exact.IntCirCir(&c3, 1, &c4, 1, 2, out), 2);
    EXPECT_EQ(x.IntCirCir(&c3, 1, &c4, 1, 2, out), 1);
    EXPECT_DOUBLE_EQ(x.GetCrossX(0), 0.5);
    EXPECT_DOUBLE_EQ(x.GetCrossY(0), 0.5);
    // GetCrossX and GetCrossY keep the unrounded 0.5, while out holds the rounded point, and a
    // half rounds away from zero to 1.
    EXPECT_EQ(out[0], SYS_Point(1, 1));

    // A line within R -/+ e of the centre touches once at the foot; beyond, none.
    SYS_Point ce(0, 0);
    // y is the line's distance from the centre of a circle of radius 1000. At 998 the exact half
    // chord is still 63, yet one point is expected; at 1002 the line misses the circle and the
    // point reported lies off it. The rows place e at 2 or more and below 3.
    struct LineCase {
        long y;
        int n;
    } lines[] = {{998, 1}, {1000, 1}, {1002, 1}, {1003, 0}, {990, 2}};
    for (const LineCase& l : lines) {
        SYS_Point a(-5000, l.y), b(5000, l.y);
        EXPECT_EQ(x.IntCirLin(&ce, 1000, &a, &b, 2, out), l.n) << l.y;
        if (l.n == 1) {
            EXPECT_EQ(out[0], SYS_Point(0, l.y));
        }
    }
    // Concentric circles, and a line through two equal points: nothing.
    SYS_Point same(7, 7);
    EXPECT_EQ(x.IntCirCir(&ce, 10, &ce, 20, 2, out), 0);
    EXPECT_EQ(x.IntCirLin(&ce, 10, &same, &same, 2, out), 0);

    // Equal radii: circle 1 is the reference of the point form.
    SYS_Point p1(0, 0), p2(100, 0);
    x.IntCirCir(&p1, 60, &p2, 60, 2, out);
    EXPECT_DOUBLE_EQ(x.GetCrossX(0), 50);
    // The half chord is sqrt(60² - 50²) = 33.17. The order of the two points is fixed here, unlike
    // in the random test, which accepts either.
    EXPECT_EQ(out[0], SYS_Point(50, -33));
    EXPECT_EQ(out[1], SYS_Point(50, 33));
    // A cap on the count.
    EXPECT_EQ(x.IntCirCir(&p1, 60, &p2, 60, 1, out), 1);

    // Sweep segments: the lower (then left) circle is the reference; swapping
    // gives the same points; one circle twice leaves the last result.
    struct Seg {
        // What the numbers mean depends on kind, as the checks below show: for 4, d0 and d1 are
        // the centre and d2 the signed radius; for 1 the line is vertical at end.x; for 2 it is y
        // = d0 * x + d1.
        double d0, d1, d2;
        short kind;
        SYS_Point end;
    } s1{0, 10, 50, 4, {}}, s2{60, 0, -50, 4, {}};
    ASSERT_EQ(x.IntCirCir(&s1, &s2), 2);
    double ax = x.GetCrossX(0), ay = x.GetCrossY(0);
    ASSERT_EQ(x.IntCirCir(&s2, &s1), 2);
    EXPECT_EQ(x.GetCrossX(0), ax);
    EXPECT_EQ(x.GetCrossY(0), ay);
    EXPECT_EQ(x.IntCirCir(&s1, &s1), 0);
    // After a return of 0 the count is still 2 from the call before, so a caller must go by the
    // return value and not by GetCount.
    EXPECT_EQ(x.GetCount(), 2);
    Seg vertical{0, 0, 0, 1, {30, 99}}, sloped{1.0, -10.0, 1066800000.0, 2, {}};
    EXPECT_EQ(x.IntCirLin(&s1, &vertical), 2);
    EXPECT_NEAR(x.GetCrossX(0), 30, 1e-9);
    EXPECT_NEAR(x.GetCrossY(0), 10 - 40, 1e-9);
    EXPECT_EQ(x.IntCirLin(&s1, &sloped), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_NEAR(x.GetCrossY(i), x.GetCrossX(i) - 10, 1e-6);
}

TEST(LowCross, LinesSegmentsAndRays)
{
    SAS_Low_Cross x;
    SYS_Point out[2];
    auto P = [](long a, long b) { return SYS_Point(a, b); };
    // n is the return code: 0 for none, 1 for one crossing, 3 for a collinear overlap. With 3, at
    // is an end of the shared stretch, such as (5, 0) for 0 to 10 against 5 to 20.
    struct SegCase {
        const char* name;
        SYS_Point a1, b1, a2, b2;
        int n;
        SYS_Point at;
    } segs[] = {
        {"horizontal and vertical", P(-10, 7), P(10, 7), P(3, -20), P(3, 20), 1, P(3, 7)},
        {"parallel", P(0, 0), P(10, 10), P(0, 5), P(10, 15), 0, P(0, 0)},
        {"collinear overlap", P(0, 0), P(10, 0), P(5, 0), P(20, 0), 3, P(5, 0)},
        {"collinear apart", P(0, 0), P(10, 0), P(15, 0), P(20, 0), 0, P(0, 0)},
        {"slanted collinear", P(0, 0), P(10, 10), P(20, 20), P(5, 5), 3, P(5, 5)},
        {"crossing", P(0, 0), P(10, 10), P(0, 10), P(10, 0), 1, P(5, 5)},
        {"beyond an end", P(0, 0), P(10, 10), P(20, 0), P(30, -10), 0, P(0, 0)},
        {"near the limit", P(-2000000000, -2000000000), P(2000000000, 2000000000), P(-2000000000, 2000000000),
         P(2000000000, -2000000000), 1, P(0, 0)},
    };
    for (const SegCase& c : segs) {
        // Clears the last case's point, so it cannot pass for this one: "crossing" expects the
        // same (5, 5) that "slanted collinear" leaves behind.
        out[0] = P(0, 0);
        // In the row near the limit the ends differ by 4e9, beyond 32 bits, and the products of
        // differences reach 1.6e19, beyond a signed 64-bit integer.
        EXPECT_EQ(x.IntSegSeg(&c.a1, &c.b1, &c.a2, &c.b2, out), c.n) << c.name;
        if (c.n) {
            EXPECT_EQ(out[0], c.at) << c.name;
        }
    }
    // Rays: from a1 through b1, and from b2 through a2.
    SYS_Point r1(0, 0), r2(10, 0), r3(5, 10), r4(5, 5);
    EXPECT_EQ(x.IntRayRay(&r1, &r2, &r3, &r4, out), 0);  // second ray runs from (5, 5) up
    // With the points swapped the second ray starts at (5, 10), runs down through (5, 5) and meets
    // the first at (5, 0), past both points that define it.
    EXPECT_EQ(x.IntRayRay(&r1, &r2, &r4, &r3, out), 1);
    EXPECT_EQ(out[0], SYS_Point(5, 0));

    // Positions.
    SYS_Point a(0, 0), b(100, 10), q(50, 900);
    // A 2 therefore says only that the point is between the ends along the longer axis, not that
    // it lies on the segment.
    EXPECT_EQ(x.PntPosition(&q, &a, &b), 2);  // x-dominant: y not looked at
    SYS_Point s0(0, 0), s1(1, 1), mid(0, 1);
    EXPECT_EQ(x.PntPosition(&mid, &s0, &s1), 1);  // within e of both ends
    SYS_Point level(0, 7), ra(0, 0), rb(10, 2);
    // A point level with the ray's start gives 0 and one at x 3 gives 2, although both have y 7,
    // far from the ray.
    EXPECT_EQ(x.PntRayPosition(&level, &ra, &rb), 0);
    SYS_Point ahead(3, 7);
    EXPECT_EQ(x.PntRayPosition(&ahead, &ra, &rb), 2);
    SYS_Point e0(0, 0), e1(10, 0), on(4, 0);
    // This form tells the ends apart: 1 at the first, 2 between them, 3 at the second.
    EXPECT_EQ(x.PntPosition0(&on, &e0, &e1), 2);
    EXPECT_EQ(x.PntPosition0(&e0, &e0, &e1), 1);
    EXPECT_EQ(x.PntPosition0(&e1, &e0, &e1), 3);

    // Rounding: half away from zero, saturated.
    EXPECT_EQ(SAS_Low_Cross::Round(2.5), 3);
    EXPECT_EQ(SAS_Low_Cross::Round(-2.5), -3);
    // Converting a double beyond the target's range is undefined in C++, so the value has to be
    // clamped before the conversion.
    EXPECT_EQ(SAS_Low_Cross::Round(1e12), INT32_MAX);
    EXPECT_EQ(SAS_Low_Cross::Round(-1e12), INT32_MIN);
}

TEST(LowCross, ArcsAnglesAndConstructions)
{
    SAS_Low_Cross x;
    SYS_Point out[2];
    SYS_Point c(0, 0);
    // Angles: axis and diagonal directions exact; ends within e: no sweep.
    EXPECT_EQ(SAS_Low_Cross::sas_atan2(1, 1), kPi / 4);
    // The arguments are y, then x, and the result runs from 0 up to a full turn, where std::atan2
    // would give -pi/2 here.
    EXPECT_EQ(SAS_Low_Cross::sas_atan2(-1, 0), 3 * kPi / 2);
    EXPECT_EQ(SAS_Low_Cross::sas_atan2(0, -3), kPi);
    double start = 0, sweep = 0;
    SYS_Point a(100, 0), b(0, 100), near(100, 1);
    ASSERT_EQ(x.GetAngles(start, sweep, &c, 100, &a, &b), 1);
    EXPECT_DOUBLE_EQ(sweep, kPi / 2);
    ASSERT_EQ(x.GetAngles(start, sweep, &c, -100, &a, &b), 1);
    EXPECT_DOUBLE_EQ(sweep, -1.5 * kPi);
    // Clockwise from a to a point one unit counterclockwise of it is nearly a full turn, about
    // -6.27 radians. As the ends are within e the arc counts as empty, with sweep 0 and length 0.
    ASSERT_EQ(x.GetAngles(start, sweep, &c, -100, &a, &near), 1);
    EXPECT_EQ(sweep, 0.0);
    EXPECT_EQ(x.GetLength(&a, &near, &c, -100), 0.0);
    EXPECT_NEAR(x.GetLength(&a, &b, &c, 100), 50 * kPi, 1e-9);
    EXPECT_EQ(x.GetAngles(start, sweep, &c, 2, &a, &b), 0);  // radius within e
    long ls = 0, lw = 0;
    ASSERT_EQ(x.GetAngles(ls, lw, &c, 100, &a, &b), 1);
    // The integer form counts 1800000 units to a degree; a full turn is 648000000, which still
    // fits in 32 bits.
    EXPECT_EQ(lw, 90L * 1800000);

    // Arc boxes: coinciding ends give a point; quadrant 3 to 0 reaches the top only.
    SYS_Box box;
    x.GetBox(&a, &a, &c, 100, box);
    EXPECT_EQ(box.lowerLeft, a);
    EXPECT_EQ(box.upperRight, a);
    SYS_Point q3(80, 60), q0(-80, 60);
    x.GetBox(&q3, &q0, &c, 100, box);
    EXPECT_EQ(box.lowerLeft, SYS_Point(-80, 60));
    EXPECT_EQ(box.upperRight, SYS_Point(80, 100));
    x.GetBox(&q0, &q3, &c, -100, box);  // the same arc run clockwise
    EXPECT_EQ(box.upperRight, SYS_Point(80, 100));
    // Near the 32-bit limit the box saturates instead of wrapping.
    SYS_Point far(2147483000, 0), top(2147483000, 2000), bottom(2147483000, -2000);
    // The arc passes angle 0, where x would be 2147483000 + 2000, which is 1353 above INT32_MAX.
    x.GetBox(&bottom, &top, &far, 2000, box);
    EXPECT_EQ(box.upperRight.x, INT32_MAX);

    // Arc positions with the quadrant rule.
    SYS_Point onArc(71, 71), offArc(-71, -71);
    EXPECT_EQ(x.PntPosition(&onArc, &a, &b, &c, 100), 2);
    EXPECT_EQ(x.PntPosition(&offArc, &a, &b, &c, 100), 0);
    EXPECT_EQ(x.PntPosition(&offArc, &a, &b, &c, -100), 2);
    EXPECT_EQ(x.IntPntArc(&onArc, &a, &b, &c, 100), 2);

    // An arc and a segment where only the second circle crossing counts.
    SYS_Point sa(-200, 50), sb(200, 50);
    SYS_Point arcA(100, 0), arcB(0, 100);
    // The line y = 50 meets the circle at x -86.6 and 86.6. The first is at 150 degrees, off the
    // arc; the kept one still goes to out[0], so the results are packed from the front.
    ASSERT_EQ(x.IntArcSeg(&arcA, &arcB, &c, 100, &sa, &sb, 2, out), 1);
    EXPECT_EQ(out[0], SYS_Point(87, 50));

    // Tangents truncate; shifting a point gives a horizontal line.
    SYS_Point t1, t2;
    x.GetTangent(SYS_Circle(0, 0, 10), SYS_Circle(100, 0, 10), &t1, &t2);
    EXPECT_EQ(t1, SYS_Point(0, -10));
    EXPECT_EQ(t2, SYS_Point(100, -10));
    x.GetTangent(SYS_Circle(0, 0, 3), SYS_Circle(0, 100, 7), &t1, &t2);
    // The line is kept as Ax + By + C = 0 with a unit normal, so putting a centre into it gives a
    // signed distance. Here that is -3 and -7, the radii with one common sign, so both circles lie
    // on the same side. It follows that C = -3 and B = -0.04.
    EXPECT_NEAR(x.GetA() * x.GetA() + x.GetB() * x.GetB(), 1.0, 1e-12);
    EXPECT_NEAR(x.GetA() * 0 + x.GetB() * 0 + x.GetC(), -3, 1e-9);
    EXPECT_NEAR(x.GetA() * 0 + x.GetB() * 100 + x.GetC(), -7, 1e-9);
    SYS_Point p(5, 9);
    x.ShiftLine(p, p, 4);
    EXPECT_EQ(x.GetA(), 0.0);
    EXPECT_EQ(x.GetB(), -1.0);
    EXPECT_EQ(x.GetC(), 5.0);  // 0x - y + 5 = 0: y = 9 - 4

    // Three-point arcs: |dy| below 4 takes |dx|.
    SYS_Point ctr(1000, 1000), r4(0, 0);
    long r = 0;
    // All the points lie 5 from ctr. pa and pm are offset by 4 in x and 3 in y, so the radius
    // comes back as 4, while qa and qm, with 3 and 4, give 5. The sign is left out of the check.
    SYS_Point pa(1004, 1003), pm(996, 1003), pb(1000, 995);
    ASSERT_EQ(x.GetArc(pa, pb, pm, &r4, &r), 1);
    EXPECT_EQ(std::labs(r), 4);
    SYS_Point qa(1003, 1004), qm(997, 1004), qb(1000, 995);
    ASSERT_EQ(x.GetArc(qa, qb, qm, &r4, &r), 1);
    EXPECT_EQ(std::labs(r), 5);
    EXPECT_EQ(r4, ctr);

    // Floating-point lines: no crossing beyond the coordinate limit.
    double X = 0, Y = 0;
    // Putting x = y into the second line gives 0.0001x = 2e5. The crossing at 2e9 would fit in 32
    // bits but is refused, so the limit is below INT32_MAX; the next call, at 2e8, is accepted.
    EXPECT_EQ(x.IntLinLin(X, Y, 1, -1, 0, 1, -1.0001, 2e5), 0);  // crossing at 2e9
    EXPECT_EQ(x.IntLinLin(X, Y, 1, -1, 0, 1, -1.0001, 2e4), 1);
    EXPECT_NEAR(X, 2e8, 1);
    EXPECT_EQ(x.IntLinLin(X, Y, 1, 0, -3, 0, 1, -4), 1);
    EXPECT_EQ(X, 3);
    EXPECT_EQ(Y, 4);

    // Arc centre of the shorter arc in the radius' direction.
    SYS_Point from(0, 0), to(100, 0), centre;
    // The centre is 50 along the chord and sqrt(100² - 50²) = 86.6 to one side: above for a
    // positive radius, below for a negative one.
    ASSERT_EQ(GetArcCenter(&from, &to, 100, &centre), 1);
    EXPECT_EQ(centre.x, 50);
    EXPECT_GT(centre.y, 0);
    ASSERT_EQ(GetArcCenter(&from, &to, -100, &centre), 1);
    EXPECT_LT(centre.y, 0);
    EXPECT_EQ(GetArcCenter(nullptr, &to, 100, &centre), 0);
}

// Points, radii and widened boxes near the 32-bit limits: no overflow (the
// sanitizer checks), sensible answers.
TEST(LowCross, NoOverflowNearTheCoordinateLimits)
{
    SAS_Low_Cross x;
    SYS_Point c(INT32_MAX - 10, INT32_MIN + 10), p(INT32_MAX, INT32_MIN);
    EXPECT_EQ(x.IntPntCir(&p, &c, INT32_MAX), 0);
    // p is 10 off c in both coordinates, 14.14 away, which is within tolerance of radius 14.
    EXPECT_EQ(x.IntPntCir(&p, &c, 14), 1);
    SYS_Point far(INT32_MIN, INT32_MAX);
    EXPECT_EQ(x.IntPntSeg(&p, &c, &far), 0);
    EXPECT_EQ(x.PntPosition(&p, &c, &far), 0);
    // The point of the circle through a centre lies at c.x - r: saturated
    // when that is beyond the range.
    SYS_Point low(INT32_MIN + 5, 0);
    EXPECT_EQ(x.Projection(&low, &low, INT32_MAX).x, INT32_MIN);
    EXPECT_EQ(x.Projection(&c, &c, INT32_MAX).x, -10);
    // Each coordinate differs by 2^32 - 1, and the sum of the squares, about 3.7e19, is beyond a
    // signed 64-bit integer, so the differences have to be taken in floating point.
    EXPECT_EQ(x.GetLength(&p, &far), l_sqrt(2.0 * 4294967295.0 * 4294967295.0));
    SYS_Point out[2];
    SYS_Point h1(INT32_MIN, 5), h2(INT32_MAX, 5), v1(7, INT32_MIN), v2(7, INT32_MAX);
    EXPECT_EQ(x.IntSegSeg(&h1, &h2, &v1, &v2, out), 1);
    EXPECT_EQ(out[0], SYS_Point(7, 5));
    SYS_Point e1(INT32_MIN, INT32_MIN), e2(INT32_MAX, INT32_MAX - 1), f1(INT32_MIN, INT32_MAX), f2(INT32_MAX, INT32_MIN + 1);
    EXPECT_EQ(x.IntLinLin(&e1, &e2, &f1, &f2, out), 1);
    // The ends are one unit off the exact diagonals, so the lines cross a tiny fraction of a unit
    // from x = 0.
    EXPECT_LE(std::abs(out[0].x), 2);
}

TEST(LowCross, AccuracyDiagnosticWritesItsReport)
{
    // mkstemp overwrites the X's with the name it picks, so this must be a writable array and not
    // a pointer to a literal.
    char path[] = "/tmp/geobase_circir_XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    TestCirCirAccuracy(path);
    std::ifstream in(path);
    std::string line, last, before;
    while (std::getline(in, line)) {
        before = last;
        last = line;
    }
    // rfind with position 0 matches only at the start of the line. An empty report leaves both
    // strings empty and fails both checks, and since they do not stop the test the file is still
    // removed.
    EXPECT_EQ(before.rfind("P ", 0), 0u) << before;
    EXPECT_EQ(last.rfind("R1 ", 0), 0u) << last;
    std::remove(path);
}
