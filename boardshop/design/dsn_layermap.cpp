// The layer map of an external design file: which layer of this design takes
// each of the file's layers when the file is merged or loaded as a library
// with a map. The map commands are macro commands, so that a macro can
// prepare a merge; one mapping exists at a time.
#include "design/design.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

namespace {

// layer types a design holds once
const int kDlmOnceTypes[] = {0, 3, 6, 7, 8, 11, 12, 16, 17, 19, 20};
constexpr int kDlmTypeGraphic = 4;
constexpr int kDlmTypeNcData = 21;
constexpr const char* kDlmAborted = "Layer Mapping aborted";

struct DlmState {
    ListHead* layers = nullptr;             // the external file's layers
    ListHead* tools = nullptr;              // its NC tool tables
    std::vector<DsnLayerMapEntry> entries;  // in the order made
    std::vector<LayerRec*> load_map;        // file layer number -> layer, while installed
    bool active = false;
};

DlmState g_dlm;

void dlm_free_tables(ListHead** tables)
{
    if (!*tables)
        return;
    while (auto* t = static_cast<NcToolTable*>((*tables)->first)) {
        (*tables)->first = t->next;
        nc_tbl_free(&t);
    }
    lst_free_head(*tables);
    *tables = nullptr;
}

void dlm_free_external(AppState* app)
{
    if (g_dlm.layers) {
        while (LayerRec* l = lyr_nth(g_dlm.layers, 0))
            lyr_delete(app, g_dlm.layers, l);
        lst_free_head(g_dlm.layers);
        g_dlm.layers = nullptr;
    }
    dlm_free_tables(&g_dlm.tools);
}

int dlm_is_once_type(int type)
{
    for (int t : kDlmOnceTypes)
        if (t == type)
            return 1;
    return 0;
}

int dlm_design_has_type(ListHead* layers, int type, const LayerRec* except)
{
    for (LayerRec* l = lyr_nth(layers, 0); l; l = l->next)
        if (l != except && l->type == type)
            return 1;
    return 0;
}

// An NC data layer mapped to a new layer shares the table an earlier such
// mapping copied from the same external table; otherwise it gets a copy of
// its own, numbered one above the design's table count.
void dlm_assign_nc_table(AppState* app, LayerRec* layer, LayerRec* external)
{
    NcToolTable* source = external->tool_table;
    if (!source)
        return;
    for (const DsnLayerMapEntry& e : g_dlm.entries) {
        LayerRec* other = e.created ? lyr_find_existing(g_dlm.layers, e.file_layer) : nullptr;
        if (other && other->type == kDlmTypeNcData && other->tool_table == source && e.target) {
            lyr_assign_tool_table(app, layer, e.target->tool_table);
            return;
        }
    }
    ListHead* tables = nc_tbl_list(app);
    NcToolTable* copy = tables ? nc_tbl_copy(source) : nullptr;
    if (!copy)
        return;
    copy->number = tables->count + 1;
    nc_list_append(tables, copy);
    lyr_assign_tool_table(app, layer, copy);
}

int dlm_to_new(AppState* app, int external_number, int type, int discard)
{
    if (!g_dlm.active)
        return 1;
    LayerRec* external = lyr_find_existing(g_dlm.layers, external_number);
    if (!external || !app->lists[0])
        return 1;
    LayerRec* layer = lyr_new_last(app->lists[0]);
    if (!layer)
        return 1;
    if (!dlm_is_once_type(type) || !dlm_design_has_type(app->lists[0], type, layer))
        layer->type = type;
    if (std::strncmp(external->name, "Layer_", 6) != 0)
        str_copy_n(layer->name, external->name, sizeof layer->name);
    if (type == kDlmTypeNcData && layer->type == kDlmTypeNcData) {
        layer->nc_subtype = external->type == kDlmTypeNcData ? external->nc_subtype : 0;
        dlm_assign_nc_table(app, layer, external);
    }
    g_dlm.entries.push_back({external_number, layer, 1, discard, external->type});
    lyr_changed_notify(app);
    return 0;
}

} // namespace

int dsn_layermap_start(AppState* app, const char* path)
{
    if (!app)
        return 1;
    dsn_free_load_maps(app);
    std::FILE* f = path && *path ? std::fopen(path, "r") : nullptr;
    if (!f)
        return 1;
    const int check = dsn_header_check(app, f);
    std::fclose(f);
    if (check != 0) {
        ui_message_box(app, dsn_header_message(check), kDlmAborted);
        return 1;
    }
    dsn_read_reset_running();
    // the file's own layers and tools are read apart from the design, which
    // keeps its undo journal
    const int recording = undo_recording();
    undo_set_recording(0);
    g_dlm.layers = lst_new_head();
    g_dlm.tools = g_dlm.layers ? lst_new_head() : nullptr;
    f = g_dlm.tools ? std::fopen(path, "r") : nullptr;
    if (!f) {
        dlm_free_external(app);
        undo_set_recording(recording);
        return 1;
    }
    dsn_read_tables_and_layers(app, f, g_dlm.layers, g_dlm.tools);
    std::fclose(f);
    g_dlm.active = true;
    undo_set_recording(recording);
    return 0;
}

int dsn_layermap_to_layer(AppState* app, int external_number, int design_number)
{
    if (!app || !g_dlm.active)
        return 1;
    LayerRec* target = lyr_find_existing(app->lists[0], design_number);
    if (!target) {
        // an entry without a layer would drop the file layer's data unseen
        char text[64];
        str_format(text, sizeof text, "Layer %d does not exist", design_number + 1);
        ui_message_box(app, text, kDlmAborted);
        return 1;
    }
    LayerRec* external = lyr_find_existing(g_dlm.layers, external_number);
    g_dlm.entries.push_back({external_number, target, 0, 0, external ? external->type : kDlmTypeGraphic});
    return 0;
}

int dsn_layermap_to_new(AppState* app, int external_number, int type)
{
    return app ? dlm_to_new(app, external_number, type, 0) : 1;
}

int dsn_layermap_to_none(AppState* app, int external_number)
{
    return app ? dlm_to_new(app, external_number, kDlmTypeGraphic, 1) : 1;
}

int dsn_free_load_maps(AppState* app)
{
    dsn_set_load_layer_map(nullptr, 0);
    g_dlm.load_map.clear();
    g_dlm.entries.clear();
    dlm_free_external(app);
    g_dlm.active = false;
    return 1;
}

int dsn_layermap_active()
{
    return g_dlm.active ? 1 : 0;
}

ListHead* dsn_external_layers()
{
    return g_dlm.layers;
}

const DsnLayerMapEntry* dsn_layermap_find(int external_number)
{
    for (auto e = g_dlm.entries.rbegin(); e != g_dlm.entries.rend(); ++e)
        if (e->file_layer == external_number)
            return &*e;
    return nullptr;
}

int dsn_layermap_count()
{
    return static_cast<int>(g_dlm.entries.size());
}

const DsnLayerMapEntry* dsn_layermap_nth(int index)
{
    if (index < 0 || index >= dsn_layermap_count())
        return nullptr;
    return &g_dlm.entries[static_cast<std::size_t>(index)];
}

void dsn_layermap_install()
{
    g_dlm.load_map.clear();
    for (const DsnLayerMapEntry& e : g_dlm.entries) {
        if (e.file_layer < 0 || e.file_layer > kLayerNumberMax)
            continue;
        if (static_cast<std::size_t>(e.file_layer) >= g_dlm.load_map.size())
            g_dlm.load_map.resize(static_cast<std::size_t>(e.file_layer) + 1, nullptr);
        g_dlm.load_map[static_cast<std::size_t>(e.file_layer)] = e.target;
    }
    if (g_dlm.load_map.empty())
        dsn_set_load_layer_map(nullptr, 0);
    else
        dsn_set_load_layer_map(g_dlm.load_map.data(), static_cast<int>(g_dlm.load_map.size()));
}

int mc_external_map_layer_start(AppState* app, const char* text)
{
    return dsn_layermap_start(app, text);
}

int mc_external_map_layer2layer(AppState* app, int a1, int a2)
{
    return dsn_layermap_to_layer(app, a1, a2);
}

int mc_external_map_layer2new(AppState* app, int a1, int a2)
{
    return dsn_layermap_to_new(app, a1, a2);
}

int mc_external_map_layer2none(AppState* app, int a1)
{
    return dsn_layermap_to_none(app, a1);
}

int mc_external_map_cancel(AppState* app)
{
    return dsn_free_load_maps(app);
}
