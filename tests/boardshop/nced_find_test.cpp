// Add Drill Hit as the command dispatcher drives it (toolbar, tool filter,
// drill marker, object snap, plating switched while it runs), the drill
// marker drawn at the cursor, the tool label, and Find Tool and Find Tab
// filling the selection with what uses a tool or a tab.
#include <cstdint>
#include <string>
#include <vector>

#include "display/display.h"
#include "nced_fixture.h"

namespace {

constexpr std::int32_t kNcfTestMil = 12700;  // database units per mil

class NcedFind : public nced_test::Fixture {
protected:
    NcPath* path(LayerRec* on, int kind, int tool, int panel = 0)
    {
        NcPath* p = nc_path_new(state, kind, tool, 0, 0, 0, 0, panel);
        EXPECT_EQ(nc_path_append(state, lyr_nc_paths(on), p), 1);
        return p;
    }
    // the selection as (kind, path, location) triples in order
    struct Picked {
        int kind;
        void* path;
        void* loc;
        bool operator==(const Picked& o) const { return kind == o.kind && path == o.path && loc == o.loc; }
    };
    std::vector<Picked> selection()
    {
        std::vector<Picked> out;
        for (auto* r = static_cast<ItemRef*>(state->selection->first); r; r = r->next)
            out.push_back({r->kind, r->w2, r->kind == 46 ? r->w3 : nullptr});
        return out;
    }
};

TEST_F(NcedFind, ToolLabelNamesReferenceNumberAndSizeAndReadsBack)
{
    NcToolTable* t = nc_tbl_add(state, tables, 3, 1, "Mixed");
    NcTool* drill = tool(t, 4, 3, 35 * kNcfTestMil);
    drill->number = 12;
    state->settings->unit_system = 0;
    state->settings->resolution = 10;
    struct Case {
        const char* name;
        int reference;
        const char* label;
        int parsed;
    };
    const Case cases[] = {
        {"tool", 4, "4:T12:35.0", 4},
        {"no tool", 0, "No Tool", 0},
        {"missing", 7, "7:Undefined", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char label[128] = {};
        EXPECT_EQ(nc_tool_label(state, t, c.reference, label), 1);
        EXPECT_STREQ(label, c.label);
        EXPECT_EQ(nc_tool_label_parse(label), c.parsed);
    }
    EXPECT_EQ(nc_tool_label(state, t, 4, nullptr), 0);
    EXPECT_EQ(nc_tool_label_parse(nullptr), 0);
    EXPECT_EQ(nc_tool_label_parse("4:T12"), 0);
}

// The command as the dispatcher drives it: the drill toolbar with the
// plating radios, a drill tool made current, the marker and object snap on;
// hits at each point; the plating switched between suspend and resume; all
// given back at its end.
TEST_F(NcedFind, AddDrillHitCommandRunsItsEvents)
{
    NcToolTable* t = nc_tbl_add(state, tables, 4, 1, "Mixed");
    tool(t, 1, 2);  // mill
    tool(t, 2, 3, 35 * kNcfTestMil);
    nc_layer_with(t);
    nced_set_current_table(state, nc, 4);
    ASSERT_EQ(nc->tool_ref, 1u);
    state->settings->undo_on = 1;
    undo_init(state);
    undo_set_recording(1);
    app_snap_object_set(state, 0);

    cmd_nc_add_drill_hit(state, 0, 0, 0);
    EXPECT_EQ(nc->tool_ref, 2u) << "a drill tool is made current";
    EXPECT_TRUE(checked(1204));
    EXPECT_EQ(frame_ui::item_text(tb, 1205), "Tented");
    EXPECT_EQ(state->session->feedback_kind, 43);
    EXPECT_EQ(app_snap_object_on(state), 1);
    EXPECT_EQ(nced_drill_marker_radius(state), 35 * kNcfTestMil / 2);

    cmd_nc_add_drill_hit(state, 100, 200, 1);
    cmd_nc_add_drill_hit(state, 100, 200, 1);
    cmd_nc_add_drill_hit(state, 0, 0, 5);
    EXPECT_EQ(state->session->feedback_kind, 0) << "suspended: no marker";
    mc_set_nc_plated_add_drill(state, nc, 0);
    cmd_nc_add_drill_hit(state, 0, 0, 6);
    EXPECT_EQ(state->session->feedback_kind, 43);
    cmd_nc_add_drill_hit(state, 300, 400, 1);
    EXPECT_EQ(state->command->done, 0);

    ListHead* paths = lyr_nc_paths(layer);
    ASSERT_EQ(paths->count, 2);
    auto* plated = static_cast<NcPath*>(paths->first);
    auto* unplated = plated->next;
    EXPECT_EQ(plated->kind, 2);
    EXPECT_EQ(nc_path_locs(plated)->count, 2) << "two hits at one point";
    EXPECT_EQ(unplated->kind, 3);
    EXPECT_EQ(unplated->tool, 2);
    EXPECT_EQ(nc_path_locs(unplated)->count, 1);

    cmd_nc_add_drill_hit(state, 0, 0, 3);
    EXPECT_EQ(state->command->done, 1);
    EXPECT_EQ(state->session->feedback_kind, 0);
    EXPECT_EQ(app_snap_object_on(state), 0) << "object snap given back";
    EXPECT_EQ(nc->tool_ref, 2u) << "the drill tool fits any type";

    // an NC Secondary layer names the second radio "Unplated"
    layer->nc_subtype = 1;
    cmd_nc_add_drill_hit(state, 0, 0, 0);
    EXPECT_EQ(frame_ui::item_text(tb, 1205), "Unplated");
    EXPECT_TRUE(checked(1205));
    cmd_nc_add_drill_hit(state, 0, 0, 4);
    EXPECT_EQ(state->command->done, 1);
}

// The marker is a circle of half the tool's size around the cursor, drawn
// exclusive-or: a second drawing removes it.
TEST_F(NcedFind, DrillMarkerCircleOfTheToolSize)
{
    EXPECT_EQ(nced_drill_marker_radius(state), 635000) << "no layer: a 100 mil circle";
    NcToolTable* t = nc_tbl_add(state, tables, 4, 3, "Drills");
    tool(t, 2, 3, 200 * kNcfTestMil);
    nc_layer_with(t);
    nc->tool_ref = 2;
    const std::int32_t radius = nced_drill_marker_radius(state);
    ASSERT_EQ(radius, 100 * kNcfTestMil);

    state->ready = state->ready2 = 1;
    plat::RECT r{};
    plat::GetClientRect(main, &r);
    view_window_resized(state, r.right, r.bottom);
    view_set_size(state, 2540000 * 4, 2540000 * 4, state->current_editor);
    view_set_center(state, 0, 0);
    plat::HDC dc = plat::GetDC(main);
    plat::RECT all{0, 0, r.right, r.bottom};
    plat::HBRUSH grey = plat::CreateSolidBrush(0x808080);
    plat::FillRect(dc, &all, grey);
    plat::DeleteObject(grey);
    auto at = [&](std::int32_t x, std::int32_t y) {
        int px = 0, py = 0;
        view_world_to_screen(state, x, y, &px, &py);
        return plat::GetPixel(dc, px, py);
    };
    const std::int32_t points[][2] = {{radius, 0}, {-radius, 0}, {0, radius}, {0, -radius}};
    const plat::COLORREF ground = at(0, 0);

    EXPECT_EQ(draw_nc_feedback(state, kNcFeedbackDrillMarker, 0, 0, 0, 0), 1);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NE(at(points[i][0], points[i][1]), ground) << "circle point " << i;
    EXPECT_EQ(at(0, 0), ground) << "only the circle is drawn";
    EXPECT_EQ(at(radius / 2, 0), ground);
    draw_nc_feedback(state, kNcFeedbackDrillMarker, 0, 0, 0, 0);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(at(points[i][0], points[i][1]), ground) << "erased point " << i;
    EXPECT_EQ(draw_nc_feedback(state, 99, 0, 0, 0, 0), 0);
    plat::ReleaseDC(main, dc);
}

// Find Tool takes the paths of the tool, the plunges it pilots and the
// perforations it drills, on the layers that are on and share the table.
TEST_F(NcedFind, FindToolSelectsUsesOnLayersThatShareTheTable)
{
    ASSERT_EQ(state->current_list, state->lists[0]);
    NcToolTable* t = nc_tbl_add(state, tables, 4, 1, "Shared");
    NcToolTable* other = nc_tbl_add(state, tables, 5, 1, "Other");
    tool(t, 1, 3, 35 * kNcfTestMil);
    tool(t, 2, 2, 62 * kNcfTestMil);
    tool(t, 3, 3, 20 * kNcfTestMil);
    tool(t, 6, 3, 50 * kNcfTestMil);
    tool(other, 1, 3);
    LayerRec* second = lyr_find(state->lists[0], 9101);
    LayerRec* off = lyr_find(state->lists[0], 9102);
    LayerRec* foreign = lyr_find(state->lists[0], 9103);
    for (LayerRec* l : {second, off, foreign}) {
        ASSERT_NE(l, nullptr);
        l->type = 21;
        ASSERT_NE(lyr_nc_paths(l), nullptr);
    }
    lyr_put_tool_table(second, t);
    lyr_put_tool_table(off, t);
    off->status = 1;
    lyr_put_tool_table(foreign, other);
    nc_layer_with(t);

    NcPath* drills = path(layer, 2, 1);
    nc_drill_add_hit(state, drills, 0, 0);
    // a route of tool 2 piloted by tool 1, with a perforated tab drilled by tool 3
    NcPath* route = path(layer, 1, 2);
    nc_path_set_pilot_tool(route, 1);
    NcLoc* plunge = nc_loc_append_plunge(state, nc_mill_drawn_locs(route), 1000, 0);
    nc_loc_append_point(state, nc_mill_drawn_locs(route), 5000, 0);
    MillTab* tab = nc_tab_add(state, nc_tab_list(state));
    ASSERT_NE(tab, nullptr);
    tab->style = 2;
    tab->hole_size = 20 * kNcfTestMil;
    NcLoc* perf = nc_loc_append_perforation(state, nc_mill_expanded(route), 3000, 100, tab);
    NcPath* panel = path(second, 3, 1, 1);
    path(off, 2, 1);
    path(foreign, 2, 1);

    struct Case {
        const char* name;
        int tool;
        std::vector<Picked> picked;
    };
    const Case cases[] = {
        {"drill tool and pilot", 1, {{45, drills, nullptr}, {46, route, plunge}, {45, panel, nullptr}}},
        {"route tool", 2, {{45, route, nullptr}}},
        {"perforation tool", 3, {{46, route, perf}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nced_find_tool(state, c.tool), 1);
        EXPECT_EQ(selection(), c.picked);
        EXPECT_EQ(nc_path_is_highlighted(drills) != 0, c.tool == 1);
    }
    // without pilot holes the plunge is not the tool's
    route->pilot_holes = 0;
    nced_find_tool(state, 1);
    EXPECT_EQ(selection(), (std::vector<Picked>{{45, drills, nullptr}, {45, panel, nullptr}}));

    // an unused tool, an empty table and a layer without a table say why
    const std::size_t from = plat::ui_log().size();
    plat::expect_box("Tool 6:T6:50.0 is not used!", plat::kDefaultButton);
    EXPECT_EQ(nced_find_tool(state, 6), 0);
    EXPECT_TRUE(selection().empty()) << "the earlier selection is emptied";
    NcToolTable* empty = nc_tbl_add(state, tables, 7, 1, "Empty");
    nc_path_delete_all(state, layer, lyr_nc_paths(layer));
    lyr_put_tool_table(layer, empty);
    plat::expect_box("No tools are defined in tool table 7: Empty!", plat::kDefaultButton);
    EXPECT_EQ(nced_find_tool(state, 1), 0);
    lyr_put_tool_table(layer, nullptr);
    char label[300] = {};
    lyr_label(layer, label);
    plat::expect_box(std::string("Only tools from the active layer NC Tool Table can be found!\nThe active layer, ") +
                         label + ", does not have an NC Tool Table assigned.",
                     plat::kDefaultButton);
    EXPECT_EQ(nced_find_tool(state, 1), 0);
    std::vector<plat::UiLogEntry> boxes = boxes_since(from);
    ASSERT_EQ(boxes.size(), 3u);
    for (const plat::UiLogEntry& b : boxes)
        EXPECT_EQ(b.caption, "NC Find Tool");
}

// Find Tab selects the placed tabs of one definition and follows the tab
// chosen in the toolbar while it runs; Find Tool follows the tool.
TEST_F(NcedFind, FindCommandsFollowTheToolbarBetweenSuspendAndResume)
{
    NcToolTable* t = nc_tbl_add(state, tables, 4, 1, "Routes");
    tool(t, 1, 2);
    tool(t, 2, 3);
    nc_layer_with(t);
    nced_set_current_table(state, nc, 4);
    MillTab* a = nc_tab_add(state, nc_tab_list(state));
    MillTab* b = nc_tab_add(state, nc_tab_list(state));
    ASSERT_TRUE(a && b);
    NcPath* route = path(layer, 1, 1);
    ListHead* drawn = nc_mill_drawn_locs(route);
    nc_loc_append_plunge(state, drawn, 0, 0);
    NcLoc* first = nc_loc_append_tab(state, drawn, 1000, 0, a);
    NcLoc* second = nc_loc_append_tab(state, drawn, 2000, 0, b);
    NcLoc* third = nc_loc_append_tab(state, drawn, 3000, 0, a);
    nc_loc_append_extract(state, drawn, 4000, 0);
    NcPath* drills = path(layer, 2, 2);

    mc_set_current_tabid(state, nc, a->id);
    cmd_nced_info_find_tabs(state, 0, 0, 0);
    EXPECT_EQ(selection(), (std::vector<Picked>{{46, route, first}, {46, route, third}}));
    cmd_nced_info_find_tabs(state, 0, 0, 5);
    mc_set_current_tabid(state, nc, b->id);
    cmd_nced_info_find_tabs(state, 0, 0, 6);
    EXPECT_EQ(selection(), (std::vector<Picked>{{46, route, second}}));
    EXPECT_TRUE(nc_loc_is_highlighted(second));
    EXPECT_FALSE(nc_loc_is_highlighted(first)) << "the earlier selection's highlight is cleared";
    cmd_nced_info_find_tabs(state, 0, 0, 3);
    EXPECT_TRUE(selection().empty());
    EXPECT_EQ(state->command->done, 1);

    plat::expect_box("Tab not used!", plat::kDefaultButton);
    EXPECT_EQ(nced_find_tab(state, 42), 0);

    cmd_nced_info_find_tool(state, 0, 0, 0);
    EXPECT_EQ(selection(), (std::vector<Picked>{{45, route, nullptr}}));
    cmd_nced_info_find_tool(state, 0, 0, 5);
    cmd_nced_info_find_tool(state, 0, 0, 6);
    EXPECT_EQ(selection().size(), 1u) << "nothing changed: the selection stays";
    cmd_nced_info_find_tool(state, 0, 0, 5);
    mc_set_drill_tool(state, nc, 2);
    cmd_nced_info_find_tool(state, 0, 0, 6);
    EXPECT_EQ(selection(), (std::vector<Picked>{{45, drills, nullptr}}));
    cmd_nced_info_find_tool(state, 0, 0, 4);
    EXPECT_TRUE(selection().empty());
    EXPECT_FALSE(nc_path_is_highlighted(drills));
}

// While each command runs, the status line says what it waits for: from
// its start, after a point and again after a suspend and a resume (another
// command's prompt may have stood there in between).
TEST_F(NcedFind, CommandsPromptOnTheStatusLineWhileTheyRun)
{
    NcToolTable* t = nc_tbl_add(state, tables, 4, 1, "Prompts");
    tool(t, 1, 3);
    nc_layer_with(t);
    nced_set_current_table(state, nc, 4);
    MillTab* tab = nc_tab_add(state, nc_tab_list(state));
    ASSERT_NE(tab, nullptr);
    mc_set_current_tabid(state, nc, tab->id);
    // a use of the tool and of the tab, so that neither find tells the user anything
    nc_drill_add_hit(state, path(layer, 2, 1), 0, 0);
    nc_loc_append_tab(state, nc_mill_drawn_locs(path(layer, 1, 1)), 1000, 0, tab);

    struct Case {
        const char* name;
        int (*command)(AppState*, int, int, int);
        const char* prompt;
    };
    const Case cases[] = {
        {"add drill hit", cmd_nc_add_drill_hit, "NC Add Drill - Enter Drill Location..."},
        {"find tool", cmd_nced_info_find_tool, "NC Find Tool, Select Tool..."},
        {"find tab", cmd_nced_info_find_tabs, "NC Find Tab, Select Tab..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui_status_message(state, "Another command...");
        c.command(state, 0, 0, 0);
        EXPECT_EQ(std::string(state->settings->prompt), c.prompt);
        for (int event : {1, 5, 6}) {
            ui_status_message(state, "Another command...");
            c.command(state, 100, 200, event);
            EXPECT_EQ(std::string(state->settings->prompt), c.prompt) << "event " << event;
        }
        c.command(state, 0, 0, 3);
        EXPECT_EQ(state->command->done, 1);
    }
}

}  // namespace
