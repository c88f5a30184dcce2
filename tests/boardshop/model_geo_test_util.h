// Helpers of the geometry tests: vertex lists from point tables and back,
// and the conversions to the oracle's rings.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <vector>

#include "model/model.h"
#include "model/records.h"
#include "oracles.h"

namespace geo_test {

inline ListHead* list_of(std::initializer_list<DbPoint> points)
{
    ListHead* list = vtx_list_new();
    for (const DbPoint& p : points)
        vtx_append(list, p.x, p.y, 0);
    return list;
}

inline ListHead* list_of(const std::vector<DbPoint>& points)
{
    ListHead* list = vtx_list_new();
    for (const DbPoint& p : points)
        vtx_append(list, p.x, p.y, 0);
    return list;
}

struct TypedPoint {
    std::int32_t x, y;
    int type;
    bool operator==(const TypedPoint&) const = default;
};

inline std::vector<TypedPoint> points_of(const ListHead* list)
{
    std::vector<TypedPoint> out;
    if (!list)
        return out;
    for (auto* v = static_cast<const VertexNode*>(list->first); v; v = vtx_next(v))
        out.push_back({v->x, v->y, v->type});
    return out;
}

inline oracle::Ring ring_of(const std::vector<DbPoint>& points)
{
    oracle::Ring r;
    for (const DbPoint& p : points)
        r.push_back({double(p.x), double(p.y)});
    return r;
}

inline oracle::Ring ring_of(const ListHead* list)
{
    oracle::Ring r;
    for (const TypedPoint& p : points_of(list))
        r.push_back({double(p.x), double(p.y)});
    return r;
}

inline oracle::Ring segment_ring(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y1}};
}

inline oracle::Polygon box_polygon(const Box& b)
{
    oracle::Polygon p;
    p.outer = {{double(b.minx), double(b.miny)}, {double(b.minx), double(b.maxy)}, {double(b.maxx), double(b.maxy)},
               {double(b.maxx), double(b.miny)}, {double(b.minx), double(b.miny)}};
    return p;
}

// A star-shaped simple closed outline about (cx, cy): n points at rising
// angles, each at a random distance between rmin and rmax.
inline std::vector<DbPoint> random_star(std::mt19937& rng, int cx, int cy, int rmin, int rmax, int n)
{
    std::uniform_real_distribution<double> ang(0.0, 2 * M_PI), rad(rmin, rmax);
    std::vector<double> angles(n);
    for (double& a : angles)
        a = ang(rng);
    std::sort(angles.begin(), angles.end());
    std::vector<DbPoint> p;
    for (double a : angles) {
        double r = rad(rng);
        p.push_back({static_cast<std::int32_t>(cx + r * std::cos(a)), static_cast<std::int32_t>(cy + r * std::sin(a))});
    }
    p.push_back(p.front());
    return p;
}

}  // namespace geo_test
