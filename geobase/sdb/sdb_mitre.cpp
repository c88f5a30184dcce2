// Polygon iterator: corner mitres. A mitre replaces the corner B between
// A-B and B-C by the points T1 and T2 where a circle of radius s (the
// record's width times a factor), inscribed in the corner, touches the two
// neighbours; T1-T2 is a chamfer or an arc of that circle, and T1 carries
// the segment mitre mark so the corner can be found and restored later.
#include <cmath>
#include <cstdlib>

#include "sas_lowcross.h"
#include "sdb_polyiter.h"

namespace {

constexpr long kCoincide = 2;               // points closer than this in x and y are one
constexpr double kLimit = 1066800000.0;     // computed points must lie strictly inside

// Result codes of AddCrnMitre.
enum : int {
    kMitreMade = 0,
    kMitreNotApplicable = 1,
    kMitreDegenerate = 2,
    kMitreNoSize = 4,
    kMitreNoCentre = 8,
    kMitreNoTouchIn = 16,
    kMitreNoTouchOut = 32,
};

bool mi_coincide(const SYS_Point& p, const SYS_Point& q)
{
    return std::labs(long{p.x} - q.x) < kCoincide && std::labs(long{p.y} - q.y) < kCoincide;
}

bool mi_in_range(double x, double y)
{
    return x > -kLimit && x < kLimit && y > -kLimit && y < kLimit;
}

double mi_sqdist(double x, double y, const SYS_Point& p)
{
    return (x - p.x) * (x - p.x) + (y - p.y) * (y - p.y);
}

// A neighbour of the corner, or its offset: a line a x + b y + c = 0, or a
// circle.
struct MitreCurve {
    bool circle = false;
    double a = 0, b = 0, c = 0;
    double cx = 0, cy = 0, r = 0;
};

// The line through p and q shifted by d to the right of the travel.
MitreCurve mi_line(SAS_Low_Cross& lc, const SYS_Point& p, const SYS_Point& q, double d)
{
    lc.ShiftLine(p, q, d);
    MitreCurve m;
    m.a = lc.GetA();
    m.b = lc.GetB();
    m.c = lc.GetC();
    return m;
}

MitreCurve mi_circle(const DBD_GeomArc* arc, double r)
{
    MitreCurve m;
    m.circle = true;
    m.cx = arc->x;
    m.cy = arc->y;
    m.r = std::fabs(r);
    return m;
}

// The neighbour from p to q (arc record arc or none) offset by d.
MitreCurve mi_offset(SAS_Low_Cross& lc, const SYS_Point& p, const SYS_Point& q, const DBD_GeomArc* arc, double d)
{
    if (arc)
        return mi_circle(arc, std::trunc(arc->radius + d));
    return mi_line(lc, p, q, d);
}

// Crossings of two curves: the count (0 .. 2) and the points.
int mi_cross(SAS_Low_Cross& lc, const MitreCurve& u, const MitreCurve& v, double x[2], double y[2])
{
    if (!u.circle && !v.circle)
        return lc.IntLinLin(x[0], y[0], u.a, u.b, u.c, v.a, v.b, v.c);
    if (u.circle && v.circle)
        return lc.IntCirCir(x[0], y[0], x[1], y[1], u.cx, u.cy, u.r, v.cx, v.cy, v.r);
    const MitreCurve& l = u.circle ? v : u;
    const MitreCurve& c = u.circle ? u : v;
    return lc.IntLinCir(x[0], y[0], x[1], y[1], l.a, l.b, l.c, c.cx, c.cy, c.r);
}

// Direction of travel at the end of the piece p-q that ends at `at` (or
// starts there), with arc the piece's arc record.
void mi_direction(const SYS_Point& p, const SYS_Point& q, const DBD_GeomArc* arc, const SYS_Point& at, double* dx,
                  double* dy)
{
    if (!arc) {
        *dx = static_cast<double>(q.x) - p.x;
        *dy = static_cast<double>(q.y) - p.y;
        return;
    }
    // The radius turned a quarter turn with the orientation of travel.
    const double rx = static_cast<double>(at.x) - arc->x, ry = static_cast<double>(at.y) - arc->y;
    const double sign = arc->radius >= 0 ? 1 : -1;
    *dx = -ry * sign;
    *dy = rx * sign;
}

// The touching point of the inscribed circle about o on the piece p-q: the
// foot of the perpendicular, or where the line through the arc's centre and
// o meets the arc (the nearer to b of two). Strictly inside the piece.
int mi_touch(SAS_Low_Cross& lc, const SYS_Point& p, const SYS_Point& q, const DBD_GeomArc* arc, const SYS_Point& o,
             const SYS_Point& b, SYS_Point* t)
{
    if (!arc) {
        double a1, b1, c1;
        lc.GetLine(p, q, &a1, &b1, &c1);
        lc.GetOrthoLine(o.x, o.y, a1, b1);
        double x = 0, y = 0;
        if (!lc.IntLinLin(x, y, a1, b1, c1, lc.GetA(), lc.GetB(), lc.GetC()))
            return 0;
        *t = SYS_Point(SYS_Round(x), SYS_Round(y));
        return lc.IntPntSeg(t, &p, &q) == 2;
    }
    const SYS_Point c = arc->GetCenter();
    if (c == o)
        return 0;
    double a1, b1, c1;
    lc.GetLine(c, o, &a1, &b1, &c1);
    double x[2], y[2];
    const int n = lc.IntLinCir(x[0], y[0], x[1], y[1], a1, b1, c1, c.x, c.y, std::fabs(double(arc->radius)));
    int chosen = -1;
    SYS_Point cand[2];
    for (int i = 0; i < n; ++i) {
        if (!mi_in_range(x[i], y[i]))
            continue;
        cand[i] = SYS_Point(SYS_Round(x[i]), SYS_Round(y[i]));
        if (!lc.IntPntArc(&cand[i], &p, &q, &c, arc->radius))
            continue;
        if (chosen < 0 || mi_sqdist(x[i], y[i], b) < mi_sqdist(x[chosen], y[chosen], b))
            chosen = i;
    }
    if (chosen < 0)
        return 0;
    *t = cand[chosen];
    return lc.IntPntArc(t, &p, &q, &c, arc->radius) == 2;
}

uint32_t mi_marks(const DBD_GeomPoint* p)
{
    DBD_MiscGeomData* m = DBM_Addr<DBD_MiscGeomData>(p->misc);
    DBD_MiscGraData* g = m ? m->GetGraPtr() : nullptr;
    return g ? g->GetMarks() : 0;
}

bool mi_mitre(const DBD_GeomPoint* p)
{
    return (mi_marks(p) & DBD_MARK_MITRE) != 0;
}

}  // namespace

int ODB_PolyGeomIter::AddCrnMitre(double factor, int mode)
{
    if (!m_parent || IsCircle() || !m_cur || m_cur == m_first)
        return kMitreNotApplicable;
    const int closing = m_cur == m_last;
    if (closing && !IsClosed())
        return kMitreNotApplicable;
    DBD_GeomPoint* bp = m_cur;
    DBD_GeomPoint* ap = m_cur - 1;
    DBD_GeomPoint* outStart = closing ? m_first : m_cur;  // start of the outgoing segment
    DBD_GeomPoint* cp = outStart + 1;
    if (mi_mitre(outStart) || mi_mitre(ap))
        return kMitreNotApplicable;
    const double s = std::fabs(static_cast<double>(m_parent->GetWidth()) * factor);
    if (s == 0)
        return kMitreNoSize;
    const SYS_Point A = ap->Get(), B = bp->Get(), C = cp->Get();
    if (mi_coincide(A, B) || mi_coincide(B, C) || mi_coincide(A, C))
        return kMitreDegenerate;
    const DBD_GeomArc* inArc = ArcOf(ap);
    const DBD_GeomArc* outArc = ArcOf(outStart);

    // Turn side: non-negative for a clockwise (right-hand) turn.
    double ix, iy, ox, oy;
    mi_direction(A, B, inArc, B, &ix, &iy);
    mi_direction(B, C, outArc, B, &ox, &oy);
    double turn;
    SAS_Low_Cross lc;
    if (!inArc && !outArc) {
        double a, b, c;
        lc.GetLine(A, B, &a, &b, &c);
        lc.Normalize(&a, &b, &c);
        turn = a * C.x + b * C.y + c;
    } else {
        turn = iy * ox - ix * oy;
    }
    const int clockwise = turn >= 0;
    const double d = clockwise ? s : -s;

    // Centre of the inscribed circle: where the two offsets meet.
    const MitreCurve inOff = mi_offset(lc, A, B, inArc, d);
    const MitreCurve outOff = mi_offset(lc, B, C, outArc, d);
    double x[2], y[2];
    const int n = mi_cross(lc, inOff, outOff, x, y);
    if (n == 0)
        return kMitreNoCentre;
    int pick = 0;
    if (!mi_in_range(x[0], y[0])) {
        if (n < 2 || !mi_in_range(x[1], y[1]))
            return kMitreNoCentre;
        pick = 1;
    } else if (n == 2 && mi_in_range(x[1], y[1])) {
        const double d0 = mi_sqdist(x[0], y[0], B), d1 = mi_sqdist(x[1], y[1], B);
        if (d1 >= s * s && d1 < d0)
            pick = 1;
    }
    const SYS_Point O(SYS_Round(x[pick]), SYS_Round(y[pick]));

    SYS_Point T1, T2;
    if (!mi_touch(lc, A, B, inArc, O, B, &T1))
        return kMitreNoTouchIn;
    if (!mi_touch(lc, B, C, outArc, O, B, &T2))
        return kMitreNoTouchOut;

    // T1 before B; B becomes T2 and keeps its misc record.
    InsBefore(T1);
    SetPoint(T2);
    if (closing) {
        RecordModifyData();
        m_first->x = T2.x;
        m_first->y = T2.y;
    }
    const long radius = SYS_Round(s);
    if (mode == 1)
        CreatePrevArc(O, clockwise ? -radius : radius);
    m_parent->SetMiscGraData(static_cast<int>(IndexOf(m_cur) - 1), DBD_MARK_MITRE, 1);
    return kMitreMade;
}

int ODB_PolyGeomIter::AddMitres(double factor, int mode)
{
    if (!m_parent || IsCircle() || !GetFirst())
        return 0;
    int all = 1;
    while (GetNext())
        if (AddCrnMitre(factor, mode) != kMitreMade)
            all = 0;
    return all;
}

void ODB_PolyGeomIter::DelCrnMitre()
{
    if (!m_parent || IsCircle() || !m_cur || m_cur == m_last || !mi_mitre(m_cur))
        return;
    DBD_GeomPoint* t1 = m_cur;
    DBD_GeomPoint* t2 = m_cur + 1;
    const int t1Closing = t1 == m_first;
    const int t2Closing = t2 == m_last;
    if ((t1Closing || t2Closing) && !IsClosed())
        return;
    if (t1Closing && m_last - m_first < 2)
        return;
    if (t2Closing && m_last - m_first < 2)
        return;
    DBD_GeomPoint* ap = t1Closing ? m_last - 1 : t1 - 1;
    DBD_GeomPoint* t2Start = t2Closing ? m_first : t2;  // start of the segment T2-D
    DBD_GeomPoint* dp = t2Start + 1;
    const SYS_Point A = ap->Get(), T1 = t1->Get(), T2 = t2->Get(), D = dp->Get();
    SAS_Low_Cross lc;
    const DBD_GeomArc* inArc = ArcOf(ap);
    const DBD_GeomArc* outArc = ArcOf(t2Start);
    const MitreCurve in = inArc ? mi_circle(inArc, inArc->radius) : mi_line(lc, A, T1, 0);
    const MitreCurve out = outArc ? mi_circle(outArc, outArc->radius) : mi_line(lc, T2, D, 0);
    double x[2], y[2];
    const int n = mi_cross(lc, in, out, x, y);
    const SYS_Point mid(T1.x / 2 + T2.x / 2, T1.y / 2 + T2.y / 2);
    int pick = -1;
    for (int i = 0; i < n; ++i) {
        if (!mi_in_range(x[i], y[i]))
            continue;
        if (pick < 0 || mi_sqdist(x[i], y[i], mid) < mi_sqdist(x[pick], y[pick], mid))
            pick = i;
    }
    if (pick < 0)
        return;
    const SYS_Point X(SYS_Round(x[pick]), SYS_Round(y[pick]));
    const long i1 = IndexOf(t1);
    m_parent->SetMiscGraData(static_cast<int>(i1), DBD_MARK_MITRE, 0);
    if (t1Closing) {
        RecordModifyData();
        m_first->x = m_last->x = X.x;
        m_first->y = m_last->y = X.y;
        m_cur = m_first + 1;
        return;
    }
    if (t2Closing) {
        RecordModifyData();
        m_first->x = m_last->x = X.x;
        m_first->y = m_last->y = X.y;
        DelCrn();
        m_cur = m_last;
        return;
    }
    SetNextPoint(X);
    DelCrn();
}

void ODB_PolyGeomIter::DelMitres()
{
    if (!m_parent || IsCircle())
        return;
    if (!GetFirst())
        return;
    do
        DelCrnMitre();
    while (GetNext());
}

// Segments are taken as the straight lines between their end points.
void ODB_PolyGeomIter::FindMitres(double factor)
{
    if (!m_parent || IsCircle() || m_last < m_first)
        return;
    const double s = std::fabs(static_cast<double>(m_parent->GetWidth()) * factor);
    if (s == 0)
        return;
    const int closed = IsClosed() && m_last - m_first >= 2;
    SAS_Low_Cross lc;
    for (DBD_GeomPoint* bp = m_first; bp < m_last; ++bp) {
        if (bp == m_first && !closed)
            continue;
        DBD_GeomPoint* ap = bp == m_first ? m_last - 1 : bp - 1;
        DBD_GeomPoint* cp = bp + 1;
        if (cp == m_last && !closed)
            continue;
        DBD_GeomPoint* dp = cp == m_last ? m_first + 1 : cp + 1;
        if (mi_mitre(ap) || mi_mitre(bp))
            continue;
        const SYS_Point A = ap->Get(), B = bp->Get(), C = cp->Get(), D = dp->Get();
        if (mi_coincide(A, B) || mi_coincide(C, D) || mi_coincide(B, C) || mi_coincide(A, D))
            continue;
        double l1[3], l2[3], l3[3];
        lc.GetOrthoLine(B.x, B.y, -(static_cast<double>(B.y) - A.y), static_cast<double>(B.x) - A.x);
        l1[0] = lc.GetA(), l1[1] = lc.GetB(), l1[2] = lc.GetC();
        lc.Normalize(&l1[0], &l1[1], &l1[2]);
        lc.GetOrthoLine(C.x, C.y, -(static_cast<double>(D.y) - C.y), static_cast<double>(D.x) - C.x);
        l2[0] = lc.GetA(), l2[1] = lc.GetB(), l2[2] = lc.GetC();
        lc.Normalize(&l2[0], &l2[1], &l2[2]);
        lc.GetOrthoLine((static_cast<double>(B.x) + C.x) / 2, (static_cast<double>(B.y) + C.y) / 2,
                        -(static_cast<double>(C.y) - B.y), static_cast<double>(C.x) - B.x);
        l3[0] = lc.GetA(), l3[1] = lc.GetB(), l3[2] = lc.GetC();
        lc.Normalize(&l3[0], &l3[1], &l3[2]);
        double x1, y1, x2, y2;
        if (!lc.IntLinLin(x1, y1, l1[0], l1[1], l1[2], l3[0], l3[1], l3[2]) ||
            !lc.IntLinLin(x2, y2, l2[0], l2[1], l2[2], l3[0], l3[1], l3[2]))
            continue;
        if (std::fabs(x1 - x2) >= kCoincide || std::fabs(y1 - y2) >= kCoincide)
            continue;
        if (std::sqrt(mi_sqdist(x1, y1, B)) > 2 * s)
            continue;
        const long f = IndexOf(m_first), l = IndexOf(m_last), c = IndexOf(m_cur), b = IndexOf(bp);
        m_parent->SetMiscGraData(static_cast<int>(b), DBD_MARK_MITRE, 1);
        Place(f, l, c);
        bp = At(b);
    }
}
