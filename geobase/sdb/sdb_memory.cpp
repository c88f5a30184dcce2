// Record memory: the small-object heap of arena chunks that controls and
// saved undo copies live on, page reservation, fixed-slot threading, the
// undo mark of released flexible blocks and the page address table.
#include <cstring>

#include "sdb_memory.h"
#include "ssmcheck.h"

namespace {

// Failures of record memory are reported at one place of the memory code.
void report_memory(const char* message)
{
    if (!SSM_AssertFailed(message, "sdb/SDB_Memory_Inline", 570, static_cast<SSM_FailureType>(2), 0))
        SSM_Throw();
}

// Objects up to kSmallLimit bytes are carved from 64 KB chunks in 16-byte
// steps and kept on one free stack per size; larger ones get arena blocks.
constexpr std::size_t kGrain = 16;
constexpr std::size_t kSmallLimit = 16384;

struct ObjectHeap {
    char* chunk = nullptr;  // current chunk being carved
    std::size_t left = 0;   // bytes left in it
    void* free[kSmallLimit / kGrain + 1] = {};
    std::size_t live = 0;
};

ObjectHeap& heap()
{
    // Never destroyed: objects may be deleted during static destruction.
    static ObjectHeap* h = new ObjectHeap;
    return *h;
}

std::size_t rounded(std::size_t n)
{
    return n == 0 ? kGrain : (n + kGrain - 1) / kGrain * kGrain;
}

}  // namespace

void* DBM_ArenaHeap::Alloc(std::size_t n)
{
    ObjectHeap& h = heap();
    std::size_t size = rounded(n);
    void* p = nullptr;
    if (size > kSmallLimit) {
        SYS_Ref r = SYS_Arena::Allocate(size);
        p = r ? SYS_Arena::ToAddress(r) : nullptr;
    } else if (void*& head = h.free[size / kGrain]) {
        p = head;
        std::memcpy(&head, p, sizeof(void*));
    } else {
        if (h.left < size) {
            SYS_Ref r = SYS_Arena::Allocate(SYS_Arena::kUnit);
            if (r) {
                h.chunk = static_cast<char*>(SYS_Arena::ToAddress(r));
                h.left = SYS_Arena::kUnit;
            }
        }
        if (h.left >= size) {
            p = h.chunk;
            h.chunk += size;
            h.left -= size;
        }
    }
    if (!p) {
        report_memory("Out of memory");
        return nullptr;
    }
    std::memset(p, 0, size);
    h.live += size;
    return p;
}

void DBM_ArenaHeap::Free(void* p, std::size_t n)
{
    if (!p)
        return;
    ObjectHeap& h = heap();
    std::size_t size = rounded(n);
    h.live -= size;
    if (size > kSmallLimit) {
        SYS_Arena::Free(SYS_Arena::ToRef(p));
        return;
    }
    void*& head = h.free[size / kGrain];
    std::memcpy(p, &head, sizeof(void*));
    head = p;
}

std::size_t DBM_ArenaHeap::LiveBytes()
{
    return heap().live;
}

void* DBM_ArenaObject::operator new(std::size_t n)
{
    void* p = DBM_ArenaHeap::Alloc(n);
    if (!p)
        throw std::bad_alloc();
    return p;
}

SYS_Ref DBM_ArenaObject::ArenaRef() const
{
    if (!IsInArena()) {
        report_memory("Control outside the record arena");
        return 0;
    }
    return SYS_Arena::ToRef(this);
}

void* DBM_ReservePage(uint64_t bytes)
{
    // Whole 64 KB units, aligned; arena references stay below 2 GB, so bit
    // 31 is always free for the marks.
    uint64_t size = bytes == 0 ? DBM_PAGE_SIZE : ((bytes - 1) / DBM_PAGE_SIZE + 1) * DBM_PAGE_SIZE;
    SYS_Ref r = size < SYS_Arena::kMaxSize ? SYS_Arena::Allocate(size) : 0;
    if (!r) {
        report_memory("Out of memory");
        return nullptr;
    }
    return SYS_Arena::ToAddress(r);
}

void DBM_ReleasePage(void* page)
{
    if (page)
        SYS_Arena::Free(SYS_Arena::ToRef(page));
}

SYS_Ref DBM_ThreadFixSlots(void* page, uint32_t slotSize)
{
    char* first = static_cast<char*>(page) + DBM_PAGE_HEADER;
    uint32_t n = (DBM_PAGE_SIZE - DBM_PAGE_HEADER) / slotSize;
    SYS_Ref r = DBM_Ref(first);
    for (uint32_t i = 0; i < n; ++i)
        reinterpret_cast<DBM_FixBase*>(first + i * slotSize)->SetNextFreeSlotAndMark(i + 1 < n ? r + (i + 1) * slotSize : 0);
    return r;
}

void* DBM_PopFixSlot(SYS_Ref& head)
{
    DBM_FixBase* slot = DBM_Addr<DBM_FixBase>(head);
    head = slot->GetNextFreeSlot();
    slot->UnMarkAsFreeSlot();
    return slot;
}

DBM_ObjPageList::DBM_ObjPageList() = default;
DBM_ObjPageList::~DBM_ObjPageList() = default;

DBM_LayerDataPage* DBM_LayerDataPageList::AddDataPage(SYS_Ref ctl, uint64_t bytes)
{
    DBM_LayerDataPage* page = NewPage(ctl, bytes);
    if (!page)
        return nullptr;
    page->SetSize(static_cast<uint32_t>(SYS_Arena::BlockSize(DBM_Ref(page))));
    Append(page);
    return page;
}

DBM_FlexTempRecord::DBM_FlexTempRecord(const DBM_FlexFreeSlot& slot)
{
    const uint32_t* w = reinterpret_cast<const uint32_t*>(&slot);
    m_words[0] = m_words[1] = 0;
    m_words[2] = w[2];
    m_words[3] = w[1];
}

void DBM_FlexTempRecord::Restore(DBM_FlexFreeSlot& slot) const
{
    uint32_t* w = reinterpret_cast<uint32_t*>(&slot);
    w[2] = m_words[2];
    w[1] = m_words[3];
}

int DBM_FlexFreeSlot::MarkUndoData(int on)
{
    if (on) {
        // The copy lives in the arena because the block's third word can
        // only hold a reference.
        void* mem = DBM_ArenaHeap::Alloc(sizeof(DBM_FlexTempRecord));
        if (!mem)
            return 0;  // reported by the heap; the block keeps its words
        DBM_FlexTempRecord* saved = ::new (mem) DBM_FlexTempRecord(*this);
        m_next = DBM_Ref(saved);
        MarkAsFreeSlot();
        return 1;
    }
    if (!IsFreeSlot() || !m_next)
        return 0;
    DBM_FlexTempRecord* saved = DBM_Addr<DBM_FlexTempRecord>(m_next);
    saved->Restore(*this);
    delete saved;
    return 1;
}

int DBM_AddressTable::InitAddressTable()
{
    if (m_capacity < 0x10000) {
        uint16_t* t = new (std::nothrow) uint16_t[0x10000];
        if (!t)
            return 0;
        delete[] m_table;
        m_table = t;
        m_capacity = 0x10000;
    }
    m_count = 0x10000;
    m_current = m_table;
    std::memset(m_table, 0, 0x10000 * sizeof(uint16_t));
    return 1;
}

void DBM_AddressTable::TerminateAddressTable()
{
    delete[] m_table;
    m_table = m_current = nullptr;
    m_capacity = m_count = 0;
}

void DBM_AddressTable::SetAddressInTable(SYS_Ref oldAddress, SYS_Ref newAddress)
{
    if (m_table)
        m_table[oldAddress >> 16] = static_cast<uint16_t>(newAddress >> 16);
}

SYS_Ref DBM_AddressTable::GetAddressFromTable(SYS_Ref oldAddress) const
{
    uint32_t page = m_table ? m_table[oldAddress >> 16] : 0;
    return (page << 16) | (oldAddress & 0xFFFF);
}
