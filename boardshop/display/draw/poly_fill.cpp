// Polygon items with voids: one PolyPolygon when the device takes it, a
// one-bit mask bitmap when the polygon is too complex, trapezoids when no
// mask can be made, and outlines in the fill modes that do not fill.
#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "display/draw/poly_fill.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "tools/tools.h"

using namespace plat;

namespace {

// One PolyPolygon call of the 16-bit family, and a masked group of voids.
constexpr int kPfillMaxPoints = 16383;
// rings of one PolyPolygon before the mask method is taken
constexpr int kPfillMaxRings = 25;

std::int32_t pfill_clamp32(std::int64_t v)
{
    return std::int32_t(std::clamp<std::int64_t>(v, -2147483647, 2147483647));
}

ListHead* pfill_ring_list(Item* poly)
{
    return poly ? poly->u.poly.vertices : nullptr;
}

}  // namespace

void polygon_stats(Item* poly, int* rings, int* total, int* largest)
{
    *rings = 0;
    *total = 0;
    *largest = 0;
    const int n = std::max(0, vtx_count(pfill_ring_list(poly)));
    if (n == 0)
        return;
    *rings = 1;
    *total = n;
    *largest = n;
    ListHead* voids = poly->u.poly.voids;
    for (Item* v = voids ? static_cast<Item*>(voids->first) : nullptr; v; v = v->next) {
        const int k = std::max(0, vtx_count(pfill_ring_list(v)));
        ++*rings;
        *total += k;
        *largest = std::max(*largest, k);
    }
}

int draw_ring_transform(const POINT* points, int count)
{
    if (count < 3)
        return 8;
    std::int32_t lx = points[0].x, hx = lx, ly = points[0].y, hy = ly;
    for (int i = 1; i < count; ++i) {
        lx = std::min(lx, points[i].x);
        hx = std::max(hx, points[i].x);
        ly = std::min(ly, points[i].y);
        hy = std::max(hy, points[i].y);
    }
    if (hx == lx || hy == ly || (std::int64_t(hx) - lx <= 1 && std::int64_t(hy) - ly <= 1))
        return 8;
    return 7;
}

int draw_ring_points(ListHead* ring, std::int32_t dx, std::int32_t dy, const Placement* placement, std::int32_t grow,
                     std::vector<POINT>* out, DrawCtx* ctx)
{
    const int n = vtx_count(ring);
    if (n <= 0)
        return 8;
    ListHead* moved = vtx_list_new_scratch();
    if (!moved)
        return 8;
    for (VertexNode* v = vtx_first(ring); v; v = vtx_next(v)) {
        std::int32_t x = pfill_clamp32(std::int64_t(v->x) + dx), y = pfill_clamp32(std::int64_t(v->y) + dy);
        placement_apply(placement, &x, &y);
        vtx_append_scratch(moved, x, y, 1);
    }
    const bool clip = ctx->cull && ctx->step_state && ctx->step_state->words[0];
    ListHead* use = moved;
    ListHead* clipped = nullptr;
    if (clip) {
        const std::int32_t* vb = ctx->view_box;
        const std::int64_t m = draw_clip_margin(ctx, grow);
        const Box box{pfill_clamp32(vb[0] - m), pfill_clamp32(vb[1] + m), pfill_clamp32(vb[2] + m),
                      pfill_clamp32(vb[3] - m)};
        // apply the context placement first so the clip sees placed points
        for (VertexNode* v = vtx_first(moved); v; v = vtx_next(v))
            draw_place_point(ctx->xform, &v->x, &v->y);
        clipped = geo_clip_polygon(moved, &box);
        if (!clipped) {
            vtx_list_free_scratch(moved, 1);
            return 8;
        }
        use = clipped;
    }
    const std::size_t start = out->size();
    for (VertexNode* v = vtx_first(use); v; v = vtx_next(v)) {
        std::int32_t x = v->x, y = v->y;
        if (!clip)
            draw_place_point(ctx->xform, &x, &y);
        POINT p{};
        draw_xform_point(x, y, &p.x, &p.y, ctx->xform);
        if (out->size() > start && out->back().x == p.x && out->back().y == p.y)
            continue;
        out->push_back(p);
    }
    if (clipped)
        vtx_list_free(clipped, 1);
    vtx_list_free_scratch(moved, 1);
    const int got = int(out->size() - start);
    if (draw_ring_transform(out->data() + start, got) == 8) {
        out->resize(start);
        return 8;
    }
    return 7;
}

namespace {

void pfill_outline_rings(AppState* app, const POINT* points, const int* counts, int rings, DrawCtx* ctx)
{
    int at = 0;
    for (int i = 0; i < rings && !ctx->aborted; ++i) {
        std::vector<POINT> closed(points + at, points + at + counts[i]);
        if (!closed.empty())
            closed.push_back(closed.front());
        gdi_batch_add(ctx->cache, ctx->dc, closed.data(), int(closed.size()));
        at += counts[i];
        draw_poll(app, ctx);
    }
    ctx->drawn = 1;
}

bool pfill_mask(AppState* app, const POINT* points, const int* counts, int rings, DrawCtx* ctx)
{
    if (!draw_ctx_mem_dc(ctx))
        return false;
    if (!ctx->mask_bitmap)
        ctx->mask_bitmap = CreateBitmap(ctx->mask_w, ctx->mask_h, 1, 1, nullptr);
    if (!ctx->mask_bitmap)
        return false;
    gdi_batch_flush(ctx->cache, ctx->dc);
    DrawCtxSave* save = draw_ctx_push(ctx);
    if (!save)
        return true;  // not drawn at all
    ctx->flash_pen_colour = ctx->flash_brush_colour = 0xFFFFFF;
    ctx->draw_pen_colour = ctx->draw_brush_colour = 0xFFFFFF;
    ctx->clear_pen_colour = ctx->clear_brush_colour = 0;
    ctx->dc = ctx->mem_dc;
    HGDIOBJ old_bm = SelectObject(ctx->dc, ctx->mask_bitmap);
    if (!ctx->mem_dc_saved)
        ctx->mem_dc_saved = old_bm;
    HGDIOBJ old_pen = SelectObject(ctx->dc, GetStockObject(BLACK_PEN));
    HGDIOBJ old_brush = SelectObject(ctx->dc, GetStockObject(BLACK_BRUSH));
    const int old_rop = SetROP2(ctx->dc, R2_COPYPEN);
    Rectangle(ctx->dc, 0, 0, ctx->mask_w, ctx->mask_h);
    SelectObject(ctx->dc, GetStockObject(WHITE_PEN));
    SelectObject(ctx->dc, GetStockObject(ctx->fill_mode == 1 ? WHITE_BRUSH : HOLLOW_BRUSH));
    Polygon(ctx->dc, points, counts[0]);
    SelectObject(ctx->dc, GetStockObject(BLACK_PEN));
    SelectObject(ctx->dc, GetStockObject(ctx->fill_mode == 1 ? BLACK_BRUSH : HOLLOW_BRUSH));
    int at = counts[0];
    int i = 1;
    while (i < rings && !ctx->aborted) {
        const int first = i;
        int group_points = counts[i];
        ++i;
        while (i < rings && i - first < kPfillMaxRings - 1 && group_points + counts[i] < kPfillMaxPoints) {
            group_points += counts[i];
            ++i;
        }
        PolyPolygon(ctx->dc, points + at, counts + first, i - first);
        at += group_points;
        draw_poll(app, ctx);
    }
    SetROP2(ctx->dc, old_rop);
    SelectObject(ctx->dc, old_brush);
    SelectObject(ctx->dc, old_pen);
    draw_ctx_pop(save, ctx);
    BitBlt(ctx->dc, 0, 0, ctx->mask_w, ctx->mask_h, ctx->mem_dc, 0, 0, ctx->mask_rop);
    ctx->drawn = 1;
    return true;
}

}  // namespace

void draw_fill_rings(AppState* app, const POINT* points, const int* counts, int rings, int total, DrawCtx* ctx)
{
    if (rings <= 0 || total <= 0)
        return;
    gdi_batch_flush(ctx->cache, ctx->dc);
    const bool one_call = (total < kPfillMaxPoints && (rings < kPfillMaxRings || !ctx->mask_fill)) ||
                          (total >= kPfillMaxPoints && ctx->wide_coords && !ctx->mask_fill);
    if (one_call && PolyPolygon(ctx->dc, points, counts, rings)) {
        ctx->drawn = 1;
        return;
    }
    if (!ctx->aborted && ctx->mask_fill && pfill_mask(app, points, counts, rings, ctx))
        return;
    if (ctx->quad_fallback) {
        GeoTrapezoids* t = geo_trapezoids(points, counts, rings, total);
        if (t) {
            for (int i = 0; i < t->count; ++i)
                Polygon(ctx->dc, t->corners + 4 * i, 4);
            geo_trapezoids_free(t);
            ctx->drawn = 1;
            return;
        }
    }
    pfill_outline_rings(app, points, counts, rings, ctx);
}

void draw_fill_rings_count(AppState* app, const POINT* points, const int* counts, int rings, DrawCtx* ctx)
{
    int total = 0;
    for (int i = 0; i < rings; ++i)
        total += counts[i];
    draw_fill_rings(app, points, counts, rings, total, ctx);
    draw_count(ctx);
}

namespace {

// the rings of a polygon as device points, voids that vanish dropped
bool pfill_collect(AppState* app, Item* poly, std::int32_t dx, std::int32_t dy, const Placement* placement,
                   std::int32_t grow, std::vector<POINT>* pts, std::vector<int>* counts, DrawCtx* ctx)
{
    if (draw_ring_points(pfill_ring_list(poly), dx, dy, placement, grow, pts, ctx) == 8)
        return false;
    counts->push_back(int(pts->size()));
    ListHead* voids = poly->u.poly.voids;
    for (Item* v = voids ? static_cast<Item*>(voids->first) : nullptr; v; v = v->next) {
        const std::size_t before = pts->size();
        if (draw_ring_points(pfill_ring_list(v), dx, dy, placement, grow, pts, ctx) == 7)
            counts->push_back(int(pts->size() - before));
        draw_poll(app, ctx);
        if (ctx->aborted)
            return false;
    }
    return true;
}

// the polygon's boundary and voids translated (and placed), each clipped with
// the grow distance and stroked as a one-pixel line
void draw_polygon_outline(AppState* app, Item* poly, std::int32_t dx, std::int32_t dy, const Placement* placement,
                          std::int32_t grow, DrawCtx* ctx)
{
    std::vector<Item*> rings{poly};
    ListHead* voids = poly->u.poly.voids;
    for (Item* v = voids ? static_cast<Item*>(voids->first) : nullptr; v; v = v->next)
        rings.push_back(v);
    for (Item* r : rings) {
        if (ctx->aborted)
            break;
        std::vector<POINT> pts;
        if (draw_ring_points(pfill_ring_list(r), dx, dy, placement, grow, &pts, ctx) == 7) {
            pts.push_back(pts.front());
            draw_stroke(app, pts.data(), int(pts.size()), 1, 29, 1, ctx);
        }
    }
}

}  // namespace

void draw_polygon_item(AppState* app, Item* poly, std::int32_t dx, std::int32_t dy, DrawCtx* ctx)
{
    draw_polygon_fill_placed(app, poly, dx, dy, nullptr, 10, ctx);
}

void draw_polygon_fill_placed(AppState* app, Item* poly, std::int32_t dx, std::int32_t dy, const Placement* placement,
                              std::int32_t grow, DrawCtx* ctx)
{
    const int fill_type = poly->u.poly.subtype;
    if (fill_type == 1)
        return;
    int rings = 0, total = 0, largest = 0;
    polygon_stats(poly, &rings, &total, &largest);
    if (rings == 0 || total == 0)
        return;
    const bool too_big = largest > kPfillMaxPoints && (!ctx->wide_coords || placement);
    if (ctx->fill_mode != 1 || fill_type == 2 || too_big) {
        draw_polygon_outline(app, poly, dx, dy, placement, grow, ctx);
        return;
    }
    std::vector<POINT> pts;
    std::vector<int> counts;
    pts.reserve(std::size_t(total) * 2);
    if (!pfill_collect(app, poly, dx, dy, placement, grow, &pts, &counts, ctx))
        return;
    draw_fill_rings_count(app, pts.data(), counts.data(), int(counts.size()), ctx);
}

void draw_polygon_view(AppState* app, Item* poly, DrawCtx* ctx, FlashImage* table)
{
    if (poly->u.poly.subtype == 1) {
        ListHead* lines = poly->u.poly.fill_lines;
        for (Item* it = lines ? static_cast<Item*>(lines->first) : nullptr; it && !ctx->aborted; it = it->next) {
            const DrawAttr a{it->layer, it->aperture, it->flags, it->width};
            draw_line_attr(app, &a, it->u.line.vertices, ctx, table, 0);
        }
        draw_flash_brush_new(ctx, ctx->draw_brush_colour);
        ListHead* pads = poly->u.poly.fill_pads;
        for (PadNode* p = pads ? static_cast<PadNode*>(pads->first) : nullptr; p && !ctx->aborted; p = p->next)
            draw_flash_at(app, p->dcode, p->x, p->y, ctx, table);
        draw_flash_brush_free(ctx);
        return;
    }
    draw_polygon_fill_placed(app, poly, 0, 0, nullptr, 10, ctx);
}

void draw_polygon_placed(AppState* app, const Placement* placement, Item* poly, DrawCtx* ctx, FlashImage* table)
{
    if (poly->u.poly.subtype == 1) {
        ListHead* lines = poly->u.poly.fill_lines;
        for (Item* it = lines ? static_cast<Item*>(lines->first) : nullptr; it && !ctx->aborted; it = it->next)
            draw_placed_item(app, placement, it, table, ctx);
        draw_flash_brush_new(ctx, ctx->draw_brush_colour);
        ListHead* pads = poly->u.poly.fill_pads;
        for (PadNode* p = pads ? static_cast<PadNode*>(pads->first) : nullptr; p && !ctx->aborted; p = p->next)
            draw_dcode_flash_at(app, p->dcode, p->x, p->y, placement, ctx, table);
        draw_flash_brush_free(ctx);
        return;
    }
    draw_polygon_fill_placed(app, poly, 0, 0, placement, 10, ctx);
}
