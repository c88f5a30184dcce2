// Starved thermals on a negative plane: thermal reliefs (outer 1,000,000,
// inner 600,000, ties on the diagonals) flashed on a plane layer, some with
// a round clearance of 300,000 planted over one tie. The runs find exactly
// the blocked flashes, by object kind; the rotation fix turns them until the
// check passes; the dialog, the window picks and the parameter sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "edit/edit.h"
#include "fabrules/fabrules.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/msgbox.h"
#include "plat/testdriver.h"

#include "design_fixture.h"
#include "frame_ui_fixture.h"
#include "test_tools.h"

namespace {

constexpr int kStThermal = 20;    // the thermal relief, ties at 45 + k x 90 degrees
constexpr int kStClear = 21;      // a round clearance of 300,000
constexpr std::int32_t kStTie = 354000;  // a point on the 45-degree tie, outside the ring, per axis

class StarvedThermals : public design_test::StartedDesign {
protected:
    LayerRec* plane = nullptr;
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        state->settings->undo_on = 1;
        undo_init(state);
        undo_set_recording(1);
        err_free_all(state);
        starved_params_free();
        starved_thermals_reset_settings();
        state->command->macro_running = 0;
        state->current_editor = kEditorCam;
        for (int n = 0; n < 4; ++n)
            if (LayerRec* other = lyr_find(state->current_list, n))
                other->status = 1;
        plane = layer(1, 2);
        ASSERT_GE(apt_table_set_from_params(state->apertures, kStThermal, 5, 1000000, 600000, 0.0, nullptr, nullptr),
                  0);
        ASSERT_GE(apt_table_set_from_params(state->apertures, kStClear, 1, 300000, 0, 0.0, nullptr, nullptr), 0);
    }
    void TearDown() override
    {
        state->command->macro_running = 0;
        err_close_panel(state);
        err_free_all(state);
        starved_params_free();
        apt_table_reset(state->apertures);
        design_test::StartedDesign::TearDown();
    }
    LayerRec* layer(int number, int type)
    {
        LayerRec* l = lyr_find(state->current_list, number);
        l->type = type;
        l->status = 0;
        l->flash_visible = l->draw_visible = 1;
        return l;
    }
    PadNode* pad(std::int32_t x, std::int32_t y, int index = kStThermal, LayerRec* on = nullptr)
    {
        return pad_create(state, dsn_pad_list(state), x, y, on ? on : plane, index, nullptr, 1);
    }
    // a thermal with a clearance over its first tie
    PadNode* starved(std::int32_t x, std::int32_t y)
    {
        pad(x + kStTie, y + kStTie, kStClear);
        return pad(x, y);
    }
    // the live entries of list 4: "x y kind state"
    std::vector<std::string> entries()
    {
        std::vector<std::string> out;
        ErrorRec* first = err_list_head(4)->first;
        for (ErrorRec* e = first; e; e = e->next == first ? nullptr : e->next)
            if (!e->deleted)
                out.push_back(std::to_string((e->min_x + e->max_x) / 2) + " " + std::to_string((e->min_y + e->max_y) / 2) +
                              " " + std::to_string(e->fix_kind) + " " + std::to_string(e->fix_state));
        return out;
    }
};

TEST_F(StarvedThermals, TheBlockedFlashesAreFound)
{
    starved(0, 0);
    pad(3000000, 0);
    plat::expect_box("Found 1 Starved Thermals!", plat::IDOK);
    EXPECT_EQ(mc_starved_thermals_layer(state, 50, 1, 0, 1, 0), 1);
    EXPECT_EQ(entries(), (std::vector<std::string>{"0 0 1 1"}));
    EXPECT_EQ(plat::unexpected_report(), "");
}

}  // namespace
