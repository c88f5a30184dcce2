// The Gerber to NC Drill dialog: source layer, target layer, tool table,
// D-code filter, drill type and the redundant-data option; OK posts
// "nc_gerber_to_drill@" through the macro-command entry point.
#include "nced/nced.h"
#include "nced/nced_dlg_util.h"

#include <string>
#include <strings.h>

#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "plat/plat.h"

using namespace plat;

namespace {

// Plated and Unplated must keep neighbouring ids, with Plated first, because CheckRadioButton
// clears the whole range from the first id to the last.
constexpr int kNcg2dDlgSource = 1000, kNcg2dDlgTarget = 1001, kNcg2dDlgTable = 1002, kNcg2dDlgDcodes = 1004,
              kNcg2dDlgRedundant = 1005, kNcg2dDlgPlated = 1011, kNcg2dDlgUnplated = 1012, kNcg2dDlgOk = 1020,
              kNcg2dDlgCancel = 1021;
constexpr int kNcg2dDlgMacro = 10770;
// Type 21 fills the target list and is barred from the source list; type 13 is only barred from
// the source list.
constexpr int kNcg2dDlgLayerNc = 21, kNcg2dDlgLayerTemp = 13;
// Room for 80 characters and the terminator; GetDlgItemText cuts longer input to fit.
constexpr int kNcg2dDlgDcodeChars = 81;

struct Ncg2dDialog {
    AppState* app;
};
// Carries the application state to the dialog procedure, as DialogBoxParam is given 0 for its init
// parameter.
Ncg2dDialog g_ncg2d_dlg{};

// Gives nullptr when the target entry yields a negative number or a number with no layer behind
// it.
LayerRec* ncg2d_target(HWND dlg)
{
    const int number = nced_dlg_layer_number(nced_dlg_combo_text(dlg, kNcg2dDlgTarget));
    return number >= 0 ? lyr_find_existing(g_ncg2d_dlg.app->current_list, number) : nullptr;
}

// The tables a conversion may use; an existing target layer's own table alone.
void ncg2d_fill_tables(HWND dlg)
{
    // The old text has to be read before CB_RESETCONTENT empties the box, or the earlier choice
    // could not be found again below.
    const std::string previous = nced_dlg_combo_text(dlg, kNcg2dDlgTable);
    SendDlgItemMessage(dlg, kNcg2dDlgTable, CB_RESETCONTENT, 0, 0);
    char label[300];
    LayerRec* target = ncg2d_target(dlg);
    // A target that already has a table leaves nothing to choose, so the box holds that one label
    // and is disabled. Every other path ends by enabling it again.
    if (NcToolTable* own = lyr_tool_table(target)) {
        nc_tbl_label(own, label, sizeof label);
        nced_dlg_combo_add(dlg, kNcg2dDlgTable, label);
        SendDlgItemMessage(dlg, kNcg2dDlgTable, CB_SETCURSEL, 0, 0);
        EnableWindow(GetDlgItem(dlg, kNcg2dDlgTable), FALSE);
        return;
    }
    nced_dlg_combo_add(dlg, kNcg2dDlgTable, "New Table");
    // Index 0 is "New Table", so listed tables count from 1 and skipped kinds take no index. With
    // kinds 1, 2, 3 in the list, the third table gets index 2. If the previous label is gone, the
    // selection falls back to 0.
    int selected = 0, n = 1;
    ListHead* tables = nc_tbl_list(g_ncg2d_dlg.app);
    for (auto* t = tables ? static_cast<NcToolTable*>(tables->first) : nullptr; t; t = t->next) {
        if (t->kind != 1 && t->kind != 3)
            continue;
        nc_tbl_label(t, label, sizeof label);
        nced_dlg_combo_add(dlg, kNcg2dDlgTable, label);
        if (strcasecmp(label, previous.c_str()) == 0)
            selected = n;
        ++n;
    }
    SendDlgItemMessage(dlg, kNcg2dDlgTable, CB_SETCURSEL, WPARAM(selected), 0);
    EnableWindow(GetDlgItem(dlg, kNcg2dDlgTable), TRUE);
}

// Puts the target back to "New Layer". CB_SETCURSEL sends no CBN_SELCHANGE, so the table box has
// to be refilled by a direct call to stay in step with the target.
void ncg2d_fill_targets(HWND dlg)
{
    SendDlgItemMessage(dlg, kNcg2dDlgTarget, CB_RESETCONTENT, 0, 0);
    nced_dlg_combo_add(dlg, kNcg2dDlgTarget, "New Layer");
    char label[300];
    for (LayerRec* l = lyr_first(g_ncg2d_dlg.app->current_list); l; l = l->next)
        if (l->type == kNcg2dDlgLayerNc && lyr_label(l, label))
            nced_dlg_combo_add(dlg, kNcg2dDlgTarget, label);
    SendDlgItemMessage(dlg, kNcg2dDlgTarget, CB_SETCURSEL, 0, 0);
    ncg2d_fill_tables(dlg);
}

// 0 when no layer qualifies as a source.
int ncg2d_fill_sources(HWND dlg)
{
    return nced_dlg_fill_source_layers(g_ncg2d_dlg.app, dlg, kNcg2dDlgSource);
}

// Reads every control before EndDialog, then posts the command and redraws once the dialog has
// been told to close.
void ncg2d_ok(HWND dlg)
{
    AppState* app = g_ncg2d_dlg.app;
    const int source = nced_dlg_layer_number(nced_dlg_combo_text(dlg, kNcg2dDlgSource));
    const int target = nced_dlg_layer_number(nced_dlg_combo_text(dlg, kNcg2dDlgTarget));
    const int table = nc_tbl_label_parse(nced_dlg_combo_text(dlg, kNcg2dDlgTable).c_str());
    // One flag covers both radio buttons: 1 for plated, 0 for unplated.
    const int plated = IsDlgButtonChecked(dlg, kNcg2dDlgPlated) == BST_CHECKED ? 1 : 0;
    const int redundant = IsDlgButtonChecked(dlg, kNcg2dDlgRedundant) == BST_CHECKED ? 1 : 0;
    char dcodes[kNcg2dDlgDcodeChars] = {};
    GetDlgItemText(dlg, kNcg2dDlgDcodes, dcodes, sizeof dcodes);
    EndDialog(dlg, kNcg2dDlgOk);
    cmd_macro_post(app, kNcg2dDlgMacro, source, target, table, plated, redundant, dcodes);
    ui_redraw_view(app);
}

// TRUE marks a message as handled; FALSE leaves it to the dialog manager's default processing.
LRESULT ncg2d_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        // Ending the dialog during WM_INITDIALOG keeps it from being shown, and the Cancel result
        // makes the command return 0.
        if (!ncg2d_fill_sources(dlg)) {
            EndDialog(dlg, kNcg2dDlgCancel);
            ui_message_box(g_ncg2d_dlg.app, "No valid source layers are available!", "Gerber To NC Drill");
            return TRUE;
        }
        ncg2d_fill_targets(dlg);
        CheckDlgButton(dlg, kNcg2dDlgRedundant, BST_CHECKED);
        CheckRadioButton(dlg, kNcg2dDlgPlated, kNcg2dDlgUnplated, kNcg2dDlgPlated);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kNcg2dDlgTarget:
            // The box sends other notifications under the same id, such as drop-down and focus
            // changes; only a changed selection refills the tables.
            if (HIWORD(wp) == CBN_SELCHANGE)
                ncg2d_fill_tables(dlg);
            return TRUE;
        // Choosing a drill type resets the target to "New Layer", while the table choice survives
        // if its label is still listed.
        case kNcg2dDlgPlated:
        case kNcg2dDlgUnplated:
            ncg2d_fill_targets(dlg);
            return TRUE;
        // IDOK and IDCANCEL also arrive from the Enter and Escape keys, so they share the paths of
        // the dialog's own buttons.
        case kNcg2dDlgOk:
        case IDOK:
            ncg2d_ok(dlg);
            return TRUE;
        case kNcg2dDlgCancel:
        case IDCANCEL:
            EndDialog(dlg, kNcg2dDlgCancel);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_CLOSE:
        EndDialog(dlg, kNcg2dDlgCancel);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

// Used by the drill and the mill dialog alike. It appends to the box without clearing it and
// returns 1 if at least one layer was added.
int nced_dlg_fill_source_layers(AppState* app, HWND dlg, int id)
{
    LayerRec* current = app->attr ? app->attr->layer : nullptr;
    int n = 0, selected = -1, first_on = -1;
    char label[300];
    for (LayerRec* l = lyr_first(app->current_list); l; l = l->next) {
        // An unused layer still qualifies when it has a tool table. lyr_label comes last because
        // it also fills the label used just below.
        if (l->type == kNcg2dDlgLayerNc || l->type == kNcg2dDlgLayerTemp ||
            (lyr_is_unused(app, l) && !lyr_tool_table(l)) || !lyr_label(l, label))
            continue;
        nced_dlg_combo_add(dlg, id, label);
        if (l == current)
            selected = n;
        if (first_on < 0 && lyr_status(l) == 0)
            first_on = n;
        ++n;
    }
    if (!n)
        return 0;
    // The current layer is preferred, then the first with status 0, then the first entry. If the
    // current layer was filtered out and the third entry is the first with status 0, index 2 is
    // selected.
    SendDlgItemMessage(dlg, id, CB_SETCURSEL, WPARAM(selected >= 0 ? selected : first_on >= 0 ? first_on : 0), 0);
    return 1;
}

int cmd_nced_utilities_gerber_to_drill(AppState* app)
{
    if (!app)
        return 0;
    // Must be set before DialogBoxParam, which sends WM_INITDIALOG before it returns.
    g_ncg2d_dlg.app = app;
    const LRESULT r = DialogBoxParam(app->window ? app->window->instance : nullptr, "GERBER_TO_NCDRILL",
                                     app->window ? app->window->main : nullptr, ncg2d_proc, 0);
    // The command is marked done whether the dialog was accepted or cancelled.
    if (app->command)
        app->command->done = 1;
    return r == kNcg2dDlgOk ? 1 : 0;
}
