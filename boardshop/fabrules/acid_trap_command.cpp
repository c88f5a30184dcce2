// Analysis > Acid Traps (command 1000) and its dialog AcidTrapDLG: the
// dialog's settings go out as setacidtrapparms1@, then either the whole
// layers are searched (acid_trap_layer@) or windows are picked one after
// the other, each searched at once.
#include "fabrules/fabrules.h"
#include "fabrules/window_pick.h"

#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "frame/job_spans.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/plat.h"

namespace {

// kAtEntire and kAtWindow must keep neighbouring values: CheckRadioButton clears the range between
// them before it sets one. They are also the results at_ok closes the dialog with.
enum : int {
    kAtSize = 1001, kAtUnit = 1002, kAtAngle = 1003, kAtCopperOnly = 1004, kAtRemoveOld = 1005, kAtFix = 1006,
    kAtEntire = 1007, kAtWindow = 1008, kAtOk = 1009, kAtCancel = 1010, kAtPanel = 1011,
};
constexpr FabCheckDialogIds kAtIds{kAtEntire, kAtWindow, kAtOk, kAtCancel, kAtPanel};
constexpr int kAtList = 0;
constexpr const char* kAtWarning = "Acid Trap Warning";

// Kept between openings of the dialog. While set_up is false the other values don't count, since
// at_init replaces them all.
struct AtSettings {
    bool set_up = false;  // first-use values taken since start or the last design reset
    std::int32_t size = 0;
    std::int32_t angle = 45;
    int copper_only = 1;
    int remove_old = 1;
    int fix = 1;
    int entire = 1;
};
AtSettings at_settings;
// at_proc is given no AppState, so acid_trap_dialog stores it here before the dialog opens and the
// handlers read it from here.
AppState* at_app = nullptr;
FabWindowPick at_pick{};

bool at_checked(plat::HWND dlg, int id) { return plat::IsDlgButtonChecked(dlg, id) == plat::BST_CHECKED; }

void at_check(plat::HWND dlg, int id, bool on)
{
    plat::CheckDlgButton(dlg, id, on ? plat::BST_CHECKED : plat::BST_UNCHECKED);
}

// One layer with status 0 and one of the four types is enough; an empty list gives false.
bool at_copper_layer_on(AppState* app)
{
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        const int type = lyr_type(l);
        if (l->status == 0 && (type == 0 || type == 1 || type == 3 || type == 14))
            return true;
    }
    return false;
}

void at_init(plat::HWND dlg)
{
    ui_window_center(dlg);
    AtSettings& s = at_settings;
    if (!s.set_up) {
        // The whole record is reset, so after acid_trap_reset_settings the angle is 45 again and
        // every option is on, not just the size renewed.
        s = AtSettings{};
        s.size = dlg_default_check_size(at_app);
        s.set_up = true;
    }
    plat::SetDlgItemText(dlg, kAtSize, unit_format_db_cur_trimmed(at_app, s.size));
    plat::SetDlgItemText(dlg, kAtUnit, unit_name_cur(at_app));
    char angle[16];
    str_format(angle, sizeof angle, "%d", int(s.angle));
    plat::SetDlgItemText(dlg, kAtAngle, angle);
    // In composite view the box is cleared and disabled, so at_ok reads it as unchecked: the
    // copper layer test is skipped and 0 is stored.
    const bool composite = comp_view_active(at_app) != 0;
    at_check(dlg, kAtCopperOnly, s.copper_only && !composite);
    plat::EnableWindow(plat::GetDlgItem(dlg, kAtCopperOnly), !composite);
    at_check(dlg, kAtRemoveOld, s.remove_old);
    at_check(dlg, kAtFix, s.fix);
    plat::CheckRadioButton(dlg, kAtEntire, kAtWindow, s.entire ? kAtEntire : kAtWindow);
    plat::EnableWindow(plat::GetDlgItem(dlg, kAtPanel), err_count_current() > 0);
}

// Leaves the dialog open: at_ok returns straight after it, before anything is stored or posted.
void at_refuse(plat::HWND dlg, const char* text, int focus)
{
    ui_message_box_style(at_app, text, kAtWarning, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    plat::SetFocus(plat::GetDlgItem(dlg, focus));
}

void at_ok(plat::HWND dlg)
{
    const std::int32_t size = dlg_read_size(at_app, dlg, kAtSize);
    std::int32_t angle = 0;
    // A nonzero result counts as angle 0, which the range test below refuses; 1 and 89 are the
    // outermost angles accepted.
    if (ui_dlg_read_int(dlg, kAtAngle, &angle) != 0)
        angle = 0;
    if (size <= 0) {
        at_refuse(dlg, "Maximum size must be greater 0!", kAtSize);
        return;
    }
    if (angle < 1 || angle > 89) {
        at_refuse(dlg, "Maximum angle must be greater than 0 and less than 90 degrees!", kAtSize);
        return;
    }
    const bool copper_only = at_checked(dlg, kAtCopperOnly);
    if (copper_only && !at_copper_layer_on(at_app)) {
        at_refuse(dlg, "No copper (electrical) layers are on, nothing to check!", kAtCopperOnly);
        return;
    }
    // Stored only once all checks have passed, so a refused OK or a cancel keeps the earlier
    // settings.
    AtSettings& s = at_settings;
    s.size = size;
    s.angle = angle;
    s.copper_only = copper_only;
    s.remove_old = at_checked(dlg, kAtRemoveOld);
    s.fix = at_checked(dlg, kAtFix);
    s.entire = at_checked(dlg, kAtEntire);
    // The choice between entire layers and windows is not among these values; it leaves only as
    // the dialog's result.
    cmd_macro_post(at_app, 11007, size, angle, s.copper_only, s.remove_old, s.fix, "");
    plat::EndDialog(dlg, s.entire ? kAtEntire : kAtWindow);
}

plat::LRESULT at_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    switch (msg) {
    case plat::WM_INITDIALOG:
        at_init(dlg);
        return 1;
    case plat::WM_COMMAND:
        fab_dialog_command(dlg, plat::LOWORD(wp), kAtIds, at_ok);
        return 1;
    default:
        return 0;
    }
}

// A running macro gets no dialog, only the error list selected. Otherwise the modal dialog runs to
// its end first, and its result decides how fab_pick_dialog_result goes on.
void at_start(AppState* app)
{
    CommandState* c = app->command;
    fab_pick_start(app, &at_pick);
    if (c->macro_running) {
        err_set_list(kAtList);
        return;
    }
    fab_pick_dialog_result(app, acid_trap_dialog(app), kAtIds, kAtList, 10702);
}

}  // namespace

int acid_trap_dialog(AppState* app)
{
    at_app = app;
    return int(plat::DialogBoxParam(nullptr, "AcidTrapDLG", app && app->window ? app->window->main : nullptr, at_proc,
                                    0));
}

void acid_trap_request_panel() { at_pick.show_panel = 1; }

// Only the flag is cleared; the old values stay in place until at_init next runs.
void acid_trap_reset_settings() { at_settings.set_up = false; }

// Event 0 starts the command and every other event feeds the window pick. A search runs only when
// fab_pick_event returns nonzero, over the two corners then held in at_pick; fab_pick_after
// follows each event, the start included.
int cmd_acidtrapdetect(AppState* app, int x, int y, int event)
{
    if (event == 0)
        at_start(app);
    else if (fab_pick_event(app, &at_pick, x, y, event))
        trap_sliver_window(app, kAcidTrapRun, at_pick.first.x, at_pick.first.y, at_pick.second.x, at_pick.second.y);
    fab_pick_after(app, &at_pick, kAtList);
    return 1;
}

void acid_trap_job_spans(JobSpans* spans) { job_span(spans, at_settings.set_up, kJobCopied); }
