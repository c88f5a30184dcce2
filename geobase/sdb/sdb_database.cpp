// The database object: construction and tables, visibility and colours,
// sketch lists, record routing to the layers and controls, undo and
// checkpoints over every control part, and the static facade `SDB` with the
// process-wide database list.
#include <new>

#include "sdb_database.h"
#include "ssmcheck.h"

namespace {

int check(bool cond, const char* message, int line)
{
    return SSM_Check(cond, message, "sdb/SDB_Database", line);
}

SYS_Ref& scan_prev(DBD_GeomHdr* g)
{
    return reinterpret_cast<SYS_Ref*>(g)[4];
}

SYS_Ref& scan_next(DBD_GeomHdr* g)
{
    return reinterpret_cast<SYS_Ref*>(g)[5];
}

uint32_t& flags_of(DBD_GeomHdr* g)
{
    return reinterpret_cast<uint32_t*>(g)[0];
}

constexpr uint32_t kSketch = 0x100;
constexpr uint32_t kXorSketch = 0x200;

}  // namespace

// ---------------------------------------------------------------------------
// Construction and destruction.

DBS_Database::DBS_Database(long typeCount, long layerCount, long colourCount)
{
    SetDBModified(0);
    if (!check(typeCount >= 0, "Bad parameter", __LINE__))
        typeCount = 0;
    if (typeCount) {
        m_ctlTable = new (std::nothrow) DBC_Ctl*[static_cast<std::size_t>(typeCount)]();
        if (!check(m_ctlTable != nullptr, "Out of memory", __LINE__))
            typeCount = 0;
    }
    m_unitType = SYS_UNIT_MILS;
    m_typeCount = typeCount;
    CreateAllLayers(layerCount);
    if (typeCount) {
        m_visible = new (std::nothrow) unsigned char[static_cast<std::size_t>(typeCount)]();
        if (!check(m_visible != nullptr, "Out of memory", __LINE__)) {
            delete[] m_ctlTable;
            m_ctlTable = nullptr;
            m_typeCount = 0;
        }
    }
    for (long t = 0; t < m_typeCount; ++t)
        SetVisible(t, 1, -1);
    m_sketch.SetVisible(1);
    m_xorSketch.SetVisible(1);
    m_selected = 0;
    if (!check(colourCount >= 0, "Negative number of colors", __LINE__))
        colourCount = 0;
    if (colourCount) {
        m_highlight = new (std::nothrow) long[static_cast<std::size_t>(colourCount)];
        if (!check(m_highlight != nullptr, "Out of memory", __LINE__))
            colourCount = 0;
    }
    m_highlightCount = colourCount;
    for (long i = 0; i < colourCount; ++i)
        m_highlight[i] = i ? GetComplimentaryColor(i) : 14;
    m_background = 0;
    m_foreground = m_animation = m_select = 15;
    SetSketchColor(14);
    SetXORSketchColor(15);
    m_allowSaveGarbage = 1;
    SDB::AddDB(this);
}

DBS_Database::~DBS_Database()
{
    TerminateScanner(0);
    ForEachLayer([](DBL_MultiLayer* ml) { delete ml; });
    delete[] m_layers;
    m_layers = nullptr;
    m_layerCount = 0;
    // The registered controls belong to the application.
    for (long t = 0; t < m_typeCount; ++t)
        m_ctlTable[t] = nullptr;
    SDB::RemoveDB(this);
    delete[] m_ctlTable;
    delete[] m_visible;
    delete[] m_highlight;
    m_ctlTable = nullptr;
    m_visible = nullptr;
    m_highlight = nullptr;
    m_typeCount = m_highlightCount = 0;
}

// ---------------------------------------------------------------------------
// Layer table.

DBL_Layer* DBS_Database::GetLayer(int i) const
{
    DBL_MultiLayer* ml = GetMultiLayer(i);
    return ml ? ml->GetPrimeLayer() : nullptr;
}

void DBS_Database::CreateAllLayers(long count)
{
    ForEachLayer([](DBL_MultiLayer* ml) { delete ml; });
    delete[] m_layers;
    m_layers = nullptr;
    m_layerCount = 0;
    if (!check(count >= 0, "Bad parameter", __LINE__) || count == 0)
        return;
    m_layers = new (std::nothrow) DBL_MultiLayer*[static_cast<std::size_t>(count)]();
    if (!check(m_layers != nullptr, "Out of memory", __LINE__))
        return;
    m_layerCount = count;
    for (long i = 0; i < count; ++i) {
        m_layers[i] = new DBL_MultiLayer;
        m_layers[i]->InitiateLayerStacks(this, m_typeCount, i, count);
    }
}

long DBS_Database::CreateLayer()
{
    const long count = m_layerCount + 1;
    auto* grown = new (std::nothrow) DBL_MultiLayer*[static_cast<std::size_t>(count)]();
    if (!check(grown != nullptr, "Out of memory", __LINE__))
        return -1;
    for (long i = 0; i < m_layerCount; ++i)
        grown[i] = m_layers[i];
    delete[] m_layers;
    m_layers = grown;
    m_layerCount = count;
    m_layers[count - 1] = new DBL_MultiLayer;
    m_layers[count - 1]->InitiateLayerStacks(this, m_typeCount, count - 1, count);
    for (long i = 0; i < count - 1; ++i)
        m_layers[i]->OnCreatePrimeLayer();
    return count - 1;
}

DBL_Layer* DBS_Database::CreateLayerStack(long layer, long depth)
{
    DBL_MultiLayer* ml = GetMultiLayer(layer);
    if (!check(ml && depth >= 0 && depth < ml->GetStackSlots(), "Bad parameter", __LINE__))
        return nullptr;
    if (DBL_Layer* l = ml->GetLayerStack(depth))
        return l;
    DBL_Layer* l = ml->CreateLayerStack(depth);
    if (l)
        for (long i = layer + 1; i < m_layerCount; ++i)
            m_layers[i]->OnCreateLayerStack(l);
    return l;
}

long DBS_Database::GetAllLayers(long layer, DBL_Layer*** list) const
{
    DBL_MultiLayer* ml = GetMultiLayer(layer);
    if (!check(ml != nullptr, "Bad parameter", __LINE__)) {
        *list = nullptr;
        return 0;
    }
    return ml->GetAllLayers(list);
}

void DBS_Database::GetLayerName(long n, SYS_String* name)
{
    name->Format("Layer_%d", static_cast<int>(n));
}

DB_RulesItem* const& DBS_Database::GetRulesIndex(const DBD_GeomHdr&) const
{
    static DB_RulesItem* const none = nullptr;
    return none;
}

// ---------------------------------------------------------------------------
// Visibility and colours.

int DBS_Database::IsVisible(long type) const
{
    if (!SSM_Check(IsValidDbType(type), "Bad parameter", "sdb/SDB_Database_Inline", __LINE__))
        return 0;
    return m_visible[type] & 1;
}

void DBS_Database::SetVisible(long type, int on, long layer)
{
    if (!check(IsValidDbType(type), "Bad parameter", __LINE__))
        return;
    if (layer == -1)
        m_visible[type] = static_cast<unsigned char>(on ? m_visible[type] | 1 : m_visible[type] & ~1);
    else if (DBL_Layer* l = GetLayer(static_cast<int>(layer)))
        l->SetGeomVisible(type, on);
}

void DBS_Database::SetColor(long layer, long type, long colour)
{
    if (!check(IsValidDbType(type), "Bad parameter", __LINE__))
        return;
    if (layer >= 0 && layer < m_layerCount)
        if (DBL_Layer* l = GetLayer(static_cast<int>(layer)))
            l->SetGeomColor(type, colour);
}

long DBS_Database::GetComplimentaryColor(long i) const
{
    const long h = (m_highlightCount - 1) / 2;
    const long limit = i > h ? m_highlightCount - 1 : h;
    const long v = i + 8 > limit ? i - 8 : i + 8;
    return v ? v : h;
}

long DBS_Database::GetHighlightColor(long i) const
{
    if (!check(i >= 0 && i < m_highlightCount, "Bad parameter", __LINE__))
        return 0;
    return m_highlight[i];
}

void DBS_Database::StoreColour(long& field, long c, const char* message)
{
    check(c >= 0, message, __LINE__);
    SetDBModified(1);
    field = c;
    SendNotify();
}

void DBS_Database::SetSelectColor(long c)
{
    StoreColour(m_select, c, "In DBS_Database::SetSelectColor(), Bad color");
}

void DBS_Database::SetBackgroundColor(long c)
{
    StoreColour(m_background, c, "In DBS_Database::SetBackgroundColor(), Bad color");
}

void DBS_Database::SetForegroundColor(long c)
{
    StoreColour(m_foreground, c, "In DBS_Database::SetForegroundColor(), Bad color");
}

void DBS_Database::SetAnimationColor(long c)
{
    StoreColour(m_animation, c, "In DBS_Database::SetAnimationColor(), Bad color");
}

void DBS_Database::SetHighlightColor(long c, int i)
{
    check(c >= 0, "In DBS_Database::SetHighlightColor(), Bad color", __LINE__);
    if (!check(i >= 0 && i < m_highlightCount, "Bad parameter", __LINE__))
        return;
    SetDBModified(1);
    m_highlight[i] = c;
    SendNotify();
}

// ---------------------------------------------------------------------------
// Sketch lists: linked through the headers' scan links, newest first.

void DBS_Database::AddToSketchList(SDB_Scanner& list, DBD_GeomHdr* g, uint32_t flag)
{
    if (!g)
        return;
    // A header alone in a list has no links but is an end of it.
    if (scan_prev(g) || scan_next(g) || (flags_of(g) & (kSketch | kXorSketch)))
        RemoveSketch(g);
    DBD_GeomHdr* newest = list.GetFirstGeom();
    scan_next(g) = DBM_Ref(newest);
    if (!newest)
        list.SetLastGeom(g);
    else
        scan_prev(newest) = DBM_Ref(g);
    list.SetFirstGeom(g);
    flags_of(g) |= flag;
}

void DBS_Database::AddSketch(DBD_GeomHdr* g)
{
    AddToSketchList(m_sketch, g, kSketch);
}

void DBS_Database::AddXORSketch(DBD_GeomHdr* g)
{
    AddToSketchList(m_xorSketch, g, kXorSketch);
}

void DBS_Database::RemoveSketch(DBD_GeomHdr* g)
{
    if (!g)
        return;
    DBD_GeomHdr* next = DBM_Addr<DBD_GeomHdr>(scan_next(g));
    DBD_GeomHdr* prev = DBM_Addr<DBD_GeomHdr>(scan_prev(g));
    if (next)
        scan_prev(next) = DBM_Ref(prev);
    if (prev)
        scan_next(prev) = DBM_Ref(next);
    if (m_sketch.GetFirstGeom() == g)
        m_sketch.SetFirstGeom(next);
    else if (m_xorSketch.GetFirstGeom() == g)
        m_xorSketch.SetFirstGeom(next);
    if (m_sketch.GetLastGeom() == g)
        m_sketch.SetLastGeom(prev);
    else if (m_xorSketch.GetLastGeom() == g)
        m_xorSketch.SetLastGeom(prev);
    scan_prev(g) = scan_next(g) = 0;
    flags_of(g) &= ~(kSketch | kXorSketch);
}

DBD_GeomHdr* DBS_Database::GetNextSketch(DBD_GeomHdr* g) const
{
    return g ? DBM_Addr<DBD_GeomHdr>(scan_next(g)) : m_sketch.GetFirstGeom();
}

DBD_GeomHdr* DBS_Database::GetNextXORSketch(DBD_GeomHdr* g) const
{
    return g ? DBM_Addr<DBD_GeomHdr>(scan_next(g)) : m_xorSketch.GetFirstGeom();
}

// ---------------------------------------------------------------------------
// Registered controls.

void DBS_Database::UnselectAll()
{
    ForEachCtl([](DBC_Ctl* c) { c->UnselectAll(); });
    SetDBSelected(0);
}

void DBS_Database::RecordSelection()
{
    ForEachCtl([](DBC_Ctl* c) { c->RecordSelection(); });
}

void DBS_Database::UnhighlightAll()
{
    ForEachCtl([](DBC_Ctl* c) { c->UnhighlightAll(); });
}

void DBS_Database::UnlightAll(int on)
{
    ForEachCtl([on](DBC_Ctl* c) { c->UnlightAll(on); });
}

void DBS_Database::OnDBActivate(int on)
{
    ForEachCtl([on](DBC_Ctl* c) { c->OnDBActivate(on); });
}

void DBS_Database::EnableNotifications(int on)
{
    ForEachCtl([on](DBC_Ctl* c) { c->EnableNotification(on); });
}

long DBS_Database::GetSelectedCount() const
{
    long n = 0;
    ForEachCtl([&n](DBC_Ctl* c) { n += c->GetSelectedCount(1); });
    return n;
}

long DBS_Database::GetHighlightedCount() const
{
    long n = 0;
    ForEachCtl([&n](DBC_Ctl* c) { n += c->GetHighlightedCount(); });
    return n;
}

long DBS_Database::GetLightedCount() const
{
    long n = 0;
    ForEachCtl([&n](DBC_Ctl* c) { n += c->GetLightedCount(); });
    return n;
}

int DBS_Database::IsEmpty() const
{
    int empty = 1;
    ForEachCtl([&empty](DBC_Ctl* c) {
        if (c->GetObjectCount())
            empty = 0;
    });
    return empty;
}

void DBS_Database::NotifyAll(int code)
{
    int changed = 0;
    ForEachCtl([code, &changed](DBC_Ctl* c) {
        c->Notify(code);
        if (code != 7 && c->IsSelChanged()) {
            c->SetSelChanged(0);
            changed = 1;
        }
    });
    if (changed)
        m_SelectionChangeEvent.Notify(0, nullptr);
}

void DBS_Database::NotifyAll()
{
    int changed = 0;
    ForEachCtl([&changed](DBC_Ctl* c) {
        c->Notify();
        if (c->IsSelChanged()) {
            c->SetSelChanged(0);
            changed = 1;
        }
    });
    if (changed)
        m_SelectionChangeEvent.Notify(0, nullptr);
}

// ---------------------------------------------------------------------------
// State flags, origin and unit.

void DBS_Database::SetDBModified(int flag)
{
    m_modified = flag;
    OnSetDBModified();
}

void DBS_Database::SetDBSelected(int flag)
{
    if (flag == m_selected)
        return;
    m_selected = flag;
    SendNotify();
}

void DBS_Database::SendNotify()
{
    SDB::db_list.Notify(3, reinterpret_cast<int*>(this));
}

void DBS_Database::SetOrigin(SYS_Point p)
{
    SetDBModified(1);
    m_originX = p.x;
    m_originY = p.y;
    SendNotify();
    origin_sync.Set(p);
}

void DBS_Database::SetOriginX(long x)
{
    SetDBModified(1);
    m_originX = x;
    SendNotify();
}

void DBS_Database::SetOriginY(long y)
{
    SetDBModified(1);
    m_originY = y;
    SendNotify();
}

void DBS_Database::SetUnitType(SYS_UnitType u)
{
    SetDBModified(1);
    m_unitType = u;
    SendNotify();
}

// ---------------------------------------------------------------------------
// Records.

DBD_GeomHdr* DBS_Database::CreateGeom(long size, long layer, SGN_Type kind, long depth)
{
    DBL_Layer* l = CreateLayerStack(layer, depth);
    return l ? l->CreateGeom(size, kind) : nullptr;
}

DBL_Layer* DBS_Database::FindLayerOf(DBD_GeomHdr* g) const
{
    if (!g)
        return nullptr;
    DBM_Page* page = DBM_Page::Of(g);
    DBC_Ctl* ctl = page ? page->GetCtl() : nullptr;
    if (!ctl || !ctl->IsGeomCtl())
        return nullptr;
    DBL_Layer* own = static_cast<DBC_GeomCtl*>(ctl)->GetLayer();
    if (!own)
        return nullptr;
    DBL_MultiLayer* ml = GetMultiLayer(static_cast<DBM_LayerPage*>(page)->GetLayerNumber());
    DBL_Layer* l = ml ? ml->GetLayerStack(own->GetLayerDepth()) : nullptr;
    return l == own ? l : nullptr;
}

void DBS_Database::DeleteGeom(DBD_GeomHdr* g)
{
    DBL_Layer* l = FindLayerOf(g);
    if (check(l != nullptr, "Bad parameter", __LINE__))
        l->DeleteGeom(g);
}

DBD_GeomData* DBS_Database::CreateGeomData(long size, long layer, long depth)
{
    DBL_Layer* l = CreateLayerStack(layer, depth);
    return l ? l->CreateGeomData(size) : nullptr;
}

void DBS_Database::DeleteGeomData(DBD_GeomHdr* g)
{
    DBL_Layer* l = FindLayerOf(g);
    if (!check(l != nullptr, "Bad parameter", __LINE__))
        return;
    uint32_t& data = reinterpret_cast<uint32_t*>(g)[1];
    l->DeleteGeomData(DBM_Addr<DBD_GeomData>(data));
}

// ---------------------------------------------------------------------------
// Undo and checkpoints.

void DBS_Database::SetStateBit(int bit, int on)
{
    auto set = [bit, on](DBU_Ctl* c) {
        uint32_t s = c->GetUndoState();
        c->SetUndoState(on ? s | static_cast<uint32_t>(bit) : s & ~static_cast<uint32_t>(bit));
    };
    ForEachCtl(set);
    ForEachLayer([bit, on](DBL_MultiLayer* ml) {
        if (bit == DBU_Ctl::kUndoEnabled)
            ml->EnableUndo(on);
        else if (bit == DBU_Ctl::kTempCheckpoint)
            ml->EnableTempCheckpoint(on);
        else
            ml->SetCheckpointStatus(on);
    });
    set(static_cast<DBC_StringCtl*>(this));
}

void DBS_Database::EnableDBUndo(int on)
{
    SetStateBit(DBU_Ctl::kUndoEnabled, on);
    DBC_UndoCtl::EnableUndo(on);
    if (!on)
        SetFirstCheckpointStatus(0);
}

void DBS_Database::EnableTempCheckpoint()
{
    SetStateBit(DBU_Ctl::kTempCheckpoint, 1);
    DBC_UndoCtl::EnableTempCheckpoint(1);
}

void DBS_Database::DisableTempCheckpoint()
{
    SetStateBit(DBU_Ctl::kTempCheckpoint, 0);
    DBC_UndoCtl::EnableTempCheckpoint(0);
}

void DBS_Database::SetFirstCheckpointStatus(int on)
{
    SetStateBit(DBU_Ctl::kCheckpointSet, on);
}

long DBS_Database::RecordCheckpoint(const SYS_String& name)
{
    if (!IsDBUndoEnabled())
        return 0;
    return RecordCheckpoint(name.IsEmpty() ? nullptr : &name);
}

long DBS_Database::RecordCheckpoint(const SYS_String* name)
{
    if (!IsDBUndoEnabled())
        return 0;
    long n = DBC_UndoCtl::RecordCheckpoint(name);
    if (n) {
        DisableTempCheckpoint();
        SetFirstCheckpointStatus(1);
    }
    return n;
}

long DBS_Database::RecordTempCheckpoint()
{
    if (!IsDBUndoEnabled())
        return 0;
    long n = DBC_UndoCtl::RecordTempCheckpoint();
    if (n)
        EnableTempCheckpoint();
    return n;
}

void DBS_Database::Undo(long number)
{
    if (number) {
        DBC_UndoCtl::Undo(number);
        return;
    }
    UnselectAll();
    DBC_UndoCtl::Undo(0);
    UpdateScanner();
    m_UndoRedoEvent.Notify(0, nullptr);
}

void DBS_Database::Redo(long number)
{
    if (number) {
        DBC_UndoCtl::Redo(number);
        return;
    }
    UnselectAll();
    DBC_UndoCtl::Redo(0);
    UpdateScanner();
    m_UndoRedoEvent.Notify(0, nullptr);
}

// Both walks stop when no further step is possible, so a number that the
// walked side does not hold ends at the end of the log.
void DBS_Database::GroupUndo(long number)
{
    DBM_UndoPageList& log = GetUndoList();
    long k = log.GetCheckpointNumber();
    UnselectAll();
    while (k != 0 && log.IsUndoAvailable()) {
        DBU_Data* before = log.GetPosition();
        log.Undo(0);
        k = log.GetCheckpointNumber();
        if (k == number || log.GetPosition() == before)
            break;
    }
    UpdateScanner();
    m_UndoRedoEvent.Notify(0, nullptr);
}

void DBS_Database::GroupRedo(long number)
{
    DBM_UndoPageList& log = GetUndoList();
    UnselectAll();
    long k = log.GetCheckpointNumber();
    while (k != 0 && log.IsRedoAvailable()) {
        DBU_Data* before = log.GetPosition();
        log.Redo(0);
        if (k == number || log.GetPosition() == before)
            break;
        k = log.GetCheckpointNumber();
    }
    UpdateScanner();
    m_UndoRedoEvent.Notify(0, nullptr);
}

void DBS_Database::SyncUndo(long number)
{
    UnselectAll();
    DBC_UndoCtl::SyncUndo(number);
    UpdateScanner();
}

void DBS_Database::SyncRedo(long number)
{
    UnselectAll();
    DBC_UndoCtl::SyncRedo(number);
    UpdateScanner();
}

// ---------------------------------------------------------------------------
// Garbage collection and scanners.

void DBS_Database::CollectGarbage()
{
    // Draw-buffer entries point into records that are about to move.
    ForEachLayer([](DBL_MultiLayer* ml) { ml->ForEachStack([](DBL_Layer* l) { l->ClearDrawBuffers(); }); });
    EnableDBUndo(0);
    // Every table is sized before anything moves: a collection that could
    // not finish would leave the database half moved.
    if (SSM_Check(PrepareGarbageCollection(), "Out of memory", "sdb/SDB_Database", __LINE__)) {
        CollectGarbagePass1();
        CollectGarbagePass2();
        CollectGarbagePass3();
    }
    EnableDBUndo(1);
    RecordCheckpoint(static_cast<const SYS_String*>(nullptr));
}

void DBS_Database::CollectGarbagePass1()
{
    ForEachCtl([](DBC_Ctl* c) { c->CollectGarbagePass1(); });
    ForEachLayer([](DBL_MultiLayer* ml) { ml->CollectGarbagePass1(); });
    DBC_GeomCtl::CollectGarbagePass1();
    DBC_MiscGeomCtl::CollectGarbagePass1();
    DBC_StringCtl::CollectGarbagePass1();
}

void DBS_Database::CollectGarbagePass2()
{
    ForEachCtl([](DBC_Ctl* c) { c->CollectGarbagePass2(); });
    ForEachLayer([](DBL_MultiLayer* ml) { ml->CollectGarbagePass2(); });
    DBC_GeomCtl::CollectGarbagePass2();
    DBC_MiscGeomCtl::CollectGarbagePass2();
    DBC_StringCtl::CollectGarbagePass2();
    OnUpdatePointers();
}

void DBS_Database::CollectGarbagePass3()
{
    ForEachCtl([](DBC_Ctl* c) { c->CollectGarbagePass3(); });
    ForEachLayer([](DBL_MultiLayer* ml) { ml->CollectGarbagePass3(); });
    DBC_GeomCtl::CollectGarbagePass3();
    DBC_MiscGeomCtl::CollectGarbagePass3();
    DBC_StringCtl::CollectGarbagePass3();
}

void DBS_Database::InitializeScanner(int flag)
{
    ForEachLayer([flag](DBL_MultiLayer* ml) { ml->InitializeScanner(flag); });
}

void DBS_Database::TerminateScanner(int flag)
{
    ForEachLayer([flag](DBL_MultiLayer* ml) { ml->TerminateScanner(flag); });
}

void DBS_Database::UpdateScanner()
{
    ForEachLayer([](DBL_MultiLayer* ml) { ml->UpdateScanner(); });
}

// ---------------------------------------------------------------------------
// The static facade. The list and the events outlive the facade object,
// whose destructor removes and destroys the databases still listed.

SYNC<SYS_Point> DBS_Database::origin_sync;
SCC_Notifier DBS_Database::m_SelectionChangeEvent;
SCC_Notifier DBS_Database::m_UndoRedoEvent;
DBS_DatabaseList SDB::db_list;
DBS_Database* SDB::default_db = nullptr;
DBS_Database* SDB::prime_db = nullptr;
DBS_Database* SDB::temp_db = nullptr;

namespace {
SDB sdb_facade;
}

SDB::SDB()
{
    default_db = prime_db = temp_db = nullptr;
}

SDB::~SDB()
{
    while (DBS_Database* db = db_list.GetFirst()) {
        RemoveDB(db);
        delete db;
    }
}

void SDB::SetDefaultDB(DBS_Database* db)
{
    if (default_db)
        default_db->OnDBActivate(0);
    default_db = prime_db = db;
    if (db)
        db->OnDBActivate(1);
}

void SDB::SetTempDB()
{
    if (temp_db)
        default_db = temp_db;
}

void SDB::SetPrimeDB()
{
    if (temp_db)
        default_db = prime_db;
}

void SDB::UseTempDB(DBS_Database* db)
{
    if (db) {
        temp_db = default_db = db;
    } else {
        temp_db = nullptr;
        default_db = prime_db;
    }
}

void SDB::AddDB(DBS_Database* db)
{
    db_list.AddTail(db);
    db_list.Notify(1, reinterpret_cast<int*>(db));
}

void SDB::RemoveDB(DBS_Database* db)
{
    if (db && db == default_db) {
        DBS_Database* first = db_list.GetFirst();
        SetDefaultDB(first == db ? nullptr : first);
    }
    // A removed database is no longer anyone's temporary database.
    if (db && db == temp_db) {
        temp_db = nullptr;
        if (default_db == db)
            default_db = prime_db;
    }
    if (db && db_list.Contains(db)) {
        db_list.Notify(2, reinterpret_cast<int*>(db));
        db_list.Remove(db);
    }
}

int SDB::RegisterCtl(DBC_Ctl* ctl, long type)
{
    DBS_Database* db = db_list.GetLast();
    if (!SSM_Check(db && db->IsValidDbType(type), "Bad parameter", "sdb/SDB_Database", __LINE__))
        return 0;
    *db->GetCtlSlot(type) = ctl;
    return 1;
}
