// A started design with a given number of plain layers for the tests of the
// layer mapping, reorder, bar and layer-set dialogs, and readers of the
// macro commands the dialogs posted.
#pragma once

#include "frame_ui_fixture.h"
#include "frame/cmd.h"
#include "model/model.h"

#include <cstddef>
#include <string>
#include <vector>

namespace model_layer_ui {

inline std::vector<std::string> posted(std::size_t from = 0)
{
    std::vector<std::string> out;
    const auto& log = plat::ui_log();
    for (std::size_t i = from; i < log.size(); ++i)
        if (log[i].kind == "macro")
            out.push_back(log[i].text);
    return out;
}

inline std::string numbers_and_names(ListHead* list)
{
    std::string out;
    for (LayerRec* l = lyr_first(list); l; l = lyr_next(l))
        out += std::to_string(lyr_number(l)) + ":" + lyr_name(l) + " ";
    return out;
}

class Fixture : public frame_ui::Fixture {
protected:
    // Layers 0 .. count-1, Graphic, On, named Layer_<n+1>, each its own
    // partner; layer 0 current, no top layer, no layer sets.
    void make_layers(int count)
    {
        app_editor_docs_create(state);
        state->design = app_design();
        lyr_set_clear_list(dsn_layer_sets(state));
        lyr_renumber_all(state);
        for (int i = 0; i < count; ++i) {
            LayerRec* l = lyr_find(state->current_list, i);
            lyr_put_type(l, 4);
            lyr_put_nc_subtype(l, 0);
            lyr_put_tool_table(l, nullptr);
            lyr_change_status(l, 0);
            lyr_change_name(l, ("Layer_" + std::to_string(i + 1)).c_str());
            lyr_change_draw_color(l, i % 14 + 2);
            lyr_change_flash_color(l, i % 14 + 2);
            lyr_change_draw_visible(l, 1);
            lyr_change_flash_visible(l, 1);
            lyr_put_partner(l, l);
        }
        lyr_make_current(state, 0);
        while (lyr_count(state->current_list) > count)
            lyr_delete(state, state->current_list, static_cast<LayerRec*>(state->current_list->last));
        lyr_make_current(state, 0);
        lyr_set_top(state, -1);
    }
    void TearDown() override
    {
        // numbers consecutive again in list order, for the tests after
        lyr_renumber_all(state);
        for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
            lyr_put_partner(l, l);
        lyr_set_top(state, -1);
        lyr_set_clear_list(dsn_layer_sets(state));
        frame_ui::Fixture::TearDown();
    }
    LayerRec* layer(int n) { return lyr_find_existing(state->current_list, n); }
};

}  // namespace model_layer_ui
