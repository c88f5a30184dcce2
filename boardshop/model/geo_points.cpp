// Integer geometry of points, boxes, lines and segments in database units:
// distances, box algebra, line equations, the tolerant and strict segment
// intersection tests, point-to-segment distance, polyline tests, stroke
// outlines, and the touch-point list of the polygon merge.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "frame/frame.h"
#include "model/geo_internal.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/poly.h"

using geo::kEps;

namespace {

using i64 = long long;

// NaN fails both comparisons and so yields 0, like a true zero.
int sign_of(double v)
{
    return v > 0.0 ? 1 : v < 0.0 ? -1 : 0;
}

DbPoint geo_points_pt(std::int32_t x, std::int32_t y)
{
    return DbPoint{x, y};
}

// Each coordinate is clamped and then cut toward zero, so 7.9 becomes 7 and -7.9 becomes -7.
DbPoint pt_trunc(double x, double y)
{
    return DbPoint{geo::trunc32(x), geo::trunc32(y)};
}

// Lets a caller pass a null `out` when it wants only the return value of the function that calls
// this.
void geo_points_store(DbPoint* out, DbPoint p)
{
    if (out)
        *out = p;
}

}  // namespace

// ---------------------------------------------------------------------------
// Points and vectors

int geo_points_equal(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                     std::int32_t y2)
{
    return x1 == x2 && y1 == y2;
}

// The tolerance is a square, not a circle: x and y are compared separately and a difference equal
// to tol still counts. The subtraction is done in 64 bits because two far-apart 32-bit coordinates
// can differ by more than 32 bits hold.
int geo_points_near(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                    std::int32_t y2, std::int32_t tol)
{
    return std::llabs(i64(x1) - x2) <= tol && std::llabs(i64(y1) - y2) <= tol;
}

// The limits may come in either order, and both belong to the range.
int geo_in_range(std::int32_t a, std::int32_t b, std::int32_t v)
{
    return (a <= v && v <= b) || (b <= v && v <= a);
}

// The sum is taken in 64 bits so it can't overflow, and the division cuts toward zero: the middle
// of -3 and 0 is -1, that of 0 and 3 is 1.
void geo_midpoint(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                  std::int32_t y1, DbPoint* out)
{
    geo_points_store(out, geo_points_pt(static_cast<std::int32_t>((i64(x0) + x1) / 2),
                  static_cast<std::int32_t>((i64(y0) + y1) / 2)));
}

// The length is cut, not rounded: (0,0)-(2,2) is 2.83 and gives 2. Two different points never give
// 0, since they are at least 1 apart; geo_point_toward relies on this for its division.
std::int32_t geo_distance(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                          std::int32_t y2)
{
    if (x1 == x2)
        return geo::trunc32(std::fabs(double(y2) - y1));
    if (y1 == y2)
        return geo::trunc32(std::fabs(double(x2) - x1));
    return geo::trunc32(geo_distance_f(x1, y1, x2, y2));
}

// Converting to double before subtracting keeps the differences exact and the squares from
// overflowing an integer.
double geo_distance_sq(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                       std::int32_t y2)
{
    double dx = double(x2) - x1, dy = double(y2) - y1;
    return dx * dx + dy * dy;
}

double geo_distance_f(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                      std::int32_t y2)
{
    return std::sqrt(geo_distance_sq(x1, y1, x2, y2));
}

// Here d is measured back from (x1, y1), not forward from (x0, y0). With (0,0)-(10,0), length 10
// and d = 3, x is (0 * 3 + 10 * 7) / 10 = 7. A d equal to length gives the first end, and a
// negative d goes past the second. The caller supplies length, so it must be that of these two
// points.
void geo_point_between(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                       std::int32_t y1, std::int32_t length, std::int32_t d,
                       DbPoint* out)
{
    // Guards the division below; without a length the first point is the answer.
    if (length == 0) {
        geo_points_store(out, geo_points_pt(x0, y0));
        return;
    }
    if (d == 0) {
        geo_points_store(out, geo_points_pt(x1, y1));
        return;
    }
    // Doubles: the products reach 10^18, beyond exact 64-bit sums.
    double x = (double(x0) * d + double(x1) * (double(length) - d)) / length;
    double y = (double(y0) * d + double(y1) * (double(length) - d)) / length;
    geo_points_store(out, pt_trunc(x, y));
}

// Moves the second end back by d toward the first and returns what is left of the length. The
// result goes negative when d exceeds the length: length 10 and d = 12 puts the point 2 units
// behind (x0, y0) and returns -2.
std::int32_t geo_point_toward(std::int32_t x0, std::int32_t y0,
                              std::int32_t x1, std::int32_t y1,
                              std::int32_t d, DbPoint* out)
{
    // Coincident points have no direction, so the point is placed d to the right and the remaining
    // length is reported as 0.
    if (x0 == x1 && y0 == y1) {
        geo_points_store(out, geo_points_pt(geo::trunc32(double(x1) + d), y1));
        return 0;
    }
    std::int32_t length = geo_distance(x0, y0, x1, y1);
    geo_point_between(x0, y0, x1, y1, length, d, out);
    return geo::trunc32(double(length) - d);
}

// The new end is laid off from (x0, y0), not from the old end: (0,0)-(30,40) with d = 10 passes 50
// + 10 = 60 as the distance along. As geo_distance cuts its result, the fraction of a slanted
// length is lost before d is added.
void geo_extend_segment(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                        std::int32_t y1, std::int32_t d, DbPoint* out)
{
    std::int32_t along = geo::trunc32(double(geo_distance(x0, y0, x1, y1)) + d);
    geo_points_store(out, geo_offset_by_direction(x0, y0, along, 0,
                                       geo::trunc32(double(x1) - x0),
                                       geo::trunc32(double(y1) - y0)));
}

// With y up, the offset points to the right of the direction from first to second end:
// (0,0)-(0,10) with d = 2 gives (2, 0). Dividing by the cut length makes very short slanted
// segments overshoot: (0,0)-(1,1) has length 1, so d = 10 gives (10, -10). Coincident ends give
// (0, 0).
void geo_perpendicular_offset(std::int32_t x0, std::int32_t y0,
                              std::int32_t x1, std::int32_t y1,
                              std::int32_t d, std::int32_t* dx,
                              std::int32_t* dy)
{
    std::int32_t length = geo_distance(x0, y0, x1, y1);
    std::int32_t ox = 0, oy = 0;
    if (length != 0) {
        ox = geo::round32((double(y1) - y0) * d / length);
        oy = geo::round32((double(x0) - x1) * d / length);
    }
    if (dx)
        *dx = ox;
    if (dy)
        *dy = oy;
}

// n is the index of the last point, so both arrays need n + 1 entries; a closed outline keeps its
// closing point this way. `in` and `out` may be the same array, because each entry is read before
// it is written.
void geo_points_offset(std::int32_t dx, std::int32_t dy, int n, DbPoint* out,
                       const DbPoint* in)
{
    for (int k = 0; k <= n; ++k)
        out[k] = geo_points_pt(in[k].x + dx, in[k].y + dy);
}

// Cross product of the steps 0-1 and 1-2, positive for a left turn with y up: (0,0), (10,0),
// (10,10) gives 10 * 10 - 0 * 0 = 100. Doubles hold products that could overflow 64 bits.
double geo_cross3(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                  std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    return (double(y2) - y1) * (double(x1) - x0) - (double(y1) - y0) * (double(x2) - x1);
}

int geo_turn(std::int32_t x0, std::int32_t y0, std::int32_t x1,
             std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    double c = geo_cross3(x0, y0, x1, y1, x2, y2);
    if (std::fabs(c) <= kEps)
        return 0;
    return c > 0.0 ? 1 : -1;
}

// Takes the signed triangle area instead of the cross product, but keeps the sign convention of
// geo_turn: (0,0), (10,0), (10,10) has area 50 and gives 1. For whole coordinates the smallest
// non-zero area is 0.5, far above kEps.
int poly_turn_sign(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                   std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    double area = ((double(x0) - x2) * (double(y1) - y2) + (double(x1) - x2) * (double(y2) - y0)) / 2.0;
    if (std::fabs(area) <= kEps)
        return 0;
    return area > 0.0 ? 1 : -1;
}

// The outline must be convex, run clockwise with y up and be closed, as points[n] is read as the
// end of the last edge. A point on an edge makes a turn of 0 and counts as outside; a
// counterclockwise outline contains nothing. The five points of geo_box_outline fit, with n = 4.
int geo_convex_contains(const DbPoint* points, int n, std::int32_t x,
                        std::int32_t y)
{
    for (int k = 0; k < n; ++k)
        if (geo_turn(x, y, points[k].x, points[k].y, points[k + 1].x, points[k + 1].y) != -1)
            return 0;
    return 1;
}

// ---------------------------------------------------------------------------
// Boxes

Box* geo_box_set(Box* box, std::int32_t minx, std::int32_t maxy,
                 std::int32_t maxx, std::int32_t miny)
{
    // Values arrive as left, top, right, bottom and are stored unsorted, so swapped arguments give
    // an inverted box that the tests below would misjudge.
    box->minx = minx;
    box->maxy = maxy;
    box->maxx = maxx;
    box->miny = miny;
    return box;
}

void geo_box_copy(Box* dst, const Box* src)
{
    *dst = *src;
}

void geo_box_from_points(Box* box, DbPoint ll, DbPoint ur)
{
    geo_box_set(box, ll.x, ur.y, ur.x, ll.y);
}

// Accepts two opposite corners in whatever order, unlike geo_box_from_points, which takes its
// arguments as already sorted.
void geo_box_from_corners(Box* out, std::int32_t x1, std::int32_t y1,
                          std::int32_t x2, std::int32_t y2)
{
    geo_box_set(out, std::min(x1, x2), std::max(y1, y2), std::max(x1, x2), std::min(y1, y2));
}

void geo_minmax_points(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                       std::int32_t y1, DbPoint* min, DbPoint* max)
{
    geo_points_store(min, geo_points_pt(std::min(x0, x1), std::min(y0, y1)));
    geo_points_store(max, geo_points_pt(std::max(x0, x1), std::max(y0, y1)));
}

void geo_box_corners(const Box* box, DbPoint* ll, DbPoint* ur)
{
    geo_points_store(ll, geo_points_pt(box->minx, box->miny));
    geo_points_store(ur, geo_points_pt(box->maxx, box->maxy));
}

// Odd sums are cut toward zero, so the centre of -5..0 is -2 while that of 0..5 is 2.
DbPoint geo_box_center(const Box* box)
{
    return geo_points_pt(static_cast<std::int32_t>((i64(box->minx) + box->maxx) / 2),
              static_cast<std::int32_t>((i64(box->miny) + box->maxy) / 2));
}

Box* geo_box_around_point(Box* box, std::int32_t x, std::int32_t y,
                          std::int32_t r)
{
    return geo_box_around_point_xy(box, x, y, r, r);
}

Box* geo_box_around_point_xy(Box* box, std::int32_t x, std::int32_t y,
                             std::int32_t rx, std::int32_t ry)
{
    return geo_box_set(box, x - rx, y + ry, x + rx, y - ry);
}

void geo_circle_box(Box* out, std::int32_t cx, std::int32_t cy,
                    std::int32_t r)
{
    geo_box_set(out, cx - r, cy + r, cx + r, cy - r);
}

void geo_box_move(Box* box, std::int32_t dx, std::int32_t dy)
{
    if (!box)
        return;
    box->minx += dx;
    box->maxx += dx;
    box->maxy += dy;
    box->miny += dy;
}

// The box goes to the origin by its own centre and then out to (x, y), which keeps its size. With
// an odd width the new centre may be one off: -5..0 centred on 10 becomes 7..12, whose centre
// computes as 9.
void geo_box_center_on(Box* box, std::int32_t x, std::int32_t y)
{
    if (!box)
        return;
    DbPoint c = geo_box_center(box);
    geo_box_move(box, -c.x, -c.y);
    geo_box_move(box, x, y);
}

// Negative amounts shrink the box and can turn it inside out if they exceed half its size.
void geo_box_grow(Box* box, std::int32_t dx, std::int32_t dy)
{
    geo_box_set(box, box->minx - dx, box->maxy + dy, box->maxx + dx, box->miny - dy);
}

// The box must already hold something meaningful, since its old limits take part: adding a point
// to a zeroed box would also take in the origin.
void geo_box_add_point(Box* box, DbPoint p)
{
    geo_box_union_coords(box, p.x, p.y, p.x, p.y);
}

void geo_box_union(Box* box, const Box* other)
{
    geo_box_union_coords(box, other->minx, other->maxy, other->maxx, other->miny);
}

void geo_box_union_coords(Box* box, std::int32_t minx, std::int32_t maxy,
                          std::int32_t maxx, std::int32_t miny)
{
    box->minx = std::min(box->minx, minx);
    box->maxy = std::max(box->maxy, maxy);
    box->maxx = std::max(box->maxx, maxx);
    box->miny = std::min(box->miny, miny);
}

// Boxes that don't meet leave an inverted result: 0..10 with 20..30 gives minx 20 and maxx 10.
// Check for that before calling geo_box_normalize, which would turn it into the gap 10..20.
void geo_box_intersect(Box* box, const Box* other)
{
    box->minx = std::max(box->minx, other->minx);
    box->miny = std::max(box->miny, other->miny);
    box->maxx = std::min(box->maxx, other->maxx);
    box->maxy = std::min(box->maxy, other->maxy);
}

void geo_box_normalize(Box* box)
{
    if (box->minx > box->maxx)
        std::swap(box->minx, box->maxx);
    if (box->miny > box->maxy)
        std::swap(box->miny, box->maxy);
}

// Starts at the lower left and runs clockwise with y up; the fifth point repeats the first to
// close the outline.
void geo_box_outline(const Box* box, DbPoint out[5])
{
    out[0] = geo_points_pt(box->minx, box->miny);
    out[1] = geo_points_pt(box->minx, box->maxy);
    out[2] = geo_points_pt(box->maxx, box->maxy);
    out[3] = geo_points_pt(box->maxx, box->miny);
    out[4] = out[0];
}

int geo_point_in_box(std::int32_t x, std::int32_t y, const Box* box)
{
    return box->minx <= x && x <= box->maxx && box->miny <= y && y <= box->maxy;
}

// The range checks on the other axis are needed because the edges end at the corners: a point
// level with the top but left of the box is not on it.
int geo_point_on_box_edge(std::int32_t x, std::int32_t y, const Box* box)
{
    bool in_x = box->minx <= x && x <= box->maxx;
    bool in_y = box->miny <= y && y <= box->maxy;
    return ((x == box->minx || x == box->maxx) && in_y) || ((y == box->miny || y == box->maxy) && in_x);
}

// A box is convex, so two ends inside mean the whole segment is inside.
int geo_segment_in_box(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                       std::int32_t y1, const Box* box)
{
    return geo_point_in_box(x0, y0, box) && geo_point_in_box(x1, y1, box);
}

// Boxes that share only an edge or a corner overlap: 0..10 and 10..20 do.
int geo_boxes_overlap(const Box* a, const Box* b)
{
    return !(a->maxx < b->minx || a->miny > b->maxy || a->maxy < b->miny || a->minx > b->maxx);
}

// Gives 1 when a lies in b and 2 when b lies in a. Equal boxes give 1, because that direction is
// tried first.
int geo_box_containment(const Box* a, const Box* b)
{
    auto inside = [](const Box* p, const Box* q) {
        return p->minx >= q->minx && p->maxx <= q->maxx && p->miny >= q->miny && p->maxy <= q->maxy;
    };
    if (inside(a, b))
        return 1;
    if (inside(b, a))
        return 2;
    return 0;
}

int geo_boxes_overlap_partly(const Box* a, const Box* b)
{
    return geo_boxes_overlap(a, b) && geo_box_containment(a, b) == 0;
}

// ---------------------------------------------------------------------------
// Lines and segments

void geo_line_equation(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                       std::int32_t y1, double* a, double* b, double* c)
{
    *a = double(y0) - y1;
    *b = double(x1) - x0;
    *c = double(x0) * y1 - double(x1) * y0;
    // Points on the line satisfy a*x + b*y + c = 0. Scaling drops the direction of travel:
    // (0,0)-(10,5) gives -5, 10, 0 and the reverse gives 5, -10, 0, yet both become 1, -2, 0.
    geo_line_normalize(a, b, c);
}

// Divides by the smaller of the two usable coefficients, sign included, so one of a and b becomes
// 1. Parallel lines thus get the same a and b, which geo_line_intersection compares directly. When
// both are near zero, as for coincident points, nothing is divided.
void geo_line_normalize(double* a, double* b, double* c)
{
    bool big_a = std::fabs(*a) > kEps, big_b = std::fabs(*b) > kEps;
    double divisor;
    if (big_a && big_b)
        divisor = std::fabs(*a) <= std::fabs(*b) ? *a : *b;
    else
        divisor = big_a ? *a : *b;
    if (std::fabs(divisor) > kEps) {
        *a /= divisor;
        *b /= divisor;
        *c /= divisor;
    }
}

// The result is signed, but after normalizing the sign only separates the two sides and doesn't
// tell left from right of the original direction. Cutting toward zero makes every point less than
// one unit off the line give 0.
std::int32_t geo_line_distance(std::int32_t x, std::int32_t y, double a,
                               double b, double c)
{
    if (a == 0.0 && b == 0.0)
        return 0;
    return geo::trunc32((a * x + b * y + c) / std::sqrt(a * a + b * b));
}

// Solves the two equations by Cramer's rule: x = 5 (1, 0, -5) and y = 3 (0, 1, -3) have
// determinant 1 and meet at (5, 3). Parallel and identical lines return 0 and leave `out`
// untouched.
int geo_line_intersection(double a1, double b1, double c1, double a2,
                          double b2, double c2, DbPoint* out)
{
    if (a1 == a2 && b1 == b2)
        return 0;
    double det = a1 * b2 - b1 * a2;
    if (det == 0.0)
        return 0;
    geo_points_store(out, pt_trunc((c2 * b1 - c1 * b2) / det, (c1 * a2 - c2 * a1) / det));
    return 1;
}

// Checks only the segment's box widened by one unit, so the caller must know that the point is
// near the line. The widening is done in 64 bits to avoid overflow at the extremes.
int geo_point_in_segment_range(std::int32_t x, std::int32_t y,
                               std::int32_t x1, std::int32_t y1,
                               std::int32_t x2, std::int32_t y2)
{
    return i64(std::min(x1, x2)) - 1 <= x && x <= i64(std::max(x1, x2)) + 1 &&
           i64(std::min(y1, y2)) - 1 <= y && y <= i64(std::max(y1, y2)) + 1;
}

// Tolerant by about one unit: near either end is enough, otherwise the point must be less than one
// unit off the line and within the segment's range. The range check is what rejects points on the
// line beyond the ends.
int geo_point_on_segment(std::int32_t x, std::int32_t y, std::int32_t x1,
                         std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    if (geo_points_near(x, y, x1, y1, 1) || geo_points_near(x, y, x2, y2, 1))
        return 1;
    double a, b, c;
    geo_line_equation(x1, y1, x2, y2, &a, &b, &c);
    if (std::abs(geo_line_distance(x, y, a, b, c)) >= 1)
        return 0;
    return geo_point_in_segment_range(x, y, x1, y1, x2, y2);
}

namespace {

struct DSeg {
    double x0, y0, x1, y1;
};

// Both ends of `other` on one side of seg's line: beyond a 1-unit band
// (tolerant) or anywhere off the line (strict).
bool ends_one_side(const DSeg& s, const DSeg& o, bool strict)
{
    // s0 and s1 are the ends' distances from the line times the segment length. Comparing squares
    // with the squared length tests for more than 1 unit without a root: for (0,0)-(10,0), point
    // (3,2) gives 400 > 100 and is off the band, while (3,1) gives 100 and is still in it.
    double dx = s.x1 - s.x0, dy = s.y1 - s.y0;
    double c = s.y0 * s.x1 - s.x0 * s.y1;
    double s0 = dy * o.x0 - dx * o.y0 + c;
    double s1 = dy * o.x1 - dx * o.y1 + c;
    if (strict)
        return s0 != 0.0 && s1 != 0.0 && sign_of(s0) == sign_of(s1);
    double band = dx * dx + dy * dy;
    return s0 * s0 > band && s1 * s1 > band && sign_of(s0) == sign_of(s1);
}

bool in_span(double a, double b, double v)
{
    return (a <= v && v <= b) || (b <= v && v <= a);
}

// Returns 2 for a shared end, 1 for a crossing or touch, 0 for none, and -1 for parallel segments
// when `ends` is 0. Only 1 and 2 come with a point; otherwise the output stays (0, 0). The steps
// run from cheap to costly, and later ones rely on what earlier ones ruled out.
int segment_intersect(const DSeg& a, const DSeg& b, int ends, bool strict,
                      std::int32_t* ox, std::int32_t* oy)
{
    *ox = 0;
    *oy = 0;
    auto put = [&](double x, double y) {
        *ox = geo::trunc32(x);
        *oy = geo::trunc32(y);
    };
    const double ax[2] = {a.x0, a.x1}, ay[2] = {a.y0, a.y1};
    const double bx[2] = {b.x0, b.x1}, by[2] = {b.y0, b.y1};
    // 1. Shared ends: pairs A0-B0, A0-B1, A1-B0, A1-B1.
    if (ends)
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j)
                if (std::fabs(ax[i] - bx[j]) <= 1.0 && std::fabs(ay[i] - by[j]) <= 1.0) {
                    // The reported point is A's end, though B's may be up to one unit away in x
                    // and y.
                    put(ax[i], ay[i]);
                    return 2;
                }
    // 2. Boxes.
    if (std::min(b.x0, b.x1) > std::max(a.x0, a.x1) || std::min(a.x0, a.x1) > std::max(b.x0, b.x1) ||
        std::min(b.y0, b.y1) > std::max(a.y0, a.y1) || std::min(a.y0, a.y1) > std::max(b.y0, b.y1))
        return 0;
    // 3. Sides.
    if (ends_one_side(a, b, strict) || ends_one_side(b, a, strict))
        return 0;
    // 4. Parallel.
    double dx = a.x1 - a.x0, dy = a.y1 - a.y0;
    double det = (b.y1 - b.y0) * dx - (b.x1 - b.x0) * dy;
    // Together the tests mean |det| below 0.0001. The comparison with 1 comes first so that the
    // cast never sees a value too large for it. Whole coordinates give a whole det, so there only
    // an exact 0 passes.
    if (std::fabs(det) < 1.0 && static_cast<long long>(det * 10000.0) == 0) {
        if (!ends)
            return -1;
        bool horizontal = a.y0 == a.y1 && b.y0 == b.y1;
        bool vertical = a.x0 == a.x1 && b.x0 == b.x1;
        // The box step has already shown that two horizontal segments share their y, or two
        // vertical ones their x, so comparing the spans along the other axis is enough.
        if (horizontal || vertical) {
            const double* bu = horizontal ? bx : by;
            const double* au = horizontal ? ax : ay;
            // B's ends are tried first: A 0..10 and B 5..15 report 5. The second loop serves the
            // case of A lying within B.
            for (int j = 0; j < 2; ++j)
                if (in_span(au[0], au[1], bu[j])) {
                    put(bx[j], by[j]);
                    return 1;
                }
            for (int i = 0; i < 2; ++i)
                if (in_span(bu[0], bu[1], au[i])) {
                    put(ax[i], ay[i]);
                    return 1;
                }
        }
        // Slanted segments may be parallel without being on one line, so each end goes through the
        // tolerant integer test, on coordinates cut toward zero.
        auto on = [](double x, double y, const DSeg& s) {
            return geo_point_on_segment(geo::trunc32(x), geo::trunc32(y), geo::trunc32(s.x0),
                                        geo::trunc32(s.y0), geo::trunc32(s.x1), geo::trunc32(s.y1));
        };
        for (int i = 0; i < 2; ++i)
            if (on(ax[i], ay[i], b)) {
                put(ax[i], ay[i]);
                return 1;
            }
        for (int j = 0; j < 2; ++j)
            if (on(bx[j], by[j], a)) {
                put(bx[j], by[j]);
                return 1;
            }
        return 0;
    }
    // 5. The crossing, rounded half away from zero.
    double c = a.y0 * a.x1 - a.x0 * a.y1;
    // Example: A (0,0)-(10,0) and B (5,-5)-(5,5) give c = 0, cb = -50 and det = 100, so nx = 500
    // and the crossing is (5, 0).
    double cb = b.y0 * b.x1 - b.x0 * b.y1;
    double nx = (b.x1 - b.x0) * c - cb * dx;
    double ny = (b.y1 - b.y0) * c - cb * dy;
    std::int32_t x = geo::round32(nx / det), y = geo::round32(ny / det);
    // The rounded crossing is checked against A alone. This matters most for the tolerant variant,
    // whose side test lets through segments whose lines meet just beyond an end.
    if ((x > a.x0 && x > a.x1) || (x < a.x0 && x < a.x1))
        return 0;
    if (!in_span(a.y0, a.y1, y))
        return 0;
    *ox = x;
    *oy = y;
    return 1;
}

}  // namespace

int geo_segment_intersect_f(double ax0, double ay0, double ax1, double ay1,
                            double bx0, double by0, double bx1, double by1,
                            int ends, std::int32_t* x, std::int32_t* y)
{
    return segment_intersect({ax0, ay0, ax1, ay1}, {bx0, by0, bx1, by1}, ends, false, x, y);
}

int geo_segment_intersect_strict_f(double ax0, double ay0, double ax1,
                                   double ay1, double bx0, double by0,
                                   double bx1, double by1, int ends,
                                   std::int32_t* x, std::int32_t* y)
{
    return segment_intersect({ax0, ay0, ax1, ay1}, {bx0, by0, bx1, by1}, ends, true, x, y);
}

// Integer coordinates go through the strict side test, while the box-edge functions below use the
// tolerant one. `out` is written in every case and is (0, 0) when there is no point.
int geo_segment_intersect(std::int32_t ax0, std::int32_t ay0,
                          std::int32_t ax1, std::int32_t ay1,
                          std::int32_t bx0, std::int32_t by0,
                          std::int32_t bx1, std::int32_t by1, int ends,
                          DbPoint* out)
{
    DbPoint p{};
    int r = geo_segment_intersect_strict_f(ax0, ay0, ax1, ay1, bx0, by0, bx1, by1, ends, &p.x, &p.y);
    geo_points_store(out, p);
    return r;
}

// Distances are cut, so an end less than one unit off line A has sign 0. Equal signs mean no
// crossing, which includes two collinear segments (0 and 0). A touching end does count: A
// (0,0)-(10,0) and B (5,0)-(5,8) have signs 0 and 1 and meet at (5, 0).
int geo_segments_cross(std::int32_t ax0, std::int32_t ay0, std::int32_t ax1,
                       std::int32_t ay1, std::int32_t bx0, std::int32_t by0,
                       std::int32_t bx1, std::int32_t by1)
{
    double a1, b1, c1, a2, b2, c2;
    geo_line_equation(ax0, ay0, ax1, ay1, &a1, &b1, &c1);
    geo_line_equation(bx0, by0, bx1, by1, &a2, &b2, &c2);
    int s0 = sign_of(geo_line_distance(bx0, by0, a1, b1, c1));
    int s1 = sign_of(geo_line_distance(bx1, by1, a1, b1, c1));
    if (s0 == s1)
        return 0;
    DbPoint p;
    if (!geo_line_intersection(a1, b1, c1, a2, b2, c2, &p))
        return 0;
    return geo_point_in_segment_range(p.x, p.y, ax0, ay0, ax1, ay1) &&
           geo_point_in_segment_range(p.x, p.y, bx0, by0, bx1, by1);
}

int geo_points_in_line(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                       std::int32_t y1, std::int32_t x2, std::int32_t y2,
                       std::int32_t tol, double factor)
{
    if (geo_points_near(x0, y0, x1, y1, tol) || geo_points_near(x0, y0, x2, y2, tol) ||
        geo_points_near(x1, y1, x2, y2, tol))
        return 1;
    const std::int32_t px[3] = {x0, x1, x2}, py[3] = {y0, y1, y2};
    // Two equal x values would make the choice of a middle point by x ambiguous, so y is used
    // then.
    bool shared_x = x0 == x1 || x0 == x2 || x1 == x2;
    const std::int32_t* key = shared_x ? py : px;
    int m = 0;
    for (int k = 0; k < 3; ++k)
        if (geo_in_range(key[(k + 1) % 3], key[(k + 2) % 3], key[k])) {
            m = k;
            break;
        }
    int a = (m + 1) % 3, b = (m + 2) % 3;
    double dab = geo_distance_f(px[a], py[a], px[b], py[b]);
    double dam = geo_distance_f(px[a], py[a], px[m], py[m]);
    double dmb = geo_distance_f(px[m], py[m], px[b], py[b]);
    return dab + (factor - 1.0) * std::min(dam, dmb) >= dam + dmb;
}

namespace {

// The box edges in the order left, bottom, right, top.
void box_edges(const Box* b, DSeg edges[4])
{
    edges[0] = {double(b->minx), double(b->miny), double(b->minx), double(b->maxy)};
    edges[1] = {double(b->minx), double(b->miny), double(b->maxx), double(b->miny)};
    edges[2] = {double(b->maxx), double(b->maxy), double(b->maxx), double(b->miny)};
    edges[3] = {double(b->minx), double(b->maxy), double(b->maxx), double(b->maxy)};
}

Box segment_box(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
{
    Box b;
    geo_box_from_corners(&b, x0, y0, x1, y1);
    return b;
}

// Passing 1 for `ends` rules out the -1 result, so parallel contact along the edge is reported
// with a point as well.
bool meets_edge(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, const DSeg& e,
                DbPoint* at)
{
    DbPoint p{};
    int r = geo_segment_intersect_f(x0, y0, x1, y1, e.x0, e.y0, e.x1, e.y1, 1, &p.x, &p.y);
    if (r == 0)
        return false;
    geo_points_store(at, p);
    return true;
}

}  // namespace

// Only contact with the outline counts: a segment lying wholly inside without touching an edge
// gives 0, unlike in geo_segment_meets_box.
int geo_segment_crosses_box_edge(std::int32_t x0, std::int32_t y0,
                                 std::int32_t x1, std::int32_t y1,
                                 const Box* box)
{
    Box sb = segment_box(x0, y0, x1, y1);
    if (!geo_boxes_overlap(&sb, box))
        return 0;
    DSeg edges[4];
    box_edges(box, edges);
    for (const DSeg& e : edges)
        if (meets_edge(x0, y0, x1, y1, e, nullptr))
            return 1;
    return 0;
}

int geo_segment_box_crossings(std::int32_t x0, std::int32_t y0,
                              std::int32_t x1, std::int32_t y1,
                              const Box* box, DbPoint* first,
                              DbPoint* second)
{
    // The points come in edge order, not in order along the segment. A corner belongs to two edges
    // and can fill both: (-5,-5)-(5,5) against the box 0..10 finds (0, 0) on the left edge and
    // again on the bottom edge, and returns 2.
    DSeg edges[4];
    box_edges(box, edges);
    int n = 0;
    for (const DSeg& e : edges) {
        DbPoint p;
        if (!meets_edge(x0, y0, x1, y1, e, &p))
            continue;
        geo_points_store(n == 0 ? first : second, p);
        if (++n == 2)
            break;
    }
    return n;
}

int geo_segment_meets_box(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                          std::int32_t y1, const Box* box)
{
    Box sb = segment_box(x0, y0, x1, y1);
    if (!geo_boxes_overlap(&sb, box))
        return 0;
    if (geo_point_in_box(x0, y0, box) || geo_point_in_box(x1, y1, box))
        return 1;
    // Both ends are outside by now. If they are also within the box's x range, they must lie above
    // and below it, because otherwise the boxes would not overlap; the segment therefore passes
    // through.
    if (box->minx <= x0 && x0 <= box->maxx && box->minx <= x1 && x1 <= box->maxx)
        return 1;
    // The top edge needs no test: with both ends outside, a segment that enters through the top
    // also meets another edge, and the top corners belong to the sides.
    DSeg edges[4];
    box_edges(box, edges);
    // bottom, left, right
    return meets_edge(x0, y0, x1, y1, edges[1], nullptr) || meets_edge(x0, y0, x1, y1, edges[0], nullptr) ||
           meets_edge(x0, y0, x1, y1, edges[2], nullptr);
}

// Without clamp this is the distance to the endless line, and the foot may lie beyond the ends.
// With clamp an end takes over when the foot is off the segment.
double geo_point_segment_distance_f(std::int32_t x, std::int32_t y,
                                    std::int32_t x1, std::int32_t y1,
                                    std::int32_t x2, std::int32_t y2,
                                    int clamp, double* fx, double* fy)
{
    double d1 = geo_distance_f(x, y, x1, y1), d2 = geo_distance_f(x, y, x2, y2);
    double footx, footy;
    bool on;
    if (x1 == x2) {
        footx = x1;
        footy = y;
        on = in_span(y1, y2, footy);
    } else {
        if (y1 == y2) {
            footx = x;
            footy = y1;
        } else {
            // t is 0 at the first end and 1 at the second: for (0,0)-(10,10) and the point (10,0)
            // it is 100 / 200 = 0.5, with the foot at (5, 5). Both differences are non-zero here,
            // so the division is defined.
            double dx = double(x2) - x1, dy = double(y2) - y1;
            double t = ((double(x) - x1) * dx + (double(y) - y1) * dy) / (dx * dx + dy * dy);
            footx = x1 + t * dx;
            footy = y1 + t * dy;
        }
        on = in_span(x1, x2, footx);
    }
    // The huge value stands for "no foot on the segment" and loses to either end distance below.
    double dist = (clamp && !on) ? 1.7e308 : std::hypot(footx - x, footy - y);
    if (clamp) {
        if (d2 < dist) {
            dist = d2;
            footx = x2;
            footy = y2;
        }
        if (d1 < dist) {
            dist = d1;
            footx = x1;
            footy = y1;
        }
    }
    if (fx)
        *fx = footx;
    if (fy)
        *fy = footy;
    return dist;
}

std::int32_t geo_point_segment_distance(std::int32_t x, std::int32_t y,
                                        std::int32_t x1, std::int32_t y1,
                                        std::int32_t x2, std::int32_t y2,
                                        int clamp, DbPoint* foot)
{
    double fx, fy;
    double d = geo_point_segment_distance_f(x, y, x1, y1, x2, y2, clamp, &fx, &fy);
    // The foot and the distance are rounded separately, so the returned value can differ slightly
    // from the distance to the rounded foot.
    geo_points_store(foot, geo_points_pt(geo::round32(fx), geo::round32(fy)));
    return geo::round32(d);
}

// ---------------------------------------------------------------------------
// Polylines in vertex lists

std::int32_t geo_polyline_length(const ListHead* list)
{
    if (!list || list->count < 2)
        return 0;
    double sum = 0.0;
    auto* v = static_cast<VertexNode*>(list->first);
    // Each segment's length is cut before adding: three steps of (1,1) give 3, though the true
    // length is 4.24. Totals above the coordinate limit are clamped to it.
    for (VertexNode* n = vtx_next(v); n; v = n, n = vtx_next(n))
        sum += geo_distance(v->x, v->y, n->x, n->y);
    return geo::trunc32(sum);
}

int geo_polylines_cross_count(const ListHead* a, const ListHead* b,
                              const Box* box_a, const Box* box_b, int limit)
{
    (void)box_a;
    if (!a || !b)
        return 0;
    int count = 0;
    auto* a0 = static_cast<VertexNode*>(a->first);
    for (VertexNode* a1 = vtx_next(a0); a1 && count < limit; a0 = a1, a1 = vtx_next(a1)) {
        Box sa = segment_box(a0->x, a0->y, a1->x, a1->y);
        // box_b must enclose all of b, since segments of a outside it are skipped without a look
        // at b.
        if (!geo_boxes_overlap(&sa, box_b))
            continue;
        auto* b0 = static_cast<VertexNode*>(b->first);
        for (VertexNode* b1 = vtx_next(b0); b1 && count < limit; b0 = b1, b1 = vtx_next(b1)) {
            Box sb = segment_box(b0->x, b0->y, b1->x, b1->y);
            // A crossing at a vertex counts once for each segment that touches it: (0,0)-(10,0)
            // against (5,-5), (5,0), (5,5) gives 2. The result is therefore not a count of
            // distinct points.
            if (geo_boxes_overlap(&sb, &sa) && geo_segments_cross(a0->x, a0->y, a1->x, a1->y, b0->x, b0->y, b1->x, b1->y))
                ++count;
        }
    }
    return count;
}

int geo_polylines_cross(const ListHead* a, const ListHead* b,
                        const Box* box_a, const Box* box_b)
{
    return geo_polylines_cross_count(a, b, box_a, box_b, 1);
}

// Uses the codes of geo_box_containment: 1 for a in b, 2 for b in a. Nested boxes are required for
// either, so that test comes first. One vertex inside is enough only together with the absence of
// crossings.
int geo_polygon_containment(const ListHead* a, const ListHead* b,
                            const Box* box_a, const Box* box_b)
{
    if (!a || !b || !a->first || !b->first || geo_box_containment(box_a, box_b) == 0)
        return 0;
    const auto* fa = static_cast<VertexNode*>(a->first);
    const auto* fb = static_cast<VertexNode*>(b->first);
    if (poly_point_inside(fb->x, fb->y, a))
        return geo_polylines_cross(a, b, box_a, box_b) ? 0 : 2;
    if (poly_point_inside(fa->x, fa->y, b) && !geo_polylines_cross(a, b, box_a, box_b))
        return 1;
    return 0;
}

namespace {

// The caller owns the new list; p must already repeat its first point if the outline is to be
// closed.
ListHead* list_of(const DbPoint* p, int n)
{
    ListHead* list = vtx_list_new();
    for (int k = 0; k < n; ++k)
        vtx_append(list, p[k].x, p[k].y, 0);
    return list;
}

}  // namespace

// Outlines the area covered by a w by h rectangle moved along the segment, clockwise with y up and
// closed. Halves are cut, so w = 5 gives a width of 4. Coincident ends take the vertical branch
// and yield the plain rectangle.
ListHead* geo_segment_rect_outline(std::int32_t x0, std::int32_t y0,
                                   std::int32_t x1, std::int32_t y1,
                                   std::int32_t w, std::int32_t h)
{
    std::int32_t hw = w / 2, hh = h / 2;
    if (x0 == x1) {
        std::int32_t top = std::max(y0, y1) + hh, bottom = std::min(y0, y1) - hh;
        const DbPoint p[5] = {{x0 - hw, top}, {x0 + hw, top}, {x0 + hw, bottom}, {x0 - hw, bottom}, {x0 - hw, top}};
        return list_of(p, 5);
    }
    if (y0 == y1) {
        std::int32_t right = std::max(x0, x1) + hw, left = std::min(x0, x1) - hw;
        const DbPoint p[5] = {{right, y0 - hh}, {left, y0 - hh}, {left, y0 + hh}, {right, y0 + hh}, {right, y0 - hh}};
        return list_of(p, 5);
    }
    DbPoint l = geo_points_pt(x0, y0), r = geo_points_pt(x1, y1);
    if (l.x > r.x)
        std::swap(l, r);
    // A slanted stroke is a hexagon, and the corners that are left out depend on the slope. Rising
    // from (0,0) to (10,10) with w = h = 4 it runs (2,-2), (-2,-2), (-2,2), (8,12), (12,12),
    // (12,8) and back.
    if (l.y < r.y) {
        const DbPoint p[7] = {{l.x + hw, l.y - hh}, {l.x - hw, l.y - hh}, {l.x - hw, l.y + hh}, {r.x - hw, r.y + hh},
                              {r.x + hw, r.y + hh}, {r.x + hw, r.y - hh}, {l.x + hw, l.y - hh}};
        return list_of(p, 7);
    }
    const DbPoint p[7] = {{l.x - hw, l.y - hh}, {l.x - hw, l.y + hh}, {l.x + hw, l.y + hh}, {r.x + hw, r.y + hh},
                          {r.x + hw, r.y - hh}, {r.x - hw, r.y - hh}, {l.x - hw, l.y - hh}};
    return list_of(p, 7);
}

// The band ends flat at the two points, without the extension that geo_segment_rect_outline adds.
// Coincident ends give a zero offset and five equal points.
ListHead* geo_segment_band_outline(std::int32_t x0, std::int32_t y0,
                                   std::int32_t x1, std::int32_t y1,
                                   std::int32_t w)
{
    if (y1 < y0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    std::int32_t ox, oy;
    geo_perpendicular_offset(x0, y0, x1, y1, w / 2, &ox, &oy);
    DbPoint p[5] = {{x0 + ox, y0 + oy}, {x1 + ox, y1 + oy}, {x1 - ox, y1 - oy}, {x0 - ox, y0 - oy}, {x0 + ox, y0 + oy}};
    ListHead* list = list_of(p, 5);
    // Gives the outline one orientation whatever the slope. Reversing keeps it closed because the
    // first and last points are equal; the first list has to be freed, as a new one replaces it.
    if (poly_orientation(list) < 0) {
        vtx_list_free(list, 1);
        std::reverse(p, p + 5);
        list = list_of(p, 5);
    }
    return list;
}

// ---------------------------------------------------------------------------
// Touch points and value lists

TouchPoint* touch_point_add(ListHead* list, int kind, std::int32_t x,
                            std::int32_t y, VertexNode* first,
                            VertexNode* second)
{
    // Points are appended, so the list keeps the order of the calls. A null list or a failed
    // allocation returns null and changes nothing. The vertices are only referred to, not owned.
    if (!list)
        return nullptr;
    auto* t = static_cast<TouchPoint*>(mem_alloc(sizeof(TouchPoint)));
    if (!t)
        return nullptr;
    *t = TouchPoint{x, y, first, second, kind, nullptr, static_cast<TouchPoint*>(list->last)};
    if (list->last)
        static_cast<TouchPoint*>(list->last)->next = t;
    else
        list->first = t;
    list->last = t;
    ++list->count;
    return t;
}

// Returns the following point so that a loop can remove while it walks, as touch_list_free does.
// The point must belong to this list, because the list's ends and count are updated with it.
TouchPoint* touch_point_remove(ListHead* list, TouchPoint* point)
{
    if (!list || !point)
        return nullptr;
    TouchPoint* next = point->next;
    if (point->prev)
        point->prev->next = next;
    else
        list->first = next;
    if (next)
        next->prev = point->prev;
    else
        list->last = point->prev;
    --list->count;
    mem_free(point, sizeof(TouchPoint));
    return next;
}

// The list header is freed along with the points, so the caller's pointer is dead afterwards; the
// vertices they refer to stay.
void touch_list_free(ListHead* list)
{
    if (!list)
        return;
    for (auto* t = static_cast<TouchPoint*>(list->first); t;)
        t = touch_point_remove(list, t);
    mem_free(list, sizeof(ListHead));
}

// Each output may be null if it isn't wanted. With a null point nothing is written and 0 is
// returned.
int touch_point_get(const TouchPoint* point, int* kind, DbPoint* location,
                    VertexNode** first, VertexNode** second)
{
    if (!point)
        return 0;
    if (kind)
        *kind = point->kind;
    geo_points_store(location, geo_points_pt(point->x, point->y));
    if (first)
        *first = point->first;
    if (second)
        *second = point->second;
    return 1;
}

// Pushes at the front, so values are read back last in, first out. If the allocation fails, *head
// keeps its old list.
ValueNode* lst_push_value(ValueNode** head, void* value)
{
    auto* node = static_cast<ValueNode*>(mem_alloc(sizeof(ValueNode)));
    if (!node)
        return nullptr;
    node->value = value;
    // The old head must be stored in the node before *head is overwritten, or the rest of the list
    // would be lost.
    node->next = *head;
    *head = node;
    return node;
}
