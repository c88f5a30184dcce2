// The etching checks through a check frame whose region hook serves a
// polygon list: acid traps in notches just sharper and just blunter than
// the angle, none in a right-angled corner; slivers in a neck narrower than
// the width and none in one wider; the same on a negative copy of the
// copper; the corner filter and corner markers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "polyiter_fixture.h"
#include "python_oracle.h"
#include "sas_dffcheck.h"
#include "sas_order.h"
#include "sas_polylist.h"
#include "tie_restore.h"

namespace {

using pit::Pt;

DBD_GeomHdr* EcPoly(const std::vector<Pt>& pts)
{
    DB_Poly* p = DB_Poly::CreateTemp(static_cast<long>(pts.size()), 0);
    for (size_t i = 0; i < pts.size(); ++i) {
        p->GetPoint(static_cast<long>(i))->x = static_cast<int32_t>(pts[i].x);
        p->GetPoint(static_cast<long>(i))->y = static_cast<int32_t>(pts[i].y);
    }
    for (size_t i = 0; i < pts.size(); ++i)
        if (pts[i].r)
            p->InsertArc(static_cast<long>(i), SYS_Point(pts[i].cx, pts[i].cy), pts[i].r);
    p->SetFilledFlag(1);
    return p;
}

// A check section of one layer: the region is the union of its copper (as
// the area engine lists it), the errors are counted and kept as rings.
// Layer 2 is served from `pads`; with `asListed` the polygons are served as
// given (an outline, then its voids, clockwise), as the engine lists them.
struct EcSection : DFF_Check {
    std::vector<std::vector<Pt>> copper;
    std::vector<std::vector<Pt>> pads;
    int asListed = 0;
    int negative = 0;
    // Layer 1 negative, `copper` what is drawn on it (where copper is not):
    // the region is its complement, reaching outward, traced as the rule
    // database's section traces it.
    int drawnNegative = 0;
    std::vector<std::vector<Pt>> errors;

    int SetRegion(long layer, SYS_Box*) override
    {
        const std::vector<std::vector<Pt>>& src = layer == 2 ? pads : copper;
        DBD_GeomHdr* in = nullptr;
        for (auto it = src.rbegin(); it != src.rend(); ++it) {
            DBD_GeomHdr* p = EcPoly(*it);
            SAS_SetListNext(p, in);
            in = p;
        }
        if (drawnNegative && layer != 2) {
            area.SetInput(1, 1, 1);
            area.SetInput(0, 0, 1);
            for (DBD_GeomHdr* p = in; p; p = SAS_ListNext(p))
                area.AddPolygon(p, 0, 0, 0);
            InverseArea(area.tempList);
            area.level0 = 1;
            area.CrossArea();
            regionList = area.resultList;
            area.resultList = nullptr;
            SAS_DeleteList(area.tempList);
            area.tempList = nullptr;
            area.level0 = 0;
            SAS_DeleteList(in);
            negativeLayer = 1;
            return 1;
        }
        if (asListed) {
            for (DBD_GeomHdr* p = in; p; p = SAS_ListNext(p))
                p->SetClockwiseFlag(p != in && !asListedOutline(p));
            regionList = in;
        } else {
            regionList = in ? Merge(in, nullptr) : nullptr;
            SAS_DeleteList(in);
        }
        negativeLayer = negative;
        return 1;
    }
    // An outline is counter-clockwise.
    static int asListedOutline(DBD_GeomHdr* p)
    {
        const std::vector<Pt> v = pit::Read(p);
        double a = 0;
        for (size_t i = 0; i + 1 < v.size(); ++i)
            a += double(v[i].x) * v[i + 1].y - double(v[i + 1].x) * v[i].y;
        return a > 0;
    }
    int WriteErrors() override
    {
        int n = 0;
        errors.clear();
        for (DBD_GeomHdr* g = errorList; g; g = SAS_ListNext(g), ++n)
            errors.push_back(pit::Read(g));
        SAS_DeleteList(errorList);
        SAS_DeleteList(regionList);
        SAS_DeleteList(maskRegionList);
        errorList = regionList = maskRegionList = nullptr;
        return n;
    }
};

// A 40000 square with a V notch of the given opening (degrees) cut down
// from the middle of its top edge, 15000 deep unless given.
std::vector<Pt> EcNotched(double opening, long depth = 15000)
{
    const double half = double(depth) * std::tan(opening * M_PI / 360.0);
    const long h = std::lround(half);
    return pit::Corners({{0, 0}, {40000, 0}, {40000, 40000}, {20000 + h, 40000}, {20000, 40000 - depth},
                         {20000 - h, 40000}, {0, 40000}, {0, 0}});
}

constexpr long kEcDegree = 1800000;

// Each case: "C kind grow reach", the copper "P" and the candidates "E".
// Prints, per case, the area of the candidates outside shapely's
// morphology (closing less the copper for traps, kind 0; copper less its
// opening for slivers, kind 1), widened by 5 units.
const char* const kEcOracle = R"PY(
import sys
from shapely.geometry import Polygon
from shapely.ops import unary_union
case = None
def finish(c):
    if c is None:
        return
    kind, g, R, P, E = c
    cu = unary_union([Polygon(r) for r in P])
    if kind == 0:
        zone = cu.buffer(g, resolution=64).buffer(-R, resolution=64).difference(cu)
    else:
        zone = cu.difference(cu.buffer(-g, resolution=64).buffer(R, resolution=64))
    zone = zone.buffer(5)
    out = sum(Polygon(r).difference(zone).area for r in E)
    print('%.3f' % out)
for l in open(sys.argv[1]).read().split('\n'):
    if not l:
        continue
    f = l.split()
    if f[0] == 'C':
        finish(case)
        case = [int(f[1]), float(f[2]), float(f[3]), [], []]
        continue
    v = [float(x) for x in f[1:]]
    case[3 if f[0] == 'P' else 4].append(list(zip(v[0::2], v[1::2])))
)PY";

std::string EcRings(char tag, const std::vector<std::vector<Pt>>& rings)
{
    std::ostringstream o;
    for (const auto& r : rings) {
        o << tag;
        for (const oracle::DPoint& p : pit::Densify(r))
            o << ' ' << p.x << ' ' << p.y;
        o << '\n';
    }
    return o.str();
}

// The candidates of each case lie inside shapely's morphology.
void EcExpectInsideMorphology(const std::string& cases, int count)
{
    if (!oracle::HavePython())
        return;
    const std::string out = oracle::RunPython(kEcOracle, cases + "C 0 0 0\n");
    std::istringstream in(out);
    double outside = 0;
    int seen = 0;
    while (in >> outside) {
        EXPECT_LE(outside, 1.0) << "case " << seen;
        ++seen;
    }
    EXPECT_EQ(seen, count) << out;
}

TEST(EtchChecks, AcidTrapsAreNotchesSharperThanTheAngle)
{
    pit::Scope s;
    TieTableRestore tie;
    struct Row {
        const char* name;
        std::vector<Pt> copper;
        long size, angle;
        long traps;
        double lenRatio = 0.9;
    };
    const std::vector<Row> rows = {
        {"30 degree notch", EcNotched(30), 2000, 45 * kEcDegree, 1},
        {"40 degree notch, limit 45", EcNotched(40), 2000, 45 * kEcDegree, 1},
        {"50 degree notch, limit 45", EcNotched(50), 2000, 45 * kEcDegree, 0},
        {"right-angled inner corner",
         pit::Corners({{0, 0}, {40000, 0}, {40000, 20000}, {20000, 20000}, {20000, 40000}, {0, 40000}, {0, 0}}), 2000,
         45 * kEcDegree, 0},
        {"plain square", pit::Corners({{0, 0}, {40000, 0}, {40000, 40000}, {0, 40000}, {0, 0}}), 2000,
         45 * kEcDegree, 0},
        // A shallow notch leaves a trap shorter than the perimeter limit,
        // unless the perimeter test is off.
        {"shallow 30 degree notch", EcNotched(30, 1000), 2000, 45 * kEcDegree, 0},
        {"shallow 30 degree notch, no perimeter test", EcNotched(30, 1000), 2000, 45 * kEcDegree, 1, 0.0},
    };
    std::string cases;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EcSection c;
        c.copper = {r.copper};
        c.SetLenRatio(const_cast<double&>(r.lenRatio));
        EXPECT_EQ(c.FindAcidTraps(1, nullptr, r.size, r.angle), r.traps);
        cases += "C 0 996 1016\n" + EcRings('P', c.copper) + EcRings('E', c.errors);
        EXPECT_EQ(c.grow1, 996);
        EXPECT_EQ(c.reach1, 1016);
        // Angles beyond 100 units lose 100 of them.
        EXPECT_DOUBLE_EQ(c.angle1, (45 * kEcDegree - 100) * M_PI / 324000000.0);
        // Each trap lies in the notch, below the top edge and near the tip.
        for (const auto& ring : c.errors)
            for (const Pt& p : ring) {
                EXPECT_GE(p.y, 25000 - 50);  // the deepest notch's tip
                EXPECT_LE(p.y, 40000);
            }
    }
    EcExpectInsideMorphology(cases, static_cast<int>(rows.size()));
    // No region: nothing to report.
    EcSection none;
    EXPECT_EQ(none.FindAcidTraps(1, nullptr, 2000, 0), 0);
    EXPECT_EQ(none.lenLimit1, 996 * 0.9);  // angle 0: the plain limit
}

TEST(EtchChecks, SliversAreNecksNarrowerThanTheWidth)
{
    pit::Scope s;
    TieTableRestore tie;
    // Two 20000 pads joined by a neck 10000 long.
    const auto dumbbell = [](long neck) {
        const long lo = 10000 - neck / 2, hi = 10000 + neck / 2;
        return pit::Corners({{0, 0}, {20000, 0}, {20000, lo}, {30000, lo}, {30000, 0}, {50000, 0}, {50000, 20000},
                             {30000, 20000}, {30000, hi}, {20000, hi}, {20000, 20000}, {0, 20000}, {0, 0}});
    };
    struct Row {
        const char* name;
        std::vector<std::vector<Pt>> copper;
        long width;
        long slivers;
    };
    const std::vector<Row> rows = {
        {"neck 1600 wide, width 2000", {dumbbell(1600)}, 2000, 1},
        {"neck 2400 wide, width 2000", {dumbbell(2400)}, 2000, 0},
        {"neck 1800 wide, width 2000", {dumbbell(1800)}, 2000, 1},
        {"neck 2200 wide, width 2000", {dumbbell(2200)}, 2000, 0},
        {"a lone strip narrower than the width",
         {pit::Corners({{0, 0}, {10000, 0}, {10000, 1500}, {0, 1500}, {0, 0}})}, 2000, 1},
    };
    std::string cases;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EcSection c;
        c.copper = r.copper;
        EXPECT_EQ(c.FindSlivers(1, nullptr, r.width), r.slivers);
        cases += "C 1 996 1016\n" + EcRings('P', c.copper) + EcRings('E', c.errors);
        EXPECT_EQ(c.grow2, 996);
        // A sliver of the neck lies between the pads.
        if (r.slivers && r.copper.front().size() > 5)
            for (const Pt& p : c.errors.front()) {
                EXPECT_GE(p.x, 20000 - 1100);
                EXPECT_LE(p.x, 30000 + 1100);
            }
    }
    EcExpectInsideMorphology(cases, static_cast<int>(rows.size()));
}

// A negative copy of the copper (drawn: a frame whose void is the copper,
// the layer negative) finds the traps and slivers of the plain layer, in
// the same places; the frame's hole adds none.
TEST(EtchChecks, ANegativeCopyFindsWhatThePlainLayerFinds)
{
    pit::Scope s;
    TieTableRestore tie;
    const auto dumbbell = [](long neck) {
        const long lo = 10000 - neck / 2, hi = 10000 + neck / 2;
        return pit::Corners({{0, 0}, {20000, 0}, {20000, lo}, {30000, lo}, {30000, 0}, {50000, 0}, {50000, 20000},
                             {30000, 20000}, {30000, hi}, {20000, hi}, {20000, 20000}, {0, 20000}, {0, 0}});
    };
    const auto drawn = [](std::vector<Pt> copper) {
        std::reverse(copper.begin(), copper.end());
        return std::vector<std::vector<Pt>>{
            pit::Corners({{-20000, -20000}, {80000, -20000}, {80000, 80000}, {-20000, 80000}, {-20000, -20000}}),
            copper};
    };
    struct Row {
        const char* name;
        std::vector<Pt> copper;
        int sliver;  // 0: acid traps at 45 degrees, 1: slivers
        long found;
    };
    const std::vector<Row> rows = {
        {"30 degree notch", EcNotched(30), 0, 1},
        {"50 degree notch", EcNotched(50), 0, 0},
        {"neck 1600 wide", dumbbell(1600), 1, 1},
        {"neck 2400 wide", dumbbell(2400), 1, 0},
    };
    for (const Row& r : rows) {
        std::vector<std::vector<std::vector<Pt>>> found;
        for (int negative : {0, 1}) {
            SCOPED_TRACE(std::string(r.name) + (negative ? ", negative copy" : ""));
            EcSection c;
            c.drawnNegative = negative;
            c.copper = negative ? drawn(r.copper) : std::vector<std::vector<Pt>>{r.copper};
            const long n =
                r.sliver ? c.FindSlivers(1, nullptr, 2000) : c.FindAcidTraps(1, nullptr, 2000, 45 * kEcDegree);
            EXPECT_EQ(n, r.found);
            EXPECT_EQ(c.negativeLayer, negative);
            found.push_back(c.errors);
        }
        // the same candidates, within a unit
        ASSERT_EQ(found[0].size(), found[1].size()) << r.name;
        for (size_t i = 0; i < found[0].size(); ++i) {
            double a = 0, b = 0;
            for (int k = 0; k < 2; ++k) {
                const std::vector<Pt>& v = found[size_t(k)][i];
                double& sum = k ? b : a;
                for (size_t j = 0; j + 1 < v.size(); ++j)
                    sum += double(v[j].x) * v[j + 1].y - double(v[j + 1].x) * v[j].y;
            }
            EXPECT_NEAR(std::fabs(a), std::fabs(b), 0.01 * std::fabs(a) + 1000) << r.name;
        }
    }
}

TEST(EtchChecks, CornerFilterAndCornerMarkers)
{
    pit::Scope s;
    TieTableRestore tie;
    // A triangle (counter-clockwise) with corners of 30, 60 and 90 degrees.
    const long b = 10000, hgt = std::lround(10000 * std::tan(M_PI / 6));
    DBD_GeomHdr* tri = EcPoly(pit::Corners({{0, 0}, {b, 0}, {b, hgt}, {0, 0}}));
    const double c45 = std::cos(M_PI - M_PI / 4);
    EXPECT_EQ(CornerFilter(tri, c45, 1000, 1), 1);  // the 30 degree corner
    EXPECT_EQ(CornerFilter(tri, c45, 1000, 0), 1);  // no sharp right turn, but three bends
    EXPECT_EQ(CornerFilter(nullptr, c45, 1000, 1), 0);
    // A quarter disc whose arc has the erosion radius: the arc gives no
    // corner, which leaves one bend and nothing sharp: dropped. With another
    // erosion radius the arc's ends are bends too.
    DBD_GeomHdr* sector = EcPoly({pit::P(0, 0), pit::A(1000, 0, 0, 0, 1000), pit::P(0, 1000), pit::P(0, 0)});
    EXPECT_EQ(CornerFilter(sector, c45, 1000, 1), 0);
    EXPECT_EQ(CornerFilter(sector, c45, 1060, 1), 0);
    EXPECT_EQ(CornerFilter(sector, c45, 3000, 1), 1);
    DFF_Check c;
    DBD_GeomHdr* markers = nullptr;
    double angle = M_PI / 4;
    EXPECT_EQ(c.CheckMinAngle(tri, angle, &markers), 1);
    ASSERT_NE(markers, nullptr);
    const std::vector<Pt> m = pit::Read(markers);
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[0], pit::P(0, 0));  // the 30 degree corner
    EXPECT_EQ(m[3], pit::P(0, 0));
    EXPECT_EQ(m[1].r, 381000);
    angle = -M_PI / 4;  // right turns: none in a counter-clockwise triangle
    EXPECT_EQ(c.CheckMinAngle(tri, angle, &markers), 0);
    angle = M_PI / 2.5;  // 72 degrees: the 30 and 60 degree corners
    EXPECT_EQ(c.CheckMinAngle(tri, angle, nullptr), 2);
    SAS_DeleteList(markers);
    tri->Delete();
    sector->Delete();
}

TEST(VoidChecks, PinHolesAreVoidsThatCloseWhenTheCopperGrows)
{
    pit::Scope s;
    TieTableRestore tie;
    // A copper square with voids: a circle of radius 40 in two halves across
    // a horizontal chord, a 100 square, a circle of radius 60 across an
    // oblique chord and a 1000 square.
    const std::vector<std::vector<Pt>> copper = {
        pit::Corners({{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}, {0, 0}}),
        {pit::A(1960, 2000, 2000, 2000, -40), pit::A(2040, 2000, 2000, 2000, -40), pit::P(1960, 2000)},
        pit::Corners({{5000, 5000}, {5000, 5100}, {5100, 5100}, {5100, 5000}, {5000, 5000}}),
        {pit::A(2958, 1958, 3000, 2000, -60), pit::A(3042, 2042, 3000, 2000, -60), pit::P(2958, 1958)},
        pit::Corners({{7000, 7000}, {7000, 8000}, {8000, 8000}, {8000, 7000}, {7000, 7000}}),
    };
    struct Row {
        long size, g, holes;
    };
    const Row rows[] = {{8, 0, 4}, {9, 0, 4}, {10, 1, 0}, {68, 30, 0}, {86, 39, 0}, {88, 40, 1},
                        {100, 46, 1}, {108, 50, 2}, {138, 65, 3}};
    for (const Row& r : rows) {
        SCOPED_TRACE("size " + std::to_string(r.size));
        EcSection c;
        c.copper = copper;
        c.asListed = 1;
        EXPECT_EQ(c.FindPinHoles(1, nullptr, r.size), r.holes);
        EXPECT_EQ(c.grow2, r.g);
        EXPECT_EQ(c.area.level0, 0);
    }
    // The circle across its chord: a pin hole from g 40 on.
    DBD_GeomHdr* circle = EcPoly(copper[1]);
    EXPECT_EQ(TwoArcVoidTest(circle, 40), 1);
    EXPECT_EQ(TwoArcVoidTest(circle, 39), 0);
    DBD_GeomHdr* upright = EcPoly({pit::A(0, -40, 0, 0, -40), pit::A(0, 40, 0, 0, -40), pit::P(0, -40)});
    EXPECT_EQ(TwoArcVoidTest(upright, 40), 1);
    EXPECT_EQ(TwoArcVoidTest(upright, 39), 0);
    DBD_GeomHdr* oblique = EcPoly(copper[3]);
    EXPECT_EQ(TwoArcVoidTest(oblique, 100), -1);
    circle->Delete();
    upright->Delete();
    oblique->Delete();
    EcSection none;
    EXPECT_EQ(none.FindPinHoles(1, nullptr, 100), 0);
}

TEST(VoidChecks, SilkscreenCloserThanTheClearanceToAPad)
{
    pit::Scope s;
    TieTableRestore tie;
    struct Row {
        const char* name;
        long gap;  // from the silkscreen line to the pad
        long clearance;
        long errors;
    };
    const Row rows[] = {{"300 from the pad, clearance 1000", 300, 1000, 1},
                        {"600 from the pad, clearance 1000", 600, 1000, 0},
                        {"on the pad", -100, 100, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EcSection c;
        c.pads = {pit::Corners({{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}, {0, 0}}),
                  pit::Corners({{10000, 0}, {12000, 0}, {12000, 2000}, {10000, 2000}, {10000, 0}})};
        const long x = 2000 + r.gap;
        c.copper = {pit::Corners({{x, -1000}, {x + 200, -1000}, {x + 200, 3000}, {x, 3000}, {x, -1000}})};
        EXPECT_EQ(c.FindSilkScreenOverPads(1, 2, r.clearance), r.errors);
        EXPECT_EQ(c.maskRegionList, nullptr);
        EXPECT_EQ(c.area.level1, 1);
        for (const auto& ring : c.errors)
            for (const Pt& p : ring) {
                EXPECT_LE(p.x, 2000);  // over the first pad only
                EXPECT_GE(p.x, x - c.grow1 - 1);
            }
    }
    // No pads: nothing, and the silkscreen region is not kept.
    EcSection c;
    c.copper = {pit::Corners({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}})};
    EXPECT_EQ(c.FindSilkScreenOverPads(1, 2, 1000), 0);
    EXPECT_EQ(c.regionList, nullptr);
}

}  // namespace
