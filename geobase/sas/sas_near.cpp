// Proximity tests between points, segments and arcs (SAS_Areas): whether two
// pieces come nearer than a distance, and the middle of their nearest points.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "sas_areas.h"

namespace {

constexpr double kNrPi2 = 6.283185307179586;

// Q strictly inside the circle of radius d around P; out the middle.
int NrNear(const SYS_Point& p, const SYS_Point& q, long d, SYS_Point* out)
{
    // The long casts keep the differences from being formed in the narrower coordinate type.
    const long dx = std::labs(long(q.x) - p.x), dy = std::labs(long(q.y) - p.y);
    if (dx >= d || dy >= d)
        return 0;
    // Compares dy² with d² - dx², factored. The limit itself is not near: for d = 5 and offsets 3
    // and 4, 16 >= 8 * 2 holds and the result is 0. With one offset at 0 the test above has
    // already decided.
    if (dx && dy && double(dy) * dy >= (double(d) + dx) * (double(d) - dx))
        return 0;
    if (out)
        *out = SYS_Point((long(p.x) + q.x) / 2, (long(p.y) + q.y) / 2);
    return 1;
}

// Within 4 units of an end: strictly inside the square of half-side 4.
int NrAtEnd(const SYS_Point& p, const SYS_Point& e)
{
    // Offsets up to 3 in both axes count as the same end, 4 does not.
    return std::labs(long(p.x) - e.x) < 4 && std::labs(long(p.y) - e.y) < 4;
}

SYS_Point NrTrunc(double x, double y)
{
    // The cast cuts towards zero, so a computed point can be off by just under one unit per axis:
    // -2.7 becomes -2.
    return SYS_Point(static_cast<long>(x), static_cast<long>(y));
}

// The point of segment a–b nearest p: a before it, b beyond it, else the
// foot of the perpendicular.
SYS_Point NrNearestOnSeg(const SYS_Point& p, const SYS_Point& a, const SYS_Point& b)
{
    const double ux = double(b.x) - a.x, uy = double(b.y) - a.y;
    const double dot = (double(p.x) - a.x) * ux + (double(p.y) - a.y) * uy, len2 = ux * ux + uy * uy;
    // A segment of zero length gives dot = 0 and leaves here, so the division by len2 below cannot
    // meet a zero.
    if (dot <= 0)
        return a;
    if (dot >= len2)
        return b;
    const double t = dot / len2;
    return NrTrunc(a.x + t * ux, a.y + t * uy);
}

double NrDist2(const SYS_Point& p, const SYS_Point& q)
{
    const double dx = double(p.x) - q.x, dy = double(p.y) - q.y;
    return dx * dx + dy * dy;
}

double NrCross(double ax, double ay, double bx, double by)
{
    // Positive when b lies counter-clockwise of a, 0 when the two are parallel.
    return ax * by - ay * bx;
}

// The point where segments a and b meet, when they do.
int NrSegCross(const SYS_Point& a0, const SYS_Point& a1, const SYS_Point& b0, const SYS_Point& b1, SYS_Point* x)
{
    const double ax = double(a1.x) - a0.x, ay = double(a1.y) - a0.y;
    const double bx = double(b1.x) - b0.x, by = double(b1.y) - b0.y;
    const double den = NrCross(ax, ay, bx, by);
    // Parallel, collinear and zero-length segments have no single crossing point; overlapping ones
    // are left to the end distances in NrSegPair.
    if (den == 0)
        return 0;
    const double wx = double(b0.x) - a0.x, wy = double(b0.y) - a0.y;
    // t runs along a and u along b, ends included. For a from (0,0) to (10,0) and b from (4,-2) to
    // (4,6), den is 80, t = 32/80 = 0.4 and u = 20/80 = 0.25, which gives (4,0).
    const double t = NrCross(wx, wy, bx, by) / den, u = NrCross(wx, wy, ax, ay) / den;
    if (t < 0 || t > 1 || u < 0 || u > 1)
        return 0;
    *x = NrTrunc(a0.x + t * ax, a0.y + t * ay);
    return 1;
}

// Two segments: where they meet, or else the end nearest the other
// segment decides (the pair reordered so that SegEndNearSeg tests it).
int NrSegPair(const SYS_Point& a0, const SYS_Point& a1, const SYS_Point& b0, const SYS_Point& b1, long d,
              SYS_Point* out)
{
    SYS_Point x;
    // Meeting segments are near whatever d is.
    if (NrSegCross(a0, a1, b0, b1, &x)) {
        if (out)
            *out = x;
        return 1;
    }
    struct End {
        const SYS_Point *e, *other, *s0, *s1;
    };
    // For segments that do not cross, the least distance is reached at one of the four ends.
    // Entries for a second end also reverse the opposite segment.
    const End ends[4] = {{&a0, &a1, &b0, &b1}, {&a1, &a0, &b1, &b0}, {&b0, &b1, &a0, &a1}, {&b1, &b0, &a1, &a0}};
    int best = 0;
    double bestD = -1;
    for (int i = 0; i < 4; ++i) {
        const double q = NrDist2(*ends[i].e, NrNearestOnSeg(*ends[i].e, *ends[i].s0, *ends[i].s1));
        // The strict comparison keeps the earlier end on a tie, so the order of the table decides
        // which point is reported.
        if (bestD < 0 || q < bestD) {
            bestD = q;
            best = i;
        }
    }
    // The end is tested against the other segment, or, when it lies before
    // that segment's start, the start against the end's own segment: the
    // same (least) distance.
    const End& b = ends[best];
    return SAS_Areas::SegEndNearSeg(*b.s0, *b.s1, *b.e, *b.other, d, out);
}

// Whether the arc's direction is counter-clockwise.
int NrArcCcw(int f, const SYS_Point& a0, const SYS_Point& c, const SYS_Point& a1, long r)
{
    // With a negative f the radius sign is ignored and the arc is taken the short way round, as
    // the cross product of its end radii tells. Otherwise a positive radius means
    // counter-clockwise.
    if (f < 0)
        return NrCross(double(a0.x) - c.x, double(a0.y) - c.y, double(a1.x) - c.x, double(a1.y) - c.y) > 0;
    return r > 0;
}

double NrNorm(double a)
{
    // fmod keeps the sign of its argument, so a negative angle needs one more turn: -1 becomes
    // about 5.28.
    a = std::fmod(a, kNrPi2);
    return a < 0 ? a + kNrPi2 : a;
}

// The direction (vx, vy) from the centre lies within the arc's range.
int NrInRange(double vx, double vy, int f, const SYS_Point& a0, const SYS_Point& c, const SYS_Point& a1, long r)
{
    // Equal ends are taken as a full circle, which contains every direction.
    if (a0.x == a1.x && a0.y == a1.y)
        return 1;
    const double s = std::atan2(double(a0.y) - c.y, double(a0.x) - c.x);
    const double e = std::atan2(double(a1.y) - c.y, double(a1.x) - c.x);
    const double p = std::atan2(vy, vx);
    // Both angles are measured from the start in the arc's own direction, which handles the jump
    // at a full turn. Counter-clockwise from 350 to 10 degrees the range is 20, and direction 0 is
    // 10 into it, so it is inside.
    if (NrArcCcw(f, a0, c, a1, r))
        return NrNorm(p - s) <= NrNorm(e - s);
    return NrNorm(s - p) <= NrNorm(s - e);
}

// The box of a piece grown by d does not meet the box.
int NrBoxesApart(const SYS_Box& a, const SYS_Box& b, long d)
{
    // Boxes exactly d apart are not rejected; the strict distance tests afterwards decide that
    // case.
    return long(a.lowerLeft.x) - d > b.upperRight.x || long(b.lowerLeft.x) - d > a.upperRight.x ||
           long(a.lowerLeft.y) - d > b.upperRight.y || long(b.lowerLeft.y) - d > a.upperRight.y;
}

SYS_Box NrSegBox(const SYS_Point& a, const SYS_Point& b)
{
    return SYS_Box(SYS_Point(std::min(a.x, b.x), std::min(a.y, b.y)), SYS_Point(std::max(a.x, b.x), std::max(a.y, b.y)));
}

SYS_Point NrOnCircle(const SYS_Point& c, double vx, double vy, long r)
{
    // The direction must not be (0,0), because it is divided by its length; the callers rule that
    // out before they call.
    const double l = std::sqrt(vx * vx + vy * vy);
    const double R = std::fabs(double(r));
    return NrTrunc(c.x + vx * R / l, c.y + vy * R / l);
}

}  // namespace

void SAS_LinePiece::Set(const SYS_Point& a, const SYS_Point& b)
{
    // dx, dy, len2 and the y limits are derived from the two points, so a change to p0 or p1 has
    // to renew them.
    p0 = a;
    p1 = b;
    dx = double(b.x) - a.x;
    dy = double(b.y) - a.y;
    len2 = dx * dx + dy * dy;
    ymin = std::min(a.y, b.y);
    ymax = std::max(a.y, b.y);
}

// Starts from the box of the two ends and widens it in y where the arc passes above or below its
// centre. The x range stays that of the ends, so the arc must not run beyond them in x.
void SAS_Areas::ArcBox(const SYS_Point& p0, const SYS_Point& c, const SYS_Point& p1, long r, SYS_Box* box)
{
    *box = NrSegBox(p0, p1);
    long bound = 0;
    int asMax = 0, passes = 0;
    // Going right, a positive radius runs under the centre and a negative one over it. From
    // (-3,-4) to (3,-4) around (0,0) with r = 5, bound is -5 and the lower edge drops from -4 to
    // -5. Going left is the mirror image.
    if (p0.x < c.x && c.x < p1.x) {
        bound = long(c.y) - r;
        asMax = r < 1;
        passes = 1;
    } else if (p1.x < c.x && c.x <= p0.x) {
        bound = long(c.y) + r;
        asMax = r > 0;
        passes = 1;
    }
    if (!passes)
        return;
    if (asMax)
        box->upperRight.y = static_cast<int32_t>(std::max<long>(box->upperRight.y, bound));
    else
        box->lowerLeft.y = static_cast<int32_t>(std::min<long>(box->lowerLeft.y, bound));
}

int SAS_Areas::PointNearSeg(const SYS_Point& p, const SYS_Point& a, const SYS_Point& b, long d, SYS_Point* out)
{
    // The box test is cheap and lets the limit itself through; NrNear then applies the strict
    // distance.
    const SYS_Box box = NrSegBox(a, b);
    if (long(p.x) < long(box.lowerLeft.x) - d || long(p.x) > long(box.upperRight.x) + d ||
        long(p.y) < long(box.lowerLeft.y) - d || long(p.y) > long(box.upperRight.y) + d)
        return 0;
    return NrNear(p, NrNearestOnSeg(p, a, b), d, out);
}

int SAS_Areas::SegEndNearSeg(const SYS_Point& a0, const SYS_Point& a1, const SYS_Point& b0, const SYS_Point& b1,
                             long d, SYS_Point* out)
{
    const double ux = double(a1.x) - a0.x, uy = double(a1.y) - a0.y;
    // The sign of dot says whether b0 lies ahead of a0 along a. If not, a0 is the near end of a
    // and is tested against the whole of b; a zero-length a takes that way too.
    const double dot = (double(b0.x) - a0.x) * ux + (double(b0.y) - a0.y) * uy;
    if (dot > 0) {
        // b0 against a: its foot inside a, else a1.
        const double len2 = ux * ux + uy * uy;
        const SYS_Point q = dot < len2 ? NrTrunc(a0.x + dot / len2 * ux, a0.y + dot / len2 * uy) : a1;
        return NrNear(b0, q, d, out);
    }
    return NrNear(a0, NrNearestOnSeg(a0, b0, b1), d, out);
}

int SAS_Areas::SegNearSeg(const SYS_Point& a0, const SYS_Point& a1, const SYS_Point& b0, const SYS_Point& b1,
                          long d, SYS_Point* out, int flag)
{
    // Ends that practically coincide are reported first, with 2 instead of 1 and independently of
    // d. The point given is a's own end, not a middle, and a1 is tried before a0.
    for (const SYS_Point* e : {&a1, &a0})
        if (NrAtEnd(*e, b0) || NrAtEnd(*e, b1)) {
            if (out)
                *out = *e;
            return 2;
        }
    if (long(std::min(a0.y, a1.y)) - d > std::max(b0.y, b1.y) || long(std::min(b0.y, b1.y)) - d > std::max(a0.y, a1.y))
        return 0;
    // Swapping b's ends does not change the distance, but it changes the order in which equally
    // near ends are tried and so can change the reported point.
    if (flag)
        return NrSegPair(a0, a1, b1, b0, d, out);
    return NrSegPair(a0, a1, b0, b1, d, out);
}

int SAS_Areas::PointNearArc(const SYS_Point& p, int f, const SYS_Point& a0, const SYS_Point& c, const SYS_Point& a1,
                            long r, long d, SYS_Point* out)
{
    SYS_Box box;
    ArcBox(a0, c, a1, r, &box);
    if (NrBoxesApart(NrSegBox(p, p), box, d))
        return 0;
    const double vx = double(p.x) - c.x, vy = double(p.y) - c.y;
    const double rho = std::sqrt(vx * vx + vy * vy);
    // The distance to the full circle can only be less than or equal to that to the arc, so this
    // rejects before the angles are computed.
    if (std::fabs(rho - std::labs(r)) >= double(d))
        return 0;
    if (rho > 0 && NrInRange(vx, vy, f, a0, c, a1, r))
        return NrNear(p, NrOnCircle(c, vx, vy, r), d, out);
    // Outside the arc's range the nearest point is one of its ends. A point at the centre comes
    // here too, as it has no direction and is equally far from the whole arc.
    return NrNear(p, a0, d, out) || NrNear(p, a1, d, out);
}

int SAS_Areas::ArcNearArc(int f1, const SYS_Point& s1, const SYS_Point& c1, const SYS_Point& e1, long r1, int f2,
                          const SYS_Point& s2, const SYS_Point& c2, const SYS_Point& e2, long r2, long d,
                          SYS_Point* out)
{
    for (const SYS_Point* e : {&s1, &e1})
        if (NrAtEnd(*e, s2) || NrAtEnd(*e, e2)) {
            if (out)
                *out = *e;
            return 2;
        }
    SYS_Box b1, b2;
    ArcBox(s1, c1, e1, r1, &b1);
    ArcBox(s2, c2, e2, r2, &b2);
    if (NrBoxesApart(b1, b2, d))
        return 0;
    const double ux = double(c2.x) - c1.x, uy = double(c2.y) - c1.y, D = std::sqrt(ux * ux + uy * uy);
    const double R1 = std::labs(r1), R2 = std::labs(r2);
    // The first term is the gap between circles lying apart, the second that between nested ones:
    // radii 10 and 3 with centres 4 apart leave 10 - 3 - 4 = 3, which is rejected for d = 3.
    if (D - R1 - R2 >= d || std::fabs(R1 - R2) - D >= d)
        return 0;
    // Concentric circles have no line of centres, so they go straight on to the end tests.
    if (D > 0) {
        if (D >= R1 + R2 || D <= std::fabs(R1 - R2)) {
            // Apart or nested: the nearest points of the circles lie on
            // the line of the centres.
            double v1x = ux, v1y = uy, v2x = -ux, v2y = -uy;
            // In a nested pair both nearest points lie on the same side, from the larger circle's
            // centre towards the smaller's. With radii 10 and 3 and D = 4 they are 10 and 7 away
            // from the larger centre.
            if (D <= std::fabs(R1 - R2)) {
                if (R1 >= R2)
                    v2x = ux, v2y = uy;
                else
                    v1x = -ux, v1y = -uy;
            }
            if (NrInRange(v1x, v1y, f1, s1, c1, e1, r1) && NrInRange(v2x, v2y, f2, s2, c2, e2, r2))
                return NrNear(NrOnCircle(c1, v1x, v1y, r1), NrOnCircle(c2, v2x, v2y, r2), d, out);
        } else {
            // Crossing circles: a crossing point on both arcs is nearest.
            const double a = (D * D + R1 * R1 - R2 * R2) / (2 * D), h = std::sqrt(std::max(0.0, R1 * R1 - a * a));
            const double mx = c1.x + a * ux / D, my = c1.y + a * uy / D;
            for (int s = -1; s <= 1; s += 2) {
                const double px = mx - s * h * uy / D, py = my + s * h * ux / D;
                if (NrInRange(px - c1.x, py - c1.y, f1, s1, c1, e1, r1) &&
                    NrInRange(px - c2.x, py - c2.y, f2, s2, c2, e2, r2)) {
                    const SYS_Point x = NrTrunc(px, py);
                    if (out)
                        *out = x;
                    return 1;
                }
            }
        }
    }
    // No interior pair decided, so the nearest points include an end of one arc. The tests stop at
    // the first success, and that one supplies the point.
    return PointNearArc(s1, f2, s2, c2, e2, r2, d, out) || PointNearArc(e1, f2, s2, c2, e2, r2, d, out) ||
           PointNearArc(s2, f1, s1, c1, e1, r1, d, out) || PointNearArc(e2, f1, s1, c1, e1, r1, d, out);
}

int SAS_Areas::SegNearArc(const SYS_Point& s0, const SYS_Point& s1, int f, const SYS_Point& a0, const SYS_Point& c,
                          const SYS_Point& a1, long r, long d, SYS_Point* out)
{
    for (const SYS_Point* e : {&s0, &s1})
        if (NrAtEnd(*e, a0) || NrAtEnd(*e, a1)) {
            if (out)
                *out = *e;
            return 2;
        }
    SYS_Box arcBox;
    ArcBox(a0, c, a1, r, &arcBox);
    if (NrBoxesApart(NrSegBox(s0, s1), arcBox, d))
        return 0;
    // Ends come first, the arc's against the segment and then the segment's against the arc. The
    // first hit is reported even if another place is nearer.
    if (PointNearSeg(a0, s0, s1, d, out) || PointNearSeg(a1, s0, s1, d, out) ||
        PointNearArc(s0, f, a0, c, a1, r, d, out) || PointNearArc(s1, f, a0, c, a1, r, d, out))
        return 1;
    const double ux = double(s1.x) - s0.x, uy = double(s1.y) - s0.y, len2 = ux * ux + uy * uy;
    // A zero-length segment is just its ends, which have been tested already.
    if (len2 == 0)
        return 0;
    // t places the foot of the centre's perpendicular along the segment, 0 at s0 and 1 at s1; it
    // is not limited to that range here.
    const double t = ((double(c.x) - s0.x) * ux + (double(c.y) - s0.y) * uy) / len2;
    const double fx = s0.x + t * ux, fy = s0.y + t * uy;
    const double R = std::labs(r), hx = fx - c.x, hy = fy - c.y, h = std::sqrt(hx * hx + hy * hy);
    if (h < R) {
        // The line crosses the circle: a crossing on both pieces.
        const double w = std::sqrt(R * R - h * h) / std::sqrt(len2);
        for (int s = -1; s <= 1; s += 2) {
            const double tt = t + s * w;
            const double px = s0.x + tt * ux, py = s0.y + tt * uy;
            if (tt >= 0 && tt <= 1 && NrInRange(px - c.x, py - c.y, f, a0, c, a1, r)) {
                const SYS_Point x = NrTrunc(px, py);
                if (out)
                    *out = x;
                return 1;
            }
        }
    }
    // What remains is a closest approach inside both pieces. A foot at or beyond an end was
    // covered by the end tests, and with h = 0 the line runs through the centre and gives no
    // direction for NrOnCircle.
    if (t <= 0 || t >= 1 || h == 0 || !NrInRange(hx, hy, f, a0, c, a1, r))
        return 0;
    return NrNear(NrTrunc(fx, fy), NrOnCircle(c, hx, hy, r), d, out);
}

int SAS_Areas::LineNearLineDir(const SAS_LinePiece& a, const SAS_LinePiece& b, long d, SYS_Point* out)
{
    for (const SYS_Point* e : {&a.p0, &a.p1})
        if (NrAtEnd(*e, b.p0) || NrAtEnd(*e, b.p1)) {
            if (out)
                *out = *e;
            return 2;
        }
    return NrSegPair(a.p0, a.p1, b.p0, b.p1, d, out);
}

int SAS_Areas::LineNearLine(SAS_LinePiece& a, SAS_LinePiece& b, long d, SYS_Point* out)
{
    // Uses the stored y limits, so a piece must have been filled by Set; x has no stored limits
    // and is worked out here.
    if (a.ymin - d > b.ymax || b.ymin - d > a.ymax ||
        long(std::min(a.p0.x, a.p1.x)) - d > std::max(b.p0.x, b.p1.x) ||
        long(std::min(b.p0.x, b.p1.x)) - d > std::max(a.p0.x, a.p1.x))
        return 0;
    // Both directions with the same y sign.
    const int flip = a.dy * b.dy < 0;
    // len2, ymin and ymax do not depend on direction and need no change when the ends are swapped.
    const auto reverse = [](SAS_LinePiece& p) {
        std::swap(p.p0, p.p1);
        p.dx = -p.dx;
        p.dy = -p.dy;
    };
    if (flip)
        reverse(b);
    const int r = LineNearLineDir(a, b, d, out);
    // b belongs to the caller, so it is turned back before returning; during the call it is
    // modified, which rules out sharing it between threads.
    if (flip)
        reverse(b);
    return r;
}
