// The View menu's commands (zoom, pan, window, fit, previous view, close-up,
// composite and film-box views, back side, rotation, redraw), the view
// modes (fill, transparency, negation) and the per-editor view options'
// setters. Works on the views of the SessionState and the view options of
// the Settings.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "aperture/aperture.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "frame/plat_all.h"
#include "model/model.h"
#include "tools/tools.h"

using namespace plat;

namespace {

constexpr int kMcViewBackside = 10480;  // "view_backside@"
constexpr int kMcViewRotate = 10487;    // "view_rotate@"
constexpr int kStatusViewChanged = 1;  // status message 1: the view changed
const char kNoAction[] = "No action taken";

bool vc_macro_plays(AppState* s)
{
    return s->command->macro_running != 0;
}

void vc_status_view(AppState* s)
{
    ui_status_message(s, msg_status_text(kStatusViewChanged));
}

void vc_prompt(AppState* s, const char* text)
{
    ui_status_message(s, text);
}

// The reference is to the session's own record, not a copy, and it stays with that editor even if
// current_editor changes afterwards.
EditorView& vc_view(AppState* s)
{
    return s->session->views[s->current_editor];
}

// The transparency stack: entries 1 to 8 and a count, for the program run.
int g_tp_stack[9];
// Index of the newest entry, not of the next free one: 0 means nothing is stacked, and entry 0 of
// the array is not used.
int g_tp_count;

// The window command's remembered values while it runs.
std::int32_t g_win_first[2];
// The editor's object_snap is kept here from the start event to the end event, while the setting
// itself is held at 0.
int g_win_snap;
std::uint8_t g_win_select_mode;

}  // namespace

// ---- graphics on while a view changes -----------------------------------------------------

void graphics_on_begin(AppState* s)
{
    Settings* st = s->settings;
    // One slot holds the saved state, so begin and end pairs must not be nested. A second begin
    // would save the 0 set just below, and the outer end would then leave graphics_off at 0
    // instead of restoring it.
    st->graphics_off_saved = st->graphics_off;
    if (st->graphics_off) {
        st->graphics_off = 0;
        ui_graphics_off_hide(s);
    }
}

// Puts back what graphics_on_begin saved, so it has to follow the redraw that the pair was opened
// for. Without a begin before it, it would bring back the state of some earlier save.
void graphics_on_end(AppState* s)
{
    Settings* st = s->settings;
    st->graphics_off = st->graphics_off_saved;
    if (st->graphics_off)
        ui_graphics_off_show(s);
}

// Size and centre changed by a command: the status text, the cursor at the
// new centre and the view drawn again.
static void vc_show_new_view(AppState* s, bool move_cursor)
{
    vc_status_view(s);
    // Zooms, window and close-up pass true here; pan passes false and leaves the cursor where it
    // is.
    if (move_cursor)
        ui_cursor_to_view_center(s);
    ui_redraw_view(s);
}

// ---- operations used by other parts --------------------------------------------------------

void view_window(AppState* s, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    // The old view must go on the history before anything changes, or the previous-view command
    // would bring back the new view.
    view_history_push(s);
    // The spans are taken in double and made positive, so the corners may come in either order and
    // a wide span does not overflow: -2000000000 and 2000000000 give a width of 4000000000.
    view_set_size(s, std::fabs(double(x1) - x2), std::fabs(double(y1) - y2), s->current_editor);
    // The sum is made in 64 bits because two large coordinates can exceed 32. The division drops
    // any fraction, so 1 and 4 give 2.
    view_set_center(s, std::int32_t((std::int64_t(x1) + x2) / 2), std::int32_t((std::int64_t(y1) + y2) / 2));
    vc_status_view(s);
    ui_redraw_view(s);
    ui_status_message(s, "");
}

void view_save(AppState* s, ViewRecord* out)
{
    const EditorView& v = vc_view(s);
    out->width = v.width;
    out->height = v.height;
    out->cx = v.cx;
    out->cy = v.cy;
}

// Applies a record filled by view_save to the current editor, whichever editor it was saved from.
// Unlike view_window it pushes nothing on the history.
void view_restore(AppState* s, const ViewRecord* saved)
{
    view_set_size(s, saved->width, saved->height, s->current_editor);
    view_set_center(s, saved->cx, saved->cy);
    vc_status_view(s);
    ui_redraw_view(s);
    ui_status_message(s, "");
}

// Returns 0 and leaves *out untouched when nothing is displayed, even with the film box on: the
// film box can widen extents but not supply them.
int view_displayed_extents(AppState* s, Box* out)
{
    Box b{};
    if (!sel_displayed_extents(s, &b))
        return 0;
    const Settings* st = s->settings;
    if (st->view_options[s->current_editor].film_box) {
        // film_box is ordered min x, max y, max x, min y. Data from 100 to 500 in x with a film
        // box from 0 to 800 gives 0 to 800.
        b.minx = std::min(b.minx, st->film_box[0]);
        b.maxy = std::max(b.maxy, st->film_box[1]);
        b.maxx = std::max(b.maxx, st->film_box[2]);
        b.miny = std::min(b.miny, st->film_box[3]);
    }
    *out = b;
    return 1;
}

// Fits the displayed data: 0 when there is none.
static int vc_fit_all(AppState* s)
{
    Box b{};
    if (!view_displayed_extents(s, &b))
        return 0;
    Settings* st = s->settings;
    // Double arithmetic keeps a very wide box from overflowing. With x from 0 to 1000 and y from 0
    // to 400 the centre is 500, 200 and the size 1050 by 420, a margin of 2.5 percent on each
    // side.
    double dx = double(b.maxx) - b.minx, dy = double(b.maxy) - b.miny;
    view_set_center(s, std::int32_t(b.minx + 0.5 * dx), std::int32_t(b.miny + 0.5 * dy));
    double w = 1.05 * dx, h = 1.05 * dy;
    // At a quarter turn the data's width lies along the view's height, so 1050 by 420 has to be
    // asked for as 420 by 1050.
    if (st->view_rotation == 90 || st->view_rotation == 270)
        std::swap(w, h);
    view_set_size(s, w, h, s->current_editor);
    vc_status_view(s);
    ui_cursor_to_view_center(s);
    ui_redraw_view(s);
    ui_status_cursor_xy(s);
    return 1;
}

// The result is that of vc_fit_all: 0 means nothing is displayed and the size and centre were left
// alone.
int view_all(AppState* s)
{
    view_history_push(s);
    return vc_fit_all(s);
}

// ---- menu and interactive commands ------------------------------------------------------------

int cmd_view_redraw(AppState* s, int, int, int)
{
    ui_feedback_erase(s);
    // While a macro plays, graphics that are switched off stay off, unless the running command is
    // itself number 400.
    bool on = !vc_macro_plays(s) || s->command->id == 400;
    if (on)
        graphics_on_begin(s);
    vc_status_view(s);
    ui_redraw_view(s);
    // view_set_rotation and mc_view_backside also come through here, so outside a macro they mark
    // the current command as done too.
    s->command->done = 1;
    if (on)
        graphics_on_end(s);
    return 1;
}

// Zoom in, zoom out and pan: each point changes the view; the command stays
// until it is ended.
static int vc_point_command(AppState* s, int x, int y, int event, int kind)
{
    static const char* const kPrompts[3] = {"VIEW IN: Enter new center location...",
                                            "VIEW OUT: Enter new center location...",
                                            "PAN: Enter new center location..."};
    CommandState* c = s->command;
    if (event == kEventStart)
        c->done = 0;
    // Back ends the command just as End does: each point is carried out at once, so no
    // half-entered input is left to step out of.
    if (event == kEventEnd || event == kEventBack) {
        c->done = 1;
        return 1;
    }
    if (event == kEventPoint) {
        ui_feedback_erase(s);
        // Each point pushes its own entry, so three zooms in a row take three steps back.
        view_history_push(s);
        graphics_on_begin(s);
        EditorView& v = vc_view(s);
        // Kind 0 halves both sides, kind 1 doubles them and kind 2 keeps them: a view 1000 wide
        // becomes 500, 2000 or stays 1000. For all three the point becomes the new centre.
        if (kind == 0)
            view_set_size(s, v.width / 2, v.height / 2, s->current_editor);
        else if (kind == 1)
            view_set_size(s, 2.0 * v.width, 2.0 * v.height, s->current_editor);  // refused at the limit
        view_set_center(s, x, y);
        vc_show_new_view(s, kind != 2);
        graphics_on_end(s);
        ui_feedback_redraw(s);
    }
    // Start and point events both end up at this prompt; a suspended command leaves the message
    // alone.
    if (!c->done && event != kEventSuspend)
        vc_prompt(s, kPrompts[kind]);
    return 1;
}

int cmd_view_zoomin(AppState* s, int x, int y, int event)
{
    return vc_point_command(s, x, y, event, 0);
}

int cmd_view_zoomout(AppState* s, int x, int y, int event)
{
    return vc_point_command(s, x, y, event, 1);
}

int cmd_view_pan(AppState* s, int x, int y, int event)
{
    return vc_point_command(s, x, y, event, 2);
}

// Sub-state 0 waits for the first corner and 1 for the second. A second corner leads back to 0, so
// windows can be picked one after another until the command ends. The snap and select mode saved
// at the start are put back only on the way out, so a new exit path must restore both.
int cmd_view_window(AppState* s, int x, int y, int event)
{
    CommandState* c = s->command;
    SessionState* ss = s->session;
    const int e = s->current_editor;
    switch (event) {
    case kEventStart:
        c->done = 0;
        c->sub_state = 0;
        g_win_snap = s->settings->object_snap[e];
        s->settings->object_snap[e] = 0;
        ui_feedback_set(s, 0, nullptr, nullptr);
        // Must be saved before the next line overwrites it; the block after the switch puts it
        // back once the command is done.
        g_win_select_mode = ss->select_mode;
        ss->select_mode = 128;
        ui_cursor_kind_update(s);
        break;
    case kEventPoint:
        if (c->sub_state == 0) {
            ui_feedback_erase(s);
            g_win_first[0] = x;
            g_win_first[1] = y;
            c->sub_state = 1;
            ui_feedback_set(s, 21, g_win_first, nullptr);
            ui_feedback_redraw(s);
        } else {
            ui_feedback_erase(s);
            double dx = double(x) - g_win_first[0], dy = double(y) - g_win_first[1];
            // Corners on one horizontal or vertical line enclose no area. The view and the history
            // then stay as they were, and the command asks for a first corner again.
            if (dx != 0 && dy != 0) {
                view_history_push(s);
                graphics_on_begin(s);
                view_set_size(s, dx, dy, e);
                view_set_center(s, std::int32_t((std::int64_t(x) + g_win_first[0]) / 2),
                                std::int32_t((std::int64_t(y) + g_win_first[1]) / 2));
                vc_show_new_view(s, true);
                graphics_on_end(s);
            }
            ui_feedback_set(s, 0, nullptr, nullptr);
            c->sub_state = 0;
        }
        break;
    case kEventBack:
        // With one corner entered, Back only forgets that corner. With none entered it falls
        // through and ends the command.
        if (c->sub_state == 1) {
            ui_feedback_erase(s);
            ui_feedback_set(s, 0, nullptr, nullptr);
            c->sub_state = 0;
            break;
        }
        [[fallthrough]];
    case kEventEnd:
        ui_feedback_erase(s);
        ui_feedback_set(s, 0, nullptr, nullptr);
        s->settings->object_snap[e] = g_win_snap;
        c->done = 1;
        break;
    case kEventResume:
        // Another command may have run since the suspend, so the select mode and, if a first
        // corner is held, its feedback are set up again.
        ss->select_mode = 128;
        if (c->sub_state == 1)
            ui_feedback_set(s, 21, g_win_first, nullptr);
        break;
    default:
        break;
    }
    if (c->done) {
        ss->select_mode = g_win_select_mode;
        ui_cursor_kind_update(s);
    } else if (event != kEventSuspend) {
        vc_prompt(s, c->sub_state == 0 ? "VIEW WINDOW: Enter first corner..." : "VIEW WINDOW: Enter Second corner...");
    }
    return 1;
}

int cmd_view_all(AppState* s, int, int, int)
{
    ui_feedback_erase(s);
    // The same rule as in cmd_view_redraw, with 405 as the command number that gets graphics even
    // in a macro.
    bool on = !vc_macro_plays(s) || s->command->id == 405;
    if (on)
        graphics_on_begin(s);
    view_all(s);
    s->command->done = 1;
    ui_cursor_refresh(s);
    ui_feedback_redraw(s);
    if (on)
        graphics_on_end(s);
    return 1;
}

int cmd_view_filmbox(AppState* s, int x, int y, int)
{
    ui_feedback_erase(s);
    graphics_on_begin(s);
    EditorViewOptions& o = s->settings->view_options[s->current_editor];
    o.film_box = !o.film_box;
    app_mark_modified(s);
    if (o.film_box)
        ui_menu_check(s, 411);
    else
        ui_menu_uncheck(s, 411);
    // The pair is closed before cmd_view_all because that function may open its own; nested, it
    // would overwrite the single saved state.
    graphics_on_end(s);
    cmd_view_all(s, x, y, 0);
    s->command->done = 1;
    return 1;
}

int cmd_view_composite(AppState* s, int, int, int)
{
    Settings* st = s->settings;
    CompositeList* list = comp_list(s);
    int first = list ? comp_first_number(list) : -1;
    // With no list, or no first number in it, there is nothing to show: the mode is forced off and
    // the menu item greyed instead of toggled.
    if (first < 0) {
        st->composite_view = 0;
        ui_menu_gray(s, 408);
        s->command->done = 1;
        return 1;
    }
    ui_feedback_erase(s);
    graphics_on_begin(s);
    st->composite_view = !st->composite_view;
    if (st->composite_view) {
        ui_menu_check(s, 408);
        Composite* cur = comp_find(list, st->composite_id);
        // The remembered composite may be gone or empty by now; the list's first number then takes
        // its place before the view is applied.
        if (!cur || comp_is_empty(cur))
            st->composite_id = first;
        comp_view_apply(s);
        // Entering composite view drops negation, and leaving composite view does not bring it
        // back.
        st->negate_layer = 0;
    } else {
        ui_menu_uncheck(s, 408);
        comp_view_end(s);
    }
    lyr_changed_notify(s);
    ui_title_update(s);
    vc_status_view(s);
    ui_redraw_view(s);
    s->command->done = 1;
    ui_feedback_redraw(s);
    graphics_on_end(s);
    return 1;
}

int cmd_view_previous(AppState* s, int, int, int)
{
    // A nonzero result means there was no view to go back to. On 0 this function sets no size or
    // centre itself and only has to show the view.
    if (view_history_pop(s)) {
        ui_message_box(s, "No previous view", kNoAction);
    } else {
        ui_feedback_erase(s);
        graphics_on_begin(s);
        vc_status_view(s);
        ui_cursor_to_view_center(s);
        ui_redraw_view(s);
        ui_status_cursor_xy(s);
        ui_feedback_redraw(s);
        graphics_on_end(s);
    }
    s->command->done = 1;
    return 1;
}

int cmd_view_close(AppState* s, int x, int y, int)
{
    ui_feedback_erase(s);
    view_history_push(s);
    graphics_on_begin(s);
    // Unlike the zooms, the new size does not depend on the present one, so repeating the command
    // at the same point changes nothing more.
    view_set_default_size(s);
    view_set_center(s, x, y);
    vc_show_new_view(s, true);
    graphics_on_end(s);
    s->command->done = 1;
    ui_feedback_redraw(s);
    return 1;
}

int cmd_view_backside(AppState* s, int, int, int)
{
    // The posted command carries the wanted state rather than a toggle, so carrying it out twice
    // still ends on the same side.
    cmd_macro_post(s, kMcViewBackside, !s->settings->view_mirror, 0, 0, 0, 0, nullptr);
    s->command->done = 1;
    return 1;
}

int cmd_view_rotate(AppState* s, int, int, int, int angle)
{
    // Nothing is posted for the angle already in force, but the command still finishes.
    if (angle != s->settings->view_rotation)
        cmd_macro_post(s, kMcViewRotate, angle, 0, 0, 0, 0, nullptr);
    s->command->done = 1;
    return 1;
}

// ---- view modes ---------------------------------------------------------------------------------

int view_set_rotation(AppState* s, int a1)
{
    // 64 bits: extreme macro values must not overflow the turn arithmetic.
    std::int64_t a = a1;
    // Adds just enough whole turns to land in 0 to 359: -90 gives (359 + 90) / 360 = 1 turn, so
    // 270, and -360 gives 0.
    if (a < 0)
        a += ((359 - a) / 360) * 360;
    // Takes off whole turns down to 1 to 360: 450 becomes 90, and 720 becomes 360, which the next
    // step maps to 0.
    if (a > 360)
        a -= ((a - 1) / 360) * 360;
    // Picks the nearest quarter turn, a tie going to the lower one: 45 gives 0, 46 gives 90, 315
    // gives 270 and 316 gives 0.
    int r = a <= 45 ? 0 : a <= 135 ? 90 : a <= 225 ? 180 : a <= 315 ? 270 : 0;
    if (r == s->settings->view_rotation)
        return 1;
    s->settings->view_rotation = r;
    // A playing macro gets the setting only; the turn shows at its next redraw.
    if (!vc_macro_plays(s))
        cmd_view_redraw(s, 0, 0, 0);
    return 1;
}

int mc_view_backside(AppState* s, int a1)
{
    s->settings->view_mirror = a1;
    // The table is told before the redraw below, so that drawing does not start from its state for
    // the other side.
    if (s->apertures)
        apt_table_view_changed(s->apertures);
    if (!vc_macro_plays(s))
        cmd_view_redraw(s, 0, 0, 0);
    return 1;
}

// Does not redraw, so the caller has to; cmd_view_mode_dialog does it after its dialog has closed
// with a change.
int mc_setvmfill(AppState* s, int a1)
{
    s->settings->fill_mode = a1;
    if (s->apertures)
        apt_table_view_changed(s->apertures);
    return 1;
}

// Returns 1 whether or not the request was granted, so read negate_layer afterwards for the
// outcome. Turning negation off is never refused; turning it on is tested against the top layer
// first and transparency second.
int view_set_negate(AppState* s, int on)
{
    Settings* st = s->settings;
    if (on == 0) {
        st->negate_layer = 0;
        return 1;
    }
    if (st->top_layer && st->top_layer == s->attr->layer) {
        ListHead* layers = s->current_list;
        // A first entry that differs from the last means at least two layers, and then the top
        // layer is refused. If it is the only layer, it stops being the top layer and the request
        // goes on to the transparency test.
        if (layers && layers->first && layers->first != layers->last) {
            ui_message_box(s, "Top Layer cannot be negated", kNoAction);
            on = 0;
        } else {
            st->top_layer = nullptr;
            lyr_bar_redraw(s);
        }
    }
    if (!st->transparent) {
        st->negate_layer = on;
    } else {
        ui_message_box(s, "Cannot negate with Transparency on", kNoAction);
        st->negate_layer = 0;
    }
    return 1;
}

int view_set_transparency(AppState* s, int on)
{
    Settings* st = s->settings;
    // Only switching on is refused. view_set_negate holds the other half of the rule, so these two
    // setters never leave both modes on.
    if (st->negate_layer && on) {
        ui_message_box(s, "Cannot use Transparency with negate on", kNoAction);
        return 1;
    }
    st->transparent = on;
    if (s->window->status_bar)
        InvalidateRect(GetDlgItem(s->window->status_bar, 1313), nullptr, TRUE);
    // InvalidateRect only marks the item for painting; handling messages here lets it be painted
    // before the function returns.
    ui_pump_messages(s);
    return 1;
}

// Saves the mode without changing it. A push at count 8 starts again at entry 1, which keeps the
// index inside the array but writes over the value saved there.
void view_transparency_push(AppState* s)
{
    if (g_tp_count > 7)
        g_tp_count = 0;
    ++g_tp_count;
    g_tp_stack[g_tp_count] = s->settings->transparent;
}

// Steps the count down and reads the entry above it: 3 becomes 2 and entry 3 is put back. At count
// 0 it stays at 0 and reads entry 1. The mode goes straight into the settings, without the
// negation test or status bar repaint of view_set_transparency.
void view_transparency_pop(AppState* s)
{
    int i = (g_tp_count ? g_tp_count : 1) - 1;
    g_tp_count = i;
    s->settings->transparent = g_tp_stack[i + 1];
}

int view_transparency_depth()
{
    return g_tp_count;
}

// ---- per-editor view options ------------------------------------------------------------------

namespace {

// Sets one option of the current editor, or of all eight.
void vc_set_option(AppState* s, std::int32_t EditorViewOptions::*field, int value, int all)
{
    Settings* st = s->settings;
    for (int e = 0; e < kEditorCount; ++e)
        if (all || e == s->current_editor)
            st->view_options[e].*field = value;
    app_mark_modified(s);
}

// The index which is 0 for top, 1 for bottom and 2 for thru, the order that the design file's
// lines use as well.
void vc_set_test_point(AppState* s, int which, int value, int all)
{
    Settings* st = s->settings;
    for (int e = 0; e < kEditorCount; ++e)
        if (all || e == s->current_editor)
            st->view_options[e].test_points[which] = value;
    app_mark_modified(s);
}

}  // namespace

// Unlike the option setters below, this one updates the title and redraws at once.
int mc_view_panel(AppState* s, int a1, int all)
{
    vc_set_option(s, &EditorViewOptions::circuit_images, a1, all);
    ui_feedback_erase(s);
    graphics_on_begin(s);
    ui_title_update(s);
    vc_status_view(s);
    ui_redraw_view(s);
    graphics_on_end(s);
    return 1;
}

int mc_view_setmrgedb(AppState* s, int a1, int all)
{
    vc_set_option(s, &EditorViewOptions::merged, a1, all);
    return 1;
}

int mc_view_setpartcentroid(AppState* s, int a1, int all)
{
    vc_set_option(s, &EditorViewOptions::centroids, a1, all);
    return 1;
}

int mc_view_minrepaint(AppState* s, int a1, int all)
{
    vc_set_option(s, &EditorViewOptions::min_repaint, a1, all);
    return 1;
}

int mc_view_setpstkmarker(AppState* s, int a1, int all)
{
    vc_set_option(s, &EditorViewOptions::padstack_marks, a1, all);
    return 1;
}

int mc_view_settoptestpt(AppState* s, int a1, int all)
{
    vc_set_test_point(s, 0, a1, all);
    return 1;
}

int mc_view_setbottestpt(AppState* s, int a1, int all)
{
    vc_set_test_point(s, 1, a1, all);
    return 1;
}

int mc_view_setthrutestpt(AppState* s, int a1, int all)
{
    vc_set_test_point(s, 2, a1, all);
    return 1;
}

// Sets top, bottom and thru together, for the current editor alone.
int mc_view_settestpt(AppState* s, int a1)
{
    EditorViewOptions& o = s->settings->view_options[s->current_editor];
    o.test_points[0] = o.test_points[1] = o.test_points[2] = a1;
    app_mark_modified(s);
    return 1;
}

int mc_view_setpartoutlinetop(AppState* s, int a1, int all)
{
    vc_set_option(s, &EditorViewOptions::outline_top, a1, all);
    return 1;
}

int mc_view_setpartoutlinebottom(AppState* s, int a1, int all)
{
    vc_set_option(s, &EditorViewOptions::outline_bottom, a1, all);
    return 1;
}

int mc_view_setpartoutline(AppState* s, int a1)
{
    EditorViewOptions& o = s->settings->view_options[s->current_editor];
    o.outline_top = o.outline_bottom = a1;
    app_mark_modified(s);
    return 1;
}

// Held once in the settings rather than per editor, so there is no flag for all editors.
int mc_view_nc_annotate_mill(AppState* s, int a1)
{
    s->settings->nc_annotate_mill = a1;
    app_mark_modified(s);
    return 1;
}

int mc_view_nc_annotate_drill(AppState* s, int a1)
{
    s->settings->nc_annotate_drill = a1;
    app_mark_modified(s);
    return 1;
}

// ---- getters ------------------------------------------------------------------------------

int view_backside_on(AppState* s)
{
    return s->settings->view_mirror;
}

// Changes the flag only: the aperture table is not told and nothing is redrawn, unlike
// mc_view_backside.
void view_backside_set(AppState* s, int on)
{
    s->settings->view_mirror = on;
}

int view_rotation(AppState* s)
{
    return s->settings->view_rotation;
}

int view_negate_on(AppState* s)
{
    return s->settings->negate_layer;
}

// The negated active layer as the layer code sees it.
int view_negate_top_on(AppState* s)
{
    return s->settings->negate_layer;
}

// Goes through the same refusals as view_set_negate, so the flag passed in may not be the one in
// force afterwards.
int view_negate_top_set(AppState* s, int flag)
{
    return view_set_negate(s, flag);
}

int view_tp_top_visible(AppState* s)
{
    return s->settings->view_options[s->current_editor].test_points[0];
}

int view_tp_bottom_visible(AppState* s)
{
    return s->settings->view_options[s->current_editor].test_points[1];
}

int view_tp_thru_visible(AppState* s)
{
    return s->settings->view_options[s->current_editor].test_points[2];
}
