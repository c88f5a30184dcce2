// Nesting flat lists of polygons by containment, even-odd, and removing
// islands that lie inside other polygons.
#include "poly/fill_settings.h"
#include "poly_test_util.h"

namespace {

using poly_test::box_ring;
using poly_test::ring;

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

// Equal box areas keep their input order: the polygon met first is examined
// first. The notched diamond's box is the square's and its first two vertices
// lie inside the square, so it becomes the square's void only when it comes
// first; after the square it is examined last, with nothing left to contain it.
TEST_F(PolyNest, EqualBoxAreasAreExaminedInInputOrder)
{
    auto diamond = [] {
        return ring({{450, 500}, {400, 500}, {0, 500}, {500, 1000}, {1000, 500}, {500, 0}});
    };
    const DrawAttr a = attr();
    for (bool diamond_first : {true, false}) {
        Item* d = nullptr;
        if (diamond_first)
            d = poly_add_from_vertices(state, items, diamond(), &a, 1, 0);
        Item* square = add(0, 0, 1000, 1000);
        if (!diamond_first)
            d = poly_add_from_vertices(state, items, diamond(), &a, 1, 0);
        ASSERT_TRUE(d && square);
        poly_nest_list(state, items);
        if (diamond_first) {
            EXPECT_EQ(list_items(items), std::vector<Item*>{square});
            EXPECT_EQ(list_items(itm_poly_voids(square)), std::vector<Item*>{d});
        } else {
            EXPECT_EQ(items->count, 2);
            EXPECT_EQ(itm_poly_voids(square)->count, 0);
            EXPECT_EQ(itm_poly_voids(d)->count, 0);
        }
        itm_list_delete_all(state, items, 0);
    }
}

// The importers' fill: with both flags 0 the list is filled as it stands,
// neither nested nor cleared of islands.
TEST_F(PolyNest, NestedFillWithoutFlagsFillsTheListAsItIs)
{
    Item* big = add(0, 0, 100 * poly_test::kMil, 100 * poly_test::kMil);
    Item* inner = add(20 * poly_test::kMil, 20 * poly_test::kMil, 40 * poly_test::kMil, 40 * poly_test::kMil);
    ASSERT_TRUE(big && inner);
    FillSettings s{};
    fill_settings_defaults(&s, kFillVector, 1);
    s.word[kFwType] = kFillSolid;
    s.word[kFwDcode] = 10;
    EXPECT_EQ(poly_fill_list_nested(state, items, &s, 0, 0), 0);
    EXPECT_EQ(list_items(items), (std::vector<Item*>{big, inner}));
    EXPECT_EQ(itm_first(itm_poly_voids(big)), nullptr);
    ASSERT_NE(itm_poly_fill_lines(big), nullptr);
    ASSERT_NE(itm_poly_fill_lines(inner), nullptr);
    EXPECT_GT(itm_poly_fill_lines(big)->count, 0);
    EXPECT_GT(itm_poly_fill_lines(inner)->count, 0);
    EXPECT_EQ(itm_poly_subtype(inner), 1);
}

}  // namespace
