// GenCAD import pre-pass: one walk over the whole file before the main pass
// reads the header (units, attributes), the track widths, the layer sets and
// every layer any record names, then adds the layers the import draws on and
// builds the layer groups that put geometry on several layers at once.
#include <cstring>
#include <initializer_list>
#include <strings.h>

#include "aperture/aperture.h"
#include "cadx/gencad_internal.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/import_guard.h"
#include "model/model.h"
#include "model/records.h"

GencadImport g_gencad = {};

namespace {

// Layer types the import makes and pairs.
constexpr int kGclTop = 0;
constexpr int kGclInternal = 1;
constexpr int kGclBottom = 3;
constexpr int kGclGraphic = 4;
constexpr int kGclBorder = 6;
constexpr int kGclSilkTop = 7;
constexpr int kGclSilkBottom = 8;
constexpr int kGclMaskTop = 11;
constexpr int kGclMaskBottom = 12;
constexpr int kGclRefdesTop = 16;
constexpr int kGclRefdesBottom = 17;
constexpr int kGclPasteTop = 19;
constexpr int kGclPasteBottom = 20;
// the prefix code of side-word keys
constexpr int kGclSideKey = 5;
// layer set numbers the file may give (its groups are an array)
constexpr std::int32_t kGclMaxLayerSet = 255;
constexpr int kGclRoundAperture = 1;

LayerRec* gcl_key_layer(std::int32_t prefix, std::int32_t number)
{
    for (GencadLayerKey* k = g_gencad.keys; k; k = k->next)
        if (k->prefix == prefix && k->number == number)
            return k->layer;
    return nullptr;
}

int gcl_key_add(std::int32_t prefix, std::int32_t number, LayerRec* layer)
{
    auto* k = static_cast<GencadLayerKey*>(mem_alloc(sizeof(GencadLayerKey)));
    if (!k)
        return 2;
    k->number = number;
    k->prefix = prefix;
    k->layer = layer;
    k->next = nullptr;
    GencadLayerKey** tail = &g_gencad.keys;
    while (*tail)
        tail = &(*tail)->next;
    *tail = k;
    return 0;
}

// a new layer with the next free number, On, of that type and name
LayerRec* gcl_new_layer(ListHead* layers, int type, const char* name)
{
    LayerRec* layer = lyr_new_last(layers);
    if (!layer)
        return nullptr;
    lyr_change_status(layer, 0);
    lyr_put_type(layer, type);
    if (name)
        lyr_change_name(layer, name);
    return layer;
}

void gcl_group_clear(LayerGroup* group)
{
    lyr_import_map_clear(&group->members);
    group->number = -1;
}

void gcl_pair(LayerRec* a, LayerRec* b)
{
    if (!a || !b)
        return;
    lyr_put_partner(a, b);
    lyr_put_partner(b, a);
}

void gcl_pair_sides(ListHead* layers)
{
    static const int kPairs[5][2] = {{kGclTop, kGclBottom},
                                     {kGclSilkTop, kGclSilkBottom},
                                     {kGclMaskTop, kGclMaskBottom},
                                     {kGclRefdesTop, kGclRefdesBottom},
                                     {kGclPasteTop, kGclPasteBottom}};
    for (const auto& pair : kPairs)
        gcl_pair(lyr_first_of_type(layers, pair[0]), lyr_first_of_type(layers, pair[1]));
}

// The groups of the keyed layers: ALL, INNER, the span groups and one per
// layer set up to the highest set number the file gave.
void gcl_build_groups(AppState* app, std::int32_t highest_inner)
{
    for (GencadLayerKey* k = g_gencad.keys; k; k = k->next) {
        if (!k->layer)
            continue;
        lyr_import_map_add(&g_gencad.all.members, k->layer);
        if (k->prefix == kGcPrefixInner)
            lyr_import_map_add(&g_gencad.inner.members, k->layer);
    }
    ListHead* layers = app->current_list;
    const std::int32_t count = g_gencad.layerset_count;
    if (highest_inner > 1) {
        LayerRec* top = lyr_first_top(layers);
        LayerRec* bottom = lyr_first_bottom(layers);
        LayerRec* inner1 = gcl_key_layer(kGcPrefixInner, 1);
        LayerRec* inner_last = gcl_key_layer(kGcPrefixInner, highest_inner);
        if (top && bottom && inner1 && inner_last) {
            lyr_import_map_add(&g_gencad.top_span.members, top);
            lyr_import_map_add(&g_gencad.top_span.members, inner1);
            g_gencad.top_span.number = count + 1;
            lyr_import_map_add(&g_gencad.bottom_span.members, bottom);
            lyr_import_map_add(&g_gencad.bottom_span.members, inner_last);
            g_gencad.bottom_span.number = count + 2;
            g_gencad.spans = 1;
        }
    }
    if (count < 1)
        return;
    auto* groups = static_cast<LayerGroup*>(mem_alloc(sizeof(LayerGroup) * std::uint32_t(count + 1)));
    if (!groups)
        return;
    std::memset(static_cast<void*>(groups), 0, sizeof(LayerGroup) * std::size_t(count + 1));
    for (std::int32_t n = 0; n <= count; ++n)
        groups[n].number = n;
    for (LayerSet* set = dsn_layer_sets(app) ? dsn_layer_sets(app)->first : nullptr; set; set = set->next) {
        if (set->number < 0 || set->number > count)
            continue;
        for (LayerSetMember* m = set->first; m; m = m->next)
            if (m->layer)
                lyr_import_map_add(&groups[set->number].members, m->layer);
    }
    g_gencad.layersets = groups;
}

// ---- section visitors of the pre-pass ----

int gcl_header_record(GencadReader* reader, const GencadRecord* r, void*)
{
    ListHead* attributes = dsn_attr_list(reader->app, 7);
    switch (r->keyword) {
    case kGcAttribute:
        return att_add(attributes, r->text1, r->text2, r->text3) ? 0 : 1;
    case kGcCadid: case kGcDrawing: case kGcIntertrack: case kGcRevision:
        return att_add(attributes, "GENCAD", gencad_record_name(r->keyword), r->text1) ? 0 : 1;
    case kGcOrigin: {
        // the two tokens as written
        char text[128];
        str_format(text, sizeof text, "%s %s", reader->texts[1], reader->texts[2]);
        return att_add(attributes, "GENCAD", "ORIGIN", text) ? 0 : 1;
    }
    case kGcUnits:
        return gencad_units_apply(r) ? gencad_format_error(reader) : 0;
    default:
        return 0;
    }
}

int gcl_track_record(GencadReader* reader, const GencadRecord* r, void*)
{
    if (r->keyword != kGcTrack)
        return 0;
    int aperture = -1;
    if (r->size1 >= 1)
        aperture = apt_table_find_or_add_shape(reader->app->apertures, kGclRoundAperture, r->size1, 0, 0.0,
                                               nullptr, nullptr);
    return gencad_name_add(&g_gencad.tracks, r->text_a, nullptr, aperture, 0, 0) ? 1 : 0;
}

struct GclLayersState {
    LayerSet* current;
    std::int32_t count;
};

int gcl_layers_record(GencadReader* reader, const GencadRecord* r, void* data)
{
    auto* s = static_cast<GclLayersState*>(data);
    AppState* app = reader->app;
    switch (r->keyword) {
    case kGcLayerset: {
        std::int32_t n = 0;
        if (gencad_layer_prefix(r->text_a, &n) == kGcPrefixNone)
            return 0;
        if (n > kGclMaxLayerSet)
            return gencad_format_error(reader);  // the groups are sized by it
        LayerSet* set = lyr_set_get(dsn_layer_sets(app), n);
        if (set) {
            set->type = 1;  // blind/buried span
            lyr_set_put_name(set, r->text_a);
        }
        s->current = set;
        if (n > s->count)
            s->count = n;
        return 0;
    }
    case kGcLayer: {
        LayerRec* layer = gencad_layer_from_name(app, app->current_list, r->text_a);
        if (layer && s->current)
            lyr_set_put_member(s->current, lyr_set_free_order(s->current), layer);
        return 0;
    }
    case kGcDefine:
        gencad_layer_from_name(app, app->current_list, r->text_a);
        return 0;
    default:
        return 0;
    }
}

// the records whose layer word the pre-pass makes a layer of, by section
struct GclWanted {
    int first, second;
};

int gcl_name_layer(GencadReader* reader, const GencadRecord* r, void* data)
{
    const auto* wanted = static_cast<const GclWanted*>(data);
    if (r->keyword == wanted->first || r->keyword == wanted->second)
        gencad_layer_from_name(reader->app, reader->app->current_list, r->text_a);
    return 0;
}

}  // namespace

// ---- name tables -----------------------------------------------------------

int gencad_name_add(GencadName** table, const char* name, Padstack* padstack, std::int32_t aperture,
                    std::int32_t word, std::int32_t drill)
{
    auto* n = static_cast<GencadName*>(mem_alloc(sizeof(GencadName)));
    if (!n)
        return 2;
    const char* text = name ? name : "";
    const std::size_t length = std::strlen(text);
    n->name = static_cast<char*>(mem_alloc(static_cast<std::uint32_t>(length + 1)));
    if (!n->name) {
        mem_free(n, sizeof(GencadName));
        return 2;
    }
    std::memcpy(n->name, text, length + 1);
    n->padstack = padstack;
    n->aperture = aperture;
    n->word = word;
    n->drill = drill;
    n->next = nullptr;
    GencadName** tail = table;
    while (*tail)
        tail = &(*tail)->next;
    *tail = n;
    return 0;
}

GencadName* gencad_name_find(GencadName* table, const char* name)
{
    for (GencadName* n = table; n && name; n = n->next)
        if (strcasecmp(n->name, name) == 0)
            return n;
    return nullptr;
}

void gencad_name_free(GencadName** table)
{
    GencadName* n = *table;
    while (n) {
        GencadName* next = n->next;
        mem_free(n->name, static_cast<std::uint32_t>(std::strlen(n->name) + 1));
        mem_free(n, sizeof(GencadName));
        n = next;
    }
    *table = nullptr;
}

// ---- sections --------------------------------------------------------------

int gencad_section_walk(GencadReader* reader, int section, GencadVisit visit, void* data)
{
    GencadRecord record;
    while (gencad_next_line(reader)) {
        if (gencad_parse_record(reader, section, &record))
            return 1;
        if (record.kind != kGcKindRecord || record.keyword == kGcNoKeyword)
            return 0;
        if (visit && visit(reader, &record, data))
            return 1;
    }
    return 0;
}

int gencad_pass_over(GencadReader* reader, int section)
{
    if (!reader->quiet)
        import_skip(reader->line_number - 1, "the %.40s record of %s was passed over",
                    reader->token_count > 0 ? reader->texts[0] : "", gencad_section_name(section));
    return 0;
}

void gencad_skip_section(GencadReader* reader)
{
    while (gencad_next_line(reader))
        if (gencad_section_end_code(reader->texts[0]) != kGcNoSection)
            return;
}

int gencad_read_header(GencadReader* reader)
{
    return gencad_section_walk(reader, kGcHeader, gcl_header_record, nullptr);
}

int gencad_read_tracks(GencadReader* reader)
{
    return gencad_section_walk(reader, kGcTracks, gcl_track_record, nullptr);
}

int gencad_read_layers(GencadReader* reader, std::int32_t* layerset_count)
{
    GclLayersState s{nullptr, *layerset_count};
    const int result = gencad_section_walk(reader, kGcLayers, gcl_layers_record, &s);
    *layerset_count = s.count;
    return result;
}

// ---- layers and groups -----------------------------------------------------

LayerRec* gencad_layer_from_name(AppState*, ListHead* layers, const char* word)
{
    if (!word)
        return nullptr;
    const int side = gencad_side_code(word);
    if (side == kGcSideAll || side == kGcSideInner)
        return nullptr;
    if (side != kGcSideNone) {
        if (LayerRec* known = gcl_key_layer(kGclSideKey, side))
            return known;
        static const int kSideTypes[kGcSideCount] = {-1,           kGclBottom,     -1,
                                                     kGclSilkBottom, kGclSilkTop,  kGclMaskBottom,
                                                     kGclMaskTop,    kGclPasteBottom, kGclPasteTop,
                                                     kGclTop};
        LayerRec* layer = gcl_new_layer(layers, kSideTypes[side], word);
        if (layer && gcl_key_add(kGclSideKey, side, layer))
            return nullptr;
        return layer;
    }
    std::int32_t number = 0;
    const int prefix = gencad_layer_prefix(word, &number);
    if (prefix == kGcPrefixNone || prefix == kGcPrefixLayerset)
        return nullptr;
    if (LayerRec* known = gcl_key_layer(prefix, number))
        return known;
    LayerRec* layer = gcl_new_layer(layers, prefix == kGcPrefixLayer ? kGclGraphic : kGclInternal, word);
    if (layer && gcl_key_add(prefix, number, layer))
        return nullptr;
    return layer;
}

LayerGroup* gencad_layer_group(AppState* app, const char* word)
{
    if (!word)
        return nullptr;
    const int side = gencad_side_code(word);
    if (side == kGcSideAll)
        return &g_gencad.all;
    if (side == kGcSideInner)
        return &g_gencad.inner;
    LayerRec* layer = nullptr;
    if (side != kGcSideNone) {
        char name[16];
        str_copy_n(name, word, sizeof name);
        layer = lyr_find_by_name(app->current_list, name);
    } else {
        std::int32_t number = 0;
        const int prefix = gencad_layer_prefix(word, &number);
        if (prefix == kGcPrefixNone)
            return nullptr;
        if (prefix == kGcPrefixLayerset) {
            if (!g_gencad.layersets || number > g_gencad.layerset_count)
                return nullptr;
            return &g_gencad.layersets[number];
        }
        layer = lyr_find_by_name(app->current_list, word);
    }
    if (!layer)
        return nullptr;
    gcl_group_clear(&g_gencad.single);
    if (lyr_import_map_add(&g_gencad.single.members, layer))
        return nullptr;
    return &g_gencad.single;
}

void gencad_layers_release()
{
    for (LayerGroup* g : {&g_gencad.all, &g_gencad.inner, &g_gencad.single, &g_gencad.top_span,
                           &g_gencad.bottom_span})
        gcl_group_clear(g);
    if (g_gencad.layersets) {
        for (std::int32_t n = 0; n <= g_gencad.layerset_count; ++n)
            lyr_import_map_clear(&g_gencad.layersets[n].members);
        mem_free(g_gencad.layersets, sizeof(LayerGroup) * std::uint32_t(g_gencad.layerset_count + 1));
        g_gencad.layersets = nullptr;
    }
    GencadLayerKey* k = g_gencad.keys;
    while (k) {
        GencadLayerKey* next = k->next;
        mem_free(k, sizeof(GencadLayerKey));
        k = next;
    }
    g_gencad.keys = nullptr;
    gencad_name_free(&g_gencad.tracks);
    g_gencad.layerset_count = 0;
    g_gencad.spans = 0;
    g_gencad.outline_layer = nullptr;
}

int gencad_prepass(GencadReader* reader)
{
    AppState* app = reader->app;
    ListHead* layers = app->current_list;
    // 1. no layer of the defaults survives, nor a layer set holding one
    gencad_layers_release();
    while (layers->first)
        lyr_delete(app, layers, static_cast<LayerRec*>(layers->first));
    lyr_set_clear_list(dsn_layer_sets(app));
    if (app->attr)
        app->attr->layer = nullptr;
    if (app->settings)
        app->settings->top_layer = nullptr;
    // 2. the sections
    int result = 0;
    std::int32_t count = 0;
    while (!result && gencad_next_line(reader)) {
        const int section = gencad_section_code(reader->texts[0]);
        GclWanted wanted{-1, -1};
        switch (section) {
        case kGcHeader: result = gencad_read_header(reader); continue;
        case kGcTracks: result = gencad_read_tracks(reader); continue;
        case kGcLayers: result = gencad_read_layers(reader, &count); continue;
        case kGcArtworks: wanted = {kGcLayer, -1}; break;
        case kGcBoard: wanted = {kGcArtwork, -1}; break;
        case kGcPadstacks: wanted = {kGcPad, -1}; break;
        case kGcShapes: wanted = {kGcFid, kGcPin}; break;
        case kGcComponents: case kGcMech: wanted = {kGcFid, kGcLayer}; break;
        case kGcRoutes: wanted = {kGcLayer, kGcVia}; break;
        case kGcNoSection: continue;
        default: gencad_skip_section(reader); continue;
        }
        result = gencad_section_walk(reader, section, gcl_name_layer, &wanted);
    }
    g_gencad.layerset_count = count;
    // 3. a border layer
    if (!lyr_first_of_type(layers, kGclBorder))
        gcl_new_layer(layers, kGclBorder, "GenCAD_Border");
    // 4. both silk screens
    if (!lyr_first_of_type(layers, kGclSilkTop))
        gcl_new_layer(layers, kGclSilkTop, nullptr);
    if (!lyr_first_of_type(layers, kGclSilkBottom))
        gcl_new_layer(layers, kGclSilkBottom, nullptr);
    // 5. the sides' partners
    gcl_pair_sides(layers);
    // 6. inner layers paired from the outside in, and the groups
    std::int32_t lowest = 32000, highest = 0;
    for (GencadLayerKey* k = g_gencad.keys; k; k = k->next) {
        if (k->prefix != kGcPrefixInner)
            continue;
        if (k->number < lowest)
            lowest = k->number;
        if (k->number > highest)
            highest = k->number;
    }
    gcl_build_groups(app, highest);
    // (highest, lowest), (highest - 1, lowest + 1), ...: each inner layer of
    // the upper half with the one as far from the lowest as it is from the
    // highest (walked over the keys, not over the numbers between)
    for (GencadLayerKey* k = g_gencad.keys; k; k = k->next) {
        if (k->prefix != kGcPrefixInner)
            continue;
        const std::int64_t other = std::int64_t(highest) + lowest - k->number;
        if (k->number > other)
            gcl_pair(k->layer, gcl_key_layer(kGcPrefixInner, std::int32_t(other)));
    }
    // 7. the footprint outline layers
    LayerRec* top_outline = gcl_new_layer(layers, kGclGraphic, "TopPartOutLine");
    LayerRec* bottom_outline = gcl_new_layer(layers, kGclGraphic, "BotPartOutLine");
    g_gencad.outline_layer = top_outline;
    gcl_pair(top_outline, bottom_outline);
    return result;
}
