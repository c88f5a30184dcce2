// Tools made from the older tool lists: the drill and mill records of the
// design file's old tool sections and of tool-table files. A drill tool
// takes its display from the aperture its D-code named; a mill tool's feed
// becomes its plunge and retract feeds in database units per second.
#include <cmath>
#include <cstdint>

#include "aperture/aperture.h"
#include "frame/frame.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

namespace {

constexpr int kOtDrill = 3;
constexpr int kOtMill = 2;
constexpr int kOtRound = 1;
constexpr int kOtTarget = 4;
constexpr int kOtCustom = 6;

std::int32_t ot_saturate(double v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return INT32_MAX;
    if (v <= -2147483648.0)
        return INT32_MIN;
    return std::int32_t(v);
}

// The feed of an old record in database units per second: millimetres give
// feed × 500,000, scaled by 1000/60 for Sieb & Meyer mill output; other
// units are inches per minute.
std::int32_t ot_rate(AppState* app, std::int32_t feed)
{
    const bool metric = app && app->settings && app->settings->unit_system == 1;
    if (!metric)
        return ot_saturate(std::trunc(double(feed) * 12700000.0 * 0.016666666666666666));
    const double v = double(std::int64_t(feed) * 500000);
    if (nc_mill_format_sieb_meyer(app))
        return ot_saturate(std::trunc(v * 16.666666666666668));
    return ot_saturate(v);
}

}  // namespace

NcTool* nc_tool_from_dcode(AppState* app, NcToolTable* table, int reference, std::int32_t size,
                           int aperture_index)
{
    NcTool* tool = nc_tool_find_or_add_ref(table, reference);
    if (!tool)
        return nullptr;
    nc_tool_set_number(tool, reference);
    nc_tool_set_type(tool, kOtDrill);
    nc_tool_set_size(tool, size);
    ApertureTable* apertures = app ? app->apertures : nullptr;
    if (!apertures || aperture_index < 0 || !apt_table_entry_defined(apertures, aperture_index))
        return tool;
    std::int32_t shown = 0;
    switch (apt_table_entry_type(apertures, aperture_index)) {
    case kOtRound: shown = apt_table_entry_size_x(apertures, aperture_index); break;
    case kOtTarget:
        nc_tool_set_shape(tool, kOtTarget);
        shown = apt_table_entry_size_x(apertures, aperture_index);
        break;
    case kOtCustom:
        nc_tool_set_shape(tool, kOtCustom);
        nc_tool_set_cap(tool, apt_table_entry_cap(apertures, aperture_index));
        return tool;
    default: return tool;
    }
    if (shown != tool->size) {
        nc_tool_set_use_size(tool, 0);
        nc_tool_set_display_size(tool, shown);
    }
    return tool;
}

NcTool* nc_tool_from_dcode_ordered(AppState* app, NcToolTable* table, int reference, std::int32_t size,
                                   int aperture_index, int export_order)
{
    NcTool* tool = nc_tool_from_dcode(app, table, reference, size, aperture_index);
    nc_tool_set_export_order(tool, export_order);
    return tool;
}

NcTool* nc_tool_mill_with_feed(AppState* app, NcToolTable* table, int reference, int number,
                               std::int32_t size, std::int32_t feed)
{
    NcTool* tool = nc_tool_find_or_add_ref(table, reference);
    if (!tool)
        return nullptr;
    nc_tool_set_number(tool, number);
    nc_tool_set_type(tool, kOtMill);
    nc_tool_set_size(tool, size);
    const std::int32_t rate = ot_rate(app, feed);
    nc_tool_set_infeed(tool, rate);
    nc_tool_set_outfeed(tool, rate);
    return tool;
}
