// Drawing the data of one layer: its flashes (pads, vias, component pins and
// pads), its items (its own and the components'), and the NC data on it, with
// four GDI objects made for the layer; and one layer redrawn in a mode.
#include <initializer_list>
#include <new>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "design/design.h"
#include "design/footprint.h"
#include "display/display.h"
#include "display/draw/mode_draw.h"
#include "display/draw/redraw.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nced/nced.h"

using namespace plat;

namespace {

constexpr int kLdrawBorderType = 6;
constexpr int kLdrawNcType = 21;
constexpr int kLdrawPlaneArea = 2;

bool ldraw_flashes_shown(const LayerRec* layer, const DrawCtx* ctx)
{
    return layer->flash_visible || !ctx->annotate_gate;
}

bool ldraw_draws_shown(const LayerRec* layer, const DrawCtx* ctx)
{
    return layer->draw_visible || !ctx->annotate_gate;
}

LayerRec* ldraw_partner(LayerRec* layer)
{
    LayerRec* p = lyr_partner(layer);
    return p ? p : layer;
}

// the designator cross of a padstack in the clear pen colour
void ldraw_designator(std::int32_t x, std::int32_t y, const PadstackShow* node, DrawCtx* ctx)
{
    std::int32_t px = x, py = y;
    draw_place_point(ctx->xform, &px, &py);
    draw_cross_px(px, py, node->half_w_px, node->half_h_px, ctx);
}

// a flash of the index at a point already placed, culled; 1 when an entry
// other than a not-drawn one took it
int ldraw_flash(AppState* app, int index, std::int32_t x, std::int32_t y, DrawCtx* ctx, FlashImage* table)
{
    return draw_dcode_flash_at(app, index, x, y, nullptr, ctx, table);
}

// the pen and brush of a pass selected; a missing object is not selected
void ldraw_select(DrawCtx* ctx, HPEN pen, HBRUSH brush)
{
    if (pen)
        gdi_select_pen(ctx->cache, ctx->dc, pen);
    if (brush)
        SelectObject(ctx->dc, brush);
}

// NC paths of the layer whose kind is in the set
void ldraw_nc_paths(AppState* app, LayerRec* layer, const int* kinds, int n, DrawCtx* ctx, FlashImage* table)
{
    for (NcPath* p = nc_layer_first_pcb_path(layer); p && !ctx->aborted; p = nc_path_next_pcb(p)) {
        const int k = nc_path_kind(p);
        for (int i = 0; i < n; ++i)
            if (k == kinds[i]) {
                draw_nc_path_entry(app, layer, p, ctx, table);
                break;
            }
    }
}

// the components' NC data of one group (2 mill, 3 drill, 1 marks) on the layer
void ldraw_component_nc(AppState* app, LayerRec* layer, int group, DrawCtx* ctx, FlashImage* table)
{
    for (Component* c = cmp_first(app); c && !ctx->aborted; c = cmp_next(c))
        if (cmp_is_merged(c) && ctx->show_merged)
            draw_symbol_nc(app, c, group, layer, ctx, table);
}

}  // namespace

Placement cmp_placement(Component* c)
{
    Placement p{};
    if (!c || !c->footprint)
        return p;
    p.ox = c->footprint->anchor_x;
    p.oy = c->footprint->anchor_y;
    p.dx = std::int32_t(std::int64_t(c->x) - p.ox);
    p.dy = std::int32_t(std::int64_t(c->y) - p.oy);
    p.angle = c->rotation;
    p.mirror = c->mirror;
    return p;
}

void draw_component_item(AppState* app, Component* component, Item* item, FlashImage* table, DrawCtx* ctx)
{
    const Placement p = cmp_placement(component);
    draw_placed_item(app, &p, item, table, ctx);
}

int draw_component_pad_flash(AppState* app, Component* component, PadNode* pad, DrawCtx* ctx, FlashImage* table)
{
    if (!pad)
        return 0;
    const Placement p = cmp_placement(component);
    return draw_dcode_flash_at(app, pad->dcode, pad->x, pad->y, &p, ctx, table);
}

int cmp_is_merged(Component* c)
{
    // a merged design is placed as a component of a type-1 footprint
    return c && lib_fp_type(c->footprint) == 1 ? 1 : 0;
}

void draw_layer_colours(AppState*, LayerRec* layer, DrawCtx* ctx)
{
    const COLORREF flash = clr_palette_color(lyr_flash_color(layer));
    const COLORREF draw = clr_palette_color(lyr_draw_color(layer));
    ctx->flash_pen_colour = ctx->monochrome ? 0 : flash;
    ctx->flash_brush_colour = flash;
    ctx->draw_pen_colour = ctx->monochrome ? 0 : draw;
    ctx->draw_brush_colour = draw;
}

void draw_layer_clear_set(DrawCtx* ctx)
{
    const COLORREF pen = ctx->monochrome ? 0xFFFFFF : ctx->bg_pen_colour;
    ctx->flash_pen_colour = ctx->draw_pen_colour = pen;
    ctx->flash_brush_colour = ctx->draw_brush_colour = ctx->bg_brush_colour;
    ctx->clear_pen_colour = ctx->monochrome ? 0 : ctx->bg_clear_pen_colour;
    ctx->clear_brush_colour = ctx->bg_clear_brush_colour;
}

void layer_objects_make(DrawCtx* ctx, LayerObjects* o)
{
    *o = LayerObjects{};
    o->flash_pen = CreatePen(PS_SOLID, 1, ctx->flash_pen_colour);
    o->flash_brush = CreateSolidBrush(ctx->flash_brush_colour);
    o->draw_pen = CreatePen(PS_SOLID, 1, ctx->draw_pen_colour);
    if (ctx->fill_mode == 1) {
        o->draw_brush = CreateSolidBrush(ctx->draw_brush_colour);
    } else {
        o->draw_brush = reinterpret_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
        o->draw_brush_stock = 1;
    }
}

void layer_objects_delete(LayerObjects* o)
{
    if (o->flash_pen)
        DeleteObject(o->flash_pen);
    if (o->flash_brush)
        DeleteObject(o->flash_brush);
    if (o->draw_pen)
        DeleteObject(o->draw_pen);
    if (o->draw_brush && !o->draw_brush_stock)
        DeleteObject(o->draw_brush);
    *o = LayerObjects{};
}

void draw_list_layers(AppState* app, DrawCtx* ctx, LayerDrawNode* list, FlashImage* table)
{
    for (LayerDrawNode* n = list; n && !ctx->aborted; n = n->next) {
        if (!n->has_data)
            continue;
        if (n->dark)
            draw_layer_own_colours(app, n->layer, ctx, table);
        else
            draw_layer_clear_colours(app, n->layer, ctx, table);
        gdi_wide_pens_free(ctx->cache, ctx->dc);
    }
}

void draw_layer_own_colours(AppState* app, LayerRec* layer, DrawCtx* ctx, FlashImage* table)
{
    draw_layer_colours(app, layer, ctx);
    LayerObjects o{};
    layer_objects_make(ctx, &o);
    draw_layer_data(app, layer, ctx, table, &o);
    layer_objects_delete(&o);
}

void draw_layer_clear_colours(AppState* app, LayerRec* layer, DrawCtx* ctx, FlashImage* table)
{
    draw_layer_clear_set(ctx);
    LayerObjects o{};
    layer_objects_make(ctx, &o);
    draw_layer_data(app, layer, ctx, table, &o);
    ctx->clear_pen_colour = ctx->monochrome ? 0xFFFFFF : ctx->bg_pen_colour;
    ctx->clear_brush_colour = ctx->bg_brush_colour;
    layer_objects_delete(&o);
}

void draw_layer_data(AppState* app, LayerRec* layer, DrawCtx* ctx, FlashImage* table, const LayerObjects* o)
{
    if (!layer)
        return;
    gdi_batch_flush(ctx->cache, ctx->dc);
    // the pen and brush in the device before the pass, selected again after it
    HGDIOBJ prev_pen = GetCurrentObject(ctx->dc, OBJ_PEN);
    HGDIOBJ prev_brush = GetCurrentObject(ctx->dc, OBJ_BRUSH);

    ldraw_select(ctx, o->flash_pen, o->flash_brush);
    draw_layer_flashes(app, layer, ctx, table);

    gdi_batch_flush(ctx->cache, ctx->dc);
    ldraw_select(ctx, o->draw_pen, o->draw_brush);
    draw_layer_items(app, layer, ctx, table);
    if (ldraw_draws_shown(layer, ctx) && !ctx->aborted) {
        static const int kMill[] = {1, 5, 7};
        ldraw_nc_paths(app, layer, kMill, 3, ctx, table);
        ldraw_component_nc(app, layer, 2, ctx, table);
    }

    gdi_batch_flush(ctx->cache, ctx->dc);
    ldraw_select(ctx, o->flash_pen, o->flash_brush);
    if (ldraw_flashes_shown(layer, ctx) && !ctx->aborted) {
        static const int kDrill[] = {2, 3, 4, 6, 8};
        ldraw_nc_paths(app, layer, kDrill, 5, ctx, table);
        ldraw_component_nc(app, layer, 3, ctx, table);
    }
    if (!ctx->aborted) {
        static const int kMarks[] = {9, 10};
        ldraw_nc_paths(app, layer, kMarks, 2, ctx, table);
        ldraw_component_nc(app, layer, 1, ctx, table);
    }

    gdi_batch_flush(ctx->cache, ctx->dc);
    gdi_select_pen(ctx->cache, ctx->dc, reinterpret_cast<HPEN>(prev_pen));
    SelectObject(ctx->dc, prev_brush);
}

void draw_layer_via(AppState* app, Via* via, LayerRec* layer, DrawCtx* ctx, FlashImage* table)
{
    if (!via || !via->padstack)
        return;
    if (!ctx->pst_show_on) {
        ldraw_flash(app, pst_dcode_of_layer(via->padstack, layer), via->x, via->y, ctx, table);
        return;
    }
    PadstackShow* node = pst_show_find(via->padstack, ctx);
    if (!node)
        return;
    int drawn = 0;
    switch (node->kind) {
    case 0:
        if (layer == node->first_layer)
            drawn = ldraw_flash(app, node->dcode, via->x, via->y, ctx, table);
        break;
    case 1:
        drawn = ldraw_flash(app, pst_dcode_of_layer(via->padstack, layer), via->x, via->y, ctx, table);
        break;
    case 2: {
        if (layer != node->first_layer)
            break;
        std::int32_t x = via->x, y = via->y;
        draw_place_point(ctx->xform, &x, &y);
        draw_pin_marker_culled(x, y, ctx);
        break;
    }
    default:
        break;
    }
    if (drawn && layer == node->first_layer && node->designator)
        ldraw_designator(via->x, via->y, node, ctx);
}

void draw_component_pins(AppState* app, Component* c, ListHead* pins, LayerRec* given, DrawCtx* ctx,
                         FlashImage* table)
{
    if (!pins)
        return;
    const bool top = cmp_is_top(c) != 0;
    LayerRec* l = top ? given : ldraw_partner(given);
    for (CompPin* pin = static_cast<CompPin*>(pins->first); pin && !ctx->aborted; pin = pin->next) {
        const DbPoint at = cmp_place_point(c, DbPoint{pin->x, pin->y});
        const int dcode = pin_dcode_on_layer(pin, l);
        if (dcode != -1) {
            FlashImage* e = flash_image_find(table, dcode);
            if (!e || e->state == kFlashNone)
                continue;
            if (pin->kind == 1 || !ctx->pst_show_on) {
                ldraw_flash(app, dcode, at.x, at.y, ctx, table);
                continue;
            }
            PadstackShow* node = pst_show_find(pin->padstack, ctx);
            if (!node)
                continue;
            const LayerRec* first = top ? node->first_layer : node->first_partner_layer;
            if (node->kind == 1 || given == first) {
                ldraw_flash(app, dcode, at.x, at.y, ctx, table);
                if (given == first && node->designator)
                    ldraw_designator(at.x, at.y, node, ctx);
            }
            continue;
        }
        if (!ctx->pst_show_on || pin->kind != 2)
            continue;
        PadstackShow* node = pst_show_find(pin->padstack, ctx);
        if (node && node->kind == 2 && node->first_layer == given) {
            std::int32_t x = at.x, y = at.y;
            draw_place_point(ctx->xform, &x, &y);
            draw_pin_marker_culled(x, y, ctx);
        }
    }
}

void draw_layer_flashes(AppState* app, LayerRec* layer, DrawCtx* ctx, FlashImage* table)
{
    if (ctx->annotate_gate && !layer->flash_visible)
        return;
    if (layer->pad_refs) {
        // the layer's pads stamped in runs of one image, each run one transfer
        static FlashStamps* const stamps = new FlashStamps;  // the views draw on one thread
        FlashStamps* outer = ctx->stamps;
        if (!outer)
            ctx->stamps = stamps;
        draw_pad_ref_flashes(app, static_cast<RefNode*>(layer->pad_refs->first), ctx, table);
        if (!outer) {
            draw_flash_stamps_flush(ctx);
            ctx->stamps = nullptr;
        }
    }
    // the design's loose vias, then each net's vias in net order
    if (ListHead* vias = dsn_via_list(app))
        for (Via* v = static_cast<Via*>(vias->first); v && !ctx->aborted; v = v->next)
            draw_layer_via(app, v, layer, ctx, table);
    for (NetRec* net = net_first(app); net && !ctx->aborted; net = net_next(net))
        if (ListHead* vias = net_vias(net))
            for (Via* v = static_cast<Via*>(vias->first); v && !ctx->aborted; v = v->next)
                draw_layer_via(app, v, layer, ctx, table);
    for (Component* c = cmp_first(app); c && !ctx->aborted; c = cmp_next(c)) {
        if (cmp_is_merged(c) && !ctx->show_merged)
            continue;
        LayerRec* s = cmp_is_top(c) ? layer : ldraw_partner(layer);
        draw_component_pins(app, c, cmp_pins(c), layer, ctx, table);
        if (c->footprint && c->footprint->mech_pins)
            draw_component_pins(app, c, c->footprint->mech_pins, s, ctx, table);
        if (ListHead* pads = cmp_pads(c))
            for (PadNode* pad = static_cast<PadNode*>(pads->first); pad && !ctx->aborted; pad = pad->next)
                if (pad->layer == s)
                    draw_component_pad_flash(app, c, pad, ctx, table);
    }
}

void draw_component_layer(AppState* app, Component* c, LayerRec* layer, DrawCtx* ctx, FlashImage* table)
{
    LayerRec* l = cmp_is_top(c) ? layer : ldraw_partner(layer);
    ListHead* lists[] = {cmp_graphics(c), cmp_refdes_items(c), cmp_device_items(c)};
    for (ListHead* list : lists) {
        for (Item* it = list ? static_cast<Item*>(list->first) : nullptr; it && !ctx->aborted; it = it->next) {
            if (it->layer != l)
                continue;
            const int kind = it->kind & 0x3F;
            if (kind == kItemLine && lyr_type(l) == kLdrawNcType)
                continue;
            if (kind == kItemPoly && it->u.poly.subtype == 2)
                continue;
            draw_component_item(app, c, it, table, ctx);
        }
    }
}

void draw_component_box(AppState*, Component* c, DrawCtx* ctx)
{
    const Box b = cmp_box(c);
    const std::int32_t* v = ctx->view_box;
    if (b.maxx < v[0] || b.minx > v[2] || b.maxy < v[3] || b.miny > v[1])
        return;
    draw_box_outline(b.minx, b.maxy, b.maxx, b.miny, ctx);
}

void draw_layer_items(AppState* app, LayerRec* layer, DrawCtx* ctx, FlashImage* table)
{
    if (!ldraw_draws_shown(layer, ctx))
        return;
    const HGDIOBJ layer_pen = GetCurrentObject(ctx->dc, OBJ_PEN);
    const HGDIOBJ layer_brush = GetCurrentObject(ctx->dc, OBJ_BRUSH);
    const COLORREF pen_colour = ctx->draw_pen_colour, brush_colour = ctx->draw_brush_colour;
    for (LayerIndexNode* n = itm_index_first(layer->item_index); n && !ctx->aborted; n = itm_index_next(n)) {
        Item* it = itm_index_item(n);
        if (!it)
            continue;
        if ((it->kind & 0x3F) == kItemPoly && it->u.poly.subtype == kLdrawPlaneArea)
            continue;
        // a clear item in fill mode 1 shows in the clear colours, then the
        // layer's own pen and brush come back
        const bool clear = (it->flags & 0x02) && ctx->fill_mode == 1;
        if (clear)
            draw_select_rgb(ctx);
        draw_item_view(app, it, ctx, table);
        if (clear) {
            gdi_batch_flush(ctx->cache, ctx->dc);
            gdi_select_pen(ctx->cache, ctx->dc, reinterpret_cast<HPEN>(layer_pen));
            SelectObject(ctx->dc, layer_brush);
            ctx->draw_pen_colour = pen_colour;
            ctx->draw_brush_colour = brush_colour;
        }
    }
    for (Component* c = cmp_first(app); c && !ctx->aborted; c = cmp_next(c)) {
        if (!cmp_is_merged(c) || ctx->show_merged) {
            draw_component_layer(app, c, layer, ctx, table);
            continue;
        }
        // a merged design not shown stands on a Border layer as its items
        // there, or as its outline when it has none
        if (lyr_type(layer) != kLdrawBorderType)
            continue;
        ctx->drawn = 0;
        draw_component_layer(app, c, layer, ctx, table);
        if (!ctx->drawn) {
            HPEN grey = CreatePen(PS_SOLID, 1, ctx->grey);
            HGDIOBJ old = grey ? gdi_select_pen(ctx->cache, ctx->dc, grey) : nullptr;
            draw_component_box(app, c, ctx);
            if (grey) {
                gdi_batch_flush(ctx->cache, ctx->dc);
                gdi_select_pen(ctx->cache, ctx->dc, reinterpret_cast<HPEN>(old));
                DeleteObject(grey);
            }
        }
    }
}

int draw_layer(AppState* app, LayerRec* layer, int mode)
{
    const int e = app->current_editor;
    if (!layer || e == kEditorPart || e == kEditorCap)
        return 0;
    FlashImage* table = nullptr;
    HGDIOBJ pen = nullptr, brush = nullptr;
    int del = 0;
    DrawCtx* ctx = draw_mode_begin_screen(app, mode, &table, &pen, &brush, &del);
    const bool panel = e == kEditorPanel || (e == kEditorNc && nced_panel_mode(app));
    if (panel) {
        if (app->settings->view_options[e].circuit_images)
            draw_panel_layer_mode(app, layer, ctx, table);
    } else if (e == kEditorSymbol) {
        if (lyr_type(layer) != kLdrawNcType) {
            draw_use_flash_colour(app, layer, ctx);
            if (ListHead* pads = sym_doc_pads(app))
                for (PadNode* p = static_cast<PadNode*>(pads->first); p && !ctx->aborted; p = p->next)
                    if (p->layer == layer)
                        ldraw_flash(app, p->dcode, p->x, p->y, ctx, table);
            draw_use_draw_colour(app, layer, ctx);
            if (ListHead* items = sym_doc_items(app))
                for (Item* it = static_cast<Item*>(items->first); it && !ctx->aborted; it = it->next)
                    if (it->layer == layer)
                        draw_item_view(app, it, ctx, table);
        } else {
            draw_use_flash_colour(app, layer, ctx);
            draw_sym_doc_drills(app, layer, ctx, table);
        }
    } else if (mode == 0 || mode == 14) {
        draw_layer_own_colours(app, layer, ctx, table);
    } else {
        // the mode's fixed colour: objects made in it, flashes and items only
        LayerObjects o{};
        layer_objects_make(ctx, &o);
        HGDIOBJ prev_pen = GetCurrentObject(ctx->dc, OBJ_PEN);
        HGDIOBJ prev_brush = GetCurrentObject(ctx->dc, OBJ_BRUSH);
        ldraw_select(ctx, o.flash_pen, o.flash_brush);
        draw_layer_flashes(app, layer, ctx, table);
        gdi_batch_flush(ctx->cache, ctx->dc);
        ldraw_select(ctx, o.draw_pen, o.draw_brush);
        draw_layer_items(app, layer, ctx, table);
        gdi_batch_flush(ctx->cache, ctx->dc);
        gdi_select_pen(ctx->cache, ctx->dc, reinterpret_cast<HPEN>(prev_pen));
        SelectObject(ctx->dc, prev_brush);
        layer_objects_delete(&o);
    }
    draw_mode_end(app, ctx, table, pen, brush, del);
    return 1;
}

int draw_border_layers(AppState* app, int mode)
{
    int any = 0;
    for (LayerRec* l = lyr_first(app->current_list); l; l = l->next)
        if (lyr_type(l) == kLdrawBorderType) {
            draw_layer(app, l, mode);
            any = 1;
        }
    return any;
}

// ---- design objects in a mode: components and nets ----------------------------------------

int draw_component(AppState* app, Component* c, int mode)
{
    if (!c)
        return 0;
    FlashImage* table = nullptr;
    HGDIOBJ pen = nullptr, brush = nullptr;
    int del = 0;
    DrawCtx* ctx = draw_mode_begin_screen(app, mode, &table, &pen, &brush, &del);
    draw_component_obj(app, c, ctx, table);
    draw_mode_end(app, ctx, table, pen, brush, del);
    return 1;
}

void draw_cmp_outline(AppState* app, Component* c, DrawCtx* ctx)
{
    HPEN grey = ctx->fixed_colours ? nullptr : CreatePen(PS_SOLID, 1, ctx->grey);
    HGDIOBJ old = grey ? gdi_select_pen(ctx->cache, ctx->dc, grey) : nullptr;
    draw_component_box(app, c, ctx);
    if (grey) {
        gdi_batch_flush(ctx->cache, ctx->dc);
        gdi_select_pen(ctx->cache, ctx->dc, reinterpret_cast<HPEN>(old));
        DeleteObject(grey);
    }
}

void draw_cmp_pin(AppState* app, Component* c, CompPin* pin, DrawCtx* ctx, FlashImage* table)
{
    if (!c || !pin)
        return;
    const DbPoint at = cmp_place_point(c, DbPoint{pin->x, pin->y});
    std::int32_t x = at.x, y = at.y;
    draw_place_point(ctx->xform, &x, &y);
    if (pin->kind == 1) {
        LayerRec* l = pin_smt_layer(app, c, pin);
        if (!draw_layer_drawable(l, ctx) || pin->smt_dcode == -1)
            return;
        draw_use_flash_colour(app, l, ctx);
        draw_flash_brush_new(ctx, ctx->flash_brush_colour);
        draw_flash_culled(app, x, y, flash_image_find(table, pin->smt_dcode), ctx);
        draw_flash_brush_free(ctx);
        return;
    }
    draw_padstack_flashes(app, x, y, pin->padstack, cmp_is_top(c) ? 0 : 1, ctx, table);
}

void draw_component_obj(AppState* app, Component* c, DrawCtx* ctx, FlashImage* table)
{
    if (!c)
        return;
    if (cmp_is_merged(c) && !ctx->show_merged) {
        LayerRec* border = lyr_first_of_type(app->current_list, kLdrawBorderType);
        if (border) {
            draw_use_draw_colour(app, border, ctx);
            ctx->drawn = 0;
            draw_component_layer(app, c, border, ctx, table);
        }
        if (!border || !ctx->drawn)
            draw_cmp_outline(app, c, ctx);
        return;
    }
    if (ListHead* pins = cmp_pins(c))
        for (CompPin* pin = static_cast<CompPin*>(pins->first); pin && !ctx->aborted; pin = pin->next)
            draw_cmp_pin(app, c, pin, ctx, table);
    if (ListHead* pads = cmp_pads(c)) {
        for (PadNode* pad = static_cast<PadNode*>(pads->first); pad && !ctx->aborted; pad = pad->next) {
            if (!draw_layer_drawable(pad->layer, ctx) || !ldraw_flashes_shown(pad->layer, ctx))
                continue;
            draw_use_flash_colour(app, pad->layer, ctx);
            draw_flash_brush_new(ctx, ctx->flash_brush_colour);
            draw_component_pad_flash(app, c, pad, ctx, table);
            draw_flash_brush_free(ctx);
        }
    }
    for (ListHead* list : {cmp_graphics(c), cmp_refdes_items(c), cmp_device_items(c)})
        if (!ctx->aborted)
            draw_cmp_item_list(app, c, list, ctx, table);
    if (!cmp_is_merged(c)) {
        draw_cmp_outline(app, c, ctx);
        return;
    }
    for (LayerRec* l = lyr_first(app->current_list); l; l = l->next)
        if (lyr_type(l) == kLdrawNcType)
            for (int group : {3, 2, 1})  // drill, mill, marks
                draw_symbol_nc(app, c, group, l, ctx, table);
}

void draw_net_obj(AppState* app, NetRec* net, DrawCtx* ctx, FlashImage* table)
{
    if (!net)
        return;
    if (ListHead* items = net_items(net))
        for (Item* it = static_cast<Item*>(items->first); it && !ctx->aborted; it = it->next)
            draw_item_obj(app, it, ctx, table);
    if (ListHead* vias = net_vias(net); vias && !ctx->aborted)
        draw_via_list(app, static_cast<Via*>(vias->first), ctx, table);
    if (!ctx->aborted)
        draw_pad_list(app, net_pads(net), ctx, table);
    for (void* r = net_pin_ref_first(net); r && !ctx->aborted; r = net_pin_ref_next(r))
        draw_cmp_pin(app, net_pin_ref_component(r), net_pin_ref_pin(r), ctx, table);
}

int draw_net(AppState* app, NetRec* net, int mode)
{
    if (!net)
        return 0;
    FlashImage* table = nullptr;
    HGDIOBJ pen = nullptr, brush = nullptr;
    int del = 0;
    DrawCtx* ctx = draw_mode_begin_screen(app, mode, &table, &pen, &brush, &del);
    draw_net_obj(app, net, ctx, table);
    draw_mode_end(app, ctx, table, pen, brush, del);
    return 1;
}

int draw_layer_data(AppState* app, LayerRec* layer, DrawCtx* ctx, FlashImage* table, plat::HPEN flash_pen,
                    plat::HBRUSH flash_brush, plat::HPEN draw_pen, plat::HBRUSH draw_brush)
{
    const LayerObjects objects{flash_pen, flash_brush, draw_pen, draw_brush, 0};
    draw_layer_data(app, layer, ctx, table, &objects);
    return 1;
}
