// The area calculation into a scanner: the queued inputs are swept once, the
// pieces that bound a free region (no input 0 and, inside the input-1
// windows, no input 1) are strung into x-monotone chains with the side bits
// of what lies above and below them, and the chains become the result
// scanner's polylines. Then the cutting of such a scanner's areas into
// vertical strips, and the assignment of faces to the boundary pieces of a
// polygon-algebra layer built from such a scanner.
#include "sas_brt.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "sas_algb.h"
#include "sas_area.h"
#include "sas_hatch.h"
#include "sas_multiarea.h"
#include "sas_order.h"
#include "sas_scan.h"
#include "sdb_poly.h"
#include "sdb_profiler.h"
#include "ssmcheck.h"

namespace {

// Chain ends closer than this in y (and not this far left) meet.
constexpr long kBrtEndWindow = 4;
// A bar line catches points less than this far from it.
constexpr long kBrtBarSnap = 6;

// Splits the attribute into three independent bits, highest part first. Attribute 5 gives
// 0x10000000 for the 4 and 0x800000 for the remaining 1, so 0x10800000. The values 0 to 7 each get
// a distinct pattern; from 8 on the remainder no longer fits the steps, and 8 yields the same bits
// as 6.
uint32_t BrtAttrBits(int attr)
{
    uint32_t f = 0;
    if (attr >= 4) {
        f |= 0x10000000u;
        attr -= 4;
    }
    if (attr >= 2) {
        f |= 0x100000u;
        attr -= 2;
    }
    if (attr & 1)
        f |= 0x800000u;
    return f;
}

ChainPoint* BrtNewPoint(LCC_PageMem& mem, long x, long y)
{
    // The pool hands out items of one size, and the chain points, their arcs and the open ends of
    // the sweep are all taken from it. A field added to any of these types must still fit that
    // item.
    ChainPoint* c = static_cast<ChainPoint*>(mem.NewItem());
    if (!c)
        return nullptr;
    c->x = static_cast<int32_t>(x);
    c->y = static_cast<int32_t>(y);
    c->next = nullptr;
    c->arc = nullptr;
    return c;
}

ChainRec* BrtNewRec(LCC_PageMem& mem, ChainPoint* p, uint32_t flags, SAS_Seg* owner)
{
    // Records refer to points without owning them: two records may name the same point, and both
    // pools are emptied together when a new calculation starts.
    ChainRec* r = static_cast<ChainRec*>(mem.NewItem());
    if (!r)
        return nullptr;
    *r = ChainRec{p, nullptr, owner, flags};
    return r;
}

// Appends a record to the output list.
void BrtOutput(AreaData& d, ChainRec* r)
{
    // A null record is accepted, so callers can pass the result of a failed allocation straight
    // in. The list must already have its anchor record, because the tail is dereferenced without a
    // test.
    if (!r)
        return;
    // An output record is closed: no piece of the sweep extends it any more, so the link to its
    // piece is cleared.
    r->owner = nullptr;
    r->next = nullptr;
    d.chainTail->next = r;
    d.chainTail = r;
}

// y moved onto the nearest line origin + k * pitch when it lies less than
// kBrtBarSnap from it.
long BrtSnapToBar(long y, long origin, long pitch)
{
    // Without a positive pitch there are no lines to snap to, and the remainder below would divide
    // by zero.
    if (pitch <= 0)
        return y;
    const long d = y - origin;
    // The remainder is taken from the absolute distance and the sign put back afterwards, so both
    // sides of the origin behave alike. With origin 100 and pitch 50, y 203 has remainder 3 and
    // becomes 200, y 197 has remainder 47 and becomes 200, and y 47 has remainder 3 with a
    // negative sign and becomes 50.
    const long r = std::labs(d) % pitch;
    const long sgn = d < 0 ? -1 : 1;
    if (r < kBrtBarSnap)
        return y - sgn * r;
    if (pitch - r < kBrtBarSnap)
        return y + sgn * (pitch - r);
    return y;
}

}  // namespace

// Chooses the side bits of a piece from how the counts change across it and the input-0 count
// above it. A change in input 1 decides first, then a change in input 0, and a piece that changes
// neither carries the same bit for both of its sides. The counts must be those of the point where
// the chain starts, since two chains are joined only when these flags are equal.
uint32_t EdgeFlags(const SAS_Seg* s)
{
    uint32_t f;
    if (s->delta1 > 0)
        f = s->count0 ? 0x8200002u : 0x9000002u;
    else if (s->delta1 < 0)
        f = s->count0 ? 0x4400002u : 0x6000002u;
    else if (s->delta0 > 0)
        f = 0x1400002u;
    else if (s->delta0 < 0)
        f = 0x2200002u;
    else
        f = s->count0 ? 0x600002u : 0x3000002u;
    return f | BrtAttrBits(s->attr);
}

// The same choice for a chain running against its piece: the two bits of each side pair change
// places, as in 0x1400002 becoming 0x2200002 or 0x8200002 becoming 0x4400002. The two symmetric
// patterns stay as they are. A change to one of the two tables has to be mirrored in the other.
uint32_t EdgeFlagsReversed(const SAS_Seg* s)
{
    uint32_t f;
    if (s->delta1 > 0)
        f = s->count0 ? 0x4400002u : 0x6000002u;
    else if (s->delta1 < 0)
        f = s->count0 ? 0x8200002u : 0x9000002u;
    else if (s->delta0 > 0)
        f = 0x2200002u;
    else if (s->delta0 < 0)
        f = 0x1400002u;
    else
        f = s->count0 ? 0x600002u : 0x3000002u;
    return f | BrtAttrBits(s->attr);
}

void SimplifyChain(ChainPoint* first)
{
    if (!first)
        return;
    // Here a is the last point kept. When the point after it is dropped, a stays where it is and
    // is tested against the next pair, so a long straight run shrinks to its two ends in one pass.
    // Dropped points are unlinked but stay in their pool.
    ChainPoint* a = first;
    while (a->next && a->next->next) {
        ChainPoint* b = a->next;
        ChainPoint* c = b->next;
        int drop = 0;
        if (!a->arc && !b->arc) {
            // Zero means that the two steps are parallel: (0,0), (5,5), (10,10) gives 25 - 25 and
            // loses its middle point. A repeated point makes one step zero and is dropped the same
            // way.
            const double cross = static_cast<double>(b->x - a->x) * static_cast<double>(c->y - b->y) -
                                 static_cast<double>(b->y - a->y) * static_cast<double>(c->x - b->x);
            drop = cross == 0;
        } else if (a->arc && b->arc) {
            // Two arc steps merge when centre and signed radius agree; the arc kept on a then
            // covers both. A straight step next to an arc is left alone.
            drop = a->arc->x == b->arc->x && a->arc->y == b->arc->y && a->arc->radius == b->arc->radius;
        }
        if (drop)
            a->next = c;
        else
            a = b;
    }
    // A chain whose ends coincide is reduced to its first point, so it no longer counts as a chain
    // with extent.
    ChainPoint* last = first;
    while (last->next)
        last = last->next;
    if (last != first && last->x == first->x && last->y == first->y)
        first->next = nullptr;
}

// Turns one chain into polylines without a vertical downward step. The last such step is cut out
// of the chain, stored as an upward line, and the rest of the chain is converted behind it; this
// repeats on the shortened chain until no drop is left. For (0,0), (10,0), (10,-5), (20,-5) the
// result is (0,0)-(10,0), (10,-5)-(10,0), (10,-5)-(20,-5). The chain passed in is cut up on the
// way.
DBD_GeomHdr* ChainToPolys(ChainPoint* first)
{
    std::vector<DBD_GeomHdr*> tail;  // pieces after the remaining chain
    for (;;) {
        ChainPoint* at = nullptr;
        // The search runs to the end and keeps the last drop it finds. The part after it therefore
        // holds no further drop, and the recursive call below goes just one level deep.
        for (ChainPoint* q = first; q && q->next; q = q->next)
            if (q->next->x == q->x && q->next->y < q->y)
                at = q;
        if (!at)
            break;
        ChainPoint* low = at->next;
        std::vector<DBD_GeomHdr*> cut;
        DB_Poly* up = DB_Poly::CreateTemp(2, 0);
        if (up) {
            DBD_GeomPoint* pts = up->GetFirstPoint();
            pts[0].x = low->x;
            pts[0].y = low->y;
            pts[0].misc = 0;
            pts[1].x = at->x;
            pts[1].y = at->y;
            pts[1].misc = 0;
            cut.push_back(up);
        }
        for (DBD_GeomHdr* g = ChainToPolys(low); g; g = SAS_ListNext(g))
            cut.push_back(g);
        // Drops are found from the back to the front, so each new group goes before those already
        // collected and the pieces end up in chain order.
        tail.insert(tail.begin(), cut.begin(), cut.end());
        // Ending the chain here is what lets the loop finish: each pass removes one drop.
        at->next = nullptr;
        at->arc = nullptr;
    }
    std::vector<DBD_GeomHdr*> all;
    if (DB_Poly* g = ChainToPoly(first, 0))
        all.push_back(g);
    all.insert(all.end(), tail.begin(), tail.end());
    if (all.empty())
        return nullptr;
    // The pieces come from separate lists, so all links are written anew, including the null at
    // the end. The caller receives the whole list.
    for (size_t i = 0; i < all.size(); ++i)
        SAS_SetListNext(all[i], i + 1 < all.size() ? all[i + 1] : nullptr);
    return all.front();
}

// ---------------------------------------------------------------------------
// The writer.

int AreaData::WriteSeg3(SAS_Seg* seg, int mode, const SYS_Point& p)
{
    // Positive mode: the piece arrives at p, its chain is extended to p and then waits as an open
    // end. Zero: the piece leaves p and may take over a waiting chain with the same flags.
    // Negative: the piece leaves p and starts a new chain in any case, closing the waiting ends
    // near p. The result is 0 when nothing was written or an allocation failed.
    if (!seg)
        return 0;
    const uint32_t F = EdgeFlags(seg);
    ChainRec* c = nullptr;
    if (mode > 0) {
        c = seg->chain;
        // The piece gives up its chain on arrival. When it leaves the point again it must find its
        // link empty, otherwise the departure is refused below.
        seg->chain = nullptr;
        if (!c || !c->point)
            return 0;
        ChainPoint* last = c->point;
        // An arrival at the chain's own last point adds no point, but the chain still goes through
        // the open-end handling below.
        if (last->x != p.x || last->y != p.y) {
            ChainPoint* q = BrtNewPoint(pointMem, p.x, p.y);
            if (!q)
                return 0;
            if (last->x == p.x && last->y > p.y) {
                // The chain cannot go on downwards: a new chain starts at p,
                // the drop becomes a chain of its own running upward.
                BrtOutput(*this, BrtNewRec(nodeMem, q, F, nullptr));
                // The drop is stored from its lower to its upper end with the flags reversed to
                // match. As for other chains, one record names its first point and another its
                // last.
                ChainPoint* lo = BrtNewPoint(pointMem, p.x, p.y);
                ChainPoint* hi = BrtNewPoint(pointMem, last->x, last->y);
                if (lo && hi) {
                    lo->next = hi;
                    BrtOutput(*this, BrtNewRec(nodeMem, lo, EdgeFlagsReversed(seg), nullptr));
                    BrtOutput(*this, BrtNewRec(nodeMem, hi, EdgeFlagsReversed(seg), nullptr));
                }
                BrtOutput(*this, c);
                c = BrtNewRec(nodeMem, q, F, nullptr);
                if (!c)
                    return 0;
            } else {
                last->arc = nullptr;
                // A step no wider than the end window becomes a straight line; a wider one on an
                // arc piece gets the arc, stored on the point where the step begins.
                if (seg->kind == GeomSeg::KindArc && p.x - last->x > kBrtEndWindow) {
                    if (ChainArc* a = static_cast<ChainArc*>(pointMem.NewItem())) {
                        *a = ChainArc{static_cast<int32_t>(seg->d0), static_cast<int32_t>(seg->d1),
                                      static_cast<int32_t>(seg->d2), 1};
                        last->arc = a;
                    }
                }
                // The record moves along with the last point. The first point stays reachable
                // through the record that was output when the chain began.
                last->next = q;
                c->point = q;
            }
        }
    }
    // The open ends, held in y order of their chains' last points.
    OpenEnd* prev = openDown;
    for (OpenEnd* e = prev ? prev->next : nullptr; e;) {
        const ChainPoint* l = e->chain->point;
        // The sweep runs to the right, so an end that lies at least 4 to the left of p cannot be
        // met any more and its chain is closed. For p.x 50 that is an end at x 46 or less, while
        // 47 may still meet.
        const int stale = l->x + kBrtEndWindow <= p.x;
        if (stale) {
            BrtOutput(*this, e->chain);
        } else if (l->y + kBrtEndWindow <= p.y) {
            // Ends below the window stay open. The list is ordered by y, so prev remains the last
            // end below p and marks the place for an insertion.
            prev = e;
            e = e->next;
            continue;
        } else if (l->y - kBrtEndWindow > p.y) {
            // The first end above the window stops the search. For p.y 100 the ends at y 97 to 104
            // are candidates; those higher up, outdated ones included, wait for a later point or
            // for the end of the sweep.
            break;
        } else if (e->chain->flags == F && mode == 0) {
            // The waiting chain continues along this piece. No point is added, so the chain goes
            // on from its own last point, which may lie a few units beside p.
            ChainRec* r = e->chain;
            r->owner = seg;
            seg->chain = r;
            prev->next = e->next;
            if (openUp == e)
                openUp = prev;
            pointMem.DelItem(e);
            return 1;
        } else {
            // An end within the window that is not continued is finished here. If the piece at
            // hand is itself arriving, two chains meet: both are output and neither waits.
            // Otherwise the end is removed and the search goes on to its neighbours.
            BrtOutput(*this, e->chain);
            if (mode > 0) {
                prev->next = e->next;
                if (openUp == e)
                    openUp = prev;
                pointMem.DelItem(e);
                BrtOutput(*this, c);
                return 1;
            }
        }
        OpenEnd* dead = e;
        e = e->next;
        prev->next = e;
        // The insertion end of the list must not point at a cell that is about to be released.
        if (openUp == dead)
            openUp = prev;
        pointMem.DelItem(dead);
    }
    // Nothing met the arriving chain, so it becomes an open end directly after the last one below
    // p, which keeps the list in y order.
    if (mode > 0) {
        OpenEnd* cell = static_cast<OpenEnd*>(pointMem.NewItem());
        if (!cell)
            return 0;
        cell->node = nullptr;
        cell->chain = c;
        c->owner = nullptr;
        cell->next = prev->next;
        prev->next = cell;
        if (openUp == prev)
            openUp = cell;
        return 1;
    }
    if (seg->chain)
        return 0;
    ChainPoint* q = BrtNewPoint(pointMem, p.x, p.y);
    if (!q)
        return 0;
    // Two records start on the same point. The one output now keeps the first point of the chain;
    // the one held by the piece moves on with the last point and is output when the chain ends.
    // The reader of the output list skips the latter, because its point has no successor.
    BrtOutput(*this, BrtNewRec(nodeMem, q, F, nullptr));
    seg->chain = BrtNewRec(nodeMem, q, F, seg);
    return 1;
}

// ---------------------------------------------------------------------------
// The sweep.

namespace {

// Boundary rule over the counts above (A: input 0, B: input 1) and below
// (a, b) a piece.
int BrtMarked(const SAS_Seg* s, const SAS_Seg* below)
{
    // No boundary where both sides lie in input 1. Otherwise a piece counts when at least one side
    // is free of both inputs: above 1 and 0 over below 0 and 0 is marked. With covered sides, such
    // as input 0 above and below, the piece is kept just for an attribute greater than 1.
    const long A = s->count0, B = s->count1, a = below->count0, b = below->count1;
    if (B != 0 && b != 0)
        return 0;
    if (A == 0 && B == 0)
        return 1;
    if (a == 0 && b == 0)
        return 1;
    return s->attr > 1;
}

// The count pass at the current point: arrivals of the pieces through it,
// counts brought up to date, then the marked pieces depart.
void BrtCountPass(AreaData& d, int arrived)
{
    // Runs once per point, after the engine has handled the events there. The first loop closes
    // the chains that reach the point and renews the counts, the second starts or continues chains
    // on the marked pieces. The two cannot be merged, because the mode of the second depends on
    // the number of pieces marked in the first.
    AreaSweep* e = d.engine;
    // Entry 0 of the active list serves just as the neighbour below piece 1, so the range starts
    // at 1.
    const int top = static_cast<int>(e->active.size()) - 1;
    int lo = std::max(e->touchLow, 1), hi = std::min(e->touchHigh, top);
    const SYS_Point p = e->cur;
    if (lo <= hi) {
        // The touched range is widened by neighbours that also pass through the point. Otherwise a
        // piece running through it untouched would keep its chain across a place where others
        // meet.
        while (lo > 1 && CmpPntSeg(e->active[lo - 1], p) == 0)
            --lo;
        while (hi < top && CmpPntSeg(e->active[hi + 1], p) == 0)
            ++hi;
    }
    // Pieces beside the point only have their counts recomputed: neither
    // their chains nor their starts change here.
    std::vector<char> mark(static_cast<size_t>(std::max(hi - lo + 1, 0)), 0);
    int m = 0;
    for (int i = lo; i <= hi; ++i) {
        SAS_Seg* s = e->active[i];
        const SAS_Seg* b = e->active[i - 1];
        // A piece takes part when it starts at the point or the point lies on it; a piece beside
        // the point keeps its chain.
        const int through = (s->start.x == p.x && s->start.y == p.y) || CmpPntSeg(s, p) == 0;
        // The arrival is written while the piece still has its old counts, because its flags
        // describe the stretch to the left of the point. Updating the counts first would label
        // that stretch with the state after the point.
        if (through && s->chain) {
            d.WriteSeg3(s, 1, p);
            ++arrived;
        }
        // Each count is built on the piece directly below, so the loop has to run upward: the
        // neighbour already has its new values when it is read.
        s->count0 = b->count0 + s->delta0;
        s->count1 = b->count1 + s->delta1;
        // A piece of no length is counted but not written, as it has no stretch to the right of
        // the point.
        if (through && (s->start.x != s->end.x || s->start.y != s->end.y) && BrtMarked(s, b)) {
            mark[static_cast<size_t>(i - lo)] = 1;
            ++m;
        }
        if (through)
            mark[static_cast<size_t>(i - lo)] |= 2;
    }
    // A single departing piece gets mode 0 and may continue an arriving chain; two or more give a
    // negative mode, so each starts a chain of its own. With no marked piece the value is not
    // used.
    int v = 1 - m;
    // One piece leaving where several chains arrive is a junction, so it starts anew instead of
    // prolonging one of them.
    if (m == 1 && arrived > 1)
        v = -1;
    for (int i = lo; i <= hi; ++i) {
        SAS_Seg* s = e->active[i];
        const char k = mark[static_cast<size_t>(i - lo)];
        // A piece passing through is made to start at the point, so that what follows is measured
        // from here.
        if ((k & 2) && (s->start.x != p.x || s->start.y != p.y))
            e->MoveStart(s);
        if (k & 1)
            d.WriteSeg3(s, v, p);
    }
    e->ResetTouched();
}

}  // namespace

// Drives the engine event by event and collects finished chains in the output list. The list and
// the open ends each begin with an anchor, so links can be changed without a special case for the
// first entry; the anchor record has no point and is skipped by readers. The result is 0 when
// there is nothing to sweep or an anchor could not be allocated.
int AreaData::UpdateAlg3()
{
    AreaSweep* e = engine;
    if (!e || !scan || e->inCount == 0)
        return 0;
    chainAnchor = chainHead = chainTail = BrtNewRec(nodeMem, nullptr, 0, nullptr);
    OpenEnd* anchor = static_cast<OpenEnd*>(pointMem.NewItem());
    if (!chainAnchor || !anchor)
        return 0;
    *anchor = OpenEnd{nullptr, nullptr, nullptr};
    openUp = openDown = anchor;
    resultCount = 0;
    e->target = this;
    e->ResetTouched();
    int arrived = 0;
    int kind = e->NextEvent();
    while (kind >= 0) {
        // The point becomes current before its event is handled, since the calls below work at the
        // current point.
        e->cur = e->next;
        switch (kind) {
        case AreaSweep::EvStart:
            for (SAS_Seg* s : e->group)
                InitCounts(s);
            e->X_Insert(e->cur);
            e->GetSegments();
            break;
        case AreaSweep::EvEnd:
        case AreaSweep::EvContinue: {
            SAS_Seg* s = e->active[e->evPos];
            // The chain must be brought to the end point before the piece is deleted or replaced,
            // because the piece holds the link to it.
            if (s->chain) {
                WriteSeg3(s, 1, e->cur);
                ++arrived;
            }
            if (kind == AreaSweep::EvEnd)
                e->X_Delete(e->evPos);
            else
                e->ReplaceSeg();
            break;
        }
        default: {
            AreaCross* c = e->HeadCross();
            // Both crossing pieces are closed at the crossing and restarted there. The count pass
            // then decides with the new order which of them still bounds a free region.
            for (SAS_Seg* s : {c->low, c->high}) {
                if (s->chain) {
                    WriteSeg3(s, 1, e->cur);
                    ++arrived;
                }
                e->MoveStart(s);
            }
            if (c->live)
                e->P_Delete();
            else
                e->P_Skip();
            break;
        }
        }
        kind = e->NextEvent();
        // Events at one point are handled together. Counting between them would see an incomplete
        // set of pieces and mark boundaries that vanish with the next event.
        if (kind >= 0 && e->next.x == e->cur.x && e->next.y == e->cur.y)
            continue;
        BrtCountPass(*this, arrived);
        arrived = 0;
    }
    // Chains still waiting after the last event have nothing left to meet and are output. The
    // anchor stays, leaving an empty but usable list.
    for (OpenEnd* c = openDown->next; c;) {
        OpenEnd* n = c->next;
        BrtOutput(*this, c->chain);
        pointMem.DelItem(c);
        c = n;
    }
    openDown->next = nullptr;
    openUp = openDown;
    e->target = nullptr;
    return 1;
}

// ---------------------------------------------------------------------------
// The calculation.

int AreaData::CalculateAreas()
{
    // With mode 0 the calculation leaves the result without the decomposition into strips.
    decMode = 0;
    return CalculateArea3();
}

int AreaData::MultiAreas()
{
    // Unlike the call above, this one keeps the decomposition mode that was set beforehand. It
    // reports 1 whatever the calculation returned.
    static short sensor = 0;
    SttSensor timing("MultiAreas", sensor);
    CalculateArea3();
    return 1;
}

// Stages all input lists, sweeps them, turns the chains into polylines of the result scanner and
// builds that scanner's events and list data. The input lists are consumed, apart from the plain
// one. The value returned is the number of events of the result scanner, not of the polylines
// made.
int AreaData::CalculateArea3()
{
    static short sensor = 0;
    static short decSensor = 0;
    SttSensor timing("Area3", sensor);
    if (!scan || !resultScan)
        return 0;
    resultCount = 0;
    // Whether the scanner's list is the moved one has to be found out before the list head is
    // reset below. The list is deleted just in that case; otherwise the pointer to it is merely
    // dropped.
    DBD_GeomHdr* owned = scan->listHead == movedList ? movedList : nullptr;
    scan->Clear();
    scan->nested = nullptr;
    scan->eventCount = 0;
    scan->mode = 2;
    scan->listHead = nullptr;
    SAS_DeleteList(owned);
    movedList = nullptr;
    MakeFrameBars(this);
    engine = UPD_Data::Get() ? sas_shared.engine : nullptr;
    if (!engine)
        return 0;
    engine->inList.Clear();
    directEvents = 0;
    for (DBD_GeomHdr* list : {input1SecondList, input1List, input0SecondList, input0List, tempList, plainList})
        if (list)
            AddListEvents(list);
    scan->SortX();
    engine->Init(scan);
    // Emptying the pools invalidates all chains, open ends and tree items of a former run, so the
    // references to them are cleared along with it.
    pointMem.FreeAll();
    nodeMem.FreeAll();
    treeRoots = nullptr;
    if (AreaChainMem() == &pointMem)
        ForgetAreaChainMem();
    AreaSweep* e = engine;
    e->bottom.count0 = 0;
    e->bottom.delta0 = e->bottom.delta1 = 0;
    e->bottom.chain = nullptr;
    // The area below the lowest piece counts as input 1 at least once: a base of 0 or more gives
    // 1, a base of -2 gives 2. With this start a region becomes free when input-1 pieces bring the
    // count down to 0.
    e->bottom.count1 = levelBase >= 0 ? 1 : -levelBase;
    chainAnchor = chainHead = chainTail = nullptr;
    UpdateAlg3();
    // The sweep is over and the chains hold their own points, so these inputs can go. The plain
    // list is not in the loop and outlives the run.
    for (DBD_GeomHdr** list : {&input1SecondList, &input1List, &input0SecondList, &input0List, &tempList}) {
        SAS_DeleteList(*list);
        *list = nullptr;
    }
    scan->eventCount = 0;
    scan->events.Clear();

    // Points near a horizontal bar line are moved onto it.
    if (bars && bars->second == 0 && chainHead)
        for (ChainRec* r = chainHead->next; r; r = r->next)
            if (r->point && r->point->next)
                for (ChainPoint* q = r->point; q; q = q->next)
                    q->y = static_cast<int32_t>(BrtSnapToBar(q->y, bars->start, bars->width));

    // New polylines are appended, so geometries already in the result scanner keep their place in
    // front.
    DBD_GeomHdr* tail = resultScan->listHead;
    while (tail && SAS_ListNext(tail))
        tail = SAS_ListNext(tail);
    std::vector<DBD_GeomHdr*> made;
    if (chainHead)
        for (ChainRec* r = chainHead->next; r; r = r->next) {
            // Passes over the records that name the last point of a chain; their counterparts with
            // the first point lead to the whole chain.
            if (!r->point || !r->point->next)
                continue;
            SimplifyChain(r->point);
            for (DBD_GeomHdr* g = ChainToPolys(r->point); g;) {
                // The successor is read before the link is cut, because the polyline is either
                // deleted or hung into another list.
                DBD_GeomHdr* n = SAS_ListNext(g);
                SAS_SetListNext(g, nullptr);
                if (bars && bars->n > 0 && !bars->GeomInBar(g, barMask)) {
                    g->Delete();
                } else {
                    // All pieces cut from one chain share its side bits, including the pieces of
                    // its vertical drops.
                    g->GetData()->dataFlags |= r->flags;
                    if (tail)
                        SAS_SetListNext(tail, g);
                    else
                        resultScan->listHead = g;
                    tail = g;
                    made.push_back(g);
                    ++resultCount;
                }
                g = n;
            }
        }
    e->Init(nullptr);

    if (resultCount > 0) {
        XItemArr& arr = e->inList;
        arr.Clear();
        DBD_GeomHdr* before = nullptr;
        for (DBD_GeomHdr* g : made) {
            XItem* x = arr.Expand(1);
            if (!x)
                break;
            // The pointer is used as the base of the array: adding the new count less one leads to
            // the item just gained.
            x += arr.used - 1;
            *x = XItem(&g->GetNode(), 0, 0);
            x->SetDir(1);
            g->SetScanPrevRef(before ? DBM_Ref(before) : 0);
            before = g;
        }
        resultScan->SortX();
        // The sweep has already cut the pieces at their crossings, so the update runs without
        // crossing tests. The level is put back at once, as it belongs to the scanner and not to
        // this step.
        const long level = resultScan->editLevel;
        resultScan->editLevel = 1;  // the no-crossing mark
        resultScan->Update();
        resultScan->editLevel = level;
        resultScan->slider.Init(resultScan);
    }
    if (decMode != 0) {
        SttSensor decTiming("Decomposition", decSensor);
        resultScan->slider.MakeListData();
        resultScan->nested = nullptr;
        // The decomposition reads the bars from the shared state, so they have to be set before
        // the call. They are cleared below whether or not it ran.
        sas_shared.bars = bars;
        AreaDecomposition(resultScan, decMode);
    }
    sas_shared.bars = nullptr;
    if (staticSl != 0)
        resultScan->SetDiSl(staticSl);
    else
        resultScan->slider.MakeListData();
    resultScan->slider.GetFirstL();
    resultScan->winQuery.bands.InitRng(resultScan->ymin, resultScan->ymax);
    for (DBD_GeomHdr* g = resultScan->listHead; g; g = SAS_ListNext(g))
        SAS_SetGeomMask(resultScan, g);

    inputCount = resultCount = 0;
    // Bars without entries are dropped after the run and deleted if they are owned. Bars with
    // entries stay for further runs.
    if (bars && bars->n == 0) {
        if (ownBars)
            delete bars;
        ownBars = 0;
        bars = nullptr;
    }
    e->ResetTouched();
    // The base level applies to one calculation; the next starts from 0 unless it is set again.
    levelBase = 0;
    return static_cast<int>(resultScan->eventCount);
}

// ---------------------------------------------------------------------------
// The older calculation: the outline tree of the inputs cut into chains that
// run left to right, hatched along the bar lines when two plain geometries
// give a frame.

namespace {

// Side bits of a chain that keeps the result on its left: free below for a
// chain running right, above once it is turned round.
constexpr uint32_t kBrtFreeRight = 0x1000000u;
constexpr uint32_t kBrtFreeBits = 0x3000000u;

// The chains of one closed loop: cut where the (x, then y) direction of its
// steps turns; a chain running backward is turned round (arc radii negated,
// free side bits exchanged).
void BrtLoopChains(DBD_GeomHdr* g, LCC_PageMem& mem, std::vector<std::pair<ChainPoint*, uint32_t>>& out)
{
    // A closing point that repeats the first is not counted, so that each step of the loop appears
    // once. The square (0,0), (10,0), (10,10), (0,10) gives two chains: (0,0), (10,0), (10,10),
    // free below, and (0,0), (0,10), (10,10), turned round and free above.
    long n = g->GetPointCount();
    const DBD_GeomPoint* pts = g->GetFirstPoint();
    if (n >= 2 && pts[0].x == pts[n - 1].x && pts[0].y == pts[n - 1].y)
        --n;
    if (n < 2)
        return;
    // Indices wrap in both directions: with 4 points, -1 becomes 3 and 4 becomes 0.
    auto at = [&](long i) { return pts[((i % n) + n) % n].Get(); };
    std::vector<int> dir(static_cast<size_t>(n));
    int any = 0;
    for (long i = 0; i < n; ++i) {
        dir[static_cast<size_t>(i)] = SAS_StepDir(at(i), at(i + 1));
        any |= dir[static_cast<size_t>(i)] != 0;
    }
    // A loop without a single step of some length has no direction and gives no chain.
    if (!any)
        return;
    // Start after a turn, so that no chain wraps round the loop's start.
    long s = 0;
    for (long i = 0; i < n; ++i) {
        long j = i - 1;
        // Steps without direction are passed over, so repeated points do not hide or fake a turn.
        // The bound keeps the search within one round.
        while (dir[static_cast<size_t>(((j % n) + n) % n)] == 0 && j > i - n)
            --j;
        const int before = dir[static_cast<size_t>(((j % n) + n) % n)];
        if (dir[static_cast<size_t>(i)] != 0 && before != dir[static_cast<size_t>(i)]) {
            s = i;
            break;
        }
    }
    struct Step {
        SYS_Point p;
        const DBD_GeomArc* arc;  // of the piece from p onward
    };
    std::vector<Step> chain;
    int cur = 0;
    auto flush = [&]() {
        // The chain under construction can be empty, as on the first call, and needs two points to
        // be written.
        if (chain.size() >= 2) {
            const bool back = cur < 0;
            if (back) {
                std::reverse(chain.begin(), chain.end());
                // The arc of a piece moves to its other end.
                for (size_t k = 0; k + 1 < chain.size(); ++k)
                    chain[k].arc = chain[k + 1].arc;
                // An arc is stored at the start of its step. For A, B, C with arcs on A and B, the
                // reversed order C, B, A needs the arc of B on C and that of A on B, while A as
                // the last point has none.
                chain.back().arc = nullptr;
            }
            ChainPoint* first = nullptr;
            ChainPoint* prev = nullptr;
            for (size_t k = 0; k < chain.size(); ++k) {
                ChainPoint* q = BrtNewPoint(mem, chain[k].p.x, chain[k].p.y);
                if (!q)
                    return;
                if (k + 1 < chain.size() && chain[k].arc) {
                    if (ChainArc* a = static_cast<ChainArc*>(mem.NewItem())) {
                        // The sign of the radius carries the turning sense, which changes when the
                        // step is run the other way.
                        const int32_t r = chain[k].arc->radius;
                        *a = ChainArc{chain[k].arc->x, chain[k].arc->y, back ? -r : r, 1};
                        q->arc = a;
                    }
                }
                (prev ? prev->next : first) = q;
                prev = q;
            }
            // Turning a chain round exchanges the free side: 0x1000000 combined with 0x3000000 by
            // exclusive or gives 0x2000000.
            out.push_back({first, back ? kBrtFreeRight ^ kBrtFreeBits : kBrtFreeRight});
        }
        chain.clear();
    };
    // Walks exactly one round from the turn found above. The index runs past the end of the loop
    // and is reduced where it is used.
    for (long k = 0; k < n; ++k) {
        const long i = s + k;
        const int d = dir[static_cast<size_t>(i % n)];
        if (d == 0)
            continue;
        if (d != cur) {
            flush();
            cur = d;
            chain.push_back({at(i), nullptr});
        }
        // The arc belongs to the step just beginning, so it goes on the chain's last point before
        // the end of the step is appended.
        chain.back().arc = g->GetArc(i % n);
        chain.push_back({at(i + 1), nullptr});
    }
    flush();
}

// Order of two result events at one point: circles by their direction bit,
// pieces by SegOrderAtPoint; coincident pieces compare equal, the one without
// free side bits marked filled.
bool BrtEventBefore(const XItem& a, const XItem& b)
{
    // Position decides first, x before y, as the sweep expects; the directions of the pieces
    // matter just for events at one point.
    const SYS_Point p = a.GetPnt(), q = b.GetPnt();
    if (p.x != q.x || p.y != q.y)
        return p.x < q.x || (p.x == q.x && p.y < q.y);
    DBD_GeomData* da = a.GetNode();
    DBD_GeomData* db = b.GetNode();
    if (da == db)
        return a.GetDir() > b.GetDir();
    GeomSeg sa, sb;
    if (!sa.SetItem(&a, nullptr) || !sb.SetItem(&b, nullptr))
        return false;
    const int c = SegOrderAtPoint(sa, sb, p);
    if (c == 0) {
        DBD_GeomHdr* ha = da->GetHeader();
        DBD_GeomHdr* hb = db->GetHeader();
        if (!(da->dataFlags & kBrtFreeBits))
            static_cast<DB_Poly*>(ha)->SetFilledFlag(1);
        else if (!(db->dataFlags & kBrtFreeBits))
            static_cast<DB_Poly*>(hb)->SetFilledFlag(1);
        // Coincident pieces count as equal in both directions, so the stable sort leaves them in
        // their earlier order.
        return false;
    }
    return c < 0;
}

}  // namespace

// Works through the outline tree instead of the direct chains of the sweep: sort the inputs into
// plain and counted ones, build the tree, cut its loops into left-to-right chains, hatch them if a
// frame exists, and load the pieces into the result scanner. Returns that scanner's event count,
// or 0 when a scanner or the engine is missing.
int AreaData::CalculateArea2()
{
    static short sensor = 0, treeSensor = 0, hatchSensor = 0;
    SttSensor timing("Area2", sensor);
    if (!scan || !resultScan)
        return 0;
    engine = UPD_Data::Get() ? sas_shared.engine : nullptr;
    if (!engine)
        return 0;
    // Geometries without input-1 or side bits are plain; the others are
    // counted as input 0.
    DBD_GeomHdr* keep = nullptr;
    DBD_GeomHdr* plainTail = plainList;
    while (plainTail && SAS_ListNext(plainTail))
        plainTail = SAS_ListNext(plainTail);
    for (DBD_GeomHdr* g = tempList; g;) {
        DBD_GeomHdr* next = SAS_ListNext(g);
        SAS_SetListNext(g, nullptr);
        DBD_GeomData* d = g->GetData();
        const uint32_t f = d->dataFlags;
        // A geometry without any of these bits goes to the end of the plain list, keeping its
        // order; the first two plain ones are tried as the hatch frame below, so this order
        // matters.
        if (!(f & 0xF000000u)) {
            (plainTail ? SAS_SetListNext(plainTail, g) : void(plainList = g));
            plainTail = g;
        } else {
            // The bits of input 1 and of the free sides are folded into the two input-0 bits.
            // Flags 0x8200002 match the second mask and become 0x200002; flags matching both masks
            // get both bits.
            uint32_t bits = 0;
            if (f & 0x6000000u)
                bits |= 0x400000u;
            if (f & 0x9000000u)
                bits |= 0x200000u;
            d->dataFlags = (f & ~0xF600000u) | bits;
            // Counted geometries are put in front, so their order is reversed.
            SAS_SetListNext(g, keep);
            keep = g;
        }
        g = next;
    }
    tempList = keep;
    decMode = 0;
    resultScan->xmin = scan->xmin;
    resultScan->ymin = scan->ymin;
    resultScan->xmax = scan->xmax;
    resultScan->ymax = scan->ymax;

    // The tree, with the outside counted once as input 0.
    const int savedLevel0 = level0;
    // The outside count is raised for the tree alone and put back once the result list exists, so
    // later runs find their own setting.
    level0 = 1;
    {
        SttSensor treeTiming("Tree", treeSensor);
        UpdateAlg();
    }
    ArrangeTree();
    MakeResultList(treeRoots);
    level0 = savedLevel0;
    SAS_DeleteList(tempList);
    tempList = nullptr;

    std::vector<std::pair<ChainPoint*, uint32_t>> chains;
    for (DBD_GeomHdr* g = resultHead; g; g = SAS_ListNext(g))
        BrtLoopChains(g, pointMem, chains);
    // The chains hold copies of the points, so the loops can be deleted, and the pointers and
    // groups that refer to them are cleared with them.
    SAS_DeleteList(resultHead);
    resultHead = resultList = nullptr;
    resultGroups.clear();

    // Result polylines with their side bits (none for hatch lines).
    std::vector<std::pair<DBD_GeomHdr*, uint32_t>> pieces;
    SYS_Point origin(0, 0);
    double ux = 1, uy = 0;
    long pitch = 0;
    // Hatching needs at least two plain geometries that yield a frame with a positive pitch.
    // Otherwise the chains are taken over unclipped in the last branch.
    if (plainList && SAS_ListNext(plainList) &&
        GetBarFrame(plainList, SAS_ListNext(plainList), &origin, &ux, &uy, &pitch) && pitch > 0) {
        SttSensor hatchTiming("HATCH", hatchSensor);
        Hatch h;
        h.SetChainMem(&pointMem);
        h.chainMode = 1;
        // The hatch takes its angle in degrees, derived from the frame's direction: ux 0 and uy 1
        // give 90.
        h.SetHatch(&origin, pitch, std::atan2(uy, ux) * 180.0 / 3.14159265358979323846, 0);
        for (const auto& [first, flags] : chains)
            h.AddChain(first, flags);
        h.CreateHatch();
        // The tag brings back the side bits that were handed over with each chain.
        for (ChnPntHdr* c = h.chains; c; c = c->next)
            if (DB_Poly* g = ChainToPoly(c->first, 0))
                pieces.push_back({g, static_cast<uint32_t>(c->tag)});
        // The hatch points pair up along each line: inside from one to the
        // next.
        for (int k = 0; k + 1 < h.GetCount(); k += 2) {
            SYS_Point a = h.points[k], b = h.points[k + 1];
            if (a == b)
                continue;
            // The line is stored from left to right, or upward when vertical, like the chains.
            if (b.x < a.x || (b.x == a.x && b.y < a.y))
                std::swap(a, b);
            DB_Poly* g = DB_Poly::CreateTemp(2, 0);
            if (!g)
                continue;
            g->GetFirstPoint()[0] = DBD_GeomPoint{static_cast<int32_t>(a.x), static_cast<int32_t>(a.y), 0};
            g->GetFirstPoint()[1] = DBD_GeomPoint{static_cast<int32_t>(b.x), static_cast<int32_t>(b.y), 0};
            // A hatch line has no free side. The event order recognises it by that and marks it
            // filled when it coincides with another piece.
            pieces.push_back({g, 0u});
        }
    } else {
        for (const auto& [first, flags] : chains)
            if (DB_Poly* g = ChainToPoly(first, 0))
                pieces.push_back({g, flags});
    }

    DBD_GeomHdr* tail = resultScan->listHead;
    while (tail && SAS_ListNext(tail))
        tail = SAS_ListNext(tail);
    std::vector<DBD_GeomHdr*> made;
    resultCount = 0;
    for (const auto& [g, flags] : pieces) {
        if (bars && bars->n > 0 && !bars->GeomInBar(g, barMask)) {
            g->Delete();
            continue;
        }
        g->GetData()->dataFlags |= flags;
        (tail ? SAS_SetListNext(tail, g) : void(resultScan->listHead = g));
        tail = g;
        made.push_back(g);
        ++resultCount;
    }
    AreaSweep* e = engine;
    e->Init(nullptr);
    if (resultCount > 0) {
        XItemArr& arr = e->inList;
        arr.Clear();
        DBD_GeomHdr* before = nullptr;
        for (DBD_GeomHdr* g : made) {
            XItem* x = arr.Expand(1);
            if (!x)
                break;
            x += arr.used - 1;
            *x = XItem(&g->GetNode(), 0, 0);
            x->SetDir(1);
            g->SetScanPrevRef(before ? DBM_Ref(before) : 0);
            before = g;
        }
        resultScan->SortX();
        // The plain sort is refined so that pieces leaving one point stand in the order of their
        // directions. It has to happen before the update, which builds the scanner's events from
        // this array.
        std::stable_sort(arr.items, arr.items + arr.used, BrtEventBefore);
        resultScan->Update();
        resultScan->slider.Init(resultScan);
    }
    if (staticSl != 0)
        resultScan->SetDiSl(staticSl);
    else
        resultScan->slider.MakeListData();
    resultScan->slider.GetFirstL();
    resultScan->winQuery.bands.InitRng(resultScan->ymin, resultScan->ymax);
    for (DBD_GeomHdr* g = resultScan->listHead; g; g = SAS_ListNext(g))
        SAS_SetGeomMask(resultScan, g);
    inputCount = resultCount = 0;
    e->ResetTouched();
    return static_cast<int>(resultScan->eventCount);
}

// ---------------------------------------------------------------------------
// Decomposition: vertical cuts from the lone vertices of a result scanner's
// boundary up and down to the nearest boundary or bar line; the boundary is
// split where a cut ends on it and the events are merged anew.

namespace {

// A cut upward with nothing above ends at the coordinate limit.
constexpr long kDecLimit = 1066800000;

// The bar line above y (or the one through y when y lies at or below the
// origin), and the bar line below y (or the one through y when y lies above
// the origin): integer division toward zero.
long DecBarAbove(long y, long origin, long pitch)
{
    const long d = y - origin;
    // With origin 0 and pitch 10, y 25 gives 30 and y 20 also gives 30, while y -25 gives -20 and
    // y -20 stays -20. In the last case the cut would have no length and is dropped by the caller.
    return origin + (d / pitch + (d > 0 ? 1 : 0)) * pitch;
}

long DecBarBelow(long y, long origin, long pitch)
{
    const long d = y - origin;
    // The counterpart: with origin 0 and pitch 10, y 25 and y 20 both give 20, y 0 gives -10 and y
    // -25 gives -30.
    return origin + (d / pitch - (d <= 0 ? 1 : 0)) * pitch;
}

// Horizontal bars of the calculation in progress with a pitch, or none.
const BarHdrs* DecHorizontalBars()
{
    // The bars are present while a calculation runs its decomposition; at other times this yields
    // none and cuts end at boundaries alone. The positive width also protects the divisions above.
    const BarHdrs* b = sas_shared.bars;
    return b && b->width > 0 && b->second == 0 ? b : nullptr;
}

// y of the boundary event e at x.
long DecProject(const XItem* e, long x, long y)
{
    // The event's polyline is moved to the step at x before projecting. If the event cannot be
    // read, the given y comes back unchanged.
    GeomSeg s;
    if (!s.SetItem(e, nullptr))
        return y;
    s.GoToX(x);
    SYS_Point p(x, y);
    s.YProj(p);
    return p.y;
}

}  // namespace

DecompState::DecompState()
{
    cutMem.Init(static_cast<int>(sizeof(DecCut)), 512);
    pointMem.Init(static_cast<int>(sizeof(DecCutPoint)), 512);
}

DecompState::~DecompState()
{
    cutMem.DelAll();
    pointMem.DelAll();
}

void DecompState::Reset(SAS_Scan* s)
{
    cutMem.FreeAll();
    pointMem.FreeAll();
    scan = s;
    firstCut = lastCut = nullptr;
    // Cut events have no slot in the slider's line, so they carry a value above its capacity as a
    // link until the merge sets all links to 0.
    linkBase = s ? s->slider.line.capacity + 1 : 0;
    newEvents = newGeoms = 0;
    splitList.clear();
    splits.clear();
    cuts.clear();
}

// Makes a vertical two-point polyline with a start and an end event. The index is the place in the
// present event array before which the events go. The array itself is not touched here, because
// the replay is still reading it.
int DecompState::AddCut(const SYS_Point& from, const SYS_Point& to, int index, int ord)
{
    DB_Poly* g = DB_Poly::CreateTemp(2, 0);
    if (!g)
        return 0;
    DBD_GeomPoint* pts = g->GetFirstPoint();
    // The lower point comes first, whichever way the cut was found, so the start event lies at the
    // bottom.
    const SYS_Point& lo = from.y <= to.y ? from : to;
    const SYS_Point& hi = from.y <= to.y ? to : from;
    pts[0] = DBD_GeomPoint{static_cast<int32_t>(lo.x), static_cast<int32_t>(lo.y), 0};
    pts[1] = DBD_GeomPoint{static_cast<int32_t>(hi.x), static_cast<int32_t>(hi.y), 0};
    g->GetData()->dataFlags |= 0x600000u;  // input 0 on both sides
    DecCut* c = static_cast<DecCut*>(cutMem.NewItem());
    if (!c) {
        g->Delete();
        return 0;
    }
    c->next = nullptr;
    c->index = index;
    c->split = nullptr;
    c->point = nullptr;
    c->start = XItem(&g->GetNode(), 0, 0);
    c->start.SetDir(1);
    c->start.ord = ord;
    c->start.yInd = linkBase;
    c->end = XItem(&g->GetNode(), 1, 1);
    c->end.SetDir(1);
    c->end.ord = ord;
    c->end.yInd = linkBase;
    (lastCut ? lastCut->next : firstCut) = c;
    lastCut = c;
    cuts.push_back(g);
    newEvents += 2;
    ++newGeoms;
    return 1;
}

// Notes that a boundary polyline is to be split at p and reserves the two events for it. Accepted
// are points on a polyline run in its own point order; its two ends are refused, since there is
// nothing to split. Returns 1 when a new split point was stored.
int DecompState::AddCutPoint(const SYS_Point& p, const GeomSeg& seg, int index, int ord)
{
    if (!seg.isPoly || !seg.geom || !seg.cur || seg.dir < 1 || !seg.PntPosition(&p))
        return 0;
    DBD_GeomHdr* poly = seg.geom;
    const DBD_GeomPoint* pts = seg.first;
    const int n = static_cast<int>(seg.last - seg.first) + 1;
    if ((pts[0].x == p.x && pts[0].y == p.y) || (pts[n - 1].x == p.x && pts[n - 1].y == p.y))
        return 0;
    // The piece runs from its start point (repeated points passed over) to
    // seg.cur.
    int to = seg.GetIndex(seg.cur);
    int from = to - 1;
    while (from > 0 && pts[from - 1].x == pts[from].x && pts[from - 1].y == pts[from].y)
        --from;
    // Index and inside flag together give a position. A point between points 3 and 4 is 3 with
    // flag 1, position 7; a point on point 4 itself is 4 with flag 0, position 8.
    int index32 = from, inside = 1;
    if (pts[from].x == p.x && pts[from].y == p.y) {
        inside = 0;
    } else if (pts[to].x == p.x && pts[to].y == p.y) {
        index32 = to;
        inside = 0;
    }
    Split& sp = splits[poly->GetData()];
    // Sorted by index, the polyline's own point first, then by x (and y)
    // along the piece.
    const auto before = [&](const DecCutPoint* a) {
        if (a->index != index32)
            return a->index < index32;
        if (a->inside != inside)
            return a->inside < inside;
        return a->x != p.x ? a->x < p.x : a->y < p.y;
    };
    DecCutPoint** at = &sp.first;
    while (*at && before(*at))
        at = &(*at)->next;
    // Two cuts may end on the same place; the second adds no split and no events, as it would
    // create a piece of no length.
    if (*at && (*at)->index == index32 && (*at)->inside == inside && (*at)->x == p.x && (*at)->y == p.y)
        return 0;
    DecCutPoint* q = static_cast<DecCutPoint*>(pointMem.NewItem());
    DecCut* c = static_cast<DecCut*>(cutMem.NewItem());
    if (!q || !c)
        return 0;
    *q = DecCutPoint{*at, 0, static_cast<int32_t>(p.x), static_cast<int32_t>(p.y), index32, inside};
    // The polyline is listed with its first split point. The test must come before the new point
    // is linked, since linking it fills this pointer.
    if (!sp.first)
        splitList.push_back(poly);
    *at = q;
    c->next = nullptr;
    c->index = index;
    c->split = poly;
    c->point = q;
    // The events stay empty for now, because the pieces they will belong to do not exist before
    // the merge.
    c->start = XItem();
    c->end = XItem();
    c->start.data = c->end.data = nullptr;
    c->start.ord = c->end.ord = ord;
    (lastCut ? lastCut->next : firstCut) = c;
    lastCut = c;
    newEvents += 2;
    return 1;
}

// Cuts a polyline into one piece more than it has split points and remembers where each begins.
// With 4 points and splits at positions 3 and 4 the ends are 0, 3, 4, 6, which gives points 0, 1,
// cut; then cut, point 2; then points 2, 3. The original polyline is left unchanged.
int DecompState::SplitAtCuts(DBD_GeomHdr* poly, DecCutPoint* first)
{
    if (!poly || !first)
        return 0;
    Split& sp = splits[poly->GetData()];
    // A second call finds the pieces of the first and returns their number instead of making them
    // again.
    if (!sp.pieces.empty())
        return static_cast<int>(sp.pieces.size());
    sp.first = first;
    const int n = static_cast<int>(poly->GetPointCount());
    const DBD_GeomPoint* pts = poly->GetFirstPoint();
    const uint32_t flags = poly->GetData()->dataFlags;
    // The pieces' ends as positions (twice the point index, plus one inside
    // a piece) with their points; the polyline's ends close the list.
    struct End {
        int32_t pos;
        SYS_Point p;
        int32_t arcIndex;  // point whose arc the piece from here follows
    };
    std::vector<End> ends;
    ends.push_back({0, pts[0].Get(), 0});
    for (DecCutPoint* c = first; c; c = c->next)
        ends.push_back({2 * c->index + c->inside, SYS_Point(c->x, c->y), c->index});
    ends.push_back({2 * (n - 1), pts[n - 1].Get(), n - 1});
    for (size_t k = 0; k + 1 < ends.size(); ++k) {
        std::vector<SYS_Point> v;
        std::vector<int32_t> arcOf;
        v.push_back(ends[k].p);
        arcOf.push_back(ends[k].arcIndex);
        for (int j = 0; j < n; ++j)
            if (2 * j > ends[k].pos && 2 * j < ends[k + 1].pos) {
                // Collects the polyline's own points strictly between the two ends. A split on
                // such a point is itself an end and must not appear twice.
                v.push_back(pts[j].Get());
                arcOf.push_back(j);
            }
        v.push_back(ends[k + 1].p);
        arcOf.push_back(-1);
        DB_Poly* g = DB_Poly::CreateTemp(static_cast<long>(v.size()), 0);
        if (!g)
            continue;
        DBD_GeomPoint* out = g->GetFirstPoint();
        for (size_t i = 0; i < v.size(); ++i)
            out[i] = DBD_GeomPoint{static_cast<int32_t>(v[i].x), static_cast<int32_t>(v[i].y), 0};
        // An arc cut at a cut point keeps its centre and radius on both sides.
        for (size_t i = 0; i + 1 < v.size(); ++i)
            if (arcOf[i] >= 0 && arcOf[i] < n - 1 && !(v[i] == v[i + 1]))
                if (const DBD_GeomArc* a = poly->GetArc(arcOf[i]))
                    g->InsertArc(static_cast<long>(i), a->GetCenter(), a->radius);
        // Each piece takes over the flags, since the regions above and below do not change along
        // the polyline.
        g->GetData()->dataFlags = flags;
        SAS_SetGeomMask(scan, g);
        sp.pieces.push_back(g);
        sp.from.push_back(ends[k].pos);
        sp.count.push_back(static_cast<int32_t>(v.size()));
    }
    return static_cast<int>(sp.pieces.size());
}

// Moves an event from a split polyline to the piece that now holds its point. Events of other
// polylines stay as they are. A result of 0 tells the caller to leave the event out.
int DecompState::MapEventToPiece(XItem* e)
{
    auto it = splits.find(e->GetNode());
    if (it == splits.end() || it->second.pieces.empty())
        return 1;
    Split& sp = it->second;
    // An event sits on a point of the polyline, so its position is even and comparable with the
    // starts of the pieces.
    const int32_t pos = 2 * e->GetOffSet();
    // At a cut through the event's own point the run's direction picks the
    // piece: a run leaving the point belongs to the piece after it.
    const int leaves = (e->GetType() == 0) == (e->GetDir() >= 1);
    const int m = static_cast<int>(sp.pieces.size());
    for (int k = 0; k < m; ++k) {
        const int32_t lo = sp.from[static_cast<size_t>(k)];
        // The last piece has no upper bound of its own and takes whatever lies beyond its start.
        const int32_t hi = k + 1 < m ? sp.from[static_cast<size_t>(k) + 1] : pos;
        if (pos < lo || pos > hi)
            continue;
        if (pos == hi && k + 1 < m && leaves)
            continue;
        if (pos == lo && k > 0 && !leaves)
            return 0;
        // The event's index within the piece: points of the piece before it.
        int rel = 0;
        // Counts the points from the start of the piece. For a piece from position 3 and an event
        // at position 6, point 2 at position 4 lies between, so the index is 2: the cut, point 2,
        // point 3.
        if (pos > lo) {
            rel = 1;
            for (int32_t q = (lo / 2 + 1) * 2; q < pos; q += 2)
                ++rel;
        }
        if (rel >= sp.count[static_cast<size_t>(k)])
            rel = sp.count[static_cast<size_t>(k)] - 1;
        e->SetData(sp.pieces[static_cast<size_t>(k)]->GetData());
        e->SetOffSet(rel);
        return 1;
    }
    return 0;
}

// Replays the events of a finished scanner and cuts from each point that has a single event. Flag
// bits 1 and 2 ask for downward and upward cuts, 4 splits the boundary where a cut ends, 8 adds
// the cut lines and 16 builds list data at the end. Cuts are gathered during the replay and merged
// after it. Returns the number of points examined.
int DecompState::Run(SAS_Scan* s, int flags)
{
    if (!s || s->eventCount <= 0 || s->mode != 2 || !s->events.items)
        return 0;
    Reset(s);
    SAS_YSlider& sl = s->slider;
    if (sl.scan != s)
        sl.Init(s);
    sl.evCount = s->eventCount;
    sl.MakeListData();
    sl.GetFirstL();
    XItem* ev = s->events.items;
    const int n = static_cast<int>(s->eventCount);
    const BarHdrs* hbars = DecHorizontalBars();
    const BarHdrs* vbars = sas_shared.bars && sas_shared.bars->width > 0 && sas_shared.bars->first == 0 ? sas_shared.bars
                                                                                                      : nullptr;
    int applied = 0;  // events applied to the active list
    // Events are applied as far as the examined vertex needs, so the neighbours read from the
    // slider are those at that vertex and not those further right.
    auto applyTo = [&](int upTo) {
        while (applied < upTo) {
            sl.GetNextL();
            ++applied;
        }
    };
    auto slotAbove = [&](const XItem* e) { return sl.line.items[e->yInd].next; };

    // The vertex examined last and its pending upward cut.
    struct Vertex {
        int index = -1;  // its event
        SYS_Point p;
        int dirs = 0;
    } U, V;
    int examined = 0;

    // Runs when the next vertex is known, while the slider still stands at u. The end is the
    // nearest of the boundary above, a start directly above, the next vertex and the bar line;
    // only an end on the boundary needs a split there.
    auto upwardCut = [&](const Vertex& u, Vertex* v) {
        const XItem* e = ev + u.index;
        const int32_t above = slotAbove(e);
        long target = above ? DecProject(sl.line.items[above].event, u.p.x, u.p.y) : kDecLimit;
        int boundary = above != 0;
        if (u.index + 1 < n) {
            const XItem* f = ev + u.index + 1;
            if (f->GetType() == 0) {
                const SYS_Point q = f->GetPnt();
                if (q.x == u.p.x && q.y > u.p.y && q.y < target) {
                    target = q.y;
                    boundary = 0;
                }
            }
        }
        if (v && v->p.x == u.p.x && v->p.y <= target) {
            target = v->p.y;
            boundary = 0;
            // The cut already joins both vertices, so the downward cut of the upper one is
            // cancelled; it would be the same line again.
            v->dirs &= ~1;
        }
        if (hbars) {
            const long line = DecBarAbove(u.p.y, hbars->start, hbars->width);
            if (line < target) {
                target = line;
                boundary = 0;
            }
        }
        // Nothing above and no bar line: the cut would end nowhere.
        if (target == kDecLimit || target == u.p.y)
            return;
        const int ord = e->GetType() == 0 ? e->ord + 1 : e->ord;
        const SYS_Point to(u.p.x, target);
        // The cut is created before the split, so at the same place its events come first and the
        // split at its upper end follows.
        if (flags & 8)
            AddCut(u.p, to, u.index + 1, ord);
        if (boundary && (flags & 4)) {
            GeomSeg seg;
            if (seg.SetItem(sl.line.items[above].event, nullptr)) {
                seg.GoToX(u.p.x);
                AddCutPoint(to, seg, u.index + 1, ord);
            }
        }
    };

    auto downwardCut = [&](const Vertex& v) {
        const XItem* e = ev + v.index;
        const int32_t below = e->yDwn;
        // With nothing below, the vertex gets no downward cut, whatever the bar lines are.
        if (!below)
            return;
        long target = DecProject(sl.line.items[below].event, v.p.x, v.p.y);
        int boundary = 1;
        if (v.index > 0) {
            // The preceding event at the same x lies between the boundary and the vertex, so the
            // cut ends on that point and the boundary stays whole.
            const SYS_Point q = ev[v.index - 1].GetPnt();
            if (ev[v.index - 1].GetType() != 2 && q.x == v.p.x && q.y >= target) {
                target = q.y;
                boundary = 0;
            }
        }
        if (hbars) {
            const long line = DecBarBelow(v.p.y, hbars->start, hbars->width);
            if (line > target) {
                target = line;
                boundary = 0;
            }
        }
        if (target >= v.p.y)
            return;
        const SYS_Point to(v.p.x, target);
        // Here the split lies at the lower end, so it is created before the cut, the reverse of
        // the upward case. The merge keeps this order among additions with one index.
        if (boundary && (flags & 4)) {
            GeomSeg seg;
            if (seg.SetItem(sl.line.items[below].event, nullptr)) {
                seg.GoToX(v.p.x);
                AddCutPoint(to, seg, v.index, e->ord - 1);
            }
        }
        if (flags & 8)
            AddCut(to, v.p, v.index, e->ord);
    };

    auto examine = [&](int index, SYS_Point p) {
        ++examined;
        int moved = 0;
        if (vbars) {
            // The vertex is moved onto a nearby bar line before cutting, which avoids slivers
            // beside the line. The caller learns of the move and passes over the following point.
            const long x = BrtSnapToBar(p.x, vbars->start, vbars->width);
            moved = x != p.x;
            p.x = static_cast<int32_t>(x);
        } else if (hbars) {
            const long y = BrtSnapToBar(p.y, hbars->start, hbars->width);
            moved = y != p.y;
            p.y = static_cast<int32_t>(y);
        }
        V.index = index;
        V.p = p;
        const XItem* e = ev + index;
        GeomSeg seg;
        V.dirs = 3;
        if (seg.SetItem(e, nullptr) && seg.kind == GeomSeg::KindVertical) {
            const long lo = std::min(seg.start.y, seg.end.y), hi = std::max(seg.start.y, seg.end.y);
            // At the lower end of a vertical piece just the downward cut makes sense, at its upper
            // end just the upward one; the piece itself covers the other direction.
            V.dirs = p.y <= lo ? 1 : p.y >= hi ? 2 : 0;
        }
        // The requested directions narrow the choice if something is left of it. A vertex whose
        // single direction was not requested keeps that direction.
        if (V.dirs & flags & 3)
            V.dirs &= flags & 3;
        // The upward cut of the previous vertex has to come first: it reads the slider before the
        // events up to this vertex are applied, and it may cancel this vertex's downward cut.
        if (U.index >= 0 && (U.dirs & 2))
            upwardCut(U, &V);
        // A start is applied as well, so that its slot exists when the piece above it is looked
        // up. An end is not applied yet, because that would remove the slot.
        applyTo(e->GetType() == 0 ? index + 1 : index);
        if (V.dirs & 1)
            downwardCut(V);
        U = V;
        return moved;
    };

    SYS_Point at(0, 0);
    int count = 0, first = -1, eligible = 0;
    for (int i = 0; i < n; ++i) {
        const XItem* e = ev + i;
        if (e->GetType() == 2)
            continue;
        const SYS_Point p = e->GetPnt();
        // Counts events at one point. Several of them mean that boundaries already meet or
        // continue there, so the point needs no cut.
        if (count > 0 && p == at) {
            ++count;
            continue;
        }
        int skipNext = 0;
        // A point is judged when a different one follows, as its event count is not known earlier.
        if (count == 1 && eligible)
            skipNext = examine(first, at);
        at = p;
        count = 1;
        first = i;
        eligible = !skipNext;
    }
    // The last examined vertex has no successor to trigger its upward cut, so it is made here.
    if (U.index >= 0 && (U.dirs & 2))
        upwardCut(U, nullptr);
    applyTo(n);
    if (firstCut)
        Merge();
    Finish(flags);
    return examined;
}

// Carries out what the replay collected: splits the polylines, fills in the events of the splits,
// merges all additions into the event array, and renews the extent, the geometry list and, where
// the order does not hold, the events.
void DecompState::Merge()
{
    for (DBD_GeomHdr* g : splitList)
        SplitAtCuts(g, splits[g->GetData()].first);
    // The split events: the piece ending at the cut point and the one
    // starting there.
    for (DecCut* c = firstCut; c; c = c->next) {
        if (!c->split)
            continue;
        Split& sp = splits[c->split->GetData()];
        int k = 0;
        // The rank of the split point among its neighbours names the pieces: piece k ends at it
        // and piece k + 1 begins there.
        for (DecCutPoint* q = sp.first; q && q != c->point; q = q->next)
            ++k;
        if (static_cast<size_t>(k) + 1 >= sp.pieces.size()) {
            c->split = nullptr;  // no pieces made: nothing to merge
            c->start.data = nullptr;
            continue;
        }
        DBD_GeomHdr* before = sp.pieces[static_cast<size_t>(k)];
        DBD_GeomHdr* after = sp.pieces[static_cast<size_t>(k) + 1];
        const int32_t ord = c->start.ord;
        c->end = XItem(&before->GetNode(), 1, sp.count[static_cast<size_t>(k)] - 1);
        c->end.SetDir(1);
        c->end.ord = ord;
        c->start = XItem(&after->GetNode(), 0, 0);
        c->start.SetDir(1);
        c->start.ord = ord;
    }
    // The additions in the order of their places, creation order kept at
    // one place.
    std::vector<DecCut*> adds;
    for (DecCut* c = firstCut; c; c = c->next)
        adds.push_back(c);
    std::stable_sort(adds.begin(), adds.end(), [](const DecCut* a, const DecCut* b) { return a->index < b->index; });
    std::vector<XItem> out;
    out.reserve(static_cast<size_t>(scan->eventCount + newEvents));
    size_t next = 0;
    auto emitCuts = [&](int index) {
        for (; next < adds.size() && adds[next]->index <= index; ++next) {
            const DecCut* c = adds[next];
            if (!c->start.data)
                continue;
            // At a split the old piece ends before the new one begins, while a cut line is opened
            // at the bottom before it is closed at the top.
            if (c->split) {
                out.push_back(c->end);
                out.push_back(c->start);
            } else {
                out.push_back(c->start);
                out.push_back(c->end);
            }
        }
    };
    const int n = static_cast<int>(scan->eventCount);
    for (int i = 0; i < n; ++i) {
        emitCuts(i);
        XItem e = scan->events.items[i];
        // Crossing events pass through unchanged; starts and ends are moved to their piece or
        // dropped.
        if (e.GetType() != 2 && !MapEventToPiece(&e))
            continue;
        out.push_back(e);
    }
    emitCuts(n);

    // At one point ends come before the starts of other polylines.
    for (size_t i = 1; i < out.size(); ++i) {
        for (size_t j = i; j > 0; --j) {
            XItem& s = out[j - 1];
            XItem& e = out[j];
            if (e.GetType() != 1 || s.GetType() != 0 || e.data == s.data || !(e.GetPnt() == s.GetPnt()))
                break;
            // The order numbers are lowered along with the exchange so that the end also ranks
            // before the start it has passed. With equal numbers the start is the one lowered.
            if (e.ord > s.ord)
                --e.ord;
            else
                --s.ord;
            std::swap(s, e);
        }
    }
    for (XItem& e : out)
        e.yInd = e.yDwn = 0;

    XItemArr& arr = scan->events;
    arr.used = 0;
    if (!out.empty() && arr.Expand(static_cast<int>(out.size())))
        std::copy(out.begin(), out.end(), arr.items);
    scan->eventCount = arr.used;
    if (!cuts.empty())
        scan->UpdRange(static_cast<int>(scan->maxDepth));
    for (DBD_GeomHdr* g : cuts) {
        SAS_SetGeomMask(scan, g);
        const DBD_GeomPoint* p = g->GetFirstPoint();
        for (int k = 0; k < 2; ++k) {
            // Cuts may reach beyond the former boundary, for example to a bar line, so the
            // scanner's extent grows with them.
            scan->xmin = std::min<long>(scan->xmin, p[k].x);
            scan->xmax = std::max<long>(scan->xmax, p[k].x);
            scan->ymin = std::min<long>(scan->ymin, p[k].y);
            scan->ymax = std::max<long>(scan->ymax, p[k].y);
        }
    }

    // The geometry list anew in the order of the polylines' first starts;
    // geometries without events keep their place at the end.
    std::vector<DBD_GeomHdr*> order;
    std::unordered_map<const DBD_GeomData*, int> linked;
    // The insertion succeeds just for the first start of a polyline, so each one enters the list
    // once.
    for (const XItem& e : out)
        if (e.GetType() == 0 && e.GetNode() && linked.emplace(e.GetNode(), 1).second)
            order.push_back(e.GetNode()->GetHeader());
    std::vector<DBD_GeomHdr*> split;
    for (DBD_GeomHdr* g = scan->listHead; g; g = SAS_ListNext(g)) {
        // The count is tested first, because the bracket access would otherwise create an empty
        // entry for each polyline that was not split.
        if (splits.count(g->GetData()) && !splits[g->GetData()].pieces.empty())
            split.push_back(g);
        else if (!linked.count(g->GetData()))
            order.push_back(g);
    }
    for (DBD_GeomHdr* g : split)
        SAS_SetListNext(g, nullptr);
    // The polylines that were split go, unless a nested scanner may still
    // refer to them: then they stay at the end of the list, without events.
    if (scan->nested)
        order.insert(order.end(), split.begin(), split.end());
    scan->listHead = SAS_LinkInOrder(order);
    if (!scan->nested)
        for (DBD_GeomHdr* g : split)
            g->Delete();

    // A vertex moved onto a vertical bar line puts its cuts' events beside
    // events of another x: the merged order would not hold, so the events
    // are built anew from the geometry list.
    int sorted = 1;
    for (size_t i = 1; i < out.size() && sorted; ++i) {
        const SYS_Point a = out[i - 1].GetPnt(), b = out[i].GetPnt();
        sorted = a.x < b.x || (a.x == b.x && a.y <= b.y);
    }
    if (!sorted && UPD_Data::Get()) {
        XItemArr& in = UPD_Data::Get()->inList;
        in.Clear();
        for (DBD_GeomHdr* g : order) {
            XItem* x = in.Expand(1);
            if (!x)
                break;
            x += in.used - 1;
            *x = XItem(&g->GetNode(), 0, 0);
            x->SetDir(1);
        }
        scan->SortX();
        // The crossing tests are switched off for the rebuild and the scanner's own level is
        // restored afterwards.
        const long level = scan->editLevel;
        scan->editLevel = 1;  // no crossing tests
        scan->Update();
        scan->editLevel = level;
    }
}

void DecompState::Finish(int flags)
{
    // The slider still refers to the state before the merge, so it is set up again even when no
    // cut was made.
    scan->slider.Init(scan);
    if (flags & 16)
        scan->slider.MakeListData();
}

int AreaDecomposition(SAS_Scan* scan, int mode)
{
    if (!scan || mode == 0)
        return 0;
    // Splitting and adding cuts are set in both cases (4 + 8), and a nested scanner also asks for
    // list data (16). Mode 1 then adds the downward bit, -1 the upward bit and other values both,
    // so mode 1 without a nested scanner gives 13.
    int flags = scan->nested ? 28 : 12;
    flags += mode == 1 ? 1 : mode == -1 ? 2 : 3;
    DecompState state;
    return state.Run(scan, flags);
}

// ---------------------------------------------------------------------------
// Face assignment of a polygon-algebra layer: once the sides of the layer's
// boundary pieces are linked into cycles, one bottom-up pass over the
// scanner's events finds for every cycle met first the face that surrounds
// it (the cycle is an island of that face) and opens a new face for the area
// the cycle bounds.

void LayerData::AddIsland(AreaVertex* face, AlgbPoly* piece)
{
    // The surrounding face can be null when its allocation failed earlier; the island is then not
    // recorded.
    if (!face)
        return;
    auto* node = static_cast<PolyList*>(islands.NewItem());
    if (!node)
        return;
    node->poly = piece;
    node->next = nullptr;
    face->InsertIsland(node);
}

void LayerData::AssignFaces()
{
    // Events are visited from left to right and, at one x, upward. When a piece starts, the piece
    // below it has therefore been handled and its upper side can tell the surrounding face.
    if (scan && scan->slider.GetFirstL() > 0) {
        SAS_YSlider& sl = scan->slider;
        for (long i = 0; i < scan->eventCount; ++i) {
            XItem* e = &scan->events.items[i];
            const int kind = e->GetType();
            if (kind == 0) {
                AlgbPoly* piece = e->GetNode() ? AlgbPoly::Of(e->GetNode()) : nullptr;
                if (!piece) {
                    if (!SSM_AssertFailed("NULL AlgbPoly", "sas_brt", 55, static_cast<SSM_FailureType>(2), 0))
                        SSM_Throw();
                    break;
                }
                if (!piece->GetRightVertex()) {
                    // The cycle through the lower side is met for the first
                    // time: it is an island of the face above the piece below.
                    const XItem* below = e->yDwn ? sl.YItem(e->yDwn)->event : nullptr;
                    // With no piece below, the cycle lies in the outside, for which a member
                    // stands in as a face. It collects the outermost islands during the pass.
                    AreaVertex* around = below ? AlgbPoly::Of(below->GetNode())->GetLeftVertex() : &outer;
                    AssignFace(piece, 1, around);
                    AddIsland(around, piece);
                }
                // The side above the piece is still without a face, so a new area opens here.
                // Assigning it to the whole cycle keeps later pieces of the same cycle from
                // opening it again.
                if (!piece->GetLeftVertex()) {
                    AreaVertex* v = faces.NewItem();
                    if (v) {
                        v->Clear();
                        v->layer = index;
                        AssignFace(piece, 0, v);
                    }
                }
            }
            // The slider is moved on after the lookup, so the piece below was read from the state
            // before this event.
            if (kind == 0)
                sl.InsertL(e);
            else if (kind == 1)
                sl.DeleteL(e);
            else
                sl.SwapL(e);
        }
        // The outside carries no face.
        for (PolyList* n = outer.island; n; n = n->next)
            AssignFace(n->poly, 1, nullptr);
        // Faces of input 1 alone without islands are dropped.
        for (DBD_GeomHdr* g = scan->listHead; g; g = SAS_ListNext(g)) {
            AlgbPoly* p = AlgbPoly::Of(g);
            for (int side = 0; side < 2; ++side) {
                const uint32_t bit = side ? kAlgbRightInput1 : kAlgbLeftInput1;
                AreaVertex* v = p->GetVertex(side);
                // A face with islands is kept, because the island list hangs on it.
                if (!(p->GetFlags() & bit) || !v || v->island)
                    continue;
                // The cycle is detached before the face is released, so that no piece keeps a
                // pointer to it.
                AssignFace(p, side, nullptr);
                v->poly = nullptr;
                faces.DelItem(v);
            }
        }
    }
    if (scan)
        for (DBD_GeomHdr* g = scan->listHead; g; g = SAS_ListNext(g)) {
            AlgbPoly* p = AlgbPoly::Of(g);
            AreaVertex* v = p->GetLeftVertex();
            // A face is shared by all pieces of its cycle but names one of them, so its list is
            // inverted once; a second inversion would undo the first.
            if (v && v->poly == p)
                v->InvertIslandList();
        }
    curPiece = nullptr;
}
