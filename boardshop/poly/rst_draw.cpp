// Drawing design data into the tile raster: shapes come as polygon-engine
// geometry (the shared conversions of poly/pe_from_items.cpp), curves are cut
// into chords within an eighth of a pixel, and each shape is scan-converted
// on its own (outline and voids even-odd) so that overlapping shapes unite.
// A pixel is dark when its centre lies inside. Apertures are scanned once
// per raster into stamps; solid polygons once per layer.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "ZemPE.h"
#include "aperture/aperture.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "poly/poly.h"
#include "poly/raster_records.h"

namespace {

struct RsdPt {
    double x, y;
};
struct RsdEdge {
    double x0, y0, x1, y1;  // y0 < y1
};

constexpr double kRsdPi = 3.141592653589793;
constexpr int kRsdLayerNc = 21;
// the NC kinds whose locations are holes: plated and unplated drill paths,
// drilled text, slots and circles
constexpr int kRsdDrillKinds[] = {2, 3, 4, 6, 8};

// rounding division, half away from zero
std::int64_t rsd_rdiv(std::int64_t p, std::int64_t v) { return v >= 0 ? (v + p / 2) / p : (v - p / 2) / p; }

void rsd_ring_edges(const std::vector<RsdPt>& pts, std::vector<RsdEdge>& edges)
{
    const std::size_t n = pts.size();
    if (n < 3)
        return;
    for (std::size_t i = 0; i < n; ++i) {
        const RsdPt& a = pts[i];
        const RsdPt& b = pts[(i + 1) % n];
        if (a.y < b.y)
            edges.push_back({a.x, a.y, b.x, b.y});
        else if (b.y < a.y)
            edges.push_back({b.x, b.y, a.x, a.y});
    }
}

// chord points of an arc after its start, the end included; dir 1 clockwise
void rsd_arc_points(const DbPoint& s, const DbPoint& e, const DbPoint& c, double r, int dir, double tol,
                    std::vector<RsdPt>& out)
{
    const double a0 = std::atan2(double(s.y) - c.y, double(s.x) - c.x);
    const double a1 = std::atan2(double(e.y) - c.y, double(e.x) - c.x);
    double sweep = a1 - a0;
    if (dir == 1) {
        while (sweep >= 0)
            sweep -= 2 * kRsdPi;
    } else {
        while (sweep <= 0)
            sweep += 2 * kRsdPi;
    }
    if (r <= 0)
        r = std::hypot(double(s.x) - c.x, double(s.y) - c.y);
    const double step = tol < r ? 2 * std::acos(1 - tol / r) : kRsdPi / 2;
    const int n = std::max(1, int(std::ceil(std::fabs(sweep) / step)));
    for (int k = 1; k < n; ++k) {
        const double a = a0 + sweep * k / n;
        out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    out.push_back({double(e.x), double(e.y)});
}

void rsd_circle_points(double cx, double cy, double r, double tol, std::vector<RsdPt>& out)
{
    const double step = tol < r ? 2 * std::acos(1 - tol / r) : kRsdPi / 2;
    const int n = std::max(8, int(std::ceil(2 * kRsdPi / step)));
    for (int k = 0; k < n; ++k)
        out.push_back({cx + r * std::cos(2 * kRsdPi * k / n), cy + r * std::sin(2 * kRsdPi * k / n)});
}

// the edges of one closed ring of the engine (poly, circle or rectangle)
void rsd_closed_edges(PEGeom* g, double tol, std::vector<RsdEdge>& edges)
{
    std::vector<RsdPt> pts;
    switch (pe_geom_type(g)) {
    case PE_POLY: {
        PELineSegScan* scan = pe_start_seg_scan(g);
        if (!scan)
            return;
        DbPoint s{}, e{}, c{};
        std::int32_t radius = 0;
        int dir = 0, kind;
        while ((kind = pe_next_segment(scan, &s, &e, &c, &radius, &dir)) != 0) {
            if (pts.empty())
                pts.push_back({double(s.x), double(s.y)});
            if (kind == 2)
                rsd_arc_points(s, e, c, radius, dir, tol, pts);
            else
                pts.push_back({double(e.x), double(e.y)});
        }
        pe_close_seg_scan(scan);
        break;
    }
    case PE_CIRCLE: {
        cs_POINTREC c{0, 0};
        long r = 0;
        ZemPE_GetCircle(g, &c, &r);
        rsd_circle_points(double(c.x), double(c.y), double(r), tol, pts);
        break;
    }
    case PE_RECT: {
        cs_POINTREC corners[4] = {};
        ZemPE_GetRect(g, corners);
        for (const cs_POINTREC& p : corners)
            pts.push_back({double(p.x), double(p.y)});
        break;
    }
    default:
        return;
    }
    rsd_ring_edges(pts, edges);
}

// One shape's spans row by row: pixel (i, j) has its centre at
// (ox + i p, oy + j p); rows lo..hi only; emit(row, first, last).
template <class Emit>
void rsd_scan(std::vector<RsdEdge>& edges, double ox, double oy, double p, int lo, int hi, Emit emit)
{
    if (edges.empty() || lo > hi)
        return;
    double ymin = edges[0].y0, ymax = edges[0].y1;
    for (const RsdEdge& e : edges) {
        ymin = std::min(ymin, e.y0);
        ymax = std::max(ymax, e.y1);
    }
    // rows whose centre y satisfies ymin <= y < ymax
    const double first = std::ceil((ymin - oy) / p), last = std::ceil((ymax - oy) / p) - 1;
    const int j0 = int(std::max<double>(lo, first)), j1 = int(std::min<double>(hi, last));
    if (j0 > j1)
        return;
    std::sort(edges.begin(), edges.end(), [](const RsdEdge& a, const RsdEdge& b) { return a.y0 < b.y0; });
    std::vector<const RsdEdge*> active;
    std::vector<double> xs;
    std::size_t next = 0;
    for (int j = j0; j <= j1; ++j) {
        const double y = oy + double(j) * p;
        while (next < edges.size() && edges[next].y0 <= y)
            active.push_back(&edges[next++]);
        xs.clear();
        std::size_t keep = 0;
        for (const RsdEdge* e : active) {
            if (e->y1 <= y)
                continue;  // passed: dropped from the active list
            active[keep++] = e;
            xs.push_back(e->x0 + (y - e->y0) * (e->x1 - e->x0) / (e->y1 - e->y0));
        }
        active.resize(keep);
        std::sort(xs.begin(), xs.end());
        for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
            const double c0 = std::ceil((xs[k] - ox) / p), c1 = std::ceil((xs[k + 1] - ox) / p) - 1;
            if (c0 <= c1 && c1 >= -2e9 && c0 <= 2e9)
                emit(j, std::int64_t(std::max(c0, -2e9)), std::int64_t(std::min(c1, 2e9)));
        }
    }
}

// calls fn(edges) for each shape of the geometry: a poly with its voids, a
// circle or a rectangle; lists are walked member by member
template <class Fn>
void rsd_each_shape(PEGeom* g, double tol, Fn fn)
{
    if (!g)
        return;
    const int type = pe_geom_type(g);
    if (type == PE_LIST) {
        for (PEGeom* m = pe_first_geom(g); m; m = pe_next_geom(m))
            rsd_each_shape(m, tol, fn);
        return;
    }
    if (type != PE_POLY && type != PE_CIRCLE && type != PE_RECT)
        return;  // open lines and points have no area
    std::vector<RsdEdge> edges;
    rsd_closed_edges(g, tol, edges);
    if (type == PE_POLY)
        for (PEGeom* v = pe_first_void(g); v; v = pe_next_void(v))
            rsd_closed_edges(v, tol, edges);
    fn(edges);
}

void rsd_draw_geom(RasterBitmap* r, PEGeom* g, int polarity)
{
    const double p = r->pixel;
    rsd_each_shape(g, p / 8, [&](std::vector<RsdEdge>& edges) {
        rsd_scan(edges, r->minx, r->miny, p, 0, r->height - 1, [&](int row, std::int64_t c0, std::int64_t c1) {
            if (c1 < 0 || c0 >= r->width)
                return;
            rst_span_clipped(r, row, int(std::max<std::int64_t>(c0, 0)), int(std::min<std::int64_t>(c1, r->width - 1)),
                             polarity);
        });
    });
}

// The geometry as the feature mode wants it: with the mode on, every shape's size less the amount, that is
// its outline moved inwards by half of it (a negative amount grows it). A
// new geometry the caller deletes; null when the mode is off or the offset
// failed (the shape is then drawn as it is).
PEGeom* rsd_feature_sized(PEGeom* g)
{
    const std::int32_t amount = rst_shrink_amount();
    if (!g || !rst_shrink_active() || amount / 2 == 0)
        return nullptr;
    return pe_over_under_poly(g, -(amount / 2), 4, 1);
}

bool rsd_boxes_meet(const Box& a, const Box& b)
{
    return a.minx <= b.maxx && b.minx <= a.maxx && a.miny <= b.maxy && b.miny <= a.maxy;
}

// the window a shape must touch: the clip or the raster's window, grown by a
// pixel for the centre sampling
Box rsd_window(RasterBitmap* r, const Box* clip)
{
    Box w = clip ? *clip : rst_window(r);
    const std::int64_t p = r->pixel;
    return Box{std::int32_t(std::max<std::int64_t>(INT32_MIN, w.minx - p)),
               std::int32_t(std::min<std::int64_t>(INT32_MAX, std::int64_t(w.maxy) + p)),
               std::int32_t(std::min<std::int64_t>(INT32_MAX, std::int64_t(w.maxx) + p)),
               std::int32_t(std::max<std::int64_t>(INT32_MIN, w.miny - p))};
}

void rsd_stamp_free(RasterStamp* s)
{
    if (!s)
        return;
    if (s->rows) {
        for (int i = 0; i < s->pixel_height; ++i)
            for (SpanNode* n = s->rows[i]; n;) {
                SpanNode* next = n->next;
                mem_free(n, sizeof(SpanNode));
                n = next;
            }
        mem_free(s->rows, std::uint32_t(s->pixel_height * sizeof(SpanNode*)));
    }
    mem_free(s, sizeof(RasterStamp));
}

// A stamp of the geometry sampled at pixel centres (ox + i p, oy + j p);
// column 0 is the first column that can hold a dark pixel. Null when memory
// runs out; a geometry without area gives a stamp without rows.
RasterStamp* rsd_stamp_of_geom(PEGeom* g, std::int32_t p, double ox, double oy)
{
    auto* s = static_cast<RasterStamp*>(mem_alloc(sizeof(RasterStamp)));
    if (!s)
        return nullptr;
    std::memset(s, 0, sizeof *s);
    s->pixel = p;
    Box b{0, 0, 0, 0};
    pe_get_bounds(g, &b);
    s->box = b;
    s->w = b.maxx - b.minx;
    s->h = b.maxy - b.miny;
    const std::int64_t c_min = std::int64_t(std::floor((b.minx - ox) / p)) - 1;
    const std::int64_t r_min = std::int64_t(std::floor((b.miny - oy) / p)) - 1;
    const std::int64_t c_max = std::int64_t(std::ceil((b.maxx - ox) / p)) + 1;
    const std::int64_t r_max = std::int64_t(std::ceil((b.maxy - oy) / p)) + 1;
    if (g == nullptr || r_max - r_min > 1000000 || c_max - c_min > 1000000) {
        mem_free(s, sizeof(RasterStamp));
        return nullptr;
    }
    s->column_offset = int(c_min);
    s->row_offset = int(r_min);
    s->x_offset = std::int32_t(ox + double(c_min) * p);
    s->y_offset = std::int32_t(oy + double(r_min) * p);
    s->pixel_width = int(c_max - c_min + 1);
    s->pixel_height = int(r_max - r_min + 1);
    s->rows = static_cast<SpanNode**>(mem_alloc(std::uint32_t(s->pixel_height * sizeof(SpanNode*))));
    if (!s->rows) {
        mem_free(s, sizeof(RasterStamp));
        return nullptr;
    }
    std::memset(s->rows, 0, std::size_t(s->pixel_height) * sizeof(SpanNode*));
    bool failed = false;
    const double base_x = ox + double(c_min) * p, base_y = oy + double(r_min) * p;
    rsd_each_shape(g, double(p) / 8, [&](std::vector<RsdEdge>& edges) {
        rsd_scan(edges, base_x, base_y, p, 0, s->pixel_height - 1, [&](int row, std::int64_t c0, std::int64_t c1) {
            auto* n = static_cast<SpanNode*>(mem_alloc(sizeof(SpanNode)));
            if (!n) {
                failed = true;
                return;
            }
            n->first = std::int32_t(c0);
            n->last = std::int32_t(c1);
            n->next = s->rows[row];
            s->rows[row] = n;
        });
    });
    if (failed) {
        rsd_stamp_free(s);
        return nullptr;
    }
    return s;
}

// the stamp's rows with column 0 at pixel column col and row 0 at row row
void rsd_stamp_put(RasterBitmap* r, const RasterStamp* s, std::int64_t col, std::int64_t row, int polarity)
{
    if (s->single_pixel) {
        if (col >= 0 && col < r->width && row >= 0 && row < r->height)
            rst_span_clipped(r, int(row), int(col), int(col), polarity);
        return;
    }
    const std::int64_t first = std::max<std::int64_t>(0, -row);
    const std::int64_t last = std::min<std::int64_t>(s->pixel_height - 1, r->height - 1 - row);
    for (std::int64_t i = first; i <= last; ++i)
        for (const SpanNode* n = s->rows[i]; n; n = n->next) {
            const std::int64_t a = col + n->first, b = col + n->last;
            if (b < 0 || a >= r->width)
                continue;
            rst_span_clipped(r, int(row + i), int(std::max<std::int64_t>(a, 0)),
                             int(std::min<std::int64_t>(b, r->width - 1)), polarity);
        }
}

// the raster's stamp of the aperture, made on first use
RasterStamp* rsd_flash_stamp(RasterBitmap* r, Aperture* aperture)
{
    for (RasterStamp* s = r->flash_stamps; s; s = s->next)
        if (s->aperture == aperture && s->pixel == r->pixel)
            return s;
    PEGeom* outline = apt_pe_outline(aperture);
    RasterStamp* s = nullptr;
    if (outline) {
        PEGeom* sized = rsd_feature_sized(outline);
        s = rsd_stamp_of_geom(sized ? sized : outline, r->pixel, 0, 0);
        pe_delete_geom(sized);
    } else {
        // a shape without an outline (undefined) paints the one pixel it is flashed on
        s = static_cast<RasterStamp*>(mem_alloc(sizeof(RasterStamp)));
        if (s) {
            std::memset(s, 0, sizeof *s);
            s->single_pixel = 1;
            s->pixel = r->pixel;
        }
    }
    if (!s)
        return nullptr;
    s->aperture = aperture;
    s->next = r->flash_stamps;
    r->flash_stamps = s;
    return s;
}

}  // namespace

int rst_draw_flash(AppState*, RasterBitmap* raster, const Box* clip, Aperture* aperture, std::int32_t x,
                   std::int32_t y, int polarity)
{
    assert(raster && raster->magic == kRasterMagic);
    const Box window = rsd_window(raster, clip);
    RasterStamp* s = aperture ? rsd_flash_stamp(raster, aperture) : nullptr;
    if (!s)
        return aperture ? 2 : 0;
    const Box b = s->single_pixel ? Box{x, y, x, y}
                                  : Box{s->box.minx + x, s->box.maxy + y, s->box.maxx + x, s->box.miny + y};
    if (!rsd_boxes_meet(b, window))
        return 0;
    const std::int64_t p = raster->pixel;
    const std::int64_t col = rsd_rdiv(p, std::int64_t(x) - raster->minx);
    const std::int64_t row = rsd_rdiv(p, std::int64_t(y) - raster->miny);
    rsd_stamp_put(raster, s, s->single_pixel ? col : col + s->column_offset,
                  s->single_pixel ? row : row + s->row_offset, polarity);
    return 0;
}

int rst_draw_item(AppState* app, RasterBitmap* raster, const Box* clip, const WalkDesc* item, ItemWalk* cursor,
                  int polarity)
{
    assert(raster && raster->magic == kRasterMagic && item && cursor);
    Item* it = walk_items_current(cursor);
    if (!it)
        return 0;
    // solid polygons are drawn from the layer's stamps; plane areas draw nothing
    if (itm_kind(it) == kItemPoly && it->u.poly.subtype != 1)
        return 0;
    Box box{};
    walk_desc_extents(&box, app, item);
    if (!rsd_boxes_meet(box, rsd_window(raster, clip)))
        return 0;
    PEGeom* g = pe_from_item_placed(it, walk_items_component(cursor), app ? app->apertures : nullptr);
    if (!g)
        return 2;
    PEGeom* sized = rsd_feature_sized(g);
    rsd_draw_geom(raster, sized ? sized : g, polarity);
    pe_delete_geom(sized);
    pe_delete_geom(g);
    return 0;
}

int rst_draw_stamps(RasterBitmap* raster, RasterStamp* stamps, int polarity)
{
    assert(raster && raster->magic == kRasterMagic);
    const Box window = rsd_window(raster, nullptr);
    const std::int64_t p = raster->pixel;
    for (RasterStamp* s = stamps; s; s = s->next) {
        if (!rsd_boxes_meet(s->box, window))
            continue;
        // polygon stamps are placed at the origin: x/y offset is column/row 0's centre
        rsd_stamp_put(raster, s, rsd_rdiv(p, std::int64_t(s->x_offset) - raster->minx),
                      rsd_rdiv(p, std::int64_t(s->y_offset) - raster->miny), polarity);
    }
    return 0;
}

int rst_draw_disc(RasterBitmap* raster, std::int32_t x, std::int32_t y, std::int32_t diameter, int polarity)
{
    assert(raster && raster->magic == kRasterMagic);
    if (diameter < 2)
        return 0;
    const double r = diameter / 2.0, p = raster->pixel;
    const int j0 = std::max(0, int(std::ceil((y - r - raster->miny) / p)));
    const int j1 = std::min(raster->height - 1, int(std::floor((y + r - raster->miny) / p)));
    for (int j = j0; j <= j1; ++j) {
        const double dy = raster->miny + j * p - y;
        const double half = std::sqrt(std::max(0.0, r * r - dy * dy));
        const double c0 = std::ceil((x - half - raster->minx) / p), c1 = std::floor((x + half - raster->minx) / p);
        if (c1 < 0 || c0 >= raster->width || c0 > c1)
            continue;
        rst_span_clipped(raster, j, int(std::max(c0, 0.0)), int(std::min<double>(c1, raster->width - 1)), polarity);
    }
    return 0;
}

namespace {

bool rsd_is_drill_kind(int kind)
{
    for (int k : kRsdDrillKinds)
        if (k == kind)
            return true;
    return false;
}

// the discs of every drill path's locations; the number of paths met
int rsd_nc_drills(AppState* app, RasterBitmap* raster, const Box& window, int polarity, bool panel)
{
    int paths = 0;
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        if (lyr_type(l) != kRsdLayerNc)
            continue;
        for (NcPath* path = panel ? nc_layer_first_panel_path(l) : nc_layer_first_pcb_path(l); path;
             path = panel ? nc_path_next_panel(l->nc_paths, path) : nc_path_next_pcb(l->nc_paths, path)) {
            if (!rsd_is_drill_kind(nc_path_kind(path)))
                continue;
            ++paths;
            const std::int32_t size = rst_grow_size(nc_path_tool_size(l, path));
            const std::int32_t half = size / 2 + 1;
            for (NcLoc* loc = nc_path_first_loc(path); loc; loc = nc_loc_next(loc)) {
                const std::int64_t xy = nc_loc_xy(loc);
                const auto x = std::int32_t(std::uint32_t(std::uint64_t(xy)));
                const auto y = std::int32_t(std::uint32_t(std::uint64_t(xy) >> 32));
                if (rsd_boxes_meet(Box{x - half, y + half, x + half, y - half}, window))
                    rst_draw_disc(raster, x, y, size, polarity);
            }
        }
    }
    return paths;
}


int rsd_pin_drills(AppState* app, RasterBitmap* raster, const Box& window, int polarity, bool panel)
{
    PadstackWalk* walk = nullptr;
    WalkPadstack pin{};
    int s = panel ? walk_padstacks_first_steps(app, &walk, &pin) : walk_padstacks_first(app, &walk, &pin);
    for (; s == kWalkDelivered; s = walk_padstacks_next(app, walk, &pin)) {
        const std::int32_t size = rst_grow_size(rst_padstack_drill(app, pin.padstack));
        const std::int32_t half = size / 2 + 1;
        if (size >= 2 && rsd_boxes_meet(Box{pin.x - half, pin.y + half, pin.x + half, pin.y - half}, window))
            rst_draw_disc(raster, pin.x, pin.y, size, polarity);
    }
    return s == kWalkNoMemory ? 2 : 0;
}

int rsd_clear_drills(AppState* app, int polarity, RasterBitmap* raster, const Box* clip, bool panel)
{
    assert(app && raster && raster->magic == kRasterMagic);
    const Box window = rsd_window(raster, clip);
    if (rsd_nc_drills(app, raster, window, polarity, panel) > 0)
        return 0;
    return rsd_pin_drills(app, raster, window, polarity, panel);
}

int rsd_layer_stamps(AppState* app, LayerRec* layer, std::int32_t resolution, RasterStamp** out, long* item_count,
                     bool panel)
{
    assert(out && item_count);
    *out = nullptr;
    *item_count = 0;
    if (resolution < 1)
        return 2;
    ItemWalk* walk = nullptr;
    WalkDesc* desc = static_cast<WalkDesc*>(mem_alloc(sizeof(WalkDesc)));
    if (!desc)
        return 2;
    int result = 0;
    int s = panel ? walk_items_first_panel(app, layer, &walk, desc) : walk_items_first(app, layer, &walk, desc);
    for (; s == kWalkDelivered; s = walk_items_next(app, walk, desc)) {
        ++*item_count;
        Item* it = walk_items_current(walk);
        if (!it || itm_kind(it) != kItemPoly || it->u.poly.subtype != 0)
            continue;
        PEGeom* g = pe_from_item_placed(it, walk_items_component(walk), app->apertures);
        PEGeom* sized = rsd_feature_sized(g);
        RasterStamp* stamp = g ? rsd_stamp_of_geom(sized ? sized : g, resolution, 0, 0) : nullptr;
        pe_delete_geom(sized);
        if (g)
            pe_delete_geom(g);
        if (!stamp) {
            walk_items_free(walk);
            result = 2;
            s = kWalkEnd;
            break;
        }
        stamp->next = *out;
        *out = stamp;
    }
    mem_free(desc, sizeof(WalkDesc));
    if (s == kWalkNoMemory)
        result = 2;
    if (result != 0)
        rst_free_poly_stamps(out);
    return result;
}

}  // namespace

int rst_clear_drills(AppState* app, int polarity, RasterBitmap* raster, const Box* clip)
{
    return rsd_clear_drills(app, polarity, raster, clip, false);
}

int rst_clear_panel_drills(AppState* app, int polarity, RasterBitmap* raster, const Box* clip)
{
    return rsd_clear_drills(app, polarity, raster, clip, true);
}

int rst_layer_stamps(AppState* app, LayerRec* layer, std::int32_t resolution, RasterStamp** out, long* item_count)
{
    return rsd_layer_stamps(app, layer, resolution, out, item_count, false);
}

int rst_panel_stamps(AppState* app, LayerRec* layer, std::int32_t resolution, RasterStamp** out, long* item_count)
{
    return rsd_layer_stamps(app, layer, resolution, out, item_count, true);
}

void rst_free_poly_stamps(RasterStamp** list)
{
    if (!list)
        return;
    for (RasterStamp* s = *list; s;) {
        RasterStamp* next = s->next;
        rsd_stamp_free(s);
        s = next;
    }
    *list = nullptr;
}

int rst_draw_panel_symbols(AppState* app, LayerRec* layer, RasterBitmap* raster, const Box* clip, int polarity)
{
    assert(raster && raster->magic == kRasterMagic);
    PanelModel* panel = app ? app->panel : nullptr;
    if (!panel)
        return 0;
    const Box window = rsd_window(raster, clip);
    for (void* entry = pnl_first_symbol(panel); entry; entry = pnl_symbol_next(entry)) {
        if (!pnl_symbol_on_layer(entry, layer))
            continue;
        for (Item* it = itm_first(pnl_symbol_items(panel, entry)); it; it = itm_next(it)) {
            if (!rsd_boxes_meet(it->box, window))
                continue;
            PEGeom* g = pe_from_item(it, app->apertures);
            if (!g)
                return 2;
            // a symbol's voids (negative shapes) take the opposite polarity
            rsd_draw_geom(raster, g, (it->flags & 0x02) ? (polarity == 1 ? -1 : 1) : polarity);
            pe_delete_geom(g);
        }
    }
    return 0;
}

RasterLayerNode* rst_layer_node_new()
{
    auto* n = static_cast<RasterLayerNode*>(mem_alloc(sizeof(RasterLayerNode)));
    if (n)
        std::memset(n, 0, sizeof *n);
    return n;
}

void rst_free_layer_nodes(RasterLayerNode** list)
{
    if (!list)
        return;
    for (RasterLayerNode* n = *list; n;) {
        RasterLayerNode* next = n->next;
        rst_free_poly_stamps(&n->stamps);
        mem_free(n, sizeof(RasterLayerNode));
        n = next;
    }
    *list = nullptr;
}
