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

    PtD dev(POINT p) const;    // logical point to device, rounded to pixels
    POINT devi(POINT p) const;  // the same as integers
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
