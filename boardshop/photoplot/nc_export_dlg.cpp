// Export Drill Data, Export Mill Data and Export Plate Drills: a working
// list of the layers (NC data layers re-typed by what they hold) with a file
// name each, the Export Drill/Mill dialog choosing layers, names and the
// output format, and one recorded output command per chosen layer, whose
// handler runs the NC writer.
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "frame/plat_all.h"
#include "model/model.h"
#include "nc/nc.h"
#include "nced/nced.h"
#include "photoplot/gbr_export.h"
#include "photoplot/photoplot.h"
#include "testfix/testfix.h"
#include "tools/tools.h"

namespace {

using plat::HWND;

// The commands that nc_export accepts. Plate drills go through the drill side throughout, and
// differ in the output command posted for each layer.
constexpr int kNxdDrill = 137, kNxdMill = 138, kNxdPlate = 1111;
constexpr int kNxdTypeGraphic = 4, kNxdTypeDrillPl = 9, kNxdTypeMill = 10, kNxdTypeNc = 21;
constexpr int kNxdKindDrill = 1002, kNxdKindMill = 1003;
constexpr int kNxdExportPathSlot = 1004;
constexpr int kNxdExcellon = 5;

// dialog controls
constexpr int kNxdPathButton = 1000, kNxdPathEdit = 1001, kNxdApply = 1002, kNxdSetAll = 1003, kNxdSetup = 1004;
// The ids of each radio group must stay consecutive, since nxd_radio walks from the first to the
// last. The middle zero button, 1020, has no name and is written as kNxdLeading + 1.
constexpr int kNxdDecimals = 1005, kNxdIncludeDrills = 1006, kNxdFormat = 1007;
constexpr int kNxdOffsetGroup = 1008, kNxdG93 = 1009, kNxdPoint = 1010;
constexpr int kNxdAbsolute = 1011, kNxdIncremental = 1012;
constexpr int kNxdDigitsGroup = 1013, kNxdIntText = 1014, kNxdInteger = 1015, kNxdDecText = 1016, kNxdDecimal = 1017;
constexpr int kNxdZeroGroup = 1018, kNxdLeading = 1019, kNxdNone = 1021;
constexpr int kNxdEnglish = 1023, kNxdMetric = 1024, kNxdScroll = 1025, kNxdOk = 1026, kNxdCancel = 1027;
// First ids of the three columns of row controls. Line i of the 16 uses base + i, so the check
// boxes are 2001 to 2016, and each base must stay at least 16 away from the next.
constexpr int kNxdCheck = 2001, kNxdNumber = 2101, kNxdFile = 2201, kNxdLines = 16;

// output macro commands
constexpr int kNxdMacDrillPanel = 10182, kNxdMacDrillBoard = 11077, kNxdMacPlate = 10600;
constexpr int kNxdMacMillPanel = 10183, kNxdMacMillBoard = 11078;
// format commands
constexpr int kNxdMacIncludeDrills = 10792, kNxdMacType = 10187, kNxdMacUnit = 10184, kNxdMacDigits = 10188,
              kNxdMacMode = 10186, kNxdMacZero = 10185;
// Pairs indexed by nxd_m, drill first and mill second. The other format commands take the slot as
// an argument instead.
constexpr int kNxdMacDecimals[2] = {10789, 10790};
constexpr int kNxdMacToolingOffset[2] = {11187, 11188};

// Database units, 500000 to the millimetre, so the limit is 49500000. It is the largest whole
// number of millimetres that two integer digits can hold.
constexpr std::int32_t kNxdMetricLimit = 99 * 500000;  // 99 mm

// One layer of the working list.
struct NxdRow {
    int number;
    int type;           // the NC data layers re-typed by their content
    int exported;
    char file[kPathSize];
};

// The working list and the dialog's format choice.
struct NxdState {
    AppState* app;
    int slot;           // 1 drill, 2 mill
    NxdRow* rows;
    int count;
    int top;            // first row shown
    int type;           // the format shown: 5, 6, 7
};
// The dialog procedure gets no state argument, so it finds its state here. nxd_dialog sets it
// before the window exists, because messages arrive during creation.
NxdState* g_nxd = nullptr;

// the Set All button's next action, for the program run: 1 set, 0 clear
int g_nxd_set_all = 1;

// One format as plain numbers. The two functions that build it from a list depend on this field
// order: mode 1 is incremental, unit 1 is metric, zero is 0 to 2 in button order, and offset_form
// is 0 for G93 and 1 for the point form.
struct NxdFormat {
    int mode, unit, integer, decimal, zero, decimals, offset_form;
};

int nxd_m(const NxdState* d) { return d->slot == 2 ? 1 : 0; }

// Decides between the panel and board variants of the output commands. The NC editor counts as
// panel level when it is in panel mode.
bool nxd_panel_level(AppState* app)
{
    return app->current_editor == kEditorPanel || (app->current_editor == kEditorNc && nced_panel_mode(app));
}

// Only NC data layers are re-typed. One that holds both mill and drill paths keeps type 21, mill
// alone gives 10, drill alone gives 9, and one with neither becomes 4, which no export accepts.
int nxd_retype(LayerRec* layer)
{
    const int type = lyr_type(layer);
    if (type != kNxdTypeNc)
        return type;
    ListHead* paths = lyr_nc_paths(layer);
    const bool mill = paths && nc_paths_have_mill_kind(paths);
    const bool drill = paths && nc_paths_have_drill_kind(paths);
    return mill && drill ? kNxdTypeNc : mill ? kNxdTypeMill : drill ? kNxdTypeDrillPl : kNxdTypeGraphic;
}

// A layer with both kinds of path can go out either way: type 21 passes for slots 1 and 2, while
// type 9 passes for slot 1 alone and type 10 for slot 2 alone.
bool nxd_eligible(const NxdState* d, const NxdRow& row)
{
    return row.type == kNxdTypeNc || row.type == (d->slot == 2 ? kNxdTypeMill : kNxdTypeDrillPl);
}

// Empty text counts as blank. The cast matters because isspace is undefined for negative values,
// which a plain char above 127 can give.
bool nxd_blank(const char* text)
{
    for (; *text; ++text)
        if (!std::isspace(static_cast<unsigned char>(*text)))
            return false;
    return true;
}

// the layer's name with the extension, or its file name with the extension replaced
void nxd_default_name(LayerRec* layer, const char* ext, char* out)
{
    const char* file = lyr_file_name(layer);
    if (!file || nxd_blank(file)) {
        // A layer name that already has an extension keeps it; the default is added only where
        // there is none. A stored file name is treated differently below: its extension is always
        // replaced, so top.gbr becomes top.drl for a drill export.
        str_copy_n(out, lyr_name(layer), kPathSize);
        if (!path_has_ext(out))
            path_default_ext(out, ext);
        return;
    }
    str_copy_n(out, file, kPathSize);
    path_strip_ext(out);
    str_append_n(out, ".", kPathSize);
    str_append_n(out, ext, kPathSize);
}

// ---- the dialog ----

void nxd_check(HWND dlg, int id, int on) { plat::CheckDlgButton(dlg, id, on ? 1 : 0); }
bool nxd_checked(HWND dlg, int id) { return plat::IsDlgButtonChecked(dlg, id) != 0; }
void nxd_show(HWND dlg, int id, bool on) { plat::ShowWindow(plat::GetDlgItem(dlg, id), on ? plat::SW_SHOW : plat::SW_HIDE); }
void nxd_enable(HWND dlg, int id, bool on) { plat::EnableWindow(plat::GetDlgItem(dlg, id), on ? 1 : 0); }

void nxd_radio(HWND dlg, int first, int last, int chosen)
{
    for (int id = first; id <= last; ++id)
        nxd_check(dlg, id, id == chosen);
}

int nxd_combo(HWND dlg, int id) { return int(plat::SendDlgItemMessage(dlg, id, plat::CB_GETCURSEL, 0, 0)); }

void nxd_set_combo(HWND dlg, int id, int index) { plat::SendDlgItemMessage(dlg, id, plat::CB_SETCURSEL, plat::WPARAM(index), 0); }

// Returns a copy, so nxd_ok can go on comparing with the old values while the commands it posts
// change the settings. The flags are brought to 0 or 1 to compare equal with what the controls
// give.
NxdFormat nxd_stored_format(const NxdState* d)
{
    const Settings* s = d->app->settings;
    const OutputFormats& f = s->formats;
    const std::int32_t* tools = d->slot == 2 ? s->output.mill_tool : s->output.drill_tool;
    return NxdFormat{f.mode[d->slot],          f.unit[d->slot], f.integer_digits[d->slot],
                     f.decimal_digits[d->slot], f.zero[d->slot], tools[6] ? 1 : 0,
                     s->output.exc_offset[nxd_m(d)] ? 1 : 0};
}

NxdFormat nxd_default_format(int type)
{
    switch (type) {
    case 6: return NxdFormat{0, 1, 3, 2, 0, 0, 0};
    case 7: return NxdFormat{0, 1, 3, 3, 0, 1, 0};
    default: return NxdFormat{0, 0, 2, 4, 1, 0, 0};
    }
}

// the slot has a tooling origin or an origin offset
bool nxd_offset_possible(const NxdState* d)
{
    DbPoint r{};
    return nc_panel_ref_point(d->app, d->slot, &r) != 0;
}

// Decimal points make the digit counts and zero suppression pointless, so those controls are
// hidden. They keep their values, which nxd_chosen_format still reads.
void nxd_decimals_state(HWND dlg)
{
    const bool decimals = nxd_checked(dlg, kNxdDecimals);
    for (int id : {kNxdDigitsGroup, kNxdIntText, kNxdInteger, kNxdDecText, kNxdDecimal, kNxdZeroGroup, kNxdLeading,
                   kNxdLeading + 1, kNxdNone})
        nxd_show(dlg, id, !decimals);
}

// Reads d->type, so the type must be set before this runs. The group is shown for Excellon alone.
// Without an origin to refer to, both buttons are cleared and greyed; with one, G93 is checked if
// neither is, so a choice is always present.
void nxd_offset_state(const NxdState* d, HWND dlg)
{
    const bool excellon = d->type == kNxdExcellon;
    for (int id : {kNxdOffsetGroup, kNxdG93, kNxdPoint})
        nxd_show(dlg, id, excellon);
    const bool possible = nxd_offset_possible(d);
    nxd_enable(dlg, kNxdG93, possible);
    nxd_enable(dlg, kNxdPoint, possible);
    if (!possible) {
        nxd_check(dlg, kNxdG93, 0);
        nxd_check(dlg, kNxdPoint, 0);
    } else if (!nxd_checked(dlg, kNxdG93) && !nxd_checked(dlg, kNxdPoint)) {
        nxd_check(dlg, kNxdG93, 1);
    }
}

void nxd_show_format(NxdState* d, HWND dlg, const NxdFormat& f)
{
    nxd_radio(dlg, kNxdAbsolute, kNxdIncremental, f.mode ? kNxdIncremental : kNxdAbsolute);
    nxd_radio(dlg, kNxdEnglish, kNxdMetric, f.unit == 1 ? kNxdMetric : kNxdEnglish);
    // The integer combo starts at 1, so its index is the value less one, while the decimal combo
    // starts at 0 and index and value agree. Values out of range fall back to 2 and 4 digits.
    nxd_set_combo(dlg, kNxdInteger, f.integer >= 1 && f.integer <= 5 ? f.integer - 1 : 1);
    nxd_set_combo(dlg, kNxdDecimal, f.decimal >= 0 && f.decimal <= 6 ? f.decimal : 4);
    // Sets the three zero buttons from f.zero: 0 checks 1019, 1 checks 1020 and 2 checks 1021; any
    // other value checks the first.
    nxd_radio(dlg, kNxdLeading, kNxdNone, kNxdLeading + (f.zero >= 0 && f.zero <= 2 ? f.zero : 0));
    nxd_check(dlg, kNxdDecimals, f.decimals);
    nxd_check(dlg, kNxdG93, f.offset_form == 0);
    nxd_check(dlg, kNxdPoint, f.offset_form == 1);
    nxd_decimals_state(dlg);
    nxd_offset_state(d, dlg);
}

void nxd_fill(NxdState* d, HWND dlg)
{
    for (int i = 0; i < kNxdLines; ++i) {
        const int k = d->top + i;
        const NxdRow* row = k < d->count ? &d->rows[k] : nullptr;
        char number[16] = "";
        // Layer numbers count from 0 inside the program and from 1 on the screen.
        if (row)
            str_format(number, int(sizeof number), "%d", row->number + 1);
        plat::SetDlgItemText(dlg, kNxdNumber + i, number);
        plat::SetDlgItemText(dlg, kNxdFile + i, row ? row->file : "");
        nxd_check(dlg, kNxdCheck + i, row && row->exported);
        const bool on = row && nxd_eligible(d, *row);
        for (int id : {kNxdNumber, kNxdFile, kNxdCheck})
            nxd_enable(dlg, id + i, on);
    }
}

// An empty name is ignored, so the row keeps the one it had. set_flag also marks the layer for
// export; picking a file does that, while typing a name does not.
void nxd_take_name(NxdState* d, HWND dlg, int line, const char* name, int set_flag)
{
    const int k = d->top + line;
    if (k >= d->count || !name || !name[0])
        return;
    str_copy_n(d->rows[k].file, name, kPathSize);
    if (set_flag)
        d->rows[k].exported = 1;
    nxd_fill(d, dlg);
}

// Moves the files of all eligible rows into the folder typed, whether marked for export or not. An
// empty folder changes nothing.
void nxd_apply_path(NxdState* d, HWND dlg)
{
    char dir[kPathSize] = "";
    plat::GetDlgItemText(dlg, kNxdPathEdit, dir, kPathSize);
    path_strip_slash(dir);
    if (!dir[0])
        return;
    for (int k = 0; k < d->count; ++k) {
        NxdRow& row = d->rows[k];
        if (!nxd_eligible(d, row) || !row.file[0])
            continue;
        // The bare name is saved first because the folder is then written over row.file:
        // old/top.drl with folder out ends up as top.drl in out.
        char bare[kPathSize];
        str_copy_n(bare, row.file, kPathSize);
        path_strip_dir(bare);
        str_copy_n(row.file, dir, kPathSize);
        path_add_slash(row.file);
        str_append_n(row.file, bare, kPathSize);
    }
    nxd_fill(d, dlg);
}

// The new first row comes from gbr_rows_scroll_top. If it is the same as before, for instance at
// the end of the list, nothing is redrawn.
void nxd_scroll(NxdState* d, HWND dlg, int code, int pos)
{
    const int top = gbr_rows_scroll_top(code, pos, d->top, d->count, kNxdLines);
    if (top == d->top)
        return;
    d->top = top;
    plat::SetScrollPos(plat::GetDlgItem(dlg, kNxdScroll), plat::SB_CTL, top, 1);
    nxd_fill(d, dlg);
}

NxdFormat nxd_chosen_format(HWND dlg)
{
    NxdFormat f{};
    f.mode = nxd_checked(dlg, kNxdIncremental) ? 1 : 0;
    f.unit = nxd_checked(dlg, kNxdMetric) ? 1 : 0;
    // Undoes the index shift of nxd_show_format: index 1 means 2 integer digits.
    f.integer = nxd_combo(dlg, kNxdInteger) + 1;
    f.decimal = nxd_combo(dlg, kNxdDecimal);
    f.zero = nxd_checked(dlg, kNxdNone) ? 2 : nxd_checked(dlg, kNxdLeading + 1) ? 1 : 0;
    f.decimals = nxd_checked(dlg, kNxdDecimals) ? 1 : 0;
    f.offset_form = nxd_checked(dlg, kNxdPoint) ? 1 : 0;
    return f;
}

// 0 when the user keeps the dialog open
int nxd_metric_ok(NxdState* d, HWND dlg, const NxdFormat& f)
{
    AppState* app = d->app;
    // The warning concerns metric output with one or two integer digits, where 100 mm or more
    // would not fit. Symbols are not checked, nor is a design for which no extents are found.
    if (f.unit != 1 || f.integer > 2 || app->current_editor == kEditorSymbol)
        return 1;
    Box box{};
    sel_box_empty(&box);
    if (!sel_all_extents(app, &box))
        return 1;
    if (box.minx >= -kNxdMetricLimit && box.maxx <= kNxdMetricLimit && box.miny >= -kNxdMetricLimit &&
        box.maxy <= kNxdMetricLimit)
        return 1;
    return plat::MessageBox(dlg, "Metric files saved with Integer Digits\nless than 3 may lose precision.",
                            "Format Warning", plat::MB_OKCANCEL) == plat::IDOK;
}

// Format changes are not written to the settings by the dialog. They go out as macro commands, so
// they are recorded like any other command.
void nxd_post(AppState* app, int id, int a1, int a2 = 0, int a3 = 0)
{
    cmd_macro_post(app, id, a1, a2, a3, 0, 0, nullptr);
}

int nxd_ok(NxdState* d, HWND dlg)
{
    AppState* app = d->app;
    const NxdFormat f = nxd_chosen_format(dlg);
    // Asked before anything is stored, so that when the user backs out of the warning the layers
    // and settings are untouched and the dialog stays open.
    if (!nxd_metric_ok(d, dlg, f))
        return 0;
    for (int k = 0; k < d->count; ++k) {
        LayerRec* l = lyr_find_existing(app->current_list, d->rows[k].number);
        if (!l)
            continue;
        // The flag is written for every row, cleared ones too, since nxd_write_flagged goes by the
        // layers' flags and would otherwise write a layer marked in an earlier export. The file
        // name is stored only for marked rows.
        lyr_put_export_flag(l, d->rows[k].exported);
        if (d->rows[k].exported)
            lyr_put_file_name(l, d->rows[k].file);
    }
    char dir[kPathSize] = "";
    plat::GetDlgItemText(dlg, kNxdPathEdit, dir, kPathSize);
    path_slot_set(kNxdExportPathSlot, dir);
    // From here on only differences are posted. Changing just the unit from English to metric
    // records the unit command plus a digits command if the digit counts moved with it.
    const NxdFormat stored = nxd_stored_format(d);
    const Settings* s = app->settings;
    const int slot = d->slot, m = nxd_m(d);
    if (slot == 2) {
        const int include = nxd_checked(dlg, kNxdIncludeDrills) ? 1 : 0;
        if (include != (s->output.include_drills ? 1 : 0))
            nxd_post(app, kNxdMacIncludeDrills, include);
    }
    // nxd_init replaces a stored type outside 5 to 7 by Excellon, so in that case OK posts the
    // type even if the user did not touch it.
    if (d->type != s->formats.type[slot])
        nxd_post(app, kNxdMacType, slot, d->type);
    if (f.unit != stored.unit)
        nxd_post(app, kNxdMacUnit, slot, f.unit);
    if (f.integer != stored.integer || f.decimal != stored.decimal)
        nxd_post(app, kNxdMacDigits, slot, f.integer, f.decimal);
    if (f.mode != stored.mode)
        nxd_post(app, kNxdMacMode, slot, f.mode);
    if (f.zero != stored.zero)
        nxd_post(app, kNxdMacZero, slot, f.zero);
    if (f.decimals != stored.decimals)
        nxd_post(app, kNxdMacDecimals[m], f.decimals);
    if (f.offset_form != stored.offset_form)
        nxd_post(app, kNxdMacToolingOffset[m], f.offset_form);
    return 1;
}

// the numbers first to last as the combo box's items
void nxd_number_items(HWND dlg, int id, int first, int last)
{
    for (int v = first; v <= last; ++v) {
        char item[16];
        str_format(item, int(sizeof item), "%d", v);
        plat::SendDlgItemMessage(dlg, id, plat::CB_ADDSTRING, 0, reinterpret_cast<plat::LPARAM>(item));
    }
}

void nxd_init(NxdState* d, HWND dlg)
{
    AppState* app = d->app;
    char title[64];
    str_format(title, int(sizeof title), "%s %s", "Export", d->slot == 2 ? "Mill Data" : "Drill Data");
    plat::SetWindowText(dlg, title);
    char dir[kPathSize];
    // The folder shown is the one kept in the path slot by the last OK, passed through
    // path_start_dir.
    path_start_dir(app, path_slot_get(kNxdExportPathSlot), dir);
    plat::SendDlgItemMessage(dlg, kNxdPathEdit, plat::EM_LIMITTEXT, kPathSize - 1, 0);
    plat::SetDlgItemText(dlg, kNxdPathEdit, dir);
    plat::SetDlgItemText(dlg, kNxdSetAll, g_nxd_set_all ? "Set All" : "Clr All");
    for (const char* name : {"Excellon 2", "Sieb & Meyer 1000", "Sieb & Meyer 3000"})
        plat::SendDlgItemMessage(dlg, kNxdFormat, plat::CB_ADDSTRING, 0, reinterpret_cast<plat::LPARAM>(name));
    nxd_number_items(dlg, kNxdInteger, 1, 5);
    nxd_number_items(dlg, kNxdDecimal, 0, 6);
    // The type must be settled before nxd_show_format below, which uses it to show or hide the
    // offset group. The combo index is the type less 5.
    d->type = app->settings->formats.type[d->slot];
    if (d->type < 5 || d->type > 7)
        d->type = kNxdExcellon;
    nxd_set_combo(dlg, kNxdFormat, d->type - 5);
    nxd_show(dlg, kNxdIncludeDrills, d->slot == 2);
    nxd_check(dlg, kNxdIncludeDrills, app->settings->output.include_drills);
    nxd_show_format(d, dlg, nxd_stored_format(d));
    // The last possible first row: 20 layers on 16 lines give 4, and a list that fits gives 0,
    // which leaves nothing to scroll.
    const int last = d->count > kNxdLines ? d->count - kNxdLines : 0;
    plat::SetScrollRange(plat::GetDlgItem(dlg, kNxdScroll), plat::SB_CTL, 0, last, 0);
    nxd_fill(d, dlg);
    // Puts the focus on the first eligible row among those visible, as the greyed ones cannot take
    // it. This is why the dialog procedure answers 0 to WM_INITDIALOG, which keeps the system from
    // choosing a control itself.
    for (int i = 0; i < kNxdLines && i < d->count; ++i)
        if (nxd_eligible(d, d->rows[i])) {
            plat::SetFocus(plat::GetDlgItem(dlg, kNxdNumber + i));
            break;
        }
}

// Handles the commands of the row controls and returns 1 if the id was one of them. The line is
// the id less its column base, and adding top gives the row: id 2003 with top at 4 is rows[6].
int nxd_row_command(NxdState* d, HWND dlg, int id, int code)
{
    AppState* app = d->app;
    if (id >= kNxdFile && id < kNxdFile + kNxdLines) {
        // A typed name is taken over when the field loses the focus, not on each keystroke,
        // because taking it redraws the lines.
        if (code == plat::EN_KILLFOCUS) {
            char text[kPathSize] = "";
            plat::GetDlgItemText(dlg, id, text, kPathSize);
            nxd_take_name(d, dlg, id - kNxdFile, text, 0);
        }
        return 1;
    }
    if (id >= kNxdNumber && id < kNxdNumber + kNxdLines) {
        if (d->top + id - kNxdNumber >= d->count)
            return 1;
        const char* chosen = ui_file_dialog_modal(app, dlg, d->slot == 2 ? kNxdKindMill : kNxdKindDrill, 2);
        if (chosen && chosen[0]) {
            char name[kPathSize];
            str_copy_n(name, chosen, kPathSize);
            nxd_take_name(d, dlg, id - kNxdNumber, name, 1);
        }
        return 1;
    }
    if (id >= kNxdCheck && id < kNxdCheck + kNxdLines) {
        const int k = d->top + id - kNxdCheck;
        if (k < d->count) {
            d->rows[k].exported = !d->rows[k].exported;
            nxd_fill(d, dlg);
        }
        return 1;
    }
    return 0;
}

plat::LRESULT nxd_proc(HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    NxdState* d = g_nxd;
    if (!d)
        return 0;
    AppState* app = d->app;
    if (msg == plat::WM_INITDIALOG) {
        nxd_init(d, dlg);
        return 0;  // the focus is set
    }
    if (msg == plat::WM_VSCROLL) {
        nxd_scroll(d, dlg, int(wp & 0xFFFF), int((wp >> 16) & 0xFFFF));
        return 1;
    }
    if (msg != plat::WM_COMMAND)
        return 0;
    // The low word of wp is the control id and the high word its notification code. Row controls
    // are tried first, and what they do not claim goes to the switch.
    const int id = int(wp & 0xFFFF), code = int((wp >> 16) & 0xFFFF);
    if (nxd_row_command(d, dlg, id, code))
        return 1;
    switch (id) {
    case kNxdPathButton:
        gbr_pick_export_folder(dlg, kNxdPathEdit);
        return 1;
    case kNxdApply:
        nxd_apply_path(d, dlg);
        return 1;
    // Sets or clears the eligible rows on all pages, not just the visible ones, then flips the
    // action and the button text for the next press.
    case kNxdSetAll:
        for (int k = 0; k < d->count; ++k)
            if (nxd_eligible(d, d->rows[k]))
                d->rows[k].exported = g_nxd_set_all;
        g_nxd_set_all = !g_nxd_set_all;
        plat::SetDlgItemText(dlg, kNxdSetAll, g_nxd_set_all ? "Set All" : "Clr All");
        nxd_fill(d, dlg);
        return 1;
    case kNxdSetup: {
        // The stored type is put back after the set-up dialog, so that the type changes only
        // through the command posted by nxd_ok, and Cancel here leaves it alone.
        const int stored = app->settings->formats.type[d->slot];
        nc_output_setup_dialog(app, dlg, d->slot, d->type);
        app->settings->formats.type[d->slot] = stored;
        return 1;
    }
    case kNxdFormat:
        if (code == plat::CBN_SELCHANGE) {
            const int type = nxd_combo(dlg, kNxdFormat) + 5;
            // Choosing the type already shown does nothing, so edits are kept. Going back to the
            // stored type brings back the stored format instead of that type's defaults.
            if (type >= 5 && type <= 7 && type != d->type) {
                d->type = type;
                const bool stored = type == app->settings->formats.type[d->slot];
                nxd_show_format(d, dlg, stored ? nxd_stored_format(d) : nxd_default_format(type));
            }
        }
        return 1;
    case kNxdDecimals:
    case kNxdIncludeDrills:
        // Check boxes are toggled by code here. Refreshing the digit controls matters for the
        // decimals box and changes nothing for the other.
        nxd_check(dlg, id, !nxd_checked(dlg, id));
        nxd_decimals_state(dlg);
        return 1;
    case kNxdG93:
    case kNxdPoint:
        nxd_radio(dlg, kNxdG93, kNxdPoint, id);
        return 1;
    case kNxdAbsolute:
    case kNxdIncremental:
        nxd_radio(dlg, kNxdAbsolute, kNxdIncremental, id);
        return 1;
    case kNxdLeading:
    case kNxdLeading + 1:
    case kNxdNone:
        nxd_radio(dlg, kNxdLeading, kNxdNone, id);
        return 1;
    case kNxdEnglish:
    case kNxdMetric:
        nxd_radio(dlg, kNxdEnglish, kNxdMetric, id);
        // A change of unit also sets fitting digits by combo index: metric gets 3 integer and 3
        // decimal digits, English gets 2 and 4.
        nxd_set_combo(dlg, kNxdInteger, id == kNxdMetric ? 2 : 1);
        nxd_set_combo(dlg, kNxdDecimal, id == kNxdMetric ? 3 : 4);
        return 1;
    case plat::IDOK:
        ui_dlg_next_ctl(dlg);  // Enter moves to the next control
        return 1;
    case kNxdOk:
        if (nxd_ok(d, dlg))
            plat::EndDialog(dlg, 1);
        return 1;
    case kNxdCancel:
    case plat::IDCANCEL:
        plat::EndDialog(dlg, 0);
        return 1;
    default:
        return 0;
    }
}

int nxd_dialog(NxdState* d)
{
    AppState* app = d->app;
    // The previous state is put back on return, so a dialog opened inside another does not leave
    // the outer one without its state.
    NxdState* outer = g_nxd;
    g_nxd = d;
    plat::HINSTANCE instance = app->window ? app->window->instance : nullptr;
    HWND owner = app->window ? app->window->main : nullptr;
    const int r = ui_dialog_modal(instance, "EXPDRL_DLG", owner, nxd_proc) == 1 ? 1 : 0;
    g_nxd = outer;
    return r;
}

// ---- the command ----

int nxd_output_command(AppState* app, int command)
{
    if (command == kNxdPlate)
        return kNxdMacPlate;
    const bool panel = nxd_panel_level(app);
    if (command == kNxdMill)
        return panel ? kNxdMacMillPanel : kNxdMacMillBoard;
    return panel ? kNxdMacDrillPanel : kNxdMacDrillBoard;
}

// writes the flagged layers: 0 when the export ended early
int nxd_write_flagged(AppState* app, int command)
{
    int overwrite_all = 0;
    const int macro = nxd_output_command(app, command);
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        if (!lyr_export_flag(l))
            continue;
        char file[kPathSize];
        str_copy_n(file, lyr_file_name(l), kPathSize);
        // An existing file brings up the question. Answer 12 stops the export, and 10 ends the
        // questions for the remaining layers. A new file, or any file after answer 10, must
        // instead pass the test that it can be created.
        if (!overwrite_all && path_exists(file)) {
            const int answer = gbr_overwrite_question(app, file);
            if (answer == 12)
                return 0;
            overwrite_all = answer == 10;
        } else if (!gbr_file_creatable(file)) {
            gbr_open_error(app, file);
            return 0;
        }
        ui_flash(app, "Layer %d: %s, Writing...", lyr_number(l) + 1, file);
        // The layer number is posted counting from 0, although the message above shows it counting
        // from 1.
        cmd_macro_post(app, macro, lyr_number(l), 0, 0, 0, 0, file);
        ui_flash_close(app);
    }
    return 1;
}

}  // namespace

// Returns 1 only if the dialog was accepted and every flagged layer was gone through; Cancel, a
// refusal or an error gives 0.
int nc_export(AppState* app, int command)
{
    if (!app || !app->settings)
        return 0;
    ui_feedback_erase(app);
    const bool mill = command == kNxdMill;
    if (command != kNxdDrill && command != kNxdMill && command != kNxdPlate)
        return 0;
    if (mill ? nc_first_mill_layer(app) < 0 : nc_first_drill_data_layer(app) < 0) {
        ui_message_box(app, mill ? "No Mill Data" : "No Drill Data", " ");
        return 0;
    }
    // The question about merged data is left out while a macro plays back, so playback does not
    // stop for it. A nonzero answer ends the export.
    const bool playing = app->command && app->command->macro_running;
    if (!playing && (mill ? nc_merged_mill_data(app) : nc_merged_drill_data(app))
        && ui_ask_ok_cancel(app,
                            "NC Data data in Merged PCBs will not be exported\n(Explode NC Data to export it)\n\n"
                            "Continue?",
                            mill ? "Mill Data" : "Drill Data"))
        return 0;
    int count = 0;
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        ++count;
    // At least one row is requested because calloc may return null for a size of zero, which would
    // look like running out of memory. d.count starts at 0 and grows as the rows are filled.
    NxdState d{app, mill ? 2 : 1, static_cast<NxdRow*>(std::calloc(std::size_t(count > 0 ? count : 1), sizeof(NxdRow))),
               0, 0, kNxdExcellon};
    if (!d.rows) {
        ui_message_box(app, msg_status_text(7), mill ? "Export Mill" : "Export Drill");
        if (app->command)
            app->command->done = 1;
        return 0;
    }
    if (command != kNxdPlate)
        ui_status_message(app, mill ? "EXPORT: Mill Data..." : "EXPORT: Drill Data...");
    char ext[16] = "";
    nc_file_kind_ext(mill ? kNxdKindMill : kNxdKindDrill, ext, int(sizeof ext));
    // Falls back to rou or drl when the file kind has no extension set, since the default names
    // below need one.
    if (!ext[0])
        str_copy_n(ext, mill ? "rou" : "drl", int(sizeof ext));
    // Every layer gets a row, eligible or not, and starts unmarked, so flags from an earlier
    // export are not carried into the dialog.
    for (LayerRec* l = lyr_first(app->current_list); l && d.count < count; l = lyr_next(l)) {
        NxdRow& row = d.rows[d.count++];
        row.number = lyr_number(l);
        row.type = nxd_retype(l);
        row.exported = 0;
        nxd_default_name(l, ext, row.file);
        path_beside_design(app, row.file);
    }
    int result = 0;
    if (nxd_dialog(&d)) {
        result = nxd_write_flagged(app, command);
        // An early end of the writing also marks the running command as done.
        if (!result && app->command)
            app->command->done = 1;
    }
    std::free(d.rows);
    ui_feedback_redraw(app);
    return result;
}

int cmd_bned_file_export_plate_drills(AppState* app, int command) { return nc_export(app, command); }
