// The Cap editor's line changes: the line frame of Change Width, Endcap and
// Polarity (picks gather until the right button opens LINE_DLG), the
// EdCap_ macro commands that set the current attribute and apply it to the
// selected drawn items under one undo step, and the Line Style dialog that
// posts the drawing attributes' own setters.
#include <initializer_list>

#include "display/draw/mode_draw.h"
#include "edit/change/chg_common.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/plat.h"

using namespace plat;

namespace {

// Events come in through cmd_cap_change_property, and cl_event gathers the picks in app->selection
// under the filter held in g_cl. The right button runs the dialog, where OK changes no item
// directly: cl_ok posts the chosen value as a command, and cl_event then posts 10282 with the
// mode. mc_edcap_set writes a value to app->attr and mc_edcap_end copies one property from there
// to the selected items, so the value must be set before the end step.
constexpr int kClWidth = 2500, kClPositive = 2501, kClRound = 2502, kClWidthLabel = 2503, kClUnit = 2504;
constexpr int kClOk = 1998, kClCancel = 1999;
// Both bits have the same place in DrawAttr::flags and Item::flags, so mc_edcap_end can copy them
// by mask. Polarity is stored inverted: a set bit means negative, while the dialog asks for
// positive.
constexpr int kClNegative = 0x02, kClRoundCap = 0x80;
constexpr std::uint8_t kClWindow = 0x80, kClMultiple = 0x40;

// The running line command: one at a time.
struct ClFrame {
    // Owned here: made at kEventStart, freed and nulled in cl_end.
    SelectionFilter* filter = nullptr;
    // The select_mode bits as last seen, so that a resume can tell whether they changed while the
    // command was suspended.
    bool window_bit = false, multiple_bit = false;
    ChgWindow window;
};
ClFrame g_cl;

bool cl_window(AppState* app) { return (app->session->select_mode & kClWindow) != 0; }
bool cl_multiple(AppState* app) { return (app->session->select_mode & kClMultiple) != 0; }

// The call for all kinds lays the base and the later ones overwrite single kinds, so the order
// counts. Mode 3 gets the fewest overrides, mode 2 the most.
void cl_filter_setup(AppState* app, SelectionFilter* f, int mode)
{
    edit_filter_range_reset(f);
    edit_filter_layers_from_display(app, f);
    edit_filter_set_all_kinds(app, f, 0);
    edit_filter_set_kind(app, f, 11, 1);
    for (int k : {16, 15})
        edit_filter_set_kind(app, f, k, 0);
    if (mode == 2)
        edit_filter_set_kind(app, f, 4, 0);
    if (mode == 1 || mode == 2)
        for (int k : {5, 7, 2, 3})
            edit_filter_set_kind(app, f, k, 0);
}

void cl_prompt(AppState* app, int mode)
{
    static const char* const kWhat[][2] = {{"Width", "Line/Arc"}, {"EndCap", "Line"}, {"Polarity", "Object"}};
    const char* const* w = kWhat[mode >= 1 && mode <= 3 ? mode - 1 : 0];
    char text[120];
    switch (app->command->sub_state) {
    case 2:
        str_format(text, sizeof text, "CHANGE %s: Select 1st Corner of Window...", w[0]);
        break;
    case 3:
        str_format(text, sizeof text, "CHANGE %s: Select 2nd Corner of Window...", w[0]);
        break;
    default:
        str_format(text, sizeof text, "CHANGE %s: Select %s...", w[0], w[1]);
        break;
    }
    ui_status_message(app, text);
}

void cl_band(AppState* app, bool on) { chg_band(app, &g_cl.window, on); }

void cl_end(AppState* app)
{
    // The redraw needs the refs, so it comes before the selection is cleared.
    draw_ref_list(app, app->selection, 0);
    edit_sel_clear(app, 1);
    cl_band(app, false);
    edit_mode_multiple_off(app);
    edit_group_mode_off(app);
    app->command->done = 1;
    edit_filter_free(app, g_cl.filter);
    g_cl.filter = nullptr;
    ui_toolbar_build(app);
}

// Without multiple mode the old pick is dropped before the new search, so a click that finds
// nothing leaves the selection empty. With it, the picks add up.
void cl_pick(AppState* app, std::int32_t x, std::int32_t y)
{
    const bool multiple = cl_multiple(app);
    if (!multiple) {
        draw_ref_list(app, app->selection, 0);
        edit_sel_clear(app, 1);
    }
    ItemRef* last_before = app->selection ? static_cast<ItemRef*>(app->selection->last) : nullptr;
    if (!chg_pick_near(app, x, y, 1, g_cl.filter))
        return;
    if (!multiple) {
        draw_ref_list(app, app->selection, 4);
        return;
    }
    edit_sel_purge_dropped(app);
    // The purge may have removed the remembered tail. With A, B, C held and D added, the loop
    // draws D alone; had C been purged, it would start over at A.
    if (last_before && !ref_list_find(app->selection, last_before))
        last_before = nullptr;
    for (ItemRef* r = last_before ? last_before->next : static_cast<ItemRef*>(app->selection->first); r; r = r->next)
        draw_ref(app, r, 4);
}

void cl_event(AppState* app, int x, int y, int event, int mode)
{
    CommandState* c = app->command;
    switch (event) {
    case kEventStart:
        c->done = 0;
        ui_toolbar_clear(app);
        edit_sel_clear(app, 1);
        g_cl.window_bit = cl_window(app);
        g_cl.multiple_bit = cl_multiple(app);
        c->sub_state = g_cl.window_bit ? 2 : 1;
        edit_filter_free(app, g_cl.filter);
        g_cl.filter = edit_filter_new(app);
        cl_filter_setup(app, g_cl.filter, mode);
        break;
    case kEventPoint:
        if (c->sub_state == 1) {
            cl_pick(app, x, y);
        } else {
            chg_window_point(app, &g_cl.window, x, y, g_cl.filter);
        }
        break;
    case kEventBack:
        // Back at the second corner cancels just the corner: the picks stay and the command goes
        // on.
        if (c->sub_state == 3) {
            c->sub_state = 2;
            cl_band(app, false);
            break;
        }
        if (!app->selection || !app->selection->first) {
            cl_end(app);
            break;
        }
        // A running macro gets neither dialog nor posts here. Otherwise cl_ok has already posted
        // the value by the time 10282 goes out; a cancelled dialog posts 10281 instead.
        if (!c->macro_running) {
            if (chg_line_dialog(app, mode))
                cmd_macro_post(app, 10282, mode, 0, 0, 0, 0, nullptr);
            else
                cmd_macro_post(app, 10281, 0, 0, 0, 0, 0, nullptr);
        }
        break;
    case kEventEnd:
        cl_end(app);
        break;
    // Only the rubber band goes; selection, filter and sub-state stay for the resume.
    case kEventSuspend:
        cl_band(app, false);
        break;
    case kEventResume:
        // A changed select mode restarts at the first corner or at single picks. If it is
        // unchanged, sub-state 3 survives and cmd_cap_change_property turns the band on again.
        if (cl_window(app) != g_cl.window_bit || cl_multiple(app) != g_cl.multiple_bit) {
            g_cl.window_bit = cl_window(app);
            g_cl.multiple_bit = cl_multiple(app);
            c->sub_state = g_cl.window_bit ? 2 : 1;
        }
        cl_filter_setup(app, g_cl.filter, mode);
        break;
    default:
        break;
    }
}

// ---- LINE_DLG ----------------------------------------------------------------------

struct ClDialog {
    AppState* app;
    int mode;  // 1..3 a change, 0 the Line Style settings
    DrawAttr shown;
};

// Flips the box by hand; the controls must not be of the automatic kind, which would flip a second
// time.
void cl_toggle(HWND dlg, int id)
{
    CheckDlgButton(dlg, id, IsDlgButtonChecked(dlg, id) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
}

void cl_init(HWND dlg, ClDialog* d)
{
    static const char* const kCaptions[] = {"Line Style", "Change Width", "Change Endcap", "Change Polarity"};
    SetWindowText(dlg, kCaptions[d->mode]);
    CheckDlgButton(dlg, kClRound, (d->shown.flags & kClRoundCap) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, kClPositive, (d->shown.flags & kClNegative) ? BST_UNCHECKED : BST_CHECKED);
    SetDlgItemText(dlg, kClWidth, unit_format_db_cur_trimmed(d->app, d->shown.width));
    SetDlgItemText(dlg, kClUnit, unit_name_cur(d->app));
    auto disable = [&](std::initializer_list<int> ids) {
        for (int id : ids)
            EnableWindow(GetDlgItem(dlg, id), FALSE);
    };
    if (d->mode == 1)
        disable({kClRound, kClPositive});
    else if (d->mode == 2)
        disable({kClPositive, kClWidthLabel, kClWidth, kClUnit});
    else if (d->mode == 3)
        disable({kClRound, kClWidthLabel, kClWidth, kClUnit});
    ui_place_center(d->app, dlg);
}

// Line Style posts a flag only when it differs from app->attr. A change posts its flag regardless,
// since the picked items may differ from the current attribute.
void cl_ok(HWND dlg, ClDialog* d)
{
    AppState* app = d->app;
    char width[81] = "";
    GetDlgItemText(dlg, kClWidth, width, sizeof width);
    const bool positive = IsDlgButtonChecked(dlg, kClPositive) == BST_CHECKED;
    const bool round = IsDlgButtonChecked(dlg, kClRound) == BST_CHECKED;
    switch (d->mode) {
    case 0:
        if (width[0])
            cmd_macro_post(app, 10150, unit_parse_to_db_cur(app, width), 0, 0, 0, 0, nullptr);
        // With flags 0x02 and the box ticked, positive is true and the negated test false, so
        // 10148 goes out with 0. It takes the bit's value, whereas 10280 takes 1 for positive.
        if (positive != !(app->attr->flags & kClNegative))
            cmd_macro_post(app, 10148, positive ? 0 : 2, 0, 0, 0, 0, nullptr);
        if (round != ((app->attr->flags & kClRoundCap) != 0))
            cmd_macro_post(app, 10149, round ? 128 : 0, 0, 0, 0, 0, nullptr);
        break;
    case 1:
        if (width[0])
            cmd_macro_post(app, 10278, unit_parse_to_db_cur(app, width), 0, 0, 0, 0, nullptr);
        break;
    case 2:
        cmd_macro_post(app, 10279, round ? 1 : 0, 0, 0, 0, 0, nullptr);
        break;
    default:
        cmd_macro_post(app, 10280, positive ? 1 : 0, 0, 0, 0, 0, nullptr);
        break;
    }
    ui_status_cursor_xy(app);
}

LRESULT cl_dialog_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        cl_init(dlg, reinterpret_cast<ClDialog*>(lp));
        return TRUE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    auto* d = reinterpret_cast<ClDialog*>(GetWindowLongPtr(dlg, DWLP_USER));
    switch (LOWORD(wp)) {
    case kClPositive:
    case kClRound:
        cl_toggle(dlg, LOWORD(wp));
        return TRUE;
    case IDOK:
        // Enter in a change dialog only moves the focus to OK
        if (d->mode != 0) {
            SetFocus(GetDlgItem(dlg, kClOk));
            return TRUE;
        }
        [[fallthrough]];
    case kClOk:
        cl_ok(dlg, d);
        EndDialog(dlg, 1);
        return TRUE;
    case kClCancel:
    case IDCANCEL:
        EndDialog(dlg, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

int cl_run_dialog(AppState* app, ClDialog* d)
{
    HINSTANCE instance = app->window ? app->window->instance : nullptr;
    return int(DialogBoxParam(instance, "LINE_DLG", app->window ? app->window->main : nullptr, cl_dialog_proc,
                              reinterpret_cast<LPARAM>(d)));
}

}  // namespace

// Shows the width and flags of the first picked item if that ref is of kind 1, otherwise the
// current attribute. Later picks have no influence.
int chg_line_dialog(AppState* app, int mode)
{
    ClDialog d{app, mode >= 1 && mode <= 3 ? mode : 1, *app->attr};
    auto* first = app->selection ? static_cast<ItemRef*>(app->selection->first) : nullptr;
    if (first && first->kind == 1 && ref_item(first)) {
        Item* item = ref_item(first);
        d.shown.flags = item->flags;
        d.shown.width = item->width;
    }
    return cl_run_dialog(app, &d);
}

int line_style_dialog(AppState* app)
{
    ui_status_message(app, "LINE: Select...");
    ClDialog d{app, 0, *app->attr};
    cl_run_dialog(app, &d);
    app->command->done = 1;
    ui_cursor_to_view_center(app);
    return 1;
}

int cmd_cap_settings_line(AppState* app) { return line_style_dialog(app); }

// Feedback is erased before the event and redrawn after it, so other drawing does not mix with it.
// A suspend has just removed the band, so it must not come back here.
int cmd_cap_change_property(AppState* app, int x, int y, int event, int mode)
{
    ui_feedback_erase(app);
    cl_event(app, x, y, event, mode);
    if (!app->command->done && event != kEventSuspend && event != kEventEnd) {
        if (app->command->sub_state == 3)
            cl_band(app, true);
        cl_prompt(app, mode);
    }
    ui_feedback_redraw(app);
    return 1;
}

// Changes the current attribute alone, no item. With flags 0x82, field 3 and value 1 clear the
// negative bit and leave 0x80; an unknown field returns 0 and changes nothing.
int mc_edcap_set(AppState* app, int field, int value)
{
    DrawAttr* a = app->attr;
    switch (field) {
    case 1:
        a->width = value;
        break;
    case 2:
        a->flags = value ? (a->flags | kClRoundCap) : (a->flags & ~kClRoundCap);
        break;
    case 3:
        a->flags = value ? (a->flags & ~kClNegative) : (a->flags | kClNegative);
        break;
    default:
        return 0;
    }
    return 1;
}

// A mode outside 1..3 is the cancel path: the selection is redrawn and cleared, with no undo step
// and no modified mark.
int mc_edcap_end(AppState* app, int mode)
{
    if (mode < 1 || mode > 3) {
        draw_ref_list(app, app->selection, 0);
        edit_sel_clear(app, 1);
        return 1;
    }
    const DrawAttr current = *app->attr;
    undo_begin_step(app);
    draw_ref_list(app, app->selection, 6);
    for (auto* r = app->selection ? static_cast<ItemRef*>(app->selection->first) : nullptr; r; r = r->next) {
        Item* item = r->kind == 1 ? ref_item(r) : nullptr;
        if (!item)
            continue;
        // Recorded before the write, so that the journal gets the old values.
        undo_record_attr(app, item);
        // The flag modes replace one bit and keep the rest: item flags 0x03 with a current 0x80
        // become 0x83 in mode 2 and 0x01 in mode 3.
        if (mode == 1)
            item->width = current.width;
        else if (mode == 2)
            item->flags = std::uint8_t((item->flags & ~kClRoundCap) | (current.flags & kClRoundCap));
        else
            item->flags = std::uint8_t((item->flags & ~kClNegative) | (current.flags & kClNegative));
    }
    draw_ref_list(app, app->selection, 0);
    edit_sel_clear(app, 1);
    app_mark_modified(app);
    return 1;
}
