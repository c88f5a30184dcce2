// The engine outlines of the shapes with holes or several pieces (round and
// square rings, the thermal, the target) against shapely's construction of
// the same shape: a disc less a disc, a square less a square, a ring less
// four turned bars, a ring with two round-ended bars. The symmetric
// difference stays under the arc deviation (635 units) along the perimeter
// and no point of either lies farther than the deviation from the other.
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "aperture_shape_util.h"
#include "test_tools.h"

namespace {

using apt_test::App;

// Compares flattened engine outlines with reference shapes that a Python script builds from the
// same parameters. The test writes one text line per random case, with the parameters before a
// semicolon and the polygons after it, where P opens a piece and H a hole. The script prints one
// result line per case in the same order, and the test reads these back against its case list. The
// field order of the written line and of the script's split must stay in step, as must the printed
// values and the reading loop.
const char* const kAptRingOracleScript = R"PY(
import sys, math
from shapely.geometry import LineString, Point, Polygon, box
from shapely.affinity import rotate
from shapely.ops import unary_union

def disc(r):
    return Point(0, 0).buffer(r, resolution=1024)

for line in open(sys.argv[1]):
    head, _, coords = line.partition(';')
    t, a, b, spoke, angle, gap, n, se = head.split()
    t, a, b, gap, n, se = int(t), int(a), int(b), int(gap), int(n), int(se)
    spoke, angle = float(spoke), float(angle)
    if t == 7:
        ref = disc(a // 2).difference(disc(b // 2))
    elif t == 13:
        ref = box(-(a // 2), -(a // 2), a // 2, a // 2).difference(box(-(b // 2), -(b // 2), b // 2, b // 2))
        ref = rotate(ref, angle, origin=(0, 0))
    elif t == 5:
        R, r = a // 2, b // 2
        g = (R - r) // 2
        ref = disc(R).difference(disc(r))
        bar = box(-R - 5, -g, R + 5, g)
        for i in range(4):
            ref = ref.difference(rotate(bar, spoke + angle + 90 * i, origin=(0, 0)))
    elif t == 24 and se:
        R, r, hg = a // 2, b // 2, gap // 2
        ref = disc(R).difference(disc(r))
        bar = box(0, -hg, R + 5, hg)
        for k in range(n):
            ref = ref.difference(rotate(bar, spoke + angle + 360.0 * k / n, origin=(0, 0)))
    elif t == 24:
        # copper arcs on the mid circle with round caps, half a ring width
        # short of each gap edge
        R, r = a // 2, b // 2
        w = (a - b) // 2
        rm = (r + R) // 2
        h = w // 2 + gap // 2
        half = math.degrees(math.atan2(h, math.sqrt(rm * rm - h * h)))
        pieces = []
        for k in range(n):
            start = spoke + angle + 360.0 * k / n + half
            end = spoke + angle + 360.0 * (k + 1) / n - half
            steps = 400
            pts = [(rm * math.cos(math.radians(start + (end - start) * i / steps)),
                    rm * math.sin(math.radians(start + (end - start) * i / steps))) for i in range(steps + 1)]
            pieces.append(LineString(pts).buffer(w / 2, resolution=256))
        ref = unary_union(pieces)
    else:
        hw = a // 24
        arm = LineString([(-(11 * a // 24), 0), (11 * a // 24, 0)]).buffer(hw, resolution=1024)
        ring = disc(a // 4).difference(disc(a // 6))
        ref = rotate(unary_union([arm, rotate(arm, 90, origin=(0, 0)), ring]), angle, origin=(0, 0))
    shells = []
    for part in coords.split('P')[1:]:
        rings = part.split('H')
        def pts(text):
            v = [float(s) for s in text.split()]
            return list(zip(v[0::2], v[1::2]))
        shells.append(Polygon(pts(rings[0]), [pts(h) for h in rings[1:]]))
    ours = unary_union(shells)
    valid = all(p.is_valid for p in shells)
    print(valid, len(shells), ref.area, ours.symmetric_difference(ref).area, ours.hausdorff_distance(ref), ref.length)
)PY";

// Parameters of one case: a is the outer size and b the inner one, as diameters or square sides.
// The last three members matter for the round thermal only; the other shapes are written with the
// defaults, which the script reads but does not use.
struct AptRingCase {
    int type;
    std::int32_t a, b;
    double spoke, angle;
    int pieces;
    std::int32_t gap = 0;
    int spokes = 4;
    int square = 1;
};

// Appends the vertices as x y pairs without repeating the first one, since shapely closes a ring
// by itself.
void aptring_write_ring(std::ostream& out, PEGeom* ring)
{
    for (PEGeom* v = pe_first_vtx(ring); v; v = pe_next_vtx(v)) {
        DbPoint p = pe_vertex_to_point(v);
        out << ' ' << p.x << ' ' << p.y;
    }
}

TEST(AptRingOracle, EngineOutlineMatchesShapely)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    App app;
    apt_test::Dir dir;
    // The fixed seed makes a failing case come back on the next run.
    std::mt19937 rng(2311);
    std::uniform_int_distribution<std::int32_t> size(400000, 20000000);
    // At a ratio of 0.9 the smallest outer size, 400000, still leaves a ring 20000 units wide, far
    // more than the arc deviation of 635.
    std::uniform_real_distribution<double> ratio(0.55, 0.9);
    std::uniform_real_distribution<double> turn(-360.0, 360.0);
    std::vector<AptRingCase> cases;
    std::uniform_int_distribution<int> spoke_count(1, 8);
    // The last entry is no real type. It marks the round thermal with round ends and is turned
    // back into the real type below.
    const int aptring_types[] = {kAptDonut, kAptDonutSquare, kAptThermal, kAptTarget, kAptThermalRound, kAptThermalRound + 100};
    for (int type : aptring_types)
        for (int k = 0; k < 4; ++k) {
            std::int32_t a = size(rng);
            // Braces evaluate their values from left to right, so the order of the random draws is
            // fixed. The spoke angle is a whole number from -89 to 89, because % keeps the sign.
            AptRingCase c{type, a, std::int32_t(a * ratio(rng)), double(int(turn(rng)) % 90), turn(rng), 0};
            // The first case of each type stays unturned, so a fault in the shape itself can be
            // told from one in its rotation.
            if (k == 0)
                c.angle = 0.0;
            // The script applies no angle to the round ring, so the case carries none.
            if (type == kAptDonut)
                c.angle = 0.0;
            // the thermal's gaps part it into four pieces
            c.pieces = type == kAptThermal ? 4 : 1;
            if (type >= kAptThermalRound) {
                // the round thermal, square ends, then (type + 100) round ends
                c.square = type == kAptThermalRound ? 1 : 0;
                // Must happen before the case is stored, because both apt_create and the script
                // expect the real type number.
                c.type = kAptThermalRound;
                c.spokes = spoke_count(rng);
                std::int32_t w = (c.a - c.b) / 2;
                // The gap runs from a quarter of the ring width up to the full width.
                c.gap = std::uniform_int_distribution<std::int32_t>(w / 4, w)(rng);
                // Each spoke cuts the ring once, so n cuts leave n pieces; a single spoke leaves
                // one open ring.
                c.pieces = c.spokes;
            }
            cases.push_back(c);
        }
    std::string input = dir.file("rings.txt");
    {
        // The enclosing block closes the stream, so the file is complete before Python opens it.
        std::ofstream out(input);
        // Seventeen digits carry a double through text unchanged, so both sides turn the shape by
        // the same angle.
        out.precision(17);
        for (const AptRingCase& c : cases) {
            Aperture* shape = apt_create(c.type);
            if (c.type == kAptDonut || c.type == kAptDonutSquare) {
                auto* d = static_cast<AptDonut*>(shape);
                d->outer = c.a;
                d->inner = c.b;
            } else if (c.type == kAptThermalRound) {
                auto* t = static_cast<AptThermalRound*>(shape);
                t->outer = c.a;
                t->inner = c.b;
                t->gap = c.gap;
                t->spokes = c.spokes;
                t->square_ends = std::uint8_t(c.square);
                t->set_spoke_angle(c.spoke);
            } else if (c.type == kAptThermal) {
                auto* t = static_cast<AptThermal*>(shape);
                t->outer = c.a;
                t->inner = c.b;
                t->set_spoke_angle(c.spoke);
            } else {
                // The target takes one size; the script derives its arms and ring as fractions of
                // it.
                shape->set_size_x(c.a);
            }
            shape->set_rotation(c.angle);
            // The sizes above were written straight into the members, past the setters, so the
            // shape is told to drop derived data before its outline is asked for.
            apt_invalidate(shape);
            // Arcs become chords within the deviation, since the script reads straight edges only.
            PEGeom* flat = pe_sectorize(shape->pe_outline(), pe_aper_arc_deviation());
            ASSERT_NE(flat, nullptr) << c.type;
            out << c.type << ' ' << c.a << ' ' << c.b << ' ' << c.spoke << ' ' << c.angle << ' ' << c.gap << ' '
                << c.spokes << ' ' << c.square << " ;";
            // A list and a single polygon are brought into one form. The pointers belong to flat
            // and are good only until it is deleted.
            std::vector<PEGeom*> polys;
            if (pe_is_list(flat))
                for (PEGeom* m = pe_first_geom(flat); m; m = pe_next_geom(m))
                    polys.push_back(m);
            else
                polys.push_back(flat);
            for (PEGeom* poly : polys) {
                out << " P";
                aptring_write_ring(out, poly);
                for (PEGeom* hole = pe_first_void(poly); hole; hole = pe_next_void(hole)) {
                    out << " H";
                    aptring_write_ring(out, hole);
                }
            }
            out << '\n';
            pe_delete_geom(flat);
            apt_delete(shape);
        }
    }
    std::string script = dir.file("ring_oracle.py");
    // The temporary stream is closed at the end of this statement, which puts the script on disk
    // before it is run.
    std::ofstream(script) << kAptRingOracleScript;
    // Error output is captured too, so a Python traceback shows up in the message of the failing
    // read.
    std::string result =
        apt_test::capture(std::string(KORVEL_PYTHON) + " '" + script + "' '" + input + "' 2>&1");
    std::istringstream lines(result);
    for (const AptRingCase& c : cases) {
        std::string valid;
        int pieces = 0;
        double area = 0, diff = 0, hausdorff = 0, length = 0;
        ASSERT_TRUE(lines >> valid >> pieces >> area >> diff >> hausdorff >> length) << result;
        std::string label = "type " + std::to_string(c.type) + " angle " + std::to_string(c.angle) + " spokes " +
                            std::to_string(c.spokes) + " square " + std::to_string(c.square);
        EXPECT_EQ(valid, "True") << label;
        EXPECT_EQ(pieces, c.pieces) << label;
        // A band of 635 units along the whole perimeter is the most that chords within the
        // deviation can differ.
        EXPECT_LE(diff, 635.0 * length) << label;
        // For a closed ring narrower than about 127000 units this is the tighter bound: the
        // perimeter is twice the ring's length, and 1270 units then exceed one percent of the
        // width.
        EXPECT_LE(diff, 0.01 * area) << label;
        // The two extra units leave room for vertices in whole database units.
        EXPECT_LE(hausdorff, 635.0 + 2.0) << label;
    }
}

}  // namespace
