// The data directory of one inspected layer, written whole or removed: the
// scan areas' frame bitmaps and data files, the parameter file and the size
// marker; the output state, data file names and the directory helpers.
#include "inspect/aoi_output.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "inspect/aoi_datafiles.h"
#include "inspect/aoi_frames.h"
#include "inspect/aoi_inf.h"
#include "inspect/aoi_log.h"
#include "inspect/aoi_records.h"
#include "inspect/aoi_settings.h"
#include "model/model.h"

namespace {

AoiOutputState g_aoi_output;

constexpr int kAoiPathMax = 260;     // characters of a composed path

// a + "/" + b into out (kPathSize bytes); 0 when it would pass 260 characters
int aoi_join(char* out, const char* a, const char* b)
{
    const int n = std::snprintf(out, kPathSize, "%s/%s", a, b);
    return n >= 0 && n <= kAoiPathMax;
}

// the layer's output failed: the log line, the arrow cursor, 0
int aoi_output_failed(int n, const char* aoi_set)
{
    aoi_log_output_failed(aoi_job(), n, aoi_set);
    ui_cursor_arrow();
    return 0;
}

}  // namespace

AoiOutputState* aoi_output_state()
{
    return &g_aoi_output;
}

void aoi_name_add_number(char* name, int number)
{
    if (!name || number < 1 || number > 99)
        return;
    const std::size_t n = std::strlen(name);
    std::snprintf(name + n, kAoiText - n, "%02d", number);
}

void aoi_name_add_kind(char* name, int kind)
{
    static const char* const kExt[] = {".BMR", ".DAT", ".SIZ"};
    if (!name || kind < 0 || kind > 2)
        return;
    const std::size_t n = std::strlen(name);
    std::snprintf(name + n, kAoiText - n, "%s", kExt[kind]);
}

std::FILE* aoi_open_data_file(const char* name, int binary)
{
    if (!name)
        return nullptr;
    char path[kPathSize + 8];
    const int n = std::snprintf(path, sizeof path, "%s/%s", g_aoi_output.set_dir, name);
    if (n < 0 || n > kAoiPathMax)
        return nullptr;
    // text files are written byte for byte too: their writers end the lines
    // with CR LF, as the machine's side reads them
    (void)binary;
    return std::fopen(path, "wb");
}

int aoi_dir_ensure(const char* path)
{
    if (!path || !*path)
        return 0;
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        return 1;
    return std::filesystem::create_directory(path, ec) ? 1 : 0;
}

void aoi_dir_clear(const char* path, int remove)
{
    if (!path || !*path)
        return;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(path, ec))
        if (!entry.is_directory(ec) || entry.is_symlink(ec))
            std::filesystem::remove(entry.path(), ec);
    if (remove)
        std::filesystem::remove(path, ec);  // only when empty
}

int aoi_dir_name_ok(const char* name)
{
    if (!name || !*name || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
        return 0;
    for (const char* p = name; *p; ++p)
        if (*p == '/' || *p == '\\' || *p == ':' || static_cast<unsigned char>(*p) < 0x20 || *p == 0x7F)
            return 0;
    return 1;
}

int aoi_write_shape(AoiScanArea* area)
{
    AoiOutputState* out = aoi_output_state();
    out->sample_a = out->sample_b = nullptr;
    if (!area || !area->frames)
        return 0;
    AOI_FOR_EACH(const AoiZone, zone, area->zones)
        AOI_FOR_EACH(AoiFrame, frame, area->frames)
            if (geo_box_containment(&frame->rect, &zone->rect) == 1)
                frame->skip = 1;
    if (!aoi_scan_area_rasterize(area->frames))
        return 0;
    if (!aoi_write_drill(area) || !aoi_write_skip(area) || !aoi_write_mask(area) || !aoi_write_step(area))
        return 0;
    const AoiFrame* a = out->sample_a;
    const AoiFrame* b = out->sample_b;
    area->sample1_col = a ? a->col : 0;
    area->sample1_row = a ? a->row : 0;
    area->sample1_seq = a ? a->seq : 0;
    area->sample2_col = b ? b->col : 0;
    area->sample2_row = b ? b->row : 0;
    area->sample2_seq = b ? b->seq : 0;
    return 1;
}

int aoi_output_layer(AoiLayer* layer, AppState* app, const char* job_name, int n, const char* aoi_set,
                     char* relative)
{
    ui_cursor_wait();
    AoiOutputState* out = &g_aoi_output;
    char root[kPathSize];
    aoi_set_output_dir(root);
    path_strip_slash(root);
    out->app = app;
    // the job name and the AOI set become folders that are emptied and may
    // be removed: each must name exactly one folder
    if (!aoi_dir_name_ok(job_name) || !aoi_dir_name_ok(aoi_set))
        return aoi_output_failed(n, aoi_set);
    char number[16];
    std::snprintf(number, sizeof number, "%d", n);
    char job_dir[kPathSize], layer_dir[kPathSize];
    if (!aoi_join(job_dir, root, job_name) || !aoi_join(layer_dir, job_dir, number) ||
        !aoi_join(out->set_dir, layer_dir, aoi_set))
        return aoi_output_failed(n, aoi_set);
    if (app)
        ui_status_message(app, "Inspecting layer...");
    if (!aoi_dir_ensure(job_dir) || !aoi_dir_ensure(layer_dir) || !aoi_dir_ensure(out->set_dir))
        return aoi_output_failed(n, aoi_set);
    if (relative)
        std::snprintf(relative, kPathSize, "%s\\%d\\%s", job_name, n, aoi_set);
    if (!layer || !layer->scan_areas)
        return aoi_output_failed(n, aoi_set);
    out->bytes_written = 0;
    out->layer = layer;
    out->polarity = layer->polarity;
    aoi_dir_clear(out->set_dir, 0);

    int ok = 1;
    AOI_FOR_EACH(AoiScanArea, area, layer->scan_areas)
        if (!(ok = aoi_write_shape(area)))
            break;
    ok = ok && aoi_write_inf(layer, job_name) && aoi_write_size();
    if (!ok) {
        aoi_dir_clear(out->set_dir, 1);
        std::error_code ec;
        std::filesystem::remove(layer_dir, ec);  // only when no other AOI set is left
        return aoi_output_failed(n, aoi_set);
    }
    ui_cursor_arrow();
    return 1;
}
