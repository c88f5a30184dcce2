// NC commands driven by pick events as a user gives them: Reverse Path
// Direction (1203) on the NC selection engine posts its macro command for
// each completed selection; each change is one undo step.
#include <string>
#include <vector>

#include "nced_change_fixture.h"

namespace {

using nced_change_test::kNccMil;

using NcedPickCommands = nced_change_test::Fixture;

// Single pick reverses the route at once: it posts one
// "nc_reverse_path_direction@" and one undo restores the route.
TEST_F(NcedPickCommands, ReversePathByPickPostsOnceAndUndoesInOneStep)
{
    struct Case {
        const char* name;
        int mode;
        std::vector<DbPoint> clicks;
    };
    const Case cases[] = {
        {"single pick", 0, {{50 * kNccMil, 0}}},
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
