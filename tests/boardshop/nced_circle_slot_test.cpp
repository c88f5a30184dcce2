// NC Add Circle and NC Add Slot as the dispatcher drives them: two clicks a
// shape, one undo step each; drilled circles always inside, the angle lock
// on the slot's end, the right button dropping only the first point, a
// layer change dropping it too, a tool changed between the clicks used, and
// a refused first click.
#include <cstdint>
#include <string>

#include "nced_fixture.h"

namespace {

class NcedCircleSlot : public nced_test::Fixture {
protected:
    void SetUp() override
    {
        nced_test::Fixture::SetUp();
        table = nc_tbl_add(state, tables, 9, 1, "Shapes");
        tool(table, 1, 2, 127000);  // mill
        tool(table, 2, 3, 254000);  // drill
        tool(table, 3, 3, 381000);  // another drill
        nc_layer_with(table);
        nced_set_current_table(state, nc, 9);
        state->command->done = 0;
    }
    NcPath* only_path()
    {
        ListHead* paths = lyr_nc_paths(layer);
        return paths->count == 1 ? static_cast<NcPath*>(paths->first) : nullptr;
    }
    NcToolTable* table = nullptr;
};

// Both circle kinds with the toolbar set to an outside clockwise circle: the
// drilled one stays inside; the radius is the centre-to-edge distance, 0
// for an edge on the centre.
TEST_F(NcedCircleSlot, CirclesTakeCentreAndEdge)
{
    nc->circle_outside = 1;
    nc->circle_direction = 1;
    struct Case {
        const char* name;
        int (*command)(AppState*, int, int, int);
        int kind, tool, outside, direction;
        std::int32_t ex, ey, radius;
    };
    const Case cases[] = {
        {"drilled", cmd_nc_add_drilled_circle, 8, 2, 0, 0, 300000, 400000, 500000},
        {"milled", cmd_nc_add_milled_circle, 7, 1, 1, 1, 300000, 400000, 500000},
        {"edge on the centre", cmd_nc_add_milled_circle, 7, 1, 1, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.command(state, 0, 0, 0);
        c.command(state, 0, 0, 1);
        c.command(state, c.ex, c.ey, 1);
        c.command(state, 0, 0, 3);
        EXPECT_EQ(state->command->done, 1);
        NcPath* p = only_path();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->kind, c.kind);
        EXPECT_EQ(p->tool, c.tool);
        DbPoint centre{};
        std::int32_t r = -1;
        int outside = -1, direction = -1;
        nc_path_circle(p, &centre, &r);
        nc_path_circle_flags(p, &outside, &direction);
        EXPECT_EQ(r, c.radius);
        EXPECT_EQ(outside, c.outside);
        EXPECT_EQ(direction, c.direction);
        EXPECT_FALSE(p->changed);  // expanded
        nc_path_delete_all(state, layer, lyr_nc_paths(layer));
    }
}

// L90 holds a slot clicked up and slightly right to the vertical; the right
// button after the first click drops only that click; a second one ends.
TEST_F(NcedCircleSlot, SlotEndFollowsTheAngleLockAndRightButtonDropsTheStart)
{
    state->session->ortho_mode = 0;
    cmd_nc_add_drilled_slot(state, 0, 0, 0);
    cmd_nc_add_drilled_slot(state, 5000000, 5000000, 1);
    cmd_nc_add_drilled_slot(state, 0, 0, 4);  // drops the start
    EXPECT_EQ(state->command->done, 0);
    cmd_nc_add_drilled_slot(state, 0, 0, 1);
    cmd_nc_add_drilled_slot(state, 20000, 1000000, 1);
    NcPath* p = only_path();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->kind, 6);
    DbPoint s{}, e{};
    nc_path_slot(p, &s, &e);
    EXPECT_EQ(s.x, 0);
    EXPECT_EQ(s.y, 0);
    EXPECT_EQ(e.x, 0);
    EXPECT_EQ(e.y, 1000000);
    EXPECT_GT(nc_path_locs(p)->count, 1);  // its hits made
    cmd_nc_add_drilled_slot(state, 0, 0, 4);
    EXPECT_EQ(state->command->done, 1);
}

// A tool chosen on the toolbar between the clicks is the added slot's tool;
// a layer changed between the clicks drops the start.
TEST_F(NcedCircleSlot, ToolAndLayerChangesBetweenClicks)
{
    state->session->ortho_mode = 2;
    cmd_nc_add_drilled_slot(state, 0, 0, 0);
    EXPECT_EQ(int(nc->tool_ref), 2);
    cmd_nc_add_drilled_slot(state, 0, 0, 1);
    cmd_nc_add_drilled_slot(state, 0, 0, 5);
    mc_set_drill_tool(state, nc, 3);
    cmd_nc_add_drilled_slot(state, 0, 0, 6);
    cmd_nc_add_drilled_slot(state, 700000, 300000, 1);
    NcPath* p = only_path();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->tool, 3);
    DbPoint s{}, e{};
    nc_path_slot(p, &s, &e);
    EXPECT_EQ(e.x, 700000);
    EXPECT_EQ(e.y, 300000);

    // the start dropped by a layer change: the next click starts anew
    cmd_nc_add_drilled_slot(state, 100, 100, 1);
    cmd_nc_add_drilled_slot(state, 0, 0, 5);
    LayerRec* other = lyr_find(state->lists[0], 9101);
    ASSERT_NE(other, nullptr);
    other->type = 21;
    lyr_put_tool_table(other, table);
    state->attr->layer = other;
    cmd_nc_add_drilled_slot(state, 0, 0, 6);
    cmd_nc_add_drilled_slot(state, 200, 200, 1);  // a new start
    EXPECT_EQ(lyr_nc_paths(other)->count, 0);
    cmd_nc_add_drilled_slot(state, 900, 200, 1);
    ASSERT_EQ(lyr_nc_paths(other)->count, 1);
    nc_path_slot(static_cast<NcPath*>(lyr_nc_paths(other)->first), &s, &e);
    EXPECT_EQ(s.x, 200);
    EXPECT_EQ(e.x, 900);
    cmd_nc_add_drilled_slot(state, 0, 0, 3);
    nc_path_delete_all(state, other, lyr_nc_paths(other));
}

// A first click on a layer that is not NC data is refused with its message
// and starts nothing; each shape added is one undo step.
TEST_F(NcedCircleSlot, RefusedFirstClickAndOneUndoStepEach)
{
    cmd_nc_add_milled_slot(state, 0, 0, 0);
    layer->type = 1;
    plat::expect_box("Current layer is not an NC data layer!", plat::IDOK);
    cmd_nc_add_milled_slot(state, 0, 0, 1);
    layer->type = 21;
    cmd_nc_add_milled_slot(state, 500000, 0, 1);  // a first click again
    EXPECT_EQ(lyr_nc_paths(layer)->count, 0);
    state->settings->undo_on = 1;
    undo_init(state);
    undo_set_recording(1);
    cmd_nc_add_milled_slot(state, 900000, 0, 1);
    cmd_nc_add_milled_slot(state, 0, 0, 1);
    cmd_nc_add_milled_slot(state, 0, 500000, 1);
    EXPECT_EQ(lyr_nc_paths(layer)->count, 2);
    undo_replay_back(state);
    EXPECT_EQ(lyr_nc_paths(layer)->count, 1);
    undo_replay_back(state);
    EXPECT_EQ(lyr_nc_paths(layer)->count, 0);
    cmd_nc_add_milled_slot(state, 0, 0, 3);
    undo_clear_all(state);
    EXPECT_EQ(plat::unexpected_report(), "");
}

}  // namespace
