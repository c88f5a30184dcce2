// Assign NC Tool Table to Layer: the warning without NC data layers, the
// dialog's layer and table lists, OK with the table already bound, Apply
// with a table that lacks the layer's tool, and the layer change that moves
// the table selection.
#include "aperture/aperture.h"
#include "nced_fixture.h"

namespace {

using namespace plat::ui;

class AssignToolTable : public nced_test::Fixture {
  protected:
    void TearDown() override
    {
        cmd_macro_set_trace(nullptr);
        nced_test::Fixture::TearDown();
    }
    // the layer's label as the dialog lists it
    std::string label(LayerRec* l)
    {
        char text[64] = "";
        lyr_label_with_type(l, text);
        return text;
    }
};

TEST_F(AssignToolTable, NoNcDataLayerWarnsOnly)
{
    for (LayerRec* l = lyr_nth(state->lists[0], 0); l; l = l->next)
        ASSERT_NE(l->type, 21) << "the shared design starts without NC data layers";
    plat::expect_box("There are no NC Data layers!", plat::IDOK);
    EXPECT_EQ(cmd_nced_tables_assign_tool_table_to_layer(state), 0);
    EXPECT_EQ(lyr_has_nc_layer(state), 0);
}

TEST_F(AssignToolTable, OkWithTheBoundTableRecordsNothingAndApplyAsks)
{
    NcToolTable* drills = nc_tbl_add(state, tables, 1, 1, "Drills");
    NcToolTable* other = nc_tbl_add(state, tables, 2, 1, "Other");
    tool(drills, 1, 3);
    tool(other, 5, 3);
    layer->type = 21;
    lyr_put_tool_table(layer, drills);
    nc_path_append(state, lyr_nc_paths(layer), nc_path_new(state, 2, 1, 0, 0, 0, 0, 0));
    LayerRec* second = lyr_find(state->lists[0], 9101);
    second->type = 21;
    EXPECT_EQ(lyr_has_nc_layer(state), 1);
    nced_test::posted_all().clear();
    cmd_macro_set_trace(nced_test::trace_all);

    // OK with the table bound already: closed, nothing recorded
    std::string shown;
    plat::expect_dialog("ASSIGN_TOOL_TBL_DLG", {call([&](plat::HWND dlg) { shown = frame_ui::item_text(dlg, 3002); }),
                                                click(3003)});
    state->attr->layer = layer;
    cmd_nced_tables_assign_tool_table_to_layer(state);
    EXPECT_EQ(shown, "1: Drills");
    EXPECT_TRUE(nced_test::posted_all().empty());

    // Apply with a table that lacks tool 1: asked; Yes records and stays
    // open; the other layer has no table and clears the table choice
    plat::expect_box("NC Tools used on layer " + std::string(layer->name) +
                         " do not exist, or are not of the\nappropriate type, in table Other!\n\nAssign table Other "
                         "to layer " +
                         layer->name + " anyway?",
                     plat::IDYES);
    std::string after_switch = "unchanged";
    plat::expect_dialog("ASSIGN_TOOL_TBL_DLG",
                        {select_text(3002, "2: Other"), click(3004), select_text(3001, label(second)),
                         call([&](plat::HWND dlg) { after_switch = frame_ui::item_text(dlg, 3002); }), click(3005)});
    cmd_nced_tables_assign_tool_table_to_layer(state);
    EXPECT_EQ(nced_test::posted_all(), std::vector<std::string>{"10748:" + std::to_string(layer->number)});
    EXPECT_EQ(layer->tool_table, other);
    EXPECT_EQ(after_switch, "");
    second->type = 0;
}

TEST_F(AssignToolTable, CheckAnswers)
{
    NcToolTable* drills = nc_tbl_add(state, tables, 1, 1, "Drills");
    NcToolTable* same = nc_tbl_add(state, tables, 2, 1, "Same");
    tool(drills, 1, 3);
    tool(same, 1, 3);
    layer->type = 21;
    lyr_put_tool_table(layer, drills);
    nc_path_append(state, lyr_nc_paths(layer), nc_path_new(state, 2, 1, 0, 0, 0, 0, 0));
    EXPECT_EQ(ntt_assign_check(state, layer, drills), 13);
    EXPECT_EQ(ntt_assign_check(state, layer, same), 10) << "the tool is there: no question";
    NcToolTable* empty = nc_tbl_add(state, tables, 3, 1, "Empty");
    plat::expect_box("Assign table Empty", plat::IDNO);
    EXPECT_EQ(ntt_assign_check(state, layer, empty), 11);
}

}  // namespace
