// Orientation, signed area and point containment of polygons, circles and
// groups with voids; copying, deleting and transforming polygons. Works on
// the geometry records (DBD_GeomHdr, DB_Poly, DB_Circle) and plain points.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "sas_lowcross.h"
#include "sdb_group.h"
#include "sdb_poly.h"
#include "sgu.h"

namespace {

// Also the base of the curvature keys: an arc bending up from the low point has key kSguOrBig - R,
// one bending down R - kSguOrBig, and a straight segment 0, so the smallest key hugs the lower
// side.
constexpr long kSguOrBig = 1066800000;          // unset coordinate, empty-extent marker
constexpr long kSguOrMinLen = 4;                // shorter segments (in x and y) do not orient
constexpr long kSguOrKeyTie = 4;                // keys this close touch alike
constexpr double kSguOrFlatArea = 4.0;          // square mils: below it an ambiguous contour is undetermined
constexpr double kSguOrPerMil = 2.6246719160104988e-5;  // 1 / 38,100 units per mil
constexpr double kSguOrPi = 3.14159265358979323846;
constexpr long kSguOrMinEps = 4;                // smallest point-test tolerance

// The point-test tolerance shared by PtInPoly and PntInElm.
long sgu_or_eps = 0;

// Working state of VerticesOrder, reset by every call.
struct SguOrderState {
    SYS_Point low;     // L: the lowest point recorded
    long tx, ty;       // T: the direction recorded there
    long key;          // K: the curvature key recorded
    short ambiguous;   // two candidates touch alike at L
    SYS_Point centre;  // C: centre of the last arc read
};
SguOrderState sgu_or_state;

long sgu_or_abs(long v)
{
    return v < 0 ? -v : v;
}

// Compares candidate key k against the recorded one: 1 record, 0 skip,
// -1 a tie.
int sgu_or_compare_keys(long k)
{
    // An arc recorded by sgu_or_segment may carry plus or minus kSguOrBig as a placeholder. Its
    // tangent T is the radius vector turned by 90 degrees, so the length of T gives R and the
    // final key is worked out here, on the first comparison.
    SguOrderState& s = sgu_or_state;
    if (s.key == kSguOrBig || s.key == -kSguOrBig) {
        const long m = static_cast<long>(std::sqrt(static_cast<double>(s.tx) * s.tx + static_cast<double>(s.ty) * s.ty));
        s.key = s.key > 0 ? kSguOrBig - m : m - kSguOrBig;
    }
    if (k > s.key + kSguOrKeyTie)
        return 0;
    // The smaller key wins because its curve runs lower just beside the shared point. With upward
    // arcs of radius 100 recorded and 500 offered, the keys are kSguOrBig - 100 and kSguOrBig -
    // 500, so the flatter arc of 500 is recorded.
    if (k <= s.key - kSguOrKeyTie)
        return 1;
    return -1;
}

void sgu_or_record(long tx, long ty, long key, long r)
{
    SguOrderState& s = sgu_or_state;
    // A better candidate ends any earlier tie, so the flag speaks only for the candidate now held.
    s.ambiguous = 0;
    s.tx = tx;
    s.ty = ty;
    s.key = key;
    // A vertical tangent has no x sign to read, so the turning of the arc fills ty instead: a
    // counter-clockwise arc (r > 0) leaves it negative, which VerticesOrder reports as -2. Only
    // arcs get here with tx 0, as vertical straight segments are skipped.
    if (tx == 0)
        s.ty = r > 0 ? -sgu_or_abs(ty) : sgu_or_abs(ty);
}

// One segment of the orientation walk.
void sgu_or_segment(const SYS_Point& P, const SYS_Point& Q, const DBD_GeomArc* arc)
{
    SguOrderState& s = sgu_or_state;
    const long r = arc ? arc->radius : 0;
    if (arc)
        s.centre = arc->GetCenter();
    if (sgu_or_abs(long{Q.x} - P.x) < kSguOrMinLen && sgu_or_abs(long{Q.y} - P.y) < kSguOrMinLen)
        return;
    SYS_Point E;
    long tx, ty, key;
    if (r == 0) {
        // A vertical segment says nothing about left or right; its lower end is still offered by
        // the neighbouring segments.
        if (P.x == Q.x)
            return;
        // The candidate is the lower end. On a level segment the end already recorded as low is
        // preferred, so that both segments at that point compete.
        E = (Q.y < P.y || (Q.y == P.y && Q == s.low)) ? Q : P;
        if (E.y > s.low.y)
            return;
        tx = long{Q.x} - P.x;
        ty = long{Q.y} - P.y;
        key = 0;
    } else {
        const SYS_Point C = s.centre;
        const long R = sgu_or_abs(r);
        // Picks the lower end of the arc. Level ends that are not symmetrical about the centre
        // come from rounding: on the exact circle the end nearer the centre in x is the lower one
        // below the centre and the higher one above it, which the last two branches apply.
        if (Q.y < P.y)
            E = Q;
        else if (Q.y > P.y)
            E = P;
        else if (sgu_or_abs((long{Q.x} + P.x) / 2 - C.x) < kSguOrMinLen)
            E = Q == s.low ? Q : P;
        else if (sgu_or_abs(long{Q.x} - C.x) < sgu_or_abs(long{C.x} - P.x))
            E = P.y > C.y ? P : Q;
        else
            E = P.y <= C.y ? P : Q;
        // Even the bottom of the full circle lies above the recorded low, so no point of this arc
        // can compete.
        if (long{C.y} - R > s.low.y)
            return;
        // Direction of travel at E: the radius vector turned counter-clockwise, then reversed for
        // a clockwise arc.
        tx = long{C.y} - E.y;
        ty = long{E.x} - C.x;
        if (r < 0)
            tx = -tx, ty = -ty;
        const bool atStart = E == P;
        // Leaving P downward, or reaching Q upward, means the arc passes its bottom. From (-10,0)
        // to (10,0) about (0,0) with r = 10, E is P and ty is -10, so the candidate becomes
        // (0,-10) with direction (1,0), a counter-clockwise sign.
        if ((atStart && ty < 0) || (!atStart && ty > 0)) {
            // The arc dips below E: its candidate is the circle's bottom.
            const SYS_Point B(C.x, long{C.y} - R);
            // This key must be final at once: T is recorded with length 1 here, so
            // sgu_or_compare_keys could not recover R from it.
            const long bkey = kSguOrBig - R;
            if (B.y < s.low.y) {
                s.low = B;
                sgu_or_record(r > 0 ? 1 : -1, 0, bkey, r);
                return;
            }
            if (C.x != s.low.x)
                return;
            // The bottom of a circle is level, so it beats any sloping direction recorded at the
            // same point.
            if (s.ty != 0) {
                sgu_or_record(r > 0 ? 1 : -1, 0, bkey, r);
                return;
            }
            const int c = sgu_or_compare_keys(bkey);
            if (c < 0)
                s.ambiguous = 1;
            else if (c > 0)
                sgu_or_record(r > 0 ? 1 : -1, 0, bkey, r);
            return;
        }
        if (E.y > s.low.y || (E.y == s.low.y && E.x != s.low.x))
            return;
        // Placeholder that keeps only the side to which the arc bends; the radius is put in when a
        // tie of slopes makes it matter.
        key = E.y < C.y ? kSguOrBig : -kSguOrBig;
    }
    if (E.y < s.low.y) {
        s.low = E;
        sgu_or_record(tx, ty, key, r);
        return;
    }
    // Cross-multiplied slopes, and the flatter candidate wins because it bounds the contour from
    // below. For (0,0), (10,2), (10,10), (0,0) the first side records (10,2); the last offers
    // (-10,-10), giving a = 100 and b = 20, so it is dropped and the order is 2.
    const double a = std::fabs(static_cast<double>(s.tx) * ty), b = std::fabs(static_cast<double>(s.ty) * tx);
    if (a > b)
        return;
    if (a < b) {
        sgu_or_record(tx, ty, key, r);
        return;
    }
    if (r != 0)
        key = key > 0 ? kSguOrBig - sgu_or_abs(r) : sgu_or_abs(r) - kSguOrBig;
    // Equal slopes are settled by curvature. A level bottom side split into two segments ties with
    // key 0 twice, which sets the flag and leaves the decision to PolyArea.
    const int c = sgu_or_compare_keys(key);
    if (c > 0)
        sgu_or_record(tx, ty, key, r);
    else if (c < 0 && (r == 0 || s.centre.x == s.low.x))
        s.ambiguous = 1;  // an exact tie of two straight candidates counts too
}

// Half-open bisection of a straight element against the point: 1 the
// element passes below, 0 above, 2 within the tolerance.
int sgu_or_bisect(const SYS_Point& p, SYS_Point F, SYS_Point G, long e)
{
    // Puts F on the left, so that comparing M.x with p.x tells which half still spans the point.
    if (G.x < F.x || (G.x == F.x && G.y < F.y))
        std::swap(F, G);
    const bool rising = F.y < G.y;
    for (;;) {
        const SYS_Point M((long{F.x} + G.x) >> 1, (long{F.y} + G.y) >> 1);
        if (sgu_or_abs(long{p.x} - M.x) <= e && sgu_or_abs(long{p.y} - M.y) <= e)
            return 2;
        if (M == F || M == G)
            return 2;  // within a unit of the element (tolerance 0 only)
        // Once the point is off to the right of the midpoint and on the far side of it in y, the
        // rest of the element cannot change the answer. For (0,0) to (100,100) and point (80,20),
        // M is (50,50), the line rises and 20 < 50, so it passes above: 0.
        if (M.x < p.x) {
            if (rising ? p.y < M.y : p.y > M.y)
                return rising ? 0 : 1;
            F = M;
        } else {
            if (rising ? p.y > M.y : p.y < M.y)
                return rising ? 1 : 0;
            G = M;
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Area and orientation.

double SGU::PolyArea(const DBD_GeomHdr* g)
{
    // The result is in square mils, positive for a counter-clockwise polygon and negative for a
    // clockwise one. A circle is positive whatever the sign of its radius; null and other node
    // types give 0.
    if (!g)
        return 0;
    if (g->GetNodeType() == SGN_CIRCLE) {
        const double r = static_cast<const DB_Circle*>(g)->GetRadius() * kSguOrPerMil;
        return kSguOrPi * r * r;
    }
    if (g->GetNodeType() != SGN_POLYGON)
        return 0;
    SAS_Low_Cross lc;
    lc.SetEps(SAS_Low_Cross::kIntEps);
    lc.SetEps(1e-5);
    double sum = 0;
    // No edge is added from the last point to the first, so the contour must repeat its first
    // point at the end.
    for (long i = 0, n = g->GetPointCount(); i + 1 < n; ++i) {
        const SYS_Point a = g->GetPoint(i)->Get(), b = g->GetPoint(i + 1)->Get();
        const double x0 = a.x * kSguOrPerMil, y0 = a.y * kSguOrPerMil;
        const double x1 = b.x * kSguOrPerMil, y1 = b.y * kSguOrPerMil;
        const DBD_GeomArc* arc = g->GetArc(i);
        if (!arc || arc->radius == 0) {
            sum += (y1 + y0) * (x0 - x1) / 2;
            continue;
        }
        const SYS_Point c = arc->GetCenter();
        double start = 0, sweep = 0;
        lc.GetAngles(start, sweep, &c, arc->radius, &a, &b);
        const double cx = c.x * kSguOrPerMil, cy = c.y * kSguOrPerMil, r = arc->radius * kSguOrPerMil;
        // Trapezoids along the path start, centre, end, plus the sector between. As r is squared,
        // the direction of the arc enters through the sign of sweep alone.
        sum += ((y0 + cy) * (x0 - cx) + (cy + y1) * (cx - x1) + r * r * sweep) / 2;
    }
    return sum;
}

int SGU::VerticesOrder(const DBD_GeomHdr* g)
{
    // Returns 2 for counter-clockwise, -2 for clockwise and 0 for undetermined; null and anything
    // but a polygon count as 2. The sign is that of the travel direction at the lowest point. The
    // working state is shared by the file, so calls must not overlap.
    if (!g || g->GetNodeType() != SGN_POLYGON)
        return 2;
    SguOrderState& s = sgu_or_state;
    s.low = SYS_Point(kSguOrBig, kSguOrBig);
    s.tx = s.ty = kSguOrBig;
    s.key = kSguOrBig;
    s.ambiguous = 0;
    s.centre = SYS_Point(kSguOrBig, kSguOrBig);
    for (long i = 0, n = g->GetPointCount(); i + 1 < n; ++i)
        sgu_or_segment(g->GetPoint(i)->Get(), g->GetPoint(i + 1)->Get(), g->GetArc(i));
    if (s.ambiguous) {
        const double area = PolyArea(g);
        return area > kSguOrFlatArea ? 2 : area < -kSguOrFlatArea ? -2 : 0;
    }
    // Nothing was recorded: the segments were all too short or vertical.
    if (s.tx == kSguOrBig)
        return 0;
    if (s.tx != 0)
        return s.tx > 0 ? 2 : -2;
    return s.ty > 0 ? 2 : -2;
}

// ---------------------------------------------------------------------------
// Point containment.

void SGU::SetEps(long eps)
{
    // Holds only until the next PtInPoly, which overwrites it with its own tolerance.
    sgu_or_eps = eps;
}

long SGU::GetEps()
{
    return sgu_or_eps;
}

int SGU::PntInElm(const SYS_Point* p, SYS_Point* a, SYS_Point* b, SYS_Point* c, long r)
{
    // Counts crossings of a ray going down from the point: 1 if the element passes below, 0 if
    // not, 2 if the point lies on it. The caller must order the ends so that a->x <= b->x and flip
    // the sign of r when it swaps them. For an arc the ends may be modified.
    const long e = sgu_or_eps;
    auto near = [&](const SYS_Point& q) { return sgu_or_abs(long{p->x} - q.x) < e && sgu_or_abs(long{p->y} - q.y) < e; };
    if (near(*a) || near(*b))
        return 2;
    if (r == 0 || !c) {
        if (p->x < long{a->x} - e || p->x > long{b->x} + e)
            return 0;
        if (p->y < long{a->y} - e && p->y < long{b->y} - e)
            return 0;
        if (sgu_or_abs(long{a->y} - p->y) < e && sgu_or_abs(long{b->y} - p->y) < e)
            return 2;
        if (sgu_or_abs(long{a->x} - p->x) < e && sgu_or_abs(long{b->x} - p->x) < e) {
            if (p->y < a->y || p->y < b->y)
                return 2;
            if (a->x == b->x)
                return 0;
        }
        // The element owns [a.x, b.x): a shared vertex is counted once.
        if (p->x < a->x || p->x >= b->x)
            return 0;
        if (p->y <= a->y && p->y <= b->y)
            return 0;
        if (p->y >= a->y && p->y >= b->y)
            return 1;
        return sgu_or_bisect(*p, *a, *b, e);
    }
    const long R = sgu_or_abs(r), cx = c->x, cy = c->y;
    SYS_Point* A = r > 0 ? a : b;  // the arc runs counter-clockwise from A to B
    SYS_Point* B = r > 0 ? b : a;
    // Points above the circle are not rejected here, since the arc then lies below them and may be
    // crossed.
    if (p->y <= cy - R - e || p->x <= cx - R - e || p->x >= cx + R + e)
        return 0;
    // Rounded ends may stick out past the circle's x-extremes, where the walk below splits the
    // arc; clamping keeps them within its pieces.
    for (SYS_Point* q : {A, B})
        q->x = static_cast<int32_t>(q->x < cx - R ? cx - R : q->x > cx + R ? cx + R : q->x);
    const long double dx = static_cast<long double>(p->x) - cx, dy = static_cast<long double>(p->y) - cy;
    const long double d2 = dx * dx + dy * dy;
    const long double out = static_cast<long double>(R + e), in = static_cast<long double>(R - e);
    const bool outside = p->y > cy + R + e || d2 >= out * out;
    const bool inside = !outside && d2 <= in * in;
    int result = 0;
    if (!outside && !inside) {
        // In the ring round the circle.
        const long double side = (static_cast<long double>(p->x) - A->x) * (static_cast<long double>(B->y) - p->y) -
                                 (static_cast<long double>(p->y) - A->y) * (static_cast<long double>(B->x) - p->x);
        // The arc lies to the right of the chord from A to B, and side >= 0 means the point does
        // too. With A (10,0), B (0,10), centre (0,0) and tolerance 4, point (7,7) gives 40 and is
        // on the arc.
        if (side >= 0)
            return 2;
        if (p->y < cy)
            return 0;
        // The point is near the circle but on the part the arc leaves out. In the upper half, the
        // arc passes below it an odd number of times only between the x of the ends.
        result = (p->x >= std::min(A->x, B->x) && p->x <= std::max(A->x, B->x)) ? 1 : 0;
    } else if (outside && p->y <= cy) {
        return 0;
    } else {
        // Walk the arc from A counter-clockwise in x-monotone pieces.
        SYS_Point cur = *A;
        // The bound ends the walk even if rounded ends never meet the test for the last piece.
        for (int piece = 0; piece < 5; ++piece) {
            SYS_Point to;
            bool last = false, counts;
            if (cur.y >= cy && cur.x > cx - R) {
                last = B->y >= cy && B->x <= cur.x;
                to = last ? *B : SYS_Point(cx - R, cy);
                // An upper piece is below the point only if the point is outside, above the
                // circle. For the upper half of a circle of radius 10 about (0,0) with tolerance
                // 4, (0,20) gets 1 and (0,5) gets 0.
                counts = outside;
            } else {
                last = B->y <= cy && B->x >= cur.x;
                to = last ? *B : SYS_Point(cx + R, cy);
                counts = true;
            }
            // Strict on both sides: at an x-extreme the arc turns back, so it adds no crossing,
            // and the arc's own ends are settled after the walk.
            if (counts && p->x > std::min(cur.x, to.x) && p->x < std::max(cur.x, to.x))
                result ^= 1;
            if (last)
                break;
            cur = to;
        }
    }
    // An end straight below the point counts when the arc leaves it
    // toward larger x.
    if (a->x == p->x && a->y < p->y &&
        ((a->y < cy && r > 0) || (a->y > cy && r < 0) || (a->y == cy && a->x < cx)))
        result ^= 1;
    // The arc is followed backwards from b, so the radius signs are the reverse of those for a.
    if (b->x == p->x && b->y < p->y &&
        ((b->y < cy && r < 0) || (b->y > cy && r > 0) || (b->y == cy && b->x < cx)))
        result ^= 1;
    return result;
}

int SGU::PtInPoly(const SYS_Point* p, const DBD_GeomHdr* g, long tol)
{
    // Returns 0 outside, 1 inside and 2 on the outline within the tolerance. The tolerance is
    // raised to at least kSguOrMinEps and stays in sgu_or_eps after the call.
    long e = tol;
    if (sgu_or_abs(e) < kSguOrMinEps)
        e = kSguOrMinEps;
    sgu_or_eps = e;
    if (!p || !g)
        return 0;
    if (g->GetNodeType() == SGN_CIRCLE) {
        const DB_Circle* circle = static_cast<const DB_Circle*>(g);
        const SYS_Point c = circle->GetCenter();
        // The stored radius is signed (negative clockwise): the test uses
        // its size. The box test has no tolerance.
        const long r = sgu_or_abs(circle->GetRadius());
        if (sgu_or_abs(long{p->x} - c.x) > r || sgu_or_abs(long{p->y} - c.y) > r)
            return 0;
        const double dx = static_cast<double>(p->x) - c.x, dy = static_cast<double>(p->y) - c.y;
        const double d2 = dx * dx + dy * dy;
        const double outer = static_cast<double>(e + r), inner = static_cast<double>(r - e);
        if (d2 >= outer * outer)
            return 0;
        if (d2 < inner * inner)
            return 1;
        return 2;
    }
    if (g->GetNodeType() != SGN_POLYGON)
        return 0;
    // Starts at 1 and flips at each crossing, so an odd number of crossings ends at 0, which means
    // inside.
    int parity = 1;
    for (long i = 0, n = g->GetPointCount(); i + 1 < n; ++i) {
        SYS_Point P = g->GetPoint(i)->Get(), Q = g->GetPoint(i + 1)->Get();
        const DBD_GeomArc* arc = g->GetArc(i);
        SYS_Point c = arc ? arc->GetCenter() : SYS_Point(0, 0);
        const long r = arc ? arc->radius : 0;
        // Swapping the ends reverses travel, so the radius is negated to keep the same arc. P and
        // Q are local copies, which PntInElm may clamp without touching the polygon.
        const int k = P.x <= Q.x ? PntInElm(p, &P, &Q, &c, r) : PntInElm(p, &Q, &P, &c, -r);
        if (k == 2)
            return 2;
        parity ^= k;
    }
    return parity != 1 ? 1 : 0;
}

unsigned long SGU::PtInArea(const SYS_Point* p, const DBD_GeomHdr* g, long tol)
{
    // Returns 1 outside, 2 on an outline, 4 inside, 8 on the outline of a void and 16 inside a
    // void. In a group, the first element that holds the point or has it on its outline decides.
    if (!g)
        return 1;
    if (g->GetNodeType() != SGN_GROUP) {
        const int k = PtInPoly(p, g, tol);
        return k == 2 ? 2 : k == 1 ? 4 : 1;
    }
    ODB_GeomGroupIter it(&g->GetNode());
    if (!it.GetFirstGroup())
        return 1;
    do {
        const SYS_GeomNode* node = it.GetCurentGeom();
        if (!node)
            continue;
        const int k = PtInPoly(p, DBD_GeomHdr::FromNode(node), tol);
        if (k == 2)
            return 2;
        if (k == 1) {
            const DB_GeomGroup* voids = it.GetCurentChild();
            const unsigned long v = voids ? PtInArea(p, voids, tol) : 1;
            // The voids are tested as a group of their own. A point in an island within a void
            // comes back from the recursion as 16, which maps to 4 here: solid again.
            return v == 4 ? 16 : v == 2 ? 8 : 4;
        }
    } while (it.GetNextGroup());
    return 1;
}

// ---------------------------------------------------------------------------
// Copy, delete, transform.

void SGU::PolyCopy(const DB_Poly& source, DB_Poly* target)
{
    // The target is emptied before the source is read, so the two must not be the same polygon.
    target->DeleteAllData();
    for (long i = 0, n = source.GetPointCount(); i < n; ++i) {
        target->AddCorner(source.GetCorner(i));
        // An arc belongs to the corner that starts it, so it is attached right after that corner
        // is added, while its index is still the last.
        if (const DBD_GeomArc* a = source.GetArc(i))
            target->InsertArc(target->GetPointCount() - 1, a->GetCenter(), a->radius);
    }
}

void SGU::PolyDel(DB_Poly* poly)
{
    if (poly)
        poly->Delete();
}

void SGU::LinConvPoly(ODB_PolyGeomIter* it, const SYS_Transform& t)
{
    if (!it || !it->GetParent())
        return;
    if (it->IsCircle()) {
        SYS_Point c = it->GetCircleCenter();
        long r = it->GetCircleRadius();
        t.Convert(c);
        t.Convert(r);
        it->SetCircleCenter(c);
        it->SetCircleRadius(r);
        return;
    }
    if (!it->GetFirst())
        return;
    const int mirror = t.GetMirror() != 0;
    do {
        // Must come before the writes below, which go through references straight into the record.
        it->RecordModifyData();
        SYS_Point q = it->GetPoint();
        t.Convert(q);
        it->GetPoint() = q;
        if (it->IsArc()) {
            SYS_Point c = it->GetArcCenter();
            long r = it->GetArcRadius();
            t.Convert(c);
            t.Convert(r);
            it->GetArcCenter() = c;
            // Mirroring reverses the direction of turning, which the sign of the radius carries;
            // without the flip the arc would bulge to the other side of its chord.
            it->GetArcRadius() = static_cast<int32_t>(mirror ? -r : r);
        }
    } while (it->GetNext());
    // Leaves the iterator on the first point, wherever the caller had it.
    it->GetFirst();
}
