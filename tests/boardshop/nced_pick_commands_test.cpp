// NC commands driven by pick events as a user gives them: Reverse Path
// Direction (1203) on the NC selection engine posts its macro command for
// each completed selection, Delete Tab (1201) removes the tab clicked on;
// each change is one undo step.
#include <string>
#include <vector>

#include "nced_change_fixture.h"

namespace {

using nced_change_test::kNccMil;

using NcedPickCommands = nced_change_test::Fixture;

// Single pick reverses the route at once; multiple picks gather two routes
// until a pick meets nothing, then reverse both. Each posts one
// "nc_reverse_path_direction@" and one undo restores every route.
TEST_F(NcedPickCommands, ReversePathByPickPostsOnceAndUndoesInOneStep)
{
    struct Case {
        const char* name;
        int mode;
        std::vector<DbPoint> clicks;
    };
    const Case cases[] = {
        {"single pick", 0, {{50 * kNccMil, 0}}},
        {"single pick on a vertical side", 0, {{100 * kNccMil, 50 * kNccMil}}},
        {"multiple picks", 0x40, {{50 * kNccMil, 0}, {550 * kNccMil, 0}, {900 * kNccMil, 900 * kNccMil}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NcPath* a = route(1, 0, 0, 100 * kNccMil);
        NcPath* b = route(1, 500 * kNccMil, 0, 100 * kNccMil);
        const std::vector<std::string> a_before = locs(nc_mill_drawn_locs(a));
        const std::vector<std::string> b_before = locs(nc_mill_drawn_locs(b));
        state->session->select_mode = c.mode;
        cmd_start(state, 1203);
        const std::size_t from = plat::ui_log().size();
        for (const DbPoint& at : c.clicks)
            click(at.x, at.y);
        EXPECT_EQ(posted(from), std::vector<std::string>{"nc_reverse_path_direction@"});
        const std::vector<std::string> a_reversed{"5:0,0", "0:0,1270000", "0:1270000,1270000", "0:1270000,0",
                                                  "4:0,0"};
        EXPECT_EQ(locs(nc_mill_drawn_locs(a)), a_reversed);
        EXPECT_EQ(locs(nc_mill_drawn_locs(b)) != b_before, c.clicks.size() > 1);
        EXPECT_EQ(selected(), 0);
        cmd_event(state, 0, 0, kEventEnd);
        EXPECT_EQ(plat::unexpected_report(), "");
        undo_replay_back(state);
        EXPECT_EQ(locs(nc_mill_drawn_locs(a)), a_before);
        EXPECT_EQ(locs(nc_mill_drawn_locs(b)), b_before);
        undo_set_recording(0);
        nc_path_delete_all(state, layer, paths);
        undo_clear_all(state);
        undo_set_recording(1);
    }
    state->session->select_mode = 0;
}

// A click right on a tab of a route deletes that tab and leaves the other;
// one undo puts it back.
TEST_F(NcedPickCommands, DeleteTabByClickRemovesItInOneUndoStep)
{
    ListHead* tabs = nc_tab_list(state);
    nc_tab_list_clear(tabs);
    MillTab* tab = nc_tab_add(state, tabs);
    tab->style = 1;
    tab->width = 254000;
    tab->cutter_size = 127000;
    NcPath* p = route(1, 0, 0, 100 * kNccMil);
    ListHead* drawn = nc_mill_drawn_locs(p);
    undo_push_recording(0);
    auto* first = static_cast<NcLoc*>(drawn->first);
    nc_loc_insert_data(state, drawn, first, 3, 50 * kNccMil, 0, tab, 0);
    nc_loc_insert_data(state, drawn, first->next->next, 3, 100 * kNccMil, 50 * kNccMil, tab, 0);
    undo_pop_recording();
    nc_path_expand(state, layer, p);
    const std::vector<std::string> before = locs(drawn);
    ASSERT_EQ(before.size(), 7u);
    app_snap_object_apply(state, 1);
    cmd_start(state, 1201);
    click(50 * kNccMil, 0);
    std::vector<std::string> expected = before;
    expected.erase(expected.begin() + 1);
    EXPECT_EQ(locs(drawn), expected);
    cmd_event(state, 0, 0, kEventEnd);
    EXPECT_EQ(state->command->done, 1);
    EXPECT_EQ(app_snap_object_on(state), 1);  // the switch, not the pick distance
    EXPECT_EQ(plat::unexpected_report(), "");
    undo_replay_back(state);
    EXPECT_EQ(locs(drawn), before);
    undo_set_recording(0);
    nc_path_delete_all(state, layer, paths);
    undo_clear_all(state);
    undo_set_recording(1);
    nc_tab_list_clear(tabs);
}

}  // namespace
