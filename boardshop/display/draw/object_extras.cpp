// Smaller pieces of object drawing: the drawing mode of a layer in composite
// view, rings clipped and turned into device points, component record
// points, the rubber bands and highlighted runs of vertices being edited,
// and an aperture highlighted at a point.
#include <algorithm>
#include <cmath>
#include <vector>

#include "aperture/aperture.h"
#include "display/display.h"
#include "display/draw/mode_draw.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

using namespace plat;

namespace {

// vertex type bits: the highlight mark of vertices being edited, and the
// second selection bit that also counts for highlighted runs
constexpr int kOxtHighlightMark = 0x80;
constexpr int kOxtSelectMark = 0x08;

// The range is symmetrical: the lowest 32-bit value is left out, so negating a result cannot
// overflow. A box edge of -2147483000 less a margin of 2000 gives -2147485000 in 64 bits and comes
// back as -2147483647 instead of wrapping to a positive number.
std::int32_t oxt_clamp32(std::int64_t v)
{
    return std::int32_t(std::clamp<std::int64_t>(v, -2147483647, 2147483647));
}

// DrawAttr is filled by position, so the order layer, aperture, flags, width must follow the order
// of its fields.
DrawAttr oxt_attr_of(const Item* it)
{
    return DrawAttr{it->layer, it->aperture, it->flags, it->width};
}

// a list of points drawn as a line with the attributes; the points are
// already placed, so the context placement is off meanwhile
void oxt_draw_points(AppState* app, const std::vector<DbPoint>& pts, const DrawAttr* attr, DrawCtx* ctx,
                     FlashImage* table)
{
    // A single point has no segment to draw; a run at the end of a very short line can come to
    // that.
    if (pts.size() < 2)
        return;
    ListHead* list = vtx_list_new_scratch();
    if (!list)
        return;
    // Type 1 has neither the 0x80 nor the 0x08 bit, so the edit marks do not carry over into the
    // scratch list.
    for (const DbPoint& p : pts)
        vtx_append_scratch(list, p.x, p.y, 1);
    // The old value is put back afterwards, not a plain 1, because the context may have come in
    // with its placement already off.
    const std::int32_t saved = ctx->xform->placement_on;
    ctx->xform->placement_on = 0;
    draw_line_attr(app, attr, list, ctx, table, 0);
    ctx->xform->placement_on = saved;
    vtx_list_free_scratch(list, 1);
}

// the vertices of a list; a closed ring's repeated last vertex is left out
std::vector<VertexNode*> oxt_nodes(ListHead* list, bool ring)
{
    std::vector<VertexNode*> out;
    for (VertexNode* v = vtx_first(list); v; v = vtx_next(v))
        out.push_back(v);
    // A ring stored as A B C D A yields four nodes, so that index arithmetic modulo the size steps
    // from D straight to A. The size test keeps a ring of one vertex from being compared with
    // itself and emptied.
    if (ring && out.size() > 1 && out.front()->x == out.back()->x && out.front()->y == out.back()->y)
        out.pop_back();
    return out;
}

bool oxt_run_marked(const VertexNode* v)
{
    return (v->type & (kOxtHighlightMark | kOxtSelectMark)) != 0;
}

DbPoint oxt_placed(const VertexNode* v, DrawCtx* ctx)
{
    std::int32_t x = v->x, y = v->y;
    draw_place_point(ctx->xform, &x, &y);
    return DbPoint{x, y};
}

// every run of marked vertices with its neighbours before and after; in a
// ring a run may wrap from the last vertex to the first
void oxt_marked_runs(AppState* app, ListHead* list, bool ring, const DrawAttr* attr, DrawCtx* ctx,
                     FlashImage* table)
{
    const std::vector<VertexNode*> n = oxt_nodes(list, ring);
    const int m = int(n.size());
    if (m == 0)
        return;
    // The first unmarked vertex serves two ends: finding none selects the short path below, and in
    // a ring it is the starting point of the walk.
    int unmarked = -1;
    for (int i = 0; i < m; ++i)
        if (!oxt_run_marked(n[i])) {
            unmarked = i;
            break;
        }
    std::vector<DbPoint> pts;
    if (unmarked < 0) {
        // every vertex marked: the whole line, or the whole closed ring
        for (VertexNode* v : n)
            pts.push_back(oxt_placed(v, ctx));
        // oxt_nodes dropped the repeated last vertex, so the first point is added again to draw
        // the closing edge.
        if (ring)
            pts.push_back(pts.front());
        oxt_draw_points(app, pts, attr, ctx, table);
        return;
    }
    // walk from an unmarked vertex so that a ring's wrapping run stays whole
    const int start = ring ? unmarked : 0;
    // Here i counts steps from start and at is the real index. In a ring of four with vertices 3
    // and 0 marked, start is 1; the run begins at i = 2 and collects 2, 3, 0, 1 as one line.
    int i = 0;
    while (i < m && !ctx->aborted) {
        const int at = (start + i) % m;
        if (!oxt_run_marked(n[at])) {
            ++i;
            continue;
        }
        pts.clear();
        // The neighbour before the run comes first. Only a line whose first vertex is marked has
        // none; adding m before the modulo keeps the index from going negative when at is 0.
        if (ring || at > 0)
            pts.push_back(oxt_placed(n[(at + m - 1) % m], ctx));
        int j = i;
        while (j < m && oxt_run_marked(n[(start + j) % m])) {
            pts.push_back(oxt_placed(n[(start + j) % m], ctx));
            ++j;
        }
        // In a ring j may have reached m, and the modulo then leads back to start, which is
        // unmarked and so is the right neighbour. A line that ends inside the run has nothing to
        // add.
        if (ring || j < m)
            pts.push_back(oxt_placed(n[(start + j) % m], ctx));
        oxt_draw_points(app, pts, attr, ctx, table);
        i = j;
    }
}

// a ring drawn through all its vertices, the drag point inserted after
// every marked vertex whose successor is marked too
void oxt_ring_rubber(AppState* app, ListHead* list, const DrawAttr* attr, DrawCtx* ctx, FlashImage* table)
{
    std::vector<DbPoint> pts;
    for (VertexNode* v = vtx_first(list); v; v = vtx_next(v)) {
        pts.push_back(DbPoint{v->x, v->y});
        VertexNode* next = vtx_next(v);
        // Only the 0x80 bit counts here, not the 0x08 bit that oxt_run_marked also accepts. With B
        // and C marked, the ring A B C D A becomes A, B, drag point, C, D, A. The repeated last
        // vertex is kept, since it supplies the closing edge.
        if (next && (v->type & kOxtHighlightMark) && (next->type & kOxtHighlightMark))
            pts.push_back(DbPoint{ctx->drag_x, ctx->drag_y});
    }
    ListHead* copy = vtx_list_new_scratch();
    if (!copy)
        return;
    for (const DbPoint& p : pts)
        vtx_append_scratch(copy, p.x, p.y, 1);
    const std::int32_t saved = ctx->xform->placement_on;
    ctx->xform->placement_on = 0;
    draw_line_attr(app, attr, copy, ctx, table, 0);
    ctx->xform->placement_on = saved;
    vtx_list_free_scratch(copy, 1);
}

}  // namespace

// Yields the mode to draw a layer with: 6 when the active composite lists it with polarity -1,
// otherwise 0. A null layer, composite view being off, an unknown composite number and a layer not
// in the composite all give 0 too. The first entry with the layer's number decides.
int composite_mode_for_layer(AppState* app, LayerRec* layer)
{
    if (!layer || !app->settings->composite_view)
        return 0;
    for (Composite* c = comp_first(app); c; c = comp_next(c)) {
        if (comp_number(c) != app->settings->composite_id)
            continue;
        for (CompositeLayer* e = comp_layer_first(c); e; e = comp_layer_next(e))
            if (comp_layer_number(e) == layer->number)
                return comp_layer_polarity(e) == -1 ? 6 : 0;
        return 0;
    }
    return 0;
}

// The distance by which the view box is widened before clipping, so that edges made by the cut lie
// outside the window. It is the larger of grow and two pixels in database units: at a scale of
// 0.001 two pixels are 2000 units, so a grow of 500 gives 2000 and one of 5000 stays.
std::int64_t draw_clip_margin(const DrawCtx* ctx, std::int32_t grow)
{
    const ViewXform* t = ctx ? ctx->xform : nullptr;
    const double scale = t ? std::min(std::fabs(t->scale_x), std::fabs(t->scale_y)) : 0.0;
    // A missing or zero scale adds no pixel margin, which avoids the division by zero.
    const double two_pixels = scale > 0 ? std::ceil(2.0 / scale) : 0.0;
    return std::max<std::int64_t>(grow, two_pixels < 2e9 ? std::int64_t(two_pixels) : 2000000000);
}

// Returns 7 with *count points ready to draw, or 8 with *count at 0 when there is nothing to draw.
// If clipped is given and a cut was made, the caller owns that list and must free it, even when
// the later ring transform yields 8.
int draw_ring_visible(ListHead* vertices, std::int32_t grow, ListHead** clipped, int* count, POINT* points,
                      int capacity, DrawCtx* ctx)
{
    if (clipped)
        *clipped = nullptr;
    *count = 0;
    if (vtx_count(vertices) <= 0)
        return 8;
    ListHead* use = vertices;
    ListHead* cut = nullptr;
    const bool clip = ctx->cull && ctx->step_state && ctx->step_state->words[0];
    if (clip) {
        // The view box is compared with placed coordinates, so the ring is placed into a scratch
        // copy first; the caller's vertices stay untouched.
        ListHead* placed = vtx_list_new_scratch();
        if (!placed)
            return 8;
        for (VertexNode* v = vtx_first(vertices); v; v = vtx_next(v)) {
            std::int32_t x = v->x, y = v->y;
            draw_place_point(ctx->xform, &x, &y);
            vtx_append_scratch(placed, x, y, v->type);
        }
        const std::int32_t* vb = ctx->view_box;
        const std::int64_t m = draw_clip_margin(ctx, grow);
        // y grows upwards in the view box: index 1 is the upper edge and gains the margin, index 3
        // the lower one and loses it.
        const Box box{oxt_clamp32(vb[0] - m), oxt_clamp32(vb[1] + m), oxt_clamp32(vb[2] + m), oxt_clamp32(vb[3] - m)};
        cut = geo_clip_polygon(placed, &box);
        vtx_list_free_scratch(placed, 1);
        if (!cut)
            return 8;
        use = cut;
    }
    int got = 0;
    for (VertexNode* v = vtx_first(use); v && got < capacity; v = vtx_next(v)) {
        std::int32_t x = v->x, y = v->y;
        // Clipped vertices were placed before the cut; placing them again would shift them twice.
        if (!clip)
            draw_place_point(ctx->xform, &x, &y);
        POINT p{};
        draw_xform_point(x, y, &p.x, &p.y, ctx->xform);
        // Neighbouring vertices that fall on the same pixel are merged, so a dense ring uses less
        // of the capacity. Vertices beyond the capacity are not taken.
        if (got > 0 && points[got - 1].x == p.x && points[got - 1].y == p.y)
            continue;
        points[got++] = p;
    }
    if (cut) {
        if (clipped)
            *clipped = cut;
        else
            vtx_list_free(cut, 1);
    }
    if (draw_ring_transform(points, got) == 8)
        return 8;
    *count = got;
    return 7;
}

// The order matters: the record is first carried into the board by its component, then the
// context's placement is applied to the result. A null record gives 0, 0 without any placement.
DbPoint draw_component_point(Component* component, const DbPoint* record, DrawCtx* ctx)
{
    if (!record)
        return DbPoint{0, 0};
    DbPoint at = component ? cmp_place_point(component, *record) : *record;
    draw_place_point(ctx->xform, &at.x, &at.y);
    return at;
}

void draw_line_rubber(AppState* app, Item* item, DrawCtx* ctx, FlashImage* table)
{
    if (!item || (item->kind & 0x3F) != kItemLine)
        return;
    draw_use_draw_colour(app, item->layer, ctx);
    const DrawAttr attr = oxt_attr_of(item);
    for (VertexNode* v = vtx_first(item->u.line.vertices); v && !ctx->aborted; v = vtx_next(v)) {
        VertexNode* next = vtx_next(v);
        if (!next || !(v->type & kOxtHighlightMark) || !(next->type & kOxtHighlightMark))
            continue;
        std::vector<DbPoint> pts{DbPoint{v->x, v->y}};
        // With highlight set, the segment bends through the drag point; without it, the straight
        // segment between the two marked vertices is drawn.
        if (ctx->highlight)
            pts.push_back(DbPoint{ctx->drag_x, ctx->drag_y});
        pts.push_back(DbPoint{next->x, next->y});
        oxt_draw_points(app, pts, &attr, ctx, table);
    }
}

void draw_polygon_rubber(AppState* app, Item* item, DrawCtx* ctx, FlashImage* table)
{
    if (!item || (item->kind & 0x3F) != kItemPoly)
        return;
    draw_use_draw_colour(app, item->layer, ctx);
    const DrawAttr attr = oxt_attr_of(item);
    oxt_ring_rubber(app, item->u.poly.vertices, &attr, ctx, table);
    ListHead* voids = item->u.poly.voids;
    for (Item* v = voids ? static_cast<Item*>(voids->first) : nullptr; v && !ctx->aborted; v = v->next)
        oxt_ring_rubber(app, v->u.poly.vertices, &attr, ctx, table);
}

// Unlike draw_line_rubber, this selects no colour itself, so the context's colour must be set
// before the call.
void draw_line_marked_runs(AppState* app, Item* item, DrawCtx* ctx, FlashImage* table)
{
    if (!item || (item->kind & 0x3F) != kItemLine)
        return;
    const DrawAttr attr = oxt_attr_of(item);
    oxt_marked_runs(app, item->u.line.vertices, false, &attr, ctx, table);
}

void draw_polygon_marked_runs(AppState* app, Item* item, DrawCtx* ctx, FlashImage* table)
{
    if (!item || (item->kind & 0x3F) != kItemPoly)
        return;
    const DrawAttr attr = oxt_attr_of(item);
    oxt_marked_runs(app, item->u.poly.vertices, true, &attr, ctx, table);
    ListHead* voids = item->u.poly.voids;
    for (Item* v = voids ? static_cast<Item*>(voids->first) : nullptr; v && !ctx->aborted; v = v->next)
        draw_void_marked_runs(app, v, ctx, table, &attr);
}

// Voids take the attributes of the polygon that holds them, not their own, so the parent's must be
// passed in.
void draw_void_marked_runs(AppState* app, Item* void_item, DrawCtx* ctx, FlashImage* table, const DrawAttr* parent)
{
    if (!void_item || !parent)
        return;
    oxt_marked_runs(app, void_item->u.poly.vertices, true, parent, ctx, table);
}

int draw_aperture_highlight(AppState* app, std::int32_t x, std::int32_t y, Aperture* aperture, LayerRec* layer)
{
    if (!aperture)
        return 0;
    if (draw_aperture_is_simple(aperture))
        return draw_simple_aperture_filled(app, aperture, x, y, app->window->contrast);
    // other shapes: their outline items filled in a highlight drawing
    const std::int32_t saved_fill = app->settings->fill_mode;
    app->settings->fill_mode = 1;
    // The forced fill mode is in force only while the drawing is begun; it is restored before
    // anything is drawn, so the user's setting is not left changed.
    FlashImage* table = nullptr;
    HGDIOBJ pen = nullptr, brush = nullptr;
    int del = 0;
    DrawCtx* ctx = draw_mode_begin_screen(app, 4, &table, &pen, &brush, &del);
    app->settings->fill_mode = saved_fill;
    draw_use_flash_colour(app, layer, ctx);
    draw_aperture_outline(x, y, aperture, ctx);
    draw_mode_end(app, ctx, table, pen, brush, del);
    return 1;
}
