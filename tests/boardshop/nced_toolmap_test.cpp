// Tool maps of imported NC data: a key keeps its tool, tools are matched by
// number, size or reference with the type rules, a map never reuses its own
// creations by size while a new map may, and free tool numbers.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "frame/frame.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nced/nced.h"
#include "nced_test_util.h"

namespace {

class NcedToolMap : public ::testing::Test {
protected:
    void SetUp() override
    {
        table = static_cast<NcToolTable*>(mem_alloc(sizeof(NcToolTable)));
        ASSERT_NE(table, nullptr);
        std::memset(static_cast<void*>(table), 0, sizeof *table);
        table->kind = 1;
        table->number = 1;
    }
    void TearDown() override
    {
        nced_tool_map_free(&map);
        nc_tbl_free(&table);
    }
    NcTool* add(int ref, int number, int type, std::int32_t size)
    {
        return nced_test::add_tool(table, ref, number, type, size);
    }
    int count() const { return table->tools.count; }

    NcToolTable* table = nullptr;
    NcToolMap map{};
};

TEST_F(NcedToolMap, AKeyKeepsItsToolEvenAfterAnotherToolTakesItsNumber)
{
    nced_tool_map_init(&map, table, 0);
    const int first = nced_tool_map_by_number(&map, 5, 3);
    ASSERT_EQ(first, 1);
    NcTool* made = nc_tool_find(table, first);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->number, 5);
    EXPECT_EQ(made->type, 3);
    EXPECT_EQ(made->size, 0);
    EXPECT_EQ(nc_tool_map_mark(made), 0);

    add(7, 5, 3, 1000);
    EXPECT_EQ(nced_tool_map_by_number(&map, 5, 3), first);
    EXPECT_EQ(nced_tool_map_by_size(&map, 5, 2000, 3), first);
    EXPECT_EQ(nced_tool_map_lookup(&map, 5), first);
    EXPECT_EQ(nced_tool_map_lookup(&map, 6), 0);
    EXPECT_EQ(count(), 2);

    nced_tool_map_free(&map);
    EXPECT_EQ(map.first, nullptr);
    EXPECT_EQ(map.table, nullptr);
    EXPECT_EQ(nced_tool_map_lookup(&map, 5), 0);
}

TEST_F(NcedToolMap, ByNumberTakesTheFirstToolOfAMatchingType)
{
    struct Case {
        int want_type;
        int expect_ref;  // 0: a new tool
    };
    // ref 1: number 4 Mill; ref 2: number 4 Either; ref 3: number 4 Drill
    const Case cases[] = {{3, 2}, {2, 1}, {1, 1}};
    for (const Case& c : cases) {
        nced_tool_map_free(&map);
        nc_tbl_free(&table);
        SetUp();
        add(1, 4, 2, 100);
        add(2, 4, 1, 100);
        add(3, 4, 3, 100);
        nced_tool_map_init(&map, table, 0);
        EXPECT_EQ(nced_tool_map_by_number(&map, 4, c.want_type), c.expect_ref) << "type " << c.want_type;
    }
}

TEST_F(NcedToolMap, BySizeRules)
{
    struct Case {
        const char* name;
        int reuse;
        int number;
        std::int32_t size;
        int type;
        int expect_ref;     // the tool used; 0: a new tool
        int expect_number;  // of a new tool
    };
    // ref 1: T1 Drill 500; ref 2: T2 Mill 800; ref 3: T3 Either 900
    const Case cases[] = {
        {"number and size match", 0, 1, 500, 3, 1, 0},
        {"unknown number, reuse clear: new even with a tool of the size", 0, 7, 500, 3, 0, 7},
        {"unknown number, reuse set: the size search", 1, 7, 500, 3, 1, 0},
        {"the number's tool has another size: the size search", 0, 3, 800, 2, 2, 0},
        {"the number's tool has another size and none fits: a free number", 0, 1, 650, 3, 0, 2},
        {"Either wants exactly Either", 1, 9, 800, 1, 0, 9},
        {"Drill takes an Either tool of the size", 1, 9, 900, 3, 3, 0},
        {"Drill refuses a Mill tool of the size", 1, 9, 800, 3, 0, 9},
    };
    for (const Case& c : cases) {
        nced_tool_map_free(&map);
        nc_tbl_free(&table);
        SetUp();
        add(1, 1, 3, 500);
        add(2, 2, 2, 800);
        add(3, 3, 1, 900);
        nced_tool_map_init(&map, table, c.reuse);
        const int ref = nced_tool_map_by_size(&map, c.number, c.size, c.type);
        if (c.expect_ref) {
            EXPECT_EQ(ref, c.expect_ref) << c.name;
            EXPECT_EQ(count(), 3) << c.name;
            continue;
        }
        EXPECT_EQ(ref, 4) << c.name;
        NcTool* made = nc_tool_find(table, ref);
        ASSERT_NE(made, nullptr) << c.name;
        EXPECT_EQ(made->number, c.expect_number) << c.name;
        EXPECT_EQ(made->size, c.size) << c.name;
        EXPECT_EQ(made->type, c.type) << c.name;
        EXPECT_EQ(nc_tool_map_mark(made), 1) << c.name;
    }
}

TEST_F(NcedToolMap, AMapNeverReusesItsOwnToolsButANewMapMay)
{
    nced_tool_map_init(&map, table, 1);
    const int a = nced_tool_map_by_size(&map, 9, 300, 3);
    const int b = nced_tool_map_by_size(&map, 10, 300, 3);
    EXPECT_NE(a, 0);
    EXPECT_NE(b, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(count(), 2);

    nced_tool_map_free(&map);
    nced_tool_map_init(&map, table, 1);
    EXPECT_EQ(nc_tool_map_mark(nc_tool_find(table, a)), 0);
    EXPECT_EQ(nced_tool_map_by_size(&map, 11, 300, 3), a);
    EXPECT_EQ(count(), 2);
}

TEST_F(NcedToolMap, ByRefRules)
{
    struct Case {
        const char* name;
        int reference;
        std::int32_t size;
        int number;
        int type;
        int expect_ref;
        int new_tool;       // 1 when a tool was made
        int expect_number;  // of a new tool
    };
    // ref 1: T1 Drill 500; ref 5: T2 Mill 800
    const Case cases[] = {
        {"the reference matches fully", 5, 800, 2, 2, 5, 0, 0},
        {"the size search", 5, 500, 7, 3, 1, 0, 0},
        {"a free reference is kept", 8, 650, 7, 3, 8, 1, 7},
        {"a taken reference gives the smallest free one", 5, 650, 7, 3, 2, 1, 7},
        {"a taken number gives the smallest free one", 8, 650, 1, 3, 8, 1, 2},
        {"a number taken by another type is kept", 8, 650, 2, 3, 8, 1, 2},
    };
    for (const Case& c : cases) {
        nced_tool_map_free(&map);
        nc_tbl_free(&table);
        SetUp();
        add(1, 1, 3, 500);
        add(5, 2, 2, 800);
        nced_tool_map_init(&map, table, 0);
        const int ref = nced_tool_map_by_ref(&map, c.reference, c.size, c.number, c.type);
        EXPECT_EQ(ref, c.expect_ref) << c.name;
        EXPECT_EQ(count(), 2 + c.new_tool) << c.name;
        if (c.new_tool) {
            NcTool* made = nc_tool_find(table, ref);
            ASSERT_NE(made, nullptr) << c.name;
            EXPECT_EQ(made->number, c.expect_number) << c.name;
            EXPECT_EQ(made->size, c.size) << c.name;
            EXPECT_EQ(made->type, c.type) << c.name;
        }
        EXPECT_EQ(nced_tool_map_by_ref(&map, c.reference, 1, 1, 1), ref) << c.name;
    }
}

TEST_F(NcedToolMap, FreeNumberSkipsNumbersOfMatchingTypes)
{
    add(1, 1, 3, 100);
    add(2, 2, 2, 100);
    add(3, 3, 1, 100);
    EXPECT_EQ(nced_tool_free_number(table, 3), 2);  // 1 Drill, 3 Either
    EXPECT_EQ(nced_tool_free_number(table, 2), 1);  // 2 Mill, 3 Either
    EXPECT_EQ(nced_tool_free_number(table, 1), 4);
    EXPECT_EQ(nced_tool_free_number(nullptr, 3), 1);
}

}  // namespace
