// The probe and stiffener definition dialogs (TFPROBE_CONFIG,
// TFTOOLDEF_DLG): a working copy of a definition list edited eight rows at
// a time, rows found by definition id; OK replaces the rule's list and
// rebuilds the pins that use it. Also the dialog asking how many
// definitions to add (TFADDPROBE_DLG) and the report of test points no
// probe definition serves (TFREPDRPPIN_DLG).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "checks/checks.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "plat/controls.h"
#include "plat/msgbox.h"
#include "plat/plat.h"
#include "testfix/testfix.h"

using namespace plat;

namespace {

// Every column of the row grid is addressed as its base id plus the row, 0 to 7, so row 3 of the
// head column is kDdHead + 3 = 4004. A new column needs eight consecutive ids in the dialog
// template.
constexpr int kDdRows = 8;
constexpr int kDdId = 1001;
constexpr int kDdType = 2001;
constexpr int kDdShaft = 3001;
constexpr int kDdHead = 4001;
constexpr int kDdAirGap = 5001;
constexpr int kDdPadMin = 7001;
constexpr int kDdPadMax = 8001;
constexpr int kDdMaxDefl = 11001;
constexpr int kDdScroll = 10001;
constexpr int kDdOk = 10002;
constexpr int kDdCancel = 10003;
constexpr int kDdClear = 10011;
constexpr int kDdUnit = 10012;
constexpr int kDdAdd = 10013;
constexpr int kDdAngle = 10015;
constexpr int kDdOffset = 10016;
// The comment's 50 mil fixes the scale: 635000 / 50 = 12700 database units to the mil.
constexpr std::int32_t kDdStiffenerShaft = 635000;  // 50 mil
constexpr int kDdMaxAdd = 32;

// One program-wide state serves all three dialogs, so app and mode must be set before a dialog
// opens. The definitions in work belong to this state and are freed on OK, on Cancel and again
// when tf_defs_dialog returns.
struct DdState {
    AppState* app = nullptr;
    int mode = 2;          // 2 probes, else stiffeners
    int defl_mode = 1;     // 1 angle, 2 offset
    ListHead work{};       // ProbeDef
    ScrollBarList scroll{};
    int add_count = 0;     // TFADDPROBE_DLG's answer
} dd;

bool dd_probes() { return dd.mode == 2; }

std::string dd_text(HWND dlg, int id)
{
    char text[128] = "";
    GetDlgItemText(dlg, id, text, sizeof text);
    return text;
}

int dd_first_row() { return std::max(0, ui_scroll_pos(&dd.scroll, kDdScroll)); }

// Rows go by definition id, not by place in the list: with the scroll bar at 8, row 2 shows id 8 +
// 2 + 1 = 11. The working ids must therefore run from 1 without gaps, or a row stays blank. Past
// the last id the result is null.
ProbeDef* dd_row_def(int row) { return tf_pindef_find(&dd.work, dd_first_row() + row + 1); }

// the length columns: control base and field
struct DdLength {
    int base;
    std::int32_t ProbeDef::*field;
};
// Showing and collecting both walk this table, so a length column added here is handled in both
// directions. Type and deflection are left out because they need their own conversion.
const DdLength kDdLengths[] = {{kDdShaft, &ProbeDef::shaftdia}, {kDdHead, &ProbeDef::tipdia},
                               {kDdAirGap, &ProbeDef::airgap}, {kDdPadMin, &ProbeDef::padmin},
                               {kDdPadMax, &ProbeDef::padmax}};

void dd_show_rows(HWND dlg)
{
    // Each row is blanked before it is filled, so that a row without a definition doesn't keep the
    // text of the one shown there before.
    for (int r = 0; r < kDdRows; ++r) {
        ProbeDef* d = dd_row_def(r);
        for (int base : {kDdId, kDdShaft, kDdHead, kDdAirGap, kDdPadMin, kDdPadMax, kDdMaxDefl})
            SetDlgItemText(dlg, base + r, "");
        SendDlgItemMessage(dlg, kDdType + r, CB_SETCURSEL, WPARAM(-1), 0);
        if (d) {
            char text[32];
            std::snprintf(text, sizeof text, "%d", int(d->id));
            SetDlgItemText(dlg, kDdId + r, text);
            SendDlgItemMessage(dlg, kDdType + r, CB_SELECTSTRING, WPARAM(-1), LPARAM(tf_pindef_type_name(d->type)));
            for (const DdLength& l : kDdLengths)
                SetDlgItemText(dlg, l.base + r, unit_format_db_cur(dd.app, d->*l.field));
            // The one deflection column shows either of two separate fields: degrees with one
            // decimal, or a distance in the current unit. Both values live on in the definition
            // whichever is shown.
            if (dd.defl_mode == 1) {
                std::snprintf(text, sizeof text, "%.1f", d->maxdeflection);
                SetDlgItemText(dlg, kDdMaxDefl + r, text);
            } else {
                SetDlgItemText(dlg, kDdMaxDefl + r, unit_format_db_cur(dd.app, d->maxdeflection_dist));
            }
        }
        // Rows past the end of the list are disabled, since dd_collect_rows would have no
        // definition to store their input in.
        for (int base : {kDdId, kDdType, kDdShaft, kDdHead, kDdAirGap, kDdPadMin, kDdPadMax, kDdMaxDefl})
            EnableWindow(GetDlgItem(dlg, base + r), d ? TRUE : FALSE);
    }
}

// Moves what the user typed into the working list. It has to run before anything that changes the
// scroll position, the deflection mode or the rows' text, because the rows are matched to
// definitions by the current scroll position.
void dd_collect_rows(HWND dlg)
{
    for (int r = 0; r < kDdRows; ++r) {
        ProbeDef* d = dd_row_def(r);
        if (!d)
            continue;
        const int sel = int(SendDlgItemMessage(dlg, kDdType + r, CB_GETCURSEL, 0, 0));
        // Without a selection CB_GETCURSEL gives CB_ERR, which is negative, and the definition
        // keeps its type.
        if (sel >= 0 && GetDlgItem(dlg, kDdType + r)) {
            char name[32] = "";
            SendDlgItemMessage(dlg, kDdType + r, CB_GETLBTEXT, WPARAM(sel), LPARAM(name));
            d->type = tf_pindef_type_parse(name);
        }
        for (const DdLength& l : kDdLengths) {
            const std::string text = dd_text(dlg, l.base + r);
            // An emptied field leaves the stored length as it was; it doesn't set it to zero. A
            // column that the open dialog lacks is passed over in the same way.
            if (!text.empty() && GetDlgItem(dlg, l.base + r))
                d->*l.field = unit_parse_to_db_cur(dd.app, text.c_str());
        }
        const std::string defl = dd_text(dlg, kDdMaxDefl + r);
        if (!defl.empty() && GetDlgItem(dlg, kDdMaxDefl + r)) {
            // The deflection is kept to one decimal: 4.26 becomes 42.6, rounds to 43 and is stored
            // as 4.3. In offset mode the rounding applies to the value in the current unit, before
            // it is converted to database units.
            const double value = std::round(std::strtod(defl.c_str(), nullptr) * 10.0) / 10.0;
            if (dd.defl_mode == 1)
                d->maxdeflection = value;
            else
                d->maxdeflection_dist = unit_to_db_cur(dd.app, value);
        }
    }
}

// Called back by the scroll bar once it has moved. It only redraws, as WM_VSCROLL has already
// collected the rows under the old position.
void dd_scrolled(HWND dlg, void*, int, int, int) { dd_show_rows(dlg); }

void dd_init(HWND dlg)
{
    ui_window_center(dlg);
    SetDlgItemText(dlg, kDdUnit, unit_name_cur(dd.app));
    CheckDlgButton(dlg, kDdAngle, dd.defl_mode == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, kDdOffset, dd.defl_mode == 1 ? BST_UNCHECKED : BST_CHECKED);
    // The type names must be in the combo boxes before dd_show_rows, which selects by name. They
    // are also the words that tf_pindef_type_parse gets back when the rows are collected.
    for (int r = 0; r < kDdRows; ++r)
        for (const char* name : {"All", "Thru", "SMT"})
            SendDlgItemMessage(dlg, kDdType + r, CB_ADDSTRING, 0, LPARAM(name));
    // Registered before the first dd_show_rows, which asks this scroll bar for the first row to
    // show.
    ui_scroll_register(&dd.scroll, dlg, kDdScroll, 2, 0, kDdRows, tf_pindef_count(&dd.work), nullptr, dd_scrolled);
    dd_show_rows(dlg);
}

void dd_mode_chosen(HWND dlg, int id)
{
    // Choosing the mode that is already on does nothing, so the rows are not collected and
    // reformatted for no reason.
    if (IsDlgButtonChecked(dlg, id) == BST_CHECKED)
        return;
    // Collected while defl_mode still names the old mode. After the switch, an angle of 5.0 on
    // screen would be taken for an offset of 5 units.
    dd_collect_rows(dlg);
    CheckRadioButton(dlg, kDdAngle, kDdOffset, id);
    dd.defl_mode = id == kDdAngle ? 1 : 2;
    dd_show_rows(dlg);
}

void dd_add(HWND dlg)
{
    // Edits are saved first because the rows are redrawn from the working list at the end, which
    // would otherwise drop them.
    dd_collect_rows(dlg);
    if (tf_defs_add_dialog(dlg) != 1)
        return;
    for (int k = 0; k < dd.add_count; ++k) {
        ProbeDef* d = tf_pindef_new();
        if (!dd_probes())
            d->shaftdia = kDdStiffenerShaft;
        // The id is taken from the list just before the append, so each pass of the loop sees the
        // definition added by the one before and gets a fresh number.
        d->id = tf_next_id(&dd.work);
        tf_pindef_append(&dd.work, d);
    }
    // The scroll range grows by as many rows as were added, then the view returns to the top. The
    // position is set before dd_show_rows because that position decides which ids are shown.
    ui_scroll_grow(&dd.scroll, kDdScroll, dd.add_count);
    ui_scroll_set_pos(&dd.scroll, kDdScroll, 0);
    dd_show_rows(dlg);
}

void dd_clear(HWND dlg)
{
    if (ui_message_box_style(nullptr, "Do you want all the pin definitions to be cleared.", "Confirm",
                             MB_OKCANCEL) != IDOK)
        return;
    // Only the working copy is emptied. The rule keeps its definitions until OK, so Cancel still
    // brings back the old set.
    tf_pindefs_clear(&dd.work);
    dd_show_rows(dlg);
}

// the rule's list replaced by renumbered copies of the working list
void dd_replace(ListHead* target)
{
    // The target is emptied and given new nodes, so the two lists share none and the working list
    // can be freed afterwards on its own.
    tf_pindefs_clear(target);
    int id = 0;
    for (auto* d = static_cast<ProbeDef*>(dd.work.first); d; d = d->next) {
        ProbeDef* copy = tf_pindef_new();
        tf_pindef_copy(copy, d);
        // The number is set after the copy so that it replaces whatever id came with it: working
        // ids 1, 2 and 5 reach the rule as 1, 2 and 3. Pins refer to definitions by id, which is
        // why dd_ok rebuilds them next.
        copy->id = ++id;
        tf_pindef_append(target, copy);
    }
}

// The order matters: the last edits go into the working list, that list replaces the rule's, and
// only then are the pins of sides 1 and 2 rebuilt, so that they see the new definitions.
void dd_ok(HWND dlg)
{
    AppState* app = dd.app;
    FixtureRule* rule = tf_rule_of(app);
    dd_collect_rows(dlg);
    if (dd_probes()) {
        rule->use_defl_angle = IsDlgButtonChecked(dlg, kDdOffset) == BST_CHECKED ? 2 : 1;
        // Errors recorded for both fixtures are dropped before the probes are rebuilt from the new
        // definitions. The stiffener branch leaves them alone.
        for (Fixture* f : {tf_top_fixture(app), tf_bottom_fixture(app)})
            tf_errors_clear(tf_fixture_errors(f));
        dd_replace(tf_rule_probe_defs(rule));
        mc_bn_pins_rebuild(app, 1, 0);
        mc_bn_pins_rebuild(app, 2, 0);
    } else {
        dd_replace(tf_rule_stiffener_defs(rule));
        mc_bn_pins_rebuild(app, 1, 1);
        mc_bn_pins_rebuild(app, 2, 1);
    }
    tf_pindefs_clear(&dd.work);
    EndDialog(dlg, 1);
}

LRESULT dd_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        dd_init(dlg);
        return 1;
    case WM_VSCROLL:
        // Rows are stored before the scroll bar moves; afterwards the same controls stand for
        // other definitions.
        dd_collect_rows(dlg);
        return ui_scroll_message(&dd.scroll, dlg, msg, wp, lp);
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kDdAngle:
        case kDdOffset: dd_mode_chosen(dlg, LOWORD(wp)); break;
        case kDdAdd: dd_add(dlg); break;
        case kDdClear: dd_clear(dlg); break;
        case kDdOk: dd_ok(dlg); break;
        case kDdCancel:
            tf_pindefs_clear(&dd.work);
            EndDialog(dlg, 0);
            break;
        // Windows sends IDOK for the Enter key. Here it moves on to the next control, and the
        // dialog is accepted through its own button, kDdOk.
        case IDOK: ui_dlg_next_ctl(dlg); break;
        default: break;
        }
        return 1;
    case WM_DESTROY:
        ui_scroll_free_all(&dd.scroll);
        return 0;
    default:
        return 0;
    }
}

// ---- TFADDPROBE_DLG ----

LRESULT da_add_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        ui_window_center(dlg);
        if (!dd_probes()) {
            SetWindowText(dlg, "Add Stiffener Definitions");
            SetDlgItemText(dlg, 1004, "Number of new stiffener definitions:");
        }
        SetDlgItemText(dlg, 1003, "1");
        return 1;
    case WM_COMMAND:
        if (LOWORD(wp) == 1001) {
            char* end = nullptr;
            const std::string text = dd_text(dlg, 1003);
            const long n = std::strtol(text.c_str(), &end, 10);
            // The whole text must be a number from 1 to 32: "12x" fails because strtol stops
            // before the end, "0" and "33" fail on the range. After the message the dialog stays
            // open with the focus on the field.
            if (text.empty() || *end || n < 1 || n > kDdMaxAdd) {
                ui_message_box_style(nullptr, "Invalid user input", "Error", MB_OK);
                SetFocus(GetDlgItem(dlg, 1003));
                return 1;
            }
            dd.add_count = int(n);
            EndDialog(dlg, 1);
        } else if (LOWORD(wp) == 1002 || LOWORD(wp) == IDCANCEL) {
            EndDialog(dlg, 0);
        } else if (LOWORD(wp) == IDOK) {
            ui_dlg_next_ctl(dlg);
        }
        return 1;
    default:
        return 0;
    }
}

// ---- TFREPDRPPIN_DLG ----

LRESULT rp_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        ui_window_center(dlg);
        AppState* app = dd.app;
        SendDlgItemMessage(dlg, 1001, LB_RESETCONTENT, 0, 0);
        SendDlgItemMessage(dlg, 1002, LB_RESETCONTENT, 0, 0);
        ListHead* defs = tf_rule_probe_defs(tf_rule_of(app));
        for (NetRec* net = net_first(app); net; net = net_next(net)) {
            ListHead* points = net_test_points(net);
            for (auto* tp = points ? static_cast<TestPoint*>(points->first) : nullptr; tp; tp = tp->next) {
                // A point lands in one list at most: 1001 when no definition serves its side at
                // all, 1002 when the side has definitions but none can be chosen for its aperture.
                // Points that get a definition are not listed.
                int list = 0;
                if (!tf_pindefs_have_side(defs, tp->objcode))
                    list = 1001;
                else if (!tf_pindef_choose(app, defs, tp->aperture, tp->objcode))
                    list = 1002;
                if (list)
                    SendDlgItemMessage(dlg, list, LB_ADDSTRING, 0,
                                       LPARAM(unit_format_xy_cur_trimmed(app, tp->obj_x, tp->obj_y)));
            }
        }
        return 1;
    }
    case WM_COMMAND:
        if (LOWORD(wp) == 1003 || LOWORD(wp) == IDCANCEL)
            EndDialog(dlg, 1);
        return 1;
    default:
        return 0;
    }
}

}  // namespace

// The source list only seeds the working copy. On OK the result goes to the rule's probe or
// stiffener list, picked by mode, and not back through this pointer.
int tf_defs_dialog(HWND window, ListHead* source, int mode)
{
    AppState* app = app_state_of_window(window);
    if (!app)
        return 0;
    dd.app = app;
    dd.mode = mode == 2 ? 2 : 1;
    dd.defl_mode = tf_rule_defl_mode(tf_rule_of(app)) == 1 ? 1 : 2;
    tf_pindefs_clear(&dd.work);
    tf_pindefs_copy(&dd.work, source);
    const char* name = dd_probes() ? "TFPROBE_CONFIG" : "TFTOOLDEF_DLG";
    const LRESULT result = DialogBoxParam(nullptr, name, window, dd_proc, 0);
    tf_pindefs_clear(&dd.work);
    // A failure to open the dialog gives a result other than 1 and is reported like Cancel, as 0.
    return result == 1 ? 1 : 0;
}

int tf_defs_add_dialog(HWND window)
{
    // Reset first, so that after Cancel the count is 0 and not the answer to an earlier question.
    // The caption and prompt follow the mode last set in dd.
    dd.add_count = 0;
    return DialogBoxParam(nullptr, "TFADDPROBE_DLG", window, da_add_proc, 0) == 1 ? 1 : 0;
}

int tf_defs_add_count() { return dd.add_count; }

int tf_testfeature_report_dialog(HWND window)
{
    // rp_proc takes its design from dd.app, so this must be set before the dialog is created.
    dd.app = app_state_of_window(window);
    if (!dd.app)
        return 0;
    return DialogBoxParam(nullptr, "TFREPDRPPIN_DLG", window, rp_proc, 0) == 1 ? 1 : 0;
}
