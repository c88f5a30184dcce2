// Slider queries: the chains directly below and above a point, and the
// geometry nearest to a point.
#include <cmath>

#include "sas_scan.h"
#include "sas_slider.h"
#include "sdb_geom.h"
#include "sgu.h"

// Answers point queries on a slider: which chains lie directly below and above, and which geometry
// is nearest. The chain queries place the slider at the point and read the items next to the
// position they get. The nearest search carries one running state whose reach shrinks with each
// hit, so good early candidates cut later work, and a nested scanner is asked last. This setting
// picks its method: 1 replays events through a window of positions, 2 tries the whole list and
// then events on both sides, and other values compare event points only.
int GetNearNodeMode = 2;

namespace {

constexpr long kSlqFar = 1066800000L;

// y of the chain of the item at pos at x; the given y when it has none.
long SlqChainY(SAS_YSlider& s, int pos, long x, long y)
{
    // One segment shared by all calls and refilled by each, so calls must not overlap.
    static GeomSeg seg;
    SAS_YItem* it = s.GetYItem(pos);
    if (!it || !it->event)
        return y;
    seg.SetItem(it->event, nullptr);
    seg.GoToX(x);
    long v = y;
    if (seg.Y_Value(x, &v))
        return v;
    return y;
}

// The state of one nearest-geometry search.
struct SlqNear {
    // The point and the bands are held by reference and must outlive the search.
    const SYS_Point& p;
    const BitRange& bands;
    long D;
    unsigned long mask;
    SYS_Point near;
    XItem* ev = nullptr;
    int found = 0;

    SlqNear(const SYS_Point& at, const BitRange& b, long d) : p(at), bands(b), D(d), mask(0), near(at)
    {
        Remask();
    }
    // The mask depends on D, so it has to be rebuilt whenever D changes.
    void Remask() { mask = bands.DefMask(p.y - D, p.y + D); }

    void Try(XItem* e)
    {
        if (!e || e->GetType() > 1)
            return;
        DBD_GeomData* d = e->GetNode();
        // A cheap filter before the distance test: geometry sharing no bit with the current mask
        // is skipped, as are hidden, deleted and marked ones.
        if (!d || !(d->spare & mask) || d->IsSASHideFlag() || d->IsSASDeleteFlag() || d->IsSASMarkFlag())
            return;
        DBD_GeomHdr* h = d->GetHeader();
        if (!h)
            return;
        double dist = static_cast<double>(D);
        SYS_Point q;
        if (!SGU::CheckDistFromNodeToPoint(h->GetNode(), p, &dist, &q))
            return;
        // The distance is truncated and must be strictly smaller. With D at 100, a distance of
        // 99.6 is taken as 99; a later 99.2 also becomes 99 and is refused, so the first one found
        // stays.
        const long t = static_cast<long>(dist);
        if (t >= D)
            return;
        D = t;
        near = q;
        ev = e;
        found = 1;
        Remask();
    }
};

// The nested scanner's answer when nearer; the result written back.
int SlqNearEnd(SAS_Scan* scan, const SYS_Point& p, SlqNear& s, SYS_Point& near, long& dist, XItem*& ev)
{
    if (scan->nested) {
        SYS_Point q;
        long d = s.D;
        XItem* e = nullptr;
        // The nested search starts from the reach already won, and on a tie this scanner's own
        // result stays.
        if (scan->nested->slider.GetNearNode(p, q, d, e) && d < s.D) {
            s.D = d;
            s.near = q;
            s.ev = e;
            s.found = 1;
        }
    }
    if (!s.found)
        return 0;
    dist = s.D;
    near = s.near;
    ev = s.ev;
    return 1;
}

}  // namespace

// Returns the position GoL gives. A side without a chain keeps its far y; in any mode but 2 the
// result is 0 and dn and up are left untouched.
int SAS_YSlider::GetVSGL(const SYS_Point& p, SYS_Point& dn, SYS_Point& up)
{
    if (!scan || scan->mode != 2)
        return 0;
    RunPendingUpdate(scan);
    dn = SYS_Point(p.x, -kSlqFar);
    up = SYS_Point(p.x, kSlqFar);
    const int k = GoL(p);
    const int count = GetCount();
    // Items are read at positions 1 to count - 1. With count 4, k = 3 has only a chain below, k =
    // 1 reads items 1 and 2, and k = 0 has only item 1 above.
    if (k >= 1 && k >= count - 1) {
        if (count >= 2)
            dn.y = SlqChainY(*this, k, p.x, dn.y);
    } else if (k >= 1) {
        dn.y = SlqChainY(*this, k, p.x, dn.y);
        up.y = SlqChainY(*this, k + 1, p.x, up.y);
    } else if (count > 1) {
        up.y = SlqChainY(*this, 1, p.x, up.y);
    }
    return k;
}

// The order form keeps no pieces (Seg gives none), so dn and up keep their
// initial y.
int SAS_YSlider::GetVSG(const SYS_Point& p, SYS_Point& dn, SYS_Point& up)
{
    if (!scan || scan->mode != 2)
        return 0;
    RunPendingUpdate(scan);
    dn = SYS_Point(p.x, -kSlqFar);
    up = SYS_Point(p.x, kSlqFar);
    return Go(p);
}

// Keeps the window lo..hi on the same items after an event at pos, and returns the position of an
// item that newly entered it, or 0. Type 0 inserts, 1 removes, others exchange. It reads the list
// as it stands after the event, so the slider must step first.
int SAS_YSlider::NextInReg(int type, int pos, int& lo, int& hi)
{
    item = nullptr;
    const int count = GetCount();
    if (type == 0) {
        // With a window of 3..4, an insertion at 3 pushes it to 4..5 and nothing enters; one at 4
        // widens it to 3..5 and returns 4.
        if (pos <= lo) {
            ++lo;
            ++hi;
            return 0;
        }
        if (pos > hi)
            return 0;
        ++hi;
        item = GetYItem(pos);
        return pos;
    }
    if (type == 1) {
        if (pos < lo) {
            --lo;
            --hi;
            return 0;
        }
        if (pos > hi)
            return 0;
        if (pos == lo) {
            // The item below becomes the lower edge.
            --lo;
            --hi;
            if (lo < 1)
                return 0;
            item = GetYItem(lo);
            return lo;
        }
        if (pos == hi && hi < count) {
            // The item above dropped into the upper edge.
            item = GetYItem(hi);
            return hi;
        }
        --hi;
        return 0;
    }
    // Positions pos and pos + 1 exchanged.
    if (pos + 1 == lo && lo >= 1) {
        item = GetYItem(lo);
        return lo;
    }
    if (pos == hi && hi >= 1 && hi < count) {
        item = GetYItem(hi);
        return hi;
    }
    return 0;
}

int SAS_YSlider::PrevInReg(int type, int pos, int& lo, int& hi)
{
    // Stepping back undoes an event, so an insertion acts as a removal and the reverse; an
    // exchange is its own inverse.
    return NextInReg(type == 0 ? 1 : type == 1 ? 0 : type, pos, lo, hi);
}

// On entry dist is the search radius, on success the distance found. When nothing is nearer, the
// result is 0 and near, dist and ev stay unchanged.
int SAS_YSlider::GetNearNode(const SYS_Point& p, SYS_Point& near, long& dist, XItem*& ev)
{
    if (!scan || dist <= 0)
        return 0;
    RunPendingUpdate(scan);
    if (GetNearNodeMode != 2 && GetNearNodeMode != 1) {
        // The nearest event point.
        if (evCount <= 0)
            return 0;
        const double d0 = static_cast<double>(dist);
        double best = d0 * d0;
        int found = 0;
        const int start = Xind(p.x, 0, static_cast<int>(evCount) - 1, 0);
        auto look = [&](long i) {
            XItem* e = Event(i);
            const SYS_Point q = e->GetPnt();
            const double dx = static_cast<double>(q.x) - p.x;
            // best is a squared distance. Events run in x order, so once dx alone reaches it, no
            // further event on that side can win.
            if (dx * dx >= best)
                return false;
            if (e->GetType() != 2) {
                const double dy = static_cast<double>(q.y) - p.y;
                if (dx * dx + dy * dy < best) {
                    best = dx * dx + dy * dy;
                    near = q;
                    ev = e;
                    found = 1;
                }
            }
            return true;
        };
        for (long i = start - 1; i >= 0 && look(i); --i) {
        }
        for (long i = start; i < evCount && look(i); ++i) {
        }
        if (found)
            dist = static_cast<long>(std::sqrt(best));
        return found;
    }

    SlqNear s(p, scan->winQuery.bands, dist);
    int k = GoL(p);
    if (k < 0)
        k = 0;
    const int count = GetCount();
    int tried1 = 0, tried2 = 0;
    if (k >= 1) {
        // The neighbours go first to shrink the reach early; their positions are kept so the full
        // pass does not try them twice.
        tried1 = k;
        s.Try(GetYItem(k)->event);
        if (k < count - 1) {
            tried2 = k + 1;
            s.Try(GetYItem(k + 1)->event);
        }
    } else if (count > 1) {
        tried1 = 1;
        s.Try(GetYItem(1)->event);
    }
    if (GetNearNodeMode == 1) {
        // A window of positions around p, replayed left and then right
        // over the reach; every item entering it is a candidate.
        const long start = idx;
        int lo = k, hi = k + 1;
        while (idx > 0) {
            XItem* e = Event(idx - 1);
            if (e->GetX() <= p.x - s.D)
                break;
            GetPrevL();
            if (PrevInReg(e->GetType(), e->GetOrd(), lo, hi) > 0 && item)
                s.Try(item->event);
        }
        // The walk to the right needs the slider and the window as they were at p.
        GoIdL(static_cast<int>(start));
        lo = k;
        hi = k + 1;
        while (idx < evCount) {
            XItem* e = Event(idx);
            if (e->GetX() >= p.x + s.D)
                break;
            GetNextL();
            if (NextInReg(e->GetType(), e->GetOrd(), lo, hi) > 0 && item)
                s.Try(item->event);
        }
        return SlqNearEnd(scan, p, s, near, dist, ev);
    }
    for (int pos = 1; pos < count; ++pos)
        if (pos != tried1 && pos != tried2)
            s.Try(GetYItem(pos)->event);
    // Chains that ended left of the slider or start right of it within
    // reach; the reach follows the distance found.
    const long here = idx;
    for (long i = here - 1; i >= 0; --i) {
        XItem* e = Event(i);
        // With p.x at 1000 and a reach of 200 the walk stops at x 800; a hit at distance 50 moves
        // that stop to 950.
        if (e->GetX() <= p.x - s.D)
            break;
        if (e->GetType() == 1)
            s.Try(e);
    }
    for (long i = here; i < evCount; ++i) {
        XItem* e = Event(i);
        if (e->GetX() >= p.x + s.D)
            break;
        if (e->GetType() == 0)
            s.Try(e);
    }
    return SlqNearEnd(scan, p, s, near, dist, ev);
}
