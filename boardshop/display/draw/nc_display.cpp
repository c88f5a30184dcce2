// One NC path drawn in a layer pass: milled moves and arcs of the tool's
// width (direction arrows in centre-line mode), drill hits as flashes of the
// tool's display aperture, stop and message marks, and in the NC editor the
// annotations: arrows and tool marks at plunges and extractions, chevrons at
// tented hits, start and end circles, mill tabs and pilot holes.
#include <algorithm>
#include <cmath>

#include "display/draw/flash_image.h"
#include "display/draw/marks.h"
#include "display/draw/mode_draw.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nced/nced.h"

using namespace plat;

namespace {

// every database position lies inside this box
constexpr std::int32_t kNcdWorld = 715000000;
constexpr double kNcdPi = 3.14159265358979323846;

// The lower limit is -2147483647 rather than the 32-bit minimum, so a clamped value can be negated
// without overflow.
std::int32_t ncd_clamp32(std::int64_t v)
{
    return std::int32_t(std::clamp<std::int64_t>(v, -2147483647, 2147483647));
}

// Takes 64-bit coordinates so that a rotated or offset point is clamped before the 32-bit
// transform instead of wrapping. Placement is not applied here: callers run draw_place_point on
// the point first.
POINT ncd_dev(const DrawCtx* ctx, std::int64_t x, std::int64_t y)
{
    POINT p{};
    draw_xform_point(ncd_clamp32(x), ncd_clamp32(y), &p.x, &p.y, ctx->xform);
    return p;
}

// Gives null when the layer, its tool table or the path is missing. nc_draw_attr accepts that null
// and turns it into aperture -1.
NcTool* ncd_tool(LayerRec* layer, const NcPath* path)
{
    return layer && layer->tool_table && path ? nc_tool_find(layer->tool_table, path->tool) : nullptr;
}

// The NC drawing attributes: the path's layer, the tool's display aperture
// (-1 without a tool), round ends, drawn with the aperture.
DrawAttr nc_draw_attr(LayerRec* layer, NcTool* tool)
{
    // The last -1 is the width. nc_draw_arc_loc reads a negative width as "use the line width of
    // the aperture's flash image".
    return DrawAttr{layer, tool ? nc_tool_display_index(tool) : -1, 0x80, -1};
}

int ncd_tool_px(LayerRec* layer, const NcPath* path, const DrawCtx* ctx)
{
    // Without a layer or path the size passed in is 0, a value meant to fall below the pixel
    // limits of the annotation tests that follow.
    return xform_scale_clamp(layer && path ? nc_layer_tool_size(layer, path->tool) : 0, ctx->xform->scale_y);
}

// Needs a tool of at least 7 pixels and a filled mode. In fill mode 0 the main pass already draws
// the arrows itself, so a second centre-line pass would add nothing.
bool nc_mill_annotated(AppState* app, const DrawCtx* ctx, int tool_px)
{
    return ctx->nc_editor && app->settings->nc_annotate_mill && ctx->fill_mode != 0 && tool_px > 6;
}

bool nc_drill_annotated(AppState* app, const DrawCtx* ctx, int tool_px)
{
    return ctx->nc_editor && app->settings->nc_annotate_drill && ctx->fill_mode != 0 && tool_px > 3;
}

// Wants fill mode 0, the opposite of nc_mill_annotated. In a filled view the main pass therefore
// leaves arcs without arrows, and the second context, which sets fill_mode to 0, supplies them at
// the same 7-pixel limit.
bool nc_arc_annotated(AppState* app, const DrawCtx* ctx, int tool_px)
{
    return ctx->nc_editor && app->settings->nc_annotate_mill && ctx->fill_mode == 0 && tool_px >= 7 &&
           ctx->draw_pen_colour != app->window->contrast;
}

// Used when the full mill annotation does not apply: start and end circles are drawn if the pen is
// neither the background nor the contrast colour.
bool nc_is_coloured(AppState* app, const DrawCtx* ctx)
{
    return ctx->nc_editor && ctx->draw_pen_colour != app->window->background &&
           ctx->draw_pen_colour != app->window->contrast;
}

// The box marks are drawn in: the view when culling, else every position,
// grown by a length.
Box ncd_mark_box(const DrawCtx* ctx, std::int32_t grow)
{
    // Slots 0 and 3 are the lower limits and slots 1 and 2 the upper ones, hence the signs of
    // grow. With grow 1000 the unculled box runs from -715001000 to 715001000. The sums are made
    // in 64 bits and then clamped.
    if (!ctx->cull)
        return Box{ncd_clamp32(-std::int64_t(kNcdWorld) - grow), ncd_clamp32(std::int64_t(kNcdWorld) + grow),
                   ncd_clamp32(std::int64_t(kNcdWorld) + grow), ncd_clamp32(-std::int64_t(kNcdWorld) - grow)};
    const std::int32_t* v = ctx->view_box;
    return Box{ncd_clamp32(std::int64_t(v[0]) - grow), ncd_clamp32(std::int64_t(v[1]) + grow),
               ncd_clamp32(std::int64_t(v[2]) + grow), ncd_clamp32(std::int64_t(v[3]) - grow)};
}

// The first location of what the view shows of a path.
const NcLoc* ncd_first(AppState* app, NcPath* path)
{
    // The list may be null, in which case the callers' loops see a null first location and draw
    // nothing.
    ListHead* list = nc_mill_shown_locs(app, path);
    return list ? static_cast<const NcLoc*>(list->first) : nullptr;
}

// The position a hit is drawn at, by the position rule: derived holes stand
// at their source.
bool nc_hit_xy(const NcLoc* loc, std::int32_t* x, std::int32_t* y)
{
    // Other kinds, such as arcs, plunges and tabs, are not hits. The false result tells
    // nc_draw_hits and nc_mark_drill_chevrons to skip the location, and x and y stay untouched.
    if (loc->kind != 0 && loc->kind != 1 && loc->kind != 7 && loc->kind != 9 && loc->kind != 10 &&
        loc->kind != 11)
        return false;
    // These kinds take their position from the linked source, so without a link there is nowhere
    // to draw them.
    if ((loc->kind == 7 || loc->kind == 9 || loc->kind == 11) && !loc->link)
        return false;
    DbPoint p{};
    nc_loc_pos(loc, &p);
    *x = p.x;
    *y = p.y;
    return true;
}

// A second context over the same window, transform and step state, drawing
// centre lines with a one-pixel pen of the contrast colour.
struct NcdSecond {
    // ctx.cache points at the cache member beside it, so the struct must stay where it is between
    // ncd_second_begin and ncd_second_end. A copy would still point into the first one.
    DrawCtx ctx;
    GdiCache cache;
    HPEN pen;
    HGDIOBJ old_pen;
};

// Must be paired with ncd_second_end, which gives back the pen and the cache. The caller's context
// is copied before the overrides, so its own mode, fill mode and cache are left as they were.
void ncd_second_begin(AppState* app, DrawCtx* ctx, int pen_width, NcdSecond* s)
{
    s->ctx = *ctx;
    // A fresh cache keeps the second pass's batched drawing and pen state apart from the caller's,
    // although both draw on the same device context.
    s->cache = GdiCache{};
    s->ctx.cache = &s->cache;
    s->ctx.mode = 0;
    s->ctx.mask_fill = 1;
    s->ctx.fill_mode = 0;
    s->pen = CreatePen(PS_SOLID, pen_width, draw_contrast_colour(app, ctx));
    s->old_pen = s->pen ? SelectObject(ctx->dc, s->pen) : nullptr;
    // The pen was selected directly, so the cache is told which one is current. If creation
    // failed, the field stays empty and the device context keeps its old pen.
    if (s->pen)
        s->cache.current_pen = s->pen;
}

// The order matters. Batched lines go out while the pen is still selected, the old pen comes back
// before the deletion because GDI must not delete a selected pen, and current_pen is cleared so
// that the cache release does not meet a deleted handle.
void ncd_second_end(DrawCtx* ctx, NcdSecond* s)
{
    gdi_batch_flush(&s->cache, s->ctx.dc);
    if (s->pen) {
        SelectObject(ctx->dc, s->old_pen);
        DeleteObject(s->pen);
    }
    s->cache.current_pen = nullptr;
    gdi_cache_release(&s->cache, s->ctx.dc);
    // The second context is a copy, so an abort or a drawn mark noted there would be lost unless
    // it is carried back to the caller.
    if (s->ctx.aborted)
        ctx->aborted = 1;
    ctx->drawn |= s->ctx.drawn;
}

// ---- location lists --------------------------------------------------------------------------

void nc_list_flush(AppState* app, const DrawAttr* attr, ListHead* list, DrawCtx* ctx, FlashImage* table, int arrows)
{
    const int n = vtx_count(list);
    if (n == 1 && ctx->fill_mode != 0) {
        VertexNode* v = vtx_first(list);
        std::int32_t x = v->x, y = v->y;
        // The flash is drawn at a placed position, so the point is placed here. The line branch
        // hands over the list with its positions unplaced.
        draw_place_point(ctx->xform, &x, &y);
        draw_flash_brush_new(ctx, ctx->flash_brush_colour);
        draw_flash_culled(app, x, y, flash_image_find(table, attr->dcode), ctx);
        draw_flash_brush_free(ctx);
    } else if (n >= 2) {
        draw_line_attr(app, attr, list, ctx, table, arrows);
    }
    vtx_list_free_scratch(list, 0);
}

// Draws the arc that starts at loc and ends at the next real location. Without arc data or a
// following location there is nothing to draw.
void nc_draw_arc_loc(AppState* app, const NcLoc* loc, const DrawAttr* attr, int tool_px, DrawCtx* ctx,
                     FlashImage* table)
{
    NcArcData* arc = nc_arc_data(const_cast<NcLoc*>(loc));
    const NcLoc* end = nc_loc_next_real(const_cast<NcLoc*>(loc));
    if (!end || !arc)
        return;
    std::int32_t width = attr->width;
    if (width < 0) {
        FlashImage* image = flash_image_find(table, attr->dcode);
        width = image ? image->line_width : 0;
    }
    std::int32_t sx = loc->x, sy = loc->y, ex = end->x, ey = end->y;
    // drawn counter-clockwise from start to end
    bool swap = arc->direction == 1;
    // A mirrored placement reverses the turning sense, so it toggles the swap. A clockwise arc
    // under a mirror is toggled twice and keeps its start and end.
    if (ctx->xform->placement_on && ctx->xform->place_mirror)
        swap = !swap;
    if (swap) {
        std::swap(sx, ex);
        std::swap(sy, ey);
    }
    // Measured from the stored start, not from sx and sy, which may hold the end point after the
    // swap.
    const double radius = std::hypot(double(loc->x) - arc->cx, double(loc->y) - arc->cy);
    draw_arc_item(width, arc->cx, arc->cy, ncd_clamp32(std::llround(radius)), sx, sy, ex, ey, ctx);
    if (nc_arc_annotated(app, ctx, tool_px) && xform_scale_clamp(ncd_clamp32(std::llround(radius)),
                                                                 ctx->xform->scale_x) > 5) {
        // the tangent at the end: the centre turned about the end by 90 degrees
        // (270 for a clockwise arc)
        std::int32_t px = end->x, py = end->y, cx = arc->cx, cy = arc->cy;
        draw_place_point(ctx->xform, &px, &py);
        draw_place_point(ctx->xform, &cx, &cy);
        // Without a mirror, a counter-clockwise arc about (0,0) that ends at (10,0) has dx = -10
        // and dy = 0. Turned by 90 degrees this gives (10,-10), so the segment runs upwards into
        // the end, the way the arc arrives there.
        const double a = (arc->direction == 1 ? 270.0 : 90.0) * kNcdPi / 180.0;
        const double dx = double(cx) - px, dy = double(cy) - py;
        const std::int64_t tx = std::llround(px + dx * std::cos(a) - dy * std::sin(a));
        const std::int64_t ty = std::llround(py + dx * std::sin(a) + dy * std::cos(a));
        const POINT pts[2] = {ncd_dev(ctx, tx, ty), ncd_dev(ctx, px, py)};
        // The pending arc is sent out first, so that the arrows land on top of it.
        gdi_batch_flush(ctx->cache, ctx->dc);
        draw_arrows(pts, 2, xform_scale_width(width, ctx->xform->scale_y), ctx);
    }
}

// Collects straight moves into runs and breaks them at arcs and at the move out. Kinds 5, 0, 2, 0,
// 4 at P0 to P4 give the line P0-P1-P2, the arc P2 to P3, then the line P3-P4 without arrows. In a
// filled mode the lone P3 is also flashed before that last line.
void nc_draw_loc_list(AppState* app, const NcLoc* first, const DrawAttr* attr, int tool_px, DrawCtx* ctx,
                      FlashImage* table, int arrows)
{
    ListHead* list = vtx_list_new_scratch();
    if (!list)
        return;
    for (const NcLoc* l = first; l && !ctx->aborted; l = l->next) {
        switch (l->kind) {
        case 0:
        case 5: vtx_append_scratch(list, l->x, l->y, 0); break;
        // The arc's start closes the current run. The run then begins again empty, and the next
        // location, where the arc ends, becomes its first point.
        case 2:
        case 6:
            vtx_append_scratch(list, l->x, l->y, 0);
            nc_list_flush(app, attr, list, ctx, table, arrows);
            nc_draw_arc_loc(app, l, attr, tool_px, ctx, table);
            break;
        case 4: {
            // the move out: drawn on its own, without arrows
            VertexNode* last = vtx_count(list) > 0 ? vtx_last(list) : nullptr;
            const bool had = last != nullptr;
            // The coordinates are copied out because the flush frees the vertex that last points
            // to.
            const std::int32_t lx = had ? last->x : 0, ly = had ? last->y : 0;
            nc_list_flush(app, attr, list, ctx, table, arrows);
            if (had)
                vtx_append_scratch(list, lx, ly, 0);
            vtx_append_scratch(list, l->x, l->y, 0);
            nc_list_flush(app, attr, list, ctx, table, 0);
            break;
        }
        // Other kinds, mill tabs among them, neither add a point nor break the run, so the line
        // passes straight through them.
        default: break;
        }
    }
    // Draws what is left after the last break. It is also reached after an abort, and the next
    // call then frees the list together with its header.
    nc_list_flush(app, attr, list, ctx, table, arrows);
    vtx_list_free_scratch(list, 1);
}

void nc_draw_hits(AppState* app, const NcLoc* first, const DrawAttr* attr, DrawCtx* ctx, FlashImage* table)
{
    FlashImage* image = flash_image_find(table, attr->dcode);
    draw_flash_brush_new(ctx, ctx->flash_brush_colour);
    for (const NcLoc* l = first; l && !ctx->aborted; l = l->next) {
        std::int32_t x = 0, y = 0;
        if (!nc_hit_xy(l, &x, &y))
            continue;
        draw_place_point(ctx->xform, &x, &y);
        draw_flash_culled(app, x, y, image, ctx);
    }
    draw_flash_brush_free(ctx);
}

// The chevron of a hit: A is (x + t - d/2, y) turned 25 degrees about the
// point, B (x, y + d/2 - 2t), C is A mirrored about the vertical through x.
void nc_chevron_lines(std::int32_t x, std::int32_t y, std::int32_t d, std::int32_t t, DrawCtx* ctx)
{
    // With d = 100 and t = 5 at (0,0), ax0 is -45, which puts A at about (-41,-19), B at (0,40)
    // and C at (41,-19). The pen's thickness t pulls the corners inwards so that the thick line
    // stays within the hole's size.
    const double a = 25.0 * kNcdPi / 180.0;
    const double ax0 = double(t) - d / 2;
    const double ax = x + ax0 * std::cos(a), ay = y + ax0 * std::sin(a);
    const std::int64_t bx = x, by = std::int64_t(y) + d / 2 - 2LL * t;
    const POINT pts[3] = {ncd_dev(ctx, std::llround(ax), std::llround(ay)), ncd_dev(ctx, bx, by),
                          ncd_dev(ctx, std::llround(2.0 * x - ax), std::llround(ay))};
    Polyline(ctx->dc, pts, 3);
    ctx->drawn = 1;
}

int ncd_chevron_pen_width(int size_px)
{
    // A tenth of the size in pixels, held between 1 and 3: 5 pixels give 1, 25 give 2 and 80 give
    // 3.
    return std::clamp(size_px / 10, 1, 3);
}

// Takes an unplaced position and sets up its own second context for this one mark.
// nc_mark_drill_chevrons shares a single pen over a whole path instead.
void nc_draw_chevron(AppState* app, std::int32_t x, std::int32_t y, std::int32_t size, DrawCtx* ctx)
{
    const int pw = ncd_chevron_pen_width(xform_scale_clamp(size, ctx->xform->scale_x));
    NcdSecond s;
    ncd_second_begin(app, ctx, pw, &s);
    // Dividing the pen width by the scale turns pixels into database units: 2 pixels at a scale of
    // 0.001 are 2000 units. The fallback of 1.0 avoids a division by zero.
    const double scale = ctx->xform->scale_x > 0 ? ctx->xform->scale_x : 1.0;
    draw_place_point(ctx->xform, &x, &y);
    nc_chevron_lines(x, y, size, std::int32_t(pw / scale), &s.ctx);
    ncd_second_end(ctx, &s);
}

void nc_draw_end_marks(AppState* app, const NcLoc* first, FlashImage* image, DrawCtx* ctx)
{
    if (!first || !image)
        return;
    const COLORREF c = draw_contrast_colour(app, ctx);
    HPEN pen = CreatePen(PS_SOLID, 1, c);
    HBRUSH brush = ctx->fill_mode == 1 ? CreateSolidBrush(c) : nullptr;
    HGDIOBJ op = pen ? SelectObject(ctx->dc, pen) : nullptr;
    HGDIOBJ ob = SelectObject(ctx->dc, brush ? static_cast<HGDIOBJ>(ToObj(brush)) : GetStockObject(HOLLOW_BRUSH));
    // Grown by the tool's line width, so that a circle centred just outside the view is still
    // drawn where its edge reaches in.
    const Box box = ncd_mark_box(ctx, image->line_width);
    const NcLoc* last = first;
    // A path of one location leaves last equal to first, and both circles fall on the same spot.
    while (last->next)
        last = last->next;
    const int r = image->line_width_px / 2;
    const DbPoint a{first->x, first->y}, b{last->x, last->y};
    gdi_batch_flush(ctx->cache, ctx->dc);
    nc_mark_circle(&a, ctx, &box, r);
    nc_mark_circle(&b, ctx, &box, r);
    SelectObject(ctx->dc, ob);
    if (brush)
        DeleteObject(brush);
    if (pen) {
        SelectObject(ctx->dc, op);
        DeleteObject(pen);
    }
}

// ---- annotations -----------------------------------------------------------------------------

bool nc_annotation_visible(LayerRec* layer, const NcPath* path, const DrawCtx* ctx)
{
    // Hidden layers are refused only while annotate_gate is set. The path must also match the
    // mode: panel paths show in panel mode, the others outside it.
    return (layer->draw_visible || !ctx->annotate_gate) && ((path->panel != 0) == (ctx->panel_mode != 0));
}

void nc_draw_flash(AppState* app, std::int32_t x, std::int32_t y, const DrawAttr* attr, DrawCtx* ctx,
                   FlashImage* table)
{
    draw_place_point(ctx->xform, &x, &y);
    draw_flash_brush_new(ctx, ctx->flash_brush_colour);
    draw_flash_culled(app, x, y, flash_image_find(table, attr->dcode), ctx);
    draw_flash_brush_free(ctx);
}

void nc_draw_annotation(AppState* app, LayerRec* layer, const NcPath* path, const NcLoc* loc, DrawCtx* ctx,
                        FlashImage* table)
{
    // a perforation hole is drilled by its tab's perforation tool
    NcTool* tool = loc->kind == 8 ? nc_tab_perf_tool_of_layer(layer, nc_loc_tab_ref(const_cast<NcLoc*>(loc)))
                                  : ncd_tool(layer, path);
    const DrawAttr attr = nc_draw_attr(layer, tool);
    const std::int32_t size = nc_tool_size(tool);
    const int tool_px = xform_scale_clamp(size, ctx->xform->scale_y);
    // For kinds 0, 1, 4 and 11 this flag is not enough, as the path must also be of kind 3. Linked
    // holes and perforation holes need the flag alone.
    const bool chevron = nc_drill_annotated(app, ctx, tool_px);
    draw_use_nc_colour(app, layer, tool, ctx);
    switch (loc->kind) {
    case 0:
    case 1:
    case 4:
    case 11:
        nc_draw_flash(app, loc->x, loc->y, &attr, ctx, table);
        if (path->kind == 3 && chevron)
            nc_draw_chevron(app, loc->x, loc->y, size, ctx);
        break;
    case 2:
    case 6:
        // Replaces the flash colour chosen above, since an arc is stroked with a pen rather than
        // flashed.
        draw_use_nc_draw_colour(app, layer, tool, ctx);
        nc_draw_arc_loc(app, loc, &attr, tool_px, ctx, table);
        gdi_batch_flush(ctx->cache, ctx->dc);
        break;
    case 3: {
        Box b{};
        MillTab* tab = nc_loc_tab_ref(const_cast<NcLoc*>(loc));
        // The tab's box is relative to its location, so the location is added to all four sides.
        if (tab && nc_tab_box(tab, &b))
            draw_inverted_rect(app, b.minx + loc->x, b.miny + loc->y, b.maxx + loc->x, b.maxy + loc->y);
        break;
    }
    case 5: nc_draw_flash(app, loc->x, loc->y, &attr, ctx, table); break;
    case 7:
    case 9:
        if (loc->link) {
            DbPoint at{};
            nc_loc_pos(loc, &at);
            nc_draw_flash(app, at.x, at.y, &attr, ctx, table);
            if (chevron)
                nc_draw_chevron(app, at.x, at.y, size, ctx);
        }
        break;
    case 8:
        nc_draw_flash(app, loc->x, loc->y, &attr, ctx, table);
        if (chevron)
            nc_draw_chevron(app, loc->x, loc->y, size, ctx);
        break;
    default: break;  // symbol drills get nothing
    }
}

}  // namespace

// Picks out what the mill pass itself does not draw: perforation holes, and the pilot hole linked
// to a plunge if the path has pilot holes. For the latter the linked location is drawn, not the
// plunge.
void nc_draw_annotations(AppState* app, LayerRec* layer, NcPath* path, DrawCtx* ctx, FlashImage* table)
{
    if (!app || !layer || !path || !nc_annotation_visible(layer, path, ctx))
        return;
    for (const NcLoc* l = ncd_first(app, path); l && !ctx->aborted; l = l->next) {
        if (l->kind == 8)
            nc_draw_annotation(app, layer, path, l, ctx, table);
        else if ((l->kind == 5 || l->kind == 6) && path->pilot_holes && l->link)
            nc_draw_annotation(app, layer, path, l->link, ctx, table);
    }
}

// Draws one location by its kind without the visibility test that nc_draw_annotations makes, so
// that decision rests with the caller.
void draw_nc_vertex_obj(AppState* app, LayerRec* layer, NcPath* path, NcLoc* loc, DrawCtx* ctx, FlashImage* table)
{
    if (!app || !layer || !path || !loc)
        return;
    nc_draw_annotation(app, layer, path, loc, ctx, table);
}

// Draws with whatever pen is selected, here the one from ncd_second_begin, and sets just a hollow
// brush. Plunges and extractions get a cross; the first location, if a plunge, also gets a circle
// with diagonals, and an extraction gets a diamond.
void nc_mark_tool_hits(AppState* app, NcPath* path, DrawCtx* ctx, FlashImage* entry)
{
    if (!path || !entry)
        return;
    const NcLoc* first = ncd_first(app, path);
    const Box box = ncd_mark_box(ctx, entry->line_width);
    HGDIOBJ ob = SelectObject(ctx->dc, GetStockObject(HOLLOW_BRUSH));
    HDC dc = ctx->dc;
    for (const NcLoc* l = first; l; l = l->next) {
        const bool plunge = l->kind == 5 || l->kind == 6;
        if (!plunge && l->kind != 4)
            continue;
        std::int32_t x = l->x, y = l->y;
        draw_place_point(ctx->xform, &x, &y);
        if (!geo_point_in_box(x, y, &box))
            continue;
        const bool end = l == first || !l->next;
        // Marks at the path's ends are twice as large: a 20-pixel line gives a radius of 20 there
        // and 10 in between.
        const int r = end ? entry->line_width_px : entry->line_width_px / 2;
        const POINT p = ncd_dev(ctx, x, y);
        MoveToEx(dc, dev_add_clamp(p.x, -r), p.y, nullptr);
        LineTo(dc, dev_add_clamp(p.x, r), p.y);
        MoveToEx(dc, p.x, dev_add_clamp(p.y, -r), nullptr);
        LineTo(dc, p.x, dev_add_clamp(p.y, r));
        if (plunge) {
            if (l == first) {
                // Ellipse leaves out the right and bottom edges of its rectangle, so r + 1 keeps
                // the circle centred on the cross.
                Ellipse(dc, dev_add_clamp(p.x, -r), dev_add_clamp(p.y, -r), dev_add_clamp(p.x, r + 1),
                        dev_add_clamp(p.y, r + 1));
                // The diagonals end on the circle, at r divided by the root of 2: for r = 20, k is
                // 14.
                const int k = int(std::sqrt(double(r) * r / 2.0));
                MoveToEx(dc, dev_add_clamp(p.x, -k), dev_add_clamp(p.y, -k), nullptr);
                LineTo(dc, dev_add_clamp(p.x, k), dev_add_clamp(p.y, k));
                MoveToEx(dc, dev_add_clamp(p.x, -k), dev_add_clamp(p.y, k), nullptr);
                LineTo(dc, dev_add_clamp(p.x, k), dev_add_clamp(p.y, -k));
            }
        } else {
            // The first corner is repeated because Polyline does not close a shape.
            const POINT d[5] = {{dev_add_clamp(p.x, -r), p.y},
                                {p.x, dev_add_clamp(p.y, -r)},
                                {dev_add_clamp(p.x, r), p.y},
                                {p.x, dev_add_clamp(p.y, r)},
                                {dev_add_clamp(p.x, -r), p.y}};
            Polyline(dc, d, 5);
        }
        ctx->drawn = 1;
    }
    SelectObject(dc, ob);
}

// Works in two passes, circles in the clear colours and then tees in the contrast colour, so that
// the circle of one tab cannot cover the tee of a neighbour.
void nc_mark_mill_tabs(AppState* app, NcPath* path, DrawCtx* ctx, FlashImage* entry)
{
    if (!path || !entry)
        return;
    const Box box = ncd_mark_box(ctx, entry->line_width);
    HPEN pen = CreatePen(PS_SOLID, 1, ctx->clear_pen_colour);
    HBRUSH brush = ctx->fill_mode == 1 ? CreateSolidBrush(ctx->clear_brush_colour) : nullptr;
    HGDIOBJ op = pen ? SelectObject(ctx->dc, pen) : nullptr;
    HGDIOBJ ob = SelectObject(ctx->dc, brush ? static_cast<HGDIOBJ>(ToObj(brush)) : GetStockObject(HOLLOW_BRUSH));
    const int r = entry->line_width_px / 2;
    const NcLoc* first = ncd_first(app, path);
    for (const NcLoc* l = first; l; l = l->next)
        if (l->kind == 3) {
            const DbPoint at{l->x, l->y};
            nc_mark_circle(&at, ctx, &box, r);
        }
    SelectObject(ctx->dc, ob);
    if (brush)
        DeleteObject(brush);
    if (pen) {
        SelectObject(ctx->dc, op);
        DeleteObject(pen);
    }
    // The tee takes about two thirds of the radius: r = 12 gives 8. At r = 2 the integer division
    // still leaves 2, while r = 1 gives 1 and the tees are left out.
    const int t = r - r / 3;
    if (t <= 1)
        return;
    HPEN tee = CreatePen(PS_SOLID, 3, draw_contrast_colour(app, ctx));
    HGDIOBJ ot = tee ? SelectObject(ctx->dc, tee) : nullptr;
    for (const NcLoc* l = first; l; l = l->next)
        if (l->kind == 3) {
            const DbPoint at{l->x, l->y};
            nc_mark_tee(&at, ctx, &box, t);
        }
    if (tee) {
        SelectObject(ctx->dc, ot);
        DeleteObject(tee);
    }
}

void nc_mark_drill_chevrons(AppState* app, NcPath* path, std::int32_t size, COLORREF colour, DrawCtx* ctx)
{
    if (!path)
        return;
    const Box box = ncd_mark_box(ctx, size);
    const int pw = ncd_chevron_pen_width(xform_scale_clamp(size, ctx->xform->scale_x));
    HPEN pen = CreatePen(PS_SOLID, pw, colour);
    HGDIOBJ op = pen ? SelectObject(ctx->dc, pen) : nullptr;
    const double scale = ctx->xform->scale_x > 0 ? ctx->xform->scale_x : 1.0;
    for (const NcLoc* l = ncd_first(app, path); l; l = l->next) {
        std::int32_t x = 0, y = 0;
        if (!nc_hit_xy(l, &x, &y))
            continue;
        draw_place_point(ctx->xform, &x, &y);
        // Both the test and the chevron use the placed position. The box was grown by the hole
        // size, so a hole partly in view keeps its mark.
        if (geo_point_in_box(x, y, &box))
            nc_chevron_lines(x, y, size, std::int32_t(pw / scale), ctx);
    }
    if (pen) {
        SelectObject(ctx->dc, op);
        DeleteObject(pen);
    }
}

// Returns 0 for a missing argument or an unhandled kind and 1 once a mill or drill path has been
// handled. Stop and message marks return their own result.
int draw_nc_path_body(AppState* app, LayerRec* layer, NcPath* path, DrawCtx* ctx, FlashImage* table)
{
    if (!app || !layer || !path || !ctx)
        return 0;
    NcTool* tool = ncd_tool(layer, path);
    FlashImage* image = flash_image_find(table, tool ? nc_tool_display_index(tool) : -1);
    const DrawAttr attr = nc_draw_attr(layer, tool);
    const int tool_px = ncd_tool_px(layer, path, ctx);
    switch (path->kind) {
    case 1:
    case 5:
    case 7: {
        const NcLoc* locs = ncd_first(app, path);
        draw_use_nc_draw_colour(app, layer, tool, ctx);
        nc_draw_loc_list(app, locs, &attr, tool_px, ctx, table, ctx->fill_mode == 0);
        // The milled shape must be on the screen before the marks, which go through another cache
        // or straight to the device context and would otherwise be painted over.
        gdi_batch_flush(ctx->cache, ctx->dc);
        if (nc_mill_annotated(app, ctx, tool_px)) {
            NcdSecond s;
            ncd_second_begin(app, ctx, 1, &s);
            // The same locations are walked again in fill mode 0, so the run appears as centre
            // lines with arrows over the filled shape, and single points are not flashed a second
            // time.
            nc_draw_loc_list(app, locs, &attr, tool_px, &s.ctx, table, 1);
            gdi_batch_flush(&s.cache, s.ctx.dc);
            nc_mark_tool_hits(app, path, &s.ctx, image);
            ncd_second_end(ctx, &s);
        } else if (nc_is_coloured(app, ctx)) {
            nc_draw_end_marks(app, locs, image, ctx);
        }
        if (ctx->nc_editor && nced_view_flag(app)) {
            nc_mark_mill_tabs(app, path, ctx, image);
        }
        if (!(ctx->annotate_gate && !layer->flash_visible))
            nc_draw_annotations(app, layer, path, ctx, table);
        return 1;
    }
    case 2:
    case 3:
    case 4:
    case 6:
    case 8: {
        const NcLoc* hits = ncd_first(app, path);
        draw_use_nc_colour(app, layer, tool, ctx);
        nc_draw_hits(app, hits, &attr, ctx, table);
        // Among the drill kinds handled here, kind 3 alone gets chevrons. They follow the flashes
        // so that they stay visible on top of them.
        if (path->kind == 3 && nc_drill_annotated(app, ctx, tool_px)) {
            NcdSecond s;
            ncd_second_begin(app, ctx, 1, &s);
            nc_mark_drill_chevrons(app, path, nc_layer_tool_size(layer, path->tool), draw_contrast_colour(app, ctx),
                                   &s.ctx);
            ncd_second_end(ctx, &s);
        }
        return 1;
    }
    case 9:
    case 10: {
        DbPoint at{};
        nc_path_text_xy(path, &at);
        return path->kind == 9 ? draw_nc_stop_mark(app, at.x, at.y, ctx)
                               : draw_nc_message_mark(app, at.x, at.y, nc_path_text(path), ctx);
    }
    default: return 0;
    }
}

int draw_nc_path_entry(AppState* app, LayerRec* layer, NcPath* path, DrawCtx* ctx, FlashImage* table)
{
    return draw_nc_path_body(app, layer, path, ctx, table);
}
