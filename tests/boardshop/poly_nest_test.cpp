// Nesting flat lists of polygons by containment, even-odd, and removing
// islands that lie inside other polygons.
#include "poly_test_util.h"

namespace {

using poly_test::box_ring;

class PolyNest : public poly_test::Fixture {
protected:
    Item* add(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, int sense = 1)
    {
        const DrawAttr a = attr();
        return poly_add_from_vertices(state, items, box_ring(x0, y0, x1, y1), &a, sense, 0);
    }
    std::vector<Item*> list_items(ListHead* list)
    {
        std::vector<Item*> out;
        for (Item* p = itm_first(list); p; p = itm_next(p))
            out.push_back(p);
        return out;
    }
};

TEST_F(PolyNest, ConcentricSquaresNestEvenOdd)
{
    Item* l2 = add(200, 200, 800, 800);
    Item* l0 = add(0, 0, 1000, 1000);
    Item* l3 = add(300, 300, 700, 700);
    Item* l1 = add(100, 100, 900, 900);
    Item* stray = add(5000, 5000, 5100, 5100, -1);  // a hole nothing contains
    ASSERT_TRUE(l0 && l1 && l2 && l3 && stray);
    ASSERT_EQ(poly_nest_list(state, items), 1);
    const std::vector<Item*> top = list_items(items);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0], l0);
    EXPECT_EQ(top[1], l2);
    EXPECT_EQ(list_items(itm_poly_voids(l0)), std::vector<Item*>{l1});
    EXPECT_EQ(list_items(itm_poly_voids(l2)), std::vector<Item*>{l3});
    EXPECT_EQ(itm_poly_voids(l1)->count, 0);
    EXPECT_EQ(items->count, 2);
    EXPECT_EQ(static_cast<Item*>(items->last), l2);
    // even-odd area of the four squares, 1000^2 - 800^2 + 600^2 - 400^2, in millions
    EXPECT_NEAR(poly_item_area(l0) + poly_item_area(l2), 0.56, 1e-9);
}

TEST_F(PolyNest, TouchingAlongTheBoundaryIsNotInside)
{
    // b shares a's left edge: its first two vertices lie on a's boundary
    Item* a = add(0, 0, 1000, 1000);
    Item* b = add(0, 100, 500, 600);
    ASSERT_TRUE(a && b);
    poly_nest_list(state, items);
    EXPECT_EQ(items->count, 2);
    EXPECT_EQ(itm_poly_voids(a)->count, 0);
}

TEST_F(PolyNest, IslandRemovalKeepsOverlappingPolygons)
{
    Item* big = add(0, 0, 1000, 1000);
    Item* island = add(200, 200, 300, 300);
    Item* overlap = add(800, 800, 1500, 1500);
    ASSERT_TRUE(big && island && overlap);
    ASSERT_EQ(poly_delete_islands(state, items, 0), 1);
    EXPECT_EQ(list_items(items), (std::vector<Item*>{overlap, big})) << "survivors smallest first";
}

}  // namespace
