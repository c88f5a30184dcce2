// Arrays: bounds, copy on write, iterators following their element, sort
// and FindRange against the standard library.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "scc_arr.h"
#include "sccstack.h"

namespace {

// Checks arrays whose index range can start anywhere, including below zero, and grows when an
// index outside it is written. Bounds are half open: the upper bound is one past the last element.
// Inserting or deleting with a positive count can shift the elements above the spot, with a
// negative count those below it, and attached iterators must follow their element or become
// detached. The random tests repeat each change on a std::vector and compare. The last tests cover
// the stack and the untyped base.
SCC_SortableArray<int> Make(std::initializer_list<int> values)
{
    SCC_SortableArray<int> a;
    for (int v : values) a.Add(v);
    return a;
}

std::vector<int> Elements(SCC_Array<int>& a)
{
    std::vector<int> v;
    for (int i = a.GetLowerBound(); i < a.GetUpperBound(); ++i) v.push_back(a[i]);
    return v;
}

// Moves every element down by `by` indices: slots opened below the end push
// the whole array down, then the opened slots are deleted again.
void MoveDown(SCC_Array<int>& a, int by)
{
    // end is read before Insert changes the bounds. With three elements at 0 .. 2 and by = 2,
    // Insert(3, -2) moves them to -2 .. 0 and opens 1 and 2, which Delete(1, 2) takes away,
    // leaving the bounds -2 and 1.
    const int end = a.GetUpperBound();
    a.Insert(end, -by);
    a.Delete(end - by, by);
}

TEST(SccArray, InsertMovesIteratorsWithTheirElements)
{
    SCC_SortableArray<int> a = Make({10, 11, 12});
    SCC_ArrayIterator on0, on1;
    on0.Attach(&a, 0);
    on1.Attach(&a, 1);
    a.Insert(1, 2);
    EXPECT_EQ(a.GetLowerBound(), 0);
    EXPECT_EQ(a.GetUpperBound(), 5);
    EXPECT_EQ(on1.GetPosition(), 3);
    EXPECT_EQ(on0.GetPosition(), 0);
    EXPECT_EQ(a[3], 11);
    EXPECT_EQ(a[4], 12);

    SCC_SortableArray<int> b = Make({10, 11, 12});
    // Nothing lies below index 0, so the negative count just lowers the bound, and 10, 11 and 12
    // keep their indices.
    b.Insert(0, -2);
    EXPECT_EQ(b.GetLowerBound(), -2);
    EXPECT_EQ(b.GetUpperBound(), 3);
    EXPECT_EQ(b[0], 10);
    EXPECT_EQ(b[2], 12);
}

// Every way Insert can open slots, on 10, 11, 12 at indices 0 .. 2 (or on an
// array without storage): the new bounds, where each old element and the
// iterator on it end up, and that the opened slots are distinct from them.
TEST(SccArray, InsertTable)
{
    // index and count are what Insert gets, first and end the bounds expected after it. An insert
    // that starts outside the array moves the elements just far enough to clear the opened slots:
    // index -1 with count 3 opens -1 .. 1, so 10 goes from 0 to 2, and index 5 with count -4 opens
    // 1 .. 4, so 12 goes from 2 to 0.
    struct Case {
        const char* name;
        bool storage;
        int index, count;
        int first, end;
        std::vector<int> moved;  // new index of 10, 11, 12
    } cases[] = {
        {"no storage, up", false, 4, 2, 4, 6, {}},
        {"no storage, down", false, 4, -2, 2, 4, {}},
        {"below first, reaching into the array", true, -1, 3, -1, 5, {2, 3, 4}},
        {"below first, up to first", true, -2, 2, -2, 3, {0, 1, 2}},
        {"below first, down", true, -1, -2, -3, 3, {0, 1, 2}},
        {"inside, up", true, 1, 2, 0, 5, {0, 3, 4}},
        {"inside, down", true, 1, -2, -2, 3, {-2, 1, 2}},
        {"at end, down below the end", true, 3, -2, -2, 3, {-2, -1, 0}},
        {"past end, down below the end", true, 5, -4, -2, 5, {-2, -1, 0}},
        {"at end, down below the first", true, 3, -5, -5, 3, {-5, -4, -3}},
        {"at end, up", true, 3, 2, 0, 5, {0, 1, 2}},
        {"past end, down not below the end", true, 5, -1, 0, 5, {0, 1, 2}},
    };
    const int values[] = {10, 11, 12};
    for (const Case& c : cases) {
        SCC_SortableArray<int> a;
        SCC_ArrayIterator it[3];
        if (c.storage) {
            for (int i = 0; i < 3; ++i) a.Add(values[i]);
            for (int i = 0; i < 3; ++i) it[i].Attach(&a, i);
        }
        a.Insert(c.index, c.count);
        EXPECT_EQ(a.GetLowerBound(), c.first) << c.name;
        EXPECT_EQ(a.GetUpperBound(), c.end) << c.name;
        // The expectations above don't stop the test, and the code below indexes by the expected
        // bounds; touching an index outside the real ones would grow the array.
        if (a.GetLowerBound() != c.first || a.GetUpperBound() != c.end) continue;
        std::vector<bool> old(c.end - c.first);
        for (size_t i = 0; i < c.moved.size(); ++i) {
            EXPECT_EQ(it[i].GetPosition(), c.moved[i]) << c.name << " element " << values[i];
            EXPECT_EQ(a[c.moved[i]], values[i]) << c.name;
            old[c.moved[i] - c.first] = true;
        }
        // The opened slots are the indices holding no old element.
        for (int i = c.first; i < c.end; ++i)
            if (!old[i - c.first]) a[i] = -1;
        for (size_t i = 0; i < c.moved.size(); ++i) EXPECT_EQ(a[c.moved[i]], values[i]) << c.name;
    }
}

TEST(SccArray, DeleteDetachesAndShiftsIterators)
{
    SCC_SortableArray<int> a = Make({0, 1, 2, 3});
    SCC_ArrayIterator it[5];
    // The fifth iterator sits at index 4, one past the last element, and has to follow the end
    // down to 3.
    for (int i = 0; i < 5; ++i) it[i].Attach(&a, i);
    a.Delete(1, 1);
    EXPECT_EQ(a.GetUpperBound(), 3);
    EXPECT_EQ(it[0].GetPosition(), 0);
    EXPECT_EQ(it[1].GetPosition(), SCC_ARRAY_DETACHED);
    EXPECT_EQ(it[2].GetPosition(), 1);
    EXPECT_EQ(it[3].GetPosition(), 2);
    EXPECT_EQ(it[4].GetPosition(), 3);
    EXPECT_EQ(Elements(a), (std::vector<int>{0, 2, 3}));

    // Each range leaves the bounds 0 .. 3: below the start, at the end, running over the end, and
    // one slot back from index 0. Such a call must change nothing.
    struct Bad {
        int index, count;
    } bad[] = {{-1, 1}, {3, 1}, {2, 2}, {0, -1}};
    for (auto b : bad) {
        a.Delete(b.index, b.count);
        EXPECT_EQ(Elements(a), (std::vector<int>{0, 2, 3}));
    }
    // A negative count raises the lower bound instead of closing the gap from above, so 3 stays at
    // index 2.
    a.Delete(2, -2);  // the two elements below index 2
    EXPECT_EQ(a.GetLowerBound(), 2);
    EXPECT_EQ(Elements(a), (std::vector<int>{3}));
}

TEST(SccArray, CopyOnWrite)
{
    SCC_SortableArray<int> a;
    for (int i = 0; i < 1000; ++i) a.Add(i);
    SCC_SortableArray<int> b(a);
    EXPECT_EQ(a.GetData(), b.GetData());
    EXPECT_EQ(a.GetData()->GetRefCount(), 2);
    // Writing through b must first give it storage of its own; a keeps the old block, whose count
    // falls back to 1.
    b[500] = -1;
    EXPECT_NE(a.GetData(), b.GetData());
    EXPECT_EQ(a[500], 500);
    EXPECT_EQ(b[500], -1);
    EXPECT_EQ(a.GetData()->GetRefCount(), 1);
}

TEST(SccArray, GranularityAndTouchingIndices)
{
    SCC_Array<int> a;
    struct {
        int n, g;
    } cases[] = {{0, 1}, {3, 6}, {6000, 10000}};
    for (auto c : cases) {
        SCC_Array<int> x;
        // Writing index n - 1 makes n elements; n = 0 is skipped because index -1 would add an
        // element below zero.
        if (c.n) x[c.n - 1] = 1;
        EXPECT_EQ(x.Granularity(), c.g) << c.n;
    }
    a[7] = 1;
    EXPECT_EQ(a.GetLowerBound(), 0);
    EXPECT_EQ(a.GetUpperBound(), 8);
    SCC_Array<int> e;
    e[2] = 1;
    e.Delete(2, 1);
    e.Delete(0, 2);
    EXPECT_EQ(e.GetCount(), 0);
    ASSERT_NE(e.GetData(), nullptr);  // emptied, storage kept
    // An emptied array that kept its storage starts at the touched index, whereas the fresh array
    // above filled 0 .. 7.
    e[7] = 3;
    EXPECT_EQ(e.GetLowerBound(), 7);
    EXPECT_EQ(e.GetUpperBound(), 8);
    SCC_Array<int> neg;
    neg[-3] = 1;
    EXPECT_EQ(neg.GetLowerBound(), -3);
    EXPECT_EQ(neg.GetUpperBound(), 0);
}

TEST(SccArray, ClearKeepsOnlyAnIteratorAtZero)
{
    SCC_SortableArray<int> a = Make({1, 2, 3});
    SCC_ArrayIterator i0, i2;
    i0.Attach(&a, 0);
    i2.Attach(&a, 2);
    a.Clear();
    EXPECT_EQ(a.GetData(), nullptr);
    EXPECT_EQ(i0.GetPosition(), 0);
    EXPECT_EQ(i2.GetPosition(), SCC_ARRAY_DETACHED);
}

TEST(SccArray, SortOrdersAndShortSort)
{
    for (int n : {5, 8, 9, 40}) {
        for (int order : {1, -1}) {
            SCC_SortableArray<int> a;
            std::vector<int> ref;
            for (int i = 0; i < n; ++i) {
                // 7919 leaves 7 when divided by 23, so the values run 0, 7, 14, 21, 5 and so on
                // without repeating for 23 steps; the size 40 brings in duplicates.
                int v = (i * 7919) % 23;
                a.Add(v);
                ref.push_back(v);
            }
            a.Sort(0, n, order);
            if (order > 0)
                std::sort(ref.begin(), ref.end());
            else
                std::sort(ref.rbegin(), ref.rend());
            EXPECT_EQ(Elements(a), ref) << n << " " << order;
        }
    }
}

TEST(SccArray, FindRangeTable)
{
    struct Case {
        // low is the first index whose element is not less than value and high the first whose
        // element is greater, so they are equal when the value is absent. In 1, 3, 5, 5, 7
        // starting at -4 the fives sit at -2 and -1, which gives -2 and 0.
        std::vector<int> values;
        int value, low, high;
        int first = 0;  // index of the first element
    } cases[] = {
        {{1, 3, 5}, 2, 1, 1}, {{1, 3, 5}, 0, 0, 0}, {{1, 3, 5}, 9, 3, 3},
        {{1, 3, 3, 5}, 3, 1, 3}, {{}, 4, 0, 0},  {{2, 2, 2}, 2, 0, 3},
        // Elements below index 0.
        {{1, 3, 5, 5, 7}, 5, -2, 0, -4}, {{1, 3, 5, 5, 7}, 4, -2, -2, -4},
        {{1, 3, 5}, 2, -9, -9, -10}, {{1, 3, 3, 5}, 3, -6, -4, -7},
    };
    for (const Case& c : cases) {
        SCC_SortableArray<int> a;
        for (int v : c.values) a.Add(v);
        if (c.first < 0) MoveDown(a, -c.first);
        ASSERT_EQ(a.GetLowerBound(), c.first);
        // No case expects -7, so a result that was not written shows as a mismatch.
        int lo = -7, hi = -7;
        a.FindRange(c.value, lo, hi);
        EXPECT_EQ(lo, c.low) << c.value;
        EXPECT_EQ(hi, c.high) << c.value;
    }
}

TEST(SccArray, RandomSortAndFindRangeAgainstStd)
{
    std::mt19937 rng(12345);
    for (int round = 0; round < 200; ++round) {
        int n = rng() % 300;
        int span = 1 + rng() % 50;
        SCC_SortableArray<int> a;
        std::vector<int> ref;
        for (int i = 0; i < n; ++i) {
            int v = static_cast<int>(rng() % span) - span / 2;
            a.Add(v);
            ref.push_back(v);
        }
        // Every other round the array lies (partly) below index 0.
        const int first = (round % 2 && n) ? -static_cast<int>(1 + rng() % 400) : 0;
        if (first) MoveDown(a, -first);
        ASSERT_EQ(a.GetLowerBound(), first);
        a.Sort(first, n, 1);
        std::sort(ref.begin(), ref.end());
        ASSERT_EQ(Elements(a), ref);
        // The queries reach past the smallest and largest values, so empty ranges at either end
        // are tested too.
        for (int q = -span; q <= span; ++q) {
            int lo, hi;
            a.FindRange(q, lo, hi);
            auto r = std::equal_range(ref.begin(), ref.end(), q);
            ASSERT_EQ(lo - first, r.first - ref.begin()) << "n=" << n << " q=" << q << " first=" << first;
            ASSERT_EQ(hi - first, r.second - ref.begin()) << "n=" << n << " q=" << q << " first=" << first;
        }
    }
}

TEST(SccArray, RandomInsertDeleteKeepsIteratorsOnTheirElements)
{
    std::mt19937 rng(99);
    SCC_Array<int> a;
    std::vector<int> ref;
    int next = 0;
    for (int i = 0; i < 20; ++i) {
        a.Add(next);
        ref.push_back(next++);
    }
    for (int step = 0; step < 500; ++step) {
        // one iterator on a random element, checked after the change
        int n = static_cast<int>(ref.size());
        SCC_ArrayIterator it;
        int at = n ? static_cast<int>(rng() % n) : 0;
        if (n) it.Attach(&a, at);
        int watched = n ? ref[at] : -1;
        // Growth is forced below five elements and a delete takes at most three, so the array
        // never runs empty.
        bool grow = n < 5 || rng() % 2;
        int index = static_cast<int>(rng() % (n + 1));
        if (grow) {
            int count = 1 + rng() % 4;
            a.Insert(index, count);
            for (int k = 0; k < count; ++k) {
                a[index + k] = next;
                ref.insert(ref.begin() + index + k, next++);
            }
        } else {
            if (index == n) --index;
            int count = 1 + static_cast<int>(rng() % std::min(3, n - index));
            a.Delete(index, count);
            ref.erase(ref.begin() + index, ref.begin() + index + count);
        }
        ASSERT_EQ(a.GetLowerBound(), 0);
        ASSERT_EQ(Elements(a), ref);
        if (n) {
            // Values are handed out once by next, so finding the watched value gives its element's
            // position.
            auto found = std::find(ref.begin(), ref.end(), watched);
            if (found == ref.end())
                EXPECT_EQ(it.GetPosition(), SCC_ARRAY_DETACHED);
            else
                EXPECT_EQ(it.GetPosition(), found - ref.begin());
        }
    }
}

// Both directions of Insert and Delete on a movable lower bound, checked
// against a model, with an iterator on every element.
TEST(SccArray, RandomTwoSidedChangesAgainstAModel)
{
    std::mt19937 rng(2024);
    SCC_Array<int> a;
    std::vector<int> model;
    int first = 0, next = 0;
    for (int i = 0; i < 10; ++i) {
        a[i] = next;
        model.push_back(next++);
    }
    for (int step = 0; step < 400; ++step) {
        const int n = static_cast<int>(model.size());
        // Held by pointer so that growing the vector never moves an iterator that is already
        // attached.
        std::vector<std::unique_ptr<SCC_ArrayIterator>> its;
        for (int i = 0; i < n; ++i) {
            its.push_back(std::make_unique<SCC_ArrayIterator>());
            its.back()->Attach(&a, first + i);
        }
        const std::vector<int> before = model;
        const int index = first + static_cast<int>(rng() % std::max(n, 1));
        const int size = 1 + static_cast<int>(rng() % 3);
        const bool up = rng() % 2;
        if (n < 4 || rng() % 2) {
            const int count = up ? size : -size;
            a.Insert(index, count);
            // Taken before first changes: for either direction the new slots start at this
            // position of the model. With first 0, index 2 and count -3, first becomes -3 and the
            // new slots are -1 .. 1.
            const int at = index - first;
            if (count < 0) first += count;
            for (int k = 0; k < size; ++k) {
                model.insert(model.begin() + at + k, next);
                a[first + at + k] = next++;
            }
        } else {
            // The count is cut to what lies on the chosen side of index; at the lower bound
            // nothing lies below, which gives 0.
            const int count = up ? std::min(size, first + n - index) : -std::min(size, index - first);
            if (count == 0) continue;
            a.Delete(index, count);
            const int low = count > 0 ? index : index + count;
            model.erase(model.begin() + (low - first), model.begin() + (low - first) + std::abs(count));
            if (count < 0) first -= count;
        }
        ASSERT_EQ(a.GetLowerBound(), first);
        ASSERT_EQ(Elements(a), model);
        for (int i = 0; i < n; ++i) {
            const int pos = its[i]->GetPosition();
            const bool kept = std::find(model.begin(), model.end(), before[i]) != model.end();
            if (!kept) {
                ASSERT_EQ(pos, SCC_ARRAY_DETACHED) << step;
                continue;
            }
            // Checked before indexing, because a[pos] with an index outside the bounds would
            // extend the array.
            ASSERT_TRUE(a.InBounds(pos)) << step;
            ASSERT_EQ(a[pos], before[i]) << step;
        }
    }
}

TEST(SccStack, PopsInReverseAndKeepsItsSize)
{
    SCC_Stack<long> s;
    for (long v : {1, 2, 3}) s.Push(v);
    EXPECT_EQ(s.Pop(), 3);
    EXPECT_EQ(s.Pop(), 2);
    // Popping lowers the top but leaves the slots, so the upper bound still says 3.
    EXPECT_EQ(s.GetUpperBound(), 3);
    EXPECT_TRUE(s.IsValid());
    EXPECT_EQ(s.Pop(), 1);
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s.Pop(), 0);  // failed check, stack unchanged
    EXPECT_EQ(s.GetTop(), 0);
}

}  // namespace

namespace {
TEST(SccArray, UntypedBaseKeepsNoStorage)
{
    // The constructor arguments add no elements to a and no storage to b.
    _SCC_Array a(5), b(-2, 3);
    EXPECT_EQ(a.GetCount(), 0);
    EXPECT_EQ(b.GetData(), nullptr);
    EXPECT_EQ(a.Comp(0, 1), 0);  // failed check, no manager: 0
}
}  // namespace
