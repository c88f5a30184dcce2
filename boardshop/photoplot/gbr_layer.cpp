// The body of one layer in RS-274-D or RS-274-X: image polarity blocks,
// layer-name blocks, the panel's vents, the polygon pass, then every flash
// before every drawn item of the selected data; title-block symbols are
// knocked out of negative planes.
#include <cstdio>
#include <vector>

#include "aperture/aperture.h"
#include "display/display.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "photoplot/photoplot.h"
#include "poly/poly.h"

int g_gbr_polarity = 0;

namespace {

constexpr int kGlyrNcData = 21;
constexpr int kGlyrLine = 1, kGlyrPoly = 32;
constexpr std::uint32_t kGlyrOutlined = 0x04;  // a pattern fill's outline is written too

// The knock-out of title-block symbols from a negative plane: the polarity
// the pass began with (P), its opposite (Q) and the symbols met so far.
struct GlyrKnockout {
    int pass_polarity;
    int opposite;
    std::vector<SymInst*> met;
};

// the symbol's extents as a filled box in P, then the polarity Q for its items
int glyr_title_box(AppState* app, std::FILE* stream, GlyrKnockout* k, SymInst* symbol)
{
    Box b{};
    sym_inst_box(&b, symbol);
    ListHead* ring = vtx_list_new();
    if (!ring || !vtx_append(ring, b.minx, b.miny, 0) || !vtx_append(ring, b.maxx, b.miny, 0) ||
        !vtx_append(ring, b.maxx, b.maxy, 0) || !vtx_append(ring, b.minx, b.maxy, 0) ||
        !vtx_append(ring, b.minx, b.miny, 0)) {
        if (ring)
            vtx_list_free(ring, 1);
        msg_show("Out of memory writing a polygon.", 2, 0);
        return 1;
    }
    int error = gbr_set_polarity(app, stream, &g_gbr_polarity, k->pass_polarity);
    if (!error)
        error = gbr_write_polygon(app, stream, ring, 1);
    vtx_list_free(ring, 1);
    if (!error)
        error = gbr_set_polarity(app, stream, &g_gbr_polarity, k->opposite);
    return error;
}

// One item of a panel pass on a negative plane: a title-block symbol's
// items go clear inside its dark box, everything else in P.
int glyr_knockout_item(AppState* app, std::FILE* stream, GlyrKnockout* k, WalkDesc* desc, ItemWalk* items,
                       LayerRec* layer, int rs274x)
{
    int error = 0;
    if (SymInst* symbol = gbr_walk_title_block(items, layer)) {
        bool met = false;
        for (SymInst* s : k->met)
            met = met || s == symbol;
        if (!met) {
            k->met.push_back(symbol);
            error = glyr_title_box(app, stream, k, symbol);
        }
    } else {
        error = gbr_set_polarity(app, stream, &g_gbr_polarity, k->pass_polarity);
    }
    return error ? error : gbr_write_item(app, stream, desc, items, layer, rs274x);
}

// Flashes then items of the selected data (1 design, 2 one step image, 3
// the flattened panel, other values the panel's own data); vents are left
// to the vent step. A failed block stops the writing but the walks run to
// their end, which frees them.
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
        if (!error && !walk_flash_all_vent(flashes))
            error = gbr_write_flash(app, flash.x, flash.y, flash.aperture, stream);
    // title blocks are knocked out in the panel passes only
    const bool knockout = selection != 1 && selection != 2 && lyr_type(layer) == 2;
    GlyrKnockout k{g_gbr_polarity, g_gbr_polarity != 1 ? 1 : -1, {}};
    ItemWalk* items = nullptr;
    auto* desc = new WalkDesc{};
    step = selection == 1   ? walk_items_first(app, layer, &items, desc)
           : selection == 2 ? walk_items_first_one_step(app, layer, &items, desc)
           : selection == 3 ? walk_items_first_steps(app, layer, &items, desc)
                            : walk_items_first_panel(app, layer, &items, desc);
    for (; step == kWalkDelivered; step = walk_items_next(app, items, desc)) {
        if (error || walk_items_vent(items))
            continue;
        error = knockout ? glyr_knockout_item(app, stream, &k, desc, items, layer, rs274x)
                         : gbr_write_item(app, stream, desc, items, layer, rs274x);
    }
    delete desc;
    return error;
}

int glyr_stroke(AppState* app, std::FILE* stream, ListHead* vertices, int index)
{
    if (!vertices) {
        msg_show("Out of memory writing a line.", 2, 0);
        return 1;
    }
    int error = gbr_write_polyline(stream, app, vertices, index);
    vtx_list_free(vertices, 1);
    return error;
}

// A plain vent polygon: the outline in the base polarity, its voids in the
// opposite one, then back.
int glyr_vent_plain(AppState* app, std::FILE* stream, ItemWalk* cursor, int base)
{
    ListHead* polys = gbr_walk_polygon_list(app, cursor);
    if (!polys) {
        msg_show("Out of memory writing a polygon.", 2, 0);
        return 1;
    }
    int error = 0;
    for (Item* poly = itm_first(polys); poly && !error; poly = itm_next(poly)) {
        error = gbr_set_polarity(app, stream, &g_gbr_polarity, base);
        if (!error)
            error = gbr_write_polygon(app, stream, itm_vertices(poly), 1);
        for (Item* hole = itm_first(itm_poly_voids(poly)); hole && !error; hole = itm_next(hole)) {
            error = gbr_set_polarity(app, stream, &g_gbr_polarity, -base);
            if (!error)
                error = gbr_write_void(app, stream, itm_vertices(hole), 1);
        }
        if (!error)
            error = gbr_set_polarity(app, stream, &g_gbr_polarity, base);
    }
    itm_list_free(polys);
    return error;
}

// A pattern-filled vent polygon: in the base polarity its outline when it
// is marked as outlined (the fill then goes in the opposite polarity), its
// fill strokes and fill pads; its voids in the opposite polarity; then back
// to the base polarity.
int glyr_vent_filled(AppState* app, std::FILE* stream, WalkDesc* desc, ItemWalk* cursor, int base)
{
    int error = gbr_set_polarity(app, stream, &g_gbr_polarity, base);
    if (!error && (desc->flags & kGlyrOutlined)) {
        ListHead* outline = walk_item_vertices_copy(cursor);
        if (!outline) {
            msg_show("Out of memory writing a polygon.", 2, 0);
            return 1;
        }
        error = gbr_write_polygon(app, stream, outline, 1);
        vtx_list_free(outline, 1);
        if (!error)
            error = gbr_set_polarity(app, stream, &g_gbr_polarity, -base);
    }
    WalkDesc stroke{};
    for (int st = walk_poly_fill_line_first(app, cursor, &stroke); st == kWalkDelivered && !error;
         st = walk_poly_fill_line_next(app, cursor, &stroke))
        error = glyr_stroke(app, stream, walk_fill_item_vertices_copy(cursor), stroke.aperture);
    WalkFlash pad{};
    for (int st = walk_poly_fill_pad_first(app, cursor, &pad); st == kWalkDelivered && !error;
         st = walk_poly_fill_pad_next(app, cursor, &pad))
        error = gbr_write_flash(app, pad.x, pad.y, pad.aperture, stream);
    // the fill's voids: vents lie on the panel as stored, so the polygon's
    // own void rings are already in place
    ListHead* voids = itm_poly_void_list(walk_items_current(cursor));
    for (Item* hole = itm_first(voids); hole && !error; hole = itm_next(hole)) {
        error = gbr_set_polarity(app, stream, &g_gbr_polarity, -base);
        if (!error)
            error = gbr_write_void(app, stream, itm_vertices(hole), 1);
    }
    if (!error)
        error = gbr_set_polarity(app, stream, &g_gbr_polarity, base);
    return error;
}

// The panel's vents on the layer, and nothing else.
int glyr_vent_step(AppState* app, std::FILE* stream, LayerRec* layer, int rs274x, int base)
{
    if (!pnl_vents_use_layer(app->panel, layer))
        return 0;
    int error = 0;
    ItemWalk* items = nullptr;
    auto* desc = new WalkDesc{};
    // vents belong to the panel's own data: its walk delivers the same vent
    // Items as the flattened panel's, without going through every image
    for (int step = walk_items_first_panel_b(app, layer, &items, desc); step == kWalkDelivered;
         step = walk_items_next(app, items, desc)) {
        if (error || !walk_items_vent(items))
            continue;
        const int kind = walk_desc_kind(desc);
        if (kind == kGlyrLine) {
            error = gbr_set_polarity(app, stream, &g_gbr_polarity, base);
            if (!error)
                error = glyr_stroke(app, stream, walk_item_vertices_copy(items), desc->aperture);
        } else if (kind == kGlyrPoly) {
            if (!rs274x)
                g_gbr_writer.polygon_warnings |= 2;
            if (desc->subtype == 0)
                error = glyr_vent_plain(app, stream, items, base);
            else if (desc->subtype == 1)
                error = glyr_vent_filled(app, stream, desc, items, base);
        }
    }
    delete desc;
    return error;
}

int glyr_base_polarity(AppState* app, LayerRec* layer, int composite)
{
    if (composite >= 0)
        return gbr_composite_layer_polarity(app, composite, lyr_number(layer));
    return lyr_negative_flag(layer) ? -1 : 1;
}

// The Barco DPF body: a layer of its own whose image is negative gets the
// frame first; the body takes the base polarity, the mirror and the panel
// flag (the panel modes).
int glyr_dpf_layer(AppState* app, LayerRec* layer, int composite, int mode)
{
    Composite* comp = nullptr;
    for (comp = composite >= 0 ? comp_first(app) : nullptr; comp && comp_number(comp) != composite;
         comp = comp_next(comp)) {
    }
    int mirror = comp ? comp_mirror(comp) : lyr_mirror_flag(layer);
    int panel = mode != 1;
    int error = 0;
    if (composite < 0 && lyr_negative_flag(layer))
        error = dpf_frame_layer(app, layer, panel);
    if (!error)
        error = dpf_write_layer(app, layer, glyr_base_polarity(app, layer, composite), mirror ? 1 : 0, panel);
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
    if (!error)
        error = glyr_vent_step(app, stream, layer, rs274x, base);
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

int gbr_write_panel_pass(AppState* app, std::FILE* stream, LayerRec* layer, int flattened)
{
    g_gbr_writer.current_dcode = -1;
    return glyr_design_pass(app, stream, layer, 0, flattened ? 3 : 0);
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
        r = gbr_export_layer(app, layer, composite, file_name, stream, trapezoid, mode);
        break;
    case 3:
        r = glyr_dpf_layer(app, layer, composite, mode);
        break;
    case 9:
        r = ipc_write_layer_body(app, stream, layer, mode != 1);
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
