// Teardrops of the PADS import: the geometry kernel (its tests, and its
// crossings against numpy), the round, finger and outline generators on
// hand-set contexts (stroke ends against shapely's pad outlines), and the
// mirrored frame of bottom-side parts.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aperture_shape_util.h"
#include "pads/pads_internal.h"
#include "pads/td_kernel.h"
#include "pads/td_teardrop.h"
#include "test_tools.h"

namespace {

constexpr double kMil = 12700.0;

std::int32_t tdt_mils(double mils) { return static_cast<std::int32_t>(std::lround(mils * kMil)); }

// The numbers the Python script prints for the input text.
std::vector<double> tdt_oracle(const std::string& script, const std::string& input)
{
    apt_test::Dir dir;
    const std::string py = dir.file("oracle.py"), in = dir.file("in.txt"), out = dir.file("out.txt");
    std::ofstream(py) << script;
    std::ofstream(in) << input;
    const std::string cmd = std::string("'") + KORVEL_PYTHON + "' '" + py + "' '" + in + "' > '" + out + "'";
    std::vector<double> values;
    if (std::system(cmd.c_str()) != 0)
        return values;
    std::ifstream read(out);
    for (double v; read >> v;)
        values.push_back(v);
    return values;
}

// A context for a pad line of the shape, the trace from p0 to p1 and the
// style; the frame at the origin unless set afterwards.
TeardropContext tdt_context(int shape, double size_mils, double length_mils, double offset_mils, TdPoint p0,
                            TdPoint p1, double width_mils, int style)
{
    TeardropContext td;
    td_reset(&td);
    PadsPadLayer pad{};
    pad.shape = shape;
    pad.size = tdt_mils(size_mils);
    pad.length = tdt_mils(length_mils);
    pad.offset = tdt_mils(offset_mils);
    const std::int32_t group[5] = {1, 100, 100, style, 0};
    td_setup(&td, p0, p1, 0, TdPoint{0, 0}, 0, tdt_mils(width_mils), p0, 0, 0, TdPoint{0, 0}, &pad, group);
    return td;
}

}  // namespace

// The kernel's small cases, one row each.
TEST(TdKernel, SmallCases)
{
    struct Count {
        double width, stroke;
        int n;
    };
    for (const Count& c : {Count{0, 10, 2}, Count{0.6, 10, 2}, Count{10.5, 10, 3}, Count{960.5, 10, 98},
                           Count{500, 10, 51}})
        EXPECT_EQ(td_stroke_count(c.width, c.stroke), c.n) << c.width;

    struct Dir {
        double dy, dx, angle;
    };
    for (const Dir& d : {Dir{0, 0, 0}, Dir{0, -5, kTdPi}, Dir{5, 0, kTdPi / 2}, Dir{-5, 0, 3 * kTdPi / 2},
                         Dir{7, 7, kTdPi / 4}, Dir{-3, -3, 5 * kTdPi / 4}, Dir{1, -1, 3 * kTdPi / 4},
                         Dir{-1, std::sqrt(3.0), 2 * kTdPi - kTdPi / 6}})
        EXPECT_NEAR(td_direction(d.dy, d.dx), d.angle, 1e-12) << d.dy << ',' << d.dx;
    EXPECT_EQ(td_direction(7, 7), kTdPi / 4) << "exact on the diagonal";

    struct Seg {
        std::int32_t x;
        int on;
    };
    for (const Seg& s : {Seg{500, 0}, Seg{1099, 0}, Seg{-99, 0}, Seg{1100, -1}, Seg{-150, -1}, Seg{1500, -1}})
        EXPECT_EQ(td_on_segment(TdPoint{0, 0}, TdPoint{s.x, 0}, TdPoint{1000, 0}), s.on) << s.x;

    TdArc arc;
    EXPECT_EQ(td_tangent_arc(TdPoint{0, 0}, TdPoint{100, 0}, TdPoint{300, 0}, &arc), 3) << "collinear";
    EXPECT_EQ(td_tangent_arc(TdPoint{0, 0}, TdPoint{1000, 0}, TdPoint{2000, 1000}, &arc), 0);
    EXPECT_EQ(arc.centre.x, 1000);
    EXPECT_EQ(arc.centre.y, 1000);
    EXPECT_NEAR(arc.radius, 1000, 1e-9);
    EXPECT_NEAR(arc.sweep, kTdPi / 2, 1e-12);

    TdPoint p, q;
    EXPECT_EQ(td_segment_arc_cross(TdPoint{0, 0}, 0, kTdTwoPi, 1000, TdPoint{-2000, 1000}, TdPoint{2000, 1000}, &p,
                                   &q),
              1)
        << "two crossings that coincide are one";
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 1000);
    EXPECT_EQ(td_segment_arc_cross(TdPoint{0, 0}, 0, kTdPi, 1000, TdPoint{-2000, 0}, TdPoint{2000, 0}, &p, &q), 0);
    EXPECT_EQ(td_segment_arc_cross(TdPoint{0, 0}, 0.1, 0.5, 1000, TdPoint{-2000, 0}, TdPoint{2000, 0}, &p, &q), -1);
    EXPECT_EQ(td_circle_cross(TdPoint{5, 5}, TdPoint{5, 5}, 10, 20, &p, &q), -1) << "concentric";
    EXPECT_EQ(td_circle_cross(TdPoint{0, 0}, TdPoint{3000, 0}, 1000, 1000, &p, &q), -1) << "apart";

    EXPECT_EQ(td_on_arc(TdPoint{0, 0}, kTdPi / 2, -kTdPi, TdPoint{100, 0}), 0);
    EXPECT_EQ(td_on_arc(TdPoint{0, 0}, kTdPi / 2, -kTdPi, TdPoint{-100, 0}), -1);
    EXPECT_EQ(td_on_arc(TdPoint{0, 0}, 0, 0, TdPoint{-100, 0}), 0) << "a zero sweep takes every point";

    // a value no 32-bit point can hold fails instead of wrapping
    EXPECT_EQ(td_line_cross(TdPoint{0, 0}, TdPoint{1000000, 1}, TdPoint{0, 10}, TdPoint{1000000, 11}, 0, &p), -1)
        << "parallel";
    EXPECT_EQ(td_line_cross(TdPoint{0, 0}, TdPoint{1000000000, 1}, TdPoint{0, 1}, TdPoint{1000000000, 1}, 0, &p), -1)
        << "far beyond the coordinate range";
    EXPECT_EQ(td_polar_point(TdPoint{0, 0}, std::nan(""), 0, 0, &p), -1);
}

// Circle crossings, tangent points and touching points of random circles
// against numpy's own constructions, within 2 units.
TEST(TdKernel, CrossingsAgreeWithNumpy)
{
    KORVEL_NEED_PYTHON_MODULE("numpy", "python3-numpy");
    std::mt19937 rng(17);
    std::uniform_int_distribution<int> coord(-2000000, 2000000);
    std::uniform_int_distribution<int> radius(50000, 1500000);
    std::uniform_real_distribution<double> angle(0, kTdTwoPi);
    std::ostringstream in;
    in.precision(17);
    std::vector<std::vector<TdPoint>> ours;
    for (int i = 0; i < 60; ++i) {
        // crossing circles
        TdPoint c1{coord(rng), coord(rng)}, c2{coord(rng), coord(rng)};
        double r1 = radius(rng), r2 = radius(rng);
        TdPoint p, q;
        // circles that cross at a fair angle: near touching, a unit moves
        // the crossings far
        const double d = td_distance(c1, c2);
        const bool crossing = d < 0.95 * (r1 + r2) && d > std::fabs(r1 - r2) + 0.05 * std::min(r1, r2);
        if (crossing && td_circle_cross(c1, c2, r1, r2, &p, &q) == 0) {
            in << "C " << c1.x << ' ' << c1.y << ' ' << r1 << ' ' << c2.x << ' ' << c2.y << ' ' << r2 << '\n';
            ours.push_back({p, q});
        }
        // tangent points from an outside point
        const double rr = radius(rng);
        const double a = angle(rng);
        const double dist = rr * (1.2 + (i % 7));
        TdPoint n{static_cast<std::int32_t>(dist * std::cos(a)), static_cast<std::int32_t>(dist * std::sin(a))};
        const double t = std::sqrt(double(n.x) * n.x + double(n.y) * n.y - rr * rr);
        ASSERT_EQ(td_circle_cross(TdPoint{0, 0}, n, rr, t, &p, &q), 0);
        in << "T " << n.x << ' ' << n.y << ' ' << rr << '\n';
        ours.push_back({p, q});
        // touching circles, outside and inside
        const double u = angle(rng);
        const double s1 = radius(rng), s2 = s1 * (0.1 + 0.3 * (i % 4) / 3.0);
        const TdPoint o{coord(rng), coord(rng)};
        for (int inside : {0, 1}) {
            const double d = inside ? s1 - s2 : s1 + s2;
            TdPoint k{static_cast<std::int32_t>(std::lround(o.x + d * std::cos(u))),
                      static_cast<std::int32_t>(std::lround(o.y + d * std::sin(u)))};
            ASSERT_EQ(td_homothety(o, s1, k, s2, &p), 0);
            in << "H " << o.x << ' ' << o.y << ' ' << s1 << ' ' << std::cos(u) << ' ' << std::sin(u) << '\n';
            ours.push_back({p});
        }
    }
    const std::string script = R"(
import sys, numpy as np
for line in open(sys.argv[1]):
    w = line.split(); k = w[0]; v = [float(x) for x in w[1:]]
    if k == 'C':
        a = np.array(v[0:2]); r1 = v[2]; b = np.array(v[3:5]); r2 = v[5]
        d = np.linalg.norm(b - a); e = (d*d + r1*r1 - r2*r2) / (2*d); h = np.sqrt(max(r1*r1 - e*e, 0))
        u = (b - a) / d; m = a + e*u; n = np.array([-u[1], u[0]])
        pts = [m + h*n, m - h*n]
    elif k == 'T':
        n = np.array(v[0:2]); r = v[2]; th = np.arctan2(n[1], n[0]); ph = np.arccos(r / np.linalg.norm(n))
        pts = [r*np.array([np.cos(th+ph), np.sin(th+ph)]), r*np.array([np.cos(th-ph), np.sin(th-ph)])]
    else:
        pts = [np.array(v[0:2]) + v[2]*np.array(v[3:5])]
    print(' '.join('%.3f %.3f' % (p[0], p[1]) for p in pts))
)";
    const std::vector<double> want = tdt_oracle(script, in.str());
    std::size_t at = 0;
    for (const auto& points : ours) {
        std::vector<std::pair<double, double>> expected;
        for (std::size_t k = 0; k < points.size(); ++k, at += 2) {
            ASSERT_LT(at + 1, want.size());
            expected.push_back({want[at], want[at + 1]});
        }
        // each of ours near one of the oracle's, in either order
        for (const TdPoint& p : points) {
            double best = 1e18;
            for (const auto& e : expected)
                best = std::min(best, std::hypot(p.x - e.first, p.y - e.second));
            EXPECT_LE(best, 2.0) << p.x << ',' << p.y << " case " << at;
        }
    }
    EXPECT_EQ(at, want.size());
}

// The 100-mil pad and 10-mil trace: neck at 112.5 mil, ends on the 45-mil
// circle, the span 0.999 of the tangent chord; w = 4/3 r fails.
TEST(TdRound, StraightTraceOnARoundPad)
{
    const TdPoint p0{tdt_mils(1000), tdt_mils(2000)};
    TeardropContext td =
        tdt_context(kTdRound, 100, 0, 0, p0, TdPoint{p0.x + tdt_mils(500), p0.y}, 10, kTdStyleLine);
    ASSERT_EQ(td_generate(&td), 1);
    const double R = 45 * kMil, L = 112.5 * kMil;
    // the tangent chord from the neck, 0.999 of it spanned about the axis
    const double cx = R * R / L, half = R * std::sqrt(1 - (R / L) * (R / L)) * 0.999;
    const int n = td_stroke_count(2 * half, tdt_mils(10));
    ASSERT_EQ(td.stroke_count, n);
    for (int i = 0; i < n; ++i) {
        const TeardropStroke& s = td.strokes[i];
        EXPECT_EQ(s.is_arc, 0);
        EXPECT_NEAR(s.start.x - p0.x, L, 1) << i;
        EXPECT_EQ(s.start.y, p0.y);
        EXPECT_NEAR(std::hypot(s.end.x - p0.x, s.end.y - p0.y), R, 2) << i;
    }
    // the outer strokes aim at the span's ends
    for (int i : {0, 1}) {
        const double ty = i == 0 ? half : -half;
        const TeardropStroke& s = td.strokes[i];
        const double cross = (s.end.x - p0.x - L) * ty - (s.end.y - p0.y) * (cx - L);
        EXPECT_NEAR(cross / std::hypot(cx - L, ty), 0, 3) << "stroke " << i << " on the line to its target";
    }
    // the curved style: arcs leaving the neck along the trace
    td = tdt_context(kTdRound, 100, 0, 0, p0, TdPoint{p0.x + tdt_mils(500), p0.y}, 10, kTdStyleCurve);
    ASSERT_EQ(td_generate(&td), 1);
    int arcs = 0;
    for (int i = 0; i < td.stroke_count; ++i) {
        const TeardropStroke& s = td.strokes[i];
        arcs += s.is_arc;
        if (s.is_arc) {
            EXPECT_EQ(s.centre.x, s.start.x) << "the centre on the normal of the trace at the neck";
            EXPECT_NEAR(std::hypot(s.end.x - s.centre.x, s.end.y - s.centre.y), s.radius, 2);
        }
    }
    EXPECT_GE(arcs, 2);

    struct Width {
        double r_share;   // of 4/3 r
        int ok;
    };
    const std::int32_t r = tdt_mils(30);
    for (const Width& w : {Width{1.0, -1}, Width{0.99, 1}}) {
        td = tdt_context(kTdRound, 60, 0, 0, p0, TdPoint{p0.x + tdt_mils(500), p0.y}, 0, kTdStyleLine);
        td.trace_width = td.width = static_cast<std::int32_t>(4.0 / 3.0 * r * w.r_share);
        EXPECT_EQ(td_round_seg_line(&td), w.ok) << w.r_share;
    }
    td = tdt_context(kTdRound, 100, 0, 0, p0, TdPoint{p0.x + tdt_mils(40), p0.y}, 10, kTdStyleLine);
    EXPECT_EQ(td_generate(&td), -1) << "the far end inside the pad";
    td = tdt_context(kTdRound, 100, 0, 0, p0, TdPoint{p0.x + tdt_mils(80), p0.y}, 10, kTdStyleLine);
    EXPECT_EQ(td_generate(&td), -1) << "shorter than the neck";
    td.allow_short = 1;
    EXPECT_EQ(td_generate(&td), 1) << "short allowed: the neck at the far end";
    EXPECT_EQ(td.strokes[0].start.x, p0.x + tdt_mils(80));
    td = tdt_context(kTdRound, 100, 0, 0, p0, TdPoint{p0.x + tdt_mils(500), p0.y}, 10, kTdStyleNone);
    EXPECT_EQ(td_generate(&td), -1) << "no style";
    td = tdt_context(kTdRound, 100, 0, 0, p0, TdPoint{p0.x + tdt_mils(500), p0.y}, 0, kTdStyleLine);
    EXPECT_EQ(td_generate(&td), -1) << "no width";
}

// An arc trace leaving a round pad: the neck on the arc, strokes to the
// shrunk circle, curved strokes touching the trace's tangent.
TEST(TdRound, ArcTraceOnARoundPad)
{
    const TdPoint p0{0, 0};
    for (int style : {kTdStyleLine, kTdStyleCurve}) {
        TeardropContext td;
        td_reset(&td);
        PadsPadLayer pad{};
        pad.shape = kTdRound;
        pad.size = tdt_mils(100);
        const std::int32_t group[5] = {1, 100, 100, style, 0};
        // a quarter turn of radius 400 mil about (0, 400 mil), counter-clockwise
        const TdPoint centre{0, tdt_mils(400)};
        td_setup(&td, p0, TdPoint{tdt_mils(400), tdt_mils(400)}, 1, centre, 0, tdt_mils(10), p0, 0, 0, TdPoint{0, 0},
                 &pad, group);
        EXPECT_NEAR(td.start, 3 * kTdPi / 2, 1e-12);
        EXPECT_NEAR(td.sweep, kTdPi / 2, 1e-12);
        ASSERT_EQ(td_generate(&td), 1) << style;
        const TeardropStroke& first = td.strokes[0];
        EXPECT_NEAR(std::hypot(first.start.x - centre.x, first.start.y - centre.y), 400 * kMil, 2)
            << "the neck lies on the trace";
        // straight strokes end on the shrunk circle, curved ones on the
        // chord between the flanks' touching points
        for (int i = 0; i < td.stroke_count; ++i) {
            const double r = std::hypot(td.strokes[i].end.x, td.strokes[i].end.y);
            if (style == kTdStyleLine)
                EXPECT_NEAR(r, 45 * kMil, 2) << i;
            else
                EXPECT_LE(r, 45 * kMil + 2) << i;
        }
    }
    // clockwise from 90 degrees to 0 about the origin
    TeardropContext td;
    td_reset(&td);
    PadsPadLayer pad{};
    pad.shape = kTdRound;
    pad.size = tdt_mils(100);
    const std::int32_t group[5] = {1, 100, 100, kTdStyleLine, 0};
    td_setup(&td, TdPoint{0, 1000}, TdPoint{1000, 0}, 1, TdPoint{0, 0}, 1, 10, TdPoint{0, 0}, 0, 0, TdPoint{0, 0}, &pad,
             group);
    EXPECT_NEAR(td.start, kTdPi / 2, 1e-12);
    EXPECT_NEAR(td.sweep, -kTdPi / 2, 1e-12);
}

// Finger pads: every stroke starts at the neck and ends inside the finger
// outline shrunk by half the trace width or within 100 units of it (shapely), for the
// oval and the rectangular finger, straight and curved, the pad turned.
TEST(TdFinger, StrokesEndOnTheShrunkOutline)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    struct Case {
        const char* name;
        int shape, style;
        double angle_deg, trace_dx, trace_dy;   // trace direction in mils from the pin
    };
    const Case cases[] = {
        {"oval along, L", kTdOvalFinger, kTdStyleLine, 0, 300, 0},
        {"oval along, C", kTdOvalFinger, kTdStyleCurve, 0, 300, 0},
        {"oval askew, L", kTdOvalFinger, kTdStyleLine, 30, 300, 120},
        {"oval askew, C", kTdOvalFinger, kTdStyleCurve, 30, 300, 120},
        {"rect along, L", kTdRectFinger, kTdStyleLine, 0, 300, 0},
        {"rect up and away, L", kTdRectFinger, kTdStyleLine, 0, 200, 200},
        {"rect along, C", kTdRectFinger, kTdStyleCurve, 0, 300, 0},
        {"rect turned, C", kTdRectFinger, kTdStyleCurve, 45, 0, 300},
    };
    std::ostringstream in;
    std::vector<std::string> names;
    for (const Case& c : cases) {
        TeardropContext td;
        td_reset(&td);
        PadsPadLayer pad{};
        pad.shape = c.shape;
        pad.size = tdt_mils(40);
        pad.length = tdt_mils(100);
        pad.orientation = c.angle_deg;
        const std::int32_t group[5] = {1, 100, 100, c.style, 0};
        const TdPoint pin{tdt_mils(500), tdt_mils(300)};
        td_setup(&td, pin, TdPoint{pin.x + tdt_mils(c.trace_dx), pin.y + tdt_mils(c.trace_dy)}, 0, TdPoint{0, 0}, 0,
                 tdt_mils(10), pin, 0, 0, TdPoint{0, 0}, &pad, group);
        ASSERT_EQ(td_generate(&td), 1) << c.name;
        ASSERT_GE(td.stroke_count, 2) << c.name;
        // the shrunk outline in board units: a stadium or a rectangle, turned
        const double hl = (tdt_mils(100) - tdt_mils(10)) / 2, hs = (tdt_mils(40) - tdt_mils(10)) / 2;
        in << (c.shape == kTdOvalFinger ? "O " : "R ") << pin.x << ' ' << pin.y << ' ' << hl << ' ' << hs << ' '
           << c.angle_deg;
        for (int i = 0; i < td.stroke_count; ++i) {
            EXPECT_EQ(td.strokes[i].start.x, td.strokes[0].start.x) << c.name;
            EXPECT_EQ(td.strokes[i].start.y, td.strokes[0].start.y) << c.name;
            in << ' ' << td.strokes[i].end.x << ' ' << td.strokes[i].end.y;
        }
        in << '\n';
        names.push_back(c.name);
    }
    const std::string script = R"(
import sys
from shapely.geometry import LineString, Point, box
from shapely import affinity
for line in open(sys.argv[1]):
    w = line.split(); k = w[0]; x, y, hl, hs, a = map(float, w[1:6]); pts = list(map(float, w[6:]))
    if k == 'O':
        shape = LineString([(-(hl - hs), 0), (hl - hs, 0)]).buffer(hs, 256)
    else:
        shape = box(-hl, -hs, hl, hs)
    shape = affinity.translate(affinity.rotate(shape, a, origin=(0, 0)), x, y)
    print(max(shape.distance(Point(pts[i], pts[i + 1])) for i in range(0, len(pts), 2)))
)";
    const std::vector<double> far = tdt_oracle(script, in.str());
    ASSERT_EQ(far.size(), names.size());
    for (std::size_t i = 0; i < far.size(); ++i)
        EXPECT_LE(far[i], 100) << names[i];
}

// Finger cases of their own: a finger too short for its offset, the
// rectangle's diagonal chord, and the mirrored frame of a bottom part.
TEST(TdFinger, OffsetsChordsAndMirroring)
{
    const TdPoint pin{0, 0};
    TeardropContext td =
        tdt_context(kTdOvalFinger, 40, 100, 45, pin, TdPoint{tdt_mils(300), 0}, 10, kTdStyleLine);
    EXPECT_EQ(td_generate(&td), -1) << "oval offset at half the shrunk length";
    td = tdt_context(kTdRectFinger, 40, 100, 45, pin, TdPoint{tdt_mils(300), 0}, 10, kTdStyleLine);
    EXPECT_EQ(td_generate(&td), 1) << "rectangle offset at half the shrunk length";

    // up through the top edge and away to the right: chord from the
    // top-left to the bottom-right corner, so the strokes end on both sides
    td = tdt_context(kTdRectFinger, 40, 100, 0, pin, TdPoint{tdt_mils(10), tdt_mils(300)}, 10, kTdStyleLine);
    td.p1 = TdPoint{tdt_mils(400), tdt_mils(300)};
    ASSERT_EQ(td_generate(&td), 1);
    // the trace from the origin to (400, 300) leaves through the top edge
    // (y 15) at x 20 and its neck lies beyond the right end (x 45)
    bool left_of_axis = false, right_of_axis = false;
    for (int i = 0; i < td.stroke_count; ++i) {
        left_of_axis |= td.strokes[i].end.x < tdt_mils(0);
        right_of_axis |= td.strokes[i].end.x > tdt_mils(40);
    }
    EXPECT_TRUE(left_of_axis && right_of_axis);

    // the same pad on a bottom part: the strokes mirrored about the part's
    // position, arcs with their sweeps negated
    for (int style : {kTdStyleLine, kTdStyleCurve}) {
        PadsPadLayer pad{};
        pad.shape = kTdOvalFinger;
        pad.size = tdt_mils(40);
        pad.length = tdt_mils(100);
        pad.orientation = 20;
        const std::int32_t group[5] = {1, 100, 100, style, 0};
        const TdPoint at{tdt_mils(1000), tdt_mils(500)};
        TeardropContext top, bottom;
        td_reset(&top);
        td_reset(&bottom);
        const TdPoint p1{at.x + tdt_mils(300), at.y + tdt_mils(109)};
        const TdPoint p1m{at.x - tdt_mils(300), at.y + tdt_mils(109)};
        td_setup(&top, at, p1, 0, TdPoint{0, 0}, 0, tdt_mils(10), at, 0, 0, TdPoint{0, 0}, &pad, group);
        pad.orientation = 20;
        td_setup(&bottom, at, p1m, 0, TdPoint{0, 0}, 0, tdt_mils(10), at, 0, 1, TdPoint{0, 0}, &pad, group);
        ASSERT_EQ(td_generate(&top), 1) << style;
        ASSERT_EQ(td_generate(&bottom), 1) << style;
        ASSERT_EQ(top.stroke_count, bottom.stroke_count);
        for (int i = 0; i < top.stroke_count; ++i) {
            EXPECT_NEAR(bottom.strokes[i].end.x, 2 * at.x - top.strokes[i].end.x, 2) << style << ' ' << i;
            EXPECT_NEAR(bottom.strokes[i].end.y, top.strokes[i].end.y, 2) << style << ' ' << i;
            EXPECT_EQ(bottom.strokes[i].is_arc, top.strokes[i].is_arc);
            if (top.strokes[i].is_arc)
                EXPECT_NEAR(bottom.strokes[i].sweep, -top.strokes[i].sweep, 1e-3) << style << ' ' << i;
        }
    }
}

// Outline darts: the 60-mil pad's points, a short trace narrowing the dart,
// square pads and askew fingers refused, the width limits.
TEST(TdOutline, DartPoints)
{
    const TdPoint p0{tdt_mils(100), tdt_mils(200)};
    TdPoint out[5];
    TeardropContext td =
        tdt_context(kTdRound, 60, 0, 0, p0, TdPoint{p0.x + tdt_mils(500), p0.y}, 10, kTdStyleOutline);
    ASSERT_EQ(td_outline(&td, out), 5);
    const double s45 = 25 * kMil * std::sqrt(0.5);
    const double want[5][2] = {{60 * kMil, 0}, {s45, s45}, {35 * kMil, 0}, {s45, -s45}, {60 * kMil, 0}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(out[i].x - p0.x, want[i][0], 1) << i;
        EXPECT_NEAR(out[i].y - p0.y, want[i][1], 1) << i;
    }
    // a diagonal trace: the same dart turned
    td = tdt_context(kTdRound, 60, 0, 0, p0, TdPoint{p0.x + tdt_mils(400), p0.y + tdt_mils(400)}, 10,
                     kTdStyleOutline);
    ASSERT_EQ(td_outline(&td, out), 5);
    EXPECT_NEAR(out[0].x - p0.x, 60 * kMil * std::sqrt(0.5), 1);
    EXPECT_NEAR(out[2].y - p0.y, 35 * kMil * std::sqrt(0.5), 1);

    struct Short {
        double far_mils;
        int made;
    };
    // S + 1.5 w = 75 mil; (S + w)/2 + 1.5 w = 50 mil
    for (const Short& s : {Short{75, 5}, Short{70, 5}, Short{50, 5}, Short{49, 0}}) {
        td = tdt_context(kTdRound, 60, 0, 0, p0, TdPoint{p0.x + tdt_mils(s.far_mils), p0.y}, 10, kTdStyleOutline);
        EXPECT_EQ(td_outline(&td, out), s.made) << s.far_mils;
        if (s.made && s.far_mils < 75)
            EXPECT_LT(out[0].x - p0.x, tdt_mils(60)) << "shortened";
    }
    td = tdt_context(kTdSquare, 60, 0, 0, p0, TdPoint{p0.x + tdt_mils(500), p0.y}, 10, kTdStyleOutline);
    EXPECT_EQ(td_outline(&td, out), -1) << "square";
    td = tdt_context(kTdOvalFinger, 40, 100, 0, p0, TdPoint{p0.x + tdt_mils(500), p0.y + tdt_mils(20)}, 10,
                     kTdStyleOutline);
    EXPECT_EQ(td_outline(&td, out), -1) << "finger askew by 2.3 degrees";
    td = tdt_context(kTdOvalFinger, 40, 100, 0, p0, TdPoint{p0.x + tdt_mils(500), p0.y}, 10, kTdStyleOutline);
    ASSERT_EQ(td_outline(&td, out), 5) << "finger along the trace";
    EXPECT_NEAR(out[2].x - p0.x, tdt_mils(30 + 25), 1) << "the dart starts at the cap's centre";
    // w up to trunc(2S/3) is allowed, one unit more is not
    td = tdt_context(kTdRound, 60, 0, 0, p0, TdPoint{p0.x + tdt_mils(500), p0.y}, 0, kTdStyleOutline);
    td.trace_width = td.width = (2 * tdt_mils(60)) / 3;
    EXPECT_EQ(td_outline(&td, out), 5);
    td.trace_width = td.width = (2 * tdt_mils(60)) / 3 + 1;
    EXPECT_EQ(td_outline(&td, out), -1);
}
