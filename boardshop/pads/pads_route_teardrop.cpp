// PADS import: one teardrop at a route segment's pad end turned into items of
// the net: the stroke fan as lines and arcs with the trace's round aperture,
// or the outline dart grown by half the trace width into copper polygons.
#include "aperture/aperture.h"
#include "fabrules/fabrules.h"
#include "model/model.h"
#include "model/records.h"
#include "pads/pads_internal.h"
#include "pads/td_teardrop.h"
#include "poly/poly.h"

namespace {

// the dart as a closed counter-clockwise outline grown by half the trace
// width; the polygons join the net's items
void padstd_outline(AppState* app, ListHead* items, NetRec* net, LayerRec* layer, const TdPoint outline[5],
                    std::int32_t width)
{
    ListHead* ring = vtx_list_new();
    for (int i = 0; i < 5; ++i)
        vtx_append(ring, outline[i].x, outline[i].y, 0);
    if (poly_orientation(ring) > 0)
        poly_reverse_vertices(ring);
    ListHead* grown = dff_expand_poly(ring, width / 2, 1);
    vtx_list_free(ring, 1);
    if (!grown)
        return;
    const DrawAttr copper{layer, -1, 1, 0};
    for (Item* g = itm_first(grown); g; g = itm_next(g)) {
        itm_set_attr(&copper, g);
        itm_set_layer_deep(g, layer);
    }
    while (Item* g = itm_first(grown)) {
        itm_move_to_list(g, grown, items);
        itm_index_add(app, g, layer, net);
    }
    itm_list_free(grown);
}

}  // namespace

void pads_route_teardrop(PadsReader* reader, ListHead* items, DrawAttr* attr, NetRec* net, LayerRec* layer,
                         const PadsRouteSegment* segment)
{
    AppState* app = reader->app;
    TdPoint outline[5];
    static TeardropStroke strokes[kTdMaxStrokes];
    int count = -1;
    pads_teardrop(app, segment, outline, strokes, &count);
    if (count < 2)
        return;
    const std::int32_t width = segment->point1->width;
    if (g_teardrop.style == kTdStyleOutline) {
        padstd_outline(app, items, net, layer, outline, width);
        return;
    }
    // the strokes are drawn with the trace's own round aperture
    DrawAttr stroke = *attr;
    stroke.layer = layer;
    stroke.dcode = apt_table_find_or_add_shape(app->apertures, 1, width, width, 0.0, nullptr, nullptr);
    for (int i = 0; i < count; ++i) {
        const TeardropStroke& s = strokes[i];
        if (s.is_arc) {
            const std::int32_t r = static_cast<std::int32_t>(s.radius);
            if (s.sweep > 1e-6)
                itm_add_arc(app, items, s.centre.x, s.centre.y, r, s.start.x, s.start.y, s.end.x, s.end.y, &stroke,
                            net, 1);
            else
                itm_add_arc(app, items, s.centre.x, s.centre.y, r, s.end.x, s.end.y, s.start.x, s.start.y, &stroke,
                            net, 1);
            continue;
        }
        ListHead* line = vtx_list_new();
        vtx_append(line, s.start.x, s.start.y, 0);
        vtx_append(line, s.end.x, s.end.y, 0);
        if (!itm_add_line(app, items, line, &stroke, net, 1))
            vtx_list_free(line, 1);
    }
}
