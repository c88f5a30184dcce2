// Layer scanner, index part: building and discarding the scan-line index
// over the list, keeping the index's list cursors valid, and the window,
// segment, corner and nearest-geometry queries (through the index, or by
// walking the list).
#include <algorithm>
#include <cstdlib>

#include "sas_checks.h"
#include "sas_lowcross.h"
#include "sas_scan.h"
#include "sas_winquery.h"
#include "sdb_database.h"
#include "sdb_geomiter.h"
#include "sdb_polyiter.h"
#include "sfmfile.h"

namespace {

// Loads a layer's polygons and circles into a scan-line index and answers box and nearest-geometry
// queries. InitializeScanner drops unusable geometries from the list, loads the others, sorts
// their events and relinks the list in event order. ClipAreaCross uses the index when it holds
// events and otherwise walks the list; ClipAreaWindow, ClipSegment and ClipCorner walk the list in
// any case, while GetNearPoly needs the index. The walking queries share ClipPoly, which tests one
// geometry against the box and appends the pieces found. The index's cursors point at headers of
// the same list, so they must be moved before a header is unlinked.
DBD_GeomHdr* ScanIdxNext(const DBD_GeomHdr* g)
{
    return DBM_Addr<DBD_GeomHdr>(g->GetScanNextRef());
}

int ScanIdxInBox(long x, long y, const SYS_Box& b)
{
    // All four edges belong to the box, so a point lying exactly on one counts as inside.
    return x >= b.lowerLeft.x && x <= b.upperRight.x && y >= b.lowerLeft.y && y <= b.upperRight.y;
}

void ScanIdxAppend(LCC_Array* out, DBD_GeomHdr* g, long first, long last)
{
    SAS_ClipResult r{g, static_cast<int32_t>(first), static_cast<int32_t>(last), static_cast<int32_t>(first), 0};
    out->Create(&r, 1);
}

// Does segment i of the polygon (from point i to i + 1) meet the box?
int ScanIdxSegMeets(const DBD_GeomHdr* g, long i, const SYS_Box& b)
{
    // Point i + 1 is read as well, so the caller must keep i at least one below the last point.
    const DBD_GeomPoint* p = g->GetPoint(i);
    const DBD_GeomPoint* q = g->GetPoint(i + 1);
    if (ScanIdxInBox(p->x, p->y, b) || ScanIdxInBox(q->x, q->y, b))
        return 1;
    const long x0 = b.lowerLeft.x, y0 = b.lowerLeft.y, x1 = b.upperRight.x, y1 = b.upperRight.y;
    const SYS_Point c[5] = {SYS_Point(x0, y0), SYS_Point(x1, y0), SYS_Point(x1, y1), SYS_Point(x0, y1),
                            SYS_Point(x0, y0)};
    const SYS_Point a = p->Get(), e = q->Get();
    SAS_Low_Cross lc;
    if (const DBD_GeomArc* arc = g->GetArc(i)) {
        // The radius can be negative, so its magnitude is what measures the circle's extent.
        const long r = std::labs(static_cast<long>(arc->radius));
        // The circle's box must overlap the box with positive area.
        if (arc->x + r <= x0 || arc->x - r >= x1 || arc->y + r <= y0 || arc->y - r >= y1)
            return 0;
        const SYS_Point centre = arc->GetCenter();
        // Both ends are known to lie outside the box here, so an arc that enters it has to cross
        // one of the four edges.
        for (int k = 0; k < 4; ++k)
            if (lc.IntArcSeg(&a, &e, &centre, arc->radius, &c[k], &c[k + 1], 2) > 0)
                return 1;
        return 0;
    }
    // Both ends beyond the same side rule out a meeting. The comparisons are strict, so a segment
    // running along an edge goes on to the later tests.
    if ((a.x < x0 && e.x < x0) || (a.x > x1 && e.x > x1) || (a.y < y0 && e.y < y0) || (a.y > y1 && e.y > y1))
        return 0;
    // Neither end is in the box and they are not both on one side, so two ends within the y range
    // must lie left and right of it. For a box from 0 to 10 both ways, (-5,3) to (20,7) is
    // accepted here without computing an intersection.
    if (a.y > y0 && a.y < y1 && e.y > y0 && e.y < y1)
        return 1;
    if (a.x > x0 && a.x < x1 && e.x > x0 && e.x < x1)
        return 1;
    // What remains are slanted segments that may cut a corner or pass it by, and segments touching
    // an edge; those need the real intersection test.
    for (int k = 0; k < 4; ++k)
        if (lc.IntSegSeg(&a, &e, &c[k], &c[k + 1]) > 0)
            return 1;
    return 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// The index

void SDB_Scanner::MoveCursorsOff(DBD_GeomHdr* h)
{
    // The successor comes from h's own link, so this has to run while h is still in the list. If h
    // is the last header, the cursors become null.
    DBD_GeomHdr* next = ScanIdxNext(h);
    for (SAS_Scan* s = m_scan; s; s = s->nested) {
        if (s->listHead == h)
            s->listHead = next;
        if (s->listEnd == h)
            s->listEnd = next;
    }
}

void SDB_Scanner::SetIndexUpdate()
{
    if (m_scan)
        m_scan->SetUpdFlag();
}

void SDB_Scanner::InitializeScanner(int drcOnly)
{
    const long t = GetScanType();
    if (t == 0) {
        // The index is of no use any more: it goes.
        delete m_scan;
        m_scan = nullptr;
        return;
    }
    if (drcOnly) {
        DBC_Ctl* c = GetCtl();
        if (!c || !c->GetDRCType())
            return;
    }
    if (!m_scan)
        m_scan = new SAS_Scan(0);
    SAS_Scan* s = m_scan;
    s->owner = this;
    // A nested index of recent additions goes first: the whole list is
    // loaded again, and no block may be held by two indexes.
    delete s->nested;
    s->nested = nullptr;
    s->listHead = s->listEnd = nullptr;
    s->Clear();
    s->pending = 0;
    // Clearing the flag lets SetUpdateFlag report the next change to the index again.
    m_update = 0;
    s->winQuery.margin = 0;
    s->mode = t;
    // An empty list still gets an initialized slider, so the index is left in a defined state with
    // no events.
    if (!GetFirstGeom()) {
        s->slider.Init(s);
        s->sliderRefs = 0;
        return;
    }
    if (t != 2) {
        s->mode = 0;
        s->LoadSimNode(GetFirstGeom());
        return;
    }
    UPD_Data* upd = UPD_Data::Get();
    if (!upd)
        return;
    upd->inList.Clear();
    long margin = 0;
    for (DBD_GeomHdr* g = GetFirstGeom(), *next = nullptr; g; g = next) {
        // The successor is taken before the body runs, because RemoveGeom zeroes the links of g.
        next = ScanIdxNext(g);
        DBD_GeomData* d = g->GetData();
        if (d->IsSASDeleteFlag()) {
            // Deleted from the index while no index holds its block: the
            // geometry leaves the list unloaded; the block stays with its
            // header, which frees it when it goes.
            RemoveGeom(g);
            continue;
        }
        if (GeomCheck(g, nullptr)) {
            RemoveGeom(g);
            continue;
        }
        d->dataFlags &= ~(DBD_GD_SAS_MARK | 0xFFFF0000u);
        // The flag is raised for the block first and lowered again once LoadNode has taken it;
        // blocks that are not loaded keep it.
        d->SetSDBDeleteFlag(1);
        margin = std::max<long>(margin, d->GetWidth());
        if (d->IsPoly() && d->GetUsedCount() == 0) {
            RemoveGeom(g);
            continue;
        }
        if (d->IsPoly() || d->IsCircle()) {
            s->LoadNode(&g->GetNode());
            g->GetData()->SetSDBDeleteFlag(0);
        }
    }
    // Lines extend half their width to either side, so a widest line of 250 gives a margin of 125.
    margin /= 2;
    s->winQuery.margin = margin;
    s->SortX();
    if (s->eventCount) {
        // The list in the order of the geometries' first events.
        const XItem* in = upd->inList.items;
        DBD_GeomHdr* last = nullptr;
        // A geometry has several events in the sorted list, and the mark lets only its first one
        // of type 0 place it. Events of A, B, A, C thus link the list as A, B, C. Both links are
        // rewritten from scratch, as the former neighbours no longer apply.
        for (int i = 0; i < upd->inList.used; ++i) {
            if (in[i].GetType() != 0)
                continue;
            DBD_GeomData* d = in[i].GetNode();
            if (d->IsSASMarkFlag())
                continue;
            d->SetSASMarkFlag(1);
            DBD_GeomHdr* h = d->GetHeader();
            if (!last) {
                h->SetScanPrevRef(0);
                s->listHead = h;
                SetFirstGeom(h);
            } else {
                last->SetScanNextRef(DBM_Ref(h));
                h->SetScanPrevRef(DBM_Ref(last));
            }
            last = h;
        }
        last->SetScanNextRef(0);
        SetLastGeom(last);
        // A null list end means nothing has been appended since the load; AddTailGeom fills it
        // with the first header added later.
        s->listEnd = nullptr;
    }
    s->Update();
    s->slider.Init(s);
    s->sliderRefs = 0;
    // The range grows by the margin before InitRng receives it. No geometry's half width exceeds
    // the margin, so the widened y ranges passed to DefMask below are allowed for.
    s->ymin -= margin;
    s->ymax += margin;
    s->winQuery.InitRng(s->ymin, s->ymax);
    for (DBD_GeomHdr* g = s->listHead; g; g = ScanIdxNext(g)) {
        DBD_GeomData* d = g->GetData();
        // The ordering pass above left this mark set on the blocks it linked, and the next user of
        // the mark has to find it clear.
        d->SetSASMarkFlag(0);
        long lo = 0, hi = 0;
        ODB_PolyGeomIter it(&g->GetNode());
        GeomYRange(it, lo, hi);
        const long half = d->GetWidth() / 2;
        // The mask covers the drawn extent, not just the centre line: y from 100 to 500 with width
        // 50 is recorded for 75 to 525.
        d->spare = static_cast<uint32_t>(s->winQuery.bands.DefMask(lo - half, hi + half));
    }
    s->SetDiSl(1000);
}

void SDB_Scanner::TerminateScanner(int drcOnly)
{
    if (drcOnly) {
        DBC_Ctl* c = GetCtl();
        if (!c || !c->GetDRCType())
            return;
    }
    SAS_Scan* s = m_scan;
    // The member is cleared before the delete, so code reached from the destructor through this
    // scanner finds no index.
    m_scan = nullptr;
    delete s;
}

// ---------------------------------------------------------------------------
// Queries

DBD_GeomHdr* SDB_Scanner::GetNearPoly(const SYS_Point& p, SYS_Point* nearest, long* dist)
{
    // The result starts as a point far below, directly under p, and is stored at once, so a caller
    // who gets null back still has a defined nearest point.
    SYS_Point n(p.x, -1066800000L);
    if (nearest)
        *nearest = n;
    if (!m_scan || m_scan->eventCount == 0)
        return nullptr;
    // dist works both ways: its value on entry is the starting distance for the search, and it is
    // overwritten only when a node is found.
    long d = dist ? *dist : 1066800000L;
    XItem* ev = nullptr;
    if (!m_scan->slider.GetNearNode(p, n, d, ev) || !ev)
        return nullptr;
    if (nearest)
        *nearest = n;
    if (dist)
        *dist = d;
    DBD_GeomData* data = ev->GetNode();
    return data ? data->GetHeader() : nullptr;
}

// Returns the number of pieces appended to out, 0 for no contact. Instead of thickening the
// geometry it widens the box by half the line width and tests centre lines: width 50 turns a box
// side of 100 to 200 into 75 to 225.
int SDB_Scanner::ClipPoly(ODB_GeomIter& it, const SYS_Box& box, LCC_Array* out)
{
    DBD_GeomHdr* g = it.GetParent();
    if (!g || !out)
        return 0;
    const long half = g->GetWidth() / 2;
    const long x0 = box.lowerLeft.x - half, y0 = box.lowerLeft.y - half;
    const long x1 = box.upperRight.x + half, y1 = box.upperRight.y + half;
    const DBD_GeomData* d = g->GetData();
    if (d->IsCircle()) {
        const DBD_GeomArc* c = reinterpret_cast<const DBD_GeomArc*>(d->GetItems());
        const long cx = c->x, cy = c->y, r = std::labs(static_cast<long>(c->radius));
        if (cx + r < x0 || cy + r < y0 || cx - r > x1 || cy - r > y1)
            return 0;
        // With the centre outside both spans, the nearest part of the box is a corner, so the
        // distance to that corner decides. For a box from 0 to 100 and a centre at (103,104) the
        // distance is 5: radius 5 only touches and is refused, radius 6 is accepted.
        if (!(cx > x0 && cx < x1) && !(cy > y0 && cy < y1)) {
            const long nx = cx < (x0 + x1) / 2 ? x0 : x1;
            const long ny = cy < (y0 + y1) / 2 ? y0 : y1;
            const double dx = static_cast<double>(nx - cx), dy = static_cast<double>(ny - cy);
            if (!(dx * dx + dy * dy < static_cast<double>(r) * static_cast<double>(r)))
                return 0;
        }
        ScanIdxAppend(out, g, 0, 0);
        return 1;
    }
    const long n = g->GetPointCount();
    if (n <= 0)
        return 0;
    const SYS_Box wide(x0, y0, x1, y1);
    if (n == 1) {
        const DBD_GeomPoint* p = g->GetPoint(0);
        if (!ScanIdxInBox(p->x, p->y, wide))
            return 0;
        ScanIdxAppend(out, g, 0, 0);
        return 1;
    }
    int pieces = 0;
    long runStart = -1;
    for (long i = 0; i + 1 < n; ++i) {
        if (ScanIdxSegMeets(g, i, wide)) {
            // A filled polygon is reported whole, from its first to its last point, as soon as one
            // segment meets the box.
            if (g->IsFilled()) {
                ScanIdxAppend(out, g, 0, n - 1);
                return 1;
            }
            if (runStart < 0)
                runStart = i;
            continue;
        }
        // Segment i misses, so the run ends at point i. With five points and hits on segments 1
        // and 2, the miss at segment 3 appends the piece from point 1 to point 3.
        if (runStart >= 0) {
            ScanIdxAppend(out, g, runStart, i);
            ++pieces;
            runStart = -1;
        }
    }
    // A run still open here reaches the polygon's last point, and no later miss would have closed
    // it.
    if (runStart >= 0) {
        ScanIdxAppend(out, g, runStart, n - 1);
        ++pieces;
    }
    return pieces;
}

// Returns how many headers were visited, erased ones included, and not how many were hit;
// ClipAreaCross uses that as a measure of the list's length.
long SDB_Scanner::WalkList(const SYS_Box& box, LCC_Array* out)
{
    long visited = 0;
    for (DBD_GeomHdr* g = GetFirstGeom(); g; g = ScanIdxNext(g)) {
        const DBD_GeomData* d = g->GetData();
        // The first header that is neither polygon nor circle ends the walk, so the order of the
        // list matters to this and the other walking queries.
        if (!d->IsPoly() && !d->IsCircle())
            break;
        ++visited;
        if (g->GetFlags() & DBD_GH_ERASED)
            continue;
        ODB_GeomIter it(&g->GetNode());
        ClipPoly(it, box, out);
    }
    return visited;
}

long SDB_Scanner::ClipAreaCross(const SYS_Box& box, LCC_Array* out)
{
    if (!out)
        return 0;
    // The index is brought up to date before it answers.
    RunPendingUpdate(m_scan);
    if (m_scan && m_scan->eventCount) {
        m_scan->CrossLoc(&box, out);
        // The count covers the whole array, including results the caller already had in it.
        return out->GetCount();
    }
    // The answer is already in out, so an update after a walk of more than 256 headers can benefit
    // only later queries.
    if (WalkList(box, out) > 256)
        RunPendingUpdate(m_scan);
    return out->GetCount();
}

long SDB_Scanner::ClipAreaWindow(const SYS_Box& box, LCC_Array* out)
{
    if (!out)
        return 0;
    WalkList(box, out);
    return out->GetCount();
}

int SDB_Scanner::ClipSegment(const SYS_Box& box, ODB_PolyCrossIter* out)
{
    LCC_Array work;
    work.Init(static_cast<int>(sizeof(SAS_ClipResult)), 32);
    for (DBD_GeomHdr* g = GetFirstGeom(); g; g = ScanIdxNext(g)) {
        const DBD_GeomData* d = g->GetData();
        if (!d->IsPoly() && !d->IsCircle())
            break;
        if (g->GetFlags() & DBD_GH_ERASED)
            continue;
        // Circles passed over earlier leave their results in work, so this position is needed to
        // find the first piece of the current polygon.
        const int before = work.GetCount();
        ODB_GeomIter it(&g->GetNode());
        if (ClipPoly(it, box, &work) <= 0 || d->IsCircle())
            continue;
        const auto* r = static_cast<const SAS_ClipResult*>(work.GetSecPtr(before));
        if (out) {
            out->SetParent(&g->GetNode());
            out->SetBegId(r->first);
            out->SetEndId(r->last);
            out->GoTo(static_cast<long>(r->first), 0);
        }
        return 1;
    }
    return 0;
}

int SDB_Scanner::ClipCorner(const SYS_Box& box, ODB_PolyCrossIter* out)
{
    LCC_Array work;
    work.Init(static_cast<int>(sizeof(SAS_ClipResult)), 32);
    for (DBD_GeomHdr* g = GetFirstGeom(); g; g = ScanIdxNext(g)) {
        const DBD_GeomData* d = g->GetData();
        if (!d->IsPoly() && !d->IsCircle())
            break;
        if (g->GetFlags() & DBD_GH_ERASED)
            continue;
        const int before = work.GetCount();
        ODB_GeomIter it(&g->GetNode());
        if (ClipPoly(it, box, &work) <= 0 || d->IsCircle())
            continue;
        const auto* r = static_cast<const SAS_ClipResult*>(work.GetSecPtr(before));
        long ids[2] = {r->first, r->first + 1};
        // A piece of a single point has first equal to last; limiting the count to 1 then keeps
        // GetPoint from reading past it.
        const int count = r->last > r->first ? 2 : 1;
        for (int k = 0; k < count; ++k) {
            const DBD_GeomPoint* p = g->GetPoint(ids[k]);
            // ClipPoly accepted the piece against the widened box, but a corner has to lie in the
            // box as given.
            if (!ScanIdxInBox(p->x, p->y, box))
                continue;
            if (out) {
                out->SetParent(&g->GetNode());
                out->SetBegId(r->first);
                out->SetEndId(r->last);
                out->GoTo(ids[k], 0);
            }
            return 1;
        }
    }
    return 0;
}

void SDB_Scanner::Dump(SFM_File* file)
{
    if (!file || !GetFirstGeom())
        return;
    file->Printf("\nScanner %d\n", static_cast<int>(m_type));
    int i = 0;
    for (DBD_GeomHdr* g = GetFirstGeom(); g; g = ScanIdxNext(g), ++i) {
        file->Printf("%5d-->%5d h:%lx d:%lx ", static_cast<int>(g->GetNode().GetIndex()), i,
                     static_cast<unsigned long>(reinterpret_cast<uintptr_t>(g)),
                     static_cast<unsigned long>(reinterpret_cast<uintptr_t>(g->GetData())));
        g->Dump(file);
        int j = 0;
        for (SAS_Scan* s = m_scan; s; s = s->nested, ++j)
            if (s->listHead == g)
                file->Printf("SCAN_First[%d] ", j);
        j = 0;
        for (SAS_Scan* s = m_scan; s; s = s->nested, ++j)
            if (s->listEnd == g)
                file->Printf("SCAN_Last[%d] ", j);
        if (g == GetFirstGeom())
            file->Printf("SDB_First ");
        if (g == GetLastGeom())
            file->Printf("SDB_Last ");
        file->Printf("\n");
        // The dump is not read-only: it replaces each node's index by its list position, after
        // printing the previous index to the left of the arrow.
        g->GetNode().SetIndex(static_cast<int16_t>(i));
    }
}
