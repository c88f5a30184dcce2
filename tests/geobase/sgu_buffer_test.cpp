// The offset engine against GEOS's buffer through shapely: random integer
// polygons with arcs grown and shrunk, open paths with arcs widened on both
// sides, and sharp (mitred) growth of polygons with edges at 0, 45 and 90
// degrees. Each result is filled by the nonzero rule and compared with
// the buffer in area and Hausdorff distance; where the true offset is one
// piece the result's outline itself must be a valid polygon.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "oracles.h"
#include "polyiter_fixture.h"
#include "python_oracle.h"
#include "sgu_expand_fixture.h"
#include "test_tools.h"

using pit::Pt;

namespace {

// Filled region of a raw outline by the nonzero rule: the faces of its
// noded linework whose winding number is not zero.
const char* const kSbfOracle = R"PY(
import math
import sys
import numpy as np
from shapely.geometry import LineString, Point, Polygon
from shapely.ops import polygonize, unary_union

def ring(words):
    v = [float(a) for a in words]
    return list(zip(v[0::2], v[1::2]))

def winding(a, x, y):
    x0, y0, x1, y1 = a[:-1, 0], a[:-1, 1], a[1:, 0], a[1:, 1]
    cross = (x1 - x0) * (y - y0) - (x - x0) * (y1 - y0)
    up = (y0 <= y) & (y1 > y) & (cross > 0)
    down = (y0 > y) & (y1 <= y) & (cross < 0)
    return int(up.sum()) - int(down.sum())

def nonzero(r):
    if len(r) < 4:
        return Polygon()
    a = np.array(r)
    keep = []
    for f in polygonize(unary_union(LineString(r))):
        p = f.representative_point()
        if winding(a, p.x, p.y) != 0:
            keep.append(f)
    return unary_union(keep) if keep else Polygon()

lines = open(sys.argv[1]).read().split('\n')
for i in range(0, len(lines) - 1, 3):
    head = lines[i].split()
    kind, delta = head[0], float(head[1])
    mask = None
    src = ring(lines[i + 1].split())
    ours_ring = ring(lines[i + 2].split())
    if kind == 'P':
        want = Polygon(src).buffer(delta, resolution=256)
    elif kind == 'S':
        # One side of an open path: the single-sided buffer, with the
        # sectors the round caps add. A cap runs from the point of the
        # circle round the end that is extreme in x away from the path to
        # the offset of the end point.
        want = LineString(src).buffer(delta, single_sided=True, resolution=256)
        r = abs(delta)
        for a, b, start in ((src[0], src[1], True), (src[-1], src[-2], False)):
            # The path's direction of travel at this end.
            fx, fy = (b[0] - a[0], b[1] - a[1]) if start else (a[0] - b[0], a[1] - b[1])
            n = math.hypot(fx, fy)
            fx, fy = fx / n, fy / n
            off = math.atan2(fx, -fy) if delta > 0 else math.atan2(-fx, fy)
            away = (fx > 0) == start
            ext = math.pi if away else 0.0
            # The sweep from the extreme point to the offset that stays
            # behind the path (never through its forward direction).
            sweep = (off - ext) % (2 * math.pi)
            inward = math.atan2(fy, fx) if start else math.atan2(-fy, -fx)
            if (inward - ext) % (2 * math.pi) < sweep:
                sweep -= 2 * math.pi
            pts = [a] + [(a[0] + r * math.cos(ext + sweep * k / 256),
                          a[1] + r * math.sin(ext + sweep * k / 256)) for k in range(257)]
            want = want.union(Polygon(pts).buffer(0))
        # Where a joint turns toward the offset, GEOS keeps each piece's
        # own strip up to its end, past the next piece, while the offset
        # stops where the two offset pieces cross: both regions are
        # compared outside a disc round such joints reaching beyond that
        # crossing (|d| / sin(half the angle between the pieces), doubled
        # for the arcs bending away).
        corners = [float(a) for a in head[2:]]
        for cx, cy in zip(corners[0::2], corners[1::2]):
            k = min(range(1, len(src) - 1), key=lambda j: math.hypot(src[j][0] - cx, src[j][1] - cy))
            ax, ay = src[k][0] - src[k - 1][0], src[k][1] - src[k - 1][1]
            bx, by = src[k + 1][0] - src[k][0], src[k + 1][1] - src[k][1]
            if (ax * by - ay * bx) * delta > 0:
                turn = abs(math.atan2(ax * by - ay * bx, ax * bx + ay * by))
                reach = 2 * r / max(math.sin((math.pi - turn) / 2), 0.01) + 2 * r
                disc = Point(cx, cy).buffer(reach, resolution=32)
                mask = disc if mask is None else mask.union(disc)
    elif kind == 'M':
        want = Polygon(src).buffer(delta, join_style=2, mitre_limit=10)
    else:
        want = LineString(src).buffer(delta, resolution=256)
    ours = nonzero(ours_ring)
    if mask is not None:
        ours = ours.difference(mask)
        want = want.difference(mask)
    diff = ours.symmetric_difference(want).area
    # Within 6 units of each other both ways (Hausdorff distance at most
    # 6): what sticks out of the other grown by 6 has no area.
    if ours.is_empty or want.is_empty:
        haus = 0.0 if ours.is_empty and want.is_empty else 1e9
    else:
        haus = max(ours.difference(want.buffer(6, resolution=16)).area,
                   want.difference(ours.buffer(6, resolution=16)).area)
    one = int(want.geom_type == 'Polygon' and not want.is_empty)
    valid = int(len(ours_ring) >= 4 and Polygon(ours_ring).is_valid)
    print('%.3f %.3f %.3f %d %d %d' % (diff, haus, want.length, one, valid, int(want.is_empty)))
)PY";

void SbfRing(std::ostringstream& text, const std::vector<Pt>& v)
{
    for (const oracle::DPoint& q : pit::Densify(v, 0.25))
        text << " " << q.x << " " << q.y;
    text << "\n";
}

struct SbfCase {
    std::string what;
    std::vector<Pt> result;
    bool needValid;  // compared for validity where the true offset is one piece
};

// A random simple polygon with arcs of the given orientation, closed.
std::vector<Pt> SbfRandomPoly(std::mt19937& rng, int clockwise)
{
    std::vector<Pt> poly;
    do {
        poly = pit::RandomArcs(rng, clockwise);
        // Gentle bulges keep the outlines simple.
        for (Pt& p : poly)
            if (p.r && std::fabs(double(p.r)) < 0.8 * std::hypot(double(p.x), double(p.y)))
                p.r = 0;
        oracle::Polygon shape{pit::Densify(poly, 0.25), {}};
        oracle::Correct(shape);
        if (!oracle::IsValid(shape))
            poly.clear();  // bulges that cross the outline: another one
    } while (poly.size() < 4);
    return poly;
}

// Runs the oracle on the cases written to text and checks each result;
// returns how many cases were one piece and checked for validity.
int SbfCheck(const std::vector<SbfCase>& cases, const std::string& text)
{
    const std::string out = oracle::RunPython(kSbfOracle, text);
    EXPECT_EQ(out.rfind("python failed", 0), std::string::npos) << out;
    std::istringstream in(out);
    int onePiece = 0;
    for (const SbfCase& c : cases) {
        double diff = 0, haus = 0, perimeter = 0;  // haus: area farther than 6 units
        int one = 0, valid = 0, empty = 0;
        if (!(in >> diff >> haus >> perimeter >> one >> valid >> empty)) {
            ADD_FAILURE() << "no oracle answer for " << c.what;
            return onePiece;
        }
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.result.empty(), empty == 1);
        // Round joins within 0.25 units on both sides, corners rounded to
        // the grid: 4 units of area per unit of perimeter at most.
        EXPECT_LE(diff, perimeter * 4 + 100) << testing::PrintToString(c.result);
        EXPECT_LE(haus, 1.0) << testing::PrintToString(c.result);
        if (c.needValid && one) {
            ++onePiece;
            EXPECT_EQ(valid, 1) << testing::PrintToString(c.result);
        }
    }
    return onePiece;
}

}  // namespace

TEST(ExpandBuffer, OffsetsMatchShapelyBuffers)
{
    if (!oracle::HavePython())
        GTEST_SKIP() << "no python3";
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    KORVEL_NEED_ORACLE(BoostGeometry, "libboost-dev");
    pit::Scope scope;
    std::mt19937 rng(20261215);
    std::vector<SbfCase> cases;
    std::ostringstream text;
    text.precision(17);
    for (int t = 0; t < 16; ++t) {
        // Polygons of either orientation, grown and shrunk (positive delta
        // grows: to the right of a counter-clockwise outline).
        const int clockwise = t % 2;
        const std::vector<Pt> poly = SbfRandomPoly(rng, clockwise);
        for (long delta : {25000L, 4000L, -4000L, -30000L}) {
            const long d = clockwise ? delta : -delta;
            const ExpRun r = ExpandPts(poly, d, ExpClosed);
            std::ostringstream what;
            what << "polygon " << t << " delta " << delta << " " << testing::PrintToString(poly);
            cases.push_back({what.str(), r.side[0], true});
            text << "P " << delta << "\n";
            SbfRing(text, poly);
            SbfRing(text, r.side[0]);
            if (!r.side[0].empty()) {
                EXPECT_EQ(r.side[0].front().x, r.side[0].back().x) << what.str();
                EXPECT_EQ(r.side[0].front().y, r.side[0].back().y) << what.str();
            }
            ExpectMonoArcs(r.side[0]);
        }
        // The same outline as an open path, widened on both sides.
        std::vector<Pt> path(poly.begin(), poly.end() - 1);
        path.back().r = 0;
        for (long d : {3000L, 12000L}) {
            const ExpRun two = ExpandPts(path, d, ExpTwoSides);
            std::ostringstream what;
            what << "path " << t << " d " << d << " " << testing::PrintToString(path);
            cases.push_back({what.str(), ExpBandOutline(two), false});
            text << "L " << d << "\n";
            SbfRing(text, path);
            SbfRing(text, cases.back().result);
            ExpectMonoArcs(two.side[0]);
            ExpectMonoArcs(two.side[1]);
        }
    }
    // Sharp mode: mitred corners, as shapely's mitre buffer, on polygons
    // with edges at 0, 45 and 90 degrees (their mitres stay short).
    for (int t = 0; t < 12; ++t) {
        const std::vector<Pt> poly = ExpOctilinear(rng);
        for (long delta : {1500L, 9000L}) {
            const ExpRun r = ExpandPts(poly, -delta, ExpSharpMitre | ExpClosed);
            std::ostringstream what;
            what << "sharp " << t << " delta " << delta << " " << testing::PrintToString(poly);
            cases.push_back({what.str(), r.side[0], true});
            text << "M " << delta << "\n";
            SbfRing(text, poly);
            SbfRing(text, r.side[0]);
        }
    }
    EXPECT_GT(SbfCheck(cases, text.str()), 30);
}

// One side of open paths with arcs, to the left (positive) and to the
// right: the region between the path and its offset, closed through the
// path itself, is the single-sided buffer plus the quarter discs of the
// round caps.
TEST(ExpandBuffer, OneSidedOpenPathsMatchSingleSidedBuffers)
{
    if (!oracle::HavePython())
        GTEST_SKIP() << "no python3";
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    KORVEL_NEED_ORACLE(BoostGeometry, "libboost-dev");
    pit::Scope scope;
    std::mt19937 rng(20261216);
    std::vector<SbfCase> cases;
    std::ostringstream text;
    text.precision(17);
    for (int t = 0; t < 16; ++t) {
        const std::vector<Pt> poly = SbfRandomPoly(rng, t % 2);
        std::vector<Pt> path(poly.begin(), poly.end() - 1);
        path.back().r = 0;
        for (long d : {3000L, -3000L, 12000L, -12000L}) {
            const ExpRun r = ExpandPts(path, d, 0);
            std::ostringstream what;
            what << "path " << t << " d " << d << " " << testing::PrintToString(path);
            EXPECT_FALSE(r.side[0].empty()) << what.str();
            EXPECT_TRUE(r.side[1].empty()) << what.str();
            ExpectMonoArcs(r.side[0]);
            // The result, then the path backwards, back to the start.
            ExpRun band;
            band.side[0] = r.side[0];
            band.side[1] = path;
            std::vector<Pt> ring = ExpBandOutline(band);
            if (!r.side[0].empty())
                ring.push_back(pit::P(r.side[0].front().x, r.side[0].front().y));
            cases.push_back({what.str(), ring, false});
            // The path's inner joints, for the oracle to leave out.
            text << "S " << d;
            for (size_t k = 1; k + 1 < path.size(); ++k)
                text << " " << path[k].x << " " << path[k].y;
            text << "\n";
            SbfRing(text, path);
            SbfRing(text, ring);
        }
    }
    SbfCheck(cases, text.str());
}

// Offsets that cut away whole pieces of the contour: a sawtooth outline
// shrunk by far more than its teeth (the first stretch of the contour
// vanishes, and the result runs both ways in x), teeth on two sides, and V
// notches narrower than twice the growth, closed with round and sharp
// joins (the notch sides' offsets lie wholly inside the grown region).
// Each result must be the one valid outline of the buffer.
TEST(ExpandBuffer, OffsetsThatCutAwayWholePiecesAreValidOutlines)
{
    if (!oracle::HavePython())
        GTEST_SKIP() << "no python3";
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    KORVEL_NEED_ORACLE(BoostGeometry, "libboost-dev");
    pit::Scope scope;
    // Counter-clockwise: a 1000 x 3000 outline whose bottom (and with
    // `top` also its top) is a sawtooth of pitch 20 and depth 15.
    auto sawtooth = [](bool top) {
        std::vector<Pt> v;
        for (long i = 0; i < 50; ++i) {
            v.push_back(pit::P(i * 20, 0));
            v.push_back(pit::P(i * 20 + 10, -15));
        }
        v.push_back(pit::P(1000, 0));
        v.push_back(pit::P(1000, 3000));
        for (long i = 50; top && i > 0; --i) {
            if (i < 50)
                v.push_back(pit::P(i * 20, 3000));
            v.push_back(pit::P(i * 20 - 10, 3015));
        }
        v.push_back(pit::P(0, 3000));
        v.push_back(pit::P(0, 0));
        return v;
    };
    // A 10,000 square with a V notch in its top edge, w wide and h deep.
    auto notched = [](long w, long h) {
        return pit::Corners({{0, 0},
                             {10000, 0},
                             {10000, 10000},
                             {5000 + w / 2, 10000},
                             {5000, 10000 - h},
                             {5000 - w / 2, 10000},
                             {0, 10000},
                             {0, 0}});
    };
    const struct {
        const char* name;
        std::vector<Pt> poly;
        long delta;  // positive grows
        int sharp;
    } table[] = {
        {"sawtooth, shrunk 300", sawtooth(false), -300, 0},
        {"sawtooth, shrunk 400", sawtooth(false), -400, 0},
        {"sawtooth, shrunk 450 (a 100 x 2100 strip)", sawtooth(false), -450, 0},
        {"sawtooth, shrunk 120", sawtooth(false), -120, 0},
        {"sawtooth top and bottom, shrunk 300", sawtooth(true), -300, 0},
        {"sawtooth top and bottom, shrunk 470", sawtooth(true), -470, 0},
        {"notch 2000 x 1000, grown 1500", notched(2000, 1000), 1500, 0},
        {"notch 2000 x 1000, grown 1500, sharp", notched(2000, 1000), 1500, 1},
        {"notch 1000 x 2000, grown 1500", notched(1000, 2000), 1500, 0},
        {"notch 1000 x 2000, grown 1500, sharp", notched(1000, 2000), 1500, 1},
        {"notch 3000 x 1500, grown 1200, sharp", notched(3000, 1500), 1200, 1},
    };
    std::vector<SbfCase> cases;
    std::ostringstream text;
    text.precision(17);
    for (const auto& c : table) {
        for (int clockwise = 0; clockwise < 2; ++clockwise) {
            std::vector<Pt> poly = c.poly;
            if (clockwise)
                poly.assign(c.poly.rbegin(), c.poly.rend());
            // Positive d: to the left of travel, into a counter-clockwise
            // outline.
            const long d = clockwise ? c.delta : -c.delta;
            const ExpRun r = ExpandPts(poly, d, (c.sharp ? ExpSharpMitre : 0) | ExpClosed);
            std::ostringstream what;
            what << c.name << (clockwise ? ", clockwise" : "");
            cases.push_back({what.str(), r.side[0], true});
            text << (c.sharp ? "M " : "P ") << c.delta << "\n";
            SbfRing(text, poly);
            SbfRing(text, r.side[0]);
            ExpectMonoArcs(r.side[0]);
        }
    }
    EXPECT_EQ(SbfCheck(cases, text.str()), int(cases.size()));
}
