// Panel operations on NC paths when the panel replaces the design: the board
// paths go, and the panel paths become board paths with their symbol-drill
// copies turned into plain hits.
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

int nc_delete_board_paths(AppState* app)
{
    for (LayerRec* l = app && app->current_list ? lyr_first(app->current_list) : nullptr; l; l = l->next) {
        ListHead* paths = lyr_nc_paths(l);
        for (auto* p = paths ? static_cast<NcPath*>(paths->first) : nullptr; p;) {
            NcPath* next = p->next;
            if (!p->panel)
                nc_path_delete(app, l, paths, &p);
            p = next;
        }
    }
    return 1;
}

int nc_flatten_panel_paths(AppState* app)
{
    for (LayerRec* l = app && app->current_list ? lyr_first(app->current_list) : nullptr; l; l = l->next) {
        ListHead* paths = lyr_nc_paths(l);
        for (auto* p = paths ? static_cast<NcPath*>(paths->first) : nullptr; p; p = p->next) {
            if (!p->panel)
                continue;
            ListHead* locs = nc_path_locs(p);
            for (auto* loc = locs ? static_cast<NcLoc*>(locs->first) : nullptr; loc; loc = loc->next)
                if (loc->kind == 11)
                    nc_loc_detach_copy(loc);
            p->panel = 0;
        }
    }
    return 1;
}
