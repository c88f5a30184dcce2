// The drill specification dialogs: one symbol drill (SYM_DRILL_SIZE_DLG) or
// a drill sequence (DRILL_SEQ_SIZE_DLG), filled from the symbol-drill add
// settings and reporting every value back as macro commands.
#include "display/symbols/symbols.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/cmd.h"
#include "frame/frame.h"
#include "plat/plat.h"

using namespace plat;

namespace {

// Runs one modal dialog that edits a copy of the symbol-drill settings and hands back the result
// only as macro commands. drill_dialog_open fills the shared dd_state before the dialog starts,
// and drill_dialog_proc then fills the controls, follows clicks and, on OK, checks and posts each
// group. A group is a block of controls at fixed offsets from its base id, so the same helpers
// serve the single drill and both ends of a sequence. Since dd_state is one static object, only
// one such dialog can be open at a time.
constexpr int kDdSingle = 1000;
constexpr int kDdFirst = 1020;
constexpr int kDdLast = 1040;
constexpr int kDdUnits = 1015;
constexpr int kDdHits = 1055;
constexpr int kDdPlated = 1060;
constexpr int kDdUnplated = 1061;
constexpr int kDdOk = 1998;
// The value of IDCANCEL, which the dialog manager also sends for the Esc key, so that key ends in
// the same branch as the button.
constexpr int kDdCancel = 2;
constexpr int kDdRanks = 50;
constexpr std::int32_t kDdLimit = 715000000;
constexpr const char* kDdErrTitle = "Drill Specification Error";

// macro commands: Smallest, Largest, ToolNum, ToolSize of each group
constexpr int kDdMcSingle = 11009;
constexpr int kDdMcFirst = 11013;
constexpr int kDdMcLast = 11017;
constexpr int kDdMcNumHits = 11023;
constexpr int kDdMcDrillType = 11069;

// What one dialog works on, for its lifetime.
struct DdState {
    AppState* app;
    int sequence;     // the sequence dialog (groups 1020 and 1040)
    // Indexed by (base - 1000) / 20: base 1000 gives 0, 1020 gives 1 and 1040 gives 2. New group
    // bases must keep the spacing of 20.
    int set_flag[3];  // per group: single or first, last
    // Copies of the settings, used to fill the controls. The single dialog uses entry 0; a
    // sequence uses 0 for first and 1 for last, so these indexes are not those of set_flag.
    DrillSpec spec[2];
};
DdState dd_state;

void dd_enable(HWND dlg, int id, int on) { EnableWindow(GetDlgItem(dlg, id), on ? 1 : 0); }

// the rank entry text: "Smallest" for 1, "2nd Smallest" .. "50th Smallest"
void drill_rank_text(int n, const char* word, char* out, int size)
{
    if (n <= 1) {
        std::snprintf(out, std::size_t(size), "%s", word);
        return;
    }
    const char* suffix = "th";
    // 11 to 19 keep "th" whatever their last digit: 12 gives "12th", while 22 goes through the
    // switch and gives "22nd".
    if (n % 100 < 11 || n % 100 > 19) {
        switch (n % 10) {
        case 1:
            suffix = "st";
            break;
        case 2:
            suffix = "nd";
            break;
        case 3:
            suffix = "rd";
            break;
        default:
            break;
        }
    }
    std::snprintf(out, std::size_t(size), "%d%s %s", n, suffix, word);
}

void drill_rank_list_fill(HWND dlg, int b, const char* word)
{
    // Emptying the list also drops its selection, so the index is saved first and put back after
    // refilling. Switching between Smallest and Largest thus keeps the chosen rank; with no
    // selection (-1) the first entry is taken.
    const int keep = int(SendDlgItemMessage(dlg, b + 11, CB_GETCURSEL, 0, 0));
    SendDlgItemMessage(dlg, b + 11, CB_RESETCONTENT, 0, 0);
    char text[40];
    // Entry n lands at index n - 1, so a rank is zero-based wherever it is stored or posted: "2nd
    // Smallest" is rank 1.
    for (int n = 1; n <= kDdRanks; ++n) {
        drill_rank_text(n, word, text, int(sizeof text));
        SendDlgItemMessage(dlg, b + 11, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    SendDlgItemMessage(dlg, b + 11, CB_SETCURSEL, WPARAM(keep < 0 ? 0 : keep), 0);
}

// Smallest (largest 0) or Largest (1)
void drill_group_smallest(HWND dlg, int b, int largest)
{
    // Offsets 0 to 3 are the group's radio buttons; this checks one and clears the other three.
    CheckRadioButton(dlg, b, b + 3, largest ? b + 1 : b);
    SetDlgItemText(dlg, b + 4, largest ? "Set Max" : "Set Min");
    SetDlgItemText(dlg, b + 6, largest ? "Smaller Than" : "Larger Than");
    drill_rank_list_fill(dlg, b, largest ? "Largest" : "Smallest");
    // The threshold field and its label follow the group's flag, not the radio button, so changing
    // the choice and coming back restores their earlier state.
    const int set = dd_state.set_flag[(b - kDdSingle) / 20];
    dd_enable(dlg, b + 4, 1);
    dd_enable(dlg, b + 11, 1);
    dd_enable(dlg, b + 6, set);
    dd_enable(dlg, b + 10, set);
    dd_enable(dlg, b + 12, 0);
    dd_enable(dlg, b + 13, 0);
}

void drill_group_tool(HWND dlg, int b, int size)
{
    CheckRadioButton(dlg, b, b + 3, size ? b + 3 : b + 2);
    // Threshold and rank have no meaning for a tool given by number or size. Only one of the two
    // fields below stays enabled.
    for (int id : {b + 4, b + 6, b + 10, b + 11})
        dd_enable(dlg, id, 0);
    dd_enable(dlg, b + 12, size ? 0 : 1);
    dd_enable(dlg, b + 13, size ? 1 : 0);
}

// Turns the checked radio button into the kind used by DrillSpec, 0 when none is checked. The last
// two are not in button order: offset 2, the tool number, is kind 4 and offset 3, the tool size,
// is kind 3.
int drill_group_kind(HWND dlg, int b)
{
    if (IsDlgButtonChecked(dlg, b) == BST_CHECKED)
        return 1;
    if (IsDlgButtonChecked(dlg, b + 1) == BST_CHECKED)
        return 2;
    if (IsDlgButtonChecked(dlg, b + 2) == BST_CHECKED)
        return 4;
    if (IsDlgButtonChecked(dlg, b + 3) == BST_CHECKED)
        return 3;
    return 0;
}

void drill_group_init(HWND dlg, int b, const DrillSpec* spec)
{
    AppState* app = dd_state.app;
    const int set = dd_state.set_flag[(b - kDdSingle) / 20];
    SetDlgItemText(dlg, b + 10, set ? unit_format_db_cur_trimmed(app, spec->threshold) : "");
    CheckDlgButton(dlg, b + 4, set ? BST_CHECKED : BST_UNCHECKED);
    char text[32];
    switch (spec->kind) {
    case 1:
    case 2:
        drill_group_smallest(dlg, b, spec->kind == 2);
        // Must follow drill_group_smallest: the rank list is filled there, and the fill selects
        // the old index or the first entry.
        SendDlgItemMessage(dlg, b + 11, CB_SETCURSEL, WPARAM(spec->rank), 0);
        break;
    case 3:
        SetDlgItemText(dlg, b + 13, unit_format_db_cur_trimmed(app, spec->size));
        drill_group_tool(dlg, b, 1);
        break;
    case 4:
        std::snprintf(text, sizeof text, "%d", spec->tool);
        SetDlgItemText(dlg, b + 12, text);
        drill_group_tool(dlg, b, 0);
        break;
    default:
        break;
    }
}

// a field's number in the current unit; 0 when it holds none
int dd_read_length(HWND dlg, int id, std::int32_t* out, int* out_of_range)
{
    char text[64] = "";
    GetDlgItemText(dlg, id, text, int(sizeof text));
    double value = 0;
    int index = 0;
    if (num_parse_field(text, &value, &index) <= 0)
        return 0;
    *out = unit_to_db_cur(dd_state.app, value);
    *out_of_range = unit_out_of_range();
    return 1;
}

// a whole number filling the field; 0 when it is not one
int dd_read_int(HWND dlg, int id, long* out)
{
    char text[64] = "";
    GetDlgItemText(dlg, id, text, int(sizeof text));
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // No digits were read, as with an empty field. Trailing blanks are accepted below, so "12 "
    // reads as 12, but "12a" is refused.
    if (end == text)
        return 0;
    while (*end && std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    if (*end)
        return 0;
    *out = v;
    return 1;
}

// What a group specifies, as far as the fields can be read; 0 when unreadable.
int dd_group_read(HWND dlg, int b, DrillSpec* out, int* set)
{
    *out = DrillSpec{};
    // With no button checked the kind is 0 and the read still succeeds, leaving the spec at its
    // defaults.
    out->kind = drill_group_kind(dlg, b);
    *set = 0;
    int bad = 0;
    long n = 0;
    switch (out->kind) {
    case 1:
    case 2:
        *set = dd_state.set_flag[(b - kDdSingle) / 20];
        out->rank = std::int32_t(SendDlgItemMessage(dlg, b + 11, CB_GETCURSEL, 0, 0));
        // The threshold is read only while its flag is set, so leftover text in a disabled field
        // cannot make the group unreadable.
        if (*set && (!dd_read_length(dlg, b + 10, &out->threshold, &bad) || bad))
            return 0;
        return 1;
    case 3:
        return dd_read_length(dlg, b + 13, &out->size, &bad) && !bad;
    case 4:
        if (!dd_read_int(dlg, b + 12, &n))
            return 0;
        out->tool = std::int32_t(n);
        return 1;
    default:
        return 1;
    }
}

// Compares what the controls hold now, not the specs the dialog started with. It decides whether
// the hit count applies: the field is enabled, and its value required on OK, only when both ends
// name the same drill. An unreadable group counts as different.
int drill_groups_equal(HWND dlg)
{
    DrillSpec a{}, b{};
    int sa = 0, sb = 0;
    if (!dd_group_read(dlg, kDdFirst, &a, &sa) || !dd_group_read(dlg, kDdLast, &b, &sb) || a.kind != b.kind)
        return 0;
    switch (a.kind) {
    case 1:
    case 2:
        // Thresholds matter only when both flags are set. They are compared after conversion to
        // database units, so "1.0" and "1" are equal.
        return sa == sb && (!sa || a.threshold == b.threshold) && a.rank == b.rank;
    case 3:
        return a.size == b.size;
    case 4:
        return a.tool == b.tool;
    default:
        return 1;
    }
}

// Returns 0 so that a failing check can report, move the focus to the wrong field and return in
// one statement.
int dd_error(HWND dlg, int id, const char* text)
{
    MessageBox(dlg, text, kDdErrTitle, MB_OK | MB_ICONEXCLAMATION);
    SetFocus(GetDlgItem(dlg, id));
    return 0;
}

// Posts the group's spec with the commands from `mc` (Smallest, Largest,
// ToolNum, ToolSize); 0 with a message when a field is wrong.
int drill_group_commit(HWND dlg, int b, int mc)
{
    AppState* app = dd_state.app;
    const int kind = drill_group_kind(dlg, b);
    std::int32_t value = 0;
    int bad = 0;
    long n = 0;
    switch (kind) {
    case 1:
    case 2: {
        // A reference, so clearing it below changes the shared flag. In a sequence, the
        // drill_groups_equal call made after both commits then ignores this threshold.
        int& set = dd_state.set_flag[(b - kDdSingle) / 20];
        std::int32_t threshold = 0;
        if (set) {
            if (dd_read_length(dlg, b + 10, &value, &bad)) {
                if (bad || value <= -kDdLimit || value >= kDdLimit)
                    return dd_error(dlg, b + 10, "Threshold must be a non-negative number");
                threshold = value;
            }
            // A threshold that is zero or holds no number is the same as none, so the command goes
            // out with the flag off.
            if (threshold == 0)
                set = 0;
        }
        const int rank = int(SendDlgItemMessage(dlg, b + 11, CB_GETCURSEL, 0, 0));
        // The command number is the group's first one plus an offset: for the last group, 11017 is
        // Smallest, 11018 Largest, 11019 ToolNum and 11020 ToolSize.
        cmd_macro_post(app, kind == 1 ? mc : mc + 1, rank < 0 ? 0 : rank, set, threshold, 0, 0, nullptr);
        return 1;
    }
    case 4:
        if (!dd_read_int(dlg, b + 12, &n) || n < 1 || n > 99)
            return dd_error(dlg, b + 12, "Tool Number must 1 through 99");
        cmd_macro_post(app, mc + 2, int(n), 0, 0, 0, 0, nullptr);
        return 1;
    case 3:
        if (!dd_read_length(dlg, b + 13, &value, &bad) || bad || value < 1)
            return dd_error(dlg, b + 13, "Tool Size must be greater than 0");
        cmd_macro_post(app, mc + 3, value, 0, 0, 0, 0, nullptr);
        return 1;
    default:
        return 1;  // nothing chosen: nothing posted
    }
}

void drill_dialog_init(HWND dlg)
{
    AppState* app = dd_state.app;
    ui_window_center(dlg);
    SetDlgItemText(dlg, kDdUnits, unit_name_cur(app));
    SymDrillSettings* s = app->sym_drill;
    if (dd_state.sequence) {
        drill_group_init(dlg, kDdFirst, &dd_state.spec[0]);
        drill_group_init(dlg, kDdLast, &dd_state.spec[1]);
        char text[32];
        std::snprintf(text, sizeof text, "%d", symdrill_hits(s));
        SetDlgItemText(dlg, kDdHits, text);
        // Needs both groups filled first, because the comparison reads their controls.
        dd_enable(dlg, kDdHits, drill_groups_equal(dlg));
    } else {
        drill_group_init(dlg, kDdSingle, &dd_state.spec[0]);
    }
    // The stored type 3 means unplated here, while drill_dialog_ok posts 1 for plated and 0 for
    // unplated; the two codings must not be mixed.
    CheckRadioButton(dlg, kDdPlated, kDdUnplated, symdrill_type(s) == 3 ? kDdUnplated : kDdPlated);
    SetFocus(GetDlgItem(dlg, kDdOk));
}

int drill_dialog_ok(HWND dlg)
{
    AppState* app = dd_state.app;
    // A failed check returns before EndDialog, so the dialog stays open for correction.
    if (dd_state.sequence) {
        if (!drill_group_commit(dlg, kDdFirst, kDdMcFirst) || !drill_group_commit(dlg, kDdLast, kDdMcLast))
            return 0;
        long hits = 0;
        if (drill_groups_equal(dlg)) {
            if (!dd_read_int(dlg, kDdHits, &hits) || hits < 1 || hits > 0x7FFFFFFF)
                return dd_error(dlg, kDdHits, "Number of hits must be a non-negative number");
        }
        // When the two ends differ the hit field is not read and 0 is posted.
        cmd_macro_post(app, kDdMcNumHits, int(hits), 0, 0, 0, 0, nullptr);
    } else if (!drill_group_commit(dlg, kDdSingle, kDdMcSingle)) {
        return 0;
    }
    cmd_macro_post(app, kDdMcDrillType, IsDlgButtonChecked(dlg, kDdPlated) == BST_CHECKED ? 1 : 0, 0, 0, 0, 0,
                   nullptr);
    EndDialog(dlg, 1);
    return 1;
}

// the group whose control this is, 0 for none
int dd_group_of(int id)
{
    // A group owns offsets 0 to 13. Id 1031 gives base 1020, offset 11; the units text at 1015
    // belongs to no group.
    for (int b : {kDdSingle, kDdFirst, kDdLast})
        if (id >= b && id <= b + 13)
            return b;
    return 0;
}

void dd_group_command(HWND dlg, int b, int offset)
{
    int& set = dd_state.set_flag[(b - kDdSingle) / 20];
    switch (offset) {
    case 0:
    case 1:
        // Offset 0 or 1 doubles as the "largest" argument.
        drill_group_smallest(dlg, b, offset);
        break;
    case 2:
    case 3:
        drill_group_tool(dlg, b, offset == 3);
        break;
    case 4:
        // The flag is toggled here and then written to the check box, so the two agree whether or
        // not the control toggles itself.
        set = set ? 0 : 1;
        CheckDlgButton(dlg, b + 4, set ? BST_CHECKED : BST_UNCHECKED);
        dd_enable(dlg, b + 6, set);
        dd_enable(dlg, b + 10, set);
        break;
    default:
        break;
    }
}

LRESULT drill_dialog_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        // Taken from the template actually loaded, by looking for a control of the first group;
        // drill_dialog_init depends on it.
        dd_state.sequence = GetDlgItem(dlg, kDdFirst) != nullptr;
        drill_dialog_init(dlg);
        return 0;  // focus set on OK
    case WM_COMMAND: {
        const int id = LOWORD(wp);
        if (id == kDdOk) {
            drill_dialog_ok(dlg);
            return 1;
        }
        if (id == kDdCancel) {
            EndDialog(dlg, 0);
            return 1;
        }
        if (const int b = dd_group_of(id)) {
            const int offset = id - b;
            // Only clicks on the radio buttons and the check box change a group's layout; notices
            // from its other controls fall through to the comparison below.
            if (offset <= 4 && HIWORD(wp) == BN_CLICKED)
                dd_group_command(dlg, b, offset);
        }
        // Runs after every other command, so typing in a field or picking a rank updates the hit
        // field at once.
        if (dd_state.sequence)
            dd_enable(dlg, kDdHits, drill_groups_equal(dlg));
        return 1;
    }
    default:
        return 0;
    }
}

}  // namespace

int drill_dialog_open(AppState* app, const char* template_name)
{
    if (!app || !app->sym_drill || !template_name)
        return 0;
    SymDrillSettings* s = app->sym_drill;
    // Clears flags and specs left by the previous dialog; the other kind of dialog may have used
    // different entries.
    dd_state = DdState{};
    dd_state.app = app;
    const bool sequence = std::strcmp(template_name, "DRILL_SEQ_SIZE_DLG") == 0;
    if (sequence) {
        // Copied by value, so Cancel leaves the settings as they were.
        dd_state.spec[0] = *rec_field24(s);
        dd_state.spec[1] = *rec_field48(s);
        dd_state.set_flag[1] = drill_threshold_set(&dd_state.spec[0]);
        dd_state.set_flag[2] = drill_threshold_set(&dd_state.spec[1]);
    } else {
        dd_state.spec[0] = *rec_self(s);
        dd_state.set_flag[0] = drill_threshold_set(&dd_state.spec[0]);
    }
    HINSTANCE instance = app->window ? app->window->instance : nullptr;
    HWND owner = app->window ? app->window->main : nullptr;
    const auto r = DialogBoxParam(instance, template_name, owner, drill_dialog_proc, 0);
    // Only OK ends the dialog with 1. Cancel gives 0, and a dialog that could not be created does
    // not give 1 either, so both return 0.
    return r == 1 ? 1 : 0;
}

int drill_dialog_open(AppState* app, int mode)
{
    // Mode 1 opens the sequence dialog; every other value opens the single one.
    return drill_dialog_open(app, mode == 1 ? "DRILL_SEQ_SIZE_DLG" : "SYM_DRILL_SIZE_DLG");
}

int cmd_symbol_drill_size_dialog(AppState* app, int arg) { return drill_dialog_open(app, arg); }
