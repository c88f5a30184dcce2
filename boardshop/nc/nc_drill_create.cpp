// Create Drill: the padstack tables' tool table chosen when they have none,
// then the Drill Create dialog on a working copy of the padstack table (the
// second padstack table): tools and plating per padstack, the layers that
// receive the plated and unplated drills. OK records the changes and the
// creation as macro commands, which change the design.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "model/walk_records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nced/nced.h"
#include "nced/nced_dlg_util.h"
#include "plat/plat.h"

using namespace plat;

namespace {

constexpr int kDcAssignList = 6001, kDcAssignOk = 6002, kDcAssignCancel = 6003;
constexpr int kDcActive = 5000, kDcTools = 5001, kDcTableButton = 5002, kDcPlated = 5003, kDcUnplated = 5004,
              kDcScroll = 5005, kDcOk = 5006, kDcCancel = 5007;
// Each base plus a row number from 1 to 15 is one control of the grid. The bases lie a hundred
// apart, so dc_row_button can split an id back into both with a remainder.
constexpr int kDcPlating = 5100, kDcId = 5200, kDcName = 5300, kDcTool1 = 5400, kDcTool1Value = 5500,
              kDcTool2 = 5600, kDcTool2Value = 5700;
constexpr int kDcRows = 15;
constexpr int kDcPadstacks = 10000;
// With 15 rows in view the first row can go no further than this, where the bottom row is padstack
// 10000.
constexpr int kDcFirstMax = kDcPadstacks - kDcRows + 1;  // 9986
constexpr int kDcLayerNcData = 21;
constexpr int kDcAssign = 10110, kDcAssignUpl = 10494, kDcNewReport = 10495, kDcCreatePlated = 10491,
              kDcCreateUnplated = 10492;
constexpr int kDcNameChars = 15;
const char* const kDcTitle = "Create Drill";
const char* const kDcNewLayer = "New Layer";

// Both vectors are filled together by dc_copy_table, so one index means the same padstack in each.
// The pointers belong to the app's two padstack tables, not to this struct. The one instance is
// global because the dialogs are opened with a parameter of 0 and find their data there.
struct DcDialog {
    AppState* app = nullptr;
    std::vector<Padstack*> work;    // the working copy in table order
    std::vector<Padstack*> design;  // the design table in the same order
};
DcDialog g_dc;
int g_dc_first = 1;  // first visible row, kept for the program run

// ---- assigning the padstack tool table ----

bool dc_table_qualifies(NcToolTable* t) { return (t->kind == 1 || t->kind == 3) && t->tools.first; }

// Ends with the number of the chosen tool table, or 0 for Cancel, for closing and for a missing
// table, which nc_drill_create_dialog takes as a reason to stop.
LRESULT dc_assign_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        ListHead* tables = nc_tbl_list(g_dc.app);
        char label[96];
        int n = 0;
        for (auto* t = tables ? static_cast<NcToolTable*>(tables->first) : nullptr; t; t = t->next)
            if (dc_table_qualifies(t)) {
                nc_tbl_label(t, label, int(sizeof label));
                SendDlgItemMessage(dlg, kDcAssignList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label));
                ++n;
            }
        if (n == 0) {
            // With no usable table a default one is tried; if that fails there is nothing to
            // choose and the dialog ends before it is used.
            NcToolTable* made = nc_tbl_add_default(g_dc.app, tables, 3);
            if (!made) {
                MessageBox(dlg,
                           "No drill (or either) table with drill tools exists!\nCreate (or add drill tools to) a "
                           "tool table.",
                           kDcTitle, MB_OK);
                EndDialog(dlg, 0);
                return TRUE;
            }
            nc_tbl_label(made, label, int(sizeof label));
            SendDlgItemMessage(dlg, kDcAssignList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label));
        }
        SendDlgItemMessage(dlg, kDcAssignList, LB_SETCURSEL, 0, 0);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wp) == kDcAssignOk) {
            const LRESULT sel = SendDlgItemMessage(dlg, kDcAssignList, LB_GETCURSEL, 0, 0);
            char label[96] = "";
            if (sel >= 0)
                SendDlgItemMessage(dlg, kDcAssignList, LB_GETTEXT, WPARAM(sel), reinterpret_cast<LPARAM>(label));
            // The number is read back from the label in the list, so the text of nc_tbl_label must
            // stay readable for nc_tbl_label_parse. No selection gives a negative index and ends
            // like Cancel.
            EndDialog(dlg, sel >= 0 ? nc_tbl_label_parse(label) : 0);
            return TRUE;
        }
        if (LOWORD(wp) == kDcAssignCancel) {
            EndDialog(dlg, 0);
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        EndDialog(dlg, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

// ---- the Drill Create dialog ----

NcToolTable* dc_table() { return g_dc.app->padstack_tables[0]->tools; }

void dc_fill_tools(HWND dlg)
{
    SendDlgItemMessage(dlg, kDcTools, LB_RESETCONTENT, 0, 0);
    // The number before the colon is what dc_active_tool reads, so every entry has to begin with
    // it; tool 5 gives "5:T5:" and its size.
    SendDlgItemMessage(dlg, kDcTools, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("0:Deselect Tool"));
    NcToolTable* table = dc_table();
    std::vector<NcTool*> tools;
    for (auto* t = table ? static_cast<NcTool*>(table->tools.first) : nullptr; t; t = t->next)
        tools.push_back(t);
    // Sorts a vector of pointers, which leaves the table's own list as it is; tools with the same
    // export order keep their table order.
    std::stable_sort(tools.begin(), tools.end(),
                     [](const NcTool* a, const NcTool* b) { return a->export_order < b->export_order; });
    char label[96];
    for (NcTool* t : tools) {
        str_format(label, int(sizeof label), "%d:T%d:%s", int(t->number), int(t->number),
                   unit_format_db_cur_trimmed(g_dc.app, t->size));
        SendDlgItemMessage(dlg, kDcTools, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label));
    }
    // Entry 0 is the deselect line, so the first real tool is entry 1. An empty table makes the
    // deselect line active.
    const int first = tools.empty() ? 0 : 1;
    SendDlgItemMessage(dlg, kDcTools, LB_SETCURSEL, WPARAM(first), 0);
    SendDlgItemMessage(dlg, kDcTools, LB_GETTEXT, WPARAM(first), reinterpret_cast<LPARAM>(label));
    SetDlgItemText(dlg, kDcActive, label);
}

// some in-use padstack of the plating has a tool
bool dc_any_tooled(bool unplated)
{
    for (Padstack* p : g_dc.work)
        if (p->in_use && (p->unplated != 0) == unplated && (p->drill_tool || p->drill_tool_alt))
            return true;
    return false;
}

void dc_enable_layers(HWND dlg)
{
    // The same test decides in dc_ok whether a layer is needed, so a box disabled here is not read
    // there.
    EnableWindow(GetDlgItem(dlg, kDcPlated), dc_any_tooled(false) ? TRUE : FALSE);
    EnableWindow(GetDlgItem(dlg, kDcUnplated), dc_any_tooled(true) ? TRUE : FALSE);
}

void dc_fill_layers(HWND dlg, int id)
{
    SendDlgItemMessage(dlg, id, CB_RESETCONTENT, 0, 0);
    nced_dlg_combo_add(dlg, id, kDcNewLayer);
    char label[64];
    for (LayerRec* l = lyr_first(g_dc.app->current_list); l; l = l->next)
        if (lyr_type(l) == kDcLayerNcData) {
            lyr_label(l, label);
            nced_dlg_combo_add(dlg, id, label);
        }
    SendDlgItemMessage(dlg, id, CB_SETCURSEL, 0, 0);
}

Padstack* dc_row(int r)
{
    // Rows and padstack numbers start at 1 and the vector at 0, hence the 2: with first row 31,
    // row 2 is index 31, shown as number 32. Rows past the end of the table answer null.
    const int position = g_dc_first + r - 2;
    return position >= 0 && position < int(g_dc.work.size()) ? g_dc.work[std::size_t(position)] : nullptr;
}

void dc_show_rows(HWND dlg)
{
    char text[32];
    for (int r = 1; r <= kDcRows; ++r) {
        Padstack* p = dc_row(r);
        const bool on = p && (p->in_use || p->name[0]);
        SetDlgItemText(dlg, kDcPlating + r, p && p->unplated ? "U" : "P");
        str_format(text, int(sizeof text), p && p->in_use ? "*%d  " : "%d  ", g_dc_first + r - 1);
        SetDlgItemText(dlg, kDcId + r, text);
        SetDlgItemText(dlg, kDcName + r, p ? p->name : "");
        for (int k = 0; k < 2; ++k) {
            const int tool = p ? (k == 0 ? p->drill_tool : p->drill_tool_alt) : 0;
            if (tool)
                str_format(text, int(sizeof text), "%d", tool);
            else
                text[0] = '\0';
            SetDlgItemText(dlg, (k == 0 ? kDcTool1Value : kDcTool2Value) + r, text);
        }
        for (int base : {kDcPlating, kDcId, kDcName, kDcTool1, kDcTool1Value, kDcTool2, kDcTool2Value})
            EnableWindow(GetDlgItem(dlg, base + r), on ? TRUE : FALSE);
    }
    SetScrollPos(GetDlgItem(dlg, kDcScroll), SB_CTL, g_dc_first, TRUE);
}

void dc_scroll(HWND dlg, int code, int pos)
{
    int first = g_dc_first;
    switch (code) {
    case SB_LINEUP: first -= 1; break;
    case SB_LINEDOWN: first += 1; break;
    case SB_PAGEUP: first -= kDcRows; break;
    case SB_PAGEDOWN: first += kDcRows; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: first = pos; break;
    default: return;
    }
    // Line and page steps may leave the range and are brought back here: a page down from 9980
    // gives 9995, then 9986.
    g_dc_first = std::clamp(first, 1, kDcFirstMax);
    dc_show_rows(dlg);
}

// the Active Tool's number, 0 for "0:Deselect Tool"
int dc_active_tool(HWND dlg)
{
    char text[96] = "";
    GetDlgItemText(dlg, kDcActive, text, int(sizeof text));
    return std::atoi(text);
}

bool dc_row_button(HWND dlg, int id)
{
    // Id 5412 splits into row 12 and base 5400, the first tool button. Ids outside the three
    // button columns answer false, so the dialog leaves them unhandled; a button on a row without
    // a padstack is taken but changes nothing.
    const int r = id % 100, base = id - r;
    if (r < 1 || r > kDcRows || (base != kDcPlating && base != kDcTool1 && base != kDcTool2))
        return false;
    Padstack* p = dc_row(r);
    if (!p)
        return true;
    if (base == kDcPlating)
        p->unplated = p->unplated ? 0 : 1;
    else if (base == kDcTool1)
        p->drill_tool = dc_active_tool(dlg);
    else
        p->drill_tool_alt = dc_active_tool(dlg);
    // A change of tool or plating can add the first tooled padstack of a plating or remove its
    // last, so the layer boxes are enabled anew along with the redraw.
    dc_show_rows(dlg);
    dc_enable_layers(dlg);
    return true;
}

// the layer a combo box names: "New Layer" makes one; null when disabled
LayerRec* dc_resolve_layer(HWND dlg, int id)
{
    const std::string text = nced_dlg_combo_text(dlg, id);
    if (text != kDcNewLayer)
        return lyr_find_existing(g_dc.app->current_list, nced_dlg_layer_number(text));
    LayerRec* l = lyr_new_last(g_dc.app->current_list);
    if (!l)
        return nullptr;
    l->type = kDcLayerNcData;
    char ext[16] = "";
    nc_file_kind_ext(1002, ext, int(sizeof ext));
    char name[64];
    str_format(name, int(sizeof name), "drill_%d.%s", lyr_number(l) + 1, ext);
    name[kDcNameChars] = '\0';
    lyr_change_name(l, name);
    return l;
}

// 1 to go on; asks before a layer with data is emptied
bool dc_layer_empty_or_agreed(LayerRec* l)
{
    // an indexed item, a pad or an NC path
    bool holds = (l->nc_paths && l->nc_paths->first) || pad_ref_first(l->pad_refs);
    // An index node can be present without an item, so the nodes are searched for one that holds
    // something.
    for (LayerIndexNode* n = itm_index_first(l->item_index); n && !holds; n = n->next)
        holds = n->item != nullptr;
    if (!holds)
        return true;
    char text[160];
    str_format(text, int(sizeof text), "Layer must be empty.  Delete data on layer %s?", lyr_name(l));
    return ui_ask_ok_cancel(g_dc.app, text, "Layer Not Empty") == 0;
}

// The order matters: the changed assignments go out first, then the design table is checked for
// tools, then the layers are settled, and the create commands come last, so that the drills follow
// the new assignments. The two early returns keep the dialog open.
void dc_ok(HWND dlg)
{
    AppState* app = g_dc.app;
    for (std::size_t i = 0; i < g_dc.work.size() && i < g_dc.design.size(); ++i) {
        Padstack *w = g_dc.work[i], *d = g_dc.design[i];
        // Only padstacks that differ are sent, by their 0-based position; the plating picks which
        // of the two commands carries them.
        if (w->drill_tool != d->drill_tool || w->drill_tool_alt != d->drill_tool_alt || w->unplated != d->unplated)
            cmd_macro_exec(app, w->unplated ? kDcAssignUpl : kDcAssign, int(i), w->drill_tool, w->drill_tool_alt, 0,
                           0, nullptr);
    }
    // This reads the design table, which the commands above act on, not the working copy.
    bool any = false;
    for (Padstack* d : g_dc.design)
        any = any || d->drill_tool || d->drill_tool_alt;
    if (!any) {
        MessageBox(dlg, "No tools assigned to padstack\nCommand ignored.", kDcTitle, MB_OK);
        return;
    }
    LayerRec* plated = dc_any_tooled(false) ? dc_resolve_layer(dlg, kDcPlated) : nullptr;
    LayerRec* unplated = dc_any_tooled(true) ? dc_resolve_layer(dlg, kDcUnplated) : nullptr;
    // Two boxes left on "New Layer" pass this, as each makes a layer of its own. Two nulls are not
    // mistaken for a clash because plated is tested first.
    if (plated && plated == unplated) {
        MessageBox(dlg, "Cannot create both plated and unplated drills on the same layer!", kDcTitle, MB_OK);
        return;
    }
    cmd_macro_exec(app, kDcNewReport, 0, 0, 0, 0, 0, nullptr);
    // Refusing to empty a layer drops only that creation; the other still runs and the dialog ends
    // as OK.
    if (plated && dc_layer_empty_or_agreed(plated))
        cmd_macro_exec(app, kDcCreatePlated, lyr_number(plated), 0, 0, 0, 0, lyr_name(plated));
    if (unplated && dc_layer_empty_or_agreed(unplated))
        cmd_macro_exec(app, kDcCreateUnplated, lyr_number(unplated), 0, 0, 0, 0, lyr_name(unplated));
    EndDialog(dlg, kDcOk);
}

bool dc_file_dialog_open() { return g_dc.app && g_dc.app->window && g_dc.app->window->file_dialog_open; }

LRESULT dc_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        SetScrollRange(GetDlgItem(dlg, kDcScroll), SB_CTL, 1, kDcFirstMax, FALSE);
        dc_fill_tools(dlg);
        dc_fill_layers(dlg, kDcPlated);
        dc_fill_layers(dlg, kDcUnplated);
        dc_show_rows(dlg);
        dc_enable_layers(dlg);
        return TRUE;
    case WM_VSCROLL:
        if (!dc_file_dialog_open())
            dc_scroll(dlg, LOWORD(wp), HIWORD(wp));
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wp);
        // while the file dialog is open the rows, OK and Cancel do nothing
        if (dc_file_dialog_open() && id != kDcTools && id != kDcTableButton && id != IDOK)
            return TRUE;
        if (id == kDcTools && HIWORD(wp) == LBN_SELCHANGE) {
            const LRESULT sel = SendDlgItemMessage(dlg, kDcTools, LB_GETCURSEL, 0, 0);
            char text[96] = "";
            if (sel >= 0)
                SendDlgItemMessage(dlg, kDcTools, LB_GETTEXT, WPARAM(sel), reinterpret_cast<LPARAM>(text));
            SetDlgItemText(dlg, kDcActive, text);
            return TRUE;
        }
        if (id == kDcTableButton) {
            cmd_nc_tool_table_dialog(g_dc.app, nullptr);
            // The table dialog may have changed the tools, so the list is rebuilt, which also sets
            // the active tool back to the first.
            dc_fill_tools(dlg);
            return TRUE;
        }
        if (id == kDcOk) {
            dc_ok(dlg);
            return TRUE;
        }
        if (id == kDcCancel || id == IDCANCEL) {  // Cancel, Escape
            EndDialog(dlg, kDcCancel);
            return TRUE;
        }
        if (id == IDOK) {  // Enter moves on instead of closing
            SendMessage(dlg, WM_NEXTDLGCTL, 0, 0);
            return TRUE;
        }
        return dc_row_button(dlg, id) ? TRUE : FALSE;
    }
    case WM_CLOSE:
        EndDialog(dlg, kDcCancel);
        return TRUE;
    default:
        (void)lp;
        return FALSE;
    }
}

// the working copy made from the design table, in-use flags recomputed
void dc_copy_table()
{
    AppState* app = g_dc.app;
    // The in-use flags must be fresh before the loop copies them. Edits then go to the working
    // records only, so Cancel leaves the padstacks of the design table as they were.
    pst_mark_used_all(app);
    g_dc.work.clear();
    g_dc.design.clear();
    Padstack* w = app->padstack_tables[1]->first;
    // The tables are walked side by side and the shorter one ends the copy, which keeps the two
    // vectors equal in length.
    for (Padstack* d = app->padstack_tables[0]->first; d && w; d = d->next, w = w->next) {
        str_copy_n(w->name, d->name, int(sizeof w->name));
        w->in_use = d->in_use;
        w->unplated = d->unplated;
        w->drill_tool = d->drill_tool;
        w->drill_tool_alt = d->drill_tool_alt;
        g_dc.work.push_back(w);
        g_dc.design.push_back(d);
    }
}

}  // namespace

int nc_drill_create_dialog(AppState* app)
{
    if (!app || !app->padstack_tables[0] || !app->padstack_tables[1])
        return 0;
    g_dc.app = app;
    HINSTANCE instance = app->window ? app->window->instance : nullptr;
    HWND owner = app->window ? app->window->main : nullptr;
    if (!app->padstack_tables[0]->tools) {
        const int number = int(DialogBoxParam(instance, "DRILL_ASSIGN_PSTBL_DLG", owner, dc_assign_proc, 0));
        // DialogBoxParam gives 0 or -1 when it cannot open the dialog, and 0 is also Cancel, so
        // only a positive number is looked up.
        NcToolTable* table = number > 0 ? nc_tbl_find(nc_tbl_list(app), number) : nullptr;
        if (!table)
            return 0;
        // Both tables get the same tool table, so a tool number means the same tool in either.
        app->padstack_tables[0]->tools = table;
        app->padstack_tables[1]->tools = table;
    }
    dc_copy_table();
    const LRESULT r = DialogBoxParam(instance, "DRILL_CREATE_DLG", owner, dc_proc, 0);
    // The pointers are dropped once the dialog ends, since the tables can change before it is
    // opened again.
    g_dc.work.clear();
    g_dc.design.clear();
    return r == kDcOk ? 1 : 0;
}

// NCED|Utilities|Create Drill: the dialog is skipped while a macro plays,
// whose recorded lines make the changes themselves
int cmd_util_drill_create(AppState* app)
{
    ui_status_message(app, "Create NC Data layer with drill hits from Padstacks...");
    if (app->command && app->command->macro_running)
        return 0;
    return nc_drill_create_dialog(app);
}
