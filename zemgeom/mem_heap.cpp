// The heap manager and its three heap kinds: counting, free lists, uniform
// pages on reserved regions, usage, leak and low-memory reports.
#include "MemHeap.h"
#include "mem_os.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <new>
#include <ostream>

namespace {

void Tabs(std::ostream& os, int indent)
{
    for (int i = 0; i < indent; ++i)
        os << '\t';
}

// Free lists are linked through the first word of each block, so a block
// holds at least a pointer; sizes are kept to whole 8-byte words so that
// blocks stay aligned for pointers and doubles.
size_t UniformObjectSize(size_t size)
{
    // With 8-byte pointers, 3 bytes become 8 and 20 become 24: 20 + 7 = 27, whose low three bits
    // are then cleared.
    size = std::max(size, sizeof(void*));
    return (size + 7) & ~size_t(7);
}

// Lower limit for a mixed heap's request, so that asking for 0 bytes still asks the system heap
// for a real block.
constexpr size_t kMinMixedBlock = 4;

// Refers to the block's own first word, so writing through it overwrites whatever the user kept
// there. Use it only on blocks that are free or are just being handed out.
void*& NextFree(void* block) { return *static_cast<void**>(block); }

// The header word in front of a pseudo-uniform block (see MemHeap.h).
constexpr size_t kBlockHeader = sizeof(void*);

// Works on the address as an integer because Deallocate calls it on pointers not yet known to
// belong to the heap; the result must be checked before it is read.
char* BlockStart(void* block)
{
    return reinterpret_cast<char*>(reinterpret_cast<uintptr_t>(block) - kBlockHeader);
}

const void*& BlockOwner(char* start) { return *reinterpret_cast<const void**>(start); }

// Slot of a uniform page's block, and the page's mark of the slots on its
// free list.
uint32_t SlotOf(const MemUniformPage* page, const void* block, size_t objSize)
{
    // Slots are numbered from the end of the region header: with 24-byte objects, the block 72
    // bytes after the header is slot 3. The result has meaning only for an address that starts a
    // slot.
    return static_cast<uint32_t>((static_cast<const char*>(block) - page->m_pRegion - MemRegionHeader) / objSize);
}

bool IsMarkedFree(const MemUniformPage* page, uint32_t slot)
{
    // Each word marks 64 slots, so slot 70 is bit 6 of word 1.
    return (page->m_FreeSlots[slot / 64] >> (slot % 64)) & 1;
}

// Must change together with the page's free list: Allocate clears the mark as it takes a block
// off, Deallocate sets it as it puts one on.
void MarkFree(MemUniformPage* page, uint32_t slot, bool isFree)
{
    const uint64_t bit = uint64_t(1) << (slot % 64);
    if (isFree)
        page->m_FreeSlots[slot / 64] |= bit;
    else
        page->m_FreeSlots[slot / 64] &= ~bit;
}

}  // namespace

// ---- MemHeap ---------------------------------------------------------------

MemHeap::MemHeap() : m_pPrev(this), m_pNext(this) {}

MemHeap::~MemHeap() = default;

// The peaks are updated here only, as usage can rise nowhere else. Usage is kept in 32 bits and
// wraps beyond 4 GB.
void MemHeap::CountAllocation(size_t size)
{
    m_TotalUsage += static_cast<uint32_t>(size);
    ++m_ObjCount;
    m_MaxUsage = std::max(m_MaxUsage, m_TotalUsage);
    m_MaxObjCount = std::max(m_MaxObjCount, m_ObjCount);
}

// The size must match the one counted at allocation; a larger one could take the unsigned total
// below zero and wrap it to a huge usage.
void MemHeap::CountRelease(size_t size)
{
    m_TotalUsage -= static_cast<uint32_t>(size);
    --m_ObjCount;
}

void MemHeap::WriteType(std::ostream& os, int type) const
{
    if (m_pTypeNameFunc) {
        // A type the function does not know, reported as null, prints as nothing. Without a
        // function the bare number is printed.
        const char* name = m_pTypeNameFunc(type);
        os << (name ? name : "");
    } else {
        os << type;
    }
}

void MemHeap::WriteSizeSummary(std::ostream& os, size_t size, int type) const
{
    os << " Max Count = " << m_MaxObjCount << " Max Usage = " << m_MaxUsage << " Size = " << size
       << " Type = ";
    WriteType(os, type);
    os << "\n";
}

void MemHeap::Dump(std::ostream& os, int indent)
{
    Tabs(os, indent);
    os << "m_pPrev = " << static_cast<const void*>(m_pPrev) << "\n";
    Tabs(os, indent);
    os << "m_pNext = " << static_cast<const void*>(m_pNext) << "\n";
    Tabs(os, indent);
    os << "m_pTypeNameFunc = " << reinterpret_cast<const void*>(m_pTypeNameFunc) << "\n";
    Tabs(os, indent);
    os << "m_TotalUsage = " << m_TotalUsage << "\n";
    Tabs(os, indent);
    os << "m_ObjCount = " << m_ObjCount << "\n";
    Tabs(os, indent);
    os << "m_MaxObjCount = " << m_MaxObjCount << "\n";
    Tabs(os, indent);
    os << "m_MaxUsage = " << m_MaxUsage << "\n";
}

void MemHeap::DumpAll(std::ostream& os, int indent) { Dump(os, indent); }

// ---- MemHeapMixedType ------------------------------------------------------

MemHeapMixedType::MemHeapMixedType(bool isPrivate) : m_private(isPrivate)
{
    // Creating a private heap can fail and leave m_pOsHeap null. A constructor cannot return that,
    // so the manager's New functions test the pointer before they list the heap; Allocate does not
    // test it again.
    m_pOsHeap = isPrivate ? new (std::nothrow) MemOsHeap : MemOsHeap::Process();
}

MemHeapMixedType::~MemHeapMixedType()
{
    // The process heap is shared, so only a private one is deleted.
    if (m_private)
        delete m_pOsHeap;
}

void* MemHeapMixedType::Allocate(uint32_t, size_t size)
{
    size = std::max(size, kMinMixedBlock);
    void* p = m_pOsHeap->Alloc(size);
    // A failed request is not counted; the null goes up to MemHeapMgr::Allocate, which ends the
    // process.
    if (p)
        CountAllocation(size);
    return p;
}

bool MemHeapMixedType::Deallocate(void* block)
{
    size_t size;
    // The size has to be asked for while the block still exists, and it is subtracted only after
    // Free has succeeded.
    if (!block || !m_pOsHeap->Size(block, size))
        return false;
    if (!m_pOsHeap->Free(block))
        return false;
    CountRelease(size);
    return true;
}

void MemHeapMixedType::Dump(std::ostream& os, int indent)
{
    Tabs(os, indent);
    os << "MemHeapMixedType:" << static_cast<const void*>(this) << "\n";
    MemHeap::Dump(os, indent + 1);
}

void MemHeapMixedType::DumpAll(std::ostream& os, int indent)
{
    Tabs(os, indent);
    os << "MemHeapMixedType: " << static_cast<const void*>(this) << "\n";
    Dump(os, indent);
}

int MemHeapMixedType::ReportLeaks(std::ostream&, int) { return 0; }

void MemHeapMixedType::ReportMaxUsage(std::ostream& os, int indent)
{
    Tabs(os, indent);
    os << "MemHeapMixedType:" << " Max Count = " << GetMaxObjCount()
       << " Max Usage = " << GetMaxUsage() << "\n";
}

// ---- MemHeapPseudoUniform --------------------------------------------------

MemHeapPseudoUniform::MemHeapPseudoUniform(int type, size_t size, bool isPrivate)
    : MemHeapMixedType(isPrivate), m_ObjSize(UniformObjectSize(size)), m_ObjType(type)
{
}

MemHeapPseudoUniform::~MemHeapPseudoUniform()
{
    // A private heap goes with everything in it (base destructor); on the
    // process heap only the free blocks are given back.
    if (!m_private && m_pOsHeap) {
        while (m_pFreeList) {
            // The link lies inside the block about to be freed, so it is read first. Free gets the
            // address of the header, where the system block begins.
            void* next = NextFree(m_pFreeList);
            m_pOsHeap->Free(BlockStart(m_pFreeList));
            m_pFreeList = next;
        }
    }
}

// Ignores the requested size: every block holds m_ObjSize bytes, fixed at construction, so callers
// must not ask for more. The block freed last is handed out first.
void* MemHeapPseudoUniform::Allocate(uint32_t, size_t)
{
    char* start;
    if (m_pFreeList) {
        void* p = m_pFreeList;
        m_pFreeList = NextFree(p);
        // Clears the link so that the new owner does not find a list pointer in its first word.
        NextFree(p) = nullptr;
        start = BlockStart(p);
    } else {
        start = static_cast<char*>(m_pOsHeap->Alloc(kBlockHeader + m_ObjSize));
        if (!start)
            return nullptr;
    }
    // Set for new and reused blocks alike, since Deallocate accepts only a block whose header
    // names this heap.
    BlockOwner(start) = this;
    CountAllocation(m_ObjSize);
    return start + kBlockHeader;
}

bool MemHeapPseudoUniform::Deallocate(void* block)
{
    // Only an in-use block of this heap is taken: it starts a block of the
    // system heap of the right size, and its header names this heap. A block
    // pushed twice would be handed out to two owners.
    if (!block)
        return false;
    char* start = BlockStart(block);
    size_t size;
    // The order matters: the header is read only after the system heap has confirmed that a block
    // of the right size starts there.
    if (!m_pOsHeap->Size(start, size) || size != kBlockHeader + m_ObjSize || BlockOwner(start) != this)
        return false;
    // Clearing the owner is what makes a second release of the same block fail. The block itself
    // stays allocated in the system heap and waits on the free list.
    BlockOwner(start) = nullptr;
    NextFree(block) = m_pFreeList;
    m_pFreeList = block;
    CountRelease(m_ObjSize);
    return true;
}

void MemHeapPseudoUniform::Dump(std::ostream& os, int indent)
{
    Tabs(os, indent);
    os << "MemHeapPseudoUniform:" << static_cast<const void*>(this) << "\n";
    MemHeap::Dump(os, indent + 1);
}

void MemHeapPseudoUniform::DumpAll(std::ostream& os, int indent)
{
    Tabs(os, indent);
    os << "MemHeapPseudoUniform: " << static_cast<const void*>(this) << "\n";
    Dump(os, indent + 1);
    WriteSizeSummary(os, m_ObjSize, m_ObjType);
}

void MemHeapPseudoUniform::ReportMaxUsage(std::ostream& os, int indent)
{
    Tabs(os, indent);
    os << "MemHeapPseudoUniform:";
    WriteSizeSummary(os, m_ObjSize, m_ObjType);
}

// ---- MemHeapUniform --------------------------------------------------------

MemHeapUniform::MemHeapUniform(int type, size_t size)
    : m_ObjType(type), m_ObjSize(UniformObjectSize(size))
{
}

MemHeapUniform::~MemHeapUniform()
{
    while (m_pFirstPage) {
        MemUniformPage* next = m_pFirstPage->m_pNext;
        // The region's address is kept in the page record, so the region goes before the record.
        MemReleaseRegion(m_pFirstPage->m_pRegion);
        delete m_pFirstPage;
        m_pFirstPage = next;
    }
}

// Builds a page from a record and a reserved region of which only the first step is committed.
// Each failure undoes the steps before it, so the page list changes only on success.
bool MemHeapUniform::AddPage()
{
    // The braces give members not set below, such as m_pFree, a defined starting value.
    auto* page = new (std::nothrow) MemUniformPage{};
    if (!page)
        return false;
    char* region = MemReserveRegion();
    if (!region) {
        delete page;
        return false;
    }
    if (!MemCommit(region, MemCommitStep)) {
        MemReleaseRegion(region);
        delete page;
        return false;
    }
    *reinterpret_cast<MemUniformPage**>(region) = page;
    page->m_pRegion = region;
    page->m_pHeap = this;
    // m_UsedSize marks how far slots have ever been carved out and does not shrink while the page
    // lives; m_InUseSize counts only blocks now handed out. Both include the header, so an empty
    // page has m_InUseSize equal to MemRegionHeader.
    page->m_UsedSize = MemRegionHeader;
    page->m_InUseSize = MemRegionHeader;
    page->m_CommittedSize = MemCommitStep;
    page->m_pPrev = m_pLastPage;
    page->m_pNext = nullptr;
    if (m_pLastPage)
        m_pLastPage->m_pNext = page;
    else
        m_pFirstPage = page;
    // New pages go to the end because Allocate carves fresh slots from the last page only.
    m_pLastPage = page;
    ++m_PageCount;
    return true;
}

// The page must hold no block in use. Its free blocks need no unlinking, as their list lies inside
// the region and disappears with it.
void MemHeapUniform::FreePage(MemUniformPage* page)
{
    if (page->m_pPrev)
        page->m_pPrev->m_pNext = page->m_pNext;
    else
        m_pFirstPage = page->m_pNext;
    if (page->m_pNext)
        page->m_pNext->m_pPrev = page->m_pPrev;
    else
        m_pLastPage = page->m_pPrev;
    --m_PageCount;
    MemReleaseRegion(page->m_pRegion);
    delete page;
}

void* MemHeapUniform::Allocate(uint32_t, size_t)
{
    // An object that cannot fit even an empty region is refused here; otherwise a new page would
    // be added for nothing.
    if (m_ObjSize > MemRegionSize - MemRegionHeader)
        return nullptr;
    void* block = nullptr;
    // Freed blocks on any page are used before fresh space, the earliest page first.
    for (MemUniformPage* page = m_pFirstPage; page; page = page->m_pNext) {
        if (page->m_pFree) {
            block = page->m_pFree;
            page->m_pFree = NextFree(block);
            MarkFree(page, SlotOf(page, block, m_ObjSize), false);
            page->m_InUseSize += static_cast<uint32_t>(m_ObjSize);
            break;
        }
    }
    if (!block) {
        MemUniformPage* page = m_pLastPage;
        // m_UsedSize stays within the region, so the subtraction cannot wrap. A remainder too
        // small for one object is left unused when a page is added.
        if (!page || MemRegionSize - page->m_UsedSize < m_ObjSize) {
            if (!AddPage())
                return nullptr;
            page = m_pLastPage;
        }
        // A loop, because one object may need more than one step. Each step is recorded as soon as
        // it succeeds, so after a failure the next call continues from there.
        while (page->m_CommittedSize - page->m_UsedSize < m_ObjSize) {
            if (!MemCommit(page->m_pRegion + page->m_CommittedSize, MemCommitStep))
                return nullptr;
            page->m_CommittedSize += MemCommitStep;
        }
        block = page->m_pRegion + page->m_UsedSize;
        page->m_UsedSize += static_cast<uint32_t>(m_ObjSize);
        page->m_InUseSize += static_cast<uint32_t>(m_ObjSize);
    }
    // Removes the list link from a reused block, as the pseudo-uniform heap does. Only this first
    // word is cleared; the rest may hold the previous owner's data.
    NextFree(block) = nullptr;
    CountAllocation(m_ObjSize);
    return block;
}

bool MemHeapUniform::Deallocate(void* block)
{
    // The block's region must be one of this heap's pages and the block one
    // of the page's slots; anything else is refused without touching it. A
    // region is read only once the system confirms it is a reserved region,
    // whose first word then leads to its page record.
    auto addr = reinterpret_cast<uintptr_t>(block);
    // Clearing the low address bits leads from a block to the start of its region. This needs
    // MemRegionSize to be a power of two and regions to be aligned to it.
    char* region = reinterpret_cast<char*>(addr & ~uintptr_t(MemRegionSize - 1));
    if (!MemIsReservedRegion(region))
        return false;
    MemUniformPage* page = *reinterpret_cast<MemUniformPage**>(region);
    // The heap test refuses blocks of other uniform heaps, and the region test confirms that the
    // record found really describes this region.
    if (!page || page->m_pHeap != this || page->m_pRegion != region)
        return false;
    uintptr_t offset = addr - reinterpret_cast<uintptr_t>(region);
    // Space past m_UsedSize was never handed out, and an offset that is no multiple of the object
    // size points into the middle of a block.
    if (offset < MemRegionHeader || offset >= page->m_UsedSize ||
        (offset - MemRegionHeader) % m_ObjSize != 0)
        return false;
    // A block already on the free list is refused: taking it twice would
    // hand it out twice and drop the page while blocks are still in use.
    const uint32_t slot = SlotOf(page, block, m_ObjSize);
    if (IsMarkedFree(page, slot))
        return false;

    MarkFree(page, slot, true);
    NextFree(block) = page->m_pFree;
    page->m_pFree = block;
    page->m_InUseSize -= static_cast<uint32_t>(m_ObjSize);
    CountRelease(m_ObjSize);
    // FreePage deletes the record and releases the region, so neither page nor block may be used
    // after it. The last remaining page is kept even when empty, ready for the next Allocate.
    if (page->m_InUseSize <= MemRegionHeader && m_PageCount > 1)
        FreePage(page);
    return true;
}

void MemHeapUniform::Dump(std::ostream& os, int indent)
{
    Tabs(os, indent);
    os << "MemHeapUniform: " << static_cast<const void*>(this) << "\n";
    MemHeap::Dump(os, indent + 1);
    Tabs(os, indent + 1);
    os << "Object Type = ";
    WriteType(os, m_ObjType);
    os << "\n";
    Tabs(os, indent + 1);
    os << "Page Count = " << m_PageCount << "\n";
    Tabs(os, indent + 1);
    os << "Alloc Size = " << m_ObjSize << "\n";
}

void MemHeapUniform::DumpAll(std::ostream& os, int indent)
{
    Tabs(os, indent);
    os << "MemHeapUniform: " << static_cast<const void*>(this) << "\n";
    Dump(os, indent + 1);
    WriteSizeSummary(os, m_ObjSize, m_ObjType);
    for (MemUniformPage* p = m_pFirstPage; p; p = p->m_pNext) {
        Tabs(os, indent + 1);
        os << "Page:" << static_cast<const void*>(p) << "\n";
        const int in = indent + 2;
        Tabs(os, in);
        os << "m_UsedSize = " << p->m_UsedSize << "\n";
        Tabs(os, in);
        os << "m_InUseSize = " << p->m_InUseSize << "\n";
        Tabs(os, in);
        os << "m_CommittedSize = " << p->m_CommittedSize << "\n";
        Tabs(os, in);
        os << "m_pPrev = " << static_cast<const void*>(p->m_pPrev) << "\n";
        Tabs(os, in);
        os << "m_pNext = " << static_cast<const void*>(p->m_pNext) << "\n";
        Tabs(os, in);
        os << "m_pFree = " << p->m_pFree << "\n";
        Tabs(os, in);
        os << "m_pInUse = " << p->m_pInUse << "\n";
    }
}

int MemHeapUniform::ReportLeaks(std::ostream&, int) { return 0; }

void MemHeapUniform::ReportMaxUsage(std::ostream& os, int indent)
{
    Tabs(os, indent);
    os << "MemHeapUniform:";
    WriteSizeSummary(os, m_ObjSize, m_ObjType);
}

// ---- MemHeapMgr ------------------------------------------------------------

namespace {

// The process-wide manager: the default heap heads the circular list.
struct MgrState {
    // Runs on the process heap. It is a member of this state, not a separately allocated object,
    // so DeleteHeap refuses it.
    MemHeapMixedType defaultHeap{false};
    // Advanced by allocations and releases alike, so it numbers calls rather than blocks.
    uint32_t lastHandle = 0;
    uint32_t stopAtHandle = 0;
    MemHeapMgr::StopAtFunc stopAtFunc = nullptr;
    int heapCount = 0;  // listed heaps besides the default heap

    ~MgrState()
    {
        // Listed heaps go first, in creation order; the default heap leaves
        // its blocks with the process heap.
        while (heapCount > 0)
            MemHeapMgr::DeleteHeap(FirstListed());
    }
    MemHeap* FirstListed();
};

MgrState& Mgr()
{
    // Built on first use, so static objects elsewhere that allocate before kMgrBuilt is
    // initialised still find a working manager.
    static MgrState state;
    return state;
}

// Built when the library loads, before any exported function runs.
[[maybe_unused]] const bool kMgrBuilt = (Mgr(), true);

}  // namespace

// Friend access to the list links goes through these two helpers.
struct MemHeapList {
    static MemHeap* Next(MemHeap* h) { return h->m_pNext; }
    // Inserting before the head puts the heap at the end of the circle, so walks visit heaps in
    // creation order. The head's old m_pPrev is needed for the first three links and is replaced
    // last.
    static void Append(MemHeap* head, MemHeap* h)
    {
        h->m_pPrev = head->m_pPrev;
        h->m_pNext = head;
        head->m_pPrev->m_pNext = h;
        head->m_pPrev = h;
    }
    static void Unlink(MemHeap* h)
    {
        h->m_pPrev->m_pNext = h->m_pNext;
        h->m_pNext->m_pPrev = h->m_pPrev;
        // A heap linked to itself counts as unlisted, the same state the MemHeap constructor sets
        // up; DeleteHeap tests for it.
        h->m_pPrev = h->m_pNext = h;
    }
};

// With no listed heap this is the default heap itself, so check heapCount before using the result.
MemHeap* MgrState::FirstListed() { return MemHeapList::Next(&defaultHeap); }

namespace {

template <class Heap>
Heap* Listed(Heap* heap)
{
    // Passing null through lets the New functions hand over a failed creation and return the
    // result directly.
    if (!heap)
        return nullptr;
    MemHeapList::Append(&Mgr().defaultHeap, heap);
    ++Mgr().heapCount;
    return heap;
}

template <class Fn>
void ForEachHeap(Fn fn)
{
    MemHeap* head = &Mgr().defaultHeap;
    MemHeap* h = head;
    // The test comes last because the head is visited too. fn must not delete the heap it is
    // given, as its link is read afterwards.
    do {
        fn(h);
        h = MemHeapList::Next(h);
    } while (h != head);
}

void WriteSummary(std::ostream& os, int indent)
{
    MgrState& m = Mgr();
    Tabs(os, indent);
    os << "Total Usage = " << MemHeapMgr::GetTotalUsage() << "\n";
    Tabs(os, indent);
    // The default heap is not part of heapCount, hence the 1.
    os << "Total Heaps = " << m.heapCount + 1 << "\n";
    Tabs(os, indent);
    os << "Last MemHandle = " << m.lastHandle << "\n";
    Tabs(os, indent);
    os << "m_StopAt Handle = " << m.stopAtHandle << "\n";
    Tabs(os, indent);
    os << "m_StopAt Function = " << reinterpret_cast<const void*>(m.stopAtFunc) << "\n";
}

// The inner block closes the log before std::exit, which does not destroy local objects; buffered
// text could be lost otherwise. If the log cannot be opened, the process ends without a report.
[[noreturn]] void LowMemory()
{
    {
        std::ofstream log("LowMem.log", std::ios::out | std::ios::trunc);
        if (log)
            MemHeapMgr::WriteLowMemoryReport(log);
    }
    std::exit(1);
}

}  // namespace

MemHeapMixedType* MemHeapMgr::NewMixedTypeHeap(bool isPrivate)
{
    auto* heap = new (std::nothrow) MemHeapMixedType(isPrivate);
    // The object may exist while its system heap does not; it is then deleted and the caller gets
    // null.
    if (heap && !heap->m_pOsHeap) {
        delete heap;
        heap = nullptr;
    }
    return Listed(heap);
}

MemHeapPseudoUniform* MemHeapMgr::NewPseudoUniformHeap(int type, size_t size, bool isPrivate)
{
    auto* heap = new (std::nothrow) MemHeapPseudoUniform(type, size, isPrivate);
    if (heap && !heap->m_pOsHeap) {
        delete heap;
        heap = nullptr;
    }
    return Listed(heap);
}

MemHeapUniform* MemHeapMgr::NewUniformHeap(int type, size_t size)
{
    auto* heap = new (std::nothrow) MemHeapUniform(type, size);
    // The first page is added at once, so a uniform heap that cannot get one is never listed, and
    // with Deallocate keeping the last page the heap has at least one throughout.
    if (heap && !heap->AddPage()) {
        delete heap;
        heap = nullptr;
    }
    return Listed(heap);
}

void MemHeapMgr::DeleteHeap(MemHeap* heap)
{
    if (!heap || heap == &Mgr().defaultHeap)
        return;
    // Only a heap that is in the list is unlinked and counted down. Unlinking comes before the
    // delete, as it writes to the neighbours through this heap's links.
    if (MemHeapList::Next(heap) != heap) {
        MemHeapList::Unlink(heap);
        --Mgr().heapCount;
    }
    delete heap;
}

// Does not return null: when the heap refuses, LowMemory writes its report and ends the process.
// This also covers an object too large for a uniform heap.
void* MemHeapMgr::Allocate(size_t size, MemHeap* heap)
{
    MgrState& m = Mgr();
    ++m.lastHandle;
    if (!heap)
        heap = &m.defaultHeap;
    void* block = heap->Allocate(m.lastHandle, size);
    if (!block)
        LowMemory();
    return block;
}

// The heap must be the one the block came from, null meaning the default heap as in Allocate. A
// refused block gives false and the process goes on.
bool MemHeapMgr::Deallocate(void* block, MemHeap* heap)
{
    MgrState& m = Mgr();
    ++m.lastHandle;
    if (!heap)
        heap = &m.defaultHeap;
    return heap->Deallocate(block);
}

uint32_t MemHeapMgr::GetTotalUsage()
{
    uint32_t total = 0;
    ForEachHeap([&](MemHeap* h) { total += h->GetTotalUsage(); });
    return total;
}

void MemHeapMgr::TimeStamp(std::ostream& os, const char* text)
{
    std::time_t now = std::time(nullptr);
    // ctime's form ("Mon Dec 14 08:11:43 2026\n"), into a buffer of our own.
    char buf[64];
    // ctime_r needs at least 26 bytes and returns null for a time it cannot express; then only the
    // caption is written, without the line end that ctime's text brings.
    if (!ctime_r(&now, buf))
        buf[0] = '\0';
    os << text << " " << buf;
}

void MemHeapMgr::Dump(std::ostream& os, int indent)
{
    TimeStamp(os, "Talmira Memory Usage Log:");
    Tabs(os, indent);
    os << "MemHeapMgr:" << "\n";
    WriteSummary(os, indent + 1);
    ForEachHeap([&](MemHeap* h) { h->Dump(os, indent + 1); });
}

bool MemHeapMgr::HaveLeaks()
{
    bool leaks = false;
    // Any usage still counted is taken as a leak, the default heap's included, so a GmString that
    // still holds a buffer makes this true.
    ForEachHeap([&](MemHeap* h) { leaks = leaks || h->GetTotalUsage() > 0; });
    return leaks;
}

int MemHeapMgr::ReportLeaks(std::ostream& os, int indent)
{
    TimeStamp(os, "Talmira Memory Usage Log:");
    if (!HaveLeaks()) {
        Tabs(os, indent);
        os << "No memory leaks detected" << "\n";
        return 0;
    }
    int n = 0;
    // n adds up what the heaps return, not the bytes or blocks still in use.
    ForEachHeap([&](MemHeap* h) { n += h->ReportLeaks(os, indent + 1); });
    Tabs(os, indent);
    os << "*** Leaks detected: " << n << " ***" << "\n";
    return n;
}

void MemHeapMgr::ReportMaxUsage(std::ostream& os, int indent)
{
    Tabs(os, indent);
    TimeStamp(os, "Maximum Memory Usage by Heap:");
    ForEachHeap([&](MemHeap* h) { h->ReportMaxUsage(os, indent + 1); });
}

void MemHeapMgr::SetStopAt(uint32_t handle) { Mgr().stopAtHandle = handle; }

void MemHeapMgr::SetStopAtFunction(uint32_t handle, StopAtFunc func)
{
    Mgr().stopAtHandle = handle;
    Mgr().stopAtFunc = func;
}

// Applies to one heap only; others go on printing type numbers until they get a function of their
// own.
void MemHeapMgr::SetObjTypeNameFunc(MemHeap::TypeNameFunc func, MemHeap* heap)
{
    (heap ? heap : &Mgr().defaultHeap)->m_pTypeNameFunc = func;
}

MemHeap* MemHeapMgr::GetDefaultHeap() { return &Mgr().defaultHeap; }

uint32_t MemHeapMgr::GetLastHandle() { return Mgr().lastHandle; }

int MemHeapMgr::GetHeapCount() { return Mgr().heapCount; }

// LowMemory calls this when an allocation has just failed. A type-name function runs from here
// too, so it must not allocate through the manager, as another failure would enter LowMemory
// again.
void MemHeapMgr::WriteLowMemoryReport(std::ostream& os)
{
    WriteSummary(os, 0);
    ForEachHeap([&](MemHeap* h) { h->DumpAll(os, 0); });
}
