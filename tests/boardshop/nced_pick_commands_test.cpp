// NC commands driven by pick events as a user gives them: Reverse Path
// Direction (1203) on the NC selection engine posts its macro command for
// each completed selection; each change is one undo step.
#include <string>
#include <vector>

#include "nced_change_fixture.h"

namespace {

using nced_change_test::kNccMil;

class NcedPickCommands : public nced_change_test::Fixture {
protected:
    void SetUp() override
    {
        nced_change_test::Fixture::SetUp();
        tabs = nc_tab_list(state);
        nc_tab_list_clear(tabs);
        tab = nc_tab_add(state, tabs);
        tab->style = 1;
        tab->width = 10 * kNccMil;
        tab->cutter_size = 10 * kNccMil;
    }
    void TearDown() override
    {
        nced_change_test::Fixture::TearDown();
        nc_tab_list_clear(tabs);
    }
    // an open route from (x, 0) 300 mil to the right with tabs at 100 and
    // 200 mil
    NcPath* tabbed(std::int32_t x)
    {
        NcPath* p = add(1, 1);
        undo_push_recording(0);
        ListHead* d = nc_mill_drawn_locs(p);
        nc_loc_append_plunge(state, d, x, 0);
        nc_loc_append_tab(state, d, x + 100 * kNccMil, 0, tab);
        nc_loc_append_tab(state, d, x + 200 * kNccMil, 0, tab);
        nc_loc_append_extract(state, d, x + 300 * kNccMil, 0);
        undo_pop_recording();
        nc_path_expand(state, layer, p);
        return p;
    }
    ListHead* tabs = nullptr;
    MillTab* tab = nullptr;
};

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

}  // namespace
