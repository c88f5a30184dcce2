// The grid display's steps: the extent of the grid about the view, the row
// bitmap, copying it onto every row, and the dot-by-dot fallback.
#pragma once

#include <cstdint>

#include "display/draw/draw_ctx.h"

// first (x, y) top-left and last (x, y) bottom-right grid points, one step
// beyond the view's square on every side, and the spacings
void grid_extent(AppState* app, std::int32_t* first, std::int32_t* last, std::int32_t* dx, std::int32_t* dy);
plat::HBITMAP grid_row_bitmap(AppState* app, const ViewXform* t);
void grid_blit_rows(AppState* app, int kind, plat::HBITMAP bm, const ViewXform* t);
void grid_pixels(AppState* app, int kind, const ViewXform* t);
// grid_draw with the row bitmap allowed or not; 0 when the grid is too dense
int grid_draw_with(AppState* app, int kind, int use_bitblt);
