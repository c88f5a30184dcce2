// Layers: the layer stacks (geometry controls with one scanner per object
// type and the layer's display state) and the layers that own the stacks
// starting on them and list every stack covering them.
#include <new>

#include "sdb_database.h"
#include "ssmcheck.h"

namespace {

int sdb_layer_check(bool cond, const char* message)
{
    return SSM_Check(cond, message, "sdb/SDB_Layer", __LINE__);
}

uint32_t* sdb_layer_words(void* p)
{
    return static_cast<uint32_t*>(p);
}

}  // namespace

// ---------------------------------------------------------------------------
// Layer stacks.

DBL_Layer::DBL_Layer() = default;

DBL_Layer::DBL_Layer(DBS_Database* db, long typeCount) : m_db(db)
{
    if (typeCount <= 0 || !db)
        return;
    // Undo records name the scanners' words: the table lives in the arena.
    void* mem = DBM_ArenaHeap::Alloc(sizeof(SDB_Scanner) * static_cast<std::size_t>(typeCount));
    if (!mem)
        return;
    m_scanners = static_cast<SDB_Scanner*>(mem);
    m_scannerCount = static_cast<int32_t>(typeCount);
    for (long t = 0; t < typeCount; ++t)
        ::new (&m_scanners[t]) SDB_Scanner;
    for (long t = 0; t < typeCount; ++t)
        m_scanners[t].SetUp(t, db->GetCtlSlot(t), this, 0);
}

DBL_Layer::~DBL_Layer()
{
    DropDrawBuffers();
    if (m_scanners) {
        for (long t = 0; t < m_scannerCount; ++t) {
            m_scanners[t].TerminateScanner(0);
            m_scanners[t].~SDB_Scanner();
        }
        DBM_ArenaHeap::Free(m_scanners, sizeof(SDB_Scanner) * static_cast<std::size_t>(m_scannerCount));
    }
    m_scanners = nullptr;
    m_scannerCount = 0;
}

SDB_Scanner* DBL_Layer::GetScanner(long type) const
{
    return type >= 0 && type < m_scannerCount ? &m_scanners[type] : nullptr;
}

SYS_String DBL_Layer::GetTypeTitle()
{
    return FormattedString("Layer %d, Depth %d", static_cast<int>(m_number), static_cast<int>(m_depth));
}

void DBL_Layer::CollectGarbagePass1()
{
    for (long t = 0; t < m_scannerCount; ++t)
        m_scanners[t].RemoveUnusedGeom();
    DBC_GeomCtl::CollectGarbagePass1();
}

void DBL_Layer::CollectGarbagePass2()
{
    for (long t = 0; t < m_scannerCount; ++t)
        m_scanners[t].UpdatePointers(nullptr);
    DBC_GeomCtl::CollectGarbagePass2();
}

void DBL_Layer::UpdatePagePointers(DBM_AddressTable* t)
{
    DBC_GeomCtl::UpdatePagePointers(t);
    for (long i = 0; i < m_scannerCount; ++i)
        m_scanners[i].UpdatePointers(t);
}

void DBL_Layer::JournalWord(int32_t* word)
{
    m_db->SetDBModified(1);
    if (m_db->IsDBUndoEnabled() && m_db->GetUndoList().IsActive())
        m_db->Record(word, 4);
}

void DBL_Layer::SetLayerVisible(int on)
{
    if (m_db)
        JournalWord(reinterpret_cast<int32_t*>(&m_flags));
    SetFlag(kVisible, on);
    if (m_db)
        m_db->SendNotify();
}

long DBL_Layer::GetGeomColor(long type) const
{
    SDB_Scanner* s = GetScanner(type);
    return s ? s->GetColor() : 0;
}

long DBL_Layer::GetSpecialColor(long type) const
{
    SDB_Scanner* s = GetScanner(type);
    return s ? s->GetSpecialColor() : 0;
}

int DBL_Layer::IsGeomVisible(long type) const
{
    SDB_Scanner* s = GetScanner(type);
    return s ? s->IsVisible() : 0;
}

void DBL_Layer::SetGeomColor(long type, long colour)
{
    SDB_Scanner* s = GetScanner(type);
    if (!s)
        return;
    if (m_db)
        JournalWord(s->GetColorWord());
    s->SetColor(colour);
    if (m_db)
        m_db->SendNotify();
}

void DBL_Layer::SetGeomVisible(long type, int on)
{
    SDB_Scanner* s = GetScanner(type);
    if (!s)
        return;
    if (m_db)
        JournalWord(s->GetVisibleWord());
    s->SetVisible(on);
    if (m_db)
        m_db->SendNotify();
}

void DBL_Layer::SetSpecialColor(long type, long colour)
{
    if (SDB_Scanner* s = GetScanner(type))
        s->SetSpecialColor(colour);
}

void DBL_Layer::SetDefaultSpecialColor()
{
    for (long t = 0; t < m_scannerCount; ++t)
        m_scanners[t].SetSpecialColor(m_scanners[t].GetColor());
}

DBD_GeomHdr* DBL_Layer::GetNextGeom(DBD_GeomHdr* g, long type) const
{
    if (g)
        return DBM_Addr<DBD_GeomHdr>(sdb_layer_words(g)[5]);
    SDB_Scanner* s = GetScanner(type);
    return s ? s->GetFirstGeom() : nullptr;
}

DBD_GeomHdr* DBL_Layer::GetNextPoly(DBD_GeomHdr* p, long type) const
{
    for (DBD_GeomHdr* g = GetNextGeom(p, type); g; g = GetNextGeom(g, type))
        if (reinterpret_cast<const int16_t*>(sdb_layer_words(g) + 3)[0] == SGN_POLYGON)
            return g;
    return nullptr;
}

// Type-indexed scanner operations report a type outside the table and
// change nothing.
void DBL_Layer::InsertGeomIntoScanner(DBD_GeomHdr* g, long type)
{
    SDB_Scanner* s = GetScanner(type);
    if (!sdb_layer_check(s != nullptr, "Bad parameter"))
        return;
    s->SetUpdateFlag();
    ModifyGeomInScanner(g, type);
}

void DBL_Layer::ModifyGeomInScanner(DBD_GeomHdr* g, long type)
{
    SDB_Scanner* s = GetScanner(type);
    if (!sdb_layer_check(s != nullptr, "Bad parameter"))
        return;
    uint32_t* d = DBM_Addr<uint32_t>(sdb_layer_words(g)[1]);
    if (d && (d[4] & 0x40))
        s->AddHeadGeom(g);
    else
        s->AddTailGeom(g);
    if (d)
        d[4] &= ~0x10u;
}

void DBL_Layer::RemoveGeomFromScanner(DBD_GeomHdr* g, long type)
{
    SDB_Scanner* s = GetScanner(type);
    if (!sdb_layer_check(s != nullptr, "Bad parameter"))
        return;
    s->SetUpdateFlag();
    s->RemoveGeom(g);
    if (uint32_t* d = DBM_Addr<uint32_t>(sdb_layer_words(g)[1]))
        d[4] |= 0x10;
}

void DBL_Layer::SetScannerUpdateFlag(long type)
{
    SDB_Scanner* s = GetScanner(type);
    if (sdb_layer_check(s != nullptr, "Bad parameter"))
        s->SetUpdateFlag();
}

void DBL_Layer::UpdateScanner()
{
    for (long t = 0; t < m_scannerCount; ++t)
        if (m_scanners[t].GetScan())
            m_scanners[t].UpdateList();
}

void DBL_Layer::InitializeScanner(int flag)
{
    for (long t = 0; t < m_scannerCount; ++t) {
        m_scanners[t].InitializeScanner(flag);
        m_scanners[t].SetInitMark(1);
    }
}

void DBL_Layer::TerminateScanner(int flag)
{
    for (long t = 0; t < m_scannerCount; ++t)
        m_scanners[t].TerminateScanner(flag);
}

// ---------------------------------------------------------------------------
// Layers.

DBL_MultiLayer::~DBL_MultiLayer()
{
    if (m_stacks) {
        ForEachStack([](DBL_Layer* l) { delete l; });
        delete[] m_stacks;
    }
    delete[] m_cover;
    m_stacks = m_cover = nullptr;
}

void DBL_MultiLayer::InitiateLayerStacks(DBS_Database* db, long typeCount, long number, long layerCount)
{
    m_db = db;
    m_typeCount = typeCount;
    m_number = number;
    m_slots = layerCount - number;
    m_stacks = m_slots > 0 ? new (std::nothrow) DBL_Layer*[static_cast<std::size_t>(m_slots)]() : nullptr;
    if (!sdb_layer_check(m_stacks != nullptr, "Out of memory")) {
        m_slots = 0;
        return;
    }
    CreateLayerStack(0);
}

DBL_Layer* DBL_MultiLayer::CreateLayerStack(long depth)
{
    if (depth < 0 || depth >= m_slots)
        return nullptr;
    DBL_Layer* l = nullptr;
    try {
        l = new DBL_Layer(m_db, m_typeCount);
    } catch (const std::bad_alloc&) {
        l = nullptr;
    }
    if (!sdb_layer_check(l != nullptr, "Out of memory"))
        return nullptr;
    l->SetLayerNumber(m_number);
    l->SetLayerDepth(depth);
    m_stacks[depth] = l;
    // The journalling bits follow the prime layer.
    DBL_Layer* prime = m_stacks[0];
    l->EnableUndo(prime->IsUndoEnabled());
    l->EnableTempCheckpoint(prime->IsTempCheckpointEnabled());
    l->SetCheckpointStatus(prime->IsCheckpointSet());
    AddLayer(l);
    if (depth != 0) {
        if (m_lowest == 0 || m_lowest > depth)
            m_lowest = depth;
        if (m_highest < depth)
            m_highest = depth;
    }
    return l;
}

void DBL_MultiLayer::AddLayer(DBL_Layer* l)
{
    auto* grown = new (std::nothrow) DBL_Layer*[static_cast<std::size_t>(m_coverCount + 1)];
    if (!sdb_layer_check(grown != nullptr, "Out of memory"))
        return;
    for (long i = 0; i < m_coverCount; ++i)
        grown[i] = m_cover[i];
    grown[m_coverCount++] = l;
    delete[] m_cover;
    m_cover = grown;
}

void DBL_MultiLayer::OnCreateLayerStack(DBL_Layer* l)
{
    long n = l->GetLayerNumber(), d = l->GetLayerDepth();
    if (n <= m_number && m_number <= n + d)
        AddLayer(l);
}

void DBL_MultiLayer::OnCreatePrimeLayer()
{
    auto* grown = new (std::nothrow) DBL_Layer*[static_cast<std::size_t>(m_slots + 1)]();
    if (!sdb_layer_check(grown != nullptr, "Out of memory"))
        return;
    for (long i = 0; i < m_slots; ++i)
        grown[i] = m_stacks[i];
    delete[] m_stacks;
    m_stacks = grown;
    ++m_slots;
}

DBL_Layer* DBL_MultiLayer::GetLayerStack(long depth) const
{
    return depth >= 0 && depth < m_slots ? m_stacks[depth] : nullptr;
}

void DBL_MultiLayer::EnableUndo(int on)
{
    ForEachStack([on](DBL_Layer* l) { l->DBU_Ctl::EnableUndo(on); });
}

void DBL_MultiLayer::EnableTempCheckpoint(int on)
{
    ForEachStack([on](DBL_Layer* l) { l->DBU_Ctl::EnableTempCheckpoint(on); });
}

void DBL_MultiLayer::SetCheckpointStatus(int on)
{
    ForEachStack([on](DBL_Layer* l) { l->SetCheckpointStatus(on); });
}

void DBL_MultiLayer::UpdateScanner()
{
    ForEachStack([](DBL_Layer* l) { l->UpdateScanner(); });
}

void DBL_MultiLayer::InitializeScanner(int flag)
{
    ForEachStack([flag](DBL_Layer* l) { l->InitializeScanner(flag); });
}

void DBL_MultiLayer::TerminateScanner(int flag)
{
    ForEachStack([flag](DBL_Layer* l) { l->TerminateScanner(flag); });
}

void DBL_MultiLayer::CollectGarbagePass1()
{
    ForEachStack([](DBL_Layer* l) { l->CollectGarbagePass1(); });
}

void DBL_MultiLayer::CollectGarbagePass2()
{
    ForEachStack([](DBL_Layer* l) { l->CollectGarbagePass2(); });
}

void DBL_MultiLayer::CollectGarbagePass3()
{
    ForEachStack([](DBL_Layer* l) { l->CollectGarbagePass3(); });
}

void DBL_MultiLayer::UpdatePagePointers(DBM_AddressTable* t)
{
    ForEachStack([t](DBL_Layer* l) { l->UpdatePagePointers(t); });
}

long DBL_MultiLayer::GetAllocatedSize()
{
    long n = 0;
    ForEachStack([&n](DBL_Layer* l) { n += l->GetAllocatedSize(); });
    return n;
}

long DBL_MultiLayer::GetUsedSize()
{
    long n = 0;
    ForEachStack([&n](DBL_Layer* l) { n += l->GetUsedSize(); });
    return n;
}

long DBL_MultiLayer::GetGeomCount()
{
    long n = 0;
    ForEachStack([&n](DBL_Layer* l) { n += l->GetGeomCount(); });
    return n;
}
