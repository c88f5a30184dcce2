// The system memory under the heap manager: a heap of any-size blocks that
// knows each block's size (a private heap, or the one process heap), and
// 64 KB regions of address space reserved without access and committed in
// steps.
#pragma once

#include <cstddef>
#include <unordered_map>

class MemOsHeap {
public:
    MemOsHeap() = default;
    MemOsHeap(const MemOsHeap&) = delete;
    MemOsHeap& operator=(const MemOsHeap&) = delete;
    // Frees every block still in the heap.
    ~MemOsHeap();

    // The process heap: shared by every non-private heap, never destroyed.
    static MemOsHeap* Process();

    // Zero-filled; null when memory is out.
    void* Alloc(size_t size);
    // False for a block this heap did not hand out.
    bool Size(void* block, size_t& size) const;
    bool Free(void* block);

private:
    std::unordered_map<void*, size_t> m_blocks;
};

// Reserves 64 KB at a 64 KB boundary, no access; null on failure.
char* MemReserveRegion();
// True when region is the start of a region reserved and not yet released
// (constant time; the address is not touched).
bool MemIsReservedRegion(const char* region);
// Makes [at, at + size) readable and writable; false when refused.
bool MemCommit(char* at, size_t size);
void MemReleaseRegion(char* region);
