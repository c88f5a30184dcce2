// The documents of the Part and Cap editors drawn in a mode: a footprint
// definition's pins, pads and texts with the pin names as labels a fixed
// number of pixels high, and a custom aperture's geometry about its origin.
#include "aperture/aperture.h"
#include "design/design.h"
#include "design/footprint.h"
#include "display/display.h"
#include "display/draw/editor_draw.h"
#include "display/draw/mode_draw.h"
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

using namespace plat;

namespace {

// Pin labels are this many pixels high whatever the zoom.
constexpr int kEdPinLabelPx = 20;

// The label style: the current text style in the simple font, 20 pixels
// high at the current zoom, unrotated and centred.
TextStyle ed_pin_label_style(AppState* app)
{
    TextStyle s = app->settings->text_style;
    s.prev = s.next = nullptr;
    s.font = font_find_simple(app);
    s.height = view_px_to_db(app, kEdPinLabelPx);
    s.angle = 0.0;
    s.just = kJustCentre;
    return s;
}

DrawAttr ed_pin_label_attr(AppState* app)
{
    DrawAttr a = *app->attr;
    a.dcode = -1;
    a.width = 0;
    return a;
}

void ed_item_list(AppState* app, ListHead* list, DrawCtx* ctx, FlashImage* table)
{
    for (Item* it = static_cast<Item*>(list ? list->first : nullptr); it && !ctx->aborted; it = itm_next(it))
        draw_item_obj(app, it, ctx, table);
}

}  // namespace

int draw_text_in_mode(AppState* app, DrawCtx* ctx, FlashImage* table, const DrawAttr* attr, const char* text,
                      const TextStyle* style, std::int32_t x, std::int32_t y)
{
    if (!app || !ctx || !text || !style)
        return 0;
    DbPoint start{x, y}, pen{x, y};
    ListHead* items = txt_stroke(app, attr, text, style, x, y, x, y, &start, &pen, 1);
    if (!items)
        return 0;
    ed_item_list(app, items, ctx, table);
    txt_strokes_free(app, items);
    return 1;
}

int draw_fp_pin_label(AppState* app, const DrawAttr* attr, const char* text, const TextStyle* style, std::int32_t x,
                      std::int32_t y, int mode)
{
    if (!app || !text)
        return 0;
    FlashImage* table = nullptr;
    HGDIOBJ pen = nullptr, brush = nullptr;
    int del = 0;
    DrawCtx* ctx = draw_mode_begin_screen(app, mode, &table, &pen, &brush, &del);
    const int r = draw_text_in_mode(app, ctx, table, attr, text, style, x, y);
    draw_mode_end(app, ctx, table, pen, brush, del);
    return r;
}

void draw_fp_pin(AppState* app, CompPin* pin, DrawCtx* ctx, FlashImage* table)
{
    if (!pin)
        return;
    ListHead* layers = app->current_list;
    LayerRec* first = lyr_first(layers);
    LayerRec* layer = lyr_first_of_type(layers, 0);
    if (!layer)
        layer = first;
    if (pin->kind == 1 && pin->side == 1) {
        // a bottom-side surface pin: the first Bottom layer, else the second layer
        layer = lyr_first_of_type(layers, 3);
        if (!layer)
            layer = first && first->next ? first->next : first;
    }
    draw_use_flash_colour(app, layer, ctx);
    if (pin->kind == 1)
        draw_square_marker(pin->x, pin->y, ctx);
    else
        draw_pin_marker(pin->x, pin->y, ctx);
    gdi_batch_flush(ctx->cache, ctx->dc);
    if (ctx->pin_edit) {
        const TextStyle style = ed_pin_label_style(app);
        const DrawAttr attr = ed_pin_label_attr(app);
        draw_text_in_mode(app, ctx, table, &attr, pin->name, &style, pin->x, pin->y);
    }
}

int draw_footprint(AppState* app, FootprintDef* fp, int mode)
{
    if (!app || !fp)
        return 0;
    FlashImage* table = nullptr;
    HGDIOBJ pen = nullptr, brush = nullptr;
    int del = 0;
    DrawCtx* ctx = draw_mode_begin_screen(app, mode, &table, &pen, &brush, &del);
    if (mode == 14) {
        // a library preview: every layer counts, the view unmirrored
        ctx->cap_editor2 = 1;
        ctx->xform->mirror_x = 0;
    }
    draw_use_flash_colour(app, lyr_first(app->current_list), ctx);
    for (auto* p = static_cast<CompPin*>(fp->pins ? fp->pins->first : nullptr); p; p = p->next)
        draw_fp_pin(app, p, ctx, table);
    draw_pad_list(app, fp->pads, ctx, table);
    if (!ctx->aborted) {
        ed_item_list(app, fp->graphics, ctx, table);
        ed_item_list(app, fp->refdes_items, ctx, table);
        ed_item_list(app, fp->device_items, ctx, table);
    }
    draw_mode_end(app, ctx, table, pen, brush, del);
    if (mode != 14) {
        const TextStyle style = ed_pin_label_style(app);
        const DrawAttr attr = ed_pin_label_attr(app);
        for (auto* p = static_cast<CompPin*>(fp->pins ? fp->pins->first : nullptr); p; p = p->next)
            draw_fp_pin_label(app, &attr, p->name, &style, p->x, p->y, mode);
    }
    return 1;
}

int draw_part_editor(AppState* app)
{
    return draw_footprint(app, dsn_part_footprint(app), 0);
}

int draw_library_footprint(AppState* app, FootprintDef* fp)
{
    return draw_footprint(app, fp, 14);
}

int draw_cap_editor(AppState* app)
{
    return draw_library_cap(app, cap_doc(app));
}

int draw_library_cap(AppState* app, CapRec* cap)
{
    if (!cap || !cap->geometry || !cap->geometry->first)
        return 0;
    FlashImage* table = nullptr;
    HGDIOBJ pen = nullptr, brush = nullptr;
    int del = 0;
    DrawCtx* ctx = draw_mode_begin_screen(app, 0, &table, &pen, &brush, &del);
    draw_use_draw_colour(app, lyr_first(app->current_list), ctx);
    ctx->flash_pen_colour = ctx->draw_pen_colour;
    ctx->flash_brush_colour = ctx->draw_brush_colour;
    draw_item_list_offset(cap->geometry, 0, 0, 0, ctx);
    draw_mode_end(app, ctx, table, pen, brush, del);
    return 1;
}
