// The offset engine's pieces: writing an offset piece into a side's
// result, removing the overlap after inner corners, collapsed arcs and
// reversals (with the walk index that lets a long walk back pass over the
// result segments that cannot stop it), the crossing and vertical order of
// two pieces, and the turn at the joint of two polygons.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "sas_order.h"
#include "sgu.h"
#include "sgu_expand_work.h"

using namespace sgu_exp;

namespace {

// Squared distance below which an end point counts as lying on a piece.
constexpr double kExpTouchSq = 4.0;

// The decisions of one step of CompareExpandSegments that are not final.
enum ExpStep { kExpFinal, kExpWalk, kExpWalkEnd };

long ExpMin(long a, long b) { return a < b ? a : b; }
long ExpMax(long a, long b) { return a > b ? a : b; }

// The x range of a piece, widened to the arc's x-extreme point when the
// arc's centre lies strictly between its ends in y.
void ExpXRange(const SYS_Arc& p, long* lo, long* hi)
{
    *lo = ExpMin(p.start.x, p.end.x);
    *hi = ExpMax(p.start.x, p.end.x);
    const long r = Radius(p);
    const SYS_Point& c = Centre(p);
    if (r && ExpMin(p.start.y, p.end.y) < c.y && c.y < ExpMax(p.start.y, p.end.y)) {
        const long x = c.y > p.start.y ? long(c.x) + r : long(c.x) - r;
        *lo = ExpMin(*lo, x);
        *hi = ExpMax(*hi, x);
    }
}

SYS_Point ExpRotate(const SYS_Point& p) { return Pt(-long(p.y), p.x); }

SYS_Arc ExpRotate(const SYS_Arc& a)
{
    return Piece(ExpRotate(a.start), ExpRotate(a.end), ExpRotate(Centre(a)), Radius(a));
}

// The x-monotone state of two pieces in the current frame: -1 both
// vertical, 0 both non-decreasing in x, 1 both non-increasing, 2 neither.
int ExpRunState(const SYS_Arc& o, const SYS_Arc& n)
{
    if (o.start.x == o.end.x && n.start.x == n.end.x)
        return -1;
    if (o.start.x <= o.end.x && n.start.x <= n.end.x)
        return 0;
    if (o.start.x >= o.end.x && n.start.x >= n.end.x)
        return 1;
    return 2;
}

// A frame whose y axis runs along u (unit), origin at org.
struct ExpFrame {
    SYS_Point org;
    double ux, uy;
    SYS_Point Map(const SYS_Point& p) const
    {
        const double dx = double(p.x) - org.x, dy = double(p.y) - org.y;
        return Pt(Round(dx * uy - dy * ux), Round(dx * ux + dy * uy));
    }
    SYS_Arc Map(const SYS_Arc& a) const { return Piece(Map(a.start), Map(a.end), Map(Centre(a)), Radius(a)); }
};

// Splits a piece at its x-extreme point when it is an arc whose centre lies
// strictly between its ends in y; returns the number of pieces (1 or 2).
int ExpSplit(const SYS_Arc& p, SYS_Arc* out)
{
    const long r = Radius(p);
    const SYS_Point& c = Centre(p);
    if (!r || !(ExpMin(p.start.y, p.end.y) < c.y && c.y < ExpMax(p.start.y, p.end.y))) {
        out[0] = p;
        return 1;
    }
    const SYS_Point t = Pt(c.y > p.start.y ? long(c.x) + r : long(c.x) - r, c.y);
    out[0] = Piece(p.start, t, c, r);
    out[1] = Piece(t, p.end, c, r);
    return 2;
}

int ExpPairOrder(const SYS_Arc& a, const SYS_Arc& b)
{
    return PieceOrder(a.start, a.end, Centre(a), Radius(a), b.start, b.end, Centre(b), Radius(b));
}

// Exact products of two directions (their coordinates below 2^32).
long double ExpCrossL(const SYS_Point& a, const SYS_Point& b)
{
    return static_cast<long double>(a.x) * b.y - static_cast<long double>(a.y) * b.x;
}
long double ExpDotL(const SYS_Point& a, const SYS_Point& b)
{
    return static_cast<long double>(a.x) * b.x + static_cast<long double>(a.y) * b.y;
}

// The directions of a set of segments as far as the walk back's direction
// test needs them: the smallest arc that holds them all; zero vectors are
// left out.
struct ExpDirArc {
    enum Kind {
        kNone,
        kArc,   // below a half turn, counter-clockwise from lo to hi
        kLine,  // only lo and its opposite
        kHalf,  // the closed half turn counter-clockwise from lo to -lo, with both
        kWide,  // more than a half turn
    };
    Kind kind = kNone;
    SYS_Point lo{0, 0}, hi{0, 0};

    void Add(const SYS_Point& v)
    {
        if (!v.x && !v.y)
            return;
        switch (kind) {
        case kNone:
            kind = kArc;
            lo = hi = v;
            return;
        case kArc: {
            const long double cl = ExpCrossL(lo, v), ch = ExpCrossL(v, hi);
            const bool backLo = cl == 0 && ExpDotL(lo, v) < 0, backHi = ch == 0 && ExpDotL(v, hi) < 0;
            if (cl >= 0 && ch >= 0 && !backLo && !backHi)
                return;  // inside already
            if (ExpCrossL(hi, v) > 0 && cl > 0) {
                hi = v;
            } else if (ExpCrossL(v, lo) > 0 && ch > 0) {
                lo = v;
            } else if (backLo) {
                kind = ExpCrossL(lo, hi) == 0 ? kLine : kHalf;
            } else if (backHi) {
                kind = kHalf;
                lo = v;
            } else {
                kind = kWide;
            }
            return;
        }
        case kLine: {
            const long double cl = ExpCrossL(lo, v);
            if (cl != 0) {
                kind = kHalf;
                if (cl < 0)
                    lo = Neg(lo);
            }
            return;
        }
        case kHalf:
            if (ExpCrossL(lo, v) < 0)
                kind = kWide;
            return;
        case kWide:
            return;
        }
    }

    // Whether some direction of the set makes an angle above 90 degrees
    // with q (not zero).
    bool Against(const SYS_Point& q) const
    {
        switch (kind) {
        case kArc:
            return Dot(lo, q) < 0 || Dot(hi, q) < 0;
        case kLine:
            return ExpDotL(lo, q) != 0;
        case kHalf:
            return !(ExpDotL(lo, q) == 0 && ExpCrossL(lo, q) > 0);
        case kWide:
            return true;
        case kNone:
            break;
        }
        return false;
    }
};

// What a walk back of CompareExpandSegments found, kept while
// AddWithReduceSegment removes the result's last pieces one by one for
// the same new piece. The walk went back over result segments to segment
// j, whose decision removes the last piece; asked again after that
// removal the walk would pass the same segments with the same decisions,
// except the test of each segment's direction against the new last
// segment's. The memo answers that test from the covering arcs of the
// directions, so that a run of removals costs as much as one walk.
struct ExpWalkMemo {
    const SGU_Expand* engine = nullptr;
    SYS_Point s{0, 0}, e{0, 0}, c{0, 0};
    long r = 0, d = 0;
    long n = 0;     // the result's point count when the walk was made
    long j = -1;    // the segment where it decided (-1: no memo)
    long from = 0;  // first segment whose direction a repeated walk tests
    std::vector<ExpDirArc> arcs;  // arcs[t]: directions of segments from .. from + t

    bool Fits(const SGU_Expand* eng, const SYS_Point& s1, const SYS_Point& e1, const SYS_Point& c1, long r1,
              long d1, long count) const
    {
        return j >= 0 && engine == eng && Same(s, s1) && Same(e, e1) && Same(c, c1) && r == r1 && d == d1 &&
               count < n && j < count - 2;
    }
};

// The memo of the AddWithReduceSegment call running now (none outside).
ExpWalkMemo* g_expWalkMemo = nullptr;

// Direction of result segment i, from its end back to its start.
SYS_Point ExpSegBack(ODB_PolyGeomIter& it, long i)
{
    return Sub(At(it, i), At(it, i + 1));
}

// Nearest points of two arcs when they lie on the line of centres and on
// both arcs, closer than 2 units: their midpoint.
int ExpArcsNear(const SYS_Arc& a, const SYS_Arc& b, SYS_Point* x)
{
    const double cx = double(Centre(b).x) - Centre(a).x, cy = double(Centre(b).y) - Centre(a).y;
    const double dc = std::sqrt(cx * cx + cy * cy);
    if (dc == 0)
        return 0;
    const double ra = std::fabs(double(Radius(a))), rb = std::fabs(double(Radius(b)));
    const double ux = cx / dc, uy = cy / dc;
    // Candidate pairs along the centre line: outside each other, or one
    // inside the other.
    const double sa[2] = {ra, -ra}, sb[2] = {-rb, rb};
    SAS_Low_Cross& lc = SGU::SharedCross();
    for (double ka : sa)
        for (double kb : sb) {
            const double px = Centre(a).x + ux * ka, py = Centre(a).y + uy * ka;
            const double qx = Centre(b).x + ux * kb, qy = Centre(b).y + uy * kb;
            if ((px - qx) * (px - qx) + (py - qy) * (py - qy) >= kExpTouchSq)
                continue;
            const SYS_Point p = Pt(Round(px), Round(py)), q = Pt(Round(qx), Round(qy));
            if (!lc.PntPosition(&p, &a.start, &a.end, &Centre(a), Radius(a)) ||
                !lc.PntPosition(&q, &b.start, &b.end, &Centre(b), Radius(b)))
                continue;
            *x = Pt((long(p.x) + q.x) / 2, (long(p.y) + q.y) / 2);
            return 1;
        }
    return 0;
}

// Squared distance from p to an input piece (straight or arc).
double ExpSqDistTo(const SYS_Point& p, const SYS_Arc& seg)
{
    double sq = 0;
    SYS_Point near;
    if (Radius(seg))
        SGU::SQGetDistP_A(p, seg.start, seg.end, Centre(seg), Radius(seg), &sq, &near);
    else
        SGU::SQGetDistP_L(p, seg.start, seg.end, &sq, &near);
    return sq;
}

// The point at fraction t of a piece, along its arc when it has one.
SYS_Point ExpPointAt(const SYS_Arc& p, double t)
{
    const long r = Radius(p);
    if (!r)
        return Pt(Round(p.start.x + t * (double(p.end.x) - p.start.x)),
                  Round(p.start.y + t * (double(p.end.y) - p.start.y)));
    const SYS_Point& c = Centre(p);
    const double a0 = std::atan2(double(p.start.y) - c.y, double(p.start.x) - c.x);
    double w = std::atan2(double(p.end.y) - c.y, double(p.end.x) - c.x) - a0;
    if (r > 0 && w <= 0)
        w += 2 * std::numbers::pi;
    if (r < 0 && w >= 0)
        w -= 2 * std::numbers::pi;
    const double R = std::fabs(double(r));
    return Pt(Round(c.x + R * std::cos(a0 + t * w)), Round(c.y + R * std::sin(a0 + t * w)));
}

// Whether the whole piece lies nearer than ad to the input piece seg: no
// point of it can be on the offset, which keeps exactly ad from the
// contour. Its ends may lie at ad (where it joins the offset of seg
// itself), its inner points must lie clearly nearer.
bool ExpInBand(const SYS_Arc& piece, const SYS_Arc& seg, long ad)
{
    // Boxes first: the piece's start must lie within ad of seg's box (an
    // arc's by its circle).
    const long sr = Abs(Radius(seg));
    const long x0 = sr ? long(Centre(seg).x) - sr : std::min<long>(seg.start.x, seg.end.x);
    const long x1 = sr ? long(Centre(seg).x) + sr : std::max<long>(seg.start.x, seg.end.x);
    const long y0 = sr ? long(Centre(seg).y) - sr : std::min<long>(seg.start.y, seg.end.y);
    const long y1 = sr ? long(Centre(seg).y) + sr : std::max<long>(seg.start.y, seg.end.y);
    if (piece.start.x < x0 - ad - 1 || piece.start.x > x1 + ad + 1 || piece.start.y < y0 - ad - 1 ||
        piece.start.y > y1 + ad + 1)
        return false;
    const double endLim = double(ad + 1) * (ad + 1), inLim = double(ad - 2) * (ad - 2);
    if (ad <= 2 || ExpSqDistTo(piece.start, seg) > endLim || ExpSqDistTo(piece.end, seg) > endLim)
        return false;
    // The distance to a segment along a straight piece is convex: its
    // middle decides; otherwise samples.
    const int steps = !Radius(piece) && !Radius(seg) ? 2 : 8;
    for (int k = 1; k < steps; ++k)
        if (ExpSqDistTo(ExpPointAt(piece, double(k) / steps), seg) >= inLim)
            return false;
    return true;
}

}  // namespace

bool SGU_Expand::InInputBand(const SYS_Arc& piece, int withCur) const
{
    const long ad = Abs(distance);
    if (withCur && ExpInBand(piece, curSeg, ad))
        return true;
    const long kept = std::min<long>(pastCount, kPastSegs);
    for (long k = 1; k <= kept; ++k)
        if (ExpInBand(piece, pastSegs[(pastCount - k) % kPastSegs], ad))
            return true;
    return false;
}

// ---------------------------------------------------------------------------
// Walk index: a long walk back of CompareExpandSegments skips the result
// segments that cannot stop it. While the input runs both ways in x, a
// step of the walk goes on past a segment unless the two pieces cross
// (their boxes meet), the segment runs at more than 90 degrees to the
// result's last one, or the two run against each other in x and in y (the
// projected frame then decides). The index keeps, for blocks of segments
// and a binary tree over the blocks, the box round the segments and the
// sectors of their directions; a block whose summary rules out all three
// is passed over whole. The segments it does not rule out are decided by
// the walk step itself, so the walk ends where and as the plain walk does.

namespace {

// Segments per block: a block's segments are read one by one when its
// summary does not rule them out.
constexpr long kExpWiBlock = 16;
// Margin round two pieces' boxes beyond which GetCross finds nothing: its
// widest reach is a crossing 2 units off both pieces, or an end point 4
// units off an arc's circle.
constexpr long kExpWiMargin = 16;
// Walk steps taken one by one before the index is used: most walks stop
// within a few segments, and those need no index kept up to date.
constexpr long kExpWiPlainSteps = 16;

// Directions are kept as a set of 64 sectors of 5.625 degrees, sector k
// from k * 5.625 degrees counter-clockwise from +x; a direction within
// kExpWiSectorFuzz of a sector's edge counts in both sectors.
constexpr int kExpWiSectors = 64;
constexpr double kExpWiSectorFuzz = 1e-6;  // radians

uint64_t ExpWiSectorsOf(const SYS_Point& v)
{
    if (!v.x && !v.y)
        return 0;
    const double w = 2 * std::numbers::pi / kExpWiSectors;
    double a = std::atan2(double(v.y), double(v.x)) / w;
    if (a < 0)
        a += kExpWiSectors;
    const int k = std::min(int(a), kExpWiSectors - 1);
    uint64_t bits = uint64_t(1) << k;
    const double f = (a - k) * w;
    if (f < kExpWiSectorFuzz)
        bits |= uint64_t(1) << ((k + kExpWiSectors - 1) % kExpWiSectors);
    if (w - f < kExpWiSectorFuzz)
        bits |= uint64_t(1) << ((k + 1) % kExpWiSectors);
    return bits;
}

// The sectors holding a direction that may make an angle above 90 degrees
// with q (not zero): those reaching within kExpWiSectorFuzz of the half
// turn round -q.
uint64_t ExpWiAgainstSectors(const SYS_Point& q)
{
    const double pi = std::numbers::pi, w = 2 * pi / kExpWiSectors;
    const double aq = std::atan2(double(q.y), double(q.x));
    auto wrap = [&](double a) {  // into [0, 2 pi)
        a = std::fmod(a, 2 * pi);
        return a < 0 ? a + 2 * pi : a;
    };
    auto dist = [&](double a) {  // angular distance from q, 0 .. pi
        const double d = wrap(a - aq);
        return d > pi ? 2 * pi - d : d;
    };
    uint64_t bits = 0;
    for (int k = 0; k < kExpWiSectors; ++k) {
        const double s0 = k * w;
        // The sector's farthest point from q: -q itself when it lies
        // inside, else one of its edges.
        const double far = wrap(aq + pi - s0) <= w ? pi : std::max(dist(s0), dist(s0 + w));
        if (far > pi / 2 - kExpWiSectorFuzz)
            bits |= uint64_t(1) << k;
    }
    return bits;
}

// The sectors of the open quadrant of the direction (dx, dy): a result
// segment whose direction (start minus end) lies there runs against the
// new piece in x and in y. 0 when the direction lies on an axis.
uint64_t ExpWiQuadrant(long dx, long dy)
{
    if (!dx || !dy)
        return 0;
    const int q = dx > 0 ? (dy > 0 ? 0 : 3) : (dy > 0 ? 1 : 2);
    const int per = kExpWiSectors / 4;
    return ((uint64_t(1) << per) - 1) << (q * per);
}

// A set of segments as the walk's stops see it: the box round them (an
// arc's whole circle counted, which holds every point a crossing can find
// on it) and the sectors of their directions (start minus end).
struct ExpWiSum {
    long x0 = 1, y0 = 1, x1 = 0, y1 = 0;  // empty while x0 > x1
    uint64_t dirs = 0;
    bool Empty() const { return x0 > x1; }
    void Add(const ExpWiSum& o)
    {
        if (o.Empty())
            return;
        if (Empty()) {
            *this = o;
            return;
        }
        x0 = std::min(x0, o.x0), y0 = std::min(y0, o.y0), x1 = std::max(x1, o.x1), y1 = std::max(y1, o.y1);
        dirs |= o.dirs;
    }
};

ExpWiSum ExpWiOf(const SYS_Arc& p)
{
    ExpWiSum s;
    s.x0 = ExpMin(p.start.x, p.end.x), s.x1 = ExpMax(p.start.x, p.end.x);
    s.y0 = ExpMin(p.start.y, p.end.y), s.y1 = ExpMax(p.start.y, p.end.y);
    if (const long r = Abs(Radius(p))) {
        const long cx = Centre(p).x, cy = Centre(p).y;
        s.x0 = std::min(s.x0, cx - r), s.x1 = std::max(s.x1, cx + r);
        s.y0 = std::min(s.y0, cy - r), s.y1 = std::max(s.y1, cy + r);
    }
    s.dirs = ExpWiSectorsOf(Sub(p.start, p.end));  // as the walk's direction test forms it
    return s;
}

// One walk's question: the new piece's box and the direction sectors that
// may stop the walk.
struct ExpWiQuery {
    ExpWiSum n;
    uint64_t stopDirs = 0;
};

// Whether some segment of the set may stop the walk (see above).
bool ExpWiMayStop(const ExpWiSum& s, const ExpWiQuery& w)
{
    if (s.Empty())
        return false;
    const long m = kExpWiMargin;
    if (s.x0 <= w.n.x1 + m && s.x1 >= w.n.x0 - m && s.y0 <= w.n.y1 + m && s.y1 >= w.n.y0 - m)
        return true;
    return (s.dirs & w.stopDirs) != 0;
}

// The rightmost block below limit among the blocks [lo, hi) under tree
// node k whose summary may stop the walk, or -1.
long ExpWiRightmost(const std::vector<ExpWiSum>& tree, long k, long lo, long hi, long limit, const ExpWiQuery& w)
{
    if (lo >= limit || !ExpWiMayStop(tree[k], w))
        return -1;
    if (hi - lo == 1)
        return lo;
    const long mid = lo + (hi - lo) / 2;
    const long r = ExpWiRightmost(tree, 2 * k + 1, mid, hi, limit, w);
    return r >= 0 ? r : ExpWiRightmost(tree, 2 * k, lo, mid, limit, w);
}

}  // namespace

struct SGU_ExpWalkIndex {
    // One result polygon. Segment j of the polygon sits at position
    // base + j; dropping the polygon's first points moves base on.
    struct Side {
        const DBD_GeomHdr* poly = nullptr;
        long base = 0;
        long valid = 0;  // positions below are summed up as the polygon is now
        long cap = 0;    // blocks the tree holds, a power of two
        std::vector<ExpWiSum> tree;  // tree[cap + b] block b; tree[k] sums tree[2k], tree[2k + 1]

        void Reset(const DBD_GeomHdr* g)
        {
            poly = g;
            base = valid = 0;
        }
        void Edit(long i)
        {
            if (i <= 0)
                Reset(poly);
            else
                valid = std::min(valid, base + i - 1);
        }
        void Lift(long b)
        {
            for (long k = (cap + b) / 2; k >= 1; k /= 2) {
                tree[k] = tree[2 * k];
                tree[k].Add(tree[2 * k + 1]);
            }
        }
        // Brings the blocks up to the polygon's nseg segments.
        void Sync(ODB_PolyGeomIter& it, long nseg)
        {
            if (poly != it.GetParent())
                Reset(it.GetParent());
            const long hi = base + nseg;
            const long need = (hi + kExpWiBlock - 1) / kExpWiBlock;
            if (need > cap) {
                long c = 64;
                while (c < need)
                    c *= 2;
                std::vector<ExpWiSum> t(2 * size_t(c));
                for (long b = 0; b < cap; ++b)
                    t[size_t(c + b)] = tree[size_t(cap + b)];
                tree.swap(t);
                cap = c;
                for (long k = cap - 1; k >= 1; --k) {
                    tree[k] = tree[2 * k];
                    tree[k].Add(tree[2 * k + 1]);
                }
            }
            valid = std::max(valid, base);
            if (valid >= hi)
                return;
            const long b0 = valid / kExpWiBlock, b1 = (hi - 1) / kExpWiBlock;
            for (long b = b0; b <= b1; ++b) {
                ExpWiSum s;
                const long from = std::max(b * kExpWiBlock, base), to = std::min(b * kExpWiBlock + kExpWiBlock, hi);
                for (long p = from; p < to; ++p)
                    s.Add(ExpWiOf(SegAt(it, p - base)));
                tree[size_t(cap + b)] = s;
            }
            if (b1 - b0 > cap / 8) {
                for (long k = cap - 1; k >= 1; --k) {
                    tree[k] = tree[2 * k];
                    tree[k].Add(tree[2 * k + 1]);
                }
            } else {
                for (long b = b0; b <= b1; ++b)
                    Lift(b);
            }
            valid = hi;
        }
        // The greatest segment j in [1, top] that may stop the walk, else 0.
        long NextStop(ODB_PolyGeomIter& it, long top, const ExpWiQuery& w)
        {
            long p = base + top, b = p / kExpWiBlock;
            for (;;) {
                const long lo = std::max(b * kExpWiBlock, base + 1);
                for (; p >= lo; --p)
                    if (ExpWiMayStop(ExpWiOf(SegAt(it, p - base)), w))
                        return p - base;
                if (lo == base + 1)
                    return 0;
                b = ExpWiRightmost(tree, 1, 0, cap, b, w);
                if (b < 0 || b * kExpWiBlock + kExpWiBlock <= base + 1)
                    return 0;
                p = b * kExpWiBlock + kExpWiBlock - 1;
            }
        }
    } side[2];
    SGU_ExpWalkIndex* next = nullptr;  // the list of live indexes
    SGU_ExpWalkIndex* prev = nullptr;
};

namespace {
// Every live walk index: an edit made by any engine reaches the index of
// each engine whose result polygon it is (copies share results).
SGU_ExpWalkIndex* g_expIndexes = nullptr;
}  // namespace

namespace sgu_exp {

SGU_ExpWalkIndex* NewWalkIndex()
{
    SGU_ExpWalkIndex* w = new SGU_ExpWalkIndex;
    w->next = g_expIndexes;
    if (g_expIndexes)
        g_expIndexes->prev = w;
    g_expIndexes = w;
    return w;
}

void ResetWalkIndex(SGU_ExpWalkIndex* w)
{
    if (w)
        for (SGU_ExpWalkIndex::Side& s : w->side)
            s.Reset(nullptr);
}

void DeleteWalkIndex(SGU_ExpWalkIndex* w)
{
    if (!w)
        return;
    (w->prev ? w->prev->next : g_expIndexes) = w->next;
    if (w->next)
        w->next->prev = w->prev;
    delete w;
}

void NoteEdit(const ODB_PolyGeomIter& it, long i)
{
    const DBD_GeomHdr* g = it.GetParent();
    for (SGU_ExpWalkIndex* w = g_expIndexes; w; w = w->next)
        for (SGU_ExpWalkIndex::Side& s : w->side)
            if (s.poly && s.poly == g)
                s.Edit(i);
}

void NoteFrontDrop(const ODB_PolyGeomIter& it, long k)
{
    const DBD_GeomHdr* g = it.GetParent();
    for (SGU_ExpWalkIndex* w = g_expIndexes; w; w = w->next)
        for (SGU_ExpWalkIndex::Side& s : w->side)
            if (s.poly && s.poly == g) {
                s.base += k;
                s.valid = std::max(s.valid, s.base);
            }
}

}  // namespace sgu_exp

// ---------------------------------------------------------------------------
// Crossing, order and turn.

int SGU_Expand::GetCross(const SYS_Arc& a, const SYS_Arc& b, SYS_Point* x)
{
    SAS_Low_Cross& lc = SGU::SharedCross();
    SYS_Point cand[2];
    int n = 0;
    auto take = [&](const SYS_Point& p) {
        if (n < 2)
            cand[n++] = p;
    };
    const long ra = Radius(a), rb = Radius(b);
    if (!ra && !rb) {
        const long ax0 = ExpMin(a.start.x, a.end.x), ax1 = ExpMax(a.start.x, a.end.x);
        const long ay0 = ExpMin(a.start.y, a.end.y), ay1 = ExpMax(a.start.y, a.end.y);
        const long bx0 = ExpMin(b.start.x, b.end.x), bx1 = ExpMax(b.start.x, b.end.x);
        const long by0 = ExpMin(b.start.y, b.end.y), by1 = ExpMax(b.start.y, b.end.y);
        if (bx0 - ax1 > 10 || ax0 - bx1 > 10 || by0 - ay1 > 10 || ay0 - by1 > 10)
            return 0;
        SYS_Point out[2];
        if (lc.IntRayRay(&a.start, &a.end, &b.start, &b.end, out) == 1 && out[0].x >= ax0 - 50 &&
            out[0].x <= ax1 + 50 && out[0].y >= ay0 - 50 && out[0].y <= ay1 + 50) {
            *x = out[0];
            return 1;
        }
        struct {
            const SYS_Point* p;
            const SYS_Arc* on;
        } ends[4] = {{&a.end, &b}, {&a.start, &b}, {&b.start, &a}, {&b.end, &a}};
        for (const auto& e : ends) {
            double lim = kExpTouchSq;
            SYS_Point q;
            if (SGU::SQCheckDistP_L(*e.p, e.on->start, e.on->end, &lim, &q)) {
                *x = q;
                return 1;
            }
        }
        return 0;
    }
    if (!ra || !rb) {
        const SYS_Arc& arc = ra ? a : b;
        const SYS_Arc& seg = ra ? b : a;
        SYS_Point out[2];
        const int k = lc.IntArcSeg(&arc.start, &arc.end, &Centre(arc), Radius(arc), &seg.start, &seg.end, 2, out);
        for (int i = 0; i < k && i < 2; ++i)
            take(out[i]);
        if (!n) {
            for (const SYS_Point* p : {&arc.start, &arc.end}) {
                double lim = kExpTouchSq;
                SYS_Point q;
                if (SGU::SQCheckDistP_L(*p, seg.start, seg.end, &lim, &q))
                    take(q);
            }
            const double R = std::fabs(double(Radius(arc)));
            for (const SYS_Point* p : {&seg.start, &seg.end}) {
                const double dx = double(p->x) - Centre(arc).x, dy = double(p->y) - Centre(arc).y;
                const double dist = std::sqrt(dx * dx + dy * dy);
                if (dist >= R - 4 && dist <= R + 4 &&
                    lc.PntPosition(p, &arc.start, &arc.end, &Centre(arc), Radius(arc)))
                    take(*p);
            }
        }
    } else {
        SYS_Point out[2];
        const int k = lc.IntArcArc(&a.start, &a.end, &Centre(a), ra, &b.start, &b.end, &Centre(b), rb, 2, out);
        for (int i = 0; i < k && i < 2; ++i)
            take(out[i]);
        if (!n) {
            struct {
                const SYS_Point* p;
                const SYS_Arc* on;
            } ends[4] = {{&a.end, &b}, {&a.start, &b}, {&b.start, &a}, {&b.end, &a}};
            for (const auto& e : ends)
                if (lc.IntPntArc(e.p, &e.on->start, &e.on->end, &Centre(*e.on), Radius(*e.on)))
                    take(*e.p);
        }
        if (!n) {
            SYS_Point q;
            if (ExpArcsNear(a, b, &q))
                take(q);
        }
    }
    if (!n)
        return 0;
    if (n == 2) {
        const SYS_Point va = GetEndBackDir(Piece(a.start, cand[1], Centre(a), ra));
        const SYS_Point vb = GetStartDir(Piece(cand[1], b.end, Centre(b), rb));
        *x = (Cross(va, vb) > 0) == (distance < 0) ? cand[1] : cand[0];
        return 1;
    }
    *x = cand[0];
    return 1;
}

int SGU_Expand::GetOrder(const SYS_Arc& p1, const SYS_Arc& p2)
{
    SYS_Arc h1[2], h2[2];
    const int n1 = ExpSplit(p1, h1), n2 = ExpSplit(p2, h2);
    if (n1 == 1 && n2 == 1)
        return ExpPairOrder(p1, p2);
    if (n1 == 2 && n2 == 2) {
        int common = 0;
        for (const SYS_Arc& a : h1)
            for (const SYS_Arc& b : h2) {
                const int v = ExpPairOrder(a, b);
                if (!v)
                    continue;
                if (common && common != v)
                    return 0;
                common = v;
            }
        return common;
    }
    const int u = n1 == 2 ? ExpPairOrder(h1[0], p2) : ExpPairOrder(p1, h2[0]);
    const int v = n1 == 2 ? ExpPairOrder(h1[1], p2) : ExpPairOrder(p1, h2[1]);
    return u == v ? u : u + v;
}

int SGU_Expand::GetJointTurn(ODB_PolyGeomIter* a, ODB_PolyGeomIter* b, int sign)
{
    auto seg = [](ODB_PolyGeomIter* it) {
        SYS_Arc s(it->GetPoint(), it->GetNextPoint(), Pt(0, 0), 0);
        if (it->IsArc()) {
            s.circle.center = it->GetArcCenter();
            s.circle.radius = it->GetArcRadius();
        }
        return s;
    };
    const SYS_Point va = GetEndBackDir(seg(a)), vb = GetStartDir(seg(b));
    const double cross = Cross(va, vb);
    const double size = 4.0 * (double(Abs(va.x)) + Abs(va.y) + Abs(vb.x) + Abs(vb.y));
    if (std::fabs(cross) > size)
        return (cross < 0) != (sign > 0) ? -1 : 1;
    return Dot(va, vb) > 0 ? -1 : 0;
}

// ---------------------------------------------------------------------------
// Writing a piece.

void SGU_Expand::AddSegment(int side)
{
    FlipSide(side);
    ODB_PolyGeomIter& it = result[side];
    SYS_Arc p;
    const int got = GetExpandSegment(curSeg, distance, &offset, &p);
    if (!it.GetParent()) {
        FlipSide(side);
        return;
    }
    const long n = Count(it);
    if (!got || (Abs(long(p.start.x) - p.end.x) <= 1 &&
                 (Abs(long(p.start.y) - p.end.y) <= 1 || (n > 0 && Same(Last(it), p.end))))) {
        sideState[side] = got ? 1 : -1;
        FlipSide(side);
        return;
    }
    const long r = Radius(p);
    if (sideState[side] != 0) {
        bandTest = 1;
        sideState[side] = AddWithReduceSegment(p.start, p.end, Centre(p), r, distance, &it);
        bandTest = 0;
        FlipSide(side);
        return;
    }
    // Reconciles an arc piece's start with the result's last point before
    // the end is appended.
    auto reconcile = [&]() {
        const long m = Count(it);
        const SYS_Point last = At(it, m - 1);
        if (!r || Same(last, p.start))
            return;
        if (m >= 2 && SegAt(it, m - 2).circle.radius != 0)
            Append(it, p.start);
        else if (m >= 2 && Same(At(it, m - 2), p.start))
            DeleteAt(it, m - 1);
        else
            SetAt(it, m - 1, p.start);
    };
    auto appendEnd = [&](const SYS_Point& e) {
        reconcile();
        Append(it, e);
        if (r)
            MakeCleanArc(it, Count(it) - 2, Centre(p), r);
        else
            ToLastSeg(it);
    };
    if (n < 2) {
        if (n == 0)
            Append(it, p.start);
        appendEnd(p.end);
        FlipSide(side);
        return;
    }
    SYS_Point e = p.end;
    const SYS_Arc lastSeg = SegAt(it, n - 2);
    const SYS_Point last = lastSeg.end;
    if (commonXDir == 0 || commonXDir == 1) {
        const bool behind = commonXDir == 0 ? e.x < last.x : e.x > last.x;
        const bool vertRun = !r && !Radius(lastSeg) && lastSeg.start.x == last.x && e.x == last.x;
        if (behind || vertRun) {
            if (!Radius(lastSeg) && last.x != e.x) {
                const bool startBefore = commonXDir == 0 ? lastSeg.start.x <= e.x : lastSeg.start.x >= e.x;
                if (startBefore && lastSeg.start.x != e.x)
                    InsertAt(it, n - 1, Pt(e.x, last.y));
                else
                    e.x = last.x;
            } else {
                e.x = last.x;
            }
            const long m = Count(it);
            if (!Radius(SegAt(it, m - 2)) && !Radius(prevSeg)) {
                SetAt(it, m - 1, e);
                ToLastSeg(it);
                FlipSide(side);
                return;
            }
        }
    }
    if (!Same(Last(it), e))
        appendEnd(e);
    ToLastSeg(it);
    FlipSide(side);
}

// ---------------------------------------------------------------------------
// Overlap removal.

int SGU_Expand::AddWithReduceSegment(const SYS_Point& s, const SYS_Point& eIn, const SYS_Point& c, long r, long d,
                                     ODB_PolyGeomIter* res)
{
    ODB_PolyGeomIter& it = *res;
    SYS_Point e = eIn;
    ExpWalkMemo memo;
    struct Install {
        ExpWalkMemo* saved;
        explicit Install(ExpWalkMemo* m) : saved(g_expWalkMemo) { g_expWalkMemo = m; }
        ~Install() { g_expWalkMemo = saved; }
        Install(const Install&) = delete;
        Install& operator=(const Install&) = delete;
    } install(&memo);
    // Appends s (unless the result ends there) and e (unless at s), with
    // the arc on s -> e.
    auto appendBoth = [&]() {
        if (!Count(it) || !Same(Last(it), s))
            Append(it, s);
        if (!Same(e, s)) {
            Append(it, e);
            if (r)
                MakeCleanArc(it, Count(it) - 2, c, r);
        }
        ToLastSeg(it);
    };
    // For a piece or join being trimmed: whether it lies wholly within |d|
    // of an input segment taken before (0 no, 1 yes, -1 not tested yet).
    // Such a piece is no part of the offset.
    int nInBand = bandTest ? -1 : 0;
    auto newInBand = [&]() {
        if (nInBand < 0)
            nInBand = InInputBand(Piece(s, eIn, c, r), 0);
        return nInBand == 1;
    };
    for (;;) {
        if (Count(it) < 2) {
            if (Count(it) == 1)
                DeleteAt(it, 0);
            if (newInBand())
                return 1;
            appendBoth();
            return 0;
        }
        SYS_Point x;
        const int k = CompareExpandSegments(res, s, e, c, r, d, &x);
        const long n = Count(it);
        if (k == -1) {
            DropArcAt(it, n - 2);
            DeleteAt(it, n - 1);
            ToLastSeg(it);
            continue;
        }
        if (k == 1) {
            ToLastSeg(it);
            return 1;
        }
        if (k == 0) {
            const SYS_Point os = At(it, n - 2);
            if (Near(x, os, 4)) {
                DropArcAt(it, n - 2);
                DeleteAt(it, n - 1);
                const bool behind = commonXDir == 0 ? os.x < x.x : commonXDir == 1 ? os.x > x.x : os.x != x.x;
                if (behind && n - 2 != 0) {
                    SetAt(it, n - 2, x);
                } else if (commonXDir == 0 || commonXDir == 1) {
                    if (commonXDir == 0 ? e.x < os.x : e.x > os.x)
                        e.x = os.x;
                }
                x = Last(it);
            } else {
                SetAt(it, n - 1, x);
                Seat(it, n - 2);
                if (it.IsArc() && Abs(long(x.x) - os.x) < 5)
                    it.DelArc();  // segment n - 2: told by SetAt above
            }
            if (!Near(e, x, 4)) {
                Append(it, e);
                if (r)
                    MakeCleanArc(it, Count(it) - 2, c, r);
            }
            ToLastSeg(it);
            return 0;
        }
        if (k == 2 && bandTest) {
            // Undecided against the result: a last piece wholly within |d|
            // of an input segment goes (and the new piece is judged
            // again), a new piece wholly within |d| of one is dropped; no
            // gap arc joins pieces that are no part of the offset.
            if (InInputBand(SegAt(it, n - 2), 1)) {
                DropArcAt(it, n - 2);
                DeleteAt(it, n - 1);
                ToLastSeg(it);
                continue;
            }
            if (newInBand()) {
                ToLastSeg(it);
                return 1;
            }
        }
        if (k == 2) {
            const SYS_Point l = Last(it);
            if (!Same(l, s)) {
                Append(it, s);
                const SYS_Point m = Pt(Round((double(l.x) + s.x) / 2), Round((double(l.y) + s.y) / 2));
                const double mx = double(m.x) - s.x, my = double(m.y) - s.y;
                long R = static_cast<long>(std::sqrt(mx * mx + my * my));
                if (Cross(Sub(s, e), Sub(m, s)) > 0)
                    R = -R;
                if (R != 0 && !Near(l, s, 4))
                    MakeCleanArc(it, Count(it) - 2, m, R);
            }
            if (!Same(e, s)) {
                Append(it, e);
                if (r)
                    MakeCleanArc(it, Count(it) - 2, c, r);
            }
            ToLastSeg(it);
            return 0;
        }
        appendBoth();
        return 0;
    }
}

// Whether the result piece o lies wholly ahead of the new piece n in the
// input's x direction (0: toward larger x, 1: toward smaller x): the walk
// back must go on past such a piece to reach the part of the result over n,
// even where it runs against the result's last piece (a short wiggle left
// by an earlier trim).
static bool ExpWhollyAhead(const SYS_Arc& o, const SYS_Arc& n, int xDir)
{
    long minO, maxO, minN, maxN;
    ExpXRange(o, &minO, &maxO);
    ExpXRange(n, &minN, &maxN);
    return xDir == 0 ? minO > maxN : xDir == 1 ? maxO < minN : false;
}

int SGU_Expand::CompareExpandSegments(ODB_PolyGeomIter* res, const SYS_Point& s, const SYS_Point& e,
                                      const SYS_Point& c, long r, long d, SYS_Point* x)
{
    ODB_PolyGeomIter& it = *res;
    const long n = Count(it);
    const bool noWalk = (mode & ExpNoWalkBack) != 0;
    const SYS_Arc nIn = Piece(s, e, c, r);
    const SYS_Point lastDir = ExpSegBack(it, n - 2);
    ExpWalkMemo* memo = g_expWalkMemo;
    if (memo && memo->Fits(this, s, e, c, r, d, n)) {
        // Asked again after the last piece went: only the directions of
        // the segments from the memo's start to the one before the new
        // last segment are tested against the new last segment's.
        bool against = false;
        const long top = n - 3;
        if (top >= memo->from && (lastDir.x || lastDir.y))
            against = memo->arcs[top - memo->from].Against(lastDir);
        Seat(it, memo->j);
        return against ? 2 : -1;
    }
    // The walk back over the result's segments runs as a loop: a decision
    // made after going back is returned as 2 or 1 as it is, anything else
    // as -1 (the last piece is then removed and the caller asks again).
    long j = n - 2;
    bool crossed = false;
    // The walk index of this result, once the walk has gone a few steps
    // (only while the input runs both ways in x, where no other decision
    // stops the walk; see the walk index above).
    SGU_ExpWalkIndex::Side* wi = nullptr;
    ExpWiQuery wq;
    long plainSteps = 0;
    const bool mayIndex = commonXDir == -1 && !noWalk && walkIndex;
    auto finish = [&](int v) {
        Seat(it, j);
        if (j == n - 2)
            return v;
        if (v == 2 || v == 1)
            return v;
        if (memo) {
            memo->engine = this;
            memo->s = s, memo->e = e, memo->c = c, memo->r = r, memo->d = d;
            memo->n = n;
            memo->j = j;
            // At j the crossing is found before the direction test.
            memo->from = crossed ? j + 1 : j;
            memo->arcs.clear();
            ExpDirArc a;
            for (long i = memo->from; i <= n - 3; ++i) {
                // Pieces wholly ahead of N never stop the walk (see below).
                if (!ExpWhollyAhead(SegAt(it, i), nIn, commonXDir))
                    a.Add(ExpSegBack(it, i));
                memo->arcs.push_back(a);
            }
            Seat(it, j);
        }
        return -1;
    };
    for (;;) {
        const SYS_Arc oIn = SegAt(it, j);
        if (GetCross(oIn, nIn, x)) {
            crossed = true;
            return finish(0);
        }
        if (j != n - 2 && Dot(Sub(oIn.start, oIn.end), lastDir) < 0 && !ExpWhollyAhead(oIn, nIn, commonXDir))
            return finish(2);
        SYS_Arc o = oIn, nw = nIn;
        int state = ExpRunState(o, nw);
        if (state == 2) {
            o = ExpRotate(oIn);
            nw = ExpRotate(nIn);
            state = ExpRunState(o, nw);
        }
        if (state == 2) {
            const double nl = double(Abs(long(s.x) - e.x)) + Abs(long(s.y) - e.y);
            const double ol = double(Abs(long(oIn.start.x) - oIn.end.x)) + Abs(long(oIn.start.y) - oIn.end.y);
            ExpFrame f;
            SYS_Point ref;
            if ((Radius(oIn) && !r) || nl > ol) {
                f.org = e;
                ref = Sub(s, e);
            } else {
                f.org = oIn.end;
                ref = Sub(oIn.start, oIn.end);
            }
            const double len = std::sqrt(Dot(ref, ref));
            if (len == 0)
                return finish(2);
            f.ux = ref.x / len;
            f.uy = ref.y / len;
            o = f.Map(oIn);
            nw = f.Map(nIn);
            state = ExpRunState(o, nw);
            if (state == 2)
                return finish(2);
        }
        long minO, maxO, minN, maxN;
        ExpXRange(o, &minO, &maxO);
        ExpXRange(nw, &minN, &maxN);
        ExpStep step = kExpFinal;
        bool order = false;
        if (state == 0) {
            if (minO > maxN)
                step = kExpWalk;
            else if (minN <= maxO)
                order = true;
            else
                step = kExpWalkEnd;
        } else if (state == 1) {
            if (minO > maxN)
                step = kExpWalkEnd;
            else if (minN <= maxO)
                order = true;
            else
                step = kExpWalk;
        } else {
            if (o.start.x == nw.start.x && (minO >= maxN || maxO <= minN))
                order = true;
            else
                step = kExpWalk;
        }
        if (order) {
            const int v = GetOrder(nw, o);
            const bool up = (state == 0 || state == -1) == (d > 0);
            if (commonXDir != -1) {
                if (v == 1 && up)
                    return finish(-1);
                if ((v == 1 && !up) || (v == -1 && up))
                    return finish(1);
            }
            step = kExpWalk;
        }
        if (step == kExpWalkEnd) {
            // The end rule: N lies entirely beyond O.
            if (commonXDir != -1)
                return finish(1);
        }
        if (noWalk)
            return finish(3);
        if (j == 0)
            return finish(step == kExpWalkEnd ? 1 : 2);
        --j;
        if (!mayIndex || j == 0)
            continue;
        if (!wi && ++plainSteps >= kExpWiPlainSteps) {
            const int sd = result[0].GetParent() == it.GetParent() ? 0 : result[1].GetParent() == it.GetParent() ? 1 : -1;
            if (sd < 0)
                continue;
            wi = &walkIndex->side[sd];
            wi->Sync(it, n - 1);
            wq.n = ExpWiOf(nIn);
            // The direction test, and two pieces running against each
            // other in x and in y (the projected frame then decides).
            wq.stopDirs = (lastDir.x || lastDir.y ? ExpWiAgainstSectors(lastDir) : 0) |
                          ExpWiQuadrant(long(e.x) - s.x, long(e.y) - s.y);
        }
        if (wi)
            j = wi->NextStop(it, j, wq);
    }
}
