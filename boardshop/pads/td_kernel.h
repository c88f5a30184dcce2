// Teardrop geometry kernel: distances, angles, line/circle/arc crossings and
// membership tests on points in design units. Every function is a pure
// function of its arguments; -1 means "no result".
#pragma once

#include <cstdint>

struct TdPoint {
    std::int32_t x, y;
};

constexpr TdPoint kTdOrigin{0, 0};
constexpr double kTdPi = 3.14159265358979323846;
constexpr double kTdTwoPi = 2 * kTdPi;
// the largest coordinate a result may take: beyond it (or for a NaN or an
// infinity from a degenerate case) the computation fails
constexpr double kTdCoordLimit = 715000000.0;

// v rounded half away from zero; false when v is not a usable coordinate
bool td_round(double v, std::int32_t* out);

double td_norm_angle(double a);
// direction of (dx, dy) in [0, 2pi)
double td_direction(double dy, double dx);
int td_points_apart(TdPoint p, TdPoint q);
int td_polar_point(TdPoint centre, double radius, double a, double b, TdPoint* out);
double td_distance(TdPoint p, TdPoint q);
double td_square(double v);
// strokes of stroke_width needed across width: 2..97, 98 when too many
int td_stroke_count(double width, double stroke_width);
// 0 when p's direction about the centre lies on the arc, else -1
int td_on_arc(TdPoint centre, double start, double sweep, TdPoint p);
// 0 when x (known to be on the line a-b) lies on the segment within 100 units
int td_on_segment(TdPoint a, TdPoint x, TdPoint b);
int td_in_box(std::int32_t xmin, std::int32_t ymin, std::int32_t xmax, std::int32_t ymax, std::int32_t x,
              std::int32_t y);

int td_solve_lines(double a1, double b1, double c1, double a2, double b2, double c2, double* x, double* y);
// 0 and the crossing of lines p0-p1 and p2-p3 (on both segments with check)
int td_line_cross(TdPoint p0, TdPoint p1, TdPoint p2, TdPoint p3, int check, TdPoint* out);
int td_slope_cross(double s1, double s2, double k1, double k2, double* x, double* y);
// a span of length w on the chord t1-t2 around m1, m2
int td_span_on_chord(TdPoint t1, TdPoint t2, TdPoint m1, TdPoint m2, double w, TdPoint* a, TdPoint* b);

// crossings of circle (c1, r1) with circle (c2, r2): 0, or -1
int td_circle_cross(TdPoint c1, TdPoint c2, double r1, double r2, TdPoint* p, TdPoint* q);
// crossings of the unbounded line p0-p1 with the circle: -1, 1 (touching), 2
int td_line_circle(TdPoint centre, double r, TdPoint p0, TdPoint p1, TdPoint* p, TdPoint* q);
// crossings of the segment p0-p1 with the arc: -1 none, 1 one (in p), 0 two
int td_segment_arc_cross(TdPoint centre, double start, double sweep, double r, TdPoint p0, TdPoint p1, TdPoint* p,
                         TdPoint* q);
int td_line_arc_cross(TdPoint centre, double start, double sweep, double r, TdPoint p0, TdPoint p1, int check,
                      TdPoint* p, TdPoint* q);
// crossings of y = s x + k with the circle, unrounded
int td_slope_circle(TdPoint centre, double r, double s, double k, double* px, double* py, double* qx, double* qy);

// The arc that leaves a along the direction p->a and ends at b.
struct TdArc {
    double radius;
    TdPoint centre;
    double start, sweep;
};
// 0 made, 3 the three points are collinear (a straight stroke), -1 none
int td_tangent_arc(TdPoint p, TdPoint a, TdPoint b, TdArc* arc);
// the two circles touching the line a-b at b and the circle (c, r)
int td_tangent_circles(TdPoint a, TdPoint b, TdPoint c, double r, TdPoint* centre1, TdPoint* centre2, double* r1,
                       double* r2);
// where circles (p, r1) and (q, r2) touch: a centre of similitude
int td_homothety(TdPoint p, double r1, TdPoint q, double r2, TdPoint* out);
// where the arc through p leaves the rectangle
int td_rect_arc_exit(TdPoint p, TdPoint centre, double start, double sweep, std::int32_t xmin, std::int32_t ymin,
                     std::int32_t xmax, std::int32_t ymax, TdPoint* out);
