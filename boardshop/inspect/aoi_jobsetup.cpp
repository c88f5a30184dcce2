// The job set-up dialog JOB_SETUP, the hub of an inspection job with its
// "visited" marks, and the dialogs of its steps: the board settings
// (GENERAL_JOB_SETUP), the layer choice (SEL_LAYER_SETUP), the copy of one
// layer's set-up to others (COPY_SETUP_SOURCE, COPY_SETUP_TARGET) and the
// end of the work on a job (CAMTEK_EXIT). They work on the current job.
#include "inspect/aoi_jobsetup.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "edit/edit.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "inspect/aoi_jobfile.h"
#include "inspect/aoi_layer.h"
#include "inspect/aoi_modes.h"
#include "inspect/aoi_newjob.h"
#include "inspect/aoi_records.h"
#include "inspect/aoi_settings.h"
#include "inspect/aoi_setup.h"
#include "inspect/aoi_sr.h"
#include "model/model.h"
#include "plat/plat.h"

using namespace plat;

namespace {

// the visited marks, in the order of aoi_visited_marks()
enum : int { kJsStepBoard, kJsStepSr, kJsStepLayer, kJsStepCopy, kJsStepReport, kJsStepOutput };

enum : int {
    kJobName = 101,
    kJobBoard = 102,
    kJobLayer = 103,
    kJobOutput = 104,
    kJobCopy = 105,
    kJobReport = 106,
    kJobClose = 107,
    kJobBoardMark = 108,
    kJobLayerMark = 109,
    kJobOutputMark = 110,
    kJobCopyMark = 111,
    kJobReportMark = 112,
    kJobSr = 121,
    kJobSrMark = 122,
    kJobDescription = 123,
};
enum : int {
    kBoardArtwork = 801,
    kBoardPanel = 802,
    kBoardFoil = 803,
    kBoardCore = 804,
    kBoardOk = 805,
    kBoardCancel = 806,
    kBoardReset = 807,
    kBoardSaveDefault = 808,
};
enum : int { kJsSelCancel = 401, kJsSelList = 402, kJsSelOk = 403 };
enum : int { kJsSrcCancel = 201, kJsSrcList = 202, kJsSrcOk = 203 };
enum : int { kJsTgtOk = 301, kJsTgtCancel = 302, kJsTgtList = 303, kJsTgtSource = 304, kJsTgtAll = 305, kJsTgtNone = 306 };
enum : int { kJsExitOk = 701, kJsExitSave = 702, kJsExitNoSave = 703, kJsExitRestart = 704, kJsExitStatus = 705 };

// Module state of the dialogs.
int g_layer_position = 0;           // last layer chosen in SEL_LAYER_SETUP, from 1
AoiLayer* g_copy_source = nullptr;  // the layer whose set-up is copied
int g_board_machine_type = 0;       // as GENERAL_JOB_SETUP opened
int g_board_layup = 0;
int g_exit_status = 0;              // CAMTEK_EXIT's job status

LRESULT js_dlg_cancel(HWND dlg)
{
    EndDialog(dlg, 0);
    return 1;
}

AppState* js_dialog_app(HWND dialog)
{
    AppState* app = app_state_of_window(dialog);
    return app ? app : app_state_current();
}

void js_mark(HWND dialog, int step, int mark)
{
    aoi_visited_marks()[step] = 1;
    CheckDlgButton(dialog, mark, BST_CHECKED);
}

// ---- GENERAL_JOB_SETUP ---------------------------------------------------------------

void js_board_show(HWND dlg, int machine_type, int layup)
{
    CheckDlgButton(dlg, kBoardArtwork, machine_type == 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, kBoardPanel, machine_type == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, kBoardFoil, layup == 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, kBoardCore, layup == 1 ? BST_CHECKED : BST_UNCHECKED);
}

int js_board_machine_type(HWND dlg) { return IsDlgButtonChecked(dlg, kBoardArtwork) == BST_CHECKED ? 0 : 1; }
int js_board_layup(HWND dlg) { return IsDlgButtonChecked(dlg, kBoardCore) == BST_CHECKED ? 1 : 0; }

LRESULT js_board_radio(HWND dlg, int id)
{
    if (id <= kBoardPanel)
        CheckRadioButton(dlg, kBoardArtwork, kBoardPanel, id);
    else
        CheckRadioButton(dlg, kBoardFoil, kBoardCore, id);
    return 1;
}

LRESULT js_board_ok(HWND dlg)
{
    AoiJob* job = aoi_job();
    const int machine_type = js_board_machine_type(dlg), layup = js_board_layup(dlg);
    if (machine_type != g_board_machine_type)
        aoi_job_set_machine_type(job, machine_type);
    if (layup != g_board_layup)
        aoi_job_set_layup(job, layup);
    EndDialog(dlg, 1);
    return 1;
}

LRESULT js_board_cancel(HWND dlg)
{
    EndDialog(dlg, 1);
    return 1;
}

LRESULT js_board_reset(HWND dlg)
{
    js_board_show(dlg, aoi_def_machine_type() ? 1 : 0, aoi_def_layup());
    return 1;
}

LRESULT js_board_save_default(HWND dlg)
{
    aoi_def_machine_type_write(js_board_machine_type(dlg), 1);
    aoi_def_layup_write(js_board_layup(dlg), 1);
    return 1;
}

const DialogCommandRow kJsBoardCommands[] = {
    {kBoardArtwork, 1, nullptr, js_board_radio, nullptr},
    {kBoardPanel, 1, nullptr, js_board_radio, nullptr},
    {kBoardFoil, 1, nullptr, js_board_radio, nullptr},
    {kBoardCore, 1, nullptr, js_board_radio, nullptr},
    {kBoardOk, 0, js_board_ok, nullptr, nullptr},
    {kBoardCancel, 0, js_board_cancel, nullptr, nullptr},
    {IDCANCEL, 0, js_board_cancel, nullptr, nullptr},
    {kBoardReset, 0, js_board_reset, nullptr, nullptr},
    {kBoardSaveDefault, 0, js_board_save_default, nullptr, nullptr},
    {0, 0, nullptr, nullptr, nullptr},
};

LRESULT js_board_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        ui_window_center(dlg);
        const AoiLayer* first = aoi_job_layer_at(aoi_job(), 1);
        g_board_machine_type = first ? first->machine_type : 0;
        g_board_layup = first ? first->layup : 0;
        js_board_show(dlg, g_board_machine_type, g_board_layup);
        return 1;
    }
    case WM_COMMAND:
        return ui_dialog_command_dispatch(kJsBoardCommands, dlg, LOWORD(wp), lp, HIWORD(wp));
    default:
        return 0;
    }
}

// ---- SEL_LAYER_SETUP -----------------------------------------------------------------

// the selected line's position from 1; 0 when none is selected
int js_list_position(HWND dlg, int list)
{
    const LRESULT at = SendDlgItemMessage(dlg, list, LB_GETCURSEL, 0, 0);
    return at == LB_ERR ? 0 : int(at) + 1;
}

LRESULT js_sel_ok(HWND dlg)
{
    g_layer_position = js_list_position(dlg, kJsSelList);
    EndDialog(dlg, 1);
    return 1;
}

LRESULT js_sel_list(HWND dlg, int, LPARAM, int code)
{
    return code == LBN_DBLCLK ? js_sel_ok(dlg) : 0;
}

const DialogCommandRow kJsSelCommands[] = {
    {kJsSelOk, 0, js_sel_ok, nullptr, nullptr},
    {kJsSelCancel, 0, js_dlg_cancel, nullptr, nullptr},
    {IDCANCEL, 0, js_dlg_cancel, nullptr, nullptr},
    {kJsSelList, 2, nullptr, nullptr, js_sel_list},
    {0, 0, nullptr, nullptr, nullptr},
};

LRESULT js_sel_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        ui_window_center(dlg);
        aoi_layer_list_fill(js_dialog_app(dlg), dlg, kJsSelList, aoi_job());
        return 1;
    case WM_COMMAND:
        return ui_dialog_command_dispatch(kJsSelCommands, dlg, LOWORD(wp), lp, HIWORD(wp));
    default:
        return 0;
    }
}

// ---- COPY_SETUP_TARGET ---------------------------------------------------------------

LRESULT js_tgt_select(HWND dlg, int id)
{
    const LRESULT n = SendDlgItemMessage(dlg, kJsTgtList, LB_GETCOUNT, 0, 0);
    if (n > 0)
        SendDlgItemMessage(dlg, kJsTgtList, LB_SELITEMRANGE, id == kJsTgtAll ? 1 : 0, MAKELPARAM(0, int(n) - 1));
    return 1;
}

LRESULT js_tgt_ok(HWND dlg)
{
    AoiJob* job = aoi_job();
    const LRESULT n = SendDlgItemMessage(dlg, kJsTgtList, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < int(n); ++i) {
        if (SendDlgItemMessage(dlg, kJsTgtList, LB_GETSEL, WPARAM(i), 0) <= 0)
            continue;
        char line[kAoiText * 2] = "";
        if (SendDlgItemMessage(dlg, kJsTgtList, LB_GETTEXTLEN, WPARAM(i), 0) >= LRESULT(sizeof line))
            continue;
        SendDlgItemMessage(dlg, kJsTgtList, LB_GETTEXT, WPARAM(i), LPARAM(line));
        AoiLayer* target = aoi_job_layer_numbered(job, std::atoi(line));
        if (target && g_copy_source && target != g_copy_source)
            aoi_layer_copy_setup(target, g_copy_source);
    }
    EndDialog(dlg, 1);
    return 1;
}

const DialogCommandRow kJsTgtCommands[] = {
    {kJsTgtOk, 0, js_tgt_ok, nullptr, nullptr},
    {kJsTgtCancel, 0, js_dlg_cancel, nullptr, nullptr},
    {IDCANCEL, 0, js_dlg_cancel, nullptr, nullptr},
    {kJsTgtAll, 1, nullptr, js_tgt_select, nullptr},
    {kJsTgtNone, 1, nullptr, js_tgt_select, nullptr},
    {0, 0, nullptr, nullptr, nullptr},
};

// lp: the source's line position, from 0
LRESULT js_tgt_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        ui_window_center(dlg);
        aoi_layer_list_fill(js_dialog_app(dlg), dlg, kJsTgtList, aoi_job());
        char line[kAoiText * 2] = "";
        const WPARAM at = WPARAM(lp);
        if (SendDlgItemMessage(dlg, kJsTgtList, LB_GETTEXTLEN, at, 0) < LRESULT(sizeof line) &&
            SendDlgItemMessage(dlg, kJsTgtList, LB_GETTEXT, at, LPARAM(line)) != LB_ERR) {
            SetDlgItemText(dlg, kJsTgtSource, line);
            SendDlgItemMessage(dlg, kJsTgtList, LB_DELETESTRING, at, 0);
        }
        js_tgt_select(dlg, kJsTgtAll);
        return 1;
    }
    case WM_COMMAND:
        return ui_dialog_command_dispatch(kJsTgtCommands, dlg, LOWORD(wp), lp, HIWORD(wp));
    default:
        return 0;
    }
}

// ---- COPY_SETUP_SOURCE ---------------------------------------------------------------

LRESULT js_src_ok(HWND dlg)
{
    const int at = js_list_position(dlg, kJsSrcList) - 1;
    g_copy_source = aoi_job_layer_numbered(aoi_job(), at + 1);
    if (g_copy_source)
        DialogBoxParam(nullptr, "COPY_SETUP_TARGET", dlg, js_tgt_proc, LPARAM(at));
    g_copy_source = nullptr;
    EndDialog(dlg, 1);
    return 1;
}

LRESULT js_src_list(HWND dlg, int, LPARAM, int code)
{
    return code == LBN_DBLCLK ? js_src_ok(dlg) : 0;
}

const DialogCommandRow kJsSrcCommands[] = {
    {kJsSrcOk, 0, js_src_ok, nullptr, nullptr},
    {kJsSrcCancel, 0, js_dlg_cancel, nullptr, nullptr},
    {IDCANCEL, 0, js_dlg_cancel, nullptr, nullptr},
    {kJsSrcList, 2, nullptr, nullptr, js_src_list},
    {0, 0, nullptr, nullptr, nullptr},
};

LRESULT js_src_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        ui_window_center(dlg);
        aoi_layer_list_fill(js_dialog_app(dlg), dlg, kJsSrcList, aoi_job());
        return 1;
    case WM_COMMAND:
        return ui_dialog_command_dispatch(kJsSrcCommands, dlg, LOWORD(wp), lp, HIWORD(wp));
    default:
        return 0;
    }
}

// ---- CAMTEK_EXIT ---------------------------------------------------------------------

LRESULT js_exit_radio(HWND dlg, int id)
{
    CheckRadioButton(dlg, kJsExitSave, kJsExitRestart, id);
    return 1;
}

LRESULT js_exit_ok(HWND dlg)
{
    int result = 1;
    if (IsDlgButtonChecked(dlg, kJsExitNoSave) == BST_CHECKED)
        result = 2;
    else if (IsDlgButtonChecked(dlg, kJsExitRestart) == BST_CHECKED)
        result = 3;
    EndDialog(dlg, result);
    return 1;
}

const DialogCommandRow kJsExitCommands[] = {
    {kJsExitOk, 0, js_exit_ok, nullptr, nullptr},
    {kJsExitSave, 1, nullptr, js_exit_radio, nullptr},
    {kJsExitNoSave, 1, nullptr, js_exit_radio, nullptr},
    {kJsExitRestart, 1, nullptr, js_exit_radio, nullptr},
    {0, 0, nullptr, nullptr, nullptr},
};

LRESULT js_exit_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        ui_window_center(dlg);
        SetDlgItemText(dlg, kJsExitStatus, g_exit_status == 1 ? "Job completed." : "Error occured.");
        CheckRadioButton(dlg, kJsExitSave, kJsExitRestart, kJsExitSave);
        SetFocus(GetDlgItem(dlg, kJsExitOk));
        return 0;
    case WM_COMMAND:
        return ui_dialog_command_dispatch(kJsExitCommands, dlg, LOWORD(wp), lp, HIWORD(wp));
    default:
        return 0;
    }
}

// ---- JOB_SETUP -----------------------------------------------------------------------

LRESULT js_job_board(HWND dlg)
{
    js_mark(dlg, kJsStepBoard, kJobBoardMark);
    DialogBoxParam(nullptr, "GENERAL_JOB_SETUP", dlg, js_board_proc, 0);
    return 1;
}

LRESULT js_job_sr(HWND dlg)
{
    if (aoi_define_sr_dialog(dlg) != 1)
        return 1;
    aoi_visited_marks()[kJsStepSr] = 1;
    aoi_set_state(kAoiStateDefining);
    aoi_request_mode(aoi_sr_manual() ? kAoiModeSr : kAoiModeSrMatrix);
    // the definition returns to this dialog, not to a layer's
    aoi_set_dialog_mode(1);
    EndDialog(dlg, 1);
    return 1;
}

LRESULT js_job_layer(HWND dlg)
{
    js_mark(dlg, kJsStepLayer, kJobLayerMark);
    if (DialogBoxParam(nullptr, "SEL_LAYER_SETUP", dlg, js_sel_proc, 0) == 1)
        aoi_layer_dialog(dlg, g_layer_position);
    return 1;
}

LRESULT js_job_copy(HWND dlg)
{
    js_mark(dlg, kJsStepCopy, kJobCopyMark);
    DialogBoxParam(nullptr, "COPY_SETUP_SOURCE", dlg, js_src_proc, 0);
    return 1;
}

LRESULT js_job_report(HWND dlg)
{
    js_mark(dlg, kJsStepReport, kJobReportMark);
    aoi_report_open(dlg, aoi_job());
    return 1;
}

LRESULT js_job_output(HWND dlg)
{
    aoi_job_setup_output(dlg);
    return 1;
}

LRESULT js_job_close(HWND dlg)
{
    const int choice = aoi_exit_dialog(dlg, 1);
    if (choice == 3)
        return 1;
    if (choice == 1)
        aoi_job_save(js_dialog_app(dlg));
    EndDialog(dlg, 0);
    aoi_set_state(kAoiStateLeaving);
    return 1;
}

LRESULT js_job_description(HWND dlg, int, LPARAM, int code)
{
    if (code != EN_KILLFOCUS)
        return 0;
    AoiJob* job = aoi_job();
    if (job)
        GetDlgItemText(dlg, kJobDescription, job->description, kAoiText);
    return 1;
}

const DialogCommandRow kJsJobCommands[] = {
    {kJobBoard, 0, js_job_board, nullptr, nullptr},
    {kJobSr, 0, js_job_sr, nullptr, nullptr},
    {kJobLayer, 0, js_job_layer, nullptr, nullptr},
    {kJobCopy, 0, js_job_copy, nullptr, nullptr},
    {kJobReport, 0, js_job_report, nullptr, nullptr},
    {kJobOutput, 0, js_job_output, nullptr, nullptr},
    {kJobClose, 0, js_job_close, nullptr, nullptr},
    {kJobDescription, 2, nullptr, nullptr, js_job_description},
    {0, 0, nullptr, nullptr, nullptr},
};

LRESULT js_job_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        ui_window_center(dlg);
        AppState* app = js_dialog_app(dlg);
        AoiJob* job = aoi_job();
        if (lp) {
            aoi_layer_dialog_resume();
            aoi_layer_dialog(dlg, g_layer_position);
        }
        SetDlgItemText(dlg, kJobName, aoi_job_name());
        SendDlgItemMessage(dlg, kJobDescription, EM_LIMITTEXT, kAoiText, 0);
        SetDlgItemText(dlg, kJobDescription, job ? job->description : "");
        const int* visited = aoi_visited_marks();
        if (app_sr_count() > 0) {
            aoi_sr_from_design(app, job ? job->step_repeat : nullptr);
            EnableWindow(GetDlgItem(dlg, kJobSr), 0);
            EnableWindow(GetDlgItem(dlg, kJobSrMark), 0);
        } else if (visited[kJsStepSr]) {
            CheckDlgButton(dlg, kJobSrMark, BST_CHECKED);
        }
        const int marks[][2] = {{kJsStepLayer, kJobLayerMark},   {kJsStepBoard, kJobBoardMark},
                                {kJsStepOutput, kJobOutputMark}, {kJsStepCopy, kJobCopyMark},
                                {kJsStepReport, kJobReportMark}};
        for (const auto& m : marks)
            if (visited[m[0]])
                CheckDlgButton(dlg, m[1], BST_CHECKED);
        return 1;
    }
    case WM_COMMAND:
        return ui_dialog_command_dispatch(kJsJobCommands, dlg, LOWORD(wp), lp, HIWORD(wp));
    default:
        return 0;
    }
}

}  // namespace

int aoi_layer_label(AppState* app, const AoiLayer* layer, char* label)
{
    ListHead* layers = app ? app->current_list : nullptr;
    CompositeList* comps = app ? comp_list(app) : nullptr;
    LayerRec* design = layers ? lyr_find(layers, layer->design_layer) : nullptr;
    if (!design)
        return 0;
    const int c = comps ? comp_number_of_layer(comps, lyr_number(design)) : -1;
    if (c >= 0) {
        Composite* comp = comp_find(comps, c);
        if (aoi_comp_first_member(comp) != lyr_number(design))
            return 0;
        comp_label(comp, label);
    } else {
        lyr_label(design, label);
    }
    return 1;
}

void aoi_layer_list_fill(AppState* app, HWND dialog, int list, const AoiJob* job)
{
    SendDlgItemMessage(dialog, list, LB_RESETCONTENT, 0, 0);
    AOI_FOR_EACH(AoiLayer, l, job ? job->layers : nullptr) {
        char label[kCompositeLabelChars + 32] = "";
        if (!aoi_layer_label(app, l, label))
            continue;
        char line[sizeof label + 16];
        std::snprintf(line, sizeof line, "%d -> %s", int(l->number), label);
        SendDlgItemMessage(dialog, list, LB_ADDSTRING, 0, LPARAM(line));
    }
    SendDlgItemMessage(dialog, list, LB_SETCURSEL, 0, 0);
    SendDlgItemMessage(dialog, list, LB_SETSEL, 1, 0);
}

int aoi_job_setup_dialog(HWND parent, int reopen)
{
    return int(DialogBoxParam(nullptr, "JOB_SETUP", parent, js_job_proc, reopen ? 1 : 0));
}

int aoi_exit_dialog(HWND parent, int status)
{
    g_exit_status = status;
    return int(DialogBoxParam(nullptr, "CAMTEK_EXIT", parent, js_exit_proc, 0));
}

int aoi_job_save(AppState* app)
{
    AoiJob* job = aoi_job();
    if (!app || !job)
        return 0;
    const int saved = file_save_as_path(app, job->pcb_path);
    const int written = aoi_job_write(aoi_job_name());
    return saved && written;
}
