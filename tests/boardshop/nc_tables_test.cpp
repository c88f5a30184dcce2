// NC tool tables and tools: numbering, find-or-add by size and type,
// default names and labels, compensation offsets, sorting, copying and
// comparison, setters, deletion and the tool and table macro commands.
#include "aperture/aperture.h"
#include "design/design.h"
#include "frame_ui_fixture.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

class NcTables : public frame_ui::Fixture {
  protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        app_editor_docs_create(state);
        state->design = app_design();
        tables = nc_tbl_list(state);
        ASSERT_NE(tables, nullptr);
        nc_tbl_delete_all(state);
        layer_count = lyr_count(state->lists[0]);
        for (int i = 0; i < 3; ++i)
            layers[i] = lyr_find(state->lists[0], 9000 + i);
    }
    void TearDown() override
    {
        for (LayerRec* l = lyr_nth(state->lists[0], 0); l; l = l->next)
            lyr_put_tool_table(l, nullptr);
        while (lyr_count(state->lists[0]) > layer_count)
            lyr_delete(state, state->lists[0], static_cast<LayerRec*>(state->lists[0]->last));
        nc_tbl_delete_all(state);
        app_clear_modified_all(state);
        frame_ui::Fixture::TearDown();
    }
    // a tool with the reference, number, type and size, appended
    NcTool* tool(NcToolTable* table, int ref, int number, int type, std::int32_t size)
    {
        NcTool* t = nc_tool_new();
        t->reference = ref;
        t->number = number;
        t->type = type;
        t->size = size;
        nc_tool_append(table, t);
        return t;
    }
    std::vector<int> numbers(NcToolTable* table)
    {
        std::vector<int> out;
        for (auto* t = static_cast<NcTool*>(table->tools.first); t; t = t->next)
            out.push_back(t->number);
        return out;
    }
    ListHead* tables = nullptr;
    int layer_count = 0;
    LayerRec* layers[3] = {}; // three layers of this test's own
};

TEST_F(NcTables, FindOrAddBySizeFollowsTheTableKind)
{
    NcToolTable* drill = nc_tbl_add(state, tables, 1, 3, "Drill");
    NcToolTable* mill = nc_tbl_add(state, tables, 2, 2, "Mill");
    NcTool* either = tool(drill, 1, 1, 1, 1270000);
    tool(mill, 1, 1, 1, 1270000);

    EXPECT_EQ(nc_tool_find_or_add(drill, 1270000, 3), either);
    EXPECT_EQ(nc_tool_find_or_add(mill, 1270000, 3), nullptr);
    EXPECT_EQ(mill->tools.count, 1);

    // one unit apart never matches; the new tool is numbered after the others
    NcTool* added = nc_tool_find_or_add(drill, 1270001, 3);
    ASSERT_NE(added, nullptr);
    EXPECT_NE(added, either);
    EXPECT_EQ(added->reference, 2);
    EXPECT_EQ(added->number, 2);
    EXPECT_EQ(added->export_order, 1);
    EXPECT_EQ(added->size, 1270001);
    EXPECT_EQ(added->display_size, 1270001);
    EXPECT_EQ(nc_tool_find_near_size(drill, 1269999, 1, 3), either);
    EXPECT_EQ(nc_tool_find_near_size(drill, 1269998, 1, 3), nullptr);
}

// A new tool's number is the table's highest tool number + 1, whatever its
// reference is.
TEST_F(NcTables, NewToolNumberFollowsTheHighestNumberNotTheReference)
{
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> tools;  // reference, number
        int reference, number;
    } cases[] = {
        {"numbers above the references", {{1, 7}, {2, 3}}, 3, 8},
        {"numbers below the references", {{5, 1}, {9, 2}}, 10, 3},
        {"an empty table", {}, 1, 1},
    };
    int n = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NcToolTable* drill = nc_tbl_add(state, tables, n++, 3, c.name);
        ASSERT_NE(drill, nullptr);
        std::int32_t size = 100000;
        for (const auto& [ref, number] : c.tools)
            tool(drill, ref, number, 1, size += 1000);
        NcTool* added = nc_tool_find_or_add(drill, 2540000, 3);
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->reference, c.reference);
        EXPECT_EQ(added->number, c.number);
    }
}

TEST_F(NcTables, NoToolBeyondReferenceHundredButGapsFill)
{
    NcToolTable* t = nc_tbl_add(state, tables, 1, 1, "All");
    tool(t, 1, 1, 3, 100);
    tool(t, 100, 2, 3, 200);
    EXPECT_EQ(nc_tool_find_or_add(t, 300, 3), nullptr);
    EXPECT_EQ(t->tools.count, 2);
    NcTool* gap = nc_tool_add_next_ref(t);
    ASSERT_NE(gap, nullptr);
    EXPECT_EQ(gap->reference, 2);
    EXPECT_EQ(nc_tool_find_or_add_ref(t, 101), nullptr);
    EXPECT_EQ(nc_tool_find_or_add_ref(t, 0), nullptr);
}

TEST_F(NcTables, NewToolDefaults)
{
    NcTool* t = nc_tool_new();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->size, 1270000);
    EXPECT_EQ(t->display_size, 1270000);
    EXPECT_EQ(t->infeed, 21166666);
    EXPECT_EQ(t->outfeed, 211666666);
    EXPECT_EQ(t->feed_rate, 0);
    EXPECT_EQ(t->rpms, 60000);
    EXPECT_EQ(t->max_hits, 2000);
    EXPECT_EQ(t->shape, 1);
    EXPECT_EQ(t->use_size, 1);
    EXPECT_EQ(t->display_aperture, -1);
    mem_free(t, sizeof *t);
}

TEST_F(NcTables, DefaultNamesTakeTheFirstFreeNumber)
{
    nc_tbl_add(state, tables, 1, 2, "MillTable_1");
    nc_tbl_add(state, tables, 4, 2, "MillTable_3");
    struct Case {
        int kind;
        const char* name;
    } cases[] = {{2, "MillTable_2"}, {3, "DrillTable_1"}, {1, "NCTable_1"}, {7, "NCTable_1"}};
    for (const Case& c : cases) {
        char name[32];
        ASSERT_EQ(nc_tbl_default_name(tables, c.kind, name), 1);
        EXPECT_STREQ(name, c.name) << c.kind;
    }
    NcToolTable* added = nc_tbl_add_default(state, tables, 2);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->number, 5);
    EXPECT_EQ(added->kind, 2);
    EXPECT_STREQ(added->name, "MillTable_2");
}

TEST_F(NcTables, LabelsAndTheirParse)
{
    NcToolTable* named = nc_tbl_add(state, tables, 3, 3, "  Drill Tools ");
    NcToolTable* unnamed = nc_tbl_add(state, tables, 5, 1, "");
    NcToolTable* zero = nc_tbl_add(state, tables, 0, 1, "Zero");
    struct Case {
        const char* what;
        NcToolTable* table;
        const char* label;
    } cases[] = {{"named", named, "3: Drill Tools"},
                 {"without a name", unnamed, "0: No Table"},
                 {"number 0", zero, "0: No Table"},
                 {"missing", nullptr, "0: No Table"}};
    for (const Case& c : cases) {
        char label[40];
        ASSERT_EQ(nc_tbl_label(c.table, label, sizeof label), 1);
        EXPECT_STREQ(label, c.label) << c.what;
    }
    char small[6];
    nc_tbl_label(named, small, sizeof small);
    EXPECT_STREQ(small, "3: Dr");
    EXPECT_EQ(nc_tbl_label_parse("3: Drill Tools"), 3);
    EXPECT_EQ(nc_tbl_label_parse("Drill"), 0);
    EXPECT_EQ(nc_tbl_find_by_name(tables, "Drill Tools"), named);
    EXPECT_EQ(nc_tbl_find_by_name(tables, "drill tools"), nullptr);
    EXPECT_EQ(nc_tbl_find_by_name(tables, ""), nullptr);
    EXPECT_EQ(nc_tbl_add(state, tables, 9, 1, nullptr), nullptr);
}

TEST_F(NcTables, CompensationOffsets)
{
    NcToolTable* t = nc_tbl_add(state, tables, 1, 2, "Mill");
    tool(t, 1, 7, 2, 500000);
    tool(t, 2, 100, 2, 300001);
    ASSERT_EQ(nc_tbl_set_comp_value(t, 7, 254000), 1);
    EXPECT_EQ(nc_tbl_set_comp_value(t, 7, 254000), 0);
    EXPECT_EQ(nc_tbl_set_comp_value(t, 100, 1), 0);
    EXPECT_EQ(nc_tbl_comp_value(t, -1), 0);
    t->use_comp = 1;
    struct Case {
        const char* what;
        int ref, index;
        std::int32_t offset;
    } cases[] = {{"register 7", 2, 7, 127000},
                 {"tool number 7 with index 0", 1, 0, 127000},
                 {"tool number 100 with index 0", 2, 0, 150000},
                 {"index 100 falls back to the tool number", 1, 100, 127000},
                 {"missing tool", 9, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(nc_comp_offset(t, c.ref, c.index), c.offset) << c.what;
    EXPECT_EQ(nc_comp_signed_offset(t, 2, 7, 1), 127000);
    EXPECT_EQ(nc_comp_signed_offset(t, 2, 7, 2), -127000);
    EXPECT_EQ(nc_comp_signed_offset(t, 2, 7, 0), 0);
    t->use_comp = 0;
    EXPECT_EQ(nc_comp_offset(t, 1, 7), 250000);
}

TEST_F(NcTables, SortingIsStableAndReportsChange)
{
    NcToolTable* t = nc_tbl_add(state, tables, 1, 3, "Drill");
    tool(t, 1, 3, 3, 300);
    tool(t, 2, 1, 3, 500);
    tool(t, 3, 2, 3, 300);
    EXPECT_EQ(nc_tool_sort(t, 1, 1), 1);
    EXPECT_EQ(numbers(t), (std::vector<int>{3, 2, 1})); // equal sizes keep their order
    EXPECT_EQ(static_cast<NcTool*>(t->tools.last)->number, 1);
    EXPECT_EQ(nc_tool_sort(t, 0, 1), 1);
    EXPECT_EQ(numbers(t), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(nc_tool_sort(t, 0, 1), 0); // already sorted
    EXPECT_EQ(numbers(t), (std::vector<int>{1, 2, 3}));
    int key = -1, ascending = -1;
    EXPECT_EQ(nc_tool_order_detect(t, &key, &ascending), 1);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(ascending, 1);
    EXPECT_EQ(nc_tool_sort(t, 2, 0), 0); // export orders all 0: nothing moves
    EXPECT_EQ(nc_tool_sort(t, 0, 0), 1);
    EXPECT_EQ(numbers(t), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(t->tools.count, 3);
    EXPECT_EQ(nc_tool_order_detect(t, &key, &ascending), 1);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(ascending, 0);
    // equal neighbouring keys satisfy no order
    for (auto* x = static_cast<NcTool*>(t->tools.first); x; x = x->next)
        x->number = x->size = x->export_order = 4;
    EXPECT_EQ(nc_tool_order_detect(t, &key, &ascending), 0);
}

TEST_F(NcTables, CopyAndDiffer)
{
    NcToolTable* t = nc_tbl_add(state, tables, 4, 3, "Drill");
    tool(t, 1, 1, 3, 100)->display_aperture = 12;
    tool(t, 2, 2, 3, 200);
    t->use_comp = 1;
    t->comp_values[5] = 55;
    NcToolTable* copy = nc_tbl_copy(t);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(nc_tbl_differ(t, copy), 0);
    EXPECT_EQ(copy->comp_values[5], 55);
    EXPECT_EQ(copy->use_comp, 1);
    EXPECT_NE(copy->name, t->name);
    EXPECT_EQ(static_cast<NcTool*>(copy->tools.first)->display_aperture, -1);
    copy->comp_values[5] = 0; // compensation values are not compared
    EXPECT_EQ(nc_tbl_differ(t, copy), 0);
    nc_tool_set_rpms(nc_tool_find(copy, 2), 1);
    EXPECT_EQ(nc_tbl_differ(t, copy), 1);
    EXPECT_EQ(nc_tbl_differ(nullptr, nullptr), 0);
    EXPECT_EQ(nc_tbl_differ(t, nullptr), 1);
    EXPECT_EQ(nc_tool_find_same(t, nc_tool_find(copy, 1)), nc_tool_find(t, 1));
    EXPECT_EQ(nc_tool_find_same(t, nc_tool_find(copy, 2)), nullptr);
    nc_tbl_free(&copy);
    EXPECT_EQ(copy, nullptr);
    // a copy that runs out of memory part-way leaves nothing behind (ASan)
    for (long after = 0; after < 3; ++after) {
        mem_kit_inject_failure(after);
        EXPECT_EQ(nc_tbl_copy(t), nullptr) << after;
        mem_kit_inject_failure(-1);
    }
}

TEST_F(NcTables, SettersAnswerOnlyChanges)
{
    NcTool* t = nc_tool_new();
    EXPECT_EQ(nc_tool_set_size(t, 500), 1);
    EXPECT_EQ(t->display_size, 500); // use size is set
    EXPECT_EQ(nc_tool_set_size(t, 500), 0);
    EXPECT_EQ(nc_tool_set_display_size(t, 900), 0); // still follows the size
    EXPECT_EQ(nc_tool_set_use_size(t, 0), 1);
    EXPECT_EQ(nc_tool_set_display_size(t, 900), 1);
    EXPECT_EQ(nc_tool_set_size(t, 600), 1);
    EXPECT_EQ(t->display_size, 900);
    EXPECT_EQ(nc_tool_set_use_size(t, 1), 1);
    EXPECT_EQ(t->display_size, 600);
    CapRec* cap = cap_new("ROUTE");
    EXPECT_EQ(nc_tool_set_cap(t, cap), 1);
    EXPECT_EQ(t->use_size, 0);
    EXPECT_STREQ(nc_tool_cap_name(t), "ROUTE");
    EXPECT_EQ(nc_tool_set_reference(t, 101), 0);
    EXPECT_EQ(nc_tool_set_reference(t, 0), 0);
    EXPECT_EQ(nc_tool_set_reference(t, 100), 1);
    EXPECT_EQ(nc_tool_set_reference(nullptr, 5), 0);
    t->cap = nullptr;
    mem_free(t, sizeof *t);
    cap_free(state, cap);
}

TEST_F(NcTables, DeletingATableLeavesItsLayersAndPadstacksWithout)
{
    NcToolTable* drill = nc_tbl_add(state, tables, 1, 3, "Drill");
    NcToolTable* other = nc_tbl_add(state, tables, 2, 3, "Other");
    tool(drill, 1, 1, 3, 100);
    LayerRec* a = layers[0];
    LayerRec* b = layers[1];
    ASSERT_NE(b, nullptr);
    lyr_put_tool_table(a, drill);
    lyr_put_tool_table(b, other);
    PadstackTable* pads = state->padstack_tables[0];
    pads->tools = drill;
    pads->first->drill_tool = 1;
    EXPECT_EQ(mc_nc_delete_table(state, 1), 1);
    EXPECT_EQ(a->tool_table, nullptr);
    EXPECT_EQ(b->tool_table, other);
    EXPECT_EQ(pads->tools, nullptr);
    EXPECT_EQ(pads->first->drill_tool, 0);
    EXPECT_EQ(tables->count, 1);
    EXPECT_EQ(tables->first, other);
    EXPECT_EQ(tables->last, other);
    EXPECT_EQ(mc_nc_delete_table(state, 1), 0);
}

// Layers of the older layer sections that have no table get the mill table
// (kind 2) or a drill table (kind 3); a table of that name is kept as it is.
TEST_F(NcTables, DefaultToolTablesOfNcLayersHaveTheirKind)
{
    LayerRec* mill = layers[0];
    LayerRec* plated = layers[1];
    LayerRec* fixture = layers[2];
    ASSERT_NE(fixture, nullptr);
    mill->type = 10;
    plated->type = 9;
    fixture->type = 15;
    fixture->fixture = 1;
    NcToolTable* kept = nc_tbl_add(state, tables, 7, 1, "Test Fixture Drill Tools");
    dsn_layer_default_tool_tables(state);
    ASSERT_NE(mill->tool_table, nullptr);
    ASSERT_NE(plated->tool_table, nullptr);
    EXPECT_STREQ(mill->tool_table->name, "Mill Tools");
    EXPECT_EQ(mill->tool_table->kind, 2);
    EXPECT_STREQ(plated->tool_table->name, "Drill Tools");
    EXPECT_EQ(plated->tool_table->kind, 3);
    EXPECT_EQ(plated->tool_table->number, 9);
    EXPECT_EQ(fixture->tool_table, kept);
    EXPECT_EQ(kept->kind, 1);
}

TEST_F(NcTables, ToolCommandsMarkTheDesignOnlyOnChange)
{
    NcToolTable* t = nc_tbl_add(state, tables, 2, 1, "Tools");
    ASSERT_EQ(mc_nc_add_tool(state, 2, 5), 1);
    NcTool* five = nc_tool_find(t, 5);
    ASSERT_NE(five, nullptr);
    struct Case {
        const char* what;
        int (*command)(AppState*, int, int, int);
        std::int32_t NcTool::*field;
        int value;
    } cases[] = {{"id", mc_nc_set_tool_id, &NcTool::number, 12},
                 {"type", mc_nc_set_tool_type, &NcTool::type, 3},
                 {"size", mc_nc_set_tool_size, &NcTool::size, 254000},
                 {"infeed", mc_nc_set_tool_infeed, &NcTool::infeed, 11},
                 {"outfeed", mc_nc_set_tool_outfeed, &NcTool::outfeed, 12},
                 {"feed rate", mc_nc_set_tool_feedrate, &NcTool::feed_rate, 13},
                 {"rpms", mc_nc_set_tool_rpms, &NcTool::rpms, 14},
                 {"max hits", mc_nc_set_tool_maxhits, &NcTool::max_hits, 15},
                 {"link tool", mc_nc_set_tool_linktool, &NcTool::link_tool, 4},
                 {"export order", mc_nc_set_tool_exportorder, &NcTool::export_order, 6},
                 {"colour", mc_nc_set_tool_display_color, &NcTool::colour, 9},
                 {"shape", mc_nc_set_tool_shape, &NcTool::shape, 4},
                 {"use size", mc_nc_set_tool_usesize, &NcTool::use_size, 0},
                 {"display size", mc_nc_set_tool_display_size, &NcTool::display_size, 77}};
    for (const Case& c : cases) {
        app_clear_modified_all(state);
        EXPECT_EQ(c.command(state, 2, 5, c.value), 1) << c.what;
        EXPECT_EQ(five->*c.field, c.value) << c.what;
        EXPECT_TRUE(app_any_editor_modified(state)) << c.what;
        app_clear_modified_all(state);
        EXPECT_EQ(c.command(state, 2, 5, c.value), 0) << c.what;
        EXPECT_FALSE(app_any_editor_modified(state)) << c.what;
        EXPECT_EQ(c.command(state, 2, 6, c.value), 0) << c.what << ": no such tool";
    }
    EXPECT_EQ(mc_nc_set_table_type(state, 2, 3), 1);
    EXPECT_EQ(t->kind, 3);
    EXPECT_EQ(mc_nc_set_table_name(state, 2, "Renamed"), 1);
    EXPECT_STREQ(t->name, "Renamed");
    EXPECT_EQ(mc_nc_set_comp_val(state, 2, 3, 900), 1);
    EXPECT_EQ(t->comp_values[3], 900);
    EXPECT_EQ(mc_nc_use_compensation_tbl(state, 2, 1), 1);
    EXPECT_EQ(t->use_comp, 1);
    EXPECT_EQ(mc_nc_delete_tool(state, 2, 5), 1);
    EXPECT_EQ(nc_tool_find(t, 5), nullptr);
    EXPECT_EQ(t->tools.count, 0);
    EXPECT_EQ(t->tools.last, nullptr);
}

TEST_F(NcTables, ClearingACapLeavesNoToolPointingAtIt)
{
    NcToolTable* a = nc_tbl_add(state, tables, 1, 1, "A");
    NcToolTable* b = nc_tbl_add(state, tables, 2, 1, "B");
    CapRec* cap = cap_new("C1");
    NcTool* x = nc_tool_find_or_add_shaped(a, 100, 3, 6, cap);
    NcTool* y = nc_tool_find_or_add_shaped(b, 100, 3, 6, cap);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(nc_tool_find_or_add_shaped(a, 100, 3, 6, cap), x);
    EXPECT_EQ(nc_tool_find_or_add_shaped(a, 100, 3, 2, cap), nullptr);
    EXPECT_EQ(nc_tbl_has_custom_shape(a), 1);
    nc_tools_clear_cap(state, cap);
    EXPECT_EQ(x->cap, nullptr);
    EXPECT_EQ(y->cap, nullptr);
    cap_free(state, cap);
}

} // namespace

namespace {

// Between the add and the release every tool has a D-code table entry of its
// own, also two equal tools; the aperture a tool shows with is shared.
TEST_F(NcTables, DisplayAperturesOfToolsArePairedAroundADrawing)
{
    NcToolTable* t = nc_tbl_add(state, tables, 1, 1, "T");
    NcTool* a = tool(t, 1, 1, 3, 254000);
    NcTool* b = tool(t, 2, 2, 3, 254000);
    a->display_size = b->display_size = 254000;
    NcTool* target = tool(t, 3, 3, 3, 127000);
    target->shape = 4;
    target->display_size = 127000;
    nc_tools_add_apertures(state);
    ASSERT_GE(a->display_aperture, 0);
    ASSERT_GE(b->display_aperture, 0);
    EXPECT_NE(a->display_aperture, b->display_aperture);
    EXPECT_EQ(apt_table_entry_type(state->apertures, a->display_aperture), 1);
    EXPECT_EQ(apt_table_entry_size_x(state->apertures, a->display_aperture), 254000);
    EXPECT_EQ(apt_table_entry_type(state->apertures, target->display_aperture), 4);
    const int held = a->display_aperture;
    nc_tools_release_apertures(state);
    EXPECT_EQ(a->display_aperture, -1);
    EXPECT_EQ(b->display_aperture, -1);
    EXPECT_EQ(target->display_aperture, -1);
    EXPECT_EQ(apt_table_entry_undefined(state->apertures, held), 1);

    const int shown = nc_tool_aperture(state, a);
    ASSERT_GE(shown, 0);
    EXPECT_EQ(nc_tool_aperture(state, b), shown);
    EXPECT_EQ(nc_tool_aperture(state, nullptr), -1);
    apt_table_clear(state->apertures, shown);
}

// A drawing started while another holds the display apertures (a paint
// delivered in the middle of a redraw) shares its entries; the entries stay
// until the first drawing ends and then all leave the table.
TEST_F(NcTables, DisplayAperturesOfNestedDrawingsAllLeaveTheTable)
{
    NcToolTable* t = nc_tbl_add(state, tables, 1, 1, "T");
    NcTool* a = tool(t, 1, 1, 3, 254000);
    NcTool* b = tool(t, 2, 2, 3, 381000);
    a->display_size = 254000;
    b->display_size = 381000;
    nc_tools_add_apertures(state);
    const int outer_a = a->display_aperture, outer_b = b->display_aperture;
    ASSERT_GE(outer_a, 0);
    ASSERT_GE(outer_b, 0);
    nc_tools_add_apertures(state);
    EXPECT_EQ(a->display_aperture, outer_a);
    EXPECT_EQ(b->display_aperture, outer_b);
    nc_tools_release_apertures(state);
    // the outer drawing goes on with its entries
    EXPECT_EQ(a->display_aperture, outer_a);
    EXPECT_EQ(apt_table_entry_size_x(state->apertures, outer_b), 381000);
    nc_tools_release_apertures(state);
    EXPECT_EQ(a->display_aperture, -1);
    EXPECT_EQ(b->display_aperture, -1);
    for (int index : {outer_a, outer_b})
        EXPECT_EQ(apt_table_entry_undefined(state->apertures, index), 1) << index;
    // a release with nothing held clears nothing a later drawing adds
    nc_tools_release_apertures(state);
    nc_tools_add_apertures(state);
    const int again = a->display_aperture;
    ASSERT_GE(again, 0);
    nc_tools_release_apertures(state);
    EXPECT_EQ(apt_table_entry_undefined(state->apertures, again), 1);
}

// Optional stops and operator messages need no tool; every other path does.
TEST_F(NcTables, EveryPathButStopsAndMessagesNamesATool)
{
    NcPath message{};
    message.kind = 10;
    NcPath drill{};
    drill.kind = 2;
    drill.tool = 5;
    message.next = &drill;
    ListHead paths{&message, &drill, 2};
    LayerRec* l = layers[0];
    ListHead* saved = l->nc_paths;
    ListHead* current = state->current_list;
    state->current_list = state->lists[0];
    l->nc_paths = &paths;
    EXPECT_EQ(nc_check_path_tools(state), 1);
    drill.tool = 100;
    EXPECT_EQ(nc_check_path_tools(state), 0);
    drill.tool = 0;
    EXPECT_EQ(nc_check_path_tools(state), 0);
    l->nc_paths = saved;
    state->current_list = current;
}

} // namespace
