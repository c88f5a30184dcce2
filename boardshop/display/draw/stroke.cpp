// Stroke primitives on device points: one-pixel lines, thick segments split
// into pixels on either side of the centre line, and polylines of a width.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "display/draw/draw_ctx.h"
#include "model/model.h"

using namespace plat;

namespace {

// the window box grown by g on all sides, as a Box with min <= max
Box stroke_window_grown(const DrawCtx* ctx, int g)
{
    // The two corners in window_box may come in either order, so min and max sort them on each
    // axis before the box is grown.
    const std::int32_t* wb = ctx->window_box;
    Box b{};
    b.minx = dev_add_clamp(std::min(wb[0], wb[2]), -g);
    b.maxx = dev_add_clamp(std::max(wb[0], wb[2]), g);
    b.miny = dev_add_clamp(std::min(wb[1], wb[3]), -g);
    b.maxy = dev_add_clamp(std::max(wb[1], wb[3]), g);
    return b;
}

// The cast to long truncates toward zero, so the half is added with the sign of v: 2.5 gives 3 and
// -2.5 gives -3. Opposite offsets therefore round to opposite values.
long stroke_round_away(double v)
{
    return long(v >= 0 ? v + 0.5 : v - 0.5);
}

}  // namespace

// Shares w pixels out around a centre pixel that belongs to neither part: w = 5 gives 2 and 2, w =
// 4 gives 2 and 1, w = 1 gives 0 and 0. A width of 2 is the exception: it gives 1 and 1 and so
// covers three pixels.
void draw_px_split(int w, int* half, int* other_half)
{
    *half = w / 2;
    if (*half == 1)
        *other_half = 1;
    else if (w % 2 == 0)
        *other_half = w / 2 - 1;
    else
        *other_half = w / 2;
}

// The points go through the view transform alone; draw_place_point is not applied here, unlike in
// the box and marker routines.
void draw_line_ctx(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, DrawCtx* ctx)
{
    std::int32_t ax = 0, ay = 0, bx = 0, by = 0;
    draw_xform_point(x1, y1, &ax, &ay, ctx->xform);
    draw_xform_point(x2, y2, &bx, &by, ctx->xform);
    MoveToEx(ctx->dc, ax, ay, nullptr);
    LineTo(ctx->dc, bx, by);
    ctx->drawn = 1;
}

// Takes any two opposite corners. A box less than two pixels across is drawn as a single line
// instead of a Rectangle. The spans are taken in 64 bits because the difference of two ints may
// not fit in an int.
void draw_dev_rect(int x1, int y1, int x2, int y2, HDC dc)
{
    const int lx = std::min(x1, x2), hx = std::max(x1, x2);
    const int ly = std::min(y1, y2), hy = std::max(y1, y2);
    if (std::int64_t(hx) - lx < 2) {
        MoveToEx(dc, lx, ly, nullptr);
        LineTo(dc, lx, hy);
    } else if (std::int64_t(hy) - ly < 2) {
        MoveToEx(dc, lx, ly, nullptr);
        LineTo(dc, hx, ly);
    } else {
        // Rectangle leaves out its right column and bottom row, so one is added to keep hx and hy
        // inside the figure.
        Rectangle(dc, lx, ly, dev_add_clamp(hx, 1), dev_add_clamp(hy, 1));
    }
}

// The segment must be horizontal or vertical, since just one coordinate of p1 is used across the
// width. With w = 4, a horizontal segment at y = 10 fills rows 9 to 12, and a vertical one at x =
// 10 fills columns 8 to 11.
void draw_seg_rect_px(const POINT* p1, const POINT* p2, int w, DrawCtx* ctx)
{
    int half = 0, other = 0;
    draw_px_split(w, &half, &other);
    int left, top, right, bottom;
    if (p1->y == p2->y) {
        left = std::min(p1->x, p2->x);
        right = std::max(p1->x, p2->x);
        top = dev_add_clamp(p1->y, -other);
        bottom = dev_add_clamp(p1->y, half);
    } else {
        top = std::min(p1->y, p2->y);
        bottom = std::max(p1->y, p2->y);
        left = dev_add_clamp(p1->x, -half);
        right = dev_add_clamp(p1->x, other);
    }
    Rectangle(ctx->dc, left, top, dev_add_clamp(right, 1), dev_add_clamp(bottom, 1));
}

namespace {

// corners of a thick segment from the signed offset (ox, oy): the pixel
// split is applied to each offset as it is
void stroke_seg_corners(const POINT& a, const POINT& b, long ox, long oy, POINT* q)
{
    int hx = 0, hx2 = 0, hy = 0, hy2 = 0;
    draw_px_split(int(ox), &hx, &hx2);
    draw_px_split(int(oy), &hy, &hy2);
    // The corners run from a to b on one side and back from b to a on the other, so that the
    // polygon's edges do not cross.
    q[0] = POINT{dev_add_clamp(a.x, hx2), dev_add_clamp(a.y, hy2)};
    q[1] = POINT{dev_add_clamp(b.x, hx2), dev_add_clamp(b.y, hy2)};
    q[2] = POINT{dev_add_clamp(b.x, -hx), dev_add_clamp(b.y, -hy)};
    q[3] = POINT{dev_add_clamp(a.x, -hx), dev_add_clamp(a.y, -hy)};
}

}  // namespace

void draw_seg_px(const POINT* p1, const POINT* p2, int w, int kind, DrawCtx* ctx)
{
    // The window is grown by the full width before clipping, so a segment whose centre line lies
    // just outside still paints the part of its width that reaches in. A segment rejected by the
    // clip leaves ctx->drawn untouched.
    const Box grown = stroke_window_grown(ctx, w);
    DbPoint c1{}, c2{};
    if (!geo_clip_segment(p1->x, p1->y, p2->x, p2->y, &grown, &c1, &c2))
        return;
    const POINT a{c1.x, c1.y}, b{c2.x, c2.y};
    const std::int64_t dx = std::int64_t(b.x) - a.x, dy = std::int64_t(b.y) - a.y;
    if (dx == 0 || dy == 0) {
        if (w > 1) {
            draw_seg_rect_px(&a, &b, w, ctx);
        } else {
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
        // For w = 10 this gives 10 with kind 2 and 7 otherwise.
        const long o = stroke_round_away(w * f);
        // The signs make the offset perpendicular to the segment: (-o, o) against direction (d,
        // d), and (o, o) against (d, -d).
        ox = dx == dy ? -o : o;
        oy = o;
    } else {
        const double len = std::sqrt(double(dx) * double(dx) + double(dy) * double(dy));
        // The offset is the direction turned a quarter and scaled to length w: dx = 30, dy = 40
        // and w = 10 give len = 50 and the offset (8, -6). len cannot be zero, as both dx and dy
        // are nonzero here.
        ox = stroke_round_away(double(dy) * w / len);
        oy = stroke_round_away(-double(dx) * w / len);
    }
    POINT q[4];
    stroke_seg_corners(a, b, ox, oy, q);
    Polygon(ctx->dc, q, 4);
    ctx->drawn = 1;
}

// Chooses between one batched polyline and separate polygons for the segments. Thin strokes and
// fill mode 0 use the pen already selected, round strokes in mode 1 use a wide pen, and the rest
// go through draw_seg_px.
int draw_stroke_px(const POINT* points, int count, int w, int kind, int round, DrawCtx* ctx)
{
    GdiCache* cache = ctx->cache;
    if (w <= 2 || ctx->fill_mode == 0) {
        gdi_batch_add(cache, ctx->dc, points, count);
        ctx->drawn = 1;
        return 1;
    }
    if (ctx->fill_mode == 1 && round) {
        // The current pen is read before the wide one is selected, since it has to be selected
        // again afterwards. If no wide pen is obtained, the polyline is drawn with the pen in
        // place.
        HPEN previous = cache->current_pen;
        HPEN wide = gdi_wide_pen(cache, w, ctx->draw_pen_colour);
        if (wide)
            gdi_select_pen(cache, ctx->dc, wide);
        gdi_batch_add(cache, ctx->dc, points, count);
        // With no earlier pen to return to, the batch is flushed here, while the wide pen is still
        // selected.
        if (previous)
            gdi_select_pen(cache, ctx->dc, previous);
        else
            gdi_batch_flush(cache, ctx->dc);
        ctx->drawn = 1;
        return 1;
    }
    const Box win = stroke_window_grown(ctx, 0);
    for (int i = 0; i + 1 < count; ++i) {
        const POINT& a = points[i];
        const POINT& b = points[i + 1];
        if (ctx->cull) {
            // The segment's box is widened by w in 64 bits, so coordinates near the int limits do
            // not wrap and pass or fail the test wrongly. A box that just touches the window is
            // kept.
            const std::int64_t lx = std::int64_t(std::min(a.x, b.x)) - w, hx = std::int64_t(std::max(a.x, b.x)) + w;
            const std::int64_t ly = std::int64_t(std::min(a.y, b.y)) - w, hy = std::int64_t(std::max(a.y, b.y)) + w;
            if (hx < win.minx || lx > win.maxx || hy < win.miny || ly > win.maxy)
                continue;
        }
        draw_seg_px(&a, &b, w, kind, ctx);
    }
    // In mode 1 this point is reached only with round equal to 0, so modes 1 and 2 both return 0
    // from here.
    return ctx->fill_mode == 2 ? 0 : round;
}

int draw_stroke(AppState* app, const POINT* points, int count, int w, int kind, int round, DrawCtx* ctx)
{
    // draw_seg_px tests for kind 2 alone, so passing 3 turns off the wider 45 degree offset for
    // strokes that come this way.
    const int r = draw_stroke_px(points, count, w, kind == 2 ? 3 : kind, round, ctx);
    draw_poll(app, ctx);
    return r;
}

void draw_arrows(const POINT* points, int count, int w, DrawCtx* ctx)
{
    // The head is half the stroke width long, at most 8 pixels, and strokes narrower than 6 get
    // none.
    const int s = std::min(w / 2, 8);
    if (s < 3)
        return;
    for (int i = 0; i + 1 < count; ++i) {
        const POINT& a = points[i];
        const POINT& b = points[i + 1];
        const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
        const double len = std::sqrt(dx * dx + dy * dy);
        if (len == 0)
            continue;
        const double ux = dx / len, uy = dy / len;
        // The tip lies on b and the base s pixels back along the segment. With w = 20, s is 8; a
        // segment running right to (100, 50) gets base corners (92, 54) and (92, 46).
        const double bx = b.x - ux * s, by = b.y - uy * s;
        const double px = -uy * double(s / 2), py = ux * double(s / 2);
        POINT tri[4] = {
            b,
            POINT{dev_add_clamp(std::int32_t(stroke_round_away(bx + px)), 0),
                  dev_add_clamp(std::int32_t(stroke_round_away(by + py)), 0)},
            POINT{dev_add_clamp(std::int32_t(stroke_round_away(bx - px)), 0),
                  dev_add_clamp(std::int32_t(stroke_round_away(by - py)), 0)},
            b,
        };
        // The fourth point repeats the tip, which closes the triangle as a polyline.
        gdi_batch_add(ctx->cache, ctx->dc, tri, 4);
    }
    ctx->drawn = 1;
}
