// The offset engine's joins and caps: round joins (an arc round the
// corner), octagon joins (straight pieces on the octagon circumscribed
// about that circle) and sharp mitres, the start and end caps of open
// paths, and the closing joint of closed contours.
#include <cmath>

#include "sgu.h"
#include "sgu_expand_work.h"

using namespace sgu_exp;

namespace {

constexpr double kExpTan = 0.4142135623731;  // tan 22.5 degrees

// Corners of the octagon round the unit circle: edge k (outward normal at
// 45k degrees) runs from kExpOctA[k] to kExpOctB[k] = kExpOctA[k + 1].
const double kExpOctA[8][2] = {{1, -kExpTan}, {1, kExpTan},   {kExpTan, 1},   {-kExpTan, 1},
                               {-1, kExpTan}, {-1, -kExpTan}, {-kExpTan, -1}, {kExpTan, -1}};
const double kExpOctB[8][2] = {{1, kExpTan},   {kExpTan, 1},   {-kExpTan, 1}, {-1, kExpTan},
                               {-1, -kExpTan}, {-kExpTan, -1}, {kExpTan, -1}, {1, -kExpTan}};

// An octagon corner round c for distance d, truncated toward zero.
SYS_Point ExpOctCorner(const SYS_Point& c, long d, const double* v)
{
    // The absolute distance makes the corners the same for both signs; the direction round the
    // octagon is chosen in ApproxMitre. For distance 100 the corner {1, tan} lies at (100, 41)
    // from c.
    const double ad = static_cast<double>(Abs(d));
    return Pt(long(c.x) + static_cast<long>(ad * v[0]), long(c.y) + static_cast<long>(ad * v[1]));
}

// The crossing of the line through p in direction f with the line through
// q in direction g; 0 when they are parallel.
int ExpLineCross(const SYS_Point& p, const SYS_Point& f, const SYS_Point& q, const SYS_Point& g, SYS_Point* x)
{
    const double den = Cross(f, g);
    if (den == 0)
        return 0;
    // t is the position on the first line in units of f, so the crossing may lie before p or
    // beyond any segment end; both lines are unbounded.
    const double t = Cross(Sub(q, p), g) / den;
    const double px = p.x + t * f.x, py = p.y + t * f.y;
    // Keeps the result within the range of 32-bit coordinates. Nearly parallel lines can cross
    // farther out and are then treated as parallel. Written as a negated test it also rejects NaN.
    if (!(std::fabs(px) < 2.0e9 && std::fabs(py) < 2.0e9))
        return 0;
    *x = Pt(Round(px), Round(py));
    return 1;
}

}  // namespace

// ---------------------------------------------------------------------------
// Join shapes.

void SGU_Expand::GetMitreCorner(const SYS_Arc& a, const SYS_Arc& b, long d, SYS_Point* o, SYS_Arc* arc)
{
    // The arc runs round the corner from the end of a's offset to the start of b's. Its start must
    // be taken before GetOffset replaces o. On return o is the offset at the start of b, from
    // which the next piece is written.
    arc->circle = SYS_Circle(a.end, -d);
    arc->start = Add(a.end, *o);
    GetOffset(Neg(GetStartDir(b)), d, Radius(b), o);
    arc->end = Add(b.start, *o);
}

int SGU_Expand::GetApproxMitreCorner(const SYS_Arc& a, const SYS_Arc& b, SYS_Point* buf)
{
    // As in the round join, the first point uses the old offset and the call below then moves the
    // member offset on to the start of b. The direction for the second point is reversed, so that
    // both lines run from their offset point towards the join.
    const SYS_Point p1 = Add(a.end, offset);
    const SYS_Point fa = Neg(GetEndBackDir(a)), fb = GetStartDir(b);
    GetOffset(Neg(fb), distance, Radius(b), &offset);
    const SYS_Point p2 = Add(b.start, offset);
    return ApproxMitre(fa, Neg(fb), p1, p2, b.start, distance, buf, mode & ExpSharpMitre);
}

// Returns the octagon edge through which the line through p in direction v leaves the octagon
// round c. A line lying along an edge gives the next edge in its direction: heading (1, 0) above c
// it lies on edge 2 and yields 1. ApproxMitre walks from one such edge to the other, so the
// numbering must match kExpOctA.
int SGU_Expand::GetNumberOfPart(const SYS_Point& v, const SYS_Point& p, const SYS_Point& c)
{
    const long x = v.x, y = v.y;
    if (x == 0)
        return p.x < c.x ? (y > 0 ? 3 : 5) : (y > 0 ? 1 : 7);
    if (y == 0)
        return p.y < c.y ? (x > 0 ? 7 : 5) : (x > 0 ? 1 : 3);
    if (x == y)
        return p.x < c.x ? (x > 0 ? 2 : 4) : (x > 0 ? 0 : 6);
    if (x == -y)
        return p.x < c.x ? (x > 0 ? 6 : 4) : (x > 0 ? 0 : 2);
    const bool q13 = (x > 0) == (y > 0);
    // Tells on which side of c the line passes. When p is straight above or below c its x cannot
    // decide, and y does so depending on the slope.
    const bool before = p.x < c.x || (p.x == c.x && (q13 ? p.y > c.y : p.y < c.y));
    if (x > 0 && y > 0)
        return before ? (x < y ? 3 : 2) : (x >= y ? 7 : 0);
    if (x < 0 && y < 0)
        return before ? (x >= y ? 4 : 3) : (x >= y ? 7 : 6);
    if (x > 0)
        return before ? (x >= -y ? 6 : 5) : (x >= -y ? 1 : 0);
    return before ? (-x >= y ? 5 : 4) : (-x >= y ? 2 : 1);
}

// Writes the join from p1 to p2 into buf and returns the number of points. At d 100 round (0, 0),
// a path turning from right to down has p1 (0, 100) and p2 (100, 0). Both lines leave through edge
// 1, giving (0, 100), (41, 100), (100, 41), (100, 0).
int SGU_Expand::ApproxMitre(const SYS_Point& f1, const SYS_Point& f2, const SYS_Point& p1, const SYS_Point& p2,
                            const SYS_Point& c, long d, SYS_Point* buf, int sharp)
{
    const int k1 = GetNumberOfPart(f1, p1, c), k2 = GetNumberOfPart(f2, p2, c);
    // In a turn of about 45 degrees or less the lines meet before an octagon edge would come
    // between them, and their crossing alone makes the join. The extra terms cover the step
    // between edges 7 and 0.
    const bool neighbours = d > 0 ? (k2 == k1 + 1 || (k1 == 7 && k2 == 0)) : (k1 == k2 + 1 || (k1 == 0 && k2 == 7));
    int n = 0;
    // buf needs room for 11 points: p1, a crossing, up to seven corners, another crossing and p2.
    buf[n++] = p1;
    if (sharp || neighbours) {
        SYS_Point x;
        // Parallel offset lines (a reversal) are joined directly.
        if (ExpLineCross(p1, f1, p2, f2, &x) && !Same(x, p1) && !Same(x, p2))
            buf[n++] = x;
        buf[n++] = p2;
        return n;
    }
    auto edgeCross = [&](const SYS_Point& p, const SYS_Point& f, int k) {
        const SYS_Point a = ExpOctCorner(c, d, kExpOctA[k]), b = ExpOctCorner(c, d, kExpOctB[k]);
        SYS_Point x;
        if (ExpLineCross(p, f, a, Sub(b, a), &x) && !Same(x, buf[n - 1]))
            buf[n++] = x;
    };
    edgeCross(p1, f1, k1);
    // A positive distance goes round clockwise, so the edge number falls; adding 7 modulo 8 steps
    // back by one without going negative. The A corner of edge k is the one shared with edge k -
    // 1. For a negative distance the B corners are used with rising numbers.
    if (d > 0) {
        for (int k = k1; k != k2; k = (k + 7) % 8) {
            const SYS_Point q = ExpOctCorner(c, d, kExpOctA[k]);
            if (!Same(q, buf[n - 1]))
                buf[n++] = q;
        }
    } else {
        for (int k = k1; k != k2; k = (k + 1) % 8) {
            const SYS_Point q = ExpOctCorner(c, d, kExpOctB[k]);
            if (!Same(q, buf[n - 1]))
                buf[n++] = q;
        }
    }
    edgeCross(p2, f2, k2);
    if (!Same(p2, buf[n - 1]))
        buf[n++] = p2;
    return n;
}

// ---------------------------------------------------------------------------
// Writing joins.

void SGU_Expand::AddJoinPoints(int side, const SYS_Point* buf, int n)
{
    ODB_PolyGeomIter& it = result[side];
    // Starts at 1 because buf[0] is the point where the result should already end. Buffers of no
    // or one point therefore write nothing.
    for (int i = 1; i < n; ++i) {
        if (sideState[side] != 0) {
            // While a side is being trimmed each piece of the join goes through the trimming.
            // bandTest is on just for these calls and must be cleared again before ordinary
            // segments follow.
            bandTest = 1;
            sideState[side] = AddWithReduceSegment(buf[i - 1], buf[i], Pt(0, 0), 0, distance, &it);
            bandTest = 0;
        }
        else if (!Count(it) || !Same(Last(it), buf[i]))
            Append(it, buf[i]);
    }
}

void SGU_Expand::AddJoinArc(int side, const SYS_Arc& arc)
{
    ODB_PolyGeomIter& it = result[side];
    if (!it.GetParent())
        return;
    // A side in the trimming state cannot simply append the arc, as it may run into earlier
    // pieces.
    if (sideState[side] != 0) {
        bandTest = 1;
        sideState[side] = AddWithReduceSegment(arc.start, arc.end, Centre(arc), Radius(arc), distance, &it);
        bandTest = 0;
        return;
    }
    const long n = Count(it);
    if (n == 0) {
        Append(it, arc.start);
    } else if (!Same(Last(it), arc.start)) {
        if (n >= 2) {
            // The result does not end where the arc starts, so the last segment is brought to meet
            // the arc.
            const SYS_Arc last = SegAt(it, n - 2);
            SYS_Arc probe = last;
            if (!Radius(last)) {
                // A straight segment is lengthened at its end by four times its length to find a
                // crossing beyond it: from x 0 to 10 the probe reaches 50. The limits keep the end
                // within 32-bit coordinates. An arc is tried as it is.
                const long ex = long(last.end.x) + 4 * (long(last.end.x) - last.start.x);
                const long ey = long(last.end.y) + 4 * (long(last.end.y) - last.start.y);
                const long lim = 2000000000L;
                probe.end = Pt(ex > lim ? lim : ex < -lim ? -lim : ex, ey > lim ? lim : ey < -lim ? -lim : ey);
            }
            SYS_Point x;
            if (GetCross(probe, arc, &x)) {
                // A crossing at the start of the last segment removes the segment, as moving its
                // end there would leave it without length.
                if (Same(x, last.start)) {
                    DropArcAt(it, n - 2);
                    DeleteAt(it, n - 1);
                } else {
                    SetAt(it, n - 1, x);
                }
            } else if (!Radius(last)) {
                // Without a crossing a straight segment is bent to end at the arc's start. Doing
                // so with an arc would take its end off its circle, so there a straight connection
                // is added.
                SetAt(it, n - 1, arc.start);
            } else {
                Append(it, arc.start);
            }
        } else {
            SetAt(it, 0, arc.start);
        }
    }
    if (!Same(Last(it), arc.end)) {
        // The old end is read before the append, because Last then gives the new point. An arc
        // with ends within 4 units of each other stays straight.
        const SYS_Point from = Last(it);
        Append(it, arc.end);
        if (!Near(from, arc.end, 4))
            MakeCleanArc(it, Count(it) - 2, Centre(arc), Radius(arc));
    }
    ToLastSeg(it);
}

// Writes the join at the corner between prevSeg and curSeg. Besides writing it leaves offset at
// the start of curSeg, even when the arc is too short to be written, so an AddSegment can follow
// directly.
void SGU_Expand::AddMitre(int side)
{
    FlipSide(side);
    if (mode & ExpOctagon) {
        SYS_Point buf[kJoinBuf];
        const int n = GetApproxMitreCorner(prevSeg, curSeg, buf);
        AddJoinPoints(side, buf, n);
    } else {
        SYS_Arc arc;
        GetMitreCorner(prevSeg, curSeg, distance, &offset, &arc);
        if (!Near(arc.start, arc.end, 1))
            AddJoinArc(side, arc);
    }
    FlipSide(side);
}

// ---------------------------------------------------------------------------
// Start caps and the first piece.

void SGU_Expand::AddExpandFirstCorner(int closed)
{
    // Writes the start cap of each side, from the point q shared by both sides to the start of the
    // first offset piece, and sets offset for that piece.
    const SYS_Point s = firstSeg.start;
    const SYS_Point f = GetStartDir(firstSeg);
    const long d = distance, ad = Abs(d);
    SYS_Point off;
    GetOffset(Neg(f), d, 0, &off);
    offset = off;
    SYS_Point q, f1;
    if (closed) {
        const double len = std::sqrt(Dot(f, f));
        // On a closed contour q lies straight behind the start. For start (0, 0), heading right at
        // distance 10, q is (-10, 0) and side 0 begins its first piece at (0, 10). This cap is
        // provisional: closing the contour removes it or cuts it off. A direction without length
        // leaves q at the start itself.
        q = len > 0 ? Pt(long(s.x) - Round(ad * f.x / len), long(s.y) - Round(ad * f.y / len)) : s;
        f1 = off;
    } else {
        const bool left = RunsRightAt(firstSeg, 0, xDir);
        // On an open path q lies level with the start, to its left or right, so the cap has its
        // end at an extreme x and the two sides meet there.
        q = left ? Pt(long(s.x) - ad, s.y) : Pt(long(s.x) + ad, s.y);
        f1 = Pt(0, left ? d : -d);
    }
    const int oct = (mode & ExpOctagon) != 0, two = (mode & ExpTwoSides) != 0;
    for (int k = 0; k < (two ? 2 : 1); ++k) {
        ODB_PolyGeomIter& it = result[k];
        if (!it.GetParent())
            continue;
        // Side 1 is the mirror image, with both offset and distance negated.
        const SYS_Point p = k ? Sub(s, off) : Add(s, off);
        const long dk = k ? -d : d;
        // At distance 0 both points coincide and one is enough.
        if (Same(q, p)) {
            Append(it, q);
        } else if (oct) {
            SYS_Point buf[kJoinBuf];
            const int n = ApproxMitre(k ? Neg(f1) : f1, Neg(f), q, p, s, dk, buf, mode & ExpSharpMitre);
            for (int i = 0; i < n; ++i)
                if (!Count(it) || !Same(Last(it), buf[i]))
                    Append(it, buf[i]);
        } else {
            Append(it, q);
            Append(it, p);
            if (!Near(q, p, 4))
                MakeCleanArc(it, Count(it) - 2, s, -dk);
        }
    }
}

// Writes the first piece for each side, which has no earlier piece to be trimmed against. Returns
// -1 or -2 when the arc vanishes on side 0 or side 1, otherwise 0.
int SGU_Expand::AddExpandSegment()
{
    const SYS_Arc& piece = firstSeg;
    const long r = Radius(piece), d = distance;
    const int two = (mode & ExpTwoSides) != 0;
    if (!r) {
        for (int k = 0; k < (two ? 2 : 1); ++k) {
            ODB_PolyGeomIter& it = result[k];
            const SYS_Point e = k ? Sub(piece.end, offset) : Add(piece.end, offset);
            if (it.GetParent() && (!Count(it) || !Same(Last(it), e)))
                Append(it, e);
        }
        return 0;
    }
    // The start of the piece has been written by the start cap; offset now moves to the end of the
    // arc, also for a side on which it vanishes.
    GetOffset(GetEndBackDir(piece), d, r, &offset);
    int ret = 0;
    for (int k = 0; k < (two ? 2 : 1); ++k) {
        ODB_PolyGeomIter& it = result[k];
        // Equality counts as vanished here: radius 50 at distance 50 would leave an arc of radius
        // 0. At distance 30 a radius of 100 gives 70 on side 0 and 130 on side 1.
        const bool vanishes = k ? ((r > 0) != (d > 0) && Abs(d) >= Abs(r)) : ((r > 0) == (d > 0) && Abs(d) >= Abs(r));
        if (vanishes) {
            ret = k ? -2 : -1;
            continue;
        }
        if (!it.GetParent())
            continue;
        const SYS_Point e = k ? Sub(piece.end, offset) : Add(piece.end, offset);
        if (Count(it) && Same(Last(it), e))
            continue;
        const SYS_Point from = Count(it) ? Last(it) : e;
        Append(it, e);
        if (!Near(from, e, 4))
            MakeCleanArc(it, Count(it) - 2, Centre(piece), k ? r + d : r - d);
    }
    return ret;
}

// ---------------------------------------------------------------------------
// End caps and the closing joint.

void SGU_Expand::GetExpandLastCorner(const SYS_Arc& last, SYS_Arc* arc)
{
    const SYS_Point& e = last.end;
    // The tangent of an arc turns along it, so the offset is calculated afresh for its end. On a
    // straight piece the current offset is still right.
    if (Radius(last))
        GetOffset(GetEndBackDir(last), distance, Radius(last), &offset);
    // The cap ends level with the path's end, at its right or left. This point is the same for
    // both sides, so their ends can meet.
    const bool right = RunsRightAt(last, 1, xDir);
    const long ad = Abs(distance);
    *arc = Piece(Add(e, offset), right ? Pt(long(e.x) + ad, e.y) : Pt(long(e.x) - ad, e.y), e, -distance);
}

int SGU_Expand::GetAppoxLastCorner(const SYS_Arc& last, SYS_Point* buf)
{
    SYS_Arc arc;
    GetExpandLastCorner(last, &arc);
    const bool right = arc.end.x > last.end.x;
    // The second line is vertical and points from the cap's end towards the join, as ApproxMitre
    // expects. Its sign follows distance, which is negated while side 1 is handled.
    const SYS_Point f2 = Pt(0, right ? distance : -distance);
    if (Same(arc.start, arc.end)) {
        buf[0] = arc.start;
        return 1;
    }
    return ApproxMitre(Neg(GetEndBackDir(last)), f2, arc.start, arc.end, last.end, distance, buf, mode & ExpSharpMitre);
}

// Uses prevSeg because AddCorner has already moved the last segment there. Both cap forms read the
// flipped distance and offset, so flipping alone selects the side.
void SGU_Expand::AddLastCorner(int side)
{
    FlipSide(side);
    if (mode & ExpOctagon) {
        SYS_Point buf[kJoinBuf];
        const int n = GetAppoxLastCorner(prevSeg, buf);
        AddJoinPoints(side, buf, n);
    } else {
        SYS_Arc arc;
        GetExpandLastCorner(prevSeg, &arc);
        if (!Same(arc.start, arc.end))
            AddJoinArc(side, arc);
    }
    FlipSide(side);
}

// The arc's end is a placeholder at the corner itself; AddLastCornerTang sets it once it knows
// where the result begins.
void SGU_Expand::GetExpandLastCornerTang(const SYS_Arc& last, SYS_Arc* arc)
{
    if (Radius(last))
        GetOffset(GetEndBackDir(last), distance, Radius(last), &offset);
    *arc = Piece(Add(last.end, offset), last.end, last.end, -distance);
}

int SGU_Expand::GetAppoxLastCornerTang(const SYS_Arc& last, SYS_Point* buf)
{
    if (Radius(last))
        GetOffset(GetEndBackDir(last), distance, Radius(last), &offset);
    const SYS_Point p1 = Add(last.end, offset);
    SYS_Point off;
    const SYS_Point f = GetStartDir(firstSeg);
    // These are the arguments with which AddExpandFirstCorner placed the first piece, so p2
    // matches that point exactly, without a rounding difference.
    GetOffset(Neg(f), distance, 0, &off);
    const SYS_Point p2 = Add(firstSeg.start, off);
    // The offsets already meet, and a count of 0 makes AddJoinPoints write nothing.
    if (Same(p1, p2))
        return 0;
    return ApproxMitre(Neg(GetEndBackDir(last)), Neg(f), p1, p2, last.end, distance, buf, mode & ExpSharpMitre);
}

// Closes a side that is not inside the closing corner: it leads the result from the end of the
// last piece round the first corner to the start of the first one. Every return after the flip has
// to flip back.
void SGU_Expand::AddLastCornerTang(int side)
{
    FlipSide(side);
    ODB_PolyGeomIter& it = result[side];
    if (!it.GetParent() || !Count(it)) {
        FlipSide(side);
        return;
    }
    if (mode & ExpOctagon) {
        SYS_Point buf[kJoinBuf];
        const int n = GetAppoxLastCornerTang(prevSeg, buf);
        AddJoinPoints(side, buf, n);
        FlipSide(side);
        return;
    }
    SYS_Arc arc;
    GetExpandLastCornerTang(prevSeg, &arc);
    // The closing arc runs round the first corner to the start of the first
    // piece's offset, where the start cap ends: the cap goes.
    SYS_Point off;
    GetOffset(Neg(GetStartDir(firstSeg)), distance, 0, &off);
    const SYS_Point p = Add(firstSeg.start, off);
    // Looks for the first piece's start among points 1 to 3. Round joins put one cap point before
    // it; if found at k = 1, that one point is deleted and p becomes the first. The loop counter
    // is used up by the deletions, so the break is needed.
    for (long k = 1; k < 4 && k < Count(it) - 1; ++k) {
        if (!Same(At(it, k), p))
            continue;
        while (k-- > 0)
            DeleteAt(it, 0);
        break;
    }
    // Read after the cap has gone, so the arc ends exactly where the result now begins.
    arc.end = First(it);
    if (sideState[side] != 0) {
        sideState[side] = AddWithReduceSegment(arc.start, arc.end, Centre(arc), Radius(arc), distance, &it);
        // Resolve the overlap round the closing point from both ends: the
        // result's first segments move to its end through the trimming.
        for (long guard = Count(it); sideState[side] != 0 && Count(it) > 1 && guard > 0; --guard) {
            const SYS_Arc first = SegAt(it, 0);
            DeleteAt(it, 0);
            sideState[side] =
                AddWithReduceSegment(first.start, first.end, Centre(first), Radius(first), distance, &it);
        }
        ToLastSeg(it);
        FlipSide(side);
        return;
    }
    // If the last segment already crosses the first one no arc is needed: both ends move to the
    // crossing, which closes the result. With fewer than 4 points these segments would be
    // neighbours or the same.
    const long n = Count(it);
    if (n >= 4) {
        SYS_Point x;
        if (GetCross(SegAt(it, n - 2), SegAt(it, 0), &x)) {
            SetAt(it, n - 1, x);
            SetAt(it, 0, x);
            ToLastSeg(it);
            FlipSide(side);
            return;
        }
    }
    if (!Same(arc.start, arc.end) || Count(it) < 2)
        AddJoinArc(side, arc);
    ToLastSeg(it);
    FlipSide(side);
}
