// The NC data of footprints and placed symbols: one entry per NC layer, each
// owning the path list of that layer.
#include "frame/frame.h"
#include "model/model.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

namespace {

NcSymbolNcEntry* ncsd_first(ListHead* data)
{
    return data ? static_cast<NcSymbolNcEntry*>(data->first) : nullptr;
}

NcSymbolNcEntry* ncsd_add(ListHead* data, LayerRec* layer, ListHead* paths)
{
    if (!data || !layer || !paths)
        return nullptr;
    auto* e = static_cast<NcSymbolNcEntry*>(mem_alloc(sizeof(NcSymbolNcEntry)));
    if (!e)
        return nullptr;
    e->layer = layer;
    e->paths = paths;
    nc_list_append(data, e);
    return e;
}

}  // namespace

void* nc_data_entry_find(ListHead* data, LayerRec* layer)
{
    for (NcSymbolNcEntry* e = ncsd_first(data); e && layer; e = e->next)
        if (e->layer == layer)
            return e;
    return nullptr;
}

ListHead* nc_data_entry_paths(void* entry) { return entry ? static_cast<NcSymbolNcEntry*>(entry)->paths : nullptr; }

LayerRec* nc_data_entry_layer(void* entry) { return entry ? static_cast<NcSymbolNcEntry*>(entry)->layer : nullptr; }

// Every entry is made for one layer.
int nc_data_entry_names_layer(void* entry) { return nc_data_entry_layer(entry) ? 1 : 0; }

ListHead* nc_data_layer_entry(ListHead* data, LayerRec* layer)
{
    if (void* found = nc_data_entry_find(data, layer))
        return nc_data_entry_paths(found);
    if (!data || !layer)
        return nullptr;
    ListHead* paths = lst_new();
    if (!paths)
        return nullptr;
    if (!ncsd_add(data, layer, paths)) {
        lst_free_head(paths);
        return nullptr;
    }
    return paths;
}

int nc_data_clear(AppState* app, ListHead* data)
{
    if (!data)
        return 0;
    while (NcSymbolNcEntry* e = ncsd_first(data)) {
        nc_list_unlink(data, e);
        nc_path_list_free(app, e->layer, &e->paths);
        mem_free(e, sizeof(NcSymbolNcEntry));
    }
    data->first = data->last = nullptr;
    data->count = 0;
    return 1;
}

int nc_data_copy(AppState* app, ListHead* destination, ListHead* source)
{
    if (!destination || !source || destination == source)
        return 0;
    int ok = 1;
    for (NcSymbolNcEntry* e = ncsd_first(source); e; e = e->next) {
        ListHead* paths = nc_data_layer_entry(destination, e->layer);
        if (!paths) {
            ok = 0;
            continue;
        }
        for (auto* p = e->paths ? static_cast<NcPath*>(e->paths->first) : nullptr; p; p = p->next)
            if (!nc_path_copy_into(app, paths, p, 0, 0, 0, 0, 0, 0, 0))
                ok = 0;
    }
    return ok;
}

int nc_data_link_path(NcPath* path, SymbolInst* instance)
{
    if (!path || (path->kind != 2 && path->kind != 3))
        return 0;
    ListHead* hits = nc_path_locs(path);
    for (auto* l = hits ? static_cast<NcLoc*>(hits->first) : nullptr; l; l = l->next)
        if (l->kind == 1 || l->kind == 10 || l->kind == 11)
            l->data = instance;
    return 1;
}

int nc_data_link_instance(ListHead* data, SymbolInst* instance)
{
    if (!data)
        return 0;
    for (NcSymbolNcEntry* e = ncsd_first(data); e; e = e->next)
        for (auto* p = e->paths ? static_cast<NcPath*>(e->paths->first) : nullptr; p; p = p->next)
            nc_data_link_path(p, instance);
    return 1;
}
