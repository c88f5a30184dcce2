// The view dialogs of fixtures and test points: "Visibility" for both
// fixtures and the test point sides (TFVIEWALL_DLG), one fixture's view
// settings (TFVIEW_DLG), and the test point colour and marker size
// (TEST_POINT_COLOR_DLG, TEST_POINT_SIZE_DLG). They edit copies and hand
// every value over through macro commands.
#include <cstdlib>
#include <string>

#include "display/display.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "plat/gdi.h"
#include "plat/msgbox.h"
#include "plat/plat.h"
#include "testfix/testfix.h"

namespace {

// macro commands
constexpr int kVdSetTopTpShown = 10582;
// The five visibility commands take the new state, 1 or 0, as their first argument.
constexpr int kVdSetBottomTpShown = 10583;
constexpr int kVdSetThruTpShown = 10584;
constexpr int kVdSetTopTf = 10648;
constexpr int kVdSetBottomTf = 10649;
constexpr int kVdTpSetColor = 10532;
constexpr int kVdTpSetSize = 10533;
// the grid-point marker size the view settings fall back on (6 mils)
constexpr std::int32_t kVdGridSize = 76200;
// sizes typed into the fields: above 0 and at most this, in the current unit
constexpr double kVdMaxSize = 100.0;

// A colour swatch of a dialog: the control, the chooser's title, the copy.
struct VdSwatch {
    int id;
    const char* title;
    // A palette index, not an RGB value; clr_palette_color turns it into one for painting.
    int colour;
};

// what the open dialogs work on
struct VdState {
    // One state serves all the dialogs, so the pointers must be set before a dialog opens, as its
    // initialisation reads them. The view settings can open on top of the visibility dialog
    // because both store the same app.
    AppState* app = nullptr;
    Fixture* fixture = nullptr;   // TFVIEW_DLG's
    FixtureRule* rule = nullptr;  // the colour and size dialogs'
    // The order is fixed: slot k shows view word k and is posted with kVdColourCommands[k].
    VdSwatch view_swatches[3] = {{kTfVwGridSwatch, "Colors For Grid Points", 0},
                                 {kTfVwProbeSwatch, "Colors For Test Probes", 0},
                                 {kTfVwToolSwatch, "Colors For Stiffeners", 0}};
    // Slot side - 1 belongs to test point side 1, 2 or 3, that is top, bottom and thru.
    VdSwatch tp_swatches[3] = {{kTpClTop, "Colors For Test Points", 0},
                               {kTpClBottom, "Colors For Test Points", 0},
                               {kTpClThru, "Colors For Test Points", 0}};
    // The last accepted size in database units, not the text in the field.
    std::int32_t tp_size = 0;
} vd;

bool vd_checked(plat::HWND dlg, int id) { return plat::IsDlgButtonChecked(dlg, id) == plat::BST_CHECKED; }

// Gives exactly 1 or 0, as the macro commands carry it.
int vd_flag(plat::HWND dlg, int id) { return vd_checked(dlg, id) ? 1 : 0; }

void vd_check(plat::HWND dlg, int id, bool on)
{
    plat::CheckDlgButton(dlg, id, on ? plat::BST_CHECKED : plat::BST_UNCHECKED);
}

std::string vd_text(plat::HWND dlg, int id)
{
    // At most 127 characters of the field are taken.
    char text[128] = "";
    plat::GetDlgItemText(dlg, id, text, sizeof text);
    return text;
}

// a typed size in the current unit: above 0 and at most 100
bool vd_size_ok(const std::string& text)
{
    // Text without a leading number converts to 0 and is refused, while anything after a number is
    // ignored, so "12abc" counts as 12. The limit applies to the typed number whatever the unit:
    // 100 passes and 100.5 does not.
    const double v = std::strtod(text.c_str(), nullptr);
    return v > 0.0 && v <= kVdMaxSize;
}

// the swatch's window rectangle in the dialog's client coordinates
plat::RECT vd_swatch_rect(plat::HWND dlg, int id)
{
    plat::RECT r{};
    // GetWindowRect answers in screen coordinates, but the dialog's device context and its mouse
    // messages use client ones. Painting and hit testing both rely on the converted rectangle.
    plat::GetWindowRect(plat::GetDlgItem(dlg, id), &r);
    plat::POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    plat::MapWindowPoints(nullptr, dlg, corners, 2);
    return plat::RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void vd_paint_swatches(plat::HWND dlg, const VdSwatch* swatches, int count)
{
    // Draws straight onto the dialog, outside the regular paint cycle, so it can be called right
    // after a colour changes.
    plat::HDC dc = plat::GetDC(dlg);
    if (!dc)
        return;
    for (int k = 0; k < count; ++k) {
        const plat::RECT r = vd_swatch_rect(dlg, swatches[k].id);
        // A brush is made for each swatch and must be deleted after use, just as the device
        // context must be released, or GDI objects would leak.
        plat::HBRUSH brush = plat::CreateSolidBrush(clr_palette_color(swatches[k].colour));
        plat::FillRect(dc, &r, brush);
        plat::DeleteObject(brush);
    }
    plat::ReleaseDC(dlg, dc);
}

// A left-button release inside a swatch opens the palette chooser; a chosen
// colour replaces the swatch's copy, Cancel keeps it.
void vd_swatch_click(plat::HWND dlg, plat::LPARAM lp, VdSwatch* swatches, int count)
{
    // The mouse position is packed as two 16-bit halves. The casts to short keep the sign, so
    // 0xFFFF becomes -1 instead of 65535.
    const plat::POINT at{short(plat::LOWORD(lp)), short(plat::HIWORD(lp))};
    for (int k = 0; k < count; ++k) {
        const plat::RECT r = vd_swatch_rect(dlg, swatches[k].id);
        if (!plat::PtInRect(&r, at))
            continue;
        const int colour = clr_pick_dialog_plain(vd.app, dlg, nullptr, swatches[k].title);
        // Index 0 is a valid colour; only a negative result means that nothing was chosen.
        if (colour >= 0) {
            swatches[k].colour = colour;
            vd_paint_swatches(dlg, swatches, count);
        }
        // At most one swatch answers a click, so the search ends at the first hit.
        return;
    }
}

// ---- TFVIEW_DLG ---------------------------------------------------------------------------

// the check boxes and the view words they show and post, in posting order
struct VdFlag {
    int id;
    // Index of the setting for tf_view_word. This table covers words 5 to 11; words 0 to 2 are the
    // colours, 3 the grid marker size and 4 the fixture's visibility.
    int word;
    int command;
};
// Each row ties a box to the word it shows and the command it posts: the plates box shows word 5
// and goes out as 10653.
const VdFlag kVdFlags[] = {
    {kTfVwCircles, 11, 10650},    {kTfVwCenterLine, 10, 10651}, {kTfVwStiffeners, 9, 10652},
    {kTfVwPlates, 5, 10653},      {kTfVwGrids, 6, 10654},       {kTfVwProbes, 7, 10655},
    {kTfVwViolations, 8, 10656},
};
// the colour commands, in swatch order
const int kVdColourCommands[3] = {10657, 10658, 10659};
constexpr int kVdGridSizeCommand = 10660;

void vd_view_init(plat::HWND dlg)
{
    // The settings are only read here. Changes stay in the controls and swatch copies until OK, so
    // Cancel has nothing to restore.
    const FixtureView* view = &vd.fixture->view;
    // Side 2 is the bottom fixture; any other side gets the top title.
    plat::SetWindowText(dlg, vd.fixture->side == 2 ? "Bottom Fixture View Settings" : "Top Fixture View Settings");
    for (const VdFlag& f : kVdFlags)
        vd_check(dlg, f.id, tf_view_word(view, f.word) != 0);
    // The size is stored in database units and shown in the current one, the same unit vd_view_ok
    // parses it in.
    plat::SetDlgItemText(dlg, kTfVwSize, unit_format_db_cur(vd.app, tf_view_word(view, 3)));
    plat::SetDlgItemText(dlg, kTfVwUnit, unit_name_cur(vd.app));
    for (int k = 0; k < 3; ++k)
        vd.view_swatches[k].colour = tf_view_word(view, k);
}

// Posts every setting whether changed or not, eleven commands in all: seven flags, three colours
// and the grid size. Each carries the fixture's side first, so the command itself says which
// fixture it is for.
void vd_view_ok(plat::HWND dlg)
{
    AppState* app = vd.app;
    const int side = vd.fixture->side;
    for (const VdFlag& f : kVdFlags)
        cmd_macro_post(app, f.command, side, vd_flag(dlg, f.id), 0, 0, 0, "");
    for (int k = 0; k < 3; ++k)
        cmd_macro_post(app, kVdColourCommands[k], side, vd.view_swatches[k].colour, 0, 0, 0, "");
    cmd_macro_post(app, kVdGridSizeCommand, side, unit_parse_to_db_cur(app, vd_text(dlg, kTfVwSize).c_str()), 0, 0,
                   0, "");
    plat::EndDialog(dlg, 1);
}

plat::LRESULT vd_view_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM lp)
{
    switch (msg) {
    case plat::WM_INITDIALOG:
        ui_window_center(dlg);
        vd_view_init(dlg);
        vd_paint_swatches(dlg, vd.view_swatches, 3);
        return 1;
    case plat::WM_PAINT:
        // The swatches are drawn through GetDC, which does not validate the window. Returning 0
        // leaves the message to the default dialog handling, which does.
        vd_paint_swatches(dlg, vd.view_swatches, 3);
        return 0;
    case plat::WM_LBUTTONUP:
        vd_swatch_click(dlg, lp, vd.view_swatches, 3);
        return 1;
    case plat::WM_COMMAND: {
        const int id = plat::LOWORD(wp);
        // The size is checked when the focus leaves the field. A refused value is replaced by the
        // default marker size, not by the former one, and the focus returns to the field.
        if (id == kTfVwSize && plat::HIWORD(wp) == plat::EN_KILLFOCUS) {
            if (!vd_size_ok(vd_text(dlg, id))) {
                plat::MessageBeep(0);
                plat::SetDlgItemText(dlg, id, unit_format_db_cur(vd.app, kVdGridSize));
                plat::SetFocus(plat::GetDlgItem(dlg, id));
            }
        } else if (id == kTfVwOk) {
            vd_view_ok(dlg);
        } else if (id == kTfVwCancel || id == plat::IDCANCEL) {
            plat::EndDialog(dlg, 0);
        }
        return 1;
    }
    default:
        return 0;
    }
}

// ---- TFVIEWALL_DLG ------------------------------------------------------------------------

// A fixture's "Visible" box: switched on it also shows the test points of
// its side and the thru ones; switched off it hides its side's points, and
// the thru ones too when the other fixture is hidden as well.
void vd_all_toggle(plat::HWND dlg, int shown, int side_points, int other_shown)
{
    // The box is read as it stood before the click and then set to the opposite here, so it must
    // not be one that switches itself.
    if (!vd_checked(dlg, shown)) {
        vd_check(dlg, shown, true);
        vd_check(dlg, side_points, true);
        vd_check(dlg, kTfVaTpThru, true);
        return;
    }
    vd_check(dlg, shown, false);
    vd_check(dlg, side_points, false);
    // The thru points belong to both fixtures. With both shown, hiding the top one leaves them on;
    // hiding the bottom one after it turns them off.
    if (!vd_checked(dlg, other_shown))
        vd_check(dlg, kTfVaTpThru, false);
}

void vd_all_close(plat::HWND dlg)
{
    AppState* app = vd.app;
    const int posts[][2] = {{kVdSetTopTf, kTfVaTopShown},          {kVdSetBottomTf, kTfVaBottomShown},
                            {kVdSetTopTpShown, kTfVaTpTop},       {kVdSetBottomTpShown, kTfVaTpBottom},
                            {kVdSetThruTpShown, kTfVaTpThru}};
    // The states of both fixtures go out first and the three test point states after them, all
    // read from the boxes at this moment.
    for (const auto& p : posts)
        cmd_macro_post(app, p[0], vd_flag(dlg, p[1]), 0, 0, 0, 0, "");
    plat::EndDialog(dlg, 1);
}

plat::LRESULT vd_all_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    AppState* app = vd.app;
    switch (msg) {
    case plat::WM_INITDIALOG:
        ui_window_center(dlg);
        // View word 4 holds the fixture's visibility.
        vd_check(dlg, kTfVaTopShown, tf_view_word(tf_fixture_view(tf_top_fixture(app)), 4) != 0);
        vd_check(dlg, kTfVaBottomShown, tf_view_word(tf_fixture_view(tf_bottom_fixture(app)), 4) != 0);
        vd_check(dlg, kTfVaTpTop, view_tp_top_visible(app) != 0);
        vd_check(dlg, kTfVaTpBottom, view_tp_bottom_visible(app) != 0);
        vd_check(dlg, kTfVaTpThru, view_tp_thru_visible(app) != 0);
        return 1;
    case plat::WM_COMMAND:
        // The test point boxes have no case of their own, since their state is read only when the
        // dialog closes.
        switch (plat::LOWORD(wp)) {
        case kTfVaTopShown:
            vd_all_toggle(dlg, kTfVaTopShown, kTfVaTpTop, kTfVaBottomShown);
            return 1;
        case kTfVaBottomShown:
            vd_all_toggle(dlg, kTfVaBottomShown, kTfVaTpBottom, kTfVaTopShown);
            return 1;
        case kTfVaTopSettings:
            // Runs modally over this dialog, and its OK posts its commands at once, independent of
            // how this dialog ends. The size and colour dialogs below do the same.
            tf_view_dialog(app, dlg, tf_top_fixture(app));
            return 1;
        case kTfVaBottomSettings:
            tf_view_dialog(app, dlg, tf_bottom_fixture(app));
            return 1;
        case kTfVaTpSize:
            tp_size_cmd(app, tf_rule_of(app));
            return 1;
        case kTfVaTpColor:
            tp_color_cmd(app, tf_rule_of(app));
            return 1;
        case kTfVaClose:
            vd_all_close(dlg);
            return 1;
        default:
            return 1;
        }
    default:
        return 0;
    }
}

// ---- TEST_POINT_COLOR_DLG and TEST_POINT_SIZE_DLG -----------------------------------------

plat::LRESULT vd_color_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM lp)
{
    switch (msg) {
    case plat::WM_INITDIALOG:
        ui_window_center(dlg);
        // Fills the copies from the rule before the first painting, which would otherwise show the
        // colours left from an earlier use.
        for (int side = 1; side <= 3; ++side)
            vd.tp_swatches[side - 1].colour = tf_rule_tp_color(vd.rule, side);
        vd_paint_swatches(dlg, vd.tp_swatches, 3);
        return 1;
    case plat::WM_PAINT:
        vd_paint_swatches(dlg, vd.tp_swatches, 3);
        return 0;
    case plat::WM_LBUTTONUP:
        vd_swatch_click(dlg, lp, vd.tp_swatches, 3);
        return 1;
    case plat::WM_COMMAND:
        switch (plat::LOWORD(wp)) {
        case kTpClOk:
            // All three colours travel in one command, in the order top, bottom, thru.
            cmd_macro_post(vd.app, kVdTpSetColor, vd.tp_swatches[0].colour, vd.tp_swatches[1].colour,
                           vd.tp_swatches[2].colour, 0, 0, "");
            plat::EndDialog(dlg, 1);
            return 1;
        case kTpClCancel:
        case plat::IDCANCEL:
            plat::EndDialog(dlg, 0);
            return 1;
        default:
            return 1;
        }
    default:
        return 0;
    }
}

// Keeps the accepted size apart from the text: a valid entry is stored when the focus leaves the
// field, and a refused one is replaced by the last accepted size.
plat::LRESULT vd_size_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    switch (msg) {
    case plat::WM_INITDIALOG:
        ui_window_center(dlg);
        vd.tp_size = tf_rule_tp_size(vd.rule);
        plat::SetDlgItemText(dlg, kTpSzSize, unit_format_db_cur(vd.app, vd.tp_size));
        plat::SetDlgItemText(dlg, kTpSzUnit, unit_name_cur(vd.app));
        return 1;
    case plat::WM_COMMAND: {
        const int id = plat::LOWORD(wp);
        if (id == kTpSzSize && plat::HIWORD(wp) == plat::EN_KILLFOCUS) {
            const std::string text = vd_text(dlg, id);
            if (vd_size_ok(text)) {
                vd.tp_size = unit_parse_to_db_cur(vd.app, text.c_str());
            } else {
                plat::MessageBeep(0);
                plat::SetDlgItemText(dlg, id, unit_format_db_cur(vd.app, vd.tp_size));
                plat::SetFocus(plat::GetDlgItem(dlg, id));
            }
        } else if (id == plat::IDOK) {
            // Enter arrives as IDOK and only moves the focus on. Leaving the size field that way
            // runs its check, and the dialog stays open.
            plat::SetFocus(plat::GetNextDlgTabItem(dlg, plat::GetFocus(), 0));
        } else if (id == kTpSzOk) {
            // Posts the stored size, not the text. Clicking the button takes the focus from the
            // field first, so a valid entry has already been stored.
            cmd_macro_post(vd.app, kVdTpSetSize, vd.tp_size, 0, 0, 0, 0, "");
            plat::EndDialog(dlg, 1);
        } else if (id == kTpSzCancel || id == plat::IDCANCEL) {
            plat::EndDialog(dlg, 0);
        }
        return 1;
    }
    default:
        return 0;
    }
}

// Without a main window the dialog opens with no owner.
plat::HWND vd_owner(AppState* app) { return app && app->window ? app->window->main : nullptr; }

// the colour or size dialog on the rule; the test points redrawn after OK
int vd_tp_dialog(AppState* app, FixtureRule* rule, const char* name, plat::DLGPROC proc)
{
    if (!app || !rule)
        return 0;
    // Must be set before the dialog is created, because its initialisation already reads the rule
    // and the app.
    vd.app = app;
    vd.rule = rule;
    // Only OK ends with 1. Cancel and a dialog that cannot be created both return 0 and skip the
    // redraw.
    if (plat::DialogBoxParam(nullptr, name, vd_owner(app), proc, 0) != 1)
        return 0;
    // By now the dialog procedure has posted the new colours or size, so the redraw comes after
    // the command.
    draw_test_points_mode(app, dsn_test_point_record(app), 0);
    return 1;
}

}  // namespace

int tf_view_all_dialog(AppState* app)
{
    if (!app)
        return 0;
    vd.app = app;
    // A creation failure, -1, is folded into 0 like a cancelled dialog.
    return plat::DialogBoxParam(nullptr, "TFVIEWALL_DLG", vd_owner(app), vd_all_proc, 0) == 1 ? 1 : 0;
}

// The caller names the owner, so the dialog can belong to the visibility dialog as well as to
// another window. The fixture must outlive the dialog, since OK reads its side.
int tf_view_dialog(AppState* app, plat::HWND owner, Fixture* fixture)
{
    if (!app || !fixture)
        return 0;
    vd.app = app;
    vd.fixture = fixture;
    return plat::DialogBoxParam(nullptr, "TFVIEW_DLG", owner, vd_view_proc, 0) == 1 ? 1 : 0;
}

int tp_color_cmd(AppState* app, FixtureRule* rule)
{
    return vd_tp_dialog(app, rule, "TEST_POINT_COLOR_DLG", vd_color_proc);
}

int tp_size_cmd(AppState* app, FixtureRule* rule)
{
    return vd_tp_dialog(app, rule, "TEST_POINT_SIZE_DLG", vd_size_proc);
}

int cmd_fped_file_test_point_attribs_colors(AppState* app) { return tp_color_cmd(app, tf_rule_of(app)); }

int cmd_fped_file_test_point_attribs_size(AppState* app) { return tp_size_cmd(app, tf_rule_of(app)); }
