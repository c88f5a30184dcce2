// The geometry of the mill-path checks: imploded arcs, the crossing points of
// two segments of a location list (the shared end of neighbouring segments
// not counted), a path's self-crossings and the first later segment that
// crosses a given one. A segment starts at each real location (not a tab or
// perforation hole) and ends at the next real one.
#include "nced/nced.h"

#include <cmath>
#include <cstdlib>

#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "model/angle_norm.h"

namespace {

// computed crossings are truncated to whole units: a point this close to a
// shared end is that end
constexpr std::int32_t kMillckEndSnap = 1;

// One drawn segment in both views. The s and e points follow the path, while geom runs
// counter-clockwise, so for a clockwise arc geom starts where the path ends. Code that needs the
// travel direction must not take it from geom.
struct MillckSeg {
    NcLoc* loc;    // start location
    NcLoc* end;    // next real location
    DbPoint s, e;  // as drawn
    bool arc;
    ArcGeom geom;  // counter-clockwise from geom.s to geom.e
};

// Answers false and leaves out untouched for null, for a hole (kind 3 or 8) and for the last real
// location, which starts no segment.
bool millck_seg(NcLoc* loc, MillckSeg* out)
{
    if (!loc || loc->kind == 3 || loc->kind == 8)
        return false;
    NcLoc* end = nc_loc_next_real(loc);
    if (!end)
        return false;
    out->loc = loc;
    out->end = end;
    nc_loc_pos(loc, &out->s);
    nc_loc_pos(end, &out->e);
    out->arc = false;
    DbPoint s{}, e{}, c{};
    // If the arc's points can't be had, arc stays false and the segment is handled as the straight
    // line from s to e.
    if (nc_loc_is_arc(loc) && nc_arc_points(loc, &s, &e, &c)) {
        out->arc = true;
        out->geom = ArcGeom{c.x, c.y, s.x, s.y, e.x, e.y};
    }
    return true;
}

// Solves a.s + t*r = b.s + u*s for the two fractions. For a from (0,0) to (10,0) and b from (4,-2)
// to (4,6), d is 80, t is 0.4 and u is 0.25, which gives (4,0). The differences are taken in
// double so that large coordinates can't overflow an integer.
int millck_line_line(const MillckSeg& a, const MillckSeg& b, DbPoint* p)
{
    const double rx = double(a.e.x) - a.s.x, ry = double(a.e.y) - a.s.y;
    const double sx = double(b.e.x) - b.s.x, sy = double(b.e.y) - b.s.y;
    const double d = rx * sy - ry * sx;
    if (d == 0.0)
        return 0;  // parallel or overlapping: no single crossing
    const double qx = double(b.s.x) - a.s.x, qy = double(b.s.y) - a.s.y;
    const double t = (qx * sy - qy * sx) / d;
    const double u = (qx * ry - qy * rx) / d;
    // Both ends count, so segments that merely touch are reported too; millck_crossings relies on
    // this when it discounts a shared end.
    if (t < 0.0 || t > 1.0 || u < 0.0 || u > 1.0)
        return 0;
    p->x = std::int32_t(std::lround(a.s.x + t * rx));
    p->y = std::int32_t(std::lround(a.s.y + t * ry));
    return 1;
}

int millck_points(const MillckSeg& a, const MillckSeg& b, DbPoint* p)
{
    int n = 0;
    if (!a.arc && !b.arc)
        n = millck_line_line(a, b, p);
    else if (!a.arc)
        n = geo_segment_arc_intersect(a.s.x, a.s.y, a.e.x, a.e.y, &b.geom, &p[0], &p[1]);
    else if (!b.arc)
        n = geo_segment_arc_intersect(b.s.x, b.s.y, b.e.x, b.e.y, &a.geom, &p[0], &p[1]);
    else
        n = geo_arc_arc_intersect(&a.geom, &b.geom, &p[0], &p[1]);
    // Callers hold two points, so the count is kept within 0 to 2, and a negative result counts as
    // no crossing.
    return n < 0 ? 0 : n > 2 ? 2 : n;
}

bool millck_same(DbPoint p, DbPoint q)
{
    // The tolerance applies to each axis: (100,200) and (101,199) are the same point, (100,200)
    // and (102,200) are not.
    return std::abs(p.x - q.x) <= kMillckEndSnap && std::abs(p.y - q.y) <= kMillckEndSnap;
}

// The crossing points of a and b without the end they share.
int millck_crossings(ListHead* list, const MillckSeg& a, const MillckSeg& b, DbPoint* p)
{
    int n = millck_points(a, b, p);
    bool shares = false;
    DbPoint shared{};
    // Neighbours are recognised by the location record they share, not by position, so another
    // segment passing through the same point keeps its crossing.
    if (a.end == b.loc) {
        shares = true;
        shared = b.s;
    } else if (b.end == a.loc) {
        shares = true;
        shared = a.s;
    } else if (list && list->first) {
        // the closing segment of a closed path ends where the first begins
        auto* first = static_cast<NcLoc*>(list->first);
        auto* last = static_cast<NcLoc*>(list->last);
        // Here the start and end are two records at one place, so the record test above can't see
        // that they join.
        if (a.loc == first && b.end == last && millck_same(b.e, a.s)) {
            shares = true;
            shared = a.s;
        } else if (b.loc == first && a.end == last && millck_same(a.e, b.s)) {
            shares = true;
            shared = b.s;
        }
    }
    if (!shares)
        return n;
    // Segments that share an end meet there anyway, so a lone crossing is taken to be that end.
    if (n < 2)
        return 0;
    if (millck_same(p[1], shared))
        return 1;
    // The remaining crossing moves to slot 0, because callers read only the first n points.
    if (millck_same(p[0], shared)) {
        p[0] = p[1];
        return 1;
    }
    return 2;
}

int millck_pair(ListHead* list, NcLoc* a, NcLoc* b, ListHead* vertices)
{
    MillckSeg sa{}, sb{};
    if (!millck_seg(a, &sa) || !millck_seg(b, &sb))
        return 0;
    DbPoint p[2]{};
    const int n = millck_crossings(list, sa, sb, p);
    // Without a vertices list the crossings are only counted.
    for (int i = 0; vertices && i < n; ++i)
        vtx_append(vertices, p[i].x, p[i].y, 0);
    return n;
}

}  // namespace

int nced_arc_implodes(NcLoc* arc, int side, std::int32_t offset)
{
    NcArcData* a = arc && nc_loc_is_arc(arc) ? nc_arc_data(arc) : nullptr;
    if (!a)
        return 0;
    // The inner side is the one towards the arc's centre: side 1 for direction 0, side 2 for
    // direction 1. Only there does an offset shrink the radius, so with radius 500 an offset of
    // 500 or -500 implodes the arc and 499 does not.
    const bool inner = (side == 1 && a->direction == 0) || (side == 2 && a->direction == 1);
    return inner && a->radius <= std::abs(offset) ? 1 : 0;
}

int nced_segment_crossings(ListHead* list, NcLoc* a, NcLoc* b, ListHead* vertices)
{
    return millck_pair(list, a, b, vertices);
}

int nced_path_self_crossings(ListHead* list, ListHead* vertices)
{
    if (!list || list->count < 4)
        return 0;
    auto* first = static_cast<NcLoc*>(list->first);
    NcLoc* closing = nc_loc_prev_real(static_cast<NcLoc*>(list->last));
    int n = 0;
    // With real locations A to E, the pairs tested are AB-BC, DE-BC, BC-CD, AB-CD and DE-CD. The
    // inner loop starts after m, so no middle pair is counted twice.
    for (NcLoc* m = nc_loc_next_real(first); m && m != closing; m = nc_loc_next_real(m)) {
        n += millck_pair(list, first, m, vertices);
        // Holes also add to the list's count, so a list of four may have few real locations; if
        // closing were the first segment, its pairs would be counted again.
        if (closing && closing != first)
            n += millck_pair(list, closing, m, vertices);
        for (NcLoc* k = nc_loc_next_real(m); k && k != closing; k = nc_loc_next_real(k))
            n += millck_pair(list, m, k, vertices);
    }
    return n;
}

int nced_path_first_crossing(ListHead* list, NcLoc* a, NcLoc** segment, DbPoint* point)
{
    MillckSeg sa{};
    if (!millck_seg(a, &sa))
        return 0;
    // The search goes forward from a's end and doesn't wrap round. "First" means list order of the
    // segments, not distance along a.
    for (NcLoc* b = sa.end; b; b = nc_loc_next_real(b)) {
        MillckSeg sb{};
        if (!millck_seg(b, &sb))
            break;
        DbPoint p[2]{};
        if (millck_crossings(list, sa, sb, p)) {
            if (segment)
                *segment = b;
            if (point)
                *point = p[0];
            return 1;
        }
    }
    return 0;
}

double nced_seg_length(NcLoc* loc)
{
    MillckSeg s{};
    if (!millck_seg(loc, &s))
        return 0.0;
    if (!s.arc)
        return std::hypot(double(s.e.x) - s.s.x, double(s.e.y) - s.s.y);
    const double a0 = std::atan2(double(s.geom.sy) - s.geom.cy, double(s.geom.sx) - s.geom.cx);
    const double a1 = std::atan2(double(s.geom.ey) - s.geom.cy, double(s.geom.ex) - s.geom.cx);
    double sweep = a1 - a0;
    // The raw difference can be negative: from 170 to -170 degrees it is -340, and one full turn
    // more gives the true 20.
    sweep = angle_raise_past(sweep, 2.0 * M_PI, 0.0);
    return sweep * std::hypot(double(s.geom.sx) - s.geom.cx, double(s.geom.sy) - s.geom.cy);
}

namespace {

double millck_dist(DbPoint a, DbPoint b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

// Along the segment that starts at s: from s to p, and from p to the end.
void millck_along(NcLoc* s, DbPoint p, double* before, double* after)
{
    MillckSeg seg{};
    // Zero distances make nced_tab_too_close report a hole with no segment as too close for any
    // positive length.
    if (!millck_seg(s, &seg)) {
        *before = *after = 0.0;
        return;
    }
    if (!seg.arc) {
        *before = millck_dist(seg.s, p);
        *after = millck_dist(p, seg.e);
        return;
    }
    // counter-clockwise angles from the geometry's start; a clockwise arc
    // runs from its geometry's end
    const ArcGeom& g = seg.geom;
    const double r = std::hypot(double(g.sx) - g.cx, double(g.sy) - g.cy);
    auto angle = [&](double x, double y) {
        double a = std::atan2(y - g.cy, x - g.cx) - std::atan2(double(g.sy) - g.cy, double(g.sx) - g.cx);
        a = angle_raise(a, 2.0 * M_PI, 0.0);
        return a;
    };
    // Length over radius gives the sweep back; the substitute 1.0 only prevents a division by
    // zero, as the results are multiplied by r again.
    const double sweep = nced_seg_length(s) / (r > 0.0 ? r : 1.0);
    const double at = angle(p.x, p.y);
    // With r 1000, a sweep of 90 degrees and p at 30, a counter-clockwise arc has about 524 before
    // p and 1047 after; a clockwise one has them swapped.
    const bool ccw = nc_arc_dir(s) == 0;
    *before = r * (ccw ? at : sweep - at);
    *after = r * (ccw ? sweep - at : at);
}

bool millck_at_vertex(NcLoc* tab)
{
    NcLoc* v = nc_loc_prev_real(tab);
    return v && v->x == tab->x && v->y == tab->y;
}

}  // namespace

// Answers 1 when the tab lacks room on the centre path. Unless tab or centre is null, point is
// written, even when the answer is 0, so it must not be null.
int nced_tab_too_close(NcLoc* tab, ListHead* centre, double length, double diameter, DbPoint* point)
{
    if (!tab || !centre)
        return 0;
    NcLoc* twin = nullptr;
    // The twin is the first kind 3 hole in list order nearer than diameter, not necessarily the
    // nearest one.
    for (auto* l = static_cast<NcLoc*>(centre->first); l && !twin; l = l->next)
        if (l->kind == 3 && millck_dist(DbPoint{l->x, l->y}, DbPoint{tab->x, tab->y}) < diameter)
            twin = l;
    if (!twin) {
        *point = DbPoint{tab->x, tab->y};
        return 1;
    }
    *point = DbPoint{twin->x, twin->y};
    const bool tab_vertex = millck_at_vertex(tab);
    const bool twin_vertex = millck_at_vertex(twin);
    if (!tab_vertex && !twin_vertex) {
        NcLoc* s = nc_loc_prev_real(twin);
        double before = 0.0, after = 0.0;
        millck_along(s, *point, &before, &after);
        // Half the tab lies on each side of its centre: for length 100, 50 to either end is enough
        // and 49 is not.
        if (before < length / 2 || after < length / 2)
            return 1;
        NcLoc* just_before = twin->prev;
        if (just_before && just_before->kind == 3) {
            double b0 = 0.0, a0 = 0.0;
            millck_along(s, DbPoint{just_before->x, just_before->y}, &b0, &a0);
            // Both holes follow the same real location, so their distances from it can be
            // subtracted. At 250 and 170 they are 80 apart, too close for length 100.
            return before - b0 < length ? 1 : 0;
        }
        return 0;
    }
    if (tab_vertex && twin_vertex) {
        NcLoc* v = nc_loc_prev_real(twin);
        // A tab on a corner reaches into both adjoining segments. At the list's first location,
        // the one ending there is the path's closing segment.
        NcLoc* ending = v == centre->first ? nc_loc_prev_real(static_cast<NcLoc*>(centre->last)) : nc_loc_prev_real(v);
        return nced_seg_length(v) > length / 2 && ending && nced_seg_length(ending) > length / 2 ? 0 : 1;
    }
    // One hole sits on a corner and the other does not, which counts as too close whatever the
    // lengths.
    return 1;
}
