// Data files of one scan area in the layer's data directory: the frames the
// machine may skip, the exclusion zones, the step-and-repeat offsets, and
// the size marker of the layer's bitmaps.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/frame.h"
#include "inspect/aoi_datafiles.h"
#include "inspect/aoi_ini.h"
#include "inspect/aoi_output.h"
#include "inspect/aoi_records.h"
#include "inspect/aoi_tile.h"
#include "model/model.h"
#include "nc/nc.h"

namespace {

void aoi_data_name(char* name, const char* base, int number, int kind)
{
    str_copy_n(name, base, kAoiText);
    aoi_name_add_number(name, number);
    aoi_name_add_kind(name, kind);
}

// set_dir/name removed
void aoi_data_remove(const char* name)
{
    char path[kPathSize + 8];
    const int n = std::snprintf(path, sizeof path, "%s/%s", aoi_output_state()->set_dir, name);
    if (n < 0 || std::size_t(n) >= sizeof path)
        return;  // a cut path would name another file
    std::remove(path);
}

// a point along the machine axes from the area's origin, in mils
float aoi_data_mils(const AoiScanArea* area, std::int32_t x, std::int32_t y, int axis)
{
    std::int32_t d[2];
    aoi_machine_offset(aoi_output_state()->layer, area->origin[0], area->origin[1], x, y, d);
    return static_cast<float>(unit_from_db(d[axis], 0));
}

bool aoi_put16(std::FILE* f, int value)
{
    return std::fputc(value & 0xFF, f) != EOF && std::fputc((value >> 8) & 0xFF, f) != EOF;
}

}  // namespace

int aoi_write_drill(const AoiScanArea* area)
{
    const AoiOutputState* out = aoi_output_state();
    if (!out->layer || !out->app)
        return 1;
    LayerRec* nc = lyr_find_by_name(out->app->current_list, out->layer->nc_layer);
    if (!nc)
        return 1;
    char name[kAoiText];
    aoi_data_name(name, "DRILL", area->number, kAoiKindData);
    std::FILE* f = aoi_open_data_file(name, 0);
    if (!f)
        return 0;
    // the count goes over the start of this line once the holes are known
    bool ok = std::fputs("          \r\n", f) >= 0;
    int count = 0;
    for (NcPath* path = nc_layer_first_path(nc); path && ok; path = nc_path_next(path)) {
        const int kind = nc_path_kind(path);
        if (kind != 2 && kind != 3)
            continue;
        const float size = static_cast<float>(unit_from_db(nc_path_tool_size(nc, path), 0));
        for (NcLoc* loc = nc_path_first_loc(path); loc && ok; loc = nc_loc_next(loc)) {
            const std::int64_t xy = nc_loc_xy(loc);
            const auto x = static_cast<std::int32_t>(static_cast<std::uint32_t>(xy & 0xFFFFFFFF));
            const auto y = static_cast<std::int32_t>(static_cast<std::uint32_t>(std::uint64_t(xy) >> 32));
            if (!geo_point_in_box(x, y, &area->rect))
                continue;
            ok = std::fprintf(f, "H %8.2f %8.2f %8.2f %s\r\n", aoi_data_mils(area, x, y, 0), aoi_data_mils(area, x, y, 1),
                              size, kind == 2 ? "P" : "N") > 0;
            ++count;
        }
    }
    if (ok && count)
        ok = std::fseek(f, 0, SEEK_SET) == 0 && std::fprintf(f, "%d", count) > 0;
    ok = std::fclose(f) == 0 && ok;
    if (ok && count == 0)
        aoi_data_remove(name);
    return ok ? 1 : 0;
}

int aoi_write_skip(AoiScanArea* area)
{
    char text[kAoiText], name[kAoiText];
    const int convention = aoi_ini_file_convention(text) ? std::atoi(text) : 2;
    if (convention == 2)
        aoi_data_name(name, "SKIP", area->number, kAoiKindData);
    else if (convention == 1)
        aoi_data_name(name, "SKIP", 0, kAoiKindData);
    else
        return 0;
    std::FILE* f = aoi_open_data_file(name, 1);
    if (!f)
        return 0;
    bool ok = aoi_put16(f, 0);
    int count = 0;
    AOI_FOR_EACH(AoiFrame, frame, area->frames)
        if (frame->skip) {
            frame->skip = 0;
            ok = ok && aoi_put16(f, frame->col) && aoi_put16(f, frame->row);
            ++count;
        }
    ok = ok && std::fseek(f, 0, SEEK_SET) == 0 && aoi_put16(f, count);
    ok = std::fclose(f) == 0 && ok;
    if (ok && count == 0)
        aoi_data_remove(name);
    return ok ? 1 : 0;
}

int aoi_write_mask(const AoiScanArea* area)
{
    if (!area->zones || !area->zones->first)
        return 1;
    char name[kAoiText];
    aoi_data_name(name, "MASK", area->number, kAoiKindData);
    std::FILE* f = aoi_open_data_file(name, 0);
    if (!f)
        return 0;
    bool ok = std::fprintf(f, "%d\r\n", area->zones->count) > 0;
    AOI_FOR_EACH(const AoiZone, zone, area->zones) {
        if (!ok)
            break;
        const Box& r = zone->rect;
        ok = std::fprintf(f, "%8.2f %8.2f %8.2f %8.2f\r\n", aoi_data_mils(area, r.minx, r.miny, 0),
                          aoi_data_mils(area, r.minx, r.miny, 1), aoi_data_mils(area, r.maxx, r.maxy, 0),
                          aoi_data_mils(area, r.maxx, r.maxy, 1)) > 0;
    }
    ok = std::fclose(f) == 0 && ok;
    return ok ? 1 : 0;
}

int aoi_write_step(const AoiScanArea* area)
{
    if (app_sr_count() < 1)
        return 1;
    char name[kAoiText];
    aoi_data_name(name, "STEP", area->number, kAoiKindData);
    std::FILE* f = aoi_open_data_file(name, 0);
    if (!f)
        return 0;
    // the number just below the first free one, as one byte
    const int n = (app_sr_free_id() - 1) & 0xFF;
    bool ok = true;
    std::int32_t point[2];
    for (SrOffset* o = app_sr_next_offset(n, point, nullptr); o && ok; o = app_sr_next_offset(n, point, o))
        ok = std::fprintf(f, "%10.2f %10.2f   0\r\n", unit_from_db(point[0], 0), unit_from_db(point[1], 0)) > 0;
    ok = std::fclose(f) == 0 && ok;
    return ok ? 1 : 0;
}

int aoi_write_size()
{
    char name[kAoiText];
    std::snprintf(name, sizeof name, "%d", aoi_output_state()->bytes_written / 1024);
    aoi_name_add_kind(name, kAoiKindSize);
    std::FILE* f = aoi_open_data_file(name, 0);
    if (!f)
        return 0;
    const bool ok = std::fputc(' ', f) != EOF;
    return std::fclose(f) == 0 && ok ? 1 : 0;
}
