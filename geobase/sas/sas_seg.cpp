// Sweep segments and X events: chain walking, piece numbers and the small
// position tests shared by the slider, the update engine and the queries.
#include "sas_seg.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "sas_lowcross.h"
#include "sas_scan.h"
#include "sas_slider.h"
#include "sdb_polyiter.h"
#include "sdb_memory.h"
#include "sdb_poly.h"
#include "sysnode.h"

namespace {

constexpr double kNoSlope = 1066800000.0;

long RoundL(double v)
{
    return SAS_Low_Cross::Round(v);
}

DBD_GeomData* DataOfNode(SYS_GeomNode* node)
{
    return node ? DBD_GeomHdr::FromNode(node)->GetData() : nullptr;
}

// The arc record on a point, or null.
const DBD_GeomArc* ArcAt(const DBD_GeomPoint* p)
{
    DBD_MiscGeomData* m = p ? DBM_Addr<DBD_MiscGeomData>(p->misc) : nullptr;
    return m ? m->GetArc() : nullptr;
}

// Inverse of GetPoints: the points start 40 bytes into the block. If the layout in front of the
// points changes, this number has to change with it.
DBD_GeomData* DataOfFirst(DBD_GeomPoint* first)
{
    return first ? reinterpret_cast<DBD_GeomData*>(reinterpret_cast<char*>(first) - 40) : nullptr;
}

}  // namespace

// A vertical step counts as rightward when it goes up: (2,5) to (2,9) gives 1 and the way back
// gives -1. So two different points have a direction in any case, and a chain can hold vertical
// steps. Equal points give 0.
int SAS_StepDir(const SYS_Point& p, const SYS_Point& q)
{
    if (q.x > p.x || (q.x == p.x && q.y > p.y))
        return 1;
    if (q.x < p.x || q.y < p.y)
        return -1;
    return 0;
}

// ---------------------------------------------------------------------------
// XItem

XItem::XItem(SYS_GeomNode* node, int type, int offset) : data(DataOfNode(node)), info(0), ord(0), yInd(0), yDwn(0)
{
    SetType(type);
    SetOffSet(offset & 0xffff);
}

void XItem::SetNode(SYS_GeomNode* node)
{
    data = DataOfNode(node);
}

// The data of a type 2 event begins with the point itself. A circle stores no corner points, so
// its extremes are derived: centre (100,50) and radius 20 give (80,50) for type 0 and (120,50) for
// type 1. labs is there because a radius may be negative.
SYS_Point XItem::GetPnt() const
{
    const int type = GetType();
    if (type == 2)
        return *static_cast<const SYS_Point*>(data);
    const DBD_GeomData* d = GetNode();
    if (d->IsCircle()) {
        const DBD_GeomArc* c = reinterpret_cast<const DBD_GeomArc*>(d->GetItems());
        const long r = std::labs(static_cast<long>(c->radius));
        return SYS_Point(type == 0 ? c->x - r : c->x + r, c->y);
    }
    return d->GetPoints()[GetOffSet()].Get();
}

void XItem::Set(DB_Poly* poly)
{
    data = poly ? poly->GetData() : nullptr;
    info = 0x80000000u;
    ord = 0;
}

int XItem::Set(SAS_Seg& s, int type)
{
    data = s.GetData();
    ord = static_cast<int32_t>(s.ord);
    info = 0;
    SetDir(s.dir >= 1 ? 1 : 0);
    SetType(type);
    int off = 0;
    // After a walk cur is the far corner of the piece, so an end event (type 1) takes its index
    // and the others take the near corner. With cur at 5 that is 4 for a forward chain and 6 for a
    // backward one. A circle keeps 0.
    if (s.isPoly) {
        const int ci = s.GetIndex(s.cur);
        if ((type & 3) == 1)
            off = ci;
        else if (s.dir >= 1)
            off = ci - 1 < 0 ? 0 : ci - 1;
        else
            off = ci + 1;
    }
    SetOffSet(off);
    return 1;
}

// ---------------------------------------------------------------------------
// XItemArr

XItemArr::XItemArr(int n)
{
    arr.Init(static_cast<int>(sizeof(XItem)), 1024);
    if (n > 0 && arr.Alloc(n, 0, 1))
        items = static_cast<XItem*>(arr.GetData());
}

// The result points to the start of the array, not to the new events, which are the last n and are
// for the caller to fill. The storage may move, so event pointers taken earlier must be fetched
// again. On failure used is unchanged.
XItem* XItemArr::Expand(int n)
{
    if (n <= 0)
        return items;
    // Growth by half the events in use at least, so that a list written
    // one event at a time is copied a bounded number of times per event.
    if (used + n > arr.GetCount() && !arr.Alloc(used + n, 1, 1, std::max(1024, used / 2)))
        return nullptr;
    used += n;
    items = static_cast<XItem*>(arr.GetData());
    return items;
}

XItem* XItemArr::InsItem(int pos, int n)
{
    if (n <= 0 || pos < 0 || pos > used)
        return items;
    if (!Expand(n))
        return nullptr;
    std::memmove(items + pos + n, items + pos, static_cast<size_t>(used - n - pos) * sizeof(XItem));
    return items;
}

// ---------------------------------------------------------------------------
// EventIter and the stores

int EventIter::Set(SAS_Scan* s)
{
    if (!s)
        return 0;
    arr = &s->events;
    first = current = s->events.items;
    end = first + s->eventCount;
    return 1;
}

int EventIter::Set(SAS_YSlider* s)
{
    return s && s->scan ? Set(s->scan) : 0;
}

int EventIter::GoToIdx(int i)
{
    if (i < 0 || first + i >= end)
        return 0;
    current = first + i;
    return 1;
}

int EventIter::GoToXi(const XItem* e)
{
    if (!e || e < first || e >= end)
        return 0;
    current = const_cast<XItem*>(e);
    return 1;
}

int EventIter::GetNext()
{
    if (!current || current + 1 >= end)
        return 0;
    ++current;
    return 1;
}

int EventIter::GetPrev()
{
    if (!current || current <= first)
        return 0;
    --current;
    return 1;
}

const SYS_Point* EventIter::GetPoint(SYS_Point* buf) const
{
    if (current->GetType() == 2)
        return static_cast<const SYS_Point*>(current->data);
    const DBD_GeomData* d = current->GetNode();
    if (d->IsCircle()) {
        if (buf)
            *buf = current->GetPnt();
        return buf;
    }
    return reinterpret_cast<const SYS_Point*>(d->GetPoints() + current->GetOffSet());
}

SAS_SegArr::SAS_SegArr()
{
    mem.Init(sizeof(SAS_Seg), 1024);
}

SAS_Seg* SAS_SegArr::NewSeg()
{
    void* p = mem.NewItem();
    return p ? new (p) SAS_Seg() : nullptr;
}

void SAS_SegArr::DelSeg(SAS_Seg* s)
{
    if (s)
        mem.DelItem(s);
}

BigIndArr::BigIndArr(int n)
{
    arr.Init(static_cast<int>(sizeof(BigInd)), 64);
    if (n > 0 && arr.Alloc(n, 0, 0))
        items = static_cast<BigInd*>(arr.GetData());
}

BigInd* BigIndArr::Expand(int n)
{
    if (n > 0 && arr.Alloc(arr.GetCount() + n, 1, 1))
        items = static_cast<BigInd*>(arr.GetData());
    return items;
}

BigInd* BigIndArr::InsItem(int pos, int n)
{
    if (n > 0 && pos >= 0 && pos <= arr.GetCount() && arr.Insert(pos, nullptr, n))
        items = static_cast<BigInd*>(arr.GetData());
    return items;
}

BigInd* BigIndArr::Add()
{
    // Deleted entries form a list through the low 16 bits of v, ended by 0xffff. From an empty
    // list, Del(3) and Del(7) make Add return entry 7, then entry 3, and after that grow the
    // array. A reused entry still holds its old bits.
    if (freeHead >= 0) {
        BigInd* it = items + freeHead;
        const uint32_t next = it->v & 0xffff;
        freeHead = next == 0xffff ? -1 : static_cast<int>(next);
        return it;
    }
    if (!Expand(1))
        return nullptr;
    return items + (arr.GetCount() - 1);
}

int BigIndArr::Del(int i)
{
    const uint32_t link = freeHead >= 0 ? static_cast<uint32_t>(freeHead) & 0xffff : 0xffff;
    items[i].v = (items[i].v & 0xffff0000u) | link;
    freeHead = i;
    return 1;
}

// ---------------------------------------------------------------------------
// Insert events

int SAS_AddInsertEvents(DBD_GeomData* data, XItemArr& out)
{
    // Cuts the outline into chains that run one way in x and adds one event at the left end of
    // each, with dir telling which way through the points leads right. The square (0,0), (10,0),
    // (10,10), (0,10), (0,0) gives offset 0 with dir 1 and offset 4 with dir -1: the step up at x
    // 10 belongs to the first chain, the step down at x 0 to the second.
    if (!data)
        return 0;
    auto add = [&](int offset, int d) {
        XItem* it = out.Expand(1);
        if (!it)
            return 0;
        XItem& x = it[out.used - 1];
        x.data = data;
        x.info = 0;
        x.ord = 0;
        x.yInd = 0;
        x.yDwn = 0;
        x.SetOffSet(offset);
        x.SetDir(d);
        return 1;
    };
    if (data->IsCircle())
        return add(0, 1) + add(1, -1);
    const int n = data->GetUsedCount();
    if (n <= 0)
        return 0;
    if (n == 1)
        return add(0, 1);
    const DBD_GeomPoint* pts = data->GetPoints();
    int added = 0;
    int prev = 0;
    for (int i = 0; i < n; ++i) {
        const int step = i + 1 < n ? SAS_StepDir(pts[i].Get(), pts[i + 1].Get()) : 0;
        // Zero-length steps inside the outline are passed over.
        if (step == 0 && i + 1 < n)
            continue;
        if (step != prev) {
            if (step == 1)
                added += add(i, 1);
            if (prev == -1)
                added += add(i, -1);
        }
        prev = step;
    }
    return added;
}

// ---------------------------------------------------------------------------
// GeomSeg binding

GeomSeg::GeomSeg()
    : geom(nullptr), first(nullptr), last(nullptr), cur(nullptr), d0(0), d1(0), d2(0), start(0, 0), end(0, 0),
      yLow(0), yHigh(0), ord(0), kind(0), dir(1), isPoly(1), spare16(0), mark(0)
{
}

GeomSeg::GeomSeg(const ODB_PolyGeomIter& it) : GeomSeg()
{
    Set(it);
}

int GeomSeg::Set(const ODB_PolyGeomIter& it)
{
    DBD_GeomHdr* h = it.GetParent();
    if (!h)
        return 0;
    DBD_GeomData* d = h->GetData();
    Bind(d, 1);
    geom = h;
    const long ci = it.GetCurentId();
    cur = ci >= 0 && ci < d->GetUsedCount() ? first + ci : nullptr;
    isPoly = h->GetNodeType() == SGN_CIRCLE ? 0 : 1;
    return GetNextRight(nullptr);
}

GeomSeg& GeomSeg::operator=(const GeomSeg& o)
{
    if (this == &o)
        return *this;
    // The position is saved as an index, because a copied cur would still point into the old block
    // if the header has received another one since.
    const long ci = o.cur && o.first ? static_cast<long>(o.cur - o.first) : -1;
    std::memcpy(static_cast<void*>(this), &o, sizeof(GeomSeg));
    // Rebind to the source's block as it stands now.
    DBD_GeomData* d = o.geom ? o.geom->GetData() : DataOfFirst(o.first);
    if (d) {
        first = d->GetPoints();
        last = first + (d->GetUsedCount() > 0 ? d->GetUsedCount() - 1 : 0);
        cur = ci >= 0 ? first + ci : nullptr;
    }
    return *this;
}

DBD_GeomData* GeomSeg::GetData() const
{
    return geom ? geom->GetData() : DataOfFirst(first);
}

// d0, d1 and d2 depend on kind. An arc holds centre x, centre y and signed radius, positive for
// the half with smaller y and negative for the half with larger y. A straight piece holds slope,
// intercept and kNoSlope; a vertical one start y, end y and x. So centre and radius make sense for
// arcs alone.
SYS_Point GeomSeg::GetCenter() const
{
    return SYS_Point(RoundL(d0), RoundL(d1));
}

long GeomSeg::GetRadius() const
{
    return RoundL(d2);
}

// Puts the walk on the first point with no piece loaded: start and end are stale until
// GetNextRight or EndMarker fills them. mark 0 is what allows a circle to give its one piece. An
// empty block gets a null cur.
void GeomSeg::Bind(DBD_GeomData* data, short d)
{
    geom = data->IsSASHideFlag() ? nullptr : data->GetHeader();
    first = data->GetPoints();
    const int n = data->GetUsedCount();
    last = n > 0 ? first + (n - 1) : first;
    cur = n > 0 ? first : nullptr;
    dir = d;
    kind = 0;
    spare16 = 0;
    isPoly = data->IsCircle() ? 0 : 1;
    mark = 0;
}

int GeomSeg::EndMarker(const SYS_Point& p)
{
    dir = 1;
    kind = KindStraight;
    start = p;
    end = SYS_Point(p.x + 1, p.y);
    d0 = 0;
    d1 = p.y;
    d2 = kNoSlope;
    yLow = p.y - 4;
    yHigh = p.y;
    return 1;
}

int GeomSeg::SetItem(SYS_GeomNode* node, int idx, short d)
{
    return SetItem(DataOfNode(node), idx, d);
}

int GeomSeg::SetItem(DBD_GeomData* data, int idx, short d)
{
    if (!data)
        return 0;
    Bind(data, d);
    // A circle returns before mark takes idx, since a nonzero mark would tell GetNextRight that
    // its piece is used up.
    if (!isPoly)
        return GetNextRight(nullptr);
    mark = idx;
    const int n = data->GetUsedCount();
    if (idx == -1) {
        if (n <= 0)
            return 0;
        cur = last;
        return EndMarker(last->Get());
    }
    if (n <= 0 || idx < 0 || idx >= n)
        return 0;
    cur = first + idx;
    return GetNextRight(nullptr);
}

int GeomSeg::SetItem(const XItem* xi, const SYS_Point* p)
{
    if (!xi || !xi->GetNode())
        return 0;
    DBD_GeomData* data = xi->GetNode();
    const int d = xi->GetDir();
    int idx = xi->GetOffSet();
    // An event of type 1 stores the far corner of its piece. Subtracting dir gives the near
    // corner, where the walk has to start: offset 5 with dir 1 becomes 4. Offset 0 with dir 1
    // becomes -1, the end marker case.
    if (xi->GetType() == 1)
        idx -= d;
    Bind(data, static_cast<short>(d));
    if (!isPoly)
        return GetNextRight(p);
    mark = idx;
    const int n = data->GetUsedCount();
    if (idx == -1) {
        if (n <= 0)
            return 0;
        cur = last;
        return EndMarker(p ? *p : last->Get());
    }
    if (n <= 0 || idx < 0 || idx >= n)
        return 0;
    cur = first + idx;
    return GetNextRight(p);
}

int GeomSeg::SetSegByXi(const XItem* xi)
{
    if (!xi || !xi->GetNode())
        return 0;
    DBD_GeomData* data = xi->GetNode();
    const int d = xi->GetDir();
    Bind(data, static_cast<short>(d));
    if (!isPoly)
        return GetNextRight(nullptr);
    const int n = data->GetUsedCount();
    int idx = xi->GetOffSet();
    mark = idx;
    if (n <= 0)
        return 0;
    // An offset at the closing end of the chain has no piece ahead, so it is moved one point back:
    // with 5 points and dir 1, offset 4 becomes 3. mark keeps the offset as the event gave it.
    if (d >= 1 && idx == n - 1)
        --idx;
    else if (d < 1 && idx == 0)
        ++idx;
    if (idx < 0 || idx >= n)
        return 0;
    cur = first + idx;
    return GetNextRight(nullptr);
}

// ---------------------------------------------------------------------------
// Walking

int GeomSeg::CirclePiece(const SYS_Point* p)
{
    const DBD_GeomArc* c = reinterpret_cast<const DBD_GeomArc*>(DataOfFirst(first)->GetItems());
    const long r = c->radius;
    start = p ? *p : SYS_Point(c->x - r, c->y);
    end = SYS_Point(c->x + r, c->y);
    kind = KindArc;
    d0 = c->x;
    d1 = c->y;
    if (dir >= 0) {
        d2 = static_cast<double>(r);
        yLow = start.y - r;
        yHigh = start.y;
    } else {
        d2 = -static_cast<double>(r);
        yLow = start.y;
        yHigh = start.y + r;
    }
    // A circle half is a single piece; a nonzero mark makes the next GetNextRight return 0 until
    // Bind or GoToX clears it.
    mark = 1;
    return 1;
}

// Loads the next piece of the chain and moves cur to its far corner. A result of 0 means the chain
// turns left or ends; start, end and the d values then still describe the last piece, so a caller
// can go on using it.
int GeomSeg::GetNextRight(const SYS_Point* p)
{
    if (!first)
        return 0;
    if (!isPoly) {
        if (mark)
            return 0;
        return CirclePiece(p);
    }
    if (!cur)
        return 0;
    DBD_GeomPoint* from;
    DBD_GeomPoint* to;
    const DBD_GeomArc* arc;
    double radius = 0;
    if (dir >= 0) {
        while (cur != last && SAS_StepDir(cur->Get(), (cur + 1)->Get()) == 0)
            ++cur;
        if (cur == last || SAS_StepDir(cur->Get(), (cur + 1)->Get()) == -1) {
            dir = 1;
            return 0;
        }
        from = cur;
        to = cur + 1;
        arc = ArcAt(cur);
        if (arc)
            radius = arc->radius;
    } else {
        while (cur != first && SAS_StepDir((cur - 1)->Get(), cur->Get()) == 0)
            --cur;
        if (cur == first || SAS_StepDir((cur - 1)->Get(), cur->Get()) != -1) {
            dir = -1;
            return 0;
        }
        from = cur;
        to = cur - 1;
        arc = ArcAt(cur - 1);
        // The stored radius goes with the stored direction of the edge. Walked the other way it
        // changes sign, which keeps the rule that a positive d2 is the half with smaller y.
        if (arc)
            radius = -static_cast<double>(arc->radius);
    }
    start = p ? *p : from->Get();
    end = to->Get();
    cur = to;
    // Tested before the arc, so an arc whose ends share x is loaded as a vertical piece, and the
    // slope formula further down cannot divide by zero.
    if (start.x == end.x) {
        kind = KindVertical;
        d0 = start.y;
        d1 = end.y;
        d2 = start.x;
        yLow = start.y - 4;
        yHigh = end.y;
    } else if (arc) {
        kind = KindArc;
        d0 = arc->x;
        d1 = arc->y;
        d2 = radius;
        // This first range is input to FitArcPiece, which reads yLow and yHigh. If the piece is
        // still an arc after the fit, the radius is rounded and the range taken again from the
        // moved centre; a flattened piece already has its range.
        ArcYRange(start, end, SYS_Point(arc->x, arc->y), static_cast<long>(radius), yLow, yHigh, 4);
        FitArcPiece();
        if (kind == KindArc) {
            d2 = static_cast<double>(RoundL(d2));
            ArcYRange(start, end, GetCenter(), static_cast<long>(d2), yLow, yHigh, 4);
        }
    } else {
        kind = KindStraight;
        d2 = kNoSlope;
        const double dy = static_cast<double>(end.y) - start.y;
        const double dx = static_cast<double>(end.x) - start.x;
        if (dir >= 0 && dy == 0) {
            d0 = 0;
            d1 = end.y;
        } else if (dir >= 0 && dx == dy) {
            d0 = 1;
            d1 = static_cast<double>(end.y) - end.x;
        } else if (dir >= 0 && dx == -dy) {
            d0 = -1;
            d1 = static_cast<double>(end.y) + end.x;
        } else {
            d0 = dy / dx;
            d1 = end.y - end.x * d0;
        }
        SegYRange(start, end, yLow, yHigh, 4);
    }
    return 1;
}

// Takes the next stored edge as it is: repeated points are not skipped, arcs are not fitted, and a
// vertical step down is accepted. An edge going left gives 0 before any member is written, so the
// old piece stays whole.
int GeomSeg::GetNRight(const SYS_Point* p)
{
    if (!first)
        return 0;
    if (!isPoly) {
        if (mark)
            return 0;
        return CirclePiece(p);
    }
    if (!cur)
        return 0;
    DBD_GeomPoint* to;
    const DBD_GeomArc* arc;
    double radius = 0;
    if (dir >= 0) {
        if (cur == last)
            return 0;
        to = cur + 1;
        arc = ArcAt(cur);
        if (arc)
            radius = arc->radius;
    } else {
        if (cur == first)
            return 0;
        to = cur - 1;
        arc = ArcAt(cur - 1);
        if (arc)
            radius = -static_cast<double>(arc->radius);
    }
    const SYS_Point s = p ? *p : cur->Get();
    const SYS_Point e = to->Get();
    if (e.x < s.x)
        return 0;
    start = s;
    end = e;
    cur = to;
    if (arc) {
        kind = KindArc;
        d0 = arc->x;
        d1 = arc->y;
        d2 = radius;
        ArcYRange(start, end, SYS_Point(arc->x, arc->y), static_cast<long>(radius), yLow, yHigh, 4);
        return 1;
    }
    if (start.x == end.x) {
        kind = KindVertical;
        d0 = start.y;
        d1 = end.y;
        d2 = start.x;
    } else {
        kind = KindStraight;
        d0 = (static_cast<double>(end.y) - start.y) / (static_cast<double>(end.x) - start.x);
        d1 = end.y - end.x * d0;
        d2 = kNoSlope;
    }
    SegYRange(start, end, yLow, yHigh, 4);
    return 1;
}

// Makes the arc's circle agree with its whole-number ends, or turns the piece into a straight or
// vertical one. 0 is returned for a flattened piece and also for some refitted arcs, so the caller
// has to look at kind.
int GeomSeg::FitArcPiece()
{
    const SYS_Point s = start, e = end;
    const double ex = static_cast<double>(e.x) - s.x;
    const double ey = static_cast<double>(e.y) - s.y;
    // A short arc is written straight, except one bulging off its chord by
    // a quarter of the chord or more (the halves of a small circle, which
    // would otherwise lose all their area).
    const double r0 = std::fabs(d2), half = std::sqrt(ex * ex + ey * ey) / 2;
    // bulge is the height of the arc over its chord. A chord of (24,12) with radius 100 has half
    // 13.4 and bulge 0.9, so it is written straight. A chord of (12,0) with radius 6 has bulge 6,
    // above half / 2 = 3, and stays an arc.
    const double bulge = half < r0 ? r0 - std::sqrt(r0 * r0 - half * half) : r0;
    const bool round = bulge >= 1.5 && bulge >= half / 2;
    // yLow already carries the margin of 4, so the first test means a real height below 4. Past
    // this point the width is at least 4, which makes the division by ex further down valid.
    if (yHigh - yLow < 8 || e.x - static_cast<long>(s.x) < 4 || (std::fabs(ex) + std::fabs(ey) < 40 && !round)) {
        if (s.x == e.x) {
            kind = KindVertical;
            d0 = s.y;
            d1 = e.y;
            d2 = s.x;
        } else {
            kind = KindStraight;
            d0 = ey / ex;
            d1 = e.y - e.x * d0;
            d2 = kNoSlope;
        }
        SegYRange(s, e, yLow, yHigh, 4);
        return 0;
    }
    const double oldR = d2;
    const double ocx = d0, ocy = d1;
    // Move the centre along the chord onto the chord's bisector.
    const double mx = (static_cast<double>(s.x) + e.x) / 2, my = (static_cast<double>(s.y) + e.y) / 2;
    double cx = ocx, cy = ocy;
    if (ey == 0) {
        cx = mx;
    } else {
        const double len = std::sqrt(ex * ex + ey * ey);
        const double ux = ex / len, uy = ey / len;
        // t is how far the centre must slide in the chord's direction to be equally far from both
        // ends; its distance from the chord does not change. A level chord is the simple case
        // above: with ends (0,0) and (100,0), a centre at (48,60) moves to (50,60) and the radius
        // becomes 78.1.
        const double t = (mx - ocx) * ux + (my - ocy) * uy;
        cx = ocx + t * ux;
        cy = ocy + t * uy;
    }
    const bool sideOk = (oldR > 0 && s.y <= cy && e.y <= cy) || (oldR < 0 && s.y >= cy && e.y >= cy);
    // One end at the circle's height is the arc's x-extreme point (a half
    // of an arc split there): the circle keeps its vertical tangent at
    // that end, so that the other half, fitted the same way, cannot cross
    // it next to their common point. (A half circle with both ends there
    // keeps it on the bisector.)
    const bool atTangent = (std::fabs(ocy - s.y) < 4) != (std::fabs(ocy - e.y) < 4);
    if (sideOk && !atTangent) {
        d0 = cx;
        d1 = cy;
        const double r = std::hypot(cx - s.x, cy - s.y);
        d2 = oldR > 0 ? r : -r;
        return 1;
    }
    // Restore the centre, snap its y onto a near end, and fit the radius.
    cx = ocx;
    cy = ocy;
    const double hs0 = cy - s.y, he0 = cy - e.y;
    // With both ends near the centre's height, the snap takes the higher end for a positive radius
    // and the lower one for a negative, so that neither end falls on the wrong half.
    if (std::fabs(hs0) < 4 && std::fabs(he0) < 4) {
        if ((oldR > 0 && s.y > e.y) || (oldR <= 0 && s.y < e.y))
            cy = s.y;
        else
            cy = e.y;
    } else if (std::fabs(hs0) < 4) {
        cy = s.y;
    } else if (std::fabs(he0) < 4) {
        cy = e.y;
    }
    d1 = cy;
    if (ey == 0) {
        d0 = mx;
        return 0;
    }
    const double hs = cy - s.y, he = cy - e.y;
    // With cy fixed, this is the cx equally far from both ends. For ends (0,0) and (30,40) and cy
    // 40, hs is 40 and he is 0, so cx = 15 - 40 * 40 / 60 = -11.67; the radius is 41.67 and the
    // circle's right extreme falls on the end at x 30.
    cx = mx - ey * (hs + he) / (2 * ex);
    d0 = cx;
    if (cy > 1.0668e9 || cy < -1.0668e9) {
        d2 = 0;
        return 0;
    }
    const double r = std::sqrt((cx - s.x) * (cx - s.x) + hs * hs);
    d2 = oldR > 0 ? r : -r;
    return 0;
}

int GeomSeg::IsRight()
{
    if (!cur || !first)
        return 0;
    if (!isPoly)
        return 0;
    if (dir >= 0) {
        DBD_GeomPoint* c = cur;
        while (c != last && SAS_StepDir(c->Get(), (c + 1)->Get()) == 0)
            ++c;
        if (c != last && SAS_StepDir(c->Get(), (c + 1)->Get()) == 1)
            return 1;
        dir = 1;
        return 0;
    }
    DBD_GeomPoint* c = cur;
    while (c != first && SAS_StepDir((c - 1)->Get(), c->Get()) == 0)
        --c;
    if (c != first && SAS_StepDir((c - 1)->Get(), c->Get()) == -1)
        return 1;
    dir = -1;
    return 0;
}

int GeomSeg::GoToX(long x)
{
    if (!first)
        return 0;
    if (!isPoly) {
        mark = 0;
        return CirclePiece(nullptr);
    }
    if (!cur)
        return 0;
    const int fwd = dir >= 0;
    // Can the chain step from a onto the next corner along it?
    auto next = [&](DBD_GeomPoint* c) -> DBD_GeomPoint* {
        if (fwd)
            return c != last && SAS_StepDir(c->Get(), (c + 1)->Get()) >= 0 ? c + 1 : nullptr;
        return c != first && SAS_StepDir((c - 1)->Get(), c->Get()) <= 0 ? c - 1 : nullptr;
    };
    auto prev = [&](DBD_GeomPoint* c) -> DBD_GeomPoint* {
        if (fwd)
            return c != first && SAS_StepDir((c - 1)->Get(), c->Get()) >= 0 ? c - 1 : nullptr;
        return c != last && SAS_StepDir(c->Get(), (c + 1)->Get()) <= 0 ? c + 1 : nullptr;
    };
    // Walking back past equal x and then forward finds the first corner at x, so a vertical step
    // there is not missed. With corners at 0, 10 and 20, x 15 stops at 20 and steps back, x 10
    // stops at 10, and both load the piece from 10 to 20.
    while (cur->x >= x) {
        DBD_GeomPoint* q = prev(cur);
        if (!q)
            break;
        cur = q;
    }
    while (cur->x < x) {
        DBD_GeomPoint* q = next(cur);
        if (!q)
            break;
        cur = q;
    }
    if (cur->x > x) {
        if (DBD_GeomPoint* q = prev(cur))
            cur = q;
    } else if (cur->x == x) {
        // At the chain's last corner there is no piece ahead, so the one ending there is taken: x
        // 20 also loads 10 to 20. For x beyond the chain, cur stays on the last corner and
        // GetNextRight returns 0.
        if (!IsRight()) {
            dir = fwd ? 1 : -1;
            if (DBD_GeomPoint* q = prev(cur))
                cur = q;
        }
    }
    return GetNextRight(nullptr);
}

// ---------------------------------------------------------------------------
// Queries

int GeomSeg::Y_Value(long x, long* y) const
{
    // The result tells whether x fits the piece, but y is written in either case. A straight piece
    // is not limited to its ends: outside them the line is extended and the result stays 1.
    long v = 0;
    int ok = 1;
    switch (kind) {
    case KindNone:
        v = RoundL(d1);
        break;
    case KindVertical:
        v = start.y;
        ok = x == start.x;
        break;
    case KindStraight:
        v = d0 == 0 ? end.y : RoundL(d0 * static_cast<double>(x) + d1);
        break;
    default: {
        // At the ends the stored corner is returned, not a computed height, so neighbouring pieces
        // meet in the same point in spite of the fitted radius.
        if (x == start.x) {
            v = start.y;
            break;
        }
        if (x == end.x) {
            v = end.y;
            break;
        }
        const double dx = std::fabs(d0 - static_cast<double>(x));
        const double R = std::fabs(d2);
        if (dx >= R) {
            v = RoundL(d1);
            ok = dx < R + 2;
        } else if (dx < 2) {
            v = RoundL(d1 - d2);
        } else {
            // Centre (0,0), radius 50 and x 30 give h = 1600, so y is -40 for a positive d2 and 40
            // for a negative one.
            const double h = R * R - dx * dx;
            if (h < 2)
                v = RoundL(d1);
            else
                v = RoundL(d2 >= 0 ? d1 - std::sqrt(h) : d1 + std::sqrt(h));
        }
    }
    }
    if (y)
        *y = v;
    return ok;
}

void GeomSeg::YProj(SYS_Point& p) const
{
    if (kind == KindVertical) {
        const long lo = start.y < end.y ? start.y : end.y, hi = start.y < end.y ? end.y : start.y;
        p.y = static_cast<int32_t>(p.y < lo ? lo : p.y > hi ? hi : p.y);
        return;
    }
    long y = 0;
    Y_Value(p.x, &y);
    p.y = static_cast<int32_t>(y);
}

int GeomSeg::GetTngDir(double x, double y, double& slope, double& key) const
{
    if (kind == KindArc) {
        // The tangent of a circle at a point is (x - centre x) / (centre y - y). Close to the
        // centre's height it would grow without bound, so a fixed steep value with the sign of the
        // rise or fall replaces it.
        const double dyc = d1 - y, dxc = x - d0;
        if (std::fabs(dyc) <= 1)
            slope = (dxc >= 0 && d2 > 0) || (dxc < 0 && d2 <= 0) ? 1.0668e9 : -1.0668e9;
        else
            slope = dxc / dyc;
        // key separates pieces with equal slope by how they bend. For d2 50 and 200 it is
        // 1066799950 and 1066799800: the tighter curve bends up faster and ranks higher. Straight
        // pieces have 0, and arcs with negative d2 come below them.
        key = d2 > 0 ? 1.0668e9 - d2 : -1.0668e9 - d2;
    } else if (kind == KindVertical) {
        key = 0;
        slope = start.y >= end.y ? -1.0668e9 : 1.0668e9;
    } else {
        slope = d0;
        key = 0;
    }
    return 1;
}

int GeomSeg::GetTngDir(const SYS_Point& p, double& slope, double& key) const
{
    if (kind == KindArc) {
        const double dyc = d1 - p.y, dxc = p.x - d0;
        if (std::fabs(dyc) <= 4)
            slope = (dxc >= 0 && d2 > 0) || (dxc < 0 && d2 <= 0) ? 1.0668e9 : -1.0668e9;
        else
            slope = dxc / dyc;
        key = d2 > 0 ? 1.0668e9 - d2 : -1.0668e9 - d2;
        return 1;
    }
    return GetTngDir(static_cast<double>(p.x), static_cast<double>(p.y), slope, key);
}

int GeomSeg::PntOnSeg(const SYS_Point* p) const
{
    if (!p)
        return 0;
    // 0 means off the piece, 1 at its start, 2 between, 3 at its end. This works with the ranges
    // and, for arcs, the ends; the distance to the line or circle is not measured, which
    // PntPosition adds.
    const long px = p->x, py = p->y;
    if (px < start.x - 2L || px > end.x + 2L || py < yLow || py > yHigh + 2)
        return 0;
    if (px <= start.x + 2L && std::labs(start.y - py) < 3)
        return 1;
    if (px >= end.x - 2L && std::labs(end.y - py) < 3)
        return 3;
    const long cx = RoundL(d0);
    if (kind != KindArc || !(cx > start.x && cx < end.x))
        return 2;
    const bool startSide = px <= cx;
    const SYS_Point& e = startSide ? start : end;
    const double h = d1 - e.y;
    if (d2 <= 0 && d2 / 2 < h)
        return py < e.y ? 0 : 2;
    if (d2 > 0 && (startSide ? d2 / 2 > h : d2 / 2 >= h))
        return py > e.y ? 0 : 2;
    if (px < start.x || px > end.x)
        return 0;
    return 2;
}

int GeomSeg::PntPosition(const SYS_Point* p) const
{
    if (!p)
        return 0;
    const long px = p->x, py = p->y;
    if (px < start.x - 2L || px > end.x + 2L || py < yLow || py > yHigh + 2)
        return 0;
    if (px <= start.x + 2L && std::labs(start.y - py) < 3)
        return 1;
    if (px >= end.x - 2L && std::labs(end.y - py) < 3)
        return 3;
    if (kind == KindVertical)
        return 2;
    if (kind == KindArc) {
        const double dx = px - d0, dy = py - d1, R = std::fabs(d2);
        const double dd = dx * dx + dy * dy;
        if (dd < (R - 4) * (R - 4) || dd > (R + 4) * (R + 4))
            return 0;
        return PntOnSeg(p) ? 2 : 0;
    }
    const double k = d0, b = d1;
    if (k == 0)
        return std::labs(py - end.y) <= 2 ? 2 : 0;
    // On a steep line the height difference exaggerates the distance. With slope 10, a point 1 to
    // the side is 10 off in y but 0.995 off the line, so from slope 4 on the perpendicular
    // distance is used.
    if (std::fabs(k) < 4)
        return std::fabs(k * px + b - py) <= 2 ? 2 : 0;
    // Foot of the perpendicular from p on the line y = kx + b.
    const double fx = (px + k * (py - b)) / (1 + k * k);
    const double fy = k * fx + b;
    const double ex = fx - px, ey = fy - py;
    return std::fabs(ex) <= 2 && std::fabs(ey) <= 2 && ex * ex + ey * ey <= 4 ? 2 : 0;
}

int GeomSeg::PntOnSeg(double x, double y, double tol) const
{
    const bool arc = kind == KindArc;
    if (tol <= 0) {
        const long px = RoundL(x), py = RoundL(y);
        if (px < start.x || px > end.x || py < yLow + 4 || py > yHigh)
            return 0;
        if (arc && (d2 > 0 ? !(py < d1) : !(py >= d1)))
            return 0;
        if (px == end.x && py == end.y)
            return 3;
        if (px == start.x && py == start.y)
            return 1;
        return 2;
    }
    if (x < start.x - tol || x > end.x + tol || y < yLow + 4 - tol || y > yHigh + tol)
        return 0;
    if (arc && (d2 > 0 ? !(y <= d1) : !(y >= d1)))
        return 0;
    if (x > start.x + tol && x < end.x - tol)
        return 2;
    if (std::fabs(x - start.x) <= tol && std::fabs(y - start.y) <= tol)
        return 1;
    if (std::fabs(x - end.x) <= tol && std::fabs(y - end.y) <= tol)
        return 3;
    if (!arc)
        return 2;
    const double cx = d0;
    if (!(cx > start.x && cx < end.x))
        return 2;
    const SYS_Point& e = x <= cx ? start : end;
    if (d2 > 0)
        return y < e.y ? 2 : 0;
    return y >= e.y ? 2 : 0;
}

int GeomSeg::PntPosition(double x, double y, double tol) const
{
    // PntOnSeg settles ends and misses; a result of 2 is then checked against the real distance to
    // the line or circle.
    const int r = PntOnSeg(x, y, tol);
    if (r != 2)
        return r;
    if (kind == KindStraight) {
        if (d0 == 0)
            return std::fabs(y - end.y) <= tol ? 2 : 0;
        return std::fabs(d0 * x - y + d1) / std::sqrt(d0 * d0 + 1) <= tol ? 2 : 0;
    }
    if (kind == KindArc) {
        const double dx = x - d0, dy = y - d1, R = std::fabs(d2);
        const double dd = dx * dx + dy * dy;
        return (R - tol) * (R - tol) <= dd && dd <= (R + tol) * (R + tol) ? 2 : 0;
    }
    return 2;
}

void GeomSeg::PrintSeg(FILE* f)
{
    if (!f)
        f = stdout;
    std::fprintf(f, "P %ld,%ld\n", static_cast<long>(start.x), static_cast<long>(start.y));
    if (kind == KindArc) {
        const SYS_Point c = GetCenter();
        std::fprintf(f, "C %ld,%ld,%ld\n", static_cast<long>(c.x), static_cast<long>(c.y), GetRadius());
    }
    // The end is printed for the last piece alone, because elsewhere it is the start the next
    // piece prints.
    if (!IsRight())
        std::fprintf(f, "P %ld,%ld\n", static_cast<long>(end.x), static_cast<long>(end.y));
}

void GeomSeg::UpdMinMax()
{
    if (kind == KindArc)
        ArcYRange(start, end, GetCenter(), GetRadius(), yLow, yHigh, 4);
    else
        SegYRange(start, end, yLow, yHigh, 4);
}

void GeomSeg::ChangeRange()
{
    yLow = start.y < end.y ? start.y : end.y;
    yHigh = start.y < end.y ? end.y : start.y;
    if (kind == KindVertical) {
        d0 = yLow;
        d1 = yHigh;
    }
    if (kind == KindArc) {
        const long cx = RoundL(d0);
        if (cx > start.x && cx < end.x) {
            const long ext = RoundL(d1 - d2);
            if (d2 > 0) {
                // Returning here avoids taking the margin of 4 off twice.
                yLow = ext - 4;
                return;
            }
            yHigh = ext;
        }
    }
    yLow -= 4;
}

// ---------------------------------------------------------------------------
// Free functions

void SegYRange(const SYS_Point& p1, const SYS_Point& p2, long& low, long& high, long m)
{
    low = (p1.y < p2.y ? p1.y : p2.y) - m;
    high = p1.y < p2.y ? p2.y : p1.y;
}

void ArcYRange(const SYS_Point& p1, const SYS_Point& p2, const SYS_Point& c, long r, long& low, long& high, long m)
{
    SegYRange(p1, p2, low, high, m);
    const long lx = p1.x < p2.x ? p1.x : p2.x, hx = p1.x < p2.x ? p2.x : p1.x;
    // The circle's extreme counts when the centre's x lies strictly between the ends. Ends (10,70)
    // and (90,70), centre (50,100), r 50 and m 4 give low 100 - 50 - 4 = 46 and high 70. With r
    // -50 the same subtraction gives the highest point, 150.
    if (c.x > lx && c.x < hx) {
        if (r >= 1)
            low = static_cast<long>(c.y) - r - m;
        else
            high = static_cast<long>(c.y) - r;
    }
}

void GeomYRange(const ODB_PolyGeomIter& it, long& low, long& high)
{
    DBD_GeomHdr* h = it.GetParent();
    low = 1066800000L;
    high = -1066800000L;
    if (!h)
        return;
    const DBD_GeomData* d = h->GetData();
    if (d->IsCircle()) {
        const DBD_GeomArc* c = reinterpret_cast<const DBD_GeomArc*>(d->GetItems());
        const long r = std::labs(static_cast<long>(c->radius));
        low = c->y - r;
        high = c->y + r;
        return;
    }
    const DBD_GeomPoint* pts = d->GetPoints();
    const int n = d->GetUsedCount();
    for (int i = 0; i < n; ++i) {
        if (pts[i].y < low)
            low = pts[i].y;
        if (pts[i].y > high)
            high = pts[i].y;
        const DBD_GeomArc* a = i + 1 < n ? ArcAt(pts + i) : nullptr;
        if (!a)
            continue;
        const long lx = pts[i].x < pts[i + 1].x ? pts[i].x : pts[i + 1].x;
        const long hx = pts[i].x < pts[i + 1].x ? pts[i + 1].x : pts[i].x;
        if (a->x > lx && a->x < hx) {
            const long ext = static_cast<long>(a->y) - a->radius;
            if (a->radius >= 1) {
                if (ext < low)
                    low = ext;
            } else if (ext > high) {
                high = ext;
            }
        }
    }
}

int PntSegOrder(const SYS_Point& p, const GeomSeg& s)
{
    // x decides first: a point left of the piece gives -1 and one right of it 1, whatever its
    // height. Inside the x range -1 means below, 1 above and 0 on the piece.
    if (p.x < s.start.x)
        return -1;
    if (p.x > s.end.x)
        return 1;
    if (p.y > s.yHigh + 4)
        return 1;
    if (p.y < s.yLow)
        return -1;
    if (s.kind == GeomSeg::KindVertical)
        return 0;
    if (s.kind == GeomSeg::KindArc) {
        const double d = std::hypot(p.x - s.d0, p.y - s.d1);
        const double R = std::fabs(s.d2);
        if (d < R - 4)
            return s.d2 > 0 ? 1 : -1;
        if (d > R + 4)
            return s.d2 > 0 ? -1 : 1;
        return 0;
    }
    const double yl = s.d0 * p.x + s.d1;
    // The tolerance is the height the line gains over half a unit of x: slope 10 accepts 5 up or
    // down, a level line demands the exact height.
    const double h = std::fabs(s.d0) / 2;
    if (p.y > yl + h)
        return 1;
    if (p.y >= yl - h)
        return 0;
    return -1;
}

int PntChainOrder(const SYS_Point& p, GeomSeg& s)
{
    if (p.x < s.start.x)
        return -1;
    // s is left on the piece that was found. A point left of s gives -1 without a walk back, so
    // repeated calls on one s need points in rising x.
    if (s.end.x < p.x && !s.GoToX(p.x))
        return 1;
    if (s.start.x > p.x)
        return 0;
    int r = PntSegOrder(p, s);
    // At the piece's right end, the pieces that start at the same x are tried too, such as a
    // vertical step holding the point. The copy t keeps s on a loaded piece if the chain ends.
    while (r != 0 && s.end.x == p.x) {
        GeomSeg t = s;
        if (!t.GetNextRight(nullptr) || t.start.x != p.x)
            break;
        s = t;
        r = PntSegOrder(p, s);
    }
    return r;
}

namespace {

// Which of two vertical pieces to advance: bit 1 a, bit 2 b.
int SegEndAdvanceFlags(long a0, long a1, long b0, long b1)
{
    if (a0 == a1 && b0 == b1)
        return 0;
    // At equal x, the vertical that finishes first in its own direction is advanced: 0 to 5
    // against 0 to 10 gives 1, swapped it gives 2, and two pieces from 0 to 10 give 3.
    if ((a0 < a1 && (a1 < b1 || a1 < b0)) || (a0 > a1 && (a1 > b1 || a1 > b0)))
        return 1;
    if (b0 < b1 && (b1 < a1 || b1 < a0))
        return 2;
    int m = 2;
    if (!((b0 > b1 && (b1 > a1 || b1 > a0)) || a0 == a1))
        m |= 1;
    if ((m & 1) && b0 == b1)
        m = 1;
    return m;
}

}  // namespace

int SegEndOrder(const GeomSeg& a, const GeomSeg& b)
{
    // The result is a set of bits, 1 for a and 2 for b, naming the piece that ends first. If both
    // end at one x and one is vertical, the other is advanced first, so that it catches up with
    // the vertical step.
    if (a.end.x < b.end.x)
        return 1;
    if (b.end.x < a.end.x)
        return 2;
    const bool ax = a.end.x > a.start.x, bx = b.end.x > b.start.x;
    if (ax && bx)
        return 3;
    if (ax)
        return 1;
    if (bx)
        return 2;
    const int m = SegEndAdvanceFlags(a.start.y, a.end.y, b.start.y, b.end.y);
    return m ? m : 3;
}

int AdvanceSegPair(GeomSeg& a, GeomSeg& b)
{
    const int w = SegEndOrder(a, b);
    // a may already have moved when b turns out to have no further piece, so after 0 the two
    // pieces no longer form a matching pair.
    if ((w & 1) && !a.GetNextRight(nullptr))
        return 0;
    if ((w & 2) && !b.GetNextRight(nullptr))
        return 0;
    return w;
}

int PointOrder(const SYS_Point* a, const SYS_Point* b)
{
    if (a->x != b->x)
        return a->x < b->x ? -1 : 1;
    if (a->y != b->y)
        return a->y < b->y ? -1 : 1;
    return 0;
}

int SimXItemOrder(const XItem* a, const XItem* b)
{
    const SYS_Point pa = a->GetPnt(), pb = b->GetPnt();
    const int o = PointOrder(&pa, &pb);
    if (o)
        return o;
    if (a->data == b->data)
        return 0;
    const int ta = a->GetType(), tb = b->GetType();
    // Events that end or cross pieces come before type 0 events at the same point. The last resort
    // is the block address, which gives a fixed order within one run but may differ in another.
    if ((ta != 0) != (tb != 0))
        return ta != 0 ? -1 : 1;
    return a->data < b->data ? -1 : 1;
}
