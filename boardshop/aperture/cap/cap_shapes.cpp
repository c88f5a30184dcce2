// Standard pad shapes as drawn Items: the four appenders every custom
// aperture's geometry goes through, and the shape builders over them
// (oblong and rounded outlines, ellipse, target, triangle, octagon, ring
// with cross, thermal ring sectors). Database units; shapes lie about the
// centre given (the origin for CAP geometry). Builders answer 0 when done,
// 2 when memory ran out, unless said otherwise.
#include <cmath>

#include "aperture/aperture.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/poly.h"
#include "tools/tools.h"

namespace {

// Arcs become points this many degrees apart.
constexpr double kShpArcStep = 10.0;
// Octagon corner cut: 1 - 1/sqrt(2) of the across-flats size.
constexpr double kShpOctCut = 0.29289321881346064;

// The fixed attributes of an appended Item on the current drawing layer.
DrawAttr shp_attr(AppState* state, int flags, std::int32_t width)
{
    DrawAttr attr{};
    attr.layer = state && state->attr ? state->attr->layer : nullptr;
    attr.dcode = 0;
    attr.flags = flags;
    attr.width = width;
    return attr;
}

int shp_end_flags(int base, int clear, int round_ends)
{
    return base | (clear ? 0x02 : 0) | (round_ends ? 0x80 : 0);
}

// Appends the arc from s to e about c, counter-clockwise (ccw) or clockwise.
bool shp_arc_points(ListHead* list, DbPoint s, DbPoint e, DbPoint c, bool ccw)
{
    return sel_arc_to_points(s.x, s.y, e.x, e.y, c.x, c.y, ccw ? kShpArcStep : -kShpArcStep, 0, list, 0) != nullptr;
}

DbPoint shp_pt(std::int64_t x, std::int64_t y)
{
    return DbPoint{std::int32_t(x), std::int32_t(y)};
}

// The point turned a quarter turn counter-clockwise k times.
DbPoint shp_quarter(DbPoint p, int k)
{
    for (int i = 0; i < (k & 3); ++i)
        p = DbPoint{-p.y, p.x};
    return p;
}

int shp_close(ListHead* list)
{
    VertexNode* first = vtx_first(list);
    if (!first)
        return 0;
    std::int32_t x = 0, y = 0;
    int type = 0;
    vtx_get(first, &x, &y, &type);
    vtx_append(list, x, y, 0);
    return 1;
}

// A two-point vertex list; a zero-length line keeps both ends.
ListHead* shp_two_points(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
{
    ListHead* v = vtx_list_new();
    if (!v)
        return nullptr;
    vtx_append(v, x0, y0, 0);
    if (VertexNode* end = vtx_append(v, x1, y1, 1))
        end->type = 0;
    return v;
}

// A closed polygon from a list, added dark; 2 when no list.
int shp_add_outline(AppState* state, ListHead* list, ListHead* outline)
{
    if (!outline)
        return 2;
    return geo_add_polygon(state, list, 0, outline) ? 0 : 2;
}

// Four sectors with the corner points of the first one (P0 inner start, P1
// outer start, P2 outer end, P3 inner end) turned by quarter turns.
int shp_add_sectors(AppState* state, ListHead* list, const DbPoint first[4], const int* quarters, int count,
                    std::int32_t cx, std::int32_t cy)
{
    for (int i = 0; i < count; ++i) {
        DbPoint p[4];
        for (int k = 0; k < 4; ++k)
            p[k] = shp_quarter(first[k], quarters[i]);
        ListHead* ring = shp_ring_sector(p, cx, cy);
        if (!ring || !geo_add_polygon(state, list, 0, ring))
            return 2;
    }
    return 0;
}

// The sector between the diagonal gaps about the +x axis.
void shp_diag_corners(std::int32_t outer, std::int32_t gap, std::int32_t third, DbPoint out[4])
{
    DbPoint p1{}, p2{}, p3{}, p4{};
    geo_thermal_gap_points_45(third, outer, gap, &p1, &p2, &p3, &p4);
    // p1 and p2 edge the gap at 45 degrees on the side of the +x axis; their
    // mirror images edge the gap at -45 degrees
    out[0] = DbPoint{p1.x, -p1.y};
    out[1] = DbPoint{p2.x, -p2.y};
    out[2] = p2;
    out[3] = p1;
}

// The quadrant sector between the gaps on the +x and +y axes.
void shp_axis_corners(std::int32_t outer, std::int32_t gap, std::int32_t third, DbPoint out[4])
{
    DbPoint p1{}, p2{}, p3{}, p4{};
    geo_thermal_gap_points(third, outer, gap, &p1, &p2, &p3, &p4);
    // p3 and p4 edge the +x gap from above; p1 and p2 turned a quarter edge
    // the +y gap from the right
    out[0] = p3;
    out[1] = p4;
    out[2] = shp_quarter(p2, 1);
    out[3] = shp_quarter(p1, 1);
}

}  // namespace

// ---- appenders ----

Item* geo_add_polygon(AppState* state, ListHead* list, int clear, ListHead* vertices)
{
    DrawAttr attr = shp_attr(state, clear ? 3 : 1, 0);
    return itm_add_poly(state, list, vertices, &attr, 1, 0, nullptr, 0);
}

Item* geo_add_circle(AppState* state, ListHead* list, int clear, std::int32_t radius, std::int32_t, std::int32_t,
                     std::int32_t cx, std::int32_t cy)
{
    DrawAttr attr = shp_attr(state, clear ? 3 : 1, 0);
    return itm_add_circle(state, list, cx, cy, radius, &attr, nullptr, 0);
}

Item* geo_add_line(AppState* state, ListHead* list, int clear, ListHead* vertices, std::int32_t width,
                   int round_ends)
{
    DrawAttr attr = shp_attr(state, shp_end_flags(1, clear, round_ends), width);
    return itm_add_line(state, list, vertices, &attr, nullptr, 0);
}

Item* geo_add_arc(AppState* state, ListHead* list, int clear, int round_ends, std::int32_t width,
                  std::int32_t radius, std::int32_t cx, std::int32_t cy, std::int32_t sx, std::int32_t sy,
                  std::int32_t ex, std::int32_t ey)
{
    DrawAttr attr = shp_attr(state, shp_end_flags(0, clear, round_ends), width);
    return itm_add_arc(state, list, cx, cy, radius, sx, sy, ex, ey, &attr, nullptr, 0);
}

// ---- builders ----

ListHead* shp_oblong_outline(std::int32_t w, std::int32_t h, std::int32_t cx, std::int32_t cy)
{
    ListHead* list = vtx_list_new();
    if (!list)
        return nullptr;
    bool made;
    if (w <= h) {
        std::int32_t r = w / 2, off = h / 2 - w / 2;
        DbPoint top{cx, cy + off}, bottom{cx, cy - off};
        made = shp_arc_points(list, shp_pt(cx + r, top.y), shp_pt(cx - r, top.y), top, true) &&
               shp_arc_points(list, shp_pt(cx - r, bottom.y), shp_pt(cx + r, bottom.y), bottom, true);
    } else {
        std::int32_t r = h / 2, off = w / 2 - h / 2;
        DbPoint left{cx - off, cy}, right{cx + off, cy};
        made = shp_arc_points(list, shp_pt(left.x, cy + r), shp_pt(left.x, cy - r), left, true) &&
               shp_arc_points(list, shp_pt(right.x, cy - r), shp_pt(right.x, cy + r), right, true);
    }
    if (!made) {
        vtx_list_free(list, 1);
        return nullptr;
    }
    shp_close(list);
    return list;
}

int shp_add_ellipse(AppState* state, ListHead* list, std::int32_t w, std::int32_t h)
{
    if (w == 0 || h == 0)
        return 1;
    ListHead* outline = vtx_list_new();
    if (!outline)
        return 2;
    for (int a = 0; a < 360; a += 10) {
        double rad = a * M_PI / 180.0;
        vtx_append_merge_collinear(outline, std::int32_t(w / 2.0 * std::cos(rad)),
                                   std::int32_t(h / 2.0 * std::sin(rad)), 0);
    }
    shp_close(outline);
    return shp_add_outline(state, list, outline);
}

int shp_add_rounded_rect(AppState* state, ListHead* list, std::int32_t w, std::int32_t h, std::int32_t r)
{
    std::int32_t ax = w / 2 - r, ay = h / 2 - r;
    if (ax < 1 || ay < 1)
        // corners that meet leave the oblong (a circle when square), not
        // nothing: the pad must not vanish
        return shp_add_outline(state, list, shp_oblong_outline(w, h, 0, 0));
    ListHead* outline = vtx_list_new();
    if (!outline)
        return 2;
    if (r < 1) {
        vtx_append(outline, w / 2, h / 2, 0);
        vtx_append(outline, -(w / 2), h / 2, 0);
        vtx_append(outline, -(w / 2), -(h / 2), 0);
        vtx_append(outline, w / 2, -(h / 2), 0);
    } else {
        // corner centres counter-clockwise from the upper right
        const DbPoint centres[4] = {{ax, ay}, {-ax, ay}, {-ax, -ay}, {ax, -ay}};
        for (int k = 0; k < 4; ++k) {
            DbPoint c = centres[k];
            DbPoint s = shp_quarter(DbPoint{r, 0}, k), e = shp_quarter(DbPoint{r, 0}, k + 1);
            if (!shp_arc_points(outline, shp_pt(c.x + s.x, c.y + s.y), shp_pt(c.x + e.x, c.y + e.y), c, true)) {
                vtx_list_free(outline, 1);
                return 2;
            }
        }
    }
    shp_close(outline);
    return shp_add_outline(state, list, outline);
}

int shp_add_oblong(AppState* state, ListHead* list, std::int32_t w, std::int32_t h, std::int32_t cx, std::int32_t cy)
{
    ListHead* v = w <= h ? shp_two_points(cx, cy + w / 2 - h / 2, cx, cy + h / 2 - w / 2)
                         : shp_two_points(cx + h / 2 - w / 2, cy, cx + w / 2 - h / 2, cy);
    if (!v)
        return 2;
    return geo_add_line(state, list, 0, v, w <= h ? w : h, 1) ? 0 : 2;
}

int shp_add_rect_line(AppState* state, ListHead* list, std::int32_t w, std::int32_t h, std::int32_t cx,
                      std::int32_t cy)
{
    ListHead* v = w <= h ? shp_two_points(cx, cy - h / 2, cx, cy - h / 2 + h)
                         : shp_two_points(cx - w / 2, cy, cx - w / 2 + w, cy);
    if (!v)
        return 2;
    return geo_add_line(state, list, 0, v, w <= h ? w : h, 0) ? 0 : 2;
}

int shp_add_target(AppState* state, ListHead* list, std::int32_t r, std::int32_t cx, std::int32_t cy,
                   std::int32_t t)
{
    int result = 0;
    geo_add_arc(state, list, 0, 1, t, r, cx, cy, cx - r, cy, cx + r, cy);
    geo_add_arc(state, list, 0, 1, t, r, cx, cy, cx + r, cy, cx - r, cy);
    const DbPoint ends[2][2] = {{{cx - r, cy}, {cx + r, cy}}, {{cx, cy - r}, {cx, cy + r}}};
    for (const auto& e : ends) {
        ListHead* v = shp_two_points(e[0].x, e[0].y, e[1].x, e[1].y);
        if (!v || !geo_add_line(state, list, 0, v, t, 1))
            result = 2;
    }
    return result;
}

int shp_add_triangle(AppState* state, ListHead* list, std::int32_t l, std::int32_t b)
{
    if (l < 1 || b < 1)
        return 1;
    ListHead* v = vtx_list_new();
    if (!v)
        return 2;
    vtx_append(v, 0, 0, 0);
    vtx_append(v, l, b / 2, 0);
    vtx_append(v, l, -(b / 2), 0);
    shp_close(v);
    return shp_add_outline(state, list, v);
}

int shp_octagon_outline(std::int32_t d, std::int32_t cx, std::int32_t cy, ListHead* list)
{
    std::int32_t h = d / 2;
    std::int32_t c = h - std::int32_t(d * kShpOctCut);
    const DbPoint pts[8] = {{cx + h, cy + c}, {cx + c, cy + h}, {cx - c, cy + h}, {cx - h, cy + c},
                            {cx - h, cy - c}, {cx - c, cy - h}, {cx + c, cy - h}, {cx + h, cy - c}};
    for (const DbPoint& p : pts)
        vtx_append(list, p.x, p.y, 0);
    return poly_close_vertices(list);
}

int shp_add_ring_cross(AppState* state, ListHead* list, std::int32_t d, std::int32_t cx, std::int32_t cy)
{
    std::int32_t s = d / 12, len = d / 2 - s / 2;
    if (!geo_add_circle(state, list, 0, d / 4, 0, 0, cx, cy) || !geo_add_circle(state, list, 1, d / 6, 0, 0, cx, cy))
        return 2;
    const DbPoint ends[2][2] = {{{cx, cy + len}, {cx, cy - len}}, {{cx + len, cy}, {cx - len, cy}}};
    for (const auto& e : ends) {
        ListHead* v = shp_two_points(e[0].x, e[0].y, e[1].x, e[1].y);
        if (!v || !geo_add_line(state, list, 0, v, s, 1))
            return 2;
    }
    return 0;
}

ListHead* shp_ring_sector(const DbPoint corners[4], std::int32_t cx, std::int32_t cy)
{
    ListHead* list = vtx_list_new();
    if (!list)
        return nullptr;
    DbPoint c{cx, cy};
    auto at = [&](int i) { return shp_pt(std::int64_t(cx) + corners[i].x, std::int64_t(cy) + corners[i].y); };
    if (!shp_arc_points(list, at(1), at(2), c, true) || !shp_arc_points(list, at(3), at(0), c, false)) {
        vtx_list_free(list, 1);
        return nullptr;
    }
    shp_close(list);
    return list;
}

int shp_add_thermal_diag(AppState* state, ListHead* list, std::int32_t outer, std::int32_t gap, std::int32_t third,
                         std::int32_t cx, std::int32_t cy)
{
    DbPoint first[4];
    shp_diag_corners(outer, gap, third, first);
    // about +y, -y, +x and -x
    const int quarters[4] = {1, 3, 0, 2};
    return shp_add_sectors(state, list, first, quarters, 4, cx, cy);
}

int shp_add_thermal_axis(AppState* state, ListHead* list, std::int32_t outer, std::int32_t gap, std::int32_t third,
                         std::int32_t cx, std::int32_t cy)
{
    DbPoint first[4];
    shp_axis_corners(outer, gap, third, first);
    const int quarters[4] = {0, 1, 2, 3};
    return shp_add_sectors(state, list, first, quarters, 4, cx, cy);
}

int shp_add_butterfly_13(AppState* state, ListHead* list, std::int32_t outer, std::int32_t gap, std::int32_t third,
                         std::int32_t cx, std::int32_t cy)
{
    DbPoint first[4];
    shp_axis_corners(outer, gap, third, first);
    const int quarters[2] = {0, 2};
    return shp_add_sectors(state, list, first, quarters, 2, cx, cy);
}

int shp_add_butterfly_24(AppState* state, ListHead* list, std::int32_t outer, std::int32_t gap, std::int32_t third,
                         std::int32_t cx, std::int32_t cy)
{
    DbPoint first[4];
    shp_axis_corners(outer, gap, third, first);
    const int quarters[2] = {1, 3};
    return shp_add_sectors(state, list, first, quarters, 2, cx, cy);
}

int shp_add_thermal_ring(AppState* state, ListHead* list, std::int32_t outer, std::int32_t gap, std::int32_t cx,
                         std::int32_t cy)
{
    return shp_add_thermal_diag(state, list, outer, gap, (outer - gap) / 2, cx, cy);
}

int cap_add_thermal(AppState* state, ListHead* items, std::int32_t outer, std::int32_t inner, std::int32_t gap,
                    std::int32_t cx, std::int32_t cy)
{
    return shp_add_thermal_diag(state, items, outer, gap, inner, cx, cy);
}
