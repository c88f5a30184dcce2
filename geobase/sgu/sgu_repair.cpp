// Checking and repairing the arcs of an offset result, and the offset
// engine's file driver for debugging.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "sas_dump.h"
#include "sdb_debugdraw.h"
#include "sdb_geom.h"
#include "sdb_memory.h"
#include "sdb_poly.h"
#include "sdb_polyiter.h"
#include "sgu.h"
#include "sgu_expand_work.h"

namespace {

constexpr long kSrExtent = 1066800000;

bool sr_is_poly(const DBD_GeomHdr* g)
{
    return g && g->GetNodeType() == SGN_POLYGON;
}

// Distance of p from the circle (c, |r|).
double sr_off_circle(const SYS_Point& p, const SYS_Point& c, long r)
{
    return std::fabs(std::hypot(double(p.x) - c.x, double(p.y) - c.y) - std::fabs(double(r)));
}

}  // namespace

int CountPolyProblems(const DBD_GeomHdr* g)
{
    if (!sr_is_poly(g))
        return 0;
    int problems = 0;
    const long n = g->GetPointCount();
    for (long i = 0; i < n; ++i) {
        const SYS_Point p = g->GetPoint(i)->Get();
        if (std::labs(long{p.x}) > kSrExtent || std::labs(long{p.y}) > kSrExtent)
            ++problems;
        if (i + 1 >= n)
            continue;
        const SYS_Point q = g->GetPoint(i + 1)->Get();
        if (p.x == q.x && p.y == q.y)
            ++problems;
        const DBD_GeomArc* a = g->GetArc(i);
        if (!a)
            continue;
        const SYS_Point c(a->x, a->y);
        if (a->radius == 0)
            ++problems;
        else if (sr_off_circle(p, c, a->radius) > 4 || sr_off_circle(q, c, a->radius) > 4)
            ++problems;
        // An arc whose ends lie within 4 units of each other fixes no circle.
        if (std::labs(long{q.x} - p.x) < 4 && std::labs(long{q.y} - p.y) < 4)
            ++problems;
    }
    return problems;
}

int RepairArcs(DBD_GeomHdr* g)
{
    using namespace sgu_exp;
    if (!sr_is_poly(g) || !CountPolyProblems(g))
        return 0;
    ODB_PolyGeomIter it(&g->GetNode());
    int changes = 0;
    for (long i = 0; i + 1 < Count(it);) {
        const SYS_Point p = At(it, i), q = At(it, i + 1);
        if (Same(p, q)) {
            DropArcAt(it, i);
            DeleteAt(it, i);
            ++changes;
            continue;
        }
        Seat(it, i);
        if (!it.IsArc()) {
            ++i;
            continue;
        }
        const SYS_Point c = it.GetArcCenter();
        const long r = it.GetArcRadius();
        long dy1 = long(c.y) - p.y, dy2 = long(c.y) - q.y;
        long ny = c.y;
        const bool near1 = Abs(dy1) < 4, near2 = Abs(dy2) < 4;
        if (near1 && near2) {
            // The centre on the lower end's height for a clockwise arc,
            // else on the higher one's.
            const bool first = r < 1 ? p.y <= q.y : p.y >= q.y;
            ny = first ? p.y : q.y;
            (first ? dy1 : dy2) = 0;
        } else if (near1) {
            ny = p.y;
            dy1 = 0;
        } else if (near2) {
            ny = q.y;
            dy2 = 0;
        }
        const long dx = long(q.x) - p.x, dyq = long(q.y) - p.y;
        auto straighten = [&]() {
            DropArcAt(it, i);
            ++changes;
            ++i;
        };
        if (Abs(dx) < 4 && (Abs(dyq) < 4 || near1 || near2)) {
            straighten();
            continue;
        }
        // The centre on the chord's perpendicular bisector, at the height
        // chosen above.
        double nx = c.x;
        if (dx == 0) {
            ny = (long(p.y) + q.y) / 2;
        } else if (dyq == 0) {
            nx = double((long(p.x) + q.x) / 2);
        } else {
            nx = std::round(((double(p.x) + q.x) - double(dy1 + dy2) * dyq / dx) / 2);
        }
        if (std::fabs(nx) > kSrExtent) {
            straighten();
            continue;
        }
        const long cx = static_cast<long>(nx);
        if (Abs(cx - c.x) > 40000 || Abs(ny - c.y) > 40000) {
            straighten();
            continue;
        }
        if (Abs(cx - c.x) <= 2 && Abs(ny - c.y) <= 2) {
            ++i;
            continue;
        }
        // The radius from the new centre (its height may have moved too).
        const long e1 = ny - p.y, e2 = ny - q.y;
        long R = 0;
        if (e1 == 0)
            R = Abs(cx - p.x);
        else if (e2 == 0)
            R = Abs(cx - q.x);
        else if (cx == p.x)
            R = Abs(e1);
        else if (cx == q.x)
            R = Abs(e2);
        else
            R = std::lround(std::sqrt(double(e1) * e1 + double(p.x - cx) * (p.x - cx)));
        Seat(it, i);
        it.SetArc(SYS_Point(cx, ny), r < 1 ? -R : R);
        ++changes;
        ++i;
    }
    return changes;
}

void SGU_Expand::ExpandFile()
{
    const std::string in = GeobaseDebugPath("exp.txt");
    if (in.empty())
        return;
    int count = 0;
    DBD_GeomHdr* list = ReadPolys(in.c_str(), &count);
    if (!list)
        return;
    ODB_PolyGeomIter src(&list->GetNode());
    src.MakeAllMonoArcs();
    if (RepairArcs(list))
        std::fputs("AdjustArcs found errors in input poly \n", stderr);
    src.SetParent(&list->GetNode());
    ExpandPolyGeom(&src, list->GetWidth(), static_cast<SGU_ExpandMode>(ExpTwoSides | ExpClosed | ExpNoWalkBack),
                   nullptr, nullptr);
    // Side 1 goes to out1.txt, side 0 to out2.txt.
    const char* names[2] = {"out2.txt", "out1.txt"};
    for (int side = 1; side >= 0; --side) {
        DBD_GeomHdr* g = result[side].GetParent();
        if (!g)
            continue;
        if (RepairArcs(g))
            std::fputs("AdjustArcs found errors \n", stderr);
        result[side].SetParent(&g->GetNode());
        D_Poly(g);
        if (FILE* f = std::fopen(GeobaseDebugPath(names[side]).c_str(), "w")) {
            static_cast<DB_Poly*>(g)->OutPoly(f);
            std::fclose(f);
        }
    }
    while (list) {
        DBD_GeomHdr* next = DBM_Addr<DBD_GeomHdr>(list->GetScanNextRef());
        list->Delete();
        list = next;
    }
}
