// The multi-area sweep: a second way for the area engine to give an area's
// boundary. The input scanner's own events are replayed with its slider;
// each active item keeps the input counts above it and its own changes of
// them, a visibility test says which items bound the result, and every
// visible stretch is written into the result scanner as an open polyline
// whose side bits say which input lies on which side.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "sas_area.h"
#include "sas_multiarea.h"
#include "sas_scan.h"
#include "sas_slider.h"
#include "sdb_poly.h"

namespace {

// The six area bits every writer clears first.
constexpr uint32_t kMasAreaBits = 0x0F600000u;
// Bits of a source geometry's flag word that travel to its pieces (second
// list, centre, attribute codes); the type and state bits stay the
// piece's own.
constexpr uint32_t kMasTravelBits = 0xFFF00000u & ~kMasAreaBits;

// Pieces shorter than this in x and y are written straight.
constexpr long kMasShortPiece = 5;

SYS_Point MasPoint(const DBD_GeomData* d, int i)
{
    return d->GetPoints()[i].Get();
}

const DBD_GeomArc* MasCircle(const DBD_GeomData* d)
{
    // Only meaningful when IsCircle() holds: the item store is read as one arc record and nothing
    // here checks it.
    return reinterpret_cast<const DBD_GeomArc*>(d->GetItems());
}

// A two-point polyline a -> b, straight or along an arc.
DB_Poly* MasTwoPointPiece(const SYS_Point& a, const SYS_Point& b, const SYS_Point* centre, long r)
{
    DB_Poly* p = DB_Poly::CreateTemp(2, 0);
    if (!p)
        return nullptr;
    DBD_GeomPoint* pts = p->GetFirstPoint();
    pts[0].x = a.x;
    pts[0].y = a.y;
    pts[0].misc = 0;
    pts[1].x = b.x;
    pts[1].y = b.y;
    pts[1].misc = 0;
    // The arc belongs to its start point, so it goes in at index 0; a null centre or a radius of 0
    // leaves the piece straight. Callers pass a negative radius for a walk against the arc.
    if (centre && r)
        p->InsertArc(0, *centre, r);
    return p;
}

// Side bits of a fresh piece from the item's changes (before the counts
// decide them for good).
uint32_t MasSideBits(const SAS_YItem* it)
{
    // delta0 decides first and delta1 counts only when delta0 is 0, with the opposite sign: delta0
    // = 1 gives 0x1400000, delta1 = 1 alone gives 0x2200000. With both at 0 no bit is set.
    uint32_t f = 0;
    if (it->delta0)
        f |= it->delta0 > 0 ? 0x1000000u : 0x2000000u;
    else if (it->delta1)
        f |= it->delta1 < 0 ? 0x1000000u : 0x2000000u;
    if (f & 0x1000000u)
        f |= 0x400000u;
    else if (f & 0x2000000u)
        f |= 0x200000u;
    return f;
}

}  // namespace

// ---------------------------------------------------------------------------
// Helpers.

int PassesVerticallyAt(const XItem* e, const SYS_Point* p)
{
    if (!e || !p || !e->data || e->GetType() == 2)
        return 0;
    const DBD_GeomData* d = e->GetNode();
    if (d->IsCircle())
        return 0;
    const int n = d->GetUsedCount();
    // The event's direction says which way the point indices are walked, so the same polyline can
    // be followed forwards or backwards from the event's own offset.
    const int step = e->GetDir() >= 1 ? 1 : -1;
    // The run goes on while its points rise in (x, then y) order: a
    // vertical going down in the walk belongs to the neighbouring run.
    for (int i = e->GetOffSet(); i >= 0 && i < n && i + step >= 0 && i + step < n; i += step) {
        const SYS_Point a = MasPoint(d, i), b = MasPoint(d, i + step);
        // Since x never falls along the run, a start point already right of p means that no later
        // piece can contain it.
        if (b.x < a.x || (b.x == a.x && b.y <= a.y) || a.x > p->x)
            break;
        // Both ends of the vertical count as passed: with points (5,0) and (5,10) the answer is 1
        // for (5,0), (5,4) and (5,10).
        if (a.x == p->x && b.x == p->x && std::min(a.y, b.y) <= p->y && p->y <= std::max(a.y, b.y))
            return 1;
    }
    return 0;
}

long GetBarFrame(DBD_GeomHdr* a, DBD_GeomHdr* b, SYS_Point* origin, double* ux, double* uy, long* pitch)
{
    if (!a || a->GetPointCount() < 2)
        return 0;
    const SYS_Point o = a->GetPoint(0)->Get(), s = a->GetPoint(1)->Get();
    double x = static_cast<double>(s.x - o.x), y = static_cast<double>(s.y - o.y);
    // Axis-parallel bars get an exact unit vector in the positive direction, whichever way they
    // were drawn. Two equal points also land here, which keeps the division by the length below
    // away from zero.
    if (s.x == o.x) {
        x = 0;
        y = 1;
    } else if (s.y == o.y) {
        x = 1;
        y = 0;
    } else {
        const double l = std::hypot(x, y);
        x /= l;
        y /= l;
    }
    if (origin)
        *origin = o;
    if (ux)
        *ux = x;
    if (uy)
        *uy = y;
    // Origin and direction have already been handed out at this point; without a second bar only
    // the pitch is left untouched, and the 0 returned tells the caller that there is no usable
    // frame.
    if (!b || b->GetPointCount() < 1)
        return 0;
    const SYS_Point q = b->GetPoint(0)->Get();
    // The cross product with a unit vector is the distance of b's first point from the line
    // through a. With a running from (0,0) to (0,10) and b starting at (7,3) it is |3*0 - 7*1| =
    // 7. A distance below half a unit rounds to 0.
    const long p = std::lround(std::fabs(static_cast<double>(q.y - o.y) * x - static_cast<double>(q.x - o.x) * y));
    if (pitch)
        *pitch = p;
    return p;
}

// Finds the points of the source that enclose the stretch W to pt: `from` is the point at or
// before W in the walk, `to` the one at or after pt. The search starts at the event's offset and
// moves only onwards by x, so an offset that lags behind W still works, but one beyond it does
// not.
int FindPieceRange(const XItem* e, const SYS_Point& W, const SYS_Point& pt, int& from, int& to)
{
    from = to = 0;
    if (!e || !e->data || e->GetNode()->IsCircle())
        return 0;
    const DBD_GeomData* d = e->GetNode();
    const int n = d->GetUsedCount();
    int i = std::clamp(e->GetOffSet(), 0, std::max(n - 1, 0));
    if (e->GetDir() >= 1) {
        while (i < n - 1 && MasPoint(d, i).x < W.x)
            ++i;
        // The walk has run past W, which therefore lies inside a piece, and the piece's start is
        // one step back. With x values 0, 10, 20 and W.x = 14 the walk stops at index 2 and `from`
        // becomes 1.
        if (MasPoint(d, i).x != W.x) {
            if (i > 0)
                --i;
        } else if (i + 1 < n && MasPoint(d, i + 1).x == W.x && MasPoint(d, i + 1).y == W.y) {
            ++i;
        }
        from = i;
        while (i < n - 1 && MasPoint(d, i).x < pt.x)
            ++i;
        // The walk stops at the first point with pt's x. On a vertical that is its lower end, so
        // one more step is needed to take in the end that pt lies towards: for (0,0), (10,0),
        // (10,8) and pt (10,8), `to` moves from 1 to 2.
        if (MasPoint(d, i).x == pt.x && MasPoint(d, i).y != pt.y && i < n - 1)
            ++i;
        to = i;
        return 1;
    }
    // The same search with falling indices, for an event that walks its polyline backwards; the
    // bounds 0 and n - 1 change places.
    while (i > 0 && MasPoint(d, i).x < W.x)
        --i;
    if (MasPoint(d, i).x != W.x) {
        if (i < n - 1)
            ++i;
    } else if (i > 0 && MasPoint(d, i - 1).x == W.x && MasPoint(d, i - 1).y == W.y) {
        --i;
    }
    from = i;
    while (i > 0 && MasPoint(d, i).x < pt.x)
        --i;
    if (MasPoint(d, i).x == pt.x && MasPoint(d, i).y != pt.y && i > 0)
        --i;
    to = i;
    return 1;
}

// Builds a new polyline from W through the source points between `from` and `to` to pt, keeping
// arcs. Null comes back for an empty stretch or a failed allocation, so callers must test the
// result.
DBD_GeomHdr* CopyPiece(DBD_GeomHdr* node, const SYS_Point& W, const SYS_Point& pt, int from, int to, int dir)
{
    if (!node || (W.x == pt.x && W.y == pt.y))
        return nullptr;
    const DBD_GeomData* d = node->GetData();
    if (d->IsCircle()) {
        const DBD_GeomArc* c = MasCircle(d);
        const SYS_Point centre(c->x, c->y);
        const long r = std::labs(static_cast<long>(c->radius));
        // The stored radius loses its sign here, because the direction of the walk alone decides
        // which way the new arc turns.
        return MasTwoPointPiece(W, pt, &centre, dir >= 0 ? r : -r);
    }
    struct Out {
        SYS_Point p;
        SYS_Point centre;
        long r;  // arc from this point to the next, 0 straight
    };
    std::vector<Out> out;
    out.reserve(static_cast<size_t>(std::abs(to - from)) + 2);
    out.push_back({W, SYS_Point(0, 0), 0});
    const int step = dir >= 0 ? 1 : -1;
    const int n = static_cast<int>(node->GetPointCount());
    // Appends p reached over the piece that ends at index k; the arc of that
    // piece goes on the point before it.
    auto append = [&](const SYS_Point& p, int k) {
        Out& last = out.back();
        // A point equal to the last one is dropped together with its piece; this happens when W or
        // pt coincides with a source point, and it keeps zero-length pieces out of the result.
        if (last.p.x == p.x && last.p.y == p.y)
            return;
        // An arc is stored under the lower index of its piece. Walking up, the piece ending at k
        // starts at k - 1; walking down, it is the one stored at k itself.
        const int src = step > 0 ? k - 1 : k;
        if (src >= 0 && src < n - 1)
            if (const DBD_GeomArc* a = node->GetArc(src)) {
                last.centre = SYS_Point(a->x, a->y);
                // Walked backwards, an arc turns the other way, which the sign of the radius
                // expresses.
                last.r = step > 0 ? a->radius : -static_cast<long>(a->radius);
            }
        out.push_back({p, SYS_Point(0, 0), 0});
    };
    // The points strictly between are copied and pt takes the place of point `to`: for from = 1
    // and to = 4 these are points 2 and 3, then pt with the arc of the piece from 3 to 4.
    for (int k = from + step; k != to && k >= 0 && k < n; k += step)
        append(MasPoint(d, k), k);
    append(pt, to);
    if (out.size() < 2)
        return nullptr;
    DB_Poly* g = DB_Poly::CreateTemp(static_cast<long>(out.size()), 0);
    if (!g)
        return nullptr;
    DBD_GeomPoint* pts = g->GetFirstPoint();
    for (size_t i = 0; i < out.size(); ++i) {
        pts[i].x = out[i].p.x;
        pts[i].y = out[i].p.y;
        pts[i].misc = 0;
    }
    for (size_t i = 0; i + 1 < out.size(); ++i)
        if (out[i].r)
            g->InsertArc(static_cast<long>(i), out[i].centre, out[i].r);
    return g;
}

// Replaces the provisional bits of MasSideBits with ones chosen from the counts above the item as
// well as its changes. The counts must still be those that held along the stretch, so call this
// before the visibility check renews them.
void SetSideFlags(DBD_GeomHdr* piece, const SAS_YItem* it)
{
    if (!piece || !it)
        return;
    uint32_t f;
    if (it->count0 != 0) {
        if (it->delta1 < 0)
            f = 0x4400000u;
        else if (it->delta1 > 0)
            f = 0x8200000u;
        else if (it->delta0 != 0)
            f = 0x1400000u;
        else
            f = 0x600000u;
    } else if (it->count1 != 0) {
        f = it->delta0 < 0 ? 0x8200000u : 0x9000000u;
    } else if (it->delta0 < 0) {
        f = 0x2200000u;
    } else {
        f = it->delta1 != 0 ? 0x6000000u : 0x3000000u;
    }
    DBD_GeomData* d = piece->GetData();
    d->dataFlags = (d->dataFlags & ~kMasAreaBits) | f;
}

// ---------------------------------------------------------------------------
// Visibility.

int AreaData::IsVisible(SAS_YItem* it)
{
    if (!it)
        return 0;
    // The counts already include the item's own change. A visible item with delta0 takes count0
    // from 0 to 1 or back while count1 is at least 1: 1/1 after delta0 = 1 is visible, but a
    // second overlapping edge giving 2/1 is hidden.
    const int32_t c0 = it->count0, c1 = it->count1, d0 = it->delta0, d1 = it->delta1;
    if (d0)
        return c1 >= 1 && ((c0 == 1 && d0 == 1) || (c0 == 0 && d0 == -1));
    // An edge of the second input shows only where count0 is 0, and only where it takes count1
    // between 0 and 1.
    if (d1)
        return c0 == 0 && ((c1 == 1 && d1 == 1) || (c1 == 0 && d1 == -1));
    return c0 == 0 && c1 >= 1;
}

int AreaData::SetVisible(SAS_YItem* below, SAS_YItem* it)
{
    if (!it)
        return 0;
    // The counts are a running sum from the bottom of the line, so the item below must have been
    // renewed first. Without an item below, the sum starts at 0.
    it->count0 = (below ? below->count0 : 0) + it->delta0;
    it->count1 = (below ? below->count1 : 0) + it->delta1;
    return IsVisible(it);
}

// ---------------------------------------------------------------------------
// Preparation and the sweep.

void MakeFrameBars(AreaData* d)
{
    // Two bars are needed to measure a pitch, and bars that are already set are left as they are.
    // ownBars records that the set was created here.
    if (!d->plainList || !SAS_ListNext(d->plainList) || d->bars)
        return;
    d->bars = new BarHdrs;
    d->ownBars = 1;
    SYS_Point origin(0, 0);
    double ux = 1, uy = 0;
    long pitch = 0;
    if (GetBarFrame(d->plainList, SAS_ListNext(d->plainList), &origin, &ux, &uy, &pitch))
        d->bars->SetBar(ux, uy, pitch, origin, 0);
}

int AreaData::Init()
{
    if (!slider || !scan || !resultScan)
        return 0;
    decMode = 0;
    resultCount = 0;
    engine = UPD_Data::Get() ? sas_shared.engine : nullptr;
    // The scanner's list is freed only if it is the one an earlier Init moved there; a list put
    // there by someone else is just detached. This has to be noted before listHead is reset.
    DBD_GeomHdr* owned = scan->listHead == movedList ? movedList : nullptr;
    // The scanner is emptied and its list head dropped before the geometries go, so that it does
    // not refer to them while they are being deleted.
    scan->Clear();
    scan->listHead = nullptr;
    SAS_DeleteList(owned);
    movedList = nullptr;
    MakeFrameBars(this);
    if (engine) {
        engine->inList.Clear();
        AddListEvents(tempList);
        AddListEvents(plainList);
    }
    // The temporary list changes hands: the scanner works on it, movedList remembers it for the
    // next Init to free, and tempList is emptied so that it has one holder.
    scan->listHead = movedList = tempList;
    tempList = nullptr;
    if (engine)
        scan->SortX();
    if (levelBase == 0) {
        scan->Update();
        scan->pending = 0;
        slider->Init(scan);
        slider->GetFirstL();
    }
    resultScan->Clear();
    // The result lies in the input's range, so the limits are copied across, at level 0 after
    // Update has run on the input scanner.
    resultScan->xmin = scan->xmin;
    resultScan->ymin = scan->ymin;
    resultScan->xmax = scan->xmax;
    resultScan->ymax = scan->ymax;
    resultScan->pending = 0;
    return static_cast<int>(slider->evCount);
}

DBD_GeomHdr* AreaData::WriteVisLine(int pos, SYS_Point* pt)
{
    // Position 0 is the floor item that CalculateMultiArea sets up, which is no boundary and is
    // never written.
    if (!pt || !slider || pos < 1 || pos >= slider->line.count)
        return nullptr;
    SAS_YItem* it = slider->line.GetItem(pos);
    // visInfo is indexed by the item's slot, not by its position, because positions shift whenever
    // an item below is inserted or removed.
    const int slot = slider->line.SlotOf(it);
    if (slot < 0 || slot >= static_cast<int>(visInfo.size()) || !it->event)
        return nullptr;
    VisInfo& vi = visInfo[static_cast<size_t>(slot)];
    const SYS_Point W(vi.x, vi.y);
    const XItem* e = it->event;
    DBD_GeomData* src = e->GetNode();
    DBD_GeomHdr* piece = nullptr;
    // The limit applies to both axes: an offset of (4,-4) is written straight, even on an arc,
    // while (5,0) takes the full copy. vi.index stays as it was, and the next search simply walks
    // on from there.
    if (pt->x - W.x < kMasShortPiece && std::labs(pt->y - W.y) < kMasShortPiece) {
        if (pt->x == W.x && pt->y == W.y)
            return nullptr;
        piece = MasTwoPointPiece(W, *pt, nullptr, 0);
    } else if (!src->IsCircle()) {
        // The search works on a copy of the event so that the slider's own event keeps its offset.
        XItem at = *e;
        at.SetOffSet(vi.index);
        int from = 0, to = 0;
        FindPieceRange(&at, W, *pt, from, to);
        piece = CopyPiece(src->GetHeader(), W, *pt, from, to, e->GetDir());
        // The next stretch is searched from the last point at or before pt:
        // from `to` itself, which may lie past pt at the top of a vertical,
        // a stretch starting partway up that vertical lost its corner.
        const SYS_Point reached = MasPoint(src, to);
        // Walking up with to = 2 and pt short of point 2 leaves index 1; walking down it leaves 3.
        // If pt is point 2 itself, the index is 2.
        vi.index = (reached.x == pt->x && reached.y == pt->y) || to == from ? to : to - (e->GetDir() >= 1 ? 1 : -1);
    } else {
        const DBD_GeomArc* c = MasCircle(src);
        const SYS_Point centre(c->x, c->y);
        const long r = std::labs(static_cast<long>(c->radius));
        piece = MasTwoPointPiece(W, *pt, &centre, e->GetDir() >= 1 ? r : -r);
    }
    if (!piece)
        return nullptr;
    DBD_GeomData* d = piece->GetData();
    // Three sources make up the flag word: the piece's own type and state bits, the travelling
    // bits of the source, and provisional side bits that SetSideFlags overwrites later.
    d->dataFlags = (d->dataFlags & ~kMasTravelBits & ~kMasAreaBits) | (src->GetFlags() & kMasTravelBits) | MasSideBits(it);
    if (!resultScan)
        return piece;
    // LinkToScanner may delete the piece when it falls outside the bars and returns nothing, so
    // the counter is what shows whether it survived. Without this test the caller would set flags
    // on a deleted piece.
    const int before = resultCount;
    LinkToScanner(piece);
    return resultCount > before ? piece : nullptr;
}

void AreaData::LinkToScanner(DBD_GeomHdr* g)
{
    if (!g || !resultScan)
        return;
    // Takes over the piece: it is either deleted here or put at the head of the result list, which
    // therefore runs in reverse order of writing. Without bars every piece is kept.
    if (bars && !bars->GeomInBar(g, barMask)) {
        g->Delete();
        return;
    }
    SAS_SetListNext(g, resultScan->listHead);
    resultScan->listHead = g;
    ++resultCount;
}

int AreaData::WriteXi(DBD_GeomHdr* g, short end, short pos)
{
    if (!resultScan || !slider || pos < 0 || pos >= slider->line.count)
        return -1;
    UPD_Data* u = UPD_Data::Get();
    XItemArr& arr = u ? u->inList : resultScan->events;
    SAS_YItem* it = slider->line.GetItem(pos);
    const int slot = slider->line.SlotOf(it);
    if (slot < 0 || slot >= static_cast<int>(visInfo.size()))
        return -1;
    VisInfo& vi = visInfo[static_cast<size_t>(slot)];
    // A start event may be written before its geometry exists; when a later call brings the
    // geometry, the open start event gets its data here.
    if (vi.startEvent >= 0 && g && vi.startEvent < arr.used)
        arr.items[vi.startEvent].data = g->GetData();
    XItem* e = arr.Expand(1);
    if (!e)
        return -1;
    // The code takes Expand's result as the base of the array, with `used` already counting the
    // new entry, so the new event is the last one.
    e += arr.used - 1;
    *e = XItem();
    e->data = g ? g->GetData() : nullptr;
    e->info = end ? 0xA0000000u : 0x80000000u;
    e->ord = vi.order;
    e->yInd = e->yDwn = 0;
    if (resultScan->maxDepth < vi.order + 1)
        resultScan->maxDepth = vi.order + 1;
    if (g)
        e->SetOffSet(static_cast<int>(std::max(g->GetPointCount() - 1, 0L)));
    const int index = arr.used - 1;
    // Closing an item forgets its start event and links the geometry directly, without the bar
    // test or the resultCount of LinkToScanner.
    if (end) {
        vi.startEvent = -1;
        if (g) {
            SAS_SetListNext(g, resultScan->listHead);
            resultScan->listHead = g;
        }
    } else {
        vi.startEvent = index;
    }
    return index;
}

int AreaData::CalculateMultiArea()
{
    if (!slider || !slider->scan)
        return resultScan ? static_cast<int>(resultScan->eventCount) : 0;
    // Without a caller's rule the default one.
    int (*check)(SAS_YItem*, SAS_YItem*) = chkFunc ? chkFunc : &AreaData::SetVisible;
    V_Line& line = slider->line;
    visInfo.assign(static_cast<size_t>(std::max(line.capacity, 1)), VisInfo{0, 0, -1, 0, 0, 0});
    slider->GetFirst();
    SAS_YItem* floor = line.GetItem(0);
    // The floor gives the counts below the lowest item: 0 for the first input and 1 for the
    // second. A lone edge with delta0 = 1 thus reaches 1/1 and is visible, while one with delta1 =
    // 1 reaches 0/2 and is hidden.
    floor->word = 0;
    floor->count0 = 0;
    floor->count1 = 1;
    floor->delta0 = 0;
    floor->delta1 = 1;
    const long nEvents = slider->evCount;
    // top is exclusive and bottom inclusive; -1 and nEvents stand for an empty range of changed
    // positions.
    int top = -1;
    long bottom = nEvents;
    SYS_Point cur(0, 0);
    if (slider->idx < nEvents && slider->cur)
        cur = slider->cur->GetPnt();
    while (slider->idx >= 0 && slider->idx < nEvents && slider->cur) {
        XItem* e = slider->cur;
        const int pos = e->ord;
        const int type = e->GetType();
        if (type == 0) {
            slider->GetNext();
            // Inserting the item may have enlarged the line, so the records must grow with it
            // before the new slot is used.
            if (static_cast<int>(visInfo.size()) < line.capacity)
                visInfo.resize(static_cast<size_t>(line.capacity), VisInfo{0, 0, -1, 0, 0, 0});
            if (pos >= 1 && pos < line.count) {
                SAS_YItem* it = line.GetItem(pos);
                VisInfo& vi = visInfo[static_cast<size_t>(line.SlotOf(it))];
                vi = VisInfo{static_cast<int32_t>(cur.x), static_cast<int32_t>(cur.y), -1, 0, pos, e->GetOffSet()};
                const uint32_t f = e->GetNode()->GetFlags();
                const int dir = e->GetDir() >= 1 ? 1 : -1;
                it->word = f & 0x100000u;
                it->count0 = it->count1 = 0;
                // The flag bits describe the source in its own direction, so walking it backwards
                // swaps the sign: 0x400000 gives +1 forwards and -1 backwards.
                it->delta0 = (f & 0x400000u) ? dir : (f & 0x200000u) ? -dir : 0;
                it->delta1 = (f & 0x8000000u) ? dir : (f & 0x4000000u) ? -dir : 0;
            }
            // An insertion below top pushes the changed items up by one: top = 3 becomes 4 for pos
            // 1. An insertion at 5 instead extends the range to 6.
            top = pos < top ? top + 1 : pos + 1;
            bottom = std::min<long>(bottom, pos);
        } else if (type == 1) {
            // A removal must be written out before GetNext advances the slider, while the item is
            // still at pos with the counts of its last stretch.
            top = pos < top ? top - 1 : pos;
            bottom = std::min<long>(bottom, pos);
            if (pos >= 1 && pos < line.count) {
                SAS_YItem* it = line.GetItem(pos);
                if (visInfo[static_cast<size_t>(line.SlotOf(it))].visible)
                    if (DBD_GeomHdr* g = WriteVisLine(pos, &cur))
                        SetSideFlags(g, it);
            }
            slider->GetNext();
        } else {
            // Both pos and pos + 1 are affected by this kind of event, hence the exclusive end pos
            // + 2.
            top = std::max(top, pos + 2);
            bottom = std::min<long>(bottom, pos);
            slider->GetNext();
        }
        const int more = slider->idx < nEvents && slider->cur;
        SYS_Point next = cur;
        if (more)
            next = slider->cur->GetPnt();
        // Counts are valid only once every event at the same point has been taken, so the flush
        // waits for the point to change or the events to end.
        if (more && next.x == cur.x && next.y == cur.y)
            continue;
        // Flush the changed range at the current point.
        while (top >= 1 && top < line.count && PassesVerticallyAt(line.GetItem(top)->event, &cur))
            ++top;
        const int hi = std::min(top, line.count);
        // Upwards is the required order, since check() reads the counts of the item just below.
        // The floor at 0 is skipped.
        for (int q = static_cast<int>(std::max<long>(bottom, 1)); q < hi; ++q) {
            SAS_YItem* it = line.GetItem(q);
            VisInfo& vi = visInfo[static_cast<size_t>(line.SlotOf(it))];
            if (vi.visible)
                if (DBD_GeomHdr* g = WriteVisLine(q, &cur))
                    SetSideFlags(g, it);
            // WriteVisLine may not move the record; read it again by slot.
            VisInfo& v2 = visInfo[static_cast<size_t>(line.SlotOf(it))];
            // Comes after the finished stretch was written and flagged, because check() overwrites
            // the counts that SetSideFlags needs. The next stretch then starts at the current
            // point, whether or not the item is visible.
            v2.visible = check(line.GetItem(q - 1), it) ? 1 : 0;
            v2.x = static_cast<int32_t>(cur.x);
            v2.y = static_cast<int32_t>(cur.y);
            v2.order = q;
        }
        cur = next;
        top = -1;
        bottom = nEvents;
    }
    visInfo.clear();
    visInfo.shrink_to_fit();
    return resultScan ? static_cast<int>(resultScan->eventCount) : 0;
}
