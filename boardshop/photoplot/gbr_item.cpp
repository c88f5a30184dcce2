// One drawn item of a layer walk as Gerber blocks: lines as strokes,
// circles and arcs, rectangles and plain polygons as filled outlines,
// pattern fills as their strokes; panel vent polygons are left to the
// layer's vent step.
#include <cstdio>

#include "display/display.h"
#include "frame/frame.h"
#include "model/model.h"
#include "photoplot/photoplot.h"

namespace {

constexpr int kGitmLine = 1, kGitmRect = 2, kGitmCircle = 4, kGitmArc = 8, kGitmText = 16, kGitmPoly = 32;
constexpr int kGitmNegativePlane = 2, kGitmTitleBlock = 2;

int gitm_copy_stroke(AppState* app, std::FILE* stream, ListHead* vertices, int index)
{
    if (!vertices) {
        msg_show("Out of memory writing a line.", 2, 0);
        return 1;
    }
    int r = gbr_write_polyline(stream, app, vertices, index);
    vtx_list_free(vertices, 1);
    return r;
}

// a copy of the vertex list; null when memory runs out
ListHead* gitm_copy_vertices(ListHead* vertices)
{
    ListHead* out = vtx_list_new();
    for (VertexNode* v = vertices ? vtx_first(vertices) : nullptr; v && out; v = vtx_next(v)) {
        std::int32_t x = 0, y = 0;
        int type = 0;
        vtx_get(v, &x, &y, &type);
        if (!vtx_append(out, x, y, type)) {
            vtx_list_free(out, 1);
            out = nullptr;
        }
    }
    return out;
}

int gitm_same_vertices(ListHead* a, ListHead* b)
{
    VertexNode* u = a ? vtx_first(a) : nullptr;
    VertexNode* v = b ? vtx_first(b) : nullptr;
    for (; u && v; u = vtx_next(u), v = vtx_next(v)) {
        DbPoint p = vtx_location(u), q = vtx_location(v);
        if (p.x != q.x || p.y != q.y)
            return 0;
    }
    return !u && !v;
}

// the polygon items of the walk's entry; null after the out-of-memory message
ListHead* gitm_polygons(AppState* app, ItemWalk* cursor)
{
    ListHead* items = gbr_walk_polygon_list(app, cursor);
    if (!items)
        msg_show("Out of memory writing a polygon.", 2, 0);
    return items;
}

// a plain polygon: the outline, then each void
int gitm_plain_polygon(AppState* app, std::FILE* stream, ItemWalk* cursor)
{
    ListHead* items = gitm_polygons(app, cursor);
    if (!items)
        return 1;
    int r = 0;
    for (Item* poly = itm_first(items); poly && !r; poly = itm_next(poly)) {
        r = gbr_write_polygon(app, stream, itm_vertices(poly), 0);
        ListHead* voids = itm_poly_voids(poly);
        for (Item* hole = voids ? itm_first(voids) : nullptr; hole && !r; hole = itm_next(hole))
            r = gbr_write_void(app, stream, itm_vertices(hole), 0);
    }
    itm_list_free(items);
    return r;
}

// A plain polygon of a title block knocked out of a negative plane in
// RS-274-X: the polygon pass leaves it to this pass, which writes the
// outline in the current polarity and the voids in the opposite one.
int gitm_title_polygon(AppState* app, std::FILE* stream, ItemWalk* cursor)
{
    ListHead* items = gitm_polygons(app, cursor);
    if (!items)
        return 1;
    int r = 0;
    for (Item* poly = itm_first(items); poly && !r; poly = itm_next(poly)) {
        r = gbr_write_polygon(app, stream, itm_vertices(poly), 1);
        ListHead* voids = itm_poly_voids(poly);
        if (r || !itm_first(voids))
            continue;
        const int was = g_gbr_polarity;
        r = gbr_set_polarity(app, stream, &g_gbr_polarity, was == 1 ? -1 : 1);
        for (Item* hole = itm_first(voids); hole && !r; hole = itm_next(hole))
            r = gbr_write_void(app, stream, itm_vertices(hole), 1);
        if (!r)
            r = gbr_set_polarity(app, stream, &g_gbr_polarity, was);
    }
    itm_list_free(items);
    return r;
}

int gitm_pattern_fill(AppState* app, std::FILE* stream, ItemWalk* cursor)
{
    WalkDesc stroke{};
    int r = 0;
    for (int step = walk_poly_fill_line_first(app, cursor, &stroke); step == kWalkDelivered && !r;
         step = walk_poly_fill_line_next(app, cursor, &stroke))
        r = gitm_copy_stroke(app, stream, walk_fill_item_vertices_copy(cursor), stroke.aperture);
    return r;
}

}  // namespace

SymInst* gbr_walk_title_block(ItemWalk* cursor, LayerRec* layer)
{
    if (!layer || lyr_type(layer) != kGitmNegativePlane)
        return nullptr;
    SymInst* instance = walk_items_symbol_inst(cursor);
    return instance && sym_inst_type(instance) == kGitmTitleBlock ? instance : nullptr;
}

ListHead* gbr_walk_polygon_list(AppState* app, ItemWalk* cursor)
{
    Item* source = walk_items_current(cursor);
    ListHead* outline = walk_item_vertices_copy(cursor);
    if (source && outline && gitm_same_vertices(outline, itm_vertices(source))) {
        // data in place: the polygon's own voids with it
        ListHead* list = lst_new_counted();
        DrawAttr attr{};
        itm_get_attr(source, &attr);
        Item* poly = list ? itm_poly_append(list, outline, &attr, 1, 0) : nullptr;
        if (!poly) {
            vtx_list_free(outline, 1);
            if (list)
                itm_list_free(list);
            return nullptr;
        }
        ListHead* voids = itm_poly_voids(source);
        for (Item* hole = voids ? itm_first(voids) : nullptr; hole; hole = itm_next(hole))
            if (ListHead* ring = gitm_copy_vertices(itm_vertices(hole)))
                if (!itm_poly_append(itm_poly_void_list(poly), ring, &attr, 1, 0))
                    vtx_list_free(ring, 1);
        return list;
    }
    if (outline)
        vtx_list_free(outline, 1);
    return walk_poly_to_new_list(app, nullptr, cursor);
}

int gbr_write_item(AppState* app, std::FILE* stream, WalkDesc* desc, ItemWalk* cursor, LayerRec* layer,
                   int rs274x)
{
    if (!desc)
        return 0;
    switch (desc->kind) {
    case kGitmLine:
        return gitm_copy_stroke(app, stream, walk_item_vertices_copy(cursor), desc->aperture);
    case kGitmCircle:
        return gbr_write_circle(app, stream, desc->centre.x, desc->centre.y, desc->radius, desc->aperture);
    case kGitmArc:
        return gbr_write_arc(app, stream, desc->centre.x, desc->centre.y, desc->start.x, desc->start.y,
                             desc->end.x, desc->end.y, desc->aperture);
    case kGitmRect:
        return gbr_write_box(app, stream, desc->rect);
    case kGitmText:
        return gbr_write_text(app, stream, desc, cursor, layer, rs274x);
    case kGitmPoly:
        if (walk_items_vent(cursor))
            return 0;  // written by the layer's vent step
        if (desc->subtype == 0 && rs274x)
            return gbr_walk_title_block(cursor, layer) ? gitm_title_polygon(app, stream, cursor) : 0;
        if (desc->subtype == 0)
            return gitm_plain_polygon(app, stream, cursor);
        if (desc->subtype == 1)
            return gitm_pattern_fill(app, stream, cursor);
        return 0;
    default:
        return 0;
    }
}
