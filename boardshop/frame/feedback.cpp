// Interactive feedback: the rubber-band shapes a command draws while it
// collects points, and the program's own cursor, both in exclusive-or pens
// so that drawing twice removes them. Works on the feedback fields of the
// SessionState and PointerState and the repainted flag of the WindowState.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "display/display.h"
#include "display/text/font.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "frame/plat_all.h"
#include "model/model.h"
#include "testfix/testfix.h"
#include "tools/tools.h"

using namespace plat;

namespace {

// Draws the rubber-band shape and the cursor so that a second identical pass restores the screen:
// light grey 0xC0C0C0 on white 0xFFFFFF gives 0x3F3F3F, and once more gives white. feedback_shown
// tells which pass is due; ui_feedback_erase and ui_feedback_redraw flip it and both run
// ui_feedback_toggle. Whatever the toggle reads (kind, anchor points, cursor, style, text) must be
// the same in both passes, so a change to it belongs between an erase and a redraw. The ui_draw
// functions make passes of their own and leave that flag alone.
constexpr COLORREF kLightGrey = 0xC0C0C0;
constexpr int kCrossHalf = 8;  // the X marking an anchor point, pixels
// The text shown beside the cursor (the caller's buffer, read at each draw)
// and its offset from the cursor up and to the right, pixels.
const char* g_fb_cursor_text = nullptr;
constexpr int kCursorTextOffset = 24;

// One exclusive-or drawing pass on the main window.
struct XorPass {
    AppState* s;
    HWND hwnd;
    HDC dc;
    HPEN pen;
    HGDIOBJ old_pen;
    HGDIOBJ old_brush;
    int old_rop;
};

// Lets the drawing functions be called before the window and session exist: they return without
// effect.
bool fb_ready(AppState* s)
{
    return s && s->ready && s->ready2 && s->window && s->window->main && s->session;
}

// Mode 2 draws light grey, mode 8 the highlight colour; both exclusive-or.
bool feedback_pen_begin(AppState* s, int mode, XorPass* p)
{
    // On false no pen was made and no DC is held, so callers return without feedback_pen_end;
    // after true they have to call it.
    p->s = s;
    p->hwnd = s->window->main;
    p->dc = GetDC(p->hwnd);
    if (!p->dc)
        return false;
    COLORREF colour = mode == 8 ? s->window->contrast : kLightGrey;
    p->pen = CreatePen(PS_SOLID, 0, colour);
    p->old_pen = SelectObject(p->dc, p->pen);
    // The null brush keeps Ellipse from filling its inside, which would change the pixels there as
    // well.
    p->old_brush = SelectObject(p->dc, GetStockObject(NULL_BRUSH));
    p->old_rop = SetROP2(p->dc, R2_XORPEN);
    return true;
}

// The old pen goes back before DeleteObject, because a pen must not be deleted while it is
// selected into a DC. The DC is released last, since the steps before still use it.
void feedback_pen_end(XorPass* p)
{
    SetROP2(p->dc, p->old_rop);
    SelectObject(p->dc, p->old_brush);
    SelectObject(p->dc, p->old_pen);
    DeleteObject(p->pen);
    ReleaseDC(p->hwnd, p->dc);
}

void fb_px(XorPass* p, std::int32_t x, std::int32_t y, int* px, int* py)
{
    view_world_to_screen(p->s, x, y, px, py);
}

// LineTo leaves out the end pixel. That suits exclusive-or drawing: where one line ends at the
// start of the next, the shared pixel is drawn once and does not cancel itself.
void fb_line_px(XorPass* p, int x1, int y1, int x2, int y2)
{
    MoveToEx(p->dc, x1, y1, nullptr);
    LineTo(p->dc, x2, y2);
}

void fb_line(XorPass* p, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    int ax, ay, bx, by;
    fb_px(p, x1, y1, &ax, &ay);
    fb_px(p, x2, y2, &bx, &by);
    fb_line_px(p, ax, ay, bx, by);
}

void fb_rect(XorPass* p, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    int ax, ay, bx, by;
    fb_px(p, x1, y1, &ax, &ay);
    fb_px(p, x2, y2, &bx, &by);
    POINT pts[5] = {{ax, ay}, {bx, ay}, {bx, by}, {ax, by}, {ax, ay}};
    Polyline(p->dc, pts, 5);
}

// The extra 1 makes up for the end pixel that fb_line_px leaves out: with x 100 and half 8 the
// strokes cover 92 to 108.
void fb_cross_px(XorPass* p, int x, int y, int half)
{
    fb_line_px(p, x - half, y - half, x + half + 1, y + half + 1);
    fb_line_px(p, x - half, y + half, x + half + 1, y - half - 1);
}

void fb_cross(XorPass* p, std::int32_t x, std::int32_t y)
{
    int px, py;
    fb_px(p, x, y, &px, &py);
    fb_cross_px(p, px, py, kCrossHalf);
}

// A negative radius counts by its size. Ellipse leaves out the right and bottom edges of its box,
// hence the 1: centre 50 and radius 10 give the box 40 to 61, which covers 40 to 60.
void fb_circle(XorPass* p, std::int32_t cx, std::int32_t cy, std::int32_t r)
{
    int px, py;
    fb_px(p, cx, cy, &px, &py);
    int rp = view_db_to_px(p->s, r < 0 ? -r : r);
    Ellipse(p->dc, px - rp, py - rp, px + rp + 1, py + rp + 1);
}

// Arc about (cx, cy) from s to e, counter-clockwise in the world unless cw.
void fb_arc(XorPass* p, std::int32_t cx, std::int32_t cy, std::int32_t sx, std::int32_t sy, std::int32_t ex,
            std::int32_t ey, bool cw)
{
    // The radius comes from the start point alone. Arc uses the end point just for its direction
    // from the centre, so (ex, ey) need not lie on the circle.
    double r = std::hypot(double(sx) - cx, double(sy) - cy);
    int px, py, ax, ay, bx, by;
    fb_px(p, cx, cy, &px, &py);
    fb_px(p, sx, sy, &ax, &ay);
    fb_px(p, ex, ey, &bx, &by);
    int rp = view_db_to_px(p->s, std::int32_t(r));
    // Device y runs downward, so a world counter-clockwise arc is drawn
    // counter-clockwise on the device as well unless the view is mirrored.
    bool device_ccw = !cw;
    if (p->s->settings->view_mirror) {
        ViewXform t;
        view_xform_fill(p->s, &t);
        if (t.mirror_x)
            device_ccw = !device_ccw;
    }
    // Arc runs counter-clockwise from its first point to its second by default, so a clockwise arc
    // is drawn by exchanging the two.
    if (device_ccw)
        Arc(p->dc, px - rp, py - rp, px + rp + 1, py + rp + 1, ax, ay, bx, by);
    else
        Arc(p->dc, px - rp, py - rp, px + rp + 1, py + rp + 1, bx, by, ax, ay);
}

// The corner of an angle-locked segment from p to c; the point itself with
// the lock free.
DbPoint fb_bend(AppState* s, std::int32_t x0, std::int32_t y0, std::int32_t cx, std::int32_t cy)
{
    // With lock 0 the bend lies along the longer axis: from (0, 0) to (10, 3) it is (10, 0), to
    // (3, 10) it is (0, 10), and equal distances go along x. Differences are taken in 64 bits,
    // because two 32-bit coordinates can lie further apart than 32 bits can hold.
    DbPoint b{cx, cy};
    int lock = s->session->ortho_mode;
    if (lock == 0) {
        if (std::llabs(std::int64_t(cy) - y0) > std::llabs(std::int64_t(cx) - x0))
            b = DbPoint{x0, cy};
        else
            b = DbPoint{cx, y0};
    } else if (lock == 1) {
        angle_lock_45(cx, cy, x0, y0, &b);
    }
    return b;
}

// Segments from (x0, y0) to c through the bend; the bend is kept.
void fb_ortho(XorPass* p, std::int32_t x0, std::int32_t y0, std::int32_t cx, std::int32_t cy)
{
    SessionState* ss = p->s->session;
    DbPoint b = fb_bend(p->s, x0, y0, cx, cy);
    ss->feedback_x = b.x;
    ss->feedback_y = b.y;
    if (ss->ortho_mode == 2) {
        fb_line(p, x0, y0, cx, cy);
        return;
    }
    fb_line(p, x0, y0, b.x, b.y);
    fb_line(p, b.x, b.y, cx, cy);
}

// p1 and p2 are the fixed points and the cursor is the third. Points in one line have no circle of
// finite radius, so that case is caught first and drawn as a line from p1 to p2.
void fb_three_point(XorPass* p, bool arc)
{
    SessionState* ss = p->s->session;
    std::int32_t cx = ss->cursor_x, cy = ss->cursor_y;
    if (geo_points_in_line(ss->p1x, ss->p1y, ss->p2x, ss->p2y, cx, cy, 1270, 1.005)) {
        fb_line(p, ss->p1x, ss->p1y, ss->p2x, ss->p2y);
    } else {
        DbPoint c{};
        std::int32_t r = 0;
        geo_circle_3_points(ss->p1x, ss->p1y, ss->p2x, ss->p2y, cx, cy, &c, &r);
        if (arc) {
            bool cw = geo_turn(cx, cy, ss->p1x, ss->p1y, ss->p2x, ss->p2y) < 0;
            fb_arc(p, c.x, c.y, ss->p1x, ss->p1y, ss->p2x, ss->p2y, cw);
        } else {
            fb_circle(p, c.x, c.y, r);
        }
    }
    fb_cross(p, ss->p1x, ss->p1y);
    fb_cross(p, ss->p2x, ss->p2y);
}

void fb_text_cursor(XorPass* p, std::int32_t x, std::int32_t y);

void fb_arrow(XorPass* p, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    int ax, ay, bx, by;
    fb_px(p, x1, y1, &ax, &ay);
    fb_px(p, x2, y2, &bx, &by);
    fb_line_px(p, ax, ay, bx, by);
    double dx = bx - ax, dy = by - ay;
    double len = std::hypot(dx, dy);
    // Below one pixel there is no usable direction, and a length of 0 would be divided by; the
    // line alone is left.
    if (len < 1)
        return;
    dx /= len;
    dy /= len;
    const double head = 8;
    // a mark at each end, pointing outward
    for (int end = 0; end < 2; ++end) {
        int tx = end ? bx : ax, ty = end ? by : ay;
        double sx = end ? dx : -dx, sy = end ? dy : -dy;
        // Worked out in pixels, so the heads keep their size at any zoom. For a line to the right
        // ending at (100, 0), the barbs at that end start at (92, -4) and (92, 4).
        int lx = int(std::lround(tx - head * sx + head * 0.5 * sy));
        int ly = int(std::lround(ty - head * sy - head * 0.5 * sx));
        int rx = int(std::lround(tx - head * sx - head * 0.5 * sy));
        int ry = int(std::lround(ty - head * sy + head * 0.5 * sx));
        fb_line_px(p, lx, ly, tx, ty);
        fb_line_px(p, tx, ty, rx, ry);
    }
}

// Runs for erasing as well as for drawing, so its side effects, such as storing the bend or
// updating the measure window, happen in both passes and have to give the same result each time.
void fb_draw_kind(XorPass* p)
{
    AppState* s = p->s;
    SessionState* ss = s->session;
    const std::int32_t cx = ss->cursor_x, cy = ss->cursor_y;
    const std::int32_t x1 = ss->p1x, y1 = ss->p1y, x2 = ss->p2x, y2 = ss->p2y;
    const EditorView& v = s->session->views[s->current_editor];
    switch (ss->feedback_kind) {
    case 1:
        fb_ortho(p, x1, y1, cx, cy);
        break;
    case 2:
    case 12:
    case 21:
        fb_rect(p, x1, y1, cx, cy);
        break;
    case 3:
        fb_circle(p, x1, y1, std::int32_t(std::hypot(double(cx) - x1, double(cy) - y1)));
        fb_cross(p, x1, y1);
        break;
    case 4: {
        DbPoint c{};
        std::int32_t r = 0;
        geo_circle_on_diameter(x1, y1, cx, cy, &c, &r);
        fb_circle(p, c.x, c.y, r);
        fb_cross(p, x1, y1);
        break;
    }
    case 5:
        fb_three_point(p, false);
        break;
    // p1 is the centre and p2 the start of the arc; the bend gives the direction in which it ends.
    case 6: {
        DbPoint b = fb_bend(s, x1, y1, cx, cy);
        ss->feedback_x = b.x;
        ss->feedback_y = b.y;
        fb_arc(p, x1, y1, x2, y2, b.x, b.y, false);
        fb_cross(p, x2, y2);
        fb_cross(p, x1, y1);
        break;
    }
    // A half circle about the midpoint of p1 and the cursor. The sums are made in 64 bits so that
    // large coordinates do not overflow before they are halved.
    case 7: {
        std::int32_t mx = std::int32_t((std::int64_t(x1) + cx) / 2);
        std::int32_t my = std::int32_t((std::int64_t(y1) + cy) / 2);
        fb_arc(p, mx, my, x1, y1, cx, cy, false);
        fb_cross(p, x1, y1);
        break;
    }
    case 8:
        fb_three_point(p, true);
        break;
    // With equal x or equal y a straight line stands in for the arc; otherwise the longer axis
    // chooses the last argument of the tangent circle.
    case 9: {
        if (x1 == cx || y1 == cy) {
            fb_line(p, x1, y1, cx, cy);
        } else {
            bool horizontal_larger = std::llabs(std::int64_t(cx) - x1) > std::llabs(std::int64_t(cy) - y1);
            DbPoint c{};
            std::int32_t r = 0;
            geo_circle_tangent_axis(x1, y1, cx, cy, &c, &r, horizontal_larger ? 0 : 1);
            bool cw = geo_turn(x1, y1, c.x, c.y, cx, cy) > 0;
            fb_arc(p, c.x, c.y, x1, y1, cx, cy, cw);
        }
        fb_cross(p, x1, y1);
        break;
    }
    case 11:
        fb_ortho(p, x2, y2, cx, cy);
        fb_line(p, x1, y1, cx, cy);
        break;
    case 14:
    case 19:
        draw_padstack_preview(s, cx, cy, 2);
        break;
    // Works in pixels from the centre and size of the drawing area, so the line spans the window
    // at any zoom.
    case 15: {
        int px, py;
        fb_px(p, cx, cy, &px, &py);
        fb_line_px(p, v.area_cx - v.area_w / 2, py, v.area_cx + v.area_w / 2, py);
        break;
    }
    case 16: {
        int px, py;
        fb_px(p, cx, cy, &px, &py);
        fb_line_px(p, px, v.area_cy - v.area_h / 2, px, v.area_cy + v.area_h / 2);
        break;
    }
    case 17:
        component_at_cursor_draw(s);
        break;
    case 20:
        ui_draw_target_marker(s, cx, cy);
        break;
    case 32: {
        DbPoint b = fb_bend(s, x1, y1, cx, cy);
        ss->feedback_x = b.x;
        ss->feedback_y = b.y;
        fb_line(p, x1, y1, b.x, b.y);
        fb_circle(p, x1, y1, std::int32_t(std::hypot(double(b.x) - x1, double(b.y) - y1)));
        break;
    }
    case 33:
        fb_cross(p, cx, cy);
        break;
    case 34:
        fb_text_cursor(p, cx, cy);
        break;
    case 36:
        fb_cross(p, x2, y2);
        [[fallthrough]];
    case 35: {
        DbPoint b = fb_bend(s, x1, y1, cx, cy);
        ss->feedback_x = b.x;
        ss->feedback_y = b.y;
        fb_line(p, x1, y1, b.x, b.y);
        fb_cross(p, x1, y1);
        measure_window_update(s, x1, y1, b.x, b.y, 0);
        break;
    }
    case 37:
        fb_line(p, x1, y1, x2, y2);
        break;
    case 38:
        if (s->command->sub_state == 0) {
            std::int32_t h = s->settings->text_style.height;
            fb_arrow(p, cx, cy, cx, std::int32_t(std::int64_t(cy) + h));
        } else {
            fb_arrow(p, x1, y1, cx, cy);
        }
        break;
    case 39:
        draw_text_preview(s, cx, cy, 2);
        break;
    case 41:
        // Here p1 and p2 are offsets from the cursor, not positions: (-5, -5) and (5, 5) with the
        // cursor at (100, 50) give the box (95, 45) to (105, 55).
        fb_rect(p, std::int32_t(std::int64_t(x1) + cx), std::int32_t(std::int64_t(y1) + cy),
                std::int32_t(std::int64_t(x2) + cx), std::int32_t(std::int64_t(y2) + cy));
        break;
    // The callback does its own drawing and is called again to erase, so it has to draw in
    // exclusive-or and give the same picture for the same arguments.
    case 43:
        if (s->pointer->feedback_callback)
            s->pointer->feedback_callback(s, s->pointer->callback_arg, cx, cy);
        break;
    case 44:
        tf_probe_circle_draw(s, cx, cy);
        break;
    // Kinds 10 and 40 end up here and draw nothing; fb_toggle_drawing handles them after this
    // pass.
    default:
        break;
    }
}

// The style cross of the cursor; small is the form of style 0.
enum SmallCross { kSmallUpright16, kSmallDiagonal6, kSmallDiagonal8 };

// Style 1 spans the drawing area, style 2 does so along the diagonals, and any other value gives
// the small form the caller asks for.
void fb_style_cross(XorPass* p, int x, int y, SmallCross small)
{
    AppState* s = p->s;
    const EditorView& v = s->session->views[s->current_editor];
    int style = s->pointer->cursor_style;
    if (style == 1) {
        fb_line_px(p, v.area_cx - v.area_w / 2, y, v.area_cx + v.area_w / 2, y);
        fb_line_px(p, x, v.area_cy - v.area_h / 2, x, v.area_cy + v.area_h / 2);
        return;
    }
    if (style == 2) {
        // The drawing layer clips to the client area.
        int reach = v.area_w > v.area_h ? v.area_w : v.area_h;
        // reach is the longer side of the area, so from a cursor anywhere inside it the diagonals
        // run past the edges.
        fb_line_px(p, x - reach, y - reach, x + reach, y + reach);
        fb_line_px(p, x - reach, y + reach, x + reach, y - reach);
        return;
    }
    switch (small) {
    case kSmallUpright16:
        fb_line_px(p, x - 16, y, x + 17, y);
        fb_line_px(p, x, y - 16, x, y + 17);
        break;
    case kSmallDiagonal6:
        fb_cross_px(p, x, y, 6);
        break;
    case kSmallDiagonal8:
        fb_cross_px(p, x, y, 8);
        break;
    }
}

// The half side is the snap distance in pixels, so the square grows and shrinks with the zoom,
// unlike the other cursor parts.
void fb_pick_square(XorPass* p, int x, int y)
{
    AppState* s = p->s;
    int half = view_db_to_px(s, app_snap_distance(s));
    POINT pts[5] = {{x - half, y - half}, {x + half, y - half}, {x + half, y + half}, {x - half, y + half},
                    {x - half, y - half}};
    Polyline(p->dc, pts, 5);
}

// Corner marks: inward ones start at the corners of the square of half side
// 16 and run 8 pixels toward the axes; outward ones start at half side 8.
void fb_corner_marks(XorPass* p, int x, int y, bool inward)
{
    static const int kSigns[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    for (const auto& sg : kSigns) {
        // For the signs (-1, 1) an inward mark starts at (x - 16, y + 16) and runs to x - 8, an
        // outward one starts at (x - 8, y + 8) and runs to x - 16. Both fill the same band; what
        // differs is where the corner sits.
        int c = inward ? 16 : 8;
        int d = inward ? -8 : 8;
        int cx = x + sg[0] * c, cy = y + sg[1] * c;
        fb_line_px(p, cx, cy, cx + sg[0] * d, cy);
        fb_line_px(p, cx, cy, cx, cy + sg[1] * d);
    }
}

// Four open heads pointing away from the cursor with their tips at 24 pixels. Their base points,
// 16 out and 8 to the side, are where the corner marks stop.
void fb_arrowheads(XorPass* p, int x, int y)
{
    fb_line_px(p, x - 16, y + 8, x - 24, y);
    fb_line_px(p, x - 24, y, x - 16, y - 8);
    fb_line_px(p, x + 16, y + 8, x + 24, y);
    fb_line_px(p, x + 24, y, x + 16, y - 8);
    fb_line_px(p, x - 8, y - 16, x, y - 24);
    fb_line_px(p, x, y - 24, x + 8, y - 16);
    fb_line_px(p, x - 8, y + 16, x, y + 24);
    fb_line_px(p, x, y + 24, x + 8, y + 16);
}

// cursor_word picks the form and is set by ui_cursor_kind_update. Words 5 and 6 are 3 and 4 with
// arrowheads added. Word 0 draws nothing but still passes through feedback_pen_end, which gives
// back the pen and DC.
void ui_cursor_draw(AppState* s)
{
    XorPass p;
    if (!feedback_pen_begin(s, 8, &p))
        return;
    int x, y;
    view_world_to_screen(s, s->session->cursor_x, s->session->cursor_y, &x, &y);
    switch (s->pointer->cursor_word) {
    case 0:
        break;
    case 1:
        fb_style_cross(&p, x, y, kSmallUpright16);
        break;
    case 3:
    case 5:
        fb_corner_marks(&p, x, y, true);
        fb_style_cross(&p, x, y, kSmallDiagonal6);
        if (s->pointer->cursor_word == 5)
            fb_arrowheads(&p, x, y);
        break;
    case 4:
    case 6:
        fb_corner_marks(&p, x, y, false);
        fb_style_cross(&p, x, y, kSmallDiagonal6);
        if (s->pointer->cursor_word == 6)
            fb_arrowheads(&p, x, y);
        break;
    case 7:
        fb_style_cross(&p, x, y, kSmallDiagonal8);
        break;
    case 8:
        fb_pick_square(&p, x, y);
        fb_style_cross(&p, x, y, kSmallDiagonal8);
        break;
    case 9:
        fb_pick_square(&p, x, y);
        break;
    default:  // 2 and any other value
        fb_pick_square(&p, x, y);
        fb_style_cross(&p, x, y, kSmallUpright16);
        break;
    }
    feedback_pen_end(&p);
}

void fb_toggle_drawing(AppState* s);

// The exclusive-or drawing removes itself: it is left out of the bounds a
// command step collects for painting again.
void ui_feedback_toggle(AppState* s)
{
    HDC dc = s->window ? s->window->dc : nullptr;
    // SetBoundsRect returns the earlier state, so collecting is turned on again afterwards just
    // when it was on before.
    const UINT collecting = dc ? SetBoundsRect(dc, nullptr, DCB_DISABLE) & DCB_ENABLE : 0;
    fb_toggle_drawing(s);
    if (collecting)
        SetBoundsRect(dc, nullptr, DCB_ENABLE);
}

// One full pass: shape, flash, moved selection, shape preview, cursor text and cursor. The
// conditions are tested anew in each pass, so if one changes while the feedback is shown, that
// part is left on the screen.
void fb_toggle_drawing(AppState* s)
{
    SessionState* ss = s->session;
    // component_at_cursor_draw is given nothing but s, so the move offset in the session is
    // brought up to date before the shape is drawn.
    if (ss->feedback_kind == 17) {
        ss->move_dx = std::int32_t(std::int64_t(ss->cursor_x) - ss->p1x);
        ss->move_dy = std::int32_t(std::int64_t(ss->cursor_y) - ss->p1y);
    }
    if (ss->feedback_kind != 0) {
        XorPass p;
        if (feedback_pen_begin(s, 2, &p)) {
            fb_draw_kind(&p);
            feedback_pen_end(&p);
        }
    }
    if (ss->flash_preview && s->current_editor != kEditorCap)
        draw_dcode_flash(s, ss->cursor_x, ss->cursor_y, s->attr->layer, apt_current_dcode(s), 8);
    if (ss->feedback_kind == 10) {
        std::int32_t cx = ss->cursor_x, cy = ss->cursor_y;
        int id = s->command->id;
        // For these commands the cursor is first put on the locked direction from p1. For others,
        // and with any other lock value, the offset follows the cursor freely.
        if (id == 302 || id == 303 || id == 220 || id == 221) {
            DbPoint b{cx, cy};
            if (ss->ortho_mode == 0)
                angle_lock_90(cx, cy, ss->p1x, ss->p1y, &b);
            else if (ss->ortho_mode == 1)
                angle_lock_45(cx, cy, ss->p1x, ss->p1y, &b);
            cx = b.x;
            cy = b.y;
        }
        ss->move_dx = std::int32_t(std::int64_t(cx) - ss->p1x);
        ss->move_dy = std::int32_t(std::int64_t(cy) - ss->p1y);
        // Without a drag the selection itself is drawn at the offset; during one, the box stored
        // by ui_drag_begin stands in for it.
        if (!s->pointer->drag_active) {
            // the exclusive-or drawing places the selection by the drag
            // offset of the edit transform: the move offset, for this drawing
            EditTransform& t = ss->edit_transform;
            // The transform's own offset is put back afterwards, so drawing leaves no trace in the
            // data that an edit works with.
            const std::int32_t keep_dx = t.dx, keep_dy = t.dy;
            t.dx = ss->move_dx;
            t.dy = ss->move_dy;
            sel_apply_current(s, 2, 0);
            t.dx = keep_dx;
            t.dy = keep_dy;
        } else {
            XorPass p;
            if (feedback_pen_begin(s, 2, &p)) {
                const std::int32_t* b = s->pointer->drag_box;
                fb_rect(&p, b[0] + ss->move_dx, b[1] + ss->move_dy, b[2] + ss->move_dx, b[3] + ss->move_dy);
                feedback_pen_end(&p);
            }
        }
    }
    if (ss->feedback_kind == 40)
        draw_shape_preview(s, s->pointer->preview_shape, ss->cursor_x, ss->cursor_y, 2);
    if (g_fb_cursor_text && *g_fb_cursor_text) {
        // The distance is converted from pixels at each draw, so the text stays equally far from
        // the cursor on the screen at any zoom.
        const std::int32_t d = view_px_to_db(s, kCursorTextOffset);
        pin_label_draw(s, ss->cursor_x + d, ss->cursor_y + d, g_fb_cursor_text);
    }
    ui_cursor_draw(s);
}

}  // namespace

// ---- the text cursor --------------------------------------------------------------------

namespace {
void fb_text_cursor(XorPass* p, std::int32_t x, std::int32_t y)
{
    AppState* s = p->s;
    const TextStyle& ts = s->settings->text_style;
    std::int32_t h = ts.height;
    double rotation = ts.angle;
    double slant = ts.slant;
    double width_factor = ts.x_scale;
    int just = ts.just;
    bool mirror = ts.flags & kStyleMirror;
    bool vertical = ts.flags & kStyleVertical;
    // Half the length of a bar: height 800 with factor 1 gives 100.
    std::int32_t w = std::int32_t(h * width_factor / 8);
    std::int32_t top, bottom;
    // top and bottom are measured from the insertion point. Bit 8 hangs the shape below it and bit
    // 16 stands it on top. Bit 32 splits the height by ascent and descent: height 100 with 21 and
    // 7 gives top 75 and bottom -25. Otherwise, or when both are 0, the shape is centred.
    if (just & 8) {
        top = 0;
        bottom = -h;
    } else if (just & 16) {
        top = h;
        bottom = 0;
    } else if ((just & 32) && !vertical) {
        std::int32_t a = ts.font ? ts.font->ascent : 0, d = ts.font ? ts.font->descent : 0;
        top = a + d ? std::int32_t(double(h) * a / (a + d)) : h / 2;
        bottom = top - h;
    } else {
        top = h / 2;
        bottom = top - h;
    }
    // stem, then the two bars, as three segments of two points each
    double px[6], py[6];
    if (!vertical) {
        double pts[6][2] = {{0, double(top)}, {0, double(bottom)}, {double(-w), double(top)},
                            {double(w), double(top)}, {double(-w), double(bottom)}, {double(w), double(bottom)}};
        for (int i = 0; i < 6; ++i) {
            px[i] = pts[i][0];
            py[i] = pts[i][1];
            // A point moves sideways by its height times the tangent: at 30 degrees a top of 100
            // moves 57 to the right, while a bottom of 0 stays.
            if (slant != 0)
                px[i] += std::trunc(py[i] * std::tan(slant * M_PI / 180));
        }
    } else {
        // The same six points turned counter-clockwise by 90 degrees, (x, y) becoming (-y, x).
        // That is why the slant acts on y here and with the opposite sign.
        double pts[6][2] = {{double(-top), 0}, {double(-bottom), 0}, {double(-top), double(-w)},
                            {double(-top), double(w)}, {double(-bottom), double(-w)}, {double(-bottom), double(w)}};
        for (int i = 0; i < 6; ++i) {
            px[i] = pts[i][0];
            py[i] = pts[i][1];
            if (slant != 0)
                py[i] -= std::trunc(px[i] * std::tan(slant * M_PI / 180));
        }
    }
    std::int32_t wx[6], wy[6];
    for (int i = 0; i < 6; ++i) {
        double ax = mirror ? -px[i] : px[i];
        DbPoint r = geo_rotate_deg(std::int32_t(ax), std::int32_t(py[i]), rotation);
        wx[i] = std::int32_t(std::int64_t(r.x) + x);
        wy[i] = std::int32_t(std::int64_t(r.y) + y);
    }
    for (int i = 0; i < 6; i += 2)
        fb_line(p, wx[i], wy[i], wx[i + 1], wy[i + 1]);
}
}  // namespace

// ---- erase, redraw and the feedback's settings ---------------------------------------------

void ui_feedback_erase(AppState* s)
{
    if (!fb_ready(s))
        return;
    PointerState* ps = s->pointer;
    // Makes a second erase in a row harmless: with the feedback already off the screen, another
    // pass would draw it.
    if (!ps->feedback_shown || !s->session->drawing_enabled)
        return;
    ps->feedback_shown = 0;
    // After a resize the old picture is gone from the window, so the flag is cleared and the pass
    // left out; running it would leave a stray drawing.
    if (s->window->resized) {
        s->window->resized = 0;
        return;
    }
    ui_feedback_toggle(s);
}

void ui_feedback_redraw(AppState* s)
{
    if (!fb_ready(s))
        return;
    PointerState* ps = s->pointer;
    if (ps->feedback_shown || !s->session->drawing_enabled)
        return;
    ps->feedback_shown = 1;
    // What the window showed before is gone: nothing is left to remove.
    s->window->resized = 0;
    ui_feedback_toggle(s);
}

namespace {
// The feedback is on the screen now: what changes what it draws takes the
// old drawing off first and puts the new one on after, or the exclusive-or
// pass that erases it would draw another picture than the one shown.
bool fb_on_screen(AppState* s)
{
    return fb_ready(s) && s->pointer && s->pointer->feedback_shown && s->session->drawing_enabled;
}
}  // namespace

// A null first or second leaves that anchor point as it was. The shown state is read before the
// erase, which clears the flag; if nothing was on the screen, nothing is drawn at the end either.
void ui_feedback_set(AppState* s, int kind, const std::int32_t* first, const std::int32_t* second)
{
    SessionState* ss = s->session;
    const bool shown = fb_on_screen(s);
    if (shown)
        ui_feedback_erase(s);
    ss->feedback_kind = kind;
    if (first) {
        ss->p1x = first[0];
        ss->p1y = first[1];
    }
    if (second) {
        ss->p2x = second[0];
        ss->p2y = second[1];
    }
    // The cursor form depends on the kind just stored, so this comes after it. The feedback is off
    // the screen by now, which keeps the nested call from erasing and redrawing on its own.
    ui_cursor_kind_update(s);
    if (shown)
        ui_feedback_redraw(s);
}

void ui_feedback_set_callback(AppState* s, void (*routine)(AppState*, void*, std::int32_t, std::int32_t),
                              void* arg)
{
    s->pointer->feedback_callback = routine;
    s->pointer->callback_arg = arg;
    s->session->feedback_kind = 43;
}

// Keeps the pointer and not the text. The buffer has to stay alive and unchanged while it is
// shown, because the erasing pass reads it again.
void ui_cursor_text_set(AppState* s, const char* text)
{
    ui_feedback_erase(s);
    g_fb_cursor_text = text;
    ui_feedback_redraw(s);
}

void ui_cursor_text_default(AppState* s)
{
    ui_cursor_text_set(s, nullptr);
}

void ui_feedback_set_shape(AppState* s, void* shape)
{
    // Stored as a pointer and handed to draw_shape_preview at each draw of kind 40, so the shape
    // has to live as long as it is set here.
    s->pointer->preview_shape = shape;
}

void ui_feedback_default_shape(AppState* s)
{
    s->pointer->preview_shape = nullptr;
}

void ui_cursor_kind_update(AppState* s)
{
    SessionState* ss = s->session;
    int kind;
    // Bit 0x80 leads to words 3 to 6: both 0x20 and 0x10 give 6, 0x20 alone 4, 0x10 alone 5,
    // neither 3, so 0xA0 gives 4. In the last branch 0x40 chooses between 7 and 8 and its absence
    // between 1 and 2, the even one when object snap is on.
    std::uint8_t b = ss->select_mode;
    if (ss->feedback_kind == 40) {
        kind = 9;
    } else if ((b & 0x80) && ss->feedback_kind != 42 && ss->feedback_kind != 10) {
        bool x20 = b & 0x20, x10 = b & 0x10;
        kind = x20 && x10 ? 6 : x20 ? 4 : x10 ? 5 : 3;
    } else {
        bool snap = s->settings->object_snap[s->current_editor] != 0;
        if (b & 0x40)
            kind = snap ? 8 : 7;
        else
            kind = snap ? 2 : 1;
    }
    if (s->pointer->cursor_word == kind)
        return;
    const bool shown = fb_on_screen(s);
    if (shown)
        ui_feedback_erase(s);
    s->pointer->cursor_word = kind;
    if (shown)
        ui_feedback_redraw(s);
}

void ui_cursor_style_cycle(AppState* s)
{
    ui_feedback_erase(s);
    // Goes 0, 1, 2 and back to 0.
    s->pointer->cursor_style = (s->pointer->cursor_style + 1) % 3;
    ui_feedback_redraw(s);
}

// ---- the cursor's position -----------------------------------------------------------------

void ui_cursor_set_world(AppState* s, std::int32_t x, std::int32_t y)
{
    int px, py;
    view_world_to_screen(s, x, y, &px, &py);
    ui_cursor_to_client(s, px, py);
    // Storing the pixel too makes pointer and cursor agree, so ui_cursor_refresh does not work the
    // point out again from the pixel and lose the exact x and y.
    s->pointer->client_x = px;
    s->pointer->client_y = py;
    s->session->cursor_x = x;
    s->session->cursor_y = y;
}

void ui_cursor_to_view_center(AppState* s)
{
    const EditorView& v = s->session->views[s->current_editor];
    ui_cursor_set_world(s, v.cx, v.cy);
}

// Erases while the session still holds the old cursor position and does not draw again; the
// feedback stays off until a redraw is called.
void ui_cursor_move_world(AppState* s, std::int32_t x, std::int32_t y)
{
    s->session->moved_x = x;
    s->session->moved_y = y;
    ui_feedback_erase(s);
    coord_set_current_point(s, x, y);
    ui_cursor_set_world(s, x, y);
}

void ui_pointer_world_snapped(AppState* s, std::int32_t* x, std::int32_t* y)
{
    view_screen_to_world(s, s->pointer->client_x, s->pointer->client_y, x, y);
    snap_point(s, x, y);
}

void ui_cursor_refresh(AppState* s)
{
    if (!fb_ready(s))
        return;
    SessionState* ss = s->session;
    int px, py;
    view_world_to_screen(s, ss->cursor_x, ss->cursor_y, &px, &py);
    if (px == s->pointer->client_x && py == s->pointer->client_y)
        return;
    ui_feedback_erase(s);
    // Has to come after the erase, which draws at the old cursor position, and before the redraw,
    // which uses the new one.
    ui_pointer_world_snapped(s, &ss->cursor_x, &ss->cursor_y);
    ui_status_cursor_xy(s);
    ui_feedback_redraw(s);
}

void ui_status_cursor_xy(AppState* s)
{
    if (!s || !s->session)
        return;
    SessionState* ss = s->session;
    // The distance from the relative origin can exceed 32 bits: 2,000,000,000 less -1,000,000,000
    // is 3,000,000,000, which the clamp below turns into 2147483647.
    std::int64_t x = ss->cursor_x, y = ss->cursor_y;
    if (ss->relative_mode) {
        x -= ss->rel_origin[s->current_editor][0];
        y -= ss->rel_origin[s->current_editor][1];
    }
    auto clamp = [](std::int64_t v) {
        return std::int32_t(v > 2147483647 ? 2147483647 : v < -2147483647 ? -2147483647 : v);
    };
    const Settings* st = s->settings;
    bool metric = st->unit_system > 0;
    int unit = metric ? 1 : 2;
    int resolution = metric ? st->resolution : st->resolution * 1000;
    ui_status_set_coordinates(s, unit_format_xy_trimmed(clamp(x), clamp(y), unit, resolution));
}

// ---- drag box ---------------------------------------------------------------------------

int ui_drag_active(AppState* s)
{
    return s->pointer->drag_active;
}

// Takes the extents once; from then on fb_toggle_drawing moves this box and does not draw the
// selection. If drag_active changes while kind 10 is on the screen, the next erase draws another
// picture than the one shown.
void ui_drag_begin(AppState* s)
{
    Box b{};
    sel_selection_extents(s, &b);
    std::int32_t* d = s->pointer->drag_box;
    d[0] = b.minx;
    d[1] = b.maxy;
    d[2] = b.maxx;
    d[3] = b.miny;
    s->pointer->drag_active = 1;
}

void ui_drag_end(AppState* s)
{
    s->pointer->drag_active = 0;
}

// ---- marks drawn directly -------------------------------------------------------------------

void ui_draw_origin_cross(AppState* s)
{
    if (!fb_ready(s))
        return;
    XorPass p;
    if (!feedback_pen_begin(s, 2, &p))
        return;
    // This pair is also the origin that snap_to_grid counts from, so the cross marks a grid point.
    const std::int32_t* o = s->settings->editor_pairs[s->current_editor];
    int x, y;
    fb_px(&p, o[0], o[1], &x, &y);
    const EditorView& v = s->session->views[s->current_editor];
    fb_line_px(&p, v.area_cx - v.area_w / 2, y, v.area_cx + v.area_w / 2, y);
    fb_line_px(&p, x, v.area_cy - v.area_h / 2, x, v.area_cy + v.area_h / 2);
    feedback_pen_end(&p);
}

// A circle of radius 10 and a cross reaching 21 pixels each way, the same size at any zoom. It
// also serves feedback kind 20, where it opens a pass of its own inside the running one.
void ui_draw_target_marker(AppState* s, std::int32_t x, std::int32_t y)
{
    if (!fb_ready(s))
        return;
    XorPass p;
    if (!feedback_pen_begin(s, 2, &p))
        return;
    int px, py;
    fb_px(&p, x, y, &px, &py);
    Ellipse(p.dc, px - 10, py - 10, px + 11, py + 11);
    fb_line_px(&p, px - 21, py, px + 22, py);
    fb_line_px(&p, px, py - 21, px, py + 22);
    feedback_pen_end(&p);
}

// Like the other ui_draw functions, keeps no record of what it drew: calling it again with the
// same arguments, view and text style removes the mark.
void ui_draw_text_cursor(AppState* s, std::int32_t x, std::int32_t y)
{
    if (!fb_ready(s))
        return;
    XorPass p;
    if (!feedback_pen_begin(s, 2, &p))
        return;
    fb_text_cursor(&p, x, y);
    feedback_pen_end(&p);
}

void ui_draw_arrow_line(AppState* s, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    if (!fb_ready(s))
        return;
    XorPass p;
    if (!feedback_pen_begin(s, 2, &p))
        return;
    fb_arrow(&p, x1, y1, x2, y2);
    feedback_pen_end(&p);
}

void ui_draw_line_xor(AppState* s, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    if (!fb_ready(s))
        return;
    XorPass p;
    if (!feedback_pen_begin(s, 8, &p))
        return;
    fb_line(&p, x1, y1, x2, y2);
    feedback_pen_end(&p);
}

void ui_draw_arc_xor(AppState* s, std::int32_t cx, std::int32_t cy, std::int32_t sx, std::int32_t sy, std::int32_t ex,
                     std::int32_t ey, int clockwise)
{
    if (!fb_ready(s))
        return;
    XorPass p;
    if (!feedback_pen_begin(s, 8, &p))
        return;
    fb_arc(&p, cx, cy, sx, sy, ex, ey, clockwise != 0);
    feedback_pen_end(&p);
}

// Tests against a square as wide as the longer side of the area, so a point a little beyond the
// shorter side still counts: with 800 by 600 and radius 10, distances up to 410 pixels pass in
// both directions.
int ui_point_visible(AppState* s, std::int32_t x, std::int32_t y, int radius)
{
    const EditorView& v = s->session->views[s->current_editor];
    int px, py;
    view_world_to_screen(s, x, y, &px, &py);
    int half = (v.area_w > v.area_h ? v.area_w : v.area_h) / 2;
    std::int64_t dx = std::llabs(std::int64_t(px) - v.area_cx);
    std::int64_t dy = std::llabs(std::int64_t(py) - v.area_cy);
    return dx <= std::int64_t(half) + radius && dy <= std::int64_t(half) + radius;
}

// ---- snapping -------------------------------------------------------------------------------

std::int32_t snap_round(std::int32_t v, std::int32_t g, std::int32_t o)
{
    // A grid without a positive spacing has no lines to snap to.
    if (g <= 0)
        return v;
    // Finds the nearest line of the grid with spacing g through o. With g 25 and o 0, 37 gives (12
    // + 37) / 25 = 1, so 25, and 38 gives 2, so 50.
    std::int64_t d = std::int64_t(v) - o;
    // The step takes the sign of the distance so that negative values round like positive ones:
    // -38 gives (-12 - 38) / -25 = 2 and so -50. With a positive step, integer division would give
    // -25.
    std::int64_t sp = d < 0 ? -std::int64_t(g) : g;
    std::int64_t r = ((sp / 2 + d) / sp) * sp + o;
    // Near the ends of the 32-bit range the nearest line can lie outside it; one step back brings
    // the result inside before the cast.
    if (r > 2147483647)
        r -= g;
    if (r < -2147483647 - 1LL)
        r += g;
    return std::int32_t(r);
}

// Rounds by writing the value as text in the current unit and resolution and reading it back, so
// the point is the one that text stands for.
void snap_to_resolution(AppState* s, std::int32_t* x, std::int32_t* y)
{
    const Settings* st = s->settings;
    *x = unit_parse_to_db(unit_format_db(*x, st->unit_system, st->resolution), st->unit_system);
    *y = unit_parse_to_db(unit_format_db(*y, st->unit_system, st->resolution), st->unit_system);
}

void snap_to_grid(AppState* s, std::int32_t* x, std::int32_t* y)
{
    Settings* st = s->settings;
    int e = s->current_editor;
    int unit = st->unit_system > 0 ? 1 : 0;
    const std::int32_t* g = app_grid_entry(st, e, st->grid_index[e], unit);
    const std::int32_t* o = st->editor_pairs[e];
    *x = snap_round(*x, g[0], o[0]);
    *y = snap_round(*y, g[1], o[1]);
}

void snap_point(AppState* s, std::int32_t* x, std::int32_t* y)
{
    // The resolution comes first so that the grid has the last word: a point stays on its grid
    // line even when the spacing is not a multiple of the resolution.
    snap_to_resolution(s, x, y);
    if (s->settings->grid_snap[s->current_editor])
        snap_to_grid(s, x, y);
}

// Snaps to the grid whether or not grid_snap is on for the editor.
void snap_point_full(AppState* s, std::int32_t* x, std::int32_t* y)
{
    snap_to_resolution(s, x, y);
    snap_to_grid(s, x, y);
}

// head is the barb length in pixels: with 10 and an arrow to the right ending at (100, 0), the
// barbs start at (90, -5) and (90, 5). With shaft 0 the line itself is left out, and ends less
// than a pixel apart get no barbs.
void ui_draw_move_xor(AppState* s, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, int head,
                      int shaft)
{
    if (!fb_ready(s))
        return;
    XorPass p;
    if (!feedback_pen_begin(s, 8, &p))
        return;
    int ax, ay, bx, by;
    fb_px(&p, x1, y1, &ax, &ay);
    fb_px(&p, x2, y2, &bx, &by);
    if (shaft)
        fb_line_px(&p, ax, ay, bx, by);
    double dx = bx - ax, dy = by - ay;
    const double len = std::hypot(dx, dy);
    if (len >= 1) {
        dx /= len;
        dy /= len;
        // two barbs back from the destination, half as wide as long
        const int lx = int(std::lround(bx - head * dx + head * 0.5 * dy));
        const int ly = int(std::lround(by - head * dy - head * 0.5 * dx));
        const int rx = int(std::lround(bx - head * dx - head * 0.5 * dy));
        const int ry = int(std::lround(by - head * dy + head * 0.5 * dx));
        fb_line_px(&p, lx, ly, bx, by);
        fb_line_px(&p, bx, by, rx, ry);
    }
    feedback_pen_end(&p);
}

void ui_draw_square_marker_xor(AppState* s, std::int32_t x, std::int32_t y, int size)
{
    if (!fb_ready(s))
        return;
    XorPass p;
    if (!feedback_pen_begin(s, 8, &p))
        return;
    int px, py;
    fb_px(&p, x, y, &px, &py);
    const int h = size / 2;
    POINT pts[5] = {{px - h, py - h}, {px + h, py - h}, {px + h, py + h}, {px - h, py + h}, {px - h, py - h}};
    Polyline(p.dc, pts, 5);
    feedback_pen_end(&p);
}
