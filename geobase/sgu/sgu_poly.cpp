// Plain polygon utilities: squared distances from a point to segments and
// arcs, the on-arc projection test, linear transforms of a polygon through
// its iterator, arc approximation by straight pieces, the point-in-polygon
// test, the node distance, and the order arrays of the scan slices.
#include "sgu.h"

#include <cmath>
#include <initializer_list>
#include <new>
#include <vector>

#include "sas_lowcross.h"
#include "sdb_poly.h"

namespace {

constexpr double kSguPolyPi = 3.14159265358979323846;
constexpr double kSguPolyTwoPi = 2 * kSguPolyPi;
constexpr long kMinPtInPolyTol = 4;  // the boundary band of the point test
// 1 - cos(45 degrees): the sagitta of a quarter-turn chord per unit radius.
constexpr double kQuarterSagitta = 0.29289321881345254;

double sg_sq(double v)
{
    return v * v;
}

double sg_sqdist(double ax, double ay, double bx, double by)
{
    return sg_sq(ax - bx) + sg_sq(ay - by);
}

SYS_Point sg_round(double x, double y)
{
    return SYS_Point(SYS_Round(x), SYS_Round(y));
}

// The angle of q about c, 0 .. 2 pi.
double sg_angle(double qx, double qy, const SYS_Point& c)
{
    return SAS_Low_Cross::sas_atan2(qy - c.y, qx - c.x);
}

// Whether the direction of q from c lies within the arc from a to b about c
// (any sweep, a full circle when a equals b); exact in doubles.
int sg_on_arc_angle(double qx, double qy, const SYS_Point& a, const SYS_Point& b, const SYS_Point& c, long r)
{
    if (a == b)
        return 1;
    const double sa = sg_angle(a.x, a.y, c), sb = sg_angle(b.x, b.y, c), sq = sg_angle(qx, qy, c);
    // Counter-clockwise span from the start of travel.
    const double from = r >= 0 ? sa : sb, to = r >= 0 ? sb : sa;
    double span = to - from, at = sq - from;
    if (span < 0)
        span += kSguPolyTwoPi;
    if (at < 0)
        at += kSguPolyTwoPi;
    return at <= span;
}

// The nearest of the two arc ends to p.
void sg_nearer_end(const SYS_Point& p, const SYS_Point& a, const SYS_Point& b, double* sq, SYS_Point* nearest)
{
    const double da = sg_sqdist(p.x, p.y, a.x, a.y), db = sg_sqdist(p.x, p.y, b.x, b.y);
    *sq = da <= db ? da : db;
    if (nearest)
        *nearest = da <= db ? a : b;
}

// Crossings of the ray from p toward +x with the element from a to b (arc
// about c with signed radius r, or straight for r = 0), counted against
// the line just above p's y: ends lying on p's line count as below it.
int sg_ray_crossings(const SYS_Point& p, const SYS_Point& a, const SYS_Point& b, const SYS_Point* c, long r)
{
    const double py = p.y;
    if (!c || r == 0) {
        if ((a.y > p.y) == (b.y > p.y))
            return 0;
        const double x = a.x + (b.x - static_cast<double>(a.x)) * (py - a.y) / (static_cast<double>(b.y) - a.y);
        return x > p.x;
    }
    const double R = std::fabs(static_cast<double>(r)), dy = py - c->y;
    if (std::fabs(dy) > R)
        return 0;
    int n = 0;
    // Interior crossings of the line with the arc; a tangency touches only.
    if (std::fabs(dy) < R) {
        const double h = std::sqrt(R * R - dy * dy);
        for (double x : {c->x - h, c->x + h}) {
            if (x <= p.x)
                continue;
            const bool atA = a.y == p.y && std::fabs(x - a.x) < 0.5;
            const bool atB = b.y == p.y && std::fabs(x - b.x) < 0.5;
            if (atA || atB)
                continue;
            n += sg_on_arc_angle(x, py, a, b, *c, r);
        }
    }
    // An end on the line counts when the arc runs above the line there.
    auto above = [&](const SYS_Point& e, int start) {
        // Direction of travel: counter-clockwise tangent for r > 0.
        double ty = r > 0 ? static_cast<double>(e.x) - c->x : static_cast<double>(c->x) - e.x;
        if (!start)
            ty = -ty;
        if (ty != 0)
            return ty > 0;
        return e.y < c->y;
    };
    if (a.y == p.y && a.x > p.x && above(a, 1))
        ++n;
    if (b.y == p.y && b.x > p.x && above(b, 0))
        ++n;
    return n;
}

}  // namespace

ScanOrds sas_loc_ord;

// ---------------------------------------------------------------------------
// Distances.

void SGU::SQGetDistP_P(const SYS_Point& a, const SYS_Point& b, double* sq)
{
    *sq = sg_sqdist(a.x, a.y, b.x, b.y);
}

void SGU::SQGetDistP_L(const SYS_Point& p, const SYS_Point& a, const SYS_Point& b, double* sq, SYS_Point* nearest)
{
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    const double len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? ((static_cast<double>(p.x) - a.x) * dx + (static_cast<double>(p.y) - a.y) * dy) / len2 : 0;
    if (t <= 0) {
        *sq = sg_sqdist(p.x, p.y, a.x, a.y);
        if (nearest)
            *nearest = a;
        return;
    }
    if (t >= 1) {
        *sq = sg_sqdist(p.x, p.y, b.x, b.y);
        if (nearest)
            *nearest = b;
        return;
    }
    const double fx = a.x + t * dx, fy = a.y + t * dy;
    *sq = sg_sqdist(p.x, p.y, fx, fy);
    if (nearest)
        *nearest = sg_round(fx, fy);
}

void SGU::SQGetDistP_A(const SYS_Point& p, const SYS_Point& a, const SYS_Point& b, const SYS_Point& centre,
                       long radius, double* sq, SYS_Point* nearest)
{
    const double vx = static_cast<double>(p.x) - centre.x, vy = static_cast<double>(p.y) - centre.y;
    const double d = std::sqrt(vx * vx + vy * vy), R = std::fabs(static_cast<double>(radius));
    if (d > 0 && sg_on_arc_angle(p.x, p.y, a, b, centre, radius)) {
        *sq = sg_sq(d - R);
        if (nearest)
            *nearest = sg_round(centre.x + vx * R / d, centre.y + vy * R / d);
        return;
    }
    sg_nearer_end(p, a, b, sq, nearest);
}

int SGU::SQCheckDistP_L(const SYS_Point& p, const SYS_Point& a, const SYS_Point& b, double* sqLimit,
                        SYS_Point* nearest)
{
    const double lim = std::sqrt(*sqLimit);
    if (p.x + lim < std::min(a.x, b.x) || p.x - lim > std::max(a.x, b.x) || p.y + lim < std::min(a.y, b.y) ||
        p.y - lim > std::max(a.y, b.y))
        return 0;
    double sq = 0;
    SYS_Point q;
    SQGetDistP_L(p, a, b, &sq, &q);
    if (!(sq < *sqLimit))
        return 0;
    *sqLimit = sq;
    if (nearest)
        *nearest = q;
    return 1;
}

int SGU::SQCheckDistP_A(const SYS_Point& p, const SYS_Point& a, const SYS_Point& b, const SYS_Point& centre,
                        long radius, double* sqLimit, SYS_Point* nearest)
{
    const double lim = std::sqrt(*sqLimit), R = std::fabs(static_cast<double>(radius));
    if (p.x + lim < centre.x - R || p.x - lim > centre.x + R || p.y + lim < centre.y - R || p.y - lim > centre.y + R)
        return 0;
    double sq = 0;
    SYS_Point q;
    SQGetDistP_A(p, a, b, centre, radius, &sq, &q);
    if (!(sq < *sqLimit))
        return 0;
    *sqLimit = sq;
    if (nearest)
        *nearest = q;
    return 1;
}

double SGU::VectorProduct(const SYS_Point& a, const SYS_Point& b, const SYS_Point& c, const SYS_Point& d)
{
    return (static_cast<double>(a.x) - b.x) * (static_cast<double>(c.y) - d.y) -
           (static_cast<double>(a.y) - b.y) * (static_cast<double>(c.x) - d.x);
}

int SGU::IsPointProectToArc(const SYS_Point& p, const SYS_Point& start, const SYS_Point& end,
                            const SYS_Point& centre, long radius)
{
    if (p == centre)
        return 0;
    auto cross = [&](const SYS_Point& u, const SYS_Point& v) { return VectorProduct(u, centre, v, centre); };
    if (radius >= 1)
        return cross(start, p) >= 0 && cross(p, end) >= 0;
    return cross(end, p) >= 0 && cross(p, start) >= 0;
}

// ---------------------------------------------------------------------------
// Transforms.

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
            it->GetArcRadius() = static_cast<int32_t>(mirror ? -r : r);
        }
    } while (it->GetNext());
}

// ---------------------------------------------------------------------------
// Arc approximation.

namespace {

// The approximation points of one arc in order; returns the count n.
int sg_approximate(const SYS_Point& start, const SYS_Point& end, const SYS_Point& centre, long radius, int mode,
                   double tolerance, std::vector<SYS_Point>* pts)
{
    SAS_Low_Cross lc;
    double a0 = 0, sweep = 0;
    lc.GetAngles(a0, sweep, &centre, radius, &start, &end);
    const double R = std::fabs(static_cast<double>(radius));
    const double W = mode >= 0 ? std::trunc(R + tolerance) : R;  // working radius
    const double d = mode == 0 ? 2 * tolerance : tolerance;      // allowed deviation
    const double step = W * kQuarterSagitta <= d || W <= 0 ? kSguPolyPi / 2 : 2 * std::acos(1 - d / W);
    double reduced = std::fabs(sweep);
    if (mode == 0 && R > 0 && tolerance < R)
        reduced -= 2 * std::acos(1 - tolerance / R);
    if (reduced < 0)
        reduced = 0;
    const int n = static_cast<int>(reduced / step) + 1;
    const double s = sweep / n;
    if (mode > 0 && n != 1) {
        // Corners of the tangent polygon, the first at half a step.
        const double D = R / std::cos(s / 2);
        for (int i = 0; i < n; ++i) {
            const double a = a0 + (i + 0.5) * s;
            pts->push_back(sg_round(centre.x + D * std::cos(a), centre.y + D * std::sin(a)));
        }
    } else {
        // Points at whole steps: on the arc, or for mode 0 on the working
        // circle, whose chords of sagitta 2 x tolerance then keep within the
        // tolerance on both sides of the arc.
        const double at = mode == 0 && n != 1 ? W : R;
        for (int i = 1; i < n; ++i) {
            const double a = a0 + i * s;
            pts->push_back(sg_round(centre.x + at * std::cos(a), centre.y + at * std::sin(a)));
        }
    }
    return n;
}

}  // namespace

int SGU::ApproximateArc(const SYS_Point& start, const SYS_Point& end, const SYS_Point& centre, long radius, int mode,
                        ODB_PolyGeomIter* it, double tolerance)
{
    std::vector<SYS_Point> pts;
    const int n = sg_approximate(start, end, centre, radius, mode, tolerance, &pts);
    if (!it || !it->GetParent() || pts.empty())
        return n;
    const long k = static_cast<long>(pts.size());
    std::vector<DBD_GeomPoint> items;
    items.reserve(pts.size());
    for (const SYS_Point& q : pts)
        items.push_back({q.x, q.y, 0});
    const int empty = it->m_last < it->m_first;
    const long f = empty ? 0 : it->IndexOf(it->m_first), l = empty ? -1 : it->IndexOf(it->m_last);
    const long c = it->IndexOf(it->m_cur);
    // Before the current point; at the tail without one.
    const long at = c >= 0 ? c : l + 1;
    it->m_parent->Insert(at * 12, k * 12, items.data());
    it->Place(f, l + k, c >= 0 ? c + k : -1);
    return n;
}

int SGU::ApproximateArc(const SYS_Point& start, const SYS_Point& end, const SYS_Point& centre, long radius, int mode,
                        LCC_Vector<SYS_Point>* out, double tolerance)
{
    std::vector<SYS_Point> pts;
    const int n = sg_approximate(start, end, centre, radius, mode, tolerance, &pts);
    if (out)
        for (const SYS_Point& q : pts)
            out->Add(q);
    return n;
}

// ---------------------------------------------------------------------------
// Point in polygon and node distance.

int SGU::PtInPoly(const SYS_Point* p, const DBD_GeomHdr* g, long tol)
{
    if (!p || !g)
        return 0;
    long t = tol < 0 ? -tol : tol;
    if (t < kMinPtInPolyTol)
        t = kMinPtInPolyTol;
    const double t2 = static_cast<double>(t) * t;
    if (g->GetNodeType() == SGN_CIRCLE) {
        const DBD_GeomCircle* c = reinterpret_cast<const DBD_GeomCircle*>(g->GetDataPtr());
        const long r = c->radius < 0 ? -long{c->radius} : c->radius;
        if (p->x < long{c->x} - r || p->x > long{c->x} + r || p->y < long{c->y} - r || p->y > long{c->y} + r)
            return 0;
        const double d2 = sg_sqdist(p->x, p->y, c->x, c->y);
        if (d2 >= sg_sq(static_cast<double>(r + t)))
            return 0;
        if (d2 >= sg_sq(static_cast<double>(r - t)))
            return 2;
        return 1;
    }
    if (g->GetNodeType() != SGN_POLYGON)
        return 0;
    int crossings = 0;
    for (long i = 0, n = g->GetPointCount(); i + 1 < n; ++i) {
        const DBD_GeomPoint* a = g->GetPoint(i);
        const SYS_Point pa = a->Get(), pb = g->GetPoint(i + 1)->Get();
        const DBD_GeomArc* arc = g->GetArc(i);
        double sq = 0;
        if (arc && arc->radius != 0) {
            SQGetDistP_A(*p, pa, pb, arc->GetCenter(), arc->radius, &sq, nullptr);
            if (sq <= t2)
                return 2;
            const SYS_Point c = arc->GetCenter();
            crossings += sg_ray_crossings(*p, pa, pb, &c, arc->radius);
        } else {
            SQGetDistP_L(*p, pa, pb, &sq, nullptr);
            if (sq <= t2)
                return 2;
            crossings += sg_ray_crossings(*p, pa, pb, nullptr, 0);
        }
    }
    return crossings & 1;
}

int SGU::CheckDistFromNodeToPoint(const SYS_GeomNode& node, const SYS_Point& p, double* dist, SYS_Point* near)
{
    const SGN_Type type = node.GetGeomType();
    if (type != SGN_CIRCLE && type != SGN_POLYGON)
        return 0;
    const DBD_GeomHdr* g = DBD_GeomHdr::FromNode(&node);
    double lim = *dist * *dist;
    int found = 0;
    if (type == SGN_CIRCLE) {
        const DBD_GeomCircle* c = reinterpret_cast<const DBD_GeomCircle*>(g->GetDataPtr());
        const double vx = static_cast<double>(p.x) - c->x, vy = static_cast<double>(p.y) - c->y;
        const double d = std::sqrt(vx * vx + vy * vy), R = std::fabs(static_cast<double>(c->radius));
        const double sq = sg_sq(d - R);
        if (sq < lim) {
            lim = sq;
            found = 1;
            if (near)
                *near = d > 0 ? sg_round(c->x + vx * R / d, c->y + vy * R / d) : SYS_Point(long{c->x} + static_cast<long>(R), c->y);
        }
    } else {
        const long n = g->GetPointCount();
        if (n == 1) {
            const double sq = sg_sqdist(p.x, p.y, g->GetPoint(0)->x, g->GetPoint(0)->y);
            if (sq < lim) {
                lim = sq;
                found = 1;
                if (near)
                    *near = g->GetPoint(0)->Get();
            }
        }
        for (long i = 0; i + 1 < n; ++i) {
            const SYS_Point a = g->GetPoint(i)->Get(), b = g->GetPoint(i + 1)->Get();
            const DBD_GeomArc* arc = g->GetArc(i);
            if (arc && arc->radius != 0)
                found |= SQCheckDistP_A(p, a, b, arc->GetCenter(), arc->radius, &lim, near);
            else
                found |= SQCheckDistP_L(p, a, b, &lim, near);
        }
    }
    if (found)
        *dist = std::sqrt(lim);
    return found;
}

// ---------------------------------------------------------------------------
// Scan slice orders.

short* ScanOrds::GetOrdPtr(int n, int slot)
{
    if (slot < 0 || slot >= kSlots || n < 0)
        return nullptr;
    Slot& s = slots[slot];
    if (n >= s.capacity) {
        delete[] s.ord;
        s.ord = new short[static_cast<size_t>(n)];
        s.capacity = n;
        return s.ord;
    }
    if (n > 0)
        return s.ord;
    delete[] s.ord;
    s.ord = nullptr;
    s.count = s.capacity = 0;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Area handle bookkeeping.

int AreaData::AddGeomCent(DBD_GeomHdr* g, short mode)
{
    g->GetData()->dataFlags |= SGU_CENTRE_MARK;
    return AddGeom(g, 0, 0, mode);
}

int SAS_Area::AddGeomCent(DBD_GeomHdr* g, short mode)
{
    if (!m_data) {
        m_data = new (std::nothrow) AreaData;
        if (!m_data)
            return 0;
        m_data->handles = 1;
    }
    return m_data->AddGeomCent(g, mode);
}
