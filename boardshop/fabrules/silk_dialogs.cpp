// The three layer-pair dialogs of silkscreen and solder mask: Clear
// Silkscreen, Check Silkscreen and Check Solder Mask. They remember their
// settings for the run, choose default layers at first use and hand every
// confirmed setting on as a macro command (clearsilk1@, checksilk@,
// checksold2elec@), so that recorded macros repeat them.
#include "fabrules/fabrules.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/plat.h"

using namespace plat;

namespace {

// One list of ids serves all three templates. The stub fields are filled only for the clearing
// dialog and the remove-old box only for the two checks, so code that touches either has to look
// at g_sd_kind first.
enum : int {
    kSdFirstPick = 1000,
    kSdFirst = 1001,
    kSdMaskPick = 1002,
    kSdMask = 1003,
    kSdClearance = 1004,
    kSdClearanceUnit = 1005,
    kSdStub = 1006,
    kSdStubUnit = 1007,
    kSdFilter = 1008,
    kSdRemoveOld = 1111,
    kSdOk = 1998,
    kSdCancel = 1999,
};

// Macro commands the dialogs post.
constexpr int kSdClearSilkMacro = 10378;   // clearsilk1@
constexpr int kSdCheckSilkMacro = 10995;   // checksilk@
constexpr int kSdCheckSoldMacro = 10996;   // checksold2elec@

constexpr int kSdFilterSize = 80;          // 79 characters
// Limits what can be typed into a length field. sd_set_length writes its own text with
// SetDlgItemText, which this limit does not cut.
constexpr int kSdLengthChars = 10;

// Layer type codes the defaults look for.
enum : int {
    kSdTop = 0,
    kSdInternal = 1,
    kSdNegPlane = 2,
    kSdBottom = 3,
    kSdSilkTop = 7,
    kSdSilkBot = 8,
    kSdMaskTop = 11,
    kSdMaskBot = 12,
    kSdPosPlane = 14,
    kSdRefdesTop = 16,
    kSdRefdesBot = 17,
};

// The values index kSdDialogs through sd_dialog(), so a new kind needs its row at the same
// position in that table.
enum class SdKind { Clear, CheckSilk, CheckSold };

struct SdDialog {
    const char* name;
    const char* title;       // the operation, in message boxes
    const char* first_name;  // the first layer, in message boxes
};

const SdDialog kSdDialogs[] = {
    {"CLEAR_SILK_DLG", "Clear Silkscreen", "Silkscreen Layer"},
    {"CHECK_SILK_DLG", "Check Silkscreen", "Silkscreen Layer"},
    {"CHECK_SOLD_DLG", "Check Solder to Electrical", "Electrical Layer"},
};

// Remembered for the run.
struct SdSettings {
    int silk_layer = -1;
    int mask_layer = 0;
    int elec_layer = 0;
    std::int32_t clearance = 0;
    std::int32_t stub = 0;
    char filter[kSdFilterSize] = "";
    // Kept as 0 or 1, because it is posted as a number with both check commands.
    int remove_old = 1;
    // Shared by the three dialogs. While it is 1 the remembered layers are passed over in favour
    // of the defaults. Opening a dialog clears it, and Cancel puts back the value it had at
    // opening.
    int first_use = 1;
};

// What the clearing macro commands carry.
struct SdClearSettings {
    // Kept apart from g_sd because silk_clear_settings can also fill it without the dialog. The
    // dialog's OK writes both, so its remembered fields follow what the user confirmed, while this
    // copy follows whoever called last.
    int silk_layer = 0;
    int mask_layer = 0;
    std::int32_t clearance = 0;
    std::int32_t stub = 0;
    char filter[kSdFilterSize] = "";
};

SdSettings g_sd;
SdClearSettings g_sd_clear;
SdKind g_sd_kind = SdKind::Clear;
// The value of first_use before sd_init cleared it, held for Cancel.
int g_sd_first_use_at_open = 1;

const SdDialog& sd_dialog() { return kSdDialogs[int(g_sd_kind)]; }

// When several layers share the type, the first in list order wins.
LayerRec* sd_first_of_type(AppState* app, int type)
{
    for (LayerRec* l = lyr_first(app->lists[0]); l; l = lyr_next(l))
        if (l->type == type)
            return l;
    return nullptr;
}

// The first layer of the first type present, else the design's first layer.
int sd_first_of(AppState* app, std::initializer_list<int> types)
{
    for (int type : types)
        if (LayerRec* l = sd_first_of_type(app, type))
            return l->number;
    LayerRec* first = lyr_first(app->lists[0]);
    return first ? first->number : -1;
}

// The -1 for a number without a layer equals none of the type codes, so a deleted layer fails
// every sd_type_in test without a check of its own.
int sd_type_of(AppState* app, int number)
{
    LayerRec* l = lyr_find_existing(app->lists[0], number);
    return l ? l->type : -1;
}

bool sd_type_in(int type, std::initializer_list<int> types)
{
    for (int t : types)
        if (t == type)
            return true;
    return false;
}

// The remembered pair when both layers exist with fitting types, else the
// defaults; a bottom first layer prefers the bottom mask.
void sd_choose_layers(AppState* app, int* first, int* mask)
{
    bool checks_electrical = g_sd_kind == SdKind::CheckSold;
    *first = checks_electrical ? g_sd.elec_layer : g_sd.silk_layer;
    *mask = g_sd.mask_layer;
    // each braced list is used within its own call: a list copied out of a
    // conditional would outlive its elements
    const int first_type = sd_type_of(app, *first);
    // A positive plane is accepted here as a remembered electrical layer, though the defaults
    // below do not look for that type. It becomes the first layer only by the user's choice.
    const bool first_fits = checks_electrical
                                ? sd_type_in(first_type, {kSdTop, kSdInternal, kSdNegPlane, kSdBottom, kSdPosPlane})
                                : sd_type_in(first_type, {kSdSilkTop, kSdSilkBot});
    // Both layers must fit, or both are chosen anew: if the remembered silkscreen layer still fits
    // but the mask layer has been deleted, the silkscreen choice falls back to its default as
    // well.
    if (!g_sd.first_use && first_fits && sd_type_in(sd_type_of(app, *mask), {kSdMaskTop, kSdMaskBot}))
        return;
    *first = checks_electrical ? sd_first_of(app, {kSdTop, kSdBottom, kSdInternal, kSdNegPlane})
                               : sd_first_of(app, {kSdRefdesTop, kSdRefdesBot, kSdSilkTop, kSdSilkBot});
    // For example, in the solder check of a design whose only electrical layer has type 3, first
    // becomes that layer, bottom is true, and type 12 is looked for before type 11.
    bool bottom = sd_type_of(app, *first) == (checks_electrical ? kSdBottom : kSdSilkBot);
    *mask = bottom ? sd_first_of(app, {kSdMaskBot, kSdMaskTop}) : sd_first_of(app, {kSdMaskTop, kSdMaskBot});
}

int sd_unit(AppState* app) { return app->settings ? app->settings->unit_system : 0; }

// A number without a layer leaves the label empty and so clears the field. sd_read_layer turns
// that empty text back into -1.
void sd_set_layer_text(HWND dlg, int id, AppState* app, int number)
{
    char label[64] = "";
    if (LayerRec* l = lyr_find_existing(app->lists[0], number))
        lyr_label(l, label);
    SetDlgItemText(dlg, id, label);
}

// Fills the edit and its unit text from the same unit setting, so the number shown and the unit
// beside it agree. The value is always written with four decimals.
void sd_set_length(HWND dlg, int id, int unit_id, AppState* app, std::int32_t value)
{
    SendDlgItemMessage(dlg, id, EM_LIMITTEXT, kSdLengthChars, 0);
    SetDlgItemText(dlg, unit_id, msg_status_text(sd_unit(app) == 1 ? 10 : 11));
    char text[64];
    std::snprintf(text, sizeof text, "%.4lf", unit_from_db(value, sd_unit(app)));
    SetDlgItemText(dlg, id, text);
}

// The order matters: first_use is saved for Cancel, then read by sd_choose_layers, and cleared
// last. Cleared any earlier, the first opening would test the remembered layers instead of going
// straight to the defaults.
void sd_init(AppState* app, HWND dlg)
{
    ui_place_center(app, dlg);
    g_sd_first_use_at_open = g_sd.first_use;
    int first = 0, mask = 0;
    sd_choose_layers(app, &first, &mask);
    g_sd.first_use = 0;
    sd_set_layer_text(dlg, kSdFirst, app, first);
    sd_set_layer_text(dlg, kSdMask, app, mask);
    sd_set_length(dlg, kSdClearance, kSdClearanceUnit, app, g_sd.clearance);
    SetDlgItemText(dlg, kSdFilter, g_sd.filter);
    if (g_sd_kind == SdKind::Clear)
        sd_set_length(dlg, kSdStub, kSdStubUnit, app, g_sd.stub);
    else
        CheckDlgButton(dlg, kSdRemoveOld, g_sd.remove_old ? BST_CHECKED : BST_UNCHECKED);
    SetFocus(GetDlgItem(dlg, kSdFirst));
    // Selects the whole text, so that typing replaces the label.
    SendDlgItemMessage(dlg, kSdFirst, EM_SETSEL, 0, -1);
}

// A layer edit's number: the first integer of its label minus one; -1 for
// an empty text or one without a colon.
int sd_read_layer(HWND dlg, int id)
{
    // Takes at most 8 characters and the terminator. The rest of a longer label is cut off before
    // parsing.
    char text[9] = "";
    GetDlgItemText(dlg, id, text, sizeof text);
    int number = -1;
    if (!text[0] || comp_parse_label(text, &number) < 0)
        return -1;
    return number;
}

// A length field in database units; an empty field is 0. False when the
// field reader refused it (a negative value); a text that is no number is
// reported there and counts as 0.
bool sd_read_length(AppState* app, HWND dlg, int id, std::int32_t* out)
{
    char text[64] = "";
    GetDlgItemText(dlg, id, text, sizeof text);
    *out = 0;
    if (!text[0])
        return true;
    double probe = 0;
    // This first read tells the kinds of bad input apart. Result 13 lets the field count as 0, and
    // any other nonzero result refuses it. The conversion to database units follows only when the
    // text has passed.
    int refused = ui_dlg_read_real(dlg, id, &probe);
    if (refused == 13)
        return true;
    if (refused)
        return false;
    if (ui_dlg_read_coord(dlg, id, sd_unit(app), out) != 0) {
        *out = 0;
        // The output is 0 again here, so a caller never sees a partly read value beside a false
        // result.
        return false;
    }
    return true;
}

// The format must hold exactly one %s, which receives the name of the dialog's first layer. The
// same text thus reads "Silkscreen Layer" or "Electrical Layer" according to g_sd_kind.
void sd_layer_message(AppState* app, const char* format)
{
    char text[128];
    std::snprintf(text, sizeof text, format, sd_dialog().first_name);
    ui_message_box_style(app, text, sd_dialog().title, MB_OK | MB_ICONEXCLAMATION);
}

// Reads and checks the fields before it stores them. Each refusal returns with the dialog still
// open and the remembered layers, lengths and filter as they were.
void sd_ok(AppState* app, HWND dlg)
{
    int first = sd_read_layer(dlg, kSdFirst);
    int mask = sd_read_layer(dlg, kSdMask);
    // Two empty layer fields are both -1, so they end here with the same-layer message and not
    // with the one about missing data.
    if (first == mask) {
        sd_layer_message(app, "%s cannot be the same as solder mask layer.");
        return;
    }
    // A negative number is not looked up. It gives a null layer, which the next test treats like a
    // layer without data.
    LayerRec* layer = first >= 0 ? lyr_find_existing(app->lists[0], first) : nullptr;
    if (!layer || lyr_is_unused(app, layer)) {
        sd_layer_message(app, "%s must have data.");
        return;
    }
    std::int32_t clearance = 0, stub = 0;
    if (!sd_read_length(app, dlg, kSdClearance, &clearance))
        return;
    // The stub field is read for the clearing dialog alone. For the checks the first operand is
    // false, and stub stays 0 unused.
    if (g_sd_kind == SdKind::Clear && !sd_read_length(app, dlg, kSdStub, &stub))
        return;
    GetDlgItemText(dlg, kSdFilter, g_sd.filter, sizeof g_sd.filter);
    if (g_sd_kind == SdKind::CheckSold)
        g_sd.elec_layer = first;
    else
        g_sd.silk_layer = first;
    g_sd.mask_layer = mask;
    g_sd.clearance = clearance;
    if (g_sd_kind == SdKind::Clear) {
        g_sd.stub = stub;
        // Fills the copy that silk_clear_command posts from, so it has to happen before the dialog
        // ends.
        silk_clear_settings(first, mask, clearance, stub, g_sd.filter);
    } else {
        g_sd.remove_old = IsDlgButtonChecked(dlg, kSdRemoveOld) == BST_CHECKED ? 1 : 0;
    }
    // sd_run compares the dialog's result with 1, so this value is what makes the caller post its
    // macro command.
    ui_dlg_end_command(dlg, 1);
}

void sd_pick_layer(AppState* app, HWND dlg, int edit)
{
    // The result is the layer number plus one, which leaves 0 and below for no choice: 3 puts
    // layer 2 into the field, 0 leaves the field alone.
    int picked = lyr_select_dialog(app, dlg, 0, 0);
    if (picked > 0)
        sd_set_layer_text(dlg, edit, app, picked - 1);
}

LRESULT sd_dialog_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    AppState* app = app_state_current();
    if (!app)
        return FALSE;
    if (msg == WM_INITDIALOG) {
        sd_init(app, dlg);
        return FALSE;  // the focus is set
    }
    if (msg != WM_COMMAND)
        return FALSE;
    switch (LOWORD(wp)) {
    case kSdFirstPick:
        sd_pick_layer(app, dlg, kSdFirst);
        return TRUE;
    case kSdMaskPick:
        sd_pick_layer(app, dlg, kSdMask);
        return TRUE;
    case kSdRemoveOld:
        // The remembered value is flipped first and the box then drawn from it, so the two stay in
        // step.
        g_sd.remove_old = !g_sd.remove_old;
        CheckDlgButton(dlg, kSdRemoveOld, g_sd.remove_old ? BST_CHECKED : BST_UNCHECKED);
        return TRUE;
    case IDOK:
        // Enter moves to the next control instead of confirming. The dialog is confirmed through
        // kSdOk.
        ui_dlg_next_ctl(dlg);
        return TRUE;
    case kSdOk:
        sd_ok(app, dlg);
        return TRUE;
    case kSdCancel:
    case IDCANCEL:
        // A dialog cancelled at its very first opening thus chooses default layers again next
        // time.
        g_sd.first_use = g_sd_first_use_at_open;
        ui_dlg_end_command(dlg, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

// Returns 1 only for a confirmed dialog. While a macro runs no dialog opens: the command is marked
// done and 0 keeps the caller from posting anything.
int sd_run(AppState* app, SdKind kind)
{
    if (app->command && app->command->macro_running) {
        app->command->done = 1;
        return 0;
    }
    // Must be set before the dialog opens, as sd_dialog() and the dialog procedure depend on it.
    g_sd_kind = kind;
    HWND owner = app->window ? app->window->main : nullptr;
    HINSTANCE instance = app->window ? app->window->instance : nullptr;
    return int(ui_dialog_modal(instance, sd_dialog().name, owner, sd_dialog_proc)) == 1;
}

}  // namespace

int silk_clear_settings(int silk_layer, int mask_layer, int clearance, int stub, const char* filter)
{
    g_sd_clear.silk_layer = silk_layer;
    g_sd_clear.mask_layer = mask_layer;
    g_sd_clear.clearance = clearance;
    g_sd_clear.stub = stub;
    // A null filter is stored as an empty one.
    str_copy_n(g_sd_clear.filter, filter ? filter : "", sizeof g_sd_clear.filter);
    return 1;
}

int silk_clear_command(AppState* app)
{
    if (!sd_run(app, SdKind::Clear))
        return 0;
    // The values come from the copy sd_ok has just filled through silk_clear_settings.
    cmd_macro_post(app, kSdClearSilkMacro, g_sd_clear.silk_layer, g_sd_clear.mask_layer, g_sd_clear.clearance,
                   g_sd_clear.stub, 0, g_sd_clear.filter);
    return 1;
}

int silk_check_dialog(AppState* app)
{
    if (!sd_run(app, SdKind::CheckSilk))
        return 0;
    // The fourth value is the remove-old flag here, where the clearing command carries the stub
    // length.
    cmd_macro_post(app, kSdCheckSilkMacro, g_sd.silk_layer, g_sd.mask_layer, g_sd.clearance, g_sd.remove_old, 0,
                   g_sd.filter);
    return 1;
}

int mask_check_dialog(AppState* app)
{
    if (!sd_run(app, SdKind::CheckSold))
        return 0;
    cmd_macro_post(app, kSdCheckSoldMacro, g_sd.elec_layer, g_sd.mask_layer, g_sd.clearance, g_sd.remove_old, 0,
                   g_sd.filter);
    return 1;
}

void silk_settings_reset()
{
    // Assigning fresh structures also sets first_use back to 1, so the next dialog chooses its
    // layers by type again.
    g_sd = SdSettings{};
    g_sd_clear = SdClearSettings{};
}

// No pointer may be null. The size is that of the caller's filter buffer and bounds the copy.
void silk_clear_settings_get(int* silk_layer, int* mask_layer, int* clearance, int* stub, char* filter, int size)
{
    *silk_layer = g_sd_clear.silk_layer;
    *mask_layer = g_sd_clear.mask_layer;
    *clearance = g_sd_clear.clearance;
    *stub = g_sd_clear.stub;
    str_copy_n(filter, g_sd_clear.filter, size);
}
