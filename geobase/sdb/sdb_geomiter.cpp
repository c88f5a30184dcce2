// The generic geometry iterator over a polygon's points or a circle's three
// corners, the crossing iterators narrowed to a range of points, and the
// polygon iterator's conversions from them and its readers of the owning
// record (container, text).
#include "sdb_geomiter.h"

#include <cmath>
#include <initializer_list>

#include "sas_lowcross.h"
#include "sdb_database.h"
#include "sdb_intnode.h"
#include "sdb_layer.h"
#include "sdb_string.h"
#include "sgu.h"

namespace {

constexpr double kTwoPi = 6.283185307179586476925;
constexpr double kArcEndError = 3.0;  // about twice an end's distance from its arc's circle, units
constexpr long kNearCentre = 4;       // closer to the centre's x a vertical line meets the arc at its top

long gi_labs(long v)
{
    return v < 0 ? -v : v;
}

long gi_round(double v)
{
    return static_cast<long>(v < 0 ? v - 0.5 : v + 0.5);
}

// 1 when a lies before b (smaller x, or equal x and smaller y), -1 after, 0
// when equal.
int gi_order(const SYS_Point& a, const SYS_Point& b)
{
    if (a.x != b.x)
        return a.x < b.x ? 1 : -1;
    if (a.y != b.y)
        return a.y < b.y ? 1 : -1;
    return 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Binding.

void ODB_GeomIter::Take(DBD_GeomHdr* h, long cur, int keep)
{
    m_hdr = nullptr;
    m_kind = kNone;
    m_first = 0;
    m_last = -1;
    m_cur = -1;
    if (!h || !h->GetDataRef())
        return;
    if (h->GetNodeType() == SGN_POLYGON) {
        const long n = h->GetPointCount();
        m_hdr = h;
        m_kind = kPoly;
        m_last = n - 1;
        if (n == 0)
            m_cur = -1;
        else if (!keep)
            m_cur = 0;
        else
            m_cur = cur < 0 ? -1 : (cur > n - 1 ? n - 1 : cur);
    } else if (h->GetNodeType() == SGN_CIRCLE) {
        m_hdr = h;
        m_kind = kCircle;
        m_last = 2;
        m_cur = keep && cur >= 0 && cur <= 2 ? cur : 0;
    }
}

void ODB_GeomIter::SetParent(const SYS_GeomNode* node)
{
    Take(node && node->IsGeomType() ? DBD_GeomHdr::FromNode(node) : nullptr, 0, 0);
}

ODB_GeomIter& ODB_GeomIter::operator=(const ODB_GeomIter& o)
{
    if (this != &o)
        Take(o.m_hdr, o.m_cur, 1);
    return *this;
}

ODB_GeomIter& ODB_GeomIter::operator=(const ODB_PolyGeomIter& o)
{
    DBD_GeomHdr* h = o.GetParent();
    const int circle = h && h->GetNodeType() == SGN_CIRCLE;
    Take(h, h && o.IsValid() && !circle ? o.GetCurentId() : -1, !circle);
    return *this;
}

ODB_GeomIter& ODB_GeomIter::operator=(const ODB_PolyCrossIter& o)
{
    return *this = static_cast<const ODB_PolyGeomIter&>(o);
}

ODB_GeomIter& ODB_GeomIter::operator=(const ODB_GeomCrossIter& o)
{
    Take(o.m_hdr, o.m_cur, 1);
    return *this;
}

void ODB_GeomIter::Invalidate()
{
    m_hdr = nullptr;
    m_kind = kNone;
    m_cur = -1;
}

ODB_PolyGeomIter ODB_GeomIter::Poly() const
{
    return ODB_PolyGeomIter(*this);
}

void ODB_GeomIter::Back(const ODB_PolyGeomIter& p)
{
    const long n = m_hdr->GetPointCount();
    m_cur = p.IsValid() ? p.GetCurentId() : -1;
    m_last = n - 1;
    if (m_first > m_last + 1)
        m_first = m_last + 1;
}

// ---------------------------------------------------------------------------
// Moving.

int ODB_GeomIter::GetFirst()
{
    if (!m_kind)
        return 0;
    if (m_last < m_first) {
        m_cur = -1;
        return 0;
    }
    m_cur = m_first;
    return 1;
}

int ODB_GeomIter::GetLast()
{
    if (m_cur < 0)
        return 0;
    m_cur = m_last;
    return 1;
}

int ODB_GeomIter::GetNext()
{
    if (m_cur < 0 || m_cur >= m_last)
        return 0;
    ++m_cur;
    return 1;
}

int ODB_GeomIter::GetPrev()
{
    if (m_cur < 0 || m_cur <= m_first)
        return 0;
    --m_cur;
    return 1;
}

int ODB_GeomIter::GetFirstSeg()
{
    if (!m_kind || m_last <= m_first)
        return 0;
    m_cur = m_first;
    return 1;
}

int ODB_GeomIter::GetLastSeg()
{
    if (m_cur < 0 || m_last <= m_first)
        return 0;
    m_cur = m_last - 1;
    return 1;
}

int ODB_GeomIter::GetNextSeg()
{
    if (m_cur < 0 || m_cur + 1 >= m_last)
        return 0;
    ++m_cur;
    return 1;
}

int ODB_GeomIter::GoTo(long n, long m)
{
    const long t = n + m;
    if (m_cur < 0 || t < m_first || t > m_last)
        return 0;
    m_cur = t;
    return 1;
}

int ODB_GeomIter::GoToSeg(long n, long m)
{
    const long t = n + m;
    if (m_cur < 0 || t < m_first || t >= m_last)
        return 0;
    m_cur = t;
    return 1;
}

int ODB_GeomIter::GoTo(const SYS_GeomNode* node, long n, long m)
{
    SetParent(node);
    return GoTo(n, m);
}

int ODB_GeomIter::GoToSeg(const SYS_GeomNode* node, long n, long m)
{
    SetParent(node);
    return GoToSeg(n, m);
}

int ODB_GeomIter::GetFirstId(long* id) const
{
    if (m_cur < 0)
        return 0;
    *id = m_first;
    return 1;
}

int ODB_GeomIter::GetLastId(long* id) const
{
    if (m_cur < 0)
        return 0;
    *id = m_last;
    return 1;
}

int ODB_GeomIter::GetNextId(long* id) const
{
    if (m_cur < 0 || m_cur >= m_last)
        return 0;
    *id = m_cur + 1;
    return 1;
}

int ODB_GeomIter::GetPrevId(long* id) const
{
    if (m_cur < 0 || m_cur <= m_first)
        return 0;
    *id = m_cur - 1;
    return 1;
}

long ODB_GeomIter::GetPointCount() const
{
    if (m_kind == kCircle)
        return 3;
    return m_kind == kPoly && m_cur >= 0 ? m_hdr->GetPointCount() : 0;
}

// ---------------------------------------------------------------------------
// Points and arcs.

int ODB_GeomIter::PointAt(long i, SYS_Point* p) const
{
    if (m_kind == kCircle) {
        if (i < 0 || i > 2)
            return 0;
        *p = Circle()->GetCorner(i);
        return 1;
    }
    if (m_kind != kPoly || i < 0 || i >= m_hdr->GetPointCount())
        return 0;
    *p = m_hdr->GetPoint(i)->Get();
    return 1;
}

SYS_Point ODB_GeomIter::PointAt(long i) const
{
    SYS_Point p(0, 0);
    PointAt(i, &p);
    return p;
}

SYS_Point* ODB_GeomIter::PointPtr(long i) const
{
    if (m_kind != kPoly || i < 0 || i >= m_hdr->GetPointCount())
        return nullptr;
    return reinterpret_cast<SYS_Point*>(m_hdr->GetPoint(i));
}

void ODB_GeomIter::SetPoint(const SYS_Point& p)
{
    if (m_kind != kPoly || m_cur < 0)
        return;
    ODB_PolyGeomIter it = Poly();
    it.SetPoint(p);
    Back(it);
}

void ODB_GeomIter::SetPrevPoint(const SYS_Point& p)
{
    if (m_kind != kPoly || m_cur <= m_first)
        return;
    ODB_PolyGeomIter it = Poly();
    it.SetPrevPoint(p);
    Back(it);
}

void ODB_GeomIter::SetNextPoint(const SYS_Point& p)
{
    if (m_kind != kPoly || m_cur < 0 || m_cur >= m_last)
        return;
    ODB_PolyGeomIter it = Poly();
    it.SetNextPoint(p);
    Back(it);
}

int ODB_GeomIter::HasArcs() const
{
    return m_kind == kPoly && m_hdr->HasArcs();
}

long ODB_GeomIter::GetArcCount() const
{
    return m_kind == kPoly ? m_hdr->GetArcCount() : 0;
}

int ODB_GeomIter::IsArc() const
{
    if (m_kind == kCircle)
        return m_cur != 2;
    return m_kind == kPoly && m_cur >= 0 && m_hdr->GetArc(m_cur) != nullptr;
}

int ODB_GeomIter::IsPrevArc() const
{
    if (m_kind == kCircle)
        return m_cur != 0;
    return m_kind == kPoly && m_cur > m_first && m_hdr->GetArc(m_cur - 1) != nullptr;
}

int ODB_GeomIter::ArcAt(long i, SYS_Point* centre, long* r) const
{
    if (m_kind == kCircle) {
        if (i < 0 || i > 1)
            return 0;
        if (centre)
            *centre = Circle()->GetCenter();
        if (r)
            *r = Circle()->GetRadius();
        return 1;
    }
    if (m_kind != kPoly || i < 0 || i >= m_hdr->GetPointCount())
        return 0;
    const DBD_GeomArc* a = m_hdr->GetArc(i);
    if (!a)
        return 0;
    if (centre)
        *centre = a->GetCenter();
    if (r)
        *r = a->radius;
    return 1;
}

int ODB_GeomIter::GetArc(int dir, SYS_Point* centre, long* r) const
{
    if (dir == -1)
        return GetPrevArc(centre, r);
    if (dir == 1)
        return GetArc(centre, r);
    return 0;
}

SYS_Point ODB_GeomIter::GetArcCenter() const
{
    if (m_kind == kCircle)
        return Circle()->GetCenter();
    SYS_Point c(0, 0);
    ArcAt(m_cur, &c, nullptr);
    return c;
}

long ODB_GeomIter::GetArcRadius() const
{
    if (m_kind == kCircle)
        return Circle()->GetRadius();
    long r = 0;
    ArcAt(m_cur, nullptr, &r);
    return r;
}

void ODB_GeomIter::SetArc(const SYS_Point& centre, long r)
{
    if (m_kind == kCircle) {
        if (m_cur != 2)
            Circle()->SetCircle(centre, r);
        return;
    }
    if (!IsArc())
        return;
    ODB_PolyGeomIter it = Poly();
    it.SetArc(centre, r);
    Back(it);
}

void ODB_GeomIter::SetArcCenter(const SYS_Point& centre)
{
    if (m_kind == kCircle) {
        if (m_cur != 2)
            Circle()->SetCenter(centre);
        return;
    }
    if (!IsArc())
        return;
    ODB_PolyGeomIter it = Poly();
    it.SetArcCenter(centre);
    Back(it);
}

void ODB_GeomIter::SetArcRadius(long r)
{
    if (m_kind == kCircle) {
        if (m_cur != 2)
            Circle()->SetRadius(r);
        return;
    }
    if (!IsArc())
        return;
    ODB_PolyGeomIter it = Poly();
    it.SetArcRadius(r);
    Back(it);
}

void ODB_GeomIter::CreateArc(const SYS_Point& centre, long r)
{
    if (m_kind == kCircle) {
        Circle()->SetCircle(centre, r);
        return;
    }
    if (m_kind != kPoly || m_cur < 0)
        return;
    ODB_PolyGeomIter it = Poly();
    it.CreateArc(centre, r);
    Back(it);
}

void ODB_GeomIter::DelArc()
{
    if (m_kind != kPoly || m_cur < 0)
        return;
    ODB_PolyGeomIter it = Poly();
    it.DelArc();
    Back(it);
}

int ODB_GeomIter::GetCircle(SYS_Point* centre, long* r) const
{
    if (m_kind != kCircle)
        return 0;
    *centre = Circle()->GetCenter();
    *r = Circle()->GetRadius();
    return 1;
}

SYS_Point ODB_GeomIter::GetCircleCenter() const
{
    return m_kind == kCircle ? Circle()->GetCenter() : SYS_Point(0, 0);
}

long ODB_GeomIter::GetCircleRadius() const
{
    return m_kind == kCircle ? Circle()->GetRadius() : 0;
}

void ODB_GeomIter::SetCircleCenter(const SYS_Point& c)
{
    if (m_kind == kCircle)
        Circle()->SetCenter(c);
}

void ODB_GeomIter::SetCircleRadius(long r)
{
    if (m_kind == kCircle)
        Circle()->SetRadius(r);
}

void ODB_GeomIter::SetCircle(const SYS_Point& c, long r)
{
    if (m_kind == kCircle)
        Circle()->SetCircle(c, r);
}

int ODB_GeomIter::GetNextDir() const
{
    if (m_kind == kCircle)
        return m_cur == 0 ? 1 : m_cur == 1 ? -1 : 0;
    if (m_kind != kPoly || m_cur < 0 || m_cur >= m_last)
        return 0;
    return gi_order(PointAt(m_cur), PointAt(m_cur + 1));
}

int ODB_GeomIter::GetPrevDir() const
{
    if (m_kind == kCircle)
        return m_cur == 1 ? 1 : m_cur == 2 ? -1 : 0;
    if (m_kind != kPoly || m_cur <= m_first)
        return 0;
    return gi_order(PointAt(m_cur - 1), PointAt(m_cur));
}

// ---------------------------------------------------------------------------
// Editing: the polygon iterator's operations on this position.

#define GI_EDIT(name, ...)                \
    if (m_kind != kPoly)                  \
        return;                           \
    ODB_PolyGeomIter it = Poly();         \
    it.name(__VA_ARGS__);                 \
    Back(it)

void ODB_GeomIter::InsBefore(const SYS_Point& p)
{
    GI_EDIT(InsBefore, p);
}

void ODB_GeomIter::InsAfterCrn(const SYS_Point& p)
{
    GI_EDIT(InsAfterCrn, p);
}

void ODB_GeomIter::InsAfterSeg(const SYS_Point& p)
{
    GI_EDIT(InsAfterSeg, p);
}

void ODB_GeomIter::AddCrnToTail(const SYS_Point& p)
{
    GI_EDIT(AddCrnToTail, p);
}

void ODB_GeomIter::AddArcCrnToTail(const SYS_Point& centre, long r, const SYS_Point& end)
{
    GI_EDIT(AddArcCrnToTail, centre, r, end);
}

void ODB_GeomIter::DelBefore()
{
    GI_EDIT(DelBefore);
}

void ODB_GeomIter::DelAfterCrn()
{
    GI_EDIT(DelAfterCrn);
}

void ODB_GeomIter::DelAfterSeg()
{
    GI_EDIT(DelAfterSeg);
}

void ODB_GeomIter::DelCrn()
{
    GI_EDIT(DelCrn);
}

void ODB_GeomIter::Move(const SYS_Point& offset)
{
    if (!m_kind)
        return;
    ODB_PolyGeomIter it = Poly();
    it.Move(offset);
    if (m_kind == kPoly)
        Back(it);
}

void ODB_GeomIter::MoveSeg(const SYS_Point& offset)
{
    if (!m_kind)
        return;
    ODB_PolyGeomIter it = Poly();
    it.MoveSeg(offset);
    if (m_kind == kPoly)
        Back(it);
}

#undef GI_EDIT

void ODB_GeomIter::Invert(long from, long to)
{
    if (m_kind == kPoly)
        static_cast<DB_Poly*>(m_hdr)->Invert(from, to);
}

int ODB_GeomIter::MakeMonoArcs()
{
    if (m_kind != kPoly || m_cur < 0)
        return 0;
    ODB_PolyGeomIter it = Poly();
    const int r = it.MakeMonoArcs();
    Back(it);
    return r;
}

void ODB_GeomIter::MakeAllMonoArcs()
{
    if (m_kind != kPoly)
        return;
    const long keep = m_cur;
    ODB_PolyGeomIter it = Poly();
    it.MakeAllMonoArcs();
    Back(it);
    if (keep >= 0 && keep <= m_last)
        m_cur = keep;
}

// ---------------------------------------------------------------------------
// Flags and marks.

int ODB_GeomIter::IsClosed() const
{
    if (m_kind == kCircle)
        return 1;
    if (m_kind != kPoly || m_hdr->GetPointCount() < 2)
        return 0;
    return m_hdr->GetFirstPoint()->Get() == m_hdr->GetLastPoint()->Get();
}

unsigned long ODB_GeomIter::GetGraFlag() const
{
    return m_kind == kPoly && m_cur >= 0 ? Poly().GetGraFlag() : 0;
}

int ODB_GeomIter::SetPartGraFlag(unsigned long mask, int on, int ends)
{
    if (m_kind != kPoly)
        return 1;
    ODB_PolyGeomIter it = Poly();
    const int r = it.SetPartGraFlag(mask, on, ends);
    Back(it);
    return r;
}

int ODB_GeomIter::GetContainer(ODB_Container* container) const
{
    return m_hdr ? m_hdr->GetParentContainer(container) : 0;
}

SYS_Position ODB_GeomIter::GetTextPosition() const
{
    return Poly().GetTextPosition();
}

// ---------------------------------------------------------------------------
// Measures, dumps and drawing.

double ODB_GeomIter::GetLength()
{
    if (m_kind == kCircle)
        return static_cast<double>(gi_labs(Circle()->GetRadius())) * kTwoPi;
    if (m_kind != kPoly || m_cur < 0)
        return 0.0;
    SAS_Low_Cross lc;
    lc.SetEps(SAS_Low_Cross::kIntEps);
    double length = 0.0;
    for (; m_cur < m_last; ++m_cur) {
        const SYS_Point a = PointAt(m_cur), b = PointAt(m_cur + 1);
        if (const DBD_GeomArc* arc = m_hdr->GetArc(m_cur)) {
            const SYS_Point c = arc->GetCenter();
            double start = 0.0, sweep = 0.0;
            lc.GetAngles(start, sweep, &c, arc->radius, &a, &b);
            length += std::fabs(static_cast<double>(arc->radius) * sweep);
        } else {
            length += lc.GetLength(&a, &b);
        }
    }
    return length;
}

int ODB_GeomIter::IsArcValid() const
{
    if (m_kind == kPoly)
        return Poly().IsArcValid();
    if (m_kind != kCircle || m_cur < 0 || m_cur > 1)
        return 0;
    const SYS_Point c = Circle()->GetCenter();
    const double r = static_cast<double>(Circle()->GetRadius());
    for (long i : {m_cur, m_cur + 1}) {
        double sq = 0.0;
        SGU::SQGetDistP_P(PointAt(i), c, &sq);
        if (r == 0.0 || std::fabs(sq - r * r) / std::fabs(r) > kArcEndError)
            return 0;
    }
    return 1;
}

int ODB_GeomIter::GetYMinMax_for_x(long x, long* ymin, long* ymax) const
{
    if (m_kind == kPoly)
        return m_cur >= 0 && m_cur < m_last ? Poly().GetYMinMax_for_x(x, ymin, ymax) : 0;
    if (m_kind != kCircle || m_cur < 0 || m_cur > 1)
        return 0;
    const SYS_Point P = PointAt(m_cur), Q = PointAt(m_cur + 1);
    int n = 0;
    if (P.x == x) {
        *ymin = *ymax = P.y;
        n = 1;
    }
    if (Q.x == x) {
        if (!n) {
            *ymin = *ymax = Q.y;
        } else {
            *ymin = Q.y < *ymin ? Q.y : *ymin;
            *ymax = Q.y > *ymax ? Q.y : *ymax;
        }
        ++n;
    }
    if (n == 2)
        return 2;
    const SYS_Point c = Circle()->GetCenter();
    const long r = Circle()->GetRadius(), R = gi_labs(r);
    if (gi_labs(x - c.x) > R + kNearCentre)
        return 0;
    if (!((P.x < x && x < Q.x) || (Q.x < x && x < P.x)))
        return n;
    long h = R;
    if (gi_labs(c.x - x) >= kNearCentre) {
        const double g = static_cast<double>(x - c.x + r) * static_cast<double>(c.x - x + r);
        h = gi_round(std::sqrt(g < 0 ? 0.0 : g));
    }
    const bool above = (P.x < Q.x && r < 0) || (P.x > Q.x && r > 0);
    *ymin = *ymax = above ? c.y + h : c.y - h;
    return 1;
}

void ODB_GeomIter::DumpObject(FILE* file) const
{
    if (m_kind == kPoly) {
        ODB_PolyGeomIter it = Poly();
        it.GetFirst();
        it.DumpObject(file);
        return;
    }
    if (m_kind != kCircle) {
        std::fputs("Invalid or Empty segment\n", file);
        return;
    }
    const SYS_Point c = Circle()->GetCenter();
    const long r = Circle()->GetRadius();
    for (int k = 0; k < 2; ++k) {
        const SYS_Point a = PointAt(k), b = PointAt(k + 1);
        std::fprintf(file, "SEG %d\t", k);
        std::fprintf(file, "(%d,%d ", a.x, a.y);
        std::fprintf(file, "%d,%d) ", b.x, b.y);
        std::fprintf(file, "ARC(C:%d,%d R:%ld)", c.x, c.y, r);
        std::fputs("\n", file);
    }
}

void ODB_GeomIter::Draw() const
{
    if (!m_hdr)
        return;
    if (DBS_Database* db = m_hdr->GetDB())
        db->Draw(*this);
}

void ODB_GeomIter::DrawObject() const
{
    if (m_hdr)
        static_cast<DB_Poly*>(m_hdr)->Draw();
}

// ---------------------------------------------------------------------------
// Crossing iterators.

void ODB_PolyCrossIter::CopyRange(const ODB_PolyCrossIter& o)
{
    m_parent = o.m_parent;
    m_first = o.m_first;
    m_last = o.m_last;
    m_cur = o.m_cur;
}

ODB_PolyCrossIter& ODB_PolyCrossIter::operator=(const ODB_GeomCrossIter& o)
{
    Rebind(o.GetParent(), -1);
    if (!m_parent)
        return *this;
    if (o.GetKind() == ODB_GeomIter::kPoly)
        Place(o.GetFirstIndex(), o.GetLastIndex(), o.GetCurentId());
    else
        Rebind(m_parent, 0);
    return *this;
}

void ODB_PolyCrossIter::SetBegId(long id)
{
    if (!m_parent)
        return;
    m_first = At(id);
    if (m_first > m_last)
        m_cur = nullptr;
    else if (!m_cur || m_cur < m_first)
        m_cur = m_first;
}

void ODB_PolyCrossIter::SetEndId(long id)
{
    if (!m_parent)
        return;
    m_last = At(id == -1 ? m_parent->GetPointCount() - 1 : id);
    if (m_first > m_last) {
        m_cur = nullptr;
        return;
    }
    if (m_cur && m_cur > m_last)
        m_cur = m_last;
    if (!m_cur)
        m_cur = m_first;
}

void ODB_GeomCrossIter::TakeRange(DBD_GeomHdr* h, long first, long last, long cur, int circleFields)
{
    Take(h, 0, 0);
    if (m_kind == kPoly || (m_kind == kCircle && circleFields)) {
        m_first = first;
        m_last = last;
        m_cur = cur;
    }
}

ODB_GeomCrossIter& ODB_GeomCrossIter::operator=(const ODB_PolyGeomIter& o)
{
    long first = 0, last = -1;
    const int valid = o.GetFirstId(&first) && o.GetLastId(&last);
    DBD_GeomHdr* h = o.GetParent();
    if (!valid && h && h->GetNodeType() == SGN_POLYGON)
        last = h->GetPointCount() - 1;
    TakeRange(h, first, last, valid ? o.GetCurentId() : -1, 0);
    return *this;
}

ODB_GeomCrossIter& ODB_GeomCrossIter::operator=(const ODB_PolyCrossIter& o)
{
    DBD_GeomHdr* h = o.GetParent();
    TakeRange(h, o.GetBegId(), o.GetEndId(), o.IsValid() ? o.GetCurentId() : -1, 0);
    return *this;
}

void ODB_GeomCrossIter::SetBegId(long id)
{
    if (m_kind == kCircle) {
        m_first = id;
        if (id > m_last || m_cur < id)
            m_cur = id;
        return;
    }
    if (m_kind != kPoly)
        return;
    m_first = id;
    if (m_first > m_last)
        m_cur = -1;
    else if (m_cur < 0 || m_cur < m_first)
        m_cur = m_first;
}

void ODB_GeomCrossIter::SetEndId(long id)
{
    if (m_kind == kCircle) {
        m_last = id == -1 ? 2 : id;
        if (m_cur > m_last)
            m_cur = m_last;
        return;
    }
    if (m_kind != kPoly)
        return;
    m_last = id == -1 ? m_hdr->GetPointCount() - 1 : id;
    if (m_first > m_last) {
        m_cur = -1;
        return;
    }
    if (m_cur > m_last)
        m_cur = m_last;
    if (m_cur < 0)
        m_cur = m_first;
}

int ODB_GeomCrossIter::IsStartArc() const
{
    if (m_kind == kCircle)
        return m_first < m_last;
    return m_kind == kPoly && m_first >= 0 && m_first < m_hdr->GetPointCount() && m_hdr->GetArc(m_first) != nullptr;
}

int ODB_GeomCrossIter::IsEndArc() const
{
    if (m_kind == kCircle)
        return m_first < m_last;
    return m_kind == kPoly && m_last > m_first && m_hdr->GetArc(m_last - 1) != nullptr;
}

// ---------------------------------------------------------------------------
// The polygon iterator's conversions and its readers of the owning record.

ODB_PolyGeomIter::ODB_PolyGeomIter(const ODB_GeomIter& g)
{
    Rebind(g.GetParent(), g.GetKind() == ODB_GeomIter::kPoly ? g.GetCurentId() : 0);
}

ODB_PolyGeomIter& ODB_PolyGeomIter::operator=(const ODB_GeomIter& g)
{
    Rebind(g.GetParent(), g.GetKind() == ODB_GeomIter::kPoly ? g.GetCurentId() : 0);
    return *this;
}

ODB_PolyGeomIter& ODB_PolyGeomIter::operator=(const ODB_GeomCrossIter& g)
{
    return *this = static_cast<const ODB_GeomIter&>(g);
}

DBD_TextParent* ODB_PolyGeomIter::GetParentText() const
{
    if (!m_parent || !m_parent->IsText())
        return nullptr;
    SYS_GeomNode* owner = m_parent->GetOwnerNode();
    return owner ? DBD_TextParent::FromGeomParent(static_cast<DBD_GeomParent*>(owner)) : nullptr;
}

void ODB_PolyGeomIter::GetText(SYS_String* text) const
{
    DBD_TextParent* t = GetParentText();
    *text = SYS_String(t ? t->GetName() : "");
}

long ODB_PolyGeomIter::GetTextHeight() const
{
    DBD_TextParent* t = GetParentText();
    return t ? t->GetStringHeight() : 0;
}

long ODB_PolyGeomIter::GetTextWidth() const
{
    DBD_TextParent* t = GetParentText();
    return t ? t->GetStringWidth() : 0;
}

SYS_Point ODB_PolyGeomIter::GetTextOrigin() const
{
    DBD_TextParent* t = GetParentText();
    return t ? t->GetStringOrigin() : SYS_Point(0, 0);
}

SYS_Position ODB_PolyGeomIter::GetTextPosition() const
{
    DBD_TextParent* t = GetParentText();
    return t ? t->GetStringPosition() : SYS_Position();
}

int ODB_PolyGeomIter::GetContainer(ODB_Container* container) const
{
    return m_parent ? m_parent->GetParentContainer(container) : 0;
}

unsigned long ODB_PolyGeomIter::NodeGraFlag(long id) const
{
    ODB_Container c;
    if (!GetContainer(&c) || !c.IsValid())
        return 0;
    return c->GetGraFlag(id);
}

// ---------------------------------------------------------------------------
// Walking a layer's geometries of one type with a generic iterator.

int DBL_Layer::GetNextGeomIter(ODB_GeomIter* it, long type) const
{
    DBD_GeomHdr* n = GetNextGeom(it->GetParent(), type);
    if (!n) {
        it->Invalidate();
        return 0;
    }
    it->SetParent(&n->GetNode());
    return it->IsValid();
}
