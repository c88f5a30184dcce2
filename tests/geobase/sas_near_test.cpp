// Proximity tests between points, segments and arcs: hand rows for the box
// of an arc and the strict distance, then seeded random pairs of each kind
// against shapely's distances (arcs sampled densely).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "python_oracle.h"
#include "sas_areas.h"

namespace {

struct NrArc {
    SYS_Point a0, c, a1;
    long r;
    int f;
};

TEST(SasNear, ArcBoxAddsTheVerticalExtremeItPasses)
{
    struct Row {
        SYS_Point p0, c, p1;
        long r;
        SYS_Box want;
    };
    const Row rows[] = {
        // Counter-clockwise lower half going right: the bottom.
        {{-100, 0}, {0, 0}, {100, 0}, 100, {{-100, -100}, {100, 0}}},
        // Clockwise upper half going right: the top.
        {{-100, 0}, {0, 0}, {100, 0}, -100, {{-100, 0}, {100, 100}}},
        // Counter-clockwise upper half going left: the top.
        {{100, 0}, {0, 0}, {-100, 0}, 100, {{-100, 0}, {100, 100}}},
        // Clockwise lower half going left: the bottom.
        {{100, 0}, {0, 0}, {-100, 0}, -100, {{-100, -100}, {100, 0}}},
        // A quarter that does not pass the vertical: the ends' box.
        {{100, 0}, {0, 0}, {0, 100}, 100, {{0, 0}, {100, 100}}},
        // Starting on the vertical going left counts; ending on it does not.
        {{0, 50}, {0, 0}, {-50, 0}, 50, {{-50, 0}, {0, 50}}},
        {{50, 0}, {0, 0}, {0, -50}, -50, {{0, -50}, {50, 0}}},
    };
    for (const Row& r : rows) {
        SYS_Box b;
        SAS_Areas::ArcBox(r.p0, r.c, r.p1, r.r, &b);
        EXPECT_EQ(b.lowerLeft.x, r.want.lowerLeft.x);
        EXPECT_EQ(b.lowerLeft.y, r.want.lowerLeft.y) << r.p0.x << " " << r.r;
        EXPECT_EQ(b.upperRight.x, r.want.upperRight.x);
        EXPECT_EQ(b.upperRight.y, r.want.upperRight.y) << r.p0.x << " " << r.r;
    }
}

TEST(SasNear, DistanceIsStrictAndOutputIsTheMiddle)
{
    struct Row {
        SYS_Point p, a, b;
        long d;
        int want;
        SYS_Point out;
    };
    const Row rows[] = {
        {{0, 100}, {-50, 0}, {50, 0}, 100, 0, {0, 0}},     // exactly d away
        {{0, 100}, {-50, 0}, {50, 0}, 101, 1, {0, 50}},    // the foot
        {{-90, 7}, {-50, 0}, {50, 0}, 41, 1, {-70, 3}},    // before a: a, halves toward zero
        {{80, 40}, {-50, 0}, {50, 0}, 50, 0, {0, 0}},      // 50 from b
        {{80, 39}, {-50, 0}, {50, 0}, 50, 1, {65, 19}},    // 49.2 from b
        {{0, -300}, {-50, 0}, {50, 0}, 200, 0, {0, 0}},    // outside the box by more than d
        {{-3, -3}, {-50, -50}, {50, 50}, 2, 1, {-3, -3}},  // on the segment
    };
    for (const Row& r : rows) {
        SYS_Point out(0, 0);
        EXPECT_EQ(SAS_Areas::PointNearSeg(r.p, r.a, r.b, r.d, &out), r.want) << r.p.x << "," << r.p.y << " d " << r.d;
        if (r.want) {
            EXPECT_EQ(out.x, r.out.x);
            EXPECT_EQ(out.y, r.out.y);
        }
    }
    // Ends within 4 units (strictly, per axis): 2 with the first piece's end.
    SYS_Point out(0, 0);
    EXPECT_EQ(SAS_Areas::SegNearSeg({0, 0}, {100, 0}, {103, 3}, {200, 50}, 50, &out, 0), 2);
    EXPECT_EQ(out.x, 100);
    EXPECT_EQ(SAS_Areas::SegNearSeg({0, 0}, {100, 0}, {104, 0}, {200, 0}, 50, &out, 0), 1);
    EXPECT_EQ(out.x, 102);
    const NrArc arc{{100, 0}, {0, 0}, {0, 100}, 100, 0};
    EXPECT_EQ(SAS_Areas::SegNearArc({3, 97}, {3, 300}, arc.f, arc.a0, arc.c, arc.a1, arc.r, 50, &out), 2);
    EXPECT_EQ(out.y, 97);
    EXPECT_EQ(SAS_Areas::ArcNearArc(0, {0, 103}, {0, 200}, {-97, 200}, -97, arc.f, arc.a0, arc.c, arc.a1, arc.r, 50,
                                    &out),
              2);
    SAS_LinePiece a, b;
    a.Set({0, 0}, {100, 100});
    b.Set({300, -200}, {101, 101});
    EXPECT_EQ(SAS_Areas::LineNearLine(a, b, 50, &out), 2);
    // The second piece is reversed for the test and given back as it was.
    EXPECT_EQ(b.p0.x, 300);
    EXPECT_EQ(b.dy, 301);
}

// Seeded cases: a point, segment or arc each side; arcs lie within a half
// plane above or below their centre (monotone in x, as the engine splits
// them).
struct NrCase {
    char kind;  // p point-seg, s seg-seg, a point-arc, c arc-arc, g seg-arc, l line-line
    SYS_Point p0, p1, q0, q1;
    NrArc arc1, arc2;
    long d;
    int flag;
    int got = 0;
    SYS_Point out{0, 0};
};

struct NrRandom {
    uint64_t s = 0x9E3779B97F4A7C15ull;
    long Next(long lo, long hi)
    {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return lo + static_cast<long>(s % static_cast<uint64_t>(hi - lo + 1));
    }
};

SYS_Point NrPoint(NrRandom& rnd)
{
    return SYS_Point(rnd.Next(-1000, 1000), rnd.Next(-1000, 1000));
}

NrArc NrMakeArc(NrRandom& rnd)
{
    const SYS_Point c = NrPoint(rnd);
    const long R = rnd.Next(100, 800);
    const double base = rnd.Next(0, 1) ? 0.0 : M_PI;
    double t0 = base + 0.05 + rnd.Next(0, 1000) / 1000.0 * 2.9, t1 = base + 0.05 + rnd.Next(0, 1000) / 1000.0 * 2.9;
    if (std::fabs(t1 - t0) < 0.05)
        t1 = t0 + (t0 < base + 1.5 ? 0.1 : -0.1);
    if (t0 > t1)
        std::swap(t0, t1);
    const auto at = [&](double t) { return SYS_Point(std::lround(c.x + R * std::cos(t)), std::lround(c.y + R * std::sin(t))); };
    const int f = rnd.Next(0, 1) ? 0 : -1;
    if (rnd.Next(0, 1))
        return {at(t0), c, at(t1), R, f};
    return {at(t1), c, at(t0), -R, f};
}

std::string NrText(const SYS_Point& a)
{
    return "P " + std::to_string(a.x) + " " + std::to_string(a.y);
}

std::string NrText(const SYS_Point& a, const SYS_Point& b)
{
    return "S " + std::to_string(a.x) + " " + std::to_string(a.y) + " " + std::to_string(b.x) + " " + std::to_string(b.y);
}

std::string NrText(const NrArc& a)
{
    return "A " + std::to_string(a.a0.x) + " " + std::to_string(a.a0.y) + " " + std::to_string(a.c.x) + " " +
           std::to_string(a.c.y) + " " + std::to_string(a.a1.x) + " " + std::to_string(a.a1.y) + " " +
           std::to_string(a.r);
}

const char* const kNrOracle = R"PY(
import sys, math
from shapely.geometry import Point, LineString
def arc(x0, y0, cx, cy, x1, y1, r):
    R = abs(r)
    a0 = math.atan2(y0 - cy, x0 - cx)
    a1 = math.atan2(y1 - cy, x1 - cx)
    sw = (a1 - a0) % (2 * math.pi) if r > 0 else -((a0 - a1) % (2 * math.pi))
    n = 600
    pts = [(x0, y0)] + [(cx + R * math.cos(a0 + sw * i / n), cy + R * math.sin(a0 + sw * i / n)) for i in range(1, n)] + [(x1, y1)]
    return LineString(pts)
def geom(t):
    v = [float(x) for x in t[1:]]
    if t[0] == 'P':
        return Point(v)
    if t[0] == 'S':
        return LineString([(v[0], v[1]), (v[2], v[3])])
    return arc(*v)
for line in open(sys.argv[1]):
    a, b, o = line.split('|')
    ga, gb = geom(a.split()), geom(b.split())
    p = Point([float(x) for x in o.split()])
    print('%.3f %.3f %.3f' % (ga.distance(gb), p.distance(ga), p.distance(gb)))
)PY";

TEST(SasNear, RandomPairsAgainstShapely)
{
    if (!oracle::HavePython())
        GTEST_SKIP() << "no python";
    NrRandom rnd;
    std::vector<NrCase> cases;
    const char kinds[] = "psacgl";
    for (const char* k = kinds; *k; ++k)
        for (int i = 0; i < 400; ++i) {
            NrCase c;
            c.kind = *k;
            c.p0 = NrPoint(rnd);
            c.p1 = NrPoint(rnd);
            c.q0 = NrPoint(rnd);
            c.q1 = NrPoint(rnd);
            c.arc1 = NrMakeArc(rnd);
            c.arc2 = NrMakeArc(rnd);
            c.d = rnd.Next(20, 500);
            c.flag = static_cast<int>(rnd.Next(0, 1));
            cases.push_back(c);
        }
    std::string text;
    for (NrCase& c : cases) {
        std::string a, b;
        switch (c.kind) {
        case 'p':
            c.got = SAS_Areas::PointNearSeg(c.p0, c.q0, c.q1, c.d, &c.out);
            a = NrText(c.p0), b = NrText(c.q0, c.q1);
            break;
        case 's':
            c.got = SAS_Areas::SegNearSeg(c.p0, c.p1, c.q0, c.q1, c.d, &c.out, c.flag);
            a = NrText(c.p0, c.p1), b = NrText(c.q0, c.q1);
            break;
        case 'a':
            c.got = SAS_Areas::PointNearArc(c.p0, c.arc1.f, c.arc1.a0, c.arc1.c, c.arc1.a1, c.arc1.r, c.d, &c.out);
            a = NrText(c.p0), b = NrText(c.arc1);
            break;
        case 'c':
            c.got = SAS_Areas::ArcNearArc(c.arc1.f, c.arc1.a0, c.arc1.c, c.arc1.a1, c.arc1.r, c.arc2.f, c.arc2.a0,
                                          c.arc2.c, c.arc2.a1, c.arc2.r, c.d, &c.out);
            a = NrText(c.arc1), b = NrText(c.arc2);
            break;
        case 'g':
            c.got = SAS_Areas::SegNearArc(c.p0, c.p1, c.arc1.f, c.arc1.a0, c.arc1.c, c.arc1.a1, c.arc1.r, c.d, &c.out);
            a = NrText(c.p0, c.p1), b = NrText(c.arc1);
            break;
        default: {
            SAS_LinePiece x, y;
            x.Set(c.p0, c.p1);
            y.Set(c.q0, c.q1);
            c.got = SAS_Areas::LineNearLine(x, y, c.d, &c.out);
            a = NrText(c.p0, c.p1), b = NrText(c.q0, c.q1);
        }
        }
        text += a + "|" + b + "|" + std::to_string(c.out.x) + " " + std::to_string(c.out.y) + "\n";
    }
    std::istringstream in(oracle::RunPython(kNrOracle, text));
    int near[128] = {}, far[128] = {};
    size_t i = 0;
    double dist, toA, toB;
    for (; i < cases.size() && in >> dist >> toA >> toB; ++i) {
        const NrCase& c = cases[i];
        SCOPED_TRACE(std::string("case ") + std::to_string(i) + " kind " + c.kind + " d " + std::to_string(c.d) +
                     " dist " + std::to_string(dist));
        // Feet and arc points are truncated: a few units either side of d
        // decide nothing.
        if (dist < c.d - 3) {
            EXPECT_NE(c.got, 0);
            ++near[int(c.kind)];
        } else if (dist > c.d + 3) {
            EXPECT_EQ(c.got, 0);
            ++far[int(c.kind)];
        }
        if (c.got == 1) {
            // The middle of two points less than d apart.
            EXPECT_LE(toA, c.d / 2.0 + 2);
            EXPECT_LE(toB, c.d / 2.0 + 2);
        } else if (c.got == 2) {
            EXPECT_LE(toA, 1.0);
            EXPECT_LT(toB, 6.0);
        }
    }
    EXPECT_EQ(i, cases.size());
    // Each kind met both answers often.
    for (const char* k = kinds; *k; ++k) {
        EXPECT_GE(near[int(*k)], 25) << *k;
        EXPECT_GE(far[int(*k)], 25) << *k;
    }
}

}  // namespace
