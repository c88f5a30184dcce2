// Clipping a straight segment to an axis-aligned window (the hatch fill cuts
// its hatch lines at the fill's box before drawing them): region codes of the
// end points, then each outside end point is moved onto the window edge its
// code names until both are inside or both lie beyond one edge.
#include "design/design.h"

namespace {

constexpr int kClipLeft = 1;
constexpr int kClipRight = 2;
constexpr int kClipBelow = 4;
constexpr int kClipAbove = 8;
// Every edge moves an end point at most once in exact arithmetic; the
// truncation to whole units can only keep a point inside an edge it was
// moved onto, so this bound is never reached by a proper segment.
constexpr int kClipRoundsMax = 16;

struct ClipWindow {
    double xmin, ymin, xmax, ymax;
};
ClipWindow g_clip_window = {0.0, 0.0, 0.0, 0.0};

// toward zero, as a double again
double clip_truncate(double v) { return double(std::int64_t(v)); }

}  // namespace

void clip_set_window(std::int32_t xmin, std::int32_t ymin, std::int32_t xmax, std::int32_t ymax)
{
    g_clip_window = ClipWindow{double(xmin), double(ymin), double(xmax), double(ymax)};
}

int clip_region_code(double x, double y)
{
    const ClipWindow& w = g_clip_window;
    int code = 0;
    if (x < w.xmin)
        code |= kClipLeft;
    else if (x > w.xmax)
        code |= kClipRight;
    if (y < w.ymin)
        code |= kClipBelow;
    else if (y > w.ymax)
        code |= kClipAbove;
    return code;
}

int clip_segment(std::int32_t& x1, std::int32_t& y1, std::int32_t& x2, std::int32_t& y2)
{
    const ClipWindow& w = g_clip_window;
    const double ox1 = x1, oy1 = y1, ox2 = x2, oy2 = y2;
    double ax = ox1, ay = oy1, bx = ox2, by = oy2;
    int c1 = clip_region_code(ax, ay);
    int c2 = clip_region_code(bx, by);
    for (int round = 0; c1 || c2; ++round) {
        if ((c1 & c2) || round == kClipRoundsMax)
            return 0;
        int c = c1 ? c1 : c2;
        double x, y;
        // The edge is met where the original segment meets it: an end point
        // moved onto an edge was truncated and lies off the line, so taking
        // the next crossing from it would carry that error along the edge
        // (by the slope). A code bit on an axis means the end points differ
        // on that axis, so no division below is by zero.
        if (c & kClipLeft) {
            y = oy1 + (w.xmin - ox1) * (oy2 - oy1) / (ox2 - ox1);
            x = w.xmin;
        } else if (c & kClipRight) {
            y = oy1 + (w.xmax - ox1) * (oy2 - oy1) / (ox2 - ox1);
            x = w.xmax;
        } else if (c & kClipBelow) {
            x = ox1 + (w.ymin - oy1) * (ox2 - ox1) / (oy2 - oy1);
            y = w.ymin;
        } else {
            x = ox1 + (w.ymax - oy1) * (ox2 - ox1) / (oy2 - oy1);
            y = w.ymax;
        }
        x = clip_truncate(x);
        y = clip_truncate(y);
        if (c == c1) {
            ax = x;
            ay = y;
            c1 = clip_region_code(ax, ay);
        } else {
            bx = x;
            by = y;
            c2 = clip_region_code(bx, by);
        }
    }
    x1 = std::int32_t(ax);
    y1 = std::int32_t(ay);
    x2 = std::int32_t(bx);
    y2 = std::int32_t(by);
    return 1;
}
