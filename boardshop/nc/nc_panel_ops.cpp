// Panel operations on NC paths when the panel replaces the design: each
// board path copied through every step image as a panel path, the board
// paths deleted, and the panel paths made board paths with their
// symbol-drill copies turned into plain hits.
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "poly/poly.h"

int nc_panelize_paths(AppState* app)
{
    if (!app)
        return 0;
    int ok = 1;
    for (LayerRec* l = app->current_list ? lyr_first(app->current_list) : nullptr; l; l = l->next) {
        ListHead* paths = lyr_nc_paths(l);
        // the copies go behind the last board path of the walk's start, so
        // the walk ends before them and never copies a copy
        NcPath* last = paths ? static_cast<NcPath*>(paths->last) : nullptr;
        for (auto* p = paths ? static_cast<NcPath*>(paths->first) : nullptr; p; p = p->next) {
            if (!p->panel) {
                for (StepImage* im = pnl_first_image(app->panel); im; im = pnl_image_next(im)) {
                    NcPath* copy = nc_path_copy_transformed(app, p, im);
                    if (!copy || !nc_path_append(app, paths, copy)) {
                        nc_path_free(app, l, &copy);
                        ok = 0;
                        continue;
                    }
                    copy->panel = 1;
                }
            }
            if (p == last)
                break;
        }
    }
    return ok;
}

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
