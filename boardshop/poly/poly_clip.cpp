// The program's own clipper for two closed outlines with integer
// coordinates: the points where they meet are marked into both vertex lists
// and a crossing list, then the union or the difference is traced along the
// marked lists; and the outline of a border line stroked with an aperture.
// Outlines are closed rings (last = first); orientation -1 is the area's
// outer loop (counter-clockwise), +1 a loop it encloses.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "aperture/aperture.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/poly.h"
#include "tools/tools.h"

namespace {

constexpr int kClipCrossing = 0x04;  // a vertex where the two outlines meet
constexpr int kClipVisited = 0x08;   // passed by the trace
// every mark a start vertex of the second outline must be free of
constexpr int kClipAnyMark = 0x01 | 0x02 | kClipCrossing | kClipVisited;
// segments on one line closer than this overlap (0.01 mil)
constexpr double kClipOverlapGap = 127.0;
// an end nearer than this to the other segment touches it
constexpr double kClipTouchGap = 0.5;
// directions closer than this (degrees) are one direction at a crossing
constexpr double kClipAngleTol = 0.01;
// stroked outlines are snapped to this grid (0.01 mil) so that neighbouring
// strokes share their vertices exactly
constexpr std::int32_t kClipGrid = 127;
// arcs around the stroke ends in steps of at most this many degrees
constexpr double kClipArcStep = 45.0;

bool clip_near(DbPoint a, DbPoint b) { return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1; }

// the ring's vertex after v, the closing vertex skipped
VertexNode* clip_succ(ListHead* ring, VertexNode* v)
{
    VertexNode* n = vtx_next(v);
    return !n || n == vtx_last(ring) ? vtx_first(ring) : n;
}

VertexNode* clip_pred(ListHead* ring, VertexNode* v)
{
    return v == vtx_first(ring) || v == vtx_last(ring) ? vtx_prev(vtx_last(ring)) : vtx_prev(v);
}

// the closing vertex stands for the first
VertexNode* clip_canonical(ListHead* ring, VertexNode* v) { return v == vtx_last(ring) ? vtx_first(ring) : v; }

Box clip_box(ListHead* ring)
{
    Box b{0, 0, 0, 0};
    geo_vertex_list_extents(ring, &b);
    return b;
}


void clip_mark(ListHead* ring, VertexNode* v, int mark)
{
    vtx_set_type(v, vtx_type(v) | mark);
    if (v == vtx_first(ring))
        vtx_set_type(vtx_last(ring), vtx_type(vtx_last(ring)) | mark);
}

TouchPoint* clip_node_near(ListHead* crossings, DbPoint p)
{
    for (auto* t = static_cast<TouchPoint*>(crossings->first); t; t = t->next)
        if (clip_near({t->x, t->y}, p))
            return t;
    return nullptr;
}

std::vector<VertexNode*> clip_nodes(ListHead* ring)
{
    std::vector<VertexNode*> v;
    for (VertexNode* n = vtx_first(ring); n; n = vtx_next(n))
        v.push_back(n);
    return v;
}

// A meeting point on segment `seg_a` of the first outline and `seg_b` of the
// second.
struct ClipHit {
    DbPoint at;
    std::size_t seg_a;
    std::size_t seg_b;
    VertexNode* in_a;
    VertexNode* in_b;
};

bool clip_one_line(DbPoint p0, DbPoint p1, DbPoint q0, DbPoint q1)
{
    const bool pv = std::abs(p0.x - p1.x) <= 1, qv = std::abs(q0.x - q1.x) <= 1;
    const bool ph = std::abs(p0.y - p1.y) <= 1, qh = std::abs(q0.y - q1.y) <= 1;
    if (pv && qv)
        return std::abs(p0.x - q0.x) <= 1;
    if (ph && qh)
        return std::abs(p0.y - q0.y) <= 1;
    if (pv || qv || ph || qh)
        return false;
    const double sp = (double(p1.y) - p0.y) / (double(p1.x) - p0.x);
    const double sq = (double(q1.y) - q0.y) / (double(q1.x) - q0.x);
    const bool flat = std::fabs(sp) < 0.01 && std::fabs(sq) < 0.01;
    const double ratio = sp / sq;
    if (!flat && !(ratio >= 0.99 && ratio <= 1.01))
        return false;
    double gap = 1e300, fx = 0, fy = 0;
    for (const DbPoint& e : {p0, p1})
        gap = std::min(gap, geo_point_segment_distance_f(e.x, e.y, q0.x, q0.y, q1.x, q1.y, 1, &fx, &fy));
    for (const DbPoint& e : {q0, q1})
        gap = std::min(gap, geo_point_segment_distance_f(e.x, e.y, p0.x, p0.y, p1.x, p1.y, 1, &fx, &fy));
    return gap < kClipOverlapGap;
}

// an end of one segment that lies on the other, away from its ends
bool clip_touches(DbPoint e, DbPoint q0, DbPoint q1)
{
    if (clip_near(e, q0) || clip_near(e, q1))
        return false;
    double fx = 0, fy = 0;
    return geo_point_segment_distance_f(e.x, e.y, q0.x, q0.y, q1.x, q1.y, 1, &fx, &fy) < kClipTouchGap;
}

bool clip_proper_crossing(DbPoint a, DbPoint b, DbPoint c, DbPoint d, DbPoint* at)
{
    return geo_segments_cross(a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y) && poly_crossing_point(a, b, c, d, at);
}

void clip_add_hit(std::vector<ClipHit>& hits, ListHead* crossings, DbPoint at, std::size_t i, std::size_t j)
{
    if (clip_node_near(crossings, at))
        return;
    for (const ClipHit& h : hits)
        if (clip_near(h.at, at))
            return;
    hits.push_back({at, i, j, nullptr, nullptr});
}

void clip_segment_pair(const std::vector<DbPoint>& pa, const std::vector<DbPoint>& pb, std::size_t i, std::size_t j,
                       ListHead* crossings, std::vector<ClipHit>& hits)
{
    const DbPoint p0 = pa[i], p1 = pa[i + 1], q0 = pb[j], q1 = pb[j + 1];
    if (clip_one_line(p0, p1, q0, q1)) {
        for (const DbPoint& e : {p0, p1})
            if (geo_point_on_segment(e.x, e.y, q0.x, q0.y, q1.x, q1.y))
                clip_add_hit(hits, crossings, e, i, j);
        for (const DbPoint& e : {q0, q1})
            if (geo_point_on_segment(e.x, e.y, p0.x, p0.y, p1.x, p1.y))
                clip_add_hit(hits, crossings, e, i, j);
        return;
    }
    const bool ends_meet = clip_near(p0, q0) || clip_near(p0, q1) || clip_near(p1, q0) || clip_near(p1, q1);
    if (!ends_meet) {
        bool touched = false;
        for (const DbPoint& e : {p0, p1})
            if (clip_touches(e, q0, q1)) {
                clip_add_hit(hits, crossings, e, i, j);
                touched = true;
            }
        for (const DbPoint& e : {q0, q1})
            if (clip_touches(e, p0, p1)) {
                clip_add_hit(hits, crossings, e, i, j);
                touched = true;
            }
        if (touched)
            return;
    }
    DbPoint at{0, 0};
    if (clip_proper_crossing(p0, p1, q0, q1, &at))
        clip_add_hit(hits, crossings, at, i, j);
}

// Inserts each hit into its segment of the ring (nearest the segment's start
// first); an existing vertex within 1 unit is marked instead. The vertex of
// each hit is stored through `slot`.
void clip_insert_hits(ListHead* ring, const std::vector<VertexNode*>& nodes, std::vector<ClipHit>& hits,
                      std::size_t ClipHit::*seg, VertexNode* ClipHit::*slot)
{
    std::vector<ClipHit*> order;
    for (ClipHit& h : hits)
        order.push_back(&h);
    std::sort(order.begin(), order.end(), [&](const ClipHit* u, const ClipHit* v) {
        if (u->*seg != v->*seg)
            return u->*seg < v->*seg;
        const DbPoint s = vtx_location(nodes[u->*seg]);
        return geo_distance_sq(s.x, s.y, u->at.x, u->at.y) < geo_distance_sq(s.x, s.y, v->at.x, v->at.y);
    });
    VertexNode* after = nullptr;
    std::size_t current = nodes.size();
    for (ClipHit* h : order) {
        if (h->*seg != current) {
            current = h->*seg;
            after = nodes[current];
        }
        VertexNode* v = vtx_insert_after(ring, after, h->at.x, h->at.y, kClipCrossing);
        if (!v)
            continue;
        after = v;
        v = clip_canonical(ring, v);
        clip_mark(ring, v, kClipCrossing);
        h->*slot = v;
    }
}

// CCW angle at the vertex from the edge towards `from` to the edge towards `to`
double clip_angle(DbPoint from, DbPoint at, DbPoint to) { return geo_sweep_deg_p(from.x, from.y, at.x, at.y, to.x, to.y); }

// 1 when the trace on `cur` at v goes over to the other outline at w: the
// other outline truly crosses the trace there, not merely touches it.
bool clip_switches(ListHead* cur, VertexNode* v, ListHead* other, VertexNode* w)
{
    const DbPoint x = vtx_location(v), back = vtx_location(clip_pred(cur, v));
    const double a = clip_angle(back, x, vtx_location(clip_succ(cur, v)));
    const double b = clip_angle(back, x, vtx_location(clip_succ(other, w)));
    const double c = clip_angle(back, x, vtx_location(clip_pred(other, w)));
    auto along_back = [](double angle) { return angle < kClipAngleTol || angle > 360.0 - kClipAngleTol; };
    const bool touching = !along_back(b) && !along_back(c) &&
                          ((b - a < kClipAngleTol && c - a < -kClipAngleTol) ||
                           (b - a > kClipAngleTol && c - a > kClipAngleTol));
    return !touching && std::fabs(b - a) > kClipAngleTol && (!along_back(c) || b - a < -kClipAngleTol);
}

TouchPoint* clip_node_of(ListHead* crossings, VertexNode* v, bool in_first)
{
    for (auto* t = static_cast<TouchPoint*>(crossings->first); t; t = t->next)
        if ((in_first ? t->first : t->second) == v)
            return t;
    return nullptr;
}

// Appends a point reached by the trace to its loop. A point met before
// closes a loop: right behind the last it is a spike (the last removed),
// further back the stretch since then is cut off into the chain.
void clip_append(ListHead* loop, DbPoint p, const Box& box_b, std::vector<ListHead*>& chain)
{
    VertexNode* last = vtx_last(loop);
    if (last && clip_near(vtx_location(last), p))
        return;
    if (geo_point_in_box(p.x, p.y, &box_b)) {
        for (VertexNode* f = vtx_first(loop); f && f != last; f = vtx_next(f)) {
            if (!clip_near(vtx_location(f), p))
                continue;
            if (vtx_next(f) == last) {
                vtx_remove(loop, last, 0);
                return;
            }
            ListHead* cut = vtx_list_split_after(loop, f);
            if (cut && vtx_count(cut) > 1) {
                vtx_append(cut, p.x, p.y, 0);
                chain.push_back(cut);
            } else {
                vtx_list_free(cut, 1);
            }
            return;
        }
    }
    vtx_append(loop, p.x, p.y, 0);
}

bool clip_lower(DbPoint a, DbPoint b) { return a.x < b.x || (a.x == b.x && a.y < b.y); }

// the lowest vertex (x, then y) of the ring, closing vertex excluded, that
// the test accepts
template <class Accept> VertexNode* clip_lowest(ListHead* ring, Accept accept)
{
    VertexNode* best = nullptr;
    for (VertexNode* v = vtx_first(ring); v && v != vtx_last(ring); v = vtx_next(v))
        if (accept(v) && (!best || clip_lower(vtx_location(v), vtx_location(best))))
            best = v;
    return best;
}

// The loops of the chain and the trace's loop, closed and sorted: the outer
// loop becomes the result, enclosed loops polygon Items (or are freed).
void clip_classify(ListHead* loop, bool may_be_result, ListHead*& result, ListHead* items, bool to_items,
                   const DrawAttr* attr)
{
    if (!poly_close_vertices(loop)) {
        vtx_list_free(loop, 1);
        return;
    }
    const int o = poly_orientation(loop);
    if (o == -1 && may_be_result) {
        vtx_list_free(result, 1);
        result = loop;
    } else if (o == 1 && to_items && items) {
        poly_append_oriented(items, loop, attr, 1);
    } else {
        vtx_list_free(loop, 1);
    }
}

}  // namespace

int poly_clear_clip_marks(ListHead* ring)
{
    for (VertexNode* v = vtx_first(ring); v; v = vtx_next(v))
        vtx_set_type(v, vtx_type(v) & ~(kClipCrossing | kClipVisited));
    return 1;
}

ListHead* poly_plain_copy(ListHead* ring)
{
    ListHead* copy = geo_vertex_list_copy(ring);
    for (VertexNode* v = vtx_first(copy); v; v = vtx_next(v))
        vtx_set_type(v, 0);
    return copy;
}

ListHead* poly_oriented_copy(ListHead* ring, int orientation)
{
    ListHead* copy = poly_plain_copy(ring);
    if (!poly_close_vertices(copy) || poly_orientation(copy) == 0) {
        vtx_list_free(copy, 1);
        return nullptr;
    }
    if (poly_orientation(copy) != orientation)
        vtx_list_reverse(copy);
    return copy;
}

int poly_vertex_in_list(VertexNode* vertex, ListHead* outline)
{
    for (VertexNode* v = vtx_first(outline); v; v = vtx_next(v))
        if (v == vertex)
            return 1;
    return 0;
}

int poly_mark_crossings(ListHead* a, ListHead* b, ListHead* crossings)
{
    if (!a || !b || !crossings || vtx_count(a) < 4 || vtx_count(b) < 4)
        return 0;
    poly_remove_collinear(a);
    poly_remove_collinear(b);
    const Box box_a = clip_box(a), box_b = clip_box(b);
    // shared vertices: b's first coinciding vertex moved exactly onto a's
    for (VertexNode* va = vtx_first(a); va && va != vtx_last(a); va = vtx_next(va)) {
        const DbPoint p = vtx_location(va);
        if (!geo_point_in_box(p.x, p.y, &box_b))
            continue;
        for (VertexNode* vb = vtx_first(b); vb && vb != vtx_last(b); vb = vtx_next(vb)) {
            if (!clip_near(p, vtx_location(vb)))
                continue;
            vtx_set(vb, p.x, p.y, vtx_type(vb) | kClipCrossing);
            if (vb == vtx_first(b))
                vtx_set(vtx_last(b), p.x, p.y, vtx_type(vtx_last(b)) | kClipCrossing);
            clip_mark(a, va, kClipCrossing);
            if (!clip_node_near(crossings, p))
                touch_point_add(crossings, 0, p.x, p.y, va, vb);
            break;
        }
    }
    // segment against segment, boxes first
    std::vector<VertexNode*> na = clip_nodes(a), nb = clip_nodes(b);
    std::vector<DbPoint> pa, pb;
    for (VertexNode* v : na)
        pa.push_back(vtx_location(v));
    for (VertexNode* v : nb)
        pb.push_back(vtx_location(v));
    std::vector<ClipHit> hits;
    for (std::size_t i = 0; i + 1 < pa.size(); ++i) {
        Box si{0, 0, 0, 0};
        geo_box_from_corners(&si, pa[i].x, pa[i].y, pa[i + 1].x, pa[i + 1].y);
        if (!geo_boxes_overlap(&si, &box_b))
            continue;
        for (std::size_t j = 0; j + 1 < pb.size(); ++j) {
            Box sj{0, 0, 0, 0};
            geo_box_from_corners(&sj, pb[j].x, pb[j].y, pb[j + 1].x, pb[j + 1].y);
            if (geo_boxes_overlap(&si, &sj))
                clip_segment_pair(pa, pb, i, j, crossings, hits);
        }
    }
    (void)box_a;
    clip_insert_hits(a, na, hits, &ClipHit::seg_a, &ClipHit::in_a);
    clip_insert_hits(b, nb, hits, &ClipHit::seg_b, &ClipHit::in_b);
    for (const ClipHit& h : hits)
        if (h.in_a && h.in_b)
            touch_point_add(crossings, 0, h.at.x, h.at.y, h.in_a, h.in_b);
    return crossings->count >= 2 ? 1 : 0;
}

ListHead* poly_combine(AppState* app, ListHead* crossings, ListHead* a, ListHead* b, int subtract, ListHead* items,
                       int* changed, int keep)
{
    int changed_here = 0;
    ListHead* result = nullptr;
    if (!a || !b || vtx_count(a) < 4 || vtx_count(b) < 4) {
        if (changed)
            *changed = 0;
        return nullptr;
    }
    const DrawAttr* attr = app ? app->attr : nullptr;
    const bool to_items = subtract || keep;
    const Box box_b = clip_box(b);
    const int steps_allowed = 2 * (vtx_count(a) + vtx_count(b)) + 8;
    for (bool first_pass = true;; first_pass = false) {
        ListHead* cur = a;
        VertexNode* start = clip_lowest(a, [&](VertexNode* v) {
            const DbPoint p = vtx_location(v);
            return !(vtx_type(v) & (kClipCrossing | kClipVisited)) && !poly_point_inside_or_on(p.x, p.y, b);
        });
        if (!start && subtract) {
            cur = b;
            start = clip_lowest(b, [&](VertexNode* v) {
                const DbPoint p = vtx_location(v);
                return !(vtx_type(v) & kClipAnyMark) && poly_point_inside(p.x, p.y, a);
            });
        }
        if (!start)
            break;
        ListHead* other = cur == a ? b : a;
        const DbPoint s = vtx_location(start);
        ListHead* loop = vtx_list_new();
        std::vector<ListHead*> chain;
        clip_mark(cur, start, kClipVisited);
        vtx_append(loop, s.x, s.y, 0);
        bool switched = false;
        VertexNode* v = start;
        for (int step = 0; step < steps_allowed; ++step) {
            if (vtx_type(v) & kClipCrossing) {
                TouchPoint* t = clip_node_of(crossings, v, cur == a);
                VertexNode* w = t ? (cur == a ? t->second : t->first) : nullptr;
                if (w && clip_switches(cur, v, other, w)) {
                    std::swap(cur, other);
                    v = w;
                    clip_mark(cur, v, kClipVisited);
                    switched = true;
                }
            }
            VertexNode* n = clip_succ(cur, v);
            const DbPoint np = vtx_location(n);
            if ((np.x == s.x && np.y == s.y) || (vtx_type(n) & kClipVisited))
                break;
            clip_mark(cur, n, kClipVisited);
            clip_append(loop, np, box_b, chain);
            v = n;
        }
        if (!switched) {
            vtx_list_free(loop, 1);
            loop = first_pass ? poly_plain_copy(cur) : nullptr;
            for (ListHead* c : chain)
                vtx_list_free(c, 1);
            chain.clear();
        } else {
            changed_here = 1;
        }
        for (ListHead* c : chain)
            clip_classify(c, false, result, items, to_items, attr);
        if (loop)
            clip_classify(loop, true, result, items, to_items, attr);
    }
    if (crossings->count < 2 && poly_orientation(a) != poly_orientation(b))
        changed_here = 1;
    poly_clear_clip_marks(a);
    poly_clear_clip_marks(b);
    if (changed)
        *changed = changed_here;
    return result;
}

namespace {

std::int32_t clip_snap(std::int32_t v)
{
    // the nearest multiple of the grid, halves away from zero
    return std::int32_t(std::lround(double(v) / kClipGrid)) * kClipGrid;
}

// the outline of one stroked segment, orientation -1, snapped to the grid;
// null when nothing is left of it
ListHead* clip_stroke(DbPoint p, DbPoint q, int shape, std::int32_t size_x, std::int32_t size_y)
{
    ListHead* raw = nullptr;
    if (shape == 2 || shape == 3) {
        raw = geo_segment_outline(p.x, p.y, q.x, q.y, size_x / 2, size_y / 2, 1);
    } else {
        DbPoint side[4];
        if (!geo_segment_rect_corners(p.x, p.y, q.x, q.y, size_x / 2, side))
            return nullptr;
        // side[0], side[1] on the right of p->q, side[2], side[3] on the left
        raw = vtx_list_new();
        vtx_append(raw, side[0].x, side[0].y, 0);
        vtx_append(raw, side[1].x, side[1].y, 0);
        sel_arc_to_points(side[1].x, side[1].y, side[2].x, side[2].y, q.x, q.y, kClipArcStep, 1, raw, 0);
        vtx_append(raw, side[3].x, side[3].y, 0);
        sel_arc_to_points(side[3].x, side[3].y, side[0].x, side[0].y, p.x, p.y, kClipArcStep, 1, raw, 0);
    }
    if (!raw)
        return nullptr;
    ListHead* out = vtx_list_new();
    for (VertexNode* v = vtx_first(raw); v; v = vtx_next(v)) {
        const DbPoint at = vtx_location(v);
        vtx_append(out, clip_snap(at.x), clip_snap(at.y), 0);
    }
    vtx_list_free(raw, 1);
    if (!poly_close_vertices(out) || poly_orientation(out) == 0) {
        vtx_list_free(out, 1);
        return nullptr;
    }
    if (poly_orientation(out) != -1)
        vtx_list_reverse(out);
    return out;
}

}  // namespace

int poly_line_to_outline(AppState* app, ListHead* vertices, ListHead** outline, ListHead** items, int aperture,
                         std::int32_t width)
{
    if (outline)
        *outline = nullptr;
    if (items)
        *items = nullptr;
    if (!vertices || !outline || !items)
        return 0;
    *items = lst_new_counted();
    int shape = 1;
    std::int32_t size_x = width, size_y = width;
    if (aperture != -1) {
        Aperture* ap = app && app->apertures && apt_table_valid_index(app->apertures, aperture)
                           ? apt_table_get(app->apertures, aperture)
                           : nullptr;
        shape = ap ? apt_type(ap) : 0;
        size_x = ap ? apt_size_x(ap) : 0;
        size_y = ap ? apt_size_y(ap) : 0;
    }
    const DrawAttr* attr = app ? app->attr : nullptr;
    if (size_x == 0 || size_y == 0) {
        poly_append_oriented(*items, poly_oriented_copy(vertices, 1), attr, 1);
        *outline = poly_oriented_copy(vertices, -1);
        return 0;
    }
    ui_cursor_wait();
    ListHead* joined = nullptr;
    for (VertexNode* v = vtx_first(vertices); v && vtx_next(v); v = vtx_next(v)) {
        ListHead* stroke = clip_stroke(vtx_location(v), vtx_location(vtx_next(v)), shape, size_x, size_y);
        if (!stroke)
            continue;
        if (!joined) {
            joined = stroke;
            continue;
        }
        ListHead* crossings = lst_new_counted();
        poly_mark_crossings(joined, stroke, crossings);
        int changed = 0;
        ListHead* united = poly_combine(app, crossings, joined, stroke, 0, *items, &changed, 1);
        if (changed && united) {
            vtx_list_free(joined, 1);
            joined = united;
        } else {
            vtx_list_free(united, 1);
        }
        touch_list_free(crossings);
        vtx_list_free(stroke, 1);
    }
    ui_cursor_arrow();
    *outline = joined;
    return 0;
}
