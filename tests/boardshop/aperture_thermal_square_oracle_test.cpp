// The square, square-round and rectangular thermals against independent
// constructions: their engine outlines against shapely's (a frame less
// turned bars, four side bars for open corners, a square less a disc and
// bars), and their flashes in an RS-274-X file read by gerbv, whose lit area
// must match the analytic area within 1 %.
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "aperture_shape_util.h"
#include "frame_ui_fixture.h"
#include "photoplot/photoplot.h"
#include "test_tools.h"

namespace {

using apt_test::App;

// Builds thermal shapes from case records and measures them outside the engine in two ways. The
// first test writes the flattened outlines to a text file, runs this script over it and reads back
// one line of figures per shape, in the order of the case table. The script picks its construction
// by type number, 25 or 26, with the rectangle as the fallback. The other tests write a Gerber
// file per shape and angle, have gerbv draw it, and compare the count of lit pixels with an area
// worked out by hand.
const char* const kAptSqOracleScript = R"PY(
import sys, math
from shapely.geometry import Point, Polygon, box
from shapely.affinity import rotate, translate
from shapely.ops import unary_union

for line in open(sys.argv[1]):
    head, _, coords = line.partition(';')
    t, a, b, gap, n, flag, air, spoke, angle = head.split()
    t, a, b, gap, n, flag, air = int(t), int(a), int(b), int(gap), int(n), int(flag), int(air)
    spoke, angle = float(spoke), float(angle)
    hg = gap // 2
    if t == 25 and flag:
        # open corners at 45 degrees and four spokes: one bar per side
        ho, hi = a // 2, b // 2
        half = hi - math.sqrt(2.0) * hg
        bar = box(-half, hi, half, ho)
        ref = unary_union([rotate(bar, 90 * k, origin=(0, 0)) for k in range(4)])
    elif t == 25:
        ho, hi = a // 2, b // 2
        ref = box(-ho, -ho, ho, ho).difference(box(-hi, -hi, hi, hi))
        for k in range(n):
            ref = ref.difference(rotate(box(0, -hg, 2 * ho, hg), spoke + 360.0 * k / n, origin=(0, 0)))
    elif t == 26:
        ho = a // 2
        ref = box(-ho, -ho, ho, ho).difference(Point(0, 0).buffer(b // 2, resolution=1024))
        for k in range(n):
            ref = ref.difference(rotate(box(0, -hg, 2 * ho, hg), spoke + 360.0 * k / n, origin=(0, 0)))
    else:
        hw, hh = a // 2, b // 2
        ref = box(-hw, -hh, hw, hh).difference(box(-(hw - air), -(hh - air), hw - air, hh - air))
        for k in range(n):
            d = spoke + 360.0 * k / n
            bar = rotate(box(0, -hg, hw + hh, hg), d, origin=(0, 0))
            if abs(spoke / 90.0 - round(spoke / 90.0)) > 1e-9:
                # toward the side the gap points to, along the longer axis
                r = math.radians(d)
                if a > b:
                    bar = translate(bar, (hw - hh) * (1 if math.cos(r) > 0 else -1), 0)
                else:
                    bar = translate(bar, 0, (hh - hw) * (1 if math.sin(r) > 0 else -1))
            ref = ref.difference(bar)
    ref = rotate(ref, angle, origin=(0, 0))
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

// One thermal and the piece count expected of it. For the rectangle, a and b are width and height
// and air is the ring width; for the other two types they are the outer and inner size, and air is
// unused. Lengths are in units, angles in degrees. In the shapely table a square with flag set
// must have 4 spokes at 45 degrees, since the script's open-corner branch reads neither value.
struct AptSqOracleCase {
    int type;
    std::int32_t a, b, gap;
    int spokes, flag;
    std::int32_t air;
    double spoke, angle;
    int pieces;
};

// Writes the vertices as x y pairs without repeating the first, as shapely closes the ring itself.
// An arc would be reduced to its end points here, so the ring must be flattened beforehand.
void aptsqo_write_ring(std::ostream& out, PEGeom* ring)
{
    for (PEGeom* v = pe_first_vtx(ring); v; v = pe_next_vtx(v)) {
        DbPoint p = pe_vertex_to_point(v);
        out << ' ' << p.x << ' ' << p.y;
    }
}

// Fills the shape through AptThermalRound, so the type must belong to that family; air is set
// through a further cast that is valid for the rectangle alone. The caller deletes the result.
Aperture* aptsqo_make(const AptSqOracleCase& c)
{
    auto* t = static_cast<AptThermalRound*>(apt_create(c.type));
    t->outer = c.a;
    t->inner = c.b;
    t->gap = c.gap;
    t->spokes = c.spokes;
    t->square_ends = std::uint8_t(c.flag);
    t->set_spoke_angle(c.spoke);
    if (c.type == kAptThermalRectangle)
        static_cast<AptThermalRect*>(t)->air = c.air;
    t->set_rotation(c.angle);
    apt_invalidate(t);
    return t;
}

TEST(AptThermalSquareOracle, EngineOutlineMatchesShapely)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    App app;
    apt_test::Dir dir;
    // In the first row the ring is (1016000 - 762000) / 2 = 127000 wide. In the fifth, with open
    // corners, the script's bars have a half length of 381000 - 1.41421 * 63500, about 291197. For
    // the 1016000 x 508000 rectangle at 45 degrees the script moves its cutting bars 508000 -
    // 254000 = 254000 along x, toward the side their gap points to.
    const AptSqOracleCase cases[] = {
        {kAptThermalSquare, 1016000, 762000, 127000, 4, 0, 0, 45.0, 0.0, 4},
        {kAptThermalSquare, 1016000, 762000, 127000, 4, 0, 0, 45.0, 30.0, 4},
        {kAptThermalSquare, 5000000, 3000000, 400000, 3, 0, 0, 10.0, -70.0, 3},
        {kAptThermalSquare, 5000000, 4000000, 250000, 6, 0, 0, 0.0, 12.5, 6},
        {kAptThermalSquare, 1016000, 762000, 127000, 4, 1, 0, 45.0, 0.0, 4},
        {kAptThermalSquare, 2000000, 1200000, 300000, 4, 1, 0, 45.0, 30.0, 4},
        {kAptThermalSqRound, 1016000, 762000, 127000, 4, 1, 0, 45.0, 0.0, 4},
        {kAptThermalSqRound, 3000000, 2000000, 500000, 4, 1, 0, 0.0, 30.0, 4},
        {kAptThermalSqRound, 3000000, 2600000, 200000, 5, 0, 0, 17.0, -40.0, 5},
        {kAptThermalRectangle, 1016000, 508000, 100000, 4, 0, 127000, 45.0, 0.0, 4},
        {kAptThermalRectangle, 1016000, 508000, 100000, 4, 0, 127000, 45.0, 30.0, 4},
        {kAptThermalRectangle, 600000, 1400000, 80000, 4, 0, 100000, 45.0, 0.0, 4},
        {kAptThermalRectangle, 1400000, 600000, 80000, 2, 0, 100000, 0.0, 75.0, 2},
        {kAptThermalRectangle, 1400000, 600000, 80000, 4, 0, 100000, 90.0, 0.0, 4},
    };
    std::string input = dir.file("thermals.txt");
    {
        // The surrounding block closes this stream, so the data is on disk before the script opens
        // it.
        std::ofstream out(input);
        out.precision(17);
        for (const AptSqOracleCase& c : cases) {
            Aperture* shape = aptsqo_make(c);
            // The text format holds points only, so arcs are turned into chords first. The
            // flattened geometry is deleted at the end of the pass; the outline it came from stays
            // with the shape.
            PEGeom* flat = pe_sectorize(shape->pe_outline(), pe_aper_arc_deviation());
            ASSERT_NE(flat, nullptr) << c.type;
            // The script splits the nine fields before the semicolon by position, so their order
            // must match its head.split() line. After it, P opens a polygon and H a hole in that
            // polygon.
            out << c.type << ' ' << c.a << ' ' << c.b << ' ' << c.gap << ' ' << c.spokes << ' ' << c.flag << ' '
                << c.air << ' ' << c.spoke << ' ' << c.angle << " ;";
            std::vector<PEGeom*> polys;
            if (pe_is_list(flat))
                for (PEGeom* m = pe_first_geom(flat); m; m = pe_next_geom(m))
                    polys.push_back(m);
            else
                polys.push_back(flat);
            for (PEGeom* poly : polys) {
                out << " P";
                aptsqo_write_ring(out, poly);
                for (PEGeom* hole = pe_first_void(poly); hole; hole = pe_next_void(hole)) {
                    out << " H";
                    aptsqo_write_ring(out, hole);
                }
            }
            out << '\n';
            pe_delete_geom(flat);
            apt_delete(shape);
        }
    }
    std::string script = dir.file("thermal_oracle.py");
    std::ofstream(script) << kAptSqOracleScript;
    // Error output joins the result, so a Python failure appears in the message of the failed read
    // below.
    std::string result =
        apt_test::capture(std::string(KORVEL_PYTHON) + " '" + script + "' '" + input + "' 2>&1");
    std::istringstream lines(result);
    for (const AptSqOracleCase& c : cases) {
        std::string valid;
        int pieces = 0;
        double area = 0, diff = 0, hausdorff = 0, length = 0;
        ASSERT_TRUE(lines >> valid >> pieces >> area >> diff >> hausdorff >> length) << result;
        std::string label = "type " + std::to_string(c.type) + " flag " + std::to_string(c.flag) + " spoke " +
                            std::to_string(c.spoke) + " angle " + std::to_string(c.angle);
        EXPECT_EQ(valid, "True") << label;
        EXPECT_EQ(pieces, c.pieces) << label;
        // integer vertices and the engine's arcs: within the arc deviation
        EXPECT_LE(diff, 635.0 * length) << label;
        // The bound above allows a band of 635 units along the whole perimeter. On a long strip of
        // width w that is about 2 * 635 / w of its area, so below w = 127000 this 1 % limit is the
        // stricter one.
        EXPECT_LE(diff, 0.01 * area) << label;
        // A thin spike or a displaced corner adds little area but a large distance, which this
        // limit catches. The extra 4 units leave room for rounding to integer vertices.
        EXPECT_LE(hausdorff, 635.0 + 4.0) << label;
    }
}

// The flashes in gerbv. The settings file's coarser aperture arc deviation
// keeps the square-round macro's outline short enough for gerbv.
class AptThermalSquareGerber : public frame_ui::Fixture {
protected:
    // The override replaces the fixture's own set-up, so that is called explicitly. The deviation
    // is written before a test makes its first shape, so that it applies to the macros.
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        apt_test::engine();
        ini_write("Preferences", "Aper_Arc_Deviation", "0.0005");
    }
};

// Thresholding leaves pure black and white, so the mean is the lit fraction, and mean * width *
// height is the pixel count. Output that is not a number reads as 0 and fails the area comparison.
double aptsqo_lit_pixels(const std::string& png)
{
    std::string out = apt_test::capture(std::string(KORVEL_MAGICK) + " '" + png +
                                        "' -colorspace gray -threshold 50% -format '%[fx:mean*w*h]' info:");
    return std::atof(out.c_str());
}

// the part of a disc of radius r within |y| <= g
double aptsqo_disc_strip(double r, double g)
{
    // Integrates the chord 2 * sqrt(r * r - y * y) from -g to g. It needs r > 0 and 0 <= g <= r;
    // at g = r it gives the full disc. For r = 0.15 and g = 0.05 the result is about 0.02943.
    return 2.0 * (g * std::sqrt(r * r - g * g) + r * r * std::asin(g / r));
}

TEST_F(AptThermalSquareGerber, FlashesWithTheirAreas)
{
    if (std::string(KORVEL_GERBV).empty() || std::string(KORVEL_MAGICK).empty())
        GTEST_SKIP() << "gerbv or ImageMagick missing";
    const double dpi = 2000.0;
    const double pi = 3.14159265358979323846;
    // sizes in inches: 1 inch is 12,700,000 units
    struct Flash {
        const char* name;
        AptSqOracleCase shape;
        double area;
    };
    // Half the length of one side bar. The gap's edge runs 0.05 beside the diagonal and so meets
    // the inner side sqrt(2) * 0.05 short of the corner: 0.15 - 0.0707 = 0.0793.
    const double bar = 0.15 - std::sqrt(2.0) * 0.05;
    // The areas are in square inches: about 0.0634, 0.12, 0.1382 and 0.12. Turning a shape does
    // not change its area, so one value serves both angles.
    const Flash flashes[] = {
        // open corners at 45 degrees: four bars 0.1 wide
        {"square_open", {kAptThermalSquare, 6350000, 3810000, 1270000, 4, 1, 0, 45.0, 0.0, 4},
         4.0 * 2.0 * bar * 0.1},
        // plain gaps at 0 degrees: the frame less four bands 0.1 x 0.1
        {"square_plain", {kAptThermalSquare, 6350000, 3810000, 1270000, 4, 0, 0, 0.0, 0.0, 4},
         0.25 - 0.09 - 4.0 * 0.01},
        // a square 0.5 less a disc 0.3 and four half bars 0.1 wide
        {"square_round", {kAptThermalSqRound, 6350000, 3810000, 1270000, 4, 1, 0, 0.0, 0.0, 4},
         0.25 - pi * 0.15 * 0.15 - 4.0 * (0.1 * 0.25 - aptsqo_disc_strip(0.15, 0.05) / 2.0)},
        // 0.6 x 0.4, ring 0.1, open corners at 0: four bands 0.1 x 0.1
        {"rect_open", {kAptThermalRectangle, 7620000, 5080000, 1270000, 4, 1, 1270000, 0.0, 0.0, 4},
         0.24 - 0.08 - 4.0 * 0.01},
    };
    apt_test::Dir dir;
    AppState* app = state;
    for (const Flash& s : flashes)
        for (double angle : {0.0, 30.0}) {
            std::string label = std::string(s.name) + " at " + std::to_string(int(angle));
            AptSqOracleCase c = s.shape;
            c.angle = angle;
            Aperture* a = aptsqo_make(c);
            std::string path = dir.file(std::string(s.name) + std::to_string(int(angle)) + ".gbr");
            std::FILE* f = std::fopen(path.c_str(), "w");
            ASSERT_NE(f, nullptr);
            std::fputs("%FSLAX36Y36*%\n%MOIN*%\n", f);
            GbrMacroCtx* reg = am_registry_new();
            int status = 0;
            // The macro must precede the aperture definition that refers to it, so it is written
            // before its name is taken and printed.
            a->write_macro(app, f, reg, &status);
            EXPECT_EQ(status, 0) << label;
            char ad[kAptAdTextBytes];
            char* text = a->take_macro_name(app, 0, ad);
            ASSERT_NE(text, nullptr);
            ASSERT_STRNE(text, "") << label;
            std::fprintf(f, "%%ADD10%s*%%\nG01*\nD10*\nX0Y0D03*\nM02*\n", text);
            std::fclose(f);
            am_registry_free(reg);
            std::string png = path + ".png";
            std::string err = apt_test::capture(std::string(KORVEL_GERBV) + " -x png -D " +
                                                std::to_string(int(dpi)) + " -B 0 -b '#000000' -f '#FFFFFFFF' -o '" +
                                                png + "' '" + path + "' 2>&1");
            EXPECT_EQ(err.find("CRITICAL"), std::string::npos) << label << "\n" << err;
            EXPECT_EQ(err.find("WARNING"), std::string::npos) << label << "\n" << err;
            double lit = aptsqo_lit_pixels(png);
            // For square_plain this is 0.12 * 2000 * 2000 = 480000 pixels, with 4800 allowed
            // either way.
            double expected = s.area * dpi * dpi;
            EXPECT_NEAR(lit, expected, expected * 0.01) << label;
            apt_delete(a);
        }
}


// A custom aperture on a CAP of one round-ended line: its macro flashes a
// bar with round caps.
TEST_F(AptThermalSquareGerber, CustomFlashesItsCap)
{
    if (std::string(KORVEL_GERBV).empty() || std::string(KORVEL_MAGICK).empty())
        GTEST_SKIP() << "gerbv or ImageMagick missing";
    const double dpi = 2000.0;
    const double pi = 3.14159265358979323846;
    // Both apertures made in the loop refer to this one cap, so it must outlive them and is freed
    // after the loop.
    CapRec* cap = cap_new("aptsqo_bar");
    DrawAttr attr{nullptr, -1, 0x80, 1270000};  // 0.1 inch wide
    ListHead* v = vtx_list_new();
    vtx_append(v, -2540000, 0, 0);
    vtx_append(v, 2540000, 0, 0);
    itm_line_append(cap->geometry, v, &attr);
    apt_test::Dir dir;
    for (double angle : {0.0, 30.0}) {
        std::string label = "custom at " + std::to_string(int(angle));
        Aperture* a = apt_create(kAptCustom);
        a->set_cap(cap);
        a->set_rotation(angle);
        std::string path = dir.file("custom" + std::to_string(int(angle)) + ".gbr");
        std::FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("%FSLAX36Y36*%\n%MOIN*%\n", f);
        GbrMacroCtx* reg = am_registry_new();
        int status = 0;
        a->write_macro(state, f, reg, &status);
        EXPECT_EQ(status, 0) << label;
        char ad[kAptAdTextBytes];
        char* text = a->take_macro_name(state, 0, ad);
        ASSERT_STRNE(text, "") << label;
        std::fprintf(f, "%%ADD10%s*%%\nG01*\nD10*\nX0Y0D03*\nM02*\n", text);
        std::fclose(f);
        am_registry_free(reg);
        std::string png = path + ".png";
        std::string err = apt_test::capture(std::string(KORVEL_GERBV) + " -x png -D " + std::to_string(int(dpi)) +
                                            " -B 0 -b '#000000' -f '#FFFFFFFF' -o '" + png + "' '" + path + "' 2>&1");
        EXPECT_EQ(err.find("CRITICAL"), std::string::npos) << label << "\n" << err;
        EXPECT_EQ(err.find("WARNING"), std::string::npos) << label << "\n" << err;
        // The line is 0.4 inch long and 0.1 wide, and its two round ends together make one disc of
        // radius 0.05. That gives about 0.04785 square inches, or 191416 pixels.
        double expected = (0.4 * 0.1 + pi * 0.05 * 0.05) * dpi * dpi;
        EXPECT_NEAR(aptsqo_lit_pixels(png), expected, expected * 0.01) << label;
        apt_delete(a);
    }
    cap_free(state, cap);
}

}  // namespace
