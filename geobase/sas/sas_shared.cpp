// The process-wide context of the area machinery (the one sweep engine, the
// tie table in force, the scanner thresholds and the clip flag), the table
// of saved order numbers of joined scanners, and bar sets with the
// measures of a geometry across them.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "sas_area.h"
#include "sas_order.h"
#include "sdb_geom.h"

// Keeps one shared state for the area work and measures geometry across sets of bars.
// UPD_Data::Get makes the engine on first use, and ResetAreaWorkState restores the tie table and
// thresholds set here. ScanOrds hands out number arrays under slot numbers. SetBar fixes a
// rotation and a start; GetRangeInDir measures a geometry across the bars, and GetBarsRange and
// GeomInBar turn that range into bar indices.
SAS_Shared sas_shared = {nullptr, nullptr, nullptr, 0, 500, 300, stemTieTable, 1u};
// A reference, not a copy: an assignment through either name is seen through both.
const int (*&curTieTable)[5] = sas_shared.tieTable;
ScanOrds sas_loc_ord;

UPD_Data* UPD_Data::Get()
{
    // The allocation does not throw, so the result can be null; the next call then tries again.
    if (!sas_shared.engine)
        sas_shared.engine = new (std::nothrow) AreaSweep;
    return sas_shared.engine;
}

void ResetAreaWorkState()
{
    sas_shared.bars = nullptr;
    sas_shared.tieTable = stemTieTable;
    sas_shared.extension = 0;
    sas_shared.sliceThreshold = 500;
    sas_shared.largeThreshold = 300;
    if (UPD_Data::Get())
        sas_shared.engine->Init(nullptr);
    if (sas_shared.area)
        sas_shared.area->Clear();
    else
        sas_shared.area = new (std::nothrow) AreaData;
}

// ---------------------------------------------------------------------------
// Saved order numbers.

ScanOrds::ScanOrds() = default;

ScanOrds::~ScanOrds()
{
    FreeArr();
}

// Leaves used as it is, so NewOrdPtr can fill the emptied slots again.
void ScanOrds::FreeArr()
{
    for (int i = 0; i < used && i < kSlots; ++i) {
        delete[] slots[i].ord;
        slots[i] = Slot{};
    }
}

// Null for a bad slot, a negative n or a failed allocation. A replaced array loses its contents.
// With capacity 8, a request for 7 keeps the array and one for 8 replaces it; n = 0 then frees it
// and returns null.
int32_t* ScanOrds::GetOrdPtr(int n, int slot)
{
    if (slot < 0 || slot >= kSlots || n < 0)
        return nullptr;
    Slot& s = slots[slot];
    if (n >= s.capacity) {
        delete[] s.ord;
        s.ord = new (std::nothrow) int32_t[static_cast<size_t>(std::max(n, 1))];
        s.capacity = s.ord ? n : 0;
        return s.ord;
    }
    if (n > 0)
        return s.ord;
    delete[] s.ord;
    s = Slot{};
    return nullptr;
}

int32_t* ScanOrds::NewOrdPtr(int n, int* slot)
{
    int k = -1;
    for (int i = 1; i < used; ++i)
        if (!slots[i].ord) {
            k = i;
            break;
        }
    if (k < 0) {
        // The table counts as full one slot early, so the last index is not handed out here; *slot
        // stays unset.
        if (used + 1 >= kSlots)
            return nullptr;
        k = used++;
    }
    *slot = k;
    return GetOrdPtr(n, k);
}

// ---------------------------------------------------------------------------
// Bars.

namespace {

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
long ShrRound(double v)
{
    return static_cast<long>(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));
}

// Bar coordinate of a point: y of the rotated point, or x for vertical bars.
double ShrBarY(const SYS_Transform& t, double x, double y)
{
    return t.m21 * x + t.m22 * y + t.dy;
}

}  // namespace

BarHdrs::BarHdrs() = default;

BarHdrs::~BarHdrs()
{
    delete[] bars;
}

// With f = 0 the bars are measured in x, otherwise in y after the rotation. When the allocation
// fails, width, start and rotation keep their earlier values.
int BarHdrs::SetBar(double f, double s, long w, const SYS_Point& origin, int count)
{
    if (count < 0)
        count = 0;
    if (!bars || count > n) {
        delete[] bars;
        bars = new (std::nothrow) Bar[static_cast<size_t>(count) + 1];
        if (!bars) {
            n = 0;
            return 0;
        }
    }
    n = count;
    width = w;
    for (int i = 0; i <= n; ++i)
        bars[i] = Bar{0u, 0};
    first = f;
    second = s;
    if (f != 0) {
        rotation.SetRotate(origin, f, -s);
        start = origin.y;
    } else {
        rotation.SetRotate(origin, 0.0, s);
        start = origin.x;
    }
    end = start + width * n;
    return 1;
}

void BarHdrs::SetBarFlag(int i, unsigned flags)
{
    if (i >= 0 && i < n)
        bars[i].flags = flags;
}

// Covers from up to, but not including, to. A to below from or past the end means the end: on 5
// bars, (2, -1) sets 2, 3 and 4.
void BarHdrs::SetBarFlags(int from, int to, unsigned flags)
{
    if (from < 0)
        from = 0;
    if (to < from || to > n)
        to = n;
    for (int i = from; i < to; ++i)
        bars[i].flags = flags;
}

int GetRangeInDir(DBD_GeomHdr* g, const SYS_Transform& t, long& min, long& max, int xOnly)
{
    if (!g || g->GetPointCount() < 1)
        return 0;
    const DBD_GeomData* d = g->GetData();
    const long n = g->GetPointCount();
    const DBD_GeomPoint* pts = g->GetFirstPoint();
    const bool sineZero = t.m21 == 0;
    const bool cosZero = t.m11 == 0;
    // Here the stored x or y is taken as it is, without rotation, offset or rounding.
    if (xOnly || sineZero || cosZero) {
        const bool useX = xOnly || (!sineZero && cosZero);
        const long count = d->IsCircle() ? 1 : n;
        min = max = useX ? pts[0].x : pts[0].y;
        for (long i = 1; i < count; ++i) {
            const long v = useX ? pts[i].x : pts[i].y;
            min = std::min(min, v);
            max = std::max(max, v);
        }
        return 1;
    }
    if (d->IsCircle()) {
        const DBD_GeomArc* c = reinterpret_cast<const DBD_GeomArc*>(d->GetItems());
        const long cy = ShrRound(ShrBarY(t, c->x, c->y));
        const long r = std::labs(static_cast<long>(c->radius));
        min = cy - r;
        max = cy + r;
        return 1;
    }
    const auto rx = [&](double x, double y) { return t.m11 * x + t.m12 * y + t.dx; };
    min = max = ShrRound(ShrBarY(t, pts[0].x, pts[0].y));
    for (long i = 1; i < n; ++i) {
        const long y = ShrRound(ShrBarY(t, pts[i].x, pts[i].y));
        min = std::min(min, y);
        max = std::max(max, y);
        if (const DBD_GeomArc* a = g->GetArc(i - 1)) {
            const double cx = rx(a->x, a->y), cy = ShrBarY(t, a->x, a->y);
            const double px = rx(pts[i - 1].x, pts[i - 1].y), qx = rx(pts[i].x, pts[i].y);
            // Ends on opposite sides of the centre mean that the arc passes its lowest or highest
            // point. The sign of the radius picks which: with cy = 100, radius 20 offers 80 as
            // minimum and radius -20 offers 120 as maximum.
            if ((px < cx) == (qx > cx)) {
                const long v = ShrRound(cy - a->radius);
                if (a->radius > 0)
                    min = std::min(min, v);
                else
                    max = std::max(max, v);
            }
        }
    }
    return 1;
}

// Gives the half-open range first to last, not clipped to a bar count. With start 0 and width 10,
// a geometry from 12 to 35 gives 1 and 4, so bars 1, 2 and 3.
int GetBarsRange(DBD_GeomHdr* g, const SYS_Transform& t, long start, long width, int& first, int& last)
{
    long min = 0, max = 0;
    if (!g || width == 0 || !GetRangeInDir(g, t, min, max))
        return 0;
    first = min >= start ? static_cast<int>((min - start) / width) : 0;
    last = max < start ? 0 : static_cast<int>((max - start + width - 1) / width);
    return 1;
}

int GetRangeID(DBD_GeomHdr* g, const SYS_Transform& t, long start, long width)
{
    if (!g || width == 0 || g->GetPointCount() < 1)
        return 0;
    const DBD_GeomPoint* p = g->GetFirstPoint();
    const double y = ShrBarY(t, p->x, p->y);
    return static_cast<int>((y - start) / width);
}

// Returns the bar number counted from 1, since 0 means no bar; an empty set answers 1. With start
// 0 and width 10, 12 to 18 gives 2, while 18 to 22 crosses a border and gives 0.
int BarHdrs::GeomInBar(DBD_GeomHdr* g, unsigned mask) const
{
    if (!g || width == 0 || g->GetPointCount() < 2)
        return 0;
    if (n == 0)
        return 1;
    long min = 0, max = 0;
    if (first != 0) {
        GetRangeInDir(g, rotation, min, max);
    } else {
        GetRangeInDir(g, rotation, min, max, 1);
    }
    if (min < start || max - min > width)
        return 0;
    const long i = (min - start) / width;
    if (i >= n)
        return 0;
    const long top = (max - start + width - 1) / width;
    if (top - i > 1 || !(bars[i].flags & mask))
        return 0;
    return static_cast<int>(i) + 1;
}
