// The design-layer mapping of matrix rows and composites of rows that
// switch polarity.
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "odb/odb_layermap.h"
#include "odb/odb_names.h"

namespace {

constexpr int kOdbLayerNameSize = 16;  // design layer names, terminator included

bool odb_lmap_name_taken(const char* name, void* context)
{
    const auto* list = static_cast<ListHead*>(context);
    for (LayerRec* l = lyr_first(const_cast<ListHead*>(list)); l; l = lyr_next(l))
        if (strcasecmp(lyr_name(l), name) == 0)
            return true;
    return false;
}

// No drawn item or pad is indexed on the layer and no NC tool table uses it.
bool odb_lmap_layer_is_empty(LayerRec* layer)
{
    ListHead* items = lyr_item_index(layer);
    ListHead* pads = lyr_pad_refs(layer);
    return (!items || items->count == 0) && (!pads || pads->count == 0) && !lyr_tool_table(layer);
}

}  // namespace

int odb_next_free_composite(AppState* app)
{
    for (int n = 0;; ++n) {
        bool used = false;
        for (Composite* c = comp_first(app); c && !used; c = comp_next(c))
            used = comp_number(c) == n && comp_layer_first(c) != nullptr;
        if (!used)
            return n;
    }
}

void OdbLayerMapList::bind(AppState* state)
{
    app = state;
    search = state ? lyr_first(state->current_list) : nullptr;
    top_side = 0;
}

bool OdbLayerMapList::uses(const OdbLayerMapEntry* entry, const LayerRec* layer) const
{
    if (entry->composite < 0)
        return entry->layer == layer;
    Composite* c = comp_find(comp_list(app), entry->composite);
    for (CompositeLayer* m = c ? comp_layer_first(c) : nullptr; m; m = comp_layer_next(m))
        if (comp_layer_number(m) == lyr_number(const_cast<LayerRec*>(layer)))
            return true;
    return false;
}

bool OdbLayerMapList::used_by_any(const LayerRec* layer) const
{
    OdbEach<OdbLayerMapEntry> each(entries);
    while (OdbLayerMapEntry* e = each.Next())
        if (uses(e, layer))
            return true;
    return false;
}

LayerRec* OdbLayerMapList::free_layer()
{
    for (LayerRec* l = search; l; l = lyr_next(l))
        if (odb_lmap_layer_is_empty(l) && !used_by_any(l)) {
            search = l;
            return l;
        }
    LayerRec* made = lyr_new_last(app->current_list);
    if (made)
        search = made;
    return made;
}

int OdbLayerMapList::make_layer(OdbMatrixLayer* row)
{
    if (!row || row->name.empty() || row->type == kOdbComponent)
        return 1;
    bool top = top_side != 0;
    const int type = odb_design_type(row, &top);
    top_side = top ? 1 : 0;
    LayerRec* layer = free_layer();
    if (!layer)
        return 0;
    char name[kOdbLayerNameSize];
    std::snprintf(name, sizeof name, "%s", row->name.c_str());
    unique_name(name, kOdbLayerNameSize, odb_lmap_name_taken, app->current_list, nullptr);
    lyr_change_name(layer, name);
    lyr_put_type(layer, type);
    OdbLayerMapEntry* entry = new OdbLayerMapEntry;
    if (!entry) {
        ui_message_box(app, msg_status_text(7), "IMPORT ODB++");
        return 0;
    }
    entry->row = row;
    entry->row_name.assign(row->name.c_str());
    entry->current = entry->layer = entry->row_layer = layer;
    entry->drill = row->type == kOdbDrill;
    entry->rout = row->type == kOdbRout;
    entries.Add(entry);
    row->mapping = entry;
    row->design_layer = layer;
    return 1;
}

int OdbLayerMapList::map_row(void* list, OdbMatrixLayer* row)
{
    return static_cast<OdbLayerMapList*>(list)->make_layer(row);
}

void OdbLayerMapList::begin(OdbLayerMapEntry* entry)
{
    entry->current = entry->row_layer;
    if (entry->composite >= 0) {
        Composite* c = comp_find(comp_list(app), entry->composite);
        CompositeLayer* first = c ? comp_layer_first(c) : nullptr;
        if (first)
            entry->current = lyr_find_existing(app->current_list, comp_layer_number(first));
    }
    entry->current_polarity = kOdbDark;
}

LayerRec* OdbLayerMapList::layer_for(OdbLayerMapEntry* entry, int polarity)
{
    if (!entry->current) {
        entry->current_polarity = polarity;
        return nullptr;
    }
    if (polarity == entry->current_polarity)
        return entry->current;
    if (entry->members == 0) {
        entry->composite = odb_next_free_composite(app);
        if (!add_member(entry, true))
            return nullptr;
    }
    LayerRec* layer = free_layer();
    if (!layer)
        return nullptr;
    // every step of the row is the row's kind of layer, so that the
    // composite stays one layer (of one type) when it is exported again
    if (entry->row_layer)
        lyr_put_type(layer, lyr_type(entry->row_layer));
    entry->current = entry->layer = layer;
    entry->layer_polarity = polarity;
    if (!add_member(entry, false))
        return nullptr;
    entry->current_polarity = polarity;
    return layer;
}

int OdbLayerMapList::add_member(OdbLayerMapEntry* entry, bool first)
{
    char base[80];
    if (first) {
        std::snprintf(base, sizeof base, "%s", lyr_name(entry->layer));
    } else {
        Composite* c = comp_find(comp_list(app), entry->composite);
        std::snprintf(base, sizeof base, "%s", c ? comp_name(c) : "");
    }
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "_%d", int(entry->members));
    char name[96];
    if (std::strlen(base) + std::strlen(suffix) >= size_t(kOdbLayerNameSize)) {
        for (int n = entry->composite + 1;; ++n) {
            std::snprintf(name, sizeof name, "_COMPO_%d%s", n, suffix);
            if (!odb_lmap_name_taken(name, app->current_list))
                break;
        }
    } else {
        std::snprintf(name, sizeof name, "%s%s", base, suffix);
    }
    lyr_change_name(entry->layer, name);
    if (!comp_edit(app, entry->composite, entry->members, lyr_number(entry->layer), entry->layer_polarity, base))
        return 0;
    ++entry->members;
    return 1;
}
