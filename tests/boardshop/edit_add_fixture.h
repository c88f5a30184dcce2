// The Add commands' tests: a started design in the CAM editor with a top
// layer to draw on, mils as the macro unit and the undo journal recording;
// macro text played from a file, items listed and vertices read in mils.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "macro/macro.h"
#include "model/model.h"
#include "model/records.h"

#include "design_fixture.h"
#include "frame_test_util.h"

#include <gtest/gtest.h>

namespace edit_add_test {

constexpr std::int32_t kMil = 12700;  // database units per mil

using Mils = std::vector<std::pair<int, int>>;

class Fixture : public design_test::StartedDesign {
protected:
    LayerRec* top = nullptr;
    frame_test::TempDir dir;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        top = lyr_find(state->current_list, 0);
        lyr_put_type(top, 0);
        top->status = 0;
        top->flash_visible = top->draw_visible = 1;
        state->current_editor = kEditorCam;
        state->settings->unit_system = 0;
        state->settings->resolution = 1;
        state->settings->undo_on = 1;
        undo_init(state);
        undo_set_recording(1);
    }
    void TearDown() override
    {
        if (state->command->id && !state->command->done)
            cmd_event(state, 0, 0, kEventEnd);
        design_test::StartedDesign::TearDown();
    }
    // the lines played as a macro file
    void play(const std::string& lines)
    {
        const std::string path = dir.file("m.mac");
        frame_test::write_file(path, lines);
        mac_run_file(state, path.c_str(), 0, 0, 0, 0);
    }
    // a command event at a point (database units), the cursor there
    void click(std::int32_t x, std::int32_t y, int event)
    {
        state->session->cursor_x = x;
        state->session->cursor_y = y;
        cmd_event(state, x, y, event);
    }
    std::vector<Item*> items_of(ListHead* list)
    {
        std::vector<Item*> out;
        for (Item* i = itm_first(list); i; i = itm_next(i))
            out.push_back(i);
        return out;
    }
    std::vector<Item*> items() { return items_of(dsn_item_list(state)); }
    // the vertices of a ring or line in mils
    Mils mils(ListHead* ring)
    {
        Mils out;
        for (VertexNode* v = vtx_first(ring); v; v = vtx_next(v))
            out.emplace_back(v->x / kMil, v->y / kMil);
        return out;
    }
};

}  // namespace edit_add_test
