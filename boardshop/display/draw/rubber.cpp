// Rubber bands, boxes and feedback marks of running commands: drawn in a
// mode with the attributes of the object being made, or straight onto the
// main window with an exclusive-or pen so that drawing again removes them.
#include <algorithm>
#include <cmath>
#include <utility>

#include "aperture/aperture.h"
#include "display/draw/mode_draw.h"
#include "frame/frame.h"
#include "model/model.h"

using namespace plat;

namespace {

// A box far larger than the view is drawn only this far around it (100 mil).
constexpr std::int32_t kRubberBoxMargin = 1270000;

// Saturates instead of wrapping. The lower bound is -2147483647 and not the smallest 32-bit value,
// so a clamped result can be negated without overflow.
std::int32_t rubber_clamp32(std::int64_t v)
{
    return std::int32_t(std::clamp<std::int64_t>(v, -2147483647, 2147483647));
}

POINT rubber_dev(const ViewXform* t, std::int32_t x, std::int32_t y)
{
    POINT p{};
    draw_xform_point(x, y, &p.x, &p.y, t);
    return p;
}

// the session's view box, squared when the view is turned a quarter, grown
Box rubber_view_box(AppState* app, std::int32_t grow)
{
    // The box is squared in a local copy, so the session's own view box keeps its values.
    std::int32_t b[4];
    std::copy(app->session->view_box, app->session->view_box + 4, b);
    view_box_square(b, app->settings->view_rotation);
    // The order is left, top, right, bottom with world y growing upward, so growing subtracts from
    // entries 0 and 3 and adds to 1 and 2. The sums are made in 64 bits and clamped afterwards,
    // because a view near the 32-bit limits would overflow once the margin is added.
    return Box{rubber_clamp32(std::int64_t(b[0]) - grow), rubber_clamp32(std::int64_t(b[1]) + grow),
               rubber_clamp32(std::int64_t(b[2]) + grow), rubber_clamp32(std::int64_t(b[3]) - grow)};
}

// pen of the rubber band: a wide one of the pixel width from 3 pixels up in
// fill mode 1; 0 when the selected pen stays
HPEN rubber_wide_pen(const DrawAttr* a, int w_px, DrawCtx* ctx, int mode)
{
    // Thin lines, other fill modes and the exclusive-or modes 2 and 8 get null, and the callers
    // then skip both the selection and the restoring of a pen.
    if (w_px < 3 || ctx->fill_mode != 1 || mode == 2 || mode == 8)
        return nullptr;
    // The pen comes from the context's cache, so callers select it out again but do not delete it.
    // Flag 0x02 takes the clear colour instead of the drawing colour.
    return gdi_wide_pen(ctx->cache, w_px, (a->flags & 0x02) ? ctx->clear_pen_colour : ctx->draw_pen_colour);
}

// A negative width means that the aperture a->dcode sets the width, read from its flash image in
// pixels. Without an image the result is 0, which rubber_wide_pen turns into "keep the selected
// pen". Widths from 0 up are world units and are scaled by the view.
int rubber_width_px(const DrawAttr* a, DrawCtx* ctx, FlashImage* table)
{
    if (a->width < 0) {
        FlashImage* e = flash_image_find(table, a->dcode);
        return e ? e->line_width_px : 0;
    }
    return xform_scale_width(a->width, ctx->xform->scale_y);
}

}  // namespace

// Saves the window's pen and raster mode in x, then selects a white pen with exclusive-or. White
// inverts every colour bit, so the same figure drawn a second time under the same view restores
// the pixels. Each call needs a matching xor_end with the same state.
void xor_begin(AppState* app, XorState* x)
{
    view_xform_fill(app, &x->xform);
    x->cache = GdiCache{};
    HDC dc = app->window->dc;
    x->prev_pen = SelectObject(dc, GetStockObject(WHITE_PEN));
    x->prev_rop = SetROP2(dc, R2_XORPEN);
}

// The flush comes first, while the exclusive-or pen and mode are still set. The cache is released
// last, after the saved pen is back in the window's DC.
void xor_end(AppState* app, XorState* x)
{
    HDC dc = app->window->dc;
    gdi_batch_flush(&x->cache, dc);
    SelectObject(dc, x->prev_pen);
    SetROP2(dc, x->prev_rop);
    gdi_cache_release(&x->cache, dc);
}

// Drawing again with the same ends in the same order covers the same pixels and so removes the
// line. LineTo leaves out its end pixel, so swapped ends would not cover quite the same set.
void xor_line(AppState* app, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    XorState x;
    xor_begin(app, &x);
    const POINT a = rubber_dev(&x.xform, x1, y1), b = rubber_dev(&x.xform, x2, y2);
    MoveToEx(app->window->dc, a.x, a.y, nullptr);
    LineTo(app->window->dc, b.x, b.y);
    xor_end(app, &x);
}

void xor_rect(AppState* app, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    XorState x;
    xor_begin(app, &x);
    const POINT a = rubber_dev(&x.xform, x1, y1), b = rubber_dev(&x.xform, x2, y2);
    // Sorting the corners makes the pixels independent of which two opposite corners were passed,
    // so a band may be removed with its corners swapped.
    const int left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const int top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    HDC dc = app->window->dc;
    // One closed path: each LineTo leaves out its end pixel, which the next side then draws. With
    // both sides longer than zero each corner is therefore inverted once. Four separate lines that
    // included both ends would invert the corners twice and leave gaps.
    MoveToEx(dc, left, top, nullptr);
    LineTo(dc, left, bottom);
    LineTo(dc, right, bottom);
    LineTo(dc, right, top);
    LineTo(dc, left, top);
    xor_end(app, &x);
}

// The arms are 8 device pixels long at any zoom. The two strokes cross in the centre pixel, which
// is inverted twice and keeps its colour.
void xor_cross_mark(AppState* app, std::int32_t x, std::int32_t y)
{
    XorState s;
    xor_begin(app, &s);
    const POINT p = rubber_dev(&s.xform, x, y);
    HDC dc = app->window->dc;
    MoveToEx(dc, dev_add_clamp(p.x, 8), dev_add_clamp(p.y, -8), nullptr);
    LineTo(dc, dev_add_clamp(p.x, -8), dev_add_clamp(p.y, 8));
    MoveToEx(dc, dev_add_clamp(p.x, -8), dev_add_clamp(p.y, -8), nullptr);
    LineTo(dc, dev_add_clamp(p.x, 8), dev_add_clamp(p.y, 8));
    xor_end(app, &s);
}

void xor_tooling_mark(AppState* app, std::int32_t x, std::int32_t y, int kind, std::int32_t size)
{
    ViewXform t{};
    view_xform_fill(app, &t);
    // only a kind 4 pin has a size; half its pixel size, rounded first
    const std::int32_t r = xform_scale_clamp(kind == 4 ? size : 0, t.scale_x) / 2;
    HDC dc = app->window->dc;
    // This mark uses the window's contrast colour instead of the white pen of xor_begin, so it
    // saves and restores the DC's objects itself. If the pen cannot be made, the one already
    // selected draws the mark.
    HPEN pen = CreatePen(PS_SOLID, 1, app->window->contrast);
    HGDIOBJ old_pen = pen ? SelectObject(dc, pen) : nullptr;
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
    const int rop = SetROP2(dc, R2_XORPEN);
    const POINT p = rubber_dev(&t, x, y);
    MoveToEx(dc, dev_add_clamp(p.x, r), dev_add_clamp(p.y, -r), nullptr);
    // The end goes one pixel past -r because LineTo leaves out its end pixel. With r = 5 the
    // stroke runs from +5 to -6 and covers the 11 pixels from +5 to -5.
    LineTo(dc, dev_add_clamp(p.x, -r - 1), dev_add_clamp(p.y, r + 1));
    MoveToEx(dc, dev_add_clamp(p.x, r), dev_add_clamp(p.y, r), nullptr);
    LineTo(dc, dev_add_clamp(p.x, -r - 1), dev_add_clamp(p.y, -r - 1));
    SetROP2(dc, rop);
    SelectObject(dc, old_brush);
    if (pen) {
        SelectObject(dc, old_pen);
        DeleteObject(pen);
    }
}

// Draws one line in device pixels with the pen that is selected, clipped to the window when the
// context culls. Lines still waiting in the batch are flushed first, so that they are not drawn
// later over this one. ctx->drawn is set once a line is really output, not when it is clipped
// away.
void dev_segment(const POINT* first, const POINT* second, int grow, DrawCtx* ctx)
{
    gdi_batch_flush(ctx->cache, ctx->dc);
    const std::int32_t* wb = ctx->window_box;
    // min and max order the window box whichever way its y entries run; here maxy is simply the
    // larger device y.
    const Box win{std::min(wb[0], wb[2]), std::max(wb[1], wb[3]), std::max(wb[0], wb[2]), std::min(wb[1], wb[3])};
    const auto inside = [&](const POINT* p) {
        return p->x >= win.minx && p->x <= win.maxx && p->y >= win.miny && p->y <= win.maxy;
    };
    POINT a = *first, b = *second;
    // A segment with both ends in the window needs no clipping. Otherwise the clip box is the
    // window widened by grow, for which callers pass the line width in pixels, so the cut end of a
    // wide line falls outside the window and is not seen.
    if (ctx->cull && !(inside(first) && inside(second))) {
        const Box g{dev_add_clamp(win.minx, -grow), dev_add_clamp(win.maxy, grow), dev_add_clamp(win.maxx, grow),
                    dev_add_clamp(win.miny, -grow)};
        DbPoint c1{}, c2{};
        if (!geo_clip_segment(a.x, a.y, b.x, b.y, &g, &c1, &c2))
            return;
        a = POINT{c1.x, c1.y};
        b = POINT{c2.x, c2.y};
    }
    MoveToEx(ctx->dc, a.x, a.y, nullptr);
    LineTo(ctx->dc, b.x, b.y);
    ctx->drawn = 1;
}

// Returns 0 without drawing for null attributes, for a segment of no length and for one that
// misses the view; otherwise 1. The segment is cut to the view in world units first, so the steps
// below work on the clipped ends.
int draw_rubber_segment(AppState* app, const DrawAttr* a, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                        std::int32_t y2, int mode)
{
    if (!a || (x1 == x2 && y1 == y2))
        return 0;
    const Box view = rubber_view_box(app, 0);
    DbPoint c1{}, c2{};
    if (!geo_clip_segment(x1, y1, x2, y2, &view, &c1, &c2))
        return 0;
    // The exclusive-or modes need no drawing context: they give a thin line that ignores layer,
    // width and flags, and the same call removes it again.
    if (mode == 2 || mode == 8) {
        xor_line(app, c1.x, c1.y, c2.x, c2.y);
        return 1;
    }
    FlashImage* table = nullptr;
    HGDIOBJ pen = nullptr, brush = nullptr;
    int del = 0;
    // From here on there must be no early return: draw_mode_end has to receive the table, pen,
    // brush and del that this call filled in.
    DrawCtx* ctx = draw_mode_begin_screen(app, mode, &table, &pen, &brush, &del);
    ViewXform* t = ctx->xform;
    const DbPoint p1{c1.x, c1.y}, p2{c2.x, c2.y};
    // In fill mode 2 the segment is drawn with a hollow circle at each end. A negative width is
    // replaced by the aperture's type and x size; an explicit width uses kind 1.
    if (ctx->fill_mode == 2) {
        draw_use_draw_colour(app, a->layer, ctx);
        int kind = 1;
        std::int32_t width = a->width;
        if (width < 0) {
            Aperture* ap = apt_table_get(app->apertures, a->dcode);
            kind = apt_type(ap);
            width = apt_size_x(ap);
        }
        draw_segment_world(&p1, &p2, width, kind, ctx);
        const int r = xform_scale_width(width, t->scale_y) / 2;
        HGDIOBJ old = SelectObject(ctx->dc, GetStockObject(HOLLOW_BRUSH));
        for (const DbPoint* p : {&p1, &p2}) {
            const POINT d = rubber_dev(t, p->x, p->y);
            // Ellipse leaves out the right and bottom edges of its bounds, hence r + 1. With r = 4
            // the bounds -4 and +5 give a 9 pixel circle centred on the end point.
            Ellipse(ctx->dc, dev_add_clamp(d.x, -r), dev_add_clamp(d.y, -r), dev_add_clamp(d.x, r + 1),
                    dev_add_clamp(d.y, r + 1));
        }
        SelectObject(ctx->dc, old);
    } else if (a->width < 0 || (a->flags & 0x80)) {
        // Widths that come from an aperture, and attributes with flag 0x80, are drawn as one pen
        // stroke of the pixel width.
        draw_use_draw_colour(app, a->layer, ctx);
        const int w = rubber_width_px(a, ctx, table);
        HPEN wide = rubber_wide_pen(a, w, ctx, mode);
        HGDIOBJ old = wide ? SelectObject(ctx->dc, wide) : nullptr;
        const POINT d1 = rubber_dev(t, p1.x, p1.y), d2 = rubber_dev(t, p2.x, p2.y);
        dev_segment(&d1, &d2, w, ctx);
        if (wide)
            SelectObject(ctx->dc, old);
    } else {
        if (a->flags & 0x02)
            draw_select_rgb(ctx);
        else
            draw_use_draw_colour(app, a->layer, ctx);
        const std::int32_t w = a->width;
        // Here the width is known to be 0 or more, so it can be passed on in world units. A disc
        // at each end and the segment between them make a stroke with round ends.
        draw_disc_culled(p1.x, p1.y, w, ctx);
        draw_disc_culled(p2.x, p2.y, w, ctx);
        draw_segment_world(&p1, &p2, w, 1, ctx);
    }
    draw_mode_end(app, ctx, table, pen, brush, del);
    return 1;
}

// The symbol editor has its own attributes and uses them when they are set; in every other case
// app->attr is used. If that is null, draw_rubber_segment returns 0.
int draw_rubber_segment_current(AppState* app, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                int mode)
{
    if (app->current_editor == kEditorSymbol && app->attr_ex) {
        const DrawAttrEx* e = app->attr_ex;
        return draw_rubber_segment_attr(app, e->layer, e->dcode, e->flags, e->width, x1, y1, x2, y2, mode);
    }
    return draw_rubber_segment(app, app->attr, x1, y1, x2, y2, mode);
}

int draw_rubber_segment_attr(AppState* app, LayerRec* layer, std::int32_t dcode, std::int32_t flags,
                             std::int32_t width, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                             int mode)
{
    // The attributes live on the stack for the duration of the call.
    const DrawAttr a{layer, dcode, flags, width};
    return draw_rubber_segment(app, &a, x1, y1, x2, y2, mode);
}

// Draws the outline of a box given by two opposite corners. It returns 0 for null attributes, for
// corners that coincide and for a box wholly outside the grown view. A box with just one side of
// zero length is still drawn.
int draw_box_attr(AppState* app, const DrawAttr* a, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                  int mode)
{
    if (!a || (x1 == x2 && y1 == y2))
        return 0;
    // the outline clipped to the view grown by the margin; its extents are
    // the box drawn
    const Box view = rubber_view_box(app, kRubberBoxMargin);
    const std::int32_t lx = std::min(x1, x2), hx = std::max(x1, x2), ly = std::min(y1, y2), hy = std::max(y1, y2);
    if (hx < view.minx || lx > view.maxx || hy < view.miny || ly > view.maxy)
        return 0;
    // Sides beyond the grown view are moved in to its edge, which still lies outside the visible
    // part. With the view's left edge at 0, a side at -5000000 is drawn at -1270000, so no false
    // edge shows inside the view.
    x1 = std::max(lx, view.minx);
    x2 = std::min(hx, view.maxx);
    y1 = std::max(ly, view.miny);
    y2 = std::min(hy, view.maxy);
    if (mode == 2 || mode == 8) {
        xor_rect(app, x1, y1, x2, y2);
        return 1;
    }
    FlashImage* table = nullptr;
    HGDIOBJ pen = nullptr, brush = nullptr;
    int del = 0;
    DrawCtx* ctx = draw_mode_begin_screen(app, mode, &table, &pen, &brush, &del);
    draw_use_draw_colour(app, a->layer, ctx);
    const int w = rubber_width_px(a, ctx, table);
    HPEN wide = rubber_wide_pen(a, w, ctx, mode);
    HGDIOBJ old = wide ? SelectObject(ctx->dc, wide) : nullptr;
    const ViewXform* t = ctx->xform;
    const POINT a1 = rubber_dev(t, x1, y1), a2 = rubber_dev(t, x1, y2);
    const POINT b2 = rubber_dev(t, x2, y2), b1 = rubber_dev(t, x2, y1);
    // Each side is clipped on its own, so a side outside the window drops out while the others are
    // drawn.
    dev_segment(&a1, &a2, w, ctx);
    dev_segment(&b2, &a2, w, ctx);
    dev_segment(&b2, &b1, w, ctx);
    dev_segment(&a1, &b1, w, ctx);
    if (wide)
        SelectObject(ctx->dc, old);
    draw_mode_end(app, ctx, table, pen, brush, del);
    return 1;
}

// Transforms two opposite corners and sorts x and y separately, because a turned view can exchange
// them. Device points (200, 50) and (120, 90) come out as first (120, 90), the lower left, and
// second (200, 50), the upper right.
void dev_rect_of_points(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, POINT* first,
                        POINT* second, const ViewXform* t)
{
    *first = rubber_dev(t, x1, y1);
    *second = rubber_dev(t, x2, y2);
    // device y grows downward: the lower-left corner has the larger y
    if (first->x > second->x)
        std::swap(first->x, second->x);
    if (first->y < second->y)
        std::swap(first->y, second->y);
}

// The world box comes in as left, top, right, bottom, but the result is left, bottom, right, top:
// entries 1 and 3 change their meaning, and out[1] is the larger device y.
void dev_box(const std::int32_t* box, std::int32_t* out, const ViewXform* t)
{
    POINT lower_left{}, upper_right{};
    dev_rect_of_points(box[0], box[3], box[2], box[1], &lower_left, &upper_right, t);
    out[0] = lower_left.x;
    out[1] = lower_left.y;
    out[2] = upper_right.x;
    out[3] = upper_right.y;
}

// Inverts the pixels of the box, so a second call with the same corners and view restores them.
// Returns 0 when the box misses the grown view.
int draw_inverted_rect(AppState* app, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    const Box view = rubber_view_box(app, kRubberBoxMargin);
    const std::int32_t lx = std::min(x1, x2), hx = std::max(x1, x2), ly = std::min(y1, y2), hy = std::max(y1, y2);
    if (hx < view.minx || lx > view.maxx || hy < view.miny || ly > view.maxy)
        return 0;
    ViewXform t{};
    view_xform_fill(app, &t);
    POINT a{}, b{};
    dev_rect_of_points(std::max(lx, view.minx), std::max(ly, view.miny), std::min(hx, view.maxx),
                       std::min(hy, view.maxy), &a, &b, &t);
    int left = a.x, right = b.x, top = b.y, bottom = a.y;
    // Very thin boxes are widened so that they stay visible. With left and right both 100, the
    // sides become 99 and 101, which makes 3 pixels.
    if (right - left < 3) {
        --left;
        ++right;
    }
    if (bottom - top < 3) {
        --top;
        ++bottom;
    }
    // InvertRect leaves out the right and bottom edges, so 1 is added to take them in.
    RECT r{left, top, right + 1, bottom + 1};
    InvertRect(app->window->dc, &r);
    return 1;
}

// Besides clearing the window, this recomputes the session's view box from the current editor's
// centre and size. Later clipping through rubber_view_box uses that box, so the call changes
// shared state and not just pixels.
int erase_view(AppState* app)
{
    SessionState* ss = app->session;
    const EditorView& v = ss->views[app->current_editor];
    // The sums are made in 64 bits and clamped, since a centre near the coordinate limit would
    // overflow. A centre of 1000 and a width of 500 give 750 to 1250.
    ss->view_box[0] = rubber_clamp32(std::int64_t(v.cx) - v.width / 2);
    ss->view_box[2] = rubber_clamp32(std::int64_t(v.cx) + v.width / 2);
    ss->view_box[1] = rubber_clamp32(std::int64_t(v.cy) + v.height / 2);
    ss->view_box[3] = rubber_clamp32(std::int64_t(v.cy) - v.height / 2);
    ViewXform t{};
    view_xform_fill(app, &t);
    std::int32_t d[4];  // left, bottom, right, top
    dev_box(ss->view_box, d, &t);
    HDC dc = app->window->dc;
    HPEN pen = CreatePen(PS_SOLID, 1, app->window->background);
    HBRUSH brush = CreateSolidBrush(app->window->background);
    HGDIOBJ old_pen = pen ? SelectObject(dc, pen) : nullptr;
    HGDIOBJ old_brush = brush ? SelectObject(dc, brush) : nullptr;
    // Plain copying is set so that the erase does not depend on the raster mode left in the DC.
    const int rop = SetROP2(dc, R2_COPYPEN);
    // Pen and brush share the background colour, so border and inside become one area. d[3] is the
    // top and d[1] the bottom; the added 1 covers the right and bottom edges that Rectangle leaves
    // out.
    Rectangle(dc, d[0], d[3], d[2] + 1, d[1] + 1);
    SetROP2(dc, rop);
    if (pen) {
        // The old object has to go back first, as GDI does not delete a pen that is still selected
        // into a DC.
        SelectObject(dc, old_pen);
        DeleteObject(pen);
    }
    if (brush) {
        SelectObject(dc, old_brush);
        DeleteObject(brush);
    }
    return 1;
}

// Mode 6 draws in the background colour, mode 8 combines the contrast colour by exclusive-or so
// that a second call removes it, and other modes paint the contrast colour plainly. Returns 0 when
// the box misses the grown view.
int draw_hatched_rect(AppState* app, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, int mode,
                      int hatch)
{
    const Box view = rubber_view_box(app, kRubberBoxMargin);
    const std::int32_t lx = std::min(x1, x2), hx = std::max(x1, x2), ly = std::min(y1, y2), hy = std::max(y1, y2);
    if (hx < view.minx || lx > view.maxx || hy < view.miny || ly > view.maxy)
        return 0;
    ViewXform t{};
    view_xform_fill(app, &t);
    POINT a{}, b{};
    dev_rect_of_points(std::max(lx, view.minx), std::max(ly, view.miny), std::min(hx, view.maxx),
                       std::min(hy, view.maxy), &a, &b, &t);
    int left = a.x, right = b.x, top = b.y, bottom = a.y;
    // a side shorter than 3 pixels gains one pixel at each end
    if (right - left < 3) {
        --left;
        ++right;
    }
    if (bottom - top < 3) {
        --top;
        ++bottom;
    }
    // Values 0 to 4 are passed on as GDI hatch styles; 5 and anything out of range give the
    // diagonal cross.
    const int style = hatch >= 0 && hatch <= 4 ? hatch : HS_DIAGCROSS;
    const COLORREF c = mode == 6 ? app->window->background : app->window->contrast;
    HDC dc = app->window->dc;
    HPEN pen = CreatePen(PS_SOLID, 1, c);
    HBRUSH brush = CreateHatchBrush(style, c);
    HGDIOBJ old_pen = pen ? SelectObject(dc, pen) : nullptr;
    HGDIOBJ old_brush = brush ? SelectObject(dc, brush) : nullptr;
    const int rop = SetROP2(dc, mode == 8 ? R2_XORPEN : R2_COPYPEN);
    // With a transparent background the gaps between the hatch lines keep what was drawn there
    // before.
    const int bk = SetBkMode(dc, TRANSPARENT);
    Rectangle(dc, left, top, right + 1, bottom + 1);
    SetBkMode(dc, bk);
    SetROP2(dc, rop);
    if (pen) {
        SelectObject(dc, old_pen);
        DeleteObject(pen);
    }
    if (brush) {
        SelectObject(dc, old_brush);
        DeleteObject(brush);
    }
    return 1;
}

// The first point is the tip, and the second gives the direction the head points away from. The
// head is computed in device pixels, so its size does not change with the zoom. Nothing is drawn
// when the tip lies outside the editor's view area.
void xor_arrow_head(AppState* app, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, int length)
{
    XorState s;
    xor_begin(app, &s);
    const POINT tip = rubber_dev(&s.xform, x1, y1), tail = rubber_dev(&s.xform, x2, y2);
    const EditorView& v = app->session->views[app->current_editor];
    const int left = v.area_cx - v.area_w / 2, top = v.area_cy - v.area_h / 2;
    const bool inside = tip.x >= left && tip.x <= left + v.area_w && tip.y >= top && tip.y <= top + v.area_h;
    const double dx = double(tail.x) - tip.x, dy = double(tail.y) - tip.y;
    const double len = std::sqrt(dx * dx + dy * dy);
    // Both points can fall on the same pixel when zoomed out; the length test then avoids a
    // division by zero.
    if (inside && len > 0) {
        // along the tail L back, L / 2 to either side
        const double ux = dx / len, uy = dy / len;
        const double l = length, h = double(length / 2);
        HDC dc = app->window->dc;
        for (int side : {-1, 1}) {
            // (-uy, ux) is the tail direction turned by a quarter. For a tip at (100, 100), a tail
            // at (200, 100) and length 10, the strokes end at (110, 95) and (110, 105).
            const double px = tip.x + ux * l - uy * h * side, py = tip.y + uy * l + ux * h * side;
            MoveToEx(dc, tip.x, tip.y, nullptr);
            LineTo(dc, int(std::lround(px)), int(std::lround(py)));
        }
    }
    xor_end(app, &s);
}

// Writes the eight corners of a near-regular octagon, size across its flats, clockwise from the
// upper right with y upward. out needs room for eight points; the first is not repeated at the
// end.
void draw_octagon_points(std::int32_t x, std::int32_t y, std::int32_t size, DbPoint* out)
{
    const std::int64_t h = size / 2;
    // The factor is 1 - 1/√2, the share of the size cut off at each corner. A size of 1000 gives h
    // = 500 and k = 500 - 292 = 208, so the first corner is at (208, 500) from the centre.
    const std::int64_t k = h - std::int64_t(size * 0.29289321881346064);
    const std::int64_t c[8][2] = {{k, h}, {h, k}, {h, -k}, {k, -h}, {-k, -h}, {-h, -k}, {-h, k}, {-k, h}};
    for (int i = 0; i < 8; ++i)
        out[i] = DbPoint{rubber_clamp32(x + c[i][0]), rubber_clamp32(y + c[i][1])};
}

void xor_octagon(AppState* app, std::int32_t x, std::int32_t y, std::int32_t size)
{
    XorState s;
    xor_begin(app, &s);
    DbPoint corners[8];
    draw_octagon_points(x, y, size, corners);
    POINT dev[8];
    for (int i = 0; i < 8; ++i)
        dev[i] = rubber_dev(&s.xform, corners[i].x, corners[i].y);
    // Polygon closes the last side itself. It also fills with whatever brush the window's DC
    // holds, because xor_begin sets the pen and raster mode but no brush.
    Polygon(app->window->dc, dev, 8);
    xor_end(app, &s);
}
