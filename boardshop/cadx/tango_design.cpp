// The "NETLIST" and "PCBDESIGN" of a Tango PRO / ACCEL EDA file: placed
// components and their pin nets, placements with alternative patterns
// (merged parts), free pads and vias, layer contents and the design's fields.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "cadx/accel_internal.h"
#include "cadx/tango_import.h"
#include "checks/checks.h"
#include "design/design.h"
#include "design/footprint.h"
#include "frame/frame.h"
#include "model/cad_run.h"
#include "model/model.h"
#include "model/records.h"
#include "tools/tools.h"

namespace {

constexpr int kTangoSilkTop = 7;

int tango_design_error(AccelReader* reader, int number)
{
    accel_message(kAccelImportModule, number, kSeverityError, reader->line);
    return kAccelError;
}

bool tango_is_via_style(const CadStyle* style)
{
    for (auto* s = static_cast<const CadStyle*>(g_tango.via_styles.first); s; s = s->next)
        if (s == style)
            return true;
    return false;
}

int tango_design_next(AccelReader* reader, int* object)
{
    *object = kAccelObjUnknown;
    const int status = accel_next_object(reader, object);
    return status == kAccelOk || status == kAccelUnexpected ? status : kAccelError;
}

// A footprint found in the map by its name, then by its second name.
FootprintDef* tango_map_footprint(const char* name, CadFpNameList* map)
{
    CadFpName* found = cad_name_map_find(name, map);
    if (!found)
        found = cad_name_map_find_other(name, map);
    return found ? found->footprint : nullptr;
}

// The design's parts by designator, as cad_component_by_refdes finds them
// (the import only adds parts, which the index takes in as they come); null
// without memory.
CadRefdesIndex* tango_parts(AppState* app)
{
    if (!g_tango.parts)
        g_tango.parts = cad_refdes_index_new(dsn_component_list(app));
    return g_tango.parts;
}

Component* tango_part_by_refdes(AppState* app, const char* refdes)
{
    CadRefdesIndex* parts = tango_parts(app);
    return parts ? cad_refdes_index_find(parts, refdes) : cad_component_by_refdes(dsn_component_list(app), refdes);
}

// One "COMPINST": a component of the named definition's part.
int tango_read_comp_inst(AccelReader* reader, CadFpNameList* comp_defs)
{
    AppState* app = reader->app;
    char refdes[kAccelTextBytes + 1];
    if (accel_read_string(reader, refdes, sizeof refdes) != kAccelOk)
        return tango_design_error(reader, 202);
    const std::int32_t line = reader->token_line;
    char def[kAccelTextBytes + 1];
    if (accel_expect_object(reader, kAoCompref) != kAccelOk || accel_read_string(reader, def, sizeof def) != kAccelOk)
        return tango_design_error(reader, 201);
    FootprintDef* part = tango_map_footprint(def, comp_defs);
    if (!part) {
        accel_message(kAccelImportModule, 203, kSeverityError, def);
        return kAccelError;
    }
    if (accel_close_object(reader) != kAccelOk)
        return kAccelError;
    Component* component =
        cmp_create(app, dsn_component_list(app), part, 0, 0, 0.0, 0, part->pins, part->graphics);
    if (!component) {
        accel_message(kAccelImportModule, 205, kSeverityNoMemory);
        return kAccelNoMemory;
    }
    tango_pad_numbers(component) = tango_pad_numbers(part);
    g_tango.instances[component] = line;
    itm_list_copy(app, part->refdes_items, component->refdes_items);
    cmp_set_refdes(component, refdes);
    cmp_set_device_name(component, def);
    int object = kAccelObjUnknown;
    const int next = tango_design_next(reader, &object);
    if (next == kAccelUnexpected)
        return kAccelOk;
    if (next != kAccelOk)
        return kAccelError;
    if (object == kAoOriginalname) {
        char original[kAccelTextBytes + 1];
        if (accel_read_string(reader, original, sizeof original) == kAccelOk && component->device_items &&
            component->device_items->first)
            cmp_set_device_name(component, original);
    } else if (tango_misplaced(reader, object, kAoCompinst)) {
        return kAccelError;
    }
    if (accel_close_object(reader) != kAccelOk)
        return kAccelError;
    // the rest of the instance is passed over
    for (;;) {
        const int more = tango_design_next(reader, &object);
        if (more == kAccelUnexpected)
            return kAccelOk;
        if (more != kAccelOk || tango_pass_over(reader, object, kAoCompinst) != kAccelOk)
            return kAccelError;
    }
}

}  // namespace

int tango_read_net(AccelReader* reader)
{
    AppState* app = reader->app;
    NetRec* net = nullptr;
    if (tango_read_net_name(reader, &net) != kAccelOk)
        return kAccelError;
    for (;;) {
        int object = kAccelObjUnknown;
        const int next = tango_design_next(reader, &object);
        if (next == kAccelUnexpected)
            return kAccelOk;
        if (next != kAccelOk)
            return kAccelError;
        if (object == kAoNode) {
            char refdes[kAccelTextBytes + 1], pin[kAccelTextBytes + 1];
            if (accel_read_string(reader, refdes, sizeof refdes) != kAccelOk ||
                accel_read_string(reader, pin, sizeof pin) != kAccelOk)
                return kAccelError;
            pin[23] = '\0';
            cad_short_pin_name(pin);
            if (cad_connect_pin_indexed(app, tango_parts(app), net, refdes, pin) != 0) {
                accel_message(kAccelImportModule, 241, kSeverityError, refdes, pin, reader->line);
                return kAccelError;
            }
        } else if (tango_misplaced(reader, object, kAoNet)) {
            return kAccelError;
        }
        if (accel_close_object(reader) != kAccelOk)
            return kAccelError;
    }
}

int tango_read_netlist(AccelReader* reader, CadFpNameList* comp_defs)
{
    for (;;) {
        int object = kAccelObjUnknown;
        const int next = tango_design_next(reader, &object);
        if (next == kAccelUnexpected)
            return kAccelOk;
        if (next != kAccelOk)
            return kAccelError;
        int status = kAccelOk;
        if (object == kAoCompinst)
            status = tango_read_comp_inst(reader, comp_defs);
        else if (object == kAoNet)
            status = tango_read_net(reader);
        else
            status = tango_pass_over(reader, object, kAoNetlist);
        if (status != kAccelOk)
            return status;
    }
}

int tango_place_pad_or_via(AccelReader* reader, CadStyle* style)
{
    AppState* app = reader->app;
    std::int32_t x = 0, y = 0;
    int status = accel_expect_object(reader, kAoPt);
    if (status == kAccelOk)
        status = accel_read_point(reader, &x, &y);
    if (status != kAccelOk)
        return status == kAccelUnexpected ? kAccelError : status;
    if (accel_close_object(reader) != kAccelOk)
        return kAccelError;
    int mirrored = 0;
    NetRec* net = nullptr;
    double rotation = 0.0;
    for (;;) {
        int object = kAccelObjUnknown;
        const int next = tango_design_next(reader, &object);
        if (next == kAccelUnexpected)
            break;
        if (next != kAccelOk)
            return kAccelError;
        int read = kAccelOk;
        if (object == kAoIsflipped)
            read = accel_read_bool(reader, &mirrored);
        else if (object == kAoNetnameref)
            read = tango_read_net_name(reader, &net);
        else if (object == kAoRotation)
            read = accel_read_angle(reader, &rotation);
        else if (tango_misplaced(reader, object, tango_is_via_style(style) ? kAoVia : kAoPad))
            return kAccelError;
        if (read != kAccelOk)
            return read;
        if (accel_close_object(reader) != kAccelOk)
            return kAccelError;
    }
    if (!style->padstack) {
        ListHead* pads = net ? net_pads(net) : design_pads(app);
        const int dcode = tango_aperture_variant(app, style->dcode, rotation, mirrored);
        return pad_create(app, pads, x, y, style->layer, dcode, net, 1) ? kAccelOk : kAccelError;
    }
    ListHead* vias = net ? net_vias(net) : dsn_via_list(app);
    Padstack* padstack = tango_padstack_variant(app, style->padstack, rotation, mirrored);
    return via_create(app, vias, x, y, padstack, net) ? kAccelOk : kAccelError;
}

namespace {

// A free "PAD" or a "VIA": its style, then the common part.
int tango_read_free_pad(AccelReader* reader, int via)
{
    int object = kAccelObjUnknown;
    if (!via) {
        // the first object (in practice "PADNUM") is passed over
        if (tango_design_next(reader, &object) != kAccelOk || accel_skip_object(reader) != kAccelOk)
            return kAccelError;
    }
    const int ref = via ? kAoViastyleref : kAoPadstyleref;
    char name[kAccelTextBytes + 1];
    if (accel_expect_object(reader, ref) != kAccelOk || accel_read_string(reader, name, sizeof name) != kAccelOk)
        return kAccelError;
    CadStyle* style = cad_style_find(name, via ? &g_tango.via_styles : &g_tango.pad_styles);
    if (!style) {
        // a free pad or via whose style is unknown is reported (it failed silently)
        accel_message(kAccelImportModule, via ? 273 : 115, kSeverityError, name, reader->line);
        return kAccelError;
    }
    if (accel_close_object(reader) != kAccelOk)
        return kAccelError;
    return tango_place_pad_or_via(reader, style);
}

}  // namespace

FootprintDef* tango_merge_footprint(AppState* app, Component* component, FootprintDef* pattern)
{
    LibList* parts = dsn_footprint_list(app, 0);
    FootprintDef* own = component->footprint;
    char name[16];
    std::snprintf(name, sizeof name, "%s", own->name);
    if (cad_name_append(name, pattern->name) != 0) {
        for (int n = 0;; ++n) {
            char digits[16];
            const int length = std::snprintf(digits, sizeof digits, "%d", n);
            // the name cut so that "/n" fits in the 15 characters
            char cut[16];
            str_copy_n(cut, own->name, 15 - length);
            str_copy_n(name, (std::string(cut) + "/" + digits).c_str(), int(sizeof name));
            if (!lib_footprint_find(parts, name))
                break;
        }
    }
    FootprintDef* merged = lib_fp_create(parts, name);
    if (!merged)
        return nullptr;
    lib_fp_copy(app, pattern, merged);
    lib_fp_set_name(merged, name);
    lib_fp_update_box(app, merged);
    tango_pad_numbers(merged) = tango_pad_numbers(pattern);
    std::size_t i = 0;
    const std::vector<long> numbers = tango_pad_numbers(component);
    for (CompPin* pin = static_cast<CompPin*>(component->pins->first); pin; pin = pin->next, ++i)
        if (i < numbers.size())
            if (CompPin* target = tango_pin_of_number(merged->pins, merged, numbers[i]))
                pin_set_name(target, pin->name);
    auto* pair = new TangoFootprintPair{own, pattern, merged, g_tango.pairs};
    g_tango.pairs = pair;
    return merged;
}

void tango_rotate_component_pins(AppState* app, Component* component, double rotation, int side)
{
    for (CompPin* pin = static_cast<CompPin*>(component->pins->first); pin; pin = pin->next) {
        if (pin->kind == 2 && pin->padstack) {
            pin_set_padstack(pin, tango_padstack_variant(app, pin->padstack, rotation, side));
        } else if (pin->kind == 1 && pin->smt_dcode != -1) {
            int dcode = pin->smt_dcode;
            if (side != 0)
                dcode = tango_aperture_variant(app, dcode, 0.0, side);
            if (rotation != 0.0)
                dcode = tango_aperture_variant(app, dcode, rotation, 0);
            if (dcode != pin->smt_dcode)
                pin_set_smt_dcode(pin, dcode);
        }
    }
}

namespace {

// An alternative pattern placed for a component: its pads, graphics and
// refdes texts, and the merged part as the component's footprint.
void tango_use_pattern(AppState* app, Component* component, FootprintDef* pattern, const char* refdes)
{
    std::size_t i = 0;
    const std::vector<long> numbers = tango_pad_numbers(pattern);
    for (CompPin* source = static_cast<CompPin*>(pattern->pins->first); source; source = source->next, ++i) {
        CompPin* pin = i < numbers.size() ? tango_pin_of_number(component->pins, component, numbers[i]) : nullptr;
        if (!pin)
            continue;
        if (source->kind == 2)
            pin_set_padstack(pin, source->padstack);
        else
            pin_set_smt_dcode(pin, source->smt_dcode);
    }
    itm_list_delete_all(app, component->graphics, 0);
    itm_list_copy(app, pattern->graphics, component->graphics);
    itm_list_delete_all(app, component->refdes_items, 0);
    itm_list_copy(app, pattern->refdes_items, component->refdes_items);
    FootprintDef* merged = nullptr;
    for (TangoFootprintPair* p = g_tango.pairs; p; p = p->next)
        if (p->component == component->footprint && p->pattern == pattern)
            merged = p->merged;
    if (!merged)
        merged = tango_merge_footprint(app, component, pattern);
    if (merged) {
        // the component now counts as a use of the merged part
        if (component->footprint)
            --component->footprint->use_count;
        ++merged->use_count;
        component->footprint = merged;
        component->box = merged->box;
        const std::vector<long> own = tango_pad_numbers(component);
        const std::vector<long> theirs = tango_pad_numbers(merged);
        std::size_t k = 0;
        for (CompPin* pin = static_cast<CompPin*>(component->pins->first); pin; pin = pin->next, ++k) {
            if (k >= own.size())
                break;
            std::size_t j = 0;
            for (CompPin* m = static_cast<CompPin*>(merged->pins->first); m; m = m->next, ++j)
                if (j < theirs.size() && theirs[j] == own[k]) {
                    pin->x = m->x;
                    pin->y = m->y;
                    break;
                }
        }
    }
    cmp_set_refdes(component, refdes);
}

}  // namespace

int tango_read_pattern_instance(AccelReader* reader, CadFpNameList* patterns)
{
    AppState* app = reader->app;
    double rotation = 0.0;
    int side = 0, point = 0;
    std::int32_t x = 0, y = 0;
    char pattern[kAccelTextBytes + 1] = "";
    Component* component = nullptr;
    for (;;) {
        int object = kAccelObjUnknown;
        const int next = tango_design_next(reader, &object);
        if (next == kAccelUnexpected)
            break;
        if (next != kAccelOk)
            return kAccelError;
        int status = kAccelOk;
        switch (object) {
        case kAoAttr: {
            if (!component) {
                accel_message(kAccelImportModule, 421, kSeverityError, pattern, reader->line);
                return kAccelError;
            }
            char label1[kAccelTextBytes + 1], label2[kAccelTextBytes + 1];
            std::snprintf(label1, sizeof label1, "%s", cmp_refdes(component));
            std::snprintf(label2, sizeof label2, "%s", cmp_device_name(component));
            status = tango_read_attr(reader, label1, label2, component->refdes_items, component->device_items,
                                     rotation, side, lyr_find_type(app->current_list, kTangoSilkTop));
            if (status != kAccelOk)
                return status;
            continue;  // the attribute is read to its end
        }
        case kAoIsflipped: {
            int flipped = 0;
            status = accel_read_bool(reader, &flipped);
            if (status == kAccelOk && flipped) {
                rotation = -rotation;
                side = 2;
            }
            rotation = sel_angle_normalize(rotation);
            break;
        }
        case kAoPatternref: status = accel_read_string(reader, pattern, sizeof pattern); break;
        case kAoPt:
            status = accel_read_point(reader, &x, &y);
            point = status == kAccelOk;
            break;
        case kAoRefdesref: {
            char name[kAccelTextBytes + 1];
            status = accel_read_string(reader, name, sizeof name);
            if (status != kAccelOk)
                break;
            component = tango_part_by_refdes(app, name);
            if (!component) {
                accel_message(kAccelImportModule, 301, kSeverityError, name, reader->line);
                return kAccelError;
            }
            if (pattern[0] != '\0') {
                FootprintDef* footprint = tango_map_footprint(pattern, patterns);
                if (!footprint) {
                    accel_message(kAccelImportModule, 420, kSeverityError, pattern, reader->line);
                    return kAccelError;
                }
                if (footprint != component->footprint)
                    tango_use_pattern(app, component, footprint, name);
            }
            break;
        }
        case kAoRotation: {
            double angle = 0.0;
            status = accel_read_angle(reader, &angle);
            if (status == kAccelOk)
                rotation = tango_angle_range(angle);
            break;
        }
        default:
            if (tango_misplaced(reader, object, kAoPattern))
                return kAccelError;
            break;
        }
        if (status != kAccelOk || accel_close_object(reader) != kAccelOk)
            return kAccelError;
    }
    if (!component || !point)
        return tango_design_error(reader, 302);
    component->x = x;
    component->y = y;
    component->rotation = rotation;
    component->mirror = side;
    g_tango.placed.insert(component);
    if (std::fabs(rotation) >= 0.001 && std::fabs(rotation - 360.0) >= 0.001)
        tango_rotate_component_pins(app, component, rotation, side);
    else if (side != 0)
        tango_rotate_component_pins(app, component, rotation, side);
    return kAccelOk;
}

int tango_read_design_multilayer(AccelReader* reader, CadFpNameList* patterns)
{
    for (;;) {
        int object = kAccelObjUnknown;
        const int next = tango_design_next(reader, &object);
        if (next == kAccelUnexpected)
            return kAccelOk;
        if (next != kAccelOk)
            return kAccelError;
        int status = kAccelOk;
        if (object == kAoPad)
            status = tango_read_free_pad(reader, 0);
        else if (object == kAoVia)
            status = tango_read_free_pad(reader, 1);
        else if (object == kAoPattern)
            status = tango_read_pattern_instance(reader, patterns);
        else
            status = tango_pass_over(reader, object, kAoMultilayer);
        if (status != kAccelOk)
            return status;
    }
}

namespace {

// "PCBDESIGNHEADER": its relative origin and the field definitions of its
// design information.
int tango_read_design_header(AccelReader* reader, int depth)
{
    static const int kLevels[] = {kAoDesigninfo, kAoFieldset, kAoFielddef};
    for (;;) {
        int object = kAccelObjUnknown;
        const int next = tango_design_next(reader, &object);
        if (next == kAccelUnexpected)
            return kAccelOk;
        if (next != kAccelOk)
            return kAccelError;
        int status = kAccelOk;
        if (depth == 0 && object == kAoRelorigin) {
            std::int32_t x = 0, y = 0;
            status = accel_read_point(reader, &x, &y);
            if (status == kAccelOk) {
                g_tango.has_origin = 1;
                g_tango.origin_x = x;
                g_tango.origin_y = y;
                status = accel_close_object(reader);
            }
        } else if (object != kLevels[depth]) {
            status = accel_skip_object(reader);
        } else if (depth < 2) {
            status = tango_read_design_header(reader, depth + 1);
        } else {
            char name[kAccelTextBytes + 1], value[kAccelTextBytes + 1];
            if (accel_read_string(reader, name, sizeof name) == kAccelOk &&
                accel_read_string(reader, value, sizeof value) == kAccelOk)
                cad_field_set(name, value);
            status = accel_close_object(reader);
        }
        if (status != kAccelOk)
            return status;
        int progress = kAccelOk;
        if (tango_progress_step(reader, &progress) != kAccelOk)
            return progress;
    }
}

}  // namespace

int tango_read_pcb_design(AccelReader* reader, CadFpNameList* patterns)
{
    AppState* app = reader->app;
    for (;;) {
        int object = kAccelObjUnknown;
        const int next = tango_design_next(reader, &object);
        if (next == kAccelUnexpected)
            return kAccelOk;
        if (next != kAccelOk)
            return kAccelError;
        int status = kAccelOk;
        if (object == kAoLayercontents) {
            int has_point = 0;
            DbPoint point{0, 0};
            status = tango_read_layer_contents(reader, dsn_item_list(app), nullptr, nullptr, &has_point, &point, 1);
        } else if (object == kAoMultilayer) {
            status = tango_read_design_multilayer(reader, patterns);
        } else if (object == kAoPcbdesignheader) {
            status = tango_read_design_header(reader, 0);
        } else {
            status = tango_pass_over(reader, object, kAoPcbdesign);
        }
        if (status != kAccelOk)
            return status;
        int progress = kAccelOk;
        if (tango_progress_step(reader, &progress) != kAccelOk)
            return progress;
    }
}
