// Record arena of the geometry database: one process-wide range of at most
// 2 GB of address space, reserved once and committed in 64 KB units on demand.
// Records inside it refer to each other by 32-bit references (the offset from
// the arena base): 0 is null, the first 64 KB unit is never handed out, the
// page of a reference is ref & 0xFFFF0000 and bit 31 stays free for marks.
#pragma once

#include <cstddef>
#include <cstdint>

typedef uint32_t SYS_Ref;

class SYS_Arena {
public:
    static constexpr uint32_t kUnit = 0x10000;           // commit and page unit, 64 KB
    static constexpr uint32_t kPageMask = 0xFFFF0000u;   // page of a reference
    static constexpr uint64_t kMaxSize = 0x80000000ull;  // 2 GB: bit 31 never part of a reference

    // Reserves the range (normally on first use; at most `bytes`, rounded to
    // 64 KB, halved while the system refuses). Returns 1 when reserved.
    static int Reserve(uint64_t bytes = kMaxSize);
    // Gives the whole range back to the system; every reference dies.
    static void Release();
    static int IsReserved();

    // Commits a block of n bytes raised to a multiple of 64 KB, zero-filled
    // and aligned to 64 KB; 0 when the arena is full.
    static SYS_Ref Allocate(uint64_t bytes);
    // Decommits a block made by Allocate; 0 for a reference that is not the
    // start of such a block.
    static int Free(SYS_Ref ref);
    // Bytes of the block starting at ref, 0 when ref starts no block.
    static uint64_t BlockSize(SYS_Ref ref);

    // Reference <-> address. A reference beyond the range, and an address
    // outside it, are reported and answer null and 0: an address is never cut
    // to 32 bits.
    static void* ToAddress(SYS_Ref ref)
    {
        if (ref == 0)
            return nullptr;
        return ref < size_ ? base_ + ref : OutOfRange(ref);
    }
    static SYS_Ref ToRef(const void* address)
    {
        if (!address)
            return 0;
        return Contains(address) ? static_cast<SYS_Ref>(static_cast<const char*>(address) - base_) : Outside(address);
    }
    // True for addresses that references can name (the first unit excluded).
    static int Contains(const void* address)
    {
        uintptr_t p = reinterpret_cast<uintptr_t>(address), b = reinterpret_cast<uintptr_t>(base_);
        return base_ && p >= b + kUnit && p - b < size_;
    }
    static SYS_Ref PageOf(SYS_Ref ref) { return ref & kPageMask; }

    // Base and reserved size; committed bytes of all live blocks.
    static char* Base() { return base_; }
    static uint64_t ReservedSize() { return size_; }
    static uint64_t CommittedSize();

private:
    static void* OutOfRange(SYS_Ref ref);
    static SYS_Ref Outside(const void* address);

    static char* base_;     // 64 KB aligned; null while nothing is reserved
    static uint64_t size_;  // reserved bytes
};

// A 32-bit arena reference typed like a pointer, for links inside records.
template <class T>
class SYS_ArenaPtr {
public:
    SYS_ArenaPtr() = default;
    SYS_ArenaPtr(T* p) : ref_(SYS_Arena::ToRef(p)) {}
    SYS_ArenaPtr& operator=(T* p)
    {
        ref_ = SYS_Arena::ToRef(p);
        return *this;
    }
    static SYS_ArenaPtr FromRef(SYS_Ref r)
    {
        SYS_ArenaPtr p;
        p.ref_ = r;
        return p;
    }

    T* Get() const { return static_cast<T*>(SYS_Arena::ToAddress(ref_)); }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    SYS_Ref Ref() const { return ref_; }

private:
    SYS_Ref ref_ = 0;
};
