// System memory for the heap manager: counted block heaps over the C
// library's allocator and 64 KB regions reserved with mmap.
#include "mem_os.h"
#include "MemHeap.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <unordered_set>
#include <sys/mman.h>
#include <unistd.h>

MemOsHeap::~MemOsHeap()
{
    for (auto& b : m_blocks)
        std::free(b.first);
}

MemOsHeap* MemOsHeap::Process()
{
    static MemOsHeap* heap = new MemOsHeap;
    return heap;
}

void* MemOsHeap::Alloc(size_t size)
{
    void* p = std::calloc(1, size);
    if (!p)
        return nullptr;
    try {
        m_blocks.emplace(p, size);
    } catch (const std::bad_alloc&) {
        std::free(p);
        return nullptr;
    }
    return p;
}

bool MemOsHeap::Size(void* block, size_t& size) const
{
    auto it = m_blocks.find(block);
    if (it == m_blocks.end())
        return false;
    size = it->second;
    return true;
}

bool MemOsHeap::Free(void* block)
{
    auto it = m_blocks.find(block);
    if (it == m_blocks.end())
        return false;
    m_blocks.erase(it);
    std::free(block);
    return true;
}

namespace {

// Every region reserved and not yet released, by address. Kept for the life
// of the process: heaps release their regions during static destruction.
std::unordered_set<uintptr_t>& Reserved()
{
    static auto* regions = new std::unordered_set<uintptr_t>;
    return *regions;
}

}  // namespace

char* MemReserveRegion()
{
    // Reserve twice the size and keep the aligned half.
    const size_t span = 2 * size_t(MemRegionSize);
    void* p = mmap(nullptr, span, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED)
        return nullptr;
    uintptr_t start = reinterpret_cast<uintptr_t>(p);
    uintptr_t aligned = (start + MemRegionSize - 1) & ~uintptr_t(MemRegionSize - 1);
    if (aligned > start)
        munmap(p, aligned - start);
    uintptr_t end = start + span, alignedEnd = aligned + MemRegionSize;
    if (end > alignedEnd)
        munmap(reinterpret_cast<void*>(alignedEnd), end - alignedEnd);
    try {
        Reserved().insert(aligned);
    } catch (const std::bad_alloc&) {
        munmap(reinterpret_cast<void*>(aligned), MemRegionSize);
        return nullptr;
    }
    return reinterpret_cast<char*>(aligned);
}

bool MemIsReservedRegion(const char* region)
{
    return Reserved().count(reinterpret_cast<uintptr_t>(region)) != 0;
}

bool MemCommit(char* at, size_t size)
{
    // The system page may be larger than the commit step: widen to it.
    uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    uintptr_t a = reinterpret_cast<uintptr_t>(at) & ~(page - 1);
    uintptr_t e = (reinterpret_cast<uintptr_t>(at) + size + page - 1) & ~(page - 1);
    return mprotect(reinterpret_cast<void*>(a), e - a, PROT_READ | PROT_WRITE) == 0;
}

void MemReleaseRegion(char* region)
{
    Reserved().erase(reinterpret_cast<uintptr_t>(region));
    munmap(region, MemRegionSize);
}
