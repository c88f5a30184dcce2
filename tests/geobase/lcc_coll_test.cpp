// Page memory, bags, strings, piles, maps, lists and node chains against the
// standard library under the same random operations, plus the documented
// numbers and cases.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <list>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "lcc_coll.h"

namespace {

// Slurps the whole file through its stream buffer; a file that cannot be opened gives an empty
// string, so a missing report shows up as a failed comparison.
std::string read_file(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(LccPageMem, WorkedSizesAndRandomUse)
{
    LCC_PageMem m;
    // The 100 is not the final count: the page is 2,048 bytes, 2,048 / 12 gives 170 whole slots,
    // and one of them is taken by the page header, which leaves 169 items.
    m.Init(12, 100);
    EXPECT_EQ(m.GetItemSize(), 12);
    EXPECT_EQ(m.GetItemsInPageCount(), 169);  // 2,048-byte pages of 3-word items
    {
        // 170 slots a page (header slot included): the first item of the
        // older page comes after the 170 slots of the newer one.
        LCC_PageMem two;
        two.Init(12, 100);
        void* first = two.NewItem();
        // With the first item this makes 170 requests, one more than the 169 a page holds, so the
        // last request opens the second page.
        for (int i = 1; i < 170; ++i)
            two.NewItem();
        EXPECT_EQ(two.GetPagesCount(), 2);
        // The newer page takes indices 0 to 169 and the older page's header takes 170, so the
        // older page's first item is 171.
        EXPECT_EQ(two.GetIdx(first), 171);
    }
    std::mt19937 rng(115);
    std::set<char*> live;
    for (int step = 0; step < 20000; ++step) {
        // Three draws in five allocate and two free, so the live set grows by about a fifth of the
        // steps, to roughly 4,000 items, while freed slots keep being reused.
        if (live.empty() || rng() % 5 < 3) {
            // Odd steps ask for a zeroed item and even steps for one with unspecified content, so
            // both forms of the call draw on the same recycled slots.
            char* p = static_cast<char*>(m.NewItem(step % 2));
            ASSERT_NE(p, nullptr);
            ASSERT_TRUE(live.insert(p).second) << "handed out twice";
            if (step % 2) {
                for (int k = 0; k < 12; ++k)
                    ASSERT_EQ(p[k], 0);
            }
            // Dirtying all 12 bytes gives the zero check above its meaning: a slot recycled on an
            // odd step holds 0x5A bytes unless NewItem clears them.
            std::memset(p, 0x5A, 12);
            ASSERT_GT(m.GetIdx(p), 0);
        } else {
            // The set orders items by address, not by age, so the item freed is unrelated to the
            // order of allocation.
            auto it = live.begin();
            std::advance(it, rng() % live.size());
            m.DelItem(*it);
            live.erase(it);
        }
        ASSERT_EQ(m.GetUsedItemsCount(), static_cast<int>(live.size()));
    }
    // Slots of a page are 12 bytes apart; indices count header slots too.
    char* a = static_cast<char*>(m.GetFirstItem());
    ASSERT_NE(a, nullptr);
    // Slot 0 is the page header, so real items start at 1 and index 0 is left to mean no item, as
    // the null check below expects.
    EXPECT_EQ(m.GetIdx(a), 1);
    char* b = static_cast<char*>(m.GetNextItem());
    EXPECT_EQ(b - a, 12);
    // Starts at 2 because the first and second items were already fetched above.
    int walked = 2;
    while (m.GetNextItem())
        ++walked;
    EXPECT_EQ(walked, m.GetAllItemsCount());
    EXPECT_EQ(m.GetIdx(nullptr), 0);

    // Pages whose items are all free go back; the rest keep their items.
    int pages = m.GetPagesCount();
    // A copy, sorted by address. From here on items are freed through it and the live set is no
    // longer updated, so live must not be used below.
    std::vector<char*> keep(live.begin(), live.end());
    for (size_t i = 0; i < keep.size(); ++i)
        if (i % 50)
            m.DelItem(keep[i]);
    m.DelFreePages();
    EXPECT_LE(m.GetPagesCount(), pages);
    // Items 0, 50, 100 and so on survive, which is the size divided by 50, rounded up: 101 items
    // would keep 3, and (101 + 49) / 50 is 3.
    EXPECT_EQ(m.GetUsedItemsCount(), static_cast<int>((keep.size() + 49) / 50));
    char* last = nullptr;
    // Taken before the loop so that it asks for exactly the free items. One request more would
    // open a new page, whose address need not follow the last one.
    int free = m.GetFreeItemsCount();
    for (int i = 0; i < free; ++i) {  // free items come back in ascending order
        char* p = static_cast<char*>(m.NewItem());
        if (last) {
            EXPECT_LT(last, p);
        }
        last = p;
    }
}

TEST(LccPageMem, FreeAllRethreadsOnePageAtATime)
{
    LCC_PageMem m;
    m.Init(12, 100);
    for (int i = 0; i < 500; ++i)
        m.NewItem();
    // 500 items at 169 a page fill two pages (338) and put 162 in a third.
    EXPECT_EQ(m.GetPagesCount(), 3);
    m.FreeAll();
    EXPECT_EQ(m.GetPagesCount(), 0);
    EXPECT_EQ(m.GetFreeItemsCount(), 0);
    // Takes back a single set-aside page and uses one of its 169 items, hence one page and 168
    // free below.
    m.NewItem();
    EXPECT_EQ(m.GetPagesCount(), 1);
    EXPECT_EQ(m.GetFreeItemsCount(), 168);
    // The item handed out just above becomes free as well, so the count is the full 3 * 169 = 507
    // and not 506.
    m.ClearItems();  // all set-aside pages back, every item free
    EXPECT_EQ(m.GetPagesCount(), 3);
    EXPECT_EQ(m.GetFreeItemsCount(), 3 * 169);

    // Items smaller than a pointer are pointer-sized: free items link through them.
    LCC_PageMem small;
    small.Init(2, 100);
    EXPECT_EQ(small.GetItemSize(), static_cast<int>(sizeof(void*)));
    char* x = static_cast<char*>(small.NewItem());
    char* y = static_cast<char*>(small.NewItem());
    EXPECT_EQ(y - x, static_cast<long>(sizeof(void*)));
    small.DelItem(x);
    // The free list is last in, first out: the slot just released is the next one handed out,
    // ahead of the slots not used so far.
    EXPECT_EQ(small.NewItem(), x);
}

// When no page can be reserved NewItem hands out nothing. Run in a child
// whose address space is capped below what it already uses.
TEST(LccPageMem, NoPageGivesNoItem)
{
    // The address space limit applies to a whole process, so it is lowered in a child and the
    // remaining tests keep their memory.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        LCC_PageMem m;
        // The page has to be large: a small one could still be served from memory the heap already
        // holds, and the limit would not be felt.
        m.Init(1 << 20, 8);  // 16 MB pages
        rlimit lim{};
        getrlimit(RLIMIT_AS, &lim);
        // Only the soft limit drops. Mappings that already exist stay usable, so the child can go
        // on running, but requests for new address space fail.
        lim.rlim_cur = 0;
        setrlimit(RLIMIT_AS, &lim);
        void* p = m.NewItem();
        int pages = m.GetPagesCount();
        // The verdict travels in the exit status because a failed expectation in the child would
        // not reach the parent's results. _exit also skips the exit handlers and stream flushing
        // inherited from the parent.
        _exit(p == nullptr && pages == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child that died from a signal, for instance by writing through a null page, is caught
    // here; its exit status would have no meaning.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(LccPageMem, UsageReport)
{
    // Must be a writable array and not a pointer to a literal, since mkstemp replaces the X
    // characters in place.
    char path[] = "/tmp/geobase_pagemem_XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    // Objects that live for the whole run (the area engine's shared pools)
    // are in the report too: this test's two come on top of what stood before,
    // the newest first.
    const std::string count_line = "\n  *** All objects = ";
    // The baseline is taken before this test creates its own objects; the expected text further
    // down is built by splicing into it.
    LCC_PageMem::PutStateAll(path, "w", "Run 1");
    const std::string before = read_file(path);
    // Just past the line that holds "Report All": the place where the newest object's block is
    // expected to appear.
    const std::size_t head_end = before.find('\n', before.find("Report All")) + 1;
    const std::size_t count_at = before.find(count_line);
    ASSERT_NE(count_at, std::string::npos);
    // atoi stops at the newline after the number, so the rest of the report does not matter.
    const int before_count = std::atoi(before.c_str() + count_at + count_line.size());
    LCC_PageMem empty;  // no pages: no block of its own, but counted
    LCC_PageMem m;
    m.Init(12, 100);
    // One full page and 10 items of a second: 179 of 338 used is 52.96 percent, and 159 are free.
    for (int i = 0; i < 169 + 10; ++i)
        m.NewItem();
    m.PutState(path, "w", "\nTitle");
    EXPECT_EQ(read_file(path),
              "\nTitle  * LCC_PageMem.  Item size=12.  Items in page=169.  Pages count=2\n"
              "  52.96 percents used.  All items=338  Used=179  Free=159\n");
    LCC_PageMem::PutStateAll(path, "w", "Run 1");
    // Expected is the old header, the block of m, the older blocks unchanged, and the old count
    // plus 2. The object without pages adds to the count but contributes no text.
    EXPECT_EQ(read_file(path),
              before.substr(0, head_end) +
                  "  * LCC_PageMem.  Item size=12.  Items in page=169.  Pages count=2\n"
                  "  52.96 percents used.  All items=338  Used=179  Free=159\n" +
                  before.substr(head_end, count_at - head_end) + count_line + std::to_string(before_count + 2) +
                  "\n--------------------------------------\n");
    std::remove(path);
}

TEST(LccBag, RandomWalksMatchAVector)
{
    std::mt19937 rng(5);
    LCC_Bag bag;
    bag.Init(sizeof(int), 7);
    std::vector<int> ref;
    for (int i = 0; i < 100; ++i) {
        int v = static_cast<int>(rng());
        ASSERT_NE(bag.Create(&v), nullptr);
        ref.push_back(v);
    }
    EXPECT_EQ(bag.GetCount(), 100);
    int got = 0;
    int idx = 0;
    ASSERT_NE(bag.GetFirst(&got), nullptr);
    // The check at the top of the loop also covers failed moves: when GetNext or GetPrev returns
    // null at an end, idx stays put, so the bag must leave both got and its current item
    // unchanged.
    for (int step = 0; step < 3000; ++step) {
        ASSERT_EQ(got, ref[idx]) << step;
        int op = rng() % 4;
        if (op == 0) {
            bool moved = bag.GetNext(&got) != nullptr;
            EXPECT_EQ(moved, idx + 1 < 100);
            // moved counts as 0 or 1, so the model's index advances only if the bag did.
            idx += moved;
        } else if (op == 1) {
            bool moved = bag.GetPrev(&got) != nullptr;
            EXPECT_EQ(moved, idx > 0);
            idx -= moved;
        } else if (op == 2) {
            idx = rng() % 100;
            bag.Get(idx, &got);
        } else {
            // GetLast moves the bag away on purpose, so that GetCurrent can give the right value
            // only if Seek really restores the position saved by Tell.
            LCC_BagCtrl at = bag.Tell();
            bag.GetLast(nullptr);
            bag.Seek(at);
            bag.GetCurrent(&got);
        }
    }
    EXPECT_EQ(bag.Get(100, &got), nullptr);

    // Restarted after 10 items: writes again from the first slot, same blocks.
    LCC_Bag r;
    r.Init(sizeof(int), 4);
    void* first = nullptr;
    for (int i = 0; i < 10; ++i) {
        void* p = r.Create(&i);
        if (!first)
            first = p;
    }
    r.Restart();
    int v = 77;
    EXPECT_EQ(r.Create(&v), first);
    EXPECT_EQ(r.GetCount(), 1);
    // 77 followed by 0 to 8 makes 10 items again, so the last one read below is 8 and not the 9
    // left from before the restart.
    for (int i = 0; i < 9; ++i)
        r.Create(&i);
    EXPECT_EQ(r.GetCount(), 10);
    r.GetLast(&v);
    EXPECT_EQ(v, 8);

    LCC_Bag moved;
    // The contents change owner: the source ends up empty but can still be queried, and its
    // GetFirst returns null.
    moved.Move(r);
    EXPECT_EQ(moved.GetCount(), 10);
    EXPECT_EQ(r.GetCount(), 0);
    EXPECT_EQ(r.GetFirst(nullptr), nullptr);
}

TEST(LccString, StringsAcrossBlocksWalkBothWays)
{
    std::mt19937 rng(9);
    LCC_String s;
    s.Init(16);
    std::vector<std::string> ref;
    for (int i = 0; i < 60; ++i) {
        // Lengths run from 0 to 39, so empty strings and strings longer than the 16 given to Init
        // both occur. The longest needs 40 bytes with its terminator, which fits the 64-byte
        // buffer below.
        std::string t(rng() % 40, 'a' + i % 26);
        ASSERT_NE(s.Create(t.c_str()), nullptr);
        ref.push_back(t);
    }
    char buf[64];
    int idx = 0;
    ASSERT_NE(s.GetFirst(buf), nullptr);
    for (int step = 0; step < 500; ++step) {
        ASSERT_EQ(std::string(buf), ref[idx]) << step;
        int op = rng() % 3;
        if (op == 0) {
            bool moved = s.GetNext(buf) != nullptr;
            EXPECT_EQ(moved, idx + 1 < 60);
            idx += moved;
        } else if (op == 1) {
            bool moved = s.GetPrev(buf) != nullptr;
            EXPECT_EQ(moved, idx > 0);
            idx -= moved;
        } else {
            idx = rng() % 60;
            // A jump by index also sets the current string, as the next step may go forward or
            // back from it.
            ASSERT_NE(s.Get(idx, buf), nullptr);
        }
    }
    ASSERT_NE(s.GetLast(buf), nullptr);
    EXPECT_EQ(std::string(buf), ref.back());

    // Pile sections are never split across blocks.
    LCC_Pile pile;
    pile.Init(32);
    char* a = static_cast<char*>(pile.Create(20, nullptr));
    char* b = static_cast<char*>(pile.Create(10, nullptr));
    // 20 + 10 uses 30 of the 32 bytes; the 2 left cannot hold 5, so they are skipped.
    char* c = static_cast<char*>(pile.Create(5, nullptr));
    EXPECT_EQ(b - a, 20);
    EXPECT_TRUE(c - b != 10);  // did not fit behind b: start of the next block
    // A section larger than a whole block is refused instead of getting a block of its own, and it
    // does not count: 20, 10, 5 and "xyz" make the 4 sections below.
    EXPECT_EQ(pile.Create(33, nullptr), nullptr);
    EXPECT_STREQ(static_cast<char*>(pile.Create("xyz")), "xyz");
    EXPECT_EQ(pile.GetSectionCount(), 4);
}

TEST(LccMap, BucketOfAbcAndNewestFirst)
{
    LCC_Map m;
    ASSERT_EQ(m.Init(3, 4, 0), 1);
    EXPECT_EQ(m.GetBucketCount(), 17);
    EXPECT_EQ(m.HashKey("abc"), 13u);
    int one = 1, two = 2, got = 0;
    m.Create("abc", reinterpret_cast<char*>(&one));
    // A repeated key adds a second entry and does not overwrite the first; the walk then returns
    // the two newest first, 2 before 1.
    m.Create("abc", reinterpret_cast<char*>(&two));
    ASSERT_EQ(m.GetFirst("abc", reinterpret_cast<char*>(&got)), 1);
    EXPECT_EQ(got, 2);
    ASSERT_EQ(m.GetNext(reinterpret_cast<char*>(&got)), 1);
    EXPECT_EQ(got, 1);
    EXPECT_EQ(m.GetNext(nullptr), 0);
    // Removing by key drops both entries at once. The result is a found flag and not a count: 1
    // here for two entries, 0 once the key is gone.
    EXPECT_EQ(m.Remove("abc"), 1);
    EXPECT_EQ(m.GetCount(), 0);
    EXPECT_EQ(m.Remove("abc"), 0);
}

// A pointer map against an unordered multimap under random creation,
// lookups, removal of one entry while walking a key, and removal of keys.
TEST(LccMap, RandomPointerMapMatchesAMultimap)
{
    std::mt19937 rng(33);
    LCC_MapPtr2Ptr m;
    ASSERT_EQ(m.Init(31), 1);
    std::unordered_multimap<void*, void*> ref;
    // Just 40 distinct keys over 4,000 steps, so most operations meet keys with several entries.
    // The addresses are made up and must not be dereferenced.
    auto key = [&] { return reinterpret_cast<void*>(0x700000000ull + 8 * (rng() % 40)); };
    for (int step = 0; step < 4000; ++step) {
        void* k = key();
        int op = rng() % 4;
        if (op < 2) {
            // The step number makes each value unique, so a value identifies one entry even among
            // duplicates of its key.
            void* v = reinterpret_cast<void*>(0x900000000ull + step);
            ASSERT_EQ(m.Create(k, v), 1);
            ref.emplace(k, v);
        } else if (op == 2) {
            // Walk the key's values, then remove the r-th of the walk: the
            // next one of the key becomes current, else the first left.
            std::multiset<void*> want, seen;
            // The standard map promises nothing about matching this map's order within a key, so
            // the values are compared as multisets and the order itself is taken from m.
            auto [lo, hi] = ref.equal_range(k);
            for (auto it = lo; it != hi; ++it)
                want.insert(it->second);
            std::vector<void*> order;
            void* v = nullptr;
            for (int ok = m.GetFirst(k, &v); ok; ok = m.GetNext(&v))
                order.push_back(v);
            seen.insert(order.begin(), order.end());
            ASSERT_EQ(seen, want) << step;
            if (order.empty())
                continue;
            size_t r = rng() % order.size();
            // The collecting walk ran off the end of the key, so the position is set up again
            // before stepping to the r-th entry.
            m.GetFirst(k, &v);
            for (size_t i = 0; i < r; ++i)
                m.GetNext(&v);
            ASSERT_EQ(v, order[r]);
            ASSERT_EQ(m.Remove(), 1);
            void* now = nullptr;
            // For a walk A, B, C: removing B makes C current; removing C, which has no successor,
            // makes A current; removing a sole entry leaves nothing, and Get returns 0.
            int has = m.Get(&now);
            if (r + 1 < order.size())
                EXPECT_EQ(now, order[r + 1]);
            else if (r > 0)
                EXPECT_EQ(now, order[0]);
            else
                EXPECT_EQ(has, 0);
            // Erasing by key would drop the siblings too, so the one matching pair is searched
            // for. The break is required because erase invalidates the iterator.
            for (auto it = ref.begin(); it != ref.end(); ++it)
                if (it->first == k && it->second == order[r]) {
                    ref.erase(it);
                    break;
                }
        } else {
            // The model is asked before its own erase on the next line; the other way round it
            // would always expect 0.
            EXPECT_EQ(m.Remove(k), ref.count(k) ? 1 : 0);
            ref.erase(k);
        }
        ASSERT_EQ(m.GetCount(), static_cast<int>(ref.size())) << step;
    }
    // Both sides are multisets because neither map defines an order across keys; a missing or
    // repeated entry still makes them differ.
    std::multiset<std::pair<void*, void*>> all, want(ref.begin(), ref.end());
    void *k = nullptr, *v = nullptr;
    for (int ok = m.GetFirstMap(&k, &v); ok; ok = m.GetNextMap(&k, &v))
        all.insert({k, v});
    EXPECT_EQ(all, want);

    LCC_MapInt2Int ii;
    ii.Init(0);
    ii.Create(5, 50);
    int out = 0;
    EXPECT_EQ(ii.GetFirst(5, &out), 1);
    EXPECT_EQ(out, 50);
    // Set overwrites the value of the current entry, the one GetFirst found, and leaves its key
    // alone.
    ii.Set(51);
    ii.Get(&out);
    EXPECT_EQ(out, 51);
}

namespace {

// The arguments are pointers to item pointers, hence the double dereference. Only the first int of
// an item is compared, and by < and > because a subtraction could overflow.
int by_int(const void* a, const void* b)
{
    int x = **static_cast<int* const*>(a), y = **static_cast<int* const*>(b);
    return x < y ? -1 : x > y;
}

// Global because a comparison function has no argument through which a generator could be passed.
std::mt19937 g_rng(12);
// Ignores its arguments and answers -1, 0 or 1 at random, so it can contradict itself about the
// same pair.
int any_answer(const void*, const void*)
{
    return static_cast<int>(g_rng() % 3) - 1;
}

// Collects the items in order without disturbing the caller: the walk moves the current node, so
// it is saved first and put back afterwards. An empty list has no node to restore.
std::vector<int> items(LCC_List& l)
{
    std::vector<int> v;
    LCC_NodeList* keep = l.GetNode();
    for (void* p = l.GetFirst(); p; p = l.GetNext())
        v.push_back(*static_cast<int*>(p));
    if (keep)
        l.SetNode(keep);
    return v;
}

}  // namespace

TEST(LccList, RandomEditsMatchAStdList)
{
    std::mt19937 rng(17);
    LCC_List l;
    l.Init(sizeof(int));
    std::list<int> ref;
    // end() stands for no current item, and this is so exactly while the list is empty; inserting
    // before or after nothing then just adds the first item.
    auto cur = ref.end();
    for (int step = 0; step < 4000; ++step) {
        int v = step;
        switch (rng() % 7) {
        case 0:
            l.Include(&v);
            cur = ref.insert(ref.end(), v);
            break;
        case 1:
            l.IncludeBefore(&v);
            cur = ref.insert(cur == ref.end() ? ref.end() : cur, v);
            break;
        case 2:
            l.IncludeAfter(&v);
            cur = ref.insert(cur == ref.end() ? ref.end() : std::next(cur), v);
            break;
        case 3:
            if (cur != ref.end()) {
                void* got = l.Exclude();
                auto next = ref.erase(cur);
                // The successor becomes current, or the new last item if the tail was removed.
                // From 1, 2, 3, excluding 2 leaves 3 current, and excluding 3 then leaves 1.
                cur = next != ref.end() ? next : (ref.empty() ? ref.end() : std::prev(next));
                // -1 stands for no item on both sides; it cannot be mistaken for a value, since
                // values are step numbers from 0 up.
                EXPECT_EQ(got ? *static_cast<int*>(got) : -1, cur != ref.end() ? *cur : -1);
            }
            break;
        case 4:
            // Steps are taken only where a neighbour exists, because moving a std::list iterator
            // past either end is undefined.
            if (cur != ref.end() && std::next(cur) != ref.end())
                ++cur, l.GetNext();
            break;
        case 5:
            if (cur != ref.end() && cur != ref.begin())
                --cur, l.GetPrev();
            break;
        case 6:
            if (!ref.empty())
                cur = ref.begin(), l.GetFirst();
            break;
        }
        ASSERT_EQ(l.GetCount(), static_cast<int>(ref.size()));
        if (cur != ref.end()) {
            ASSERT_EQ(*reinterpret_cast<int*>(l.GetNode()->Item()), *cur) << step;
        }
    }
    EXPECT_EQ(items(l), std::vector<int>(ref.begin(), ref.end()));
}

TEST(LccList, SortedInsertionAndSortAreStableAndStayInBounds)
{
    std::mt19937 rng(2);
    LCC_List l;
    l.Init(2 * sizeof(int));
    l.SetSortFunction(by_int);
    std::vector<std::pair<int, int>> ref;
    for (int i = 0; i < 300; ++i) {
        // A key from 30 values plus a serial number. About ten items share a key, and the serial,
        // which by_int does not look at, shows whether equal keys keep their order of insertion.
        int item[2] = {static_cast<int>(rng() % 30), i};
        l.IncludeSorting(item);
        ref.push_back({item[0], i});
    }
    std::stable_sort(ref.begin(), ref.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<std::pair<int, int>> got;
    for (int* p = static_cast<int*>(l.GetFirst()); p; p = static_cast<int*>(l.GetNext()))
        got.push_back({p[0], p[1]});
    EXPECT_EQ(got, ref);

    LCC_List u;
    u.Init(2 * sizeof(int));
    std::vector<std::pair<int, int>> in;
    for (int i = 0; i < 300; ++i) {
        int item[2] = {static_cast<int>(rng() % 30), i};
        u.Include(item);
        in.push_back({item[0], i});
    }
    EXPECT_EQ(u.Sort(), 0);  // no comparison
    u.SetSortFunction(by_int);
    EXPECT_EQ(u.Sort(), 1);
    std::stable_sort(in.begin(), in.end(), [](auto& a, auto& b) { return a.first < b.first; });
    got.clear();
    for (int* p = static_cast<int*>(u.GetFirst()); p; p = static_cast<int*>(u.GetNext()))
        got.push_back({p[0], p[1]});
    EXPECT_EQ(got, in);
    // An order that is not one only permutes the nodes.
    u.SetSortFunction(any_answer);
    // Sorting must finish and stay within the nodes even though the answers fit no order, so what
    // is checked is that nothing is lost or doubled, not the sequence.
    EXPECT_EQ(u.Sort(), 1);
    EXPECT_EQ(u.GetCount(), 300);
    std::set<int> ids;
    for (int* p = static_cast<int*>(u.GetFirst()); p; p = static_cast<int*>(u.GetNext()))
        ids.insert(p[1]);
    EXPECT_EQ(ids.size(), 300u);
    int n = 0;
    // The backward walk follows the other set of links, which a sort that relinked only the
    // forward ones would leave wrong.
    for (void* p = u.GetLast(); p; p = u.GetPrev())
        ++n;
    EXPECT_EQ(n, 300);

    LCC_List one;
    one.Init(sizeof(int));
    int x = 1;
    one.Include(&x);
    // Null here means that no item is left to become current, not that the removal failed; the
    // count drops to 0.
    EXPECT_EQ(one.Exclude(), nullptr);
    EXPECT_EQ(one.GetCount(), 0);
    EXPECT_EQ(one.GetFirst(), nullptr);
}

namespace {

// The fields declared after the base are the item's data: the object works as a one-record window
// that insertions copy from and walks load into.
struct Rec : LCC_ListClass {
    int a = 0;
    int b = 0;
};
struct RecStack : LCC_StackClass {
    int a = 0;
};
struct RecQueue : LCC_QueueClass {
    int a = 0;
};

// Comparisons receive pointers to whole records, not to the bare stored fields, so the derived
// type's members can be read directly.
int by_a(const void* x, const void* y)
{
    const Rec* p = *static_cast<const Rec* const*>(x);
    const Rec* q = *static_cast<const Rec* const*>(y);
    return p->a < q->a ? -1 : p->a > q->a;
}

}  // namespace

TEST(LccListClass, ItemsAreTheObjectsFieldsAndComparisonsSeeRecords)
{
    Rec r;
    // The size of the whole derived type is passed so that the base can tell how far the added
    // fields reach.
    r.Init(sizeof(Rec));
    r.SetSortFunction(by_a);
    for (int v : {5, 1, 3}) {
        r.a = v;
        r.b = v * 10;
        r.IncludeSorting();
    }
    std::vector<int> seen;
    // These calls return a flag and not a pointer; the item itself arrives in r.a and r.b.
    for (int ok = r.GetFirst(); ok; ok = r.GetNext()) {
        seen.push_back(r.a);
        EXPECT_EQ(r.b, r.a * 10);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(r.GetLast(), 1);
    EXPECT_EQ(r.a, 5);
    EXPECT_EQ(r.Remove(), 1);
    EXPECT_EQ(r.GetCount(), 2);

    RecStack s;
    RecQueue q;
    s.Init(sizeof(RecStack));
    q.Init(sizeof(RecQueue));
    for (int v : {1, 2, 3}) {
        s.a = q.a = v;
        s.Push();
        q.Push();
    }
    std::vector<int> fromStack, fromQueue;
    // Pop loads the item into the object's own field and returns 0 once nothing is left, which
    // ends the loop.
    while (s.Pop())
        fromStack.push_back(s.a);
    while (q.Pop())
        fromQueue.push_back(q.a);
    EXPECT_EQ(fromStack, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(fromQueue, (std::vector<int>{1, 2, 3}));

    LCC_Stack st;
    LCC_Queue qu;
    st.Init(sizeof(int));
    qu.Init(sizeof(int));
    for (int v : {4, 5}) {
        EXPECT_EQ(st.Push(&v), 1);
        EXPECT_EQ(qu.Push(&v), 1);
    }
    int out = 0, size = 0;
    // The optional second argument receives the item's size in bytes, 4 for an int; the queue's
    // Pop below does without it.
    EXPECT_EQ(st.Pop(&out, &size), 1);
    EXPECT_EQ(out, 5);
    EXPECT_EQ(size, 4);
    EXPECT_EQ(qu.Pop(&out), 1);
    EXPECT_EQ(out, 4);
}

// Walks that remove nodes as they go visit every node once, in order.
TEST(LccNodeIter, RemovingWhileWalkingMatchesAVector)
{
    std::mt19937 rng(44);
    for (int round = 0; round < 200; ++round) {
        // Sized once and not grown, because the iterator links these nodes by address and a
        // reallocation would leave it with dangling pointers.
        std::vector<LCC_Node> nodes(1 + rng() % 20);
        LCC_NodeIter it;
        for (LCC_Node& n : nodes)
            it.IncludeNode(&n);
        bool forward = round % 2;
        std::vector<LCC_Node*> visited, kept;
        for (LCC_Node* n = forward ? it.GetFirstNode() : it.GetLastNode(); n;
             n = forward ? it.GetNextNode() : it.GetPrevNode()) {
            visited.push_back(n);
            if (rng() % 2)
                ASSERT_EQ(it.ExcludeNode(nullptr), 1);
            else
                kept.push_back(n);
        }
        std::vector<LCC_Node*> order;
        for (LCC_Node& n : nodes)
            order.push_back(&n);
        // After a backward walk, order is turned round to match visited, while kept was gathered
        // back to front and is turned to match the forward walk below.
        if (!forward) {
            std::reverse(order.begin(), order.end());
            std::reverse(kept.begin(), kept.end());
        }
        EXPECT_EQ(visited, order) << round;
        EXPECT_EQ(it.GetCountNode(), static_cast<int>(kept.size()));
        std::vector<LCC_Node*> left;
        for (LCC_Node* n = it.GetFirstNode(); n; n = it.GetNextNode())
            left.push_back(n);
        EXPECT_EQ(left, kept);
    }
    LCC_NodeIter empty;
    EXPECT_EQ(empty.ExcludeNode(nullptr), 0);
    EXPECT_EQ(empty.GetFirstNode(), nullptr);
}

TEST(LccFixSec, SectionsByIndexAndWalk)
{
    LCC_FixSec f;
    f.InitFixSec(12, 5);
    std::vector<std::array<int, 3>> ref;
    for (int i = 0; i < 23; ++i) {
        // Three ints fill the 12 bytes of a section, and their values differ from section to
        // section, so a wrong offset or index shows up in the comparison.
        std::array<int, 3> v = {i, i * i, -i};
        ASSERT_NE(f.CreateFixSec(v.data()), nullptr);
        ref.push_back(v);
    }
    EXPECT_EQ(f.GetCountFixSec(), 23);
    std::array<int, 3> got{};
    int i = 0;
    // The walk fills got before the body runs, and i advances together with the step, so it ends
    // as the number of sections visited.
    for (void* p = f.GetFirstFixSec(got.data()); p; p = f.GetNextFixSec(got.data()), ++i)
        EXPECT_EQ(got, ref[i]);
    EXPECT_EQ(i, 23);
    // Access by index works after the walk has run off the end. Valid indices are 0 to 22, so 23,
    // the count itself, gives null.
    f.GetFixSec(17, got.data());
    EXPECT_EQ(got, ref[17]);
    EXPECT_EQ(f.GetFixSec(23, nullptr), nullptr);

    LCC_Heap h;
    h.InitPage(64);
    char* a = static_cast<char*>(h.CreateSec(40, nullptr));
    // 40 + 24 fills the 64-byte page exactly, with no padding between sections, so even the single
    // byte that follows needs a new page; 65 bytes fit no page and are refused.
    char* b = static_cast<char*>(h.CreateSec(24, nullptr));
    char* c = static_cast<char*>(h.CreateSec(1, nullptr));
    EXPECT_EQ(b - a, 40);
    EXPECT_NE(c - b, 24);  // the page was full
    EXPECT_EQ(h.CreateSec(65, nullptr), nullptr);
}
