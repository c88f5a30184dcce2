// The data objects of the geometry file: every via and pin geometry becomes
// a padstack (pads and drawn copper of one layer sharing a custom aperture),
// every component geometry fills its footprint with its items, pads and
// expanded instances, whose pins then get their padstacks.
#include <cstring>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "aperture/aperture.h"
#include "cadx/mentor_internal.h"
#include "design/design.h"
#include "design/footprint.h"
#include "frame/frame.h"
#include "model/cad_run.h"
#include "model/model.h"
#include "model/records.h"

namespace {

constexpr int kMoStatusRef = 2;
constexpr std::int32_t kMoSquareEnds = 0x01;
// The same bit as kMoSquareEnds; what it means depends on the shape, square ends on lines and
// arcs, fill on circles and polygons.
constexpr std::int32_t kMoFilled = 0x01;

std::int32_t mentor_aperture_x(AppState* app, int dcode)
{
    Aperture* aperture = dcode >= 0 ? apt_table_get(app->apertures, dcode) : nullptr;
    return aperture ? apt_size_x(aperture) : 0;
}

// Custom-aperture geometry of one pad or item; circles and texts add nothing.
void mentor_cap_add_pad(AppState* app, CapRec* cap, const PadNode* pad)
{
    // The layer stays null because the caller keeps it beside the finished aperture code. The
    // radius is half the X size in whole units, so sizes 50 and 51 both give 25.
    const DrawAttr attr{nullptr, 0, kMoFilled, 0};
    itm_circle_append(cap->geometry, pad->x, pad->y, mentor_aperture_x(app, pad->dcode) / 2, &attr);
}

void mentor_cap_add_item(AppState* app, CapRec* cap, Item* item)
{
    // An aperture code of 0 or more decides the width, and item->width is then ignored. A negative
    // width becomes 0 below.
    const std::int32_t width = item->aperture >= 0 ? mentor_aperture_x(app, item->aperture) : item->width;
    DrawAttr attr{nullptr, 0, kMoSquareEnds, width > 0 ? width : 0};
    switch (itm_kind(item)) {
    case kItemLine: {
        ListHead* vertices = vtx_list_new();
        if (!vertices)
            return;
        // The vertices are copied because the new line keeps the list it is given, while the
        // source item still belongs to its geometry. Only when the append fails does the list have
        // to be freed here.
        for (VertexNode* v = vtx_first(itm_vertices(item)); v; v = vtx_next(v))
            vtx_append(vertices, v->x, v->y, v->type);
        if (!itm_line_append(cap->geometry, vertices, &attr))
            vtx_list_free(vertices, 1);
        return;
    }
    case kItemArc: {
        const ItemArc& a = item->u.arc;
        itm_arc_append(cap->geometry, a.cx, a.cy, a.r, a.sx, a.sy, a.ex, a.ey, &attr);
        return;
    }
    case kItemPoly: {
        ListHead* vertices = vtx_list_new();
        if (!vertices)
            return;
        for (VertexNode* v = vtx_first(itm_vertices(item)); v; v = vtx_next(v))
            vtx_append(vertices, v->x, v->y, v->type);
        attr.flags = kMoFilled;
        attr.width = 0;
        if (!itm_poly_append(cap->geometry, vertices, &attr, 1, 0))
            vtx_list_free(vertices, 1);
        return;
    }
    default:
        return;
    }
}

// The geometry of a pin or via name: the padstack name map.
MentorGeometry* mentor_padstack_entry(MentorImport* import, const char* name)
{
    // Vias are searched first, so a via hides a pin geometry of the same name. Only built entries
    // count, which is why mentor_build_objects handles both kinds before the components. An entry
    // found may still have no padstack.
    for (MentorGeometry* g = import->geometries[kMgVia]; g; g = g->next)
        if (g->built && std::strcmp(g->name, name) == 0)
            return g;
    for (MentorGeometry* g = import->geometries[kMgPin]; g; g = g->next)
        if (g->built && std::strcmp(g->name, name) == 0)
            return g;
    return nullptr;
}

// The X value of the first point of the last "TERMINAL_DRILL_SIZE", converted.
std::int32_t mentor_drill_size(MentorImport* import, const MentorGeometry* g)
{
    std::int32_t size = 0;
    // The loop runs on after a hit so that a later property replaces an earlier one. One without
    // points sets the size back to 0: 30 followed by an empty one means no drill.
    for (MentorProperty* p = g->property_first; p; p = p->next)
        if (str_icompare(p->name, "TERMINAL_DRILL_SIZE") == 0)
            size = p->points.first ? mentor_length(import, p->points.first->x) : 0;
    return size;
}

void mentor_name_padstack(MentorGeometry* g, Padstack* padstack, std::int32_t kind)
{
    g->padstack = padstack;
    g->pin_kind = kind;
    // Set even when padstack is null, so the name can still be looked up; mentor_pin_assign then
    // leaves the pin as it was.
    g->built = 1;
    if (!padstack)
        return;
    // The name is shortened to fit 16 bytes. Lookups compare g->name, so names that agree after
    // the cut are still told apart.
    char name[16];
    str_copy_n(name, g->name, sizeof name);
    pst_set_name(padstack, name);
}

// Completes what mentor_padstack_of_geometry returned. A null padstack skips spreading and
// drilling but is still recorded. Without a positive drill size neither drill nor plating is set.
void mentor_finish_padstack(MentorImport* import, MentorGeometry* g, Padstack* padstack, bool spread,
                            std::int32_t kind)
{
    if (padstack) {
        if (spread)
            mentor_padstack_spread(import, g, padstack);
        const std::int32_t drill = mentor_drill_size(import, g);
        if (drill > 0) {
            pst_set_drill_size(import->state, drill, padstack);
            pst_set_plated(padstack);
        }
    }
    mentor_name_padstack(g, padstack, kind);
}

bool mentor_pin_kind_defined(const CompPin* pin) { return pin->kind != 0; }

// Gathers copies of the geometry's own shapes and its expanded instances in temporary lists, moves
// them into the footprint, maps generic layers to real ones and last gives the pins their
// padstacks.
void mentor_component_geometry(MentorImport* import, MentorGeometry* g)
{
    AppState* app = import->state;
    FootprintDef* footprint = g->footprint;
    if (!footprint)
        return;
    import->geometry = g;
    ListHead* items = lst_new();
    ListHead* pads = lst_new();
    if (!items || !pads) {
        lst_free_if_empty(items);
        lst_free_if_empty(pads);
        mentor_fail_memory(import);
        return;
    }
    for (Item* item = itm_first(g->items); item; item = itm_next(item))
        itm_copy_offset(app, item, items, nullptr, 0, 0, 0);
    for (PadNode* pad = static_cast<PadNode*>(g->pads->first); pad; pad = pad->next)
        pad_create(app, pads, pad->x, pad->y, pad->layer, pad->dcode, pad->net, 0);
    // Expanded before the layer steps below, so that shapes from instances are mapped like the
    // component's own.
    mentor_place_instances(import, g->instances, items, pads, 0);

    ListHead* fp_pads = lib_fp_pads(footprint);
    mentor_list_move_pads(pads, fp_pads);
    pad_list_free_plain(pads);
    // The partner move comes first because the copies go by the layer a pad has now: a pad just
    // moved onto the SIGNAL layer is copied on as well.
    mentor_move_to_partner(import, fp_pads, nullptr);
    mentor_copy_to_physical(import, fp_pads, nullptr, "SIGNAL");
    mentor_copy_to_physical(import, fp_pads, nullptr, "POWER");

    itm_list_splice_undo(app, items, lib_fp_graphics(footprint));
    lst_free_if_empty(items);
    ListHead* lists[] = {lib_fp_graphics(footprint), lib_fp_refdes_graphics(footprint),
                         lib_fp_devname_graphics(footprint)};
    for (ListHead* list : lists) {
        if (!list)
            continue;
        mentor_move_to_partner(import, nullptr, list);
        mentor_copy_to_physical(import, nullptr, list, "SIGNAL");
        mentor_copy_to_physical(import, nullptr, list, "POWER");
    }

    ListHead* pins = lib_fp_pins(footprint);
    for (MentorProperty* p = g->property_first; p; p = p->next) {
        if (str_icompare(p->name, "COMPONENT_PADSTACK_OVERRIDE") != 0 || !p->value)
            continue;
        // "pin, padstack"
        const std::string value = p->value;
        // In "3, RND60" the comma is at 1, the pin name is "3" and the padstack name runs from
        // position 3 to the end. Text after a further blank is ignored. The pin name is not
        // trimmed, so a blank before the comma becomes part of it.
        const std::size_t comma = value.find(',');
        if (comma == std::string::npos || comma == 0)
            continue;
        const std::string pin_name = value.substr(0, comma);
        std::size_t start = value.find_first_not_of(" \t\r\n", comma + 1);
        if (start == std::string::npos)
            continue;
        const std::size_t end = value.find_first_of(" \t\r\n", start);
        const std::string padstack_name = value.substr(start, end == std::string::npos ? end : end - start);
        MentorGeometry* entry = mentor_padstack_entry(import, padstack_name.c_str());
        for (CompPin* pin = pins ? static_cast<CompPin*>(pins->first) : nullptr; pin && entry; pin = pin->next)
            if (std::strcmp(pin->name, pin_name.c_str()) == 0) {
                mentor_pin_assign(app, pin, entry);
                break;
            }
    }
    // Defaults need their own pass after the overrides, because they fill only pins whose kind is
    // still 0. Among several defaults, the first that assigns a pin keeps it.
    for (MentorProperty* p = g->property_first; p; p = p->next) {
        if (str_icompare(p->name, "COMPONENT_DEFAULT_PADSTACK") != 0 || !p->value)
            continue;
        MentorGeometry* entry = mentor_padstack_entry(import, p->value);
        for (CompPin* pin = pins ? static_cast<CompPin*>(pins->first) : nullptr; pin && entry; pin = pin->next)
            if (!mentor_pin_kind_defined(pin))
                mentor_pin_assign(app, pin, entry);
    }
    // a pin that no default or override gave a pin or via geometry would
    // be placed without copper or hole
    for (CompPin* pin = pins ? static_cast<CompPin*>(pins->first) : nullptr; pin; pin = pin->next)
        if (!mentor_pin_kind_defined(pin)) {
            const std::string what = "has the pin " + std::string(pin->name) + " without a padstack";
            mentor_field_fault(import, g->line, "$$create_component", 0, g->name, "name", what.c_str());
            return;
        }
}

}  // namespace

// Appends the whole chain by relinking, without copying pads, and keeps their order. The source
// stays behind as an empty list that the caller still has to free.
void mentor_list_move_pads(ListHead* from, ListHead* to)
{
    if (!from || !to || !from->first)
        return;
    if (to->last)
        static_cast<PadNode*>(to->last)->next = static_cast<PadNode*>(from->first);
    else
        to->first = from->first;
    to->last = from->last;
    to->count += from->count;
    from->first = from->last = nullptr;
    from->count = 0;
}

// Reduces the geometry to aperture codes by layer, then enters them in a blank padstack. Two pads
// and a line on one layer become one custom aperture, while a pad alone on another layer keeps its
// own code. Returns null when no usable code comes out or no blank padstack is left.
Padstack* mentor_padstack_of_geometry(MentorImport* import, MentorGeometry* g, MentorLayerRule* rules)
{
    AppState* app = import->state;
    std::unordered_set<const Item*> marked;
    // The marks live in the pads and may be left from earlier use, so they are cleared first;
    // items are tracked in the set instead.
    for (PadNode* pad = static_cast<PadNode*>(g->pads->first); pad; pad = pad->next)
        pad->work_mark = 0;
    std::vector<std::pair<LayerRec*, int>> layers;
    for (PadNode* pad = static_cast<PadNode*>(g->pads->first); pad; pad = pad->next) {
        if (pad->work_mark)
            continue;
        pad->work_mark = 1;
        CapRec* cap = nullptr;
        for (PadNode* other = pad->next; other; other = other->next) {
            if (other->work_mark || other->layer != pad->layer)
                continue;
            // The custom aperture is created only when a second shape turns up on the layer; a
            // lone pad does without.
            if (!cap && !(cap = cad_cap_new(app)))
                break;
            mentor_cap_add_pad(app, cap, other);
            other->work_mark = 1;
        }
        for (Item* item = itm_first(g->items); item; item = itm_next(item)) {
            if (marked.count(item) || item->layer != pad->layer)
                continue;
            if (!cap && !(cap = cad_cap_new(app)))
                break;
            mentor_cap_add_item(app, cap, item);
            marked.insert(item);
        }
        if (cap) {
            mentor_cap_add_pad(app, cap, pad);
            layers.emplace_back(pad->layer, cad_cap_aperture(app, cap));
        } else {
            layers.emplace_back(pad->layer, pad->dcode);
        }
    }
    // Left over here are items that no pad's group took in, such as drawings on layers without
    // pads. An item has no pad code to fall back on, so even a single one needs a custom aperture.
    for (Item* item = itm_first(g->items); item; item = itm_next(item)) {
        if (marked.count(item))
            continue;
        marked.insert(item);
        CapRec* cap = cad_cap_new(app);
        if (!cap)
            continue;
        for (Item* other = itm_next(item); other; other = itm_next(other)) {
            if (marked.count(other) || other->layer != item->layer)
                continue;
            mentor_cap_add_item(app, cap, other);
            marked.insert(other);
        }
        mentor_cap_add_item(app, cap, item);
        layers.emplace_back(item->layer, cad_cap_aperture(app, cap));
    }
    Padstack* padstack = nullptr;
    for (const auto& [layer, dcode] : layers) {
        if (dcode == -1)
            continue;
        if (!padstack) {
            // Taken only at the first usable code, so that a geometry without copper uses up no
            // table entry.
            padstack = pst_find_blank_unused(app->padstack_tables[0]);
            if (!padstack)
                return nullptr;
            padstack->in_use = 1;
        }
        pst_set_layer_dcode(padstack, layer, dcode);
    }
    if (padstack)
        if (MentorLayerRule* rule = mentor_rule_find(rules, g->name))
            padstack->layer_set = rule->set_number;
    return padstack;
}

// Carries the codes on the generic SIGNAL and POWER layers to the physical layers, then to partner
// layers. A layer that already has a code keeps it, so drawn copper wins over spread copper.
void mentor_padstack_spread(MentorImport* import, MentorGeometry* g, Padstack* padstack)
{
    MentorLayerRule* rule = mentor_rule_find(import->pin_rules, g->name);
    if (!rule)
        rule = mentor_rule_find(import->via_rules, g->name);
    // Without a rule or a bound that side is open. Bounds 2 and 4 let physical layers 2, 3 and 4
    // through.
    const std::int32_t low = rule && rule->low ? rule->low->number : INT32_MIN;
    const std::int32_t high = rule && rule->high ? rule->high->number : INT32_MAX;
    for (const char* word : {"SIGNAL", "POWER"}) {
        LayerRec* source = mentor_layer_of_name(import, word);
        const int dcode = source ? pst_dcode_of_layer(padstack, source) : -1;
        if (dcode == -1)
            continue;
        const std::size_t length = std::strlen(word);
        for (MentorPhysLayer* p = import->phys_layers; p; p = p->next) {
            if (p->number < low || p->number > high)
                continue;
            // At most one of the two lines takes the code for a word, line1 being tried first. If
            // its layer already has a code, the other line gets its turn.
            for (MentorLayer* line : {p->line1, p->line2}) {
                LayerRec* layer = mentor_layer_of_line(line);
                if (!layer || std::strncmp(line->name, word, length) != 0 || pst_dcode_of_layer(padstack, layer) != -1)
                    continue;
                if (lyr_status(layer) != kMoStatusRef)
                    pst_set_layer_dcode(padstack, layer, dcode);
                break;  // taken (a Ref layer takes it without an entry)
            }
        }
    }
    // Runs after the spread so that partners of the layers just filled are reached too.
    for (MentorLayer* line = import->layer_first; line; line = line->next) {
        LayerRec* own = mentor_layer_of_line(line);
        LayerRec* partner = mentor_layer_of_line(line->partner1);
        if (!own || !partner)
            continue;
        const int dcode = pst_dcode_of_layer(padstack, own);
        if (dcode != -1 && pst_dcode_of_layer(padstack, partner) == -1)
            pst_set_layer_dcode(padstack, partner, dcode);
    }
}

// Without an entry or padstack the pin stays unchanged; if its kind is still 0 at the end,
// mentor_component_geometry reports it.
void mentor_pin_assign(AppState* app, CompPin* pin, const MentorGeometry* entry)
{
    if (!pin || !entry || !entry->padstack)
        return;
    if (entry->pin_kind == 1) {
        pin->kind = 1;
        // A surface pin takes only the code on the PAD layer. If the design has no such layer, the
        // pin falls back to kind 2 with the whole padstack.
        if (LayerRec* pad = lyr_find_by_name(app->current_list, "PAD")) {
            pin_set_smt_dcode(pin, pst_dcode_of_layer(entry->padstack, pad));
            pin->side = 0;
            pin->padstack = entry->padstack;
        } else {
            pin->kind = 2;
            pin->padstack = entry->padstack;
        }
    } else if (entry->pin_kind == 2) {
        pin_set_padstack(pin, entry->padstack);
    }
}

// The order is fixed: Ref statuses first, since the spread reads them, then vias and pins, then
// components, which look up padstacks by name. After an abort the closing steps still run.
int mentor_build_objects(MentorImport* import)
{
    AppState* app = import->state;
    mentor_progress_end();
    ui_flash(app, "Building Data Objects");
    // The walk starts at the second node, so the layer in the first node of a plane list keeps its
    // status.
    for (MentorArtwork* a = import->artworks; a; a = a->next)
        if (a->planes)
            for (MentorLayerRecNode* n = a->planes->next; n; n = n->next)
                lyr_change_status(n->layer, kMoStatusRef);
    for (MentorGeometry* g = import->geometries[kMgVia]; g && !import->abort; g = g->next) {
        import->geometry = g;
        Padstack* padstack = mentor_padstack_of_geometry(import, g, import->via_rules);
        mentor_finish_padstack(import, g, padstack, true, 0);
    }
    for (MentorGeometry* g = import->geometries[kMgPin]; g && !import->abort; g = g->next) {
        import->geometry = g;
        // Through-hole is the default; of several definitions the last one in the list decides.
        std::int32_t kind = 2;
        for (MentorProperty* p = g->property_first; p; p = p->next) {
            if (str_icompare(p->name, "TERMINAL_SURFACE_DEFINITION") == 0)
                kind = 1;
            else if (str_icompare(p->name, "TERMINAL_THRUHOLE_DEFINITION") == 0)
                kind = 2;
        }
        Padstack* padstack = mentor_padstack_of_geometry(import, g, import->pin_rules);
        // Only through-hole pins are spread; a surface pin stays on the layers it was drawn on.
        mentor_finish_padstack(import, g, padstack, kind == 2, kind);
    }
    for (MentorGeometry* g = import->geometries[kMgComponent]; g && !import->abort; g = g->next)
        mentor_component_geometry(import, g);
    import->geometry = nullptr;
    ui_flash_close(app);
    return import->abort;
}
