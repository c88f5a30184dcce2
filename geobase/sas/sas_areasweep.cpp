// The area sweep engine: start groups from the staged X events, the active
// list of pieces in y order, the event queue of piece ends and crossings,
// and the crossing tests of neighbouring pieces. The area engine drives it
// event by event and keeps the counts (sas_area.cpp).
#include "sas_area.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "sas_order.h"
#include "sas_scan.h"
#include "sdb_geom.h"

namespace {

constexpr long kAswFar = 1333500000L;
// Pieces closer than this in y at the midpoint of a common x range are taken
// as lying on each other there, not as crossed.
constexpr double kAswOrderEps = 1e-3;
// Crossing points this close to the current point are where the pieces
// meet already (integer vertices on arcs are off their circles by up to a
// unit).
constexpr double kAswSnap = 2.0;
// Two crossing records of one pair closer than this are one crossing.
constexpr double kAswSamePoint = 0.5;

bool AswSame(const SYS_Point& a, const SYS_Point& b)
{
    return a.x == b.x && a.y == b.y;
}

long AswRound(double v)
{
    return static_cast<long>(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));
}

// Crossings of the line y = k x + b with a circle; the count.
int AswLineCircle(double k, double b, double cx, double cy, double r, double* xs, double* ys)
{
    // (x - cx)^2 + (k x + b - cy)^2 = r^2
    const double e = b - cy;
    const double A = 1 + k * k, B = 2 * (k * e - cx), C = cx * cx + e * e - r * r;
    const double disc = B * B - 4 * A * C;
    if (disc < 0)
        return 0;
    const double s = std::sqrt(disc);
    xs[0] = (-B - s) / (2 * A);
    xs[1] = (-B + s) / (2 * A);
    ys[0] = k * xs[0] + b;
    ys[1] = k * xs[1] + b;
    return s == 0 ? 1 : 2;
}

int AswCircleCircle(double x1, double y1, double r1, double x2, double y2, double r2, double* xs, double* ys)
{
    const double dx = x2 - x1, dy = y2 - y1, d = std::hypot(dx, dy);
    if (d == 0 || d > r1 + r2 || d < std::fabs(r1 - r2))
        return 0;
    const double a = (r1 * r1 - r2 * r2 + d * d) / (2 * d);
    const double h = std::sqrt(std::max(0.0, r1 * r1 - a * a));
    const double mx = x1 + a * dx / d, my = y1 + a * dy / d;
    xs[0] = mx - h * dy / d;
    ys[0] = my + h * dx / d;
    xs[1] = mx + h * dy / d;
    ys[1] = my - h * dx / d;
    return h == 0 ? 1 : 2;
}

}  // namespace

// ---------------------------------------------------------------------------
// Free functions of the pieces.

void InitCounts(SAS_Seg* s)
{
    s->count0 = s->count1 = s->delta0 = s->delta1 = 0;
    s->branch = nullptr;
    s->crossList = nullptr;
    const DBD_GeomData* d = s->GetData();
    const uint32_t f = d ? d->GetFlags() : 0u;
    const int dir = s->dir >= 1 ? 1 : -1;
    if (f & (0x4000000u | 0x8000000u))
        s->delta1 = (f & 0x8000000u) ? dir : -dir;
    else if (f & (0x200000u | 0x400000u))
        s->delta0 = (f & 0x400000u) ? dir : -dir;
    s->attr = ((f & 0x800000u) ? 1 : 0) + ((f & 0x100000u) ? 2 : 0) + ((f & 0x10000000u) ? 4 : 0);
}

int TieCode(const SAS_Seg* s)
{
    int c = 3 * s->delta1 + s->delta0;
    if (c < 0)
        c = 1 - c;
    return c >= 0 && c <= 4 ? c : 0;
}

double SegYAt(const SAS_Seg* s, double x)
{
    switch (s->kind) {
    case GeomSeg::KindVertical:
        return s->start.y;
    case GeomSeg::KindArc: {
        if (x >= s->end.x)
            return s->end.y;
        const double r = s->d2, dx = s->d0 - x;
        if (std::fabs(dx) >= std::fabs(r))
            return s->d1;
        const double h = l_sqrt(r * r - dx * dx);
        return r < 0 ? s->d1 + h : s->d1 - h;
    }
    default:
        if (s->d0 == 0)
            return s->end.y;
        return s->d0 * x + s->d1;
    }
}

int CmpPntSeg(const SAS_Seg* s, const SYS_Point& p)
{
    if (p.x < s->start.x)
        return -1;
    if (p.x > s->end.x || p.y > s->yHigh + 4)
        return 1;
    if (p.y < s->yLow)
        return -1;
    if (s->kind == GeomSeg::KindVertical) {
        const long lo = std::min(s->start.y, s->end.y), hi = std::max(s->start.y, s->end.y);
        return p.y > hi ? 1 : p.y < lo ? -1 : 0;
    }
    if (s->kind == GeomSeg::KindArc) {
        const double dx = p.x - s->d0, dy = p.y - s->d1;
        const double d2 = dx * dx + dy * dy, r2 = s->d2 * s->d2;
        if (std::fabs(std::sqrt(d2) - std::fabs(s->d2)) < 0.5)
            return 0;
        const int outside = d2 > r2 ? 1 : -1;
        // A lower half (r > 0): outside is below; an upper half: above.
        return s->d2 > 0 ? -outside : outside;
    }
    const double y = SegYAt(s, p.x);
    return p.y > y + 0.5 ? 1 : p.y < y - 0.5 ? -1 : 0;
}

int SameCurve(const SAS_Seg* a, const SAS_Seg* b)
{
    if (a->kind == GeomSeg::KindVertical && b->kind == GeomSeg::KindVertical)
        return a->start.x == b->start.x;
    if (a->kind == GeomSeg::KindStraight && b->kind == GeomSeg::KindStraight) {
        if (std::fabs(a->d0 - b->d0) > 1e-12 * std::max(1.0, std::fabs(a->d0)))
            return 0;
        // Lines of equal slope within half a unit of each other at both
        // pieces' ends are one line.
        return std::fabs(SegYAt(a, b->end.x) - b->end.y) < 0.5 && std::fabs(SegYAt(b, a->end.x) - a->end.y) < 0.5;
    }
    if (a->kind == GeomSeg::KindArc && b->kind == GeomSeg::KindArc)
        return std::fabs(a->d0 - b->d0) < 0.5 && std::fabs(a->d1 - b->d1) < 0.5 && std::fabs(a->d2 - b->d2) < 0.5;
    return 0;
}

// ---------------------------------------------------------------------------
// The engine.

AreaSweep::AreaSweep()
    : target(nullptr), testCrossings(1), pending(nullptr), nextStart(kAswFar, kAswFar),
      cur(kAswFar, kAswFar), touchLow(0), touchHigh(-1), evIndex(0)
{
    crossPool.Init(sizeof(AreaCross), 1024);
    segPool.Init(sizeof(SAS_Seg), 512);
    Init(nullptr);
}

AreaSweep::~AreaSweep()
{
    crossPool.DelAll();
    segPool.DelAll();
}

void AreaSweep::Init(SAS_Scan* s)
{
    const int staged = inList.used;
    UPD_Data::Init(nullptr);
    crossPool.FreeAll();
    segPool.FreeAll();
    queue.Clear();
    pairIndex.Clear();
    testCrossings = 1;
    target = nullptr;
    pending = nullptr;
    group.clear();
    bottom = SAS_Seg();
    bottom.kind = GeomSeg::KindStraight;
    bottom.start = SYS_Point(-kAswFar, -kAswFar);
    bottom.end = SYS_Point(kAswFar, -kAswFar);
    bottom.d0 = 0;
    bottom.d1 = -static_cast<double>(kAswFar);
    bottom.yLow = bottom.yHigh = -kAswFar;
    bottom.ord = 0;
    active.assign(1, &bottom);
    cur = nextStart = SYS_Point(kAswFar, kAswFar);
    evIndex = 0;
    ResetTouched();
    if (s) {
        scan = s;
        inList.used = staged;
        inEvents = inList.items;
        inCount = staged;
        GetSegments();
    } else {
        scan = nullptr;
        inEvents = nullptr;
        inCount = 0;
    }
}

SAS_Seg* AreaSweep::NewPiece(const XItem* e)
{
    void* mem = segPool.NewItem();
    if (!mem)
        return nullptr;
    SAS_Seg* s = new (mem) SAS_Seg();
    if (!s->SetItem(e, nullptr)) {
        // A one-unit straight piece at the event's point keeps the event's
        // chain in the sweep.
        const SYS_Point p = e->GetPnt();
        s->dir = 1;
        s->kind = GeomSeg::KindStraight;
        s->start = p;
        s->end = SYS_Point(p.x + 1, p.y);
        s->d0 = 0;
        s->d1 = p.y;
        s->d2 = 1066800000.0;
        s->yLow = p.y - 4;
        s->yHigh = p.y;
    }
    s->ord = 0;
    return s;
}

void AreaSweep::FreePiece(SAS_Seg* s)
{
    s->~SAS_Seg();
    segPool.DelItem(s);
}

int AreaSweep::GetSegments()
{
    group.clear();
    if (pending)
        group.push_back(pending);
    pending = nullptr;
    while (evIndex < inCount) {
        SAS_Seg* s = NewPiece(inEvents + evIndex++);
        if (!s)
            continue;
        if (group.empty() || AswSame(s->start, group.front()->start)) {
            group.push_back(s);
            continue;
        }
        pending = s;
        break;
    }
    nextStart = group.empty() ? SYS_Point(kAswFar, kAswFar) : group.front()->start;
    return static_cast<int>(group.size());
}

void AreaSweep::ResetTouched()
{
    touchLow = static_cast<int>(active.size());
    touchHigh = 0;
    exchangedHere.clear();
}

void AreaSweep::Touch(int lo, int hi)
{
    lo = std::max(lo, 1);
    hi = std::min(hi, static_cast<int>(active.size()) - 1);
    if (lo > hi)
        return;
    touchLow = std::min(touchLow, lo);
    touchHigh = std::max(touchHigh, hi);
}

void AreaSweep::MoveStart(SAS_Seg* s)
{
    s->start = cur;
    s->yLow = std::min(cur.y, s->end.y);
    s->yHigh = std::max(cur.y, s->end.y);
    if (s->kind == GeomSeg::KindVertical) {
        s->d0 = s->start.y;
        s->d1 = s->end.y;
    } else if (s->kind == GeomSeg::KindArc) {
        const long cx = AswRound(s->d0);
        if (cx > s->start.x && cx < s->end.x) {
            const long ext = AswRound(s->d1 - s->d2);
            if (s->d2 <= 0)
                s->yHigh = std::max(s->yHigh, ext);
            else
                s->yLow = std::min(s->yLow, ext);
        }
    }
    s->yLow -= 4;
}

int AreaSweep::OrderAtStart(SAS_Seg* t, SAS_Seg* e, const SYS_Point& p) const
{
    const int o = SegOrderAtPoint(*t, *e, p);
    if (o)
        return o;
    if (!e->branch && !e->delta0 && !e->delta1 && (t->delta0 > 0 || t->delta1 > 0))
        return 1;
    return sas_shared.tieTable[TieCode(t)][TieCode(e)] > 0 ? 1 : -1;
}

int AreaSweep::X_Insert(const SYS_Point& p)
{
    const int n = static_cast<int>(group.size());
    if (n == 0)
        return 0;
    // The highest piece that p lies above.
    int lo = 0, hi = static_cast<int>(active.size());
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (CmpPntSeg(active[mid], p) > 0)
            lo = mid;
        else
            hi = mid;
    }
    const int base = lo + 1;
    int top = base;  // end of the block of pieces through p
    while (top < static_cast<int>(active.size()) && CmpPntSeg(active[top], p) == 0)
        ++top;
    int lowest = top, highest = base - 1;
    for (SAS_Seg* t : group) {
        int pos = top;
        while (pos > base && OrderAtStart(t, active[pos - 1], p) < 0)
            --pos;
        active.insert(active.begin() + pos, t);
        ++top;
        lowest = std::min(lowest, pos);
        highest = std::max(highest + 1, pos);
    }
    for (int i = lowest; i < static_cast<int>(active.size()); ++i)
        active[i]->ord = i;
    // Pieces inserted lower moved those placed before them up.
    highest = top - 1;
    for (SAS_Seg* t : group)
        QueueEnd(t);
    if (touchLow <= touchHigh) {
        if (touchHigh >= lowest)
            touchHigh += n;
        if (touchLow >= lowest)
            touchLow += n;
    }
    Touch(lowest, highest);
    for (int i = lowest - 1; i <= highest; ++i)
        TestPair(i);
    return lowest;
}

void AreaSweep::X_Delete(int pos)
{
    if (queue.Size())
        queue.Erase(0);
    SAS_Seg* s = active[pos];
    Y_Delete(s);
    if (touchLow <= touchHigh) {
        if (touchHigh >= pos)
            --touchHigh;
        if (touchLow > pos)
            --touchLow;
    }
    FreePiece(s);
    // The counts above the gap are recomputed from the piece below it.
    Touch(pos, pos);
    TestPair(pos - 1);
}

namespace {

// The fields of a record that belong to piece s's list.
AreaCross** AswNext(AreaCross* r, const SAS_Seg* s)
{
    return r->low == s ? &r->nextLow : &r->nextHigh;
}

AreaCross*** AswLink(AreaCross* r, const SAS_Seg* s)
{
    return r->low == s ? &r->linkLow : &r->linkHigh;
}

}  // namespace

// Every record sits at the head of its two pieces' lists when made, and
// knows the link that points to it in each, so that it leaves them at once.
void AreaSweep::LinkCross(AreaCross* c)
{
    for (SAS_Seg* s : {c->low, c->high}) {
        AreaCross* first = s->crossList;
        *AswNext(c, s) = first;
        if (first)
            *AswLink(first, s) = AswNext(c, s);
        s->crossList = c;
        *AswLink(c, s) = &s->crossList;
    }
    // The pair's chain, newest first.
    AreaCross*& chain = pairIndex.Slot(c->low, c->high);
    c->prevPair = nullptr;
    c->nextPair = chain;
    if (chain)
        chain->prevPair = c;
    chain = c;
}

void AreaSweep::UnindexCross(AreaCross* c)
{
    if (c->prevPair) {
        c->prevPair->nextPair = c->nextPair;
    } else {
        if (pairIndex.Find(c->low, c->high) != c)
            return;
        if (c->nextPair)
            pairIndex.Slot(c->low, c->high) = c->nextPair;
        else
            pairIndex.Erase(c->low, c->high);
    }
    if (c->nextPair)
        c->nextPair->prevPair = c->prevPair;
    c->prevPair = c->nextPair = nullptr;
}

void AreaSweep::UnlinkCross(AreaCross* c)
{
    for (SAS_Seg* s : {c->low, c->high}) {
        AreaCross* next = *AswNext(c, s);
        AreaCross** link = *AswLink(c, s);
        *link = next;
        if (next)
            *AswLink(next, s) = link;
    }
    UnindexCross(c);
    c->live = 0;
}

void AreaSweep::P_Delete()
{
    AreaCross* c = queue[0].cross;
    queue.Erase(0);
    UnlinkCross(c);
    SAS_Seg* lowSeg = c->low;
    SAS_Seg* highSeg = c->high;
    const int l = static_cast<int>(lowSeg->ord), u = static_cast<int>(highSeg->ord);
    crossPool.DelItem(c);
    if (u != l + 1)
        return;
    exchangedHere.emplace_back(lowSeg, highSeg);
    active[l] = highSeg;
    active[u] = lowSeg;
    highSeg->ord = l;
    lowSeg->ord = u;
    Touch(l, u);
    TestPair(l - 1);
    TestPair(u);
    // The pair may meet again further right (arcs), or its order at the
    // common end may show a crossing the exchange has not settled.
    TestPair(l, 1);
}

void AreaSweep::P_Skip()
{
    AreaCross* c = queue[0].cross;
    queue.Erase(0);
    UnlinkCross(c);
    Touch(static_cast<int>(c->low->ord), static_cast<int>(c->high->ord));
    crossPool.DelItem(c);
}

void AreaSweep::ReplaceSeg()
{
    SAS_Seg* s = queue[0].seg;
    queue.Erase(0);
    const int pos = static_cast<int>(s->ord);
    if (!s->GetNextRight(nullptr)) {
        Y_Delete(s);
        FreePiece(s);
        TestPair(pos - 1);
        return;
    }
    QueueEnd(s);
    Touch(pos, pos);
    TestPair(pos - 1);
    TestPair(pos);
}

int AreaSweep::Continues(const SAS_Seg* s) const
{
    if (!s->isPoly || !s->cur)
        return 0;
    const DBD_GeomPoint* c = s->cur;
    const SYS_Point at = c->Get();
    if (s->dir >= 0) {
        for (const DBD_GeomPoint* q = c + 1; q <= s->last; ++q)
            if (!AswSame(q->Get(), at))
                return SAS_StepDir(at, q->Get()) == 1;
        return 0;
    }
    for (const DBD_GeomPoint* q = c - 1; q >= s->first; --q)
        if (!AswSame(q->Get(), at))
            return SAS_StepDir(at, q->Get()) == 1;
    return 0;
}

SYS_Point AreaSweep::EntryPoint(const AreaQueueEntry& q) const
{
    if (q.seg)
        return q.seg->end;
    return SYS_Point(AswRound(q.cross->x), AswRound(q.cross->y));
}

int AreaSweep::Ready(const AreaQueueEntry& q) const
{
    if (q.seg)
        return q.seg->crossList == nullptr;
    return q.cross->live && q.cross->high->ord == q.cross->low->ord + 1;
}

void AreaSweep::DropCross(int idx)
{
    AreaCross* c = queue[idx].cross;
    UnlinkCross(c);
    crossPool.DelItem(c);
    queue.Erase(idx);
}

int AreaSweep::NextEvent()
{
    for (;;) {
        const int size = queue.Size();
        if (size == 0 && group.empty()) {
            next = SYS_Point(kAswFar, kAswFar);
            evKind = -1;
            return -1;
        }
        if (size == 0) {
            next = nextStart;
            evKind = EvStart;
            return EvStart;
        }
        const SYS_Point cp = EntryPoint(queue[0]);
        int found = -1, firstLater = size;
        for (int i = 0; i < size; ++i) {
            const AreaQueueEntry& q = queue[i];
            const double x = q.x;
            if (x > cp.x + 0.5) {
                firstLater = i;
                break;
            }
            if (Ready(q)) {
                found = i;
                break;
            }
        }
        if (found < 0) {
            // Drop the first crossing that blocks the way, and look again.
            int drop = -1;
            for (int i = 0; i < size && drop < 0; ++i)
                if (queue[i].cross)
                    drop = i;
            if (drop < 0) {
                // Only ends with pending crossings that are no longer queued:
                // release them.
                for (int i = 0; i < firstLater && i < size; ++i) {
                    // Records of which the piece is the low one can no
                    // longer be found by their pair.
                    SAS_Seg* s = queue[i].seg;
                    for (AreaCross* r = s->crossList; r; r = *AswNext(r, s))
                        if (r->low == s)
                            UnindexCross(r);
                    s->crossList = nullptr;
                }
            } else {
                DropCross(drop);
            }
            continue;
        }
        if (found != 0) {
            const AreaQueueEntry e = queue[found];
            queue.Erase(found);
            queue.Insert(0, e);
        }
        const AreaQueueEntry q = queue[0];
        SYS_Point p = EntryPoint(q);
        // A crossing found behind the current point is performed there.
        if (q.cross && p.x < cur.x)
            p.x = cur.x;
        if (!group.empty() && (nextStart.x < p.x || (nextStart.x == p.x && nextStart.y < p.y))) {
            next = nextStart;
            evKind = EvStart;
            return EvStart;
        }
        next = p;
        if (q.seg) {
            evPos = static_cast<int>(q.seg->ord);
            evKind = Continues(q.seg) ? EvContinue : EvEnd;
        } else {
            evPos = static_cast<int>(q.cross->low->ord);
            evKind = EvCrossing;
        }
        return evKind;
    }
}

// ---------------------------------------------------------------------------
// The queue.

int AreaSweep::QueueBefore(const AreaQueueEntry& a, const AreaQueueEntry& b) const
{
    const double ax = a.x, ay = a.y, bx = b.x, by = b.y;
    if (ax != bx || ay != by)
        return ax < bx || (ax == bx && ay < by);
    if (a.seg && b.seg)
        return a.seg->ord < b.seg->ord;
    if (a.seg) {
        const AreaCross* c = b.cross;
        return !(a.seg == c->low || a.seg->ord >= c->high->ord);
    }
    if (b.seg) {
        const AreaCross* c = a.cross;
        return b.seg == c->low || b.seg->ord >= c->high->ord;
    }
    const AreaCross* c = a.cross;
    const AreaCross* d = b.cross;
    if (c->low->ord > d->low->ord && c->high->ord < d->high->ord)
        return 1;
    if (d->low->ord > c->low->ord && d->high->ord < c->high->ord)
        return 0;
    return c->low->ord < d->low->ord;
}

void AreaSweep::InsertEntry(const AreaQueueEntry& e)
{
    int lo = 0, hi = queue.Size();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (QueueBefore(queue[mid], e))
            lo = mid + 1;
        else
            hi = mid;
    }
    queue.Insert(lo, e);
}

void AreaSweep::QueueEnd(SAS_Seg* s)
{
    InsertEntry(AreaQueueEntry{s, nullptr, static_cast<double>(s->end.x), static_cast<double>(s->end.y)});
}

void AreaSweep::QueueCross(AreaCross* c)
{
    InsertEntry(AreaQueueEntry{nullptr, c, c->x, c->y});
}

void AreaSweep::P_Insert(double x, double y, SAS_Seg* low, SAS_Seg* high, int live)
{
    // The crossing is performed at its rounded point. Where that point
    // falls on the end x of a piece that goes on downwards, the rest of the
    // piece would run straight down from it, against the sweep: the
    // crossing is taken one unit to the left instead (it stays within about
    // a unit of both pieces).
    for (const SAS_Seg* s : {low, high}) {
        const long rx = AswRound(x);
        if (rx >= s->end.x && rx - 1 >= cur.x && s->end.y < AswRound(y) &&
            !(rx == s->end.x && AswRound(y) == s->end.y))
            x = static_cast<double>(s->end.x - 1);
    }
    // A crossing at or behind the current point is performed at it (the
    // sweep never steps back), and a pair exchanged there already stays.
    if (AswRound(x) <= cur.x) {
        x = cur.x;
        if (AswRound(y) <= cur.y) {
            y = cur.y;
            for (const auto& e : exchangedHere)
                if ((e.first == low && e.second == high) || (e.first == high && e.second == low))
                    return;
        }
    }
    // One pair crossing at one point is recorded once.
    for (const AreaCross* r = pairIndex.Find(low, high); r; r = r->nextPair)
        if (std::fabs(r->x - x) < kAswSamePoint && std::fabs(r->y - y) < kAswSamePoint)
            return;
    void* mem = crossPool.NewItem();
    if (!mem)
        return;
    AreaCross* c = static_cast<AreaCross*>(mem);
    c->x = x;
    c->y = y;
    c->low = low;
    c->high = high;
    c->live = live;
    LinkCross(c);
    QueueCross(c);
}

// ---------------------------------------------------------------------------
// Crossing tests of neighbours.

void AreaSweep::TestPair(int lo, int exchanged)
{
    if (!testCrossings || lo < 1 || lo + 1 >= static_cast<int>(active.size()))
        return;
    SAS_Seg* a = active[lo];
    SAS_Seg* b = active[lo + 1];
    if (a->yHigh + 4 < b->yLow || b->yHigh + 4 < a->yLow) {
        // y ranges apart: b stays above a over their common range unless a
        // piece reaches into the other's range.
        if (a->yHigh < b->yLow)
            return;
    }
    const int (*tie)[5] = sas_shared.tieTable;
    const bool av = a->kind == GeomSeg::KindVertical, bv = b->kind == GeomSeg::KindVertical;
    // A pair just exchanged at this point meets again only where two
    // curves or a curve and a line can.
    if (exchanged && (av || bv || SameCurve(a, b)))
        return;
    if (av && bv) {
        if (a->start.x != b->start.x || b->start.y >= a->end.y)
            return;
        // Coincident verticals keep the order of the tie table, as they were
        // placed when they started.
        if (tie[TieCode(a)][TieCode(b)] > 0)
            P_Insert(cur.x, cur.y, a, b, 1);
        return;
    }
    if (bv)
        return;  // a vertical orders above what it starts on
    if (av) {
        const long vx = a->start.x;
        if (vx > b->end.x || b->start.x > vx)
            return;
        double y = SegYAt(b, vx);
        if (b->end.x == vx)
            y = b->end.y;
        if (y >= a->end.y)
            return;
        y = std::max(y, static_cast<double>(a->start.y));
        P_Insert(vx, y, a, b, 1);
        return;
    }
    const double x0 = cur.x;
    const double xe = std::min(a->end.x, b->end.x);
    if (xe <= x0) {
        // A piece that ends at the current x (a steep remainder after a
        // crossing) lies where its end is: an end below the other piece
        // there puts it below.
        if (xe == x0 && !exchanged && !SameCurve(a, b) && SegYAt(a, x0) > SegYAt(b, x0) + kAswOrderEps &&
            !AswSame(a->end, b->start) && !AswSame(b->end, a->start))
            P_Insert(cur.x, cur.y, a, b, 1);
        return;
    }
    if (SameCurve(a, b)) {
        if (tie[TieCode(a)][TieCode(b)] > 0)
            P_Insert(cur.x, cur.y, a, b, 1);
        return;
    }
    double xs[2], ys[2];
    int k = 0;
    if (a->kind == GeomSeg::KindArc && b->kind == GeomSeg::KindArc) {
        if (std::fabs(a->d0 - b->d0) < 0.5 && std::fabs(a->d1 - b->d1) < 0.5 &&
            std::fabs(std::fabs(a->d2) - std::fabs(b->d2)) < 0.5)
            k = 0;  // the two halves of one circle meet only at its ends
        else
            k = AswCircleCircle(a->d0, a->d1, std::fabs(a->d2), b->d0, b->d1, std::fabs(b->d2), xs, ys);
    } else if (a->kind == GeomSeg::KindArc) {
        k = AswLineCircle(b->d0, b->d1, a->d0, a->d1, std::fabs(a->d2), xs, ys);
    } else if (b->kind == GeomSeg::KindArc) {
        k = AswLineCircle(a->d0, a->d1, b->d0, b->d1, std::fabs(b->d2), xs, ys);
    } else if (a->d0 != b->d0) {
        xs[0] = (b->d1 - a->d1) / (a->d0 - b->d0);
        ys[0] = std::fabs(a->d0) <= std::fabs(b->d0) ? a->d0 * xs[0] + a->d1 : b->d0 * xs[0] + b->d1;
        k = 1;
    }
    // Two circles meet at two points that may share an x: a point that is
    // not on the pieces is taken where the pieces are at its x.
    for (int i = 0; i < k; ++i)
        if (xs[i] > x0 && xs[i] < xe && std::fabs(ys[i] - SegYAt(a, xs[i])) > 1.0)
            ys[i] = (SegYAt(a, xs[i]) + SegYAt(b, xs[i])) / 2;
    if (k == 2 && xs[1] < xs[0]) {
        std::swap(xs[0], xs[1]);
        std::swap(ys[0], ys[1]);
    }
    // Walk the common x range from the current x through the candidate
    // points; the first stretch where a lies above b starts at a crossing.
    double from = x0, fromY = cur.y;
    int atCurrent = 1;
    for (int i = 0; i <= k; ++i) {
        double to = xe, toY = 0;
        if (i < k) {
            // Meetings within the snap of where the pieces are now or of
            // their common end are no crossings ahead: vertices on arcs are
            // rounded.
            if (xs[i] <= from || xs[i] >= xe)
                continue;
            if (std::fabs(xs[i] - cur.x) <= kAswSnap && std::fabs(ys[i] - cur.y) <= kAswSnap)
                continue;
            // Two pieces leaving the current point together were ordered
            // there by their tangents. Steep ones, fitted through their
            // rounded ends, may pass a few units above or below the point
            // and meet just right of it: that is their common start.
            if (std::fabs(xs[i] - cur.x) <= kAswSnap && AswSame(a->start, cur) && AswSame(b->start, cur))
                continue;
            to = xs[i];
            toY = ys[i];
        }
        // A short last stretch is judged at its end: at a piece's end point
        // the order decides where the next piece of its outline goes. (At a
        // meeting point the two are equal, so a stretch that ends there is
        // judged in its middle.)
        const double xm = i == k && to - from < 2 * kAswSnap ? to : (from + to) / 2;
        if (SegYAt(a, xm) > SegYAt(b, xm) + kAswOrderEps) {
            if (atCurrent) {
                // Passed already (or met at this point in the wrong order):
                // exchanged here, unless one piece merely ends where the
                // other starts, or the pair was exchanged here just now
                // (then only a meeting further on counts).
                if (exchanged) {
                    if (i == k)
                        break;
                    from = to;
                    fromY = toY;
                    atCurrent = 0;
                    continue;
                }
                if (AswSame(a->end, b->start) || AswSame(b->end, a->start))
                    return;
                P_Insert(cur.x, cur.y, a, b, 1);
            } else {
                P_Insert(from, std::max(fromY, from == x0 ? static_cast<double>(cur.y) : fromY), a, b, 1);
            }
            return;
        }
        if (i == k) {
            // In order over the last stretch but not at the common end: the
            // crossing lies between (arcs are fitted through their integer
            // end points, so the two halves of one circle differ slightly
            // and the computed meeting may fall just beyond a piece's end).
            if (xm < xe && SegYAt(a, xe) > SegYAt(b, xe) + kAswOrderEps) {
                double left = xm, right = xe;
                for (int it = 0; it < 60 && right - left > 1e-6; ++it) {
                    const double mid = (left + right) / 2;
                    if (SegYAt(a, mid) > SegYAt(b, mid) + kAswOrderEps)
                        right = mid;
                    else
                        left = mid;
                }
                P_Insert(left, (SegYAt(a, left) + SegYAt(b, left)) / 2, a, b, 1);
            }
            break;
        }
        from = to;
        fromY = toY;
        atCurrent = 0;
    }
}
