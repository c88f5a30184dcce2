// Panel > Add > Step Image (command 266, "add_step_image@"): step-and-repeat
// images of the design placed on the production panel where the user
// clicks, the design's extents following the cursor as a box; and the
// highlight of the step image the Find Step Image command stands on.
#include "edit/add/add_common.h"

#include "display/display.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/poly.h"
#include "tools/tools.h"

namespace {

constexpr int kStepFeedbackBox = 41;  // a box moved with the cursor
constexpr int kStepCmdViewRedraw = 400;
constexpr int kStepModeNormal = 0, kStepModeHighlight = 4;

// The design's extents relative to its step origin, kept for resumption.
Box g_step_box{};

// The extents of the design: its one-up border when it has one, else all
// of its data. 0 when there is neither.
int step_design_extents(AppState* app, Box* out)
{
    ListHead* border = dsn_border_outline(app);
    if (vtx_count(border) > 0) {
        VertexNode* v = vtx_first(border);
        *out = Box{v->x, v->y, v->x, v->y};
        for (; v; v = vtx_next(v))
            geo_box_add_point(out, DbPoint{v->x, v->y});
        return 1;
    }
    return pnl_design_extents(app, out);
}

void step_feedback(AppState* app)
{
    add_feedback(app, kStepFeedbackBox, g_step_box.minx, g_step_box.miny, g_step_box.maxx, g_step_box.maxy);
}

void step_start(AppState* app)
{
    CommandState* c = app->command;
    c->done = 0;
    c->sub_state = 0;
    sel_apply_current(app, 0, 0);
    edit_sel_clear(app, 1);
    Box box{};
    if (!step_design_extents(app, &box))
        box = Box{0, 0, 0, 0};
    Design* d = app->design;
    if (d && !d->anchor_set) {
        // the step origin: where each image puts the design's lower left
        d->anchor_x = box.minx;
        d->anchor_y = box.miny;
        d->anchor_set = 1;
    }
    const std::int32_t ox = d ? d->anchor_x : 0, oy = d ? d->anchor_y : 0;
    g_step_box = Box{box.minx - ox, box.maxy - oy, box.maxx - ox, box.miny - oy};
    step_feedback(app);
}

void step_place(AppState* app, std::int32_t x, std::int32_t y)
{
    undo_begin_step(app);
    StepImage* image = pnl_image_add_at(app, x, y, 0.0);
    if (!image)
        return;
    app_mark_modified(app);
    if (pnl_symbol_count(app) == 0) {
        // the box at the cursor is drawn in the exclusive-or mode: it goes
        // before the image is drawn under it and comes back over the image,
        // so that the next move takes it off the picture the image left
        ui_feedback_erase(app);
        draw_step_image_mode(app, image, kStepModeNormal);
        ui_feedback_redraw(app);
    } else {
        cmd_start(app, kStepCmdViewRedraw);
    }
}

}  // namespace

int cmd_add_step_image(AppState* app, int x, int y, int event)
{
    return add_event(
        app, event,
        [&] {
            switch (event) {
            case kEventStart: step_start(app); break;
            case kEventPoint: step_place(app, x, y); break;
            case kEventEnd:
            case kEventBack: add_end_command(app); break;
            case kEventSuspend: add_feedback_none(app); break;
            case kEventResume: step_feedback(app); break;
            default: break;
            }
        },
        [&](int) { ui_status_message(app, "STEP IMAGE: Enter location..."); });
}

int stepimage_highlight_draw(AppState* app)
{
    if (!app || !app->panel)
        return 0;
    StepImage* image = pnl_images_find(pnl_images_of(pnl_image_list(app->panel)), app_change_step_image(app));
    if (!image)
        return 0;
    return draw_step_image_mode(app, image, kStepModeHighlight);
}
