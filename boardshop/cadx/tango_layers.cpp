// The Tango PRO / ACCEL EDA import's context, its file header and layer
// definitions (design layers typed and renamed, plane nets, the layer map),
// and its progress meter.
#include <cstring>

#include "cadx/accel_internal.h"
#include "cadx/tango_import.h"
#include "checks/checks.h"
#include "design/design.h"
#include "frame/frame.h"
#include "model/import_guard.h"
#include "model/model.h"
#include "model/records.h"

TangoImport g_tango{};

namespace {

// Layer types a layer definition gives.
constexpr int kTangoTypeTop = 0;
constexpr int kTangoTypeInternal = 1;
constexpr int kTangoTypeNegPlane = 2;
constexpr int kTangoTypeBottom = 3;
constexpr int kTangoTypeGraphic = 4;

struct TangoLayerName {
    const char* name;
    int type;
};
// Non-signal layers by their names, compared without regard to case.
const TangoLayerName kTangoNamedLayers[] = {
    {"Top Mask", 11}, {"Bot Mask", 12}, {"Board", 6}, {"Top Silk", 7}, {"Bot Silk", 8},
};

int tango_layer_type(int keyword, const char* name)
{
    if (keyword == kAkPlane)
        return kTangoTypeNegPlane;
    if (keyword == kAkSignal) {
        if (str_icompare(name, "Top") == 0)
            return kTangoTypeTop;
        if (str_icompare(name, "Bottom") == 0)
            return kTangoTypeBottom;
        return kTangoTypeInternal;
    }
    for (const TangoLayerName& row : kTangoNamedLayers)
        if (str_icompare(name, row.name) == 0)
            return row.type;
    return kTangoTypeGraphic;
}

int tango_layer_def_error(AccelReader* reader)
{
    accel_message(kAccelImportModule, 240, kSeverityError, reader->line);
    return kAccelError;
}

// A plane's net: an optional "LAYERBIAS" passed over, then "NETNAMEREF";
// the rest of the definition is skipped.
int tango_plane_net(AccelReader* reader, NetRec** net)
{
    int object = kAccelObjUnknown;
    int status = accel_next_object(reader, &object);
    if (status == kAccelOk && object == kAoLayerbias) {
        if (accel_skip_object(reader) != kAccelOk)
            return kAccelError;
        status = accel_next_object(reader, &object);
    }
    if (status == kAccelUnexpected)
        return kAccelOk;  // the definition ended
    if (status != kAccelOk)
        return kAccelError;
    if (object == kAoNetnameref)
        tango_read_net_name(reader, net);
    if (accel_close_object(reader) != kAccelOk)
        return kAccelError;
    return accel_skip_object(reader);
}

}  // namespace

namespace {

void tango_free_lists()
{
    cad_name_map_free(&g_tango.patterns);
    cad_name_map_free(&g_tango.comp_defs);
    cad_style_list_free(&g_tango.pad_styles);
    cad_style_list_free(&g_tango.via_styles);
    cad_alias_table_free(cad_net_names());
    cad_alias_table_free(cad_footprint_names());
    cad_alias_table_free(cad_pin_names());
    cad_fields_free();
    cad_layer_map_free(&g_tango.layer_map);
    tango_text_styles_free();
    cad_shape_cache_reset();
    if (g_tango.pattern_list)
        lib_fp_list_free(g_tango.app, g_tango.pattern_list);
    g_tango.pattern_list = nullptr;
    for (TangoFootprintPair* pair = g_tango.pairs; pair;) {
        TangoFootprintPair* next = pair->next;
        delete pair;
        pair = next;
    }
    g_tango.pairs = nullptr;
    cad_refdes_index_free(g_tango.parts);
    g_tango.parts = nullptr;
    g_tango.custom_thermals.clear();
    g_tango.pad_numbers.clear();
    g_tango.instances.clear();
    g_tango.placed.clear();
}

}  // namespace

void tango_context_reset(AppState* app)
{
    tango_free_lists();
    AccelReader* reader = g_tango.reader;
    g_tango = TangoImport{};
    g_tango.reader = reader;
    g_tango.app = app;
    g_tango.pattern_list = lib_fp_list_new("Tango patterns");
    g_tango.plane_clearance = 127000;
    if (app && app->settings)
        g_tango.text_template = app->settings->text_style;
    g_tango.text_template.prev = g_tango.text_template.next = nullptr;
    g_tango.text_template.ref_count = 0;
    g_tango.text_template.just = 17;
}

void tango_free_context()
{
    accel_reader_free(g_tango.reader);
    g_tango.reader = nullptr;
    tango_free_lists();
}

NetRec* tango_find_or_add_net(AppState* app, const char* name)
{
    NetRec* net = net_find_or_create(app, name);
    if (!net)
        accel_message(kAccelImportModule, 24, kSeverityNoMemory, name);
    return net;
}

int tango_read_header(AccelReader* reader, std::int32_t* plane_clearance)
{
    *plane_clearance = 127000;
    for (;;) {
        int object = kAccelObjUnknown;
        const int status = accel_next_object(reader, &object);
        if (status == kAccelUnexpected)
            return kAccelOk;
        if (status != kAccelOk)
            return kAccelError;
        if (object == kAoFileunits) {
            int word = kAccelKeyUnknown;
            const int read = accel_read_keyword(reader, &word);
            if (read == kAccelOk) {
                int unit = kAccelUnitMil;
                if (word == kAkMm) {
                    unit = kAccelUnitMm;
                } else if (word != kAkMil) {
                    accel_message(kAccelImportModule, 101, kSeverityWarning, reader->text);
                }
                reader->unit = unit;
                unit_set_current(reader->app, unit == kAccelUnitMm ? 1 : 0);
            } else if (read == kAccelUnexpected) {
                accel_message(kAccelImportModule, 102, kSeverityWarning);
            }
        } else if (object == kAoPlaneswell) {
            std::int32_t clearance = 0;
            if (accel_read_number(reader, &clearance) == kAccelOk)
                *plane_clearance = clearance;
        }
        if (accel_close_object(reader) != kAccelOk)
            return kAccelError;
    }
}

int tango_read_layer_def(AccelReader* reader)
{
    char name[kAccelTextBytes + 1];
    std::int32_t number = 0;
    int keyword = kAccelKeyUnknown;
    if (accel_read_string(reader, name, sizeof name) != kAccelOk ||
        accel_expect_object(reader, kAoLayernum) != kAccelOk || accel_read_integer(reader, &number) != kAccelOk ||
        accel_skip_object(reader) != kAccelOk || accel_expect_object(reader, kAoLayertype) != kAccelOk ||
        accel_read_keyword(reader, &keyword) != kAccelOk)
        return tango_layer_def_error(reader);
    AppState* app = reader->app;
    LayerRec* layer = number >= 1 ? lyr_find(app->current_list, number - 1) : nullptr;
    if (!layer)
        return tango_layer_def_error(reader);
    const int type = tango_layer_type(keyword, name);
    lyr_put_type(layer, type);
    str_remove_spaces(name);
    lyr_change_name(layer, name);
    if (accel_close_object(reader) != kAccelOk)
        return kAccelError;
    NetRec* net = nullptr;
    const int rest = type == kTangoTypeNegPlane ? tango_plane_net(reader, &net) : accel_skip_object(reader);
    if (rest != kAccelOk)
        return rest;
    return cad_layer_map_add(number, keyword, layer, net, &g_tango.layer_map);
}

int tango_layer_ref(AccelReader* reader, std::int32_t number, std::int32_t line, const char* owner, LayerRec** layer)
{
    *layer = nullptr;
    // a design without layer definitions maps every number to no layer
    if (!g_tango.layer_map.first)
        return kAccelOk;
    for (auto* e = static_cast<CadLayerMapEntry*>(g_tango.layer_map.first); e; e = e->next)
        if (e->number == number) {
            *layer = e->layer;
            return kAccelOk;
        }
    // the file names its layers, but not this one: what it holds has no
    // layer to go to
    import_fault(reader->fault, line, "the %s refers to layer %d, which no LAYERDEF of the file defines", owner,
                 static_cast<int>(number));
    return kAccelError;
}

bool tango_misplaced(AccelReader* reader, int object, int container)
{
    switch (object) {
    case kAoArc:
    case kAoLine:
    case kAoPoly:
    case kAoPcbpoly:
    case kAoText:
    case kAoCopperpour:
    case kAoCopperpour95:
    case kAoPlaneobj:
    case kAoPad:
    case kAoVia:
    case kAoPattern:
    case kAoPt:
    case kAoNode:
    case kAoNet:
    case kAoCompinst:
    case kAoLayercontents:
    case kAoMultilayer:
    case kAoThermal:
    case kAoIsland:
        import_fault(reader->fault, reader->token_line, "a %s object stands in a %s, which has no place for it",
                     accel_object_name(object), accel_object_name(container));
        return true;
    default: return false;
    }
}

int tango_pass_over(AccelReader* reader, int object, int container)
{
    if (tango_misplaced(reader, object, container))
        return kAccelError;
    if (object != kAccelObjUnknown)
        return accel_skip_object(reader);
    // an object the format does not know is passed over to its end, unless
    // it holds the design's relative origin (a header whose name was cut),
    // without which every coordinate would shift
    char name[64];
    str_copy_n(name, reader->text, sizeof name);
    const std::int32_t line = reader->token_line;
    int depth = 0;
    bool opened = false;
    for (;;) {
        if (accel_lex(reader) != kAccelOk || reader->type == kAccelTokEnd)
            return kAccelError;
        if (opened && reader->type == kAccelTokWord && accel_object_index(reader->text) == kAoRelorigin) {
            import_fault(reader->fault, line,
                         "the object \"%.40s\", which the format does not know, holds the RELORIGIN of the design",
                         name);
            return kAccelError;
        }
        opened = reader->type == kAccelTokOpen;
        if (reader->type == kAccelTokOpen)
            ++depth;
        else if (reader->type == kAccelTokClose && --depth < 0)
            return kAccelOk;
    }
}

int tango_check_placements(AccelReader* reader)
{
    const Component* first = nullptr;
    std::int32_t line = 0;
    for (const auto& [component, at] : g_tango.instances)
        if (!g_tango.placed.count(component) && (!first || at < line))
            first = component, line = at;
    if (!first)
        return kAccelOk;
    import_fault(reader->fault, line, "the component %.40s of the netlist has no placement in the design",
                 cmp_refdes(const_cast<Component*>(first)));
    return kAccelError;
}

void tango_progress_start(std::FILE* stream, const char* title, std::int32_t* closed)
{
    std::fseek(stream, 0, SEEK_END);
    const long size = std::ftell(stream);
    std::fseek(stream, 0, SEEK_SET);
    g_tango.size = size > 0 ? size : 0;
    g_tango.step = g_tango.size / 20;
    g_tango.done = 0;
    ui_progress(title, 0);
    *closed = 0;
}

int tango_progress_step(AccelReader* reader, int* status)
{
    *status = kAccelOk;
    if (reader->chars_since_step <= g_tango.step)
        return kAccelOk;
    g_tango.done += reader->chars_since_step;
    reader->chars_since_step = 0;
    const long percent = g_tango.size > 0 ? g_tango.done * 100 / g_tango.size : 100;
    if (!ui_progress(g_tango.title, int(percent > 100 ? 100 : percent)))
        *status = kAccelCancelled;
    return *status;
}
