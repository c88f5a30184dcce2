// The Draw->Custom command: windows around data on the current layer are
// collected, and the right button posts the macro commands that make the
// CAP (add_draw2custom1@) and, when asked, define a D-code as it
// (edit_aperture_ex@). Its options dialog and D-code chooser.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "aperture/aperture.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "plat/plat.h"

using namespace plat;

namespace {

// Dialog controls.
constexpr int kDccName = 1000, kDccAssign = 1001, kDccDcode = 1002, kDccConvert = 1004, kDccOk = 1005,
              kDccCancel = 1006, kDccChooser = 1003;
// Both name buffers hold 33 bytes and GetDlgItemText is given that size, so up to 32 characters
// can be read. cap_name_usable refuses 32 or more, so the longest accepted name has 31.
constexpr int kDccNameMax = 32;
// Object kinds the window never picks.
constexpr int kDccSkippedKinds[] = {15, 16, 18, 19, 20, 21, 22, 31, 36};
constexpr int kDccGroupMode = 0x80;  // the session's group selection bit
constexpr int kDccGroupMenu = 350;

// Options kept for the program run.
struct DccOptions {
    // Used as a flag: nonzero also posts the D-code macro command after the one that makes the
    // CAP.
    int assign = 1;
    // Written on OK only while assign is on, so turning assign off keeps the earlier number.
    int dcode = 10;
    int convert = 0;
};
// Only a successful OK in dcc_options_proc changes these, so Cancel leaves the previous choices
// for the next run of the dialog.
DccOptions g_dcc;

// The command's pending first corner.
struct DccCommand {
    // 0 means no corner is pending, 1 means first is valid. The second click raises it to 2 for a
    // moment, and cmd_draw_to_custom then sets it back to 0.
    int clicks = 0;
    // Meaningful only while clicks is 1.
    DbPoint first{};
};
DccCommand g_dcc_cmd;

// Lives on the stack of dcc_create. The dialog reaches it through DWLP_USER, which works because
// DialogBoxParam does not return until the dialog has closed.
struct DccDialog {
    AppState* app;
    // Holds the default name from WM_INITDIALOG until OK replaces it with the accepted one; until
    // then it is the text restored after a bad entry.
    char name[kDccNameMax + 1];
    int dcode;
};

bool dcc_playing(AppState* app)
{
    return app && app->command && app->command->macro_running;
}

HWND dcc_owner(AppState* app)
{
    return app && app->window ? app->window->main : nullptr;
}

HINSTANCE dcc_instance(AppState* app)
{
    return app && app->window ? app->window->instance : nullptr;
}

// The control's text is the only store of the chosen number while the dialog is open; OK reads it
// back with atoi.
void dcc_show_dcode(HWND dlg, int dcode)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", dcode);
    SetDlgItemText(dlg, kDccDcode, text);
}

// ACChooseDlg: the D-code of an unassigned entry, or -1.
LRESULT dcc_choose_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        auto* app = reinterpret_cast<AppState*>(lp);
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        ui_place_center(app, dlg);
        ApertureTable* t = app->apertures;
        for (int i = 0; i < kApertureTableEntries; ++i) {
            // Only entries of type 29 are offered, listed as D-codes rather than table indexes, so
            // the text can be turned straight into the result.
            if (apt_type(apt_table_get(t, i)) != 29)
                continue;
            char text[16];
            std::snprintf(text, sizeof text, "%d", apt_dcode_of_index(i));
            SendDlgItemMessage(dlg, kDccChooser, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        }
        SendDlgItemMessage(dlg, kDccChooser, CB_SETCURSEL, 0, 0);
        return TRUE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    int id = LOWORD(wp);
    char text[32] = "";
    GetDlgItemText(dlg, kDccChooser, text, sizeof text);
    // Worked out before the message is sorted, because both the typing case and OK need it. The -1
    // makes the search cover the whole list, and the match must be on the full text: "2" is not
    // found when only "25" is listed.
    bool listed = SendDlgItemMessage(dlg, kDccChooser, CB_FINDSTRINGEXACT, WPARAM(-1),
                                     reinterpret_cast<LPARAM>(text)) != CB_ERR;
    // CBN_EDITCHANGE arrives after the edit text has changed, so the text read above is already
    // the new one.
    if (id == kDccChooser && HIWORD(wp) == CBN_EDITCHANGE) {
        if (!listed)
            MessageBeep(0);
        return TRUE;
    }
    if (id == kDccOk || id == IDOK) {
        // An unlisted number keeps the dialog open, so a positive result is one of the offered
        // D-codes.
        if (!listed) {
            MessageBeep(0);
            return TRUE;
        }
        EndDialog(dlg, std::atoi(text));
        return TRUE;
    }
    if (id == kDccCancel || id == IDCANCEL) {
        // The caller takes only results of 1 or more, so -1 leaves its displayed D-code alone.
        EndDialog(dlg, -1);
        return TRUE;
    }
    return FALSE;
}

LRESULT dcc_options_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        auto* st = reinterpret_cast<DccDialog*>(lp);
        // Must be stored during initialisation, since the WM_COMMAND branches take their state
        // from here.
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        ui_place_center(st->app, dlg);
        dc_default_name(st->app, st->name);
        SetDlgItemText(dlg, kDccName, st->name);
        CheckDlgButton(dlg, kDccAssign, g_dcc.assign ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dlg, kDccConvert, g_dcc.convert ? BST_CHECKED : BST_UNCHECKED);
        // A new suggestion is made at each opening; the number kept in g_dcc is not what the box
        // shows.
        st->dcode = apt_suggest_dcode(st->app);
        dcc_show_dcode(dlg, st->dcode);
        EnableWindow(GetDlgItem(dlg, kDccDcode), g_dcc.assign);
        return TRUE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    auto* st = reinterpret_cast<DccDialog*>(GetWindowLongPtr(dlg, DWLP_USER));
    int id = LOWORD(wp);
    int code = HIWORD(wp);
    char text[kDccNameMax + 8] = "";
    switch (id) {
    case kDccName:
        // On leaving the field an unusable name is replaced by the default one, so the user does
        // not go on with a name that OK would refuse.
        if (code == EN_KILLFOCUS) {
            GetDlgItemText(dlg, kDccName, text, kDccNameMax + 1);
            if (!cap_name_usable(st->app, text))
                SetDlgItemText(dlg, kDccName, st->name);
        }
        return TRUE;
    case kDccAssign:
        // The check is flipped by hand, which needs a non-automatic check box in the dialog
        // template; an automatic one would flip first and then be flipped back here.
        CheckDlgButton(dlg, kDccAssign, IsDlgButtonChecked(dlg, kDccAssign) ? BST_UNCHECKED : BST_CHECKED);
        // Reads the state after the flip, so the D-code control is enabled exactly when assign is
        // now checked.
        EnableWindow(GetDlgItem(dlg, kDccDcode), IsDlgButtonChecked(dlg, kDccAssign) == BST_CHECKED);
        return TRUE;
    case kDccConvert:
        CheckDlgButton(dlg, kDccConvert, IsDlgButtonChecked(dlg, kDccConvert) ? BST_UNCHECKED : BST_CHECKED);
        return TRUE;
    case kDccDcode: {
        LRESULT chosen = DialogBoxParam(dcc_instance(st->app), "ACChooseDlg", dlg, dcc_choose_proc,
                                        reinterpret_cast<LPARAM>(st->app));
        // Cancel gives -1, and a dialog that could not be opened gives 0 or -1, so the shown
        // D-code survives both.
        if (chosen >= 1)
            dcc_show_dcode(dlg, int(chosen));
        return TRUE;
    }
    case kDccOk:
    case IDOK:
        GetDlgItemText(dlg, kDccName, text, kDccNameMax + 1);
        // Checked again because Enter can trigger OK without the name field losing focus. An
        // unusable name leaves the dialog open and g_dcc untouched.
        if (!cap_name_usable(st->app, text))
            return TRUE;
        std::snprintf(st->name, sizeof st->name, "%s", text);
        g_dcc.assign = IsDlgButtonChecked(dlg, kDccAssign) == BST_CHECKED;
        g_dcc.convert = IsDlgButtonChecked(dlg, kDccConvert) == BST_CHECKED;
        if (g_dcc.assign) {
            GetDlgItemText(dlg, kDccDcode, text, sizeof text);
            g_dcc.dcode = std::atoi(text);
        }
        // 1 is the one result dcc_create accepts; any other value makes it drop the selection.
        EndDialog(dlg, 1);
        return TRUE;
    case kDccCancel:
    case IDCANCEL:
        EndDialog(dlg, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

void dcc_rubber_off(AppState* app)
{
    ui_feedback_set(app, 0, nullptr, nullptr);
}

// Undoes what event 0 set up and drops the pending corner and the selection. Runs on event 3 and
// when the right button finds nothing to convert.
void dcc_cleanup(AppState* app)
{
    if (app->session) {
        app->session->select_mode = std::uint8_t(app->session->select_mode & ~kDccGroupMode);
        ui_menu_uncheck(app, kDccGroupMenu);
    }
    dcc_rubber_off(app);
    g_dcc_cmd.clicks = 0;
    edit_sel_clear(app, 1);
    apt_toolbar_show_current(app);
}

void dcc_status(AppState* app)
{
    // A finished command must not write its prompt again, which is why the ending paths set done
    // before this is reached.
    if (!app->command || app->command->done)
        return;
    bool empty = !app->selection || !app->selection->first;
    ui_status_message(app, empty ? "Draw->Custom : Window around data to be converted..."
                                 : "Draw->Custom : Select another Window or press Rt.Btn. to create...");
}

// The right button: the size check and the options, then the macro commands.
void dcc_create(AppState* app)
{
    // With a corner pending, the right button only abandons that window. What earlier windows
    // collected stays selected, and a second press goes on to create.
    if (g_dcc_cmd.clicks == 1) {
        g_dcc_cmd.clicks = 0;
        dcc_rubber_off(app);
        return;
    }
    Box extents{};
    // Nothing with an extent is selected, so the right button ends the command.
    if (!dc_selection_extents(app, &extents, nullptr)) {
        dcc_cleanup(app);
        app->command->done = 1;
        return;
    }
    // During macro playback no question is asked and nothing is posted; the selection is left as
    // it is.
    if (dcc_playing(app))
        return;
    DccDialog st{app, "", g_dcc.dcode};
    // The size question comes first, and a refusal skips the options dialog. Either refusal clears
    // the selection but leaves done alone, so the user can window new data.
    if (!dc_size_ok(app, &extents) ||
        DialogBoxParam(dcc_instance(app), "AutobuildCustomDlg", dcc_owner(app), dcc_options_proc,
                       reinterpret_cast<LPARAM>(&st)) != 1) {
        edit_sel_clear(app, 1);
        return;
    }
    // Posted ahead of the D-code command, which refers to the CAP by this same name and so needs
    // it to exist.
    cmd_macro_post(app, 10709, g_dcc.convert, 0, 0, 0, 0, st.name);
    if (g_dcc.assign) {
        cmd_macro_post(app, 10900, g_dcc.dcode, 6, 0, 0, 0, st.name);
        apt_toolbar_show_current(app);
    }
}

}  // namespace

int dc_select_window(AppState* app, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    LayerRec* layer = app && app->attr ? app->attr->layer : nullptr;
    SelectionFilter* filter = edit_filter_new(app);
    if (!filter)
        return 0;
    // All kinds must be switched on before the exclusions; the other way round the exclusions
    // would be lost. The layers below follow the same pattern: all off, then the current one on.
    edit_filter_set_all_kinds(app, filter, 1);
    for (int kind : kDccSkippedKinds)
        edit_filter_set_kind(app, filter, kind, 0);
    edit_filter_reset_layers(app, filter, 0);
    edit_filter_set_layer(app, filter, layer, 1);
    ListHead found{};
    // The corners may come in any order and are passed as smaller x, larger y, larger x, smaller
    // y. Clicks at (30,8) and (5,20) give 5, 20, 30, 8.
    int n = pick_add_area(app, x1 < x2 ? x1 : x2, y1 > y2 ? y1 : y2, x1 < x2 ? x2 : x1, y1 > y2 ? y2 : y1, 1, filter,
                          &found);
    edit_filter_free(app, filter);
    // Moves each reference from the local list to the selection, leaving the local list empty.
    while (ItemRef* r = ref_list_pop(&found))
        edit_sel_add(app, r);
    if (n > 0)
        return n;
    const char* text = "No data found on active layer";
    if (dcc_playing(app))
        ui_message_box_timed_excl(app, text, "Draw->Custom Warning", 30);
    else
        ui_message_box_style(app, text, "Draw->Custom Warning", MB_OK | MB_ICONEXCLAMATION);
    return 0;
}

// Returns 0 only outside the main editor or without a command; unknown event numbers still return
// 1.
int cmd_draw_to_custom(AppState* app, int x, int y, int event)
{
    if (!app_in_main_editor(app) || !app->command)
        return 0;
    CommandState* cmd = app->command;
    switch (event) {
    case 0:
        if (app->session)
            app->session->select_mode = std::uint8_t(app->session->select_mode | kDccGroupMode);
        ui_menu_check(app, kDccGroupMenu);
        g_dcc_cmd.clicks = 0;
        cmd->done = 0;
        break;
    case 1:
        // Odd clicks store a corner and even clicks pick the window. The count then returns to 0,
        // so any number of windows can add to one selection.
        if (++g_dcc_cmd.clicks == 1) {
            g_dcc_cmd.first = DbPoint{x, y};
            std::int32_t first[2] = {x, y};
            ui_feedback_set(app, 2, first, nullptr);
        } else {
            dcc_rubber_off(app);
            dc_select_window(app, g_dcc_cmd.first.x, g_dcc_cmd.first.y, x, y);
            g_dcc_cmd.clicks = 0;
        }
        break;
    case 3:
        // Set before the status call below, which then stays silent.
        cmd->done = 1;
        dcc_cleanup(app);
        break;
    case 4:
        dcc_create(app);
        break;
    // Event 5 hides the rubber box but keeps the corner, so that event 6 can draw it again from
    // the stored point.
    case 5:
        dcc_rubber_off(app);
        break;
    case 6:
        if (g_dcc_cmd.clicks == 1) {
            std::int32_t first[2] = {g_dcc_cmd.first.x, g_dcc_cmd.first.y};
            ui_feedback_set(app, 2, first, nullptr);
        }
        break;
    default:
        break;
    }
    if (event != 5)
        dcc_status(app);
    return 1;
}
