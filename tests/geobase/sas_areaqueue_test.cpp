// The area sweep's event queue against a plain array under the same
// operations: insertion and removal at any position across block splits
// and joins, reading by position while stepping and while jumping, and a
// binary search that files equal keys exactly where the array's does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <random>
#include <vector>

#include "sas_area.h"

namespace {

// Entries carry a number in the piece pointer so that the contents can be
// compared; they are never followed.
AreaQueueEntry entry(std::uintptr_t n)
{
    return AreaQueueEntry{reinterpret_cast<SAS_Seg*>(n), nullptr, 0, 0};
}

std::uintptr_t number(const AreaQueueEntry& e)
{
    return reinterpret_cast<std::uintptr_t>(e.seg);
}

std::vector<std::uintptr_t> contents(AreaQueue& q)
{
    std::vector<std::uintptr_t> v;
    for (int i = 0; i < q.Size(); ++i)
        v.push_back(number(q[i]));
    return v;
}

struct Pattern {
    const char* name;
    int steps;
    int frontInsert;   // per cent of insertions near the front
    int insertShare;   // per cent of steps that insert
    int popShare;      // per cent of removals taken at the front
    int moveShare;     // per cent of steps that move an entry to the front
};

class AreaQueueOps : public testing::TestWithParam<Pattern> {};

TEST_P(AreaQueueOps, BehavesAsAnArray)
{
    const Pattern& p = GetParam();
    std::mt19937 rng(4711);
    AreaQueue q;
    std::vector<std::uintptr_t> model;
    std::uintptr_t made = 1;
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::size_t largest = 0;
    for (int step = 0; step < p.steps; ++step) {
        // Three phases: growth, a mixed middle, and draining to empty.
        const int phase = step * 3 / p.steps;
        const int insertShare = phase == 0 ? p.insertShare + 20 : phase == 1 ? p.insertShare : p.insertShare - 40;
        const int n = static_cast<int>(model.size());
        if (n > 0 && pick(100) < p.moveShare) {
            // the sweep brings a ready entry forward
            const int from = pick(std::min(n, 40));
            const std::uintptr_t e = model[static_cast<size_t>(from)];
            model.erase(model.begin() + from);
            model.insert(model.begin(), e);
            q.Erase(from);
            q.Insert(0, entry(e));
        } else if (n == 0 || pick(100) < insertShare) {
            const int at = pick(100) < p.frontInsert ? pick(std::min(n, 64) + 1) : pick(n + 1);
            model.insert(model.begin() + at, made);
            q.Insert(at, entry(made));
            ++made;
        } else {
            const int at = pick(100) < p.popShare ? 0 : pick(n);
            model.erase(model.begin() + at);
            q.Erase(at);
        }
        largest = std::max(largest, model.size());
        ASSERT_EQ(q.Size(), static_cast<int>(model.size())) << "step " << step;
        if (!model.empty()) {
            const int at = pick(static_cast<int>(model.size()));
            ASSERT_EQ(number(q[at]), model[static_cast<size_t>(at)]) << "step " << step;
        }
        if (step % 997 == 0) {
            ASSERT_EQ(contents(q), model) << "step " << step;
        }
    }
    EXPECT_EQ(contents(q), model);
    // The run went through several blocks.
    EXPECT_GT(largest, static_cast<std::size_t>(4 * AreaQueue::kBlockMax));
    q.Clear();
    EXPECT_EQ(q.Size(), 0);
    q.Insert(0, entry(7));
    EXPECT_EQ(contents(q), std::vector<std::uintptr_t>{7});
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, AreaQueueOps,
    testing::Values(Pattern{"SweepLike", 60000, 80, 55, 90, 10}, Pattern{"Appends", 30000, 0, 60, 100, 0},
                    Pattern{"MiddleRemovals", 40000, 10, 55, 10, 0}, Pattern{"Anywhere", 40000, 0, 60, 0, 5}),
    [](const testing::TestParamInfo<Pattern>& i) { return std::string(i.param.name); });

// The sweep files an entry by a binary search over positions, before every
// entry that does not come before it. With equal keys the queue puts the
// newest first, as the array does; with an order that was broken in the
// middle (keys of entries that changed while queued) it lands at the very
// position the array's search reaches.
TEST(AreaQueue, BinarySearchFilesAsTheArray)
{
    for (const bool broken : {false, true}) {
        std::mt19937 rng(broken ? 17 : 5);
        AreaQueue q;
        std::vector<std::uintptr_t> model;
        // keys of the numbers; a number's key may change while queued
        std::vector<int> key(1, 0);
        const auto file = [&](std::uintptr_t n) {
            int lo = 0, hi = static_cast<int>(model.size());
            while (lo < hi) {
                const int mid = (lo + hi) / 2;
                if (key[number(q[mid])] < key[n])
                    lo = mid + 1;
                else
                    hi = mid;
            }
            if (!broken) {
                const auto at = std::lower_bound(model.begin(), model.end(), n, [&](std::uintptr_t a, std::uintptr_t b) {
                    return key[a] < key[b];
                });
                ASSERT_EQ(lo, at - model.begin());
            }
            // the array's own search, probe for probe
            int alo = 0, ahi = static_cast<int>(model.size());
            while (alo < ahi) {
                const int mid = (alo + ahi) / 2;
                if (key[model[static_cast<size_t>(mid)]] < key[n])
                    alo = mid + 1;
                else
                    ahi = mid;
            }
            ASSERT_EQ(lo, alo);
            q.Insert(lo, entry(n));
            model.insert(model.begin() + alo, n);
        };
        for (std::uintptr_t n = 1; n <= 3000; ++n) {
            key.push_back(static_cast<int>(rng() % 40));
            file(n);
            if (broken && n % 7 == 0)
                key[1 + rng() % n] = static_cast<int>(rng() % 40);
            if (n % 3 == 0) {
                q.Erase(0);
                model.erase(model.begin());
            }
        }
        ASSERT_EQ(contents(q), model);
        if (!broken) {
            // equal keys: the later number first
            for (size_t i = 1; i < model.size(); ++i)
                if (key[model[i - 1]] == key[model[i]]) {
                    EXPECT_GT(model[i - 1], model[i]);
                }
        }
    }
}

}  // namespace

namespace {

// The index of crossing records by pair against a map under the same random
// additions and removals: pairs come from a few pieces, so that many share
// their home places and removals must move the entries behind them.
TEST(AreaPairIndex, FindsWhatAMapFinds)
{
    std::mt19937 rng(123);
    // addresses in the pieces' spacing, never followed
    const auto piece = [](unsigned i) { return reinterpret_cast<const SAS_Seg*>(std::uintptr_t(i + 1) * sizeof(SAS_Seg)); };
    AreaPairIndex index;
    std::map<std::pair<const SAS_Seg*, const SAS_Seg*>, AreaCross*> model;
    for (int step = 0; step < 40000; ++step) {
        const SAS_Seg* low = piece(rng() % 200);
        const SAS_Seg* high = piece(rng() % 200);
        const unsigned what = rng() % 10;
        const auto key = std::make_pair(low, high);
        if (what < 5 || model.size() < 10) {
            AreaCross* r = reinterpret_cast<AreaCross*>(std::uintptr_t(step + 1) * sizeof(AreaCross));
            index.Slot(low, high) = r;
            model[key] = r;
        } else if (what < 8) {
            index.Erase(low, high);
            model.erase(key);
        } else {
            // removal of a pair that is there
            auto it = model.begin();
            std::advance(it, static_cast<long>(rng() % model.size()));
            index.Erase(it->first.first, it->first.second);
            model.erase(it);
        }
        ASSERT_EQ(index.Size(), static_cast<int>(model.size())) << "step " << step;
        if (step % 500 == 0)
            for (unsigned a = 0; a < 200; ++a)
                for (unsigned b = 0; b < 200; b += 7) {
                    const auto it = model.find({piece(a), piece(b)});
                    ASSERT_EQ(index.Find(piece(a), piece(b)), it == model.end() ? nullptr : it->second)
                        << "step " << step;
                }
    }
    index.Clear();
    EXPECT_EQ(index.Size(), 0);
    EXPECT_EQ(index.Find(piece(1), piece(2)), nullptr);
}

}  // namespace
