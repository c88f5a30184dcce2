// The software rasteriser: spans through the binary raster operations,
// Bresenham lines with dotted and dashed patterns, the scan-line polygon fill
// over an edge table (ALTERNATE and WINDING), wide strokes as round-capped
// and round-joined polygons, and the rounded boxes behind ellipses and
// round rectangles.
#include "gdi_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace plat::detail {

namespace {

constexpr double kGdiRasterPi = 3.14159265358979323846;

// Pattern lengths of the cosmetic pen styles, in pixels: on, off, on, off...
struct StylePattern {
    int n;
    int len[6];
};
const StylePattern* pattern_of(UINT style)
{
    static const StylePattern dash{2, {18, 6}};
    static const StylePattern dot{2, {3, 3}};
    static const StylePattern dashdot{4, {9, 6, 3, 6}};
    static const StylePattern dashdotdot{6, {9, 3, 3, 3, 3, 3}};
    switch (style & PS_STYLE_MASK) {
    case PS_DASH: return &dash;
    case PS_DOT: return &dot;
    case PS_DASHDOT: return &dashdot;
    case PS_DASHDOTDOT: return &dashdotdot;
    default: return nullptr;
    }
}

// True when position `pos` of the pattern is drawn (an "on" run).
bool pattern_on(const StylePattern* sp, int pos)
{
    int total = 0;
    for (int i = 0; i < sp->n; ++i) total += sp->len[i];
    pos %= total;
    for (int i = 0; i < sp->n; ++i) {
        if (pos < sp->len[i]) return (i % 2) == 0;
        pos -= sp->len[i];
    }
    return true;
}

inline bool in_clip(const Target& t, int x, int y)
{
    return x >= t.clip.left && x < t.clip.right && y >= t.clip.top && y < t.clip.bottom;
}

}  // namespace

bool hatch_bit(int hatch, int x, int y)
{
    int hx = x & 7, hy = y & 7;
    bool h = hy == 7, v = hx == 7;
    bool f = hx == hy, b = ((hx + hy) & 7) == 7;
    switch (hatch) {
    case HS_HORIZONTAL: return h;
    case HS_VERTICAL: return v;
    case HS_FDIAGONAL: return f;
    case HS_BDIAGONAL: return b;
    case HS_CROSS: return h || v;
    case HS_DIAGCROSS: return f || b;
    default: return false;
    }
}

void fill_span(const Target& t, int y, int x0, int x1, const Paint& p)
{
    if (y < t.clip.top || y >= t.clip.bottom) return;
    x0 = std::max(x0, int(t.clip.left));
    x1 = std::min(x1, int(t.clip.right));
    if (x0 >= x1) return;
    add_bounds(t, x0, y, x1, y + 1);
    std::uint32_t* row = t.px + std::size_t(y) * std::size_t(t.width);
    if (!p.hatched) {
        switch (p.rop2) {
        case R2_COPYPEN: std::fill(row + x0, row + x1, p.colour); return;
        case R2_NOP: return;
        case R2_XORPEN:
            for (int x = x0; x < x1; ++x) row[x] ^= p.colour;
            return;
        default:
            for (int x = x0; x < x1; ++x) row[x] = apply_rop2(p.rop2, p.colour, row[x]);
            return;
        }
    }
    for (int x = x0; x < x1; ++x) {
        if (hatch_bit(p.hatch, x - p.org_x, y - p.org_y))
            row[x] = apply_rop2(p.rop2, p.colour, row[x]);
        else if (p.opaque)
            row[x] = apply_rop2(p.rop2, p.bk, row[x]);
    }
}

void fill_rect(const Target& t, RECT r, const Paint& p)
{
    int y0 = std::max(r.top, t.clip.top), y1 = std::min(r.bottom, t.clip.bottom);
    for (int y = y0; y < y1; ++y) fill_span(t, y, r.left, r.right, p);
}

void plot(const Target& t, int x, int y, std::uint32_t colour, int rop2)
{
    if (!in_clip(t, x, y)) return;
    add_bounds(t, x, y, x + 1, y + 1);
    std::uint32_t& d = t.px[std::size_t(y) * std::size_t(t.width) + std::size_t(x)];
    d = apply_rop2(rop2, colour, d);
}

namespace {

bool g_line_general_only = false;

// Floor and ceiling of a / b for b > 0.
__int128 line_floor_div(__int128 a, __int128 b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
__int128 line_ceil_div(__int128 a, __int128 b) { return -line_floor_div(-a, b); }
std::int64_t line_ceil_div64(std::int64_t a, std::int64_t b) { return a >= 0 ? (a + b - 1) / b : -(-a / b); }

// What a solid pen does to one pixel.
struct LineCopy {
    std::uint32_t c;
    void operator()(std::uint32_t& d) const { d = c; }
};
struct LineXor {
    std::uint32_t c;
    void operator()(std::uint32_t& d) const { d ^= c; }
};
struct LineNop {
    void operator()(std::uint32_t&) const {}
};
struct LineRop {
    int rop;
    std::uint32_t c;
    void operator()(std::uint32_t& d) const { d = apply_rop2(rop, c, d); }
};

// `n` pixels of a line from index `at` of the target's pixels: each step
// moves `major` along the line, and `minor` as well whenever the running
// error `r` (advanced by `inc`) reaches `den`.
template <class Op>
void line_run(std::uint32_t* px, std::ptrdiff_t at, std::int64_t n, std::ptrdiff_t major, std::ptrdiff_t minor,
              std::int64_t r, std::int64_t inc, std::int64_t den, Op op)
{
    if (inc == 0) {
        for (std::int64_t k = 0; k < n; ++k, at += major) op(px[at]);
        return;
    }
    for (std::int64_t k = 0; k < n; ++k) {
        op(px[at]);
        at += major;
        r += inc;
        if (r >= den) {
            r -= den;
            at += minor;
        }
    }
}

}  // namespace

bool line_general_only(bool on)
{
    const bool was = g_line_general_only;
    g_line_general_only = on;
    return was;
}

namespace {

// A solid pen's line along a row or a column: the pixels from (x0, y0) on,
// `steps` of them in the direction of (x1, y1), one span of the row or
// column within the clip.
void line_straight(const Target& t, int x0, int y0, int x1, int y1, std::int64_t steps, const Paint& pen)
{
    const bool row = y0 == y1;
    const std::int64_t a = row ? x0 : y0, b = row ? x1 : y1;
    // the pixels a .. a + steps - 1 (or down to a - steps + 1) of the line
    std::int64_t lo = b >= a ? a : a - steps + 1, hi = b >= a ? a + steps - 1 : a;
    const std::int64_t other = row ? y0 : x0;
    if (row) {
        if (other < t.clip.top || other >= t.clip.bottom) return;
        lo = std::max<std::int64_t>(lo, t.clip.left);
        hi = std::min<std::int64_t>(hi, t.clip.right - 1);
    } else {
        if (other < t.clip.left || other >= t.clip.right) return;
        lo = std::max<std::int64_t>(lo, t.clip.top);
        hi = std::min<std::int64_t>(hi, t.clip.bottom - 1);
    }
    if (lo > hi) return;
    const std::ptrdiff_t w = t.width;
    const int l = int(lo), h = int(hi), o = int(other);
    if (row) {
        fill_span(t, o, l, h + 1, pen);
        return;
    }
    add_bounds(t, o, l, o + 1, h + 1);
    std::uint32_t* p = t.px + std::ptrdiff_t(l) * w + o;
    const std::ptrdiff_t n = h - l + 1;
    switch (pen.rop2) {
    case R2_COPYPEN:
        for (std::ptrdiff_t k = 0; k < n; ++k) p[k * w] = pen.colour;
        return;
    case R2_XORPEN:
        for (std::ptrdiff_t k = 0; k < n; ++k) p[k * w] ^= pen.colour;
        return;
    case R2_NOP: return;
    default:
        for (std::ptrdiff_t k = 0; k < n; ++k) p[k * w] = apply_rop2(pen.rop2, pen.colour, p[k * w]);
        return;
    }
}

// Any other line, and every line of a pattern or of the general path.
[[gnu::noinline]] void line_sloped(const Target& t, int x0, int y0, int x1, int y1, bool last, const Paint& pen,
                                   LineStyle* style)
{
    const std::int64_t dx = std::int64_t(x1) - x0, dy = std::int64_t(y1) - y0;
    const std::int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool x_major = adx >= ady;
    const std::int64_t n_major = x_major ? adx : ady, n_minor = x_major ? ady : adx;
    const int s_major = int(x_major ? (dx < 0 ? -1 : 1) : (dy < 0 ? -1 : 1));
    const int s_minor = int(x_major ? (dy < 0 ? -1 : 1) : (dx < 0 ? -1 : 1));
    std::int64_t steps = last ? n_major + 1 : n_major;
    if (steps <= 0) return;

    const StylePattern* sp = style ? pattern_of(style->style) : nullptr;
    const std::int64_t style_start = style && style->pos ? *style->pos : 0;
    auto style_end = [&] {
        if (style && style->pos) *style->pos = int((style_start + n_major) % 1000000);
    };

    // Visible range of steps along the major axis.
    const std::int64_t maj0 = x_major ? x0 : y0;
    const std::int64_t lo = x_major ? t.clip.left : t.clip.top;
    const std::int64_t hi = (x_major ? t.clip.right : t.clip.bottom) - 1;
    std::int64_t i0, i1;
    if (s_major > 0) {
        i0 = lo - maj0;
        i1 = hi - maj0;
    } else {
        i0 = maj0 - hi;
        i1 = maj0 - lo;
    }
    i0 = std::max<std::int64_t>(i0, 0);
    i1 = std::min<std::int64_t>(i1, steps - 1);
    const std::int64_t min0 = x_major ? y0 : x0;
    const std::int64_t mlo = x_major ? t.clip.top : t.clip.left;
    const std::int64_t mhi = (x_major ? t.clip.bottom : t.clip.right) - 1;
    // Minor offset at step i: q(i) = floor((2 i n_minor + n_major) / (2 n_major)).
    const std::int64_t den = 2 * n_major;

    if (!sp && !g_line_general_only) {
        // A solid pen: the steps whose minor offset lies inside the clip are
        // found exactly (q never decreases), so no pixel is tested.
        const std::int64_t qa = s_minor > 0 ? mlo - min0 : min0 - mhi;
        const std::int64_t qb = s_minor > 0 ? mhi - min0 : min0 - mlo;
        // Lines within the picture's reach need no 128-bit arithmetic.
        constexpr std::int64_t kSmall = std::int64_t(1) << 30;
        const bool small = n_major < kSmall && qa > -kSmall && qa < kSmall && qb > -kSmall && qb < kSmall;
        if (n_minor == 0) {
            if (qa > 0 || qb < 0) i0 = i1 + 1;
        } else if (small) {
            // q(i) >= qa  <=>  2 i n_minor >= n_major (2 qa - 1)
            // q(i) <= qb  <=>  2 i n_minor <  n_major (2 qb + 1)
            const std::int64_t two_minor = 2 * n_minor;
            const std::int64_t first = line_ceil_div64(n_major * (2 * qa - 1), two_minor);
            const std::int64_t past = line_ceil_div64(n_major * (2 * qb + 1), two_minor);
            i0 = std::max(i0, first);
            i1 = std::min(i1, past - 1);
        } else {
            const __int128 two_minor = __int128(2) * n_minor;
            const __int128 first = line_ceil_div(__int128(n_major) * (2 * __int128(qa) - 1), two_minor);
            const __int128 past = line_ceil_div(__int128(n_major) * (2 * __int128(qb) + 1), two_minor);
            if (first > i0) i0 = first > i1 ? i1 + 1 : std::int64_t(first);
            if (past - 1 < i1) i1 = past - 1 < i0 ? i0 - 1 : std::int64_t(past - 1);
        }
        if (i0 > i1) {
            style_end();
            return;
        }
        std::int64_t q0 = 0, q1 = 0, r0 = n_major;
        if (n_minor != 0 && small) {
            const std::int64_t num0 = 2 * i0 * n_minor + n_major, num1 = 2 * i1 * n_minor + n_major;
            q0 = num0 / den;
            r0 = num0 % den;
            q1 = num1 / den;
        } else if (n_minor != 0) {
            const __int128 num0 = __int128(2) * i0 * n_minor + n_major;
            const __int128 num1 = __int128(2) * i1 * n_minor + n_major;
            q0 = std::int64_t(num0 / den);
            r0 = std::int64_t(num0 % den);
            q1 = std::int64_t(num1 / den);
        }
        const std::int64_t maj_a = maj0 + s_major * i0, maj_b = maj0 + s_major * i1;
        const std::int64_t mn_a = min0 + s_minor * q0, mn_b = min0 + s_minor * q1;
        const int xa = int(x_major ? maj_a : mn_a), ya = int(x_major ? mn_a : maj_a);
        const int xb = int(x_major ? maj_b : mn_b), yb = int(x_major ? mn_b : maj_b);
        add_bounds(t, std::min(xa, xb), std::min(ya, yb), std::max(xa, xb) + 1, std::max(ya, yb) + 1);
        const std::ptrdiff_t w = t.width;
        const std::ptrdiff_t at = std::ptrdiff_t(ya) * w + xa;
        const std::ptrdiff_t major = x_major ? s_major : s_major * w;
        const std::ptrdiff_t minor = x_major ? s_minor * w : s_minor;
        const std::int64_t n = i1 - i0 + 1;
        const std::int64_t inc = den ? 2 * n_minor : 0;
        if (pen.rop2 == R2_COPYPEN && inc == 0 && major == 1)
            std::fill(t.px + at, t.px + at + n, pen.colour);
        else if (pen.rop2 == R2_COPYPEN && inc == 0 && major == -1)
            std::fill(t.px + at - (n - 1), t.px + at + 1, pen.colour);
        else if (pen.rop2 == R2_COPYPEN)
            line_run(t.px, at, n, major, minor, r0, inc, den, LineCopy{pen.colour});
        else if (pen.rop2 == R2_XORPEN)
            line_run(t.px, at, n, major, minor, r0, inc, den, LineXor{pen.colour});
        else if (pen.rop2 == R2_NOP)
            line_run(t.px, at, n, major, minor, r0, inc, den, LineNop{});
        else
            line_run(t.px, at, n, major, minor, r0, inc, den, LineRop{pen.rop2, pen.colour});
        style_end();
        return;
    }

    // The general path, per pixel: the range is narrowed further by the
    // minor axis (with a margin of one step), and each pixel is checked.
    if (n_minor > 0) {
        std::int64_t q_lo = s_minor > 0 ? mlo - min0 : min0 - mhi;
        std::int64_t q_hi = s_minor > 0 ? mhi - min0 : min0 - mlo;
        // minor offset at step i is about i * n_minor / n_major
        double a = std::floor(double(q_lo - 1) * double(n_major) / double(n_minor)) - 2;
        double b = std::ceil(double(q_hi + 1) * double(n_major) / double(n_minor)) + 2;
        if (a > double(i0)) i0 = std::int64_t(std::min(a, 4e18));
        if (b < double(i1)) i1 = std::int64_t(std::max(b, -4e18));
    }
    if (i0 > i1) {
        style_end();
        return;
    }

    const __int128 num = __int128(2) * i0 * n_minor + n_major;
    std::int64_t q = den ? std::int64_t(num / den) : 0;
    std::int64_t r = den ? std::int64_t(num % den) : 0;
    std::int64_t maj = maj0 + s_major * i0;
    for (std::int64_t i = i0; i <= i1; ++i) {
        std::int64_t mn = min0 + s_minor * q;
        int px = int(x_major ? maj : mn), py = int(x_major ? mn : maj);
        if (in_clip(t, px, py)) {
            add_bounds(t, px, py, px + 1, py + 1);
            std::uint32_t& d = t.px[std::size_t(py) * std::size_t(t.width) + std::size_t(px)];
            if (!sp) {
                if (pen.rop2 == R2_COPYPEN) d = pen.colour;
                else if (pen.rop2 == R2_XORPEN) d ^= pen.colour;
                else d = apply_rop2(pen.rop2, pen.colour, d);
            } else if (pattern_on(sp, int((style_start + i) % 1000000))) {
                d = apply_rop2(pen.rop2, pen.colour, d);
            } else if (style->opaque) {
                d = apply_rop2(pen.rop2, style->bk, d);
            }
        }
        maj += s_major;
        r += 2 * n_minor;
        if (r >= den) {
            r -= den;
            ++q;
        }
    }
    style_end();
}

}  // namespace

void draw_line(const Target& t, int x0, int y0, int x1, int y1, bool last, const Paint& pen,
               LineStyle* style)
{
    if (t.empty()) return;
    if ((x0 == x1 || y0 == y1) && !g_line_general_only && !pen.hatched &&
        (!style || !pattern_of(style->style))) {
        const std::int64_t n = std::max(std::llabs(std::int64_t(x1) - x0), std::llabs(std::int64_t(y1) - y0));
        if (style && style->pos) {
            // the pattern's position runs on (positions are below 1,000,000)
            const std::int64_t at = *style->pos + n;
            *style->pos = int(at < 1000000 ? at : at % 1000000);
        }
        line_straight(t, x0, y0, x1, y1, last ? n + 1 : n, pen);
        return;
    }
    line_sloped(t, x0, y0, x1, y1, last, pen, style);
}

namespace {

struct Edge {
    double x0, y0, slope;
    int ytop, ybot;  // rows covered, inclusive
    int dir;
};

struct Crossing {
    double x;
    int dir;
};

// The spans of the rings on rows row_lo..row_hi (inclusive) under the fill
// mode: emit(y, a, b) for each interior run of row y from crossing a to b,
// a pixel being inside when a <= x < b.
template <class Emit>
void scan_rings(const std::vector<Ring>& rings, int fill_mode, int row_lo, int row_hi, Emit emit)
{
    if (row_lo > row_hi) return;
    std::vector<Edge> edges;
    for (const Ring& ring : rings) {
        const std::size_t n = ring.size();
        if (n < 2) continue;
        for (std::size_t i = 0; i < n; ++i) {
            PtD a = ring[i], b = ring[(i + 1) % n];
            if (a.y == b.y || !std::isfinite(a.x) || !std::isfinite(b.y) || !std::isfinite(a.y) ||
                !std::isfinite(b.x))
                continue;
            int dir = b.y > a.y ? 1 : -1;
            if (dir < 0) std::swap(a, b);
            // Rows y with a.y <= y < b.y; coordinates are held inside int range.
            double top = std::clamp(a.y, -1e9, 1e9), bot = std::clamp(b.y, -1e9, 1e9);
            int ytop = int(std::ceil(top)), ybot = int(std::ceil(bot)) - 1;
            if (ytop > ybot) continue;
            if (ybot < row_lo || ytop > row_hi) continue;
            edges.push_back({a.x, a.y, (b.x - a.x) / (b.y - a.y), ytop, ybot, dir});
        }
    }
    if (edges.empty()) return;
    std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.ytop < r.ytop; });

    int ymin = std::max(edges.front().ytop, row_lo);
    // Active edges kept in order of their crossing with the current row, so
    // the insertion sort only moves the few edges that changed places.
    std::vector<Crossing> xs;
    std::vector<const Edge*> active;
    std::size_t next = 0;
    for (int y = ymin; y <= row_hi; ++y) {
        std::size_t keep = 0;
        for (std::size_t i = 0; i < active.size(); ++i)
            if (active[i]->ybot >= y) active[keep++] = active[i];
        active.resize(keep);
        while (next < edges.size() && edges[next].ytop <= y) {
            if (edges[next].ybot >= y) active.push_back(&edges[next]);
            ++next;
        }
        if (active.empty()) {
            if (next >= edges.size()) break;
            continue;
        }
        xs.resize(active.size());
        for (std::size_t i = 0; i < active.size(); ++i) {
            const Edge* e = active[i];
            xs[i] = {e->x0 + (double(y) - e->y0) * e->slope, e->dir};
        }
        for (std::size_t i = 1; i < xs.size(); ++i) {
            Crossing c = xs[i];
            const Edge* ce = active[i];
            std::size_t j = i;
            while (j > 0 && xs[j - 1].x > c.x) {
                xs[j] = xs[j - 1];
                active[j] = active[j - 1];
                --j;
            }
            xs[j] = c;
            active[j] = ce;
        }
        if (fill_mode == WINDING) {
            int wind = 0;
            double start = 0;
            for (const Crossing& c : xs) {
                int before = wind;
                wind += c.dir;
                if (before == 0 && wind != 0) start = c.x;
                else if (before != 0 && wind == 0) emit(y, start, c.x);
            }
        } else {
            for (std::size_t i = 0; i + 1 < xs.size(); i += 2) emit(y, xs[i].x, xs[i + 1].x);
        }
    }
}

// Glyphs at most this many pixels wide and high get dropout control: at
// larger sizes every stroke is several pixels thick.
constexpr int kGlyphDropoutMaxPixels = 160;

}  // namespace

void fill_polygon(const Target& t, const std::vector<Ring>& rings, int fill_mode, const Paint& p)
{
    if (t.empty()) return;
    const double xlo = double(t.clip.left) - 2, xhi = double(t.clip.right) + 2;
    scan_rings(rings, fill_mode, int(t.clip.top), int(t.clip.bottom) - 1, [&](int y, double a, double b) {
        a = std::clamp(a, xlo, xhi);
        b = std::clamp(b, xlo, xhi);
        fill_span(t, y, int(std::ceil(a)), int(std::ceil(b)), p);
    });
}

void fill_glyph(const Target& t, const std::vector<Ring>& rings, const Paint& p)
{
    if (t.empty()) return;
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const Ring& r : rings)
        for (const PtD& q : r) {
            if (!std::isfinite(q.x) || !std::isfinite(q.y)) continue;
            x0 = std::min(x0, q.x);
            x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y);
            y1 = std::max(y1, q.y);
        }
    if (!(x0 <= x1 && y0 <= y1)) return;
    if (x1 - x0 > kGlyphDropoutMaxPixels || y1 - y0 > kGlyphDropoutMaxPixels) {
        fill_polygon(t, rings, WINDING, p);
        return;
    }
    // The pixels of the glyph's box within the clip, marked first and
    // written once each, so that no raster operation sees a pixel twice.
    if (x1 < double(t.clip.left) - 1 || x0 > double(t.clip.right) + 1 || y1 < double(t.clip.top) - 1 ||
        y0 > double(t.clip.bottom) + 1)
        return;  // wholly outside the clip, however far
    const int left = std::max(int(std::floor(std::max(x0, double(t.clip.left)))), int(t.clip.left));
    const int top = std::max(int(std::floor(std::max(y0, double(t.clip.top)))), int(t.clip.top));
    const int right = std::min(int(std::ceil(std::min(x1, double(t.clip.right)))) + 1, int(t.clip.right));
    const int bottom = std::min(int(std::ceil(std::min(y1, double(t.clip.bottom)))) + 1, int(t.clip.bottom));
    if (left >= right || top >= bottom) return;
    const int w = right - left;
    std::vector<unsigned char> on(std::size_t(w) * std::size_t(bottom - top), 0);
    auto mark = [&](int x, int y) {
        if (x >= left && x < right && y >= top && y < bottom) on[std::size_t(y - top) * std::size_t(w) + std::size_t(x - left)] = 1;
    };
    // The pixel nearest the middle of the run a..b, when it lies in the box.
    auto mark_nearest = [&](double a, double b, auto put) {
        const double mid = (a + b) / 2;
        if (mid > -1e9 && mid < 1e9) put(int(std::lround(mid)));
    };
    // A run that holds no pixel centre is a stroke thinner than a pixel
    // lying between two rows or columns: the pixel nearest its middle is
    // drawn, so that thin strokes (the bar of a small '+') do not vanish.
    scan_rings(rings, WINDING, top, bottom - 1, [&](int y, double a, double b) {
        int ia = int(std::ceil(std::max(a, double(left) - 1))), ib = int(std::ceil(std::min(b, double(right) + 1)));
        if (ia < ib) {
            for (int x = ia; x < ib; ++x) mark(x, y);
        } else if (b > a) {
            mark_nearest(a, b, [&](int x) { mark(x, y); });
        }
    });
    std::vector<Ring> columns(rings.size());
    for (std::size_t i = 0; i < rings.size(); ++i)
        for (const PtD& q : rings[i]) columns[i].push_back(PtD{q.y, q.x});
    scan_rings(columns, WINDING, left, right - 1, [&](int x, double a, double b) {
        if (b > a && std::ceil(a) >= std::ceil(b)) mark_nearest(a, b, [&](int y) { mark(x, y); });
    });
    for (int y = top; y < bottom; ++y) {
        const unsigned char* row = on.data() + std::size_t(y - top) * std::size_t(w);
        for (int x = 0; x < w;) {
            if (!row[x]) {
                ++x;
                continue;
            }
            int e = x;
            while (e < w && row[e]) ++e;
            fill_span(t, y, left + x, left + e, p);
            x = e;
        }
    }
}

namespace {

double signed_area(const Ring& r)
{
    double a = 0;
    for (std::size_t i = 0, n = r.size(); i < n; ++i) {
        const PtD& p = r[i];
        const PtD& q = r[(i + 1) % n];
        a += p.x * q.y - q.x * p.y;
    }
    return a / 2;
}

// A polygon with the area of the circle of radius r.
Ring disc_ring(PtD c, double r)
{
    int n = 8;
    if (r > 0.5) {
        double step = 2 * std::acos(std::max(-1.0, 1 - 0.05 / r));
        n = std::clamp(int(std::ceil(2 * kGdiRasterPi / step)), 8, 720);
    }
    double rv = r * std::sqrt(2 * kGdiRasterPi / (n * std::sin(2 * kGdiRasterPi / n)));
    Ring ring(std::size_t(n), PtD{});
    for (int i = 0; i < n; ++i) {
        double a = 2 * kGdiRasterPi * i / n;
        ring[std::size_t(i)] = {c.x + rv * std::cos(a), c.y + rv * std::sin(a)};
    }
    return ring;
}

}  // namespace

void stroke_wide(const Target& t, const Ring& path, bool closed, double width, const Paint& p)
{
    if (path.empty() || t.empty()) return;
    const double h = width / 2;
    std::vector<Ring> rings;
    auto add = [&rings](Ring r) {
        if (signed_area(r) < 0) std::reverse(r.begin(), r.end());
        rings.push_back(std::move(r));
    };
    // Pieces wholly outside the clip (grown by the half width) add nothing.
    const double cl = t.clip.left - h - 1, cr = t.clip.right + h + 1;
    const double ct = t.clip.top - h - 1, cb = t.clip.bottom + h + 1;
    auto outside = [&](PtD a, PtD b) {
        return (a.x < cl && b.x < cl) || (a.x > cr && b.x > cr) || (a.y < ct && b.y < ct) || (a.y > cb && b.y > cb);
    };
    const std::size_t n = path.size();
    const std::size_t segs = closed ? n : n - 1;
    for (std::size_t i = 0; i < segs; ++i) {
        PtD a = path[i], b = path[(i + 1) % n];
        if (outside(a, b)) continue;
        double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        if (len <= 0) continue;
        double nx = -dy / len * h, ny = dx / len * h;
        add(Ring{{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}});
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && path[i].x == path[i - 1].x && path[i].y == path[i - 1].y) continue;
        if (outside(path[i], path[i])) continue;
        add(disc_ring(path[i], h));
    }
    fill_polygon(t, rings, WINDING, p);
}

bool RoundBox::span(int y, int& x0, int& x1) const
{
    if (y < t - 1e-9 || y > b + 1e-9 || l > r) return false;
    const double ctop = t + ry, cbot = b - ry;
    double dy = 0;
    if (y < ctop) dy = ctop - y;
    else if (y > cbot) dy = y - cbot;
    double hw;
    if (dy > 0) {
        double e = dy / (ry + 0.5);
        if (e > 1) return false;
        hw = (rx + 0.5) * std::sqrt(1 - e * e);
    } else {
        hw = rx + 0.5;
    }
    x0 = int(std::clamp(std::ceil(l + rx - hw - 1e-9), -2e9, 2e9));
    x1 = int(std::clamp(std::floor(r - rx + hw + 1e-9), -2e9, 2e9));
    return x0 <= x1;
}

void draw_round_box(const Target& t, const RoundBox& box, const Paint* fill, const Paint* edge)
{
    if (t.empty()) return;
    int y0 = int(std::max(std::ceil(box.t - 1e-9), double(t.clip.top)));
    int y1 = int(std::min(std::floor(box.b + 1e-9), double(t.clip.bottom) - 1));
    const int big = std::numeric_limits<int>::max();
    for (int y = y0; y <= y1; ++y) {
        int a0, a1;
        if (!box.span(y, a0, a1)) continue;
        int u0, u1, d0, d1;
        bool up = box.span(y - 1, u0, u1), down = box.span(y + 1, d0, d1);
        // Interior of the row: pixels whose four neighbours are all inside.
        int i0 = a0 + 1, i1 = a1 - 1;
        if (!up || !down) {
            i0 = big;
            i1 = -big;
        } else {
            i0 = std::max({i0, u0, d0});
            i1 = std::min({i1, u1, d1});
        }
        if (i0 > i1) {
            if (edge) fill_span(t, y, a0, a1 + 1, *edge);
            else if (fill) fill_span(t, y, a0, a1 + 1, *fill);
            continue;
        }
        if (edge) {
            fill_span(t, y, a0, i0, *edge);
            fill_span(t, y, i1 + 1, a1 + 1, *edge);
        } else if (fill) {
            fill_span(t, y, a0, i0, *fill);
            fill_span(t, y, i1 + 1, a1 + 1, *fill);
        }
        if (fill) fill_span(t, y, i0, i1 + 1, *fill);
    }
}

Ring ellipse_path(double cx, double cy, double rx, double ry, double a0, double a1, double max_err)
{
    double r = std::max({rx, ry, 0.5});
    double step = 2 * std::acos(std::max(-1.0, 1 - max_err / r));
    step = std::clamp(step, 1e-4, kGdiRasterPi / 8);
    double span = a1 - a0;
    int n = std::max(1, int(std::ceil(std::fabs(span) / step)));
    n = std::min(n, 100000);
    Ring ring;
    ring.reserve(std::size_t(n) + 1);
    for (int i = 0; i <= n; ++i) {
        double a = a0 + span * i / n;
        ring.push_back({cx + rx * std::cos(a), cy - ry * std::sin(a)});
    }
    return ring;
}

}  // namespace plat::detail
