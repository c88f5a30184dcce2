// Quick answers about NC data: how many holes a tool makes on a layer (with
// the placed symbols' paths and the panel's step-and-repeat images), which
// is the n-th hole of a tool, and whether a layer holds drills, routes or
// compensated routes.
#include "design/design.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nced/nced.h"
#include "poly/poly.h"

namespace {

// Kinds 1 to 8 split between this set and the mill set with no overlap, and 9 and 10 belong to
// neither. The Excellon writer shows what these hold: 2 and 3 plain hits, 4 canned text, 6 a
// drilled slot and 8 a drilled circle.
bool ncc_drill_kind(int kind) { return kind == 2 || kind == 3 || kind == 4 || kind == 6 || kind == 8; }
bool ncc_mill_kind(int kind) { return kind == 1 || kind == 5 || kind == 7; }
bool ncc_unplated_kind(int kind) { return kind == 3 || kind == 4 || kind == 6 || kind == 8; }

NcPath* ncc_first(ListHead* paths) { return paths ? static_cast<NcPath*>(paths->first) : nullptr; }

long ncc_loc_count(NcPath* path)
{
    ListHead* locs = nc_path_locs(path);
    long n = 0;
    for (auto* l = locs ? static_cast<NcLoc*>(locs->first) : nullptr; l; l = l->next)
        ++n;
    return n;
}

// the mode filter: 1 plated drill paths only, 2 unplated drill kinds only,
// any other mode every kind
bool ncc_mode_counts(int mode, int kind)
{
    if (mode == 1)
        return kind == 2;
    if (mode == 2)
        return ncc_unplated_kind(kind);
    return true;
}

// the step-and-repeat multiplier: the image count from two images on
long ncc_images(AppState* app)
{
    const long n = app ? pnl_image_count(app->panel) : 0;
    return n >= 2 ? n : 1;
}

// Sums the locations of the tool's paths and scales them by the images: paths of 10 and 5
// locations on 4 images give 60. With board_only the paths flagged as panel are left out; without
// it they are multiplied like the rest.
long ncc_list_usage(ListHead* paths, int reference, int mode, long images, bool board_only)
{
    long n = 0;
    for (NcPath* p = ncc_first(paths); p; p = p->next)
        if (p->tool == reference && ncc_mode_counts(mode, p->kind) && !(board_only && p->panel))
            n += ncc_loc_count(p) * images;
    return n;
}

// Calls `each` with the path list of every placed symbol's entry for the
// layer: a symbol placed three times gives its list three times.
template <class Each>
void ncc_symbol_lists(AppState* app, LayerRec* layer, Each each)
{
    for (Component* c = app ? cmp_first(app) : nullptr; c; c = cmp_next(c)) {
        FootprintDef* fp = cmp_footprint(c);
        if (!fp || lib_fp_type(fp) != 1)
            continue;
        // The list is handed on unchecked; the visitors in this file reach it through ncc_first,
        // which takes null.
        if (void* entry = nc_data_entry_find(lib_fp_nc_data(fp), layer))
            each(nc_data_entry_paths(entry));
    }
}

long ncc_usage(AppState* app, LayerRec* layer, int reference, int mode, bool board_only)
{
    if (!layer)
        return 0;
    // One factor serves the layer's own paths and the symbols' alike. With 10 own locations, a
    // symbol of 2 locations placed three times and 4 images, the result is (10 + 3 * 2) * 4 = 64.
    const long images = ncc_images(app);
    long n = ncc_list_usage(layer->nc_paths, reference, mode, images, board_only);
    // The board-only filter stops at the layer's own paths; a symbol's paths count whatever their
    // panel flag says.
    ncc_symbol_lists(app, layer, [&](ListHead* paths) { n += ncc_list_usage(paths, reference, mode, images, false); });
    return n;
}

bool ncc_table_is(LayerRec* layer, int table)
{
    return layer->tool_table && layer->tool_table->number == table;
}

// The paths holes are counted in, in order: the layer's paths of the NC
// editor's panel mode, then (off the panel) the placed symbols' paths.
// `each` answers false to stop.
template <class Each>
void ncc_hole_paths(AppState* app, LayerRec* layer, int reference, Each each)
{
    const int panel = nced_panel_mode(app) ? 1 : 0;
    for (NcPath* p = ncc_first(layer->nc_paths); p; p = p->next)
        if (p->tool == reference && (p->panel ? 1 : 0) == panel && !each(p))
            return;
    if (panel)
        return;
    // ncc_symbol_lists cannot be stopped, so a refusal is remembered here. The components after it
    // are still walked, but their paths are no longer offered.
    bool go = true;
    ncc_symbol_lists(app, layer, [&](ListHead* paths) {
        for (NcPath* p = ncc_first(paths); p && go; p = p->next)
            if (p->tool == reference)
                go = each(p);
    });
}

bool ncc_any_path(ListHead* paths, bool (*test)(NcPath*))
{
    for (NcPath* p = ncc_first(paths); p; p = p->next)
        if (test(p))
            return true;
    return false;
}

}  // namespace

int nc_path_hole_count(NcPath* path)
{
    return path && ncc_drill_kind(path->kind) ? int(ncc_loc_count(path)) : 0;
}

long nc_path_usage(AppState* app, NcPath* path, int reference, int mode)
{
    if (!path || path->tool != reference || !ncc_mode_counts(mode, path->kind))
        return 0;
    return ncc_loc_count(path) * ncc_images(app);
}

long nc_tool_usage(AppState* app, LayerRec* layer, int reference, int mode)
{
    return ncc_usage(app, layer, reference, mode, false);
}

long nc_tool_usage_board(AppState* app, LayerRec* layer, int reference, int mode)
{
    return ncc_usage(app, layer, reference, mode, true);
}

// Adds up the layers of the current list whose tool table has this number, with the symbols' paths
// of each. Without an app or a current list the answer is 0.
long nc_table_tool_usage(AppState* app, int table, int reference, int mode)
{
    long n = 0;
    for (LayerRec* l = app && app->current_list ? lyr_first(app->current_list) : nullptr; l; l = l->next)
        if (ncc_table_is(l, table))
            n += nc_tool_usage(app, l, reference, mode);
    return n;
}

namespace {

// what one path of the list adds to its tool's usage count, once
long ncc_usage_of_path(AppState* app, NcToolTable* table, ListHead* paths, NcPath* p)
{
    if (ncc_drill_kind(p->kind))
        return ncc_loc_count(p);
    if (p->kind == 5 || p->kind == 7)
        return 1;
    if (p->kind != 1)
        return 0;
    // the machine route's plunges: every tab breaks the cut into another
    ListHead* route = nc_path_locs(p);
    // A route with no locations is first expanded against the table, then fetched again because
    // the call may have filled it. If it is still empty the drawn locations stand in, so the
    // plunges can be counted either way.
    if ((!route || !route->first) && table)
        nc_path_expand_in(app, table, paths, p);
    route = nc_path_locs(p);
    if (!route || !route->first)
        route = nc_mill_drawn_locs(p);
    long n = 0;
    for (auto* l = route ? static_cast<NcLoc*>(route->first) : nullptr; l; l = l->next)
        n += nc_loc_is_plunge(l) ? 1 : 0;
    return n;
}

// A path flagged as panel counts once, another once per image. With 4 images, a board path of 10
// holes and a panel path of 3 give 10 * 4 + 3 = 43.
long ncc_usage_of_list(AppState* app, NcToolTable* table, ListHead* paths, int reference, long images)
{
    long n = 0;
    for (NcPath* p = ncc_first(paths); p; p = p->next)
        if (p->tool == reference)
            n += ncc_usage_of_path(app, table, paths, p) * (p->panel ? 1 : images);
    return n;
}

}  // namespace

// Differs from nc_table_tool_usage in what it adds: a route gives its plunges rather than its
// points, marks give nothing, and panel paths are not multiplied.
long nc_table_tool_usage_count(AppState* app, int table, int reference)
{
    long n = 0;
    const long images = ncc_images(app);
    for (LayerRec* l = app && app->current_list ? lyr_first(app->current_list) : nullptr; l; l = l->next) {
        if (!ncc_table_is(l, table))
            continue;
        n += ncc_usage_of_list(app, l->tool_table, l->nc_paths, reference, images);
        ncc_symbol_lists(app, l, [&](ListHead* paths) {
            n += ncc_usage_of_list(app, l->tool_table, paths, reference, images);
        });
    }
    return n;
}

// Counts drill holes only and leaves the images out. It walks the same paths in the same order as
// nc_tool_nth_hole, so the hole numbers of that function run from 1 to this total.
long nc_tool_hole_total(AppState* app, LayerRec* layer, int reference)
{
    long n = 0;
    if (layer)
        ncc_hole_paths(app, layer, reference, [&](NcPath* p) {
            n += nc_path_hole_count(p);
            return true;
        });
    return n;
}

// n is 1-based on entry and is reduced by the holes passed over, so a caller can go on with the
// next layer using what is left. With paths of 3 and 5 holes and n = 5, the first lowers n to 2
// and the second answers its second location.
int nc_tool_nth_hole(AppState* app, LayerRec* layer, int reference, long* n, NcPath** path, NcLoc** loc)
{
    *path = nullptr;
    *loc = nullptr;
    if (!layer)
        return 0;
    ncc_hole_paths(app, layer, reference, [&](NcPath* p) {
        const long holes = nc_path_hole_count(p);
        // Strictly less, so the last hole of a path is still found in it. While n is at least 1, a
        // path that gets past this test has a hole, which is what lets its list be used below
        // without a null check.
        if (holes < *n) {
            *n -= holes;
            return true;
        }
        ListHead* locs = nc_path_locs(p);
        auto* l = static_cast<NcLoc*>(locs->first);
        for (long i = 1; i < *n && l; ++i)
            l = l->next;
        *path = p;
        *loc = l;
        return false;
    });
    return *loc ? 1 : 0;
}

long nc_hit_count(AppState* app, int table, LayerRec* layer, int ref, int filter)
{
    return layer ? nc_tool_usage(app, layer, ref, filter) : nc_table_tool_usage(app, table, ref, filter);
}

long nc_hit_total(AppState* app, int table, LayerRec* layer, int ref)
{
    if (layer)
        return nc_tool_hole_total(app, layer, ref);
    long n = 0;
    for (LayerRec* l = app && app->current_list ? lyr_first(app->current_list) : nullptr; l; l = l->next)
        if (ncc_table_is(l, table))
            n += nc_tool_hole_total(app, l, ref);
    return n;
}

int nc_hit_nth(AppState* app, int table, LayerRec* layer, int ref, int number, NcHit* out)
{
    *out = NcHit{};
    long n = number < 1 ? 1 : number;  // 0 asks for the first
    NcPath* path = nullptr;
    NcLoc* loc = nullptr;
    LayerRec* found = nullptr;
    if (layer) {
        if (nc_tool_nth_hole(app, layer, ref, &n, &path, &loc))
            found = layer;
    } else {
        for (LayerRec* l = app && app->current_list ? lyr_first(app->current_list) : nullptr; l && !found;
             l = l->next) {
            if (!ncc_table_is(l, table))
                continue;
            // n keeps what the earlier layers of the table left of it, so hole numbers run on
            // across the layers in list order. With 4 holes on the first layer, number 6 is the
            // second hole of the next.
            if (nc_tool_nth_hole(app, l, ref, &n, &path, &loc))
                found = l;
        }
    }
    if (!found)
        return 0;
    *out = NcHit{loc->x, loc->y, path->kind, loc->kind, found};
    return 1;
}

int nc_paths_have_drill_kind(ListHead* paths)
{
    return ncc_any_path(paths, [](NcPath* p) { return ncc_drill_kind(p->kind); }) ? 1 : 0;
}

int nc_paths_have_mill_kind(ListHead* paths)
{
    return ncc_any_path(paths, [](NcPath* p) { return ncc_mill_kind(p->kind); }) ? 1 : 0;
}

int nc_paths_have_data(ListHead* paths)
{
    // Kinds 9 and 10 count as data by their presence, while kinds 1 to 8 need at least one
    // location.
    return ncc_any_path(paths, [](NcPath* p) {
               return p->kind == 9 || p->kind == 10 || (p->kind >= 1 && p->kind <= 8 && ncc_loc_count(p) > 0);
           })
               ? 1
               : 0;
}

int nc_paths_have_comp_mill(ListHead* paths)
{
    return ncc_any_path(paths, [](NcPath* p) { return ncc_mill_kind(p->kind) && p->comp_side != 0; }) ? 1 : 0;
}

int nc_layer_has_drills(AppState*, LayerRec* layer) { return layer ? nc_paths_have_drill_kind(layer->nc_paths) : 0; }

int nc_layer_has_hits(AppState*, LayerRec* layer)
{
    return layer && ncc_any_path(layer->nc_paths, [](NcPath* p) {
               return (p->kind == 2 || p->kind == 3) && ncc_loc_count(p) > 0;
           })
               ? 1
               : 0;
}

int nc_layer_has_drill_data(LayerRec* layer)
{
    return layer && ncc_any_path(layer->nc_paths,
                                 [](NcPath* p) { return ncc_drill_kind(p->kind) && ncc_loc_count(p) > 0; })
               ? 1
               : 0;
}

int nc_comp_used(AppState* app)
{
    for (LayerRec* l = app && app->current_list ? lyr_first(app->current_list) : nullptr; l; l = l->next)
        if (ncc_any_path(l->nc_paths, [](NcPath* p) { return p->comp_side != 0; }))
            return 1;
    return 0;
}

int nc_first_drill_data_layer(AppState* app)
{
    for (LayerRec* l = app && app->current_list ? lyr_first(app->current_list) : nullptr; l; l = l->next)
        if (nc_layer_has_drill_data(l))
            return lyr_number(l);
    return -1;
}

// A mill path counts here without locations, while nc_first_drill_data_layer asks for at least
// one. Both go by list order and answer -1 when no layer fits.
int nc_first_mill_layer(AppState* app)
{
    for (LayerRec* l = app && app->current_list ? lyr_first(app->current_list) : nullptr; l; l = l->next)
        if (nc_paths_have_mill_kind(l->nc_paths))
            return lyr_number(l);
    return -1;
}

int nc_layer_has_plated_hits(LayerRec* layer)
{
    return layer && ncc_any_path(layer->nc_paths, [](NcPath* p) { return p->kind == 2 && ncc_loc_count(p) > 0; })
               ? 1
               : 0;
}

int nc_layer_has_unplated(LayerRec* layer)
{
    return layer && ncc_any_path(layer->nc_paths,
                                 [](NcPath* p) { return ncc_unplated_kind(p->kind) && ncc_loc_count(p) > 0; })
               ? 1
               : 0;
}

namespace {

// a location of the list of that kind
bool ncc_holds_kind(NcPath* path, int kind)
{
    ListHead* locs = nc_path_locs(path);
    for (auto* l = locs ? static_cast<NcLoc*>(locs->first) : nullptr; l; l = l->next)
        if (l->kind == kind)
            return true;
    return false;
}

}  // namespace

int nc_tool_has_plated_hits(LayerRec* layer, int reference)
{
    for (NcPath* p = layer ? ncc_first(layer->nc_paths) : nullptr; p; p = p->next)
        if (p->kind == 2 && p->tool == reference && ncc_loc_count(p) > 0)
            return 1;
    return 0;
}

int nc_tool_has_plated_plain_hit(LayerRec* layer, int reference)
{
    for (NcPath* p = layer ? ncc_first(layer->nc_paths) : nullptr; p; p = p->next)
        if (p->kind == 2 && p->tool == reference && ncc_holds_kind(p, 1))
            return 1;
    return 0;
}

int nc_tool_has_unplated(LayerRec* layer, int reference)
{
    for (NcPath* p = layer ? ncc_first(layer->nc_paths) : nullptr; p; p = p->next) {
        if (p->tool != reference)
            continue;
        // A kind 3 path needs a location of kind 1, as in the plated plain-hit test; for kinds 4,
        // 6 and 8 any location will do.
        if ((p->kind == 3 && ncc_holds_kind(p, 1)) ||
            ((p->kind == 4 || p->kind == 6 || p->kind == 8) && ncc_loc_count(p) > 0))
            return 1;
    }
    return 0;
}

// Answers a pointer into the layer's own list, good only while that path stays there. Paths of
// placed symbols are not searched.
NcPath* nc_table_first_path_with_hits(AppState* app, int table, int kind, int reference)
{
    for (LayerRec* l = app && app->current_list ? lyr_first(app->current_list) : nullptr; l; l = l->next) {
        if (!ncc_table_is(l, table))
            continue;
        for (NcPath* p = ncc_first(l->nc_paths); p; p = p->next)
            if (p->kind == kind && p->tool == reference && ncc_loc_count(p) > 0)
                return p;
    }
    return nullptr;
}

int nc_symbols_have_nc(AppState* app, int mode)
{
    for (FootprintDef* fp = lib_fp_first(dsn_footprint_list(app, 0)); fp; fp = lib_fp_next(fp)) {
        if (lib_fp_type(fp) == 0 || !cmp_find_by_footprint(dsn_component_list(app), lib_fp_name(fp)))
            continue;
        ListHead* data = lib_fp_nc_data(fp);
        // Mode 3 asks for drill kinds and mode 2 for mill kinds; another mode finds nothing.
        for (auto* e = data ? static_cast<NcSymbolNcEntry*>(data->first) : nullptr; e; e = e->next)
            if (mode == 3 ? nc_paths_have_drill_kind(e->paths) : mode == 2 && nc_paths_have_mill_kind(e->paths))
                return 1;
    }
    return 0;
}

// Among the table's tools that fit the kind (1 any, 2 mill, 3 drill; an
// Either tool fits both) and, when asked, hold hits on a layer of the
// table, the one with the highest tool number; the first wins a tie.
int nc_highest_tool(AppState* app, NcToolTable* table, int kind, int used)
{
    NcTool* best = nullptr;
    for (NcTool* t = table ? static_cast<NcTool*>(table->tools.first) : nullptr; t; t = t->next) {
        // The number is compared before the usage, which walks the table's layers, so that walk is
        // made only for a tool that could win. Of tools numbered 3, 7 and 7 the second is kept,
        // since an equal number is passed over.
        if (!nc_tool_fits(t, kind) || (best && t->number <= best->number))
            continue;
        if (used && nc_table_tool_usage(app, table->number, t->reference, 0) <= 0)
            continue;
        best = t;
    }
    // The answer is the tool's reference, not the number compared; 0 means none.
    return best ? best->reference : 0;
}
