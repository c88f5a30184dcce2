// The join of two result scanners over a bar set: the local scanner's X
// events merge into the main scanner's array in place, each bar keeping the
// events of the source its flag word selects, and the order numbers are
// corrected so that they hold for the joined scanner without a new sweep
// (horizontal and oblique bars), or events meeting at a boundary of vertical
// bars are merged through a small buffer.
#include <algorithm>
#include <cmath>
#include <vector>

#include "sas_area.h"
#include "sas_scan.h"
#include "sas_seg.h"
#include "sdb_geom.h"
#include "sdb_polyiter.h"

namespace {

// Data flag marks of the join: not yet written, and listed again.
constexpr uint32_t kBjPending = 0x10000u;
// Held only while the joined list is gathered at the end of BarsJoint, so that a geometry with
// several insert events enters that list once.
constexpr uint32_t kBjListed = 0x80u;

// Copies the linked list into a vector, so the caller can relink or delete its geometries while
// walking the copy.
std::vector<DBD_GeomHdr*> BjList(const SAS_Scan* s)
{
    std::vector<DBD_GeomHdr*> v;
    for (DBD_GeomHdr* g = s->listHead; g; g = SAS_ListNext(g))
        v.push_back(g);
    return v;
}

// The geometry of an event; none for a crossing event.
DBD_GeomData* BjGeom(const XItem* e)
{
    return e && e->data && e->GetType() != 2 ? e->GetNode() : nullptr;
}

// x of a geometry's first stored point (a circle's centre); the event's own
// x when it has no geometry.
long BjFirstX(const XItem* e, const SYS_Point& at)
{
    DBD_GeomData* d = BjGeom(e);
    DBD_GeomHdr* h = d ? d->GetHeader() : nullptr;
    return h && h->GetPointCount() > 0 ? h->GetFirstPoint()->x : at.x;
}

}  // namespace

// Returns -1 when the geometry meets no bar. A first bar past the end is cut to n, the extra entry
// behind the last bar, so it can index bars but is never written out.
int BarHdrs::GeomFirstBar(DBD_GeomHdr* g)
{
    int lo = 0, hi = 0;
    if (!GetBarsRange(g, rotation, start, width, lo, hi))
        return -1;
    return std::min(lo, n);
}

// All events of one geometry share its first bar, so the +1 of an insert and the -1 of its delete
// reach the same counts. The answer is cached by data pointer, -1 included; null or dataless
// events give -1 without caching.
int BarHdrs::EventBar(const XItem* e)
{
    if (!e || !e->data)
        return -1;
    if (DBD_GeomData* d = BjGeom(e)) {
        const auto it = firstBar.find(d);
        if (it != firstBar.end())
            return it->second;
        DBD_GeomHdr* h = d->GetHeader();
        const int b = h ? GeomFirstBar(h) : -1;
        firstBar[d] = b;
        return b;
    }
    // A crossing: the bar its point lies in.
    const SYS_Point p = e->GetPnt();
    // Bars are counted along the rotated y axis, or along plain x when they are vertical (first is
    // 0).
    const double v = first != 0 ? rotation.m21 * p.x + rotation.m22 * p.y + rotation.dy : double(p.x);
    const double b = std::floor((v - double(start)) / double(width));
    // With start 100 and width 50, a value of 170 gives floor(1.4) = bar 1; 90 gives -1 and is
    // raised to 0, and anything past the last bar becomes n.
    return static_cast<int>(std::clamp(b, 0.0, double(n)));
}

// The counts are running sums: bars[j].count is the number of open geometries whose first bar is j
// or lower. With n = 3, adding 1 at bar 1 turns 0,0,0,0 into 0,1,1,1. So bars[b - 1] tells how
// many lie below bar b, and bars[n] how many are open altogether.
void BarHdrs::AddToCounts(int bar, int delta)
{
    for (int j = std::max(bar, 0); j <= n; ++j)
        bars[j].count += delta;
}

int BarHdrs::SetMainScan(SAS_Scan* s)
{
    // Setting null or the scanner already held changes nothing, so a half-read cursor is not
    // rewound.
    if (s && s != mainScan) {
        mainScan = s;
        mainCur = s->events.items;
        mainEnd = s->events.items ? s->events.items + s->eventCount : nullptr;
    }
    return 0;
}

int BarHdrs::SetLocalScan(SAS_Scan* s)
{
    if (s && s != localScan) {
        localScan = s;
        localCur = s->events.items;
        localEnd = s->events.items ? s->events.items + s->eventCount : nullptr;
    }
    return 0;
}

// Steps first and tests afterwards, so the first event of a stream has to be loaded by hand, as
// Init does. At the end the cursor becomes null and stays null on further calls; bar turns to -1
// and point keeps its old value.
XItem* BarHdrs::GetNext1(XItem** cursor, XItem* end, int& bar, SYS_Point& point)
{
    if (*cursor)
        ++*cursor;
    if (!*cursor || *cursor >= end) {
        *cursor = nullptr;
        bar = -1;
        return nullptr;
    }
    point = (*cursor)->GetPnt();
    bar = EventBar(*cursor);
    return *cursor;
}

// Turns scanner-wide order numbers into numbers that count only within the event's own bar, which
// stay true when other bars change their source. A scanner with an order slot has them stored
// already; otherwise they come from a sweep over the events that uses bars[].count as scratch.
int BarHdrs::SetLocalOrds(SAS_Scan* s)
{
    if (!s)
        return 0;
    XItem* ev = s->events.items;
    if (s->ordSlot > 0 && s->ordSlot < ScanOrds::kSlots) {
        const ScanOrds::Slot& slot = sas_loc_ord.slots[s->ordSlot];
        const long k = std::min<long>(s->eventCount, slot.ord ? slot.count : 0);
        for (long i = 0; i < k; ++i)
            ev[i].ord = slot.ord[i];
        return 1;
    }
    for (int j = 0; j <= n; ++j)
        bars[j].count = 0;
    for (long i = 0; i < s->eventCount; ++i) {
        const int b = EventBar(&ev[i]);
        if (b < 0)
            continue;
        // An event with order 5 while 3 geometries are open in lower bars becomes 2. BarsJoint
        // adds the joined scanner's own count back later.
        if (b > 0)
            ev[i].ord -= bars[b - 1].count;
        if (ev[i].GetType() == 0)
            AddToCounts(b, 1);
        else if (BjGeom(&ev[i]))
            AddToCounts(b, -1);
    }
    return 1;
}

int BarHdrs::Init()
{
    if (!n || !bars || !mainScan || !localScan || mainScan == localScan || width <= 0 ||
        (first == 0 && second == 0))
        return 0;
    const int vertical = first == 0;
    for (DBD_GeomHdr* g : BjList(mainScan)) {
        // The pending mark goes on every listed geometry of both scanners and WriteXi takes it
        // off. Whatever still carries it after the join had no event written and is dropped.
        g->GetData()->dataFlags |= kBjPending;
        if (!vertical && !mainScan->ordSlot)
            firstBar[g->GetData()] = GeomFirstBar(g);
    }
    for (DBD_GeomHdr* g : BjList(localScan)) {
        g->GetData()->dataFlags |= kBjPending;
        if (!vertical)
            firstBar[g->GetData()] = GeomFirstBar(g);
    }
    if (!vertical) {
        // This has to run before the main events are moved up, because it reads them from the
        // start of the array.
        SetLocalOrds(mainScan);
        SetLocalOrds(localScan);
    }
    // The main events move up to make room; the joined stream is written
    // from the bottom and never overtakes the main events still unread.
    const int mainCount = static_cast<int>(mainScan->eventCount);
    const int localCount = static_cast<int>(localScan->eventCount);
    mainScan->events.used = mainCount;
    if (!mainScan->events.InsItem(0, localCount))
        return 0;
    // Read after the insertion, so it holds even if the array was moved. With 5 main and 3 local
    // events, main occupies slots 3 to 7 and writing starts at 0: after i main and j local reads
    // at most i + j slots are filled, and the next unread main event is at 3 + i, with j never
    // above 3.
    XItem* items = mainScan->events.items;
    outPos = items;
    written = 0;
    mainEnd = items ? items + localCount + mainCount : nullptr;
    localEnd = localScan->events.items ? localScan->events.items + localCount : nullptr;
    mainCur = localCur = nullptr;
    mainBar = localBar = -1;
    if (mainCount > 0) {
        mainCur = items + localCount;
        mainPt = mainCur->GetPnt();
        mainBar = EventBar(mainCur);
    }
    if (localCount > 0) {
        localCur = localScan->events.items;
        localPt = localCur->GetPnt();
        localBar = EventBar(localCur);
    }
    // SetLocalOrds may have left sums behind, and the join's own sweep must start with nothing
    // open.
    for (int j = 0; j <= n; ++j)
        bars[j].count = 0;
    return 1;
}

// Returns 1 for a main event, -1 for a local one and 0 when both streams are used up, so it can
// drive a loop directly. Order is by x, then y, then delete before insert, then lower bar; a full
// tie goes to the local event.
int BarHdrs::GetNext2(XItem** event, int& bar, unsigned& selector)
{
    if (!mainCur && !localCur)
        return 0;
    int takeMain;
    if (!localCur)
        takeMain = 1;
    else if (!mainCur)
        takeMain = 0;
    else if (mainPt.x != localPt.x)
        takeMain = mainPt.x < localPt.x;
    else if (mainPt.y != localPt.y)
        takeMain = mainPt.y < localPt.y;
    else if (mainCur->GetType() == 1 && localCur->GetType() == 0)
        takeMain = 1;
    else if (mainCur->GetType() == 0 && localCur->GetType() == 1)
        takeMain = 0;
    else
        takeMain = mainBar < localBar;
    if (takeMain) {
        *event = mainCur;
        // Bar and selector are handed out before the cursor steps, since GetNext1 overwrites
        // mainBar with the bar of the following event.
        bar = mainBar;
        selector = mainSel;
        GetNext1(&mainCur, mainEnd, mainBar, mainPt);
        return 1;
    }
    *event = localCur;
    bar = localBar;
    selector = localSel;
    GetNext1(&localCur, localEnd, localBar, localPt);
    return -1;
}

void BarHdrs::WriteXi(const XItem* e)
{
    if (!e)
        return;
    // Copied before the store because e may point into the same array that outPos writes to.
    const XItem copy = *e;
    if (copy.GetType() == 0) {
        maxDepth = std::max(maxDepth, ++depth);
    } else if (BjGeom(&copy)) {
        --depth;
    }
    *outPos++ = copy;
    ++written;
    // One written event is enough to keep the geometry in the joined scanner.
    if (DBD_GeomData* d = BjGeom(&copy))
        d->dataFlags &= ~kBjPending;
}

void BarHdrs::WriteToBuff(const XItem* e, const SYS_Point& point, int side)
{
    if (!e)
        return;
    (side == 0 ? left : right).push_back(JoinEntry{point.x, point.y, *e});
}

// Merges the left group's events on the boundary with those opening the right group, by rising y.
// c is the 1-based order at the current height; left events are renumbered with it, right ones
// keep theirs. Left deletes at y 10 and 30 around a right insert at y 20 get orders 1 and 2, as
// the insert has raised c to 2.
void BarHdrs::WriteBuf()
{
    int c = 1;
    size_t l = 0, r = 0;
    while (l < left.size() && r < right.size()) {
        JoinEntry& re = right[r];
        JoinEntry& le = left[l];
        // At equal y a right event goes first only if it is a delete; otherwise the left one does,
        // so left deletes precede right inserts at the same point.
        if (re.y < le.y || (re.y == le.y && re.event.GetType() == 1)) {
            WriteXi(&re.event);
            c += re.event.GetType() == 0 ? 1 : -1;
            ++r;
        } else {
            le.event.ord = c;
            WriteXi(&le.event);
            if (le.event.GetType() == 0)
                ++c;
            ++l;
        }
    }
    for (; l < left.size(); ++l) {
        left[l].event.ord = c;
        WriteXi(&left[l].event);
        if (left[l].event.GetType() == 0)
            ++c;
    }
    for (; r < right.size(); ++r)
        WriteXi(&right[r].event);
    left.clear();
    right.clear();
}

// One group of vertical bars: side 1 takes its events from the main
// scanner, 0 from the local one.
void BarHdrs::WriteSide(int side, long boundary)
{
    XItem** own = side ? &mainCur : &localCur;
    XItem* ownEnd = side ? mainEnd : localEnd;
    int& ownBar = side ? mainBar : localBar;
    SYS_Point& ownPt = side ? mainPt : localPt;
    XItem** far = side ? &localCur : &mainCur;
    XItem* farEnd = side ? localEnd : mainEnd;
    int& farBar = side ? localBar : mainBar;
    SYS_Point& farPt = side ? localPt : mainPt;
    while (*own && ownPt.x < boundary) {
        WriteXi(*own);
        GetNext1(own, ownEnd, ownBar, ownPt);
    }
    while (*own && ownPt.x == boundary) {
        // Only geometries that begin left of the boundary belong to this group. The others, and
        // crossings, whose x is the boundary itself, are read past without being written.
        if (BjFirstX(*own, ownPt) < boundary)
            WriteToBuff(*own, ownPt, 0);
        GetNext1(own, ownEnd, ownBar, ownPt);
    }
    // The unselected source is skipped up to the boundary but not over it, because its events on
    // the boundary may open the next group.
    while (*far && farPt.x < boundary)
        GetNext1(far, farEnd, farBar, farPt);
}

void BarHdrs::WriteVericalBars()
{
    left.clear();
    right.clear();
    left.reserve(static_cast<size_t>(2 * (mainScan->maxDepth + localScan->maxDepth) + 1));
    depth = maxDepth = 0;
    int taken = 0;
    while (taken < n) {
        const unsigned flags = bars[taken].flags;
        while (taken < n && bars[taken].flags == flags)
            ++taken;
        // Neighbouring bars with equal flags form one group. Flags 1,1,2 with start 0 and width
        // 100 give boundaries at 200 and 300.
        const long boundary = start + width * taken;
        // Only a flag word equal to mainSel takes the main scanner; any other word takes the local
        // one.
        const int side = flags == mainSel ? 1 : 0;
        WriteSide(side, boundary);
        if (taken < n) {
            // The far side's events on the boundary that open the next group.
            XItem** far = side ? &localCur : &mainCur;
            XItem* farEnd = side ? localEnd : mainEnd;
            int& farBar = side ? localBar : mainBar;
            SYS_Point& farPt = side ? localPt : mainPt;
            while (*far && farPt.x == boundary) {
                if (BjFirstX(*far, farPt) >= boundary)
                    WriteToBuff(*far, farPt, 1);
                GetNext1(far, farEnd, farBar, farPt);
            }
        }
        WriteBuf();
    }
    resultDepth = maxDepth;
    // Swapping with an empty vector frees the storage, which clear would keep.
    std::vector<JoinEntry>().swap(left);
    std::vector<JoinEntry>().swap(right);
}

int BarHdrs::BarsJoint()
{
    if (!n || !bars || !mainScan || !localScan || mainScan == localScan || width <= 0 ||
        (first == 0 && second == 0))
        return 0;
    const int vertical = first == 0;
    const int total = static_cast<int>(mainScan->eventCount + localScan->eventCount);
    // The order slot is had before anything is moved.
    int newSlot = 0;
    if (!vertical && !mainScan->ordSlot && !sas_loc_ord.NewOrdPtr(std::max(total, 1), &newSlot))
        return 0;
    if (!Init()) {
        if (newSlot)
            sas_loc_ord.GetOrdPtr(0, newSlot);
        return 0;
    }
    depth = maxDepth = resultDepth = 0;
    left.clear();
    right.clear();
    SAS_Scan* m = mainScan;
    SAS_Scan* l = localScan;
    if (!vertical) {
        // The new slot is attached only after Init: had it been there earlier, SetLocalOrds would
        // have read the unfilled slot instead of working the numbers out from the events.
        if (newSlot)
            m->ordSlot = newSlot;
        int32_t* ords = sas_loc_ord.GetOrdPtr(std::max(total, 1), static_cast<int>(m->ordSlot));
        int k = 0;
        XItem* e = nullptr;
        int b = -1;
        unsigned sel = 0;
        while (GetNext2(&e, b, sel)) {
            // Events outside the bars, or from the source their bar does not select, are skipped
            // and leave the counts alone.
            if (b < 0 || b >= n || !(bars[b].flags & sel))
                continue;
            XItem w = *e;
            if (w.GetType() == 0) {
                AddToCounts(b, 1);
                resultDepth = std::max(resultDepth, bars[n].count);
            } else if (BjGeom(&w)) {
                AddToCounts(b, -1);
            }
            // The slot keeps the number within the bar, for SetLocalOrds to read at the next join,
            // while the event gets the scanner-wide one: 2 in its bar with 3 open below becomes 5.
            if (ords)
                ords[k++] = w.ord;
            if (b > 0)
                w.ord += bars[b - 1].count;
            WriteXi(&w);
        }
    } else {
        WriteVericalBars();
    }

    // The joined scanner.
    const long mainYmin = m->ymin, mainYmax = m->ymax;
    m->eventCount = written;
    m->events.used = static_cast<int>(written);
    m->maxDepth = resultDepth + 1;
    if (m->ordSlot > 0 && m->ordSlot < ScanOrds::kSlots)
        sas_loc_ord.slots[m->ordSlot].count = static_cast<int>(written);
    m->xmin = std::min(m->xmin, l->xmin);
    m->ymin = std::min(m->ymin, l->ymin);
    m->xmax = std::max(m->xmax, l->xmax);
    m->ymax = std::max(m->ymax, l->ymax);

    // Both lists are copied now, because the steps below rewrite the links they are made of.
    const std::vector<DBD_GeomHdr*> mainList = BjList(m);
    const std::vector<DBD_GeomHdr*> localList = BjList(l);
    l->eventCount = 0;
    l->events.used = 0;

    // Band masks: the local geometries' own when they lie within the main's
    // y range, else the whole range is set up again and every geometry's
    // mask follows the rebuilt list.
    const int within = l->ymin >= mainYmin && l->ymax <= mainYmax;
    if (within) {
        for (DBD_GeomHdr* g : localList)
            if (!(g->GetData()->dataFlags & kBjPending))
                SAS_SetGeomMask(m, g);
    } else {
        m->winQuery.InitRng(m->ymin, m->ymax);
    }

    // Dropped geometries leave the lists: deleted when asked, else handed
    // back unmarked (the mark means "already listed" to region queries).
    for (const std::vector<DBD_GeomHdr*>* list : {&mainList, &localList})
        for (DBD_GeomHdr* g : *list) {
            DBD_GeomData* d = g->GetData();
            if (!(d->dataFlags & kBjPending))
                continue;
            // The cache is keyed by address, so an entry left behind could later answer for
            // another geometry placed there.
            firstBar.erase(d);
            d->dataFlags &= ~kBjPending;
            SAS_SetListNext(g, nullptr);
            g->SetScanPrevRef(0);
            if (deleteDropped)
                g->Delete();
        }

    if (m->eventCount) {
        m->slider.Init(m);
        m->sliderRefs = 0;
        m->slider.MakeListData();
        m->slider.GetFirstL();
    }

    // The joined geometry list in event order.
    std::vector<DBD_GeomHdr*> order;
    // The list follows each geometry's first insert event; further inserts of the same geometry
    // find the mark set and are passed over.
    for (long i = 0; i < m->eventCount; ++i) {
        const XItem& e = m->events.items[i];
        DBD_GeomData* d = e.GetType() == 0 ? BjGeom(&e) : nullptr;
        if (!d || (d->dataFlags & kBjListed) || !d->GetHeader())
            continue;
        d->dataFlags |= kBjListed;
        order.push_back(d->GetHeader());
    }
    for (DBD_GeomHdr* g : order) {
        g->GetData()->dataFlags &= ~kBjListed;
        if (!within)
            SAS_SetGeomMask(m, g);
    }
    m->listHead = SAS_LinkInOrder(order);

    l->Clear();
    l->listHead = l->listEnd = nullptr;
    return 1;
}
