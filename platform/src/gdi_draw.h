// Shared set-up of the drawing functions: the DC, its surface and clip as a
// rasteriser target, the mapping, and the pen and brush as paints.
#pragma once

#include "gdi_internal.h"
#include "gdi_raster.h"

namespace plat::detail {

struct DrawCtx {
    Dc* dc = nullptr;
    Bitmap* surface = nullptr;
    Target t;
    Mapping m;
    // Extents of 1 to 1 (MM_TEXT): a device point is the logical point moved
    // by `shift_x`, `shift_y`, held in 32 bits, with no rounding to do.
    bool unit = false;
    std::int64_t shift_x = 0, shift_y = 0;

    PtD dev(POINT p) const;    // logical point to device, rounded to pixels
    POINT devi(POINT p) const  // the same as integers
    {
        if (unit) {
            const std::int64_t x = p.x + shift_x, y = p.y + shift_y;
            if (x >= -2147483647 && x <= 2147483647 && y >= -2147483647 && y <= 2147483647)
                return POINT{int(x), int(y)};
            return POINT{unit_clamp(x), unit_clamp(y)};
        }
        return POINT{round_half_away(m.dev_x(p.x)), round_half_away(m.dev_y(p.y))};
    }
    static int unit_clamp(std::int64_t v) { return int(v < -2147483647 ? -2147483647 : v > 2147483647 ? 2147483647 : v); }
    bool pen_visible() const;
    double pen_width() const;  // device pixels; 1 for a cosmetic pen
    bool wide() const { return pen_width() > 1.5; }
    Paint pen_paint() const;
    LineStyle line_style();
    // The brush as a paint; false for the null brush.
    bool brush_paint(const Brush* b, Paint& out, int rop2) const;
    bool brush_paint(Paint& out) const { return brush_paint(dc->st.brush, out, dc->st.rop2); }
};

// False when the handle is not a DC; a DC without pixels gives an empty target.
bool draw_begin(HDC hdc, DrawCtx& ctx);

// The brush of a handle that may be a system colour index + 1.
const Brush* brush_or_syscolour(HBRUSH h);

}  // namespace plat::detail
