// New job from the open design: the job layers of the design's layers and
// composites, each with the default set-up of the settings file, a scan area
// over the whole board and the machine's learn types; and the refresh of an
// older job's layers against the design.
#include "inspect/aoi_newjob.h"

#include <cstdio>
#include <cstring>

#include "edit/edit.h"
#include "frame/frame.h"
#include "inspect/aoi_ini.h"
#include "inspect/aoi_jobfile.h"
#include "inspect/aoi_layer.h"
#include "inspect/aoi_records.h"
#include "inspect/aoi_settings.h"
#include "inspect/aoi_tile.h"
#include "inspect/inspect.h"
#include "model/model.h"
#include "tools/tools.h"

namespace {

// Builds an inspection job from the open design and brings an existing job back in line with it.
// Both paths use one walk over the design layers, in which a composite appears once, at its first
// member, so numbering follows the design's order. A new job first settles its orientation against
// the table size, since the layer defaults copy it from shared state. The refresh matches layers
// by name, keeps the set-up of those found and makes defaults for the rest.
constexpr int kAoiNcLayerType = 21;
constexpr int kAoiUnitMils = 0;

// Written by aoi_job_new and copied into the rotation of each layer that aoi_layer_defaults fills,
// so it must be set before layers are made.
int g_aoi_orientation = 0;

// One job layer the design gives: the design layer itself, or a composite
// through its first member.
struct AoiDesignLayer {
    LayerRec* layer;
    int is_composite;
    // Meaningful only when is_composite is 1; the 0 stored otherwise could itself be a composite's
    // number.
    int composite;
};

ListHead* aoi_design_layers(AppState* app)
{
    return app ? app->current_list : nullptr;
}

// Entries with a negative number name no layer and are not counted, the same test as in
// aoi_comp_first_member.
int aoi_comp_members(Composite* c)
{
    int n = 0;
    for (CompositeLayer* e = comp_layer_first(c); e; e = comp_layer_next(e))
        n += comp_layer_number(e) >= 0;
    return n;
}

// Walks the eligible design layers in the design's order; 0 ends the walk.
template <class Visit>
void aoi_design_layers_each(AppState* app, Visit visit)
{
    CompositeList* comps = comp_list(app);
    for (LayerRec* l = lyr_first(aoi_design_layers(app)); l; l = lyr_next(l)) {
        const int c = comps ? comp_number_of_layer(comps, lyr_number(l)) : -1;
        AoiDesignLayer d{l, 0, 0};
        if (c < 0) {
            // Such a layer is left out only when it stands alone; as a member of a composite it
            // takes part like any other.
            if (lyr_type(l) == kAoiNcLayerType)
                continue;
        } else {
            // Only the first member speaks for the composite. With layers 1 to 4 and a composite
            // of 2 and 3, the walk visits 1, 2 and 4, which become job layers 1, 2 and 3.
            if (aoi_comp_first_member(comp_find(comps, c)) != lyr_number(l))
                continue;
            d.is_composite = 1;
            d.composite = c;
        }
        if (!visit(d))
            return;
    }
}

int aoi_nc_layer_present(AppState* app)
{
    return lyr_first_of_type(aoi_design_layers(app), kAoiNcLayerType) != nullptr;
}

// 0 when the design layers give no job layer or one cannot be made
int aoi_job_new_layers(AppState* app, AoiJob* job, int count)
{
    int number = 0, ok = 1;
    aoi_design_layers_each(app, [&](const AoiDesignLayer& d) {
        AoiLayer* l = aoi_layer_new();
        if (!aoi_layer_defaults(app, l, count, ++number, lyr_number(d.layer), d.is_composite, d.composite)) {
            aoi_layer_free(l);
            ok = 0;
            return 0;
        }
        // aoi_job_refresh_layers later finds the layer by this name.
        str_copy_n(l->name, lyr_name(d.layer), kAoiText);
        plist_push(job->layers, l);
        return 1;
    });
    return ok;
}

}  // namespace

int aoi_comp_first_member(Composite* c)
{
    for (CompositeLayer* e = comp_layer_first(c); e; e = comp_layer_next(e))
        if (comp_layer_number(e) >= 0)
            return comp_layer_number(e);
    return -1;
}

int aoi_job_orientation()
{
    return g_aoi_orientation;
}

// Six design layers, one of them a lone NC layer, and one composite of three members give 6 - 1 +
// (1 - 3) = 3.
int aoi_job_layer_count(AppState* app)
{
    ListHead* layers = aoi_design_layers(app);
    CompositeList* comps = comp_list(app);
    int count = layers ? lyr_count(layers) : 0;
    for (LayerRec* l = lyr_first(layers); l; l = lyr_next(l))
        if (lyr_type(l) == kAoiNcLayerType && (!comps || comp_number_of_layer(comps, lyr_number(l)) < 0))
            --count;
    for (Composite* c = comp_first(app); c; c = comp_next(c))
        count += 1 - aoi_comp_members(c);
    return count;
}

// Asks before departing from the default rotation; a refusal, or a board that fits neither way,
// returns 0 with the default left in orientation. With a table of 20000 by 30000 units and a board
// of 28000 by 18000, straight fails on the width but turned holds, so default 0 leads to the
// question and OK gives 2.
int aoi_table_fit(AppState* app, int* orientation)
{
    const std::int32_t W = unit_to_db(aoi_ini_table_width(), kAoiUnitMils);
    const std::int32_t H = unit_to_db(aoi_ini_table_height(), kAoiUnitMils);
    Box e;
    sel_all_extents(app, &e);
    // Widened before subtracting, as the difference of two 32-bit coordinates can overflow 32
    // bits.
    const std::int64_t w = std::int64_t(e.maxx) - e.minx, h = std::int64_t(e.maxy) - e.miny;
    const int def = aoi_def_rotation();
    *orientation = def;
    const bool straight = W >= w && H >= h, turned = W >= h && H >= w;
    if (def == 0) {
        if (straight)
            return 1;
        // ui_ask_ok_cancel gives 0 for OK, so anything else is a refusal.
        if (!turned || ui_ask_ok_cancel(app, "Change default orientation to fit AOI table?", "Change") != 0)
            return 0;
        *orientation = 2;
        return 1;
    }
    if (turned)
        return 1;
    if (!straight || ui_ask_ok_cancel(app, "Change default orientaion to fit AOI table?", "Change") != 0)
        return 0;
    *orientation = 0;
    return 1;
}

int aoi_scan_area_whole_board(AppState* app, AoiLayer* layer)
{
    Box e;
    if (!layer || !sel_all_extents(app, &e))
        return 0;
    AoiScanArea* area = aoi_area_new();
    area->number = 1;
    area->rect = e;
    // The corners go in as minimum x with maximum y, then maximum x with minimum y, not in the
    // order of the box.
    aoi_scan_area_set_origin(layer, area, e.minx, e.maxy, e.maxx, e.miny);
    area->min_line = area->min_space = 10;
    // The area joins the layer only after tiling succeeds; until then it belongs to this function,
    // which must free it on failure.
    if (!aoi_scan_area_tile(layer, area)) {
        aoi_area_free(area);
        return 0;
    }
    area->align_frame[0] = area->align_frame[1] = 1;
    plist_push(layer->scan_areas, area);
    return 1;
}

// Returns 0 for a null layer or when the scan area cannot be made. By then the other fields are
// already filled, and the layer stays the caller's to free. The name is not set here; callers copy
// it from the design layer.
int aoi_layer_defaults(AppState* app, AoiLayer* l, int count, int number, int design_layer, int is_composite,
                       int composite)
{
    if (!l)
        return 0;
    l->machine_type = aoi_def_machine_type();
    l->layup = aoi_def_layup();
    l->polarity = aoi_def_polarity();
    l->etch = float(aoi_def_etch());
    l->xstretch = float(aoi_def_xstretch());
    l->ystretch = float(aoi_def_ystretch());
    l->thickness = aoi_def_thickness();
    // Depends on the machine type, which therefore has to be set first.
    l->resolution = aoi_def_resolution(l->machine_type);
    aoi_def_calibration(l->calibration);
    aoi_def_layer_view(l->layer_view);
    l->tolerance = 0;
    l->number = number;
    l->design_layer = design_layer;
    l->layer_count = count;
    // Here and in the refresh this follows the setting of number, design layer and layer count.
    aoi_layer_default_pair(l);
    l->is_composite = is_composite ? 1 : 0;
    l->composite_id = is_composite ? composite : 0;
    l->rotation = g_aoi_orientation;
    l->mirror = 0;
    str_copy_n(l->nc_layer, aoi_nc_layer_present(app) ? "Not selected" : "None", kAoiText);
    aoi_params_clear(l->learn_params);
    aoi_ini_params(l->learn_params, 0);
    // A layer that already has a pin keeps the object and only has its values reset.
    if (!l->reg_pin)
        l->reg_pin = aoi_pin_new();
    l->reg_pin->x = l->reg_pin->y = 0;
    l->reg_pin->format = aoi_def_align_method();
    return aoi_scan_area_whole_board(app, l);
}

// Needs a named file in the current editor. The job is the shared one from aoi_job and is reset
// before the table question, so a Cancel there returns 0 with the job already reset.
int aoi_job_new(AppState* app)
{
    if (!app || app->current_editor < 0 || app->current_editor >= kEditorCount ||
        !app->file_names[app->current_editor][0])
        return 0;
    AoiJob* job = aoi_job();
    if (!job)
        return 0;
    aoi_job_reset(job);
    int orientation = aoi_def_rotation();
    if (!aoi_table_fit(app, &orientation)) {
        if (ui_ask_ok_cancel(app, "PCB exceeds the size of AOI table, OK to ignore, Cancel to exit", "Warning") != 0)
            return 0;
        // Ignoring the size warning keeps the default rotation.
        orientation = aoi_def_rotation();
    }
    g_aoi_orientation = orientation;

    str_copy_n(job->name, aoi_job_name(), kAoiText);
    str_copy_n(job->description, "New Job", kAoiText);
    char base[kAoiText];
    aoi_job_base_name(job, base);
    // The base name is cut to 75 characters so that the extension is not what gets truncated.
    std::snprintf(job->pcb_name, kAoiText, "%.75s.pcb", base);
    char dir[kPathSize];
    aoi_set_pcbfiles_dir(dir);
    // a path on the machine's side: its own separator
    std::snprintf(job->pcb_path, kAoiPathText, "%.180s\\%s", dir, job->pcb_name);
    job->layer_count = aoi_job_layer_count(app);
    if (!aoi_job_new_layers(app, job, job->layer_count) || !aoi_ini_params(job->params, 1)) {
        // One failure drops the layers and parameters made so far, so no half-filled set remains.
        aoi_layers_clear(job->layers);
        aoi_params_clear(job->params);
        return 0;
    }
    return 1;
}

int aoi_job_refresh_layers(AppState* app, AoiJob* job)
{
    if (!job || !job->layers)
        return 0;
    ListHead* layers = aoi_design_layers(app);
    // Names are filled in first through the design layer number; a layer still nameless would miss
    // the match below and lose its set-up.
    AOI_FOR_EACH(AoiLayer, l, job->layers)
        if (!l->name[0])
            if (LayerRec* d = lyr_find_existing(layers, l->design_layer))
                str_copy_n(l->name, lyr_name(d), kAoiText);
    const int count = aoi_job_layer_count(app);
    ListHead* fresh = plist_new();
    int number = 0, ok = 1;
    aoi_design_layers_each(app, [&](const AoiDesignLayer& d) {
        ++number;
        // Matching by name lets a layer keep its set-up when its design number or position
        // changed. Moving the node out of the old list also stops it from matching twice and from
        // being freed with that list.
        PtrNode* node = aoi_layers_find_name(job->layers, lyr_name(d.layer));
        if (node) {
            plist_unlink(job->layers, node);
            plist_append(fresh, node);
            auto* l = static_cast<AoiLayer*>(node->record);
            l->is_composite = d.is_composite;
            if (d.is_composite)
                l->composite_id = d.composite;
            l->number = number;
            l->design_layer = lyr_number(d.layer);
            l->layer_count = count;
            aoi_layer_default_pair(l);
            return 1;
        }
        AoiLayer* l = aoi_layer_new();
        if (!aoi_layer_defaults(app, l, count, number, lyr_number(d.layer), d.is_composite, d.composite)) {
            aoi_layer_free(l);
            ok = 0;
            return 0;
        }
        str_copy_n(l->name, lyr_name(d.layer), kAoiText);
        plist_push(fresh, l);
        return 1;
    });
    if (!number)
        ok = 0;
    // What is still in the old list was not claimed by the walk.
    aoi_layers_free(job->layers);
    job->layers = fresh;
    job->layer_count = count;
    return ok;
}
