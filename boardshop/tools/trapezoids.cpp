// Cuts filled rings (an outline and the holes inside it, even-odd filling)
// into trapezoids whose top and bottom sides are horizontal, by a sweep from
// the lowest y upward. Outputs that cannot cut holes into a filled area
// write or draw the trapezoids instead of the rings.
//
// Every non-horizontal side of a ring is an edge. The sweep keeps the edges
// that cross the current height ordered by x and pairs them from the left
// (first with second, third with fourth ...). Between two heights where an
// edge starts or ends, a pair bounds one trapezoid; a pair that stays next
// to each other and does not end grows upward without being cut.
#include <cstdint>
#include <cstdlib>
#include <new>

#include "tools/tools.h"

namespace {

struct TrapzEdge {
    std::int32_t upper_x, upper_y;  // the end with the larger y
    std::int32_t lower_x, lower_y;
    TrapzEdge* next;                // pending list, then active list
    TrapzEdge* partner;
    std::int32_t last_y;            // trapezoids emitted up to here
};

constexpr std::int32_t kTrapzNoY = 715000000;

std::int32_t trapz_x_at(const TrapzEdge* e, std::int32_t y)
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
bool trapz_before(const TrapzEdge* a, const TrapzEdge* b)
{
    if (a->lower_y != b->lower_y)
        return a->lower_y < b->lower_y;
    if (a->lower_x != b->lower_x)
        return a->lower_x < b->lower_x;
    return a->upper_x < b->upper_x;
}

void trapz_sift(TrapzEdge** heap, int root, int n)
{
    for (;;) {
        int child = 2 * root + 1;
        if (child >= n)
            return;
        if (child + 1 < n && trapz_before(heap[child], heap[child + 1]))
            ++child;
        if (!trapz_before(heap[root], heap[child]))
            return;
        TrapzEdge* t = heap[root];
        heap[root] = heap[child];
        heap[child] = t;
        root = child;
    }
}

void trapz_heap_sort(TrapzEdge** a, int n)
{
    for (int i = n / 2 - 1; i >= 0; --i)
        trapz_sift(a, i, n);
    for (int end = n - 1; end > 0; --end) {
        TrapzEdge* t = a[0];
        a[0] = a[end];
        a[end] = t;
        trapz_sift(a, 0, end);
    }
}

// ordered by x at y, ties by upper x
bool trapz_left_of(const TrapzEdge* a, const TrapzEdge* b, std::int32_t y)
{
    std::int32_t xa = trapz_x_at(a, y), xb = trapz_x_at(b, y);
    if (xa != xb)
        return xa < xb;
    return a->upper_x < b->upper_x;
}

// moves the pending edges that start at or below y into the active list
void trapz_activate(TrapzEdge** pending, TrapzEdge** active, std::int32_t y)
{
    while (*pending && (*pending)->lower_y <= y) {
        TrapzEdge* e = *pending;
        *pending = e->next;
        e->partner = nullptr;
        e->last_y = e->lower_y;
        TrapzEdge** at = active;
        while (*at && !trapz_left_of(e, *at, y))
            at = &(*at)->next;
        e->next = *at;
        *at = e;
    }
}

struct TrapzOut {
    plat::POINT* corners = nullptr;
    int count = 0;
    int capacity = 0;
};

// lower left, upper left, upper right, lower right; 0 without memory
int trapz_emit(TrapzOut* out, const TrapzEdge* left, const TrapzEdge* right, std::int32_t y0, std::int32_t y1)
{
    if (out->count == out->capacity) {
        int capacity = out->capacity ? 2 * out->capacity : 16;
        void* grown = std::realloc(out->corners, sizeof(plat::POINT) * 4 * std::size_t(capacity));
        if (!grown)
            return 0;
        out->corners = static_cast<plat::POINT*>(grown);
        out->capacity = capacity;
    }
    plat::POINT* c = out->corners + 4 * out->count++;
    c[0].x = trapz_x_at(left, y0);
    c[0].y = y0;
    c[1].x = trapz_x_at(left, y1);
    c[1].y = y1;
    c[2].x = trapz_x_at(right, y1);
    c[2].y = y1;
    c[3].x = trapz_x_at(right, y0);
    c[3].y = y0;
    return 1;
}

void trapz_sweep(TrapzEdge* pending, TrapzOut* out)
{
    TrapzEdge* active = nullptr;
    std::int32_t y = pending->lower_y;
    trapz_activate(&pending, &active, y);
    while (active) {
        // pair from the left: even-odd filling
        for (TrapzEdge* e = active; e; e = e->next ? e->next->next : nullptr) {
            e->partner = e->next;
            if (e->next)
                e->next->partner = e;
        }
        std::int32_t next_y = kTrapzNoY;
        for (TrapzEdge* e = active; e; e = e->next)
            if (e->upper_y < next_y)
                next_y = e->upper_y;
        if (pending && pending->lower_y < next_y)
            next_y = pending->lower_y;
        y = next_y;
        // edges starting at y join without a partner
        trapz_activate(&pending, &active, y);
        TrapzEdge* skip = nullptr;  // the right edge of the pair just done
        for (TrapzEdge* e = active; e; e = e->next) {
            TrapzEdge* right = e->partner;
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
        TrapzEdge** at = &active;
        while (*at) {
            if ((*at)->upper_y == y)
                *at = (*at)->next;
            else
                at = &(*at)->next;
        }
    }
}

}  // namespace

GeoTrapezoids* geo_trapezoids(const plat::POINT* points, const int* counts, int rings, int total)
{
    if (!points || !counts || rings <= 0 || total < 3)
        return nullptr;
    auto* edges = static_cast<TrapzEdge*>(std::calloc(std::size_t(total), sizeof(TrapzEdge)));
    auto* order = static_cast<TrapzEdge**>(std::calloc(std::size_t(total), sizeof(TrapzEdge*)));
    if (!edges || !order) {
        std::free(edges);
        std::free(order);
        return nullptr;
    }
    int n = 0, at = 0;
    for (int r = 0; r < rings && at < total; ++r) {
        int size = counts[r];
        if (size > total - at)
            size = total - at;
        if (size >= 3) {
            for (int i = 0; i < size; ++i) {
                const plat::POINT& a = points[at + i];
                const plat::POINT& b = points[at + (i + 1) % size];
                if (a.y == b.y)
                    continue;
                TrapzEdge& e = edges[n];
                const plat::POINT& up = a.y > b.y ? a : b;
                const plat::POINT& lo = a.y > b.y ? b : a;
                e.upper_x = up.x;
                e.upper_y = up.y;
                e.lower_x = lo.x;
                e.lower_y = lo.y;
                order[n] = &e;
                ++n;
            }
        }
        at += size > 0 ? size : 0;
    }
    TrapzOut out;
    if (n >= 2) {
        trapz_heap_sort(order, n);
        for (int i = 0; i + 1 < n; ++i)
            order[i]->next = order[i + 1];
        order[n - 1]->next = nullptr;
        trapz_sweep(order[0], &out);
    }
    std::free(order);
    std::free(edges);
    if (!out.count) {
        std::free(out.corners);
        return nullptr;
    }
    auto* list = static_cast<GeoTrapezoids*>(std::calloc(1, sizeof(GeoTrapezoids)));
    if (!list) {
        std::free(out.corners);
        return nullptr;
    }
    list->corners = out.corners;
    list->count = out.count;
    return list;
}

void geo_trapezoids_free(GeoTrapezoids* list)
{
    if (!list)
        return;
    std::free(list->corners);
    std::free(list);
}
