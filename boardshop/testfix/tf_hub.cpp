// The bed-of-nails configuration hub (TF_CONFIG), the drill rule dialog
// (TFDRLRULE_DLG) and the command toolbar's fixture actions, each run with
// its active toolbar code in the window state.
#include <cstring>
#include <string>

#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "nced/nced.h"
#include "plat/controls.h"
#include "plat/msgbox.h"
#include "plat/plat.h"
#include "testfix/testfix.h"

using namespace plat;

namespace {

constexpr int kHbMinOversize = 10680;  // "bn_set_mindrloversize@"
constexpr int kHbMaxOversize = 10681;  // "bn_set_maxdrloversize@"
constexpr int kHbPltLyrInit = 10662;   // "bn_pltlyr_init@"
// The value of current_editor for which tf_toolbar_command picks another code for test point
// generation.
constexpr int kHbFlyingProbeEditor = 3;

// The dialog procedures take their app from here, so it must be set before DialogBoxParam. Both
// dialogs share it, and the rule dialog opened from TF_CONFIG sets the same app again.
AppState* g_hb_app = nullptr;

HWND hb_main(AppState* app) { return app && app->window ? app->window->main : nullptr; }

// ---- TF_CONFIG ----

LRESULT hb_config_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    AppState* app = g_hb_app;
    switch (msg) {
    case WM_INITDIALOG:
        // The list itself may be null, hence the check before its first entry. The marks are set
        // only when the dialog opens and do not follow later changes.
        if (tf_fixture_probes(tf_top_fixture(app)) && tf_fixture_probes(tf_top_fixture(app))->first)
            SetDlgItemText(dlg, 108, "Yes");
        if (tf_fixture_probes(tf_bottom_fixture(app)) && tf_fixture_probes(tf_bottom_fixture(app))->first)
            SetDlgItemText(dlg, 109, "Yes");
        ui_window_center(dlg);
        return 1;
    case WM_COMMAND: {
        FixtureRule* rule = tf_rule_of(app);
        switch (LOWORD(wp)) {
        case 101: tf_plate_dialog(dlg, tf_top_fixture(app), "Top Fixture"); break;
        case 102: tf_plate_dialog(dlg, tf_bottom_fixture(app), "Bottom Fixture"); break;
        case 103: tf_defs_dialog(dlg, tf_rule_probe_defs(rule), 2); break;
        case 104: {
            ListHead* defs = tf_rule_stiffener_defs(rule);
            tf_defs_dialog(dlg, defs, 1);
            // Every definition in the stiffener list is forced to type 4 after the dialog,
            // including any added there. The dialog's result is not asked, so this happens however
            // it was closed.
            for (auto* d = defs ? static_cast<ProbeDef*>(defs->first) : nullptr; d; d = d->next)
                d->type = 4;
            break;
        }
        case 110: cmd_nc_tool_table_dialog(app, kTfDrillTableName); break;
        case 111: tf_drill_rule_dialog(app, dlg); break;
        case 105:
            // The dialog stays open while a file dialog is up; the command still counts as
            // handled.
            if (app->window && app->window->file_dialog_open)
                break;
            undo_clear_current(app);
            // Closing passes 0, so tf_config_dialog returns 0 here too; tf_config does not use
            // that result.
            EndDialog(dlg, 0);
            break;
        default: break;
        }
        return 1;
    }
    default:
        return 0;
    }
}

// ---- TFDRLRULE_DLG ----

bool hb_number_text(const std::string& text)
{
    // An empty field is refused, since the loop below would otherwise accept it.
    if (text.empty())
        return false;
    // Digits and points only: ".5" passes, while "-5" and "5 mil" are refused because of the sign,
    // the space and the letters.
    for (char c : text)
        if ((c < '0' || c > '9') && c != '.')
            return false;
    return true;
}

std::string hb_text(HWND dlg, int id)
{
    char text[64] = "";
    GetDlgItemText(dlg, id, text, sizeof text);
    return text;
}

// Posts both limits as macro commands, changed or not, then offers to delete drill data that was
// made with the old limits.
void hb_rule_ok(HWND dlg)
{
    AppState* app = g_hb_app;
    FixtureRule* rule = tf_rule_of(app);
    // Read before anything is posted, so that the comparison below is with the limits as they were
    // on entry.
    const std::int32_t min_before = tf_rule_min_oversize(rule);
    const std::int32_t max_before = tf_rule_max_oversize(rule);
    const std::int32_t min_now = unit_parse_to_db_cur(app, hb_text(dlg, 101).c_str());
    cmd_macro_post(app, kHbMinOversize, min_now, 0, 0, 0, 0, "");
    const std::int32_t max_now = unit_parse_to_db_cur(app, hb_text(dlg, 102).c_str());
    cmd_macro_post(app, kHbMaxOversize, max_now, 0, 0, 0, 0, "");
    Fixture* fixtures[2] = {tf_top_fixture(app), tf_bottom_fixture(app)};
    const bool drilled = tf_fixture_drilled(fixtures[0]) || tf_fixture_drilled(fixtures[1]);
    // The question comes last in the condition, so it is put only when a limit changed and at
    // least one fixture is drilled. On OK each drilled fixture gets its own command with its side.
    if ((min_now != min_before || max_now != max_before) && drilled &&
        ui_message_box_style(nullptr, "Do you want to delete all the drill data created!", "Warning!",
                             MB_OKCANCEL | MB_TASKMODAL) == IDOK)
        for (Fixture* f : fixtures)
            if (tf_fixture_drilled(f))
                cmd_macro_post(app, kHbPltLyrInit, f->side, 0, 0, 0, 0, "");
    // Ends with 1 whatever the answer was: declining keeps the drill data but does not take back
    // the new limits.
    EndDialog(dlg, 1);
}

LRESULT hb_rule_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    AppState* app = g_hb_app;
    FixtureRule* rule = tf_rule_of(app);
    switch (msg) {
    case WM_INITDIALOG:
        ui_window_center(dlg);
        SetDlgItemText(dlg, 103, unit_name_cur(app));
        SetDlgItemText(dlg, 104, unit_name_cur(app));
        SetDlgItemText(dlg, 101, unit_format_db_cur(app, tf_rule_min_oversize(rule)));
        SetDlgItemText(dlg, 102, unit_format_db_cur(app, tf_rule_max_oversize(rule)));
        return 1;
    case WM_COMMAND: {
        const int id = LOWORD(wp);
        // Checked on leaving the field. A text that is no number is replaced by the limit the rule
        // holds now, not by what was typed before.
        if ((id == 101 || id == 102) && HIWORD(wp) == EN_KILLFOCUS) {
            if (!hb_number_text(hb_text(dlg, id))) {
                MessageBeep(0);
                SetDlgItemText(dlg, id,
                               unit_format_db_cur(app, id == 101 ? tf_rule_min_oversize(rule)
                                                                 : tf_rule_max_oversize(rule)));
            }
        } else if (id == 105) {
            hb_rule_ok(dlg);
        } else if (id == 106 || id == IDCANCEL) {
            // Nothing has been posted by this point, so cancelling leaves the rule as it was.
            EndDialog(dlg, 0);
        }
        return 1;
    }
    default:
        return 0;
    }
}

// An action run with its toolbar code, the code back to 0 however it ends.
template <class Action>
int hb_with_code(AppState* app, int code, Action action)
{
    // Set before the action, so code that runs inside it can see which tool is active.
    ui_set_tool_code(app, code);
    const int result = action();
    // Goes to 0 and not to the earlier code, so an action nested in another would clear the outer
    // one's code.
    ui_set_tool_code(app, 0);
    return result;
}

}  // namespace

int tf_config_dialog(AppState* app)
{
    if (!app)
        return 0;
    g_hb_app = app;
    return DialogBoxParam(nullptr, "TF_CONFIG", hb_main(app), hb_config_proc, 0) == 1 ? 1 : 0;
}

// The owner comes from the caller, so TF_CONFIG can be the parent when it opens this dialog.
// Returns 1 only after OK.
int tf_drill_rule_dialog(AppState* app, HWND owner)
{
    if (!app)
        return 0;
    g_hb_app = app;
    return DialogBoxParam(nullptr, "TFDRLRULE_DLG", owner, hb_rule_proc, 0) == 1 ? 1 : 0;
}

// Redraws whatever the dialog returned, since the dialogs opened from it act at once and have no
// common cancel.
int tf_config(AppState* app)
{
    tf_config_dialog(app);
    ui_redraw_view(app);
    return 1;
}

int tf_generate_test_points(AppState* app) { return tp_create_cmd(app, tf_rule_of(app)); }

int tf_visibility(AppState* app)
{
    const int result = tf_view_all_dialog(app);
    ui_redraw_view(app);
    return result;
}

int tf_export(AppState* app) { return cmd_bn_export_choose(app); }

int fp_export(AppState* app) { return cmd_fp_export_choose(app); }

// Returns the action's own result. A control that is not listed returns 0 at once, without moving
// the focus or touching the tool code.
int tf_toolbar_command(AppState* app, int control)
{
    if (!app)
        return 0;
    int result = 0;
    switch (control) {
    case 1171: result = hb_with_code(app, 100000, [app] { return tf_config(app); }); break;
    case 1157:
    case 1172: {
        // Both controls run the same action; only the code differs, 100007 in editor 3 and 100001
        // in the others.
        const int code = app->current_editor == kHbFlyingProbeEditor ? 100007 : 100001;
        result = hb_with_code(app, code, [app] { return tf_generate_test_points(app); });
        break;
    }
    case 1173: result = hb_with_code(app, 100002, [app] { return tf_drop_pins(app); }); break;
    case 1174: result = hb_with_code(app, 100003, [app] { return tf_check(app); }); break;
    case 1175: result = hb_with_code(app, 100004, [app] { return tf_tool_drill(app); }); break;
    case 1177: result = hb_with_code(app, 100005, [app] { return tf_visibility(app); }); break;
    case 1178: result = hb_with_code(app, 100006, [app] { return tf_export(app); }); break;
    case 1158: result = hb_with_code(app, 100008, [app] { return fp_export(app); }); break;
    default: return 0;
    }
    ui_focus_main(app);
    return result;
}
