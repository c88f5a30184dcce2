// The record arena: reservation, 64 KB commits, references and pages.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "sysarena.h"

// Exercises the record arena through its static calls, which hand out zeroed blocks in 64 KB units
// and name them by 32-bit references. A reference is a byte offset from the arena's base, so it
// converts to an address and back, and 0 stands for no block. The arena is one state shared by the
// whole process, so blocks are freed before a test ends, and no test may count on where its blocks
// land unless it has just released the range.
TEST(Arena, ReservesAtMost2GBAlignedTo64KB)
{
    ASSERT_TRUE(SYS_Arena::Reserve());
    EXPECT_LE(SYS_Arena::ReservedSize(), SYS_Arena::kMaxSize);
    EXPECT_GE(SYS_Arena::ReservedSize(), 64ull * SYS_Arena::kUnit);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(SYS_Arena::Base()) % SYS_Arena::kUnit, 0u);
}

TEST(Arena, BlocksAreWholeUnitsZeroedAndNeverInTheFirstUnit)
{
    struct Case {
        uint64_t request, units;
    } cases[] = {{1, 1}, {65536, 1}, {65537, 2}, {200000, 4}, {0, 1}};
    // Requests round up to whole units: 65537 bytes need 2, 200000 bytes need 4 (3 units hold
    // 196608), and a request for 0 bytes still gets 1.
    for (const Case& c : cases) {
        SYS_Ref r = SYS_Arena::Allocate(c.request);
        ASSERT_NE(r, 0u) << c.request;
        EXPECT_GE(r, SYS_Arena::kUnit);
        EXPECT_EQ(r % SYS_Arena::kUnit, 0u);
        EXPECT_EQ(r & 0x80000000u, 0u);
        EXPECT_EQ(SYS_Arena::BlockSize(r), c.units * SYS_Arena::kUnit) << c.request;
        unsigned char* p = static_cast<unsigned char*>(SYS_Arena::ToAddress(r));
        // A step of 4093 is just below 4096, so every 4 KB page of the block is sampled at least
        // once without reading each byte.
        for (uint64_t i = 0; i < c.units * SYS_Arena::kUnit; i += 4093)
            ASSERT_EQ(p[i], 0) << i;
        // Dirtying the whole block before freeing it gives the zero check after the loop something
        // to catch if the memory is handed out again.
        std::memset(p, 0xAB, c.units * SYS_Arena::kUnit);
        EXPECT_EQ(SYS_Arena::Free(r), 1);
    }
    // Freed memory comes back zero-filled.
    SYS_Ref again = SYS_Arena::Allocate(1);
    EXPECT_EQ(static_cast<unsigned char*>(SYS_Arena::ToAddress(again))[100], 0);
    EXPECT_EQ(SYS_Arena::Free(again), 1);
}

TEST(Arena, ReferencesSurviveLaterCommits)
{
    std::vector<SYS_Ref> refs;
    std::vector<void*> addrs;
    for (int i = 0; i < 200; ++i) {
        // Sizes cycle through 1, 65537 and 131073 bytes, which take 1, 2 and 3 units, so the 200
        // blocks commit 399 units in all.
        SYS_Ref r = SYS_Arena::Allocate(1 + (i % 3) * SYS_Arena::kUnit);
        ASSERT_NE(r, 0u);
        int* p = static_cast<int*>(SYS_Arena::ToAddress(r));
        p[0] = i;
        // Each block carries its index and its own reference, so the second pass can tell an
        // overwritten or moved block from an intact one.
        p[1] = static_cast<int>(r);
        refs.push_back(r);
        addrs.push_back(p);
    }
    for (size_t i = 0; i < refs.size(); ++i) {
        EXPECT_EQ(SYS_Arena::ToAddress(refs[i]), addrs[i]);
        const int* p = static_cast<const int*>(SYS_Arena::ToAddress(refs[i]));
        EXPECT_EQ(p[0], static_cast<int>(i));
        EXPECT_EQ(SYS_Arena::ToRef(p), refs[i]);
    }
    for (SYS_Ref r : refs)
        EXPECT_EQ(SYS_Arena::Free(r), 1);
}

TEST(Arena, PageOfAnyReferenceIsItsUnit)
{
    SYS_Ref big = SYS_Arena::Allocate(3 * SYS_Arena::kUnit);
    ASSERT_NE(big, 0u);
    char* base = static_cast<char*>(SYS_Arena::ToAddress(big));
    std::mt19937 rng(5);
    std::uniform_int_distribution<uint32_t> off(0, 3 * SYS_Arena::kUnit - 1);
    for (int i = 0; i < 1000; ++i) {
        uint32_t o = off(rng);
        SYS_Ref r = SYS_Arena::ToRef(base + o);
        EXPECT_EQ(r, big + o);
        SYS_Ref page = SYS_Arena::PageOf(r);
        // Clearing the low 16 bits gives the unit: offset 0x1ABCD lies in the page at big +
        // 0x10000.
        EXPECT_EQ(page, big + (o & 0xFFFF0000u));
        // The page found from the address by masking is the page of the reference.
        uintptr_t masked = reinterpret_cast<uintptr_t>(base + o) & ~static_cast<uintptr_t>(0xFFFF);
        EXPECT_EQ(SYS_Arena::ToAddress(page), reinterpret_cast<void*>(masked));
    }
    EXPECT_EQ(SYS_Arena::Free(big), 1);
}

TEST(Arena, FreedRunsMergeAndAreReused)
{
    SYS_Ref a = SYS_Arena::Allocate(1), b = SYS_Arena::Allocate(1), c = SYS_Arena::Allocate(1);
    SYS_Ref guard = SYS_Arena::Allocate(1);
    ASSERT_TRUE(a && b && c && guard);
    uint64_t before = SYS_Arena::CommittedSize();
    // b goes last, so its release has to join free runs on both sides; guard stays allocated
    // meanwhile.
    EXPECT_EQ(SYS_Arena::Free(a), 1);
    EXPECT_EQ(SYS_Arena::Free(c), 1);
    EXPECT_EQ(SYS_Arena::Free(b), 1);
    EXPECT_EQ(SYS_Arena::CommittedSize(), before - 3 * SYS_Arena::kUnit);
    // Three separate calls need not return neighbours, for instance when there are holes from
    // earlier blocks, so the reuse check runs just for adjacent ones.
    if (b == a + SYS_Arena::kUnit && c == b + SYS_Arena::kUnit) {
        // The three neighbours merged into one run that takes a 3-unit block.
        SYS_Ref three = SYS_Arena::Allocate(3 * SYS_Arena::kUnit);
        EXPECT_EQ(three, a);
        EXPECT_EQ(SYS_Arena::Free(three), 1);
    }
    EXPECT_EQ(SYS_Arena::Free(guard), 1);
}

TEST(Arena, BadReferencesAndForeignAddressesAreRefused)
{
    // Two units are taken so that r + kUnit is a well-aligned reference that still isn't the start
    // of a block.
    SYS_Ref r = SYS_Arena::Allocate(2 * SYS_Arena::kUnit);
    ASSERT_NE(r, 0u);
    EXPECT_EQ(SYS_Arena::Free(r + 8), 0);                    // not the start of a block
    EXPECT_EQ(SYS_Arena::Free(r + SYS_Arena::kUnit), 0);     // inside a block
    EXPECT_EQ(SYS_Arena::BlockSize(r + SYS_Arena::kUnit), 0u);
    EXPECT_EQ(SYS_Arena::Free(r), 1);
    EXPECT_EQ(SYS_Arena::Free(r), 0);                        // twice
    EXPECT_EQ(SYS_Arena::ToAddress(0), nullptr);
    EXPECT_EQ(SYS_Arena::ToAddress(0xFFFFFFF0u), nullptr);   // beyond 2 GB
    EXPECT_EQ(SYS_Arena::ToRef(nullptr), 0u);
}

// An address outside the range is never cut to 32 bits: one whose low 32
// bits would look like a good reference gives 0.
TEST(Arena, NoAddressOutsideTheArenaIsTruncated)
{
    uintptr_t base = reinterpret_cast<uintptr_t>(SYS_Arena::Base());
    auto heap = std::make_unique<int>(7);
    int local = 0;
    // Built as integers because these addresses are compared and converted but not dereferenced;
    // the shift by 32 needs a 64-bit uintptr_t.
    const uintptr_t outside[] = {
        base + (uintptr_t{1} << 32) + 0x20000,  // above, aliasing offset 0x20000
        base + SYS_Arena::ReservedSize(),       // one past the end
        base + SYS_Arena::ReservedSize() + 0x10000,
        base - 0x10000,                          // below
        base,                                    // the never-used first unit
        base + 0x100,
        reinterpret_cast<uintptr_t>(heap.get()),
        reinterpret_cast<uintptr_t>(&local),
    };
    for (uintptr_t p : outside) {
        EXPECT_FALSE(SYS_Arena::Contains(reinterpret_cast<void*>(p))) << std::hex << p;
        EXPECT_EQ(SYS_Arena::ToRef(reinterpret_cast<void*>(p)), 0u) << std::hex << p;
        SYS_ArenaPtr<int> ap(reinterpret_cast<int*>(p));
        EXPECT_EQ(ap.Ref(), 0u);
        EXPECT_EQ(ap.Get(), nullptr);
    }
}

TEST(Arena, TypedReferenceIsFourBytes)
{
    static_assert(sizeof(SYS_ArenaPtr<double>) == 4);
    SYS_Ref r = SYS_Arena::Allocate(1);
    ASSERT_NE(r, 0u);
    double* d = static_cast<double*>(SYS_Arena::ToAddress(r)) + 10;
    SYS_ArenaPtr<double> p = d;
    // Ten doubles of 8 bytes put d 80 bytes into the block; the typed reference counts bytes, not
    // elements.
    EXPECT_EQ(p.Ref(), r + 80);
    *p = 2.5;
    EXPECT_EQ(*d, 2.5);
    EXPECT_EQ(SYS_ArenaPtr<double>::FromRef(r + 80).Get(), d);
    EXPECT_EQ(SYS_Arena::Free(r), 1);
}

TEST(Arena, ReleaseGivesTheRangeBackAndAllocationReservesAgain)
{
    SYS_Ref r = SYS_Arena::Allocate(1);
    ASSERT_NE(r, 0u);
    // r is not freed first: Release drops the whole range, so the old reference must stop
    // resolving.
    SYS_Arena::Release();
    EXPECT_FALSE(SYS_Arena::IsReserved());
    EXPECT_EQ(SYS_Arena::ToAddress(r), nullptr);
    EXPECT_EQ(SYS_Arena::CommittedSize(), 0u);
    SYS_Ref again = SYS_Arena::Allocate(1);
    EXPECT_TRUE(SYS_Arena::IsReserved());
    EXPECT_EQ(again, SYS_Arena::kUnit);  // a fresh range starts after the unused first unit
    EXPECT_EQ(SYS_Arena::Free(again), 1);
}
