// Shared pieces of the NC editor's tests: a tool appended to a table, and a
// fixture holding the shared design with an NC data layer of its own, undo
// recording off; the layer's paths and every layer it added go again after
// each test.
#pragma once

#include <cstdint>

#include "frame_ui_fixture.h"
#include "model/model.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

namespace nced_test {

inline NcTool* add_tool(NcToolTable* table, int ref, int number, int type, std::int32_t size)
{
    NcTool* t = nc_tool_new();
    t->reference = ref;
    t->number = number;
    t->type = type;
    nc_tool_set_size(t, size);
    nc_tool_append(table, t);
    return t;
}

class NcLayerFixture : public frame_ui::Fixture {
protected:
    explicit NcLayerFixture(int number) : layer_number(number) {}
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        app_editor_docs_create(state);
        state->design = app_design();
        undo_set_recording(0);
        layer_count = lyr_count(state->lists[0]);
        layer = lyr_find(state->lists[0], layer_number);
        ASSERT_NE(layer, nullptr);
        lyr_put_type(layer, 21);
        paths = lyr_nc_paths(layer);
        ASSERT_NE(paths, nullptr);
    }
    void TearDown() override
    {
        undo_set_recording(0);
        nc_path_delete_all(state, layer, paths);
        while (lyr_count(state->lists[0]) > layer_count)
            lyr_delete(state, state->lists[0], static_cast<LayerRec*>(state->lists[0]->last));
        undo_clear_all(state);
        app_job_reset(state);
        undo_set_recording(1);
        frame_ui::Fixture::TearDown();
    }

    const int layer_number;
    int layer_count = 0;
    LayerRec* layer = nullptr;
    ListHead* paths = nullptr;
};

}  // namespace nced_test
