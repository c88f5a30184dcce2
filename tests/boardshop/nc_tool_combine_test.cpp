// Folding one tool into another: paths retooled, drill paths of a kind merged
// in list order, the plating rule, a tool into itself refused; the signed
// compensation offset of a path.
#include <string>

#include "design/design.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

#include "model_journal_util.h"

#include <gtest/gtest.h>

namespace {

// Sets up table 7 with tools 1 to 3, assigned to layer 0, and combines tools while drill paths lie
// on that layer or inside symbols. The combine calls take the table's number, the tool kept and
// the tool removed, in that order. Tests build paths with drill() and compare the whole path list
// as text from listing(), so order, tool and hits are checked together. Undo recording is off
// throughout.
class NcToolCombine : public ::testing::Test {
  protected:
    void SetUp() override
    {
        s = model_test::journal_state("NcToolCombine");
        undo_set_recording(0);
        nc_tbl_delete_all(s);
        layer = lyr_find(s->current_list, 0);
        paths = lyr_nc_paths(layer);
        table = nc_tbl_add(s, nc_tbl_list(s), 7, 3, "Drills");
        ASSERT_NE(table, nullptr);
        for (int ref = 1; ref <= 3; ++ref)
            nc_tool_find_or_add_ref(table, ref);
        lyr_put_tool_table(layer, table);
    }
    void TearDown() override
    {
        undo_clear_all(s);
        nc_path_list_release(s, layer, paths);
        // The layer lets go of the table before the tables are deleted, so it is not left holding
        // a deleted one.
        lyr_put_tool_table(layer, nullptr);
        nc_tbl_delete_all(s);
    }
    NcPath* drill(int kind, int tool, std::int32_t first_x, int hit_count)
    {
        NcPath* p = nc_path_new(s, kind, tool, 0, 0, 0, 0, 0);
        nc_path_append(s, paths, p);
        for (int i = 0; i < hit_count; ++i)
            nc_drill_add_hit(s, p, first_x + i, 0);
        return p;
    }
    // Writes each path as kind/tool:x,x,; in list order, so two hits at 10 and 11 on tool 1 read
    // "2/1:10,11,;".
    std::string listing() const
    {
        std::string out;
        for (auto* p = static_cast<NcPath*>(paths->first); p; p = p->next) {
            out += std::to_string(p->kind) + "/" + std::to_string(p->tool) + ":";
            for (auto* l = static_cast<NcLoc*>(nc_path_locs(p)->first); l; l = l->next)
                out += std::to_string(l->x) + ",";
            out += ";";
        }
        return out;
    }
    AppState* s = nullptr;
    LayerRec* layer = nullptr;
    ListHead* paths = nullptr;
    NcToolTable* table = nullptr;
};

TEST_F(NcToolCombine, PathsOfTheRemovedToolJoinTheKeptOnesInOrder)
{
    drill(2, 1, 10, 2);
    // The first path of a kind marks where the merged one stays, even if it was on the removed
    // tool: this one becomes 3/1 and takes in the hit at 60.
    drill(3, 2, 50, 1);
    drill(2, 2, 20, 1);
    drill(2, 1, 30, 1);  // separate before the combine: merged too
    drill(3, 1, 60, 1);
    drill(1, 2, 0, 0);   // a route keeps its own path
    ASSERT_EQ(mc_nc_combine_tool(s, 7, 1, 2), 1);
    EXPECT_EQ(listing(), "2/1:10,11,20,30,;3/1:50,60,;1/1:;");
    EXPECT_EQ(nc_tool_find(table, 2), nullptr);
    EXPECT_NE(nc_tool_find(table, 1), nullptr);
    // a tool into itself: refused, nothing deleted
    EXPECT_EQ(nc_tool_combine(s, 7, 1, 1), 0);
    EXPECT_NE(nc_tool_find(table, 1), nullptr);
    // another table's layers are left alone
    drill(2, 3, 70, 1);
    drill(2, 3, 80, 1);
    // Table 8 is not the layer's table. Had the call reached this layer, the hits at 70 and 80
    // would have moved to tool 1 and joined the first path.
    nc_tool_combine(s, 8, 1, 3);
    EXPECT_EQ(listing(), "2/1:10,11,20,30,;3/1:50,60,;1/1:;2/3:70,;2/3:80,;");
}

TEST_F(NcToolCombine, PlatingSurvivesOnlyWhenBothAgree)
{
    struct Case {
        const char* name;
        // Values are the plating of the kept tool, of the removed tool and of the kept tool
        // afterwards. Any disagreement gives 0, also when one side is 0: 2 with 1 gives 0, and 2
        // with 0 gives 0.
        int kept, removed, after;
    } cases[] = {
        {"unplated into plated... the other way", 2, 1, 0},
        {"equal plating kept", 1, 1, 1},
        {"unset kept tool stays unset", 0, 2, 0},
        {"removed tool unset", 2, 0, 0},
    };
    for (const Case& c : cases) {
        nc_tool_find_or_add_ref(table, 1)->plating = c.kept;
        // The combine of the previous round deleted tool 2, so it has to be added again here
        // rather than just looked up.
        nc_tool_find_or_add_ref(table, 2)->plating = c.removed;
        nc_tool_combine(s, 7, 1, 2);
        EXPECT_EQ(nc_tool_find(table, 1)->plating, c.after) << c.name;
    }
}

// A placed symbol's NC data is retooled and its drill paths merged; a
// symbol definition that no component places keeps its paths.
TEST_F(NcToolCombine, PlacedSymbolsAreRetooledUnplacedOnesNot)
{
    LibList* library = dsn_footprint_list(s, 0);
    FootprintDef* placed = lib_fp_create(library, "PLACED");
    FootprintDef* unused = lib_fp_create(library, "UNUSED");
    ASSERT_NE(placed, nullptr);
    ASSERT_NE(unused, nullptr);
    auto symbol_drill = [&](FootprintDef* fp, int tool, std::int32_t x) {
        lib_fp_set_type(fp, 1);
        NcPath* p = nc_path_new(s, 2, tool, 0, 0, 0, 0, 0);
        // The path goes into the symbol's own NC data for this layer, not into the layer's path
        // list, so the combine has to get to it through the placed component.
        nc_path_append(s, nc_data_layer_entry(lib_fp_nc_data(fp), layer), p);
        nc_drill_add_hit(s, p, x, 0);
    };
    // Gives tool:hit count for each path, so "1:2;" means one path on tool 1 holding both hits,
    // while two unmerged paths would read "1:1;1:1;".
    auto tools_of = [&](FootprintDef* fp) {
        std::string out;
        ListHead* list = nc_data_layer_entry(lib_fp_nc_data(fp), layer);
        for (auto* p = static_cast<NcPath*>(list->first); p; p = p->next)
            out += std::to_string(p->tool) + ":" + std::to_string(nc_path_locs(p)->count) + ";";
        return out;
    };
    symbol_drill(placed, 1, 10);
    symbol_drill(placed, 2, 20);
    symbol_drill(unused, 2, 30);
    ListHead pins{};
    ASSERT_NE(cmp_create(s, dsn_component_list(s), placed, 0, 0, 0, 0, &pins, nullptr), nullptr);
    nc_tool_combine(s, 7, 1, 2);
    EXPECT_EQ(tools_of(placed), "1:2;");
    EXPECT_EQ(tools_of(unused), "2:1;");
    // The component refers to the PLACED definition, so it is deleted before the footprints.
    cmp_list_delete_all(s, dsn_component_list(s), 0);
    lib_fp_delete(s, library, placed, 1);
    lib_fp_delete(s, library, unused, 1);
}

TEST_F(NcToolCombine, SignedCompensationOffsetOfAPath)
{
    nc_tool_set_size(nc_tool_find(table, 1), 100000);
    // The number 4 differs from the tool's reference 1, so the index 0 case below can tell which
    // of the two picks the compensation value.
    nc_tool_set_number(nc_tool_find(table, 1), 4);
    NcPath* p = nc_path_new(s, 1, 1, 0, 1, 5, 0, 0);
    EXPECT_EQ(nc_path_comp_offset(s, table, p), 50000);  // half the tool without the values
    table->use_comp = 1;
    // Values are diameters like the tool size, and the offset is half of them: index 5 gives
    // 254000 / 2 = 127000. Side 1 makes it positive, side 2 negative and side 0 gives no offset.
    table->comp_values[5] = 254000;
    table->comp_values[4] = 80000;
    EXPECT_EQ(nc_path_comp_offset(s, table, p), 127000);
    p->comp_side = 2;
    EXPECT_EQ(nc_path_comp_offset(s, table, p), -127000);
    p->comp_index = 0;  // the tool's number
    // With index 0 the tool's number 4 selects 80000, and side 2 is still set, hence -40000.
    EXPECT_EQ(nc_path_comp_offset(s, table, p), -40000);
    p->comp_side = 0;
    EXPECT_EQ(nc_path_comp_offset(s, table, p), 0);
    nc_path_free(s, nullptr, &p);
}

}  // namespace
