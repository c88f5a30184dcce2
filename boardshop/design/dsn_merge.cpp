// Design merge: another design file read into one footprint definition of
// this design, flattened. Its drawn items, pads, drill holes, NC paths, vias
// and component pins become the footprint's own; its apertures, padstacks,
// fonts, text styles, notes, custom apertures and mill tabs join the design's
// tables (renumbered where they clash). Layers go through the layer map the
// mapping commands built, or by number when none was built.
#include "design/design.h"
#include "design/dsn_items.h"
#include "design/dsn_load.h"
#include "design/footprint.h"

#include <cstring>
#include <utility>
#include <vector>

#include "aperture/aperture.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

namespace {

constexpr int kDmgWordSize = 128;
constexpr int kDmgPadTeardrop = 0x40;    // the pad readers' teardrop flag
constexpr int kDmgTypeTop = 0;
constexpr int kDmgTypeBottom = 3;
constexpr double kDmgOldToolsVersion = 5.4999;
constexpr const char* kDmgTitle = "Merge Aborted";
constexpr const char* kDmgNoticeTitle = "File Merge";

// One file layer's tool renumbering: file tool reference -> design reference.
struct DmgToolMap {
    int file_layer;
    std::vector<std::pair<int, int>> refs;
};

// The state of the running merge; active only inside dsn_merge.
struct DmgState {
    bool active = false;
    ListHead* components = nullptr;
    ListHead* vias = nullptr;
    LibList* footprints = nullptr;
    std::vector<std::pair<int, int>> tabs;  // file tab id -> design tab id, 0 dropped
    std::vector<DmgToolMap> tool_maps;
    char last_file[kPathSize] = "";
};

DmgState g_dmg;

int dmg_is(const char* word, int keyword) { return str_icompare(word, dsn_keyword(keyword)) == 0; }

int dmg_is_nc_type(int type) { return type == 21 || type == 9 || type == 10 || type == 15; }

// ---- tool-number maps ---------------------------------------------------------

// Each file NC layer mapped onto an existing layer renumbers its tools into
// the target layer's table: a tool of the same size and type is reused, else
// one is added.
void dmg_build_tool_maps()
{
    g_dmg.tool_maps.clear();
    ListHead* external = dsn_external_layers();
    for (int i = 0; i < dsn_layermap_count(); ++i) {
        const DsnLayerMapEntry* e = dsn_layermap_nth(i);
        if (!e || e->created || !e->target || !dmg_is_nc_type(e->type))
            continue;
        LayerRec* ext = external ? lyr_find_existing(external, e->file_layer) : nullptr;
        NcToolTable* from = ext ? ext->tool_table : nullptr;
        NcToolTable* to = e->target->tool_table;
        if (!from || !to || from == to)
            continue;
        DmgToolMap map{e->file_layer, {}};
        for (auto* t = static_cast<NcTool*>(from->tools.first); t; t = t->next) {
            NcTool* same = nc_tool_find_or_add(to, t->size, t->type);
            if (same)
                map.refs.emplace_back(t->reference, same->reference);
        }
        // a newer entry of the same file layer wins, as in the layer map
        for (auto it = g_dmg.tool_maps.begin(); it != g_dmg.tool_maps.end(); ++it)
            if (it->file_layer == e->file_layer) {
                g_dmg.tool_maps.erase(it);
                break;
            }
        g_dmg.tool_maps.push_back(std::move(map));
    }
}

// ---- mill tabs ----------------------------------------------------------------

void dmg_tab_map_add(int file_id, int design_id)
{
    for (auto& pair : g_dmg.tabs)
        if (pair.first == file_id) {
            pair.second = design_id;
            return;
        }
    g_dmg.tabs.emplace_back(file_id, design_id);
}

// ---- layers -------------------------------------------------------------------

// The design layer that receives the mirror partner of what lies on layer:
// through the external layer mapped onto it and that layer's partner when a
// mapping exists, else the design layer's own partner.
LayerRec* dmg_mirror_layer(AppState* app, LayerRec* layer)
{
    if (!layer)
        return nullptr;
    ListHead* external = dsn_external_layers();
    if (!external)
        return layer->partner ? layer->partner : layer;
    int file_number = layer->number;
    for (int i = 0; i < dsn_layermap_count(); ++i) {
        const DsnLayerMapEntry* e = dsn_layermap_nth(i);
        if (e && e->target == layer)
            file_number = e->file_layer;  // the newest entry onto the layer wins
    }
    LayerRec* ext = lyr_find_existing(external, file_number);
    if (!ext || !ext->partner || ext->partner == ext)
        return layer;
    LayerRec* mirrored = dsn_map_layer(app->lists[0], ext->partner->number);
    return mirrored ? mirrored : layer;
}

// The design layer that the merged file's first layer of the type reaches.
LayerRec* dmg_first_of_type(AppState* app, int type)
{
    ListHead* external = dsn_external_layers();
    ListHead* layers = external ? external : app->lists[0];
    for (LayerRec* l = lyr_nth(layers, 0); l; l = l->next)
        if (l->type == type)
            return external ? dsn_map_layer(app->lists[0], l->number) : l;
    return nullptr;
}

// "*LAYERMAPS" of the merged file: mirror partners among the external layers.
int dmg_read_layermaps(std::FILE* stream)
{
    ListHead* external = dsn_external_layers();
    char word[kDmgWordSize];
    while (dsn_read_word(stream, word, sizeof word)) {
        if (dmg_is(word, DK_S_END_LAYERMAPS))
            return 1;
        std::int32_t ab[2];
        if (dsn_read_ints(stream, ab, 2) != 2 || !external)
            continue;
        LayerRec* from = lyr_find_existing(external, ab[0]);
        LayerRec* to = lyr_find_existing(external, ab[1]);
        if (from)
            from->partner = to ? to : from;
    }
    return 0;
}

// ---- the section loop -----------------------------------------------------------

int dmg_read_named(AppState* app, std::FILE* stream, int (*reader)(AppState*, int, std::FILE*), int list_index)
{
    char name[kDmgWordSize];
    dsn_read_word(stream, name, sizeof name);  // the list's name: the design's list keeps its own
    return reader(app, list_index, stream);
}

void dmg_read_sections(AppState* app, std::FILE* stream, FootprintDef* footprint)
{
    ListHead* graphics = lib_fp_graphics(footprint);
    ListHead* pads = lib_fp_pads(footprint);
    ListHead* nc_data = lib_fp_nc_data(footprint);
    std::rewind(stream);
    char word[kDmgWordSize];
    while (dsn_read_word(stream, word, sizeof word)) {
        if (dmg_is(word, DK_S_NOTES)) {
            dsn_read_notes(app, stream);
        } else if (dmg_is(word, DK_S_FONTS)) {
            if (app->settings && app->settings->refresh_fonts)
                dsn_read_font_headers(app, stream, 1);
            else
                dsn_read_fonts(app, stream);
        } else if (dmg_is(word, DK_S_TSTYLE)) {
            dsn_read_text_styles(app, stream);
        } else if (dmg_is(word, DK_S_MILL_TABS)) {
            dsn_map_mill_tabs_read(app, stream);
        } else if (dmg_is(word, DK_S_GRAPHIC)) {
            dsn_read_graphic_section(app, graphics, nullptr, stream, 1, 0, nc_data);
        } else if (dmg_is(word, DK_S_APERTURES)) {
            dsn_read_apertures(app, 1, stream);
        } else if (dmg_is(word, DK_S_APERTURES1)) {
            dsn_read_apertures1(app, 1, stream);
        } else if (dmg_is(word, DK_S_APERTURES2)) {
            dsn_read_apertures2(app, 1, stream);
        } else if (dmg_is(word, DK_S_FP_LIBRARY)) {
            dmg_read_named(app, stream, dsn_read_fp_library, -1);
        } else if (dmg_is(word, DK_S_CAP_LIBRARY)) {
            dmg_read_named(app, stream, dsn_read_cap_library, 0);
        } else if (dmg_is(word, DK_S_CMP)) {
            dsn_read_component(app, 1, stream);
        } else if (dmg_is(word, DK_S_NETS)) {
            dsn_read_nets(app, 1, footprint, stream);
        } else if (dmg_is(word, DK_S_PADS1) || dmg_is(word, DK_S_PADTDROPS1)) {
            dsn_read_pads(app, pads, nullptr, stream, dmg_is(word, DK_S_PADTDROPS1) ? kDmgPadTeardrop : 0, 1);
        } else if (dmg_is(word, DK_S_PADS) || dmg_is(word, DK_S_PADTDROPS)) {
            dsn_read_pads_old(app, pads, nullptr, stream, dmg_is(word, DK_S_PADTDROPS) ? kDmgPadTeardrop : 0, 1);
        } else if (dmg_is(word, DK_S_PADDRILLHOLES1)) {
            dsn_read_drill_holes(app, stream, 1, nc_data);
        } else if (dmg_is(word, DK_S_PADDRILLHOLES)) {
            dsn_read_drill_holes_old(app, stream, 1, nc_data);
        } else if (dmg_is(word, DK_S_VIAS1)) {
            dsn_read_vias(app, g_dmg.vias, nullptr, 1, stream);
        } else if (dmg_is(word, DK_S_VIAS)) {
            dsn_read_vias_old(app, g_dmg.vias, nullptr, 1, stream);
        } else if (dmg_is(word, DK_S_PADSTKS)) {
            // merge mode -1 folds at the section's end: the padstack map
            // exists before the vias and pins that name padstacks
            dsn_read_padstacks(app, -1, stream);
        } else if (dmg_is(word, DK_S_PADSTACKS)) {
            dsn_read_padstacks_old(app, -1, stream);
        } else if (dmg_is(word, DK_S_DRC_RULES) || dmg_is(word, DK_S_DRC_RULES1)) {
            dsn_skip_drc_rules(stream);
        } else if (dmg_is(word, DK_S_DRC_ERRORS)) {
            dsn_skip_drc_errors(stream);
        } else if (dmg_is(word, DK_S_LAYERMAPS)) {
            dmg_read_layermaps(stream);
        } else if (dmg_is(word, DK_S_NC_PATHS)) {
            dsn_read_owner_nc_paths(app, footprint, stream);
        }
    }
    std::clearerr(stream);
}

// ---- flattening ----------------------------------------------------------------

// One pad of the footprint per padstack layer that has a D-code.
void dmg_padstack_pads(AppState* app, ListHead* pads, Padstack* padstack, DbPoint at, Component* mirror_of)
{
    for (PadstackLayerEntry* e = padstack ? padstack->layers_first : nullptr; e; e = e->next) {
        if (e->dcode == -1 || !e->layer)
            continue;
        LayerRec* layer = mirror_of ? dmg_mirror_layer(app, e->layer) : e->layer;
        pad_create(app, pads, at.x, at.y, layer, e->dcode, nullptr, 0);
    }
}

void dmg_explode_vias(AppState* app, ListHead* pads)
{
    for (auto* v = static_cast<Via*>(g_dmg.vias->first); v; v = v->next)
        dmg_padstack_pads(app, pads, v->padstack, DbPoint{v->x, v->y}, nullptr);
}

void dmg_component_pins(AppState* app, Component* c, ListHead* pads)
{
    const bool bottom = !cmp_is_top(c);
    LayerRec* top = dmg_first_of_type(app, kDmgTypeTop);
    LayerRec* bottom_layer = dmg_first_of_type(app, kDmgTypeBottom);
    ListHead* pins = cmp_pins(c);
    for (auto* pin = pins ? static_cast<CompPin*>(pins->first) : nullptr; pin; pin = pin->next) {
        const DbPoint at = cmp_place_point(c, DbPoint{pin->x, pin->y});
        if (pin->kind == 1) {
            if (pin->smt_dcode == -1)
                continue;
            // a bottom-side pin of a top component, or a top-side pin of a
            // bottom component, lies on the bottom
            const bool on_bottom = (pin->side == 1) != bottom;
            LayerRec* layer = on_bottom ? bottom_layer : top;
            if (layer)
                pad_create(app, pads, at.x, at.y, layer, pin->smt_dcode, nullptr, 0);
        } else {
            dmg_padstack_pads(app, pads, pin->padstack, at, bottom ? c : nullptr);
        }
    }
}

void dmg_component_items(AppState* app, Component* c, ListHead* graphics)
{
    const bool bottom = !cmp_is_top(c);
    for (ListHead* items : {cmp_graphics(c), cmp_refdes_items(c), cmp_device_items(c)})
        for (Item* it = items ? itm_first(items) : nullptr; it; it = itm_next(it)) {
            DrawAttr attr{};
            itm_get_attr(it, &attr);
            if (bottom)
                attr.layer = dmg_mirror_layer(app, attr.layer);
            itm_copy_transform(app, it, c, graphics, &attr, 0, 0, 0);
        }
}

// What the merged file put on a layer mapped to none leaves the footprint.
void dmg_drop_layer_data(AppState* app, FootprintDef* footprint, LayerRec* layer)
{
    ListHead* graphics = lib_fp_graphics(footprint);
    for (Item* it = graphics ? itm_first(graphics) : nullptr; it;)
        it = itm_layer(it) == layer ? itm_delete(app, graphics, it, 0) : itm_next(it);
    ListHead* pads = lib_fp_pads(footprint);
    for (auto* p = pads ? static_cast<PadNode*>(pads->first) : nullptr; p;)
        p = pad_layer(p) == layer ? pad_delete(app, pads, p, 0) : pad_next_raw(p);
    ListHead* nc_data = lib_fp_nc_data(footprint);
    for (auto* e = nc_data ? static_cast<NcSymbolNcEntry*>(nc_data->first) : nullptr; e; e = e->next)
        if (e->layer == layer && e->paths)
            nc_path_delete_all(app, nullptr, e->paths);
}

void dmg_free_temporaries(AppState* app)
{
    if (g_dmg.components) {
        cmp_list_delete_all(app, g_dmg.components, 0);
        lst_free_head(g_dmg.components);
    }
    if (g_dmg.vias) {
        via_list_delete_all(app, g_dmg.vias);
        lst_free_head(g_dmg.vias);
    }
    if (g_dmg.footprints)
        lib_fp_list_free(app, g_dmg.footprints);
    g_dmg.components = nullptr;
    g_dmg.vias = nullptr;
    g_dmg.footprints = nullptr;
    g_dmg.tool_maps.clear();
    g_dmg.tabs.clear();
    g_dmg.active = false;
    dsn_merge_release();
}

int dmg_prepare(AppState* app)
{
    g_dmg.components = lst_new_counted();
    g_dmg.vias = lst_new_counted();
    g_dmg.footprints = lib_fp_list_new("");
    g_dmg.tabs.clear();
    g_dmg.active = true;
    if (!g_dmg.components || !g_dmg.vias || !g_dmg.footprints || !dsn_merge_prepare()) {
        dmg_free_temporaries(app);
        return 0;
    }
    apt_table_begin_merge(app);
    return 1;
}

}  // namespace

ListHead* dsn_merge_components() { return g_dmg.active ? g_dmg.components : nullptr; }
ListHead* dsn_merge_vias() { return g_dmg.active ? g_dmg.vias : nullptr; }
LibList* dsn_merge_footprints() { return g_dmg.active ? g_dmg.footprints : nullptr; }
const char* dsn_merge_last_file() { return g_dmg.last_file; }

int dsn_map_tool_table(int tool, int layer_number)
{
    for (const DmgToolMap& map : g_dmg.tool_maps) {
        if (map.file_layer != layer_number)
            continue;
        for (const auto& pair : map.refs)
            if (pair.first == tool)
                return pair.second;
        break;
    }
    return tool;
}

int dsn_map_mill_tab(int id)
{
    for (const auto& pair : g_dmg.tabs)
        if (pair.first == id)
            return pair.second;
    return id;
}

int dsn_map_mill_tabs_read(AppState* app, std::FILE* stream)
{
    ListHead* read = lst_new_counted();
    if (!read)
        return dsn_skip_section(stream, DK_S_END_MILL_TABS);
    const int result = nc_tabs_read(app, read, stream, DK_MILL_TAB);
    int dropped = 0;
    for (auto* tab = static_cast<MillTab*>(read->first); tab; tab = tab->next) {
        // an equal tab of the design, else a copy with the next id (none
        // past 99); a tab with no room left maps to none, so that no merged
        // path names an unrelated tab of the design
        MillTab* same = nc_tab_find_or_add_same(app, tab);
        dropped += same ? 0 : 1;
        dmg_tab_map_add(tab->id, same ? same->id : 0);
    }
    nc_tab_list_free(&read);
    if (dropped)
        ui_message_box(app, "Mill tabs of the merged design were dropped:\nthe design holds 99 mill tabs.",
                       kDmgNoticeTitle);
    return result;
}

int dsn_merge(AppState* app, const char* part_name, std::FILE* stream, FootprintDef* footprint)
{
    if (!app || !stream || !footprint)
        return 1;
    dsn_read_reset_running();
    dsn_sr_invalid_reset();
    dsn_load_begin_sections(app);
    const int check = dsn_header_check(app, stream);
    if (check != 0) {
        ui_message_box(app, dsn_header_message(check), kDmgTitle);
        return 1;
    }
    if (dsn_scan_mode(app, stream) != 0) {
        std::rewind(stream);
        return 1;
    }
    dsn_load_after_settings(app);
    const int recording = undo_recording();
    undo_set_recording(0);
    undo_clear_current(app);
    for (int editor : {kEditorPart, kEditorCap, kEditorSymbol})
        undo_clear_editor(app, editor);
    if (!dmg_prepare(app)) {
        undo_set_recording(recording);
        return 1;
    }
    dsn_layermap_install();
    if (dsn_find_dbversion(app, stream) < kDmgOldToolsVersion)
        dsn_merge_old_tools(app, stream);
    else
        dmg_build_tool_maps();
    str_copy_n(g_dmg.last_file, part_name ? part_name : "", sizeof g_dmg.last_file);

    dmg_read_sections(app, stream, footprint);

    ListHead* pads = lib_fp_pads(footprint);
    ListHead* graphics = lib_fp_graphics(footprint);
    dmg_explode_vias(app, pads);
    for (auto* c = static_cast<Component*>(g_dmg.components->first); c; c = c->next) {
        dmg_component_pins(app, c, pads);
        dmg_component_items(app, c, graphics);
    }
    const int padstacks_dropped = dsn_merge_padstacks_dropped();
    dmg_free_temporaries(app);
    if (apt_table_is_merge(app->apertures))
        apt_table_end_merge(app);
    if (app->apertures)
        apt_undefined_check(app, app->apertures, 1);
    for (int i = 0; i < dsn_layermap_count(); ++i)
        if (const DsnLayerMapEntry* e = dsn_layermap_nth(i); e && e->discard && e->target)
            dmg_drop_layer_data(app, footprint, e->target);
    if (padstacks_dropped)
        ui_message_box(app, "The padstack table is full:\npadstacks of the merged design were dropped.",
                       kDmgNoticeTitle);
    dsn_free_load_maps(app);
    dsn_load_finish(app);
    dsn_read_post_nc(app, stream);
    lib_fp_update_box(app, footprint);
    undo_set_recording(recording);
    return 0;
}
