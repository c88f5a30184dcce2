// One drawn item of a layer walk as Gerber blocks: lines as strokes,
// circles and arcs, rectangles and plain polygons as filled outlines,
// pattern fills as their strokes.
#include <cstdio>

#include "frame/frame.h"
#include "model/model.h"
#include "photoplot/photoplot.h"

namespace {

constexpr int kGitmLine = 1, kGitmRect = 2, kGitmCircle = 4, kGitmArc = 8, kGitmText = 16, kGitmPoly = 32;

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

// a plain polygon: the outline, then each void
int gitm_plain_polygon(AppState* app, std::FILE* stream, ItemWalk* cursor)
{
    ListHead* items = walk_poly_to_new_list(app, nullptr, cursor);
    if (!items) {
        msg_show("Out of memory writing a polygon.", 2, 0);
        return 1;
    }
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

int gbr_write_item(AppState* app, std::FILE* stream, WalkDesc* desc, ItemWalk* cursor, LayerRec* layer,
                   int rs274x)
{
    (void)layer;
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
        if (desc->subtype == 0)
            return rs274x ? 0 : gitm_plain_polygon(app, stream, cursor);
        if (desc->subtype == 1)
            return gitm_pattern_fill(app, stream, cursor);
        return 0;
    default:
        return 0;
    }
}
