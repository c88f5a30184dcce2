// Older design files kept mill routes as drawings on Mill layers, with the
// tool in the D-code. While a graphic section is read, their lines, arcs and
// circles become NC paths (mill paths and mill circles) of the layer, or of a
// footprint's NC data; the section's end fixes circles drawn with a lead line.
#include <cmath>

#include "design/dsn_items.h"
#include "model/model.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

namespace {

constexpr int kDmcMillLayer = 10;   // layer type Mill
constexpr int kDmcNcLayer = 21;     // layer type NC data
constexpr int kDmcMillPath = 1;     // NC path kinds
constexpr int kDmcMillCircle = 7;
constexpr int kDmcPoint = 0;        // location kinds
constexpr int kDmcEnd = 4;          // the route's end (extraction point)
// A lead line touches the circle's rim within 1 mil (database units).
constexpr double kDmcLeadTolerance = 12700.0;

// The tool as a path stores it: 1..99, else 0.
int dmc_stored_tool(int tool) { return tool >= 1 && tool <= 99 ? tool : 0; }

bool dmc_at(const NcLoc* loc, std::int32_t x, std::int32_t y) { return loc && loc->x == x && loc->y == y; }

NcLoc* dmc_first(NcPath* path) { return static_cast<NcLoc*>(nc_mill_drawn_locs(path)->first); }
NcLoc* dmc_last(NcPath* path) { return static_cast<NcLoc*>(nc_mill_drawn_locs(path)->last); }

// A route of one arc: the arc's location at its start and its end point.
bool dmc_single_arc(NcPath* path)
{
    ListHead* locs = nc_mill_drawn_locs(path);
    return locs->count == 2 && nc_loc_is_arc(static_cast<NcLoc*>(locs->first));
}

// Turns a one-arc route round: it starts at the old end and runs back the
// other way.
void dmc_reverse_single_arc(NcPath* path)
{
    NcLoc* arc = dmc_first(path);
    NcLoc* end = dmc_last(path);
    const std::int32_t sx = arc->x, sy = arc->y;
    nc_loc_set_xy(arc, end->x, end->y);
    nc_loc_set_xy(end, sx, sy);
    nc_arc_set_dir(arc, nc_arc_dir(arc) ? 0 : 1);
}

// The previous converted path when a record on this layer with this tool may
// continue it; null otherwise.
NcPath* dmc_previous(const DsnMillConvert* c, LayerRec* layer, int tool)
{
    NcPath* prev = c->last;
    if (!prev || prev->kind != kDmcMillPath || c->last_layer != layer || prev->tool != dmc_stored_tool(tool))
        return nullptr;
    return dmc_last(prev) ? prev : nullptr;
}

// The route's end: it gets the end mark, the path the record's number, and
// it becomes the path that the next record may continue.
void dmc_finish_route(DsnMillConvert* c, LayerRec* layer, NcPath* path, int sr)
{
    if (NcLoc* last = dmc_last(path))
        last->kind = kDmcEnd;
    nc_path_set_sr(path, sr);
    c->last = path;
    c->last_layer = layer;
}

NcPath* dmc_new_path(AppState* app, ListHead* list, int kind, int tool)
{
    if (!list)
        return nullptr;
    NcPath* path = nc_path_new(app, kind, tool, 0, 0, 0, 0, 0);
    if (path && !nc_path_append(app, list, path))
        nc_path_free(app, nullptr, &path);
    return path;
}

// Appends the vertices from the given one on as points; 0 when one could
// not be made.
int dmc_append_vertices(AppState* app, NcPath* path, VertexNode* from)
{
    for (VertexNode* v = from; v; v = vtx_next(v)) {
        const DbPoint p = vtx_location(v);
        if (!nc_loc_append_point(app, nc_mill_drawn_locs(path), p.x, p.y))
            return 0;
    }
    return 1;
}

// The route's last point becomes the start of the arc to (tx, ty).
int dmc_append_arc(AppState* app, LayerRec* layer, NcPath* path, std::int32_t cx, std::int32_t cy,
                   std::int32_t radius, int direction, std::int32_t tx, std::int32_t ty)
{
    ListHead* locs = nc_mill_drawn_locs(path);
    NcLoc* last = dmc_last(path);
    const std::int32_t fx = last->x, fy = last->y;
    nc_loc_delete(app, layer, locs, &last);
    return nc_loc_append_arc(app, locs, fx, fy, cx, cy, radius, direction) &&
           nc_loc_append_point(app, locs, tx, ty);
}

double dmc_distance(std::int32_t x, std::int32_t y, std::int32_t cx, std::int32_t cy)
{
    return std::hypot(double(x) - double(cx), double(y) - double(cy));
}

// Mill paths of the circle's tool that end on its rim are lead lines: the
// circle cuts outside when a lead comes from outside; every lead goes.
void dmc_circle_leads(AppState* app, LayerRec* layer, ListHead* paths, NcPath* circle)
{
    DbPoint centre{};
    std::int32_t radius = 0;
    nc_path_circle(circle, &centre, &radius);
    int outside = 0, direction = 0;
    nc_path_circle_flags(circle, &outside, &direction);
    for (NcPath* p = static_cast<NcPath*>(paths->first); p;) {
        NcPath* next = p->next;
        NcLoc* first = p->kind == kDmcMillPath && p->tool == circle->tool ? dmc_first(p) : nullptr;
        NcLoc* last = first ? dmc_last(p) : nullptr;
        const NcLoc* other = nullptr;
        if (first && std::fabs(dmc_distance(first->x, first->y, centre.x, centre.y) - radius) <= kDmcLeadTolerance)
            other = last;
        else if (last && std::fabs(dmc_distance(last->x, last->y, centre.x, centre.y) - radius) <= kDmcLeadTolerance)
            other = first;
        if (other) {
            if (dmc_distance(other->x, other->y, centre.x, centre.y) > radius) {
                outside = 1;
                nc_path_set_circle(circle, centre.x, centre.y, radius, outside, direction);
            }
            nc_path_delete(app, layer, paths, &p);
        }
        p = next;
    }
}

}  // namespace

int dsn_mill_layer(LayerRec* layer) { return layer && lyr_type(layer) == kDmcMillLayer; }

int dsn_mill_line(AppState* app, DsnMillConvert* c, LayerRec* layer, int tool, ListHead* vertices, int sr)
{
    VertexNode* v0 = vtx_first(vertices);
    if (!v0 || !vtx_next(v0))
        return 0;
    const DbPoint start = vtx_location(v0);
    NcPath* path = dmc_previous(c, layer, tool);
    if (path && !dmc_at(dmc_last(path), start.x, start.y)) {
        if (dmc_single_arc(path) && dmc_at(dmc_first(path), start.x, start.y))
            dmc_reverse_single_arc(path);
        else
            path = nullptr;
    }
    VertexNode* from = v0;
    if (path) {
        dmc_last(path)->kind = kDmcPoint;
        from = vtx_next(v0);
    } else {
        ListHead* list = c->nc_data ? nc_data_layer_entry(c->nc_data, layer) : lyr_nc_paths(layer);
        path = dmc_new_path(app, list, kDmcMillPath, tool);
        if (!path)
            return 0;
    }
    const int ok = dmc_append_vertices(app, path, from);
    dmc_finish_route(c, layer, path, sr);
    return ok;
}

int dsn_mill_arc(AppState* app, DsnMillConvert* c, LayerRec* layer, int tool, std::int32_t cx, std::int32_t cy,
                 std::int32_t radius, std::int32_t sx, std::int32_t sy, std::int32_t ex, std::int32_t ey, int sr)
{
    NcPath* path = dmc_previous(c, layer, tool);
    if (path && !dmc_at(dmc_last(path), sx, sy) && !dmc_at(dmc_last(path), ex, ey)) {
        NcLoc* first = dmc_first(path);
        if (dmc_single_arc(path) && (dmc_at(first, sx, sy) || dmc_at(first, ex, ey)))
            dmc_reverse_single_arc(path);
        else
            path = nullptr;
    }
    int ok;
    if (path) {
        // the arc runs counter-clockwise from its start: joined at its end it
        // is cut the other way round
        ok = dmc_at(dmc_last(path), sx, sy) ? dmc_append_arc(app, layer, path, cx, cy, radius, 0, ex, ey)
                                            : dmc_append_arc(app, layer, path, cx, cy, radius, 1, sx, sy);
    } else {
        path = dmc_new_path(app, lyr_nc_paths(layer), kDmcMillPath, tool);
        if (!path)
            return 0;
        ListHead* locs = nc_mill_drawn_locs(path);
        ok = nc_loc_append_arc(app, locs, sx, sy, cx, cy, radius, 0) && nc_loc_append_point(app, locs, ex, ey);
    }
    dmc_finish_route(c, layer, path, sr);
    return ok;
}

int dsn_mill_circle(AppState* app, DsnMillConvert* c, LayerRec* layer, int tool, std::int32_t cx, std::int32_t cy,
                    std::int32_t radius, int sr)
{
    NcPath* path = dmc_new_path(app, lyr_nc_paths(layer), kDmcMillCircle, tool);
    if (!path)
        return 0;
    nc_path_set_circle(path, cx, cy, radius, 0, 0);
    nc_path_set_sr(path, sr);
    c->circles = 1;
    // a circle has no route end for the next record to continue
    c->last = nullptr;
    c->last_layer = nullptr;
    return 1;
}

int dsn_mill_finish(AppState* app, DsnMillConvert* c, ListHead* layers)
{
    if (!c->circles)
        return 0;
    // The converted circles stand on Mill layers until the load turns those
    // into NC layers, so both types are searched.
    for (LayerRec* layer = layers ? lyr_first(layers) : nullptr; layer; layer = layer->next) {
        if (lyr_type(layer) != kDmcNcLayer && lyr_type(layer) != kDmcMillLayer)
            continue;
        ListHead* paths = lyr_nc_paths(layer);
        for (NcPath* p = paths ? static_cast<NcPath*>(paths->first) : nullptr; p; p = p->next)
            if (p->kind == kDmcMillCircle)
                dmc_circle_leads(app, layer, paths, p);
    }
    c->circles = 0;
    return 1;
}
