// The NC commands' rubber-band drawing. A command sets the frame's custom
// feedback with a callback that comes here with the cursor; the kind says
// what to draw there, in the frame's exclusive-or pen, so that a second
// drawing removes it.
#include "nced/nced.h"

#include <algorithm>

#include "display/display.h"
#include "frame/frame.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

namespace {

constexpr std::int32_t kNcfbTextSize = 635000;  // drilled text's tool size when the table has none

std::int32_t ncfb_clamp(std::int64_t v)
{
    return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

void ncfb_circle(AppState* app, std::int64_t cx, std::int64_t cy, std::int32_t radius)
{
    const std::int32_t x = ncfb_clamp(cx), y = ncfb_clamp(cy);
    const std::int32_t edge = ncfb_clamp(std::int64_t(x) + radius);
    // an arc whose ends meet is the full circle
    ui_draw_arc_xor(app, x, y, edge, y, edge, y, 0);
}

}  // namespace

int draw_nc_feedback(AppState* app, std::intptr_t kind, std::intptr_t x, std::intptr_t y, std::intptr_t c,
                     std::intptr_t)
{
    if (!app)
        return 0;
    switch (kind) {
    case kNcFeedbackDrillMarker:
        ncfb_circle(app, x, y, nced_drill_marker_radius(app));
        return 1;
    case kNcFeedbackDrillText: {
        auto* preview = reinterpret_cast<NcPath*>(c);
        ListHead* hits = nc_path_locs(preview);
        if (!hits)
            return 0;
        LayerRec* layer = nced_current_layer(app);
        const std::int32_t size = layer ? nc_layer_tool_size(layer, preview->tool) : 0;
        const std::int32_t radius = (size > 0 ? size : kNcfbTextSize) / 2;
        for (auto* hit = static_cast<NcLoc*>(hits->first); hit; hit = hit->next)
            ncfb_circle(app, std::int64_t(hit->x) + x, std::int64_t(hit->y) + y, radius);
        return 1;
    }
    default:
        return 0;
    }
}
