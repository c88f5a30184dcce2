// Group iterator: binding, the entry, child and parent moves, the depth-first,
// corner and segment walks over a tree, insertion and removal of entries
// through the iterator, and the whole-tree operations. The current entry is
// kept by number, so a group block moved by the undo hook needs no re-basing.
#include "sdb_group.h"

#include "sdb_geom.h"

// ---------------------------------------------------------------------------
// Binding.

ODB_GeomGroupIter& ODB_GeomGroupIter::operator=(const ODB_PolyGeomIter& p)
{
    // Dropping the group first makes the later calls take their single-geometry branches, which
    // test m_group.
    m_group = nullptr;
    m_item = -1;
    ODB_PolyGeomIter::operator=(p);
    return *this;
}

ODB_GeomGroupIter& ODB_GeomGroupIter::operator=(const ODB_GeomIter& g)
{
    m_group = nullptr;
    m_item = -1;
    ODB_PolyGeomIter::operator=(g);
    return *this;
}

ODB_GeomGroupIter& ODB_GeomGroupIter::operator=(const ODB_PolyCrossIter& p)
{
    return *this = static_cast<const ODB_PolyGeomIter&>(p);
}

ODB_GeomGroupIter& ODB_GeomGroupIter::operator=(const ODB_GeomCrossIter& g)
{
    return *this = static_cast<const ODB_GeomIter&>(g);
}

// For a group node, m_top becomes the parent of that group, or null if it has none. ToParent
// refuses to leave m_top, so moves can climb into that parent but no higher.
void ODB_GeomGroupIter::SetParent(const SYS_GeomNode* node)
{
    if (node && node->GetGeomType() == SGN_GROUP) {
        auto* g = static_cast<DB_GeomGroup*>(DBD_GeomHdr::FromNode(node));
        m_top = g->GetParentDataPtr()->GetParent();
        m_group = nullptr;
        m_item = -1;
        SetGroup(g, 0);
        return;
    }
    m_group = nullptr;
    m_item = -1;
    ODB_PolyGeomIter::SetParent(node && node->IsGeomType() ? node : nullptr);
}

// Returns 1 when the position is taken and 0 with the iterator untouched when n is out of range;
// with 3 entries, n = 3 is refused. The other moves rely on this refusal. A null group unbinds,
// and an empty group is accepted at n = 0 with no current entry.
int ODB_GeomGroupIter::SetGroup(DB_GeomGroup* g, long n)
{
    if (!g) {
        m_group = nullptr;
        m_item = -1;
        return 1;
    }
    const long count = g->GetItmCount();
    if (n >= 0 && n < count) {
        m_group = g;
        m_item = n;
        // Needs m_group and m_item already set, as it reads the geometry from the current entry.
        ActivateCurentGeom();
        return 1;
    }
    if (count == 0 && n == 0) {
        m_group = g;
        m_item = -1;
        Rebind(nullptr, -1);
        return 1;
    }
    return 0;
}

// An entry that holds just a sub-group gives null here; m_parent answers when there is no current
// entry.
SYS_GeomNode* ODB_GeomGroupIter::GetCurentGeom() const
{
    if (HasItem())
        return Item().GetGeom();
    return m_parent ? &m_parent->GetNode() : nullptr;
}

void ODB_GeomGroupIter::ActivateCurentGeom()
{
    SYS_GeomNode* node = HasItem() ? Item().GetGeom() : nullptr;
    Rebind(node ? DBD_GeomHdr::FromNode(node) : nullptr, 0);
}

void ODB_GeomGroupIter::Invalidate()
{
    m_group = nullptr;
    m_item = -1;
    m_cur = nullptr;
}

// Climbs the parent links from the current group. No m_top means no limit to check, while an
// unbound iterator with m_top set gives 0.
int ODB_GeomGroupIter::IsTopCorrect() const
{
    if (!m_top)
        return 1;
    for (DB_GeomGroup* g = m_group; g; g = g->GetParentDataPtr()->GetParent())
        if (g == m_top)
            return 1;
    return 0;
}

void ODB_GeomGroupIter::RecordModifyData()
{
    if (m_group)
        m_group->RecordModifyData(0);
}

// ---------------------------------------------------------------------------
// Entry, child and parent moves.

int ODB_GeomGroupIter::GetFirstGroup()
{
    // Unlike SetGroup, this fails on an empty group, so callers can use the result as proof of an
    // entry.
    return m_group && m_group->GetItmCount() > 0 ? SetGroup(m_group, 0) : 0;
}

int ODB_GeomGroupIter::GetLastGroup()
{
    return m_group && m_group->GetItmCount() > 0 ? SetGroup(m_group, m_group->GetItmCount() - 1) : 0;
}

int ODB_GeomGroupIter::GetNextGroup()
{
    return HasItem() && m_item + 1 < m_group->GetItmCount() ? SetGroup(m_group, m_item + 1) : 0;
}

int ODB_GeomGroupIter::GetPrevGroup()
{
    return HasItem() && m_item > 0 ? SetGroup(m_group, m_item - 1) : 0;
}

int ODB_GeomGroupIter::ToChild(int last)
{
    DB_GeomGroup* child = GetCurentChild();
    if (!child)
        return 0;
    const long count = child->GetItmCount();
    // An empty child is entered at 0 even when the last entry is asked for, because count - 1
    // would be -1 and be refused.
    return SetGroup(child, last && count > 0 ? count - 1 : 0);
}

// With where 0 it lands on the entry that holds this group; 1 and -1 take its neighbours, 2 and 3
// the first and last entry of the parent. From a sub-group at entry 2 of 3, where = 1 gives n = 3,
// which SetGroup refuses, and the iterator stays in the sub-group.
int ODB_GeomGroupIter::ToParent(int where)
{
    if (!m_group || m_group == m_top)
        return 0;
    const DBD_GGParentData p = *m_group->GetParentDataPtr();
    DB_GeomGroup* parent = p.GetParent();
    if (!parent)
        return 0;
    long n = p.index;
    switch (where) {
    case 1: ++n; break;
    case -1: --n; break;
    case 2: n = 0; break;
    case 3: n = parent->GetItmCount() - 1; break;
    default: break;
    }
    return SetGroup(parent, n);
}

// ---------------------------------------------------------------------------
// Walks over the tree.

int ODB_GeomGroupIter::GetGlobalNextGroup()
{
    // The climb below moves the iterator even when it finds nothing, so the start position is kept
    // for the failure case.
    const ODB_GeomGroupIter saved = *this;
    DB_GeomGroup* child = GetCurentChild();
    // An entry comes before its children: for A with children a and b, followed by B, the order is
    // A, a, b, B. An empty child group is passed over.
    if (child && child->GetItmCount() > 0)
        return GetFirstChildGroup();
    if (GetNextGroup())
        return 1;
    // The entry climbed to was visited before its children, so the walk goes on from the one after
    // it.
    while (GetParentGroup())
        if (GetNextGroup())
            return 1;
    *this = saved;
    return 0;
}

// Mirrors the forward walk: from B it goes to the last and deepest entry under A, then back to a,
// and from a up to A itself.
int ODB_GeomGroupIter::GetGlobalPrevGroup()
{
    if (GetPrevGroup()) {
        for (DB_GeomGroup* c = GetCurentChild(); c && c->GetItmCount() > 0; c = GetCurentChild())
            GetLastChildGroup();
        return 1;
    }
    return GetParentGroup();
}

int ODB_GeomGroupIter::GetGlobalFirstGroup()
{
    while (GetGlobalPrevGroup()) {
    }
    return IsValid();
}

// Ends on the last entry because the failing step restores its position.
int ODB_GeomGroupIter::GetGlobalLastGroup()
{
    while (GetGlobalNextGroup()) {
    }
    return IsValid();
}

int ODB_GeomGroupIter::StepWalk(int kind, int back)
{
    const ODB_GeomGroupIter saved = *this;
    if (m_cur) {
        // Corners: every point; segments: every point but the last.
        if (!back && (kind == 1 ? m_cur != m_last : m_cur + 1 != m_last && m_cur != m_last)) {
            ++m_cur;
            return 1;
        }
        if (back && m_cur != m_first) {
            --m_cur;
            return 1;
        }
    }
    while (back ? GetGlobalPrevGroup() : GetGlobalNextGroup()) {
        if (!Fits(kind))
            continue;
        // Going back enters a geometry at its end. Going forward needs no such step, since
        // ActivateCurentGeom rebinds at index 0.
        if (back)
            m_cur = kind == 1 ? m_last : m_last - 1;
        return 1;
    }
    *this = saved;
    return 0;
}

// Goes to one end of the whole tree and walks inward until a geometry fits the kind. On failure
// the iterator returns to where it was.
int ODB_GeomGroupIter::EdgeWalk(int kind, int last)
{
    const ODB_GeomGroupIter saved = *this;
    if (m_group) {
        if (!(last ? GetGlobalLastGroup() : GetGlobalFirstGroup()) || !HasItem()) {
            *this = saved;
            return 0;
        }
        while (!Fits(kind)) {
            if (!(last ? GetGlobalPrevGroup() : GetGlobalNextGroup())) {
                *this = saved;
                return 0;
            }
        }
    } else if (!Fits(kind)) {
        return 0;
    }
    m_cur = last ? (kind == 1 ? m_last : m_last - 1) : m_first;
    return 1;
}

// ---------------------------------------------------------------------------
// Editing through the iterator.

void ODB_GeomGroupIter::InsertEntry(int where, SYS_GeomNode* node, DB_GeomGroup* sub, SYS_Ref misc)
{
    if (!m_group)
        return;
    // State is recorded for undo before links or entries change.
    if (sub)
        sub->RecordModifyData(0);
    m_group->RecordModifyData(0);
    const long count = m_group->GetItmCount();
    long pos = 0;
    if (where == 2)
        pos = count;
    else if (HasItem())
        pos = where == 0 ? m_item : m_item + 1;
    long cur = m_item;
    // A sub-group leaving this very group takes its entry out first (the
    // insertion corrects its own position for that).
    if (sub && sub->GetParentDataPtr()->GetParent() == m_group) {
        // Done here so that pos and cur are corrected along with the removal. With 4 entries, the
        // sub-group at 1, the current entry at 3 and insertion after it, pos goes from 4 to 3 and
        // cur from 3 to 2.
        const long old = sub->GetParentDataPtr()->index;
        if (old < pos)
            --pos;
        if (cur > old)
            --cur;
        else if (cur == old)
            cur = -1;
        m_group->ExcludeItm(old);
    }
    const DBD_GGroupData item = {node ? DBM_Ref(node) : 0u, sub ? DBM_Ref(sub) : 0u, misc};
    m_group->InsertItm(pos, item);
    if (cur < 0) {
        SetGroup(m_group, 0);
        return;
    }
    // An insertion at or before the current entry pushes it up by one.
    m_item = pos <= cur ? cur + 1 : cur;
    // The polygon part stays on its geometry; only its block may have moved.
    if (m_parent)
        Rebind(m_parent, m_cur ? IndexOf(m_cur) : -1);
}

// The argument is an offset from the current entry: 0 removes it, -1 the one before, 1 the one
// after. Offsets outside the group do nothing.
void ODB_GeomGroupIter::ExcludeEntry(int where)
{
    if (!HasItem())
        return;
    const long n = m_item + where;
    if (n < 0 || n >= m_group->GetItmCount())
        return;
    m_group->RecordModifyData(0);
    m_group->ExcludeItm(n);
    const long count = m_group->GetItmCount();
    if (count == 0) {
        m_item = -1;
        if (where == 0)
            Rebind(nullptr, -1);
        return;
    }
    if (where < 0) {
        // The current entry slid down one place, and its geometry binding still holds.
        --m_item;
    } else if (where == 0) {
        // The entry that followed; after the last, the new last entry.
        m_item = m_item < count ? m_item : count - 1;
        ActivateCurentGeom();
    }
}

// ---------------------------------------------------------------------------
// Whole-tree operations.

template <class F>
void ODB_GeomGroupIter::ForEachGeom(F f)
{
    if (!IsValid())
        return;
    // Without a group the bound geometry is visited once.
    if (!m_group) {
        if (m_parent)
            f(static_cast<ODB_PolyGeomIter&>(*this));
        return;
    }
    if (!GetFirstGroup())
        return;
    do {
        if (m_parent)
            f(static_cast<ODB_PolyGeomIter&>(*this));
        if (GetCurentChild()) {
            // The child is walked with a copy, so this iterator keeps its place among its own
            // entries. The functor is also passed by value, so results have to be gathered through
            // captured references.
            ODB_GeomGroupIter sub = *this;
            if (sub.GetFirstChildGroup())
                sub.ForEachGeom(f);
        }
    } while (GetNextGroup());
    // The walk ends on the first entry, wherever the iterator stood before.
    GetFirstGroup();
}

// An invalid iterator leaves the box untouched; a group without geometry yields the void box.
void ODB_GeomGroupIter::GetExtents(SYS_Box* box, int flag)
{
    if (!IsValid())
        return;
    SYS_Box all = SYS_Box::Void();
    ForEachGeom([&all, flag](ODB_PolyGeomIter& it) {
        SYS_Box b = SYS_Box::Void();
        // The extents call may move the point position, so it is noted and restored for each
        // geometry.
        const long keep = it.IsValid() ? it.GetCurentId() : -1;
        it.GetExtents(&b, flag);
        if (keep >= 0)
            it.GoTo(0, keep);
        all.Combine(b);
    });
    *box = all;
}

void ODB_GeomGroupIter::Move(const SYS_Point& offset)
{
    ForEachGeom([&offset](ODB_PolyGeomIter& it) { it.Move(offset); });
}

void ODB_GeomGroupIter::LinConvGeom(const SYS_Transform& t)
{
    ForEachGeom([&t](ODB_PolyGeomIter& it) { it.LinConvGeom(t); });
}

void ODB_GeomGroupIter::MakeAllMonoArcs()
{
    ForEachGeom([](ODB_PolyGeomIter& it) {
        // Circles are left as they are.
        if (!it.IsCircle())
            it.MakeAllMonoArcs();
    });
}

void ODB_GeomGroupIter::ApproximateAllArcs(int mode)
{
    ForEachGeom([mode](ODB_PolyGeomIter& it) {
        if (!it.IsCircle())
            it.ApproximateAllArcs(mode, 381.0);
    });
}

// Walks both groups in step, comparing the geometry and then the sub-group of each pair. A group
// never equals a single geometry.
int ODB_GeomGroupIter::CompareGeometry(ODB_GeomGroupIter& other, long tolerance)
{
    if (!IsValid() || !other.IsValid())
        return 0;
    if (!m_group || !other.m_group) {
        if (m_group || other.m_group)
            return 0;
        return ODB_PolyGeomIter::CompareGeometry(other, tolerance);
    }
    GetFirstGroup();
    other.GetFirstGroup();
    int equal = 1;
    if (HasItem()) {
        do {
            // This group has an entry the other lacks.
            if (!other.HasItem()) {
                equal = 0;
                break;
            }
            if ((m_parent != nullptr) != (other.m_parent != nullptr)) {
                equal = 0;
                break;
            }
            if (m_parent) {
                // Copies are compared, so the point positions of the two walks do not change.
                ODB_PolyGeomIter a = *this, b = other;
                if (!a.CompareGeometry(b, tolerance)) {
                    equal = 0;
                    break;
                }
            }
            if ((GetCurentChild() != nullptr) != (other.GetCurentChild() != nullptr)) {
                equal = 0;
                break;
            }
            if (GetCurentChild()) {
                // The sub-groups are compared through copies too, which leaves both iterators on
                // the current pair.
                ODB_GeomGroupIter sa = *this, sb = other;
                sa.GetFirstChildGroup();
                sb.GetFirstChildGroup();
                if (!sa.CompareGeometry(sb, tolerance)) {
                    equal = 0;
                    break;
                }
            }
            if (!GetNextGroup())
                break;
            if (!other.GetNextGroup())
                other.m_item = -1;
        } while (true);
    }
    // Both iterators finish on their first entry, which also clears the exhausted mark.
    GetFirstGroup();
    other.GetFirstGroup();
    return equal;
}
