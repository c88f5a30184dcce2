// Region boundaries: boundary pieces, their recycling store and the chain
// operations, and the two chains of a box.
#include "sas_bound.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "sdb_geom.h"
#include "sdb_polyiter.h"

namespace {

constexpr double kBndNoSlope = 1066800000.0;

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
long BndRound(double v)
{
    return static_cast<long>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

int BndPointLess(const SYS_Point& a, const SYS_Point& b)
{
    return a.x < b.x || (a.x == b.x && a.y < b.y);
}

// Walks the whole chain, so its cost grows with the length and the chain must not be a ring. Null
// gives null.
Bnd_Seg* BndLast(Bnd_Seg* chain)
{
    while (chain && chain->next)
        chain = chain->next;
    return chain;
}

void PrintBndPiece(const Bnd_Seg* s, FILE* f)
{
    std::fprintf(f, "P %ld,%ld\n", static_cast<long>(s->start.x), static_cast<long>(s->start.y));
    if (s->kind == GeomSeg::KindArc)
        std::fprintf(f, "C %ld,%ld,%ld\n", BndRound(s->d0), BndRound(s->d1), BndRound(s->d2));
    // A piece prints only its start, as its end is the start of the next one; the last piece has
    // to add its own end.
    if (!s->next)
        std::fprintf(f, "P %ld,%ld\n", static_cast<long>(s->end.x), static_cast<long>(s->end.y));
}

}  // namespace

// ---------------------------------------------------------------------------
// Pieces

Bnd_Seg Bnd_Seg::operator=(SAS_Seg& s)
{
    SAS_Seg::operator=(s);
    // The copy never inherits a link, so a piece filled from a work segment is a complete chain of
    // one until it is linked on.
    next = nullptr;
    return *this;
}

void Bnd_Seg::Set(long x1, long y1, long x2, long y2)
{
    start = SYS_Point(x1, y1);
    end = SYS_Point(x2, y2);
    // A sloped piece stores y = d0 * x + d1: from (2,1) to (6,9) d0 is 2 and d1 is 9 - 12 = -3. A
    // vertical one has no slope and stores its two y values in d0 and d1 and its x in d2. Move
    // relies on the same layout.
    if (x1 != x2) {
        kind = KindStraight;
        d0 = (static_cast<double>(y2) - static_cast<double>(y1)) / (static_cast<double>(x2) - static_cast<double>(x1));
        d1 = static_cast<double>(y2) - static_cast<double>(x2) * d0;
        d2 = kBndNoSlope;
    } else {
        kind = KindVertical;
        d0 = static_cast<double>(y1);
        d1 = static_cast<double>(y2);
        d2 = static_cast<double>(x1);
    }
    SegYRange(start, end, yLow, yHigh, 4);
}

void SetArcPiece(Bnd_Seg* s, const SYS_Point& p1, const SYS_Point& p2, const SYS_Point& c, long r)
{
    if (!s)
        return;
    s->kind = GeomSeg::KindArc;
    s->start = p1;
    s->end = p2;
    s->d0 = static_cast<double>(c.x);
    s->d1 = static_cast<double>(c.y);
    s->d2 = static_cast<double>(r);
    s->yLow = std::min<long>(p1.y, p2.y) - 4;
    s->yHigh = std::max<long>(p1.y, p2.y);
    // The ends give the y range unless the arc passes its centre's x, where it reaches its lowest
    // or highest point. Positive r is the lower half, negative the upper. From (-10,0) to (10,0)
    // about (0,0), r = 10 gives yLow -14, margin included, and r = -10 gives yHigh 10.
    if ((p1.x < c.x && c.x < p2.x) || (p1.x >= c.x && c.x >= p2.x)) {
        if (r >= 1)
            s->yLow = static_cast<long>(c.y) - r - 4;
        else
            s->yHigh = static_cast<long>(c.y) - r;
    }
}

void SetArcPiece(Bnd_Seg* s, long x1, long y1, long x2, long y2, long cx, long cy, long r)
{
    SetArcPiece(s, SYS_Point(x1, y1), SYS_Point(x2, y2), SYS_Point(cx, cy), r);
}

// Returns the direction through the point array, 1 or -1, in which x does not fall, and leaves cur
// at the left end of that run. A non-zero request is kept as the direction. The search stops at
// first and last and does not wrap around.
int FindMonoRunStart(GeomSeg& s, int requested)
{
    if (!s.isPoly)
        return requested ? requested : 1;
    if (!s.first || !s.last)
        return requested ? requested : 1;
    if (!s.cur)
        s.cur = s.first;
    int dir = requested;
    if (dir == 0) {
        const DBD_GeomPoint* p = s.cur;
        DBD_GeomPoint* q = s.cur;
        int way = 0;
        // Neighbours with the same x say nothing about left or right, so they are skipped, first
        // backwards and, if that reaches the start, forwards.
        while (q != s.first && (q - 1)->x == p->x)
            --q;
        if (q != s.first) {
            --q;
            way = -1;
        } else {
            while (q != s.last && (q + 1)->x == p->x)
                ++q;
            if (q != s.last) {
                ++q;
                way = 1;
            }
        }
        if (s.first == s.last) {
            s.cur = s.first;
            dir = p->y < s.first->y ? -1 : 1;
        } else if (way == 0) {
            // Every corner on one vertical.
            dir = (s.first + 1)->y > s.first->y ? 1 : -1;
            s.cur = q;
        } else {
            // For x values 0, 5, 9 with cur on 5, the search goes back to 0: a smaller x found
            // backwards means x grows forwards, so the direction is 1.
            if (q->x > p->x)
                dir = way > 0 ? 1 : -1;
            else
                dir = way > 0 ? -1 : 1;
            s.cur = q;
        }
    }
    // Back to the run's left end.
    if (dir > 0)
        while (s.cur != s.first && (s.cur - 1)->x <= s.cur->x)
            --s.cur;
    else
        while (s.cur != s.last && (s.cur + 1)->x <= s.cur->x)
            ++s.cur;
    return dir;
}

// ---------------------------------------------------------------------------
// The store

Bnd_SegArr::Bnd_SegArr()
{
    bag.Init(static_cast<int>(sizeof(Bnd_Seg)), 1024);
}

// Takes a recycled piece before asking the bag for a new slot. Only next is reset, so a recycled
// piece still holds its old geometry and the caller must fill it. Returns null when the bag gives
// no slot.
Bnd_Seg* Bnd_SegArr::NewSeg()
{
    Bnd_Seg* s = freeChain;
    if (s) {
        freeChain = s->next;
    } else {
        void* slot = bag.Create(nullptr);
        if (!slot)
            return nullptr;
        s = new (slot) Bnd_Seg;
    }
    s->next = nullptr;
    lastTaken = s;
    return s;
}

void Bnd_SegArr::DelSeg(Bnd_Seg* s)
{
    if (!s)
        return;
    // This overwrites next, so a caller walking a chain must read the link first. The piece must
    // not be in use or already free, or the free chain would run into live pieces or into itself.
    s->next = freeChain;
    freeChain = s;
}

void Bnd_SegArr::DelChn(Bnd_Seg* chain)
{
    if (!chain)
        return;
    // The whole chain is put in front of the free pieces at once, by hooking its last piece to
    // them.
    BndLast(chain)->next = freeChain;
    freeChain = chain;
}

// Threads every slot of the bag into a fresh free chain, whether it was in use or not. Chains
// handed out earlier must not be used afterwards; the memory stays for reuse.
void Bnd_SegArr::DelAll()
{
    freeChain = nullptr;
    Bnd_Seg* prev = nullptr;
    for (void* p = bag.GetFirst(nullptr); p; p = bag.GetNext(nullptr)) {
        Bnd_Seg* s = static_cast<Bnd_Seg*>(p);
        s->next = nullptr;
        if (prev)
            prev->next = s;
        else
            freeChain = s;
        prev = s;
    }
}

// Expects s to stand on its first piece already and moves it right until no piece is left. If the
// store runs out on the way, the chain built so far is returned.
Bnd_Seg* Bnd_SegArr::ChainFrom(SAS_Seg& s)
{
    Bnd_Seg* head = NewSeg();
    if (!head)
        return nullptr;
    *head = s;
    Bnd_Seg* tail = head;
    while (s.GetNRight(nullptr)) {
        Bnd_Seg* n = NewSeg();
        if (!n)
            break;
        *n = s;
        tail->next = n;
        tail = n;
    }
    return head;
}

Bnd_Seg* Bnd_SegArr::PolyToBound(SAS_Seg& s)
{
    if (!s.first)
        return nullptr;
    return ChainFrom(s);
}

Bnd_Seg* Bnd_SegArr::PolyToBound(ODB_PolyGeomIter& it)
{
    if (!it.GetParent())
        return nullptr;
    SAS_Seg w;
    w.Set(it);
    w.dir = static_cast<short>(FindMonoRunStart(w, 0));
    if (!w.isPoly)
        w.mark = 0;
    // The first step loads the leftmost piece into w, which ChainFrom copies before it steps on.
    if (!w.GetNRight(nullptr))
        return nullptr;
    return ChainFrom(w);
}

Bnd_Seg* Bnd_SegArr::PolyToBound(const DBD_GeomHdr& g)
{
    ODB_PolyGeomIter it(&g.GetNode());
    it.GetFirst();
    return PolyToBound(it);
}

Bnd_Seg* Bnd_SegArr::PolyToBound(const XItem* xi)
{
    if (!xi || !xi->data || xi->GetType() == 2)
        return nullptr;
    DBD_GeomData* d = xi->GetNode();
    SAS_Seg w;
    // A circle's event yields a single piece, chosen by the event's direction, so no chain is
    // walked.
    if (d->IsCircle()) {
        w.SetItem(d, 0, static_cast<short>(xi->GetDir()));
        w.isPoly = 0;
        w.mark = 0;
        if (!w.GetNextRight(nullptr))
            return nullptr;
        Bnd_Seg* head = NewSeg();
        if (head)
            *head = w;
        return head;
    }
    if (xi->GetType() != 1)
        return w.SetItem(xi, nullptr) ? ChainFrom(w) : nullptr;
    // A delete event stands at the right end of its run: back to its left
    // end first.
    w.SetItem(xi, nullptr);
    DBD_GeomPoint* c = d->GetPoints() + xi->GetOffSet();
    const int dir = xi->GetDir();
    w.cur = c;
    w.dir = static_cast<short>(dir);
    // The same rewind as in FindMonoRunStart, but with the direction given by the event. Equal x
    // is accepted, so vertical steps at the left end belong to the run.
    if (dir > 0) {
        while (w.cur != w.first && (w.cur - 1)->x <= w.cur->x)
            --w.cur;
    } else {
        while (w.cur != w.last && (w.cur + 1)->x <= w.cur->x)
            ++w.cur;
    }
    if (!w.GetNRight(nullptr))
        return nullptr;
    return ChainFrom(w);
}

// ---------------------------------------------------------------------------
// Chain operations

void Bnd_SegArr::Move(Bnd_Seg* chain, long dx, long dy)
{
    for (Bnd_Seg* s = chain; s; s = s->next) {
        s->start = SYS_Point(s->start.x + dx, s->start.y + dy);
        s->end = SYS_Point(s->end.x + dx, s->end.y + dy);
        s->yLow += dy;
        s->yHigh += dy;
        if (s->kind == GeomSeg::KindArc) {
            s->d0 += static_cast<double>(dx);
            s->d1 += static_cast<double>(dy);
        } else if (s->kind == GeomSeg::KindStraight) {
            // A shift leaves the slope alone but changes the intercept. y = 2x - 3 ending at
            // (6,9), moved by (1,5), ends at (7,14), and d1 becomes 14 - 14 = 0.
            s->d1 = static_cast<double>(s->end.y) - static_cast<double>(s->end.x) * s->d0;
        } else {
            s->d2 = static_cast<double>(s->start.x);
            s->d0 = static_cast<double>(s->start.y);
            s->d1 = static_cast<double>(s->end.y);
        }
    }
}

// Makes both chains start at the same point by putting a joining piece before the one that starts
// later in x, then y. The result is the new head of that chain; the other keeps its head. Null
// means a missing chain, equal starts or no piece to be had.
Bnd_Seg* Bnd_SegArr::LinkLL(Bnd_Seg* a, Bnd_Seg* b)
{
    if (!a || !b || a->start == b->start)
        return nullptr;
    Bnd_Seg* lo = BndPointLess(a->start, b->start) ? a : b;
    Bnd_Seg* hi = lo == a ? b : a;
    Bnd_Seg* n = NewSeg();
    if (!n)
        return nullptr;
    n->Set(lo->start, hi->start);
    n->next = hi;
    return n;
}

// The counterpart at the right ends: the chain that ends first gets the joining piece appended, so
// both heads stay valid and the result is the new tail. Ends at (10,0) and (10,8) add a vertical
// piece to the first chain.
Bnd_Seg* Bnd_SegArr::LinkRR(Bnd_Seg* a, Bnd_Seg* b)
{
    Bnd_Seg* la = BndLast(a);
    Bnd_Seg* lb = BndLast(b);
    if (!la || !lb || la->end == lb->end)
        return nullptr;
    Bnd_Seg* lo = BndPointLess(la->end, lb->end) ? la : lb;
    Bnd_Seg* hi = lo == la ? lb : la;
    Bnd_Seg* n = NewSeg();
    if (!n)
        return nullptr;
    n->Set(lo->end, hi->end);
    lo->next = n;
    return n;
}

void Bnd_SegArr::YMinMax(Bnd_Seg* chain, long& ymin, long& ymax)
{
    // An empty chain leaves ymin above ymax, which callers can tell from a real range.
    ymin = 1066800000L;
    ymax = -1066800000L;
    for (Bnd_Seg* s = chain; s; s = s->next) {
        ymin = std::min(ymin, s->yLow);
        ymax = std::max(ymax, s->yHigh);
    }
}

void Bnd_SegArr::ExpandBox(Bnd_Seg* chain, SYS_Point& min, SYS_Point& max)
{
    for (Bnd_Seg* s = chain; s; s = s->next) {
        // Only the end's x is looked at, since each start is the end of the piece before. The
        // first start must therefore be in the box already, which MinMaxBox sees to.
        min.x = std::min<int32_t>(min.x, s->end.x);
        max.x = std::max<int32_t>(max.x, s->end.x);
        // yLow and yHigh are used instead of the ends because an arc can reach beyond both of
        // them; the box thus takes in the margin they carry.
        min.y = static_cast<int32_t>(std::min<long>(min.y, s->yLow));
        max.y = static_cast<int32_t>(std::max<long>(max.y, s->yHigh));
    }
}

void Bnd_SegArr::MinMaxBox(Bnd_Seg* chain, SYS_Point& min, SYS_Point& max)
{
    if (!chain)
        return;
    min = max = chain->start;
    ExpandBox(chain, min, max);
}

void Bnd_SegArr::DrawBnd(Bnd_Seg* chain, SYS_Transform& t)
{
    for (Bnd_Seg* s = chain; s; s = s->next)
        s->DrawSeg(t);
}

void Bnd_SegArr::PrintBnd(Bnd_Seg* chain, const char* name, FILE* f)
{
    if (!f)
        return;
    std::fprintf(f, "L%s\n[\n", name ? name : "BOUND");
    for (Bnd_Seg* s = chain; s; s = s->next)
        PrintBndPiece(s, f);
    std::fputs("]\n", f);
    std::fflush(f);
}

// ---------------------------------------------------------------------------
// Box chains

void BoxToChains(const SYS_Point& ll, const SYS_Point& ur, long r, Bnd_SegArr& store, Bnd_Seg*& lower,
                 Bnd_Seg*& upper)
{
    // Both chains run from the same left point to the same right point, lower by the bottom and
    // right sides, upper by the left and top. If either first piece cannot be had, the other is
    // still handed back through its reference.
    lower = store.NewSeg();
    upper = store.NewSeg();
    if (!lower || !upper)
        return;
    const long x0 = ll.x, y0 = ll.y, x1 = ur.x, y1 = ur.y;
    auto line = [&store](Bnd_Seg* after, long ax, long ay, long bx, long by) {
        Bnd_Seg* s = store.NewSeg();
        if (!s)
            return after;
        s->Set(ax, ay, bx, by);
        after->next = s;
        return s;
    };
    auto arc = [&store](Bnd_Seg* after, long ax, long ay, long bx, long by, long cx, long cy, long rr) {
        Bnd_Seg* s = store.NewSeg();
        if (!s)
            return after;
        SetArcPiece(s, ax, ay, bx, by, cx, cy, rr);
        after->next = s;
        return s;
    };
    // With r = 0 the box (0,0) to (10,5) gives lower (0,0), (10,0), (10,5) and upper (0,0), (0,5),
    // (10,5).
    if (r == 0) {
        lower->Set(x0, y0, x1, y0);
        line(lower, x1, y0, x1, y1);
        upper->Set(x0, y0, x0, y1);
        line(upper, x0, y1, x1, y1);
        return;
    }
    // The box grows by r on each side with rounded corners. For the same box and r = 2, both
    // chains run from (-2,0) to (12,5). Lower corners pass r and upper ones -r, the sign by which
    // SetArcPiece tells the halves apart.
    SetArcPiece(lower, x0 - r, y0, x0, y0 - r, x0, y0, r);
    Bnd_Seg* t = line(lower, x0, y0 - r, x1, y0 - r);
    t = arc(t, x1, y0 - r, x1 + r, y0, x1, y0, r);
    line(t, x1 + r, y0, x1 + r, y1);
    upper->Set(x0 - r, y0, x0 - r, y1);
    t = arc(upper, x0 - r, y1, x0, y1 + r, x0, y1, -r);
    t = line(t, x0, y1 + r, x1, y1 + r);
    arc(t, x1, y1 + r, x1 + r, y1, x1, y1, -r);
}
