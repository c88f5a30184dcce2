// The Integri-test tester file of the design's test points, in the
// standard netlist form (.net) or the extended form with keyword blocks
// (.ext), its program-wide settings and the set-up dialog.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "checks/checks.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "plat/msgbox.h"
#include "plat/plat.h"
#include "testfix/testfix.h"

namespace {

// Size of the text fields in the settings. ItCombo points to arrays of exactly this size, so the
// two must change together.
constexpr int kItText = 80;
constexpr int kItNameMax = 79;  // the dialog's limit of the export name
constexpr int kMcItInit = 10920;
constexpr int kMcItExport = 10711;

// The one set of settings, shared by the dialog, the writers and the coordinate format.
// fp_it_settings_init must run before an export: until then UNITSIZE is 0 and every coordinate
// would come out as zero.
IntegriTestSettings it{};

// While a macro runs, the export shows no message boxes that would wait for a user.
bool it_macro_running(AppState* app) { return app && app->command && app->command->macro_running; }

// The buffer must hold kPathSize characters. An empty path stays empty, so it does not turn into
// the root, and a path with no room for the separator and the terminator is left alone.
void it_add_separator(char* dir)
{
    const std::size_t n = std::strlen(dir);
    if (n && dir[n - 1] != '/' && dir[n - 1] != '\\' && n + 1 < std::size_t(kPathSize)) {
        dir[n] = '/';
        dir[n + 1] = '\0';
    }
}

// every field but the export name and path
void it_defaults(IntegriTestSettings* s)
{
    // 0 selects the standard form with .net, 1 the extended form with .ext.
    s->format = 0;
    s->align_auto = 'N';
    s->bot = 2;
    s->doublesided = 'N';
    s->flip = 'N';
    s->thru = 0;
    s->top = 1;
    str_copy_n(s->tres, "STANDARD", kItText);
    str_copy_n(s->tscale, "ENGLISH", kItText);
    str_copy_n(s->units, "Mils", kItText);
    s->unitsize = 1;
    s->abort = 'N';
    s->intplane_auto = 'N';
    s->planes = 0;
    str_copy_n(s->name, "DefaultJobName", kItText);
    str_copy_n(s->testfmt, "STANDARD", kItText);
    s->panel_align = 'N';
    str_copy_n(s->transl_mode, "none", kItText);
    str_copy_n(s->delim, "SPACE", kItText);
    str_copy_n(s->placehold, "!", kItText);
}

// With the default codes side 1 gives 1 and side 2 gives 2. Side 3 gives 0 in the extended form,
// but 1 in the standard form, which uses the top code for it. Other sides give 100.
int it_side_code(int side, bool extended)
{
    return side == 1 ? it.top : side == 2 ? it.bot : side == 3 ? (extended ? it.thru : it.top) : 100;
}

// After the first failed write ok stays false and nothing more is written, so the writers need no
// checks and fp_it_export tests it once. The stream is not owned; fp_it_export closes it.
struct ItOut {
    std::FILE* f;
    bool ok = true;
    template <class... A>
    void put(const char* fmt, A... args)
    {
        if (ok && std::fprintf(f, fmt, args...) < 0)
            ok = false;
    }
    void line(const char* text) { put("%s\n", text); }
};

void it_test_points(AppState* app, ItOut& out, bool extended)
{
    int number = 0;
    for (NetRec* n = net_first(app); n && out.ok; n = net_next(n)) {
        ListHead* tps = net_test_points(n);
        if (!tps || !tps->first)
            continue;
        // Counted only for nets with test points, so the numbers have no gaps: if the second of
        // three nets has none, the first and third get 1 and 2.
        ++number;
        for (auto* tp = static_cast<TestPoint*>(tps->first); tp && out.ok; tp = tp->next) {
            const std::string x = fp_it_format_coord(app, tp->x, 6), y = fp_it_format_coord(app, tp->y, 6);
            const int code = it_side_code(tp->side, extended);
            // The columns differ: the extended form starts with the net number and ends with the
            // side code, while the standard form starts with the side code and repeats the net
            // number at the end.
            if (extended)
                out.put("%d %s %s %d\n", number, x.c_str(), y.c_str(), code);
            else
                out.put("%d %s %s %d %d\n", code, x.c_str(), y.c_str(), number, number);
        }
    }
}

void it_write_standard(AppState* app, ItOut& out)
{
    // Ten opening rows, from five 0s to five 9s, come before the points; the row starting with -1
    // closes the file.
    for (int i = 0; i < 10; ++i)
        out.put("%d %d %d %d %d\n", i, i, i, i, i);
    it_test_points(app, out, false);
    out.put("%d %d %d %d %d\n", -1, 0, 0, 0, 0);
}

void it_write_extended(AppState* app, ItOut& out)
{
    out.line("<JOB>");
    out.put("%s=%s\n", "NAME", it.name);
    out.put("%s=%s\n", "TESTFMT", it.testfmt);
    out.line("<DEFINITION>");
    out.put("%s=%d\n", "BOT", it.bot);
    out.put("%s=%c\n", "DOUBLESIDED", it.doublesided);
    out.put("%s=%c\n", "FLIP", it.flip);
    out.put("%s=%d\n", "THRU", it.thru);
    out.put("%s=%d\n", "TOP", it.top);
    out.put("%s=%s\n", "TRES", it.tres);
    out.put("%s=%s\n", "TSCALE", it.tscale);
    // fp_it_format_coord scales by the same UNITS and UNITSIZE, so the values written here
    // describe the coordinates that follow.
    out.put("%s=%s\n", "UNITS", it.units);
    out.put("%s=%d\n", "UNITSIZE", it.unitsize);
    out.line("<TOOLING>");
    out.put("%s %s\n", "XC", "YC");
    out.line("<ALIGN>");
    out.put("%s=%c\n", "AUTO", it.align_auto);
    out.put("%s %s %s\n", "XC", "YC", "SD");
    ListHead* pins = tf_align_pin_list(app);
    // The pin just handled is the cursor for the next search, and null starts it. Only pins of
    // kind 1 are listed.
    for (AlignPin* p = align_pin_next_of_kind(pins, 1, nullptr); p && out.ok; p = align_pin_next_of_kind(pins, 1, p))
        out.put("%s %s %d\n", fp_it_format_coord(app, p->x, 6).c_str(), fp_it_format_coord(app, p->y, 6).c_str(),
                it_side_code(p->side, true));
    out.line("<INTPLANE>");
    out.put("%s=%c\n", "ABORT", it.abort);
    out.put("%s=%c\n", "AUTO", it.intplane_auto);
    out.put("%s=%d\n", "PLANES", it.planes);
    out.put("%s\n", "NN");
    // The block is left out altogether when there are no entries; the dialog then disables its
    // fields as well.
    if (app_sr_count() > 0) {
        out.line("<SANDR>");
        out.put("%s=%s\n", "TRANSL_MODE", it.transl_mode);
        out.put("%s=%c\n", "PANEL_ALIGN", it.panel_align);
        out.put("%s %s %s %s %s\n", "TY", "CX", "CY", "SX", "SY");
        // Works from the low byte of the free id, less one: a free id of 3 selects entry 2. Just
        // this one entry is described.
        const int n = (app_sr_free_id() & 0xFF) - 1;
        int nx = 1, ny = 1;
        std::int32_t dx = 0, dy = 0;
        std::int32_t point[2];
        // Derives a grid from the offsets. Offsets (500,0), (1000,0) and (0,300) give nx 3, ny 2,
        // dx 500 and dy 300. Both counts start at 1 for the base position, and offsets with both
        // parts set are skipped, since nx times ny covers them.
        for (SrOffset* o = app_sr_next_offset(n, point, nullptr); o; o = app_sr_next_offset(n, point, o)) {
            if (point[0] > 0 && point[1] == 0) {
                // The first offset found on the axis becomes the pitch, so the result depends on
                // the order in which the offsets arrive.
                dx = nx == 1 ? point[0] : dx;
                ++nx;
            } else if (point[0] == 0 && point[1] > 0) {
                dy = ny == 1 ? point[1] : dy;
                ++ny;
            }
        }
        out.put("%s %d %d %s %s\n", "PAN", nx, ny, fp_it_format_coord(app, dx, 6).c_str(),
                fp_it_format_coord(app, dy, 6).c_str());
    }
    // Only the column headings are written; this block has no rows.
    out.line("<BOARDPOINT>");
    out.put("%s %s %s %s %s\n", "PB", "XC", "YC", "SD", "PT");
    out.line("<TESTPOINT>");
    out.put("%s=%s\n", "DELIM", it.delim);
    out.put("%s=%s\n", "PLACEHOLD", it.placehold);
    out.put("%s %s %s %s\n", "NN", "XC", "YC", "SD");
    it_test_points(app, out, true);
    out.line("<END>");
}

}  // namespace

// Hands out the shared settings themselves, so a change by the caller applies to the next export.
IntegriTestSettings* fp_it_settings() { return &it; }

// The value in the unit of UNITS times UNITSIZE, its whole integer part
// with its sign ("-0" for -0.5): no digit is dropped however wide.
std::string fp_it_format_coord(AppState*, std::int32_t value, int)
{
    // database units per unit: mils, inches, microns, millimetres, centimetres
    struct Scale {
        const char* name;
        double per_unit;
    };
    // The names must match the choices of combo 120, though not in case. A name that is not found
    // leaves the scale at mils.
    static const Scale kScales[] = {{"Mils", 12700.0},       {"Inches", 12700000.0},   {"Microns", 500.0},
                                    {"Millimeters", 500000.0}, {"Centimeters", 5000000.0}};
    double per = 12700.0;
    for (const Scale& s : kScales)
        if (strcasecmp(it.units, s.name) == 0)
            per = s.per_unit;
    char text[64];
    // Printing rounds to six decimals before the cut, so 249.9999999 becomes 250 and not 249. In
    // Mils with size 1, 3175000 gives "250" and -6350 gives "-0". The widest result has 16 digits
    // before the point, well within the buffer.
    std::snprintf(text, sizeof text, "%lf", double(value) / per * it.unitsize);
    if (char* point = std::strchr(text, '.'))
        *point = '\0';
    return text;
}

// Without names only the format settings go back to their defaults, which is what the dialog's
// Reset uses; the export name and path then stay.
int fp_it_settings_init(AppState* app, int with_names)
{
    if (with_names) {
        char dir[kPathSize];
        tf_export_base(app, "it", it.export_name, dir);
        // A folder that exists is kept from the last export, whereas the name is fetched again
        // each time.
        if (!path_is_dir(it.export_path))
            str_copy_n(it.export_path, dir, kPathSize);
    }
    it_defaults(&it);
    return 1;
}

int mc_flyprobe_integritest_init(AppState* app, int with_names) { return fp_it_settings_init(app, with_names); }

// Splits the path into folder and name, keeps both in the settings for next time, and replaces any
// extension by that of the format: "out/job.txt" in the standard form writes "out/job.net".
int fp_it_export(AppState* app, const char* path)
{
    if (!app || !path)
        return 0;
    ui_cursor_wait();
    path_dir_of(path, it.export_path);
    it_add_separator(it.export_path);
    path_name_ext(path, it.export_name);
    path_strip_ext(it.export_name);
    const std::string file = std::string(it.export_path) + it.export_name + (it.format == 1 ? ".ext" : ".net");
    // A path that is too long is not opened and ends in the same message as a failed write. An
    // existing file is overwritten.
    std::FILE* f = file.size() < std::size_t(kPathSize) ? std::fopen(file.c_str(), "w") : nullptr;
    bool ok = f != nullptr;
    if (f) {
        ItOut out{f};
        if (it.format == 1)
            it_write_extended(app, out);
        else
            it_write_standard(app, out);
        // fclose comes first so that the file is closed even after a failed write. Its result
        // counts too, since buffered text may fail only at this point.
        ok = std::fclose(f) == 0 && out.ok;
    }
    ui_cursor_arrow();
    if (!it_macro_running(app)) {
        const std::string text =
            ok ? "Integri-test test File has been output as " + file : std::string("Write error, export aborted.");
        ui_message_box_style(app, text.c_str(), "Info", plat::MB_OK);
    }
    return ok ? 1 : 0;
}

int mc_flyprobe_export_integritest(AppState* app, const char* text) { return fp_it_export(app, text); }

// ---- Integri-Test Setup --------------------------------------------------------------------
namespace {

// Needed by Reset, as the dialog procedure is not given the app. Set by fp_it_export_cmd before
// the dialog opens.
AppState* it_dlg_app = nullptr;

// A Y/N setting shown as two radio buttons. The two ids must be neighbours, because
// CheckRadioButton clears the whole range from yes to no.
struct ItPair {
    int yes, no;
    char IntegriTestSettings::*field;
};
const ItPair kItPairs[] = {{102, 103, &IntegriTestSettings::align_auto}, {104, 105, &IntegriTestSettings::abort},
                           {106, 107, &IntegriTestSettings::intplane_auto},
                           {114, 115, &IntegriTestSettings::doublesided}, {116, 117, &IntegriTestSettings::flip},
                           {124, 125, &IntegriTestSettings::panel_align}};
// A text setting with a fixed list of choices. Unused places in items are null and are skipped
// when the list is filled.
struct ItCombo {
    int id;
    char (IntegriTestSettings::*field)[kItText];
    const char* items[6];
};
const ItCombo kItCombos[] = {
    {101, &IntegriTestSettings::testfmt, {"STANDARD", "RESISTOR", "ALPHANUMERIC"}},
    {118, &IntegriTestSettings::tres, {"STANDARD", "FINE"}},
    {119, &IntegriTestSettings::tscale, {"ENGLISH", "METRIC"}},
    {120, &IntegriTestSettings::units, {"Mils", "Inches", "Microns", "Millimeters", "Centimeters"}},
    {126, &IntegriTestSettings::transl_mode, {"none", "pan"}},
};
struct ItNumber {
    int id;
    int IntegriTestSettings::*field;
};
const ItNumber kItNumbers[] = {{108, &IntegriTestSettings::planes},
                               {111, &IntegriTestSettings::bot},
                               {112, &IntegriTestSettings::top},
                               {113, &IntegriTestSettings::thru},
                               {121, &IntegriTestSettings::unitsize}};
// Controls that follow the Extended button alone. Ids 122 to 126 are not here because they also
// need app_sr entries; it_enable handles them.
const int kItExtendedIds[] = {100, 101, 102, 103, 104, 105, 106, 107, 108, 110, 111, 112,
                              113, 114, 115, 116, 117, 118, 119, 120, 121, 129};

std::string it_text(plat::HWND dlg, int id)
{
    char text[kPathSize] = "";
    plat::GetDlgItemText(dlg, id, text, sizeof text);
    return text;
}

void it_enable(plat::HWND dlg, bool on)
{
    for (int id : kItExtendedIds)
        plat::EnableWindow(plat::GetDlgItem(dlg, id), on);
    const bool sr = on && app_sr_count() > 0;
    for (int id = 122; id <= 126; ++id)
        plat::EnableWindow(plat::GetDlgItem(dlg, id), sr);
}

void it_fill(plat::HWND dlg)
{
    for (const ItPair& p : kItPairs)
        plat::CheckRadioButton(dlg, p.yes, p.no, it.*p.field == 'Y' ? p.yes : p.no);
    plat::SetDlgItemText(dlg, 100, it.name);
    plat::SetDlgItemText(dlg, 110, it.placehold);
    for (const ItNumber& n : kItNumbers)
        plat::SetDlgItemText(dlg, n.id, std::to_string(it.*n.field).c_str());
    for (const ItCombo& c : kItCombos) {
        // Left unfilled when there are no entries; it_ok skips the same combo, so its setting is
        // not overwritten with the text of an unfilled control.
        if (c.id == 126 && app_sr_count() == 0)
            continue;
        // it_fill runs again on each choice of Extended and on Reset, so without this the choices
        // would be added twice.
        plat::SendDlgItemMessage(dlg, c.id, plat::CB_RESETCONTENT, 0, 0);
        for (const char* item : c.items)
            if (item)
                plat::SendDlgItemMessage(dlg, c.id, plat::CB_ADDSTRING, 0, plat::LPARAM(item));
        // The start index -1 searches the list from its top.
        plat::SendDlgItemMessage(dlg, c.id, plat::CB_SELECTSTRING, plat::WPARAM(-1), plat::LPARAM(it.*c.field));
    }
}

void it_ok(plat::HWND dlg)
{
    str_copy_n(it.export_path, it_text(dlg, kItDlgPath).c_str(), kPathSize);
    str_copy_n(it.export_name, it_text(dlg, kItDlgName).c_str(), kPathSize);
    // In the standard form the other settings are left as they are: their controls are filled only
    // when Extended is chosen, so reading them here could store blanks.
    if (plat::IsDlgButtonChecked(dlg, kItDlgExtended) != plat::BST_CHECKED) {
        it.format = 0;
        return;
    }
    it.format = 1;
    const bool sr = app_sr_count() > 0;
    // Y is stored unless the No button is checked. Pair 124 is left out without app_sr entries, as
    // its buttons are disabled then.
    for (const ItPair& p : kItPairs)
        if (sr || p.yes != 124)
            it.*p.field = plat::IsDlgButtonChecked(dlg, p.no) == plat::BST_CHECKED ? 'N' : 'Y';
    str_copy_n(it.name, it_text(dlg, 100).c_str(), kItText);
    str_copy_n(it.placehold, it_text(dlg, 110).c_str(), kItText);
    // Text that does not start with a number becomes 0, and anything after the digits is ignored:
    // "12x" gives 12.
    for (const ItNumber& n : kItNumbers)
        it.*n.field = int(std::strtol(it_text(dlg, n.id).c_str(), nullptr, 10));
    for (const ItCombo& c : kItCombos)
        if (sr || c.id != 126)
            str_copy_n(it.*c.field, it_text(dlg, c.id).c_str(), kItText);
}

plat::LRESULT it_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    switch (msg) {
    case plat::WM_INITDIALOG:
        ui_window_center(dlg);
        plat::SendDlgItemMessage(dlg, kItDlgPath, plat::EM_LIMITTEXT, kPathSize - 1, 0);
        plat::SendDlgItemMessage(dlg, kItDlgName, plat::EM_LIMITTEXT, kItNameMax, 0);
        plat::SetDlgItemText(dlg, kItDlgPath, it.export_path);
        plat::SetDlgItemText(dlg, kItDlgName, it.export_name);
        // The dialog opens in the standard form whatever format was used last, so the extended
        // fields start disabled and unfilled.
        plat::CheckRadioButton(dlg, kItDlgStandard, kItDlgExtended, kItDlgStandard);
        it_enable(dlg, false);
        return 1;
    case plat::WM_COMMAND: {
        const int id = plat::LOWORD(wp);
        const int code = plat::HIWORD(wp);
        if (id == kItDlgPath && code == plat::EN_KILLFOCUS) {
            // The setting still holds the last accepted folder, since it_ok alone stores the
            // field, so it can be put back here. The name field below works the same way.
            if (!path_dir_exists(it_text(dlg, kItDlgPath).c_str())) {
                ui_message_box_style(nullptr, "Path not exist.", "Error", plat::MB_OK | plat::MB_ICONERROR);
                plat::SetDlgItemText(dlg, kItDlgPath, it.export_path);
            }
        } else if (id == kItDlgName && code == plat::EN_KILLFOCUS) {
            if (it_text(dlg, kItDlgName).empty()) {
                ui_message_box_style(nullptr, "Invalid Job Name.", "Error", plat::MB_OK | plat::MB_ICONERROR);
                plat::SetDlgItemText(dlg, kItDlgName, it.export_name);
            }
        } else if (id == kItDlgBrowse) {
            char folder[kPathSize];
            str_copy_n(folder, it_text(dlg, kItDlgPath).c_str(), kPathSize);
            if (ui_pick_folder(dlg, folder))
                plat::SetDlgItemText(dlg, kItDlgPath, folder);
        } else if (id == kItDlgStandard || id == kItDlgExtended) {
            plat::CheckRadioButton(dlg, kItDlgStandard, kItDlgExtended, id);
            it_enable(dlg, id == kItDlgExtended);
            // Fills from the stored settings, so edits made in these fields and not yet confirmed
            // with OK are replaced when Extended is chosen again.
            if (id == kItDlgExtended)
                it_fill(dlg);
        } else if (id == kItDlgReset) {
            // Acts on the shared settings at once, so a later Cancel does not bring the old values
            // back.
            fp_it_settings_init(it_dlg_app, 0);
            it_fill(dlg);
        } else if (id == kItDlgOk) {
            // Reads the controls, so it has to come before the dialog ends.
            it_ok(dlg);
            plat::EndDialog(dlg, 1);
        } else if (id == kItDlgCancel || id == plat::IDCANCEL) {
            plat::EndDialog(dlg, 0);
        } else {
            // The remaining ids are looked up among the Y/N pairs, and the chosen button clears
            // its partner. An id in no pair does nothing.
            for (const ItPair& p : kItPairs)
                if (id == p.yes || id == p.no)
                    plat::CheckRadioButton(dlg, p.yes, p.no, id);
        }
        return 1;
    }
    default:
        return 0;
    }
}

}  // namespace

// Posts the initialisation, lets the user edit the settings, then posts the export with the chosen
// path. A result of 1 means that the export was posted, not that the file was written; Cancel
// gives 0.
int fp_it_export_cmd(AppState* app)
{
    cmd_macro_post(app, kMcItInit, 0, 0, 0, 0, 0, "");
    it_dlg_app = app;
    plat::HWND owner = app && app->window ? app->window->main : nullptr;
    if (plat::DialogBoxParam(nullptr, "TFITOUTSETUP_DLG", owner, it_proc, 0) != 1)
        return 0;
    // The folder typed or picked may lack its last separator, and the name is joined straight onto
    // it.
    it_add_separator(it.export_path);
    const std::string path = std::string(it.export_path) + it.export_name;
    // Refused here with the export's own error text, so a path that does not fit is never posted.
    if (path.size() >= std::size_t(kPathSize)) {
        if (!it_macro_running(app))
            ui_message_box_style(app, "Write error, export aborted.", "Info", plat::MB_OK);
        return 0;
    }
    cmd_macro_post(app, kMcItExport, 0, 0, 0, 0, 0, path.c_str());
    return 1;
}
