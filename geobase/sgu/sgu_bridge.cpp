// Tangents and intersections of the polygon utilities: tangents from a
// point to an arc and between two arcs, and, with a tolerance of 4 units,
// point positions on segments and arcs, line with line, and line or circle
// with circle through one working line and circle.
#include <cmath>
#include <cstdlib>
#include <utility>

#include "sas_lowcross.h"
#include "sdb_polyiter.h"
#include "sgu.h"
#include "sgu_expand_work.h"

namespace {

constexpr double kSbTol = 4.0;  // units: ends, tangency and degenerate lines
constexpr double kSbExtent = 1066800000.0;

// The working line a*x + b*y + c = 0, relative to the working circle's
// centre, and the circle's radius.
double sb_a = 0, sb_b = 0, sb_c = 0, sb_R = 0;

bool sb_near(const SYS_Point& p, const SYS_Point& q)
{
    return std::labs(long{p.x} - q.x) <= 4 && std::labs(long{p.y} - q.y) <= 4;
}

double sb_root(double v)
{
    return v > 0 ? std::sqrt(v) : 0.0;
}

// Adds the centre back (truncating toward zero); 0 when a point leaves
// the coordinate range.
int sb_place(int n, const SYS_Point& centre, const double* xy, SYS_Point* p1, SYS_Point* p2)
{
    SYS_Point* out[2] = {p1, p2};
    for (int k = 0; k < n; ++k) {
        const double x = std::trunc(centre.x + xy[2 * k]), y = std::trunc(centre.y + xy[2 * k + 1]);
        if (std::fabs(x) > kSbExtent || std::fabs(y) > kSbExtent)
            return 0;
        if (out[k])
            *out[k] = SYS_Point(static_cast<long>(x), static_cast<long>(y));
    }
    return n;
}

}  // namespace

int SGU_Bridge::PntSegPosition(const SYS_Point& p, const SYS_Point& a, const SYS_Point& b)
{
    const long lx = a.x < b.x ? a.x : b.x, hx = a.x < b.x ? b.x : a.x;
    const long ly = a.y < b.y ? a.y : b.y, hy = a.y < b.y ? b.y : a.y;
    if (p.x < lx - 4 || p.x > hx + 4 || p.y < ly - 4 || p.y > hy + 4)
        return 0;
    if (sb_near(p, a))
        return 1;
    if (sb_near(p, b))
        return 3;
    return 2;
}

int SGU_Bridge::PntArcPosition(const SYS_Point& p, const SYS_Point& a, const SYS_Point& b, const SYS_Point& c,
                               long r)
{
    const long reach = std::labs(r) + 4;
    if (std::labs(long{p.x} - c.x) > reach || std::labs(long{p.y} - c.y) > reach)
        return 0;
    if (sb_near(p, a))
        return 1;
    if (sb_near(p, b))
        return 3;
    // Which side of the chord a-b the point lies on.
    const double side = double(a.y - p.y) * (b.x - p.x) - double(b.y - p.y) * (a.x - p.x);
    return (r >= 0 ? side >= 0 : side <= 0) ? 2 : 0;
}

int SGU_Bridge::IntLineLine(const SYS_Point& a1, const SYS_Point& a2, const SYS_Point& b1, const SYS_Point& b2,
                            SYS_Point* out)
{
    const bool ha = a1.y == a2.y, hb = b1.y == b2.y, va = a1.x == a2.x, vb = b1.x == b2.x;
    if (ha && hb)
        return a1.y == b1.y ? 3 : 0;
    if (va && vb)
        return a1.x == b1.x ? 3 : 0;
    if (ha && vb) {
        *out = SYS_Point(b1.x, a1.y);
        return 1;
    }
    if (va && hb) {
        *out = SYS_Point(a1.x, b1.y);
        return 1;
    }
    const double ax = double(a2.x) - a1.x, ay = double(a2.y) - a1.y;
    const double bx = double(b2.x) - b1.x, by = double(b2.y) - b1.y;
    const double d = ax * by - ay * bx;
    const double wx = double(b1.x) - a1.x, wy = double(b1.y) - a1.y;
    if (d == 0)
        return ax * wy - ay * wx == 0 ? 3 : 0;
    const double t = (wx * by - wy * bx) / d;
    const double x = std::trunc(a1.x + t * ax), y = std::trunc(a1.y + t * ay);
    if (std::fabs(x) > kSbExtent || std::fabs(y) > kSbExtent)
        return 0;
    *out = SYS_Point(static_cast<long>(x), static_cast<long>(y));
    return 1;
}

int SGU_Bridge::SolveLineCircle(double* x1, double* y1, double* x2, double* y2, int ordered)
{
    const double a = sb_a, b = sb_b, c = sb_c, R = sb_R;
    int n = 0;
    if (std::fabs(a) < kSbTol && std::fabs(b) < kSbTol)
        return 0;
    if (std::fabs(a) < kSbTol || std::fabs(b) < kSbTol) {
        // A horizontal line y = -c/b (or, exchanged, a vertical x = -c/a).
        const bool hor = std::fabs(a) < kSbTol;
        const double v = hor ? -c / b : -c / a;
        double u1 = 0, u2 = 0;
        if (std::fabs(v) > R + kSbTol)
            return 0;
        if (std::fabs(v) > R - kSbTol) {
            n = 1;
        } else {
            double w = sb_root((R + v) * (R - v));
            if (w < kSbTol)
                w = 0;
            u1 = -w;
            u2 = w;
            n = 2;
        }
        if (hor) {
            *x1 = u1, *y1 = v, *x2 = u2, *y2 = v;
        } else {
            *x1 = v, *y1 = u1, *x2 = v, *y2 = u2;
        }
    } else {
        const double nn = a * a + b * b;
        const double dist2 = c * c / nn;
        if (dist2 > (R + kSbTol) * (R + kSbTol))
            return 0;
        const double fx = -a * c / nn, fy = -b * c / nn;  // foot of the centre
        if (dist2 <= (R - kSbTol) * (R - kSbTol)) {
            const double t = sb_root(R * R - dist2) / std::sqrt(nn);
            *x1 = fx - b * t, *y1 = fy + a * t;
            *x2 = fx + b * t, *y2 = fy - a * t;
            n = 2;
        } else {
            *x1 = *x2 = fx;
            *y1 = *y2 = fy;
            n = 1;
        }
    }
    if (n == 2 && ordered && (*x2 < *x1 || (*x2 == *x1 && *y2 < *y1))) {
        std::swap(*x1, *x2);
        std::swap(*y1, *y2);
    }
    return n;
}

int SGU_Bridge::IntLineCircle(const SYS_Point& p1, const SYS_Point& p2, const SYS_Point& centre, long r,
                              SYS_Point* out1, SYS_Point* out2)
{
    sb_a = double(p2.y) - p1.y;
    sb_b = double(p1.x) - p2.x;
    sb_c = -(sb_a * (double(p2.x) - centre.x) + sb_b * (double(p2.y) - centre.y));
    sb_R = std::fabs(double(r));
    double xy[4] = {0, 0, 0, 0};
    const int n = SolveLineCircle(&xy[0], &xy[1], &xy[2], &xy[3], 1);
    return sb_place(n, centre, xy, out1, out2);
}

int SGU_Bridge::IntCircleCircle(const SYS_Point& c1, long r1, const SYS_Point& c2, long r2, SYS_Point* out1,
                                SYS_Point* out2)
{
    const double R1 = std::fabs(double(r1)), R2 = std::fabs(double(r2));
    if (std::labs(long{c2.x} - c1.x) <= 4 && std::labs(long{c2.y} - c1.y) <= 4)
        return std::fabs(R1 - R2) < kSbTol ? 3 : 0;
    sb_a = double(c2.x) - c1.x;
    sb_b = double(c2.y) - c1.y;
    sb_c = ((R1 + R2) * (R2 - R1) - sb_a * sb_a - sb_b * sb_b) / 2;
    sb_R = R1;
    double xy[4] = {0, 0, 0, 0};
    const int n = SolveLineCircle(&xy[0], &xy[1], &xy[2], &xy[3], 1);
    return sb_place(n, c1, xy, out1, out2);
}

namespace {

// The arc that starts at the iterator's current point.
struct SbArc {
    SYS_Point start, end, centre;
    long r;
};

int sb_arc_of(const ODB_PolyGeomIter& it, SbArc* a)
{
    if (!it.IsValid() || it.IsLast() || !it.GetArc(&a->centre, &a->r))
        return 0;
    a->start = it.GetPoint();
    a->end = it.GetNextPoint();
    return 1;
}

int sb_on_arc(const SYS_Point& p, const SbArc& a)
{
    return SGU::SharedCross().PntPosition(&p, &a.start, &a.end, &a.centre, a.r) != 0;
}

}  // namespace

int SGU_Bridge::PointArcTangent(const ODB_PolyGeomIter& arc, const SYS_Point& p, SYS_Point* out)
{
    SbArc a;
    if (!sb_arc_of(arc, &a))
        return 0;
    // The two tangents from the point: the arc's own turning sense first.
    for (const long r : {a.r, -a.r}) {
        SYS_Point t;
        SGU::SharedCross().GetTangent(SYS_Circle(p, 0), SYS_Circle(a.centre, r), nullptr, &t);
        if (sb_on_arc(t, a)) {
            *out = t;
            return 1;
        }
    }
    return 0;
}

int SGU_Bridge::ArcArcTangent(const ODB_PolyGeomIter& arc1, const ODB_PolyGeomIter& arc2, SYS_Point* t1,
                              SYS_Point* t2)
{
    SbArc a, b;
    if (!sb_arc_of(arc1, &a) || !sb_arc_of(arc2, &b))
        return 0;
    // The common tangent with the arcs' turning senses, then the other one.
    for (const long s : {1L, -1L}) {
        SYS_Point p, q;
        SGU::SharedCross().GetTangent(SYS_Circle(a.centre, s * a.r), SYS_Circle(b.centre, s * b.r), &p, &q);
        if (sb_on_arc(p, a) && sb_on_arc(q, b)) {
            *t1 = p;
            *t2 = q;
            return 1;
        }
    }
    // No tangent touches both arcs: the joint stays at the arcs' ends.
    *t1 = a.end;
    *t2 = b.start;
    return 0;
}

void SGU_Bridge::ReseatIter(ODB_PolyGeomIter* it, long index)
{
    DBD_GeomHdr* g = it->GetParent();
    if (!g)
        return;
    it->SetParent(&g->GetNode());
    if (index < 0 || !it->GetFirst() || !it->GoTo(0, index))
        it->Invalidate();
}

namespace {

bool sb_same(const SYS_Point& p, const SYS_Point& q)
{
    return p.x == q.x && p.y == q.y;
}

// Whether the pieces starting at a and b follow each other on one polygon.
bool sb_consecutive(const ODB_PolyGeomIter& a, const ODB_PolyGeomIter& b)
{
    return a.IsValid() && b.IsValid() && a.GetParent() == b.GetParent() && !b.IsLast() &&
           b.GetCurentId() == a.GetCurentId() + 1;
}

}  // namespace

int SGU_Bridge::BridgeJoint(long d, ODB_PolyGeomIter* a, ODB_PolyGeomIter* b)
{
    using namespace sgu_exp;
    if (!sb_consecutive(*a, *b) || SGU_Expand::GetJointTurn(a, b, d > 0 ? 1 : -1) != -1)
        return 0;
    const long ia = a->GetCurentId(), j = ia + 1;
    const SYS_Point s = a->GetPoint(), joint = b->GetPoint(), e = b->GetNextPoint();
    const bool arcA = a->IsArc(), arcB = b->IsArc();
    ODB_PolyGeomIter w(*a);
    int changed = 0;
    if (!arcA && arcB) {
        // Straight into an arc: the tangent from the segment's start.
        SYS_Point t;
        if (!PointArcTangent(*b, s, &t) || sb_same(t, e)) {
            DeleteAt(w, j);  // the arc goes, the segment runs to its end
            changed = 1;
        } else if (!sb_same(t, joint)) {
            SetAt(w, j, t);
            if (sb_same(t, s))
                DeleteAt(w, ia);
            changed = 1;
        }
    } else if (arcA && !arcB) {
        // An arc into a straight piece: the tangent from the segment's end.
        SYS_Point t;
        if (!PointArcTangent(*a, e, &t) || sb_same(t, s)) {
            DropArcAt(w, ia);  // the arc goes, the segment starts at its start
            DeleteAt(w, j);
            changed = 1;
        } else if (!sb_same(t, joint)) {
            SetAt(w, j, t);
            if (sb_same(t, e))
                DeleteAt(w, j);
            changed = 1;
        }
    } else if (arcA && arcB) {
        // Two arcs: their common tangent between the touching points.
        SYS_Point t1, t2;
        if (ArcArcTangent(*a, *b, &t1, &t2) && !(sb_same(t1, joint) && sb_same(t2, joint))) {
            const SYS_Point cb = b->GetArcCenter();
            const long rb = b->GetArcRadius();
            SetAt(w, j, t1);
            DropArcAt(w, j);
            InsertAt(w, j + 1, t2);
            Seat(w, j + 1);
            w.CreateArc(cb, rb);
            if (sb_same(t2, e))
                DeleteAt(w, j + 1);
            if (sb_same(t1, s)) {
                DropArcAt(w, ia);
                DeleteAt(w, j);
            }
            changed = 1;
        }
    }
    if (changed) {
        ReseatIter(a, ia);
        ReseatIter(b, j);
    }
    return changed;
}

int SGU_Bridge::BridgeArcGap(long d, ODB_PolyGeomIter* a, ODB_PolyGeomIter* seg, ODB_PolyGeomIter* b)
{
    using namespace sgu_exp;
    if (!sb_consecutive(*a, *seg) || !sb_consecutive(*seg, *b) || !a->IsArc() || seg->IsArc() || !b->IsArc())
        return 0;
    const SYS_Point p = seg->GetPoint(), q = seg->GetNextPoint();
    const long reach = Abs(d);
    if (Abs(long(q.x) - p.x) >= reach || Abs(long(q.y) - p.y) >= reach)
        return 0;
    const int sign = d > 0 ? 1 : -1;
    if (SGU_Expand::GetJointTurn(a, seg, sign) != -1 && SGU_Expand::GetJointTurn(seg, b, sign) != -1)
        return 0;
    SYS_Point t1, t2;
    if (!ArcArcTangent(*a, *b, &t1, &t2) || (sb_same(t1, p) && sb_same(t2, q)))
        return 0;
    const long is = seg->GetCurentId();
    ODB_PolyGeomIter w(*seg);
    SetAt(w, is, t1);
    SetAt(w, is + 1, t2);
    ReseatIter(a, is - 1);
    ReseatIter(seg, is);
    ReseatIter(b, is + 1);
    return 1;
}

namespace {

// Bridges the target's joints from joint j (the start of piece j) on,
// stepping back one joint after each change, until the last joint stands.
long sb_settle(long d, DBD_GeomHdr* g, long j)
{
    long changes = 0;
    const long cap = 8 * g->GetPointCount() + 64;  // bridging only shortens; a guard all the same
    while (j >= 1 && j <= g->GetPointCount() - 2 && changes < cap) {
        ODB_PolyGeomIter a(&g->GetNode()), b(&g->GetNode());
        SGU_Bridge::ReseatIter(&a, j - 1);
        SGU_Bridge::ReseatIter(&b, j);
        int changed = 0;
        if (j >= 2) {
            ODB_PolyGeomIter before(&g->GetNode());
            SGU_Bridge::ReseatIter(&before, j - 2);
            changed = SGU_Bridge::BridgeArcGap(d, &before, &a, &b);
        }
        if (!changed)
            changed = SGU_Bridge::BridgeJoint(d, &a, &b);
        if (changed) {
            ++changes;
            j = j > 1 ? j - 1 : 1;
        } else if (j >= g->GetPointCount() - 2) {
            break;
        } else {
            ++j;
        }
    }
    return changes;
}

}  // namespace

void SGU_Bridge::TangentBridge(ODB_PolyGeomIter* source, long d, DB_Poly* target)
{
    using namespace sgu_exp;
    target->DeleteAllData();
    ODB_PolyGeomIter src(*source);
    if (!src.GetFirst())
        return;
    ODB_PolyGeomIter w(&target->GetNode());
    const long n = src.GetPointCount();
    for (long i = 0; i < n; ++i) {
        ReseatIter(&src, i);
        Append(w, src.GetPoint());
        const long k = Count(w);
        if (i + 1 < n && src.IsArc() && (src.GetArcRadius() > 0) == (d > 0)) {
            Seat(w, k - 1);
            w.CreateArc(src.GetArcCenter(), src.GetArcRadius());
        }
        if (k >= 3)
            sb_settle(d, target, k - 2);
        ReseatIter(&w, Count(w) - 1);
    }
    // A closed contour: its start joint is bridged as an inner joint of
    // the contour extended by a copy of its first piece, which then stands
    // in for that piece.
    const long m = Count(w);
    if (m < 4 || !sb_same(First(w), Last(w)))
        return;
    ODB_PolyGeomIter first(&target->GetNode());
    ReseatIter(&first, 0);
    const SYS_Point p1 = first.GetNextPoint();
    SYS_Point c0(0, 0);
    long r0 = 0;
    const int arc0 = first.GetArc(&c0, &r0);
    Append(w, p1);
    if (arc0) {
        Seat(w, m - 1);
        w.CreateArc(c0, r0);
    }
    const long changes = sb_settle(d, target, m - 1);
    ReseatIter(&w, 0);  // the settling moved the points under w
    DeleteAt(w, changes ? 0 : Count(w) - 1);
    DropArcAt(w, Count(w) - 1);
}
