// DXF export: the DXF Export dialog, which passes the line mode, the round
// flash form and the chosen layers to the writer only through the export
// macro commands, so that a recorded export replays without it.
#include <cstdio>

#include "cadx/cadx.h"
#include "cadx/dxf_writer.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "plat/plat.h"

using namespace plat;

namespace {

constexpr int kDxfwLineMode = 1182, kDxfwCircles = 1183, kDxfwDonuts = 1184, kDxfwLayers = 1186;
constexpr int kDxfwOk = 1998, kDxfwCancel = 1999;

struct DxfwDialog {
    AppState* app;
    int line_mode;
    int round_as_donut;
};

DxfwDialog g_dxfw;

void dxfw_init(HWND dlg)
{
    ui_window_center(dlg);
    CheckDlgButton(dlg, kDxfwLineMode, g_dxfw.line_mode ? BST_CHECKED : BST_UNCHECKED);
    CheckRadioButton(dlg, kDxfwCircles, kDxfwDonuts, g_dxfw.round_as_donut ? kDxfwDonuts : kDxfwCircles);
    for (LayerRec* l = lyr_first(g_dxfw.app->current_list); l; l = lyr_next(l)) {
        char label[64];
        lyr_label(l, label);
        SendDlgItemMessage(dlg, kDxfwLayers, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label));
    }
    SendDlgItemMessage(dlg, kDxfwLayers, LB_SETSEL, 1, LPARAM(-1));
    SetFocus(GetDlgItem(dlg, kDxfwOk));
}

// OK: the options and every selected layer posted; false keeps the dialog
// open.
bool dxfw_ok(HWND dlg)
{
    AppState* app = g_dxfw.app;
    cmd_macro_post(app, 10800, g_dxfw.line_mode, 0, 0, 0, 0, nullptr);
    cmd_macro_post(app, 10801, g_dxfw.round_as_donut, 0, 0, 0, 0, nullptr);
    const int count = int(SendDlgItemMessage(dlg, kDxfwLayers, LB_GETSELCOUNT, 0, 0));
    auto* rows = count > 0 ? static_cast<int*>(mem_alloc(std::uint32_t(count) * sizeof(int))) : nullptr;
    if (count > 0 && !rows) {
        ui_message_box_style(app, "Out of memory, please close application", "Error", MB_OK | MB_TASKMODAL);
        return false;
    }
    if (count <= 0) {
        ui_message_box_style(app, "Please select layers for output, otherwise, cancel to exit", "Info",
                             MB_OK | MB_TASKMODAL);
        return false;
    }
    const int n = int(SendDlgItemMessage(dlg, kDxfwLayers, LB_GETSELITEMS, WPARAM(count),
                                         reinterpret_cast<LPARAM>(rows)));
    for (int i = 0; i < n; ++i) {
        char text[128] = "";
        SendDlgItemMessage(dlg, kDxfwLayers, LB_GETTEXT, WPARAM(rows[i]), reinterpret_cast<LPARAM>(text));
        int number = 0;
        if (std::sscanf(text, "L%d", &number) == 1)
            cmd_macro_post(app, 10899, number - 1, 0, 0, 0, 0, nullptr);
    }
    mem_free(rows, std::uint32_t(count) * sizeof(int));
    cmd_macro_post(app, 10802, 0, 0, 0, 0, 0, nullptr);
    return true;
}

LRESULT dxfw_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        dxfw_init(dlg);
        return FALSE;
    case WM_CLOSE:
        cmd_macro_post(g_dxfw.app, 10803, 0, 0, 0, 0, 0, nullptr);
        EndDialog(dlg, 0);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kDxfwLineMode:
            g_dxfw.line_mode = IsDlgButtonChecked(dlg, kDxfwLineMode) == BST_CHECKED ? 1 : 0;
            return TRUE;
        case kDxfwCircles:
        case kDxfwDonuts:
            g_dxfw.round_as_donut = LOWORD(wp) == kDxfwDonuts ? 1 : 0;
            CheckRadioButton(dlg, kDxfwCircles, kDxfwDonuts, LOWORD(wp));
            return TRUE;
        case kDxfwOk:
        case IDOK:
            if (dxfw_ok(dlg))
                EndDialog(dlg, 1);
            return TRUE;
        case kDxfwCancel:
        case IDCANCEL:
            cmd_macro_post(g_dxfw.app, 10803, 0, 0, 0, 0, 0, nullptr);
            EndDialog(dlg, 0);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

}  // namespace

int dxf_export_dialog(AppState* app)
{
    const DxfWriter* w = dxf_writer();
    g_dxfw = DxfwDialog{app, w->line_mode, w->round_as_donut};
    const int ok = int(DialogBoxParam(app->window ? app->window->instance : nullptr, "DXF_EXPORT_DLG",
                                      app->window ? app->window->main : nullptr, dxfw_proc, 0));
    g_dxfw = DxfwDialog{};
    return ok == 1 ? 1 : 0;
}
