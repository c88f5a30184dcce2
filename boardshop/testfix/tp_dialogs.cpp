// The Create Test Points command with its option dialog, the test point
// selection filter dialog (FILTER_DIALOG) with its D-code lists
// (TPFIL_DCODE_DIALOG), the two commands that delete all test points and
// the one that deletes all alignment pins.
// Every change the filter dialog makes goes through a macro command.
#include <cstring>
#include <string>

#include "checks/checks.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/msgbox.h"
#include "plat/plat.h"
#include "testfix/testfix.h"

namespace {

// Collects the user's choices in modal dialogs and turns most of them into posted macro commands,
// which carry out the edits. The dialog procedures get their data from the shared state td, so it
// has to be filled before a dialog opens. Creating points runs through the option dialog when
// points already exist, then the filter dialog, and then a fixed sequence of commands from
// clearing to the closing command. The delete commands ask for confirmation and post nothing when
// there is nothing to delete.
constexpr int kTdBedOfNails = 4;
constexpr int kTdTopMaskLayer = 11;
constexpr int kTdBottomMaskLayer = 12;
constexpr int kTdNcLayer = 21;
// macro commands
constexpr int kTdViewSetTestPt = 10514;
constexpr int kTdAlignClear = 10527;
constexpr int kTdDcodeFil = 10530;
constexpr int kTdGenFil = 10531;
constexpr int kTdSingleNetExtract = 10537;
constexpr int kTdSideFil = 10539;
constexpr int kTdMinSizeFil = 10540;
constexpr int kTdClear = 10542;
constexpr int kTdCreate = 10685;
constexpr int kTdStagger = 10686;
constexpr int kTdEndCreateFil = 10687;
constexpr int kTdStartCreateFil = 10756;
constexpr int kTdGenFilMinSize = 10824;

// the dialogs' state while one is open
struct TdState {
    AppState* app = nullptr;
    FixtureRule* rule = nullptr;
    // Set by the filter dialog just before it opens the nested dialog, which reads it both when
    // filling its fields and on OK.
    int dcode_type = 0;   // the type TPFIL_DCODE_DIALOG edits
    int recreate = 1;     // TEST_POINT_OPTION_DLG's choice
} td;

// the first control of each type's row, in the order OK posts them
struct TdRow {
    int type;
    // Each row relies on four consecutive control ids: first is the top check box, + 1 the bottom
    // one, + 2 the D-code button and + 3 the minimum size field. Renumbering one control breaks
    // the whole row.
    int first;
};
const TdRow kTdRows[] = {{1, kTpFilThTop}, {2, kTpFilSmtTop}, {3, kTpFilViaTop}, {4, kTpFilPadTop}};

std::string td_text(plat::HWND dlg, int id)
{
    // The buffer starts empty, so a call that writes nothing yields an empty string.
    char text[128] = "";
    plat::GetDlgItemText(dlg, id, text, sizeof text);
    return text;
}

bool td_checked(plat::HWND dlg, int id) { return plat::IsDlgButtonChecked(dlg, id) == plat::BST_CHECKED; }

bool td_enabled(plat::HWND dlg, int id) { return plat::IsWindowEnabled(plat::GetDlgItem(dlg, id)) != 0; }

void td_check(plat::HWND dlg, int id, bool on)
{
    plat::CheckDlgButton(dlg, id, on ? plat::BST_CHECKED : plat::BST_UNCHECKED);
}

void td_enable(plat::HWND dlg, int id, bool on) { plat::EnableWindow(plat::GetDlgItem(dlg, id), on ? 1 : 0); }

void td_show(plat::HWND dlg, int id, bool on) { plat::ShowWindow(plat::GetDlgItem(dlg, id), on ? plat::SW_SHOW : plat::SW_HIDE); }

bool td_number_text(const std::string& text)
{
    // Only the characters are checked, not the form of the number. Empty text, a sign or a space
    // is refused, while 12.5 passes.
    return !text.empty() && text.find_first_not_of("0123456789.") == std::string::npos;
}

// whether any net of the design has an object of the filter's type
bool td_design_has_type(AppState* app, int type)
{
    for (NetRec* net = net_first(app); net; net = net_next(net)) {
        switch (type) {
        case 3:
            if (net_vias(net) && net_vias(net)->first)
                return true;
            break;
        case 4:
            if (net_pads(net) && net_pads(net)->first)
                return true;
            break;
        default:
            for (void* r = net_pin_ref_first(net); r; r = net_pin_ref_next(r)) {
                CompPin* pin = net_pin_ref_pin(r);
                // Compares two yes/no answers: type 1 wants pins of kind 2 and type 2 wants the
                // others. For type 2 and a pin of another kind both sides are false, so they
                // match.
                if (pin && (pin_kind(pin) == 2) == (type == 1))
                    return true;
            }
            break;
        }
    }
    return false;
}

bool td_has_layer(AppState* app, int type) { return lyr_first_of_type(app->current_list, type) != nullptr; }

// ---- TPFIL_DCODE_DIALOG -------------------------------------------------------------------

plat::LRESULT td_dcode_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    switch (msg) {
    case plat::WM_INITDIALOG: {
        ui_window_center(dlg);
        const TestPointDcodeFilter* entry = tp_dfilter_find(&td.rule->dcode_filters, td.dcode_type);
        plat::SetDlgItemText(dlg, kTpDcBoth, entry ? entry->both : "");
        plat::SetDlgItemText(dlg, kTpDcTop, entry ? entry->top_only : "");
        plat::SetDlgItemText(dlg, kTpDcBottom, entry ? entry->bottom_only : "");
        return 1;
    }
    case plat::WM_COMMAND:
        switch (plat::LOWORD(wp)) {
        // The Enter key arrives as IDOK and here only moves the focus on; the dialog's real OK
        // button has its own id, so Enter in a field does not close it.
        case plat::IDOK:
            plat::SetFocus(plat::GetNextDlgTabItem(dlg, plat::GetFocus(), 0));
            return 1;
        case kTpDcOk:
            // The second argument names the list: 1 is top only, 2 is bottom only and 0 is both
            // sides. Nothing is posted before OK, so Cancel leaves the lists as they were.
            cmd_macro_post(td.app, kTdDcodeFil, td.dcode_type, 1, 0, 0, 0, td_text(dlg, kTpDcTop).c_str());
            cmd_macro_post(td.app, kTdDcodeFil, td.dcode_type, 2, 0, 0, 0, td_text(dlg, kTpDcBottom).c_str());
            cmd_macro_post(td.app, kTdDcodeFil, td.dcode_type, 0, 0, 0, 0, td_text(dlg, kTpDcBoth).c_str());
            plat::EndDialog(dlg, 1);
            return 1;
        case kTpDcCancel:
        case plat::IDCANCEL:
            plat::EndDialog(dlg, 0);
            return 1;
        default:
            return 1;
        }
    default:
        return 0;
    }
}

// ---- FILTER_DIALOG ------------------------------------------------------------------------

void td_filter_init(plat::HWND dlg)
{
    AppState* app = td.app;
    FixtureRule* rule = td.rule;
    const TestPointGenFilter& g = rule->gen_filter;
    for (const TdRow& row : kTdRows) {
        // A type the design does not contain has its row disabled and left blank. On OK such a row
        // reads as unchecked on both sides.
        const bool present = td_design_has_type(app, row.type);
        for (int k = 0; k < 4; ++k)
            td_enable(dlg, row.first + k, present);
        const TestPointDcodeFilter* entry = tp_dfilter_find(&rule->dcode_filters, row.type);
        if (!present || !entry)
            continue;
        td_check(dlg, row.first, entry->top != 0);
        td_check(dlg, row.first + 1, entry->bottom != 0);
        plat::SetDlgItemText(dlg, row.first + 3, unit_format_db_cur(app, entry->min_size));
    }
    plat::SetDlgItemText(dlg, kTpFilUnit, unit_name_cur(app));
    const bool top_mask = td_has_layer(app, kTdTopMaskLayer), bottom_mask = td_has_layer(app, kTdBottomMaskLayer);
    td_enable(dlg, kTpFilTopMask, top_mask);
    // A mask option shows as checked only if its layer exists, whatever the rule has stored.
    td_check(dlg, kTpFilTopMask, top_mask && g.apply_top_mask);
    td_enable(dlg, kTpFilBottomMask, bottom_mask);
    td_check(dlg, kTpFilBottomMask, bottom_mask && g.apply_bottom_mask);
    td_check(dlg, g.end_points_only ? kTpFilEndPoints : kTpFilAllPoints, true);
    td_check(dlg, kTpFilSingleNets, g.single_point_nets != 0);
    td_check(dlg, kTpFilTestAll, g.test_all_if_few != 0);
    // The option only matters together with end points only, as tc_create_for_net tests both
    // before its second pass. The radio buttons switch this control in the same way.
    td_enable(dlg, kTpFilTestAll, g.end_points_only != 0);
    // The drill offset looks for holes on layers of this type, so without one its controls are
    // disabled and stay blank.
    const bool nc = td_has_layer(app, kTdNcLayer);
    for (int id : {kTpFilOffset, kTpFilOffsetSize, kTpFilOffsetUnit})
        td_enable(dlg, id, nc);
    if (nc) {
        td_check(dlg, kTpFilOffset, g.offset != 0);
        plat::SetDlgItemText(dlg, kTpFilOffsetSize, unit_format_db_cur(app, g.offset_size));
        plat::SetDlgItemText(dlg, kTpFilOffsetUnit, unit_name_cur(app));
    }
    // Visibility is more than looks here: td_filter_ok later uses it to decide whether to store
    // the stagger values.
    const bool stagger = app->current_editor == kTdBedOfNails;
    for (int id : {kTpFilStagger, kTpFilStaggerDist, kTpFilStaggerUnit})
        td_show(dlg, id, stagger);
    if (stagger) {
        td_check(dlg, kTpFilStagger, rule->stagger.do_stagger != 0);
        plat::SetDlgItemText(dlg, kTpFilStaggerDist, unit_format_db_cur(app, rule->stagger.threshold));
        plat::SetDlgItemText(dlg, kTpFilStaggerUnit, unit_name_cur(app));
    }
}

bool td_is_min_size(int id)
{
    for (const TdRow& row : kTdRows)
        if (id == row.first + 3)
            return true;
    return false;
}

// Returns 0 for a control that is not a D-code button. Types start at 1, so the caller can use the
// result directly as a condition.
int td_row_type(int button)
{
    for (const TdRow& row : kTdRows)
        if (button == row.first + 2)
            return row.type;
    return 0;
}

bool td_any_type_selected(FixtureRule* rule)
{
    // Looks at the rule, not at the dialog's buttons, so it reports what has been stored there.
    // One side switched on in one entry is enough.
    for (auto* e = static_cast<TestPointDcodeFilter*>(rule->dcode_filters.first); e; e = e->next)
        if (e->top || e->bottom)
            return true;
    return false;
}

void td_filter_ok(plat::HWND dlg)
{
    AppState* app = td.app;
    // The field numbers say which general option the command sets, and on is reduced to 1 or 0 for
    // it.
    auto genfil = [&](int field, bool on) { cmd_macro_post(app, kTdGenFil, field, on ? 1 : 0, 0, 0, 0, ""); };
    // A disabled mask box counts as off even if it is checked.
    genfil(0, td_checked(dlg, kTpFilTopMask) && td_enabled(dlg, kTpFilTopMask));
    genfil(1, td_checked(dlg, kTpFilBottomMask) && td_enabled(dlg, kTpFilBottomMask));
    genfil(2, td_checked(dlg, kTpFilEndPoints));
    genfil(3, td_checked(dlg, kTpFilOffset));
    genfil(5, td_checked(dlg, kTpFilSingleNets));
    genfil(6, td_checked(dlg, kTpFilTestAll));
    cmd_macro_post(app, kTdGenFilMinSize, unit_parse_to_db_cur(app, td_text(dlg, kTpFilOffsetSize).c_str()), 0, 0, 0,
                   0, "");
    for (const TdRow& row : kTdRows) {
        // Side 0 is top and side 1 is bottom, matching the first two controls of the row.
        cmd_macro_post(app, kTdSideFil, row.type, 0, td_checked(dlg, row.first) ? 1 : 0, 0, 0, "");
        cmd_macro_post(app, kTdSideFil, row.type, 1, td_checked(dlg, row.first + 1) ? 1 : 0, 0, 0, "");
        // The field holds text in the current display unit; the command receives database units,
        // the reverse of the formatting in td_filter_init.
        cmd_macro_post(app, kTdMinSizeFil, row.type,
                       unit_parse_to_db_cur(app, td_text(dlg, row.first + 3).c_str()), 0, 0, 0, "");
    }
    // When hidden, these controls were never filled, and reading them would overwrite the stored
    // stagger settings with blank input. When visible, the two values are written straight into
    // the rule.
    if (plat::IsWindowVisible(plat::GetDlgItem(dlg, kTpFilStagger))) {
        td.rule->stagger.do_stagger = td_checked(dlg, kTpFilStagger) ? 1 : 0;
        td.rule->stagger.threshold = unit_parse_to_db_cur(app, td_text(dlg, kTpFilStaggerDist).c_str());
    }
    // This reads the rule, so it depends on the side commands posted above having been carried out
    // by now. On refusal the dialog stays open for a correction, but what was posted is not taken
    // back.
    if (!td_any_type_selected(td.rule)) {
        ui_message_box(app, "Please select object type(s) to be tested", "Error");
        return;
    }
    td.rule->filter_confirmed = 1;
    plat::EndDialog(dlg, 1);
}

plat::LRESULT td_filter_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    switch (msg) {
    case plat::WM_INITDIALOG:
        ui_window_center(dlg);
        td_filter_init(dlg);
        return 1;
    case plat::WM_COMMAND: {
        const int id = plat::LOWORD(wp);
        const int code = plat::HIWORD(wp);
        // Focus notifications arrive through the same message as button clicks and are handled
        // first, so leaving a field cannot fall through to the button handling below.
        if (code == plat::EN_KILLFOCUS) {
            const std::string text = td_text(dlg, id);
            if (td_is_min_size(id) && !td_number_text(text)) {
                plat::MessageBeep(0);
                ui_message_box(td.app, "Invalid Input for min size.", "");
                // A bad size, including an empty one, is replaced by a formatted zero and the
                // field gets the focus back. A bad stagger distance is only blanked, with a beep
                // and no message.
                plat::SetDlgItemText(dlg, id, unit_format_db_cur(td.app, 0));
                plat::SetFocus(plat::GetDlgItem(dlg, id));
            } else if (id == kTpFilStaggerDist && !td_number_text(text)) {
                plat::MessageBeep(0);
                plat::SetDlgItemText(dlg, id, "");
            }
            return 1;
        }
        if (id == kTpFilAllPoints || id == kTpFilEndPoints) {
            plat::CheckRadioButton(dlg, kTpFilAllPoints, kTpFilEndPoints, id);
            td_enable(dlg, kTpFilTestAll, id == kTpFilEndPoints);
        } else if (const int type = td_row_type(id)) {
            // The type has to be stored before the nested dialog opens. That dialog posts its
            // lists on its own OK, so cancelling the filter dialog afterwards does not undo them.
            td.dcode_type = type;
            plat::DialogBoxParam(nullptr, "TPFIL_DCODE_DIALOG", dlg, td_dcode_proc, 0);
        } else if (id == plat::IDOK) {
            plat::SetFocus(plat::GetNextDlgTabItem(dlg, plat::GetFocus(), 0));
        } else if (id == kTpFilOk) {
            td_filter_ok(dlg);
        } else if (id == kTpFilCancel || id == plat::IDCANCEL) {
            plat::EndDialog(dlg, 0);
        }
        return 1;
    }
    default:
        return 0;
    }
}

// ---- TEST_POINT_OPTION_DLG ----------------------------------------------------------------

plat::LRESULT td_option_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    switch (msg) {
    case plat::WM_INITDIALOG:
        ui_window_center(dlg);
        plat::CheckRadioButton(dlg, kTpOptRecreate, kTpOptAdd, kTpOptRecreate);
        return 1;
    case plat::WM_COMMAND:
        switch (plat::LOWORD(wp)) {
        case kTpOptRecreate:
        case kTpOptAdd:
            plat::CheckRadioButton(dlg, kTpOptRecreate, kTpOptAdd, plat::LOWORD(wp));
            return 1;
        case plat::IDOK:
            // The choice is stored only on OK; after Cancel the caller stops, so the old value
            // does not matter.
            td.recreate = td_checked(dlg, kTpOptRecreate) ? 1 : 0;
            plat::EndDialog(dlg, 1);
            return 1;
        case plat::IDCANCEL:
            plat::EndDialog(dlg, 0);
            return 1;
        default:
            return 1;
        }
    default:
        return 0;
    }
}

plat::HWND td_owner(AppState* app) { return app && app->window ? app->window->main : nullptr; }

// asks, then posts the commands; nothing without test points
int td_delete_all(AppState* app, const char* question, bool alignment_pins)
{
    if (!tp_any(app))
        return 0;
    // The box offers only OK and Cancel, so any answer other than Cancel goes ahead.
    if (ui_message_box_style(nullptr, question, "Confirmation - Delete",
                             plat::MB_OKCANCEL | plat::MB_TASKMODAL) == plat::IDCANCEL)
        return 0;
    cmd_macro_post(app, kTdClear, 0, 0, 0, 0, 0, "");
    if (alignment_pins)
        cmd_macro_post(app, kTdAlignClear, 0, 0, 0, 0, 0, "");
    ui_redraw_view(app);
    return 1;
}

}  // namespace

int tp_filter_dialog(AppState* app, plat::HWND owner, FixtureRule* rule)
{
    if (!app || !rule)
        return 0;
    td.app = app;
    td.rule = rule;
    const int result = int(plat::DialogBoxParam(nullptr, "FILTER_DIALOG", owner, td_filter_proc, 0));
    // Only 1 counts as confirmed; Cancel gives 0, and a dialog that could not be opened does not
    // give 1 either.
    if (result == 1)
        app_mark_modified(app);
    return result == 1 ? 1 : 0;
}

int tp_create_cmd(AppState* app, FixtureRule* rule)
{
    if (!app || !rule)
        return 0;
    // Paired with undo_pop_recording at the end, so nothing between the two may return early. This
    // is why a cancel is carried in go.
    undo_suspend_and_clear(app);
    td.app = app;
    td.rule = rule;
    td.recreate = 0;
    bool go = true;
    if (tp_any(app)) {
        // Existing points are the only reason to ask whether to recreate or add. Without them the
        // option dialog is skipped and recreate stays 0, as there is nothing to clear.
        td.recreate = 1;
        go = plat::DialogBoxParam(nullptr, "TEST_POINT_OPTION_DLG", td_owner(app), td_option_proc, 0) == 1;
    }
    if (go)
        go = tp_filter_dialog(app, td_owner(app), rule) == 1;
    if (go) {
        ui_status_message(app, "Creating Test Points...");
        // Clearing comes before creation because tc_create_one skips places that already hold a
        // matching point; old points left in the list would keep new ones from being made.
        if (td.recreate)
            cmd_macro_post(app, kTdClear, 0, 0, 0, 0, 0, "");
        // The rule is read after the filter dialog has closed, so the choices just confirmed
        // decide which commands follow.
        if (rule->gen_filter.single_point_nets)
            cmd_macro_post(app, kTdSingleNetExtract, 0, 0, 0, 0, 0, "");
        // The order of the posts matters: the start command precedes creation, staggering works on
        // points that already exist, and the end command comes last.
        cmd_macro_post(app, kTdStartCreateFil, 0, 0, 0, 0, 0, "");
        cmd_macro_post(app, kTdCreate, 0, 0, 0, 0, 0, "");
        if (rule->stagger.do_stagger && app->current_editor == kTdBedOfNails)
            cmd_macro_post(app, kTdStagger, 0, 0, 0, 0, 0, "");
        cmd_macro_post(app, kTdViewSetTestPt, 1, 0, 0, 0, 0, "");
        cmd_macro_post(app, kTdEndCreateFil, 0, 0, 0, 0, 0, "");
        ui_redraw_view(app);
        app_mark_modified(app);
        ui_status_message(app, msg_status_text(kMsgIdlePrompt));
    }
    undo_pop_recording();
    // Reports that the user confirmed and the commands were posted; it does not tell whether
    // creation ran to its end or made any points.
    return go ? 1 : 0;
}

// If the application has no rule, tp_create_cmd returns 0 before any dialog appears.
int cmd_fped_file_create_test_points(AppState* app) { return tp_create_cmd(app, tf_rule_of(app)); }

int cmd_fped_file_new(AppState* app)
{
    return td_delete_all(app, "Ok to delete all existing test points and alignment pins? Cancel to abort.", true);
}

int cmd_fped_edit_delete_all_test_points(AppState* app)
{
    return td_delete_all(app, "Ok to delete all existing test points? Cancel to abort.", false);
}

int cmd_fped_edit_delete_all_alignment_pins(AppState* app)
{
    // One pin found by any of the three lookups is enough to go on; with none the command ends
    // without asking.
    if (!align_pin_exists(app, 1, 1) && !align_pin_exists(app, 1, 2) && !align_pin_exists(app, 1, 3))
        return 0;
    if (ui_message_box_style(nullptr, "Ok to delete all existing alignment pins? Cancel to abort.",
                             "Confirmation - Delete", plat::MB_OKCANCEL | plat::MB_TASKMODAL) == plat::IDCANCEL)
        return 0;
    cmd_macro_post(app, kTdAlignClear, 0, 0, 0, 0, 0, "");
    return 1;
}
