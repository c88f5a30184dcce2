// The layer parameter dialog LAYER_SETUP: the inspection set-up of one job
// layer edited in the working layer of the set-up data, stored into the job
// only on OK, and the buttons that leave for the definition modes (scan
// areas, exclusion zones, ROI, registration pin) and come back to it.
#include "inspect/aoi_layerdlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "edit/edit.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "inspect/aoi_ini.h"
#include "inspect/aoi_jobfile.h"
#include "inspect/aoi_layer.h"
#include "inspect/aoi_modes.h"
#include "inspect/aoi_newjob.h"
#include "inspect/aoi_records.h"
#include "inspect/aoi_setup.h"
#include "inspect/aoi_sr.h"
#include "inspect/aoi_tables.h"
#include "model/model.h"
#include "plat/plat.h"

using namespace plat;

namespace {

enum : int {
    kEtch = 101,
    kXstretch = 102,
    kYstretch = 103,
    kThickness = 104,
    kMirror = 105,
    kRotation = 106,
    kResolution = 107,
    kNcLayer = 108,
    kCalibration = 109,
    kLearn = 110,
    kScanArea = 111,
    kZone = 112,
    kRegPin = 113,
    kOk = 114,
    kReset = 115,
    kCancel = 116,
    kPositive = 117,
    kNegative = 118,
    kDefined = 119,
    kZonesVisited = 120,
    kPinVisited = 121,
    kAlign = 122,
    kSaveDefault = 123,
    kTop = 124,
    kBottom = 125,
    kRoi = 133,
};

constexpr int kNcLayerType = 21;

// Dialog state beside the working layer of the set-up data.
struct AoiLayerDialog {
    AoiLayer* real = nullptr;  // the job's layer being set up
    int number = 0;            // as the opener gave it
    int resuming = 0;          // reopened after a definition mode
    HWND parent = nullptr;     // JOB_SETUP, closed with this dialog for a mode
    int shown_composite = 0;   // the layer shown is a composite
    int previous_layer = -1;   // current layer before the dialog, -1 none
    char learn_name[kAoiText] = "";
    char learn_value[kAoiText] = "";
    char learn_new[kAoiText] = "";
};
AoiLayerDialog g_dlg;

AppState* aoi_app(HWND dialog)
{
    AppState* app = app_state_of_window(dialog);
    return app ? app : app_state_current();
}

AoiLayer* aoi_work()
{
    AoiSetupData* d = aoi_setup_data();
    return d ? d->layer : nullptr;
}

void aoi_refuse(const char* text)
{
    MessageBox(nullptr, text, "", MB_OK | MB_TASKMODAL);
}

void aoi_combo_add(HWND dlg, int id, const char* text)
{
    SendDlgItemMessage(dlg, id, CB_ADDSTRING, 0, LPARAM(text));
}

void aoi_combo_select(HWND dlg, int id, const char* text)
{
    const LRESULT at = SendDlgItemMessage(dlg, id, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(text));
    SendDlgItemMessage(dlg, id, CB_SETCURSEL, at == CB_ERR ? WPARAM(-1) : WPARAM(at), 0);
}

void aoi_set_float(HWND dlg, int id, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    SetDlgItemText(dlg, id, text);
}

void aoi_set_int(HWND dlg, int id, int value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d", value);
    SetDlgItemText(dlg, id, text);
}

void aoi_fill_learn(HWND dlg, const AoiLayer* work, int select)
{
    SendDlgItemMessage(dlg, kLearn, LB_RESETCONTENT, 0, 0);
    AOI_FOR_EACH(AoiParam, p, work ? work->learn_params : nullptr) {
        char line[kAoiParamName + kAoiText + 2];
        std::snprintf(line, sizeof line, "%s:%s", p->name, p->value);
        SendDlgItemMessage(dlg, kLearn, LB_ADDSTRING, 0, LPARAM(line));
    }
    SendDlgItemMessage(dlg, kLearn, LB_SETCURSEL, WPARAM(select), 0);
}

void aoi_fill_controls(HWND dlg)
{
    AppState* app = aoi_app(dlg);
    AoiSetupData* d = aoi_setup_data();
    AoiLayer* work = aoi_work();
    if (!d || !work)
        return;
    char text[kAoiText];

    aoi_pairs_clear(d->resolutions);
    aoi_pairs_clear(d->calibrations);
    SendDlgItemMessage(dlg, kCalibration, CB_RESETCONTENT, 0, 0);
    aoi_calibration_table(d->calibrations);
    AOI_FOR_EACH(AoiPair, p, d->calibrations)
        aoi_combo_add(dlg, kCalibration, p->value);
    text[0] = 0;
    aoi_pairs_value_of(d->calibrations, work->calibration, text);
    aoi_combo_select(dlg, kCalibration, text);

    aoi_set_float(dlg, kEtch, work->etch);
    aoi_set_float(dlg, kXstretch, work->xstretch);
    aoi_set_float(dlg, kYstretch, work->ystretch);
    aoi_set_int(dlg, kThickness, work->thickness);

    SendDlgItemMessage(dlg, kRotation, CB_RESETCONTENT, 0, 0);
    for (const char* r : {"0 Rot", "90 Rot", "-90 Rot"})
        aoi_combo_add(dlg, kRotation, r);
    aoi_combo_select(dlg, kRotation, aoi_layer_rotation_text(work));
    SendDlgItemMessage(dlg, kMirror, CB_RESETCONTENT, 0, 0);
    for (const char* m : {"Normal", "X Mirror", "Y Mirror"})
        aoi_combo_add(dlg, kMirror, m);
    aoi_combo_select(dlg, kMirror, aoi_layer_mirror_text(work));

    SendDlgItemMessage(dlg, kNcLayer, CB_RESETCONTENT, 0, 0);
    int nc_layers = 0;
    for (LayerRec* l = lyr_first(app ? app->current_list : nullptr); l; l = lyr_next(l))
        if (lyr_type(l) == kNcLayerType) {
            aoi_combo_add(dlg, kNcLayer, lyr_name(l));
            ++nc_layers;
        }
    aoi_combo_add(dlg, kNcLayer, nc_layers ? "Not selected" : "None");
    aoi_combo_select(dlg, kNcLayer, nc_layers ? work->nc_layer : "None");

    CheckRadioButton(dlg, kPositive, kNegative, work->polarity == 1 ? kNegative : kPositive);

    SendDlgItemMessage(dlg, kResolution, CB_RESETCONTENT, 0, 0);
    aoi_resolution_table(d->resolutions, work->machine_type);
    AOI_FOR_EACH(AoiPair, p, d->resolutions)
        aoi_combo_add(dlg, kResolution, p->value);
    char key[kAoiText];
    std::snprintf(key, sizeof key, "%d", int(work->resolution));
    text[0] = 0;
    aoi_pairs_value_of(d->resolutions, key, text);
    aoi_combo_select(dlg, kResolution, text);

    aoi_fill_learn(dlg, work, 0);

    SendDlgItemMessage(dlg, kAlign, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i <= 10; ++i) {
        std::snprintf(text, sizeof text, "%d", i);
        aoi_combo_add(dlg, kAlign, text);
    }
    SendDlgItemMessage(dlg, kAlign, CB_SETCURSEL, WPARAM(work->reg_pin ? work->reg_pin->format : 0), 0);

    const bool defined = work->scan_area_defined == 1;
    CheckDlgButton(dlg, kDefined, defined ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, kZonesVisited, defined && work->zones_visited ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, kPinVisited, defined && work->pin_visited ? BST_CHECKED : BST_UNCHECKED);
    AoiJob* job = aoi_job();
    for (int id : {kZone, kRegPin, kZonesVisited, kPinVisited})
        EnableWindow(GetDlgItem(dlg, id), defined);
    EnableWindow(GetDlgItem(dlg, kRoi), defined && aoi_sr_complete(job ? job->step_repeat : nullptr));

    const bool bottom = std::strcmp(work->layer_view, "bottom") == 0, top = std::strcmp(work->layer_view, "top") == 0;
    CheckDlgButton(dlg, kTop, top ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, kBottom, bottom ? BST_CHECKED : BST_UNCHECKED);
}

// ---- showing the layer being set up ------------------------------------------------

void aoi_show_layer(AppState* app, const AoiLayer* work)
{
    g_dlg.shown_composite = 0;
    g_dlg.previous_layer = -1;
    if (!app || !work)
        return;
    if (work->is_composite) {
        g_dlg.shown_composite = 1;
        app->settings->composite_id = work->composite_id;
        if (comp_find(comp_list(app), work->composite_id))
            comp_show_layers(app);
    } else if (LayerRec* l = lyr_find_existing(app->current_list, work->design_layer)) {
        g_dlg.previous_layer = lyr_current_number(app);
        lyr_make_current(app, lyr_number(l));
        lyr_isolate_current(app, 1);
    }
    ui_redraw_view(app);
}

void aoi_restore_display(AppState* app)
{
    if (!app)
        return;
    if (g_dlg.shown_composite) {
        composite_view_off(app);
        lyr_bar_redraw(app);
    } else if (g_dlg.previous_layer >= 0) {
        lyr_make_current(app, g_dlg.previous_layer);
        lyr_isolate_current(app, 0);
    }
    g_dlg.shown_composite = 0;
    g_dlg.previous_layer = -1;
    ui_redraw_view(app);
}

// ---- edits -----------------------------------------------------------------------------

LRESULT aoi_edit_factor(HWND dlg, int id, LPARAM, int code)
{
    AoiLayer* work = aoi_work();
    if (code != EN_KILLFOCUS || !work)
        return 0;
    char text[kAoiText] = "";
    GetDlgItemText(dlg, id, text, kAoiText);
    float* field = id == kEtch ? &work->etch : id == kXstretch ? &work->xstretch : &work->ystretch;
    const bool ok = id == kEtch ? aoi_check_number(text) : aoi_check_not_negative(text);
    if (ok) {
        *field = float(std::atof(text));
        return 1;
    }
    aoi_refuse(id == kEtch       ? "Invalid Input for etch factor!"
               : id == kXstretch ? "Invalid Input for Xstretch factor!"
                                 : "Invalid Input for Ystretch factor!");
    aoi_set_float(dlg, id, *field);
    return 1;
}

LRESULT aoi_edit_thickness(HWND dlg, int, LPARAM, int code)
{
    AoiLayer* work = aoi_work();
    if (code != EN_KILLFOCUS || !work)
        return 0;
    char text[kAoiText] = "";
    GetDlgItemText(dlg, kThickness, text, kAoiText);
    if (aoi_check_count(text)) {
        work->thickness = std::atoi(text);
        return 1;
    }
    aoi_refuse("Invalid Input for Thickness!");
    aoi_set_int(dlg, kThickness, work->thickness);
    return 1;
}

// the chosen (or typed) text of a combo box
void aoi_combo_text(HWND dlg, int id, char* out)
{
    out[0] = 0;
    const LRESULT at = SendDlgItemMessage(dlg, id, CB_GETCURSEL, 0, 0);
    if (at != CB_ERR && SendDlgItemMessage(dlg, id, CB_GETLBTEXTLEN, WPARAM(at), 0) < kAoiText)
        SendDlgItemMessage(dlg, id, CB_GETLBTEXT, WPARAM(at), LPARAM(out));
    else
        GetDlgItemText(dlg, id, out, kAoiText);
}

LRESULT aoi_combo_changed(HWND dlg, int id, LPARAM, int code)
{
    AoiLayer* work = aoi_work();
    AoiSetupData* d = aoi_setup_data();
    if (code != CBN_KILLFOCUS || !work || !d)
        return 0;
    char text[kAoiText], key[kAoiText] = "";
    aoi_combo_text(dlg, id, text);
    switch (id) {
    case kResolution:
        aoi_pairs_key_of(d->resolutions, text, key);
        if (key[0])
            aoi_layer_set_resolution_retile(work, std::atoi(key));
        break;
    case kRotation:
        aoi_layer_set_rotation_text(work, text);
        break;
    case kMirror:
        aoi_layer_set_mirror_text(work, text);
        break;
    case kNcLayer:
        str_copy_n(work->nc_layer, text, kAoiText);
        break;
    case kCalibration:
        aoi_pairs_key_of(d->calibrations, text, key);
        if (key[0])
            str_copy_n(work->calibration, key, kAoiText);
        break;
    case kAlign:
        if (work->reg_pin)
            work->reg_pin->format = std::atoi(text);
        break;
    default:
        break;
    }
    return 1;
}

LRESULT aoi_radio(HWND dlg, int id)
{
    AoiLayer* work = aoi_work();
    if (!work)
        return 1;
    if (id == kTop || id == kBottom) {
        CheckRadioButton(dlg, kTop, kBottom, id);
        str_copy_n(work->layer_view, id == kTop ? "top" : "bottom", kAoiText);
    } else {
        CheckRadioButton(dlg, kPositive, kNegative, id);
        work->polarity = id == kNegative ? 1 : 0;
    }
    return 1;
}

// ---- learn types -----------------------------------------------------------------------

// the job's definition of the parameter: the last one of that name
const AoiParam* aoi_param_definition(const char* name)
{
    const AoiParam* found = nullptr;
    AoiJob* job = aoi_job();
    AOI_FOR_EACH(AoiParam, p, job ? job->params : nullptr)
        if (std::strcmp(p->name, name) == 0)
            found = p;
    return found;
}

LRESULT aoi_learn(HWND dlg, int, LPARAM, int code)
{
    AoiLayer* work = aoi_work();
    if (code != LBN_DBLCLK || !work)
        return 0;
    const LRESULT at = SendDlgItemMessage(dlg, kLearn, LB_GETCURSEL, 0, 0);
    char line[kAoiParamName + kAoiText + 2] = "";
    if (at == LB_ERR || SendDlgItemMessage(dlg, kLearn, LB_GETTEXTLEN, WPARAM(at), 0) >= LRESULT(sizeof line))
        return 1;
    SendDlgItemMessage(dlg, kLearn, LB_GETTEXT, WPARAM(at), LPARAM(line));
    char* colon = std::strchr(line, ':');
    const char* value = "";
    if (colon) {
        *colon = 0;
        value = colon + 1;
    }
    str_copy_n(g_dlg.learn_name, line, kAoiText);
    str_copy_n(g_dlg.learn_value, value, kAoiText);
    str_copy_n(g_dlg.learn_new, value, kAoiText);
    const AoiParam* def = aoi_param_definition(g_dlg.learn_name);
    int confirmed = 0;
    if (def && (def->kind[0] == 'D' || def->kind[0] == 'F')) {
        if (def->options && def->options->count >= 2)
            confirmed = aoi_learn_type_edit(dlg);
        else
            aoi_refuse("This field is read only!");
    } else {
        confirmed = aoi_learn_type_pick(dlg);
    }
    if (confirmed != 1)
        return 1;
    AOI_FOR_EACH(AoiParam, p, work->learn_params)
        if (std::strcmp(p->name, g_dlg.learn_name) == 0)
            str_copy_n(p->value, g_dlg.learn_new, kAoiText);
    const int count = work->learn_params ? work->learn_params->count : 0;
    aoi_fill_learn(dlg, work, count > 0 ? int(at + 1) % count : 0);
    return 1;
}

// ---- definition buttons ----------------------------------------------------------------

void aoi_leave_for_mode(HWND dlg, int mode)
{
    AoiSetupData* d = aoi_setup_data();
    aoi_set_state(kAoiStateDefining);
    aoi_request_mode(mode);
    if (d && mode != kAoiModeRegPin) {
        aoi_areas_clear(d->areas);
        aoi_areas_copy(d->areas, d->layer->scan_areas);
    }
    EndDialog(dlg, 1);
    if (g_dlg.parent)
        EndDialog(g_dlg.parent, 1);
}

LRESULT aoi_scan_area(HWND dlg)
{
    char convention[kAoiText] = "";
    if (aoi_ini_file_convention(convention) && std::atoi(convention) == 1) {
        aoi_refuse("Only one scan area is allowed for old CAMTEK file convention");
        return 1;
    }
    aoi_leave_for_mode(dlg, kAoiModeScanArea);
    return 1;
}

LRESULT aoi_zones(HWND dlg, int id)
{
    if (AoiLayer* work = aoi_work())
        work->zones_visited = 1;
    aoi_leave_for_mode(dlg, id == kRoi ? kAoiModeRoi : kAoiModeZone);
    return 1;
}

LRESULT aoi_reg_pin(HWND dlg)
{
    AoiSetupData* d = aoi_setup_data();
    if (d) {
        d->layer->pin_visited = 1;
        if (d->pin && d->layer->reg_pin) {
            d->pin->x = d->layer->reg_pin->x;
            d->pin->y = d->layer->reg_pin->y;
        }
    }
    aoi_leave_for_mode(dlg, kAoiModeRegPin);
    return 1;
}

// ---- Reset, OK, Cancel, Save default ---------------------------------------------------

LRESULT aoi_reset(HWND dlg)
{
    AoiLayer* work = aoi_work();
    if (!work)
        return 1;
    const AoiLayer keep = *work;
    aoi_layer_reset(work);
    if (!aoi_layer_defaults(aoi_app(dlg), work, keep.layer_count, keep.number, keep.design_layer,
                            keep.is_composite, keep.composite_id)) {
        aoi_refuse("Not enough memory, please close the application");
        return 1;
    }
    aoi_areas_clear(work->scan_areas);
    aoi_fill_controls(dlg);
    return 1;
}

LRESULT aoi_ok(HWND dlg)
{
    AppState* app = aoi_app(dlg);
    AoiLayer* work = aoi_work();
    if (work && (!work->scan_areas || work->scan_areas->count == 0)) {
        aoi_scan_area_whole_board(app, work);
        if (work->scan_areas && work->scan_areas->first) {
            auto* first = static_cast<AoiScanArea*>(static_cast<PtrNode*>(work->scan_areas->first)->record);
            first->align_frame[0] = first->align_frame[1] = 1;
        }
    }
    if (g_dlg.real && work) {
        aoi_layer_copy_setup(g_dlg.real, work);
        g_dlg.real->setup_confirmed = 1;
    }
    EndDialog(dlg, 1);
    aoi_restore_display(app);
    return 1;
}

LRESULT aoi_cancel(HWND dlg)
{
    EndDialog(dlg, 0);
    aoi_restore_display(aoi_app(dlg));
    return 1;
}

LRESULT aoi_save_default(HWND dlg)
{
    aoi_change_default_dialog(dlg);
    return 1;
}

LRESULT aoi_next(HWND dlg)
{
    return ui_dlg_next_ctl(dlg);
}

const DialogCommandRow kCommands[] = {
    {kEtch, 2, nullptr, nullptr, aoi_edit_factor},
    {kXstretch, 2, nullptr, nullptr, aoi_edit_factor},
    {kYstretch, 2, nullptr, nullptr, aoi_edit_factor},
    {kThickness, 2, nullptr, nullptr, aoi_edit_thickness},
    {kResolution, 2, nullptr, nullptr, aoi_combo_changed},
    {kRotation, 2, nullptr, nullptr, aoi_combo_changed},
    {kMirror, 2, nullptr, nullptr, aoi_combo_changed},
    {kNcLayer, 2, nullptr, nullptr, aoi_combo_changed},
    {kCalibration, 2, nullptr, nullptr, aoi_combo_changed},
    {kAlign, 2, nullptr, nullptr, aoi_combo_changed},
    {kTop, 1, nullptr, aoi_radio, nullptr},
    {kBottom, 1, nullptr, aoi_radio, nullptr},
    {kPositive, 1, nullptr, aoi_radio, nullptr},
    {kNegative, 1, nullptr, aoi_radio, nullptr},
    {kLearn, 2, nullptr, nullptr, aoi_learn},
    {kScanArea, 0, aoi_scan_area, nullptr, nullptr},
    {kZone, 1, nullptr, aoi_zones, nullptr},
    {kRoi, 1, nullptr, aoi_zones, nullptr},
    {kRegPin, 0, aoi_reg_pin, nullptr, nullptr},
    {kReset, 0, aoi_reset, nullptr, nullptr},
    {kOk, 0, aoi_ok, nullptr, nullptr},
    {kCancel, 0, aoi_cancel, nullptr, nullptr},
    {IDCANCEL, 0, aoi_cancel, nullptr, nullptr},
    {kSaveDefault, 0, aoi_save_default, nullptr, nullptr},
    {IDOK, 0, aoi_next, nullptr, nullptr},
    {0, 0, nullptr, nullptr, nullptr},
};

LRESULT aoi_layer_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        ui_window_center(dlg);
        AoiLayer* work = aoi_work();
        if (!g_dlg.resuming) {
            g_dlg.real = aoi_job_layer_numbered(aoi_job(), g_dlg.number);
            if (work) {
                aoi_layer_reset(work);
                if (g_dlg.real)
                    aoi_layer_copy(work, g_dlg.real);
                // the system-defined whole-board area is not shown for editing
                if (work->scan_area_defined == 0)
                    aoi_areas_clear(work->scan_areas);
            }
            aoi_show_layer(aoi_app(dlg), work);
        }
        g_dlg.resuming = 0;
        aoi_fill_controls(dlg);
        char title[80];
        std::snprintf(title, sizeof title, "CAMTEK parameters setup for Layer %d", work ? int(work->number) : 0);
        SetWindowText(dlg, title);
        return 1;
    }
    case WM_COMMAND:
        return ui_dialog_command_dispatch(kCommands, dlg, LOWORD(wp), lp, HIWORD(wp));
    default:
        return 0;
    }
}

}  // namespace

int aoi_layer_dialog(HWND parent, int number)
{
    ui_status_message(aoi_app(parent), "Layer setup...");
    g_dlg.number = number;
    g_dlg.parent = parent;
    return int(DialogBoxParam(nullptr, "LAYER_SETUP", parent, aoi_layer_proc, 0));
}

void aoi_layer_dialog_resume() { g_dlg.resuming = 1; }

char* aoi_learn_name() { return g_dlg.learn_name; }
char* aoi_learn_value() { return g_dlg.learn_value; }
char* aoi_learn_new_value() { return g_dlg.learn_new; }
AoiLayer* aoi_layer_dialog_layer() { return aoi_work(); }
