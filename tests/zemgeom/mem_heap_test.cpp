#include "MemHeap.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

uintptr_t Addr(const void* p) { return reinterpret_cast<uintptr_t>(p); }

TEST(MemHeapMgr, DefaultHeapCountsEveryCall)
{
    uint32_t usage = MemHeapMgr::GetTotalUsage();
    uint32_t handle = MemHeapMgr::GetLastHandle();
    void* p = MemHeapMgr::Allocate(10, nullptr);
    EXPECT_EQ(MemHeapMgr::GetTotalUsage(), usage + 10);
    EXPECT_TRUE(MemHeapMgr::HaveLeaks());
    EXPECT_EQ(static_cast<const char*>(p)[9], 0);  // zero-filled
    EXPECT_TRUE(MemHeapMgr::Deallocate(p, nullptr));
    EXPECT_EQ(MemHeapMgr::GetTotalUsage(), usage);
    EXPECT_EQ(MemHeapMgr::GetLastHandle(), handle + 2);

    void* one = MemHeapMgr::Allocate(1);
    EXPECT_EQ(MemHeapMgr::GetTotalUsage(), usage + 4);
    MemHeapMgr::Deallocate(one);
}

TEST(MemHeapMgr, RefusedBlocksLeaveCountersAlone)
{
    MemHeapMixedType* priv = MemHeapMgr::NewMixedTypeHeap(true);
    ASSERT_NE(priv, nullptr);
    void* p = MemHeapMgr::Allocate(100, priv);
    int local = 0;
    EXPECT_FALSE(MemHeapMgr::Deallocate(&local, priv));
    EXPECT_FALSE(MemHeapMgr::Deallocate(p, nullptr));  // not the default heap's
    EXPECT_EQ(priv->GetTotalUsage(), 100u);
    EXPECT_EQ(priv->GetMaxUsage(), 100u);
    EXPECT_TRUE(MemHeapMgr::Deallocate(p, priv));
    EXPECT_FALSE(MemHeapMgr::Deallocate(p, priv));  // already released
    EXPECT_EQ(priv->GetTotalUsage(), 0u);
    EXPECT_EQ(priv->GetMaxObjCount(), 1);
    // A private heap takes its remaining blocks with it.
    MemHeapMgr::Allocate(50, priv);
    MemHeapMgr::DeleteHeap(priv);
}

TEST(MemHeapMgr, HeapListAndDeletion)
{
    int before = MemHeapMgr::GetHeapCount();
    MemHeapMixedType* a = MemHeapMgr::NewMixedTypeHeap(false);
    MemHeapUniform* b = MemHeapMgr::NewUniformHeap(3, 16);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(MemHeapMgr::GetHeapCount(), before + 2);
    MemHeapMgr::DeleteHeap(nullptr);
    MemHeapMgr::DeleteHeap(MemHeapMgr::GetDefaultHeap());
    EXPECT_EQ(MemHeapMgr::GetHeapCount(), before + 2);
    void* p = MemHeapMgr::Allocate(8, a);
    EXPECT_EQ(MemHeapMgr::GetTotalUsage() >= 8u, true);
    MemHeapMgr::Deallocate(p, a);
    MemHeapMgr::DeleteHeap(a);
    MemHeapMgr::DeleteHeap(b);
    EXPECT_EQ(MemHeapMgr::GetHeapCount(), before);
}

TEST(MemHeapPseudoUniform, ServesEveryRequestWithOneSize)
{
    for (bool priv : {false, true}) {
        MemHeapPseudoUniform* h = MemHeapMgr::NewPseudoUniformHeap(7, 24, priv);
        ASSERT_NE(h, nullptr);
        void* p = MemHeapMgr::Allocate(100, h);
        EXPECT_EQ(h->GetTotalUsage(), 24u);
        EXPECT_TRUE(MemHeapMgr::Deallocate(p, h));
        EXPECT_EQ(h->GetTotalUsage(), 0u);
        void* q = MemHeapMgr::Allocate(1, h);
        EXPECT_EQ(q, p);
        MemHeapMgr::Deallocate(q, h);
        MemHeapMgr::DeleteHeap(h);
    }
    // Sizes below a pointer are raised so the free list fits in a block.
    MemHeapPseudoUniform* small = MemHeapMgr::NewPseudoUniformHeap(1, 1, false);
    EXPECT_EQ(small->GetObjSize(), sizeof(void*));
    MemHeapMgr::DeleteHeap(small);
}

TEST(MemHeapUniform, BlocksFollowTheRegionHeaderAndCommitIn4KSteps)
{
    MemHeapUniform* h = MemHeapMgr::NewUniformHeap(0, 16);
    ASSERT_NE(h, nullptr);
    const MemUniformPage* page = h->GetFirstPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Addr(page->m_pRegion) % MemRegionSize, 0u);
    EXPECT_EQ(page->m_CommittedSize, 4096u);

    std::vector<void*> blocks;
    for (int i = 0; i < 255; ++i)
        blocks.push_back(MemHeapMgr::Allocate(16, h));
    EXPECT_EQ(Addr(blocks[0]), Addr(page->m_pRegion) + MemRegionHeader);
    EXPECT_EQ(Addr(blocks[1]) - Addr(blocks[0]), 16u);
    EXPECT_EQ(page->m_CommittedSize, 4096u);
    blocks.push_back(MemHeapMgr::Allocate(16, h));  // the 256th block
    EXPECT_EQ(page->m_CommittedSize, 8192u);
    EXPECT_EQ(Addr(blocks[0]) & ~uintptr_t(MemRegionSize - 1), Addr(page->m_pRegion));
    // The region's first word leads back to the page record.
    EXPECT_EQ(*reinterpret_cast<MemUniformPage* const*>(page->m_pRegion), page);

    // Fill the first page and spill into a second one.
    const int perPage = (MemRegionSize - MemRegionHeader) / 16;
    while (int(blocks.size()) < perPage + 3)
        blocks.push_back(MemHeapMgr::Allocate(16, h));
    EXPECT_EQ(h->GetPageCount(), 2);
    EXPECT_EQ(h->GetObjCount(), perPage + 3);
    EXPECT_EQ(h->GetTotalUsage(), uint32_t(16 * (perPage + 3)));

    // Releasing every block of the second page frees that page.
    for (int i = perPage; i < perPage + 3; ++i)
        EXPECT_TRUE(MemHeapMgr::Deallocate(blocks[i], h));
    EXPECT_EQ(h->GetPageCount(), 1);
    blocks.resize(perPage);

    // Release and reuse counts once; the only page is never freed.
    void* b = blocks[5];
    EXPECT_TRUE(MemHeapMgr::Deallocate(b, h));
    EXPECT_EQ(MemHeapMgr::Allocate(16, h), b);
    EXPECT_EQ(page->m_InUseSize, MemRegionHeader + 16u * perPage);
    for (void* p : blocks)
        EXPECT_TRUE(MemHeapMgr::Deallocate(p, h));
    EXPECT_EQ(h->GetPageCount(), 1);
    EXPECT_EQ(page->m_InUseSize, MemRegionHeader);
    EXPECT_EQ(h->GetTotalUsage(), 0u);
    MemHeapMgr::DeleteHeap(h);
}

TEST(MemHeapUniform, ForeignOrMisalignedBlocksAreRefused)
{
    MemHeapUniform* h = MemHeapMgr::NewUniformHeap(0, 32);
    MemHeapUniform* other = MemHeapMgr::NewUniformHeap(0, 32);
    void* a = MemHeapMgr::Allocate(32, h);
    void* b = MemHeapMgr::Allocate(32, other);
    int local = 0;
    EXPECT_FALSE(MemHeapMgr::Deallocate(&local, h));
    EXPECT_FALSE(MemHeapMgr::Deallocate(b, h));
    EXPECT_FALSE(MemHeapMgr::Deallocate(static_cast<char*>(a) + 8, h));
    EXPECT_FALSE(MemHeapMgr::Deallocate(static_cast<char*>(a) + 32, h));  // never handed out
    EXPECT_EQ(h->GetObjCount(), 1);
    EXPECT_TRUE(MemHeapMgr::Deallocate(a, h));
    EXPECT_TRUE(MemHeapMgr::Deallocate(b, other));
    MemHeapMgr::DeleteHeap(h);
    MemHeapMgr::DeleteHeap(other);
}

TEST(MemHeap, SecondReleaseAndForeignBlocksAreRefusedByEveryKind)
{
    struct Case {
        const char* kind;
        MemHeap* heap;
    } cases[] = {
        {"mixed", MemHeapMgr::NewMixedTypeHeap(true)},
        {"pseudo-uniform private", MemHeapMgr::NewPseudoUniformHeap(0, 24, true)},
        {"pseudo-uniform shared", MemHeapMgr::NewPseudoUniformHeap(0, 24, false)},
        {"uniform", MemHeapMgr::NewUniformHeap(0, 24)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_NE(c.heap, nullptr);
        void* a = MemHeapMgr::Allocate(24, c.heap);
        void* b = MemHeapMgr::Allocate(24, c.heap);
        alignas(16) char local[24] = {};
        EXPECT_FALSE(MemHeapMgr::Deallocate(local, c.heap));
        EXPECT_TRUE(MemHeapMgr::Deallocate(a, c.heap));
        EXPECT_FALSE(MemHeapMgr::Deallocate(a, c.heap));
        EXPECT_EQ(c.heap->GetObjCount(), 1);
        EXPECT_EQ(c.heap->GetTotalUsage(), 24u);
        // The released block comes back once, then a fresh one follows.
        void* again = MemHeapMgr::Allocate(24, c.heap);
        void* fresh = MemHeapMgr::Allocate(24, c.heap);
        EXPECT_NE(again, fresh);
        EXPECT_NE(fresh, b);
        for (void* p : {again, b, fresh})
            EXPECT_TRUE(MemHeapMgr::Deallocate(p, c.heap));
        EXPECT_EQ(c.heap->GetObjCount(), 0);
        MemHeapMgr::DeleteHeap(c.heap);
    }
}

// Many live and released blocks spread over several pages: every second
// release, a block of a sibling heap on the same system memory, a block of the
// default heap of the same size and a pointer inside a block are refused and
// leave the counters alone; the rest are taken back once, and handing blocks
// out again never gives one block twice.
TEST(MemHeap, RefusalsAmongManyBlocks)
{
    const int n = 6000;  // three uniform pages of 24-byte blocks
    struct Case {
        const char* kind;
        MemHeap* (*make)();
    } cases[] = {
        {"pseudo-uniform shared", [] { return static_cast<MemHeap*>(MemHeapMgr::NewPseudoUniformHeap(0, 24, false)); }},
        {"pseudo-uniform private", [] { return static_cast<MemHeap*>(MemHeapMgr::NewPseudoUniformHeap(0, 24, true)); }},
        {"uniform", [] { return static_cast<MemHeap*>(MemHeapMgr::NewUniformHeap(0, 24)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        MemHeap* h = c.make();
        MemHeap* sibling = c.make();
        ASSERT_NE(h, nullptr);
        ASSERT_NE(sibling, nullptr);
        std::vector<void*> blocks;
        for (int i = 0; i < n; ++i)
            blocks.push_back(MemHeapMgr::Allocate(24, h));
        void* theirs = MemHeapMgr::Allocate(24, sibling);
        void* fromDefault = MemHeapMgr::Allocate(24);

        for (int i = 0; i < n; i += 2)
            ASSERT_TRUE(MemHeapMgr::Deallocate(blocks[i], h)) << i;
        for (int i = 0; i < n; i += 2)
            ASSERT_FALSE(MemHeapMgr::Deallocate(blocks[i], h)) << "second release of " << i;
        EXPECT_FALSE(MemHeapMgr::Deallocate(theirs, h));
        EXPECT_FALSE(MemHeapMgr::Deallocate(blocks[1], sibling));
        EXPECT_FALSE(MemHeapMgr::Deallocate(fromDefault, h));
        EXPECT_FALSE(MemHeapMgr::Deallocate(static_cast<char*>(blocks[1]) + 8, h));
        EXPECT_EQ(h->GetObjCount(), n / 2);
        EXPECT_EQ(h->GetTotalUsage(), 24u * (n / 2));

        for (int i = 1; i < n; i += 2)
            ASSERT_TRUE(MemHeapMgr::Deallocate(blocks[i], h)) << i;
        EXPECT_EQ(h->GetObjCount(), 0);
        EXPECT_FALSE(MemHeapMgr::Deallocate(blocks[0], h));  // a uniform heap freed its page
        EXPECT_FALSE(MemHeapMgr::Deallocate(blocks[n - 1], h));  // on the page kept

        std::set<void*> handedOut;
        for (int i = 0; i < n; ++i)
            EXPECT_TRUE(handedOut.insert(MemHeapMgr::Allocate(24, h)).second) << i;
        for (void* p : handedOut)
            EXPECT_TRUE(MemHeapMgr::Deallocate(p, h));
        EXPECT_TRUE(MemHeapMgr::Deallocate(theirs, sibling));
        EXPECT_TRUE(MemHeapMgr::Deallocate(fromDefault));
        MemHeapMgr::DeleteHeap(h);
        MemHeapMgr::DeleteHeap(sibling);
    }
}

// Replaces addresses and the time stamp so reports compare as text.
std::string Mask(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size();) {
        if (s.compare(i, 2, "0x") == 0) {
            i += 2;
            while (i < s.size() && std::isxdigit(static_cast<unsigned char>(s[i])))
                ++i;
            out += "ADDR";
            continue;
        }
        out += s[i++];
    }
    for (const char* lead : {"Usage Log: ", "by Heap: "}) {
        size_t at = out.find(lead);
        if (at == std::string::npos)
            continue;
        at += std::string(lead).size();
        size_t end = out.find('\n', at);
        if (end != std::string::npos && end - at == 24)
            out.replace(at, end - at, "TIME");
    }
    return out;
}

const char* TypeName(int type) { return type == 5 ? "Segment" : "?"; }

TEST(MemHeapMgr, ReportFormats)
{
    MemHeapUniform* u = MemHeapMgr::NewUniformHeap(5, 40);
    MemHeapMgr::SetObjTypeNameFunc(TypeName, u);
    void* p = MemHeapMgr::Allocate(40, u);

    std::ostringstream all;
    u->DumpAll(all, 1);
    EXPECT_EQ(Mask(all.str()),
              "\tMemHeapUniform: ADDR\n"
              "\t\tMemHeapUniform: ADDR\n"
              "\t\t\tm_pPrev = ADDR\n"
              "\t\t\tm_pNext = ADDR\n"
              "\t\t\tm_pTypeNameFunc = ADDR\n"
              "\t\t\tm_TotalUsage = 40\n"
              "\t\t\tm_ObjCount = 1\n"
              "\t\t\tm_MaxObjCount = 1\n"
              "\t\t\tm_MaxUsage = 40\n"
              "\t\t\tObject Type = Segment\n"
              "\t\t\tPage Count = 1\n"
              "\t\t\tAlloc Size = 40\n"
              " Max Count = 1 Max Usage = 40 Size = 40 Type = Segment\n"
              "\t\tPage:ADDR\n"
              "\t\t\tm_UsedSize = 48\n"
              "\t\t\tm_InUseSize = 48\n"
              "\t\t\tm_CommittedSize = 4096\n"
              "\t\t\tm_pPrev = 0\n"
              "\t\t\tm_pNext = 0\n"
              "\t\t\tm_pFree = 0\n"
              "\t\t\tm_pInUse = 0\n");

    std::ostringstream max;
    u->ReportMaxUsage(max, 2);
    EXPECT_EQ(max.str(), "\t\tMemHeapUniform: Max Count = 1 Max Usage = 40 Size = 40 Type = Segment\n");

    MemHeapPseudoUniform* ps = MemHeapMgr::NewPseudoUniformHeap(9, 16, false);
    std::ostringstream pmax, pall;
    ps->ReportMaxUsage(pmax, 0);
    EXPECT_EQ(pmax.str(), "MemHeapPseudoUniform: Max Count = 0 Max Usage = 0 Size = 16 Type = 9\n");
    ps->DumpAll(pall, 0);
    EXPECT_EQ(Mask(pall.str()).rfind("MemHeapPseudoUniform: ADDR\n\tMemHeapPseudoUniform:ADDR\n\t\tm_pPrev = ", 0), 0u);
    EXPECT_NE(pall.str().find("\n Max Count = 0 Max Usage = 0 Size = 16 Type = 9\n"), std::string::npos);

    std::ostringstream mixed;
    MemHeapMgr::GetDefaultHeap()->ReportMaxUsage(mixed, 0);
    EXPECT_EQ(mixed.str().rfind("MemHeapMixedType: Max Count = ", 0), 0u);

    std::ostringstream dump;
    MemHeapMgr::Dump(dump, 0);
    std::string d = Mask(dump.str());
    EXPECT_EQ(d.rfind("Talmira Memory Usage Log: TIME\nMemHeapMgr:\n\tTotal Usage = ", 0), 0u) << d;
    EXPECT_NE(d.find("\tTotal Heaps = " + std::to_string(MemHeapMgr::GetHeapCount() + 1) + "\n"),
              std::string::npos);
    EXPECT_NE(d.find("\tLast MemHandle = "), std::string::npos);
    EXPECT_NE(d.find("\tm_StopAt Handle = 0\n\tm_StopAt Function = 0\n\tMemHeapMixedType:ADDR\n"),
              std::string::npos);

    std::ostringstream leaks;
    EXPECT_EQ(MemHeapMgr::ReportLeaks(leaks, 1), 0);
    EXPECT_EQ(Mask(leaks.str()), "Talmira Memory Usage Log: TIME\n\t*** Leaks detected: 0 ***\n");

    std::ostringstream stamp;
    MemHeapMgr::ReportMaxUsage(stamp, 1);
    EXPECT_EQ(Mask(stamp.str()).rfind("\tMaximum Memory Usage by Heap: TIME\n\t\tMemHeapMixedType:", 0), 0u);

    MemHeapMgr::Deallocate(p, u);
    MemHeapMgr::DeleteHeap(u);
    MemHeapMgr::DeleteHeap(ps);
}

TEST(MemHeapMgr, NoLeaksLine)
{
    if (MemHeapMgr::HaveLeaks())
        GTEST_SKIP() << "another user of the default heap holds blocks";
    std::ostringstream os;
    EXPECT_EQ(MemHeapMgr::ReportLeaks(os, 0), 0);
    EXPECT_EQ(Mask(os.str()), "Talmira Memory Usage Log: TIME\nNo memory leaks detected\n");
}

TEST(MemHeapMgr, StopAtValuesAppearInTheSummary)
{
    MemHeapMgr::SetStopAt(42);
    std::ostringstream os;
    MemHeapMgr::WriteLowMemoryReport(os);
    EXPECT_NE(os.str().find("m_StopAt Handle = 42\n"), std::string::npos);
    EXPECT_EQ(os.str().rfind("Total Usage = ", 0), 0u);
    MemHeapMgr::SetStopAtFunction(0, nullptr);
}

TEST(MemHeapMgrDeathTest, UnservableAllocationWritesLowMemLogAndExits)
{
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("zemgeom_lowmem_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    EXPECT_EXIT(
        {
            if (chdir(dir.c_str()) != 0)
                std::exit(2);
            MemHeapUniform* big = MemHeapMgr::NewUniformHeap(1, 70000);
            MemHeapMgr::Allocate(70000, big);
        },
        testing::ExitedWithCode(1), "");
    std::ifstream log(dir / "LowMem.log");
    ASSERT_TRUE(log.good());
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_EQ(text.str().rfind("Total Usage = ", 0), 0u);
    EXPECT_NE(text.str().find("MemHeapUniform: "), std::string::npos);
    EXPECT_NE(text.str().find(" Size = 70000 Type = 1\n"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
