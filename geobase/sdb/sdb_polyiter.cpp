// Polygon iterator: binding, navigation, point and arc access, record
// attributes, point marks, single-point and range editing, directions and
// segment classes. Positions are addresses in the record's point array;
// every edit takes their indices, calls the record primitive (which may move
// the array while journalling it) and rebuilds them.
#include "sdb_polyiter.h"

#include <cstdlib>

#include "sdb_intnode.h"

namespace {

// Insert takes offsets and sizes in bytes and needs this factor, whereas Delete takes an index and
// a count of points.
constexpr long kItem = 12;  // bytes of a point entry

// Bits of the header flag word that belong to the record's journalling and
// life, not to its shape: a copy of another record's flags keeps its own.
constexpr uint32_t kOwnHeaderBits = 0x1F;

long pi_labs(long v)
{
    return v < 0 ? -v : v;
}

// Order of a against b by x, then y.
int pi_order(const DBD_GeomPoint* a, const DBD_GeomPoint* b)
{
    if (a->x != b->x)
        return a->x > b->x ? 1 : -1;
    if (a->y != b->y)
        return a->y > b->y ? 1 : -1;
    return 0;
}

}  // namespace

DBD_GeomArc* ODB_PolyGeomIter::ArcOf(const DBD_GeomPoint* p)
{
    DBD_MiscGeomData* m = DBM_Addr<DBD_MiscGeomData>(p->misc);
    return m ? m->GetArc() : nullptr;
}

// ---------------------------------------------------------------------------
// Binding.

void ODB_PolyGeomIter::Rebind(DBD_GeomHdr* parent, long cur)
{
    // A record without data is treated like no record, so a set m_parent implies that there is a
    // block to point into.
    m_parent = parent && parent->GetDataRef() ? parent : nullptr;
    if (!m_parent) {
        m_first = m_last = m_cur = nullptr;
        return;
    }
    const long n = m_parent->GetPointCount();
    if (cur >= n)
        cur = n - 1;
    // An empty record gives the range 0..-1, with m_last one entry before m_first and no current
    // point. The comparison m_last < m_first is the test for an empty range throughout.
    Place(0, n - 1, n ? cur : -1);
}

// Turns indices into addresses from the present start of the array. Edits save their indices
// before calling the record and come here afterwards, because addresses taken earlier may no
// longer be valid. A negative cur means no current point.
void ODB_PolyGeomIter::Place(long first, long last, long cur)
{
    DBD_GeomPoint* base = Base();
    m_first = base + first;
    m_last = base + last;
    m_cur = cur < 0 ? nullptr : base + cur;
}

// Binds to the same record as o and takes over its current index, but the range becomes the whole
// record whatever range o had.
ODB_PolyGeomIter& ODB_PolyGeomIter::operator=(const ODB_PolyGeomIter& o)
{
    if (this != &o)
        Rebind(o.m_parent, o.m_cur ? o.IndexOf(o.m_cur) : -1);
    return *this;
}

// Any other node type, or a null node, unbinds the iterator. Otherwise it stands on the first
// point, if there is one.
void ODB_PolyGeomIter::SetParent(const SYS_GeomNode* node)
{
    DBD_GeomHdr* h = nullptr;
    if (node && (node->GetGeomType() == SGN_CIRCLE || node->GetGeomType() == SGN_POLYGON ||
                 node->GetGeomType() == SGN_GROUP))
        h = DBD_GeomHdr::FromNode(node);
    Rebind(h, 0);
}

// The binding changes even when the position is refused. The iterator then stays on the first
// point of the new node and 0 is returned.
int ODB_PolyGeomIter::GoTo(const SYS_GeomNode* node, const long& id, long offset)
{
    SetParent(node);
    return GoTo(id, offset);
}

int ODB_PolyGeomIter::GoToSeg(const SYS_GeomNode* node, const long& id, long offset)
{
    SetParent(node);
    return GoToSeg(id, offset);
}

// Has to come before any write through m_cur or its neighbours, and those addresses must be read
// again afterwards. The range and the current index stay the same.
int ODB_PolyGeomIter::RecordModifyData()
{
    if (!m_parent)
        return 0;
    const long f = IndexOf(m_first), l = IndexOf(m_last), c = IndexOf(m_cur);
    const int r = m_parent->RecordModifyData(0);
    Place(f, l, c);
    return r;
}

// ---------------------------------------------------------------------------
// Navigation.

int ODB_PolyGeomIter::GetFirst()
{
    // Does not need a current point, unlike GetLast and GoTo, so it is the way back into a range
    // after current has become none.
    if (!m_parent)
        return 0;
    if (m_last < m_first) {
        m_cur = nullptr;
        return 0;
    }
    m_cur = m_first;
    return 1;
}

// A segment is named by its start point, so the range needs at least two points. On failure
// current stays where it was.
int ODB_PolyGeomIter::GetFirstSeg()
{
    if (!m_parent || m_last <= m_first)
        return 0;
    m_cur = m_first;
    return 1;
}

int ODB_PolyGeomIter::GetNext()
{
    if (!m_cur || m_cur == m_last)
        return 0;
    ++m_cur;
    return 1;
}

// Stops at the last segment, not at the last point. In a range 0..4 the segments start at 0..3, so
// a call at index 3 returns 0 without moving.
int ODB_PolyGeomIter::GetNextSeg()
{
    if (!m_cur || m_cur + 1 >= m_last)
        return 0;
    ++m_cur;
    return 1;
}

int ODB_PolyGeomIter::GetPrev()
{
    if (!m_cur || m_cur == m_first)
        return 0;
    --m_cur;
    return 1;
}

int ODB_PolyGeomIter::GetLast()
{
    if (!m_cur)
        return 0;
    m_cur = m_last;
    return 1;
}

int ODB_PolyGeomIter::GetLastSeg()
{
    if (!m_cur || m_first == m_last)
        return 0;
    m_cur = m_last - 1;
    return 1;
}

// The index is id + offset in the whole record, but it must lie within the iterator's range.
// Outside it the current point is kept.
int ODB_PolyGeomIter::GoTo(const long& id, long offset)
{
    if (!m_cur)
        return 0;
    const long i = id + offset;
    if (i < IndexOf(m_first) || i > IndexOf(m_last))
        return 0;
    m_cur = At(i);
    return 1;
}

int ODB_PolyGeomIter::GoToSeg(const long& id, long offset)
{
    if (!m_cur)
        return 0;
    const long i = id + offset;
    // The last point starts no segment and is refused here. In a range 0..4, index 4 is valid for
    // GoTo but not for GoToSeg.
    if (i < IndexOf(m_first) || i >= IndexOf(m_last))
        return 0;
    m_cur = At(i);
    return 1;
}

// ---------------------------------------------------------------------------
// Indices and points.

int ODB_PolyGeomIter::GetPrevId(long* id) const
{
    if (!m_cur || m_cur == m_first)
        return 0;
    *id = IndexOf(m_cur) - 1;
    return 1;
}

int ODB_PolyGeomIter::GetNextId(long* id) const
{
    if (!m_cur || m_cur == m_last)
        return 0;
    *id = IndexOf(m_cur) + 1;
    return 1;
}

int ODB_PolyGeomIter::GetFirstId(long* id) const
{
    if (!m_cur)
        return 0;
    *id = IndexOf(m_first);
    return 1;
}

int ODB_PolyGeomIter::GetLastId(long* id) const
{
    if (!m_cur)
        return 0;
    *id = IndexOf(m_last);
    return 1;
}

int ODB_PolyGeomIter::GetPoint(SYS_Point* p) const
{
    if (!m_cur)
        return 0;
    *p = m_cur->Get();
    return 1;
}

int ODB_PolyGeomIter::GetPrevPoint(SYS_Point* p) const
{
    if (!m_cur || m_cur == m_first)
        return 0;
    *p = (m_cur - 1)->Get();
    return 1;
}

int ODB_PolyGeomIter::GetNextPoint(SYS_Point* p) const
{
    if (!m_cur || m_cur == m_last)
        return 0;
    *p = (m_cur + 1)->Get();
    return 1;
}

// Needs a current point. Only the coordinates are written, so arcs meeting at this point keep
// their centre and radius.
void ODB_PolyGeomIter::SetPoint(const SYS_Point& p)
{
    RecordModifyData();
    m_cur->x = p.x;
    m_cur->y = p.y;
}

// The caller must be past the first point of the range; unlike GetPrevPoint, this does not test
// for it.
void ODB_PolyGeomIter::SetPrevPoint(const SYS_Point& p)
{
    RecordModifyData();
    (m_cur - 1)->x = p.x;
    (m_cur - 1)->y = p.y;
}

// The caller must be before the last point of the range, as there is no test here.
void ODB_PolyGeomIter::SetNextPoint(const SYS_Point& p)
{
    RecordModifyData();
    (m_cur + 1)->x = p.x;
    (m_cur + 1)->y = p.y;
}

// ---------------------------------------------------------------------------
// Arcs.

int ODB_PolyGeomIter::GetArc(SYS_Point* centre, long* radius) const
{
    // Either output may be null when the caller needs just the other, or only wants to know
    // whether the segment is an arc.
    const DBD_GeomArc* a = m_cur ? ArcOf(m_cur) : nullptr;
    if (!a)
        return 0;
    if (centre)
        *centre = a->GetCenter();
    if (radius)
        *radius = a->radius;
    return 1;
}

// The segment that ends at the current point is described by the record of the point before it.
int ODB_PolyGeomIter::GetPrevArc(SYS_Point* centre, long* radius) const
{
    const DBD_GeomArc* a = m_cur && m_cur != m_first ? ArcOf(m_cur - 1) : nullptr;
    if (!a)
        return 0;
    if (centre)
        *centre = a->GetCenter();
    if (radius)
        *radius = a->radius;
    return 1;
}

// Here 1 means the segment leaving the current point and -1 the one arriving. MakeArc, DropArc and
// WriteArc instead take an offset from the current point, 0 or -1, so the two kinds of argument
// must not be mixed.
int ODB_PolyGeomIter::GetArc(const int& which, SYS_Point* centre, long* radius) const
{
    if (which == 1)
        return GetArc(centre, radius);
    if (which == -1)
        return GetPrevArc(centre, radius);
    return 0;
}

void ODB_PolyGeomIter::MakeArc(int which, const SYS_Point& centre, long radius)
{
    const long f = IndexOf(m_first), l = IndexOf(m_last), c = IndexOf(m_cur);
    const long i = c + which;
    m_parent->SetMiscArcData(static_cast<int>(i), 1);
    // Restores the addresses before ArcOf reads the point, since attaching the record may have
    // moved the array. Without an arc record the segment stays straight.
    Place(f, l, c);
    if (DBD_GeomArc* a = ArcOf(At(i))) {
        a->x = centre.x;
        a->y = centre.y;
        a->radius = static_cast<int32_t>(radius);
    }
}

void ODB_PolyGeomIter::DropArc(int which)
{
    const long f = IndexOf(m_first), l = IndexOf(m_last), c = IndexOf(m_cur);
    m_parent->SetMiscArcData(static_cast<int>(c + which), 0);
    Place(f, l, c);
}

// The segment must already have an arc record; MakeArc is what creates one. A null centre or
// radius leaves that part unchanged, which lets the setters below share this code.
void ODB_PolyGeomIter::WriteArc(int which, const SYS_Point* centre, const long* radius)
{
    RecordModifyData();
    DBD_GeomArc* a = ArcOf(m_cur + which);
    if (centre) {
        a->x = centre->x;
        a->y = centre->y;
    }
    if (radius)
        a->radius = static_cast<int32_t>(*radius);
}

void ODB_PolyGeomIter::SetArc(const SYS_Point& centre, const long& radius)
{
    WriteArc(0, &centre, &radius);
}

void ODB_PolyGeomIter::SetArcCenter(const SYS_Point& centre)
{
    WriteArc(0, &centre, nullptr);
}

void ODB_PolyGeomIter::SetArcRadius(const long& radius)
{
    WriteArc(0, nullptr, &radius);
}

void ODB_PolyGeomIter::SetPrevArc(const SYS_Point& centre, const long& radius)
{
    WriteArc(-1, &centre, &radius);
}

void ODB_PolyGeomIter::SetPrevArcCenter(const SYS_Point& centre)
{
    WriteArc(-1, &centre, nullptr);
}

void ODB_PolyGeomIter::SetPrevArcRadius(const long& radius)
{
    WriteArc(-1, nullptr, &radius);
}

// ---------------------------------------------------------------------------
// Record attributes.

int ODB_PolyGeomIter::GetCircle(SYS_Point* centre, long* radius) const
{
    // The type is tested because the entry is read as centre and radius. GetCircleCenter and
    // GetCircleRadius make no such test, so their callers must know that the record is a circle.
    if (!IsCircle())
        return 0;
    const DBD_GeomCircle* c = reinterpret_cast<const DBD_GeomCircle*>(m_parent->GetDataPtr());
    if (centre)
        *centre = c->GetCenter();
    if (radius)
        *radius = c->radius;
    return 1;
}

SYS_Point ODB_PolyGeomIter::GetCircleCenter() const
{
    return reinterpret_cast<const DBD_GeomCircle*>(m_parent->GetDataPtr())->GetCenter();
}

long ODB_PolyGeomIter::GetCircleRadius() const
{
    return reinterpret_cast<const DBD_GeomCircle*>(m_parent->GetDataPtr())->radius;
}

void ODB_PolyGeomIter::SetCircleCenter(const SYS_Point& c)
{
    // DB_Circle::SetCenter journals through the record itself and not through this class, so the
    // positions have to be saved and rebuilt here.
    const long f = IndexOf(m_first), l = IndexOf(m_last), cur = IndexOf(m_cur);
    static_cast<DB_Circle*>(m_parent)->SetCenter(c);
    Place(f, l, cur);
}

void ODB_PolyGeomIter::SetCircleRadius(const long& r)
{
    const long f = IndexOf(m_first), l = IndexOf(m_last), cur = IndexOf(m_cur);
    static_cast<DB_Circle*>(m_parent)->SetRadius(r);
    Place(f, l, cur);
}

// Makes two separate edits, each journalled by its own call.
void ODB_PolyGeomIter::SetCircle(const SYS_Point& c, const long& r)
{
    SetCircleCenter(c);
    SetCircleRadius(r);
}

// Compares the ends of the iterator's range, not of the record. A range of one point counts as
// closed, unlike in DB_Poly::IsClosed, which wants three.
int ODB_PolyGeomIter::IsClosed() const
{
    if (!m_parent || m_last < m_first)
        return 0;
    return m_first->x == m_last->x && m_first->y == m_last->y;
}

// Looks at the whole record whatever the range is. A circle is closed by nature, although its
// single entry has no end points to compare.
int ODB_PolyGeomIter::IsClosedParent() const
{
    if (!m_parent)
        return 0;
    if (IsCircle())
        return 1;
    const long n = m_parent->GetPointCount();
    if (n < 1)
        return 0;
    const DBD_GeomPoint* a = m_parent->GetFirstPoint();
    const DBD_GeomPoint* b = m_parent->GetLastPoint();
    return a->x == b->x && a->y == b->y;
}

// Takes indices in the record, with to = -1 for its last point. The current index is kept, not the
// current point: after reversing 5 points, an iterator at index 1 stands on what was point 3.
void ODB_PolyGeomIter::Invert(long from, long to)
{
    const long f = IndexOf(m_first), l = IndexOf(m_last), c = IndexOf(m_cur);
    static_cast<DB_Poly*>(m_parent)->Invert(from, to);
    Place(f, l, c);
}

int ODB_PolyGeomIter::DisplayState(long id, int headerBit, int nodeBit) const
{
    if (!m_parent)
        return 0;
    // The id -2 asks for the record as a whole, whose state is in the header flags. Other ids are
    // answered from the node's flags, where the same state has a different bit number.
    if (id == -2)
        return static_cast<int>((m_parent->GetFlags() >> headerBit) & 1);
    return static_cast<int>((NodeGraFlag(id) >> nodeBit) & 1);
}

// ---------------------------------------------------------------------------
// Point marks.

uint32_t ODB_PolyGeomIter::Marks() const
{
    // In a circle's entry the third field is the radius, not a misc reference, so it must not be
    // followed.
    if (!m_cur || IsCircle())
        return 0;
    DBD_MiscGeomData* m = DBM_Addr<DBD_MiscGeomData>(m_cur->misc);
    DBD_MiscGraData* g = m ? m->GetGraPtr() : nullptr;
    return g ? g->GetMarks() : 0;
}

int ODB_PolyGeomIter::IsPrevSegMitre() const
{
    // The mark of a segment is kept at its start point, here the one before current.
    if (!m_cur || m_cur == m_first || IsCircle())
        return 0;
    DBD_MiscGeomData* m = DBM_Addr<DBD_MiscGeomData>((m_cur - 1)->misc);
    DBD_MiscGraData* g = m ? m->GetGraPtr() : nullptr;
    return g && (g->GetMarks() & DBD_MARK_MITRE) != 0;
}

// Marks of the current point, with the record's summary flags kept in step
// through the container's interface node.
int ODB_PolyGeomIter::SetPartGraFlag(const unsigned long& flag, const int& on, int ends)
{
    ODB_Container c;
    // Without a valid container there are no summary flags to keep, so this counts as success and
    // no mark is written.
    if (!m_parent || !m_parent->GetParentContainer(&c) || !c.IsValid())
        return 1;
    if (!m_cur)
        return 0;
    m_parent->SetMiscGraData(static_cast<int>(IndexOf(m_cur)), static_cast<uint32_t>(flag), on);
    // With ends set, a mark on either end of the range is also reported to the node. A range of
    // one point is reported as the first end. If the node refuses, the result is 0, but the mark
    // set above stays.
    if (ends && (m_cur == m_first || m_cur == m_last)) {
        const SYS_EndType end = m_cur == m_first ? SYS_FIRST_END : SYS_LAST_END;
        if (!c->ProcessEnd(flag, on, end)) {
            c.Invalidate();
            return 0;
        }
    }
    // Read after ProcessEnd, so that any change that call made to the summary is taken into
    // account.
    const unsigned long answer = c->GetGraFlag(-2);
    if (flag & DBD_MARK_SELECT) {
        // Switching on sets the summary unless it is set already. Switching off clears it once no
        // selected point is left: with two selected points, clearing one leaves a count of 1 and
        // the summary stays, and clearing the other gives 0 and drops it.
        if (on ? !(answer & DBR_GRA_PART_SELECTED)
               : (answer & DBR_GRA_PART_SELECTED) && m_parent->GetGraCount(DBD_MARK_SELECT) == 0) {
            if (!c->SetPartSelected(on)) {
                c.Invalidate();
                return 0;
            }
        }
    } else if (flag & DBD_MARK_HIGHLIGHT) {
        if (on ? !(answer & DBR_GRA_PART_HIGHLIGHTED)
               : (answer & DBR_GRA_PART_HIGHLIGHTED) && m_parent->GetGraCount(DBD_MARK_HIGHLIGHT) == 0)
            c->SetPartHighlighted(on);
    } else if (flag & DBD_MARK_ERASE) {
        // Clearing one erased mark clears the summary, whatever stays erased.
        if (on ? !(answer & DBR_GRA_PART_ERASED) : (answer & DBR_GRA_PART_ERASED) != 0)
            c->SetPartErased(on);
    }
    return 1;
}

void ODB_PolyGeomIter::SetSegMitre(const int& on)
{
    if (!m_cur)
        return;
    m_parent->SetMiscGraData(static_cast<int>(IndexOf(m_cur)), DBD_MARK_MITRE, on);
}

// ---------------------------------------------------------------------------
// Editing.

void ODB_PolyGeomIter::InsertAt(long index, const SYS_Point& p, int keepCurrentOnItsPoint)
{
    // The range grows by one. With range 0..4 and current 2, inserting at 2 with the last argument
    // set gives 0..5 and current 3, the same point as before. Inserting at 3 without it leaves
    // current at 2.
    const long f = IndexOf(m_first), l = IndexOf(m_last), c = IndexOf(m_cur);
    const DBD_GeomPoint gp{p.x, p.y, 0};
    m_parent->Insert(index * kItem, kItem, &gp);
    Place(f, l + 1, c < 0 ? -1 : keepCurrentOnItsPoint ? c + 1 : c);
}

// An insertion into an empty range makes the point first, last and current.
// With current none on a non-empty range only the tail forms insert.
void ODB_PolyGeomIter::InsBefore(const SYS_Point& p)
{
    if (!m_parent)
        return;
    if (m_last < m_first) {
        InsertAt(0, p, 0);
        // Replaces what InsertAt has set, because with no current point before the call it leaves
        // none after it.
        Place(0, 0, 0);
        return;
    }
    if (m_cur)
        InsertAt(IndexOf(m_cur), p, 1);
}

void ODB_PolyGeomIter::InsAfterCrn(const SYS_Point& p)
{
    if (!m_parent)
        return;
    if (m_last < m_first) {
        InsertAt(0, p, 0);
        Place(0, 0, 0);
        return;
    }
    if (m_cur) {
        const long n = m_parent->GetPointCount(), c = IndexOf(m_cur);
        InsertAt(c + 1 < n ? c + 1 : n, p, 0);
    }
}

// Puts the point behind the far end of the current segment. With 4 points and current at 1 the
// index is 3; at the last point there is no segment, and the limit n makes it an append.
void ODB_PolyGeomIter::InsAfterSeg(const SYS_Point& p)
{
    if (!m_parent)
        return;
    if (m_last < m_first) {
        InsertAt(0, p, 0);
        Place(0, 0, 0);
        return;
    }
    if (m_cur) {
        const long n = m_parent->GetPointCount(), c = IndexOf(m_cur);
        InsertAt(c + 2 < n ? c + 2 : n, p, 0);
    }
}

// Works without a current point, because the place follows from m_last. This is the end of the
// range, which need not be the end of the record.
void ODB_PolyGeomIter::AddCrnToTail(const SYS_Point& p)
{
    if (!m_parent)
        return;
    if (m_last < m_first) {
        InsertAt(0, p, 0);
        Place(0, 0, 0);
        return;
    }
    InsertAt(IndexOf(m_last) + 1, p, 0);
}

void ODB_PolyGeomIter::AddArcCrnToTail(const SYS_Point& centre, long radius, const SYS_Point& end)
{
    if (!m_parent)
        return;
    if (m_last < m_first) {
        // An arc needs a start point: only the end goes in.
        InsertAt(0, end, 0);
        Place(0, 0, 0);
        return;
    }
    // The arc goes to the old last point, which becomes its start, and the end is added after it.
    // The index l stays valid throughout, since the insertion happens behind it.
    const long f = IndexOf(m_first), l = IndexOf(m_last), c = IndexOf(m_cur);
    m_parent->SetMiscArcData(static_cast<int>(l), 1);
    Place(f, l, c);
    if (DBD_GeomArc* a = ArcOf(m_last)) {
        a->x = centre.x;
        a->y = centre.y;
        a->radius = static_cast<int32_t>(radius);
    }
    InsertAt(l + 1, end, 0);
}

// newCur is an index as it stands after the deletion, so callers allow for the shift themselves.
void ODB_PolyGeomIter::DeleteAt(long index, long newCur)
{
    const long f = IndexOf(m_first), l = IndexOf(m_last);
    m_parent->Delete(index, 1);
    Place(f, l - 1, newCur);
}

// Current stays on its point, which moves down one place: from index 3, point 2 is deleted and
// current becomes 2.
void ODB_PolyGeomIter::DelBefore()
{
    if (!m_cur || m_cur == m_first)
        return;
    const long c = IndexOf(m_cur);
    DeleteAt(c - 1, c - 1);
}

void ODB_PolyGeomIter::DelAfterCrn()
{
    if (!m_cur || m_cur == m_last)
        return;
    const long c = IndexOf(m_cur);
    DeleteAt(c + 1, c);
}

// At the first point of the range current stays there: there is no point
// before it.
void ODB_PolyGeomIter::DelAfterSeg()
{
    // Deletes the end of the current segment and moves current one point back. In a range 0..4
    // with current 2, point 3 goes and current becomes 1.
    if (!m_cur || m_cur == m_last)
        return;
    const long c = IndexOf(m_cur);
    DeleteAt(c + 1, m_cur == m_first ? c : c - 1);
}

void ODB_PolyGeomIter::DelCrn()
{
    if (!m_cur)
        return;
    const long f = IndexOf(m_first), l = IndexOf(m_last), c = IndexOf(m_cur);
    // The following point, the new last, or none once the range is empty.
    DeleteAt(c, l == f ? -1 : c == l ? l - 1 : c);
}

void ODB_PolyGeomIter::InsRange(InsPlace place, ODB_PolyGeomIter* src, long end, int move)
{
    // The two iterators must be on different records. Within one record, the insertion would shift
    // the source points while their indices are still in use.
    if (!m_parent || !src || !src->m_cur || src->m_parent == m_parent)
        return;
    const long s = src->IndexOf(src->m_cur);
    const long srcLast = src->IndexOf(src->m_last);
    // The source runs from its current point up to and including end. An end of -1 or beyond the
    // source range means up to its last point.
    const long e = end == -1 || end > srcLast ? srcLast : end;
    if (e < s)
        return;
    const long k = e - s + 1;
    const int empty = m_last < m_first;
    // Appending needs only the end of the range, while the other places are counted from the
    // current point.
    if (!empty && !m_cur && place != kAddToTail)
        return;
    const long n = m_parent->GetPointCount();
    const long f = empty ? 0 : IndexOf(m_first), l = empty ? -1 : IndexOf(m_last), c = IndexOf(m_cur);
    long at = 0;
    if (!empty) {
        switch (place) {
        case kInsBefore: at = c; break;
        case kInsAfterCrn: at = c + 1; break;
        case kInsAfterSeg: at = c + 2 < n ? c + 2 : n; break;
        case kAddToTail: at = l + 1; break;
        }
    }
    // Copies the entries as they are, including their references to the source's misc records.
    // CopyMiscData must follow before the source is changed, and its upper bound is exclusive.
    m_parent->Insert(at * kItem, k * kItem, src->At(s));
    Place(f, l, c);
    // Each inserted point gets its own copy of its arc record and no marks.
    m_parent->CopyMiscData(1, at, at + k);
    if (empty) {
        const uint32_t own = m_parent->GetFlags();
        // A record that was empty gets its flag word rebuilt: its own journalling bits and
        // temporary state are kept, and a move brings in the source's shape flags.
        uint32_t flags = own & (kOwnHeaderBits | DBD_GH_TEMP);
        if (move)
            flags |= src->m_parent->GetFlags() & ~kOwnHeaderBits;
        else if (place == kAddToTail)
            flags |= own & DBD_GH_ARCS;
        m_parent->SetFlags(flags);
    }
    // The source record is tested as a whole, so the flag can be set even if none of the copied
    // points starts an arc.
    if (src->m_parent->HasArcs())
        m_parent->SetFlags(m_parent->GetFlags() | DBD_GH_ARCS);
    if (move) {
        const long sf = src->IndexOf(src->m_first);
        src->m_parent->Delete(s, k);
        // The points after the removed ones slide down to s, where the source now stands. If the
        // removed range reached the end, it stands on the new last point, and if nothing is left
        // it has no current. With points 0..5, removing 2..5 gives k = 4, sl = 1 and current 1.
        const long sl = srcLast - k;
        src->Place(sf, sl, sl < sf ? -1 : s > sl ? sl : s);
    }
    // In a record that was empty, inserting before leaves current on the last new point and the
    // other places on the first. Otherwise current stays on its own point, which an insertion
    // before it has moved up by k.
    if (empty)
        Place(0, k - 1, place == kInsBefore ? k - 1 : 0);
    else
        Place(f, l + k, place == kInsBefore ? c + k : c);
}

// ---------------------------------------------------------------------------
// Directions and segment classes.

int ODB_PolyGeomIter::GetNextDir() const
{
    if (!m_cur || m_cur == m_last)
        return 0;
    // Gives 1 if the next point is greater by x, or by y when x is equal, -1 if it is smaller and
    // 0 if both coincide. From (10,5) to (10,9) the answer is 1.
    return pi_order(m_cur + 1, m_cur);
}

// Compares in the direction of travel, as GetNextDir does, so a line that goes straight on gives
// the same sign for both.
int ODB_PolyGeomIter::GetPrevDir() const
{
    if (!m_cur || m_cur == m_first)
        return 0;
    return pi_order(m_cur, m_cur - 1);
}

// Class 0 also stands for no segment, when there is no current point or it is the last. Arcs are
// class 1 whatever their size, because they are recognised before the tolerance is applied.
SYS_SegType ODB_PolyGeomIter::GetSegType(long tolerance) const
{
    if (!m_cur || m_cur == m_last)
        return SYS_SegType(0);
    if (ArcOf(m_cur))
        return SYS_SegType(1);
    const long dx = long{(m_cur + 1)->x} - m_cur->x, dy = long{(m_cur + 1)->y} - m_cur->y;
    return GetSegType(dx, dy, pi_labs(dx), pi_labs(dy), tolerance);
}

SYS_SegType ODB_PolyGeomIter::GetPrevSegType(long tolerance) const
{
    if (!m_cur || m_cur == m_first)
        return SYS_SegType(0);
    if (ArcOf(m_cur - 1))
        return SYS_SegType(1);
    const long dx = long{m_cur->x} - (m_cur - 1)->x, dy = long{m_cur->y} - (m_cur - 1)->y;
    return GetSegType(dx, dy, pi_labs(dx), pi_labs(dy), tolerance);
}

// Even numbers have dx >= 0 in the horizontal, diagonal and oblique pairs. The vertical pair is
// split by dy, with 4 for negative and 5 for positive. So (100,-100) gives 6 and (-30,40) gives
// 13.
SYS_SegType ODB_PolyGeomIter::GetSegType(const long& dx, const long& dy, const long& adx, const long& ady,
                                         long tolerance) const
{
    int t;
    // Both extents must be under the tolerance for class 0. It does not soften the tests below,
    // which are exact: with a tolerance of 10, (500,1) is class 12 and not horizontal.
    if (adx < tolerance && ady < tolerance)
        t = 0;
    else if (dy == 0)
        t = dx >= 0 ? 2 : 3;
    else if (dx == 0)
        t = dy < 0 ? 4 : 5;
    else if (adx == ady)
        t = dy < 0 ? (dx > 0 ? 6 : 7) : (dx > 0 ? 8 : 9);
    else
        t = dy < 0 ? (dx > 0 ? 10 : 11) : (dx > 0 ? 12 : 13);
    return SYS_SegType(t);
}
