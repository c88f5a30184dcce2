// Cuts filled rings (an outline and the holes inside it, even-odd filling)
// into trapezoids whose top and bottom sides are horizontal, by a sweep from
// the lowest y upward. Outputs that cannot cut holes into a filled area
// write or draw the trapezoids instead of the rings.
//
// Every non-horizontal side of a ring is an edge. The sweep keeps the edges
// that cross the current height ordered by x and pairs them from the left
// (first with second, third with fourth ...). Between two heights where an
// edge starts or ends, a pair bounds one trapezoid; a pair that stays next
// to each other and does not end grows upward without being cut. When no
// edge is left active while edges are still pending (rings lying wholly
// above others), the sweep goes on at the next pending edge.
//
// Three inputs: a polygon item (outline and voids), a polygon of a layer
// walk with its fill polygons, and rings of screen points, which are swept
// at 16 times the screen resolution with y turned upward.
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "model/model.h"
#include "model/records.h"
#include "tools/tools.h"

namespace {

struct TrapEdge {
    std::int32_t upper_x, upper_y;  // the end with the larger y
    std::int32_t lower_x, lower_y;
    TrapEdge* next;                // pending list, then active list
    TrapEdge* partner;
    std::int32_t last_y;            // trapezoids emitted up to here
};

constexpr std::int32_t kTrapzNoY = 715000000;

std::int32_t trapz_x_at(const TrapEdge* e, std::int32_t y)
{
    if (y == e->lower_y)
        return e->lower_x;
    if (y == e->upper_y)
        return e->upper_x;
    double dx = double(e->upper_x) - double(e->lower_x);
    double t = (double(y) - double(e->lower_y)) / (double(e->upper_y) - double(e->lower_y));
    return std::int32_t(double(e->lower_x) + dx * t);  // truncated toward zero
}

// ascending by lower y, then lower x, then upper x
bool trapz_before(const TrapEdge* a, const TrapEdge* b)
{
    if (a->lower_y != b->lower_y)
        return a->lower_y < b->lower_y;
    if (a->lower_x != b->lower_x)
        return a->lower_x < b->lower_x;
    return a->upper_x < b->upper_x;
}

void trapz_sift(TrapEdge** heap, int root, int n)
{
    for (;;) {
        int child = 2 * root + 1;
        if (child >= n)
            return;
        if (child + 1 < n && trapz_before(heap[child], heap[child + 1]))
            ++child;
        if (!trapz_before(heap[root], heap[child]))
            return;
        TrapEdge* t = heap[root];
        heap[root] = heap[child];
        heap[child] = t;
        root = child;
    }
}

void trapz_heap_sort(TrapEdge** a, int n)
{
    for (int i = n / 2 - 1; i >= 0; --i)
        trapz_sift(a, i, n);
    for (int end = n - 1; end > 0; --end) {
        TrapEdge* t = a[0];
        a[0] = a[end];
        a[end] = t;
        trapz_sift(a, 0, end);
    }
}

// ordered by x at y, ties by upper x
bool trapz_left_of(const TrapEdge* a, const TrapEdge* b, std::int32_t y)
{
    std::int32_t xa = trapz_x_at(a, y), xb = trapz_x_at(b, y);
    if (xa != xb)
        return xa < xb;
    return a->upper_x < b->upper_x;
}

// moves the pending edges that start at or below y into the active list
void trapz_activate(TrapEdge** pending, TrapEdge** active, std::int32_t y)
{
    while (*pending && (*pending)->lower_y <= y) {
        TrapEdge* e = *pending;
        *pending = e->next;
        e->partner = nullptr;
        e->last_y = e->lower_y;
        TrapEdge** at = active;
        while (*at && !trapz_left_of(e, *at, y))
            at = &(*at)->next;
        e->next = *at;
        *at = e;
    }
}

// lower left, upper left, upper right, lower right; 0 without memory
int trapz_emit(TrapList* out, const TrapEdge* left, const TrapEdge* right, std::int32_t y0, std::int32_t y1)
{
    auto* t = static_cast<Trapezoid*>(std::calloc(1, sizeof(Trapezoid)));
    if (!t)
        return 0;
    t->lower_y = y0;
    t->upper_y = y1;
    t->left_lower_x = trapz_x_at(left, y0);
    t->left_upper_x = trapz_x_at(left, y1);
    t->right_lower_x = trapz_x_at(right, y0);
    t->right_upper_x = trapz_x_at(right, y1);
    if (out->last)
        out->last->next = t;
    else
        out->first = t;
    out->last = t;
    ++out->count;
    return 1;
}

void trap_decompose(TrapEdge* pending, TrapList* out)
{
    TrapEdge* active = nullptr;
    std::int32_t y = pending->lower_y;
    trapz_activate(&pending, &active, y);
    for (;;) {
        if (!active) {
            // a gap in height: rings above it are swept from their lowest edge
            if (!pending)
                return;
            y = pending->lower_y;
            trapz_activate(&pending, &active, y);
        }
        // pair from the left: even-odd filling
        for (TrapEdge* e = active; e; e = e->next ? e->next->next : nullptr) {
            e->partner = e->next;
            if (e->next)
                e->next->partner = e;
        }
        std::int32_t next_y = kTrapzNoY;
        for (TrapEdge* e = active; e; e = e->next)
            if (e->upper_y < next_y)
                next_y = e->upper_y;
        if (pending && pending->lower_y < next_y)
            next_y = pending->lower_y;
        y = next_y;
        // edges starting at y join without a partner
        trapz_activate(&pending, &active, y);
        TrapEdge* skip = nullptr;  // the right edge of the pair just done
        for (TrapEdge* e = active; e; e = e->next) {
            TrapEdge* right = e->partner;
            if (!right || e == skip)
                continue;
            skip = right;
            if (e->next == right && e->upper_y != y && right->upper_y != y)
                continue;  // grows on upward
            std::int32_t from = e->last_y > right->last_y ? e->last_y : right->last_y;
            if (from < y && !trapz_emit(out, e, right, from, y))
                return;
            e->last_y = right->last_y = y;
        }
        TrapEdge** at = &active;
        while (*at) {
            if ((*at)->upper_y == y)
                *at = (*at)->next;
            else
                at = &(*at)->next;
        }
    }
}

// One ring's edges appended from its points (x, y scaled by sx, sy).
template <class Point>
void trapz_ring_edges(const Point* ring, int size, std::int32_t sx, std::int32_t sy, TrapEdge* edges, int* n)
{
    for (int i = 0; i < size; ++i) {
        const std::int32_t ay = sy * std::int32_t(ring[i].y), by = sy * std::int32_t(ring[(i + 1) % size].y);
        if (ay == by)
            continue;
        const std::int32_t ax = sx * std::int32_t(ring[i].x), bx = sx * std::int32_t(ring[(i + 1) % size].x);
        TrapEdge& e = edges[(*n)++];
        e.upper_x = ay > by ? ax : bx;
        e.upper_y = ay > by ? ay : by;
        e.lower_x = ay > by ? bx : ax;
        e.lower_y = ay > by ? by : ay;
    }
}

// The sweep over the edges: a new list (possibly empty), null without memory.
TrapList* trapz_run(TrapEdge* edges, int n)
{
    auto* list = static_cast<TrapList*>(std::calloc(1, sizeof(TrapList)));
    auto* order = static_cast<TrapEdge**>(std::calloc(std::size_t(n > 0 ? n : 1), sizeof(TrapEdge*)));
    if (!list || !order) {
        std::free(list);
        std::free(order);
        return nullptr;
    }
    for (int i = 0; i < n; ++i)
        order[i] = &edges[i];
    if (n >= 2) {
        trapz_heap_sort(order, n);
        for (int i = 0; i + 1 < n; ++i)
            order[i]->next = order[i + 1];
        order[n - 1]->next = nullptr;
        trap_decompose(order[0], list);
    }
    std::free(order);
    return list;
}

struct TrapzPoint {
    std::int32_t x, y;
};

// The vertices of a ring list as points; the closing vertex (equal to the
// first) left out.
int trapz_ring_points(ListHead* ring, TrapzPoint* out, int room)
{
    int n = 0;
    for (VertexNode* v = vtx_first(ring); v && n < room; v = vtx_next(v))
        out[n++] = TrapzPoint{v->x, v->y};
    if (n > 1 && out[n - 1].x == out[0].x && out[n - 1].y == out[0].y)
        --n;
    return n;
}

// Rings of point lists swept together.
TrapList* trapz_from_rings(std::vector<std::vector<TrapzPoint>>& rings)
{
    int total = 0;
    for (const auto& r : rings)
        total += int(r.size());
    auto* edges = static_cast<TrapEdge*>(std::calloc(std::size_t(total > 0 ? total : 1), sizeof(TrapEdge)));
    if (!edges)
        return nullptr;
    int n = 0;
    for (const auto& r : rings)
        if (r.size() >= 3)
            trapz_ring_edges(r.data(), int(r.size()), 1, 1, edges, &n);
    TrapList* list = trapz_run(edges, n);
    std::free(edges);
    return list;
}

std::vector<TrapzPoint> trapz_list_points(ListHead* ring)
{
    std::vector<TrapzPoint> points(std::size_t(ring ? vtx_count(ring) : 0));
    points.resize(std::size_t(trapz_ring_points(ring, points.data(), int(points.size()))));
    return points;
}

// Rings of device points (scaled by sx, sy) swept together; rings of fewer
// than 3 points are passed over. Null for fewer than 3 points in all.
TrapList* trapz_from_point_rings(const plat::POINT* points, const int* counts, int rings, int total, std::int32_t sx,
                                 std::int32_t sy)
{
    if (!points || !counts || rings <= 0 || total < 3)
        return nullptr;
    auto* edges = static_cast<TrapEdge*>(std::calloc(std::size_t(total), sizeof(TrapEdge)));
    if (!edges)
        return nullptr;
    int n = 0, at = 0;
    for (int r = 0; r < rings && at < total; ++r) {
        int size = counts[r];
        if (size > total - at)
            size = total - at;
        if (size >= 3)
            trapz_ring_edges(points + at, size, sx, sy, edges, &n);
        at += size > 0 ? size : 0;
    }
    TrapList* list = trapz_run(edges, n);
    std::free(edges);
    return list;
}

}  // namespace

TrapList* trap_from_points(const plat::POINT* points, const int* counts, int rings, int total)
{
    return trapz_from_point_rings(points, counts, rings, total, kTrapScreenScale, -kTrapScreenScale);
}

TrapList* trap_from_polygon(Item* polygon)
{
    if (!polygon || itm_kind(polygon) != kItemPoly || itm_poly_subtype(polygon) != 0)
        return nullptr;
    std::vector<std::vector<TrapzPoint>> rings;
    rings.push_back(trapz_list_points(itm_vertices(polygon)));
    for (Item* v = itm_first(itm_poly_voids(polygon)); v; v = itm_next(v))
        rings.push_back(trapz_list_points(itm_vertices(v)));
    int total = 0;
    for (const auto& r : rings)
        total += int(r.size());
    return total >= 3 ? trapz_from_rings(rings) : nullptr;
}

TrapList* trap_from_fill_walk(AppState* app, ItemWalk* cursor, const WalkDesc* entry)
{
    if (!cursor || !entry || entry->subtype != 0)
        return nullptr;
    std::vector<std::vector<TrapzPoint>> rings(1);
    WalkVertex v{};
    // the walk answers kWalkDelivered (0) for each vertex or void, kWalkEnd after the last
    for (int s = walk_item_vertex_first(cursor, &v); s == kWalkDelivered; s = walk_item_vertex_next(cursor, &v))
        rings[0].push_back(TrapzPoint{v.x, v.y});
    WalkDesc fill{};
    for (int s = walk_poly_fill_poly_first(app, cursor, &fill); s == kWalkDelivered;
         s = walk_poly_fill_poly_next(app, cursor, &fill)) {
        rings.emplace_back();
        for (int t = walk_fill_item_vertex_first(cursor, &v); t == kWalkDelivered;
             t = walk_fill_item_vertex_next(cursor, &v))
            rings.back().push_back(TrapzPoint{v.x, v.y});
    }
    int total = 0;
    for (auto& r : rings) {
        if (r.size() > 1 && r.back().x == r.front().x && r.back().y == r.front().y)
            r.pop_back();
        total += int(r.size());
    }
    return total >= 4 ? trapz_from_rings(rings) : nullptr;
}

void trap_corners(const Trapezoid* t, plat::POINT* out)
{
    out[0] = plat::POINT{t->left_lower_x, t->lower_y};
    out[1] = plat::POINT{t->left_upper_x, t->upper_y};
    out[2] = plat::POINT{t->right_upper_x, t->upper_y};
    out[3] = plat::POINT{t->right_lower_x, t->lower_y};
}

void trap_corners_screen(const Trapezoid* t, plat::POINT* out)
{
    trap_corners(t, out);
    for (int i = 0; i < 4; ++i) {
        // truncated toward zero, y turned down again
        out[i].x = out[i].x / kTrapScreenScale;
        out[i].y = -(out[i].y / kTrapScreenScale);
    }
}

void trap_list_free(TrapList* list)
{
    if (!list)
        return;
    for (Trapezoid* t = list->first; t;) {
        Trapezoid* next = t->next;
        std::free(t);
        t = next;
    }
    std::free(list);
}

GeoTrapezoids* geo_trapezoids(const plat::POINT* points, const int* counts, int rings, int total)
{
    TrapList* list = trapz_from_point_rings(points, counts, rings, total, 1, 1);
    if (!list || list->count == 0) {
        trap_list_free(list);
        return nullptr;
    }
    auto* out = static_cast<GeoTrapezoids*>(std::calloc(1, sizeof(GeoTrapezoids)));
    auto* corners = static_cast<plat::POINT*>(std::calloc(std::size_t(list->count) * 4, sizeof(plat::POINT)));
    if (!out || !corners) {
        std::free(out);
        std::free(corners);
        trap_list_free(list);
        return nullptr;
    }
    int i = 0;
    for (Trapezoid* t = list->first; t; t = t->next)
        trap_corners(t, corners + 4 * i++);
    out->corners = corners;
    out->count = list->count;
    trap_list_free(list);
    return out;
}

void geo_trapezoids_free(GeoTrapezoids* list)
{
    if (!list)
        return;
    std::free(list->corners);
    std::free(list);
}
