// The export driver for one layer: opens the file, writes the comment
// header, the RS-274-X parameter blocks, the layer body and the trailer,
// and closes the file checked so that a failure at the flush is reported.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <strings.h>

#include "aperture/aperture.h"
#include "edit/edit.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "frame/plat_all.h"
#include "photoplot/fire.h"
#include "model/model.h"
#include "photoplot/photoplot.h"
#include "poly/poly.h"

namespace {

constexpr int kGdrvNcData = 21;  // layer type of NC data

// The export files being written: each is filled under a name of its own
// beside its final name and renamed to it only when complete.
struct GdrvOpenFile {
    std::FILE* stream;
    char temp[kPathSize];
    char path[kPathSize];
};
GdrvOpenFile g_gdrv_open[4];

// closes the stream; a failed flush is a failed write. Only a file written
// without error takes its final name.
int gdrv_close(std::FILE* stream, int error)
{
    if (!stream)
        return error;
    for (GdrvOpenFile& o : g_gdrv_open) {
        if (o.stream != stream)
            continue;
        o.stream = nullptr;
        if (!out_file_close(stream, o.temp, o.path, !error) && !error)
            return gbr_write_error(1);
        return error;
    }
    int failed = std::fclose(stream) != 0;
    if (failed && !error)
        return gbr_write_error(1);
    return error;
}

}  // namespace

void gbr_open_error(AppState* app, const char* file_name)
{
    char text[kPathSize + 40];
    str_format(text, int(sizeof text), "Cannot open file for write: %s", file_name ? file_name : "");
    ui_message_box(app, text, "File Open Error");
    // nothing was written: a batch run has failed
    app_note_error();
}

std::FILE* gbr_open_write(AppState* app, const char* file_name)
{
    GdrvOpenFile* slot = nullptr;
    for (GdrvOpenFile& o : g_gdrv_open)
        if (!o.stream && !slot)
            slot = &o;
    std::FILE* stream = nullptr;
    if (slot && file_name && file_name[0]) {
        stream = out_file_open(file_name, "w+b", slot->temp);
        if (stream) {
            slot->stream = stream;
            str_copy_n(slot->path, file_name, kPathSize);
        }
    }
    if (!stream)
        gbr_open_error(app, file_name);
    return stream;
}

int gbr_close_write(std::FILE* stream, int error)
{
    return gdrv_close(stream, error);
}

int gbr_check_undefined_apertures(AppState* app, const char* caption)
{
    if (!app || !app->apertures || !apt_table_has_used_undefined(app->apertures))
        return 0;
    int answer = ui_message_box_style(app, "Undefined apertures found\nContinue?", caption,
                                      plat::MB_YESNO | plat::MB_ICONEXCLAMATION);
    return answer == plat::IDYES ? 0 : 1;
}

namespace {

// the export log beside the export file, "err" for its extension; null
// when it cannot be made (no log then), as when that name does not fit a
// path: a cut name would be another file
std::FILE* gdrv_open_log(const char* file_name, int composite, int panel, char* log_name)
{
    log_name[0] = '\0';
    if (!file_name || std::strlen(file_name) >= size_t(kPathSize))
        return nullptr;
    char base[kPathSize];
    str_copy_n(base, file_name, kPathSize);
    path_strip_ext(base);
    if (std::strlen(base) + std::strlen(".err") >= size_t(kPathSize))
        return nullptr;
    str_format(log_name, kPathSize, "%s.err", base);
    std::FILE* log = std::fopen(log_name, "w+");
    if (!log)
        return nullptr;
    std::time_t now = std::time(nullptr);
    const char* date = std::ctime(&now);
    std::fputs(date ? date : "\n", log);
    if (composite >= 0 && !panel)
        std::fprintf(log, "EXPORTING composite file: %s\nExporting composite for this format created these "
                          "additional files.\n",
                     file_name);
    else if (composite >= 0)
        std::fprintf(log, "EXPORTING panel composite file: %s\nExporting panel composite for this format created "
                          "these additional files.\n",
                     file_name);
    else
        std::fprintf(log, "EXPORTING panel file: %s\nExporting panel for this format created these additional "
                          "files.\n",
                     file_name);
    return log;
}

// the chain file of a later composite entry: the composite's file name
// without extension, ".c" and the layer number plus 1 in two digits; 0
// (after the message) when the name does not fit a path
int gdrv_chain_name(const char* file_name, int layer_number, char* out)
{
    std::string name = file_name ? file_name : "";
    size_t slash = name.find_last_of("/\\"), dot = name.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        name.erase(dot);
    char suffix[16];
    str_format(suffix, int(sizeof suffix), ".c%02d", layer_number + 1);
    name += suffix;
    if (name.size() >= size_t(kPathSize)) {
        char text[kPathSize + 80];
        str_format(text, int(sizeof text), "The file name is too long; nothing more was exported: %.*s",
                   kPathSize, name.c_str());
        msg_show(text, 2, 0);
        return 0;
    }
    str_copy_n(out, name.c_str(), kPathSize);
    return 1;
}

void gdrv_log_warnings(std::FILE* log)
{
    std::fprintf(log, "%s\n", std::string(68, '-').c_str());
    int bits = g_gbr_writer.polygon_warnings;
    if (bits & 1)
        std::fprintf(log, "\n\nWARNING: Raster polygons are output to a vector plotter.\n"
                          "         Voids in any polygon are output as dark polygon.\n%s\n",
                     std::string(57, '-').c_str());
    if (bits & 2)
        std::fprintf(log, "\n\nWARNING: Vent patterns are output to a vector plotter.\n"
                          "         Voids in any Vent pattern are output as dark polygon.\n%s\n",
                     std::string(57, '-').c_str());
    g_gbr_writer.polygon_warnings = 0;
}

int gdrv_trapezoid_preference()
{
    char value[16] = "";
    ini_read("Photoplotter", "Allow_Export_Of_Polygons_As_Trapazoids", "Yes", value, int(sizeof value));
    return strcasecmp(value, "No") != 0;
}

void gdrv_missing(const char* what, int number)
{
    char text[160];
    str_format(text, int(sizeof text), "%s %lld does not exist; nothing was exported.", what,
               static_cast<long long>(number) + 1);
    msg_show(text, 2, 0);
}

// Marks the apertures a layer's export uses. An NC-data layer's paths
// become Gerber items only while the layer is written, after the aperture
// list: they are made once beforehand (adding the apertures of their tools)
// so that the list defines their D-codes too.
void gdrv_mark_used(AppState* app, LayerRec* layer)
{
    const int nc = lyr_type(layer) == kGdrvNcData && nc_layer_gerber_items(app, layer, 2);
    apt_mark_used_layer(app->apertures, app, layer);
    if (nc)
        nc_layer_gerber_items(app, layer, 0);
}

}  // namespace

int gbr_export_sr274x(AppState* app, int layer_number, int composite, const char* file_name, int step_repeat)
{
    if (!app || !app->settings || !file_name)
        return 1;
    Settings* s = app->settings;
    int type = s->formats.type[0];
    int mode = step_repeat ? (s->plot_sr ? 2 : 3) : 1;
    ui_cursor_wait();
    g_gbr_writer.g75_pending = 1;
    g_gbr_polarity = 0;
    subfig_counter_reset();
    int trapezoid = 0;
    if (type == 1 && step_repeat) {
        SrGrid grid{};
        if (!rs274x_sr_grid(app, &grid)) {
            if (!(app->command && app->command->macro_running) &&
                ui_ask_yes_no(app, "Step & Repeat not equally spaced or not at 0 rotation.\nExported Data Will be "
                                   "flattened.\nCancel Export?",
                              "274X Step & Repeat") == kAnswerYes) {
                ui_cursor_arrow();
                return 10;
            }
            mode = 3;
        }
    }
    Composite* comp = nullptr;
    CompositeLayer* entry = nullptr;
    if (composite >= 0) {
        for (comp = comp_first(app); comp && comp_number(comp) != composite; comp = comp_next(comp)) {
        }
        // entries naming no layer are skipped; nothing to export is a
        // failure the caller must see
        entry = comp ? comp_layer_first(comp) : nullptr;
        while (entry && comp_layer_number(entry) < 0)
            entry = comp_layer_next(entry);
        // the export marks the composite and gives it the file name
        if (comp) {
            comp_set_export_flag(comp, 1);
            if (entry)
                comp_set_file_name(comp, file_name);
        }
        if (!comp || !entry) {
            gdrv_missing(comp ? "The composite has no layer; composite" : "Composite", composite);
            ui_cursor_arrow();
            return 1;
        }
        // a composite missing one of its layers would be written incomplete
        for (CompositeLayer* e = entry; e; e = comp_layer_next(e)) {
            if (comp_layer_number(e) >= 0 && !lyr_find_existing(app->current_list, comp_layer_number(e))) {
                gdrv_missing("Layer", comp_layer_number(e));
                ui_cursor_arrow();
                return 1;
            }
        }
        layer_number = comp_layer_number(entry);
    }
    LayerRec* layer = lyr_find_existing(app->current_list, layer_number);
    if (!layer) {
        gdrv_missing("Layer", layer_number);
        ui_cursor_arrow();
        return 1;
    }
    if (app->apertures) {
        apt_table_clear_used(app->apertures);
        if (comp) {
            for (CompositeLayer* e = entry; e; e = comp_layer_next(e))
                if (LayerRec* l = lyr_find_existing(app->current_list, comp_layer_number(e)))
                    gdrv_mark_used(app, l);
        } else {
            gdrv_mark_used(app, layer);
        }
        if (type == 2) {
            if (comp) {
                for (CompositeLayer* e = entry; e; e = comp_layer_next(e))
                    if (LayerRec* l = lyr_find_existing(app->current_list, comp_layer_number(e)))
                        fire_mark_stroke_apertures(app, l);
            } else {
                fire_mark_stroke_apertures(app, layer);
            }
        }
    }
    // no writer for any other format value: nothing is written
    if (type != 0 && type != 1 && type != 2 && type != 3 && type != 9) {
        ui_cursor_arrow();
        return 1;
    }
    // RS-274-X defines its D-codes in the file: one without a definition
    // stops the export before anything is written
    if (type == 1) {
        int undefined = 0;
        if (comp) {
            for (CompositeLayer* e = entry; e && !undefined; e = comp_layer_next(e))
                if (LayerRec* l = lyr_find_existing(app->current_list, comp_layer_number(e)))
                    undefined = gbr_dcode_guard(app, l, mode);
        } else {
            undefined = gbr_dcode_guard(app, layer, mode);
        }
        if (undefined) {
            ui_cursor_arrow();
            return 1;
        }
    }
    if (!comp)
        lyr_put_file_name(layer, file_name);
    std::FILE* stream = nullptr;
    std::FILE* log = nullptr;
    char log_name[kPathSize] = "";
    int error = 0;
    for (int first = 1; layer; first = 0) {
        // the file this layer is written into (a Fire layer names it and
        // its vent chain files after it)
        char layer_file[kPathSize];
        str_copy_n(layer_file, file_name, kPathSize);
        if (type == 3 && first) {
            stream = gbr_open_write(app, file_name);
            if (!stream) {
                error = 1;
                break;
            }
            error = comp ? dpf_header_composite(app, stream, comp, mode != 1)
                         : dpf_header_layer(app, stream, layer, mode != 1);
        } else if (type == 9 && first) {
            // IPC-D-350: one file of records, no comment header or trailer
            stream = gbr_open_write(app, file_name);
            if (!stream) {
                error = 1;
                break;
            }
            ipc_export_begin(app, comp ? composite : -1, layer);
        } else if (type == 1 && first) {
            stream = gbr_open_write(app, file_name);
            if (!stream) {
                error = 1;
                break;
            }
            g_gbr_writer.force_absolute = 1;
            error = gbr_write_header(app, stream, layer, comp ? comp_name(comp) : nullptr);
            if (!error)
                error = rs274x_write_header(app, stream, layer, comp ? composite : -1, 1.0, 1.0);
        } else if (type == 0 || type == 2) {
            char chain[kPathSize];
            const char* name = file_name;
            if (!first) {
                if (!gdrv_chain_name(file_name, lyr_number(layer), chain)) {
                    error = error ? error : 1;
                    break;
                }
                lyr_put_file_name(layer, chain);
                name = chain;
                str_copy_n(layer_file, chain, kPathSize);
            }
            stream = gbr_open_write(app, name);
            if (!stream) {
                error = error ? error : 1;
                break;
            }
            if (first && (comp || (type == 2 && mode == 2)))
                log = gdrv_open_log(file_name, comp ? composite : -1, step_repeat, log_name);
            fire_set_export_log(log);
            if (!first && log)
                std::fprintf(log, "Created composite file: %s\n", name);
            if (!error) {
                g_gbr_writer.force_absolute = 1;
                error = gbr_write_header(app, stream, layer, comp ? comp_name(comp) : nullptr);
            }
        }
        if (type == 2 && mode == 2 && !error) {
            subfig_free_all();
            error = fire_write_subfigures(app, comp ? composite : -1, layer, log);
        }
        lyr_put_export_flag(layer, 0);
        if (!error) {
            ui_flash(app, "Layer %d: %s, Writing...", lyr_number(layer) + 1, file_name);
            error = gbr_layer_entry(app, lyr_number(layer), comp ? composite : -1,
                                    type == 2 ? layer_file : file_name, stream, trapezoid, mode);
            trapezoid = gdrv_trapezoid_preference();
            ui_flash_close(app);
        }
        if (type == 0 || type == 2) {
            // a Fire 9XXX layer writes its own end
            if (!error && type == 0)
                error = gbr_write_m02(app, stream);
            // a Fire layer with vents ends on its chain's last file
            if (type == 2)
                stream = fire_end_stream(stream);
            error = gdrv_close(stream, error);
            stream = nullptr;
            g_gbr_writer.force_absolute = 1;
            g_gbr_writer.g75_pending = 1;
        }
        // the next entry of the composite that names an existing layer
        layer = nullptr;
        while (comp && !layer && (entry = comp_layer_next(entry)))
            if (comp_layer_number(entry) >= 0)
                layer = lyr_find_existing(app->current_list, comp_layer_number(entry));
    }
    fire_set_export_log(nullptr);
    // the subfigures were this run's: a later export lists none of them
    subfig_free_all();
    if ((type == 0 || type == 2) && log) {
        gdrv_log_warnings(log);
        // a played macro opens no editor: nobody is there to read it
        if (std::fclose(log) == 0 && !(app->command && app->command->macro_running))
            ui_run_text_editor(log_name);
    }
    if (type == 1 && stream) {
        if (!error)
            error = gbr_write_m02(app, stream);
        error = gdrv_close(stream, error);
    }
    if (type == 9 && stream) {
        ipc_export_end();
        error = gdrv_close(stream, error);
    }
    if (type == 3 && stream) {
        dpf_end();
        error = gdrv_close(stream, error);
    }
    g_gbr_writer.g75_pending = 1;
    ui_cursor_arrow();
    return error;
}
