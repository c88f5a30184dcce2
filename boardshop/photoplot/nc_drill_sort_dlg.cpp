// The Drill Sort set-up dialog of the NC editor's drill sort: the sorting
// scheme, the scan width, the drill layer and whether the first and last
// drill are picked; OK records the sort's two macro commands. The choices
// are kept for the program run.
#include <cstdio>

#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "frame/plat_all.h"
#include "model/model.h"
#include "nc/nc.h"
#include "photoplot/photoplot.h"

namespace {

using plat::HWND;

// The scheme buttons must keep consecutive ids in scheme order, because the code turns an id into
// a scheme by subtracting 1000: 1000 is ScanX, 1001 is ScanY (used without a name of its own) and
// 1002 is Closest.
constexpr int kNsdScanX = 1000, kNsdClosest = 1002, kNsdWidth = 1005, kNsdUnit = 1104, kNsdLayer = 8003,
              kNsdFirstLast = 10000, kNsdOk = 1998, kNsdCancel = 1999;
constexpr int kNsdMacFirstLast = 10146, kNsdMacSortSet = 10093;
constexpr int kNsdNcType = 21;

// Choices that outlive the dialog. The initial values are also what the reset brings back, and
// nsd_ok is the one place that stores the user's entries, so Cancel leaves them as they were. The
// width is in database units, 12700 to the mil.
struct NsdKept {
    int scheme = 0;              // 0 ScanX, 1 ScanY, 2 Closest
    std::int32_t width = 635000;  // 50 mil
    int first_last = 0;
};
NsdKept g_nsd;

// Serves both as the test for opening the dialog and as the filter for its layer list, so the list
// has an entry whenever the dialog opens. A layer without an NC path list does not qualify.
bool nsd_qualifies(LayerRec* layer)
{
    ListHead* paths = lyr_nc_paths(layer);
    return lyr_type(layer) == kNsdNcType && paths && nc_paths_have_drill_kind(paths);
}

void nsd_scheme(HWND dlg, int scheme)
{
    for (int k = 0; k < 3; ++k)
        plat::CheckDlgButton(dlg, kNsdScanX + k, k == scheme ? 1 : 0);
    // Closest takes no scan width, so its edit field is greyed while that scheme is chosen.
    plat::EnableWindow(plat::GetDlgItem(dlg, kNsdWidth), scheme != 2 ? 1 : 0);
}

int nsd_checked_scheme(HWND dlg)
{
    for (int k = 0; k < 3; ++k)
        if (plat::IsDlgButtonChecked(dlg, kNsdScanX + k))
            return k;
    // With no button checked, the scheme kept from before stands.
    return g_nsd.scheme;
}

void nsd_init(AppState* app, HWND dlg)
{
    ui_window_center(dlg);
    nsd_scheme(dlg, g_nsd.scheme);
    char text[64];
    std::snprintf(text, sizeof text, "%.2lf", unit_from_db_cur(app, g_nsd.width));
    plat::SetDlgItemText(dlg, kNsdWidth, text);
    plat::SetDlgItemText(dlg, kNsdUnit, msg_status_text(app->settings->unit_system == 0 ? 11 : 10));
    plat::CheckDlgButton(dlg, kNsdFirstLast, g_nsd.first_last ? 1 : 0);
    LayerRec* current = app->attr ? app->attr->layer : nullptr;
    // n counts the qualifying layers alone, so it runs in step with the combo entries. If the
    // current layer does not qualify, selected stays 0 and the first entry is chosen.
    int selected = 0, n = 0;
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        if (!nsd_qualifies(l))
            continue;
        char label[64];
        lyr_label(l, label);
        plat::SendDlgItemMessage(dlg, kNsdLayer, plat::CB_ADDSTRING, 0, reinterpret_cast<plat::LPARAM>(label));
        if (l == current)
            selected = n;
        ++n;
    }
    plat::SendDlgItemMessage(dlg, kNsdLayer, plat::CB_SETCURSEL, plat::WPARAM(selected), 0);
}

void nsd_ok(AppState* app, HWND dlg)
{
    char text[80] = "";
    plat::GetDlgItemText(dlg, kNsdWidth, text, int(sizeof text));
    double value = 0;
    // Text that does not start with a number, or a value of zero or less, leaves the kept width
    // unchanged; the dialog still closes.
    if (std::sscanf(text, "%lf", &value) == 1 && value > 0)
        g_nsd.width = unit_to_db_cur(app, value);
    g_nsd.scheme = nsd_checked_scheme(dlg);
    g_nsd.first_last = plat::IsDlgButtonChecked(dlg, kNsdFirstLast) ? 1 : 0;
    char label[64] = "";
    const int i = int(plat::SendDlgItemMessage(dlg, kNsdLayer, plat::CB_GETCURSEL, 0, 0));
    if (i >= 0)
        plat::SendDlgItemMessage(dlg, kNsdLayer, plat::CB_GETLBTEXT, plat::WPARAM(i), reinterpret_cast<plat::LPARAM>(label));
    // The layer is recovered from its label, which counts from 1, while the command takes a number
    // from 0: "L3" is posted as 2.
    int number = 0;
    std::sscanf(label, "L%d", &number);
    cmd_macro_post(app, kNsdMacFirstLast, g_nsd.first_last, 0, 0, 0, 0, nullptr);
    cmd_macro_post(app, kNsdMacSortSet, g_nsd.scheme, 0, g_nsd.width, number - 1, 0, nullptr);
    plat::EndDialog(dlg, 1);
}

plat::LRESULT nsd_proc(HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    AppState* app = app_state_current();
    if (!app || !app->settings)
        return 0;
    if (msg == plat::WM_INITDIALOG) {
        nsd_init(app, dlg);
        return 1;
    }
    if (msg != plat::WM_COMMAND)
        return 0;
    const int id = int(wp & 0xFFFF);
    if (id >= kNsdScanX && id <= kNsdClosest) {
        nsd_scheme(dlg, id - kNsdScanX);
    } else if (id == kNsdFirstLast) {
        // The box is toggled here by hand, so it must not be a button that also toggles itself.
        plat::CheckDlgButton(dlg, id, plat::IsDlgButtonChecked(dlg, id) ? 0 : 1);
    } else if (id == kNsdOk) {
        nsd_ok(app, dlg);
    } else if (id == kNsdCancel || id == plat::IDCANCEL) {
        // Cancel ends the running command as well as the dialog, whereas OK leaves the command's
        // done flag alone.
        if (app->command)
            app->command->done = 1;
        plat::EndDialog(dlg, 0);
    } else if (id == plat::IDOK) {
        ui_dlg_next_ctl(dlg);  // Enter moves to the next control
    } else {
        return 0;
    }
    return 1;
}

}  // namespace

// Returns 1 after OK but also after the warning that no layer qualifies, so 1 does not prove that
// the sort commands were posted. Cancel and missing settings give 0.
int nc_drill_sort_dialog(AppState* app)
{
    if (!app || !app->settings)
        return 0;
    bool any = false;
    for (LayerRec* l = lyr_first(app->current_list); l && !any; l = lyr_next(l))
        any = nsd_qualifies(l);
    if (!any) {
        msg_show(msg_text(791, 23), kSeverityWarning, 0);
        return 1;
    }
    plat::HINSTANCE instance = app->window ? app->window->instance : nullptr;
    HWND owner = app->window ? app->window->main : nullptr;
    return int(ui_dialog_modal(instance, "DRILL_SORT_DLG", owner, nsd_proc));
}

void nc_drill_sort_dialog_reset()
{
    g_nsd = NsdKept{};
}
