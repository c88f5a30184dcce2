// Geometry records: creation and copies of headers and their data blocks,
// item insertion and deletion, the arc and mark records hung on points with
// their summary flags, the undo hook every change passes, and the hand-over
// to the layer scanner.
#include "sdb_geom.h"

#include <cstring>
#include <vector>

#include "sdb_database.h"
#include "sfmfile.h"
#include "ssmcheck.h"

namespace {

constexpr long kHead = 40;  // bytes of a data block before its items

int sdb_geom_check(bool cond, const char* message, int line)
{
    return SSM_Check(cond, message, "sdb/SDB_Geom", line);
}

// The database whose misc control serves a block: its page's control's.
DBS_Database* db_of_block(const void* block)
{
    DBC_Ctl* c = DBM_Page::Of(block)->GetCtl();
    return c ? c->GetDB() : nullptr;
}

DBD_MiscGeomData* misc_of(const DBD_GeomPoint* p)
{
    return DBM_Addr<DBD_MiscGeomData>(p->misc);
}

int temp_checkpoint_on()
{
    DBS_Database* db = SDB::GetDefaultDB();
    return db && db->IsTempCheckpointEnabled();
}

// Summary flag of each mark pair.
struct Pair {
    uint32_t marks;
    uint32_t flag;
};
constexpr Pair kPairs[] = {
    {DBD_MARK_SELECT, DBD_GH_PART_SELECTED},
    {DBD_MARK_ERASE, DBD_GH_PART_ERASED},
    {DBD_MARK_HIGHLIGHT, DBD_GH_PART_HIGHLIGHTED},
};

}  // namespace

void DBD_ReleaseBlockMisc(void* block)
{
    static_cast<DBD_GeomData*>(block)->DeleteMiscData();
}

// ---------------------------------------------------------------------------
// Data block.

DBS_Database* DBD_GeomData::GetDB() const
{
    return db_of_block(this);
}

DBL_Layer* DBD_GeomData::GetLayer() const
{
    DBC_Ctl* c = DBM_Page::Of(this)->GetCtl();
    if (!header || !c || !c->IsGeomCtl())
        return nullptr;
    return static_cast<DBC_GeomCtl*>(c)->GetLayer();
}

void DBD_GeomData::DeleteData()
{
    DBC_Ctl* c = DBM_Page::Of(this)->GetCtl();
    if (sdb_geom_check(c && c->IsGeomCtl(), "Bad parameter", __LINE__))
        static_cast<DBC_GeomCtl*>(c)->DeleteData(this);
}

void DBD_GeomData::DeleteMiscData()
{
    if (IsCircle())
        return;
    DBS_Database* db = nullptr;
    DBD_GeomPoint* pts = GetPoints();
    for (int32_t i = 0; i < m_used; ++i) {
        DBD_MiscGeomData* m = misc_of(&pts[i]);
        if (!m)
            continue;
        if (!db && !(db = GetDB()))
            return;
        // Read both before freeing: a freed slot's first word is a link.
        DBD_MiscArcData* a = m->GetArcPtr();
        if (DBD_MiscGraData* g = m->GetGraPtr())
            if (--g->refCount <= 0)
                db->DeleteMiscGraData(g);
        if (a)
            db->DeleteMiscArcData(a);
        pts[i].misc = 0;
    }
}

void DBD_GeomData::CopyFrom(const DBD_GeomData* src, long itemBytes)
{
    const int32_t cap = m_capacity;
    std::memcpy(static_cast<void*>(this), src, static_cast<size_t>(kHead + itemBytes));
    m_capacity = cap;
}

void DBD_GeomData::Dump(SFM_File* file) const
{
    file->Printf("s%d u%d w%d ", m_capacity * 12, m_used * 12, width / 38100);
    static const struct {
        uint32_t bit;
        const char* name;
    } names[] = {
        {0x1, "CIRCLE "},     {0x2, "POLY "},        {0x10, "SAS_HIDE "},    {0x20, "SAS_DELETE "},
        {0x40, "SDB_DELETE "}, {0x80, "SAS_MARK "},   {0x10000, "SAS_PROCS "}, {0x20000, "SAS_CROSS "},
        {0x40000, "SAS_BELOW "}, {0x80000, "SAS_ABOVE "}, {0x100000, "SAS_SOURS "},
    };
    for (const auto& n : names)
        if (dataFlags & n.bit)
            file->Printf("%s", n.name);
}

// ---------------------------------------------------------------------------
// Creation.

DBD_GeomHdr* DBD_GeomHdr::Create(long size, long layer, SGN_Type type, long depth)
{
    DBS_Database* db = SDB::GetDefaultDB();
    if (!sdb_geom_check(db != nullptr, "No default database", __LINE__))
        return nullptr;
    DBD_GeomHdr* g = db->CreateGeom(size, layer, type, depth);
    if (g && size > 0)
        std::memset(g->GetDataPtr(), 0, static_cast<size_t>(size));
    return g;
}

DBD_GeomHdr* DBD_GeomHdr::Create(long size, long usedBytes, long layer, const SYS_Point* points, SGN_Type type,
                                 long depth)
{
    DBS_Database* db = SDB::GetDefaultDB();
    if (!sdb_geom_check(db != nullptr, "No default database", __LINE__))
        return nullptr;
    DBD_GeomHdr* g = db->CreateGeom(size, layer, type, depth);
    if (!g)
        return nullptr;
    const int32_t n = static_cast<int32_t>(usedBytes / 12);
    DBD_GeomData* d = g->GetData();
    d->SetUsedCount(n);
    DBD_GeomPoint* pts = d->GetPoints();
    for (int32_t i = 0; i < n; ++i) {
        pts[i] = {points[i].x, points[i].y, 0};
        // Two equal points in a row would make a segment of no length.
        if (i > 0 && points[i] == points[i - 1])
            pts[i].x += 5;
    }
    return g;
}

DBD_GeomHdr* DBD_GeomHdr::Create(const DBD_GeomHdr* src, long layer, long width, SGN_Type type, long depth)
{
    DBS_Database* db = SDB::GetDefaultDB();
    if (!sdb_geom_check(db != nullptr && src != nullptr, "Bad parameter", __LINE__))
        return nullptr;
    if (type == SGN_GROUP)
        return DB_GeomGroup::Create(src, layer);
    const DBD_GeomData* s = src->GetData();
    DBD_GeomHdr* g = db->CreateGeom(s->GetAllocSize(), layer, type, depth);
    if (!g)
        return nullptr;
    DBD_GeomData* d = g->GetData();
    d->CopyFrom(s, s->GetAllocSize());
    d->header = DBM_Ref(g);
    d->SetSDBDeleteFlag(1);
    g->m_flags |= src->m_flags & (DBD_GH_CLOCKWISE | DBD_GH_ARCS | DBD_GH_FILLED);
    if (width)
        d->width = static_cast<int32_t>(width);
    g->CopyMiscData(1, 0, -1);
    return g;
}

DBD_GeomHdr* DBD_GeomHdr::CreateTemp(long size, SGN_Type type)
{
    DBS_Database* db = SDB::GetDefaultDB();
    if (!sdb_geom_check(db != nullptr, "No default database", __LINE__))
        return nullptr;
    return db->CreateTempGeom(size, type);
}

// ---------------------------------------------------------------------------
// Reading.

DBS_Database* DBD_GeomHdr::GetDB() const
{
    DBC_Ctl* c = DBM_Page::Of(this)->GetCtl();
    return c ? c->GetDB() : nullptr;
}

DBD_GeomArc* DBD_GeomHdr::GetArc(long n) const
{
    DBD_MiscGeomData* m = misc_of(GetPoint(n));
    return m ? m->GetArc() : nullptr;
}

long DBD_GeomHdr::GetArcCount() const
{
    if (IsCircleGeom() || !HasArcs())
        return 0;
    long count = 0;
    const DBD_GeomPoint* p = GetFirstPoint();
    for (long i = 0, n = GetPointCount(); i < n; ++i)
        if (DBD_MiscGeomData* m = misc_of(&p[i]))
            count += m->IsArc();
    return count;
}

long DBD_GeomHdr::GetGraCount(uint32_t mask) const
{
    if (IsCircleGeom() || !HasGra())
        return 0;
    long count = 0;
    const DBD_GeomPoint* p = GetFirstPoint();
    for (long i = 0, n = GetPointCount(); i < n; ++i)
        if (DBD_MiscGraData* g = GraOf(&p[i]))
            count += (g->GetMarks() & mask) != 0;
    return count;
}

SYS_GeomNode* DBD_GeomHdr::GetOwnerNode() const
{
    return m_node.GetNextRoot(&m_node, SGN_DBROOT);
}

long DBD_GeomHdr::GetParentType() const
{
    SYS_GeomNode* owner = GetOwnerNode();
    return owner ? static_cast<long>(DBM_Page::Of(owner)->GetKindWord()) : long{DBM_TYPE_NONE};
}

DBC_Ctl* DBD_GeomHdr::GetParentCtl() const
{
    SYS_GeomNode* owner = GetOwnerNode();
    return owner ? DBM_Page::Of(owner)->GetCtl() : nullptr;
}

DB_RulesItem* const& DBD_GeomHdr::GetRulesIndex() const
{
    return SDB::GetDefaultDB()->GetRulesIndex(*this);
}

long DBD_GeomHdr::GetRuleClear(const DBD_GeomHdr& other) const
{
    return SDB::GetDefaultDB()->GetRuleClear(*this, other);
}

// ---------------------------------------------------------------------------
// Misc records.

DBD_MiscGraData* DBD_GeomHdr::GraOf(const DBD_GeomPoint* p)
{
    DBD_MiscGeomData* m = misc_of(p);
    return m ? m->GetGraPtr() : nullptr;
}

void DBD_GeomHdr::ReleaseGra(DBD_MiscGraData* g) const
{
    if (--g->refCount <= 0)
        if (DBS_Database* db = GetDB())
            db->DeleteMiscGraData(g);
}

DBD_GeomPoint* DBD_GeomHdr::Rebase(DBD_GeomPoint* p, const DBD_GeomData* old) const
{
    const DBD_GeomData* now = GetData();
    if (now == old)
        return p;
    return GetFirstPoint() + (p - reinterpret_cast<const DBD_GeomPoint*>(old->GetItems()));
}

void DBD_GeomHdr::SetMiscArcData(DBD_GeomPoint* p, int on)
{
    if (IsCircleGeom())
        return;
    const DBD_GeomData* old = GetData();
    RecordModifyData(0);
    p = Rebase(p, old);
    DBS_Database* db = GetDB();
    DBD_MiscGeomData* m = misc_of(p);
    if (on) {
        if (m && m->IsArc())
            return;
        DBD_MiscArcData* a = db ? db->CreateMiscArcData() : nullptr;
        if (!a)
            return;
        a->SetGraLink(m ? p->misc : DBD_NO_GRA_LINK);
        p->misc = DBM_Ref(a);
        m_flags |= DBD_GH_ARCS;
        return;
    }
    if (!m || !m->IsArc())
        return;
    DBD_MiscGraData* g = m->GetGraPtr();
    p->misc = g ? DBM_Ref(g) : 0;
    db->DeleteMiscArcData(m->GetArcPtr());
    UpdateMiscArcFlags();
}

void DBD_GeomHdr::SetMiscGraData(DBD_GeomPoint* p, uint32_t mask, int on)
{
    if (IsCircleGeom())
        return;
    DBD_MiscGeomData* m = misc_of(p);
    DBD_MiscGraData* g = m ? m->GetGraPtr() : nullptr;
    if (on) {
        if (g) {
            g->SetFlags(g->GetMarks() | mask);
            return;
        }
        DBS_Database* db = GetDB();
        g = db ? db->CreateMiscGraData() : nullptr;
        if (!g)
            return;
        g->SetFlags(mask);
        g->refCount = 1;
        if (m)
            m->GetArcPtr()->SetGraLink(DBM_Ref(g));
        else
            p->misc = DBM_Ref(g);
        return;
    }
    if (g) {
        g->SetFlags(g->GetMarks() & ~mask);
        if (!g->GetMarks()) {
            if (m->IsArc())
                m->GetArcPtr()->SetGraLink(DBD_NO_GRA_LINK);
            else
                p->misc = 0;
            ReleaseGra(g);
        }
    }
    UpdateMiscGraFlags(mask);
}

int DBD_GeomHdr::CopyMiscData(int arcsOnly, long from, long to)
{
    if (IsCircleGeom())
        return 0;
    if (to == -1)
        to = GetPointCount();
    DBS_Database* db = GetDB();
    int found = 0;
    for (long i = from; i < to; ++i) {
        DBD_GeomPoint* p = GetPoint(i);
        DBD_MiscGeomData* m = misc_of(p);
        if (!m)
            continue;
        found = 1;
        DBD_MiscArcData* src = m->GetArcPtr();
        if (!arcsOnly)
            if (DBD_MiscGraData* g = m->GetGraPtr())
                ++g->refCount;
        if (!src) {
            if (arcsOnly)
                p->misc = 0;
            continue;
        }
        DBD_MiscArcData* a = db ? db->CreateMiscArcData() : nullptr;
        if (!a) {
            // Never share an arc record: the point loses its arc.
            p->misc = 0;
            continue;
        }
        a->SetGraLink(arcsOnly ? DBD_NO_GRA_LINK : src->graLink());
        a->centreX = src->centreX;
        a->centreY = src->centreY;
        a->radius = src->radius;
        p->misc = DBM_Ref(a);
        if (arcsOnly)
            m_flags |= DBD_GH_ARCS;
    }
    return found;
}

void DBD_GeomHdr::DeleteAllMiscData(long from, long to)
{
    if (IsCircleGeom() || !HasMisc())
        return;
    RecordModifyData(0);
    DBS_Database* db = GetDB();
    for (long i = from, end = to ? to : GetPointCount(); i < end; ++i) {
        DBD_GeomPoint* p = GetPoint(i);
        DBD_MiscGeomData* m = misc_of(p);
        if (!m)
            continue;
        DBD_MiscArcData* a = m->GetArcPtr();
        if (DBD_MiscGraData* g = m->GetGraPtr())
            ReleaseGra(g);
        if (a)
            db->DeleteMiscArcData(a);
        p->misc = 0;
    }
    UpdateMiscArcFlags();
    UpdateMiscGraFlags(DBD_MARK_ALL);
}

void DBD_GeomHdr::DeleteMiscArcData(long from, long to)
{
    if (IsCircleGeom() || !HasArcs())
        return;
    RecordModifyData(0);
    DBS_Database* db = GetDB();
    for (long i = from, end = to ? to : GetPointCount(); i < end; ++i) {
        DBD_MiscGeomData* m = misc_of(GetPoint(i));
        if (!m || !m->IsArc())
            continue;
        DBD_GeomPoint* p = GetPoint(i);
        DBD_MiscGraData* g = m->GetGraPtr();
        p->misc = g ? DBM_Ref(g) : 0;
        db->DeleteMiscArcData(m->GetArcPtr());
    }
    UpdateMiscArcFlags();
}

void DBD_GeomHdr::DeleteMiscGraData(uint32_t mask, long from, long to)
{
    if (IsCircleGeom() || !HasMisc())
        return;
    if (to == 0)
        to = GetPointCount();
    for (long i = from; i < to; ++i) {
        DBD_GeomPoint* p = GetPoint(i);
        DBD_MiscGeomData* m = misc_of(p);
        DBD_MiscGraData* g = m ? m->GetGraPtr() : nullptr;
        if (!g || !(g->GetMarks() & mask))
            continue;
        g->SetFlags(g->GetMarks() & ~mask);
        if (g->GetMarks())
            continue;
        if (m->IsArc())
            m->GetArcPtr()->SetGraLink(DBD_NO_GRA_LINK);
        else
            p->misc = 0;
        ReleaseGra(g);
    }
    UpdateMiscGraFlags(mask);
}

void DBD_GeomHdr::UpdateMiscArcFlags()
{
    if (IsCircleGeom())
        return;
    for (long i = 0, n = GetPointCount(); i < n; ++i)
        if (DBD_MiscGeomData* m = misc_of(GetPoint(i)))
            if (m->IsArc())
                return;
    m_flags &= ~DBD_GH_ARCS;
}

void DBD_GeomHdr::UpdateMiscGraFlags(uint32_t mask)
{
    if (IsCircleGeom() || !HasGra())
        return;
    // Both bits of every pair that the mask touches keep its flag.
    uint32_t pairs = 0;
    for (const Pair& pr : kPairs)
        if (mask & pr.marks)
            pairs |= pr.marks;
    uint32_t bits = 0;
    for (long i = 0, n = GetPointCount(); i < n; ++i)
        if (DBD_MiscGraData* g = GraOf(GetPoint(i)))
            bits |= g->GetMarks() & pairs;
    for (const Pair& pr : kPairs)
        if ((mask & pr.marks) && !(bits & pr.marks))
            m_flags &= ~pr.flag;
}

void DBD_GeomHdr::UpdateAllMiscFlags()
{
    if (!HasMisc())
        return;
    UpdateMiscGraFlags(DBD_MARK_ALL);
    UpdateMiscArcFlags();
}

void DBD_GeomHdr::UneraseAll()
{
    if (m_flags & DBD_GH_PART_ERASED)
        DeleteMiscGraData(DBD_MARK_ERASE, 0, 0);
}

void DBD_GeomHdr::UnhighlightAll()
{
    if (m_flags & DBD_GH_PART_HIGHLIGHTED)
        DeleteMiscGraData(DBD_MARK_HIGHLIGHT, 0, 0);
}

void DBD_GeomHdr::UnselectAll()
{
    if (m_flags & DBD_GH_PART_SELECTED)
        DeleteMiscGraData(DBD_MARK_SELECT, 0, 0);
}

int DBD_GeomHdr::SetGraFlag(uint32_t mask, int on)
{
    if (on) {
        m_flags |= mask;
    } else if (mask & 0x830000) {
        UnselectAll();
        m_flags &= ~0x830000u;
    } else if (mask & 0x300000) {
        UnhighlightAll();
        m_flags &= ~0x300000u;
    } else if (mask & 0xC0000) {
        UneraseAll();
        m_flags &= ~0xC0000u;
    } else if (mask & 0x4000) {
        m_flags &= ~0x4000u;
    } else if (mask & 0x400000) {
        m_flags &= ~0x400000u;
    } else if (mask & 0x8000) {
        m_flags &= ~0x8000u;
    }
    if (IsGroup()) {
        // Entries from item 1: {member node, sub-group header, misc}.
        const uint32_t* items = reinterpret_cast<const uint32_t*>(GetDataPtr());
        for (long k = 1, n = GetPointCount(); k < n; ++k) {
            if (SYS_Ref node = items[k * 3])
                FromNode(DBM_Addr<SYS_GeomNode>(node))->SetGraFlag(mask, on);
            if (SYS_Ref child = items[k * 3 + 1])
                DBM_Addr<DBD_GeomHdr>(child)->SetGraFlag(mask, on);
        }
    }
    return 1;
}

// ---------------------------------------------------------------------------
// The undo hook and block replacement.

int DBD_GeomHdr::RecordModifyData(long newSize)
{
    if (IsTempGeom()) {
        if (newSize)
            MoveTempData(newSize);
        return 0;
    }
    DBC_RecordHeaderState(this);
    DBC_GeomCtl* ctl = GetGeomCtl();
    const int temp = temp_checkpoint_on();
    // A block recorded by the log is never changed: the header goes on
    // with a copy.
    if (!(m_flags & 0x8)) {
        if (ctl->RecordModifyData(this)) {
            m_flags |= 0x8u | (temp ? 0x2u : 0u);
            CopyData(newSize);
            return 1;
        }
    } else if (!(m_flags & 0x2) && temp) {
        if (ctl->RecordModifyTempData(this)) {
            m_flags |= 0x2;
            CopyData(newSize);
            return 1;
        }
    }
    if (newSize) {
        MoveData(newSize);
        return 0;
    }
    ScanSetUpdate();
    DBD_GeomData* d = GetData();
    if (d->IsSDBDeleteFlag())
        return 0;
    MoveTempData(0);
    d = GetData();
    d->SetSDBDeleteFlag(1);
    d->SetSASHideFlag(0);
    ScanModify();
    return 1;
}

DBD_GeomData* DBD_GeomHdr::NewBlockCopy(long size) const
{
    const DBD_GeomData* old = GetData();
    const long cap = size ? size : old->GetAllocSize();
    DBD_GeomData* nb = GetGeomCtl()->CreateData(cap);
    if (nb)
        nb->CopyFrom(old, cap < old->GetAllocSize() ? cap : old->GetAllocSize());
    return nb;
}

void DBD_GeomHdr::CopyData(long size)
{
    ScanSetUpdate();
    DBD_GeomData* old = GetData();
    DBD_GeomData* nb = NewBlockCopy(size);
    if (!nb)
        return;
    old->SetSASHideFlag(1);
    m_data = DBM_Ref(nb);
    nb->SetSDBDeleteFlag(1);
    nb->SetSASHideFlag(0);
    CopyMiscData(0, 0, -1);
    ScanModify();
}

void DBD_GeomHdr::MoveTempData(long size)
{
    DBD_GeomData* old = GetData();
    DBD_GeomData* nb = NewBlockCopy(size);
    if (!nb)
        return;
    m_data = DBM_Ref(nb);
    CopyMiscData(0, 0, -1);
    GetGeomCtl()->DeleteData(old);
}

void DBD_GeomHdr::MoveData(long size)
{
    ScanSetUpdate();
    MoveTempData(size);
    GetData()->SetSDBDeleteFlag(1);
    GetData()->SetSASHideFlag(0);
    ScanModify();
}

void DBD_GeomHdr::CopyDataFrom(const DBD_GeomData* block)
{
    const long need = block->GetUsedSize();
    RecordModifyData(need > GetData()->GetAllocSize() ? need : 0);
    DBD_GeomData* d = GetData();
    std::memmove(d->GetItems(), block->GetItems(), static_cast<size_t>(need));
    d->SetUsedCount(block->GetUsedCount());
    CopyMiscData(1, 0, -1);
}

DBD_GeomHdr* DBD_GeomHdr::Copy(DBD_GeomHdr* target) const
{
    const DBD_GeomData* s = GetData();
    if (target)
        target->DeleteAllMiscData(0, 0);
    else
        target = CreateTemp(s->GetUsedSize(), SGN_POLYGON);
    if (!target)
        return nullptr;
    if (!target->IsTempGeom()) {
        if (HasArcs())
            target->m_flags |= DBD_GH_ARCS;
        target->CopyDataFrom(s);
        return target;
    }
    DBD_GeomData* d = target->GetData();
    DBC_GeomCtl* ctl = target->GetGeomCtl();
    if (s->GetUsedCount() > d->GetAllocCount()) {
        DBD_GeomData* nb = ctl->CreateData(s->GetUsedSize());
        if (!nb)
            return target;
        nb->header = DBM_Ref(target);
        ctl->DeleteData(d);
        target->m_data = DBM_Ref(nb);
        d = nb;
    }
    d->CopyFrom(s, s->GetUsedSize());
    d->header = DBM_Ref(target);
    d->SetSDBDeleteFlag(1);
    target->m_flags |= m_flags & DBD_GH_ARCS;
    target->CopyMiscData(1, 0, -1);
    target->m_flags |= m_flags & (DBD_GH_CLOCKWISE | DBD_GH_ARCS | DBD_GH_FILLED);
    target->m_node.SetGeomType(GetNodeType());
    return target;
}

// ---------------------------------------------------------------------------
// Items.

void DBD_GeomHdr::SetWidth(long w)
{
    RecordModifyData(0);
    GetData()->width = static_cast<int32_t>(w);
}

void DBD_GeomHdr::InsertEmpty(long bytePos, long n)
{
    const long used = GetData()->GetUsedSize();
    RecordModifyData(used + n > GetData()->GetAllocSize() ? used + n : 0);
    DBD_GeomData* d = GetData();
    std::memmove(d->GetItems() + bytePos + n, d->GetItems() + bytePos, static_cast<size_t>(used - bytePos));
    d->SetUsedCount(static_cast<int32_t>((used + n) / 12));
}

void DBD_GeomHdr::Insert(long bytePos, long n, const void* src)
{
    // The source may lie in the block that the hook replaces.
    std::vector<char> copy(static_cast<const char*>(src), static_cast<const char*>(src) + n);
    InsertEmpty(bytePos, n);
    std::memcpy(GetData()->GetItems() + bytePos, copy.data(), static_cast<size_t>(n));
}

void DBD_GeomHdr::Delete(long pos, long count)
{
    RecordModifyData(0);
    DeleteAllMiscData(pos, pos + count);
    DeleteWithOutMisc(pos, count);
}

void DBD_GeomHdr::DeleteWithOutMisc(long pos, long count)
{
    RecordModifyData(0);
    DeleteBytes(pos * 12, count * 12);
}

void DBD_GeomHdr::DeleteBytes(long bytePos, long n)
{
    DBD_GeomData* d = GetData();
    const long used = d->GetUsedSize();
    std::memmove(d->GetItems() + bytePos, d->GetItems() + bytePos + n, static_cast<size_t>(used - bytePos - n));
    d->SetUsedCount(static_cast<int32_t>((used - n) / 12));
}

void DBD_GeomHdr::Delete()
{
    GetGeomCtl()->DeleteObject(this);
}

void DBD_GeomHdr::DeleteWithOutMisc()
{
    if (HasMisc()) {
        RecordModifyData(0);
        for (long i = 0, n = GetPointCount(); i < n && !IsCircleGeom(); ++i)
            GetPoint(i)->misc = 0;
    }
    Delete();
}

// ---------------------------------------------------------------------------
// Scanner and sketches.

void DBD_GeomHdr::ScanInsert()
{
    SYS_GeomNode* owner = GetOwnerNode();
    if (IsGroup() || !owner)
        return;
    const long type = DBM_Page::Of(owner)->GetKindWord();
    DBC_GeomCtl* ctl = GetGeomCtl();
    if (ctl->IsUndoEnabled()) {
        DBS_Database* db = SDB::GetDefaultDB();
        if (db && db->IsDBUndoEnabled())
            db->GetUndoList().RecordEvent(this, type, ctl, DBU_EVENT_SCAN_INSERT);
        ctl->RecordModifyObject(this);
    }
    ctl->ScanInsert(this, type);
}

void DBD_GeomHdr::ScanModify()
{
    SYS_GeomNode* owner = GetOwnerNode();
    if (!IsGroup() && owner)
        GetGeomCtl()->ScanModify(this, DBM_Page::Of(owner)->GetKindWord());
}

void DBD_GeomHdr::ScanSetUpdate()
{
    SYS_GeomNode* owner = GetOwnerNode();
    if (!IsGroup() && owner)
        GetGeomCtl()->ScanSetUpdate(this, DBM_Page::Of(owner)->GetKindWord());
}

void DBD_GeomHdr::AddSketch()
{
    if (DBS_Database* db = SDB::GetDefaultDB())
        db->AddSketch(this);
}

void DBD_GeomHdr::AddXORSketch()
{
    if (DBS_Database* db = SDB::GetDefaultDB())
        db->AddXORSketch(this);
}

void DBD_GeomHdr::RemoveSketch()
{
    if (DBS_Database* db = SDB::GetDefaultDB())
        db->RemoveSketch(this);
}

void DBD_GeomHdr::DrawXORSketch()
{
    if (DBS_Database* db = SDB::GetDefaultDB())
        db->DrawXORSketch(*this);
}

namespace {

// A header's reference after garbage collection: a moved header's old slot
// holds its new address with bit 31 set.
SYS_Ref moved_header(SYS_Ref h)
{
    const uint32_t word = h ? *DBM_Addr<uint32_t>(h) : 0;
    return word & DBM_FREE_MARK ? word & ~DBM_FREE_MARK : h;
}

}  // namespace

void DBD_GeomHdr::UpdatePointers(DBM_AddressTable* table)
{
    if (!table) {
        // After the garbage collector's first pass: follow moved headers and
        // the planned places of data blocks. The ring link moves only when
        // it names a geometry header's node.
        SYS_Ref* link = reinterpret_cast<SYS_Ref*>(&m_node);
        const SYS_GeomNode* next = DBM_Addr<SYS_GeomNode>(*link);
        if (next && next->IsGeomType())
            *link = moved_header(*link - 8) + 8;
        m_scanPrev = moved_header(m_scanPrev);
        m_scanNext = moved_header(m_scanNext);
        if (m_data) {
            DBD_GeomData* old = DBM_Addr<DBD_GeomData>(m_data);
            old->header = DBM_Ref(this);
            if (!old->IsLarge())
                m_data = *DBM_Addr<SYS_Ref>(m_data);
        }
        return;
    }
    SYS_Ref* node = reinterpret_cast<SYS_Ref*>(&m_node);
    if (*node != DBM_Ref(&m_node))
        *node = table->GetAddressFromTable(*node);
    if (m_scanPrev)
        m_scanPrev = table->GetAddressFromTable(m_scanPrev);
    if (m_scanNext)
        m_scanNext = table->GetAddressFromTable(m_scanNext);
    if (m_data)
        m_data = table->GetAddressFromTable(m_data);
    if (!m_data)
        return;
    GetData()->header = DBM_Ref(this);
    if (!IsGroup())
        return;
    // Parent entry {parent, index, misc}, then entries {node, child, misc}.
    uint32_t* items = reinterpret_cast<uint32_t*>(GetDataPtr());
    if (items[0])
        items[0] = table->GetAddressFromTable(items[0]);
    for (long k = 1, n = GetPointCount(); k < n; ++k)
        for (int w = 0; w < 2; ++w)
            if (items[k * 3 + w])
                items[k * 3 + w] = table->GetAddressFromTable(items[k * 3 + w]);
}
