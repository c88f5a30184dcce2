// Y slider and its active list.
#include "sas_slider.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "sas_order.h"
#include "sas_scan.h"

// ---------------------------------------------------------------------------
// V_Line

namespace {

// Replays a scanner's events to keep the list of items active at a sweep position, and answers
// which of them lie below and above a point. V_Line stores the items in fixed slots, with slot 0
// as head, and orders them in two ways: an array of slot numbers by position, or a ring of next
// and prev links. The order form needs only an event's position; the linked form, in the methods
// ending in L or LP, needs the slot numbers that MakeListData has written into the events. At
// index idx the events before idx have been applied, so a step forward applies one and a step back
// undoes one. Linked edits mark the array stale and MakeVector rebuilds it, but edits of the array
// do not update the links.
XItem* SldFreeLink(int32_t slot)
{
    return reinterpret_cast<XItem*>(static_cast<intptr_t>(slot));
}

// A freed slot has no event, so its event field carries the number of the next free slot; 0 ends
// the chain, as the head slot is not freed.
int32_t SldFreeSlot(const XItem* e)
{
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(e));
}

}  // namespace

V_Line::~V_Line()
{
    Free();
}

// One block holds capacity items followed by capacity order numbers. The head counts as an entry,
// so an empty list has count 1 and n items need n + 1 slots.
int V_Line::Init(int n)
{
    if (n < 0)
        n = 0;
    if (!block || capacity < n + 1) {
        std::free(block);
        capacity = n + 50;
        block = std::malloc(static_cast<size_t>(capacity) * (sizeof(SAS_YItem) + sizeof(int32_t)));
        items = static_cast<SAS_YItem*>(block);
        order = reinterpret_cast<int32_t*>(items + capacity);
    }
    std::memset(block, 0, static_cast<size_t>(capacity) * (sizeof(SAS_YItem) + sizeof(int32_t)));
    count = 1;
    freeHead = 0;
    orderValid = 1;
    order[0] = 0;
    return 1;
}

void V_Line::Free()
{
    std::free(block);
    block = nullptr;
    items = nullptr;
    cursor = nullptr;
    order = nullptr;
    work = freeHead = count = capacity = 0;
    orderValid = 1;
}

// Keeps the block and the old links. The linked form must also reset the head, which EmptyLinked
// does.
void V_Line::DeleteAll()
{
    freeHead = 0;
    orderValid = 1;
    count = 1;
}

// The list outgrew the depth the load counted: the block is doubled.
int V_Line::Grow()
{
    // Slot numbers stay valid but the items move, so a SAS_YItem pointer taken before a growth
    // must be fetched again. On failure the old block stays in use.
    const int32_t cap = capacity < 25 ? 50 : capacity * 2;
    void* b = std::malloc(static_cast<size_t>(cap) * (sizeof(SAS_YItem) + sizeof(int32_t)));
    if (!b)
        return 0;
    std::memset(b, 0, static_cast<size_t>(cap) * (sizeof(SAS_YItem) + sizeof(int32_t)));
    SAS_YItem* it = static_cast<SAS_YItem*>(b);
    int32_t* ord = reinterpret_cast<int32_t*>(it + cap);
    if (block) {
        std::memcpy(it, items, static_cast<size_t>(capacity) * sizeof(SAS_YItem));
        // The order numbers start behind the last item, so a larger capacity shifts them and they
        // need a copy of their own.
        std::memcpy(ord, order, static_cast<size_t>(capacity) * sizeof(int32_t));
    }
    std::free(block);
    block = b;
    items = it;
    order = ord;
    capacity = cap;
    return 1;
}

void V_Line::MakeVector()
{
    if (orderValid)
        return;
    order[0] = 0;
    int32_t s = items[0].next;
    // Stops at the head or after count entries, so a ring longer than count cannot write past the
    // array.
    for (int k = 1; k < count && s; ++k) {
        order[k] = s;
        s = items[s].next;
    }
    orderValid = 1;
}

SAS_YItem* V_Line::GetItem(int pos)
{
    MakeVector();
    return items + order[pos];
}

int V_Line::TakeSlot()
{
    if (freeHead) {
        const int32_t s = freeHead;
        freeHead = SldFreeSlot(items[s].event);
        return s;
    }
    if (count >= capacity && !Grow())
        return 0;
    // With no freed slot, slots 1 to count - 1 are all in use, which makes count the next unused
    // one.
    return count;
}

SAS_YItem* V_Line::CreateItem(int pos)
{
    MakeVector();
    // Checked even when a freed slot can be reused, because the order array still gets one entry
    // longer.
    if (count + 1 > capacity && !Grow())
        return nullptr;
    const int s = TakeSlot();
    if (!s)
        return nullptr;
    // Opens a gap at pos: order {0, 4, 2} with pos 2 and new slot 3 becomes {0, 4, 3, 2}.
    std::memmove(order + pos + 1, order + pos, static_cast<size_t>(count - pos) * sizeof(int32_t));
    order[pos] = s;
    ++count;
    SAS_YItem* it = items + s;
    it->point = nullptr;
    // On a reused slot this field still holds the free chain link, which TakeSlot has already
    // read.
    it->event = nullptr;
    return it;
}

int V_Line::Delete(int pos, SAS_Scan*)
{
    MakeVector();
    const int32_t s = order[pos];
    // Overwrites the event, so a caller that needs it must read it before the delete.
    items[s].event = SldFreeLink(freeHead);
    freeHead = s;
    std::memmove(order + pos, order + pos + 1, static_cast<size_t>(count - pos - 1) * sizeof(int32_t));
    --count;
    return pos;
}

// Exchanges pos with the position above it, so pos + 1 must be in the list too.
int V_Line::Swap(int pos)
{
    MakeVector();
    const int32_t t = order[pos];
    order[pos] = order[pos + 1];
    order[pos + 1] = t;
    return pos;
}

SAS_YItem* V_Line::GetPrev(const SAS_YItem* it) const
{
    return it && it->prev ? items + it->prev : nullptr;
}

SAS_YItem* V_Line::GetNext(const SAS_YItem* it) const
{
    return it && it->next ? items + it->next : nullptr;
}

// Derives prev from next in one walk. For the ring 0, 3, 5 it sets prev of 3 to 0, of 5 to 3 and
// of the head to 5, so the head leads to the top item.
void V_Line::MakePrevList()
{
    int32_t s = 0;
    for (int k = 0; k < count; ++k) {
        const int32_t n = items[s].next;
        items[n].prev = s;
        s = n;
        if (!s)
            break;
    }
}

// Returns 1 if prev mirrors next along the walk and the ring is back at the head after count
// steps.
int V_Line::CheckLP() const
{
    int32_t s = 0;
    for (int k = 0; k < count; ++k) {
        const int32_t n = items[s].next;
        if (items[n].prev != s)
            return 0;
        s = n;
    }
    return s == 0;
}

// Slot i is chosen by the caller and d is its neighbour below. The free chain is not consulted,
// since the events already name their slots.
void V_Line::LinkInsert(int i, int d, XItem* e, int keepPrev)
{
    SAS_YItem& I = items[i];
    SAS_YItem& D = items[d];
    I.event = e;
    I.next = D.next;
    D.next = i;
    if (keepPrev) {
        I.prev = d;
        items[I.next].prev = i;
    }
    ++count;
    orderValid = 0;
}

// d must be the item directly below i. The removed slot keeps its event and links; CollectGeom
// later clears such leftovers.
void V_Line::LinkDelete(int i, int d, int keepPrev)
{
    items[d].next = items[i].next;
    if (keepPrev)
        items[items[i].next].prev = d;
    --count;
    orderValid = 0;
}

// Turns d, a, b, c into d, b, a, c. The link from b to c is read before b is pointed at a, or c
// would be lost. Doing it twice restores the ring, so a step back can use it as well.
void V_Line::LinkSwap(int d, int keepPrev)
{
    SAS_YItem& D = items[d];
    const int32_t a = D.next;
    const int32_t b = items[a].next;
    D.next = b;
    items[a].next = items[b].next;
    items[b].next = a;
    if (keepPrev) {
        items[b].prev = d;
        items[a].prev = b;
        items[items[a].next].prev = a;
    }
    orderValid = 0;
}

int SAS_YItem::GetSeg(SAS_Seg& s, const SYS_Point* p) const
{
    s.SetItem(event, nullptr);
    if (p)
        s.GoToX(p->x);
    return 1;
}

// ---------------------------------------------------------------------------
// SAS_YSlider

SAS_YSlider::SAS_YSlider()
    : workPt(0, 0), cur(nullptr), idx(-1), evCount(0), above(0), work2(0), spare1(0), lastType(0), lastOrd(0),
      clearFlag(0), spare2(0), item(nullptr), scan(nullptr)
{
}

SAS_YSlider::SAS_YSlider(SAS_Scan* s) : SAS_YSlider()
{
    Init(s);
}

SAS_YSlider::SAS_YSlider(const SAS_YSlider* other) : SAS_YSlider()
{
    SetSld(other);
}

SAS_YSlider::~SAS_YSlider()
{
    Clear();
    line.Free();
}

// Gives up the count held on the scanner but keeps the block, so a following Init can reuse it.
void SAS_YSlider::Clear()
{
    clearFlag = 1;
    line.DeleteAll();
    cur = nullptr;
    idx = -1;
    if (scan) {
        --scan->sliderRefs;
        scan = nullptr;
    }
}

// Takes evCount and maxDepth as they are now, so a scanner must be loaded first and the slider set
// up again after a new load.
void SAS_YSlider::Init(SAS_Scan* s)
{
    Clear();
    if (!s)
        return;
    scan = s;
    ++s->sliderRefs;
    evCount = s->eventCount;
    line.Init(static_cast<int>(s->maxDepth));
    GetFirst();
}

int SAS_YSlider::SetSld(const SAS_YSlider* o)
{
    if (!o)
        return 0;
    if (o->scan != scan) {
        if (scan)
            --scan->sliderRefs;
        if (o->scan)
            ++o->scan->sliderRefs;
    }
    // Holds on to this slider's own block while line is overwritten with the other slider's
    // fields.
    V_Line own = line;
    const size_t bytes = static_cast<size_t>(o->line.capacity) * (sizeof(SAS_YItem) + sizeof(int32_t));
    workPt = o->workPt;
    cur = o->cur;
    idx = o->idx;
    evCount = o->evCount;
    above = o->above;
    work2 = o->work2;
    spare1 = o->spare1;
    lastType = o->lastType;
    lastOrd = o->lastOrd;
    clearFlag = o->clearFlag;
    spare2 = o->spare2;
    scan = o->scan;
    // The list storage is copied into this slider's own block.
    if (!own.block || own.capacity < o->line.capacity) {
        own.Free();
        own.capacity = o->line.capacity;
        own.block = o->line.capacity ? std::malloc(bytes) : nullptr;
    }
    line = o->line;
    line.block = own.block;
    line.capacity = own.capacity;
    line.items = static_cast<SAS_YItem*>(own.block);
    // Placed by this block's capacity, not the source's: with 100 slots here and 60 there, order
    // begins after item 100. That is why the two arrays are copied separately below.
    line.order = line.items ? reinterpret_cast<int32_t*>(line.items + line.capacity) : nullptr;
    if (line.items && o->line.items) {
        std::memcpy(line.items, o->line.items, static_cast<size_t>(o->line.capacity) * sizeof(SAS_YItem));
        std::memcpy(line.order, o->line.order, static_cast<size_t>(o->line.capacity) * sizeof(int32_t));
    }
    // Pointers into the other block are carried over as an offset from its first item.
    line.cursor = o->line.cursor && o->line.items ? line.items + (o->line.cursor - o->line.items) : nullptr;
    item = o->item && o->line.items ? line.items + (o->item - o->line.items) : nullptr;
    // Without this the destructor of own would free the block that line now uses.
    own.block = nullptr;  // now owned by line
    own.capacity = 0;
    return 1;
}

XItem* SAS_YSlider::Event(long i) const
{
    return scan && scan->events.items ? scan->events.items + i : nullptr;
}

int SAS_YSlider::Xind(long x, int lo, int hi, int side) const
{
    return scan ? scan->Xind(x, lo, hi, side) : lo;
}

int SAS_YSlider::GetFirst()
{
    line.DeleteAll();
    idx = 0;
    cur = Event(0);
    return line.count;
}

// Past the last event everything inserted has been deleted again, so the end is reached with an
// empty list and no replay.
int SAS_YSlider::GetLast()
{
    line.DeleteAll();
    idx = evCount;
    cur = Event(evCount);
    return line.count;
}

// Undoing turns an insert into a delete and the reverse, at the same position; a swap is its own
// inverse. An undone delete puts the delete event itself into the list.
void SAS_YSlider::Apply(XItem* e, int back)
{
    const int ord = e->ord;
    int type = e->GetType();
    if (back && type < 2)
        type = 1 - type;
    if (type == 0) {
        item = line.CreateItem(ord);
        if (item)
            item->event = e;
    } else if (type == 1) {
        item = line.GetItem(ord);
        line.Delete(ord);
    } else {
        line.Swap(ord);
        item = line.GetItem(ord);
    }
    lastOrd = ord;
}

// Returns the position touched, counted from 1, or 0 when there is no event left to apply.
int SAS_YSlider::GetNext()
{
    if (!scan || idx < 0 || idx >= evCount)
        return 0;
    XItem* e = Event(idx);
    Apply(e, 0);
    lastType = e->GetType();
    ++idx;
    cur = Event(idx);
    return e->ord;
}

int SAS_YSlider::GetPrev()
{
    if (!scan || idx <= 0)
        return 0;
    --idx;
    cur = Event(idx);
    Apply(cur, 1);
    lastType = cur->GetType();
    return cur->ord;
}

// Clamps id to 0 and evCount, then steps. From 7 to 4 it undoes events 6, 5 and 4, leaving events
// 0 to 3 applied.
void SAS_YSlider::GoId(int id)
{
    if (!scan)
        return;
    if (id < 0)
        id = 0;
    if (id > evCount)
        id = static_cast<int>(evCount);
    if (idx < 0)
        GetFirst();
    while (idx < id)
        GetNext();
    while (idx > id)
        GetPrev();
}

long SAS_YSlider::GoX(long x)
{
    GoId(Xind(x, 0, static_cast<int>(evCount) - 1, 0));
    return idx;
}

int SAS_YSlider::Insert(XItem* e, const SYS_Point*)
{
    item = line.CreateItem(e->ord);
    if (item)
        item->event = e;
    return e->ord;
}

int SAS_YSlider::Delete(int pos)
{
    return line.Delete(pos);
}

int SAS_YSlider::Swap(int pos, const SYS_Point*)
{
    return line.Swap(pos);
}

// Exchanges the event in place; the order is not touched, so the new one must belong at the same
// position.
int SAS_YSlider::Replace(XItem* e, const SYS_Point*)
{
    line.GetItem(e->ord)->event = e;
    return e->ord;
}

// ---------------------------------------------------------------------------
// Linked form

void SAS_YSlider::EmptyLinked()
{
    line.DeleteAll();
    if (line.items) {
        // The head pointing at itself is the empty ring.
        line.items[0].next = 0;
        line.items[0].prev = 0;
    }
    line.orderValid = 0;
}

long SAS_YSlider::GetFirstL()
{
    EmptyLinked();
    idx = 0;
    cur = Event(0);
    return evCount;
}

int SAS_YSlider::GetLastL()
{
    EmptyLinked();
    idx = evCount;
    cur = Event(evCount);
    return 1;
}

void SAS_YSlider::ApplyL(XItem* e, int back, int keepPrev)
{
    int type = e->GetType();
    if (back && type < 2)
        type = 1 - type;
    if (type == 0)
        line.LinkInsert(e->yInd, e->yDwn, e, keepPrev);
    else if (type == 1)
        line.LinkDelete(e->yInd, e->yDwn, keepPrev);
    else
        line.LinkSwap(e->yDwn, keepPrev);
    item = line.YItem(e->yInd);
    lastOrd = e->ord;
}

int SAS_YSlider::StepL(int keepPrev)
{
    if (!scan || idx < 0 || idx >= evCount)
        return 0;
    XItem* e = Event(idx);
    ApplyL(e, 0, keepPrev);
    lastType = e->GetType();
    ++idx;
    cur = Event(idx);
    return 1;
}

int SAS_YSlider::StepBackL(int keepPrev)
{
    if (!scan || idx <= 0)
        return 0;
    --idx;
    cur = Event(idx);
    ApplyL(cur, 1, keepPrev);
    lastType = cur->GetType();
    return cur->ord;
}

int SAS_YSlider::GetNextL()
{
    return StepL(0);
}

int SAS_YSlider::GetPrevL()
{
    return StepBackL(0);
}

// Keeps prev correct only if it was correct before: start from an empty ring, or call MakePrevList
// after steps made without it.
int SAS_YSlider::GetNextLP()
{
    return StepL(1);
}

int SAS_YSlider::GetPrevLP()
{
    return StepBackL(1);
}

// An id outside 0 to evCount - 1 jumps to the start or end with an empty ring and returns 0; other
// ids are reached by stepping and return 1.
int SAS_YSlider::GoIdL(int id)
{
    if (!scan)
        return 0;
    if (id < 0) {
        GetFirstL();
        return 0;
    }
    if (id >= evCount) {
        GetLastL();
        return 0;
    }
    if (idx < 0)
        GetFirstL();
    while (idx < id)
        StepL(0);
    while (idx > id)
        StepBackL(0);
    line.orderValid = 0;
    return 1;
}

long SAS_YSlider::GoXL(long x)
{
    GoIdL(Xind(x, 0, static_cast<int>(evCount) - 1, 0));
    return idx;
}

// Replays the events once in the order form to find the slots that the linked form needs, so their
// ord values must be final. Insert A at 1 gets slot 1 over 0, insert B at 1 gets slot 2 over 0,
// and the delete of A at 2 records slot 1 over 2.
void SAS_YSlider::MakeListData()
{
    if (!scan)
        return;
    GetFirstL();
    line.DeleteAll();
    line.order[0] = 0;
    for (long i = 0; i < evCount; ++i) {
        XItem* e = Event(i);
        const int ord = e->ord;
        if (e->GetType() == 0) {
            // An insert has no slot until it is applied, and applying it may move the order array,
            // so the numbers are read afterwards. Deletes and swaps are read first, while the item
            // still stands at ord.
            Apply(e, 0);
            e->yInd = line.order[ord];
            e->yDwn = line.order[ord - 1];
        } else {
            e->yInd = line.order[ord];
            e->yDwn = line.order[ord - 1];
            Apply(e, 0);
        }
        lastType = e->GetType();
    }
    idx = evCount;
    cur = Event(evCount);
    line.orderValid = 1;
}

SAS_YItem* SAS_YSlider::GetNext(SAS_YItem* it)
{
    return line.YItem(it ? it->next : line.items[0].next);
}

// A null item starts from the top of the list, which needs the prev links to be kept.
SAS_YItem* SAS_YSlider::GetPrev(SAS_YItem* it)
{
    return line.YItem(it ? it->prev : line.items[0].prev);
}

int SAS_YSlider::GetSeg(SAS_Seg& s, int pos, const SYS_Point* p)
{
    return line.GetItem(pos)->GetSeg(s, p);
}

void SAS_YSlider::ClearClipData()
{
    for (int s = 1; s < line.capacity; ++s) {
        line.items[s].point = nullptr;
        line.items[s].clipLow = 0;
        line.items[s].clipHigh = 0;
    }
}

// ---------------------------------------------------------------------------
// Queries

int SAS_YSlider::GetPntOrd(const SYS_Point& p, int& cmp)
{
    static GeomSeg seg;
    int lo = 1, hi = line.count - 1, m = 0;
    cmp = 0;
    while (lo <= hi) {
        m = lo + (hi - lo) / 2;
        seg.SetItem(line.GetItem(m)->event, nullptr);
        seg.GoToX(p.x);
        cmp = PntSegOrder(p, seg);
        if (cmp > 0)
            lo = m + 1;
        else
            hi = m - 1;
    }
    above = cmp;
    if (!m)
        return 0;
    return cmp > 0 ? m : m - 1;
}

int SAS_YSlider::GetSegOrd(const GeomSeg& s, int& cmp)
{
    static GeomSeg seg;
    int lo = 1, hi = line.count - 1, m = 0;
    cmp = 0;
    while (lo <= hi) {
        m = lo + (hi - lo) / 2;
        seg.SetItem(line.GetItem(m)->event, nullptr);
        seg.GoToX(s.start.x);
        cmp = PntSegOrder(s.start, seg);
        // Items through the start point are ranked by direction there; if that ties as well, the
        // segment goes below them.
        if (cmp == 0)
            cmp = SegOrderAtPoint(s, seg, s.start);
        if (cmp > 0)
            lo = m + 1;
        else
            hi = m - 1;
    }
    above = cmp;
    if (!m)
        return 0;
    return cmp > 0 ? m : m - 1;
}

// Returns -2 past the last event and -1 before the first. The slider has been moved in both cases.
int SAS_YSlider::GoL(const SYS_Point& p)
{
    if (!scan)
        return -2;
    const int i = Xind(p.x, 0, static_cast<int>(evCount) - 1, 0);
    GoIdL(i);
    if (i >= evCount)
        return -2;
    if (i < 1)
        return -1;
    int cmp = 0;
    return GetPntOrd(p, cmp);
}

int SAS_YSlider::Go(const SYS_Point& p)
{
    if (!scan)
        return -2;
    const int i = Xind(p.x, 0, static_cast<int>(evCount) - 1, 0);
    lastOrd = i;
    GoIdL(i);
    if (idx >= evCount) {
        lastOrd = 0;
        return -2;
    }
    // Events at p.x below p are replayed, and an insert at or above p too.
    while (idx < evCount) {
        const SYS_Point q = Event(idx)->GetPnt();
        if (q.x != p.x)
            break;
        if (q.y < p.y) {
            StepL(0);
            continue;
        }
        if (Event(idx)->GetType() == 0)
            StepL(0);
        // Stops at the first event at this x that is not below p, so later events at the same x
        // stay pending.
        break;
    }
    static GeomSeg seg;
    int lo = 1, hi = line.count - 1, m = 0, cmp = 0;
    while (lo <= hi) {
        m = lo + (hi - lo) / 2;
        // The first lookup rebuilds the order array after the linked steps; the later ones just
        // read it.
        seg.SetItem(line.GetItem(m)->event, nullptr);
        seg.GoToX(p.x);
        cmp = PntSegOrder(p, seg);
        if (cmp == 0) {
            // p lies on this item, so it is reported as both the lower and the upper neighbour.
            lastOrd = above = m;
            return m;
        }
        if (cmp > 0)
            lo = m + 1;
        else
            hi = m - 1;
    }
    if (!m) {
        above = 0;
        lastOrd = 0;
        return 0;
    }
    int r;
    if (cmp > 0) {
        r = m;
        // 0 stands for nothing above. With three items, p between 2 and 3 gives r = 2 and above =
        // 3; p over the third gives 3 and 0.
        above = m + 1 == line.count ? 0 : m + 1;
    } else {
        r = m - 1;
        above = m == line.count ? 0 : m;
    }
    lastOrd = r;
    return r;
}

int SAS_YSlider::GoDnUp(const SYS_Point& p, XItem*& dn, XItem*& up)
{
    const int k = Go(p);
    if (k < 0) {
        dn = up = nullptr;
        return k;
    }
    dn = k > 0 ? line.GetItem(k)->event : nullptr;
    up = above > 0 ? line.GetItem(static_cast<int>(above))->event : nullptr;
    return k;
}

// Finds which items are active at x without their y order. The ring is rebuilt by slot number, so
// y searches and linked steps do not hold on it until GetFirstL or GetLastL empties it.
int SAS_YSlider::CollectGeom(long x)
{
    if (!scan || !line.items)
        return 0;
    const int i = Xind(x, 0, static_cast<int>(evCount) - 1, 0);
    // Slots not on the current ring lose their event.
    std::vector<char> live(static_cast<size_t>(line.capacity), 0);
    int32_t s = line.items[0].next;
    for (int k = 1; k < line.count && s > 0 && s < line.capacity; ++k) {
        live[static_cast<size_t>(s)] = 1;
        s = line.items[s].next;
    }
    for (int k = 1; k < line.capacity; ++k)
        if (!live[static_cast<size_t>(k)])
            line.items[k].event = nullptr;
    if (idx < 0)
        idx = 0;
    while (idx < i) {
        XItem* e = Event(idx);
        // Occupied slots are marked by their event alone; swaps change no membership and are
        // passed over.
        if (e->GetType() == 0)
            line.items[e->yInd].event = e;
        else if (e->GetType() == 1)
            line.items[e->yInd].event = nullptr;
        ++idx;
    }
    while (idx > i) {
        --idx;
        XItem* e = Event(idx);
        if (e->GetType() == 0)
            line.items[e->yInd].event = nullptr;
        else if (e->GetType() == 1)
            line.items[e->yInd].event = e;
    }
    cur = Event(idx);
    int32_t prev = 0;
    int n = 0;
    for (int k = 1; k < line.capacity; ++k) {
        if (!line.items[k].event)
            continue;
        // Slots 2 and 5 in use give the ring 0, 2, 5 and count 3. The prev links are not set here.
        line.items[prev].next = k;
        prev = k;
        ++n;
    }
    line.items[prev].next = 0;
    line.count = n + 1;
    line.orderValid = 0;
    return i;
}
