// The output run of the job set-up dialog's "Output": the choice of layers,
// inspection server and AOI set (SEL_LAYER_INSPECT), number and pair
// overrides for this run only (CHANGE_LYR), then for each chosen layer its
// data directory written and the inspection server told, or the notice
// queued for resending, and at the end the question whether to save.
// The run works on a private copy of the current job.
#include "inspect/aoi_outrun.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frame/dialogs.h"
#include "frame/frame.h"
#include "inspect/aoi_jobsetup.h"
#include "inspect/aoi_log.h"
#include "inspect/aoi_modes.h"
#include "inspect/aoi_network.h"
#include "inspect/aoi_notice.h"
#include "inspect/aoi_output.h"
#include "inspect/aoi_records.h"
#include "inspect/aoi_settings.h"
#include "inspect/aoi_setup.h"
#include "plat/plat.h"

using namespace plat;

namespace {

enum : int {
    kOrSelCancel = 501,
    kOrSelOk = 502,
    kOrSelList = 503,
    kOrSelNotify = 504,
    kOrSelServer = 505,
    kOrSelAoiSet = 507,
    kOrSelAll = 509,
    kOrSelNone = 510,
    kOrSelOverride = 523,
};
enum : int { kOrLyrList = 1001, kOrLyrNumber = 1002, kOrLyrPair = 1003, kOrLyrOk = 1004, kOrLyrCancel = 1005 };

constexpr int kOrOutputMark = 110;
constexpr int kOrStepOutput = 5;  // the output's visited mark
constexpr const char* kOrDefaultAoiSet = "2v50";

// Module values of the run; the AOI set and the server address chosen stay
// for later runs of the program run.
struct AoiOutputRun {
    AoiJob* copy = nullptr;         // the private job the run works on
    char aoi_set[kAoiText] = "";
    int notify = 0;                 // tell the inspection server about each layer
    AoiLayer* override_layer = nullptr;  // the copy's layer CHANGE_LYR shows
};
AoiOutputRun g_run;

AppState* run_app(HWND dialog)
{
    AppState* app = dialog ? app_state_of_window(dialog) : nullptr;
    return app ? app : app_state_current();
}

void run_copy_free()
{
    aoi_job_free(g_run.copy);
    g_run.copy = nullptr;
    g_run.override_layer = nullptr;
}

void run_copy_make()
{
    if (!g_run.copy)
        g_run.copy = aoi_job_alloc();
    else
        aoi_job_reset(g_run.copy);
    aoi_job_copy(g_run.copy, aoi_job());
}

void run_set_int(HWND dlg, int id, int value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d", value);
    SetDlgItemText(dlg, id, text);
}

int run_get_int(HWND dlg, int id)
{
    char text[32] = "";
    GetDlgItemText(dlg, id, text, sizeof text);
    return std::atoi(text);
}

// ---- CHANGE_LYR ----------------------------------------------------------------------

void or_lyr_show(HWND dlg)
{
    const AoiLayer* l = g_run.override_layer;
    run_set_int(dlg, kOrLyrNumber, l ? int(l->number) : 0);
    run_set_int(dlg, kOrLyrPair, l ? int(l->layer_pair) : 0);
}

LRESULT or_lyr_list(HWND dlg, int, LPARAM, int code)
{
    if (code != LBN_SELCHANGE)
        return 0;
    const LRESULT at = SendDlgItemMessage(dlg, kOrLyrList, LB_GETCURSEL, 0, 0);
    if (at == LB_ERR)
        return 1;
    g_run.override_layer = aoi_job_layer_at(g_run.copy, int(at) + 1);
    or_lyr_show(dlg);
    SetFocus(GetDlgItem(dlg, kOrLyrNumber));
    return 1;
}

LRESULT or_lyr_number(HWND dlg, int, LPARAM, int code)
{
    if (code != EN_KILLFOCUS || !g_run.override_layer)
        return 0;
    const int v = run_get_int(dlg, kOrLyrNumber);
    if (v > 0) {
        g_run.override_layer->number = v;
        return 1;
    }
    MessageBox(nullptr, "Invalid Input for layer number!", "Error", MB_OK);
    run_set_int(dlg, kOrLyrNumber, g_run.override_layer->number);
    SetFocus(GetDlgItem(dlg, kOrLyrNumber));
    return 1;
}

LRESULT or_lyr_pair(HWND dlg, int, LPARAM, int code)
{
    if (code != EN_KILLFOCUS || !g_run.override_layer)
        return 0;
    const int v = run_get_int(dlg, kOrLyrPair);
    if (v > 0) {
        g_run.override_layer->layer_pair = v;
        return 1;
    }
    MessageBox(nullptr, "Invalid Input for layer pair!", "Error", MB_OK);
    run_set_int(dlg, kOrLyrPair, g_run.override_layer->layer_pair);
    return 1;
}

LRESULT or_lyr_end(HWND dlg, int id)
{
    EndDialog(dlg, id == kOrLyrOk ? 1 : 0);
    return 1;
}

LRESULT or_lyr_next(HWND dlg)
{
    return ui_dlg_next_ctl(dlg);
}

const DialogCommandRow kOrLyrCommands[] = {
    {kOrLyrList, 2, nullptr, nullptr, or_lyr_list},
    {kOrLyrNumber, 2, nullptr, nullptr, or_lyr_number},
    {kOrLyrPair, 2, nullptr, nullptr, or_lyr_pair},
    {kOrLyrOk, 1, nullptr, or_lyr_end, nullptr},
    {kOrLyrCancel, 1, nullptr, or_lyr_end, nullptr},
    {IDCANCEL, 1, nullptr, or_lyr_end, nullptr},
    {IDOK, 0, or_lyr_next, nullptr, nullptr},
    {0, 0, nullptr, nullptr, nullptr},
};

LRESULT or_lyr_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        ui_window_center(dlg);
        aoi_layer_list_fill(run_app(dlg), dlg, kOrLyrList, g_run.copy);
        g_run.override_layer = aoi_job_layer_at(g_run.copy, 1);
        or_lyr_show(dlg);
        return 1;
    case WM_COMMAND:
        return ui_dialog_command_dispatch(kOrLyrCommands, dlg, LOWORD(wp), lp, HIWORD(wp));
    default:
        return 0;
    }
}

// ---- SEL_LAYER_INSPECT ---------------------------------------------------------------

LRESULT or_sel_select(HWND dlg, int id)
{
    const LRESULT n = SendDlgItemMessage(dlg, kOrSelList, LB_GETCOUNT, 0, 0);
    if (n > 0)
        SendDlgItemMessage(dlg, kOrSelList, LB_SELITEMRANGE, id == kOrSelAll ? 1 : 0, MAKELPARAM(0, int(n) - 1));
    return 1;
}

LRESULT or_sel_notify(HWND dlg, int id)
{
    CheckDlgButton(dlg, id, IsDlgButtonChecked(dlg, id) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    return 1;
}

LRESULT or_sel_server(HWND dlg, int, LPARAM, int code)
{
    if (code != CBN_KILLFOCUS)
        return 0;
    char text[kAoiText] = "";
    GetDlgItemText(dlg, kOrSelServer, text, kAoiText);
    if (!text[0]) {
        MessageBox(nullptr, "Invalid system name", "Info", MB_OK);
        SetDlgItemText(dlg, kOrSelServer, aoi_server_address());
        SetFocus(GetDlgItem(dlg, kOrSelServer));
        return 1;
    }
    aoi_server_address_set(text);
    return 1;
}

LRESULT or_sel_aoi_set(HWND dlg, int, LPARAM, int code)
{
    if (code != CBN_KILLFOCUS)
        return 0;
    char text[kAoiText] = "";
    GetDlgItemText(dlg, kOrSelAoiSet, text, kAoiText);
    if (text[0])
        str_copy_n(g_run.aoi_set, text, kAoiText);
    return 1;
}

LRESULT or_sel_override(HWND dlg)
{
    if (DialogBoxParam(nullptr, "CHANGE_LYR", dlg, or_lyr_proc, 0) == 1) {
        aoi_layer_list_fill(run_app(dlg), dlg, kOrSelList, g_run.copy);
    } else {
        // every override of this opening is dropped
        run_copy_make();
    }
    return 1;
}

LRESULT or_sel_ok(HWND dlg)
{
    const int most = g_run.copy ? int(g_run.copy->layer_count) : 0;
    std::vector<int> lines(most > 0 ? std::size_t(most) : 1);
    const LRESULT n =
        most > 0 ? SendDlgItemMessage(dlg, kOrSelList, LB_GETSELITEMS, WPARAM(most), LPARAM(lines.data())) : 0;
    if (n <= 0 || n == LB_ERR) {
        MessageBox(nullptr, "Please select layers for output, otherwise, cancel to exit", "Info", MB_OK);
        return 1;
    }
    aoi_layers_unselect_all(g_run.copy->layers);
    for (int i = 0; i < int(n); ++i)
        if (AoiLayer* l = aoi_job_layer_at(g_run.copy, lines[std::size_t(i)] + 1))
            l->selected = 1;
    g_run.notify = IsDlgButtonChecked(dlg, kOrSelNotify) == BST_CHECKED ? 1 : 0;
    EndDialog(dlg, 1);
    return 1;
}

LRESULT or_sel_cancel(HWND dlg)
{
    run_copy_free();
    EndDialog(dlg, 0);
    return 1;
}

const DialogCommandRow kOrSelCommands[] = {
    {kOrSelAll, 1, nullptr, or_sel_select, nullptr},
    {kOrSelNone, 1, nullptr, or_sel_select, nullptr},
    {kOrSelNotify, 1, nullptr, or_sel_notify, nullptr},
    {kOrSelServer, 2, nullptr, nullptr, or_sel_server},
    {kOrSelAoiSet, 2, nullptr, nullptr, or_sel_aoi_set},
    {kOrSelOverride, 0, or_sel_override, nullptr, nullptr},
    {kOrSelOk, 0, or_sel_ok, nullptr, nullptr},
    {kOrSelCancel, 0, or_sel_cancel, nullptr, nullptr},
    {IDCANCEL, 0, or_sel_cancel, nullptr, nullptr},
    {0, 0, nullptr, nullptr, nullptr},
};

void or_sel_fill_aoi_sets(HWND dlg)
{
    ListHead* sets = plist_new();
    aoi_aoi_sets(sets);
    char def[kAoiText] = "";
    aoi_set_def_aoi_set(def);
    if (!def[0])
        str_copy_n(def, kOrDefaultAoiSet, kAoiText);
    bool listed = false;
    AOI_FOR_EACH(const AoiText, t, sets) {
        SendDlgItemMessage(dlg, kOrSelAoiSet, CB_ADDSTRING, 0, LPARAM(t->text));
        listed = listed || std::strcmp(t->text, def) == 0;
    }
    aoi_texts_free(sets);
    if (!listed)
        SendDlgItemMessage(dlg, kOrSelAoiSet, CB_ADDSTRING, 0, LPARAM(def));
    const LRESULT at = SendDlgItemMessage(dlg, kOrSelAoiSet, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(def));
    SendDlgItemMessage(dlg, kOrSelAoiSet, CB_SETCURSEL, at == CB_ERR ? 0 : WPARAM(at), 0);
}

LRESULT or_sel_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        ui_window_center(dlg);
        run_copy_make();
        aoi_layer_list_fill(run_app(dlg), dlg, kOrSelList, g_run.copy);
        or_sel_select(dlg, kOrSelAll);
        CheckDlgButton(dlg, kOrSelNotify, BST_CHECKED);
        aoi_server_combo_fill(dlg, kOrSelServer);
        or_sel_fill_aoi_sets(dlg);
        SetFocus(GetDlgItem(dlg, kOrSelList));
        return 0;
    case WM_COMMAND:
        return ui_dialog_command_dispatch(kOrSelCommands, dlg, LOWORD(wp), lp, HIWORD(wp));
    default:
        return 0;
    }
}

// The notice of one layer failed: the question whether to go on, unless
// it was the last layer. 0 when the run stops.
int run_notice_failed(AppState* app, PtrNode* node, const AoiLayer* layer, int status, int* sending)
{
    char text[kAoiText + 2];
    aoi_status_text(text, status);
    if (aoi_layers_is_last_selected(g_run.copy->layers, node)) {
        std::strcat(text, " ");
        MessageBox(nullptr, text, text, MB_OK);
        return 1;
    }
    if (ui_ask_ok_cancel(app, "Continue inspection on other layers?", text) != 0) {
        aoi_log_notice(g_run.copy, layer->number, g_run.aoi_set, 0);
        return 0;
    }
    *sending = 0;
    return 1;
}

}  // namespace

int aoi_output_run(AppState* app)
{
    if (!g_run.copy)
        return 0;
    if (!g_run.aoi_set[0])
        str_copy_n(g_run.aoi_set, kOrDefaultAoiSet, kAoiText);
    char port[kAoiText] = "", server[kAoiText] = "", base[kAoiText] = "";
    aoi_server_port(port);
    str_copy_n(server, aoi_server_address(), kAoiText);
    aoi_job_base_name(g_run.copy, base);
    int sending = 1, result = 1;
    std::string failed;  // numbers of the layers whose data were not written
    for (auto* node = static_cast<PtrNode*>(g_run.copy->layers ? g_run.copy->layers->first : nullptr); node;
         node = node->next) {
        auto* layer = static_cast<AoiLayer*>(node->record);
        if (!layer || layer->selected != 1)
            continue;
        char relative[kPathSize] = "";
        if (!aoi_output_layer(layer, app, base, layer->number, g_run.aoi_set, relative)) {
            // a layer not written fails the run; the layers are named at the end
            result = 0;
            failed += ' ';
            failed += std::to_string(layer->number);
            continue;
        }
        if (!g_run.notify) {
            aoi_log_output(g_run.copy, layer->number, g_run.aoi_set);
            continue;
        }
        ui_cursor_wait();
        int status = 0;
        if (!aoi_notice_layer(server, port, app, 0, relative, base, layer->number, sending, &status)) {
            result = 0;
            if (!run_notice_failed(app, node, layer, status, &sending)) {
                ui_cursor_arrow();
                break;
            }
        }
        aoi_log_notice(g_run.copy, layer->number, g_run.aoi_set, result);
        ui_cursor_arrow();
    }
    if (app && !failed.empty())
        ui_status_message(app, ("Failed to output layer(s):" + failed).c_str());
    run_copy_free();
    return result;
}

int aoi_job_setup_output(HWND dialog)
{
    AppState* app = run_app(dialog);
    aoi_visited_marks()[kOrStepOutput] = 1;
    AoiJob* job = aoi_job();
    AOI_FOR_EACH(const AoiLayer, l, job ? job->layers : nullptr)
        if (l->scan_area_defined == 0) {
            MessageBox(nullptr, "Job includes layer(s) with system defined scan area.", "Warning", MB_OK);
            break;
        }
    CheckDlgButton(dialog, kOrOutputMark, BST_CHECKED);
    if (DialogBoxParam(nullptr, "SEL_LAYER_INSPECT", dialog, or_sel_proc, 0) != 1) {
        if (app)
            ui_status_message(app, "Job setup...");
        return 0;
    }
    EndDialog(dialog, 1);
    const int result = aoi_output_run(app);
    switch (aoi_exit_dialog(dialog, result)) {
    case 1:
        aoi_job_save(app);
        aoi_set_state(kAoiStateLeaving);
        break;
    case 3:
        // the job set-up opens its dialog again
        aoi_set_state(kAoiStateDefining);
        aoi_set_state(kAoiStateDialogs);
        aoi_set_dialog_mode(1);
        break;
    default:
        aoi_set_state(kAoiStateLeaving);
        break;
    }
    return 1;
}

int aoi_output_notify() { return g_run.notify; }

const char* aoi_output_aoi_set() { return g_run.aoi_set; }

void aoi_output_reset_for_test()
{
    run_copy_free();
    g_run = AoiOutputRun{};
}
