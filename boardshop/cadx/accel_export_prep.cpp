// The ACCEL ASCII export's preparation: the checks made before writing, the
// coordinate origin, the numbering of the design's layers, and the file
// header, design header, layer definitions and netlist written from them.
#include <cstring>

#include "cadx/accel_export.h"
#include "cadx/accel_internal.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "tools/tools.h"

AccelExport g_accelx{};

namespace {

constexpr int kAccelxTop = 0, kAccelxNegPlane = 2, kAccelxBottom = 3, kAccelxGraphic = 4, kAccelxPosPlane = 14;
constexpr int kAccelxLongestName = 10;
constexpr int kAccelxFirstInner = 12;  // numbers of the layers of blind and buried spans

int accelx_keyword_of(LayerRec* layer)
{
    const int type = layer ? layer->type : -1;
    if (type == kAccelxNegPlane)
        return kAkPlane;
    if (type == kAccelxTop || type == 1 || type == kAccelxBottom || type == kAccelxPosPlane)
        return kAkSignal;
    return kAkNonsignal;
}

// A name of more than ten characters is cut to nine; when an entry already
// has the cut name, the layer's default name is used instead.
int accelx_add(const char* name, int number, LayerRec* layer, int keyword)
{
    char cut[24];
    str_copy_n(cut, name, sizeof cut);
    if (str_length(name) > kAccelxLongestName) {
        cut[kAccelxLongestName - 1] = '\0';
        for (CadLayerName* o = g_accelx.layers; o; o = o->next)
            if (std::strcmp(o->name, cut) == 0) {
                str_format(cut, sizeof cut, "Layer_%d", lyr_number(layer) + 1);
                break;
            }
    }
    return cad_export_layer_add(&g_accelx.layers, cut, number, layer, keyword) ? 0 : 2;
}

// The members of a blind/buried set, each layer once, numbered on.
int accelx_add_set(LayerSet* set, LayerRec* except, int* number)
{
    for (LayerSetMember* m = set ? set->first : nullptr; m; m = m->next) {
        LayerRec* layer = m->layer;
        if (!layer || layer == except || cad_export_layer_find(g_accelx.layers, layer))
            continue;
        if (accelx_add(layer->name, (*number)++, layer, accelx_keyword_of(layer)))
            return 2;
    }
    return 0;
}

// The Graphic layer an import made of a fixed entry that has no layer of
// its own here (its name without blanks, "TopPaste" for "Top Paste"), so
// that a design read from such a file writes the entry again instead of
// adding the layer beside it; null when there is none.
LayerRec* accelx_read_fixed_layer(ListHead* layers, const char* entry)
{
    char name[24];
    int n = 0;
    for (const char* c = entry; *c && n < int(sizeof name) - 1; ++c)
        if (*c != ' ')
            name[n++] = *c;
    name[n] = '\0';
    for (auto* layer = static_cast<LayerRec*>(layers ? layers->first : nullptr); layer; layer = layer->next)
        if (layer->type == kAccelxGraphic && std::strcmp(layer->name, name) == 0 &&
            !cad_export_layer_find(g_accelx.layers, layer))
            return layer;
    return nullptr;
}

// ((v - 1) / step + 1) * step: the value rounded up to whole steps
std::int32_t accelx_round_up(std::int64_t v, std::int64_t step) { return std::int32_t(((v - 1) / step + 1) * step); }

}  // namespace

std::int32_t accel_export_margin(int metric) { return metric ? 5000000 : 1270000; }

std::int32_t accel_export_origin(std::int32_t low, int metric)
{
    const std::int64_t m = accel_export_margin(metric);
    return std::int32_t((std::int64_t(low) - m - 1) / m * m);  // division truncates toward zero
}

std::int32_t accel_workspace_size(std::int32_t extent, int metric)
{
    return accelx_round_up(std::int64_t(extent) + accel_export_margin(metric), metric ? 50000000 : 63500000);
}

int accel_number_layers(AppState* app)
{
    ListHead* layers = app->current_list;
    LayerRec* top = lyr_first_top(layers);
    LayerRec* bottom = lyr_first_bottom(layers);
    if (accelx_add("Top", 1, top, kAkSignal))
        return 2;
    LayerSetList* sets = app->design ? app->design->layer_sets : nullptr;
    int number = kAccelxFirstInner;
    LayerSet* top_set = top ? lyr_set_find_by_type_and_layer(sets, 1, top->number) : nullptr;
    LayerSet* bottom_set = bottom ? lyr_set_find_by_type_and_layer(sets, 1, bottom->number) : nullptr;
    if (accelx_add_set(top_set, top, &number))
        return 2;
    for (LayerSet* set = lyr_set_first_nonempty(sets); set; set = lyr_set_next_nonempty(set))
        if (set != top_set && set != bottom_set && set->type == 1 && accelx_add_set(set, nullptr, &number))
            return 2;
    if (bottom_set != top_set && accelx_add_set(bottom_set, bottom, &number))
        return 2;
    const struct {
        const char* name;
        int number;
        int type;  // -1: no design layer
    } fixed[] = {
        {"Bottom", 2, kAccelxBottom}, {"Board", 3, 6},      {"Top Mask", 4, 11},  {"Bot Mask", 5, 12},
        {"Top Silk", 6, 7},           {"Bot Silk", 7, 8},   {"Top Paste", 8, -1}, {"Bot Paste", 9, -1},
        {"Top Assy", 10, -1},         {"Bot Assy", 11, -1},
    };
    for (const auto& row : fixed) {
        LayerRec* layer = row.type == kAccelxBottom ? bottom : row.type >= 0 ? lyr_find_type(layers, row.type) : nullptr;
        if (row.type < 0)
            layer = accelx_read_fixed_layer(layers, row.name);
        if (layer && cad_export_layer_find(g_accelx.layers, layer))
            layer = nullptr;
        if (accelx_add(row.name, row.number, layer, row.type == kAccelxBottom ? kAkSignal : kAkNonsignal))
            return 2;
    }
    for (auto* layer = static_cast<LayerRec*>(layers ? layers->first : nullptr); layer; layer = layer->next) {
        if (!cad_layer_exportable(layer) || cad_export_layer_find(g_accelx.layers, layer))
            continue;
        if (accelx_add(layer->name, number++, layer, accelx_keyword_of(layer)))
            return 2;
    }
    return 0;
}

int accel_layer_number(LayerRec* layer)
{
    CadLayerName* entry = layer ? cad_export_layer_find(g_accelx.layers, layer) : nullptr;
    return entry ? entry->writer_number : -1;
}

int accel_prepare(AppState* app)
{
    g_accelx.skipped_fill = 0;
    cad_export_begin(app, &g_accelx.context, 2, kAccelxLongestName + 1);  // characters and the terminator
    cad_export_layer_free(&g_accelx.layers);
    cad_export_style_free(&g_accelx.styles);
    if (!lyr_first_top(app->current_list) || !lyr_first_bottom(app->current_list)) {
        accel_message(kAccelExportModule, 7, kSeverityError);
        return 1;
    }
    Box box{};
    if (!sel_all_extents(app, &box)) {
        accel_message(kAccelExportModule, 5, kSeverityError);
        return 1;
    }
    const int metric = app->settings && app->settings->unit_system != 0;
    g_accelx.box = box;
    g_accelx.ox = accel_export_origin(box.minx, metric);
    g_accelx.oy = accel_export_origin(box.miny, metric);
    if (accel_number_layers(app))
        return 1;
    cad_unhighlight_pads(app);
    return 0;
}

void accel_export_release()
{
    cad_export_style_free(&g_accelx.styles);
    cad_export_layer_free(&g_accelx.layers);
    cad_export_free();
}

int accel_write_header(std::FILE* out, const char* path, int accel)
{
    AppState* app = accel_writer_app();
    const int metric = app && app->settings && app->settings->unit_system != 0;
    if (accel_write_raw(out, accel ? "ACCEL_ASCII" : "TANGOPRO_ASCII") || accel_write_quoted(out, path) ||
        accel_write_raw(out, "\n\n") || accel_write_open_line(out, kAoAsciiheader, 0) ||
        accel_write_blanks(out, 2) || accel_write_raw(out, "(ASCIIVERSION 1 1)\n") ||
        accel_write_keyword_line(out, kAoFileunits, metric ? kAkMm : kAkMil, 2) || accel_write_raw(out, ")\n\n"))
        return 1;
    return 0;
}

int accel_write_design_header(std::FILE* out, int indent)
{
    AppState* app = accel_writer_app();
    Box box{};
    if (!sel_all_extents(app, &box)) {
        accel_message(kAccelExportModule, 5, kSeverityError);
        return 1;
    }
    const int metric = accel_units_metric();
    const int i = indent;
    if (accel_write_open_line(out, kAoPcbdesignheader, i) || accel_write_open(out, kAoWorkspacesize, i + 2) ||
        accel_write_raw(out, " ") ||
        accel_write_raw(out, accel_format_coord(accel_workspace_size(box.maxx - box.minx, metric))) ||
        accel_write_raw(out, " ") ||
        accel_write_raw(out, accel_format_coord(accel_workspace_size(box.maxy - box.miny, metric))) ||
        accel_write_close(out))
        return 1;
    // where the design's own origin lies in the file's coordinates, which
    // are the design's less the export origin: a reader takes it back
    if (accel_write_open(out, kAoRelorigin, i + 2) || accel_write_raw(out, " ") ||
        accel_write_raw(out, accel_format_coord(-g_accelx.ox)) || accel_write_raw(out, " ") ||
        accel_write_raw(out, accel_format_coord(-g_accelx.oy)) || accel_write_close(out) ||
        accel_write_open_line(out, kAoGriddfns, i + 2))
        return 1;
    static const std::int32_t kGrids[] = {63500, 127000, 158750, 317500, 635000, 1270000};
    for (std::int32_t grid : kGrids) {
        char text[64];
        str_format(text, sizeof text, "%s%s", accel_format_coord(grid), metric ? "MM" : "MIL");
        if (accel_write_string_line(out, kAoGrid, text, i + 4))
            return 1;
    }
    if (accel_write_close_at(out, i + 2) || accel_write_open_line(out, kAoDesigninfo, i + 2))
        return 1;
    static const int kInfo[] = {kAoDesigntitle, kAoDesignauthor, kAoDesigndate, kAoDesigntime, kAoDesignrevision};
    for (int object : kInfo)
        if (accel_write_string_line(out, object, " ", i + 4))
            return 1;
    if (accel_write_close_at(out, i + 2) || accel_write_coord_line(out, kAoSolderswell, 95250, i + 2) ||
        accel_write_coord_line(out, kAoPasteswell, 0, i + 2) ||
        accel_write_coord_line(out, kAoPlaneswell, 127000, i + 2) || accel_write_close_at(out, i))
        return 1;
    return 0;
}

int accel_write_layer_defs(std::FILE* out, int indent)
{
    for (CadLayerName* entry = g_accelx.layers; entry; entry = entry->next) {
        if (accel_write_open_named(out, kAoLayerdef, entry->name, indent) ||
            accel_write_int_line(out, kAoLayernum, entry->writer_number, indent + 2) ||
            accel_write_keyword_line(out, kAoLayertype, entry->writer_code, indent + 2))
            return 1;
        // a plane's net: the owner of the first plane area in its index
        NetRec* net = nullptr;
        if (entry->writer_code == kAkPlane && entry->layer)
            cad_plane_net_code(entry->layer, &net);
        if (net && accel_write_string_line(out, kAoNetnameref, net_get_name(net), indent + 2))
            return 1;
        if (accel_write_close_at(out, indent))
            return 1;
    }
    return 0;
}

namespace {

// The net owns the plane area of a negative plane layer.
bool accelx_net_is_plane(AppState* app, NetRec* net)
{
    for (auto* layer = static_cast<LayerRec*>(app->current_list ? app->current_list->first : nullptr); layer;
         layer = layer->next) {
        NetRec* owner = nullptr;
        if (layer->type == kAccelxNegPlane && (cad_plane_net_code(layer, &owner), owner == net))
            return true;
    }
    return false;
}

}  // namespace

int accel_write_netlist(std::FILE* out, int indent)
{
    AppState* app = accel_writer_app();
    const int i = indent;
    if (accel_write_open_named(out, kAoNetlist, "Netlist_1", i))
        return 1;
    for (Component* c = cmp_first(app); c; c = cmp_next(c)) {
        CadExportShape* shape = nullptr;
        CadComponentRecord* record = cad_export_component_record(c, &shape);
        if (!record)
            continue;
        const char* device = record->device_name && record->device_name[0] ? record->device_name : shape->name;
        if (accel_write_open_named(out, kAoCompinst, record->refdes, i + 2) ||
            accel_write_string_line(out, kAoCompref, device, i + 4) || accel_write_close_at(out, i + 2))
            return 1;
    }
    const bool planes = lyr_find_type(app->current_list, kAccelxNegPlane) != nullptr;
    for (NetRec* net = net_first(app); net; net = net_next(net)) {
        if (accel_write_open(out, kAoNet, i + 2) || accel_write_quoted(out, net_get_name(net)))
            return 1;
        if (planes && accelx_net_is_plane(app, net) && accel_write_keyword_prop(out, kAoIsplane, kAkTrue))
            return 1;
        if (accel_write_newline(out))
            return 1;
        ListHead* refs = net_pin_refs(net);
        for (auto* ref = static_cast<PinRefNode*>(refs ? refs->first : nullptr); ref; ref = ref->next) {
            CadComponentRecord* record = cad_export_component_record(ref->component, nullptr);
            if (!record || !ref->pin)
                continue;
            if (accel_write_open(out, kAoNode, i + 4) || accel_write_quoted(out, record->refdes) ||
                accel_write_quoted(out, ref->pin->name) || accel_write_close(out))
                return 1;
        }
        if (accel_write_close_at(out, i + 2))
            return 1;
    }
    return accel_write_close_at(out, i);
}
