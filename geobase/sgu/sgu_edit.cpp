// Polygon editing utilities: monotone parts and their trimming to an x
// range, range copies and joins, extents, clean-up of aligned points and of
// short pieces, the crossing calculator shared by the offset code, and the
// node offset entry of the scan-line engine.
#include <cstdlib>
#include <vector>

#include "sas_lowcross.h"
#include "sdb_geom.h"
#include "sdb_poly.h"
#include "sdb_polyiter.h"
#include "sgu.h"

namespace {

// Starting value of the extent searches: ymin begins at plus this value and ymax at minus it, so a
// search that finds nothing leaves ymin above ymax. Callers can tell an empty result by that.
constexpr long kSeExtent = 1066800000L;
constexpr long kSeClassTol = 4;  // direction classes of pieces

// Direction classes of a piece (as the iterator's segment types group them).
enum SeClass { kSeNone, kSeArc, kSeHor, kSeVer, kSeDiag, kSeGen };

// The limits build on one another, so the tests must stay in ascending order: 2 and 3 are
// horizontal, 4 and 5 vertical, 6 to 9 diagonal, and anything above is general.
SeClass se_class(int t)
{
    if (t == 0)
        return kSeNone;
    if (t == 1)
        return kSeArc;
    if (t <= 3)
        return kSeHor;
    if (t <= 5)
        return kSeVer;
    if (t <= 9)
        return kSeDiag;
    return kSeGen;
}

// Slope (+1 or -1) of a diagonal segment type.
int se_slope(int t)
{
    // Meaningful for types 6 to 9 alone; any type other than 7 or 8 yields -1, so callers check
    // the class first.
    return (t == 7 || t == 8) ? 1 : -1;
}

DB_Poly* se_poly(const ODB_PolyGeomIter* it)
{
    return static_cast<DB_Poly*>(it->GetParent());
}

// Binds the iterator again to its polygon's (possibly moved) point block,
// on the point of index i (none when i is out of range).
void se_reseat(ODB_PolyGeomIter* it, long i)
{
    DBD_GeomHdr* g = it->GetParent();
    it->SetParent(&g->GetNode());
    // A failed GetFirst or GoTo also ends in Invalidate, so the iterator is not left on a point
    // that was not asked for.
    if (i < 0 || !it->GetFirst() || !it->GoTo(0, i))
        it->Invalidate();
}

SYS_Point se_pt(const DBD_GeomHdr* g, long i)
{
    return g->GetPoint(i)->Get();
}

long se_abs(long v)
{
    return v < 0 ? -v : v;
}

// Whether the piece from index i to i + 1 is long against d.
bool se_long_piece(const DBD_GeomHdr* g, long i, long d)
{
    // The measure is taken per axis, not along the piece: with d = 5 a piece of 3 by 4 counts as
    // short although its length is 5.
    const SYS_Point a = se_pt(g, i), b = se_pt(g, i + 1);
    return se_abs(long{b.x} - a.x) >= d || se_abs(long{b.y} - a.y) >= d;
}

// Deletes count points from index first (none: nothing at all, not even
// the misc data of the point at first).
void se_delete(DB_Poly* g, long first, long count)
{
    // PolyCut computes counts such as k - 1, which are 0 when the cut falls on the first or last
    // piece.
    if (count > 0)
        g->Delete(first, count);
}

// The y range where the piece starting at index i meets the vertical x;
// the iterator's measure, positive when it meets it.
int se_piece_at_x(DBD_GeomHdr* g, long i, long x, long* ymin, long* ymax)
{
    // A local iterator keeps the caller's own position untouched. A piece that cannot be reached
    // gives 0, which callers treat like a miss, and then ymin and ymax are not to be read.
    ODB_PolyGeomIter it(&g->GetNode());
    if (!it.GetFirst() || !it.GoTo(0, i))
        return 0;
    return it.GetYMinMax_for_x(x, ymin, ymax);
}

}  // namespace

SAS_Low_Cross& SGU::SharedCross()
{
    // Built on the first call and then shared by all callers through a plain reference, so a
    // change made through it is seen by everyone.
    static SAS_Low_Cross cross;  // integer tolerance 2, floating 1e-5
    return cross;
}

namespace {
// Made when the library loads, like the other process-wide objects.
[[maybe_unused]] const SAS_Low_Cross& se_cross_at_load = SGU::SharedCross();
}  // namespace

void SGU::CopyPolyToPoly(long first, long end, long position, const DB_Poly& src, DB_Poly* dst)
{
    // The range is half open: end itself is not copied, and -1 stands for the point count. An
    // empty range returns before the target is touched.
    if (end == -1)
        end = src.GetPointCount();
    if (first >= end)
        return;
    const long n = end - first;
    // Read first: the source may be the target itself.
    std::vector<DBD_GeomPoint> pts(static_cast<size_t>(n));
    std::vector<DBD_GeomArc> arcs(static_cast<size_t>(n));
    std::vector<char> hasArc(static_cast<size_t>(n), 0);
    for (long k = 0; k < n; ++k) {
        const SYS_Point p = se_pt(&src, first + k);
        pts[static_cast<size_t>(k)] = DBD_GeomPoint{p.x, p.y, 0};
        if (const DBD_GeomArc* a = src.GetArc(first + k)) {
            arcs[static_cast<size_t>(k)] = *a;
            hasArc[static_cast<size_t>(k)] = 1;
        }
    }
    const long at = position == -1 ? dst->GetPointCount() : position;
    // Insert takes byte offsets and lengths, hence the multiplication by the record size.
    dst->Insert(at * static_cast<long>(sizeof(DBD_GeomPoint)), n * static_cast<long>(sizeof(DBD_GeomPoint)),
                pts.data());
    // Arcs follow once the points exist, each at its shifted index: with first = 1 and position =
    // 5, the arc of source point 2 lands on target point 6.
    for (long k = 0; k < n; ++k)
        if (hasArc[static_cast<size_t>(k)]) {
            const DBD_GeomArc& a = arcs[static_cast<size_t>(k)];
            dst->InsertArc(at + k, SYS_Point(a.x, a.y), a.radius);
        }
}

// The two polygons are expected to share the joint point, which is kept once. With atEnd set the
// source's first point is the joint, otherwise its last; an empty target simply receives all
// points.
void SGU::JoinPoly(const DB_Poly& src, int atEnd, DB_Poly* dst)
{
    const long had = dst->GetPointCount();
    const long n = src.GetPointCount();
    if (atEnd) {
        CopyPolyToPoly(had == 0 ? 0 : 1, -1, -1, src, dst);
        return;
    }
    // With a target already filled, a source of one point is just the joint and adds nothing.
    if (n < (had == 0 ? 1 : 2))
        return;
    // The source is appended whole and reversed, so that the piece ending
    // at the joint turns round with the others (an arc keeps its circle);
    // then its copy of the joint gives its arc to the target's last point.
    CopyPolyToPoly(0, -1, -1, src, dst);
    // With had = 3 and a source of 4 points, indexes 3 to 6 are reversed, so the source's last
    // point comes to index 3. It repeats the target's point 2, passes its arc there and is
    // deleted, leaving 6 points.
    dst->Invert(had, -1);
    if (had == 0)
        return;
    if (const DBD_GeomArc* a = dst->GetArc(had)) {
        const DBD_GeomArc joint = *a;
        dst->InsertArc(had - 1, SYS_Point(joint.x, joint.y), joint.radius);
    }
    dst->Delete(had, 1);
}

// Copies the longest run from the iterator's point that keeps one x direction, stored left to
// right, and leaves the iterator on the turning point for the next call. For x values 0, 5, 5, 9,
// 4 the first call takes points 0 to 3 and returns 1, the second takes points 3 and 4 reversed and
// returns -1, and the third returns 0.
int SGU::GetMonoPart(ODB_PolyGeomIter* it, DB_Poly* target)
{
    DB_Poly* src = se_poly(it);
    if (!src || src->GetPointCount() == 0)
        return 0;
    if (!it->IsValid())
        it->GetFirst();
    if (it->IsLast())
        return 0;
    const long start = it->GetCurentId();
    const long last = src->GetPointCount() - 1;
    int dir = 0;
    long i = start;
    for (; i < last; ++i) {
        const long dx = long{se_pt(src, i + 1).x} - se_pt(src, i).x;
        // A vertical piece neither sets nor breaks the direction, so it stays in the current part.
        // A part made only of vertical pieces keeps dir 0 and is returned as 1.
        if (dx == 0)
            continue;
        const int s = dx > 0 ? 1 : -1;
        if (dir == 0)
            dir = s;
        else if (s != dir)
            break;
    }
    CopyPolyToPoly(start, i + 1, 0, *src, target);
    // The arc leaving the turning point belongs to the next part.
    if (target->GetArc(i - start))
        target->DeleteArc(i - start);
    if (dir < 0)
        target->Invert(0, i - start);
    se_reseat(it, i);
    return dir < 0 ? -1 : 1;
}

// Returns 1 when x never falls and -1 when it never rises along the points. Mixed directions,
// purely vertical runs and fewer than two points give 0.
int SGU::IsMono(const ODB_PolyGeomIter& it)
{
    const DBD_GeomHdr* g = it.GetParent();
    if (!g || g->GetPointCount() < 2)
        return 0;
    int up = 0, down = 0;
    for (long i = 0; i + 1 < g->GetPointCount(); ++i) {
        const long dx = long{se_pt(g, i + 1).x} - se_pt(g, i).x;
        up |= dx > 0;
        down |= dx < 0;
    }
    if (up && !down)
        return 1;
    if (down && !up)
        return -1;
    return 0;
}

// Trims the polygon in place to x1..x2, first the head and then the tail. For x values 0, 10, 20
// and the range 5 to 15, point 0 is moved to x = 5, a corner is added at 15 and the point at 20 is
// deleted, leaving 5, 10, 15.
void SGU::PolyCut(long x1, long x2, DB_Poly* g)
{
    long n = g->GetPointCount();
    if (n == 0)
        return;
    if (n == 1) {
        const long x = se_pt(g, 0).x;
        if (x < x1 || x > x2)
            g->Delete(0, 1);
        return;
    }
    const bool back = g->IsClockwise() != 0;  // a void runs toward -x
    // h is the limit where the run enters the range and f the one where it leaves, so the same
    // code serves both directions.
    const long h = back ? x2 : x1, f = back ? x1 : x2;
    long ymin = 0, ymax = 0;
    // Head.
    const long x0 = se_pt(g, 0).x;
    if (back ? x0 > x2 : x0 < x1) {
        for (long k = 1; k < n; ++k) {
            if (se_piece_at_x(g, k - 1, h, &ymin, &ymax) <= 0)
                continue;
            const SYS_Point s = se_pt(g, k - 1), e = se_pt(g, k);
            // Three cases: a piece lying on the limit is kept whole, a piece that just ends there
            // is dropped up to its end point, and a piece that crosses has its start moved onto
            // the limit.
            if (s.x == h && e.x == h) {
                se_delete(g, 0, k - 1);
            } else if (e.x == h && e.y == ymin) {
                se_delete(g, 0, k);
            } else {
                g->SetCorner(k - 1, SYS_Point(h, ymin));  // keeps its arc record
                se_delete(g, 0, k - 1);
            }
            break;
        }
    }
    // Tail.
    n = g->GetPointCount();
    if (n < 2)
        return;
    const long xl = se_pt(g, n - 1).x;
    if (back ? xl >= x1 : xl <= x2)
        return;
    // k is the number of points behind index j, that is n - 1 - j, and the deletions below rely on
    // both moving together.
    for (long j = n - 2, k = 1; j >= 0; --j, ++k) {
        if (se_piece_at_x(g, j, f, &ymin, &ymax) <= 0)
            continue;
        const SYS_Point s = se_pt(g, j), e = se_pt(g, j + 1);
        if (s.x == f && e.x == f) {
            se_delete(g, n - (k - 1), k - 1);
        } else if (s.x == f && s.y == ymin) {
            se_delete(g, n - k, k);
        } else {
            // The new corner raises the count to n + 1, so the k points behind it start at n + 1 -
            // k. With n = 5 and j = 2, k is 2: the corner goes to index 3 and points 4 and 5 are
            // deleted.
            g->InsertCorner(j + 1, SYS_Point(f, ymin));
            se_delete(g, n + 1 - k, k);
        }
        // An arc record describes the piece that starts at its point, and no piece starts at the
        // last one.
        const long last = g->GetPointCount() - 1;
        if (last >= 0 && g->GetArc(last))
            g->DeleteArc(last);
        return;
    }
}

void SGU::PolyGetLeftRight(const DB_Poly& g, SYS_Point* first, SYS_Point* last)
{
    if (g.GetPointCount() == 0)  // nothing to read: the points stay as they are
        return;
    *first = se_pt(&g, 0);
    *last = se_pt(&g, g.GetPointCount() - 1);
}

void SGU::PolyGetMinMax(const DB_Poly& g, long* ymin, long* ymax)
{
    *ymin = kSeExtent;
    *ymax = -kSeExtent;
    const long n = g.GetPointCount();
    for (long i = 0; i < n; ++i) {
        const SYS_Point p = se_pt(&g, i);
        if (p.y < *ymin)
            *ymin = p.y;
        if (p.y > *ymax)
            *ymax = p.y;
        const DBD_GeomArc* a = g.GetArc(i);
        if (!a || i + 1 >= n)
            continue;
        const SYS_Point e = se_pt(&g, i + 1);
        const long R = se_abs(a->radius);
        // A negative radius runs clockwise, so going from left to right of the centre it passes
        // over the top; a positive one does so from right to left. From (-6, 8) to (6, 8) around
        // (0, 0) with radius -10, ymax becomes 10, not 8.
        const bool overTop = (p.x < a->x && e.x > a->x && a->radius < 0) || (p.x > a->x && e.x < a->x && a->radius > 0);
        if (overTop) {
            if (a->y + R > *ymax)
                *ymax = a->y + R;
        } else if (a->y - R < *ymin) {
            *ymin = a->y - R;
        }
    }
}

// Measures only the first unbroken run of pieces that meet the vertical at x: the first miss after
// a hit ends the search, so later returns of the polygon to x are not counted.
void SGU::PolyXMinMax(const DB_Poly& g, long x, long* ymin, long* ymax)
{
    *ymin = kSeExtent;
    *ymax = -kSeExtent;
    const long n = g.GetPointCount();
    if (n == 1) {
        const SYS_Point p = se_pt(&g, 0);
        if (p.x == x)
            *ymin = *ymax = p.y;
        return;
    }
    DBD_GeomHdr* h = const_cast<DB_Poly*>(&g);
    bool inRun = false;
    for (long i = 0; i + 1 < n; ++i) {
        long lo = 0, hi = 0;
        if (se_piece_at_x(h, i, x, &lo, &hi) <= 0) {
            if (inRun)
                return;
            continue;
        }
        inRun = true;
        if (lo < *ymin)
            *ymin = lo;
        if (hi > *ymax)
            *ymax = hi;
    }
}

void SGU::PolyAnimate(const DB_Poly& g)
{
    if (g.GetPointCount() == 0)
        return;
    ODB_PolyGeomIter it(&g.GetNode());
    it.GetFirst();
    it.DrawObject();
}

// Removes inner points that do not change the shape; the first and last point stay. The iterator
// ends on point 0, whatever its position was.
void SGU::PolyReduceAligned(ODB_PolyGeomIter* it)
{
    DB_Poly* g = se_poly(it);
    if (!g)
        return;
    for (long i = 1; i + 1 < g->GetPointCount();) {
        const SYS_Point b = se_pt(g, i - 1), c = se_pt(g, i), d = se_pt(g, i + 1);
        const DBD_GeomArc* ab = g->GetArc(i - 1);
        const DBD_GeomArc* ac = g->GetArc(i);
        bool drop = false;
        if (ab && ac) {
            // Two arcs of the same circle and the same signed radius merge, as the record of the
            // earlier point then covers both. A joint between an arc and a line is kept.
            drop = ab->x == ac->x && ab->y == ac->y && ab->radius == ac->radius;
        } else if (!ab && !ac) {
            const bool same = (c.x == b.x && c.y == b.y) || (c.x == d.x && c.y == d.y);
            // The sign tests keep spikes: from (0, 0) over (5, 5) to (10, 10) the middle point
            // goes, but with (3, 3) as the end the path turns back and the point stays.
            const bool between = ((b.x > c.x) == (d.x < c.x)) && ((b.y > c.y) == (d.y < c.y)) &&
                                 VectorProduct(b, c, d, c) == 0;
            drop = same || between;
        }
        // After a deletion the next point moves into index i and must be tested against the same
        // predecessor, so i advances only when a point is kept.
        if (drop)
            g->Delete(i, 1);
        else
            ++i;
    }
    se_reseat(it, 0);
}

// Finds the point that can stand for P, the point before the iterator's, once the short pieces
// after it are gone: broadly where the line arriving at P meets the first long piece, which starts
// at Q. Returns 0 and leaves out unset when the two classes give no usable point.
int SGU::GetReplacePoint(ODB_PolyGeomIter* it, SYS_Point* out, long d)
{
    DB_Poly* g = se_poly(it);
    if (!g || !it->IsValid())
        return 0;
    const long cnt = g->GetPointCount();
    const long n = it->GetCurentId();
    const long p = n == 0 ? 0 : n - 1;
    const SYS_Point P = se_pt(g, p);
    long nq = -1;
    for (long j = n; j + 1 < cnt; ++j)
        if (se_long_piece(g, j, d)) {
            nq = j;
            break;
        }
    if (nq < 0) {
        if (p == 0 || n + 1 >= cnt)
            return 0;
        *out = se_pt(g, n + 1);
        return 1;
    }
    // The polygon's first point has no arriving piece to prolong, so it stays where it is.
    if (p == 0) {
        *out = P;
        return 1;
    }
    ODB_PolyGeomIter at(&g->GetNode());
    at.GetFirst();
    at.GoTo(0, p - 1);
    const int ta = g->GetArc(p) ? 1 : static_cast<int>(at.GetSegType(kSeClassTol));
    at.GoTo(0, nq);
    const int tb = static_cast<int>(at.GetSegType(kSeClassTol));
    const SeClass A = se_class(ta), B = se_class(tb);
    const SYS_Point Q = se_pt(g, nq);
    const long px = P.x, py = P.y, qx = Q.x, qy = Q.y;
    auto put = [out](long x, long y) {
        *out = SYS_Point(x, y);
        return 1;
    };
    switch (A) {
    case kSeNone:
        return 0;
    case kSeArc:
        return B == kSeGen ? put(px, py) : 0;
    case kSeHor:
        switch (B) {
        case kSeHor:
            return py == qy ? put(qx, qy) : 0;
        case kSeVer:
        case kSeGen:
            return put(qx, py);
        case kSeDiag:
            // Follows the diagonal from Q to the height of P: with py = 10, Q = (20, 4) and slope
            // 1 the result is (26, 10).
            return put(qx + se_slope(tb) * (py - qy), py);
        default:
            return 0;
        }
    case kSeVer:
        switch (B) {
        case kSeHor:
        case kSeGen:
            return put(px, qy);
        case kSeVer:
            return px == qx ? put(qx, qy) : 0;
        case kSeDiag:
            return put(px, qy + se_slope(tb) * (px - qx));
        default:
            return 0;
        }
    case kSeDiag: {
        const int s1 = se_slope(ta);
        switch (B) {
        case kSeHor:
            return put(px + s1 * (qy - py), qy);
        case kSeVer:
            return put(qx, py + s1 * (qx - px));
        case kSeGen:
            return put(px, py);
        case kSeDiag:
            if (ta == tb)
                return qy - py == s1 * (qx - px) ? put(qx, qy) : 0;
            if (se_slope(tb) == s1)
                return 0;
            // Opposite diagonals cross on whole coordinates only when this difference is even. For
            // P = (0, 0) with slope 1 and Q = (10, 4) it is 6, and the crossing is (7, 7).
            if (((qx - px) - (qy - py)) % 2 != 0)
                return 0;
            {
                const long x = (px + qx + s1 * (qy - py)) / 2;
                return put(x, py + s1 * (x - px));
            }
        default:
            return 0;
        }
    }
    case kSeGen:
        if (B == kSeNone)
            return 0;
        if (B == kSeGen)
            return put((px + qx) / 2, (py + qy) / 2);
        return put(qx, qy);
    }
    return 0;
}

// Replaces short pieces by moving their start point and deleting their end point. The last piece
// is not tested itself, so a polygon of two points comes out unchanged.
void SGU::RemoveSmallPieces(ODB_PolyGeomIter* it, long d)
{
    DB_Poly* g = se_poly(it);
    if (!g || g->GetPointCount() == 0) {
        it->Invalidate();
        return;
    }
    long p = 0;
    for (; p + 2 < g->GetPointCount(); ++p) {
        // Moving P creates a new piece from it that may be short again, so the same p is tried
        // until its piece is long or no replacement exists. Each round deletes one point, which
        // bounds the loop.
        for (;;) {
            const long n = p + 1;
            if (n + 1 >= g->GetPointCount())
                break;
            const SYS_Point P = se_pt(g, p), N = se_pt(g, n);
            if (se_abs(long{N.x} - P.x) >= d || se_abs(long{N.y} - P.y) >= d)
                break;
            // GetReplacePoint works from the iterator's index, and the previous round's deletion
            // may have moved the points, so the iterator is bound again each time.
            se_reseat(it, n);
            SYS_Point r;
            if (!GetReplacePoint(it, &r, d))
                break;
            g->Delete(n, 1);
            g->SetCorner(p, r);
        }
    }
    // Leaves the iterator on the start of the last piece, or on point 0 when a single point is all
    // there is.
    se_reseat(it, g->GetPointCount() >= 2 ? g->GetPointCount() - 2 : 0);
}

void ExpandNodeGeom(const SYS_GeomNode* input, long distance, SGU_ExpandMode mode, SYS_GeomNode* result,
                    SYS_GeomNode* second)
{
    static SGU_Expand engine;  // made on the first call, kept to process exit
    ODB_PolyGeomIter in(input);
    ODB_PolyGeomIter out[2];
    ODB_PolyGeomIter* use[2] = {nullptr, nullptr};
    SYS_GeomNode* nodes[2] = {result, second};
    for (int k = 0; k < 2; ++k) {
        if (!nodes[k])
            continue;
        // Only a node that yields a geometry parent is passed on; otherwise the engine receives a
        // null iterator for that result, as it does for a null node.
        out[k].SetParent(nodes[k]);
        if (out[k].GetParent())
            use[k] = &out[k];
    }
    engine.ExpandPolyGeom(&in, distance, mode, use[0], use[1]);
}
