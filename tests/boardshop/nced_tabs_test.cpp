// Mill tabs placed, moved, deleted and changed: the placement test's codes
// 0-5 as a table of routes and picks, the order of tabs on one segment, NC
// Add Mill Tab's start and its one undo step, a tab moved into its own old
// box, a move onto a drill path refused, the nearest tab deleted, and a
// change to the same tab recording nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "nced_fixture.h"

namespace {

// a 20 mil tab cut by a 10 mil tool: its clearance box has a half-size of
// 5 + 10 = 15 mil (190,500 units)
constexpr std::int32_t kTabTestHalf = 190500;

class NcedTabs : public nced_test::Fixture {
protected:
    void SetUp() override
    {
        nced_test::Fixture::SetUp();
        table = nc_tbl_add(state, tables, 11, 1, "Tabs");
        tool(table, 1, 2, 127000);
        tool(table, 2, 3, 254000);
        nc_layer_with(table);
        tabs = nc_tab_list(state);
        nc_tab_list_clear(tabs);
        tab = make_tab(1);
        other_tab = make_tab(2);
    }
    void TearDown() override
    {
        nc_path_delete_all(state, layer, lyr_nc_paths(layer));
        nc_tab_list_clear(tabs);
        nced_test::Fixture::TearDown();
    }
    MillTab* make_tab(int id)
    {
        MillTab* t = nc_tab_add(state, tabs);
        EXPECT_EQ(t->id, id);
        t->style = 1;
        t->width = 254000;
        t->cutter_size = 127000;
        return t;
    }
    // kinds: the first location a plunge, the last an extraction unless open_end
    NcPath* route(const std::vector<DbPoint>& pts, bool open_end = false)
    {
        NcPath* p = nc_path_new(state, 1, 1, 0, 0, 0, 0, 0);
        nc_path_append(state, lyr_nc_paths(layer), p);
        ListHead* drawn = nc_mill_drawn_locs(p);
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const int kind = i == 0 ? 5 : i + 1 == pts.size() && !open_end ? 4 : 0;
            nc_loc_insert_data(state, drawn, static_cast<NcLoc*>(drawn->last), kind, pts[i].x, pts[i].y, nullptr, 0);
        }
        return p;
    }
    NcLoc* add_tab(NcPath* p, int after_index, DbPoint at, MillTab* which)
    {
        auto* l = static_cast<NcLoc*>(nc_mill_drawn_locs(p)->first);
        for (int i = 0; i < after_index; ++i)
            l = l->next;
        return nc_loc_insert_data(state, nc_mill_drawn_locs(p), l, 3, at.x, at.y, which, 0);
    }
    static std::string locs(NcPath* p)
    {
        std::string s;
        for (auto* l = static_cast<NcLoc*>(nc_mill_drawn_locs(p)->first); l; l = l->next)
            s += std::to_string(l->kind) + "@" + std::to_string(l->x) + "," + std::to_string(l->y) + " ";
        return s;
    }
    NcToolTable* table = nullptr;
    ListHead* tabs = nullptr;
    MillTab* tab = nullptr;
    MillTab* other_tab = nullptr;
};

// The placement codes on a table of routes; for code 0 the route with the tab
// inserted.
TEST_F(NcedTabs, PlacementCodes)
{
    const std::vector<DbPoint> open{{0, 0}, {2000000, 0}, {2000000, 2000000}};
    const std::vector<DbPoint> closed{{0, 0}, {2000000, 0}, {2000000, 2000000}, {0, 2000000}, {0, 0}};
    const std::vector<DbPoint> jog{{0, 0}, {1000000, 0}, {1000000, 100000}, {2000000, 100000}};
    struct Case {
        const char* name;
        std::vector<DbPoint> route;
        bool open_end;
        int existing_after;   // a tab already after this location (-1 none)
        DbPoint existing;
        DbPoint pick;
        int code;
        const char* after;    // the route after insertion, for code 0
    };
    const Case cases[] = {
        {"middle of a line", open, false, -1, {}, {1000000, 10000}, 0,
         "5@0,0 3@1000000,0 0@2000000,0 4@2000000,2000000 "},
        {"box reaches a corner", open, false, -1, {}, {1900000, 3000}, 0,
         "5@0,0 0@2000000,0 3@2000000,0 4@2000000,2000000 "},
        {"plunge of an open path", open, false, -1, {}, {100000, 0}, 3, nullptr},
        {"plunge of a closed path", closed, false, -1, {}, {100000, 0}, 0,
         "5@0,0 3@0,0 0@2000000,0 0@2000000,2000000 0@0,2000000 4@0,0 "},
        {"vertices too close", jog, false, -1, {}, {1000000, 50000}, 2, nullptr},
        {"no extraction after the corner", {{0, 0}, {2000000, 0}}, true, -1, {}, {1900000, 0}, 4, nullptr},
        {"boxes just touch", open, false, 0, {1000000, 0}, {1000000 + 2 * kTabTestHalf, 0}, 5, nullptr},
        {"one unit clear, after the other", open, false, 0, {1000000, 0}, {1000001 + 2 * kTabTestHalf, 0}, 0,
         "5@0,0 3@1000000,0 3@1381001,0 0@2000000,0 4@2000000,2000000 "},
        {"before an existing tab", open, false, 0, {1500000, 0}, {800000, 0}, 0,
         "5@0,0 3@800000,0 3@1500000,0 0@2000000,0 4@2000000,2000000 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NcPath* p = route(c.route, c.open_end);
        if (c.existing_after >= 0)
            add_tab(p, c.existing_after, c.existing, tab);
        NcLoc* after = nullptr;
        DbPoint q{};
        EXPECT_EQ(nced_tab_place(state, layer, p, tab, c.pick.x, c.pick.y, &after, &q), c.code) << locs(p);
        if (c.code == 0) {
            ASSERT_NE(nced_tab_insert(state, layer, p, tab, after, q), nullptr);
            EXPECT_EQ(locs(p), c.after);
        }
        nc_path_delete_all(state, layer, lyr_nc_paths(layer));
    }
    // a drill path names its kind
    NcPath* drill = nc_path_new(state, 2, 2, 0, 0, 0, 0, 0);
    nc_path_append(state, lyr_nc_paths(layer), drill);
    EXPECT_EQ(nced_tab_place(state, layer, drill, tab, 0, 0, nullptr, nullptr), 1);
    plat::expect_box("Tabs cannot be added to a Plated Drill Path path!", plat::IDOK);
    nced_tab_place_message(state, 1, nc_path_kind_name(layer, drill), "NC Add Mill Tab");
    EXPECT_EQ(plat::unexpected_report(), "");
}

// The command: no tab definitions end it with its message; a click on a
// route adds the current tab there as one undo step.
TEST_F(NcedTabs, AddMillTabCommand)
{
    nc_tab_list_clear(tabs);
    plat::expect_box("No tabs have been defined!\nUse Tables->Define Tabs to create tabs.", plat::IDOK);
    state->command->done = 0;
    cmd_nc_add_mill_tab(state, 0, 0, 0);
    EXPECT_EQ(state->command->done, 1);
    tab = make_tab(1);
    NcPath* p = route({{0, 0}, {2000000, 0}, {2000000, 2000000}});
    nc_path_expand(state, layer, p);
    state->command->done = 0;
    cmd_nc_add_mill_tab(state, 0, 0, 0);
    EXPECT_EQ(int(nc->tab_id), 1);
    state->settings->undo_on = 1;
    undo_init(state);
    undo_set_recording(1);
    cmd_nc_add_mill_tab(state, 1000000, 0, 1);
    EXPECT_EQ(locs(p), "5@0,0 3@1000000,0 0@2000000,0 4@2000000,2000000 ");
    cmd_nc_add_mill_tab(state, 1600000, 0, 1);
    EXPECT_EQ(locs(p), "5@0,0 3@1000000,0 3@1600000,0 0@2000000,0 4@2000000,2000000 ");
    undo_replay_back(state);  // one tab a step
    EXPECT_EQ(locs(p), "5@0,0 3@1000000,0 0@2000000,0 4@2000000,2000000 ");
    undo_replay_back(state);
    EXPECT_EQ(locs(p), "5@0,0 0@2000000,0 4@2000000,2000000 ");
    cmd_nc_add_mill_tab(state, 0, 0, 3);
    EXPECT_EQ(state->command->done, 1);
    undo_clear_all(state);
    EXPECT_EQ(plat::unexpected_report(), "");
}

// A perforated tab whose hole size the table lacks: No leaves the table as it
// was and places nothing; Yes adds a drill tool of that size and the tab.
TEST_F(NcedTabs, PerforationToolQuestion)
{
    tab->style = 2;
    tab->hole_count = 3;
    tab->hole_size = 5 * 12700;
    tab->web = 5 * 12700;
    NcPath* p = route({{0, 0}, {4000000, 0}, {4000000, 2000000}});
    nc_path_expand(state, layer, p);
    state->command->done = 0;
    cmd_nc_add_mill_tab(state, 0, 0, 0);
    const int tools = table->tools.count;
    plat::expect_box("No perforation tool is available for tab 01:!\n\nShould a 5.0 mils DRILL tool be created?",
                     plat::IDNO);
    plat::expect_box("No perforation tool exists for the current tab, it cannot be added!", plat::IDOK);
    cmd_nc_add_mill_tab(state, 2000000, 0, 1);
    EXPECT_EQ(table->tools.count, tools);
    EXPECT_EQ(locs(p), "5@0,0 0@4000000,0 4@4000000,2000000 ");
    plat::expect_box("No perforation tool is available for tab 01:!\n\nShould a 5.0 mils DRILL tool be created?",
                     plat::IDYES);
    cmd_nc_add_mill_tab(state, 2000000, 0, 1);
    EXPECT_EQ(table->tools.count, tools + 1);
    NcTool* made = nc_tab_perf_tool_of_layer(layer, tab);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->type, 3);
    EXPECT_EQ(locs(p).substr(0, 21), "5@0,0 3@2000000,0 0@4");
    cmd_nc_add_mill_tab(state, 0, 0, 3);
    EXPECT_EQ(plat::unexpected_report(), "");
}

// A move whose new box meets only the moving tab's old box succeeds; a move
// onto a drill path is refused with the kind's name and the tab stays.
TEST_F(NcedTabs, MovesIgnoreTheMovingTab)
{
    NcPath* p = route({{0, 0}, {2000000, 0}, {2000000, 2000000}});
    NcLoc* t = add_tab(p, 0, {1000000, 0}, tab);
    NcLoc* made = nced_tab_move(state, layer, p, t, p, 1100000, 5000);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(locs(p), "5@0,0 3@1100000,0 0@2000000,0 4@2000000,2000000 ");
    NcPath* drill = nc_path_new(state, 2, 2, 0, 0, 0, 0, 0);
    nc_path_append(state, lyr_nc_paths(layer), drill);
    plat::expect_box("Tabs cannot be added to a Plated Drill Path path!", plat::IDOK);
    EXPECT_EQ(nced_tab_move(state, layer, p, made, drill, 0, 0), nullptr);
    EXPECT_EQ(locs(p), "5@0,0 3@1100000,0 0@2000000,0 4@2000000,2000000 ");
    EXPECT_EQ(plat::unexpected_report(), "");
}

// NC Move Tab by its events: three clicks on nothing give one message; a
// picked tab stays attached after a move, so the next click moves it again;
// the right button detaches it, a second one ends the command.
TEST_F(NcedTabs, MoveTabCommand)
{
    NcPath* p = route({{0, 0}, {3000000, 0}, {3000000, 2000000}});
    add_tab(p, 0, {1000000, 0}, tab);
    nc_path_expand(state, layer, p);
    state->command->done = 0;
    cmd_nc_edit_move_milltab(state, 0, 0, 0);
    const std::size_t from = plat::ui_log().size();
    cmd_nc_edit_move_milltab(state, 50000000, 50000000, 1);
    cmd_nc_edit_move_milltab(state, 50000000, 50000000, 1);
    plat::expect_box("No mill tab found at selected location.  Check filter and ensure layer is on and object snap "
                     "is set.",
                     plat::IDOK);
    cmd_nc_edit_move_milltab(state, 50000000, 50000000, 1);
    EXPECT_EQ(boxes_since(from).size(), 1u);
    cmd_nc_edit_move_milltab(state, 1000000, 0, 1);  // attached
    cmd_nc_edit_move_milltab(state, 2000000, 0, 1);
    EXPECT_EQ(locs(p), "5@0,0 3@2000000,0 0@3000000,0 4@3000000,2000000 ");
    cmd_nc_edit_move_milltab(state, 1500000, 0, 1);
    EXPECT_EQ(locs(p), "5@0,0 3@1500000,0 0@3000000,0 4@3000000,2000000 ");
    cmd_nc_edit_move_milltab(state, 0, 0, 4);
    EXPECT_EQ(state->command->done, 0);
    cmd_nc_edit_move_milltab(state, 0, 0, 4);
    EXPECT_EQ(state->command->done, 1);
    EXPECT_EQ(plat::unexpected_report(), "");
}

// The nearest tab goes, also through the selection edits' delete.
TEST_F(NcedTabs, DeleteTakesTheNearestTab)
{
    NcPath* p = route({{0, 0}, {2000000, 0}, {2000000, 2000000}});
    add_tab(p, 0, {500000, 0}, tab);
    NcLoc* second = add_tab(p, 2, {1500000, 0}, tab);
    NcLoc probe{};
    probe.x = 1400000;
    EXPECT_EQ(nced_tab_delete_at(state, layer, p, &probe), 1);
    EXPECT_EQ(locs(p), "5@0,0 3@500000,0 0@2000000,0 4@2000000,2000000 ");
    (void)second;
    NcLoc* first = nced_tab_nearest(nc_mill_drawn_locs(p), 0, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(nced_loc_edit(state, layer, p, first, 4), nullptr);
    EXPECT_EQ(locs(p), "5@0,0 0@2000000,0 4@2000000,2000000 ");
    EXPECT_EQ(nced_tab_delete_at(state, layer, p, &probe), 0);
}

// "nc_change_mill_tab@": the selected tabs take the definition, undone in
// one step; the same definition again changes and marks nothing; an id no
// tab has keeps the selection.
TEST_F(NcedTabs, ChangeTabOfTheSelection)
{
    NcPath* p = route({{0, 0}, {2000000, 0}, {2000000, 2000000}});
    NcLoc* t = add_tab(p, 0, {1000000, 0}, tab);
    edit_sel_add(state, ref_make_nc_vertex(layer, p, t));
    EXPECT_EQ(mc_nc_change_mill_tab(state, 77), 0);
    EXPECT_EQ(state->selection->count, 1);
    state->settings->undo_on = 1;
    undo_init(state);
    undo_set_recording(1);
    app_clear_modified_all(state);
    EXPECT_EQ(mc_nc_change_mill_tab(state, 1), 0);
    EXPECT_EQ(app_is_modified(state, state->current_editor), 0);
    EXPECT_EQ(state->selection->count, 0);
    edit_sel_add(state, ref_make_nc_vertex(layer, p, t));
    EXPECT_EQ(mc_nc_change_mill_tab(state, 2), 1);
    EXPECT_EQ(nc_loc_tab_ref(t), other_tab);
    undo_replay_back(state);
    EXPECT_EQ(nc_loc_tab_ref(t), tab);
    undo_clear_all(state);
}

}  // namespace
