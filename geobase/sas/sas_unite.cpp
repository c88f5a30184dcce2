// The update engine's two further inputs: the union of complete scanners,
// read through their sliders in list form, swept into one target scanner;
// and the area lists, pieces taken straight from the operand geometry lists
// of the area algebra, which drives that sweep itself.
#include <algorithm>
#include <cstdlib>

#include "sas_order.h"
#include "sas_scan.h"
#include "sas_slider.h"
#include "sas_update.h"
#include "sdb_geom.h"
#include "sdb_profiler.h"

namespace {

// Area-list filter of the second and later lists: a geometry passes when it
// carries a bit of the first mask, or a bit of each of the other two.
constexpr uint32_t kUniAreaAnyMask = 0x1c800000u;
constexpr uint32_t kUniAreaPairLow = 0x600000u;
constexpr uint32_t kUniAreaPairHigh = 0x3000000u;

bool UniSamePoint(const SYS_Point& a, const SYS_Point& b)
{
    return a.x == b.x && a.y == b.y;
}

// Sweep order: x decides and y only breaks a tie, so (5,9) comes before (6,1) and after (5,2).
bool UniPointBefore(const SYS_Point& a, const SYS_Point& b)
{
    return a.x < b.x || (a.x == b.x && a.y < b.y);
}

// The engine piece an item of a source slider holds.
SAS_Seg* UniItemPiece(const SAS_YItem* it)
{
    // The item's point field is typed for a point but carries an engine piece during the union.
    // This cast is the counterpart of the one in SetSlSeg.
    return it ? reinterpret_cast<SAS_Seg*>(it->point) : nullptr;
}

bool UniHasEvents(const SAS_YSlider* sl)
{
    return sl->idx >= 0 && sl->idx < sl->evCount && sl->cur;
}

}  // namespace

// End mark on both axes. A workPt, insHead or areaNext at this x means that nothing more is to
// come there.
const SYS_Point UPD_Data::kUniteEnd(1066800000L, 1066800000L);

int UPD_Data::AddScan(SAS_Scan* s)
{
    return s ? AddSl(&s->slider) : 0;
}

// Registers the slider as the next source and returns the new count, so its slot is the result
// minus one. A null or unbound slider, a full table or a scanner already present gives 0 and
// leaves the count alone.
int UPD_Data::AddSl(SAS_YSlider* sl)
{
    if (!sl || !sl->scan)
        return 0;
    // GetElementM makes srcCount negative while a group is closed, so only its magnitude is the
    // number of sources.
    const int n = std::abs(srcCount);
    if (n >= kMaxSources)
        return 0;
    if (!slTable)
        slTable.reset(new SAS_YSlider*[kMaxSources + 1]());
    for (int j = 0; j < n; ++j) {
        const SAS_YSlider* o = slTable[j];
        if (o && (o == sl || o->scan == sl->scan))
            return 0;
    }
    // A slider bound before its scanner's last load is bound again, with the
    // list data its replay needs.
    if (sl->evCount != sl->scan->eventCount) {
        sl->Init(sl->scan);
        sl->MakeListData();
    }
    sl->GetFirstL();
    // spare2 counts the pieces drawn from this source that have not yet been released with a
    // group. SetSlSeg raises it and GetSegmentsM lowers it.
    sl->spare2 = 0;
    slTable[n] = sl;
    srcCount = n + 1;
    return srcCount;
}

// Prepares the sweep from the sources already added and returns the sum of their event counts, 0
// when there is nothing to sweep. The target's box and maxDepth grow to cover the other sources.
int UPD_Data::InitLink()
{
    // Held across Init and written back, so the sources counted before this call still count after
    // it.
    const int n = srcCount;
    Init(nullptr);
    srcCount = n;
    if (n <= 0 || !slTable)
        return 0;
    long sum = 0;
    for (int j = 0; j < n; ++j) {
        const SAS_YSlider* sl = slTable[j];
        if (!sl)
            continue;
        sum += sl->evCount;
        SAS_Scan* s = sl->scan;
        // The target may be one of its own sources. Its events are counted above, but its box
        // needs no merging with itself.
        if (uniTarget && s && s != uniTarget) {
            uniTarget->xmin = std::min(uniTarget->xmin, s->xmin);
            uniTarget->ymin = std::min(uniTarget->ymin, s->ymin);
            uniTarget->xmax = std::max(uniTarget->xmax, s->xmax);
            uniTarget->ymax = std::max(uniTarget->ymax, s->ymax);
            uniTarget->maxDepth = std::max(uniTarget->maxDepth, s->maxDepth);
        }
    }
    scan = uniTarget;
    if (sum == 0)
        return 0;
    outPos = 0;
    outList.Clear();
    // Reserves room for as many output items as there are input events, for instance 65 for
    // sources of 40 and 25, then marks the list empty.
    if (outList.Expand(static_cast<int>(sum)))
        outList.used = 0;
    inCount = static_cast<int>(sum);
    return static_cast<int>(sum);
}

int UPD_Data::GetStart()
{
    GetSegmentsM();
    return static_cast<int>(group.size());
}

SAS_Seg* UPD_Data::GetSlSeg(SAS_YSlider* sl, int item)
{
    if (!sl)
        return nullptr;
    // curItem is left on the item found. Callers reach the piece above through curItem->next, so
    // they must do that before the next GetSlSeg call replaces it.
    curItem = sl->YItem(item);
    return UniItemPiece(curItem);
}

// Turns the source's current event into an engine piece and steps the slider past it. Callers
// first check that the event is of type 0. A null result leaves the slider where it was.
SAS_Seg* UPD_Data::SetSlSeg(SAS_YSlider* sl, int i)
{
    if (!UniHasEvents(sl))
        return nullptr;
    // Kept in a local because GetNextL moves on, while yInd of this event is still needed below.
    XItem* e = sl->cur;
    SAS_Seg* s = InputPiece(e);
    if (!s)
        return nullptr;
    s->ord = -1;
    // One above the slot, so slot 2 gives mark 3. UniteSeekCrossings compares marks to tell pieces
    // of one source from those of another.
    s->mark = i + 1;
    // Remembers the Y item of the piece drawn last, through which CompSlSegs and GetElementM find
    // that piece again.
    sl->clearFlag = e->yInd;
    // Links the chain's item above yDwn and steps on.
    sl->GetNextL();
    ++sl->spare2;
    sl->YItem(e->yInd)->point = reinterpret_cast<SYS_Point*>(s);
    return s;
}

void UPD_Data::UniteReplayDeletes(SAS_YSlider* sl)
{
    while (UniHasEvents(sl) && sl->cur->GetType() == 1)
        sl->GetNextL();
}

// Steps the source to its next insert, replaying deletes and handing crossings to the engine on
// the way. workPt ends at the new piece's start, or at kUniteEnd when the events run out.
SAS_Seg* UPD_Data::PushInsert(SAS_YSlider* sl, int i)
{
    if (!sl)
        return nullptr;
    while (UniHasEvents(sl)) {
        XItem* e = sl->cur;
        const int t = e->GetType();
        if (t == 0) {
            SAS_Seg* s = SetSlSeg(sl, i);
            if (s)
                sl->workPt = s->start;
            return s;
        }
        if (t == 2) {
            // The source's own crossing: the pieces of the event's item and
            // of the item above it. The point is copied, as the engine may
            // move it and the source's record stays as it is.
            SAS_Seg* low = GetSlSeg(sl, e->yInd);
            SAS_Seg* high = curItem ? UniItemPiece(sl->YItem(curItem->next)) : nullptr;
            SYS_Point p = e->GetPnt();
            if (low && high)
                P_Insert(low, high, &p);
        }
        // Steps only after the crossing's two pieces were read, since they are looked up in the
        // chain as it stands before this event.
        sl->GetNextL();
    }
    sl->workPt = kUniteEnd;
    return nullptr;
}

// Negative when a goes first. Order is by waiting point, then by the next event other than a
// delete: a crossing leads, a source without events comes last, and otherwise the pieces' order at
// the point decides.
int UPD_Data::CompSlSegs(SAS_YSlider* a, SAS_YSlider* b, int, int)
{
    if (a->workPt.x != b->workPt.x)
        return a->workPt.x < b->workPt.x ? -1 : 1;
    if (a->workPt.y != b->workPt.y)
        return a->workPt.y < b->workPt.y ? -1 : 1;
    // Comparing moves the sliders: deletes are replayed here so that the event behind them can be
    // judged.
    UniteReplayDeletes(a);
    UniteReplayDeletes(b);
    if (!UniHasEvents(a))
        return UniHasEvents(b) ? 1 : 0;
    if (!UniHasEvents(b))
        return -1;
    const int ta = a->cur->GetType();
    const int tb = b->cur->GetType();
    if (ta == 2) {
        if (tb != 2)
            return -1;
        SAS_Seg* al = GetSlSeg(a, a->cur->yInd);
        SAS_Seg* ah = curItem ? UniItemPiece(a->YItem(curItem->next)) : nullptr;
        SAS_Seg* bl = GetSlSeg(b, b->cur->yInd);
        SAS_Seg* bh = curItem ? UniItemPiece(b->YItem(curItem->next)) : nullptr;
        // Of two crossings, one whose pieces are already neighbours in the Y order, such as ord 4
        // and 5, goes first.
        if (al && ah && al->ord + 1 == ah->ord)
            return -1;
        if (bl && bh && bl->ord + 1 == bh->ord)
            return 1;
        if (al && bl && al->ord < bl->ord)
            return -1;
        return 1;
    }
    if (tb == 2)
        return 1;
    SAS_Seg* pa = GetSlSeg(a, static_cast<int>(a->clearFlag));
    SAS_Seg* pb = GetSlSeg(b, static_cast<int>(b->clearFlag));
    if (!pa || !pb)
        return pa ? -1 : 1;
    // A tie counts as a before b, so in GetElementM's loop the later slot wins it.
    return SegOrderAtPoint(*pa, *pb, a->workPt) > 0 ? 1 : -1;
}

// Picks the next piece of the current insert group, or null when the group is complete. The first
// piece picked fixes insHead, and the others must start at that point.
SAS_Seg* UPD_Data::GetElementM()
{
    if (srcCount < 1 || !slTable)
        return nullptr;
    int c = -1;
    for (int j = 0; j < srcCount; ++j) {
        SAS_YSlider* sl = slTable[j];
        if (!sl || sl->workPt.x == kUniteEnd.x)
            continue;
        if (c < 0 || CompSlSegs(sl, slTable[c], j, c) < 0)
            c = j;
    }
    if (c < 0)
        return nullptr;
    SAS_YSlider* sl = slTable[c];
    SAS_Seg* s = GetSlSeg(sl, static_cast<int>(sl->clearFlag));
    if (!s)
        return nullptr;
    s->ord = 0;
    // A piece starting elsewhere stays with its source, whose workPt is unchanged, and is picked
    // for a later group.
    if (insHeadSet && !UniSamePoint(s->start, insHead))
        return nullptr;
    if (!insHeadSet) {
        insHead = s->start;
        insHeadSet = 1;
    }
    UniteReplayDeletes(sl);
    if (!UniHasEvents(sl)) {
        slTable[c] = nullptr;
    } else if (sl->cur->GetType() != 0) {
        // Its crossings and deletes wait until every piece it made is in the
        // Y order: the group closes here.
        sl->workPt.x = kUniteEnd.x;
        // The negative count makes the next GetElementM call return null at once. GetSegmentsM
        // turns it positive again.
        srcCount = -srcCount;
    } else {
        SAS_Seg* t = SetSlSeg(sl, c);
        // The source's next piece may start at the same point, in which case it can join this
        // group too.
        sl->workPt = t ? t->start : kUniteEnd;
    }
    return s;
}

// Releases the last group, then gathers the next. It must run after the old group entered the Y
// order, because PushInsert may then hand over crossings between those pieces.
int UPD_Data::GetSegmentsM()
{
    for (int m = static_cast<int>(group.size()) - 1; m >= 0; --m) {
        // Example: a source gave two pieces to the group and has drawn a third further on. spare2
        // falls from 3 to 1, so the third piece waits and PushInsert is not called.
        const long k = group[m]->mark;
        if (slTable && k >= 1 && k <= kMaxSources && slTable[k - 1])
            --slTable[k - 1]->spare2;
    }
    group.clear();
    if (srcCount < 0)
        srcCount = -srcCount;
    for (int j = 0; slTable && j < srcCount; ++j) {
        SAS_YSlider* sl = slTable[j];
        if (sl && sl->spare2 == 0 && !PushInsert(sl, j))
            slTable[j] = nullptr;
    }
    insHeadSet = 0;
    while (SAS_Seg* s = GetElementM()) {
        // In order at the point: the choice among sources also prefers one
        // whose next event is a crossing, and Y_Insert keeps the members'
        // order among themselves.
        size_t pos = group.size();
        group.push_back(s);
        // The strict comparison leaves pieces of equal order as they arrived.
        while (pos > 0 && SegOrderAtPoint(*s, *group[pos - 1], s->start) < 0) {
            group[pos] = group[pos - 1];
            --pos;
        }
        group[pos] = s;
    }
    if (group.empty()) {
        // With no piece left, insHead goes to the end mark instead of keeping the last group's
        // point.
        insHead = kUniteEnd;
        insHeadSet = 1;
    }
    return 0;
}

// Tests neighbours around the pieces touched at the sweep point. With bandLow at ord 3 and
// bandHigh at 5, the pairs are 3-4, 4-5 and 5-6, as far as active reaches.
void UPD_Data::UniteSeekCrossings()
{
    const int from = std::max(1, static_cast<int>(bandLow ? bandLow->ord : 0));
    for (int i = from; i < ActiveCount() - 1; ++i) {
        const int top = std::min(static_cast<int>(bandHigh ? bandHigh->ord : 0) + 1, ActiveCount() - 1);
        if (i >= top)
            break;
        // A source's own crossings come from its events.
        if (active[i]->mark == active[i + 1]->mark)
            continue;
        SYS_Point c = kFar;
        if (elsys(i, i + 1, sweep, &c, 0)) {
            crossPt = c;
            P_Insert(active[i], active[i + 1], &crossPt);
        }
    }
}

// Sweeps the sources added by AddScan or AddSl and stores the result in target. It returns 1 in
// every case; without input events the target ends up with none.
int UPD_Data::UniteScan(SAS_Scan* target)
{
    uniTarget = target;
    scan = target;
    short stat = 0;
    Statist::Start("UniteScan", stat, 0);
    if (InitLink() > 0 && target) {
        GetStart();
        // Low end at the top and high end at the floor make an empty band, so the restart loop
        // below touches nothing until the band has been widened.
        bandLow = active.back();
        bandHigh = Floor();
        int kind = NextEvent(1);
        evPos = 1;
        sweep = next;
        while (evPiece) {
            bool crossed = false;
            switch (kind) {
            case EvInsert:
                evPos = Y_Insert(next);
                sweep = next;
                X_Insert();
                for (SAS_Seg* m : group)
                    WriteXItem(m, nullptr);
                // Comes last in this case because it empties group, which the writes above still
                // read.
                GetSegmentsM();
                break;
            case EvDelete:
                sweep = next;
                // Written before X_Delete, while ends[endIdx] is still the ending piece.
                WriteXItem(ends[endIdx], nullptr);
                X_Delete();
                break;
            case EvReplace:
                sweep = next;
                ReplaceSeg();
                break;
            default:
                sweep = next;
                // The pair is written before P_Delete handles the crossing, so it is recorded in
                // the order it had on arrival.
                WriteXItem(active[evPos], active[evPos + 1]);
                P_Delete();
                crossed = kind == EvCross;
                break;
            }
            // Other events at the same point are handled before neighbours are tested. A crossing
            // goes straight to the search.
            if (!crossed) {
                kind = NextEvent(0);
                if (evPiece && UniSamePoint(next, sweep))
                    continue;
            }
            UniteSeekCrossings();
            // Asked again because the search may have queued a crossing. If it lies at the sweep
            // point, the band stays open for it.
            kind = NextEvent(1);
            if (evPiece && UniSamePoint(next, sweep))
                continue;
            const int lo = bandLow ? static_cast<int>(bandLow->ord) : 0;
            const int hi = bandHigh ? static_cast<int>(bandHigh->ord) : 0;
            // The point is finished, so the pieces in the band now begin there. With lo 3 and hi 5
            // these are entries 4 and 5, as bandLow is the piece below the band.
            for (int i = lo + 1; i <= hi && i < ActiveCount(); ++i) {
                active[i]->start = sweep;
                active[i]->UpdMinMax();
            }
            bandLow = active.back();
            bandHigh = Floor();
        }
    }
    if (target) {
        XItemArr& ev = target->events;
        // Replaced only now, after the sweep wrote to outList, so a target that is also a source
        // could be read to its end.
        ev.used = 0;
        if (outPos > 0 && ev.Expand(outPos))
            std::copy(outList.items, outList.items + outPos, ev.items);
        target->eventCount = ev.used;
        SAS_Scan::CorrectGeomMask(target);
        target->editLevel = 0;
        target->slider.Init(target);
        target->slider.MakeListData();
        target->slider.GetFirstL();
    }
    // The sources' items held engine pieces: they are cleared so that no
    // query of a source reads one.
    const SAS_YSlider* own = target ? &target->slider : nullptr;
    for (int j = 0; slTable && j <= kMaxSources; ++j) {
        // The target's own slider was just bound to the new events and must keep its list data.
        if (slTable[j] && slTable[j] != own)
            slTable[j]->ClearClipData();
        slTable[j] = nullptr;
    }
    inList.Clear();
    outList.Clear();
    inCount = 0;
    outPos = 0;
    inEvents = nullptr;
    scan = nullptr;
    uniTarget = nullptr;
    srcCount = 0;
    Statist::End(stat, 0);
    return 1;
}

// Binds list k to its first geometry and lowers areaNext to that start point if it is earlier, so
// areaNext ends as the least over the lists set. Returns 0 for a bad k or an empty list.
int UPD_Data::SetAreaList(int k, DBD_GeomHdr* first)
{
    if (k < 0 || k >= kMaxSources)
        return 0;
    if (static_cast<int>(areaLists.size()) <= k)
        areaLists.resize(static_cast<size_t>(k) + 1);
    ODB_PolyGeomIter& it = areaLists[static_cast<size_t>(k)];
    it.SetParent(first ? &first->GetNode() : nullptr);
    if (it.IsValid() && UniPointBefore(it.GetPoint(), areaNext))
        areaNext = it.GetPoint();
    return it.GetParent() ? 1 : 0;
}

int UPD_Data::UniteAreaMoveOn(int k)
{
    ODB_PolyGeomIter& it = areaLists[static_cast<size_t>(k)];
    DBD_GeomHdr* g = it.GetParent();
    DBD_GeomHdr* n = g ? DBM_Addr<DBD_GeomHdr>(g->GetScanNextRef()) : nullptr;
    it.SetParent(n ? &n->GetNode() : nullptr);
    return it.GetParent() ? 1 : 0;
}

// Gathers the pieces starting at areaNext and finds the following start point in the same pass.
// Only the head of each list is looked at, so lists must be sorted by start point. Heads at (5,2),
// (5,2) and (7,1) give a group from the first two lists, and (7,1) becomes a candidate for
// areaNext.
int UPD_Data::GetSegmentsA()
{
    group.clear();
    insHead = areaNext;
    insHeadSet = 1;
    areaNext = kUniteEnd;
    lookAhead = nullptr;
    if (insHead.x >= kUniteEnd.x)
        return 0;
    // SetAreaList does not change srcCount, so a list takes part only if srcCount covers its slot.
    const int lists = std::min(std::abs(srcCount), static_cast<int>(areaLists.size()));
    for (int k = 0; k < lists; ++k) {
        ODB_PolyGeomIter& it = areaLists[static_cast<size_t>(k)];
        while (DBD_GeomHdr* g = it.GetParent()) {
            const uint32_t f = g->GetData()->GetFlags();
            // List 0 is exempt. Flags 0x01200000 pass through the pair, with 0x200000 in the low
            // mask and 0x1000000 in the high one, while 0x600000 alone is skipped.
            if (k >= 1 && !(f & kUniAreaAnyMask) && !((f & kUniAreaPairLow) && (f & kUniAreaPairHigh))) {
                UniteAreaMoveOn(k);
                continue;
            }
            if (!it.IsValid())
                break;
            const SYS_Point p = it.GetPoint();
            if (!UniSamePoint(p, insHead)) {
                if (UniPointBefore(p, areaNext))
                    areaNext = p;
                break;
            }
            SAS_Seg* s = NewRecord();
            if (!s)
                break;
            *s = SAS_Seg();
            s->Set(it);
            s->mark = k + 1;
            s->ord = 0;
            s->areaClass = static_cast<short>(SAS_AreaClass(f, s->dir));
            s->updFlag = 0;
            // In order at the point: members it lies below move up.
            int pos = static_cast<int>(group.size());
            group.push_back(s);
            while (pos > 0 && SegOrderAtPoint(*s, *group[static_cast<size_t>(pos) - 1], insHead) < 0) {
                group[static_cast<size_t>(pos)] = group[static_cast<size_t>(pos) - 1];
                --pos;
            }
            group[static_cast<size_t>(pos)] = s;
            UniteAreaMoveOn(k);
        }
    }
    return static_cast<int>(group.size());
}
