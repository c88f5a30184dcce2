// The Setup Filmbox dialog (FilmboxDlg: film box size with its history of
// sizes, origin and display switch) and the Setup Photoplotter dialog
// (SetupPhotoplotterDlg: the photoplot format of output slot 0); both record
// their changes as macro commands.
#include <cstdio>
#include <string>

#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "frame/plat_all.h"
#include "model/model.h"
#include "photoplot/photoplot.h"

namespace {

using plat::HWND;

constexpr int kPpsView = 1005, kPpsSize = 1004, kPpsUnit = 1009, kPpsOk = 1998, kPpsCancel = 1999;
// origin codes 1 lower left, 2 upper left, 3 centre, 4 upper right, 5 lower right
constexpr int kPpsOriginIds[6] = {0, 1018, 1015, 1017, 1016, 1019};
constexpr int kPpsFormats = 1006, kPpsOptions = 1012;
// This is both the position of Barco in the format list and the format code sent with the set
// command, so the two must stay in step.
constexpr int kPpsBarco = 3;
// Slots 0 to 4 are written, so filmbox_sizes needs at least this many rows of width, height and
// origin.
constexpr int kPpsHistory = 5;
constexpr int kPpsResolution = 10000;  // four decimals
constexpr int kPpsSetFilmbox = 10090, kPpsSetOrigin = 10400, kPpsSetFormat = 10187;

// the history entry a full history overwrites next, for the program run
int g_pps_turn = 0;

// the film box dialog's unit: millimetres with a metric display, else inches
int pps_unit(AppState* app) { return app->settings->unit_system == 1 ? 1 : 2; }

// Drops trailing zeros and then a bare decimal point: "12.5000" becomes "12.5" and "3.0000"
// becomes "3".
std::string pps_trim(std::string number)
{
    // Without this early return a whole number would lose real digits, "100" turning into "1".
    if (number.find('.') == std::string::npos)
        return number;
    while (!number.empty() && number.back() == '0')
        number.pop_back();
    if (!number.empty() && number.back() == '.')
        number.pop_back();
    return number;
}

// Splits the pair at its colon and trims each half by itself, so "12.5000:8.0000" reads "12.5:8".
// Text without a colon is returned as formatted.
std::string pps_size_text(AppState* app, std::int32_t x, std::int32_t y)
{
    std::string xy = unit_format_xy(x, y, pps_unit(app), kPpsResolution);
    size_t colon = xy.find(':');
    if (colon == std::string::npos)
        return xy;
    return pps_trim(xy.substr(0, colon)) + ":" + pps_trim(xy.substr(colon + 1));
}

// Sets all five buttons explicitly, which keeps them exclusive. A code outside 1 to 5 clears them
// all.
void pps_origin_radio(HWND dlg, int code)
{
    for (int c = 1; c <= 5; ++c)
        plat::CheckDlgButton(dlg, kPpsOriginIds[c], c == code ? 1 : 0);
}

// Returns the origin code of the first checked button, or the fallback when none is checked.
int pps_origin_checked(HWND dlg, int fallback)
{
    for (int c = 1; c <= 5; ++c)
        if (plat::IsDlgButtonChecked(dlg, kPpsOriginIds[c]))
            return c;
    return fallback;
}

// Text beyond 127 characters is cut off to leave room for the terminator.
std::string pps_text(HWND dlg, int id)
{
    char text[128] = "";
    plat::GetDlgItemText(dlg, id, text, int(sizeof text));
    return text;
}

void pps_filmbox_init(AppState* app, HWND dlg)
{
    Settings* s = app->settings;
    ui_window_center(dlg);
    plat::CheckDlgButton(dlg, kPpsView, s->view_options[app->current_editor].film_box ? 1 : 0);
    plat::SetDlgItemText(dlg, kPpsUnit, pps_unit(app) == 1 ? "mm" : "inch");
    // The box is stored as left, top, right, bottom with y growing upwards, hence top minus
    // bottom: {0, 800, 1000, 0} gives a width of 1000 and a height of 800.
    const std::int32_t w = s->film_box[2] - s->film_box[0], h = s->film_box[1] - s->film_box[3];
    // An empty history is seeded with the current size, so the list has an entry to select.
    if (s->filmbox_count == 0)
        filmbox_history_add(app, w, h, s->output.filmbox_origin);
    int selected = -1;
    for (int i = 0; i < s->filmbox_count; ++i) {
        const std::int32_t* e = s->filmbox_sizes[i];
        std::string line = pps_size_text(app, e[0], e[1]);
        // Entries are added in history order because the selection handler uses the combo index
        // directly as a row of filmbox_sizes. A sorting combo box would break that match.
        plat::SendDlgItemMessage(dlg, kPpsSize, plat::CB_ADDSTRING, 0, reinterpret_cast<plat::LPARAM>(line.c_str()));
        if (e[0] == w && e[1] == h && selected < 0)
            selected = i;
    }
    if (selected >= 0)
        plat::SendDlgItemMessage(dlg, kPpsSize, plat::CB_SETCURSEL, plat::WPARAM(selected), 0);
    pps_origin_radio(dlg, s->output.filmbox_origin);
    // The low word is the start and the high word the end; 0xFFFF acts as -1, which selects the
    // whole edit text so that typing replaces it.
    plat::SendDlgItemMessage(dlg, kPpsSize, plat::CB_SETEDITSEL, 0, plat::MAKELPARAM(0, 0xFFFF));
    plat::SetFocus(plat::GetDlgItem(dlg, kPpsSize));
}

// Applies size, origin and display switch independently: text that is empty or does not parse
// leaves the size alone, while the other two still take effect.
void pps_filmbox_ok(AppState* app, HWND dlg)
{
    Settings* s = app->settings;
    const int origin = pps_origin_checked(dlg, s->output.filmbox_origin);
    std::string text = pps_text(dlg, kPpsSize);
    std::int32_t x = 0, y = 0;
    const bool sized = !text.empty() && unit_parse_pair_to_db(text.c_str(), &x, &y, pps_unit(app));
    // The command takes the height before the width, the reverse of filmbox_history_add.
    if (sized)
        cmd_macro_post(app, kPpsSetFilmbox, 0, y, x, 0, 0, nullptr);
    if (origin != s->output.filmbox_origin)
        cmd_macro_post(app, kPpsSetOrigin, origin, 0, 0, 0, 0, nullptr);
    // the size's entry takes the chosen origin
    if (sized)
        filmbox_history_add(app, x, y, origin);
    const int view = plat::IsDlgButtonChecked(dlg, kPpsView) ? 1 : 0;
    // The view command is passed no target state, so it runs only when the check box differs from
    // the current setting.
    if (view != (s->view_options[app->current_editor].film_box ? 1 : 0))
        cmd_view_filmbox(app, 0, 0, 0);
}

plat::LRESULT pps_filmbox_proc(HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    AppState* app = app_state_current();
    if (!app || !app->settings)
        return 0;
    if (msg == plat::WM_INITDIALOG) {
        pps_filmbox_init(app, dlg);
        return 0;  // the focus is set
    }
    if (msg != plat::WM_COMMAND)
        return 0;
    // WM_COMMAND packs the control id in the low word and the notification code in the high word.
    const int id = int(wp & 0xFFFF), code = int((wp >> 16) & 0xFFFF);
    Settings* s = app->settings;
    if (id == kPpsSize && code == plat::CBN_SELCHANGE) {
        // The index is -1 when nothing is selected. A valid pick brings back the origin remembered
        // with that size, but just in the buttons; settings change on OK.
        int i = int(plat::SendDlgItemMessage(dlg, kPpsSize, plat::CB_GETCURSEL, 0, 0));
        if (i >= 0 && i < s->filmbox_count)
            pps_origin_radio(dlg, s->filmbox_sizes[i][2]);
    } else if (id == kPpsSize && code == plat::CBN_KILLFOCUS) {
        // Rewrites a typed size in the standard form when the field loses focus. Text that does
        // not parse stays as typed.
        std::string text = pps_text(dlg, kPpsSize);
        std::int32_t x = 0, y = 0;
        if (!text.empty() && unit_parse_pair_to_db(text.c_str(), &x, &y, pps_unit(app)))
            plat::SetDlgItemText(dlg, kPpsSize, pps_size_text(app, x, y).c_str());
    } else if (id >= 1015 && id <= 1019) {
        // The ids do not follow the order of the codes, so the table is searched: id 1015 gives
        // code 2, id 1018 code 1.
        for (int c = 1; c <= 5; ++c)
            if (kPpsOriginIds[c] == id)
                pps_origin_radio(dlg, c);
    } else if (id == kPpsView) {
        // The box is flipped by hand, which relies on a check box that does not toggle itself; an
        // automatic one would be flipped back here.
        plat::CheckDlgButton(dlg, kPpsView, plat::IsDlgButtonChecked(dlg, kPpsView) ? 0 : 1);
    } else if (id == kPpsOk) {
        pps_filmbox_ok(app, dlg);
        plat::EndDialog(dlg, 1);
    } else if (id == kPpsCancel || id == plat::IDCANCEL) {
        plat::EndDialog(dlg, 0);
    } else {
        return 0;
    }
    return 1;
}

// Disables the options button for Barco. With no selection the index is -1 and the button stays
// enabled.
void pps_plotter_options_state(HWND dlg)
{
    int i = int(plat::SendDlgItemMessage(dlg, kPpsFormats, plat::LB_GETCURSEL, 0, 0));
    plat::EnableWindow(plat::GetDlgItem(dlg, kPpsOptions), i != kPpsBarco ? 1 : 0);
}

// Posts the list index as the format code and closes the dialog. Without a selection it returns 0
// and the dialog stays open.
int pps_plotter_ok(AppState* app, HWND dlg)
{
    int i = int(plat::SendDlgItemMessage(dlg, kPpsFormats, plat::LB_GETCURSEL, 0, 0));
    if (i < 0)
        return 0;
    cmd_macro_post(app, kPpsSetFormat, 0, i, 0, 0, 0, nullptr);
    app_mark_modified(app);
    plat::EndDialog(dlg, 1);
    return 1;
}

plat::LRESULT pps_plotter_proc(HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    AppState* app = app_state_current();
    if (!app || !app->settings)
        return 0;
    if (msg == plat::WM_INITDIALOG) {
        ui_window_center(dlg);
        // The order of the names defines the format codes 0 to 3, so new names must not shift the
        // existing ones.
        static const char* const kNames[] = {"RS274", "RS274-X", "Fire 9XXX", "Barco"};
        for (const char* name : kNames)
            plat::SendDlgItemMessage(dlg, kPpsFormats, plat::LB_ADDSTRING, 0, reinterpret_cast<plat::LPARAM>(name));
        int type = app->settings->formats.type[0];
        // An unknown stored format leaves the list unselected instead of showing a wrong one.
        if (type >= 0 && type <= kPpsBarco)
            plat::SendDlgItemMessage(dlg, kPpsFormats, plat::LB_SETCURSEL, plat::WPARAM(type), 0);
        // Must follow the selection above, since it reads the selected index back from the list.
        pps_plotter_options_state(dlg);
        return 1;
    }
    if (msg != plat::WM_COMMAND)
        return 0;
    const int id = int(wp & 0xFFFF), code = int((wp >> 16) & 0xFFFF);
    if (id == kPpsFormats && code == plat::LBN_SELCHANGE) {
        pps_plotter_options_state(dlg);
    } else if (id == kPpsFormats && code == plat::LBN_DBLCLK) {
        pps_plotter_ok(app, dlg);
    } else if (id == kPpsOptions) {
        ui_plotter_setup_dialog(app, dlg);
    } else if (id == kPpsOk) {
        pps_plotter_ok(app, dlg);
    } else if (id == kPpsCancel || id == plat::IDCANCEL) {
        plat::EndDialog(dlg, 0);
    } else {
        return 0;
    }
    return 1;
}

// Runs either dialog modally and marks the current command done afterwards. The result is 1 for
// both OK and Cancel; 0 means there was no application state or settings.
int pps_run(AppState* app, const char* name, plat::DLGPROC proc)
{
    if (!app || !app->settings)
        return 0;
    plat::HINSTANCE instance = app->window ? app->window->instance : nullptr;
    HWND owner = app->window ? app->window->main : nullptr;
    ui_dialog_modal(instance, name, owner, proc);
    if (app->command)
        app->command->done = 1;
    return 1;
}

}  // namespace

// Records a size with its origin. Sizes are unique by width and height: a known size keeps its
// slot and just takes the new origin.
void filmbox_history_add(AppState* app, std::int32_t width, std::int32_t height, int origin)
{
    Settings* s = app->settings;
    // A count outside 0 to 5 would index past the table, so the history restarts empty.
    if (s->filmbox_count < 0 || s->filmbox_count > kPpsHistory)
        s->filmbox_count = 0;
    for (int i = 0; i < s->filmbox_count; ++i) {
        std::int32_t* e = s->filmbox_sizes[i];
        if (e[0] == width && e[1] == height) {
            e[2] = origin;
            return;
        }
    }
    int slot = s->filmbox_count;
    if (slot < kPpsHistory) {
        ++s->filmbox_count;
    } else {
        // A full history is overwritten in rotation: the sixth distinct size goes to slot 0, the
        // seventh to slot 1, and after slot 4 the turn returns to 0.
        slot = g_pps_turn;
        g_pps_turn = (g_pps_turn + 1) % kPpsHistory;
    }
    s->filmbox_sizes[slot][0] = width;
    s->filmbox_sizes[slot][1] = height;
    s->filmbox_sizes[slot][2] = origin;
}

// The turn lives outside Settings, so replacing the settings does not restart it; this makes the
// next overwrite begin at slot 0.
void filmbox_history_reset_turn() { g_pps_turn = 0; }

int cmd_panel_file_setup_film_box(AppState* app) { return pps_run(app, "FilmboxDlg", pps_filmbox_proc); }

int cmd_file_setup_photoplotter(AppState* app) { return pps_run(app, "SetupPhotoplotterDlg", pps_plotter_proc); }
