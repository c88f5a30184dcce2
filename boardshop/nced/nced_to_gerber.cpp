// NC data to Gerber: NC paths drawn as Gerber data of a layer, lines and
// arcs along the cutter's path and flashes at drill hits, each with an
// aperture of its tool's display size and shape (added to the aperture table
// when missing). Serves the NC data to Gerber command and the photoplot
// writer, which converts an NC data layer onto itself before writing it and
// removes exactly what it converted afterwards.
#include "nced/nced.h"

#include <vector>

#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "photoplot/photoplot.h"
#include "poly/poly.h"

namespace {

constexpr int kNc2gLayerTypeNc = 21;
constexpr int kNc2gItemFlags = 128;  // round end caps
constexpr int kNc2gLayerGraphic = 4;

// What one layer's export made, removed again when the export ends.
struct Nc2gExport {
    LayerRec* layer;
    // Index 0 is for the design's data and 1 for the panel's. The two keep their pads in separate
    // lists, and nced_export_end picks the list to delete from by this index.
    ListHead* refs[2];  // of the board's and of the panel's data
};
std::vector<Nc2gExport> g_nc2g_exports;
// Set again by nced_export_end, so when several layers are begun before one is ended, the warning
// comes up at most once.
bool g_nc2g_warning_armed = true;

// Where one path's drawn data goes: the design's lists or the panel's.
struct Nc2gTarget {
    AppState* app;
    ListHead* refs;  // every item and pad made is also listed here, or null
    ListHead* items;
    ListHead* pads;
    LayerRec* layer;
    int aperture;
    ListHead* open;  // the open polyline's vertices, or null
};

void nc2g_flash(Nc2gTarget* t, int aperture, std::int32_t x, std::int32_t y)
{
    if (aperture < 0)
        return;
    PadNode* pad = pad_create(t->app, t->pads, x, y, t->layer, aperture, nullptr, 1);
    if (pad && t->refs)
        ref_make_pad_to(t->refs, pad);
}

void nc2g_point(Nc2gTarget* t, std::int32_t x, std::int32_t y)
{
    if (!t->open)
        t->open = vtx_list_new();
    if (t->open)
        vtx_append(t->open, x, y, 0);
}

// Writes the open polyline as a line item; one point alone makes none.
void nc2g_close(Nc2gTarget* t)
{
    // Detached first, so the next point starts a new polyline whatever happens to this one.
    ListHead* v = t->open;
    t->open = nullptr;
    if (!v)
        return;
    if (v->count < 2) {
        vtx_list_free(v, 1);
        return;
    }
    const DrawAttr attr{t->layer, t->aperture, kNc2gItemFlags, -1};
    // On success the item keeps the vertex list; on failure the list still belongs to this
    // function and has to be freed here.
    Item* item = itm_add_line(t->app, t->items, v, &attr, nullptr, 1);
    if (!item)
        vtx_list_free(v, 1);
    else if (t->refs)
        ref_make_item_to(t->refs, t->items, item);
}

int nc2g_tool_aperture(AppState* app, LayerRec* layer, int reference)
{
    NcTool* tool = nc_tool_find(lyr_tool_table(layer), reference);
    return tool ? nc_tool_aperture(app, tool) : -1;
}

// Decides what location kinds 0 and 11 mean: vertices of a line on these paths, hits to flash on
// others.
bool nc2g_is_route(const NcPath* p) { return p->kind == 1 || p->kind == 5 || p->kind == 7; }

// Turns one location into drawing, with t->open carrying the unfinished line from call to call, so
// locations have to come in path order. On a kind 1 path, kind 5 at 0, 0, then kind 0 at 100, 0
// and kind 4 at 100, 50 collect three vertices, and the last call writes them as one line item.
void nc2g_location(Nc2gTarget* t, LayerRec* nc_layer, NcPath* path, NcLoc* loc)
{
    DbPoint at{};
    nc_loc_pos(loc, &at);
    switch (loc->kind) {
    case 0:
    case 11:
        if (nc2g_is_route(path))
            nc2g_point(t, at.x, at.y);
        else
            nc2g_flash(t, t->aperture, at.x, at.y);
        break;
    case 1:
        nc2g_flash(t, t->aperture, at.x, at.y);
        break;
    case 5:
        if (path->pilot_holes)
            nc2g_flash(t, nc2g_tool_aperture(t->app, nc_layer, path->pilot_tool), at.x, at.y);
        nc2g_point(t, at.x, at.y);
        break;
    case 2:
    case 6: {
        // An arc is an item of its own, so a line running up to it is finished at this location
        // first. The next vertex then begins a new polyline.
        if (t->open) {
            nc2g_point(t, at.x, at.y);
            nc2g_close(t);
        }
        DbPoint s{}, e{}, c{};
        if (nc_arc_points(loc, &s, &e, &c)) {
            const DrawAttr attr{t->layer, t->aperture, kNc2gItemFlags, -1};
            Item* arc = itm_add_arc(t->app, t->items, c.x, c.y, nc_arc_radius(loc), s.x, s.y, e.x, e.y, &attr,
                                    nullptr, 1);
            if (arc && t->refs)
                ref_make_item_to(t->refs, t->items, arc);
        }
        break;
    }
    case 4:
        nc2g_point(t, at.x, at.y);
        nc2g_close(t);
        break;
    case 8: {
        // Drawn with the tool found through the location's tab reference, not the path's tool;
        // without one, -1 makes the flash do nothing.
        NcTool* perf = nc_tab_perf_tool_of_layer(nc_layer, nc_loc_tab_ref(loc));
        nc2g_flash(t, perf ? nc_tool_aperture(t->app, perf) : -1, at.x, at.y);
        break;
    }
    default:  // tabs, pilot holes, tab perforations and symbol drills draw nothing
        break;
    }
}

}  // namespace

int nced_path_to_gerber(AppState* app, ListHead* refs, LayerRec* nc_layer, NcPath* path, LayerRec* target)
{
    if (!app || !path || !target)
        return 0;
    const int aperture = nc2g_tool_aperture(app, nc_layer, path->tool);
    if (aperture < 0)
        return 0;
    Nc2gTarget t{app, refs, nullptr, nullptr, target, aperture, nullptr};
    // A panel path goes to the design's lists when there is no panel. nc2g_export_make uses the
    // same test to choose its reference list, so the two have to change together.
    if (path->panel && app->panel) {
        t.items = pnl_items(app->panel);
        t.pads = pnl_pads(app->panel);
    } else {
        t.items = dsn_item_list(app);
        t.pads = dsn_pad_list(app);
    }
    ListHead* locs = nc_path_locs(path);
    for (auto* loc = locs ? static_cast<NcLoc*>(locs->first) : nullptr; loc; loc = loc->next)
        nc2g_location(&t, nc_layer, path, loc);
    // Writes a line still open because no kind 4 location or arc ended it; otherwise it does
    // nothing.
    nc2g_close(&t);
    return 1;
}

// Converts what a reference points to: for kind 45 a whole path, for kind 46 the one location in
// w3, provided its kind is 1 or 11. Other references give 0.
int nced_ref_to_gerber(AppState* app, ListHead* refs, ItemRef* ref, LayerRec* target)
{
    if (!app || !ref || !target || (ref->kind != 45 && ref->kind != 46))
        return 0;
    if (target->status == 1)
        target->status = 0;
    auto* layer = static_cast<LayerRec*>(ref->w1);
    auto* path = static_cast<NcPath*>(ref->w2);
    if (!path)
        return 0;
    if (ref->kind == 45)
        return nced_path_to_gerber(app, refs, layer, path, target);
    auto* loc = static_cast<NcLoc*>(ref->w3);
    if (!loc || (loc->kind != 1 && loc->kind != 11))
        return 0;
    Nc2gTarget t{app, refs, nullptr, nullptr, target, nc2g_tool_aperture(app, layer, path->tool), nullptr};
    t.pads = path->panel && app->panel ? pnl_pads(app->panel) : dsn_pad_list(app);
    DbPoint at{};
    nc_loc_pos(loc, &at);
    nc2g_flash(&t, t.aperture, at.x, at.y);
    return t.aperture >= 0 ? 1 : 0;
}

// A negative target number, or one that names no layer, gets a new layer at the end of the list.
// No reference list is passed on, so nothing is recorded for a later removal, unlike in an export.
int nced_ncdata_to_gerber(AppState* app, int source_number, int target_number)
{
    if (!app)
        return 0;
    LayerRec* source = lyr_find_existing(app->current_list, source_number);
    if (!source)
        return 0;
    LayerRec* target = target_number >= 0 ? lyr_find_existing(app->current_list, target_number) : nullptr;
    if (!target) {
        target = lyr_new_last(app->current_list);
        if (!target)
            return 0;
        target->type = kNc2gLayerGraphic;
    }
    target->status = 0;
    ListHead* paths = lyr_nc_paths(source);
    for (auto* p = paths ? static_cast<NcPath*>(paths->first) : nullptr; p; p = p->next) {
        nced_path_to_gerber(app, nullptr, source, p, target);
        app_mark_modified(app);
    }
    return 1;
}

int mc_nc_ncdata_to_gerber(AppState* app, int a1, int a2)
{
    nced_ncdata_to_gerber(app, a1, a2);
    return 1;
}

namespace {

// The layer's paths as Gerber items of its own, listed for their removal.
int nc2g_export_make(AppState* app, LayerRec* layer)
{
    Nc2gExport made{layer, {lst_new(), lst_new()}};
    if (!made.refs[0] || !made.refs[1]) {
        lst_free_head(made.refs[0]);
        lst_free_head(made.refs[1]);
        return 0;
    }
    // Recording is off here and in nced_export_end, so the temporary data stays out of undo. A
    // return added before the pop would leave it off.
    undo_push_recording(0);
    // The layer is both source and target. The walk is not disturbed, as the new items and pads go
    // to the design's or the panel's lists and not to the layer's path list.
    ListHead* paths = lyr_nc_paths(layer);
    for (auto* p = paths ? static_cast<NcPath*>(paths->first) : nullptr; p; p = p->next)
        nced_path_to_gerber(app, made.refs[p->panel && app->panel ? 1 : 0], layer, p, layer);
    undo_pop_recording();
    g_nc2g_exports.push_back(made);
    return 1;
}

}  // namespace

int nced_export_begin(AppState* app, LayerRec* layer, plat::HWND)
{
    if (!app || !layer || layer->type != kNc2gLayerTypeNc)
        return 0;
    if (g_nc2g_warning_armed) {
        g_nc2g_warning_armed = false;
        if (!(app->command && app->command->macro_running)) {
            char value[16] = {};
            ini_read("Show Messages", "NC_Data_Export_Aperture_Creation_Warning", "YES", value, sizeof value);
            if (str_compare(value, "YES") == 0 &&
                !ui_message_box_show_again(app, "Exporting NC Data may create additional apertures!", "Warning"))
                ini_write("Show Messages", "NC_Data_Export_Aperture_Creation_Warning", "NO");
        }
    }
    return nc2g_export_make(app, layer);
}

// Deletes what exports of this layer made, going by the recorded references, so other Gerber data
// on the layer stays. The search goes through the whole record, since nc2g_export_make does not
// check for an earlier entry of the same layer.
int nced_export_end(AppState* app, LayerRec* layer)
{
    if (!app || !layer || layer->type != kNc2gLayerTypeNc)
        return 0;
    undo_push_recording(0);
    for (std::size_t i = 0; i < g_nc2g_exports.size();) {
        if (g_nc2g_exports[i].layer != layer) {
            ++i;
            continue;
        }
        for (int which = 0; which < 2; ++which) {
            ListHead* refs = g_nc2g_exports[i].refs[which];
            ListHead* pads = which ? pnl_pads(app->panel) : dsn_pad_list(app);
            for (auto* r = static_cast<ItemRef*>(refs->first); r; r = r->next) {
                if (PadNode* pad = ref_pad(r))
                    pad_delete(app, pads, pad, 1);
                else if (r->kind == 1)
                    itm_delete(app, static_cast<ListHead*>(r->w1), static_cast<Item*>(r->w2), 1);
            }
            // Released after the walk, which still needs the references' next pointers, and before
            // the head that holds them.
            ref_release_list(refs);
            lst_free_head(refs);
        }
        // Erasing moves the next entry to index i, so i advances just for entries that are kept.
        g_nc2g_exports.erase(g_nc2g_exports.begin() + std::ptrdiff_t(i));
    }
    undo_pop_recording();
    g_nc2g_warning_armed = true;
    return 1;
}

// The value of on picks the action: 2 exports without the aperture warning, any other nonzero
// value goes through nced_export_begin, and 0 removes the data again.
int nc_layer_gerber_items(AppState* app, LayerRec* layer, int on)
{
    if (on == 2)
        return app && layer && layer->type == kNc2gLayerTypeNc ? nc2g_export_make(app, layer) : 0;
    return on ? nced_export_begin(app, layer, app && app->window ? app->window->main : nullptr)
              : nced_export_end(app, layer);
}
