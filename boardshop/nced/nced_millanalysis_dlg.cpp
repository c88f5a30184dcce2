// The NC Mill Analysis dialog (command 1236): the checks to run and the NC
// layers holding compensated mill paths, five boxes at a time; OK posts the
// analysis of each chosen layer and reports what was found.
#include "nced/nced.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "fabrules/fabrules.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/records.h"
#include "nc/nc.h"
#include "plat/plat.h"

using namespace plat;

namespace {

constexpr int kMilldlgArcs = 1001, kMilldlgPath = 1002, kMilldlgTabs = 1003, kMilldlgFirstBox = 1004,
              kMilldlgScroll = 1009, kMilldlgSelectAll = 1010, kMilldlgClearAll = 1011, kMilldlgDelete = 1012,
              kMilldlgOk = 1013, kMilldlgCancel = 1014, kMilldlgPanel = 1015;
constexpr int kMilldlgRows = 5;
// the scroll bar's page steps: up and down differ
constexpr int kMilldlgPageUp = 6, kMilldlgPageDown = 4;
constexpr int kMilldlgErrorList = 6;
constexpr int kMilldlgDeleteErrors = 10890, kMilldlgAnalyse = 10902;
constexpr int kMilldlgNcLayer = 21;
constexpr const char* kMilldlgCaption = "NC Mill Analysis";

struct MilldlgState {
    AppState* app = nullptr;
    std::vector<LayerRec*> layers;  // NC layers with compensated mill paths
    std::vector<int> chosen;        // one box state per layer
    int first = 0;                  // the layer shown in the first box
};
MilldlgState g_milldlg;

void milldlg_collect(AppState* app)
{
    g_milldlg.layers.clear();
    for (LayerRec* l = lyr_first(app->current_list); l; l = l->next)
        if (l->type == kMilldlgNcLayer && nc_paths_have_comp_mill(lyr_nc_paths(l)))
            g_milldlg.layers.push_back(l);
    g_milldlg.chosen.assign(g_milldlg.layers.size(), 0);
    g_milldlg.first = 0;
}

int milldlg_last_first() { return std::max(0, int(g_milldlg.layers.size()) - kMilldlgRows); }

void milldlg_show_rows(HWND dlg)
{
    char label[300];
    for (int r = 0; r < kMilldlgRows; ++r) {
        const std::size_t at = std::size_t(g_milldlg.first + r);
        HWND box = GetDlgItem(dlg, kMilldlgFirstBox + r);
        if (at >= g_milldlg.layers.size()) {
            ShowWindow(box, SW_HIDE);
            continue;
        }
        label[0] = '\0';
        lyr_label(g_milldlg.layers[at], label);
        SetDlgItemText(dlg, kMilldlgFirstBox + r, label);
        CheckDlgButton(dlg, kMilldlgFirstBox + r, g_milldlg.chosen[at] ? BST_CHECKED : BST_UNCHECKED);
        ShowWindow(box, SW_SHOW);
    }
    SetScrollPos(GetDlgItem(dlg, kMilldlgScroll), SB_CTL, g_milldlg.first, TRUE);
}

void milldlg_scroll(HWND dlg, int code, int pos)
{
    int first = g_milldlg.first;
    switch (code) {
    case SB_LINEUP: first -= 1; break;
    case SB_LINEDOWN: first += 1; break;
    case SB_PAGEUP: first -= kMilldlgPageUp; break;
    case SB_PAGEDOWN: first += kMilldlgPageDown; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: first = pos; break;
    default: return;
    }
    g_milldlg.first = std::clamp(first, 0, milldlg_last_first());
    milldlg_show_rows(dlg);
}

void milldlg_init(HWND dlg)
{
    const MillRunSettings* run = nced_mill_run_settings();
    CheckDlgButton(dlg, kMilldlgArcs, run->check_arcs ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, kMilldlgPath, run->check_path ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, kMilldlgTabs, run->check_tabs ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, kMilldlgDelete, run->delete_existing ? BST_CHECKED : BST_UNCHECKED);
    HWND bar = GetDlgItem(dlg, kMilldlgScroll);
    SetScrollRange(bar, SB_CTL, 0, milldlg_last_first(), FALSE);
    ShowWindow(bar, g_milldlg.layers.size() > std::size_t(kMilldlgRows) ? SW_SHOW : SW_HIDE);
    EnableWindow(GetDlgItem(dlg, kMilldlgPanel), err_count(kMilldlgErrorList) > 0 ? TRUE : FALSE);
    milldlg_show_rows(dlg);
}

bool milldlg_checked(HWND dlg, int id) { return IsDlgButtonChecked(dlg, id) == BST_CHECKED; }

void milldlg_ok(HWND dlg)
{
    AppState* app = g_milldlg.app;
    if (std::find(g_milldlg.chosen.begin(), g_milldlg.chosen.end(), 1) == g_milldlg.chosen.end()) {
        ui_message_box(app, "No layers were selected to analyze!", kMilldlgCaption);
        return;
    }
    MillRunSettings* run = nced_mill_run_settings();
    run->check_arcs = milldlg_checked(dlg, kMilldlgArcs) ? 1 : 0;
    run->check_path = milldlg_checked(dlg, kMilldlgPath) ? 1 : 0;
    run->check_tabs = milldlg_checked(dlg, kMilldlgTabs) ? 1 : 0;
    run->delete_existing = milldlg_checked(dlg, kMilldlgDelete) ? 1 : 0;
    run->found = 0;
    bool closed = false;
    for (std::size_t i = 0; i < g_milldlg.layers.size(); ++i) {
        if (!g_milldlg.chosen[i])
            continue;
        if (!closed) {
            EndDialog(dlg, kMilldlgOk);
            closed = true;
        }
        const int number = lyr_number(g_milldlg.layers[i]);
        if (run->delete_existing)
            cmd_macro_post(app, kMilldlgDeleteErrors, kMilldlgErrorList, number, 0, 0, 0, nullptr);
        cmd_macro_post(app, kMilldlgAnalyse, number, run->check_arcs, run->check_path, run->check_tabs, 0, nullptr);
    }
    char text[64];
    std::snprintf(text, sizeof text, "Found %d Mill Errors!", run->found);
    ui_message_box(app, text, kMilldlgCaption);
    if (run->found > 0)
        err_show_panel(app, kMilldlgErrorList);
}

void milldlg_set_all(HWND dlg, int on)
{
    std::fill(g_milldlg.chosen.begin(), g_milldlg.chosen.end(), on);
    milldlg_show_rows(dlg);
}

LRESULT milldlg_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        milldlg_init(dlg);
        return TRUE;
    case WM_VSCROLL:
        milldlg_scroll(dlg, LOWORD(wp), short(HIWORD(wp)));
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wp);
        if (id >= kMilldlgFirstBox && id < kMilldlgFirstBox + kMilldlgRows) {
            const std::size_t at = std::size_t(g_milldlg.first + id - kMilldlgFirstBox);
            if (at < g_milldlg.chosen.size())
                g_milldlg.chosen[at] = milldlg_checked(dlg, id) ? 1 : 0;
            return TRUE;
        }
        switch (id) {
        case kMilldlgSelectAll: milldlg_set_all(dlg, 1); return TRUE;
        case kMilldlgClearAll: milldlg_set_all(dlg, 0); return TRUE;
        case kMilldlgPanel:
            EndDialog(dlg, kMilldlgCancel);
            err_show_panel(g_milldlg.app, kMilldlgErrorList);
            return TRUE;
        case kMilldlgOk:
        case IDOK:
            milldlg_ok(dlg);
            return TRUE;
        case kMilldlgCancel:
        case IDCANCEL:
            EndDialog(dlg, kMilldlgCancel);
            return TRUE;
        default:
            return FALSE;
        }
    }
    case WM_CLOSE:
        EndDialog(dlg, kMilldlgCancel);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

int cmd_analysis_check_mill(AppState* app)
{
    if (!app)
        return 0;
    g_milldlg = MilldlgState{};
    g_milldlg.app = app;
    milldlg_collect(app);
    int result = 0;
    if (g_milldlg.layers.empty()) {
        ui_message_box(app, "No compensated mill paths on any layer to analyze!", kMilldlgCaption);
    } else {
        result = DialogBoxParam(app->window ? app->window->instance : nullptr, "NC_MILL_ANALYSIS",
                                app->window ? app->window->main : nullptr, milldlg_proc, 0) == kMilldlgOk
                     ? 1
                     : 0;
    }
    g_milldlg = MilldlgState{};
    if (app->command)
        app->command->done = 1;
    return result;
}
