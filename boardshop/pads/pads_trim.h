// Trace end trimming of the PADS import: pure functions on points and arcs
// in design units.
#pragma once

#include <cstdint>

struct PadsTrimPoint {
    std::int32_t x, y;
};

// An arc about its centre; angles in radians, a negative sweep clockwise.
struct PadsTrimArc {
    std::int32_t cx, cy;
    std::int32_t radius;
    double start, sweep;
};

// the foot of the perpendicular from p onto the line a-b; p's distance
// from the line (rounded) in *distance
PadsTrimPoint pads_foot_point(PadsTrimPoint a, PadsTrimPoint b, PadsTrimPoint p, std::int32_t* distance);
// the point of the line a-b at distance r from anchor, on a's side of the
// anchor's foot
PadsTrimPoint pads_trim_point(std::int32_t r, PadsTrimPoint a, PadsTrimPoint b, PadsTrimPoint anchor);
// the end of p0-p1 that equals anchor moved to distance r from it, when the
// segment (its length truncated) is longer than r
void pads_trim_line_end(PadsTrimPoint* p0, PadsTrimPoint* p1, PadsTrimPoint anchor, std::int32_t r);
// the arc shortened by chords t_start and t_end at its ends: 1 done or
// nothing to do, 0 when the arc is too short or a chord does not fit; a
// clockwise arc comes back counter-clockwise
int pads_trim_arc_ends(PadsTrimArc* arc, double t_start, double t_end);
