// Areas named by lists and window-query slices: their input marks, their
// events in the shared sweep, the window of a scanner they borrow, and
// union, difference, intersection and growth of plain and inverted areas
// against shapely.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "lcc_array.h"
#include "area_rings_fixture.h"
#include "polyiter_fixture.h"
#include "python_oracle.h"
#include "sas_area.h"
#include "sas_areas.h"
#include "sas_order.h"
#include "sas_polylist.h"
#include "sas_scan.h"
#include "sas_winquery.h"
#include "tie_restore.h"

namespace {

using pit::Pt;
using arf::Ring;

LCC_Array* SaSlice(const std::vector<DBD_GeomHdr*>& geoms)
{
    auto* arr = new LCC_Array;
    arr->Init(static_cast<int>(sizeof(SAS_ClipResult)), 16);
    for (DBD_GeomHdr* g : geoms) {
        SAS_ClipResult e{g, 0, 0, 0, 0};
        arr->Insert(arr->GetCount(), &e, 1);
    }
    return arr;
}

TEST(SasAreas, SetFlagsMarksOutlinesAndVoidsAlike)
{
    pit::Scope s;
    struct Row {
        int input, inv;
        uint32_t bit;
    };
    const Row rows[] = {{0, 0, 0x200000u}, {0, 1, 0x400000u}, {1, 0, 0x4000000u}, {1, 1, 0x8000000u}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.input) + "/" + std::to_string(r.inv));
        DBD_GeomHdr* l = arf::List({arf::Box(0, 0, 100, 100), arf::Box(10, 10, 20, 20, 1)});
        // Old marks, the window marks of the checks among them, go first.
        l->GetData()->dataFlags |= 0x3000000u | 0x8000000u;
        EXPECT_EQ(SAS_Areas::SetFlags(l, r.input, r.inv), 1);
        for (DBD_GeomHdr* g = l; g; g = SAS_ListNext(g))
            EXPECT_EQ(g->GetData()->dataFlags & 0x0F600000u, r.bit);
        // The same through a slice and through an area object.
        LCC_Array* arr = SaSlice({l, SAS_ListNext(l)});
        SAS_Areas::SetFlags(l, 1 - r.input, 1 - r.inv);
        EXPECT_EQ(SAS_Areas::SetFlags(arr, 0, 2, r.input, r.inv), 1);
        EXPECT_EQ(SAS_ListNext(l)->GetData()->dataFlags & 0x0F600000u, r.bit);
        SAS_Areas a;
        a.LoadPolyList(l, 0);
        SAS_Areas::SetFlags(l, 1 - r.input, 1 - r.inv);
        EXPECT_EQ(a.SetFlags(r.input, r.inv), 1);
        EXPECT_EQ(l->GetData()->dataFlags & 0x0F600000u, r.bit);
        delete arr;
        SAS_DeleteList(l);
    }
    EXPECT_EQ(SAS_Areas::SetFlags(static_cast<DBD_GeomHdr*>(nullptr), 0, 1), 0);
    EXPECT_EQ(SAS_Areas::SetFlags(static_cast<LCC_Array*>(nullptr), 0, 1, 0, 1), 0);
    SAS_Areas none;
    EXPECT_EQ(none.SetFlags(0, 1), 0);
}

TEST(SasAreas, AddArrayToXWritesTheListLoadersEvents)
{
    pit::Scope s;
    UPD_Data* u = UPD_Data::Get();
    ASSERT_NE(u, nullptr);
    DB_Circle* c = DB_Circle::CreateTemp(SYS_Point(0, 0), 100);
    DBD_GeomHdr* sq = arf::List({arf::Box(0, 0, 100, 100)});
    LCC_Array* arr = SaSlice({c, sq});
    u->inList.Clear();
    EXPECT_EQ(SAS_Areas::AddArrayToX(arr, 0, 1), 2);
    EXPECT_EQ(SAS_Areas::AddArrayToX(arr, 1, 1), 2);
    ASSERT_EQ(u->inList.used, 4);
    // The square, from its lower left corner: the increasing run starts at
    // point 0, the decreasing run ends at point 4.
    EXPECT_EQ(u->inList.items[2].GetOffSet(), 0);
    EXPECT_EQ(u->inList.items[2].GetDir(), 1);
    EXPECT_EQ(u->inList.items[3].GetOffSet(), 4);
    EXPECT_EQ(u->inList.items[3].GetDir(), -1);
    EXPECT_EQ(SAS_Areas::AddArrayToX(arr, 0, 0), 0);
    EXPECT_EQ(SAS_Areas::AddArrayToX(nullptr, 0, 1), 0);
    u->inList.Clear();
    delete arr;
    SAS_DeleteList(sq);
    c->Delete();
}

TEST(SasAreas, GetAreaBorrowsTheListOrTakesTheWindowEntries)
{
    pit::Scope s;
    DBD_GeomHdr* l = arf::List({arf::Box(0, 0, 100, 100), arf::Box(1000, 0, 1100, 100)});
    SAS_Scan scan(0);
    ASSERT_EQ(InitScan(&scan, l, 0), 1);
    LCC_Array arr;
    arr.Init(static_cast<int>(sizeof(SAS_ClipResult)), 16);
    SAS_Areas a;
    SYS_Box whole(SYS_Point(scan.xmin, scan.ymin), SYS_Point(scan.xmax, scan.ymax));
    EXPECT_EQ(a.GetArea(&scan, &whole, &arr), 1);
    EXPECT_EQ(a.list, scan.listHead);
    EXPECT_EQ(a.array, nullptr);
    SYS_Box left(SYS_Point(-50, -50), SYS_Point(500, 50));
    EXPECT_EQ(a.GetArea(&scan, &left, &arr), 1);
    EXPECT_EQ(a.array, &arr);
    EXPECT_EQ(a.start, 0);
    ASSERT_GE(a.count, 1);
    // Entries of the left square only.
    for (int i = a.start; i < a.start + a.count; ++i)
        EXPECT_EQ(static_cast<SAS_ClipResult*>(arr.GetSecPtr(i))->geom->GetPoint(0)->x, 0);
    SYS_Box outside(SYS_Point(2000, 0), SYS_Point(3000, 50));
    EXPECT_EQ(a.GetArea(&scan, &outside, &arr), 0);
    SYS_Box gap(SYS_Point(300, 0), SYS_Point(600, 50));
    EXPECT_EQ(a.GetArea(&scan, &gap, &arr), 1);
    EXPECT_EQ(a.array, nullptr);
    EXPECT_EQ(a.GetArea(nullptr, &gap, &arr), 0);
    scan.Clear();
    SAS_DeleteList(l);
}

// Per case "C op inverted-a inverted-b inverted-result" and the rings of a,
// b and the result ("A", "B", "R"; each outline less the voids after it;
// an inverted area is the complement in a large box): prints the area of
// the symmetric difference between the result and shapely's.
const char* const kSaOracle = R"PY(
import sys
from shapely.geometry import box
BIG = box(-10**6, -10**6, 10**6, 10**6)
def region(rings, inv):
    a = area(rings)
    return BIG.difference(a) if inv else a
def grown(rings, inv, d):
    # A complement grows where its polygons shrink (BIG's edge stays put).
    a = area(rings)
    return BIG.difference(a.buffer(-d, join_style=1, resolution=64)) if inv else a.buffer(d, join_style=1, resolution=64)
def finish(c):
    if c is None:
        return
    op, ia, ib, ir, rs = c
    A, B = region(rs['A'], ia), region(rs['B'], ib)
    want = A.union(B) if op == 'U' else A.difference(B) if op == 'S' else A.intersection(B) if op == 'X' else grown(rs['A'], ia, ib)
    got = region(rs['R'], ir)
    print('%.3f' % want.symmetric_difference(got).area)
case = None
for l in open(sys.argv[1]).read().split('\n'):
    if not l:
        continue
    f = l.split()
    if f[0] == 'C':
        finish(case)
        case = [f[1], int(f[2]), int(f[3]), int(f[4]), {'A': [], 'B': [], 'R': []}]
        continue
    v = [float(x) for x in f[1:]]
    case[4][f[0]].append(list(zip(v[0::2], v[1::2])))
finish(case)
)PY";

TEST(SasAreas, OperationsOnPlainAndInvertedAreasAgreeWithShapely)
{
    pit::Scope s;
    TieTableRestore tie;
    AreaData engine;
    const std::vector<Ring> ringsA = {arf::Box(0, 0, 4000, 3000), arf::Box(1000, 1000, 2000, 2000, 1)};
    const std::vector<Ring> ringsB = {arf::Box(2500, -1000, 6000, 2000), arf::Box(7000, 0, 8000, 1000)};
    std::string cases;
    int n = 0;
    for (char op : {'U', 'S', 'X'})
        for (int ia = 0; ia < 2; ++ia)
            for (int ib = 0; ib < 2; ++ib) {
                SCOPED_TRACE(std::string(1, op) + std::to_string(ia) + std::to_string(ib));
                DBD_GeomHdr* la = arf::List(ringsA);
                DBD_GeomHdr* lb = arf::List(ringsB);
                SAS_Areas a, b, r;
                a.SetProc(&engine);
                a.LoadPolyList(la, ia);
                b.LoadPolyList(lb, ib);
                const int ok = op == 'U' ? r.UniteArea(&a, &b) : op == 'S' ? r.SubtrArea(&a, &b) : r.CrossArea(&a, &b);
                EXPECT_EQ(ok, 1);
                // The flag of the result.
                const int want = op == 'U' ? (ia || ib) : op == 'S' ? (ia && !ib) : (ia && ib);
                EXPECT_EQ(r.inverted, want);
                EXPECT_NE(r.list, nullptr);
                std::ostringstream head;
                head << "C " << op << ' ' << ia << ' ' << ib << ' ' << r.inverted << '\n';
                cases += head.str() + arf::Rings('A', la) + arf::Rings('B', lb) + arf::Rings('R', r.list);
                ++n;
                r.Delete();
                SAS_DeleteList(la);
                SAS_DeleteList(lb);
            }
    // Growth by 300, united, of a plain area ("G", the distance as b's
    // flag); and the queued copies without the union.
    {
        DBD_GeomHdr* la = arf::List(ringsA);
        SAS_Areas a, r;
        a.SetProc(&engine);
        a.LoadPolyList(la, 0);
        EXPECT_EQ(r.ExpandArea(&a, 300, 1), 1);
        cases += "C G 0 300 0\n" + arf::Rings('A', la) + arf::Rings('R', r.list);
        ++n;
        r.Delete();
        EXPECT_EQ(r.ExpandArea(&a, 300, 0), 1);
        int copies = 0;
        for (DBD_GeomHdr* g = r.list; g; g = SAS_ListNext(g))
            ++copies;
        EXPECT_EQ(copies, 2);
        r.Delete();
        SAS_DeleteList(la);
    }
    // Growth of an inverted area (its polygons shrink), and growth by
    // width: half the polygons' width 200 added to d's size, or d = 0 alone.
    struct Grow {
        int byWidth, inv;
        long d, total;
    };
    const Grow grows[] = {{0, 1, 300, 300}, {0, 1, -200, -200}, {1, 0, 300, 400}, {1, 0, 0, 100}, {1, 1, -300, -400}, {1, 1, 200, 300}};
    for (const Grow& g : grows) {
        SCOPED_TRACE(std::to_string(g.byWidth) + " " + std::to_string(g.inv) + " " + std::to_string(g.d));
        DBD_GeomHdr* la = arf::List(ringsA);
        for (DBD_GeomHdr* p = la; p; p = SAS_ListNext(p))
            p->SetWidth(200);
        SAS_Areas a, r;
        a.SetProc(&engine);
        a.LoadPolyList(la, g.inv);
        EXPECT_EQ(g.byWidth ? r.ExpandByWidth(&a, g.d, 1) : r.ExpandArea(&a, g.d, 1), 1);
        EXPECT_EQ(r.inverted, g.inv);
        cases += "C G " + std::to_string(g.inv) + " " + std::to_string(g.total) + " " + std::to_string(r.inverted) + "\n" +
                 arf::Rings('A', la) + arf::Rings('R', r.list);
        ++n;
        r.Delete();
        SAS_DeleteList(la);
    }
    // Without an operand or an engine: nothing.
    SAS_Areas x, y;
    EXPECT_EQ(x.UniteArea(&y, nullptr), 0);
    EXPECT_EQ(x.CrossArea(&x, &y), 0);
    if (!oracle::HavePython())
        return;
    std::istringstream in(oracle::RunPython(std::string(arf::kAreaPy) + kSaOracle, cases));
    double d = 0;
    int seen = 0;
    while (in >> d) {
        // Perimeter about 40,000: within 4 units of it, plus the arcs.
        EXPECT_LE(d, 4.0 * 40000) << "case " << seen;
        ++seen;
    }
    EXPECT_EQ(seen, n);
}

// The protected steps of a scanner load, reached from a test.
class SaLoader : public SAS_Areas {
public:
    using SAS_Areas::CreateScanList;
    using SAS_Areas::LinkVoids;
    using SAS_Areas::UnLinkVoids;
};

SYS_GeomNode* SaParent(DBD_GeomHdr* g)
{
    return DBM_Addr<SYS_GeomNode>(g->GetNode().GetNextRef());
}

TEST(SasAreas, LinkVoidsGroupsEachOutlinesVoidsAndUnlinkingRestores)
{
    pit::Scope s;
    // A with two voids, B alone, C with one void.
    DBD_GeomHdr* l = arf::List({arf::Box(0, 0, 100, 100), arf::Box(10, 10, 20, 20, 1), arf::Box(30, 30, 40, 40, 1),
                             arf::Box(200, 0, 300, 100), arf::Box(400, 0, 500, 100), arf::Box(410, 10, 420, 20, 1)});
    std::vector<DBD_GeomHdr*> g;
    for (DBD_GeomHdr* p = l; p; p = SAS_ListNext(p))
        g.push_back(p);
    ASSERT_EQ(g.size(), 6u);
    SaLoader a;
    a.LoadPolyList(l, 1);
    DB_GeomGroup* first = a.LinkVoids(nullptr);
    ASSERT_NE(first, nullptr);
    auto* second = DB_GeomGroup::Of(SAS_ListNext(first));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(SAS_ListNext(second), nullptr);
    EXPECT_EQ(first->GetItmCount(), 2);
    EXPECT_EQ(second->GetItmCount(), 1);
    EXPECT_EQ(first->GetItmDataPtr()[0].GetGeom(), &g[1]->GetNode());
    EXPECT_EQ(first->GetItmDataPtr()[1].GetGeom(), &g[2]->GetNode());
    EXPECT_EQ(second->GetItmDataPtr()[0].GetGeom(), &g[5]->GetNode());
    // Outline and voids name the group; the group took the outline's
    // former link (its own node: no parent); B keeps its own.
    EXPECT_EQ(SaParent(g[0]), &first->GetNode());
    EXPECT_EQ(SaParent(g[1]), &first->GetNode());
    EXPECT_EQ(SaParent(g[2]), &first->GetNode());
    EXPECT_EQ(SaParent(first), &g[0]->GetNode());
    EXPECT_EQ(SaParent(g[3]), &g[3]->GetNode());
    EXPECT_EQ(SaParent(g[5]), &second->GetNode());
    // The list is unchanged.
    DBD_GeomHdr* p = l;
    for (DBD_GeomHdr* want : g) {
        EXPECT_EQ(p, want);
        p = SAS_ListNext(p);
    }
    // Undone: the groups are deleted (not their members), links restored.
    EXPECT_EQ(a.UnLinkVoids(nullptr), 0);
    for (DBD_GeomHdr* q : g)
        EXPECT_EQ(SaParent(q), &q->GetNode());
    // A list without voids gives no group.
    SaLoader b;
    b.LoadPolyList(g[3], 0);
    SAS_SetListNext(g[4], nullptr);
    EXPECT_EQ(b.LinkVoids(g[3]), nullptr);
    SAS_SetListNext(g[4], g[5]);
    SAS_DeleteList(l);
}

TEST(SasAreas, InitScanLoadsTheListAndRebuildsItInSweepOrder)
{
    pit::Scope s;
    TieTableRestore tie;
    struct Row {
        unsigned long flags;
        long mode;
        int sweepOrder, widened;
    };
    const Row rows[] = {{0, 1, 0, 0}, {2, 1, 0, 0}, {1, 2, 0, 0}, {1 | 2, 2, 1, 0}, {1 | 2 | 4 | 8, 2, 1, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.flags);
        // Listed right to left; the middle one hidden; widths 0, 300, 100.
        DBD_GeomHdr* l = arf::List({arf::Box(2000, 0, 2500, 500), arf::Box(1000, 0, 1500, 500), arf::Box(0, 0, 500, 500)});
        DBD_GeomHdr* right = l;
        DBD_GeomHdr* mid = SAS_ListNext(l);
        DBD_GeomHdr* left = SAS_ListNext(mid);
        mid->SetWidth(300);
        left->SetWidth(100);
        SAS_Scan scan;
        SaLoader a;
        EXPECT_EQ(a.InitScan(&scan, r.flags), 0);
        EXPECT_EQ(a.InitScan(nullptr, r.flags), 0);
        a.LoadPolyList(l, 1);
        if (r.sweepOrder)
            mid->GetData()->dataFlags |= DBD_GD_SAS_HIDE;
        EXPECT_EQ(a.InitScan(&scan, r.flags), 1);
        EXPECT_EQ(scan.mode, r.mode);
        EXPECT_GT(scan.eventCount, 0);
        if (r.sweepOrder) {
            // Left to right, the hidden one left out, linked both ways.
            EXPECT_EQ(a.list, left);
            EXPECT_EQ(scan.listHead, left);
            EXPECT_EQ(SAS_ListNext(left), right);
            EXPECT_EQ(SAS_ListNext(right), nullptr);
            EXPECT_EQ(DBM_Addr<DBD_GeomHdr>(right->GetScanPrevRef()), left);
            EXPECT_EQ(left->GetScanPrevRef(), 0u);
            EXPECT_FALSE(left->GetData()->IsSASMarkFlag());
            SAS_SetListNext(right, mid);
            SAS_SetListNext(mid, nullptr);
        }
        // The masks' margin: the widest geometry swept.
        if (r.flags & 1)
            EXPECT_EQ(scan.winQuery.margin, r.widened ? 100 : 0);
        if (r.widened)
            EXPECT_EQ(scan.ymax, 600);
        scan.Clear();
        SAS_DeleteList(a.list);
    }
    // Sweep order of a scanner without events: none.
    SAS_Scan empty;
    SaLoader a;
    EXPECT_EQ(a.CreateScanList(&empty), nullptr);
}

}  // namespace
