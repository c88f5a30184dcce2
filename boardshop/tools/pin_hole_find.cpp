// Find Pin Holes: the run over the layers that are on (or the current
// composite) asks the rule library for voids in copper below the minimum
// size, records each as an entry of error list 10 under the run id of its
// size, and, with fixing on, fills it with new positive copper: the outer
// outline of the copper around the hole clipped to the hole's box grown by
// 1 mil, on the net of the copper that touches it.
#include <cstdio>

#include "aperture/aperture.h"
#include "checks/net_records.h"
#include "design/design.h"
#include "edit/edit.h"
#include "fabrules/fabrules.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/msgbox.h"
#include "poly/poly.h"
#include "tools/tools.h"

namespace {

constexpr int kPhList = 10;
constexpr std::int32_t kPhWhole = 715000000;  // the full coordinate range
constexpr std::int32_t kPhFixMargin = 12700;  // 1 mil round the hole's box

// the rule library's search, its flashing message naming nothing more
int ph_find(AppState* app, int db_layer, const Box* box, std::int32_t min_size, ListHead** out)
{
    return dff_find_pin_holes(app, db_layer, box, min_size, out, nullptr);
}

const PinHoleServices kPhRealServices = {
    dff_db_acquire,       dff_db_release,         dff_layer_prepare_data, dff_layer_prepare_data_box,
    dff_composite_prepare_data, dff_layer_set_negative, dff_layer_clear_results, ph_find,
    dff_result_box,       dff_result_free,
};
const PinHoleServices* ph_services = &kPhRealServices;

// One run's parameters; target is the layer being processed or the composite.
struct PinHoleRunParams {
    std::int32_t electrical_only;
    std::int32_t remove_old;
    std::int32_t no_fix;  // negative planes and composites
    std::int32_t fix;
    std::int32_t fixed;   // -1 with fixing off
    std::int32_t found;
    std::int32_t composite;
    std::int32_t window;
    std::int32_t min_size;
    Box box;              // as dragged, or the full range
    void* target;
    std::int32_t run_id;
};

int g_ph_found_flag = 0;

bool ph_macro_running(AppState* app) { return app->command && app->command->macro_running; }

// the load box of a window run: copper whose stroke reaches into the window
// from outside is loaded whole
Box ph_load_box(AppState* app, const Box& window)
{
    DbPoint largest{0, 0};
    apt_table_max_sizes(app->apertures, &largest);
    Box grown = window;
    geo_box_grow(&grown, largest.x / 2, largest.y / 2);
    return grown;
}

void ph_release_refs(ListHead* refs)
{
    if (!refs)
        return;
    ref_release_list(refs);
    lst_free_head(refs);
}

// The member of the void-free copy holding the point, taken out of it (a
// single polygon is taken whole: *solid cleared).
PEGeom* ph_take_polygon_at(PEGeom** solid_ref, std::int32_t x, std::int32_t y)
{
    PEGeom* solid = *solid_ref;
    if (!solid)
        return nullptr;
    if (!pe_is_list(solid)) {
        if (pe_pt_in_polys(solid, x, y) != 1)
            return nullptr;
        *solid_ref = nullptr;
        return solid;
    }
    for (PEGeom* m = pe_first_geom(solid); m; m = pe_next_geom(m))
        if (pe_pt_in_polys(m, x, y) == 1)
            return pe_remove(solid, m) == 0 ? m : nullptr;
    return nullptr;
}

// One pin hole filled on the layer: 2 fixed (the new polygon's id in *item),
// 0 when there is no copper round it to fill from.
int ph_fix(AppState* app, PinHoleRunParams* run, LayerRec* layer, const Box& hole, std::int32_t* item)
{
    if (!run->fix)
        return 1;
    Box around = hole;
    geo_box_grow(&around, run->min_size / 2, run->min_size / 2);
    ListHead* refs = nullptr;
    PEGeom* copper = pe_layer_area_refs(app, layer, &around, &refs);
    if (!copper) {
        ph_release_refs(refs);
        return 0;
    }
    Box rect_box = hole;
    geo_box_grow(&rect_box, kPhFixMargin, kPhFixMargin);
    PEGeom* rect = pe_poly_from_box(&rect_box);
    NetRec* net = rect ? cln_fix_area_net(app, refs, rect) : nullptr;
    PEGeom* solid = pe_delete_voids(copper);
    const auto mid = [](std::int32_t a, std::int32_t b) { return std::int32_t((std::int64_t(a) + b) / 2); };
    PEGeom* outer = ph_take_polygon_at(&solid, mid(hole.minx, hole.maxx), mid(hole.maxy, hole.miny));
    PEGeom* fill = outer && rect ? pe_overlap(outer, rect) : nullptr;
    int outcome = 0;
    if (fill && pe_first_geom(fill)) {
        undo_begin_step(app);
        ListHead* temp = lst_new_head();
        const DrawAttr attr{layer, -1, 0, 0};
        Item* added = nullptr;
        if (temp && pe_geom_to_items(fill, &attr, 0, temp) > 0)
            added = cln_fix_add_polygons(app, temp, layer, net);
        if (temp)
            itm_list_free(temp);
        if (added) {
            ++run->fixed;
            // a copied item has no id of its own yet; the entry names the fill by it
            *item = added->id ? added->id : itm_id_assign(app, added);
            outcome = 2;
        }
    }
    for (PEGeom* g : {fill, outer, solid, rect, copper})
        pe_delete_geom(g);
    ph_release_refs(refs);
    return outcome;
}

// Search one database layer and record what was found on the run's target.
void ph_search_and_record(AppState* app, PinHoleRunParams* run, int db_layer, LayerRec* layer, const char* label)
{
    if (run->remove_old) {
        err_clear_layer(app, run->target);
        ph_services->clear_results(db_layer);
    }
    ListHead* found = nullptr;
    const int count = ph_services->find(app, db_layer, &run->box, run->min_size, &found);
    if (count > 0) {
        char title[128] = "";
        if (run->fix)
            std::snprintf(title, sizeof title, "Fixing Pin Holes: %s", label);
        else if (count > 50)
            std::snprintf(title, sizeof title, "Recording Pin Holes: %s", label);
        const bool meter = title[0] != 0;
        if (meter)
            ui_progress(title, 0);
        bool cancelled = false;
        int done = 0;
        for (auto* f = found ? static_cast<FoundBox*>(found->first) : nullptr; f; f = f->next) {
            Box box{};
            ph_services->result_box(f, &box);
            std::int32_t item = 0;
            int outcome = 0;
            if (!run->no_fix)
                outcome = cancelled ? 1 : ph_fix(app, run, layer, box, &item);
            if (err_add_simple(app, run->target, run->run_id, outcome, item, &box, 0) == 1)
                ++run->found;
            else if (outcome == 2)
                --run->fixed;
            ++done;
            if (meter && !cancelled && !ui_progress(nullptr, 100 * done / count))
                cancelled = true;
        }
        if (meter)
            ui_progress(nullptr, -1);
    }
    ph_services->result_free(&found);
}

// false when a layer could not be loaded (the run ends)
bool ph_layer_run(AppState* app, PinHoleRunParams* run)
{
    RuleDb* db = ph_services->db_acquire();
    if (!db)
        return false;
    bool ok = true;
    const int mode = run->electrical_only ? 2 : 1;
    for (LayerRec* l = lyr_first(app->current_list); l && ok; l = lyr_next(l)) {
        if (l->status != 0 || !lyr_filter_match(mode, nullptr, 0, l))
            continue;
        run->target = l;
        run->no_fix = lyr_type(l) == 2 ? 1 : 0;
        char label[64], title[160];
        lyr_label(l, label);
        std::snprintf(title, sizeof title, "%s - Prepare Data on Layer: %s", "Pin Hole", label);
        int db_layer = -1;
        if (run->window) {
            const Box load = ph_load_box(app, run->box);
            db_layer = ph_services->prepare_data_box(app, l, &load, title);
        } else {
            db_layer = ph_services->prepare_data(app, l, title);
        }
        if (db_layer == -1) {
            ok = false;
            break;
        }
        if (run->no_fix)
            ph_services->set_negative(db_layer);
        ph_search_and_record(app, run, db_layer, l, label);
    }
    ph_services->db_release(db);
    return ok;
}

void ph_composite_run(AppState* app, PinHoleRunParams* run)
{
    RuleDb* db = ph_services->db_acquire();
    if (!db)
        return;
    run->no_fix = 1;
    auto* composite = static_cast<Composite*>(run->target);
    char label[kCompositeLabelChars], title[192];
    comp_label(composite, label);
    std::snprintf(title, sizeof title, "%s - Prepare Data in Composite: %s", "Pin Hole", label);
    int db_layer = -1;
    if (run->window) {
        const Box load = ph_load_box(app, run->box);
        db_layer = ph_services->prepare_composite(app, composite, &load, run->min_size, title);
    } else {
        db_layer = ph_services->prepare_composite(app, composite, nullptr, 2 * run->min_size, title);
    }
    if (db_layer != -1)
        ph_search_and_record(app, run, db_layer, nullptr, label);
    ph_services->db_release(db);
}

}  // namespace

const PinHoleServices* cln_set_pin_hole_services(const PinHoleServices* services)
{
    const PinHoleServices* before = ph_services;
    ph_services = services ? services : &kPhRealServices;
    return before;
}

int cln_pin_hole_found_flag() { return g_ph_found_flag; }
void cln_pin_hole_set_found_flag(int on) { g_ph_found_flag = on; }

NetRec* cln_fix_area_net(AppState* app, ListHead* refs, PEGeom* rect)
{
    if (!refs || !rect)
        return nullptr;
    Box bounds{};
    pe_get_bounds(rect, &bounds);
    for (auto* r = static_cast<ItemRef*>(refs->first); r; r = r->next) {
        NetRec* net = ref_item_net(r);
        if (!net)
            continue;
        Box box{};
        if (!ref_extents(app, r, &box) || box.maxx < bounds.minx || box.minx > bounds.maxx ||
            box.maxy < bounds.miny || box.miny > bounds.maxy)
            continue;
        int status = 0;
        PEGeom* shape = pe_from_ref(app, r, &status);
        if (!shape)
            continue;
        const std::int32_t d = pe_distance(shape, rect, nullptr, nullptr);
        pe_delete_geom(shape);
        if (d < 1)
            return net;
    }
    return nullptr;
}

Item* cln_fix_add_polygons(AppState* app, ListHead* items, LayerRec* layer, NetRec* net)
{
    const DrawAttr attr{layer, -1, 0, 0};
    return cln_fix_add_polygon_items(app, items, &attr, net, 0);
}

Item* cln_fix_add_polygon_items(AppState* app, ListHead* items, const DrawAttr* attr, NetRec* net, int assign_ids)
{
    ListHead* to = net ? net->items : dsn_item_list(app);
    if (!items || !to)
        return nullptr;
    Item* last = nullptr;
    for (auto* it = static_cast<Item*>(items->first); it; it = it->next)
        if (it->kind == kItemPoly)
            if (Item* copy = itm_copy_offset(app, it, to, attr, 0, 0, 1)) {
                if (assign_ids)
                    itm_id_assign(app, copy);
                last = copy;
            }
    return last;
}

LayerRec* cln_composite_add_positive_layer(AppState* app, Composite* composite)
{
    if (!app || !composite)
        return nullptr;
    LayerRec* layer = lyr_new_last(app->current_list);
    if (!layer)
        return nullptr;
    lyr_put_type(layer, 4);  // Graphic
    comp_append_layer(composite, layer, 1, 0);
    lyr_bar_redraw(app);
    return layer;
}

int cln_pin_hole_find(AppState* app, const Box* box, int window)
{
    const PinHoleSettings* s = cln_pin_hole_settings();
    PinHoleRunParams run{};
    run.electrical_only = s->electrical_only;
    run.remove_old = s->remove_old;
    run.fix = s->fix;
    run.fixed = s->fix ? 0 : -1;
    run.composite = comp_view_active(app) ? 1 : 0;
    run.window = window;
    run.min_size = s->min_size;
    run.box = *box;
    if (run.composite)
        run.target = comp_get_or_create(comp_list(app), app->settings->composite_id);
    run.run_id = cln_pin_hole_run_id(run.min_size);
    err_set_list(kPhList);
    if (run.composite)
        ph_composite_run(app, &run);
    else
        ph_layer_run(app, &run);
    if (run.found > 0)
        app_mark_modified(app);
    if (ph_macro_running(app))
        return run.found;
    char text[128];
    if (run.found > 0 && run.fix)
        std::snprintf(text, sizeof text, "Fixed %d of %d Pin Holes found!", run.fixed, run.found);
    else if (run.found > 0)
        std::snprintf(text, sizeof text, "Found %d new Pin Holes!", run.found);
    else
        std::snprintf(text, sizeof text, "Found no new Pin Holes!");
    ui_message_box_style(app, text, "Pin Hole", plat::MB_OK | plat::MB_ICONEXCLAMATION);
    if (run.found > 0)
        g_ph_found_flag = 1;
    return run.found;
}

int cln_pin_hole_run_window(AppState* app, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    Box box{};
    geo_box_from_corners(&box, x1, y1, x2, y2);
    return cln_pin_hole_find(app, &box, 1);
}

int cln_pin_hole_run_layers(AppState* app)
{
    const Box whole{-kPhWhole, kPhWhole, kPhWhole, -kPhWhole};
    return cln_pin_hole_find(app, &whole, 0);
}

int mc_pinhole_layer(AppState* app) { return cln_pin_hole_run_layers(app); }
