// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "poly/poly.h"
#include "model/model.h"

#include "plat/standin.h"
#include "frame/frame.h"
#include "design/design.h"

int pnl_find_step_highlight_draw(AppState*) { STANDIN(); return 0; }
int mc_compare_bitmaps(AppState*, int, int, int, const char*)
{
    STANDIN();
    return 0;
}
int mc_set_bitmap1_forcompare(AppState*, const char*) { STANDIN(); return 0; }
int mc_set_bitmap2_forcompare(AppState*, const char*) { STANDIN(); return 0; }
int mc_write_bitmap(AppState*, int, int, int, int, int, const char*)
{
    STANDIN();
    return 0;
}

int rst_comp_enabled() { STANDIN(); return 0; }
std::int32_t rst_comp_shrink(std::int32_t) { STANDIN(); return 0; }
std::int32_t rst_comp_grow(std::int32_t) { STANDIN(); return 0; }
RasterStamp* rst_stamp_new(RasterCtx*, Aperture*, std::int32_t, std::int32_t, int, int) { STANDIN(); return nullptr; }
int rst_stamp_tiny(RasterStamp*) { STANDIN(); return 1; }
int rst_stamp_rows(RasterStamp*) { STANDIN(); return 0; }
int rst_stamp_cols(RasterStamp*) { STANDIN(); return 0; }
void rst_stamp_free(RasterStamp**) { STANDIN(); }
int rst_stamp_fill_disc(RasterStamp*, int) { STANDIN(); return 2; }
int rst_stamp_fill_all(RasterStamp*, int, int, int, int) { STANDIN(); return 1; }
int rst_stamp_fill_items(RasterCtx*, RasterStamp*, ListHead*, const Box*, int) { STANDIN(); return 1; }
int rst_stamp_fill_oblong(RasterStamp*, int) { STANDIN(); return 1; }
int rst_stamp_fill_octagon(RasterStamp*, int) { STANDIN(); return 1; }
int rst_stamp_fill_diamond(RasterStamp*, int) { STANDIN(); return 1; }
int rst_stamp_fill_ring(RasterStamp*, std::int32_t, std::int32_t, int) { STANDIN(); return 1; }
int rst_stamp_fill_target(RasterStamp*, std::int32_t, double, int) { STANDIN(); return 1; }

int pnl_refresh_model(AppState*) { STANDIN(); return 0; }
