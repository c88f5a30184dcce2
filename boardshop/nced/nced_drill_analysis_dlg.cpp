// The NC Drill Analysis dialog (command 1237): the checks, the clearance and
// the fixes to run, and the NC layers holding drill hits, five boxes at a
// time; OK posts the analysis of each chosen layer and reports the totals.
#include "nced/nced.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "fabrules/fabrules.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/records.h"
#include "nc/nc.h"
#include "plat/plat.h"

using namespace plat;

namespace {

constexpr int kDrdlgOverlapped = 1000, kDrdlgCoincident = 1001, kDrdlgDeleteSmaller = 1002,
              kDrdlgDeleteRedundant = 1003, kDrdlgRedundant = 1004, kDrdlgClearance = 1005, kDrdlgValue = 1006,
              kDrdlgUnit = 1007, kDrdlgFirstBox = 1010, kDrdlgScroll = 1015, kDrdlgSelectAll = 1016,
              kDrdlgClearAll = 1017, kDrdlgDelete = 1020, kDrdlgOk = 1021, kDrdlgCancel = 1022, kDrdlgPanel = 1023;
constexpr int kDrdlgRows = 5;
constexpr int kDrdlgPageUp = 6, kDrdlgPageDown = 4;
constexpr int kDrdlgErrorList = 5;
constexpr int kDrdlgDeleteErrors = 10890, kDrdlgAnalyse = 10884, kDrdlgSetFix = 10969;
constexpr int kDrdlgNcLayer = 21;
constexpr const char* kDrdlgCaption = "NC Drill Analysis";
constexpr const char* kDrdlgInvalid = "Value is invalid - it must be greater than 0!";

struct DrdlgState {
    AppState* app = nullptr;
    std::vector<LayerRec*> layers;  // NC layers with drill hits
    std::vector<int> chosen;
    int first = 0;
    bool guard = false;
    char refused[64] = "";  // the clearance text last refused: not told twice
};
DrdlgState g_drdlg;

bool drdlg_checked(HWND dlg, int id) { return IsDlgButtonChecked(dlg, id) == BST_CHECKED; }

void drdlg_collect(AppState* app)
{
    g_drdlg.layers.clear();
    for (LayerRec* l = lyr_first(app->current_list); l; l = l->next)
        if (l->type == kDrdlgNcLayer && nc_layer_has_hits(app, l))
            g_drdlg.layers.push_back(l);
    g_drdlg.chosen.assign(g_drdlg.layers.size(), 0);
    g_drdlg.first = 0;
}

int drdlg_last_first() { return std::max(0, int(g_drdlg.layers.size()) - kDrdlgRows); }

void drdlg_show_rows(HWND dlg)
{
    char label[300];
    for (int r = 0; r < kDrdlgRows; ++r) {
        const std::size_t at = std::size_t(g_drdlg.first + r);
        HWND box = GetDlgItem(dlg, kDrdlgFirstBox + r);
        if (at >= g_drdlg.layers.size()) {
            ShowWindow(box, SW_HIDE);
            continue;
        }
        label[0] = '\0';
        lyr_label(g_drdlg.layers[at], label);
        SetDlgItemText(dlg, kDrdlgFirstBox + r, label);
        CheckDlgButton(dlg, kDrdlgFirstBox + r, g_drdlg.chosen[at] ? BST_CHECKED : BST_UNCHECKED);
        ShowWindow(box, SW_SHOW);
    }
    SetScrollPos(GetDlgItem(dlg, kDrdlgScroll), SB_CTL, g_drdlg.first, TRUE);
}

void drdlg_scroll(HWND dlg, int code, int pos)
{
    int first = g_drdlg.first;
    switch (code) {
    case SB_LINEUP: first -= 1; break;
    case SB_LINEDOWN: first += 1; break;
    case SB_PAGEUP: first -= kDrdlgPageUp; break;
    case SB_PAGEDOWN: first += kDrdlgPageDown; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: first = pos; break;
    default: return;
    }
    g_drdlg.first = std::clamp(first, 0, drdlg_last_first());
    drdlg_show_rows(dlg);
}

void drdlg_enable(HWND dlg)
{
    EnableWindow(GetDlgItem(dlg, kDrdlgDeleteSmaller), drdlg_checked(dlg, kDrdlgCoincident) ? TRUE : FALSE);
    EnableWindow(GetDlgItem(dlg, kDrdlgDeleteRedundant), drdlg_checked(dlg, kDrdlgRedundant) ? TRUE : FALSE);
    const BOOL clearance = drdlg_checked(dlg, kDrdlgClearance) ? TRUE : FALSE;
    EnableWindow(GetDlgItem(dlg, kDrdlgValue), clearance);
    EnableWindow(GetDlgItem(dlg, kDrdlgUnit), clearance);
}

void drdlg_show_value(HWND dlg, std::int32_t value)
{
    SetDlgItemText(dlg, kDrdlgValue, unit_format_db_cur_trimmed(g_drdlg.app, value));
}

void drdlg_init(HWND dlg)
{
    const DrillRunSettings* run = nced_drill_run_settings();
    CheckDlgButton(dlg, kDrdlgOverlapped, run->check_overlapped ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, kDrdlgCoincident, run->check_coincident ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, kDrdlgRedundant, run->check_redundant ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, kDrdlgDeleteSmaller, run->delete_smaller ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, kDrdlgDeleteRedundant, run->delete_redundant ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, kDrdlgClearance, run->check_clearance ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, kDrdlgDelete, run->delete_existing ? BST_CHECKED : BST_UNCHECKED);
    drdlg_show_value(dlg, run->clearance);
    SetDlgItemText(dlg, kDrdlgUnit, unit_name_cur(g_drdlg.app));
    HWND bar = GetDlgItem(dlg, kDrdlgScroll);
    SetScrollRange(bar, SB_CTL, 0, drdlg_last_first(), FALSE);
    ShowWindow(bar, g_drdlg.layers.size() > std::size_t(kDrdlgRows) ? SW_SHOW : SW_HIDE);
    EnableWindow(GetDlgItem(dlg, kDrdlgPanel), err_count(kDrdlgErrorList) > 0 ? TRUE : FALSE);
    drdlg_enable(dlg);
    drdlg_show_rows(dlg);
}

// The clearance field: 1 read (a value above 0), 0 refused (the focus back
// on the field; the message once per refused text), -1 not a length.
int drdlg_read_value(HWND dlg, std::int32_t* out)
{
    char text[64] = "";
    GetDlgItemText(dlg, kDrdlgValue, text, int(sizeof text));
    std::int32_t v = 0;
    if (ui_dlg_read_coord(dlg, kDrdlgValue, g_drdlg.app->settings->unit_system, &v) != 0)
        return -1;
    if (v <= 0) {
        g_drdlg.guard = true;
        if (std::strcmp(text, g_drdlg.refused) != 0)
            ui_message_box(g_drdlg.app, kDrdlgInvalid, kDrdlgCaption);
        str_copy_n(g_drdlg.refused, text, int(sizeof g_drdlg.refused));
        SetFocus(GetDlgItem(dlg, kDrdlgValue));
        g_drdlg.guard = false;
        return 0;
    }
    g_drdlg.refused[0] = '\0';
    *out = v;
    return 1;
}

void drdlg_ok(HWND dlg)
{
    AppState* app = g_drdlg.app;
    DrillRunSettings* run = nced_drill_run_settings();
    std::int32_t value = run->clearance;
    // a value of 0 or less is refused: the stored clearance stays, the dialog open
    if (drdlg_checked(dlg, kDrdlgClearance) && drdlg_read_value(dlg, &value) == 0)
        return;
    if (std::find(g_drdlg.chosen.begin(), g_drdlg.chosen.end(), 1) == g_drdlg.chosen.end()) {
        ui_message_box(app, "No layers were selected to analyze!", kDrdlgCaption);
        return;
    }
    run->check_overlapped = drdlg_checked(dlg, kDrdlgOverlapped) ? 1 : 0;
    run->check_coincident = drdlg_checked(dlg, kDrdlgCoincident) ? 1 : 0;
    run->check_redundant = drdlg_checked(dlg, kDrdlgRedundant) ? 1 : 0;
    run->check_clearance = drdlg_checked(dlg, kDrdlgClearance) ? 1 : 0;
    run->delete_existing = drdlg_checked(dlg, kDrdlgDelete) ? 1 : 0;
    run->clearance = value;
    const std::int32_t clearance = run->check_clearance ? run->clearance : 0;
    const int redundant_fix = run->check_redundant ? (drdlg_checked(dlg, kDrdlgDeleteRedundant) ? 1 : 0)
                                                   : run->delete_redundant;
    const int smaller_fix = run->check_coincident ? (drdlg_checked(dlg, kDrdlgDeleteSmaller) ? 1 : 0)
                                                  : run->delete_smaller;
    if (redundant_fix != run->delete_redundant || smaller_fix != run->delete_smaller)
        cmd_macro_post(app, kDrdlgSetFix, redundant_fix, smaller_fix, 0, 0, 0, nullptr);
    run->found = 0;
    run->fixed = 0;
    bool closed = false;
    for (std::size_t i = 0; i < g_drdlg.layers.size(); ++i) {
        if (!g_drdlg.chosen[i])
            continue;
        if (!closed) {
            EndDialog(dlg, kDrdlgOk);
            closed = true;
        }
        const int number = lyr_number(g_drdlg.layers[i]);
        if (run->delete_existing)
            cmd_macro_post(app, kDrdlgDeleteErrors, kDrdlgErrorList, number, 0, 0, 0, nullptr);
        cmd_macro_post(app, kDrdlgAnalyse, number, run->check_overlapped, run->check_coincident,
                       run->check_redundant, clearance, nullptr);
    }
    char text[96];
    if (run->delete_redundant || run->delete_smaller)
        std::snprintf(text, sizeof text, "Fixed %d of %d Drill Errors Found!", run->fixed, run->found);
    else
        std::snprintf(text, sizeof text, "Found %d Drill Errors!", run->found);
    ui_message_box(app, text, kDrdlgCaption);
    if (run->found > 0)
        err_show_panel(app, kDrdlgErrorList);
}

void drdlg_set_all(HWND dlg, int on)
{
    std::fill(g_drdlg.chosen.begin(), g_drdlg.chosen.end(), on);
    drdlg_show_rows(dlg);
}

LRESULT drdlg_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        drdlg_init(dlg);
        return TRUE;
    case WM_VSCROLL:
        drdlg_scroll(dlg, LOWORD(wp), short(HIWORD(wp)));
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wp);
        if (id >= kDrdlgFirstBox && id < kDrdlgFirstBox + kDrdlgRows) {
            const std::size_t at = std::size_t(g_drdlg.first + id - kDrdlgFirstBox);
            if (at < g_drdlg.chosen.size())
                g_drdlg.chosen[at] = drdlg_checked(dlg, id) ? 1 : 0;
            return TRUE;
        }
        switch (id) {
        case kDrdlgCoincident:
        case kDrdlgRedundant:
        case kDrdlgClearance:
            drdlg_enable(dlg);
            return TRUE;
        case kDrdlgValue:
            if (HIWORD(wp) == EN_KILLFOCUS && !g_drdlg.guard) {
                std::int32_t v = 0;
                if (drdlg_read_value(dlg, &v) == 1)
                    drdlg_show_value(dlg, v);
            }
            return TRUE;
        case kDrdlgSelectAll: drdlg_set_all(dlg, 1); return TRUE;
        case kDrdlgClearAll: drdlg_set_all(dlg, 0); return TRUE;
        case kDrdlgPanel:
            EndDialog(dlg, kDrdlgCancel);
            err_show_panel(g_drdlg.app, kDrdlgErrorList);
            return TRUE;
        case kDrdlgOk:
        case IDOK:
            drdlg_ok(dlg);
            return TRUE;
        case kDrdlgCancel:
        case IDCANCEL:
            EndDialog(dlg, kDrdlgCancel);
            return TRUE;
        default:
            return FALSE;
        }
    }
    case WM_CLOSE:
        EndDialog(dlg, kDrdlgCancel);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

int nced_drill_analysis_dialog(AppState* app)
{
    if (!app)
        return 0;
    g_drdlg = DrdlgState{};
    g_drdlg.app = app;
    drdlg_collect(app);
    int result = 0;
    if (g_drdlg.layers.empty()) {
        ui_message_box(app, "No drill hits on any layer to analyze!", kDrdlgCaption);
    } else {
        result = DialogBoxParam(app->window ? app->window->instance : nullptr, "NC_DRILL_ANALYSIS",
                                app->window ? app->window->main : nullptr, drdlg_proc, 0) == kDrdlgOk
                     ? 1
                     : 0;
    }
    g_drdlg = DrdlgState{};
    if (app->command)
        app->command->done = 1;
    return result;
}

int cmd_analysis_check_drill(AppState* app) { return nced_drill_analysis_dialog(app); }
