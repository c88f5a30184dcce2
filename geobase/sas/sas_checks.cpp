// Scan-unit checks: geometry defects, backward steps, event order and the
// polygon clip against a box.
#include "sas_checks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "sas_lowcross.h"
#include "sas_scan.h"
#include "sdb_geom.h"
#include "sdb_memory.h"
#include "sdb_polyiter.h"

namespace {

// Coordinates a scanner can hold.
bool ChkInRange(long v)
{
    // Both limits are excluded: 1066799999 passes and 1066800000 does not.
    return v > -1066800000L && v < 1066800000L;
}

int ChkCircle(const DBD_GeomHdr* g, bool mono)
{
    const auto* c = reinterpret_cast<const DBD_GeomArc*>(g->GetData()->GetItems());
    // 64 bits: centre +- radius may leave the 32-bit range.
    const long r = c->radius, cx = c->x, cy = c->y;
    // A whole circle turns back in x, so the monotone test counts it as one defect whatever its
    // size.
    int defects = mono ? 1 : 0;
    // The four extremes are tested together and add at most one defect. With cx = 1066799500 and r
    // = 1000, cx + r is 1066800500 and the circle is counted once.
    if (!ChkInRange(cx + r) || !ChkInRange(cx - r) || !ChkInRange(cy + r) || !ChkInRange(cy - r))
        ++defects;
    return defects;
}

int ChkPolygon(const DBD_GeomHdr* g, bool mono)
{
    const long n = g->GetPointCount();
    // This return also guards GetPoint(0) below, which needs at least one point.
    if (n <= 0)
        return 0;
    int defects = 0;
    const DBD_GeomPoint* first = g->GetPoint(0);
    if (!ChkInRange(first->x) || !ChkInRange(first->y))
        ++defects;
    for (long i = 1; i < n; ++i) {
        const DBD_GeomPoint* p = g->GetPoint(i - 1);
        const DBD_GeomPoint* q = g->GetPoint(i);
        if (!ChkInRange(q->x) || !ChkInRange(q->y))
            ++defects;
        if (q->x == p->x && q->y == p->y)
            ++defects;
        // The arc stored at index i - 1 describes the side from point i - 1 to point i; a null arc
        // means a straight side, which needs no further test.
        const DBD_GeomArc* a = g->GetArc(i - 1);
        if (!a)
            continue;
        if (a->radius == 0)
            ++defects;
        const double r = std::fabs(static_cast<double>(a->radius));
        const double px = static_cast<double>(p->x) - a->x, py = static_cast<double>(p->y) - a->y;
        const double qx = static_cast<double>(q->x) - a->x, qy = static_cast<double>(q->y) - a->y;
        // Each end must lie on the arc's circle to within less than 4 units; the radius may be
        // signed, so its absolute value is compared.
        if (std::fabs(r - l_sqrt(px * px + py * py)) >= 4)
            ++defects;
        if (std::fabs(r - l_sqrt(qx * qx + qy * qy)) >= 4)
            ++defects;
        // Ends closer than 4 in both x and y make the arc degenerate. When they are close in x
        // alone, an end within 4 of the centre's height is counted, since there the circle itself
        // runs almost vertically.
        if (std::labs(static_cast<long>(q->x) - p->x) < 4) {
            if (std::labs(static_cast<long>(q->y) - p->y) < 4)
                ++defects;
            else if (std::fabs(py) < 4 || std::fabs(qy) < 4)
                ++defects;
        }
        if (mono) {
            // Ends on opposite sides of the horizontal line through the centre mean that the arc
            // passes the circle's leftmost or rightmost point, so x reverses along it.
            if (py * qy < 0)
                ++defects;
            else if (qy * px - qx * py < 0)
                ++defects;
        }
    }
    // No side starts at the last point, so an arc stored there belongs to nothing.
    if (g->GetArc(n - 1))
        ++defects;
    return defects;
}

}  // namespace

int GeomCheck(DBD_GeomHdr* g, const char* mode)
{
    const bool mono = mode && std::strchr(mode, 'm');
    const bool all = mode && std::strchr(mode, 'A');
    int defects = 0;
    // Without 'A' in mode the loop ends after g itself; with it, the scan-next references are
    // followed to the end. A null g gives 0.
    for (DBD_GeomHdr* h = g; h; h = all ? DBM_Addr<DBD_GeomHdr>(h->GetScanNextRef()) : nullptr) {
        if (h->GetNodeType() == SGN_CIRCLE)
            defects += ChkCircle(h, mono);
        else if (h->GetNodeType() == SGN_POLYGON)
            defects += ChkPolygon(h, mono);
        if (all)
            ++defects;
    }
    return defects;
}

int CountBackSteps(DBD_GeomHdr* g)
{
    if (!g || g->GetNodeType() != SGN_POLYGON)
        return 0;
    int n = 0;
    // Side i - 1 to i is judged by its end points alone, so an arc that bulges backward between
    // them is not seen here.
    for (long i = 1; i < g->GetPointCount(); ++i)
        if (SAS_StepDir(g->GetPoint(i - 1)->Get(), g->GetPoint(i)->Get()) == -1)
            ++n;
    return n;
}

int CountOrdErrors(SAS_Scan* s, int)
{
    if (!s || s->eventCount <= 0 || !s->events.items)
        return 0;
    int errors = 0;
    const XItem* e = s->events.items;
    for (long i = 1; i < s->eventCount; ++i) {
        // A swap on either side of the pair rules out the comparison, so two events separated by a
        // swap are not compared with each other.
        if (e[i - 1].GetType() == 2 || e[i].GetType() == 2)
            continue;
        // Order matters just between neighbours at the same point, and equal orders pass. Orders 3
        // then 2 at one point give one error; 2, 2, 3 give none.
        if (e[i - 1].GetPnt() == e[i].GetPnt() && e[i].GetOrd() < e[i - 1].GetOrd())
            ++errors;
    }
    return errors;
}

int TestScanOrd(SAS_Scan* s)
{
    return s ? CountOrdErrors(s, 3) : 0;
}

int ClipPolyToBox(ODB_PolyGeomIter& it, const SYS_Box& box, LCC_Array& out)
{
    DBD_GeomHdr* g = it.GetParent();
    if (!g || g->GetNodeType() != SGN_POLYGON)
        return 0;
    // The corners may arrive in either order; the tests below rely on x1 <= x2 and y1 <= y2.
    const long x1 = std::min(box.lowerLeft.x, box.upperRight.x), x2 = std::max(box.lowerLeft.x, box.upperRight.x);
    const long y1 = std::min(box.lowerLeft.y, box.upperRight.y), y2 = std::max(box.lowerLeft.y, box.upperRight.y);
    // The first corner is repeated at the end so that k[e] to k[e + 1] covers all four box edges
    // without wrapping the index.
    const SYS_Point k[5] = {SYS_Point(x1, y1), SYS_Point(x2, y1), SYS_Point(x2, y2), SYS_Point(x1, y2),
                            SYS_Point(x1, y1)};
    // The border belongs to the box, so a side that merely ends on it counts as meeting it.
    auto inside = [&](const SYS_Point& p) { return p.x >= x1 && p.x <= x2 && p.y >= y1 && p.y <= y2; };
    SAS_Low_Cross lc;
    auto meets = [&](long i, const SYS_Point& p, const SYS_Point& q) {
        if (inside(p) || inside(q))
            return true;
        if (const DBD_GeomArc* a = g->GetArc(i)) {
            const SYS_Point c = a->GetCenter();
            for (int e = 0; e < 4; ++e)
                if (lc.IntArcSeg(&p, &q, &c, a->radius, &k[e], &k[e + 1], 2, nullptr) > 0)
                    return true;
            return false;
        }
        // Both ends beyond the same box edge rule out a straight side. This cannot be applied to
        // arcs, which may bulge back into the box, so they are handled above.
        if ((p.x < x1 && q.x < x1) || (p.x > x2 && q.x > x2) || (p.y < y1 && q.y < y1) || (p.y > y2 && q.y > y2))
            return false;
        // A side that spans the full width or height while both ends stay within the other range
        // must cross the box, so the edge intersections can be skipped.
        if ((std::min(p.x, q.x) <= x1 && std::max(p.x, q.x) >= x2 && p.y >= y1 && p.y <= y2 && q.y >= y1 &&
             q.y <= y2) ||
            (std::min(p.y, q.y) <= y1 && std::max(p.y, q.y) >= y2 && p.x >= x1 && p.x <= x2 && q.x >= x1 &&
             q.x <= x2))
            return true;
        for (int e = 0; e < 4; ++e) {
            const int r = lc.IntSegSeg(&p, &q, &k[e], &k[e + 1], nullptr);
            if (r == 1 || r == 3)
                return true;
        }
        return false;
    };
    const int size = out.GetSecSize();
    int added = 0;
    bool open = false;
    SAS_PolyClipEntry run{g, 0, 0, 0, 2};
    // One item of out's own size, the entry at its front.
    std::vector<char> buf(std::max<size_t>(static_cast<size_t>(size > 0 ? size : 0), sizeof run));
    auto append = [&]() {
        // out's items may be larger than the entry; clearing the buffer first leaves the bytes
        // behind the entry zero in each item.
        std::fill(buf.begin(), buf.end(), 0);
        std::memcpy(buf.data(), &run, sizeof run);
        out.Create(buf.data(), 1);
        ++added;
    };
    const long n = g->GetPointCount();
    // n points give n - 1 sides, and consecutive sides that meet the box are gathered into one
    // run.
    for (long i = 0; i + 1 < n; ++i) {
        const bool m = meets(i, g->GetPoint(i)->Get(), g->GetPoint(i + 1)->Get());
        if (m && !open) {
            run.first = run.cur = static_cast<int32_t>(i);
            open = true;
        } else if (!m && open) {
            // last is a point index: side i is the first one outside, so the run ends at point i.
            // If sides 2, 3 and 4 meet the box and side 5 does not, first is 2 and last is 5.
            run.last = static_cast<int32_t>(i);
            append();
            open = false;
        }
    }
    // A run still open at the end closes at the last point. It is not joined to a run that began
    // at side 0, so a stretch passing through the start point yields two entries.
    if (open) {
        run.last = static_cast<int32_t>(n - 1);
        append();
    }
    return added;
}
