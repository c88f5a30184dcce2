// The job set-up's state and the toolbar's macro commands that change it
// (each runs only in its modes), and its view turning: the view commands a
// layer's rotation and mirror start, in their order, and the reset that
// clears them.
#include "frame/frame.h"
#include "frame_ui_fixture.h"
#include "inspect/aoi_records.h"
#include "inspect/aoi_setup.h"
#include "inspect/aoi_sr.h"
#include "inspect/inspect.h"
#include "plat/plat.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class AoiSetupView : public frame_ui::Fixture {
  protected:
    // the macro commands the view commands posted since entry `from`
    static std::vector<std::string> macros(std::size_t from)
    {
        // The log keeps growing through a test, so a caller notes its size before the step under
        // test and passes that as the start. Entries of other kinds are passed over.
        std::vector<std::string> v;
        const auto& log = plat::ui_log();
        for (std::size_t i = from; i < log.size(); ++i)
            if (log[i].kind == "macro")
                v.push_back(log[i].text);
        return v;
    }
};

TEST_F(AoiSetupView, LayerOrientationTurnsTheView)
{
    struct Case {
        const char* label;
        int rotation, mirror;
        std::vector<std::string> want; // Rotate 90/180/270 post view_rotate@, Back Side view_backside@
    };
    const std::string r90 = "view_rotate@ 90", r180 = "view_rotate@ 180", r270 = "view_rotate@ 270",
                      back = "view_backside@ 1";
    // A Y mirror is the back side with the layer's own rotation. An X mirror adds a half turn: 90
    // + 180 gives 270, and 270 + 180 gives 450, which is 90. The rotation is posted before the
    // back side, and if either code is out of range nothing is posted, not even for the valid one.
    const Case cases[] = {
        {"0 Rot, Normal", 0, 0, {}},
        {"-90 Rot, Normal", 1, 0, {r270}},
        {"90 Rot, Normal", 2, 0, {r90}},
        {"0 Rot, X Mirror", 0, 1, {r180, back}},
        {"-90 Rot, X Mirror", 1, 1, {r90, back}},
        {"90 Rot, X Mirror", 2, 1, {r270, back}},
        {"0 Rot, Y Mirror", 0, 2, {back}},
        {"-90 Rot, Y Mirror", 1, 2, {r270, back}},
        {"90 Rot, Y Mirror", 2, 2, {r90, back}},
        {"rotation out of range", 3, 1, {}},
        {"mirror out of range", 1, -1, {}},
    };
    AoiLayer* layer = aoi_layer_new();
    for (const Case& c : cases) {
        layer->rotation = c.rotation;
        layer->mirror = c.mirror;
        aoi_view_reset(state); // each case from the normal view
        // Taken after the reset, so any macros the reset itself posts are not counted for the
        // case.
        const std::size_t from = plat::ui_log().size();
        aoi_view_for_layer(state, layer);
        EXPECT_EQ(macros(from), c.want) << c.label;
    }
    aoi_layer_free(layer);
}

TEST_F(AoiSetupView, ResetClearsRotationAndBackSide)
{
    // Both settings start away from zero, so a reset that misses one of them shows up.
    state->settings->view_rotation = 270;
    state->settings->view_mirror = 1;
    aoi_view_reset(state);
    EXPECT_EQ(state->settings->view_rotation, 0);
    EXPECT_EQ(state->settings->view_mirror, 0);
}

TEST_F(AoiSetupView, ModeToolbarsHoldTheirButtonsInOrder)
{
    constexpr int gap = 1600;  // a gap item, its width in the parameters
    struct Case {
        int mode;
        std::vector<int> items;
    };
    const Case cases[] = {
        {1, {1148, 1150, 1151, 1152, 1149}},
        {2, {1148, 1150, 1151, 1152}},  // no step-and-repeat anywhere
        {3, {1148}},
        {4, {gap, 1164, 1165, 1168}},
        {5, {gap, 1165, 1168}},
        {6, {1166, 1167, 1169, gap, 1170}},
    };
    for (const Case& c : cases) {
        aoi_toolbar_for_mode(state, c.mode);
        std::vector<int> items;
        // A zero ends the item list; the bound of 50 stops the loop if that end mark is missing.
        for (int i = 0; i < 50 && state->settings->toolbar_items[i]; ++i) {
            items.push_back(state->settings->toolbar_items[i]);
            // Items and parameters are parallel arrays, so the width of a gap stands at the gap's
            // own index.
            if (items.back() == gap)
                EXPECT_EQ(state->settings->toolbar_params[i], 10) << c.mode;
        }
        EXPECT_EQ(items, c.items) << "mode " << c.mode;
    }
    // a job with step-and-repeat images gives the zone mode its SR buttons
    ASSERT_EQ(aoi_mode_begin(), 1);
    // The image has to be in the job before the toolbar is built again, since the zone mode's
    // buttons depend on it: four items without an image, eight with one.
    ASSERT_NE(aoi_sr_add_image(aoi_job()->step_repeat, 0, 0, 0.0), nullptr);
    aoi_toolbar_for_mode(state, 2);
    // Copies exactly eight items without looking for the end, so the zero at index 8 is checked
    // separately.
    std::vector<int> items(state->settings->toolbar_items, state->settings->toolbar_items + 8);
    EXPECT_EQ(items, (std::vector<int>{1148, 1150, 1151, 1152, gap, 1166, 1167, 1169}));
    EXPECT_EQ(state->settings->toolbar_items[8], 0);
    aoi_mode_end();
}

// One setter serves two values: a sub-mode code changes the sub-mode, an action code changes the
// action and leaves the sub-mode as it was. Codes outside both, here 6 and -1, change neither. The
// state is shared by the whole module, so the test resets it before and after.
TEST(AoiSetupState, SubModeSettersTakeOnlyTheirValues)
{
    aoi_setup_state_reset();
    aoi_set_sub_mode(kAoiSubDelete);
    aoi_set_sub_mode(kAoiActUndo);
    aoi_set_sub_mode(6);
    aoi_set_sub_mode(-1);
    EXPECT_EQ(aoi_sub_mode(), kAoiSubDelete);
    EXPECT_EQ(aoi_action(), kAoiActUndo);
    // The request changes the mode at once and also marks it as pending.
    aoi_request_mode(kAoiModeZone);
    EXPECT_EQ(aoi_mode(), kAoiModeZone);
    EXPECT_EQ(aoi_mode_pending(), 1);
    aoi_set_state(kAoiStateDefining);
    EXPECT_EQ(aoi_state(), kAoiStateDefining);
    aoi_setup_state_reset();
}

TEST_F(AoiSetupView, ToolbarCommandsRunOnlyInTheirModes)
{
    struct Case {
        const char* label;
        int state, mode;
        // Lambdas without captures convert to this plain function pointer, so commands with and
        // without the state argument fit one table.
        int (*run)(AppState*);
        int requested_sub, requested_action, show_sr, replicate;  // afterwards
    };
    // A sub-mode of 0 and an action of 5 are what remain when nothing was requested. Delete is
    // taken in mode 1 but ignored in mode 4; Show SR needs state 1 as well as mode 2 or 6, so mode
    // 2 in state 2 leaves it off.
    const Case cases[] = {
        {"Delete in scan areas", 1, 1, [](AppState*) { return mc_10552(kAoiSubDelete); }, 2, 5, 0, 0},
        {"Undo in zones", 1, 2, [](AppState*) { return mc_10552(kAoiActUndo); }, 0, 3, 0, 0},
        {"Delete in step-and-repeat (4)", 1, 4, [](AppState*) { return mc_10552(kAoiSubDelete); }, 0, 5, 0, 0},
        {"Redo in step-and-repeat (5)", 1, 5, [](AppState*) { return mc_10552(kAoiActRedo); }, 0, 5, 0, 0},
        {"value out of range", 1, 1, [](AppState*) { return mc_10552(7); }, 0, 5, 0, 0},
        {"Show SR in zones", 1, 2, [](AppState* a) { return mc_10553(a, 1); }, 0, 5, 1, 0},
        {"Show SR in ROI", 1, 6, [](AppState* a) { return mc_10553(a, 1); }, 0, 5, 1, 0},
        {"Show SR in scan areas", 1, 1, [](AppState* a) { return mc_10553(a, 1); }, 0, 5, 0, 0},
        {"Show SR at the dialogs", 2, 2, [](AppState* a) { return mc_10553(a, 1); }, 0, 5, 0, 0},
        {"Step&Repeat in ROI", 1, 6, [](AppState*) { return mc_10554(1); }, 0, 5, 0, 1},
        {"Step&Repeat in the pin mode", 1, 3, [](AppState*) { return mc_10554(1); }, 0, 5, 0, 0},
    };
    for (const Case& c : cases) {
        // Without the reset, a flag set by one case, such as Show SR, would still be on in the
        // next.
        aoi_setup_state_reset();
        aoi_request_mode(c.mode);
        aoi_set_state(c.state);
        // The commands return 1 even when the mode makes them do nothing, so only the values read
        // afterwards tell whether they acted.
        EXPECT_EQ(c.run(state), 1) << c.label;
        EXPECT_EQ(aoi_requested_sub_mode(), c.requested_sub) << c.label;
        EXPECT_EQ(aoi_requested_action(), c.requested_action) << c.label;
        EXPECT_EQ(aoi_show_sr(), c.show_sr) << c.label;
        EXPECT_EQ(aoi_replicate(), c.replicate) << c.label;
    }
    aoi_setup_state_reset();
}

}  // namespace
