// The inspection job set-up's view turning: a layer's rotation and mirror
// become the view commands Rotate 90/180/270 Degrees and Back Side, and
// leaving a definition mode clears them again.
#include "inspect/aoi_setup.h"

#include "frame/cmd.h"
#include "frame/frame.h"
#include "inspect/aoi_records.h"

namespace {

constexpr int kViewRotate90 = 431, kViewRotate180 = 432, kViewRotate270 = 433, kViewBackSide = 418;

// [mirror][rotation]: the rotation first, then the back side (0 none)
// rows Normal, X Mirror, Y Mirror; columns "0 Rot", "-90 Rot", "90 Rot"
constexpr int kAoiViewTurns[3][3][2] = {
    {{0, 0}, {kViewRotate270, 0}, {kViewRotate90, 0}},
    {{kViewRotate180, kViewBackSide}, {kViewRotate90, kViewBackSide}, {kViewRotate270, kViewBackSide}},
    {{kViewBackSide, 0}, {kViewRotate270, kViewBackSide}, {kViewRotate90, kViewBackSide}},
};

}  // namespace

void aoi_view_for_layer(AppState* app, const AoiLayer* layer)
{
    if (!app || !layer || layer->mirror < 0 || layer->mirror > 2 || layer->rotation < 0 ||
        layer->rotation > 2)
        return;
    for (int id : kAoiViewTurns[layer->mirror][layer->rotation])
        if (id)
            cmd_start(app, id);
}

void aoi_view_reset(AppState* app)
{
    if (!app || !app->settings)
        return;
    app->settings->view_rotation = 0;
    app->settings->view_mirror = 0;
    ui_redraw_view(app);
}
