// Hash map: buckets, uniqueness, notifications, iteration order, and a
// randomised cross-check against std::unordered_map.
#include <gtest/gtest.h>

#include <random>
#include <unordered_map>
#include <vector>

#include "scc.h"

namespace {

// Checks SCC_Map through its public calls: Add returns a pointer to the new value, or null when
// the map is unique and the key is present, and Lookup returns a pointer or null. Fixed cases pin
// down bucket choice, order and listener codes, then a long random run compares each step with a
// standard map. The last tests cover the hash and compare functions and the reference counts of
// shared buffers.
TEST(SccMap, BucketCountIsAtLeastOne)
{
    // A count of zero or less becomes one bucket, so keys 3 and 8 share it and must still be told
    // apart.
    for (long n : {0L, -5L}) {
        SCC_Map<int, int> m(n);
        EXPECT_EQ(m.GetBucketCount(), 1);
        *m.Add(3) = 4;
        *m.Add(8) = 9;
        EXPECT_EQ(*m.Lookup(3), 4);
        EXPECT_EQ(m.GetCount(), 2);
    }
}

// A hash function that answers outside the buckets: entries still go in
// and are found again, and no bucket outside the block is touched.
TEST(SccMap, HashOutsideTheBucketsFallsToBucketZero)
{
    // With 53 buckets the valid indexes are 0 to 52, so 53 is the first one too high and -1 the
    // first one too low.
    for (long answer : {-1L, -100L, 53L, 1000L}) {
        // Static, so the lambda can read it without a capture.
        static long s_answer;
        s_answer = answer;
        SCC_Map<int, int> m(53, [](const int&, long) { return s_answer; });
        *m.Add(7) = 70;
        ASSERT_NE(m.Lookup(7), nullptr) << answer;
        EXPECT_EQ(*m.Lookup(7), 70);
        EXPECT_EQ(m.Find(7)->m_hash, 0);
        EXPECT_EQ(m.Add(7), nullptr);  // still unique
        m.Remove(7);
        EXPECT_EQ(m.GetCount(), 0);
    }
}

TEST(SccMap, IntKeysFallInTheirBucketNewestFirst)
{
    SCC_Map<int, int> m(53);
    m.Add(-1);
    m.Add(53);
    m.Add(106);
    // A negative key wraps upwards: -1 + 53 is 52.
    EXPECT_EQ(m.Find(-1)->m_hash, 52);
    EXPECT_EQ(m.Find(53)->m_hash, 0);
    SCC_Map<int, int>::Iterator it(&m);
    ASSERT_TRUE(it.IsValid());
    // Iteration goes by bucket and not by key. 106 and 53 both fall in bucket 0, the newer one
    // first, and -1 follows from bucket 52.
    EXPECT_EQ(it.GetKey(), 106);
    it.Next();
    EXPECT_EQ(it.GetKey(), 53);
    it.Next();
    EXPECT_EQ(it.GetKey(), -1);
    it.Next();
    EXPECT_FALSE(it.IsValid());
}

TEST(SccMap, UniqueAddAndListenerCodes)
{
    static std::vector<int> codes;
    codes.clear();
    SCC_Map<int, int>* m = new SCC_Map<int, int>(53);
    SCC_EventHook<int> hook([](int code, int*) { codes.push_back(code); return 0; }, m, 0);
    int* v = m->Add(7);
    *v = 70;
    EXPECT_EQ(m->Add(7), nullptr);
    EXPECT_EQ(m->FindOrAdd(7), 70);
    m->Remove(7);
    m->Remove(8);
    m->Add(1);
    m->RemoveAll();
    delete m;
    // The refused second Add, the FindOrAdd that finds its key and the removal of the absent key 8
    // send no code.
    EXPECT_EQ(codes, (std::vector<int>{1, 2, 1, 6, 6}));
    EXPECT_FALSE(hook.IsConnected());
}

TEST(SccMap, NonUniqueFindsTheNewest)
{
    SCC_Map<int, int> m(7);
    m.SetUnique(0);
    *m.Add(5) = 1;
    *m.Add(5) = 2;
    EXPECT_EQ(*m.Lookup(5), 2);
    EXPECT_EQ(m.GetCount(), 2);
}

TEST(SccMap, RandomOperationsAgainstUnorderedMap)
{
    std::mt19937 rng(7);
    SCC_Map<int, int> m(53);
    std::unordered_map<int, int> ref;
    for (int step = 0; step < 20000; ++step) {
        // Keys run from -200 to 199, few enough for repeated adds and removals to hit the same
        // ones, and many enough to fill the buckets with chains.
        int key = static_cast<int>(rng() % 400) - 200;
        switch (rng() % 4) {
        case 0:
        case 1: {
            int* v = m.Add(key);
            bool inserted = ref.emplace(key, step).second;
            ASSERT_EQ(v != nullptr, inserted);
            // The value of a present key stays as it was on both sides, since emplace does not
            // overwrite either.
            if (v) *v = step;
            break;
        }
        case 2:
            m.Remove(key);
            ref.erase(key);
            break;
        default: {
            int* v = m.Lookup(key);
            auto f = ref.find(key);
            ASSERT_EQ(v != nullptr, f != ref.end());
            if (v) {
                ASSERT_EQ(*v, f->second);
            }
        }
        }
        ASSERT_EQ(m.GetCount(), static_cast<long>(ref.size()));
    }
    size_t visited = 0;
    for (SCC_Map<int, int>::Iterator it(&m); it.IsValid(); it.Next()) {
        // at() throws for a key that ref does not hold, and the count below finds skipped entries.
        ASSERT_EQ(ref.at(it.GetKey()), it.GetValue());
        ++visited;
    }
    EXPECT_EQ(visited, ref.size());
    SCC_Map<int, int> copy(m);
    EXPECT_EQ(copy.GetCount(), m.GetCount());
    for (auto& kv : ref) EXPECT_EQ(*copy.Lookup(kv.first), kv.second);
}

TEST(SccHash, StringAndPointerHashes)
{
    EXPECT_EQ(SCC_Hash("abc", 53), 52);
    EXPECT_EQ(SCC_Hash("", 53), 0);
    // Zero buckets give 0 instead of a division by zero.
    EXPECT_EQ(SCC_Hash("abc", 0), 0);
    EXPECT_EQ(SCC_StringHash("ABC", 53, 1), 52);
    // Case counts here: 'a' is 97 and 'B' is 66.
    EXPECT_EQ(SCC_Compare("a", "B"), 1);
    EXPECT_EQ(SCC_Compare(1.0, 2.0), -1);
    // NaN is neither less nor greater than 2.0, so the result is 0.
    EXPECT_EQ(SCC_Compare(0.0 / 0.0, 2.0), 0);
    // a pointer above 4 GB keeps its high bits in the hash
    const void* high = reinterpret_cast<const void*>(uintptr_t(0x100000000ULL) + 5);
    // The remainder is 47; the low 32 bits alone would give 5.
    EXPECT_EQ(SCC_Hash(high, 53), static_cast<long>((uintptr_t(0x100000000ULL) + 5) % 53));
}

TEST(SccShared, HeapObjectsAreFreedStackObjectsAreNot)
{
    struct Obj : SCC_SharedBuffer {
        int* alive;
        explicit Obj(int* a) : alive(a) { ++*alive; }
        ~Obj() { --*alive; }
    };
    int alive = 0;
    {
        Obj onStack(&alive);
        EXPECT_EQ(onStack.GetRefCount(), 0);
        {
            SCC_SharedPointer<Obj> p(&onStack);
            // One pointer makes the count 2 on a stack object, so releasing it stops at 1 and
            // never reaches the point of deletion.
            EXPECT_EQ(onStack.GetRefCount(), 2);
        }
        EXPECT_EQ(onStack.GetRefCount(), 1);
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
    {
        SCC_SharedPointer<Obj> p(new Obj(&alive));
        EXPECT_EQ(p->GetRefCount(), 1);
        EXPECT_FALSE(p->IsShared());
        SCC_SharedPointer<Obj> q = p;
        EXPECT_TRUE(p->IsShared());
        SCC_SharedPointer<Obj>& self = q;
        // Releasing the old object before taking the new one could drop the last reference when
        // both are the same.
        q = self;  // self-assignment keeps the object
        EXPECT_EQ(p->GetRefCount(), 2);
    }
    EXPECT_EQ(alive, 0);
}

}  // namespace
