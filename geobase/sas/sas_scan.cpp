// Scanner record, clearing, full load, event sort and search, and the
// preparation of polygons before loading.
#include "sas_scan.h"

#include <algorithm>
#include <vector>

#include "sas_order.h"
#include "sdb_geom.h"
#include "sdb_poly.h"
#include "sdb_polyiter.h"
#include "sdb_scanner.h"
#include "sgu.h"
#include "sysnode.h"

SAS_Scan::SAS_Scan(int n)
    : xmin(0), ymin(0), xmax(0), ymax(0), maxDepth(0), events(n), ordSlot(0), eventCount(0), sliderRefs(0),
      editLevel(0), pending(0), nested(nullptr), parent(nullptr), listHead(nullptr), listEnd(nullptr),
      owner(nullptr), mode(2)
{
    SetEmptyExtent();
    // The scanner's own slider is bound but not counted among its users.
    slider.Init(this);
    sliderRefs = 0;
}

SAS_Scan::~SAS_Scan()
{
    // Clear comes first because it walks the events and binds the slider again through Init;
    // clearing the slider before it would be undone.
    Clear();
    slider.Clear();
    sliderRefs = 0;
    delete nested;
    nested = nullptr;
    if (owner)
        owner->ForgetScan(this);
    events.arr.Free();
}

// An empty extent is stored inverted, minimum above maximum, so the first UpdRange sets both sides
// without a special case: a segment from x 100 to 300 leaves xmin 100 and xmax 300.
void SAS_Scan::SetEmptyExtent()
{
    xmin = ymin = 1066800000L;
    xmax = ymax = -1066800000L;
}

// Every loaded block is given back: "SDB_DELETE" set again, and a block
// carrying "SAS_DELETE" freed. Blocks are freed only after every event has
// been seen, since a geometry has several events and a freed block must not
// be read again.
void SAS_Scan::ReleaseGeometries()
{
    std::vector<DBD_GeomData*> doomed;
    for (int i = 0; i < events.used; ++i) {
        XItem& e = events.items[i];
        if (!e.data)
            continue;
        // The data of a type 2 event is a crossing point from crossPoints, not a geometry block,
        // so it goes back to that store and the flag handling below is skipped.
        if (e.GetType() == 2) {
            crossPoints.DelPnt(static_cast<SAS_IntPnt*>(e.data));
            continue;
        }
        DBD_GeomData* d = e.GetNode();
        d->SetSDBDeleteFlag(1);
        // Clearing the flag as the block is queued keeps it from being queued twice: a later event
        // of the same block no longer passes this test. A block its own header still refers to is
        // left alone.
        if (d->IsSASDeleteFlag() && !SAS_BlockOwnedByHeader(d)) {
            d->SetSASDeleteFlag(0);
            doomed.push_back(d);
        }
    }
    for (DBD_GeomData* d : doomed)
        d->DeleteData();
}

int SAS_BlockOwnedByHeader(const DBD_GeomData* d)
{
    const DBD_GeomHdr* h = d ? d->GetHeader() : nullptr;
    return h && h->GetDataRef() == DBM_Ref(d);
}

void SAS_Scan::Clear()
{
    ReleaseGeometries();
    SetEmptyExtent();
    maxDepth = 0;
    winQuery.margin = 0;
    eventCount = 0;
    events.Clear();
    if (ordSlot) {
        sas_loc_ord.GetOrdPtr(0, static_cast<int>(ordSlot));
        ordSlot = 0;
    }
    slider.Init(this);
    sliderRefs = 0;
    editLevel = 0;
}

int SAS_Scan::Update()
{
    pending = 0;
    UPD_Data* u = UPD_Data::Get();
    if (!u)
        return 0;
    u->Init(this);
    return u->Update();
}

void SAS_Scan::UpdRange(SAS_Seg* s, int depth)
{
    if (!s)
        return;
    xmin = std::min<long>(xmin, std::min(s->start.x, s->end.x));
    xmax = std::max<long>(xmax, std::max(s->start.x, s->end.x));
    ymin = std::min(ymin, s->yLow);
    ymax = std::max(ymax, s->yHigh);
    if (maxDepth < depth)
        maxDepth = depth;
}

int SAS_Scan::SetDiSl(int n)
{
    if (n > 0)
        slider.MakeListData();
    slider.GetFirstL();
    return 0;
}

int SAS_Scan::SetNumSl(int n)
{
    if (n != 0)
        SetDiSl(static_cast<int>(eventCount / n));
    return 0;
}

int SAS_Scan::SetDxSl(long dx)
{
    if (dx != 0)
        SetNumSl(static_cast<int>((xmax - xmin) / dx));
    return 0;
}

// Gives the box and, in left and right, the indices of the points with the smallest and largest x;
// the first one wins a tie. The result is the index of the last point, 1 for a circle, and 0 for
// an invalid iterator or a polygon whose points coincide.
long SAS_Scan::GetBoxAndIdx(ODB_PolyGeomIter* it, SYS_Box& box, long& left, long& right, int)
{
    if (!it || !it->GetParent() || !it->IsValid())
        return 0;
    const DBD_GeomData* d = it->GetParent()->GetData();
    if (d->IsCircle()) {
        const DBD_GeomArc* c = reinterpret_cast<const DBD_GeomArc*>(d->GetItems());
        const long r = c->radius < 0 ? -static_cast<long>(c->radius) : c->radius;
        box = SYS_Box(c->x - r, c->y - r, c->x + r, c->y + r);
        left = 0;
        right = 1;
        return 1;
    }
    const int n = d->GetUsedCount();
    const DBD_GeomPoint* p = d->GetPoints();
    long x1 = p[0].x, y1 = p[0].y, x2 = p[0].x, y2 = p[0].y;
    long lo = 0, hi = 0;
    left = right = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i].x < x1) {
            x1 = p[i].x;
            left = i;
        }
        if (p[i].x > x2) {
            x2 = p[i].x;
            right = i;
        }
        if (p[i].y < y1) {
            y1 = p[i].y;
            lo = i;
        }
        if (p[i].y > y2) {
            y2 = p[i].y;
            hi = i;
        }
    }
    // Arcs that pass their circle's extreme reach c.y - r.
    const DBD_GeomHdr* h = it->GetParent();
    for (int i = 0; i + 1 < n; ++i) {
        const DBD_GeomArc* a = h->GetArc(i);
        if (!a)
            continue;
        const long ax = p[i].x, bx = p[i + 1].x;
        const bool inside = (a->x > ax && a->x < bx) || (a->x > bx && a->x < ax);
        const bool sameSide = (ax <= a->x && bx <= a->x) || (ax >= a->x && bx >= a->x);
        if (!inside && !sameSide)
            continue;
        const long ext = static_cast<long>(a->y) - a->radius;
        if (a->radius >= 1) {
            if (ext < y1)
                y1 = ext;
        } else if (ext > y2) {
            y2 = ext;
        }
    }
    box = SYS_Box(x1, y1, x2, y2);
    long result = n - 1;
    if (n > 1 && x1 == x2) {
        left = lo;
        right = hi;
        if (lo == hi)
            result = 0;
    }
    return result;
}

// Both edits come before the events are made, and the block is fetched after them, because an
// event stores a point offset that a later deletion or arc split would shift. The events go to the
// shared inList, not to this scan's own events; the result is their number.
long SAS_Scan::LoadNode(SYS_GeomNode* node)
{
    if (!node)
        return 0;
    const SGN_Type t = node->GetGeomType();
    if (t != SGN_POLYGON && t != SGN_CIRCLE)
        return 0;
    DBD_GeomHdr* h = DBD_GeomHdr::FromNode(node);
    if (t == SGN_POLYGON) {
        StraightenAxisRuns(h);
        ODB_PolyGeomIter it(node);
        it.MakeAllMonoArcs();
    }
    return SAS_AddInsertEvents(h->GetData(), UPD_Data::Get()->inList);
}

long SAS_Scan::Load(SAS_LoadFilter* f)
{
    if (!f)
        return 0;
    long total = 0, index = 0;
    for (SYS_GeomNode* n = f->NextNode(nullptr, index); n; n = f->NextNode(n, index))
        total += LoadNode(n);
    return total;
}

// Puts one event per polygon straight into this scan's own array and derives no chains. A null
// entry becomes an event with null data, which ReleaseGeometries skips.
int SAS_Scan::LoadArr(DB_Poly** polys, int n)
{
    Clear();
    if (!polys || n <= 0)
        return 1;
    if (!events.Expand(n))
        return 1;
    for (int i = 0; i < n; ++i)
        events.items[i].Set(polys[i]);
    return 1;
}

int SAS_Scan::LoadPolyArr(DB_Poly** polys, int n)
{
    Clear();
    for (int i = 0; polys && i < n; ++i)
        if (polys[i])
            LoadNode(&polys[i]->GetNode());
    SortX();
    Update();
    return 1;
}

// The event order has tolerances and a cyclic tie table, so it is no strict
// weak order: the in-bounds merge sort is used, never a quicksort.
void SAS_Scan::SortX()
{
    XItemArr& in = UPD_Data::Get()->inList;
    // Sort takes no length, so the array is first brought to exactly the used events, without the
    // headroom Expand leaves. The storage may move, hence the new items pointer.
    in.arr.Alloc(in.used, 1, 1);
    in.items = static_cast<XItem*>(in.arr.GetData());
    if (in.used > 1) {
        in.arr.SetSortFunction(XItemOrderCmp);
        in.arr.Sort();
    }
    eventCount = in.used;
}

// Binary search in the closed range lo to hi of events sorted by x. For x values 1, 3, 3, 7 and x
// 3, side 0 gives 1 and side 1 gives 2. The result may fall outside the range: x 9 with side 0
// gives hi + 1, x 0 with side 1 gives lo - 1.
int SAS_Scan::Xind(long x, int lo, int hi, int side) const
{
    if (hi < lo)
        return lo;
    const XItem* ev = events.items;
    int a = lo, b = hi + 1;
    if (side < 1) {
        // first index whose x >= x
        while (a < b) {
            const int mid = a + (b - a) / 2;
            if (ev[mid].GetX() < x)
                a = mid + 1;
            else
                b = mid;
        }
        return a;
    }
    // last index whose x <= x
    while (a < b) {
        const int mid = a + (b - a) / 2;
        if (ev[mid].GetX() <= x)
            a = mid + 1;
        else
            b = mid;
    }
    return a - 1;
}

namespace {

// One pass over the points: runs sharing the coordinate `axis` (0: x, 1: y)
// lose their middle points and repeated points.
long ScanStraightenPass(DBD_GeomHdr* g, int axis)
{
    long removed = 0;
    // runStart is the first point of the current run. For (0,0), (0,5), (0,9), (4,9) and axis 0, i
    // reaches 2, point 1 is deleted, and i stays 2 because the later points have moved down.
    long runStart = 0;
    long i = 1;
    while (i < g->GetPointCount()) {
        const DBD_GeomPoint* p = g->GetPoint(i - 1);
        const DBD_GeomPoint* q = g->GetPoint(i);
        const bool same = axis == 0 ? p->x == q->x : p->y == q->y;
        // An arc leaving point i - 1 ends the run even when both its ends share the coordinate,
        // since dropping an end would change the curve.
        if (g->GetArc(i - 1) || !same) {
            runStart = i;
            ++i;
            continue;
        }
        if (p->x == q->x && p->y == q->y) {
            // A repeated point; when it carries an arc the earlier copy goes,
            // so that the arc stays.
            g->Delete(g->GetArc(i) ? i - 1 : i, 1);
            ++removed;
            continue;
        }
        if (i - runStart >= 2) {
            g->Delete(i - 1, 1);
            ++removed;
            continue;
        }
        ++i;
    }
    return removed;
}

}  // namespace

long StraightenAxisRuns(DBD_GeomHdr* g, int)
{
    if (!g || g->GetNodeType() != SGN_POLYGON || g->GetPointCount() < 4)
        return 0;
    // The y pass works on the points the x pass left. Neither looks past the last point, so a run
    // that goes on from the last point to the first is not joined.
    long removed = ScanStraightenPass(g, 0);
    removed += ScanStraightenPass(g, 1);
    return removed;
}
