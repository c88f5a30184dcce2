// Areas named by lists and window-query slices: their input marks, their
// events in the shared sweep, the window of a scanner they borrow, and
// union, difference, intersection and growth of plain and inverted areas
// against shapely.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "lcc_array.h"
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
using Ring = std::vector<Pt>;

DBD_GeomHdr* SaList(const std::vector<Ring>& rings)
{
    DBD_GeomHdr* head = nullptr;
    for (auto it = rings.rbegin(); it != rings.rend(); ++it) {
        DB_Poly* p = DB_Poly::CreateTemp(static_cast<long>(it->size()), 0);
        double a = 0;
        for (size_t i = 0; i < it->size(); ++i) {
            p->GetPoint(static_cast<long>(i))->x = static_cast<int32_t>((*it)[i].x);
            p->GetPoint(static_cast<long>(i))->y = static_cast<int32_t>((*it)[i].y);
            if (i + 1 < it->size())
                a += double((*it)[i].x) * (*it)[i + 1].y - double((*it)[i + 1].x) * (*it)[i].y;
        }
        p->SetFilledFlag(1);
        p->SetClockwiseFlag(a < 0);
        SAS_SetListNext(p, head);
        head = p;
    }
    return head;
}

Ring SaBox(long x0, long y0, long x1, long y1, int clockwise = 0)
{
    if (clockwise)
        return pit::Corners({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}});
    return pit::Corners({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
}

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
        DBD_GeomHdr* l = SaList({SaBox(0, 0, 100, 100), SaBox(10, 10, 20, 20, 1)});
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
    DBD_GeomHdr* sq = SaList({SaBox(0, 0, 100, 100)});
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
    DBD_GeomHdr* l = SaList({SaBox(0, 0, 100, 100), SaBox(1000, 0, 1100, 100)});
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
from shapely.geometry import Polygon, box
from shapely.ops import unary_union
BIG = box(-10**6, -10**6, 10**6, 10**6)
def area(rings):
    parts = []
    for r in rings:
        p = Polygon(r)
        if p.exterior.is_ccw or not parts:
            parts.append([p])
        else:
            parts[-1].append(p)
    return unary_union([g[0].difference(unary_union(g[1:])) for g in parts])
def region(rings, inv):
    a = area(rings)
    return BIG.difference(a) if inv else a
def finish(c):
    if c is None:
        return
    op, ia, ib, ir, rs = c
    A, B = region(rs['A'], ia), region(rs['B'], ib)
    want = A.union(B) if op == 'U' else A.difference(B) if op == 'S' else A.intersection(B) if op == 'X' else A.buffer(ib, join_style=1, resolution=64)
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

std::string SaRings(char tag, DBD_GeomHdr* list)
{
    std::ostringstream o;
    for (DBD_GeomHdr* g = list; g; g = SAS_ListNext(g)) {
        o << tag;
        for (const oracle::DPoint& p : pit::Densify(pit::Read(g)))
            o << ' ' << p.x << ' ' << p.y;
        o << '\n';
    }
    return o.str();
}

TEST(SasAreas, OperationsOnPlainAndInvertedAreasAgreeWithShapely)
{
    pit::Scope s;
    TieTableRestore tie;
    AreaData engine;
    const std::vector<Ring> ringsA = {SaBox(0, 0, 4000, 3000), SaBox(1000, 1000, 2000, 2000, 1)};
    const std::vector<Ring> ringsB = {SaBox(2500, -1000, 6000, 2000), SaBox(7000, 0, 8000, 1000)};
    std::string cases;
    int n = 0;
    for (char op : {'U', 'S', 'X'})
        for (int ia = 0; ia < 2; ++ia)
            for (int ib = 0; ib < 2; ++ib) {
                SCOPED_TRACE(std::string(1, op) + std::to_string(ia) + std::to_string(ib));
                DBD_GeomHdr* la = SaList(ringsA);
                DBD_GeomHdr* lb = SaList(ringsB);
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
                cases += head.str() + SaRings('A', la) + SaRings('B', lb) + SaRings('R', r.list);
                ++n;
                r.Delete();
                SAS_DeleteList(la);
                SAS_DeleteList(lb);
            }
    // Growth by 300, united, of a plain area ("G", the distance as b's
    // flag); and the queued copies without the union.
    {
        DBD_GeomHdr* la = SaList(ringsA);
        SAS_Areas a, r;
        a.SetProc(&engine);
        a.LoadPolyList(la, 0);
        EXPECT_EQ(r.ExpandArea(&a, 300, 1), 1);
        cases += "C G 0 300 0\n" + SaRings('A', la) + SaRings('R', r.list);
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
    // Without an operand or an engine: nothing.
    SAS_Areas x, y;
    EXPECT_EQ(x.UniteArea(&y, nullptr), 0);
    EXPECT_EQ(x.CrossArea(&x, &y), 0);
    if (!oracle::HavePython())
        return;
    std::istringstream in(oracle::RunPython(kSaOracle, cases));
    double d = 0;
    int seen = 0;
    while (in >> d) {
        // Perimeter about 40,000: within 4 units of it, plus the arcs.
        EXPECT_LE(d, 4.0 * 40000) << "case " << seen;
        ++seen;
    }
    EXPECT_EQ(seen, n);
}

}  // namespace
