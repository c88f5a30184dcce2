// A layer drawn into a bitmap: its solid polygons scanned once into span
// rows, then every flash (pads and the D-code fill pads of polygons) and
// every other item (lines swept by their aperture's stamp with a flash at
// each vertex, rectangles, circles and arcs, stroked text, the fill strokes
// of pattern-filled polygons), all dark.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "aperture/aperture.h"
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/poly.h"
#include "poly/raster_records.h"

namespace {

constexpr std::int32_t kRrdNullGrowth = 381000;  // a flash without an aperture reaches this far each way

bool rrd_meets(const RasterBitmap* b, std::int64_t minx, std::int64_t miny, std::int64_t maxx, std::int64_t maxy)
{
    return minx <= b->maxx && maxx >= b->minx && miny <= b->maxy && maxy >= b->miny;
}

// the aperture a walked item draws with: a round pen of its width, its
// D-code's aperture for a negative width, else none
Aperture* rrd_item_aperture(AppState* state, std::int32_t width, std::int32_t dcode)
{
    if (width > 0)
        return apt_temp_round(rst_temp_apertures(state), width);
    if (width < 0 && dcode != -1)
        return state && state->apertures ? apt_table_get(state->apertures, dcode) : nullptr;
    return nullptr;
}

// A line through its points: every segment swept, the aperture flashed at
// each segment's (clipped) start and at the last end.
int rrd_line(AppState* state, RasterBitmap* b, RasterStamp** cache, Aperture* a, const std::vector<DbPoint>& pts,
             int polarity)
{
    if (pts.empty() || !a)
        return kRstOk;
    if (pts.size() == 1)
        return rst_flash_in_window(state, b, cache, a, pts[0].x, pts[0].y, polarity);
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        DbPoint ends[2] = {pts[i], pts[i + 1]};
        if (rst_sweep_segment(state, b, cache, pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, a, polarity, ends) !=
            kRstOk)
            return kRstNoMemory;
        if (rst_flash_in_window(state, b, cache, a, ends[0].x, ends[0].y, polarity) != kRstOk)
            return kRstNoMemory;
        if (i + 2 == pts.size() && rst_flash_in_window(state, b, cache, a, ends[1].x, ends[1].y, polarity) != kRstOk)
            return kRstNoMemory;
    }
    return kRstOk;
}

std::vector<DbPoint> rrd_points(ListHead* vertices)
{
    std::vector<DbPoint> pts;
    for (VertexNode* v = vtx_first(vertices); v; v = vtx_next(v))
        pts.push_back(vtx_location(v));
    return pts;
}

// the strokes of a text: lines and arcs with the text's aperture, polygons scanned
int rrd_text(AppState* state, RasterBitmap* b, RasterStamp** cache, Item* it, Aperture* a, int polarity)
{
    TextStyle* style = itm_text_style(it);
    if (!state || !style || !font_load_glyphs(state, style->font))
        return kRstOk;
    const DrawAttr attr{it->layer, it->aperture, it->flags, it->width};
    DbPoint start{}, pen{};
    ListHead* strokes = txt_stroke_item(state, &attr, it, &start, &pen, 1);
    int r = kRstOk;
    for (Item* s = itm_first(strokes); s && r == kRstOk; s = itm_next(s)) {
        switch (itm_kind(s)) {
        case kItemLine:
            r = rrd_line(state, b, cache, a, rrd_points(s->u.line.vertices), polarity);
            break;
        case kItemArc:
            if (a)
                r = rst_draw_arc(state, b, cache, polarity, DbPoint{s->u.arc.sx, s->u.arc.sy},
                                 DbPoint{s->u.arc.ex, s->u.arc.ey}, DbPoint{s->u.arc.cx, s->u.arc.cy}, 0, 0, a);
            break;
        case kItemPoly:
            r = rst_scan_polygon(b, s->u.poly.vertices, s->u.poly.voids, 0, 0, polarity);
            break;
        default:
            break;
        }
    }
    if (strokes)
        txt_strokes_free(state, strokes);
    return r;
}

// one walked item; solid polygons are drawn from the pre-scan
int rrd_item(AppState* state, RasterBitmap* b, RasterStamp** cache, ItemWalk* walk, const WalkDesc& d,
             int polarity)
{
    Item* it = walk_items_current(walk);
    if (!it)
        return kRstOk;
    Box box{};
    walk_desc_extents(&box, state, &d);
    if (!rrd_meets(b, box.minx, box.miny, box.maxx, box.maxy))
        return kRstOk;
    Aperture* a = rrd_item_aperture(state, d.width, d.aperture);
    switch (d.kind & 0x3F) {
    case kItemLine: {
        std::vector<DbPoint> pts;
        WalkVertex v{};
        for (int s = walk_item_vertex_first(walk, &v); s == kWalkDelivered; s = walk_item_vertex_next(walk, &v))
            pts.push_back({v.x, v.y});
        return rrd_line(state, b, cache, a, pts, polarity);
    }
    case kItemRect: {
        const std::int64_t p = b->pixel;
        rst_rect(b, int(std::clamp<std::int64_t>(rst_rdiv(p, std::int64_t(d.rect.minx) - b->minx), -1, b->width)),
                 int(std::clamp<std::int64_t>(rst_rdiv(p, std::int64_t(d.rect.miny) - b->miny), -1, b->height)),
                 int(std::clamp<std::int64_t>(rst_rdiv(p, std::int64_t(d.rect.maxx) - b->minx), -1, b->width)),
                 int(std::clamp<std::int64_t>(rst_rdiv(p, std::int64_t(d.rect.maxy) - b->miny), -1, b->height)),
                 polarity);
        return kRstOk;
    }
    case kItemCircle:
        if (!a)
            return kRstOk;
        return rst_draw_arc(state, b, cache, polarity, DbPoint{d.centre.x + d.radius, d.centre.y + 1},
                            DbPoint{d.centre.x + d.radius, d.centre.y - 1}, d.centre, 0, 0, a);
    case kItemArc:
        if (!a)
            return kRstOk;
        return rst_draw_arc(state, b, cache, polarity, d.start, d.end, d.centre, 0, 0, a);
    case kItemText:
        return rrd_text(state, b, cache, it, a, polarity);
    case kItemPoly:
        if (d.subtype != 1)
            return kRstOk;
        // the fill strokes, each with its own width or D-code
        for (Item* s = itm_first(it->u.poly.fill_lines); s; s = itm_next(s))
            if (itm_kind(s) == kItemLine &&
                rrd_line(state, b, cache, rrd_item_aperture(state, s->width, s->aperture),
                         rrd_points(s->u.line.vertices), polarity) != kRstOk)
                return kRstNoMemory;
        return kRstOk;
    default:
        return kRstOk;
    }
}

}  // namespace

int rst_flash_in_window(AppState* state, RasterBitmap* b, RasterStamp** cache, Aperture* aperture, std::int32_t x,
                        std::int32_t y, int polarity)
{
    const std::int64_t gx = aperture ? apt_half_extent_width(aperture) : kRrdNullGrowth;
    const std::int64_t gy = aperture ? apt_half_extent_height(aperture) : kRrdNullGrowth;
    if (!rrd_meets(b, std::int64_t(x) - gx, std::int64_t(y) - gy, std::int64_t(x) + gx, std::int64_t(y) + gy))
        return kRstOk;
    return rst_flash(state, b, cache, x, y, aperture, polarity);
}

int rst_polys_draw(RasterBitmap* b, RasterPoly* list, int polarity)
{
    const std::int64_t p = b->pixel;
    for (RasterPoly* poly = list; poly; poly = poly->next) {
        if (!rrd_meets(b, poly->box.minx, poly->box.miny, poly->box.maxx, poly->box.maxy))
            continue;
        rst_rows_draw(b, poly->rows, poly->last_row, rst_rdiv(p, std::int64_t(poly->origin_x) - b->minx),
                      rst_rdiv(p, std::int64_t(poly->origin_y) - b->miny), polarity);
    }
    return kRstOk;
}

int rst_poly_prescan(AppState* state, LayerRec* layer, std::int32_t pixel, RasterPoly** out, long* count)
{
    *out = nullptr;
    *count = 0;
    ItemWalk* walk = nullptr;
    WalkDesc d{};
    RasterPoly** tail = out;
    int s = walk_items_first(state, layer, &walk, &d);
    for (; s == kWalkDelivered; s = walk_items_next(state, walk, &d)) {
        Item* it = walk_items_current(walk);
        if (!it || itm_kind(it) != kItemPoly || it->u.poly.subtype != 0)
            continue;
        RasterPoly* poly = rst_poly_make(it->u.poly.vertices, it->u.poly.voids, pixel);
        if (!poly) {
            walk_items_free(walk);
            rst_prescan_free(out);
            return kRstNoMemory;
        }
        *tail = poly;
        tail = &poly->next;
        ++*count;
    }
    if (s == kWalkNoMemory) {
        rst_prescan_free(out);
        return kRstNoMemory;
    }
    return kRstOk;
}

void rst_prescan_free(RasterPoly** list)
{
    if (!list)
        return;
    for (RasterPoly* p = *list; p;) {
        RasterPoly* next = p->next;
        rst_poly_free(p);
        p = next;
    }
    *list = nullptr;
}

int rst_draw_layer(AppState* state, RasterBitmap* b, LayerRec* layer, RasterStamp** cache, int polarity)
{
    int result = kRstOk;
    FlashAllWalk* flashes = nullptr;
    WalkFlash f{};
    int s = walk_flash_all_first(state, layer, &flashes, &f);
    for (; s == kWalkDelivered; s = walk_flash_all_next(state, flashes, &f)) {
        Aperture* a = state && state->apertures ? apt_table_get(state->apertures, f.aperture) : nullptr;
        if (rst_flash_in_window(state, b, cache, a, f.x, f.y, polarity) != kRstOk) {
            walk_flash_all_free(flashes);
            result = kRstNoMemory;
            break;
        }
    }
    if (s == kWalkNoMemory)
        result = kRstNoMemory;
    ItemWalk* walk = nullptr;
    WalkDesc d{};
    s = walk_items_first(state, layer, &walk, &d);
    for (; s == kWalkDelivered; s = walk_items_next(state, walk, &d))
        if (rrd_item(state, b, cache, walk, d, polarity) != kRstOk) {
            walk_items_free(walk);
            return kRstNoMemory;
        }
    return s == kWalkNoMemory ? kRstNoMemory : result;
}

int rst_render_layer(AppState* state, RasterBitmap* b, RasterStamp** cache, RasterPoly* prescan, LayerRec* layer)
{
    rst_clear_bitmap(b);
    rst_polys_draw(b, prescan, 1);
    return rst_draw_layer(state, b, layer, cache, 1) == kRstOk ? 1 : 0;
}
