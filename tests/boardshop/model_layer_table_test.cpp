// The Layer Table driven headless: type changes with their rules, the
// Status button, the toggle, Cancel leaving the layer list as it was and OK
// recording only the differences as layer macro commands.
#include "frame_ui_fixture.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"

#include <cstddef>
#include <string>
#include <vector>

namespace {

using plat::ui::call;
using plat::ui::click;
using plat::ui::select;
using plat::ui::type;

// The start index counts log entries of every kind, not just macros. Take it from ui_log().size()
// right before the action to be looked at.
std::vector<std::string> ltbl_posted(std::size_t from = 0)
{
    std::vector<std::string> out;
    const auto& log = plat::ui_log();
    for (std::size_t i = from; i < log.size(); ++i)
        if (log[i].kind == "macro")
            out.push_back(log[i].text);
    return out;
}

// Every property the table edits, one line per layer.
std::string ltbl_dump(ListHead* list)
{
    std::string out;
    for (LayerRec* l = lyr_first(list); l; l = lyr_next(l)) {
        // A fresh layer 2 gives "2 Layer_3 t4 s0 c4/4 v11". Current layer, top layer and tool
        // table are not in the text, so a test that cares about them must ask for them separately.
        out += std::to_string(lyr_number(l)) + " " + lyr_name(l) + " t" + std::to_string(lyr_type(l)) + " s" +
               std::to_string(lyr_status(l)) + " c" + std::to_string(lyr_draw_color(l)) + "/" +
               std::to_string(lyr_flash_color(l)) + " v" + std::to_string(lyr_draw_visible(l)) +
               std::to_string(lyr_flash_visible(l)) + "\n";
    }
    return out;
}

std::string ltbl_text(plat::HWND dlg, int id)
{
    char text[64] = {};
    plat::GetDlgItemText(dlg, id, text, sizeof text);
    return text;
}

class ModelLayerTable : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        app_editor_docs_create(state);
        state->design = app_design();
        lyr_set_clear_list(dsn_layer_sets(state));
        nc_tbl_delete_all(state);
        // six plain layers, whatever an earlier test left in the shared design
        for (int i = 0; i < 6; ++i) {
            // Creates the layer if the design lacks it, so layers 0 to 5 exist after the loop
            // whatever was there before.
            LayerRec* l = lyr_find(state->current_list, i);
            lyr_put_type(l, 4);
            lyr_put_nc_subtype(l, 0);
            lyr_put_tool_table(l, nullptr);
            lyr_change_status(l, 0);
            lyr_change_name(l, ("Layer_" + std::to_string(i + 1)).c_str());
            // Layers 0 to 5 get the colours 2 to 7, each a different one.
            lyr_change_draw_color(l, i % 14 + 2);
            lyr_change_flash_color(l, i % 14 + 2);
            lyr_change_draw_visible(l, 1);
            lyr_change_flash_visible(l, 1);
        }
        // Layer 1 is made current before the surplus layers are deleted, so the current layer is
        // among the six that stay.
        lyr_make_current(state, 1);
        lyr_set_top(state, -1);
        // Trims from the tail, which holds the highest numbers, until the six layers set up above
        // remain.
        while (lyr_count(state->current_list) > 6)
            lyr_delete(state, state->current_list, static_cast<LayerRec*>(state->current_list->last));
    }
    void TearDown() override
    {
        lyr_set_top(state, -1);
        // Detaches the tables from the layers before they are deleted, so that no layer in the
        // shared design is left pointing at a deleted table.
        for (int i = 0; i < 6; ++i)
            lyr_put_tool_table(lyr_find(state->current_list, i), nullptr);
        nc_tbl_delete_all(state);
        frame_ui::Fixture::TearDown();
    }
    LayerRec* layer(int n) { return lyr_find_existing(state->current_list, n); }
    // Returns 1 when the drawing has to be redrawn and 0 when it need not be, whichever button
    // closed the dialog.
    int run() { return lyr_table_dialog(state, main); }
};

TEST_F(ModelLayerTable, BottomOnLayer6TurnsTheOldBottomGraphicAndRecordsBoth)
{
    lyr_put_type(layer(3), 3);
    // The combo box is selected by row, and a row index need not equal the type number, so the
    // type is translated first.
    const int bottom = lyr_type_position(3);
    std::vector<std::string> rows;
    // The callback reads both rows before OK is clicked. This shows that choosing bottom on row 5
    // changes row 3 at once and not only when the dialog closes.
    plat::expect_dialog("LAYEREDIT_DLG", {select(kLyrTblType + 5, bottom), call([&](plat::HWND dlg) {
                                              for (int r : {3, 5}) {
                                                  int i = int(plat::SendDlgItemMessage(dlg, kLyrTblType + r,
                                                                                       plat::CB_GETCURSEL, 0, 0));
                                                  char t[64] = {};
                                                  plat::SendDlgItemMessage(dlg, kLyrTblType + r, plat::CB_GETLBTEXT,
                                                                           plat::WPARAM(i),
                                                                           reinterpret_cast<plat::LPARAM>(t));
                                                  rows.push_back(t);
                                              }
                                          }),
                                          click(plat::IDOK)});
    const std::size_t from = plat::ui_log().size();
    EXPECT_EQ(run(), 0);  // no colour, visibility or status changed
    EXPECT_EQ(rows, (std::vector<std::string>{lyr_type_name(4, 0), lyr_type_name(3, 0)}));
    const std::vector<std::string> posted = ltbl_posted(from);
    // One edit for each of the two changed layers, in number order, and then the map defaults that
    // OK always posts in these tests. The rfind calls with position 0 test for a prefix, as the
    // rest of the command is not of interest.
    ASSERT_EQ(posted.size(), 3u) << plat::ui_log_text();
    EXPECT_EQ(posted[0].rfind("edit_layer@ 3", 0), 0u) << posted[0];
    EXPECT_EQ(posted[1].rfind("edit_layer@ 5", 0), 0u) << posted[1];
    EXPECT_EQ(posted[2].rfind("edit_lmapdefaults@", 0), 0u) << posted[2];
    EXPECT_EQ(lyr_type(layer(3)), 4);
    EXPECT_EQ(lyr_type(layer(5)), 3);
}

TEST_F(ModelLayerTable, CancelLeavesTheListAsItWasAndRecordsNothing)
{
    // A layer with status 2, Ref, brings up the "set as REF" box expected below.
    // ToggleTurnsAllButTheActiveOffAndDropsTheTop has no such layer and expects no box.
    lyr_change_status(layer(4), 2);
    const std::string before = ltbl_dump(state->current_list);
    plat::expect_dialog("LAYEREDIT_DLG", {type(kLyrTblName + 2, "Inner"), click(kLyrTblStatus + 0),
                                          select(kLyrTblType + 0, lyr_type_position(0)), click(kLyrTblToggle),
                                          click(kLyrTblRedraw), click(plat::IDCANCEL)});
    plat::expect_box("Layer(s) are set as REF", plat::IDOK);
    const std::size_t from = plat::ui_log().size();
    // The result is 1 even though the dialog is cancelled, because the redraw request is kept
    // while the edits are dropped.
    EXPECT_EQ(run(), 1);  // Redraw asked for a redraw
    EXPECT_EQ(ltbl_dump(state->current_list), before);
    EXPECT_EQ(lyr_current_number(state), 1);
    EXPECT_TRUE(ltbl_posted(from).empty());
}

TEST_F(ModelLayerTable, OkRecordsOnlyTheDifferencesAndTheirPlaybackGivesTheResult)
{
    // One edit of each kind: the name of layer 2, the status of layer 4, the active layer and the
    // top layer.
    plat::expect_dialog("LAYEREDIT_DLG", {type(kLyrTblName + 2, "Inner"), click(kLyrTblStatus + 4),
                                          click(kLyrTblActive + 3), click(kLyrTblTop + 5), click(plat::IDOK)});
    const std::size_t from = plat::ui_log().size();
    EXPECT_EQ(run(), 1);
    const std::vector<std::string> posted = ltbl_posted(from);
    // The current and top layer come first, then the edited layers by number, then the map
    // defaults. Layers 3 and 5 get no edit_layer@, since being active or on top is not a property
    // of the layer row.
    ASSERT_EQ(posted.size(), 5u) << plat::ui_log_text();
    EXPECT_EQ(posted[0], "setlayer@ 3");
    EXPECT_EQ(posted[1], "settoplayer@ 5");
    EXPECT_EQ(posted[2].rfind("edit_layer@ 2", 0), 0u) << posted[2];
    EXPECT_NE(posted[2].find("Inner"), std::string::npos) << posted[2];
    EXPECT_EQ(posted[3].rfind("edit_layer@ 4", 0), 0u) << posted[3];
    EXPECT_EQ(posted[4].rfind("edit_lmapdefaults@", 0), 0u);
    EXPECT_STREQ(lyr_name(layer(2)), "Inner");
    // A single click takes an ordinary layer from On, 0, to Off, 1.
    EXPECT_EQ(lyr_status(layer(4)), 1);
    EXPECT_EQ(lyr_current_number(state), 3);
    ASSERT_NE(lyr_top(state), nullptr);
    EXPECT_EQ(lyr_number(lyr_top(state)), 5);

    // an unchanged OK records the map defaults only
    plat::expect_dialog("LAYEREDIT_DLG", {click(plat::IDOK)});
    // A new start index keeps the five commands of the first run out of the comparison.
    const std::size_t again = plat::ui_log().size();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(ltbl_posted(again), (std::vector<std::string>{"edit_lmapdefaults@"}));
}

TEST_F(ModelLayerTable, StatusCyclesAndTheActiveLayerSkipsOff)
{
    std::vector<std::string> seen;
    // The row is captured by value because the callback runs later, inside the dialog, when this
    // lambda's parameter no longer exists. The list of seen texts is shared by reference.
    auto look = [&](int row) { return call([&, row](plat::HWND dlg) { seen.push_back(ltbl_text(dlg, kLyrTblStatus + row)); }); };
    // Layer 1 is active and goes On, Ref, On, since the active layer may not be off. Layer 2 goes
    // through the full cycle On, Off, Ref, On.
    plat::expect_dialog("LAYEREDIT_DLG", {click(kLyrTblStatus + 1), look(1), click(kLyrTblStatus + 1), look(1),
                                          click(kLyrTblStatus + 2), look(2), click(kLyrTblStatus + 2), look(2),
                                          click(kLyrTblStatus + 2), look(2), click(plat::IDCANCEL)});
    run();
    EXPECT_EQ(seen, (std::vector<std::string>{"Ref", "On", "Off", "Ref", "On"}));
}

TEST_F(ModelLayerTable, NamesWithBlanksAreRefusedAndBlankGivesTheDefault)
{
    // Gives layer 0 a name other than its default, so that "Layer_1" at the end can only come from
    // the blank entry and not from the old name.
    lyr_change_name(layer(0), "Top");
    std::string shown;
    // The name of row 2 is read before OK, which shows that "a b" is refused and the old name put
    // back while the dialog is still open.
    plat::expect_dialog("LAYEREDIT_DLG", {type(kLyrTblName + 2, "a b"), click(kLyrTblStatus + 3),
                                          call([&](plat::HWND dlg) { shown = ltbl_text(dlg, kLyrTblName + 2); }),
                                          type(kLyrTblName + 0, "  "), click(plat::IDOK)});
    plat::expect_box("Spaces are Illegal", plat::IDOK);
    run();
    EXPECT_EQ(shown, "Layer_3");
    EXPECT_STREQ(lyr_name(layer(2)), "Layer_3");
    EXPECT_STREQ(lyr_name(layer(0)), "Layer_1");
}

TEST_F(ModelLayerTable, ToggleTurnsAllButTheActiveOffAndDropsTheTop)
{
    // Set directly, which posts no macro command. The first command in the log is therefore the
    // dialog's own settoplayer@ -1.
    lyr_set_top(state, 4);
    plat::expect_dialog("LAYEREDIT_DLG", {click(kLyrTblToggle), click(plat::IDOK)});
    EXPECT_EQ(run(), 1);
    const std::vector<std::string> posted = ltbl_posted();
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted[0], "settoplayer@ -1");
    // Layer 1 is the active layer from SetUp and the only one left on.
    for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
        EXPECT_EQ(lyr_status(l), lyr_number(l) == 1 ? 0 : 1) << lyr_number(l);
    EXPECT_EQ(lyr_top(state), nullptr);
}

TEST_F(ModelLayerTable, NoLayersEndsAtOnceAndRowsBeyondTheListAreBlank)
{
    std::string number;
    int enabled = -1;
    plat::expect_dialog("LAYEREDIT_DLG", {call([&](plat::HWND dlg) {
                                              // The number column counts from one, so the row of
                                              // layer 5 shows 6. Row 6 is the first without a
                                              // layer, and its name field is disabled.
                                              number = ltbl_text(dlg, kLyrTblNumber + 5);
                                              enabled = plat::IsWindowEnabled(plat::GetDlgItem(dlg, kLyrTblName + 6));
                                          }),
                                          click(plat::IDCANCEL)});
    run();
    EXPECT_EQ(number, "6");
    EXPECT_EQ(enabled, 0);
    ListHead none{};
    ListHead* layers = state->current_list;
    // The empty list lives on this function's stack, so the real list must be put back before
    // TearDown uses the state. The checks in between are EXPECT and not ASSERT, so the restoring
    // line is reached even when one fails.
    state->current_list = &none;
    plat::expect_box("No Layers in Design", plat::IDOK);
    EXPECT_EQ(run(), 0);
    state->current_list = layers;
}

// Without a tool table one is made first (by macro command, so a recording
// keeps it); when it cannot be made nothing else happens.
TEST_F(ModelLayerTable, AddNcLayersWithoutAToolTableMakesOneFirst)
{
    const std::size_t from = plat::ui_log().size();
    // Cancelling this dialog adds no layers, but the tool table was made before it opened and
    // stays.
    plat::expect_dialog("ADD_NCDATA_LYR_DLG", {click(plat::IDCANCEL)});
    EXPECT_EQ(lyr_add_nc_layers(state), 0);
    EXPECT_EQ(ltbl_posted(from), (std::vector<std::string>{"nc_add_table@ 1"}));
    ASSERT_EQ(nc_tbl_list(state)->count, 1);
    EXPECT_EQ(lyr_count(state->current_list), 6);
    nc_tbl_delete_all(state);
    plat::expect_box("Unable to create default mill table!", plat::IDOK);
    // Failure is switched on for the one call below and off again with -1. No dialog is scripted
    // for this half, because the call must end after the message box.
    mem_kit_inject_failure(0);
    EXPECT_EQ(lyr_add_nc_layers(state), 0);
    mem_kit_inject_failure(-1);
    EXPECT_EQ(nc_tbl_list(state)->count, 0);
}

TEST_F(ModelLayerTable, NcTypeWithoutAToolTableMakesOne)
{
    const std::size_t from = plat::ui_log().size();
    plat::expect_box("Created NC Tool Table 1: NCTable_1 and assigned to layer L3:Layer_3.", plat::IDOK);
    // The last argument is the NC subtype. A result of 0 means that the type was changed, and the
    // new table is also assigned to the layer.
    EXPECT_EQ(lyr_change_type_with_rules(state, main, state->current_list, layer(2), 21, state->current_list, 0), 0);
    EXPECT_EQ(lyr_type(layer(2)), 21);
    EXPECT_EQ(layer(2)->tool_table, nc_tbl_find(nc_tbl_list(state), 1));
    EXPECT_EQ(ltbl_posted(from), (std::vector<std::string>{"nc_add_table@ 1"}));
    lyr_put_type(layer(2), 21);
    lyr_put_nc_subtype(layer(2), 0);
    // The type stays 21 but the subtype goes from 0 to 1, which still counts as a change. The
    // layer has its table by now, so no second message box is expected.
    EXPECT_EQ(lyr_change_type_with_rules(state, main, state->current_list, layer(2), 21, state->current_list, 1), 0);
    EXPECT_EQ(lyr_nc_subtype(layer(2)), 1);
    // Asking for the type and subtype the layer already has gives 13. The same holds for type 7 at
    // the end.
    EXPECT_EQ(lyr_change_type_with_rules(state, main, state->current_list, layer(2), 21, state->current_list, 1), 13);
    EXPECT_EQ(lyr_change_type_with_rules(state, main, state->current_list, layer(2), 7, state->current_list, 0), 0);
    EXPECT_EQ(lyr_type(layer(2)), 7);
    EXPECT_EQ(lyr_change_type_with_rules(state, main, state->current_list, layer(2), 7, state->current_list, 0), 13);
}

}  // namespace
