// Block transfers: PatBlt and BitBlt with any ternary raster operation,
// evaluated from the operation's truth table over pattern (the destination
// DC's brush), source and destination. A 1-bit source on a colour
// destination expands 1 bits to the destination's background colour and 0
// bits to its text colour; a colour source on a 1-bit destination gives 1
// where the pixel equals the source's background colour.
#include "gdi_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace plat {

using namespace detail;

namespace {

bool uses_source(unsigned code) { return ((code >> 2) & 0x33) != (code & 0x33); }
bool uses_pattern(unsigned code) { return ((code >> 4) & 0x0F) != (code & 0x0F); }

// The pattern value at a device pixel.
struct PatternAt {
    bool has = false;
    Paint p;
    std::uint32_t at(int x, int y) const
    {
        if (!has) return 0;
        if (!p.hatched) return p.colour;
        if (hatch_bit(p.hatch, x - p.org_x, y - p.org_y)) return p.colour;
        return p.bk;
    }
};

bool g_general_only = false;

// The destination rectangle in device pixels, held within +-2^29 (far
// beyond any surface) so that the sums below cannot overflow.
RECT device_rect(const DrawCtx& c, int x, int y, int w, int h)
{
    const Mapping& m = c.m;
    if (!g_general_only && m.wex == 1 && m.wey == 1 && m.vex == 1 && m.vey == 1) {
        // one device pixel per unit (the text mode): the corners are whole
        // numbers, exactly what the rounded doubles below give
        auto k = [](std::int64_t v) { return LONG(std::clamp<std::int64_t>(v, -536870912, 536870912)); };
        const std::int64_t dx = std::int64_t(m.vox) - std::int64_t(m.wox), dy = std::int64_t(m.voy) - std::int64_t(m.woy);
        const std::int64_t ax = x + dx, ay = y + dy, bx = ax + w, by = ay + h;
        return RECT{k(std::min(ax, bx)), k(std::min(ay, by)), k(std::max(ax, bx)), k(std::max(ay, by))};
    }
    auto k = [](double v) { return LONG(std::clamp(v, -536870912.0, 536870912.0)); };
    double ax = c.m.dev_x(x), ay = c.m.dev_y(y);
    double bx = c.m.dev_x(double(x) + w), by = c.m.dev_y(double(y) + h);
    return RECT{k(std::round(std::min(ax, bx))), k(std::round(std::min(ay, by))), k(std::round(std::max(ax, bx))),
                k(std::round(std::max(ay, by)))};
}

// A view stamps thousands of flashes with one operation and one pair of
// colours: the operation's results for the last inputs are kept (per thread;
// the library is loaded with the program, so its thread-local words are
// found without a call).
struct BltResults {
    unsigned code = 0x100;  // no operation has this code
    std::uint32_t p = 0, set = 0, clear = 0;
    std::uint32_t ones[2] = {}, zeros[2] = {};
};
[[gnu::tls_model("initial-exec")]] thread_local BltResults g_blt_last;

// The common transfers, where the pattern is one colour (or unused) and the
// source is absent or a 1-bit bitmap on a colour destination: the pattern and
// the source then take at most two values, and since the operation works bit
// by bit, for each pair the result is (d & ones) | (~d & zeros), ones and
// zeros being the operation's results over a destination of all ones and of
// all zeros. `src` is null without a source; (ox, oy) takes a destination
// pixel to its source pixel; a set source bit stands for `set`, a clear one
// for `clear`.
void blt_constant_inputs(const Target& t, int x0, int y0, int x1, int y1, unsigned code, std::uint32_t p,
                         const std::uint32_t* src, int src_w, int ox, int oy, std::uint32_t set,
                         std::uint32_t clear)
{
    BltResults& last = g_blt_last;
    if (last.code != code || last.p != p || last.set != set || last.clear != clear) {
        last.code = code;
        last.p = p;
        last.set = set;
        last.clear = clear;
        last.ones[0] = apply_rop3(code, p, clear, 0xFFFFFFu);
        last.ones[1] = apply_rop3(code, p, set, 0xFFFFFFu);
        last.zeros[0] = apply_rop3(code, p, clear, 0);
        last.zeros[1] = apply_rop3(code, p, set, 0);
    }
    const std::uint32_t ones[2] = {last.ones[0], last.ones[1]};
    const std::uint32_t zeros[2] = {last.zeros[0], last.zeros[1]};
    // where the operation gives the destination back unchanged the pixel is
    // not touched (surface pixels hold 24-bit colours, so nothing differs)
    const bool keeps[2] = {ones[0] == 0xFFFFFFu && zeros[0] == 0, ones[1] == 0xFFFFFFu && zeros[1] == 0};
    // where the result does not depend on the destination it is only
    // written: a store to a pixel out of the cache does not wait for its
    // old value, and pads stamped all over the view are mostly such pixels
    const bool fixed[2] = {ones[0] == zeros[0], ones[1] == zeros[1]};
    for (int yy = y0; yy < y1; ++yy) {
        std::uint32_t* row = t.px + std::size_t(yy) * std::size_t(t.width);
        if (!src) {
            if (fixed[0]) {
                std::fill(row + x0, row + x1, zeros[0]);
                continue;
            }
            for (int xx = x0; xx < x1; ++xx)
                row[xx] = ((row[xx] & ones[0]) | (~row[xx] & zeros[0])) & 0xFFFFFFu;
            continue;
        }
        const std::uint32_t* in = src + std::size_t(yy + oy) * std::size_t(src_w);
        for (int xx = x0; xx < x1; ++xx) {
            const int k = in[xx + ox] != 0;
            if (keeps[k]) continue;  // not even read: a mask's margin leaves the destination alone
            if (fixed[k]) {
                row[xx] = zeros[k];
                continue;
            }
            row[xx] = ((row[xx] & ones[k]) | (~row[xx] & zeros[k])) & 0xFFFFFFu;
        }
    }
}

}  // namespace

bool SetBltGeneralOnly(bool on)
{
    const bool was = g_general_only;
    g_general_only = on;
    return was;
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop)
{
    return BitBlt(hdc, x, y, width, height, nullptr, 0, 0, rop);
}

BOOL BitBltAt(HDC dst, const POINT* at, int count, int width, int height, HDC src, int sx, int sy, DWORD rop)
{
    if (count <= 0 || !at) return TRUE;
    const unsigned code = (rop >> 16) & 0xFF;
    DrawCtx d;
    if (!draw_begin(dst, d)) return FALSE;
    DrawCtx s;
    const bool need_src = uses_source(code);
    if (need_src && (!src || !draw_begin(src, s) || !s.surface)) return FALSE;
    if (!d.surface) return TRUE;
    PatternAt pat;
    if (uses_pattern(code)) pat.has = d.brush_paint(d.dc->st.brush, pat.p, R2_COPYPEN);
    const bool dst_mono = d.surface->mono();
    const bool src_mono = need_src && s.surface->mono();
    if (g_general_only || (pat.has && pat.p.hatched) ||
        (need_src && !(src_mono && !dst_mono && s.surface != d.surface))) {
        // the general path, one transfer after another
        BOOL ok = TRUE;
        for (int i = 0; i < count; ++i)
            ok = BitBlt(dst, at[i].x, at[i].y, width, height, src, sx, sy, rop) && ok;
        return ok;
    }
    // what every transfer shares: the source's corner, the colours
    POINT so{0, 0};
    if (need_src) {
        so = s.devi(POINT{sx, sy});
        so.x = std::clamp(so.x, LONG(-536870912), LONG(536870912));
        so.y = std::clamp(so.y, LONG(-536870912), LONG(536870912));
    }
    const std::uint32_t fg = surface_colour(d.surface, d.dc->st.text_colour);
    const std::uint32_t bg = surface_colour(d.surface, d.dc->st.bk_colour);
    const std::uint32_t p = pat.has ? pat.p.colour : 0;
    const std::uint32_t* spx = need_src ? s.surface->px.data() : nullptr;
    const int sw = need_src ? s.surface->width : 0, sh = need_src ? s.surface->height : 0;
    // The transfers' corners; each one's rectangle on the destination is
    // found again where it is needed (a few integer steps in the text
    // mode) instead of being kept: a view stamps a few hundred thousand.
    thread_local std::vector<POINT> sorted;
    const Mapping& dm = d.m;
    const bool unit = !g_general_only && dm.wex == 1 && dm.wey == 1 && dm.vex == 1 && dm.vey == 1;
    const std::int64_t udx = std::int64_t(dm.vox) - std::int64_t(dm.wox), udy = std::int64_t(dm.voy) - std::int64_t(dm.woy);
    auto rect_of = [&](const POINT& a) {
        if (!unit) return device_rect(d, a.x, a.y, width, height);
        // device_rect's text mode, inline
        auto k = [](std::int64_t v) { return LONG(std::clamp<std::int64_t>(v, -536870912, 536870912)); };
        const std::int64_t ax = a.x + udx, ay = a.y + udy, bx = ax + width, by = ay + height;
        return RECT{k(std::min(ax, bx)), k(std::min(ay, by)), k(std::max(ax, bx)), k(std::max(ay, by))};
    };
    // When every transfer leaves a pixel alone or writes one colour there
    // (whatever the pixel held), no order of the transfers gives another
    // picture: they are then made row by row down the destination, so that
    // the rows they share are stored while still in the cache instead of at
    // random all over a large picture.
    bool order_free = count >= 64;
    std::uint32_t fixed_colour = 0;
    bool any_fixed = false, written[2] = {false, false};  // [0] a clear source bit, [1] a set one
    for (int k = 0; k < 2; ++k) {
        const std::uint32_t v = k ? bg : fg;
        const std::uint32_t ones = apply_rop3(code, p, v, 0xFFFFFFu), zeros = apply_rop3(code, p, v, 0);
        if (ones == 0xFFFFFFu && zeros == 0)
            continue;  // kept
        if (ones != zeros || (any_fixed && zeros != fixed_colour))
            order_free = false;
        any_fixed = true;
        written[k] = true;
        fixed_colour = zeros;
    }
    const POINT* todo = at;
    if (order_free) {
        // counted by the row of the top edge, those above the clip first
        const int top = d.t.clip.top, rows = std::max(0, int(d.t.clip.bottom - d.t.clip.top));
        thread_local std::vector<int> first;
        thread_local std::vector<std::uint32_t> row_at;
        first.assign(std::size_t(rows) + 2, 0);
        row_at.resize(std::size_t(count));
        for (int i = 0; i < count; ++i) {
            const std::uint32_t row = std::uint32_t(std::clamp(int(rect_of(at[i]).top) - top + 1, 0, rows + 1));
            row_at[std::size_t(i)] = row;
            ++first[row];
        }
        int sum = 0;
        for (int& f : first) {
            const int n = f;
            f = sum;
            sum += n;
        }
        sorted.resize(std::size_t(count));
        for (int i = 0; i < count; ++i)
            sorted[std::size_t(first[row_at[std::size_t(i)]]++)] = at[i];
        todo = sorted.data();
    }
    // Order free with a source: each transfer writes one colour along the
    // runs of source pixels that are written, found once for all of them.
    struct Run {
        int row, from, to;  // from the transfer's top left corner
    };
    thread_local std::vector<Run> runs;
    // the same runs as offsets from the corner in the destination's pixels
    struct RunAt {
        std::ptrdiff_t offset;
        int length;
    };
    thread_local std::vector<RunAt> run_at;
    // (one device pixel per unit, so that every transfer covers the same
    // source pixels)
    const Mapping& m = d.m;
    const bool by_runs =
        order_free && need_src && any_fixed && m.wex == 1 && m.wey == 1 && m.vex == 1 && m.vey == 1;
    if (by_runs) {
        runs.clear();
        const int w = std::abs(width), h = std::abs(height);
        const int ys = std::max(0, int(so.y)), ye = std::min(sh, int(so.y) + h);
        const int xs = std::max(0, int(so.x)), xe = std::min(sw, int(so.x) + w);
        for (int y = ys; y < ye; ++y) {
            const std::uint32_t* in = spx + std::size_t(y) * std::size_t(sw);
            for (int x = xs; x < xe;) {
                if (!written[in[x] != 0]) {
                    ++x;
                    continue;
                }
                const int from = x;
                while (x < xe && written[in[x] != 0])
                    ++x;
                runs.push_back(Run{y - int(so.y), from - int(so.x), x - int(so.x)});
            }
        }
        run_at.clear();
        for (const Run& run : runs)
            run_at.push_back(RunAt{std::ptrdiff_t(run.row) * std::ptrdiff_t(d.t.width) + run.from, run.to - run.from});
    }
    for (int i = 0; i < count; ++i) {
        const RECT r = rect_of(todo[i]);
        int x0 = std::max(r.left, d.t.clip.left), y0 = std::max(r.top, d.t.clip.top);
        int x1 = std::min(r.right, d.t.clip.right), y1 = std::min(r.bottom, d.t.clip.bottom);
        if (need_src) {
            x0 = std::max(x0, r.left + (0 - so.x));
            y0 = std::max(y0, r.top + (0 - so.y));
            x1 = std::min(x1, r.left + (sw - so.x));
            y1 = std::min(y1, r.top + (sh - so.y));
        }
        if (x0 >= x1 || y0 >= y1) continue;
        add_bounds(d.t, x0, y0, x1, y1);
        if (by_runs) {
            if (x0 == r.left && y0 == r.top && x1 == r.right && y1 == r.bottom) {
                // the whole transfer inside the clip (the common case):
                // every run lies within it, written without a test
                std::uint32_t* base = d.t.px + std::size_t(y0) * std::size_t(d.t.width) + std::size_t(x0);
                for (const RunAt& run : run_at)
                    std::fill(base + run.offset, base + run.offset + run.length, fixed_colour);
                continue;
            }
            for (const Run& run : runs) {
                const int yy = int(r.top) + run.row;
                if (yy < y0 || yy >= y1) continue;
                const int a = std::max(x0, int(r.left) + run.from), b = std::min(x1, int(r.left) + run.to);
                if (a < b) std::fill(d.t.px + std::size_t(yy) * std::size_t(d.t.width) + a,
                                     d.t.px + std::size_t(yy) * std::size_t(d.t.width) + b, fixed_colour);
            }
            continue;
        }
        blt_constant_inputs(d.t, x0, y0, x1, y1, code, p, spx, sw, so.x - r.left, so.y - r.top, bg, fg);
    }
    return TRUE;
}

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, DWORD rop)
{
    const unsigned code = (rop >> 16) & 0xFF;
    DrawCtx d;
    if (!draw_begin(dst, d)) return FALSE;
    DrawCtx s;
    const bool need_src = uses_source(code);
    if (need_src && (!src || !draw_begin(src, s) || !s.surface)) return FALSE;
    if (!d.surface) return TRUE;

    RECT r = device_rect(d, x, y, width, height);
    POINT so{0, 0};
    if (need_src) {
        so = s.devi(POINT{sx, sy});
        so.x = std::clamp(so.x, LONG(-536870912), LONG(536870912));
        so.y = std::clamp(so.y, LONG(-536870912), LONG(536870912));
    }
    // Clip to the destination and, for the source, to its bitmap.
    int x0 = std::max(r.left, d.t.clip.left), y0 = std::max(r.top, d.t.clip.top);
    int x1 = std::min(r.right, d.t.clip.right), y1 = std::min(r.bottom, d.t.clip.bottom);
    if (need_src) {
        x0 = std::max(x0, r.left + (0 - so.x));
        y0 = std::max(y0, r.top + (0 - so.y));
        x1 = std::min(x1, r.left + (s.surface->width - so.x));
        y1 = std::min(y1, r.top + (s.surface->height - so.y));
    }
    if (x0 >= x1 || y0 >= y1) return TRUE;

    PatternAt pat;
    if (uses_pattern(code)) pat.has = d.brush_paint(d.dc->st.brush, pat.p, R2_COPYPEN);

    const bool dst_mono = d.surface->mono();
    const std::size_t w = std::size_t(x1 - x0);
    const std::uint32_t fg = surface_colour(d.surface, d.dc->st.text_colour);
    const std::uint32_t bg = surface_colour(d.surface, d.dc->st.bk_colour);
    const bool src_mono = need_src && s.surface->mono();
    if (!g_general_only && !(pat.has && pat.p.hatched) &&
        (!need_src || (src_mono && !dst_mono && s.surface != d.surface))) {
        add_bounds(d.t, x0, y0, x1, y1);
        blt_constant_inputs(d.t, x0, y0, x1, y1, code, pat.has ? pat.p.colour : 0,
                            need_src ? s.surface->px.data() : nullptr, need_src ? s.surface->width : 0,
                            so.x - r.left, so.y - r.top, bg, fg);
        return TRUE;
    }
    std::vector<std::uint32_t> srow(w), copy;
    // Overlapping blits within one bitmap read from a copy of the source.
    const std::uint32_t* sbase = nullptr;
    int sw = 0;
    if (need_src) {
        sw = s.surface->width;
        sbase = s.surface->px.data();
        if (s.surface == d.surface) {
            copy.assign(s.surface->px.begin(), s.surface->px.end());
            sbase = copy.data();
        }
    }
    const std::uint32_t src_bk = need_src ? (s.dc->st.bk_colour & 0xFFFFFF) : 0;

    add_bounds(d.t, x0, y0, x0 + int(w), y1);
    for (int yy = y0; yy < y1; ++yy) {
        std::uint32_t* row = d.t.px + std::size_t(yy) * std::size_t(d.t.width);
        if (need_src) {
            const std::uint32_t* in =
                sbase + std::size_t(yy - r.top + so.y) * std::size_t(sw) + std::size_t(x0 - r.left + so.x);
            for (std::size_t i = 0; i < w; ++i) {
                std::uint32_t v = in[i];
                if (src_mono && !dst_mono) v = v ? bg : fg;
                else if (!src_mono && dst_mono) v = v == src_bk ? 0xFFFFFF : 0;
                srow[i] = v;
            }
        }
        if (code == 0xCC) {  // SRCCOPY
            std::copy(srow.begin(), srow.end(), row + x0);
            continue;
        }
        for (std::size_t i = 0; i < w; ++i) {
            int xx = x0 + int(i);
            row[xx] = apply_rop3(code, pat.at(xx, yy), need_src ? srow[i] : 0, row[xx]);
        }
    }
    return TRUE;
}

}  // namespace plat
