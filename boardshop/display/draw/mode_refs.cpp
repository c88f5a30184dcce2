// Drawing typed item references in a mode: a reference list, one reference,
// one reference through an open handle, and the view widened for a drag.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "checks/checks.h"
#include "aperture/aperture.h"
#include "display/display.h"
#include "edit/edit.h"
#include "display/draw/editor_draw.h"
#include "display/draw/marks.h"
#include "display/draw/mode_draw.h"
#include "display/draw/panel_view.h"
#include "display/draw/redraw.h"
#include "display/draw/sym_draw.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc_records.h"

using namespace plat;

namespace {

std::int32_t mrefs_clamp32(double v)
{
    // Converting a double outside the 32-bit range to an integer is undefined behaviour, so the
    // value is clamped first. The lower limit is -2147483647, which keeps the result negatable
    // without overflow.
    return std::int32_t(std::clamp(v, -2147483647.0, 2147483647.0));
}

// a point taken back through the inverse of the session's drag placement
void mrefs_unplace(const EditTransform& d, std::int32_t* x, std::int32_t* y)
{
    // Undoes a placement that mirrors, turns about (cx, cy) and then shifts by (dx, dy), so the
    // shift comes off first and the mirror last. With dx 100, dy 0, the centre at 0,0, angle 90
    // and no mirror, the point (100, 50) is first reduced to (0, 50) and then turned by -90 to
    // (50, 0).
    double dx = double(*x) - d.dx - d.cx;
    double dy = double(*y) - d.dy - d.cy;
    // The angle is cut to whole degrees as mdraw_drag_placement cuts it for place_angle. Keeping
    // the fraction here would make this something other than the inverse of the placement drawn
    // with.
    const double a = -double(std::int32_t(d.angle)) * 3.14159265358979323846 / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    double rx = dx * c - dy * s;
    double ry = dx * s + dy * c;
    // A mirror is its own inverse: 1 flips y and 2 flips x, both about the centre, and other
    // values leave the point as turned.
    if (d.mirror == 1)
        ry = -ry;
    else if (d.mirror == 2)
        rx = -rx;
    *x = mrefs_clamp32(std::round(rx + d.cx));
    *y = mrefs_clamp32(std::round(ry + d.cy));
}

// the vertices of a list in order (the ring's last links back to the first)
std::vector<VertexNode*> mrefs_vertices(ListHead* list)
{
    // The walk relies on vtx_next giving null after the last vertex. The result holds pointers to
    // the list's own vertices, so it is good only while that list is left unchanged; an empty list
    // gives an empty vector.
    std::vector<VertexNode*> out;
    for (VertexNode* v = vtx_first(list); v; v = vtx_next(v))
        out.push_back(v);
    return out;
}

// Draws a run of vertices as a line of its own: the points are placed here, copied to a scratch
// list and stroked with the given attributes. The caller selects the colour beforehand.
void mrefs_draw_run(AppState* app, const DrawAttr* attr, const std::vector<const VertexNode*>& run, DrawCtx* ctx,
                    FlashImage* table)
{
    if (run.size() < 2)
        return;
    ListHead* list = vtx_list_new_scratch();
    if (!list)
        return;
    for (const VertexNode* v : run) {
        std::int32_t x = v->x, y = v->y;
        draw_place_point(ctx->xform, &x, &y);
        // The mask drops the mark bit 0x80 and bit 0x40, so the copies carry the vertex type
        // without the marking of the original.
        vtx_append_scratch(list, x, y, v->type & 0x3F);
    }
    // The points already went through draw_place_point, so the placement is off during the stroke;
    // otherwise the drag would be applied twice. The old value is put back because the context
    // serves the rest of the drawing.
    const std::int32_t placed = ctx->xform->placement_on;
    ctx->xform->placement_on = 0;
    draw_line_attr(app, attr, list, ctx, table, 0);
    ctx->xform->placement_on = placed;
    vtx_list_free_scratch(list, 1);
}

// a ring drawn as a line through all its vertices, the drag point inserted
// after every marked vertex whose successor is marked too
void mrefs_ring_rubber(AppState* app, const DrawAttr* attr, ListHead* vertices, DrawCtx* ctx, FlashImage* table)
{
    // With a ring A B C D in which B and C are marked, the line runs A, B, drag point, C, D, A.
    // The stretch between the two marked vertices thus bends to the drag point while the others
    // stay put.
    const std::vector<VertexNode*> v = mrefs_vertices(vertices);
    if (v.size() < 2)
        return;
    ListHead* list = vtx_list_new_scratch();
    if (!list)
        return;
    for (std::size_t i = 0; i < v.size(); ++i) {
        vtx_append_scratch(list, v[i]->x, v[i]->y, 0);
        // The index wraps, so the last vertex is paired with the first: if both are marked, the
        // drag point goes between them, ahead of the closing point added after the loop.
        const VertexNode* next = v[(i + 1) % v.size()];
        if ((v[i]->type & 0x80) && (next->type & 0x80))
            vtx_append_scratch(list, ctx->drag_x, ctx->drag_y, 0);
    }
    vtx_append_scratch(list, v[0]->x, v[0]->y, 0);
    // Unlike in mrefs_draw_run the vertices are not placed: they are drawn where they are stored
    // and just the drag point differs. A placement left on would shift the whole ring.
    const std::int32_t placed = ctx->xform->placement_on;
    ctx->xform->placement_on = 0;
    draw_line_attr(app, attr, list, ctx, table, 0);
    ctx->xform->placement_on = placed;
    vtx_list_free_scratch(list, 1);
}

// the marked runs of a line or polygon (with its voids) in its layer's colour
void mrefs_item_runs(AppState* app, Item* item, DrawCtx* ctx, FlashImage* table)
{
    if (!item)
        return;
    draw_use_draw_colour(app, item->layer, ctx);
    if (itm_kind(item) == kItemPoly)
        draw_polygon_marked_runs(app, item, ctx, table);
    else
        draw_line_marked_runs(app, item, ctx, table);
}

// The void gives the vertices, while the attributes and the layer colour come from the polygon it
// belongs to.
void mrefs_void_runs(AppState* app, Item* polygon, Item* hole, DrawCtx* ctx, FlashImage* table)
{
    if (!polygon || !hole)
        return;
    DrawAttr attr{};
    itm_attr(polygon, &attr);
    draw_use_draw_colour(app, polygon->layer, ctx);
    draw_void_marked_runs(app, hole, ctx, table, &attr);
}

// The rubber form of mrefs_void_runs, with the same split: shape from the void, attributes and
// colour from the polygon.
void mrefs_void_rubber(AppState* app, Item* polygon, Item* hole, DrawCtx* ctx, FlashImage* table)
{
    if (!polygon || !hole)
        return;
    DrawAttr attr{};
    itm_attr(polygon, &attr);
    draw_use_draw_colour(app, polygon->layer, ctx);
    mrefs_ring_rubber(app, &attr, itm_vertices(hole), ctx, table);
}

// Decides between two ways of showing kinds 10, 31 and 33: while this command runs their marked
// runs are drawn, otherwise the rubber form. No running command counts as false.
bool mrefs_vertex_move_running(AppState* app)
{
    return app->command && app->command->id == 220;
}

// a reference taken as the reference of kind 1 to its item
ItemRef mrefs_as_item(const ItemRef* ref)
{
    // A copy is changed, so the reference in the caller's list keeps its kind and links. w2 stays
    // as it is: for the void kinds it is the polygon, so the whole polygon gets drawn and not the
    // void alone.
    ItemRef whole = *ref;
    whole.kind = 1;
    whole.w3 = nullptr;
    whole.w4 = nullptr;
    whole.next = nullptr;
    return whole;
}

// one ring's outline as a one-pixel closed line, counted for input polling
void mrefs_outline_count(AppState* app, Item* item, DrawCtx* ctx, FlashImage* table)
{
    // The colour is not chosen here; draw_polygon_outline_ref selects it once from the polygon's
    // layer for the outline and all its voids. A ring of fewer than two vertices is skipped
    // without a poll.
    const std::vector<VertexNode*> v = mrefs_vertices(itm_vertices(item));
    if (v.size() < 2)
        return;
    ListHead* list = vtx_list_new_scratch();
    if (!list)
        return;
    for (const VertexNode* n : v)
        vtx_append_scratch(list, n->x, n->y, 0);
    vtx_append_scratch(list, v[0]->x, v[0]->y, 0);
    DrawAttr attr{};
    itm_attr(item, &attr);
    // The item's own width is overridden, so that the outline stays thin whatever the polygon is
    // stroked with.
    attr.width = 0;
    draw_line_attr(app, &attr, list, ctx, table, 0);
    // Batched output goes to the device before the poll, so the ring is complete on the screen if
    // the drawing stops there.
    gdi_batch_flush(ctx->cache, ctx->dc);
    vtx_list_free_scratch(list, 1);
    draw_poll(app, ctx);
}

// the D-code of a component pin on a layer, -1 none
int mrefs_pin_dcode(AppState* app, Component* c, CompPin* pin, LayerRec* layer)
{
    // A pin of kind 1 has its aperture on one layer, the one pin_smt_layer gives for this
    // component, and has none on any other.
    if (pin->kind == 1)
        return pin_smt_layer(app, c, pin) == layer ? pin->smt_dcode : -1;
    // The padstack of a component that is not on the top is looked up by the partner layer, since
    // its sides are swapped. A layer without a partner is looked up as itself.
    LayerRec* l = layer;
    if (!cmp_is_top(c))
        if (LayerRec* p = lyr_partner(layer))
            l = p;
    return pin->padstack ? pst_dcode_of_layer(pin->padstack, l) : -1;
}

// Missing settings count as graphics on.
bool mrefs_graphics_off(AppState* app)
{
    return app->settings && app->settings->graphics_off;
}

}  // namespace

// Objects are culled by their stored position but appear at the dragged one, so the view must also
// take in where they come from. With a view from x 0 to 1000 and a drag of 300 to the right, the
// corners go back to -300 and 700 and the box becomes -300 to 1000; an object stored at -200,
// shown at 100, is then kept.
void draw_view_widen_for_drag(AppState* app, DrawCtx* ctx)
{
    if (!app || !ctx || !app->session)
        return;
    const EditTransform& d = app->session->edit_transform;
    // The view box is ordered min x, max y, max x, min y, so indices 0 and 3 make the lower-left
    // corner and 2 and 1 the upper-right.
    std::int32_t x1 = ctx->view_box[0], y1 = ctx->view_box[3];
    std::int32_t x2 = ctx->view_box[2], y2 = ctx->view_box[1];
    mrefs_unplace(d, &x1, &y1);
    mrefs_unplace(d, &x2, &y2);
    // The old limits take part in each minimum and maximum, so the box can grow but not shrink.
    ctx->view_box[0] = std::min({ctx->view_box[0], x1, x2});
    ctx->view_box[2] = std::max({ctx->view_box[2], x1, x2});
    ctx->view_box[3] = std::min({ctx->view_box[3], y1, y2});
    ctx->view_box[1] = std::max({ctx->view_box[1], y1, y2});
    std::int32_t ax = 0, ay = 0, bx = 0, by = 0;
    draw_xform_point(ctx->view_box[0], ctx->view_box[3], &ax, &ay, ctx->xform);
    draw_xform_point(ctx->view_box[2], ctx->view_box[1], &bx, &by, ctx->xform);
    // The transform can swap which corner has the smaller coordinate, for one because device y may
    // run downwards, so each side is sorted anew.
    ctx->window_box[0] = std::min(ax, bx);
    ctx->window_box[1] = std::min(ay, by);
    ctx->window_box[2] = std::max(ax, bx);
    ctx->window_box[3] = std::max(ay, by);
}

void draw_polygon_outline_ref(AppState* app, Item* item, DrawCtx* ctx, FlashImage* table)
{
    if (!item || itm_kind(item) != kItemPoly)
        return;
    draw_use_draw_colour(app, item->layer, ctx);
    mrefs_outline_count(app, item, ctx, table);
    // The voids follow the outline in the colour already selected. The abort flag is tested before
    // each one, so a stopped drawing ends between rings.
    if (ListHead* voids = itm_poly_voids(item))
        for (Item* v = static_cast<Item*>(voids->first); v && !ctx->aborted; v = v->next)
            mrefs_outline_count(app, v, ctx, table);
}

void draw_ref_dispatch(AppState* app, const ItemRef* ref, DrawCtx* ctx, FlashImage* table)
{
    if (!app || !ref || !ctx)
        return;
    // What w1, w2 and w3 point to depends on the kind. This cast is used just by the cases whose
    // w2 is an item; the others cast the fields anew.
    Item* item = static_cast<Item*>(ref->w2);
    switch (ref->kind) {
    case 1: draw_item_obj(app, item, ctx, table); break;
    case 2:
        // Set before the pin is drawn and not put back here, so it holds for later references
        // drawn on this context too.
        ctx->pin_edit = 1;
        draw_fp_pin(app, static_cast<CompPin*>(ref->w2), ctx, table);
        break;
    case 3: draw_cmp_pin(app, static_cast<Component*>(ref->w1), static_cast<CompPin*>(ref->w2), ctx, table); break;
    case 4: draw_component_obj(app, static_cast<Component*>(ref->w1), ctx, table); break;
    case 5: draw_net_obj(app, static_cast<NetRec*>(ref->w1), ctx, table); break;
    case 6: draw_pad_obj(app, static_cast<PadNode*>(ref->w1), ctx, table); break;
    case 7:
    case 22: draw_via_obj(app, static_cast<Via*>(ref->w2), ctx, table); break;
    case 8:
        // Takes nothing from the reference: the shape is the session's pending item, and its layer
        // and attributes are the current ones. Nothing is drawn before the first vertex exists.
        if (app->session->pending_item && app->attr && vtx_count(itm_vertices(app->session->pending_item)) > 0) {
            draw_use_draw_colour(app, app->attr->layer, ctx);
            draw_line_attr(app, app->attr, itm_vertices(app->session->pending_item), ctx, table, 0);
        }
        break;
    case 9:
    case 30: mrefs_item_runs(app, item, ctx, table); break;
    case 10:
        if (mrefs_vertex_move_running(app)) {
            mrefs_item_runs(app, item, ctx, table);
        } else {
            draw_line_rubber(app, item, ctx, table);
        }
        break;
    case 31:
        if (mrefs_vertex_move_running(app)) {
            mrefs_item_runs(app, item, ctx, table);
        } else {
            draw_polygon_rubber(app, item, ctx, table);
        }
        break;
    case 32: mrefs_void_runs(app, item, static_cast<Item*>(ref->w3), ctx, table); break;
    case 33:
        if (mrefs_vertex_move_running(app))
            mrefs_void_runs(app, item, static_cast<Item*>(ref->w3), ctx, table);
        else
            mrefs_void_rubber(app, item, static_cast<Item*>(ref->w3), ctx, table);
        break;
    case 15:
    case 16:
    case 17: draw_cmp_item(app, static_cast<Component*>(ref->w1), item, ctx, table); break;
    case 19: {
        auto* c = static_cast<Component*>(ref->w1);
        auto* pin = static_cast<CompPin*>(ref->w2);
        // The pin is shown on the current attribute layer, with the aperture it has there; without
        // such a layer or aperture nothing is drawn.
        LayerRec* layer = app->attr ? app->attr->layer : nullptr;
        if (!c || !pin || !layer)
            break;
        const int dcode = mrefs_pin_dcode(app, c, pin, layer);
        if (dcode < 0)
            break;
        // Two placements follow each other: first the component's, from its own coordinates to the
        // board, then the drag's, which draw_place_point applies from the transform.
        const DbPoint at = cmp_place_point(c, DbPoint{pin->x, pin->y});
        // This must come before the brush is made, as the brush is created from the flash colour
        // it selects.
        draw_use_flash_colour(app, layer, ctx);
        draw_flash_brush_new(ctx, ctx->flash_brush_colour);
        std::int32_t x = at.x, y = at.y;
        draw_place_point(ctx->xform, &x, &y);
        draw_flash_culled(app, x, y, flash_image_find(table, dcode), ctx);
        draw_flash_brush_free(ctx);
        break;
    }
    case 34: draw_void_obj(app, item, static_cast<Item*>(ref->w3), ctx, table); break;
    case 50: draw_symbol_instance(app, static_cast<SymbolInst*>(ref->w2), ctx, table); break;
    case 51:
        // The NC layer colour is selected first because the symbol calls take no layer to choose a
        // colour from.
        draw_nc_layer_colour(app, ctx);
        draw_sym_sequence(static_cast<SymDrillSeq*>(ref->w2), ctx);
        break;
    case 52:
        draw_nc_layer_colour(app, ctx);
        draw_sym_hit(static_cast<SymDrillHit*>(ref->w2), ctx);
        break;
    default: break;  // not drawn
    }
}

// one reference of a list in the list's mode
static void mrefs_list_entry(AppState* app, const ItemRef* r, int mode, DrawCtx* ctx, FlashImage* table)
{
    // Adapts the reference to the mode before handing it on; kinds without a case of their own go
    // to draw_ref_dispatch unchanged.
    switch (r->kind) {
    case 5: {
        auto* net = static_cast<NetRec*>(r->w1);
        draw_net_obj(app, net, ctx, table);
        // The test points get the mode and not the open context, so they are drawn after the net
        // by a call that sets up its own colours.
        if (net)
            for (void* tp = net_test_point_first(net); tp && !ctx->aborted; tp = net_test_point_next(tp))
                draw_test_point(app, tp, mode);
        return;
    }
    case 9:
    case 10:
        // In normal mode the whole item is drawn, not just its marked or dragged part; the other
        // modes keep to what the kind stands for.
        if (mode == 0) {
            const ItemRef whole = mrefs_as_item(r);
            draw_ref_dispatch(app, &whole, ctx, table);
        } else {
            draw_ref_dispatch(app, r, ctx, table);
        }
        return;
    case 30:
    case 31:
    case 32:
    case 33:
    case 34: {
        // For kind 34, mode 2 or 8 draws nothing, mode 4 the outline of the polygon with its
        // voids, mode 0 the whole polygon, and mode 6 the whole polygon and then the void's own
        // stroke.
        if (r->kind == 34 && mode != 0 && mode != 4 && mode != 6)
            return;  // a void alone draws nothing in the other modes
        if (mode == 0 || mode == 6) {
            const ItemRef whole = mrefs_as_item(r);
            draw_ref_dispatch(app, &whole, ctx, table);
            if (r->kind == 34 && mode == 6)
                draw_ref_dispatch(app, r, ctx, table);
        } else if (mode == 4) {
            draw_polygon_outline_ref(app, static_cast<Item*>(r->w2), ctx, table);
        } else {
            draw_ref_dispatch(app, r, ctx, table);
        }
        return;
    }
    case 36: draw_align_point(app, static_cast<AlignPin*>(r->w1), mode); return;
    case 37: draw_test_point(app, r->w1, mode); return;
    case 39: draw_probe_ref(app, static_cast<ProbePin*>(r->w1), mode); return;
    case 41: draw_stiffener_ref(app, static_cast<ProbePin*>(r->w1), mode); return;
    case 45: draw_nc_path_entry(app, static_cast<LayerRec*>(r->w1), static_cast<NcPath*>(r->w2), ctx, table); return;
    case 46:
        draw_nc_vertex_obj(app, static_cast<LayerRec*>(r->w1), static_cast<NcPath*>(r->w2),
                           static_cast<NcLoc*>(r->w3), ctx, table);
        return;
    // The list's open context is handed on here, as mode drawings share one context and cannot be
    // nested. draw_ref, with nothing open yet, calls draw_step_image_mode instead.
    case 58: draw_step_image_ref(app, static_cast<StepImage*>(r->w2), ctx, table, mode); return;
    default: draw_ref_dispatch(app, r, ctx, table); return;
    }
}

int draw_ref_list(AppState* app, ListHead* list, int mode)
{
    if (!app || !list || !list->first || mrefs_graphics_off(app))
        return 0;
    // The handle comes from draw_mode_open, which also widens the view for mode 2, so references
    // dragged in from outside are not culled. Once open it must be closed, and an aborted list
    // still gets there and returns 1.
    DrawModeHandle* h = nullptr;
    if (draw_mode_open(app, mode, &h) != 0)
        return 0;
    for (auto* r = static_cast<ItemRef*>(list->first); r && !h->ctx->aborted; r = r->next)
        mrefs_list_entry(app, r, mode, h->ctx, h->table);
    draw_mode_close(app, h);
    return 1;
}

int draw_mode_ref(AppState* app, ItemRef* ref, DrawModeHandle* handle)
{
    if (!app || !ref || !handle || !handle->ctx)
        return 0;
    // Goes straight to the dispatch, so kinds 36, 37, 39, 41, 45, 46 and 58, which draw_ref and
    // the list treat themselves, draw nothing here although 1 is returned.
    draw_ref_dispatch(app, ref, handle->ctx, handle->table);
    return 1;
}

int draw_ref(AppState* app, ItemRef* ref, int mode)
{
    if (!app || !ref)
        return 0;
    // These kinds take the mode themselves and are settled before a drawing is opened, since the
    // shared context allows one at a time.
    switch (ref->kind) {
    case 36: return draw_align_point(app, static_cast<AlignPin*>(ref->w1), mode);
    case 37: return draw_test_point(app, ref->w1, mode);
    case 39: return draw_probe_ref(app, static_cast<ProbePin*>(ref->w1), mode);
    case 41: return draw_stiffener_ref(app, static_cast<ProbePin*>(ref->w1), mode);
    case 58: return draw_step_image_mode(app, static_cast<StepImage*>(ref->w2), mode);
    default: break;
    }
    DrawModeHandle* h = nullptr;
    if (draw_mode_open(app, mode, &h) != 0)
        return 0;
    if (ref->kind == 45)
        draw_nc_path_entry(app, static_cast<LayerRec*>(ref->w1), static_cast<NcPath*>(ref->w2), h->ctx, h->table);
    else if (ref->kind == 46)
        draw_nc_vertex_obj(app, static_cast<LayerRec*>(ref->w1), static_cast<NcPath*>(ref->w2),
                           static_cast<NcLoc*>(ref->w3), h->ctx, h->table);
    else
        draw_ref_dispatch(app, ref, h->ctx, h->table);
    draw_mode_close(app, h);
    return 1;
}

// ---- single objects in a drawing of their own -----------------------------------------------------

namespace {

// What a begin hands out and the matching end needs back: the context, the flash table, the pen
// and brush selected before, and the bits telling which of the new ones are to be deleted.
struct MrefsDraw {
    DrawCtx* ctx = nullptr;
    FlashImage* table = nullptr;
    HGDIOBJ pen = nullptr, brush = nullptr;
    int del = 0;
};

// Unlike draw_mode_open this needs no heap memory and cannot fail for lack of it, but it does not
// widen the view in mode 2.
void mrefs_begin(AppState* app, int mode, MrefsDraw* d)
{
    d->ctx = draw_mode_begin_screen(app, mode, &d->table, &d->pen, &d->brush, &d->del);
}

// Must follow each mrefs_begin: it restores the device's pen, brush and raster operation, frees
// the flash table and, for an erase on the screen, invalidates the area covered.
void mrefs_end(AppState* app, MrefsDraw* d)
{
    draw_mode_end(app, d->ctx, d->table, d->pen, d->brush, d->del);
}

}  // namespace

int draw_item_plain(AppState* app, Item* item, int mode)
{
    if (!app || !item)
        return 0;
    MrefsDraw d;
    mrefs_begin(app, mode, &d);
    // Cleared between begin and draw, as the begin sets up the context afresh; this is what sets
    // the function apart from draw_item.
    d.ctx->cap_editor = 0;
    draw_item_obj(app, item, d.ctx, d.table);
    mrefs_end(app, &d);
    return 1;
}

int draw_polyline_current(AppState* app, ListHead* vertices, int mode)
{
    return app ? draw_polyline_attr(app, vertices, app->attr, mode) : 0;
}

int draw_vertex_run(AppState* app, Item* item, VertexNode* vertex, int mode)
{
    if (!app || !item || !vertex)
        return 0;
    const std::vector<VertexNode*> v = mrefs_vertices(itm_vertices(item));
    // A vertex that is not in the item is refused here, before a drawing has begun, so there is
    // nothing to end.
    const auto at = std::find(v.begin(), v.end(), vertex);
    if (at == v.end())
        return 0;
    const std::size_t i = std::size_t(at - v.begin());
    std::vector<const VertexNode*> run;
    // The run does not wrap round. Of four vertices, index 1 gives 0, 1, 2, index 0 gives 0, 1 and
    // index 3 gives 2, 3. A lone vertex makes a run of one, which mrefs_draw_run skips.
    if (i > 0)
        run.push_back(v[i - 1]);
    run.push_back(v[i]);
    if (i + 1 < v.size())
        run.push_back(v[i + 1]);
    DrawAttr attr{};
    itm_attr(item, &attr);
    MrefsDraw d;
    mrefs_begin(app, mode, &d);
    draw_use_draw_colour(app, item->layer, d.ctx);
    mrefs_draw_run(app, &attr, run, d.ctx, d.table);
    mrefs_end(app, &d);
    return 1;
}

int draw_line_runs(AppState* app, Item* item, int mode)
{
    if (!app || !item)
        return 0;
    MrefsDraw d;
    mrefs_begin(app, mode, &d);
    mrefs_item_runs(app, item, d.ctx, d.table);
    mrefs_end(app, &d);
    return 1;
}

int draw_via_mode(AppState* app, Via* via, int mode)
{
    return draw_via(app, via, mode);
}

int draw_fp_pin_mode(AppState* app, CompPin* pin, int mode)
{
    return draw_comp_pin(app, pin, mode);
}

int draw_cmp_pin_mode(AppState* app, Component* component, CompPin* pin, int mode)
{
    if (!app || !component || !pin)
        return 0;
    MrefsDraw d;
    mrefs_begin(app, mode, &d);
    draw_cmp_pin(app, component, pin, d.ctx, d.table);
    mrefs_end(app, &d);
    return 1;
}

int draw_cmp_item_mode(AppState* app, Component* component, Item* item, int mode)
{
    if (!app || !component || !item)
        return 0;
    MrefsDraw d;
    mrefs_begin(app, mode, &d);
    draw_cmp_item(app, component, item, d.ctx, d.table);
    mrefs_end(app, &d);
    return 1;
}

int draw_nc_path(AppState* app, LayerRec* layer, NcPath* path, int mode)
{
    if (!app || !layer || !path || mrefs_graphics_off(app))
        return 0;
    MrefsDraw d;
    mrefs_begin(app, mode, &d);
    draw_nc_path_entry(app, layer, path, d.ctx, d.table);
    mrefs_end(app, &d);
    return 1;
}

int draw_nc_vertex_mode(AppState* app, LayerRec* layer, NcPath* path, NcLoc* loc, int mode)
{
    if (!app || !layer || !path || !loc)
        return 0;
    MrefsDraw d;
    mrefs_begin(app, mode, &d);
    draw_nc_vertex_obj(app, layer, path, loc, d.ctx, d.table);
    mrefs_end(app, &d);
    return 1;
}

namespace {

void mrefs_nc_layer(AppState* app, LayerRec* layer, DrawCtx* ctx, FlashImage* table)
{
    // Both flags are reduced to 0 or 1, so any non-zero values match: panel paths show in panel
    // mode and the rest outside it. The layer must have a path list, which
    // mrefs_nc_layer_has_paths checks for the caller.
    const int panel = ctx->panel_mode ? 1 : 0;
    for (auto* p = static_cast<NcPath*>(layer->nc_paths->first); p && !ctx->aborted; p = p->next)
        if ((p->panel ? 1 : 0) == panel)
            draw_nc_path_entry(app, layer, p, ctx, table);
}

bool mrefs_nc_layer_has_paths(const LayerRec* layer)
{
    return layer && layer->nc_paths && layer->nc_paths->first;
}

}  // namespace

int draw_nc_layer_mode(AppState* app, LayerRec* layer, int mode)
{
    if (!app || mrefs_graphics_off(app) || !mrefs_nc_layer_has_paths(layer))
        return 0;
    MrefsDraw d;
    mrefs_begin(app, mode, &d);
    mrefs_nc_layer(app, layer, d.ctx, d.table);
    mrefs_end(app, &d);
    return 1;
}

int draw_nc_layers_mode(AppState* app, int mode)
{
    if (!app || mrefs_graphics_off(app))
        return 0;
    // Each layer gets a drawing of its own, begun and ended in turn. The sum is the number of
    // layers drawn, as each call adds 1 or 0; layers with status 1 are passed over.
    int n = 0;
    for (LayerRec* l = lyr_first(app->current_list); l; l = l->next)
        if (l->status != 1 && mrefs_nc_layer_has_paths(l))
            n += draw_nc_layer_mode(app, l, mode);
    return n;
}

int draw_symbol_instance_mode(AppState* app, SymbolInst* instance, int mode)
{
    if (!app || !instance || mrefs_graphics_off(app))
        return 0;
    MrefsDraw d;
    mrefs_begin(app, mode, &d);
    draw_symbol_instance(app, instance, d.ctx, d.table);
    mrefs_end(app, &d);
    return 1;
}

int draw_oneup_border_mode(AppState* app, int mode)
{
    if (!app || mrefs_graphics_off(app) || !lyr_first_of_type(app->current_list, 6))
        return 0;
    MrefsDraw d;
    mrefs_begin(app, mode, &d);
    draw_oneup_border(app, d.ctx, mode);
    mrefs_end(app, &d);
    return 1;
}

int draw_grey_box_mode(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx, std::int32_t miny,
                       int mode)
{
    if (!app)
        return 0;
    MrefsDraw d;
    mrefs_begin(app, mode, &d);
    // Outside modes 0 and 14 the begin sets this grey to the mode's colour, so the same pen
    // highlights, erases or inverts. If no pen can be made, the box is drawn with the one already
    // selected.
    HPEN grey = CreatePen(PS_SOLID, 1, d.ctx->grey);
    HGDIOBJ old = grey ? gdi_select_pen(d.ctx->cache, d.ctx->dc, grey) : nullptr;
    draw_box_outline(minx, maxy, maxx, miny, d.ctx);
    // The batched lines must go out while the grey pen is selected. It is then deselected through
    // the cache before being deleted, since GDI does not delete a pen still selected in a device
    // context.
    gdi_batch_flush(d.ctx->cache, d.ctx->dc);
    if (grey) {
        gdi_select_pen(d.ctx->cache, d.ctx->dc, reinterpret_cast<HPEN>(old));
        DeleteObject(grey);
    }
    mrefs_end(app, &d);
    return 1;
}

// ---- every object of one aperture -----------------------------------------------------------------

int draw_dcode_items(AppState* app, int index, int mode)
{
    if (!app || mrefs_graphics_off(app))
        return 0;
    const int dcode = apt_dcode_of_index(index);
    // the filter's D-code switches run from D-code 10
    if (dcode < 10 || dcode - 10 >= int(sizeof(SelectionFilter::dcodes)))
        return 0;
    // The filter is owned here and freed at the end; the checks that can return early come before
    // the drawing begins.
    SelectionFilter* filter = edit_filter_new(app);
    if (!filter)
        return 0;
    edit_filter_set_all_kinds(app, filter, 1);
    for (int kind : {7, 15, 16, 17, 18, 19, 20, 21, 22, 31, 36, 37, 41, 42, 43, 44, 67, 68, 69, 70})
        edit_filter_set_kind(app, filter, kind, 0);
    // Exactly one switch is left on. D-code 12, for example, sets slot 2; the range check above
    // keeps the slot inside the array.
    std::fill(std::begin(filter->dcodes), std::end(filter->dcodes), std::uint8_t(0));
    filter->dcodes[dcode - 10] = 1;
    edit_filter_layers_from_display(app, filter);
    MrefsDraw d;
    mrefs_begin(app, mode, &d);
    ItemRef* first = nullptr;
    for (;;) {
        // Repeating the pick at the same place steps through the matching objects in turn and
        // comes round to the first, or gives null when nothing matches.
        ItemRef* r = pick_item_near(app, 0, 0, 715000000, filter);
        if (!r)
            break;
        // round again at the first object picked
        const bool again = first && r->kind == first->kind && r->w1 == first->w1 && r->w2 == first->w2 &&
                           r->w3 == first->w3 && r->w4 == first->w4;
        // The references are compared by content, as each pick hands out one to be released. With
        // a single match, the second pick equals the first and ends the loop before it is drawn
        // twice, which exclusive-or would cancel.
        if (again) {
            ref_release(r);
            break;
        }
        draw_ref_dispatch(app, r, d.ctx, d.table);
        // The first reference is kept for the comparison and released after the loop; the later
        // ones go as soon as they are drawn.
        if (first)
            ref_release(r);
        else
            first = r;
        if (d.ctx->aborted)
            break;
    }
    if (first)
        ref_release(first);
    mrefs_end(app, &d);
    edit_filter_free(app, filter);
    return 1;
}
