// The arc finder of segments to arcs: runs of points of a polyline that
// approximate a circular arc are found and marked, so that the caller can
// rebuild the polyline as arcs and straight pieces. Used by the CAM editor's
// Segments->Arcs and by the NC editor's conversion of mill paths.
// Coordinates are database units.
#pragma once

#include <cstdint>

#include "model/model.h"

// Marks of a point.
constexpr int kS2aPlain = 0;     // on no arc
constexpr int kS2aInside = 1;    // strictly inside an arc
constexpr int kS2aStart = 2;     // an arc starts here (the end of the one before, when they share it)
constexpr int kS2aEnd = 3;       // an arc ends here

// Arc types: how a run's arc is fitted.
constexpr int kS2aCircumscribed = 0;  // through the first, middle and last point
constexpr int kS2aInscribed = 1;      // through the first point, the middle segment's midpoint and the last
constexpr int kS2aClosest = 2;        // the mean of both centres

struct S2aPoint {
    std::int32_t x, y;
    std::int32_t mark;
};

// The arc through three points, stored counter-clockwise: equal first and
// last points give the full circle on the diameter first-middle starting and
// ending at the first point. 0 for (nearly) collinear points.
int s2a_arc_3_points(DbPoint first, DbPoint middle, DbPoint last, ArcGeom* out);
// The fitted arc of the run i..j of the given type; 0 when none fits.
int s2a_fit_arc(const S2aPoint* points, int i, int j, int type, ArcGeom* out);
// 1 when the run i..j is an arc: even segments (spread below 30 % of the
// longest; a run with a segment of length 0 never is), not straight, fitted,
// every inner point nearer than the tolerance to the arc, and for runs of 4
// to 8 segments each segment sweeping at most 60, 55, 50, 45 or 40 degrees.
int s2a_run_is_arc(const S2aPoint* points, int i, int j, int type, std::int32_t tolerance);
// Marks the arcs of n points (every mark set first to plain), the longest
// from each start point first, runs of at least 4 segments; then moves
// shared ends to where both fits improve and merges arcs across short
// straight bridges. The number of arcs marked.
int s2a_find_arcs(S2aPoint* points, int n, int type, std::int32_t tolerance);
