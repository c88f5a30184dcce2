// The NC data of footprints and placed symbols: one entry per NC layer, each
// owning the path list of that layer.
#include "frame/frame.h"
#include "model/model.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

namespace {

// Keeps lists of entries that tie a layer to the path list the entry owns. Most access goes
// through nc_sym_entry_find_or_add, which creates a missing entry with an empty path list, so even
// a lookup of a layer's paths can lengthen the list. Removal frees an entry's paths before the
// entry itself, and copying merges into whatever the target already holds.
NcSymbolNcEntry* ncsd_first(ListHead* data)
{
    return data ? static_cast<NcSymbolNcEntry*>(data->first) : nullptr;
}

}  // namespace

// On success the entry takes over the path list. On failure the list stays with the caller, which
// must free it. No check is made for an entry that already has this layer.
NcSymbolNcEntry* nc_sym_entry_add(ListHead* head, LayerRec* layer, ListHead* paths)
{
    if (!head || !layer || !paths)
        return nullptr;
    auto* e = static_cast<NcSymbolNcEntry*>(mem_alloc(sizeof(NcSymbolNcEntry)));
    if (!e)
        return nullptr;
    e->layer = layer;
    e->paths = paths;
    nc_list_append(head, e);
    return e;
}

NcSymbolNcEntry* nc_symdef_layer_entry(ListHead* head, LayerRec* layer)
{
    for (NcSymbolNcEntry* e = ncsd_first(head); e && layer; e = e->next)
        if (e->layer == layer)
            return e;
    return nullptr;
}

NcSymbolNcEntry* nc_sym_entry_find_or_add(ListHead* head, LayerRec* layer)
{
    if (NcSymbolNcEntry* found = nc_symdef_layer_entry(head, layer))
        return found;
    if (!head || !layer)
        return nullptr;
    ListHead* paths = lst_new();
    if (!paths)
        return nullptr;
    NcSymbolNcEntry* e = nc_sym_entry_add(head, layer, paths);
    // The new list was not taken over, so it is released here.
    if (!e)
        lst_free_head(paths);
    return e;
}

int nc_sym_entry_remove(AppState* app, ListHead* head, NcSymbolNcEntry** entry)
{
    if (!head || !entry || !*entry)
        return 0;
    NcSymbolNcEntry* e = *entry;
    // The paths are freed while the entry still supplies their layer and list.
    nc_path_list_free(app, e->layer, &e->paths);
    nc_list_unlink(head, e);
    mem_free(e, sizeof(NcSymbolNcEntry));
    *entry = nullptr;
    return 1;
}

int nc_sym_entries_free(AppState* app, ListHead* head)
{
    if (!head)
        return 0;
    // Each removal takes the first entry out, so the loop reads the head afresh every time. The
    // head itself stays allocated for further use.
    while (NcSymbolNcEntry* e = ncsd_first(head))
        nc_sym_entry_remove(app, head, &e);
    head->first = head->last = nullptr;
    head->count = 0;
    return 1;
}

int nc_sym_nc_copy(AppState* app, ListHead* target, ListHead* source)
{
    // Copying a list into itself is refused, since the paths would be appended to the very list
    // being walked.
    if (!target || !source || target == source)
        return 0;
    int ok = 1;
    for (NcSymbolNcEntry* e = ncsd_first(source); e; e = e->next) {
        NcSymbolNcEntry* into = nc_sym_entry_find_or_add(target, e->layer);
        if (!into) {
            ok = 0;
            // A failure does not stop the copy: the remaining layers are still tried, what was
            // copied stays in the target, and the result is 0.
            continue;
        }
        for (auto* p = e->paths ? static_cast<NcPath*>(e->paths->first) : nullptr; p; p = p->next)
            if (!nc_path_copy_into(app, into->paths, p, 0, 0, 0, 0, 0, 0, 0))
                ok = 0;
    }
    return ok;
}

// The layer must already exist, but its entry need not: one is added when missing.
ListHead* nc_sym_layer_paths(AppState* app, ListHead* head, int layer_number)
{
    LayerRec* layer = app ? lyr_find_existing(app->current_list, layer_number) : nullptr;
    NcSymbolNcEntry* e = layer ? nc_sym_entry_find_or_add(head, layer) : nullptr;
    return e ? e->paths : nullptr;
}

ListHead* nc_data_entry_paths(void* entry) { return entry ? static_cast<NcSymbolNcEntry*>(entry)->paths : nullptr; }

LayerRec* nc_data_entry_layer(void* entry) { return entry ? static_cast<NcSymbolNcEntry*>(entry)->layer : nullptr; }

// Every entry is made for one layer.
int nc_data_entry_names_layer(void* entry) { return nc_data_entry_layer(entry) ? 1 : 0; }

ListHead* nc_data_layer_entry(ListHead* data, LayerRec* layer)
{
    NcSymbolNcEntry* e = nc_sym_entry_find_or_add(data, layer);
    return e ? e->paths : nullptr;
}

// Only paths of kind 2 or 3 are linked, and in them only locations of kind 1, 10 or 11. A null
// instance clears the link. The result is 1 even if no location matched.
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
