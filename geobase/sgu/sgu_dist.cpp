// Squared distances between points, straight segments and arcs (the Get
// forms always write, the Check forms only on a strictly smaller distance),
// the arc's box and sector tests, and the distance from a point to a whole
// circle or polygon geometry node.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "sdb_poly.h"
#include "sgu.h"

namespace {

// Finds the nearest points of two shapes by measuring a few candidate pairs, such as ends against
// the other shape, feet of perpendiculars and points on a line of centres, and keeping the
// closest. Candidates are brought to whole coordinates first, and the distance is then taken
// between those points, except for circle nodes. The element functions work in squared distances,
// while the node functions at the end take and return plain ones. Between elements, the Check
// forms first compare the gap of the bounding boxes with the caller's best and do the full search
// only if that cannot rule the pair out. A best value handed from call to call is thus the only
// state, and it can only shrink.
constexpr double kSguDiNoDist = 2133600000.0;  // the start distance of the node search
// The square of the constant above; the two must change together. A polygon search that lowers
// nothing takes the root of this value and so hands back 2133600000 again.
constexpr double kSguDiNoDistSq = 4.55224896e18;

double sgu_di_sq(double v)
{
    return v * v;
}

double sgu_di_pp(const SYS_Point& a, const SYS_Point& b)
{
    // The coordinates become doubles before the subtraction, so that neither the difference nor
    // its square can overflow an integer type.
    return sgu_di_sq(static_cast<double>(a.x) - b.x) + sgu_di_sq(static_cast<double>(a.y) - b.y);
}

// Rounded half away from zero.
SYS_Point sgu_di_round(double x, double y)
{
    return SYS_Point(SYS_Round(x), SYS_Round(y));
}

// Truncated toward zero.
SYS_Point sgu_di_trunc(double x, double y)
{
    // Used for the pairs on a line of centres, the centre's foot in SQGetDistL_A and the nearest
    // point of a circle node. The other projections round, so exchanging the two moves results:
    // -2.7 becomes -2 here but -3 when rounded.
    return SYS_Point(SYS_Trunc(x), SYS_Trunc(y));
}

// The point of the circle about c (radius R) in the direction of p.
SYS_Point sgu_di_on_circle(const SYS_Point& p, const SYS_Point& c, double R)
{
    // Scales the vector from c to p to length R. With c at (0, 0), R = 100 and p = (30, 40), d is
    // 50 and the result (60, 80). The point p must differ from c or d is zero; both callers ensure
    // this by asking IsPointProectToArc first, which refuses the centre.
    const double vx = static_cast<double>(p.x) - c.x, vy = static_cast<double>(p.y) - c.y;
    const double d = std::sqrt(vx * vx + vy * vy);
    return sgu_di_round(c.x + vx * (R / d), c.y + vy * (R / d));
}

// The nearest point of segment [a, b] to p.
SYS_Point sgu_di_foot(const SYS_Point& p, const SYS_Point& a, const SYS_Point& b)
{
    // t / vv is the position of the foot along the segment, 0 at a and 1 at b. For a = (0, 0), b =
    // (100, 0) and p = (30, 40), t = 3000 and vv = 10000, which gives (30, 0).
    const double vv = SGU::ScalarProduct(b, a, b, a), t = SGU::ScalarProduct(b, a, p, a);
    // Also takes the case a = b, where t and vv are both zero, so the division below is not
    // reached with a zero vv.
    if (t <= 0)
        return a;
    if (t < vv)
        return sgu_di_round(a.x + (static_cast<double>(b.x) - a.x) * (t / vv),
                            a.y + (static_cast<double>(b.y) - a.y) * (t / vv));
    return b;
}

// Gap between two boxes given by their extremes (positive when apart).
long sgu_di_gap(long l1, long r1, long b1, long t1, long l2, long r2, long b2, long t2)
{
    // Each term is the free space on one side of a box, and the largest one cannot exceed the real
    // distance between the contents. Boxes spanning x from 0 to 10 and from 25 to 30 give at least
    // 15; overlapping boxes give zero or less.
    return std::max({l2 - r1, l1 - r2, b2 - t1, b1 - t2});
}

// Whether boxes at gap g cannot hold a squared distance below best.
bool sgu_di_far(long g, double best)
{
    // The gap is plain but best is squared. A gap of 15 against a best of 200 is rejected, as 225
    // > 200. Without the test for g > 0, deeply overlapping boxes would be rejected too, because
    // the square loses the sign.
    return g > 0 && sgu_di_sq(static_cast<double>(g)) > best;
}

// The box the rejection tests use: GetBoxForArc's box, which is exact for
// arcs monotone in x, grown by every extreme point of the circle that the
// arc passes, so that it holds any arc.
SYS_Box sgu_di_arc_box(const SYS_Point& s, const SYS_Point& e, const SYS_Point& c, long r)
{
    SYS_Box b;
    SGU::GetBoxForArc(s, e, c, r, &b);
    const long R = std::labs(r);
    const SYS_Point extremes[] = {SYS_Point(long{c.x} - R, c.y), SYS_Point(long{c.x} + R, c.y),
                                  SYS_Point(c.x, long{c.y} - R), SYS_Point(c.x, long{c.y} + R)};
    // For an arc about (0, 0) with r = 100 from (60, -80) to (60, 80), GetBoxForArc gives only x =
    // 60. The extreme (100, 0) lies in the sector and widens the box to x = 100; without this step
    // the rejection tests could drop an arc that is close enough.
    for (const SYS_Point& q : extremes)
        if (R > 0 && SGU::IsPointProectToArc(q, s, e, c, r)) {
            b.lowerLeft = SYS_Point(std::min(b.lowerLeft.x, q.x), std::min(b.lowerLeft.y, q.y));
            b.upperRight = SYS_Point(std::max(b.upperRight.x, q.x), std::max(b.upperRight.y, q.y));
        }
    return b;
}

long sgu_di_box_gap(const SYS_Box& a, const SYS_Box& b)
{
    return sgu_di_gap(a.lowerLeft.x, a.upperRight.x, a.lowerLeft.y, a.upperRight.y, b.lowerLeft.x, b.upperRight.x,
                      b.lowerLeft.y, b.upperRight.y);
}

SYS_Box sgu_di_seg_box(const SYS_Point& a, const SYS_Point& b)
{
    return SYS_Box(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

// The shared end of two elements tested in the order a1 = b1, a1 = b2,
// a2 = b1, a2 = b2; null without one.
const SYS_Point* sgu_di_shared(const SYS_Point& a1, const SYS_Point& a2, const SYS_Point& b1, const SYS_Point& b2)
{
    // The result points into the caller's arguments, so it has to be copied before they go out of
    // scope, as the callers here do.
    if (a1 == b1 || a1 == b2)
        return &a1;
    if (a2 == b1 || a2 == b2)
        return &a2;
    return nullptr;
}

// Running best of a pair search: squared distance and the two points.
struct SguDiBest {
    // Squared, and changed only together with p1 and p2. Searches start it at HUGE_VAL when there
    // is no earlier best, so that the first finite offer is taken.
    double d;
    SYS_Point p1, p2;

    void Offer(double sq, const SYS_Point& q1, const SYS_Point& q2)
    {
        // Strictly smaller, so on a tie the pair offered first stays. The order in which a search
        // makes its offers therefore decides which of several equal pairs the caller gets.
        if (sq < d) {
            d = sq;
            p1 = q1;
            p2 = q2;
        }
    }
    // The distance is written unconditionally, the points only where the caller passed a pointer.
    // The constant result 1 lets the Check forms return this call directly as their success code.
    int Write(double* dist, SYS_Point* n1, SYS_Point* n2) const
    {
        *dist = d;
        if (n1)
            *n1 = p1;
        if (n2)
            *n2 = p2;
        return 1;
    }
};

// The line-of-centres pair of two arcs; 0 when the centres coincide.
int sgu_di_centre_pair(const SYS_Point& c1, double R1, const SYS_Point& c2, double R2, double sign2, SYS_Point* p1,
                       SYS_Point* p2, double ux, double uy)
{
    *p1 = sgu_di_trunc(c1.x + R1 * ux, c1.y + R1 * uy);
    *p2 = sgu_di_trunc(c2.x + sign2 * R2 * ux, c2.y + sign2 * R2 * uy);
    return 1;
}

}  // namespace

// ---------------------------------------------------------------------------
// Products, box and sector.

double SGU::VectorProduct(const SYS_Point& a, const SYS_Point& b, const SYS_Point& c, const SYS_Point& d)
{
    // The cross product (a - b) x (c - d). It is positive when the second vector lies
    // counterclockwise from the first, zero when they are parallel; the sector test relies on that
    // sign.
    return (static_cast<double>(a.x) - b.x) * (static_cast<double>(c.y) - d.y) -
           (static_cast<double>(a.y) - b.y) * (static_cast<double>(c.x) - d.x);
}

// The dot product (a - b) . (c - d). Called with the same pair twice, it gives the squared length
// of a segment.
double SGU::ScalarProduct(const SYS_Point& a, const SYS_Point& b, const SYS_Point& c, const SYS_Point& d)
{
    return (static_cast<double>(a.x) - b.x) * (static_cast<double>(c.x) - d.x) +
           (static_cast<double>(a.y) - b.y) * (static_cast<double>(c.y) - d.y);
}

// Tells whether the ray from the centre through p meets the arc; how far out p lies does not
// matter. A positive radius means the arc runs counterclockwise from start to end. Otherwise the
// ends are exchanged, so that the tests below can assume counterclockwise order. Both ends count
// as inside. The centre has no direction and yields 0, which callers rely on before they divide by
// the distance to it.
int SGU::IsPointProectToArc(const SYS_Point& p, const SYS_Point& start, const SYS_Point& end,
                            const SYS_Point& centre, long radius)
{
    if (p == centre)
        return 0;
    const SYS_Point& s = radius >= 1 ? start : end;
    const SYS_Point& e = radius >= 1 ? end : start;
    const bool afterStart = VectorProduct(s, centre, p, centre) >= 0;
    const bool beforeEnd = VectorProduct(p, centre, e, centre) >= 0;
    // Up to a half circle the sector is the meet of the two half-planes;
    // a longer arc's sector is their union.
    if (VectorProduct(s, centre, e, centre) >= 0)
        return afterStart && beforeEnd;
    // Take s = (100, 0) and e = (0, -100) about the origin, three quarters of a turn. The point
    // (0, 100) passes the first test and is inside; (70, -70) gives -7000 in both and is outside.
    // Requiring both tests here would cut off most of such an arc.
    return afterStart || beforeEnd;
}

// Starts from the box of the two ends and adds the circle's lowest or highest point when the ends
// lie on either side of the centre in x. Running left to right with positive r, the arc passes the
// bottom, at c.y - r; right to left it passes the top. A negative r flips both through its sign.
// From (-100, 0) to (100, 0) about the origin with r = 100, the box reaches down to y = -100.
void SGU::GetBoxForArc(const SYS_Point& s, const SYS_Point& e, const SYS_Point& c, long r, SYS_Box* box)
{
    long l = std::min(s.x, e.x), rt = std::max(s.x, e.x), b = std::min(s.y, e.y), t = std::max(s.y, e.y);
    long y = 0;
    bool extend = false;
    if (s.x < c.x && c.x < e.x)
        y = long{c.y} - r, extend = true;
    else if (s.x > c.x && c.x > e.x)
        y = long{c.y} + r, extend = true;
    if (extend) {
        l = std::min(l, long{c.x});
        rt = std::max(rt, long{c.x});
        b = std::min(b, y);
        t = std::max(t, y);
    }
    *box = SYS_Box(l, b, rt, t);
}

// ---------------------------------------------------------------------------
// Point to point, segment, arc.

void SGU::SQGetDistP_P(const SYS_Point& p, const SYS_Point& q, double* sq)
{
    *sq = sgu_di_pp(p, q);
}

// Gives up as soon as one axis alone reaches the best: with best = 100 and an x difference of 10,
// y is not looked at. An equal distance does not count as an improvement, and best then stays as
// it was.
int SGU::SQCheckDistP_P(const SYS_Point& p, const SYS_Point& q, double* best)
{
    const double dx2 = sgu_di_sq(static_cast<double>(p.x) - q.x);
    if (dx2 >= *best)
        return 0;
    const double dy2 = sgu_di_sq(static_cast<double>(p.y) - q.y);
    if (dy2 >= *best || dx2 + dy2 >= *best)
        return 0;
    *best = dx2 + dy2;
    return 1;
}

void SGU::SQGetDistP_L(const SYS_Point& p, const SYS_Point& a, const SYS_Point& b, double* sq, SYS_Point* nearest)
{
    // The distance is measured to the rounded foot, so it agrees with the point returned and not
    // with the exact line. For p = (1, 1), a = (0, 0) and b = (3, 1), the foot (1.2, 0.4) becomes
    // (1, 0) and the result is 1, where the exact value is 0.4.
    const SYS_Point q = sgu_di_foot(p, a, b);
    *sq = sgu_di_pp(p, q);
    if (nearest)
        *nearest = q;
}

int SGU::SQCheckDistP_L(const SYS_Point& p, const SYS_Point& a, const SYS_Point& b, double* best, SYS_Point* nearest)
{
    // The point enters as a box of zero size. This costs a few comparisons and spares the division
    // in the projection for segments that are plainly too far away.
    const long g = sgu_di_gap(p.x, p.x, p.y, p.y, std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y),
                              std::max(a.y, b.y));
    if (sgu_di_far(g, *best))
        return 0;
    const SYS_Point q = sgu_di_foot(p, a, b);
    if (!SQCheckDistP_P(p, q, best))
        return 0;
    if (nearest)
        *nearest = q;
    return 1;
}

void SGU::SQGetDistP_A(const SYS_Point& p, const SYS_Point& s, const SYS_Point& e, const SYS_Point& c, long r,
                       double* sq, SYS_Point* nearest)
{
    SYS_Point q;
    // Inside the sector the nearest point is the projection along the radius, otherwise the closer
    // end. A point at the centre takes the second way, since IsPointProectToArc refuses it.
    if (IsPointProectToArc(p, s, e, c, r))
        q = sgu_di_on_circle(p, c, std::fabs(static_cast<double>(r)));
    else
        q = sgu_di_pp(p, s) < sgu_di_pp(p, e) ? s : e;  // e on a tie
    *sq = sgu_di_pp(p, q);
    if (nearest)
        *nearest = q;
}

int SGU::SQCheckDistP_A(const SYS_Point& p, const SYS_Point& s, const SYS_Point& e, const SYS_Point& c, long r,
                        double* best, SYS_Point* nearest)
{
    if (sgu_di_far(sgu_di_box_gap(SYS_Box(p, p), sgu_di_arc_box(s, e, c, r)), *best))
        return 0;
    if (IsPointProectToArc(p, s, e, c, r)) {
        const SYS_Point q = sgu_di_on_circle(p, c, std::fabs(static_cast<double>(r)));
        if (!SQCheckDistP_P(p, q, best))
            return 0;
        if (nearest)
            *nearest = q;
        return 1;
    }
    // Both ends are tried against a best that the first may already have lowered, so e replaces s
    // only when strictly closer. SQGetDistP_A settles the same tie for e, so the two forms can
    // name different nearest points at equal distance.
    int found = 0;
    for (const SYS_Point* q : {&s, &e})  // s first: it keeps a tie
        if (SQCheckDistP_P(p, *q, best)) {
            found = 1;
            if (nearest)
                *nearest = *q;
        }
    return found;
}

// ---------------------------------------------------------------------------
// Segment to segment, segment to arc, arc to arc.

void SGU::SQGetDistL_L(const SYS_Point& a1, const SYS_Point& a2, const SYS_Point& b1, const SYS_Point& b2,
                       double* sq, SYS_Point* pa, SYS_Point* pb)
{
    if (const SYS_Point* s = sgu_di_shared(a1, a2, b1, b2)) {
        SguDiBest{0, *s, *s}.Write(sq, pa, pb);
        return;
    }
    SguDiBest best{HUGE_VAL, a1, a1};
    for (const SYS_Point* a : {&a1, &a2}) {
        const SYS_Point q = sgu_di_foot(*a, b1, b2);
        best.Offer(sgu_di_pp(*a, q), *a, q);
    }
    // The second half of the candidates: the ends of b against the inside of a. Feet at or beyond
    // an end of a need no offer, because the first loop measured both ends of a against the whole
    // of b. The strict bounds also keep a zero-length a, with vv = 0, away from the division.
    const double vv = ScalarProduct(a2, a1, a2, a1);
    for (const SYS_Point* b : {&b1, &b2}) {
        const double t = ScalarProduct(a2, a1, *b, a1);
        if (t > 0 && t < vv) {
            const SYS_Point q = sgu_di_round(a1.x + (static_cast<double>(a2.x) - a1.x) * (t / vv),
                                             a1.y + (static_cast<double>(a2.y) - a1.y) * (t / vv));
            best.Offer(sgu_di_pp(*b, q), q, *b);
        }
    }
    best.Write(sq, pa, pb);
}

int SGU::SQCheckDistL_L(const SYS_Point& a1, const SYS_Point& a2, const SYS_Point& b1, const SYS_Point& b2,
                        double* best, SYS_Point* pa, SYS_Point* pb)
{
    if (sgu_di_far(sgu_di_box_gap(sgu_di_seg_box(a1, a2), sgu_di_seg_box(b1, b2)), *best))
        return 0;
    double sq = 0;
    // The points go to locals first, so that pa and pb stay untouched when the distance turns out
    // to be no better.
    SYS_Point q1, q2;
    SQGetDistL_L(a1, a2, b1, b2, &sq, &q1, &q2);
    if (!(sq < *best))
        return 0;
    return SguDiBest{sq, q1, q2}.Write(best, pa, pb);
}

void SGU::SQGetDistL_A(const SYS_Point& l1, const SYS_Point& l2, const SYS_Point& s, const SYS_Point& e,
                       const SYS_Point& c, long r, double* sq, SYS_Point* pl, SYS_Point* pa)
{
    if (const SYS_Point* sh = sgu_di_shared(l1, l2, s, e)) {
        SguDiBest{0, *sh, *sh}.Write(sq, pl, pa);
        return;
    }
    SguDiBest best{HUGE_VAL, l1, s};
    for (const SYS_Point* q : {&s, &e}) {
        const SYS_Point f = sgu_di_foot(*q, l1, l2);
        best.Offer(sgu_di_pp(*q, f), f, *q);
    }
    // The foot of the centre on the segment, measured to the arc.
    const double vv = ScalarProduct(l2, l1, l2, l1), t = ScalarProduct(l2, l1, c, l1);
    // The test of vv guards the division for a zero-length segment. For the segment from (-100,
    // 150) to (100, 150) and the upper half circle of radius 100 about the origin, t = 20000 and
    // vv = 40000 give the foot (0, 150). The arc point is then (0, 100) and the squared distance
    // 2500.
    if (vv > 0 && t >= 0 && t <= vv) {
        const SYS_Point q = sgu_di_trunc(l1.x + (static_cast<double>(l2.x) - l1.x) * (t / vv),
                                         l1.y + (static_cast<double>(l2.y) - l1.y) * (t / vv));
        if (IsPointProectToArc(q, s, e, c, r)) {
            double d = 0;
            SYS_Point on;
            SQGetDistP_A(q, s, e, c, r, &d, &on);
            best.Offer(d, q, on);
        }
    }
    for (const SYS_Point* q : {&l1, &l2}) {
        double d = 0;
        SYS_Point on;
        SQGetDistP_A(*q, s, e, c, r, &d, &on);
        best.Offer(d, *q, on);
    }
    best.Write(sq, pl, pa);
}

int SGU::SQCheckDistL_A(const SYS_Point& l1, const SYS_Point& l2, const SYS_Point& s, const SYS_Point& e,
                        const SYS_Point& c, long r, double* best, SYS_Point* pl, SYS_Point* pa)
{
    if (sgu_di_far(sgu_di_box_gap(sgu_di_seg_box(l1, l2), sgu_di_arc_box(s, e, c, r)), *best))
        return 0;
    double sq = 0;
    SYS_Point q1, q2;
    SQGetDistL_A(l1, l2, s, e, c, r, &sq, &q1, &q2);
    if (!(sq < *best))
        return 0;
    return SguDiBest{sq, q1, q2}.Write(best, pl, pa);
}

namespace {

// The arc-to-arc search shared by the Get (check = false, best infinite)
// and Check forms; 1 when the best improved.
int sgu_di_arcs(const SYS_Point& a1, const SYS_Point& a2, const SYS_Point& c1, long r1, const SYS_Point& b1,
                const SYS_Point& b2, const SYS_Point& c2, long r2, bool check, SguDiBest* best)
{
    if (const SYS_Point* sh = sgu_di_shared(a1, a2, b1, b2)) {
        *best = SguDiBest{0, *sh, *sh};
        return 1;
    }
    const double R1 = std::fabs(static_cast<double>(r1)), R2 = std::fabs(static_cast<double>(r2));
    const double Dx = static_cast<double>(c2.x) - c1.x, Dy = static_cast<double>(c2.y) - c1.y;
    const double D2 = Dx * Dx + Dy * Dy, D = std::sqrt(D2);
    if (check) {
        if (sgu_di_far(sgu_di_box_gap(sgu_di_arc_box(a1, a2, c1, r1), sgu_di_arc_box(b1, b2, c2, r2)), best->d))
            return 0;
        // Two whole circles lying apart are at least D - R1 - R2 from each other, and their arcs
        // cannot be closer. With radii 100 and 50 and D = 200, a best of 2500 or less ends the
        // search here. The next test does the same for one circle inside the other, with the gap
        // |R1 - R2| - D.
        if (D >= R1 + R2 && sgu_di_sq(D - R1 - R2) >= best->d)
            return 0;
        if (D <= std::fabs(R1 - R2) && sgu_di_sq(std::fabs(R1 - R2) - D) >= best->d)
            return 0;
    }
    // Nested circles: the pair beyond the smaller circle on the line of
    // centres, when both points lie on their arcs.
    if (D > 0 && R1 != R2 && D2 < sgu_di_sq(R1 + R2) && D2 <= sgu_di_sq(R1 - R2)) {
        const double sign = R1 > R2 ? 1 : -1;  // from the larger centre to the smaller
        SYS_Point p1, p2;
        // Both points lie on the same side of their centres, hence the factor 1 for the second.
        // With R1 = 100 at (0, 0) and R2 = 30 at (20, 0) they are (100, 0) and (50, 0), 50 apart.
        // That is the narrowest place between the circles, so the search ends here whether or not
        // it beats the best. D > 0 is needed for the direction.
        sgu_di_centre_pair(c1, R1, c2, R2, 1, &p1, &p2, sign * Dx / D, sign * Dy / D);
        if (SGU::IsPointProectToArc(p1, a1, a2, c1, r1) && SGU::IsPointProectToArc(p2, b1, b2, c2, r2)) {
            const double d = sgu_di_pp(p1, p2);
            if (!(d < best->d))
                return 0;
            *best = SguDiBest{d, p1, p2};
            return 1;
        }
    }
    int found = 0;
    bool facing = false;
    // Each arc must cross the line of centres on the side that faces the other centre. The factor
    // -1 below then puts the second point on that side: radii 100 at (0, 0) and 50 at (200, 0)
    // give (100, 0) and (150, 0).
    if (D > 0 && SGU::IsPointProectToArc(c1, b1, b2, c2, r2) && SGU::IsPointProectToArc(c2, a1, a2, c1, r1)) {
        SYS_Point p1, p2;
        sgu_di_centre_pair(c1, R1, c2, R2, -1, &p1, &p2, Dx / D, Dy / D);
        const double d = sgu_di_pp(p1, p2);
        // Apart, the circles come closest at this pair; overlapping, the
        // pair is only a candidate and the ends are tried as well.
        if (check && D >= R1 + R2) {
            if (!(d < best->d))
                return 0;
            *best = SguDiBest{d, p1, p2};
            return 1;
        }
        if (d < best->d) {
            *best = SguDiBest{d, p1, p2};
            found = 1;
        }
        facing = true;
    }
    // The ends against the other arc.
    SYS_Point on;
    // Without a facing pair the Get form has no real distance yet, so the first end is stored
    // unconditionally and the strict checks after it compare with a measured value.
    if (!check && !facing) {
        double d = 0;
        SGU::SQGetDistP_A(a1, b1, b2, c2, r2, &d, &on);
        *best = SguDiBest{d, a1, on};
        found = 1;
    } else if (SGU::SQCheckDistP_A(a1, b1, b2, c2, r2, &best->d, &on)) {
        best->p1 = a1, best->p2 = on, found = 1;
    }
    // The check lowers best->d itself, so only the points remain to be set. They must follow each
    // success at once, or distance and points would no longer belong together. In the loop below
    // the arcs change places, and so do p1 and p2.
    if (SGU::SQCheckDistP_A(a2, b1, b2, c2, r2, &best->d, &on))
        best->p1 = a2, best->p2 = on, found = 1;
    for (const SYS_Point* b : {&b1, &b2})
        if (SGU::SQCheckDistP_A(*b, a1, a2, c1, r1, &best->d, &on))
            best->p1 = on, best->p2 = *b, found = 1;
    return found;
}

}  // namespace

void SGU::SQGetDistA_A(const SYS_Point& a1, const SYS_Point& a2, const SYS_Point& c1, long r1, const SYS_Point& b1,
                       const SYS_Point& b2, const SYS_Point& c2, long r2, double* sq, SYS_Point* p1, SYS_Point* p2)
{
    SguDiBest best{HUGE_VAL, a1, b1};
    // The result code can be ignored: starting from an infinite best, the search stores a pair on
    // every path.
    sgu_di_arcs(a1, a2, c1, r1, b1, b2, c2, r2, false, &best);
    best.Write(sq, p1, p2);
}

int SGU::SQCheckDistA_A(const SYS_Point& a1, const SYS_Point& a2, const SYS_Point& c1, long r1, const SYS_Point& b1,
                        const SYS_Point& b2, const SYS_Point& c2, long r2, double* bestSq, SYS_Point* p1,
                        SYS_Point* p2)
{
    // The zero points are only fillers. They cannot reach the caller, because Write runs only
    // after the search has replaced them.
    SguDiBest best{*bestSq, SYS_Point(0, 0), SYS_Point(0, 0)};
    if (!sgu_di_arcs(a1, a2, c1, r1, b1, b2, c2, r2, true, &best))
        return 0;
    return best.Write(bestSq, p1, p2);
}

// ---------------------------------------------------------------------------
// Point to a geometry node.

namespace {

// Outline distance of a circle geometry and its nearest point.
double sgu_di_circle(const DB_Circle* circle, const SYS_Point& p, SYS_Point* nearest)
{
    const SYS_Point c = circle->GetCenter();
    const long R = std::labs(circle->GetRadius());
    // From the centre every outline point is equally far and the direction below would divide by
    // zero, so the rightmost point is chosen.
    if (p == c) {
        *nearest = SYS_Point(long{c.x} + R, c.y);
        return static_cast<double>(R);
    }
    const double vx = static_cast<double>(p.x) - c.x, vy = static_cast<double>(p.y) - c.y;
    const double d = std::sqrt(vx * vx + vy * vy);
    *nearest = sgu_di_trunc(c.x + vx * R / d, c.y + vy * R / d);
    // Plain, not squared, and taken from the exact d instead of the truncated point. It also holds
    // inside the circle: R = 100 and d = 50 give 50.
    return std::fabs(d - static_cast<double>(R));
}

// Every segment of a polygon of two or more points against a squared best.
int sgu_di_poly_check(const SYS_GeomNode& node, const SYS_Point& p, double* best, SYS_Point* nearest)
{
    ODB_PolyGeomIter it(&node);
    int found = 0;
    if (!it.GetFirst())
        return 0;
    do {
        // The last point starts no segment, so the walk ends on it.
        if (it.IsLast())
            break;
        // With |= the check runs for every segment; a short-circuiting || would stop after the
        // first success, although a later segment may be nearer.
        found |= it.SQCheckDistSegToPoint(p, best, nearest);
    } while (it.GetNext());
    return found;
}

}  // namespace

void SGU::GetDistFromNodeToPoint(const SYS_GeomNode& node, const SYS_Point& p, double* dist, SYS_Point* nearest)
{
    *dist = kSguDiNoDist;
    SYS_Point q;
    const DBD_GeomHdr* g = DBD_GeomHdr::FromNode(&node);
    if (node.GetGeomType() == SGN_CIRCLE) {
        *dist = sgu_di_circle(static_cast<const DB_Circle*>(g), p, &q);
        if (nearest)
            *nearest = q;
        return;
    }
    // For other node types and empty polygons the caller gets the large start distance, and
    // nearest keeps its old value.
    if (node.GetGeomType() != SGN_POLYGON || g->GetPointCount() == 0)
        return;
    if (g->GetPointCount() == 1) {
        *dist = std::sqrt(sgu_di_pp(p, g->GetPoint(0)->Get()));
        if (nearest)
            *nearest = g->GetPoint(0)->Get();
        return;
    }
    double best = kSguDiNoDistSq;
    sgu_di_poly_check(node, p, &best, nearest);
    *dist = std::sqrt(best);
}

// Here dist is both input and output: the plain distance to beat, replaced only by a strictly
// smaller one. It must not be negative, since the polygon branch squares it and would lose the
// sign. On a result of 0, dist is left as it was.
int SGU::CheckDistFromNodeToPoint(const SYS_GeomNode& node, const SYS_Point& p, double* dist, SYS_Point* nearest)
{
    const DBD_GeomHdr* g = DBD_GeomHdr::FromNode(&node);
    if (node.GetGeomType() == SGN_CIRCLE) {
        SYS_Point q;
        const double d = sgu_di_circle(static_cast<const DB_Circle*>(g), p, &q);
        if (!(d < *dist))
            return 0;
        *dist = d;
        if (nearest)
            *nearest = q;
        return 1;
    }
    if (node.GetGeomType() != SGN_POLYGON || g->GetPointCount() == 0)
        return 0;
    double best = *dist * *dist;
    if (g->GetPointCount() == 1) {
        const SYS_Point q = g->GetPoint(0)->Get();
        const double d = sgu_di_pp(p, q);
        if (!(d < best))
            return 0;
        *dist = std::sqrt(d);
        if (nearest)
            *nearest = q;
        return 1;
    }
    if (!sgu_di_poly_check(node, p, &best, nearest))
        return 0;
    *dist = std::sqrt(best);
    return 1;
}

// Tests the outline, not the area inside, and the tolerance itself is excluded for circles and
// single points. On a circle of radius 100 with tol = 5, a point 96 from the centre is accepted,
// one at 95 is not, and neither is the centre.
int SGU::IsPointInNode(const SYS_GeomNode& node, const SYS_Point& p, long tol)
{
    const DBD_GeomHdr* g = DBD_GeomHdr::FromNode(&node);
    if (node.GetGeomType() == SGN_CIRCLE) {
        const DB_Circle* circle = static_cast<const DB_Circle*>(g);
        const SYS_Point c = circle->GetCenter();
        const double d = std::sqrt(sgu_di_pp(p, c));
        return std::fabs(d - static_cast<double>(std::labs(circle->GetRadius()))) < static_cast<double>(tol);
    }
    if (node.GetGeomType() != SGN_POLYGON || g->GetPointCount() == 0)
        return 0;
    if (g->GetPointCount() == 1) {
        const SYS_Point q = g->GetPoint(0)->Get();
        // Each axis is compared by itself, so the accepted region is a square: an offset of (4, 4)
        // passes with tol = 5, although its length is about 5.66.
        return std::labs(long{p.x} - q.x) < tol && std::labs(long{p.y} - q.y) < tol;
    }
    ODB_PolyGeomIter it(&node);
    if (!it.GetFirst())
        return 0;
    do {
        if (it.IsLast())
            break;
        if (it.IsPointInSeg(p, tol))
            return 1;
    } while (it.GetNext());
    return 0;
}
