// Arrays and pointer collections against the standard library under the
// same random operations, the sort against std::stable_sort (and inside its
// bounds with an order that is not one), and the documented edge cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "lcc_array.h"

namespace {

// Sorting looks at key alone; a and b tell items with equal keys apart, which is what makes the
// stability of a sort visible.
struct Item {
    int32_t key, a, b;  // 12 bytes, like a point
    bool operator==(const Item& o) const { return key == o.key && a == o.a && b == o.b; }
};

int by_key(const void* x, const void* y)
{
    int a = static_cast<const Item*>(x)->key, b = static_cast<const Item*>(y)->key;
    // Comparing instead of subtracting avoids overflow, as keys may span the whole 32-bit range.
    return a < b ? -1 : a > b;
}

int by_pointer(const void* x, const void* y)
{
    // The arguments are addresses of array slots, so one dereference yields the stored pointer.
    // Integers are compared because ordering unrelated pointers with < is not specified.
    uintptr_t a = reinterpret_cast<uintptr_t>(*static_cast<void* const*>(x));
    uintptr_t b = reinterpret_cast<uintptr_t>(*static_cast<void* const*>(y));
    return a < b ? -1 : a > b;
}

// Not an order: answers at random (like a tie table that is not transitive).
std::mt19937 chaos_rng(99);
int chaos(const void*, const void*)
{
    // Gives -1, 0 or 1, and the same pair may get a different answer each time.
    return static_cast<int>(chaos_rng() % 3) - 1;
}

std::vector<Item> contents(const LCC_Array& a)
{
    const Item* p = static_cast<const Item*>(a.GetData());
    // An empty array gives an empty vector, as nothing is read when the count is 0.
    return std::vector<Item>(p, p + a.GetCount());
}

// Makes a pointer out of a number; the tests store and compare such pointers but do not follow
// them.
void* ptr(uintptr_t v)
{
    return reinterpret_cast<void*>(v);
}

}  // namespace

TEST(LccArray, RandomOperationsMatchAVector)
{
    std::mt19937 rng(114);
    LCC_Array a;
    a.Init(sizeof(Item), 7);
    std::vector<Item> ref;
    int capacity = 0;  // expected: grows to multiples of 7, Compress makes it the count
    for (int step = 0; step < 5000; ++step) {
        // Counts run from 0 to 4, so empty operations are covered as well.
        int op = rng() % 6, n = rng() % 5;
        // May equal the size, which lets Insert append and lets Set and Delete start just behind
        // the last item.
        int pos = ref.empty() ? 0 : rng() % (ref.size() + 1);
        std::vector<Item> items;
        for (int i = 0; i < n; ++i)
            items.push_back({static_cast<int32_t>(rng()), step, i});
        switch (op) {
        case 0:
        case 1:
            ASSERT_NE(a.Create(items.data(), n), nullptr);
            ref.insert(ref.end(), items.begin(), items.end());
            break;
        case 2:
            ASSERT_NE(a.Insert(pos, items.data(), n), nullptr);
            ref.insert(ref.begin() + pos, items.begin(), items.end());
            break;
        case 3: {
            void* r = a.Delete(pos, n);
            // Delete returns the item that moved into the gap. If the range reaches or passes the
            // end it is cut there, and the result is the new last item, or null when nothing is
            // left.
            if (pos + n < static_cast<int>(ref.size())) {
                ref.erase(ref.begin() + pos, ref.begin() + pos + n);
                EXPECT_EQ(r, a.GetSecPtr(pos));
            } else {
                ref.resize(pos);
                EXPECT_EQ(r, pos ? a.GetSecPtr(pos - 1) : nullptr);
            }
            break;
        }
        case 4:
            // Set overwrites existing items without growing the array; a range beyond the end
            // gives null, and the comparison after the switch confirms that nothing changed.
            if (pos + n <= static_cast<int>(ref.size())) {
                ASSERT_NE(a.Set(pos, items.data(), n), nullptr);
                std::copy(items.begin(), items.end(), ref.begin() + pos);
            } else {
                EXPECT_EQ(a.Set(pos, items.data(), n), nullptr);
            }
            break;
        case 5:
            if (rng() % 8 == 0) {
                ASSERT_EQ(a.Compress(), 1);
                // Compressing an empty array succeeds but leaves its capacity, so the expected
                // value stays too.
                if (!ref.empty())
                    capacity = static_cast<int>(ref.size());
            }
            break;
        }
        // Capacity is rounded up to the next multiple of 7 when the items outgrow it: 8 items need
        // 14. After a Compress at 10, one more item gives 14 again. Removals leave it alone.
        if (static_cast<int>(ref.size()) > capacity)
            capacity = (static_cast<int>(ref.size()) + 6) / 7 * 7;
        ASSERT_EQ(contents(a), ref) << step;
        ASSERT_LE(a.GetCount(), a.GetMaxCount());
        ASSERT_EQ(a.GetMaxCount(), capacity);
    }
    LCC_Array copy;
    ASSERT_EQ(copy.Copy(a), 1);
    EXPECT_EQ(contents(copy), ref);
    // A copy has storage of its own but takes over the growth step.
    EXPECT_NE(copy.GetData(), a.GetData());
    EXPECT_EQ(copy.GetDivisible(), 7);
}

TEST(LccArray, EdgeCases)
{
    LCC_Array a;
    a.Init(4, 16);
    // Without source data this just makes room and counts 17 items; the step of 16 rounds the
    // capacity to 32, and Compress cuts it to 17.
    ASSERT_NE(a.Create(17), nullptr);
    EXPECT_EQ(a.GetMaxCount(), 32);
    EXPECT_EQ(a.Compress(), 1);
    EXPECT_EQ(a.GetMaxCount(), 17);

    LCC_Array b;
    b.Init(4, 4);
    int v[5] = {1, 2, 3, 4, 5};
    b.Create(v, 5);
    // Asks for ten items where two are left: the count falls to 3 and the result is the last
    // survivor.
    EXPECT_EQ(b.Delete(3, 10), b.GetSecPtr(2));
    EXPECT_EQ(b.GetCount(), 3);

    LCC_Array e;
    e.Init(4, 4);
    EXPECT_EQ(e.Delete(0, 0), nullptr);
    // Nothing has been allocated yet, so the count cannot be raised to 1.
    EXPECT_EQ(e.SetCount(1), 0);
    EXPECT_EQ(e.SetDivisible(0), 0);
    EXPECT_EQ(e.SetDivisible(3), 1);
    EXPECT_EQ(e.Insert(1, v, 1), nullptr);  // beyond the end

    // Alloc: keep, set count, explicit step.
    LCC_Array c;
    c.Init(4, 10);
    c.Create(v, 5);
    // With the third argument 0, a request below the count leaves all five items; with 1 the count
    // drops to 3. Asking for 25 with 0 still raises the count, and the explicit step of 4 rounds
    // the capacity to 28.
    EXPECT_EQ(c.Alloc(3, 1, 0), 1);
    EXPECT_EQ(c.GetCount(), 5);
    EXPECT_EQ(c.Alloc(3, 1, 1), 1);
    EXPECT_EQ(c.GetCount(), 3);
    EXPECT_EQ(c.Alloc(25, 1, 0, 4), 1);
    EXPECT_EQ(c.GetMaxCount(), 28);
    EXPECT_EQ(c.GetCount(), 25);
    EXPECT_EQ(*static_cast<int*>(c.GetSecPtr(2)), 3);

    // A failed growth leaves the array as it was.
    EXPECT_EQ(c.Alloc(0x7FFFFFF0, 1, 1, 64), 0);
    EXPECT_EQ(c.GetCount(), 25);
    EXPECT_EQ(c.GetMaxCount(), 28);
}

TEST(LccSortArray, MergeSortMatchesStableSortAndStaysInBoundsForAnyComparison)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 50; ++round) {
        int n = rng() % 300;
        std::vector<Item> ref;
        for (int i = 0; i < n; ++i)
            ref.push_back({static_cast<int32_t>(rng() % 20), i, 0});
        LCC_SortArray s;
        s.Init(sizeof(Item), 8);
        if (n)
            s.Create(ref.data(), n);
        EXPECT_EQ(s.Sort(), 0);  // no comparison yet
        s.SetSortFunction(by_key);
        // An empty array reports 0 even with a comparison set.
        EXPECT_EQ(s.Sort(), n ? 1 : 0);
        std::stable_sort(ref.begin(), ref.end(), [](const Item& x, const Item& y) { return x.key < y.key; });
        EXPECT_EQ(contents(s), ref);

        // Any answers: the items are only permuted (checked by ASan for bounds).
        s.SetSortFunction(chaos);
        s.Sort();
        std::vector<Item> got = contents(s);
        // The field a is unique within a round, so ordering both sides by it lines them up, and a
        // lost or doubled item shows.
        auto order = [](const Item& x, const Item& y) { return x.a < y.a; };
        std::sort(got.begin(), got.end(), order);
        std::sort(ref.begin(), ref.end(), order);
        EXPECT_EQ(got, ref);
    }
}

TEST(LccSortArray, CreateSortingAppendsAndSortsOrInsertsLastFirst)
{
    LCC_SortArray s;
    s.Init(sizeof(Item), 4);
    s.SetSortFunction(by_key);
    Item three[] = {{5, 0, 0}, {1, 1, 0}, {3, 2, 0}};
    // The array is empty, so the items are appended and then sorted, and the result is the first
    // slot.
    void* first = s.CreateSorting(three, 3);
    ASSERT_EQ(first, s.GetSecPtr(0));
    EXPECT_EQ(contents(s), (std::vector<Item>{{1, 1, 0}, {3, 2, 0}, {5, 0, 0}}));
    // Into a filled array, last first; an equal item goes in front of the one met.
    Item more[] = {{3, 9, 0}, {0, 8, 0}, {9, 7, 0}};
    // The items go in as 9, 0, 3. The last one handled, {3, 9}, lands before {3, 2} at index 2,
    // and its slot is returned.
    void* last = s.CreateSorting(more, 3);
    EXPECT_EQ(contents(s), (std::vector<Item>{{0, 8, 0}, {1, 1, 0}, {3, 9, 0}, {3, 2, 0}, {5, 0, 0}, {9, 7, 0}}));
    EXPECT_EQ(last, s.GetSecPtr(2));  // where {3, 9} went

    // Random sorted insertion matches a sorted multiset.
    std::mt19937 rng(3);
    LCC_SortArrayPtr p;
    p.Init(5);
    p.SetSortFunction(by_pointer);
    std::vector<uintptr_t> ref;
    for (int i = 0; i < 400; ++i) {
        // A hundred possible values over 400 rounds bring many duplicates; equal pointers look
        // alike, so their order among themselves does not matter.
        uintptr_t v = 8 + 8 * (rng() % 100);
        EXPECT_EQ(p.CreateSorting(ptr(v)), ptr(v));
        ref.insert(std::upper_bound(ref.begin(), ref.end(), v), v);
    }
    ASSERT_EQ(p.GetCount(), 400);
    for (int i = 0; i < 400; ++i)
        ASSERT_EQ(p.Get(i), ptr(ref[i]));
}

// A list with a cursor against a vector and an index, under random moves,
// inserts and removals while walking.
TEST(LccArrayListPtr, RandomWalkMatchesAVectorWithAnIndex)
{
    static_assert(sizeof(void*) == 8);
    std::mt19937 rng(115);
    LCC_ArrayListPtr l;
    l.Init(3);
    EXPECT_EQ(l.GetCursor(), -1);
    EXPECT_EQ(l.Get(), nullptr);
    EXPECT_EQ(l.GetFirst(), nullptr);
    EXPECT_EQ(l.GetLast(), nullptr);
    EXPECT_EQ(l.GetSecSize(), 8);
    std::vector<void*> ref;
    int cur = -1;
    uintptr_t next = 0x100000000ull;  // values above 4 GB survive only in pointer-sized items
    for (int step = 0; step < 6000; ++step) {
        int op = rng() % 9;
        int n = static_cast<int>(ref.size());
        // A new value each step keeps the list free of duplicates, so Find has one possible
        // answer.
        void* v = ptr(next += 8);
        switch (op) {
        case 0:
            EXPECT_EQ(l.Include(v), v);
            // Appends wherever the cursor stands and moves the cursor to the new item.
            ref.push_back(v), cur = n;
            break;
        case 1:
            // Needs a current item. The index stays the same, which puts the cursor on the new
            // item.
            if (cur >= 0) {
                EXPECT_EQ(l.IncludeBefore(v), v);
                ref.insert(ref.begin() + cur, v);
            }
            break;
        case 2:
            EXPECT_EQ(l.IncludeAfter(v), v);
            // With the cursor at -1 this inserts at index 0, so it also works on an empty list.
            ref.insert(ref.begin() + (cur + 1), v), ++cur;
            break;
        case 3:
            if (cur >= 0 && cur < n) {
                void* got = l.Exclude();
                ref.erase(ref.begin() + cur);
                // The cursor keeps its index and so stands on the follower, or steps back if the
                // last item went. Exclude returns the item now under the cursor, not the removed
                // one; on an emptied list that is null with the cursor at -1.
                if (cur == static_cast<int>(ref.size()))
                    --cur;
                EXPECT_EQ(got, cur >= 0 ? ref[cur] : nullptr);
            }
            break;
        case 4: {
            void* got = l.GetNext();
            // At the end the result is null and the cursor stays on the last item; GetPrev behaves
            // alike at the front.
            if (cur + 1 < n)
                EXPECT_EQ(got, ref[++cur]);
            else
                EXPECT_EQ(got, nullptr);
            break;
        }
        case 5: {
            void* got = l.GetPrev();
            if (cur > 0)
                EXPECT_EQ(got, ref[--cur]);
            else
                EXPECT_EQ(got, nullptr);
            break;
        }
        case 6:
            if (n) {
                int pos = rng() % n;
                EXPECT_EQ(l.Find(ref[pos]), ref[pos]);
                cur = pos;  // values are distinct
            }
            break;
        case 7:
            if (n) {
                int pos = rng() % n;
                EXPECT_EQ(l.Set(pos, v), v);
                ref[pos] = v, cur = pos;
            }
            break;
        case 8:
            // Lists of three or fewer are left alone here, so this branch does not empty the list.
            if (rng() % 4 == 0 && n > 3) {
                int pos = rng() % n;
                l.Exclude(pos);
                ref.erase(ref.begin() + pos);
                cur = pos < static_cast<int>(ref.size()) ? pos : pos - 1;
            }
            break;
        }
        ASSERT_EQ(l.GetCount(), static_cast<int>(ref.size())) << step;
        ASSERT_EQ(l.GetCursor(), cur) << step;
        // Reads through the base class because the list's own Get(i) moves the cursor, which would
        // upset the following steps.
        for (size_t i = 0; i < ref.size(); ++i)
            ASSERT_EQ(static_cast<LCC_ArrayPtr&>(l).Get(static_cast<int>(i)), ref[i]);
    }
    EXPECT_EQ(l.Find(ptr(4)), nullptr);
}

TEST(LccArrayListPtr, CursorEdgeCases)
{
    LCC_ArrayListPtr l;
    l.Init(4);
    for (uintptr_t v : {8, 16, 24})
        l.Include(ptr(v));
    // The cursor goes to 16, so 100 lands at index 2 and pushes 24 to index 3.
    l.Get(1);  // next-to-last
    l.IncludeAfter(ptr(100));
    EXPECT_EQ(l.GetCursor(), 2);
    EXPECT_EQ(l.LCC_ArrayPtr::Get(3), ptr(24));
    l.GetLast();
    EXPECT_EQ(l.GetNext(), nullptr);
    EXPECT_EQ(l.GetCursor(), 3);
    EXPECT_EQ(l.Exclude(), ptr(100));  // the last goes; the cursor is on the new last
    EXPECT_EQ(l.GetCursor(), 2);

    LCC_SortArrayListPtr s;
    s.Init(4);
    s.SetSortFunction(by_pointer);
    for (uintptr_t v : {40, 8, 24})
        s.IncludeSorting(ptr(v));
    s.Get(0);
    // 16 goes in at index 1, and unlike the other inserts a sorted one leaves the cursor where it
    // was.
    s.IncludeSorting(ptr(16));
    EXPECT_EQ(s.GetCursor(), 0);
    std::vector<void*> got;
    for (void* p = s.GetFirst(); p; p = s.GetNext())
        got.push_back(p);
    EXPECT_EQ(got, (std::vector<void*>{ptr(8), ptr(16), ptr(24), ptr(40)}));
}

TEST(LccArrayStackQueue, PushAndPopAgainstTheStandardContainers)
{
    std::mt19937 rng(5);
    LCC_ArrayStackPtr st;
    LCC_ArrayQueuePtr qu;
    st.Init(4);
    qu.Init(4);
    std::vector<void*> rs, rq;
    for (int i = 0; i < 2000; ++i) {
        void* v = ptr(0x200000000ull + 8 * i);
        // Two pushes for each pop on average, so both containers grow, while pops on an empty one
        // can still occur early on.
        if (rng() % 3) {
            EXPECT_EQ(st.Push(v), 1);
            EXPECT_EQ(qu.Push(v), 1);
            rs.push_back(v), rq.push_back(v);
        } else {
            EXPECT_EQ(st.Pop(), rs.empty() ? nullptr : rs.back());
            EXPECT_EQ(qu.Pop(), rq.empty() ? nullptr : rq.front());
            // Both references gain and lose items together, so testing one for emptiness covers
            // the other. The stack gives up its newest item and the queue its oldest.
            if (!rs.empty())
                rs.pop_back(), rq.erase(rq.begin());
        }
    }
    EXPECT_EQ(st.GetCount(), static_cast<int>(rs.size()));
}
