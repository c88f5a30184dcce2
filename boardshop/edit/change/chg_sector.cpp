// Edit > Change > Sectorize: arcs and circles picked as in the change frame
// are replaced by line strings whose vertices lie on them. SECTORIZE_DLG sets
// the sectorization for the command's run and posts edit_sectorize@; the
// command puts the settings back when it ends.
#include <initializer_list>

#include "display/draw/mode_draw.h"
#include "edit/change/chg_common.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "checks/checks.h"
#include "tools/tools.h"

namespace {

// Bits of the session's select_mode. Both may be set together, and then window wins: 0xC0 puts the
// command in state 2 and prompts "[Window]".
constexpr std::uint8_t kCsWindow = 0x80, kCsMultiple = 0x40;

// The running command: one at a time.
struct CsFrame {
    // Allocated at start and freed by cs_end, and handed to both the single pick and the window
    // pick in between.
    SelectionFilter* filter = nullptr;
    int saved_snap = 0;
    std::int32_t saved_style = 0;
    double saved_angle = 0;
    // The modes as last seen, kept so that a resume can tell whether the user switched them
    // meanwhile.
    bool window_bit = false, multiple_bit = false;
    ChgWindow window;
};
CsFrame g_cs;

bool cs_window(AppState* app) { return (app->session->select_mode & kCsWindow) != 0; }
bool cs_multiple(AppState* app) { return (app->session->select_mode & kCsMultiple) != 0; }
// State 1 waits for a pick and state 2 for the first window corner; state 3, the second corner, is
// never entered from here.
void cs_reset_state(AppState* app) { app->command->sub_state = cs_window(app) ? 2 : 1; }

void cs_filter_setup(AppState* app, SelectionFilter* f)
{
    // The order counts: the call for all kinds comes first, and the single-kind calls after it
    // override what it set.
    edit_filter_range_reset(f);
    edit_filter_layers_from_display(app, f);
    edit_filter_set_all_kinds(app, f, 0);
    edit_filter_set_kind(app, f, 11, 1);
    edit_filter_set_kind(app, f, 35, 1);
    for (int k : {1, 2, 7, 5})
        edit_filter_set_kind(app, f, k, 0);
}

void cs_band(AppState* app, bool on) { chg_band(app, &g_cs.window, on); }

// Drawn before it is cleared, since the draw needs the references still in the selection.
void cs_clear(AppState* app)
{
    draw_ref_list(app, app->selection, 0);
    edit_sel_clear(app, 1);
}

// SECTORIZE_DLG posts the settings and edit_sectorize@; a cancel clears.
void cs_dialog(AppState* app)
{
    // On acceptance the selection is left alone, because mc_edit_sectorize takes its arcs and
    // circles from it.
    if (!sel_sectorize_dialog(app))
        cs_clear(app);
}

void cs_end(AppState* app)
{
    OutputOptions& o = app->settings->output;
    // Matches the saves made at kEventStart. Every way of finishing the command has to come
    // through here, or the dialog's settings, the snap mode and the pick modes would outlast it.
    o.sectorize = g_cs.saved_style;
    o.sect_angle = g_cs.saved_angle;
    cs_band(app, false);
    edit_xform_params_set(app, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    edit_mode_multiple_off(app);
    edit_group_mode_off(app);
    app_snap_object_set(app, g_cs.saved_snap);
    app->command->done = 1;
    edit_filter_free(app, g_cs.filter);
    // The pointer is nulled because the next start passes it to edit_filter_free again.
    g_cs.filter = nullptr;
}

void cs_pick(AppState* app, std::int32_t x, std::int32_t y)
{
    // Remembered before the pick so that a newly added reference can be told from an unchanged end
    // of the list.
    ItemRef* last = app->selection ? static_cast<ItemRef*>(app->selection->last) : nullptr;
    if (!chg_pick_near(app, x, y, app_snap_object_on(app), g_cs.filter))
        return;
    ItemRef* newest = static_cast<ItemRef*>(app->selection->last);
    if (cs_multiple(app)) {
        // A pick can also mark references as dropped. Those are purged, and only a pick that
        // appended a new last reference is drawn as selected.
        bool dropped = false;
        for (auto* r = static_cast<ItemRef*>(app->selection->first); r; r = r->next)
            dropped = dropped || r->drop;
        if (dropped)
            edit_sel_purge_dropped(app);
        else if (newest != last)
            draw_ref(app, newest, 4);
        return;
    }
    // In single mode one pick is enough, so the dialog opens at once; in multiple mode picks
    // gather until Back opens it.
    draw_ref(app, newest, 4);
    if (!app->command->macro_running)
        cs_dialog(app);
}

void cs_event(AppState* app, int x, int y, int event)
{
    CommandState* c = app->command;
    switch (event) {
    case kEventStart: {
        const OutputOptions& o = app->settings->output;
        // The settings are saved before anything else in the run, as the dialog may overwrite
        // them; cs_end puts these values back.
        g_cs.saved_style = o.sectorize;
        g_cs.saved_angle = o.sect_angle;
        c->done = 0;
        edit_xform_params_set(app, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        g_cs.saved_snap = app_snap_object_on(app);
        app_snap_object_set(app, 1);
        edit_sel_clear(app, 1);
        g_cs.window_bit = cs_window(app);
        g_cs.multiple_bit = cs_multiple(app);
        cs_reset_state(app);
        edit_filter_free(app, g_cs.filter);
        // The new filter replaces one a previous run may have left; on the first run the pointer
        // freed above is null.
        g_cs.filter = edit_filter_new(app);
        cs_filter_setup(app, g_cs.filter);
        break;
    }
    case kEventPoint:
        if (c->sub_state == 1) {
            cs_pick(app, x, y);
        } else {
            chg_window_point(app, &g_cs.window, x, y, g_cs.filter);
        }
        break;
    case kEventBack:
        // Back undoes one stage at a time: a started window returns to its first corner, a
        // selection opens the dialog, and only with neither of them does the command end.
        if (c->sub_state == 3) {
            c->sub_state = 2;
            cs_band(app, false);
        } else if (app->selection && app->selection->first) {
            if (!c->macro_running)
                cs_dialog(app);
            cs_reset_state(app);
        } else {
            cs_end(app);
        }
        break;
    case kEventEnd:
        // Unlike Back, which gets to cs_end only with an empty selection, End may come with
        // objects still selected, so they are redrawn and dropped first.
        cs_clear(app);
        cs_end(app);
        break;
    case kEventSuspend:
        cs_band(app, false);
        break;
    case kEventResume:
        // A changed mode restarts the pick; with unchanged modes sub_state is kept, so a window
        // waiting for its second corner carries on and cmd_change_sector draws its band again.
        if (cs_window(app) != g_cs.window_bit || cs_multiple(app) != g_cs.multiple_bit) {
            g_cs.window_bit = cs_window(app);
            g_cs.multiple_bit = cs_multiple(app);
            cs_reset_state(app);
        }
        // Run again on the same filter, because the displayed layers it copies may have changed
        // during the suspend.
        cs_filter_setup(app, g_cs.filter);
        break;
    default:
        break;
    }
}

void cs_prompt(AppState* app)
{
    char text[80];
    str_copy_n(text, cs_window(app) ? "SECTORIZE [Window]" : cs_multiple(app) ? "SECTORIZE [Multiple]"
                                                                              : "SECTORIZE [Single]",
               sizeof text);
    static const char* const kStates[] = {"", " Select Circle/Arc...", " Enter first corner...",
                                          " Enter second corner..."};
    const int s = app->command->sub_state;
    // A state outside 1 to 3 falls back to entry 0, the empty text, and never indexes past the
    // table.
    str_append_n(text, kStates[s >= 1 && s <= 3 ? s : 0], sizeof text);
    ui_status_message(app, text);
}

// The net whose item list that is, for the new item's index entry.
NetRec* cs_owner_net(AppState* app, ListHead* list)
{
    // Compares list addresses, not contents. A list that belongs to no net gives null, which is
    // passed on to itm_add_line as no owner.
    for (NetRec* n = net_first(app); n; n = net_next(n))
        if (net_items(n) == list)
            return n;
    return nullptr;
}

// The line string of an arc or circle added beside it; null for other items.
Item* cs_convert(AppState* app, ListHead* list, Item* item)
{
    const int kind = itm_kind(item);
    ListHead* points = nullptr;
    const double step = app->settings->output.sect_angle;
    if (kind == kItemCircle) {
        const ItemCircle& c = item->u.circle;
        // A circle goes in as an arc whose start and end are the same point: centre (100, 50) with
        // radius 20 starts and ends at (120, 50).
        points = sel_arc_to_points(c.cx + c.r, c.cy, c.cx + c.r, c.cy, c.cx, c.cy, step, 0, nullptr, 0);
    } else if (kind == kItemArc) {
        const ItemArc& a = item->u.arc;
        // The end point is worked out anew from the centre, the radius and the stored end, while
        // the start is used as stored.
        const DbPoint end = sel_point_toward(a.cx, a.cy, a.r, a.ex, a.ey);
        points = sel_arc_to_points(a.sx, a.sy, end.x, end.y, a.cx, a.cy, step, 0, nullptr, 0);
    }
    if (!points)
        return nullptr;
    // The line takes over layer, aperture, flags and width, and its group below, so that it stands
    // in for the original in everything but shape.
    const DrawAttr attr{item->layer, item->aperture, item->flags, item->width};
    Item* line = itm_add_line(app, list, points, &attr, cs_owner_net(app, list), 1);
    if (line)
        line->group = item->group;
    return line;
}

}  // namespace

int cmd_change_sector(AppState* app, int x, int y, int event)
{
    // Feedback is taken off before the event changes the drawing and put back last, so it is never
    // left over stale graphics.
    ui_feedback_erase(app);
    cs_event(app, x, y, event);
    // No band or prompt once the command is done, on End, or on a suspend, where the screen
    // belongs to whatever runs next.
    if (!app->command->done && event != kEventSuspend && event != kEventEnd) {
        if (app->command->sub_state == 3)
            cs_band(app, true);
        cs_prompt(app);
    }
    ui_feedback_redraw(app);
    return 1;
}

int mc_edit_sectorize(AppState* app)
{
    ListHead* selection = app->selection;
    draw_ref_list(app, selection, 6);
    if (!selection || !selection->first)
        return 0;
    // Begun before the first line is added, so that the additions and the removal of the originals
    // fall in one undo step.
    undo_begin_step(app);
    ListHead* converted = lst_new_counted();
    for (auto* r = static_cast<ItemRef*>(selection->first); r; r = r->next) {
        // Any other kind of reference leaves item null; list and line then follow as null, and the
        // single test below handles every unconverted case.
        Item* item = (r->kind == 1 || r->kind == 12) ? ref_item(r) : nullptr;
        ListHead* list = item ? ref_owner_list(r) : nullptr;
        Item* line = list ? cs_convert(app, list, item) : nullptr;
        if (!line) {
            // not an arc or circle: it stays, drawn as it was
            edit_sel_unhighlight(r);
            draw_ref(app, r, 0);
            continue;
        }
        // A temporary reference, made only because draw_ref takes references and not items; it is
        // released straight after drawing.
        ItemRef* shown = ref_make_item(list, line);
        draw_ref(app, shown, 0);
        ref_release(shown);
        // The list gets a copy because its references are released after the loop, while r still
        // belongs to the selection. Removal waits until then, so the loop never walks over deleted
        // items.
        ref_append_new(converted, ref_copy(r));
    }
    // only the converted arcs and circles go; other objects a macro selected stay
    sel_apply_list_plain(app, converted, 15, 4);
    ref_release_list(converted);
    lst_free_head(converted);
    edit_sel_clear(app, 0);
    app_mark_modified(app);
    return 1;
}
