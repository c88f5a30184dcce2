// Polygon Items (kind 32) and the outline operations the whole program uses:
// the self-crossing test over runs of vertices, spike and collinear clean-up,
// creating polygon Items from vertex lists, point-in-Item, areas and the least
// distance between two outlines. Outlines are closed rings (last = first);
// areas are in millions of square units.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "checks/checks.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/poly.h"

namespace {

// A run covers at most this many consecutive vertices with their box, so
// that far-apart parts of long outlines are never compared segment by segment.
constexpr int kPolyRunVertices = 45;
// the distance reported when nothing was measured
constexpr std::int32_t kPolyNoDistance = 715000000;

// Index range into a point vector, not a copy of it: the points must outlive the runs.
// Neighbouring runs share one vertex, because the last point of a run is the first point of the
// next.
struct PolyRun {
    int first;  // index of the run's first vertex; its segments end at first + count
    int count;  // segments in the run
    Box box;
};

// Copies the locations in list order, so index i here is also the i-th node of the list. Callers
// rely on that to get from a segment index back to its node.
std::vector<DbPoint> poly_items_points(ListHead* list)
{
    std::vector<DbPoint> p;
    if (!list)
        return p;
    // The count is held at zero or above because a negative one turned into size_t would ask for
    // an enormous reservation.
    p.reserve(std::size_t(std::max(0, vtx_count(list))));
    for (VertexNode* v = vtx_first(list); v; v = vtx_next(v))
        p.push_back(vtx_location(v));
    return p;
}

// Cuts the segments, not the vertices, into runs, so that no segment falls between two runs. 101
// points give 100 segments and the runs 0+45, 45+45 and 90+10. Fewer than two points give no runs.
std::vector<PolyRun> poly_items_runs(const std::vector<DbPoint>& p)
{
    std::vector<PolyRun> runs;
    const int segments = int(p.size()) - 1;
    for (int first = 0; first < segments; first += kPolyRunVertices) {
        PolyRun r{first, std::min(kPolyRunVertices, segments - first), {}};
        r.box = {p[first].x, p[first].y, p[first].x, p[first].y};
        // The upper bound is inclusive: count segments touch count + 1 vertices, and the end of
        // the last segment has to be inside the box or the box test would reject real crossings.
        for (int i = first; i <= first + r.count; ++i) {
            r.box.minx = std::min(r.box.minx, p[i].x);
            r.box.maxx = std::max(r.box.maxx, p[i].x);
            r.box.miny = std::min(r.box.miny, p[i].y);
            r.box.maxy = std::max(r.box.maxy, p[i].y);
        }
        runs.push_back(r);
    }
    return runs;
}

// Touching boxes count as meeting, so pairs that only share an edge or corner still go on to the
// exact test.
bool poly_items_boxes_meet(const Box& a, const Box& b)
{
    return a.minx <= b.maxx && b.minx <= a.maxx && a.miny <= b.maxy && b.miny <= a.maxy;
}

Box poly_items_seg_box(const DbPoint& a, const DbPoint& b)
{
    // The values go in as min x, max y, max x, min y and must follow the declaration order of Box,
    // with the top before the bottom.
    return {std::min(a.x, b.x), std::max(a.y, b.y), std::max(a.x, b.x), std::min(a.y, b.y)};
}

// the side of c against the line a->b: +1 left, -1 right or on the line
int poly_items_side(const DbPoint& a, const DbPoint& b, const DbPoint& c)
{
    // The products are formed in 64 bits, since coordinate differences multiplied together soon
    // exceed 32 bits. For a=(0,0), b=(10,0), c=(5,3) the result is 10*3 - 0*5 = 30, so c is on the
    // left.
    std::int64_t cross = std::int64_t(b.x - a.x) * (std::int64_t(c.y) - a.y) -
                         std::int64_t(b.y - a.y) * (std::int64_t(c.x) - a.x);
    // Zero is grouped with the right side, so there are just two answers. Two ends that both lie
    // on the line therefore compare equal, which is how collinear pairs drop out of the crossing
    // test.
    return cross > 0 ? 1 : -1;
}

bool poly_items_same(const DbPoint& a, const DbPoint& b) { return a.x == b.x && a.y == b.y; }

// A proper crossing of a-b and c-d: each segment's ends on different sides
// of the other's line and the crossing point within both ranges. Segments
// that share an end, and collinear ones, never cross.
bool poly_items_cross(const DbPoint& a, const DbPoint& b, const DbPoint& c, const DbPoint& d, DbPoint* at)
{
    // Neighbouring segments of an outline, and the first and last one of a closed ring, share a
    // vertex. Without this test a ring could be reported as crossing itself at its own corners.
    if (poly_items_same(a, c) || poly_items_same(a, d) || poly_items_same(b, c) || poly_items_same(b, d))
        return false;
    if (poly_items_side(a, b, c) == poly_items_side(a, b, d))
        return false;
    if (poly_items_side(c, d, a) == poly_items_side(c, d, b))
        return false;
    DbPoint p{0, 0};
    if (!poly_crossing_point(a, b, c, d, &p))
        return false;
    // poly_crossing_point works on the endless lines and rounds its result, so the rounded point
    // is held against the extent of both segments before it counts.
    if (!geo_point_in_segment_range(p.x, p.y, a.x, a.y, b.x, b.y) ||
        !geo_point_in_segment_range(p.x, p.y, c.x, c.y, d.x, d.y))
        return false;
    if (at)
        *at = p;
    return true;
}

// The tolerance is one unit on each axis separately, so a diagonal step of (1,1) is still near.
bool poly_items_near(const DbPoint& a, const DbPoint& b) { return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1; }

// Takes only the layer and flags from the caller, adding bit 0x01 to the flags; the remaining
// fields keep the defaults set here. A null attr gives the defaults alone.
DrawAttr poly_items_attr(const DrawAttr* attr)
{
    DrawAttr a{nullptr, -1, 0x01, 0};
    if (attr) {
        a.layer = attr->layer;
        a.flags = attr->flags | 0x01;
    }
    return a;
}

// Common end of the add and append functions. It takes over the vertex list on every path: the
// list ends up in the new Item or is freed here, so a caller must not use or free it afterwards.
// With journal false, app is not used and may be null.
Item* poly_items_oriented(AppState* app, ListHead* items, ListHead* vertices, const DrawAttr* attr, int orientation,
                          int reg, bool journal)
{
    if (!vertices)
        return nullptr;
    // An outline with fewer than two vertices, or one for which poly_orientation gives 0, cannot
    // be given a direction and is refused.
    const int found = vtx_count(vertices) >= 2 ? poly_orientation(vertices) : 0;
    if (found == 0 || !items) {
        vtx_list_free(vertices, 1);
        return nullptr;
    }
    // Any difference leads to a reversal, so orientation has to be one of the nonzero values that
    // poly_orientation returns.
    if (found != orientation)
        vtx_list_reverse(vertices);
    const DrawAttr a = poly_items_attr(attr);
    // The search through the nets is made only when the Item is journaled and reg is set;
    // otherwise the owner stays null.
    void* owner = journal && reg ? poly_list_owner(app, items) : nullptr;
    Item* item = journal ? itm_add_poly(app, items, vertices, &a, orientation, 0, owner, reg)
                         : itm_poly_append(items, vertices, &a, orientation, 0);
    // No Item means nobody took the vertices, so they are released here.
    if (!item)
        vtx_list_free(vertices, 1);
    return item;
}

// spikes, then collinear vertices, of one ring; its vertex count after
int poly_items_clean_ring(ListHead* vertices)
{
    poly_remove_spikes(vertices);
    poly_remove_collinear(vertices);
    return vtx_count(vertices);
}

}  // namespace

// Solves a + t*(b - a) on the line c-d and rounds to whole units. t is not limited to 0..1, so the
// point may lie outside both segments. For (0,0)-(10,10) and (0,10)-(10,0), den is -200 and t is
// -100/-200 = 0.5, giving (5,5).
int poly_crossing_point(DbPoint a, DbPoint b, DbPoint c, DbPoint d, DbPoint* at)
{
    const double rx = double(b.x) - a.x, ry = double(b.y) - a.y;
    const double sx = double(d.x) - c.x, sy = double(d.y) - c.y;
    const double den = rx * sy - ry * sx;
    // Parallel lines, and segments of zero length, have no single crossing point; at is then left
    // unwritten.
    if (den == 0.0)
        return 0;
    const double t = ((double(c.x) - a.x) * sy - (double(c.y) - a.y) * sx) / den;
    if (at)
        *at = {std::int32_t(std::lround(a.x + t * rx)), std::int32_t(std::lround(a.y + t * ry))};
    return 1;
}

int poly_reverse_vertices(ListHead* vertices)
{
    return vertices ? vtx_list_reverse(vertices) : 0;
}

// Stops at the first crossing found in segment order, which need not be the only one. The point is
// stored in at if that is not null, and at stays untouched when nothing crosses.
int poly_find_self_crossing(ListHead* outline, DbPoint* at)
{
    const std::vector<DbPoint> p = poly_items_points(outline);
    if (p.size() < 3)
        return 0;
    const std::vector<PolyRun> runs = poly_items_runs(p);
    for (std::size_t r = 0; r < runs.size(); ++r) {
        // Starting at r compares each pair of runs once, and each run with itself.
        for (std::size_t q = r; q < runs.size(); ++q) {
            if (!poly_items_boxes_meet(runs[r].box, runs[q].box))
                continue;
            for (int i = runs[r].first; i < runs[r].first + runs[r].count; ++i) {
                const Box si = poly_items_seg_box(p[i], p[i + 1]);
                if (q != r && !poly_items_boxes_meet(si, runs[q].box))
                    continue;
                // Within one run the next segment is skipped, as it shares a vertex with segment
                // i. Across runs no skip is needed: the neighbour at the seam is turned away by
                // the shared-end test in poly_items_cross.
                const int from = q == r ? i + 2 : runs[q].first;
                for (int j = from; j < runs[q].first + runs[q].count; ++j) {
                    if (!poly_items_boxes_meet(si, poly_items_seg_box(p[j], p[j + 1])))
                        continue;
                    if (poly_items_cross(p[i], p[i + 1], p[j], p[j + 1], at))
                        return 1;
                }
            }
        }
    }
    return 0;
}

// The count includes the closing vertex. Too few vertices give 0, the same answer as a crossing,
// so callers cannot tell the two apart. Stretches run twice along one line do not count as a
// crossing.
int poly_is_simple(ListHead* outline)
{
    if (vtx_count(outline) < 3)
        return 0;
    return poly_find_self_crossing(outline, nullptr) ? 0 : 1;
}

int poly_outline_valid(ListHead* vertices)
{
    return poly_is_simple(vertices);
}

// Slides a window a, b, c along the list and drops b when it lies on a-c. From (0,0), (5,0),
// (10,0), (10,5) it drops (5,0) and then keeps (10,0). The first and last vertices are never the
// middle one, so a ring stays closed and its start vertex stays even on a straight edge.
int poly_remove_collinear(ListHead* vertices)
{
    if (!vertices)
        return 0;
    // Vertex types are cleared on the whole list, including vertices that stay, so any marks set
    // earlier are lost.
    for (VertexNode* v = vtx_first(vertices); v; v = vtx_next(v))
        vtx_set_type(v, 0);
    int removed = 0;
    VertexNode* a = vtx_first(vertices);
    while (a) {
        VertexNode* b = vtx_next(a);
        VertexNode* c = b ? vtx_next(b) : nullptr;
        if (!c)
            break;
        const DbPoint pa = vtx_location(a), pb = vtx_location(b), pc = vtx_location(c);
        if (geo_point_in_segment_range(pb.x, pb.y, pa.x, pa.y, pc.x, pc.y) &&
            geo_point_on_segment(pb.x, pb.y, pa.x, pa.y, pc.x, pc.y)) {
            vtx_remove(vertices, b, 0);
            ++removed;
            continue;  // a stays; c becomes the middle vertex
        }
        a = b;
    }
    return removed;
}

// A spike is a vertex whose two neighbours are near each other. The tip and the neighbour before
// it go, the one after it stays: in (0,0), (10,0), (20,0), (10,1), (10,10), (0,10), (0,0) the
// points (10,0) and (20,0) are removed. Marking comes first and removal second, so the indexes
// hold during the search.
int poly_remove_spikes(ListHead* vertices)
{
    const int n = vtx_count(vertices);
    // Four entries are a closed triangle, which has no vertex to spare.
    if (n < 5)
        return 0;
    std::vector<VertexNode*> v;
    for (VertexNode* node = vtx_first(vertices); node; node = vtx_next(node))
        v.push_back(node);
    // the window wraps from the closing vertex onto the second one
    auto at = [&](int i) { return i < n ? v[std::size_t(i)] : v[std::size_t(i - n + 1)]; };
    std::vector<bool> marked(std::size_t(n), false);
    for (int i = 0; i + 1 < n;) {
        if (poly_items_near(vtx_location(at(i)), vtx_location(at(i + 2)))) {
            marked[std::size_t(i)] = marked[std::size_t(i + 1)] = true;
            // Both marked vertices are passed over, so the next window starts at the vertex that
            // was kept.
            i += 2;
        } else {
            ++i;
        }
    }
    int removed = 0;
    for (int i = 0; i < n; ++i) {
        if (!marked[std::size_t(i)])
            continue;
        // The closing vertex is marked when the ring's start is itself a tip. Both copies of that
        // corner have to go, and the ring is then closed again on the vertex that is now first.
        if (i == n - 1) {
            vtx_remove(vertices, vtx_last(vertices), 0);
            vtx_remove(vertices, vtx_first(vertices), 0);
            poly_close_vertices(vertices);
            return removed + 2;
        }
        vtx_remove(vertices, v[std::size_t(i)], 0);
        ++removed;
    }
    return removed;
}

// The result only says that a list was given, not that anything was removed.
int poly_cleanup(ListHead* vertices)
{
    if (!vertices)
        return 0;
    poly_items_clean_ring(vertices);
    return 1;
}

// Cleans whatever the fill class makes relevant: outline and voids for class 0, the fill lines for
// classes 1 and 2. Other classes are left alone but still return 1. The outline is kept however
// few vertices remain.
int poly_clean_item(AppState* app, Item* polygon)
{
    int fill_class = 0;
    if (poly_fill_class(polygon, &fill_class) != 0)
        return 0;
    ItemPoly& p = polygon->u.poly;
    if (fill_class == 0) {
        poly_items_clean_ring(p.vertices);
        for (Item* v = itm_first(p.voids); v;) {
            // The successor is fetched before cleaning, because v may be deleted below.
            Item* next = itm_next(v);
            if (poly_items_clean_ring(v->u.poly.vertices) < 3)
                itm_delete(app, p.voids, v, 0);
            v = next;
        }
    } else if (fill_class == 1 || fill_class == 2) {
        for (Item* s = itm_first(p.fill_lines); s;) {
            Item* next = itm_next(s);
            if (itm_kind(s) == kItemLine && poly_items_clean_ring(s->u.line.vertices) < 2)
                itm_delete(app, p.fill_lines, s, 0);
            s = next;
        }
    }
    return 1;
}

// Counts the polygons handled, not the vertices removed. Any kind other than kItemPoly gives 0.
int poly_clean_item_list(AppState* app, ListHead* items, int kind, int minimum)
{
    (void)minimum;
    int cleaned = 0;
    for (Item* item = itm_first(items); item; item = itm_next(item))
        if (itm_kind(item) == kind && kind == kItemPoly)
            cleaned += poly_clean_item(app, item);
    return cleaned;
}

// Finds the net by comparing list addresses, so items must be the net's own list and not a copy. A
// list that belongs to no net gives null.
void* poly_list_owner(AppState* app, ListHead* items)
{
    if (!app || !items)
        return nullptr;
    for (NetRec* net = net_first(app); net; net = net_next(net))
        if (net_items(net) == items)
            return net;
    return nullptr;
}

// Makes no self-crossing test; poly_add_checked is the variant that does. The vertices are taken
// over even when null is returned.
Item* poly_add_from_vertices(AppState* app, ListHead* items, ListHead* vertices, const DrawAttr* attr,
                             int orientation, int reg)
{
    return poly_items_oriented(app, items, vertices, attr, orientation, reg, true);
}

// The vertices are consumed whether or not the polygon is added. A result of 0 covers a missing
// list, an outline that is not simple and a failed add alike.
int poly_add_checked(AppState* app, ListHead* items, ListHead* vertices, const DrawAttr* attr, int sense, int reg)
{
    if (!vertices)
        return 0;
    if (!poly_is_simple(vertices)) {
        vtx_list_free(vertices, 1);
        return 0;
    }
    return poly_items_oriented(app, items, vertices, attr, sense, reg, true) ? 1 : 0;
}

// Appends without journal, net owner or AppState.
Item* poly_append_oriented(ListHead* items, ListHead* vertices, const DrawAttr* attr, int orientation)
{
    return poly_items_oriented(nullptr, items, vertices, attr, orientation, 0, false);
}

Item* poly_append_checked(ListHead* items, ListHead* vertices, const DrawAttr* attr, int orientation)
{
    if (!vertices)
        return nullptr;
    if (!poly_is_simple(vertices)) {
        vtx_list_free(vertices, 1);
        return nullptr;
    }
    return poly_items_oriented(nullptr, items, vertices, attr, orientation, 0, false);
}

int poly_add_box(AppState* app, ListHead* items, const Box* box, int orientation)
{
    if (!box)
        return 0;
    // Five vertices, the last repeating the first, make the closed ring the other functions
    // expect. The order they are written in does not matter, as the ring is reversed later if it
    // does not match orientation. The new list is handed over and not freed here.
    ListHead* v = vtx_list_new();
    vtx_append(v, box->minx, box->miny, 0);
    vtx_append(v, box->minx, box->maxy, 0);
    vtx_append(v, box->maxx, box->maxy, 0);
    vtx_append(v, box->maxx, box->miny, 0);
    vtx_append(v, box->minx, box->miny, 0);
    return poly_add_checked(app, items, v, app ? app->attr : nullptr, orientation, 0);
}

// Inside means within the outline and in none of the voids. The stored boxes are used to reject
// points cheaply, so they must be up to date with the vertices, or points would be misjudged.
int poly_point_in_item(std::int32_t x, std::int32_t y, Item* polygon)
{
    if (!polygon || itm_kind(polygon) != kItemPoly)
        return 0;
    const Box& b = polygon->box;
    if (x < b.minx || x > b.maxx || y < b.miny || y > b.maxy)
        return 0;
    if (!poly_point_inside(x, y, polygon->u.poly.vertices))
        return 0;
    for (Item* v = itm_first(polygon->u.poly.voids); v; v = itm_next(v)) {
        const Box& vb = v->box;
        if (x < vb.minx || x > vb.maxx || y < vb.miny || y > vb.maxy)
            continue;
        if (poly_point_inside(x, y, v->u.poly.vertices))
            return 0;
    }
    return 1;
}

// Sums signed trapezoids between each segment and a base line. With y pointing up, clockwise rings
// come out positive and others negative. The square 0..2000 has base -10000: its top adds
// 2000*12000*1e-6 = 24, its bottom takes off 20, leaving 4.
double poly_outline_area(ListHead* vertices)
{
    const std::vector<DbPoint> p = poly_items_points(vertices);
    if (p.size() < 2)
        return 0.0;
    std::int32_t lowest = p[0].y;
    for (const DbPoint& q : p)
        lowest = std::min(lowest, q.y);
    // The base lies below every vertex, so each height is positive and the sign comes from dx
    // alone. In a closed ring the dx values sum to zero and the choice of base cancels out; an
    // open list would give a result that depends on it.
    const double base = double(lowest) - 10000.0;
    double area = 0.0;
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        const double dx = double(p[i + 1].x) - p[i].x;
        if (dx == 0.0)
            continue;
        const double dy = std::fabs(double(p[i + 1].y) - p[i].y);
        const double low = std::min(p[i].y, p[i + 1].y) - base;
        area += dx * (dy / 2.0 + low) * 1e-6;
    }
    return area;
}

double poly_item_area(Item* polygon)
{
    if (!polygon || itm_kind(polygon) != kItemPoly)
        return 0.0;
    // Absolute values are used because outline and voids may run in either direction; with signed
    // areas a void could be added instead of subtracted.
    double area = std::fabs(poly_outline_area(polygon->u.poly.vertices));
    for (Item* v = itm_first(polygon->u.poly.voids); v; v = itm_next(v))
        area -= std::fabs(poly_outline_area(v->u.poly.vertices));
    return area;
}

// Measures between edges only, so an outline lying wholly inside the other gives the gap to it,
// not 0. The four outputs may each be null; those given are set together from the same segment
// pair. If either list is empty they stay unwritten and the no-distance value is returned.
std::int32_t poly_outline_distance(AppState* app, ListHead* a, ListHead* b, DbPoint* on_a, DbPoint* on_b,
                                   VertexNode** vertex_a, VertexNode** vertex_b)
{
    (void)app;
    std::vector<VertexNode*> va, vb;
    for (VertexNode* v = vtx_first(a); v; v = vtx_next(v))
        va.push_back(v);
    for (VertexNode* v = vtx_first(b); v; v = vtx_next(v))
        vb.push_back(v);
    const std::vector<DbPoint> pa = poly_items_points(a), pb = poly_items_points(b);
    std::int32_t best = kPolyNoDistance;
    // short lists are measured as polylines: a single point as a zero-length segment
    auto segs = [](const std::vector<DbPoint>& p) { return p.size() < 2 ? std::vector<DbPoint>{p.empty() ? DbPoint{0, 0} : p[0], p.empty() ? DbPoint{0, 0} : p[0]} : p; };
    const std::vector<DbPoint> sa = segs(pa), sb = segs(pb);
    if (pa.empty() || pb.empty())
        return best;
    const std::vector<PolyRun> ra = poly_items_runs(sa), rb = poly_items_runs(sb);
    // The gap between two boxes can't exceed the distance between anything inside them, so
    // skipping pairs at or above best loses no closer result. Boxes 3 apart in x and 4 in y give
    // 5; overlapping ones give 0. Once best reaches 0 all further pairs are skipped.
    auto box_gap = [](const Box& x, const Box& y) {
        const double dx = std::max({0.0, double(x.minx) - y.maxx, double(y.minx) - x.maxx});
        const double dy = std::max({0.0, double(x.miny) - y.maxy, double(y.miny) - x.maxy});
        return std::sqrt(dx * dx + dy * dy);
    };
    for (const PolyRun& r : ra)
        for (const PolyRun& q : rb) {
            if (box_gap(r.box, q.box) >= best)
                continue;
            for (int i = r.first; i < r.first + r.count; ++i)
                for (int j = q.first; j < q.first + q.count; ++j) {
                    if (box_gap(poly_items_seg_box(sa[i], sa[i + 1]), poly_items_seg_box(sb[j], sb[j + 1])) >= best)
                        continue;
                    DbPoint x{0, 0}, y{0, 0};
                    const std::int32_t d = geo_segment_segment_distance(sa[i].x, sa[i].y, sa[i + 1].x, sa[i + 1].y,
                                                                         sb[j].x, sb[j].y, sb[j + 1].x, sb[j + 1].y,
                                                                         &x, &y);
                    // The strict comparison keeps the first of several equally close pairs.
                    if (d < best) {
                        best = d;
                        if (on_a)
                            *on_a = x;
                        if (on_b)
                            *on_b = y;
                        // The node reported is the start of the nearest segment, which need not be
                        // the end closest to the measured point.
                        if (vertex_a)
                            *vertex_a = va.empty() ? nullptr : va[std::min<std::size_t>(std::size_t(i), va.size() - 1)];
                        if (vertex_b)
                            *vertex_b = vb.empty() ? nullptr : vb[std::min<std::size_t>(std::size_t(j), vb.size() - 1)];
                    }
                }
        }
    return best;
}

namespace {

// the points to insert into each segment of a ring, by segment index
using PolyItemsCuts = std::vector<std::vector<DbPoint>>;

bool poly_items_collinear(const DbPoint& a, const DbPoint& b, const DbPoint& c)
{
    return std::int64_t(b.x - a.x) * (std::int64_t(c.y) - a.y) - std::int64_t(b.y - a.y) * (std::int64_t(c.x) - a.x) ==
           0;
}

// strictly between a and b on the segment a-b (c on its line)
bool poly_items_strictly_on(const DbPoint& a, const DbPoint& b, const DbPoint& c)
{
    if (poly_items_same(a, c) || poly_items_same(b, c))
        return false;
    return std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= c.y &&
           c.y <= std::max(a.y, b.y);
}

// Records new vertices for both segments and leaves the outline alone, so indexes stay valid
// during the search. For (0,0)-(10,0) and (6,0)-(15,0), the first gets (6,0) and the second
// (10,0), after which both contain the stretch 6..10 as a segment of its own.
void poly_items_cut_pair(const std::vector<DbPoint>& p, int i, int j, PolyItemsCuts& cuts)
{
    const DbPoint &a = p[std::size_t(i)], &b = p[std::size_t(i) + 1], &c = p[std::size_t(j)],
                  &d = p[std::size_t(j) + 1];
    // Overlaps need their own branch because poly_items_cross rejects collinear segments.
    if (poly_items_collinear(a, b, c) && poly_items_collinear(a, b, d)) {
        // a stretch run twice: both ends of the common part become vertices of both
        for (const DbPoint& e : {c, d})
            if (poly_items_strictly_on(a, b, e))
                cuts[std::size_t(i)].push_back(e);
        for (const DbPoint& e : {a, b})
            if (poly_items_strictly_on(c, d, e))
                cuts[std::size_t(j)].push_back(e);
        return;
    }
    DbPoint at{0, 0};
    if (poly_items_cross(a, b, c, d, &at)) {
        cuts[std::size_t(i)].push_back(at);
        cuts[std::size_t(j)].push_back(at);
    }
}

}  // namespace

// Turns every crossing found into a vertex on both segments. The bow-tie (0,0), (10,10), (10,0),
// (0,10), (0,0) becomes (0,0), (5,5), (10,10), (10,0), (5,5), (0,10), (0,0). The outline still
// meets itself there, but at shared vertices, which poly_find_self_crossing does not count.
int poly_split_self_crossings(ListHead* outline)
{
    const std::vector<DbPoint> p = poly_items_points(outline);
    if (p.size() < 3)
        return 1;
    const std::vector<PolyRun> runs = poly_items_runs(p);
    // One entry per point is one more than there are segments; the last entry stays empty.
    PolyItemsCuts cuts(p.size());
    for (std::size_t r = 0; r < runs.size(); ++r)
        for (std::size_t q = r; q < runs.size(); ++q) {
            if (!poly_items_boxes_meet(runs[r].box, runs[q].box))
                continue;
            for (int i = runs[r].first; i < runs[r].first + runs[r].count; ++i) {
                const Box si = poly_items_seg_box(p[std::size_t(i)], p[std::size_t(i) + 1]);
                const int from = q == r ? i + 2 : runs[q].first;
                for (int j = from; j < runs[q].first + runs[q].count; ++j)
                    if (poly_items_boxes_meet(si, poly_items_seg_box(p[std::size_t(j)], p[std::size_t(j) + 1])))
                        poly_items_cut_pair(p, i, j, cuts);
            }
        }
    // inserted from the last segment back, so earlier nodes stay where they were
    std::vector<VertexNode*> nodes;
    for (VertexNode* v = vtx_first(outline); v; v = vtx_next(v))
        nodes.push_back(v);
    for (std::size_t i = cuts.size(); i-- > 0;) {
        std::vector<DbPoint>& c = cuts[i];
        if (c.empty() || i + 1 >= nodes.size())
            continue;
        const DbPoint a = p[i];
        // Cuts were collected in the order the other segments were met. Sorting by distance from
        // the segment's start puts them in travel order; otherwise the outline would run back and
        // forth along the segment.
        std::sort(c.begin(), c.end(), [&](const DbPoint& u, const DbPoint& v) {
            const double du = std::hypot(double(u.x) - a.x, double(u.y) - a.y);
            const double dv = std::hypot(double(v.x) - a.x, double(v.y) - a.y);
            return du < dv;
        });
        // Several segments through one point leave equal entries, which sorting has brought
        // together.
        c.erase(std::unique(c.begin(), c.end(), poly_items_same), c.end());
        VertexNode* after = nodes[i];
        // Points that rounded onto an end of the segment are left out, as they would only add a
        // segment of zero length. Moving after along keeps the sorted order. Inserted vertices
        // carry type 0x04 until poly_remove_collinear clears it, and that function may also remove
        // those still on a straight edge.
        for (const DbPoint& q : c)
            if (!poly_items_same(q, p[i]) && !poly_items_same(q, p[i + 1]))
                after = vtx_insert_after(outline, after, q.x, q.y, 0x04);
    }
    return 1;
}
