// The NC path property and change commands' tests: the NC editor on layer
// 9100 with one mixed tool table, picks within 5,000 units, and helpers that
// make paths and read back the macro commands posted.
#pragma once

#include <string>
#include <vector>

#include "display/draw/mode_draw.h"
#include "nced_fixture.h"

namespace nced_change_test {

constexpr std::int32_t kNccMil = 12700;

class Fixture : public nced_test::Fixture {
protected:
    void SetUp() override
    {
        nced_test::Fixture::SetUp();
        table = nc_tbl_add(state, tables, 1, 1, "Mixed");
        tool(table, 1, 2, 200000);  // mill
        tool(table, 2, 3, 20 * kNccMil);
        tool(table, 3, 3, 30 * kNccMil);
        tool(table, 4, 1, 40 * kNccMil);  // either
        tool(table, 5, 3, 50 * kNccMil);
        tool(table, 6, 2, 400000);  // a larger mill
        nc_layer_with(table);
        layer->status = 0;
        paths = lyr_nc_paths(layer);
        state->settings->snap_distance[kEditorNc] = 5000;
        // a window of some size: picks measure their reach in its pixels
        state->session->client_w = 800;
        state->session->client_h = 600;
        view_relayout(state);
        state->settings->unit_system = 0;
        state->settings->resolution = 10;
        state->session->select_mode = 0;
        state->session->kind_masks[0] = 511;
        state->session->kind_masks[1] = 0x3FF;
        ui_statbar_toggle(state, 0);
        state->settings->status_field_mode = 0;
        state->settings->undo_on = 1;
        undo_init(state);
        undo_set_recording(1);
    }
    void TearDown() override
    {
        if (state->command->id && !state->command->done)
            cmd_event(state, 0, 0, kEventEnd);
        state->command->macro_running = 0;
        state->session->select_mode = 0;
        EXPECT_EQ(plat::unexpected_report(), "");
        undo_set_recording(0);
        nc_path_delete_all(state, layer, paths);
        undo_clear_all(state);
        undo_set_recording(1);
        nced_test::Fixture::TearDown();
    }
    NcPath* add(int kind, int tool_ref)
    {
        undo_push_recording(0);
        NcPath* p = nc_path_new(state, kind, tool_ref, 0, 0, 0, 0, 0);
        nc_path_append(state, paths, p);
        undo_pop_recording();
        return p;
    }
    NcPath* drill(int kind, int tool_ref, std::vector<DbPoint> hits)
    {
        NcPath* p = add(kind, tool_ref);
        undo_push_recording(0);
        for (const DbPoint& h : hits)
            nc_drill_add_hit(state, p, h.x, h.y);
        undo_pop_recording();
        return p;
    }
    // a square route from (x, y) with sides of s, closed
    NcPath* route(int tool_ref, std::int32_t x, std::int32_t y, std::int32_t s)
    {
        NcPath* p = add(1, tool_ref);
        undo_push_recording(0);
        ListHead* d = nc_mill_drawn_locs(p);
        nc_loc_append_plunge(state, d, x, y);
        nc_loc_append_point(state, d, x + s, y);
        nc_loc_append_point(state, d, x + s, y + s);
        nc_loc_append_point(state, d, x, y + s);
        nc_loc_append_extract(state, d, x, y);
        undo_pop_recording();
        nc_path_expand(state, layer, p);
        return p;
    }
    // a square route with pilot holes of tool 3; the drill path holding them
    // with a hit of its own at (500 mil, 0) after the pilot hole
    NcPath* pilot_holes_and_hit()
    {
        NcPath* mill = route(1, 0, 0, 100 * kNccMil);
        nc_path_set_pilot_tool(mill, 3);
        nc_path_expand(state, layer, mill);
        NcPath* holes = nullptr;
        for (NcPath* p : all_paths())
            if (p->kind == 3 && p->tool == 3)
                holes = p;
        if (!holes)
            return nullptr;
        undo_push_recording(0);
        nc_drill_add_hit(state, holes, 500 * kNccMil, 0);
        undo_pop_recording();
        return holes;
    }
    NcPath* circle(int kind, int tool_ref, std::int32_t cx, std::int32_t cy, std::int32_t r, int outside)
    {
        NcPath* p = add(kind, tool_ref);
        nc_path_set_circle(p, cx, cy, r, outside, 0);
        nc_path_expand(state, layer, p);
        return p;
    }
    NcPath* slot(int kind, int tool_ref, std::int32_t sx, std::int32_t sy, std::int32_t ex, std::int32_t ey)
    {
        NcPath* p = add(kind, tool_ref);
        nc_path_set_slot(p, sx, sy, ex, ey);
        nc_path_expand(state, layer, p);
        return p;
    }
    std::vector<NcPath*> all_paths()
    {
        std::vector<NcPath*> out;
        for (auto* p = static_cast<NcPath*>(paths->first); p; p = p->next)
            out.push_back(p);
        return out;
    }
    // the locations of a list as "kind:x,y"
    static std::vector<std::string> locs(ListHead* list)
    {
        std::vector<std::string> out;
        for (auto* l = static_cast<NcLoc*>(list ? list->first : nullptr); l; l = l->next)
            out.push_back(std::to_string(l->kind) + ":" + std::to_string(l->x) + "," + std::to_string(l->y));
        return out;
    }
    // the macro commands posted since the log held `from` entries
    std::vector<std::string> posted(std::size_t from)
    {
        std::vector<std::string> out;
        const auto& log = plat::ui_log();
        for (std::size_t i = from; i < log.size(); ++i)
            if (log[i].kind == "macro")
                out.push_back(log[i].text);
        return out;
    }
    void click(std::int32_t x, std::int32_t y)
    {
        state->session->cursor_x = x;
        state->session->cursor_y = y;
        cmd_event(state, x, y, kEventPoint);
    }
    int selected() { return state->selection ? state->selection->count : 0; }

    NcToolTable* table = nullptr;
    ListHead* paths = nullptr;
};

}  // namespace nced_change_test
