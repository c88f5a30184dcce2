// The sweep's chain sequence: inserts, deletes and swaps replayed from
// events keep the order the slider's order array keeps.
#include <gtest/gtest.h>

#include <vector>

#include "sas_chainseq.h"
#include "sas_seg.h"

namespace {

TEST(ChainSeq, EventsReplayedKeepTheSlidersOrder)
{
    // Events made at random against a plain array of the active chains (the
    // slider's order form), then replayed into the sequence.
    std::vector<XItem> events(6000);
    std::vector<const XItem*> model;
    unsigned seed = 4242;
    auto rnd = [&seed](unsigned m) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % m;
    };
    SAS_ChainSeq seq;
    size_t made = 0;
    for (XItem& e : events) {
        e.data = nullptr;
        e.info = 0;
        e.yInd = e.yDwn = 0;
        const unsigned n = static_cast<unsigned>(model.size());
        const unsigned pick = rnd(10);
        const int type = pick < 5 || n < 2 ? 0 : pick < 8 ? 1 : 2;
        const int ord = type == 0 ? static_cast<int>(rnd(n + 1)) + 1
                        : type == 1 ? static_cast<int>(rnd(n)) + 1
                                    : static_cast<int>(rnd(n - 1)) + 1;
        e.SetType(type);
        e.SetOrd(ord);
        if (type == 0)
            model.insert(model.begin() + (ord - 1), &e);
        else if (type == 1)
            model.erase(model.begin() + (ord - 1));
        else
            std::swap(model[static_cast<size_t>(ord - 1)], model[static_cast<size_t>(ord)]);
        seq.Apply(&e);
        ++made;
        ASSERT_EQ(seq.Count(), static_cast<int>(model.size()));
        if (made % 500 == 0)
            for (size_t k = 0; k < model.size(); ++k)
                ASSERT_EQ(seq.At(static_cast<int>(k) + 1), model[k]) << "after " << made << " events, position " << k + 1;
    }
    EXPECT_GT(model.size(), 500u);
    // Outside the positions held: nothing.
    EXPECT_EQ(seq.At(0), nullptr);
    EXPECT_EQ(seq.At(seq.Count() + 1), nullptr);
    seq.Clear();
    EXPECT_EQ(seq.Count(), 0);
    int above = 7;
    EXPECT_EQ(seq.Locate(SYS_Point(0, 0), above), 0);
    EXPECT_EQ(above, 0);
}

}  // namespace
