// Pads, vias, padstacks, voids and component items in a mode: each takes
// the colours of its own layer (a colour mode's fixed colours override
// them); simple apertures can be flashed straight onto the window without a
// begun drawing.
#include <algorithm>
#include <cmath>

#include "aperture/aperture.h"
#include "display/display.h"
#include "display/draw/mode_draw.h"
#include "display/draw/redraw.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

using namespace plat;

namespace {

// aperture shape types flashed straight onto the window
constexpr int kObjRound = 1;
constexpr int kObjSquare = 2;
constexpr int kObjRectangle = 3;
constexpr int kObjOblong = 9;

// The layer's flash visibility counts only while annotate_gate is set; with the gate at 0
// draw_layer_drawable alone decides.
bool obj_flashes_drawable(const LayerRec* layer, const DrawCtx* ctx)
{
    return draw_layer_drawable(layer, ctx) && (layer->flash_visible || !ctx->annotate_gate);
}

// The same rule as for flashes, but with the visibility of the layer's draws.
bool obj_draws_drawable(const LayerRec* layer, const DrawCtx* ctx)
{
    return draw_layer_drawable(layer, ctx) && (layer->draw_visible || !ctx->annotate_gate);
}

// The shape must be one of the four types and unrotated, because obj_simple_shape draws along the
// axes only. Rotations of 0 and 359.9995 pass; 90 does not, not even for a round aperture.
bool obj_simple_aperture(Aperture* a)
{
    const int t = apt_type(a);
    if (t != kObjRound && t != kObjSquare && t != kObjRectangle && t != kObjOblong)
        return false;
    const double r = apt_rotation(a);
    return std::fabs(r) < 0.001 || std::fabs(r - 360.0) < 0.001;
}

// the shape of a simple aperture at a point with the selected pen and brush
void obj_simple_shape(Aperture* a, std::int32_t x, std::int32_t y, DrawCtx* ctx)
{
    const int t = apt_type(a);
    const std::int32_t sx = apt_size_x(a), sy = t == kObjRound ? sx : apt_size_y(a);
    if (t == kObjRound) {
        draw_ellipse_box(x, y, sx, ctx);
        return;
    }
    // Whole-number halves: a size of 25 gives 12 on either side of the centre, a box 24 wide.
    const std::int32_t hx = sx / 2, hy = sy / 2;
    POINT p1{}, p2{};
    draw_xform_point(std::int32_t(std::int64_t(x) - hx), std::int32_t(std::int64_t(y) - hy), &p1.x, &p1.y, ctx->xform);
    draw_xform_point(std::int32_t(std::int64_t(x) + hx), std::int32_t(std::int64_t(y) + hy), &p2.x, &p2.y, ctx->xform);
    if (t != kObjOblong) {
        draw_dev_rect(p1.x, p1.y, p2.x, p2.y, ctx->dc);
        return;
    }
    // The transform may turn an axis round, so the corners are sorted before widths are taken from
    // them.
    const int left = std::min(p1.x, p2.x), right = std::max(p1.x, p2.x);
    const int top = std::min(p1.y, p2.y), bottom = std::max(p1.y, p2.y);
    // Under two pixels in either direction there is no room for rounded ends, so a plain rectangle
    // stands in.
    if (right - left < 2 || bottom - top < 2) {
        draw_dev_rect(left, top, right, bottom, ctx->dc);
        return;
    }
    // Corner ellipses as wide as the shorter side make the ends half circles. RoundRect leaves out
    // its right and bottom edges, hence the + 1: a box from 100, 50 to 140, 60 is drawn with 141,
    // 61 and e = 10.
    const int e = std::min(right - left, bottom - top);
    RoundRect(ctx->dc, left, top, right + 1, bottom + 1, e, e);
}

}  // namespace

int draw_aperture_is_simple(Aperture* aperture)
{
    return aperture && obj_simple_aperture(aperture) ? 1 : 0;
}

// Draws on the window's own device context through a small local context that holds just the dc,
// the transform and the cache. The aperture must be non-null and simple; callers test this with
// draw_aperture_is_simple or obj_simple_aperture.
int draw_simple_aperture_filled(AppState* app, Aperture* a, std::int32_t x, std::int32_t y, COLORREF colour)
{
    ViewXform t{};
    view_xform_fill(app, &t);
    GdiCache cache{};
    DrawCtx ctx{};
    ctx.dc = app->window->dc;
    ctx.xform = &t;
    ctx.cache = &cache;
    HDC dc = ctx.dc;
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ old_pen = pen ? SelectObject(dc, pen) : nullptr;
    HGDIOBJ old_brush = brush ? SelectObject(dc, brush) : nullptr;
    // In transparent mode the shape is combined by exclusive-or, so drawing it a second time with
    // the same colour removes it again.
    const int rop = SetROP2(dc, app->settings->transparent ? R2_XORPEN : R2_COPYPEN);
    obj_simple_shape(a, x, y, &ctx);
    SetROP2(dc, rop);
    // The old objects go back into the device context first, since GDI does not delete a pen or
    // brush that is still selected.
    if (pen) {
        SelectObject(dc, old_pen);
        DeleteObject(pen);
    }
    if (brush) {
        SelectObject(dc, old_brush);
        DeleteObject(brush);
    }
    gdi_cache_release(&cache, dc);
    return 1;
}

// Draws the flash without asking whether the layer shows flashes; draw_pad_obj makes that test
// first. A dcode of -1 means the pad has no aperture and is skipped.
void draw_pad_on_layer(AppState* app, PadNode* pad, DrawCtx* ctx, FlashImage* table)
{
    if (!pad || pad->dcode == -1)
        return;
    std::int32_t x = pad->x, y = pad->y;
    draw_place_point(ctx->xform, &x, &y);
    draw_use_flash_colour(app, pad->layer, ctx);
    // The brush is made after the colour is chosen, because it takes flash_brush_colour from the
    // context, and is freed after each flash.
    draw_flash_brush_new(ctx, ctx->flash_brush_colour);
    draw_flash_culled(app, x, y, flash_image_find(table, pad->dcode), ctx);
    draw_flash_brush_free(ctx);
}

void draw_pad_obj(AppState* app, PadNode* pad, DrawCtx* ctx, FlashImage* table)
{
    if (pad && obj_flashes_drawable(pad->layer, ctx))
        draw_pad_on_layer(app, pad, ctx, table);
}

void draw_pad_list(AppState* app, ListHead* pads, DrawCtx* ctx, FlashImage* table)
{
    for (auto* p = static_cast<PadNode*>(pads ? pads->first : nullptr); p && !ctx->aborted; p = p->next)
        draw_pad_obj(app, p, ctx, table);
}

// Compares the layer by pointer and goes straight to draw_pad_on_layer, so the visibility test of
// draw_pad_obj is not applied here.
void draw_pads_on_layer(AppState* app, ListHead* pads, LayerRec* layer, DrawCtx* ctx, FlashImage* table)
{
    for (auto* p = static_cast<PadNode*>(pads ? pads->first : nullptr); p && !ctx->aborted; p = p->next)
        if (p->layer == layer)
            draw_pad_on_layer(app, p, ctx, table);
}

// Expects x and y already placed, as draw_via_obj does. With partner set, each entry moves to its
// layer's partner where one exists and otherwise keeps its own layer; visibility and colour then
// follow the layer so found.
void draw_padstack_flashes(AppState* app, std::int32_t x, std::int32_t y, Padstack* ps, int partner, DrawCtx* ctx,
                           FlashImage* table)
{
    int drawn_dcode = -1;
    for (PadstackLayerEntry* e = ps ? ps->layers_first : nullptr; e; e = e->next) {
        LayerRec* layer = e->layer;
        if (partner && layer && layer->partner)
            layer = layer->partner;
        if (!layer || !obj_flashes_drawable(layer, ctx) || e->dcode == -1)
            continue;
        // Remembers the last entry drawn; it stays -1 when none qualified, and the pin marker then
        // shows where the padstack is.
        drawn_dcode = e->dcode;
        draw_use_flash_colour(app, layer, ctx);
        draw_flash_brush_new(ctx, ctx->flash_brush_colour);
        draw_flash_image(app, x, y, flash_image_find(table, e->dcode), ctx);
        draw_flash_brush_free(ctx);
        // the exclusive-or modes toggle a padstack once
        if (!ctx->not_highlight)
            break;
    }
    if (drawn_dcode == -1) {
        draw_pin_marker(x, y, ctx);
        return;
    }
    if (ctx->show_padstack_ids) {
        // half the flash's own size: the image's one-pixel margins left out
        const FlashImage* img = flash_image_find(table, drawn_dcode);
        // An image 42 pixels wide gives hw = 20. One 9 wide gives 3, below the limit of 4, and
        // gets no cross. A missing image counts as 0 and gets none either.
        const int hw = img ? (img->image_w - 2) / 2 : 0, hh = img ? (img->image_h - 2) / 2 : 0;
        if (hw >= 4 && hh >= 4)
            draw_cross_px(x, y, hw, hh, ctx);
    }
}

void draw_via_obj(AppState* app, Via* via, DrawCtx* ctx, FlashImage* table)
{
    if (!via)
        return;
    std::int32_t x = via->x, y = via->y;
    draw_place_point(ctx->xform, &x, &y);
    draw_padstack_flashes(app, x, y, via->padstack, 0, ctx, table);
}

void draw_via_list(AppState* app, Via* first, DrawCtx* ctx, FlashImage* table)
{
    for (Via* v = first; v && !ctx->aborted; v = v->next)
        draw_via_obj(app, v, ctx, table);
}

void draw_void_obj(AppState* app, Item* polygon, Item* hole, DrawCtx* ctx, FlashImage* table)
{
    if (!polygon || !hole)
        return;
    // Attributes come from the polygon, while only the vertices come from the hole, so a void
    // follows its polygon's layer and width.
    DrawAttr attr{};
    itm_attr(polygon, &attr);
    if (!draw_layer_drawable(attr.layer, ctx))
        return;
    // the void's ring stroked as a line of the polygon's layer, aperture,
    // flags and width; a clear polygon in fill mode 1 shows in the clear colour
    if ((attr.flags & 0x02) && ctx->fill_mode == 1)
        draw_select_rgb(ctx);
    else
        draw_use_draw_colour(app, attr.layer, ctx);
    draw_line_attr(app, &attr, itm_vertices(hole), ctx, table, 0);
}

void draw_cmp_item(AppState* app, Component* component, Item* item, DrawCtx* ctx, FlashImage* table)
{
    if (!component || !item)
        return;
    // a bottom-side component shows its items on the partner layers
    LayerRec* layer = item->layer;
    // Without a partner the item stays on its own layer. The visibility test comes after the swap,
    // so it is the layer actually shown that decides.
    if (!cmp_is_top(component))
        if (LayerRec* partner = lyr_partner(layer))
            layer = partner;
    if (!obj_draws_drawable(layer, ctx))
        return;
    draw_use_draw_colour(app, layer, ctx);
    draw_component_item(app, component, item, table, ctx);
}

void draw_cmp_item_list(AppState* app, Component* component, ListHead* items, DrawCtx* ctx, FlashImage* table)
{
    for (auto* it = static_cast<Item*>(items ? items->first : nullptr); it && !ctx->aborted; it = it->next)
        draw_cmp_item(app, component, it, ctx, table);
}

// Begins and ends a screen drawing of its own around the one via. draw_mode_end needs the same
// table, pen, brush and del that the begin call filled in.
int draw_via(AppState* app, Via* via, int mode)
{
    if (!via)
        return 0;
    FlashImage* table = nullptr;
    HGDIOBJ pen = nullptr, brush = nullptr;
    int del = 0;
    DrawCtx* ctx = draw_mode_begin_screen(app, mode, &table, &pen, &brush, &del);
    draw_via_obj(app, via, ctx, table);
    draw_mode_end(app, ctx, table, pen, brush, del);
    return 1;
}

int draw_padstack_at(AppState* app, std::int32_t x, std::int32_t y, Padstack* ps, int bottom, int mode)
{
    FlashImage* table = nullptr;
    HGDIOBJ pen = nullptr, brush = nullptr;
    int del = 0;
    DrawCtx* ctx = draw_mode_begin_screen(app, mode, &table, &pen, &brush, &del);
    draw_padstack_flashes(app, x, y, ps, bottom, ctx, table);
    draw_mode_end(app, ctx, table, pen, brush, del);
    return 1;
}

// Takes one of three ways: an aperture that is not simple gets its outline in a begun drawing,
// modes 2 and 8 get an exclusive-or outline, and other modes a filled shape. Returns 0 only when
// the index is -1 or has no aperture.
int draw_flash_fast(AppState* app, std::int32_t x, std::int32_t y, int index, LayerRec* layer, int mode)
{
    if (index == -1)
        return 0;
    Aperture* a = apt_table_get(app->apertures, index);
    if (!a)
        return 0;
    if (!obj_simple_aperture(a)) {
        FlashImage* table = nullptr;
        HGDIOBJ pen = nullptr, brush = nullptr;
        int del = 0;
        DrawCtx* ctx = draw_mode_begin_screen(app, mode, &table, &pen, &brush, &del);
        draw_use_flash_colour(app, layer, ctx);
        draw_aperture_outline(x, y, a, ctx);
        draw_mode_end(app, ctx, table, pen, brush, del);
        return 1;
    }
    if (mode == 2 || mode == 8) {
        ViewXform t{};
        view_xform_fill(app, &t);
        GdiCache cache{};
        DrawCtx ctx{};
        ctx.dc = app->window->dc;
        ctx.xform = &t;
        ctx.cache = &cache;
        HDC dc = ctx.dc;
        // A hollow brush leaves the inside alone, and white under exclusive-or inverts the
        // outline's pixels, so a second identical call restores them. Stock objects are not
        // deleted afterwards.
        HGDIOBJ old_pen = SelectObject(dc, GetStockObject(WHITE_PEN));
        HGDIOBJ old_brush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
        const int rop = SetROP2(dc, R2_XORPEN);
        obj_simple_shape(a, x, y, &ctx);
        SetROP2(dc, rop);
        SelectObject(dc, old_brush);
        SelectObject(dc, old_pen);
        gdi_cache_release(&cache, dc);
        return 1;
    }
    // Mode 6 erases by painting in the window's background colour. Without a layer, palette entry
    // 0 is used.
    const COLORREF c = mode == 6 ? app->window->background : clr_palette_color(layer ? layer->flash_color : 0);
    return draw_simple_aperture_filled(app, a, x, y, c);
}

// The stored position is passed on as it is, and the layer's visibility is not tested.
int draw_pad(AppState* app, PadNode* pad, int mode)
{
    return pad ? draw_flash_fast(app, pad->x, pad->y, pad->dcode, pad->layer, mode) : 0;
}
