// Region fills and contours: 8-connected regions removed or moved with their
// box (checked against a plain breadth-first search on random bitmaps), the
// queue growing past its first 5,000 entries, the refusals, and the contour
// walk with grow and shrink along it.
#include <gtest/gtest.h>

#include <cstdint>
#include <queue>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "model/model.h"
#include "poly/poly.h"
#include "poly/raster_records.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

struct Owned {
    RasterBitmap* b = nullptr;
    Owned(int w, int h) { EXPECT_EQ(rst_bitmap_alloc(&b, w, h, 10), 0); }
    ~Owned() { rst_free_bitmap(&b); }
    RasterBitmap* operator->() const { return b; }
};

Pixels set_of(RasterBitmap* b)
{
    Pixels out;
    for (int y = 0; y < b->height; ++y)
        for (int x = 0; x < b->width; ++x)
            if (rst_pixel_test(b, x, y))
                out.insert({x, y});
    return out;
}

// the 8-connected component of the seed, by a plain breadth-first search
Pixels component(const Pixels& on, std::pair<int, int> seed)
{
    Pixels seen;
    if (!on.count(seed))
        return seen;
    std::queue<std::pair<int, int>> q;
    q.push(seed);
    seen.insert(seed);
    while (!q.empty()) {
        const auto [x, y] = q.front();
        q.pop();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const std::pair<int, int> n{x + dx, y + dy};
                if (on.count(n) && seen.insert(n).second)
                    q.push(n);
            }
    }
    return seen;
}

TEST(RasterRegion, MovedRegionsMatchABreadthFirstSearch)
{
    std::mt19937 rng(80);
    for (int trial = 0; trial < 40; ++trial) {
        SCOPED_TRACE(trial);
        const int w = 5 + int(rng() % 60), h = 3 + int(rng() % 40);
        Owned a(w, h), b(w, h);
        const int percent = 30 + int(rng() % 40);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (int(rng() % 100) < percent)
                    rst_pixel_put(a.b, x, y, 1);
        const Pixels before = set_of(a.b);
        if (before.empty())
            continue;
        auto it = before.begin();
        std::advance(it, rng() % before.size());
        const Pixels want = component(before, *it);
        DbPoint lo{}, hi{};
        ASSERT_EQ(rst_region_move(a.b, b.b, it->first, it->second, &lo, &hi), 1);
        EXPECT_EQ(set_of(b.b), want);
        Pixels rest = before;
        for (const auto& p : want)
            rest.erase(p);
        EXPECT_EQ(set_of(a.b), rest);
        int x0 = w, y0 = h, x1 = -1, y1 = -1;
        for (const auto& [x, y] : want) {
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
        EXPECT_EQ(lo.x, x0);
        EXPECT_EQ(lo.y, y0);
        EXPECT_EQ(hi.x, x1);
        EXPECT_EQ(hi.y, y1);
    }
}

TEST(RasterRegion, SinglePixelsDiagonalsAndClearSeeds)
{
    Owned a(10, 10);
    rst_pixel_put(a.b, 4, 4, 1);
    DbPoint lo{}, hi{};
    ASSERT_EQ(rst_region_take(a.b, 4, 4, &lo, &hi), 1);
    EXPECT_EQ(lo.x, 4);
    EXPECT_EQ(hi.y, 4);
    EXPECT_EQ(rst_count(a.b), 0);
    // touching only at a corner: one region
    rst_pixel_put(a.b, 2, 2, 1);
    rst_pixel_put(a.b, 3, 3, 1);
    rst_pixel_put(a.b, 9, 0, 1);
    ASSERT_EQ(rst_region_take(a.b, 2, 2, &lo, &hi), 1);
    EXPECT_EQ(set_of(a.b), (Pixels{{9, 0}}));
    EXPECT_EQ(hi.x, 3);
    EXPECT_EQ(hi.y, 3);
    // the removing fill seeded on a clear pixel takes the regions next to it
    rst_pixel_put(a.b, 5, 6, 1);
    rst_pixel_put(a.b, 5, 7, 1);
    ASSERT_EQ(rst_region_take(a.b, 6, 5, &lo, &hi), 1);
    EXPECT_EQ(set_of(a.b), (Pixels{{9, 0}}));
    EXPECT_EQ(lo.x, 5);
    EXPECT_EQ(lo.y, 5);
    EXPECT_EQ(hi.x, 6);
    EXPECT_EQ(hi.y, 7);
}

TEST(RasterRegion, RefusalsLeaveTheBitmapsAlone)
{
    Owned a(16, 9), b(16, 9), other(16, 11);
    rst_rect(a.b, 0, 0, 15, 8, 1);
    DbPoint lo{}, hi{};
    EXPECT_EQ(rst_region_move(a.b, b.b, 16, 0, &lo, &hi), 0);   // outside
    EXPECT_EQ(rst_region_move(a.b, b.b, 3, -1, &lo, &hi), 0);   // outside
    EXPECT_EQ(rst_region_move(a.b, other.b, 3, 3, &lo, &hi), 0);  // another size
    EXPECT_EQ(rst_region_take(a.b, -1, 3, &lo, &hi), 0);        // a seed outside has no region
    rst_pixel_put(a.b, 3, 3, -1);
    EXPECT_EQ(rst_region_move(a.b, b.b, 3, 3, &lo, &hi), 0);    // clear seed
    EXPECT_EQ(rst_count(a.b), 16 * 9 - 1);
    EXPECT_EQ(rst_count(b.b), 0);
    // seeds on the top row and the left column still fill the whole region
    ASSERT_EQ(rst_region_move(a.b, b.b, 7, 8, &lo, &hi), 1);
    EXPECT_EQ(rst_count(b.b), 16 * 9 - 1);
    ASSERT_EQ(rst_region_move(b.b, a.b, 0, 4, &lo, &hi), 1);
    EXPECT_EQ(rst_count(a.b), 16 * 9 - 1);
}

TEST(RasterRegion, TheQueueGrowsPastItsFirstStepOrTheFillReportsFailure)
{
    // a full 2001 x 2001 square seeded in the middle: the front reaches 8,000 pixels
    Owned a(2001, 2001);
    rst_bitmap_fill(a.b);
    DbPoint lo{}, hi{};
    ASSERT_EQ(rst_region_take(a.b, 1000, 1000, &lo, &hi), 1);
    EXPECT_EQ(rst_count(a.b), 0);
    EXPECT_EQ(lo.x, 0);
    EXPECT_EQ(hi.y, 2000);
    // a queue that cannot grow past 5,000 entries
    rst_bitmap_fill(a.b);
    rst_region_queue_limit(5000);
    EXPECT_EQ(rst_region_take(a.b, 1000, 1000, &lo, &hi), 0);
    rst_region_queue_limit(4999);  // not even the first
    EXPECT_EQ(rst_region_take(a.b, 0, 0, &lo, &hi), 0);
    rst_region_queue_limit(0);
}

TEST(RasterRegion, ContourWalksTheBorderOnce)
{
    Owned a(9, 9);
    rst_rect(a.b, 2, 3, 4, 5, 1);
    DbPoint at{};
    int dir = 0;
    ASSERT_EQ(rst_contour_first(a.b, &at, &dir), 1);
    EXPECT_EQ(at.x, 2);
    EXPECT_EQ(at.y, 3);
    EXPECT_EQ(dir, 5);
    std::vector<std::pair<int, int>> walk{{at.x, at.y}};
    for (int i = 0; i < 8; ++i) {
        rst_contour_next(a.b, &at, &dir);
        walk.emplace_back(at.x, at.y);
    }
    const std::vector<std::pair<int, int>> want = {{2, 3}, {3, 3}, {4, 3}, {4, 4}, {4, 5},
                                                   {3, 5}, {2, 5}, {2, 4}, {2, 3}};
    EXPECT_EQ(walk, want);
    Owned empty(9, 9);
    EXPECT_EQ(rst_contour_first(empty.b, &at, &dir), 0);
}

TEST(RasterRegion, GrowingAndShrinkingAlongTheContour)
{
    RasterStamp dot{};
    dot.single_pixel = 1;
    // shrinking a 3 x 3 square by one pixel leaves its centre; a lone pixel goes
    Owned src(9, 9), dst(9, 9);
    rst_rect(src.b, 2, 3, 4, 5, 1);
    rst_pixel_put(src.b, 7, 7, 1);
    ASSERT_EQ(rst_shrink_along_contour(dst.b, src.b, &dot), 0);
    EXPECT_EQ(set_of(dst.b), (Pixels{{3, 4}, {7, 7}}));  // only the first object is walked
    Owned one(5, 5), out1(5, 5);
    rst_pixel_put(one.b, 2, 2, 1);
    ASSERT_EQ(rst_shrink_along_contour(out1.b, one.b, &dot), 0);
    EXPECT_EQ(rst_count(out1.b), 0);

    // growing a ring with a 3 x 3 stamp leaves its hole's inner edge alone
    SpanNode row{nullptr, 0, 2};
    SpanNode* rows[4] = {&row, &row, &row, nullptr};
    RasterStamp block{};
    block.pixel_width = block.pixel_height = 3;
    block.column_offset = block.row_offset = -1;
    block.rows = rows;
    Owned ring(20, 20), grown(20, 20);
    rst_rect(ring.b, 5, 5, 14, 14, 1);
    rst_rect(ring.b, 8, 8, 11, 11, -1);
    ASSERT_EQ(rst_grow_along_contour(grown.b, ring.b, &block), 0);
    EXPECT_EQ(rst_count(grown.b), 12 * 12 - 16);
    for (int y = 8; y <= 11; ++y)
        for (int x = 8; x <= 11; ++x)
            EXPECT_EQ(rst_pixel_test(grown.b, x, y), 0) << x << "," << y;
    Owned small(3, 3);
    EXPECT_EQ(rst_grow_along_contour(small.b, ring.b, &block), 1);  // sizes differ
}

}  // namespace
