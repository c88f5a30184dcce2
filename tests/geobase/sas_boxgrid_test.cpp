// The box grid against the all-pairs search: on sets of small, large and
// huge boxes (and degenerate ones), every box holding a point is among the
// grid's answer for the point, and every box meeting a box among its answer
// for the box; answers are in the order added, each box once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "sas_boxgrid.h"

namespace {

struct BgBox {
    double x0, y0, x1, y1;
};

struct BgRand {
    uint64_t s;
    long Pick(long lo, long hi)
    {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return lo + long((s >> 33) % uint64_t(hi - lo + 1));
    }
};

std::vector<BgBox> BgBoxes(uint64_t seed, int n)
{
    BgRand r{seed};
    std::vector<BgBox> v;
    for (int i = 0; i < n; ++i) {
        const double x = double(r.Pick(-100000, 100000)), y = double(r.Pick(-100000, 100000));
        const long kind = r.Pick(0, 19);
        // mostly small, some large, a few huge (beyond every other) or points
        const double w = kind == 0 ? 2e9 : kind == 1 ? 0 : kind < 5 ? double(r.Pick(10000, 80000)) : double(r.Pick(1, 3000));
        const double h = kind == 0 ? 2e9 : kind == 1 ? 0 : kind < 5 ? double(r.Pick(10000, 80000)) : double(r.Pick(1, 3000));
        v.push_back({x - (kind == 0 ? w / 2 : 0), y - (kind == 0 ? h / 2 : 0), x + w / (kind == 0 ? 2 : 1),
                     y + h / (kind == 0 ? 2 : 1)});
    }
    return v;
}

bool BgSorted(const std::vector<uint32_t>& v)
{
    return std::adjacent_find(v.begin(), v.end(), [](uint32_t a, uint32_t b) { return a >= b; }) == v.end();
}

}  // namespace

TEST(SasBoxGrid, AnswersHoldEveryBoxThatHoldsOrMeetsInOrder)
{
    for (const auto& [seed, n] : {std::pair{uint64_t(1), 1}, std::pair{uint64_t(2), 7}, std::pair{uint64_t(3), 2000},
                                  std::pair{uint64_t(4), 5000}}) {
        const std::vector<BgBox> boxes = BgBoxes(seed, n);
        SAS_BoxGrid grid;
        for (const BgBox& b : boxes)
            grid.Add(b.x0, b.y0, b.x1, b.y1);
        grid.Build();
        BgRand r{seed + 100};
        std::vector<uint32_t> got;
        for (int q = 0; q < 400; ++q) {
            // a query at a box's corner (where holders are asked for) or anywhere
            const BgBox& at = boxes[size_t(r.Pick(0, n - 1))];
            const double x = q % 2 ? at.x0 : double(r.Pick(-150000, 150000));
            const double y = q % 2 ? at.y0 : double(r.Pick(-150000, 150000));
            grid.At(x, y, &got);
            EXPECT_TRUE(BgSorted(got)) << seed << " point " << q;
            for (uint32_t k = 0; k < boxes.size(); ++k) {
                const BgBox& b = boxes[k];
                if (b.x0 <= x && x <= b.x1 && b.y0 <= y && y <= b.y1)
                    EXPECT_TRUE(std::binary_search(got.begin(), got.end(), k)) << seed << " point " << q << " box " << k;
            }
            const double d = double(r.Pick(0, 5000));
            const BgBox m{x - d, y - d, x + d + double(r.Pick(0, 20000)), y + d};
            grid.Meeting(m.x0, m.y0, m.x1, m.y1, &got);
            EXPECT_TRUE(BgSorted(got)) << seed << " box " << q;
            for (uint32_t k = 0; k < boxes.size(); ++k) {
                const BgBox& b = boxes[k];
                if (b.x0 <= m.x1 && m.x0 <= b.x1 && b.y0 <= m.y1 && m.y0 <= b.y1)
                    EXPECT_TRUE(std::binary_search(got.begin(), got.end(), k)) << seed << " box " << q << " box " << k;
            }
        }
    }
    // No boxes: no answers.
    SAS_BoxGrid empty;
    empty.Build();
    std::vector<uint32_t> got{1};
    empty.At(0, 0, &got);
    EXPECT_TRUE(got.empty());
    empty.Meeting(0, 0, 1, 1, &got);
    EXPECT_TRUE(got.empty());
}
