// The inspection job's records: making them zeroed, freeing them with
// everything they own, deep copies and resets. Lists of each record type are
// the pointer-list operations bound to that type's new, free and copy.
#include "inspect/aoi_records.h"

#include <cstring>

#include "frame/frame.h"
#include "inspect/aoi_sr.h"

namespace {

template <class Rec>
Rec* aoi_rec_zalloc()
{
    void* p = mem_alloc_or_die(sizeof(Rec));
    std::memset(p, 0, sizeof(Rec));
    return static_cast<Rec*>(p);
}

template <class Rec>
void aoi_rec_free(Rec* rec)
{
    mem_free(rec, sizeof(Rec));
}

// Binds one record type's operations to the untyped list operations.
template <class Rec, Rec* (*New)(), void (*Free)(Rec*), void (*Copy)(Rec*, const Rec*)>
struct AoiListOps {
    static void free_one(void* r) { Free(static_cast<Rec*>(r)); }
    static void* new_one() { return New(); }
    static void copy_one(void* to, const void* from) { Copy(static_cast<Rec*>(to), static_cast<const Rec*>(from)); }
    static void free_list(ListHead* list) { plist_free_with(list, free_one); }
    static void clear_list(ListHead* list) { plist_clear_with(list, free_one); }
    // the destination is emptied of its records first (or made); a null
    // source leaves it untouched
    static void copy_list(ListHead** to, const ListHead* from)
    {
        if (!from)
            return;
        if (*to)
            clear_list(*to);
        else
            *to = plist_new();
        plist_copy_with(*to, from, copy_one, new_one);
    }
};

void aoi_no_copy_pair(AoiPair* to, const AoiPair* from)
{
    *to = *from;
}

using AoiTextOps = AoiListOps<AoiText, aoi_text_new, aoi_text_free, aoi_text_copy>;
using AoiParamOps = AoiListOps<AoiParam, aoi_param_new, aoi_param_free, aoi_param_copy>;
using AoiPairOps = AoiListOps<AoiPair, aoi_pair_new, aoi_pair_free, aoi_no_copy_pair>;
using AoiFrameOps = AoiListOps<AoiFrame, aoi_frame_new, aoi_frame_free, aoi_frame_copy>;
using AoiZoneOps = AoiListOps<AoiZone, aoi_zone_new, aoi_zone_free, aoi_zone_copy>;
using AoiAreaOps = AoiListOps<AoiScanArea, aoi_area_new, aoi_area_free, aoi_area_copy>;
using AoiLayerOps = AoiListOps<AoiLayer, aoi_layer_new, aoi_layer_free, aoi_layer_copy>;

// copies into a list the caller holds by value: an existing head is emptied,
// the copy goes in place
template <class Ops>
void aoi_copy_into(ListHead* to, const ListHead* from)
{
    if (!to || !from)
        return;
    ListHead* dst = to;
    Ops::copy_list(&dst, from);
}

}  // namespace

// ---- texts, parameters, pairs ------------------------------------------------

AoiText* aoi_text_new() { return aoi_rec_zalloc<AoiText>(); }
void aoi_text_free(AoiText* text) { if (text) aoi_rec_free(text); }
void aoi_text_copy(AoiText* to, const AoiText* from)
{
    if (to && from)
        str_copy_n(to->text, from->text, kAoiText);
}
void aoi_texts_free(ListHead* list) { AoiTextOps::free_list(list); }
void aoi_texts_clear(ListHead* list) { AoiTextOps::clear_list(list); }
void aoi_texts_copy(ListHead* to, const ListHead* from) { aoi_copy_into<AoiTextOps>(to, from); }

void aoi_texts_add(ListHead* list, const char* text)
{
    if (!list)
        return;
    AoiText* t = aoi_text_new();
    str_copy_n(t->text, text ? text : "", kAoiText);
    plist_push(list, t);
}

AoiParam* aoi_param_new()
{
    auto* p = aoi_rec_zalloc<AoiParam>();
    p->options = plist_new();
    return p;
}

void aoi_param_free(AoiParam* param)
{
    if (!param)
        return;
    aoi_texts_free(param->options);
    aoi_rec_free(param);
}

void aoi_param_copy(AoiParam* to, const AoiParam* from)
{
    if (!to || !from)
        return;
    to->id = from->id;
    std::memcpy(to->kind, from->kind, sizeof to->kind);
    to->kind[1] = '\0';
    str_copy_n(to->value, from->value, kAoiText);
    str_copy_n(to->name, from->name, kAoiParamName);
    AoiTextOps::copy_list(&to->options, from->options);
}

void aoi_params_free(ListHead* list) { AoiParamOps::free_list(list); }
void aoi_params_clear(ListHead* list) { AoiParamOps::clear_list(list); }
void aoi_params_copy(ListHead* to, const ListHead* from) { aoi_copy_into<AoiParamOps>(to, from); }

AoiPair* aoi_pair_new() { return aoi_rec_zalloc<AoiPair>(); }
void aoi_pair_free(AoiPair* pair) { if (pair) aoi_rec_free(pair); }
void aoi_pairs_free(ListHead* list) { AoiPairOps::free_list(list); }
void aoi_pairs_clear(ListHead* list) { AoiPairOps::clear_list(list); }

// ---- frames, zones, scan areas ----------------------------------------------

AoiFrame* aoi_frame_new() { return aoi_rec_zalloc<AoiFrame>(); }
void aoi_frame_free(AoiFrame* frame) { if (frame) aoi_rec_free(frame); }

void aoi_frame_copy(AoiFrame* to, const AoiFrame* from)
{
    if (!to || !from)
        return;
    // the fill share is measured again for each output, not copied
    to->col = from->col;
    to->row = from->row;
    to->area = from->area;
    to->rect = from->rect;
    to->seq = from->seq;
    to->skip = from->skip;
}

void aoi_frames_free(ListHead* list) { AoiFrameOps::free_list(list); }
void aoi_frames_clear(ListHead* list) { AoiFrameOps::clear_list(list); }
void aoi_frames_copy(ListHead* to, const ListHead* from) { aoi_copy_into<AoiFrameOps>(to, from); }

AoiZone* aoi_zone_new() { return aoi_rec_zalloc<AoiZone>(); }
void aoi_zone_free(AoiZone* zone) { if (zone) aoi_rec_free(zone); }
void aoi_zone_copy(AoiZone* to, const AoiZone* from)
{
    if (!to || !from)
        return;
    to->rect = from->rect;
    to->flag = from->flag;
}
void aoi_zones_free(ListHead* list) { AoiZoneOps::free_list(list); }
void aoi_zones_clear(ListHead* list) { AoiZoneOps::clear_list(list); }
void aoi_zones_copy(ListHead* to, const ListHead* from) { aoi_copy_into<AoiZoneOps>(to, from); }

AoiScanArea* aoi_area_new()
{
    auto* a = aoi_rec_zalloc<AoiScanArea>();
    a->frames = plist_new();
    a->zones = plist_new();
    return a;
}

void aoi_area_free(AoiScanArea* area)
{
    if (!area)
        return;
    aoi_frames_free(area->frames);
    aoi_zones_free(area->zones);
    aoi_rec_free(area);
}

void aoi_area_copy(AoiScanArea* to, const AoiScanArea* from)
{
    if (!to || !from)
        return;
    std::memcpy(to->origin, from->origin, sizeof to->origin);
    std::memcpy(to->tile_corner, from->tile_corner, sizeof to->tile_corner);
    to->overlap_x = from->overlap_x;
    to->overlap_y = from->overlap_y;
    to->frames_x = from->frames_x;
    to->frames_y = from->frames_y;
    to->min_line = from->min_line;
    to->min_space = from->min_space;
    to->rect = from->rect;
    to->number = from->number;
    std::memcpy(to->align_frame, from->align_frame, sizeof to->align_frame);
    AoiFrameOps::copy_list(&to->frames, from->frames);
    AoiZoneOps::copy_list(&to->zones, from->zones);
}

void aoi_areas_free(ListHead* list) { AoiAreaOps::free_list(list); }
void aoi_areas_clear(ListHead* list) { AoiAreaOps::clear_list(list); }
void aoi_areas_copy(ListHead* to, const ListHead* from) { aoi_copy_into<AoiAreaOps>(to, from); }

// ---- registration pins and layers --------------------------------------------

AoiRegPin* aoi_pin_new() { return aoi_rec_zalloc<AoiRegPin>(); }
void aoi_pin_free(AoiRegPin* pin) { if (pin) aoi_rec_free(pin); }
void aoi_pin_copy(AoiRegPin* to, const AoiRegPin* from)
{
    if (!to || !from)
        return;
    to->x = from->x;
    to->y = from->y;
    to->format = from->format;
}

AoiLayer* aoi_layer_new()
{
    auto* l = aoi_rec_zalloc<AoiLayer>();
    l->scan_areas = plist_new();
    l->learn_params = plist_new();
    l->reg_pin = aoi_pin_new();
    return l;
}

void aoi_layer_free(AoiLayer* layer)
{
    if (!layer)
        return;
    aoi_areas_free(layer->scan_areas);
    aoi_params_free(layer->learn_params);
    aoi_pin_free(layer->reg_pin);
    aoi_rec_free(layer);
}

void aoi_layer_copy_settings(AoiLayer* to, const AoiLayer* from)
{
    if (!to || !from)
        return;
    to->setup_confirmed = from->setup_confirmed;
    to->resolution = from->resolution;
    to->etch = from->etch;
    to->xstretch = from->xstretch;
    to->ystretch = from->ystretch;
    str_copy_n(to->calibration, from->calibration, kAoiText);
    to->tolerance = from->tolerance;
    to->thickness = from->thickness;
    str_copy_n(to->layer_view, from->layer_view, kAoiText);
    to->layer_count = from->layer_count;
    to->layup = from->layup;
    to->machine_type = from->machine_type;
    to->polarity = from->polarity;
    if (from->reg_pin) {
        if (!to->reg_pin)
            to->reg_pin = aoi_pin_new();
        aoi_pin_copy(to->reg_pin, from->reg_pin);
    }
    to->rotation = from->rotation;
    to->mirror = from->mirror;
    str_copy_n(to->nc_layer, from->nc_layer, kAoiText);
    to->scan_area_defined = from->scan_area_defined;
    to->pin_visited = from->pin_visited;
    to->zones_visited = from->zones_visited;
    AoiParamOps::copy_list(&to->learn_params, from->learn_params);
}

void aoi_layer_copy_setup(AoiLayer* to, const AoiLayer* from)
{
    if (!to || !from)
        return;
    aoi_layer_copy_settings(to, from);
    AoiAreaOps::copy_list(&to->scan_areas, from->scan_areas);
}

void aoi_layer_copy(AoiLayer* to, const AoiLayer* from)
{
    if (!to || !from)
        return;
    // the name stays the destination's own
    to->number = from->number;
    to->design_layer = from->design_layer;
    to->composite_id = from->composite_id;
    to->is_composite = from->is_composite;
    to->layer_pair = from->layer_pair;
    aoi_layer_copy_setup(to, from);
}

void aoi_layer_reset(AoiLayer* layer)
{
    if (!layer)
        return;
    ListHead* areas = layer->scan_areas;
    ListHead* params = layer->learn_params;
    AoiRegPin* pin = layer->reg_pin;
    aoi_areas_clear(areas);
    aoi_params_clear(params);
    if (pin)
        std::memset(pin, 0, sizeof *pin);
    std::memset(layer, 0, sizeof *layer);
    layer->scan_areas = areas;
    layer->learn_params = params;
    layer->reg_pin = pin;
}

void aoi_layers_free(ListHead* list) { AoiLayerOps::free_list(list); }
void aoi_layers_clear(ListHead* list) { AoiLayerOps::clear_list(list); }
void aoi_layers_copy(ListHead* to, const ListHead* from) { aoi_copy_into<AoiLayerOps>(to, from); }

// ---- jobs --------------------------------------------------------------------

AoiJob* aoi_job_alloc()
{
    auto* j = aoi_rec_zalloc<AoiJob>();
    j->layers = plist_new();
    j->params = plist_new();
    j->step_repeat = aoi_sr_new();
    return j;
}

void aoi_job_free(AoiJob* job)
{
    if (!job)
        return;
    aoi_layers_free(job->layers);
    aoi_params_free(job->params);
    aoi_sr_free(job->step_repeat);
    aoi_rec_free(job);
}

void aoi_job_copy(AoiJob* to, const AoiJob* from)
{
    if (!to || !from)
        return;
    // the step-and-repeat set-up is the job's own and is not copied
    str_copy_n(to->name, from->name, kAoiText);
    str_copy_n(to->pcb_name, from->pcb_name, kAoiText);
    str_copy_n(to->pcb_path, from->pcb_path, kAoiPathText);
    str_copy_n(to->description, from->description, kAoiText);
    to->layer_count = from->layer_count;
    AoiLayerOps::copy_list(&to->layers, from->layers);
    AoiParamOps::copy_list(&to->params, from->params);
}

void aoi_job_reset(AoiJob* job)
{
    if (!job)
        return;
    ListHead* layers = job->layers;
    ListHead* params = job->params;
    AoiStepRepeat* sr = job->step_repeat;
    aoi_layers_clear(layers);
    aoi_params_clear(params);
    aoi_sr_reset(sr);
    std::memset(job, 0, sizeof *job);
    job->layers = layers;
    job->params = params;
    job->step_repeat = sr;
}

std::int32_t aoi_layer_composite_id(const AoiLayer* layer)
{
    return layer ? layer->composite_id : -1;
}

std::int32_t aoi_layer_setup_confirmed(const AoiLayer* layer)
{
    return layer ? layer->setup_confirmed : 1;
}
