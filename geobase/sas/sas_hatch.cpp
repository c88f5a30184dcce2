// Hatching of closed chains: the chains are turned so that the hatch lines
// are vertical, each piece writes its crossings with the lines (straight
// pieces by a constant increment per line, arcs by the circle's height), the
// points are sorted along the lines and turned back. Chain mode cuts the
// chains at every point it writes.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "sas_hatch.h"
#include "sdb_profiler.h"

// AddChain and SeparateChain take their headers from chainMem, the same pool SplitChainAt takes
// points from.
static_assert(sizeof(ChnPntHdr) <= sizeof(ChainPoint), "chain headers share the chain memory's records");

namespace {

constexpr double kHatchPi = 3.14159265358979323846;
constexpr int kHatchRoom = 1000;

long HatchNint(double v)
{
    // Halves go away from zero, 2.5 to 3 and -2.5 to -3, so mirrored points round alike.
    return static_cast<long>(v < 0 ? v - 0.5 : v + 0.5);
}

// A point without successor keeps the link to the next stretch in its arc
// field: it has no piece of its own, so the field is free.
ChainArc* HatchLinkField(ChainPoint* to)
{
    return reinterpret_cast<ChainArc*>(to);
}

void HatchReleaseArc(ChainArc* a, LCC_PageMem* mem)
{
    if (!a)
        return;
    // The size of refs is the number of points using the arc; a negative sign is RotateChain's
    // mark that the arc has been turned. Both must survive the change: -3 becomes -2, and -1 frees
    // the arc.
    const int32_t sign = a->refs < 0 ? -1 : 1;
    const int32_t left = std::abs(a->refs) - 1;
    if (left < 1) {
        if (mem)
            mem->DelItem(a);
        return;
    }
    a->refs = sign * left;
}

void HatchTakeArc(ChainArc* a)
{
    // Counts away from zero to keep the mark: 1 becomes 2, -1 becomes -2.
    if (a)
        a->refs += a->refs < 0 ? -1 : 1;
}

// x of the first line at or right of x, from a line at cur.
long HatchLineAtOrRight(long cur, long x, long step)
{
    const long d = x - cur;
    long k = d / step;
    if (k * step < d)
        ++k;
    return cur + k * step;
}

}  // namespace

// ---------------------------------------------------------------------------
// Chains.

ChainPoint* ChainLink(const ChainPoint* end)
{
    // While a point has a successor its arc field holds a real arc, so only an end point can yield
    // a link.
    return end && !end->next ? reinterpret_cast<ChainPoint*>(end->arc) : nullptr;
}

namespace {

// One point turned by (c, s); a quarter turn swaps without arithmetic.
void HatchTurn(int32_t& x, int32_t& y, double c, double s)
{
    const long px = x, py = y;
    if (c != 0) {
        x = static_cast<int32_t>(HatchNint(px * c - py * s));
        y = static_cast<int32_t>(HatchNint(py * c + px * s));
    } else if (s > 0) {
        x = static_cast<int32_t>(-py);
        y = static_cast<int32_t>(px);
    } else {
        x = static_cast<int32_t>(py);
        y = static_cast<int32_t>(-px);
    }
}

}  // namespace

void RotateChain(ChainPoint* first, double c, double s)
{
    // Nothing is turned and no arc is marked in this case.
    if (c == 1.0)
        return;
    for (ChainPoint* p = first; p; p = p->next) {
        HatchTurn(p->x, p->y, c, s);
        // The last point's field may hold a link to another stretch, which must not be turned as
        // an arc.
        ChainArc* a = p->next ? p->arc : nullptr;
        // After a split several points share one arc. The sign lets the first of them turn it and
        // the others pass it by. A second turn therefore needs UnmarkArcs first, or the arcs would
        // stay where they are.
        if (a && a->refs > 0) {
            HatchTurn(a->x, a->y, c, s);
            a->refs = -a->refs;
        }
    }
}

void UnmarkArcs(ChainPoint* first)
{
    for (ChainPoint* p = first; p; p = p->next)
        if (p->next && p->arc && p->arc->refs < 0)
            p->arc->refs = -p->arc->refs;
}

// Cuts the piece from p to its successor at (x, y) and returns the head of the second part, or
// null when nothing was cut. The cut point ends up in both parts: a piece from A to B cut at M
// becomes A to M and M to B. With link set, the end of the first part keeps the way to the second.
ChainPoint* SplitChainAt(ChainPoint* p, long x, long y, LCC_PageMem* mem, int link)
{
    if (!mem || !p)
        return nullptr;
    ChainPoint* n = p->next;
    if (!n)
        return nullptr;
    ChainPoint* second = nullptr;
    // A cut at the successor needs no new head, as the successor itself starts the second part. If
    // it is the chain's last point, nothing would follow the cut and the chain stays whole.
    if (n && n->x == x && n->y == y) {
        if (!n->next)
            return nullptr;
        second = n;
    } else {
        second = static_cast<ChainPoint*>(mem->NewItem(1));
        if (!second)
            return nullptr;
        second->x = static_cast<int32_t>(x);
        second->y = static_cast<int32_t>(y);
        second->next = n;
        // Both halves lie on the same circle, so they share the arc record and its count goes up.
        second->arc = p->arc;
        HatchTakeArc(second->arc);
    }
    // A cut at p itself leaves p as an end without a piece. Its share of the arc must go before
    // the field is reused for the link.
    if (p->x == x && p->y == y) {
        if (p->next)
            HatchReleaseArc(p->arc, mem);
        p->arc = link ? HatchLinkField(second) : nullptr;
        p->next = nullptr;
        return second;
    }
    ChainPoint* e = static_cast<ChainPoint*>(mem->NewItem(1));
    if (!e)
        return nullptr;
    e->x = static_cast<int32_t>(x);
    e->y = static_cast<int32_t>(y);
    e->next = nullptr;
    e->arc = link ? HatchLinkField(second) : nullptr;
    p->next = e;
    return second;
}

// ---------------------------------------------------------------------------
// The hatch.

Hatch::Hatch(int n)
{
    arr.Init(static_cast<int>(sizeof(SYS_Point)), kHatchRoom);
    if (n > 0) {
        arr.Alloc(n, 0, 0);
        points = static_cast<SYS_Point*>(arr.GetData());
    }
}

void Hatch::SetHatch(SYS_Point* o, long st, double a, int)
{
    if (!o)
        return;
    step = st;
    // Angles half a turn apart give the same lines, so the angle is brought into 0 to 180: 210
    // becomes 30, -30 becomes 150.
    a -= 180.0 * std::trunc(a / 180.0);
    if (a < 0)
        a += 180.0;
    // Lines within 3 degrees above the horizontal get an exact quarter turn, and those near the
    // vertical below get no turn, so coordinates stay whole. The origin is stored already turned.
    if (a <= 3.0) {
        sin = 1.0;
        cos = 0.0;
        origin = SYS_Point(-o->y, o->x);
    } else if (std::fabs(90.0 - a) <= 3.0) {
        sin = 0.0;
        cos = 1.0;
        origin = *o;
    } else {
        // Turning by 90 - a makes lines at angle a vertical: 30 degrees gives a turn of 60, sin
        // about 0.866 and cos 0.5.
        const double t = (90.0 - a) * kHatchPi / 180.0;
        sin = std::sin(t);
        cos = std::cos(t);
        origin = SYS_Point(static_cast<long>(std::trunc(o->x * cos - o->y * sin)),
                           static_cast<long>(std::trunc(o->y * cos + o->x * sin)));
    }
}

void Hatch::SetHatch(SYS_Point* o, long st, double s, double c, int)
{
    step = st;
    // A pair that is no unit would scale the chains in both turns.
    const double len = std::hypot(s, c);
    if (len > 0) {
        s /= len;
        c /= len;
    }
    sin = s;
    cos = c;
    // Reversing both signs adds half a turn, under which vertical lines stay vertical; the tests
    // below can then count on cos >= 0.
    if (cos < 0) {
        sin = -sin;
        cos = -cos;
    }
    if (cos == 0) {
        sin = 1.0;
    } else if (sin == 0) {
        cos = 1.0;
    } else if (cos >= std::cos(3.0 * kHatchPi / 180.0)) {
        sin = 0;
        cos = 1.0;
    } else if (sin >= std::sin(87.0 * kHatchPi / 180.0)) {
        sin = 1.0;
        cos = 0;
    }
    if (o)
        origin = SYS_Point(static_cast<long>(std::trunc(o->x * cos - o->y * sin)),
                           static_cast<long>(std::trunc(o->x * sin + o->y * cos)));
}

void Hatch::AddChain(ChnPntHdr* h)
{
    if (!h)
        return;
    // Appends at the tail and leaves h->next alone, so a whole list of headers can be handed over.
    // The overload that takes points puts its chain at the front instead.
    ChnPntHdr** tail = &chains;
    while (*tail)
        tail = &(*tail)->next;
    *tail = h;
}

void Hatch::AddChain(ChainPoint* first, unsigned long tag)
{
    if (!chainMem || !first)
        return;
    ChnPntHdr* h = static_cast<ChnPntHdr*>(chainMem->NewItem(1));
    if (!h)
        return;
    h->first = first;
    h->tag = tag;
    h->next = chains;
    chains = h;
}

ChainPoint* Hatch::CutChain(ChainPoint* at, long x, long y, unsigned long tag)
{
    // No link is left in the cut, since the second part gets its own header at once.
    ChainPoint* s = SplitChainAt(at, x, y, chainMem, 0);
    if (s)
        AddChain(s, tag);
    return s;
}

ChainPoint* Hatch::CutChain(ChainPoint* at, SYS_Point* pt, unsigned long tag)
{
    if (!at || !pt)
        return nullptr;
    return CutChain(at, pt->x, pt->y, tag);
}

SYS_Point* Hatch::Expand(int n)
{
    count += n;
    if (count >= arr.GetMaxCount()) {
        // Growing may move the buffer, so points is read again; pointers a caller kept from before
        // are no longer good.
        arr.Alloc(count + 1, 1, 0);
        points = static_cast<SYS_Point*>(arr.GetData());
    }
    return points;
}

SYS_Point* Hatch::InsItem(int pos, int n)
{
    // Points are written straight through the pointer, so the array learns the real count just
    // before it inserts.
    arr.SetCount(count);
    points = static_cast<SYS_Point*>(arr.Insert(pos, nullptr, n));
    count = arr.GetCount();
    return points;
}

void Hatch::StartVertHatch()
{
    if (count == 0 && arr.GetMaxCount() <= kHatchRoom) {
        arr.Alloc(kHatchRoom, 0, 0);
        points = static_cast<SYS_Point*>(arr.GetData());
    }
    count = 0;
}

void Hatch::WriteHatchPnt(long x, long y)
{
    if (count >= arr.GetMaxCount()) {
        arr.Alloc(count + 1, 1, 0);
        points = static_cast<SYS_Point*>(arr.GetData());
    }
    points[count++] = SYS_Point(x, y);
}

void Hatch::EndVertHatch()
{
    // Sorting by x, then y, lines up the points of one hatch line from bottom to top. It has to
    // happen while the lines are still vertical.
    if (count > 1)
        std::sort(points, points + count,
                  [](const SYS_Point& a, const SYS_Point& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
}

ChainPoint* Hatch::Put(ChainPoint* at, long x, long y)
{
    // The crossing is written whether or not the chain can be cut. The result is the part after
    // the cut, where the next crossing of the same piece lies; null stops further cutting of that
    // piece.
    WriteHatchPnt(x, y);
    if (!chainMode || !at)
        return nullptr;
    return SplitChainAt(at, x, y, chainMem, 1);
}

void Hatch::CreateVertHatch(ChainPoint* first, SYS_Point* o, long st)
{
    if (!first || !o || st <= 0)
        return;
    step = st;
    // Starts on the grid line nearest to first on the origin's side: with origin 0 and step 10, x
    // = 25 gives 20 and x = -25 gives -20. That is less than a step away, so one correction per
    // piece is enough.
    if (first->x < o->x)
        curX = o->x - ((o->x - first->x) / step) * step;
    else
        curX = o->x + ((first->x - o->x) / step) * step;
    for (ChainPoint* p = first; p && p->next;) {
        // The successor and both positions are taken before any cut, because SplitChainAt changes
        // p->next.
        ChainPoint* q = p->next;
        const SYS_Point P(p->x, p->y), Q(q->x, q->y);
        cursor = p;
        if (p->arc) {
            const SYS_Point c(p->arc->x, p->arc->y);
            ArcHatch(&P, &Q, &c, p->arc->radius);
        } else if (Q.x > P.x) {
            if (curX < P.x)
                curX += step;
            if (curX < Q.x) {
                const double s = static_cast<double>(Q.y - P.y) / static_cast<double>(Q.x - P.x);
                double y = static_cast<double>(curX - P.x) * s + P.y;
                // Going right, a line through Q is left to the next piece; going left it is
                // written here. With step 10, a piece from x = 5 to 25 writes 10 and 20 and leaves
                // curX at 30; the way back steps to 20, writes 20 and 10 and leaves 0.
                while (curX < Q.x) {
                    cursor = Put(cursor, curX, HatchNint(y));
                    curX += step;
                    y += step * s;
                }
            }
        } else if (Q.x < P.x) {
            if (curX > P.x)
                curX -= step;
            if (curX >= Q.x) {
                const double s = static_cast<double>(Q.y - P.y) / static_cast<double>(Q.x - P.x);
                double y = static_cast<double>(curX - P.x) * s + P.y;
                while (curX >= Q.x) {
                    cursor = Put(cursor, curX, HatchNint(y));
                    curX -= step;
                    y -= step * s;
                }
            }
        }
        p = q;
    }
}

void Hatch::ArcHatch(const SYS_Point* P, const SYS_Point* Q, const SYS_Point* C, long r)
{
    if (!P || !Q || !C || step <= 0)
        return;
    const long R = std::labs(r);
    // Tells whether the arc moves right (1) or left (-1) at e. Counter-clockwise arcs, r > 0, move
    // right below the centre and left above it. At centre height the answer is the direction after
    // leaving that extreme.
    auto travel = [&](const SYS_Point& e) {
        if (e.y < C->y)
            return r > 0 ? 1 : -1;
        if (e.y > C->y)
            return r > 0 ? -1 : 1;
        return e.x < C->x ? 1 : -1;
    };
    const int d0 = travel(*P), d1 = travel(*Q);
    int left = 0, right = 0;
    // A change of direction means one extreme was passed: the left one if the arc now moves right,
    // else the right one. An arc ending exactly on an extreme has not gone round it. From (60,
    // -80) to (60, 80) about (0, 0) with r = 100 the directions are 1 and -1, so right is set.
    if (d0 != d1) {
        if (Q->y != C->y) {
            left = d1 == 1;
            right = d1 == -1;
        }
    } else if ((Q->x > P->x && d0 == -1) || (Q->x <= P->x && d0 == 1)) {
        if (Q->y != C->y) {
            left = right = 1;
        } else {
            left = d0 == -1;
            right = d0 == 1;
        }
    }
    const long xa = std::min(P->x, Q->x), xb = std::max(P->x, Q->x);
    // Lines from xs to xa and from xb to xe meet the arc twice, those between xa and xb once; the
    // three loops below follow this.
    const long xs = left ? C->x - R : xa, xe = right ? C->x + R : xb;
    curX = HatchLineAtOrRight(curX, xs, step);
    const double r2 = static_cast<double>(r) * static_cast<double>(r);
    // An end point off its circle can leave the root negative: the line
    // then touches the circle's extreme.
    auto height = [&]() {
        const double dx = static_cast<double>(curX - C->x);
        const double v = r2 - dx * dx;
        return v > 0 ? HatchNint(std::sqrt(v)) : 0L;
    };
    // at stays the stretch that begins at the arc's start and gets shorter with cuts, while c
    // moves on to later stretches. A cut must name the stretch that holds its point.
    ChainPoint* const at = cursor;
    ChainPoint* c = cursor;
    auto cut = [&](ChainPoint* from, long x, long y) -> ChainPoint* {
        if (!chainMode || !from)
            return nullptr;
        return SplitChainAt(from, x, y, chainMem, 1);
    };
    for (; curX < xa; curX += step) {
        const long h = height();
        WriteHatchPnt(curX, C->y - h);
        WriteHatchPnt(curX, C->y + h);
        if (r > 0) {
            // The crossing passed later is cut first. The other way round, at would already end
            // before it and the first line's second cut would miss.
            c = cut(c, curX, C->y - h);
            cut(at, curX, C->y + h);
        } else {
            c = cut(c, curX, C->y + h);
            cut(at, curX, C->y - h);
        }
    }
    const int t = (P->x < Q->x ? 1 : -1) * (r > 0 ? 1 : -1);
    for (; curX < xb; curX += step) {
        const long y = C->y - t * height();
        WriteHatchPnt(curX, y);
        // Lines are taken from left to right. For an arc moving left that is against its travel,
        // so each cut shortens at from its far end.
        if (P->x < Q->x)
            c = cut(c, curX, y);
        else
            cut(at, curX, y);
    }
    // An arc moving left meets the right-hand lines before the middle ones, so they are in the
    // first stretch.
    if (P->x >= Q->x)
        c = at;
    for (; curX < xe; curX += step) {
        const long h = height();
        WriteHatchPnt(curX, C->y - h);
        WriteHatchPnt(curX, C->y + h);
        // Clockwise arcs mirror the counter-clockwise order.
        if (r > 0) {
            cut(c, curX, C->y + h);
            c = cut(c, curX, C->y - h);
        } else {
            cut(c, curX, C->y - h);
            c = cut(c, curX, C->y + h);
        }
    }
    // Brings curX back to less than a step right of Q for the next piece: from 130 with Q at 60
    // and step 20 to 70.
    if (curX > Q->x)
        curX -= ((curX - Q->x) / step) * step;
    cursor = c;
}

void Hatch::SeparateChain(ChnPntHdr* h)
{
    if (!h || !chainMem)
        return;
    ChnPntHdr* cur = h;
    for (ChainPoint* p = h->first; p;) {
        if (p->next) {
            p = p->next;
            continue;
        }
        ChainPoint* linked = ChainLink(p);
        if (!linked)
            break;
        // The link is cleared once followed, so that the end has an empty arc field. New headers
        // go right behind the previous one, which keeps the stretches in order of travel.
        p->arc = nullptr;
        ChnPntHdr* n = static_cast<ChnPntHdr*>(chainMem->NewItem(1));
        if (!n)
            break;
        n->first = linked;
        n->tag = h->tag;
        n->next = cur->next;
        cur->next = n;
        cur = n;
        p = linked;
    }
}

void Hatch::CreateHatch()
{
    StartVertHatch();
    for (ChnPntHdr* h = chains; h;) {
        // Taken first, because SeparateChain puts new headers between h and its successor.
        ChnPntHdr* following = h->next;
        RotateChain(h->first, cos, sin);
        // Without this the marks of the first turn would keep the arcs from being turned back.
        UnmarkArcs(h->first);
        CreateVertHatch(h->first, &origin, step);
        if (chainMode) {
            SeparateChain(h);
            // The stretches may share arcs, so the marks stay on through this loop and each shared
            // arc is turned back once. They are removed only after all chains are done.
            for (ChnPntHdr* k = h; k && k != following; k = k->next)
                RotateChain(k->first, cos, -sin);
        } else {
            RotateChain(h->first, cos, -sin);
        }
        h = following;
    }
    for (ChnPntHdr* h = chains; h; h = h->next)
        UnmarkArcs(h->first);
    EndVertHatch();
    if (cos == 1.0)
        return;
    // The inverse turn keeps the sorted order, so points of one line remain neighbours.
    for (int i = 0; i < count; ++i) {
        const long x = points[i].x, y = points[i].y;
        if (cos != 0)
            points[i] = SYS_Point(HatchNint(x * cos + y * sin), HatchNint(y * cos - x * sin));
        else if (sin > 0)
            points[i] = SYS_Point(y, -x);
        else
            points[i] = SYS_Point(-y, x);
    }
}

// ---------------------------------------------------------------------------
// Driver.

void HatchTreeTest(AreaTreeNode* first, SYS_Point* origin, long step)
{
    if (!first)
        return;
    static short sensor = -1;
    SttSensor timer("hatch", sensor);
    Hatch h(0);
    h.SetChainMem(AreaChainMem());
    h.SetHatch(origin, step, 30.0, 0);
    // Each chain goes to the front, so they are hatched in reverse order. The points found belong
    // to h and go with it.
    for (AreaTreeNode* n = first; n; n = n->next)
        h.AddChain(n->first, 0);
    h.CreateHatch();
}
