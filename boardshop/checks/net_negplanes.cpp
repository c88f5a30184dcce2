// Negative planes: the plane areas (fill-class-4 polygons standing for the
// separate pieces of a negative plane's copper, each owned by its net) are
// rebuilt from the plane's artwork and handed to the nets of the old areas
// they meet; and the thermal conflict test lists the padstacks that join two
// or more negative planes. Reads LayerRec, Padstack; writes plane areas.
#include "checks/checks.h"

#include <cstdio>

#include "aperture/aperture.h"
#include "checks/net_records.h"
#include "fabrules/fabrules.h"
#include "frame/file_cmds.h"
#include "frame/frame.h"
#include "model/records.h"
#include "model/walk_records.h"
#include "plat/msgbox.h"
#include "tools/tools.h"

namespace {

constexpr int kNpNegPlane = 2;
constexpr int kNpMeterFrom = 5;  // progress steps before a meter is shown
constexpr std::uint8_t kNpMark = 0x80;

int np_conflicts = 0;

RuleDb* np_db_acquire(AppState*) { return dff_db_acquire(); }
void np_db_release(AppState*, RuleDb* db) { dff_db_release(db); }

// the design's own drill data (panel key 0)
ListHead* np_plane_to_areas(AppState* app, LayerRec* plane, LayerRec* thru_drill, LayerRec* own_drill,
                            const char* title)
{
    return dff_plane_to_areas(app, plane, thru_drill, own_drill, title, 0);
}

const ChkPlaneServices kNpRealServices = {np_db_acquire, np_db_release, np_plane_to_areas};
const ChkPlaneServices* np_services = &kNpRealServices;

bool np_neg_plane(LayerRec* layer) { return layer && layer->type == kNpNegPlane; }

bool np_is_area(Item* item) { return chk_is_plane_area(item) != 0; }

// Takes the first Item off a list of Items linked through prev/next.
Item* np_take_first(ListHead* list)
{
    auto* item = static_cast<Item*>(list->first);
    if (item)
        chk_item_unlink(list, item);
    return item;
}

// The list an area lies in: its owner net's items, or the design's.
ListHead* np_area_list(AppState* app, void* owner)
{
    return owner ? net_items(static_cast<NetRec*>(owner)) : dsn_item_list(app);
}

// The analysis's progress: a meter above kNpMeterFrom steps whose Cancel
// asks whether the whole net check is to stop.
struct NpMeter {
    const char* title;
    long total;
    long done = 0;
    int shown = -1;
    bool open = false;
};

// false when the user chose to abort
bool np_meter_step(AppState* app, NpMeter* m, long steps)
{
    m->done += steps;
    if (!m->open)
        return true;
    const int percent = int(m->done * 100 / m->total);
    if (percent == m->shown)
        return true;
    m->shown = percent;
    while (!ui_progress(nullptr, percent)) {
        if (ui_message_box_style(app, "Aborting negative plane analysis will abort Net Check!\nAbort Net Check?",
                                 "Net Check", plat::MB_YESNO) == plat::IDYES)
            return false;
        // No: Cancel closed the meter; a new one opens where it was (the
        // old one, still answering "cancelled", would ask again for ever)
        ui_progress_close();
        ui_progress(m->title, 0);
    }
    return true;
}

// a new area: into the net of the first old owned area it meets, else into
// the design's items without owner
void np_place_area(AppState* app, LayerRec* layer, Item* area)
{
    for (LayerIndexNode* node = itm_index_first(lyr_item_index(layer)); node; node = itm_index_next(node)) {
        Item* old = node->item;
        if (!node->owner || !old || !(old->kind & kNpMark) || !np_is_area(old))
            continue;
        if (chk_polygon_distance(app, area, old, nullptr, nullptr) >= 1)
            continue;
        NetRec* net = static_cast<NetRec*>(node->owner);
        itm_list_append(net_items(net), area);
        itm_index_add(app, area, layer, net);
        return;
    }
    itm_list_append(dsn_item_list(app), area);
    itm_index_add(app, area, layer, nullptr);
}

// the rest of a list of new areas, with its head (from mem_alloc)
void np_free_list(ListHead* list)
{
    if (!list)
        return;
    while (list->first)
        itm_unlink_free(list, static_cast<Item*>(list->first));
    mem_free(list, sizeof(ListHead));
}

// deletes the areas of the layer whose mark equals `marked`, from their lists
void np_delete_areas(AppState* app, LayerRec* layer, bool marked)
{
    for (LayerIndexNode* node = itm_index_first(lyr_item_index(layer)); node;) {
        Item* item = node->item;
        void* owner = node->owner;
        LayerIndexNode* next = itm_index_next(node);
        if (item && np_is_area(item) && ((item->kind & kNpMark) != 0) == marked)
            itm_delete(app, np_area_list(app, owner), item, 1);
        node = next;
    }
}

}  // namespace

const ChkPlaneServices* chk_set_plane_services(const ChkPlaneServices* services)
{
    const ChkPlaneServices* before = np_services;
    np_services = services ? services : &kNpRealServices;
    return before;
}

int net_plane_joins(AppState* app, Padstack* padstack, LayerRec* layer)
{
    if (!padstack || !layer || !pst_reaches_layer(app, padstack, layer))
        return 0;
    const int index = pst_dcode_of_layer(padstack, layer);
    ApertureTable* table = app->apertures;
    if (index < 0 || !table || !apt_table_valid_index(table, index))
        return 1;
    Aperture* a = apt_table_get(table, index);
    if (!a)
        return 1;
    if (apt_type(a) == 0 || chk_apt_keeps_plane(apt_type(a)))
        return 1;
    return apt_size_x(a) < cad_padstack_drill_size(app, padstack);
}

int net_plane_join_count(AppState* app, Padstack* padstack)
{
    int n = 0;
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        n += np_neg_plane(l) && net_plane_joins(app, padstack, l);
    return n;
}

int net_negplane_conflicts() { return np_conflicts; }

int net_plane_conflict_test(AppState* app)
{
    const char* title = "Negative Planes Short Test";
    np_conflicts = 0;
    int planes = 0;
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        planes += np_neg_plane(l);
    if (planes < 2) {
        ui_message_box(app, "The test is only meaningful when two or more \nnegative planes are present.", title);
        return 0;
    }
    pst_mark_used_all(app);
    PadstackTable* table = app->padstack_tables[0];
    bool any = false, defined = false, usable = false;
    for (Padstack* ps = table ? table->first : nullptr; ps; ps = pst_next(ps)) {
        any = true;
        const bool has_dcode = !pst_is_undefined(ps);
        defined = defined || has_dcode;
        usable = usable || (has_dcode && pst_is_used(ps));
    }
    if (!any || !usable) {
        ui_message_box(app,
                       any && defined ? "No padstacks used, please run Pads->Padstacks or Netlist Extract first."
                                      : "No padstacks defined, please run Pads->Padstacks or Netlist Extract first.",
                       title);
        return 0;
    }
    // beside the design, as every check's log
    char log[kPathSize];
    str_copy_n(log, "negshort.err", kPathSize);
    path_beside_design(app, log);
    std::FILE* f = std::fopen(log, "w");
    if (!f) {
        ui_message_box(app, "Unable to open error file!", title);
        return 0;
    }
    log_file_header(f, "Negative Plane Short", app);
    const char* design = app_design_file_name();
    std::fprintf(f, ">>>>>>>>>>>> Negative Plane short check result <<<<<<<<<<<<\n");
    std::fprintf(f, "Design     : %s\n", design ? design : "");
    std::fprintf(f, ">>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>\n");
    for (Padstack* ps = table->first; ps; ps = pst_next(ps)) {
        if (!pst_is_used(ps) || net_plane_join_count(app, ps) < 2)
            continue;
        std::fprintf(f, "Padstack %d: %s - Layers: ", ps->number + 1, pst_name(ps));
        for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
            if (!np_neg_plane(l) || !net_plane_joins(app, ps, l))
                continue;
            char label[64];
            lyr_label(l, label);
            std::fprintf(f, ", %s", label);
        }
        std::fprintf(f, "\n");
        ++np_conflicts;
    }
    std::fprintf(f, "Negative Plane short check completed.\n");
    std::fclose(f);
    ui_run_text_editor(log);
    return 1;
}

int cmd_neg_plane_thermal_conflict(AppState* app) { return net_plane_conflict_test(app); }

int net_plane_analyse(AppState* app, LayerRec* layer)
{
    // the old areas are replaced without journalling: no journal entry may
    // still refer to them afterwards
    undo_clear_all(app);
    RuleDb* db = np_services->acquire(app);
    char title[64];
    std::snprintf(title, sizeof title, "Negative plane analysis of layer %d", layer->number + 1);
    ListHead* fresh = np_services->plane_to_areas(app, layer, pst_through_drill_layer(app),
                                                  pst_span_drill_layer(app, layer), title);
    if (!fresh) {
        ui_message_box(app, "Netcheck cancelled!", "Net Check");
        np_services->release(app, db);
        undo_pop_recording();
        return 0;
    }
    long old_count = 0;
    for (LayerIndexNode* node = itm_index_first(lyr_item_index(layer)); node; node = itm_index_next(node))
        if (np_is_area(node->item)) {
            node->item->kind = std::uint8_t(node->item->kind | kNpMark);
            ++old_count;
        }
    NpMeter meter{title, long(fresh->count) * (old_count + 1)};
    if (meter.total >= kNpMeterFrom) {
        meter.open = true;
        ui_progress(title, 0);
    }
    bool cancelled = false;
    while (fresh->first && !cancelled) {
        np_place_area(app, layer, np_take_first(fresh));
        // a walk of the old areas, counted whole once the area is placed
        cancelled = !np_meter_step(app, &meter, old_count + 1);
    }
    if (meter.open)
        ui_progress(nullptr, -1);
    if (!cancelled) {
        np_delete_areas(app, layer, true);
    } else {
        np_delete_areas(app, layer, false);
        for (LayerIndexNode* node = itm_index_first(lyr_item_index(layer)); node; node = itm_index_next(node))
            if (np_is_area(node->item))
                node->item->kind = std::uint8_t(node->item->kind & ~kNpMark);
    }
    np_free_list(fresh);
    np_services->release(app, db);
    undo_pop_recording();
    return cancelled ? 0 : 1;
}

int net_plane_analyse_all(AppState* app)
{
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        if (np_neg_plane(l) && !net_plane_analyse(app, l))
            return 0;
    return 1;
}

int net_extract_plane_polygons(AppState* app, LayerRec* layer)
{
    char title[64];
    std::snprintf(title, sizeof title, "Extract polygons on layer %d", layer->number + 1);
    ListHead* fresh = np_services->plane_to_areas(app, layer, pst_through_drill_layer(app),
                                                  pst_span_drill_layer(app, layer), title);
    if (!fresh)
        return 1;
    while (Item* area = np_take_first(fresh)) {
        itm_list_append(dsn_item_list(app), area);
        itm_index_add(app, area, layer, nullptr);
    }
    np_free_list(fresh);
    return 0;
}

int net_plane_polygons_refresh(AppState* app, LayerRec* layer)
{
    RuleDb* db = np_services->acquire(app);
    const int rc = net_extract_plane_polygons(app, layer);
    np_services->release(app, db);
    return rc == 0;
}
