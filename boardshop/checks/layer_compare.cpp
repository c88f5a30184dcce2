// Layer compare: two layers rasterised tile by tile at a pixel size of half
// the chosen accuracy and exclusive-or'ed; every difference region that
// holds a square of the error size is eroded so that only its parts larger
// than the error size survive, then grown back, and each piece left becomes
// an entry of error list 3 on the first layer, under the id of its {second
// layer, pixel size} compare run. The runs (`CompareRun`) are saved in the
// design file as "*LYR_COMPARE_ERROR".
#include "checks/checks.h"

#include <cstdio>
#include <cstring>

#include "design/design.h"
#include "display/display.h"
#include "fabrules/fabrules.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "frame/job_spans.h"
#include "model/records.h"
#include "plat/msgbox.h"
#include "poly/poly.h"
#include "tools/tools.h"

namespace {

constexpr int kLcList = 3;
constexpr std::int64_t kLcTilePixels = 2048; // the longest side of a tile
constexpr int kLcSquare = 2;                 // the erosion shape: a difference must hold a square
constexpr const char* kLcSection = "*LYR_COMPARE_ERROR";
constexpr const char* kLcRecord = "LYR_COMPARE_ERROR";
constexpr const char* kLcSectionEnd = "*LYR_COMPARE_ERROR_END";

LcmpSettings lc_settings{};
CompareRun* lc_runs = nullptr;
// 1 from the start of a compare until it marks a difference
int lc_same = 1;

bool lc_macro_running(AppState* app)
{
    return app->command && app->command->macro_running;
}

CompareRun* lc_push(std::int32_t id, std::int32_t layer, std::int32_t pixel)
{
    auto* r = static_cast<CompareRun*>(mem_alloc(sizeof(CompareRun)));
    if (!r)
        return nullptr;
    *r = CompareRun{lc_runs, id, layer, pixel};
    lc_runs = r;
    return r;
}

// The five bitmaps of one tile: the first layer (then the difference), the
// second layer, one difference region, that region eroded and one eroded
// piece grown back.
struct LcTile {
    RasterBitmap* diff = nullptr;
    RasterBitmap* second = nullptr;
    RasterBitmap* region = nullptr;
    RasterBitmap* eroded = nullptr;
    RasterBitmap* grown = nullptr;
};

void lc_tile_free(LcTile* t)
{
    for (RasterBitmap** b : {&t->diff, &t->second, &t->region, &t->eroded, &t->grown})
        rst_free_bitmap(b);
}

bool lc_tile_make(LcTile* t, std::int32_t pixel, std::int32_t width, std::int32_t height)
{
    if (rst_bitmap_create(&t->diff, pixel, width, height) != 0)
        return false;
    for (RasterBitmap** b : {&t->second, &t->region, &t->eroded, &t->grown})
        if (rst_bitmap_clone_empty(b, t->diff) != 0)
            return false;
    return true;
}

void lc_tile_centre(LcTile* t, std::int32_t x, std::int32_t y)
{
    for (RasterBitmap* b : {t->diff, t->second, t->region, t->eroded, t->grown})
        rst_bitmap_centre(b, x, y);
}

// What one compare works with.
struct LcJob {
    AppState* app;
    LayerRec* first;
    std::int32_t run_id;
    int error_pixels;
    RasterStamp* erosion;
    int count; // differences the list accepted
};

// One surviving piece (moved into the region bitmap): grown back, its box
// recorded on the first layer; the region bitmap is left clear.
void lc_record_piece(LcJob* job, LcTile* t, int x, int y)
{
    rst_grow_along_contour(t->grown, t->region, job->erosion);
    DbPoint lo{}, hi{};
    rst_region_take(t->region, x, y, &lo, &hi);
    int gx = 0, gy = 0;
    if (!rst_first_set_pixel(t->grown, &gx, &gy) || !rst_region_take(t->grown, gx, gy, &lo, &hi))
        return;
    const DbPoint low = rst_pixel_to_db(t->grown, lo.x, lo.y), high = rst_pixel_to_db(t->grown, hi.x, hi.y);
    const Box box{low.x, high.y, high.x, low.y};
    if (err_add_overlap(job->app, job->first, job->run_id, 0, 0, &box, 1) == 1)
        ++job->count;
    // a refused duplicate is a difference all the same
    draw_invert_box(job->app, box.minx, box.maxy, box.maxx, box.miny);
    lc_same = 0;
}

// Every difference of the tile that holds a square of the error size:
// moved out of the difference bitmap, eroded by the square, and each piece
// left recorded. False when memory ran out.
bool lc_tile_differences(LcJob* job, LcTile* t)
{
    DbPoint at{};
    while (rst_find_block_all(t->diff, job->error_pixels, job->error_pixels, &at)) {
        DbPoint lo{}, hi{};
        if (!rst_region_move(t->diff, t->region, at.x, at.y, &lo, &hi))
            return false;
        rst_shrink_along_contour(t->eroded, t->region, job->erosion);
        rst_region_take(t->region, at.x, at.y, &lo, &hi);
        // pieces are taken in row order, so the scan goes on where it stopped
        int x = 0, y = 0;
        while (rst_first_set_pixel(t->eroded, &x, &y)) {
            if (!rst_region_move(t->eroded, t->region, x, y, &lo, &hi))
                return false;
            lc_record_piece(job, t, x, y);
        }
    }
    return true;
}

} // namespace

LcmpSettings* lcmp_settings()
{
    return &lc_settings;
}

CompareRun* lcmp_first_run()
{
    return lc_runs;
}

int lcmp_result_flag()
{
    return lc_same;
}

void lcmp_reset_flag()
{
    lc_same = 1;
    lcmp_dialog_reset();
}

void lcmp_list_free()
{
    while (CompareRun* r = lc_runs) {
        lc_runs = r->next;
        mem_free(r, sizeof(CompareRun));
    }
}

std::int32_t lcmp_run_id(std::int32_t layer, std::int32_t pixel)
{
    std::int32_t largest = 0;
    for (CompareRun* r = lc_runs; r; r = r->next) {
        if (r->layer == layer && r->pixel == pixel)
            return r->id;
        if (r->id > largest)
            largest = r->id;
    }
    return lc_push(largest + 1, layer, pixel) ? largest + 1 : 0;
}

int compare_pair_layer(std::int32_t detail)
{
    int layer = -1;
    for (CompareRun* r = lc_runs; r; r = r->next)
        if (r->id == detail)
            layer = r->layer;
    return layer;
}

int mc_set_layercompareparms(int a1, int a2, int a3, int a4, int a5)
{
    lc_settings.layer1 = a1;
    lc_settings.layer2 = a2;
    lc_settings.pixel = a3 / 2;
    lc_settings.delete_old = a4;
    lc_settings.error_pixels = a5 == 1 ? 4 : a5 == 2 ? 8 : a5 == 3 ? 16 : 2;
    return 1;
}

int lcmp_compare(AppState* app, LayerRec* first, LayerRec* second, const Box* area, const char* title)
{
    const std::int32_t p = lc_settings.pixel;
    // below one unit a pixel has no size (an accuracy under 2 units)
    if (p < 1)
        return 0;
    const std::int64_t width = std::int64_t(area->maxx) - area->minx;
    const std::int64_t height = std::int64_t(area->maxy) - area->miny;
    const std::int64_t rows = height / (kLcTilePixels * p) + 1, cols = width / (kLcTilePixels * p) + 1;
    const std::int64_t tile_h = height / rows, tile_w = width / cols;
    LcTile tile;
    if (!lc_tile_make(&tile, p, std::int32_t(tile_w), std::int32_t(tile_h))) {
        lc_tile_free(&tile);
        return 0;
    }
    if (lc_settings.delete_old)
        err_clear_layer(app, first);
    LcJob job{app,
              first,
              lcmp_run_id(second->number, p),
              lc_settings.error_pixels < 1 ? 1 : lc_settings.error_pixels,
              nullptr,
              0};
    bool cancelled = !ui_progress(title, 0);
    RasterStampSet* first_set = nullptr;
    RasterStampSet* second_set = nullptr;
    bool ok = rst_stamps_build(app, first, p, &first_set, nullptr) == 0 &&
              rst_stamps_build(app, second, p, &second_set, nullptr) == 0;
    // Stamped along a contour, a square of k pixels clears every part of a
    // region that is at most k + 1 pixels across; k = error size - 1 keeps
    // exactly the parts larger than the error size ("> e x e").
    const int side = job.error_pixels > 1 ? job.error_pixels - 1 : 1;
    job.erosion = ok ? rst_stamp_for_size(app, tile.diff, side, kLcSquare) : nullptr;
    ok = ok && job.erosion;
    const std::int64_t tiles = rows * cols;
    for (std::int64_t done = 0; ok && done < tiles; ++done) {
        // at 0 percent only polled: a 0 would open a new meter once Cancel
        // has closed this one
        const int percent = int(done * 100 / tiles);
        cancelled = cancelled || !(percent > 0 ? ui_progress(nullptr, percent) : ui_progress_poll());
        if (cancelled)
            break; // what was found stays
        const std::int64_t row = done / cols, col = done % cols;
        lc_tile_centre(&tile, std::int32_t(area->minx + col * tile_w + tile_w / 2),
                       std::int32_t(area->miny + row * tile_h + tile_h / 2));
        ok = rst_layer_paint(app, tile.diff, first_set, first) &&
             rst_layer_paint(app, tile.second, second_set, second);
        if (ok) {
            rst_xor(tile.diff, tile.second);
            ok = lc_tile_differences(&job, &tile);
        }
    }
    rst_free_stamp(&job.erosion);
    rst_free_stamp_sets(&first_set);
    rst_free_stamp_sets(&second_set);
    lc_tile_free(&tile);
    ui_progress(nullptr, -1);
    ui_redraw_view(app);
    return job.count;
}

int lcmp_run(AppState* app, int window)
{
    LayerRec* first = lyr_find_existing(app->current_list, lc_settings.layer1);
    LayerRec* second = lyr_find_existing(app->current_list, lc_settings.layer2);
    if (!first || !second)
        return 0;
    lc_same = 1;
    // the differences belong in list 3 also when the macro command runs alone
    err_set_list(kLcList);
    Box area{};
    sel_box_empty(&area);
    sel_layer_extents(app, first, &area);
    sel_layer_extents(app, second, &area);
    if (window) {
        Box picked{};
        geo_box_from_corners(&picked, lc_settings.corner1.x, lc_settings.corner1.y, lc_settings.corner2.x,
                             lc_settings.corner2.y);
        geo_box_intersect(&area, &picked);
    }
    char first_label[64], second_label[64], title[192];
    lyr_label(first, first_label);
    lyr_label(second, second_label);
    std::snprintf(title, sizeof title, "Comparing layer %s to layer %s ...", first_label, second_label);
    // a window that misses both layers' data leaves nothing to compare
    const bool empty = area.minx > area.maxx || area.miny > area.maxy;
    const int count = empty ? 0 : lcmp_compare(app, first, second, &area, title);
    if (count > 0)
        lc_settings.found = 1;
    if (!lc_macro_running(app)) {
        char text[256];
        std::snprintf(text, sizeof text, "Found %d differences between layer %s and layer %s.", count,
                      first_label, second_label);
        ui_message_box_style(app, text, "Layer Compare", plat::MB_OK | plat::MB_ICONINFORMATION);
        ui_redraw_view(app);
    }
    return count;
}

int mc_layer_compare_layer(AppState* app)
{
    return lcmp_run(app, 0);
}

int mc_layer_compare_window(AppState* app)
{
    return lcmp_run(app, 1);
}

int lyrcmp_errors_write(std::FILE* f)
{
    if (!lc_runs)
        return 0;
    if (dsn_printf(f, "%s\n", kLcSection))
        return 1;
    for (CompareRun* r = lc_runs; r; r = r->next)
        if (dsn_printf(f, "%s %d %d %ld\n", kLcRecord, r->id, r->layer, long(r->pixel)))
            return 1;
    return dsn_printf(f, "%s\n", kLcSectionEnd);
}

int lyrcmp_errors_read(AppState*, std::FILE* f, int record_keyword)
{
    const char* record = dsn_keyword(record_keyword);
    if (!record)
        record = kLcRecord;
    char word[80];
    while (dsn_read_word(f, word, sizeof word)) {
        if (str_icompare(word, kLcSectionEnd) == 0)
            return 1;
        if (std::strcmp(word, record) != 0)
            continue;
        // a number that does not read is left for the word loop, so a cut
        // record line cannot swallow the end keyword
        std::int32_t n[3] = {};
        if (dsn_read_ints(f, n, 3) == 3)
            lc_push(n[0], n[1], n[2]);
    }
    return 1;
}

void layer_compare_job_spans(JobSpans* spans)
{
    job_span(spans, lc_runs, kJobMoved);
    job_span(spans, lc_same, kJobCopied);
    lcmp_dialog_job_spans(spans);
}
