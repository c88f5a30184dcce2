// The small dialogs of the layer parameter dialog: picking one of a
// learn-type parameter's allowed values (CHANGE_LEARN_TYPE), typing a value
// within the machine's range (CHANGE_LEARN_TYPE_EDIT), and saving chosen
// settings of the working layer as the program's defaults or removing them
// (CHANGE_DEFAULT). They read and write the texts of the parameter being
// changed that the layer parameter dialog holds.
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "frame/dialogs.h"
#include "frame/frame.h"
#include "inspect/aoi_layer.h"
#include "inspect/aoi_layerdlg.h"
#include "inspect/aoi_records.h"
#include "inspect/aoi_settings.h"
#include "inspect/aoi_valuedlg.h"
#include "plat/plat.h"

using namespace plat;

namespace {

enum : int { kLtPickList = 201, kLtPickOk = 202, kLtPickCancel = 203, kLtPickName = 204 };
enum : int { kLtEditRange = 301, kLtEditValue = 302, kLtEditOk = 303, kLtEditCancel = 304 };
enum : int {
    kLtDefLayerView = 403,
    kLtDefPolarity = 404,
    kLtDefRotation = 405,
    kLtDefEtch = 406,
    kLtDefXstretch = 407,
    kLtDefYstretch = 408,
    kLtDefThickness = 409,
    kLtDefResolution = 410,
    kLtDefCalibration = 411,
    kLtDefAlign = 412,
    kLtDefSelectAll = 413,
    kLtDefUnselectAll = 414,
    kLtDefOk = 415,
    kLtDefCancel = 416,
    kLtDefSave = 417,
    kLtDefRestore = 418,
};

// ---- CHANGE_LEARN_TYPE ---------------------------------------------------------------

LRESULT lt_pick_cancel(HWND dlg)
{
    EndDialog(dlg, 0);
    return 1;
}

LRESULT lt_pick_ok(HWND dlg)
{
    const LRESULT at = SendDlgItemMessage(dlg, kLtPickList, LB_GETCURSEL, 0, 0);
    if (at != LB_ERR && SendDlgItemMessage(dlg, kLtPickList, LB_GETTEXTLEN, WPARAM(at), 0) < kAoiText)
        SendDlgItemMessage(dlg, kLtPickList, LB_GETTEXT, WPARAM(at), LPARAM(aoi_learn_new_value()));
    EndDialog(dlg, 1);
    return 1;
}

LRESULT lt_pick_list(HWND dlg, int, LPARAM, int code)
{
    return code == LBN_DBLCLK ? lt_pick_ok(dlg) : 0;
}

const DialogCommandRow kLtPickCommands[] = {
    {kLtPickOk, 0, lt_pick_ok, nullptr, nullptr},
    {kLtPickCancel, 0, lt_pick_cancel, nullptr, nullptr},
    {IDCANCEL, 0, lt_pick_cancel, nullptr, nullptr},
    {kLtPickList, 2, nullptr, nullptr, lt_pick_list},
    {0, 0, nullptr, nullptr, nullptr},
};

LRESULT lt_pick_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        ui_window_center(dlg);
        const char* name = aoi_learn_name();
        SetDlgItemText(dlg, kLtPickName, name);
        AoiJob* job = aoi_job();
        AOI_FOR_EACH(const AoiParam, p, job ? job->params : nullptr) {
            if (std::strcmp(p->name, name) != 0 || !p->options)
                continue;
            AOI_FOR_EACH(const AoiText, option, p->options)
                SendDlgItemMessage(dlg, kLtPickList, LB_ADDSTRING, 0, LPARAM(option->text));
            break;
        }
        SendDlgItemMessage(dlg, kLtPickList, LB_SETCURSEL, 0, 0);
        return 1;
    }
    case WM_COMMAND:
        return ui_dialog_command_dispatch(kLtPickCommands, dlg, LOWORD(wp), lp, HIWORD(wp));
    default:
        return 0;
    }
}

// ---- CHANGE_LEARN_TYPE_EDIT ----------------------------------------------------------

char g_lt_range[kAoiText] = "";

LRESULT lt_edit_cancel(HWND dlg)
{
    EndDialog(dlg, 0);
    return 1;
}

LRESULT lt_edit_ok(HWND dlg)
{
    char text[kAoiText] = "";
    GetDlgItemText(dlg, kLtEditValue, text, kAoiText);
    if (!aoi_range_allows(g_lt_range, text)) {
        MessageBox(nullptr, "Input is out of range", "", MB_OK | MB_TASKMODAL);
        SetDlgItemText(dlg, kLtEditValue, aoi_learn_value());
        return 1;
    }
    str_copy_n(aoi_learn_new_value(), text, kAoiText);
    EndDialog(dlg, 1);
    return 1;
}

LRESULT lt_edit_next(HWND dlg)
{
    return ui_dlg_next_ctl(dlg);
}

const DialogCommandRow kLtEditCommands[] = {
    {kLtEditOk, 0, lt_edit_ok, nullptr, nullptr},
    {kLtEditCancel, 0, lt_edit_cancel, nullptr, nullptr},
    {IDCANCEL, 0, lt_edit_cancel, nullptr, nullptr},
    {IDOK, 0, lt_edit_next, nullptr, nullptr},
    {0, 0, nullptr, nullptr, nullptr},
};

LRESULT lt_edit_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        ui_window_center(dlg);
        // the range is the last option of the last parameter of that name
        str_copy_n(g_lt_range, "No Range", kAoiText);
        const AoiParam* found = nullptr;
        AoiJob* job = aoi_job();
        AOI_FOR_EACH(const AoiParam, p, job ? job->params : nullptr)
            if (std::strcmp(p->name, aoi_learn_name()) == 0)
                found = p;
        if (found && found->options && found->options->last) {
            auto* last = static_cast<const AoiText*>(static_cast<PtrNode*>(found->options->last)->record);
            if (last)
                str_copy_n(g_lt_range, last->text, kAoiText);
        }
        SetDlgItemText(dlg, kLtEditRange, g_lt_range);
        SetDlgItemText(dlg, kLtEditValue, aoi_learn_value());
        return 1;
    }
    case WM_COMMAND:
        return ui_dialog_command_dispatch(kLtEditCommands, dlg, LOWORD(wp), lp, HIWORD(wp));
    default:
        return 0;
    }
}

// ---- CHANGE_DEFAULT ------------------------------------------------------------------

void lt_def_enable(HWND dlg, int on)
{
    for (int id = kLtDefLayerView; id <= kLtDefUnselectAll; ++id)
        EnableWindow(GetDlgItem(dlg, id), on);
}

void lt_def_check_all(HWND dlg, int on)
{
    for (int id = kLtDefLayerView; id <= kLtDefAlign; ++id)
        CheckDlgButton(dlg, id, on ? BST_CHECKED : BST_UNCHECKED);
}

LRESULT lt_def_toggle(HWND dlg, int id)
{
    CheckDlgButton(dlg, id, IsDlgButtonChecked(dlg, id) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    return 1;
}

LRESULT lt_def_select_all(HWND dlg, int id)
{
    lt_def_check_all(dlg, id == kLtDefSelectAll);
    return 1;
}

LRESULT lt_def_radio(HWND dlg, int id)
{
    CheckRadioButton(dlg, kLtDefSave, kLtDefRestore, id);
    lt_def_enable(dlg, id == kLtDefSave);
    return 1;
}

// Each checked setting of the working layer written as a default (store 1)
// or its key removed (store 0).
void lt_def_write(HWND dlg, const AoiLayer* layer, int store)
{
    const bool all = store == 0;
    auto on = [&](int id) { return all || IsDlgButtonChecked(dlg, id) == BST_CHECKED; };
    if (on(kLtDefLayerView))
        aoi_def_layer_view_write(layer->layer_view, store);
    if (on(kLtDefPolarity))
        aoi_def_polarity_write(layer->polarity, store);
    if (on(kLtDefRotation))
        aoi_def_rotation_write(layer->rotation, store);
    if (on(kLtDefEtch))
        aoi_def_etch_write(layer->etch, store);
    if (on(kLtDefXstretch))
        aoi_def_xstretch_write(layer->xstretch, store);
    if (on(kLtDefYstretch))
        aoi_def_ystretch_write(layer->ystretch, store);
    if (on(kLtDefThickness))
        aoi_def_thickness_write(layer->thickness, store);
    if (on(kLtDefResolution))
        aoi_def_resolution_write(layer->resolution, layer->machine_type, store);
    if (on(kLtDefCalibration))
        aoi_def_calibration_write(layer->calibration, store);
    if (on(kLtDefAlign))
        aoi_def_align_method_write(layer->reg_pin ? layer->reg_pin->format : 0, store);
}

LRESULT lt_def_ok(HWND dlg)
{
    const AoiLayer* layer = aoi_layer_dialog_layer();
    const bool save = IsDlgButtonChecked(dlg, kLtDefSave) == BST_CHECKED;
    const bool restore = IsDlgButtonChecked(dlg, kLtDefRestore) == BST_CHECKED;
    if (layer && (save || restore)) {
        lt_def_write(dlg, layer, save ? 1 : 0);
        aoi_job_apply_defaults(aoi_job());
    }
    EndDialog(dlg, 1);
    return 1;
}

LRESULT lt_def_cancel(HWND dlg)
{
    EndDialog(dlg, 1);
    return 1;
}

const DialogCommandRow kLtDefCommands[] = {
    {kLtDefLayerView, 1, nullptr, lt_def_toggle, nullptr},
    {kLtDefPolarity, 1, nullptr, lt_def_toggle, nullptr},
    {kLtDefRotation, 1, nullptr, lt_def_toggle, nullptr},
    {kLtDefEtch, 1, nullptr, lt_def_toggle, nullptr},
    {kLtDefXstretch, 1, nullptr, lt_def_toggle, nullptr},
    {kLtDefYstretch, 1, nullptr, lt_def_toggle, nullptr},
    {kLtDefThickness, 1, nullptr, lt_def_toggle, nullptr},
    {kLtDefResolution, 1, nullptr, lt_def_toggle, nullptr},
    {kLtDefCalibration, 1, nullptr, lt_def_toggle, nullptr},
    {kLtDefAlign, 1, nullptr, lt_def_toggle, nullptr},
    {kLtDefSelectAll, 1, nullptr, lt_def_select_all, nullptr},
    {kLtDefUnselectAll, 1, nullptr, lt_def_select_all, nullptr},
    {kLtDefSave, 1, nullptr, lt_def_radio, nullptr},
    {kLtDefRestore, 1, nullptr, lt_def_radio, nullptr},
    {kLtDefOk, 0, lt_def_ok, nullptr, nullptr},
    {kLtDefCancel, 0, lt_def_cancel, nullptr, nullptr},
    {IDCANCEL, 0, lt_def_cancel, nullptr, nullptr},
    {0, 0, nullptr, nullptr, nullptr},
};

LRESULT lt_def_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        ui_window_center(dlg);
        CheckRadioButton(dlg, kLtDefSave, kLtDefRestore, kLtDefSave);
        lt_def_check_all(dlg, 1);
        return 1;
    case WM_COMMAND:
        return ui_dialog_command_dispatch(kLtDefCommands, dlg, LOWORD(wp), lp, HIWORD(wp));
    default:
        return 0;
    }
}

// the decimal integer a text begins with, optional sign; 0 when no digit
int lt_range_integer(const char* begin, const char* end, long* out)
{
    const char* p = begin;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    long v = 0;
    int digits = 0;
    for (; p < end && std::isdigit(static_cast<unsigned char>(*p)); ++p, ++digits)
        if (v < 1000000000L)
            v = v * 10 + (*p - '0');
    *out = negative ? -v : v;
    return digits > 0;
}

}  // namespace

int aoi_range_allows(const char* range, const char* value)
{
    if (!range || !value || !*value)
        return 0;
    if (std::strcmp(range, "NORANGE") == 0)
        return 1;
    const char* dot = std::strchr(range, '.');
    if (!dot)
        return 0;
    long lo = 0, hi = 0, v = 0;
    // the minimum: the integer the text begins with, up to the "."
    if (!lt_range_integer(range, dot, &lo))
        return 0;
    // the maximum: the first run of digits after the "."
    const char* p = dot + 1;
    while (*p && !std::isdigit(static_cast<unsigned char>(*p)))
        ++p;
    if (!lt_range_integer(p, p + std::strlen(p), &hi))
        return 0;
    // read as the C runtime reads an integer: leading blanks passed over, no
    // digit reads as 0, the fraction ignored
    while (std::isspace(static_cast<unsigned char>(*value)))
        ++value;
    lt_range_integer(value, value + std::strlen(value), &v);
    return lo <= v && v <= hi;
}

int aoi_learn_type_pick(HWND parent)
{
    return int(DialogBoxParam(nullptr, "CHANGE_LEARN_TYPE", parent, lt_pick_proc, 0));
}

int aoi_learn_type_edit(HWND parent)
{
    return int(DialogBoxParam(nullptr, "CHANGE_LEARN_TYPE_EDIT", parent, lt_edit_proc, 0));
}

int aoi_change_default_dialog(HWND parent)
{
    return int(DialogBoxParam(nullptr, "CHANGE_DEFAULT", parent, lt_def_proc, 0));
}
