// Distances to NC features and closed point arrays, and between features
// drawn with a tool: tracks and strokes of round or rectangular apertures,
// the ring a circle drawn with a round tool covers, an aperture's outline
// Items at a flash, and the drawn Items of a list by their kind.
#include <cstdlib>
#include <initializer_list>

#include "aperture/aperture.h"
#include "frame/frame.h"
#include "model/records.h"
#include "nc/nc.h"
#include "poly/poly.h"

namespace {

// Several functions here also return this value when there is nothing to measure, so a caller has
// to test for exactly 715000000 before using a result as a length.
constexpr std::int32_t kDistancesFeatFar = 715000000;  // start of every minimum search

// Lets every function offer its nearest points as optional outputs: a null pointer drops the
// point.
void fd_put(DbPoint* out, DbPoint p)
{
    if (out)
        *out = p;
}

std::int32_t fd_abs(std::int32_t v) { return v < 0 ? -v : v; }

// A tool of an aperture: polygonal (a w by h rectangle) or round (w across).
struct FdTool {
    // Nonzero selects the rectangle, in which case h counts as well as w.
    int polygonal;
    std::int32_t w, h;
};

FdTool fd_tool(Aperture* a) { return FdTool{apt_is_polygonal(a), apt_size_x(a), apt_size_y(a)}; }

std::int32_t fd_point_stroke(std::int32_t x, std::int32_t y, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                             std::int32_t y1, const FdTool& t, DbPoint* nearest)
{
    return feat_point_stroke_distance(x, y, x0, y0, x1, y1, t.polygonal, t.w, t.h, nearest);
}

// The four edges of a box along its outline: left, top, right, bottom.
void fd_box_edges(const Box* b, DbPoint e[4][2])
{
    // Each edge starts where the one before it ended, and the last returns to the first corner. A
    // box from (0, 0) to (10, 5) gives (0, 0)-(0, 5), (0, 5)-(10, 5), (10, 5)-(10, 0) and (10,
    // 0)-(0, 0).
    e[0][0] = {b->minx, b->miny};
    e[0][1] = {b->minx, b->maxy};
    e[1][0] = {b->minx, b->maxy};
    e[1][1] = {b->maxx, b->maxy};
    e[2][0] = {b->maxx, b->maxy};
    e[2][1] = {b->maxx, b->miny};
    e[3][0] = {b->maxx, b->miny};
    e[3][1] = {b->minx, b->miny};
}

// A closed ring of the n + 1 points as a scratch vertex list.
ListHead* fd_ring(const DbPoint* points, int n)
{
    ListHead* list = vtx_list_new_scratch();
    // Reads points[n] too, so the array must hold n + 1 entries with the last repeating the first.
    // The caller frees the list with vtx_list_free_scratch.
    for (int k = 0; k <= n; ++k)
        vtx_append_scratch(list, points[k].x, points[k].y, 0);
    return list;
}

}  // namespace

// nc_loc_xy packs both coordinates into one 64-bit value, which xy_x and xy_y take apart again.
std::int32_t geo_point_ncloc_distance(std::int32_t x, std::int32_t y, NcLoc* loc)
{
    const std::int64_t xy = nc_loc_xy(loc);
    return geo_distance(x, y, xy_x(xy), xy_y(xy));
}

// Returns 1 when a distance was measured. A return of 0 leaves *distance as it was, so the result
// has to be checked before the value is read.
int geo_point_ncpath_distance(std::int32_t x, std::int32_t y, NcLoc* loc, std::int32_t* distance)
{
    const int kind = nc_loc_kind(loc);
    NcLoc* next = nc_loc_next_real(loc);
    std::int32_t d = 0;
    switch (kind) {
    case 0:
    case 5:
        // A straight move runs from this location to the next real one. The last location has no
        // such partner and is measured as a single point.
        if (next) {
            const std::int64_t a = nc_loc_xy(loc), b = nc_loc_xy(next);
            d = geo_point_segment_distance(x, y, xy_x(a), xy_y(a), xy_x(b), xy_y(b), 1, nullptr);
        } else {
            d = geo_point_ncloc_distance(x, y, loc);
        }
        break;
    case 2:
    case 6:
        if (next) {
            DbPoint s{}, e{}, c{};
            nc_arc_points(loc, &s, &e, &c);
            const ArcGeom arc{c.x, c.y, s.x, s.y, e.x, e.y};
            // The sign is dropped so that the caller gets a plain length whichever side of the arc
            // the point is on.
            d = fd_abs(geo_point_arc_distance(x, y, &arc, nullptr));
        } else {
            d = geo_point_ncloc_distance(x, y, loc);
        }
        break;
    // Measured at its own location even when another location follows.
    case 4:
        d = geo_point_ncloc_distance(x, y, loc);
        break;
    default:
        return 0;  // 1, 3 and above 6: nothing is measured
    }
    // A null distance turns the call into a plain test of whether this kind can be measured.
    if (distance)
        *distance = d;
    return 1;
}

// The result is signed: negative means the point is inside the ring. For the square (0, 0), (10,
// 0), (10, 10), (0, 10), (0, 0) with n = 4 and the point (5, 3), the edges are 3, 5, 7 and 5 away,
// so nearest becomes (5, 0) and the result is -3.
std::int32_t geo_point_poly_points_distance(std::int32_t x, std::int32_t y, const DbPoint* points, int n,
                                            DbPoint* nearest)
{
    // Without an edge the result is the far value and nearest is not written.
    if (n < 1 || !points)
        return kDistancesFeatFar;
    std::int32_t best = kDistancesFeatFar;
    DbPoint best_point{};
    // Starts at points[0] and the loop adds points[k + 1], so after n rounds the box covers the
    // whole ring.
    Box box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (int k = 0; k < n; ++k) {
        geo_box_add_point(&box, points[k + 1]);
        DbPoint foot{};
        const std::int32_t d =
            geo_point_segment_distance(x, y, points[k].x, points[k].y, points[k + 1].x, points[k + 1].y, 1, &foot);
        // The strict comparison keeps the first edge found when two are equally near.
        if (d < best) {
            best = d;
            best_point = foot;
        }
    }
    fd_put(nearest, best_point);
    // A point outside the bounding box cannot be inside the ring, so the scratch list is built
    // only when the sign is really in question.
    if (geo_point_in_box(x, y, &box)) {
        ListHead* ring = fd_ring(points, n);
        if (poly_point_inside(x, y, ring))
            best = -best;
        vtx_list_free_scratch(ring, 1);
    }
    return best;
}

// Only the edges are measured. A segment lying wholly inside the ring still gets its gap to the
// outline, which is why geo_poly_points_distance adds containment tests of its own.
std::int32_t geo_segment_poly_points_distance(const DbPoint* points, int n, std::int32_t x0, std::int32_t y0,
                                              std::int32_t x1, std::int32_t y1, DbPoint* on_poly,
                                              DbPoint* on_segment)
{
    // Empty input answers 0 with zeroed points here, not the far value, so a caller that must tell
    // it from contact has to check n and points first, as geo_poly_points_distance does.
    if (n < 1 || !points) {
        fd_put(on_poly, DbPoint{0, 0});
        fd_put(on_segment, DbPoint{0, 0});
        return 0;
    }
    std::int32_t best = kDistancesFeatFar;
    DbPoint bp{}, bs{};
    // A distance below 1 counts as contact, and no later edge could improve on it.
    for (int k = 0; k < n && best >= 1; ++k) {
        DbPoint p{}, s{};
        const std::int32_t d =
            geo_segment_segment_distance(points[k].x, points[k].y, points[k + 1].x, points[k + 1].y, x0, y0, x1, y1,
                                         &p, &s);
        feat_keep_min_pair(d, p, s, &best, &bp, &bs);
    }
    fd_put(on_poly, bp);
    fd_put(on_segment, bs);
    return best;
}

// Works in A's frame by shifting B by the difference of the offsets. With offset_a (100, 0) and
// offset_b (130, 0) mx is 30, so a B vertex at x = 2 is compared at 32 and reported at 132. Both
// arrays need n + 1 points, as the edge loops read one past the count.
std::int32_t geo_poly_points_distance(const DbPoint* a, int na, DbPoint offset_a, const DbPoint* b, int nb,
                                      DbPoint offset_b, DbPoint* on_a, DbPoint* on_b)
{
    if (!a || !b || na < 1 || nb < 1)
        return kDistancesFeatFar;
    // B's edges in A's frame
    const std::int32_t mx = offset_b.x - offset_a.x, my = offset_b.y - offset_a.y;
    std::int32_t best = kDistancesFeatFar;
    DbPoint pa{}, pb{};
    for (int k = 0; k < nb && best >= 1; ++k) {
        DbPoint p{}, s{};
        const std::int32_t d = geo_segment_poly_points_distance(a, na, b[k].x + mx, b[k].y + my, b[k + 1].x + mx,
                                                                b[k + 1].y + my, &p, &s);
        // This return and the containment return below leave on_a and on_b unwritten, so the
        // points are valid only with a nonzero result.
        if (d < 1)
            return 0;  // an edge of B meets A
        feat_keep_min_pair(d, p, s, &best, &pa, &pb);
    }
    // B's nearest point inside A, or A's nearest point inside B
    if (geo_convex_contains(a, na, pb.x, pb.y) || geo_convex_contains(b, nb, pa.x - mx, pa.y - my))
        return 0;
    // Both points are in A's frame by now, so offset_a is added to the one on B as well; adding
    // offset_b would apply the shift twice.
    fd_put(on_a, DbPoint{pa.x + offset_a.x, pa.y + offset_a.y});
    fd_put(on_b, DbPoint{pb.x + offset_a.x, pb.y + offset_a.y});
    return best;
}

// Treats each pair of neighbouring vertices as one stroke of the same tool and keeps the nearest.
// A list with fewer than two vertices has no stroke and gives the far value with nearest at (0,
// 0).
std::int32_t feat_point_track_distance(std::int32_t x, std::int32_t y, ListHead* vertices, Aperture* aperture,
                                       DbPoint* nearest)
{
    const FdTool tool = fd_tool(aperture);
    std::int32_t best = kDistancesFeatFar;
    DbPoint best_point{};
    VertexNode* v = vtx_first(vertices);
    // v and w move along together as the start and end of a stroke; the walk stops early once a
    // stroke is touched.
    for (VertexNode* w = v ? vtx_next(v) : nullptr; w && best >= 1; v = w, w = vtx_next(w)) {
        DbPoint p{};
        const std::int32_t d = fd_point_stroke(x, y, v->x, v->y, w->x, w->y, tool, &p);
        feat_keep_min(d, p, &best, &best_point);
    }
    fd_put(nearest, best_point);
    return best;
}

std::int32_t feat_box_stroke_distance(const Box* box, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                                      std::int32_t y1, Aperture* aperture, DbPoint* on_box, DbPoint* on_stroke)
{
    DbPoint pb{}, ps{};
    // The stroke's centre line already touches the box, so its width no longer matters and the
    // output points are left unwritten.
    if (geo_segment_box_distance(x0, y0, x1, y1, box, &pb, &ps) < 1)
        return 0;
    // measure from the point that is not on the segment
    DbPoint first = geo_point_on_segment(pb.x, pb.y, x0, y0, x1, y1) ? ps : pb;
    DbPoint q{};
    // The first search used the bare centre line; this second one brings in the tool's size and
    // finds the point reported for the stroke.
    const std::int32_t d = fd_point_stroke(first.x, first.y, x0, y0, x1, y1, fd_tool(aperture), &q);
    fd_put(on_box, first);
    fd_put(on_stroke, q);
    return d;
}

// Takes the two tools into account one after the other: from a centre line point to stroke b,
// which gives qb, and then from qb to stroke a. The second distance is the gap left between both
// drawn shapes.
std::int32_t feat_stroke_stroke_distance(std::int32_t ax0, std::int32_t ay0, std::int32_t ax1, std::int32_t ay1,
                                         Aperture* a, std::int32_t bx0, std::int32_t by0, std::int32_t bx1,
                                         std::int32_t by1, Aperture* b, DbPoint* on_a, DbPoint* on_b)
{
    DbPoint pa{}, pb{};
    if (geo_segment_segment_distance(ax0, ay0, ax1, ay1, bx0, by0, bx1, by1, &pa, &pb) < 1)
        return 0;
    // If the first point lies on b's centre line it would measure b against itself, so the other
    // point of the pair is used.
    DbPoint first = geo_point_on_segment(pa.x, pa.y, bx0, by0, bx1, by1) ? pb : pa;
    DbPoint qb{}, qa{};
    const std::int32_t d1 = fd_point_stroke(first.x, first.y, bx0, by0, bx1, by1, fd_tool(b), &qb);
    // Stroke b already reaches the chosen point, so a's width cannot change the answer.
    if (d1 < 1)
        return 0;
    std::int32_t d = fd_point_stroke(qb.x, qb.y, ax0, ay0, ax1, ay1, fd_tool(a), &qa);
    fd_put(on_a, qa);
    fd_put(on_b, qb);
    // A negative value here means overlap and is reported as plain contact.
    return d < 0 ? 0 : d;
}

std::int32_t feat_box_ring_distance(const Box* box, std::int32_t cx, std::int32_t cy, std::int32_t r,
                                    std::int32_t w, DbPoint* on_box, DbPoint* on_ring)
{
    ListHead* crossings = geo_box_circle_crossings(box, cx, cy, r);
    // The count has to be read before the list is freed on the next line.
    const bool meets = crossings && crossings->count > 0;
    vtx_list_free(crossings, 1);
    if (meets)
        return 0;
    const std::int32_t half = w / 2;  // halved toward zero
    DbPoint e[4][2];
    fd_box_edges(box, e);
    std::int32_t best = kDistancesFeatFar;
    DbPoint b1{}, b2{};
    for (auto& edge : e) {
        // Measures against both rims of the ring, so a box outside it and a box in its hole are
        // both handled. With r = 100 and w = 10 the radii are 105 and 95.
        for (std::int32_t radius : {r + half, r - half}) {
            DbPoint s{}, c{};
            const std::int32_t d =
                geo_segment_circle_distance(edge[0].x, edge[0].y, edge[1].x, edge[1].y, cx, cy, radius, &s, &c);
            feat_keep_min_pair(d, s, c, &best, &b1, &b2);
        }
        if (best < 1)
            break;
    }
    fd_put(on_box, b1);
    fd_put(on_ring, b2);
    return best;
}

std::int32_t feat_box_line_distance(const Box* box, ListHead* vertices, std::int32_t w, DbPoint* on_box,
                                    DbPoint* on_line)
{
    VertexNode* v = vtx_first(vertices);
    // The last vertex is never tested by itself. If it is in the box, then either the vertex
    // before it is too, or the segment between them crosses an edge.
    for (VertexNode* n = v ? vtx_next(v) : nullptr; n; v = n, n = vtx_next(n))
        if (geo_segment_crosses_box_edge(v->x, v->y, n->x, n->y, box) || geo_point_in_box(v->x, v->y, box))
            return 0;
    DbPoint e[4][2];
    fd_box_edges(box, e);
    std::int32_t best = kDistancesFeatFar;
    DbPoint pb{}, pl{};
    v = vtx_first(vertices);
    // Finds the closest pair between the box edges and the line's centre; the width is left out
    // until the minimum is known.
    for (VertexNode* n = v ? vtx_next(v) : nullptr; n && best >= 1; v = n, n = vtx_next(n))
        for (auto& edge : e) {
            DbPoint p{}, q{};
            const std::int32_t d =
                geo_segment_segment_distance(edge[0].x, edge[0].y, edge[1].x, edge[1].y, v->x, v->y, n->x, n->y,
                                             &p, &q);
            feat_keep_min_pair(d, p, q, &best, &pb, &pl);
        }
    // Fewer than two vertices leave nothing measured, and the tool step below would then work from
    // points that were never set.
    if (best == kDistancesFeatFar)
        return kDistancesFeatFar;
    DbPoint q{};
    // The width is the same all along the line, so applying it once at the nearest centre point is
    // enough. The arguments 0, w, w describe a round tool w across.
    const std::int32_t d = feat_point_tool_end_distance(pb.x, pb.y, 0, w, w, pl.x, pl.y, &q);
    fd_put(on_box, pb);
    fd_put(on_line, q);
    return d;
}

std::int32_t feat_box_rect_distance(const Box* box, const Box* rect, std::int32_t w, DbPoint* on_box,
                                    DbPoint* on_rect)
{
    Box grown = *rect;
    // Folds the line width into the rectangle, working on a copy so that the caller's stays
    // unchanged. A width of 7 adds 3 on each side.
    geo_box_grow(&grown, w / 2, w / 2);
    if (geo_box_containment(box, &grown))
        return 0;
    DbPoint e[4][2];
    fd_box_edges(box, e);
    std::int32_t best = kDistancesFeatFar;
    DbPoint b1{}, b2{};
    for (auto& edge : e) {
        DbPoint p{}, q{};
        const std::int32_t d = geo_segment_box_distance(edge[0].x, edge[0].y, edge[1].x, edge[1].y, &grown, &p, &q);
        // The pair goes in swapped: q lies on the edge of box and p on the grown rectangle, while
        // b1 is the point reported for box.
        feat_keep_min_pair(d, q, p, &best, &b1, &b2);
    }
    fd_put(on_box, b1);
    fd_put(on_rect, b2);
    return best;
}

std::int32_t feat_box_item_list_distance(const Box* box, ListHead* items, DbPoint* on_box, DbPoint* on_item)
{
    std::int32_t best = kDistancesFeatFar;
    DbPoint b1{}, b2{};
    for (Item* it = itm_first(items); it && best > 0; it = itm_next(it)) {
        DrawAttr attr{};
        const int kind = itm_attr_and_kind(it, &attr);
        // A negative width is drawn as no width, which keeps the halving and the tool sizes below
        // from going negative.
        const std::int32_t w = attr.width < 0 ? 0 : attr.width;
        DbPoint p{}, q{};
        // Kinds without a case keep this value and so cannot win the minimum.
        std::int32_t d = kDistancesFeatFar;
        switch (kind) {
        case kItemLine:
            d = feat_box_line_distance(box, itm_vertices(it), w, &p, &q);
            break;
        case kItemRect: {
            const Box r{it->u.rect.minx, it->u.rect.maxy, it->u.rect.maxx, it->u.rect.miny};
            d = feat_box_rect_distance(box, &r, w, &p, &q);
            break;
        }
        case kItemCircle:
            d = feat_box_ring_distance(box, it->u.circle.cx, it->u.circle.cy, it->u.circle.r, w, &p, &q);
            break;
        // Same order as for lines: crossing test, nearest pair on the centre line, then the width
        // as a round tool at that pair.
        case kItemArc: {
            const ItemArc& a = it->u.arc;
            const ArcGeom arc{a.cx, a.cy, a.sx, a.sy, a.ex, a.ey};
            ListHead* crossings = geo_box_arc_crossings(box, &arc);
            const bool meets = crossings && crossings->count > 0;
            vtx_list_free(crossings, 1);
            if (meets) {
                d = 0;
                // Leaves the switch, not the item loop; the loop then ends because best has become
                // 0.
                break;
            }
            DbPoint e[4][2];
            fd_box_edges(box, e);
            std::int32_t gap = kDistancesFeatFar;
            DbPoint pb{}, pa{};
            for (auto& edge : e) {
                DbPoint s{}, c{};
                const std::int32_t g =
                    geo_segment_arc_distance(edge[0].x, edge[0].y, edge[1].x, edge[1].y, &arc, &s, &c);
                feat_keep_min_pair(g, s, c, &gap, &pb, &pa);
            }
            d = feat_point_tool_end_distance(pb.x, pb.y, 0, w, w, pa.x, pa.y, &q);
            // The tool step fills in only q, so the point on the box is carried over by hand.
            p = pb;
            break;
        }
        // Text is measured by its bounding box, with no width added.
        case kItemText: {
            const Box r = itm_box(it);
            d = feat_box_rect_distance(box, &r, 0, &p, &q);
            break;
        }
        // A polygon is measured along its outline, taken without width.
        case kItemPoly:
            d = feat_box_line_distance(box, itm_vertices(it), 0, &p, &q);
            break;
        default:
            break;
        }
        feat_keep_min_pair(d, p, q, &best, &b1, &b2);
    }
    // Use the points only with a positive distance below the far value: cases that find contact
    // early leave p and q at (0, 0).
    fd_put(on_box, b1);
    fd_put(on_item, b2);
    return best;
}

std::int32_t feat_box_items_distance(const Box* box, Aperture* aperture, std::int32_t x, std::int32_t y,
                                     DbPoint* on_box, DbPoint* on_item)
{
    ListHead* outline = apt_outline_items(aperture);
    if (!outline || !outline->first)
        return kDistancesFeatFar;
    // The aperture's outline is shared, so a copy is moved to the flash position and freed after
    // measuring, while the original stays as it is.
    ListHead* placed = itm_list_copy_offset_plain(outline, x, y);
    const std::int32_t d = feat_box_item_list_distance(box, placed, on_box, on_item);
    itm_list_free(placed);
    return d;
}

std::int32_t feat_flash_stroke_distance(Aperture* flash, std::int32_t x, std::int32_t y, std::int32_t x0,
                                        std::int32_t y0, std::int32_t x1, std::int32_t y1, Aperture* stroke,
                                        DbPoint* on_flash, DbPoint* on_stroke)
{
    // halves taken toward zero
    ListHead* outline =
        geo_segment_outline(x0, y0, x1, y1, apt_size_x(stroke) / 2, apt_size_y(stroke) / 2, apt_is_polygonal(stroke));
    if (!outline || vtx_count(outline) < 2) {
        vtx_list_free(outline, 1);
        return kDistancesFeatFar;
    }
    std::int32_t result;
    // Two vertices enclose no area, so the inside test needs at least three.
    if (vtx_count(outline) > 2 && poly_point_inside(x, y, outline)) {
        result = 0;
    } else {
        DbPoint p{};
        // First finds the outline point nearest to the flash centre, then measures from that point
        // to the flash's own shape. A first result of 0 means the centre is on the outline and
        // skips the second step, leaving on_flash unwritten.
        result = geo_point_polyline_distance(x, y, outline, &p);
        fd_put(on_stroke, p);
        if (result != 0)
            result = apt_distance_to_point(p.x, p.y, flash, x, y, on_flash);
    }
    vtx_list_free(outline, 1);
    return result;
}

std::int32_t feat_point_rect_band_distance(std::int32_t x, std::int32_t y, std::int32_t x0, std::int32_t y0,
                                           std::int32_t x1, std::int32_t y1, Aperture* aperture, DbPoint* nearest)
{
    // Takes the full aperture sizes, unlike geo_segment_outline above, which is given halves.
    ListHead* band = geo_segment_rect_outline(x0, y0, x1, y1, apt_size_x(aperture), apt_size_y(aperture));
    const std::int32_t d = geo_point_polyline_distance(x, y, band, nearest);
    vtx_list_free(band, 1);
    return d;
}

std::int32_t geo_arc_arc_distance_dir(const ArcGeom* a, int dir_a, const ArcGeom* b, int dir_b, DbPoint* on_a,
                                      DbPoint* on_b)
{
    if (!a || !b)
        return kDistancesFeatFar;
    // a clockwise arc from s to e covers the counter-clockwise one from e to s
    ArcGeom ca = *a, cb = *b;
    // Swapping the ends turns a clockwise arc around (0, 0) from (0, 10) to (10, 0) into the
    // counter-clockwise one from (10, 0) to (0, 10). Reading from *a while writing ca makes a
    // temporary needless. Directions other than 1 are passed on unchanged.
    if (dir_a == 1) {
        ca.sx = a->ex;
        ca.sy = a->ey;
        ca.ex = a->sx;
        ca.ey = a->sy;
    }
    if (dir_b == 1) {
        cb.sx = b->ex;
        cb.sy = b->ey;
        cb.ex = b->sx;
        cb.ey = b->sy;
    }
    return geo_arc_arc_distance(&ca, &cb, on_a, on_b);
}
