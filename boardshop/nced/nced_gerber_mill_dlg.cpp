// The Gerber to NC Mill dialog: source layer, target layer, tool table,
// D-code filter and the two clean-up options; OK posts "nc_gerber_to_mill@"
// through the macro-command entry point, after a question when the table
// to be used has no mill tool.
#include "nced/nced.h"
#include "nced/nced_dlg_util.h"

#include <string>
#include <strings.h>

#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "plat/plat.h"

using namespace plat;

namespace {

constexpr const char* kG2mdCaption = "Gerber To NC Mill";
// kG2mdTables is the button that opens the tool tables; kG2mdTable is the box that lists them.
constexpr int kG2mdSource = 1000, kG2mdTarget = 1001, kG2mdTable = 1002, kG2mdTables = 1003, kG2mdDcodes = 1004,
              kG2mdRedundant = 1005, kG2mdArcs = 1006, kG2mdOk = 1020, kG2mdCancel = 1021;
constexpr int kG2mdMacro = 10771;
constexpr int kG2mdLayerNc = 21, kG2mdLayerTemp = 13;
constexpr int kG2mdDcodeChars = 81;

// Set by the command before the dialog opens, since the dialog's init parameter is 0.
AppState* g_g2md_app = nullptr;

// nullptr stands for a new layer, which g2md_ok turns into target number -1.
LayerRec* g2md_target(HWND dlg)
{
    const int number = nced_dlg_layer_number(nced_dlg_combo_text(dlg, kG2mdTarget));
    return number >= 0 ? lyr_find_existing(g_g2md_app->current_list, number) : nullptr;
}

// Also run after the tool table editor closes, so it finds the earlier choice again by label,
// ignoring case. A table renamed or deleted meanwhile puts the selection back to "New Table".
void g2md_fill_tables(HWND dlg)
{
    const std::string previous = nced_dlg_combo_text(dlg, kG2mdTable);
    SendDlgItemMessage(dlg, kG2mdTable, CB_RESETCONTENT, 0, 0);
    nced_dlg_combo_add(dlg, kG2mdTable, "New Table");
    int selected = 0, n = 1;
    char label[300];
    ListHead* tables = nc_tbl_list(g_g2md_app);
    for (auto* t = tables ? static_cast<NcToolTable*>(tables->first) : nullptr; t; t = t->next) {
        // Only kinds 1 and 2 are offered, and n counts just those: with kinds 3, 1, 2 in the list,
        // the last has index 2.
        if (t->kind != 1 && t->kind != 2)
            continue;
        nc_tbl_label(t, label, sizeof label);
        nced_dlg_combo_add(dlg, kG2mdTable, label);
        if (strcasecmp(label, previous.c_str()) == 0)
            selected = n;
        ++n;
    }
    SendDlgItemMessage(dlg, kG2mdTable, CB_SETCURSEL, WPARAM(selected), 0);
}

// Leaves the table box alone, so the initialisation has to fill that separately.
void g2md_fill_targets(HWND dlg)
{
    SendDlgItemMessage(dlg, kG2mdTarget, CB_RESETCONTENT, 0, 0);
    nced_dlg_combo_add(dlg, kG2mdTarget, "New Layer");
    char label[300];
    for (LayerRec* l = lyr_first(g_g2md_app->current_list); l; l = l->next)
        if (l->type == kG2mdLayerNc && lyr_label(l, label))
            nced_dlg_combo_add(dlg, kG2mdTarget, label);
    SendDlgItemMessage(dlg, kG2mdTarget, CB_SETCURSEL, 0, 0);
}

// 0 when no layer qualifies as a source.
int g2md_fill_sources(HWND dlg)
{
    return nced_dlg_fill_source_layers(g_g2md_app, dlg, kG2mdSource);
}

void g2md_tool_tables(HWND dlg)
{
    AppState* app = g_g2md_app;
    int number = nc_tbl_label_parse(nced_dlg_combo_text(dlg, kG2mdTable).c_str());
    // "New Table" has no table to open, so the editor starts on the first table in the list. With
    // no tables at all number stays 0 and the editor is not opened, though the box is still
    // refilled.
    if (!nc_tbl_find(nc_tbl_list(app), number)) {
        ListHead* tables = nc_tbl_list(app);
        auto* first = tables ? static_cast<NcToolTable*>(tables->first) : nullptr;
        number = first ? first->number : 0;
    }
    if (number)
        nced_tool_table_open(app, number);
    g2md_fill_tables(dlg);
}

// Settles the table, asks if tools will have to be created, and only then closes the dialog and
// posts the command.
void g2md_ok(HWND dlg)
{
    AppState* app = g_g2md_app;
    const int source = nced_dlg_layer_number(nced_dlg_combo_text(dlg, kG2mdSource));
    LayerRec* target_layer = g2md_target(dlg);
    const int target = target_layer ? lyr_number(target_layer) : -1;
    int table = 0;
    // For an existing layer its own table counts, whatever the box shows, and 0 is passed if it
    // has none. The box decides only for a new layer.
    if (!target_layer)
        table = nc_tbl_label_parse(nced_dlg_combo_text(dlg, kG2mdTable).c_str());
    else if (NcToolTable* own = lyr_tool_table(target_layer))
        table = own->number;
    NcToolTable* t = nc_tbl_find(nc_tbl_list(app), table);
    // True for a missing table as well as for one without a millable tool; in both cases the
    // conversion will create the tools by size.
    if (!t || !nc_tool_first_millable(t)) {
        char text[400];
        // The wording follows the number: 0 means a new table, anything else a table that was
        // picked but cannot mill.
        std::snprintf(text, sizeof text, "%s\n\n%s",
                      table != 0 ? "The tool table specified has no mill tools." : "A new tool table has been specified.",
                      "For each unique size of DCode in the data to be converted a\nmill tool of that size will be "
                      "created.");
        // Declining keeps the dialog open with its entries intact and moves the focus to the tool
        // tables button, where a mill tool can be added.
        if (ui_message_box_style(app, text, kG2mdCaption, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) {
            SetFocus(GetDlgItem(dlg, kG2mdTables));
            return;
        }
    }
    const int redundant = IsDlgButtonChecked(dlg, kG2mdRedundant) == BST_CHECKED ? 1 : 0;
    const int arcs = IsDlgButtonChecked(dlg, kG2mdArcs) == BST_CHECKED ? 1 : 0;
    // Takes up to 80 characters of filter text; the zeroed buffer stays an empty string if nothing
    // was typed.
    char dcodes[kG2mdDcodeChars] = {};
    GetDlgItemText(dlg, kG2mdDcodes, dcodes, sizeof dcodes);
    // The controls have all been read by now; the command is posted only after the dialog is told
    // to close.
    EndDialog(dlg, kG2mdOk);
    cmd_macro_post(app, kG2mdMacro, source, target, table, redundant, arcs, dcodes);
    ui_redraw_view(app);
}

// A change of target has no case here and ends in the default branch; the target's own table is
// looked up only when OK is pressed.
LRESULT g2md_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        // With no source to offer, the dialog ends before it is shown and the command returns 0.
        if (!g2md_fill_sources(dlg)) {
            EndDialog(dlg, kG2mdCancel);
            ui_message_box_style(g_g2md_app, "No valid source layers are available!", kG2mdCaption,
                                 MB_OK | MB_ICONEXCLAMATION);
            return TRUE;
        }
        // Both clean-up options start checked, so an untouched dialog converts sectorized arcs and
        // removes redundant data.
        g2md_fill_targets(dlg);
        g2md_fill_tables(dlg);
        CheckDlgButton(dlg, kG2mdRedundant, BST_CHECKED);
        CheckDlgButton(dlg, kG2mdArcs, BST_CHECKED);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kG2mdTables:
            g2md_tool_tables(dlg);
            return TRUE;
        case kG2mdOk:
        case IDOK:
            g2md_ok(dlg);
            return TRUE;
        case kG2mdCancel:
        case IDCANCEL:
            EndDialog(dlg, kG2mdCancel);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_CLOSE:
        EndDialog(dlg, kG2mdCancel);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

int cmd_nced_utilities_gerber_to_mill(AppState* app)
{
    if (!app)
        return 0;
    g_g2md_app = app;
    // Runs modally until EndDialog; the value given there comes back as r, so 1 is returned only
    // after OK went through.
    const LRESULT r = DialogBoxParam(app->window ? app->window->instance : nullptr, "GERBER_TO_NCMILL",
                                     app->window ? app->window->main : nullptr, g2md_proc, 0);
    // Set after a cancel too, so the command does not stay pending.
    if (app->command)
        app->command->done = 1;
    return r == kG2mdOk ? 1 : 0;
}
