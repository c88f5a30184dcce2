// The Circuit-Line bed-of-nails export: the ".CL" test file that maps every
// probe of both fixtures to its net in grid steps, the plate drill files,
// Gerber maps of the probes and plots of the outer layers (written by the
// program's own output macro commands with the output formats set for the
// occasion and restored afterwards), and the ".APF" parameter file that
// lists those files and the design's apertures.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "plat/msgbox.h"
#include "plat/plat.h"
#include "testfix/testfix.h"

namespace {

constexpr int kMcClInit = 10924;       // "bn_circuitline_init@"
constexpr int kMcClExport = 10712;     // "bn_export_circuitline@"
constexpr int kMcClJobName = 10718;    // "bn_exportcl_jobname@"
constexpr int kMcClCustomer = 10719;   // "bn_exportcl_customer@"
constexpr int kMcClTestedBy = 10720;   // "bn_exportcl_testedby@"
constexpr int kMcSetLayer = 10001;     // "setlayer@"
constexpr int kMcEditLayer = 10024;    // "edit_layer@"
constexpr int kMcExportGerber = 10055; // "exportgbrfile@"
constexpr int kMcFmtUnit = 10184;
constexpr int kMcFmtZero = 10185;
constexpr int kMcFmtMode = 10186;
constexpr int kMcFmtType = 10187;
constexpr int kMcFmtDigits = 10188;
constexpr int kMcPlateDrillOut = 10600;  // "plate_drill_out@"
constexpr int kClTextSize = 80;          // 79 characters and the NUL
// Database units per mil: a coordinate of 1270000 is 100 mils.
constexpr double kClDbPerMil = 12700.0;
constexpr int kClGraphicLayer = 4;
constexpr const char* kClWriteError = "Write error, export aborted";

// One output-format slot: type, unit, digit counts, mode, zero suppression.
struct ClFormat {
    // first and second are the integer and decimal digit counts. The struct is filled by position,
    // so the member order must match cl_format_of and the defaults below.
    int type, unit, first, second, mode, zero;
};

// The one instance, cl, carries the state between the macro commands: init fills it, the dialog
// and the name commands change it, and the export reads it. In the two-element arrays index 0 is
// the top fixture and 1 the bottom.
struct ClSettings {
    char dir[kPathSize] = "";
    char name[kClTextSize] = "";
    char customer[kClTextSize] = "Not Named";
    char tested_by[kClTextSize] = "Not Named";
    double step[2] = {0.0, 0.0};  // top, bottom, mils
    double origin_x[2] = {0.0, 0.0}, origin_y[2] = {0.0, 0.0};
    ClFormat drill{5, 0, 2, 4, 0, 2};
    ClFormat plot{0, 0, 2, 3, 0, 0};
    TextLineList files{};
} cl;

// Without an application or a command state this answers false, so messages are shown.
bool cl_macro_running(AppState* app) { return app && app->command && app->command->macro_running; }

// Called by init and after an export whether it worked or not, so one run's file list does not
// leak into the next ".APF" file.
void cl_files_clear() { lst_lines_free(&cl.files); }

// dst = a + b + c, false when it does not fit into a path
bool cl_join(char* dst, const char* a, const char* b, const char* c)
{
    const std::string joined = std::string(a) + b + c;
    // A length equal to kPathSize is refused too, because the NUL needs the last place. On false
    // dst is left as it was.
    if (joined.size() >= std::size_t(kPathSize))
        return false;
    std::memcpy(dst, joined.c_str(), joined.size() + 1);
    return true;
}

// step and origin of a fixture's first grid, in mils; nothing without one
void cl_grid_of(Fixture* fixture, int k)
{
    // Cleared first, so a fixture without a grid keeps a step of exactly 0.0, the value
    // cl_missing_grid tests for.
    cl.step[k] = cl.origin_x[k] = cl.origin_y[k] = 0.0;
    ListHead* grids = fixture ? tf_fixture_grids(fixture) : nullptr;
    auto* g = grids ? static_cast<FixtureGrid*>(grids->first) : nullptr;
    if (!g)
        return;
    // spacing_x alone gives the step; cl_steps uses it for x and y alike.
    cl.step[k] = g->spacing_x / kClDbPerMil;
    cl.origin_x[k] = g->origin_x / kClDbPerMil;
    cl.origin_y[k] = g->origin_y / kClDbPerMil;
}

int cl_pin_count(Fixture* f)
{
    int n = 0;
    // A missing fixture or pin list counts as zero pins.
    ListHead* pins = f ? tf_fixture_probes(f) : nullptr;
    for (auto* p = pins ? static_cast<ProbePin*>(pins->first) : nullptr; p; p = p->next)
        ++n;
    return n;
}

bool cl_tp_probed(const TestPoint* tp) { return tp->probed >= 1; }

int cl_probed_net_count(AppState* app)
{
    int n = 0;
    for (NetRec* net = net_first(app); net; net = net_next(net)) {
        ListHead* tps = net_test_points(net);
        for (auto* tp = tps ? static_cast<TestPoint*>(tps->first) : nullptr; tp; tp = tp->next)
            if (cl_tp_probed(tp)) {
                // One probed point is enough; leaving the inner loop here keeps a net with several
                // from being counted more than once.
                ++n;
                break;
            }
    }
    return n;
}

// The probe pin of a probed test point, null when it is not probed or its
// pin is gone.
ProbePin* cl_pin_of(AppState* app, TestPoint* tp)
{
    // Side 1 is looked up in the top fixture and side 2 in the bottom one; other values have no
    // fixture to search.
    if (tp->probed < 1 || (tp->probed_side != 1 && tp->probed_side != 2))
        return nullptr;
    Fixture* f = tp->probed_side == 1 ? tf_top_fixture(app) : tf_bottom_fixture(app);
    return f ? tp_probe_pin_of(tf_fixture_probes(f), tp) : nullptr;
}

void cl_steps(int side, std::int32_t x, std::int32_t y, double* gx, double* gy)
{
    // Database units become mils, then the distance from the grid origin in steps. x = 2540000 is
    // 200 mils; with the origin at 100 and a step of 100 that is step 1. The step must not be
    // zero, which cl_export checks before it writes points.
    const int k = side == 1 ? 0 : 1;
    *gx = (x / kClDbPerMil - cl.origin_x[k]) / cl.step[k];
    *gy = (y / kClDbPerMil - cl.origin_y[k]) / cl.step[k];
}

bool cl_write_point(AppState* app, std::FILE* f, TestPoint* tp, int number)
{
    ProbePin* pin = cl_pin_of(app, tp);
    // A point without a pin is skipped and still reports true, since false means a failed write
    // and would end the file.
    if (!pin)
        return true;
    double top_x, top_y, tip_x, tip_y;
    cl_steps(pin->side, pin->top_x, pin->top_y, &top_x, &top_y);
    cl_steps(pin->side, pin->tip_x, pin->tip_y, &tip_x, &tip_y);
    // X and Y are the pin's top rounded to whole steps, L its tip to three decimals. A top-side
    // pin of an end point in net 3, with its top at step 12, 7 and its tip at 12.25, 7, gives "@X
    // 12Y  7 p3 L12.250-7.000".
    return std::fprintf(f, "%cX%3.0lfY%3.0lf %c%d L%3.3lf-%3.3lf\n", pin->side == 1 ? '@' : ' ', top_x, top_y,
                        tp->end_point ? 'p' : 'n', number, tip_x, tip_y) >= 0;
}

bool cl_write_test_file(AppState* app, const char* path)
{
    std::FILE* f = std::fopen(path, "w");
    if (!f)
        return false;
    std::time_t now = std::time(nullptr);
    char date[64] = "";
    // ctime can return null, in which case the date stays empty.
    if (const char* t = std::ctime(&now))
        str_copy_n(date, t, int(sizeof date));
    // The text from ctime ends in a newline, which would split the header line.
    date[std::strcspn(date, "\r\n")] = '\0';
    bool ok = std::fprintf(f, "* Date         %s\n", date) >= 0 &&
              std::fprintf(f, "* PCB NAME     %s\n* CUSTOMER     %s\n* TESTED BY    %s\n", cl.name, cl.customer,
                           cl.tested_by) >= 0 &&
              std::fprintf(f, "* UP STEP      %3.0lf\n* DOWN STEP    %3.0lf\n", cl.step[0], cl.step[1]) >= 0 &&
              std::fprintf(f, "* NO. POINTS   %d\n* NO. NETWORK  %d\n",
                           cl_pin_count(tf_top_fixture(app)) + cl_pin_count(tf_bottom_fixture(app)),
                           cl_probed_net_count(app)) >= 0 &&
              std::fprintf(f, "* LABEL FORMAT %d\n*_\n", 2) >= 0;
    int number = 0;
    for (NetRec* net = net_first(app); net && ok; net = net_next(net)) {
        // Counts each net, including those that write nothing, so a number is the net's place in
        // the list and can be higher than the network count in the header.
        ++number;
        ListHead* tps = net_test_points(net);
        TestPoint* first = nullptr;
        // Finds the first end point so that it can be written ahead of the net's other points. A
        // net without an end point is passed over whole.
        for (auto* tp = tps ? static_cast<TestPoint*>(tps->first) : nullptr; tp && !first; tp = tp->next)
            if (tp->end_point)
                first = tp;
        if (!first)
            continue;
        ok = cl_write_point(app, f, first, number);
        // Goes through the list again from its start, because the end point already written may
        // stand anywhere in it.
        for (auto* tp = static_cast<TestPoint*>(tps->first); tp && ok; tp = tp->next)
            if (tp != first)
                ok = cl_write_point(app, f, tp, number);
    }
    ok = ok && std::fprintf(f, "* end.\n") >= 0;
    // fclose comes first in the condition so that the file is closed even after a failed write;
    // its result also catches errors that show up only when buffered text is flushed.
    return std::fclose(f) == 0 && ok;
}

ClFormat cl_format_of(AppState* app, int slot)
{
    // Returns a copy, so the caller can overwrite the slot and later hand the old values back to
    // cl_format_post.
    const OutputFormats& f = app->settings->formats;
    return ClFormat{f.type[slot], f.unit[slot], f.integer_digits[slot], f.decimal_digits[slot], f.mode[slot],
                    f.zero[slot]};
}

void cl_format_post(AppState* app, int slot, const ClFormat& f)
{
    // Takes five commands to set one slot. Each caller posts its saved copy again afterwards, or
    // the user's own output formats would stay changed.
    cmd_macro_post(app, kMcFmtType, slot, f.type, 0, 0, 0, "");
    cmd_macro_post(app, kMcFmtUnit, slot, f.unit, 0, 0, 0, "");
    cmd_macro_post(app, kMcFmtDigits, slot, f.first, f.second, 0, 0, "");
    cmd_macro_post(app, kMcFmtMode, slot, f.mode, 0, 0, 0, "");
    cmd_macro_post(app, kMcFmtZero, slot, f.zero, 0, 0, 0, "");
}

// The drill files of one fixture's plates; false when a path does not fit.
bool cl_plate_drills(AppState* app, Fixture* fixture, const char* prefix)
{
    // A missing fixture is no failure; the other fixture's plates may still be written.
    if (!fixture)
        return true;
    ListHead* layers = app->current_list;
    for (FixturePlate* p = static_cast<FixturePlate*>(tf_fixture_plates(fixture)->first); p; p = p->next) {
        // The plate's layer is found by a name made from plate id and fixture side; a plate
        // without such a layer gets no file.
        LayerRec* layer = lyr_find_by_name(layers, tf_plate_layer_name(p->id, tf_fixture_side(fixture)));
        if (!layer)
            continue;
        char suffix[32];
        if (p->type == 1)
            str_copy_n(suffix, ".TOP", int(sizeof suffix));
        else if (p->type == 2)
            str_copy_n(suffix, ".BOT", int(sizeof suffix));
        else if (p->type == 3)
            std::snprintf(suffix, sizeof suffix, ".%s%d", "MP", p->id - 2);
        else
            continue;
        char path[kPathSize], entry[64];
        if (!cl_join(path, cl.dir, prefix, suffix))
            return false;
        // The list entry is the bare file name with "/N" added, such as "UP.TOP/N", while the
        // command below gets the full path.
        std::snprintf(entry, sizeof entry, "%s%s/N", prefix, suffix);
        lst_line_add(&cl.files, entry);
        cmd_macro_post(app, kMcPlateDrillOut, lyr_number(layer), 0, 0, 0, 0, path);
    }
    return true;
}

// A fixture's probes as lines on a temporary layer, written as a Gerber map.
void cl_probe_map(AppState* app, Fixture* fixture, const char* path)
{
    // One above the highest number in use, so the temporary layer cannot collide with a layer of
    // the design.
    const int number = lyr_max_number(app->current_list) + 1;
    cmd_macro_post(app, kMcEditLayer, number, 0, 0, kClGraphicLayer, 0, "TFCLOUT_TEMPLYR");
    if (LayerRec* current = lyr_current_id(app))
        cmd_macro_post(app, kMcSetLayer, lyr_number(current), 0, 0, 0, 0, "");
    // Looked up right after the command that creates it, so that command must have taken effect by
    // now. If the layer is not found, no pins are drawn and nothing is removed below.
    LayerRec* temp = lyr_find_existing(app->current_list, number);
    ListHead* pins = fixture && temp ? tf_fixture_probes(fixture) : nullptr;
    for (auto* p = pins ? static_cast<ProbePin*>(pins->first) : nullptr; p; p = p->next) {
        ListHead* v = vtx_list_new();
        // When no vertex list can be had, drawing stops and the map holds the pins added so far.
        if (!v)
            break;
        vtx_append(v, p->top_x, p->top_y, 0);
        vtx_append(v, p->tip_x, p->tip_y, 0);
        // Works on a copy, so the layer and dcode set here do not alter the application's current
        // attributes.
        DrawAttr attr = *app->attr;
        attr.layer = temp;
        attr.dcode = -1;
        itm_add_line(app, dsn_item_list(app), v, &attr, nullptr, 1);
    }
    // Must come before the layer is removed, as the map is made from the lines on it.
    cmd_macro_post(app, kMcExportGerber, number, -1, 0, 0, 0, path);
    if (temp)
        edit_layer_remove(app, number, 0);
}

// false when a path does not fit
bool cl_maps_and_plots(AppState* app)
{
    char path[kPathSize];
    // Maps and plots go through format slot 0, the drill files through slot 1, so each saves and
    // restores its own slot.
    const ClFormat saved = cl_format_of(app, 0);
    cl_format_post(app, 0, cl.plot);
    bool ok = cl_join(path, cl.dir, "UP", ".MAP");
    if (ok) {
        lst_line_add(&cl.files, path);
        cl_probe_map(app, tf_top_fixture(app), path);
        // The second path is built only if the first one fitted, and path is reused, so the list
        // entry and the map for "UP" must be finished before this.
        ok = cl_join(path, cl.dir, "DW", ".MAP");
    }
    if (ok) {
        lst_line_add(&cl.files, path);
        cl_probe_map(app, tf_bottom_fixture(app), path);
    }
    // Restored before ok is tested, so a path that does not fit cannot leave the plot formats
    // behind.
    cl_format_post(app, 0, saved);
    if (!ok)
        return false;

    cl_format_post(app, 0, cl.plot);
    ok = cl_join(path, cl.dir, "TOPPLOT", ".GBR");
    if (ok) {
        lst_line_add(&cl.files, path);
        if (LayerRec* top = lyr_first_top(app->current_list))
            cmd_macro_post(app, kMcExportGerber, lyr_number(top), -1, 0, 0, 0, path);
        ok = cl_join(path, cl.dir, "BOTPLOT", ".GBR");
    }
    if (ok) {
        lst_line_add(&cl.files, path);
        if (LayerRec* bottom = lyr_first_bottom(app->current_list))
            cmd_macro_post(app, kMcExportGerber, lyr_number(bottom), -1, 0, 0, 0, path);
    }
    // Runs on both outcomes, for the same reason as the restore after the maps.
    cl_format_post(app, 0, saved);
    return ok;
}

// APF shape code of an aperture shape type, 0 for shapes not listed
int cl_apf_code(int shape)
{
    // Several shapes may share a code: 2, 3, 6 and 9 all give 2. An aperture with code 0 is left
    // out of the parameter file.
    switch (shape) {
    case 1:
        return 1;
    case 2:
    case 3:
    case 6:
    case 9:
        return 2;
    case 4:
        return 10;
    case 5:
        return 11;
    case 7:
        return 9;
    case 8:
    case 12:
        return 13;
    case 11:
        return 7;
    case 13:
        return 8;
    case 16:
        return 14;
    default:
        return 0;
    }
}

bool cl_write_parameter_file(AppState* app, const char* path)
{
    std::FILE* f = std::fopen(path, "w");
    if (!f)
        return false;
    bool ok = std::fprintf(f, "<HEADER>\nPARMFILE3\n<FILE LIST>\n") >= 0;
    // The entries were gathered by the drill, map and plot steps, so those must run before this
    // function.
    for (TextLine* l = cl.files.first; l && ok; l = l->next)
        ok = std::fprintf(f, "<FILE RECORD>%s\n0\n0\n2\n4\n", l->text) >= 0;
    ok = ok && std::fprintf(f, "<AUXILIARY RECORD><APERTURES LIST>\n") >= 0;
    ApertureTable* t = app->apertures;
    // Without a table the last index is -1, so the loop does not run and the aperture list stays
    // empty.
    const int last = t ? apt_table_last_index(t) : -1;
    for (int i = 0; i <= last && ok; ++i) {
        Aperture* a = apt_table_valid_index(t, i) ? apt_table_get(t, i) : nullptr;
        const int code = a ? cl_apf_code(apt_shape_type(a)) : 0;
        // Sizes are written in mils: 127000 units become 10.000000.
        if (code)
            ok = std::fprintf(f, "%d %d %lf %lf\n", apt_dcode_of_index(i), code, apt_size_x(a) / kClDbPerMil,
                              apt_size_y(a) / kClDbPerMil) >= 0;
    }
    return std::fclose(f) == 0 && ok;
}

// A fixture with probes needs a grid step for its points; the text names it.
const char* cl_missing_grid(AppState* app)
{
    // The step is a divisor in cl_steps, so pins without one stop the export. A fixture with no
    // pins may lack a grid. Comparing exactly with 0.0 works because cl_grid_of assigns that very
    // value.
    if (cl_pin_count(tf_top_fixture(app)) && cl.step[0] == 0.0)
        return "The top fixture has no grid step, export aborted";
    if (cl_pin_count(tf_bottom_fixture(app)) && cl.step[1] == 0.0)
        return "The bottom fixture has no grid step, export aborted";
    return nullptr;
}

// The export proper; null when it went through, else the failure text.
const char* cl_export(AppState* app, const char* text)
{
    // Refusing empty text also makes sure that cl.dir[n - 1] below has a character to look at.
    if (!text || !*text)
        return kClWriteError;
    // Checked before copying, so an overlong directory is refused and not cut to a different one.
    if (std::strlen(text) >= std::size_t(kPathSize))
        return kClWriteError;
    str_copy_n(cl.dir, text, kPathSize);
    // the file names are joined straight onto the directory
    const std::size_t n = std::strlen(cl.dir);
    if (cl.dir[n - 1] != '/' && cl.dir[n - 1] != '\\') {
        // The slash goes to index n and the NUL to n + 1, so n + 1 must still be inside the array.
        if (n + 1 >= std::size_t(kPathSize))
            return kClWriteError;
        cl.dir[n] = '/';
        cl.dir[n + 1] = '\0';
    }
    // Tested before a file is opened, so this failure leaves nothing on disk.
    if (const char* missing = cl_missing_grid(app))
        return missing;
    char path[kPathSize];
    if (!cl_join(path, cl.dir, cl.name, ".CL") || !cl_write_test_file(app, path))
        return kClWriteError;

    const ClFormat saved = cl_format_of(app, 1);
    cl_format_post(app, 1, cl.drill);
    // The bottom fixture is skipped once the top one fails; the result is held in drills so that
    // the formats can be restored before it is acted on.
    const bool drills = cl_plate_drills(app, tf_top_fixture(app), "UP") &&
                        cl_plate_drills(app, tf_bottom_fixture(app), "DW");
    cl_format_post(app, 1, saved);
    if (!drills || !cl_maps_and_plots(app))
        return kClWriteError;

    // Written last because it lists the files collected in cl.files by the steps above. A failure
    // here does not remove the files already written.
    if (!cl_join(path, cl.dir, cl.name, ".APF") || !cl_write_parameter_file(app, path))
        return kClWriteError;
    return nullptr;
}

// ---- TFCLOUTSETUP_DLG ----------------------------------------------------------------------

std::string cl_text(plat::HWND dlg, int id)
{
    // Starts empty, so a control that yields no text gives an empty string. The buffer is
    // path-sized; the shorter name fields are cut later, when they are stored.
    char text[kPathSize] = "";
    plat::GetDlgItemText(dlg, id, text, sizeof text);
    return text;
}

plat::LRESULT cl_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    switch (msg) {
    case plat::WM_INITDIALOG:
        ui_window_center(dlg);
        // One less than the buffer, leaving room for the NUL.
        plat::SendDlgItemMessage(dlg, kClDlgPath, plat::EM_LIMITTEXT, kPathSize - 1, 0);
        plat::SetDlgItemText(dlg, kClDlgPath, cl.dir);
        plat::SetDlgItemText(dlg, kClDlgName, cl.name);
        plat::SetDlgItemText(dlg, kClDlgCustomer, cl.customer);
        plat::SetDlgItemText(dlg, kClDlgTestedBy, cl.tested_by);
        return 1;
    case plat::WM_COMMAND: {
        const int id = plat::LOWORD(wp);
        const int code = plat::HIWORD(wp);
        // The path is tested when the field loses focus. cl.dir does not change until OK, so a bad
        // path is replaced by the one the dialog opened with.
        if (id == kClDlgPath && code == plat::EN_KILLFOCUS) {
            if (!path_is_dir(cl_text(dlg, kClDlgPath).c_str())) {
                ui_message_box_style(nullptr, "Path doesn't exist.", "Error", plat::MB_OK | plat::MB_ICONHAND);
                plat::SetDlgItemText(dlg, kClDlgPath, cl.dir);
            }
        } else if (id == kClDlgBrowse) {
            char folder[kPathSize];
            str_copy_n(folder, cl_text(dlg, kClDlgPath).c_str(), kPathSize);
            // The folder buffer starts with the field's text; a cancelled or empty choice leaves
            // the field alone.
            if (ui_pick_folder(dlg, folder) && *folder)
                plat::SetDlgItemText(dlg, kClDlgPath, folder);
        } else if (id == kClDlgOk) {
            AppState* app = app_state_current();
            // The directory is stored directly, since cl_export_cmd passes it on as the export
            // command's text. The three names go through their own macro commands.
            str_copy_n(cl.dir, cl_text(dlg, kClDlgPath).c_str(), kPathSize);
            cmd_macro_post(app, kMcClJobName, 0, 0, 0, 0, 0, cl_text(dlg, kClDlgName).c_str());
            cmd_macro_post(app, kMcClCustomer, 0, 0, 0, 0, 0, cl_text(dlg, kClDlgCustomer).c_str());
            cmd_macro_post(app, kMcClTestedBy, 0, 0, 0, 0, 0, cl_text(dlg, kClDlgTestedBy).c_str());
            plat::EndDialog(dlg, 1);
        } else if (id == kClDlgCancel || id == plat::IDCANCEL) {
            plat::EndDialog(dlg, 0);
        }
        return 1;
    }
    default:
        return 0;
    }
}

}  // namespace

int mc_bn_circuitline_init(AppState* app)
{
    char dir[kPathSize], name[kPathSize];
    tf_export_base(app, "cl", name, dir);
    // A directory left from an earlier export is kept while it still exists; the other settings
    // are reset on each init.
    if (!path_is_dir(cl.dir))
        str_copy_n(cl.dir, dir, kPathSize);
    // The base name comes in a path-sized buffer and is cut to 79 characters here.
    str_copy_n(cl.name, name, kClTextSize);
    str_copy_n(cl.customer, "Not Named", kClTextSize);
    str_copy_n(cl.tested_by, "Not Named", kClTextSize);
    // Steps and origins are read only here, so init must run again after a fixture's grid changes
    // and before the next export.
    cl_grid_of(tf_top_fixture(app), 0);
    cl_grid_of(tf_bottom_fixture(app), 1);
    // The same values as the member defaults; a change to one must be made in both places.
    cl.drill = ClFormat{5, 0, 2, 4, 0, 2};
    cl.plot = ClFormat{0, 0, 2, 3, 0, 0};
    cl_files_clear();
    return 1;
}

int mc_bn_export_circuitline(AppState* app, const char* text)
{
    if (!app)
        return 0;
    ui_cursor_wait();
    const char* failure = cl_export(app, text);
    // failure points to a string literal and not into cl, so it remains valid after this.
    cl_files_clear();
    ui_cursor_arrow();
    // A running macro gets only the return value, so that a message box does not hold it up.
    if (!cl_macro_running(app)) {
        char message[kPathSize + 64];
        if (failure)
            str_copy_n(message, failure, int(sizeof message));
        else
            str_format(message, int(sizeof message), "Circuit-Line test files have been output in %s", cl.dir);
        ui_message_box_style(app, message, "Info", plat::MB_OK | plat::MB_TASKMODAL);
    }
    return failure ? 0 : 1;
}

int mc_bn_exportcl_jobname(const char* text)
{
    // Null clears the name and longer text is cut to 79 characters. Init overwrites the name, so
    // this command has to come after init and before the export.
    str_copy_n(cl.name, text ? text : "", kClTextSize);
    return 1;
}

int mc_bn_exportcl_customer(const char* text)
{
    // Stands until the next init, which puts "Not Named" back; the same goes for the tested-by
    // text.
    str_copy_n(cl.customer, text ? text : "", kClTextSize);
    return 1;
}

int mc_bn_exportcl_testedby(const char* text)
{
    str_copy_n(cl.tested_by, text ? text : "", kClTextSize);
    return 1;
}

int cl_export_cmd(AppState* app)
{
    // Comes first because the dialog shows the values that init puts into cl.
    cmd_macro_post(app, kMcClInit, 0, 0, 0, 0, 0, "");
    plat::HWND owner = app && app->window ? app->window->main : nullptr;
    // Only OK ends the dialog with 1; cancelling gives 0 and a dialog that cannot be created gives
    // -1, and both stop here.
    if (plat::DialogBoxParam(nullptr, "TFCLOUTSETUP_DLG", owner, cl_proc, 0) != 1)
        return 0;
    const std::size_t n = std::strlen(cl.dir);
    // n is tested first because an empty directory has no last character; it goes on unchanged and
    // cl_export refuses it.
    if (n && cl.dir[n - 1] != '/' && cl.dir[n - 1] != '\\') {
        if (n + 1 >= std::size_t(kPathSize)) {
            if (!cl_macro_running(app))
                ui_message_box_style(app, kClWriteError, "Info", plat::MB_OK | plat::MB_TASKMODAL);
            return 0;
        }
        cl.dir[n] = '/';
        cl.dir[n + 1] = '\0';
    }
    cmd_macro_post(app, kMcClExport, 0, 0, 0, 0, 0, cl.dir);
    // Means that the export command was posted; whether the files were written is reported by
    // mc_bn_export_circuitline.
    return 1;
}
