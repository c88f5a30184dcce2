// The components file: component, property and toeprint records read and
// written. A line out of place (a PRP after the toeprints, an unknown
// record) is logged and skipped, and reading goes on at the next CMP.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "design/design.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "tools/tools.h"
#include "odb/odb_components.h"

namespace {

void odb_cmp_skip(OdbRecordFile* file, OdbName* token, const char* format)
{
    char text[kOdbNameMax + 60];
    std::snprintf(text, sizeof text, format, token->c_str());
    file->report_error(text);
    file->skip_line();
    file->read_record_name(token);
}

}  // namespace

// ---- toeprints ----------------------------------------------------------------------

void OdbToeprint::Clear()
{
    pin = 0;
    x = y = rotation = 0;
    mirror = 0;
    net = subnet = 0;
    name.clear();
    reserved = -1;
}

int OdbToeprint::Write(OdbRecordFile* file)
{
    file->write_cstr("TOP");
    file->write_int(pin);
    file->write_point(x, y);
    file->write_real(rotation);
    file->write_flag_char(mirror, 'M', 'N', false);
    file->write_int(net);
    file->write_int(subnet);
    file->write_text(name);
    file->line_end();
    return 1;
}

int OdbToeprint::Read(OdbRecordFile* file, OdbName* token)
{
    ReadFields(file);
    return file->read_record_name(token);
}

void OdbToeprint::ReadFields(OdbRecordFile* file)
{
    file->get_int_field(&pin);
    file->get_point_field(&x, &y);
    file->get_angle_field(&rotation);
    file->get_flag(&mirror, 'M', 'N');
    file->get_int_field(&net);
    file->get_int_field(&subnet);
    file->read_text(&name);
    // an empty name is written as ""
    if (name.equals_exact("\"\""))
        name.clear();
}

// ---- components ---------------------------------------------------------------------------

void OdbComponent::Clear()
{
    attributes.Clear();
    package_ref = 0;
    x = y = rotation = 0;
    mirror = 0;
    line_mirror = 0;
    name.clear();
    part.clear();
    properties.Clear();
    toeprints.Clear();
    created.Clear();
    package = nullptr;
}

int OdbComponent::Write(OdbRecordFile* file)
{
    file->write_cstr("CMP");
    file->write_int(package_ref);
    file->write_point(x, y);
    file->write_real(rotation);
    // the mirror letter is kept in the record; the line says N, except
    // for an exported bottom component that is not mirrored in place
    file->write_char(line_mirror ? 'M' : 'N');
    file->write_text(name);
    file->write_text(part);
    WriteAttributes(file, owner);
    file->line_end();
    OdbEach<OdbProperty> props(properties);
    while (OdbProperty* property = props.Next())
        property->Write(file);
    OdbEach<OdbToeprint> each(toeprints);
    while (OdbToeprint* toeprint = each.Next())
        toeprint->Write(file);
    return 1;
}

int OdbComponent::Read(OdbRecordFile* file, OdbName* token)
{
    file->get_int_field(&package_ref);
    file->get_point_field(&x, &y);
    file->get_angle_field(&rotation);
    file->get_flag(&mirror, 'M', 'N');
    file->read_text(&name);
    // a second component of the same name would place the part twice and
    // part its toeprints between the two
    if (owner && !name.empty() && !owner->names_read.insert(name.c_str()).second)
        file->report_field_error("Component name given twice", name.c_str(),
                                 name.c_str() + std::strlen(name.c_str()));
    file->read_text(&part);
    // "RES,10K,5%": comma-separated fields after the part name
    std::vector<OdbName> further;
    while (file->peek_char(nullptr) == ',') {
        file->take_char();
        const char *start, *end;
        file->raw_field(&start, &end, " ,;");
        OdbName field;
        file->copy_bounded(&field, start, end);
        further.push_back(field);
    }
    if (further.size() == 2) {
        OdbName joined(part);
        joined.append(',');
        joined.append(further[0].c_str());
        joined.append(',');
        if (!joined.append(further[1].c_str()))
            file->report_cut();
        part = joined;
    } else if (further.size() == 1 && !further[0].empty() && !further[0].equals_exact("-")) {
        part = further[0];
    }
    OdbAttrHolder::ReadAttributes(file, owner, token);
    file->read_record_name(token);
    while (kw_is(*token, kKwPRP)) {
        OdbProperty* property = new OdbProperty;
        if (!property) {
            file->report_error(msg_status_text(7));
            file->skip_line();
            file->read_record_name(token);
            continue;
        }
        properties.Add(property);
        property->Read(file, token);
    }
    while (token->equals("TOP")) {
        OdbToeprint* toeprint = new OdbToeprint;
        if (!toeprint) {
            file->report_error(msg_status_text(7));
            file->skip_line();
            file->read_record_name(token);
            continue;
        }
        toeprint->ReadFields(file);
        // one toeprint a pin: a pin given again means the toeprints of the
        // next component follow without their CMP line
        OdbEach<OdbToeprint> earlier(toeprints);
        while (OdbToeprint* other = earlier.Next())
            if (other->pin == toeprint->pin) {
                char text[kOdbNameMax + 80];
                std::snprintf(text, sizeof text, "Toeprint of pin number %ld given twice for component %s",
                              long(toeprint->pin), name.c_str());
                file->report_error(text);
                break;
            }
        toeprints.Add(toeprint);
        file->read_record_name(token);
    }
    return 1;
}

// ---- the file -------------------------------------------------------------------------------

OdbComponentsFile::OdbComponentsFile(const OdbComponentsFile& other)
    : OdbCloneable(other), attr_names(other.attr_names), attr_texts(other.attr_texts),
      components(other.components), bottom(other.bottom)
{
    OdbEach<OdbComponent> each(components);
    while (OdbComponent* component = each.Next())
        component->owner = this;
    RebuildArray();
}

void OdbComponentsFile::Clear()
{
    attr_names.Clear();
    attr_texts.Clear();
    components.Clear();
    array.clear();
}

long OdbComponentsFile::LineCount() const
{
    long lines = 1;
    if (attr_names.count())
        lines += 3 + attr_names.LineCount();
    OdbEach<OdbComponent> each(components);
    while (OdbComponent* component = each.Next())
        lines += 2 + component->LineCount();
    return lines;
}

int OdbComponentsFile::Write(OdbRecordFile* file)
{
    if (attr_names.count()) {
        file->write_comment("");
        file->write_comment("Component attribute names");
        file->write_comment("");
        attr_names.Write(file);
    }
    file->line_end();
    long i = 0;
    OdbEach<OdbComponent> each(components);
    while (OdbComponent* component = each.Next()) {
        char comment[32];
        std::snprintf(comment, sizeof comment, " CMP %ld", i++);
        file->write_comment(comment);
        component->Write(file);
        file->write_comment("");
    }
    return 1;
}

int OdbComponentsFile::Read(OdbRecordFile* file, OdbName* token)
{
    names_read.clear();
    if (token->is_char('@'))
        attr_names.Read(file, token);
    if (token->is_char('&'))
        attr_texts.Read(file, token);
    while (!token->empty()) {
        if (!token->equals("CMP")) {
            odb_cmp_skip(file, token, "Record \"%s\" out of place: line skipped");
            continue;
        }
        OdbComponent* component = new OdbComponent;
        if (!component) {
            file->report_error(msg_status_text(7));
            file->skip_line();
            file->read_record_name(token);
            continue;
        }
        component->owner = this;
        components.Add(component);
        component->Read(file, token);
    }
    RebuildArray();
    return 1;
}

OdbComponent* OdbComponentsFile::ComponentAt(long n) const
{
    return n >= 0 && n < long(array.size()) ? array[size_t(n)] : nullptr;
}

void OdbComponentsFile::RebuildArray()
{
    array.clear();
    OdbEach<OdbComponent> each(components);
    while (OdbComponent* component = each.Next())
        array.push_back(component);
}

// ---- into the design ---------------------------------------------------------------------------

namespace {

constexpr std::int32_t kOdbPinNear = 10;  // database units
constexpr std::int32_t kOdbFar = 715000000;
constexpr int kOdbNcLayerType = 21;
constexpr int kOdbPlatedDrill = 2;    // NC path kinds
constexpr int kOdbUnplatedDrill = 3;

bool odb_cmp_near(DbPoint a, DbPoint b)
{
    return std::llabs(std::int64_t(a.x) - b.x) <= kOdbPinNear && std::llabs(std::int64_t(a.y) - b.y) <= kOdbPinNear;
}

DbPoint odb_cmp_place(const OdbPlacement* p, DbPoint point)
{
    const DbPoint origin{p->origin_x, p->origin_y};
    if (p->transform)
        return p->transform->apply(point, origin);
    return DbPoint{point.x + origin.x, point.y + origin.y};
}

DbPoint odb_pin_board_location(Component* component, CompPin* pin)
{
    DbPoint at{pin->x, pin->y};
    sel_component_place_point(component, &at);
    return at;
}

// The pin's own pad among the layer's pads within reach of its board
// position: the one whose centre is nearest (the first of equals), so that
// a loose pad lying over the pin stays loose.
PadNode* odb_own_pad(AppState* app, LayerRec* layer, DbPoint at)
{
    PadNode* best = nullptr;
    std::int64_t best_distance = 0;
    for (PadNode* pad = pad_first_on_layer(design_pads(app), layer); pad; pad = pad_next_on_layer(pad, layer)) {
        const DbPoint c = pad_location(pad);
        if (!odb_cmp_near(c, at))
            continue;
        const std::int64_t dx = std::int64_t(c.x) - at.x, dy = std::int64_t(c.y) - at.y;
        if (!best || dx * dx + dy * dy < best_distance) {
            best = pad;
            best_distance = dx * dx + dy * dy;
        }
    }
    return best;
}

}  // namespace

int OdbComponent::Import(const OdbEdaTarget& t, bool bottom, LayerRec* current_layer)
{
    package = t.eda ? t.eda->package_at(package_ref) : nullptr;
    FootprintDef* footprint = package ? package->footprint : nullptr;
    if (!footprint) {
        char text[kOdbNameMax + 100];
        std::snprintf(text, sizeof text, "No ODB Package found for component %s. No component will be created.",
                      name.c_str());
        if (t.log)
            t.log->add_error(text);
        return 0;
    }
    // Each toeprint stands for one pin of the package, once: a number
    // beyond the package's pins or given twice means the records of two
    // components ran together (a CMP line lost).
    {
        const long pins = long(package->pins.count());
        std::vector<std::uint8_t> seen(std::size_t(pins > 0 ? pins : 0), 0);
        OdbEach<OdbToeprint> toes(toeprints);
        while (OdbToeprint* toe = toes.Next()) {
            const char* why = nullptr;
            if (toe->pin < 0 || toe->pin >= pins)
                why = "is not a pin of its package";
            else if (seen[std::size_t(toe->pin)]++)
                why = "is given twice";  // reported while reading
            if (!why)
                continue;
            char text[kOdbNameMax + 120];
            std::snprintf(text, sizeof text, "Component %s: the toeprint of pin number %ld %s.", name.c_str(),
                          long(toe->pin), why);
            if (t.log)
                t.log->add_error(text);
            return 0;
        }
    }
    double design_rotation;
    int side;
    if (!bottom) {
        design_rotation = std::fabs(rotation) < 1e-6 ? 0 : 360 - rotation;
        side = mirror ? 1 : 0;
    } else {
        design_rotation = rotation;
        side = mirror ? 3 : 2;
    }
    const DbPoint at = point_to_db(OdbPointD{x, y});
    int ok = 1;
    OdbEach<OdbPlacement> each(*t.placements);
    while (OdbPlacement* p = each.Next()) {
        const DbPoint placed = odb_cmp_place(p, at);
        double r = p->rotation + design_rotation;
        if (r < 0)
            r += 360;
        Component* component = cmp_create(t.app, dsn_component_list(t.app), footprint, placed.x, placed.y, r, side,
                                          lib_fp_pins(footprint), lib_fp_graphics(footprint));
        if (!component) {
            ok = 0;
            continue;
        }
        cmp_set_refdes(component, name.c_str());
        cmp_set_device_name(component, part.c_str());
        created.Add(new OdbPtrNode(component));
    }
    // surface pins take the D-code of a pad under them on the current layer
    OdbEach<OdbPtrNode> made(created);
    while (OdbPtrNode* node = made.Next()) {
        auto* component = static_cast<Component*>(node->pointer);
        for (CompPin* pin = pin_nth(cmp_pins(component), 0); pin; pin = pin->next) {
            if (pin_kind(pin) != 1)
                continue;
            const DbPoint location = odb_pin_board_location(component, pin);
            int dcode = -1;
            PadNode* found = nullptr;
            for (PadNode* pad = pad_first_on_layer(design_pads(t.app), current_layer); pad && current_layer;
                 pad = pad_next_on_layer(pad, current_layer))
                if (odb_cmp_near(pad_location(pad), location)) {
                    found = pad;
                    break;
                }
            // The files keep positions to 0.0001 inch, so a pin placed from the
            // rounded component and package may miss its pad's centre by more
            // than that: the pad whose shape holds the pin is taken then, and
            // the pin moves onto its centre (as a toeprint's pin does).
            if (!found && current_layer) {
                PadNode* under = PadAt(t.app, current_layer, location.x, location.y);
                Aperture* shape = under ? pad_aperture(t.app, under) : nullptr;
                const DbPoint c = under ? pad_location(under) : DbPoint{};
                if (shape && apt_distance_to_point(location.x, location.y, shape, c.x, c.y, nullptr) <= 0) {
                    found = under;
                    odb_move_pin_onto(component, pin, location, c);
                }
            }
            if (found)
                dcode = pad_dcode(t.app, found);
            pin_set_smt_dcode(pin, dcode);
        }
    }
    return ok;
}

bool odb_cmp_in_top_file(const Component* component) { return component && component->mirror == 0; }

bool odb_pin_in_top_file(const Component* component, const CompPin* pin)
{
    if (!component || !pin)
        return false;
    const bool top = odb_cmp_in_top_file(component);
    if (pin->kind == 2)
        return top;
    return (top && pin->side == 0) || (!top && pin->side == 1);
}

Padstack* odb_padstack_for_side(AppState* app, Component* component, Padstack* padstack)
{
    // every non-zero side code mirrors the pins (a bottom component marked
    // mirrored is side 3): they flash on the paired layers, so the padstack
    // seen from the board is stored paired
    if (!component->mirror)
        return padstack;
    Padstack paired{};
    pst_init(&paired);
    for (PadstackLayerEntry* e = padstack->layers_first; e; e = e->next)
        pst_set_layer_dcode(&paired, lyr_partner(e->layer) ? lyr_partner(e->layer) : e->layer, e->dcode);
    paired.drill_tool = padstack->drill_tool;
    paired.drill_tool_alt = padstack->drill_tool_alt;
    paired.unplated = padstack->unplated;
    Padstack* found = pst_find_or_add(app, &paired, nullptr);
    pst_release(&paired);
    return found;
}

void odb_move_pin_onto(Component* component, CompPin* pin, DbPoint at, DbPoint centre)
{
    // placing mirrors first and turns second, so the offset is turned back
    // and then mirrored (each mirror code is its own inverse)
    DbPoint offset{std::int32_t(std::int64_t(centre.x) - at.x), std::int32_t(std::int64_t(centre.y) - at.y)};
    offset = geo_rotate_deg(offset.x, offset.y, -cmp_rotation(component));
    sel_mirror_point(&offset, component->mirror);
    pin->x += offset.x;
    pin->y += offset.y;
}

int OdbComponentsFile::ImportAll(const OdbEdaTarget& target, LayerRec* current_layer)
{
    RebuildArray();
    int ok = 1;
    OdbEach<OdbComponent> each(components);
    while (OdbComponent* component = each.Next())
        if (!component->Import(target, bottom != 0, current_layer))
            ok = 0;
    return ok;
}

PadNode* PadAt(AppState* app, LayerRec* layer, std::int32_t x, std::int32_t y)
{
    if (!layer)
        return nullptr;
    PadNode* inside = nullptr;
    PadNode* nearest = nullptr;
    std::int64_t inside_distance = kOdbFar, shape_distance = kOdbFar;
    for (PadNode* pad = pad_first_on_layer(design_pads(app), layer); pad; pad = pad_next_on_layer(pad, layer)) {
        Aperture* shape = pad_aperture(app, pad);
        const DbPoint c = pad_location(pad);
        // a point inside the shape measures 0 or less (its depth)
        const std::int32_t d = shape ? apt_distance_to_point(x, y, shape, c.x, c.y, nullptr) : kOdbFar;
        if (d <= 0) {
            const std::int64_t centre = geo_distance(x, y, c.x, c.y);
            if (centre < inside_distance || !inside) {
                inside_distance = centre;
                inside = pad;
            }
        } else if (d < shape_distance || !nearest) {
            shape_distance = d;
            nearest = pad;
        }
    }
    return inside ? inside : nearest;
}

// Through-hole pins: the padstack of the via under the pin, else one made
// of the copper pads under it (those pads are deleted).
int AssociatePins(AppState* app)
{
    static const int kCopperTypes[] = {0, 1, 2, 3};
    int ok = 1;
    for (Component* component = cmp_first(app); component; component = cmp_next(component)) {
        for (CompPin* pin = pin_nth(cmp_pins(component), 0); pin; pin = pin->next) {
            if (pin_kind(pin) == 1 || pin->padstack)
                continue;
            const DbPoint at = odb_pin_board_location(component, pin);
            Padstack* padstack = nullptr;
            for (Via* via = static_cast<Via*>(dsn_via_list(app)->first); via && !padstack; via = via_next(via))
                if (odb_cmp_near(via_location(via), at))
                    via_get(via, nullptr, &padstack, nullptr);
            for (NetRec* net = net_first(app); net && !padstack; net = net_next(net))
                for (Via* via = static_cast<Via*>(net_vias(net)->first); via && !padstack; via = via_next(via))
                    if (odb_cmp_near(via_location(via), at))
                        via_get(via, nullptr, &padstack, nullptr);
            if (!padstack) {
                Padstack temp{};
                pst_init(&temp);
                bool any = false;
                for (LayerRec* layer = lyr_first(app->current_list); layer; layer = lyr_next(layer)) {
                    const int type = lyr_type(layer);
                    if (std::find(std::begin(kCopperTypes), std::end(kCopperTypes), type) == std::end(kCopperTypes))
                        continue;
                    PadNode* pad = odb_own_pad(app, layer, at);
                    if (!pad)
                        continue;
                    pst_set_layer_dcode(&temp, layer, pad_dcode(app, pad));
                    pad_delete(app, design_pads(app), pad, 1);
                    any = true;
                }
                // a drill hit under the pin gives the drill size and plating
                for (LayerRec* layer = lyr_first(app->current_list); layer && any; layer = lyr_next(layer)) {
                    if (lyr_type(layer) != kOdbNcLayerType)
                        continue;
                    NcPath* hit_path = nullptr;
                    for (auto* path = static_cast<NcPath*>(lyr_nc_paths(layer) ? lyr_nc_paths(layer)->first : nullptr);
                         path && !hit_path; path = nc_path_next(path)) {
                        const int kind = nc_path_kind(path);
                        if (kind != kOdbPlatedDrill && kind != kOdbUnplatedDrill)
                            continue;
                        for (NcLoc* loc = nc_loc_first(path); loc; loc = nc_loc_next(loc))
                            if (odb_cmp_near(DbPoint{loc->x, loc->y}, at)) {
                                hit_path = path;
                                break;
                            }
                    }
                    NcTool* tool = hit_path ? nc_tool_find(lyr_tool_table(layer), nc_path_tool(hit_path)) : nullptr;
                    if (!tool)
                        continue;
                    pst_set_drill_size(app, nc_tool_size(tool), &temp);
                    if (nc_path_kind(hit_path) == kOdbPlatedDrill)
                        pst_set_plated(&temp);
                    else
                        pst_set_unplated(&temp);
                    break;
                }
                if (any)
                    padstack = pst_find_or_add(app, &temp, nullptr);
                pst_release(&temp);
            }
            if (!padstack)
                continue;
            Padstack* sided = odb_padstack_for_side(app, component, padstack);
            if (!sided)
                ok = 0;
            pin_set_padstack(pin, sided ? sided : padstack);
        }
    }
    return ok;
}
