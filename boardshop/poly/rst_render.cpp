// A layer drawn into a bitmap: its solid polygons scanned once into span
// rows, then every flash (pads and the D-code fill pads of polygons) and
// every other item (lines swept by their aperture's stamp with a flash at
// each vertex, rectangles, circles and arcs, stroked text, the fill strokes
// of pattern-filled polygons), all dark. Also single items, pads and
// references, NC drill hits and panel vents drawn with a polarity.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "aperture/aperture.h"
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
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
    case kItemPoly: {
        if (d.subtype != 1)
            return kRstOk;
        // the fill strokes, each with its own width or D-code, mapped as the item is
        WalkDesc f{};
        for (int s = walk_poly_fill_line_first(state, walk, &f); s == kWalkDelivered;
             s = walk_poly_fill_line_next(state, walk, &f)) {
            std::vector<DbPoint> pts;
            WalkVertex v{};
            for (int t = walk_fill_item_vertex_first(walk, &v); t == kWalkDelivered;
                 t = walk_fill_item_vertex_next(walk, &v))
                pts.push_back({v.x, v.y});
            if (rrd_line(state, b, cache, rrd_item_aperture(state, f.width, f.aperture), pts, polarity) != kRstOk)
                return kRstNoMemory;
        }
        return kRstOk;
    }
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

namespace {

using RrdWalkStart = int (*)(AppState*, LayerRec*, ItemWalk**, WalkDesc*);

// the walk's current polygon, its outline and voids mapped through the
// component, symbol and step transforms; null when memory runs out
RasterPoly* rrd_prescan_current(AppState* state, ItemWalk* walk, std::int32_t pixel)
{
    ListHead* ring = walk_item_vertices_copy(walk);
    std::vector<ListHead*> voids;
    bool ok = ring != nullptr;
    WalkDesc v{};
    for (int s = ok ? walk_poly_fill_poly_first(state, walk, &v) : kWalkEnd; s == kWalkDelivered;
         s = walk_poly_fill_poly_next(state, walk, &v)) {
        ListHead* hole = walk_fill_item_vertices_copy(walk);
        if (!hole) {
            ok = false;
            break;
        }
        voids.push_back(hole);
    }
    RasterPoly* poly = ok ? rst_poly_make_rings(ring, voids, pixel) : nullptr;
    if (ring)
        vtx_list_free(ring, 1);
    for (ListHead* hole : voids)
        vtx_list_free(hole, 1);
    return poly;
}

int rrd_prescan(AppState* state, LayerRec* layer, std::int32_t pixel, RasterPoly** out, long* count,
                RrdWalkStart start, long* items = nullptr)
{
    *out = nullptr;
    *count = 0;
    if (items)
        *items = 0;
    ItemWalk* walk = nullptr;
    WalkDesc d{};
    RasterPoly** tail = out;
    int s = start(state, layer, &walk, &d);
    for (; s == kWalkDelivered; s = walk_items_next(state, walk, &d)) {
        if (items)
            ++*items;
        if ((d.kind & 0x3F) != kItemPoly || d.subtype != 0 || !walk_items_current(walk))
            continue;
        RasterPoly* poly = rrd_prescan_current(state, walk, pixel);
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

}  // namespace

int rst_poly_prescan(AppState* state, LayerRec* layer, std::int32_t pixel, RasterPoly** out, long* count)
{
    return rrd_prescan(state, layer, pixel, out, count, walk_items_first);
}

int rst_poly_prescan_any(AppState* state, LayerRec* layer, std::int32_t pixel, RasterPoly** out, long* count)
{
    return rrd_prescan(state, layer, pixel, out, count, walk_any_items_first);
}

int rst_poly_prescan_items(AppState* state, LayerRec* layer, std::int32_t pixel, RasterPoly** out, long* items,
                           int panel)
{
    long polys = 0;
    return rrd_prescan(state, layer, pixel, out, &polys, panel ? walk_items_first_panel : walk_items_first, items);
}

RasterPrescanGroup* rst_prescan_group_new()
{
    auto* g = static_cast<RasterPrescanGroup*>(mem_alloc(sizeof(RasterPrescanGroup)));
    if (g)
        *g = RasterPrescanGroup{};
    return g;
}

void rst_prescan_groups_free(RasterPrescanGroup** list)
{
    if (!list)
        return;
    for (RasterPrescanGroup* g = *list; g;) {
        RasterPrescanGroup* next = g->next;
        rst_prescan_free(&g->prescan);
        mem_free(g, sizeof(RasterPrescanGroup));
        g = next;
    }
    *list = nullptr;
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

int rst_draw_walked_item(AppState* state, RasterBitmap* b, RasterStamp** cache, ItemWalk* walk, const WalkDesc& d,
                         int polarity)
{
    return rrd_item(state, b, cache, walk, d, polarity);
}

int rst_render_layer(AppState* state, RasterBitmap* b, RasterStamp** cache, RasterPoly* prescan, LayerRec* layer)
{
    rst_clear_bitmap(b);
    rst_polys_draw(b, prescan, 1);
    return rst_draw_layer(state, b, layer, cache, 1) == kRstOk ? 1 : 0;
}

// ---- single items, pads and references ----

namespace {

constexpr int kRrdDrillKinds[] = {2, 3, 4, 6, 8};  // drill paths, drilled text, slots and circles
constexpr int kRrdLayerNc = 21;

int rrd_opposite(int polarity) { return polarity == -1 ? 1 : -1; }

bool rrd_drill_kind(int kind)
{
    for (int k : kRrdDrillKinds)
        if (k == kind)
            return true;
    return false;
}

// a pad's aperture flashed at its position moved by (dx, dy); 1 drawn
int rrd_pad_at(AppState* state, PadNode* pad, RasterBitmap* b, std::int32_t dx, std::int32_t dy,
               RasterStamp** cache, int polarity)
{
    if (!pad || !rst_bitmap_is_valid(b))
        return 0;
    Aperture* a = state && state->apertures ? apt_table_get(state->apertures, pad_dcode(state, pad)) : nullptr;
    const DbPoint at = pad_location(pad);
    return rst_flash_in_window(state, b, cache, a, at.x + dx, at.y + dy, polarity) == kRstOk ? 1 : 0;
}

// a round flash of the diameter (grown by the feature-shrink amount); a
// diameter below 2 units draws nothing
int rrd_drill(AppState* state, RasterBitmap* b, RasterStamp** cache, std::int32_t x, std::int32_t y,
              std::int32_t diameter, int polarity)
{
    const std::int32_t d = rst_grow_size(diameter);
    if (d < 2)
        return kRstOk;
    Aperture* a = apt_temp_round(rst_temp_apertures(state), d);
    return a ? rst_flash_in_window(state, b, cache, a, x, y, polarity) : kRstNoMemory;
}

// the hits of every NC path of a drilling kind on the design's layers, the
// board's or the panel's; paths counts the paths met
int rrd_nc_drills(AppState* state, RasterBitmap* b, RasterStamp** cache, int polarity, bool panel, int* paths)
{
    *paths = 0;
    for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l)) {
        if (lyr_type(l) != kRrdLayerNc)
            continue;
        for (NcPath* path = panel ? nc_layer_first_panel_path(l) : nc_layer_first_pcb_path(l); path;
             path = panel ? nc_path_next_panel(l->nc_paths, path) : nc_path_next_pcb(l->nc_paths, path)) {
            if (!rrd_drill_kind(nc_path_kind(path)))
                continue;
            ++*paths;
            const std::int32_t size = nc_path_tool_size(l, path);
            for (NcLoc* loc = nc_path_first_loc(path); loc; loc = nc_loc_next(loc)) {
                const std::int64_t xy = nc_loc_xy(loc);
                const auto x = std::int32_t(std::uint32_t(std::uint64_t(xy)));
                const auto y = std::int32_t(std::uint32_t(std::uint64_t(xy) >> 32));
                if (rrd_drill(state, b, cache, x, y, size, polarity) != kRstOk)
                    return kRstNoMemory;
            }
        }
    }
    return kRstOk;
}


}  // namespace

std::int32_t rst_padstack_drill(AppState* state, Padstack* padstack)
{
    PadstackTable* table = state->padstack_tables[0];
    if (!table || !table->tools || !padstack)
        return 0;
    std::int32_t size = 0;
    for (int tool : {padstack->drill_tool, padstack->drill_tool_alt})
        if (NcTool* t = tool ? nc_tool_find(table->tools, tool) : nullptr)
            size = std::max(size, nc_tool_size(t));
    return size;
}

int rst_draw_polygon(AppState* state, RasterBitmap* b, RasterStamp** cache, std::int32_t dx, std::int32_t dy,
                     Item* poly, int polarity)
{
    if (!poly || itm_kind(poly) != kItemPoly || !rst_bitmap_is_valid(b))
        return kRstOk;
    switch (poly->u.poly.subtype) {
    case 0:
        return rst_scan_polygon(b, poly->u.poly.vertices, poly->u.poly.voids, dx, dy, polarity);
    case 1:
        // the fill lines as line items, then the fill pads as pads
        for (Item* f = itm_first(poly->u.poly.fill_lines); f; f = itm_next(f))
            if (!rst_draw_item(state, f, b, dx, dy, cache, polarity))
                return kRstNoMemory;
        for (PadNode* pad = pad_first(poly->u.poly.fill_pads); pad; pad = pad_next(pad))
            if (!rrd_pad_at(state, pad, b, dx, dy, cache, polarity))
                return kRstNoMemory;
        return kRstOk;
    default:
        return kRstOk;  // a plane area draws nothing
    }
}

int rst_draw_item(AppState* state, Item* item, RasterBitmap* b, std::int32_t dx, std::int32_t dy,
                  RasterStamp** cache, int polarity)
{
    if (!item || !rst_bitmap_is_valid(b))
        return 0;
    Aperture* a = rrd_item_aperture(state, item->width, item->aperture);
    switch (itm_kind(item)) {
    case kItemLine: {
        std::vector<DbPoint> pts = rrd_points(item->u.line.vertices);
        if (!a || pts.empty())
            return 0;
        for (DbPoint& p : pts) {
            p.x += dx;
            p.y += dy;
        }
        if (pts.size() == 1)
            return rst_flash_in_window(state, b, cache, a, pts[0].x, pts[0].y, polarity) == kRstOk ? 1 : 0;
        for (std::size_t i = 0; i + 1 < pts.size(); ++i)
            if (rst_sweep_segment(state, b, cache, pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, a, polarity,
                                  nullptr) != kRstOk)
                return 0;
        // a flash at every vertex whose aperture box meets the window
        for (const DbPoint& p : pts)
            if (rst_flash_in_window(state, b, cache, a, p.x, p.y, polarity) != kRstOk)
                return 0;
        return 1;
    }
    case kItemRect: {
        const ItemRect& q = item->u.rect;
        const std::int64_t p = b->pixel;
        auto px = [&](std::int64_t v, std::int64_t lo, std::int32_t n) {
            return int(std::clamp<std::int64_t>(rst_rdiv(p, v - lo), -1, n));
        };
        rst_rect(b, px(std::int64_t(q.minx) + dx, b->minx, b->width), px(std::int64_t(q.miny) + dy, b->miny, b->height),
                 px(std::int64_t(q.maxx) + dx, b->minx, b->width), px(std::int64_t(q.maxy) + dy, b->miny, b->height),
                 polarity);
        return 1;
    }
    case kItemCircle: {
        const ItemCircle& c = item->u.circle;
        if (!a)
            return 0;
        return rst_draw_arc(state, b, cache, polarity, DbPoint{c.cx + c.r, c.cy + 1}, DbPoint{c.cx + c.r, c.cy - 1},
                            DbPoint{c.cx, c.cy}, dx, dy, a) == kRstOk
                   ? 1
                   : 0;
    }
    case kItemArc: {
        const ItemArc& c = item->u.arc;
        if (!a)
            return 0;
        return rst_draw_arc(state, b, cache, polarity, DbPoint{c.sx, c.sy}, DbPoint{c.ex, c.ey}, DbPoint{c.cx, c.cy},
                            dx, dy, a) == kRstOk
                   ? 1
                   : 0;
    }
    case kItemPoly:
        return rst_draw_polygon(state, b, cache, dx, dy, item, polarity) == kRstOk ? 1 : 0;
    default:
        return 0;
    }
}

int rst_draw_pad(AppState* state, PadNode* pad, RasterBitmap* b, RasterStamp** cache, int polarity)
{
    return rrd_pad_at(state, pad, b, 0, 0, cache, polarity);
}

int rst_draw_ref(AppState* state, ItemRef* ref, RasterBitmap* b, RasterStamp** cache, int polarity)
{
    if (!ref)
        return 0;
    switch (ref->kind) {
    case 1:
    case 12:
        return rst_draw_item(state, ref_item(ref), b, 0, 0, cache, polarity);
    case 6:
    case 13:
        return rst_draw_pad(state, ref_pad(ref), b, cache, polarity);
    default:
        return 0;
    }
}

int rst_draw_ref_list(AppState* state, ListHead* refs, RasterBitmap* b, int polarity)
{
    RasterStamp* cache = nullptr;
    int result = 0;
    for (auto* r = static_cast<ItemRef*>(refs ? refs->first : nullptr); r; r = r->next) {
        result = rst_draw_ref(state, r, b, &cache, polarity);
        if (!result)
            break;
    }
    rst_free_stamps(&cache);
    return result;
}

// ---- drill hits and vents ----

int rst_draw_drills(AppState* state, RasterBitmap* b, RasterStamp** cache, int polarity)
{
    if (!state || !rst_bitmap_is_valid(b))
        return kRstOk;
    int paths = 0;
    if (rrd_nc_drills(state, b, cache, polarity, false, &paths) != kRstOk)
        return kRstNoMemory;
    if (paths > 0)
        return kRstOk;
    PadstackWalk* walk = nullptr;
    WalkPadstack pin{};
    int s = walk_padstacks_first(state, &walk, &pin);
    for (; s == kWalkDelivered; s = walk_padstacks_next(state, walk, &pin))
        if (rrd_drill(state, b, cache, pin.x, pin.y, rst_padstack_drill(state, pin.padstack), polarity) != kRstOk) {
            walk_padstacks_free(walk);
            return kRstNoMemory;
        }
    return s == kWalkNoMemory ? kRstNoMemory : kRstOk;
}

int rst_draw_panel_drills(AppState* state, RasterBitmap* b, RasterStamp** cache, int polarity)
{
    if (!state || !rst_bitmap_is_valid(b))
        return kRstOk;
    int paths = 0;
    return rrd_nc_drills(state, b, cache, polarity, true, &paths);
}

int rst_draw_vents(AppState* state, LayerRec* layer, RasterBitmap* b, RasterStamp** cache, int polarity)
{
    PanelModel* panel = state ? state->panel : nullptr;
    if (!panel || !rst_bitmap_is_valid(b))
        return kRstOk;
    for (PanelVent* v = pnl_vent_first_on_layer(panel, layer); v; v = pnl_vent_next_on_layer(v, layer)) {
        for (Item* it = itm_first(pnl_vent_items(panel, v)); it; it = itm_next(it))
            rst_draw_item(state, it, b, 0, 0, cache, polarity);
        ListHead* clear = pnl_vent_clearances(panel, v);
        for (Item* it = itm_first(clear); it; it = itm_next(it))
            rst_draw_item(state, it, b, 0, 0, cache, rrd_opposite(polarity));
        itm_list_free(clear);
    }
    return kRstOk;
}
