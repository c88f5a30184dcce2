// Flash images: per aperture-table index, the decision how its flashes are
// drawn this pass, the monochrome bitmap of an aperture at the view's scale
// (kept in the aperture's display cache) and the stamping of flashes.
#include <algorithm>
#include <cmath>
#include <new>

#include "aperture/aperture.h"
#include "display/draw/flash_image.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

using namespace plat;

namespace {

// aperture shape types
constexpr int kFimgCustom = 6;
constexpr int kFimgUndefined = 29;

std::int32_t fimg_clamp32(std::int64_t v)
{
    return std::int32_t(std::clamp<std::int64_t>(v, -2147483647, 2147483647));
}

// a device length back in database units, truncated
std::int32_t fimg_px_to_db(std::int32_t px, double scale)
{
    if (scale == 0)
        return 0;
    const double v = double(px) / scale;
    return std::int32_t(std::clamp(v, -2147483647.0, 2147483647.0));
}

bool fimg_has_clear_item(ListHead* items)
{
    for (Item* it = items ? static_cast<Item*>(items->first) : nullptr; it; it = it->next)
        if (it->flags & 0x02)
            return true;
    return false;
}

// The table flash_table_build made last and, in it, the entry found last:
// a layer's flashes come in runs of one aperture, and each flash looks its
// entry up from the table's start. Only that table's lookups are kept (its
// entries' indices never change), and only while it lives.
struct FimgLastFound {
    const FlashImage* table = nullptr;
    int index = 0;
    FlashImage* entry = nullptr;  // null: nothing found yet
};
FimgLastFound g_fimg_found;

// What the apertures' cached pictures were last made for: their pixels
// depend on the view's scale, its mirroring and the fill mode. A view may
// reach another scale without the aperture table being told (an editor
// switch keeps the view it returns to, while the pictures were made at the
// other editor's scale), so a table that may stamp pictures compares this
// with its own view and has the pictures made anew when they differ.
struct FimgPictureKey {
    const ApertureTable* table = nullptr;
    double scale_x = 0, scale_y = 0;
    std::int32_t mirror_x = 0, flip_y = 0, fill_mode = 0;
    bool operator==(const FimgPictureKey&) const = default;
};
FimgPictureKey g_fimg_pictures;

void fimg_pictures_for_view(ApertureTable* table, const DrawCtx* ctx)
{
    if (!table || !ctx->xform)
        return;
    const ViewXform* t = ctx->xform;
    const FimgPictureKey key{table, t->scale_x, t->scale_y, t->mirror_x, t->flip_y, ctx->fill_mode};
    if (key == g_fimg_pictures)
        return;
    apt_table_free_display(table);
    g_fimg_pictures = key;
}

}  // namespace

void placement_apply(const Placement* p, std::int32_t* x, std::int32_t* y)
{
    if (!p)
        return;
    double dx = double(*x) - p->ox, dy = double(*y) - p->oy;
    if (p->mirror == 1)
        dy = -dy;
    else if (p->mirror == 2)
        dx = -dx;
    double rx = dx, ry = dy;
    if (p->angle != 0.0) {
        const double a = p->angle * 3.14159265358979323846 / 180.0;
        const double c = std::cos(a), s = std::sin(a);
        rx = dx * c - dy * s;
        ry = dx * s + dy * c;
    }
    const double fx = p->ox + rx + p->dx, fy = p->oy + ry + p->dy;
    *x = fimg_clamp32(std::int64_t(fx >= 0 ? fx + 0.5 : fx - 0.5));
    *y = fimg_clamp32(std::int64_t(fy >= 0 ? fy + 0.5 : fy - 0.5));
}

void flash_image_size(Aperture* a, FlashImage* e, const ViewXform* t, const DrawCtx* ctx)
{
    const std::int32_t w = fimg_clamp32(2 * std::int64_t(apt_half_extent_width(a)));
    const std::int32_t h = fimg_clamp32(2 * std::int64_t(apt_half_extent_height(a)));
    e->line_width = w;
    e->image_w = e->line_width_px = xform_scale_width(w, t->scale_x);
    e->image_h = xform_scale_width(h, t->scale_y);
    std::copy(ctx->view_box, ctx->view_box + 4, e->cull_box);
    std::int32_t* cb = e->cull_box;
    if (apt_type(a) != kFimgCustom) {
        e->offset_x = w / 2;
        e->offset_y = h / 2;
        e->origin_px_x = xform_scale_clamp(e->offset_x, t->scale_x);
        e->origin_px_y = xform_scale_clamp(e->offset_y, t->scale_y);
        if (2 * std::int64_t(e->origin_px_x) > e->image_w)
            ++e->image_w;
        if (2 * std::int64_t(e->origin_px_y) > e->image_h)
            ++e->image_h;
        cb[0] = fimg_clamp32(std::int64_t(cb[0]) - e->offset_x);
        cb[2] = fimg_clamp32(std::int64_t(cb[2]) + e->offset_x);
        cb[1] = fimg_clamp32(std::int64_t(cb[1]) + e->offset_y);
        cb[3] = fimg_clamp32(std::int64_t(cb[3]) - e->offset_y);
        e->origin_x = e->offset_x;
        e->origin_y = fimg_px_to_db(e->origin_px_y, t->scale_y);
    } else {
        ListHead* geometry = apt_outline_items(a);
        if (!geometry || !geometry->first) {
            e->state = kFlashNone;
        } else {
            Box b{};
            apt_extent_box(a, &b);
            e->origin_px_x = t->mirror_x ? xform_scale_clamp(b.maxx, t->scale_x) : -xform_scale_clamp(b.minx, t->scale_x);
            e->origin_x = fimg_clamp32(-std::int64_t(b.minx));
            e->origin_px_y = -xform_scale_clamp(b.miny, t->scale_y);
            e->origin_y = fimg_px_to_db(e->origin_px_y, t->scale_y);
            cb[0] = fimg_clamp32(std::int64_t(cb[0]) - b.maxx);
            cb[2] = fimg_clamp32(std::int64_t(cb[2]) - b.minx);
            cb[1] = fimg_clamp32(std::int64_t(cb[1]) - b.miny);
            cb[3] = fimg_clamp32(std::int64_t(cb[3]) - b.maxy);
        }
    }
    if (e->state != kFlashNone && e->image_w <= 1 && e->image_h <= 1)
        e->state = kFlashPixel;
    e->offset_x = fimg_px_to_db(e->origin_px_x, t->scale_x);
    e->offset_y = fimg_px_to_db(e->image_h - e->origin_px_y, t->scale_y);
    e->image_w += 2;
    e->image_h += 2;
    e->origin_px_x += 1;
    e->origin_px_y += 1;
}

FlashImage* flash_table_build(ApertureTable* table, DrawCtx* ctx, int allow_bitmaps)
{
    // entries above the highest defined one all hold the Undefined aperture;
    // a merged table's indices are redirected, so its whole capacity is read
    int cap = table ? apt_table_capacity(table) : 0;
    if (table && !apt_table_is_merge(table) && apt_table_highest(table) < cap)
        cap = apt_table_highest(table) + 1;
    int n = 0;
    // entries holding the Undefined aperture (also those the NC tools gave
    // back) are left out: a lookup of such an index reaches the terminator
    for (int i = 0; i < cap; ++i)
        n += apt_table_get(table, i) != nullptr && !apt_table_entry_undefined(table, i);
    auto* t = new (std::nothrow) FlashImage[std::size_t(n) + 1]();
    if (!t)
        return nullptr;
    if (allow_bitmaps)
        fimg_pictures_for_view(table, ctx);
    int k = 0;
    for (int i = 0; i < cap && k < n; ++i) {
        Aperture* a = apt_table_get(table, i);
        if (!a || apt_table_entry_undefined(table, i))
            continue;
        FlashImage* e = &t[k++];
        e->index = i;
        e->aperture = a;
        flash_image_size(a, e, ctx->xform, ctx);
        if (e->state == kFlashUndecided && !allow_bitmaps)
            e->state = apt_type(a) == kFimgUndefined ? kFlashNone : kFlashOutline;
    }
    FlashImage* end = &t[n];
    end->index = -1;
    end->state = kFlashPixel;
    std::copy(ctx->view_box, ctx->view_box + 4, end->cull_box);
    g_fimg_found = FimgLastFound{t, 0, nullptr};
    return t;
}

void flash_table_free(FlashImage* table)
{
    if (table && table == g_fimg_found.table)
        g_fimg_found = FimgLastFound{};
    delete[] table;
}

FlashImage* flash_image_find(FlashImage* table, int index)
{
    if (!table)
        return nullptr;
    FimgLastFound& last = g_fimg_found;
    if (table == last.table && last.entry && index == last.index)
        return last.entry;
    FlashImage* e = table;
    while (e->index != -1 && e->index != index)
        ++e;
    if (table == last.table) {
        last.index = index;
        last.entry = e;
    }
    return e;
}

int flash_image_wants_bitmap(const FlashImage* e, const DrawCtx* ctx)
{
    if (e->image_w < ctx->max_image_w && e->image_h < ctx->max_image_h)
        return 1;
    return apt_type(e->aperture) == kFimgCustom && fimg_has_clear_item(apt_outline_items(e->aperture));
}

void flash_image_decide(AppState*, FlashImage* e, DrawCtx* ctx)
{
    ViewXform* t = ctx->xform;
    const std::int32_t rotation = t->rotation, matrix_on = t->matrix_on;
    t->rotation = (t->rotation + t->extra_rotation) % 360;
    t->matrix_on = 0;
    if (apt_type(e->aperture) == kFimgUndefined) {
        e->state = kFlashNone;
    } else if (e->image_w == 0 || e->image_h == 0) {
        e->state = kFlashPixel;
    } else if (flash_image_wants_bitmap(e, ctx)) {
        gdi_batch_flush(ctx->cache, ctx->dc);
        e->bitmap = static_cast<HBITMAP>(apt_display_bitmap(e->aperture, ctx));
        e->state = e->bitmap ? kFlashBitmap : kFlashOutline;
    } else {
        e->state = kFlashOutline;
    }
    t->rotation = rotation;
    t->matrix_on = matrix_on;
}

HBITMAP flash_bitmap_make(Aperture* a, DrawCtx* ctx)
{
    if (!draw_ctx_flash_dc(ctx))
        return nullptr;
    gdi_batch_flush(ctx->cache, ctx->dc);
    DrawCtxSave* save = draw_ctx_push(ctx);
    if (!save)
        return nullptr;
    FlashImage e{};
    flash_image_size(a, &e, ctx->xform, ctx);
    HBITMAP bm = e.image_w > 0 && e.image_h > 0 ? CreateBitmap(e.image_w, e.image_h, 1, 1, nullptr) : nullptr;
    if (!bm) {
        draw_ctx_pop(save, ctx);
        return nullptr;
    }
    ctx->flash_pen_colour = ctx->flash_brush_colour = 0xFFFFFF;
    ctx->draw_pen_colour = ctx->draw_brush_colour = 0xFFFFFF;
    ctx->clear_pen_colour = ctx->clear_brush_colour = 0;
    ctx->cull = 0;
    ViewXform* t = ctx->xform;
    t->centre_x = t->centre_y = 0;
    t->device_cx = t->mirror_x ? e.image_w - 2 : 1;
    t->device_cy = e.image_h - 2;
    t->placement_on = 0;
    t->rotation = 0;
    t->matrix_on = 0;
    // the cache's pen belongs to the window's device context
    HPEN cache_pen = ctx->cache->current_pen;
    ctx->cache->current_pen = nullptr;
    ctx->dc = ctx->flash_dc;
    HGDIOBJ old_bm = SelectObject(ctx->dc, bm);
    HGDIOBJ old_pen = SelectObject(ctx->dc, GetStockObject(NULL_PEN));
    HGDIOBJ old_brush = SelectObject(ctx->dc, GetStockObject(BLACK_BRUSH));
    const int old_rop = SetROP2(ctx->dc, R2_COPYPEN);
    Rectangle(ctx->dc, 0, 0, e.image_w + 1, e.image_h + 1);
    SelectObject(ctx->dc, GetStockObject(WHITE_PEN));
    SelectObject(ctx->dc, GetStockObject(WHITE_BRUSH));
    draw_aperture_outline(e.origin_x, e.origin_y, a, ctx);
    gdi_batch_flush(ctx->cache, ctx->dc);
    SetROP2(ctx->dc, old_rop);
    SelectObject(ctx->dc, old_brush);
    SelectObject(ctx->dc, old_pen);
    SelectObject(ctx->dc, old_bm);
    if (ctx->flash_image_selected) {
        // the image that was selected for stamping went out with old_bm
        ctx->flash_image_selected = nullptr;
    }
    ctx->cache->current_pen = cache_pen;
    draw_ctx_pop(save, ctx);
    return bm;
}

void draw_aperture_outline(std::int32_t x, std::int32_t y, Aperture* a, DrawCtx* ctx)
{
    HGDIOBJ old_brush = ctx->fill_mode != 1 ? SelectObject(ctx->dc, GetStockObject(HOLLOW_BRUSH)) : nullptr;
    const double s = ctx->xform->scale_y;
    if (xform_scale_clamp(apt_extent_width(a), s) <= 3 && xform_scale_clamp(apt_extent_height(a), s) <= 3)
        draw_disc(x, y, apt_size_x(a), ctx);
    else
        draw_item_list_offset(apt_outline_items(a), x, y, 1, ctx);
    gdi_batch_flush(ctx->cache, ctx->dc);
    if (old_brush)
        SelectObject(ctx->dc, old_brush);
}

void draw_flash_stamps_flush(DrawCtx* ctx)
{
    FlashStamps* q = ctx->stamps;
    if (!q || q->count == 0)
        return;
    FlashImage* e = q->image;
    if (ctx->flash_image_selected != e) {
        HGDIOBJ prev = SelectObject(draw_ctx_flash_dc(ctx), e->bitmap);
        if (!ctx->flash_dc_saved)
            ctx->flash_dc_saved = prev;
        ctx->flash_image_selected = e;
    }
    gdi_batch_flush(ctx->cache, ctx->dc);
    HGDIOBJ old = ctx->flash_brush ? SelectObject(ctx->dc, ctx->flash_brush) : nullptr;
    BitBltAt(ctx->dc, q->at, q->count, e->image_w, e->image_h, draw_ctx_flash_dc(ctx), 0, 0, ctx->mask_rop);
    if (old)
        SelectObject(ctx->dc, old);
    q->count = 0;
}

void draw_flash_image(AppState* app, std::int32_t x, std::int32_t y, FlashImage* e, DrawCtx* ctx)
{
    draw_poll(app, ctx);
    if (!e)
        return;
    // anything but another stamp of the waiting image comes after the waiting stamps
    if (ctx->stamps && ctx->stamps->count &&
        (e != ctx->stamps->image || e->state != kFlashBitmap || ctx->xform->extra_rotation != 0))
        draw_flash_stamps_flush(ctx);
    if (e->state == kFlashUndecided)
        flash_image_decide(app, e, ctx);
    switch (e->state) {
    case kFlashBitmap: {
        if (ctx->xform->extra_rotation != 0) {
            draw_aperture_outline(x, y, e->aperture, ctx);
            break;
        }
        if (ctx->flash_image_selected != e) {
            HGDIOBJ prev = SelectObject(draw_ctx_flash_dc(ctx), e->bitmap);
            if (!ctx->flash_dc_saved)
                ctx->flash_dc_saved = prev;
            ctx->flash_image_selected = e;
        }
        std::int32_t ax = 0, ay = 0, bx = 0, by = 0;
        draw_xform_point(fimg_clamp32(std::int64_t(x) - e->offset_x), fimg_clamp32(std::int64_t(y) - e->offset_y), &ax,
                         &ay, ctx->xform);
        draw_xform_point(fimg_clamp32(std::int64_t(x) + e->offset_x), fimg_clamp32(std::int64_t(y) + e->offset_y), &bx,
                         &by, ctx->xform);
        const std::int32_t left = e->offset_x > 0 ? std::min(ax, bx) : std::max(ax, bx);
        const std::int32_t top = e->offset_y > 0 ? std::min(ay, by) : std::max(ay, by);
        if (FlashStamps* q = ctx->stamps) {
            if (q->count == FlashStamps::kMax)
                draw_flash_stamps_flush(ctx);
            q->image = e;
            q->at[q->count++] = POINT{dev_add_clamp(left, -1), top};
            ctx->drawn = 1;
            break;
        }
        gdi_batch_flush(ctx->cache, ctx->dc);
        HGDIOBJ old = ctx->flash_brush ? SelectObject(ctx->dc, ctx->flash_brush) : nullptr;
        BitBlt(ctx->dc, dev_add_clamp(left, -1), top, e->image_w, e->image_h, draw_ctx_flash_dc(ctx), 0, 0,
               ctx->mask_rop);
        if (old)
            SelectObject(ctx->dc, old);
        ctx->drawn = 1;
        break;
    }
    case kFlashPixel: {
        std::int32_t px = 0, py = 0;
        draw_xform_point(x, y, &px, &py, ctx->xform);
        SetPixel(ctx->dc, px, py, ctx->flash_brush_colour);
        ctx->drawn = 1;
        break;
    }
    case kFlashOutline:
        draw_aperture_outline(x, y, e->aperture, ctx);
        break;
    default:
        break;
    }
}

namespace {

bool g_fimg_pads_general = false;

}  // namespace

bool draw_pad_flashes_general(bool on)
{
    const bool was = g_fimg_pads_general;
    g_fimg_pads_general = on;
    return was;
}

void draw_pad_ref_flashes(AppState* app, RefNode* first, DrawCtx* ctx, FlashImage* table)
{
    const ViewXform* t = ctx->xform;
    FlashStamps* q = ctx->stamps;
    // A layer's pads are mostly bitmap stamps of a few apertures under a
    // plain view: those are placed here in one loop, each transformed as
    // draw_flash_image transforms it; any other pad, view or entry takes
    // the general road, flash by flash.
    const bool plain = !g_fimg_pads_general && q && table && !t->placement_on && !t->matrix_on &&
                       t->rotation == 0 && t->extra_rotation == 0;
    const std::int64_t lim = dev_limit();
    FlashImage* e = nullptr;
    int e_index = -1;
    for (RefNode* r = first; r && !ctx->aborted; r = r->next) {
        auto* pad = static_cast<PadNode*>(r->rec);
        if (!pad || pad->removed)
            continue;
        const int index = pad->dcode;
        if (!plain || index == -1) {
            draw_dcode_flash_at(app, index, pad->x, pad->y, nullptr, ctx, table);
            continue;
        }
        if (!e || index != e_index) {
            e = flash_image_find(table, index);
            e_index = index;
        }
        if (e->index == -1 || e->state == kFlashNone)
            continue;
        if (e->state != kFlashBitmap) {
            // undecided (decided at its first flash) or not a stamp
            draw_dcode_flash_at(app, index, pad->x, pad->y, nullptr, ctx, table);
            continue;
        }
        const std::int32_t x = pad->x, y = pad->y;
        if (ctx->cull) {
            const std::int32_t* b = e->cull_box;
            if (x < b[0] || x > b[2] || y < b[3] || y > b[1])
                continue;
        }
        if (ctx->interruptible && ctx->poll_count >= 100) {
            draw_poll(app, ctx);
        } else {
            ctx->drawn = 1;
            ++ctx->poll_count;
        }
        if (q->count && e != q->image)
            draw_flash_stamps_flush(ctx);
        if (ctx->flash_image_selected != e) {
            HGDIOBJ prev = SelectObject(draw_ctx_flash_dc(ctx), e->bitmap);
            if (!ctx->flash_dc_saved)
                ctx->flash_dc_saved = prev;
            ctx->flash_image_selected = e;
        }
        const std::int32_t x1 = fimg_clamp32(std::int64_t(x) - e->offset_x);
        const std::int32_t y1 = fimg_clamp32(std::int64_t(y) - e->offset_y);
        const std::int32_t x2 = fimg_clamp32(std::int64_t(x) + e->offset_x);
        const std::int32_t y2 = fimg_clamp32(std::int64_t(y) + e->offset_y);
        std::int32_t ax = 0, ay = 0, bx = 0, by = 0;
        if (!draw_xform_point_plain(x1, y1, &ax, &ay, t, lim))
            draw_xform_point(x1, y1, &ax, &ay, t);
        if (!draw_xform_point_plain(x2, y2, &bx, &by, t, lim))
            draw_xform_point(x2, y2, &bx, &by, t);
        const std::int32_t left = e->offset_x > 0 ? std::min(ax, bx) : std::max(ax, bx);
        const std::int32_t top = e->offset_y > 0 ? std::min(ay, by) : std::max(ay, by);
        if (q->count == FlashStamps::kMax)
            draw_flash_stamps_flush(ctx);
        q->image = e;
        q->at[q->count++] = POINT{dev_add_clamp(left, -1), top};
        ctx->drawn = 1;
    }
}

void draw_flash_culled(AppState* app, std::int32_t x, std::int32_t y, FlashImage* e, DrawCtx* ctx)
{
    if (!e)
        return;
    if (ctx->cull) {
        const std::int32_t* b = e->cull_box;
        if (x < b[0] || x > b[2] || y < b[3] || y > b[1])
            return;
    }
    draw_flash_image(app, x, y, e, ctx);
}

int draw_dcode_flash_at(AppState* app, int index, std::int32_t x, std::int32_t y, const Placement* placement,
                        DrawCtx* ctx, FlashImage* table)
{
    if (index == -1 || !table)
        return 0;
    FlashImage* e = flash_image_find(table, index);
    if (e->index == -1 || e->state == kFlashNone)
        return 0;
    placement_apply(placement, &x, &y);
    draw_place_point(ctx->xform, &x, &y);
    draw_flash_culled(app, x, y, e, ctx);
    return 1;
}

int draw_flash_at(AppState* app, int index, std::int32_t x, std::int32_t y, DrawCtx* ctx, FlashImage* table)
{
    return draw_dcode_flash_at(app, index, x, y, nullptr, ctx, table);
}

void draw_flash_brush_new(DrawCtx* ctx, COLORREF colour)
{
    if (ctx->fill_mode == 1)
        return;
    ctx->flash_brush = CreateSolidBrush(colour);
}

void draw_flash_brush_free(DrawCtx* ctx)
{
    if (ctx->flash_brush)
        DeleteObject(ctx->flash_brush);
    ctx->flash_brush = nullptr;
}

// The display bitmap an aperture keeps in its cache.
void* disp_aperture_bitmap(DrawCtx* ctx, Aperture* aperture)
{
    return ctx && aperture ? flash_bitmap_make(aperture, ctx) : nullptr;
}
