// The adjacency distance dialogs of the flying-probe rules: the setup
// (FLYPROBE_ADJDIST_DLG) with the default distance and one line per layer,
// and the one-value editor of a line (FLYPROBE_EDIT_DLG). The setup works on
// a copy of the design's rule; its OK posts the rule's macro commands.
#include <cstdio>
#include <cstring>
#include <string>

#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/msgbox.h"
#include "plat/plat.h"
#include "testfix/testfix.h"

namespace {

// Posted by fpd_ok: the first with the distance alone, the second with the distance and a layer
// number counted from 0.
constexpr int kFpdSetDefAdj = 10620;
constexpr int kFpdSetLyrAdj = 10621;
constexpr const char* kFpdInvalid = "Invalid adjacency distantace.";

// The dialog procedures get no parameter of their own, so they find their data here. copy belongs
// to fp_adjdist_dialog and is valid only while the setup is open.
struct FpdSetup {
    AppState* app = nullptr;
    FpRule* copy = nullptr;
} fpd;

// the edit dialog's text in and out
std::string fpd_edit_text;

std::string fpd_text(plat::HWND dlg, int id)
{
    // Longer texts are cut to 127 characters.
    char text[128] = "";
    plat::GetDlgItemText(dlg, id, text, sizeof text);
    return text;
}

std::string fpd_distance_text(std::int32_t d) { return unit_format_db_cur(fpd.app, d); }

std::string fpd_line(LayerRec* layer, const std::string& distance)
{
    // The " - " is what fpd_edit_line and fpd_ok split the line at, so it has to change in all
    // three places together.
    char label[64] = "";
    lyr_label(layer, label);
    return std::string(label) + " - " + distance;
}

void fpd_fill_list(plat::HWND dlg)
{
    // Rebuilds each line from the copied rule. Values from the one-value editor live only in the
    // list's text, so a refill replaces them.
    plat::HWND list = plat::GetDlgItem(dlg, kFpAdjDlgList);
    plat::SendMessage(list, plat::LB_RESETCONTENT, 0, 0);
    for (LayerRec* l = lyr_first(fpd.app->current_list); l; l = lyr_next(l)) {
        const std::string line = fpd_line(l, fpd_distance_text(fp_layer_adj_distance(fpd.app, fpd.copy, l)));
        plat::SendMessage(list, plat::LB_ADDSTRING, 0, plat::LPARAM(line.c_str()));
    }
}

// A distance field left: 1 inch at most and more than 0, else the message
// and 25 mils put back. The value read, or 0 when refused.
std::int32_t fpd_check_field(plat::HWND dlg, int id)
{
    // The text is read in the current unit. Since an accepted value is at least 1, the result 0
    // can stand for a refusal.
    const std::int32_t v = unit_parse_to_db_cur(fpd.app, fpd_text(dlg, id).c_str());
    if (v >= 1 && v <= kFpMaxAdjDistance)
        return v;
    ui_message_box(fpd.app, kFpdInvalid, "Error");
    plat::SetDlgItemText(dlg, id, fpd_distance_text(kFpDefaultAdjDistance).c_str());
    return 0;
}

// ---- the one-value editor ---------------------------------------------------------------

bool fpd_digits_and_points(const std::string& text)
{
    // Looks at the characters only: "0.025" passes, while "-5", "1,5" and an empty text do not.
    return !text.empty() && text.find_first_not_of("0123456789.") == std::string::npos;
}

plat::LRESULT fpd_edit_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    switch (msg) {
    case plat::WM_INITDIALOG:
        ui_window_center(dlg);
        plat::SetDlgItemText(dlg, kFpEditDlgValue, fpd_edit_text.c_str());
        plat::SetDlgItemText(dlg, kFpEditDlgUnit, unit_name_cur(fpd.app));
        return 1;
    case plat::WM_COMMAND: {
        const int id = plat::LOWORD(wp);
        const int code = plat::HIWORD(wp);
        // The result is not needed here, because a refused value has already been replaced in the
        // field.
        if (id == kFpEditDlgValue && code == plat::EN_KILLFOCUS) {
            fpd_check_field(dlg, kFpEditDlgValue);
        } else if (id == plat::IDOK) {
            // Moving the focus to OK makes the field send EN_KILLFOCUS, which runs the range
            // check. Closing at once would take a value that had not been through it, so Enter
            // needs a second press.
            if (plat::GetFocus() == plat::GetDlgItem(dlg, kFpEditDlgValue)) {
                plat::SetFocus(plat::GetDlgItem(dlg, plat::IDOK));  // Enter moves on (and leaves the field)
                return 1;
            }
            const std::string text = fpd_text(dlg, kFpEditDlgValue);
            // Puts back the text the editor opened with and stays open.
            if (!fpd_digits_and_points(text)) {
                plat::MessageBeep(0);
                plat::SetDlgItemText(dlg, kFpEditDlgValue, fpd_edit_text.c_str());
                return 1;
            }
            // The only place where the editor changes this text, so after Cancel the caller finds
            // the old value.
            fpd_edit_text = text;
            plat::EndDialog(dlg, 1);
        } else if (id == plat::IDCANCEL) {
            plat::EndDialog(dlg, 0);
        }
        return 1;
    }
    default:
        return 0;
    }
}

// ---- the setup --------------------------------------------------------------------------

void fpd_edit_line(plat::HWND dlg)
{
    plat::HWND list = plat::GetDlgItem(dlg, kFpAdjDlgList);
    // LB_GETCURSEL gives -1 when no line is selected.
    const int index = int(plat::SendMessage(list, plat::LB_GETCURSEL, 0, 0));
    if (index < 0)
        return;
    char line[160] = "";
    plat::SendMessage(list, plat::LB_GETTEXT, plat::WPARAM(index), plat::LPARAM(line));
    std::string text = line;
    // Searches from the end, so a label may hold " - " itself. "L3 - 25" splits at 2 into the
    // label "L3" and, from position 5, the value "25".
    const std::size_t dash = text.rfind(" - ");
    if (dash == std::string::npos)
        return;
    const std::string label = text.substr(0, dash);
    fpd_edit_text = text.substr(dash + 3);
    // The result can be ignored: after Cancel the line is simply rebuilt with its old value.
    plat::DialogBoxParam(nullptr, "FLYPROBE_EDIT_DLG", dlg, fpd_edit_proc, 0);
    const std::string replaced = label + " - " + fpd_edit_text;
    // A list box has no message to change a line's text, so the line is deleted and inserted at
    // the same index. That loses the selection, which is then set again.
    plat::SendMessage(list, plat::LB_DELETESTRING, plat::WPARAM(index), 0);
    plat::SendMessage(list, plat::LB_INSERTSTRING, plat::WPARAM(index), plat::LPARAM(replaced.c_str()));
    plat::SendMessage(list, plat::LB_SETCURSEL, plat::WPARAM(index), 0);
}

// OK: the default (which drops the design's layer entries), then every line
// whose distance differs from it.
void fpd_ok(plat::HWND dlg)
{
    // A refused default keeps the setup open, with nothing posted.
    const std::int32_t def = fpd_check_field(dlg, kFpAdjDlgDefault);
    if (!def)
        return;
    // Has to go ahead of the layer commands: mc_flyprobe_setdefadj clears the layer entries and
    // would wipe any set before it.
    cmd_macro_post(fpd.app, kFpdSetDefAdj, def, 0, 0, 0, 0, "");
    plat::HWND list = plat::GetDlgItem(dlg, kFpAdjDlgList);
    const int count = int(plat::SendMessage(list, plat::LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char line[160] = "";
        plat::SendMessage(list, plat::LB_GETTEXT, plat::WPARAM(i), plat::LPARAM(line));
        const std::string text = line;
        const std::size_t dash = text.rfind(" - ");
        if (dash == std::string::npos || text[0] != 'L')
            continue;
        const std::int32_t d = unit_parse_to_db_cur(fpd.app, text.substr(dash + 3).c_str());
        // The label counts layers from 1 and the command from 0: "L3 - 30" gives atoi 3 and number
        // 2. A label without digits after the L gives -1 and is passed over.
        const int number = std::atoi(text.c_str() + 1) - 1;
        // A line equal to the default needs no entry, since fp_layer_adj_distance falls back to
        // the default anyway.
        if (d != def && number >= 0)
            cmd_macro_post(fpd.app, kFpdSetLyrAdj, d, number, 0, 0, 0, "");
    }
    plat::EndDialog(dlg, 1);
}

plat::LRESULT fpd_setup_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    switch (msg) {
    case plat::WM_INITDIALOG:
        ui_window_center(dlg);
        plat::SetDlgItemText(dlg, kFpAdjDlgDefault, fpd_distance_text(fp_rule_default_distance(fpd.copy)).c_str());
        plat::SetDlgItemText(dlg, kFpAdjDlgUnit, unit_name_cur(fpd.app));
        fpd_fill_list(dlg);
        return 1;
    case plat::WM_COMMAND: {
        const int id = plat::LOWORD(wp);
        const int code = plat::HIWORD(wp);
        if (id == kFpAdjDlgDefault && code == plat::EN_KILLFOCUS) {
            // An accepted default goes into the copy, and the refill shows it on the layers
            // without an entry of their own. A refused one changes neither copy nor list.
            if (const std::int32_t v = fpd_check_field(dlg, kFpAdjDlgDefault)) {
                fpd.copy->default_distance = v;
                fpd_fill_list(dlg);
            }
        } else if (id == kFpAdjDlgList && code == plat::LBN_DBLCLK) {
            fpd_edit_line(dlg);
        } else if (id == plat::IDOK) {
            // Leaving the field this way runs the check above before OK can close the setup.
            if (plat::GetFocus() == plat::GetDlgItem(dlg, kFpAdjDlgDefault)) {
                plat::SetFocus(plat::GetDlgItem(dlg, kFpAdjDlgList));  // Enter moves on
                return 1;
            }
            fpd_ok(dlg);
        } else if (id == plat::IDCANCEL) {
            plat::EndDialog(dlg, 0);
        }
        return 1;
    }
    default:
        return 0;
    }
}

}  // namespace

int fp_adjdist_dialog(AppState* app, plat::HWND owner)
{
    // Gives 0 without opening the dialog when the design has no rule.
    FpRule* rule = fp_rule_of(app);
    if (!rule)
        return 0;
    // Both fields must be set before the dialog opens, because WM_INITDIALOG already reads them.
    fpd.app = app;
    fpd.copy = fp_rule_new();
    fp_rule_copy(fpd.copy, rule);
    // Returns only after the dialog has closed, so the copy can be freed right after. OK gives 1
    // and Cancel 0, and Cancel leaves the design's rule untouched.
    const int result = int(plat::DialogBoxParam(nullptr, "FLYPROBE_ADJDIST_DLG", owner, fpd_setup_proc, 0));
    fp_rule_free(fpd.copy);
    fpd.copy = nullptr;
    return result;
}
