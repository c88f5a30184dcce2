// Paged record memory of the geometry database: 64 KB pages in the record
// arena whose first word names the owning control, the page lists, fixed
// slots on a free stack, flexible slots on exact-size and first-fit lists,
// the record base words and the page address table used when pages are read
// back. Every link word inside a page, slot or record is a 32-bit arena
// reference (sysarena.h); bit 31 of a slot word is the free mark.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "sysarena.h"

class CArchive;
class DBC_Ctl;

// Object type numbers of the library's own record kinds (above every type
// of a database's controller table).
enum : long {
    DBM_TYPE_NONE = 10000,
    DBM_TYPE_GEOMHDR = 10001,
    DBM_TYPE_STRINGHDR = 10002,
    DBM_TYPE_FIXDATA = 10003,
    DBM_TYPE_FLEXDATA = 10004,
};

constexpr uint32_t DBM_PAGE_SIZE = 0x10000;       // one page, 64 KB
constexpr uint32_t DBM_PAGE_HEADER = 16;          // header bytes before the first slot
constexpr uint32_t DBM_FREE_MARK = 0x80000000u;   // bit 31 of a fixed slot's base word
constexpr uint32_t DBM_FLEX_FREE = 0xFFFFFFFFu;   // second word of a free flexible slot

// Reference <-> typed address for words inside records.
template <class T = void>
inline T* DBM_Addr(SYS_Ref r)
{
    return static_cast<T*>(SYS_Arena::ToAddress(r));
}
inline SYS_Ref DBM_Ref(const void* p)
{
    return SYS_Arena::ToRef(p);
}

// ---------------------------------------------------------------------------
// Objects that records name (controls, the database, layers, saved undo
// copies) live on a small-object heap made of arena chunks, so that a page's
// control word and an undo record's words can reference them.
class DBM_ArenaHeap {
public:
    // n bytes (16-byte granularity) or null when the arena is full; the
    // failure is reported as "Out of memory".
    static void* Alloc(std::size_t n);
    static void Free(void* p, std::size_t n);
    // Bytes of live objects, for tests of balance.
    static std::size_t LiveBytes();
};

class DBM_ArenaObject {
public:
    static void* operator new(std::size_t n);
    static void operator delete(void* p, std::size_t n) { DBM_ArenaHeap::Free(p, n); }

    // 1 when the object lives in the record arena (was made by new).
    int IsInArena() const { return SYS_Arena::Contains(this); }
    // The object's reference; 0 (and a report) for one made elsewhere, so
    // that nothing is ever linked to it.
    SYS_Ref ArenaRef() const;

protected:
    DBM_ArenaObject() = default;
    DBM_ArenaObject(const DBM_ArenaObject&) = default;
    DBM_ArenaObject& operator=(const DBM_ArenaObject&) = default;
    ~DBM_ArenaObject() = default;
};

// Reserves a page block of `bytes` raised to a multiple of 64 KB, zeroed and
// 64 KB aligned. Null after reporting "Out of memory" when the arena is full.
void* DBM_ReservePage(uint64_t bytes);
void DBM_ReleasePage(void* page);

// Threads the fixed slots of a fresh page into one free list in address order
// and returns its first slot.
SYS_Ref DBM_ThreadFixSlots(void* page, uint32_t slotSize);
// Pops the first slot of a fixed-slot free list and clears its mark.
void* DBM_PopFixSlot(SYS_Ref& head);

// ---------------------------------------------------------------------------
// Page headers: 16 bytes {control, next, previous, kind word}.
class DBM_Page {
public:
    DBM_Page() : m_ctl(0), m_next(0), m_prev(0), m_kind(0) {}
    DBM_Page(const DBM_Page&) = default;
    DBM_Page& operator=(const DBM_Page&) = default;
    ~DBM_Page() { m_ctl = m_next = m_prev = 0, m_kind = 0; }

    DBC_Ctl* GetCtl() const { return DBM_Addr<DBC_Ctl>(m_ctl); }
    SYS_Ref GetCtlRef() const { return m_ctl; }
    void SetCtl(SYS_Ref ctl) { m_ctl = ctl; }
    int IsLarge() const { return 0; }

    SYS_Ref GetNextRef() const { return m_next; }
    SYS_Ref GetPrevRef() const { return m_prev; }
    void SetNextRef(SYS_Ref r) { m_next = r; }
    void SetPrevRef(SYS_Ref r) { m_prev = r; }
    int32_t GetKindWord() const { return m_kind; }

    // The page holding any byte of a record (a large page's record lies in
    // its first 64 KB).
    static DBM_Page* Of(const void* record)
    {
        return DBM_Addr<DBM_Page>(SYS_Arena::PageOf(DBM_Ref(record)));
    }

protected:
    SYS_Ref m_ctl;    // owning control
    SYS_Ref m_next;   // next page of its chain, 0 at the end
    SYS_Ref m_prev;   // previous page of its chain, 0 at the start
    int32_t m_kind;   // object type, layer number or byte size, by page kind
};
static_assert(sizeof(DBM_Page) == 16);

class DBM_ObjPage : public DBM_Page {
public:
    DBM_ObjPage() { m_kind = DBM_TYPE_NONE; }
    DBM_ObjPage(const DBM_ObjPage&) = default;
    DBM_ObjPage& operator=(const DBM_ObjPage&) = default;
    ~DBM_ObjPage() { m_ctl = m_next = m_prev = 0, m_kind = DBM_TYPE_NONE; }

    long GetType() const { return m_kind; }
    void SetType(long t) { m_kind = static_cast<int32_t>(t); }
    uint32_t GetSize() const { return DBM_PAGE_SIZE; }
    void SetSize(uint32_t) {}
    int IsInPage(const void* p) const { return InRange(p, DBM_PAGE_SIZE); }
    int ChainIndex() const { return 0; }

    // Page record of a saved database (sdb_persist.cpp): kind word, used
    // bytes up to `end` (the whole body when end lies outside the page),
    // address and body. Read enters old -> new in the address table of the
    // control's database; 0 on a short or inconsistent record.
    int Write(CArchive& ar, void* end);
    int Read(CArchive& ar, void** end);

protected:
    int InRange(const void* p, uint64_t size) const
    {
        const char* b = reinterpret_cast<const char*>(this);
        const char* q = static_cast<const char*>(p);
        return q >= b && static_cast<uint64_t>(q - b) < size;
    }
};

class DBM_LayerPage : public DBM_ObjPage {
public:
    DBM_LayerPage() { m_kind = 0; }
    DBM_LayerPage(const DBM_LayerPage&) = default;
    DBM_LayerPage& operator=(const DBM_LayerPage&) = default;
    ~DBM_LayerPage() { m_kind = 0; }

    long GetLayerNumber() const { return m_kind; }
    void SetLayerNumber(long n) { m_kind = static_cast<int32_t>(n); }
};

class DBM_LayerDataPage : public DBM_ObjPage {
public:
    DBM_LayerDataPage() { m_kind = 0; }
    DBM_LayerDataPage(const DBM_LayerDataPage&) = default;
    DBM_LayerDataPage& operator=(const DBM_LayerDataPage&) = default;
    ~DBM_LayerDataPage() { m_kind = 0; }

    uint32_t GetSize() const { return static_cast<uint32_t>(m_kind); }
    void SetSize(uint32_t s) { m_kind = static_cast<int32_t>(s); }
    int IsInPage(const void* p) const { return InRange(p, GetSize()); }
    int IsLarge() const { return GetSize() > DBM_PAGE_SIZE; }
    // 64 KB pages on the first chain, larger ones on the second.
    int ChainIndex() const { return IsLarge() ? 1 : 0; }
};

// A page of the undo log: a 20-byte header {owner, ring next, ring previous,
// first record, last record}; a fresh page is a ring of its own and both
// cursors stand just behind the header. Made only inside a reserved page.
class DBM_UndoPage {
public:
    static constexpr uint32_t kHeader = 20;

    DBM_UndoPage() : m_ctl(0) { Reset(); }
    DBM_UndoPage(const DBM_UndoPage&) = default;
    DBM_UndoPage& operator=(const DBM_UndoPage&) = default;
    ~DBM_UndoPage()
    {
        m_first = m_last = 0;
        m_next = m_prev = DBM_Ref(this);
        m_ctl = 0;
    }

    DBC_Ctl* GetCtl() const { return DBM_Addr<DBC_Ctl>(m_ctl); }
    void SetCtl(SYS_Ref ctl) { m_ctl = ctl; }
    uint32_t GetSize() const { return DBM_PAGE_SIZE; }
    void SetSize(uint32_t) {}
    int IsInPage(const void* p) const
    {
        const char* b = reinterpret_cast<const char*>(this);
        const char* q = static_cast<const char*>(p);
        return q >= b && q - b < static_cast<std::ptrdiff_t>(DBM_PAGE_SIZE);
    }
    SYS_Ref GetNextRef() const { return m_next; }
    SYS_Ref GetPrevRef() const { return m_prev; }
    void SetNextRef(SYS_Ref r) { m_next = r; }
    void SetPrevRef(SYS_Ref r) { m_prev = r; }
    SYS_Ref GetFirstRecord() const { return m_first; }
    SYS_Ref GetLastRecord() const { return m_last; }
    void SetLastRecord(SYS_Ref r) { m_last = r; }
    // Empty again: alone on its ring, cursors behind the header.
    void Reset()
    {
        SYS_Ref self = DBM_Ref(this);
        m_next = m_prev = self;
        m_first = m_last = self + kHeader;
    }

private:
    SYS_Ref m_ctl;    // the undo control that made the ring
    SYS_Ref m_next;   // ring links
    SYS_Ref m_prev;
    SYS_Ref m_first;  // start of the record area
    SYS_Ref m_last;   // last record written (the start when empty)
};
static_assert(sizeof(DBM_UndoPage) == 20);

// ---------------------------------------------------------------------------
// Page lists: two chains {first, last, count}, six words, all 0 when empty.
template <class P>
class DBR_List {
public:
    DBR_List() = default;
    DBR_List(const DBR_List&) = default;
    DBR_List& operator=(const DBR_List&) = default;

    P* GetFirst(int chain) const { return DBM_Addr<P>(m_chain[chain].first); }
    P* GetLast(int chain) const { return DBM_Addr<P>(m_chain[chain].last); }
    static P* GetNext(const P* page) { return DBM_Addr<P>(page->GetNextRef()); }
    int32_t GetCount(int chain) const { return m_chain[chain].count; }

    void Append(P* page)
    {
        Chain& c = m_chain[page->ChainIndex()];
        SYS_Ref r = DBM_Ref(page);
        page->SetNextRef(0);
        page->SetPrevRef(c.last);
        if (c.last)
            DBM_Addr<P>(c.last)->SetNextRef(r);
        else
            c.first = r;
        c.last = r;
        ++c.count;
    }
    void Unlink(P* page)
    {
        Chain& c = m_chain[page->ChainIndex()];
        SYS_Ref next = page->GetNextRef(), prev = page->GetPrevRef();
        if (prev)
            DBM_Addr<P>(prev)->SetNextRef(next);
        else
            c.first = next;
        if (next)
            DBM_Addr<P>(next)->SetPrevRef(prev);
        else
            c.last = prev;
        --c.count;
    }

protected:
    struct Chain {
        SYS_Ref first = 0;
        SYS_Ref last = 0;
        int32_t count = 0;
    };
    Chain m_chain[2];
};

template <class P>
class DBM_PageAllocator {
public:
    // A new page of `bytes` (raised to 64 KB units) owned by ctl; null when
    // no page could be reserved.
    static P* NewPage(SYS_Ref ctl, uint64_t bytes)
    {
        void* mem = DBM_ReservePage(bytes);
        if (!mem)
            return nullptr;
        P* page = new (mem) P;
        page->SetCtl(ctl);
        return page;
    }
    static void DeletePage(P* page)
    {
        page->~P();
        DBM_ReleasePage(page);
    }
};

template <class P>
class DBM_PageList : public DBM_PageAllocator<P>, public DBR_List<P> {
public:
    DBM_PageList() = default;
    DBM_PageList(const DBM_PageList&) = default;
    DBM_PageList& operator=(const DBM_PageList&) = default;
    ~DBM_PageList() { DeleteAllPages(); }

    // Reserves a page for ctl and appends it to its chain.
    P* AddPage(SYS_Ref ctl, uint64_t bytes)
    {
        P* page = this->NewPage(ctl, bytes);
        if (page)
            this->Append(page);
        return page;
    }
    void RemovePage(P* page)
    {
        this->Unlink(page);
        this->DeletePage(page);
    }
    void DeleteAllPages()
    {
        for (int chain = 0; chain < 2; ++chain)
            while (P* page = this->GetFirst(chain))
                RemovePage(page);
        this->m_chain[0] = this->m_chain[1] = {};
    }
};

class DBM_ObjPageList : public DBM_PageList<DBM_ObjPage> {
public:
    DBM_ObjPageList();
    DBM_ObjPageList(const DBM_ObjPageList&) = default;
    DBM_ObjPageList& operator=(const DBM_ObjPageList&) = default;
    ~DBM_ObjPageList();
};

class DBM_LayerPageList : public DBM_PageList<DBM_LayerPage> {
public:
    DBM_LayerPageList() = default;
    DBM_LayerPageList(const DBM_LayerPageList&) = default;
    DBM_LayerPageList& operator=(const DBM_LayerPageList&) = default;
};

class DBM_LayerDataPageList : public DBM_PageList<DBM_LayerDataPage> {
public:
    DBM_LayerDataPageList() = default;
    DBM_LayerDataPageList(const DBM_LayerDataPageList&) = default;
    DBM_LayerDataPageList& operator=(const DBM_LayerDataPageList&) = default;
    // Reserves a data page and records its size in the kind word before it
    // is chained (the size chooses the chain).
    DBM_LayerDataPage* AddDataPage(SYS_Ref ctl, uint64_t bytes);
};

// ---------------------------------------------------------------------------
// Fixed slots: base word with bit 31 as the free mark and, in a free slot,
// the next free slot's reference in bits 0-30.
class DBM_FixBase {
public:
    DBM_FixBase() : m_word(0) {}
    DBM_FixBase(const DBM_FixBase&) = default;
    DBM_FixBase& operator=(const DBM_FixBase&) = default;

    int IsFreeSlot() const { return (m_word & DBM_FREE_MARK) != 0; }
    void MarkAsFreeSlot() { m_word |= DBM_FREE_MARK; }
    void UnMarkAsFreeSlot() { m_word &= ~DBM_FREE_MARK; }
    SYS_Ref GetNextFreeSlot() const { return m_word & ~DBM_FREE_MARK; }
    void SetNextFreeSlot(SYS_Ref p) { m_word |= p; }
    void SetNextFreeSlotAndMark(SYS_Ref p) { m_word = p | DBM_FREE_MARK; }
    uint32_t GetWord() const { return m_word; }

protected:
    uint32_t m_word;
};

// A list of fixed slots of one size threaded through pages of one list; the
// free list is a stack (last freed, first taken).
template <class PageList>
class DBM_FixSlotList {
public:
    DBM_FixSlotList() = default;
    DBM_FixSlotList(const DBM_FixSlotList&) = default;
    DBM_FixSlotList& operator=(const DBM_FixSlotList&) = default;

    // Pops a slot (base word's free mark cleared, contents otherwise left for
    // the caller); a fresh page for ctl with the given kind word when the
    // list is empty. Null when no page could be reserved.
    void* TakeSlot(SYS_Ref ctl, long kind, uint32_t slotSize)
    {
        if (!m_freeHead && !AddSlotPage(ctl, kind, slotSize))
            return nullptr;
        return DBM_PopFixSlot(m_freeHead);
    }
    // Pushes a slot whose record has been destroyed.
    void PushSlot(void* slot)
    {
        static_cast<DBM_FixBase*>(slot)->SetNextFreeSlotAndMark(m_freeHead);
        m_freeHead = DBM_Ref(slot);
    }
    SYS_Ref GetFreeHead() const { return m_freeHead; }
    void SetFreeHead(SYS_Ref r) { m_freeHead = r; }
    PageList& GetPages() { return m_pages; }
    const PageList& GetPages() const { return m_pages; }
    // Releases every page; the free list is gone with them.
    void DeleteAllPages()
    {
        m_pages.DeleteAllPages();
        m_freeHead = 0;
    }

private:
    int AddSlotPage(SYS_Ref ctl, long kind, uint32_t slotSize)
    {
        if (!ctl)
            return 0;
        auto* page = m_pages.AddPage(ctl, DBM_PAGE_SIZE);
        if (!page)
            return 0;
        page->SetType(kind);
        m_freeHead = DBM_ThreadFixSlots(page, slotSize);
        return 1;
    }

    PageList m_pages;
    SYS_Ref m_freeHead = 0;  // first free slot, 0 when none
};

// How a header list lays out and initialises a fresh header (specialised per
// header record).
template <class H>
struct DBM_HdrSlot;

class DBD_GeomHdr;
class DBD_StringHdr;

// 24 bytes: flags, data, node ring {next, 16-bit type, 16-bit index}, two words.
template <>
struct DBM_HdrSlot<DBD_GeomHdr> {
    static constexpr uint32_t kSize = 24;
    static constexpr long kType = DBM_TYPE_GEOMHDR;
    static void Init(void* slot)
    {
        uint32_t* w = static_cast<uint32_t*>(slot);
        w[0] = w[1] = w[4] = w[5] = 0;
        w[2] = DBM_Ref(w + 2);  // the header's node alone on its ring
        uint16_t* tf = reinterpret_cast<uint16_t*>(w + 3);
        tf[0] = 0;       // node type
        tf[1] = 0x7FFF;  // node index
    }
};

// 8 bytes: flags, text data.
template <>
struct DBM_HdrSlot<DBD_StringHdr> {
    static constexpr uint32_t kSize = 8;
    static constexpr long kType = DBM_TYPE_STRINGHDR;
    static void Init(void* slot)
    {
        uint32_t* w = static_cast<uint32_t*>(slot);
        w[0] = w[1] = 0;
    }
};

// The header slots of a flexible-header control: layer pages, free list and
// object count.
template <class H>
class DBM_FlexHdrList : public DBM_LayerPageList {
public:
    DBM_FlexHdrList() = default;
    DBM_FlexHdrList(const DBM_FlexHdrList&) = default;
    DBM_FlexHdrList& operator=(const DBM_FlexHdrList&) = default;

    // A fresh header; a new page gets the layer number as its kind word.
    H* NewHeader(SYS_Ref ctl, long layerNumber)
    {
        void* slot = TakeHeaderSlot(ctl, layerNumber);
        if (slot) {
            DBM_HdrSlot<H>::Init(slot);
            ++m_count;
        }
        return static_cast<H*>(slot);
    }
    // Takes a slot for a header whose words the caller writes itself (undo
    // re-creating a header at its old address); counted like NewHeader.
    void* TakeHeaderSlot(SYS_Ref ctl, long layerNumber)
    {
        if (!m_freeHead && !AddHeaderPage(ctl, layerNumber))
            return nullptr;
        return DBM_PopFixSlot(m_freeHead);
    }
    void CountTaken() { ++m_count; }
    // Pushes a header whose destructor has run.
    void FreeHeader(void* h)
    {
        static_cast<DBM_FixBase*>(h)->SetNextFreeSlotAndMark(m_freeHead);
        m_freeHead = DBM_Ref(h);
        --m_count;
    }
    long GetObjectCount() const { return m_count; }
    SYS_Ref GetFreeHead() const { return m_freeHead; }
    void SetFreeHead(SYS_Ref r) { m_freeHead = r; }
    void SetObjectCount(long n) { m_count = static_cast<int32_t>(n); }
    void DeleteHeaderPages()
    {
        DeleteAllPages();
        m_freeHead = 0;
        m_count = 0;
    }

private:
    int AddHeaderPage(SYS_Ref ctl, long layerNumber)
    {
        if (!ctl)
            return 0;
        DBM_LayerPage* page = AddPage(ctl, DBM_PAGE_SIZE);
        if (!page)
            return 0;
        page->SetLayerNumber(layerNumber);
        m_freeHead = DBM_ThreadFixSlots(page, DBM_HdrSlot<H>::kSize);
        return 1;
    }

    SYS_Ref m_freeHead = 0;  // first free header slot
    int32_t m_count = 0;     // headers in use
};

// ---------------------------------------------------------------------------
// Flexible slots: {capacity, used size or free mark, next free (free slots)}.
class DBM_FlexBase {
public:
    DBM_FlexBase() : m_capacity(0), m_used(0) {}
    DBM_FlexBase(const DBM_FlexBase&) = default;
    DBM_FlexBase& operator=(const DBM_FlexBase&) = default;

    int IsFreeSlot() const { return static_cast<uint32_t>(m_used) == DBM_FLEX_FREE; }
    void MarkAsFreeSlot() { m_used = static_cast<int32_t>(DBM_FLEX_FREE); }
    void UnMarkAsFreeSlot() { m_used = 0; }
    SYS_Ref GetNextFreeSlot() const { return Third(); }
    void SetNextFreeSlot(SYS_Ref p) { Third() = p; }
    void SetNextFreeSlotAndMark(SYS_Ref p)
    {
        MarkAsFreeSlot();
        Third() = p;
    }
    DBM_FlexBase* GetNextSlot(uint32_t headerSize, uint32_t itemSize) const
    {
        return reinterpret_cast<DBM_FlexBase*>(const_cast<char*>(reinterpret_cast<const char*>(this)) +
                                               static_cast<int64_t>(m_capacity) * itemSize + headerSize);
    }

    int32_t GetCapacity() const { return m_capacity; }
    void SetCapacity(int32_t c) { m_capacity = c; }
    int32_t GetUsed() const { return m_used; }
    void SetUsed(int32_t u) { m_used = u; }

protected:
    // Every flexible slot is at least 12 bytes; the third word links free slots.
    SYS_Ref& Third() { return reinterpret_cast<SYS_Ref*>(this)[2]; }
    SYS_Ref Third() const { return reinterpret_cast<const SYS_Ref*>(this)[2]; }

    int32_t m_capacity;  // in items of the record kind
    int32_t m_used;      // items in use; DBM_FLEX_FREE in a free slot
};

class DBM_FlexFreeSlot : public DBM_FlexBase {
public:
    DBM_FlexFreeSlot() : m_next(0) {}
    DBM_FlexFreeSlot(const DBM_FlexFreeSlot&) = default;
    DBM_FlexFreeSlot& operator=(const DBM_FlexFreeSlot&) = default;

    // Holds a released block for the undo log: on != 0 saves the second and
    // third words in a record of the arena and marks the block free; on = 0
    // gives them back. Returns 1 when done; a block that cannot be saved
    // stays unmarked (0, reported), and removing the mark of a block that
    // carries none changes nothing (0).
    int MarkUndoData(int on);

private:
    SYS_Ref m_next;  // next free slot of the same list
};
static_assert(sizeof(DBM_FlexFreeSlot) == 12);

// Saved words of a block held for undo: {0, 0, third word, second word}.
class DBM_FlexTempRecord : public DBM_ArenaObject {
public:
    explicit DBM_FlexTempRecord(const DBM_FlexFreeSlot& slot);
    void Restore(DBM_FlexFreeSlot& slot) const;

private:
    uint32_t m_words[4];  // 0, 0, saved third word, saved second word
};
static_assert(sizeof(DBM_FlexTempRecord) == 16);

// How a flexible data kind sizes and initialises its records.
template <class D>
struct DBM_FlexKind;

class DBD_GeomData;
class DBD_StringData;

// Releases the arc and mark records that a geometry block's items name
// (geometry records, sdb_geom.h).
void DBD_ReleaseBlockMisc(void* block);

// Geometry data: 40-byte header {capacity, used, link, owner, flags, spare,
// two 8-byte pairs}, 12-byte points.
template <>
struct DBM_FlexKind<DBD_GeomData> {
    static constexpr uint32_t kHeader = 40;
    static constexpr uint32_t kItem = 12;
    static constexpr uint32_t kMinPayload = 0;
    static constexpr uint32_t kFlagWord = 4;   // word index of the flag word
    static constexpr uint32_t kInPages = 0x40; // the block lives in the control's data pages
    static int32_t Size2Count(int64_t bytes) { return static_cast<int32_t>(bytes / 12); }
    static int64_t Count2Size(int32_t n) { return static_cast<int64_t>(n) * 12; }
    static void Init(void* rec)
    {
        uint32_t* w = static_cast<uint32_t*>(rec);
        w[1] = 0;
        w[2] = w[3] = w[5] = 0;
        w[4] = kInPages;
        for (int i = 6; i < 10; ++i)
            w[i] = 0;
    }
    // 1 when the block is to be released to the data pages.
    static int BeforeRelease(void* rec)
    {
        uint32_t& flags = static_cast<uint32_t*>(rec)[kFlagWord];
        if (!(flags & kInPages)) {
            flags |= 0x30;
            return 0;
        }
        flags &= ~0x20u;
        DBD_ReleaseBlockMisc(rec);
        return 1;
    }
};

// String data: 8-byte header {capacity, length}, 1-byte items; payloads of
// 0 to 3 bytes take 4 so that a free slot has room for its link.
template <>
struct DBM_FlexKind<DBD_StringData> {
    static constexpr uint32_t kHeader = 8;
    static constexpr uint32_t kItem = 1;
    static constexpr uint32_t kMinPayload = 4;
    static int32_t Size2Count(int64_t bytes) { return static_cast<int32_t>(bytes); }
    static int64_t Count2Size(int32_t n) { return n; }
    static void Init(void* rec) { static_cast<uint32_t*>(rec)[1] = 0; }
    static int BeforeRelease(void*) { return 1; }
};

// The flexible data of one control: data pages (64 KB pages on the first
// chain, larger ones on the second), the first-fit list of larger free
// slots, and free lists of exact payload sizes 0-1,023.
template <class D>
class DBM_FlexDataList {
public:
    using Kind = DBM_FlexKind<D>;
    static constexpr uint32_t kExactLists = 1024;
    static constexpr uint32_t kPageBody = DBM_PAGE_SIZE - DBM_PAGE_HEADER;

    DBM_FlexDataList() = default;
    DBM_FlexDataList(const DBM_FlexDataList&) = default;
    DBM_FlexDataList& operator=(const DBM_FlexDataList&) = default;

    // A record with a payload of at least n bytes for ctl; its capacity and
    // header are initialised. Null when no page could be reserved.
    D* CreateData(SYS_Ref ctl, int64_t n)
    {
        const uint32_t h = Kind::kHeader;
        if (n < 0)
            n = 0;
        if (n < Kind::kMinPayload)
            n = Kind::kMinPayload;
        // Whole items only, so that slots stay walkable, and whole words, so
        // that every slot header stays word-aligned.
        n = Kind::Count2Size(Kind::Size2Count(n + Kind::kItem - 1));
        n = (n + 3) & ~static_cast<int64_t>(3);
        if (!ctl)
            return nullptr;
        if (n + h + DBM_PAGE_HEADER > DBM_PAGE_SIZE)
            return CreateLarge(ctl, n);
        if (n < kExactLists && m_exact[n]) {
            DBM_FlexBase* s = DBM_Addr<DBM_FlexBase>(m_exact[n]);
            m_exact[n] = s->GetNextFreeSlot();
            s->UnMarkAsFreeSlot();
            return Finish(s, n);
        }
        SYS_Ref prev = 0;
        for (SYS_Ref r = m_largeHead; r;) {
            DBM_FlexBase* s = DBM_Addr<DBM_FlexBase>(r);
            SYS_Ref next = s->GetNextFreeSlot();
            int64_t total = h + Kind::Count2Size(s->GetCapacity());
            if (total >= n + h) {
                if (prev)
                    DBM_Addr<DBM_FlexBase>(prev)->SetNextFreeSlot(next);
                else
                    m_largeHead = next;
                return Carve(s, total, n);
            }
            prev = r;
            r = next;
        }
        DBM_LayerDataPage* page = m_pages.AddDataPage(ctl, DBM_PAGE_SIZE);
        if (!page)
            return nullptr;
        DBM_FlexBase* s = reinterpret_cast<DBM_FlexBase*>(reinterpret_cast<char*>(page) + DBM_PAGE_HEADER);
        return Carve(s, kPageBody, n);
    }

    // Releases a record made by CreateData (the caller has run its
    // destructor). A large record gives its page back.
    void DeleteData(D* rec)
    {
        if (!rec || !Kind::BeforeRelease(rec))
            return;
        DBM_FlexBase* s = reinterpret_cast<DBM_FlexBase*>(rec);
        DBM_LayerDataPage* page = static_cast<DBM_LayerDataPage*>(DBM_Page::Of(s));
        if (page->IsLarge()) {
            m_pages.RemovePage(page);
            return;
        }
        int64_t p = Kind::Count2Size(s->GetCapacity());
        if (p < kExactLists) {
            s->SetNextFreeSlotAndMark(m_exact[p]);
            m_exact[p] = DBM_Ref(s);
        } else {
            s->SetCapacity(Kind::Size2Count(p));
            s->SetNextFreeSlotAndMark(m_largeHead);
            m_largeHead = DBM_Ref(s);
        }
    }

    DBM_LayerDataPageList& GetPages() { return m_pages; }
    const DBM_LayerDataPageList& GetPages() const { return m_pages; }
    SYS_Ref GetLargeHead() const { return m_largeHead; }
    void SetLargeHead(SYS_Ref r) { m_largeHead = r; }
    // Pushes a free area of a 64 KB page on the first-fit list.
    void PushLargeSlot(DBM_FlexBase* s, int32_t capacity)
    {
        s->SetCapacity(capacity);
        s->SetNextFreeSlotAndMark(m_largeHead);
        m_largeHead = DBM_Ref(s);
    }
    SYS_Ref GetExactHead(uint32_t payload) const { return payload < kExactLists ? m_exact[payload] : 0; }
    void ClearFreeLists()
    {
        m_largeHead = 0;
        for (SYS_Ref& r : m_exact)
            r = 0;
    }
    void DeleteAllPages()
    {
        ClearFreeLists();
        m_pages.DeleteAllPages();
    }

private:
    D* CreateLarge(SYS_Ref ctl, int64_t n)
    {
        uint64_t bytes = static_cast<uint64_t>(n) + Kind::kHeader + DBM_PAGE_HEADER;
        DBM_LayerDataPage* page = m_pages.AddDataPage(ctl, bytes);
        if (!page)
            return nullptr;
        DBM_FlexBase* s = reinterpret_cast<DBM_FlexBase*>(reinterpret_cast<char*>(page) + DBM_PAGE_HEADER);
        return Finish(s, page->GetSize() - Kind::kHeader - DBM_PAGE_HEADER);
    }
    // Places a record of payload n at the start of a free area of `total`
    // bytes; a remainder that can hold a free slot goes to the head of the
    // first-fit list, a smaller one stays with the record.
    D* Carve(DBM_FlexBase* s, int64_t total, int64_t n)
    {
        const int64_t h = Kind::kHeader;
        int64_t r = total - (n + h);
        if (r >= (h > 12 ? h : 12)) {
            DBM_FlexBase* rest = reinterpret_cast<DBM_FlexBase*>(reinterpret_cast<char*>(s) + n + h);
            rest->SetCapacity(Kind::Size2Count(r - h));
            rest->SetNextFreeSlotAndMark(m_largeHead);
            m_largeHead = DBM_Ref(rest);
        } else {
            n += r;
        }
        return Finish(s, n);
    }
    D* Finish(DBM_FlexBase* s, int64_t n)
    {
        s->SetCapacity(Kind::Size2Count(n));
        Kind::Init(s);
        return reinterpret_cast<D*>(s);
    }

    DBM_LayerDataPageList m_pages;
    SYS_Ref m_largeHead = 0;            // first-fit list of free slots of 1,024 bytes or more
    SYS_Ref m_exact[kExactLists] = {};  // free slots by payload size in bytes
};

// ---------------------------------------------------------------------------
// Record bases.

// The base word of a fixed record; bit 31 belongs to the slot.
class DBD_FixBase {
public:
    DBD_FixBase() : m_flags(0) {}
    DBD_FixBase(const DBD_FixBase&) = default;
    DBD_FixBase& operator=(const DBD_FixBase&) = default;

    uint32_t GetFlags() const { return m_flags & ~DBM_FREE_MARK; }
    void SetFlags(uint32_t f) { m_flags = (m_flags & DBM_FREE_MARK) | (f & ~DBM_FREE_MARK); }

protected:
    uint32_t m_flags;
};

// A header whose control is the control word of its page.
class DBD_VirtHdr {
public:
    DBD_VirtHdr() = default;
    DBD_VirtHdr(const DBD_VirtHdr&) = default;
    DBD_VirtHdr& operator=(const DBD_VirtHdr&) = default;

    DBC_Ctl* GetCtl() const { return DBM_Page::Of(this)->GetCtl(); }
    long GetType() const { return DBM_Page::Of(this)->GetKindWord(); }
};

// Bit fields of a fixed auxiliary record's first word.
struct ODB_TempBit {
    uint32_t mask;
};
struct ODB_TempUInt {
    uint32_t mask;
    int shift;
};
struct ODB_TempInt {
    uint32_t mask;
    int shift;
    int above;  // bits of the word above the field
};

class DBD_FixData : public DBD_FixBase {
public:
    DBD_FixData() = default;
    DBD_FixData(const DBD_FixData&) = default;
    DBD_FixData& operator=(const DBD_FixData&) = default;

    long GetType() const { return DBM_TYPE_FIXDATA; }
    uint32_t GetFreeMask() const { return 0; }

    int GetTempBit(const ODB_TempBit& b) const { return (m_flags & b.mask) != 0; }
    void SetTempBit(const ODB_TempBit& b, int on) { m_flags = on ? m_flags | b.mask : m_flags & ~b.mask; }
    uint32_t GetTempUInt(const ODB_TempUInt& f) const { return (m_flags & f.mask) >> f.shift; }
    // v must fit the field; it is not masked.
    void SetTempUInt(const ODB_TempUInt& f, uint32_t v) { m_flags = (m_flags & ~f.mask) | (v << f.shift); }
    int32_t GetTempInt(const ODB_TempInt& f) const
    {
        uint32_t up = (m_flags & f.mask) << f.above;
        return static_cast<int32_t>(up) >> (f.shift + f.above);
    }
    void SetTempInt(const ODB_TempInt& f, int32_t v)
    {
        m_flags = (m_flags & ~f.mask) | ((static_cast<uint32_t>(v) << f.shift) & f.mask);
    }
};

class DBD_FlexData : public DBM_FlexBase {
public:
    DBD_FlexData() = default;
    DBD_FlexData(const DBD_FlexData&) = default;
    DBD_FlexData& operator=(const DBD_FlexData&) = default;

    long GetType() const { return DBM_TYPE_FLEXDATA; }
    DBM_LayerDataPage* GetPage() const { return static_cast<DBM_LayerDataPage*>(DBM_Page::Of(this)); }
    int IsLarge() const { return GetPage()->IsLarge(); }
};

// ---------------------------------------------------------------------------
// Page numbers of saved pages -> page numbers of the pages read back. Saved
// words are arena references, so relocation maps references.
class DBM_AddressTable {
public:
    DBM_AddressTable() = default;
    DBM_AddressTable(const DBM_AddressTable&) = delete;
    DBM_AddressTable& operator=(const DBM_AddressTable&) = delete;
    ~DBM_AddressTable() { TerminateAddressTable(); }

    int InitAddressTable();
    void TerminateAddressTable();
    // A page of several 64 KB units enters one pair per unit.
    void SetAddressInTable(SYS_Ref oldAddress, SYS_Ref newAddress);
    SYS_Ref GetAddressFromTable(SYS_Ref oldAddress) const;
    // 1 while the table is in use; 1 when the page of oldAddress was entered.
    int IsInUse() const { return m_table != nullptr; }
    int IsEntered(SYS_Ref oldAddress) const { return m_table && m_table[oldAddress >> 16] != 0; }

private:
    uint16_t* m_table = nullptr;  // 65,536 entries once initialised
    uint32_t m_capacity = 0;
    uint32_t m_count = 0;
    uint16_t* m_current = nullptr;
};
