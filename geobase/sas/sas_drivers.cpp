// Developer drivers of the area algebra (see sas_drivers.h).
#include "sas_drivers.h"

#include <cmath>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "sas_area.h"
#include "sas_dump.h"
#include "sas_handle.h"
#include "sas_hatch.h"
#include "sas_region.h"
#include "sas_scan.h"
#include "sdb_debugdraw.h"
#include "sdb_poly.h"
#include "sdb_polyiter.h"
#include "sgu.h"

namespace {

// Runs the area algebra on a region's geometries and keeps the result for drawing, dumping or
// fetching. The latest result scanner sits in drvOutScanner and is owned here; GetOutScanner and
// UniteTest only lend it out. MultiAlgTst starts with ClearAlgData, which frees that scanner, so
// BarJoinTest takes the pointer out between its two runs to keep the first result.
SAS_Scan* drvOutScanner = nullptr;
// MultiAlgTst starts this at 1, so three hatch lines leave it at 4.
int drvHatchCounter = 0;

SAS_Area& DrvTreeHandle()
{
    // Built on the first call and kept between calls, so the area of one AlgTreeTst run lasts
    // until the next run clears it.
    static SAS_Area handle;
    return handle;
}

void DrvDrawScan(SAS_Scan* s, int colour)
{
    if (s)
        D_Poly(s, colour);
}

// Empties a scanner, deletes the geometries it owns and the scanner.
void DrvFreeScanner(SAS_Scan* s)
{
    if (!s)
        return;
    // The head is nulled before the delete so that no destructor can meet freed geometries. The
    // argument is a copy of the pointer, so the caller must overwrite its own.
    s->Clear();
    SAS_DeleteList(s->listHead);
    s->listHead = nullptr;
    delete s;
}

DB_Poly* DrvTwoPoints(const SYS_Point& a, const SYS_Point& b)
{
    DB_Poly* g = DB_Poly::CreateTemp(0, 2);
    if (g) {
        const SYS_Point pts[2] = {a, b};
        g->SetTemp(2, pts);
    }
    return g;
}

// The two pieces at distance w on either side of a geometry; 0 when a side
// has no result.
int DrvTwoPieces(DBD_GeomHdr* g, long w, SGU_Expand& ex, DB_Poly** first, DB_Poly** second)
{
    *first = *second = nullptr;
    if (g->GetData()->IsCircle()) {
        const auto* c = static_cast<const DB_Circle*>(g);
        const SYS_Point cc = c->GetCenter();
        // The sign of the radius is dropped before the width is added: radius -200 with width 50
        // gives R = 250.
        const long R = std::labs(c->GetRadius()) + w;
        D_Curs(cc);
        const SYS_Point left(cc.x - R, cc.y), right(cc.x + R, cc.y);
        *first = DrvTwoPoints(left, right);
        *second = DrvTwoPoints(right, left);
        if (*second)
            (*second)->InsertArc(0, cc, -R);
    } else {
        const long n = g->GetPointCount();
        *first = DB_Poly::CreateTemp(0, 2 * n + 3);
        *second = DB_Poly::CreateTemp(0, 2 * n + 3);
        if (*first && *second) {
            ODB_PolyGeomIter in(&g->GetNode());
            ODB_PolyGeomIter out0(&(*first)->GetNode()), out1(&(*second)->GetNode());
            ex.ExpandPolyGeom(&in, w, ExpTwoSides, &out0, &out1);
            for (DB_Poly* p : {*first, *second}) {
                ODB_PolyGeomIter it(&p->GetNode());
                it.MakeAllMonoArcs();
            }
        }
    }
    // One failed side fails the pair. Both pieces are deleted and both outputs nulled, so on 0 the
    // caller has nothing to free.
    if (!*first || !*second || (*first)->GetPointCount() < 2 || (*second)->GetPointCount() < 2) {
        if (*first)
            (*first)->Delete();
        if (*second)
            (*second)->Delete();
        *first = *second = nullptr;
        return 0;
    }
    return 1;
}

// A temporary copy of a geometry with its own arc records.
DBD_GeomHdr* DrvCopy(DBD_GeomHdr* g)
{
    if (g->GetData()->IsCircle())
        return DB_Circle::CreateTemp(static_cast<const DB_Circle*>(g));
    const long n = g->GetPointCount();
    DB_Poly* p = DB_Poly::CreateTemp(0, n);
    if (!p)
        return nullptr;
    std::vector<SYS_Point> pts;
    for (long i = 0; i < n; ++i)
        pts.push_back(g->GetPoint(i)->Get());
    p->SetTemp(n, pts.data());
    // Arc i bends the segment from point i to point i + 1, so n points have at most n - 1 arcs.
    for (long i = 0; i + 1 < n; ++i)
        if (const DBD_GeomArc* a = g->GetArc(i))
            p->InsertArc(i, a->GetCenter(), a->radius);
    // The low four bits, type bits among them, stay as CreateTemp set them: source flags 0x100002
    // pass on just 0x100000.
    p->GetData()->dataFlags |= g->GetData()->GetFlags() & ~0xFu;
    return p;
}

void DrvAddHatchLine(SAS_Area& h, const SYS_Point& a, const SYS_Point& b)
{
    if (DB_Poly* g = DrvTwoPoints(a, b)) {
        // A refused line still belongs here and is deleted. The counter rises either way: it
        // counts lines built, not lines accepted.
        if (!h.AddGeom(g, 0, 0, 1))
            g->Delete();
        ++drvHatchCounter;
    }
}

}  // namespace

SAS_Scan* GetOutScanner()
{
    return drvOutScanner;
}

SAS_Scan* UniteTest(SAS_YSlider** sliders, int n)
{
    DrvFreeScanner(drvOutScanner);
    // The old scanner is already freed, so the global must be overwritten even if the allocation
    // fails; nothrow then leaves null instead of a dangling pointer.
    drvOutScanner = new (std::nothrow) SAS_Scan(0);
    UPD_Data* e = UPD_Data::Get();
    if (!drvOutScanner || !e)
        return drvOutScanner;
    for (int i = 0; sliders && i < n; ++i)
        e->AddSl(sliders[i]);
    e->UniteScan(drvOutScanner);
    return drvOutScanner;
}

void ClearAlgData()
{
    // A null region makes AlgTreeTst clear its kept area and return.
    AlgTreeTst(nullptr, 0, nullptr, nullptr, nullptr, 0);
    if (!drvOutScanner)
        return;
    DrvDrawScan(drvOutScanner, 13);
    DrvFreeScanner(drvOutScanner);
    drvOutScanner = nullptr;
}

void AlgTreeTst(SAS_Reg* reg, long width, SYS_Point* p1, SYS_Point*, SYS_Point*, double)
{
    SAS_Area& h = DrvTreeHandle();
    h.Clear();
    if (!reg)
        return;
    for (NodeList* e = reg->outHead; e; e = e->next)
        if (e->node) {
            h.AddPolygon(e->node, width, 0, 0);
            D_Poly(e->node);
        }
    DB_GeomGroup* tree = h.CreateTree();
    // The hatch test comes after CreateTree because it reads the tree roots; the returned group is
    // this function's to delete.
    if (h.GetData() && p1)
        HatchTreeTest(h.GetData()->treeRoots, p1, width);
    if (tree)
        tree->Delete();
}

void MultiAlgTst(SAS_Reg* reg, long width, SYS_Point* p1, SYS_Point* p2, SYS_Point* p3, double angle)
{
    SAS_Area h;
    SGU_Expand ex;
    // Runs before the arguments are checked, so even a call with a null pointer drops the previous
    // result. It leaves drvOutScanner null, so storing the new result below loses no scanner.
    ClearAlgData();
    if (!reg || !p1 || !p2 || !p3)
        return;
    for (NodeList* e = reg->outHead; e; e = e->next) {
        DBD_GeomHdr* g = e->node;
        DB_Poly *first = nullptr, *second = nullptr;
        if (!g || !DrvTwoPieces(g, width, ex, &first, &second))
            continue;
        // The two pieces of a pair carry opposite signs. With flag 0x100000 they join input 1, as
        // the rectangle does; otherwise they join input 0 and a centre line follows.
        if (g->GetData()->GetFlags() & 0x100000u) {
            h.AddGeom(first, 0, 1, 1);
            h.AddGeom(second, 0, -1, 1);
        } else {
            h.AddGeom(first, 1, 0, 0);
            h.AddGeom(second, -1, 0, 0);
            // The geometry joins as a centre line. The calculation deletes
            // what it is given, so it takes a copy: the region's geometry
            // stays the caller's.
            if (DBD_GeomHdr* copy = DrvCopy(g)) {
                copy->GetData()->dataFlags |= 0x800000u;
                AreaData* d = h.GetData();
                if (!d || !d->AddGeom(copy, 0, 0, 1))
                    copy->Delete();
            }
        }
    }
    // The rectangle as two boundary polylines of input 1.
    const SYS_Point c1(p2->x, p1->y), c2(p1->x, p2->y);
    if (DB_Poly* lower = DB_Poly::CreateTemp(0, 3)) {
        const SYS_Point pts[3] = {*p1, c1, *p2};
        lower->SetTemp(3, pts);
        h.AddGeom(lower, 0, -1, 1);
    }
    if (DB_Poly* upper = DB_Poly::CreateTemp(0, 3)) {
        const SYS_Point pts[3] = {*p1, c2, *p2};
        upper->SetTemp(3, pts);
        h.AddGeom(upper, 0, 1, 1);
    }
    // Hatch lines half a width apart. A spacing that does not move the
    // lines on (under one unit, or turned backward) would never end: none.
    drvHatchCounter = 1;
    const long s = width / 2;
    // Vertical lines need their own branch, since the computed cosine of 90 degrees is tiny but
    // not zero and s / ca would exceed the limit below. With p1 = (0,0), p2 = (200,100) and width
    // 100, lines stand at x = 0, 50, 100 and 150 and run from y = -100 to 200.
    if (angle == 90.0 || angle == 180.0) {
        for (long x = p1->x; s >= 1 && x < p2->x; x += s)
            DrvAddHatchLine(h, SYS_Point(x, 2 * p1->y - p2->y), SYS_Point(x, 2 * p2->y - p1->y));
    } else {
        const double a = angle * 0.017453292519943295;
        const double sa = angle == 0 ? 0.0 : std::sin(a), ca = angle == 0 ? 1.0 : std::cos(a);
        // The step along y that puts the lines s apart at right angles: s = 50 at 45 degrees gives
        // 70.7, cut to 70. The test below also turns away a negative cosine and keeps the cast in
        // range.
        const double dd = static_cast<double>(s) / ca;
        if (s >= 1 && std::isfinite(dd) && dd >= 1 && dd < 2.0 * 1066800000) {
            const long d = static_cast<long>(std::trunc(dd));
            const long x0 = p1->x - d, x1 = p3->x + d;
            long y0 = p1->y - static_cast<long>(std::trunc(static_cast<double>(x1 - x0) * sa / ca));
            long y1 = p3->y;
            for (; y0 < p2->y; y0 += d, y1 += d)
                DrvAddHatchLine(h, SYS_Point(x0, y0), SYS_Point(x1, y1));
        }
    }
    AreaData* d = h.GetData();
    if (d) {
        d->decMode = 2;
        // A fresh output scanner for the result.
        SAS_Scan* result = new (std::nothrow) SAS_Scan(0);
        if (result) {
            d->resultScan = result;
            // The pointer is read back after the run and cleared in the area data, which then no
            // longer refers to the scanner when h goes out of scope.
            d->MultiAreas();
            drvOutScanner = d->resultScan;
            d->resultScan = nullptr;
        }
    }
    DrvDrawScan(drvOutScanner, 13);
    const std::string path = GeobaseDebugPath("out_algb.");
    if (!path.empty() && drvOutScanner)
        F_Scan(drvOutScanner, path.c_str(), "L");
}

void BarJoinTest(SAS_Reg* reg, long width, SYS_Point* p1, SYS_Point* p2, int k, double angle)
{
    if (!p1 || !p2)
        return;
    BarHdrs bars;
    double first = 1, second = 0;
    if (angle == 90.0) {
        first = 0;
        second = 1;
    } else if (angle != 0.0) {
        first = std::cos(angle * 0.017453292519943295);
        second = std::sin(angle * 0.017453292519943295);
    }
    SYS_Point a1 = *p1, a2 = *p2, b1 = *p1, b2 = *p2;
    // The rectangle is halved across the bars' direction of travel. For (0,0) to (1000,400), angle
    // 90 splits at y = 200 and the other angles split at x = 500.
    if (angle == 90.0) {
        const long mid = (p1->y + p2->y) / 2;
        a2.y = static_cast<int32_t>(mid);
        b1.y = static_cast<int32_t>(mid);
    } else {
        const long mid = (p1->x + p2->x) / 2;
        a2.x = static_cast<int32_t>(mid);
        b1.x = static_cast<int32_t>(mid);
    }
    // Both runs get the same reference point, so their slanted lines end on the same grid at the
    // right and match across the cut.
    SYS_Point ref(p2->x, p1->y);
    MultiAlgTst(reg, width, &a1, &a2, &ref, angle);
    DrvDrawScan(drvOutScanner, 13);
    const SYS_Point origin = angle == 90.0 ? *p1 : ref;
    // The counter must be read here, before the second run resets it.
    bars.SetBar(first, second, width / 2, origin, drvHatchCounter);
    bars.SetMainScan(drvOutScanner);
    SAS_Scan* mainScan = drvOutScanner;
    // Nulled so that the ClearAlgData inside the next run does not free the main scanner.
    drvOutScanner = nullptr;
    MultiAlgTst(reg, width, &b1, &b2, &ref, angle);
    DrvDrawScan(drvOutScanner, 13);
    SAS_Scan* local = drvOutScanner;
    drvOutScanner = nullptr;
    bars.SetLocalScan(local);
    // Flags alternate in groups of k: with k = 3, bars 0 to 2 get 1 and bars 3 to 5 get 2. A k of
    // zero or less sets none, which also avoids dividing by zero.
    for (int i = 0; k > 0 && i < bars.n; ++i)
        bars.SetBarFlag(i, (i / k) % 2 == 0 ? 1u : 2u);
    bars.BarsJoint();
    // The local scanner is empty now; its geometries went into the join.
    if (local) {
        local->Clear();
        delete local;
    }
    drvOutScanner = mainScan;
    DrvDrawScan(drvOutScanner, 13);
    // The local scanner is deleted and the main one is back in drvOutScanner, so bars must hold
    // neither pointer when it is destroyed.
    bars.mainScan = nullptr;
    bars.localScan = nullptr;
}

int AlgHatchCounter()
{
    return drvHatchCounter;
}

int NearGridLine(long v, long step, long origin, long* out)
{
    if (step == 0 || !out)
        return 0;
    // Takes the grid lines on both sides of v and accepts a distance of up to 5. With step 100 and
    // origin 0, v = 1098 lies between 1000 and 1100, is 2 short of the second, and gives *out =
    // -2. Without a match *out is left untouched.
    const long j = static_cast<long>(std::floor(static_cast<double>(v - origin) / static_cast<double>(step)));
    for (long line : {origin + j * step, origin + (j + 1) * step})
        if (std::labs(v - line) < 6) {
            *out = origin + (v - line);
            return 1;
        }
    return 0;
}
