// Utilities > Teardrop (command 648) and its selection form (641): the
// TEARDROP_DLG parameters, the pad window selection that leaves out pads
// teardrops cannot take, and the run on the selected pads with its report.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/plat.h"
#include "tools/cln_padwindow.h"
#include "tools/tools.h"

namespace {

// The three radio button ids must stay consecutive: CheckRadioButton treats kTdcLine to kTdcDelete
// as one range, and the id itself is what g_tdc.choice stores.
constexpr int kTdcLine = 1000, kTdcPad = 1001, kTdcDelete = 1002;
constexpr int kTdcMultipleLabel = 1005, kTdcMultiple = 1006, kTdcDrc = 1008;
constexpr int kTdcTrackTrack = 1010, kTdcTrackPad = 1012, kTdcPadPad = 1014;
constexpr int kTdcUnits[3] = {1015, 1016, 1017};
constexpr int kTdcPictureTeardrop = 100, kTdcPictureSnowman = 101;
constexpr int kTdcOk = 1998, kTdcCancel = 1999;
constexpr int kTdcMcSet = 10331;

// the dialog's values for the program run
struct TdcDialogValues {
    // A radio button id and not a run mode; tdc_ok translates it. The values outlive the dialog,
    // so the next opening starts from them.
    int choice = kTdcLine;
    double multiple = 1.0;
    int drc = 1;
};
TdcDialogValues g_tdc;

// These vectors own the entries that tdc_chain links together. They change only at a start event,
// since the links point into their storage.
std::vector<PadWindowExclude> g_tdc_dcodes;
std::vector<PadWindowExclude> g_tdc_layers;

const PadWindowExclude* tdc_chain(std::vector<PadWindowExclude>& list)
{
    // The links are set again on each call because a growing vector moves its entries. Two entries
    // give first, second, null; an empty list gives null instead of a pointer.
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i].next = i + 1 < list.size() ? &list[i + 1] : nullptr;
    return list.empty() ? nullptr : list.data();
}

// D-codes whose aperture is not round, square or rectangular; layers not of
// the types teardrops are made on
void tdc_exclusions(AppState* app)
{
    g_tdc_dcodes.clear();
    g_tdc_layers.clear();
    for (int i = 0; apt_table_valid_index(app->apertures, i); ++i) {
        Aperture* a = apt_table_get(app->apertures, i);
        const int type = a ? apt_type(a) : 0;
        // entries without an aperture (type 0) are not listed
        if (type != 0 && type != 1 && type != 2 && type != 3)
            g_tdc_dcodes.push_back(PadWindowExclude{apt_dcode_of_index(i), nullptr});
    }
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        const int t = lyr_type(l);
        // This is the same set of types as tdr_layer_taken tests for the run. Change both
        // together, or the selection and the run would disagree about the layers.
        if (t != 4 && t != 0 && t != 3 && t != 2 && t != 14 && t != 1)
            g_tdc_layers.push_back(PadWindowExclude{l->number, nullptr});
    }
}

int tdc_window(AppState* app, int x, int y, int event)
{
    // The lists are built once per command, at its start; later events reuse them, so an aperture
    // changed in between is not noticed until the next start.
    if (event == kEventStart)
        tdc_exclusions(app);
    return pad_window_select(app, x, y, event, "[TEARDROP:", tdc_chain(g_tdc_dcodes), tdc_chain(g_tdc_layers));
}

// ---- TEARDROP_DLG --------------------------------------------------------------------------

const char* tdc_unit_label(AppState* app)
{
    switch (app->settings->unit_system) {
    case 0: return "mils";
    case 1: return "mm";
    default: return unit_name_cur(app);
    }
}

void tdc_enable(plat::HWND dlg)
{
    const bool line = g_tdc.choice == kTdcLine;
    for (int id : {kTdcMultipleLabel, kTdcMultiple})
        plat::EnableWindow(plat::GetDlgItem(dlg, id), line);
    // The range spans the three clearance fields 1010, 1012 and 1014 and the ids between them. The
    // unit labels from 1015 on are left as they are.
    for (int id = 1009; id <= 1014; ++id)
        plat::EnableWindow(plat::GetDlgItem(dlg, id), g_tdc.drc != 0);
}

void tdc_show_multiple(plat::HWND dlg)
{
    plat::SetDlgItemText(dlg, kTdcMultiple, unit_format_fixed(g_tdc.multiple, 100));
}

void tdc_init(plat::HWND dlg, AppState* app)
{
    ui_window_center(dlg);
    plat::CheckRadioButton(dlg, kTdcLine, kTdcDelete, g_tdc.choice);
    tdc_show_multiple(dlg);
    plat::CheckDlgButton(dlg, kTdcDrc, g_tdc.drc ? plat::BST_CHECKED : plat::BST_UNCHECKED);
    // The clearances belong to the first DRC pass and not to g_tdc, so a pass is made when the
    // design has none and the fields have something to show.
    DrcPass* pass = drc_pass_first(app);
    if (!pass)
        pass = drc_pass_make_default(app);
    if (pass) {
        plat::SetDlgItemText(dlg, kTdcTrackTrack, unit_format_db_cur_trimmed(app, pass->trk2trk));
        plat::SetDlgItemText(dlg, kTdcTrackPad, unit_format_db_cur_trimmed(app, pass->trk2pad));
        plat::SetDlgItemText(dlg, kTdcPadPad, unit_format_db_cur_trimmed(app, pass->pad2pad));
    }
    for (int id : kTdcUnits)
        plat::SetDlgItemText(dlg, id, tdc_unit_label(app));
    tdc_enable(dlg);
}

void tdc_paint_picture(AppState* app, plat::HWND dlg, plat::HDC dc, int control, const char* name)
{
    if (!app->window)
        return;
    plat::HWND item = plat::GetDlgItem(dlg, control);
    plat::HBITMAP bmp = plat::LoadBitmap(app->window->instance, name);
    if (!item || !bmp) {
        if (bmp)
            plat::DeleteObject(plat::ToObj(bmp));
        return;
    }
    plat::RECT r{};
    // GetWindowRect answers in screen coordinates but dc draws in the dialog's client area, so the
    // corner is converted. r stays unconverted, as only its width and height are used below.
    plat::GetWindowRect(item, &r);
    plat::POINT corner{r.left, r.top};
    plat::ScreenToClient(dlg, &corner);
    plat::HDC mem = plat::CreateCompatibleDC(dc);
    plat::HGDIOBJ old = plat::SelectObject(mem, plat::ToObj(bmp));
    plat::BITMAP info{};
    plat::GetObject(plat::ToObj(bmp), sizeof info, &info);
    // The picture is cut to the control and not scaled: a bitmap 120 wide in a control 100 wide
    // shows its left 100 columns.
    const int w = info.bmWidth < r.right - r.left ? info.bmWidth : r.right - r.left;
    const int h = info.bmHeight < r.bottom - r.top ? info.bmHeight : r.bottom - r.top;
    plat::BitBlt(dc, corner.x, corner.y, w, h, mem, 0, 0, plat::SRCCOPY);
    // The bitmap has to leave the memory DC before it is deleted, because GDI does not delete a
    // bitmap that is still selected. It is loaded anew for each paint, so skipping the delete
    // would leak one each time.
    plat::SelectObject(mem, old);
    plat::DeleteDC(mem);
    plat::DeleteObject(plat::ToObj(bmp));
}

// a clearance field as a non-negative length; false when it is not one
bool tdc_read_clearance(plat::HWND dlg, AppState* app, int id, std::int32_t* out)
{
    char text[40] = "";
    plat::GetDlgItemText(dlg, id, text, sizeof text);
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // end equal to text means that no number was read, as with an empty field. Text after a number
    // is ignored, so "8 mils" reads as 8.
    if (end == text || value < 0) {
        plat::SetFocus(plat::GetDlgItem(dlg, id));
        return false;
    }
    *out = unit_to_db_cur(app, value);
    return true;
}

void tdc_ok(plat::HWND dlg, AppState* app)
{
    char text[40] = "";
    plat::GetDlgItemText(dlg, kTdcMultiple, text, sizeof text);
    double multiple = 0;
    if (std::sscanf(text, "%lf", &multiple) != 1 || multiple < 0.1) {
        plat::MessageBox(dlg, "Line Multiplier Must be Real Number > 0.1", "Data Ignored", plat::MB_OK);
        tdc_show_multiple(dlg);
        ui_edit_select(dlg, kTdcMultiple, 0, -1);
        plat::SetFocus(plat::GetDlgItem(dlg, kTdcMultiple));
        return;
    }
    if (g_tdc.drc) {
        // All three fields are read before the pass is touched, so a bad third field leaves the
        // first two clearances unchanged and the dialog open.
        std::int32_t tt = 0, tp = 0, pp = 0;
        if (!tdc_read_clearance(dlg, app, kTdcTrackTrack, &tt) || !tdc_read_clearance(dlg, app, kTdcTrackPad, &tp) ||
            !tdc_read_clearance(dlg, app, kTdcPadPad, &pp))
            return;
        DrcPass* pass = drc_pass_first(app);
        if (!pass)
            pass = drc_pass_make_default(app);
        if (pass) {
            pass->trk2trk = tt;
            pass->trk2pad = tp;
            drc_pass_set_pad2pad(pass, pp);
        }
    }
    g_tdc.multiple = multiple;
    plat::EndDialog(dlg, 1);
    // td_run takes 2 for lines, 1 for pads and 3 for deleting only. The multiplier travels in
    // hundredths: 1.5 is posted as 150.
    const int mode = g_tdc.choice == kTdcLine ? 2 : g_tdc.choice == kTdcPad ? 1 : 3;
    cmd_macro_post(app, kTdcMcSet, mode, int(multiple * 100.0), g_tdc.drc, 0, 0, nullptr);
}

plat::LRESULT tdc_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    AppState* app = app_state_current();
    switch (msg) {
    case plat::WM_INITDIALOG:
        tdc_init(dlg, app);
        return 1;
    case plat::WM_PAINT: {
        plat::PAINTSTRUCT ps{};
        // BeginPaint and EndPaint must run even when no picture can be drawn; they validate the
        // area, and without them Windows would keep sending WM_PAINT.
        plat::HDC dc = plat::BeginPaint(dlg, &ps);
        tdc_paint_picture(app, dlg, dc, kTdcPictureTeardrop, "TeardropBmp");
        tdc_paint_picture(app, dlg, dc, kTdcPictureSnowman, "SnowmanBmp");
        plat::EndPaint(dlg, &ps);
        return 1;
    }
    case plat::WM_COMMAND:
        switch (plat::LOWORD(wp)) {
        case kTdcLine:
        case kTdcPad:
        case kTdcDelete:
            g_tdc.choice = plat::LOWORD(wp);
            tdc_enable(dlg);
            return 1;
        case kTdcDrc:
            g_tdc.drc = plat::IsDlgButtonChecked(dlg, kTdcDrc) ? 1 : 0;
            tdc_enable(dlg);
            return 1;
        case kTdcOk:
        case plat::IDOK:
            tdc_ok(dlg, app);
            return 1;
        case kTdcCancel:
        case plat::IDCANCEL:
            plat::EndDialog(dlg, 0);
            return 1;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

int tdc_dialog(AppState* app)
{
    // Zero is also the result of Cancel, so td_command ends the command when there is no window to
    // show the dialog in.
    if (!app->window)
        return 0;
    return int(ui_dialog_modal(app->window->instance, "TEARDROP_DLG", app->window->main, tdc_proc));
}

bool tdc_macro_playing(AppState* app) { return app->command && app->command->macro_running; }

}  // namespace

int td_command(AppState* app, int x, int y, int event)
{
    if (!app || !app->command)
        return 0;
    // A playing macro skips the dialog, and the run then uses the values that td_run_mode and its
    // companions hold already.
    if (event == kEventStart && !tdc_macro_playing(app) && tdc_dialog(app) != 1) {
        app->command->done = 1;
        cmd_event(app, x, y, kEventEnd);
        return 0;
    }
    if (tdc_window(app, x, y, event) == kPadWindowRun) {
        // td_run leaves its report open, so this command has to close it. That comes after the
        // selection has ended, since td_report_close may start the text editor on the report.
        td_run(app, td_run_mode(), td_run_multiplier(), td_run_drc());
        pad_window_end(app);
        td_report_close();
    }
    return 1;
}

int td_select_command(AppState* app, int x, int y, int event)
{
    if (!app || !app->command)
        return 0;
    // A macro run during this command leaves its report open, because tdr_macro_run closes it only
    // outside commands 641 and 648. Without an open report the call does nothing.
    if (event == kEventEnd)
        td_report_close();
    if (tdc_window(app, x, y, event) == kPadWindowRun && !tdc_macro_playing(app)) {
        tdc_dialog(app);
        cmd_event(app, x, y, kEventEnd);
    }
    return 1;
}
