// Looking flash image entries up by aperture-table index: the entry of the
// index, or the terminator, however the lookups of one table follow one
// another, across tables built and freed in turn and tables made by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "aperture/aperture.h"
#include "display/draw/flash_image.h"
#include "display_draw_util.h"

namespace {

// Round apertures at the given table indices (the others left empty).
struct FfindTable {
    ApertureTable* table = apt_table_new();
    explicit FfindTable(std::initializer_list<int> indices)
    {
        apt_table_init(table, 16);
        for (int i = 0; i < 16; ++i) {
            Aperture* a = apt_create(1);
            apt_set_size_x(a, 5 + i);
            apt_table_add(table, a);
            apt_delete(a);
        }
        for (int i = 0; i < 16; ++i)
            if (std::find(indices.begin(), indices.end(), i) == indices.end())
                apt_table_clear(table, i);
    }
    ~FfindTable()
    {
        apt_table_release(table);
        table->ops->destroy(table, 1);
    }
};

// The first entry of the index, or the terminator, found by walking the table.
const FlashImage* ffind_by_walk(const FlashImage* t, int index)
{
    while (t->index != -1 && t->index != index)
        ++t;
    return t;
}

}  // namespace

TEST(DrawFlashFind, LookupsInAnyOrderFindTheEntryOfTheIndex)
{
    draw_test::Canvas cv(40, 40);
    draw_test::Ctx dc(cv);
    FfindTable apertures{1, 3, 4, 9, 12};
    // runs of one index, changes, unknown indices, -1 and a repeat after each
    const int lookups[] = {3, 3, 3, 9, 9, 1, 7, 7, 3, -1, -1, 12, 4, 4, 0, 12, 15, 9, 1, 1};
    for (int round = 0; round < 3; ++round) {
        FlashImage* t = flash_table_build(apertures.table, &dc.ctx, 0);
        ASSERT_NE(t, nullptr);
        FlashImage* other = flash_table_build(apertures.table, &dc.ctx, 0);  // built after: lookups of both
        ASSERT_NE(other, nullptr);
        for (int index : lookups) {
            EXPECT_EQ(flash_image_find(t, index), ffind_by_walk(t, index)) << "index " << index;
            EXPECT_EQ(flash_image_find(other, index), ffind_by_walk(other, index)) << "index " << index;
            EXPECT_EQ(flash_image_find(other, index), ffind_by_walk(other, index)) << "index " << index;
        }
        EXPECT_EQ(flash_image_find(other, 9)->index, 9);
        EXPECT_EQ(flash_image_find(other, 7)->index, -1);
        flash_table_free(other);
        // a table made by hand where the freed one was looked up
        std::vector<FlashImage> hand(3);
        hand[0].index = 9;
        hand[1].index = 3;
        hand[2].index = -1;
        EXPECT_EQ(flash_image_find(hand.data(), 3), &hand[1]);
        EXPECT_EQ(flash_image_find(hand.data(), 9), &hand[0]);
        EXPECT_EQ(flash_image_find(hand.data(), 4), &hand[2]);
        for (int index : lookups)
            EXPECT_EQ(flash_image_find(t, index), ffind_by_walk(t, index)) << "index " << index;
        flash_table_free(t);
    }
    EXPECT_EQ(flash_image_find(nullptr, 3), nullptr);
}

// A table freed and another of as many entries built in its place (at the
// same address, as the allocator mostly gives it), of other apertures: the
// lookups find the new table's entries.
TEST(DrawFlashFind, ATableBuiltAfterAFreedOneFindsItsOwnEntries)
{
    draw_test::Canvas cv(40, 40);
    draw_test::Ctx dc(cv);
    FfindTable first{2, 5, 6};
    FfindTable second{5, 6, 8};
    for (int round = 0; round < 4; ++round) {
        FlashImage* t = flash_table_build(first.table, &dc.ctx, 0);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(flash_image_find(t, 6)->index, 6);
        EXPECT_EQ(flash_image_find(t, 6), &t[2]);
        flash_table_free(t);
        FlashImage* u = flash_table_build(second.table, &dc.ctx, 0);  // often at the same address
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(flash_image_find(u, 6), &u[1]);
        EXPECT_EQ(flash_image_find(u, 2)->index, -1);
        EXPECT_EQ(flash_image_find(u, 2), &u[3]);
        EXPECT_EQ(flash_image_find(u, 8), &u[2]);
        flash_table_free(u);
    }
}
