// Discs, rings of arcs, boxes and the small markers of pins, drills and
// centroids, drawn through a DrawCtx from world coordinates.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "display/draw/poly_fill.h"
#include "model/model.h"

using namespace plat;

namespace {

constexpr double kShapesPi = 3.14159265358979323846;

long shapes_round_away(double v)
{
    return long(v >= 0 ? v + 0.5 : v - 0.5);
}

// The range is symmetric and leaves out the lowest 32-bit value, so a clamped result can be
// negated without overflow.
std::int32_t shapes_clamp32(std::int64_t v)
{
    return std::int32_t(std::clamp<std::int64_t>(v, -2147483647, 2147483647));
}

// placed and transformed
POINT shapes_dev(const DrawCtx* ctx, std::int32_t x, std::int32_t y)
{
    // Placement comes first, in world units, and the view transform second. x and y are this
    // function's own copies, so the caller's values do not change.
    draw_place_point(ctx->xform, &x, &y);
    std::int32_t dx = 0, dy = 0;
    draw_xform_point(x, y, &dx, &dy, ctx->xform);
    return POINT{dx, dy};
}

// view_box is stored as minx, maxy, maxx, miny, so index 3 is the lower y limit and index 1 the
// upper. Points on the edge count as inside.
bool shapes_point_in_view(const DrawCtx* ctx, std::int32_t x, std::int32_t y)
{
    const std::int32_t* b = ctx->view_box;
    return x >= b[0] && x <= b[2] && y >= b[3] && y <= b[1];
}

// a one-pixel line between device points with the selected pen
void shapes_dev_line(HDC dc, POINT a, POINT b)
{
    MoveToEx(dc, a.x, a.y, nullptr);
    LineTo(dc, b.x, b.y);
}

}  // namespace

// The arguments follow the order of view_box. The box is rejected when it lies wholly beyond one
// side; one that merely touches an edge is visible.
int draw_box_visible(std::int32_t minx, std::int32_t maxy, std::int32_t maxx, std::int32_t miny, const DrawCtx* ctx)
{
    const std::int32_t* b = ctx->view_box;
    return !(maxx < b[0] || minx > b[2] || maxy < b[3] || miny > b[1]);
}

void draw_circle_points(std::int32_t x, std::int32_t y, std::int32_t diameter, double tol, ListHead* out)
{
    const std::int32_t r = diameter / 2;
    const double step = draw_arc_step(double(r), tol);
    const int n = std::max(3, int(std::ceil(360.0 / step)));
    for (int i = 0; i <= n; ++i) {
        // The last point uses angle 0 rather than 360 degrees, so that it gets exactly the
        // coordinates of the first and no rounding error opens the ring.
        const double a = (i == n ? 0.0 : i * 360.0 / n) * kShapesPi / 180.0;
        vtx_append_scratch(out, shapes_clamp32(x + shapes_round_away(r * std::cos(a))),
                           shapes_clamp32(y + shapes_round_away(r * std::sin(a))), 1);
    }
}

void draw_disc_poly(std::int32_t x, std::int32_t y, std::int32_t diameter, DrawCtx* ctx)
{
    // the centre is placed here, the ring points built about it are not
    draw_place_point(ctx->xform, &x, &y);
    // With the centre already placed, placement has to stay off until the ring has been turned
    // into device points, or it would be applied a second time. The matching draw_placement_on
    // runs on every path, even when no list could be made.
    draw_placement_off(ctx);
    ListHead* ring = vtx_list_new_scratch();
    if (ring) {
        // The tolerance is raised to at least 1, so draw_arc_step never works with zero or a
        // negative value.
        draw_circle_points(x, y, diameter, double(std::max(ctx->chord_tol, 1)), ring);
        std::vector<POINT> pts;
        // Nothing is painted and ctx->drawn stays as it was unless the call returns 7 and leaves
        // at least two points.
        if (draw_ring_points(ring, 0, 0, nullptr, 0, &pts, ctx) == 7 && pts.size() > 1) {
            Polygon(ctx->dc, pts.data(), int(pts.size()));
            ctx->drawn = 1;
        }
        // The ring is freed whether or not a polygon came of it.
        vtx_list_free_scratch(ring, 1);
    }
    draw_placement_on(ctx);
}

// A disc no wider than the view is left to the device's Ellipse; a larger one is built from ring
// points. The view width is taken in 64 bits because the two limits may lie further apart than an
// int32 can hold.
void draw_disc(std::int32_t x, std::int32_t y, std::int32_t diameter, DrawCtx* ctx)
{
    if (std::int64_t(diameter) <= std::int64_t(ctx->view_box[2]) - ctx->view_box[0])
        draw_ellipse_box(x, y, diameter, ctx);
    else
        draw_disc_poly(x, y, diameter, ctx);
}

void draw_disc_culled(std::int32_t x, std::int32_t y, std::int32_t diameter, DrawCtx* ctx)
{
    if (ctx->cull && !shapes_point_in_view(ctx, x, y))
        return;
    draw_disc(x, y, diameter, ctx);
    // A culled disc returns before this and is not counted, whereas draw_arc_item counts its
    // culled arcs too.
    draw_count(ctx);
}

// Any two opposite corners will do, since draw_dev_rect sorts them. The result has sides parallel
// to the device axes; draw_rect_item transforms all four corners and can show a turned rectangle.
void draw_box_world(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, DrawCtx* ctx)
{
    const POINT a = shapes_dev(ctx, x1, y1), b = shapes_dev(ctx, x2, y2);
    draw_dev_rect(a.x, a.y, b.x, b.y, ctx->dc);
    ctx->drawn = 1;
}

void draw_box_rec(const Box* box, DrawCtx* ctx)
{
    draw_box_world(box->minx, box->maxy, box->maxx, box->miny, ctx);
}

void draw_square_marker(std::int32_t x, std::int32_t y, DrawCtx* ctx)
{
    const std::int32_t h = ctx->pin_marker_half;
    // The sides are 2 * h long in world units, so the marker scales with the view. The outline
    // goes into the batch rather than straight to the device context.
    draw_box_outline(shapes_clamp32(std::int64_t(x) - h), shapes_clamp32(std::int64_t(y) + h),
                     shapes_clamp32(std::int64_t(x) + h), shapes_clamp32(std::int64_t(y) - h), ctx);
}

void draw_square_marker_culled(std::int32_t x, std::int32_t y, DrawCtx* ctx)
{
    const std::int32_t h = ctx->pin_marker_half;
    // The test uses the marker's full extent, so a marker whose centre is out of view is still
    // drawn when its edge reaches in.
    if (ctx->cull && !draw_box_visible(shapes_clamp32(std::int64_t(x) - h), shapes_clamp32(std::int64_t(y) + h),
                                       shapes_clamp32(std::int64_t(x) + h), shapes_clamp32(std::int64_t(y) - h), ctx))
        return;
    draw_square_marker(x, y, ctx);
}

void draw_pin_marker(std::int32_t x, std::int32_t y, DrawCtx* ctx)
{
    const std::int32_t h = ctx->pin_marker_half;
    // The lines below bypass the batch, so whatever is waiting in it is put out first to keep the
    // drawing order.
    gdi_batch_flush(ctx->cache, ctx->dc);
    shapes_dev_line(ctx->dc, shapes_dev(ctx, shapes_clamp32(std::int64_t(x) - h), y),
                    shapes_dev(ctx, shapes_clamp32(std::int64_t(x) + h), y));
    shapes_dev_line(ctx->dc, shapes_dev(ctx, x, shapes_clamp32(std::int64_t(y) - h)),
                    shapes_dev(ctx, x, shapes_clamp32(std::int64_t(y) + h)));
    // With a hollow brush the ellipse leaves the cross visible inside it. The circle's diameter is
    // 2 * h, the same as the length of the arms.
    HGDIOBJ old = SelectObject(ctx->dc, GetStockObject(HOLLOW_BRUSH));
    draw_ellipse_box(x, y, shapes_clamp32(2 * std::int64_t(h)), ctx);
    SelectObject(ctx->dc, old);
    ctx->drawn = 1;
}

void draw_pin_marker_culled(std::int32_t x, std::int32_t y, DrawCtx* ctx)
{
    // h is also the radius of the marker's circle, so the tested box encloses both the cross and
    // the circle.
    const std::int32_t h = ctx->pin_marker_half;
    if (ctx->cull && !draw_box_visible(shapes_clamp32(std::int64_t(x) - h), shapes_clamp32(std::int64_t(y) + h),
                                       shapes_clamp32(std::int64_t(x) + h), shapes_clamp32(std::int64_t(y) - h), ctx))
        return;
    draw_pin_marker(x, y, ctx);
}

void draw_pin_marker_flash(std::int32_t x, std::int32_t y, DrawCtx* ctx)
{
    if (ctx->cull && !shapes_point_in_view(ctx, x, y))
        return;
    // The flush has to come before the new pen is selected, or lines already batched would come
    // out in the flash colour.
    gdi_batch_flush(ctx->cache, ctx->dc);
    HPEN pen = CreatePen(PS_SOLID, 1, ctx->flash_pen_colour);
    // If CreatePen fails, the marker is still drawn, with the pen already selected. SelectObject
    // is called directly, so the cache is not told of the change and the old pen must be back in
    // place before returning.
    HGDIOBJ old = pen ? SelectObject(ctx->dc, pen) : nullptr;
    draw_pin_marker(x, y, ctx);
    if (pen) {
        // The old pen goes back first, because GDI objects must not be deleted while selected into
        // a device context.
        SelectObject(ctx->dc, old);
        DeleteObject(pen);
    }
}

// Only the centre is transformed; the arm lengths are in pixels, so the cross keeps its size at
// any zoom.
void draw_cross_px(std::int32_t x, std::int32_t y, int half_w, int half_h, DrawCtx* ctx)
{
    if (ctx->cull && !shapes_point_in_view(ctx, x, y))
        return;
    gdi_batch_flush(ctx->cache, ctx->dc);
    const POINT c = shapes_dev(ctx, x, y);
    HPEN pen = CreatePen(PS_SOLID, 1, ctx->clear_pen_colour);
    HGDIOBJ old = pen ? SelectObject(ctx->dc, pen) : nullptr;
    // LineTo does not paint its end point, hence the extra 1. With half_w = 3 and the centre at x
    // = 50, the arm covers 47 to 53, the same distance on both sides.
    shapes_dev_line(ctx->dc, POINT{dev_add_clamp(c.x, -half_w), c.y}, POINT{dev_add_clamp(c.x, half_w + 1), c.y});
    shapes_dev_line(ctx->dc, POINT{c.x, dev_add_clamp(c.y, -half_h)}, POINT{c.x, dev_add_clamp(c.y, half_h + 1)});
    if (pen) {
        SelectObject(ctx->dc, old);
        DeleteObject(pen);
    }
    ctx->drawn = 1;
}

// Moves an even value up by one: 4 becomes 5 and 0 becomes 1. Callers with a negative offset pass
// its magnitude and restore the sign, since -4 would become -3.
int draw_make_odd(int v)
{
    return v % 2 == 0 ? v + 1 : v;
}

// Arc takes its ends from the rays running from the centre through first and second, so these need
// not lie exactly on the circle. The turn follows the arc direction set on dc. The extra 1 makes
// up for the right and bottom edges that the box leaves out.
void draw_dev_arc(POINT c, std::int32_t r, POINT first, POINT second, HDC dc)
{
    Arc(dc, dev_add_clamp(c.x, -r), dev_add_clamp(c.y, -r), dev_add_clamp(dev_add_clamp(c.x, r), 1),
        dev_add_clamp(dev_add_clamp(c.y, r), 1), first.x, first.y, second.x, second.y);
}

// Draws a capsule outline: two long sides joined by a half circle at either end. Below three
// pixels the sides have no room between them, so a plain line stands in.
void draw_round_seg_outline(const POINT* p1, const POINT* p2, int w, DrawCtx* ctx)
{
    gdi_batch_flush(ctx->cache, ctx->dc);
    if (w < 3) {
        shapes_dev_line(ctx->dc, *p1, *p2);
        ctx->drawn = 1;
        return;
    }
    const double dx = double(p2->x) - p1->x, dy = double(p2->y) - p1->y;
    const double len = std::sqrt(dx * dx + dy * dy);
    // These values serve when both points coincide. The two sides then shrink to points, and the
    // two half circles together form one full circle.
    long ox = 0, oy = w;
    if (len > 0) {
        ox = shapes_round_away(dy * w / len);
        oy = shapes_round_away(-dx * w / len);
    }
    // An odd component splits into two equal parts, also when negative: -5 gives -2 and -2. The
    // corners then lie evenly about p1 and p2, and the cap centres fall on those points. A zero
    // component becomes 1, which splits into 0 and 0.
    ox = ox < 0 ? -draw_make_odd(int(-ox)) : draw_make_odd(int(ox));
    oy = oy < 0 ? -draw_make_odd(int(-oy)) : draw_make_odd(int(oy));
    int hx = 0, hx2 = 0, hy = 0, hy2 = 0;
    draw_px_split(int(ox), &hx, &hx2);
    draw_px_split(int(oy), &hy, &hy2);
    const POINT q0{dev_add_clamp(p1->x, hx2), dev_add_clamp(p1->y, hy2)};
    const POINT q1{dev_add_clamp(p2->x, hx2), dev_add_clamp(p2->y, hy2)};
    const POINT q2{dev_add_clamp(p2->x, -hx), dev_add_clamp(p2->y, -hy)};
    const POINT q3{dev_add_clamp(p1->x, -hx), dev_add_clamp(p1->y, -hy)};
    const std::int32_t r = w / 2;
    shapes_dev_line(ctx->dc, q0, q1);
    // half circle about the middle of the short side at p2, from q1 round to q2
    const POINT m2{std::int32_t((std::int64_t(q1.x) + q2.x) / 2), std::int32_t((std::int64_t(q1.y) + q2.y) / 2)};
    // The sums are formed in 64 bits, as two device coordinates added together could overflow an
    // int32.
    const POINT m1{std::int32_t((std::int64_t(q3.x) + q0.x) / 2), std::int32_t((std::int64_t(q3.y) + q0.y) / 2)};
    // The choice of arc ends below assumes this direction. The previous one is kept so that it can
    // be restored on leaving.
    const int dir = SetArcDirection(ctx->dc, AD_COUNTERCLOCKWISE);
    // an arc drawn counter-clockwise on the screen from a to b about m passes
    // m + (a - m) turned a quarter that way: (x, y) -> (y, -x) with y down;
    // each end cap must bulge away from the other end
    const auto outward = [](POINT m, POINT a, double ux, double uy) {
        return double(a.y - m.y) * ux - double(a.x - m.x) * uy > 0;
    };
    // Take p1 to p2 running right with w = 5: q1 is 2 above p2 and q2 is 2 below. The test gives
    // -2 * dx, which is negative, so the arc runs from q2 to q1, counter-clockwise past the right.
    if (outward(m2, q1, dx, dy))
        draw_dev_arc(m2, r, q1, q2, ctx->dc);
    else
        draw_dev_arc(m2, r, q2, q1, ctx->dc);
    shapes_dev_line(ctx->dc, q2, q3);
    if (outward(m1, q3, -dx, -dy))
        draw_dev_arc(m1, r, q3, q0, ctx->dc);
    else
        draw_dev_arc(m1, r, q0, q3, ctx->dc);
    SetArcDirection(ctx->dc, dir);
    ctx->drawn = 1;
}

namespace {

// One device Arc whose box is the arc's circle box transformed corner by
// corner, as the arc's own start and end are: the centre and the radius
// rounded apart could put the circle a pixel off the device points of the
// arc's ends, so that a line meeting the arc at its tangent would step there.
void shapes_dev_arc_boxed(std::int32_t cx, std::int32_t cy, std::int32_t radius, POINT first, POINT second,
                          DrawCtx* ctx)
{
    // Placing the centre is enough, because turning or mirroring a circle about its centre leaves
    // its enclosing box unchanged. The box corners are then taken about the placed centre.
    std::int32_t pcx = cx, pcy = cy;
    draw_place_point(ctx->xform, &pcx, &pcy);
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    draw_xform_point(shapes_clamp32(std::int64_t(pcx) - radius), shapes_clamp32(std::int64_t(pcy) - radius), &x1, &y1,
                     ctx->xform);
    draw_xform_point(shapes_clamp32(std::int64_t(pcx) + radius), shapes_clamp32(std::int64_t(pcy) + radius), &x2, &y2,
                     ctx->xform);
    // A flip in the view can swap the transformed corners, so they are sorted before being passed
    // to Arc.
    Arc(ctx->dc, std::min(x1, x2), std::min(y1, y2), dev_add_clamp(std::max(x1, x2), 1),
        dev_add_clamp(std::max(y1, y2), 1), first.x, first.y, second.x, second.y);
}

// world cross product of (start - centre) and (end - centre)
double shapes_arc_cross(std::int32_t cx, std::int32_t cy, std::int32_t sx, std::int32_t sy, std::int32_t ex,
                        std::int32_t ey)
{
    // Positive when the end lies less than half a turn counter-clockwise from the start; zero or
    // negative for longer sweeps and for coinciding ends. Doubles avoid integer overflow in the
    // products.
    return (double(sx) - cx) * (double(ey) - cy) - (double(sy) - cy) * (double(ex) - cx);
}

// a counter-clockwise arc as world points, chord tolerance of the context
void shapes_arc_points(std::int32_t cx, std::int32_t cy, std::int32_t radius, std::int32_t sx, std::int32_t sy,
                       std::int32_t ex, std::int32_t ey, double tol, ListHead* out)
{
    double a0 = std::atan2(double(sy) - cy, double(sx) - cx);
    double a1 = std::atan2(double(ey) - cy, double(ex) - cx);
    // Angles from atan2 jump at 180 degrees, so the difference may be negative: from 170 to -170
    // gives -340, and one added turn makes it 20. Equal ends give 0, which becomes a full circle.
    double sweep = a1 - a0;
    while (sweep <= 0)
        sweep += 2 * kShapesPi;
    const double step = draw_arc_step(double(radius), tol) * kShapesPi / 180.0;
    const int n = std::max(1, int(std::ceil(sweep / step)));
    // The first and last points are the given coordinates, not recomputed ones, so the polyline
    // meets its neighbours exactly. The loop fills in just the points between them.
    vtx_append_scratch(out, sx, sy, 1);
    for (int i = 1; i < n; ++i) {
        const double a = a0 + sweep * i / n;
        vtx_append_scratch(out, shapes_clamp32(cx + shapes_round_away(radius * std::cos(a))),
                           shapes_clamp32(cy + shapes_round_away(radius * std::sin(a))), 1);
    }
    vtx_append_scratch(out, ex, ey, 1);
}

}  // namespace

void draw_arc_item(std::int32_t width, std::int32_t cx, std::int32_t cy, std::int32_t radius, std::int32_t sx,
                   std::int32_t sy, std::int32_t ex, std::int32_t ey, DrawCtx* ctx)
{
    ViewXform* t = ctx->xform;
    const POINT c = shapes_dev(ctx, cx, cy);
    const POINT s = shapes_dev(ctx, sx, sy);
    const POINT e = shapes_dev(ctx, ex, ey);
    // The device draws arcs counter-clockwise as seen on the screen. A world
    // arc (counter-clockwise, y up) keeps its turn on the screen when the y
    // flip alone applies and turns the other way when exactly mirror or
    // neither applies: the start goes first only while they differ.
    const bool start_first = t->mirror_x != t->flip_y;
    const POINT first = start_first ? s : e;
    const POINT second = start_first ? e : s;
    // The radius and the pen width are both scaled by scale_y, while the width in world units is
    // still needed below for culling and clipping.
    const std::int32_t r = xform_scale_clamp(radius, t->scale_y);
    const std::int32_t w = xform_scale_width(width, t->scale_y);
    if (ctx->cull) {
        // The cull works on placed world coordinates, and the view box is widened by the stroke
        // width on all sides so that an arc just outside still shows its inner or outer edge.
        DbPoint ps{sx, sy}, pe{ex, ey}, pc{cx, cy};
        draw_place_point(t, &ps.x, &ps.y);
        draw_place_point(t, &pe.x, &pe.y);
        draw_place_point(t, &pc.x, &pc.y);
        const Box view{ctx->view_box[0], ctx->view_box[1], ctx->view_box[2], ctx->view_box[3]};
        Box grown{shapes_clamp32(std::int64_t(view.minx) - width), shapes_clamp32(std::int64_t(view.maxy) + width),
                  shapes_clamp32(std::int64_t(view.maxx) + width), shapes_clamp32(std::int64_t(view.miny) - width)};
        const ArcGeom g{pc.x, pc.y, ps.x, ps.y, pe.x, pe.y};
        if (!geo_box_meets_arc(&grown, &g)) {
            draw_count(ctx);
            return;
        }
    }
    gdi_batch_flush(ctx->cache, ctx->dc);
    // Ends that fall within a pixel of each other may mean a tiny arc or a nearly full circle, and
    // Arc could not tell them apart from the device points.
    if (std::abs(std::int64_t(first.x) - second.x) < 2 && std::abs(std::int64_t(first.y) - second.y) < 2) {
        // World coordinates still hold the difference. About centre (0, 0) from (1000, 0), an end
        // at (1000, 5) gives 5000, a tiny arc; an end at (1000, -5) gives -5000, nearly a full
        // turn. If the end falls on the centre's pixel, the arc is too small to be drawn as a
        // circle.
        const bool full = (c.x != second.x || c.y != second.y) && shapes_arc_cross(cx, cy, sx, sy, ex, ey) <= 0;
        if (!full) {
            if (w > 1 && ctx->fill_mode != 0) {
                std::int32_t px = sx, py = sy;
                draw_place_point(t, &px, &py);
                draw_disc(px, py, width, ctx);
            } else {
                SetPixel(ctx->dc, second.x, second.y, ctx->draw_pen_colour);
            }
            ctx->drawn = 1;
            draw_count(ctx);
            return;
        }
    }
    const std::int32_t half_win = std::int32_t((std::int64_t(ctx->window_box[2]) - ctx->window_box[0]) / 2);
    // Radii up to half the window width go to the device's own Arc. Larger arcs are turned into
    // chords and clipped, which keeps the coordinates handed to the device near the window.
    if (r <= half_win) {
        if (ctx->fill_mode == 2 && w >= 3) {
            int half = 0, other = 0;
            // The outline consists of two concentric arcs. For r = 20 and w = 5 their radii are 18
            // and 22; the inner one stops at 0 when the stroke is wider than the arc allows.
            draw_px_split(w, &half, &other);
            draw_dev_arc(c, std::max(0, r - other), first, second, ctx->dc);
            draw_dev_arc(c, dev_add_clamp(r, half), first, second, ctx->dc);
            std::int32_t px = sx, py = sy, qx = ex, qy = ey;
            draw_place_point(t, &px, &py);
            draw_place_point(t, &qx, &qy);
            // The hollow brush makes the end discs outlines, in keeping with the two arcs.
            HGDIOBJ old = SelectObject(ctx->dc, GetStockObject(HOLLOW_BRUSH));
            draw_disc(px, py, width, ctx);
            draw_disc(qx, qy, width, ctx);
            SelectObject(ctx->dc, old);
        } else if (w >= 2 && ctx->fill_mode == 1) {
            // A width of 2 is drawn with a 3-pixel pen, which agrees with draw_px_split, where 2
            // also covers three pixels.
            HPEN pen = gdi_wide_pen(ctx->cache, w == 2 ? 3 : w, ctx->draw_pen_colour);
            HGDIOBJ old = pen ? SelectObject(ctx->dc, pen) : nullptr;
            shapes_dev_arc_boxed(cx, cy, radius, first, second, ctx);
            if (pen)
                SelectObject(ctx->dc, old);
        } else {
            shapes_dev_arc_boxed(cx, cy, radius, first, second, ctx);
        }
        ctx->drawn = 1;
    } else {
        ListHead* pts = vtx_list_new_scratch();
        if (pts) {
            std::int32_t pcx = cx, pcy = cy, psx = sx, psy = sy, pex = ex, pey = ey;
            draw_place_point(t, &pcx, &pcy);
            draw_place_point(t, &psx, &psy);
            draw_place_point(t, &pex, &pey);
            // The points are built from placed coordinates, so placement is switched off before
            // they are clipped and transformed, and on again once the strokes are drawn.
            shapes_arc_points(pcx, pcy, radius, psx, psy, pex, pey, double(std::max(ctx->chord_tol, 1)), pts);
            draw_placement_off(ctx);
            DrawRuns runs;
            if (draw_vertices_clipped(pts, width, &runs, ctx) == 7) {
                // Clipping may cut the arc into several runs, stored one after another in the
                // cache's points. With counts 5 and 3, the second run starts at index 5.
                int at = 0;
                for (int n : runs.counts) {
                    draw_stroke_px(ctx->cache->points + at, n, w, 1, 1, ctx);
                    at += n;
                }
            }
            draw_placement_on(ctx);
            vtx_list_free_scratch(pts, 1);
        }
    }
    draw_count(ctx);
}
