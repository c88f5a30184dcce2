// Grid index: the cell a box is filed in, and queries against brute force:
// every filed reference whose box meets the query box comes back, each once.
#include "frame/frame.h"
#include "model/records.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace {

struct Grid {
    int g;
    explicit Grid(int grid, Box e) : g(grid)
    {
        grid_init();
        grid_build(g, e.minx, e.maxy, e.maxx, e.miny);
    }
    ~Grid() { grid_clear(g); }
};

TEST(ModelGridIndex, BoxesLandInTheFinestCellThatHoldsThem)
{
    Grid grid(0, Box{0, 8000, 8000, 0});
    EXPECT_EQ(grid_cell_for_box(0, 0, 8000, 8000, 0), grid_root(0));
    EXPECT_EQ(grid_cell_for_box(0, -5, 9000, 9000, -5), grid_root(0));
    EXPECT_EQ(grid_cell_for_box(0, 9000, 9500, 9500, 9000), nullptr);
    GridCell* small = grid_cell_for_box(0, 100, 200, 200, 100);
    EXPECT_EQ(grid_cell_level(small), 3);
    EXPECT_EQ(small, grid_cell_at(0, 3, 0, 0));
    // straddling the vertical centre line: no level separates it
    EXPECT_EQ(grid_cell_for_box(0, 3950, 200, 4050, 100), grid_root(0));
    // within one level-1 cell but across a level-2 border
    EXPECT_EQ(grid_cell_level(grid_cell_for_box(0, 1900, 200, 2100, 100)), 1);
    int row, column;
    grid_point_index(0, 8000, 8000, 3, &row, &column);
    EXPECT_EQ(column, 7);
    EXPECT_EQ(row, 7);
    grid_point_index(0, -100, 99999, 2, &row, &column);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(grid_cell_at(0, 4, 0, 0), nullptr);
    EXPECT_EQ(grid_cell_at(0, 2, 4, 0), nullptr);
}

TEST(ModelGridIndex, NarrowExtentsAreOneBand)
{
    Grid grid(1, Box{0, 1000, 5, 0});
    int row = -1, column = -1;
    EXPECT_EQ(grid_point_index(1, 5, 1000, 3, &row, &column), 1);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(row, 7);
    EXPECT_EQ(grid_cell_level(grid_cell_for_box(1, 1, 10, 4, 5)), 3);
}

TEST(ModelGridIndex, RandomQueriesAgreeWithBruteForce)
{
    ref_pool_free();
    std::mt19937 rng(5);
    const Box extents{-50000, 40000, 70000, -30000};
    Grid grid(1, extents);
    std::uniform_int_distribution<int> x(-60000, 80000), y(-40000, 50000), size(0, 30000);
    std::vector<Box> boxes;
    std::vector<int> ids(300);
    int filed = 0;
    for (int i = 0; i < 300; ++i) {
        std::int32_t x0 = x(rng), y0 = y(rng);
        Box b{x0, y0 + size(rng) / (i % 5 + 1), x0 + size(rng) / (i % 7 + 1), y0};
        boxes.push_back(b);
        ids[i] = i;
        ItemRef* r = ref_new(4, &ids[i], nullptr, nullptr, nullptr);
        if (grid_insert(1, r, &b))
            ++filed;
        else
            ref_release(r);
    }
    for (int q = 0; q < 200; ++q) {
        std::int32_t x0 = x(rng), y0 = y(rng);
        Box query{x0, y0 + size(rng) / 3, x0 + size(rng) / 3, y0};
        if (q == 0)
            query = extents;
        std::map<int, int> seen;
        GridCell* cursor = nullptr;
        int returned = 0;
        for (ItemRef* r = spatial_grid_query_first(1, query.minx, query.maxy, query.maxx, query.miny, &cursor); r;
             r = grid_query(1, query.minx, query.maxy, query.maxx, query.miny, r, &cursor)) {
            ++seen[*static_cast<int*>(r->w1)];
            ASSERT_LT(++returned, 1000);
        }
        if (q == 0) {
            EXPECT_EQ(int(seen.size()), filed);
        }
        for (auto [id, n] : seen)
            EXPECT_EQ(n, 1) << "reference " << id << " came back " << n << " times";
        for (int i = 0; i < 300; ++i) {
            if (geo_boxes_overlap(&boxes[i], &query) && geo_boxes_overlap(&boxes[i], &extents)) {
                EXPECT_EQ(seen.count(i), 1u) << "query " << q << " missed box " << i;
            }
        }
    }
}

TEST(ModelGridIndex, RemoveTakesOnlyFiledReferences)
{
    Grid grid(0, Box{0, 1000, 1000, 0});
    int a = 0, b = 0;
    Box box{10, 20, 20, 10};
    ItemRef* filed = ref_new(4, &a, nullptr, nullptr, nullptr);
    ASSERT_EQ(grid_insert(0, filed, &box), 1);
    ItemRef* other = ref_new(4, &b, nullptr, nullptr, nullptr);
    EXPECT_EQ(grid_remove(0, other, &box), nullptr);
    ItemRef* probe = ref_copy(filed);
    EXPECT_EQ(grid_remove(0, probe, &box), filed);
    ref_release(probe);
    ref_release(filed);
    ref_release(other);
    GridCell* cursor = nullptr;
    EXPECT_EQ(spatial_grid_query_first(0, 0, 1000, 1000, 0, &cursor), nullptr);
    EXPECT_EQ(cursor, nullptr);
}

}  // namespace
