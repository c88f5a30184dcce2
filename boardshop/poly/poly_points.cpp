// Queries on closed outlines (vertex rings whose last vertex repeats the
// first): signed area and orientation, classifying a point by a ray toward
// -x, and whether a rectangle lies wholly inside.
#include <cmath>
#include <vector>

#include "model/model.h"
#include "poly/poly.h"

namespace {

// A null list gives an empty vector, so the callers below need no null check of their own.
std::vector<DbPoint> points_of(const ListHead* list)
{
    std::vector<DbPoint> p;
    if (!list)
        return p;
    for (VertexNode* v = vtx_first(const_cast<ListHead*>(list)); v; v = vtx_next(v))
        p.push_back(vtx_location(v));
    return p;
}

}  // namespace

// Shoelace sum over the ring, positive for counter-clockwise with y up: (0,0), (10,0), (10,10),
// (0,10) gives 200 / 2 = 100. The index wraps, and a repeated last vertex adds nothing because its
// edge to the first has no length. The products are taken in double, since 32-bit coordinates
// would overflow.
double poly_signed_area(const ListHead* list)
{
    std::vector<DbPoint> p = points_of(list);
    double sum = 0.0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const DbPoint& a = p[i];
        const DbPoint& b = p[(i + 1) % p.size()];
        sum += double(a.x) * b.y - double(b.x) * a.y;
    }
    return sum / 2.0;
}

// The sign is flipped against the area: -1 is counter-clockwise, 1 clockwise, 0 an outline of at
// most one square unit.
int poly_orientation(const ListHead* list)
{
    double area = poly_signed_area(list);
    if (std::fabs(area) <= 1.0)
        return 0;
    return area > 0.0 ? -1 : 1;
}

// Returns 1 inside, 0 outside and -1 on the outline, by the parity of the edges crossed left of
// the point.
int poly_point_classify(std::int32_t x, std::int32_t y, const ListHead* outline)
{
    std::vector<DbPoint> p = points_of(outline);
    // A closed triangle has four entries; fewer enclose nothing, so the point can only be on a
    // segment or outside.
    if (p.size() < 4) {
        for (std::size_t i = 0; i + 1 < p.size(); ++i)
            if (geo_point_on_segment(x, y, p[i].x, p[i].y, p[i + 1].x, p[i + 1].y))
                return -1;
        return 0;
    }
    if (p.front().x == p.back().x && p.front().y == p.back().y)
        p.pop_back();
    const std::size_t m = p.size();
    int crossings = 0;
    for (std::size_t i = 0; i < m; ++i) {
        const DbPoint& a = p[i];
        const DbPoint& b = p[(i + 1) % m];
        if ((a.y > y && b.y > y) || (a.y < y && b.y < y))
            continue;
        if (a.y == y && b.y == y) {
            if (geo_in_range(a.x, b.x, x))
                return -1;
            continue;
        }
        if (b.y == y) {
            if (b.x == x)
                return -1;
            if (b.x > x)
                continue;
            // A run along the ray's line: walk it (wrapping once) to the
            // vertex that leaves the line.
            std::size_t j = i + 1;
            for (std::size_t steps = 0; p[j % m].y == y && steps < m; ++j, ++steps)
                if (p[j % m].x >= x)
                    return -1;
            const DbPoint& c = p[j % m];
            // Only a run entered and left on opposite sides counts. For the point (5,0), the path
            // (0,4), (2,0), (3,-4) crosses once; (0,4), (2,0), (3,4) merely touches and must not
            // change the parity.
            if ((a.y > y && c.y < y) || (a.y < y && c.y > y))
                ++crossings;
            i = j - 1 - 1;  // the loop steps on to the edge that leaves the line
            continue;
        }
        if (a.y == y)
            continue;  // counted with the edge that ended on the line
        // The ends lie strictly on either side of y here, so the divisor is never zero.
        double xi = (double(b.x) - a.x) / (double(b.y) - a.y) * (double(y) - a.y) + a.x;
        if (std::fabs(xi - x) < 0.5)
            return -1;
        if (xi < x)
            ++crossings;
    }
    return crossings % 2;
}

int poly_point_inside(std::int32_t x, std::int32_t y, const ListHead* outline)
{
    return poly_point_classify(x, y, outline) == 1;
}

int poly_point_inside_or_on(std::int32_t x, std::int32_t y,
                            const ListHead* outline)
{
    return poly_point_classify(x, y, outline) != 0;
}

// Unlike the area sum this does not wrap, so the closing edge is tested only if the last vertex
// repeats the first.
int poly_edges_meet_rect(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                         std::int32_t y2, const ListHead* outline)
{
    Box box;
    geo_box_from_corners(&box, x1, y1, x2, y2);
    std::vector<DbPoint> p = points_of(outline);
    for (std::size_t i = 0; i + 1 < p.size(); ++i)
        if (geo_segment_meets_box(p[i].x, p[i].y, p[i + 1].x, p[i + 1].y, &box))
            return 1;
    return 0;
}

int poly_rect_inside(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                     std::int32_t y2, const ListHead* outline)
{
    if (!poly_point_inside(x1, y1, outline) || !poly_point_inside(x1, y2, outline) ||
        !poly_point_inside(x2, y1, outline) || !poly_point_inside(x2, y2, outline))
        return 0;
    Box box;
    geo_box_from_corners(&box, x1, y1, x2, y2);
    std::vector<DbPoint> p = points_of(outline);
    // Four inside corners are not enough: a notch of a concave outline can enter the rectangle
    // between them.
    for (std::size_t i = 0; i + 1 < p.size(); ++i)
        if (geo_segment_crosses_box_edge(p[i].x, p[i].y, p[i + 1].x, p[i + 1].y, &box))
            return 0;
    return 1;
}
