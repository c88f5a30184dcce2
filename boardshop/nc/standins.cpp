// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "nc/nc.h"
#include "model/model.h"

#include "plat/standin.h"
#include "design/design.h"

int nc_expand_all(AppState*) { STANDIN(); return 0; }
int nc_path_list_remove(ListHead*, void*) { STANDIN(); return 0; }
int nc_tool_label(AppState*, NcToolTable*, int, char*)
{
    STANDIN();
    return 0;
}
int nc_tool_label_parse(const char*) { STANDIN(); return 0; }
int mc_drill_out(AppState*, int, const char*, int, int)
{
    STANDIN();
    return 0;
}
int mc_nc_combine_tool(AppState*, int, int, int) { STANDIN(); return 0; }

int nc_path_insert(LayerRec*, NcPath*, ListHead*)
{
    STANDIN();
    return 0;
}

int nc_path_unlink(LayerRec*, NcPath*, ListHead*)
{
    STANDIN();
    return 0;
}

int nc_path_drop_expansion(NcPath*)
{
    STANDIN();
    return 0;
}

int nc_path_set_changed(NcPath*)
{
    STANDIN();
    return 0;
}

void nc_path_free(NcPath*)
{
    STANDIN();
}

NcPath* nc_path_copy(NcPath*)
{
    STANDIN();
    return nullptr;
}

int nc_path_swap(NcPath*, NcPath*)
{
    STANDIN();
    return 0;
}

int nc_path_list_free(AppState*, ListHead*)
{
    STANDIN();
    return 0;
}

int nc_loc_insert(NcPath*, NcLoc*, ListHead*, NcLoc*)
{
    STANDIN();
    return 0;
}

int nc_loc_unlink(NcPath*, NcLoc*, ListHead*, NcLoc*)
{
    STANDIN();
    return 0;
}

void nc_loc_free(NcLoc*)
{
    STANDIN();
}

MillTab* nc_loc_tab(NcLoc*)
{
    STANDIN();
    return nullptr;
}

int nc_loc_swap_tab(NcLoc*, MillTab**)
{
    STANDIN();
    return 0;
}

int nc_expand_dirty(AppState*)
{
    STANDIN();
    return 0;
}

int nc_layer_has_drills(AppState*, LayerRec*)
{
    STANDIN();
    return 0;
}

NcPath* nc_path_next_panel(ListHead*, NcPath*) { STANDIN(); return nullptr; }
NcPath* nc_path_next_pcb(ListHead*, NcPath*) { STANDIN(); return nullptr; }
int nc_path_kind(NcPath*) { STANDIN(); return 0; }
int nc_path_tool(NcPath*) { STANDIN(); return 0; }
NcLoc* nc_path_first_loc(NcPath*) { STANDIN(); return nullptr; }
NcLoc* nc_loc_next(NcLoc*) { STANDIN(); return nullptr; }
std::int64_t nc_loc_xy(NcLoc*) { STANDIN(); return 0; }
std::int32_t nc_layer_tool_size(LayerRec*, int) { STANDIN(); return 0; }
int nc_path_delete(AppState*, LayerRec*, ListHead*, NcPath**) { STANDIN(); return 0; }
NcPath* nc_path_next(ListHead*, NcPath*) { STANDIN(); return nullptr; }
int nc_loc_kind(NcLoc*) { STANDIN(); return 0; }
NcLoc* nc_loc_next_real(NcLoc*) { STANDIN(); return nullptr; }
int nc_arc_points(NcLoc*, DbPoint*, DbPoint*, DbPoint*) { STANDIN(); return 0; }
int nc_drill_layer_find(AppState*, int) { STANDIN(); return -1; }
int nc_arc_points(NcLoc*, std::int64_t*, std::int64_t*, std::int64_t*) { STANDIN(); return 0; }
NcLoc* nc_drill_hits(NcPath*) { STANDIN(); return nullptr; }
NcLoc* nc_circle_locs(NcPath*) { STANDIN(); return nullptr; }
std::int64_t nc_slot_start(NcPath*) { STANDIN(); return 0; }
std::int64_t nc_slot_end(NcPath*) { STANDIN(); return 0; }
std::int64_t nc_mark_xy(NcPath*) { STANDIN(); return 0; }
std::int64_t nc_text_xy(NcPath*) { STANDIN(); return 0; }
NcPath* nc_layer_first_pcb_path(LayerRec*) { STANDIN(); return nullptr; }
NcPath* nc_path_next_pcb(NcPath*) { STANDIN(); return nullptr; }
NcPath* nc_path_next_of_kind(NcPath*, int) { STANDIN(); return nullptr; }
std::int32_t nc_path_tool_size(LayerRec*, NcPath*) { STANDIN(); return 0; }
Box* nc_path_extents(Box* out, AppState*, LayerRec*, NcPath*, int) { STANDIN(); return out; }
Box* nc_loc_extents(Box* out, AppState*, LayerRec*, NcLoc*, std::int32_t) { STANDIN(); return out; }
int nc_path_highlight(NcPath*, int) { STANDIN(); return 0; }
int nc_path_is_highlighted(NcPath*) { STANDIN(); return 0; }
int nc_loc_highlight(NcLoc*, int) { STANDIN(); return 0; }
int nc_loc_is_highlighted(NcLoc*) { STANDIN(); return 0; }
ListHead* nc_panel_paths(AppState*, LayerRec*) { STANDIN(); return nullptr; }
NcPath* nc_path_next(NcPath*) { STANDIN(); return nullptr; }
int nc_path_extents(NcPath*, Box*) { STANDIN(); return 0; }
std::int32_t nc_path_tool_size(AppState*, NcPath*) { STANDIN(); return 0; }
int nc_path_slot(NcPath*, DbPoint*, DbPoint*) { STANDIN(); return 0; }
int nc_path_circle(NcPath*, DbPoint*, std::int32_t*) { STANDIN(); return 0; }
NcLoc* nc_loc_first(NcPath*) { STANDIN(); return nullptr; }
DbPoint nc_loc_point(NcLoc*) { STANDIN(); return DbPoint{0, 0}; }
int nc_loc_extents(NcLoc*, Box*) { STANDIN(); return 0; }
int nc_step_arc(NcLoc*, NcLoc*, ArcGeom*) { STANDIN(); return 0; }
int nc_first_layer_with_kind(AppState*, int) { STANDIN(); return -1; }
long nc_hit_count(AppState*, int, LayerRec*, int, int) { STANDIN(); return 0; }
long nc_hit_total(AppState*, int, LayerRec*, int) { STANDIN(); return 0; }
int nc_hit_nth(AppState*, int, LayerRec*, int, int, NcHit*) { STANDIN(); return 0; }
int nc_highest_tool(AppState*, NcToolTable*, int, int) { STANDIN(); return 0; }
int nc_data_clear(AppState*, ListHead*) { STANDIN(); return 0; }
int nc_data_copy(AppState*, ListHead*, ListHead*) { STANDIN(); return 0; }
ListHead* nc_data_layer_entry(ListHead*, LayerRec*) { STANDIN(); return nullptr; }
NcPath* nc_drill_path_new(AppState*, ListHead*, int, int, int) { STANDIN(); return nullptr; }
int nc_drill_add_hit(AppState*, NcPath*, std::int32_t, std::int32_t) { STANDIN(); return 0; }

// Design-file sections not built yet: writers write nothing, readers skip
// their section to its end word.
void* nc_data_entry_find(ListHead*, LayerRec*) { STANDIN(); return nullptr; }
ListHead* nc_data_entry_paths(void*) { STANDIN(); return nullptr; }
LayerRec* nc_data_entry_layer(void*) { STANDIN(); return nullptr; }
int nc_data_entry_names_layer(void*) { STANDIN(); return 0; }
int nc_data_link_instance(ListHead*, SymbolInst*) { STANDIN(); return 0; }
int nc_tool_use(AppState*, LayerRec*, int, int) { STANDIN(); return 0; }
NcPath* nc_path_copy_at(NcPath*, std::int32_t, std::int32_t) { STANDIN(); return nullptr; }
int nc_path_expand(AppState*, LayerRec*, NcPath*) { STANDIN(); return 0; }
