// Drawing in a mode: begin and end of a drawing of single objects on the
// main window (0 normal, 4 highlight, 6 erase, 2 and 8 exclusive-or), and the
// entries commands call for items, polylines, arcs and item lists.
#include <algorithm>
#include <cmath>
#include <new>

#include "display/draw/mode_draw.h"
#include "display/draw/flash_image.h"
#include "display/draw/redraw.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "plat/queue.h"
#include "plat/window.h"

using namespace plat;

namespace {

// The one context of mode drawings: they are never nested.
DrawCtx g_mdraw_ctx;
ViewXform g_mdraw_xform;
StepDrawState g_mdraw_step;
GdiCache g_mdraw_cache;
bool g_mdraw_erase_bounds = false;  // the running erase collects what it covers

COLORREF mdraw_grey(const DrawCtx* ctx)
{
    return ctx->monochrome ? 0 : 0xC0C0C0;
}

// the session's drag as the transform's placement
void mdraw_drag_placement(AppState* app, ViewXform* t)
{
    const EditTransform& d = app->session->edit_transform;
    t->placement_on = 1;
    t->place_dx = d.dx;
    t->place_dy = d.dy;
    t->place_ox = d.cx;
    t->place_oy = d.cy;
    t->place_angle = std::int32_t(d.angle);
    t->place_mirror = d.mirror;
}

}  // namespace

void draw_input_indicator_clear(AppState*)
{
    // new input is told by the queue status bits set since the last query
    GetQueueStatus(QS_KEY | QS_MOUSEBUTTON);
}

int draw_input_indicator_set(AppState*)
{
    return (GetQueueStatus(QS_KEY | QS_MOUSEBUTTON) >> 16) != 0;
}

namespace {

// What a begin does about the flash table: builds it, takes it as given,
// or leaves it to be built, the table of apertures made as for a build
// (the NC tools' display apertures added).
enum class MdrawTable { build, given, due };
// The begin of a mode drawing; whether the flash table may hold bitmaps
// in *bitmaps, when asked.
DrawCtx* mdraw_begin(AppState* app, int mode, int to_device, FlashImage** table, MdrawTable what,
                     HGDIOBJ* prev_pen, HGDIOBJ* prev_brush, int* del_flags, int* bitmaps = nullptr);
// The end of a mode drawing; the flash table freed, or left for more.
void mdraw_end(AppState* app, DrawCtx* ctx, FlashImage* table, bool free_table, HGDIOBJ prev_pen,
               HGDIOBJ prev_brush, int del_flags);

}  // namespace

DrawCtx* draw_mode_begin(AppState* app, int mode, int to_device, FlashImage** table, HGDIOBJ* prev_pen,
                         HGDIOBJ* prev_brush, int* del_flags)
{
    return mdraw_begin(app, mode, to_device, table, MdrawTable::build, prev_pen, prev_brush, del_flags);
}

DrawCtx* draw_mode_run_begin(AppState* app, int mode, DrawModeRun* run, bool table_when_asked)
{
    run->mode = mode;
    run->kept = false;
    run->table = nullptr;
    run->table_due = table_when_asked;
    run->ctx = mdraw_begin(app, mode, 0, &run->table, table_when_asked ? MdrawTable::due : MdrawTable::build,
                           &run->prev_pen, &run->prev_brush, &run->del_flags, &run->table_bitmaps);
    return run->ctx;
}

FlashImage* draw_mode_run_table(AppState* app, DrawModeRun* run)
{
    if (run->table_due) {
        run->table_due = false;
        run->table = flash_table_build(app->apertures, run->ctx, run->table_bitmaps);
    }
    return run->table;
}

DrawCtx* draw_mode_run_next(AppState* app, DrawModeRun* run)
{
    DrawCtx* ctx = run->ctx;
    // an erase invalidates what each drawing covered at its end: those end
    // and begin as drawings of their own
    if (!run->kept || run->mode == 6) {
        mdraw_end(app, ctx, nullptr, false, run->prev_pen, run->prev_brush, run->del_flags);
        ctx = mdraw_begin(app, run->mode, 0, &run->table, MdrawTable::given, &run->prev_pen, &run->prev_brush,
                          &run->del_flags);
        run->ctx = ctx;
        if (run->mode != 6) {
            run->kept = true;
            run->start = *ctx;
            run->start_xform = *ctx->xform;
            run->start_step = *ctx->step_state;
            run->start_pen = GetCurrentObject(ctx->dc, OBJ_PEN);
            run->start_brush = GetCurrentObject(ctx->dc, OBJ_BRUSH);
            run->start_rop2 = GetROP2(ctx->dc);
        }
        return ctx;
    }
    // what the end and a begin with the table would do, but the cache's
    // pens and brushes kept (each is made again of the same colour and
    // width when asked for) and the device's pen and brush selected again
    gdi_batch_flush(ctx->cache, ctx->dc);
    draw_ctx_end(ctx);
    if (ctx->mask_bitmap)
        DeleteObject(ctx->mask_bitmap);
    *ctx = run->start;
    *ctx->xform = run->start_xform;
    *ctx->step_state = run->start_step;
    ctx->cache->current_pen = HPEN{};
    SelectObject(ctx->dc, run->start_pen);
    SelectObject(ctx->dc, run->start_brush);
    SetROP2(ctx->dc, run->start_rop2);
    SetPolyFillMode(ctx->dc, ALTERNATE);
    if (ctx->interruptible)
        draw_input_indicator_clear(app);
    return ctx;
}

void draw_mode_run_end(AppState* app, DrawModeRun* run)
{
    mdraw_end(app, run->ctx, run->table, true, run->prev_pen, run->prev_brush, run->del_flags);
}

void draw_mode_end(AppState* app, DrawCtx* ctx, FlashImage* table, HGDIOBJ prev_pen, HGDIOBJ prev_brush, int del_flags)
{
    mdraw_end(app, ctx, table, true, prev_pen, prev_brush, del_flags);
}

namespace {

DrawCtx* mdraw_begin(AppState* app, int mode, int to_device, FlashImage** table, MdrawTable what,
                     HGDIOBJ* prev_pen, HGDIOBJ* prev_brush, int* del_flags, int* bitmaps)
{
    DrawCtx* ctx = &g_mdraw_ctx;
    draw_ctx_begin(app, ctx, &g_mdraw_xform, &g_mdraw_step, &g_mdraw_cache, mode, 1, app->settings->fill_mode);
    const bool bitblt = (GetDeviceCaps(ctx->dc, RASTERCAPS) & RC_BITBLT) != 0;
    const int allow = mode != 2 && mode != 8 && ctx->xform->rotation == 0 && !to_device && bitblt;
    if (!allow)
        ctx->mask_fill = 0;
    if (what == MdrawTable::build)
        flash_table_build_view(app, table, ctx, allow);
    else if (what == MdrawTable::due)
        nc_tools_add_apertures(app);  // freed with the table, built or not
    if (bitmaps)
        *bitmaps = allow;
    gdi_points_reserve(ctx->cache, 512);
    *del_flags = 0;
    if (mode == 0 || mode == 14) {
        *prev_pen = SelectObject(ctx->dc, GetStockObject(NULL_PEN));
        *prev_brush = SelectObject(ctx->dc, GetStockObject(HOLLOW_BRUSH));
    } else {
        COLORREF c;
        if (mode == 2 || mode == 8) {
            c = mdraw_grey(ctx);
            ctx->fill_mode = 0;
            SetROP2(ctx->dc, R2_XORPEN);
            mdraw_drag_placement(app, ctx->xform);
        } else if (mode == 6) {
            c = app->window->background;
        } else {
            c = app->window->contrast;
        }
        ctx->flash_pen_colour = ctx->flash_brush_colour = c;
        ctx->draw_pen_colour = ctx->draw_brush_colour = c;
        ctx->grey = c;
        ctx->fixed_colours = 1;
        HPEN pen = CreatePen(PS_SOLID, 1, ctx->draw_pen_colour);
        HBRUSH brush = ctx->fill_mode == 1 ? CreateSolidBrush(ctx->draw_brush_colour) : nullptr;
        *prev_pen = pen ? SelectObject(ctx->dc, pen) : SelectObject(ctx->dc, GetStockObject(NULL_PEN));
        *prev_brush = brush ? SelectObject(ctx->dc, brush) : SelectObject(ctx->dc, GetStockObject(HOLLOW_BRUSH));
        *del_flags = (pen ? 1 : 0) | (brush ? 2 : 0);
    }
    // What an erase covers on the screen is repainted from the data
    // afterwards, so that what lay under the erased objects shows again.
    // (Inside a command step the step collects what it draws itself.)
    g_mdraw_erase_bounds = mode == 6 && !to_device && app->window && ctx->dc && ctx->dc == app->window->dc &&
                           !(SetBoundsRect(ctx->dc, nullptr, 0) & DCB_ENABLE);
    if (g_mdraw_erase_bounds)
        SetBoundsRect(ctx->dc, nullptr, DCB_RESET | DCB_ENABLE);
    if (ctx->interruptible)
        draw_input_indicator_clear(app);
    return ctx;
}

void mdraw_end(AppState* app, DrawCtx* ctx, FlashImage* table, bool free_table, HGDIOBJ prev_pen,
               HGDIOBJ prev_brush, int del_flags)
{
    gdi_batch_flush(ctx->cache, ctx->dc);
    HGDIOBJ pen = SelectObject(ctx->dc, prev_pen);
    if (del_flags & 1)
        DeleteObject(pen);
    HGDIOBJ brush = SelectObject(ctx->dc, prev_brush);
    if (del_flags & 2)
        DeleteObject(brush);
    gdi_cache_release(ctx->cache, ctx->dc);
    draw_ctx_end(ctx);
    if (ctx->mask_bitmap) {
        DeleteObject(ctx->mask_bitmap);
        ctx->mask_bitmap = nullptr;
    }
    if (free_table)
        flash_table_free_view(app, table);
    SetROP2(ctx->dc, ctx->saved_rop2);
    if (g_mdraw_erase_bounds) {
        g_mdraw_erase_bounds = false;
        RECT erased{};
        const bool drawn = GetBoundsRect(ctx->dc, &erased, DCB_RESET) == DCB_SET;
        SetBoundsRect(ctx->dc, nullptr, DCB_DISABLE);
        if (drawn && app->window->main) {
            InflateRect(&erased, 1, 1);
            InvalidateRect(app->window->main, &erased, TRUE);
        }
    }
}

}  // namespace

int draw_mode_open(AppState* app, int mode, DrawModeHandle** out)
{
    auto* h = new (std::nothrow) DrawModeHandle{};
    *out = h;
    if (!h)
        return 1;
    h->ctx = draw_mode_begin_screen(app, mode, &h->table, &h->prev_pen, &h->prev_brush, &h->del_flags);
    if (mode == 2)
        draw_view_widen_for_drag(app, h->ctx);
    return 0;
}

void draw_mode_close(AppState* app, DrawModeHandle* h)
{
    if (!h)
        return;
    draw_mode_end(app, h->ctx, h->table, h->prev_pen, h->prev_brush, h->del_flags);
    delete h;
}

int draw_layer_drawable(const LayerRec* layer, const DrawCtx* ctx)
{
    return layer && (layer->status != 1 || ctx->cap_editor2);
}

void draw_item_obj(AppState* app, Item* item, DrawCtx* ctx, FlashImage* table)
{
    if (!item || !draw_layer_drawable(item->layer, ctx))
        return;
    if ((item->flags & 0x02) && ctx->fill_mode == 1)
        draw_select_rgb(ctx);
    else
        draw_use_draw_colour(app, item->layer, ctx);
    draw_item_view(app, item, ctx, table);
}

int draw_item(AppState* app, Item* item, int mode)
{
    if (!item)
        return 0;
    FlashImage* table = nullptr;
    HGDIOBJ pen = nullptr, brush = nullptr;
    int del = 0;
    DrawCtx* ctx = draw_mode_begin_screen(app, mode, &table, &pen, &brush, &del);
    draw_item_obj(app, item, ctx, table);
    draw_mode_end(app, ctx, table, pen, brush, del);
    return 1;
}

int draw_item_list(AppState* app, ListHead* list, int mode)
{
    if (!list)
        return 0;
    FlashImage* table = nullptr;
    HGDIOBJ pen = nullptr, brush = nullptr;
    int del = 0;
    DrawCtx* ctx = draw_mode_begin_screen(app, mode, &table, &pen, &brush, &del);
    for (Item* it = static_cast<Item*>(list->first); it && !ctx->aborted; it = it->next)
        draw_item_obj(app, it, ctx, table);
    draw_mode_end(app, ctx, table, pen, brush, del);
    return 1;
}

int draw_polyline_attr(AppState* app, ListHead* vertices, DrawAttr* attr, int mode)
{
    if (!vertices || !attr)
        return 0;
    FlashImage* table = nullptr;
    HGDIOBJ pen = nullptr, brush = nullptr;
    int del = 0;
    DrawCtx* ctx = draw_mode_begin_screen(app, mode, &table, &pen, &brush, &del);
    draw_use_draw_colour(app, attr->layer, ctx);
    draw_line_attr(app, attr, vertices, ctx, table, 0);
    draw_mode_end(app, ctx, table, pen, brush, del);
    return 1;
}

int draw_pending_item(AppState* app, Item* item, DrawAttr* attr, int mode)
{
    return item ? draw_polyline_attr(app, itm_vertices(item), attr, mode) : 0;
}

int draw_arc_attr(AppState* app, const DbPoint* start, const DbPoint* end, const DbPoint* centre, int direction,
                  DrawAttr* attr, int mode)
{
    if (!start || !end || !centre || !attr)
        return 0;
    FlashImage* table = nullptr;
    HGDIOBJ pen = nullptr, brush = nullptr;
    int del = 0;
    DrawCtx* ctx = draw_mode_begin_screen(app, mode, &table, &pen, &brush, &del);
    draw_use_draw_colour(app, attr->layer, ctx);
    std::int32_t width = attr->width;
    if (width < 0) {
        FlashImage* e = flash_image_find(table, attr->dcode);
        width = e ? e->line_width : 0;
    }
    const double r = std::hypot(double(start->x) - centre->x, double(start->y) - centre->y);
    const std::int32_t radius = std::int32_t(r + 0.5);
    // direction 1 runs clockwise: the same arc counter-clockwise from its end
    if (direction == 1)
        draw_arc_item(width, centre->x, centre->y, radius, end->x, end->y, start->x, start->y, ctx);
    else
        draw_arc_item(width, centre->x, centre->y, radius, start->x, start->y, end->x, end->y, ctx);
    draw_mode_end(app, ctx, table, pen, brush, del);
    return 1;
}

int draw_geometry_at(AppState* app, ListHead* items, std::int32_t x, std::int32_t y, LayerRec* layer, int mode)
{
    if (!items)
        return 0;
    FlashImage* table = nullptr;
    HGDIOBJ pen = nullptr, brush = nullptr;
    int del = 0;
    DrawCtx* ctx = draw_mode_begin_screen(app, mode, &table, &pen, &brush, &del);
    draw_use_draw_colour(app, layer, ctx);
    ctx->flash_pen_colour = ctx->draw_pen_colour;
    ctx->flash_brush_colour = ctx->draw_brush_colour;
    ctx->cap_editor = app->current_editor == kEditorCap;
    draw_item_list_offset(items, x, y, 0, ctx);
    draw_mode_end(app, ctx, table, pen, brush, del);
    return 1;
}

int draw_shape_preview(AppState* app, void* shape, std::int32_t x, std::int32_t y, int mode)
{
    return draw_geometry_at(app, static_cast<ListHead*>(shape), x, y, app->attr ? app->attr->layer : nullptr, mode);
}
