// Gerber Plotter Setup: the import and export options of Gerber data, their
// setters (run by the macro executor) and the dialog that posts the changes.
#include "frame/frame.h"
#include "frame/plat_all.h"

#include <cstring>

namespace {

Settings* settings_of(AppState* state)
{
    return state ? state->settings : nullptr;
}

// Bounds check for the per-slot arrays; the setters ignore a slot outside them. The dialog itself
// works on slot 0 only.
bool slot_ok(int slot)
{
    return slot >= 0 && slot < kPlotterSlots;
}

// Dialog controls.
constexpr int kImportEob = 1000, kImportNonModal = 1001, kImportModal = 1002, kQuadrant = 1003, kArc360 = 1004,
              kImportPhoto = 1005, kIgnoreArcs = 1006, kClear = 1007, kDark = 1008, kExportEob = 1010,
              kExportNonModal = 1011, kExportModal = 1012, kExportPhoto = 1013, kExportCr = 1014,
              kHdrComments = 1015, kStepRepeat = 1016, kOk = 1998, kCancel = 1999;

void check(plat::HWND dlg, int id, int on)
{
    plat::CheckDlgButton(dlg, id, on ? 1 : 0);
}

int checked(plat::HWND dlg, int id)
{
    return plat::IsDlgButtonChecked(dlg, id) != 0;
}

// Sets both buttons, so exactly one of the pair is checked afterwards, whatever the state was
// before.
void radio(plat::HWND dlg, int first, int second, int second_on)
{
    check(dlg, first, !second_on);
    check(dlg, second, second_on);
}

// The end-of-block character of a field: 0 unchanged or taken (the new
// character in out), -1 declined (the field is selected and focused).
int plt_eob_check(AppState* state, plat::HWND dlg, int id, char present, char* out)
{
    // Only the first character counts, so "*x" is taken as '*'. An empty field gives 0, which
    // leads to the question below unless 0 is what is already stored.
    char text[10] = {};
    plat::GetDlgItemText(dlg, id, text, 10);
    char c = text[0];
    *out = c;
    if (c == present || c == '*' || c == '$')
        return 0;
    char question[32];
    const char one[2] = {c, 0};
    str_format(question, sizeof question, "Do you want %s?", one);
    if (ui_ask_yes_no(state, question, "Typical End Of Block is '*' or '$'") == kAnswerYes)
        return 0;
    plat::HWND field = plat::GetDlgItem(dlg, id);
    // The range 0 to -1 selects the whole text, so the next keystroke replaces it.
    plat::SendMessage(field, plat::EM_SETSEL, 0, -1);
    plat::SetFocus(field);
    return -1;
}

void post(AppState* state, int id, int a1, int a2 = 0)
{
    cmd_macro_post(state, id, a1, a2, 0, 0, 0, nullptr);
}

// Compares the controls with the settings and posts one macro command per difference; the settings
// are not written here. Returns 0, which keeps the dialog open, when an end-of-block character is
// declined. Both characters are checked before the first post, so a refusal leaves nothing half
// applied.
int apply(AppState* state, plat::HWND dlg)
{
    Settings* st = state->settings;
    char import_eob = 0, export_eob = 0;
    if (plt_eob_check(state, dlg, kImportEob, st->import_eob[0], &import_eob) < 0)
        return 0;
    if (plt_eob_check(state, dlg, kExportEob, st->export_eob[0], &export_eob) < 0)
        return 0;
    // The slot goes first and the character second, the order in which plt_import_eob_set takes
    // them.
    if (import_eob != st->import_eob[0])
        post(state, 10323, 0, import_eob);
    if (export_eob != st->export_eob[0])
        post(state, 10324, 0, export_eob);
    struct Flag {
        int id;
        std::int32_t value;
        int command;
    };
    const Flag flags[] = {
        {kExportPhoto, st->export_photo_expose, 10317}, {kImportPhoto, st->import_photo_expose, 10316},
        {kArc360, st->import_arc_360, 10320},           {kExportCr, st->export_cr, 10322},
        {kIgnoreArcs, st->import_ignore_arcs, 10321},   {kHdrComments, st->export_hdr_comments, 10453},
        {kStepRepeat, st->plot_sr, 10307},
    };
    for (const Flag& f : flags) {
        int on = checked(dlg, f.id);
        // The stored value is reduced to 0 or 1 for the comparison: a stored 5 with the box
        // checked counts as equal and posts nothing.
        if (on != (f.value != 0))
            post(state, f.command, on);
    }
    // A button posts only when the stored mode is exactly its opposite, so an untouched pair posts
    // nothing.
    if (checked(dlg, kImportModal) && st->import_modal[0] == 0)
        post(state, 10318, 0, 1);
    else if (checked(dlg, kImportNonModal) && st->import_modal[0] == 1)
        post(state, 10318, 0, 0);
    if (checked(dlg, kExportModal) && st->export_modal[0] == 0)
        post(state, 10319, 0, 1);
    else if (checked(dlg, kExportNonModal) && st->export_modal[0] == 1)
        post(state, 10319, 0, 0);
    // Clear is -1 and dark is 1. The dialog shows any other stored value as dark, and since such a
    // value matches neither test it is left as it is.
    if (checked(dlg, kClear) && st->formats.import_polarity == 1)
        post(state, 10536, -1);
    else if (checked(dlg, kDark) && st->formats.import_polarity == -1)
        post(state, 10536, 1);
    return 1;
}

// The controls themselves hold the pending choices: the settings fill them at the start and are
// compared with them in apply, so Cancel has nothing to undo. Returns 1 for a message it handled
// and 0 for the rest.
plat::LRESULT plotter_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    AppState* state = app_state_current();
    Settings* st = settings_of(state);
    if (!st)
        return 0;
    if (msg == plat::WM_INITDIALOG) {
        ui_window_center(dlg);
        // Holds the single character and its terminator; a stored 0 gives an empty field.
        char text[4];
        str_format(text, sizeof text, "%c", st->import_eob[0]);
        plat::SetDlgItemText(dlg, kImportEob, text);
        str_format(text, sizeof text, "%c", st->export_eob[0]);
        plat::SetDlgItemText(dlg, kExportEob, text);
        radio(dlg, kImportNonModal, kImportModal, st->import_modal[0] != 0);
        radio(dlg, kQuadrant, kArc360, st->import_arc_360 != 0);
        check(dlg, kImportPhoto, st->import_photo_expose);
        check(dlg, kIgnoreArcs, st->import_ignore_arcs);
        radio(dlg, kClear, kDark, st->formats.import_polarity != -1);
        radio(dlg, kExportNonModal, kExportModal, st->export_modal[0] != 0);
        check(dlg, kExportPhoto, st->export_photo_expose);
        check(dlg, kExportCr, st->export_cr);
        check(dlg, kHdrComments, st->export_hdr_comments);
        check(dlg, kStepRepeat, st->plot_sr);
        return 1;
    }
    if (msg != plat::WM_COMMAND)
        return 0;
    // The low word is the control's id; the notification code in the high word is not looked at.
    int id = int(wp & 0xFFFF);
    switch (id) {
    case kImportPhoto: case kIgnoreArcs: case kExportPhoto: case kExportCr: case kHdrComments: case kStepRepeat:
        // The new state is worked out here from the old one. A button that also toggled by itself
        // would end up back where it was.
        check(dlg, id, !checked(dlg, id));
        return 1;
    case kImportNonModal: case kImportModal:
        radio(dlg, kImportNonModal, kImportModal, id == kImportModal);
        return 1;
    case kQuadrant: case kArc360:
        radio(dlg, kQuadrant, kArc360, id == kArc360);
        return 1;
    case kClear: case kDark:
        radio(dlg, kClear, kDark, id == kDark);
        return 1;
    case kExportNonModal: case kExportModal:
        radio(dlg, kExportNonModal, kExportModal, id == kExportModal);
        return 1;
    case kOk:
        // The dialog closes only if apply went through; after a declined character it stays open
        // with the focus on that field.
        if (apply(state, dlg))
            plat::EndDialog(dlg, 1);
        return 1;
    case kCancel:
        // Cancel does nothing while the window's file_dialog_open flag is set.
        if (!(state->window && state->window->file_dialog_open))
            plat::EndDialog(dlg, 0);
        return 1;
    default:
        return 0;
    }
}

}  // namespace

// Gives every slot '*' as end of block and modal data. The photo, arc and other single flags and
// the polarity are not touched.
void plt_defaults(Settings* st)
{
    if (!st)
        return;
    for (int i = 0; i < kPlotterSlots; ++i) {
        st->import_eob[i] = '*';
        st->export_eob[i] = '*';
        st->import_modal[i] = 1;
        st->export_modal[i] = 1;
    }
}

void plt_export_photo_expose_set(AppState* state, int on)
{
    if (Settings* st = settings_of(state))
        st->export_photo_expose = on;
}

void plt_import_photo_expose_set(AppState* state, int on)
{
    if (Settings* st = settings_of(state))
        st->import_photo_expose = on;
}

// Zero is quadrant arcs and nonzero is 360 degree arcs, as the dialog's radio pair shows them.
void plt_import_quadrant_arc_set(AppState* state, int mode)
{
    if (Settings* st = settings_of(state))
        st->import_arc_360 = mode;
}

void plt_export_cr_set(AppState* state, int on)
{
    if (Settings* st = settings_of(state))
        st->export_cr = on;
}

void plt_import_ignore_arcs_set(AppState* state, int on)
{
    if (Settings* st = settings_of(state))
        st->import_ignore_arcs = on;
}

void plt_export_hdr_comments_set(AppState* state, int on)
{
    if (Settings* st = settings_of(state))
        st->export_hdr_comments = on;
}

void plt_import_modal_set(AppState* state, int slot, int on)
{
    if (Settings* st = settings_of(state); st && slot_ok(slot))
        st->import_modal[slot] = on;
}

void plt_export_modal_set(AppState* state, int slot, int on)
{
    if (Settings* st = settings_of(state); st && slot_ok(slot))
        st->export_modal[slot] = on;
}

// The character arrives as an int, like the other command arguments, and is cut back to a char. A
// bad slot or missing settings make this a silent no-op.
void plt_import_eob_set(AppState* state, int slot, int character)
{
    if (Settings* st = settings_of(state); st && slot_ok(slot))
        st->import_eob[slot] = char(character);
}

void plt_export_eob_set(AppState* state, int slot, int character)
{
    if (Settings* st = settings_of(state); st && slot_ok(slot))
        st->export_eob[slot] = char(character);
}

// Returns 1 after OK and 0 after Cancel. The option changes are already posted when the question
// appears; Yes only adds command 10191, and No does not take them back.
plat::LRESULT ui_plotter_setup_dialog(AppState* state, plat::HWND owner)
{
    if (!state)
        return 0;
    plat::HINSTANCE instance = state->window ? state->window->instance : nullptr;
    // plotter_proc is not handed state; it works on app_state_current().
    plat::LRESULT r = ui_dialog_modal(instance, "PLTSETUP_DLG", owner, plotter_proc);
    if (r == 1 && plat::MessageBox(owner, "Save Defaults?", "Save Defaults",
                                   plat::MB_YESNO | plat::MB_ICONQUESTION) == plat::IDYES)
        cmd_macro_post(state, 10191, 0, 0, 0, 0, 0, nullptr);
    return r;
}
