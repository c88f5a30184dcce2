// The external library slots' layers across a change of job. The part and
// CAP slots 1 and 2 live while the program runs, but their items point at
// layer records of the job they were read into, which a job reset frees
// and setting a job aside swaps. The references are noted by layer number
// and type while those layers exist and bound to the next job's layers
// once it is in place.
#include <unordered_map>
#include <vector>

#include "aperture/aperture.h"
#include "design/design.h"
#include "design/dsn_items.h"
#include "design/footprint.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc_records.h"

namespace {

struct SlotLayerRef {
    LayerRec** at;  // the item's, pad's or NC entry's layer field
    int list;       // the state's layer list it lay in (0 or 1)
    int number;
    int type;
    bool by_type;  // a footprint graphic a library file names by its type
};

std::vector<SlotLayerRef> g_noted;

// Calls f(field, graphic) for every layer field of the external slots'
// records: items with their polygons' fill lines, fill pads and voids,
// pads, and the footprints' NC entries. `graphic` is set for a
// footprint's graphics, whose layers a library file may name by type.
template <typename F>
void sl_pads(ListHead* pads, F& f)
{
    for (PadNode* p = pads ? static_cast<PadNode*>(pads->first) : nullptr; p; p = pad_next_raw(p))
        f(&p->layer, false);
}

template <typename F>
void sl_items(ListHead* items, bool graphic, F& f)
{
    for (Item* it = itm_first(items); it; it = itm_next(it)) {
        f(&it->layer, graphic);
        if (itm_kind(it) == kItemPoly) {
            sl_items(it->u.poly.fill_lines, graphic, f);
            sl_items(it->u.poly.voids, graphic, f);
            sl_pads(it->u.poly.fill_pads, f);
        }
    }
}

template <typename F>
void sl_walk(AppState* app, F f)
{
    for (int slot = 1; slot <= 2; ++slot) {
        for (FootprintDef* fp = lib_fp_first(dsn_footprint_list(app, slot)); fp; fp = fp->next) {
            sl_items(fp->graphics, true, f);
            sl_items(fp->refdes_items, false, f);
            sl_items(fp->device_items, false, f);
            sl_pads(fp->pads, f);
            for (auto* e = fp->nc_data ? static_cast<NcSymbolNcEntry*>(fp->nc_data->first) : nullptr; e;
                 e = e->next)
                f(&e->layer, false);
        }
        LibList* caps = dsn_cap_list(app, slot);
        for (CapRec* cap = caps ? cap_first(caps) : nullptr; cap; cap = cap->next) {
            sl_items(cap->geometry, false, f);
            sl_items(cap->cache, false, f);
        }
    }
}

// The next job's layer for a noted reference, made when it lacks one: by
// type as the reader of "FPLAYERTYPE" makes it, by number with the old
// layer's type.
LayerRec* sl_layer_for(ListHead* layers, const SlotLayerRef& ref)
{
    if (ref.by_type) {
        if (LayerRec* same = lyr_first_of_type(layers, ref.type))
            return same;
        LayerRec* made = lyr_new_last(layers);
        return made ? lyr_put_type(made, ref.type) : nullptr;
    }
    if (LayerRec* same = lyr_find_existing(layers, ref.number))
        return same;
    LayerRec* made = lyr_find(layers, ref.number);
    return made ? lyr_put_type(made, ref.type) : nullptr;
}

}  // namespace

void lib_slot_layers_note(AppState* app)
{
    if (!app || !app->design)
        return;
    std::unordered_map<LayerRec*, int> in_list;
    for (int i = 0; i < 2; ++i)
        for (LayerRec* l = lyr_first(app->lists[i]); l; l = lyr_next(l))
            in_list.emplace(l, i);
    if (in_list.empty())
        return;
    sl_walk(app, [&](LayerRec** at, bool graphic) {
        const auto found = *at ? in_list.find(*at) : in_list.end();
        if (found == in_list.end())
            return;
        const int type = lyr_type(*at);
        g_noted.push_back({at, found->second, lyr_number(*at), type, graphic && dsn_layer_written_by_type(type)});
        *at = nullptr;
    });
}

void lib_slot_layers_bind(AppState* app)
{
    if (!app) {
        g_noted.clear();
        return;
    }
    for (const SlotLayerRef& ref : g_noted)
        if (ListHead* layers = app->lists[ref.list])
            *ref.at = sl_layer_for(layers, ref);
    g_noted.clear();
}
