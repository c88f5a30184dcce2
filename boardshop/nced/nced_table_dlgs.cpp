// Two small tool-table dialogs: NC_TBL_DELETE_DLG (command 1240) deletes
// tables no layer has assigned, NC_TBL_LIST_DLG chooses one of the design's
// tables ("More Tables..." of the Tables menu).
#include "nced/nced.h"

#include <vector>

#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "plat/plat.h"

using namespace plat;

namespace {

constexpr int kTdelList = 1000, kTdelDelete = 1002, kTdelDone = 1004;
constexpr int kTlistList = 2000, kTlistOk = 2001, kTlistCancel = 2002;
constexpr int kTdlgDeleteTable = 10745;

AppState* g_tdlg_app = nullptr;
std::vector<int> g_tdlg_numbers;  // the listed tables' numbers, in list order

bool tdlg_assigned(AppState* app, NcToolTable* table)
{
    for (LayerRec* l = app->current_list ? lyr_first(app->current_list) : nullptr; l; l = l->next)
        if (l->tool_table == table)
            return true;
    return false;
}

void tdlg_fill(HWND dlg, int list, bool unassigned_only)
{
    SendDlgItemMessage(dlg, list, LB_RESETCONTENT, 0, 0);
    g_tdlg_numbers.clear();
    ListHead* tables = nc_tbl_list(g_tdlg_app);
    for (auto* t = tables ? static_cast<NcToolTable*>(tables->first) : nullptr; t; t = t->next) {
        if (unassigned_only && tdlg_assigned(g_tdlg_app, t))
            continue;
        char label[300];
        nc_tbl_label(t, label, sizeof label);
        SendDlgItemMessage(dlg, list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label));
        g_tdlg_numbers.push_back(t->number);
    }
}

bool tdlg_padstack_tools_assigned(AppState* app, NcToolTable* table)
{
    PadstackTable* pads = app->padstack_tables[0];
    if (!pads || pads->tools != table)
        return false;
    for (Padstack* p = pads->first; p; p = p->next)
        if (p->drill_tool)
            return true;
    return false;
}

void tdel_delete(HWND dlg)
{
    const int at = int(SendDlgItemMessage(dlg, kTdelList, LB_GETCURSEL, 0, 0));
    if (at < 0 || at >= int(g_tdlg_numbers.size()))
        return;
    const int number = g_tdlg_numbers[std::size_t(at)];
    NcToolTable* table = nc_tbl_find(nc_tbl_list(g_tdlg_app), number);
    if (tdlg_padstack_tools_assigned(g_tdlg_app, table) &&
        ui_ask_yes_no(g_tdlg_app,
                      "This table is used for pad stack drill tool assignments,\nif it is deleteted all pad stack "
                      "tool assignments will be lost.\n\nDelete table?",
                      "Delete NC Table") != kAnswerYes)
        return;
    cmd_macro_post(g_tdlg_app, kTdlgDeleteTable, number, 0, 0, 0, 0, nullptr);
    tdlg_fill(dlg, kTdelList, true);
    if (g_tdlg_numbers.empty()) {
        EndDialog(dlg, kTdelDone);
        return;
    }
    const int keep = at < int(g_tdlg_numbers.size()) ? at : int(g_tdlg_numbers.size()) - 1;
    SendDlgItemMessage(dlg, kTdelList, LB_SETCURSEL, WPARAM(keep), 0);
}

LRESULT tdel_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        tdlg_fill(dlg, kTdelList, true);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kTdelList:
            if (HIWORD(wp) == LBN_DBLCLK)
                tdel_delete(dlg);
            return TRUE;
        case kTdelDelete: tdel_delete(dlg); return TRUE;
        case kTdelDone:
        case IDCANCEL: EndDialog(dlg, kTdelDone); return TRUE;
        default: return FALSE;
        }
    case WM_CLOSE: EndDialog(dlg, kTdelDone); return TRUE;
    default: return FALSE;
    }
}

// the chosen table's number, 0 for none
int tlist_chosen(HWND dlg)
{
    const int at = int(SendDlgItemMessage(dlg, kTlistList, LB_GETCURSEL, 0, 0));
    return at >= 0 && at < int(g_tdlg_numbers.size()) ? g_tdlg_numbers[std::size_t(at)] : 0;
}

LRESULT tlist_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        tdlg_fill(dlg, kTlistList, false);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kTlistList:
            if (HIWORD(wp) == LBN_DBLCLK)
                EndDialog(dlg, tlist_chosen(dlg));
            return TRUE;
        case kTlistOk:
        case IDOK: EndDialog(dlg, tlist_chosen(dlg)); return TRUE;
        case kTlistCancel:
        case IDCANCEL: EndDialog(dlg, 0); return TRUE;
        default: return FALSE;
        }
    case WM_CLOSE: EndDialog(dlg, 0); return TRUE;
    default: return FALSE;
    }
}

HWND tdlg_owner(AppState* app) { return app->window ? app->window->main : nullptr; }
HINSTANCE tdlg_instance(AppState* app) { return app->window ? app->window->instance : nullptr; }

} // namespace

int cmd_nced_tables_delete_nc_tool_table(AppState* app)
{
    if (!app)
        return 0;
    g_tdlg_app = app;
    DialogBoxParam(tdlg_instance(app), "NC_TBL_DELETE_DLG", tdlg_owner(app), tdel_proc, 0);
    return 1;
}

int nced_tool_table_choose(AppState* app)
{
    if (!app)
        return 0;
    g_tdlg_app = app;
    return int(DialogBoxParam(tdlg_instance(app), "NC_TBL_LIST_DLG", tdlg_owner(app), tlist_proc, 0));
}
