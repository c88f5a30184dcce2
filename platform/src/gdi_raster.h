// The software rasteriser: spans, lines, polygons and region shapes drawn into
// a 32-bit-per-pixel buffer through a binary raster operation, limited to a
// clip rectangle. Coordinates here are device pixels; a pixel is sampled at
// its integer coordinate, spans include their left end and exclude the right.
#pragma once

#include "plat/gdi.h"

#include <cstdint>
#include <vector>

namespace plat::detail {

struct Target {
    std::uint32_t* px = nullptr;
    int width = 0;   // pixels per row
    RECT clip;       // within 0..width, 0..height; exclusive right and bottom
    bool mono = false;
    RECT* bounds = nullptr;  // when set, grown by every pixel written (SetBoundsRect)
    bool empty() const { return clip.left >= clip.right || clip.top >= clip.bottom; }
};

// What a span writes: a solid colour, or a hatch (hatch pixels in `colour`,
// the others in `bk` when `opaque`), through the binary raster operation.
struct Paint {
    int rop2 = R2_COPYPEN;
    std::uint32_t colour = 0;
    bool hatched = false;
    int hatch = 0;
    std::uint32_t bk = 0xFFFFFF;
    bool opaque = true;
    int org_x = 0, org_y = 0;  // brush origin
};

// Line pattern of a cosmetic pen: the gaps are drawn in `bk` when `opaque`.
struct LineStyle {
    UINT style = PS_SOLID;
    int* pos = nullptr;  // running position in the pattern, kept across segments
    std::uint32_t bk = 0xFFFFFF;
    bool opaque = true;
};

struct PtD {
    double x = 0, y = 0;
};
using Ring = std::vector<PtD>;

inline std::uint32_t apply_rop2(int rop, std::uint32_t p, std::uint32_t d)
{
    // The code less one is the truth table over (pen, destination) bits:
    // bit 3 for P=1 D=1, bit 2 for P=1 D=0, bit 1 for P=0 D=1, bit 0 for P=0 D=0.
    unsigned t = unsigned(rop - 1) & 0xF;
    std::uint32_t r = 0;
    if (t & 1) r |= ~p & ~d;
    if (t & 2) r |= ~p & d;
    if (t & 4) r |= p & ~d;
    if (t & 8) r |= p & d;
    return r & 0xFFFFFF;
}

// Ternary operation: `code` is bits 16..23 of the raster operation, the truth
// table indexed by pattern * 4 + source * 2 + destination.
inline std::uint32_t apply_rop3(unsigned code, std::uint32_t p, std::uint32_t s, std::uint32_t d)
{
    std::uint32_t r = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (!(code & (1u << i))) continue;
        std::uint32_t term = (i & 4) ? p : ~p;
        term &= (i & 2) ? s : ~s;
        term &= (i & 1) ? d : ~d;
        r |= term;
    }
    return r & 0xFFFFFF;
}

// Grows the target's bounds, when it keeps them, by the pixels [x0, x1) x [y0, y1).
inline void add_bounds(const Target& t, int x0, int y0, int x1, int y1)
{
    if (!t.bounds || x0 >= x1 || y0 >= y1) return;
    RECT& b = *t.bounds;
    if (b.left >= b.right || b.top >= b.bottom) {
        b = RECT{x0, y0, x1, y1};
        return;
    }
    if (x0 < b.left) b.left = x0;
    if (y0 < b.top) b.top = y0;
    if (x1 > b.right) b.right = x1;
    if (y1 > b.bottom) b.bottom = y1;
}

bool hatch_bit(int hatch, int x, int y);

void fill_span(const Target& t, int y, int x0, int x1, const Paint& p);
void fill_rect(const Target& t, RECT r, const Paint& p);
void plot(const Target& t, int x, int y, std::uint32_t colour, int rop2);

// Bresenham line from (x0, y0) to (x1, y1); the last pixel only when asked.
// A solid pen's pixels are found without a per-pixel clip test; a pattern's
// go one by one.
void draw_line(const Target& t, int x0, int y0, int x1, int y1, bool last, const Paint& pen,
               LineStyle* style);
// With `on`, every line takes the per-pixel path (tests compare the two);
// returns the old setting.
bool line_general_only(bool on);

// Scan-line fill of rings under ALTERNATE or WINDING.
void fill_polygon(const Target& t, const std::vector<Ring>& rings, int fill_mode, const Paint& p);

// A glyph's rings filled under WINDING with dropout control: a stroke
// thinner than a pixel that falls between pixel centres still gets the
// pixel nearest its middle, across rows and across columns.
void fill_glyph(const Target& t, const std::vector<Ring>& rings, const Paint& p);

// A wide pen's stroke: round caps and round joins, filled as one region.
void stroke_wide(const Target& t, const Ring& path, bool closed, double width, const Paint& p);

// Rows of a rounded box (an ellipse when the radii are half the box):
// pixel bounds l..r, t..b inclusive, corner radii rx, ry.
struct RoundBox {
    double l, t, r, b, rx, ry;
    // Inclusive span of row y; false when the row is outside.
    bool span(int y, int& x0, int& x1) const;
};
// Fills the region's interior with `fill` and its one-pixel boundary with
// `edge` (either may be null).
void draw_round_box(const Target& t, const RoundBox& box, const Paint* fill, const Paint* edge);

// Points along an ellipse (centre, radii) from angle a0 to a1 (radians,
// counter-clockwise on the screen), at most `max_err` pixels off the curve.
Ring ellipse_path(double cx, double cy, double rx, double ry, double a0, double a1, double max_err);

}  // namespace plat::detail
