// A headless job in the NC editor's reach: the design's tool tables emptied,
// layer 9100 at hand to become an NC data layer, the command toolbar open;
// everything put back after each test.
#pragma once

#include <string>
#include <vector>

#include "aperture_shape_util.h"
#include "frame_ui_fixture.h"
#include "edit/edit.h"
#include "model/model.h"
#include "model/records.h"
#include "frame/cmd.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nced/nced.h"

namespace nced_test {

// The last macro command posted while trace is set (cmd_macro_set_trace).
struct Posted {
    int id = 0, a1 = 0;
    std::string text;
};
inline Posted& posted()
{
    static Posted last;
    return last;
}
inline void trace(AppState*, int id, int a1, const char* text)
{
    posted() = {id, a1, text ? text : ""};
}

// Every macro command posted while trace_all is set, as "id:a1" or
// "id:a1:text" (cmd_macro_set_trace).
inline std::vector<std::string>& posted_all()
{
    static std::vector<std::string> all;
    return all;
}
inline void trace_all(AppState*, int id, int a1, const char* text)
{
    std::string entry = std::to_string(id) + ":" + std::to_string(a1);
    if (text)
        entry += std::string(":") + text;
    posted_all().push_back(entry);
}

class Fixture : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        app_editor_docs_create(state);
        state->design = app_design();
        // the run's first job made the selection list; later jobs need one
        if (!state->selection)
            own_selection = state->selection = lst_new();
        tables = nc_tbl_list(state);
        ASSERT_NE(tables, nullptr);
        nc_tbl_delete_all(state);
        layer_count = lyr_count(state->lists[0]);
        layer = lyr_find(state->lists[0], 9100);
        ASSERT_NE(layer, nullptr);
        nc = nc_add_settings(state);
        ASSERT_NE(nc, nullptr);
        undo_on = state->settings->undo_on;
        ui_toolbar_set_tool_filter(state, 1);
        ui_toolbar_toggle(state, 0);
        tb = state->window->toolbar;
        ASSERT_NE(tb, nullptr);
    }
    void TearDown() override
    {
        ui_toolbar_set_tool_filter(state, 1);  // the filter outlives the job
        if (state->window->toolbar)
            ui_toolbar_close(state);
        state->current_editor = kEditorCam;
        state->attr->layer = nullptr;
        state->settings->highlight = 0;
        state->settings->undo_on = undo_on;
        for (LayerRec* l = lyr_nth(state->lists[0], 0); l; l = l->next)
            lyr_put_tool_table(l, nullptr);
        while (lyr_count(state->lists[0]) > layer_count)
            lyr_delete(state, state->lists[0], static_cast<LayerRec*>(state->lists[0]->last));
        nc_tbl_delete_all(state);
        edit_sel_clear(state, 1);
        app_job_reset(state);
        app_clear_modified_all(state);
        if (own_selection) {
            lst_free_head(own_selection);
            state->selection = nullptr;
        }
        frame_ui::Fixture::TearDown();
    }
    NcTool* tool(NcToolTable* table, int ref, int type, std::int32_t size = 1270000)
    {
        NcTool* t = nc_tool_new();
        t->reference = ref;
        t->number = ref;
        t->type = type;
        nc_tool_set_size(t, size);
        nc_tool_append(table, t);
        return t;
    }
    // The NC editor on an NC layer that uses the table.
    void nc_layer_with(NcToolTable* table, LayerRec* on = nullptr)
    {
        LayerRec* l = on ? on : layer;
        state->current_editor = kEditorNc;
        l->type = 21;
        lyr_put_tool_table(l, table);
        state->attr->layer = l;
        ui_toolbar_fill_layers(state);
    }
    bool checked(int id) { return plat::IsDlgButtonChecked(tb, id) == plat::BST_CHECKED; }
    // the message boxes shown since the log had `from` entries
    std::vector<plat::UiLogEntry> boxes_since(std::size_t from)
    {
        std::vector<plat::UiLogEntry> boxes;
        for (std::size_t i = from; i < plat::ui_log().size(); ++i)
            if (plat::ui_log()[i].kind == "box")
                boxes.push_back(plat::ui_log()[i]);
        return boxes;
    }

    ListHead* tables = nullptr;
    int layer_count = 0;
    LayerRec* layer = nullptr;
    NcEditorState* nc = nullptr;
    plat::HWND tb = nullptr;
    int undo_on = 0;
    ListHead* own_selection = nullptr;
};

}  // namespace nced_test
