// Keeping a scanner current while its geometry list changes: the pending
// update (a nested scanner for recent additions, folded back into a full
// rebuild on the next change), edit copies, removal of geometries with their
// events, repair after garbage collection, band masks after a merge, and the
// scanner's debug files.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "sas_dump.h"
#include "sas_scan.h"
#include "sdb_geom.h"
#include "sdb_memory.h"
#include "sdb_polyiter.h"
#include "sdb_profiler.h"
#include "sdb_scanner.h"

namespace {

DBD_GeomHdr* EditNext(const DBD_GeomHdr* g)
{
    return DBM_Addr<DBD_GeomHdr>(g->GetScanNextRef());
}

DBD_GeomHdr* EditPrev(const DBD_GeomHdr* g)
{
    return DBM_Addr<DBD_GeomHdr>(g->GetScanPrevRef());
}

}  // namespace

// The box is widened by half the pen width on both sides before it becomes a band mask. The mask
// only fits the bands in force now, so it has to be set again after winQuery.InitRng, as UpdScan
// and CorrectGeomMask do.
void SAS_SetGeomMask(SAS_Scan* s, DBD_GeomHdr* g)
{
    long lo = 0, hi = 0;
    ODB_PolyGeomIter it(&g->GetNode());
    GeomYRange(it, lo, hi);
    const long half = g->GetWidth() / 2;
    g->GetData()->spare = static_cast<uint32_t>(s->winQuery.bands.DefMask(lo - half, hi + half));
}

namespace {

// The header a moved record left behind names its new place.
DBD_GeomHdr* EditForwarded(DBD_GeomHdr* g)
{
    // Null passes through. A set free mark means the header's first word holds the new reference,
    // with the mark masked off; otherwise the record has not moved and g is still right.
    if (!g)
        return g;
    const uint32_t word = *reinterpret_cast<const uint32_t*>(g);
    if (word & DBM_FREE_MARK)
        return DBM_Addr<DBD_GeomHdr>(word & ~DBM_FREE_MARK);
    return g;
}

std::string EditPath(const char* dir, const char* name)
{
    // A null or empty directory means the current one: "" with "poly.txt" gives "./poly.txt".
    std::string p = dir && *dir ? dir : ".";
    p += '/';
    p += name;
    return p;
}

}  // namespace

// ---------------------------------------------------------------------------
// Pending update

void SAS_Scan::SetUpdFlag()
{
    if (pending)
        return;
    pending = 1;
    SAS_Scan* t = Innermost();
    // An outermost scanner with events keeps them. RunPendingUpdate can then put the additions
    // into a nested scanner instead of rebuilding everything.
    if (!t->parent && t->eventCount)
        return;
    // The count is taken before Clear. A nonzero pending on a nested scanner is what tells
    // RunPendingUpdate to fold it back into its parent.
    if (t->eventCount)
        t->pending = t->eventCount;
    t->Clear();
}

int RunPendingUpdate(SAS_Scan* s)
{
    if (!s || !s->pending)
        return 0;
    static short updSensor = 0;
    SttSensor timer("UpdScanner", updSensor);
    // The owner's flag is dropped before the work, even if the list turns out to be empty and
    // nothing is scanned.
    if (s->owner)
        s->owner->ClearUpdateFlag();
    SAS_Scan* t = s->Innermost();
    if (t->owner && t->owner->GetFirstGeom()) {
        // Additions alternate between two states: the first change after a full build fills a
        // nested scanner, the next one discards it and rebuilds the parent.
        if (t->parent && t->pending) {
            // Fold back: the outer scanner is rebuilt from the whole list.
            SAS_Scan* p = t->parent;
            p->Clear();
            p->nested = nullptr;
            delete t;
            // With nested null, UpdScan starts from the owner's first geometry, so the old bounds
            // must not survive the fold.
            p->listHead = p->listEnd = nullptr;
            t = p;
        } else if (!t->parent && t->eventCount && t->mode == 2) {
            // The new scanner shares the owner, and UpdScan takes only the flagged geometries at
            // the front of the owner's list. The events of t stay untouched.
            SAS_Scan* n = new SAS_Scan(0);
            n->parent = t;
            n->owner = t->owner;
            n->mode = t->mode;
            t->nested = n;
            t = n;
        }
        t->UpdScan();
    }
    // Pending is cleared whatever UpdScan returned. Only a parentless scanner is given a nested
    // one here, so clearing t and its parent covers both levels.
    t->pending = 0;
    if (t->parent)
        t->parent->pending = 0;
    return 1;
}

// Loads the run of flagged geometries at the head of the list, sorts their events, relinks the run
// in event order, then sets up the slider and the band masks. Returns 1 only if something was
// loaded; in mode 1, LoadSimNode does all the work.
int SAS_Scan::UpdScan()
{
    winQuery.margin = 0;
    DBD_GeomHdr* head = owner && !nested ? owner->GetFirstGeom() : listHead;
    // The SDB delete flag here means "not in the events": loading clears it, while RemoveGeom and
    // DisconnectNodes set it. An unflagged head means there is nothing new to load.
    if (!head || !head->GetData()->IsSDBDeleteFlag())
        return 0;
    if (mode == 1)
        return LoadSimNode(head) > 0 ? 1 : 0;

    UPD_Data* upd = UPD_Data::Get();
    if (!upd)
        return 0;
    // inList is shared working data, so leftovers of an earlier update must go before loading; the
    // relinking below reads its insert events.
    upd->inList.Clear();
    long margin = 0;
    long loaded = 0;
    DBD_GeomHdr* g = head;
    while (g && g->GetData()->IsSDBDeleteFlag()) {
        // The successor is read first because RemoveGeom may take g out of the list.
        DBD_GeomHdr* next = EditNext(g);
        DBD_GeomData* d = g->GetData();
        // Marks must start clear, since the relinking below uses them to recognise geometries it
        // has already linked.
        d->SetSASMarkFlag(0);
        if (d->IsSASDeleteFlag()) {
            // Deleted from the index (an edit's original) while no index
            // holds its block: the geometry leaves the list unloaded, and its
            // block stays with its header, which frees it when it goes.
            if (owner)
                owner->RemoveGeom(g);
            g = next;
            continue;
        }
        // The greatest width is collected here and halved after the loop, as a line reaches half
        // its width past its centre: widths 10 and 25 give a margin of 12.
        margin = std::max<long>(margin, d->GetWidth());
        if (d->IsPoly() && d->GetUsedCount() == 0) {
            if (owner)
                owner->RemoveGeom(g);
        } else if (d->IsPoly() || d->IsCircle()) {
            if (LoadNode(&g->GetNode()) > 0)
                ++loaded;
            g->GetData()->SetSDBDeleteFlag(0);
        } else if (owner) {
            // Not indexed: out of the list, whose loaded part is relinked.
            owner->RemoveGeom(g);
        }
        g = next;
    }
    // The first geometry that was already loaded, or null if the walk reached the end of the list.
    // The new run is spliced in before it.
    DBD_GeomHdr* boundary = g;
    margin /= 2;
    winQuery.margin = margin;
    if (loaded)
        SortX();
    // Without events the scanner is left empty, and its parent's list bounds are not touched.
    if (!loaded || eventCount == 0) {
        upd->inList.Clear();
        eventCount = 0;
        listHead = nullptr;
        return 0;
    }
    // listEnd is exclusive: this scanner covers listHead up to but not including the boundary,
    // where the parent's part begins.
    listEnd = boundary;
    if (parent)
        parent->listHead = boundary;

    // The loaded geometries in the order of their first events.
    const XItem* in = upd->inList.items;
    DBD_GeomHdr* last = nullptr;
    for (int i = 0; i < upd->inList.used; ++i) {
        if (in[i].GetType() != 0)
            continue;
        DBD_GeomData* d = in[i].GetNode();
        // A block with several chains has several insert events; the mark lets only the first of
        // them place the geometry.
        if (last && d->IsSASMarkFlag())
            continue;
        DBD_GeomHdr* h = d->GetHeader();
        d->SetSASMarkFlag(1);
        if (!last) {
            h->SetScanPrevRef(0);
            listHead = h;
            if (nested)
                nested->listEnd = h;
            if (owner && !nested)
                owner->SetFirstGeom(h);
        } else {
            last->SetScanNextRef(DBM_Ref(h));
            h->SetScanPrevRef(DBM_Ref(last));
        }
        last = h;
    }
    // Both directions are joined at the boundary, so the owner's list runs on from the new
    // geometries into the older ones.
    last->SetScanNextRef(DBM_Ref(listEnd));
    if (listEnd)
        listEnd->SetScanPrevRef(DBM_Ref(last));
    // No boundary means the run reaches the end of the list, so the owner's last geometry changes
    // too.
    if (!boundary && owner) {
        owner->SetLastGeom(last);
        last->SetScanNextRef(0);
        listEnd = nullptr;
    }

    Update();
    slider.Init(this);
    sliderRefs = 0;
    slider.MakeListData();
    slider.GetFirstL();

    // The range grows by the margin before the bands are laid out, so that the widened boxes of
    // the masks fit: 100 to 500 with margin 12 becomes 88 to 512.
    ymin -= margin;
    ymax += margin;
    winQuery.InitRng(ymin, ymax);
    // This must follow InitRng, because the masks are computed from its bands. The marks used for
    // relinking are cleared in the same pass.
    for (DBD_GeomHdr* h = listHead; h && h != listEnd; h = EditNext(h)) {
        SAS_SetGeomMask(this, h);
        h->GetData()->SetSASMarkFlag(0);
    }
    SetDiSl(1000);
    pending = 0;
    if (owner)
        owner->ClearUpdateFlag();
    return 1;
}

// ---------------------------------------------------------------------------
// Edits

int SAS_Scan::Delete(DBD_GeomHdr* g)
{
    if (!g)
        return 0;
    DBD_GeomData* d = g->GetData();
    // Deleting only flags the block; its events remain until RemoveGeom or a rebuild drops them.
    // With events or an open edit level that is all that happens, otherwise a pending update runs
    // at once.
    d->SetSASHideFlag(1);
    d->SetSASDeleteFlag(1);
    SAS_Scan* t = Innermost();
    if (t->editLevel || t->eventCount)
        return 1;
    return RunPendingUpdate(t);
}

DBD_GeomHdr* SAS_Scan::StartEdit(DBD_GeomHdr* g)
{
    if (!g)
        return nullptr;
    SAS_Scan* t = Innermost();
    // If the scanner has no events yet and g is in its list, nothing refers to its shape, so g
    // itself is handed out for editing.
    if (t->editLevel == 0 && t->eventCount == 0)
        for (DBD_GeomHdr* h = t->listHead; h && h != t->listEnd; h = EditNext(h))
            if (h == g)
                return g;
    // The copy is made before Delete flags the original, so a failed copy leaves the original as
    // it was.
    DBD_GeomHdr* copy = g->Copy(nullptr);
    if (!copy)
        return nullptr;
    DBD_GeomData* d = copy->GetData();
    d->SetSASMarkFlag(0);
    // The copy starts with the original's band mask.
    d->spare = g->GetData()->spare;
    copy->SetFilledFlag(g->IsFilled());
    t->Delete(g);
    return copy;
}

int SAS_Scan::EndEdit()
{
    return RunPendingUpdate(Innermost());
}

int SAS_Scan::Undo(int level)
{
    SAS_Scan* s = nullptr;
    // A nonzero level is searched from this scanner inwards and the first match wins; an unknown
    // level changes nothing and returns 0. Level 0 means the innermost scanner.
    if (level != 0) {
        for (SAS_Scan* t = this; t && !s; t = t->nested)
            if (t->editLevel == level)
                s = t;
        if (!s)
            return 0;
    } else {
        s = Innermost();
    }
    s->editLevel = 0;
    // What is nested below the chosen level goes with it.
    if (s->nested) {
        delete s->nested;
        s->nested = nullptr;
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Removal of geometries from the events

namespace {

// One slot of the vertical order at the current sweep position, linked by index. Slot 0 is the
// floor, which is why 0 can also end a chain.
struct EditNode {
    int32_t shift = 0;    // positions lost to removed nodes at or below this one
    int32_t removed = 0;
    int32_t up = 0;       // node above (0: none)
    int32_t down = 0;     // node below (0: the floor)
};

}  // namespace

// Replays the events in sweep order, tracking which segment lies above which, so that ord and yDwn
// of the kept events can be corrected as if the removed geometries had never been there. An ord of
// 0 marks an event for dropping.
void SAS_Scan::RemoveGeom(unsigned long mask, long*, long*)
{
    if (events.used == 0 || !events.items)
        return;
    const int n = static_cast<int>(std::min<long>(eventCount, events.used));
    XItem* ev = events.items;
    int32_t slots = static_cast<int32_t>(maxDepth) + 1;
    // The table must hold the highest index in use, whatever maxDepth says: a yInd of 7 asks for 9
    // slots.
    for (int i = 0; i < n; ++i)
        slots = std::max({slots, ev[i].yInd + 2, ev[i].yDwn + 2});
    std::vector<EditNode> node(static_cast<size_t>(slots));
    auto removedGeom = [mask](const XItem& e) {
        DBD_GeomData* d = e.GetNode();
        return d && (d->GetFlags() & mask) != 0;
    };
    // Changes the shift of k and of everything above it, since a removed segment counts in the
    // position of each one over it.
    auto raiseFrom = [&node](int32_t k, int32_t delta) {
        for (; k; k = node[static_cast<size_t>(k)].up)
            node[static_cast<size_t>(k)].shift += delta;
    };
    // A kept event may not name a removed neighbour, so the search goes down to the next kept one
    // or to the floor.
    auto keptBelow = [&node](int32_t k) {
        while (k && node[static_cast<size_t>(k)].removed)
            k = node[static_cast<size_t>(k)].down;
        return k;
    };
    auto unlink = [&node](int32_t k) {
        EditNode& x = node[static_cast<size_t>(k)];
        node[static_cast<size_t>(x.down)].up = x.up;
        if (x.up)
            node[static_cast<size_t>(x.up)].down = x.down;
    };
    auto linkAbove = [&node](int32_t k, int32_t d) {
        EditNode& x = node[static_cast<size_t>(k)];
        x.down = d;
        x.up = node[static_cast<size_t>(d)].up;
        node[static_cast<size_t>(d)].up = k;
        if (x.up)
            node[static_cast<size_t>(x.up)].down = k;
    };
    std::vector<DBD_GeomData*> doomed;
    for (int i = 0; i < n; ++i) {
        XItem& e = ev[i];
        const int type = e.GetType();
        if (type == 0) {
            const int32_t k = e.yInd, d = e.yDwn;
            linkAbove(k, d);
            EditNode& x = node[static_cast<size_t>(k)];
            // A new segment has the same removed ones beneath it as its lower neighbour. With one
            // removed segment below, the shift is -1 and an ord of 3 becomes 2.
            x.shift = node[static_cast<size_t>(d)].shift;
            x.removed = 0;
            if (removedGeom(e)) {
                x.removed = 1;
                raiseFrom(k, -1);
                e.ord = 0;
                e.GetNode()->SetSDBDeleteFlag(1);
                // Blocks are only collected here, because later events still read their flags.
                // Those owned by a header are left to it.
                if (mask == DBD_GD_SAS_DELETE && e.GetNode()->GetUsedCount() != -1 &&
                    !SAS_BlockOwnedByHeader(e.GetNode()))
                    doomed.push_back(e.GetNode());
            } else {
                e.ord += x.shift;
            }
            e.yDwn = keptBelow(x.down);
        } else if (type == 1) {
            const int32_t k = e.yInd;
            EditNode& x = node[static_cast<size_t>(k)];
            const int32_t below = x.down;
            unlink(k);
            if (x.removed || removedGeom(e)) {
                // Once the removed segment ends, it no longer counts for those above it, so their
                // shift goes back up by one.
                raiseFrom(node[static_cast<size_t>(below)].up, +1);
                e.ord = 0;
            } else {
                e.ord += x.shift;
            }
            e.yDwn = keptBelow(below);
        } else {
            const int32_t d = e.yDwn;
            const int32_t lo = node[static_cast<size_t>(d)].up;
            const int32_t hi = lo ? node[static_cast<size_t>(lo)].up : 0;
            // Without two segments above d there is nothing to exchange, and the event stays as it
            // is.
            if (!lo || !hi)
                continue;
            EditNode& a = node[static_cast<size_t>(lo)];
            EditNode& b = node[static_cast<size_t>(hi)];
            e.ord += a.shift;
            // Exchange: hi goes below lo.
            unlink(hi);
            linkAbove(hi, d);
            // After the exchange, hi no longer has lo beneath it, but lo has hi. If only lo is
            // removed and both shifts are -1, hi returns to 0 and lo stays at -1. A crossing with
            // a removed segment is dropped together with its point.
            if (a.removed || b.removed) {
                if (a.removed)
                    b.shift += 1;
                if (b.removed)
                    a.shift -= 1;
                if (type == 2)
                    crossPoints.DelPnt(static_cast<SAS_IntPnt*>(e.data));
                e.data = nullptr;
                e.ord = 0;
            } else {
                e.yDwn = keptBelow(d);
            }
        }
    }
    // The kept events close up, in order.
    int kept = 0;
    for (int i = 0; i < n; ++i)
        if (ev[i].ord != 0)
            ev[kept++] = ev[i];
    // Events past the processed ones move down behind the kept ones: with n 10, used 12 and 7
    // kept, entries 10 and 11 go to 7 and 8.
    for (int i = n; i < events.used; ++i)
        ev[kept + i - n] = ev[i];
    if (mask == DBD_GD_SAS_DELETE) {
        std::sort(doomed.begin(), doomed.end());
        // A block with several insert events was collected several times but may be freed only
        // once.
        doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
        for (DBD_GeomData* d : doomed)
            d->DeleteData();
    } else {
        for (DBD_GeomHdr* g = listHead; g;) {
            DBD_GeomHdr* next = EditNext(g);
            const bool gone = (g->GetData()->GetFlags() & mask) != 0;
            if (gone && g == listHead) {
                listHead = next;
                if (owner && owner->GetFirstGeom() == g)
                    owner->SetFirstGeom(next);
            }
            if (g == listEnd) {
                if (gone) {
                    listEnd = EditPrev(g);
                    if (owner && owner->GetLastGeom() == g)
                        owner->SetLastGeom(listEnd);
                }
                break;
            }
            g = next;
        }
    }
    eventCount = events.used = kept + (events.used - n);
    SetDiSl(0);
}

// ---------------------------------------------------------------------------
// Garbage collection and merges

void SAS_Scan::CorrectPtr()
{
    for (SAS_Scan* s = this; s; s = s->nested) {
        s->listHead = EditForwarded(s->listHead);
        s->listEnd = EditForwarded(s->listEnd);
        // RemoveGeom reads flags through the event pointers, so it has to run before they are
        // replaced below.
        s->RemoveGeom(DBD_GD_SAS_DELETE);
        for (int i = 0; i < s->events.used; ++i) {
            XItem& e = s->events.items[i];
            // Events of type 2 point to a crossing point, not to a geometry block.
            if (e.GetType() == 2 || !e.data)
                continue;
            // Blocks of 64 KB data pages move; large records stay put. The
            // collector left the planned place in the block's first word.
            if (DBM_Page::Of(e.data)->GetKindWord() > 65536)
                continue;
            const uint32_t planned = *static_cast<const uint32_t*>(e.data);
            e.data = DBM_Addr<DBD_GeomData>(planned);
        }
    }
}

int SAS_Scan::CorrectGeomMask(SAS_Scan* s)
{
    if (!s || s->eventCount == 0)
        return 0;
    // The old margin comes off before the new one goes on, or the range would grow at each call:
    // 88 with margin 12 returns to 100, and a widest line of 20 then gives 80.
    s->ymin += s->winQuery.margin;
    s->ymax -= s->winQuery.margin;
    long margin = 0;
    const uint32_t skip = DBD_GD_SAS_HIDE | DBD_GD_SAS_DELETE | DBD_GD_SAS_MARK;
    std::vector<DBD_GeomData*> marked;
    for (int i = 0; i < s->eventCount; ++i) {
        const XItem& e = s->events.items[i];
        if (e.GetType() != 0)
            continue;
        DBD_GeomData* d = e.GetNode();
        // The mark is part of skip, so a block with several insert events is collected once.
        if (!d || (d->GetFlags() & skip))
            continue;
        d->SetSASMarkFlag(1);
        marked.push_back(d);
        margin = std::max<long>(margin, d->GetWidth());
    }
    s->winQuery.margin = margin;
    s->ymin -= margin;
    s->ymax += margin;
    s->winQuery.InitRng(s->ymin, s->ymax);
    // Masks wait until the new bands exist. The mark is cleared even for a block without a header.
    for (DBD_GeomData* d : marked) {
        if (DBD_GeomHdr* h = d->GetHeader())
            SAS_SetGeomMask(s, h);
        d->SetSASMarkFlag(0);
    }
    return 1;
}

void SAS_Scan::DisconnectNodes(SAS_Scan* s)
{
    if (!s || s->eventCount == 0)
        return;
    std::vector<DBD_GeomData*> doomed;
    for (int i = 0; i < s->events.used; ++i) {
        const XItem& e = s->events.items[i];
        if (e.GetType() != 0 || !e.data)
            continue;
        DBD_GeomData* d = e.GetNode();
        // Flags the block as not loaded, so that a later UpdScan can take it in again.
        d->SetSDBDeleteFlag(1);
        if (d->IsSASDeleteFlag() && !SAS_BlockOwnedByHeader(d))
            doomed.push_back(d);
    }
    // A block with several chains has several insert events: freed once,
    // after every event has been read.
    std::sort(doomed.begin(), doomed.end());
    doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
    for (DBD_GeomData* d : doomed)
        d->DeleteData();
}

// Unlinks the geometries that carry a bit of the mask and moves the head past them; nothing is
// freed.
void SAS_Scan::RemoveGeomFromList(DBD_GeomHdr** head, unsigned long mask)
{
    if (!head)
        return;
    for (DBD_GeomHdr* g = *head; g;) {
        DBD_GeomHdr* next = EditNext(g);
        if (g->GetData()->GetFlags() & mask) {
            DBD_GeomHdr* prev = EditPrev(g);
            if (next)
                next->SetScanPrevRef(DBM_Ref(prev));
            if (prev)
                prev->SetScanNextRef(DBM_Ref(next));
            if (*head == g)
                *head = next;
        }
        g = next;
    }
}

int SAS_Scan::RelinkGeomList(SDB_Scanner* o)
{
    SAS_Scan* s = o ? o->GetScan() : nullptr;
    if (!s || !s->listEnd || s->eventCount == 0)
        return 0;
    // The geometry just before this scanner's part, to which the new chain is attached. Null means
    // the part starts the owner's list.
    DBD_GeomHdr* b = s->listHead ? EditPrev(s->listHead) : EditPrev(s->listEnd);
    const uint32_t skip = DBD_GD_SAS_HIDE | DBD_GD_SAS_DELETE | DBD_GD_SAS_MARK;
    DBD_GeomHdr* last = b;
    for (int i = 0; i < s->eventCount; ++i) {
        const XItem& e = s->events.items[i];
        if (e.GetType() != 0 || !e.data)
            continue;
        DBD_GeomData* d = e.GetNode();
        // Marked blocks are already linked, so further insert events of the same block are passed
        // over.
        if (d->GetFlags() & skip)
            continue;
        DBD_GeomHdr* h = d->GetHeader();
        d->SetSASMarkFlag(1);
        if (last)
            last->SetScanNextRef(DBM_Ref(h));
        else
            o->SetFirstGeom(h);
        h->SetScanPrevRef(DBM_Ref(last));
        last = h;
    }
    // The chain built from the events becomes the tail of the owner's list, and a null listEnd
    // then stands for "to the end".
    if (last) {
        last->SetScanNextRef(0);
        o->SetLastGeom(last);
    }
    s->listEnd = nullptr;
    s->listHead = b ? EditNext(b) : o->GetFirstGeom();
    for (DBD_GeomHdr* h = s->listHead; h; h = EditNext(h))
        h->GetData()->SetSASMarkFlag(0);
    return 1;
}

// ---------------------------------------------------------------------------
// Debug files

int SAS_Scan::OutPlines(int mode, const char* dir)
{
    if (mode == 0) {
        F_Poly(listHead, EditPath(dir, "poly.txt").c_str(), "L");
        return 1;
    }
    if (mode == 1) {
        F_Scan(this, EditPath(dir, "scan.txt").c_str(), "w");
        return 1;
    }
    // Other modes write nothing and still count as success; 0 is returned only if scan.dat cannot
    // be opened.
    if (mode != 3)
        return 1;
    // Opened for appending, so successive dumps collect in one file.
    FILE* f = std::fopen(EditPath(dir, "scan.dat").c_str(), "a");
    if (!f) {
        std::fputs("Cannot open ouput file: scan.dat\n", stderr);
        return 0;
    }
    std::fputs("--------------- scanner geometry ---------------\n", f);
    for (int i = 0; i < eventCount; ++i) {
        const XItem& e = events.items[i];
        if (e.GetType() != 0)
            continue;
        std::fputs("[\n", f);
        GeomSeg seg;
        if (seg.SetItem(&e, nullptr))
            do
                seg.PrintSeg(f);
            while (seg.GetNextRight(nullptr));
        std::fputs("]\n", f);
        std::fputs(";-----------\n", f);
        // Flushed after each chain, so the earlier ones are on disk if a later walk fails.
        std::fflush(f);
    }
    std::fputs("--------------- scanner points ---------------\n", f);
    for (int i = 0; i < eventCount; ++i) {
        const XItem& e = events.items[i];
        const SYS_Point p = e.GetPnt();
        // A crossing has no geometry header, so its node is printed as 0.
        const DBD_GeomHdr* h = e.GetType() == 2 || !e.data ? nullptr : e.GetNode()->GetHeader();
        std::fprintf(f, "PP %d %ld,%ld\nOrd%3d dir%3d id%3d node%ld\n", e.GetType(), static_cast<long>(p.x),
                     static_cast<long>(p.y), static_cast<int>(e.ord), e.GetDir(), e.GetOffSet(),
                     static_cast<long>(reinterpret_cast<intptr_t>(h)));
    }
    std::fclose(f);
    return 1;
}
