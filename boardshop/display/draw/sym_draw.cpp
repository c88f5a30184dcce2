// The Symbol editor's document and placed symbol instances: a symbol's
// layers (its top layer last), its pads, items, drill hits and drill
// sequences, and an instance's definition moved by its placement with its
// own NC data or the definition's drills.
#include <algorithm>

#include "display/display.h"
#include "display/draw/marks.h"
#include "display/draw/mode_draw.h"
#include "display/draw/redraw.h"
#include "display/draw/sym_draw.h"
#include "display/symbols/symbols.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

using namespace plat;

namespace {

// An instance's placement: offset the position minus the reference point,
// turned by its angle, never mirrored.
Placement symd_placement(const SymbolInst* inst)
{
    // With the reference point at (100, 50) and the instance at (1100, 250) the offset is (1000,
    // 200). The value initialisation leaves the remaining fields, the mirror among them, at zero.
    // The caller must have checked inst->symbol, which is read here without a test.
    Placement p{};
    p.ox = inst->symbol->ref_x;
    p.oy = inst->symbol->ref_y;
    p.dx = std::int32_t(std::int64_t(inst->x) - p.ox);
    p.dy = std::int32_t(std::int64_t(inst->y) - p.oy);
    p.angle = inst->angle;
    return p;
}

// a one-pixel grey outline of a box, no brush
void symd_grey_box(const std::int32_t* box, const ViewXform* xform, DrawCtx* ctx, const Placement* place)
{
    // The box is held as min x, max y, max x, min y, and the corners are listed round its edge.
    // Each corner is transformed by itself, so a box turned by an angle is drawn as a turned
    // rectangle and not as an upright one about it.
    DbPoint c[4] = {{box[0], box[1]}, {box[2], box[1]}, {box[2], box[3]}, {box[0], box[3]}};
    POINT dev[5];
    for (int i = 0; i < 4; ++i) {
        std::int32_t x = c[i].x, y = c[i].y;
        if (place)
            placement_apply(place, &x, &y);
        // The transform's own placement comes on top of place. A caller that passes place must
        // therefore first take the same placement out of the transform, or the box would be moved
        // twice.
        draw_place_point(xform, &x, &y);
        draw_xform_point(x, y, &dev[i].x, &dev[i].y, xform);
    }
    // Polyline does not close a figure, so the first corner is repeated as the fifth point.
    dev[4] = dev[0];
    // Shapes still waiting in the batch go out before another pen is selected.
    gdi_batch_flush(ctx->cache, ctx->dc);
    HPEN pen = CreatePen(PS_SOLID, 1, ctx->grey);
    // If the pen can't be made, the outline is drawn in the pen already selected, and the clean-up
    // below is skipped with it.
    HGDIOBJ op = pen ? SelectObject(ctx->dc, pen) : nullptr;
    HGDIOBJ ob = SelectObject(ctx->dc, GetStockObject(HOLLOW_BRUSH));
    Polyline(ctx->dc, dev, 5);
    SelectObject(ctx->dc, ob);
    if (pen) {
        SelectObject(ctx->dc, op);
        DeleteObject(pen);
    }
    ctx->drawn = 1;
}

// A box of four zeros counts as not set; a single coordinate other than zero makes it set.
bool symd_box_set(const SymbolDef* s)
{
    return s->box[0] || s->box[1] || s->box[2] || s->box[3];
}

// An object shows on the layer it points to, and also on other layers that its scope covers.
bool symd_on_layer(int scope, LayerRec* own, LayerRec* layer)
{
    return own == layer || sym_scope_applies(scope, own, layer);
}

// Draws the hits first, then the sequences, in the colours the caller has set up. A null place
// draws them at the definition's own coordinates. The aborted flag is tested before each object,
// so a stopped pass ends between two of them.
void symd_hits_and_sequences(SymbolDef* s, const Placement* place, DrawCtx* ctx)
{
    for (auto* h = static_cast<SymDrillHit*>(s->drills.first); h && !ctx->aborted; h = h->next) {
        if (!place) {
            draw_sym_hit(h, ctx);
            continue;
        }
        // The definition is shared by its instances, so a copy on the stack is moved and the
        // stored hit keeps its coordinates.
        SymDrillHit placed = *h;
        placement_apply(place, &placed.x, &placed.y);
        draw_sym_hit(&placed, ctx);
    }
    for (auto* q = static_cast<SymDrillSeq*>(s->drill_seqs.first); q && !ctx->aborted; q = q->next) {
        if (!place) {
            draw_sym_sequence(q, ctx);
            continue;
        }
        SymDrillSeq placed = *q;
        // Both ends are placed, so the sequence turns with the instance as well as moving with it.
        placement_apply(place, &placed.x1, &placed.y1);
        placement_apply(place, &placed.x2, &placed.y2);
        draw_sym_sequence(&placed, ctx);
    }
}

}  // namespace

void draw_nc_layer_colour(AppState* app, DrawCtx* ctx)
{
    LayerRec* layer = nullptr;
    for (LayerRec* l = lyr_first(app->current_list); l && !layer; l = l->next)
        if (l->type == 21 && l->nc_subtype == 0)
            layer = l;
    // The attributes' layer may itself be null, which is why the test is made again below before
    // falling back to the first layer.
    if (!layer && app->attr_ex)
        layer = app->attr_ex->layer;
    if (!layer)
        layer = lyr_first(app->current_list);
    draw_use_flash_colour(app, layer, ctx);
}

void draw_sym_hit(SymDrillHit* hit, DrawCtx* ctx)
{
    if (!hit || !ctx)
        return;
    // the radius of its drill: half a size specification, else the display size
    const std::int32_t r = hit->spec.kind == 3 ? xform_scale_clamp(hit->spec.size / 2, ctx->xform->scale_x)
                                               : ctx->sym_drill_radius_px;
    // The centre passes through the transform's placement before the change to pixels. The radius
    // is already in pixels and isn't placed.
    std::int32_t x = hit->x, y = hit->y;
    draw_place_point(ctx->xform, &x, &y);
    std::int32_t px = 0, py = 0;
    draw_xform_point(x, y, &px, &py, ctx->xform);
    // Ellipse leaves out the right and bottom edges of its rectangle, hence the extra 1. A radius
    // of 5 about pixel 100 gives 95 and 106, covering 95 to 105, which is even on both sides.
    Ellipse(ctx->dc, dev_add_clamp(px, -r), dev_add_clamp(py, -r), dev_add_clamp(dev_add_clamp(px, r), 1),
            dev_add_clamp(dev_add_clamp(py, r), 1));
    ctx->drawn = 1;
}

void draw_sym_sequence(SymDrillSeq* seq, DrawCtx* ctx)
{
    if (!seq || !ctx)
        return;
    // Local copies are placed, so the sequence itself isn't changed; the drawing call gets it
    // together with the placed ends.
    std::int32_t x1 = seq->x1, y1 = seq->y1, x2 = seq->x2, y2 = seq->y2;
    draw_place_point(ctx->xform, &x1, &y1);
    draw_place_point(ctx->xform, &x2, &y2);
    gdi_batch_flush(ctx->cache, ctx->dc);
    draw_drill_seq(seq, x1, y1, x2, y2, ctx);
}

// Returns 0 only when app or hit is null. An aborted drawing still returns 1.
int draw_sym_hit_mode(AppState* app, SymDrillHit* hit, int mode)
{
    if (!app || !hit)
        return 0;
    FlashImage* table = nullptr;
    HGDIOBJ pen = nullptr, brush = nullptr;
    int del = 0;
    DrawCtx* ctx = draw_mode_begin_screen(app, mode, &table, &pen, &brush, &del);
    // Modes 0 and 14 take the NC layer's colour; in other modes the colours stay as the begin call
    // left them.
    if (mode == 0 || mode == 14)
        draw_nc_layer_colour(app, ctx);
    draw_sym_hit(hit, ctx);
    draw_mode_end(app, ctx, table, pen, brush, del);
    return 1;
}

// Works as draw_sym_hit_mode does, with the same begin and end pair and the same rule for the
// colour.
int draw_sym_sequence_mode(AppState* app, SymDrillSeq* seq, int mode)
{
    if (!app || !seq)
        return 0;
    FlashImage* table = nullptr;
    HGDIOBJ pen = nullptr, brush = nullptr;
    int del = 0;
    DrawCtx* ctx = draw_mode_begin_screen(app, mode, &table, &pen, &brush, &del);
    if (mode == 0 || mode == 14)
        draw_nc_layer_colour(app, ctx);
    draw_sym_sequence(seq, ctx);
    draw_mode_end(app, ctx, table, pen, brush, del);
    return 1;
}

// The layer and the flash table are ignored: the editor symbol's drills are drawn in the colours
// already in the context. The result is 1 even if the symbol has no drills, and 0 if there is no
// symbol or context.
int draw_sym_doc_drills(AppState* app, LayerRec*, DrawCtx* ctx, FlashImage*)
{
    SymbolDef* s = symb_editor_symbol(app);
    if (!s || !ctx)
        return 0;
    symd_hits_and_sequences(s, nullptr, ctx);
    return 1;
}

// On a layer not of type 21, pads come first in the flash colour and items after them in the draw
// colour, so items lie over pads. On a type 21 layer only the drills are drawn, and they are not
// filtered by layer.
void draw_symbol_layer(AppState* app, SymbolDef* s, LayerRec* layer, DrawCtx* ctx, FlashImage* table)
{
    if (!s || !layer)
        return;
    if (layer->type != 21) {
        draw_use_flash_colour(app, layer, ctx);
        for (auto* p = static_cast<PadNode*>(s->pads.first); p && !ctx->aborted; p = p->next)
            if (symd_on_layer(p->scope, p->layer, layer))
                draw_pad_obj(app, p, ctx, table);
        draw_use_draw_colour(app, layer, ctx);
        for (Item* it = static_cast<Item*>(s->items.first); it && !ctx->aborted; it = itm_next(it))
            if (symd_on_layer(it->scope, it->layer, layer))
                draw_item_obj(app, it, ctx, table);
        return;
    }
    draw_use_flash_colour(app, layer, ctx);
    symd_hits_and_sequences(s, nullptr, ctx);
}

int draw_symbol(AppState* app, SymbolDef* s, int to_device, int mode)
{
    if (!app || !s)
        return 0;
    FlashImage* table = nullptr;
    HGDIOBJ pen = nullptr, brush = nullptr;
    int del = 0;
    DrawCtx* ctx = draw_mode_begin(app, mode, to_device, &table, &pen, &brush, &del);
    // The preview is shown unmirrored whatever the view's setting. This must come before the first
    // drawing call, since each point goes through this transform.
    if (mode == 14) {
        ctx->cap_editor2 = 1;
        ctx->xform->mirror_x = 0;
    }
    // The box goes first, so that the layers are drawn over it.
    if (symd_box_set(s))
        symd_grey_box(s->box, ctx->xform, ctx, nullptr);
    LayerRec* top = app->settings->top_layer;
    // Layers of status 1 are left out, and the top layer is held back to be drawn after the rest.
    // With no top layer set, the comparison excludes nothing and this loop draws them all.
    for (LayerRec* l = lyr_first(app->current_list); l && !ctx->aborted; l = l->next)
        if (l->status != 1 && l != top)
            draw_symbol_layer(app, s, l, ctx, table);
    if (top && !ctx->aborted)
        draw_symbol_layer(app, s, top, ctx, table);
    // Read before the drawing is ended, since the context isn't used after that.
    const int aborted = ctx->aborted;
    draw_mode_end(app, ctx, table, pen, brush, del);
    return aborted;
}

int draw_library_symbol(AppState* app, SymbolDef* s)
{
    return draw_symbol(app, s, 0, 14);
}

// With no symbol in the editor, draw_symbol gets null and returns 0 without beginning a drawing.
int draw_symbol_editor(AppState* app)
{
    return draw_symbol(app, symb_editor_symbol(app), 0, 0);
}

void draw_symbol_instance(AppState* app, SymbolInst* inst, DrawCtx* ctx, FlashImage* table)
{
    if (!app || !inst || !inst->symbol || !ctx)
        return;
    SymbolDef* s = inst->symbol;
    // Kept by value and put back on the last line, so the selection transform leaves this function
    // as it came in, whatever the calls between do to it.
    const EditTransform saved_drag = app->session->edit_transform;
    const Placement place = symd_placement(inst);
    ViewXform* t = ctx->xform;
    const ViewXform saved_xform = *t;
    // the definition's items through the instance's placement
    t->placement_on = 1;
    t->place_ox = place.ox;
    t->place_oy = place.oy;
    t->place_dx = place.dx;
    t->place_dy = place.dy;
    t->place_angle = std::int32_t(place.angle);
    t->place_mirror = 0;
    COLORREF composite = 0;
    LayerDrawNode* list = nullptr;
    draw_list_prepare(app, ctx, &composite, &list);
    for (LayerDrawNode* n = list; n && !ctx->aborted; n = n->next) {
        LayerRec* l = n->layer;
        draw_use_draw_colour(app, l, ctx);
        HPEN dpen = CreatePen(PS_SOLID, 1, ctx->draw_pen_colour);
        // Only fill mode 1 gets a solid brush. In other modes the brush already selected stays in
        // use.
        HBRUSH dbrush = ctx->fill_mode == 1 ? CreateSolidBrush(ctx->draw_brush_colour) : nullptr;
        HGDIOBJ op = dpen ? SelectObject(ctx->dc, dpen) : nullptr;
        HGDIOBJ ob = dbrush ? SelectObject(ctx->dc, dbrush) : nullptr;
        if (dpen)
            ctx->cache->current_pen = dpen;
        for (Item* it = static_cast<Item*>(s->items.first); it && !ctx->aborted; it = itm_next(it))
            if (symd_on_layer(it->scope, it->layer, l))
                draw_item_view(app, it, ctx, table);
        // The batch is emptied while this layer's pen is still selected, and the cache then
        // forgets the pen, because its handle is deleted a few lines below.
        gdi_batch_flush(ctx->cache, ctx->dc);
        ctx->cache->current_pen = nullptr;
        if (ob)
            SelectObject(ctx->dc, ob);
        if (op)
            SelectObject(ctx->dc, op);
        if (dbrush)
            DeleteObject(dbrush);
        if (dpen)
            DeleteObject(dpen);
        draw_use_flash_colour(app, l, ctx);
        HPEN fpen = CreatePen(PS_SOLID, 1, ctx->flash_pen_colour);
        HBRUSH fbrush = CreateSolidBrush(ctx->flash_brush_colour);
        op = fpen ? SelectObject(ctx->dc, fpen) : nullptr;
        ob = fbrush ? SelectObject(ctx->dc, fbrush) : nullptr;
        *t = saved_xform;  // pads are placed by the flash call
        // Pads with dcode -1 have no flash and are skipped. The others get the placement as an
        // argument of the flash call.
        for (auto* p = static_cast<PadNode*>(s->pads.first); p && !ctx->aborted; p = p->next)
            if (p->dcode != -1 && symd_on_layer(p->scope, p->layer, l))
                draw_dcode_flash_at(app, p->dcode, p->x, p->y, &place, ctx, table);
        t->placement_on = 1;
        if (ob)
            SelectObject(ctx->dc, ob);
        if (op)
            SelectObject(ctx->dc, op);
        if (fbrush)
            DeleteObject(fbrush);
        if (fpen)
            DeleteObject(fpen);
    }
    draw_list_free(list);
    *t = saved_xform;
    // The drills of the definition don't belong to one layer here, so they take the first layer's
    // flash colour.
    draw_use_flash_colour(app, lyr_first(app->current_list), ctx);
    // NC data of the instance replaces the definition's drills and isn't added to them. An empty
    // list counts as none and falls through to the drills.
    if (inst->nc_data && inst->nc_data->first) {
        // the instance's own NC data, layer by layer
        list = nullptr;
        draw_list_prepare(app, ctx, &composite, &list);
        for (LayerDrawNode* n = list; n && !ctx->aborted; n = n->next) {
            // A layer without paths gives a null list and draws nothing. No placement is applied
            // here to the paths that are found.
            ListHead* paths = sym_nc_entry_paths(sym_inst_nc_entry(inst, n->layer));
            for (auto* p = static_cast<NcPath*>(paths ? paths->first : nullptr); p && !ctx->aborted; p = p->next)
                draw_nc_path_entry(app, n->layer, p, ctx, table);
        }
        draw_list_free(list);
    } else {
        symd_hits_and_sequences(s, &place, ctx);
    }
    // The transform has been restored by now, so the instance's placement reaches the box through
    // the argument alone.
    if (symd_box_set(s))
        symd_grey_box(s->box, t, ctx, &place);
    app->session->edit_transform = saved_drag;
}

void draw_symbol_instance_layer(AppState* app, SymbolInst* inst, LayerRec* layer, int pads, DrawCtx* ctx,
                                FlashImage* table)
{
    if (!app || !inst || !inst->symbol || !layer || !ctx)
        return;
    SymbolDef* s = inst->symbol;
    const Placement place = symd_placement(inst);
    // Pads leave the view transform alone, since the flash call takes the placement itself. Items
    // have no such argument, so below the transform carries it for the length of the loop.
    if (pads) {
        for (auto* p = static_cast<PadNode*>(s->pads.first); p && !ctx->aborted; p = p->next)
            if (p->dcode != -1 && symd_on_layer(p->scope, p->layer, layer))
                draw_dcode_flash_at(app, p->dcode, p->x, p->y, &place, ctx, table);
        return;
    }
    ViewXform* t = ctx->xform;
    const ViewXform saved_xform = *t;
    t->placement_on = 1;
    t->place_ox = place.ox;
    t->place_oy = place.oy;
    t->place_dx = place.dx;
    t->place_dy = place.dy;
    t->place_angle = std::int32_t(place.angle);
    t->place_mirror = 0;
    for (Item* it = static_cast<Item*>(s->items.first); it && !ctx->aborted; it = itm_next(it))
        if (symd_on_layer(it->scope, it->layer, layer))
            draw_item_view(app, it, ctx, table);
    // Items still in the batch are sent out before returning, while the caller's pen and brush are
    // still selected.
    gdi_batch_flush(ctx->cache, ctx->dc);
    *t = saved_xform;
}

// Uses the definition's stored box if it is set, else the extents of its items. If neither gives a
// box, nothing is drawn.
void draw_symbol_instance_outline(SymbolInst* inst, DrawCtx* ctx)
{
    if (!inst || !inst->symbol || !ctx)
        return;
    SymbolDef* s = inst->symbol;
    Box box{};
    if (symd_box_set(s)) {
        box = Box{s->box[0], s->box[1], s->box[2], s->box[3]};
    } else if (!sym_items_box(s, &box)) {
        return;
    }
    // Put in the order symd_grey_box reads: min x, max y, max x, min y.
    const std::int32_t corners[4] = {box.minx, box.maxy, box.maxx, box.miny};
    const Placement place = symd_placement(inst);
    symd_grey_box(corners, ctx->xform, ctx, &place);
}
