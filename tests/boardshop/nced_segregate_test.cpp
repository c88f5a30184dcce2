// Segregate Drills: "nc_segregate_drills@" moves a tool's drill features by
// plating to another NC layer (routes piloted by the tool rebuilt), and
// NC_SEG_DRL_DLG's rows, quick selections and the macro stream of its OK for
// a new layer with a new table and for merging into a full table.
#include <string>
#include <vector>

#include "frame/cmd.h"
#include "nced_change_fixture.h"

namespace {

using nced_change_test::kNccMil;
namespace ui = plat::ui;

class NcedSegregate : public nced_change_test::Fixture {
protected:
    void SetUp() override
    {
        nced_change_test::Fixture::SetUp();
        drills = nc_tbl_add(state, tables, 2, 3, "Drills");
        tool(drills, 1, 3, 10 * kNccMil);
        tool(drills, 2, 3, 15 * kNccMil);
        tool(drills, 3, 3, 20 * kNccMil);
        lyr_put_tool_table(layer, drills);
    }
    LayerRec* second_layer(NcToolTable* t)
    {
        LayerRec* l = lyr_find(state->lists[0], 9101);
        l->type = 21;
        lyr_put_tool_table(l, t);
        return l;
    }
    std::string layout(LayerRec* l)
    {
        std::string s;
        for (auto* p = static_cast<NcPath*>(lyr_nc_paths(l)->first); p; p = p->next)
            s += std::to_string(p->kind) + "/" + std::to_string(p->tool) + " ";
        return s;
    }
    // the posted commands whose names start with one of the prefixes
    std::vector<std::string> posted_named(std::size_t from, const std::vector<std::string>& names)
    {
        std::vector<std::string> out;
        for (const std::string& line : posted(from))
            for (const std::string& n : names)
                if (line.compare(0, n.size(), n) == 0)
                    out.push_back(line);
        return out;
    }
    NcToolTable* drills = nullptr;
};

TEST_F(NcedSegregate, MacroCommandMovesByPlatingAndRebuildsPilotedRoutes)
{
    NcToolTable* other = nc_tbl_add(state, tables, 3, 3, "Other");
    tool(other, 5, 3, 15 * kNccMil);
    LayerRec* target = second_layer(other);
    lyr_put_tool_table(layer, table);  // the mixed table: the route's mill tool 1, pilot tool 3
    drill(2, 3, {{0, 0}});
    drill(3, 3, {{kNccMil, 0}});
    slot(6, 3, 0, 0, 100 * kNccMil, 0);
    NcPath* piloted = route(1, 500 * kNccMil, 0, 100 * kNccMil);
    nc_path_set_pilot_tool(piloted, 3);
    nc_path_expand(state, layer, piloted);

    // plated only
    cmd_macro_exec(state, 11092, layer->number, 3, target->number, 5, 1, nullptr);
    EXPECT_EQ(layout(target), "2/5 ");
    EXPECT_FALSE(piloted->changed);
    // unplated: the drill path (with the route's pilot hole), the slot; the
    // route is rebuilt and makes its pilot hole again on the source layer
    cmd_macro_exec(state, 11092, layer->number, 3, target->number, 5, 2, nullptr);
    EXPECT_EQ(layout(target), "2/5 3/5 6/5 ");
    long pilots = 0;
    for (auto* p = static_cast<NcPath*>(paths->first); p; p = p->next)
        if (p->kind == 3 && p->tool == 3)
            for (auto* l = static_cast<NcLoc*>(nc_path_locs(p)->first); l; l = l->next)
                pilots += l->kind == 7;
    EXPECT_EQ(pilots, 1);
    EXPECT_FALSE(piloted->changed);

    // a target that is no NC layer, or a missing layer: nothing
    target->type = 4;
    drill(2, 3, {{0, 0}});
    const std::string before = layout(layer);
    cmd_macro_exec(state, 11092, layer->number, 3, target->number, 5, 0, nullptr);
    cmd_macro_exec(state, 11092, layer->number, 3, 4000, 5, 0, nullptr);
    EXPECT_EQ(layout(layer), before);
}

// Rows: Unplated disabled where a tool has only plated hits; "All Smaller
// Than" 20 mil chooses the 10 and 15 mil tools, not the 20 mil one.
TEST_F(NcedSegregate, RowsAndQuickSelections)
{
    drill(2, 1, {{0, 0}});
    drill(2, 2, {{kNccMil, 0}});
    drill(3, 2, {{2 * kNccMil, 0}});
    drill(3, 3, {{3 * kNccMil, 0}});
    struct Row {
        bool plated_on, plated, unplated_on, unplated;
    };
    std::vector<Row> at_start, after_smaller;
    auto rows = [](plat::HWND d, std::vector<Row>* out) {
        for (int i = 0; i < 3; ++i)
            out->push_back({plat::IsWindowEnabled(plat::GetDlgItem(d, 1401 + i)) != 0,
                            plat::IsDlgButtonChecked(d, 1401 + i) == plat::BST_CHECKED,
                            plat::IsWindowEnabled(plat::GetDlgItem(d, 1501 + i)) != 0,
                            plat::IsDlgButtonChecked(d, 1501 + i) == plat::BST_CHECKED});
    };
    const std::size_t from = plat::ui_log().size();
    std::string shown, typed;
    plat::expect_dialog("NC_SEG_DRL_DLG", {ui::call([&](plat::HWND d) { rows(d, &at_start); shown = frame_ui::item_text(d, 1605); }),
                                           ui::type(1605, "20"),
                                           ui::call([&](plat::HWND d) { typed = frame_ui::item_text(d, 1605); }),
                                           ui::click(1603),
                                           ui::call([&](plat::HWND d) { rows(d, &after_smaller); }),
                                           ui::click(1802)});
    EXPECT_EQ(nced_segregate_dialog(state), 0);
    EXPECT_EQ(shown, "250.0");
    EXPECT_EQ(typed, "20");
    ASSERT_EQ(at_start.size(), 3u);
    EXPECT_TRUE(at_start[0].plated_on);
    EXPECT_FALSE(at_start[0].plated);
    EXPECT_FALSE(at_start[0].unplated_on);
    EXPECT_FALSE(at_start[0].unplated);
    EXPECT_TRUE(at_start[1].unplated);
    EXPECT_FALSE(at_start[2].plated_on);
    ASSERT_EQ(after_smaller.size(), 3u);
    EXPECT_TRUE(after_smaller[0].plated && !after_smaller[0].unplated);
    EXPECT_TRUE(after_smaller[1].plated && after_smaller[1].unplated);
    EXPECT_TRUE(!after_smaller[2].plated && !after_smaller[2].unplated);
    EXPECT_TRUE(posted(from).empty());

    // a size that is no number, and a size of 0, are refused as the field
    // is left for its button
    plat::expect_dialog("NC_SEG_DRL_DLG", {ui::type(1606, "big"), ui::click(1604), ui::type(1606, "0"),
                                           ui::click(1604), ui::type(1606, "20"), ui::click(1802)});
    plat::expect_box("Size must be a number!", plat::IDOK);
    plat::expect_box("Size must be greater than 0 and less than 56299.2125984!", plat::IDOK);
    EXPECT_EQ(nced_segregate_dialog(state), 0);
}

// The table radios follow the target: New Layer offers Use Same Table and
// New Table; an existing layer with another table only Merge/Append, with
// the same table only Use Same Table.
TEST_F(NcedSegregate, TheTableChoicesFollowTheTarget)
{
    drill(2, 1, {{0, 0}});
    NcToolTable* other = nc_tbl_add(state, tables, 3, 3, "Other");
    LayerRec* target = second_layer(other);
    char label[96] = {};
    lyr_label(target, label);
    auto radios = [](plat::HWND d) {
        std::string s;
        for (int id : {1005, 1006, 1007})
            s += std::string(plat::IsWindowEnabled(plat::GetDlgItem(d, id)) ? "E" : "-")
                 + (plat::IsDlgButtonChecked(d, id) == plat::BST_CHECKED ? "*" : " ");
        return s;
    };
    std::string fresh, merge, same;
    plat::expect_dialog("NC_SEG_DRL_DLG", {ui::call([&](plat::HWND d) { fresh = radios(d); }),
                                           ui::select_text(1004, label),
                                           ui::call([&](plat::HWND d) { merge = radios(d); }), ui::click(1802)});
    EXPECT_EQ(nced_segregate_dialog(state), 0);
    lyr_put_tool_table(target, drills);
    plat::expect_dialog("NC_SEG_DRL_DLG", {ui::select_text(1004, label),
                                           ui::call([&](plat::HWND d) { same = radios(d); }), ui::click(1802)});
    EXPECT_EQ(nced_segregate_dialog(state), 0);
    EXPECT_EQ(fresh, "- E*E ");
    EXPECT_EQ(merge, "E*- - ");
    EXPECT_EQ(same, "- E*- ");
}

// New Layer with New Table: the layer, its rank, the drill table, copies of
// the chosen tools, then one segregation per chosen row.
TEST_F(NcedSegregate, NewLayerWithNewTablePostsTheStream)
{
    drill(2, 1, {{0, 0}});
    drill(3, 2, {{kNccMil, 0}});
    const int next = lyr_count(state->lists[0]) > 0
                         ? static_cast<LayerRec*>(state->lists[0]->last)->number + 1
                         : 0;
    const std::size_t from = plat::ui_log().size();
    plat::expect_dialog("NC_SEG_DRL_DLG", {ui::check(1401), ui::check(1007), ui::click(1801)});
    EXPECT_EQ(nced_segregate_dialog(state), 1);
    const std::string n = std::to_string(next);
    const int fresh = nc_tbl_max_number(tables);
    const std::string t = std::to_string(fresh);
    EXPECT_EQ(posted_named(from, {"edit_layer@", "nc_set_layer_rank@", "nc_add_table@", "nc_assign_tool_table",
                                  "nc_add_tool@", "nc_segregate_drills@"}),
              (std::vector<std::string>{"edit_layer@ " + n + " " + std::to_string(next % 14 + 2) + " "
                                            + std::to_string(next % 14 + 2) + " 21 0 Layer_" + std::to_string(next + 1),
                                        "nc_set_layer_rank@ " + n + " 1", "nc_add_table@ 3",
                                        "nc_assign_tool_table_to_layer@ " + n + " " + t, "nc_add_tool@ " + t + " 1",
                                        "nc_add_tool@ " + t + " 2",
                                        "nc_segregate_drills@ " + std::to_string(layer->number) + " 1 " + n + " 1 1",
                                        "nc_segregate_drills@ " + std::to_string(layer->number) + " 2 " + n + " 2 2"}));
    LayerRec* made = lyr_find_existing(state->lists[0], next);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(lyr_type(made), 21);
    NcToolTable* copy = lyr_tool_table(made);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->kind, 3);
    ASSERT_EQ(copy->tools.count, 2);
    EXPECT_EQ(nc_tool_find(copy, 2)->size, 15 * kNccMil);
    EXPECT_EQ(layout(made), "2/1 3/2 ");
    EXPECT_EQ(layout(layer), "");
}

// Merge/Append into a table whose references 1..100 are all taken by other
// tools: the row is refused with a message and nothing is posted for it; a
// tool equal but for reference and plating is found instead of copied.
TEST_F(NcedSegregate, MergeIntoAFullTableRefusesTheRow)
{
    NcToolTable* full = nc_tbl_add(state, tables, 4, 3, "Full");
    for (int ref = 1; ref <= 100; ++ref)
        tool(full, ref, 3, (100 + ref) * kNccMil);
    NcTool* same = nc_tool_find(full, 60);
    NcTool* src = nc_tool_find(drills, 2);
    NcTool* keep_next = same->next;
    const int keep_ref = same->reference;
    *same = *src;
    same->reference = keep_ref;
    same->plating = 1;
    same->next = keep_next;
    LayerRec* target = second_layer(full);
    drill(2, 1, {{0, 0}});
    drill(2, 2, {{kNccMil, 0}});
    char label[96] = {};
    lyr_label(target, label);
    const std::size_t from = plat::ui_log().size();
    plat::expect_dialog("NC_SEG_DRL_DLG",
                        {ui::check(1401), ui::check(1402), ui::select_text(1004, label), ui::click(1801)});
    plat::expect_box("Tool 1 not moved: the target table has no free tool reference.", plat::IDOK);
    EXPECT_EQ(nced_segregate_dialog(state), 1);
    EXPECT_EQ(posted_named(from, {"nc_add_tool@", "nc_segregate_drills@"}),
              (std::vector<std::string>{"nc_segregate_drills@ " + std::to_string(layer->number) + " 2 "
                                        + std::to_string(target->number) + " 60 1"}));
    EXPECT_EQ(layout(target), "2/60 ");
}

}  // namespace
