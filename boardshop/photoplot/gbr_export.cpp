// The Export Gerber command (layers or composites): default file names, the
// row list that the Export Gerber dialog edits, the checks of every target
// file, one recorded macro command per export, the aperture file and the
// command log of polygon warnings.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <strings.h>

#include "aperture/aperture.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/file_cmds.h"
#include "frame/frame.h"
#include "frame/plat_all.h"
#include "model/model.h"
#include "photoplot/gbr_export.h"
#include "photoplot/photoplot.h"

namespace {

// These ids also choose the list to walk: 136 takes composites, and the row builder and the export
// run treat other values as layers.
constexpr int kGexpCmdLayers = 130, kGexpCmdComposites = 136;
constexpr int kGexpNcData = 21;
constexpr int kGexpKindGbr = 1001, kGexpKindGap = 1013;

// the aperture (GAP) file name the dialog proposes and sets
char g_gexp_gap_name[kPathSize];

void gexp_post(AppState* app, int id, int a1, int a2, const char* text)
{
    cmd_macro_post(app, id, a1, a2, 0, 0, 0, text);
}

// default names on the real layers and composites
void gexp_default_names(AppState* app)
{
    // Names go straight into the layers and composites before the dialog opens, and a Cancel there
    // does not make this command take them back.
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        char name[kPathSize];
        str_copy_n(name, lyr_file_name(l), kPathSize);
        if (!name[0]) {
            // Layer numbers count from 0, so layer 0 gets the base name Layer_1.
            str_format(name, kPathSize, "Layer_%d", lyr_number(l) + 1);
            path_default_ext(name, path_kind_ext(kGexpKindGbr)[0] ? path_kind_ext(kGexpKindGbr) : "gbr");
            path_beside_design(app, name);
            lyr_put_file_name(l, name);
        } else if (lyr_type(l) == kGexpNcData) {
            // a drill file named alone (Create Drill's, the fixture's plate
            // layers') goes beside the design like every other layer's
            path_strip_ext(name);
            // Runs on each export for a drill layer that already has a name: the old extension
            // gives way to .gbr, so plate.drl becomes plate.gbr.
            str_append_n(name, ".gbr", kPathSize);
            path_beside_design(app, name);
            lyr_put_file_name(l, name);
        }
    }
    for (Composite* c = comp_first(app); c; c = comp_next(c)) {
        if (comp_file_name(c)[0])
            continue;
        char name[kPathSize];
        str_copy_n(name, comp_name(c) ? comp_name(c) : "", kPathSize);
        path_default_ext(name, "gbr");
        path_beside_design(app, name);
        comp_set_file_name(c, name);
    }
}

// Counts first, then allocates and fills, so both passes must apply the same filter. The zeroed
// memory leaves exported and changed at 0. The caller owns the result and releases it with
// gexp_rows_free; null means one of the two allocations failed.
GexpRows* gexp_rows_new(AppState* app, int command)
{
    int n = 0;
    if (command == kGexpCmdComposites) {
        // Composites without layers get no row, here and in the fill loop below.
        for (Composite* c = comp_first(app); c; c = comp_next(c))
            n += comp_layer_first(c) ? 1 : 0;
    } else {
        for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
            ++n;
    }
    auto* rows = static_cast<GexpRows*>(std::calloc(1, sizeof(GexpRows)));
    if (!rows)
        return nullptr;
    rows->command = command;
    // At least one element is requested, because calloc of zero elements may return null and an
    // empty design would then look like a lack of memory.
    rows->row = static_cast<GexpRow*>(std::calloc(std::size_t(n > 0 ? n : 1), sizeof(GexpRow)));
    if (!rows->row) {
        std::free(rows);
        return nullptr;
    }
    int k = 0;
    if (command == kGexpCmdComposites) {
        // The k < n test keeps the fill inside the array sized by the first pass.
        for (Composite* c = comp_first(app); c && k < n; c = comp_next(c)) {
            if (!comp_layer_first(c))
                continue;
            GexpRow& r = rows->row[k++];
            r.number = comp_number(c);
            str_copy_n(r.file, comp_file_name(c), kPathSize);
            str_copy_n(r.name, comp_name(c) ? comp_name(c) : "", int(sizeof r.name));
            r.type = -1;
            r.mirror = comp_mirror(c) ? 1 : 0;
            r.negative = comp_negative(c);
        }
    } else {
        for (LayerRec* l = lyr_first(app->current_list); l && k < n; l = lyr_next(l)) {
            GexpRow& r = rows->row[k++];
            r.number = lyr_number(l);
            str_copy_n(r.file, lyr_file_name(l), kPathSize);
            str_copy_n(r.name, lyr_name(l), int(sizeof r.name));
            r.type = lyr_type(l);
            r.mirror = lyr_mirror_flag(l);
            r.negative = lyr_negative_flag(l);
        }
    }
    rows->count = k;
    return rows;
}

// 0 go on, 1 end the command, 2 block the export
int gexp_check_file(AppState* app, const char* file, const char* what, int number, int* overwrite_all,
                    int composites)
{
    // Numbers are shown from 1, so layer number 4 is reported as Layer 5. A missing name gives 1
    // for a layer and 2 for a composite.
    if (!file[0]) {
        char text[160];
        str_format(text, int(sizeof text), "%s %s %lld", "File name does not exist on ", what,
                   static_cast<long long>(number) + 1);
        ui_message_box(app, text, msg_text(2, 3));
        return composites ? 2 : 1;
    }
    if (path_exists(file)) {
        // Once set, the flag lets later existing files pass without a question. The caller keeps
        // it across the whole run, the aperture file included.
        if (*overwrite_all)
            return 0;
        // Answer 11 accepts this file alone and leaves the flag clear, so the next existing file
        // asks again.
        int answer = gbr_overwrite_question(app, file);
        if (answer == 10)
            *overwrite_all = 1;
        if (answer == 12)
            return composites ? 2 : 1;
        return 0;
    }
    // Trying the file now brings up the error before any export command has been posted.
    if (!gbr_file_creatable(file)) {
        gbr_open_error(app, file);
        return 2;
    }
    return 0;
}

// Turns the polygon warning bits held by the writer into a text file in the program folder. With
// no bits set nothing is created, and if the file cannot be opened the function returns with the
// bits still set.
void gexp_write_command_log(AppState* app)
{
    int bits = g_gbr_writer.polygon_warnings;
    if (!bits)
        return;
    char name[kPathSize];
    str_copy_n(name, path_program_dir(), kPathSize);
    path_add_slash(name);
    str_append_n(name, "EXPORTGB.ERR", kPathSize);
    std::FILE* log = std::fopen(name, "w+");
    if (!log)
        return;
    std::time_t now = std::time(nullptr);
    // The text from ctime ends in a line break, so the fallback is a bare line break and the first
    // warning starts on its own line in both cases.
    const char* date = std::ctime(&now);
    std::fputs(date ? date : "\n", log);
    // The two bits are tested separately: a value of 3 writes both warnings.
    if (bits & 1)
        std::fprintf(log, "WARNING: Raster polygons are output to a vector plotter.\n"
                          "         Voids in any polygon are output as dark polygon.\n%s\n",
                     std::string(56, '-').c_str());
    if (bits & 2)
        std::fprintf(log, "WARNING: Vent patterns are output to a vector plotter.\n"
                          "         Voids in any Vent pattern are output as dark polygon.\n%s\n",
                     std::string(57, '-').c_str());
    std::fclose(log);
    // While a macro runs the log is still written, but no editor is opened.
    if (!(app->command && app->command->macro_running))
        ui_run_text_editor(name);
    g_gbr_writer.polygon_warnings = 0;
}

}  // namespace

int gbr_file_creatable(const char* name)
{
    // An existing file is answered before the open below, since mode "w" would empty it.
    if (path_exists(name))
        return 1;
    std::FILE* f = std::fopen(name, "w");
    if (!f)
        return 0;
    std::fclose(f);
    std::remove(name);
    return 1;
}

// Hands out the buffer itself, so text written through the pointer is what gbr_export_run uses.
// The name stays from one export to the next until something overwrites it.
char* gbr_export_gap_name()
{
    return g_gexp_gap_name;
}

void gexp_rows_free(GexpRows* rows)
{
    if (!rows)
        return;
    // The array goes first because its pointer is read from the holder.
    std::free(rows->row);
    std::free(rows);
}

GexpRows* gexp_rows_build(AppState* app, int command)
{
    return app ? gexp_rows_new(app, command) : nullptr;
}

// The existing-file dialog: "Overwrite all existing export files" is
// checked at first, so that OK or Return overwrites all.
int gbr_overwrite_question(AppState* app, const char* file_name)
{
    // Any answer other than 0 or 1 counts as cancel.
    const int answer = file_overwrite_ask(app, file_name);
    return answer == 0 ? 10 : answer == 1 ? 11 : 12;
}

// Works in stages: default names, rows, dialog, aperture file, target files, then posting. The
// checks all come before the first post, so a refusal leaves no export command posted. Once the
// rows exist, every path reaches the end, where the command is marked done and the rows are freed;
// the earlier returns do neither.
int gbr_export_run(AppState* app, int command)
{
    if (!app || !app->settings)
        return 0;
    if (gbr_check_undefined_apertures(app, "Export Gerber"))
        return 0;
    ui_feedback_erase(app);
    ui_status_message(app, "EXPORT: Gerber...");
    int macro_id = app->current_editor == kEditorPanel ? 10055 : 11072;
    gexp_default_names(app);
    GexpRows* rows = gexp_rows_new(app, command);
    if (!rows) {
        ui_message_box(app, msg_text(2, 7), "Export Gerber");
        return 0;
    }
    // On OK the dialog copies its rows back, so the steps below read the layers and composites,
    // not the rows.
    int ok = gbr_export_dialog(app, rows);
    int result = 0;
    int blocked = 0, overwrite_all = 0;
    // An empty aperture file name skips this step and the matching post further down, while the
    // exports still run.
    if (ok && g_gexp_gap_name[0]) {
        if (!path_has_ext(g_gexp_gap_name))
            path_default_ext(g_gexp_gap_name, path_kind_ext(kGexpKindGap)[0] ? path_kind_ext(kGexpKindGap) : "gap");
        if (path_exists(g_gexp_gap_name)) {
            int answer = gbr_overwrite_question(app, g_gexp_gap_name);
            if (answer == 12)
                ok = 0;
            // Overwrite all, given for the aperture file, also covers the layer or composite files
            // checked next.
            if (answer == 10)
                overwrite_all = 1;
        } else if (!gbr_file_creatable(g_gexp_gap_name)) {
            gbr_open_error(app, g_gexp_gap_name);
            ok = 0;
        }
    }
    if (ok && command == kGexpCmdComposites) {
        for (Composite* c = comp_first(app); c && !blocked; c = comp_next(c)) {
            if (!comp_export_flag(c))
                continue;
            const char* file = comp_file_name(c);
            int r = gexp_check_file(app, file, "Composite", comp_number(c), &overwrite_all, 1);
            if (r == 2 && file[0] && !path_exists(file))
                blocked = 2;  // the checks go on after a file that cannot be made
            else if (r)
                blocked = 1;
        }
        blocked = blocked ? 1 : 0;
    } else if (ok) {
        // The loop ends at the first refused layer. A result of 1 clears ok and 2 sets blocked;
        // either one keeps the posting stage from running.
        for (LayerRec* l = lyr_first(app->current_list); l && ok && !blocked; l = lyr_next(l)) {
            if (!lyr_export_flag(l))
                continue;
            int r = gexp_check_file(app, lyr_file_name(l), "Layer", lyr_number(l), &overwrite_all, 0);
            if (r == 1)
                ok = 0;
            else if (r == 2)
                blocked = 1;
        }
    }
    if (ok && !blocked) {
        char name[kPathSize];
        str_copy_n(name, path_program_dir(), kPathSize);
        path_add_slash(name);
        str_append_n(name, "EXPORTGB.ERR", kPathSize);
        // The old log is removed and the bits are cleared before the posts, so that a warning from
        // an earlier run is not reported for this one.
        std::remove(name);
        g_gbr_writer.polygon_warnings = 0;
        if (command == kGexpCmdComposites) {
            for (Composite* c = comp_first(app); c; c = comp_next(c)) {
                CompositeLayer* first = comp_layer_first(c);
                // A flagged composite without layers is passed over, since the command needs the
                // number of its first layer as well as its own.
                if (comp_export_flag(c) && first) {
                    char file[kPathSize];
                    str_copy_n(file, comp_file_name(c), kPathSize);
                    cmd_macro_post(app, macro_id, comp_layer_number(first), comp_number(c), 0, 0, 0, file);
                }
            }
        } else {
            for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
                if (lyr_export_flag(l)) {
                    char file[kPathSize];
                    str_copy_n(file, lyr_file_name(l), kPathSize);
                    // The -1 stands where a composite export passes the composite number.
                    cmd_macro_post(app, macro_id, lyr_number(l), -1, 0, 0, 0, file);
                }
        }
        if (g_gexp_gap_name[0])
            gexp_post(app, 10054, 0, 0, g_gexp_gap_name);
        gexp_write_command_log(app);
        result = 1;
    }
    // Set after Cancel or a failed check too, not just after a successful export.
    if (app->command)
        app->command->done = 1;
    gexp_rows_free(rows);
    return result;
}

int gbr_export(AppState* app)
{
    // A null app or command falls through to layers; gbr_export_run then returns 0 for the null
    // app.
    int command = app && app->command && app->command->id == kGexpCmdComposites ? kGexpCmdComposites
                                                                               : kGexpCmdLayers;
    return gbr_export_run(app, command);
}
