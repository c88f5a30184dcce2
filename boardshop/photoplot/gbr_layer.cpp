// The body of one layer in RS-274-D or RS-274-X: image polarity blocks,
// layer-name blocks, the polygon pass, then every flash before every drawn
// item of the layer's design data.
#include <cstdio>

#include "frame/frame.h"
#include "model/model.h"
#include "photoplot/photoplot.h"

int g_gbr_polarity = 0;

namespace {

constexpr int kGlyrNcData = 21;

// Flashes then items of the selected data (1 design, 2 one step image, 3
// the flattened panel, other values the panel's own data); a failed block
// stops the writing but the walks run to their end, which frees them.
int glyr_design_pass(AppState* app, std::FILE* stream, LayerRec* layer, int rs274x, int selection = 1)
{
    int error = 0;
    FlashAllWalk* flashes = nullptr;
    WalkFlash flash{};
    int step = selection == 1   ? walk_flash_all_first(app, layer, &flashes, &flash)
               : selection == 2 ? walk_flash_all_first_one_step(app, layer, &flashes, &flash)
               : selection == 3 ? walk_flash_all_first_steps(app, layer, &flashes, &flash)
                                : walk_flash_all_first_panel(app, layer, &flashes, &flash);
    for (; step == kWalkDelivered; step = walk_flash_all_next(app, flashes, &flash))
        if (!error)
            error = gbr_write_flash(app, flash.x, flash.y, flash.aperture, stream);
    ItemWalk* items = nullptr;
    auto* desc = new WalkDesc{};
    step = selection == 1   ? walk_items_first(app, layer, &items, desc)
           : selection == 2 ? walk_items_first_one_step(app, layer, &items, desc)
           : selection == 3 ? walk_items_first_steps(app, layer, &items, desc)
                            : walk_items_first_panel(app, layer, &items, desc);
    for (; step == kWalkDelivered; step = walk_items_next(app, items, desc))
        if (!error)
            error = gbr_write_item(app, stream, desc, items, layer, rs274x);
    delete desc;
    return error;
}

int glyr_base_polarity(AppState* app, LayerRec* layer, int composite)
{
    if (composite >= 0)
        return gbr_composite_layer_polarity(app, composite, lyr_number(layer));
    return lyr_negative_flag(layer) ? -1 : 1;
}

}  // namespace

int gbr_set_polarity(AppState* app, std::FILE* stream, int* state, int request)
{
    if (!app || !app->settings || app->settings->formats.type[0] != 1 || *state == request)
        return 0;
    int dark = *state == 0 ? request == 1 : *state != 1;
    *state = *state == 0 ? request : (dark ? 1 : -1);
    return dark ? rs274x_write_lpd(app, stream) : rs274x_write_lpc(app, stream);
}

int gbr_write_layer_274(AppState* app, std::FILE* stream, LayerRec* layer, int composite, const char* file_name,
                        int trapezoid, int mode, int rs274x)
{
    if (mode != 1)
        return gbr_write_layer_panel(app, stream, layer, composite, file_name, trapezoid, mode, rs274x);
    g_gbr_writer.ignore_arc_merges = 0;
    int base = glyr_base_polarity(app, layer, composite);
    gbr_writer_layer_reset();
    int error = 0;
    if (rs274x)
        error = rs274x_write_ln(app, stream, lyr_name(layer));
    g_gbr_writer.force_both = 1;
    g_gbr_writer.current_dcode = -1;
    if (!error && rs274x)
        error = rs274x_write_ln(app, stream, lyr_name(layer));
    if (!error && rs274x)
        error = gbr_polygon_pass(app, stream, layer, composite, trapezoid, mode, &g_gbr_polarity, base);
    if (!error)
        error = gbr_set_polarity(app, stream, &g_gbr_polarity, base);
    g_gbr_writer.current_dcode = -1;
    if (!error)
        error = glyr_design_pass(app, stream, layer, rs274x);
    return error;
}

int gbr_write_layer_panel(AppState* app, std::FILE* stream, LayerRec* layer, int composite, const char* file_name,
                          int trapezoid, int mode, int rs274x)
{
    (void)file_name;
    g_gbr_writer.ignore_arc_merges = 0;
    int base = glyr_base_polarity(app, layer, composite);
    gbr_writer_layer_reset();
    int error = 0;
    if (rs274x) {
        error = rs274x_write_ln(app, stream, lyr_name(layer));
        if (!error && mode == 2)
            error = rs274x_write_sr(app, stream, 0, 0, 1, 1);
    }
    g_gbr_writer.force_both = 1;
    g_gbr_writer.current_dcode = -1;
    if (mode == 3) {
        // the panel's own data and every step image in one pass
        if (!error && rs274x)
            error = gbr_polygon_pass(app, stream, layer, composite, trapezoid, 3, &g_gbr_polarity, base);
        if (!error)
            error = gbr_set_polarity(app, stream, &g_gbr_polarity, base);
        g_gbr_writer.current_dcode = -1;
        if (!error)
            error = glyr_design_pass(app, stream, layer, rs274x, 3);
        return error;
    }
    if (!error && rs274x)
        error = gbr_polygon_pass(app, stream, layer, composite, trapezoid, 0, &g_gbr_polarity, base);
    if (!error)
        error = gbr_set_polarity(app, stream, &g_gbr_polarity, base);
    g_gbr_writer.current_dcode = -1;
    if (!error)
        error = glyr_design_pass(app, stream, layer, rs274x, 0);
    // then one step image under the grid's step and repeat
    g_gbr_writer.current_dcode = -1;
    if (!error && rs274x) {
        error = rs274x_write_ln(app, stream, lyr_name(layer));
        if (!error)
            error = rs274x_write_panel_sr(app, stream);
    }
    if (!error && rs274x)
        error = gbr_polygon_pass(app, stream, layer, composite, trapezoid, 2, &g_gbr_polarity, base);
    if (!error)
        error = gbr_set_polarity(app, stream, &g_gbr_polarity, base);
    g_gbr_writer.current_dcode = -1;
    if (!error)
        error = glyr_design_pass(app, stream, layer, rs274x, 2);
    return error;
}

int gbr_layer_entry(AppState* app, int layer_number, int composite, const char* file_name, std::FILE* stream,
                    int trapezoid, int mode)
{
    LayerRec* layer = app ? lyr_find_existing(app->current_list, layer_number) : nullptr;
    if (!layer)
        return 0;
    int nc = lyr_type(layer) == kGlyrNcData;
    if (nc)
        nc_layer_gerber_items(app, layer, 1);
    int type = app->settings ? app->settings->formats.type[0] : -1;
    int r = 1;
    switch (type) {
    case 0:
    case 1:
        r = gbr_write_layer_274(app, stream, layer, composite, file_name, trapezoid, mode, type);
        break;
    case 2:
        r = f9_write_layer(app, layer, composite, file_name, stream, trapezoid, mode);
        break;
    case 3:
        r = dpf_write_layer(app, layer, composite, file_name, stream, mode);
        break;
    default: {
        char text[120];
        str_format(text, int(sizeof text), "The photoplot format type %d cannot be exported.", type);
        msg_show(text, 2, 0);
        break;
    }
    }
    if (nc)
        nc_layer_gerber_items(app, layer, 0);
    return r;
}
