// The Data Format dialog (GBRFMT_DLG), which posts the changed photoplot
// format values, and the Export Gerber dialog (EXPGBR_DLG), which edits the
// command's rows: file names, export, mirror and negative flags, the export
// path, the aperture file and the step-and-repeat switch.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "aperture/aperture.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "frame/plat_all.h"
#include "model/model.h"
#include "photoplot/gbr_export.h"
#include "photoplot/photoplot.h"

namespace {

using plat::HWND;

// ---- Data Format dialog ----------------------------------------------------------

constexpr int kGfdTypeFirst = 2670, kGfdAbs = 2618, kGfdInc = 2619, kGfdLeading = 2622, kGfdEnglish = 2620,
              kGfdMetric = 2621, kGfdInteger = 2720, kGfdDecimal = 2721, kGfdSwap = 2681, kGfdFilm = 2002,
              kGfdOk = 1998, kGfdCancel = 1999;
// Set by gbr_format_dialog before the modal dialog opens, and non-zero when the caller asks for
// the export variant. It gates the two type 2 switches and the metric precision question.
int g_gfd_export = 0;

void gdlg_check(HWND dlg, int id, int on)
{
    plat::CheckDlgButton(dlg, id, on ? 1 : 0);
}

int gdlg_checked(HWND dlg, int id)
{
    return plat::IsDlgButtonChecked(dlg, id) != 0;
}

// Checks button first + which and unchecks the rest of the group. A value outside 0 to count - 1
// leaves no button checked, so callers clamp stored values first.
void gdlg_radio(HWND dlg, int first, int count, int which)
{
    for (int i = 0; i < count; ++i)
        gdlg_check(dlg, first + i, i == which);
}

// Returns the offset of the first checked button. A group with nothing checked also gives 0, so
// the caller cannot tell that case from the first button.
int gdlg_radio_value(HWND dlg, int first, int count)
{
    for (int i = 0; i < count; ++i)
        if (gdlg_checked(dlg, first + i))
            return i;
    return 0;
}

void gdlg_show(HWND dlg, int id, int on)
{
    plat::ShowWindow(plat::GetDlgItem(dlg, id), on ? plat::SW_SHOW : plat::SW_HIDE);
}

void gdlg_enable(HWND dlg, int id, int on)
{
    plat::EnableWindow(plat::GetDlgItem(dlg, id), on ? 1 : 0);
}

int gfd_type(HWND dlg)
{
    return gdlg_radio_value(dlg, kGfdTypeFirst, 4);
}

// Must run after each change of the type buttons, because the state of the other controls follows
// from them. Type 3 greys the digit, mode, zero and unit controls but leaves their values in
// place, and gfd_apply still reads them.
void gfd_refresh(HWND dlg)
{
    int type = gfd_type(dlg);
    int on = type != 3;
    for (int id : {kGfdAbs, kGfdInc, kGfdLeading, kGfdLeading + 1, kGfdLeading + 2, kGfdInteger, kGfdDecimal,
                   kGfdEnglish, kGfdMetric})
        gdlg_enable(dlg, id, on);
    int fire = g_gfd_export && type == 2;
    gdlg_show(dlg, kGfdSwap, fire);
    gdlg_show(dlg, kGfdFilm, fire);
}

// Gives the zero-based list index, or -1 when nothing is selected. It is not a digit count: each
// caller converts it for its own list.
int gfd_combo(HWND dlg, int id)
{
    return int(plat::SendDlgItemMessage(dlg, id, plat::CB_GETCURSEL, 0, 0));
}

// the metric precision question; 0 when the user cancels
int gfd_metric_ok(AppState* app, HWND dlg, int integer_digits)
{
    // Only a metric export with fewer than three integer digits needs the question. An empty
    // selection arrives here as -1 + 1 = 0 and so counts as fewer than three.
    if (!g_gfd_export || !gdlg_checked(dlg, kGfdMetric) || integer_digits >= 3)
        return 1;
    Box box{};
    int known = 0;
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        Box b{};
        if (!gbr_layer_extents(app, l, &b))
            continue;
        // The first layer with data replaces the zeroed box. Without this the origin would be
        // merged into the union even when no data lies near it.
        if (!known)
            box = b;
        known = 1;
        box.minx = b.minx < box.minx ? b.minx : box.minx;
        box.maxx = b.maxx > box.maxx ? b.maxx : box.maxx;
        box.miny = b.miny < box.miny ? b.miny : box.miny;
        box.maxy = b.maxy > box.maxy ? b.maxy : box.maxy;
    }
    // The model has 500000 units to a millimetre, so the limit is 49500000 units. Data reaching 99
    // mm on either side of zero passes without a question, while a single edge beyond it asks.
    const std::int32_t limit = 99 * 500000;  // 99 mm
    if (!known || (box.minx >= -limit && box.maxx <= limit && box.miny >= -limit && box.maxy <= limit))
        return 1;
    return plat::MessageBox(dlg, "Metric files saved with Integer Digits\nless than 3 may lose precision.",
                            "Format Warning", plat::MB_OKCANCEL) == plat::IDOK;
}

// Compares each control with entry 0 of the stored format arrays and posts a command only where
// they differ, so an OK without changes posts nothing.
void gfd_apply(AppState* app, HWND dlg)
{
    Settings* s = app->settings;
    const OutputFormats& f = s->formats;
    auto post = [app](int id, int a1, int a2 = 0, int a3 = 0) { cmd_macro_post(app, id, a1, a2, a3, 0, 0, nullptr); };
    int type = gfd_type(dlg);
    if (type != f.type[0])
        post(10187, 0, type);
    // The switches are hidden outside the export variant, but WM_INITDIALOG loads them in both.
    // There they still equal the settings and post nothing.
    if (type == 2) {
        int swap = gdlg_checked(dlg, kGfdSwap), film = gdlg_checked(dlg, kGfdFilm);
        if (swap != (s->output.fire_swap_axes != 0))
            post(10382, swap);
        if (film != (s->output.fire_film_size != 0))
            post(10489, film);
    }
    int metric = gdlg_checked(dlg, kGfdMetric);
    // Unit value 1 is metric and anything else counts as English, the same test that WM_INITDIALOG
    // and gex_summary use.
    if (metric != (f.unit[0] == 1)) {
        post(10184, 0, metric);
        if (!(app->command && app->command->macro_running))
            ui_status_line_refresh(app);
    }
    int integer = gfd_combo(dlg, kGfdInteger), decimal = gfd_combo(dlg, kGfdDecimal);
    // The integer list starts at "1" and the decimal list at "0", so only the integer index gets 1
    // added: indexes 1 and 4 mean format 2.4. Both counts travel in one command, and an empty
    // selection in either list holds back the pair.
    if (integer >= 0 && decimal >= 0 && (integer + 1 != f.integer_digits[0] || decimal != f.decimal_digits[0]))
        post(10188, 0, integer + 1, decimal);
    int mode = gdlg_checked(dlg, kGfdInc);
    if (mode != f.mode[0])
        post(10186, 0, mode);
    // The offset in the group is the stored value: 0 leading, 1 trailing, 2 none, in the order of
    // kZero in gex_summary.
    int zero = gdlg_radio_value(dlg, kGfdLeading, 3);
    if (zero != f.zero[0])
        post(10185, 0, zero);
}

plat::LRESULT gfd_proc(HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    AppState* app = app_state_current();
    if (!app || !app->settings)
        return 0;
    const Settings* s = app->settings;
    const OutputFormats& f = s->formats;
    if (msg == plat::WM_INITDIALOG) {
        ui_window_center(dlg);
        // Values outside the group's range fall back to the first button, so that one button is
        // always checked when the dialog opens.
        gdlg_radio(dlg, kGfdTypeFirst, 4, f.type[0] >= 0 && f.type[0] <= 3 ? f.type[0] : 0);
        gdlg_radio(dlg, kGfdAbs, 2, f.mode[0] == 1);
        gdlg_radio(dlg, kGfdLeading, 3, f.zero[0] >= 0 && f.zero[0] <= 2 ? f.zero[0] : 0);
        gdlg_radio(dlg, kGfdEnglish, 2, f.unit[0] == 1);
        static const char* const kDigits[] = {"0", "1", "2", "3", "4", "5", "6"};
        for (int i = 1; i <= 5; ++i)
            plat::SendDlgItemMessage(dlg, kGfdInteger, plat::CB_ADDSTRING, 0,
                                     reinterpret_cast<plat::LPARAM>(kDigits[i]));
        for (int i = 0; i <= 6; ++i)
            plat::SendDlgItemMessage(dlg, kGfdDecimal, plat::CB_ADDSTRING, 0,
                                     reinterpret_cast<plat::LPARAM>(kDigits[i]));
        // The stored digit count is turned back into a list index, so 2 integer digits select
        // index 1. A stored 0 gives -1, which clears the selection, and gfd_apply then leaves the
        // digits alone.
        plat::SendDlgItemMessage(dlg, kGfdInteger, plat::CB_SETCURSEL, plat::WPARAM(f.integer_digits[0] - 1), 0);
        plat::SendDlgItemMessage(dlg, kGfdDecimal, plat::CB_SETCURSEL, plat::WPARAM(f.decimal_digits[0]), 0);
        gdlg_check(dlg, kGfdSwap, s->output.fire_swap_axes);
        gdlg_check(dlg, kGfdFilm, s->output.fire_film_size);
        // Comes after the radio buttons are set, since gfd_refresh reads the type back from them.
        gfd_refresh(dlg);
        return 1;
    }
    if (msg != plat::WM_COMMAND)
        return 0;
    int id = int(wp & 0xFFFF);
    // While a file dialog is open, OK and Cancel drop through to the final branch and are reported
    // as not handled, so this dialog cannot close beneath it.
    int busy = app->window && app->window->file_dialog_open;
    if (id >= kGfdTypeFirst && id < kGfdTypeFirst + 4) {
        gdlg_radio(dlg, kGfdTypeFirst, 4, id - kGfdTypeFirst);
        gfd_refresh(dlg);
    } else if (id == kGfdAbs || id == kGfdInc) {
        gdlg_radio(dlg, kGfdAbs, 2, id - kGfdAbs);
    } else if (id >= kGfdLeading && id < kGfdLeading + 3) {
        gdlg_radio(dlg, kGfdLeading, 3, id - kGfdLeading);
    } else if (id == kGfdEnglish || id == kGfdMetric) {
        gdlg_radio(dlg, kGfdEnglish, 2, id - kGfdEnglish);
    } else if (id == kGfdSwap || id == kGfdFilm) {
        gdlg_check(dlg, id, !gdlg_checked(dlg, id));
    } else if (id == kGfdOk && !busy) {
        // The list index plus 1 is the digit count. A refusal returns before gfd_apply, so nothing
        // has been posted and the user can still correct the digits.
        if (!gfd_metric_ok(app, dlg, gfd_combo(dlg, kGfdInteger) + 1))
            return 1;
        gfd_apply(app, dlg);
        plat::EndDialog(dlg, 1);
    } else if ((id == kGfdCancel || id == plat::IDCANCEL) && !busy) {
        plat::EndDialog(dlg, 0);
    } else {
        return 0;
    }
    return 1;
}

// ---- Export Gerber dialog ----------------------------------------------------------

constexpr int kGexLines = 16;
// Controls that repeat on every line use a base id plus the line, 0 to 15. The ranges are packed
// tightly: the mirror boxes take 1004 to 1019 and their heading is 1020, the negative boxes 1021
// to 1036 and their heading 1037. Raising kGexLines would therefore run one range into the next,
// and gex_proc would take a click for the wrong control.
constexpr int kGexSummary = 2958, kGexStepRepeat = 2959, kGexGapButton = 2625, kGexGapEdit = 2626,
              kGexDataFormat = 2652, kGexPathButton = 1000, kGexPathEdit = 1001, kGexApply = 1002,
              kGexNumber = 2630, kGexFile = 5000, kGexName = 2601, kGexTypeHead = 2722, kGexType = 2700,
              kGexExp = 2800, kGexMirHead = 1020, kGexMir = 1004, kGexNegHead = 1037, kGexNeg = 1021,
              kGexScroll = 2002, kGexOk = 1998, kGexCancel = 1999, kGexSetAll = 1003;
// A key for path_slot_get and path_slot_set, not a control id, although kGexMir has the same
// number.
constexpr int kGexDirSlot = 1004;

// State of one open export dialog. It lives on the stack of gbr_export_dialog, and rows belongs to
// that function's caller. Edits go straight into those rows, so Cancel does not undo them; only
// the step-and-repeat switch and the gap name are held here until gex_commit.
struct GexDialog {
    AppState* app;
    GexpRows* rows;
    int top;          // first visible row
    int set_all;      // S: 0 "Clr All", 1 "Set All"
    int step_repeat;
    char gap[kPathSize];
};
// How gex_proc finds its state; null means no export dialog is running, and the procedure then
// handles nothing.
GexDialog* g_gex = nullptr;

int gex_type(AppState* app)
{
    return app->settings->formats.type[0];
}

int gex_mir_neg_allowed(AppState* app)
{
    int t = gex_type(app);
    return t == 1 || t == 2 || t == 3;
}

// Command 136 lists composites, any other command lists layers. The answer decides whether
// row.number is looked up as a composite or as a layer.
int gex_layers(const GexDialog* d)
{
    return d->rows->command != 136;
}

// Set All eligibility: not NC data or temporary, has data, and in at most
// one composite entry, of a composite of one layer
int gex_eligible(AppState* app, const GexpRow& row, int layers)
{
    if (layers && (row.type == 21 || row.type == 13))
        return 0;
    LayerRec* layer = lyr_find_existing(app->current_list, row.number);
    // Composite rows need no further test and are all eligible.
    if (!layers)
        return 1;
    Box extents{};
    if (!layer || !gbr_layer_extents(app, layer, &extents))
        return 0;  // no data on the layer
    int entries = 0;
    for (Composite* c = comp_first(app); c; c = comp_next(c)) {
        int layers_in = 0, hits = 0;
        for (CompositeLayer* e = comp_layer_first(c); e; e = comp_layer_next(e)) {
            ++layers_in;
            hits += comp_layer_number(e) == row.number;
        }
        // The test has to wait until the inner loop has counted the whole composite, as the layer
        // may come before the others. A layer in no composite, or alone in one, passes; a layer
        // alone in two composites gives entries = 2 and fails; a layer sharing a composite with
        // another fails at once.
        entries += hits;
        if (hits && layers_in > 1)
            return 0;
    }
    return entries <= 1;
}

// Builds the one-line format text, such as "RS274-X 2.4 Leading Abs Inch" for type 1, digits 2 and
// 4, and zero, mode and unit all 0. A type outside the table shows "?" instead of reading past it.
void gex_summary(GexDialog* d, HWND dlg)
{
    static const char* const kNames[] = {"RS274", "RS274-X", "Fire 9XXX", "Barco"};
    static const char* const kZero[] = {"Leading", "Trailing", "None"};
    const OutputFormats& f = d->app->settings->formats;
    char text[160];
    int t = f.type[0];
    str_format(text, int(sizeof text), "%s %d.%d %s %s %s", t >= 0 && t <= 3 ? kNames[t] : "?",
               int(f.integer_digits[0]), int(f.decimal_digits[0]), f.zero[0] >= 0 && f.zero[0] <= 2 ? kZero[f.zero[0]] : "",
               f.mode[0] == 1 ? "Inc" : "Abs", f.unit[0] == 1 ? "mm" : "Inch");
    plat::SetDlgItemText(dlg, kGexSummary, text);
}

// Redraws every line from the rows, starting at d->top. Call it after any change to the rows, to
// top or to the format type, since the controls keep no link to the data. Lines past the last row
// are blanked and disabled.
void gex_fill(GexDialog* d, HWND dlg)
{
    AppState* app = d->app;
    int allowed = gex_mir_neg_allowed(app);
    int layers = gex_layers(d);
    for (int i = 0; i < kGexLines; ++i) {
        int k = d->top + i;
        const GexpRow* row = k < d->rows->count ? &d->rows->row[k] : nullptr;
        char text[32] = "";
        // Numbers are stored from 0 and shown from 1. Widening before the addition keeps the sum
        // from overflowing an int.
        if (row)
            str_format(text, int(sizeof text), "%lld", static_cast<long long>(row->number) + 1);
        plat::SetDlgItemText(dlg, kGexNumber + i, text);
        plat::SetDlgItemText(dlg, kGexFile + i, row ? row->file : "");
        plat::SetDlgItemText(dlg, kGexName + i, row ? row->name : "");
        plat::SetDlgItemText(dlg, kGexType + i, row && layers ? lyr_type_name(row->type, 0) : "");
        gdlg_check(dlg, kGexExp + i, row && row->exported);
        gdlg_check(dlg, kGexMir + i, row && allowed && row->mirror);
        // Only the value 1 counts as negative; other non-zero values show as unchecked, and the
        // toggle in gex_proc follows the same rule.
        gdlg_check(dlg, kGexNeg + i, row && allowed && row->negative == 1);
        gdlg_show(dlg, kGexMir + i, allowed);
        gdlg_show(dlg, kGexNeg + i, allowed);
        gdlg_show(dlg, kGexType + i, layers);
        for (int id : {kGexNumber, kGexFile, kGexName, kGexType, kGexExp})
            gdlg_enable(dlg, id + i, row != nullptr);
        gdlg_enable(dlg, kGexMir + i, row && allowed);
        gdlg_enable(dlg, kGexNeg + i, row && allowed);
    }
    gdlg_enable(dlg, kGexMirHead, allowed);
    gdlg_show(dlg, kGexMirHead, allowed);
    gdlg_show(dlg, kGexNegHead, allowed);
    gdlg_show(dlg, kGexTypeHead, layers);
    gex_summary(d, dlg);
}

// The gap file controls belong to type 0 and the step-and-repeat switch to types 1 and 2; type 3
// shows neither. Needed again whenever the type or d->step_repeat changes.
void gex_format_controls(GexDialog* d, HWND dlg)
{
    int type = gex_type(d->app);
    gdlg_show(dlg, kGexGapButton, type == 0);
    gdlg_show(dlg, kGexGapEdit, type == 0);
    gdlg_show(dlg, kGexStepRepeat, type == 1 || type == 2);
    gdlg_check(dlg, kGexStepRepeat, d->step_repeat);
}

// a name without directory gets the export path's; without extension the kind's
void gex_complete_name(HWND dlg, const char* ext, char* name)
{
    char dir[kPathSize] = "";
    plat::GetDlgItemText(dlg, kGexPathEdit, dir, kPathSize);
    // A name holding any slash is taken as it stands. With "/out" in the path field and extension
    // "gbr", "top" becomes "/out/top.gbr", while "sub/top.drl" stays unchanged. The buffer is
    // rewritten in place and must hold kPathSize characters.
    if (!std::strchr(name, '/') && dir[0]) {
        char full[kPathSize];
        str_copy_n(full, dir, kPathSize);
        path_add_slash(full);
        str_append_n(full, name, kPathSize);
        str_copy_n(name, full, kPathSize);
    }
    if (!path_has_ext(name))
        path_default_ext(name, ext);
}

// Picks two matching things from the format type: the kind number handed to the file dialog and
// the extension for a name typed without one.
const char* gex_row_ext(AppState* app, int* kind)
{
    int t = gex_type(app);
    *kind = t == 3 ? 1036 : (t == 8 || t == 12 || t == 13) ? 1009 : 1001;
    return t == 3 ? "dpf" : (t == 8 || t == 12 || t == 13) ? "hpg" : "gbr";
}

// steps 1 to 4 of a chosen or typed file name for the row on a line
void gex_take_name(GexDialog* d, HWND dlg, int line, const char* chosen)
{
    int k = d->top + line;
    // Blank lines below the last row have no data to change. An empty text is ignored too, so
    // clearing the field keeps the row's earlier file name.
    if (k >= d->rows->count || !chosen || !chosen[0])
        return;
    GexpRow& row = d->rows->row[k];
    int kind = 0;
    char name[kPathSize];
    str_copy_n(name, chosen, kPathSize);
    gex_complete_name(dlg, gex_row_ext(d->app, &kind), name);
    str_copy_n(row.file, name, kPathSize);
    // Makes gex_commit store the new file name on the layer even when the row is not ticked for
    // export.
    row.changed = 1;
    plat::SetDlgItemText(dlg, kGexFile + line, row.file);
    // A name that still starts with "Layer_" gives way to the bare file name: "Layer_3" with
    // "/out/top.gbr" becomes "top.gbr". Any other name is kept. The match is case-sensitive.
    if (std::strncmp(row.name, "Layer_", 6) == 0) {
        char bare[kPathSize];
        str_copy_n(bare, name, kPathSize);
        path_strip_dir(bare);
        str_copy_n(row.name, bare, int(sizeof row.name));
        plat::SetDlgItemText(dlg, kGexName + line, row.name);
    }
    char dir[kPathSize] = "";
    // The path field follows the last file taken, so the next bare name lands in the same
    // directory. A name with no directory part puts the current directory there.
    path_dir_of(name, dir);
    if (!dir[0])
        path_current_dir(dir);
    path_strip_slash(dir);
    plat::SetDlgItemText(dlg, kGexPathEdit, dir);
}

// Moves the gap file and all rows, visible or not, to the directory in the path field: with
// "/out", "/old/top.gbr" becomes "/out/top.gbr". It does not set changed, so a layer row left
// unticked keeps its stored file name on OK.
void gex_apply_path(GexDialog* d, HWND dlg)
{
    char dir[kPathSize] = "";
    plat::GetDlgItemText(dlg, kGexPathEdit, dir, kPathSize);
    path_strip_slash(dir);
    if (!dir[0])
        return;
    auto move = [&dir](char* name) {
        // An unset name stays unset; otherwise it would turn into a bare directory.
        if (!name[0])
            return;
        char bare[kPathSize];
        str_copy_n(bare, name, kPathSize);
        path_strip_dir(bare);
        str_copy_n(name, dir, kPathSize);
        path_add_slash(name);
        str_append_n(name, bare, kPathSize);
    };
    move(d->gap);
    plat::SetDlgItemText(dlg, kGexGapEdit, d->gap);
    for (int i = 0; i < d->rows->count; ++i)
        move(d->rows->row[i].file);
    gex_fill(d, dlg);
}

void gex_scroll(GexDialog* d, HWND dlg, int code, int pos)
{
    const int top = gbr_rows_scroll_top(code, pos, d->top, d->rows->count, kGexLines);
    // Already at an end, or a scroll code that moves nothing: skipping the redraw avoids rewriting
    // all the controls for no change.
    if (top == d->top)
        return;
    d->top = top;
    plat::SetScrollPos(plat::GetDlgItem(dlg, kGexScroll), plat::SB_CTL, top, 1);
    gex_fill(d, dlg);
}

// a layer's or a composite's layers' custom apertures (type 6)
int gex_uses_custom(AppState* app, const GexpRow& row, int layers)
{
    ApertureTable* table = app->apertures;
    if (!table)
        return 0;
    // The used marks are shared by the whole aperture table. Clearing them first keeps earlier
    // marks from counting for this row, and clearing them again afterwards leaves none of this
    // row's behind. Marks set by other code do not survive this call.
    apt_table_clear_used(table);
    if (layers) {
        if (LayerRec* l = lyr_find_existing(app->current_list, row.number))
            apt_mark_used_layer(table, app, l);
    } else {
        Composite* c = comp_first(app);
        while (c && comp_number(c) != row.number)
            c = comp_next(c);
        for (CompositeLayer* e = c ? comp_layer_first(c) : nullptr; e; e = comp_layer_next(e))
            if (LayerRec* l = lyr_find_existing(app->current_list, comp_layer_number(e)))
                apt_mark_used_layer(table, app, l);
    }
    int last = apt_table_last_index(table), found = 0;
    for (int i = 0; i <= last && !found; ++i)
        if (apt_table_used_or_defined(table, i) && apt_table_get(table, i) &&
            apt_type(apt_table_get(table, i)) == 6 && apt_table_is_used(table, i))
            found = 1;
    apt_table_clear_used(table);
    return found;
}

// OK's checks; 1 when the dialog may close
int gex_checks(GexDialog* d, HWND dlg)
{
    AppState* app = d->app;
    GexpRows* rows = d->rows;
    int layers = gex_layers(d);
    for (int i = 0; i < rows->count; ++i) {
        const GexpRow& a = rows->row[i];
        if (!a.exported)
            continue;
        // Rows before i have already been compared with this one, so the search starts at i + 1.
        // Case is ignored: "Top.gbr" and "top.gbr" count as the same file.
        for (int j = i + 1; j < rows->count; ++j)
            if (rows->row[j].exported && strcasecmp(a.file, rows->row[j].file) == 0) {
                char text[kPathSize + 64];
                str_format(text, int(sizeof text), "The filename %s is used for more than one export layer", a.file);
                plat::MessageBox(dlg, text, "Export Error", plat::MB_OK | plat::MB_ICONSTOP);
                return 0;
            }
        // Tests that the file can be created by making it and removing it again, so a later Cancel
        // leaves no empty file. An existing file is not tried, because opening it with "w" would
        // empty it.
        if (!path_exists(a.file)) {
            std::FILE* f = std::fopen(a.file, "w");
            if (!f) {
                char text[kPathSize + 32];
                str_format(text, int(sizeof text), "Cannot open for write: %s", a.file);
                plat::MessageBox(dlg, text, "Export Error", plat::MB_OK);
                return 0;
            }
            std::fclose(f);
            std::remove(a.file);
        }
    }
    // Apertures are scanned only for type 1, and only after the file names have passed. The
    // question appears at most once, and any answer but Yes keeps the dialog open.
    if (gex_type(app) == 1) {
        int mirrored = 0, custom = 0;
        for (int i = 0; i < rows->count; ++i)
            if (rows->row[i].exported) {
                mirrored |= rows->row[i].mirror != 0;
                custom |= gex_uses_custom(app, rows->row[i], layers);
            }
        if (mirrored && custom &&
            plat::MessageBox(dlg,
                             "An export layer was found which is mirrored and contains custom apertures.\nSome "
                             "photoplotters do not mirror the custom apertures when the layer is mirrored.\n"
                             "Continue export?",
                             layers ? "Export Gerber: Layers" : "Export Gerber: Composites",
                             plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES)
            return 0;
    }
    return 1;
}

// Writes the dialog's result to the model and posts the commands. Call it only after gex_checks
// has returned 1, since it tests no file names itself.
void gex_commit(GexDialog* d, HWND dlg)
{
    AppState* app = d->app;
    GexpRows* rows = d->rows;
    char* gap = gbr_export_gap_name();
    // gbr_export_gap_name returns a buffer that is written in place. For the other types it is
    // emptied, so that no name from an earlier type 0 export remains.
    if (gex_type(app) == 0)
        str_copy_n(gap, d->gap, kPathSize);
    else
        gap[0] = '\0';
    char dir[kPathSize] = "";
    plat::GetDlgItemText(dlg, kGexPathEdit, dir, kPathSize);
    // Remembered for the next opening, where WM_INITDIALOG reads the same slot.
    path_slot_set(kGexDirSlot, dir);
    if (d->step_repeat != (app->settings->plot_sr != 0))
        cmd_macro_post(app, 10307, d->step_repeat, 0, 0, 0, 0, nullptr);
    int allowed = gex_mir_neg_allowed(app);
    for (int i = 0; i < rows->count; ++i) {
        const GexpRow& r = rows->row[i];
        if (gex_layers(d)) {
            LayerRec* l = lyr_find_existing(app->current_list, r.number);
            if (!l)
                continue;
            // Written for unticked rows as well, which takes the flag off layers that had it. The
            // names below change only for rows that are exported or were given a new file.
            lyr_put_export_flag(l, r.exported);
            if (r.exported || r.changed) {
                lyr_put_file_name(l, r.file);
                lyr_change_name(l, r.name);
            }
            if (allowed) {
                cmd_macro_post(app, 10488, r.number, r.mirror, 0, 0, 0, nullptr);
                cmd_macro_post(app, 10513, r.number, r.negative, 0, 0, 0, nullptr);
            }
        } else {
            Composite* c = comp_first(app);
            while (c && comp_number(c) != r.number)
                c = comp_next(c);
            if (!c)
                continue;
            comp_set_export_flag(c, r.exported);
            comp_set_file_name(c, r.file);
            // Unlike layers, composites get their mirror and negative commands only for exported
            // rows, and whatever the format type.
            if (!r.exported)
                continue;
            cmd_macro_post(app, 10901, r.number, r.mirror, 0, 0, 0, nullptr);
            cmd_macro_post(app, 10905, r.number, r.negative == 1 ? 1 : 0, 0, 0, 0, nullptr);
        }
    }
}

plat::LRESULT gex_proc(HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM lp)
{
    GexDialog* d = g_gex;
    if (!d)
        return 0;
    AppState* app = d->app;
    if (msg == plat::WM_INITDIALOG) {
        OutputFormats& f = app->settings->formats;
        // Raises the live setting before gex_fill draws the summary, so a stored 1.4 shows as 2.4.
        // It is not posted as a command and stays in force after Cancel.
        if (f.integer_digits[0] < 2)
            f.integer_digits[0] = 2;
        d->set_all = 0;
        plat::SetDlgItemText(dlg, kGexSetAll, "Clr All");
        int layers = gex_layers(d);
        // This only adds ticks: a row the caller already marked stays marked even when it is not
        // eligible.
        for (int i = 0; i < d->rows->count; ++i)
            if (gex_eligible(app, d->rows->row[i], layers))
                d->rows->row[i].exported = 1;
        plat::SetWindowText(dlg, layers ? "Export Gerber: Layers" : "Export Gerber: Composites");
        char dir[kPathSize];
        path_start_dir(app, path_slot_get(kGexDirSlot), dir);
        plat::SetDlgItemText(dlg, kGexPathEdit, dir);
        int editor = app->current_editor >= 0 && app->current_editor < kEditorCount ? app->current_editor : 0;
        // The gap name comes from the current editor's file, else from the last gap name used. The
        // old extension goes first, so "board.xyz" becomes "board.gap" and not "board.xyz.gap".
        str_copy_n(d->gap, app->file_names[editor][0] ? app->file_names[editor] : gbr_export_gap_name(), kPathSize);
        if (d->gap[0]) {
            path_strip_ext(d->gap);
            str_append_n(d->gap, ".gap", kPathSize);
        }
        plat::SetDlgItemText(dlg, kGexGapEdit, d->gap);
        // The highest allowed top row: 20 rows on 16 lines give 4, and 16 rows or fewer give 0.
        int last = d->rows->count > kGexLines ? d->rows->count - kGexLines : 0;
        plat::SetScrollRange(plat::GetDlgItem(dlg, kGexScroll), plat::SB_CTL, 0, last, 0);
        d->step_repeat = app->settings->plot_sr != 0;
        gex_fill(d, dlg);
        gex_format_controls(d, dlg);
        plat::SetFocus(plat::GetDlgItem(dlg, kGexOk));
        // Returning 0 keeps the focus just set on OK; a non-zero result would let the dialog
        // manager choose the control.
        return 0;
    }
    if (msg == plat::WM_VSCROLL) {
        gex_scroll(d, dlg, int(wp & 0xFFFF), int((wp >> 16) & 0xFFFF));
        return 1;
    }
    if (msg != plat::WM_COMMAND)
        return 0;
    // Swallows every command while a file dialog is open, including focus changes, so the rows
    // cannot shift under the line being edited.
    if (app->window && app->window->file_dialog_open)
        return 1;
    int id = int(wp & 0xFFFF);
    int code = int((wp >> 16) & 0xFFFF);
    (void)lp;
    if (id >= kGexFile && id < kGexFile + kGexLines) {
        // Typed names are taken when the field loses focus, not at each keystroke, which would
        // complete half-typed names. Other notifications are accepted and ignored.
        if (code == plat::EN_KILLFOCUS) {
            char text[kPathSize] = "";
            plat::GetDlgItemText(dlg, id, text, kPathSize);
            gex_take_name(d, dlg, id - kGexFile, text);
        }
        return 1;
    }
    if (code == plat::EN_KILLFOCUS && id == kGexGapEdit) {
        plat::GetDlgItemText(dlg, kGexGapEdit, d->gap, kPathSize);
        return 1;
    }
    // The line number is a button that chooses the row's file. A choice also ticks the row for
    // export; cancelling changes nothing.
    if (id >= kGexNumber && id < kGexNumber + kGexLines) {
        int k = d->top + id - kGexNumber;
        if (k >= d->rows->count)
            return 1;
        int kind = 0;
        gex_row_ext(app, &kind);
        const char* chosen = ui_file_dialog_modal(app, dlg, kind, 2);
        if (chosen && chosen[0]) {
            char name[kPathSize];
            str_copy_n(name, chosen, kPathSize);
            gex_take_name(d, dlg, id - kGexNumber, name);
            d->rows->row[k].exported = 1;
            gex_fill(d, dlg);
        }
        return 1;
    }
    // Flips one flag of the row behind the clicked line, then redraws from the row, so the box
    // always shows the stored value.
    auto toggle = [&](int first, int which) {
        int k = d->top + id - first;
        if (k >= d->rows->count)
            return;
        GexpRow& r = d->rows->row[k];
        if (which == 0)
            r.exported = !r.exported;
        else if (which == 1)
            r.mirror = !r.mirror;
        else
            r.negative = r.negative != 1 ? 1 : 0;
        gex_fill(d, dlg);
    };
    if (id >= kGexExp && id < kGexExp + kGexLines) {
        toggle(kGexExp, 0);
        return 1;
    }
    if (id >= kGexMir && id < kGexMir + kGexLines) {
        toggle(kGexMir, 1);
        return 1;
    }
    if (id >= kGexNeg && id < kGexNeg + kGexLines) {
        toggle(kGexNeg, 2);
        return 1;
    }
    switch (id) {
    case kGexSetAll: {
        // The label names what the next click does. The dialog opens with "Clr All"; the first
        // click sets set_all to 1, unticks the eligible rows and changes the label to "Set All";
        // the second reverses this. Rows that are not eligible keep their ticks.
        d->set_all = !d->set_all;
        plat::SetDlgItemText(dlg, kGexSetAll, d->set_all ? "Set All" : "Clr All");
        for (int i = 0; i < d->rows->count; ++i)
            if (gex_eligible(app, d->rows->row[i], gex_layers(d)))
                d->rows->row[i].exported = !d->set_all;
        gex_fill(d, dlg);
        return 1;
    }
    case kGexPathButton:
        gbr_pick_export_folder(dlg, kGexPathEdit);
        return 1;
    case kGexApply:
        gex_apply_path(d, dlg);
        return 1;
    case kGexGapButton: {
        const char* chosen = ui_file_dialog_modal(app, dlg, 1013, 2);
        if (chosen && chosen[0]) {
            str_copy_n(d->gap, chosen, kPathSize);
            plat::SetDlgItemText(dlg, kGexGapEdit, d->gap);
        }
        return 1;
    }
    case kGexDataFormat:
        gbr_format_dialog(app, dlg, 1);
        // The format dialog may have changed the type, so the visible controls and the summary are
        // worked out again. The switch is reloaded from the settings, which drops a toggle not yet
        // committed.
        d->step_repeat = app->settings->plot_sr != 0;
        gex_format_controls(d, dlg);
        gex_fill(d, dlg);
        return 1;
    case kGexStepRepeat:
        d->step_repeat = !d->step_repeat;
        gex_format_controls(d, dlg);
        return 1;
    // Enter in a field sends IDOK. It moves to the next control instead of closing, and the lost
    // focus makes the edited file name take effect. The dialog's own OK button is kGexOk.
    case plat::IDOK: {
        HWND next = plat::GetNextDlgTabItem(dlg, plat::GetFocus(), 0);
        if (next)
            plat::SetFocus(next);
        return 1;
    }
    case kGexOk:
        if (gex_checks(d, dlg)) {
            gex_commit(d, dlg);
            plat::EndDialog(dlg, 1);
        }
        return 1;
    case kGexCancel:
    case plat::IDCANCEL:
        plat::EndDialog(dlg, 0);
        return 1;
    default:
        return 0;
    }
}

}  // namespace

// The field's present text goes to the folder picker in the same buffer that brings back the
// choice. The field is rewritten only when the picker reports success.
void gbr_pick_export_folder(HWND dlg, int edit)
{
    char path[kPathSize] = "";
    plat::GetDlgItemText(dlg, edit, path, kPathSize);
    if (ui_pick_folder(dlg, path))
        plat::SetDlgItemText(dlg, edit, path);
}

// Works out the new top row and leaves the drawing to the caller. With 20 rows on 16 lines the
// last top is 4: a page down from 2 gives 18 and is cut to 4, a page up from 2 gives -14 and is
// raised to 0. Codes not listed return top unchanged.
int gbr_rows_scroll_top(int code, int pos, int top, int count, int lines)
{
    const int last = count > lines ? count - lines : 0;
    switch (code) {
    case plat::SB_LINEUP: --top; break;
    case plat::SB_LINEDOWN: ++top; break;
    case plat::SB_PAGEUP: top -= lines; break;
    case plat::SB_PAGEDOWN: top += lines; break;
    case plat::SB_THUMBPOSITION: case plat::SB_THUMBTRACK: top = pos; break;
    default: return top;
    }
    return top < 0 ? 0 : top > last ? last : top;
}

// Returns 1 only when the dialog was closed with OK, even if no value differed; Cancel, a failed
// dialog and missing settings all give 0.
int gbr_format_dialog(AppState* app, HWND owner, int export_command)
{
    if (!app || !app->settings)
        return 0;
    g_gfd_export = export_command ? 1 : 0;
    plat::HINSTANCE instance = app->window ? app->window->instance : nullptr;
    return ui_dialog_modal(instance, "GBRFMT_DLG", owner, gfd_proc) == 1 ? 1 : 0;
}

int gbr_export_dialog(AppState* app, GexpRows* rows)
{
    if (!app || !app->settings || !rows)
        return 0;
    GexDialog dialog{app, rows, 0, 0, 0, ""};
    // The earlier pointer is put back after the modal loop, so a dialog opened inside another
    // hands control back to the outer one's state. It also keeps g_gex from pointing at this stack
    // object once the function has returned.
    GexDialog* outer = g_gex;
    g_gex = &dialog;
    plat::HINSTANCE instance = app->window ? app->window->instance : nullptr;
    HWND owner = app->window ? app->window->main : nullptr;
    int r = ui_dialog_modal(instance, "EXPGBR_DLG", owner, gex_proc) == 1 ? 1 : 0;
    g_gex = outer;
    return r;
}
