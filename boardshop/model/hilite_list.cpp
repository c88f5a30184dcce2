// The highlight list (references drawn in the highlight colour over the
// view while it is active) and the search marker (a target marker at the
// last found position).
#include "frame/frame.h"
#include "model/model.h"
#include "tools/tools.h"

int hilite_list_active = 0;

namespace {

ListHead g_hilite_refs{};

struct SearchMarker {
    int set;
    std::int32_t x;
    std::int32_t y;
};
SearchMarker g_search_marker{};

}  // namespace

ListHead* hilite_list() { return &g_hilite_refs; }

void hilite_list_clear()
{
    ref_release_list(&g_hilite_refs);
    hilite_list_active = 0;
}

int hilite_list_draw(AppState* app)
{
    if (!app || !g_hilite_refs.first)
        return 0;
    sel_apply_list_plain(app, &g_hilite_refs, 4, 0);
    return 1;
}

void search_marker_set(std::int32_t x, std::int32_t y) { g_search_marker = {1, x, y}; }

void search_marker_clear() { g_search_marker.set = 0; }

int search_marker_draw(AppState* app)
{
    if (!app || !g_search_marker.set)
        return 0;
    ui_draw_target_marker(app, g_search_marker.x, g_search_marker.y);
    return 1;
}
