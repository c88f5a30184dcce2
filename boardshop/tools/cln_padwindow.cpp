// The pad window step: windows dragged one after the other add pads, vias
// and pins to the selection through a filter of pad kinds that leaves out
// the caller's D-codes and layers; the right button asks the caller to run.
// Works on the selection list, the session's D-code filter text and the
// object-snap flag, which it restores at the end.
#include <cstdint>

#include "display/draw/mode_draw.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/msgbox.h"
#include "tools/cln_padwindow.h"
#include "tools/tools.h"

namespace {

constexpr int kPwFilterButton = 1128;
constexpr std::uint8_t kPwCrossing = 0x20;  // selection-mode bit: windows take crossing objects

// The one running pad selection.
struct PwState {
    // Owned here: each start frees the last one before making a new one, and pad_window_end sets
    // it back to null so that no later call works with the freed filter.
    SelectionFilter* filter = nullptr;
    int saved_snap = 0;
    int sub_state = 1;       // 1 first corner, 2 second corner
    bool run_hint = false;   // the selection is not empty
    std::int32_t x = 0, y = 0;  // first corner
    // Both lists belong to the caller. They are taken from the arguments again at each event and
    // not freed here, so they must stay alive until the event returns.
    const PadWindowExclude* dcodes = nullptr;
    const PadWindowExclude* layers = nullptr;
};
PwState g_pw;

// A missing list counts as an empty one.
bool pw_selection_empty(AppState* app) { return !app->selection || !app->selection->first; }

void pw_filter_setup(AppState* app)
{
    // Goes from wide to narrow: the ranges and the session's D-code text first, then the caller's
    // D-codes switched off. Each later step overrides the earlier ones, so the order must stay.
    SelectionFilter* f = g_pw.filter;
    edit_filter_range_reset(f);
    edit_filter_parse_dcodes(app, f, app->session->filter_texts[0]);
    for (const PadWindowExclude* d = g_pw.dcodes; d; d = d->next)
        edit_filter_set_dcode(app, f, d->value, 0);
    // All layers start off and those of status 0 are switched on, for draws as well as flashes.
    edit_filter_reset_layers(app, f, 0);
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        if (lyr_status(l) != 0)
            continue;
        edit_filter_set_draw_layer(app, f, l, 1);
        edit_filter_set_flash_layer(app, f, l, 1);
    }
    // Has to follow the loop above, which would otherwise switch an excluded layer on again. A
    // number without a layer in the current list is skipped.
    for (const PadWindowExclude* e = g_pw.layers; e; e = e->next) {
        LayerRec* l = lyr_find(app->current_list, e->value);
        if (!l)
            continue;
        edit_filter_set_draw_layer(app, f, l, 0);
        edit_filter_set_flash_layer(app, f, l, 0);
    }
    edit_filter_pads_only(app, f);
}

void pw_band(AppState* app, bool on)
{
    if (on) {
        const std::int32_t first[2] = {g_pw.x, g_pw.y};
        ui_feedback_set(app, 2, first, nullptr);
        ui_drag_begin(app);
    } else {
        ui_feedback_set(app, 0, nullptr, nullptr);
        ui_drag_end(app);
    }
}

void pw_nothing_found(AppState* app)
{
    // Without an exclusion an empty window needs no explanation, so nothing is said.
    if (!g_pw.dcodes && !g_pw.layers)
        return;
    char text[64] = "";
    if (g_pw.dcodes)
        str_append_n(text, "Some Apertures Excluded\n", sizeof text);
    if (g_pw.layers)
        str_append_n(text, "Some Layers Excluded", sizeof text);
    ui_message_box_style(app, text, "No Pads Selected", plat::MB_OK | plat::MB_ICONINFORMATION);
}

void pw_second_corner(AppState* app, std::int32_t x, std::int32_t y)
{
    // The rubber band goes before the selection is drawn or a message box opens.
    pw_band(app, false);
    Box box{g_pw.x, g_pw.y, x, y};
    // The corners may come in either order: a drag from (500,100) to (200,400) searches from 200
    // to 500 in x and from 100 to 400 in y.
    geo_box_normalize(&box);
    const int crossing = app->session->select_mode & kPwCrossing;
    if (pick_add_area(app, box.minx, box.maxy, box.maxx, box.miny, crossing, g_pw.filter, app->selection) > 0)
        sel_apply_current(app, 4, 0);
    else
        pw_nothing_found(app);
    g_pw.sub_state = 1;
    // Read from the whole selection, not from this window's result: an empty window after a
    // successful one still leaves something to run on.
    g_pw.run_hint = !pw_selection_empty(app);
}

void pw_prompt(AppState* app, const char* prefix)
{
    char text[160];
    str_copy_n(text, prefix ? prefix : "", sizeof text);
    str_append_n(text, "Window]", sizeof text);
    if (g_pw.sub_state == 1) {
        str_append_n(text, " Enter first corner...", sizeof text);
        if (g_pw.run_hint)
            str_append_n(text, " <Right Button = Run>", sizeof text);
    } else {
        str_append_n(text, " Enter second corner...", sizeof text);
    }
    ui_status_message(app, text);
}

}  // namespace

void pad_window_toolbar(AppState* app)
{
    ui_toolbar_clear(app);
    ui_toolbar_add_tab(app, 2, 0.5833);
    ui_toolbar_add(app, kPwFilterButton);
    ui_toolbar_arrange(app);
}

int pad_window_select(AppState* app, int x, int y, int event, const char* prefix, const PadWindowExclude* dcodes,
                      const PadWindowExclude* layers)
{
    CommandState* c = app->command;
    g_pw.dcodes = dcodes;
    g_pw.layers = layers;
    int result = kPadWindowSelecting;
    switch (event) {
    case kEventStart:
        c->done = 0;
        app->session->filter_texts[0][0] = '\0';
        edit_filter_free(app, g_pw.filter);
        g_pw.filter = edit_filter_new(app);
        pw_filter_setup(app);
        // Read before the snap is forced on below, since pad_window_end puts this value back.
        g_pw.saved_snap = app_snap_object_on(app);
        app_snap_object_set(app, 1);
        edit_mode_group_on(app);
        g_pw.run_hint = false;
        g_pw.sub_state = 1;
        pad_window_toolbar(app);
        break;
    case kEventPoint:
        if (g_pw.sub_state == 1) {
            g_pw.x = x;
            g_pw.y = y;
            g_pw.sub_state = 2;
            pw_band(app, true);
        } else {
            pw_second_corner(app, x, y);
        }
        break;
    case kEventEnd:
        pad_window_end(app);
        // Returns at once: the step is marked done and its filter is gone, so no prompt may
        // follow.
        return kPadWindowEnded;
    case kEventSuspend:
        pw_band(app, false);
        return kPadWindowSelecting;
    case kEventBack:
        // The right button has three meanings: it drops a pending first corner, ends the step when
        // nothing is selected, or else asks the caller to run.
        if (g_pw.sub_state == 2) {
            g_pw.sub_state = 1;
            pw_band(app, false);
        } else if (pw_selection_empty(app)) {
            pad_window_end(app);
            return kPadWindowEnded;
        } else {
            // Nothing is cleaned up here, because the caller still needs the selection. It calls
            // pad_window_end after its work.
            result = kPadWindowRun;
        }
        break;
    case kEventResume:
        // The layers may have changed while the step was suspended, so the filter is built again.
        // The band returns only if a first corner is still waiting.
        pw_filter_setup(app);
        pad_window_toolbar(app);
        pw_band(app, g_pw.sub_state == 2);
        break;
    default:
        break;
    }
    if (!c->done)
        pw_prompt(app, prefix);
    return result;
}

int pad_window_end(AppState* app)
{
    if (!pw_selection_empty(app)) {
        // The items are redrawn while the list still names them; after the clear there would be
        // nothing left to draw from.
        draw_ref_list(app, app->selection, 0);
        edit_sel_clear(app, 1);
    }
    app->command->done = 1;
    app->session->filter_texts[0][0] = '\0';
    edit_filter_free(app, g_pw.filter);
    g_pw.filter = nullptr;
    edit_group_mode_off(app);
    app_snap_object_set(app, g_pw.saved_snap);
    ui_toolbar_build(app);
    pw_band(app, false);
    return 0;
}
