// The update engine's sweep: insert groups from the sorted input, the Y
// order of the pieces under the sweep line, the end queue, the crossing
// queue and the output events written back into the scanner.
#include "sas_update.h"

#include <algorithm>

#include "sas_order.h"
#include "sas_scan.h"
#include "sdb_geom.h"

namespace {

// Beyond every coordinate: the head of an empty queue.
constexpr long kUpdFarCoord = 1333500000L;
// Finished records handed out again before the ends array is compacted.
constexpr int kUpdCompactAt = 512;
// Piece records per block of the segment store.
constexpr int kUpdSegBlock = 1024;

bool UpdSamePoint(const SYS_Point& a, const SYS_Point& b)
{
    return a.x == b.x && a.y == b.y;
}

// x, then y.
bool UpdPointBefore(const SYS_Point& a, const SYS_Point& b)
{
    return a.x < b.x || (a.x == b.x && a.y < b.y);
}

// The floor spans the whole x range at the lowest y with yLow equal to yHigh, so the limit tests
// of Y_Insert place any ordinary point above it without computing an order.
void UpdResetFloor(SAS_Seg& f)
{
    f = SAS_Seg();
    f.kind = GeomSeg::KindStraight;
    f.start = SYS_Point(-kUpdFarCoord, -kUpdFarCoord);
    f.end = SYS_Point(kUpdFarCoord, -kUpdFarCoord);
    f.d0 = 0.0;
    f.d1 = -1333500000.0;
    f.d2 = 1066800000.0;
    f.yLow = -kUpdFarCoord;
    f.yHigh = -kUpdFarCoord;
    f.ord = 0;
    f.isPoly = 0;
}

// End-queue order: end x, end y, then the piece above at the common end
// first, then the lower position first.
bool UpdEndBefore(const SAS_Seg* a, const SAS_Seg* s)
{
    if (a->end.x != s->end.x)
        return a->end.x < s->end.x;
    if (a->end.y != s->end.y)
        return a->end.y < s->end.y;
    // Both ends are equal by now, so s->end serves as the common point for either piece.
    const int o = SegOrderAtPoint(*a, *s, s->end);
    if (o)
        return o > 0;
    // The last tie break reads ord, so a piece must already have its place in the Y order when it
    // is filed in the end queue.
    return a->ord < s->ord;
}

}  // namespace

// An empty queue reports this point as its head, which lets NextEvent compare the three heads
// without separate tests for emptiness.
const SYS_Point UPD_Data::kFar(kUpdFarCoord, kUpdFarCoord);

// The floor is a function-local static shared by every UPD_Data object. It does not come from the
// segment store, so it never enters the recycling of NewRecord.
SAS_Seg* UPD_Data::Floor()
{
    static SAS_Seg floor = [] {
        SAS_Seg f;
        UpdResetFloor(f);
        return f;
    }();
    return &floor;
}

UPD_Data::UPD_Data()
    : scan(nullptr), evPiece(nullptr), bandLow(nullptr), bandHigh(nullptr), lookAhead(nullptr), segUsedInBlock(0),
      inList(50000),
      outList(50000), inIdx(0), inEvents(nullptr), sweep(kFar), crossPt(kFar), next(kFar), endIdx(0), reuseIdx(0),
      evPos(0), crossIdx(0), evKind(0), inCount(0), outPos(0), uniTarget(nullptr), srcCount(0), curItem(nullptr),
      areaNext(kFar), insHead(kFar), insHeadSet(0)
{
    inList.arr.SetDivisible(3072);
    outList.arr.SetDivisible(5120);
    active.reserve(400);
    ends.reserve(400);
    cross.reserve(1000);
    group.reserve(100);
    // Leaves just the floor in the Y order and no scanner, a state in which Update returns 0 at
    // once.
    Init(nullptr);
}

UPD_Data::UPD_Data(SAS_Scan* s) : UPD_Data()
{
    Init(s);
}

UPD_Data::~UPD_Data()
{
    inList.arr.Free();
    outList.arr.Free();
}

SYS_Point UPD_Data::NextEnd() const
{
    return endIdx < EndCount() ? ends[endIdx]->end : kFar;
}

SYS_Point UPD_Data::NextInsert() const
{
    return group.empty() ? kFar : group.front()->start;
}

SYS_Point UPD_Data::NextCross() const
{
    return crossIdx < CrossCount() ? cross[crossIdx].p : kFar;
}

// With a scanner, the input must already stand in inList: its pointer and count are taken here and
// the first insert group is read immediately. With null, the object is only emptied.
void UPD_Data::Init(SAS_Scan* s)
{
    UpdResetFloor(*Floor());
    sweep = next = crossPt = kFar;
    evPiece = bandLow = bandHigh = nullptr;
    // The floor holds position 0, so real pieces start at position 1 and ord 0 can mean that a
    // piece is not in the order.
    active.assign(1, Floor());
    evPos = 0;
    // Every kept record counts as finished and may be handed out again.
    ends.erase(ends.begin(), ends.begin() + reuseIdx);
    // The slots just cut off were already handed out again; keeping them could give one record to
    // two pieces. Putting endIdx at the end turns all the others into finished records.
    endIdx = EndCount();
    reuseIdx = 0;
    inIdx = 0;
    outList.Clear();
    outPos = 0;
    cross.clear();
    crossIdx = 0;
    group.clear();
    lookAhead = nullptr;
    evKind = 0;
    areaLists.clear();
    areaNext = kUniteEnd;
    insHeadSet = 0;
    if (s) {
        scan = s;
        inEvents = inList.items;
        inCount = inList.used;
        GetSegments();
    } else {
        scan = nullptr;
        inEvents = nullptr;
        inCount = 0;
    }
}

// The ends array has three zones: slots below reuseIdx are handed out, those from reuseIdx up to
// endIdx are finished and waiting, and those from endIdx on are the live sorted queue. Cutting the
// first zone shifts endIdx by the same amount.
void UPD_Data::CompactEnds()
{
    ends.erase(ends.begin(), ends.begin() + reuseIdx);
    endIdx -= reuseIdx;
    reuseIdx = 0;
}

SAS_Seg* UPD_Data::NewRecord()
{
    if (reuseIdx >= kUpdCompactAt)
        CompactEnds();
    // A recycled record still carries its old contents, so the caller has to reset it, as
    // InputPiece does.
    if (reuseIdx < endIdx)
        return ends[reuseIdx++];
    if (segBlocks.empty() || segUsedInBlock == kUpdSegBlock) {
        segBlocks.push_back(std::make_unique<SAS_Seg[]>(kUpdSegBlock));
        segUsedInBlock = 0;
    }
    // Blocks are separate heap arrays, so records keep their address while segBlocks grows. The
    // active, ends and cross arrays rely on that because they hold plain pointers.
    return &segBlocks.back()[segUsedInBlock++];
}

SAS_Seg* UPD_Data::InputPiece(const XItem* e)
{
    SAS_Seg* s = NewRecord();
    if (!s)
        return nullptr;
    DBD_GeomData* d = e->GetNode();
    *s = SAS_Seg();
    if (!s->SetItem(e, nullptr)) {
        // A one-unit horizontal piece at the geometry's last corner, so
        // that the chain still gets its insert and delete events.
        s->dir = 1;
        s->kind = GeomSeg::KindStraight;
        s->cur = s->last;
        const SYS_Point c = s->last->Get();
        s->start = c;
        s->end = SYS_Point(c.x + 1, c.y);
        s->d0 = 0.0;
        s->d1 = c.y;
        s->d2 = 1066800000.0;
        s->yLow = c.y - 4;
        s->yHigh = c.y;
    }
    // Zero until Y_Insert assigns a position.
    s->ord = 0;
    // The class is an index into curTieTable, which settles the order of pieces that coincide.
    s->areaClass = static_cast<short>(SAS_AreaClass(d->GetFlags(), s->dir));
    s->updFlag = 0;
    return s;
}

SAS_Seg* UPD_Data::GetElement()
{
    while (inIdx < inCount) {
        const XItem* e = inEvents + inIdx;
        DBD_GeomData* d = e->GetNode();
        // A circle counts as one corner so that it passes the test below whatever its used count
        // is.
        const int corners = d && !d->IsCircle() ? d->GetUsedCount() : 1;
        if (!d || corners <= 0) {
            // No corner to stand for the chain: the event is passed over.
            ++inIdx;
            continue;
        }
        SAS_Seg* s = InputPiece(e);
        if (!s)
            return nullptr;
        ++inIdx;
        return s;
    }
    return nullptr;
}

// Collects the run of pieces sharing one start point, which needs input sorted by start. The first
// piece of the next run has to be read to see the end of this one, so it waits in lookAhead. With
// starts (0,0), (0,0), (5,2) the group gets two pieces and the third opens the next call.
int UPD_Data::GetSegments()
{
    // Cleared before anything is read, so exhausted input leaves an empty group and NextInsert
    // reports the far point.
    group.clear();
    SAS_Seg* s = lookAhead ? lookAhead : GetElement();
    lookAhead = nullptr;
    if (!s)
        return 0;
    group.push_back(s);
    for (;;) {
        SAS_Seg* t = GetElement();
        if (!t)
            break;
        if (!UpdSamePoint(t->start, s->start)) {
            lookAhead = t;
            break;
        }
        group.push_back(t);
    }
    return static_cast<int>(group.size());
}

// Keeps bandLow on the piece just below the lowest changed position. With bandLow at 5 and a
// change at position 3, it drops to the piece at position 2. A bandLow already lower stays.
void UPD_Data::WidenLow(int k)
{
    if (bandLow && bandLow->ord >= k && k >= 1)
        bandLow = active[k - 1];
}

// Places the whole group at p and renumbers what moved. The group has to be ordered from bottom to
// top at p, because the placement below stops comparing once one member stays put.
int UPD_Data::Y_Insert(const SYS_Point& p)
{
    const int n = static_cast<int>(group.size());
    if (n == 0)
        return evPos;
    int pos;
    // Another event at the same point leaves evPos as a good starting position, so only a short
    // walk down past pieces starting at p is needed instead of a search.
    if (UpdSamePoint(p, sweep) && evPos < ActiveCount()) {
        pos = evPos;
        while (pos > 0 && UpdSamePoint(active[pos]->start, p) && SegOrderAtPoint(*group[0], *active[pos], p) < 0)
            --pos;
    } else {
        // Position lo counts as below p and hi as not below it; a piece through p goes to the hi
        // side. With pieces at heights 10, 20, 30 in positions 1 to 3 and p at 20, the search ends
        // with lo 1 and pos 2, the first piece through p.
        int lo = 0, hi = ActiveCount();
        while (lo < hi - 1) {
            const int mid = (lo + hi) / 2;
            const SAS_Seg* q = active[mid];
            bool above;
            if (p.y > q->yHigh)
                above = true;
            else if (p.y < q->yLow)
                above = false;
            else
                above = PntSegOrder(p, *q) > 0;
            if (above)
                lo = mid;
            else
                hi = mid;
        }
        pos = lo + 1;
    }
    // Nothing may be placed under the floor.
    if (pos < 1)
        pos = 1;
    // Room for the group; the pieces from pos up move up.
    active.insert(active.begin() + pos, static_cast<size_t>(n), nullptr);
    for (int i = pos + n; i < ActiveCount(); ++i)
        active[i]->ord = i;
    // Members from the last to the first, each moving up past the pieces it
    // lies above at p.
    bool settled = false;
    // Example: A and B go in at position 2, where X and Y pass through p. X and Y first move to 4
    // and 5. B lies above X but not Y, so X drops to 3 and B takes 4; A stays below X and takes 2,
    // giving A, X, B, Y.
    for (int m = n - 1; m >= 0; --m) {
        SAS_Seg* s = group[m];
        int t = pos + m + 1;
        if (!settled) {
            bool moved = false;
            while (t < ActiveCount()) {
                SAS_Seg* q = active[t];
                int o = PntSegOrder(p, *q);
                if (o == 0) {
                    o = SegOrderAtPoint(*s, *q, p);
                    // Only when editing are exact ties resolved further, by operand class and then
                    // by chain. Otherwise the new piece goes below the one it coincides with.
                    if (o == 0 && scan && scan->editLevel) {
                        o = curTieTable[s->areaClass][q->areaClass];
                        if (o == 0)
                            o = SegChainOrder(*s, *q);
                    }
                }
                if (o <= 0)
                    break;
                active[t - 1] = q;
                q->ord = t - 1;
                ++t;
                moved = true;
            }
            // This member passed nothing, so the members below it cannot pass anything either and
            // go straight into their slots.
            if (!moved)
                settled = true;
        }
        active[t - 1] = s;
        s->ord = t - 1;
    }
    const int k = static_cast<int>(group.front()->ord);
    WidenLow(k);
    SAS_Seg* top = group.back();
    if (bandHigh && bandHigh->ord < top->ord)
        bandHigh = top;
    return pos;
}

// The search starts at endIdx, so handed out and finished slots are not touched. Y_Insert must
// have run first, since ties are broken by ord.
void UPD_Data::X_Insert0(SAS_Seg* s)
{
    int lo = endIdx, hi = EndCount();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (UpdEndBefore(ends[mid], s))
            lo = mid + 1;
        else
            hi = mid;
    }
    ends.insert(ends.begin() + lo, s);
}

int UPD_Data::X_Insert()
{
    for (SAS_Seg* s : group)
        X_Insert0(s);
    return static_cast<int>(group.size());
}

int UPD_Data::Y_Delete(SAS_Seg* s)
{
    const int pos = static_cast<int>(s->ord);
    // Zero marks the piece as gone from the order; NextEvent drops crossing records whose lower
    // piece has it.
    s->ord = 0;
    active.erase(active.begin() + pos);
    for (int i = pos; i < ActiveCount(); ++i)
        active[i]->ord = i;
    return pos;
}

// Expects evPos to be the position of the queue head, as EndEvent leaves it. The band is adjusted
// while the old numbering still holds, so neither band end is left on the removed piece and the
// two pieces that become neighbours are tested.
int UPD_Data::X_Delete()
{
    const int k = evPos;
    WidenLow(k);
    if (bandHigh && bandHigh->ord <= k && k >= 1)
        bandHigh = active[k - 1];
    // The record stays in the array, now in the finished zone, where NewRecord can pick it up.
    SAS_Seg* h = ends[endIdx++];
    evPos = Y_Delete(h);
    return evPos;
}

// Continues a chain with its next piece in the same record, which keeps its place in the Y order.
// Only its end changes, so it is filed anew in the end queue, and Update writes no output event
// for it.
int UPD_Data::ReplaceSeg()
{
    if (reuseIdx >= kUpdCompactAt)
        CompactEnds();
    SAS_Seg* h = ends[endIdx];
    evPiece = h;
    // The head leaves the queue; a waiting finished record takes its slot so
    // that the finished zone never holds a live piece.
    if (reuseIdx < endIdx)
        ends[endIdx] = ends[reuseIdx];
    // With reuseIdx 2 and endIdx 5, slot 5 received the record of slot 2, and the finished zone
    // becomes slots 3 to 5.
    ++reuseIdx;
    ++endIdx;
    h->GetNextRight(nullptr);
    h->ord = evPos;
    if (scan) {
        scan->ymin = std::min(scan->ymin, h->yLow);
        scan->ymax = std::max(scan->ymax, h->yHigh);
    }
    X_Insert0(h);
    const int k = evPos;
    WidenLow(k);
    if (bandHigh && bandHigh->ord < k)
        bandHigh = active[k];
    return 1;
}

// Files a crossing sorted by x, then y, and may change *p. An identical record, with the same
// point and the same two pieces, is not added again; its index is returned.
int UPD_Data::P_Insert(SAS_Seg* low, SAS_Seg* high, SYS_Point* p)
{
    // A crossing above a piece's end, at its x, is filed one unit to the left
    // so that it comes before that end.
    const bool atEnd = (p->x == low->end.x && p->y > low->end.y) || (p->x == high->end.x && p->y > high->end.y);
    // For example, a crossing at (100,40) with a piece ending at (100,30) is filed at (99,40). The
    // shift is skipped when it would put the point left of either piece's start.
    if (atEnd && p->x > low->start.x && p->x > high->start.x)
        p->x -= 1;
    int lo = crossIdx, hi = CrossCount();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (UpdPointBefore(cross[mid].p, *p))
            lo = mid + 1;
        else
            hi = mid;
    }
    for (int j = lo; j < CrossCount() && UpdSamePoint(cross[j].p, *p); ++j)
        if (cross[j].low == low && cross[j].high == high)
            return j;
    const UPD_Cross rec{*p, low, high};
    int place = lo;
    // The cheaper side is moved. With crossIdx 3, place 4 and 9 records, one record moves from
    // slot 3 to 2, crossIdx becomes 2 and the new record lands in slot 3.
    if (crossIdx > 0 && place - crossIdx <= CrossCount() - place) {
        // The records before the place move one slot to the front, into the
        // consumed slot before the first live record.
        for (int j = crossIdx; j < place; ++j)
            cross[j - 1] = cross[j];
        --crossIdx;
        --place;
        cross[place] = rec;
    } else {
        cross.insert(cross.begin() + place, rec);
    }
    return place;
}

int UPD_Data::P_Delete()
{
    if (evKind == EvCross && crossIdx < CrossCount()) {
        const UPD_Cross& r = cross[crossIdx];
        evPos = static_cast<int>(r.low->ord);
        // The record is used up only if its pieces are neighbours. Otherwise it stays at the head,
        // as it does for an EvSwap, until swaps have brought them together.
        if (r.low->ord + 1 == r.high->ord)
            ++crossIdx;
    }
    const int k = evPos;
    if (k < 1 || k + 1 >= ActiveCount())
        return 1;
    SAS_Seg* s = active[k];
    SAS_Seg* a = active[k + 1];
    active[k] = a;
    a->ord = k;
    active[k + 1] = s;
    s->ord = k + 1;
    // The band now reaches from the piece below the swapped pair to its upper member, so both new
    // neighbour pairs get tested for crossings.
    WidenLow(k);
    if (bandHigh && bandHigh->ord < k + 1)
        bandHigh = active[k + 1];
    return 1;
}

void UPD_Data::DropCross()
{
    cross.erase(cross.begin() + crossIdx);
}

int UPD_Data::EndEvent(int select)
{
    if (select) {
        // Of the entries ending at the head's point, the lowest in the Y
        // order goes first.
        const SYS_Point e = ends[endIdx]->end;
        int best = endIdx;
        for (int j = endIdx + 1; j < EndCount() && UpdSamePoint(ends[j]->end, e); ++j)
            if (ends[j]->ord < ends[best]->ord)
                best = j;
        if (best != endIdx) {
            SAS_Seg* w = ends[best];
            // A rotation keeps the other entries in order and puts the chosen one at the head,
            // where X_Delete and ReplaceSeg expect it.
            for (int j = best; j > endIdx; --j)
                ends[j] = ends[j - 1];
            ends[endIdx] = w;
        }
    }
    SAS_Seg* h = ends[endIdx];
    int kind = EvDelete;
    if (h->isPoly && h->cur) {
        // The chain goes on when its next step of non-zero length goes right.
        if (h->dir >= 0) {
            while (h->cur != h->last && SAS_StepDir(h->cur->Get(), (h->cur + 1)->Get()) == 0)
                ++h->cur;
            if (h->cur != h->last && SAS_StepDir(h->cur->Get(), (h->cur + 1)->Get()) == 1)
                kind = EvReplace;
        } else {
            while (h->cur != h->first && SAS_StepDir(h->cur->Get(), (h->cur - 1)->Get()) == 0)
                --h->cur;
            if (h->cur != h->first && SAS_StepDir(h->cur->Get(), (h->cur - 1)->Get()) == 1)
                kind = EvReplace;
        }
    }
    evKind = kind;
    evPiece = h;
    next = h->end;
    evPos = static_cast<int>(h->ord);
    return kind;
}

// Picks the next event without consuming it, setting evKind, evPiece, next and evPos. A null
// evPiece means the sweep is over. With check 0 a crossing of pieces that are not neighbours is
// returned as it is; with check 1 it is first broken down into swaps.
int UPD_Data::NextEvent(int check)
{
    for (;;) {
        if (endIdx == EndCount() && group.empty()) {
            evPiece = nullptr;
            next = kFar;
            evKind = EvInsert;
            return 0;
        }
        const SYS_Point E = NextEnd(), I = NextInsert(), C = NextCross();
        // At one point an end precedes an insert, and a crossing at the same x precedes an insert.
        // With an end and an insert at (10,5) and the next crossing at x 12, the end is taken
        // first.
        if (E.x < C.x && (E.x < I.x || (E.x == I.x && E.y <= I.y)))
            return EndEvent(1);
        if (I.x < C.x) {
            evKind = EvInsert;
            evPiece = group.front();
            next = I;
            return 0;
        }
        if (crossIdx >= CrossCount()) {
            // Only reached with every queue at the far point.
            evPiece = nullptr;
            next = kFar;
            evKind = EvInsert;
            return 0;
        }
        evKind = EvCross;
        {
            const UPD_Cross& r = cross[crossIdx];
            evPiece = r.low;
            next = C;
            if (r.low->ord >= 1 && r.low->ord + 1 == r.high->ord) {
                evPos = static_cast<int>(r.low->ord);
                return EvCross;
            }
        }
        if (C.x == E.x && C.y >= E.y) {
            // An end at this x goes first unless a record at this x holds its
            // piece.
            const SAS_Seg* h = ends[endIdx];
            bool involved = false;
            for (int j = crossIdx; j < CrossCount() && cross[j].p.x == C.x; ++j)
                if (cross[j].low == h || cross[j].high == h) {
                    involved = true;
                    break;
                }
            if (!involved)
                return EndEvent(0);
        }
        // The first adjacent record after non-adjacent ones at C comes first.
        for (int j = crossIdx + 1; j < CrossCount() && UpdSamePoint(cross[j].p, C); ++j) {
            const UPD_Cross& r = cross[j];
            if (r.low->ord >= 1 && r.low->ord + 1 == r.high->ord) {
                const UPD_Cross w = r;
                for (int i = j; i > crossIdx; --i)
                    cross[i] = cross[i - 1];
                cross[crossIdx] = w;
                break;
            }
        }
        const UPD_Cross& r = cross[crossIdx];
        evPiece = r.low;
        // A record whose pieces left the order or stand the wrong way round
        // is dropped.
        if (r.low->ord < 1 || r.low->ord >= r.high->ord) {
            DropCross();
            continue;
        }
        if (r.low->ord + 1 == r.high->ord || check == 0) {
            evPos = static_cast<int>(r.low->ord);
            return EvCross;
        }
        // Looks for neighbours standing the wrong way round at C. With low at 2, high at 4 and a
        // third piece between them crossing low at C, a swap at 2 brings low to 3; the record,
        // still at the head, then counts as adjacent.
        for (int p = static_cast<int>(r.low->ord); p <= r.high->ord && p < ActiveCount() - 1; ++p)
            if (SegOrderAtPoint(*active[p], *active[p + 1], C) > 0) {
                evKind = EvSwap;
                evPiece = active[p];
                evPos = p;
                return EvSwap;
            }
        DropCross();
    }
}

int UPD_Data::elsys(int i, int j, SYS_Point& p, SYS_Point* out, int)
{
    const SAS_Seg* a = active[i];
    const SAS_Seg* b = active[j];
    int n = 0;
    const int r = PieceCrossingAt(*a, *b, p, out, n, 1);
    if (r != 3)
        return r;
    // Overlapping pieces: the operand classes decide, else a vertical piece
    // reaching higher is taken as crossing.
    const int t = curTieTable[a->areaClass][b->areaClass];
    // A positive class order means the pieces stand the wrong way round, so the overlap is
    // reported like a crossing to have them exchanged.
    if (t > 0)
        return 1;
    if (t == 0 && a->kind == GeomSeg::KindVertical && a->end.y > b->end.y)
        return 1;
    return 0;
}

int UPD_Data::WriteXItem(SAS_Seg* s, SAS_Seg*)
{
    XItem* items = outList.Expand(1);
    if (!items)
        return 0;
    XItem& e = items[outPos];
    // Inserts and deletes describe the piece itself, while a crossing stores a point record linked
    // to the sweep point in data.
    if (evKind == EvInsert || evKind == EvDelete) {
        e.Set(*s, evKind);
        e.yInd = e.yDwn = 0;
        ++outPos;
        if (scan) {
            scan->UpdRange(s, ActiveCount());
        }
        return outPos;
    }
    SAS_IntPnt* rec = scan ? scan->crossPoints.NewPnt() : nullptr;
    if (rec)
        rec->Link(&sweep);
    e.data = rec;
    e.info = 0;
    e.SetOffSet(s->GetIndex(s->cur) < 0 ? 0 : s->GetIndex(s->cur));
    e.SetType(2);
    e.SetDir(s->dir >= 1 ? 1 : 0);
    e.ord = static_cast<int32_t>(s->ord);
    e.yInd = e.yDwn = 0;
    ++outPos;
    return 0;
}

// Runs the sweep once. All events at one point are handled first, then crossings are searched
// among the changed neighbours only, and the band between bandLow and bandHigh remembers which
// those are.
int UPD_Data::Update()
{
    if (!scan || inCount <= 0)
        return 0;
    const bool seek = scan->editLevel != 1;
    // An inverted band, low at the top and high at the floor, stands for no change yet.
    bandLow = active.back();
    bandHigh = Floor();
    int kind = NextEvent(1);
    evPos = 1;
    sweep = next;
    while (evPiece) {
        switch (kind) {
        case EvInsert: {
            // Y_Insert must see the old sweep point to know whether evPos can be reused, so sweep
            // is set after it. X_Insert needs the new positions, and GetSegments replaces the
            // group, so it comes last.
            evPos = Y_Insert(next);
            sweep = next;
            X_Insert();
            for (SAS_Seg* m : group)
                WriteXItem(m, nullptr);
            GetSegments();
            break;
        }
        case EvDelete:
            sweep = next;
            // Written before X_Delete, while the piece still has its position.
            WriteXItem(ends[endIdx], nullptr);
            X_Delete();
            break;
        case EvReplace:
            sweep = next;
            ReplaceSeg();
            break;
        default:
            sweep = next;
            WriteXItem(active[evPos], active[evPos + 1]);
            P_Delete();
            break;
        }
        // While more events wait at this point the neighbours are not final, so the search for
        // crossings is put off.
        kind = NextEvent(0);
        if (evPiece && UpdSamePoint(next, sweep))
            continue;
        if (seek) {
            // The floor crosses nothing: pairs start at position 1.
            const int from = std::max(1, static_cast<int>(bandLow ? bandLow->ord : 0));
            for (int i = from; i < ActiveCount() - 1; ++i) {
                const int top = std::min(static_cast<int>(bandHigh ? bandHigh->ord : 0) + 1, ActiveCount() - 1);
                if (i >= top)
                    break;
                SYS_Point c = kFar;
                if (elsys(i, i + 1, sweep, &c, 0)) {
                    crossPt = c;
                    P_Insert(active[i], active[i + 1], &crossPt);
                }
            }
        }
        // Asked again because a crossing just filed may come before the event chosen above, or lie
        // at the current point.
        kind = NextEvent(1);
        if (evPiece && UpdSamePoint(next, sweep))
            continue;
        // The sweep leaves the point: pieces of the band start here now.
        const int lo = bandLow ? static_cast<int>(bandLow->ord) : 0;
        const int hi = bandHigh ? static_cast<int>(bandHigh->ord) : 0;
        for (int i = lo + 1; i <= hi && i < ActiveCount(); ++i) {
            active[i]->start = sweep;
            active[i]->UpdMinMax();
        }
        bandLow = active.back();
        bandHigh = Floor();
    }
    // The scanner's event list becomes the output.
    XItemArr& ev = scan->events;
    ev.used = 0;
    if (outPos > 0 && ev.Expand(outPos))
        std::copy(outList.items, outList.items + outPos, ev.items);
    scan->eventCount = ev.used;
    inList.Clear();
    outList.Clear();
    outPos = 0;
    inCount = 0;
    inEvents = nullptr;
    // Without a scanner a second call returns 0 until Init supplies one.
    scan = nullptr;
    return 1;
}
