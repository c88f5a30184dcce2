// The bitmap macro commands: a window of the current layer written as a
// bitmap file, two bitmap files named for comparison, and their comparison
// pixel by pixel with a text report (.rpt) and a difference bitmap.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include "frame/file_cmds.h"
#include "frame/frame.h"
#include "model/model.h"
#include "poly/poly.h"
#include "poly/raster_records.h"

namespace {

constexpr int kRbcName = 264;  // a file name with its extension, and its NUL

constexpr const char* kRbcWriteBad = "Write bitmap parameters are not correct.";
constexpr const char* kRbcSetBad = "Bitmap file name missing or file does not exist";
constexpr const char* kRbcCompareBad = "Bitmap compare parameters are not correct or directory does not exist.";
constexpr const char* kRbcFileProblem = "Compare bitmaps file problem";

// the two files named for the next comparison
char g_rbc_first[kRbcName];
char g_rbc_second[kRbcName];

bool rbc_given(const char* name) { return name && *name; }

// name + extension into out; false when it does not fit the buffer
bool rbc_with_extension(char* out, const char* name, const char* ext)
{
    if (std::strlen(name) + std::strlen(ext) > std::size_t(kRbcName - 1))
        return false;
    str_copy_n(out, name, kRbcName);
    str_append_n(out, ext, kRbcName);
    return true;
}

// Names the file of one compare buffer; the two set-bitmap commands differ
// only in their buffer.
int rst_set_bitmap_cmd(AppState* state, char* buffer, const char* name)
{
    // a name too long for the buffer is not taken: cut, it would be another file
    if (rbc_given(name) && std::strlen(name) > std::size_t(kRbcName - 1)) {
        buffer[0] = '\0';
        ui_message_box(state, kRbcSetBad, "Set Bitmap");
        return 0;
    }
    str_copy_n(buffer, name ? name : "", kRbcName);
    std::FILE* f = rbc_given(name) ? std::fopen(buffer, "rb") : nullptr;
    if (!f) {
        ui_message_box(state, kRbcSetBad, "Set Bitmap");
        return 0;
    }
    std::fclose(f);
    return 1;
}

double rbc_unit(AppState* state, const RasterBitmap* b, int pixel, bool x)
{
    const std::int64_t v = (x ? std::int64_t(b->minx) : std::int64_t(b->miny)) + std::int64_t(pixel) * b->pixel;
    return unit_from_db_cur(state, std::int32_t(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v));
}

}  // namespace

int rst_write_bitmap_cmd(AppState* state, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                         std::int32_t pixel, const char* name)
{
    ui_status_message(state, "Writing Bitmap");
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    // a pixel below one unit has no size to divide by
    char file[kRbcName];
    if (!rbc_given(name) || std::strchr(name, '.') || pixel < 1 || !rbc_with_extension(file, name, ".bmp")) {
        ui_message_box(state, kRbcWriteBad, "Bitmap");
        return 0;
    }
    std::FILE* probe = std::fopen(file, "wb");
    if (!probe) {
        ui_message_box(state, kRbcWriteBad, "Bitmap");
        return 0;
    }
    LayerRec* layer = lyr_current_id(state);
    const std::int64_t w = std::int64_t(x2) - x1, h = std::int64_t(y2) - y1;
    RasterBitmap* b = nullptr;
    if (layer && w <= INT32_MAX && h <= INT32_MAX &&
        rst_bitmap_create(&b, pixel, std::int32_t(w), std::int32_t(h)) == kRstOk) {
        rst_bitmap_centre(b, std::int32_t((std::int64_t(x1) + x2) / 2), std::int32_t((std::int64_t(y1) + y2) / 2));
        RasterPoly* prescan = nullptr;
        long count = 0;
        RasterStamp* cache = nullptr;
        if (rst_poly_prescan(state, layer, pixel, &prescan, &count) == kRstOk &&
            rst_render_layer(state, b, &cache, prescan, layer)) {
            rst_bmp_write(b, file, 0);
        }
        rst_free_stamps(&cache);
        rst_prescan_free(&prescan);
        rst_free_bitmap(&b);
    }
    std::fclose(probe);
    return 1;
}

int rst_set_bitmap1_cmd(AppState* state, const char* name) { return rst_set_bitmap_cmd(state, g_rbc_first, name); }

int rst_set_bitmap2_cmd(AppState* state, const char* name) { return rst_set_bitmap_cmd(state, g_rbc_second, name); }

int rst_compare_bitmaps_cmd(AppState* state, int n, int report, int difference, const char* name)
{
    char rpt_name[kRbcName] = "", bmp_name[kRbcName] = "";
    bool files = false;
    if ((report || difference) && rbc_given(name) && !std::strchr(name, '.')) {
        if (!rbc_with_extension(rpt_name, name, ".rpt") || !rbc_with_extension(bmp_name, name, ".bmp")) {
            ui_message_box(state, kRbcCompareBad, "Bitmap");
            return 0;
        }
        files = true;
    }
    std::FILE* rpt = nullptr;
    if (files && difference) {
        std::FILE* f = std::fopen(bmp_name, "w");
        if (!f) {
            ui_message_box(state, kRbcCompareBad, "Bitmap");
            return 0;
        }
        std::fclose(f);
    }
    if (files && report) {
        rpt = std::fopen(rpt_name, "w");
        if (!rpt) {
            ui_message_box(state, kRbcCompareBad, "Bitmap");
            return 0;
        }
    }
    ui_status_message(state, "Comparing Bitmaps");
    if (rpt)
        log_file_header(rpt, "Bitmap Comparison", state);
    RasterBitmap* first = rst_bmp_read(g_rbc_first);
    RasterBitmap* second = first ? rst_bmp_read(g_rbc_second) : nullptr;
    if (!first || !second) {
        ui_message_box(state, kRbcFileProblem, "Comparing Bitmaps");
        rst_free_bitmap(&first);
        rst_free_bitmap(&second);
        if (rpt)
            std::fclose(rpt);
        return 0;
    }
    if (rpt)
        std::fprintf(rpt, "Comparing %s with %s\n\n", g_rbc_first, g_rbc_second);
    const char* opening[4] = {"Comparing ", g_rbc_first, " with ", g_rbc_second};
    log_summary_entry(state, 4, opening);

    bool failed = false;
    if (rst_xor(first, second) != 0) {
        failed = true;  // sizes differ: the second stays as read
    } else {
        rst_xor(second, second);  // cleared: it collects the regions found
        const int side = n < 1 ? 1 : n;
        DbPoint at{};
        while (rst_find_block_all(first, side, side, &at)) {
            failed = true;
            DbPoint lo{}, hi{};
            if (!rst_region_move(first, second, at.x, at.y, &lo, &hi))
                break;  // no memory for the fill: what was found is reported
            if (rpt)
                std::fprintf(rpt, "' Compare failed at ( %7.3f : %7.3f )  ( %7.3f : %7.3f )\n",
                             rbc_unit(state, first, lo.x, true), rbc_unit(state, first, lo.y, false),
                             rbc_unit(state, first, hi.x, true), rbc_unit(state, first, hi.y, false));
        }
    }
    const char* result = failed ? "FAILED" : "PASSED";
    if (rpt)
        std::fprintf(rpt, "\n' Compare %s\n", result);
    const char* closing[2] = {"Compare ", result};
    log_summary_entry(state, 2, closing);
    if (files && difference && failed)
        rst_bmp_write(second, bmp_name, 1);
    rst_free_bitmap(&first);
    rst_free_bitmap(&second);
    g_rbc_first[0] = '\0';
    g_rbc_second[0] = '\0';
    if (rpt)
        std::fclose(rpt);
    return 1;
}
