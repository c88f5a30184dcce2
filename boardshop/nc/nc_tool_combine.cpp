// Folding one tool of a tool table into another: the removed tool's paths
// take the kept tool, drill paths of one kind and tool merge into the first
// one, the plating is kept only when both agreed, and the removed tool goes.
// Only the deletion of emptied drill paths is journalled.
#include "design/design.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

int nc_paths_merge_drills(AppState* app, ListHead* list, int tool)
{
    if (!list)
        return 0;
    NcPath* first[2] = {nullptr, nullptr};  // the kept plated and unplated path
    for (auto* p = static_cast<NcPath*>(list->first); p;) {
        NcPath* next = p->next;
        if ((p->kind == 2 || p->kind == 3) && p->tool == tool) {
            NcPath*& keep = first[p->kind - 2];
            if (!keep) {
                keep = p;
            } else {
                nc_loc_list_concat(nc_path_locs(keep), nc_path_locs(p));
                nc_path_delete(app, nullptr, list, &p);
            }
        }
        p = next;
    }
    return 1;
}

int nc_paths_retool(AppState* app, ListHead* list, int kept, int removed)
{
    if (!list)
        return 0;
    for (auto* p = static_cast<NcPath*>(list->first); p; p = p->next)
        if (p->tool == removed)
            p->tool = kept;
    return nc_paths_merge_drills(app, list, kept);
}

int nc_tool_combine_paths(AppState* app, int table, int kept, int removed)
{
    if (!app || !app->current_list)
        return 0;
    for (LayerRec* l = lyr_first(app->current_list); l; l = l->next)
        if (lyr_tool_table(l) && nc_tbl_number(lyr_tool_table(l)) == table)
            nc_paths_retool(app, lyr_nc_paths(l), kept, removed);
    // symbol definitions that a component places
    for (FootprintDef* fp = lib_fp_first(dsn_footprint_list(app, 0)); fp; fp = lib_fp_next(fp)) {
        if (lib_fp_type(fp) != 1 || !lib_fp_nc_data(fp) ||
            !cmp_find_by_footprint(dsn_component_list(app), lib_fp_name(fp)))
            continue;
        for (LayerRec* l = lyr_first(app->current_list); l; l = l->next)
            if (lyr_tool_table(l) && nc_tbl_number(lyr_tool_table(l)) == table)
                if (void* entry = nc_data_entry_find(lib_fp_nc_data(fp), l))
                    nc_paths_retool(app, nc_data_entry_paths(entry), kept, removed);
    }
    return 1;
}

// Combining a tool into itself would delete the tool its paths use: refused.
int nc_tool_combine(AppState* app, int table, int kept, int removed)
{
    if (!app || kept == removed)
        return 0;
    nc_tool_combine_paths(app, table, kept, removed);
    ListHead* tables = nc_tbl_list(app);
    NcTool* k = nc_tool_lookup(tables, table, kept);
    NcTool* r = nc_tool_lookup(tables, table, removed);
    const int kept_plating = k ? k->plating : 0;
    if (kept_plating != 0 && kept_plating != (r ? r->plating : 0))
        nc_tool_set_plating(app, table, kept, 0);
    if (nc_tool_delete_by_ref(app, table, removed))
        app_mark_modified(app);
    return 1;
}

int mc_nc_combine_tool(AppState* app, int a1, int a2, int a3)
{
    return nc_tool_combine(app, a1, a2, a3);
}

std::int32_t nc_path_comp_offset(AppState*, NcToolTable* table, NcPath* path)
{
    return path ? nc_comp_signed_offset(table, path->tool, path->comp_index, path->comp_side) : 0;
}
