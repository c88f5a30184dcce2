// Work rasters for comparing shapes pixel by pixel: a 1-bit bitmap with a
// pixel size and a centre, objects of the design drawn into it, and the
// whole-bitmap operations a comparison needs (exclusive-or, quarter turns,
// the solid-block test). Other subsystems reach the raster engine here.
#include <cstdint>

#include "aperture/aperture.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/poly.h"
#include "poly/raster_records.h"

RasterBitmap* rst_work_new(std::int32_t pixel, std::int32_t width, std::int32_t height)
{
    RasterBitmap* b = nullptr;
    if (rst_bitmap_create(&b, pixel, width, height) != kRstOk)
        return nullptr;
    return b;
}

RasterBitmap* rst_work_clone(const RasterBitmap* model)
{
    RasterBitmap* b = nullptr;
    if (rst_bitmap_clone_empty(&b, model) != kRstOk)
        return nullptr;
    rst_copy(b, model);
    return b;
}

RasterBitmap* rst_work_turned(const RasterBitmap* src, int degrees)
{
    const bool quarter = degrees == 90 || degrees == 270;
    RasterBitmap* b = nullptr;
    if (rst_bitmap_alloc(&b, quarter ? src->height : src->width, quarter ? src->width : src->height, src->pixel) !=
        kRstOk)
        return nullptr;
    rst_rotate_into(b, src, degrees);
    rst_bitmap_centre(b, (src->minx + src->maxx) / 2, (src->miny + src->maxy) / 2);
    return b;
}

void rst_work_free(RasterBitmap** slot)
{
    rst_free_bitmap(slot);
}

void rst_work_clear(RasterBitmap* b)
{
    rst_clear_bitmap(b);
}

void rst_work_centre(RasterBitmap* b, std::int32_t x, std::int32_t y)
{
    rst_bitmap_centre(b, x, y);
}

int rst_work_draw_ref(AppState* state, RasterBitmap* b, ItemRef* ref)
{
    RasterStamp* cache = nullptr;
    int r = kRstOk;
    if (Item* it = ref_item(ref)) {
        // a design Item of negative width is drawn with its aperture
        Aperture* pen = it->width < 0 ? apt_table_get(state->apertures, it->aperture) : nullptr;
        if (it->width < 0 && !pen)
            return 1;
        r = rst_draw_item_one(state, b, &cache, it, 0, 0, 1, pen, true);
    } else if (PadNode* pad = ref_pad(ref)) {
        Aperture* a = apt_table_get(state->apertures, pad->dcode);
        if (a)
            r = rst_flash(state, b, &cache, pad->x, pad->y, a, 1);
    }
    rst_free_stamps(&cache);
    return r == kRstOk ? 1 : 0;
}

int rst_work_draw_aperture(AppState* state, RasterBitmap* b, Aperture* aperture, std::int32_t x, std::int32_t y)
{
    RasterStamp* cache = nullptr;
    const int r = rst_flash(state, b, &cache, x, y, aperture, 1);
    rst_free_stamps(&cache);
    return r == kRstOk ? 1 : 0;
}

int rst_work_xor(RasterBitmap* a, const RasterBitmap* b)
{
    return rst_xor(a, b) == 0 ? 1 : 0;
}

int rst_work_and(RasterBitmap* a, const RasterBitmap* b)
{
    return rst_and(a, b) == 0 ? 1 : 0;
}

int rst_work_copy(RasterBitmap* dst, const RasterBitmap* src)
{
    return rst_copy(dst, src) == 0 ? 1 : 0;
}

int rst_work_has_block(const RasterBitmap* b, int w, int h)
{
    DbPoint at{};
    return rst_find_block_all(b, w, h, &at) ? 1 : 0;
}

long rst_work_count(const RasterBitmap* b)
{
    return rst_count(b);
}

int rst_work_columns(const RasterBitmap* b)
{
    return b->width;
}

int rst_work_rows(const RasterBitmap* b)
{
    return b->height;
}

std::int32_t rst_work_pixel(const RasterBitmap* b)
{
    return b->pixel;
}

int rst_work_get(const RasterBitmap* b, int x, int y)
{
    return rst_pixel_test(const_cast<RasterBitmap*>(b), x, y);
}

void rst_work_put(RasterBitmap* b, int x, int y, int on)
{
    rst_pixel_put(b, x, y, on ? 1 : 0);
}

DbPoint rst_work_point(const RasterBitmap* b, int x, int y)
{
    return DbPoint{std::int32_t(std::int64_t(b->minx) + std::int64_t(x) * b->pixel),
                   std::int32_t(std::int64_t(b->miny) + std::int64_t(y) * b->pixel)};
}

int rst_work_draw_item(AppState* state, RasterBitmap* b, Item* item)
{
    RasterStamp* cache = nullptr;
    Aperture* pen = item->width < 0 ? apt_table_get(state->apertures, item->aperture) : nullptr;
    if (item->width < 0 && !pen)
        return 1;
    const int r = rst_draw_item_one(state, b, &cache, item, 0, 0, 1, pen, true);
    rst_free_stamps(&cache);
    return r == kRstOk ? 1 : 0;
}

RasterBitmap* rst_work_mirrored(const RasterBitmap* src, int left_right)
{
    RasterBitmap* b = nullptr;
    if (rst_bitmap_clone_empty(&b, src) != kRstOk)
        return nullptr;
    for (int y = 0; y < src->height; ++y)
        for (int x = 0; x < src->width; ++x)
            if (rst_pixel_test(const_cast<RasterBitmap*>(src), x, y))
                rst_pixel_put(b, left_right ? src->width - 1 - x : x, left_right ? y : src->height - 1 - y, 1);
    return b;
}
