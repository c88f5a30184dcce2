// The solder-bridge and starved-thermal checks through a check frame whose
// hooks serve polygon lists: pads bridging in one mask opening and not in
// two, gaps just below and above the size, a notch of one pad; the two list
// filters on their own; thermal windows uncovered by voids, crossings and
// missing copper, counted per thermal; both on negative copies and with a
// check box cutting a feature.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <unistd.h>
#include <sstream>
#include <string>
#include <vector>

#include "lcc_array.h"
#include "area_rings_fixture.h"
#include "polyiter_fixture.h"
#include "python_oracle.h"
#include "sas_dffcheck.h"
#include "sas_order.h"
#include "sas_polylist.h"
#include "sas_scan.h"
#include "sdb_group.h"
#include "sdb_profiler.h"
#include "tie_restore.h"

namespace {

using pit::Pt;
using arf::Ring;

// The same box traced clockwise: a void.
Ring BcHole(long x0, long y0, long x1, long y1)
{
    return arf::Box(x0, y0, x1, y1, 1);
}

// A check section: copper (layer 1) and mask openings or pads (layer 2) united by
// the frame, or served as listed (outlines followed by their voids); the
// thermal windows in groups, one per thermal, as a list or as the entries
// of a window query. Errors are kept as rings with the group they link to.
// With `drawnNegative` layer 1 is a negative layer whose rings are what is
// drawn (where copper is not): its region is their complement, traced as
// the rule database's section traces it (drawn data counted against the
// outside's 1), reaching outward.
struct BcSection : DFF_Check {
    std::vector<Ring> copper, mask;
    std::vector<std::vector<Ring>> thermals;
    int asListed = 0, negative = 0, viaQuery = 0, clipToBox = 0, drawnNegative = 0;
    std::vector<Ring> errors;
    std::vector<SYS_GeomNode*> errorGroups;
    std::vector<DB_GeomGroup*> groups;
    std::vector<DBD_GeomHdr*> windows;
    SAS_Scan* windowScan = nullptr;

    ~BcSection() override
    {
        delete windowScan;
        for (DB_GeomGroup* g : groups)
            g->Delete();
    }
    DBD_GeomHdr* Serve(const std::vector<Ring>& rings)
    {
        DBD_GeomHdr* in = rings.empty() ? nullptr : arf::List(rings);
        if (asListed || !in)
            return in;
        DBD_GeomHdr* r = Merge(in, nullptr);
        SAS_DeleteList(in);
        return r;
    }
    // With clipToBox, what lies in the box, as a window query serves it.
    DBD_GeomHdr* Clip(DBD_GeomHdr* l, SYS_Box* box)
    {
        if (!clipToBox || !box || !l)
            return l;
        SYS_Box b = *box;
        DBD_GeomHdr* bp = BoxToPoly(b);
        return Cross(&l, &bp);
    }
    DBD_GeomHdr* Complement(const std::vector<Ring>& drawn)
    {
        DBD_GeomHdr* in = arf::List(drawn);
        area.SetInput(1, 1, 1);
        area.SetInput(0, 0, 1);
        for (DBD_GeomHdr* g = in; g; g = SAS_ListNext(g))
            area.AddPolygon(g, 0, 0, 0);
        InverseArea(area.tempList);
        area.level0 = 1;
        area.CrossArea();
        DBD_GeomHdr* r = area.resultList;
        area.resultList = nullptr;
        SAS_DeleteList(area.tempList);
        area.tempList = nullptr;
        area.level0 = 0;
        SAS_DeleteList(in);
        return r;
    }
    int SetRegion(long layer, SYS_Box* box) override
    {
        if (drawnNegative && layer != 2) {
            regionList = copper.empty() ? nullptr : Complement(copper);
            negativeLayer = 1;
            return 1;
        }
        regionList = Clip(Serve(layer == 2 ? mask : copper), box);
        negativeLayer = negative;
        return 1;
    }
    int SetMaskRegion(long, SYS_Box* box) override
    {
        maskRegionList = Clip(Serve(mask), box);
        return 1;
    }
    int SetThermalRegions(long, SYS_Box*) override
    {
        thermalList = nullptr;
        thermalSlot = ArrSlice{};
        if (groups.empty())
            for (const std::vector<Ring>& t : thermals) {
                DB_GeomGroup* g = DB_GeomGroup::CreateTemp(0, static_cast<long>(t.size()));
                for (const Ring& r : t) {
                    DBD_GeomHdr* w = arf::Poly(r);
                    ODB_GeomGroupIter it(&g->GetNode());
                    it.AddGroupToTail(&w->GetNode(), nullptr, 0);
                    w->GetNode().SetRoot(&g->GetNode());
                    windows.push_back(w);
                }
                g->GetNode().SetIndex(static_cast<int16_t>(g->GetItmCount()));
                groups.push_back(g);
            }
        if (windows.empty())
            return 0;
        for (size_t i = 0; i < windows.size(); ++i)
            SAS_SetListNext(windows[i], i + 1 < windows.size() ? windows[i + 1] : nullptr);
        if (!viaQuery) {
            thermalList = windows.front();
            return 1;
        }
        if (!windowScan) {
            windowScan = new SAS_Scan(0);
            InitScan(windowScan, windows.front(), 0);
        }
        SYS_Box box(SYS_Point(-1000000, -1000000), SYS_Point(1000000, 1000000));
        int count = 0;
        GetIters(&box, windowScan, count);
        thermalSlot = crossSlot;
        thermalSlot.count = count;
        return 1;
    }
    int WriteErrors() override
    {
        errors = arf::Read(errorList);
        errorGroups.clear();
        for (DBD_GeomHdr* g = errorList; g; g = SAS_ListNext(g))
            errorGroups.push_back(g->GetNode().GetRoot());
        SAS_DeleteList(errorList);
        SAS_DeleteList(regionList);
        SAS_DeleteList(maskRegionList);
        errorList = regionList = maskRegionList = nullptr;
        thermalList = nullptr;
        return static_cast<int>(errors.size());
    }
};

// Per case "C grow reach", the exposed copper "P" and the errors "E":
// each outline less its voids; prints the area of the errors outside shapely's gaps (the copper closed
// by grow and reach, less the copper) widened by the 20-unit overlap and 5
// units of slack, then the area of the errors inside the copper.
const char* const kBcOracle = R"PY(
import sys
from shapely.geometry import Polygon
from shapely.ops import unary_union
case = None
def finish(c):
    if c is None:
        return
    g, R, P, E = c
    cu = area(P)
    zone = cu.buffer(g, resolution=64).buffer(-R, resolution=64).difference(cu).buffer(25)
    e = area(E)
    print('%.3f %.3f' % (e.difference(zone).area, e.intersection(cu.buffer(-25)).area))
for l in open(sys.argv[1]).read().split('\n'):
    if not l:
        continue
    f = l.split()
    if f[0] == 'C':
        finish(case)
        case = [float(f[1]), float(f[2]), [], []]
        continue
    v = [float(x) for x in f[1:]]
    case[2 if f[0] == 'P' else 3].append(list(zip(v[0::2], v[1::2])))
finish(case)
)PY";

TEST(BridgeChecks, PadsCloserThanTheSizeInOneOpeningBridge)
{
    pit::Scope s;
    TieTableRestore tie;
    // 1000 pads on one row, the given gaps between them.
    const auto row = [](std::vector<long> gaps) {
        std::vector<Ring> pads;
        long x = 0;
        pads.push_back(arf::Box(x, 0, x + 1000, 1000));
        for (long g : gaps) {
            x += 1000 + g;
            pads.push_back(arf::Box(x, 0, x + 1000, 1000));
        }
        return pads;
    };
    // A pad with a 300-wide slot 600 deep cut into its top.
    const Ring notched = pit::Corners({{0, 0}, {1000, 0}, {1000, 1000}, {650, 1000}, {650, 400}, {350, 400},
                                       {350, 1000}, {0, 1000}, {0, 0}});
    struct Row {
        const char* name;
        std::vector<Ring> copper, mask;
        long size, bridges;
    };
    const std::vector<Row> rows = {
        {"gap 300 in one opening", row({300}), {arf::Box(-500, -500, 3000, 1500)}, 1000, 1},
        {"gap 300, each pad in its own opening", row({300}),
         {arf::Box(-100, -100, 1100, 1100), arf::Box(1200, -100, 2400, 1100)}, 1000, 0},
        {"gap 1000, size 1200", row({1000}), {arf::Box(-500, -500, 3500, 1500)}, 1200, 1},
        {"gap 1000, size 800", row({1000}), {arf::Box(-500, -500, 3500, 1500)}, 800, 0},
        {"three pads, gaps 300 and 400", row({300, 400}), {arf::Box(-500, -500, 4500, 1500)}, 1000, 2},
        {"three pads, gaps 300 and 3000", row({300, 3000}), {arf::Box(-500, -500, 6500, 1500)}, 1000, 1},
        {"notch in one pad, the other far", {notched, arf::Box(5000, 0, 6000, 1000)}, {arf::Box(-500, -500, 6500, 1500)},
         1000, 0},
        {"opening over one pad and half the other", row({300}), {arf::Box(-500, -500, 1800, 1500)}, 1000, 1},
        {"opening over one pad only", row({300}), {arf::Box(-500, -500, 1200, 1500)}, 1000, 0},
        // A ring with an island in its void: two pieces of copper; the void
        // goes with its outline.
        {"island 300 inside a ring's void",
         {arf::Box(0, 0, 4000, 4000), BcHole(1000, 1000, 3000, 3000), arf::Box(1300, 1300, 2700, 2700)},
         {arf::Box(-500, -500, 4500, 4500)}, 1000, 2},
    };
    std::string cases;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        BcSection c;
        c.copper = r.copper;
        c.mask = r.mask;
        c.asListed = 1;
        EXPECT_EQ(c.FindSolderBridges(1, 2, nullptr, r.size), r.bridges);
        EXPECT_EQ(c.grow1, static_cast<long>(r.size * 0.5 - 4.0));
        EXPECT_EQ(c.reach1, c.grow1 + 20);
        EXPECT_EQ(c.area.level1, 1);
        // The exposed copper for the oracle: the pads within the openings.
        BcSection e;
        DBD_GeomHdr* cu = arf::List(r.copper);
        DBD_GeomHdr* mk = arf::List(r.mask);
        DBD_GeomHdr* exposed = e.Cross(cu, mk);
        std::ostringstream head;
        head << "C " << c.grow1 << ' ' << c.reach1 << '\n';
        cases += head.str() + arf::Rings('P', arf::Read(exposed)) + arf::Rings('E', c.errors);
        SAS_DeleteList(exposed);
        SAS_DeleteList(cu);
        SAS_DeleteList(mk);
    }
    if (!oracle::HavePython())
        return;
    std::istringstream in(oracle::RunPython(std::string(arf::kAreaPy) + kBcOracle, cases));
    double outside = 0, inside = 0;
    int seen = 0;
    while (in >> outside >> inside) {
        EXPECT_LE(outside, 1.0) << rows[static_cast<size_t>(seen)].name;
        EXPECT_LE(inside, 1.0) << rows[static_cast<size_t>(seen)].name;
        ++seen;
    }
    EXPECT_EQ(seen, static_cast<int>(rows.size()));
}

// The copper as a negative copy (drawn: a frame whose voids are the pads,
// the layer negative) and a check box cutting a feature give the counts of
// the plain layer.
TEST(BridgeChecks, NegativeCopyAndABoxCuttingAPad)
{
    pit::Scope s;
    TieTableRestore tie;
    const std::vector<Ring> pads = {arf::Box(0, 0, 1000, 1000), arf::Box(1300, 0, 2300, 1000)};
    const std::vector<Ring> far = {arf::Box(0, 0, 1000, 1000), arf::Box(3300, 0, 4300, 1000)};
    const auto negative = [](const std::vector<Ring>& rings) {
        std::vector<Ring> v = {arf::Box(-5000, -5000, 10000, 5000)};
        for (const Ring& r : rings)
            v.push_back(Ring(r.rbegin(), r.rend()));
        return v;
    };
    struct Row {
        const char* name;
        std::vector<Ring> copper;
        int neg;
        SYS_Box box;
        long bridges;
    };
    const SYS_Box all(SYS_Point(-3000, -3000), SYS_Point(9000, 4000));
    const std::vector<Row> rows = {
        {"plain", pads, 0, all, 1},
        {"negative copy", negative(pads), 1, all, 1},
        {"negative copy, gap 2300", negative(far), 1, all, 0},
        {"box cutting the second pad", pads, 0, SYS_Box(SYS_Point(-3000, -3000), SYS_Point(1800, 4000)), 1},
        {"box cutting the first pad only", pads, 0, SYS_Box(SYS_Point(-3000, -3000), SYS_Point(500, 4000)), 0},
        {"box between the pads", pads, 0, SYS_Box(SYS_Point(1050, -3000), SYS_Point(1250, 4000)), 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        BcSection c;
        c.copper = r.copper;
        c.mask = {arf::Box(-500, -500, 5000, 1500)};
        c.asListed = 1;
        c.drawnNegative = r.neg;
        c.clipToBox = 1;
        SYS_Box box = r.box;
        EXPECT_EQ(c.FindSolderBridges(1, 2, &box, 1000), r.bridges);
        // Errors lie in the gap, within the box.
        for (const Ring& e : c.errors)
            for (const Pt& p : e) {
                EXPECT_GE(p.x, std::max<long>(box.lowerLeft.x, 1000) - 25);
                EXPECT_LE(p.x, std::min<long>(box.upperRight.x, 1300) + 25);
            }
    }
}

// Two pads grown by 496 meet where their corner arcs cross, above and
// below the gap, not at the circles' other meeting points.
TEST(BridgeChecks, GrownPadsMeetWhereTheirCornerArcsCross)
{
    pit::Scope s;
    TieTableRestore tie;
    DFF_Check c;
    DBD_GeomHdr* pads = arf::List({arf::Box(0, 0, 1000, 1000), arf::Box(1300, 0, 2300, 1000)});
    DBD_GeomHdr* grown = c.Expand(pads, 496, 0, 0);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(SAS_ListNext(grown), nullptr);
    int meetings = 0;
    for (const Pt& p : pit::Read(grown))
        if (p.x == 1150) {
            ++meetings;
            // sqrt(496^2 - 150^2) = 472.8 beyond the pads' edges.
            EXPECT_TRUE(std::labs(p.y - 1473) <= 1 || std::labs(p.y + 473) <= 1) << p.y;
        }
    EXPECT_EQ(meetings, 2);
    SAS_DeleteList(grown);
    SAS_DeleteList(pads);
}

TEST(BridgeChecks, EmptyRegionsGiveNothingAndKeepNothing)
{
    pit::Scope s;
    TieTableRestore tie;
    BcSection noMask;
    noMask.copper = {arf::Box(0, 0, 1000, 1000), arf::Box(1300, 0, 2300, 1000)};
    EXPECT_EQ(noMask.FindSolderBridges(1, 2, nullptr, 1000), 0);
    EXPECT_EQ(noMask.regionList, nullptr);
    BcSection noCopper;
    noCopper.mask = {arf::Box(0, 0, 1000, 1000)};
    EXPECT_EQ(noCopper.FindSolderBridges(1, 2, nullptr, 1000), 0);
    EXPECT_EQ(noCopper.maskRegionList, nullptr);
}

TEST(BridgeChecks, SeparateLinesKeepsOpeningsHoldingTwoPieces)
{
    pit::Scope s;
    TieTableRestore tie;
    DFF_Check c;
    // Opening 1 holds pads A and B, opening 2 holds C alone, D lies in no
    // opening; opening 3 holds a ring (outline and void) alone.
    DBD_GeomHdr* copper = arf::List({arf::Box(0, 0, 100, 100), arf::Box(200, 0, 300, 100), arf::Box(1000, 0, 1100, 100),
                                  arf::Box(5000, 5000, 5100, 5100), arf::Box(3000, 0, 3400, 400),
                                  BcHole(3100, 100, 3300, 300)});
    DBD_GeomHdr* mask =
        arf::List({arf::Box(-50, -50, 350, 150), arf::Box(950, -50, 1150, 150), arf::Box(2900, -100, 3500, 500)});
    c.SeparateLines(&copper, &mask);
    EXPECT_EQ(arf::Read(copper), (std::vector<Ring>{arf::Box(0, 0, 100, 100), arf::Box(200, 0, 300, 100)}));
    EXPECT_EQ(arf::Read(mask), (std::vector<Ring>{arf::Box(-50, -50, 350, 150)}));
    for (DBD_GeomHdr* g = copper; g; g = SAS_ListNext(g))
        EXPECT_EQ(g->GetData()->dataFlags & 0x80u, 0u);
    // Nothing happens with an empty list.
    DBD_GeomHdr* none = nullptr;
    c.SeparateLines(&copper, &none);
    EXPECT_EQ(arf::Read(copper).size(), 2u);
    SAS_DeleteList(copper);
    SAS_DeleteList(mask);
}

// A diamond (counter-clockwise) around (cx, cy); clockwise: a void.
Ring BcDiamond(long cx, long cy, long r, int clockwise = 0)
{
    Ring d = pit::Corners({{cx - r, cy}, {cx, cy - r}, {cx + r, cy}, {cx, cy + r}, {cx - r, cy}});
    if (clockwise)
        std::reverse(d.begin(), d.end());
    return d;
}

TEST(BridgeChecks, CrsFilterKeepsCandidatesTouchingTwoPieces)
{
    pit::Scope s;
    TieTableRestore tie;
    DFF_Check c;
    // Diamond pads A and B, C far away; a diamond ring E with its void.
    DBD_GeomHdr* copper = arf::List({BcDiamond(50, 50, 60), BcDiamond(250, 50, 60), BcDiamond(1000, 50, 60),
                                  BcDiamond(3500, 500, 400), BcDiamond(3500, 500, 200, 1)});
    const std::vector<Ring> kept = {arf::Box(70, 40, 230, 60)};
    DBD_GeomHdr* candidates = arf::List({
        arf::Box(70, 40, 230, 60),      // starts in A, crosses A and B: kept
        arf::Box(270, 40, 400, 60),     // starts in B, leaves it
        arf::Box(500, 500, 600, 600),   // touches nothing
        arf::Box(30, 40, 70, 60),       // inside A only
        arf::Box(3050, 480, 3350, 520), // crosses the ring's outline and its void: one piece
    });
    c.CrsFilter(&copper, &candidates);
    EXPECT_EQ(arf::Read(candidates), kept);
    EXPECT_EQ(arf::Read(copper), (std::vector<Ring>{BcDiamond(50, 50, 60), BcDiamond(250, 50, 60)}));
    SAS_DeleteList(copper);
    SAS_DeleteList(candidates);
}

// A plane 0..20000 with a thermal of four 400 x 200 windows around
// (10000, 10000): north, east, south, west.
std::vector<Ring> BcWindows(long cx, long cy)
{
    return {arf::Box(cx - 100, cy + 300, cx + 100, cy + 700), arf::Box(cx + 300, cy - 100, cx + 700, cy + 100),
            arf::Box(cx - 100, cy - 700, cx + 100, cy - 300), arf::Box(cx - 700, cy - 100, cx - 300, cy + 100)};
}

TEST(StarvedThermals, UncoveredWindowsReportedWholeOrPerThermal)
{
    pit::Scope s;
    TieTableRestore tie;
    const Ring plane = arf::Box(0, 0, 20000, 20000);
    // Voids of the plane: one holding the north window wholly, one cut by
    // the east window's edge, one holding the south window.
    const Ring northVoid = BcHole(9800, 10200, 10200, 10800);
    const Ring eastCut = BcHole(10500, 9800, 11000, 10200);
    const Ring southVoid = BcHole(9800, 9200, 10200, 9800);
    struct Row {
        const char* name;
        std::vector<Ring> copper;
        std::vector<std::vector<Ring>> thermals;
        long mode;
        int negative, viaQuery;
        long errors;
    };
    const std::vector<Row> rows = {
        {"all covered", {plane}, {BcWindows(10000, 10000)}, 0, 0, 0, 0},
        {"one inside a void", {plane, northVoid}, {BcWindows(10000, 10000)}, 0, 0, 0, 1},
        {"one crossing a void's edge", {plane, eastCut}, {BcWindows(10000, 10000)}, 0, 0, 0, 1},
        {"two uncovered", {plane, northVoid, eastCut}, {BcWindows(10000, 10000)}, 0, 0, 0, 2},
        {"three uncovered", {plane, northVoid, southVoid, eastCut}, {BcWindows(10000, 10000)}, 0, 0, 0, 3},
        {"n 3, two of four uncovered", {plane, northVoid, eastCut}, {BcWindows(10000, 10000)}, 3, 0, 0, 2},
        {"n 3, one of four uncovered", {plane, northVoid}, {BcWindows(10000, 10000)}, 3, 0, 0, 0},
        {"n 2, two of four uncovered", {plane, northVoid, eastCut}, {BcWindows(10000, 10000)}, 2, 0, 0, 0},
        // Two thermals: only the starved one reports.
        {"n 3, two thermals", {plane, northVoid, eastCut}, {BcWindows(10000, 10000), BcWindows(5000, 5000)}, 3, 0,
         0, 2},
        {"beyond the plane, positive layer", {plane}, {BcWindows(30000, 30000)}, 0, 0, 0, 4},
        {"beyond the plane, negative layer", {plane}, {BcWindows(30000, 30000)}, 0, 1, 0, 0},
        {"windows from a window query", {plane, northVoid, eastCut}, {BcWindows(10000, 10000)}, 0, 0, 1, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        BcSection c;
        // The region comes as listed, without an area run of the frame.
        c.asListed = 1;
        c.copper = r.copper;
        c.thermals = r.thermals;
        c.negative = r.negative;
        c.viaQuery = r.viaQuery;
        ASSERT_EQ(c.area.engine, nullptr);
        EXPECT_EQ(c.FindStarvedThermals(1, nullptr, r.mode), r.errors);
        EXPECT_EQ(c.thermalMode, r.mode);
        // Each error is a window's copy linked to its thermal.
        for (size_t i = 0; i < c.errors.size(); ++i) {
            bool found = false;
            for (const std::vector<Ring>& t : r.thermals)
                for (const Ring& w : t)
                    found = found || w == c.errors[i];
            EXPECT_TRUE(found) << i;
            EXPECT_EQ(c.errorGroups[i], &c.groups.front()->GetNode()) << i;
        }
        // The counts are back at four windows, the marks gone.
        for (DB_GeomGroup* g : c.groups)
            EXPECT_EQ(g->GetNode().GetIndex(), 4);
        for (DBD_GeomHdr* w : c.windows)
            EXPECT_EQ(w->GetData()->dataFlags & 0x0F600000u, 0u);
    }
    // No windows, or no copper: nothing, and the copper is not kept.
    BcSection bare;
    bare.copper = {plane};
    EXPECT_EQ(bare.FindStarvedThermals(1, nullptr, 0), 0);
    EXPECT_EQ(bare.regionList, nullptr);
    BcSection noCopper;
    noCopper.thermals = {BcWindows(0, 0)};
    EXPECT_EQ(noCopper.FindStarvedThermals(1, nullptr, 0), 0);
}

// A negative copy of the plane (its voids drawn, or a frame round it with
// the plane as the frame's void and the plane's voids drawn) and a check box
// cutting a void or the plane count the windows of the plain layer; beyond
// the frame the negative layer is copper again.
TEST(StarvedThermals, NegativeCopyAndABoxCuttingAFeatureCountAsThePlainLayer)
{
    pit::Scope s;
    TieTableRestore tie;
    const Ring plane = arf::Box(0, 0, 20000, 20000);
    const Ring northVoid = BcHole(9800, 10200, 10200, 10800);
    const Ring eastCut = BcHole(10500, 9800, 11000, 10200);
    const Ring drawnNorth = arf::Box(9800, 10200, 10200, 10800);
    const Ring drawnEast = arf::Box(10500, 9800, 11000, 10200);
    const Ring frame = arf::Box(-5000, -5000, 25000, 25000);
    const Ring frameVoid = BcHole(0, 0, 20000, 20000);
    const SYS_Box none(SYS_Point(0, 0), SYS_Point(0, 0));
    struct Row {
        const char* name;
        std::vector<Ring> copper;  // listed, or drawn on the negative layer
        int drawnNegative;
        SYS_Box box;  // none: no box
        long cx, cy, mode;
        long errors;
    };
    const std::vector<Row> rows = {
        {"plain", {plane, northVoid, eastCut}, 0, none, 10000, 10000, 0, 2},
        {"negative copy: the voids drawn", {drawnNorth, drawnEast}, 1, none, 10000, 10000, 0, 2},
        {"negative copy: a frame round the plane", {frame, frameVoid, drawnNorth, drawnEast}, 1, none, 10000, 10000, 0,
         2},
        {"negative copy, n 3, one of four uncovered", {drawnNorth}, 1, none, 10000, 10000, 3, 0},
        {"negative copy, n 3, two of four uncovered", {drawnNorth, drawnEast}, 1, none, 10000, 10000, 3, 2},
        {"negative copy, in the frame's clear ring", {frame, frameVoid}, 1, none, 22500, 22500, 0, 4},
        {"negative copy, beyond the frame", {frame, frameVoid}, 1, none, 30000, 30000, 0, 0},
        {"box cutting the east void", {plane, northVoid, eastCut}, 0,
         SYS_Box(SYS_Point(9000, 9000), SYS_Point(10800, 11000)), 10000, 10000, 0, 2},
        {"box cutting the plane", {plane}, 0, SYS_Box(SYS_Point(8000, 8000), SYS_Point(12000, 12000)), 10000, 10000, 0,
         0},
        {"box cutting the plane, a void inside", {plane, northVoid}, 0,
         SYS_Box(SYS_Point(8000, 8000), SYS_Point(12000, 12000)), 10000, 10000, 0, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        BcSection c;
        c.asListed = 1;
        c.copper = r.copper;
        c.drawnNegative = r.drawnNegative;
        c.thermals = {BcWindows(r.cx, r.cy)};
        const bool boxed = r.box.upperRight.x > r.box.lowerLeft.x;
        c.clipToBox = boxed;
        SYS_Box box = r.box;
        EXPECT_EQ(c.FindStarvedThermals(1, boxed ? &box : nullptr, r.mode), r.errors);
        EXPECT_EQ(c.negativeLayer, r.drawnNegative);
        for (const Ring& e : c.errors) {
            bool found = false;
            for (const Ring& w : c.thermals.front())
                found = found || w == e;
            EXPECT_TRUE(found);
        }
    }
}

// A profiler directory of its own for one test.
struct BcProfDir {
    BcProfDir()
    {
        char name[] = "/tmp/geobase_bcprof_XXXXXX";
        path = mkdtemp(name);
        Statist::SetDirectory(path.c_str());
        Statist::SetNumReg(0);
    }
    ~BcProfDir()
    {
        for (const char* f : {"statist.txt", "rec.txt", "stt_crs.txt", "stt_ex.txt", "bre_prof.txt", "stt_stt"})
            std::remove((path + "/" + f).c_str());
        rmdir(path.c_str());
        Statist::SetDirectory("");
    }
    BcProfDir(const BcProfDir&) = delete;
    BcProfDir& operator=(const BcProfDir&) = delete;
    std::string path;
};

// With profiling on, every check brackets its work with its sensors: each
// is registered under its name and started as often as it is ended. The
// checks' sensors stay registered in the process, so they run in a child.
int BcSensorsInChild()
{
    pit::Scope s;
    BcProfDir dir;
    Statist::InitAll((dir.path + "/statist.txt").c_str());
    // A pad with a slot, a second pad 300 beside it, a thin strip.
    const Ring slotted = pit::Corners({{0, 0}, {1000, 0}, {1000, 1000}, {650, 1000}, {650, 400}, {350, 400},
                                       {350, 1000}, {0, 1000}, {0, 0}});
    {
        BcSection c;
        c.copper = {slotted, arf::Box(1300, 0, 2300, 1000), arf::Box(0, 3000, 10000, 3300)};
        c.mask = {arf::Box(-500, -500, 2800, 1500)};
        c.thermals = {BcWindows(10000, 10000)};
        c.FindAcidTraps(1, nullptr, 1000, 45 * 1800000);
        c.FindSlivers(1, nullptr, 1000);
        double angle = M_PI / 4;
        DBD_GeomHdr* cu = arf::List(c.copper);
        c.CheckMinAngle(cu, angle, nullptr);
        SAS_DeleteList(cu);
        c.asListed = 1;
        c.FindPinHoles(1, nullptr, 1000);
        if (c.FindSolderBridges(1, 2, nullptr, 1000) != 1)
            return 2;
        c.copper = {arf::Box(0, 0, 20000, 20000), BcHole(9800, 10200, 10200, 10800)};
        if (c.FindStarvedThermals(1, nullptr, 0) != 1)
            return 3;
        c.mask = {arf::Box(0, 0, 1000, 1000)};
        if (c.FindSilkScreenOverPads(1, 2, 100) != 1)
            return 4;
    }
    std::map<std::string, int> id;
    for (int i = 1; i < Statist::GetIndexCount(); ++i)
        id[Statist::GetSensor(i).name] = i;
    std::map<int, long> starts, ends;
    for (int i = 0; i < Statist::GetEventCount(); ++i) {
        const SttItem& e = Statist::GetEvent(i);
        (e.sensor > 0 ? starts[e.sensor] : ends[-e.sensor]) += e.count;
    }
    int code = 0;
    for (const char* name : {"DFF_Trap", "FilterTrap", "Sliver", "FilterSliv", "DFF_Angles", "PinHoles", "Bridges",
                             "OverB", "UnderB", "Thermals", "SilkScreen"})
        if (!id.count(name) || starts[id[name]] < 1 || starts[id[name]] != ends[id[name]]) {
            std::fprintf(stderr, "sensor %s: %ld starts, %ld ends\n", name, id.count(name) ? starts[id[name]] : 0L,
                         id.count(name) ? ends[id[name]] : 0L);
            code = 1;
        }
    Statist::StopAll();
    return code;
}

TEST(CheckSensors, EachCheckBracketsItsWorkWithItsSensors)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(_exit(BcSensorsInChild()), testing::ExitedWithCode(0), "");
}

}  // namespace
