// Switching CAM -> Part -> CAM puts the CAM layer states back, and the Part
// editor's come back at the next switch to Part. The switch code is compiled
// here against a small layer model (its layer calls bind to the names in
// scope), the rest of the program is the real one.
#include <optional>
#include <utility>
#include <vector>

#include "design/design.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "frame/job_spans.h"
#include "inspect/inspect.h"
#include "model/model.h"
#include "nced/nced.h"
#include "plat/plat.h"
#include "poly/poly.h"
#include "testfix/testfix.h"
#include "tools/tools.h"

#include "cmd_test_util.h"

#include <gtest/gtest.h>

namespace layer_model {

struct Layer {
    int number;
    int status;  // 0 on, 1 off, 2 reference
};
std::vector<Layer> g_layers;

LayerRec* lyr_nth(ListHead*, int position)
{
    if (position < 0 || position >= static_cast<int>(g_layers.size()))
        return nullptr;
    return reinterpret_cast<LayerRec*>(&g_layers[static_cast<std::size_t>(position)]);
}

int lyr_number(LayerRec* layer)
{
    return reinterpret_cast<Layer*>(layer)->number;
}

int lyr_status(LayerRec* layer)
{
    return reinterpret_cast<Layer*>(layer)->status;
}

int lyr_change_status(LayerRec* layer, int status)
{
    reinterpret_cast<Layer*>(layer)->status = status;
    return 1;
}

LayerRec* lyr_find_existing(ListHead*, int number)
{
    for (Layer& l : g_layers)
        if (l.number == number)
            return reinterpret_cast<LayerRec*>(&l);
    return nullptr;
}

#include "frame/editor_switch.cpp"

}  // namespace layer_model

namespace {

std::vector<int> statuses()
{
    std::vector<int> out;
    for (const layer_model::Layer& l : layer_model::g_layers)
        out.push_back(l.status);
    return out;
}

TEST(CmdEditorSwitch, CamPartCamRestoresTheLayerStates)
{
    AppState* s = cmd_test::make_state("CmdEditorSwitchTest");
    ui_menu_select_editor(s, "CAMEdMenu");
    layer_model::g_layers = {{1, 0}, {2, 1}, {3, 2}, {4, 1}};
    auto layer_numbered = [](int number) { return layer_model::lyr_find_existing(nullptr, number); };
    s->attr->layer = layer_numbered(4);  // the drawing layer, off in CAM

    layer_model::ed_switch_part(s);
    EXPECT_EQ(s->current_editor, kEditorPart);
    EXPECT_EQ(statuses(), (std::vector<int>{0, 0, 0, 0}));  // all on in the Part editor
    layer_model::g_layers[1].status = 1;                    // the Part editor switches 2 off
    s->attr->layer = layer_numbered(1);

    layer_model::ed_switch_cam(s);
    EXPECT_EQ(s->current_editor, kEditorCam);
    EXPECT_EQ(s->attr->layer, layer_numbered(4));           // the CAM drawing layer comes back, on
    EXPECT_EQ(statuses(), (std::vector<int>{0, 1, 2, 0}));

    layer_model::ed_switch_part(s);
    EXPECT_EQ(statuses(), (std::vector<int>{0, 1, 0, 0}));  // the Part editor's own states
    layer_model::ed_switch_cam(s);
    layer_model::ed_forget_layer_states();
}

TEST(CmdEditorSwitch, NewDesignForgetsTheSavedCamLayer)
{
    AppState* s = cmd_test::make_state("CmdEditorSwitchTest");
    ui_menu_select_editor(s, "CAMEdMenu");
    layer_model::g_layers = {{1, 0}, {2, 0}};
    s->attr->layer = layer_model::lyr_find_existing(nullptr, 2);
    layer_model::ed_switch_part(s);  // the CAM drawing layer is saved
    layer_model::ed_switch_cam(s);
    EXPECT_EQ(s->attr->layer, layer_model::lyr_find_existing(nullptr, 2));

    // A new design frees the layers; coming back to the CAM editor from the
    // Part editor without passing through it must not bring the old layer back.
    layer_model::ed_forget_layer_states();
    s->attr->layer = nullptr;
    s->current_editor = kEditorPart;
    layer_model::ed_switch_cam(s);
    EXPECT_EQ(s->current_editor, kEditorCam);
    EXPECT_EQ(s->attr->layer, nullptr);
}

}  // namespace
