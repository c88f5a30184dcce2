// The polygon-engine outline of every shape class here against shapely's
// construction of the same shape: the symmetric difference of the two stays
// under 0.2 % of the area (arcs are cut into chords within the aperture arc
// deviation, 635 units), 1 square unit per unit of perimeter for
// straight-edged shapes, and no point of either lies farther than the
// deviation and 2 units of rounding from the other.
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "aperture_shape_util.h"
#include "test_tools.h"

namespace {

using apt_test::App;

// Builds random shapes twice, once with the polygon engine and once with shapely, and measures how
// far the two outlines differ. The test writes one line per shape to a text file: type, sizes,
// corner, four flags and angle, then a semicolon and the engine's points. This script rebuilds the
// shape from the numbers before the semicolon and prints one result line for each input line.
// Results are matched to cases by order alone, so the script must not skip a line or print
// anything more, and its split of the fields must follow the order the test writes.
const char* const kAptOracleScript = R"PY(
import sys, math
from shapely.geometry import LineString, Point, Polygon, box
from shapely.affinity import rotate
from shapely.ops import unary_union

def rounded(w, h, r, flags):
    w2, h2 = w // 2, h // 2
    shape = box(-w2, -h2, w2, h2)
    # flags: upper left, upper right, lower left, lower right
    corners = [(-w2, h2, 1, -1), (w2, h2, -1, -1), (-w2, -h2, 1, 1), (w2, -h2, -1, 1)]
    for f, (x, y, sx, sy) in zip(flags, corners):
        if f:
            cut = box(min(x, x + sx * r), min(y, y + sy * r), max(x, x + sx * r), max(y, y + sy * r))
            disc = Point(x + sx * r, y + sy * r).buffer(r, resolution=512)
            shape = shape.difference(cut).union(disc.intersection(cut))
    return shape

def chamfered(w, h, c, flags):
    w2, h2 = w // 2, h // 2
    pts = []
    ul, ur, ll, lr = flags
    pts += [(-w2, h2 - c), (-w2 + c, h2)] if ul else [(-w2, h2)]
    pts += [(w2 - c, h2), (w2, h2 - c)] if ur else [(w2, h2)]
    pts += [(w2, c - h2), (w2 - c, -h2)] if lr else [(w2, -h2)]
    pts += [(-w2 + c, -h2), (-w2, c - h2)] if ll else [(-w2, -h2)]
    return Polygon(pts)

for line in open(sys.argv[1]):
    head, _, coords = line.partition(';')
    t, w, h, c, ul, ur, ll, lr, angle = head.split()
    t, w, h, c = int(t), int(w), int(h), int(c)
    flags = [int(ul), int(ur), int(ll), int(lr)]
    angle = float(angle)
    if t == 1:
        ref = Point(0, 0).buffer(w // 2, resolution=1024)
    elif t == 2:
        ref = box(-(w // 2), -(w // 2), w // 2, w // 2)
    elif t == 3:
        ref = box(-(w // 2), -(h // 2), w // 2, h // 2)
    elif t == 11:
        ref = rounded(w, h, c, flags)
    elif t == 12:
        ref = chamfered(w, h, c, flags)
    elif t == 8:
        # a square of the width cut by the same square turned by 45 degrees
        sq = box(-w / 2, -w / 2, w / 2, w / 2)
        ref = sq.intersection(rotate(sq, 45, origin=(0, 0)))
    elif t == 23:
        # the hull of the two rectangles the corner cuts leave
        W, H = w // 2, h // 2
        ref = box(-W + c, -H, W - c, H).union(box(-W, -H + c, W, H - c)).convex_hull
    elif t == 9:
        if w == h:
            ref = Point(0, 0).buffer(w / 2, resolution=1024)
        else:
            half = abs(w - h) / 2
            axis = LineString([(-half, 0), (half, 0)]) if w > h else LineString([(0, -half), (0, half)])
            ref = axis.buffer(min(w, h) / 2, resolution=1024)
    else:
        ref = Polygon([(-(w // 2), -(h // 2)), (0, h // 2), (w // 2, -(h // 2))])
    if t != 1:
        ref = rotate(ref, angle, origin=(0, 0))
    v = [float(s) for s in coords.split()]
    ours = Polygon(list(zip(v[0::2], v[1::2])))
    print(ours.is_valid, ref.area, ours.symmetric_difference(ref).area, ours.hausdorff_distance(ref), ref.length)
)PY";

// One random shape. c is the corner radius or cut, and flags tell which corners have it, in the
// script's order: upper left, upper right, lower left, lower right. Shapes without such corners
// ignore both.
struct AptOracleCase {
    int type;
    std::int32_t w, h, c;
    int flags[4];
    double angle;
};

TEST(AptOutlineOracle, EngineOutlineMatchesShapely)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    App app;
    apt_test::Dir dir;
    // The fixed seed gives the same shapes on each run with a given standard library, so a failure
    // can be repeated.
    std::mt19937 rng(1902);
    std::uniform_int_distribution<std::int32_t> size(200000, 20000000);
    std::uniform_real_distribution<double> turn(-360.0, 360.0);
    std::uniform_int_distribution<int> bit(0, 1);
    std::vector<AptOracleCase> cases;
    const int types[] = {kAptRound,    kAptSquare,  kAptRectangle, kAptRectRounded, kAptRectChamfered,
                         kAptTriangle, kAptOctagon, kAptOblong,    kAptOctIrregular};
    for (int type : types)
        for (int k = 0; k < 5; ++k) {
            // Braces evaluate their items from left to right, so the order of the random draws is
            // fixed. Moving a field changes the later shapes.
            AptOracleCase c{type, size(rng), size(rng), 0, {bit(rng), bit(rng), bit(rng), bit(rng)}, turn(rng)};
            // At least one shape of each type is compared unturned.
            if (k == 0)
                c.angle = 0.0;
            if (k == 4)
                c.h = c.w;  // the oblong's circle
            // Drawn after the height may have changed, as it depends on the smaller side. Two
            // fifths keeps it below half, which the irregular octagon requires: a side of 200000
            // allows up to 80000, where half is 100000.
            c.c = std::uniform_int_distribution<std::int32_t>(1, (c.w < c.h ? c.w : c.h) * 2 / 5)(rng);
            cases.push_back(c);
        }
    std::string input = dir.file("shapes.txt");
    {
        std::ofstream out(input);
        // 17 digits carry a double through text unchanged, so both sides turn the shape by the
        // same angle.
        out.precision(17);
        for (const AptOracleCase& c : cases) {
            Aperture* a = nullptr;
            switch (c.type) {
            // A circle takes no angle, and the script leaves type 1 unturned too.
            case kAptRound: a = apt_test::round(c.w); break;
            case kAptSquare: a = apt_test::square(c.w, c.angle); break;
            case kAptRectangle: a = apt_test::rect(c.w, c.h, c.angle); break;
            case kAptTriangle: a = apt_test::triangle(c.w, c.h, c.angle); break;
            case kAptOctagon: a = apt_test::octagon(c.w, c.angle); break;
            case kAptOblong: a = apt_test::oblong(c.w, c.h, c.angle); break;
            case kAptOctIrregular: a = apt_test::oct_irregular(c.w, c.h, c.c, c.angle); break;
            // The rounded and the chamfered rectangle, which share one helper.
            default: a = apt_test::cornered(c.type, c.w, c.h, c.c, c.angle, c.flags); break;
            }
            // the engine outline, its arcs cut within the aperture deviation
            PEGeom* flat = pe_sectorize(a->pe_outline(), pe_aper_arc_deviation());
            ASSERT_NE(flat, nullptr);
            // The cut outline may come back as a list, and then its first geometry is the ring.
            PEGeom* ring = pe_is_list(flat) ? pe_first_geom(flat) : flat;
            out << c.type << ' ' << c.w << ' ' << c.h << ' ' << c.c << ' ' << c.flags[0] << ' ' << c.flags[1] << ' '
                << c.flags[2] << ' ' << c.flags[3] << ' ' << c.angle << " ;";
            for (PEGeom* v = pe_first_vtx(ring); v; v = pe_next_vtx(v)) {
                DbPoint p = pe_vertex_to_point(v);
                out << ' ' << p.x << ' ' << p.y;
            }
            out << '\n';
            // The ring belongs to this geometry, so its points have to be written out before it
            // goes.
            pe_delete_geom(flat);
            apt_delete(a);
        }
    }
    std::string script = dir.file("oracle.py");
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before Python starts.
    std::ofstream(script) << kAptOracleScript;
    std::string result =
        apt_test::capture(std::string(KORVEL_PYTHON) + " '" + script + "' '" + input + "' 2>&1");
    std::istringstream lines(result);
    for (const AptOracleCase& c : cases) {
        // Python prints the word True or False, which is read as text.
        std::string valid;
        double area = 0, diff = 0, hausdorff = 0, length = 0;
        // Error output is captured along with the results, so a script that stops shows its
        // traceback here.
        ASSERT_TRUE(lines >> valid >> area >> diff >> hausdorff >> length) << result;
        std::string label = "type " + std::to_string(c.type) + " angle " + std::to_string(c.angle);
        EXPECT_EQ(valid, "True") << label;
        int curved = c.type == kAptRound || c.type == kAptRectRounded || c.type == kAptOblong;
        // Straight edges differ just by coordinate rounding, so their limit grows with the
        // perimeter. A square of 1000000 may differ by 4000000 square units, where 0.2 % of its
        // area would let 2000000000 through.
        double limit = curved ? 0.002 * area : 1.0 * length;
        // an oblong's ends can be small circles: chords cut off at most
        // the deviation along the perimeter
        if (c.type == kAptOblong)
            limit = 635.0 * length;
        EXPECT_LE(diff, limit) << label;
        // This catches a single misplaced corner, which adds too little area to break the limit
        // above.
        EXPECT_LE(hausdorff, curved ? 635.0 + 2.0 : 2.0) << label;
    }
}

}  // namespace
