// Clipping to a box for the screen redraw: a segment to its visible part, and
// a polygon outline to a new outline that follows the box's edges wherever
// the polygon runs outside, so that the filled area inside is the polygon's.
// Interpolated coordinates are truncated toward zero.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "model/geo_internal.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/poly.h"

namespace {

// Vertex types of the polygon clipper's output.
constexpr int kInside = 1;
constexpr int kOutside = 2;  // only while clipping
constexpr int kBoundary = 3;

DbPoint geo_clip_pt(std::int32_t x, std::int32_t y)
{
    return DbPoint{x, y};
}

bool same(DbPoint a, DbPoint b)
{
    return a.x == b.x && a.y == b.y;
}

}  // namespace

namespace {

// The coordinate on the line through (a0, b0) and (a1, b1) at a: b0 + (a -
// a0)(b1 - b0) / (a1 - a0) truncated, the division skipped for a1 = a0.
std::int32_t interpolate(double a0, double b0, double a1, double b1, double a)
{
    double t = (a - a0) * (b1 - b0);
    if (std::abs(a1 - a0) > geo::kEps)
        t /= a1 - a0;
    return geo::trunc32(b0 + t);
}

}  // namespace

void geo_line_y_at_x(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                     std::int32_t y1, DbPoint* point)
{
    point->y = interpolate(x0, y0, x1, y1, point->x);
}

void geo_line_x_at_y(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                     std::int32_t y1, DbPoint* point)
{
    point->x = interpolate(y0, x0, y1, x1, point->y);
}

int geo_same_order(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                   std::int32_t y1, std::int32_t ax, std::int32_t ay,
                   std::int32_t bx, std::int32_t by)
{
    long long seg = x0 == x1 ? (long long)y1 - y0 : (long long)x1 - x0;
    long long ab = x0 == x1 ? (long long)by - ay : (long long)bx - ax;
    return ab == 0 || seg == 0 || (seg > 0) == (ab > 0);
}

DbPoint geo_box_corner(const Box* box, int corner)
{
    switch (corner) {
    case 0:
        return geo_clip_pt(box->minx, box->miny);
    case 1:
        return geo_clip_pt(box->minx, box->maxy);
    case 2:
        return geo_clip_pt(box->maxx, box->maxy);
    default:
        return geo_clip_pt(box->maxx, box->miny);
    }
}

void geo_clip_exit_point(DbPoint in, DbPoint out, const Box* box, DbPoint* at)
{
    DbPoint p = out;
    auto x_at = [&](std::int32_t y) {
        p.y = y;
        geo_line_x_at_y(in.x, in.y, out.x, out.y, &p);
    };
    auto y_at = [&](std::int32_t x) {
        p.x = x;
        geo_line_y_at_x(in.x, in.y, out.x, out.y, &p);
    };
    if (in.x == out.x) {
        p = geo_clip_pt(in.x, out.y <= in.y ? box->miny : box->maxy);
    } else if (in.y == out.y) {
        p = geo_clip_pt(out.x <= in.x ? box->minx : box->maxx, in.y);
    } else if (out.x > in.x && out.x >= box->maxx) {
        if (out.y >= box->maxy) {
            x_at(box->maxy);
            if (p.x > box->maxx)
                y_at(box->maxx);
        } else if (out.y <= box->miny) {
            x_at(box->miny);
            if (p.x > box->maxx)
                y_at(box->maxx);
        } else {
            y_at(box->maxx);
        }
    } else if (out.x < in.x && out.x <= box->minx) {
        if (out.y >= box->maxy) {
            x_at(box->maxy);
            if (p.x < box->minx)
                y_at(box->minx);
        } else if (out.y <= box->miny) {
            x_at(box->miny);
            if (p.x < box->minx)
                y_at(box->minx);
        } else {
            y_at(box->minx);
        }
    } else {
        x_at(out.y > in.y ? box->maxy : box->miny);
    }
    *at = p;
}

int geo_clip_segment(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                     std::int32_t y1, const Box* box, DbPoint* first,
                     DbPoint* second)
{
    DbPoint p0 = geo_clip_pt(x0, y0), p1 = geo_clip_pt(x1, y1);
    bool in0 = geo_point_in_box(x0, y0, box), in1 = geo_point_in_box(x1, y1, box);
    if (in0) {
        *first = p0;
        if (in1)
            *second = p1;
        else
            geo_clip_exit_point(p0, p1, box, second);
        return 1;
    }
    if (in1) {
        *second = p1;
        geo_clip_exit_point(p1, p0, box, first);
        return 1;
    }
    if (x0 == x1) {
        if (!(box->minx < x0 && x0 < box->maxx) ||
            !(std::min(y0, y1) < box->miny && std::max(y0, y1) > box->maxy))
            return 0;
        *first = geo_clip_pt(x0, y0 > y1 ? box->maxy : box->miny);
        *second = geo_clip_pt(x0, y0 > y1 ? box->miny : box->maxy);
        return 1;
    }
    if (y0 == y1) {
        if (!(box->miny < y0 && y0 < box->maxy) ||
            !(std::min(x0, x1) < box->minx && std::max(x0, x1) > box->maxx))
            return 0;
        *first = geo_clip_pt(x0 > x1 ? box->maxx : box->minx, y0);
        *second = geo_clip_pt(x0 > x1 ? box->minx : box->maxx, y0);
        return 1;
    }
    DbPoint a, b;
    int n = geo_segment_box_crossings(x0, y0, x1, y1, box, &a, &b);
    if (n == 0)
        return 0;
    if (n == 1)
        b = a;
    else if (!geo_same_order(x0, y0, x1, y1, a.x, a.y, b.x, b.y))
        std::swap(a, b);
    *first = a;
    *second = b;
    return 1;
}

namespace {

struct CVertex {
    DbPoint p;
    int type;
};

ListHead* to_list(const std::vector<CVertex>& v)
{
    ListHead* list = vtx_list_new();
    for (const CVertex& c : v)
        vtx_append(list, c.p.x, c.p.y, c.type);
    return list;
}

int classify(DbPoint p, const Box* box)
{
    if (geo_point_on_box_edge(p.x, p.y, box))
        return kBoundary;
    return geo_point_in_box(p.x, p.y, box) ? kInside : kOutside;
}

DbPoint geo_clip_clamp(DbPoint p, const Box* box)
{
    return geo_clip_pt(std::clamp(p.x, box->minx, box->maxx), std::clamp(p.y, box->miny, box->maxy));
}

// All three on one edge line of the box and on one straight line: the
// middle one adds nothing to the outline.
bool geo_clip_redundant(DbPoint a, DbPoint b, DbPoint c, const Box* box)
{
    for (std::int32_t x : {box->minx, box->maxx})
        if (a.x == x && b.x == x && c.x == x)
            return true;
    for (std::int32_t y : {box->miny, box->maxy})
        if (a.y == y && b.y == y && c.y == y)
            return true;
    return false;
}

// The segment a-b cut where it crosses the box's four edge lines; each piece
// then lies in one of the nine regions round the box, where moving a point
// onto the box (clamping) is affine, so the clamped pieces are straight.
void geo_clip_edge(DbPoint a, DbPoint b, const Box* box, std::vector<DbPoint>& out)
{
    struct Cut {
        double t;
        DbPoint p;
    };
    Cut cuts[4];
    int n = 0;
    const double ax = a.x, ay = a.y, bx = b.x, by = b.y;
    for (std::int32_t x : {box->minx, box->maxx})
        if ((a.x < x && x < b.x) || (b.x < x && x < a.x)) {
            DbPoint p = geo_clip_pt(x, 0);
            geo_line_y_at_x(a.x, a.y, b.x, b.y, &p);
            cuts[n++] = Cut{(x - ax) / (bx - ax), p};
        }
    for (std::int32_t y : {box->miny, box->maxy})
        if ((a.y < y && y < b.y) || (b.y < y && y < a.y)) {
            DbPoint p = geo_clip_pt(0, y);
            geo_line_x_at_y(a.x, a.y, b.x, b.y, &p);
            cuts[n++] = Cut{(y - ay) / (by - ay), p};
        }
    std::sort(cuts, cuts + n, [](const Cut& l, const Cut& r) { return l.t < r.t; });
    for (int k = 0; k < n; ++k)
        out.push_back(geo_clip_clamp(cuts[k].p, box));
    out.push_back(geo_clip_clamp(b, box));
}

}  // namespace

// Every point of the outline is moved onto the box along the shortest way
// (its coordinates clamped), the outline first cut where it crosses the
// box's edge lines. Moving a point outside the box onto its boundary never
// passes through the box's inside, so every point inside keeps its winding
// number: the filled area inside the box is exactly the polygon's, however
// the outline wanders round it. Runs along one edge line then fold into
// their ends.
ListHead* geo_clip_polygon(const ListHead* list, const Box* box)
{
    if (!list || list->count < 2 || !box)
        return nullptr;
    std::vector<DbPoint> in;
    for (auto* n = static_cast<VertexNode*>(list->first); n; n = vtx_next(n))
        in.push_back(geo_clip_pt(n->x, n->y));
    const bool closed = same(in.front(), in.back());
    if (!closed)
        in.push_back(in.front());  // the fill closes the ring: clip that edge too

    std::vector<DbPoint> moved{geo_clip_clamp(in.front(), box)};
    for (std::size_t k = 0; k + 1 < in.size(); ++k)
        geo_clip_edge(in[k], in[k + 1], box, moved);

    std::vector<DbPoint> ring;
    for (DbPoint p : moved) {
        if (!ring.empty() && same(ring.back(), p))
            continue;
        while (ring.size() >= 2 && geo_clip_redundant(ring[ring.size() - 2], ring.back(), p, box))
            ring.pop_back();
        if (!ring.empty() && same(ring.back(), p))
            continue;
        ring.push_back(p);
    }
    // Nothing inside: fewer than three corners, or an outline lying along
    // the box's edges that encloses no area.
    if (!ring.empty() && same(ring.front(), ring.back()))
        ring.pop_back();
    if (ring.size() < 3)
        return nullptr;
    bool all_edge = true;
    long double area2 = 0;
    for (std::size_t k = 0; k < ring.size(); ++k) {
        const DbPoint a = ring[k], b = ring[(k + 1) % ring.size()];
        area2 += (long double)a.x * b.y - (long double)b.x * a.y;
        all_edge = all_edge && classify(a, box) == kBoundary;
    }
    if (all_edge && area2 == 0)
        return nullptr;

    std::vector<CVertex> v;
    for (DbPoint p : ring)
        v.push_back({p, classify(p, box)});
    if (closed)
        v.push_back({v.front().p, v.front().type});
    return to_list(v);
}
