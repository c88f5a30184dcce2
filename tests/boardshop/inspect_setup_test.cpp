// The job set-up's view turning: the view commands a layer's rotation and
// mirror start, in their order, and the reset that clears them.
#include "frame/frame.h"
#include "frame_ui_fixture.h"
#include "inspect/aoi_records.h"
#include "inspect/aoi_setup.h"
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
        const std::size_t from = plat::ui_log().size();
        aoi_view_for_layer(state, layer);
        EXPECT_EQ(macros(from), c.want) << c.label;
    }
    aoi_layer_free(layer);
}

TEST_F(AoiSetupView, ResetClearsRotationAndBackSide)
{
    state->settings->view_rotation = 270;
    state->settings->view_mirror = 1;
    aoi_view_reset(state);
    EXPECT_EQ(state->settings->view_rotation, 0);
    EXPECT_EQ(state->settings->view_mirror, 0);
}

}  // namespace
