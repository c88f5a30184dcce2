// Y-band masks, the library's clip flags and the window query of a scanner:
// geometries under way at the window's left edge from the slider, later ones
// from the x-ordered geometry list, each tested segment by segment.
#include "sas_winquery.h"

#include <algorithm>
#include <cstring>

#include "sas_lowcross.h"
#include "sas_scan.h"
#include "sas_slider.h"
#include "sdb_geom.h"
#include "sdb_memory.h"
#include "sdb_scanner.h"
#include "sgu.h"

namespace {

// Window edges are cut to plus or minus this value before the margin is added, so a margin can
// still take the window a little past it.
constexpr long kWqCoordLimit = 1066800000L;

// Shared by every query in the program. Run copies it into the query's own flags, so a change
// counts from the next Run on. Bit 1 reports filled polygons whole, bit 2 reports any polygon
// whole, bit 4 lets a closed but unfilled polygon enclose the window, and bit 8 lets erased
// geometries through.
unsigned wq_clip_flags = 0;
char wq_prn_buffer[129];

// The segment tests of every window query (default tolerances).
SAS_Low_Cross& WqLowCross()
{
    static SAS_Low_Cross lc;
    return lc;
}

DBD_GeomHdr* WqNext(const DBD_GeomHdr* g)
{
    return DBM_Addr<DBD_GeomHdr>(g->GetScanNextRef());
}

int WqBlockGone(const DBD_GeomData* d)
{
    return d->IsSASHideFlag() || d->IsSASDeleteFlag();
}

// Head of the geometry list a scanner was loaded from.
DBD_GeomHdr* WqListHead(const SAS_Scan* s)
{
    // A scanner with an owner and no parent asks the owner for its present first geometry, so
    // geometries put in front after loading are seen. The others use the head they stored.
    if (s->owner && !s->parent)
        return s->owner->GetFirstGeom();
    return s->listHead;
}

}  // namespace

// ---------------------------------------------------------------------------
// Band masks

void BitRange::InitRng(long low, long high)
{
    lo = low;
    hi = high;
    bits = 32;
    // 64-bit arithmetic: the range may span the whole coordinate space.
    step = (high - low + 31) / 32;
    // The division rounds up so that 32 bands cover the range: 0 to 100 gives 131 / 32 = 4. When
    // low equals high, 31 / 32 gives 0, and the width is raised to 1.
    if (step == 0)
        step = 1;
}

// Sets a bit for each band from a's to b's, both included: slices 3 and 5 give bits 3, 4 and 5, or
// 0x38. A range that starts above the last band still gets bit 31, while one that ends below band
// 0 gets 0.
unsigned long BitRange::DefMask(long a, long b) const
{
    const long i = std::clamp(Slice(a), 0L, 31L);
    const long j = Slice(b) + 1;
    if (j <= 0)
        return 0;
    const long top = std::min(j, 32L);
    unsigned long m = 0;
    for (long k = i; k < top; ++k)
        m |= 1UL << k;
    return m;
}

// Leaves out the two end bands, which the range may cover only in part: slices 3 and 6 give bits 4
// and 5, or 0x30. Neighbouring slices such as 3 and 4 give 0.
unsigned long BitRange::DefMinMask(long a, long b) const
{
    long i = Slice(a) + 1;
    const long j = Slice(b);
    if (i > j || j <= 0)
        return 0;
    i = std::clamp(i, 0L, 31L);
    const long top = std::min(j, 32L);
    unsigned long m = 0;
    for (long k = i; k < top; ++k)
        m |= 1UL << k;
    return m;
}

// Writes band 0 as the leftmost digit, then a space and the text. At most 95 characters of the
// text fit, which keeps the last byte of the buffer zero. The buffer is shared, so the next call
// overwrites the result.
int BitRange::prn_bits(unsigned long mask, const char* text)
{
    std::memset(wq_prn_buffer, 0, sizeof wq_prn_buffer);
    int n = 0;
    for (int k = 0; k < 32; ++k)
        wq_prn_buffer[n++] = (mask >> k) & 1 ? '1' : '0';
    wq_prn_buffer[n++] = ' ';
    for (const char* t = text; t && *t && n < 128; ++t)
        wq_prn_buffer[n++] = *t;
    return n;
}

const char* BitRange::PrnText()
{
    return wq_prn_buffer;
}

unsigned GetClipFlag()
{
    return wq_clip_flags;
}

void SetClipFlag(unsigned f)
{
    wq_clip_flags = f;
}

// ---------------------------------------------------------------------------
// The window query

SAS_WinQuery::SAS_WinQuery()
    : mask(0), innerMask(0), margin(0), slider(nullptr), x1(0), y1(0), x2(0), y2(0), centre(0, 0), results(nullptr),
      startCount(0), flags(0)
{
    for (SYS_Point& c : corners)
        c = SYS_Point(0, 0);
    own.Init(static_cast<int>(sizeof(SAS_ClipResult)), 10000);
}

// The masks depend on both the bands and the window, so they are worked out again here and in
// SetWindow, whichever of the two changes.
void SAS_WinQuery::InitRng(long low, long high)
{
    bands.InitRng(low, high);
    mask = bands.DefMask(y1, y2);
    innerMask = bands.DefMinMask(y1, y2);
}

// Takes the corners of the box in any order. A null box leaves the old window in force.
void SAS_WinQuery::SetWindow(const SYS_Box* box)
{
    if (!box)
        return;
    long a = box->lowerLeft.x, b = box->lowerLeft.y, c = box->upperRight.x, d = box->upperRight.y;
    if (a > c)
        std::swap(a, c);
    if (b > d)
        std::swap(b, d);
    a = std::max(a, -kWqCoordLimit);
    b = std::max(b, -kWqCoordLimit);
    c = std::min(c, kWqCoordLimit);
    d = std::min(d, kWqCoordLimit);
    // 64 bits: the margin may take the window past the 32-bit range.
    x1 = a - margin;
    y1 = b - margin;
    x2 = c + margin;
    y2 = d + margin;
    centre = SYS_Point((x1 + x2) / 2, (y1 + y2) / 2);
    corners[0] = SYS_Point(x1, y1);
    corners[1] = SYS_Point(x2, y1);
    corners[2] = SYS_Point(x2, y2);
    corners[3] = SYS_Point(x1, y2);
    // The first corner is repeated so that edge e runs from corners[e] to corners[e + 1] for e
    // from 0 to 3 without wrapping round.
    corners[4] = corners[0];
    mask = bands.DefMask(y1, y2);
    innerMask = bands.DefMinMask(y1, y2);
}

// Must come before Run, which does nothing while results is null. Results are appended to the
// caller's array, and startCount keeps how many entries it held before. Without an array the
// query's own one is set up afresh.
void SAS_WinQuery::Start(LCC_Array* out)
{
    if (out) {
        results = out;
        startCount = out->GetCount();
        return;
    }
    own.Init(static_cast<int>(sizeof(SAS_ClipResult)), 10000);
    results = &own;
    startCount = 0;
}

int SAS_WinQuery::PassesFilter(const DBD_GeomHdr* g, int bandTest) const
{
    const DBD_GeomData* d = g->GetData();
    // The spare word of the block is read as its band mask. With no bit in common with the
    // window's mask the geometry shares no Y band with it, and the costly segment tests are saved.
    if (bandTest && !(d->spare & mask))
        return 0;
    // The mark flag means that an earlier stage of the same query has already dealt with this
    // geometry.
    if (d->IsSASHideFlag() || d->IsSASDeleteFlag() || d->IsSASMarkFlag())
        return 0;
    return (flags & 8) || !g->IsErased();
}

void SAS_WinQuery::AppendWhole(DBD_GeomHdr* g, LCC_Array* out)
{
    // A circle counts as one item, so its result runs from 0 to 0. A polygon of 5 points gives 0
    // to 4.
    const long n = g->GetNodeType() == SGN_CIRCLE ? 1 : g->GetPointCount();
    const SAS_ClipResult r{g, 0, static_cast<int32_t>(n > 0 ? n - 1 : 0), 0, 0};
    out->Create(&r, 1);
}

int SAS_WinQuery::SegMeets(const SYS_Point& p, const SYS_Point& q, const DBD_GeomHdr* g, long i)
{
    if (Inside(p) || Inside(q))
        return 1;
    SAS_Low_Cross& lc = WqLowCross();
    if (const DBD_GeomArc* a = g->GetArc(i)) {
        // This rejects by the box of the full circle, not of the arc's own stretch, so an arc that
        // passes may still miss the window. The edge tests below decide that. A circle that merely
        // touches the window from outside is dropped.
        const long R = std::labs(static_cast<long>(a->radius));
        // 64 bits: centre +- radius may leave the 32-bit range.
        if (static_cast<long>(a->x) + R <= x1 || static_cast<long>(a->y) + R <= y1 ||
            static_cast<long>(a->x) - R >= x2 || static_cast<long>(a->y) - R >= y2)
            return 0;
        const SYS_Point c = a->GetCenter();
        for (int e = 0; e < 4; ++e)
            if (lc.IntArcSeg(&p, &q, &c, a->radius, &corners[e], &corners[e + 1], 2, nullptr) > 0)
                return 1;
        return 0;
    }
    if ((p.x < x1 && q.x < x1) || (p.x > x2 && q.x > x2) || (p.y < y1 && q.y < y1) || (p.y > y2 && q.y > y2))
        return 0;
    // No end is inside and the ends are not both beyond the same side. If both x values lie within
    // the window's x range, the ends must therefore be above and below it, and the segment passes
    // through. In a window from 0 to 10, (5, -3) to (6, 14) is such a case. The same holds with x
    // and y exchanged.
    if ((p.x > x1 && p.x < x2 && q.x > x1 && q.x < x2) || (p.y > y1 && p.y < y2 && q.y > y1 && q.y < y2))
        return 1;
    for (int e = 0; e < 4; ++e) {
        const int r = lc.IntSegSeg(&p, &q, &corners[e], &corners[e + 1], nullptr);
        if (r == 1 || r == 3)
            return 1;
    }
    return 0;
}

// Tests against the window held by this query; the box argument is not used. Returns the number of
// results added, or -1 when the whole geometry lies to the right of the window, which lets Run
// stop its walk of the x-ordered list.
int SAS_WinQuery::ClipGeom(DBD_GeomHdr* g, const SYS_Box*, LCC_Array* out)
{
    if (!g || !out)
        return 0;
    const SGN_Type t = g->GetNodeType();
    if (t == SGN_CIRCLE) {
        const DBD_GeomArc* c = reinterpret_cast<const DBD_GeomArc*>(g->GetData()->GetItems());
        const long R = std::labs(static_cast<long>(c->radius));
        const long cx = c->x, cy = c->y;
        if (cx - R > x2)
            return -1;
        if (cx + R < x1 || cy + R < y1 || cy - R > y2)
            return 0;
        // The circle is tested as a full disc. With its centre in the window's x or y range the
        // box tests above are enough, otherwise the nearest corner must lie within the radius. For
        // a window from 0 to 10, centre (13, 14) and radius 5, the corner (10, 10) gives 9 + 16 =
        // 25, which is not below 25, so a mere touch is not reported.
        bool meets = (x1 < cx && cx < x2) || (y1 < cy && cy < y2);
        if (!meets) {
            const long kx = cx < centre.x ? x1 : x2;
            const long ky = cy >= centre.y ? y2 : y1;
            const double dx = static_cast<double>(cx - kx), dy = static_cast<double>(cy - ky);
            meets = dx * dx + dy * dy < static_cast<double>(R) * static_cast<double>(R);
        }
        if (!meets)
            return 0;
        AppendWhole(g, out);
        return 1;
    }
    if (t != SGN_POLYGON)
        return 0;
    const long n = g->GetPointCount();
    if (n <= 0)
        return 0;
    const bool whole = (flags & 2) || ((flags & 1) && g->IsFilled());
    SYS_Point P = g->GetPoint(0)->Get();
    long minX = P.x;
    if (n == 1) {
        if (!Inside(P))
            return P.x > x2 ? -1 : 0;
        AppendWhole(g, out);
        return 1;
    }
    int count = 0;
    bool open = false;
    SAS_ClipResult run{g, 0, 0, 0, 0};
    // Neighbouring segments that meet the window are joined into one run of point indices. If only
    // segments 2 and 3 meet it, the run opens with first = 2 and closes at i = 4 with last = 4,
    // the end point of segment 3.
    for (long i = 0; i + 1 < n; ++i) {
        const SYS_Point Q = g->GetPoint(i + 1)->Get();
        minX = std::min<long>(minX, Q.x);
        const int meets = SegMeets(P, Q, g, i);
        if (meets && !open) {
            if (whole) {
                // The loop stops early here, so the points not yet seen are added to minX first.
                // Point i + 1 is already counted.
                for (long k = i + 2; k < n; ++k)
                    minX = std::min<long>(minX, g->GetPoint(k)->x);
                AppendWhole(g, out);
                return minX > x2 ? -1 : 1;
            }
            run.first = run.cur = static_cast<int32_t>(i);
            open = true;
        } else if (!meets && open) {
            run.last = static_cast<int32_t>(i);
            out->Create(&run, 1);
            ++count;
            open = false;
        }
        P = Q;
    }
    // A run that reaches the last segment has no later segment to close it, so it ends at the last
    // point.
    if (open) {
        run.last = static_cast<int32_t>(n - 1);
        out->Create(&run, 1);
        ++count;
    }
    // No segment meets the window, so it lies either wholly inside the polygon or wholly outside.
    // One point, the centre, is enough to tell which.
    if (enclosure && count == 0) {
        const bool closed = g->GetPoint(0)->Get() == g->GetPoint(n - 1)->Get();
        if ((g->IsFilled() || (closed && (flags & 4))) && SGU::PtInPoly(&centre, g, 0)) {
            AppendWhole(g, out);
            ++count;
        }
    }
    return minX > x2 ? -1 : count;
}

void SAS_WinQuery::ClipHeadList(SAS_Scan* s, DBD_GeomHdr* head)
{
    (void)s;
    // The walk ends at the first geometry whose block lacks the SDB delete flag, so only an
    // unbroken stretch at the head is covered.
    for (DBD_GeomHdr* g = head; g && g->GetData()->IsSDBDeleteFlag(); g = WqNext(g))
        if (PassesFilter(g, 0))
            ClipGeom(g, nullptr, results);
}

void SAS_WinQuery::Run(const SYS_Box* box)
{
    if (box)
        SetWindow(box);
    flags = wq_clip_flags;
    if (!slider || !slider->scan || !results)
        return;
    SAS_Scan* s = slider->scan;
    // With no events there is nothing for the slider to stand on. The head list is still searched,
    // but only by the innermost scanner, so that a chain reports it once.
    if (s->eventCount == 0) {
        if (!s->nested)
            ClipHeadList(s, WqListHead(s));
        return;
    }
    // A: geometries under way at the left edge.
    slider->GoXL(x1);
    slider->MakeVector();
    enclosure = 1;
    for (int k = 1; k < slider->GetCount(); ++k) {
        XItem* e = slider->GetYItem(k)->event;
        DBD_GeomData* d = e ? e->GetNode() : nullptr;
        // A hidden or deleted block may name a header that is gone: its
        // flags are read before its header.
        if (!d || e->GetType() == 2 || WqBlockGone(d))
            continue;
        DBD_GeomHdr* g = d->GetHeader();
        if (!g || !PassesFilter(g, 1))
            continue;
        ClipGeom(g, nullptr, results);
        // The mark makes PassesFilter refuse this geometry in the later stages, which would
        // otherwise report it twice.
        d->SetSASMarkFlag(1);
    }
    // B1: the part of the list that no scanner of the chain holds yet.
    if (!s->parent)
        for (DBD_GeomHdr* g = s->listEnd; g; g = WqNext(g)) {
            if (PassesFilter(g, 1))
                ClipGeom(g, nullptr, results);
            g->GetData()->SetSASMarkFlag(1);
        }
    // B2: new geometries at the head of the list.
    if (!s->nested)
        ClipHeadList(s, WqListHead(s));
    // A geometry that starts to the right of the window's left edge cannot enclose the window, so
    // the test is turned off for the last stage.
    enclosure = 0;
    // C: geometries that start inside the window's x range.
    DBD_GeomHdr* from = nullptr;
    // The events serve only to find where to enter the geometry list. From there the list's own
    // links are followed, up to listEnd.
    for (long i = slider->idx; i < s->eventCount && !from; ++i) {
        const XItem& e = s->events.items[i];
        if (e.GetType() != 0 || WqBlockGone(e.GetNode()))
            continue;
        DBD_GeomHdr* g = e.GetNode()->GetHeader();
        if (g && PassesFilter(g, 1))
            from = g;
    }
    for (DBD_GeomHdr* g = from; g && g != s->listEnd; g = WqNext(g))
        if (PassesFilter(g, 1) && ClipGeom(g, nullptr, results) == -1)
            break;
    // Clean-up: no mark outlives the query.
    for (int k = 1; k < slider->GetCount(); ++k) {
        XItem* e = slider->GetYItem(k)->event;
        // A mark left behind would make PassesFilter hide the geometry from the next query. Only
        // the block is touched here, since its header may be gone.
        if (e && e->GetType() != 2 && e->GetNode())
            e->GetNode()->SetSASMarkFlag(0);
    }
    if (!s->parent)
        for (DBD_GeomHdr* g = s->listEnd; g; g = WqNext(g))
            g->GetData()->SetSASMarkFlag(0);
}

// ---------------------------------------------------------------------------
// Scanner side

void SAS_Scan::CrossLoc(const SYS_Box* box, LCC_Array* out)
{
    // Each nested scanner runs its own query. With an array given, all results collect there; with
    // null, each scanner keeps its results in its own query.
    for (SAS_Scan* s = this; s; s = s->nested) {
        s->winQuery.Start(out);
        s->winQuery.slider = &s->slider;
        s->winQuery.Run(box);
    }
}

long SAS_Scan::X(int i) const
{
    // Indices outside the events are allowed and give the ends of the scanner's x range.
    if (i < 0)
        return xmin;
    if (i >= eventCount)
        return xmax;
    return events.items[i].GetX();
}

long ClipScanArray(SAS_Scan** scans, int n, int whole, const SYS_Box& box, LCC_Array* out)
{
    if (!scans || !out)
        return 0;
    // The clip flags are global, so the whole-geometry bit is set just for these queries and the
    // old value is put back afterwards. The returned count includes entries that out held before
    // the call.
    const unsigned keep = GetClipFlag();
    if (whole)
        SetClipFlag(keep | 2);
    for (int i = 0; i < n; ++i)
        if (scans[i] && scans[i]->eventCount != 0)
            scans[i]->CrossLoc(&box, out);
    SetClipFlag(keep);
    return out->GetCount();
}
