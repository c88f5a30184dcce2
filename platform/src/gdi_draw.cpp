// The drawing primitives: lines and polylines, polygons, rectangles, round
// rectangles, ellipses, arcs, pies and chords, pixels, rectangle fills and
// frames, inversion, focus rectangles and the stock icons. Each maps its
// logical points to device pixels and hands the shapes to the rasteriser with
// the DC's pen, brush and binary raster operation.
#include "gdi_draw.h"

#include <algorithm>
#include <cmath>

namespace plat::detail {

namespace {

constexpr double kPi = 3.14159265358979323846;

bool g_draw_general_only = false;

}  // namespace

PtD DrawCtx::dev(POINT p) const
{
    POINT d = devi(p);
    return PtD{double(d.x), double(d.y)};
}

bool DrawCtx::pen_visible() const { return dc->st.pen && dc->st.pen->style != PS_NULL; }

double DrawCtx::pen_width() const
{
    // Width 0 is one pixel whatever the mapping; any other width is
    // logical units, scaled along x (a width of 1 at 2:1 is two pixels).
    const Pen* p = dc->st.pen;
    if (!p || p->width <= 0) return 1;
    double w = p->width * std::fabs(m.sx);
    return w < 1 ? 1 : w;
}

Paint DrawCtx::pen_paint() const
{
    Paint p;
    p.rop2 = dc->st.rop2;
    p.colour = surface_colour(surface, dc->st.pen ? dc->st.pen->colour : 0);
    return p;
}

LineStyle DrawCtx::line_style()
{
    LineStyle s;
    s.style = dc->st.pen ? dc->st.pen->style : PS_SOLID;
    s.pos = &dc->style_pos;
    s.bk = surface_colour(surface, dc->st.bk_colour);
    s.opaque = dc->st.bk_mode == OPAQUE;
    return s;
}

bool DrawCtx::brush_paint(const Brush* b, Paint& out, int rop2) const
{
    if (!b || b->style == BS_NULL) return false;
    out = Paint{};
    out.rop2 = rop2;
    out.colour = surface_colour(surface, b->colour);
    if (b->style == BS_HATCHED) {
        out.hatched = true;
        out.hatch = b->hatch;
        out.bk = surface_colour(surface, dc->st.bk_colour);
        out.opaque = dc->st.bk_mode == OPAQUE;
        out.org_x = dc->st.brush_org.x;
        out.org_y = dc->st.brush_org.y;
    }
    return true;
}

bool draw_begin(HDC hdc, DrawCtx& ctx)
{
    ctx.dc = dc_of(hdc);
    if (!ctx.dc) return false;
    ctx.surface = dc_surface(ctx.dc);
    ctx.m = mapping_of(ctx.dc->st);
    // (x - origin) * 1 / 1 + origin is exact in doubles for 32-bit values,
    // and rounding an integer leaves it as it is
    ctx.unit = (ctx.dc->st.map_mode == MM_TEXT ||
                (ctx.m.wex == 1 && ctx.m.vex == 1 && ctx.m.wey == 1 && ctx.m.vey == 1)) &&
               !g_draw_general_only;
    ctx.shift_x = std::int64_t(ctx.dc->st.vp_org.x) - ctx.dc->st.win_org.x;
    ctx.shift_y = std::int64_t(ctx.dc->st.vp_org.y) - ctx.dc->st.win_org.y;
    if (ctx.surface) {
        ctx.t.px = ctx.surface->px.data();
        ctx.t.width = ctx.surface->width;
        ctx.t.clip = dc_clip(ctx.dc, ctx.surface);
        ctx.t.mono = ctx.surface->mono();
        ctx.t.bounds = ctx.dc->bounds_on ? &ctx.dc->bounds : nullptr;
    } else {
        ctx.t.clip = RECT{0, 0, 0, 0};
    }
    return true;
}

const Brush* brush_or_syscolour(HBRUSH h)
{
    auto v = reinterpret_cast<std::uintptr_t>(h);
    if (v >= 1 && v <= std::uintptr_t(COLOR_BTNHIGHLIGHT + 1))
        return brush_of(ToObj(GetSysColorBrush(int(v - 1))));
    return brush_of(ToObj(h));
}

}  // namespace plat::detail

namespace plat {

using namespace detail;

namespace {

// A thin polyline: every segment without its last pixel; closed rings also
// draw the closing segment, so each vertex is drawn once.
void thin_path(DrawCtx& c, const POINT* pts, std::size_t n, bool closed)
{
    if (n == 0) return;
    Paint pen = c.pen_paint();
    LineStyle style = c.line_style();
    std::size_t segs = closed ? n : n - 1;
    for (std::size_t i = 0; i < segs; ++i) {
        const POINT& a = pts[i];
        const POINT& b = pts[(i + 1) % n];
        draw_line(c.t, a.x, a.y, b.x, b.y, false, pen, &style);
    }
}

void thin_path(DrawCtx& c, const std::vector<POINT>& pts, bool closed) { thin_path(c, pts.data(), pts.size(), closed); }

Ring to_ring(const std::vector<POINT>& pts)
{
    Ring r;
    r.reserve(pts.size());
    for (const POINT& p : pts) r.push_back(PtD{double(p.x), double(p.y)});
    return r;
}

// Outline of a device path with the DC's pen, thin or wide.
void outline(DrawCtx& c, const std::vector<POINT>& pts, bool closed)
{
    if (!c.pen_visible() || pts.empty()) return;
    if (c.wide()) stroke_wide(c.t, to_ring(pts), closed, c.pen_width(), c.pen_paint());
    else thin_path(c, pts, closed);
}

std::vector<POINT> device_points(const DrawCtx& c, const POINT* pts, std::size_t n)
{
    std::vector<POINT> out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = c.devi(pts[i]);
    return out;
}

std::vector<POINT> rounded(const Ring& r)
{
    std::vector<POINT> out;
    out.reserve(r.size());
    for (const PtD& p : r) {
        POINT q{round_half_away(p.x), round_half_away(p.y)};
        if (out.empty() || out.back().x != q.x || out.back().y != q.y) out.push_back(q);
    }
    return out;
}

// Device box of a shape's bounding rectangle in whole pixels, right and
// bottom exclusive, kept in doubles so that boxes over the whole coordinate
// range need no integer sums.
struct DBox {
    double l, t, r, b;
    bool empty() const { return r - l < 1 || b - t < 1; }
};

DBox device_dbox(const DrawCtx& c, int l, int t, int r, int b)
{
    POINT a = c.devi(POINT{l, t}), z = c.devi(POINT{r, b});
    return DBox{double(std::min(a.x, z.x)), double(std::min(a.y, z.y)), double(std::max(a.x, z.x)),
                double(std::max(a.y, z.y))};
}

// The same as integers for rectangle fills, held within +-2^29: far beyond
// any surface, so the visible pixels are the same and sums cannot overflow.
RECT device_box(const DrawCtx& c, int l, int t, int r, int b)
{
    DBox d = device_dbox(c, l, t, r, b);
    auto k = [](double v) { return LONG(std::clamp(v, -536870912.0, 536870912.0)); };
    return RECT{k(d.l), k(d.t), k(d.r), k(d.b)};
}

// An inside-frame wide pen keeps the whole stroke within the shape's box.
DBox inside_frame(const DrawCtx& c, DBox b)
{
    if (!c.wide() || c.dc->st.pen->style != PS_INSIDEFRAME) return b;
    double in = std::floor(c.pen_width() / 2);
    return DBox{b.l + in, b.t + in, b.r - in, b.b - in};
}

RECT inside_frame(const DrawCtx& c, RECT b)
{
    DBox d = inside_frame(c, DBox{double(b.left), double(b.top), double(b.right), double(b.bottom)});
    return RECT{LONG(d.l), LONG(d.t), LONG(d.r), LONG(d.b)};
}

// Fill of a rounded box (ellipse when the radii are half the box) and its
// outline: thin pens draw the boundary pixels, wide pens a stroke along it.
void round_shape(DrawCtx& c, DBox box, double rx, double ry)
{
    box = inside_frame(c, box);
    if (box.empty()) return;
    Paint fill;
    bool has_fill = c.brush_paint(fill);
    bool pen = c.pen_visible();
    if (!pen) {
        // Without a pen the filled area is one pixel smaller, as on the platform.
        RoundBox rb{box.l, box.t, box.r - 2, box.b - 2, std::min(rx, (box.r - 2 - box.l) / 2),
                    std::min(ry, (box.b - 2 - box.t) / 2)};
        if (has_fill) draw_round_box(c.t, rb, &fill, nullptr);
        return;
    }
    double l = box.l, t = box.t, r = box.r - 1, b = box.b - 1;
    rx = std::min(rx, (r - l) / 2);
    ry = std::min(ry, (b - t) / 2);
    // Centre line: four quarter arcs joined by the straight sides.
    auto centre_line = [&] {
        Ring path;
        auto quarter = [&](double cx, double cy, double a0) {
            Ring q = ellipse_path(cx, cy, rx, ry, a0, a0 + kPi / 2, 0.2);
            path.insert(path.end(), q.begin(), q.end());
        };
        quarter(r - rx, t + ry, 0);
        quarter(l + rx, t + ry, kPi / 2);
        quarter(l + rx, b - ry, kPi);
        quarter(r - rx, b - ry, 3 * kPi / 2);
        return path;
    };
    if (!c.wide()) {
        RoundBox rb{l, t, r, b, rx, ry};
        UINT style = c.dc->st.pen->style;
        if (style == PS_SOLID || style == PS_INSIDEFRAME) {
            Paint edge = c.pen_paint();
            draw_round_box(c.t, rb, has_fill ? &fill : nullptr, &edge);
            return;
        }
        // A dotted or dashed outline follows the centre line in its pattern.
        Paint skip;
        skip.rop2 = R2_NOP;
        if (has_fill) draw_round_box(c.t, rb, &fill, &skip);
        c.dc->style_pos = 0;
        thin_path(c, rounded(centre_line()), true);
        return;
    }
    double h = c.pen_width() / 2;
    if (has_fill && r - l > 2 * h && b - t > 2 * h) {
        RoundBox inner{l + h, t + h, r - h, b - h, std::max(0.0, rx - h), std::max(0.0, ry - h)};
        draw_round_box(c.t, inner, &fill, nullptr);
    }
    stroke_wide(c.t, centre_line(), true, c.pen_width(), c.pen_paint());
}

// Arc angles (radians, counter-clockwise on the screen) of the radial lines
// through two points, running in the DC's arc direction.
void arc_angles(const DrawCtx& c, double cx, double cy, double rx, double ry, POINT s, POINT e, double& a0,
                double& a1)
{
    auto angle = [&](POINT p) {
        double dx = p.x - cx, dy = p.y - cy;
        double sx = rx > 0 ? dx / rx : dx, sy = ry > 0 ? dy / ry : dy;
        return std::atan2(-sy, sx);
    };
    a0 = angle(s);
    a1 = angle(e);
    if (c.dc->st.arc_dir == AD_CLOCKWISE) {
        if (a1 >= a0) a1 -= 2 * kPi;
    } else if (a1 <= a0) {
        a1 += 2 * kPi;
    }
}

enum class ArcKind { Arc, Pie, Chord };

BOOL arc_shape(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye, ArcKind kind)
{
    DrawCtx c;
    if (!draw_begin(hdc, c)) return FALSE;
    c.dc->style_pos = 0;
    DBox box = device_dbox(c, l, t, r, b);
    if (box.empty()) return TRUE;
    double bl = box.l, bt = box.t, br = box.r - 1, bb = box.b - 1;
    double cx = (bl + br) / 2, cy = (bt + bb) / 2, rx = (br - bl) / 2, ry = (bb - bt) / 2;
    double a0, a1;
    arc_angles(c, cx, cy, rx, ry, c.devi(POINT{xs, ys}), c.devi(POINT{xe, ye}), a0, a1);
    Ring arc = ellipse_path(cx, cy, rx, ry, a0, a1, 0.25);
    if (kind == ArcKind::Arc) {
        if (!c.pen_visible()) return TRUE;
        if (c.wide()) stroke_wide(c.t, arc, false, c.pen_width(), c.pen_paint());
        else thin_path(c, rounded(arc), false);
        return TRUE;
    }
    Ring poly = arc;
    if (kind == ArcKind::Pie) poly.push_back(PtD{cx, cy});
    Paint fill;
    if (c.brush_paint(fill)) fill_polygon(c.t, {poly}, ALTERNATE, fill);
    outline(c, rounded(poly), true);
    return TRUE;
}

}  // namespace

BOOL MoveToEx(HDC hdc, int x, int y, POINT* old)
{
    Dc* d = dc_of(hdc);
    if (!d) return FALSE;
    if (old) *old = d->st.pos;
    d->st.pos = POINT{x, y};
    d->style_pos = 0;
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, POINT* out)
{
    Dc* d = dc_of(hdc);
    if (!d || !out) return FALSE;
    *out = d->st.pos;
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y)
{
    DrawCtx c;
    if (!draw_begin(hdc, c)) return FALSE;
    POINT a = c.devi(c.dc->st.pos), b = c.devi(POINT{x, y});
    outline(c, {a, b}, false);
    c.dc->st.pos = POINT{x, y};
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count)
{
    DrawCtx c;
    if (!draw_begin(hdc, c) || count < 2 || !points) return FALSE;
    c.dc->style_pos = 0;
    outline(c, device_points(c, points, std::size_t(count)), false);
    return TRUE;
}

BOOL PolyPolyline(HDC hdc, const POINT* points, const DWORD* counts, DWORD polylines)
{
    DrawCtx c;
    if (!draw_begin(hdc, c) || !points || !counts) return FALSE;
    std::size_t at = 0;
    for (DWORD i = 0; i < polylines; ++i)
        if (counts[i] < 2) return FALSE;
    if (!g_draw_general_only && c.pen_visible() && !c.wide()) {
        // Thin polylines: the pen's paint and pattern are the same for all,
        // and each segment's end point is the next one's start.
        const Paint pen = c.pen_paint();
        LineStyle style = c.line_style();
        for (DWORD i = 0; i < polylines; ++i) {
            c.dc->style_pos = 0;
            POINT a = c.devi(points[at]);
            for (DWORD k = 1; k < counts[i]; ++k) {
                const POINT b = c.devi(points[at + k]);
                draw_line(c.t, a.x, a.y, b.x, b.y, false, pen, &style);
                a = b;
            }
            at += counts[i];
        }
        return TRUE;
    }
    // one buffer for the device points of every polyline of the batch
    std::vector<POINT> device;
    for (DWORD i = 0; i < polylines; ++i) {
        c.dc->style_pos = 0;
        device.resize(counts[i]);
        for (DWORD k = 0; k < counts[i]; ++k) device[k] = c.devi(points[at + k]);
        outline(c, device, false);
        at += counts[i];
    }
    return TRUE;
}

BOOL PolyPolygon(HDC hdc, const POINT* points, const int* counts, int polygons)
{
    DrawCtx c;
    if (!draw_begin(hdc, c) || !points || !counts || polygons < 1) return FALSE;
    for (int i = 0; i < polygons; ++i)
        if (counts[i] < 2) return FALSE;
    std::vector<std::vector<POINT>> rings;
    std::size_t at = 0;
    for (int i = 0; i < polygons; ++i) {
        rings.push_back(device_points(c, points + at, std::size_t(counts[i])));
        at += std::size_t(counts[i]);
    }
    Paint fill;
    if (c.brush_paint(fill)) {
        std::vector<Ring> r;
        for (const auto& ring : rings) r.push_back(to_ring(ring));
        fill_polygon(c.t, r, c.dc->st.fill_mode, fill);
    }
    for (const auto& ring : rings) {
        c.dc->style_pos = 0;
        outline(c, ring, true);
    }
    return TRUE;
}

bool SetLineGeneralOnly(bool on)
{
    const bool was = g_draw_general_only;
    g_draw_general_only = on;
    line_general_only(on);
    return was;
}

BOOL Polygon(HDC hdc, const POINT* points, int count)
{
    return PolyPolygon(hdc, points, &count, 1);
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    DrawCtx c;
    if (!draw_begin(hdc, c)) return FALSE;
    RECT b = device_box(c, left, top, right, bottom);
    if (c.pen_visible()) b = inside_frame(c, b);
    if (b.right - b.left < 1 || b.bottom - b.top < 1) return TRUE;
    Paint fill;
    bool has_fill = c.brush_paint(fill);
    if (!c.pen_visible()) {
        if (has_fill) fill_rect(c.t, RECT{b.left, b.top, b.right - 1, b.bottom - 1}, fill);
        return TRUE;
    }
    const POINT frame[4] = {{b.left, b.top}, {b.right - 1, b.top}, {b.right - 1, b.bottom - 1}, {b.left, b.bottom - 1}};
    if (!c.wide()) {
        if (has_fill) fill_rect(c.t, RECT{b.left + 1, b.top + 1, b.right - 1, b.bottom - 1}, fill);
        c.dc->style_pos = 0;
        if (b.right - b.left == 1 || b.bottom - b.top == 1) {
            // A one-pixel-thin rectangle: the frame's pixels once each.
            fill_rect(c.t, b, c.pen_paint());
            return TRUE;
        }
        thin_path(c, frame, 4, true);
        return TRUE;
    }
    double h = c.pen_width() / 2;
    double l = b.left + h, t = b.top + h, r = b.right - 1 - h, bt = b.bottom - 1 - h;
    if (has_fill && r > l && bt > t) fill_polygon(c.t, {Ring{{l, t}, {r, t}, {r, bt}, {l, bt}}}, ALTERNATE, fill);
    stroke_wide(c.t, to_ring(std::vector<POINT>(frame, frame + 4)), true, c.pen_width(), c.pen_paint());
    return TRUE;
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int ellipse_w, int ellipse_h)
{
    DrawCtx c;
    if (!draw_begin(hdc, c)) return FALSE;
    DBox b = device_dbox(c, left, top, right, bottom);
    double ew = std::fabs(ellipse_w * c.m.sx), eh = std::fabs(ellipse_h * c.m.sy);
    round_shape(c, b, std::max(0.0, (ew - 1) / 2), std::max(0.0, (eh - 1) / 2));
    return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    DrawCtx c;
    if (!draw_begin(hdc, c)) return FALSE;
    round_shape(c, device_dbox(c, left, top, right, bottom), 1e18, 1e18);
    return TRUE;
}

BOOL Arc(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    return arc_shape(hdc, l, t, r, b, xs, ys, xe, ye, ArcKind::Arc);
}

BOOL Pie(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    return arc_shape(hdc, l, t, r, b, xs, ys, xe, ye, ArcKind::Pie);
}

BOOL Chord(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    return arc_shape(hdc, l, t, r, b, xs, ys, xe, ye, ArcKind::Chord);
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour)
{
    DrawCtx c;
    if (!draw_begin(hdc, c)) return CLR_INVALID;
    POINT p = c.devi(POINT{x, y});
    if (p.x < c.t.clip.left || p.x >= c.t.clip.right || p.y < c.t.clip.top || p.y >= c.t.clip.bottom)
        return CLR_INVALID;
    std::uint32_t v = surface_colour(c.surface, colour);
    add_bounds(c.t, p.x, p.y, p.x + 1, p.y + 1);
    c.t.px[std::size_t(p.y) * std::size_t(c.t.width) + std::size_t(p.x)] = v;
    return v;
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    DrawCtx c;
    if (!draw_begin(hdc, c)) return CLR_INVALID;
    POINT p = c.devi(POINT{x, y});
    if (p.x < c.t.clip.left || p.x >= c.t.clip.right || p.y < c.t.clip.top || p.y >= c.t.clip.bottom)
        return CLR_INVALID;
    return c.t.px[std::size_t(p.y) * std::size_t(c.t.width) + std::size_t(p.x)];
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    DrawCtx c;
    const Brush* b = brush_or_syscolour(brush);
    if (!draw_begin(hdc, c) || !rect || !b) return 0;
    Paint p;
    if (!c.brush_paint(b, p, R2_COPYPEN)) return 1;
    fill_rect(c.t, device_box(c, rect->left, rect->top, rect->right, rect->bottom), p);
    return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    DrawCtx c;
    const Brush* b = brush_or_syscolour(brush);
    if (!draw_begin(hdc, c) || !rect || !b) return 0;
    Paint p;
    if (!c.brush_paint(b, p, R2_COPYPEN)) return 1;
    RECT r = device_box(c, rect->left, rect->top, rect->right, rect->bottom);
    if (r.right <= r.left || r.bottom <= r.top) return 1;
    fill_rect(c.t, RECT{r.left, r.top, r.right, r.top + 1}, p);
    if (r.bottom - r.top > 1) fill_rect(c.t, RECT{r.left, r.bottom - 1, r.right, r.bottom}, p);
    fill_rect(c.t, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, p);
    if (r.right - r.left > 1) fill_rect(c.t, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, p);
    return 1;
}

BOOL InvertRect(HDC hdc, const RECT* rect)
{
    DrawCtx c;
    if (!draw_begin(hdc, c) || !rect) return FALSE;
    Paint p;
    p.rop2 = R2_NOT;
    fill_rect(c.t, device_box(c, rect->left, rect->top, rect->right, rect->bottom), p);
    return TRUE;
}

BOOL DrawFocusRect(HDC hdc, const RECT* rect)
{
    DrawCtx c;
    if (!draw_begin(hdc, c) || !rect) return FALSE;
    RECT r = device_box(c, rect->left, rect->top, rect->right, rect->bottom);
    if (r.right <= r.left || r.bottom <= r.top) return TRUE;
    // Every other pixel of the frame inverted; drawing it twice removes it.
    auto dot = [&](int x, int y) {
        if (((x + y) & 1) == 0) plot(c.t, x, y, 0xFFFFFF, R2_XORPEN);
    };
    const int x0 = std::max(r.left, c.t.clip.left), x1 = std::min(r.right, c.t.clip.right);
    const int y0 = std::max(r.top + 1, c.t.clip.top), y1 = std::min(r.bottom - 1, c.t.clip.bottom);
    for (int x = x0; x < x1; ++x) {
        dot(x, r.top);
        if (r.bottom - 1 > r.top) dot(x, r.bottom - 1);
    }
    for (int y = y0; y < y1; ++y) {
        dot(r.left, y);
        if (r.right - 1 > r.left) dot(r.right - 1, y);
    }
    return TRUE;
}

// ---- stock icons ----------------------------------------------------------

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon)
{
    // Stock icon handles carry the icon's resource number, plain or offset
    // by the window layer's icon tag.
    auto id = reinterpret_cast<std::uintptr_t>(icon);
    if (id >= 0x30000 + 32512 && id <= 0x30000 + 32516) id -= 0x30000;
    DrawCtx c;
    if (!draw_begin(hdc, c) || id < 32512 || id > 32516) return FALSE;
    // 32 x 32 device pixels at the device position of (x, y), drawn in copy mode.
    POINT o = c.devi(POINT{x, y});
    auto col = [&](COLORREF v) {
        Paint p;
        p.colour = surface_colour(c.surface, v);
        return p;
    };
    auto box = [&](double l, double t, double r, double b, COLORREF v) {
        fill_polygon(c.t, {Ring{{o.x + l, o.y + t}, {o.x + r, o.y + t}, {o.x + r, o.y + b}, {o.x + l, o.y + b}}},
                     ALTERNATE, col(v));
    };
    auto disc = [&](COLORREF v) {
        RoundBox rb{double(o.x + 1), double(o.y + 1), double(o.x + 30), double(o.y + 30), 14.5, 14.5};
        Paint p = col(v), e = col(0);
        draw_round_box(c.t, rb, &p, &e);
    };
    switch (id) {
    case 32513:  // hand: red disc with a white cross
        disc(RGB(255, 0, 0));
        stroke_wide(c.t, Ring{{o.x + 10.0, o.y + 10.0}, {o.x + 21.0, o.y + 21.0}}, false, 3, col(0xFFFFFF));
        stroke_wide(c.t, Ring{{o.x + 21.0, o.y + 10.0}, {o.x + 10.0, o.y + 21.0}}, false, 3, col(0xFFFFFF));
        break;
    case 32514:  // question: white disc with a blue question mark
        disc(0xFFFFFF);
        stroke_wide(c.t, ellipse_path(o.x + 15.5, o.y + 11.0, 5, 4.5, kPi, -kPi / 2, 0.2), false, 3,
                    col(RGB(0, 0, 255)));
        box(14, 15, 17, 20, RGB(0, 0, 255));
        box(14, 22, 17, 25, RGB(0, 0, 255));
        break;
    case 32515: {  // exclamation: yellow triangle with a black mark
        Paint y = col(RGB(255, 255, 0));
        Ring tri{{o.x + 15.5, o.y + 2.0}, {o.x + 30.0, o.y + 29.0}, {o.x + 1.0, o.y + 29.0}};
        fill_polygon(c.t, {tri}, ALTERNATE, y);
        Paint k = col(0);
        std::vector<POINT> edge{{o.x + 15, o.y + 2}, {o.x + 30, o.y + 29}, {o.x + 1, o.y + 29}};
        for (std::size_t i = 0; i < edge.size(); ++i) {
            const POINT& a = edge[i];
            const POINT& b = edge[(i + 1) % edge.size()];
            draw_line(c.t, a.x, a.y, b.x, b.y, false, k, nullptr);
        }
        box(14, 10, 17, 21, 0);
        box(14, 23, 17, 26, 0);
        break;
    }
    case 32516:  // asterisk (information): blue disc with a white "i"
        disc(RGB(0, 0, 255));
        box(14, 7, 17, 10, 0xFFFFFF);
        box(14, 12, 17, 24, 0xFFFFFF);
        break;
    default:  // application: framed white window
        box(2, 4, 30, 28, 0xFFFFFF);
        box(2, 4, 30, 8, RGB(0, 0, 128));
        break;
    }
    return TRUE;
}

}  // namespace plat
