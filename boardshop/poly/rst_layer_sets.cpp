// Stamp sets for painting one layer into many bitmaps of one pixel size: the
// layer's solid polygons are scanned once and its apertures' stamps made as
// flashes meet them, then every bitmap (a tile of a larger area) is painted
// from the same set. Also a stamp of a size in pixels and the pixel-to-point
// mapping, for the region work of the layer compare.
#include "poly/poly.h"

#include <climits>
#include <cstdint>

#include "frame/frame.h"
#include "poly/raster_records.h"

struct RasterStampSet {
    RasterPoly* prescan; // the layer's solid polygons at the pixel size
    RasterStamp* cache;  // the stamps of its apertures, made on first use
    std::int32_t pixel;  // the pixel size both were made for
};

int rst_stamps_build(AppState* state, LayerRec* layer, std::int32_t pixel, RasterStampSet** out, long* count)
{
    *out = nullptr;
    if (count)
        *count = 0;
    auto* set = static_cast<RasterStampSet*>(mem_alloc(sizeof(RasterStampSet)));
    if (!set)
        return kRstNoMemory;
    *set = RasterStampSet{nullptr, nullptr, pixel};
    long scanned = 0;
    if (rst_poly_prescan(state, layer, pixel, &set->prescan, &scanned) != kRstOk) {
        rst_free_stamp_sets(&set);
        return kRstNoMemory;
    }
    if (count)
        *count = scanned;
    *out = set;
    return kRstOk;
}

void rst_free_stamp_sets(RasterStampSet** slot)
{
    if (!slot || !*slot)
        return;
    rst_free_stamps(&(*slot)->cache);
    rst_prescan_free(&(*slot)->prescan);
    mem_free(*slot, sizeof(RasterStampSet));
    *slot = nullptr;
}

int rst_layer_paint(AppState* state, RasterBitmap* b, RasterStampSet* set, LayerRec* layer)
{
    // stamps fit only the pixel size they were made for
    if (!set || !rst_bitmap_is_valid(b) || b->pixel != set->pixel)
        return 0;
    return rst_render_layer(state, b, &set->cache, set->prescan, layer);
}

RasterStamp* rst_stamp_for_size(AppState* state, const RasterBitmap* model, int pixels, int shape)
{
    if (!rst_bitmap_is_valid(model) || pixels < 1)
        return nullptr;
    return rst_stamp_temp(state, model, std::int32_t(std::int64_t(pixels) * model->pixel), shape);
}

DbPoint rst_pixel_to_db(const RasterBitmap* b, int x, int y)
{
    const std::int64_t px = std::int64_t(b->minx) + std::int64_t(x) * b->pixel;
    const std::int64_t py = std::int64_t(b->miny) + std::int64_t(y) * b->pixel;
    auto clamp = [](std::int64_t v) {
        return std::int32_t(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
    };
    return DbPoint{clamp(px), clamp(py)};
}
