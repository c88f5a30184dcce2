// The Symbol editor's Add Border (command 231, "add_symbol_border@"), which
// sets the border box of the symbol being edited from two corners, and Add
// Drill (command 230, "add_symbol_drill@"), which adds single drill hits to
// it with the current drill specification and drill type.
#include "edit/add/add_common.h"

#include "display/display.h"
#include "display/draw/sym_draw.h"
#include "display/symbols/symbols.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

namespace {

constexpr int kSymPartsModeNormal = 0;
constexpr std::int32_t kSymPartsDrillSizeDefault = 635000;  // 50 mil

// ---- Border -------------------------------------------------------------------------------------------

void sb_point(AppState* app, std::int32_t x, std::int32_t y)
{
    CommandState* c = app->command;
    // In sub_state 0 the click is the first corner, which comes back below as p1x and p1y. In any
    // other state the click is the opposite corner and the border is set at once.
    if (c->sub_state == 0) {
        add_first_point(app, x, y, kFeedbackRect, 1);
        return;
    }
    Box box{};
    geo_box_from_corners(&box, c->p1x, c->p1y, x, y);
    sym_box_set(symb_editor_symbol(app), &box);
    app_mark_modified(app);
    // the view drops the old box and shows the new one
    ui_redraw_view(app);
    add_feedback_none(app);
    // Back to 0 without ending the command, so the next click starts another border and replaces
    // this one.
    c->sub_state = 0;
}

// ---- Drill --------------------------------------------------------------------------------------------

// the drill at the cursor
void sd_feedback_draw(AppState* app, void*, std::int32_t x, std::int32_t y)
{
    // Read from the settings at each draw, so a size changed while the command runs shows at the
    // next cursor move. Zero or a negative size falls back to the default, which gives a radius of
    // 317,500.
    std::int32_t size = app->settings->sym_drill_size;
    if (size <= 0)
        size = kSymPartsDrillSizeDefault;
    const std::int32_t r = size / 2;
    // The start and end of the arc are the same point, (x + r, y), so the whole circle is drawn.
    ui_draw_arc_xor(app, x, y, x + r, y, x + r, y, 0);
}

// No user data is passed, as the callback takes the drill size from the settings itself.
void sd_feedback(AppState* app)
{
    ui_feedback_set_callback(app, sd_feedback_draw, nullptr);
}

void sd_point(AppState* app, std::int32_t x, std::int32_t y)
{
    SymDrillSettings* s = app->sym_drill;
    ListHead* hits = sym_doc_drill_hits(app);
    // Checked before the undo step opens, so a click that can't add anything leaves no empty step
    // behind.
    if (!s || !hits)
        return;
    // The step has to be open before sym_hit_add changes the list, so that each click is undone on
    // its own.
    undo_begin_step(app);
    SymDrillHit* hit = sym_hit_add(app, hits, x, y, &s->general, s->drill_type);
    if (!hit)
        return;
    app_mark_modified(app);
    draw_sym_hit_mode(app, hit, kSymPartsModeNormal);
}

}  // namespace

int cmd_add_symbol_border(AppState* app, int x, int y, int event)
{
    CommandState* c = app->command;
    return add_event(
        app, event,
        [&] {
            switch (event) {
            case kEventStart:
                c->done = 0;
                c->sub_state = 0;
                add_feedback_none(app);
                break;
            case kEventPoint: sb_point(app, x, y); break;
            case kEventBack:
                // Back goes one stage at a time: with a first corner set it only drops that
                // corner, otherwise it ends the command.
                if (c->sub_state == 1) {
                    c->sub_state = 0;
                    add_feedback_none(app);
                } else {
                    add_end_command(app);
                }
                break;
            case kEventEnd: add_end_command(app); break;
            case kEventSuspend: add_feedback_none(app); break;
            case kEventResume:
                // Suspend takes away the rubber band but keeps sub_state and p1, so it can be
                // drawn again from the same corner. Before the first corner there is nothing to
                // restore.
                if (c->sub_state == 1)
                    add_feedback(app, kFeedbackRect, c->p1x, c->p1y);
                break;
            default: break;
            }
        },
        [&](int sub) {
            ui_status_message(app, sub == 1 ? "Symbol Border: Enter Last location..."
                                            : "Symbol Border: Enter First location...");
        });
}

int cmd_add_symbol_drill(AppState* app, int x, int y, int event)
{
    CommandState* c = app->command;
    return add_event(
        app, event,
        [&] {
            switch (event) {
            case kEventStart:
                c->done = 0;
                c->sub_state = 0;
                ui_toolbar_layout_drill_spec(app);
                sd_feedback(app);
                break;
            case kEventPoint:
                sd_point(app, x, y);
                sd_feedback(app);
                break;
            case kEventEnd:
            // A drill takes a single click and has no half-finished stage, so Back and End do the
            // same.
            case kEventBack: add_end_command(app); break;
            case kEventSuspend: add_feedback_none(app); break;
            case kEventResume: sd_feedback(app); break;
            default: break;
            }
        },
        [&](int) { ui_status_message(app, "Symbol Drill: Enter location..."); });
}
