// Orders of events, pieces and chains at common points, and piece crossings.
#include "sas_order.h"

#include <cmath>
#include <cstdlib>

#include "sas_lowcross.h"

// Tells which of two events, points or pieces lies above or after the other, and finds where two
// pieces cross. A positive result puts the first argument above or after the second, and zero
// passes the tie on to the next test. XItemOrder goes from the points to the slopes, then to the
// tie table, and last to SegChainOrder, which walks both chains until they part. PieceCrossingAt
// ranks its pieces and hands them to CrossCompute with a sign that records a swap. XItemOrder and
// the arc crossings keep statics, so two threads must not run them at once.
const int areaTieTable[5][5] = {
    {0, 1, -1, 1, -1}, {-1, 0, -1, 1, -1}, {1, 1, 0, 1, -1}, {-1, -1, -1, 0, -1}, {1, 1, 1, 1, 0},
};
// Swapping the classes flips the sign: [1][2] is 1 and [2][1] is -1. An entry and its mirror have
// to change together, in both tables.
const int stemTieTable[5][5] = {
    {0, -1, 1, -1, 1}, {1, 0, 1, 1, -1}, {-1, -1, 0, 1, -1}, {1, -1, -1, 0, 1}, {-1, 1, 1, -1, 0},
};

namespace {

constexpr double kSlopeTol = 0.001;
constexpr double kBig = 1.0668e9;
constexpr uint32_t kAreaMarks = 0x200000u | 0x400000u | 0x2000000u | 0x4000000u | 0x8000000u;

int OrdSign(double d)
{
    return d > 0 ? 1 : d < 0 ? -1 : 0;
}

bool OrdNear(const SYS_Point& q, const SYS_Point& r)
{
    return std::labs(static_cast<long>(q.x) - r.x) <= 4 && std::labs(static_cast<long>(q.y) - r.y) <= 4;
}

bool OrdSame(const SYS_Point& a, const SYS_Point& b)
{
    return a.x == b.x && a.y == b.y;
}

// The end point e of one piece against the straight line of another: the
// sign of e.y - (k e.x + b).
int OrdEndAgainstLine(const SYS_Point& e, double k, double b)
{
    return OrdSign(static_cast<double>(e.y) - (k * e.x + b));
}

// Squared distance of e from the circle centre (cx, cy) against r squared:
// 1 outside, 0 on, -1 inside.
int OrdEndAgainstCircle(const SYS_Point& e, double cx, double cy, double r)
{
    const double dx = e.x - cx, dy = e.y - cy;
    return OrdSign(dx * dx + dy * dy - r * r);
}

int OrdRank(int kind)
{
    return kind == GeomSeg::KindVertical ? 1 : kind == GeomSeg::KindStraight ? 2 : 3;
}

void OrdCount(SYS_Point* pts, int& n, const SYS_Point& q)
{
    pts[n++] = q;
}

SAS_Low_Cross& OrdCross()
{
    static SAS_Low_Cross lc;
    return lc;
}

// Turns a piece to run left to right.
void OrdLeftToRight(SYS_Point& p0, SYS_Point& p1, long& r)
{
    // The sign of r gives the bend along the direction of travel, so it turns with the ends. A
    // vertical piece keeps its direction, which TangentKey needs.
    if (p0.x > p1.x) {
        const SYS_Point t = p0;
        p0 = p1;
        p1 = t;
        r = -r;
    }
}

// Decides whether a computed crossing counts. Where the order is tested, s = 1 asks that A come
// out above B to the right of q, and s = -1 that it come out below. q may be moved onto R, and the
// caller sees the move.
int AcceptArcCrossing(int f, SYS_Point& q, const SYS_Point& R, const GeomSeg& A, const GeomSeg& B, int s)
{
    if (OrdNear(q, R))
        q = R;
    const int qa = A.PntOnSeg(&q), qb = B.PntOnSeg(&q);
    if (!qa || !qb)
        return 0;
    if (qa != 3 && qb != 3) {
        if (!f) {
            if (q.x <= R.x + 4L)
                return s * SegOrderAtPoint(A, B, q) > 0;
            return 1;
        }
        double sa, ka, sb, kb;
        A.GetTngDir(q, sa, ka);
        B.GetTngDir(q, sb, kb);
        if (sa > 1.0 && sb < -1.0)
            return s > 0;
        if (sa < -1.0 && sb > 1.0)
            return s < 0;
        const double d = ka - kb;
        if (d == 0)
            return 0;
        return d < 0 ? s < 0 : s > 0;
    }
    if (qa == 3 && qb == 3)
        return 0;
    if (std::labs(static_cast<long>(A.end.x) - B.end.x) >= 4)
        return 0;
    return (static_cast<double>(B.end.y) - A.end.y) * s < 0;
}

// A ranks at least as high as B, and s is -1 if that meant swapping the caller's pair. The result
// is the number of points added, or 3 for coincident pieces and for two verticals; then n is
// unchanged and a shared point is left uncounted in pts[n].
int CrossCompute(int s, const GeomSeg& A, const GeomSeg& B, SYS_Point* pts, int& n, int m, const SYS_Point& R,
                 long X)
{
    if (n >= m)
        return 0;
    const int n0 = n;
    if (A.kind == GeomSeg::KindVertical && B.kind == GeomSeg::KindVertical) {
        if (std::labs(static_cast<long>(A.start.x) - B.start.x) <= 4 && A.yHigh >= B.yLow && B.yHigh >= A.yLow) {
            long y = (A.yLow > B.yLow ? A.yLow : B.yLow) + 4;
            if (y < R.y)
                y = R.y;
            pts[n] = SYS_Point(A.start.x, y);
        }
        return 3;
    }
    if (A.kind == GeomSeg::KindStraight && B.kind == GeomSeg::KindStraight) {
        const double kA = A.d0, bA = A.d1, kB = B.d0, bB = B.d1;
        if (kA == kB) {
            if (bA == bB) {
                pts[n] = R;
                return 3;
            }
            return 0;
        }
        if (OrdSame(A.end, B.end))
            return 0;
        // The piece that ends first is measured against the other's line, and A must finish at
        // least 2 units higher. Lines that merely meet there give no crossing.
        if (B.end.x < A.end.x) {
            if (!(B.end.y + 2.0 <= kA * B.end.x + bA))
                return 0;
        } else if (!(A.end.y - 2.0 >= kB * A.end.x + bB)) {
            return 0;
        }
        // Solves kA x + bA = kB x + bB. For y = x and y = -x + 100 this is (0 - 100) / (-1 - 1) =
        // 50, so the point is (50, 50).
        const double x = (bA - bB) / (kB - kA);
        SYS_Point q(SAS_Low_Cross::Round(x), SAS_Low_Cross::Round(kA * x + bA));
        if (q.x <= R.x) {
            if (B.PntPosition(&R) && A.PntPosition(&R)) {
                OrdCount(pts, n, R);
                return 1;
            }
            q.x = R.x;
        }
        // If rounding takes the point to a right end that lies lower, it goes one unit left of
        // that end: with B ending at (100, 20), a crossing at (100, 21) moves to x = 99.
        if (q.x >= B.end.x)
            q.x = B.end.y < q.y ? B.end.x - 1 : B.end.x;
        if (q.x >= A.end.x)
            q.x = A.end.y < q.y ? A.end.x - 1 : A.end.x;
        long qy = q.y;
        if (qy > A.yHigh)
            qy = A.yHigh;
        if (qy > B.yHigh)
            qy = B.yHigh;
        if (qy < A.yLow + 4)
            qy = A.yLow + 4;
        if (qy < B.yLow + 4)
            qy = B.yLow + 4;
        q.y = static_cast<int32_t>(qy);
        if (OrdNear(q, R))
            q = R;
        OrdCount(pts, n, q);
        return 1;
    }
    if (B.kind == GeomSeg::KindVertical) {
        const long bx = B.start.x;
        if (bx >= X)
            return 0;
        long y = 0;
        if (!A.Y_Value(bx, &y) || y <= -1066800000L || y >= 1066800000L)
            return 0;
        SYS_Point q(bx, y);
        if (OrdNear(q, R))
            q = R;
        pts[n] = q;
        if (s > 0 ? B.end.y < y : B.end.y > y) {
            ++n;
            return 1;
        }
        return 0;
    }
    // A is an arc part; B straight or an arc part.
    SAS_Low_Cross& lc = OrdCross();
    int found;
    if (B.kind == GeomSeg::KindStraight) {
        found = lc.IntCirLin(&A, &B);
        if (found <= 0) {
            const int pa = A.PntPosition(&R), pb = B.PntPosition(&R);
            if ((pa == 1 || pa == 2) && (pb == 1 || pb == 2) && s * A.d2 > 0) {
                OrdCount(pts, n, R);
                return 1;
            }
            return 0;
        }
    } else {
        // Arcs about one centre have no separate crossing. With equal radii they coincide; with
        // opposite signs they are the lower and upper half of one circle, and R counts if the
        // upper half belongs to the caller's first piece.
        if (std::fabs(A.d0 - B.d0) < 4 && std::fabs(A.d1 - B.d1) < 4) {
            if (std::fabs(A.d2 - B.d2) < 4) {
                pts[n] = R;
                return 3;
            }
            if (std::fabs(A.d2 + B.d2) < 4 && s * A.d2 < 0) {
                OrdCount(pts, n, R);
                return 1;
            }
            return 0;
        }
        found = lc.IntCirCir(&A, &B);
        if (found <= 0)
            return 0;
    }
    if (found > 2)
        found = 2;
    const int f = found == 1;
    for (int i = 0; i < found && n < m; ++i) {
        SYS_Point q(SAS_Low_Cross::Round(lc.GetCrossX(i)), SAS_Low_Cross::Round(lc.GetCrossY(i)));
        if (f) {
            if (B.PntPosition(&A.start))
                q = A.start;
            else if (A.PntPosition(&B.start))
                q = B.start;
        }
        pts[n] = q;
        if (q.x <= X + 4 && q.x >= R.x - 4L && A.yLow <= q.y && q.y <= A.yHigh + 4 && B.yLow <= q.y &&
            q.y <= B.yHigh + 4 && AcceptArcCrossing(f, q, R, A, B, s)) {
            // The pieces have changed places here, so a second crossing has to go the other way.
            s = -s;
            if (q.x > X)
                q.x = static_cast<int32_t>(X);
            OrdCount(pts, n, q);
        }
    }
    return n - n0;
}

}  // namespace

// The direction swaps the classes within a pair: flag 0x200000 alone gives 2 forward and 1
// backward. With both 0x200000 and 0x400000 set, and neither higher flag, the class is 0.
int SAS_AreaClass(uint32_t flags, int dir)
{
    const bool fwd = dir >= 1;
    if (flags & 0x8000000u)
        return fwd ? 3 : 4;
    if (flags & 0x4000000u)
        return fwd ? 4 : 3;
    const bool sdn = (flags & 0x200000u) != 0, sup = (flags & 0x400000u) != 0;
    if (sdn && !sup)
        return fwd ? 2 : 1;
    if (sup && !sdn)
        return fwd ? 1 : 2;
    return 0;
}

int SegOrderAtPoint(const GeomSeg& a, const GeomSeg& b, const SYS_Point& p)
{
    const bool av = a.kind == GeomSeg::KindVertical, bv = b.kind == GeomSeg::KindVertical;
    if (av && bv)
        return 0;
    if (av)
        return OrdSame(a.end, b.end) ? -1 : 1;
    if (bv)
        return OrdSame(a.end, b.end) ? 1 : -1;
    const bool as = a.kind == GeomSeg::KindStraight, bs = b.kind == GeomSeg::KindStraight;
    double sa = a.d0, sb = b.d0, key;
    if (!as)
        a.GetTngDir(p, sa, key);
    if (!bs)
        b.GetTngDir(p, sb, key);
    if (sa > sb + kSlopeTol)
        return 1;
    if (sa < sb - kSlopeTol)
        return -1;
    if (as && bs) {
        if (sa == sb)
            return 0;
        return OrdEndAgainstLine(a.end, b.d0, b.d1);
    }
    if (as)
        return -OrdEndAgainstLine(b.end, a.d0, a.d1);
    if (bs)
        return OrdEndAgainstLine(a.end, b.d0, b.d1);
    // The arc that stops first has its end tested against the other circle, so the test falls
    // inside that arc's span. With d2 >= 0 the inside lies above the arc: centre (0, 100), radius
    // 100 and an end of a at (50, 20) give 2500 + 6400 < 10000, so a is above b.
    if (b.end.x >= a.end.x) {
        const int c = OrdEndAgainstCircle(a.end, b.d0, b.d1, b.d2);
        if (c > 0)
            return b.d2 > 0 ? -1 : 1;
        if (c == 0)
            return 0;
        return b.d2 >= 0 ? 1 : -1;
    }
    const int c = OrdEndAgainstCircle(b.end, a.d0, a.d1, a.d2);
    if (c > 0)
        return a.d2 > 0 ? 1 : -1;
    if (c == 0)
        return 0;
    return a.d2 >= 0 ? -1 : 1;
}

namespace {

// Steps both chains from the first comparison on (the common part of the
// chain and pair orders).
int OrdWalkChains(GeomSeg& ca, GeomSeg& cb, SYS_Point pt, int ans)
{
    for (;;) {
        if (ans)
            return ans;
        ans = SegOrderAtPoint(ca, cb, pt);
        const int w = AdvanceSegPair(ca, cb);
        if (!w)
            break;
        pt = (w & 1) ? ca.start : cb.start;
    }
    if (ans)
        return ans;
    // Chains that tie to the last piece are ordered by where they end.
    return PointOrder(&ca.end, &cb.end);
}

}  // namespace

int SegChainOrder(const GeomSeg& a, const GeomSeg& b)
{
    GeomSeg ca = a, cb = b;
    int ans;
    SYS_Point pt;
    if (b.start.x > a.start.x) {
        ans = -PntChainOrder(b.start, ca);
        pt = ca.start;
    } else {
        ans = PntChainOrder(a.start, cb);
        pt = cb.start;
    }
    return OrdWalkChains(ca, cb, pt, ans);
}

int SegPairOrder(const GeomSeg& a, const GeomSeg& b)
{
    // The walk starts undecided: unlike in SegChainOrder, a gap between the two starts has no say.
    GeomSeg ca = a, cb = b;
    return OrdWalkChains(ca, cb, b.start.x > a.start.x ? a.start : b.start, 0);
}

int XItemOrder(const XItem* a, const XItem* b)
{
    const SYS_Point pa = a->GetPnt(), pb = b->GetPnt();
    const int o = PointOrder(&pa, &pb);
    if (o)
        return o;
    const DBD_GeomData* da = a->GetNode();
    const DBD_GeomData* db = b->GetNode();
    if (da == db && da->IsCircle()) {
        const int ra = a->GetDir(), rb = b->GetDir();
        return ra == rb ? 0 : ra > 0 ? -1 : 1;
    }
    static SAS_Seg wa, wb;
    wa.SetItem(a, nullptr);
    wb.SetItem(b, nullptr);
    const int r = SegOrderAtPoint(wa, wb, wa.start);
    if (r)
        return r;
    const uint32_t fa = da->GetFlags(), fb = db->GetFlags();
    // The marks outrank whatever the chains do further on; a zero entry still leaves the decision
    // to them.
    if ((fa & kAreaMarks) || (fb & kAreaMarks)) {
        const int t = curTieTable[SAS_AreaClass(fa, a->GetDir())][SAS_AreaClass(fb, b->GetDir())];
        if (t)
            return t;
    }
    return SegChainOrder(wa, wb);
}

int XItemOrderCmp(const void* a, const void* b)
{
    return XItemOrder(static_cast<const XItem*>(a), static_cast<const XItem*>(b));
}

void TangentKey(const SYS_Point& p, const SYS_Point& a, const SYS_Point& b, const SYS_Point& c, long r,
                double& slope, double& key)
{
    if (r != 0) {
        // The tangent is at right angles to the radius: with the centre at (0, 0), p = (30, -40)
        // gives 30 / 40 = 0.75. Within 4 units of the centre's height it counts as vertical.
        const double dy = static_cast<double>(c.y) - p.y, dx = static_cast<double>(p.x) - c.x;
        if (std::fabs(dy) <= 4)
            slope = (dx >= 0 && r > 0) || (dx < 0 && r < 0) ? kBig : -kBig;
        else
            slope = dx / dy;
        // Of two arcs with equal slope the tighter one bends away faster, so a radius of 50 gets a
        // higher key than 100, and -50 a lower one than -100. Straight pieces, with key 0, fall
        // between.
        key = r >= 1 ? kBig - r : -kBig - r;
        return;
    }
    key = 0;
    if (static_cast<long>(b.x) - a.x >= 4)
        slope = (static_cast<double>(b.y) - a.y) / (static_cast<double>(b.x) - a.x);
    else
        slope = a.y >= b.y ? -kBig : kBig;
}

int TangentOrder(const SYS_Point& a0, const SYS_Point& a1, const SYS_Point& ca, long ra, const SYS_Point& b0,
                 const SYS_Point& b1, const SYS_Point& cb, long rb, const SYS_Point& p)
{
    SYS_Point aL = a0, aR = a1, bL = b0, bR = b1;
    OrdLeftToRight(aL, aR, ra);
    OrdLeftToRight(bL, bR, rb);
    double sa, ka, sb, kb;
    TangentKey(p, aL, aR, ca, ra, sa, ka);
    TangentKey(p, bL, bR, cb, rb, sb, kb);
    return OrdSign(sa != sb ? sa - sb : ka - kb);
}

int PntPieceOrder(const SYS_Point& p, const SYS_Point& a, const SYS_Point& b, const SYS_Point& c, long r)
{
    double low = a.y < b.y ? a.y : b.y, high = a.y < b.y ? b.y : a.y;
    // An arc that passes over or under its centre reaches beyond its end points, so the range
    // grows to the top or bottom of the circle.
    if (r != 0 && ((a.x <= c.x && c.x <= b.x) || (b.x < c.x && c.x < a.x))) {
        const double R = std::fabs(static_cast<double>(r));
        if ((r < 0) == (a.x < b.x))
            high = c.y + R;
        else
            low = c.y - R;
    }
    if (p.y > high + 4)
        return 1;
    if (p.y < low - 4)
        return -1;
    if (a.x == b.x)
        return 0;
    if (r != 0) {
        const double dx = static_cast<double>(p.x) - c.x, dy = static_cast<double>(p.y) - c.y;
        const double d2 = dx * dx + dy * dy, R = std::fabs(static_cast<double>(r));
        const bool same = (r > 0) == (a.x < b.x);
        // Squares are compared, which saves the root. For a left-to-right arc with centre (0, 100)
        // and radius 100, the point (0, 10) gives 90 * 90 < 96 * 96: it is inside, hence above
        // this lower half.
        if (d2 < (R - 4) * (R - 4))
            return same ? 1 : -1;
        if (d2 > (R + 4) * (R + 4))
            return same ? -1 : 1;
        return 0;
    }
    const double q = (static_cast<double>(p.y) - a.y) * (static_cast<double>(b.x) - a.x) -
                     (static_cast<double>(b.y) - a.y) * (static_cast<double>(p.x) - a.x);
    if (a.x < b.x)
        return q > 4 ? 1 : q < -4 ? -1 : 0;
    return q < -4 ? 1 : q > 4 ? -1 : 0;
}

int PieceOrder(const SYS_Point& a0, const SYS_Point& a1, const SYS_Point& ca, long ra, const SYS_Point& b0,
               const SYS_Point& b1, const SYS_Point& cb, long rb)
{
    SYS_Point aL = a0, aR = a1, bL = b0, bR = b1;
    OrdLeftToRight(aL, aR, ra);
    OrdLeftToRight(bL, bR, rb);
    // The later of the two left ends is placed against the other piece; if it lies on it, the
    // tangents there decide.
    if (aL.x <= bL.x && bL.x <= aR.x) {
        const int v = PntPieceOrder(bL, aL, aR, ca, ra);
        if (v)
            return -v;
        return TangentOrder(aL, aR, ca, ra, bL, bR, cb, rb, bL);
    }
    const int v = PntPieceOrder(aL, bL, bR, cb, rb);
    if (v)
        return v;
    return TangentOrder(aL, aR, ca, ra, bL, bR, cb, rb, aL);
}

int PieceCrossingAt(const GeomSeg& a, const GeomSeg& b, const SYS_Point& R, SYS_Point* pts, int& n, int m)
{
    // A crossing means that a rises above b, so none is possible when a stays wholly below.
    if (!pts || a.yHigh < b.yLow || a.kind == 0 || b.kind == 0)
        return 0;
    long X;
    if (a.kind == GeomSeg::KindVertical)
        X = b.end.x;
    else if (b.kind == GeomSeg::KindVertical)
        X = a.end.x;
    else
        X = a.end.x < b.end.x ? a.end.x : b.end.x;
    const int ra = OrdRank(a.kind), rb = OrdRank(b.kind);
    // CrossCompute takes the higher rank first, and of two arcs the larger radius. A swap turns s
    // round, so the crossing is still judged from the side of a.
    bool aFirst = ra >= rb;
    if (ra == rb && ra == 3 && std::fabs(b.d2) < std::fabs(a.d2))
        aFirst = false;
    return aFirst ? CrossCompute(1, a, b, pts, n, m, R, X) : CrossCompute(-1, b, a, pts, n, m, R, X);
}

int PieceCrossing(const GeomSeg& a, const GeomSeg& b, SYS_Point* pts, int& n, int m)
{
    const SYS_Point R = a.start.x < b.start.x ? b.start : a.start;
    return PieceCrossingAt(a, b, R, pts, n, m);
}

int PntOnVerticalRun(const XItem* e, const SYS_Point* p)
{
    if (!e || !p || !e->GetNode())
        return 0;
    const DBD_GeomData* d = e->GetNode();
    if (d->IsCircle())
        return 0;
    const int cnt = d->GetUsedCount();
    if (cnt <= 0)
        return 0;
    const DBD_GeomPoint* pts = d->GetPoints();
    int i = e->GetOffSet();
    if (i < 0 || i >= cnt)
        i = 0;
    if (e->GetDir() >= 1) {
        // Finds the first corner at or right of p along the item's direction; it counts only if
        // the chain then rises vertically past p.
        while (pts[i].x < p->x && i < cnt - 1)
            ++i;
        return pts[i].x == p->x && pts[i].y <= p->y && i + 1 < cnt && pts[i + 1].x == p->x && pts[i + 1].y >= p->y;
    }
    while (pts[i].x < p->x && i > 0)
        --i;
    return pts[i].x == p->x && pts[i].y <= p->y && i > 0 && pts[i - 1].x == p->x && pts[i - 1].y >= p->y;
}
