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

// Flashes then items of the design data; a failed block stops the writing
// but the walks run to their end, which frees them.
int glyr_design_pass(AppState* app, std::FILE* stream, LayerRec* layer, int rs274x)
{
    int error = 0;
    FlashAllWalk* flashes = nullptr;
    WalkFlash flash{};
    for (int step = walk_flash_all_first(app, layer, &flashes, &flash); step == kWalkDelivered;
         step = walk_flash_all_next(app, flashes, &flash))
        if (!error)
            error = gbr_write_flash(app, flash.x, flash.y, flash.aperture, stream);
    ItemWalk* items = nullptr;
    auto* desc = new WalkDesc{};
    for (int step = walk_items_first(app, layer, &items, desc); step == kWalkDelivered;
         step = walk_items_next(app, items, desc))
        if (!error)
            error = gbr_write_item(app, stream, desc, items, layer, rs274x);
    delete desc;
    return error;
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
    int base = 1;
    if (composite >= 0)
        base = gbr_composite_layer_polarity(app, composite, lyr_number(layer));
    else if (lyr_negative_flag(layer))
        base = -1;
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
