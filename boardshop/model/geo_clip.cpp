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
constexpr int kClose = 0;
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

// Rays from the box's centre through its corners, reaching past the outline
// on the side where it leaves the box, so that an outside run that walks
// round a corner must cross that corner's ray.
struct CornerRays {
    DbPoint centre;
    DbPoint end[4];  // by corner number
};

CornerRays geo_clip_corner_rays(const Box* box, const std::vector<CVertex>& v)
{
    CornerRays r;
    std::int32_t hw = (box->maxx - box->minx) / 2, hh = (box->maxy - box->miny) / 2;
    r.centre = geo_clip_pt(box->minx + hw, box->miny + hh);
    for (int k = 0; k < 4; ++k)
        r.end[k] = geo_box_corner(box, k);
    if (hw == 0)
        return r;
    std::int32_t least = box->minx, most = box->maxx;
    for (const CVertex& c : v) {
        least = std::min(least, c.p.x);
        most = std::max(most, c.p.x);
    }
    auto rise = [&](std::int32_t x) {
        return geo::trunc32(std::abs(double(r.centre.x) - x) * hh / hw);
    };
    if (least < box->minx) {
        std::int32_t dy = rise(least);
        r.end[0] = geo_clip_pt(least, geo::trunc32(double(r.centre.y) - dy));
        r.end[1] = geo_clip_pt(least, geo::trunc32(double(r.centre.y) + dy));
    }
    if (most > box->maxx) {
        std::int32_t dy = rise(most);
        r.end[3] = geo_clip_pt(most, geo::trunc32(double(r.centre.y) - dy));
        r.end[2] = geo_clip_pt(most, geo::trunc32(double(r.centre.y) + dy));
    }
    return r;
}

// Side of p against the ray's line: points on the line count with the
// positive side, so that a vertex lying on a ray is crossed once, by the
// segment that leaves the ray's side, and a run that touches a ray and turns
// back does not cross it.
bool ray_side(DbPoint p, DbPoint c, DbPoint e)
{
    long long cross = ((long long)e.x - c.x) * ((long long)p.y - c.y) - ((long long)e.y - c.y) * ((long long)p.x - c.x);
    return cross >= 0;
}

bool crosses_ray(DbPoint a, DbPoint b, const CornerRays& r, int corner)
{
    DbPoint c = r.centre, e = r.end[corner];
    if (ray_side(a, c, e) == ray_side(b, c, e))
        return false;
    // Where the segment meets the ray's line, as a fraction of the ray.
    double sx = double(b.x) - a.x, sy = double(b.y) - a.y;
    double rx = double(e.x) - c.x, ry = double(e.y) - c.y;
    double den = sx * ry - sy * rx;
    if (den == 0.0)
        return false;
    double t = (sx * (double(a.y) - c.y) - sy * (double(a.x) - c.x)) / den;
    return t >= 0.0 && t <= 1.0;
}

// Appends the corners one segment walks past, in the order passed; two equal
// corners in a row cancel (the run went out past a ray and came back).
void add_segment_corners(DbPoint a, DbPoint b, const CornerRays& r, std::vector<int>& corners)
{
    int hit[4], n = 0;
    for (int k = 0; k < 4; ++k)
        if (crosses_ray(a, b, r, k))
            hit[n++] = k;
    bool down = b.y < a.y, left = b.x < a.x;
    if (n == 2) {
        int lo = hit[0], hi = hit[1];
        if (lo == 0 && hi == 1 && down)
            std::swap(hit[0], hit[1]);
        else if (lo == 0 && hi == 3 && left)
            std::swap(hit[0], hit[1]);
        else if (lo == 1 && hi == 2 && left)
            std::swap(hit[0], hit[1]);
        else if (lo == 2 && hi == 3 && !down)
            std::swap(hit[0], hit[1]);
    }
    for (int k = 0; k < n && k < 2; ++k) {
        if (!corners.empty() && corners.back() == hit[k])
            corners.pop_back();
        else
            corners.push_back(hit[k]);
    }
}

// The corners walked past by the segments of a run of points.
std::vector<int> run_corners(const std::vector<DbPoint>& run, const CornerRays& r)
{
    std::vector<int> corners;
    for (std::size_t k = 0; k + 1 < run.size(); ++k)
        add_segment_corners(run[k], run[k + 1], r, corners);
    return corners;
}

// The next run of outside vertices from index `from`: [begin, end).
bool geo_clip_next_outside_run(const std::vector<CVertex>& v, std::size_t from, std::size_t* begin, std::size_t* end)
{
    std::size_t i = from;
    while (i < v.size() && v[i].type != kOutside)
        ++i;
    if (i == v.size())
        return false;
    std::size_t j = i;
    while (j < v.size() && v[j].type == kOutside)
        ++j;
    *begin = i;
    *end = j;
    return true;
}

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

// Both on one edge line of the box: the segment runs along its edge.
bool along_edge(DbPoint a, DbPoint b, const Box* box)
{
    return (a.x == b.x && (a.x == box->minx || a.x == box->maxx)) ||
           (a.y == b.y && (a.y == box->miny || a.y == box->maxy));
}

}  // namespace

ListHead* geo_clip_polygon(const ListHead* list, const Box* box)
{
    if (!list || list->count < 2)
        return nullptr;
    std::vector<DbPoint> in;
    for (auto* n = static_cast<VertexNode*>(list->first); n; n = vtx_next(n))
        in.push_back(geo_clip_pt(n->x, n->y));
    const bool closed = same(in.front(), in.back());

    // 1. Classify, with crossings where the outline enters or leaves.
    std::vector<CVertex> v;
    bool reaches = false, leaves = false;
    for (std::size_t k = 0; k < in.size(); ++k) {
        DbPoint cur = in[k];
        int type = classify(cur, box);
        if (k > 0) {
            DbPoint prev = in[k - 1];
            int prev_type = classify(prev, box);
            DbPoint a, b;
            if (prev_type == kOutside && type == kInside) {
                geo_clip_segment(prev.x, prev.y, cur.x, cur.y, box, &a, &b);
                v.push_back({a, kBoundary});
            } else if (prev_type == kInside && type == kOutside) {
                geo_clip_segment(prev.x, prev.y, cur.x, cur.y, box, &a, &b);
                v.push_back({b, kBoundary});
            } else if (prev_type == kOutside && type == kOutside) {
                if (geo_clip_segment(prev.x, prev.y, cur.x, cur.y, box, &a, &b)) {
                    v.push_back({a, kBoundary});
                    if (!same(a, b))
                        v.push_back({b, kBoundary});
                    reaches = true;
                }
            } else if (prev_type == kBoundary && type == kBoundary) {
                if (!along_edge(prev, cur, box))
                    reaches = true;
            } else if (prev_type == kBoundary && type == kOutside) {
                // From the boundary across the inside and out elsewhere.
                geo_clip_exit_point(prev, cur, box, &b);
                if (!same(b, prev)) {
                    v.push_back({b, kBoundary});
                    reaches = true;
                }
            } else if (prev_type == kOutside && type == kBoundary) {
                geo_clip_exit_point(cur, prev, box, &a);
                if (!same(a, cur)) {
                    v.push_back({a, kBoundary});
                    reaches = true;
                }
            }
        }
        v.push_back({cur, type});
        if (type == kInside)
            reaches = true;
        else if (type == kOutside)
            leaves = true;
    }

    // 2. Never inside: the box itself when the outline surrounds it.
    if (!reaches) {
        if (closed && poly_box_inside_outline(box->minx, box->maxy, box->maxx, box->miny, list)) {
            std::vector<CVertex> ring;
            for (int k : {0, 1, 2, 3, 0})
                ring.push_back({geo_box_corner(box, k), kBoundary});
            return to_list(ring);
        }
        return nullptr;
    }

    // 3. Each outside run becomes the corners it walks past.
    if (leaves) {
        CornerRays rays = geo_clip_corner_rays(box, v);
        std::vector<CVertex> out;
        std::vector<int> tail_corners;
        std::size_t pos = 0, begin, end;
        while (geo_clip_next_outside_run(v, pos, &begin, &end)) {
            out.insert(out.end(), v.begin() + pos, v.begin() + begin);
            bool head = begin == 0, tail = end == v.size();
            if (closed && tail && !head) {
                // Through the end and on from the first vertex to the first
                // vertex that is not outside.
                std::vector<DbPoint> run{v[begin - 1].p};
                for (std::size_t k = begin; k < end; ++k)
                    run.push_back(v[k].p);
                std::size_t h = 0;
                while (h < v.size() && v[h].type == kOutside)
                    ++h;
                for (std::size_t k = 1; k <= h && k < v.size(); ++k)
                    run.push_back(v[k].p);
                tail_corners = run_corners(run, rays);
            } else if (!head && !tail) {
                std::vector<DbPoint> run;
                for (std::size_t k = begin - 1; k <= end; ++k)
                    run.push_back(v[k].p);
                for (int c : run_corners(run, rays))
                    out.push_back({geo_box_corner(box, c), kBoundary});
            }
            // Outside vertices themselves go (a leading or trailing run of an
            // open outline is simply dropped).
            pos = end;
        }
        out.insert(out.end(), v.begin() + pos, v.end());
        for (int c : tail_corners)
            out.push_back({geo_box_corner(box, c), kBoundary});
        v.swap(out);
    }

    // 4. Fewer than two vertices left: nothing.
    if (v.size() < 2)
        return nullptr;

    // 5. A closed outline stays closed.
    if (closed && !same(v.back().p, v.front().p))
        v.push_back({v.front().p, kClose});
    return to_list(v);
}
