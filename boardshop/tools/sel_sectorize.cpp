// Arcs, circles and ellipses as chains of straight segments: the point
// generators, the arc-deviation preferences and the step a deviation allows.
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "frame/frame.h"
#include "model/model.h"
#include "tools/tools.h"

namespace {

constexpr double kSectPi = 3.14159265358979323846;
constexpr double kSectRadPerDeg = kSectPi / 180.0;
// Steps finer than this would make unbounded chains; they are widened to it.
constexpr double kSectMinStep = 0.01;
constexpr double kSectDbPerInch = 12700000.0;
constexpr double kSectArcDeviationDefault = 0.0005;      // inches
constexpr double kSectAperArcDeviationDefault = 0.00005;  // inches

// The step to use, degrees: 0 for a zero or undefined step (no chain), else
// at least the least step in size, with its sign.
double sect_usable_step(double step)
{
    if (!std::isfinite(step) || step == 0.0)
        return 0.0;
    if (std::fabs(step) < kSectMinStep)
        return step < 0 ? -kSectMinStep : kSectMinStep;
    return step;
}

// Drops the fraction towards zero, so -2.7 gives -2. Casting NaN or an out-of-range double to an
// integer is undefined in C++, hence the 0 and the clamping before the cast.
std::int32_t sect_trunc(double v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return INT32_MAX;
    if (v <= -2147483648.0)
        return INT32_MIN;
    return std::int32_t(v);
}

// Halves away from zero.
std::int32_t sect_round(double v) { return sect_trunc(v < 0 ? v - 0.5 : v + 0.5); }

// Direction from the centre in radians, brought from atan2's range into 0 to 2 pi: a point
// straight below the centre gives 1.5 pi, not -0.5 pi. sect_sweep relies on this, since it adds at
// most one turn.
double sect_angle_of(std::int32_t x, std::int32_t y, std::int32_t cx, std::int32_t cy)
{
    double a = std::atan2(double(y) - cy, double(x) - cx);
    if (a < 0)
        a += 2.0 * kSectPi;
    return a;
}

double sect_dist(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
{
    return std::hypot(double(x1) - x0, double(y1) - y0);
}

// Start and end angles of a sweep in the step's direction (radians) and the
// number of steps; equal angles make a whole turn.
int sect_sweep(double* a1, double* a2, double s)
{
    // With a positive step, 270 to 90 degrees becomes 270 to 450, a sweep of 180. With a negative
    // step the start gains the turn instead: 90 to 270 becomes 450 to 270.
    if (s > 0) {
        if (*a1 >= *a2)
            *a2 += 2.0 * kSectPi;
    } else if (*a2 >= *a1) {
        *a1 += 2.0 * kSectPi;
    }
    return int(std::ceil((*a2 - *a1) / s));
}

void sect_add(ListHead* list, std::int32_t x, std::int32_t y) { vtx_append_merge_collinear(list, x, y, 0); }

// Reads a preference given in inches and returns it in database units: 0.0005 gives 6350.
double sect_read_deviation(const char* key, const char* def, double def_inches)
{
    char text[64];
    ini_read("Preferences", key, def, text, int(sizeof text));
    double v = 0.0;
    // a value that is not a positive number takes the default
    if (std::sscanf(text, "%lf", &v) != 1 || !std::isfinite(v) || v <= 0.0)
        v = def_inches;
    return v * kSectDbPerInch;
}

}  // namespace

// Tells whether another point fits before the end; the three values must share one unit. Asking
// for more than an eighth of a step keeps a point from landing almost on the end: with step 10 and
// end 90, angle 80 passes, while 89 leaves 1, below 1.25, and fails.
int sel_arc_step_left(double angle, double end, double step)
{
    const double left = step > 0 ? end - angle : angle - end;
    return left > std::fabs(step) / 8.0 ? 1 : 0;
}

// The step is in degrees and its sign gives the direction. Points go onto the given list, or onto
// a new one when it is null. The result is null, with the given list untouched, for an unusable
// step or a start or end on the centre.
ListHead* sel_arc_to_points(std::int32_t sx, std::int32_t sy, std::int32_t ex, std::int32_t ey, std::int32_t cx,
                            std::int32_t cy, double step, int skip_start, ListHead* list, int circumscribe)
{
    const double d = sect_usable_step(step);
    if (d == 0.0)
        return nullptr;
    if (sx == cx && sy == cy)
        return nullptr;
    double r1 = sect_dist(sx, sy, cx, cy);
    double a1 = sect_angle_of(sx, sy, cx, cy);
    const double h = d / 2.0 * kSectRadPerDeg;
    // Pushes the corners out so that the middles of the segments touch the arc instead of cutting
    // inside it: a 60 degree step turns radius 1000 into 1000 / cos 30, rounded up to 1155.
    if (circumscribe)
        r1 = std::ceil(r1 / std::cos(h));
    if (ex == cx && ey == cy)
        return nullptr;
    double a2 = sect_angle_of(ex, ey, cx, cy);
    const double s = d * kSectRadPerDeg;
    int n = sect_sweep(&a1, &a2, s);
    double r2 = sect_dist(ex, ey, cx, cy);
    if (circumscribe)
        r2 = std::ceil(r2 / std::cos(h));
    const double chord = sect_dist(sx, sy, ex, ey);

    if (chord > 0.000001 && std::fabs(s) > 0.000001 && r2 - r1 <= s && 360.0 / std::fabs(s) < 2.0 * kSectPi * r1 / chord) {
        ListHead* out = list ? list : vtx_list_new();
        if (!out)
            return nullptr;
        sect_add(out, sx, sy);
        sect_add(out, ex, ey);
        return out;
    }
    if (std::fabs(r1 - r2) < 0.01)
        r1 = (r1 + r2) / 2.0;
    ListHead* out = list ? list : vtx_list_new();
    if (!out)
        return nullptr;
    if (!skip_start)
        sect_add(out, sx, sy);
    double angle = a1 + s;
    if (circumscribe) {
        angle = a1;
        ++n;
    }
    // The exact end point follows after the loop, so a plain 90 degree arc at step 10 places 10 to
    // 80 here. Should rounding make the count 10 instead of 9, the step test rejects the extra
    // point at 90.
    for (int i = 1; i < n; ++i) {
        if (sel_arc_step_left(angle, a2, s)) {
            sect_add(out, cx + sect_trunc(std::cos(angle) * r1), cy + sect_trunc(std::sin(angle) * r1));
            angle += s;
        }
    }
    if (circumscribe && angle - s < a2)
        sect_add(out, cx + sect_trunc(std::cos(a2) * r1), cy + sect_trunc(std::sin(a2) * r1));
    sect_add(out, ex, ey);
    return out;
}

// Runs in the direction of growing angle whatever the step's sign. The corners sit at the middles
// of equal steps, on a radius enlarged so that the segments between them touch the circle at the
// step boundaries.
ListHead* sel_arc_circumscribed(std::int32_t sx, std::int32_t sy, std::int32_t ex, std::int32_t ey, std::int32_t cx,
                                std::int32_t cy, double step, int skip_start, ListHead* list)
{
    const double d = std::fabs(sect_usable_step(step));
    if (d == 0.0 || (sx == cx && sy == cy))
        return nullptr;
    double sweep = (sect_angle_of(ex, ey, cx, cy) - sect_angle_of(sx, sy, cx, cy)) / kSectRadPerDeg;
    if (sweep < 0)
        sweep += 360.0;
    // equal start and end directions make a whole circle
    if (sweep <= 0.0)
        sweep = 360.0;
    const double a0 = sect_angle_of(sx, sy, cx, cy) / kSectRadPerDeg;
    // Taking one degree off spreads a remainder of less than a degree over the steps instead of
    // adding another: at step 30, sweeps of 90 and 90.5 both give 3 steps, and 91 gives 4.
    const int n = int((sweep - 1.0) / d) + 1;
    const double dd = sweep / n;
    const double radius = std::trunc(sect_dist(sx, sy, cx, cy) / std::cos(dd / 2.0 * kSectRadPerDeg));
    ListHead* out = list ? list : vtx_list_new();
    if (!out)
        return nullptr;
    if (!skip_start)
        sect_add(out, sx, sy);
    for (int k = 0; k < n; ++k) {
        const double a = (a0 + dd / 2.0 + k * dd) * kSectRadPerDeg;
        sect_add(out, cx + sect_round(radius * std::cos(a)), cy + sect_round(radius * std::sin(a)));
    }
    sect_add(out, ex, ey);
    return out;
}

ListHead* sel_ellipse_arc_to_points(std::int32_t sx, std::int32_t sy, std::int32_t ex, std::int32_t ey,
                                    std::int32_t cx, std::int32_t cy, double step, std::int32_t width,
                                    std::int32_t height)
{
    const double d = sect_usable_step(step);
    if (d == 0.0 || width == 0 || height == 0 || (sx == cx && sy == cy) || (ex == cx && ey == cy))
        return nullptr;
    double a1 = sect_angle_of(sx, sy, cx, cy);
    double a2 = sect_angle_of(ex, ey, cx, cy);
    const double s = d * kSectRadPerDeg;
    const int n = sect_sweep(&a1, &a2, s);
    ListHead* out = vtx_list_new();
    if (!out)
        return nullptr;
    sect_add(out, sx, sy);
    double angle = a1 + s;
    for (int i = 1; i < n && sel_arc_step_left(angle, a2, s); ++i) {
        sect_add(out, cx + sect_trunc(std::cos(angle) * width / 2.0), cy + sect_trunc(std::sin(angle) * height / 2.0));
        angle += s;
    }
    sect_add(out, ex, ey);
    return out;
}

// The ellipse is centred on the origin and starts at its positive x end. The first point is not
// repeated at the end: step 90 gives the four points at 0, 90, 180 and 270 degrees.
ListHead* sel_ellipse_to_points(std::int32_t width, std::int32_t height, double step)
{
    const double d = sect_usable_step(step);
    if (d == 0.0 || width == 0 || height == 0)
        return nullptr;
    const int n = int(std::ceil(360.0 / std::fabs(d)));
    ListHead* list = vtx_list_new();
    if (!list)
        return nullptr;
    const double rx = width / 2.0, ry = height / 2.0;
    sect_add(list, sect_trunc(rx), 0);
    for (int k = 1; k < n; ++k) {
        const double a = k * d * kSectRadPerDeg;
        sect_add(list, sect_trunc(std::cos(a) * rx), sect_trunc(std::sin(a) * ry));
    }
    return list;
}

// The point at the given distance from the first point on the line to the second, as a weighted
// mean: from (0,0) towards (10,0), distance 3 gives (10*3 + 0*7) / 10 = 3. A distance beyond the
// second point extends the line, and a negative one goes the other way.
DbPoint sel_point_toward(std::int32_t x1, std::int32_t y1, std::int32_t distance, std::int32_t x2, std::int32_t y2)
{
    if (x1 == x2 && y1 == y2)
        return DbPoint{x2, y2};
    const std::int64_t dx = std::int64_t(x2) - x1, dy = std::int64_t(y2) - y1;
    std::int64_t len;
    if (dx == 0)
        len = dy < 0 ? -dy : dy;
    else if (dy == 0)
        len = dx < 0 ? -dx : dx;
    else
        len = std::int64_t(std::sqrt(double(dx) * double(dx) + double(dy) * double(dy)));
    if (len == 0)
        return DbPoint{x2, y2};
    if (distance == 0)
        return DbPoint{x1, y1};
    // exact in the 64-bit mantissa for any 32-bit coordinates and distance
    const long double t = distance, l = (long double)len;
    return DbPoint{sect_trunc(double((x2 * t + x1 * (l - t)) / l)), sect_trunc(double((y2 * t + y1 * (l - t)) / l))};
}

double sel_arc_deviation() { return sect_read_deviation("Arc_Deviation", "0.0005", kSectArcDeviationDefault); }

double sel_aper_arc_deviation()
{
    return sect_read_deviation("Aper_Arc_Deviation", "0.00005", kSectAperArcDeviationDefault);
}

double sel_step_for_deviation(double deviation, std::int32_t radius)
{
    // A chord over a step departs from the circle by radius * (1 - cos(step / 2)), solved here for
    // the step: radius 1000 and deviation 1 give about 5.1 degrees. A zero radius yields NaN or
    // minus infinity, which the limits below turn into a step of 360.
    double c = (double(radius) - deviation) / double(radius);
    if (!(c == c))
        c = -1.0;
    if (c < -1.0)
        c = -1.0;
    if (c > 1.0)
        c = 1.0;
    return 2.0 * std::acos(c) / kSectRadPerDeg;
}
