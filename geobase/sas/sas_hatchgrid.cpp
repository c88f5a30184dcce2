// Hatch grids: crossings of a face's boundary with the vertical lines of a
// grid, prepared into intervals inside the face, and the common walk over
// several such sets that yields the pieces inside all of them.
#include "sas_hatchgrid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "sas_algb.h"
#include "sdb_poly.h"

namespace {

constexpr long kHgBound = 1066800000;

// Grid height at or toward y0 from v: trunc((v - y0) / dy) dy + y0.
long GridY(long v, long y0, long dy)
{
    return (v - y0) / dy * dy + y0;
}

// The highest grid height at or below v: GridY rounds towards the origin,
// which below it is the height above v.
long GridFloor(long v, long y0, long dy)
{
    // With y0 = 0 and dy = 10, v = -5 gives 0 from GridY, which lies above v, so the result is
    // -10.
    const long g = GridY(v, y0, dy);
    return g > v ? g - dy : g;
}

// Order of crossings at one height: piece ends (-2), the upper end of a vertical piece (1), plain
// crossings (0), then the lower end of a vertical piece (-1). A vertical run thus closes before
// another opens at the same height.
int KindRank(long kind)
{
    switch (kind) {
    case -2:
        return 0;
    case 1:
        return 1;
    case 0:
        return 2;
    default:
        return 3;
    }
}

long TruncL(double v)
{
    return static_cast<long>(std::trunc(v));
}

// Height of a circle of radius r about c at x; an end point off its
// circle (a negative square) takes height 0.
long CircleHeight(long r, long x, long cx)
{
    const double dx = static_cast<double>(x - cx);
    const double v = static_cast<double>(r) * static_cast<double>(r) - dx * dx;
    return v > 0 ? TruncL(std::sqrt(v)) : 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// One face's lines.

SAS_HatchVtx::SAS_HatchVtx()
{
    itemMem.Init(static_cast<int>(sizeof(SAS_HatchVertItem)), 400);
}

SAS_HatchVtx::SAS_HatchVtx(AreaVertexIter* it, long x0a, long stepA, long xLim)
{
    itemMem.Init(static_cast<int>(sizeof(SAS_HatchVertItem)), 400);
    lines.reserve(125);
    scratch.reserve(12);
    MakeHatchVtx(it, x0a, stepA, xLim);
}

void SAS_HatchVtx::Clear()
{
    step = 0;
    itemMem.FreeAll();
    lines.clear();
    scratch.clear();
}

void SAS_HatchVtx::GrowLines(size_t n)
{
    // The line table only grows here. Room for a quarter more is reserved, since lines are usually
    // asked for one by one.
    if (lines.size() >= n)
        return;
    if (lines.capacity() < n)
        lines.reserve(n + n / 4);
    lines.resize(n);
}

void SAS_HatchVtx::Push(int k, long y, long kind)
{
    auto* item = static_cast<SAS_HatchVertItem*>(itemMem.NewItem());
    if (!item)
        return;
    item->y = y;
    item->kind = kind;
    // New crossings go to the head, so a line is in no useful order until SortHatchPoints has run.
    item->next = lines[k].first;
    lines[k].first = item;
    ++lines[k].count;
}

void SAS_HatchVtx::AddPointToHatch(const SYS_Point& p, int k, int atEnd)
{
    if (k < 0)
        return;
    GrowLines(static_cast<size_t>(k) + 1);
    Push(k, p.y, atEnd ? -2 : 0);
    lines[k].x = p.x;
}

void SAS_HatchVtx::AddVertToHatch(const SYS_Point& lower, const SYS_Point& upper, int k)
{
    if (k < 0)
        return;
    GrowLines(static_cast<size_t>(k) + 2);
    // The signs mark the run's two ends, -1 below and 1 above; PrepareForCrossing counts them to
    // find where overlapping runs end.
    Push(k, lower.y, -1);
    Push(k, upper.y, 1);
    lines[k].x = lower.x;
}

// Writes the crossings of one straight segment running left to right. k and x move together, so
// that x stays x0 + k * step, and they carry over from segment to segment. On entry x is the first
// line at or right of a, or the line before it.
void SAS_HatchVtx::AddHatchSeg(const SYS_Point& a, const SYS_Point& b, int* k, long* x, int last)
{
    if (a.x == b.x) {
        const SYS_Point& lo = a.y <= b.y ? a : b;
        const SYS_Point& hi = a.y <= b.y ? b : a;
        // The previous segment leaves x on its last written line, so a vertical segment may lie on
        // this line or on the next. Off the grid it gives nothing.
        if (*x == a.x) {
            AddVertToHatch(lo, hi, *k);
        } else if (*x + step == a.x) {
            *k += 1;
            *x += step;
            AddVertToHatch(lo, hi, *k);
        }
        return;
    }
    if (a.x > *x) {
        *x += step;
        *k += 1;
    }
    // The right end is left out, because the next segment starts there and would write the same
    // crossing again. Only the last segment of an outline piece includes it.
    auto writes = [&](long v) { return (v < b.x || (v == b.x && last)) && v >= a.x && v <= xLimit; };
    const double slope = static_cast<double>(b.y - a.y) / static_cast<double>(b.x - a.x);
    double y = static_cast<double>(*x - a.x) * slope + a.y;
    const double inc = static_cast<double>(step) * slope;
    if (!writes(*x))
        return;
    for (;;) {
        // x stays on the last line written. With step 10, a segment from 5 to 25 writes 10 and 20
        // and leaves 20; the next one starts at 25 and moves on to 30.
        AddPointToHatch(SYS_Point(*x, TruncL(y)), *k, *x == b.x);
        if (!writes(*x + step))
            break;
        *x += step;
        y += inc;
        *k += 1;
    }
}

// Follows the same rules for k, x and the right end as AddHatchSeg. The sign of r chooses the
// half: positive lies below the centre, negative above.
void SAS_HatchVtx::AddHatchArc(const SYS_Point& a, const SYS_Point& b, const SYS_Point& c, long r, int* k, long* x,
                               int last)
{
    if (a.x == b.x)
        return;
    if (a.x > *x) {
        *x += step;
        *k += 1;
    }
    auto writes = [&](long v) { return (v < b.x || (v == b.x && last)) && v >= a.x && v <= xLimit; };
    if (!writes(*x))
        return;
    for (;;) {
        const long h = CircleHeight(r, *x, c.x);
        AddPointToHatch(SYS_Point(*x, r > 0 ? c.y - h : c.y + h), *k, *x == b.x);
        if (!writes(*x + step))
            break;
        *x += step;
        *k += 1;
    }
}

void SAS_HatchVtx::AddHatchCircle(const SYS_Point& c, long r)
{
    const long R = std::labs(r);
    const long left = c.x - R, right = std::min(static_cast<long>(c.x) + R, xLimit);
    if (right <= x0)
        return;
    long k = left < x0 ? 0 : (left - x0) / step + 1;
    for (long x = x0 + k * step; x <= right; x += step, ++k) {
        const long h = CircleHeight(r, x, c.x);
        AddPointToHatch(SYS_Point(x, c.y + h), static_cast<int>(k), 0);
        AddPointToHatch(SYS_Point(x, c.y - h), static_cast<int>(k), 0);
    }
}

// Adds the pieces of the cycle the iterator stands on; an outline's piece
// ends give end crossings.
void SAS_HatchVtx::AddCycle(AreaVertexIter* it, int outline)
{
    do {
        DBD_GeomHdr* h = it->piece->GetHeader();
        if (h->GetData()->IsCircle()) {
            const auto* circle = static_cast<const DB_Circle*>(h);
            const long R = std::labs(circle->GetRadius());
            if (circle->GetCenter().x - R <= xLimit)
                AddHatchCircle(circle->GetCenter(), circle->GetRadius());
            // In this loop continue goes on to the GetNextLeft test, so the next piece still gets
            // its turn.
            continue;
        }
        const long n = h->GetPointCount();
        if (n < 1)
            continue;
        const SYS_Point first = h->GetFirstPoint()->Get();
        if (first.x > xLimit)
            continue;
        int k = 0;
        long x = x0;
        if (first.x >= x0) {
            k = static_cast<int>((first.x - x0 + step - 1) / step);
            x = x0 + k * step;
        }
        for (long i = 0; i + 1 < n; ++i) {
            const SYS_Point a = h->GetPoint(i)->Get(), b = h->GetPoint(i + 1)->Get();
            if (a.x > xLimit)
                break;
            const int last = outline && i + 2 == n;
            if (const DBD_GeomArc* arc = h->GetArc(i))
                AddHatchArc(a, b, arc->GetCenter(), arc->radius, &k, &x, last);
            else
                AddHatchSeg(a, b, &k, &x, last);
        }
    } while (it->GetNextLeft());
}

void SAS_HatchVtx::MakeHatchVtx(AreaVertexIter* it, long x0a, long stepA, long xLim)
{
    step = stepA;
    // Clear empties the lines, so a set made again takes the new start.
    if (lines.empty())
        x0 = x0a;
    if (!it || !it->face)
        return;
    xLimit = xLim;
    if (step < 1 || !it->GetFirstPoly())
        return;
    DBD_GeomHdr* h = it->piece->GetHeader();
    if (h->GetData()->IsCircle()) {
        const auto* circle = static_cast<const DB_Circle*>(h);
        const SYS_Point c = circle->GetCenter();
        const long left = c.x - std::labs(circle->GetRadius());
        if (left > xLimit)
            return;
        x0 = left >= x0a ? x0a + (left - x0a) / step * step : x0a;
        AddHatchCircle(c, circle->GetRadius());
    } else {
        if (h->GetPointCount() < 1)
            return;
        const long first = h->GetFirstPoint()->x;
        if (first > xLimit)
            return;
        x0 = first >= x0a ? x0a + (first - x0a) / step * step : x0a;
        AddCycle(it, 1);
    }
    // Islands join the same lines as the outline, so sorting waits until all of them are in.
    for (it->GetFirstIsland(); it->curIsland; it->GetNextIsland())
        if (it->GetIslandPoly())
            AddCycle(it, 0);
    SortHatchPoints();
}

void SAS_HatchVtx::SortHatchPoints()
{
    for (size_t k = lines.size(); k-- > 0;) {
        Line& l = lines[k];
        // Two crossings are put in order by swapping their contents, which leaves the links alone.
        // At equal height an upper end goes second, so a run of no length still opens before it
        // closes.
        if (l.count == 2) {
            SAS_HatchVertItem* a = l.first;
            SAS_HatchVertItem* b = a->next;
            if (a->y > b->y || (a->y == b->y && a->kind == 1)) {
                std::swap(a->y, b->y);
                std::swap(a->kind, b->kind);
            }
        } else if (l.count > 2) {
            scratch.clear();
            for (SAS_HatchVertItem* t = l.first; t; t = t->next)
                scratch.push_back(t);
            std::sort(scratch.begin(), scratch.end(), [](const SAS_HatchVertItem* p, const SAS_HatchVertItem* q) {
                if (p->y != q->y)
                    return p->y < q->y;
                return KindRank(p->kind) < KindRank(q->kind);
            });
            for (size_t i = 0; i + 1 < scratch.size(); ++i)
                scratch[i]->next = scratch[i + 1];
            scratch.back()->next = nullptr;
            l.first = scratch.front();
        }
    }
}

SAS_HatchVertItem* SAS_HatchVtx::GetNextSeg(int k, SAS_HatchVertItem* prev)
{
    if (k < 0 || static_cast<size_t>(k) >= lines.size())
        return nullptr;
    // Moves on by two items, so prev has to be the first of a pair or null for the line's start. A
    // last item without partner gives null.
    SAS_HatchVertItem* s = prev ? (prev->next ? prev->next->next : nullptr) : lines[k].first;
    return s && s->next ? s : nullptr;
}

// Unlinks item (after before, or the line's head) and gives it back.
void SAS_HatchVtx::Remove(int k, SAS_HatchVertItem* before, SAS_HatchVertItem* item)
{
    if (before)
        before->next = item->next;
    else
        lines[k].first = item->next;
    --lines[k].count;
    itemMem.DelItem(item);
}

// Turns a sorted line into pairs that bound the intervals inside the face: the lower one gets kind
// n, the upper one -n. The first pass removes lone piece ends, the second removes what lies inside
// each interval. SortHatchPoints must have run before.
void SAS_HatchVtx::PrepareForCrossing(int k, int n)
{
    if (k < 0 || static_cast<size_t>(k) >= lines.size())
        return;
    // A lone end crossing goes; two at one height (a right-pointing
    // vertex) stay together.
    SAS_HatchVertItem* before = nullptr;
    for (SAS_HatchVertItem* t = lines[k].first; t;) {
        if (t->kind == -2) {
            if (t->next && t->next->kind == -2 && t->next->y == t->y) {
                // Both items of the pair are stepped over, or the second would be looked at alone
                // and removed.
                before = t->next;
                t = t->next->next;
                continue;
            }
            SAS_HatchVertItem* next = t->next;
            Remove(k, before, t);
            t = next;
            continue;
        }
        before = t;
        t = t->next;
    }
    SAS_HatchVertItem* prevEnd = nullptr;
    for (SAS_HatchVertItem* s = GetNextSeg(k, nullptr); s; s = GetNextSeg(k, s)) {
        if (s->kind == -1) {
            // d counts the vertical runs open at this height, and the interval ends where the last
            // one closes. Lower ends at 0 and 5 with upper ends at 8 and 12 lose the items at 5
            // and 8, leaving 0 to 12.
            int d = 1;
            while (SAS_HatchVertItem* t = s->next) {
                if ((t->kind == 1 || t->kind == -2) && d < 2)
                    break;
                if (t->kind == -1)
                    ++d;
                else if (t->kind == 1)
                    --d;
                Remove(k, s, t);
            }
        } else if (s->kind == 0) {
            // c counts the crossings dropped since s. The partner is the next plain crossing after
            // an even number of them, since an odd number leaves the sides exchanged.
            long c = 0;
            while (SAS_HatchVertItem* t = s->next) {
                if (t->kind == 0 && c % 2 == 0)
                    break;
                // The line's last item is kept as the partner whatever its kind, so the interval
                // has an end.
                if (!t->next)
                    break;
                if (t->kind == -1) {
                    // A vertical run on the line goes whole.
                    int d = 1;
                    // d starts at 1 and the first item removed is the run's own lower end, so the
                    // count is back at 1 when that run has closed. With crossings at 0 and 10 and
                    // a run from 3 to 7, both run ends go and 0 to 10 remains.
                    while (SAS_HatchVertItem* u = s->next) {
                        if (u->kind == -1)
                            ++d;
                        else if (u->kind == 1)
                            --d;
                        else if (u->kind == 0 || u->kind == -2)
                            ++c;
                        Remove(k, s, u);
                        if (d == 1)
                            break;
                    }
                    continue;
                }
                if (t->kind == 0 || t->kind == -2)
                    ++c;
                Remove(k, s, t);
            }
        }
        if (!s->next) {
            // Everything after it went: no interval starts here.
            Remove(k, prevEnd, s);
            return;
        }
        // From here a positive kind opens an interval and a negative one closes it; GetNextY
        // relies on these signs.
        s->kind = n;
        s->next->kind = -n;
        prevEnd = s->next;
    }
    // A crossing left without partner (a degenerate line) bounds nothing.
    SAS_HatchVertItem* tail = prevEnd ? prevEnd->next : lines[k].first;
    while (tail) {
        SAS_HatchVertItem* next = tail->next;
        Remove(k, prevEnd, tail);
        tail = next;
    }
}

void SAS_HatchVtx::PrepareAllForCrossing(int n)
{
    for (size_t k = lines.size(); k-- > 0;)
        PrepareForCrossing(static_cast<int>(k), n);
}

// ---------------------------------------------------------------------------
// The common walk over several sets.

SAS_HatchCrossVtx::SAS_HatchCrossVtx() = default;

SAS_HatchCrossVtx::~SAS_HatchCrossVtx()
{
    // The slots own their sets, including those that Clear emptied and kept for reuse.
    for (Slot& s : slots)
        delete s.set;
}

void SAS_HatchCrossVtx::Clear()
{
    for (int i = count; i-- > 0;) {
        if (slots[i].set)
            slots[i].set->Clear();
        slots[i].cur = nullptr;
        slots[i].line = -1;
    }
    // With no sets counted, the walk functions return nothing, so a set-up that gives up after
    // Clear leaves a usable, empty walk.
    count = 0;
}

void SAS_HatchCrossVtx::Remake(int i, const AreaVertex* face, long x0, long xLimit)
{
    if (!slots[i].set)
        slots[i].set = new SAS_HatchVtx();
    else
        slots[i].set->Clear();
    slots[i].cur = nullptr;
    slots[i].line = -1;
    // The iterator lives only for this call; what the set needs is copied into its lines.
    AreaVertexIter it;
    it.SetVertex(face, -1);
    slots[i].set->MakeHatchVtx(&it, x0, step, xLimit);
}

namespace {

int NamedFaces(VertexList* slots, int n)
{
    int m = 0;
    for (int i = 0; i < n; ++i)
        if (slots[i].face)
            ++m;
    return m;
}

// First grid position at or above v, last at or below it, on the grid
// through x0 with step s.
long GridUp(long v, long x0, long s)
{
    // The remainder of a negative number is negative in C++, so it is shifted into 0 to s - 1. For
    // v = -25 on a grid of 10 from 0, m becomes 5 and the result is -20; GridDown gives -30.
    long m = (v - x0) % s;
    if (m < 0)
        m += s;
    return m ? v - m + s : v;
}

long GridDown(long v, long x0, long s)
{
    long m = (v - x0) % s;
    if (m < 0)
        m += s;
    return v - m;
}

}  // namespace

void SAS_HatchCrossVtx::MakeSets(VertexList* sl, int n)
{
    count = 0;
    // This also catches a common range that lies between two grid lines: 21 to 29 with step 10
    // becomes xMin = 30 and xMax = 20.
    if (xMin > xMax)
        return;
    for (int i = 0; i < n; ++i) {
        if (!sl[i].face)
            continue;
        Remake(count, sl[i].face, xMin, xMax);
        // Slots without a face are skipped, so sets are numbered without gaps and count is exactly
        // the depth GetNextPiece has to reach.
        slots[count].set->PrepareAllForCrossing(count + 1);
        ++count;
    }
}

void SAS_HatchCrossVtx::SetCrossVtx(VertexList* sl, int n, long x0, long stepA)
{
    step = stepA;
    Clear();
    xMin = -kHgBound;
    xMax = kHgBound;
    if (!sl || n < 0 || step < 1 || NamedFaces(sl, n) > kMaxSets)
        return;
    for (int i = 0; i < n; ++i) {
        const AreaVertex* f = sl[i].face;
        if (!f)
            continue;
        // A face without pieces keeps right at the lower bound, which pulls xMax down with it.
        long left = -kHgBound, right = -kHgBound;
        if (AlgbPoly* p = f->GetPoly()) {
            DBD_GeomHdr* h = p->GetHeader();
            if (h->GetData()->IsCircle()) {
                const auto* c = static_cast<const DB_Circle*>(h);
                left = c->GetCenter().x - std::labs(c->GetRadius());
                right = c->GetCenter().x + std::labs(c->GetRadius());
            } else {
                AreaVertexIter it;
                it.SetVertex(f, -1);
                it.GetFirstPoly();
                left = h->GetPointCount() > 0 ? h->GetFirstPoint()->x : -kHgBound;
                // The left end comes from the first piece alone, the right end from the furthest
                // last point round the outline.
                do {
                    DBD_GeomHdr* g = it.piece->GetHeader();
                    if (g->GetPointCount() > 0)
                        right = std::max(right, static_cast<long>(g->GetLastPoint()->x));
                } while (it.GetNextLeft());
            }
        }
        // The common range runs from the rightmost left end to the leftmost right end; outside it
        // at least one face has no area.
        xMin = std::max(xMin, left);
        xMax = std::min(xMax, right);
    }
    // Onto the grid through x0: the first line at or right of xMin, the
    // last at or left of xMax.
    xMin = GridUp(xMin, x0, step);
    xMax = GridDown(xMax, x0, step);
    MakeSets(sl, n);
}

void SAS_HatchCrossVtx::SetCrossVtx(VertexList* sl, int n, long, long stepA, long xMinA, long xMaxA)
{
    step = stepA;
    Clear();
    // These limits are used as given: xMin becomes the grid's start, so the caller has to pass a
    // value on the wanted grid.
    xMin = xMinA;
    xMax = xMaxA;
    count = 0;
    if (!sl || n < 0 || step < 1 || NamedFaces(sl, n) > kMaxSets)
        return;
    MakeSets(sl, n);
}

void SAS_HatchCrossVtx::SetCrossVtx(const AreaVertex& face, int id, int k, const SYS_Point& pt, long x0, long stepA)
{
    VertexList* stem = face.GetStemByPoint(pt, id, k);
    if (!stem) {
        step = stepA;
        // Without a stem the former sets must go, or the walk would still run over them.
        Clear();
        return;
    }
    SetCrossVtx(stem, k, x0, stepA);
}

void SAS_HatchCrossVtx::SetCrossVtx(AreaVertex* const* faces, int n, long x0, long stepA)
{
    xMin = x0;
    step = stepA;
    Clear();
    if (!faces || n < 0 || n > kMaxSets || step < 1)
        return;
    for (int i = 0; i < n; ++i) {
        Remake(i, faces[i], xMin, kHgBound);
        // Each set starts from the xMin reached so far and may push it further right. There is no
        // right limit here; the walk ends when the first set runs out of lines.
        xMin = std::max(xMin, slots[i].set->GetX0());
        slots[i].set->PrepareAllForCrossing(i + 1);
        count = i + 1;
    }
}

// A set's line before its line 0 holds nothing: the face does not reach
// that far left.
int SAS_HatchCrossVtx::BindLines()
{
    for (int i = 0; i < count; ++i) {
        Slot& s = slots[i];
        // One set without further lines ends the whole walk, since no piece beyond it can lie in
        // all faces.
        if (s.line >= s.set->GetCountVert())
            return 0;
        s.cur = s.line >= 0 ? s.set->GetFirstItem(static_cast<int>(s.line)) : nullptr;
    }
    depth = 0;
    return 1;
}

int SAS_HatchCrossVtx::GetFirstVert(long* x)
{
    if (count == 0 || step < 1)
        return 0;
    for (int i = 0; i < count; ++i) {
        SAS_HatchVtx* set = slots[i].set;
        if (set->GetCountVert() == 0)
            return 0;
        slots[i].line = (xMin - set->GetX0()) / step;
    }
    if (!BindLines())
        return 0;
    curX = xMin;
    if (x)
        *x = curX;
    return 1;
}

int SAS_HatchCrossVtx::GetNextVert(long* x)
{
    if (count == 0)
        return 0;
    for (int i = 0; i < count; ++i)
        ++slots[i].line;
    if (!BindLines())
        return 0;
    curX += step;
    if (x)
        *x = curX;
    return 1;
}

// Merges the sorted lines of all sets and gives their interval ends from bottom to top. depth is
// the number of intervals open after the step.
int SAS_HatchCrossVtx::GetNextY(long* y)
{
    int best = -1;
    long by = kHgBound;
    for (int i = 0; i < count; ++i) {
        const SAS_HatchVertItem* t = slots[i].cur;
        // Once one set has nothing left on this line, no further height can lie inside all of
        // them.
        if (!t)
            return 0;
        // At equal heights an opening goes before a closing, so intervals that just touch still
        // share a piece. If A closes at 10 and B opens at 10, B comes first, depth reaches 2 and
        // the piece is 10 to 10.
        if (best < 0 || t->y < by || (t->y == by && t->kind >= 1 && depth >= 1)) {
            best = i;
            by = t->y;
        }
    }
    if (best < 0)
        return 0;
    depth += slots[best].cur->kind >= 1 ? 1 : -1;
    slots[best].cur = slots[best].cur->next;
    *y = by;
    return 1;
}

int SAS_HatchCrossVtx::GetNextPiece(long* y0, long* y1)
{
    if (count == 0)
        return 0;
    // Once all sets are open the next item can only close one, and that ends the common piece.
    // Intervals 0 to 10 and 5 to 20 give depth 2 at 5 and the piece 5 to 10.
    do {
        if (!GetNextY(y0))
            return 0;
    } while (depth != count);
    return GetNextY(y1);
}

SYS_Point* SAS_HatchCrossVtx::GetFirstGridPoint(long y0, long dy, SYS_Point* out)
{
    if (!out || dy < 1)
        return nullptr;
    long x = 0, a = 0, b = 0;
    for (int ok = GetFirstVert(&x); ok; ok = GetNextVert(&x)) {
        out->x = static_cast<int32_t>(x);
        while (GetNextPiece(&a, &b)) {
            // Takes the highest grid height at or below the piece's top; if that falls under the
            // bottom, the piece lies between two grid heights and the next one is tried.
            long g = GridY(b, y0, dy);
            if (g > b)
                g -= dy;
            if (g >= a) {
                out->y = static_cast<int32_t>(g);
                return out;
            }
        }
    }
    return nullptr;
}

SYS_Point* SAS_HatchCrossVtx::GetNearestGridPoint(long y0, long dy, const SYS_Point& t, SYS_Point* out)
{
    if (!out || dy < 1)
        return nullptr;
    long d = kHgBound;
    int found = 0;
    long g = GridFloor(t.y, y0, dy);
    // Rounds to the nearest grid height, with a tie going down: for dy = 10 from 0, t.y = 17 gives
    // 20 and 15 gives 10.
    if (t.y - g > dy / 2)
        g += dy;
    long x = 0, a = 0, b = 0;
    for (int ok = GetFirstVert(&x); ok; ok = GetNextVert(&x)) {
        // Lines come from left to right, so once one is further from t than the line of the point
        // found, all later ones are further still. Distance in x decides before distance in y: a
        // nearer line with a point replaces the result, and so does an equally distant one.
        if (d < std::labs(t.x - x))
            break;
        // Best vertical distance on this line alone; it starts afresh because a nearer line wins
        // whatever its height.
        long e = kHgBound;
        while (GetNextPiece(&a, &b)) {
            // The piece lies above the wanted height, so its lowest grid height is the closest
            // candidate.
            if (g < a) {
                long g1 = GridY(a, y0, dy);
                if (g1 < a)
                    g1 += dy;
                if (g1 <= b && std::labs(t.y - g1) < e) {
                    e = std::labs(t.y - g1);
                    *out = SYS_Point(x, g1);
                    d = std::labs(t.x - x);
                    found = 1;
                }
            } else if (g <= b) {
                *out = SYS_Point(x, g);
                d = std::labs(t.x - x);
                found = 1;
                // The wanted height itself is inside, and nothing on this line can be closer.
                break;
            } else {
                // The piece ends below the wanted height, so its highest grid height is the
                // candidate; a later piece may still come closer.
                const long g2 = GridFloor(b, y0, dy);
                if (g2 < a)
                    continue;
                if (std::labs(t.y - g2) >= e)
                    break;
                e = std::labs(t.y - g2);
                *out = SYS_Point(x, g2);
                d = std::labs(t.x - x);
                found = 1;
            }
        }
    }
    return found ? out : nullptr;
}

long SAS_HatchCrossVtx::GetGridPoints(long y0, long dy, LCC_Array* out)
{
    if (!out || dy < 1)
        return 0;
    long n = 0, x = 0, a = 0, b = 0;
    for (int ok = GetFirstVert(&x); ok; ok = GetNextVert(&x))
        while (GetNextPiece(&a, &b)) {
            // GridY may give a height below a, so it is raised to the first one inside. For a = 12
            // and b = 35 with dy = 10 from 0, the points are at 20 and 30; both ends of a piece
            // count as inside.
            long g = GridY(a, y0, dy);
            if (g < a)
                g += dy;
            for (; g <= b; g += dy) {
                if (g == -kHgBound - 1)
                    continue;
                const SYS_Point p(x, g);
                // Points are added behind what out already holds, and only successful inserts are
                // counted.
                if (out->Insert(out->GetCount(), &p, 1))
                    ++n;
            }
        }
    return n;
}

long SAS_HatchCrossVtx::GetGridPoints(const AreaVertex& face, int id, int k, const SYS_Point& pt, long x0, long stepA,
                                      long y0, long dy, LCC_Array* out)
{
    SetCrossVtx(face, id, k, pt, x0, stepA);
    return GetGridPoints(y0, dy, out);
}

SAS_HatchCrossVtx& SAS_SharedHatchCross()
{
    // One object serves all callers, so a new SetCrossVtx ends a walk that someone else has under
    // way.
    static SAS_HatchCrossVtx cross;
    return cross;
}
