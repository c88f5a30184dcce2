// A started design for the DRC's tests: journalling off, a violation list
// and fresh DRC state, Top (1), Internal (2) and Bottom (3) On, a 20 mil
// round aperture at index 10; all of it undone afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "design_fixture.h"
#include "frame_test_util.h"
#include "model/records.h"

namespace drc_test {

constexpr std::int32_t kMil = 12700;

class DrcDesign : public design_test::StartedDesign {
  protected:
    LayerRec* top = nullptr;
    LayerRec* inner = nullptr;
    LayerRec* bottom = nullptr;
    ListHead* own_list = nullptr;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        top = layer(0, 0);
        inner = layer(1, 1);
        bottom = layer(2, 3);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, 10, 1, 20 * kMil, 0, 0.0, nullptr, nullptr), 10);
        // the violation list comes with the first design of the process
        if (!state->drc_violations)
            state->drc_violations = own_list = lst_new();
        drc_state_init(state);
    }
    void TearDown() override
    {
        state->command->macro_running = 0;
        *drc_delete_old(state) = 0;
        drc_markers_clear_all(state);
        drc_state_init(state);
        if (own_list) {
            lst_free_head(own_list);
            state->drc_violations = nullptr;
        }
        apt_table_reset(state->apertures);
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    LayerRec* layer(int number, int type)
    {
        LayerRec* l = lyr_find(state->current_list, number);
        l->type = type;
        l->status = 0;
        return l;
    }
    // a 10 mil line of the net through the points
    Item* line(LayerRec* on, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
               NetRec* net = nullptr, std::vector<DbPoint> more = {})
    {
        DrawAttr attr{on, -1, 0x80, 10 * kMil};
        ListHead* v = vtx_list_new();
        vtx_append(v, x0, y0, 0);
        vtx_append(v, x1, y1, 0);
        for (DbPoint p : more)
            vtx_append(v, p.x, p.y, 0);
        return itm_add_line(state, dsn_item_list(state), v, &attr, net, 1);
    }
};

// A started design in mils with fresh DRC state and a new pass, for the
// rules-file tests: files are written into a private folder.
class DrcPassState : public design_test::StartedDesign {
  protected:
    frame_test::TempDir dir;
    DrcPass* pass = nullptr;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        state->settings->unit_system = 0;
        drc_state_reset(state);
        pass = drc_pass_new();
    }
    void TearDown() override
    {
        drc_pass_free(pass);
        drc_state_reset(state);
        design_test::StartedDesign::TearDown();
    }
    // Writes the text into the folder under the name and gives its path.
    std::string file(const char* name, const std::string& text)
    {
        frame_test::write_file(dir.file(name), text);
        return dir.file(name);
    }
};

}  // namespace drc_test
