// Pens, brushes and the polyline batch of a drawing pass, the colour
// selection of the context and the contrast colour of feedback marks.
#include <algorithm>
#include <cstdlib>
#include <new>

#include "display/draw/draw_ctx.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "nc/nc.h"

using namespace plat;

HGDIOBJ gdi_select_pen(GdiCache* cache, HDC dc, HPEN pen)
{
    if (pen == cache->current_pen)
        return ToObj(pen);
    gdi_batch_flush(cache, dc);
    HGDIOBJ old = SelectObject(dc, pen);
    cache->current_pen = pen;
    return old;
}

void gdi_batch_flush(GdiCache* cache, HDC dc)
{
    if (cache->batch_n_lines > 0)
        PolyPolyline(dc, cache->batch_points, cache->batch_counts, DWORD(cache->batch_n_lines));
    cache->batch_n_lines = 0;
    cache->batch_n_points = 0;
}

void gdi_batch_add(GdiCache* cache, HDC dc, const POINT* points, int count)
{
    if (count <= 0)
        return;
    if (!cache->batch_points || !cache->batch_counts) {
        auto* pts = static_cast<POINT*>(std::malloc(sizeof(POINT) * kBatchMaxPoints));
        auto* counts = static_cast<DWORD*>(std::malloc(sizeof(DWORD) * kBatchMaxLines));
        if (!pts || !counts) {
            std::free(pts);
            std::free(counts);
            Polyline(dc, points, count);
            return;
        }
        cache->batch_points = pts;
        cache->batch_counts = counts;
        cache->batch_n_points = 0;
        cache->batch_n_lines = 0;
    }
    if (count > kBatchMaxPoints) {
        Polyline(dc, points, count);
        return;
    }
    if (cache->batch_n_lines >= kBatchMaxLines || cache->batch_n_points + count >= kBatchMaxPoints)
        gdi_batch_flush(cache, dc);
    POINT* to = cache->batch_points + cache->batch_n_points;
    for (int i = 0; i < count; ++i)
        to[i] = points[i];
    cache->batch_counts[cache->batch_n_lines++] = DWORD(count);
    cache->batch_n_points += count;
}

void gdi_batch_free(GdiCache* cache, HDC dc)
{
    if (cache->batch_points && cache->batch_counts)
        gdi_batch_flush(cache, dc);
    std::free(cache->batch_points);
    std::free(cache->batch_counts);
    cache->batch_points = nullptr;
    cache->batch_counts = nullptr;
    cache->batch_n_points = 0;
    cache->batch_n_lines = 0;
}

int gdi_points_reserve(GdiCache* cache, int count)
{
    if (count <= cache->points_cap)
        return 1;
    auto* grown = static_cast<POINT*>(std::realloc(cache->points, sizeof(POINT) * std::size_t(count)));
    if (!grown)
        return 0;
    cache->points = grown;
    cache->points_cap = count;
    return 1;
}

void gdi_points_free(GdiCache* cache)
{
    std::free(cache->points);
    cache->points = nullptr;
    cache->points_cap = 0;
}

HPEN gdi_palette_pen(GdiCache* cache, int index)
{
    if (index < 0 || index > 15)
        index = 0;
    if (!cache->palette_pens) {
        cache->palette_pens = static_cast<HPEN*>(std::calloc(16, sizeof(HPEN)));
        if (!cache->palette_pens)
            return HPEN{};
    }
    if (!cache->palette_pens[index])
        cache->palette_pens[index] = CreatePen(int(PS_SOLID), 1, clr_palette_color(index));
    return cache->palette_pens[index];
}

HBRUSH gdi_palette_brush(GdiCache* cache, int index)
{
    if (index < 0 || index > 15)
        index = 0;
    if (!cache->palette_brushes) {
        cache->palette_brushes = static_cast<HBRUSH*>(std::calloc(16, sizeof(HBRUSH)));
        if (!cache->palette_brushes)
            return HBRUSH{};
    }
    if (!cache->palette_brushes[index])
        cache->palette_brushes[index] = CreateSolidBrush(clr_palette_color(index));
    return cache->palette_brushes[index];
}

HPEN gdi_wide_pen(GdiCache* cache, int width, COLORREF colour)
{
    for (WidePenNode* n = cache->wide_pens; n; n = n->next)
        if (n->colour == colour && n->width == width)
            return n->pen;
    if (cache->wide_pen_count < kWidePenMax) {
        HPEN pen = CreatePen(int(PS_SOLID), width, colour);
        auto* node = pen ? new (std::nothrow) WidePenNode : nullptr;
        if (node) {
            *node = WidePenNode{cache->wide_pens, colour, width, pen};
            cache->wide_pens = node;
            ++cache->wide_pen_count;
            return pen;
        }
        if (pen)
            DeleteObject(pen);
        if (!cache->wide_pens)
            return HPEN{};
    }
    // The head is remade. A head pen selected into the device would be
    // deleted while in use: the current pen is reselected by its next user.
    WidePenNode* head = cache->wide_pens;
    if (head->pen == cache->current_pen)
        cache->current_pen = HPEN{};
    if (head->pen)
        DeleteObject(head->pen);
    head->pen = CreatePen(int(PS_SOLID), width, colour);
    head->colour = colour;
    head->width = width;
    return head->pen;
}

void gdi_wide_pens_free(GdiCache* cache, HDC dc)
{
    gdi_batch_flush(cache, dc);
    while (cache->wide_pens) {
        WidePenNode* n = cache->wide_pens;
        cache->wide_pens = n->next;
        if (n->pen && n->pen == cache->current_pen) {
            SelectObject(dc, GetStockObject(BLACK_PEN));
            cache->current_pen = HPEN{};
        }
        if (n->pen)
            DeleteObject(n->pen);
        delete n;
    }
    cache->wide_pen_count = 0;
}

void gdi_cache_release(GdiCache* cache, HDC dc)
{
    gdi_batch_free(cache, dc);
    gdi_points_free(cache);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    cache->current_pen = HPEN{};
    if (cache->palette_pens) {
        for (int i = 0; i < 16; ++i)
            if (cache->palette_pens[i])
                DeleteObject(cache->palette_pens[i]);
        std::free(cache->palette_pens);
        cache->palette_pens = nullptr;
    }
    if (cache->palette_brushes) {
        for (int i = 0; i < 16; ++i)
            if (cache->palette_brushes[i])
                DeleteObject(cache->palette_brushes[i]);
        std::free(cache->palette_brushes);
        cache->palette_brushes = nullptr;
    }
    while (cache->wide_pens) {
        WidePenNode* n = cache->wide_pens;
        cache->wide_pens = n->next;
        if (n->pen)
            DeleteObject(n->pen);
        delete n;
    }
    cache->wide_pen_count = 0;
    if (cache->custom_pen)
        DeleteObject(cache->custom_pen);
    if (cache->custom_brush)
        DeleteObject(cache->custom_brush);
    cache->custom_pen = HPEN{};
    cache->custom_brush = HBRUSH{};
}

void draw_select_palette(int index, DrawCtx* ctx)
{
    if (ctx->fixed_colours)
        return;
    gdi_batch_flush(ctx->cache, ctx->dc);
    HPEN pen = gdi_palette_pen(ctx->cache, index);
    if (pen)
        gdi_select_pen(ctx->cache, ctx->dc, pen);
    if (ctx->fill_mode == 1) {
        HBRUSH brush = gdi_palette_brush(ctx->cache, index);
        if (brush)
            SelectObject(ctx->dc, brush);
    }
}

void draw_select_rgb(DrawCtx* ctx)
{
    if (ctx->fixed_colours)
        return;
    const COLORREF c = ctx->clear_pen_colour;
    ctx->flash_pen_colour = ctx->flash_brush_colour = c;
    ctx->draw_pen_colour = ctx->draw_brush_colour = c;
    for (int i = 0; i < 16; ++i) {
        if (clr_palette_color(i) == c) {
            draw_select_palette(i, ctx);
            return;
        }
    }
    GdiCache* cache = ctx->cache;
    gdi_batch_flush(cache, ctx->dc);
    // Each colour outside the palette gets a pen and brush of its own: the
    // custom pair is remade when the colour differs from the one it was made in.
    LOGPEN lp{};
    if (cache->custom_pen && (GetObject(cache->custom_pen, int(sizeof lp), &lp) == 0 || lp.lopnColor != c)) {
        if (cache->current_pen == cache->custom_pen) {
            SelectObject(ctx->dc, GetStockObject(BLACK_PEN));
            cache->current_pen = HPEN{};
        }
        DeleteObject(cache->custom_pen);
        cache->custom_pen = HPEN{};
    }
    if (!cache->custom_pen)
        cache->custom_pen = CreatePen(int(PS_SOLID), 1, c);
    if (cache->custom_pen)
        gdi_select_pen(cache, ctx->dc, cache->custom_pen);
    if (ctx->fill_mode == 1) {
        LOGBRUSH lb{};
        if (cache->custom_brush &&
            (GetObject(cache->custom_brush, int(sizeof lb), &lb) == 0 || lb.lbColor != c)) {
            SelectObject(ctx->dc, GetStockObject(NULL_BRUSH));
            DeleteObject(cache->custom_brush);
            cache->custom_brush = HBRUSH{};
        }
        if (!cache->custom_brush)
            cache->custom_brush = CreateSolidBrush(c);
        if (cache->custom_brush)
            SelectObject(ctx->dc, cache->custom_brush);
    }
}

COLORREF draw_contrast_colour(AppState* app, DrawCtx* ctx)
{
    const COLORREF c = ctx->draw_pen_colour;
    if (app && app->window && c == app->window->background)
        return c;
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    BYTE nr = r <= 100 ? 255 : 0, ng = g <= 100 ? 255 : 0, nb = b <= 100 ? 255 : 0;
    if (r > 100 && g > 100 && b > 100) {
        if (g < r && g < b)
            ng = 255;
        else if (b < r && b < g)
            nb = 255;
        else
            nr = 255;
    }
    return RGB(nr, ng, nb);
}

namespace {

LayerRec* gdic_colour_layer(AppState* app, LayerRec* layer, const DrawCtx* ctx)
{
    if (ctx->cap_editor && app) {
        LayerRec* first = lyr_first(app->current_list);
        if (first)
            return first;
    }
    return layer;
}

}  // namespace

void draw_use_flash_colour(AppState* app, LayerRec* layer, DrawCtx* ctx)
{
    if (ctx->fixed_colours)
        return;
    layer = gdic_colour_layer(app, layer, ctx);
    const int index = layer ? lyr_flash_color(layer) : 0;
    draw_select_palette(index, ctx);
    ctx->flash_pen_colour = ctx->flash_brush_colour = clr_palette_color(index);
}

void draw_use_draw_colour(AppState* app, LayerRec* layer, DrawCtx* ctx)
{
    if (ctx->fixed_colours)
        return;
    layer = gdic_colour_layer(app, layer, ctx);
    const int index = layer ? lyr_draw_color(layer) : 0;
    draw_select_palette(index, ctx);
    ctx->draw_pen_colour = ctx->draw_brush_colour = clr_palette_color(index);
}

void draw_use_nc_draw_colour(AppState* app, LayerRec* layer, NcTool* tool, DrawCtx* ctx)
{
    if (ctx->fixed_colours)
        return;
    if (!ctx->nc_editor) {
        draw_use_draw_colour(app, layer, ctx);
        return;
    }
    const int index = std::clamp(nc_tool_colour_index(tool), 0, 15);
    draw_select_palette(index, ctx);
    ctx->draw_pen_colour = ctx->draw_brush_colour = clr_palette_color(index);
    ctx->flash_pen_colour = ctx->flash_brush_colour = ctx->draw_pen_colour;
}

void draw_use_nc_colour(AppState* app, LayerRec* layer, NcTool* tool, DrawCtx* ctx)
{
    if (ctx->fixed_colours)
        return;
    if (ctx->nc_editor)
        draw_use_nc_draw_colour(app, layer, tool, ctx);
    else if (nc_tool_type(tool) == 2)
        draw_use_draw_colour(app, layer, ctx);
    else
        draw_use_flash_colour(app, layer, ctx);
}
