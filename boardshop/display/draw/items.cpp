// Drawn items in the view: design items, items placed by a component or
// symbol, and item lists translated to a point (aperture outlines, custom
// geometry), dispatched on the item kind and on how the item is stroked.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "aperture/aperture.h"
#include "display/draw/poly_fill.h"
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

using namespace plat;

namespace {

// aperture shape types drawn as rectangular tools
constexpr int kItemsSquare = 2;
constexpr int kItemsRectangle = 3;

std::int32_t items_clamp32(std::int64_t v)
{
    return std::int32_t(std::clamp<std::int64_t>(v, -2147483647, 2147483647));
}

bool items_box_meets_view(const Box& b, const DrawCtx* ctx)
{
    return draw_box_visible(b.minx, b.maxy, b.maxx, b.miny, ctx);
}

bool items_box_inside_view(const Box& b, const DrawCtx* ctx)
{
    const std::int32_t* v = ctx->view_box;
    return b.minx >= v[0] && b.maxx <= v[2] && b.miny >= v[3] && b.maxy <= v[1];
}

// a scratch copy of a vertex list moved by (dx, dy) and the placement
ListHead* items_moved_vertices(ListHead* vertices, std::int32_t dx, std::int32_t dy, const Placement* p)
{
    ListHead* out = vtx_list_new_scratch();
    if (!out)
        return nullptr;
    for (VertexNode* v = vtx_first(vertices); v; v = vtx_next(v)) {
        std::int32_t x = items_clamp32(std::int64_t(v->x) + dx), y = items_clamp32(std::int64_t(v->y) + dy);
        placement_apply(p, &x, &y);
        vtx_append_scratch(out, x, y, v->type);
    }
    return out;
}

// one ring as device ellipses of the hollow brush
void items_ring_px(std::int32_t w, std::int32_t cx, std::int32_t cy, std::int32_t r, DrawCtx* ctx)
{
    const ViewXform* t = ctx->xform;
    const int wp = xform_scale_width(w, t->scale_y);
    std::int32_t x = cx, y = cy;
    draw_place_point(t, &x, &y);
    POINT c{};
    draw_xform_point(x, y, &c.x, &c.y, t);
    const std::int32_t rp = xform_scale_clamp(r, t->scale_y);
    gdi_batch_flush(ctx->cache, ctx->dc);
    HGDIOBJ old_brush = SelectObject(ctx->dc, GetStockObject(HOLLOW_BRUSH));
    const auto ellipse = [&](std::int32_t rr) {
        Ellipse(ctx->dc, dev_add_clamp(c.x, -rr), dev_add_clamp(c.y, -rr), dev_add_clamp(dev_add_clamp(c.x, rr), 1),
                dev_add_clamp(dev_add_clamp(c.y, rr), 1));
    };
    if (ctx->fill_mode == 2 && wp >= 3) {
        int half = 0, other = 0;
        draw_px_split(wp, &half, &other);
        ellipse(std::max(0, rp - half));
        ellipse(dev_add_clamp(rp, other));
    } else if (ctx->fill_mode == 1 && wp >= 3) {
        HPEN pen = gdi_wide_pen(ctx->cache, wp, ctx->draw_pen_colour);
        HGDIOBJ old = pen ? SelectObject(ctx->dc, pen) : nullptr;
        ellipse(rp);
        if (pen)
            SelectObject(ctx->dc, old);
    } else {
        ellipse(rp);
    }
    SelectObject(ctx->dc, old_brush);
    ctx->drawn = 1;
}

// a ring larger than the view as polylines of its circles
void items_ring_poly(AppState* app, std::int32_t w, std::int32_t cx, std::int32_t cy, std::int32_t r, DrawCtx* ctx)
{
    const int wp = xform_scale_width(w, ctx->xform->scale_y);
    const auto circle = [&](std::int64_t diameter, int pen_w) {
        ListHead* pts = vtx_list_new_scratch();
        if (!pts)
            return;
        draw_circle_points(cx, cy, items_clamp32(diameter), double(std::max(ctx->chord_tol, 1)), pts);
        DrawRuns runs;
        if (draw_vertices_clipped(pts, w, &runs, ctx) == 7) {
            int at = 0;
            for (int n : runs.counts) {
                draw_stroke(app, ctx->cache->points + at, n, pen_w, 1, 1, ctx);
                at += n;
            }
        }
        vtx_list_free_scratch(pts, 1);
    };
    if (ctx->fill_mode == 2 && wp >= 3) {
        circle(2 * std::int64_t(r) - w, 1);
        circle(2 * std::int64_t(r) + w, 1);
    } else {
        circle(2 * std::int64_t(r), ctx->fill_mode == 1 && wp >= 3 ? wp : 1);
    }
}

// a text item stroked through its font into a temporary item list; null
// when the text, its style or its font's glyphs are missing
ListHead* items_text_strokes(AppState* app, Item* it)
{
    if (!app || !it)
        return nullptr;
    TextStyle* style = itm_text_style(it);
    if (!style || !font_load_glyphs(app, style->font))
        return nullptr;
    const DrawAttr a{it->layer, it->aperture, it->flags, it->width};
    DbPoint start{}, pen{};
    return txt_stroke_item(app, &a, it, &start, &pen, 1);
}

}  // namespace

void draw_text_view(AppState* app, Item* it, DrawCtx* ctx, FlashImage* table)
{
    ListHead* strokes = items_text_strokes(app, it);
    if (!strokes)
        return;
    for (Item* s = static_cast<Item*>(strokes->first); s && !ctx->aborted; s = s->next)
        draw_item_view(app, s, ctx, table);
    txt_strokes_free(app, strokes);
}

void draw_placed_text(AppState* app, const Placement* p, Item* it, FlashImage* table, DrawCtx* ctx)
{
    ListHead* strokes = items_text_strokes(app, it);
    if (!strokes)
        return;
    for (Item* s = static_cast<Item*>(strokes->first); s && !ctx->aborted; s = s->next)
        draw_placed_item(app, p, s, table, ctx);
    txt_strokes_free(app, strokes);
}

int draw_circle_meets_box(std::int32_t x, std::int32_t y, std::int32_t r, const std::int32_t* box)
{
    const std::int64_t minx = box[0], maxy = box[1], maxx = box[2], miny = box[3];
    const bool in_x = x >= minx && x <= maxx, in_y = y >= miny && y <= maxy;
    if (in_x && in_y)
        return 1;
    if (in_x)
        return std::min(std::llabs(y - maxy), std::llabs(y - miny)) < r;
    if (in_y)
        return std::min(std::llabs(x - minx), std::llabs(x - maxx)) < r;
    const double cx = double(x < minx ? minx : maxx), cy = double(y < miny ? miny : maxy);
    const double d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
    return std::llround(d) < r;
}

void draw_circle_item(std::int32_t width, std::int32_t cx, std::int32_t cy, std::int32_t r, DrawCtx* ctx)
{
    if (ctx->cull) {
        std::int32_t x = cx, y = cy;
        draw_place_point(ctx->xform, &x, &y);
        if (!draw_circle_meets_box(x, y, items_clamp32(std::int64_t(r) + width), ctx->view_box)) {
            draw_count(ctx);
            return;
        }
    }
    if (std::int64_t(r) > std::int64_t(ctx->view_box[2]) - ctx->view_box[0])
        items_ring_poly(nullptr, width, cx, cy, r, ctx);
    else
        items_ring_px(width, cx, cy, r, ctx);
    draw_count(ctx);
}

void draw_item_list_offset(ListHead* items, std::int32_t dx, std::int32_t dy, int flag, DrawCtx* ctx)
{
    draw_placement_off(ctx);
    for (Item* it = items ? static_cast<Item*>(items->first) : nullptr; it && !ctx->aborted; it = it->next) {
        if (it->width < 0)
            continue;
        const int kind = it->kind & 0x3F;
        const std::int32_t w = it->width;
        const int wp = xform_scale_width(w, ctx->xform->scale_y);
        const bool clear = (it->flags & 0x02) != 0;
        HPEN clear_pen = nullptr;
        HBRUSH clear_brush = nullptr;
        HGDIOBJ old_pen = nullptr, old_brush = nullptr;
        if (clear && ctx->fill_mode == 1) {
            gdi_batch_flush(ctx->cache, ctx->dc);
            clear_pen = CreatePen(PS_SOLID, 1, ctx->clear_pen_colour);
            clear_brush = CreateSolidBrush(ctx->clear_brush_colour);
            if (clear_pen)
                old_pen = SelectObject(ctx->dc, clear_pen);
            if (clear_brush)
                old_brush = SelectObject(ctx->dc, clear_brush);
        }
        const COLORREF line_colour = clear && ctx->fill_mode == 1 ? ctx->clear_pen_colour : ctx->flash_pen_colour;
        switch (kind) {
        case kItemLine: {
            ListHead* moved = items_moved_vertices(it->u.line.vertices, dx, dy, nullptr);
            DrawRuns runs;
            if (moved && draw_vertices_clipped(moved, w, &runs, ctx) == 7) {
                int at = 0;
                for (int n : runs.counts) {
                    POINT* p = ctx->cache->points + at;
                    if (n >= 2) {
                        if (it->flags & 0x80) {
                            if (ctx->fill_mode == 1 && wp > 1) {
                                HPEN prev = ctx->cache->current_pen;
                                HPEN pen = gdi_wide_pen(ctx->cache, wp, line_colour);
                                if (pen)
                                    gdi_select_pen(ctx->cache, ctx->dc, pen);
                                gdi_batch_add(ctx->cache, ctx->dc, p, n);
                                if (prev)
                                    gdi_select_pen(ctx->cache, ctx->dc, prev);
                                else
                                    gdi_batch_flush(ctx->cache, ctx->dc);
                            } else if (ctx->fill_mode == 2 || flag) {
                                for (int i = 0; i + 1 < n; ++i)
                                    draw_round_seg_outline(&p[i], &p[i + 1], wp, ctx);
                            } else {
                                gdi_batch_add(ctx->cache, ctx->dc, p, n);
                            }
                        } else {
                            for (int i = 0; i + 1 < n; ++i)
                                draw_seg_px(&p[i], &p[i + 1], wp, 1, ctx);
                        }
                    }
                    at += n;
                }
                ctx->drawn = 1;
            }
            if (moved)
                vtx_list_free_scratch(moved, 1);
            break;
        }
        case kItemRect:
            draw_rect_item(items_clamp32(std::int64_t(it->u.rect.minx) + dx),
                           items_clamp32(std::int64_t(it->u.rect.maxy) + dy),
                           items_clamp32(std::int64_t(it->u.rect.maxx) + dx),
                           items_clamp32(std::int64_t(it->u.rect.miny) + dy), ctx);
            break;
        case kItemCircle: {
            const std::int32_t x = items_clamp32(std::int64_t(it->u.circle.cx) + dx);
            const std::int32_t y = items_clamp32(std::int64_t(it->u.circle.cy) + dy);
            if (ctx->cull && !draw_circle_meets_box(x, y, it->u.circle.r, ctx->view_box))
                break;
            draw_disc(x, y, items_clamp32(2 * std::int64_t(it->u.circle.r)), ctx);
            break;
        }
        case kItemArc: {
            const COLORREF saved = ctx->draw_pen_colour;
            ctx->draw_pen_colour = line_colour;
            const ItemArc& a = it->u.arc;
            draw_arc_item(w, items_clamp32(std::int64_t(a.cx) + dx), items_clamp32(std::int64_t(a.cy) + dy), a.r,
                          items_clamp32(std::int64_t(a.sx) + dx), items_clamp32(std::int64_t(a.sy) + dy),
                          items_clamp32(std::int64_t(a.ex) + dx), items_clamp32(std::int64_t(a.ey) + dy), ctx);
            ctx->draw_pen_colour = saved;
            break;
        }
        case kItemPoly:
            if (it->u.poly.subtype == 0 || it->u.poly.subtype == 2)
                draw_polygon_item(nullptr, it, dx, dy, ctx);
            break;
        default:
            break;
        }
        if (clear_pen || clear_brush) {
            gdi_batch_flush(ctx->cache, ctx->dc);
            if (clear_pen) {
                SelectObject(ctx->dc, old_pen);
                DeleteObject(clear_pen);
            }
            if (clear_brush) {
                SelectObject(ctx->dc, old_brush);
                DeleteObject(clear_brush);
            }
        }
    }
    draw_placement_on(ctx);
}

namespace {

// a line of a rectangular tool w x h, its vertices moved by the placement
// (none: as stored)
void items_rect_tool_line(AppState* app, ListHead* vertices, const Placement* placement, std::int32_t w,
                          std::int32_t h, DrawCtx* ctx)
{
    if (vtx_count(vertices) < 2)
        return;
    ListHead* moved = items_moved_vertices(vertices, 0, 0, placement);
    if (!moved)
        return;
    const int wp = xform_scale_width(w, ctx->xform->scale_x), hp = xform_scale_width(h, ctx->xform->scale_y);
    if (wp <= 1 && hp <= 1) {
        DrawRuns runs;
        if (draw_vertices_clipped(moved, w, &runs, ctx) == 7) {
            int at = 0;
            for (int n : runs.counts) {
                draw_stroke(app, ctx->cache->points + at, n, 1, 1, 1, ctx);
                at += n;
            }
        }
        vtx_list_free_scratch(moved, 1);
        return;
    }
    VertexNode* prev = nullptr;
    for (VertexNode* v = vtx_first(moved); v && !ctx->aborted; v = vtx_next(v)) {
        if (prev) {
            ListHead* hull = geo_segment_rect_outline(prev->x, prev->y, v->x, v->y, w, h);
            if (hull) {
                std::vector<POINT> pts;
                if (draw_ring_points(hull, 0, 0, nullptr, w, &pts, ctx) == 7) {
                    const int count = int(pts.size());
                    draw_fill_rings_count(app, pts.data(), &count, 1, ctx);
                }
                vtx_list_free(hull, 1);
            }
        }
        prev = v;
    }
    ctx->drawn = 1;
    vtx_list_free_scratch(moved, 1);
}

}  // namespace

void draw_rect_tool_line(AppState* app, ListHead* vertices, std::int32_t w, std::int32_t h, DrawCtx* ctx)
{
    items_rect_tool_line(app, vertices, nullptr, w, h, ctx);
}

void draw_placed_rect_tool_line(AppState* app, const Placement* placement, ListHead* vertices, std::int32_t w,
                                std::int32_t h, DrawCtx* ctx)
{
    items_rect_tool_line(app, vertices, placement, w, h, ctx);
}

void draw_item_view(AppState* app, Item* it, DrawCtx* ctx, FlashImage* table)
{
    FlashImage* image = it->width < 0 ? flash_image_find(table, it->aperture) : nullptr;
    const std::int32_t width = it->width >= 0 ? it->width : (image ? image->line_width : 0);
    Box box = itm_box(it);
    const std::int32_t g = width / 2 + 1;
    box = Box{items_clamp32(std::int64_t(box.minx) - g), items_clamp32(std::int64_t(box.maxy) + g),
              items_clamp32(std::int64_t(box.maxx) + g), items_clamp32(std::int64_t(box.miny) - g)};
    const std::int32_t saved_cull = ctx->cull;
    if (ctx->step_state && ctx->step_state->words[0] == 1 && ctx->cull && !ctx->xform->placement_on) {
        if (!items_box_meets_view(box, ctx))
            return;
        if (items_box_inside_view(box, ctx))
            ctx->cull = 0;
    }
    const int kind = it->width >= 0 ? 29 : (image && image->aperture ? apt_type(image->aperture) : 1);
    switch (it->kind & 0x3F) {
    case kItemLine:
        if ((kind == kItemsSquare || kind == kItemsRectangle) && ctx->fill_mode != 0 && image && image->aperture) {
            Box ab{};
            apt_extent_box(image->aperture, &ab);
            draw_rect_tool_line(app, it->u.line.vertices, image->line_width,
                                items_clamp32(std::int64_t(ab.maxy) - ab.miny), ctx);
        } else {
            const DrawAttr a{it->layer, it->aperture, it->flags, it->width};
            draw_line_attr(app, &a, it->u.line.vertices, ctx, table, 0);
        }
        break;
    case kItemRect:
        draw_rect_item(it->u.rect.minx, it->u.rect.maxy, it->u.rect.maxx, it->u.rect.miny, ctx);
        break;
    case kItemCircle:
        if (ctx->cap_editor && it->width >= 0)
            draw_disc_culled(it->u.circle.cx, it->u.circle.cy, items_clamp32(2 * std::int64_t(it->u.circle.r)), ctx);
        else
            draw_circle_item(width, it->u.circle.cx, it->u.circle.cy, it->u.circle.r, ctx);
        break;
    case kItemArc: {
        const ItemArc& a = it->u.arc;
        draw_arc_item(width, a.cx, a.cy, a.r, a.sx, a.sy, a.ex, a.ey, ctx);
        break;
    }
    case kItemPoly:
        draw_polygon_view(app, it, ctx, table);
        break;
    case kItemText:
        draw_text_view(app, it, ctx, table);
        break;
    default:
        break;
    }
    ctx->cull = saved_cull;
}

void draw_placed_item(AppState* app, const Placement* p, Item* it, FlashImage* table, DrawCtx* ctx)
{
    Box box = itm_box(it);
    std::int32_t x1 = box.minx, y1 = box.maxy, x2 = box.maxx, y2 = box.miny;
    placement_apply(p, &x1, &y1);
    placement_apply(p, &x2, &y2);
    box = Box{std::min(x1, x2), std::max(y1, y2), std::max(x1, x2), std::min(y1, y2)};
    FlashImage* image = it->width < 0 ? flash_image_find(table, it->aperture) : nullptr;
    Aperture* ap = image ? image->aperture : nullptr;
    const std::int32_t width = it->width >= 0 ? it->width : apt_size_x(ap);
    const std::int32_t g = width / 2 + 1;
    box = Box{items_clamp32(std::int64_t(box.minx) - g), items_clamp32(std::int64_t(box.maxy) + g),
              items_clamp32(std::int64_t(box.maxx) + g), items_clamp32(std::int64_t(box.miny) - g)};
    if (ctx->cull && !ctx->xform->placement_on && !items_box_meets_view(box, ctx))
        return;
    const int kind = it->width >= 0 ? 29 : (ap ? apt_type(ap) : 1);
    switch (it->kind & 0x3F) {
    case kItemLine:
        if ((kind == kItemsSquare || kind == kItemsRectangle) && ctx->fill_mode != 0 && ap) {
            Box ab{};
            apt_extent_box(ap, &ab);
            draw_placed_rect_tool_line(app, p, it->u.line.vertices, apt_size_x(ap),
                                items_clamp32(std::int64_t(ab.maxy) - ab.miny), ctx);
        } else {
            ListHead* moved = items_moved_vertices(it->u.line.vertices, 0, 0, p);
            if (moved) {
                const DrawAttr a{it->layer, it->aperture, it->flags, it->width};
                draw_line_attr(app, &a, moved, ctx, table, 0);
                vtx_list_free_scratch(moved, 1);
            }
        }
        break;
    case kItemRect: {
        std::int32_t ax = it->u.rect.minx, ay = it->u.rect.maxy, bx = it->u.rect.maxx, by = it->u.rect.miny;
        placement_apply(p, &ax, &ay);
        placement_apply(p, &bx, &by);
        draw_rect_item(ax, ay, bx, by, ctx);
        break;
    }
    case kItemCircle: {
        std::int32_t cx = it->u.circle.cx, cy = it->u.circle.cy;
        placement_apply(p, &cx, &cy);
        draw_circle_item(width, cx, cy, it->u.circle.r, ctx);
        break;
    }
    case kItemArc: {
        const ItemArc& a = it->u.arc;
        std::int32_t cx = a.cx, cy = a.cy, sx = a.sx, sy = a.sy, ex = a.ex, ey = a.ey;
        placement_apply(p, &cx, &cy);
        placement_apply(p, &sx, &sy);
        placement_apply(p, &ex, &ey);
        // a mirror turns the sweep round: start and end change places
        if (p && p->mirror != 0) {
            std::swap(sx, ex);
            std::swap(sy, ey);
        }
        draw_arc_item(width, cx, cy, a.r, sx, sy, ex, ey, ctx);
        break;
    }
    case kItemPoly:
        draw_polygon_placed(app, p, it, ctx, table);
        break;
    case kItemText:
        draw_placed_text(app, p, it, table, ctx);
        break;
    default:
        break;
    }
}
