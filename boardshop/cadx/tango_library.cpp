// The "LIBRARY" of a Tango PRO / ACCEL EDA file: pad and via styles (per
// layer shapes, holes, layer spans) as padstacks or surface-pad apertures,
// patterns as footprints, and component definitions as parts with their own
// pin names.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <climits>
#include <cstring>
#include <algorithm>

#include "aperture/aperture.h"
#include "cadx/accel_internal.h"
#include "cadx/tango_import.h"
#include "design/design.h"
#include "design/footprint.h"
#include "frame/frame.h"
#include "model/cad_run.h"
#include "model/import_guard.h"
#include "model/fields.h"
#include "model/model.h"
#include "model/records.h"

namespace {

constexpr int kTangoLibTop = 0;
constexpr int kTangoLibBottom = 3;
constexpr int kPadNumberBytes = 12;
constexpr int kPinNameBytes = 24;

int tango_lib_error(AccelReader* reader, int number)
{
    accel_message(kAccelImportModule, number, kSeverityError, reader->line);
    return kAccelError;
}

// The next object of the one open; *object set. 8 at its closing parenthesis.
int tango_next(AccelReader* reader, int* object)
{
    *object = kAccelObjUnknown;
    const int status = accel_next_object(reader, object);
    if (status == kAccelOk || status == kAccelUnexpected)
        return status;
    return kAccelError;
}

// The design layer type of a layer-map number; -1 when the number maps to none.
int tango_mapped_type(std::int32_t number)
{
    LayerRec* layer = cad_layer_map_layer(&g_tango.layer_map, number);
    return layer ? layer->type : -1;
}

// ---- custom apertures ----
enum TangoCustom { kCustomRoundRect, kCustomEllipse, kCustomHole, kCustomThermal, kCustomPolygon };

// A new custom aperture of the kind: its index, or -1. The outline of a
// polygon is taken over.
int tango_custom_aperture(AppState* app, int kind, std::int32_t w, std::int32_t h, std::int32_t spoke, int style,
                          ListHead* outline, double rotation)
{
    CapRec* cap = cad_cap_new(app);
    if (!cap) {
        if (outline)
            vtx_list_free(outline, 1);
        return -1;
    }
    int built = 0;
    switch (kind) {
    case kCustomRoundRect: built = cap_add_rounded_rect(app, cap->geometry, w, h, std::min(w, h) / 4); break;
    case kCustomEllipse: built = cap_add_ellipse(app, cap->geometry, w, h); break;
    case kCustomHole: built = cap_add_mounting_hole(app, cap->geometry, w / 2, 0, 0, w / 12); break;
    case kCustomThermal:
        switch (style) {
        case 0: built = cap_add_thermal_45(app, cap->geometry, w, h, spoke); break;
        case 1: built = cap_add_thermal_90(app, cap->geometry, w, h, spoke); break;
        case 2: built = cap_add_thermal_2(app, cap->geometry, w, h, spoke); break;
        default: built = cap_add_thermal_2_90(app, cap->geometry, w, h, spoke); break;
        }
        break;
    default:
        if (vtx_count(outline) < 4) {
            vtx_list_free(outline, 1);
            built = 1;
        } else {
            built = cap_add_polygon(app, cap->geometry, 0, outline) ? 0 : 2;
            if (built == 0 && std::fabs(rotation) >= 0.001)
                cap_rotate(cap, rotation);
        }
        break;
    }
    LibList* caps = cap_library(app, 0);
    if (built != 0 || !cap->geometry || cap->geometry->count == 0) {
        cap_delete(app, caps, cap, 1);
        return -1;
    }
    if (CapRec* same = cap_drop_if_duplicate(app, caps, cap))
        cap = same;  // an equal definition made before serves
    const int index = cad_cap_aperture(app, cap);
    if (index != -1 && kind == kCustomThermal)
        tango_add_custom_thermal(index);
    return index;
}

struct TangoShape {
    int type = kAccelKeyUnknown;
    int layer_type = kAccelKeyUnknown;
    std::int32_t width = 0, height = 0, spoke = 0;
    double rotation = 0.0;
    int layer_given = 0;
    std::int32_t layer_number = 0;
    ListHead* outline = nullptr;
};

// The aperture of a shape; -1 after a failure (messages 176 and 220 shown
// here, with the line).
int tango_shape_aperture(AccelReader* reader, TangoShape& s)
{
    AppState* app = reader->app;
    ApertureTable* table = app->apertures;
    const std::int32_t w = s.width, h = s.height;
    auto standard = [&](int type, std::int32_t x, std::int32_t y) {
        return apt_table_find_or_add_shape(table, type, x, y, 0.0, nullptr, nullptr);
    };
    switch (s.type) {
    case kAkDirect:
    case kAkDrlsym:
    case kAkTarget: return standard(4, w, w);
    case kAkEllipse: return w == h ? standard(1, w, w) : tango_custom_aperture(app, kCustomEllipse, w, h, 0, 0, nullptr, 0);
    case kAkMthole: return tango_custom_aperture(app, kCustomHole, w, h, 0, 0, nullptr, 0);
    case kAkOval: return standard(9, w, h);
    case kAkPolygon: {
        ListHead* outline = s.outline;
        s.outline = nullptr;
        const int index = outline ? tango_custom_aperture(app, kCustomPolygon, 0, 0, 0, 0, outline, s.rotation) : -1;
        if (index == -1)
            accel_message(kAccelImportModule, 176, kSeverityWarning, reader->line);
        return index;
    }
    case kAkRect: return w == h ? standard(2, w, w) : standard(3, w, h);
    case kAkRndrect: return tango_custom_aperture(app, kCustomRoundRect, w, h, 0, 0, nullptr, 0);
    case kAkTherm45:
    case kAkThrm4_45:
        if (w - h == s.spoke)
            return standard(5, w, h);
        return tango_custom_aperture(app, kCustomThermal, w, h, s.spoke, 0, nullptr, 0);
    case kAkTherm90:
    case kAkThrm4: return tango_custom_aperture(app, kCustomThermal, w, h, s.spoke, 1, nullptr, 0);
    case kAkThrm2: return tango_custom_aperture(app, kCustomThermal, w, h, s.spoke, 2, nullptr, 0);
    case kAkThrm2_90: return tango_custom_aperture(app, kCustomThermal, w, h, s.spoke, 3, nullptr, 0);
    default: tango_lib_error(reader, 220); return -1;
    }
}

}  // namespace

int tango_is_custom_thermal(int index)
{
    const std::vector<int>& list = g_tango.custom_thermals;
    return std::find(list.begin(), list.end(), index) != list.end() ? 1 : 0;
}

void tango_add_custom_thermal(int index)
{
    if (index != -1 && !tango_is_custom_thermal(index))
        g_tango.custom_thermals.push_back(index);
}

std::vector<long>& tango_pad_numbers(const void* owner) { return g_tango.pad_numbers[owner]; }

CompPin* tango_pin_of_number(ListHead* pins, const void* owner, long number)
{
    auto found = g_tango.pad_numbers.find(owner);
    if (!pins || found == g_tango.pad_numbers.end())
        return nullptr;
    std::size_t i = 0;
    for (auto* pin = static_cast<CompPin*>(pins->first); pin && i < found->second.size(); pin = pin->next, ++i)
        if (found->second[i] == number)
            return pin;
    return nullptr;
}

int tango_aperture_variant(AppState* app, int index, double rotation, int mirror)
{
    return pst_rotated_dcode(app, index, rotation, mirror);
}

Padstack* tango_padstack_variant(AppState* app, Padstack* padstack, double rotation, int mirror)
{
    if (!padstack)
        return nullptr;
    Padstack* variant = pst_rotated(app, padstack, rotation, mirror);
    if (!variant)
        return padstack;
    if (variant != padstack)
        for (PadstackLayerEntry* e = padstack->layers_first; e; e = e->next)
            if (tango_is_custom_thermal(e->dcode))
                tango_add_custom_thermal(pst_dcode_of_layer(variant, e->layer));
    return variant;
}

int tango_read_shape(AccelReader* reader, int shapetype_object, int span, std::int32_t start, std::int32_t end,
                     Padstack* templ)
{
    TangoShape s;
    for (;;) {
        int object = kAccelObjUnknown;
        const int next = tango_next(reader, &object);
        if (next == kAccelUnexpected)
            break;
        if (next != kAccelOk) {
            if (s.outline)
                vtx_list_free(s.outline, 1);
            return kAccelError;
        }
        if (object == shapetype_object) {
            accel_read_keyword(reader, &s.type);
        } else if (object == kAoShapewidth || object == kAoOutsidediam) {
            accel_read_number(reader, &s.width);
        } else if (object == kAoShapeheight || object == kAoInsidediam) {
            accel_read_number(reader, &s.height);
        } else if (object == kAoLayernumref) {
            s.layer_given = accel_read_integer(reader, &s.layer_number) == kAccelOk;
            LayerRec* layer = nullptr;
            if (s.layer_given && tango_layer_ref(reader, s.layer_number, reader->token_line,
                                                 shapetype_object == kAoPadshapetype ? "PADSHAPE" : "VIASHAPE",
                                                 &layer) != kAccelOk) {
                if (s.outline)
                    vtx_list_free(s.outline, 1);
                return kAccelError;
            }
        } else if (object == kAoLayertype) {
            accel_read_keyword(reader, &s.layer_type);
        } else if (object == kAoRotation) {
            double angle = 0.0;
            if (accel_read_angle(reader, &angle) == kAccelOk)
                s.rotation = angle;
        } else if (object == kAoShapeoutline) {
            ListHead* outline = nullptr;
            NetRec* net = nullptr;
            const int status = tango_read_vertices(reader, &outline, &net);
            if (status == kAccelOk) {
                if (s.outline)
                    vtx_list_free(s.outline, 1);
                s.outline = outline;
            }
            // the vertex reader stands on the outline's closing parenthesis
            continue;
        } else if (object == kAoSpokewidth) {
            accel_read_number(reader, &s.spoke);
        } else if (object != kAoSides) {
            accel_message(kAccelImportModule, 106, kSeverityWarning, accel_object_name(object));
        }
        if (accel_close_object(reader) != kAccelOk) {
            if (s.outline)
                vtx_list_free(s.outline, 1);
            return kAccelError;
        }
    }
    if (s.type != kAkPolygon && (s.width == 0 || s.height == 0)) {
        if (s.outline)
            vtx_list_free(s.outline, 1);
        return kAccelOk;
    }
    const int index = tango_shape_aperture(reader, s);
    if (s.outline)
        vtx_list_free(s.outline, 1);
    if (index == -1)
        return kAccelError;
    if (s.layer_type == kAccelKeyUnknown) {
        if (!s.layer_given)
            return kAccelOk;
        if (LayerRec* layer = cad_layer_map_layer(&g_tango.layer_map, s.layer_number))
            pst_set_layer_dcode(templ, layer, index);
        return kAccelOk;
    }
    const int end_type = tango_mapped_type(end);
    auto* first = static_cast<CadLayerMapEntry*>(g_tango.layer_map.first);
    for (CadLayerMapEntry* e = cad_layer_map_next_of_type(first, s.layer_type); e;
         e = cad_layer_map_next_of_type(e->next, s.layer_type)) {
        if (span && (e->number < start || (e->number > end && end_type != kTangoLibBottom)))
            continue;
        if (e->layer && pst_dcode_of_layer(templ, e->layer) == -1)
            pst_set_layer_dcode(templ, e->layer, index);
    }
    return kAccelOk;
}

namespace {

// The layer set of the map's entries from the start number to the end number;
// its number, or -1 when it cannot be made.
int tango_span_set(AppState* app, std::int32_t start, std::int32_t end)
{
    auto* set = static_cast<LayerSet*>(mem_alloc(sizeof(LayerSet)));
    if (!set)
        return -1;
    std::memset(static_cast<void*>(set), 0, sizeof(LayerSet));
    set->type = 1;
    int order = 1, inside = 0;
    for (auto* e = static_cast<CadLayerMapEntry*>(g_tango.layer_map.first); e; e = e->next) {
        if (e->number == start)
            inside = 1;
        if (inside && e->layer)
            lyr_set_put_member(set, order++, e->layer);
        if (inside && e->number == end)
            break;
    }
    dsn_layer_sets(app);
    LayerSet* found = lyr_set_find_or_add(app, set);
    return found ? found->number : -1;
}

}  // namespace

int tango_read_style(AccelReader* reader, int shape_object, int shapetype_object, char prefix, CadListHead* list)
{
    AppState* app = reader->app;
    Padstack templ;
    pst_init(&templ);
    int plated = 1, global_swell = 1, span = 0, start_seen = 0;
    std::int32_t hole = 0, swell = kCadClearanceNotSet, start = 0, end = 0;
    char name[kAccelTextBytes + 2];
    if (accel_read_string(reader, name + 1, kAccelTextBytes + 1) != kAccelOk) {
        pst_release(&templ);
        return tango_lib_error(reader, 105);
    }
    const char* plain = name + 1;
    const char* prefixed = plain;
    if (plain[0] == '(') {
        name[0] = prefix;
        prefixed = name;
    }
    int status = kAccelOk;
    for (;;) {
        int object = kAccelObjUnknown;
        const int next = tango_next(reader, &object);
        if (next == kAccelUnexpected)
            break;
        if (next != kAccelOk) {
            status = next;
            break;
        }
        if (object == shape_object) {
            status = tango_read_shape(reader, shapetype_object, span, start, end, &templ);
        } else if (object == kAoStartrange) {
            status = accel_read_integer(reader, &start);
            start_seen = status == kAccelOk;
        } else if (object == kAoEndrange) {
            status = accel_read_integer(reader, &end);
            if (status == kAccelOk && start_seen &&
                (tango_mapped_type(start) != kTangoLibTop || tango_mapped_type(end) != kTangoLibBottom))
                span = 1;
        } else if (object == kAoHolediam) {
            status = accel_read_number(reader, &hole);
        } else if (object == kAoIsholeplated) {
            status = accel_read_bool(reader, &plated);
        } else if (object == kAoLocalswell) {
            status = accel_read_number(reader, &swell);
        } else if (object == kAoUseglobalswell) {
            status = accel_read_bool(reader, &global_swell);
        }
        if (status == kAccelOk && accel_close_object(reader) != kAccelOk)
            status = kAccelError;
        if (status != kAccelOk)
            break;
    }
    if (status != kAccelOk) {
        pst_release(&templ);
        return status;
    }
    int layers = 0, dcode = -1;
    std::int32_t layer_number = 0;
    for (PadstackLayerEntry* e = templ.layers_first; e; e = e->next)
        if (e->dcode != -1) {
            ++layers;
            dcode = e->dcode;
            layer_number = e->layer ? e->layer->number : 0;
        }
    const bool padstack_style = hole > 0 || layers >= 2;
    if (hole > 0)
        pst_set_drill_size(app, hole, &templ);
    const std::int32_t clearance = global_swell ? kCadClearanceNotSet : swell;
    if (padstack_style) {
        templ.layer_set = span ? tango_span_set(app, start, end) : -1;
        if (plated)
            pst_set_plated(&templ);
        else
            pst_set_unplated(&templ);
        Padstack* padstack = pst_find_or_add(app, &templ, prefixed);
        if (padstack)
            cad_style_add(plain, padstack, -1, nullptr, clearance, list);
    } else {
        LayerRec* layer = layers ? lyr_find(app->current_list, layer_number) : nullptr;
        cad_style_add(prefixed, nullptr, layers ? dcode : -1, layer, clearance, list);
    }
    pst_release(&templ);
    return kAccelOk;
}

namespace {

// A footprint name made to fit, or "Tango%ld" from the counter when the list
// has that name already.
void tango_fit_name(char* name, LibList* list, std::int32_t* counter)
{
    name[53] = '\0';
    cad_short_footprint_name(name);
    if (lib_footprint_find(list, name)) {
        char made[32];
        std::snprintf(made, sizeof made, "Tango%ld", static_cast<long>((*counter)++));
        str_copy_n(name, made, 16);
    }
}

}  // namespace

int tango_read_pattern_pads(AccelReader* reader, FootprintDef* footprint)
{
    AppState* app = reader->app;
    std::vector<long>& numbers = tango_pad_numbers(footprint);
    for (;;) {
        int object = kAccelObjUnknown;
        const int next = tango_next(reader, &object);
        if (next == kAccelUnexpected)
            return kAccelOk;
        if (next != kAccelOk)
            return next;
        if (object != kAoPad) {
            if (tango_pass_over(reader, object, kAoMultilayer) != kAccelOk)
                return kAccelError;
            continue;
        }
        char number[kPadNumberBytes] = "";
        CadStyle* style = nullptr;
        std::int32_t x = 0, y = 0;
        int point = 0, mirrored = 0;
        double rotation = 0.0;
        for (;;) {
            int inner = kAccelObjUnknown;
            const int status = tango_next(reader, &inner);
            if (status == kAccelUnexpected)
                break;
            if (status != kAccelOk)
                return status;
            int read = kAccelOk;
            switch (inner) {
            case kAoDefaultpindes: break;
            case kAoIsflipped: read = accel_read_bool(reader, &mirrored); break;
            case kAoPadnum: read = accel_read_number_text(reader, number, sizeof number); break;
            case kAoPadstyleref: {
                char name[kAccelTextBytes + 1];
                read = accel_read_string(reader, name, sizeof name);
                style = read == kAccelOk ? cad_style_find(name, &g_tango.pad_styles) : nullptr;
                if (!style) {
                    accel_message(kAccelImportModule, 115, kSeverityError, name, reader->line);
                    return kAccelError;
                }
                break;
            }
            case kAoPt:
                if (accel_read_point(reader, &x, &y) != kAccelOk)
                    return tango_lib_error(reader, 116);
                point = 1;
                break;
            case kAoRotation: read = accel_read_angle(reader, &rotation); break;
            default: return tango_lib_error(reader, 117);
            }
            if (read != kAccelOk || accel_close_object(reader) != kAccelOk)
                return kAccelError;
        }
        if (number[0] == '\0' || !style || !point)
            return tango_lib_error(reader, 118);
        CompPin* pin = nullptr;
        if (style->padstack) {
            Padstack* variant = tango_padstack_variant(app, style->padstack, rotation, mirrored);
            pin = pin_create(app, footprint->pins, variant, x, y, 2, -1, 0, number);
        } else {
            const int type = style->layer ? style->layer->type : -1;
            const int side = (!mirrored && type != kTangoLibTop) || (mirrored && type == kTangoLibTop) ? 1 : 0;
            pin = pin_create(app, footprint->pins, nullptr, x, y, 1,
                             tango_aperture_variant(app, style->dcode, rotation, mirrored), side, number);
        }
        if (!pin)
            return kAccelError;
        // the pad number read as a whole number above; one beyond a long
        // stands at the largest, as a scan with %ld leaves it
        std::int64_t numeric = 0;
        if (!field_parse_int(number, kFieldIntegerStrict, LONG_MIN, LONG_MAX, &numeric))
            numeric = number[0] == '-' ? LONG_MIN : LONG_MAX;
        numbers.push_back(static_cast<long>(numeric));
    }
}

int tango_read_pattern_def(AccelReader* reader, LibList* footprints, CadFpNameList* patterns)
{
    AppState* app = reader->app;
    char read_name[kAccelTextBytes + 1];
    if (accel_read_string(reader, read_name, sizeof read_name) != kAccelOk)
        return tango_lib_error(reader, 111);
    char name[kAccelTextBytes + 1];
    std::snprintf(name, sizeof name, "%s", read_name);
    tango_fit_name(name, footprints, &g_tango.pattern_counter);
    FootprintDef* footprint = lib_fp_create(footprints, name);
    if (!footprint) {
        accel_message(kAccelImportModule, 52, kSeverityError, name);
        return kAccelNoMemory;
    }
    char original[kAccelTextBytes + 1] = "";
    for (;;) {
        int object = kAccelObjUnknown;
        const int next = tango_next(reader, &object);
        if (next == kAccelUnexpected)
            break;
        if (next != kAccelOk)
            return next;
        int status = kAccelOk;
        if (object == kAoLayercontents) {
            int has_point = 0;
            DbPoint point{0, 0};
            status = tango_read_layer_contents(reader, footprint->graphics, footprint->refdes_items,
                                               footprint->device_items, &has_point, &point, 0);
            if (status == kAccelOk && has_point)
                lib_fp_set_anchor(footprint, point.x, point.y);
        } else if (object == kAoMultilayer) {
            status = tango_read_pattern_pads(reader, footprint);
        } else if (object == kAoOriginalname) {
            if (accel_read_string(reader, original, sizeof original) != kAccelOk)
                return tango_lib_error(reader, 412);
        } else if (object == kAoPolykeepout) {
            if (!reader->quiet)
                import_skip(reader->line, "the POLYKEEPOUT object of pattern \"%.40s\" was passed over", read_name);
        } else {
            accel_message(kAccelImportModule, 413, kSeverityWarning, accel_object_name(object));
        }
        if (status != kAccelOk)
            return status;
        if (accel_close_object(reader) != kAccelOk)
            return kAccelError;
    }
    lib_fp_update_box(app, footprint);
    cad_name_map_add(read_name, original, footprint, patterns);
    return kAccelOk;
}

namespace {

struct TangoPinRecord {
    char pad[kPadNumberBytes];  // "0..." counts as no pad number yet
    char name[kPinNameBytes];
    CompPin* pin;
};

// A quoted pin name made to fit 8 bytes.
int tango_read_pin_name(AccelReader* reader, char* out)
{
    char text[kAccelTextBytes + 1];
    if (accel_read_string(reader, text, sizeof text) != kAccelOk)
        return kAccelError;
    text[23] = '\0';  // the pin-name normaliser reads at most 23 characters
    cad_short_pin_name(text);
    str_copy_n(out, text, kPinNameBytes);
    return kAccelOk;
}

// An error of the map: its message, then the object and the rest of the map
// passed over, so that the reader stands on the map's closing parenthesis.
int tango_map_error(AccelReader* reader, int number)
{
    tango_lib_error(reader, number);
    if (accel_close_object(reader) == kAccelOk)
        accel_skip_object(reader);
    return kAccelError;
}

int tango_read_pad_pin_map(AccelReader* reader, std::vector<TangoPinRecord>& pins)
{
    char pending[kPadNumberBytes] = "0";
    for (;;) {
        int object = kAccelObjUnknown;
        const int next = tango_next(reader, &object);
        if (next == kAccelUnexpected)
            return kAccelOk;
        if (next != kAccelOk)
            return next;
        if (object == kAoPadnum) {
            if (accel_read_number_text(reader, pending, sizeof pending) != kAccelOk)
                return tango_map_error(reader, 153);
        } else if (object == kAoComppinref) {
            char name[kPinNameBytes];
            if (tango_read_pin_name(reader, name) != kAccelOk)
                return tango_map_error(reader, 152);
            if (pending[0] == '0')
                return tango_map_error(reader, 151);
            auto found = std::find_if(pins.begin(), pins.end(),
                                      [&](const TangoPinRecord& r) { return std::strcmp(r.name, name) == 0; });
            if (found == pins.end())
                return tango_map_error(reader, 154);
            std::memcpy(found->pad, pending, sizeof pending);
            std::snprintf(pending, sizeof pending, "0");
        } else {
            accel_message(kAccelImportModule, 143, kSeverityWarning, accel_object_name(object));
        }
        if (accel_close_object(reader) != kAccelOk)
            return kAccelError;
    }
}

int tango_read_attached_pattern(AccelReader* reader, char* pattern, int size, std::vector<TangoPinRecord>& pins)
{
    std::snprintf(pattern, size, "0");
    for (;;) {
        int object = kAccelObjUnknown;
        const int next = tango_next(reader, &object);
        if (next == kAccelUnexpected)
            return kAccelOk;
        if (next != kAccelOk)
            return next;
        if (object == kAoPadpinmap) {
            const int status = tango_read_pad_pin_map(reader, pins);
            if (status != kAccelOk) {
                accel_skip_object(reader);  // the rest of the attached pattern
                return status;
            }
            continue;  // the reader stands on the map's closing parenthesis
        }
        if (object == kAoPatternname) {
            if (accel_read_string(reader, pattern, size) != kAccelOk)
                tango_lib_error(reader, 132);
        } else if (object != kAoNumpads && object != kAoPatternnum) {
            accel_message(kAccelImportModule, 143, kSeverityWarning, accel_object_name(object));
            if (accel_close_object(reader) == kAccelOk)
                accel_skip_object(reader);
            return kAccelError;
        }
        if (accel_close_object(reader) != kAccelOk)
            return kAccelError;
    }
}

}  // namespace

int tango_read_comp_def(AccelReader* reader, LibList* parts, CadFpNameList* patterns, CadFpNameList* comp_defs)
{
    AppState* app = reader->app;
    char read_name[kAccelTextBytes + 1] = "";
    int failed = 0;
    if (accel_read_string(reader, read_name, sizeof read_name) != kAccelOk) {
        tango_lib_error(reader, 161);
        failed = 1;
    }
    FootprintDef* part = nullptr;
    if (!failed) {
        char name[kAccelTextBytes + 1];
        std::snprintf(name, sizeof name, "%s", read_name);
        tango_fit_name(name, parts, &g_tango.part_counter);
        part = lib_fp_create(parts, name);
        if (!part) {
            accel_message(kAccelImportModule, 162, kSeverityError, name);
            return kAccelNoMemory;
        }
    }
    std::vector<TangoPinRecord> pins;
    char pattern[kAccelTextBytes + 1] = "0";
    char original[kAccelTextBytes + 1] = "";
    for (;;) {
        int object = kAccelObjUnknown;
        const int next = tango_next(reader, &object);
        if (next == kAccelUnexpected)
            break;
        if (next != kAccelOk)
            return next;
        if (object == kAoAttachedpattern) {
            tango_read_attached_pattern(reader, pattern, sizeof pattern, pins);
        } else if (object == kAoComppin) {
            TangoPinRecord record{};
            if (tango_read_pin_name(reader, record.name) != kAccelOk)
                return tango_lib_error(reader, 416);
            record.pad[0] = '0';
            pins.insert(pins.begin(), record);
        } else if (object == kAoOriginalname) {
            if (accel_read_string(reader, original, sizeof original) != kAccelOk)
                return tango_lib_error(reader, 112);
        } else if (object != kAoAttachedsymbol && object != kAoAttr && object != kAoCompheader) {
            accel_message(kAccelImportModule, 113, kSeverityWarning, accel_object_name(object));
        }
        if (accel_close_object(reader) != kAccelOk)
            return kAccelError;
    }
    if (failed)
        return kAccelError;
    CadFpName* found = cad_name_map_find(pattern, patterns);
    if (!found)
        found = cad_name_map_find_other(pattern, patterns);
    if (!found) {
        accel_message(kAccelImportModule, 420, kSeverityError, pattern, reader->line);
        return kAccelError;
    }
    char name[16];
    std::memcpy(name, part->name, sizeof name);
    lib_fp_copy(app, found->footprint, part);
    lib_fp_set_name(part, name);
    tango_pad_numbers(part) = tango_pad_numbers(found->footprint);
    int unmatched = 0;
    for (TangoPinRecord& record : pins) {
        record.pin = cad_pin_by_name(part->pins, record.pad);
        if (!record.pin) {
            accel_message(kAccelImportModule, 415, kSeverityError, record.pad, pattern);
            unmatched = 1;
        }
    }
    if (unmatched)
        return kAccelError;
    for (TangoPinRecord& record : pins)
        pin_set_name(record.pin, record.name);
    cad_name_map_add(read_name, original, part, comp_defs);
    return kAccelOk;
}

int tango_read_library(AccelReader* reader, CadFpNameList* patterns, CadFpNameList* comp_defs)
{
    AppState* app = reader->app;
    for (;;) {
        int object = kAccelObjUnknown;
        const int next = tango_next(reader, &object);
        if (next == kAccelUnexpected)
            return kAccelOk;
        if (next != kAccelOk)
            return next;
        int status = kAccelOk;
        switch (object) {
        case kAoCompdef: status = tango_read_comp_def(reader, dsn_footprint_list(app, 0), patterns, comp_defs); break;
        case kAoPadstyledef:
            status = tango_read_style(reader, kAoPadshape, kAoPadshapetype, 'P', &g_tango.pad_styles);
            break;
        case kAoPatterndef: status = tango_read_pattern_def(reader, g_tango.pattern_list, patterns); break;
        case kAoTextstyledef: status = tango_read_text_style(reader); break;
        case kAoViastyledef:
            status = tango_read_style(reader, kAoViashape, kAoViashapetype, 'V', &g_tango.via_styles);
            break;
        default:
            accel_message(kAccelImportModule, 103, kSeverityWarning, accel_object_name(object));
            accel_skip_object(reader);
            return kAccelError;
        }
        if (status != kAccelOk)
            return status;
    }
}
