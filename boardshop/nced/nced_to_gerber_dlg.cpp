// The NC Data To Gerber dialog: an NC data layer in use and a target layer
// (or a new one); OK posts "nc_ncdata_to_gerber@" through the macro-command
// entry point.
#include "nced/nced.h"
#include "nced/nced_dlg_util.h"

#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/records.h"
#include "plat/plat.h"

using namespace plat;

namespace {

// Two combo boxes are filled when the dialog opens, read back on OK, and turned into one macro
// command carrying the source and target layer numbers. The dialog procedure reaches the
// application through a file-level pointer, so the entry function has to set it before the modal
// call starts. The code given to EndDialog comes back from that call and decides the entry
// function's result: 1 after OK, otherwise 0.
constexpr int kNc2gDlgSource = 1000, kNc2gDlgTarget = 1001, kNc2gDlgOk = 1020, kNc2gDlgCancel = 1021;
constexpr int kNc2gDlgMacro = 10772;
constexpr int kNc2gDlgLayerNc = 21;

AppState* g_nc2g_dlg_app = nullptr;

// One sign of use is enough: lyr_is_unused denies that the layer is unused, a tool table is
// attached, or the path list holds at least one path.
bool nc2g_dlg_in_use(AppState* app, LayerRec* l)
{
    return !lyr_is_unused(app, l) || lyr_tool_table(l) || (l->nc_paths && l->nc_paths->first);
}

// 0 when no NC data layer is in use.
int nc2g_dlg_fill(HWND dlg)
{
    AppState* app = g_nc2g_dlg_app;
    LayerRec* current = app->attr ? app->attr->layer : nullptr;
    char label[300];
    int sources = 0, selected = 0;
    nced_dlg_combo_add(dlg, kNc2gDlgTarget, "New Layer");
    for (LayerRec* l = lyr_first(app->current_list); l; l = l->next) {
        if (!lyr_label(l, label))
            continue;
        if (l->type != kNc2gDlgLayerNc) {
            nced_dlg_combo_add(dlg, kNc2gDlgTarget, label);
        } else if (nc2g_dlg_in_use(app, l)) {
            nced_dlg_combo_add(dlg, kNc2gDlgSource, label);
            // The position is taken before the count goes up, so a current layer listed third
            // gives 2. If the current layer is not listed, the first entry stays selected.
            if (l == current)
                selected = sources;
            ++sources;
        }
    }
    SendDlgItemMessage(dlg, kNc2gDlgSource, CB_SETCURSEL, WPARAM(selected), 0);
    SendDlgItemMessage(dlg, kNc2gDlgTarget, CB_SETCURSEL, 0, 0);
    return sources;
}

LRESULT nc2g_dlg_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        if (!nc2g_dlg_fill(dlg)) {
            // EndDialog only marks the dialog for closing, so the procedure runs on and still
            // shows the message.
            EndDialog(dlg, kNc2gDlgCancel);
            ui_message_box(g_nc2g_dlg_app, "No valid source layers are available!", "NC Data To Gerber");
        }
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kNc2gDlgOk:
        case IDOK: {
            // Both texts are read before EndDialog, while the combo boxes still hold the choice.
            const int source = nced_dlg_layer_number(nced_dlg_combo_text(dlg, kNc2gDlgSource));
            const int target = nced_dlg_layer_number(nced_dlg_combo_text(dlg, kNc2gDlgTarget));
            EndDialog(dlg, kNc2gDlgOk);
            cmd_macro_post(g_nc2g_dlg_app, kNc2gDlgMacro, source, target, 0, 0, 0, "");
            ui_redraw_view(g_nc2g_dlg_app);
            return TRUE;
        }
        case kNc2gDlgCancel:
        case IDCANCEL:
            EndDialog(dlg, kNc2gDlgCancel);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_CLOSE:
        EndDialog(dlg, kNc2gDlgCancel);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

int cmd_nced_utilities_nc_data_to_gerber(AppState* app)
{
    if (!app)
        return 0;
    g_nc2g_dlg_app = app;
    const LRESULT r = DialogBoxParam(app->window ? app->window->instance : nullptr, "NCDATA_TO_GERBER",
                                     app->window ? app->window->main : nullptr, nc2g_dlg_proc, 0);
    // The command is marked done after Cancel too.
    if (app->command)
        app->command->done = 1;
    return r == kNc2gDlgOk ? 1 : 0;
}
