// HPGL import: the menu commands Import HPGL and HPGL2 (one driver for
// both), the macro command hpgl_in@ that replays an import asking nothing,
// and the sheet-size and scale dialogs.
#include "cadx/cadx.h"
#include "cadx/hpgl_internal.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/fields.h"
#include "model/import_guard.h"
#include "model/model.h"
#include "plat/plat.h"

#include <cmath>
#include <cstdio>
#include <vector>

using namespace plat;

namespace {

// Runs the HPGL interpreter over a plot file held whole in memory, first as a measuring pass that
// decides whether to refuse it, then as a pass that draws. The menu command only measures: it asks
// for a sheet or scale where the measurements call for one, then posts the macro with the sheet,
// scale and path. The macro handler reads and measures the file again before drawing, so it relies
// on nothing else from the menu command. The dialogs hand back their values through two file-level
// variables, read once the dialog has closed. Both entry points override the output formats while
// a reader is alive and restore them afterwards.
constexpr int kHpglFileKind = 1009;
constexpr int kHpglMacro = 10016;
constexpr int kHpglSizeList = 8001, kHpglScaleEdit = 503;
constexpr int kHpglOk = 1998, kHpglCancel = 1999, kHpglCancelAll = 1992;
// The macro carries the scale factor as an integer, and dividing by this gives the factor back:
// 6350000 means 0.5.
constexpr double kHpglInch = 12700000.0; // database units

// The list row is used directly as the sheet index, so these names must keep the order of the
// table in hpgl_sheet_p2.
const char* const hi_kSheetNames[kHpglSheets] = {"A (11 x 8.5 in)", "B (17 x 11 in)", "C (22 x 17 in)",
                                                 "D (34 x 22 in)", "E (44 x 34 in)"};

// Appends to out without clearing it. An empty file succeeds with no bytes and is refused later
// for holding no commands; a read error returns false but leaves the bytes read so far in out.
bool hi_read_whole(const char* path, std::vector<unsigned char>* out)
{
    std::FILE* f = path && *path ? std::fopen(path, "rb") : nullptr;
    if (!f)
        return false;
    unsigned char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        out->insert(out->end(), buffer, buffer + n);
    // fread returns 0 both at the end and on an error; only ferror tells them apart, and it must
    // be asked before the file is closed.
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// the measuring pass over the data: extents, fit and the set-up seen
void hi_measure(HpglReader* r, AppState* app, const std::vector<unsigned char>& data, int sheet)
{
    // The order matters: init clears the sheet's P2 and the measuring flag, so both are set after
    // it, and the second reset is what copies the sheet's P2 into the working P2. A sheet of -1
    // keeps the default 10922 x 8382, the same as sheet 0.
    hpgl_reader_init(r, app, data.data(), data.size());
    if (sheet >= 0)
        hpgl_sheet_p2(sheet, &r->sheet_p2x, &r->sheet_p2y);
    hpgl_reset(r);
    r->measuring = 1;
    hpgl_run(r);
}

// ---- the dialogs ------------------------------------------------------------------

int hi_g_sheet_choice = 0;

// Ends with 1 for OK, 0 for Cancel or close and 2 for Cancel All. The caller gives up the import
// only on 2; after 0 it goes on with sheet 0.
LRESULT hi_size_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        ui_window_center(dlg);
        for (const char* name : hi_kSheetNames)
            SendDlgItemMessage(dlg, kHpglSizeList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        SendDlgItemMessage(dlg, kHpglSizeList, LB_SETCURSEL, 0, 0);
        return TRUE;
    case WM_CLOSE:
        EndDialog(dlg, 0);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kHpglOk:
        case IDOK: {
            int row = int(SendDlgItemMessage(dlg, kHpglSizeList, LB_GETCURSEL, 0, 0));
            // With no row selected LB_GETCURSEL gives -1, which becomes sheet 0.
            hi_g_sheet_choice = row >= 0 && row < kHpglSheets ? row : 0;
            EndDialog(dlg, 1);
            return TRUE;
        }
        case kHpglCancel:
        case IDCANCEL:
            EndDialog(dlg, 0);
            return TRUE;
        case kHpglCancelAll:
            EndDialog(dlg, 2);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

// Carries the suggested factor into the dialog and the typed one out; 0 means no usable factor.
double hi_g_scale_choice = 0;

LRESULT hi_scale_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        ui_window_center(dlg);
        char text[64];
        std::snprintf(text, sizeof text, "%g", hi_g_scale_choice);
        SetDlgItemText(dlg, kHpglScaleEdit, text);
        return TRUE;
    }
    case WM_CLOSE:
        EndDialog(dlg, 0);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kHpglOk:
        case IDOK: {
            char text[64] = "";
            GetDlgItemText(dlg, kHpglScaleEdit, text, int(sizeof text));
            double v = 0;
            // Text that is no number, zero or negative becomes 0 while the dialog still ends with
            // 1, so the caller has to test the value as well as the answer.
            hi_g_scale_choice = field_parse_real(text, &v) && v > 0 ? v : 0;
            EndDialog(dlg, 1);
            return TRUE;
        }
        case kHpglCancel:
        case IDCANCEL:
            EndDialog(dlg, 0);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

int hi_run_dialog(AppState* app, const char* name, DLGPROC proc)
{
    return int(DialogBoxParam(app->window ? app->window->instance : nullptr, name,
                              app->window ? app->window->main : nullptr, proc, 0));
}

// an input refused: the message names the file, nothing was imported
void hi_refuse(AppState* app, const char* format, const char* path, const char* what = nullptr)
{
    char text[kPathSize + 256];
    std::snprintf(text, sizeof text, format, path, what);
    ui_message_box_style(app, text, "Import HPGL", MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

// What the measuring pass found wrong with the file, said; true when the
// file is refused.
bool hi_unsound(AppState* app, const HpglReader* r, const char* path)
{
    // Several marks can be set at once and the first test that holds picks the message, so a file
    // of another kind is named as such before any damage its bytes also cause.
    if (r->bad_seen) {
        char what[64];
        std::snprintf(what, sizeof what, "0x%02X at offset %zu", unsigned(r->bad_byte), r->bad_at);
        hi_refuse(app, "%s is not an HPGL file: its byte %s is no part of any command; nothing was imported.", path,
                  what);
        return true;
    }
    if (r->known_commands == 0) {
        hi_refuse(app, "%s holds no HPGL commands; nothing was imported.", path);
        return true;
    }
    // A number whose last digit is the file's last byte also counts as cut; a semicolon or line
    // end after it avoids that.
    if (r->cut) {
        hi_refuse(app, "%s ends inside a command: the file is cut short; nothing was imported.", path);
        return true;
    }
    if (r->fault.what[0]) {
        hi_refuse(app, "%s is damaged: %s; nothing was imported.", path, r->fault.what);
        return true;
    }
    if (r->bad_command[0]) {
        char what[64];
        std::snprintf(what, sizeof what, "\"%s\" at line %d", r->bad_command, r->bad_command_line);
        hi_refuse(app, "%s is damaged: %s begins no HPGL command; nothing was imported.", path, what);
        return true;
    }
    return false;
}

// a factor that brings the measured span within the database
double hi_suggested_factor(const HpglReader* r)
{
    // The extents are the unscaled data's, in 1e-5 inch. A span of 10000000 gives 5629921 /
    // 10000000 = 0.5629921, floored to 0.562992; rounding down keeps the scaled span from passing
    // the limit.
    double span = std::fmax(r->ext_xmax - r->ext_xmin, r->ext_ymax - r->ext_ymin);
    if (span <= 0)
        return 1;
    return std::floor(kHpglFitLimit / span * 1e6) / 1e6;
}

} // namespace

int cmd_file_import_hpgl(AppState* app)
{
    ui_feedback_erase(app);
    const char* chosen = ui_file_dialog(app, kHpglFileKind, 0);
    if (app->command)
        app->command->done = 1;
    if (!chosen || !*chosen) {
        ui_feedback_redraw(app);
        return 1;
    }
    char path[kPathSize];
    str_copy_n(path, chosen, sizeof path);
    std::vector<unsigned char> data;
    if (!hi_read_whole(path, &data)) {
        hi_refuse(app, "Unable to read the HPGL file %s", path);
        return 1;
    }
    // Every path from here must reach the restore below; a return added in between would leave the
    // user's formats changed.
    OutputFormats saved = app->settings->formats;
    app->settings->formats.unit[0] = 0;
    app->settings->formats.decimal_digits[0] = 5;
    auto* r = new HpglReader();
    int sheet = 0;
    hi_measure(r, app, data, -1);
    // a file that is no whole plot file asks nothing
    bool go = !hi_unsound(app, r, path);
    if (go && !r->seen_ip && !r->seen_ps) {
        hi_g_sheet_choice = 0;
        int answer = hi_run_dialog(app, "HPGLSIZEDLG", hi_size_proc);
        if (answer == 2)
            go = false;
        else if (answer == 1)
            sheet = hi_g_sheet_choice;
        // Sheet 0 has the P2 already measured with. Another sheet moves P2, which can change the
        // extents and whether the data fits.
        if (go && sheet != 0)
            hi_measure(r, app, data, sheet);
    }
    std::int32_t scale = 0;
    if (go && r->not_fit) {
        hi_g_scale_choice = hi_suggested_factor(r);
        // Cancelling leaves scale at 0 and the macro is still posted; mc_hpgl_in then refuses the
        // file with its message.
        if (hi_run_dialog(app, "HPGLSCALEDLG", hi_scale_proc) == 1 && hi_g_scale_choice > 0)
            scale = unit_to_db(hi_g_scale_choice, 2);
    }
    delete r;
    app->settings->formats = saved;
    if (go)
        cmd_macro_post(app, kHpglMacro, sheet, scale, 0, 0, 0, path);
    ui_feedback_redraw(app);
    return 1;
}

// Returns 1 when the drawing pass ran and 0 when the import was refused. A scale of 0 or less
// means none was given.
int mc_hpgl_in(AppState* app, int sheet, std::int32_t scale, int, const char* path)
{
    AppOpeningScope opening;
    if (!path)
        path = "";
    std::vector<unsigned char> data;
    if (!hi_read_whole(path, &data)) {
        hi_refuse(app, "Unable to read the HPGL file %s", path);
        return 0;
    }
    if (!app->attr || !app->attr->layer) {
        hi_refuse(app, "There is no current layer to import the HPGL file %s into; nothing was imported.", path);
        return 0;
    }
    OutputFormats saved = app->settings->formats;
    app->settings->formats.unit[0] = 0;
    app->settings->formats.decimal_digits[0] = 5;
    auto* r = new HpglReader();
    // commands passed over are told once the import is done
    import_skips_begin(path);
    // the measuring pass reads the whole file and changes nothing: what it
    // finds wrong refuses the file before anything enters the design
    hi_measure(r, app, data, sheet);
    int status = 1;
    if (hi_unsound(app, r, path)) {
        status = 0;
    } else if (r->not_fit && scale <= 0) {
        // without a scale its points would be pinned to the database's edge
        char what[64];
        std::snprintf(what, sizeof what, "%d", r->not_fit_line);
        hi_refuse(app, "The HPGL data of %s does not fit within the database boundaries (line %s) and no scale was "
                       "given; nothing was imported.",
                  path, what);
        status = 0;
    } else {
        // Taken out before hpgl_reader_init, which clears these flags and the extents along with
        // the rest of the measuring results.
        bool use_sheet = !r->seen_ip && !r->seen_ps;
        double xmin = r->ext_xmin, ymin = r->ext_ymin;
        hpgl_reader_init(r, app, data.data(), data.size());
        if (use_sheet)
            hpgl_sheet_p2(sheet, &r->sheet_p2x, &r->sheet_p2y);
        hpgl_reset(r);
        if (scale > 0) {
            // the data brought to the origin, then scaled
            r->user_scale = 1;
            // Set after init, which clears the user scale. With factor 0.5 and xmin 2000000, an x
            // of 12000000 comes out as (12000000 - 2000000) * 0.5 = 5000000.
            r->user_factor = scale / kHpglInch;
            r->user_off_x = xmin;
            r->user_off_y = ymin;
        }
        undo_begin_step(app);
        // the pens' apertures join the import's undo step
        UndoAptMarks* marks = undo_aperture_marks(app);
        // The run adds apertures to the table as pens need them, so the marks are taken before it
        // and the additions recorded after it.
        hpgl_run(r);
        fmt_flush(app, r->attr);
        undo_record_apertures_added(app, marks);
        ui_redraw_view(app);
    }
    delete r;
    app->settings->formats = saved;
    // Reached on refusal too, so that each import_skips_begin gets its end.
    import_skips_end(status);
    return status;
}
