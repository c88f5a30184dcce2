// Record controls of the geometry database: the abstract control with its
// virtual operations in their fixed order, the flexible-header control that
// holds header slots and flexible data, and the control of the auxiliary
// arc and graphic-mark records. A control owns every record of its pages
// (the page's first word names it), so controls live in the record arena.
#pragma once

#include <cstdint>

#include "sdb_memory.h"
#include "sdb_undo.h"
#include "sysnode.h"
#include "sysstr.h"

class CArchive;
class DBD_GeomParent;
class DBL_Layer;
class DBR_Group;
class DBR_VariantBase;
class DBS_Database;
class DBT_IntegrityTest;
class DBT_PageMap;
class ODB_Container;
class SCC_Notifier;
class SFM_File;

enum SDB_DRCType : int { SDB_DRC_NONE = 0 };
enum SDB_IOType : int { SDB_IO_NONE = 0, SDB_IO_SAVED = 1 };
enum SDB_ScanType : int { SDB_SCAN_NONE = 0 };

// The abstract control. The first 22 virtual operations are the undo
// interface; those without a body here are supplied by every concrete
// control; the others do nothing or answer a neutral value.
class DBC_Ctl : public DBU_Ctl {
public:
    DBC_Ctl() = default;
    DBC_Ctl(const DBC_Ctl&) = default;
    DBC_Ctl& operator=(const DBC_Ctl&) = default;
    virtual ~DBC_Ctl() = default;

    virtual void AddToPageMap(DBT_PageMap&) const = 0;
    virtual void CollectGarbagePass1() = 0;
    virtual void CollectGarbagePass2() = 0;
    virtual void CollectGarbagePass3() = 0;
    virtual void DeleteObject(void*) {}
    virtual void EnableNotification(int) {}
    virtual long GetAllocatedSize() = 0;
    virtual int GetContainer(SYS_String, ODB_Container*) const { return 0; }
    virtual void GetContainer(const DBR_Group*, ODB_Container*) const {}
    virtual void GetContainer(const DBD_GeomParent*, ODB_Container*) const {}
    virtual DBS_Database* GetDB() = 0;
    virtual SDB_DRCType GetDRCType() { return SDB_DRC_NONE; }
    virtual SCC_Notifier* GetEvent(int) { return nullptr; }
    virtual int GetHandleByName(SYS_String) { return 0; }
    virtual void ReleaseEvent(int) {}
    virtual long GetHighlightedCount() const { return 0; }
    virtual SDB_IOType GetIOType() { return SDB_IO_NONE; }
    virtual long GetLightedCount() const { return 0; }
    virtual long GetObjectCount() const = 0;
    virtual SDB_ScanType GetScanType() { return SDB_SCAN_NONE; }
    virtual long GetSelectedCount(int) const { return 0; }
    virtual long GetType() { return DBM_TYPE_NONE; }
    virtual SYS_String GetTypeTitle() { return SYS_String("Undefined"); }
    virtual void GetUpdatedPointer(void**) const {}
    virtual DBR_Group* GetUpdatedPointer(DBR_Group*) const { return nullptr; }
    virtual long GetUsedSize() = 0;
    virtual DBR_VariantBase* GetVariantBase(void*) const { return nullptr; }
    virtual int IsDRCOn() const { return 0; }
    virtual void Notify(int) {}
    virtual void Notify() {}
    virtual void NotifyDataChanged(void*) {}
    virtual void NotifyObjectAdded(void*) {}
    virtual void OnConvertFromTemp(void*) {}
    virtual void NotifyObjectDeleted(void*) {}
    virtual void* OnCreateObject() { return nullptr; }
    virtual void* OnCreateTempObject() { return nullptr; }
    virtual void OnDBActivate(int) {}
    virtual void* OnGetFirstHeader() const { return nullptr; }
    virtual void* OnGetLastHeader() const { return nullptr; }
    virtual void PrintFragmentation(SFM_File*) {}
    virtual int Read(CArchive&, unsigned short) { return 0; }
    virtual void RecordGroupObject(DBR_Group*) {}
    virtual int RecordModifyData(void*) { return 0; }
    virtual int RecordModifyObject(void*) { return 0; }
    virtual int RecordModifyTempData(void*) { return 0; }
    virtual int RecordModifyTempObject(void*) { return 0; }
    virtual void RecordSelection() {}
    virtual void SetEvent(SCC_Notifier*, int) {}
    virtual void TestIntegrity(DBT_IntegrityTest&) = 0;
    virtual void UnselectAll() {}
    virtual void UpdatePagePointers(DBM_AddressTable*) {}
    virtual int Write(CArchive&, int) { return 0; }
    virtual void UnhighlightAll() {}
    virtual void UnlightAll(int) {}
    virtual int IsSelChanged() const { return 0; }
    virtual void SetSelChanged(int) {}

    // One line: type, title, object count, allocated and used kilobytes.
    void PrintStatistics(SFM_File* file);
};

// What a flexible-header control keeps per header kind: its data records
// and the title its undo entries show.
template <class H>
struct DBC_HdrKind;

template <>
struct DBC_HdrKind<DBD_GeomHdr> {
    using Data = DBD_GeomData;
    static const char* Title() { return "Geometry"; }
};

template <>
struct DBC_HdrKind<DBD_StringHdr> {
    using Data = DBD_StringData;
    static const char* Title() { return "String"; }
};

// Bits of a header's first word that the undo log works with.
enum : uint32_t {
    DBC_HDR_TEMP_RECORDED = 0x1,
    DBC_HDR_RECORDED = 0x4,
    DBC_HDR_UNDO_STATE = 0xF,
    DBC_HDR_TEMPORARY = 0x10,
};

// A control of header slots with flexible data blocks.
template <class H>
class DBC_FlexHdrCtl : public DBC_Ctl, public DBM_FlexHdrList<H> {
public:
    using Data = typename DBC_HdrKind<H>::Data;

    DBC_FlexHdrCtl() : m_scratch(new uint32_t[DBM_HdrSlot<H>::kSize / 4]()) {}
    // Copies share pages and the scratch header: only one may be destroyed.
    DBC_FlexHdrCtl(const DBC_FlexHdrCtl&) = default;
    DBC_FlexHdrCtl& operator=(const DBC_FlexHdrCtl&) = default;
    ~DBC_FlexHdrCtl() override
    {
        m_data.DeleteAllPages();
        delete[] m_scratch;
        delete[] m_gcTable;
        m_scratch = nullptr;
        m_gcTable = nullptr;
        m_gcCapacity = m_gcCount = 0;
        this->DeleteHeaderPages();
        SetUndoState(0);
    }

    // Clear the undo state of a header in use (a free slot is left alone).
    void EnableRecording(void* header) override { ClearState(header, DBC_HDR_UNDO_STATE); }
    void EnableTempRecording(void* header) override { ClearState(header, 0x3); }
    int GetUndoInfo(void*, SYS_String* text) override
    {
        *text = DBC_HdrKind<H>::Title();
        return 1;
    }
    long GetObjectCount() const override { return DBM_FlexHdrList<H>::GetObjectCount(); }
    int RecordModifyData(void* h) override { return IsUndoEnabled() ? RecordModifyDataInternal(h) : 0; }
    int RecordModifyObject(void* h) override { return IsUndoEnabled() ? RecordModifyObjectInternal(h) : 0; }
    int RecordModifyTempData(void* h) override { return IsUndoEnabled() ? RecordModifyTempDataInternal(h) : 0; }
    int RecordModifyTempObject(void* h) override
    {
        return IsUndoEnabled() ? RecordModifyTempObjectInternal(h) : 0;
    }
    void CollectGarbagePass1() override {}
    void CollectGarbagePass2() override {}
    void CollectGarbagePass3() override {}

    DBM_FlexDataList<Data>& GetDataList() { return m_data; }
    const DBM_FlexDataList<Data>& GetDataList() const { return m_data; }

    // Garbage collection (sdb_gc.cpp). The table gets an entry for every
    // live data record before anything moves; 0 when it cannot be had.
    int PrepareGarbageCollection();
    void AbandonGarbageCollection();
    // Bytes reserved and bytes in use by headers and data records.
    long GetFlexAllocatedSize() const;
    long GetFlexUsedSize() const;
    // The page report of the header slots and the 64 KB data pages.
    void PrintFlexFragmentation(SFM_File* file, const char* headerTitle) const;

protected:
    static constexpr uint32_t kKeptBits = 0x10B30000;  // selection, highlight, bit 28
    static constexpr uint32_t kWords = DBM_HdrSlot<H>::kSize / 4;

    // Undo handlers shared by the header kinds; e's object is the header
    // and its value a data block. Replay runs in strict reverse order and
    // the header free list is a stack, so a header taken back is the
    // entry's own.
    void TakeOutHeader(DBU_Data* e)
    {
        uint32_t* h = static_cast<uint32_t*>(e->GetObject());
        e->SetValue(h[1]);
        this->FreeHeader(h);
    }
    void BringBackHeader(DBU_Data* e, long layerNumber)
    {
        uint32_t* h = static_cast<uint32_t*>(this->TakeHeaderSlot(this->ArenaRef(), layerNumber));
        if (!h)
            return;
        this->CountTaken();
        // The popped slot's first word still holds the free-list link: a
        // header comes back with no state bits (the object copies of the
        // step give them back), never with link bits taken for selection.
        h[0] = 0;
        h[1] = e->GetValue();
        e->SetValue(0);
    }
    // Swaps the live header with the entry's copy. The live header keeps
    // its data block, its words behind the second (`keepTail`) and the
    // selection and highlight bits it has now.
    void SwapHeader(DBU_Data* e, int keepTail)
    {
        uint32_t* h = static_cast<uint32_t*>(e->GetObject());
        uint32_t* saved = reinterpret_cast<uint32_t*>(e->GetData());
        for (uint32_t i = 0; i < kWords; ++i)
            m_scratch[i] = h[i];
        for (uint32_t i = 0; i < kWords; ++i)
            h[i] = saved[i];
        h[1] = m_scratch[1];
        if (keepTail)
            h[kWords - 2] = m_scratch[kWords - 2], h[kWords - 1] = m_scratch[kWords - 1];
        h[0] = (saved[0] & ~kKeptBits) | (m_scratch[0] & kKeptBits);
        for (uint32_t i = 0; i < kWords; ++i)
            saved[i] = m_scratch[i];
    }
    static void SwapDataBlock(DBU_Data* e)
    {
        uint32_t* h = static_cast<uint32_t*>(e->GetObject());
        uint32_t v = e->GetValue();
        e->SetValue(h[1]);
        h[1] = v;
    }

    // Journal entries in the default database's log: DBU_MODIFY_OBJECT
    // with a copy of the header, DBU_MODIFY_DATA with its current data
    // block. The virtual forms record only while this control's undo is
    // enabled. 1 when an entry was written.
    int RecordModifyDataInternal(void* h) { return RecordHeader(h, DBU_MODIFY_DATA, 1); }
    int RecordModifyObjectInternal(void* h) { return RecordHeader(h, DBU_MODIFY_OBJECT, 1); }
    int RecordModifyTempDataInternal(void* h) { return RecordHeader(h, DBU_MODIFY_DATA | DBU_TEMP, 0); }
    int RecordModifyTempObjectInternal(void* h) { return RecordHeader(h, DBU_MODIFY_OBJECT | DBU_TEMP, 0); }
    int RecordHeader(void* h, uint32_t kind, int markModified);
    // Ends a deletion: with `recorded` the header's state is journalled and
    // its block kept for the deletion entry, otherwise the block is freed;
    // `detach` runs before the header slot is freed.
    template <class F>
    void DeleteHeader(uint32_t* h, int recorded, F detach);

    static void ClearState(void* header, uint32_t bits)
    {
        uint32_t* w = static_cast<uint32_t*>(header);
        if (!(*w & DBM_FREE_MARK))
            *w &= ~bits;
    }

    // Pass 1: headers compacted, data records planned; pass 3: headers
    // re-threaded, data records moved, empty pages released.
    void GcPlan();
    void GcMove();
    // Pass 2 of the headers: each used header follows the moves (f) and
    // the first free slot becomes the free-list head.
    template <class F>
    void GcHeaders(F f);
    // Runs f(record, former capacity, former used) on every live record of
    // the 64 KB data pages (table entries in step) and of the large pages.
    template <class F>
    void GcLiveRecords(F f);

    uint32_t* m_scratch;              // one header, swapped with a saved copy
    uint64_t* m_gcTable = nullptr;    // garbage collection: 8-byte entries
    int32_t m_gcCapacity = 0;
    int32_t m_gcCount = 0;
    DBM_FlexDataList<Data> m_data;    // data pages and their free lists
};

// The two auxiliary records that points of a geometry may carry.
class DBD_MiscGraData : public DBD_FixData {
public:
    DBD_MiscGraData() = default;
    uint32_t GetMarks() const { return m_flags; }
    int32_t refCount = 0;  // points sharing the record
};
static_assert(sizeof(DBD_MiscGraData) == 8);

class DBD_MiscArcData : public DBD_FixData {
public:
    DBD_MiscArcData() = default;
    // The first word: the reference of the point's mark record, or 256 when
    // the point has none.
    uint32_t graLink() const { return GetFlags(); }
    void SetGraLink(uint32_t link) { SetFlags(link); }
    int32_t centreX = 0;
    int32_t centreY = 0;
    int32_t radius = 0;  // signed: positive runs counter-clockwise
};
static_assert(sizeof(DBD_MiscArcData) == 16);

// The control of the auxiliary records: 16-byte arc records and 8-byte
// graphic-mark records in fixed slots. It keeps no object count.
class DBC_MiscGeomCtl : public DBC_Ctl {
public:
    DBC_MiscGeomCtl() = default;
    DBC_MiscGeomCtl(const DBC_MiscGeomCtl&) = default;
    DBC_MiscGeomCtl& operator=(const DBC_MiscGeomCtl&) = default;
    ~DBC_MiscGeomCtl() override;

    // A zeroed record; null when no page could be reserved.
    DBD_MiscArcData* CreateArcData();
    DBD_MiscGraData* CreateGraData();
    void DeleteArcData(DBD_MiscArcData* d);
    void DeleteGraData(DBD_MiscGraData* d);

    long GetObjectCount() const override { return 0; }
    SYS_String GetTypeTitle() override { return SYS_String("Misc"); }
    void AddToPageMap(DBT_PageMap&) const override {}
    void TestIntegrity(DBT_IntegrityTest&) override {}
    void CollectGarbagePass1() override;
    void CollectGarbagePass2() override;
    void CollectGarbagePass3() override;
    long GetAllocatedSize() override;
    long GetUsedSize() override;
    void PrintFragmentation(SFM_File* file) override;

    // Saved-database section (sdb_persist.cpp).
    int Write(CArchive& ar, int withGarbage) override;
    int Read(CArchive& ar, unsigned short revision) override;
    DBM_FixSlotList<DBM_ObjPageList>& GetArcList() { return m_arcs; }
    DBM_FixSlotList<DBM_ObjPageList>& GetGraList() { return m_marks; }

protected:
    DBM_FixSlotList<DBM_ObjPageList> m_arcs;   // 16-byte slots
    DBM_FixSlotList<DBM_ObjPageList> m_marks;  // 8-byte slots
};

// The control of geometry headers (24 bytes) and their point blocks; the
// base of the layers and of the temporary geometry control.
class DBC_GeomCtl : public DBC_FlexHdrCtl<DBD_GeomHdr> {
public:
    DBC_GeomCtl() = default;
    DBC_GeomCtl(const DBC_GeomCtl&) = default;
    DBC_GeomCtl& operator=(const DBC_GeomCtl&) = default;

    using DBC_Ctl::DeleteObject;

    // A new geometry of the node type with a point block of `size` bytes,
    // journalled when the control's undo is enabled; null when no page
    // could be reserved.
    DBD_GeomHdr* CreateObject(long size, SGN_Type type);
    // Takes a geometry out of its scanner and owner and frees its header;
    // the block stays with the undo log when the deletion is journalled.
    void DeleteObject(DBD_GeomHdr* h);
    // A point block of `size` bytes in this control's data pages (flag
    // 0x40 set); null when no page could be reserved.
    DBD_GeomData* CreateData(long size) { return m_data.CreateData(ArenaRef(), size); }
    // A block an index has already freed (an edit's original, whose header
    // goes after the index let go of it) is not freed twice.
    void DeleteData(DBD_GeomData* d)
    {
        if (d && !reinterpret_cast<const DBM_FlexBase*>(d)->IsFreeSlot())
            m_data.DeleteData(d);
    }
    long GetGeomCount() const { return GetObjectCount(); }

    int IsGeomCtl() override { return 1; }
    SYS_String GetTypeTitle() override { return SYS_String("Geometry"); }
    virtual DBL_Layer* GetLayer() = 0;
    virtual long GetLayerDepth() = 0;
    virtual long GetLayerNumber() = 0;

    void AddToPageMap(DBT_PageMap&) const override;
    void TestIntegrity(DBT_IntegrityTest&) override {}
    void CollectGarbagePass1() override;
    void CollectGarbagePass2() override;
    void CollectGarbagePass3() override;
    long GetAllocatedSize() override;
    long GetUsedSize() override;
    void PrintFragmentation(SFM_File* file) override;

    // Saved-database section and relocation (sdb_persist.cpp). Check tells,
    // before relocation, whether every stored reference names a page that
    // was read and every record lies inside its page.
    int Write(CArchive& ar, int withGarbage) override;
    int Read(CArchive& ar, unsigned short revision) override;
    void UpdatePagePointers(DBM_AddressTable* table) override;
    int CheckPagePointers(const DBM_AddressTable& table);

    using DBC_FlexHdrCtl::RecordModifyDataInternal;
    using DBC_FlexHdrCtl::RecordModifyObjectInternal;
    using DBC_FlexHdrCtl::RecordModifyTempDataInternal;
    using DBC_FlexHdrCtl::RecordModifyTempObjectInternal;

    // Scanner hooks: `scanner` is the owner's object type.
    void ScanInsert(DBD_GeomHdr* h, long scanner);
    void ScanRemove(DBD_GeomHdr* h, long scanner);
    void ScanModify(DBD_GeomHdr* h, long scanner);
    void ScanSetUpdate(DBD_GeomHdr* h, long scanner);

    void UndoCreateObject(DBU_Data* e) override { TakeOutHeader(e); }
    void RedoDeleteObject(DBU_Data* e) override { TakeOutHeader(e); }
    void UndoDeleteObject(DBU_Data* e) override { BringBackHeader(e, GetLayerNumber()); }
    void RedoCreateObject(DBU_Data* e) override { BringBackHeader(e, GetLayerNumber()); }
    void UndoModifyObject(DBU_Data* e) override { SwapHeader(e, 1); }
    void RedoModifyObject(DBU_Data* e) override { SwapHeader(e, 1); }
    void UndoModifyData(DBU_Data* e) override { SwapGeomData(e); }
    void RedoModifyData(DBU_Data* e) override { SwapGeomData(e); }
    void UndoEvent(DBU_Data* e, unsigned long event) override { ReplayEvent(e, event, 0); }
    void RedoEvent(DBU_Data* e, unsigned long event) override { ReplayEvent(e, event, 1); }
    void MarkUndoData(DBU_Data* e, int on) override;
    void RemoveUndoData(DBU_Data* e) override;

protected:
    // Header, block and type words of a fresh geometry; null (nothing kept)
    // when no page could be reserved.
    DBD_GeomHdr* MakeGeom(long size, SGN_Type type);
    // Frees a header and its block at once.
    void ReleaseGeom(uint32_t* h);

private:
    void SwapGeomData(DBU_Data* e);
    void ReplayEvent(DBU_Data* e, unsigned long event, int redo);
};

// The control of temporary geometry: records made without undo, marked
// temporary, in no layer.
class DBC_TempGeomCtl : public DBC_GeomCtl {
public:
    DBC_TempGeomCtl() = default;
    DBC_TempGeomCtl(const DBC_TempGeomCtl&) = default;
    DBC_TempGeomCtl& operator=(const DBC_TempGeomCtl&) = default;

    // A header of the given node type with a point block of `size` bytes;
    // null (and nothing kept) when no page could be reserved.
    DBD_GeomHdr* CreateTempObject(long size, SGN_Type type);

    DBL_Layer* GetLayer() override { return nullptr; }
    long GetLayerDepth() override { return 0; }
    long GetLayerNumber() override { return -1; }
};

// The control of string headers and their text blocks.
class DBC_StringCtl : public DBC_FlexHdrCtl<DBD_StringHdr> {
public:
    DBC_StringCtl() = default;
    DBC_StringCtl(const DBC_StringCtl&) = default;
    DBC_StringCtl& operator=(const DBC_StringCtl&) = default;

    using DBC_Ctl::DeleteObject;

    // A new string with a text block of `size` bytes, journalled when the
    // control's undo is enabled; null when no page could be reserved.
    DBD_StringHdr* CreateObject(long size);
    void DeleteObject(DBD_StringHdr* h);
    // A text block for `size` bytes, its length set to size; null when no
    // page could be reserved.
    DBD_StringData* CreateData(long size);
    void DeleteData(DBD_StringData* d) { m_data.DeleteData(d); }
    long GetStringCount() const { return GetObjectCount(); }

    SYS_String GetTypeTitle() override { return SYS_String("Strings"); }
    void AddToPageMap(DBT_PageMap&) const override;
    void TestIntegrity(DBT_IntegrityTest&) override;
    void CollectGarbagePass1() override;
    void CollectGarbagePass2() override;
    void CollectGarbagePass3() override;
    long GetAllocatedSize() override;
    long GetUsedSize() override;
    void PrintFragmentation(SFM_File* file) override;

    // Saved-database section and relocation (sdb_persist.cpp).
    int Write(CArchive& ar, int withGarbage) override;
    int Read(CArchive& ar, unsigned short revision) override;
    void UpdatePagePointers(DBM_AddressTable* table) override;
    int CheckPagePointers(const DBM_AddressTable& table);

    virtual DBL_Layer* GetLayer() { return nullptr; }
    virtual long GetLayerDepth() { return 0; }
    virtual long GetLayerNumber() { return -1; }

    void UndoCreateObject(DBU_Data* e) override { TakeOutHeader(e); }
    void RedoDeleteObject(DBU_Data* e) override { TakeOutHeader(e); }
    void UndoDeleteObject(DBU_Data* e) override { BringBackHeader(e, GetLayerNumber()); }
    void RedoCreateObject(DBU_Data* e) override { BringBackHeader(e, GetLayerNumber()); }
    void UndoModifyObject(DBU_Data* e) override { SwapHeader(e, 0); }
    void RedoModifyObject(DBU_Data* e) override { SwapHeader(e, 0); }
    void UndoModifyData(DBU_Data* e) override { SwapDataBlock(e); }
    void RedoModifyData(DBU_Data* e) override { SwapDataBlock(e); }
    void MarkUndoData(DBU_Data* e, int on) override;
    void RemoveUndoData(DBU_Data* e) override;

};

// Journals a header's state before a change, through the control of its
// page: once per checkpoint and once per temporary checkpoint; a temporary
// header never.
void DBC_RecordHeaderState(void* header);
