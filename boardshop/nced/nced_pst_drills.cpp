// Drill hits from padstacks: an NC data layer filled with a hit at every via
// and component pin whose padstack has drill tools assigned, plated and
// unplated padstacks apart, and the drill report (holes per tool) appended
// to a text file named after the design.
#include "nced/nced.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "checks/checks.h"
#include "display/display.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

namespace {

// Fills one NC layer with drill hits of one plating and then reports on it. The layer entry points
// prepare the layer and hand over to the creation, which walks the design's vias, the vias of each
// net and the component pins, all feeding one hit routine through a shared run record. The report
// is not built from that walk but reads the finished layer's paths back. Because reports are
// appended, plated and unplated runs collect in one file until it is removed.
constexpr int kPstDrillNcLayerType = 21;
// These two values serve both as the kind given to new paths and as the kind the report sorts them
// by.
constexpr int kPstDrillPlated = 2;
constexpr int kPstDrillUnplated = 3;
constexpr int kPstDrillReportKind = 1006;   // file kind of drill reports
constexpr int kPstDrillFileNameChars = 260;

// What stays the same over one run. The pointers are borrowed from the caller, and paths is the
// list of the layer being filled.
struct PstDrillRun {
    AppState* app;
    ListHead* paths;
    int kind;   // 2 plated, 3 unplated
    int panel;
};

// A hit per assigned drill tool of the padstack, when its plating fits.
int pst_drills_at(PstDrillRun* run, Padstack* padstack, std::int32_t x, std::int32_t y, int sequence)
{
    // Nothing to drill is a success. Returning 0 here would stop the whole run.
    if (!padstack)
        return 1;
    // Comparing as truth values lets unplated padstacks through only in an unplated run, and the
    // rest only in a plated one.
    if ((pst_is_unplated(padstack) != 0) != (run->kind == kPstDrillUnplated))
        return 1;
    const int tools[2] = {padstack->drill_tool, padstack->drill_tool_alt};
    // A zero slot holds no tool. A padstack with both slots set gets a hit for each tool at the
    // same point.
    for (int tool : tools) {
        if (!tool)
            continue;
        // The path is looked up by plating, tool, sequence and panel mode together, so one tool
        // can end up with several paths.
        NcPath* path = nc_path_find_or_add_full(run->app, run->paths, run->kind, tool, 0, 0, 0, sequence, run->panel);
        if (!path || !nc_drill_add_hit(run->app, path, x, y))
            return 0;
    }
    return 1;
}

// A null list counts as empty and succeeds. The first hit that fails ends the walk with 0.
int pst_drills_vias(PstDrillRun* run, ListHead* vias)
{
    for (Via* v = vias ? static_cast<Via*>(vias->first) : nullptr; v; v = v->next)
        if (!pst_drills_at(run, v->padstack, v->x, v->y, v->work_mark))
            return 0;
    return 1;
}

// The holes of one row of the report.
struct PstDrillRow {
    int tool;
    // A row comes from one path, so at most one of the two counts is above zero.
    long plated, unplated;
};

// Writes the value with three decimals and trims it: 0.800 becomes 0.8 and 1.000 becomes 1.
void pst_drill_size_text(char* out, int size, double value)
{
    str_format(out, size, "%.3f", value);
    char* end = out + std::strlen(out);
    // The decimal point stops this loop, so zeros of the whole part survive: 10.000 becomes 10,
    // not 1.
    while (end > out && end[-1] == '0')
        *--end = '\0';
    if (end > out && end[-1] == '.')
        *--end = '\0';
}

}  // namespace

// Builds the report's name from the current editor's file. The directory is stripped, so the name
// is relative to the working directory, and an unnamed design falls back to "drill".
char* nced_drill_report_name(AppState* app, char* out, int size)
{
    char base[kPathSize] = "";
    if (app && app->current_editor >= 0 && app->current_editor < kEditorCount)
        str_copy_n(base, app->file_names[app->current_editor], kPathSize);
    path_strip_dir(base);
    path_strip_ext(base);
    // the kind's first extension
    char ext[16] = "";
    const char* from = file_kind_default_ext(kPstDrillReportKind);
    // Copies up to the first character that is no letter or digit, so a list of extensions yields
    // its first one. The zeroed buffer keeps the text terminated.
    for (int i = 0; from && i < int(sizeof ext) - 1 && std::isalnum(static_cast<unsigned char>(from[i])); ++i)
        ext[i] = from[i];
    str_format(out, size, "%s.%s", base[0] ? base : "drill", ext);
    return out;
}

// Fills an existing layer with the drills of one plating and writes the report. Returns 0 if the
// layer is missing or a hit could not be added; a report file that fails to open does not change
// the result.
int nced_drill_create(AppState* app, int layer_number, const char* text, int plated)
{
    LayerRec* layer = lyr_find(app->lists[0], layer_number);
    if (!layer)
        return 0;
    char name[kPstDrillFileNameChars + 1] = "";
    str_copy_n(name, text ? text : "", int(sizeof name));
    lyr_put_file_name(layer, name);
    // The removal has to precede the fill, as it would otherwise act on the new hits.
    edit_layer_remove(app, layer_number, 1);
    PadstackTable* padstacks = app->padstack_tables[0];
    // Tool numbers on the hits come from padstacks, so the layer must carry the padstacks' tool
    // table for the report to find their sizes.
    lyr_put_tool_table(layer, padstacks ? padstacks->tools : nullptr);

    PstDrillRun run{app, lyr_nc_paths(layer), plated ? kPstDrillPlated : kPstDrillUnplated,
                    int(nc_add_settings(app) ? nc_add_settings(app)->panel_mode : 0)};
    int ok = pst_drills_vias(&run, dsn_via_list(app));
    // Testing ok in each loop condition skips all the remaining sources after a failure.
    for (NetRec* net = net_first(app); ok && net; net = net_next(net))
        ok = pst_drills_vias(&run, net_vias(net));
    for (Component* c = cmp_first(app); ok && c; c = cmp_next(c)) {
        if (cmp_is_shared(c))
            continue;
        ListHead* pins = cmp_pins(c);
        for (CompPin* p = pins ? static_cast<CompPin*>(pins->first) : nullptr; ok && p; p = p->next) {
            if (p->kind != 2)
                continue;
            // Pin coordinates are relative to the component and must be turned into its placed
            // position before drilling.
            const DbPoint at = cmp_place_point(c, DbPoint{p->x, p->y});
            ok = pst_drills_at(&run, p->padstack, at.x, at.y, cmp_group(c));
        }
    }
    // These steps run after a failed hit too, so what was already added is drawn, counted as a
    // change and reported.
    draw_layer(app, layer);
    app_mark_modified(app);
    nced_drill_report(app, layer);
    return ok;
}

// Appends a report on the layer's drill paths to the design's report file. There is one row per
// path, so two paths of the same tool give two lines. Returns 0 only when the file cannot be
// opened.
int nced_drill_report(AppState* app, LayerRec* layer)
{
    NcToolTable* table = lyr_tool_table(layer);
    ListHead* paths = lyr_nc_paths(layer);
    std::vector<PstDrillRow> rows;
    for (NcPath* p = paths ? static_cast<NcPath*>(paths->first) : nullptr; p; p = p->next) {
        switch (p->kind) {
        case kPstDrillPlated:
            rows.push_back({p->tool, long(nc_path_locs(p) ? nc_path_locs(p)->count : 0), 0});
            break;
        case kPstDrillUnplated:
            rows.push_back({p->tool, 0, long(nc_path_locs(p) ? nc_path_locs(p)->count : 0)});
            break;
        // Paths of these kinds are listed for their tool but add no holes to either column.
        case 4:
        case 6:
        case 8:
            rows.push_back({p->tool, 0, 0});
            break;
        default:
            break;
        }
    }

    char file_name[kPathSize];
    nced_drill_report_name(app, file_name, kPathSize);
    // A running macro must not be held up by message boxes.
    const int quiet = app->command && app->command->macro_running;
    // Append mode keeps earlier reports in the file.
    std::FILE* f = std::fopen(file_name, "a+");
    if (!f) {
        if (!quiet)
            ui_message_box(app, "Create Drill DONE - Report could NOT be created", "Drill Report");
        return 0;
    }
    const int metric = app->settings && app->settings->unit_system == 1;
    std::fprintf(f, "%s drill report file\n", "Korvel");
    std::fprintf(f, "File: %s\n", file_name);
    std::time_t now = std::time(nullptr);
    const char* date = std::ctime(&now);
    // The text from ctime already ends in a newline, and the fallback supplies one, so the layout
    // holds either way.
    std::fputs(date ? date : "\n", f);
    std::fputs("-------------------------------------------------\n", f);
    std::fprintf(f, "Units: %s\n", metric ? "Millimeters" : "Inches");
    std::fputs("-------------------------------------------------\n", f);
    std::fputs("Tool     Size     Plated Holes     Unplated Holes\n", f);
    long plated = 0, unplated = 0;
    for (const PstDrillRow& r : rows) {
        // A tool missing from the table has no size to print, so its row is left out of the totals
        // as well and the columns still add up.
        NcTool* tool = nc_tool_find(table, r.tool);
        if (!tool)
            continue;
        plated += r.plated;
        unplated += r.unplated;
        char size[64];
        // The unit chosen here must agree with the Units line printed above.
        pst_drill_size_text(size, int(sizeof size), unit_from_db(tool->size, metric ? 1 : 2));
        std::fprintf(f, "%4d     %s   %8ld          %8ld\n", tool->number, size, r.plated, r.unplated);
    }
    std::fputs("-------------------------------------------------\n", f);
    std::fprintf(f, "Total:              %8ld          %8ld\n", plated, unplated);
    std::fclose(f);
    if (!quiet) {
        char text[kPathSize + 64];
        str_format(text, int(sizeof text), "Create Drill DONE - Report created in %s", file_name);
        ui_message_box(app, text, "Drill Report");
    }
    return 1;
}

// Deletes the old report so that the next one starts a new file. A file that does not exist is no
// failure, so the result of the removal is ignored.
int mc_drill_new_report(AppState* app)
{
    char file_name[kPathSize];
    nced_drill_report_name(app, file_name, kPathSize);
    std::remove(file_name);
    return 1;
}

// The layer becomes an NC data layer, On, named after the text, and takes the
// drills of one plating.
int nced_drill_create_layer(AppState* app, int layer_number, const char* text, int plated)
{
    LayerRec* layer = lyr_find(app->lists[0], layer_number);
    if (!layer)
        return 0;
    // The layer is given its type, status and name before the fill, and listeners are told of the
    // change before any drills appear.
    lyr_put_type(layer, kPstDrillNcLayerType);
    lyr_change_status(layer, 0);
    lyr_change_name(layer, text ? text : "");
    lyr_changed_notify(app);
    return nced_drill_create(app, layer_number, text, plated);
}

int mc_drill_create(AppState* app, int layer_number, const char* text)
{
    return nced_drill_create_layer(app, layer_number, text, 1);
}

int mc_drill_create_unplated(AppState* app, int layer_number, const char* text)
{
    return nced_drill_create_layer(app, layer_number, text, 0);
}

// ---- the drill-report record and the NC data refresh ----------------------------------

int nc_report_settings_init(NcDrillReportSettings* settings)
{
    // Returns 0 for a null record. Otherwise every field goes back to its default and only the
    // first option is switched on.
    if (!settings)
        return 0;
    *settings = NcDrillReportSettings{};
    settings->first_option = 1;
    return 1;
}

int nc_report_settings_reset(AppState*, NcDrillReportSettings* settings)
{
    return nc_report_settings_init(settings);
}

// Expands the NC data of the whole design again; no report file is written here.
int nc_drill_report_refresh(AppState* app)
{
    return nc_expand_all(app);
}
