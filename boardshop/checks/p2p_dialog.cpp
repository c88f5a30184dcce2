// The part-to-part spacing dialog DRC_FP_DLG: edits a working copy of the
// design's rules; Run and Close post the differences as macro commands, so
// a recorded macro replays the rule set.
#include "checks/checks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "design/design.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "plat/plat.h"

namespace {

// Runs a modal dialog over a copy of the rules, so that its edits stay out of the design until Run
// or Close. pd_init makes the copy, pd_command changes the selected rule in it, and pd_fill then
// redraws the list and, through pd_show_rule, the other controls. The rule number at the head of
// each list line links the line to its record. drc_part_spacing_apply compares the copy with the
// design by number and posts commands for the differences, after which the copy is freed. The
// handlers share the one state pd, so the code serves one open dialog at a time.
enum : int {
    kPdList = 1000, kPdAdd = 1001, kPdDelete = 1002, kPdLoad = 1003, kPdSave = 1004,
    kPdPart1 = 1010, kPdPart2 = 1020,  // combo; +1 any, +2 specific, +3..+6 the angles
    kPdKind = 1030,                    // 1030..1033
    kPdClearance = 1034, kPdUnit = 1035,
    kPdRun = 1040, kPdClose = 1041, kPdCancel = 1042,
};
constexpr std::int32_t kPdDefaultClearance = 127000;
constexpr const char* kPdTitle = "Part to Part Spacing";

struct PdState {
    AppState* app = nullptr;
    ListHead* working = nullptr;  // the copy the dialog edits
    bool in_focus_check = false;  // a clearance loss of focus is being handled
};
PdState pd;

LibList* pd_library() { return dsn_footprints(pd.app); }

// Reads the rule number back from the line's text: strtol stops at the colon, so a line starting
// "12:  All" gives rule 12. drc_part_spacing_display must therefore keep the number in front. Null
// when no line is selected.
PartSpacingCheck* pd_selected(plat::HWND dlg)
{
    const auto line = plat::SendDlgItemMessage(dlg, kPdList, plat::LB_GETCURSEL, 0, 0);
    if (line < 0)
        return nullptr;
    char text[256] = {};
    plat::SendDlgItemMessage(dlg, kPdList, plat::LB_GETTEXT, plat::WPARAM(line), plat::LPARAM(text));
    return drc_part_spacing_find(pd.working, std::int32_t(std::strtol(text, nullptr, 10)));
}

void pd_enable(plat::HWND dlg, bool on)
{
    for (int id : {kPdPart1, kPdPart2})
        for (int k = 0; k <= 6; ++k)
            plat::EnableWindow(plat::GetDlgItem(dlg, id + k), on);
    for (int id = kPdKind; id <= kPdUnit; ++id)
        plat::EnableWindow(plat::GetDlgItem(dlg, id), on);
}

// Bits 0 means any rotation: the first radio button is set, and the angle boxes are cleared and
// greyed. Bits 10 sets the second button and ticks 90 and 270.
void pd_show_angles(plat::HWND dlg, int base, std::uint32_t bits, bool enabled)
{
    plat::CheckRadioButton(dlg, base + 1, base + 2, bits ? base + 2 : base + 1);
    for (int i = 0; i < 4; ++i) {
        plat::CheckDlgButton(dlg, base + 3 + i, (bits & (1u << i)) ? plat::BST_CHECKED : plat::BST_UNCHECKED);
        plat::EnableWindow(plat::GetDlgItem(dlg, base + 3 + i), enabled && bits != 0);
    }
}

// the combo entry of a footprint: n for the library's n-th, 0 "All"
int pd_footprint_entry(FootprintDef* fp)
{
    int n = 1;
    for (FootprintDef* f = lib_fp_first(pd_library()); f; f = lib_fp_next(f), ++n)
        if (f == fp)
            return n;
    return 0;
}

void pd_show_rule(plat::HWND dlg)
{
    PartSpacingCheck* r = pd_selected(dlg);
    if (!r) {
        plat::SendDlgItemMessage(dlg, kPdPart1, plat::CB_SETCURSEL, 0, 0);
        plat::SendDlgItemMessage(dlg, kPdPart2, plat::CB_SETCURSEL, 0, 0);
        pd_show_angles(dlg, kPdPart1, 0, false);
        pd_show_angles(dlg, kPdPart2, 0, false);
        plat::CheckRadioButton(dlg, kPdKind, kPdKind + 3, kPdKind);
        plat::SetDlgItemText(dlg, kPdClearance, unit_format_db_cur_trimmed(pd.app, kPdDefaultClearance));
        pd_enable(dlg, false);
        return;
    }
    // Must come before pd_show_angles, which greys the angle boxes again for a part whose bits are
    // 0.
    pd_enable(dlg, true);
    plat::SendDlgItemMessage(dlg, kPdPart1, plat::CB_SETCURSEL, plat::WPARAM(pd_footprint_entry(r->part1)), 0);
    plat::SendDlgItemMessage(dlg, kPdPart2, plat::CB_SETCURSEL, plat::WPARAM(pd_footprint_entry(r->part2)), 0);
    pd_show_angles(dlg, kPdPart1, r->angles1, true);
    pd_show_angles(dlg, kPdPart2, r->angles2, true);
    const int kind = r->kind >= 0 && r->kind <= 3 ? r->kind : 0;
    plat::CheckRadioButton(dlg, kPdKind, kPdKind + 3, kPdKind + kind);
    plat::SetDlgItemText(dlg, kPdClearance, unit_format_db_cur_trimmed(pd.app, r->clearance));
}

void pd_fill(plat::HWND dlg, int wanted)
{
    plat::SendDlgItemMessage(dlg, kPdList, plat::LB_RESETCONTENT, 0, 0);
    char line[256];
    int lines = 0;
    for (auto* r = static_cast<PartSpacingCheck*>(pd.working->first); r; r = r->next, ++lines)
        plat::SendDlgItemMessage(dlg, kPdList, plat::LB_ADDSTRING, 0,
                                 plat::LPARAM(drc_part_spacing_display(pd.app, r, line, sizeof line)));
    if (lines > 0)
        plat::SendDlgItemMessage(dlg, kPdList, plat::LB_SETCURSEL, plat::WPARAM(wanted < lines ? wanted : lines - 1),
                                 0);
    pd_show_rule(dlg);
}

int pd_line(plat::HWND dlg)
{
    const auto line = plat::SendDlgItemMessage(dlg, kPdList, plat::LB_GETCURSEL, 0, 0);
    return line < 0 ? 0 : int(line);
}

void pd_init(plat::HWND dlg)
{
    ui_window_center(dlg);
    // The copy keeps the rule numbers, by which drc_part_spacing_apply later finds each rule's
    // counterpart in the design.
    pd.working = drc_part_spacing_list_copy(drc_part_spacing_checks(pd.app));
    for (int combo : {kPdPart1, kPdPart2}) {
        plat::SendDlgItemMessage(dlg, combo, plat::CB_RESETCONTENT, 0, 0);
        // "All" must go in first: pd_footprint_entry gives the library's n-th footprint the entry
        // n and keeps 0 for a null footprint.
        plat::SendDlgItemMessage(dlg, combo, plat::CB_ADDSTRING, 0, plat::LPARAM("All"));
        for (FootprintDef* f = lib_fp_first(pd_library()); f; f = lib_fp_next(f))
            plat::SendDlgItemMessage(dlg, combo, plat::CB_ADDSTRING, 0, plat::LPARAM(lib_fp_name(f)));
    }
    plat::SetDlgItemText(dlg, kPdUnit, unit_name_cur(pd.app));
    pd_fill(dlg, 0);
}

void pd_free_working()
{
    drc_part_spacing_list_free(pd.working);
    pd.working = nullptr;
}

// the clearance edit lost the focus: a length above 0 becomes the clearance
void pd_clearance(plat::HWND dlg, PartSpacingCheck* r)
{
    // The message box and SetFocus below move the focus and can bring another EN_KILLFOCUS while
    // this one is still being handled; the flag keeps the message from coming up twice.
    if (pd.in_focus_check)
        return;
    pd.in_focus_check = true;
    std::int32_t v = 0;
    const int read = ui_dlg_read_coord(dlg, kPdClearance, pd.app->settings ? pd.app->settings->unit_system : 0, &v);
    if (read == 1 || (read == 0 && v <= 0)) {
        ui_message_box_style(pd.app, "Clearance value must be greater then 0!", kPdTitle,
                             plat::MB_OK | plat::MB_ICONWARNING);
        plat::SendDlgItemMessage(dlg, kPdClearance, plat::EM_SETSEL, 0, -1);
        plat::SetFocus(plat::GetDlgItem(dlg, kPdClearance));
    } else if (read == 0 && v != r->clearance) {
        r->clearance = v;
        pd_fill(dlg, pd_line(dlg));
    }
    pd.in_focus_check = false;
}

void pd_command(plat::HWND dlg, int id, int code)
{
    PartSpacingCheck* r = pd_selected(dlg);
    if (id == kPdList && code == plat::LBN_SELCHANGE) {
        pd_show_rule(dlg);
        return;
    }
    if ((id == kPdPart1 || id == kPdPart2) && code == plat::CBN_SELCHANGE) {
        if (!r)
            return;
        char name[64] = {};
        const auto sel = plat::SendDlgItemMessage(dlg, id, plat::CB_GETCURSEL, 0, 0);
        plat::SendDlgItemMessage(dlg, id, plat::CB_GETLBTEXT, plat::WPARAM(sel), plat::LPARAM(name));
        name[15] = '\0';
        (id == kPdPart1 ? r->part1 : r->part2) = drc_part_spacing_footprint(pd_library(), name);
        pd_fill(dlg, pd_line(dlg));
        return;
    }
    for (int base : {kPdPart1, kPdPart2}) {
        std::uint32_t* bits = r ? (base == kPdPart1 ? &r->angles1 : &r->angles2) : nullptr;
        if (id == base + 1 || id == base + 2) {
            if (!bits)
                return;
            // Choosing specific angles where none were set starts with all four (15 = 1 + 2 + 4 +
            // 8); bits already set stay as they are.
            if (id == base + 1)
                *bits = 0;
            else if (*bits == 0)
                *bits = 15;
            pd_fill(dlg, pd_line(dlg));
            return;
        }
        if (id >= base + 3 && id <= base + 6) {
            if (!bits)
                return;
            // Box base + 5 gives 1 << 2 = 4, the bit of 180. When the last ticked box is cleared
            // the bits become 0, which means any rotation again.
            const std::uint32_t bit = 1u << (id - base - 3);
            if (plat::IsDlgButtonChecked(dlg, id) == plat::BST_CHECKED)
                *bits |= bit;
            else
                *bits &= ~bit;
            pd_fill(dlg, pd_line(dlg));
            return;
        }
    }
    if (id >= kPdKind && id <= kPdKind + 3) {
        if (r) {
            r->kind = id - kPdKind;
            pd_fill(dlg, pd_line(dlg));
        }
        return;
    }
    if (id == kPdClearance) {
        if (code == plat::EN_KILLFOCUS && r)
            pd_clearance(dlg, r);
        return;
    }
    switch (id) {
    case kPdAdd:
        if (drc_part_spacing_new(pd.working))
            pd_fill(dlg, int(pd.working->count) - 1);
        break;
    case kPdDelete:
        if (r) {
            // Taken before the removal, so that the rule that moves up into this place is selected
            // next.
            const int line = pd_line(dlg);
            drc_part_spacing_remove(pd.working, r);
            pd_fill(dlg, line);
        }
        break;
    case kPdLoad:
        // Without merge the file's rules replace those of the copy; the design keeps its own until
        // Run or Close.
        drc_part_spacing_load(pd.app, dlg, pd_library(), pd.working, 0);
        pd_fill(dlg, 0);
        break;
    case kPdSave:
        drc_part_spacing_save(pd.app, dlg, pd.working);
        break;
    case kPdRun:
    case kPdClose:
        // The order matters: apply reads the working copy that the next line frees. Run posts one
        // more command, after those of the rules.
        drc_part_spacing_apply(pd.app, pd.working);
        pd_free_working();
        plat::EndDialog(dlg, id);
        if (id == kPdRun)
            cmd_macro_post(pd.app, 10997, 0, 0, 0, 0, 0, "");
        break;
    case kPdCancel:
    case plat::IDCANCEL:  // Escape
        pd_free_working();
        plat::EndDialog(dlg, kPdCancel);
        break;
    default:
        break;
    }
}

plat::LRESULT pd_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    switch (msg) {
    case plat::WM_INITDIALOG:
        pd_init(dlg);
        return 1;
    case plat::WM_COMMAND:
        pd_command(dlg, plat::LOWORD(wp), plat::HIWORD(wp));
        return 1;
    default:
        return 0;
    }
}

const char* pd_fp_name(FootprintDef* f) { return f ? lib_fp_name(f) : ""; }

// Posts one command for each field that differs; with d null, for a rule just added, it posts all
// six. Footprints travel by name and are looked up again by the command, and the angle bits are
// cast to int here and back there.
void pd_post_fields(AppState* app, PartSpacingCheck* w, PartSpacingCheck* d)
{
    const std::int32_t n = w->number;
    if (!d || d->kind != w->kind)
        cmd_macro_post(app, 10988, n, w->kind, 0, 0, 0, "");
    if (!d || d->part1 != w->part1)
        cmd_macro_post(app, 10989, n, 0, 0, 0, 0, pd_fp_name(w->part1));
    if (!d || d->part2 != w->part2)
        cmd_macro_post(app, 10990, n, 0, 0, 0, 0, pd_fp_name(w->part2));
    if (!d || d->angles1 != w->angles1)
        cmd_macro_post(app, 10991, n, int(w->angles1), 0, 0, 0, "");
    if (!d || d->angles2 != w->angles2)
        cmd_macro_post(app, 10992, n, int(w->angles2), 0, 0, 0, "");
    if (!d || d->clearance != w->clearance)
        cmd_macro_post(app, 10993, n, w->clearance, 0, 0, 0, "");
}

}  // namespace

void drc_part_spacing_apply(AppState* app, ListHead* working)
{
    ListHead* design = drc_part_spacing_checks(app);
    if (!design || !working)
        return;
    // rules gone from the working list first
    PartSpacingCheck* next = nullptr;
    for (auto* d = static_cast<PartSpacingCheck*>(design->first); d; d = next) {
        next = d->next;  // the command frees d
        if (!drc_part_spacing_find(working, d->number))
            cmd_macro_post(app, 10994, d->number, 0, 0, 0, 0, "");
    }
    for (auto* w = static_cast<PartSpacingCheck*>(working->first); w; w = w->next) {
        // The number alone decides which rules belong together. If the design holds 1, 2 and 3 and
        // the user deletes 3 and adds a rule, the new one is 3 again, so only the fields that
        // differ are posted.
        PartSpacingCheck* d = drc_part_spacing_find(design, w->number);
        if (d) {
            pd_post_fields(app, w, d);
        } else {
            // The rule must exist before its fields are set, as those commands look it up by
            // number.
            cmd_macro_post(app, 10987, w->number, 0, 0, 0, 0, "");
            pd_post_fields(app, w, nullptr);
        }
    }
}

int drc_part_spacing_dialog_open(AppState* app)
{
    pd.app = app;
    const auto result =
        plat::DialogBoxParam(nullptr, "DRC_FP_DLG", app && app->window ? app->window->main : nullptr, pd_proc, 0);
    // Does nothing after Run, Close or Cancel, as pd_command has then freed the copy and set it to
    // null; it catches a dialog that ended another way.
    pd_free_working();
    return int(result);
}
