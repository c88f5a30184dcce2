// Stroke primitives on world points: circles as ellipses, thick segments,
// rectangle items and box outlines.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "display/draw/draw_ctx.h"
#include "model/model.h"

using namespace plat;

namespace {

// Rounds halves away from zero, so that offsets of equal size and opposite sign stay symmetric.
long sworld_round_away(double v)
{
    return long(v >= 0 ? v + 0.5 : v - 0.5);
}

std::int32_t sworld_clamp32(std::int64_t v)
{
    return std::int32_t(std::clamp<std::int64_t>(v, -2147483647, 2147483647));
}

// placed and transformed
POINT sworld_dev(const DrawCtx* ctx, std::int32_t x, std::int32_t y)
{
    draw_place_point(ctx->xform, &x, &y);
    std::int32_t dx = 0, dy = 0;
    draw_xform_point(x, y, &dx, &dy, ctx->xform);
    return POINT{dx, dy};
}

}  // namespace

// Moves a world point in place: relative to the origin it is mirrored, then rotated
// counter-clockwise, and last moved back and shifted. With origin (100, 100), angle 90 and shift
// (5, 0), the point (110, 100) becomes (105, 110). Mirroring has to precede the rotation, as the
// two do not commute in general.
void draw_place_point(const ViewXform* t, std::int32_t* x, std::int32_t* y)
{
    if (!t->placement_on)
        return;
    // Two int32 values can differ by more than an int32 holds, so the work is done in 64 bits and
    // clamped at the end.
    std::int64_t dx = std::int64_t(*x) - t->place_ox;
    std::int64_t dy = std::int64_t(*y) - t->place_oy;
    if (t->place_mirror == 1)
        dy = -dy;
    else if (t->place_mirror == 2)
        dx = -dx;
    std::int64_t rx = dx, ry = dy;
    // The angle is brought into 0 to 359, so -90 is handled as 270. Quarter turns just swap and
    // negate coordinates, which keeps them exact; other angles are rounded to whole units.
    switch (((t->place_angle % 360) + 360) % 360) {
    case 0: break;
    case 90: rx = -dy; ry = dx; break;
    case 180: rx = -dx; ry = -dy; break;
    case 270: rx = dy; ry = -dx; break;
    default: {
        const double a = t->place_angle * 3.14159265358979323846 / 180.0;
        const double c = std::cos(a), s = std::sin(a);
        rx = sworld_round_away(double(dx) * c - double(dy) * s);
        ry = sworld_round_away(double(dx) * s + double(dy) * c);
        break;
    }
    }
    *x = sworld_clamp32(t->place_ox + rx + t->place_dx);
    *y = sworld_clamp32(t->place_oy + ry + t->place_dy);
}

// Gives the angle in degrees between points on a circle of radius r so that a chord strays from
// the arc by at most t. That distance is r * (1 - cos(step / 2)), solved here for step: r = 1000
// and t = 10 give about 16.2. The result is at least 0.01, so callers can divide by it.
double draw_arc_step(double r, double t)
{
    if (r >= 2 * t && r > 0) {
        const double step = 2.0 * std::acos((r - t) / r) * 180.0 / 3.14159265358979323846;
        if (step > 0.01)
            return step;
    }
    return 0.01;
}

// Evens out the sides of a sorted box by trimming the long one and, when the short span is odd,
// widening that by one. Left 0, right 10, top 0, bottom 7 becomes left 1, right 9, top -1, bottom
// 8 in two rounds: a span that is even and so has a middle pixel.
void draw_square_fix(int* left, int* top, int* right, int* bottom)
{
    const bool wider = *right - *left > *bottom - *top;
    int* lo_long = wider ? left : top;
    int* hi_long = wider ? right : bottom;
    int* lo_short = wider ? top : left;
    int* hi_short = wider ? bottom : right;
    int d = std::abs((*right - *left) - (*bottom - *top));
    while (d > 0) {
        // An even difference closes by two, with one step at the low end of the long side and one
        // more below; an odd difference closes by one.
        const bool even_d = d % 2 == 0;
        if (even_d)
            ++*lo_long;
        if ((*hi_short - *lo_short) % 2 == 0)
            --*hi_long;
        else
            --*lo_short;
        d -= even_d ? 2 : 1;
    }
}

void draw_ellipse_box(std::int32_t x, std::int32_t y, std::int32_t diameter, DrawCtx* ctx)
{
    // Halving drops the odd unit, so a diameter of 7 is drawn with radius 3.
    const std::int32_t r = diameter / 2;
    POINT a = sworld_dev(ctx, sworld_clamp32(std::int64_t(x) - r), sworld_clamp32(std::int64_t(y) - r));
    POINT b = sworld_dev(ctx, sworld_clamp32(std::int64_t(x) + r), sworld_clamp32(std::int64_t(y) + r));
    int left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    int top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    // The two corners are rounded to pixels separately, which can leave the sides unequal; without
    // this step the circle would come out slightly oval.
    if (right - left != bottom - top)
        draw_square_fix(&left, &top, &right, &bottom);
    Ellipse(ctx->dc, left, top, dev_add_clamp(right, 1), dev_add_clamp(bottom, 1));
    ctx->drawn = 1;
}

// The world counterpart of draw_seg_px: the width is laid out in world units before the transform,
// so it scales with the view, and no clipping is done here.
void draw_segment_world(const DbPoint* p1, const DbPoint* p2, std::int32_t w, int kind, DrawCtx* ctx)
{
    const std::int64_t dx = std::int64_t(p2->x) - p1->x, dy = std::int64_t(p2->y) - p1->y;
    if (dx == 0 || dy == 0) {
        if (w > 1) {
            const std::int32_t h = w / 2;
            std::int32_t x1 = std::min(p1->x, p2->x), x2 = std::max(p1->x, p2->x);
            std::int32_t y1 = std::min(p1->y, p2->y), y2 = std::max(p1->y, p2->y);
            if (dy == 0) {
                y1 = sworld_clamp32(std::int64_t(y1) - h);
                y2 = sworld_clamp32(std::int64_t(y2) + h);
            } else {
                x1 = sworld_clamp32(std::int64_t(x1) - h);
                x2 = sworld_clamp32(std::int64_t(x2) + h);
            }
            POINT a = sworld_dev(ctx, x1, y1), b = sworld_dev(ctx, x2, y2);
            // The transform may swap the corners, so they are sorted, and one is added for the
            // right and bottom edges that Rectangle leaves out.
            Rectangle(ctx->dc, std::min(a.x, b.x), std::min(a.y, b.y), dev_add_clamp(std::max(a.x, b.x), 1),
                      dev_add_clamp(std::max(a.y, b.y), 1));
        } else {
            POINT a = sworld_dev(ctx, p1->x, p1->y), b = sworld_dev(ctx, p2->x, p2->y);
            MoveToEx(ctx->dc, a.x, a.y, nullptr);
            LineTo(ctx->dc, b.x, b.y);
        }
        ctx->drawn = 1;
        return;
    }
    long ox, oy;
    if (std::llabs(dx) == std::llabs(dy)) {
        // A square aperture swept at 45 degrees covers its diagonal, w * sqrt 2,
        // so each offset component is w; a round one covers w.
        const double f = kind == 2 ? 1.0 : 0.7071067811865;
        const long o = sworld_round_away(double(w) * f);
        ox = dx == dy ? -o : o;
        oy = o;
    } else {
        const double len = std::sqrt(double(dx) * double(dx) + double(dy) * double(dy));
        // As in draw_seg_px, this is the direction turned a quarter and scaled to w; dx = 30, dy =
        // 40 and w = 10 give (8, -6).
        ox = sworld_round_away(double(dy) * w / len);
        oy = sworld_round_away(-double(dx) * w / len);
    }
    // The same half is used on both sides of the centre line, without the pixel split. Division
    // truncates toward zero, so 7 and -7 give 3 and -3.
    const long hx = ox / 2, hy = oy / 2;
    POINT q[4] = {
        sworld_dev(ctx, sworld_clamp32(p1->x + std::int64_t(hx)), sworld_clamp32(p1->y + std::int64_t(hy))),
        sworld_dev(ctx, sworld_clamp32(p2->x + std::int64_t(hx)), sworld_clamp32(p2->y + std::int64_t(hy))),
        sworld_dev(ctx, sworld_clamp32(p2->x - std::int64_t(hx)), sworld_clamp32(p2->y - std::int64_t(hy))),
        sworld_dev(ctx, sworld_clamp32(p1->x - std::int64_t(hx)), sworld_clamp32(p1->y - std::int64_t(hy))),
    };
    Polygon(ctx->dc, q, 4);
    ctx->drawn = 1;
}

void draw_rect_item(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, DrawCtx* ctx)
{
    // Each corner is transformed by itself, so a rectangle under a rotated placement is drawn
    // turned. The corners are listed around the edge, which keeps the polygon from crossing
    // itself.
    POINT q[4] = {sworld_dev(ctx, x1, y1), sworld_dev(ctx, x1, y2), sworld_dev(ctx, x2, y2),
                  sworld_dev(ctx, x2, y1)};
    Polygon(ctx->dc, q, 4);
    ctx->drawn = 1;
}

void draw_box_outline(std::int32_t minx, std::int32_t maxy, std::int32_t maxx, std::int32_t miny, DrawCtx* ctx)
{
    POINT q[5] = {sworld_dev(ctx, minx, maxy), sworld_dev(ctx, maxx, maxy), sworld_dev(ctx, maxx, miny),
                  sworld_dev(ctx, minx, miny), POINT{}};
    // Repeating the first device point closes the outline, as the batch receives it as a polyline.
    // Code that draws directly to the device context afterwards should flush the batch first, as
    // draw_pin_marker does.
    q[4] = q[0];
    gdi_batch_add(ctx->cache, ctx->dc, q, 5);
    ctx->drawn = 1;
}
