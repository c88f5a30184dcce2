// The arc finder: which runs of a polyline's points lie on circular arcs
// (see arc_finder.h). A run is tried from each start point with the farthest
// end first; found arcs are then refined: a point shared by two arcs moves
// back while both fits improve, and arcs across a short straight bridge merge.
#include "edit/lines/arc_finder.h"

#include <cmath>

namespace {

// Sweep limits of short runs, degrees per segment, for 4..8 segments.
constexpr double kS2aSweepLimit[5] = {60.0, 55.0, 50.0, 45.0, 40.0};
// Integer coordinates put a sweep of exactly the limit some millionths of a
// degree to either side of it: up to this much over still passes.
constexpr double kS2aSweepSlack = 0.001;
// Shortest run tried: 4 segments.
constexpr int kS2aMinSegments = 4;

DbPoint s2a_at(const S2aPoint* p, int i) { return DbPoint{p[i].x, p[i].y}; }

// Largest distance of an inner point of the run from the arc; -1 when the
// arc does not fit.
double s2a_deviation(const S2aPoint* p, int i, int j, int type)
{
    ArcGeom arc{};
    if (!s2a_fit_arc(p, i, j, type, &arc))
        return -1.0;
    double worst = 0.0;
    for (int k = i + 1; k < j; ++k) {
        const std::int32_t d = std::abs(geo_point_arc_distance(p[k].x, p[k].y, &arc, nullptr));
        if (d > worst)
            worst = d;
    }
    return worst;
}

std::int32_t s2a_fitted_length(const S2aPoint* p, int i, int j, int type)
{
    ArcGeom arc{};
    if (!s2a_fit_arc(p, i, j, type, &arc))
        return 0;
    return geo_arc_length(arc.cx, arc.cy, arc.sx, arc.sy, arc.ex, arc.ey);
}

// The index of the first point after `from` that is not inside an arc.
int s2a_arc_end(const S2aPoint* p, int n, int from)
{
    int k = from + 1;
    while (k < n - 1 && p[k].mark == kS2aInside)
        ++k;
    return k;
}

void s2a_mark_run(S2aPoint* p, int i, int j)
{
    p[i].mark = kS2aStart;
    for (int k = i + 1; k < j; ++k)
        p[k].mark = kS2aInside;
    p[j].mark = kS2aEnd;
}

// Two arcs s..m and m..e sharing m: m moves back while both runs still fit
// (within the tolerance, the first of at least 4 segments) and neither
// deviation grows while at least one shrinks.
void s2a_resplit(S2aPoint* p, int s, int m, int e, int type, std::int32_t tolerance)
{
    double dev_a = s2a_deviation(p, s, m, type);
    double dev_b = s2a_deviation(p, m, e, type);
    int split = m;
    for (int c = m - 1; c - s >= kS2aMinSegments; --c) {
        const double a = s2a_deviation(p, s, c, type);
        const double b = s2a_deviation(p, c, e, type);
        if (a < 0.0 || b < 0.0 || a >= tolerance || b >= tolerance)
            break;
        if (a > dev_a || b > dev_b || (a == dev_a && b == dev_b))
            break;
        dev_a = a;
        dev_b = b;
        split = c;
    }
    if (split != m) {
        p[m].mark = kS2aInside;
        p[split].mark = kS2aStart;
    }
}

// Arcs s1..e1 and s2..e2 with straight points between: one arc over s1..e2
// when it fits, the bridge is shorter than a quarter of the two arcs and
// every inner point lies within a hundredth of their length of it.
int s2a_can_merge(const S2aPoint* p, int s1, int e1, int s2, int e2, int type)
{
    ArcGeom arc{};
    if (!s2a_fit_arc(p, s1, e1, type, &arc) || !s2a_fit_arc(p, s2, e2, type, &arc) ||
        !s2a_fit_arc(p, s1, e2, type, &arc))
        return 0;
    double bridge = 0.0;
    for (int k = e1; k < s2; ++k)
        bridge += geo_distance(p[k].x, p[k].y, p[k + 1].x, p[k + 1].y);
    const double arcs = double(s2a_fitted_length(p, s1, e1, type)) + s2a_fitted_length(p, s2, e2, type);
    if (bridge >= arcs / 4.0)
        return 0;
    const double deviation = s2a_deviation(p, s1, e2, type);
    return deviation >= 0.0 && deviation <= arcs / 100.0;
}

void s2a_refine(S2aPoint* p, int n, int type, std::int32_t tolerance)
{
    int at = 0;
    while (at < n - 2) {
        int s = at;
        while (s < n && p[s].mark != kS2aStart)
            ++s;
        if (s >= n - 1)
            return;
        const int e = s2a_arc_end(p, n, s);
        if (p[e].mark == kS2aStart) {
            s2a_resplit(p, s, e, s2a_arc_end(p, n, e), type, tolerance);
            at = s + 1;
            continue;
        }
        int s2 = e + 1;
        while (s2 < n && p[s2].mark != kS2aStart)
            ++s2;
        if (s2 >= n - 1)
            return;
        const int e2 = s2a_arc_end(p, n, s2);
        if (s2a_can_merge(p, s, e, s2, e2, type)) {
            for (int k = e; k <= s2; ++k)
                p[k].mark = kS2aInside;
            at = s;  // the merged arc is examined again
        } else {
            at = e;
        }
    }
}

}  // namespace

int s2a_arc_3_points(DbPoint first, DbPoint middle, DbPoint last, ArcGeom* out)
{
    if (!out)
        return 0;
    if (first.x == last.x && first.y == last.y) {
        DbPoint centre{};
        std::int32_t r = 0;
        geo_circle_on_diameter(first.x, first.y, middle.x, middle.y, &centre, &r);
        if (r <= 0)
            return 0;
        *out = ArcGeom{centre.x, centre.y, first.x, first.y, first.x, first.y};
        return 1;
    }
    DbPoint centre{};
    std::int32_t r = 0;
    if (!geo_circle_3_points(first.x, first.y, middle.x, middle.y, last.x, last.y, &centre, &r))
        return 0;
    if (geo_point_on_arc(middle.x, middle.y, centre.x, centre.y, first.x, first.y, last.x, last.y))
        *out = ArcGeom{centre.x, centre.y, first.x, first.y, last.x, last.y};
    else
        *out = ArcGeom{centre.x, centre.y, last.x, last.y, first.x, first.y};
    return 1;
}

int s2a_fit_arc(const S2aPoint* p, int i, int j, int type, ArcGeom* out)
{
    if (!p || !out || j <= i)
        return 0;
    const int m = (i + j + 1) / 2;
    ArcGeom through{};
    const bool circumscribed = s2a_arc_3_points(s2a_at(p, i), s2a_at(p, m), s2a_at(p, j), &through) != 0;
    if (type == kS2aCircumscribed) {
        *out = through;
        return circumscribed;
    }
    DbPoint mid{};
    geo_midpoint(p[m - 1].x, p[m - 1].y, p[m].x, p[m].y, &mid);
    ArcGeom inscribed{};
    if (!s2a_arc_3_points(s2a_at(p, i), mid, s2a_at(p, j), &inscribed))
        return 0;
    if (type == kS2aInscribed) {
        *out = inscribed;
        return 1;
    }
    if (!circumscribed)
        return 0;
    *out = through;
    out->cx = std::int32_t((std::int64_t(through.cx) + inscribed.cx + 1) / 2);
    out->cy = std::int32_t((std::int64_t(through.cy) + inscribed.cy + 1) / 2);
    return 1;
}

int s2a_run_is_arc(const S2aPoint* p, int i, int j, int type, std::int32_t tolerance)
{
    if (!p || j - i < 2)
        return 0;
    // even segments; repeated points (length 0) make no arc
    std::int32_t longest = 0, shortest = 0;
    for (int k = i; k < j; ++k) {
        const std::int32_t d = geo_distance(p[k].x, p[k].y, p[k + 1].x, p[k + 1].y);
        if (k == i || d > longest)
            longest = d;
        if (k == i || d < shortest)
            shortest = d;
    }
    if (longest <= 0 || shortest <= 0 || double(longest - shortest) / longest >= 0.3)
        return 0;
    const std::int32_t average = std::int32_t((std::int64_t(longest) + shortest) / 2);
    // not straight
    bool bent = false;
    for (int k = i + 1; k < j && !bent; ++k)
        bent = geo_point_segment_distance(p[k].x, p[k].y, p[i].x, p[i].y, p[j].x, p[j].y, 1, nullptr) > average / 20;
    if (!bent)
        return 0;
    ArcGeom arc{};
    if (!s2a_fit_arc(p, i, j, type, &arc))
        return 0;
    for (int k = i + 1; k < j; ++k)
        if (std::abs(geo_point_arc_distance(p[k].x, p[k].y, &arc, nullptr)) >= tolerance)
            return 0;
    const int segments = j - i;
    if (segments >= 4 && segments <= 8) {
        const double limit = kS2aSweepLimit[segments - 4];
        const int clockwise = arc.sx == p[i].x && arc.sy == p[i].y ? 0 : 1;
        for (int k = i; k < j; ++k)
            if (geo_sweep_deg(p[k].x, p[k].y, arc.cx, arc.cy, p[k + 1].x, p[k + 1].y, clockwise) >
                limit + kS2aSweepSlack)
                return 0;
    }
    return 1;
}

int s2a_find_arcs(S2aPoint* p, int n, int type, std::int32_t tolerance)
{
    if (!p || n < kS2aMinSegments + 1)
        return 0;
    for (int k = 0; k < n; ++k)
        p[k].mark = kS2aPlain;
    int found = 0;
    int i = 0, j = n - 1;
    while (i + kS2aMinSegments < n) {
        if (j - i >= kS2aMinSegments && s2a_run_is_arc(p, i, j, type, tolerance)) {
            s2a_mark_run(p, i, j);
            ++found;
            i = j;
            j = n - 1;
        } else if (i + kS2aMinSegments >= j) {
            ++i;
            j = n - 1;
        } else {
            --j;
        }
    }
    if (!found)
        return 0;
    s2a_refine(p, n, type, tolerance);
    int arcs = 0;
    for (int k = 0; k < n; ++k)
        arcs += p[k].mark == kS2aStart;
    return arcs;
}
