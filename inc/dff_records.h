// Fabrication-rule records: the nine record types with their data blocks,
// the fixed-slot stores that hold them (records and data blocks in 64 KB
// pages of the record arena whose first word names the owning control), the
// fixed-header control base that owns a store, and the record handles.
//
// Every word inside a record is 32 bits; links are arena references
// (sysarena.h). Bit 31 of a record's or data block's first word is the
// store's free and moved mark.
#pragma once

#include <cctype>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "sdb_archive.h"
#include "sdb_ctl.h"
#include "sdb_database.h"
#include "sdb_integrity.h"
#include "sdb_intnode.h"
#include "sdb_memory.h"
#include "sdb_owner.h"
#include "sdb_string.h"
#include "sdb_undo.h"
#include "scc.h"
#include "ssmcheck.h"
#include "sysgeom.h"
#include "sysstr.h"

class ODB_GeomGroupIter;
class SFM_File;

// Record type ids: the index of the type's control in the controller table.
enum : long {
    DFF_TYPE_COPPER = 1,
    DFF_TYPE_MASK = 2,
    DFF_TYPE_THERMALTEMPLATE = 3,
    DFF_TYPE_THERMAL = 4,
    DFF_TYPE_ACIDTRAP = 5,
    DFF_TYPE_SLIVER = 6,
    DFF_TYPE_SOLDERBRIDGE = 7,
    DFF_TYPE_STARVEDTHERMAL = 8,
    DFF_TYPE_PINHOLE = 9,
};

// Bits of a record's state word.
enum : uint32_t {
    DFF_REC_TEMP_OBJECT = 0x1,     // object recorded for the temporary checkpoint
    DFF_REC_TEMP_DATA = 0x2,       // data recorded for the temporary checkpoint
    DFF_REC_OBJECT = 0x4,          // object recorded for the checkpoint
    DFF_REC_DATA = 0x8,            // data recorded for the checkpoint
    DFF_REC_UNDO_BITS = 0xF,
    DFF_REC_TEMPORARY = 0x10,      // never recorded for undo
    DFF_REC_GRA_MASK = 0xffc000,   // graphic flags
    DFF_REC_SELECTION = 0x830000,  // whole, part and plain selection bits
    DFF_REC_NOTIFY_KIND = 0xf000000,
    DFF_REC_SEL_MARK = 0x10000000,  // selected bit as last notified
    DFF_REC_MOVED = 0x80000000u,    // moved: low 31 bits are the new address
};

// Whether the default database keeps a temporary checkpoint now.
inline int DFF_TempCheckpointEnabled()
{
    DBS_Database* db = SDB::GetDefaultDB();
    return db && db->IsTempCheckpointEnabled();
}

// ---------------------------------------------------------------------------
// Data blocks. Word 0 is the block's state word: bits 0-30 a flag word the
// caller may use, bit 31 the store's mark.

class DB_DFF_Data : public DBD_FixData {
public:
    DB_DFF_Data() = default;
    uint32_t GetWord() const { return m_flags; }
    void SetWord(uint32_t w) { m_flags = w; }
    int IsMoved() const { return (m_flags & DFF_REC_MOVED) != 0; }
    SYS_Ref GetMovedRef() const { return m_flags & ~DFF_REC_MOVED; }
};

#define DFF_PLAIN_DATA(Name)                                                     \
    class Name : public DB_DFF_Data {                                            \
    public:                                                                      \
        Name() = default;                                                        \
    };                                                                           \
    static_assert(sizeof(Name) == 4)

DFF_PLAIN_DATA(DB_DFF_CopperData);
DFF_PLAIN_DATA(DB_DFF_MaskData);
DFF_PLAIN_DATA(DB_DFF_AcidTrapData);
DFF_PLAIN_DATA(DB_DFF_SliverData);
DFF_PLAIN_DATA(DB_DFF_SolderBridgeData);
DFF_PLAIN_DATA(DB_DFF_PinHoleData);

class DB_DFF_ThermalTemplateData : public DB_DFF_Data {
public:
    DB_DFF_ThermalTemplateData() : m_id(-1), m_cx(0), m_cy(0) {}
    int32_t GetId() const { return m_id; }
    void SetId(int32_t id) { m_id = id; }
    SYS_Point GetCenter() const { return SYS_Point(m_cx, m_cy); }
    void SetCenter(const SYS_Point& p) { m_cx = p.x, m_cy = p.y; }

private:
    int32_t m_id;
    int32_t m_cx, m_cy;
};
static_assert(sizeof(DB_DFF_ThermalTemplateData) == 16);

class DB_DFF_ThermalData : public DB_DFF_Data {
public:
    DB_DFF_ThermalData() : m_x(0), m_y(0), m_angle(0) {}
    SYS_Location GetLocation() const
    {
        SYS_Location l;
        l.origin = SYS_Point(m_x, m_y);
        l.orientation = m_angle;
        return l;
    }
    void SetLocation(const SYS_Location& l) { m_x = l.origin.x, m_y = l.origin.y, m_angle = l.orientation; }

private:
    int32_t m_x, m_y, m_angle;
};
static_assert(sizeof(DB_DFF_ThermalData) == 16);

class DB_DFF_StarvedThermalData : public DB_DFF_Data {
public:
    DB_DFF_StarvedThermalData() : m_ties(0) {}
    int32_t GetTieCount() const { return m_ties; }
    void SetTieCount(int32_t n) { m_ties = n; }

private:
    int32_t m_ties;
};
static_assert(sizeof(DB_DFF_StarvedThermalData) == 8);

#undef DFF_PLAIN_DATA

// ---------------------------------------------------------------------------
// Records: a five-word header {state, next, previous, interface list, data
// block}, the geometry owner and one spare word (the owner is two words of
// arena references), then the type's own words.

class DB_DFF_Record : public DBD_VirtHdr {
public:
    DB_DFF_Record() : m_state(0), m_next(0), m_prev(0), m_data(0), m_spare(0) {}
    DB_DFF_Record(const DB_DFF_Record&) = delete;
    DB_DFF_Record& operator=(const DB_DFF_Record&) = delete;
    // The geometry owner deletes the geometry, then the interface list tells
    // its nodes (pick points are deleted, handles let go).
    ~DB_DFF_Record() { m_next = m_prev = 0; }

    uint32_t GetState() const { return m_state; }
    void SetState(uint32_t s) { m_state = s; }
    int IsTemporary() const { return (m_state & DFF_REC_TEMPORARY) != 0; }
    int IsMoved() const { return (m_state & DFF_REC_MOVED) != 0; }
    SYS_Ref GetNextRef() const { return m_next; }
    SYS_Ref GetPrevRef() const { return m_prev; }
    void SetNextRef(SYS_Ref r) { m_next = r; }
    void SetPrevRef(SYS_Ref r) { m_prev = r; }
    SYS_Ref GetDataRef() const { return m_data; }
    void SetDataRef(SYS_Ref r) { m_data = r; }
    DB_DFF_Data* GetDataBlock() const { return DBM_Addr<DB_DFF_Data>(m_data); }
    DBR_IntList& GetIntList() { return m_intList; }
    DBD_GeomParent& GetGeomParent() { return m_geom; }
    const DBD_GeomParent& GetGeomParent() const { return m_geom; }

    // The record's name; the types without a name field have the empty name.
    const char* GetNameText() const { return ""; }
    void Delete() { GetCtl()->DeleteObject(this); }
    void NotifyDataAdded() { GetCtl()->NotifyDataChanged(this); }
    void NotifyDataChanged() { GetCtl()->NotifyDataChanged(this); }
    void RecordModifyObject()
    {
        if (!IsTemporary())
            RecordObjectStep();
    }
    void RecordModifyData();

    // Re-bases a 32-bit link: through the table, or by the forwarding word
    // of a moved target.
    static SYS_Ref UpdatedRef(SYS_Ref r, DBM_AddressTable* table)
    {
        if (!r)
            return 0;
        if (table)
            return table->GetAddressFromTable(r);
        uint32_t w = *DBM_Addr<uint32_t>(r);
        return (w & DFF_REC_MOVED) ? (w & ~DFF_REC_MOVED) : r;
    }

protected:
    void RecordObjectStep();
    // Data block, list links (with a table the interface list empties) and
    // geometry owner.
    void UpdateHeaderPointers(DBM_AddressTable* table);

    uint32_t m_state;
    SYS_Ref m_next;
    SYS_Ref m_prev;
    DBR_IntList m_intList;
    SYS_Ref m_data;
    DBD_GeomParent m_geom;
    uint32_t m_spare;
};
static_assert(sizeof(DB_DFF_Record) == 32);

// Common members of a record class: its type, title, data class and the
// forwarding of pointers to records of the class.
#define DFF_RECORD_COMMON(Name, Type, Title, RefWords)                          \
public:                                                                          \
    using Data = Name##Data;                                                     \
    /* words after the geometry owner that hold arena references */             \
    static constexpr uint32_t kRefWords = RefWords;                              \
    static constexpr long kType = Type;                                          \
    static long GetType() { return Type; }                                       \
    static SYS_String GetTypeTitle() { return SYS_String(Title); }               \
    Data* GetData() const { return DBM_Addr<Data>(m_data); }                     \
    void GetUpdatedPointer(Name** p) const                                       \
    {                                                                            \
        if (*p && (m_state & DFF_REC_MOVED))                                     \
            *p = DBM_Addr<Name>(m_state & ~DFF_REC_MOVED);                       \
    }

#define DFF_PLAIN_RECORD(Name, Type, Title)                                     \
    class Name : public DB_DFF_Record {                                          \
        DFF_RECORD_COMMON(Name, Type, Title, 0)                                  \
        Name() = default;                                                        \
        void UpdatePointers(DBM_AddressTable* table) { UpdateHeaderPointers(table); } \
    };                                                                           \
    static_assert(sizeof(Name) == 32)

DFF_PLAIN_RECORD(DB_DFF_Copper, DFF_TYPE_COPPER, "DFF_Copper");
DFF_PLAIN_RECORD(DB_DFF_Mask, DFF_TYPE_MASK, "DFF_Mask");
DFF_PLAIN_RECORD(DB_DFF_AcidTrap, DFF_TYPE_ACIDTRAP, "DFF_AcidTrap");
DFF_PLAIN_RECORD(DB_DFF_Sliver, DFF_TYPE_SLIVER, "DFF_Sliver");
DFF_PLAIN_RECORD(DB_DFF_SolderBridge, DFF_TYPE_SOLDERBRIDGE, "DFF_SolderBridge");
DFF_PLAIN_RECORD(DB_DFF_PinHole, DFF_TYPE_PINHOLE, "DFF_PinHole");

#undef DFF_PLAIN_RECORD

class DB_DFF_Thermal;
class DB_DFF_StarvedThermal;

// Ring operations over the link words of templates, thermals and starved
// thermals (defined with the records).
struct DFF_Ring {
    template <class P, class M>
    static void Exclude(P* parent, M* m);
    template <class P, class M>
    static void Include(P* parent, M* m);
};

class DB_DFF_ThermalTemplate : public DB_DFF_Record {
    DFF_RECORD_COMMON(DB_DFF_ThermalTemplate, DFF_TYPE_THERMALTEMPLATE, "DFF_ThermalTemplate", (1u << 8) | (1u << 9))
    DB_DFF_ThermalTemplate() : m_first(0), m_count(0) {}
    // Deletes the ring's thermals (each recorded), then the name.
    ~DB_DFF_ThermalTemplate();
    void UpdatePointers(DBM_AddressTable* table);

    DBD_NameParent& GetNameParent() { return m_name; }
    const char* GetNameText() const { return m_name.GetName(); }
    DB_DFF_Thermal* GetFirstThermal() const { return DBM_Addr<DB_DFF_Thermal>(m_first); }
    int32_t GetThermalCount() const { return m_count; }
    // Takes a member out of the ring (undo hooks before each change).
    void ExcludeThermal(DB_DFF_Thermal* m);

private:
    friend class DB_DFF_Thermal;
    friend struct DFF_Ring;
    DBD_NameParent m_name;
    SYS_Ref m_first;
    int32_t m_count;
};
static_assert(sizeof(DB_DFF_ThermalTemplate) == 44);

class DB_DFF_Thermal : public DB_DFF_Record {
    DFF_RECORD_COMMON(DB_DFF_Thermal, DFF_TYPE_THERMAL, "DFF_Thermal", (1u << 8) | (1u << 10) | (1u << 11) | (1u << 12))
    DB_DFF_Thermal() : m_first(0), m_count(0), m_ringNext(DBM_Ref(this)), m_ringPrev(DBM_Ref(this)), m_owner(0) {}
    // Leaves its template's ring, deletes its starved thermals.
    ~DB_DFF_Thermal();
    void UpdatePointers(DBM_AddressTable* table);

    DB_DFF_StarvedThermal* GetFirstStarved() const { return DBM_Addr<DB_DFF_StarvedThermal>(m_first); }
    int32_t GetStarvedCount() const { return m_count; }
    DB_DFF_Thermal* GetRingNext() const { return DBM_Addr<DB_DFF_Thermal>(m_ringNext); }
    DB_DFF_Thermal* GetRingPrev() const { return DBM_Addr<DB_DFF_Thermal>(m_ringPrev); }
    DB_DFF_ThermalTemplate* GetTemplate() const { return DBM_Addr<DB_DFF_ThermalTemplate>(m_owner); }
    void ExcludeStarved(DB_DFF_StarvedThermal* m);

private:
    friend class DB_DFF_ThermalTemplate;
    friend class DB_DFF_StarvedThermal;
    friend struct DFF_Ring;
    SYS_Ref m_first;
    int32_t m_count;
    SYS_Ref m_ringNext;
    SYS_Ref m_ringPrev;
    SYS_Ref m_owner;
};
static_assert(sizeof(DB_DFF_Thermal) == 52);

class DB_DFF_StarvedThermal : public DB_DFF_Record {
    DFF_RECORD_COMMON(DB_DFF_StarvedThermal, DFF_TYPE_STARVEDTHERMAL, "DFF_StarvedThermal", (1u << 8) | (1u << 9) | (1u << 10))
    DB_DFF_StarvedThermal() : m_ringNext(DBM_Ref(this)), m_ringPrev(DBM_Ref(this)), m_owner(0) {}
    // Leaves its thermal's ring.
    ~DB_DFF_StarvedThermal();
    void UpdatePointers(DBM_AddressTable* table);

    DB_DFF_StarvedThermal* GetRingNext() const { return DBM_Addr<DB_DFF_StarvedThermal>(m_ringNext); }
    DB_DFF_StarvedThermal* GetRingPrev() const { return DBM_Addr<DB_DFF_StarvedThermal>(m_ringPrev); }
    DB_DFF_Thermal* GetThermal() const { return DBM_Addr<DB_DFF_Thermal>(m_owner); }

private:
    friend class DB_DFF_Thermal;
    friend struct DFF_Ring;
    SYS_Ref m_ringNext;
    SYS_Ref m_ringPrev;
    SYS_Ref m_owner;
};
static_assert(sizeof(DB_DFF_StarvedThermal) == 44);

#undef DFF_RECORD_COMMON

// Joins a member to the tail of a parent's ring (the link words of the
// record classes above; used by the check section and by tests).
void DFF_IncludeThermal(DB_DFF_ThermalTemplate* parent, DB_DFF_Thermal* m);
void DFF_IncludeStarved(DB_DFF_Thermal* parent, DB_DFF_StarvedThermal* m);

// ---------------------------------------------------------------------------
// Fixed-slot stores.

// Slots of a page: 16 header bytes, then floor(65,520 / size) slots.
constexpr uint32_t DFF_SlotsPerPage(uint32_t slotSize)
{
    return (DBM_PAGE_SIZE - DBM_PAGE_HEADER) / slotSize;
}

// Marks every page of both chains of a store as a database page.
void DFF_AddChainPages(const DBM_ObjPageList& pages, DBT_PageMap& map);

// Page type of a data page.
constexpr long DFF_DATA_PAGE = DBM_TYPE_FIXDATA;

// Raw pages of a fixed-slot store (dff_store_io.cpp).
// The end marker a store's pages are written with: with keep undo the slot
// after the last live slot of the last page; else the free head when it
// is the free tail of the last page (a collected store), the slot after the
// last live slot when it is not, null when the store has no free slot.
SYS_Ref DFF_WriteEnd(const DBM_ObjPageList& pages, SYS_Ref freeHead, uint32_t size, int keepUndo);
// Page records of both chains; 0 when one could not be written.
int DFF_WritePages(CArchive& ar, const DBM_ObjPageList& pages, SYS_Ref end);
// Reads `count` page records of `kind` into new pages of the chain and
// rebuilds the free list (the tail of the last page; with keep undo also
// every free slot written). 0 on a short, oversized or inconsistent record.
int DFF_ReadPages(CArchive& ar, DBM_ObjPageList& pages, SYS_Ref ctl, uint32_t count, uint32_t size, long kind,
                  int keepUndo, SYS_Ref* freeHead);
// Takes the pages of a chain out of the address table.
void DFF_ForgetPages(DBM_AddressTable& table, const DBM_ObjPageList& pages);
// Where a stored reference leads once relocated, when that is a slot of a
// page of `kind` owned by `ctl`; else null.
void* DFF_ReadTarget(const DBM_AddressTable& table, SYS_Ref ref, SYS_Ref ctl, long kind, uint32_t size);
// The page dump of a control's stores: the title, then the header and the
// data pages, each page as its runs of used and free slots with its
// fragmentation (free runs followed by a used run, per used slot).
void DFF_PrintStores(SFM_File* file, const SYS_String& title, const DBM_ObjPageList& headers, uint32_t headerSize,
                     const DBM_ObjPageList& data, uint32_t dataSize);

// Fixed slots of one size in a page chain with a free head: allocation
// from a LIFO free list and compaction in three passes. A new page's kind
// word is set once its slots are threaded.
template <uint32_t Size>
struct DBM_FixSlotOps {
    static constexpr uint32_t kPerPage = DFF_SlotsPerPage(Size);

    // A slot with its mark cleared; null (nothing changed) when no page
    // could be had.
    static void* Take(DBM_ObjPageList& pages, SYS_Ref& head, SYS_Ref ctl, long kind)
    {
        if (!head) {
            DBM_ObjPage* page = ctl ? pages.AddPage(ctl, DBM_PAGE_SIZE) : nullptr;
            if (!page)
                return nullptr;
            head = DBM_ThreadFixSlots(page, Size);
            page->SetType(kind);
        }
        return DBM_PopFixSlot(head);
    }
    static void Push(SYS_Ref& head, void* slot)
    {
        static_cast<DBM_FixBase*>(slot)->SetNextFreeSlotAndMark(head);
        head = DBM_Ref(slot);
    }
    static long CountFree(SYS_Ref head)
    {
        long n = 0;
        for (SYS_Ref r = head; r; r = *DBM_Addr<uint32_t>(r) & ~DFF_REC_MOVED)
            ++n;
        return n;
    }
    static uint32_t* FirstSlot(DBM_ObjPage* p)
    {
        return reinterpret_cast<uint32_t*>(reinterpret_cast<char*>(p) + DBM_PAGE_HEADER);
    }
    static uint32_t* SlotAt(DBM_ObjPage* p, uint32_t i)
    {
        return reinterpret_cast<uint32_t*>(reinterpret_cast<char*>(FirstSlot(p)) + i * Size);
    }

    // Pass 1: moves live slots from the back into free slots at the front,
    // leaving forwarding words behind.
    static void Pass1(DBM_ObjPageList& pages)
    {
        DBM_ObjPage* fp = pages.GetFirst(0);
        DBM_ObjPage* bp = pages.GetLast(0);
        if (!fp)
            return;
        uint32_t fi = 0, bi = kPerPage - 1;
        for (;;) {
            if (fp == bp && fi == bi)
                return;
            uint32_t* f = SlotAt(fp, fi);
            if (*f & DFF_REC_MOVED) {
                for (;;) {
                    uint32_t* b = SlotAt(bp, bi);
                    if (!(*b & DFF_REC_MOVED)) {
                        for (uint32_t k = 0; k < Size / 4; ++k)
                            f[k] = b[k];
                        *b = DBM_Ref(f) | DFF_REC_MOVED;
                        break;
                    }
                    if (bi == 0) {
                        bp = DBM_Addr<DBM_ObjPage>(bp->GetPrevRef());
                        bi = kPerPage - 1;
                    } else {
                        --bi;
                    }
                    if (fp == bp && fi == bi)
                        return;
                }
            }
            if (++fi == kPerPage) {
                fp = DBM_ObjPageList::GetNext(fp);
                fi = 0;
            }
        }
    }
    // After pass 1: the first slot after the live run when it lies in the
    // page of the run's last live slot, else none.
    static SYS_Ref FreeAfterRun(DBM_ObjPageList& pages)
    {
        for (DBM_ObjPage* p = pages.GetFirst(0); p; p = DBM_ObjPageList::GetNext(p))
            for (uint32_t i = 0; i < kPerPage; ++i)
                if (*SlotAt(p, i) & DFF_REC_MOVED)
                    return i ? DBM_Ref(SlotAt(p, i)) : 0;
        return 0;
    }
    // Pass 3: a fresh free list of the last page's tail; the pages from the
    // first one that starts with a free slot are given back.
    static void Pass3(DBM_ObjPageList& pages, SYS_Ref& head)
    {
        if (head) {
            DBM_ObjPage* p = DBM_Addr<DBM_ObjPage>(SYS_Arena::PageOf(head));
            uint32_t i = static_cast<uint32_t>((DBM_Addr<char>(head) - reinterpret_cast<char*>(FirstSlot(p))) / Size);
            if (i == 0) {
                *FirstSlot(p) = DFF_REC_MOVED;
                head = 0;
            } else {
                for (; i < kPerPage; ++i)
                    *SlotAt(p, i) = i + 1 < kPerPage ? (DBM_Ref(SlotAt(p, i + 1)) | DFF_REC_MOVED) : DFF_REC_MOVED;
            }
        }
        DBM_ObjPage* p = pages.GetFirst(0);
        while (p && !(*FirstSlot(p) & DFF_REC_MOVED))
            p = DBM_ObjPageList::GetNext(p);
        while (p) {
            DBM_ObjPage* next = DBM_ObjPageList::GetNext(p);
            pages.RemovePage(p);
            p = next;
        }
    }
};

// The data store of a record type: a page chain of data slots and the
// data free head (seven words).
template <class D>
class DBM_FixDataList : public DBM_ObjPageList {
public:
    using Ops = DBM_FixSlotOps<sizeof(D)>;
    static constexpr uint32_t kSlotSize = sizeof(D);
    static constexpr uint32_t kPerPage = Ops::kPerPage;

    DBM_FixDataList() = default;
    DBM_FixDataList(const DBM_FixDataList&) = delete;
    DBM_FixDataList& operator=(const DBM_FixDataList&) = delete;
    ~DBM_FixDataList() { ReleaseData(); }

    // A new data block initialised as its class constructs it; null
    // without a page.
    D* AllocateBlock(SYS_Ref ctl)
    {
        void* s = Ops::Take(*this, m_free, ctl, DFF_DATA_PAGE);
        return s ? new (s) D : nullptr;
    }
    void FreeBlock(D* block) { Ops::Push(m_free, block); }
    void ReleaseData()
    {
        m_free = 0;
        DeleteAllPages();
    }
    SYS_Ref GetFreeHead() const { return m_free; }
    void SetFreeHead(SYS_Ref r) { m_free = r; }
    long GetPageCount() const { return GetCount(0) + GetCount(1); }
    long CountFreeBlocks() const { return Ops::CountFree(m_free); }
    void AddPagesToMap(DBT_PageMap& map) const { DFF_AddChainPages(*this, map); }
    void CollectPass1() { Ops::Pass1(*this); }
    void CollectPass2() { m_free = Ops::FreeAfterRun(*this); }
    void CollectPass3() { Ops::Pass3(*this, m_free); }

private:
    SYS_Ref m_free = 0;
};
static_assert(sizeof(DBM_FixDataList<DB_DFF_CopperData>) == 28);

// The record list and selection counters of a header store (the words
// after the page chains), shared by the nine record types.
class DBM_FixHdrBase : public DBM_ObjPageList {
public:
    DBM_FixHdrBase() = default;
    DBM_FixHdrBase(const DBM_FixHdrBase&) = delete;
    DBM_FixHdrBase& operator=(const DBM_FixHdrBase&) = delete;

    void AppendRecord(DB_DFF_Record* r)
    {
        SYS_Ref ref = DBM_Ref(r);
        r->SetNextRef(0);
        r->SetPrevRef(m_lastRec);
        if (m_lastRec)
            DBM_Addr<DB_DFF_Record>(m_lastRec)->SetNextRef(ref);
        else
            m_firstRec = ref;
        m_lastRec = ref;
        ++m_recCount;
    }
    // Puts a record at the head of the list.
    void PrependRecord(DB_DFF_Record* r)
    {
        SYS_Ref ref = DBM_Ref(r);
        r->SetPrevRef(0);
        r->SetNextRef(m_firstRec);
        if (m_firstRec)
            DBM_Addr<DB_DFF_Record>(m_firstRec)->SetPrevRef(ref);
        else
            m_lastRec = ref;
        m_firstRec = ref;
        ++m_recCount;
    }
    void UnlinkRecord(DB_DFF_Record* r)
    {
        SYS_Ref next = r->GetNextRef(), prev = r->GetPrevRef();
        if (prev)
            DBM_Addr<DB_DFF_Record>(prev)->SetNextRef(next);
        else
            m_firstRec = next;
        if (next)
            DBM_Addr<DB_DFF_Record>(next)->SetPrevRef(prev);
        else
            m_lastRec = prev;
        r->SetNextRef(0);
        r->SetPrevRef(0);
        --m_recCount;
    }
    long GetRecordCount() const { return m_recCount; }
    SYS_Ref GetFreeHead() const { return m_free; }
    long GetHeaderPageCount() const { return GetCount(0) + GetCount(1); }
    void AddPagesToMap(DBT_PageMap& map) const { DFF_AddChainPages(*this, map); }
    DB_DFF_Record* GetSelLastRecord() const { return DBM_Addr<DB_DFF_Record>(m_selLast); }
    void SetSelLast(DB_DFF_Record* r) { m_selLast = DBM_Ref(r); }

protected:
    void ClearList()
    {
        m_free = 0;
        m_firstRec = m_lastRec = m_selLast = 0;
        m_recCount = 0;
    }
    void RebaseListWords(DBM_AddressTable* table)
    {
        m_firstRec = DB_DFF_Record::UpdatedRef(m_firstRec, table);
        m_lastRec = DB_DFF_Record::UpdatedRef(m_lastRec, table);
        m_selLast = DB_DFF_Record::UpdatedRef(m_selLast, table);
    }

    SYS_Ref m_firstRec = 0;
    SYS_Ref m_lastRec = 0;
    int32_t m_recCount = 0;
    SYS_Ref m_free = 0;
    SYS_Ref m_selLast = 0;

public:
    int32_t sel_count = 0;         // selected prefix length
    int32_t sel_parent_count = 0;  // selected as a whole (0x800000)
    int32_t high_count = 0;        // highlighted (0x300000 set)
    int32_t glue_count = 0;        // glued
    int32_t light_count = 0;       // lighted
};

// The header store of a record type: the page chains, the record list, the
// free head and the selection counters (sixteen words).
template <class R>
class DBM_FixHdrList : public DBM_FixHdrBase {
public:
    static constexpr uint32_t kSlotSize = sizeof(R);
    static constexpr uint32_t kPerPage = DFF_SlotsPerPage(sizeof(R));
    using Ops = DBM_FixSlotOps<sizeof(R)>;

    DBM_FixHdrList() = default;
    ~DBM_FixHdrList() { ReleaseHeaders(); }

    // A new record at the tail of the record list; null without a page.
    R* Allocate(SYS_Ref ctl)
    {
        R* r = AllocateTemp(ctl);
        if (r) {
            r->SetState(0);
            AppendRecord(r);
        }
        return r;
    }
    // A temporary record: not in the list, state bit 0x10.
    R* AllocateTemp(SYS_Ref ctl)
    {
        void* s = Ops::Take(*this, m_free, ctl, R::kType);
        if (!s)
            return nullptr;
        R* r = new (s) R;
        r->SetState(DFF_REC_TEMPORARY);
        return r;
    }
    // A temporary record becomes permanent.
    void AppendTemp(R* r)
    {
        r->SetState(r->GetState() & ~DFF_REC_TEMPORARY);
        AppendRecord(r);
    }
    // Pushes a slot whose record has been destroyed.
    void FreeSlot(R* r) { Ops::Push(m_free, r); }
    // Gives every page back; records are not destroyed.
    void ReleaseHeaders()
    {
        ClearList();
        DeleteAllPages();
    }

    R* GetFirstRecord() const { return DBM_Addr<R>(m_firstRec); }
    R* GetLastRecord() const { return DBM_Addr<R>(m_lastRec); }
    R* GetSelLast() const { return DBM_Addr<R>(m_selLast); }
    long CountFreeHeaders() const { return Ops::CountFree(m_free); }
    // The record after r in the list; the first for null.
    R* GetNextRecord(const R* r) const { return DBM_Addr<R>(r ? r->GetNextRef() : m_firstRec); }
    // The first lighted record after r (from the first for null); none while
    // the lighted count is 0, whatever the records carry.
    R* GetNextLighted(const R* r) const
    {
        if (!light_count)
            return nullptr;
        for (R* x = GetNextRecord(r); x; x = GetNextRecord(x))
            if (x->GetState() & DBR_GRA_LIGHTED)
                return x;
        return nullptr;
    }

    // Garbage collection of the headers: pass 1 compacts, pass 2 re-bases
    // the records and list words, pass 3 trims.
    void CollectHeadersPass1() { Ops::Pass1(*this); }
    void CollectHeadersPass2()
    {
        for (DBM_ObjPage* p = GetFirst(0); p; p = GetNext(p)) {
            uint32_t i = 0;
            for (; i < kPerPage; ++i) {
                uint32_t* w = Ops::SlotAt(p, i);
                if (*w & DFF_REC_MOVED)
                    break;
                R* r = reinterpret_cast<R*>(w);
                r->UpdatePointers(nullptr);
                r->GetIntList().OnUpdatePointers();
            }
            if (i < kPerPage)
                break;
        }
        RebaseListWords(nullptr);
        m_free = Ops::FreeAfterRun(*this);
    }
    void CollectHeadersPass3() { Ops::Pass3(*this, m_free); }

    // Re-bases every live record after its pages were read back (or, without
    // a table, after moves) and clears its undo marks.
    void UpdateHeaderPagePointers(DBM_AddressTable* table)
    {
        for (DBM_ObjPage* p = GetFirst(0); p; p = GetNext(p)) {
            for (uint32_t i = 0; i < kPerPage; ++i) {
                R* r = reinterpret_cast<R*>(Ops::SlotAt(p, i));
                if (r->GetState() & DFF_REC_MOVED)
                    continue;
                r->UpdatePointers(table);
                if (!(r->GetState() & DFF_REC_MOVED))
                    r->SetState(r->GetState() & ~DFF_REC_UNDO_BITS);
            }
        }
        RebaseListWords(table);
    }
};
static_assert(sizeof(DBM_FixHdrList<DB_DFF_Copper>) == 64);

// ---------------------------------------------------------------------------
// The fixed-header control: the abstract control over a record class's
// header store. The typed control (created objects, undo replay, the data
// store and notification) derives from it.
template <class R>
class DBC_FixHdrCtl : public DBC_Ctl, public DBM_FixHdrList<R> {
public:
    DBC_FixHdrCtl(SDB_ScanType scan, SDB_DRCType drc, SDB_IOType io)
        : m_scratch(new uint32_t[sizeof(R) / 4]()), m_scan(scan), m_io(io), m_drc(drc)
    {
        SetUndoState(0);
    }
    DBC_FixHdrCtl(const DBC_FixHdrCtl&) = delete;
    DBC_FixHdrCtl& operator=(const DBC_FixHdrCtl&) = delete;
    ~DBC_FixHdrCtl() override
    {
        delete[] m_scratch;
        m_scratch = nullptr;
        this->ReleaseHeaders();
    }

    // A live record's undo marks are cleared so that its next change is
    // recorded again; a moved slot is left alone.
    void EnableRecording(void* r) override { ClearMarks(r, DFF_REC_UNDO_BITS); }
    void EnableTempRecording(void* r) override { ClearMarks(r, DFF_REC_TEMP_OBJECT | DFF_REC_TEMP_DATA); }
    int GetUndoInfo(void*, SYS_String* text) override
    {
        *text = R::GetTypeTitle();
        return 1;
    }
    void CollectGarbagePass1() override {}
    void CollectGarbagePass2() override {}
    void CollectGarbagePass3() override {}
    long GetAllocatedSize() override { return 65536L * this->GetHeaderPageCount(); }
    long GetUsedSize() override
    {
        return 16L * this->GetHeaderPageCount() + static_cast<long>(sizeof(R)) * this->GetRecordCount();
    }
    SDB_DRCType GetDRCType() override { return m_drc; }
    SDB_IOType GetIOType() override { return m_io; }
    SDB_ScanType GetScanType() override { return m_scan; }
    int IsDRCOn() const override { return m_drc == 1; }
    long GetObjectCount() const override { return this->GetRecordCount(); }
    long GetType() override { return R::GetType(); }
    SYS_String GetTypeTitle() override { return R::GetTypeTitle(); }

    // Records with a notification not yet sent (a kind in bits 24-27); a
    // selection change is one (kind 3), which Notify reports.
    int32_t pending_count = 0;

protected:
    static void ClearMarks(void* r, uint32_t bits)
    {
        uint32_t& w = *static_cast<uint32_t*>(r);
        if (!(w & DFF_REC_MOVED))
            w &= ~bits;
    }

    uint32_t* m_scratch;  // one record, for swapping bodies in undo
    SDB_ScanType m_scan;
    SDB_IOType m_io;
    SDB_DRCType m_drc;
};

// The events of the nine record types, by type id less one: made when the
// library loads, in type order, and gone when it unloads.
extern SCC_Notifier dff_type_events[DFF_TYPE_PINHOLE];

// The event of a record type, shared by every control of the type; its
// enabled word is the type's notification switch.
template <class R>
struct DFF_ClassEvent {
    static SCC_Notifier& Event() { return dff_type_events[R::GetType() - 1]; }
    static void Send(int code, void* record) { Event().Notify(code, static_cast<int*>(record)); }
};

// Equal texts without regard to (ASCII) case.
inline int DFF_SameNoCase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return 0;
    return *a == *b;
}

// The temporary-flags word of a typed control (no operation reads it).
class DBC_TempFlags {
public:
    DBC_TempFlags() : m_tempFlags(0x7fffffff) {}
    uint32_t* GetTempFlags() { return &m_tempFlags; }

protected:
    uint32_t m_tempFlags;
};

// The typed control of a record type: creation and deletion with undo
// recording, the replay of created, deleted and modified records, the data
// store and the pending-notification marks.
template <class H, class R, class D>
class DBC_ObjCtl : public DBC_FixHdrCtl<R>, public DBC_TempFlags {
public:
    using Hdr = DBC_FixHdrCtl<R>;

    // Belongs to the database most recently added to the database list (the
    // list's current element), whichever is the default, and enters itself
    // in its controller table.
    DBC_ObjCtl(SDB_ScanType scan, SDB_DRCType drc, SDB_IOType io)
        : Hdr(scan, drc, io), m_db(SDB::GetDBList().GetLast())
    {
        if (m_db)
            if (DBC_Ctl** slot = m_db->GetCtlSlot(R::GetType()))
                *slot = this;
    }
    // Selection, highlight and light leave the records (state word and
    // geometry); the records' interface lists are told; no record is
    // destroyed one by one.
    ~DBC_ObjCtl() override
    {
        if (m_db && this->sel_count)
            m_db->SetRedrawBox(nullptr);
        for (R* r = this->GetFirstRecord(); r; r = DBM_Addr<R>(r->GetNextRef())) {
            const uint32_t flags = static_cast<uint32_t>(DFF_REC_SELECTION) | DBR_GRA_HIGHLIGHTED | DBR_GRA_PART_HIGHLIGHTED | DBR_GRA_LIGHTED;
            uint32_t bits = r->GetState() & flags;
            if (bits & DFF_REC_SELECTION)
                r->GetIntList().Unregister(DBR_PICKPOINT_KEY);
            if (bits)
                ClearBits(r, bits, 0);
        }
        this->sel_count = this->sel_parent_count = this->high_count = this->light_count = 0;
        this->SetSelLast(nullptr);
        m_data.ReleaseData();
        for (R* r = this->GetFirstRecord(); r; r = DBM_Addr<R>(r->GetNextRef()))
            r->GetIntList().OnDelete();
    }

    DBS_Database* GetDB() override { return m_db; }
    DBM_FixDataList<D>& GetDataList() { return m_data; }
    long GetGluedCount() const { return this->glue_count; }
    long GetHighlightedCount() const override { return this->high_count; }
    long GetLightedCount() const override { return this->light_count; }
    long GetSelectedCount(int whole) const override { return whole ? this->sel_parent_count : this->sel_count; }
    int IsSelChanged() const override { return m_selChanged; }
    void SetSelChanged(int on) override { m_selChanged = on; }
    void* OnGetFirstHeader() const override { return this->GetFirstRecord(); }
    void* OnGetLastHeader() const override { return this->GetLastRecord(); }
    DBR_VariantBase* GetVariantBase(void* object) const override { return static_cast<DBR_VariantBase*>(object); }
    void GetUpdatedPointer(void** p) const override
    {
        if (*p)
            static_cast<R*>(*p)->GetUpdatedPointer(reinterpret_cast<R**>(p));
    }

    // Stores.
    void AddToPageMap(DBT_PageMap& map) const override
    {
        this->AddPagesToMap(map);
        m_data.AddPagesToMap(map);
    }
    long GetAllocatedSize() override { return 65536L * (this->GetHeaderPageCount() + m_data.GetPageCount()); }
    long GetUsedSize() override
    {
        return 16L * this->GetHeaderPageCount() + static_cast<long>(sizeof(R)) * this->GetRecordCount() +
               65536L * m_data.GetPageCount() - static_cast<long>(sizeof(D)) * m_data.CountFreeBlocks();
    }
    void CollectGarbagePass1() override
    {
        this->CollectHeadersPass1();
        m_data.CollectPass1();
    }
    void CollectGarbagePass2() override
    {
        this->CollectHeadersPass2();
        m_data.CollectPass2();
    }
    void CollectGarbagePass3() override
    {
        this->CollectHeadersPass3();
        m_data.CollectPass3();
    }
    void UpdatePagePointers(DBM_AddressTable* table) override { this->UpdateHeaderPagePointers(table); }

    // Archive: the title, the header pages with the list words and counters,
    // then the data pages. Stored addresses are those at writing time.
    int Write(CArchive& ar, int keepUndo) override
    {
        ar.WriteTitle(R::GetTypeTitle());
        const uint32_t n = static_cast<uint32_t>(this->GetHeaderPageCount());
        ar.WriteU32(n);
        if (!n)
            return ar.IsOK();
        for (uint32_t v : {this->m_firstRec, this->m_lastRec, static_cast<uint32_t>(this->m_recCount), this->m_selLast,
                           static_cast<uint32_t>(this->sel_count), static_cast<uint32_t>(this->high_count),
                           static_cast<uint32_t>(this->glue_count)})
            ar.WriteU32(v);
        const int ok = DFF_WritePages(ar, *this, DFF_WriteEnd(*this, this->m_free, sizeof(R), keepUndo));
        ar.WriteI32(this->sel_parent_count);
        ar.WriteI32(this->light_count);
        if (!ok)
            return 0;
        const uint32_t m = static_cast<uint32_t>(m_data.GetPageCount());
        ar.WriteU32(m);
        if (!m)
            return ar.IsOK();
        return DFF_WritePages(ar, m_data, DFF_WriteEnd(m_data, m_data.GetFreeHead(), sizeof(D), keepUndo));
    }
    // Reads a control's archive into this empty control; revision bits 0-13
    // are the layout (0 to 5), bit 15 says free slots were written. Nothing
    // read is trusted: a failed or inconsistent read gives every page back
    // and leaves the control empty. The stored addresses are relocated
    // afterwards (UpdatePagePointers with the database's address table).
    int Read(CArchive& ar, unsigned short revision) override
    {
        SYS_String title;
        if (!ar.ReadTitle(&title) || std::strcmp(title, R::GetTypeTitle()) != 0)
            return 0;
        uint32_t n = 0;
        if (!ar.ReadU32(&n))
            return 0;
        if (!n)
            return 1;
        if ((revision & 0x3fff) > 5 || this->GetHeaderPageCount() || m_data.GetPageCount() || !m_db ||
            !m_db->GetAddressTable().IsInUse())
            return 0;
        if (ReadStores(ar, revision, n))
            return 1;
        DiscardRead();
        return 0;
    }
    // Takes back what a read brought in (a read refused afterwards, before
    // relocation): the pages leave the address table and go, and the
    // control is empty again.
    void DiscardRead()
    {
        if (m_db) {
            DFF_ForgetPages(m_db->GetAddressTable(), *this);
            DFF_ForgetPages(m_db->GetAddressTable(), m_data);
        }
        this->ReleaseHeaders();
        m_data.ReleaseData();
        this->sel_count = this->sel_parent_count = this->high_count = this->glue_count = this->light_count = 0;
    }
    // After every control was read and before the addresses are relocated:
    // 1 when the references into other controls' pages (geometry, names,
    // rings) lead into pages read from the archive.
    int CheckPagePointers(const DBM_AddressTable& t) const
    {
        for (DBM_ObjPage* p = this->GetFirst(0); p; p = this->GetNext(p))
            for (uint32_t i = 0; i < Hdr::kPerPage; ++i) {
                const uint32_t* w = Hdr::Ops::SlotAt(p, i);
                if (*w & DFF_REC_MOVED)
                    continue;
                if (!w[5] || !t.IsEntered(w[5]))
                    return 0;
                for (uint32_t k = 8; k < sizeof(R) / 4; ++k)
                    if (((R::kRefWords >> k) & 1) && w[k] && !t.IsEntered(w[k]))
                        return 0;
            }
        return 1;
    }
    void PrintFragmentation(SFM_File* file) override;
    // Records of the list (with their data blocks and back links), then the
    // free lists, and every slot of every page accounted for.
    void TestIntegrity(DBT_IntegrityTest& test) override
    {
        test.SetCurrentCtl(this);
        const long type = R::GetType();
        const int headerPages = static_cast<int>(this->GetHeaderPageCount());
        const int dataPages = static_cast<int>(m_data.GetPageCount());
        // Walks are bounded by the slots of the pages, so that a planted
        // cycle cannot hold them.
        const long headerBound = static_cast<long>(Hdr::kPerPage) * headerPages;
        const long dataBound = static_cast<long>(DBM_FixDataList<D>::kPerPage) * dataPages;
        int headers = 0, blocks = 0;
        long steps = 0;
        for (R* r = this->GetFirstRecord(); r && steps++ < headerBound; r = DBM_Addr<R>(r->GetNextRef())) {
            if (!test.TestHeader(reinterpret_cast<DBM_FixBase*>(r), type, sizeof(R), DBT_IntegrityTest::FixHeader))
                break;  // nothing to read the next link from
            ++headers;
            if (D* d = r->GetData()) {
                if (test.TestFixData(reinterpret_cast<DBM_FixBase*>(d), type, sizeof(D)))
                    ++blocks;
            } else {
                DBT_RepObjWithoutData p(this, DBM_Ref(r), DBT_IntegrityTest::FixHeader);
                test.Report(p);
            }
            R* next = DBM_Addr<R>(r->GetNextRef());
            if (next && next->GetPrevRef() != DBM_Ref(r)) {
                DBT_RepObjBadPrev p(this, DBM_Ref(next), DBT_IntegrityTest::FixHeader);
                test.Report(p);
            }
        }
        CountFree(test, this->m_free, type, sizeof(R), headerBound, DBT_IntegrityTest::FixHeader, headers);
        test.CheckFixSlotLeaks(headerPages, sizeof(R), headers, DBT_IntegrityTest::FixHeader);
        CountFree(test, m_data.GetFreeHead(), type, sizeof(D), dataBound, DBT_IntegrityTest::FixData, blocks);
        test.CheckFixSlotLeaks(dataPages, sizeof(D), blocks, DBT_IntegrityTest::FixData);
    }

    // Creation: the record at the tail of the list with a new data block;
    // null, nothing changed, when a page could not be had.
    void* OnCreateObject() override
    {
        R* r = NewRecord(0);
        if (!r)
            return nullptr;
        if (this->IsUndoEnabled() && m_db) {
            m_db->SetDBModified(1);
            if (m_db->GetUndoList().RecordCreateObject(r, this))
                r->RecordModifyObject();
        }
        return r;
    }
    void* OnCreateTempObject() override { return NewRecord(1); }
    void OnConvertFromTemp(void* object) override { this->AppendTemp(static_cast<R*>(object)); }

    void DeleteObject(void* object) override
    {
        R* r = static_cast<R*>(object);
        NotifyObjectDeleted(r);
        if (r->GetState() & DFF_REC_SEL_MARK)
            SetSelChanged(1);
        int undoable = this->IsUndoEnabled() && this->IsCheckpointSet() && !r->IsTemporary() && m_db;
        D* d = r->GetData();
        if (undoable) {
            r->RecordModifyObject();
            r->GetIntList().OnDeleteInterface();
        } else if (d) {
            m_data.FreeBlock(d);
        }
        r->SetDataRef(0);
        LeaveCounters(r);
        if (!r->IsTemporary())
            this->UnlinkRecord(r);
        r->~R();
        // Leaving its rings marked the record changed; it is gone.
        if (r->GetState() & DFF_REC_NOTIFY_KIND)
            --this->pending_count;
        this->FreeSlot(r);
        if (undoable) {
            m_db->SetDBModified(1);
            // Without an entry nothing keeps the block: it goes back.
            if (!m_db->GetUndoList().RecordDeleteObject(r, DBM_Ref(d), this) && d)
                m_data.FreeBlock(d);
        }
    }

    // Recording before a change.
    int RecordModifyObject(void* object) override
    {
        if (!this->IsUndoEnabled() || !m_db)
            return 0;
        m_db->SetDBModified(1);
        return m_db->GetUndoList().RecordModifyObject(object, sizeof(R), this);
    }
    int RecordModifyTempObject(void* object) override
    {
        if (!this->IsUndoEnabled() || !m_db)
            return 0;
        // The copy for the temporary checkpoint leaves the interface list out.
        uint32_t* w = static_cast<uint32_t*>(object);
        uint32_t list = w[3];
        w[3] = 0;
        int done = m_db->GetUndoList().RecordModifyTempObject(object, sizeof(R), this);
        w[3] = list;
        return done;
    }
    int RecordModifyData(void* object) override
    {
        if (!this->IsUndoEnabled() || !this->IsCheckpointSet() || !m_db) {
            if (m_db)
                m_db->SetDBModified(1);
            return 0;
        }
        return CopyData(static_cast<R*>(object), 0);
    }
    int RecordModifyTempData(void* object) override
    {
        if (!this->IsUndoEnabled() || !m_db)
            return 0;
        return CopyData(static_cast<R*>(object), 1);
    }

    // Replay.
    void UndoCreateObject(DBU_Data* e) override { TakeOut(e); }
    void RedoDeleteObject(DBU_Data* e) override { TakeOut(e); }
    void RedoCreateObject(DBU_Data* e) override { BringBack(e); }
    void UndoDeleteObject(DBU_Data* e) override { BringBack(e); }
    void UndoModifyObject(DBU_Data* e) override { SwapBody(e); }
    void RedoModifyObject(DBU_Data* e) override { SwapBody(e); }
    void UndoModifyData(DBU_Data* e) override { SwapData(e); }
    void RedoModifyData(DBU_Data* e) override { SwapData(e); }
    void MarkUndoData(DBU_Data* e, int on) override
    {
        if (e->GetFlags() & DBU_MODIFY_INTERFACE)
            return;
        if (D* d = DBM_Addr<D>(e->GetValue()))
            d->SetWord(on ? d->GetWord() | DFF_REC_MOVED : d->GetWord() & ~DFF_REC_MOVED);
    }

    // Interface entries: the handle the chain names swaps its record with
    // the entry's object (a handle gone since does nothing).
    void UndoModifyInterface(DBU_Data* e) override { SwapInterface(e); }
    void RedoModifyInterface(DBU_Data* e) override { SwapInterface(e); }
    // The database goes: its handles forget their entries.
    void OnBeforeDeleteDB(DBU_Data* e) override
    {
        if (auto* h = H::FromInterfaceEntry(e))
            h->ForgetInterfaceEntry();
    }

    // The log discards an entry: an interface entry leaves its handle's
    // chain; a data block the entry held goes back.
    void RemoveUndoData(DBU_Data* e) override
    {
        if (e->GetFlags() & DBU_MODIFY_INTERFACE) {
            if (auto* h = H::FromInterfaceEntry(e))
                h->RemoveInterfaceEntry(e);
            else
                e->SetFlags(DBU_NOP);
            return;
        }
        uint32_t kind = e->GetKind();
        if (kind == DBU_CREATE_OBJECT || kind == DBU_DELETE_OBJECT || kind == DBU_MODIFY_DATA)
            if (D* d = DBM_Addr<D>(e->GetValue())) {
                m_data.FreeBlock(d);
                e->SetValue(0);
            }
    }
    void UndoSelectObject(DBU_Data* e) override { SelectAgain(e); }
    void RedoSelectObject(DBU_Data* e) override { SelectAgain(e); }
    // Writes a selection entry for every record of the selected prefix that
    // is selected as a whole.
    void RecordSelection() override
    {
        if (!this->IsUndoEnabled() || !m_db)
            return;
        R* last = this->GetSelLast();
        for (R* r = this->GetFirstRecord(); r && this->sel_count && this->sel_parent_count;
             r = DBM_Addr<R>(r->GetNextRef())) {
            if (r->GetState() & DBR_GRA_SELECTED)
                m_db->GetUndoList().RecordSelection(r, this);
            if (r == last)
                break;
        }
    }
    void UnselectAll() override
    {
        if (m_db && this->sel_count)
            m_db->SetRedrawBox(nullptr);
        R* last = this->GetSelLast();
        for (R* r = this->GetFirstRecord(); r && this->sel_count; r = DBM_Addr<R>(r->GetNextRef())) {
            r->GetIntList().Unregister(DBR_PICKPOINT_KEY);
            ClearBits(r, DFF_REC_SELECTION, 1);
            if (r == last)
                break;
        }
        this->sel_count = this->sel_parent_count = 0;
        this->SetSelLast(nullptr);
    }
    void UnhighlightAll() override
    {
        const uint32_t bits = DBR_GRA_HIGHLIGHTED | DBR_GRA_PART_HIGHLIGHTED;
        for (R* r = this->GetFirstRecord(); r && this->high_count; r = DBM_Addr<R>(r->GetNextRef()))
            if (r->GetState() & bits) {
                ClearBits(r, bits, 1);
                --this->high_count;
            }
        this->high_count = 0;
    }
    // Mode non-zero: through a handle, with a redraw per record.
    void UnlightAll(int mode) override
    {
        H h;
        for (R* r = this->GetFirstRecord(); r && this->light_count; r = DBM_Addr<R>(r->GetNextRef())) {
            if (!(r->GetState() & DBR_GRA_LIGHTED))
                continue;
            if (mode) {
                h.Rebind(r);
                h.Unlight(-3);
            } else {
                ClearBits(r, DBR_GRA_LIGHTED, 1);
                --this->light_count;
            }
        }
        this->light_count = 0;
    }
    DBR_Group* GetUpdatedPointer(DBR_Group* g) const override
    {
        uint32_t w = *reinterpret_cast<const uint32_t*>(g);
        return (w & DFF_REC_MOVED) ? DBM_Addr<DBR_Group>(w & ~DFF_REC_MOVED) : g;
    }
    void RecordGroupObject(DBR_Group* g) override { reinterpret_cast<R*>(g)->RecordModifyObject(); }
    // A new handle, bound (not registered) to the record given as group or
    // by its geometry owner, takes the container's place.
    using DBC_Ctl::GetContainer;
    void GetContainer(const DBR_Group* g, ODB_Container* c) const override
    {
        H* h = new H;
        h->Rebind(reinterpret_cast<R*>(const_cast<DBR_Group*>(g)));
        *c = *h;
    }
    void GetContainer(const DBD_GeomParent* owner, ODB_Container* c) const override
    {
        H* h = new H;
        if (owner)
            h->Rebind(reinterpret_cast<R*>(reinterpret_cast<char*>(const_cast<DBD_GeomParent*>(owner)) - 20));
        *c = *h;
    }

    // The first record of the list whose name equals the text exactly; 0
    // when none does.
    int GetHandleByName(SYS_String name) override
    {
        const char* text = name;
        for (R* r = this->GetFirstRecord(); r; r = DBM_Addr<R>(r->GetNextRef()))
            if (std::strcmp(r->GetNameText(), text ? text : "") == 0)
                return static_cast<int>(DBM_Ref(r));
        return 0;
    }
    // A new handle bound to the first record whose name equals the text
    // without regard to case takes the container's place; 0 (container
    // unchanged) when none matches.
    int GetContainer(SYS_String name, ODB_Container* c) const override
    {
        const char* text = name;
        for (R* r = this->GetFirstRecord(); r; r = DBM_Addr<R>(r->GetNextRef()))
            if (DFF_SameNoCase(r->GetNameText(), text ? text : "")) {
                H* h = new H;
                h->Rebind(r);
                *c = *h;
                return 1;
            }
        return 0;
    }

    // Events of the record type.
    // State bits a replayed body keeps from the record as it is: selection,
    // highlight, glue, light, the pending notification kind and the last
    // reported selection, which the control counts.
    static constexpr uint32_t kDffKeptState = 0x1ff38000;

    SCC_Notifier* GetEvent(int) override { return &DFF_ClassEvent<R>::Event(); }
    void ReleaseEvent(int) override {}
    // While off the type's event reports nothing; pending marks and their
    // count change as usual.
    void EnableNotification(int on) override { DFF_ClassEvent<R>::Event().Enable(on); }
    // The type's event drops its listeners and takes the notifier's; the
    // notifier is left without listeners.
    void SetEvent(SCC_Notifier* notifier, int) override
    {
        SCC_Notifier& event = DFF_ClassEvent<R>::Event();
        if (notifier && notifier != &event)
            event = *notifier;
    }
    void OnDBActivate(int on) override
    {
        if (on) {
            DFF_ClassEvent<R>::Send(5, nullptr);
        } else {
            DFF_ClassEvent<R>::Send(6, nullptr);
            ReleaseEvent(0);
        }
    }
    // Sends the pending notifications; a selection bit that differs from its
    // last notified state is sent as a change.
    void Notify() override
    {
        for (R* r = this->GetFirstRecord(); r && this->pending_count; r = DBM_Addr<R>(r->GetNextRef())) {
            uint32_t st = r->GetState();
            if (((st & DBR_GRA_SELECT) != 0) != ((st & DFF_REC_SEL_MARK) != 0)) {
                st ^= DFF_REC_SEL_MARK;
                st = (st & ~DFF_REC_NOTIFY_KIND) | (3u << 24);
                r->SetState(st);
                SetSelChanged(1);
            }
            if (uint32_t kind = (st & DFF_REC_NOTIFY_KIND) >> 24) {
                r->SetState(st & ~DFF_REC_NOTIFY_KIND);
                --this->pending_count;
                DFF_ClassEvent<R>::Send(static_cast<int>(kind), r);
            }
        }
    }
    void Notify(int code) override
    {
        if (code == 5) {
            if (this->pending_count)
                for (R* r = this->GetFirstRecord(); r; r = DBM_Addr<R>(r->GetNextRef()))
                    r->SetState(r->GetState() & ~DFF_REC_NOTIFY_KIND);
            this->pending_count = 0;
            DFF_ClassEvent<R>::Send(5, nullptr);
        } else if (code == 6 || code == 7) {
            DFF_ClassEvent<R>::Send(code, nullptr);
        }
    }

    // Pending notifications: kind 1 added, 3 changed in bits 24-27.
    void NotifyObjectAdded(void* object) override { Mark(static_cast<R*>(object), 1); }
    void NotifyDataChanged(void* object) override { Mark(static_cast<R*>(object), 3); }
    void NotifyObjectDeleted(void* object) override
    {
        R* r = static_cast<R*>(object);
        if (r->GetState() & DFF_REC_NOTIFY_KIND) {
            r->SetState(r->GetState() & ~DFF_REC_NOTIFY_KIND);
            --this->pending_count;
        }
        DFF_ClassEvent<R>::Send(2, r);
    }

private:
    static void CountFree(DBT_IntegrityTest& test, SYS_Ref head, long type, uint32_t size, long bound,
                          DBT_IntegrityTest::Context context, int& counted)
    {
        long steps = 0;
        for (SYS_Ref s = head; s && steps++ < bound;) {
            auto* slot = DBM_Addr<DBM_FixBase>(s);
            if (test.TestFreeSlot(slot, type, size, context))
                ++counted;
            else if (!test.GetPageMap().IsInDBPage(slot))
                break;
            s = *reinterpret_cast<const uint32_t*>(slot) & ~DFF_REC_MOVED;
        }
    }
    // The stores' part of Read, after the title and the page count.
    int ReadStores(CArchive& ar, unsigned short revision, uint32_t n)
    {
        // First, last, count, last selected, prefix, highlighted, glued.
        uint32_t w[7] = {};
        for (uint32_t& x : w)
            if (!ar.ReadU32(&x))
                return 0;
        const int keep = (revision & 0x8000) != 0;
        const uint32_t layout = revision & 0x3fff;
        SYS_Ref head = 0, dataHead = 0;
        if (!DFF_ReadPages(ar, *this, this->ArenaRef(), n, sizeof(R), R::GetType(), keep, &head))
            return 0;
        uint32_t selected = 0, lighted = 0, m = 0;
        if (layout >= 1 && !ar.ReadU32(&selected))
            return 0;
        if (layout >= 2 && !ar.ReadU32(&lighted))
            return 0;
        if (!ar.ReadU32(&m))
            return 0;
        if (m && !DFF_ReadPages(ar, m_data, this->ArenaRef(), m, sizeof(D), DFF_DATA_PAGE, keep, &dataHead))
            return 0;
        // Counters within the records there can be.
        const uint32_t most = n * Hdr::kPerPage;
        if (w[2] > most)
            return 0;
        for (uint32_t c : {w[4], w[5], w[6], selected, lighted})
            if (c > w[2])
                return 0;
        if (!CheckReadRefs(w[0], w[1], w[2], w[3]))
            return 0;
        this->m_firstRec = w[0];
        this->m_lastRec = w[1];
        this->m_recCount = static_cast<int32_t>(w[2]);
        this->m_selLast = w[3];
        this->sel_count = static_cast<int32_t>(w[4]);
        this->high_count = static_cast<int32_t>(w[5]);
        this->glue_count = static_cast<int32_t>(w[6]);
        this->sel_parent_count = static_cast<int32_t>(selected);
        this->light_count = static_cast<int32_t>(lighted);
        this->m_free = head;
        m_data.SetFreeHead(dataHead);
        return 1;
    }
    // Within the control, before anything read is relocated: list links and
    // data blocks lead to live slots of its own pages, and the list runs
    // from the first record to the last over exactly `count` records.
    int CheckReadRefs(SYS_Ref first, SYS_Ref last, uint32_t count, SYS_Ref selLast)
    {
        const DBM_AddressTable& t = m_db->GetAddressTable();
        const SYS_Ref self = this->ArenaRef();
        auto record = [&](SYS_Ref ref) -> uint32_t* {
            auto* s = static_cast<uint32_t*>(DFF_ReadTarget(t, ref, self, R::GetType(), sizeof(R)));
            return s && !(*s & DFF_REC_MOVED) ? s : nullptr;
        };
        for (DBM_ObjPage* p = this->GetFirst(0); p; p = this->GetNext(p))
            for (uint32_t i = 0; i < Hdr::kPerPage; ++i) {
                const uint32_t* w = Hdr::Ops::SlotAt(p, i);
                if (*w & DFF_REC_MOVED)
                    continue;
                if ((w[1] && !record(w[1])) || (w[2] && !record(w[2])))
                    return 0;
                if (w[4]) {
                    auto* d = static_cast<uint32_t*>(DFF_ReadTarget(t, w[4], self, DFF_DATA_PAGE, sizeof(D)));
                    if (!d || (*d & DFF_REC_MOVED))
                        return 0;
                }
            }
        if (selLast && !record(selLast))
            return 0;
        uint32_t seen = 0;
        SYS_Ref prev = 0;
        for (SYS_Ref r = first; r;) {
            const uint32_t* w = record(r);
            if (!w || w[2] != prev || ++seen > count)
                return 0;
            prev = r;
            r = w[1];
        }
        return seen == count && prev == last;
    }
    R* NewRecord(int temp)
    {
        SYS_Ref self = this->ArenaRef();
        R* r = temp ? this->AllocateTemp(self) : this->Allocate(self);
        if (!r)
            return nullptr;
        D* d = m_data.AllocateBlock(self);
        if (!d) {
            if (!temp)
                this->UnlinkRecord(r);
            r->~R();
            this->FreeSlot(r);
            return nullptr;
        }
        r->SetDataRef(DBM_Ref(d));
        return r;
    }
    int CopyData(R* r, int temp)
    {
        D* old = r->GetData();
        D* copy = m_data.AllocateBlock(this->ArenaRef());
        if (!old || !copy) {
            if (copy)
                m_data.FreeBlock(copy);
            return 0;
        }
        *copy = *old;
        if (!temp)
            m_db->SetDBModified(1);
        r->SetDataRef(DBM_Ref(copy));
        DBM_UndoPageList& log = m_db->GetUndoList();
        int done = temp ? log.RecordModifyTempData(r, DBM_Ref(old), this) : log.RecordModifyData(r, DBM_Ref(old), this);
        if (!done)
            m_data.FreeBlock(old);
        return done;
    }
    // The selected prefix and the counters let go of a record that leaves
    // the list.
    void LeaveCounters(R* r)
    {
        const uint32_t s = r->GetState();
        if (s & DFF_REC_SELECTION) {
            if (this->GetSelLastRecord() == r)
                this->SetSelLast(DBM_Addr<DB_DFF_Record>(r->GetPrevRef()));
            --this->sel_count;
            if (s & DBR_GRA_SELECTED)
                --this->sel_parent_count;
        }
        if (s & (DBR_GRA_HIGHLIGHTED | DBR_GRA_PART_HIGHLIGHTED))
            --this->high_count;
        if (s & DBR_GRA_GLUED)
            --this->glue_count;
        if (s & DBR_GRA_LIGHTED)
            --this->light_count;
    }
    // A record taken out by a replay leaves the counters as a deleted one
    // does, so that they keep agreeing with the records' state words.
    void TakeOut(DBU_Data* e)
    {
        R* r = static_cast<R*>(e->GetObject());
        LeaveCounters(r);
        NotifyObjectDeleted(r);
        e->SetValue(r->GetDataRef());
        r->SetDataRef(0);
        r->GetIntList().OnDelete();
        this->UnlinkRecord(r);
        this->FreeSlot(r);
    }
    void BringBack(DBU_Data* e)
    {
        R* r = this->Allocate(this->ArenaRef());
        if (!r)
            return;
        r->SetDataRef(e->GetValue());
        e->SetValue(0);
        NotifyObjectAdded(r);
    }
    void SwapBody(DBU_Data* e)
    {
        uint32_t* w = static_cast<uint32_t*>(e->GetObject());
        uint32_t* saved = reinterpret_cast<uint32_t*>(e->GetData());
        const uint32_t n = sizeof(R) / 4;
        for (uint32_t i = 0; i < n; ++i)
            this->m_scratch[i] = w[i];
        for (uint32_t i = 0; i < n; ++i)
            w[i] = saved[i];
        for (uint32_t i = 1; i <= 4; ++i)
            w[i] = this->m_scratch[i];
        w[0] = (saved[0] & ~kDffKeptState) | (this->m_scratch[0] & kDffKeptState);
        for (uint32_t i = 0; i < n; ++i)
            saved[i] = this->m_scratch[i];
        NotifyDataChanged(w);
    }
    void SwapInterface(DBU_Data* e)
    {
        if (auto* h = H::FromInterfaceEntry(e))
            h->SwapInterfaceRecord(e);
    }
    void SwapData(DBU_Data* e)
    {
        R* r = static_cast<R*>(e->GetObject());
        SYS_Ref v = e->GetValue();
        e->SetValue(r->GetDataRef());
        r->SetDataRef(v);
        NotifyDataChanged(r);
    }
    void ClearBits(R* r, uint32_t bits, int notify)
    {
        r->SetState(r->GetState() & ~bits);
        r->GetGeomParent().SetGraFlagGeom(bits, 0);
        if (notify)
            NotifyDataChanged(r);
    }
    void SelectAgain(DBU_Data* e)
    {
        H h;
        h.Rebind(static_cast<R*>(e->GetObject()));
        h.SetSelected(1, R::GetType());
    }
    void Mark(R* r, uint32_t kind)
    {
        if (r->IsTemporary() || (r->GetState() & DFF_REC_NOTIFY_KIND))
            return;
        r->SetState(r->GetState() | (kind << 24));
        ++this->pending_count;
    }

    int32_t m_selChanged = 0;
    DBM_FixDataList<D> m_data;
    DBS_Database* m_db;
};

template <class H, class R, class D>
void DBC_ObjCtl<H, R, D>::PrintFragmentation(SFM_File* file)
{
    DFF_PrintStores(file, R::GetTypeTitle(), *this, sizeof(R), m_data, sizeof(D));
}

// ---------------------------------------------------------------------------
// Record handles.

// Sets graphic flags on a record of a fixed-header control; validates the
// request before anything changes. `whole` involves the whole-object
// selection bit. Returns what the geometry answered, 0 on a refused request.
int DFF_ProcessFlags(DB_DFF_Record* r, DBC_Ctl* ctl, DBM_FixHdrBase* store, unsigned long flags, int on, int whole);

// The last (oldest) entry of an interface entry's chain: the one whose data
// field names the handle.
DBU_Data* DFF_InterfaceChainLast(DBU_Data* e);

// The checks of the handle code at a check level (ssmcheck.h): level 1 tests
// only what the operations always test, level 2 adds the state checks. The
// level is the template argument, so the main program's copy and the
// libraries' copies stay apart. Each answers 1 when the operation goes on.
template <int Level>
struct DFF_HandleChecks {
    static constexpr bool kFull = Level >= 2;
    // Registers a node in a record's interface ring; 0 when not registered.
    static int Register(DBR_IntList& list, DBR_IntNode* node)
    {
        if constexpr (kFull) {
            if (!SSM_StateCheck(node != nullptr, "Invalid parameter", "SDB_List_Inline", 118))
                return 0;
            DBR_IntNode* head = list.GetHead();
            if (!SSM_StateCheck(!head || head->GetNextNode(), "Registration list is corrupted", "SDB_List_Inline", 124))
                return 0;
        }
        return node ? list.Register(node) : 0;
    }
    static void Unregister(DBR_IntList& list, DBR_IntNode* node)
    {
        if constexpr (kFull)
            if (!SSM_StateCheck(node != nullptr, "Invalid parameter", "SDB_List_Inline", 151))
                return;
        if (node)
            list.Unregister(node);
    }
    // An operation that reaches the handle's record.
    static int Bound(const void* rec)
    {
        if constexpr (kFull)
            return SSM_StateCheck(rec != nullptr, "Invalid object", "SDB_Interface_Inline", 97);
        return 1;
    }
    // A flag operation on the record's slot; `write` for changing flags.
    static int LiveSlot(uint32_t state, int write)
    {
        if constexpr (kFull)
            return SSM_StateCheck(!(state & DFF_REC_MOVED),
                                  write ? "Attempt to corrupt free slot" : "Attempt to access free slot",
                                  "SDB_Interface_Inline", write ? 262 : 247);
        return 1;
    }
};

// An interface node that is a record handle: it knows the record whose
// interface list it may be in.
class DFF_RecordNode : public DBR_IntNode {
public:
    DFF_RecordNode() = default;
    DFF_RecordNode(const DFF_RecordNode&) : DBR_IntNode() {}
    DFF_RecordNode& operator=(const DFF_RecordNode&) { return *this; }
    virtual DB_DFF_Record* GetBoundRecord() const = 0;
};

template <class H, class R, class D>
class DBI_FixHnd : public DFF_RecordNode {
protected:
    using Checks = DFF_HandleChecks<SDB_CHECK_LEVEL>;

public:
    DBI_FixHnd() = default;
    // A copy is bound to the same record, unregistered, without undo entry.
    DBI_FixHnd(const DBI_FixHnd& o) : DFF_RecordNode(), m_rec(o.m_rec) {}
    // Rebinds; registration and undo entry of the target stay.
    DBI_FixHnd& operator=(const DBI_FixHnd& o)
    {
        Rebind(o.m_rec);
        return *this;
    }
    ~DBI_FixHnd() override
    {
        if (IsRegistered() && m_rec)
            Checks::Unregister(m_rec->GetIntList(), this);
        DBS_Database* db = SDB::GetDefaultDB();
        if constexpr (Checks::kFull)
            if (m_undo)
                SSM_StateCheck(db != nullptr, "Access to deleted DB", "SDB_Interface_Inline", 171);
        if (m_undo && db && db->IsDBUndoEnabled())
            db->DestroyInterfaceRecords(m_undo);
        m_undo = nullptr;
    }

    R* GetRecord() const { return m_rec; }
    DB_DFF_Record* GetBoundRecord() const override { return m_rec; }
    int IsValid() const { return m_rec != nullptr; }
    DBU_Data* GetInterfaceEntry() const { return m_undo; }

    // Interface undo entries. The handle's chain runs from its newest entry
    // through the continuation links to the oldest, which names the handle
    // by its undo name (the handle lives outside the record arena).

    // The living handle that an interface chain names; null when it is gone.
    static DBI_FixHnd* FromInterfaceEntry(DBU_Data* e)
    {
        DBU_Data* last = DFF_InterfaceChainLast(e);
        return last ? dynamic_cast<DBI_FixHnd*>(DBR_IntNode::FromUndoName(last->GetValue())) : nullptr;
    }
    // Replay of an entry (undo and redo alike): the handle's record and the
    // entry's object change places; the handle leaves its old record's
    // interface list and ends registered with its new record.
    void SwapInterfaceRecord(DBU_Data* e)
    {
        R* to = static_cast<R*>(e->GetObject());
        if (m_rec && IsRegistered())
            Checks::Unregister(m_rec->GetIntList(), this);
        e->SetObjectRef(DBM_Ref(m_rec));
        m_rec = to;
        if (to)
            Checks::Register(to->GetIntList(), this);
    }
    // The log discards entry e of this handle's chain: the chain closes over
    // it, and e becomes an empty entry.
    void RemoveInterfaceEntry(DBU_Data* e)
    {
        DBU_Data* successor = (e->GetFlags() & DBU_CHAINED) ? DBM_Addr<DBU_Data>(e->GetValue()) : nullptr;
        if (m_undo == e) {
            m_undo = successor;
        } else {
            for (DBU_Data* p = m_undo; p && (p->GetFlags() & DBU_CHAINED); p = DBM_Addr<DBU_Data>(p->GetValue()))
                if (DBM_Addr<DBU_Data>(p->GetValue()) == e) {
                    // The predecessor takes e's link, and becomes the chain's
                    // last entry (naming the handle) when e was.
                    p->SetValue(e->GetValue());
                    if (!successor)
                        p->SetFlags(p->GetFlags() & ~DBU_CHAINED);
                    break;
                }
        }
        e->SetFlags(DBU_NOP);
    }
    // Drops the interface entry without touching the log.
    void ForgetInterfaceEntry() { m_undo = nullptr; }
    int IsInterfaceRecorded() const { return m_undo != nullptr; }

    // Moves the handle to r; a registered handle stays registered with its
    // new record. 1 when bound.
    int Rebind(R* r)
    {
        int registered = 0;
        if (m_rec && IsRegistered()) {
            Checks::Unregister(m_rec->GetIntList(), this);
            registered = 1;
        }
        m_rec = r;
        if (registered && r)
            Checks::Register(r->GetIntList(), this);
        return r != nullptr;
    }

    // A result record is never part of a group.
    DBR_Group* GetGroupHandle() override
    {
        if constexpr (Checks::kFull)
            SSM_StateCheck(false, "Object cannot be used as part of a group", "SDB_Relationships_Inline", 61);
        return nullptr;
    }
    long GetType() const override { return R::GetType(); }
    int OnDelete() override
    {
        m_rec = nullptr;
        return 0;
    }
    void OnDeleteInterface() override
    {
        if (!Checks::Bound(m_rec))
            return;
        if constexpr (Checks::kFull)
            if (m_undo && !SSM_StateCheck(IsRegistered(), "Unregistered node", "SDB_Interface_Inline", 402))
                return;
        if (m_undo)
            RecordInterfaceEntry();
    }
    void OnRecordHeader() override
    {
        if (Checks::Bound(m_rec))
            RecordInterfaceEntry();
    }
    void OnUpdatePointers() override
    {
        if (m_rec && m_rec->IsMoved())
            m_rec = DBM_Addr<R>(m_rec->GetState() & ~DFF_REC_MOVED);
    }
    virtual int SetByGeometry(const DBD_GeomHdr& g);
    virtual SYS_String GetTypeTitle() { return R::GetTypeTitle(); }

private:
    unsigned long ProcessGetGraFlag(long layer) override
    {
        if (layer != -2 || !Checks::Bound(m_rec) || !m_rec || !Checks::LiveSlot(m_rec->GetState(), 0))
            return 0;
        return m_rec->GetState() & DFF_REC_GRA_MASK;
    }
    int ProcessGraFlag(unsigned long flags, int on, long layer) override { return Flags(flags, on, layer != -2); }
    int ProcessPartFlag(unsigned long flags, int on) override { return Flags(flags, on, 1); }
    void ProcessPickPoint(SYS_Point* p, long) override
    {
        if constexpr (Checks::kFull) {
            if (!SSM_ArgCheck(p != nullptr, "Invalid parameter(s)", "SDB_Interface_Inline", 543) || !p)
                return;
        } else if (!SSM_Check(p != nullptr, "Invalid parameter(s)", "SDB_Interface_Inline", 543)) {
            return;
        }
        if (!Checks::Bound(m_rec) || !m_rec)
            return;
        int made = SDB_PickPoint::SetRecordPickPoint(m_rec->GetIntList(), *p);
        if constexpr (Checks::kFull)
            SSM_StateCheck(made != 0, "Out of memory", "SDB_Interface_Inline", 551);
    }
    void ProcessRedraw(long, SYS_Box* box) override
    {
        if (!Checks::Bound(m_rec) || !m_rec)
            return;
        if (box) {
            if (DBS_Database* db = m_rec->GetCtl()->GetDB())
                db->Redraw(*box);
            return;
        }
        SYS_Box b(1066800000, 1066800000, -1066800000, -1066800000);
        if (GetExtents(&b, 0))
            if (DBS_Database* db = m_rec->GetCtl()->GetDB())
                db->Redraw(b);
    }
    int Flags(unsigned long flags, int on, int whole)
    {
        if constexpr (Checks::kFull)
            if (!Checks::Bound(m_rec) || !m_rec || !Checks::LiveSlot(m_rec->GetState(), 1))
                return 0;
        auto* ctl = static_cast<DBC_FixHdrCtl<R>*>(m_rec->GetCtl());
        return DFF_ProcessFlags(m_rec, ctl, ctl, flags, on, whole);
    }
protected:
    // Records the handle's binding: a continuation of its chain, or a first
    // entry naming the handle by its undo name and handled by the control
    // of the handle's type. Null when the log does not record.
    void RecordInterfaceEntry()
    {
        DBS_Database* db = SDB::GetDefaultDB();
        if (!db)
            return;
        if (m_undo) {
            db->BeginRecordingInterface();
            m_undo = db->EndRecordingInterface(m_rec, m_undo, nullptr);
            return;
        }
        DBC_Ctl* ctl = m_rec ? m_rec->GetCtl() : db->GetCtl(R::GetType());
        uint32_t name = TakeUndoName();
        if (!ctl || !name)
            return;
        db->BeginRecordingInterface();
        m_undo = db->EndRecordingInterfaceNode(m_rec, name, ctl);
    }

    R* m_rec = nullptr;
    DBU_Data* m_undo = nullptr;
};

// Inline, like the rest of the handle code: it binds through the copy of
// the deliverable that runs it.
template <class H, class R, class D>
inline int DBI_FixHnd<H, R, D>::SetByGeometry(const DBD_GeomHdr& g)
{
    SYS_GeomNode* owner = g.GetOwnerNode();
    if (!owner || DBM_Page::Of(owner)->GetKindWord() != R::GetType())
        return 0;
    // The owner is the record's geometry-owner field.
    R* r = reinterpret_cast<R*>(reinterpret_cast<char*>(owner) - 20);
    return Rebind(r);
}

// A data flag field: mask, shift and (signed fields) the left shift that
// brings the field's top bit to bit 31.
struct DFF_DataField {
    uint32_t mask;
    int shift;
    int lead;
};

// A record's key: its address in both words.
struct DFF_Key {
    uint32_t low;
    uint32_t high;
};

// The geometry of a record through its owner (dff_handles.cpp): the
// extents of its geometry group, from the empty box; and a move.
void DFF_GeomExtents(const DBD_GeomParent& owner, SYS_Box* box);
void DFF_GeomMove(const DBD_GeomParent& owner, const SYS_Point& offset);

// The check section of the default database (dff_section.cpp): a
// composite layer's input takes a list (deleted when there is no section
// or no such composite layer); a composite layer loses its lists of a type.
void DFF_SectionTakeList(long layer, DBD_GeomHdr* list);
void DFF_SectionDeleteLayType(long layer, long type);

// The handle template with the record-access operations. The control they
// use is the record type's control in the default database.
template <class H, class R, class D>
class ODB_Obj : public DBI_FixHnd<H, R, D> {
public:
    using Base = DBI_FixHnd<H, R, D>;
    ODB_Obj() = default;
    ODB_Obj(const ODB_Obj&) = default;
    ODB_Obj& operator=(const ODB_Obj&) = default;

    int operator==(const ODB_Obj& o) const { return this->m_rec == o.m_rec; }
    int operator!=(const ODB_Obj& o) const { return this->m_rec != o.m_rec; }
    D* GetData() const { return this->m_rec->GetData(); }
    // The control of the record's page.
    DBC_Ctl* GetControl() const
    {
        if constexpr (Base::Checks::kFull)
            if (!Base::Checks::Bound(this->m_rec) || !this->m_rec)
                return nullptr;
        return this->m_rec->GetCtl();
    }
    DBS_Database* GetDB() const
    {
        DBC_Ctl* c = GetControl();
        return c ? c->GetDB() : nullptr;
    }
    unsigned long GetGraFlags() const { return this->m_rec->GetState() & DFF_REC_GRA_MASK; }
    void RecordModifyData() { this->m_rec->RecordModifyData(); }
    DFF_Key GetKey() const { return DFF_Key{DBM_Ref(this->m_rec), DBM_Ref(this->m_rec)}; }

    // The type's control in the default database; null without one.
    static DBC_Ctl* GetTypeCtl()
    {
        DBS_Database* db = SDB::GetDefaultDB();
        return db ? db->GetCtl(R::GetType()) : nullptr;
    }
    // Creation moves the handle to the new record (registration kept); 0,
    // the handle unchanged, when no record could be made.
    int Create()
    {
        DBC_Ctl* c = GetTypeCtl();
        R* r = c ? static_cast<R*>(c->OnCreateObject()) : nullptr;
        return r ? this->Rebind(r) : 0;
    }
    int CreateTemp()
    {
        DBC_Ctl* c = GetTypeCtl();
        R* r = c ? static_cast<R*>(c->OnCreateTempObject()) : nullptr;
        return r ? this->Rebind(r) : 0;
    }
    void ConvertFromTemp()
    {
        if (DBC_Ctl* c = GetTypeCtl())
            c->OnConvertFromTemp(this->m_rec);
    }
    // Deletes the record (deselected first when selected as a whole) and
    // moves to its previous record, so that a loop deleting can go on.
    void Delete()
    {
        if (this->GetGraFlag(-2) & DBR_GRA_SELECTED)
            this->SetSelected(0, R::GetType());
        R* prev = DBM_Addr<R>(this->m_rec->GetPrevRef());
        this->m_rec->Delete();
        this->Rebind(prev);
    }
    int GetLast()
    {
        DBC_Ctl* c = GetTypeCtl();
        return this->Rebind(c ? static_cast<R*>(c->OnGetLastHeader()) : nullptr);
    }
    long GetObjectCount() const
    {
        DBC_Ctl* c = GetTypeCtl();
        return c ? c->GetObjectCount() : 0;
    }
    // The control's temporary-flags word; null without a typed control.
    uint32_t* GetTempFlags() const
    {
        auto* c = dynamic_cast<DBC_ObjCtl<H, R, D>*>(GetTypeCtl());
        return c ? c->GetTempFlags() : nullptr;
    }
    // The record type's event of a database (the default one when null).
    static SCC_Notifier* GetEvent(DBS_Database* db)
    {
        if (!db)
            db = SDB::GetDefaultDB();
        DBC_Ctl* c = db ? db->GetCtl(R::GetType()) : nullptr;
        return c ? c->GetEvent(0) : nullptr;
    }

    // Geometry. The node's two-argument extents stay those of a node (none).
    using DBR_IntNode::GetExtents;
    int GetExtents(SYS_Box* box) const
    {
        DFF_GeomExtents(this->m_rec->GetGeomParent(), box);
        return 1;
    }
    void GetGeomIter(ODB_GeomIter& it) const { this->m_rec->GetGeomParent().GetGeomIter(it); }
    void GetGeomGroupIter(ODB_GeomGroupIter& it) const
    {
        if constexpr (Base::Checks::kFull)
            if (!SSM_StateCheck(this->m_rec != nullptr, "Invalid parameter(s)", "SDB_Interface_Inline", 588) ||
                !this->m_rec)
                return;
        this->m_rec->GetGeomParent().GetGeomGroupIter(it);
    }
    void GetPolyGeomIter(ODB_PolyGeomIter& it) const { this->m_rec->GetGeomParent().GetPolyGeomIter(it); }
    long GetLayerDepth() const { return this->m_rec->GetGeomParent().GetLayerDepth(); }
    long GetLayerNumber() const { return this->m_rec->GetGeomParent().GetLayerNumber(); }
    double GetLength() const { return this->m_rec->GetGeomParent().GetLength(); }
    void Move(const SYS_Point& offset) { DFF_GeomMove(this->m_rec->GetGeomParent(), offset); }
    // On a composite layer a copper or mask handle hands the list to the
    // check section, which appends it to that layer's input and owns it.
    void SetGeometry(DBD_GeomHdr* g, long layer)
    {
        if constexpr (R::kType == DFF_TYPE_COPPER || R::kType == DFF_TYPE_MASK)
            if (layer < 0) {
                DFF_SectionTakeList(layer, g);
                return;
            }
        this->m_rec->RecordModifyObject();
        this->m_rec->GetGeomParent().SetGeometry(g, layer, 0);
    }
    void SetGeometry(const DBD_GeomHdr* g, const long& layer, const SYS_Transform& t)
    {
        this->m_rec->RecordModifyObject();
        this->m_rec->GetGeomParent().CopyGeometry(g, layer, t, 0);
    }
    void SetLayerNumber(long layer)
    {
        this->m_rec->RecordModifyObject();
        this->m_rec->GetGeomParent().SetLayerNumber(layer);
    }
    // Selected segments and corners, while the record is part selected.
    int GetNextSelectedSeg(ODB_GeomIter* it) const { return PartSelected() ? Owner().GetNextSelectedSeg(it) : 0; }
    int GetNextSelectedCrn(ODB_GeomIter* it) const { return PartSelected() ? Owner().GetNextSelectedCrn(it) : 0; }
    int GetNextSelectedSeg(ODB_GeomGroupIter* it) const { return PartSelected() ? Owner().GetNextSelectedSeg(it) : 0; }
    int GetNextSelectedCrn(ODB_GeomGroupIter* it) const { return PartSelected() ? Owner().GetNextSelectedCrn(it) : 0; }

    // Names: thermal templates have one; the other types the empty name.
    void GetName(SYS_String* text) const { *text = SYS_String(this->m_rec->GetNameText()); }
    const char* GetNameText() const
    {
        if constexpr (R::kType == DFF_TYPE_THERMALTEMPLATE)
            return this->m_rec->GetNameText();
        return nullptr;
    }
    long GetNameLength() const
    {
        if constexpr (R::kType == DFF_TYPE_THERMALTEMPLATE) {
            const DBD_StringHdr* h = this->m_rec->GetNameParent().GetStringHdr();
            return h ? static_cast<long>(h->GetFlags()) : 0;
        }
        return 0;
    }
    void SetName(const SYS_String& text) { SetName(text, -2); }
    void SetName(const SYS_String& text, long value)
    {
        this->m_rec->RecordModifyObject();
        if constexpr (R::kType == DFF_TYPE_THERMALTEMPLATE)
            this->m_rec->GetNameParent().SetString(text, value);
        this->m_rec->GetCtl()->NotifyDataChanged(this->m_rec);
    }
    // Walks the type's records from the first until a name equals the text
    // without regard to case; unregistered first, unbound when none does.
    int GetByName(const SYS_String& name)
    {
        if (this->m_rec)
            Unregister();
        const char* text = name;
        DBC_Ctl* c = GetTypeCtl();
        for (R* r = c ? static_cast<R*>(c->OnGetFirstHeader()) : nullptr; r; r = DBM_Addr<R>(r->GetNextRef())) {
            this->Rebind(r);
            if (DFF_SameNoCase(r->GetNameText(), text ? text : ""))
                return 1;
        }
        this->Rebind(nullptr);
        return 0;
    }
    // For sorting records by name, numbers in names by value.
    static int CompareByName(const R* a, const R* b) { return _tcsnumcmp(a->GetNameText(), b->GetNameText()); }

    // Interface nodes of the record.
    void UnregisterNode(DBR_IntNode* node)
    {
        if (node && node->IsRegistered() && this->m_rec)
            for (DBR_IntNode *head = this->m_rec->GetIntList().GetHead(), *n = head; n;) {
                if (n == node) {
                    Base::Checks::Unregister(this->m_rec->GetIntList(), node);
                    return;
                }
                n = n->GetNextNode() == head ? nullptr : n->GetNextNode();
            }
    }
    static DBR_Group* GetGroupHandleOf(DBR_IntNode* node) { return node->GetGroupHandle(); }
    void PutTestRecord(const SYS_String& text, SFM_File* file, const SYS_Box& box, int flag) const
    {
        if (DBS_Database* db = SDB::GetDefaultDB())
            db->PutTestRecord(text, file, box, flag);
    }
    void Register()
    {
        if (this->m_rec)
            Base::Checks::Register(this->m_rec->GetIntList(), this);
    }
    // Leaves the record's interface ring; the handle must be bound.
    void Unregister()
    {
        if (!Base::Checks::Bound(this->m_rec))
            return;
        if (this->m_rec && this->IsRegistered())
            Base::Checks::Unregister(this->m_rec->GetIntList(), this);
    }
    int GetPrev() { return this->Rebind(DBM_Addr<R>(this->m_rec->GetPrevRef())); }
    // Steps through the type's live records: the first, then each next (the
    // first again from unbound); past the last the handle is unbound. A
    // registered handle moves to the tail of each record's interface list.
    // 1 while bound.
    int GetFirst()
    {
        DBC_Ctl* c = GetTypeCtl();
        return this->Rebind(c ? static_cast<R*>(c->OnGetFirstHeader()) : nullptr);
    }
    int GetNext() { return this->m_rec ? this->Rebind(DBM_Addr<R>(this->m_rec->GetNextRef())) : GetFirst(); }
    // Leaves the record's interface list (when in it) and binds to none.
    void Unbind() { this->Rebind(nullptr); }

    // The interface list of the bound record: the first non-null answer of
    // its nodes for a key (0 for none or without record); a value offered
    // to the nodes until one takes it.
    void* GetUserData(int key) const { return this->m_rec ? this->m_rec->GetIntList().GetUserData(key) : nullptr; }
    void SetUserData(int key, void* value)
    {
        if (this->m_rec)
            this->m_rec->GetIntList().SetUserData(key, value);
    }
    // The node joins the tail of the bound record's list, out of the list it
    // was in (a handle's record's list loses it properly, its first node
    // moving on).
    void EnterNode(DBR_IntNode* node)
    {
        if (!node || !this->m_rec)
            return;
        if (node->IsRegistered())
            if (auto* h = dynamic_cast<DFF_RecordNode*>(node); h && h->GetBoundRecord())
                Base::Checks::Unregister(h->GetBoundRecord()->GetIntList(), node);
        Base::Checks::Register(this->m_rec->GetIntList(), node);
    }
    // Destroys the first node of the list that answers the key.
    void RemoveNode(int key)
    {
        if (this->m_rec)
            this->m_rec->GetIntList().Unregister(key);
    }

    // Records the handle's binding for undo; with `others` non-zero every
    // other node of the record's interface list records its own.
    void RecordInterface(int others)
    {
        this->RecordInterfaceEntry();
        if (!others || !this->m_rec)
            return;
        DBR_IntNode* head = this->m_rec->GetIntList().GetHead();
        for (DBR_IntNode* n = head; n;) {
            DBR_IntNode* next = n->GetNextNode();
            if (n != this)
                n->OnRecordHeader();
            n = next == head ? nullptr : next;
        }
    }

    // Word 0 of the data block below bit 31; bit 31 is the store's mark and
    // no setter touches it.
    uint32_t GetDataFlags() const
    {
        D* d = GetData();
        return d ? d->GetWord() & ~DFF_REC_MOVED : 0;
    }
    D* SetDataFlags(uint32_t v)
    {
        D* d = GetData();
        d->SetWord((d->GetWord() & DFF_REC_MOVED) | (v & ~DFF_REC_MOVED));
        return d;
    }
    int TestDataFlag(uint32_t mask) const { return (GetData()->GetWord() & mask) != 0; }
    D* SetDataFlag(uint32_t mask, int on)
    {
        RecordModifyData();
        D* d = GetData();
        mask &= ~DFF_REC_MOVED;
        d->SetWord(on ? d->GetWord() | mask : d->GetWord() & ~mask);
        return d;
    }
    uint32_t GetDataField(const DFF_DataField& f) const { return (GetData()->GetWord() & f.mask) >> f.shift; }
    int32_t GetSignedDataField(const DFF_DataField& f) const
    {
        uint32_t up = (GetData()->GetWord() & f.mask) << f.lead;
        return static_cast<int32_t>(up) >> (f.shift + f.lead);
    }
    // The value is kept to the field: it never spills into the neighbouring
    // bits or the store's mark.
    D* SetDataField(const DFF_DataField& f, uint32_t v) { return SetDataFieldMasked(f, v); }
    D* SetDataFieldMasked(const DFF_DataField& f, uint32_t v)
    {
        RecordModifyData();
        D* d = GetData();
        uint32_t mask = f.mask & ~DFF_REC_MOVED;
        d->SetWord((d->GetWord() & ~mask) | ((v << f.shift) & mask));
        return d;
    }

    // The record's pick point; 0 without one, and for a null point (reported,
    // nothing written).
    int GetPickPoint(SYS_Point* p) const
    {
        if (!SSM_Check(p != nullptr, "Invalid parameter(s)", "SDB_Interface_Inline", 529))
            return 0;
        auto* q = static_cast<SYS_Point*>(this->m_rec->GetIntList().GetUserData(DBR_PICKPOINT_KEY));
        if (!q)
            return 0;
        *p = *q;
        return 1;
    }

private:
    const DBD_GeomParent& Owner() const { return this->m_rec->GetGeomParent(); }
    int PartSelected() const { return (this->m_rec->GetState() & DBR_GRA_PART_SELECTED) != 0; }
};

// Deletes the records of a handle's type whose geometry lies on the layer
// (all of them for layer 0), walking the type's list with one handle. The
// record after each one is taken before it is deleted: deleting a selected
// record first unselects it, which moves it to the list's tail.
template <class H>
void DFF_DeleteOnLayer(long layer)
{
    H h;
    for (int bound = h.GetFirst(); bound;) {
        auto* next = DBM_Addr<std::remove_pointer_t<decltype(h.GetRecord())>>(h.GetRecord()->GetNextRef());
        if (!layer || h.GetLayerNumber() == layer)
            h.Delete();
        bound = h.Rebind(next);
    }
}

// Every handle class has its type title out of line in rulecheck: that makes
// it the class's key function, so the virtual table, and with it every
// virtual operation a handle dispatches to, is rulecheck's own even for
// handles that other deliverables make.
//
// DeleteAll: the records of the type whose geometry lies on the layer
// (every one for 0); on a composite layer the check section's lists of the
// type.
#define DFF_HANDLE(Name)                                                        \
    class ODB_##Name : public ODB_Obj<ODB_##Name, DB_##Name, DB_##Name##Data> { \
    public:                                                                      \
        ODB_##Name() = default;                                                  \
        explicit ODB_##Name(DB_##Name* r) { Rebind(r); }                         \
        SYS_String GetTypeTitle() override;                                      \
        static void DeleteAll(long layer)                                        \
        {                                                                        \
            if (layer < 0)                                                       \
                DFF_SectionDeleteLayType(layer, DB_##Name::GetType());           \
            else                                                                 \
                DFF_DeleteOnLayer<ODB_##Name>(layer);                            \
        }                                                                        \
    }

DFF_HANDLE(DFF_Copper);
DFF_HANDLE(DFF_Mask);
DFF_HANDLE(DFF_AcidTrap);
DFF_HANDLE(DFF_Sliver);
DFF_HANDLE(DFF_SolderBridge);
DFF_HANDLE(DFF_PinHole);

#undef DFF_HANDLE

// The thermal relations: a template's ring of thermals, a thermal's ring of
// starved thermals, walked through handles, and the data of the three types.

// One step of a walk over a ring with first member `first`: from nothing to
// the first (forward) or the last member; null past either end.
template <class M>
M* DFF_RingStep(M* first, M* at, int forward)
{
    if (!at)
        return forward || !first ? first : first->GetRingPrev();
    if (forward) {
        M* next = at->GetRingNext();
        return next == first ? nullptr : next;
    }
    return at == first ? nullptr : at->GetRingPrev();
}

class ODB_DFF_Thermal;
class ODB_DFF_StarvedThermal;

class ODB_DFF_ThermalTemplate
    : public ODB_Obj<ODB_DFF_ThermalTemplate, DB_DFF_ThermalTemplate, DB_DFF_ThermalTemplateData> {
public:
    SYS_String GetTypeTitle() override;
    ODB_DFF_ThermalTemplate() = default;
    explicit ODB_DFF_ThermalTemplate(DB_DFF_ThermalTemplate* r) { Rebind(r); }

    // The thermal becomes the ring's last member, out of any ring it was in.
    void IncludeDFF_Thermal(const ODB_DFF_Thermal& t);
    // Nothing for a thermal of another template.
    void ExcludeDFF_Thermal(const ODB_DFF_Thermal& t);
    int GetNextDFF_Thermal(ODB_DFF_Thermal* h) const;
    // The same, passing over thermals whose geometry lies on another layer
    // than a non-zero `layer`.
    int GetNextDFF_Thermal(ODB_DFF_Thermal* h, long layer) const;
    int GetPrevDFF_Thermal(ODB_DFF_Thermal* h) const;
    long GetDFF_ThermalCount() const { return m_rec->GetThermalCount(); }
    // Binds to the first template of the type's list with that id; 0 and
    // unbound when none has it.
    int GetById(long id)
    {
        for (int bound = GetFirst(); bound; bound = GetNext())
            if (GetId() == id)
                return 1;
        return 0;
    }
    long GetId() const { return GetData()->GetId(); }
    void SetId(long id)
    {
        m_rec->RecordModifyData();
        GetData()->SetId(static_cast<int32_t>(id));
        m_rec->NotifyDataChanged();
    }
    SYS_Point GetCenter() const { return GetData()->GetCenter(); }
    void SetCenter(SYS_Point p)
    {
        m_rec->RecordModifyData();
        GetData()->SetCenter(p);
        m_rec->NotifyDataChanged();
    }

    // Check regions (dff_thermals.cpp): the template's geometry is a group
    // on layer 0 whose member counter (the group node's index) counts its
    // regions and whose members link to it. A region of width w - 6 starts
    // at `origin` and runs `length` in the direction `angle` (angle units of
    // the transforms).
    void AddCheckRegion(long width, long length, long angle, const SYS_Point& origin);
    void DeleteCheckRegions();
    // Every thermal of the template places its regions again.
    void UpdateGeometry();
};

class ODB_DFF_Thermal : public ODB_Obj<ODB_DFF_Thermal, DB_DFF_Thermal, DB_DFF_ThermalData> {
public:
    SYS_String GetTypeTitle() override;
    ODB_DFF_Thermal() = default;
    explicit ODB_DFF_Thermal(DB_DFF_Thermal* r) { Rebind(r); }

    void IncludeDFF_StarvedThermal(const ODB_DFF_StarvedThermal& s);
    void ExcludeDFF_StarvedThermal(const ODB_DFF_StarvedThermal& s);
    int GetNextDFF_StarvedThermal(ODB_DFF_StarvedThermal* h) const;
    int GetPrevDFF_StarvedThermal(ODB_DFF_StarvedThermal* h) const;
    long GetDFF_StarvedThermalCount() const { return m_rec->GetStarvedCount(); }
    int GetOwningDFF_ThermalTemplate(ODB_DFF_ThermalTemplate* h) const { return h->Rebind(m_rec->GetTemplate()); }
    // Deletes the thermals whose geometry lies on the layer (every thermal
    // for 0; none for a composite layer, which holds no records).
    static void DeleteAll(long layer);
    SYS_Location GetLocation() const { return GetData()->GetLocation(); }
    void SetLocation(SYS_Location l)
    {
        m_rec->RecordModifyData();
        GetData()->SetLocation(l);
        m_rec->NotifyDataChanged();
    }

    // Placement (dff_thermals.cpp): a new thermal at the end of the
    // template's ring, at the location, with the template's regions rotated
    // by its angle and moved to it on the layer; 0 without a record.
    using ODB_Obj::Create;
    int Create(ODB_DFF_ThermalTemplate& t, const SYS_Location& location, long layer);
    // The template's regions placed at the thermal's location on the layer,
    // as a group counting its members, which link to it; nothing for a
    // template without regions.
    void CreateGeometry(ODB_DFF_ThermalTemplate& t, long layer);
    // The geometry placed again from the owning template on the layer it
    // lay on; nothing for a thermal without geometry.
    void UpdateGeometry();
};

class ODB_DFF_StarvedThermal
    : public ODB_Obj<ODB_DFF_StarvedThermal, DB_DFF_StarvedThermal, DB_DFF_StarvedThermalData> {
public:
    SYS_String GetTypeTitle() override;
    ODB_DFF_StarvedThermal() = default;
    explicit ODB_DFF_StarvedThermal(DB_DFF_StarvedThermal* r) { Rebind(r); }

    int GetOwningDFF_Thermal(ODB_DFF_Thermal* h) const { return h->Rebind(m_rec->GetThermal()); }
    static void DeleteAll(long layer)
    {
        if (layer < 0)
            DFF_SectionDeleteLayType(layer, DFF_TYPE_STARVEDTHERMAL);
        else
            DFF_DeleteOnLayer<ODB_DFF_StarvedThermal>(layer);
    }
    int GetTieCount() const { return GetData()->GetTieCount(); }
    void SetTieCount(int n)
    {
        m_rec->RecordModifyData();
        GetData()->SetTieCount(n);
        m_rec->NotifyDataChanged();
    }
};

inline void ODB_DFF_ThermalTemplate::IncludeDFF_Thermal(const ODB_DFF_Thermal& t)
{
    DFF_IncludeThermal(m_rec, t.GetRecord());
}
inline void ODB_DFF_ThermalTemplate::ExcludeDFF_Thermal(const ODB_DFF_Thermal& t)
{
    if (t.GetRecord()->GetTemplate() == m_rec)
        m_rec->ExcludeThermal(t.GetRecord());
}
inline int ODB_DFF_ThermalTemplate::GetNextDFF_Thermal(ODB_DFF_Thermal* h) const
{
    return h->Rebind(DFF_RingStep(m_rec->GetFirstThermal(), h->GetRecord(), 1));
}
inline int ODB_DFF_ThermalTemplate::GetNextDFF_Thermal(ODB_DFF_Thermal* h, long layer) const
{
    while (GetNextDFF_Thermal(h))
        if (!layer || h->GetLayerNumber() == layer)
            return 1;
    return 0;
}
inline void ODB_DFF_Thermal::DeleteAll(long layer)
{
    DFF_DeleteOnLayer<ODB_DFF_Thermal>(layer);
}
inline int ODB_DFF_ThermalTemplate::GetPrevDFF_Thermal(ODB_DFF_Thermal* h) const
{
    return h->Rebind(DFF_RingStep(m_rec->GetFirstThermal(), h->GetRecord(), 0));
}
inline void ODB_DFF_Thermal::IncludeDFF_StarvedThermal(const ODB_DFF_StarvedThermal& s)
{
    DFF_IncludeStarved(m_rec, s.GetRecord());
}
inline void ODB_DFF_Thermal::ExcludeDFF_StarvedThermal(const ODB_DFF_StarvedThermal& s)
{
    if (s.GetRecord()->GetThermal() == m_rec)
        m_rec->ExcludeStarved(s.GetRecord());
}
inline int ODB_DFF_Thermal::GetNextDFF_StarvedThermal(ODB_DFF_StarvedThermal* h) const
{
    return h->Rebind(DFF_RingStep(m_rec->GetFirstStarved(), h->GetRecord(), 1));
}
inline int ODB_DFF_Thermal::GetPrevDFF_StarvedThermal(ODB_DFF_StarvedThermal* h) const
{
    return h->Rebind(DFF_RingStep(m_rec->GetFirstStarved(), h->GetRecord(), 0));
}
