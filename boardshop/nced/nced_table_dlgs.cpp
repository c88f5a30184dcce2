// Small tool-table dialogs: NC_TBL_DELETE_DLG (command 1240) deletes tables
// no layer has assigned, NC_TBL_LIST_DLG chooses one of the design's tables
// ("More Tables..." of the Tables menu), NC_NEW_TOOL_TBL_DLG makes a table or
// renames the editor's working copy and changes its kind.
#include "nced/nced.h"

#include <cstdio>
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

// ---- NC_NEW_TOOL_TBL_DLG: a new table, or the working copy's name and kind ----

namespace {

constexpr int kTnewName = 4000, kTnewDrill = 4010, kTnewMill = 4011, kTnewEither = 4012, kTnewNote = 4013,
              kTnewOk = 4040, kTnewCancel = 4041;
constexpr int kTnewNameMax = 255;

struct TnewState {
    AppState* app = nullptr;
    NcToolTable* update = nullptr;  // the working copy in update mode, null for a new table
    int result = 0;
};
TnewState g_tnew;

int tnew_kind(HWND dlg)
{
    if (IsDlgButtonChecked(dlg, kTnewDrill) == BST_CHECKED)
        return 3;
    return IsDlgButtonChecked(dlg, kTnewMill) == BST_CHECKED ? 2 : 1;
}

// Update mode: a kind that would take a type in use from a tool is not offered.
void tnew_restrict(HWND dlg, NcToolTable* copy)
{
    bool no_mill = false, no_drill = false;
    for (auto* t = static_cast<NcTool*>(copy->tools.first); t; t = t->next) {
        if (t->type != 2 && nced_tool_drill_used(g_tnew.app, copy->number, t->reference))
            no_mill = true;
        if (t->type != 3 && nced_tool_mill_used(g_tnew.app, copy->number, t->reference))
            no_drill = true;
    }
    EnableWindow(GetDlgItem(dlg, kTnewMill), no_mill ? FALSE : TRUE);
    EnableWindow(GetDlgItem(dlg, kTnewDrill), no_drill ? FALSE : TRUE);
    ShowWindow(GetDlgItem(dlg, kTnewNote), no_mill || no_drill ? SW_SHOW : SW_HIDE);
}

void tnew_init(HWND dlg)
{
    SendDlgItemMessage(dlg, kTnewName, EM_LIMITTEXT, kTnewNameMax, 0);
    NcToolTable* copy = g_tnew.update;
    if (copy) {
        SetWindowText(dlg, "NC Update Tool Table");
        SetDlgItemText(dlg, kTnewName, copy->name ? copy->name : "");
        CheckRadioButton(dlg, kTnewDrill, kTnewEither,
                         copy->kind == 3 ? kTnewDrill : copy->kind == 2 ? kTnewMill : kTnewEither);
        tnew_restrict(dlg, copy);
        return;
    }
    char name[64];
    std::snprintf(name, sizeof name, "NC Tool Table %d", nc_tbl_max_number(nc_tbl_list(g_tnew.app)) + 1);
    SetDlgItemText(dlg, kTnewName, name);
    CheckRadioButton(dlg, kTnewDrill, kTnewEither, kTnewEither);
}

void tnew_ok(HWND dlg)
{
    char name[kTnewNameMax + 1] = {};
    GetDlgItemText(dlg, kTnewName, name, sizeof name);
    if (!name[0]) {
        ui_message_box(g_tnew.app, "A table name must be provided!", "NC Tool Table");
        SetFocus(GetDlgItem(dlg, kTnewName));
        return;
    }
    if (NcToolTable* copy = g_tnew.update) {
        nc_tbl_set_name(copy, name);
        copy->kind = tnew_kind(dlg);
        EndDialog(dlg, 1);
        return;
    }
    ListHead* tables = nc_tbl_list(g_tnew.app);
    NcToolTable* made = nc_tbl_add(g_tnew.app, tables, nc_tbl_max_number(tables) + 1, tnew_kind(dlg), name);
    nced_tool_table_menu_rebuild(g_tnew.app);
    EndDialog(dlg, made ? made->number : 0);
}

LRESULT tnew_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        tnew_init(dlg);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kTnewOk:
        case IDOK: tnew_ok(dlg); return TRUE;
        case kTnewCancel:
        case IDCANCEL: EndDialog(dlg, 0); return TRUE;
        default: return FALSE;
        }
    case WM_CLOSE: EndDialog(dlg, 0); return TRUE;
    default: return FALSE;
    }
}

int tnew_run(AppState* app, HWND owner, NcToolTable* update)
{
    g_tnew = TnewState{};
    g_tnew.app = app;
    g_tnew.update = update;
    const LRESULT r = DialogBoxParam(tdlg_instance(app), "NC_NEW_TOOL_TBL_DLG", owner, tnew_proc, 0);
    return r > 0 ? int(r) : 0;
}

}  // namespace

int nced_tool_table_new_dialog(AppState* app, HWND owner) { return app ? tnew_run(app, owner, nullptr) : 0; }

int nced_tool_table_update_dialog(AppState* app, HWND owner, NcToolTable* copy)
{
    return app && copy ? tnew_run(app, owner, copy) : 0;
}

// ---- NC_LOAD_TOOL_TBL_DLG: the editor's load action ---------------------------------

namespace {

constexpr int kTloadBothLabel = 3010, kTloadOk = 3020, kTloadCancel = 3021;

void tload_merge_choices(HWND dlg)
{
    const BOOL merge = IsDlgButtonChecked(dlg, 3003) == BST_CHECKED ? TRUE : FALSE;
    for (int id : {kTloadBothLabel, kNctLoadMergeNew, kNctLoadMergeKeep})
        EnableWindow(GetDlgItem(dlg, id), merge);
}

int tload_choice(HWND dlg)
{
    for (int id : {kNctLoadNew, kNctLoadReplace, kNctLoadAppend})
        if (IsDlgButtonChecked(dlg, id) == BST_CHECKED)
            return id;
    return IsDlgButtonChecked(dlg, kNctLoadMergeKeep) == BST_CHECKED ? kNctLoadMergeKeep : kNctLoadMergeNew;
}

LRESULT tload_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        CheckRadioButton(dlg, 3000, 3003, kNctLoadNew);
        tload_merge_choices(dlg);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case 3003:  // Merge presets "Use new tool definition"
            CheckRadioButton(dlg, kNctLoadMergeNew, kNctLoadMergeKeep, kNctLoadMergeNew);
            tload_merge_choices(dlg);
            return TRUE;
        case kNctLoadNew:
        case kNctLoadReplace:
        case kNctLoadAppend: tload_merge_choices(dlg); return TRUE;
        case kTloadOk:
        case IDOK: EndDialog(dlg, tload_choice(dlg)); return TRUE;
        case kTloadCancel:
        case IDCANCEL: EndDialog(dlg, 0); return TRUE;
        default: return FALSE;
        }
    case WM_CLOSE: EndDialog(dlg, 0); return TRUE;
    default: return FALSE;
    }
}

}  // namespace

int nced_nct_load_action_dialog(AppState* app, HWND owner)
{
    if (!app)
        return 0;
    const LRESULT r = DialogBoxParam(tdlg_instance(app), "NC_LOAD_TOOL_TBL_DLG", owner, tload_proc, 0);
    return r > 0 ? int(r) : 0;
}
