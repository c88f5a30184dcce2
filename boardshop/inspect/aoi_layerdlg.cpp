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

// The ids must match the controls of the LAYER_SETUP template. Positive and Negative, and Top and
// Bottom, must stay neighbours, because CheckRadioButton clears the whole id range between the two
// it is given.
enum : int {
    kLdEtch = 101,
    kLdXstretch = 102,
    kLdYstretch = 103,
    kLdThickness = 104,
    kLdMirror = 105,
    kLdRotation = 106,
    kLdResolution = 107,
    kLdNcLayer = 108,
    kLdCalibration = 109,
    kLdLearn = 110,
    kLdScanArea = 111,
    kLdZone = 112,
    kLdRegPin = 113,
    kLdOk = 114,
    kLdReset = 115,
    kLdCancel = 116,
    kLdPositive = 117,
    kLdNegative = 118,
    kLdDefined = 119,
    kLdZonesVisited = 120,
    kLdPinVisited = 121,
    kLdAlign = 122,
    kLdSaveDefault = 123,
    kLdTop = 124,
    kLdBottom = 125,
    kLdRoi = 133,
};

// Design layers whose lyr_type is this value are offered in the NC layer combo box.
constexpr int kLdNcLayerType = 21;

// Dialog state beside the working layer of the set-up data.
struct AoiLayerDialogState {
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
// One static instance, so one layer dialog at a time. It outlives the dialog window on purpose:
// after a definition mode the reopened dialog still finds the job layer and the display state to
// restore.
AoiLayerDialogState g_layer_dlg;

AppState* ld_app(HWND dialog)
{
    AppState* app = app_state_of_window(dialog);
    return app ? app : app_state_current();
}

// The layer the controls edit. It belongs to the set-up data, not to the dialog, and is null
// without set-up data, so the handlers test it.
AoiLayer* ld_work()
{
    AoiSetupData* d = aoi_setup_data();
    return d ? d->layer : nullptr;
}

// No owner window is given, so MB_TASKMODAL is what blocks the open dialogs until the message is
// answered.
void ld_refuse(const char* text)
{
    MessageBox(nullptr, text, "", MB_OK | MB_TASKMODAL);
}

void ld_combo_add(HWND dlg, int id, const char* text)
{
    SendDlgItemMessage(dlg, id, CB_ADDSTRING, 0, LPARAM(text));
}

// Searches from the start of the list. A text that is not there removes the selection, so the box
// does not show a wrong entry.
void ld_combo_select(HWND dlg, int id, const char* text)
{
    const LRESULT at = SendDlgItemMessage(dlg, id, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(text));
    SendDlgItemMessage(dlg, id, CB_SETCURSEL, at == CB_ERR ? WPARAM(-1) : WPARAM(at), 0);
}

void ld_set_float(HWND dlg, int id, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    SetDlgItemText(dlg, id, text);
}

void ld_set_int(HWND dlg, int id, int value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d", value);
    SetDlgItemText(dlg, id, text);
}

// Rebuilds the list as "name:value" lines, the form ld_learn splits again at the first colon. The
// two extra bytes are for the colon and the terminator.
void ld_fill_learn(HWND dlg, const AoiLayer* work, int select)
{
    SendDlgItemMessage(dlg, kLdLearn, LB_RESETCONTENT, 0, 0);
    AOI_FOR_EACH(AoiParam, p, work ? work->learn_params : nullptr) {
        char line[kAoiParamName + kAoiText + 2];
        std::snprintf(line, sizeof line, "%s:%s", p->name, p->value);
        SendDlgItemMessage(dlg, kLdLearn, LB_ADDSTRING, 0, LPARAM(line));
    }
    SendDlgItemMessage(dlg, kLdLearn, LB_SETCURSEL, WPARAM(select), 0);
}

// Loads the controls from the working layer and refills both lookup tables on the way. Runs when
// the dialog opens, when it comes back from a definition mode and after Reset, so each list is
// emptied before it is filled.
void ld_fill_controls(HWND dlg)
{
    AppState* app = ld_app(dlg);
    AoiSetupData* d = aoi_setup_data();
    AoiLayer* work = ld_work();
    if (!d || !work)
        return;
    char text[kAoiText];

    // These tables stay filled after this function, because ld_combo_changed needs them to turn a
    // chosen text back into its key.
    aoi_pairs_clear(d->resolutions);
    aoi_pairs_clear(d->calibrations);
    SendDlgItemMessage(dlg, kLdCalibration, CB_RESETCONTENT, 0, 0);
    aoi_calibration_table(d->calibrations);
    AOI_FOR_EACH(AoiPair, p, d->calibrations)
        ld_combo_add(dlg, kLdCalibration, p->value);
    text[0] = 0;
    aoi_pairs_value_of(d->calibrations, work->calibration, text);
    ld_combo_select(dlg, kLdCalibration, text);

    ld_set_float(dlg, kLdEtch, work->etch);
    ld_set_float(dlg, kLdXstretch, work->xstretch);
    ld_set_float(dlg, kLdYstretch, work->ystretch);
    ld_set_int(dlg, kLdThickness, work->thickness);

    SendDlgItemMessage(dlg, kLdRotation, CB_RESETCONTENT, 0, 0);
    // The order differs from the rotation codes, which does no harm: the choice is matched by
    // text, not by position.
    for (const char* r : {"0 Rot", "90 Rot", "-90 Rot"})
        ld_combo_add(dlg, kLdRotation, r);
    ld_combo_select(dlg, kLdRotation, aoi_layer_rotation_text(work));
    SendDlgItemMessage(dlg, kLdMirror, CB_RESETCONTENT, 0, 0);
    for (const char* m : {"Normal", "X Mirror", "Y Mirror"})
        ld_combo_add(dlg, kLdMirror, m);
    ld_combo_select(dlg, kLdMirror, aoi_layer_mirror_text(work));

    SendDlgItemMessage(dlg, kLdNcLayer, CB_RESETCONTENT, 0, 0);
    int nc_layers = 0;
    for (LayerRec* l = lyr_first(app ? app->current_list : nullptr); l; l = lyr_next(l))
        if (lyr_type(l) == kLdNcLayerType) {
            ld_combo_add(dlg, kLdNcLayer, lyr_name(l));
            ++nc_layers;
        }
    // The last entry stands for no choice: "None" when the design has no such layer, otherwise
    // "Not selected" after the layer names.
    ld_combo_add(dlg, kLdNcLayer, nc_layers ? "Not selected" : "None");
    ld_combo_select(dlg, kLdNcLayer, nc_layers ? work->nc_layer : "None");

    CheckRadioButton(dlg, kLdPositive, kLdNegative, work->polarity == 1 ? kLdNegative : kLdPositive);

    SendDlgItemMessage(dlg, kLdResolution, CB_RESETCONTENT, 0, 0);
    // The machine type decides which resolutions are offered; the layer stores the key and the box
    // shows the value.
    aoi_resolution_table(d->resolutions, work->machine_type);
    AOI_FOR_EACH(AoiPair, p, d->resolutions)
        ld_combo_add(dlg, kLdResolution, p->value);
    char key[kAoiText];
    std::snprintf(key, sizeof key, "%d", int(work->resolution));
    text[0] = 0;
    aoi_pairs_value_of(d->resolutions, key, text);
    ld_combo_select(dlg, kLdResolution, text);

    ld_fill_learn(dlg, work, 0);

    SendDlgItemMessage(dlg, kLdAlign, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i <= 10; ++i) {
        std::snprintf(text, sizeof text, "%d", i);
        ld_combo_add(dlg, kLdAlign, text);
    }
    // The stored number is used directly as a list position, so the entries 0 to 10 must stay in
    // numeric order; sorting them as text would put 10 before 2.
    SendDlgItemMessage(dlg, kLdAlign, CB_SETCURSEL, WPARAM(work->reg_pin ? work->reg_pin->format : 0), 0);

    // Zones and the registration pin can be reached once the user has defined a scan area; ROI
    // also needs a complete step-and-repeat in the job.
    const bool defined = work->scan_area_defined == 1;
    CheckDlgButton(dlg, kLdDefined, defined ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, kLdZonesVisited, defined && work->zones_visited ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, kLdPinVisited, defined && work->pin_visited ? BST_CHECKED : BST_UNCHECKED);
    AoiJob* job = aoi_job();
    for (int id : {kLdZone, kLdRegPin, kLdZonesVisited, kLdPinVisited})
        EnableWindow(GetDlgItem(dlg, id), defined);
    EnableWindow(GetDlgItem(dlg, kLdRoi), defined && aoi_sr_complete(job ? job->step_repeat : nullptr));

    const bool bottom = std::strcmp(work->layer_view, "bottom") == 0, top = std::strcmp(work->layer_view, "top") == 0;
    // Set one by one instead of with CheckRadioButton, so a layer view that is neither "top" nor
    // "bottom" leaves both buttons off.
    CheckDlgButton(dlg, kLdTop, top ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, kLdBottom, bottom ? BST_CHECKED : BST_UNCHECKED);
}

// ---- showing the layer being set up ------------------------------------------------

void ld_show_layer(AppState* app, const AoiLayer* work)
{
    g_layer_dlg.shown_composite = 0;
    g_layer_dlg.previous_layer = -1;
    if (!app || !work)
        return;
    if (work->is_composite) {
        g_layer_dlg.shown_composite = 1;
        app->settings->composite_id = work->composite_id;
        if (comp_find(comp_list(app), work->composite_id))
            comp_show_layers(app);
    } else if (LayerRec* l = lyr_find_existing(app->current_list, work->design_layer)) {
        // Read before the current layer changes; afterwards the old number would be lost.
        g_layer_dlg.previous_layer = lyr_current_number(app);
        lyr_make_current(app, lyr_number(l));
        lyr_isolate_current(app, 1);
    }
    ui_redraw_view(app);
}

// Undoes ld_show_layer and then forgets the records, so a second call merely redraws. Not called
// when leaving for a definition mode, where the layer stays on display.
void ld_restore_display(AppState* app)
{
    if (!app)
        return;
    if (g_layer_dlg.shown_composite) {
        composite_view_off(app);
        lyr_bar_redraw(app);
    } else if (g_layer_dlg.previous_layer >= 0) {
        lyr_make_current(app, g_layer_dlg.previous_layer);
        lyr_isolate_current(app, 0);
    }
    g_layer_dlg.shown_composite = 0;
    g_layer_dlg.previous_layer = -1;
    ui_redraw_view(app);
}

// ---- edits -----------------------------------------------------------------------------

LRESULT ld_edit_factor(HWND dlg, int id, LPARAM, int code)
{
    AoiLayer* work = ld_work();
    if (code != EN_KILLFOCUS || !work)
        return 0;
    char text[kAoiText] = "";
    GetDlgItemText(dlg, id, text, kAoiText);
    float* field = id == kLdEtch ? &work->etch : id == kLdXstretch ? &work->xstretch : &work->ystretch;
    const bool ok = id == kLdEtch ? aoi_check_number(text) : aoi_check_not_negative(text);
    if (ok) {
        *field = float(std::atof(text));
        return 1;
    }
    ld_refuse(id == kLdEtch       ? "Invalid Input for etch factor!"
               : id == kLdXstretch ? "Invalid Input for Xstretch factor!"
                                 : "Invalid Input for Ystretch factor!");
    ld_set_float(dlg, id, *field);
    return 1;
}

// Same scheme as the factors, but the text must pass aoi_check_count and is stored as an integer.
LRESULT ld_edit_thickness(HWND dlg, int, LPARAM, int code)
{
    AoiLayer* work = ld_work();
    if (code != EN_KILLFOCUS || !work)
        return 0;
    char text[kAoiText] = "";
    GetDlgItemText(dlg, kLdThickness, text, kAoiText);
    if (aoi_check_count(text)) {
        work->thickness = std::atoi(text);
        return 1;
    }
    ld_refuse("Invalid Input for Thickness!");
    ld_set_int(dlg, kLdThickness, work->thickness);
    return 1;
}

// the chosen (or typed) text of a combo box
void ld_combo_text(HWND dlg, int id, char* out)
{
    out[0] = 0;
    const LRESULT at = SendDlgItemMessage(dlg, id, CB_GETCURSEL, 0, 0);
    // CB_GETLBTEXT takes no buffer size, so the length is tested first; it leaves out the
    // terminator, hence less than kAoiText. Without a selection, or with too long an entry, the
    // edit text is read, which GetDlgItemText cuts to fit.
    if (at != CB_ERR && SendDlgItemMessage(dlg, id, CB_GETLBTEXTLEN, WPARAM(at), 0) < kAoiText)
        SendDlgItemMessage(dlg, id, CB_GETLBTEXT, WPARAM(at), LPARAM(out));
    else
        GetDlgItemText(dlg, id, out, kAoiText);
}

// Takes the choice over when the box loses the focus, not at each change of selection, so browsing
// through the entries does not tile the layer again and again.
LRESULT ld_combo_changed(HWND dlg, int id, LPARAM, int code)
{
    AoiLayer* work = ld_work();
    AoiSetupData* d = aoi_setup_data();
    if (code != CBN_KILLFOCUS || !work || !d)
        return 0;
    char text[kAoiText], key[kAoiText] = "";
    ld_combo_text(dlg, id, text);
    switch (id) {
    case kLdResolution:
        aoi_pairs_key_of(d->resolutions, text, key);
        // A typed text that is not in the table leaves the key empty, and the old resolution
        // stays.
        if (key[0])
            aoi_layer_set_resolution_retile(work, std::atoi(key));
        break;
    case kLdRotation:
        aoi_layer_set_rotation_text(work, text);
        break;
    case kLdMirror:
        aoi_layer_set_mirror_text(work, text);
        break;
    case kLdNcLayer:
        // Stored as shown, so "None" or "Not selected" is kept as the text when chosen.
        str_copy_n(work->nc_layer, text, kAoiText);
        break;
    case kLdCalibration:
        aoi_pairs_key_of(d->calibrations, text, key);
        if (key[0])
            str_copy_n(work->calibration, key, kAoiText);
        break;
    case kLdAlign:
        if (work->reg_pin)
            work->reg_pin->format = std::atoi(text);
        break;
    default:
        break;
    }
    return 1;
}

LRESULT ld_radio(HWND dlg, int id)
{
    AoiLayer* work = ld_work();
    if (!work)
        return 1;
    // Top and Bottom write the layer view, the other pair the polarity; the id tells which pair
    // was clicked.
    if (id == kLdTop || id == kLdBottom) {
        CheckRadioButton(dlg, kLdTop, kLdBottom, id);
        str_copy_n(work->layer_view, id == kLdTop ? "top" : "bottom", kAoiText);
    } else {
        CheckRadioButton(dlg, kLdPositive, kLdNegative, id);
        work->polarity = id == kLdNegative ? 1 : 0;
    }
    return 1;
}

// ---- learn types -----------------------------------------------------------------------

// the job's definition of the parameter: the last one of that name
const AoiParam* ld_param_definition(const char* name)
{
    const AoiParam* found = nullptr;
    AoiJob* job = aoi_job();
    AOI_FOR_EACH(AoiParam, p, job ? job->params : nullptr)
        if (std::strcmp(p->name, name) == 0)
            found = p;
    return found;
}

// A double click edits one learn parameter. Name and value pass through g_layer_dlg to the dialog
// opened here, and the new value comes back in learn_new; the working layer changes only when that
// dialog returns 1.
LRESULT ld_learn(HWND dlg, int, LPARAM, int code)
{
    AoiLayer* work = ld_work();
    if (code != LBN_DBLCLK || !work)
        return 0;
    const LRESULT at = SendDlgItemMessage(dlg, kLdLearn, LB_GETCURSEL, 0, 0);
    char line[kAoiParamName + kAoiText + 2] = "";
    // LB_GETTEXT has no size limit either, so a line that would not fit is left alone.
    if (at == LB_ERR || SendDlgItemMessage(dlg, kLdLearn, LB_GETTEXTLEN, WPARAM(at), 0) >= LRESULT(sizeof line))
        return 1;
    SendDlgItemMessage(dlg, kLdLearn, LB_GETTEXT, WPARAM(at), LPARAM(line));
    // Splits at the first colon, so further colons stay in the value: "a:b:c" gives name "a" and
    // value "b:c".
    char* colon = std::strchr(line, ':');
    const char* value = "";
    if (colon) {
        *colon = 0;
        value = colon + 1;
    }
    str_copy_n(g_layer_dlg.learn_name, line, kAoiText);
    str_copy_n(g_layer_dlg.learn_value, value, kAoiText);
    // Preset with the old value, so confirming without a change writes the same text back.
    str_copy_n(g_layer_dlg.learn_new, value, kAoiText);
    const AoiParam* def = ld_param_definition(g_layer_dlg.learn_name);
    int confirmed = 0;
    // Parameters of kind D or F are edited when they have at least two options to choose from;
    // with fewer they are read only. Other kinds, and names the job does not define, go to the
    // pick dialog.
    if (def && (def->kind[0] == 'D' || def->kind[0] == 'F')) {
        if (def->options && def->options->count >= 2)
            confirmed = aoi_learn_type_edit(dlg);
        else
            ld_refuse("This field is read only!");
    } else {
        confirmed = aoi_learn_type_pick(dlg);
    }
    if (confirmed != 1)
        return 1;
    AOI_FOR_EACH(AoiParam, p, work->learn_params)
        if (std::strcmp(p->name, g_layer_dlg.learn_name) == 0)
            str_copy_n(p->value, g_layer_dlg.learn_new, kAoiText);
    const int count = work->learn_params ? work->learn_params->count : 0;
    ld_fill_learn(dlg, work, count > 0 ? int(at + 1) % count : 0);
    return 1;
}

// ---- definition buttons ----------------------------------------------------------------

void ld_leave_for_mode(HWND dlg, int mode)
{
    AoiSetupData* d = aoi_setup_data();
    aoi_set_state(kAoiStateDefining);
    aoi_request_mode(mode);
    // The area modes work on a copy of the layer's scan areas, emptied first of what an earlier
    // mode left. The pin mode does not need it, as ld_reg_pin hands over the pin position.
    if (d && mode != kAoiModeRegPin) {
        aoi_areas_clear(d->areas);
        aoi_areas_copy(d->areas, d->layer->scan_areas);
    }
    EndDialog(dlg, 1);
    if (g_layer_dlg.parent)
        EndDialog(g_layer_dlg.parent, 1);
}

LRESULT ld_scan_area(HWND dlg)
{
    char convention[kAoiText] = "";
    // With file convention 1 the button is refused and the dialog stays open; a missing setting
    // counts as allowed.
    if (aoi_ini_file_convention(convention) && std::atoi(convention) == 1) {
        ld_refuse("Only one scan area is allowed for old CAMTEK file convention");
        return 1;
    }
    ld_leave_for_mode(dlg, kAoiModeScanArea);
    return 1;
}

// Serves both Zone and ROI, and either one marks the zones as visited. The mark is set before
// leaving, so it shows when the dialog comes back.
LRESULT ld_zones(HWND dlg, int id)
{
    if (AoiLayer* work = ld_work())
        work->zones_visited = 1;
    ld_leave_for_mode(dlg, id == kLdRoi ? kAoiModeRoi : kAoiModeZone);
    return 1;
}

LRESULT ld_reg_pin(HWND dlg)
{
    AoiSetupData* d = aoi_setup_data();
    if (d) {
        d->layer->pin_visited = 1;
        // Gives the mode the present position to start from; the alignment number stays with the
        // layer's pin.
        if (d->pin && d->layer->reg_pin) {
            d->pin->x = d->layer->reg_pin->x;
            d->pin->y = d->layer->reg_pin->y;
        }
    }
    ld_leave_for_mode(dlg, kAoiModeRegPin);
    return 1;
}

// ---- Reset, OK, Cancel, Save default ---------------------------------------------------

LRESULT ld_reset(HWND dlg)
{
    AoiLayer* work = ld_work();
    if (!work)
        return 1;
    // Taken before the reset, because the defaults need the layer's number, count, design layer
    // and composite from the very record being reset.
    const AoiLayer keep = *work;
    aoi_layer_reset(work);
    if (!aoi_layer_defaults(ld_app(dlg), work, keep.layer_count, keep.number, keep.design_layer,
                            keep.is_composite, keep.composite_id)) {
        ld_refuse("Not enough memory, please close the application");
        return 1;
    }
    // Leaves the list empty, which makes OK use the whole board unless the user defines an area.
    // The job's layer is untouched until then.
    aoi_areas_clear(work->scan_areas);
    ld_fill_controls(dlg);
    return 1;
}

LRESULT ld_ok(HWND dlg)
{
    AppState* app = ld_app(dlg);
    AoiLayer* work = ld_work();
    // A layer without a scan area gets one covering the whole board, with frame 1 as alignment
    // frame as in aoi_layer_retile. This must come before the copy below, or the job layer would
    // receive no area.
    if (work && (!work->scan_areas || work->scan_areas->count == 0)) {
        aoi_scan_area_whole_board(app, work);
        if (work->scan_areas && work->scan_areas->first) {
            auto* first = static_cast<AoiScanArea*>(static_cast<PtrNode*>(work->scan_areas->first)->record);
            first->align_frame[0] = first->align_frame[1] = 1;
        }
    }
    if (g_layer_dlg.real && work) {
        // The one place where the edits reach the job. The confirmed flag then keeps
        // aoi_job_apply_defaults from replacing them.
        aoi_layer_copy_setup(g_layer_dlg.real, work);
        g_layer_dlg.real->setup_confirmed = 1;
    }
    EndDialog(dlg, 1);
    ld_restore_display(app);
    return 1;
}

// Drops the edits simply by not copying them; the next fresh opening loads the working layer from
// the job again. Result 0 sets it apart from OK.
LRESULT ld_cancel(HWND dlg)
{
    EndDialog(dlg, 0);
    // EndDialog does not destroy the window until the dialog procedure has returned, so dlg can
    // still be used here.
    ld_restore_display(ld_app(dlg));
    return 1;
}

LRESULT ld_save_default(HWND dlg)
{
    aoi_change_default_dialog(dlg);
    return 1;
}

LRESULT ld_next(HWND dlg)
{
    return ui_dlg_next_ctl(dlg);
}

// The second column goes with the handler form: 0 takes the dialog, 1 also the id, 2 also lp and
// the notification code. The zero row ends the table. Enter arrives as IDOK and goes to ld_next
// instead of closing the dialog, as the OK button has its own id; Esc arrives as IDCANCEL and
// cancels.
const DialogCommandRow kLdCommands[] = {
    {kLdEtch, 2, nullptr, nullptr, ld_edit_factor},
    {kLdXstretch, 2, nullptr, nullptr, ld_edit_factor},
    {kLdYstretch, 2, nullptr, nullptr, ld_edit_factor},
    {kLdThickness, 2, nullptr, nullptr, ld_edit_thickness},
    {kLdResolution, 2, nullptr, nullptr, ld_combo_changed},
    {kLdRotation, 2, nullptr, nullptr, ld_combo_changed},
    {kLdMirror, 2, nullptr, nullptr, ld_combo_changed},
    {kLdNcLayer, 2, nullptr, nullptr, ld_combo_changed},
    {kLdCalibration, 2, nullptr, nullptr, ld_combo_changed},
    {kLdAlign, 2, nullptr, nullptr, ld_combo_changed},
    {kLdTop, 1, nullptr, ld_radio, nullptr},
    {kLdBottom, 1, nullptr, ld_radio, nullptr},
    {kLdPositive, 1, nullptr, ld_radio, nullptr},
    {kLdNegative, 1, nullptr, ld_radio, nullptr},
    {kLdLearn, 2, nullptr, nullptr, ld_learn},
    {kLdScanArea, 0, ld_scan_area, nullptr, nullptr},
    {kLdZone, 1, nullptr, ld_zones, nullptr},
    {kLdRoi, 1, nullptr, ld_zones, nullptr},
    {kLdRegPin, 0, ld_reg_pin, nullptr, nullptr},
    {kLdReset, 0, ld_reset, nullptr, nullptr},
    {kLdOk, 0, ld_ok, nullptr, nullptr},
    {kLdCancel, 0, ld_cancel, nullptr, nullptr},
    {IDCANCEL, 0, ld_cancel, nullptr, nullptr},
    {kLdSaveDefault, 0, ld_save_default, nullptr, nullptr},
    {IDOK, 0, ld_next, nullptr, nullptr},
    {0, 0, nullptr, nullptr, nullptr},
};

LRESULT ld_layer_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        ui_window_center(dlg);
        AoiLayer* work = ld_work();
        // A fresh opening looks up the job layer and loads the working layer from it. On return
        // from a definition mode both are kept, since loading again would throw away the unsaved
        // edits and what the mode defined.
        if (!g_layer_dlg.resuming) {
            g_layer_dlg.real = aoi_job_layer_numbered(aoi_job(), g_layer_dlg.number);
            if (work) {
                aoi_layer_reset(work);
                if (g_layer_dlg.real)
                    aoi_layer_copy(work, g_layer_dlg.real);
                // the system-defined whole-board area is not shown for editing
                if (work->scan_area_defined == 0)
                    aoi_areas_clear(work->scan_areas);
            }
            ld_show_layer(ld_app(dlg), work);
        }
        // Used up by this opening, so the next one starts fresh unless aoi_layer_dialog_resume is
        // called again.
        g_layer_dlg.resuming = 0;
        ld_fill_controls(dlg);
        char title[80];
        std::snprintf(title, sizeof title, "CAMTEK parameters setup for Layer %d", work ? int(work->number) : 0);
        SetWindowText(dlg, title);
        return 1;
    }
    case WM_COMMAND:
        return ui_dialog_command_dispatch(kLdCommands, dlg, LOWORD(wp), lp, HIWORD(wp));
    default:
        return 0;
    }
}

}  // namespace

int aoi_layer_dialog(HWND parent, int number)
{
    ui_status_message(ld_app(parent), "Layer setup...");
    // Number and parent must be stored before DialogBoxParam, which runs WM_INITDIALOG before it
    // returns. The result is 1 after OK or when leaving for a mode, 0 after Cancel and -1 when the
    // dialog could not be created.
    g_layer_dlg.number = number;
    g_layer_dlg.parent = parent;
    return int(DialogBoxParam(nullptr, "LAYER_SETUP", parent, ld_layer_proc, 0));
}

// To be called before aoi_layer_dialog; the number passed then is not looked up, and the job layer
// found at the first opening stays in use.
void aoi_layer_dialog_resume() { g_layer_dlg.resuming = 1; }

// These three hand out the static buffers themselves, kAoiText bytes each, so a caller can write
// the new value in place. The next double click in the learn list overwrites them.
char* aoi_learn_name() { return g_layer_dlg.learn_name; }
char* aoi_learn_value() { return g_layer_dlg.learn_value; }
char* aoi_learn_new_value() { return g_layer_dlg.learn_new; }
AoiLayer* aoi_layer_dialog_layer() { return ld_work(); }
