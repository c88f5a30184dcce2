// Stamps of shapes without a closed-form builder: the shape's outline
// geometry (or the Target's four temporary apertures) is drawn into a work
// bitmap and its rows become the stamp's spans. Stamps under 50 pixels each
// way are drawn into a bitmap about nine times finer and reduced, so that a
// pixel is dark when more than half of its area is.
#include <algorithm>
#include <cstdint>

#include "aperture/aperture.h"
#include "frame/frame.h"
#include "model/model.h"
#include "poly/poly.h"
#include "poly/raster_records.h"

namespace {

constexpr int kRofFineBelow = 50;  // stamps smaller than this each way are supersampled
constexpr int kRofFine = 9;        // fine pixels to a work pixel each way

// The work bitmaps of one stamp. The feature-shrink switch is held off while
// they exist: the shape's sizes are already shrunk, and making a bitmap
// would otherwise end the mode for every later stamp of the run.
struct RofWork {
    RasterBitmap* work = nullptr;
    RasterBitmap* fine = nullptr;
    bool shrink = false;
    std::int32_t amount = 0;

    RofWork() : shrink(rst_shrink_active() != 0), amount(rst_shrink_amount()) {}
    ~RofWork()
    {
        rst_free_bitmap(&fine);
        rst_free_bitmap(&work);
        if (shrink)
            rst_shrink_on(amount);
        else
            rst_shrink_off();
    }
    RasterBitmap* target() { return fine ? fine : work; }
};

int rof_make(const RasterStamp* s, RofWork& w, std::int32_t cx, std::int32_t cy)
{
    const std::int64_t p = s->pixel;
    const std::int64_t ww = std::int64_t(s->pixel_width) * p, wh = std::int64_t(s->pixel_height) * p;
    if (ww > INT32_MAX || wh > INT32_MAX)
        return kRstNoMemory;
    if (rst_bitmap_create(&w.work, std::int32_t(p), std::int32_t(ww), std::int32_t(wh)) != kRstOk)
        return kRstNoMemory;
    rst_bitmap_centre(w.work, cx, cy);
    if (s->pixel_width < kRofFineBelow && s->pixel_height < kRofFineBelow) {
        const std::int32_t fp = std::int32_t((p + kRofFine - 1) / kRofFine);
        if (rst_bitmap_create(&w.fine, fp, std::int32_t(w.work->width * p), std::int32_t(w.work->height * p)) !=
            kRstOk)
            return kRstNoMemory;
        rst_bitmap_centre(w.fine, cx, cy);
    }
    return kRstOk;
}

// each work pixel is set when more than half of its 9 x 9 fine pixels are
// (cut at the fine bitmap's edge, still out of 81)
void rof_reduce(RasterBitmap* work, const RasterBitmap* fine)
{
    const int half = kRofFine * kRofFine / 2;  // 40: a count of 41 is more than half
    for (int y = 0; y < work->height; ++y)
        for (int x = 0; x < work->width; ++x) {
            int count = 0;
            for (int fy = y * kRofFine; fy < std::min((y + 1) * kRofFine, fine->height); ++fy)
                for (int fx = x * kRofFine; fx < std::min((x + 1) * kRofFine, fine->width); ++fx)
                    count += rst_pixel_test(const_cast<RasterBitmap*>(fine), fx, fy);
            rst_pixel_put(work, x, y, count > half ? 1 : -1);
        }
}

// the work rows 0 .. pixel height - 1 as the stamp's spans; 2 on failure
// with the stamp's rows emptied
int rof_finish(RasterStamp* s, RofWork& w)
{
    if (w.fine)
        rof_reduce(w.work, w.fine);
    if (!s->rows)
        return kRstOk;
    for (int i = 0; i < s->pixel_height && i < w.work->height; ++i)
        if (!rst_row_to_spans(&s->rows[i], w.work->rows[i], w.work->width)) {
            rst_stamp_clear_rows(s);
            return kRstNoMemory;
        }
    return kRstOk;
}

std::int32_t rof_mid(std::int32_t lo, std::int32_t hi) { return std::int32_t((std::int64_t(lo) + 1 + hi) / 2); }

}  // namespace

int rst_outline_fill(AppState* state, RasterStamp* s, ListHead* items, const Box* extents)
{
    if (!s || !extents)
        return kRstNoMemory;
    RofWork w;
    rst_shrink_off();
    if (rof_make(s, w, rof_mid(extents->minx, extents->maxx), rof_mid(extents->miny, extents->maxy)) != kRstOk)
        return kRstNoMemory;
    RasterStamp* cache = nullptr;
    const int r = rst_draw_geometry(state, w.target(), &cache, 0, 0, items, 1);
    rst_free_stamps(&cache);
    if (r != kRstOk) {
        rst_stamp_clear_rows(s);
        return kRstNoMemory;
    }
    return rof_finish(s, w);
}

int rst_outline_fill_ring(RasterStamp* s, const DbPoint* ring, int count, const Box* extents)
{
    if (!s || !extents)
        return kRstNoMemory;
    RofWork w;
    rst_shrink_off();
    if (rof_make(s, w, rof_mid(extents->minx, extents->maxx), rof_mid(extents->miny, extents->maxy)) != kRstOk)
        return kRstNoMemory;
    ListHead* list = vtx_list_new();
    if (!list)
        return kRstNoMemory;
    for (int i = 0; i < count; ++i)
        vtx_append(list, ring[i].x, ring[i].y, 0);
    if (count > 0)
        vtx_append(list, ring[0].x, ring[0].y, 0);
    const int r = rst_scan_polygon(w.target(), list, nullptr, 0, 0, 1);
    vtx_list_free(list, 1);
    if (r != kRstOk) {
        rst_stamp_clear_rows(s);
        return kRstNoMemory;
    }
    return rof_finish(s, w);
}

int rst_target_fill(AppState* state, RasterStamp* s, std::int32_t w, double rotation)
{
    if (!s)
        return kRstNoMemory;
    RofWork work;
    rst_shrink_off();
    if (rof_make(s, work, 0, 0) != kRstOk)
        return kRstNoMemory;
    TempApertureList* temps = rst_temp_apertures(state);
    struct Flash {
        Aperture* aperture;
        int polarity;
    };
    const Flash flashes[] = {
        {apt_temp_round(temps, (w / 4) * 2), 1},
        {apt_temp_round(temps, (w / 6) * 2), -1},
        {apt_temp_oblong(temps, w, w / 12, rotation), 1},
        {apt_temp_oblong(temps, w, w / 12, rotation + 90.0), 1},
    };
    RasterStamp* cache = nullptr;
    int r = kRstOk;
    for (const Flash& f : flashes)
        if (!f.aperture || rst_flash(state, work.target(), &cache, 0, 0, f.aperture, f.polarity) != kRstOk) {
            r = kRstNoMemory;
            break;
        }
    rst_free_stamps(&cache);
    if (r != kRstOk) {
        rst_stamp_clear_rows(s);
        return kRstNoMemory;
    }
    return rof_finish(s, work);
}
