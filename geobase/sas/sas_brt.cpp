// The area calculation into a scanner: the queued inputs are swept once, the
// pieces that bound a free region (no input 0 and, inside the input-1
// windows, no input 1) are strung into x-monotone chains with the side bits
// of what lies above and below them, and the chains become the result
// scanner's polylines.
#include "sas_brt.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "sas_area.h"
#include "sas_multiarea.h"
#include "sas_scan.h"
#include "sdb_poly.h"
#include "sdb_profiler.h"

namespace {

// Chain ends closer than this in y (and not this far left) meet.
constexpr long kBrtEndWindow = 4;
// A bar line catches points less than this far from it.
constexpr long kBrtBarSnap = 6;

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
    ChainRec* r = static_cast<ChainRec*>(mem.NewItem());
    if (!r)
        return nullptr;
    *r = ChainRec{p, nullptr, owner, flags};
    return r;
}

// Appends a record to the output list.
void BrtOutput(AreaData& d, ChainRec* r)
{
    if (!r)
        return;
    r->owner = nullptr;
    r->next = nullptr;
    d.chainTail->next = r;
    d.chainTail = r;
}

// y moved onto the nearest line origin + k * pitch when it lies less than
// kBrtBarSnap from it.
long BrtSnapToBar(long y, long origin, long pitch)
{
    if (pitch <= 0)
        return y;
    const long d = y - origin;
    const long r = std::labs(d) % pitch;
    const long sgn = d < 0 ? -1 : 1;
    if (r < kBrtBarSnap)
        return y - sgn * r;
    if (pitch - r < kBrtBarSnap)
        return y + sgn * (pitch - r);
    return y;
}

}  // namespace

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
    ChainPoint* a = first;
    while (a->next && a->next->next) {
        ChainPoint* b = a->next;
        ChainPoint* c = b->next;
        int drop = 0;
        if (!a->arc && !b->arc) {
            const double cross = static_cast<double>(b->x - a->x) * static_cast<double>(c->y - b->y) -
                                 static_cast<double>(b->y - a->y) * static_cast<double>(c->x - b->x);
            drop = cross == 0;
        } else if (a->arc && b->arc) {
            drop = a->arc->x == b->arc->x && a->arc->y == b->arc->y && a->arc->radius == b->arc->radius;
        }
        if (drop)
            a->next = c;
        else
            a = b;
    }
    ChainPoint* last = first;
    while (last->next)
        last = last->next;
    if (last != first && last->x == first->x && last->y == first->y)
        first->next = nullptr;
}

DBD_GeomHdr* ChainToPolys(ChainPoint* first)
{
    std::vector<DBD_GeomHdr*> tail;  // pieces after the remaining chain
    for (;;) {
        ChainPoint* at = nullptr;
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
        tail.insert(tail.begin(), cut.begin(), cut.end());
        at->next = nullptr;
        at->arc = nullptr;
    }
    std::vector<DBD_GeomHdr*> all;
    if (DB_Poly* g = ChainToPoly(first, 0))
        all.push_back(g);
    all.insert(all.end(), tail.begin(), tail.end());
    if (all.empty())
        return nullptr;
    for (size_t i = 0; i < all.size(); ++i)
        SAS_SetListNext(all[i], i + 1 < all.size() ? all[i + 1] : nullptr);
    return all.front();
}

// ---------------------------------------------------------------------------
// The writer.

int AreaData::WriteSeg3(SAS_Seg* seg, int mode, const SYS_Point& p)
{
    if (!seg)
        return 0;
    const uint32_t F = EdgeFlags(seg);
    ChainRec* c = nullptr;
    if (mode > 0) {
        c = seg->chain;
        seg->chain = nullptr;
        if (!c || !c->point)
            return 0;
        ChainPoint* last = c->point;
        if (last->x != p.x || last->y != p.y) {
            ChainPoint* q = BrtNewPoint(pointMem, p.x, p.y);
            if (!q)
                return 0;
            if (last->x == p.x && last->y > p.y) {
                // The chain cannot go on downwards: a new chain starts at p,
                // the drop becomes a chain of its own running upward.
                BrtOutput(*this, BrtNewRec(nodeMem, q, F, nullptr));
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
                if (seg->kind == GeomSeg::KindArc && p.x - last->x > kBrtEndWindow) {
                    if (ChainArc* a = static_cast<ChainArc*>(pointMem.NewItem())) {
                        *a = ChainArc{static_cast<int32_t>(seg->d0), static_cast<int32_t>(seg->d1),
                                      static_cast<int32_t>(seg->d2), 1};
                        last->arc = a;
                    }
                }
                last->next = q;
                c->point = q;
            }
        }
    }
    // The open ends, held in y order of their chains' last points.
    OpenEnd* prev = openDown;
    for (OpenEnd* e = prev ? prev->next : nullptr; e;) {
        const ChainPoint* l = e->chain->point;
        const int stale = l->x + kBrtEndWindow <= p.x;
        if (stale) {
            BrtOutput(*this, e->chain);
        } else if (l->y + kBrtEndWindow <= p.y) {
            prev = e;
            e = e->next;
            continue;
        } else if (l->y - kBrtEndWindow > p.y) {
            break;
        } else if (e->chain->flags == F && mode == 0) {
            ChainRec* r = e->chain;
            r->owner = seg;
            seg->chain = r;
            prev->next = e->next;
            if (openUp == e)
                openUp = prev;
            pointMem.DelItem(e);
            return 1;
        } else {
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
        if (openUp == dead)
            openUp = prev;
        pointMem.DelItem(dead);
    }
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
    AreaSweep* e = d.engine;
    const int top = static_cast<int>(e->active.size()) - 1;
    int lo = std::max(e->touchLow, 1), hi = std::min(e->touchHigh, top);
    const SYS_Point p = e->cur;
    if (lo <= hi) {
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
        const int through = (s->start.x == p.x && s->start.y == p.y) || CmpPntSeg(s, p) == 0;
        if (through && s->chain) {
            d.WriteSeg3(s, 1, p);
            ++arrived;
        }
        s->count0 = b->count0 + s->delta0;
        s->count1 = b->count1 + s->delta1;
        if (through && (s->start.x != s->end.x || s->start.y != s->end.y) && BrtMarked(s, b)) {
            mark[static_cast<size_t>(i - lo)] = 1;
            ++m;
        }
        if (through)
            mark[static_cast<size_t>(i - lo)] |= 2;
    }
    int v = 1 - m;
    if (m == 1 && arrived > 1)
        v = -1;
    for (int i = lo; i <= hi; ++i) {
        SAS_Seg* s = e->active[i];
        const char k = mark[static_cast<size_t>(i - lo)];
        if ((k & 2) && (s->start.x != p.x || s->start.y != p.y))
            e->MoveStart(s);
        if (k & 1)
            d.WriteSeg3(s, v, p);
    }
    e->ResetTouched();
}

}  // namespace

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
        if (kind >= 0 && e->next.x == e->cur.x && e->next.y == e->cur.y)
            continue;
        BrtCountPass(*this, arrived);
        arrived = 0;
    }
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
    decMode = 0;
    return CalculateArea3();
}

int AreaData::MultiAreas()
{
    static short sensor = 0;
    SttSensor timing("MultiAreas", sensor);
    CalculateArea3();
    return 1;
}

int AreaData::CalculateArea3()
{
    static short sensor = 0;
    static short decSensor = 0;
    SttSensor timing("Area3", sensor);
    if (!scan || !resultScan)
        return 0;
    resultCount = 0;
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
    pointMem.FreeAll();
    nodeMem.FreeAll();
    treeRoots = nullptr;
    if (AreaChainMem() == &pointMem)
        ForgetAreaChainMem();
    AreaSweep* e = engine;
    e->bottom.count0 = 0;
    e->bottom.delta0 = e->bottom.delta1 = 0;
    e->bottom.chain = nullptr;
    e->bottom.count1 = levelBase >= 0 ? 1 : -levelBase;
    chainAnchor = chainHead = chainTail = nullptr;
    UpdateAlg3();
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

    DBD_GeomHdr* tail = resultScan->listHead;
    while (tail && SAS_ListNext(tail))
        tail = SAS_ListNext(tail);
    std::vector<DBD_GeomHdr*> made;
    if (chainHead)
        for (ChainRec* r = chainHead->next; r; r = r->next) {
            if (!r->point || !r->point->next)
                continue;
            SimplifyChain(r->point);
            for (DBD_GeomHdr* g = ChainToPolys(r->point); g;) {
                DBD_GeomHdr* n = SAS_ListNext(g);
                SAS_SetListNext(g, nullptr);
                if (bars && bars->n > 0 && !bars->GeomInBar(g, barMask)) {
                    g->Delete();
                } else {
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
            x += arr.used - 1;
            *x = XItem(&g->GetNode(), 0, 0);
            x->SetDir(1);
            g->SetScanPrevRef(before ? DBM_Ref(before) : 0);
            before = g;
        }
        resultScan->SortX();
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
    if (bars && bars->n == 0) {
        if (ownBars)
            delete bars;
        ownBars = 0;
        bars = nullptr;
    }
    e->ResetTouched();
    levelBase = 0;
    return static_cast<int>(resultScan->eventCount);
}
