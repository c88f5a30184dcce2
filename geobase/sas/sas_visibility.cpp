// Visibility query of a region: after a region query, the same stretch of
// events is swept again, following the nearest piece directly above and the
// nearest piece directly below the region; and the sorted crossing-point
// records a sweeping caller compares with the current event.
#include "sas_order.h"
#include "sas_region.h"
#include "sas_scan.h"
#include "sdb_geom.h"
#include "sdb_polyiter.h"
#include "sdb_profiler.h"

#include <cstddef>

namespace {

// Returns null for a missing item as well as for one without an event, so callers can pass
// positions that hold no piece.
DBD_GeomData* VisData(const SAS_YItem* it)
{
    return it && it->event ? it->event->GetNode() : nullptr;
}

DBD_GeomHdr* VisHdr(const SAS_YItem* it)
{
    DBD_GeomData* d = VisData(it);
    return d ? d->GetHeader() : nullptr;
}

// Order of the records: x, y, side, then the data address, where addresses
// less than 40 bytes apart count as one.
int VisCrossCmp(const SAS_RegCrossPnt& a, const SAS_RegCrossPnt& b)
{
    if (a.x != b.x)
        return a.x < b.x ? -1 : 1;
    if (a.y != b.y)
        return a.y < b.y ? -1 : 1;
    if (a.side != b.side)
        return a.side < b.side ? -1 : 1;
    const std::ptrdiff_t diff = reinterpret_cast<const char*>(a.data) - reinterpret_cast<const char*>(b.data);
    // A gap of 39 bytes still counts as the same data, a gap of 40 does not.
    if (diff > -40 && diff < 40)
        return 0;
    return diff < 0 ? -1 : 1;
}

} // namespace

// ---------------------------------------------------------------------------
// Visible lists

int SAS_Reg::VisFilter(DBD_GeomHdr* g, long& lo, long& hi) const
{
    // Returns 0 and leaves lo and hi alone if there is no geometry, if its mask bits do not match
    // or if it was listed before.
    if (!g)
        return 0;
    DBD_GeomData* d = g->GetData();
    if (!d || !(d->spare & visMask) || (d->dataFlags & SAS_REG_PROCS))
        return 0;
    ODB_PolyGeomIter it(&g->GetNode());
    GeomYRange(it, lo, hi);
    return 1;
}

void SAS_Reg::WriteUpNode(DBD_GeomHdr* g)
{
    long lo = 0, hi = 0;
    if (!VisFilter(g, lo, hi) || lo >= visYMax)
        return;
    NodeList* e = NewListItem();
    if (!e)
        return;
    // The flag is shared by both lists, so a geometry found above and later below is listed once.
    // It is set only after a list item was obtained.
    g->GetData()->dataFlags |= SAS_REG_PROCS;
    e->node = g;
    if (aboveTail)
        aboveTail->next = e;
    else
        visAboveHead = e;
    aboveTail = e;
    ++nodeCount;
}

void SAS_Reg::WriteUpNode(SYS_GeomNode* n)
{
    WriteUpNode(n ? DBD_GeomHdr::FromNode(n) : nullptr);
}

void SAS_Reg::WriteDnNode(DBD_GeomHdr* g)
{
    long lo = 0, hi = 0;
    if (!VisFilter(g, lo, hi) || hi <= visYMin)
        return;
    NodeList* e = NewListItem();
    if (!e)
        return;
    g->GetData()->dataFlags |= SAS_REG_PROCS;
    e->node = g;
    // Entries go in at the front, so this list runs from the last found to the first, opposite to
    // the upper list. The first entry therefore stays the tail.
    e->next = visBelowHead;
    visBelowHead = e;
    if (!belowTail)
        belowTail = e;
    ++nodeCount;
}

void SAS_Reg::WriteDnNode(SYS_GeomNode* n)
{
    WriteDnNode(n ? DBD_GeomHdr::FromNode(n) : nullptr);
}

// ---------------------------------------------------------------------------
// The visibility sweep

void SAS_Reg::GetVisible()
{
    static short visSensor = 0;
    SttSensor timer("SAS_Reg", visSensor);
    pendUp = pendDn = nullptr;
    if (!slider || !slider->scan || sweepStart < 0 || sweepStart >= slider->evCount || !dn)
        return;
    SAS_YSlider& s = *slider;
    s.GoIdL(static_cast<int>(sweepStart));
    s.MakePrevList();
    V_Line& line = s.line;
    auto transparent = [this](const SAS_YItem* it) { return IsTransparent(VisData(it)) != 0; };

    long u = savedTop + 1;
    long d = savedBelow;
    {
        const long n = line.count;
        upItem = u < n ? line.GetItem(static_cast<int>(u)) : nullptr;
        while (u < n && transparent(upItem)) {
            ++u;
            upItem = u < n ? line.GetItem(static_cast<int>(u)) : nullptr;
        }
        if (u < n)
            WriteUpNode(VisHdr(upItem));
        dnItem = d < n ? line.GetItem(static_cast<int>(d)) : nullptr;
        if (d != 0) {
            while (d != 0 && transparent(dnItem)) {
                --d;
                dnItem = line.GetItem(static_cast<int>(d));
            }
            if (d != 0)
                WriteDnNode(VisHdr(dnItem));
        }
    }

    long prevX = 0;
    while (s.idx < s.evCount) {
        XItem* e = s.cur;
        const long x = e->GetX();
        // Candidates are held back until x changes, so of several found at the same x only the
        // last one in each direction is listed.
        if (x != prevX) {
            WriteUpNode(pendUp);
            WriteDnNode(pendDn);
            pendUp = pendDn = nullptr;
        }
        prevX = x;
        const long p = e->ord;
        const long n = line.count;
        const int type = e->GetType();
        if (type == 0) {
            // Positions in the event refer to the line before GetNextLP moves on. An insert at or
            // below d pushes both limits up by one.
            if (p <= d) {
                ++d;
                ++u;
            } else if (p <= u) {
                DBD_GeomData* data = e->GetNode();
                if (IsTransparent(data)) {
                    ++u;
                } else if (data && (data->spare & queryMask) && (data->dataFlags & SAS_REG_ABOVE)) {
                    // The new piece is the nearest above. With d 3 and u 4, an insert at 4 gives u
                    // 4 here, whereas in the last branch it gives d 4 and u 5.
                    u = p;
                    pendUp = data->GetHeader();
                } else if (data && !(data->spare & queryMask) && data->spare > queryMask) {
                    u = p;
                    pendUp = data->GetHeader();
                } else {
                    d = p;
                    ++u;
                    pendDn = data ? data->GetHeader() : nullptr;
                }
            }
        } else if (type == 1) {
            if (p < d) {
                --d;
                --u;
            } else if (p <= u) {
                if (p == u) {
                    if (p < n - 1) {
                        // The item above the deleted one takes its place.
                        long k = p + 1;
                        while (k < n && transparent(line.GetItem(static_cast<int>(k))))
                            ++k;
                        // The deleted item is still in the line, hence the minus one. With u at 4
                        // deleted, 5 transparent and 6 not, k is 6 and that piece will stand at 5.
                        u = k - 1;
                        pendUp = k < n ? VisHdr(line.GetItem(static_cast<int>(k))) : nullptr;
                    } else if (n == 2) {
                        pendUp = pendDn = nullptr;
                    }
                } else if (p >= d) {
                    --u;
                }
                // The piece below the region ends, so the search goes down to the next one that is
                // not transparent. Those positions lie under the deleted one and do not shift.
                if (p == d) {
                    if (d != 0)
                        --d;
                    if (d != 0) {
                        while (d != 0 && transparent(line.GetItem(static_cast<int>(d))))
                            --d;
                        pendDn = d != 0 ? VisHdr(line.GetItem(static_cast<int>(d))) : nullptr;
                    }
                }
            }
        } else {
            // A crossing exchanges positions p and p + 1, and swaps that touch neither limit
            // change nothing.
            if (p < d - 1 || p > u) {
            } else if (p == d - 1) {
                // The item at p rises to d and becomes the nearest below. If it is transparent, d
                // instead follows the old piece down to p.
                SAS_YItem* lower = line.GetItem(static_cast<int>(p));
                if (transparent(lower))
                    --d;
                else
                    pendDn = VisHdr(lower);
            } else if (p == d) {
                ++d;
            } else if (p == u) {
                SAS_YItem* upper = p + 1 < n ? line.GetItem(static_cast<int>(p + 1)) : nullptr;
                if (transparent(upper))
                    ++u;
                else
                    pendUp = VisHdr(upper);
            } else if (p == u - 1) {
                --u;
            }
        }
        s.GetNextLP();
        if (s.idx == sweepEnd)
            break;
    }
    topIndex = u;
    belowCount = d;
    // The last x has no later event to trigger its output, so its candidates are written here.
    WriteUpNode(pendUp);
    WriteDnNode(pendDn);
    pendUp = pendDn = nullptr;
}

// ---------------------------------------------------------------------------
// Crossing-point records

void SAS_Reg::SetCrossPoint(const SYS_Point* p, int state, int side, int, DBD_GeomData* data)
{
    if (!p)
        return;
    // The array is set up on first use, when its record size does not match yet.
    if (crossPts.GetSecSize() != static_cast<int>(sizeof(SAS_RegCrossPnt)))
        crossPts.Init(static_cast<int>(sizeof(SAS_RegCrossPnt)), 2048);
    const SAS_RegCrossPnt rec{p->x, p->y, data, 0, state, side};
    int lo = 0, hi = crossPts.GetCount();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        const int c = VisCrossCmp(*static_cast<const SAS_RegCrossPnt*>(crossPts.GetSecPtr(mid)), rec);
        if (c == 0)
            return;
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (!crossPts.Insert(lo, &rec, 1))
        return;
    // Refreshed after each insertion, as the new record may be the first and the storage may have
    // moved.
    crossCount = crossPts.GetCount();
    firstCross = static_cast<SAS_RegCrossPnt*>(crossPts.GetSecPtr(0));
}

void SAS_Reg::P_Delete()
{
    if (crossPts.GetCount() <= 0)
        return;
    crossPts.Delete(0, 1);
    crossCount = crossPts.GetCount();
    firstCross = crossCount ? static_cast<SAS_RegCrossPnt*>(crossPts.GetSecPtr(0)) : nullptr;
}

// Returns 1 when the first crossing point is due before the current event, else -1. A crossing
// still to the right waits; one already passed that no longer fits the line is dropped, one per
// call.
int SAS_Reg::EvComp()
{
    if (crossCount <= 0 || !firstCross)
        return -1;
    if (eventX < firstCross->x)
        return -1;
    if (eventX == firstCross->x)
        return CheckInt() ? 1 : -1;
    if (CheckInt())
        return 1;
    P_Delete();
    return -1;
}

// Looks among the records at the first point for one whose data matches the piece now beside the
// region. It also leaves itemCur set, which CheckBnd uses as its starting item.
int SAS_Reg::CheckInt()
{
    if (crossCount <= 0 || !slider)
        return 0;
    auto rec = [this](int k) { return static_cast<SAS_RegCrossPnt*>(crossPts.GetSecPtr(k)); };
    itemCur = rec(0)->side != 0 ? upItem : dnItem;
    if (!itemCur)
        return 0;
    for (int k = 0; k < crossCount; ++k) {
        SAS_RegCrossPnt* r = rec(k);
        if (r->x != rec(0)->x || r->y != rec(0)->y)
            return 0;
        SAS_YItem* it = r->state != 0 ? slider->GetNext(itemCur) : itemCur;
        if (it && it != slider->YItem(0) && it->event && it->event->GetNode() == r->data) {
            // The match is swapped to the front so that P_Delete removes this very record. Only
            // records at the same point change places.
            if (k != 0) {
                const SAS_RegCrossPnt t = *r;
                *r = *rec(0);
                *rec(0) = t;
            }
            return 1;
        }
    }
    return 0;
}

// Tests the current item from below, unless pos is 0, and then the next item from above. itemCur
// moves on in between because CrossBndSeg marks the item it points to.
void SAS_Reg::CheckBnd(Bnd_Seg* chain, SYS_Point& p, int pos, int side)
{
    if (!slider || !itemCur)
        return;
    if (pos != 0) {
        itemCur->GetSeg(seg, &p);
        CrossBndSeg(chain, seg, p, side, 0);
    }
    if (pos + 1 < slider->line.count) {
        itemCur = slider->GetNext(itemCur);
        if (!itemCur || itemCur == slider->YItem(0) || !itemCur->event)
            return;
        itemCur->GetSeg(seg, &p);
        CrossBndSeg(chain, seg, p, side, 1);
    }
}

void SAS_Reg::CrossBndSeg(Bnd_Seg* chain, SAS_Seg& s, SYS_Point& p, int side, int state)
{
    if (!itemCur)
        return;
    int16_t& slot = side ? itemCur->clipHigh : itemCur->clipLow;
    if (slot)
        return;
    // Marked before the filters, so an item is tried once per side even if it turns out not to
    // matter.
    slot = 1;
    DBD_GeomData* data = s.GetData();
    if (!data || !(data->spare & bandMask) || !chain)
        return;
    Bnd_Seg* b = chain;
    // Boundary pieces ending at or before the start of s cannot meet it any more.
    while (b && b->end.x <= s.start.x)
        b = b->next;
    while (b) {
        SYS_Point pts[2];
        int n = 0;
        if (state != 0) {
            if (b->yLow < s.yHigh)
                PieceCrossingAt(*b, s, p, pts, n, 2);
        } else if (s.yLow < b->yHigh) {
            PieceCrossingAt(s, *b, p, pts, n, 2);
        }
        if (n == 1) {
            SetCrossPoint(&pts[0], state, side, 0, data);
            // One crossing puts the piece on the other side of the boundary, so the following
            // pairs are tested with the roles reversed. Two crossings bring it back and leave
            // state as it was.
            state = !state;
        } else if (n >= 2) {
            SetCrossPoint(&pts[0], state, side, 0, data);
            SetCrossPoint(&pts[1], !state, side, 0, data);
        }
        // Whichever piece ends first is advanced: bit 1 steps the boundary and bit 2 steps s along
        // its chain. The caller's segment is changed by this.
        const int w = SegEndOrder(*b, s);
        if (w & 1)
            b = b->next;
        if (w & 2) {
            if (!s.GetNextRight(nullptr))
                return;
            if (s.start.x >= xmax + 4)
                return;
        }
    }
}
