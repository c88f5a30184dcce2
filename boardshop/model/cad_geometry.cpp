// Geometry the CAD writers share: the board outline to write, polyline
// clean-up before writing, the corner of a turned rectangle inside its box
// and coordinate snapping. Plain values and vertex lists; no state.
#include <cmath>
#include <cstdlib>

#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "tools/tools.h"

namespace {

// Turns vertex lists and plain coordinates into the shapes that writers need. cad_board_outline
// falls back from the stored outline to border lines and then to the extents of everything, using
// cad_rect_outline for the last steps. The clean-up functions leave their input alone and build a
// new list that the caller must free, except cad_drop_collinear, which edits the list it is given.
// Differences are taken in 64 bits, so far-apart coordinates do not wrap.
constexpr int kCadgeoBorderLayer = 6;
constexpr std::int32_t kCadgeoInLineTolerance = 1270;  // points this close always count as in line
constexpr double kCadgeoInLineFactor = 1.001;
constexpr std::int32_t kCadgeoSnapDistance = 10;  // closer than this snaps

std::int64_t cadgeo_abs(std::int64_t v) { return v < 0 ? -v : v; }

}  // namespace

// Brings any finite angle into the range from 0 up to but not including 360: 725 gives 5 and -90
// gives 270.
double cad_angle_reduce(double angle)
{
    double a = std::fmod(angle, 360.0);
    if (a < 0.0)
        a += 360.0;
    // Adding 360 to a tiny negative remainder can round to exactly 360, which has to become 0.
    return a >= 360.0 ? 0.0 : a;
}

// Five vertices, the first repeated at the end, so the outline is closed. Mind the parameter
// order: minx, maxy, maxx, miny.
ListHead* cad_rect_outline(std::int32_t minx, std::int32_t maxy, std::int32_t maxx, std::int32_t miny)
{
    ListHead* list = vtx_list_new();
    if (!list)
        return nullptr;
    vtx_append(list, minx, miny, 0);
    vtx_append(list, minx, maxy, 0);
    vtx_append(list, maxx, maxy, 0);
    vtx_append(list, maxx, miny, 0);
    vtx_append(list, minx, miny, 0);
    return list;
}

// Returns a new list, or null when nothing gives an outline. Any closed border line with area
// beats all open ones; the open ones count only together, as the rectangle around them.
ListHead* cad_board_outline(AppState* app)
{
    if (!app)
        return nullptr;
    if (ListHead* stored = dsn_outline(app))
        return geo_vertex_list_copy(stored);

    Item* kept = nullptr;
    double kept_area = 0.0;
    bool open_met = false;
    // Starts inside out, so the first box united with it replaces every side.
    Box united{715000000, -715000000, -715000000, 715000000};
    for (LayerRec* layer = lyr_first(app->current_list); layer; layer = lyr_next(layer)) {
        if (layer->type != kCadgeoBorderLayer)
            continue;
        for (LayerIndexNode* node = itm_index_first(layer->item_index); node; node = itm_index_next(node)) {
            Item* item = itm_index_item(node);
            if (itm_kind(item) != kItemLine)
                continue;
            ListHead* vertices = itm_vertices(item);
            VertexNode* first = vtx_first(vertices);
            VertexNode* last = vtx_last(vertices);
            Box box;
            itm_extents(&box, app, item);
            if (first && last && first != last && first->x == last->x && first->y == last->y) {
                // The size compared is that of the bounding box, not of the enclosed shape.
                // Doubles keep the product from overflowing, and on a tie the earlier line stays.
                const double area = (double(box.maxx) - box.minx) * (double(box.maxy) - box.miny);
                if (area > kept_area) {
                    kept = item;
                    kept_area = area;
                }
            } else if (geo_vertex_list_extents(vertices, &box)) {
                // the outline runs along the lines' centres, not round
                // their drawn width
                open_met = true;
                geo_box_union(&united, &box);
            }
        }
    }
    if (kept)
        return geo_vertex_list_copy(itm_vertices(kept));
    if (open_met)
        return cad_rect_outline(united.minx, united.maxy, united.maxx, united.miny);
    Box all{715000000, -715000000, -715000000, 715000000};
    // A box that is still inside out means no data was found.
    if (!sel_all_extents(app, &all) || all.minx > all.maxx || all.miny > all.maxy)
        return nullptr;
    return cad_rect_outline(all.minx, all.maxy, all.maxx, all.miny);
}

// True when either axis differs by more than the tolerance; a difference equal to it still counts
// as together.
int cad_apart(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t tolerance)
{
    return cadgeo_abs(std::int64_t(x1) - x2) > tolerance || cadgeo_abs(std::int64_t(y1) - y2) > tolerance;
}

int cad_abs_gt(std::int32_t a, std::int32_t b, std::int32_t tolerance)
{
    return cadgeo_abs(std::int64_t(a) - b) > tolerance;
}

std::int32_t cad_abs_diff(std::int32_t a, std::int32_t b)
{
    return std::int32_t(cadgeo_abs(std::int64_t(a) - b));
}

// Removes middle points that lie in line with their neighbours and resets the vertex types it
// passes. The first and last vertices always stay, so the seam of a closed outline survives even
// on a straight edge.
void cad_drop_collinear(ListHead* list)
{
    if (vtx_count(list) < 3)
        return;
    VertexNode* a = vtx_first(list);
    VertexNode* b = vtx_next(a);
    VertexNode* c = vtx_next(b);
    while (c) {
        vtx_set_type(a, 0);
        vtx_set_type(b, 0);
        vtx_set_type(c, 0);
        if (geo_points_in_line(a->x, a->y, b->x, b->y, c->x, c->y, kCadgeoInLineTolerance, kCadgeoInLineFactor)) {
            // a stays put after a removal, so a whole run collapses: from (0,0), (5000,0),
            // (9000,0), (9000,7000) the second point goes, and (9000,0) is then tested against
            // (0,0) and the last.
            vtx_remove(list, b, 0);
            b = c;
        } else {
            a = b;
            b = c;
        }
        c = vtx_next(b);
    }
}

// Drops points too close to the last one kept. Open lines are returned after that step; closed
// ones are also closed exactly and freed of in-line points. Null comes back for an empty list, a
// failed allocation or a closed line left with fewer than 4 vertices.
ListHead* cad_polyline_clean(ListHead* list, std::int32_t tolerance)
{
    VertexNode* first = vtx_first(list);
    if (!first)
        return nullptr;
    ListHead* out = vtx_list_new();
    if (!out)
        return nullptr;
    VertexNode* last_in = vtx_last(list);
    const bool closed = !cad_apart(last_in->x, last_in->y, first->x, first->y, tolerance);
    VertexNode* appended = vtx_append(out, first->x, first->y, 0);
    for (VertexNode* v = vtx_next(first); v; v = vtx_next(v)) {
        // The comparison is with the last point kept, not the previous input point, so small steps
        // add up: with tolerance 10, x values 0, 6, 12 keep 0 and 12.
        if (cad_apart(v->x, v->y, appended->x, appended->y, tolerance))
            appended = vtx_append(out, v->x, v->y, 0);
    }
    if (!closed)
        return out;
    if (vtx_count(out) < 4) {
        vtx_list_free(out, 1);
        return nullptr;
    }
    VertexNode* head = vtx_first(out);
    vtx_set(vtx_last(out), head->x, head->y, 0);
    cad_drop_collinear(out);
    return out;
}

// Like cad_polyline_clean but with straight-line distance, and the result is always closed. At
// least three distinct corners must remain, otherwise null.
ListHead* cad_vertices_thinned(ListHead* list, std::int32_t distance)
{
    VertexNode* first = vtx_first(list);
    if (!first)
        return nullptr;
    ListHead* out = vtx_list_new();
    if (!out)
        return nullptr;
    VertexNode* kept = vtx_append(out, first->x, first->y, 0);
    for (VertexNode* v = vtx_next(first); v && kept; v = vtx_next(v))
        if (std::hypot(double(v->x) - kept->x, double(v->y) - kept->y) >= distance)
            kept = vtx_append(out, v->x, v->y, 0);
    if (!kept) {
        vtx_list_free(out, 1);
        return nullptr;
    }
    // a closing corner that came back to the start counts once
    VertexNode* head = vtx_first(out);
    int corners = vtx_count(out);
    if (corners > 1 && kept->x == head->x && kept->y == head->y)
        --corners;
    else if (corners > 1 && std::hypot(double(kept->x) - head->x, double(kept->y) - head->y) < distance) {
        // With distance 10, a last point at (4,3) is 5 away from a start at (0,0), so it is moved
        // onto the start instead of leaving a tiny closing edge.
        vtx_set(kept, head->x, head->y, 0);
        --corners;
    }
    if (corners < 3) {
        vtx_list_free(out, 1);
        return nullptr;
    }
    if (kept->x != head->x || kept->y != head->y)
        vtx_append(out, head->x, head->y, 0);
    return out;
}

// Finds where a corner of a turned rectangle touches its bounding box, given the length of one
// side; which picks one of two corners. The angle is folded into a quarter turn and the quarter
// decides which box edges are used. Side 100 at 130 degrees folds to 40, so s is 64 and c is 76:
// which 0 gives (maxx, miny + 64), otherwise (minx + 76, maxy).
DbPoint cad_rect_corner(std::int32_t minx, std::int32_t maxy, std::int32_t maxx, std::int32_t miny, std::int32_t side,
                        double angle, int which)
{
    const double a = cad_angle_reduce(angle);
    if (a <= 0.001)
        return which ? DbPoint{maxx, miny} : DbPoint{minx, miny};
    double b = a;
    if (a > 90.0)
        while (b > 90.0)
            b -= 90.0;
    const double r = geo_deg_to_rad(b);
    // each product truncated toward zero
    const auto s = std::int32_t(side * std::sin(r));
    const auto c = std::int32_t(side * std::cos(r));
    if (a <= 90.0)
        return which ? DbPoint{maxx, maxy - c} : DbPoint{minx + s, miny};
    if (a <= 180.0)
        return which ? DbPoint{minx + c, maxy} : DbPoint{maxx, miny + s};
    if (a <= 270.0)
        return which ? DbPoint{minx, miny + c} : DbPoint{maxx - s, maxy};
    return which ? DbPoint{maxx - c, miny} : DbPoint{minx, maxy - s};
}

// Returns 1 when the value is now on the target, also if it was there already. A distance of 9
// snaps, 10 does not.
int cad_snap_coord(std::int32_t* value, std::int32_t target)
{
    if (!value || cadgeo_abs(std::int64_t(*value) - target) >= kCadgeoSnapDistance)
        return 0;
    *value = target;
    return 1;
}

// Both axes must be close enough, otherwise neither moves, so a point is never shifted along one
// axis alone.
int cad_snap_point(DbPoint* point, std::int32_t x, std::int32_t y)
{
    if (!point || cadgeo_abs(std::int64_t(point->x) - x) >= kCadgeoSnapDistance ||
        cadgeo_abs(std::int64_t(point->y) - y) >= kCadgeoSnapDistance)
        return 0;
    *point = DbPoint{x, y};
    return 1;
}
