// Assign NC Tool Table to Layer: a dialog (ASSIGN_TOOL_TBL_DLG) over the NC
// data layers and the design's tool tables. The assignment runs as the macro
// command nc_assign_tool_table_to_layer@, after a check that the layer's NC
// paths find suitable tools in the table.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "aperture/aperture.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "plat/plat.h"

using namespace plat;

namespace {

constexpr int kNttLayers = 3001, kNttTables = 3002, kNttOk = 3003, kNttApply = 3004, kNttCancel = 3005;
constexpr int kNttNcData = 21;
constexpr int kNttMacro = 10748;
constexpr int kNttAlready = 13, kNttAssign = 10, kNttRefused = 11;
constexpr const char* kNttCaption = "Assign NC Tool Table to Layer";

// 1 when every NC path of the layer that uses a tool finds it in the table
// with a type that suits the path
int ntt_table_fits_layer(NcToolTable* table, LayerRec* layer)
{
    ListHead* paths = lyr_nc_paths(layer);
    for (auto* p = paths ? static_cast<NcPath*>(paths->first) : nullptr; p; p = p->next) {
        if (p->tool > 0 && !nc_tool_find(table, p->tool))
            return 0;
        if (!nc_path_tool_fits(table, p))
            return 0;
    }
    return 1;
}

// the number before the ':' of the selected entry of a combo box; -1 none
int ntt_selected_number(HWND dlg, int id)
{
    const LRESULT sel = SendDlgItemMessage(dlg, id, CB_GETCURSEL, 0, 0);
    if (sel == CB_ERR)
        return -1;
    char text[128] = "";
    if (SendDlgItemMessage(dlg, id, CB_GETLBTEXTLEN, WPARAM(sel), 0) >= LRESULT(sizeof text))
        return -1;
    SendDlgItemMessage(dlg, id, CB_GETLBTEXT, WPARAM(sel), reinterpret_cast<LPARAM>(text));
    return id == kNttTables ? nc_tbl_label_parse(text) : std::atoi(text + (text[0] == 'L' ? 1 : 0));
}

LayerRec* ntt_selected_layer(AppState* app, HWND dlg)
{
    const int shown = ntt_selected_number(dlg, kNttLayers);
    // layer labels show the number + 1
    LayerRec* layer = shown > 0 ? lyr_find_existing(app->current_list, shown - 1) : nullptr;
    return layer && layer->type == kNttNcData ? layer : nullptr;
}

// selects the table entry that names the layer's table, none when missing
void ntt_select_table_of(HWND dlg, LayerRec* layer)
{
    LRESULT found = CB_ERR;
    if (layer && layer->tool_table) {
        char label[128] = "";
        nc_tbl_label(layer->tool_table, label, sizeof label);
        found = SendDlgItemMessage(dlg, kNttTables, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(label));
    }
    SendDlgItemMessage(dlg, kNttTables, CB_SETCURSEL, found == CB_ERR ? WPARAM(-1) : WPARAM(found), 0);
}

void ntt_dlg_init(AppState* app, HWND dlg)
{
    ui_window_center(dlg);
    SendDlgItemMessage(dlg, kNttLayers, CB_RESETCONTENT, 0, 0);
    SendDlgItemMessage(dlg, kNttTables, CB_RESETCONTENT, 0, 0);
    LayerRec* current = app->attr ? app->attr->layer : nullptr;
    LayerRec* chosen = nullptr;
    int chosen_pos = 0, pos = 0;
    for (auto* layer = static_cast<LayerRec*>(app->current_list->first); layer; layer = layer->next) {
        if (layer->type != kNttNcData)
            continue;
        char label[64] = "";
        lyr_label_with_type(layer, label);
        SendDlgItemMessage(dlg, kNttLayers, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label));
        // the current layer when it is an NC data layer, else the first one
        if (!chosen || layer == current) {
            chosen = layer;
            chosen_pos = pos;
        }
        ++pos;
    }
    SendDlgItemMessage(dlg, kNttLayers, CB_SETCURSEL, WPARAM(chosen_pos), 0);
    ListHead* tables = nc_tbl_list(app);
    for (auto* t = tables ? static_cast<NcToolTable*>(tables->first) : nullptr; t; t = t->next) {
        char label[128] = "";
        nc_tbl_label(t, label, sizeof label);
        SendDlgItemMessage(dlg, kNttTables, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label));
    }
    ntt_select_table_of(dlg, chosen);
}

// OK (close after) or Apply: the check, then the macro command
void ntt_assign(AppState* app, HWND dlg, bool close)
{
    LayerRec* layer = ntt_selected_layer(app, dlg);
    NcToolTable* table = nc_tbl_find(nc_tbl_list(app), ntt_selected_number(dlg, kNttTables));
    if (!layer || !table)
        return;
    const int check = ntt_assign_check(app, layer, table);
    if (check == kNttAssign)
        cmd_macro_post(app, kNttMacro, layer->number, table->number, 0, 0, 0, nullptr);
    if (close && check != kNttRefused)
        EndDialog(dlg, 1);
}

int ntt_dlg_command(AppState* app, HWND dlg, int id, int code)
{
    switch (id) {
    case kNttLayers:
        if (code == CBN_SELCHANGE)
            ntt_select_table_of(dlg, ntt_selected_layer(app, dlg));
        return 1;
    case kNttOk:
        ntt_assign(app, dlg, true);
        return 1;
    case kNttApply:
        ntt_assign(app, dlg, false);
        return 1;
    case kNttCancel:
    case IDCANCEL:
        EndDialog(dlg, 0);
        return 1;
    default:
        return 0;
    }
}

}  // namespace

int lyr_has_nc_layer(AppState* app)
{
    for (auto* layer = app && app->current_list ? static_cast<LayerRec*>(app->current_list->first) : nullptr; layer;
         layer = layer->next)
        if (layer->type == kNttNcData)
            return 1;
    return 0;
}

int ntt_assign_check(AppState* app, LayerRec* layer, NcToolTable* table)
{
    if (layer->tool_table == table)
        return kNttAlready;
    if (ntt_table_fits_layer(table, layer))
        return kNttAssign;
    const char* name = layer->name;
    const char* table_name = table->name ? table->name : "";
    char text[512];
    std::snprintf(text, sizeof text,
                  "NC Tools used on layer %s do not exist, or are not of the\nappropriate type, in table "
                  "%s!\n\nAssign table %s to layer %s anyway?",
                  name, table_name, table_name, name);
    return ui_message_box_style(app, text, kNttCaption, MB_YESNO | MB_ICONQUESTION) == IDYES ? kNttAssign
                                                                                             : kNttRefused;
}

LRESULT ntt_dlg_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        ntt_dlg_init(reinterpret_cast<AppState*>(lp), dlg);
        return TRUE;
    }
    if (msg == WM_COMMAND) {
        auto* app = reinterpret_cast<AppState*>(GetWindowLongPtr(dlg, DWLP_USER));
        return ntt_dlg_command(app, dlg, LOWORD(wp), HIWORD(wp)) ? TRUE : FALSE;
    }
    return FALSE;
}

int ntt_assign_cmd(AppState* app)
{
    if (!app)
        return 0;
    if (app->command)
        app->command->done = 1;
    if (!lyr_has_nc_layer(app)) {
        ui_message_box_style(app, "There are no NC Data layers!", kNttCaption, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    DialogBoxParam(app->window ? app->window->instance : nullptr, "ASSIGN_TOOL_TBL_DLG",
                   app->window ? app->window->main : nullptr, ntt_dlg_proc, reinterpret_cast<LPARAM>(app));
    return 1;
}

int cmd_nced_tables_assign_tool_table_to_layer(AppState* app)
{
    return ntt_assign_cmd(app);
}
