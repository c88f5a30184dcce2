// The Compare Layers command (CAM > Analysis > Compare Layers) and its
// dialog LAYER_COMPARE_INIT: the dialog chooses the two layers, the
// accuracy, the error size, the area and whether old errors go; the command
// then compares the whole layers or windows picked corner by corner, always
// through posted macro commands so that a recorded macro replays the runs.
#include "checks/checks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fabrules/fabrules.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "frame/job_spans.h"
#include "model/records.h"
#include "plat/plat.h"

namespace {

// The same number as kLcList in layer_compare.cpp, the list lcmp_run records into. The two must
// change together, or the panel would open on a list the compare does not fill.
constexpr int kLcdList = 3;
constexpr int kLcdAccuracies = 6;
constexpr int kLcdErrorSizes = 4;
constexpr std::uint8_t kLcdWindowPicking = 128;
constexpr int kLcdMils = 0;

// the accuracy buttons' texts: three normal, then three long comparisons
constexpr const char* kLcdAccuracyMils[kLcdAccuracies] = {"0.1", "0.5", "1.0", "0.01", "0.025", "0.05"};
// Each entry is the mil entry of the same index times 0.025 (0.5 pairs with .0125, 0.05 with
// 0.00125), so a saved accuracy index keeps its meaning when the unit changes. The texts are also
// parsed as numbers, so they must stay plain decimals.
constexpr const char* kLcdAccuracyOther[kLcdAccuracies] = {".0025",   ".0125",    "0.025",
                                                           "0.00025", "0.000625", "0.00125"};

// The dialog's choices, kept for the program run; a design reset brings
// back the first-opening ones.
struct LcdChoices {
    // False makes the next lcd_init choose the layers afresh through lcd_first_choices.
    bool set_up = false;
    int layer1 = -1, layer2 = -1; // layer numbers
    int accuracy = 1;             // 0..5
    // A power of two: the error size is the accuracy times 1 << error.
    int error = 0;                // 0..3
    bool window = false;
    bool delete_old = true;
};
LcdChoices lcd_choices;

// The command's state for the program run.
struct LcdCommand {
    // Set by lcmp_dialog before the box opens, because the dialog procedure is handed no context
    // of its own.
    AppState* app = nullptr; // the dialog's
    // Taken in lcd_start and put back when the command is done or suspended.
    std::uint8_t saved_select_mode = 0;
    int corner = 1;       // 1 waiting for the first corner, 2 for the second
    bool picking = false; // the selection mode was set to window picking
};
LcdCommand lcd;

// While a macro plays, the command shows no dialog, posts no compare and opens no panel; the
// played commands do the work.
bool lcd_macro_running(AppState* app)
{
    return app->command && app->command->macro_running;
}

const char* const* lcd_accuracy_texts(AppState* app)
{
    // Without an app or settings the mil texts are used.
    const int unit = app && app->settings ? app->settings->unit_system : kLcdMils;
    return unit == kLcdMils ? kLcdAccuracyMils : kLcdAccuracyOther;
}

// a size in the shortest decimal form with at least one decimal ("0.2", "4.0")
void lcd_format_size(char* out, std::size_t size, double value)
{
    // Six decimals hold the finest text, 0.000625, and its multiples without loss.
    std::snprintf(out, size, "%.6f", value);
    char* dot = std::strchr(out, '.');
    // A locale with another decimal sign leaves no dot to find, and the text then keeps its zeros.
    if (!dot)
        return;
    char* end = out + std::strlen(out) - 1;
    // Stopping at dot + 1 keeps one decimal: "0.200000" becomes "0.2" and "4.000000" becomes
    // "4.0".
    while (end > dot + 1 && *end == '0')
        *end-- = '\0';
}

// the layer number a combo shows (from its label "L<n>:"), -1 for none
int lcd_combo_layer(plat::HWND dlg, int combo)
{
    const auto sel = plat::SendDlgItemMessage(dlg, combo, plat::CB_GETCURSEL, 0, 0);
    if (sel < 0)
        return -1;
    // CB_GETLBTEXT takes no buffer length, so this must hold the longest label; lcd_fill_combo
    // builds them in 64 characters.
    char text[80] = {};
    plat::SendDlgItemMessage(dlg, combo, plat::CB_GETLBTEXT, plat::WPARAM(sel), plat::LPARAM(text));
    if (text[0] != 'L')
        return -1;
    // Labels count from 1 and layer numbers from 0: "L3:" gives 2, strtol stopping at the colon.
    return int(std::strtol(text + 1, nullptr, 10)) - 1;
}

// every layer but `skip` by its label and type; `number` selected when it
// is offered, else the first
void lcd_fill_combo(plat::HWND dlg, int combo, int number, int skip)
{
    // The second combo is refilled whenever the first changes, so the old entries have to go
    // first.
    plat::SendDlgItemMessage(dlg, combo, plat::CB_RESETCONTENT, 0, 0);
    int index = 0, selected = 0;
    for (auto* l = static_cast<LayerRec*>(lcd.app->current_list->first); l; l = l->next) {
        // The skipped layer does not advance index, which therefore stays the position in the
        // combo: with layers 0, 1, 2 and skip 0, layer 2 is entry 1. This relies on the combo
        // keeping the order in which strings are added.
        if (l->number == skip)
            continue;
        char label[64];
        lyr_label_with_type(l, label);
        plat::SendDlgItemMessage(dlg, combo, plat::CB_ADDSTRING, 0, plat::LPARAM(label));
        if (l->number == number)
            selected = index;
        ++index;
    }
    if (index > 0)
        plat::SendDlgItemMessage(dlg, combo, plat::CB_SETCURSEL, plat::WPARAM(selected), 0);
}

void lcd_fill_second(plat::HWND dlg, int number)
{
    // Reads the first combo, which must be filled and selected by now; its layer is left out so
    // that a layer cannot be compared with itself.
    lcd_fill_combo(dlg, kLcmpDlgLayer2, number, lcd_combo_layer(dlg, kLcmpDlgLayer1));
}

int lcd_checked_accuracy(plat::HWND dlg)
{
    for (int i = 0; i < kLcdAccuracies; ++i)
        if (plat::IsDlgButtonChecked(dlg, kLcmpDlgAccuracy + i) == plat::BST_CHECKED)
            return i;
    return lcd_choices.accuracy;
}

// the error-size buttons for 1, 2, 4 and 8 times the accuracy shown
void lcd_error_labels(plat::HWND dlg, int accuracy)
{
    const double base = std::atof(lcd_accuracy_texts(lcd.app)[accuracy]);
    for (int i = 0; i < kLcdErrorSizes; ++i) {
        char size[32], label[80];
        // An accuracy of 0.1 gives 0.1, 0.2, 0.4 and 0.8. mc_set_layercompareparms turns the same
        // four choices into 2, 4, 8 and 16 pixels of half the accuracy, so the two scales must be
        // changed together.
        lcd_format_size(size, sizeof size, base * (1 << i));
        std::snprintf(label, sizeof label, "> %s x %s", size, size);
        plat::SetDlgItemText(dlg, kLcmpDlgError + i, label);
    }
}

// Takes the current layer, or the first in the list when none is current, and pairs it with the
// first layer that has another number. In a design with a single layer, layer2 stays -1.
void lcd_first_choices()
{
    ListHead* layers = lcd.app->current_list;
    LayerRec* current = lyr_current_id(lcd.app);
    if (!current)
        current = static_cast<LayerRec*>(layers->first);
    lcd_choices = LcdChoices{};
    lcd_choices.set_up = true;
    lcd_choices.layer1 = current ? current->number : -1;
    for (auto* l = static_cast<LayerRec*>(layers->first); l; l = l->next)
        if (l->number != lcd_choices.layer1) {
            lcd_choices.layer2 = l->number;
            break;
        }
}

void lcd_init(plat::HWND dlg)
{
    ui_window_center(dlg);
    if (!lcd_choices.set_up)
        lcd_first_choices();
    // Skipping -1 leaves no layer out. This combo has to be filled before the second, which looks
    // up its selection.
    lcd_fill_combo(dlg, kLcmpDlgLayer1, lcd_choices.layer1, -1);
    lcd_fill_second(dlg, lcd_choices.layer2);
    const char* unit = unit_name_cur(lcd.app);
    char text[80];
    std::snprintf(text, sizeof text, "Accuracy (%s):", unit);
    plat::SetDlgItemText(dlg, kLcmpDlgAccuracyText, text);
    std::snprintf(text, sizeof text, "Error Size (%s):", unit);
    plat::SetDlgItemText(dlg, kLcmpDlgErrorText, text);
    const char* const* accuracies = lcd_accuracy_texts(lcd.app);
    for (int i = 0; i < kLcdAccuracies; ++i)
        plat::SetDlgItemText(dlg, kLcmpDlgAccuracy + i, accuracies[i]);
    // The buttons' ids must run on without gaps in the order of the texts, since index and id are
    // converted by plain addition here, in lcd_checked_accuracy and in lcd_command.
    plat::CheckRadioButton(dlg, kLcmpDlgAccuracy, kLcmpDlgAccuracy + kLcdAccuracies - 1,
                           kLcmpDlgAccuracy + lcd_choices.accuracy);
    lcd_error_labels(dlg, lcd_choices.accuracy);
    plat::CheckRadioButton(dlg, kLcmpDlgError, kLcmpDlgError + kLcdErrorSizes - 1,
                           kLcmpDlgError + lcd_choices.error);
    plat::CheckRadioButton(dlg, kLcmpDlgEntire, kLcmpDlgWindow,
                           lcd_choices.window ? kLcmpDlgWindow : kLcmpDlgEntire);
    plat::CheckDlgButton(dlg, kLcmpDlgDelete,
                         lcd_choices.delete_old ? plat::BST_CHECKED : plat::BST_UNCHECKED);
    // The panel can be opened from here only when an earlier compare left errors in the list.
    plat::EnableWindow(plat::GetDlgItem(dlg, kLcmpDlgPanel), err_count(kLcdList) > 0);
}

// Saves the choices for the next opening, posts them as compare parameters and closes the box with
// the id of the chosen area button, which lcd_start switches on.
void lcd_ok(plat::HWND dlg)
{
    const int first = lcd_combo_layer(dlg, kLcmpDlgLayer1), second = lcd_combo_layer(dlg, kLcmpDlgLayer2);
    const int accuracy = lcd_checked_accuracy(dlg);
    int error = 0;
    for (int i = 0; i < kLcdErrorSizes; ++i)
        if (plat::IsDlgButtonChecked(dlg, kLcmpDlgError + i) == plat::BST_CHECKED)
            error = i;
    const bool delete_old = plat::IsDlgButtonChecked(dlg, kLcmpDlgDelete) == plat::BST_CHECKED;
    const bool window = plat::IsDlgButtonChecked(dlg, kLcmpDlgWindow) == plat::BST_CHECKED;
    lcd_choices.layer1 = first;
    lcd_choices.layer2 = second;
    lcd_choices.accuracy = accuracy;
    lcd_choices.error = error;
    lcd_choices.delete_old = delete_old;
    lcd_choices.window = window;
    // The button text is read in the current unit and becomes database units. The compare's pixel
    // is half of this, so a distance under 2 leaves a pixel of 0 and lcmp_compare does nothing.
    const std::int32_t distance = unit_parse_to_db_cur(lcd.app, lcd_accuracy_texts(lcd.app)[accuracy]);
    // The numbers stand in the order of a1 to a5 of mc_set_layercompareparms. They are posted
    // before the box closes, hence ahead of the compare that lcd_start posts after it.
    cmd_macro_post(lcd.app, 10628, first, second, distance, delete_old ? 1 : 0, error, "");
    plat::EndDialog(dlg, window ? kLcmpDlgWindow : kLcmpDlgEntire);
}

void lcd_command(plat::HWND dlg, int id, int code)
{
    if (id == kLcmpDlgLayer1 && code == plat::CBN_SELCHANGE) {
        // The second layer is kept when it is still offered; if it has just been chosen as the
        // first, the selection falls back to the first entry.
        lcd_fill_second(dlg, lcd_combo_layer(dlg, kLcmpDlgLayer2));
        return;
    }
    if (id >= kLcmpDlgAccuracy && id < kLcmpDlgAccuracy + kLcdAccuracies) {
        // The error sizes are multiples of the accuracy, so their labels follow each accuracy
        // click.
        lcd_error_labels(dlg, id - kLcmpDlgAccuracy);
        return;
    }
    switch (id) {
    case plat::IDOK:
        lcd_ok(dlg);
        break;
    case kLcmpDlgPanel:
        // Closes without lcd_ok, as Cancel does: changes made in the box are not saved and no
        // parameters are posted.
        plat::EndDialog(dlg, kLcmpDlgPanel);
        break;
    case plat::IDCANCEL:
        plat::EndDialog(dlg, plat::IDCANCEL);
        break;
    default:
        break;
    }
}

plat::LRESULT lcd_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    switch (msg) {
    case plat::WM_INITDIALOG:
        lcd_init(dlg);
        return 1;
    case plat::WM_COMMAND:
        lcd_command(dlg, plat::LOWORD(wp), plat::HIWORD(wp));
        return 1;
    default:
        return 0;
    }
}

void lcd_feedback_box(AppState* app)
{
    const LcmpSettings* s = lcmp_settings();
    // The anchor is read from the settings rather than passed in, so that kEventResume can draw
    // the box again after a suspension.
    const std::int32_t first[2] = {s->corner1.x, s->corner1.y};
    ui_feedback_set(app, 2, first, nullptr);
}

void lcd_feedback_off(AppState* app)
{
    ui_feedback_set(app, 0, nullptr, nullptr);
}

// the title of the compare the parameters name, on the status line
void lcd_show_title(AppState* app)
{
    const LcmpSettings* s = lcmp_settings();
    // Empty labels stand in for a layer that does not exist.
    char first[64] = "", second[64] = "", title[192];
    if (LayerRec* l = lyr_find_existing(app->current_list, s->layer1))
        lyr_label(l, first);
    if (LayerRec* l = lyr_find_existing(app->current_list, s->layer2))
        lyr_label(l, second);
    std::snprintf(title, sizeof title, "Comparing layer %s to layer %s ...", first, second);
    ui_status_message(app, title);
}

// event 0: the dialog (unless a macro plays) decides what follows
void lcd_start(AppState* app)
{
    CommandState* c = app->command;
    // Must come before the window case changes the mode, and on every start, because the end of
    // the command restores it whichever way it ends.
    lcd.saved_select_mode = app->session->select_mode;
    lcd.corner = 1;
    lcd.picking = false;
    // lcmp_run only ever sets this flag, so without the reset an earlier find could open the panel
    // at the end of this command.
    lcmp_settings()->found = 0;
    c->done = 0;
    if (lcd_macro_running(app)) {
        // The macro supplies parameters and corners; done stays 0 so that the command waits for
        // them.
        err_set_list(kLcdList);
        return;
    }
    switch (lcmp_dialog(app)) {
    case kLcmpDlgEntire:
        ui_error_browsers_close(app);
        err_set_list(kLcdList);
        cmd_macro_post(app, 10699, 0, 0, 0, 0, 0, "");
        // A whole-layer compare needs no corners, so the command ends at once.
        c->done = 1;
        break;
    case kLcmpDlgWindow:
        ui_error_browsers_close(app);
        err_set_list(kLcdList);
        app->session->select_mode = kLcdWindowPicking;
        // Remembered so that kEventResume sets the mode again; done stays 0 and the corner events
        // follow.
        lcd.picking = true;
        break;
    case kLcmpDlgPanel:
        ui_error_browsers_close(app);
        err_show_panel(app, kLcdList);
        c->done = 1;
        break;
    default:
        c->done = 1;
        break;
    }
}

// Alternates between the two corners. They are stored as picked, in no particular order, and
// lcmp_run makes the box and cuts it to the layers' extents.
void lcd_corner(AppState* app, int x, int y)
{
    LcmpSettings* s = lcmp_settings();
    if (lcd.corner == 1) {
        s->corner1 = DbPoint{x, y};
        lcd_feedback_box(app);
        lcd.corner = 2;
        return;
    }
    s->corner2 = DbPoint{x, y};
    lcd_feedback_off(app);
    // The command is not done: the next point starts another window with the same parameters.
    lcd.corner = 1;
    lcd_show_title(app);
    // A playing macro holds the compare command itself, and posting another would run the window
    // twice.
    if (!lcd_macro_running(app))
        cmd_macro_post(app, 10698, 0, 0, 0, 0, 0, "");
}

} // namespace

int lcmp_dialog(AppState* app)
{
    // WM_INITDIALOG arrives inside the call below, so the app has to be in place first.
    lcd.app = app;
    return int(plat::DialogBoxParam(nullptr, "LAYER_COMPARE_INIT",
                                    app && app->window ? app->window->main : nullptr, lcd_proc, 0));
}

void lcmp_dialog_reset()
{
    // Reached from lcmp_reset_flag. The remembered layer numbers belong to the old design, and
    // set_up becomes false again.
    lcd_choices = LcdChoices{};
}

int cmd_layer_compare(AppState* app, int x, int y, int event)
{
    CommandState* c = app->command;
    switch (event) {
    case kEventStart:
        lcd_start(app);
        break;
    case kEventPoint:
        lcd_corner(app, x, y);
        break;
    case kEventEnd:
        lcd_feedback_off(app);
        c->done = 1;
        break;
    case kEventBack:
        // With one corner picked, Back only drops that corner; with none, it ends the command.
        if (lcd.corner == 2) {
            lcd.corner = 1;
            lcd_feedback_off(app);
        } else {
            c->done = 1;
        }
        break;
    case kEventSuspend:
        // the selection mode is the user's while another command runs
        lcd_feedback_off(app);
        // corner and picking are kept, so kEventResume can carry on at the same step.
        app->session->select_mode = lcd.saved_select_mode;
        break;
    case kEventResume:
        if (lcd.picking)
            app->session->select_mode = kLcdWindowPicking;
        if (lcd.corner == 2)
            lcd_feedback_box(app);
        break;
    default:
        break;
    }
    // Each path that sets done passes here, which makes this the one place where the mode is given
    // back. The panel opens only if a compare counted differences and the list still holds errors.
    if (c->done) {
        app->session->select_mode = lcd.saved_select_mode;
        if (!lcd_macro_running(app) && lcmp_settings()->found && err_count(kLcdList) > 0)
            err_show_panel(app, kLcdList);
    } else if (event != kEventSuspend) {
        // The prompt is left out on suspension, when the status line belongs to the other command.
        ui_status_message(app, lcd.corner == 2 ? "Layer Compare: Select Second Corner of Search Area..."
                                               : "Layer Compare: Select First Corner of Search Area...");
    }
    return 1;
}

void lcmp_dialog_job_spans(JobSpans* spans) { job_span(spans, lcd_choices, kJobCopied); }
