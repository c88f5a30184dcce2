// Record controls: the auxiliary record control's fixed slots for arc and
// graphic-mark records.
#include <new>

#include "sdb_database.h"

DBC_MiscGeomCtl::~DBC_MiscGeomCtl()
{
    m_marks.DeleteAllPages();
    m_arcs.DeleteAllPages();
}

// The control supplies bare storage and the record is constructed in place. Null comes back when
// no slot could be had.
DBD_MiscArcData* DBC_MiscGeomCtl::CreateArcData()
{
    void* slot = m_arcs.TakeSlot(ArenaRef(), DBM_TYPE_FIXDATA, sizeof(DBD_MiscArcData));
    return slot ? ::new (slot) DBD_MiscArcData : nullptr;
}

DBD_MiscGraData* DBC_MiscGeomCtl::CreateGraData()
{
    void* slot = m_marks.TakeSlot(ArenaRef(), DBM_TYPE_FIXDATA, sizeof(DBD_MiscGraData));
    return slot ? ::new (slot) DBD_MiscGraData : nullptr;
}

void DBC_MiscGeomCtl::DeleteArcData(DBD_MiscArcData* d)
{
    if (!d)
        return;
    // The destructor is called by hand because the storage goes back to the slot list it came
    // from, not to the heap. Arc records must return to m_arcs and mark records to m_marks.
    d->~DBD_MiscArcData();
    m_arcs.PushSlot(d);
}

void DBC_MiscGeomCtl::DeleteGraData(DBD_MiscGraData* d)
{
    if (!d)
        return;
    d->~DBD_MiscGraData();
    m_marks.PushSlot(d);
}

DBD_StringData* DBC_StringCtl::CreateData(long size)
{
    DBD_StringData* d = m_data.CreateData(ArenaRef(), size);
    if (d)
        reinterpret_cast<DBM_FlexBase*>(d)->SetUsed(static_cast<int32_t>(size));
    return d;
}

void DBC_StringCtl::MarkUndoData(DBU_Data* e, int on)
{
    auto* block = DBM_Addr<DBM_FlexFreeSlot>(e->GetValue());
    if (block && block->GetCapacity() >= 4)
        block->MarkUndoData(on);
}

void DBC_StringCtl::RemoveUndoData(DBU_Data* e)
{
    if (e->GetValue())
        DeleteData(DBM_Addr<DBD_StringData>(e->GetValue()));
    // The entry owned the block. Clearing the reference keeps a second call from freeing it again.
    e->SetValue(0);
}

void DBC_GeomCtl::MarkUndoData(DBU_Data* e, int on)
{
    if (auto* block = DBM_Addr<DBM_FlexFreeSlot>(e->GetValue()))
        block->MarkUndoData(on);
}

void DBC_GeomCtl::RemoveUndoData(DBU_Data* e)
{
    if (e->GetValue())
        DeleteData(DBM_Addr<DBD_GeomData>(e->GetValue()));
    e->SetValue(0);
}

// The flag keeps the object out of the journal: DBC_RecordHeaderState returns at once for it, and
// DeleteObject releases it without a log entry.
DBD_GeomHdr* DBC_TempGeomCtl::CreateTempObject(long size, SGN_Type type)
{
    DBD_GeomHdr* g = MakeGeom(size, type);
    if (g)
        *reinterpret_cast<uint32_t*>(g) |= DBC_HDR_TEMPORARY;
    return g;
}

// ---------------------------------------------------------------------------
// Creation, deletion and journalling of headers. Every entry goes to the
// default database's log, which accepts entries while its undo is enabled
// and a first checkpoint exists.

namespace {

// Null means that nothing is to be journalled; callers must test for it.
DBM_UndoPageList* default_log()
{
    DBS_Database* db = SDB::GetDefaultDB();
    return db && db->IsDBUndoEnabled() ? &db->GetUndoList() : nullptr;
}

void mark_default_modified()
{
    if (DBS_Database* db = SDB::GetDefaultDB())
        db->SetDBModified(1);
}

int temp_checkpoints_enabled()
{
    DBS_Database* db = SDB::GetDefaultDB();
    return db && db->IsTempCheckpointEnabled();
}

uint32_t* words(void* p)
{
    return static_cast<uint32_t*>(p);
}

SYS_GeomNode* node_of(uint32_t* h)
{
    return reinterpret_cast<SYS_GeomNode*>(h + 2);
}

SGN_Type node_type(const uint32_t* h)
{
    // The node starts at word 2 with a 32-bit link, so the 16-bit type is the first half of word
    // 3.
    return static_cast<SGN_Type>(reinterpret_cast<const int16_t*>(h + 3)[0]);
}

// The owner node of a geometry and its object type (the kind word of the
// owner's page); null without owner.
SYS_GeomNode* owner_of(uint32_t* h, long* type)
{
    SYS_GeomNode* n = node_of(h);
    SYS_GeomNode* owner = n->GetNextRoot(n, SGN_DBROOT);
    if (owner)
        *type = DBM_Page::Of(owner)->GetKindWord();
    return owner;
}

}  // namespace

// Saves a header at most once for each kind of checkpoint. A first save under temporary
// checkpoints sets both bits. A header saved earlier gets a second, temporary save when such
// checkpoints are on. A bit is set only if the log took the entry, so a refused save is tried
// again at the next call.
void DBC_RecordHeaderState(void* header)
{
    uint32_t* w = words(header);
    if (*w & DBC_HDR_TEMPORARY)
        return;
    DBC_Ctl* ctl = DBM_Page::Of(header)->GetCtl();
    int temp = temp_checkpoints_enabled();
    if (!(*w & DBC_HDR_RECORDED)) {
        if (ctl->RecordModifyObject(header))
            *w |= uint32_t{DBC_HDR_RECORDED} | (temp ? DBC_HDR_TEMP_RECORDED : 0u);
    } else if (!(*w & DBC_HDR_TEMP_RECORDED) && temp) {
        if (ctl->RecordModifyTempObject(header))
            *w |= DBC_HDR_TEMP_RECORDED;
    }
}

// The kind selects one of four log calls: DBU_MODIFY_DATA saves the reference to the data block,
// anything else the kWords * 4 bytes of the header, each in a normal or a temporary form. Returns
// 0 when there is no log.
template <class H>
int DBC_FlexHdrCtl<H>::RecordHeader(void* h, uint32_t kind, int markModified)
{
    if (markModified)
        mark_default_modified();
    DBM_UndoPageList* log = default_log();
    if (!log)
        return 0;
    const uint32_t temp = kind & DBU_TEMP;
    if (kind & DBU_MODIFY_DATA)
        return temp ? log->RecordModifyTempData(h, words(h)[1], this) : log->RecordModifyData(h, words(h)[1], this);
    return temp ? log->RecordModifyTempObject(h, kWords * 4, this) : log->RecordModifyObject(h, kWords * 4, this);
}

template <class H>
template <class F>
void DBC_FlexHdrCtl<H>::DeleteHeader(uint32_t* h, int recorded, F detach)
{
    // The reference is kept in a local because h[1] is cleared below, before the delete entry that
    // takes over the block is written.
    const uint32_t data = h[1];
    // With journalling the header's state must be saved while it is still whole. Without it the
    // block is freed at once, as no entry will hold it.
    if (recorded)
        DBC_RecordHeaderState(h);
    else if (data)
        m_data.DeleteData(DBM_Addr<Data>(data));
    detach();
    h[1] = 0;
    this->FreeHeader(h);
    if (!recorded)
        return;
    mark_default_modified();
    DBM_UndoPageList* log = default_log();
    // A block that no entry holds would never be freed.
    if ((!log || !log->RecordDeleteObject(h, data, this)) && data)
        m_data.DeleteData(DBM_Addr<Data>(data));
}

// The member templates are defined in this source, so other sources can link only against the
// kinds instantiated here.
template class DBC_FlexHdrCtl<DBD_GeomHdr>;
template class DBC_FlexHdrCtl<DBD_StringHdr>;

DBD_GeomHdr* DBC_GeomCtl::MakeGeom(long size, SGN_Type type)
{
    auto* h = reinterpret_cast<uint32_t*>(NewHeader(ArenaRef(), GetLayerNumber()));
    if (!h)
        return nullptr;
    DBD_GeomData* data = CreateData(size);
    if (!data) {
        // Without a data block the header is of no use, so it is given back and the caller sees a
        // plain null.
        FreeHeader(h);
        return nullptr;
    }
    // Header {flags, data, node {link, 16-bit type, 16-bit index}, scan
    // links}; block {capacity, used, width, header, flags, ...}.
    reinterpret_cast<uint16_t*>(h + 2)[2] = static_cast<uint16_t>(type);
    h[1] = DBM_Ref(data);
    uint32_t* d = words(data);
    // Header and block refer to each other: h[1] names the block and d[3] the header.
    // SAS_WinQuery::Run relies on the way back from block to header.
    d[3] = DBM_Ref(h);
    // The type is held twice, in the node and in the low four bits of the block's flags. The OR
    // works only because those bits are still zero in a new block.
    d[4] |= static_cast<uint32_t>(type) & 0xF;
    return reinterpret_cast<DBD_GeomHdr*>(h);
}

void DBC_GeomCtl::ReleaseGeom(uint32_t* h)
{
    if (h[1])
        DeleteData(DBM_Addr<DBD_GeomData>(h[1]));
    h[1] = 0;
    FreeHeader(h);
}

DBD_GeomHdr* DBC_GeomCtl::CreateObject(long size, SGN_Type type)
{
    DBD_GeomHdr* g = MakeGeom(size, type);
    if (g && IsUndoEnabled()) {
        mark_default_modified();
        if (DBM_UndoPageList* log = default_log())
            log->RecordCreateObject(g, this);
        // The creation entry comes first, then the header's state, so the header is also marked as
        // recorded.
        DBC_RecordHeaderState(g);
    }
    return g;
}

// Takes one of three ways: headers with a 0x300 bit are dropped as sketches, temporary ones are
// released directly, and the rest leave their scanner and go through DeleteHeader with or without
// a log entry. Null is ignored.
void DBC_GeomCtl::DeleteObject(DBD_GeomHdr* g)
{
    if (!g)
        return;
    uint32_t* h = words(g);
    // An edit's original (marked "SAS_DELETE" while its header still held
    // the block) loses that mark with its header: the block now belongs to
    // whoever takes it here, the undo log or the free lists (which leave a
    // block an index still holds to that index). Left marked, an index
    // would free a block the undo log still holds, and the log would later
    // free it again under whatever geometry had reused it.
    if (uint32_t* d = DBM_Addr<uint32_t>(h[1]); d && (d[4] & 0x20u))
        d[4] = (d[4] & ~0x20u) | 0x10u;
    if (h[0] & 0x300) {
        // RemoveSketch is given the geometry, so it has to run before ReleaseGeom frees it.
        if (DBS_Database* db = GetDB())
            db->RemoveSketch(g);
        ReleaseGeom(h);
        return;
    }
    if (h[0] & DBC_HDR_TEMPORARY) {
        ReleaseGeom(h);
        return;
    }
    long ownerType = 0;
    SYS_GeomNode* owner = owner_of(h, &ownerType);
    if (owner) {
        if (IsUndoEnabled()) {
            // The header and the scanner removal are logged before the geometry leaves the
            // scanner, so that undo can put it back through ReplayEvent. Groups get no scanner
            // event.
            RecordModifyObject(g);
            DBS_Database* db = GetDB();
            if (node_type(h) != SGN_GROUP && db && db->IsDBUndoEnabled())
                db->GetUndoList().RecordEvent(g, ownerType, this, DBU_EVENT_SCAN_REMOVE);
        }
        // This has to happen while the header still names its block, because DeleteHeader clears
        // h[1].
        ScanRemove(g, ownerType);
    }
    DeleteHeader(h, IsUndoEnabled() && IsCheckpointSet(), [owner] {
        if (owner)
            owner->SetRoot(owner);
    });
}

void DBC_GeomCtl::ScanInsert(DBD_GeomHdr* g, long scanner)
{
    if (DBL_Layer* l = GetLayer())
        l->InsertGeomIntoScanner(g, scanner);
    // Bit 0x400 notes that the geometry was put into a scanner. ScanModify and ScanSetUpdate do
    // nothing without it, and ScanRemove clears it.
    words(g)[0] |= 0x400;
}

void DBC_GeomCtl::ScanRemove(DBD_GeomHdr* g, long scanner)
{
    if (DBL_Layer* l = GetLayer())
        l->RemoveGeomFromScanner(g, scanner);
    words(g)[0] &= ~0x400u;
}

void DBC_GeomCtl::ScanModify(DBD_GeomHdr* g, long scanner)
{
    DBL_Layer* l = GetLayer();
    if (l && (words(g)[0] & 0x400))
        l->ModifyGeomInScanner(g, scanner);
}

void DBC_GeomCtl::ScanSetUpdate(DBD_GeomHdr* g, long scanner)
{
    uint32_t* h = words(g);
    DBL_Layer* l = GetLayer();
    if (!l || node_type(h) == SGN_GROUP || !(h[0] & 0x400))
        return;
    // The scanner is flagged unless the block carries bit 0x40; a geometry without a block flags
    // it too.
    const uint32_t* d = DBM_Addr<uint32_t>(h[1]);
    if (!d || !(d[4] & 0x40))
        l->SetScannerUpdateFlag(scanner);
}

// The order matters: ScanSetUpdate looks at the flags of the block now in place, and that block is
// marked with 0x10 before it is swapped out. ScanModify comes last, when the header already names
// the other block.
void DBC_GeomCtl::SwapGeomData(DBU_Data* e)
{
    auto* g = static_cast<DBD_GeomHdr*>(e->GetObject());
    uint32_t* h = words(g);
    long ownerType = 0;
    int owned = owner_of(h, &ownerType) != nullptr;
    if (owned)
        ScanSetUpdate(g, ownerType);
    if (uint32_t* d = DBM_Addr<uint32_t>(h[1]))
        d[4] |= 0x10;
    SwapDataBlock(e);
    if (owned)
        ScanModify(g, ownerType);
}

void DBC_GeomCtl::ReplayEvent(DBU_Data* e, unsigned long event, int redo)
{
    auto* g = static_cast<DBD_GeomHdr*>(e->GetObject());
    const long scanner = static_cast<int32_t>(e->GetValue());
    // Undo reverses the event and redo repeats it. A logged removal therefore inserts on undo
    // (insert = 1) and removes on redo (insert = 0); a logged insertion does the opposite.
    int insert = event == DBU_EVENT_SCAN_REMOVE;
    if (event != DBU_EVENT_SCAN_INSERT && event != DBU_EVENT_SCAN_REMOVE)
        return;
    if (redo)
        insert = !insert;
    if (insert)
        ScanInsert(g, scanner);
    else
        ScanRemove(g, scanner);
}

// Works like the creation of a geometry, but sets neither a type nor a reference from the block
// back to the header.
DBD_StringHdr* DBC_StringCtl::CreateObject(long size)
{
    auto* h = reinterpret_cast<uint32_t*>(NewHeader(ArenaRef(), GetLayerNumber()));
    if (!h)
        return nullptr;
    DBD_StringData* data = CreateData(size);
    if (!data) {
        FreeHeader(h);
        return nullptr;
    }
    h[1] = DBM_Ref(data);
    if (IsUndoEnabled()) {
        mark_default_modified();
        if (DBM_UndoPageList* log = default_log())
            log->RecordCreateObject(h, this);
        DBC_RecordHeaderState(h);
    }
    return reinterpret_cast<DBD_StringHdr*>(h);
}

void DBC_StringCtl::DeleteObject(DBD_StringHdr* s)
{
    if (!s)
        return;
    // Strings are not taken out of a scanner or an owner here, so the detach step is empty.
    DeleteHeader(words(s), IsUndoEnabled() && IsCheckpointSet(), [] {});
}
