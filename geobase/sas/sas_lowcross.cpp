// Crossing arithmetic: integer range tests first, then doubles for the
// crossings, rounded back half away from zero. Integer intermediates are
// 64-bit (or 128-bit for exact products of differences), so coordinates up
// to the 32-bit limits cannot overflow.
#include "sas_lowcross.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

typedef int64_t I64;
typedef __int128 I128;

const double kPi = 3.14159265358979323846;
// Multiplying radians by this gives integer angles in which a half turn is 324,000,000, so a
// quarter turn is 162,000,000 and even a full turn of 648,000,000 fits in 32 bits.
const double kAngleUnits = 324000000.0 / kPi;  // 1,800,000 per degree

I64 abs64(I64 v)
{
    return v < 0 ? -v : v;
}

SYS_Point point(I64 x, I64 y)
{
    // Sums such as a centre plus a radius are formed in 64 bits and reach a double unchanged,
    // since integers up to 2^53 are exact there.
    return SYS_Point(SAS_Low_Cross::Round(static_cast<double>(x)), SAS_Low_Cross::Round(static_cast<double>(y)));
}

}  // namespace

double l_sqrt(double v)
{
    // Differences of squares can come out slightly below zero near a tangency. Returning 0 for
    // them avoids a NaN, and also keeps the division below from having a zero divisor.
    if (v <= 0.0)
        return 0.0;
    double s = std::sqrt(v);
    // One Newton step on top of the library root, the average of s and v / s.
    return (s * s + v) / (2.0 * s);
}

int32_t SAS_Low_Cross::Round(double v)
{
    return SYS_Round(v);
}

SAS_Low_Cross::SAS_Low_Cross()
    : m_eps(kIntEps), m_feps(kFloatEps), m_cx(0), m_cy(0), m_a(0), m_b(0), m_c(0), m_R(0), m_x{0, 0}, m_y{0, 0},
      m_pts{SYS_Point(0, 0), SYS_Point(0, 0)}, m_out(m_pts), m_count(0), m_position(0)
{
}

// A memberwise copy would not do here: m_out may point into the object's own m_pts, and a copied
// pointer would still refer to the source's array after the source is gone.
SAS_Low_Cross::SAS_Low_Cross(const SAS_Low_Cross& o)
{
    *this = o;
}

SAS_Low_Cross& SAS_Low_Cross::operator=(const SAS_Low_Cross& o)
{
    m_eps = o.m_eps;
    m_feps = o.m_feps;
    m_cx = o.m_cx;
    m_cy = o.m_cy;
    m_a = o.m_a;
    m_b = o.m_b;
    m_c = o.m_c;
    m_R = o.m_R;
    for (int i = 0; i < 2; ++i) {
        m_x[i] = o.m_x[i];
        m_y[i] = o.m_y[i];
        m_pts[i] = o.m_pts[i];
    }
    // An output that named the source's own pair names this one's.
    m_out = o.m_out == o.m_pts ? m_pts : o.m_out;
    m_count = o.m_count;
    m_position = o.m_position;
    return *this;
}

int SAS_Low_Cross::Within(const SYS_Point* p, const SYS_Point* q) const
{
    // The tolerance is a square, not a disc: with m_eps 1, points (0,0) and (1,1) match although
    // they are about 1.41 apart. Widening to 64 bits first keeps the difference of two extreme
    // coordinates from overflowing.
    return abs64(I64{p->x} - q->x) <= m_eps && abs64(I64{p->y} - q->y) <= m_eps;
}

// --- positions ---------------------------------------------------------------

int SAS_Low_Cross::PntPosition(const SYS_Point* p, const SYS_Point* a, const SYS_Point* b)
{
    // Assumes p is already on the line through a and b and sorts it along the longer axis: 0
    // outside, 1 at the lower end, 2 between, 3 at the upper end. The codes follow the coordinate,
    // not the order of a and b: for a=(10,0), b=(0,4), m_eps 1 and p=(1,4) the x range is 0 to 10,
    // so the result is 1 although p is near b.
    const I64 e = m_eps;
    I64 minx = std::min<I64>(a->x, b->x), maxx = std::max<I64>(a->x, b->x);
    int result;
    if (p->x < minx - e || p->x > maxx + e) {
        result = 0;
    } else {
        I64 lo = minx, hi = maxx, v = p->x;
        bool onX = abs64(I64{b->x} - a->x) > abs64(I64{b->y} - a->y);
        if (!onX) {
            lo = std::min<I64>(a->y, b->y);
            hi = std::max<I64>(a->y, b->y);
            v = p->y;
        }
        // For the x axis the range was tested above, so here just y remains to be tested. The
        // lower end is checked before the upper one, so a segment shorter than the tolerance
        // reports 1.
        if (!onX && (v < lo - e || v > hi + e))
            result = 0;
        else
            result = v <= lo + e ? 1 : v >= hi - e ? 3 : 2;
    }
    return m_position = result;
}

// The exact counterpart, without tolerance. It uses x unless the segment is vertical and ignores
// the other coordinate, so p must be known to lie on the line. With a equal to b, a p that matches
// gives 1.
int SAS_Low_Cross::PntPosition0(const SYS_Point* p, const SYS_Point* a, const SYS_Point* b)
{
    bool onX = a->x != b->x;
    I64 v = onX ? p->x : p->y;
    I64 lo = onX ? std::min(a->x, b->x) : std::min(a->y, b->y);
    I64 hi = onX ? std::max(a->x, b->x) : std::max(a->y, b->y);
    int result = v < lo || v > hi ? 0 : v == lo ? 1 : v == hi ? 3 : 2;
    return m_position = result;
}

int SAS_Low_Cross::PntRayPosition(const SYS_Point* p, const SYS_Point* a, const SYS_Point* b)
{
    // The ray starts at a and passes through b. The start is tested with the tolerance first,
    // because a crossing rounded to just behind a would otherwise be rejected as lying on the
    // wrong side.
    if (Within(p, a))
        return 1;
    // The longer axis decides the side, since a rounding error of one unit matters least there. If
    // a equals b there is no direction, and points away from a give 0.
    bool onX = abs64(I64{b->x} - a->x) > abs64(I64{b->y} - a->y);
    I64 pv = onX ? p->x : p->y, av = onX ? a->x : a->y, bv = onX ? b->x : b->y;
    return (pv > av && bv > av) || (pv < av && bv < av) ? 2 : 0;
}

// Does p lie on the counter-clockwise arc from s to t about c (p assumed on
// the circle)? Decided by sides and halves, without angles.
// The same by angles from s about c, for ends that the halves cannot
// order: two ends rounded to one height on one half of the circle (a short
// arc over its top or bottom), or to one x on one half.
static int on_ccw_arc_by_angle(const SYS_Point& p, const SYS_Point& s, const SYS_Point& t, const SYS_Point& c)
{
    const I64 ux = I64{s.x} - c.x, uy = I64{s.y} - c.y;
    // 0 for a turn from u below a half turn, 1 from a half turn on.
    auto half = [&](I64 x, I64 y) {
        // Cross and dot product with u, the direction of s. A positive cross product means a
        // counter-clockwise turn of less than a half; on the line through u the dot product tells
        // u itself, turn 0, from its opposite.
        const I64 cr = ux * y - uy * x, dt = ux * x + uy * y;
        return cr > 0 || (cr == 0 && dt > 0) ? 0 : 1;
    };
    const I64 px = I64{p.x} - c.x, py = I64{p.y} - c.y, tx = I64{t.x} - c.x, ty = I64{t.y} - c.y;
    const int hp = half(px, py), ht = half(tx, ty);
    if (hp != ht)
        return hp < ht;
    // Both turns now lie within the same half, where the sign of the cross product orders them.
    // With s at (1,0), p at (1,1) and t at (0,1) about the origin it is 1, so p comes before t and
    // is on the arc.
    return px * ty - py * tx >= 0;
}

static int on_ccw_arc(const SYS_Point& p, const SYS_Point& s, const SYS_Point& t, const SYS_Point& c)
{
    if (s != t) {
        const bool sLeft = s.x <= c.x, tLeft = t.x <= c.x, sLow = s.y <= c.y, tLow = t.y <= c.y;
        if ((s.y == t.y && sLeft == tLeft) || (s.x == t.x && sLow == tLow))
            return on_ccw_arc_by_angle(p, s, t, c);
    }
    // Where p is farther from c in x than in y, the circle runs steeply and y orders the points
    // reliably; elsewhere x does. Comparing the flat coordinate instead would let one unit of
    // rounding swap neighbours.
    if (abs64(I64{p.x} - c.x) >= abs64(I64{p.y} - c.y)) {
        bool sLeft = s.x <= c.x;
        // An end exactly above or below c belongs to either half, so t is put on the same side as
        // s. This keeps a quarter arc ending at the top or bottom in the simple one-half cases.
        bool tLeft = sLeft ? !(t.x > c.x) : t.x < c.x;
        // Counter-clockwise motion descends on the left half. With s above t the arc is the
        // stretch between them; with s below t it is everything but that stretch. For c=(0,0),
        // s=(-3,-4), t=(-3,4), the point (5,0) is on the arc and (-5,0) is not.
        if (sLeft && tLeft)
            return s.y <= t.y ? (p.x >= c.x || p.y >= t.y || p.y <= s.y) : (p.x <= c.x && t.y <= p.y && p.y <= s.y);
        // From left to right the arc passes the bottom: it holds the left points no higher than s
        // and the right points no higher than t.
        if (sLeft)
            return (p.x <= c.x && p.y <= s.y) || (p.x > c.x && p.y <= t.y);
        // On the right half the motion climbs, so the two orders of s and t trade places compared
        // with the left half.
        if (!tLeft)
            return s.y <= t.y ? (p.x >= c.x && s.y <= p.y && p.y <= t.y) : (p.x <= c.x || p.y >= s.y || p.y <= t.y);
        return (p.x > c.x && p.y >= s.y) || (p.x <= c.x && p.y >= t.y);
    }
    // The same case split turned by a quarter: on the lower half the motion runs towards larger x,
    // on the upper half towards smaller x, and an end level with c joins the half of s.
    bool sLow = s.y <= c.y;
    bool tLow = sLow ? !(t.y > c.y) : t.y < c.y;
    if (sLow && tLow)
        return s.x <= t.x ? (p.y <= c.y && s.x <= p.x && p.x <= t.x) : (p.y >= c.y || p.x >= s.x || p.x <= t.x);
    if (sLow)
        return (p.y <= c.y && p.x >= s.x) || (p.y > c.y && p.x >= t.x);
    if (!tLow)
        return s.x >= t.x ? (p.y >= c.y && t.x <= p.x && p.x <= s.x) : (p.y <= c.y || p.x <= s.x || p.x >= t.x);
    return (p.y > c.y && p.x <= s.x) || (p.y <= c.y && p.x <= t.x);
}

int SAS_Low_Cross::OnArc(const SYS_Point* p, const SYS_Point* a, const SYS_Point* b, const SYS_Point* c, long r) const
{
    // The sign of r carries the direction from a to b: positive is counter-clockwise. A clockwise
    // arc from a to b covers the same points as the counter-clockwise one from b to a, hence the
    // swapped ends.
    return r > 0 ? on_ccw_arc(*p, *a, *b, *c) : on_ccw_arc(*p, *b, *a, *c);
}

int SAS_Low_Cross::PntPosition(const SYS_Point* p, const SYS_Point* a, const SYS_Point* b, const SYS_Point* c, long r)
{
    // The ends come first because OnArc has no tolerance: a crossing rounded one unit past an end
    // would be lost. Unlike the segment form, 1 means a and 3 means b whatever their coordinates.
    int result = Within(p, a) ? 1 : Within(p, b) ? 3 : OnArc(p, a, b, c, r) ? 2 : 0;
    return m_position = result;
}

int SAS_Low_Cross::PntPosition0(const SYS_Point* p, const SYS_Point* a, const SYS_Point* b, const SYS_Point* c, long r)
{
    int result = *p == *a ? 1 : *p == *b ? 3 : OnArc(p, a, b, c, r) ? 2 : 0;
    return m_position = result;
}

// --- projections and point tests ------------------------------------------

SYS_Point SAS_Low_Cross::Projection(const SYS_Point* p, const SYS_Point* a, const SYS_Point* b)
{
    // The foot of the perpendicular is a + t(b - a), and t is not limited to 0..1, so it may lie
    // beyond either end. For a=(0,0), b=(10,0), p=(3,4), t is 30 / 100 = 0.3 and the foot is
    // (3,0). The result also overwrites m_pts[0], so an earlier crossing kept there is lost.
    double dx = static_cast<double>(I64{b->x} - a->x), dy = static_cast<double>(I64{b->y} - a->y);
    double d = dx * dx + dy * dy;
    // With a equal to b there is no direction to project on, and the division below would be by
    // zero.
    if (d == 0) {
        m_pts[0] = *a;
    } else {
        double t = (static_cast<double>(I64{p->x} - a->x) * dx + static_cast<double>(I64{p->y} - a->y) * dy) / d;
        m_pts[0] = SYS_Point(Round(a->x + t * dx), Round(a->y + t * dy));
    }
    return m_pts[0];
}

SYS_Point SAS_Low_Cross::Projection(const SYS_Point* p, const SYS_Point* c, long r)
{
    if (r == 0) {
        m_pts[0] = *c;
    } else if (*p == *c) {
        // From the centre no direction is preferred and the scaling below would divide by zero, so
        // a fixed point is taken: c=(10,10) and r=4 give (6,10).
        m_pts[0] = point(I64{c->x} - r, c->y);
    } else {
        double dx = static_cast<double>(I64{p->x} - c->x), dy = static_cast<double>(I64{p->y} - c->y);
        double k = r / l_sqrt(dx * dx + dy * dy);
        m_pts[0] = point(I64{c->x} + Round(dx * k), I64{c->y} + Round(dy * k));
    }
    return m_pts[0];
}

int SAS_Low_Cross::IntPntLin(const SYS_Point* p, const SYS_Point* a, const SYS_Point* b)
{
    // p is compared with the rounded foot, so the tolerance applies per coordinate and not to the
    // true distance. The foot remains in m_pts[0].
    SYS_Point q = Projection(p, a, b);
    return m_count = Within(p, &q);
}

int SAS_Low_Cross::IntPntCir(const SYS_Point* p, const SYS_Point* c, long r)
{
    const I64 e = m_eps, R = abs64(r);
    // The bounding box widened by the tolerance rejects far points on integers alone, before the
    // squares are computed.
    if (p->x < c->x - e - R || p->x > c->x + e + R || p->y < c->y - e - R || p->y > c->y + e + R)
        return m_count = 0;
    double dx = static_cast<double>(I64{p->x} - c->x), dy = static_cast<double>(I64{p->y} - c->y);
    double d2 = dx * dx + dy * dy, lo = static_cast<double>(R - e), hi = static_cast<double>(R + e);
    // Comparing squares avoids a root. With R 5 and m_eps 1 the squared distance must be within 16
    // to 36: (3,4) from the centre gives 25 and counts, (2,3) gives 13 and does not.
    return m_count = lo * lo <= d2 && d2 <= hi * hi;
}

int SAS_Low_Cross::IntPntSeg(const SYS_Point* p, const SYS_Point* a, const SYS_Point* b)
{
    const I64 e = m_eps;
    if (p->x < std::min<I64>(a->x, b->x) - e || p->x > std::max<I64>(a->x, b->x) + e ||
        p->y < std::min<I64>(a->y, b->y) - e || p->y > std::max<I64>(a->y, b->y) + e)
        return m_count = 0;
    // The box alone would accept points far off a slanted segment, so the distance to the line is
    // tested too.
    SYS_Point q = Projection(p, a, b);
    if (!Within(p, &q))
        return m_count = 0;
    // m_count receives the position code 1, 2 or 3 here, not a number of points; non-zero means a
    // hit.
    return m_count = PntPosition(&q, a, b);
}

int SAS_Low_Cross::IntPntArc(const SYS_Point* p, const SYS_Point* a, const SYS_Point* b, const SYS_Point* c, long r)
{
    // The arc test assumes a point on the circle, so the circle must be checked first. On a miss
    // IntPntCir has already set m_count to 0.
    if (!IntPntCir(p, c, r))
        return 0;
    return m_count = PntPosition(p, a, b, c, r);
}

// --- the kernel ----------------------------------------------------------------

int SAS_Low_Cross::GetCrossPnt()
{
    // Crosses the line ax + by + c = 0 with the circle of radius R about the origin of that
    // equation. Callers must therefore shift the line so that the centre (m_cx, m_cy) is at zero;
    // it is added back at the end. The crossings go to m_x and m_y unrounded, ordered by growing x
    // unless the line is vertical, then by y.
    const double a = m_a, b = m_b, c = m_c, R = m_R, E = static_cast<double>(m_eps), eps = m_feps;
    int n = 0;
    // A zero m_feps selects the second branch, which compares with zero and R directly and does
    // not use m_eps.
    if (eps != 0) {
        // No usable direction, as when two circles share a centre: even identical circles give no
        // crossings.
        if (std::fabs(a) <= eps && std::fabs(b) <= eps) {
            n = 0;
        } else if (std::fabs(a) <= eps || std::fabs(b) <= eps) {
            // Parallel to an axis: t is the line's distance along the other one.
            bool horizontal = std::fabs(a) <= eps;
            double t = horizontal ? -c / b : -c / a;
            double* along = horizontal ? m_x : m_y;
            double* across = horizontal ? m_y : m_x;
            // Both slots start at the foot of the perpendicular from the centre, so a tangency
            // leaves two equal points. For y = 6 and R = 10 with m_eps 1, q is 4 * 16 = 64 and the
            // crossings are (-8,6) and (8,6); y = 10 falls in the tangent band and gives (0,10).
            across[0] = across[1] = t;
            along[0] = along[1] = 0;
            if (std::fabs(t) > R + E) {
                n = 0;
            } else if (std::fabs(t) >= R - E) {
                n = 1;
            } else {
                // The factored form loses fewer digits than R * R - t * t when t is close to R.
                double q = (R - t) * (R + t);
                if (q <= E) {
                    n = 1;
                } else {
                    double s = l_sqrt(q);
                    along[0] = -s;
                    along[1] = s;
                    n = 2;
                }
            }
        } else {
            double N = a * a + b * b, d2 = c * c / N, h = 0;
            if (d2 > (R + E) * (R + E)) {
                n = 0;
            } else if (d2 >= (R - E) * (R - E)) {
                n = 1;
            } else {
                n = 2;
                // h is the x part of half the chord: the chord's half length times |b| / sqrt(N).
                // For 3x + 4y = 0 and R = 5, N is 25 and d2 is 0, so h is 4 and the crossings are
                // (-4,3) and (4,-3).
                h = l_sqrt((R * R - d2) * b * b / N);
            }
            if (n) {
                double x0 = -a * c / N;
                m_x[0] = x0 - h;
                m_x[1] = x0 + h;
                // Taking y from the line equation keeps both points on the line; b cannot be near
                // zero here, as that case was handled above.
                m_y[0] = (-c - a * m_x[0]) / b;
                m_y[1] = (-c - a * m_x[1]) / b;
            }
        }
        // Two crossings less than 1.5 apart in both coordinates count as one tangency at their
        // midpoint. x never falls from slot 0 to slot 1, so just y needs fabs. Slot 1 keeps the
        // old second crossing.
        if (n == 2 && m_x[1] - m_x[0] < 1.5 && std::fabs(m_y[1] - m_y[0]) < 1.5) {
            n = 1;
            m_x[0] = (m_x[0] + m_x[1]) / 2;
            m_y[0] = (m_y[0] + m_y[1]) / 2;
        }
    } else {
        if (a == 0 && b == 0) {
            n = 0;
        } else if (a == 0 || b == 0) {
            bool horizontal = a == 0;
            double t = horizontal ? -c / b : -c / a;
            double* along = horizontal ? m_x : m_y;
            double* across = horizontal ? m_y : m_x;
            across[0] = across[1] = t;
            along[0] = along[1] = 0;
            double q = (R - t) * (R + t);
            if (std::fabs(t) > R) {
                n = 0;
            } else if (std::fabs(t) == R || q <= 0) {
                n = 1;
            } else {
                double s = std::sqrt(q);
                along[0] = -s;
                along[1] = s;
                n = 2;
            }
        } else {
            double N = a * a + b * b, g = R * R - c * c / N, h = 0;
            // Rounding in c * c / N can push a true tangency slightly below zero, so g from -1.5
            // up to 0 still counts as one point, with h left at 0.
            if (g < -1.5)
                n = 0;
            else if (g <= 0)
                n = 1;
            else {
                n = 2;
                h = l_sqrt(g * b * b / N);
            }
            if (n) {
                double x0 = -a * c / N;
                m_x[0] = x0 - h;
                m_x[1] = x0 + h;
                m_y[0] = (-c - a * m_x[0]) / b;
                m_y[1] = (-c - a * m_x[1]) / b;
            }
        }
    }
    // Back to absolute coordinates. With n 0 the slots hold leftovers and must not be read as
    // crossings.
    if (n) {
        for (int i = 0; i < 2; ++i) {
            m_x[i] += m_cx;
            m_y[i] += m_cy;
        }
    }
    return m_count = n;
}

int SAS_Low_Cross::FinishRounded(int n, int max, SYS_Point* out)
{
    // The count is clipped before anything is written, so out needs room for at most max points; a
    // negative max gives 0.
    if (n > max)
        n = max < 0 ? 0 : max;
    // m_out keeps the caller's pointer after the return, so that array must stay alive as long as
    // results are read through this object. The unrounded values stay in m_x and m_y.
    m_out = out ? out : m_pts;
    for (int i = 0; i < n; ++i)
        m_out[i] = SYS_Point(Round(m_x[i]), Round(m_y[i]));
    return m_count = n;
}

int SAS_Low_Cross::CirCirKernel(double cax, double cay, double ra, double cbx, double cby, double rb)
{
    m_cx = cax;
    m_cy = cay;
    m_R = ra;
    m_a = cbx - cax;
    m_b = cby - cay;
    // Subtracting the two circle equations, taken relative to the first centre, leaves the line
    // through both crossings. For two radii of 5 and centres 6 apart in x it is 6x - 18 = 0, so x
    // = 3 and the kernel finds y = -4 and 4.
    m_c = ((rb - ra) * (ra + rb) - m_a * m_a - m_b * m_b) / 2;
    return GetCrossPnt();
}

int SAS_Low_Cross::IntCirCir(const SYS_Point* c1, long r1, const SYS_Point* c2, long r2, int max, SYS_Point* out)
{
    double R1 = static_cast<double>(abs64(r1)), R2 = static_cast<double>(abs64(r2));
    // The smaller circle serves as the kernel's circle, which keeps the offsets added to the
    // centre small. The signs of the radii play no part.
    int n = R2 < R1 ? CirCirKernel(c2->x, c2->y, R2, c1->x, c1->y, R1) : CirCirKernel(c1->x, c1->y, R1, c2->x, c2->y, R2);
    return FinishRounded(n, max, out);
}

int SAS_Low_Cross::IntCirLin(const SYS_Point* c, long r, const SYS_Point* a, const SYS_Point* b, int max, SYS_Point* out)
{
    m_cx = c->x;
    m_cy = c->y;
    m_R = static_cast<double>(abs64(r));
    m_a = static_cast<double>(I64{b->y} - a->y);
    m_b = static_cast<double>(I64{a->x} - b->x);
    // The line is unbounded; c is evaluated at b relative to the centre, as the kernel expects.
    // With a equal to b all three coefficients are 0 and nothing is found.
    m_c = -(m_a * static_cast<double>(I64{b->x} - c->x) + m_b * static_cast<double>(I64{b->y} - c->y));
    return FinishRounded(GetCrossPnt(), max, out);
}

// --- lines, segments, rays, arcs -----------------------------------------------

int SAS_Low_Cross::IntLinLin(const SYS_Point* a1, const SYS_Point* b1, const SYS_Point* a2, const SYS_Point* b2, SYS_Point* out)
{
    // Returns 0 for parallel lines, 1 for a crossing and 3 for one and the same line; out[0] is
    // written just for 1.
    m_out = out ? out : m_pts;
    I64 d1x = I64{b1->x} - a1->x, d1y = I64{b1->y} - a1->y, d2x = I64{b2->x} - a2->x, d2y = I64{b2->y} - a2->y;
    int result;
    if (d1y == 0 && d2y == 0) {
        result = a1->y == a2->y ? 3 : 0;
    } else if (d1x == 0 && d2x == 0) {
        result = a1->x == a2->x ? 3 : 0;
    } else if (d1y == 0 && d2x == 0) {
        // Crossings of axis-parallel lines are copied from the inputs and so involve no rounding.
        m_out[0] = SYS_Point(a2->x, a1->y);
        result = 1;
    } else if (d1x == 0 && d2y == 0) {
        m_out[0] = SYS_Point(a1->x, a2->y);
        result = 1;
    } else {
        // Exact zero tests on 128-bit products; the crossing itself in double.
        I128 D = I128{d1x} * d2y - I128{d2x} * d1y;
        // T / D is the parameter of the crossing along the first line. For (0,0)-(4,4) and
        // (0,4)-(4,0), D is -32 and T is -16, so t is 0.5 and the point is (2,2). Differences can
        // take 33 bits, so their products can exceed 64.
        I128 T = I128{d2y} * (I64{a2->x} - a1->x) - I128{I64{a2->y} - a1->y} * d2x;
        // D is 0 for parallel directions; T is then 0 exactly when a1 lies on the second line.
        if (D == 0) {
            result = T == 0 ? 3 : 0;
        } else {
            double t = static_cast<double>(T) / static_cast<double>(D);
            m_out[0] = SYS_Point(Round(a1->x + t * static_cast<double>(d1x)), Round(a1->y + t * static_cast<double>(d1y)));
            result = 1;
        }
    }
    return m_count = result;
}

// The first end of one piece of a line that lies on the other piece.
const SYS_Point* SAS_Low_Cross::SharedEnd(const SYS_Point* a1, const SYS_Point* b1, const SYS_Point* a2, const SYS_Point* b2)
{
    // Both pairs of ends must be tried: when the first piece lies inside the second, neither a2
    // nor b2 is on the first, and a1 is found instead. The result points at one of the arguments.
    return PntPosition(a2, a1, b1)   ? a2
           : PntPosition(b2, a1, b1) ? b2
           : PntPosition(a1, a2, b2) ? a1
           : PntPosition(b1, a2, b2) ? b1
                                     : nullptr;
}

int SAS_Low_Cross::IntSegSeg(const SYS_Point* a1, const SYS_Point* b1, const SYS_Point* a2, const SYS_Point* b2, SYS_Point* out)
{
    int r = IntLinLin(a1, b1, a2, b2, out);
    // m_out is used because out may be null. The ends are read again after out[0] is written, so
    // out must not overlap them.
    SYS_Point* o = m_out;
    if (r == 1) {
        if (!PntPosition(&o[0], a1, b1) || !PntPosition(&o[0], a2, b2))
            r = 0;
    } else if (r == 3) {
        // Overlapping pieces of one line still return 3, with one shared end standing for the
        // overlap; disjoint pieces give 0.
        if (const SYS_Point* end = SharedEnd(a1, b1, a2, b2))
            o[0] = *end;
        else
            r = 0;
    }
    return m_count = r;
}

int SAS_Low_Cross::IntRayRay(const SYS_Point* a1, const SYS_Point* b1, const SYS_Point* a2, const SYS_Point* b2, SYS_Point* out)
{
    int r = IntLinLin(a1, b1, a2, b2, out);
    SYS_Point* o = m_out;
    if (r == 1) {
        // The two rays are given in opposite senses: the first starts at a1 towards b1, the second
        // at b2 towards a2.
        if (!PntRayPosition(&o[0], a1, b1) || !PntRayPosition(&o[0], b2, a2))
            r = 0;
    } else if (r == 3) {
        if (const SYS_Point* end = SharedEnd(a1, b1, a2, b2))
            o[0] = *end;
    }
    return m_count = r;
}

// Keeps the crossings that lie on both pieces (a piece with c null is the
// segment a-b); a single survivor moves to out[0].
int SAS_Low_Cross::KeepOnBoth(int n, SYS_Point* out, const SYS_Point* a1, const SYS_Point* b1, const SYS_Point* c1, long r1,
                              const SYS_Point* a2, const SYS_Point* b2, const SYS_Point* c2, long r2)
{
    // n must not exceed 2. With n 1 the second flag stays false, so the unused slot cannot count.
    bool keep[2] = {false, false};
    for (int i = 0; i < n; ++i) {
        bool on1 = c1 ? PntPosition(&out[i], a1, b1, c1, r1) != 0 : PntPosition(&out[i], a1, b1) != 0;
        keep[i] = on1 && PntPosition(&out[i], a2, b2, c2, r2) != 0;
    }
    int result = 0;
    if (n == 2 && keep[0] && keep[1]) {
        result = 2;
    } else if (keep[0] || (n == 2 && keep[1])) {
        // Only the rounded output is moved; m_x and m_y keep the kernel's order, so their slot 0
        // need not match out[0] afterwards.
        if (!keep[0])
            out[0] = out[1];
        result = 1;
    }
    return m_count = result;
}

int SAS_Low_Cross::IntArcArc(const SYS_Point* a1, const SYS_Point* b1, const SYS_Point* c1, long r1, const SYS_Point* a2,
                             const SYS_Point* b2, const SYS_Point* c2, long r2, int max, SYS_Point* out)
{
    // The full circles are crossed first and the ends are applied to the rounded points, so the
    // end tolerance absorbs the rounding.
    int n = IntCirCir(c1, r1, c2, r2, max, out);
    return KeepOnBoth(n, m_out, a1, b1, c1, r1, a2, b2, c2, r2);
}

int SAS_Low_Cross::IntArcSeg(const SYS_Point* a, const SYS_Point* b, const SYS_Point* c, long r, const SYS_Point* sa,
                             const SYS_Point* sb, int max, SYS_Point* out)
{
    int n = IntCirLin(c, r, sa, sb, max, out);
    // The segment takes the first place because only that one may have a null centre.
    return KeepOnBoth(n, m_out, sa, sb, nullptr, 0, a, b, c, r);
}

// --- boxes, lengths, angles ------------------------------------------------------

void SAS_Low_Cross::GetBox(const SYS_Point* a, const SYS_Point* b, const SYS_Point* c, long r, SYS_Box& box)
{
    // Swapping the ends of a clockwise arc lets the rest assume a counter-clockwise run from s to
    // t.
    const SYS_Point& s = r < 0 ? *b : *a;
    const SYS_Point& t = r < 0 ? *a : *b;
    I64 R = abs64(r);
    // 0 upper-left, 1 lower-left, 2 lower-right, 3 upper-right.
    auto quadrant = [c](const SYS_Point& p) {
        if (p.x < c->x)
            return p.y > c->y ? 0 : 1;
        return p.y > c->y ? 3 : 2;
    };
    int qs = quadrant(s), qt = quadrant(t);
    I64 lx = std::min(s.x, t.x), ly = std::min(s.y, t.y), hx = std::max(s.x, t.x), hy = std::max(s.y, t.y);
    if (qs == qt) {
        // Within one quadrant the arc is either the short piece, bounded by its ends, or the one
        // that goes all the way round and touches all four extremes. Motion descends on the left
        // and climbs on the right.
        bool inside = qs <= 1 ? s.y >= t.y : s.y <= t.y;
        if (!inside) {
            lx = I64{c->x} - R, ly = I64{c->y} - R, hx = I64{c->x} + R, hy = I64{c->y} + R;
        }
    } else {
        // Each step counter-clockwise passes one extreme: 3->0 top, 0->1 left,
        // 1->2 bottom, 2->3 right.
        for (int q = qs; q != qt; q = (q + 1) % 4) {
            // For c=(0,0), R 5, s=(4,3), t=(-4,3) the walk goes from quadrant 3 to 0 and passes
            // just the top, so the box is (-4,3) to (4,5).
            if (q == 3)
                hy = I64{c->y} + R;
            else if (q == 0)
                lx = I64{c->x} - R;
            else if (q == 1)
                ly = I64{c->y} - R;
            else
                hx = I64{c->x} + R;
        }
    }
    box.lowerLeft = point(lx, ly);
    box.upperRight = point(hx, hy);
}

void SAS_Low_Cross::GetBox(const SYS_Point* a, const SYS_Point* b, SYS_Box& box)
{
    box.lowerLeft = SYS_Point(std::min(a->x, b->x), std::min(a->y, b->y));
    box.upperRight = SYS_Point(std::max(a->x, b->x), std::max(a->y, b->y));
}

double SAS_Low_Cross::GetLength(const SYS_Point* a, const SYS_Point* b)
{
    I64 dx = I64{b->x} - a->x, dy = I64{b->y} - a->y;
    // Axis-parallel lengths are returned from the integers, without a root.
    if (dx == 0)
        return static_cast<double>(abs64(dy));
    if (dy == 0)
        return static_cast<double>(abs64(dx));
    return l_sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
}

double SAS_Low_Cross::GetLength(const SYS_Point* a, const SYS_Point* b, const SYS_Point* c, long r)
{
    double start = 0, sweep = 0;
    if (!GetAngles(start, sweep, c, r, a, b))
        return 0.0;
    // The sweep is in radians, so its product with the radius is the length; fabs covers the signs
    // of clockwise arcs. Ends within the tolerance have sweep 0 and give length 0.
    return std::fabs(r * sweep);
}

void SAS_Low_Cross::GetLine(const SYS_Point& a, const SYS_Point& b, double* A, double* B, double* C) const
{
    *A = static_cast<double>(I64{b.y} - a.y);
    *B = static_cast<double>(I64{a.x} - b.x);
    *C = -a.x * *A - a.y * *B;
}

double SAS_Low_Cross::sas_atan2(double y, double x)
{
    // Angles run from 0 up to below a full turn, unlike std::atan2 with its negative half. The
    // origin itself gives 0.
    if (y == 0)
        return x < 0 ? kPi : 0.0;
    if (x == 0)
        return y < 0 ? 3 * kPi / 2 : kPi / 2;
    double X = std::fabs(x), Y = std::fabs(y);
    // Dividing the smaller by the larger keeps the argument of atan at or below 1. This
    // first-quadrant angle is then mirrored: x=-1, y=1 gives pi/4, then 3/4 pi.
    double angle = X == Y ? kPi / 4 : X > Y ? std::atan(Y / X) : kPi / 2 - std::atan(X / Y);
    if (x < 0 && y < 0)
        return angle + kPi;
    if (x < 0)
        return kPi - angle;
    if (y < 0)
        return 2 * kPi - angle;
    return angle;
}

int SAS_Low_Cross::GetAngles(double& start, double& sweep, const SYS_Point* c, long r, const SYS_Point* a, const SYS_Point* b)
{
    start = sweep = 0;
    if (!c || !a || !b || abs64(r) <= m_eps)
        return 0;
    start = sas_atan2(static_cast<double>(I64{a->y} - c->y), static_cast<double>(I64{a->x} - c->x));
    if (!Within(b, a)) {
        double end = sas_atan2(static_cast<double>(I64{b->y} - c->y), static_cast<double>(I64{b->x} - c->x));
        // An arc across angle 0 has its end below its start. From 3/2 pi to 1/2 pi the end becomes
        // 5/2 pi and the sweep pi; for negative r the sweep becomes pi - 2 pi = -pi.
        if (end < start)
            end += 2 * kPi;
        sweep = end - start;
        if (r < 0)
            sweep -= 2 * kPi;
    }
    return m_position = 1;
}

int SAS_Low_Cross::GetAngles(long& start, long& sweep, const SYS_Point* c, long r, const SYS_Point* a, const SYS_Point* b)
{
    double s = 0, w = 0;
    int ok = GetAngles(s, w, c, r, a, b);
    // The radian form does the work; this one scales and rounds, and reports zeros when it fails.
    start = ok ? Round(s * kAngleUnits) : 0;
    sweep = ok ? Round(w * kAngleUnits) : 0;
    return ok;
}

// --- tangents and floating-point lines -------------------------------------------

void SAS_Low_Cross::GetTangent(const SYS_Circle& c1, const SYS_Circle& c2, SYS_Point* t1, SYS_Point* t2)
{
    double r1 = c1.radius, r2 = c2.radius, dr = r2 - r1;
    double x1 = c1.center.x, y1 = c1.center.y;
    if (std::fabs(dr) < m_feps) {
        ShiftLine(c1.center, c2.center, r1);
    } else {
        double Dx = static_cast<double>(c2.center.x) - x1, Dy = static_cast<double>(c2.center.y) - y1;
        double d2 = Dx * Dx + Dy * Dy, rest = d2 - dr * dr;
        // When one circle lies inside the other, rest is negative and a plain root would be NaN.
        double s = rest < m_feps ? 0.0 : std::sqrt(rest);
        double nx = 0, ny = -1;
        if (!LineDegenerate(d2)) {
            // (nx, ny) solves n·D = -dr, so the line passes at signed distance -r1 from the first
            // centre and -r2 from the second. Centre plus radius times the normal is then the
            // point of contact.
            nx = (Dy * s - Dx * dr) / d2;
            ny = (-Dx * s - Dy * dr) / d2;
        }
        m_a = nx;
        m_b = ny;
        m_c = -r1 - (nx * x1 + ny * y1);
    }
    if (t1)
        *t1 = SYS_Point(SYS_Trunc(x1 + r1 * m_a), SYS_Trunc(y1 + r1 * m_b));
    if (t2)
        *t2 = SYS_Point(SYS_Trunc(c2.center.x + r2 * m_a), SYS_Trunc(c2.center.y + r2 * m_b));
}

void SAS_Low_Cross::ShiftLine(const SYS_Point& p1, const SYS_Point& p2, double d)
{
    // The unit normal points to the right of the way from p1 to p2, and the line lies d along it.
    // For (0,0), (10,0) and d 2 the normal is (0,-1) and the line is y = -2. Coinciding points use
    // that same normal.
    double A = static_cast<double>(I64{p2.y} - p1.y), B = static_cast<double>(I64{p1.x} - p2.x);
    double fa = std::fabs(A), fb = std::fabs(B);
    if (fa <= m_feps && fb <= m_feps) {
        m_a = 0;
        m_b = -1;
        m_c = p1.y - d;
        return;
    }
    double L = fa <= m_feps ? fb : fb <= m_feps ? fa : std::fabs(fa - fb) <= m_feps ? fa * std::sqrt(2.0) : std::sqrt(A * A + B * B);
    m_a = A / L;
    m_b = B / L;
    m_c = -d - m_a * p1.x - m_b * p1.y;
}

void SAS_Low_Cross::GetOrthoLine(double x, double y, double dx, double dy)
{
    // The line runs through (x, y) along (dx, dy); it is the normal that is perpendicular to the
    // vector. (2,3) with (1,0) gives -y + 3 = 0. The coefficients are not scaled to unit length.
    m_a = dy;
    m_b = -dx;
    m_c = dx * y - dy * x;
}

void SAS_Low_Cross::Normalize(double* a, double* b, double* c)
{
    if (!a || !b || !c)
        return;
    double s = *a * *a + *b * *b;
    // A vanishing normal cannot be scaled, and one that is already of unit length is left alone so
    // that repeated calls add no rounding.
    if (s <= m_feps || std::fabs(s - 1) <= m_feps)
        return;
    double fa = std::fabs(*a), fb = std::fabs(*b);
    double L = fa < m_feps ? fb
               : fb < m_feps ? fa
               : std::fabs(*a - *b) < m_feps || std::fabs(*a + *b) < m_feps ? fa * std::sqrt(2.0)
                                                                           : std::sqrt(s);
    *a /= L;
    *b /= L;
    *c /= L;
}

short SAS_Low_Cross::IntLinLin(double& x, double& y, double a1, double b1, double c1, double a2, double b2, double c2)
{
    double det = a1 * b2 - b1 * a2;
    // x and y are written only on success, so callers keep their old values when the lines are
    // nearly parallel or cross beyond the limit.
    if (LineDegenerate(std::fabs(det)))
        return 0;
    double px = (b1 * c2 - c1 * b2) / det, py = (c1 * a2 - a1 * c2) / det;
    if (std::fabs(px) > kCoordLimit || std::fabs(py) > kCoordLimit)
        return 0;
    x = px;
    y = py;
    return 1;
}

short SAS_Low_Cross::IntLinCir(double& x1, double& y1, double& x2, double& y2, double a, double b, double c, double cx,
                               double cy, double r)
{
    double N = a * a + b * b;
    if (LineDegenerate(N))
        return 0;
    // t scales the normal to the foot of the perpendicular, so a, b, c need no unit length. For x
    // - 3 = 0 and a circle of radius 5 about the origin, the foot is (3,0), d2 is 9, h is 4, and
    // the points are (3,-4) and (3,4).
    double D = a * cx + b * cy + c, t = D / N;
    double fx = cx - t * a, fy = cy - t * b;
    // Both outputs start at the foot, so a tangency returns two equal points; a line that misses
    // the circle also leaves the foot in them.
    x1 = x2 = fx;
    y1 = y2 = fy;
    double d2 = t * D, R = std::fabs(r), h;
    if (m_feps != 0) {
        if (d2 > (R + m_feps) * (R + m_feps))
            return 0;
        if (d2 >= (R - m_feps) * (R - m_feps))
            return 1;
        h = std::sqrt((r * r - d2) / N);
    } else {
        double g = r * r - d2;
        if (g < 0)
            return 0;
        if (g == 0)
            return 1;
        h = std::sqrt(g / N);
    }
    x1 = fx + h * b;
    y1 = fy - h * a;
    x2 = fx - h * b;
    y2 = fy + h * a;
    return 2;
}

short SAS_Low_Cross::IntCirCir(double& x1, double& y1, double& x2, double& y2, double cx1, double cy1, double r1,
                               double cx2, double cy2, double r2)
{
    double a = cx2 - cx1, b = cy2 - cy1;
    // The same common-chord line as in the integer form, but in absolute coordinates, because
    // IntLinCir does its own shift to the centre.
    double c = ((cx1 * cx1 - cx2 * cx2) + (cy1 * cy1 - cy2 * cy2) + (r2 * r2 - r1 * r1)) / 2;
    return IntLinCir(x1, y1, x2, y2, a, b, c, cx1, cy1, r1);
}

int SAS_Low_Cross::GetCenterLine(const SYS_Point& p1, const SYS_Point& p2, double* a, double* b, double* c)
{
    // The perpendicular bisector needs two distinct points. For (0,0) and (4,0) the result is 4x -
    // 8 = 0, the line x = 2.
    if (abs64(I64{p1.x} - p2.x) + abs64(I64{p1.y} - p2.y) < m_eps)
        return 0;
    *a = static_cast<double>(I64{p2.x} - p1.x);
    *b = static_cast<double>(I64{p2.y} - p1.y);
    *c = -(static_cast<double>(p1.x) + p2.x) * *a / 2 - (static_cast<double>(p1.y) + p2.y) * *b / 2;
    return 1;
}

int SAS_Low_Cross::GetArc(const SYS_Point& a, const SYS_Point& b, const SYS_Point& m, SYS_Point* c, long* r)
{
    double a1, b1, c1, a2, b2, c2, X = 0, Y = 0;
    // The centre is where the bisectors of a-m and m-b cross. Repeated points or three points in a
    // line have no such crossing: r becomes 0 and c is left untouched.
    if (!GetCenterLine(a, m, &a1, &b1, &c1) || !GetCenterLine(m, b, &a2, &b2, &c2) || !IntLinLin(X, Y, a1, b1, c1, a2, b2, c2)) {
        *r = 0;
        return 0;
    }
    double dx = a.x - X, dy = a.y - Y;
    double R = std::fabs(dx) < m_feps ? std::fabs(dy) : std::fabs(dy) < 4.0 ? std::fabs(dx) : std::sqrt(dx * dx + dy * dy);
    // The cross product of m - a and b - a gives the direction and so the sign of r: (5,0), (0,5),
    // (-5,0) as a, m, b yield 50, a counter-clockwise arc with positive r.
    double turn = static_cast<double>(I64{b.y} - a.y) * static_cast<double>(I64{m.x} - a.x) -
                  static_cast<double>(I64{m.y} - a.y) * static_cast<double>(I64{b.x} - a.x);
    if (turn < 0)
        R = -R;
    *c = SYS_Point(Round(X), Round(Y));
    *r = Round(R);
    return 1;
}

int GetArcCenter(const SYS_Point* a, const SYS_Point* b, long r, SYS_Point* c)
{
    if (!a || !b)
        return 0;
    SAS_Low_Cross x;
    // The centre lies |r| from both ends, so it is a crossing of the circles of that radius about
    // a and b. Ends farther apart than the diameter, beyond the tolerance, give 0.
    int n = x.IntCirCir(a, r, b, r, 2, nullptr);
    if (n == 0)
        return 0;
    const SYS_Point* p = x.GetOutput();
    if (n == 1) {
        *c = p[0];
        return 1;
    }
    // k is positive when the turn from a to b about p[0] is counter-clockwise and below a half.
    // Matching its sign with that of r picks the centre of the shorter arc: for a=(5,0), b=(0,5)
    // the centre (0,0) gives 25 and suits a positive r.
    double k = static_cast<double>(I64{b->y} - p[0].y) * static_cast<double>(I64{a->x} - p[0].x) -
               static_cast<double>(I64{a->y} - p[0].y) * static_cast<double>(I64{b->x} - p[0].x);
    *c = (k > 0) == (r > 0) ? p[0] : p[1];
    return 1;
}

// Crosses the circles of the limit radius about the origin and about (i, j),
// then rebuilds both centres from the first crossing and the chord's
// bisector, and reports how far the rebuilt centres lie from the true ones.
void TestCirCirAccuracy(const char* path)
{
    FILE* f = std::fopen(path, "w");
    if (!f)
        return;
    SAS_Low_Cross x;
    x.SetEps(1L);
    x.SetEps(1e-6);
    const long R = 1066800000;
    const SYS_Point origin(0, 0);
    double worst = 0, worstX = 0, worstY = 0, worst1 = 0, worst1X = 0, worst1Y = 0;
    long worstI = 0, worstJ = 0;
    // Starting j at 1 leaves out the origin itself, where the two circles would coincide.
    for (long j = 1; j <= 999; ++j) {
        for (long i = -1000; i <= 999; ++i) {
            SYS_Point other(i, j);
            if (x.IntCirCir(&origin, R, &other, R, 2, nullptr) == 0) {
                std::fprintf(f, "CROSS 0 {%4ld,%4ld}\n", i, j);
                continue;
            }
            double px = x.GetCrossX(0), py = x.GetCrossY(0), qx = x.GetCrossX(1), qy = x.GetCrossY(1);
            // The chord's bisector runs through both centres.
            double a = qx - px, b = qy - py, c = -(px + qx) * a / 2 - (py + qy) * b / 2;
            if (a == 0 && b == 0) {
                a = static_cast<double>(j);  // one crossing: the centre line itself
                b = static_cast<double>(-i);
                c = 0;
            }
            double x1, y1, x2, y2;
            // Both centres lie R from the first crossing and on the bisector, so this circle and
            // line meet at the two of them.
            if (x.IntLinCir(x1, y1, x2, y2, a, b, c, px, py, static_cast<double>(R)) == 0) {
                std::fprintf(f, "C0, {%4ld,%4ld}\n", i, j);
                continue;
            }
            // The rebuilt origin is the one nearer the origin.
            if (x1 * x1 + y1 * y1 > x2 * x2 + y2 * y2) {
                std::swap(x1, x2);
                std::swap(y1, y2);
            }
            double err = x1 * x1 + y1 * y1;
            double err1 = (x2 - i) * (x2 - i) + (y2 - j) * (y2 - j);
            // The errors are squared distances, so 0.001 stands for about 0.032 units; roots are
            // taken when printing.
            if (err > 0.001) {
                double chord = std::sqrt(a * a + b * b);
                double tangent = std::atan2(b, a) * 180.0 / 3.14159265358979323846;
                std::fprintf(f, "C2, {%4ld,%4ld},{%4ld,%4ld}, tan %4.1f, err %4.1f, c %4.1f, h %18.16f\n", i, j,
                             static_cast<long>(SAS_Low_Cross::Round(x1)), static_cast<long>(SAS_Low_Cross::Round(y1)),
                             tangent, std::sqrt(err), chord, chord / (2.0 * R));
            }
            if (err > worst) {
                worst = err, worstX = x1, worstY = y1, worstI = i, worstJ = j;
            }
            if (err1 > worst1) {
                worst1 = err1, worst1X = x2, worst1Y = y2;
            }
        }
    }
    std::fprintf(f, "P %ld,%ld, R %18.16f, x %f, y %f\n", worstI, worstJ, std::sqrt(worst), worstX, worstY);
    std::fprintf(f, "R1 %f, x1 %f, y1 %f\n", std::sqrt(worst1), worst1X, worst1Y);
    std::fclose(f);
}
