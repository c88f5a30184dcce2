// The tool-table editor's tool dialogs on its working copy: NC_TOOL_DELETE_DLG
// removes tools (used ones too: the commit asks about them), and
// NC_TBL_COMBINE_TOOLS moves the paths of tools to a chosen one in the design
// ("nc_combine_tool@") and removes them from the copy.
#include "nced/nced.h"

#include <string>
#include <vector>

#include "frame/cmd.h"
#include "frame/frame.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "plat/plat.h"

using namespace plat;

namespace {

// Two modal dialogs share one state object that tdt_run resets before each run, and both edit the
// caller's table copy in place. Their list boxes hold only label text, so parallel vectors map a
// row back to a tool reference and must be rebuilt together with the lists. Deleting touches just
// the copy, while combining also posts a macro command for each merged tool, so that part reaches
// the design without waiting for the editor's commit. After a change the lists are refilled from
// the copy, or the dialog ends when too few tools remain.
constexpr int kTdtList = 1000, kTdtDelete = 1002, kTdtUnused = 1003, kTdtDone = 1004;
constexpr int kTcmbInto = 8001, kTcmbWith = 8002, kTcmbCombine = 8003, kTcmbDone = 8004;
constexpr int kTcmbMacro = 11166;  // "nc_combine_tool@"

// The pointers are borrowed from the caller of tdt_run and are meant for use while its dialog
// runs. The vectors hold references instead of tool pointers, so removing a tool leaves no
// dangling entry in them.
struct TdtState {
    AppState* app = nullptr;
    NcToolTable* copy = nullptr;
    std::vector<int> refs;  // the listed tools' references, in list order
    int into = 0;           // the combine dialog's chosen tool
    std::vector<int> with;  // the references listed in 8002
};
TdtState g_tdt;

NcTool* tdt_first() { return static_cast<NcTool*>(g_tdt.copy->tools.first); }

std::string tdt_label(NcTool* t)
{
    char label[128] = {};
    nc_tool_label(g_tdt.app, g_tdt.copy, t->reference, label);
    return label;
}

// Row i of the list box must belong to refs[i]. LB_GETSEL gives a positive value for a selected
// row, 0 for an unselected one and a negative one on error, so the test against 0 drops the last
// two.
std::vector<int> tdt_selected(HWND dlg, int list, const std::vector<int>& refs)
{
    std::vector<int> out;
    for (int i = 0; i < int(refs.size()); ++i)
        if (SendDlgItemMessage(dlg, list, LB_GETSEL, WPARAM(i), 0) > 0)
            out.push_back(refs[std::size_t(i)]);
    return out;
}

void tdt_fill(HWND dlg)
{
    SendDlgItemMessage(dlg, kTdtList, LB_RESETCONTENT, 0, 0);
    g_tdt.refs.clear();
    for (NcTool* t = tdt_first(); t; t = t->next) {
        std::string text = tdt_label(t);
        if (nced_tool_is_used(g_tdt.app, g_tdt.copy->number, t->reference))
            text += "  ->  Used";
        SendDlgItemMessage(dlg, kTdtList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        // This push has to stay in step with the LB_ADDSTRING above it, because selections are
        // translated by position.
        g_tdt.refs.push_back(t->reference);
    }
}

void tdt_remove(const std::vector<int>& refs)
{
    for (int ref : refs) {
        // Each reference is looked up afresh, so one that is no longer in the copy is skipped.
        NcTool* t = nc_tool_find(g_tdt.copy, ref);
        if (t)
            nc_tool_remove(g_tdt.copy, &t);
    }
}

// Removes the tools; the list refilled, an empty one ends the dialog, a
// single selection stays at its position (or the last entry).
void tdt_delete(HWND dlg, const std::vector<int>& refs, int single_at)
{
    if (refs.empty())
        return;
    tdt_remove(refs);
    tdt_fill(dlg);
    const int n = int(g_tdt.refs.size());
    if (n == 0) {
        EndDialog(dlg, kTdtDone);
        return;
    }
    // After deleting row 4 of five, n is 4 and row 3 gets selected; after deleting row 1, the tool
    // that moved up into row 1 does. A negative single_at leaves nothing selected.
    if (single_at >= 0)
        SendDlgItemMessage(dlg, kTdtList, LB_SETSEL, TRUE, LPARAM(single_at < n ? single_at : n - 1));
}

void tdt_delete_selected(HWND dlg)
{
    const std::vector<int> refs = tdt_selected(dlg, kTdtList, g_tdt.refs);
    int single_at = -1;
    // The row must be found before the deletion, since tdt_fill rebuilds g_tdt.refs.
    if (refs.size() == 1)
        for (int i = 0; i < int(g_tdt.refs.size()); ++i)
            if (g_tdt.refs[std::size_t(i)] == refs[0])
                single_at = i;
    tdt_delete(dlg, refs, single_at);
}

void tdt_delete_unused(HWND dlg)
{
    // The references are collected first and removed afterwards, so the walk never steps through a
    // tool that was just removed.
    std::vector<int> refs;
    for (NcTool* t = tdt_first(); t; t = t->next)
        if (!nced_tool_is_used(g_tdt.app, g_tdt.copy->number, t->reference))
            refs.push_back(t->reference);
    tdt_delete(dlg, refs, -1);
}

LRESULT tdt_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        tdt_fill(dlg);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kTdtList:
            if (HIWORD(wp) == LBN_DBLCLK)
                tdt_delete_selected(dlg);
            return TRUE;
        case kTdtDelete: tdt_delete_selected(dlg); return TRUE;
        case kTdtUnused: tdt_delete_unused(dlg); return TRUE;
        case kTdtDone:
        case IDCANCEL: EndDialog(dlg, kTdtDone); return TRUE;
        default: return FALSE;
        }
    case WM_CLOSE: EndDialog(dlg, kTdtDone); return TRUE;
    default: return FALSE;
    }
}

// 8001: every tool, the chosen one kept chosen; 8002: every other tool.
void tcmb_fill(HWND dlg)
{
    SendDlgItemMessage(dlg, kTcmbInto, LB_RESETCONTENT, 0, 0);
    g_tdt.refs.clear();
    // The chosen reference can come from an earlier run on another table, or its tool may be gone.
    // The first tool then takes its place, or 0 when the copy is empty.
    if (!nc_tool_find(g_tdt.copy, g_tdt.into))
        g_tdt.into = tdt_first() ? tdt_first()->reference : 0;
    for (NcTool* t = tdt_first(); t; t = t->next) {
        const std::string text = tdt_label(t);
        SendDlgItemMessage(dlg, kTcmbInto, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        // refs has not grown yet at this point, so its size is the row of the label just added.
        if (t->reference == g_tdt.into)
            SendDlgItemMessage(dlg, kTcmbInto, LB_SETCURSEL, WPARAM(g_tdt.refs.size()), 0);
        g_tdt.refs.push_back(t->reference);
    }
    SendDlgItemMessage(dlg, kTcmbWith, LB_RESETCONTENT, 0, 0);
    g_tdt.with.clear();
    for (NcTool* t = tdt_first(); t; t = t->next) {
        if (t->reference == g_tdt.into)
            continue;
        const std::string text = tdt_label(t);
        SendDlgItemMessage(dlg, kTcmbWith, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        g_tdt.with.push_back(t->reference);
    }
}

void tcmb_combine(HWND dlg)
{
    NcTool* into = nc_tool_find(g_tdt.copy, g_tdt.into);
    if (!into)
        return;
    // The selection is gathered into a vector once, before the loop, so removals inside it cannot
    // shift the rows being read.
    for (int ref : tdt_selected(dlg, kTcmbWith, g_tdt.with)) {
        NcTool* t = nc_tool_find(g_tdt.copy, ref);
        if (!t)
            continue;
        cmd_macro_post(g_tdt.app, kTcmbMacro, g_tdt.copy->number, into->reference, ref, 0, 0, nullptr);
        // the copy follows the design: mixed plating becomes 0, the tool goes
        if (into->plating != 0 && into->plating != t->plating)
            into->plating = 0;
        // The removal comes last because the plating comparison above still reads t.
        nc_tool_remove(g_tdt.copy, &t);
    }
    // With fewer than two tools there is nothing left to combine.
    if (g_tdt.copy->tools.count < 2) {
        EndDialog(dlg, kTcmbDone);
        return;
    }
    tcmb_fill(dlg);
}

LRESULT tcmb_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        tcmb_fill(dlg);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kTcmbInto:
            if (HIWORD(wp) == LBN_SELCHANGE) {
                const int at = int(SendDlgItemMessage(dlg, kTcmbInto, LB_GETCURSEL, 0, 0));
                // LB_GETCURSEL returns a negative value when no row is selected, and the range
                // check then keeps the earlier choice.
                if (at >= 0 && at < int(g_tdt.refs.size()))
                    g_tdt.into = g_tdt.refs[std::size_t(at)];
                // The refill takes the new target out of the second list and puts the former one
                // back. Its LB_SETCURSEL does not send LBN_SELCHANGE, so this branch does not call
                // itself again.
                tcmb_fill(dlg);
            }
            return TRUE;
        case kTcmbWith:
            if (HIWORD(wp) == LBN_DBLCLK)
                tcmb_combine(dlg);
            return TRUE;
        case kTcmbCombine: tcmb_combine(dlg); return TRUE;
        case kTcmbDone:
        case IDCANCEL: EndDialog(dlg, kTcmbDone); return TRUE;
        default: return FALSE;
        }
    case WM_CLOSE: EndDialog(dlg, kTcmbDone); return TRUE;
    default: return FALSE;
    }
}

int tdt_run(AppState* app, HWND owner, NcToolTable* copy, const char* name, DLGPROC proc)
{
    if (!app || !copy)
        return 0;
    // The choice is saved across the reset below, which clears the lists and pointers of the
    // previous run. The result is 1 once the dialog was attempted, whether or not tools changed,
    // and 0 without an application or a copy.
    const int into = g_tdt.into;
    g_tdt = TdtState{};
    g_tdt.app = app;
    g_tdt.copy = copy;
    g_tdt.into = into;  // the previously chosen tool stays chosen
    DialogBoxParam(app->window ? app->window->instance : nullptr, name, owner, proc, 0);
    return 1;
}

}  // namespace

int nced_tool_delete_dialog(AppState* app, HWND owner, NcToolTable* copy)
{
    return tdt_run(app, owner, copy, "NC_TOOL_DELETE_DLG", tdt_proc);
}

int nced_tool_combine_dialog(AppState* app, HWND owner, NcToolTable* copy)
{
    return tdt_run(app, owner, copy, "NC_TBL_COMBINE_TOOLS", tcmb_proc);
}
