// Hole counts and presence tests of NC data: tool usage with the panel's
// images and the placed symbols' paths, the n-th hole of a tool, drill data
// of drilled slots, compensation suppression and the release of the
// design's NC data.
#include <string>
#include <vector>

#include "design/design.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nced/nced.h"
#include "poly/panel_records.h"
#include "poly/poly.h"
#include "plat/testdriver.h"

#include "design_fixture.h"

namespace {

class NcCounts : public design_test::StartedDesign {
protected:
    LayerRec* layer = nullptr;
    NcToolTable* table = nullptr;
    std::vector<StepImage> images;
    PanelModel panel{};
    PanelModel* saved_panel = nullptr;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        nc_tbl_delete_all(state);
        layer = lyr_find(state->current_list, 0);
        layer->type = 21;
        table = nc_tbl_add(state, nc_tbl_list(state), 4, 3, "Drills");
        ASSERT_NE(table, nullptr);
        lyr_put_tool_table(layer, table);
        saved_panel = state->panel;
        state->panel = &panel;
    }
    void TearDown() override
    {
        state->panel = saved_panel;
        cmp_list_delete_all(state, dsn_component_list(state), 0);
        nc_data_release(state);
        lyr_put_tool_table(layer, nullptr);
        nc_tbl_delete_all(state);
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    // the panel holds n step-and-repeat images
    void set_images(int n)
    {
        images.assign(std::size_t(n), StepImage{});
        panel.images = StepImageList{};
        for (StepImage& image : images)
            pnl_images_append(&panel.images, &image);
    }
    NcPath* drill(ListHead* paths, int kind, int tool, int hits, std::int32_t first_x = 0, int panel = 0)
    {
        NcPath* p = nc_path_new(state, kind, tool, 0, 0, 0, 0, panel);
        nc_path_append(state, paths, p);
        for (int i = 0; i < hits; ++i)
            nc_loc_append_hit(state, nc_path_locs(p), first_x + i, 0);
        return p;
    }
};

TEST_F(NcCounts, UsageCountsEachImageOfAPanel)
{
    drill(layer->nc_paths, 2, 3, 10);
    drill(layer->nc_paths, 3, 3, 2);
    drill(layer->nc_paths, 2, 5, 7);
    const struct {
        int images, mode;
        long usage;
    } rows[] = {
        {4, 0, 48}, {4, 1, 40}, {4, 2, 8},  // 10 plated and 2 unplated, four times
        {1, 1, 10}, {0, 0, 12},             // one image or none: once
        {2, 1, 20},
    };
    for (const auto& r : rows) {
        set_images(r.images);
        EXPECT_EQ(nc_tool_usage(state, layer, 3, r.mode), r.usage) << r.images << " images, mode " << r.mode;
    }
    set_images(4);
    EXPECT_EQ(nc_table_tool_usage(state, 4, 3, 1), 40);
    EXPECT_EQ(nc_table_tool_usage(state, 5, 3, 1), 0) << "no layer uses table 5";
    EXPECT_EQ(nc_hit_count(state, 4, nullptr, 5, 0), 28);
    EXPECT_EQ(nc_hit_count(state, 0, layer, 5, 2), 0);
    EXPECT_EQ(nc_hit_total(state, 4, nullptr, 3), 12) << "the hole total has no images";
}

TEST_F(NcCounts, TheNthHoleOfATool)
{
    drill(layer->nc_paths, 2, 3, 10, 100);
    drill(layer->nc_paths, 2, 4, 3, 300);  // another tool
    NcPath* second = drill(layer->nc_paths, 3, 3, 5, 200);
    long n = 12;
    NcPath* path = nullptr;
    NcLoc* loc = nullptr;
    ASSERT_EQ(nc_tool_nth_hole(state, layer, 3, &n, &path, &loc), 1);
    EXPECT_EQ(path, second);
    EXPECT_EQ(loc->x, 201) << "the second path's second location";
    n = 16;
    EXPECT_EQ(nc_tool_nth_hole(state, layer, 3, &n, &path, &loc), 0);
    EXPECT_EQ(path, nullptr);
    EXPECT_EQ(loc, nullptr);
    NcHit hit{};
    ASSERT_EQ(nc_hit_nth(state, 4, nullptr, 3, 15, &hit), 1);
    EXPECT_EQ(hit.x, 204);
    EXPECT_EQ(hit.path_kind, 3);
    EXPECT_EQ(hit.layer, layer);
    ASSERT_EQ(nc_hit_nth(state, 0, layer, 3, 0, &hit), 1) << "0 asks for the first";
    EXPECT_EQ(hit.x, 100);
}

// A symbol placed three times counts three times; its paths come after the
// layer's own when holes are numbered.
TEST_F(NcCounts, PlacedSymbolsCountOncePerPlacement)
{
    LibList* library = dsn_footprint_list(state, 0);
    FootprintDef* symbol = lib_fp_create(library, "SYM");
    ASSERT_NE(symbol, nullptr);
    lib_fp_set_type(symbol, 1);
    drill(nc_data_layer_entry(lib_fp_nc_data(symbol), layer), 2, 3, 2, 500);
    drill(layer->nc_paths, 2, 3, 1);
    EXPECT_EQ(nc_symbols_have_nc(state, 3), 0) << "not placed";
    for (int i = 0; i < 3; ++i) {
        ListHead pins{};
        ASSERT_NE(cmp_create(state, dsn_component_list(state), symbol, i * 1000, 0, 0, 0, &pins, nullptr), nullptr);
    }
    EXPECT_EQ(nc_symbols_have_nc(state, 3), 1);
    EXPECT_EQ(nc_symbols_have_nc(state, 2), 0) << "no mill path";
    EXPECT_EQ(nc_tool_usage(state, layer, 3, 1), 1 + 3 * 2);
    EXPECT_EQ(nc_tool_hole_total(state, layer, 3), 7);
    NcHit hit{};
    ASSERT_EQ(nc_hit_nth(state, 0, layer, 3, 3, &hit), 1);
    EXPECT_EQ(hit.x, 501);
    cmp_list_delete_all(state, dsn_component_list(state), 0);
    lib_fp_delete(state, library, symbol, 1);
}

// Board-only usage leaves panel paths out; the hole total follows the NC
// editor's mode (the board).
TEST_F(NcCounts, PanelPathsAndTheBoard)
{
    drill(layer->nc_paths, 2, 3, 4);
    drill(layer->nc_paths, 2, 3, 6, 0, 1);
    EXPECT_EQ(nc_tool_usage(state, layer, 3, 0), 10);
    EXPECT_EQ(nc_tool_usage_board(state, layer, 3, 0), 4);
    EXPECT_EQ(nc_tool_hole_total(state, layer, 3), 4);
}

TEST_F(NcCounts, PresenceTests)
{
    LayerRec* other = lyr_find(state->current_list, 1);
    NcPath* slot = nc_path_new(state, 6, 3, 0, 0, 0, 0, 0);
    nc_path_append(state, layer->nc_paths, slot);
    EXPECT_EQ(nc_layer_has_drills(state, layer), 1) << "a drill kind, no location needed";
    EXPECT_EQ(nc_layer_has_drill_data(layer), 0) << "a drilled slot without expanded hits";
    EXPECT_EQ(nc_paths_have_data(layer->nc_paths), 0);
    for (int i = 0; i < 5; ++i)
        nc_loc_append_hit(state, nc_path_locs(slot), i, 0);
    EXPECT_EQ(nc_layer_has_drill_data(layer), 1) << "five expanded hits";
    EXPECT_EQ(nc_paths_have_data(layer->nc_paths), 1);
    EXPECT_EQ(nc_layer_has_hits(state, layer), 0) << "a slot is no drill path";
    EXPECT_EQ(nc_paths_have_mill_kind(layer->nc_paths), 0);

    NcPath* route = nc_path_new(state, 1, 3, 0, 0, 0, 0, 0);
    nc_path_append(state, other->nc_paths, route);
    EXPECT_EQ(nc_layer_has_drills(state, other), 0);
    EXPECT_EQ(nc_paths_have_mill_kind(other->nc_paths), 1);
    EXPECT_EQ(nc_paths_have_comp_mill(other->nc_paths), 0);
    EXPECT_EQ(nc_comp_used(state), 0);
    route->comp_side = 2;
    EXPECT_EQ(nc_paths_have_comp_mill(other->nc_paths), 1);
    EXPECT_EQ(nc_comp_used(state), 1);
    NcPath* stop = nc_path_new(state, 9, 0, 0, 0, 0, 0, 0);
    nc_path_append(state, lyr_find(state->current_list, 2)->nc_paths, stop);
    EXPECT_EQ(nc_paths_have_data(lyr_find(state->current_list, 2)->nc_paths), 1) << "a stop is data";
    EXPECT_EQ(nc_path_hole_count(route), 0);
    EXPECT_EQ(nc_path_hole_count(slot), 5);

    nc_data_release(state);
    EXPECT_EQ(layer->nc_paths->first, nullptr);
    EXPECT_EQ(other->nc_paths->first, nullptr);
}

// The warning shows once per suppression only while a compensated path
// exists and the user has not switched it off; restoring clears the flag.
TEST_F(NcCounts, CompensationSuppression)
{
    NcPath* route = nc_path_new(state, 1, 3, 0, 1, 0, 0, 0);
    nc_path_append(state, layer->nc_paths, route);
    ini_write("Show Messages", "NC_Edit_Compensation_Warning", "YES");
    std::string text;
    using namespace plat::ui;
    plat::expect_dialog("ZemMessageBox", {call([&](plat::HWND dlg) { text = frame_ui::item_text(dlg, 1000); }),
                                          click(1002)});
    EXPECT_EQ(nc_comp_suppress(state, nullptr), 1);
    EXPECT_EQ(text, "Compensation must be suppressed when editing paths,\ncompensation has temporarily been turned off!");
    EXPECT_EQ(nc_comp_suppressed(state), 1);
    EXPECT_EQ(nc_add_settings(state)->edit_suppresses_compensation, 1u) << "the NC editor's view flag follows";
    EXPECT_EQ(nced_view_flag(state), 1);
    EXPECT_EQ(nc_comp_suppress(state, nullptr), 1) << "already set: no second warning";
    EXPECT_EQ(nc_comp_restore(state), 1);
    EXPECT_EQ(nc_comp_suppressed(state), 0);
    EXPECT_EQ(nc_add_settings(state)->edit_suppresses_compensation, 0u);
    EXPECT_EQ(nc_comp_restore(state), 0);

    // "Show this message again" cleared: the key reads NO and the next
    // suppression shows nothing
    plat::expect_dialog("ZemMessageBox", {click(1001), click(1002)});
    nc_comp_suppress(state, nullptr);
    nc_comp_restore(state);
    char value[16] = "";
    ini_read("Show Messages", "NC_Edit_Compensation_Warning", "", value, int(sizeof value));
    EXPECT_STREQ(value, "NO");
    EXPECT_EQ(nc_comp_suppress(state, nullptr), 1) << "switched off: no message";
    nc_comp_restore(state);

    ini_write("Show Messages", "NC_Edit_Compensation_Warning", "YES");
    state->command->macro_running = 1;
    EXPECT_EQ(nc_comp_suppress(state, nullptr), 1) << "a macro runs: no message";
    state->command->macro_running = 0;
    nc_comp_restore(state);
    route->comp_side = 0;
    EXPECT_EQ(nc_comp_suppress(state, nullptr), 1) << "nothing compensated: no message";
    nc_comp_restore(state);
    EXPECT_EQ(plat::unexpected_report(), "");
}

// The suppression is the NC editor record's flag: resetting the record (a
// new or opened design) ends it, so the routes show compensated again and
// the next edit suppresses it, and says so, anew.
TEST_F(NcCounts, ResettingTheEditorRecordEndsTheSuppression)
{
    NcPath* route = nc_path_new(state, 1, 3, 0, 1, 0, 0, 0);
    nc_path_append(state, layer->nc_paths, route);
    route->comp_side = 0;  // no warning to answer
    nc_loc_append_hit(state, nc_mill_drawn_locs(route), 0, 0);
    nc_loc_append_hit(state, nc_mill_expanded(route), 5, 5);
    NcEditorState* ed = nc_add_settings(state);
    ASSERT_NE(ed, nullptr);
    ASSERT_EQ(nc_comp_suppress(state, nullptr), 1);
    EXPECT_EQ(nc_mill_shown_locs(state, route), nc_mill_drawn_locs(route));

    nced_state_reset(ed);
    EXPECT_EQ(nced_view_flag(state), 0);
    EXPECT_EQ(nc_comp_suppressed(state), 0);
    EXPECT_EQ(nc_mill_shown_locs(state, route), nc_mill_expanded(route)) << "the route is no longer shown as drawn";
    EXPECT_EQ(nc_comp_suppress(state, nullptr), 1);
    EXPECT_EQ(ed->edit_suppresses_compensation, 1u) << "a later edit suppresses it again";
    EXPECT_EQ(nced_view_flag(state), 1);
    EXPECT_EQ(nc_comp_restore(state), 1);
    EXPECT_EQ(nc_mill_shown_locs(state, route), nc_mill_expanded(route));
    EXPECT_EQ(plat::unexpected_report(), "");
}

// When the panel replaces the design: board paths deleted, then panel paths
// flattened, their symbol-drill copies turned into plain hits.
TEST_F(NcCounts, BoardPathsGoAndPanelPathsBecomeBoardPaths)
{
    drill(layer->nc_paths, 2, 3, 2);
    NcPath* symbols = drill(layer->nc_paths, 2, 4, 0, 0, 1);
    NcLoc* source = nc_loc_append_symbol_drill(state, nc_path_locs(symbols), 500, 600, nullptr);
    NcPath* placed = drill(layer->nc_paths, 2, 5, 1, 0, 1);
    NcLoc* copy = nc_loc_append_copy(state, nc_path_locs(placed), source);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->kind, 11);
    EXPECT_EQ(nc_delete_board_paths(state), 1);
    EXPECT_EQ(layer->nc_paths->first, symbols);
    EXPECT_EQ(symbols->next, placed);
    EXPECT_EQ(placed->next, nullptr);
    EXPECT_EQ(nc_flatten_panel_paths(state), 1);
    EXPECT_EQ(symbols->panel, 0);
    EXPECT_EQ(placed->panel, 0);
    EXPECT_EQ(copy->kind, 1) << "a plain hit where it stood";
    EXPECT_EQ(copy->x, 500);
    EXPECT_EQ(copy->y, 600);
    EXPECT_EQ(copy->link, nullptr);
    EXPECT_EQ(source->link, nullptr) << "the symbol drill loses its link";
}

// Flattening a panel of two images: every board path copied through both
// images as panel paths, the board paths deleted, the copies made board paths.
TEST_F(NcCounts, FlatteningTwoImagesLeavesTheBoardPathPlacedTwice)
{
    NcPath* board = drill(layer->nc_paths, 2, 3, 0);
    nc_loc_append_hit(state, nc_path_locs(board), 1000, 2000);
    nc_loc_append_hit(state, nc_path_locs(board), 3000, 2000);
    NcPath* earlier = drill(layer->nc_paths, 2, 4, 0, 0, 1);
    nc_loc_append_hit(state, nc_path_locs(earlier), 7, 7);
    set_images(2);
    images[0].loc_x = 100000;
    images[0].loc_y = 0;
    images[1].loc_x = 0;
    images[1].loc_y = 500000;
    images[1].angle = 90.0;
    ASSERT_EQ(nc_panelize_paths(state), 1);
    std::vector<NcPath*> all;
    for (auto* p = static_cast<NcPath*>(layer->nc_paths->first); p; p = p->next)
        all.push_back(p);
    ASSERT_EQ(all.size(), 4u) << "the panel path is not copied, nor are the copies";
    for (NcPath* copy : {all[2], all[3]}) {
        EXPECT_EQ(copy->panel, 1);
        EXPECT_EQ(copy->changed, 1);
        EXPECT_EQ(copy->tool, 3);
    }
    EXPECT_EQ(nc_delete_board_paths(state), 1);
    EXPECT_EQ(nc_flatten_panel_paths(state), 1);
    std::vector<std::string> hits;
    for (auto* p = static_cast<NcPath*>(layer->nc_paths->first); p; p = p->next) {
        EXPECT_EQ(p->panel, 0);
        std::string text = std::to_string(p->tool) + ":";
        for (auto* l = static_cast<NcLoc*>(nc_path_locs(p)->first); l; l = l->next)
            text += " " + std::to_string(l->x) + "," + std::to_string(l->y);
        hits.push_back(text);
    }
    // the panel path stays; the board path placed by each image (the second
    // turned a quarter about the design's anchor at the origin)
    EXPECT_EQ(hits, (std::vector<std::string>{"4: 7,7", "3: 101000,2000 103000,2000", "3: -2000,501000 -2000,503000"}));
}

TEST_F(NcCounts, PerToolPresenceAndFirstLayers)
{
    LayerRec* mill = lyr_find(state->current_list, 1);
    lyr_put_tool_table(mill, table);
    EXPECT_EQ(nc_first_drill_data_layer(state), -1);
    EXPECT_EQ(nc_first_mill_layer(state), -1);
    NcPath* plated = drill(layer->nc_paths, 2, 3, 0);
    EXPECT_EQ(nc_tool_has_plated_hits(layer, 3), 0) << "no hit yet";
    nc_loc_append_symbol_drill(state, nc_path_locs(plated), 1, 1, nullptr);
    EXPECT_EQ(nc_tool_has_plated_hits(layer, 3), 1);
    EXPECT_EQ(nc_tool_has_plated_plain_hit(layer, 3), 0) << "a symbol drill is no plain hit";
    nc_loc_append_hit(state, nc_path_locs(plated), 2, 2);
    EXPECT_EQ(nc_tool_has_plated_plain_hit(layer, 3), 1);
    EXPECT_EQ(nc_tool_has_plated_hits(layer, 4), 0);
    EXPECT_EQ(nc_layer_has_plated_hits(layer), 1);
    EXPECT_EQ(nc_layer_has_unplated(layer), 0);
    EXPECT_EQ(nc_first_drill_data_layer(state), 0);

    NcPath* text = nc_path_new(state, 4, 6, 0, 0, 0, 0, 0);
    nc_path_append(state, layer->nc_paths, text);
    EXPECT_EQ(nc_tool_has_unplated(layer, 6), 0) << "drilled text without hits";
    nc_loc_append_hit(state, nc_path_locs(text), 0, 0);
    EXPECT_EQ(nc_tool_has_unplated(layer, 6), 1);
    EXPECT_EQ(nc_layer_has_unplated(layer), 1);
    EXPECT_EQ(nc_table_first_path_with_hits(state, 4, 2, 3), plated);
    EXPECT_EQ(nc_table_first_path_with_hits(state, 4, 3, 3), nullptr);

    nc_path_append(state, mill->nc_paths, nc_path_new(state, 5, 7, 0, 0, 0, 0, 0));
    EXPECT_EQ(nc_first_mill_layer(state), 1);
    lyr_put_tool_table(mill, nullptr);
}

// The highest tool by tool number among a kind's tools (an Either tool is
// a drill and a mill tool), of those the table defines or of those whose
// paths hold hits.
TEST_F(NcCounts, HighestToolOfAKindDefinedOrUsed)
{
    EXPECT_EQ(nc_highest_tool(state, table, 1, 0), 0) << "empty table";
    const struct {
        int ref, number, type;
    } tools[] = {{1, 5, 3}, {2, 9, 2}, {3, 7, 1}, {4, 12, 3}, {5, 12, 1}};
    for (const auto& t : tools) {
        NcTool* tool = nc_tool_find_or_add_ref(table, t.ref);
        ASSERT_NE(tool, nullptr);
        nc_tool_set_number(tool, t.number);
        nc_tool_set_type(tool, t.type);
    }
    drill(layer->nc_paths, 2, 1, 3);
    drill(layer->nc_paths, 3, 3, 1);
    drill(layer->nc_paths, 2, 4, 0);  // no hit: not used
    const struct {
        int kind, used, ref;
    } rows[] = {
        {1, 0, 4}, {2, 0, 5}, {3, 0, 4},  // tool number 12 twice: the first wins
        {1, 1, 3}, {2, 1, 3}, {3, 1, 3},
    };
    for (const auto& r : rows)
        EXPECT_EQ(nc_highest_tool(state, table, r.kind, r.used), r.ref) << r.kind << "/" << r.used;
    EXPECT_EQ(nc_highest_tool(state, nullptr, 1, 0), 0);
}

// A symbol definition's NC data: entries by layer, copies in tool order, and
// removing the last entry moves the head's last back.
TEST_F(NcCounts, SymbolNcDataEntries)
{
    ListHead head{};
    LayerRec* second = lyr_find(state->current_list, 1);
    EXPECT_EQ(nc_sym_layer_paths(state, &head, 42), nullptr) << "no layer 42";
    ListHead* first_paths = nc_sym_layer_paths(state, &head, 0);
    ASSERT_NE(first_paths, nullptr);
    EXPECT_EQ(nc_sym_layer_paths(state, &head, 0), first_paths) << "found again";
    drill(first_paths, 2, 5, 1);
    drill(first_paths, 2, 2, 1);
    drill(first_paths, 3, 5, 1);
    NcSymbolNcEntry* other = nc_sym_entry_find_or_add(&head, second);
    ASSERT_NE(other, nullptr);
    drill(other->paths, 3, 1, 2);

    ListHead copy{};
    EXPECT_EQ(nc_sym_nc_copy(state, &copy, &head), 1);
    NcSymbolNcEntry* copied = nc_symdef_layer_entry(&copy, layer);
    ASSERT_NE(copied, nullptr);
    auto* p = static_cast<NcPath*>(copied->paths->first);
    std::string tools;
    for (; p; p = p->next)
        tools += std::to_string(p->tool) + ";";
    EXPECT_EQ(tools, "5;5;2;") << "a path joins the paths of its tool";
    ASSERT_NE(nc_symdef_layer_entry(&copy, second), nullptr);
    EXPECT_EQ(nc_path_hole_count(static_cast<NcPath*>(nc_symdef_layer_entry(&copy, second)->paths->first)), 2);

    EXPECT_EQ(nc_sym_entry_remove(state, &head, &other), 1);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(head.last, nc_symdef_layer_entry(&head, layer)) << "the last entry is the one before";
    EXPECT_EQ(nc_symdef_layer_entry(&head, second), nullptr);
    nc_sym_entries_free(state, &head);
    nc_sym_entries_free(state, &copy);
    EXPECT_EQ(head.first, nullptr);
    EXPECT_EQ(head.last, nullptr);
}

}  // namespace

namespace {

// The tool table's usage count: a drill path's hits, a route's plunges on
// its machine route (a tab breaks the cut, so a route drawn with one plunge
// and two break tabs is cut with three), a milled slot once; board data
// once per step image, panel data once.
TEST_F(NcCounts, TheToolTablesUsageCountsHitsPlungesAndMilledShapes)
{
    nc_tool_set_size(nc_tool_find_or_add_ref(table, 1), 1270000);
    nc_tool_set_size(nc_tool_find_or_add_ref(table, 2), 254000);
    MillTab tab{nullptr, 1, 1, 0, 635000, 1270000, 0, 0, 0, 0, 0, 0, "B"};
    NcPath* route = nc_path_new(state, 1, 1, 0, 0, 0, 0, 0);
    nc_path_insert_sorted(state, layer->nc_paths, route);
    ListHead* drawn = nc_mill_drawn_locs(route);
    nc_loc_append_plunge(state, drawn, 0, 0);
    nc_loc_append_point(state, drawn, 20000000, 0);
    nc_loc_append_tab(state, drawn, 20000000, 5000000, &tab);
    nc_loc_append_point(state, drawn, 20000000, 20000000);
    nc_loc_append_tab(state, drawn, 10000000, 20000000, &tab);
    nc_loc_append_extract(state, drawn, 0, 20000000);
    drill(layer->nc_paths, 2, 2, 5);
    drill(layer->nc_paths, 2, 2, 2, 0, 1);  // panel data
    const struct {
        int images;
        long route_tool, drill_tool;
    } rows[] = {{0, 3, 7}, {1, 3, 7}, {4, 12, 22}};
    for (const auto& r : rows) {
        set_images(r.images);
        EXPECT_EQ(nced_tool_usage_count(state, table->number, 1), r.route_tool) << r.images;
        EXPECT_EQ(nced_tool_usage_count(state, table->number, 2), r.drill_tool) << r.images;
    }
    // a milled slot counts once
    NcPath* slot = nc_path_new(state, 5, 1, 0, 0, 0, 0, 0);
    nc_path_append(state, layer->nc_paths, slot);
    nc_path_set_slot(slot, 0, 0, 5000000, 0);
    set_images(0);
    EXPECT_EQ(nced_tool_usage_count(state, table->number, 1), 4);
}

}  // namespace
