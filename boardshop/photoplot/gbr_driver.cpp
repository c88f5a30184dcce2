// The export driver for one layer: opens the file, writes the comment
// header, the RS-274-X parameter blocks, the layer body and the trailer,
// and closes the file checked so that a failure at the flush is reported.
#include <cstdio>
#include <cstring>

#include "aperture/aperture.h"
#include "frame/frame.h"
#include "model/model.h"
#include "photoplot/photoplot.h"
#include "poly/poly.h"

namespace {

// closes the stream; a failed flush is a failed write
int gdrv_close(std::FILE* stream, int error)
{
    if (!stream)
        return error;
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
}

std::FILE* gbr_open_write(AppState* app, const char* file_name)
{
    std::FILE* stream = file_name && file_name[0] ? std::fopen(file_name, "w+b") : nullptr;
    if (!stream)
        gbr_open_error(app, file_name);
    return stream;
}

int gbr_check_undefined_apertures(AppState* app, const char* caption)
{
    if (!app || !app->apertures || !apt_table_has_used_undefined(app->apertures))
        return 0;
    return ui_ask_yes_no(app, "Undefined apertures found\nContinue?", caption) ? 0 : 1;
}

int gbr_export_sr274x(AppState* app, int layer_number, int composite, const char* file_name, int step_repeat)
{
    if (!app || !app->settings)
        return 1;
    Settings* s = app->settings;
    int type = s->formats.type[0];
    if (composite >= 0) {
        // composites are written through their own entries
        return gbr_export_composite(app, layer_number, composite, file_name, step_repeat);
    }
    LayerRec* layer = lyr_find_existing(app->current_list, layer_number);
    if (!layer) {
        char text[120];
        str_format(text, int(sizeof text), "Layer %d does not exist; nothing was exported.", layer_number + 1);
        msg_show(text, 2, 0);
        return 1;
    }
    int mode = 1;
    if (step_repeat && app->panel && pnl_first_image(app->panel)) {
        mode = s->plot_sr ? 2 : 3;
        if (mode == 2 && type == 1) {
            SrGrid grid{};
            if (!rs274x_sr_grid(app, &grid)) {
                if (!(app->command && app->command->macro_running) &&
                    ui_ask_yes_no(app, "Step & Repeat not equally spaced or not at 0 rotation.\nExported Data Will be "
                                       "flattened.\nCancel Export?",
                                  "274X Step & Repeat"))
                    return 10;
                mode = 3;
            }
        }
    }
    g_gbr_writer.g75_pending = 1;
    g_gbr_polarity = 0;
    if (app->apertures) {
        apt_table_clear_used(app->apertures);
        apt_mark_used_layer(app->apertures, app, layer);
    }
    if (type != 0 && type != 1)
        return gbr_export_other_format(app, layer, file_name, mode);
    std::FILE* stream = gbr_open_write(app, file_name);
    if (!stream)
        return 1;
    g_gbr_writer.force_absolute = 1;
    int error = gbr_write_header(app, stream, layer, nullptr);
    if (!error && type == 1)
        error = rs274x_write_header(app, stream, layer, -1, 1.0, 1.0);
    if (!error) {
        error = gbr_layer_entry(app, layer_number, -1, file_name, stream, 0, mode);
    }
    if (!error)
        error = gbr_write_m02(app, stream);
    error = gdrv_close(stream, error);
    g_gbr_writer.force_absolute = 1;
    g_gbr_writer.g75_pending = 1;
    return error;
}
