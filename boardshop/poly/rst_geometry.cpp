// An aperture's outline geometry drawn into a bitmap: one-pixel lines, bands
// of a width, segments swept by a stamp, arcs stamped where they cross the
// pixel grid, and polygons with voids scan-converted through per-row
// crossing lists. Every operation takes a polarity (1 sets, else clears)
// and clips to the bitmap.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "aperture/aperture.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/poly.h"
#include "poly/raster_records.h"

namespace {

constexpr double kRgmPi = 3.141592653589793;
constexpr double kRgmAngleTol = 0.001;      // degrees: an aperture this close to 0 is unrotated
constexpr double kRgmArcGrid = 0.7071067811865;  // where the circle's slope passes 45 degrees
constexpr int kRgmSquareType = 2;
constexpr int kRgmRectType = 3;
constexpr int kRgmRingStyle = 4;

using RgmRows = std::vector<std::vector<int>>;

struct RgmPx {
    std::int64_t x, y;
};

// Crossings of one closed ring (pixel coordinates) added to rows 0..last:
// a vertex where the ring keeps rising or falling counts once, a peak or a
// valley twice; horizontal edges add nothing.
void rgm_ring_crossings(const std::vector<RgmPx>& pts, RgmRows& rows)
{
    const std::size_t n = pts.size();
    if (n == 0)
        return;
    const std::int64_t last_row = std::int64_t(rows.size()) - 1;
    auto add = [&](std::int64_t row, double x) {
        if (row >= 0 && row <= last_row)
            rows[std::size_t(row)].push_back(int(std::max(-2e9, std::min(2e9, std::trunc(x)))));
    };
    std::size_t s = 0;
    while (s < n && pts[s].y == pts[(s + n - 1) % n].y)
        ++s;
    if (s == n) {
        std::int64_t lo = pts[0].x, hi = pts[0].x;
        for (const RgmPx& p : pts) {
            lo = std::min(lo, p.x);
            hi = std::max(hi, p.x);
        }
        add(pts[0].y, double(lo));
        add(pts[0].y, double(hi));
        return;
    }
    const RgmPx& into = pts[(s + n - 1) % n];
    std::int64_t covered = pts[s].y > into.y ? pts[s].y : pts[s].y - 1;
    for (std::size_t e = 0; e < n; ++e) {
        const RgmPx& a = pts[(s + e) % n];
        const RgmPx& b = pts[(s + e + 1) % n];
        const std::int64_t dy = b.y - a.y;
        if (dy == 0)
            continue;
        const double step = double(b.x - a.x) / double(dy > 0 ? dy : -dy);
        if (dy > 0) {
            for (std::int64_t row = covered + 1; row <= b.y; ++row)
                add(row, double(a.x) + 0.5 + double(row - a.y) * step);
            covered = b.y;
        } else {
            for (std::int64_t row = covered; row >= b.y; --row)
                add(row, double(a.x) + 0.5 + double(a.y - row) * step);
            covered = b.y - 1;
        }
    }
}

// each row's crossings in pairs drawn at the origin (x0, y0) of the bitmap
void rgm_rows_emit(RasterBitmap* b, RgmRows& rows, std::int64_t x0, std::int64_t y0, int polarity)
{
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::vector<int>& xs = rows[r];
        if (xs.size() < 2)
            continue;
        std::sort(xs.begin(), xs.end());
        const std::int64_t y = y0 + std::int64_t(r);
        if (y < 0 || y >= b->height)
            continue;
        for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
            const int a = xs[k], c = xs[k + 1];
            if (a == c)
                continue;
            const std::int64_t first = x0 + a, last = x0 + (c == a + 1 ? c : c - 1);
            if (last < 0 || first >= b->width)
                continue;
            rst_span(b, int(y), int(std::max<std::int64_t>(first, 0)),
                     int(std::min<std::int64_t>(last, b->width - 1)), polarity);
        }
    }
}

std::int64_t rgm_px_x(const RasterBitmap* b, std::int64_t x) { return rst_rdiv(b->pixel, x - b->minx); }
std::int64_t rgm_px_y(const RasterBitmap* b, std::int64_t y) { return rst_rdiv(b->pixel, y - b->miny); }

// a convex or simple ring given in units, filled on the bitmap's own grid
void rgm_fill_units(RasterBitmap* b, const std::vector<DbPoint>& ring, int polarity)
{
    std::vector<RgmPx> px;
    px.reserve(ring.size());
    for (const DbPoint& p : ring)
        px.push_back({rgm_px_x(b, p.x), rgm_px_y(b, p.y)});
    RgmRows rows(std::size_t(b->height));
    rgm_ring_crossings(px, rows);
    rgm_rows_emit(b, rows, 0, 0, polarity);
}

// Liang-Barsky clipping of a segment to the box; false when wholly outside.
// Moved ends are truncated to units.
bool rgm_clip(double minx, double miny, double maxx, double maxy, DbPoint& a, DbPoint& c)
{
    const double x0 = a.x, y0 = a.y, dx = double(c.x) - a.x, dy = double(c.y) - a.y;
    double t0 = 0, t1 = 1;
    const double pv[4] = {-dx, dx, -dy, dy};
    const double qv[4] = {x0 - minx, maxx - x0, y0 - miny, maxy - y0};
    for (int i = 0; i < 4; ++i) {
        if (pv[i] == 0) {
            if (qv[i] < 0)
                return false;
            continue;
        }
        const double t = qv[i] / pv[i];
        if (pv[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const DbPoint na{std::int32_t(std::trunc(x0 + t0 * dx)), std::int32_t(std::trunc(y0 + t0 * dy))};
    const DbPoint nc{std::int32_t(std::trunc(x0 + t1 * dx)), std::int32_t(std::trunc(y0 + t1 * dy))};
    if (t0 > 0)
        a = na;
    if (t1 < 1)
        c = nc;
    return true;
}

// the window grown by the aperture's sizes less a pixel
bool rgm_clip_segment(const RasterBitmap* b, std::int32_t w, std::int32_t h, DbPoint& a, DbPoint& c)
{
    const double gx = double(w) - b->pixel, gy = double(h) - b->pixel;
    return rgm_clip(b->minx - gx, b->miny - gy, b->maxx + gx, b->maxy + gy, a, c);
}

bool rgm_unrotated(Aperture* a) { return std::fabs(apt_rotation(a)) <= kRgmAngleTol; }

// A one-pixel line between two pixels: a column, a row, one pixel a row on
// an exact diagonal, else run-sliced from its left end (x offset after k
// rows trunc(|dx| k / |dy|)); clipped to the bitmap.
void rgm_thin_px(RasterBitmap* b, std::int64_t ax, std::int64_t ay, std::int64_t cx, std::int64_t cy, int polarity)
{
    auto put_span = [&](std::int64_t y, std::int64_t s, std::int64_t e) {
        if (y < 0 || y >= b->height || e < 0 || s >= b->width)
            return;
        rst_span(b, int(y), int(std::max<std::int64_t>(s, 0)), int(std::min<std::int64_t>(e, b->width - 1)),
                 polarity);
    };
    if (ax == cx) {
        for (std::int64_t y = std::max<std::int64_t>(std::min(ay, cy), 0);
             y <= std::min<std::int64_t>(std::max(ay, cy), b->height - 1); ++y)
            put_span(y, ax, ax);
        return;
    }
    if (ay == cy) {
        put_span(ay, std::min(ax, cx), std::max(ax, cx));
        return;
    }
    if (ax > cx) {
        std::swap(ax, cx);
        std::swap(ay, cy);
    }
    const std::int64_t ddx = cx - ax, ddy = cy > ay ? cy - ay : ay - cy, sy = cy > ay ? 1 : -1;
    for (std::int64_t k = 0; k <= ddy; ++k) {
        const std::int64_t y = ay + sy * k;
        if ((y < 0 && sy < 0) || (y >= b->height && sy > 0))
            break;
        const std::int64_t xs = ax + ddx * k / ddy;
        std::int64_t xe = k < ddy ? ax + ddx * (k + 1) / ddy - 1 : cx;
        xe = std::min(std::max(xe, xs), cx);
        put_span(y, xs, xe);
    }
}

// pixel box of a stamp placed at a point: lower-left and upper-right
void rgm_stamp_box(const RasterBitmap* b, const RasterStamp* s, DbPoint at, RgmPx& lo, RgmPx& hi)
{
    const std::int64_t ox = rgm_px_x(b, std::int64_t(at.x) + s->x_offset);
    const std::int64_t oy = rgm_px_y(b, std::int64_t(at.y) + s->y_offset);
    int first = 0, last = 0, top = 0;
    bool any = false;
    for (int r = 0; s->rows && r <= s->pixel_height; ++r)
        for (const SpanNode* n = s->rows[r]; n; n = n->next) {
            first = any ? std::min(first, n->first) : n->first;
            last = any ? std::max(last, n->last) : n->last;
            top = r;
            any = true;
        }
    lo = {ox + first, oy};
    hi = {ox + last, oy + top};
}

// the leftmost span start of a stamp (its column of the pixel box)
int rgm_stamp_first_col(const RasterStamp* s)
{
    int first = 0;
    bool any = false;
    for (int r = 0; s->rows && r <= s->pixel_height; ++r)
        for (const SpanNode* n = s->rows[r]; n; n = n->next) {
            first = any ? std::min(first, n->first) : n->first;
            any = true;
        }
    return first;
}

// Direction class of a segment between pixels: 0 horizontal, 1 vertical,
// 2 diagonal up, 4 diagonal down, 6 steep up, 8 shallow up, 10 steep down,
// 12 shallow down; one more when the segment runs to the right.
int rgm_direction_class(std::int64_t dx, std::int64_t dy)
{
    if (dy == 0)
        return 0;
    if (dx == 0)
        return 1;
    const std::int64_t ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
    int c = 0;
    if (ax == ay)
        c = dy > 0 ? 2 : 4;
    else if (ay > ax)
        c = dy > 0 ? 6 : 10;
    else
        c = dy > 0 ? 8 : 12;
    return c + (dx > 0 ? 1 : 0);
}

// The vector across a segment (units dx, dy) as long as the stamp is wide,
// in pixels, nudged by a pixel so that its length matches the stamp's
// nominal width W and its pixel width B.
RgmPx rgm_width_vector(const RasterStamp* s, std::int64_t p, std::int64_t box_width, double dx, double dy)
{
    const double len = std::hypot(dx, dy);
    const double wd = s->w;
    RgmPx v{rst_rdiv(p, std::llround(wd * std::fabs(dy) / len)), rst_rdiv(p, std::llround(wd * std::fabs(dx) / len))};
    const auto mag = [](RgmPx q) { return std::hypot(double(q.x), double(q.y)); };
    const auto units = [&](RgmPx q) { return std::trunc(double(p) * mag(q)); };
    const auto larger = [](RgmPx q, std::int64_t by) {
        if (q.x <= q.y)
            q.y += by;
        else
            q.x += by;
        return q;
    };
    const double bw = double(box_width);
    if (units(v) < wd && mag(v) < bw) {
        const RgmPx up{v.x + 1, v.y + 1}, up1 = larger(v, 1);
        if (units(up) < wd || mag(up) < bw)
            v = up;
        else if (units(up1) < wd || mag(up1) < bw || mag(up1) - bw < bw - mag(v))
            v = up1;
    } else if (units(v) > wd && mag(v) > bw) {
        const RgmPx dn{v.x - 1, v.y - 1}, dn1 = larger(v, -1);
        if (units(dn) > wd || mag(dn) > bw)
            v = dn;
        else if (units(dn1) > wd || mag(dn1) > bw || bw - mag(dn1) < mag(v) - bw)
            v = dn1;
    }
    return v;
}

// The tangent points T and T' of the stamp (stamp columns and rows) for a
// segment of the class: a pair of rows dy' apart whose first spans reach
// across dx' columns, the tightest reach winning.
void rgm_tangent_points(const RasterStamp* s, int cls, std::int64_t dxp, std::int64_t dyp, RgmPx& t, RgmPx& t2)
{
    const bool up = cls == 2 || cls == 3 || (cls >= 6 && cls <= 9);
    const bool left_end = cls % 2 == 0;  // classes 2, 4, 6, 8, 10, 12 take R's first column
    const int ph = s->pixel_height;
    bool have = false, qualified = false;
    std::int64_t best = 0;
    for (std::int64_t row = up ? 0 : ph - 1; s->rows && (up ? row + dyp < ph : row - dyp >= 0); row += up ? 1 : -1) {
        const SpanNode* r = s->rows[row];
        const SpanNode* o = s->rows[up ? row + dyp : row - dyp];
        if (!r || !o)
            continue;
        const bool counts = left_end ? o->first <= r->first : r->last <= o->last;
        if (!counts)
            continue;
        const std::int64_t reach = left_end ? std::int64_t(o->last) - r->first : std::int64_t(r->last) - o->first;
        const RgmPx at{left_end ? r->first : r->last, row};
        if (reach >= dxp) {
            if (!qualified || reach < best) {
                best = reach;
                qualified = true;
                have = true;
                t = at;
            }
            if (best == dxp)
                break;
        } else if (!have && std::int64_t(o->last) - o->first + 1 >= dxp) {
            have = true;
            t = at;
        }
    }
    if (have) {
        t2 = {t.x + (left_end ? dxp : -dxp), t.y + (up ? dyp : -dyp)};
        return;
    }
    // no pair: the corners of the stamp's box, half its size from its centre
    const std::int64_t h = s->pixel_width / 2, k = s->pixel_height / 2;
    const std::int64_t sx = left_end ? -1 : 1, sy = up ? -1 : 1;
    t = {h + sx * h, k + sy * k};
    t2 = {h - sx * h, k - sy * k};
}

// A turned square or rectangle: the stamp's pixels farthest out on either
// side of the segment are its tangent pixels (a row scan for pairs a fixed
// vector apart can land on a corner that is not one: the band came out up to
// eight pixels off); the band is the parallelogram between the tangent
// pixels of both placements, o1 and o2 the stamp's column 0 / row 0 there.
void rgm_sweep_turned_box(RasterBitmap* b, const RasterStamp* s, RgmPx o1, RgmPx o2, std::int64_t dx,
                          std::int64_t dy, int polarity)
{
    const double nx = -double(dy), ny = double(dx);
    bool any = false;
    double lo = 0, hi = 0;
    RgmPx t{}, t2{};
    for (int r = 0; s->rows && r <= s->pixel_height; ++r)
        for (const SpanNode* n = s->rows[r]; n; n = n->next) {
            if (n->last < n->first)
                continue;
            for (int col : {n->first, n->last}) {
                const double v = nx * col + ny * r;
                if (!any || v < lo) {
                    lo = v;
                    t = {col, r};
                }
                if (!any || v > hi) {
                    hi = v;
                    t2 = {col, r};
                }
                any = true;
            }
        }
    if (!any)
        return;
    const RgmPx q[4] = {{o1.x + t.x, o1.y + t.y}, {o2.x + t.x, o2.y + t.y}, {o2.x + t2.x, o2.y + t2.y},
                        {o1.x + t2.x, o1.y + t2.y}};
    std::int64_t y0 = q[0].y, y1 = q[0].y;
    for (const RgmPx& c : q) {
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    y0 = std::max<std::int64_t>(y0, 0);
    y1 = std::min<std::int64_t>(y1, b->height - 1);
    for (std::int64_t y = y0; y <= y1; ++y) {
        // the parallelogram's extent along the row's centre line; pixels
        // whose centres lie within half a pixel of it are set
        double xl = 0, xr = 0;
        bool met = false;
        for (int i = 0; i < 4; ++i) {
            const RgmPx& e0 = q[i];
            const RgmPx& e1 = q[(i + 1) % 4];
            if ((y < e0.y && y < e1.y) || (y > e0.y && y > e1.y))
                continue;
            double xa, xb;
            if (e0.y == e1.y) {
                xa = double(std::min(e0.x, e1.x));
                xb = double(std::max(e0.x, e1.x));
            } else {
                xa = xb = double(e0.x) + double(e1.x - e0.x) * double(y - e0.y) / double(e1.y - e0.y);
            }
            xl = met ? std::min(xl, xa) : xa;
            xr = met ? std::max(xr, xb) : xb;
            met = true;
        }
        if (!met)
            continue;
        const std::int64_t c0 = std::max<std::int64_t>(std::int64_t(std::ceil(xl - 0.5)), 0);
        const std::int64_t c1 = std::min<std::int64_t>(std::int64_t(std::floor(xr + 0.5)), b->width - 1);
        if (c0 <= c1)
            rst_span(b, int(y), int(c0), int(c1), polarity);
    }
}

}  // namespace

void rst_thin_line(RasterBitmap* b, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                   int polarity)
{
    rgm_thin_px(b, rgm_px_x(b, x1), rgm_px_y(b, y1), rgm_px_x(b, x2), rgm_px_y(b, y2), polarity);
}

int rst_band_segment(RasterBitmap* b, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                     Aperture* aperture, int polarity)
{
    if (!aperture)
        return kRstOk;
    const bool turned = !rgm_unrotated(aperture);
    const std::int32_t w = turned ? apt_extent_width(aperture) : apt_size_x(aperture);
    const std::int32_t h = turned ? apt_extent_height(aperture) : apt_size_y(aperture);
    DbPoint a{x1, y1}, c{x2, y2};
    if (!rgm_clip_segment(b, w, h, a, c))
        return kRstOk;
    const std::int64_t p = b->pixel;
    const std::int64_t ax = rgm_px_x(b, a.x), ay = rgm_px_y(b, a.y), cx = rgm_px_x(b, c.x), cy = rgm_px_y(b, c.y);
    if (ay == cy) {
        const std::int64_t hp = rst_rdiv(p, h);
        if (hp < 2) {
            rst_thin_line(b, a.x, a.y, c.x, c.y, polarity);
            return kRstOk;
        }
        rst_rect(b, int(std::clamp<std::int64_t>(std::min(ax, cx), -1, b->width)),
                 int(std::clamp<std::int64_t>(ay - hp / 2, -1, b->height)),
                 int(std::clamp<std::int64_t>(std::max(ax, cx), -1, b->width)),
                 int(std::clamp<std::int64_t>(ay + hp / 2 + hp % 2, -1, b->height)), polarity);
        return kRstOk;
    }
    if (ax == cx) {
        const std::int64_t wp = rst_rdiv(p, w);
        if (wp < 2) {
            rst_thin_line(b, a.x, a.y, c.x, c.y, polarity);
            return kRstOk;
        }
        rst_rect(b, int(std::clamp<std::int64_t>(ax - wp / 2, -1, b->width)),
                 int(std::clamp<std::int64_t>(std::min(ay, cy), -1, b->height)),
                 int(std::clamp<std::int64_t>(ax + wp / 2 + wp % 2, -1, b->width)),
                 int(std::clamp<std::int64_t>(std::max(ay, cy), -1, b->height)), polarity);
        return kRstOk;
    }
    if (a.x > c.x)
        std::swap(a, c);
    const double len = std::hypot(double(c.x) - a.x, double(c.y) - a.y);
    const double half = w / 2.0;
    const std::int32_t nx = std::int32_t(std::lround(-(double(c.y) - a.y) / len * half));
    const std::int32_t ny = std::int32_t(std::lround((double(c.x) - a.x) / len * half));
    const std::vector<DbPoint> quad = {{a.x - nx, a.y - ny}, {c.x - nx, c.y - ny}, {c.x + nx, c.y + ny},
                                       {a.x + nx, a.y + ny}};
    if (rgm_px_x(b, quad[0].x) == rgm_px_x(b, quad[3].x) && rgm_px_y(b, quad[0].y) == rgm_px_y(b, quad[3].y)) {
        rst_thin_line(b, a.x, a.y, c.x, c.y, polarity);
        return kRstOk;
    }
    rgm_fill_units(b, quad, polarity);
    return kRstOk;
}

int rst_sweep_segment(AppState* state, RasterBitmap* b, RasterStamp** cache, std::int32_t x1, std::int32_t y1,
                      std::int32_t x2, std::int32_t y2, Aperture* aperture, int polarity, DbPoint ends[2])
{
    DbPoint a{x1, y1}, c{x2, y2};
    if (ends) {
        ends[0] = a;
        ends[1] = c;
    }
    if (!aperture)
        return kRstOk;
    RasterStamp* s = rst_stamp_cache_get(state, cache, aperture, b->pixel);
    if (!s)
        return kRstNoMemory;
    if (!rgm_clip_segment(b, s->w, s->h, a, c))
        return kRstOk;
    if (ends) {
        ends[0] = a;
        ends[1] = c;
    }
    if (s->single_pixel || s->pixel_width <= 1) {
        rst_thin_line(b, a.x, a.y, c.x, c.y, polarity);
        return kRstOk;
    }
    RgmPx lo1, hi1, lo2, hi2;
    rgm_stamp_box(b, s, a, lo1, hi1);
    rgm_stamp_box(b, s, c, lo2, hi2);
    const std::int64_t ax = rgm_px_x(b, a.x), ay = rgm_px_y(b, a.y), cx = rgm_px_x(b, c.x), cy = rgm_px_y(b, c.y);
    auto rect = [&](std::int64_t x0, std::int64_t y0, std::int64_t xe, std::int64_t ye) {
        rst_rect(b, int(std::clamp<std::int64_t>(x0, -1, b->width)), int(std::clamp<std::int64_t>(y0, -1, b->height)),
                 int(std::clamp<std::int64_t>(xe, -1, b->width)), int(std::clamp<std::int64_t>(ye, -1, b->height)),
                 polarity);
    };
    const int type = apt_type(aperture);
    const RgmPx o1{lo1.x - rgm_stamp_first_col(s), lo1.y}, o2{lo2.x - rgm_stamp_first_col(s), lo2.y};
    if ((type == kRgmSquareType || type == kRgmRectType) && !rgm_unrotated(aperture)) {
        // along the axes too: the middle columns or rows of a turned box are
        // not where its band begins and ends
        rgm_sweep_turned_box(b, s, o1, o2, cx - ax, cy - ay, polarity);
        return kRstOk;
    }
    if (ay == cy) {
        rect((lo1.x + hi1.x) / 2, lo1.y, (lo2.x + hi2.x) / 2, hi2.y);
        return kRstOk;
    }
    if (ax == cx) {
        rect(lo1.x, (lo1.y + hi1.y) / 2, hi2.x, (lo2.y + hi2.y) / 2);
        return kRstOk;
    }
    const int cls = rgm_direction_class(cx - ax, cy - ay);
    if ((type == kRgmSquareType || type == kRgmRectType) && rgm_unrotated(aperture)) {
        // corresponding pixels of the left sides and of the top sides joined;
        // a rectangle moving up-right or down-left also needs its bottom
        // sides joined to cover the band between the two placements
        for (std::int64_t y = lo1.y; y <= hi1.y; ++y)
            rgm_thin_px(b, lo1.x, y, lo2.x, lo2.y + (y - lo1.y), polarity);
        for (std::int64_t x = lo1.x; x <= hi1.x; ++x)
            rgm_thin_px(b, x, hi1.y, lo2.x + (x - lo1.x), hi2.y, polarity);
        if (cls == 3 || cls == 7 || cls == 9 || cls == 4 || cls == 10 || cls == 12)
            for (std::int64_t x = lo1.x; x <= hi1.x; ++x)
                rgm_thin_px(b, x, lo1.y, lo2.x + (x - lo1.x), lo2.y, polarity);
        return kRstOk;
    }
    const RgmPx w = rgm_width_vector(s, b->pixel, hi1.x - lo1.x + 1, c.x - a.x, c.y - a.y);
    const std::int64_t dxp = w.x >= 1 ? w.x - 1 : -w.x, dyp = w.y >= 1 ? w.y - 1 : -w.y;
    RgmPx t{}, t2{};
    rgm_tangent_points(s, cls, dxp, dyp, t, t2);
    // the path T -> V -> T' crosses the band; its two runs joined from one
    // end to the other cover it
    const RgmPx v{t.x, t2.y};
    const std::int64_t hx = t2.x >= v.x ? 1 : -1, vy = v.y >= t.y ? 1 : -1;
    for (std::int64_t x = v.x;; x += hx) {
        rgm_thin_px(b, o1.x + x, o1.y + v.y, o2.x + x, o2.y + v.y, polarity);
        if (x == t2.x)
            break;
    }
    for (std::int64_t y = t.y;; y += vy) {
        rgm_thin_px(b, o1.x + t.x, o1.y + y, o2.x + t.x, o2.y + y, polarity);
        if (y == v.y)
            break;
    }
    const std::int64_t m = std::min(dxp, dyp) / 2;
    if (m > 0) {
        // the square inside the right angle at the first end's V, towards T and T'
        const bool right = cls == 2 || cls == 6 || cls == 8 || cls == 4 || cls == 10 || cls == 12;
        const bool below = cls <= 3 || cls == 6 || cls == 7 || cls == 8 || cls == 9;
        const std::int64_t x0 = o1.x + v.x + (right ? 0 : -(m - 1)), y0 = o1.y + v.y + (below ? -(m - 1) : 0);
        for (std::int64_t y = y0; y < y0 + m; ++y)
            if (y >= 0 && y < b->height && x0 + m - 1 >= 0 && x0 < b->width)
                rst_span(b, int(y), int(std::max<std::int64_t>(x0, 0)),
                         int(std::min<std::int64_t>(x0 + m - 1, b->width - 1)), polarity);
    }
    return kRstOk;
}

int rst_draw_arc(AppState* state, RasterBitmap* b, RasterStamp** cache, int polarity, DbPoint start, DbPoint end,
                 DbPoint centre, std::int32_t dx, std::int32_t dy, Aperture* aperture)
{
    if (!aperture)
        return kRstOk;
    RasterStamp* s = rst_stamp_cache_get(state, cache, aperture, b->pixel);
    if (!s)
        return kRstNoMemory;
    const double cx = double(centre.x) + dx, cy = double(centre.y) + dy;
    const double sx = double(start.x) + dx, sy = double(start.y) + dy, ex = double(end.x) + dx, ey = double(end.y) + dy;
    const double r = std::hypot(sx - cx, sy - cy);
    const double grow = std::max(s->w, s->h);
    const double wl = b->minx - grow, wr = b->maxx + grow, wb = b->miny - grow, wt = b->maxy + grow;
    if (cx + r < wl || cx - r > wr || cy + r < wb || cy - r > wt)
        return kRstOk;
    const bool full = start.x == end.x && start.y == end.y;
    const double a0 = std::atan2(sy - cy, sx - cx);
    double sweep = std::atan2(ey - cy, ex - cx) - a0;
    while (sweep <= 0)
        sweep += 2 * kRgmPi;
    auto on_arc = [&](double x, double y) {
        if (full)
            return true;
        double rel = std::atan2(y - cy, x - cx) - a0;
        while (rel < 0)
            rel += 2 * kRgmPi;
        while (rel >= 2 * kRgmPi)
            rel -= 2 * kRgmPi;
        return rel <= sweep + 1e-9;
    };
    auto flash = [&](double x, double y) {
        if (on_arc(x, y))
            rst_stamp_at_point(b, s, std::int32_t(std::lround(x)), std::int32_t(std::lround(y)), polarity);
    };
    const double d = std::trunc(r * kRgmArcGrid);
    const double p = b->pixel;
    for (double x = std::max(cx - d, wl); x <= std::min(cx + d, wr); x += p) {
        const double h = std::sqrt(std::max(0.0, r * r - (x - cx) * (x - cx)));
        flash(x, cy + h);
        if (h > 0)
            flash(x, cy - h);
    }
    for (double y = std::max(cy - d, wb); y <= std::min(cy + d, wt); y += p) {
        const double h = std::sqrt(std::max(0.0, r * r - (y - cy) * (y - cy)));
        flash(cx + h, y);
        if (h > 0)
            flash(cx - h, y);
    }
    return kRstOk;
}

namespace {

void rgm_ring_points(ListHead* ring, std::vector<DbPoint>& out)
{
    for (VertexNode* v = vtx_first(ring); v; v = vtx_next(v))
        out.push_back(vtx_location(v));
}

// the ring moved inwards by half the shrink amount when feature shrink is on
std::vector<DbPoint> rgm_shrunk_ring(ListHead* ring)
{
    std::vector<DbPoint> pts;
    if (!rst_shrink_active()) {
        rgm_ring_points(ring, pts);
        return pts;
    }
    ListHead* copy = vtx_list_new();
    for (VertexNode* v = vtx_first(ring); v; v = vtx_next(v))
        vtx_append(copy, vtx_location(v).x, vtx_location(v).y, 0);
    ListHead* moved = nullptr;
    const RingOffsetArgs args{copy, &moved, double(rst_shrink_amount()) / 2.0, kRgmRingStyle};
    if (ring_offset(nullptr, &args) && moved)
        rgm_ring_points(moved, pts);
    else
        rgm_ring_points(ring, pts);
    if (moved)
        vtx_list_free(moved, 1);
    vtx_list_free(copy, 1);
    return pts;
}

}  // namespace

namespace {

// The crossings of a polygon's outline and voids, in pixels from the
// outline's box corner (left, bottom); false when the rows cannot be held.
bool rgm_poly_rows(ListHead* ring, const std::vector<ListHead*>& voids, std::int32_t pixel, Box& box, RgmRows& rows)
{
    const std::vector<DbPoint> outline = rgm_shrunk_ring(ring);
    if (outline.empty())
        return true;
    box = Box{outline[0].x, outline[0].y, outline[0].x, outline[0].y};
    for (const DbPoint& p : outline) {
        box.minx = std::min(box.minx, p.x);
        box.maxx = std::max(box.maxx, p.x);
        box.miny = std::min(box.miny, p.y);
        box.maxy = std::max(box.maxy, p.y);
    }
    const std::int64_t p = pixel;
    const std::int64_t last_row = rst_rdiv(p, std::int64_t(box.maxy) - box.miny);
    if (last_row > (std::int64_t(1) << 26))
        return false;
    rows.assign(std::size_t(last_row + 1), {});
    auto to_px = [&](const std::vector<DbPoint>& pts) {
        std::vector<RgmPx> px;
        px.reserve(pts.size());
        for (const DbPoint& q : pts)
            px.push_back({(std::int64_t(q.x) - box.minx + p / 2) / p, (std::int64_t(q.y) - box.miny + p / 2) / p});
        return px;
    };
    rgm_ring_crossings(to_px(outline), rows);
    for (ListHead* v : voids)
        rgm_ring_crossings(to_px(rgm_shrunk_ring(v)), rows);
    return true;
}

std::vector<ListHead*> rgm_void_rings(ListHead* voids)
{
    std::vector<ListHead*> rings;
    for (Item* v = itm_first(voids); v; v = itm_next(v))
        if (itm_kind(v) == kItemPoly)
            rings.push_back(v->u.poly.vertices);
    return rings;
}

}  // namespace

int rst_scan_polygon(RasterBitmap* b, ListHead* ring, ListHead* voids, std::int32_t dx, std::int32_t dy,
                     int polarity)
{
    Box box{};
    RgmRows rows;
    if (!rgm_poly_rows(ring, rgm_void_rings(voids), b->pixel, box, rows))
        return kRstNoMemory;
    if (rows.empty())
        return kRstOk;
    rgm_rows_emit(b, rows, rgm_px_x(b, std::int64_t(box.minx) + dx), rgm_px_y(b, std::int64_t(box.miny) + dy),
                  polarity);
    return kRstOk;
}

RasterPoly* rst_poly_make(ListHead* ring, ListHead* voids, std::int32_t pixel)
{
    return rst_poly_make_rings(ring, rgm_void_rings(voids), pixel);
}

RasterPoly* rst_poly_make_rings(ListHead* ring, const std::vector<ListHead*>& voids, std::int32_t pixel)
{
    Box box{};
    RgmRows rows;
    if (pixel < 1 || !rgm_poly_rows(ring, voids, pixel, box, rows) || rows.empty())
        return nullptr;
    auto* poly = static_cast<RasterPoly*>(mem_alloc(sizeof(RasterPoly)));
    if (!poly)
        return nullptr;
    poly->next = nullptr;
    poly->origin_x = box.minx;
    poly->origin_y = box.miny;
    poly->box = box;
    poly->last_row = int(rows.size()) - 1;
    const std::size_t bytes = rows.size() * sizeof(SpanNode*);
    poly->rows = static_cast<SpanNode**>(mem_alloc(std::uint32_t(bytes)));
    if (!poly->rows) {
        mem_free(poly, sizeof(RasterPoly));
        return nullptr;
    }
    std::memset(poly->rows, 0, bytes);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::vector<int>& xs = rows[r];
        std::sort(xs.begin(), xs.end());
        for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
            const int a = xs[k], c = xs[k + 1];
            if (a == c)
                continue;
            auto* n = static_cast<SpanNode*>(mem_alloc(sizeof(SpanNode)));
            if (!n) {
                rst_poly_free(poly);
                return nullptr;
            }
            n->first = a;
            n->last = c == a + 1 ? c : c - 1;
            n->next = poly->rows[r];  // to the front of the row
            poly->rows[r] = n;
        }
    }
    return poly;
}

void rst_poly_free(RasterPoly* poly)
{
    if (!poly)
        return;
    for (int r = 0; poly->rows && r <= poly->last_row; ++r)
        for (SpanNode* n = poly->rows[r]; n;) {
            SpanNode* next = n->next;
            mem_free(n, sizeof(SpanNode));
            n = next;
        }
    if (poly->rows)
        mem_free(poly->rows, std::uint32_t(std::size_t(poly->last_row + 1) * sizeof(SpanNode*)));
    mem_free(poly, sizeof(RasterPoly));
}

namespace {

// the line's pen: round with round ends, else square
Aperture* rgm_pen(AppState* state, const Item* it)
{
    const std::int32_t w = it->width < 0 ? -it->width : it->width;
    return (it->flags & 0x80) ? apt_temp_round(rst_temp_apertures(state), w)
                              : apt_temp_square(rst_temp_apertures(state), w, 0.0);
}

int rgm_draw_line(AppState* state, RasterBitmap* b, RasterStamp** cache, const Item* it, std::int32_t dx,
                  std::int32_t dy, int polarity, Aperture* given = nullptr)
{
    Aperture* pen = given ? given : rgm_pen(state, it);
    if (!pen)
        return kRstNoMemory;
    const bool round = (it->flags & 0x80) != 0;
    std::vector<DbPoint> pts;
    rgm_ring_points(it->u.line.vertices, pts);
    if (pts.size() == 1)
        return rst_flash(state, b, cache, pts[0].x + dx, pts[0].y + dy, pen, polarity);
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const DbPoint a{pts[i].x + dx, pts[i].y + dy}, c{pts[i + 1].x + dx, pts[i + 1].y + dy};
        const int r = round ? rst_sweep_segment(state, b, cache, a.x, a.y, c.x, c.y, pen, polarity, nullptr)
                            : rst_band_segment(b, a.x, a.y, c.x, c.y, pen, polarity);
        if (r != kRstOk)
            return r;
    }
    if (round)
        for (const DbPoint& v : pts)
            if (rst_flash(state, b, cache, v.x + dx, v.y + dy, pen, polarity) != kRstOk)
                return kRstNoMemory;
    return kRstOk;
}

}  // namespace

int rst_draw_item_one(AppState* state, RasterBitmap* b, RasterStamp** cache, Item* it, std::int32_t dx,
                      std::int32_t dy, int polarity, Aperture* pen_aperture, bool ring_circles)
{
    // a negative item takes the opposite polarity
    const int pol = (it->flags & 0x02) ? (polarity == 1 ? -1 : 1) : polarity;
    int r = kRstOk;
    switch (itm_kind(it)) {
    case kItemLine:
        r = rgm_draw_line(state, b, cache, it, dx, dy, pol, pen_aperture);
        break;
    case kItemRect: {
        const ItemRect& q = it->u.rect;
        rst_rect(b, int(std::clamp<std::int64_t>(rgm_px_x(b, std::int64_t(q.minx) + dx), -1, b->width)),
                 int(std::clamp<std::int64_t>(rgm_px_y(b, std::int64_t(q.miny) + dy), -1, b->height)),
                 int(std::clamp<std::int64_t>(rgm_px_x(b, std::int64_t(q.maxx) + dx), -1, b->width)),
                 int(std::clamp<std::int64_t>(rgm_px_y(b, std::int64_t(q.maxy) + dy), -1, b->height)), pol);
        break;
    }
    case kItemCircle: {
        const ItemCircle& c = it->u.circle;
        if (ring_circles && (pen_aperture || it->width > 0)) {
            // a drawn circle is a ring of its pen's width; one without a pen
            // (width 0, the model's solid disc) stays a disc
            Aperture* pen = pen_aperture ? pen_aperture : apt_temp_round(rst_temp_apertures(state), it->width);
            r = pen ? rst_draw_arc(state, b, cache, pol, DbPoint{c.cx + c.r, c.cy + 1}, DbPoint{c.cx + c.r, c.cy - 1},
                                   DbPoint{c.cx, c.cy}, dx, dy, pen)
                    : kRstNoMemory;
            break;
        }
        Aperture* disc = apt_temp_round(rst_temp_apertures(state), 2 * c.r);
        r = disc ? rst_flash(state, b, cache, c.cx + dx, c.cy + dy, disc, pol) : kRstNoMemory;
        break;
    }
    case kItemArc: {
        const ItemArc& a = it->u.arc;
        Aperture* pen = pen_aperture ? pen_aperture : rgm_pen(state, it);
        r = pen ? rst_draw_arc(state, b, cache, pol, DbPoint{a.sx, a.sy}, DbPoint{a.ex, a.ey}, DbPoint{a.cx, a.cy},
                               dx, dy, pen)
                : kRstNoMemory;
        break;
    }
    case kItemPoly:
        r = rst_draw_polygon(state, b, cache, dx, dy, it, pol);
        break;
    default:
        break;
    }
    return r;
}

int rst_draw_geometry(AppState* state, RasterBitmap* b, RasterStamp** cache, std::int32_t dx, std::int32_t dy,
                      ListHead* items, int polarity)
{
    for (Item* it = itm_first(items); it; it = itm_next(it)) {
        const int r = rst_draw_item_one(state, b, cache, it, dx, dy, polarity, nullptr);
        if (r != kRstOk)
            return r;
    }
    return kRstOk;
}
