// The record arena: a reserved, initially inaccessible address range whose
// 64 KB units are made readable and writable when a block is allocated and
// returned to the system when it is freed. Free runs of units are kept in
// address order and merged, and the untouched tail above the highest block
// is handed out last.
#include <sys/mman.h>

#include <map>
#include <mutex>

#include "sysarena.h"
#include "ssm.h"

namespace {

struct Arena {
    std::mutex lock;
    char* mapping = nullptr;    // what mmap returned, for munmap
    uint64_t mappingSize = 0;
    uint32_t highUnit = 1;      // first unit never handed out yet; unit 0 stays unused
    uint64_t committed = 0;
    std::map<uint32_t, uint32_t> freeRuns;  // first unit -> unit count
    std::map<uint32_t, uint32_t> blocks;    // first unit of a live block -> unit count
};

Arena& arena()
{
    static Arena a;
    return a;
}

void report(const char* message, int line)
{
    if (!SSM_AssertFailed(message, "sys/sysarena", line, static_cast<SSM_FailureType>(2), 0))
        SSM_Throw();
}

// Sets base and size (the arena's) on success.
int reserve_locked(Arena& a, uint64_t bytes, char*& base, uint64_t& size)
{
    if (base)
        return 1;
    if (bytes > SYS_Arena::kMaxSize)
        bytes = SYS_Arena::kMaxSize;
    bytes &= ~static_cast<uint64_t>(SYS_Arena::kUnit - 1);
    for (; bytes >= 2ull * SYS_Arena::kUnit; bytes /= 2) {
        bytes &= ~static_cast<uint64_t>(SYS_Arena::kUnit - 1);
        // One extra unit so that the base can be aligned to 64 KB.
        uint64_t total = bytes + SYS_Arena::kUnit;
        void* p = mmap(nullptr, total, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p == MAP_FAILED)
            continue;
        uintptr_t start = reinterpret_cast<uintptr_t>(p);
        uintptr_t aligned = (start + SYS_Arena::kUnit - 1) & ~static_cast<uintptr_t>(SYS_Arena::kUnit - 1);
        a.mapping = static_cast<char*>(p);
        a.mappingSize = total;
        base = reinterpret_cast<char*>(aligned);
        size = bytes;
        a.highUnit = 1;
        a.committed = 0;
        return 1;
    }
    report("Record arena cannot be reserved", __LINE__);
    return 0;
}

uint32_t units_for(uint64_t bytes)
{
    if (bytes == 0)
        bytes = 1;
    return static_cast<uint32_t>((bytes - 1) / SYS_Arena::kUnit + 1);
}

}  // namespace

char* SYS_Arena::base_ = nullptr;
uint64_t SYS_Arena::size_ = 0;

int SYS_Arena::Reserve(uint64_t bytes)
{
    Arena& a = arena();
    std::lock_guard<std::mutex> g(a.lock);
    return reserve_locked(a, bytes, base_, size_);
}

void SYS_Arena::Release()
{
    Arena& a = arena();
    std::lock_guard<std::mutex> g(a.lock);
    if (!base_)
        return;
    munmap(a.mapping, a.mappingSize);
    base_ = a.mapping = nullptr;
    size_ = a.mappingSize = 0;
    a.highUnit = 1;
    a.committed = 0;
    a.freeRuns.clear();
    a.blocks.clear();
}

int SYS_Arena::IsReserved()
{
    return base_ != nullptr;
}

SYS_Ref SYS_Arena::Allocate(uint64_t bytes)
{
    Arena& a = arena();
    std::lock_guard<std::mutex> g(a.lock);
    if (!reserve_locked(a, kMaxSize, base_, size_))
        return 0;
    if (bytes > size_) {
        report("Record arena block too large", __LINE__);
        return 0;
    }
    uint32_t n = units_for(bytes);
    uint32_t first = 0;
    for (auto it = a.freeRuns.begin(); it != a.freeRuns.end(); ++it) {
        if (it->second >= n) {
            first = it->first;
            uint32_t rest = it->second - n;
            a.freeRuns.erase(it);
            if (rest)
                a.freeRuns[first + n] = rest;
            break;
        }
    }
    if (!first) {
        uint64_t totalUnits = size_ / kUnit;
        if (a.highUnit + static_cast<uint64_t>(n) > totalUnits) {
            report("Record arena exhausted", __LINE__);
            return 0;
        }
        first = a.highUnit;
        a.highUnit += n;
    }
    char* p = base_ + static_cast<uint64_t>(first) * kUnit;
    uint64_t len = static_cast<uint64_t>(n) * kUnit;
    if (mprotect(p, len, PROT_READ | PROT_WRITE) != 0) {
        // Give the units back as they were.
        a.freeRuns[first] = n;
        report("Record arena cannot commit memory", __LINE__);
        return 0;
    }
    a.blocks[first] = n;
    a.committed += len;
    return static_cast<SYS_Ref>(static_cast<uint64_t>(first) * kUnit);
}

int SYS_Arena::Free(SYS_Ref ref)
{
    Arena& a = arena();
    std::lock_guard<std::mutex> g(a.lock);
    auto it = (ref & (kUnit - 1)) ? a.blocks.end() : a.blocks.find(ref / kUnit);
    if (!base_ || it == a.blocks.end()) {
        report("Record arena: no block at this reference", __LINE__);
        return 0;
    }
    uint32_t first = it->first, n = it->second;
    a.blocks.erase(it);
    char* p = base_ + static_cast<uint64_t>(first) * kUnit;
    uint64_t len = static_cast<uint64_t>(n) * kUnit;
    // Drop the contents (the next commit reads zeros) and the access.
    madvise(p, len, MADV_DONTNEED);
    mprotect(p, len, PROT_NONE);
    a.committed -= len;

    // Merge with the neighbouring free runs.
    auto next = a.freeRuns.lower_bound(first);
    if (next != a.freeRuns.end() && next->first == first + n) {
        n += next->second;
        next = a.freeRuns.erase(next);
    }
    if (next != a.freeRuns.begin()) {
        auto prev = std::prev(next);
        if (prev->first + prev->second == first) {
            first = prev->first;
            n += prev->second;
            a.freeRuns.erase(prev);
        }
    }
    if (first + n == a.highUnit)
        a.highUnit = first;
    else
        a.freeRuns[first] = n;
    return 1;
}

uint64_t SYS_Arena::BlockSize(SYS_Ref ref)
{
    Arena& a = arena();
    std::lock_guard<std::mutex> g(a.lock);
    if (ref & (kUnit - 1))
        return 0;
    auto it = a.blocks.find(ref / kUnit);
    return it == a.blocks.end() ? 0 : static_cast<uint64_t>(it->second) * kUnit;
}

void* SYS_Arena::OutOfRange(SYS_Ref)
{
    report("Record arena reference out of range", __LINE__);
    return nullptr;
}

SYS_Ref SYS_Arena::Outside(const void*)
{
    report("Address outside the record arena", __LINE__);
    return 0;
}

uint64_t SYS_Arena::CommittedSize()
{
    Arena& a = arena();
    std::lock_guard<std::mutex> g(a.lock);
    return a.committed;
}
