// Distances between primitives (points, segments, polylines, boxes, circles,
// arcs) and between strokes drawn with a round or rectangular tool, with the
// two points that realise them. Signed database units: positive a gap, 0
// touching, negative (where stated) one shape inside the other.
#include "model/records.h"

#include <cmath>
#include <cstdlib>

namespace {

// It also serves as a "nothing found" result: for a polyline of fewer than two vertices, and for a
// stroke whose outline is not met.
constexpr std::int32_t kFar = 715000000;  // start of every minimum search

// Lets callers pass null for a point they do not need.
void put(DbPoint* out, DbPoint p)
{
    if (out)
        *out = p;
}

std::int32_t abs32(std::int32_t v) { return v < 0 ? -v : v; }

// The point of the circle (c, r) toward p; |p - c| - r. From the centre
// every point of the circle is r away: the one on the positive x side.
std::int32_t circle_toward(std::int32_t cx, std::int32_t cy, std::int32_t r, std::int32_t px, std::int32_t py,
                           DbPoint* out)
{
    // From the centre there is no direction to follow, so this case is settled before
    // geo_point_toward is called.
    if (px == cx && py == cy) {
        put(out, DbPoint{cx + r, cy});
        return -r;
    }
    return geo_point_toward(px, py, cx, cy, r, out);
}

// The radius is derived from the start point, so the end point has no influence on it.
std::int32_t arc_radius(const ArcGeom* a) { return geo_distance(a->cx, a->cy, a->sx, a->sy); }

// Callers pass a point already placed on the arc's full circle; what remains to decide is whether
// the arc's sweep includes it.
bool on_arc(DbPoint p, const ArcGeom* a) { return geo_point_on_arc(p.x, p.y, a->cx, a->cy, a->sx, a->sy, a->ex, a->ey) != 0; }

// A running minimum with the two points that belong to it. The sign is kept but ignored in
// comparisons: after -5, a 5 changes nothing and a 3 replaces it. On a tie the earlier candidate
// stays, so the order of the keep calls decides which points are reported.
struct Best {
    std::int32_t d = kFar;
    DbPoint a{}, b{};
    // keeps a candidate whose magnitude is strictly below the best's
    void keep(std::int32_t v, DbPoint pa, DbPoint pb)
    {
        if (abs32(v) < abs32(d)) {
            d = v;
            a = pa;
            b = pb;
        }
    }
};

}  // namespace

// Minimum for callers that treat overlap as touching: a negative distance is stored as 0. The
// comparison uses the unclipped value, so with a best of 0 a candidate of -8 still passes and
// moves the point, while another 0 does not.
int feat_keep_min(std::int32_t d, DbPoint p, std::int32_t* best, DbPoint* best_point)
{
    if (d >= *best)
        return 0;
    *best = d < 0 ? 0 : d;
    put(best_point, p);
    return 1;
}

// Unlike feat_keep_min, this compares magnitudes and stores the sign: a best of -4 is replaced by
// 3 but not by 4. Returns 1 when the candidate was taken.
int feat_keep_min_pair(std::int32_t d, DbPoint p1, DbPoint p2, std::int32_t* best, DbPoint* best1, DbPoint* best2)
{
    if (abs32(d) >= abs32(*best))
        return 0;
    *best = d;
    put(best1, p1);
    put(best2, p2);
    return 1;
}

std::int32_t geo_point_polyline_distance(std::int32_t x, std::int32_t y, ListHead* vertices, DbPoint* nearest)
{
    // Consecutive vertices form the segments, and no closing side is added: a closed outline has
    // to repeat its first vertex. With fewer than two vertices, nearest is left untouched.
    VertexNode* v = vtx_first(vertices);
    if (!v || !vtx_next(v))
        return kFar;
    // Candidates are compared as doubles, so segments less than one unit apart are still told
    // apart. The conversion to integers comes last and drops the fraction: 12.9 becomes 12.
    double best = 1e300;
    for (VertexNode* w = vtx_next(v); w; v = w, w = vtx_next(w)) {
        double fx = 0, fy = 0;
        double d = geo_point_segment_distance_f(x, y, v->x, v->y, w->x, w->y, 1, &fx, &fy);
        if (d < best) {
            best = d;
            put(nearest, DbPoint{std::int32_t(fx), std::int32_t(fy)});
        }
    }
    return std::int32_t(best);
}

// Positive outside, 0 on the edge, negative inside. The box must have its minimum corner at or
// below its maximum corner on both axes.
std::int32_t geo_point_box_distance(std::int32_t x, std::int32_t y, const Box* b, DbPoint* nearest)
{
    bool in_x = x >= b->minx && x <= b->maxx;
    bool in_y = y >= b->miny && y <= b->maxy;
    std::int32_t d;
    DbPoint p;
    // Level with the box in x, so the gap is purely vertical and the nearest point keeps the same
    // x.
    if (in_x && !in_y) {
        std::int32_t ny = std::abs(y - b->miny) <= std::abs(y - b->maxy) ? b->miny : b->maxy;
        d = abs32(y - ny);
        p = DbPoint{x, ny};
    } else if (in_y && !in_x) {
        std::int32_t nx = std::abs(x - b->minx) <= std::abs(x - b->maxx) ? b->minx : b->maxx;
        d = abs32(x - nx);
        p = DbPoint{nx, y};
    } else if (!in_x && !in_y) {
        // Outside on both axes, the nearest point is a corner. The nearer x side is chosen first,
        // then squared distances pick between its two corners.
        std::int32_t nx = std::abs(x - b->minx) <= std::abs(x - b->maxx) ? b->minx : b->maxx;
        double dlo = geo_distance_sq(x, y, nx, b->miny);
        double dhi = geo_distance_sq(x, y, nx, b->maxy);
        p = dlo <= dhi ? DbPoint{nx, b->miny} : DbPoint{nx, b->maxy};
        d = geo_distance(x, y, p.x, p.y);
    } else {
        // inside: the nearest side, y sides first
        std::int32_t gy_lo = y - b->miny, gy_hi = b->maxy - y;
        // On a tie between the two y sides the upper one is taken. For a box of 0..100 by 0..40
        // and the point (10,20), both gaps are 20, giving (10,40) for now.
        d = gy_lo < gy_hi ? gy_lo : gy_hi;
        p = gy_lo < gy_hi ? DbPoint{x, b->miny} : DbPoint{x, b->maxy};
        std::int32_t gx_hi = b->maxx - x, gx_lo = x - b->minx;
        std::int32_t gx = gx_hi <= gx_lo ? gx_hi : gx_lo;
        // An x side must be strictly closer to replace the y side. In the same example the left
        // gap of 10 beats 20, so the point becomes (0,20) and the result -10.
        if (gx < d) {
            d = gx;
            p = DbPoint{gx_hi <= gx_lo ? b->maxx : b->minx, y};
        }
        d = -d;
    }
    put(nearest, p);
    return d;
}

std::int32_t geo_point_arc_distance(std::int32_t x, std::int32_t y, const ArcGeom* a, DbPoint* nearest)
{
    std::int32_t r = arc_radius(a);
    // From the centre the whole arc is equally far. The start point is reported because it belongs
    // to the arc, which the default point of circle_toward might not.
    if (x == a->cx && y == a->cy) {
        put(nearest, DbPoint{a->sx, a->sy});
        return r;
    }
    DbPoint q;
    std::int32_t d = circle_toward(a->cx, a->cy, r, x, y, &q);
    // When the radial point falls within the sweep, the signed value is returned: negative for a
    // point inside the arc's circle. Callers that want a plain length take the magnitude.
    if (on_arc(q, a)) {
        put(nearest, q);
        return d;
    }
    // Outside the sweep the nearer end of the arc is the answer, with a distance that is not
    // negative. The start wins a tie.
    double ds = geo_distance_sq(x, y, a->sx, a->sy), de = geo_distance_sq(x, y, a->ex, a->ey);
    DbPoint end = ds <= de ? DbPoint{a->sx, a->sy} : DbPoint{a->ex, a->ey};
    put(nearest, end);
    return geo_distance(x, y, end.x, end.y);
}

std::int32_t geo_segment_segment_distance(std::int32_t ax0, std::int32_t ay0, std::int32_t ax1, std::int32_t ay1,
                                          std::int32_t bx0, std::int32_t by0, std::int32_t bx1, std::int32_t by1,
                                          DbPoint* on_a, DbPoint* on_b)
{
    std::int32_t ix = 0, iy = 0;
    // Crossing segments return at once with 0, and on_a and on_b are not written.
    if (geo_segment_intersect_f(ax0, ay0, ax1, ay1, bx0, by0, bx1, by1, 0, &ix, &iy) != 0)
        return 0;
    // Two segments that do not meet are closest at an end of one of them, so four end-to-segment
    // distances cover the minimum.
    Best best;
    DbPoint f;
    // B's end to A, A's start to B, A's end to B, B's start to A
    best.keep(geo_point_segment_distance(bx1, by1, ax0, ay0, ax1, ay1, 1, &f), f, DbPoint{bx1, by1});
    best.keep(geo_point_segment_distance(ax0, ay0, bx0, by0, bx1, by1, 1, &f), DbPoint{ax0, ay0}, f);
    best.keep(geo_point_segment_distance(ax1, ay1, bx0, by0, bx1, by1, 1, &f), DbPoint{ax1, ay1}, f);
    best.keep(geo_point_segment_distance(bx0, by0, ax0, ay0, ax1, ay1, 1, &f), f, DbPoint{bx0, by0});
    put(on_a, best.a);
    put(on_b, best.b);
    return best.d;
}

std::int32_t geo_segment_box_distance(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                                      const Box* b, DbPoint* on_box, DbPoint* on_segment)
{
    Box sb;
    geo_box_from_corners(&sb, x0, y0, x1, y1);
    Best best;
    DbPoint pa, pb;
    // If the segment's bounding box overlaps the box, the segment may cross it, lie inside it or
    // pass a corner, so the four sides are measured one by one.
    if (geo_boxes_overlap(&sb, b)) {
        // The first corner is repeated so that side k runs from ring[k] to ring[k + 1] without
        // wrapping the index.
        const DbPoint ring[5] = {{b->minx, b->miny}, {b->minx, b->maxy}, {b->maxx, b->maxy}, {b->maxx, b->miny},
                                 {b->minx, b->miny}};
        for (int k = 0; k < 4; ++k) {
            std::int32_t d = geo_segment_segment_distance(ring[k].x, ring[k].y, ring[k + 1].x, ring[k + 1].y, x0, y0,
                                                          x1, y1, &pa, &pb);
            if (d == 0) {
                best.d = 0;
                break;
            }
            best.keep(d, pa, pb);
        }
    } else {
        // The segment lies wholly beyond one side, so that side contains the box's nearest point,
        // corners included. Three candidates suffice: the segment's end nearer the side and the
        // side's two corners. Moving from the far end toward the near one does not widen the gap
        // while level with the side, and beyond that a corner is nearest.
        DbPoint c1, c2, end;
        std::int32_t gap;
        if (sb.minx > b->maxx) {  // right of the box
            end = x0 <= x1 ? DbPoint{x0, y0} : DbPoint{x1, y1};
            c1 = DbPoint{b->maxx, b->maxy};
            c2 = DbPoint{b->maxx, b->miny};
            gap = geo_point_segment_distance(end.x, end.y, c1.x, c1.y, c2.x, c2.y, 1, &pa);
        } else if (sb.maxx < b->minx) {  // left
            end = x0 >= x1 ? DbPoint{x0, y0} : DbPoint{x1, y1};
            c1 = DbPoint{b->minx, b->miny};
            c2 = DbPoint{b->minx, b->maxy};
            gap = geo_point_segment_distance(end.x, end.y, c1.x, c1.y, c2.x, c2.y, 1, &pa);
        } else if (sb.miny > b->maxy) {  // above
            end = y0 <= y1 ? DbPoint{x0, y0} : DbPoint{x1, y1};
            c1 = DbPoint{b->minx, b->maxy};
            c2 = DbPoint{b->maxx, b->maxy};
            gap = geo_point_segment_distance(end.x, end.y, c1.x, c1.y, c2.x, c2.y, 1, &pa);
        } else {  // below
            end = y0 >= y1 ? DbPoint{x0, y0} : DbPoint{x1, y1};
            c1 = DbPoint{b->maxx, b->miny};
            c2 = DbPoint{b->minx, b->miny};
            gap = geo_point_segment_distance(end.x, end.y, c1.x, c1.y, c2.x, c2.y, 1, &pa);
        }
        best.keep(gap, pa, end);
        best.keep(geo_point_segment_distance(c1.x, c1.y, x0, y0, x1, y1, 1, &pb), c1, pb);
        best.keep(geo_point_segment_distance(c2.x, c2.y, x0, y0, x1, y1, 1, &pb), c2, pb);
    }
    // On contact the output points keep their previous values, so callers should read them only
    // for a non-zero result.
    if (best.d != 0) {
        put(on_box, best.a);
        put(on_segment, best.b);
    }
    // A box is convex, so two ends inside mean the whole segment is inside, and the gap to the
    // nearest side is returned as negative.
    if (geo_point_in_box(x0, y0, b) && geo_point_in_box(x1, y1, b))
        return -abs32(best.d);
    return best.d;
}

std::int32_t geo_segment_circle_distance(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                                         std::int32_t cx, std::int32_t cy, std::int32_t r, DbPoint* on_segment,
                                         DbPoint* on_circle)
{
    DbPoint m1, m2;
    // A crossing gives 0 without writing the points.
    if (geo_segment_circle_intersect(x0, y0, x1, y1, cx, cy, r, &m1, &m2) > 0)
        return 0;
    DbPoint foot;
    std::int32_t dc = geo_point_segment_distance(cx, cy, x0, y0, x1, y1, 1, &foot);
    // If even the segment's closest point to the centre is at least r away, the whole segment is
    // outside. With r = 10 and a foot 14 from the centre, the result is 4.
    if (dc >= r) {
        put(on_segment, foot);
        return circle_toward(cx, cy, r, foot.x, foot.y, on_circle);
    }
    // Without a crossing and closer than r, the segment is entirely inside the circle. Distance
    // from the centre peaks at an end, so the end farther out has the smallest gap. With r = 100
    // and ends 30 and 80 from the centre, the gaps are 70 and 20 and the result is -20.
    std::int32_t g0 = r - geo_distance(x0, y0, cx, cy);
    std::int32_t g1 = r - geo_distance(x1, y1, cx, cy);
    DbPoint end = g0 <= g1 ? DbPoint{x0, y0} : DbPoint{x1, y1};
    put(on_segment, end);
    circle_toward(cx, cy, r, end.x, end.y, on_circle);
    return -(g0 <= g1 ? g0 : g1);
}

std::int32_t geo_segment_arc_distance(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                                      const ArcGeom* a, DbPoint* on_segment, DbPoint* on_arc_out)
{
    DbPoint m1, m2;
    // Contact returns 0 and leaves both points unwritten. Otherwise the result is a plain length,
    // because the candidates below are measured without sign.
    if (geo_segment_arc_intersect(x0, y0, x1, y1, a, &m1, &m2) > 0)
        return 0;
    std::int32_t r = arc_radius(a);
    Best best;
    const DbPoint ends[2] = {{x0, y0}, {x1, y1}};
    const DbPoint arc_ends[2] = {{a->sx, a->sy}, {a->ex, a->ey}};
    // End-to-end distances come first; they need no sweep test, so Best has a candidate even if
    // the radial ones below are rejected.
    for (DbPoint e : ends)
        for (DbPoint ae : arc_ends)
            best.keep(geo_distance(e.x, e.y, ae.x, ae.y), e, ae);
    // The radial point toward a segment end counts only if the arc really passes through it; the
    // full circle may be closer than the arc.
    for (DbPoint e : ends) {
        DbPoint q;
        std::int32_t d = circle_toward(a->cx, a->cy, r, e.x, e.y, &q);
        if (on_arc(q, a))
            best.keep(abs32(d), e, q);
    }
    // Covers a closest approach in the middle of the segment: the point nearest the centre is also
    // nearest the circle when the segment passes outside it.
    DbPoint foot;
    geo_point_segment_distance(a->cx, a->cy, x0, y0, x1, y1, 1, &foot);
    if (geo_point_in_segment_range(foot.x, foot.y, x0, y0, x1, y1)) {
        DbPoint q;
        std::int32_t d = circle_toward(a->cx, a->cy, r, foot.x, foot.y, &q);
        if (on_arc(q, a))
            best.keep(abs32(d), foot, q);
    }
    for (DbPoint ae : arc_ends) {
        DbPoint f;
        best.keep(geo_point_segment_distance(ae.x, ae.y, x0, y0, x1, y1, 1, &f), f, ae);
    }
    put(on_segment, best.a);
    put(on_arc_out, best.b);
    return best.d;
}

std::int32_t geo_box_arc_distance(const Box* b, const ArcGeom* a, DbPoint* on_box, DbPoint* on_arc_out)
{
    // The crossings list belongs to this method. Whether it holds anything is read before it is
    // freed, and contact returns 0 without writing the points.
    ListHead* crossings = geo_box_arc_crossings(b, a);
    bool meet = crossings && crossings->first;
    vtx_list_free(crossings, 1);
    if (meet)
        return 0;
    Box ab;
    geo_arc_extents(&ab, a->cx, a->cy, arc_radius(a), a->sx, a->sy, a->ex, a->ey);
    // When the arc's extents lie wholly beyond one side of the box, the nearest box point is on
    // that side, so the task reduces to one segment against the arc. An arc beyond two sides,
    // diagonally, is handled by the first matching test; the shared corner belongs to both sides.
    if (ab.maxx < b->minx)
        return geo_segment_arc_distance(b->minx, b->miny, b->minx, b->maxy, a, on_box, on_arc_out);
    if (ab.minx > b->maxx)
        return geo_segment_arc_distance(b->maxx, b->maxy, b->maxx, b->miny, a, on_box, on_arc_out);
    if (ab.miny > b->maxy)
        return geo_segment_arc_distance(b->minx, b->maxy, b->maxx, b->maxy, a, on_box, on_arc_out);
    if (ab.maxy < b->miny)
        return geo_segment_arc_distance(b->maxx, b->miny, b->minx, b->miny, a, on_box, on_arc_out);
    std::int32_t r = arc_radius(a);
    Best best;
    const DbPoint corners[4] = {{b->minx, b->miny}, {b->minx, b->maxy}, {b->maxx, b->maxy}, {b->maxx, b->miny}};
    for (DbPoint c : corners) {
        DbPoint q;
        std::int32_t d = circle_toward(a->cx, a->cy, r, c.x, c.y, &q);
        if (on_arc(q, a))
            best.keep(abs32(d), c, q);
    }
    put(on_box, best.a);
    put(on_arc_out, best.b);
    return best.d;
}

std::int32_t geo_box_box_distance(const Box* a, const Box* b, DbPoint* on_a, DbPoint* on_b)
{
    // Boxes apart in x are compared by their facing vertical sides. This also covers diagonal
    // neighbours, since the nearest corners are ends of those sides.
    if (a->maxx < b->minx)
        return geo_segment_segment_distance(a->maxx, a->miny, a->maxx, a->maxy, b->minx, b->miny, b->minx, b->maxy,
                                            on_a, on_b);
    if (a->minx > b->maxx)
        return geo_segment_segment_distance(a->minx, a->miny, a->minx, a->maxy, b->maxx, b->miny, b->maxx, b->maxy,
                                            on_a, on_b);
    if (a->miny > b->maxy)
        return geo_segment_segment_distance(a->minx, a->miny, a->maxx, a->miny, b->minx, b->maxy, b->maxx, b->maxy,
                                            on_a, on_b);
    if (a->maxy < b->miny)
        return geo_segment_segment_distance(a->minx, a->maxy, a->maxx, a->maxy, b->minx, b->miny, b->maxx, b->miny,
                                            on_a, on_b);
    // Neither apart nor one inside the other: the boxes overlap or touch, and the result is 0 with
    // no points written.
    if (!geo_box_containment(a, b))
        return 0;
    // One contains the other: the smallest gap between corresponding sides,
    // the points at the middle of the smaller box's extent along them.
    const Box* in = geo_box_containment(a, b) == 1 ? a : b;
    // The sum is formed in double because two large int32 coordinates could overflow when added.
    std::int32_t mx = std::int32_t((double(in->minx) + in->maxx) / 2);
    std::int32_t my = std::int32_t((double(in->miny) + in->maxy) / 2);
    // The order is left, upper, right, lower and must match the switch cases below. For a = 0..100
    // by 0..100 and b = 10..60 by 20..95 the gaps are 10, 5, 40 and 20, so k = 1, the points are
    // (35,100) and (35,95), and the result is -5.
    const std::int32_t gaps[4] = {abs32(a->minx - b->minx), abs32(a->maxy - b->maxy), abs32(a->maxx - b->maxx),
                                  abs32(a->miny - b->miny)};
    int k = 0;
    // The strict comparison keeps the earlier side when gaps are equal.
    for (int i = 1; i < 4; ++i)
        if (gaps[i] < gaps[k])
            k = i;
    DbPoint pa, pb;
    switch (k) {
    case 0: pa = {a->minx, my}; pb = {b->minx, my}; break;
    case 1: pa = {mx, a->maxy}; pb = {mx, b->maxy}; break;
    case 2: pa = {a->maxx, my}; pb = {b->maxx, my}; break;
    default: pa = {mx, a->miny}; pb = {mx, b->miny}; break;
    }
    put(on_a, pa);
    put(on_b, pb);
    return -gaps[k];
}

std::int32_t geo_circle_circle_distance(std::int32_t c1x, std::int32_t c1y, std::int32_t r1, std::int32_t c2x,
                                        std::int32_t c2y, std::int32_t r2, DbPoint* on_1, DbPoint* on_2)
{
    std::int32_t d = geo_distance(c1x, c1y, c2x, c2y);
    // The radii are added in 64 bits, so two large ones cannot overflow the test.
    if (d > std::int64_t(r1) + r2) {
        circle_toward(c1x, c1y, r1, c2x, c2y, on_1);
        circle_toward(c2x, c2y, r2, c1x, c1y, on_2);
        return d - r1 - r2;
    }
    std::int32_t big = r1 >= r2 ? r1 : r2, small = r1 >= r2 ? r2 : r1;
    // True when the smaller circle lies strictly inside the larger. With radii 50 and 10 and
    // centres 15 apart, 25 < 50 holds and the result is 15 - 50 + 10 = -25. Circles touching from
    // within fail the test and give 0.
    if (d + small < big) {
        // the inner circle's farthest point from the outer centre, and the
        // outer circle's point in the same direction
        bool first_inner = r1 < r2;
        std::int32_t ix = first_inner ? c1x : c2x, iy = first_inner ? c1y : c2y;
        std::int32_t ox = first_inner ? c2x : c1x, oy = first_inner ? c2y : c1y;
        DbPoint inner, outer;
        // Concentric circles have no direction between centres, so both points are taken on the
        // positive x side, as circle_toward does.
        if (d == 0) {
            inner = DbPoint{ix + small, iy};
            outer = DbPoint{ox + big, oy};
        } else {
            DbPoint away;
            // Going on from the outer centre through the inner one by the small radius reaches the
            // inner circle's point closest to the outer circle.
            geo_extend_segment(ox, oy, ix, iy, small, &away);
            inner = away;
            circle_toward(ox, oy, big, away.x, away.y, &outer);
        }
        // The points were found as inner and outer; here they go back to the caller's first and
        // second circle.
        put(on_1, first_inner ? inner : outer);
        put(on_2, first_inner ? outer : inner);
        return d - big + small;
    }
    // The circles cross or touch; the points are not written.
    return 0;
}

std::int32_t geo_circle_arc_distance(std::int32_t cx, std::int32_t cy, std::int32_t r, const ArcGeom* a,
                                     DbPoint* on_arc_out, DbPoint* on_circle)
{
    DbPoint m1, m2;
    // Contact returns 0 with the points unwritten; otherwise the result is an unsigned length.
    if (geo_circle_arc_intersect(cx, cy, r, a, &m1, &m2) > 0)
        return 0;
    std::int32_t ra = arc_radius(a);
    Best best;
    // Measures from a point of the arc to the full circle and offers the pair to Best. The
    // magnitude is used, so an arc inside the circle also gives a positive distance.
    auto consider = [&](DbPoint p) {
        DbPoint q;
        std::int32_t d = circle_toward(cx, cy, r, p.x, p.y, &q);
        best.keep(abs32(d), p, q);
    };
    consider(DbPoint{a->sx, a->sy});
    consider(DbPoint{a->ex, a->ey});
    // The distance to the circle can be smallest at an end of the arc or on the line through the
    // two centres. With a common centre it is the same all along the arc, so the ends are enough.
    if (cx != a->cx || cy != a->cy) {
        DbPoint toward, away;
        circle_toward(a->cx, a->cy, ra, cx, cy, &toward);
        // The negated radius gives the point of the arc's circle on the side away from the other
        // centre, which matters when one circle lies inside the other.
        geo_point_toward(cx, cy, a->cx, a->cy, -ra, &away);
        if (on_arc(toward, a))
            consider(toward);
        if (on_arc(away, a))
            consider(away);
    }
    put(on_arc_out, best.a);
    put(on_circle, best.b);
    return best.d;
}

std::int32_t geo_arc_arc_distance(const ArcGeom* a, const ArcGeom* b, DbPoint* on_a, DbPoint* on_b)
{
    DbPoint m1, m2;
    if (geo_arc_arc_intersect(a, b, &m1, &m2) > 0)
        return 0;
    std::int32_t ra = arc_radius(a), rb = arc_radius(b);
    DbPoint p1, p2;
    // The full circles are tried first: if their closest points both lie on the arcs, no other
    // pair can be closer. The magnitude is returned, so nested arcs give a positive result.
    std::int32_t cc = geo_circle_circle_distance(a->cx, a->cy, ra, b->cx, b->cy, rb, &p1, &p2);
    // A result of 0 means the full circles meet although the arcs do not; p1 and p2 were not set
    // then and must not be read.
    if (cc != 0) {
        if (on_arc(p1, a) && on_arc(p2, b)) {
            put(on_a, p1);
            put(on_b, p2);
            return abs32(cc);
        }
        if (on_arc(p2, a) && on_arc(p1, b)) {
            put(on_a, p2);
            put(on_b, p1);
            return abs32(cc);
        }
    }
    Best best;
    DbPoint q;
    const DbPoint b_ends[2] = {{b->sx, b->sy}, {b->ex, b->ey}};
    // geo_point_arc_distance is negative for a point inside the arc's circle, hence the magnitude.
    for (DbPoint e : b_ends)
        best.keep(abs32(geo_point_arc_distance(e.x, e.y, a, &q)), q, e);
    const DbPoint a_ends[2] = {{a->sx, a->sy}, {a->ex, a->ey}};
    for (DbPoint e : a_ends)
        best.keep(abs32(geo_point_arc_distance(e.x, e.y, b, &q)), e, q);
    put(on_a, best.a);
    put(on_b, best.b);
    return best.d;
}

// ---- features: primitives drawn with a tool -----------------------------

std::int32_t feat_point_tool_end_distance(std::int32_t x, std::int32_t y, int polygonal, std::int32_t w,
                                          std::int32_t h, std::int32_t tx, std::int32_t ty, DbPoint* nearest)
{
    // A polygonal tool is a w by h rectangle centred on (tx, ty), and a point inside it gives a
    // negative distance. A round tool takes w as its diameter and ignores h.
    if (polygonal) {
        // The halves are integer divisions, so an odd size loses a unit: w = 25 reaches 12 to
        // either side.
        Box b{tx - w / 2, ty + h / 2, tx + w / 2, ty - h / 2};
        return geo_point_box_distance(x, y, &b, nearest);
    }
    return geo_point_toward(x, y, tx, ty, w / 2, nearest);
}

std::int32_t feat_point_stroke_distance(std::int32_t x, std::int32_t y, std::int32_t x0, std::int32_t y0,
                                        std::int32_t x1, std::int32_t y1, int polygonal, std::int32_t w,
                                        std::int32_t h, DbPoint* nearest)
{
    DbPoint foot;
    // The closest point of the centre line decides where the tool is placed; the cases below
    // measure from there.
    geo_point_segment_distance(x, y, x0, y0, x1, y1, 1, &foot);
    if (!polygonal)
        return geo_point_toward(x, y, foot.x, foot.y, w / 2, nearest);
    // At either end of the stroke the rectangle standing there is measured directly, so a point
    // within it yields a negative value.
    bool at_end = (foot.x == x0 && foot.y == y0) || (foot.x == x1 && foot.y == y1);
    if (at_end)
        return feat_point_tool_end_distance(x, y, 1, w, h, foot.x, foot.y, nearest);
    Box tool{foot.x - w / 2, foot.y + h / 2, foot.x + w / 2, foot.y - h / 2};
    // Between the ends, a point under the tool counts as touching: 0 is returned with the
    // centre-line point, not a depth as at the ends.
    if (geo_point_in_box(x, y, &tool)) {
        put(nearest, foot);
        return 0;
    }
    // The distance is measured along the line from the point to its foot, up to the first outline
    // side in list order that the line meets.
    ListHead* outline = geo_segment_rect_outline(x0, y0, x1, y1, w, h);
    std::int32_t result = kFar;
    VertexNode* v = vtx_first(outline);
    // An outline without vertices skips the loop; then, as when no side is met, kFar is returned
    // and nearest stays unwritten.
    for (VertexNode* n = v ? vtx_next(v) : nullptr; n; v = n, n = vtx_next(n)) {
        DbPoint meet;
        if (geo_segment_intersect(x, y, foot.x, foot.y, v->x, v->y, n->x, n->y, 0, &meet) > 0) {
            put(nearest, meet);
            result = geo_distance(x, y, meet.x, meet.y);
            break;
        }
    }
    // The outline was obtained for this call alone; the loop leaves by break, not return, so that
    // this release is reached.
    vtx_list_free(outline, 1);
    return result;
}
