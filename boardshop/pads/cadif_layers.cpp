// CADIF export: the layer map and its numbering, the pad shapes the
// aperture shapes write, the pad codes with their drills, and the
// TECHNOLOGY block with its fixed rules, drill layers and wildcard net.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "pads/cadif_export.h"
#include "pads/pads.h"

namespace {

constexpr int kTypeTop = 0, kTypeInternal = 1, kTypeNegPlane = 2, kTypeBottom = 3, kTypePosPlane = 14;
constexpr int kShapeRound = 1, kShapeThermal = 5;
// Electrical layers count up from 1 and non-electrical ones from here, so the two kinds are
// numbered in separate ranges.
constexpr int kFirstDocumentLayer = 51;
// The lowest number a drill drawing layer may take; cadif_number_layers moves the base higher when
// the document layers already reach this far.
constexpr int kFirstDrillLayer = 60;
constexpr std::int32_t kDefaultViaDrill = 330200;   // 26 mil
constexpr std::int32_t kDefaultViaPad = 508000;     // 40 mil
constexpr int kDefaultViaPlating = 2;

// Covers both outer layers, the inner ones and both plane types. The pad code checks use it to
// decide where a pad is required, so a type added here also has to be numbered by
// cadif_number_layers.
bool cadif_electrical(int type)
{
    return type == kTypeTop || type == kTypeInternal || type == kTypeNegPlane || type == kTypeBottom ||
           type == kTypePosPlane;
}

// Leaves out the top and bottom types, because cadif_number_layers places those two itself: top
// gets 1 and bottom the number after the last inner layer.
bool cadif_inner(int type) { return type == kTypeInternal || type == kTypeNegPlane || type == kTypePosPlane; }

// the usage of a non-electrical layer type; null when the type is not exported
const char* cadif_document_usage(int type)
{
    // Types outside these cases give null, and cadif_number_layers then leaves the layer out of
    // the map. Electrical types also land there, which keeps them from being entered a second time
    // as documents.
    switch (type) {
    case 4:
    case 6: return "DOCUMENT";
    case 7:
    case 8:
    case 16:
    case 17: return "SILKSCREEN";
    case 11: return "TOP_RESIST";
    case 12: return "BOTTOM_RESIST";
    default: return nullptr;
    }
}

LayerRec* cadif_layers_of(AppState* app)
{
    // Without an application or a current list the result is null, and the loops over it simply do
    // not run.
    return app && app->current_list ? static_cast<LayerRec*>(app->current_list->first) : nullptr;
}

CadifLayer* cadif_find(LayerRec* layer)
{
    // A linear search by layer pointer, not by name or number. The numbering code relies on it to
    // enter a layer once even when several spans share it.
    for (CadifLayer* e = g_cadif.layers; e; e = e->next)
        if (e->layer == layer)
            return e;
    return nullptr;
}

// The usage of a negative plane from the nets owning plane areas on it.
const char* cadif_plane_usage(AppState* app, LayerRec* layer, NetRec** owner)
{
    // Holds the one net found so far. Several areas of the same net keep the plane a POWER_PLANE;
    // the first area of a second net settles the answer and ends the search.
    NetRec* first = nullptr;
    for (NetRec* net = net_first(app); net; net = net_next(net)) {
        for (Item* item = net->items ? itm_first(net->items) : nullptr; item; item = itm_next(item)) {
            if (itm_kind(item) != kItemPoly || itm_poly_subtype(item) != 2 || item->layer != layer)
                continue;
            // A split plane has no single owner, so the owner is cleared and no PPSIGNAL entry is
            // written for it.
            if (first && first != net) {
                *owner = nullptr;
                return "SPLIT_PLANE";
            }
            first = net;
        }
    }
    *owner = first;
    // Also reached when no net has an area on the layer; the owner is then null and the plane goes
    // out without a signal name.
    return "POWER_PLANE";
}

// Appends one entry to the map and returns 0, or 2 when no memory is left. The layer must not be
// null, since its name and type are read at once. The entry borrows the layer and the usage text,
// so both have to outlive the map.
int cadif_add_layer(AppState* app, LayerRec* layer, std::int32_t number, const char* usage)
{
    auto* e = static_cast<CadifLayer*>(mem_alloc(sizeof(CadifLayer)));
    if (!e)
        return 2;
    // The zeroed entry provides the terminator for the name, as the copy below leaves at least the
    // last byte untouched, and it leaves plane_net null for layers that are not negative planes.
    std::memset(static_cast<void*>(e), 0, sizeof *e);
    // a layer's name field may be full without a terminator
    const std::size_t length = strnlen(layer->name, sizeof layer->name);
    std::memcpy(e->name, layer->name, std::min(length, sizeof e->name - 1));
    // Only a shortened name is checked here, since cutting can make two long names equal. The
    // later one then becomes "Layer_" and its own layer number plus one: a clash on layer number 6
    // gives "Layer_7".
    if (length >= sizeof e->name) {
        for (CadifLayer* other = g_cadif.layers; other; other = other->next)
            if (std::strcmp(other->name, e->name) == 0) {
                str_format(e->name, sizeof e->name, "%s%d", "Layer_", layer->number + 1);
                break;
            }
    }
    e->number = number;
    e->layer = layer;
    e->usage = usage;
    // For a negative plane the usage passed in is replaced, so the map holds POWER_PLANE or
    // SPLIT_PLANE although cadif_number_layers passes "ELECTRICAL".
    if (layer->type == kTypeNegPlane)
        e->usage = cadif_plane_usage(app, layer, &e->plane_net);
    // Walks to the end so that the map stays in the order of numbering. The layer lists and the
    // pad assignments of the default via are written in this order.
    CadifLayer** tail = &g_cadif.layers;
    while (*tail)
        tail = &(*tail)->next;
    *tail = e;
    return 0;
}

// Numbers the electrical members of a span not yet in the map.
int cadif_number_span(AppState* app, LayerSet* set, LayerRec* skip, std::int32_t* counter)
{
    // A null set gives an empty loop, so a caller without a top span needs no check of its own.
    for (LayerSetMember* m = set ? set->first : nullptr; m; m = m->next) {
        LayerRec* l = m->layer;
        // A layer already in the map keeps its first number. This is what makes overlapping spans
        // work: a layer in two spans is counted with the one handled first.
        if (!l || l == skip || !cadif_inner(l->type) || cadif_find(l))
            continue;
        // The counter is shared with the caller, so the next span goes on where this one ended.
        if (int status = cadif_add_layer(app, l, (*counter)++, "ELECTRICAL"))
            return status;
    }
    return 0;
}

// Compares layer pointers; a null set holds nothing.
bool cadif_span_holds(LayerSet* set, LayerRec* layer)
{
    for (LayerSetMember* m = set ? set->first : nullptr; m; m = m->next)
        if (m->layer == layer)
            return true;
    return false;
}

// the ALLOWS entries of a layer
int cadif_allows(std::FILE* f, int type, const char* usage, bool unassigned)
{
    static const char* const kElectrical[] = {"ALLOWCOPPER", "ALLOWROUTE", "ALLOWTEXT"};
    static const char* const kOther[] = {"ALLOWTEXT", "ALLOWFIGURE", "ALLOWHATCH", "ALLOWANNOTN", "ALLOWCONSTR"};
    if (cadif_open_inline(f, "ALLOWS"))
        return 1;
    // Layers that exist only in the file, such as Placement and the drill drawings, come with type
    // -1 and so take the other branch.
    if (type >= 0 && cadif_electrical(type)) {
        for (const char* k : kElectrical)
            if (cadif_form(f, k, -1))
                return 1;
        // The same plane differs between the two lists: the layer stack passes POWER_PLANE or
        // SPLIT_PLANE and gets no ALLOWFIGURE, while the global list passes "ELECTRICAL" and does.
        // An UNLAYERED layer matches neither branch and gets an empty ALLOWS form.
        if (std::strcmp(usage, "ELECTRICAL") == 0 && cadif_form(f, "ALLOWFIGURE", -1))
            return 1;
    } else if (std::strcmp(usage, "UNLAYERED") != 0) {
        for (const char* k : kOther)
            if (cadif_form(f, k, -1))
                return 1;
        if (unassigned && (cadif_form(f, "ALLOWCOPPER", -1) || cadif_form(f, "ALLOWROUTE", -1)))
            return 1;
    }
    return cadif_close(f);
}

// Writes one LAYER form; the two closes at the end belong to LAYERDESC and LAYER. A null plane_net
// makes its operand false, which counts as success, so PPSIGNAL is left out without stopping the
// chain.
int cadif_stack_layer(std::FILE* f, int indent, long number, const char* name, int type, const char* usage,
                      const char* plane_net)
{
    return cadif_open(f, "LAYER", indent) || cadif_id(f, "L", number) || cadif_form_quoted(f, "NAME", -1, name) ||
           cadif_form_small(f, "ID", -1, int(number)) || cadif_open(f, "LAYERDESC", indent + 2) ||
           cadif_form_keyword(f, "LAYERUSAGE", -1, usage) || cadif_allows(f, type, usage, false) ||
           cadif_form(f, "VISIBLE", -1) || (plane_net && cadif_form_quoted(f, "PPSIGNAL", -1, plane_net)) ||
           cadif_close(f) || cadif_close(f);
}

int cadif_global_layer(std::FILE* f, int indent, long number, const char* name, int type, const char* usage,
                       bool layer_ref)
{
    // Number 251 is the unassigned layer and is recognised by that number alone; it gets
    // ALLOWCOPPER and ALLOWROUTE on top of the document entries. It is also the one layer written
    // without a LAYERREF, because the layer stack has no layer 251 to refer to.
    return cadif_open(f, "GLBLAYER", indent) || cadif_id(f, "GL", number) ||
           cadif_form_quoted(f, "NAME", -1, name) || cadif_form_small(f, "ID", -1, int(number)) ||
           cadif_form_keyword(f, "LAYERUSAGE", -1, usage) || cadif_allows(f, type, usage, number == 251) ||
           (layer_ref && cadif_form_id(f, "LAYERREF", -1, "L", number)) || cadif_close(f);
}

std::int32_t cadif_span_count() { return std::int32_t(g_cadif.spans.size()); }

int cadif_layer_stack(std::FILE* f, int indent)
{
    if (cadif_open(f, "LAYERSTACK", indent))
        return 1;
    // The signal name goes along only for a plane with a single owner. The usage is compared as
    // text because the map stores the keyword itself.
    for (CadifLayer* e = g_cadif.layers; e; e = e->next)
        if (cadif_stack_layer(f, indent + 2, e->number, e->name, e->layer->type, e->usage,
                              e->plane_net && std::strcmp(e->usage, "POWER_PLANE") == 0 ? e->plane_net->name
                                                                                         : nullptr))
            return 1;
    // These two layers have no LayerRec behind them, hence the fixed numbers and type -1.
    // cadif_global_layers repeats both numbers and refers to them, so they must change together.
    if (cadif_stack_layer(f, indent + 2, 0, "Layer0", -1, "UNLAYERED", nullptr) ||
        cadif_stack_layer(f, indent + 2, 241, "Placement", -1, "PLACEMENT", nullptr))
        return 1;
    char name[32];
    // Runs one step past the span count: offset 0 is the top to bottom drill and offset i + 1
    // belongs to span i. With two spans and bases 60 and 70 this gives draw layers 60 to 62 and
    // ident layers 70 to 72. cadif_drill_layers uses the same offsets.
    for (std::int32_t i = 0; i <= cadif_span_count(); ++i) {
        str_format(name, sizeof name, "Drill Draw %d", i + 1);
        if (cadif_stack_layer(f, indent + 2, g_cadif.first_drill_draw + i, name, -1, "DRILL_DWG", nullptr))
            return 1;
        str_format(name, sizeof name, "Drill Ident %d", i + 1);
        if (cadif_stack_layer(f, indent + 2, g_cadif.first_drill_ident + i, name, -1, "DRILL_ID", nullptr))
            return 1;
    }
    return cadif_close(f);
}

int cadif_global_layers(std::FILE* f, int indent)
{
    if (cadif_open(f, "GLOBALLAYERS", indent))
        return 1;
    for (CadifLayer* e = g_cadif.layers; e; e = e->next) {
        const int type = e->layer->type;
        // Planes are reported as plain ELECTRICAL here, whatever usage the map holds; other layers
        // keep the usage from the map.
        if (cadif_global_layer(f, indent + 2, e->number, e->name, type,
                               cadif_electrical(type) ? "ELECTRICAL" : e->usage, true))
            return 1;
    }
    if (cadif_global_layer(f, indent + 2, 0, "Layer0", -1, "UNLAYERED", true) ||
        cadif_global_layer(f, indent + 2, 241, "Placement", -1, "PLACEMENT", true) ||
        cadif_global_layer(f, indent + 2, 251, "Unassigned", -1, "DOCUMENT", false))
        return 1;
    char name[32];
    // Must use the same bounds, names and numbers as the loop in cadif_layer_stack, because these
    // forms refer back to those layers by number.
    for (std::int32_t i = 0; i <= cadif_span_count(); ++i) {
        str_format(name, sizeof name, "Drill Draw %d", i + 1);
        if (cadif_global_layer(f, indent + 2, g_cadif.first_drill_draw + i, name, -1, "DRILL_DWG", true))
            return 1;
        str_format(name, sizeof name, "Drill Ident %d", i + 1);
        if (cadif_global_layer(f, indent + 2, g_cadif.first_drill_ident + i, name, -1, "DRILL_ID", true))
            return 1;
    }
    return cadif_close(f);
}

// Ties a pad shape number to a layer number on one pad code. The shape has to be a number already
// given to a PADSHAPE by the pad code library.
int cadif_pad_assign(std::FILE* f, int indent, long shape, long layer)
{
    return cadif_open(f, "PADASSIGN", indent) || cadif_id(f, "PS", shape) ||
           cadif_form_id(f, "LAYERREF", -1, "L", layer) || cadif_close(f);
}

std::vector<CadPadstackRecord*> cadif_records_in_order()
{
    // Putting each record at the front reverses the linked list, so records come out from its tail
    // to its head. The pointers are borrowed; the list itself is not changed.
    std::vector<CadPadstackRecord*> out;
    for (CadPadstackRecord* r = g_cadif.cad.records; r; r = r->next)
        out.insert(out.begin(), r);
    return out;
}

std::vector<CadDcodeChild*> cadif_shapes_in_order()
{
    // Gathers the shapes of all groups into one list and sorts by number, since the groups by
    // themselves do not give an overall order. The result holds borrowed pointers.
    std::vector<CadDcodeChild*> out;
    for (CadDcodeGroup* g = g_cadif.cad.dcode_groups; g; g = g->next)
        for (CadDcodeChild* c = g->children; c; c = c->next)
            out.push_back(c);
    std::sort(out.begin(), out.end(),
              [](const CadDcodeChild* a, const CadDcodeChild* b) { return a->number < b->number; });
    return out;
}

// 1 when the record has a pad on every exported electrical layer (and, when
// asked, none of them a thermal)
bool cadif_record_covers(AppState* app, const CadPadstackRecord* r, bool no_thermal)
{
    // One electrical layer without a pad is enough to fail. Document layers are skipped, so a pad
    // missing there does not matter.
    for (CadifLayer* e = g_cadif.layers; e; e = e->next) {
        if (!cadif_electrical(e->layer->type))
            continue;
        const CadPadEntry* found = nullptr;
        // The first pad on the layer decides; a second entry for the same layer is not looked at.
        for (const CadPadEntry* p = r->pads; p && !found; p = p->next)
            if (p->layer == e->layer)
                found = p;
        if (!found)
            return false;
        if (no_thermal && apt_table_entry_type(app->apertures, found->child->dcode) == kShapeThermal)
            return false;
    }
    return true;
}

// Writes the pad code of one padstack record: its drill, then one assignment for each pad on a
// mapped layer.
int cadif_pad_code(AppState* app, const CadPadstackRecord* r, int indent, std::FILE* f)
{
    (void)app;
    int status = cadif_open(f, "PADCODE", indent) || cadif_id(f, "PC", r->number) ||
                 cadif_open_inline(f, "NAME");
    char name[32];
    str_format(name, sizeof name, "PC%d", r->number);
    status = status || cadif_quoted(f, name) || cadif_close(f) || cadif_open(f, "PADCODEDESC", indent + 2);
    // A record with no drill size gets no DRILL form at all, and therefore adds nothing to the
    // drill list.
    if (!status && r->drill_size >= 1)
        status = cadif_write_drill(f, indent + 4, r->drill_size, r->drill_kind);
    // pad entries are kept newest first: the layers go out in list order
    std::vector<const CadPadEntry*> pads;
    for (const CadPadEntry* p = r->pads; p; p = p->next)
        pads.insert(pads.begin(), p);
    for (const CadPadEntry* p : pads) {
        if (status)
            break;
        // Pads on a layer outside the map come back as -1 and are passed over, so an assignment
        // cannot refer to an unwritten layer.
        const int layer = cadif_layer_number(p->layer);
        if (layer >= 0)
            status = cadif_pad_assign(f, indent + 4, p->child->number, layer);
    }
    return status || cadif_close(f) || cadif_close(f);
}

// The default via pad code: a 26-mil drill and the round pad nearest 40 mil
// on every exported electrical layer.
int cadif_default_pad_code(AppState* app, std::int32_t number, int indent, std::FILE* f)
{
    // Shape 1 is what remains when the shape list has no round aperture.
    long shape = 1;
    long best = -1;
    for (CadDcodeChild* c : cadif_shapes_in_order()) {
        if (apt_table_entry_type(app->apertures, c->dcode) != kShapeRound)
            continue;
        // Both sizes go through cadif_unit before they are compared, so the nearest is judged on
        // the values as they are written.
        const long d = std::labs(cadif_unit(apt_table_entry_size_x(app->apertures, c->dcode)) -
                                 cadif_unit(kDefaultViaPad));
        // The strict comparison keeps the first of two equally near shapes, which is the one with
        // the lower number because the list is sorted.
        if (best < 0 || d < best) {
            best = d;
            shape = c->number;
        }
    }
    char name[32];
    str_format(name, sizeof name, "PC%d", number);
    int status = cadif_open(f, "PADCODE", indent) || cadif_id(f, "PC", number) ||
                 cadif_form_quoted(f, "NAME", -1, name) || cadif_open(f, "PADCODEDESC", indent + 2) ||
                 cadif_write_drill(f, indent + 4, kDefaultViaDrill, kDefaultViaPlating);
    for (CadifLayer* e = g_cadif.layers; e && !status; e = e->next)
        if (cadif_electrical(e->layer->type))
            status = cadif_pad_assign(f, indent + 4, shape, e->number);
    return status || cadif_close(f) || cadif_close(f);
}

// Writes the pad shapes before the pad codes that refer to them. On success g_cadif.via_padcode is
// zero or more, which the wildcard net in cadif_tech_desc depends on.
int cadif_pad_code_lib(AppState* app, int indent, std::FILE* f)
{
    if (cadif_open(f, "PADCODELIB", indent))
        return 1;
    for (CadDcodeChild* c : cadif_shapes_in_order()) {
        // A shape whose aperture is no longer in the table has nothing to draw and is skipped
        // without an error.
        Aperture* a = apt_table_get(app->apertures, c->dcode);
        if (!a)
            continue;
        if (int status = apt_write_cadif(a, f, c->number, indent + 2, c->rotation))
            return status;
    }
    const std::vector<CadPadstackRecord*> records = cadif_records_in_order();
    std::int32_t highest = -1;
    for (CadPadstackRecord* r : records) {
        // A second chance after cadif_choose_via_padcode left -1: here a record with thermal pads
        // is accepted too. The first match stays, as the value is no longer negative afterwards.
        if (g_cadif.via_padcode < 0 && cadif_record_covers(app, r, false))
            g_cadif.via_padcode = r->number;
        if (r->number > highest)
            highest = r->number;
        if (int status = cadif_pad_code(app, r, indent + 2, f))
            return status;
    }
    // No record covers all electrical layers, so a pad code is made with the first free number:
    // with records up to 7 it becomes 8, and with no records at all it becomes 0.
    if (g_cadif.via_padcode < 0) {
        g_cadif.via_padcode = highest + 1;
        if (int status = cadif_default_pad_code(app, g_cadif.via_padcode, indent + 2, f))
            return status;
    }
    return cadif_close(f);
}

int cadif_drill_layers(std::FILE* f, int indent)
{
    if (cadif_open(f, "DRILLLAYERLIST", indent))
        return 1;
    // Writes one DRILLLAYER form. The LAYERRANGE goes in only when both ends are in the map;
    // otherwise the form still names its draw and ident layers, which keeps the offsets in step
    // with the layer stack.
    auto one = [&](LayerRec* a, LayerRec* b, std::int32_t i) {
        const int la = cadif_layer_number(a), lb = cadif_layer_number(b);
        return cadif_open(f, "DRILLLAYER", indent + 2) ||
               (la >= 0 && lb >= 0 &&
                (cadif_open_inline(f, "LAYERRANGE") || cadif_id(f, "L", la) || cadif_id(f, "L", lb) ||
                 cadif_close(f))) ||
               cadif_form_id(f, "DRAWLAYER", -1, "L", g_cadif.first_drill_draw + i) ||
               cadif_form_id(f, "IDENTLAYER", -1, "L", g_cadif.first_drill_ident + i) || cadif_close(f);
    };
    // Offset 0 is the drill through the whole board, written ahead of the spans.
    if (one(g_cadif.top, g_cadif.bottom, 0))
        return 1;
    for (std::int32_t i = 0; i < cadif_span_count(); ++i) {
        LayerSet* set = g_cadif.spans[std::size_t(i)];
        LayerRec* first = nullptr;
        LayerRec* last = nullptr;
        // The range runs from the first to the last member that has a layer, in the order of the
        // set. A set with a single such member gives a range from that layer to itself.
        for (LayerSetMember* m = set->first; m; m = m->next)
            if (m->layer) {
                first = first ? first : m->layer;
                last = m->layer;
            }
        if (one(first, last, i + 1))
            return 1;
    }
    return cadif_close(f);
}

int cadif_surface_layer(std::FILE* f, int indent, const char* keyword, LayerRec* layer)
{
    // A layer without a number writes nothing and still reports success, so a missing surface does
    // not end the export.
    const int n = cadif_layer_number(layer);
    return n >= 0 ? cadif_form_id(f, keyword, indent, "L", n) : 0;
}

int cadif_tech_desc(AppState* app, const char* tech_name, int indent, std::FILE* f)
{
    const int c = indent + 2;
    // The fixed rule values are handed over as they stand, whereas sizes taken from the design go
    // through cadif_unit first. Each cadif_open in the chain needs its cadif_close at the matching
    // place; SWAPLAYERLIST is left open on purpose for the loop below.
    int status =
        cadif_open(f, "TECHDESC", indent) || cadif_form_quoted(f, "BOARDTECH", c, tech_name) ||
        cadif_form_quoted(f, "PACKTECH", c, "Mixed") || cadif_form_quoted(f, "PADTECH", c, tech_name) ||
        cadif_open(f, "TECHRULES", c) || cadif_form_keyword(f, "MEMORYROUTE", c + 2, "MEM_NORM_AXIAL") ||
        cadif_form_keyword(f, "POWERROUTE", c + 2, "PWR_PARALLEL") || cadif_open(f, "LARGECOMP", c + 2) ||
        cadif_int(f, 1828800) || cadif_int(f, 914400) || cadif_close(f) ||
        cadif_form_int(f, "PPPATHWIDTH", c + 2, 50800) || cadif_form_int(f, "PPCLEARANCE", c + 2, 30480) ||
        cadif_open(f, "MITERING", c + 2) || cadif_int(f, 63500) || cadif_int(f, 508000) || cadif_close(f) ||
        cadif_open(f, "COMPROTN", c + 2) || cadif_keyword(f, "CR_INDEPENDENT") || cadif_small(f, 45) ||
        cadif_close(f) || cadif_form_keyword(f, "COMPSWAP", c + 2, "CS_MANUAL") ||
        cadif_form_int(f, "MINTRACKWIDTH", c + 2, 30480) || cadif_form_small(f, "ACIDTRAP", c + 2, 90) ||
        cadif_form_int(f, "DRILLSEP", c + 2, 127000) || cadif_form_keyword(f, "INNERPADSUPP", c + 2, "PADSUP_PART") ||
        cadif_form_keyword(f, "PADOVERSIZE", c + 2, "BY_PAD") ||
        cadif_form_int(f, "MINNECKLENGTH", c + 2, 1270000) || cadif_form_int(f, "MINUNNECKLENGTH", c + 2, 1270000) ||
        cadif_open(f, "WIREBONDLIMS", c + 2) || cadif_int(f, 0) || cadif_int(f, 0) || cadif_close(f) ||
        cadif_form_int(f, "DRILLTOL", c + 2, 0) || cadif_form_int(f, "TIEWIDTH", c + 2, 7620) ||
        cadif_form_int(f, "MAXTEARWIDTH", c + 2, 60960) || cadif_open(f, "DRILLDRAW", c + 2) ||
        cadif_form_id(f, "FONTREF", c + 4, "FNT", 1) || cadif_form_int(f, "HEIGHT", c + 4, 101600) ||
        cadif_open(f, "POLARCOORD", c + 4) || cadif_int(f, 76200) || cadif_small(f, 50) || cadif_close(f) ||
        cadif_open(f, "DRILLPAD", c + 4) || cadif_keyword(f, "PAD_ANNULAR") || cadif_int(f, 101600) ||
        cadif_int(f, 20320) || cadif_close(f) || cadif_close(f) || cadif_form(f, "VIAHOLES", c + 2) ||
        cadif_close(f) || cadif_open(f, "SWAPLAYERLIST", c);
    // Each mapped layer is looked at in turn, so two layers that name each other as partner are
    // listed twice, once from each side. A layer that is its own partner is passed over.
    for (CadifLayer* e = g_cadif.layers; e && !status; e = e->next) {
        LayerRec* partner = lyr_partner(e->layer);
        if (!partner || partner == e->layer)
            continue;
        const int other = cadif_layer_number(partner);
        if (other >= 0)
            status = cadif_open(f, "SWAPLAYER", c + 2) || cadif_id(f, "L", e->number) || cadif_id(f, "L", other) ||
                     cadif_close(f);
    }
    // The first close ends SWAPLAYERLIST. The wildcard net refers to g_cadif.via_padcode, which is
    // why the pad code library has to be written before this.
    status = status || cadif_close(f) || cadif_drill_layers(f, c) ||
             cadif_surface_layer(f, c, "TOPSURFLAYER", g_cadif.top) ||
             cadif_surface_layer(f, c, "BOTSURFLAYER", g_cadif.bottom) ||
             cadif_surface_layer(f, c, "TOPELECLAYER", g_cadif.top) ||
             cadif_surface_layer(f, c, "BOTELECLAYER", g_cadif.bottom) || cadif_open(f, "DEFALTERNATE", c) ||
             cadif_quoted(f, "wave") || cadif_quoted(f, "reflow") || cadif_close(f) ||
             cadif_form_int(f, "SYSTEMGRID", c, 2540) || cadif_form_int(f, "TRACKGRID", c, 63500) ||
             cadif_form_int(f, "VIAGRID", c, 127000) || cadif_open(f, "WILDCARDNET", c) ||
             cadif_form_quoted(f, "NAME", -1, "*") || cadif_form_small(f, "ID", -1, 1) ||
             cadif_form_id(f, "VIAPADCODE", -1, "PC", g_cadif.via_padcode) || cadif_open_inline(f, "WCNWIDTH") ||
             cadif_int(f, 30480) || cadif_int(f, 25400) || cadif_close(f) || cadif_close(f) || cadif_close(f);
    (void)app;
    return status;
}

// ---- pad shapes ----

int cadif_pad_figure(std::FILE* f, int indent)
{
    // A circle of fixed size at the origin that stands as the figure in the square, long, octagon,
    // annular and custom shapes; their real sizes are in the numbers written before it.
    // cadif_pad_round writes its own figure with the true diameter instead.
    return cadif_open(f, "FILLEDFIGURE", indent) || cadif_open(f, "CIRCLE", indent + 2) || cadif_int(f, 25400) ||
           cadif_point(f, 0, 0) || cadif_close(f) || cadif_close(f);
}

// Leaves PADSHAPE and the shape form open, so a successful call has to be matched by
// cadif_pad_end, which closes exactly these two.
int cadif_pad_start(std::FILE* f, int pad_id, int indent, const char* shape)
{
    return cadif_open(f, "PADSHAPE", indent) || cadif_id(f, "PS", pad_id) || cadif_open(f, shape, indent + 2);
}

int cadif_pad_end(std::FILE* f) { return cadif_close(f) || cadif_close(f); }

int cadif_pad_long(const char* shape, std::int32_t x, std::int32_t y, int angle, int pad_id, int indent, std::FILE* f)
{
    // The smaller side is written as the width, then half of the larger side twice, once for each
    // direction from the centre. Sides of 300 and 100 give 100, 150 and 150 before cadif_unit.
    // Swapping the sides gives the same numbers, so only the angle tells the orientation.
    const std::int32_t lo = x <= y ? x : y, hi = x <= y ? y : x;
    return cadif_pad_start(f, pad_id, indent, shape) || cadif_int(f, cadif_unit(lo)) ||
           cadif_int(f, cadif_unit(hi / 2)) || cadif_int(f, cadif_unit(hi / 2)) || cadif_small(f, angle) ||
           cadif_pad_figure(f, indent + 4) || cadif_pad_end(f);
}

}  // namespace

// The drill list index of a (size, plating) pair, entered when new
int cadif_drill_index(std::int32_t size, std::int32_t plating)
{
    // Size and plating both have to match exactly, so the same diameter with two platings makes
    // two drills. The position in the list is the drill's identity and appears in its written
    // name; entries must not be removed or reordered during an export.
    for (std::size_t i = 0; i < g_cadif.drills.size(); ++i)
        if (g_cadif.drills[i].size == size && g_cadif.drills[i].plating == plating)
            return int(i);
    g_cadif.drills.push_back(CadifDrill{size, plating});
    return int(g_cadif.drills.size() - 1);
}

int cadif_write_drill(std::FILE* f, int indent, std::int32_t size, std::int32_t plating)
{
    // Looking up the index may add the drill to the list, so the order in which pad codes are
    // written decides the drill numbers.
    const int index = cadif_drill_index(size, plating);
    // The letter starts again after 26 drills: index 0 gives Drill0 and SYMA, index 27 gives
    // Drill27 and SYMB. The name stays unique, the letter does not.
    char name[32], letter[2] = {char('A' + index % 26), '\0'}, symbol[8];
    str_format(name, sizeof name, "Drill%d", index);
    str_format(symbol, sizeof symbol, "SYM%s", letter);
    return cadif_open(f, "DRILL", indent) || cadif_form_quoted(f, "NAME", -1, name) ||
           cadif_form_int(f, "DRILLSIZE", -1, cadif_unit(size)) || cadif_form_quoted(f, "DRILLLETTER", -1, letter) ||
           cadif_open_inline(f, "DRILLSYMBOL") || cadif_form_quoted(f, "NAME", -1, symbol) || cadif_close(f) ||
           cadif_close(f);
}

int cadif_pad_round(std::int32_t diameter, int pad_id, int indent, std::FILE* f)
{
    return cadif_pad_start(f, pad_id, indent, "PADROUND") || cadif_int(f, cadif_unit(diameter)) ||
           cadif_open(f, "FILLEDFIGURE", indent + 4) || cadif_open(f, "CIRCLE", indent + 6) ||
           cadif_int(f, cadif_unit(diameter)) || cadif_point(f, 0, 0) || cadif_close(f) || cadif_close(f) ||
           cadif_pad_end(f);
}

int cadif_pad_square(std::int32_t side, int pad_id, int indent, std::FILE* f)
{
    return cadif_pad_start(f, pad_id, indent, "PADSQUARE") || cadif_int(f, cadif_unit(side)) ||
           cadif_pad_figure(f, indent + 4) || cadif_pad_end(f);
}

int cadif_pad_oblong(std::int32_t width, std::int32_t height, int angle, int pad_id, int indent, std::FILE* f)
{
    return cadif_pad_long("PADOBLONG", width, height, angle, pad_id, indent, f);
}

int cadif_pad_finger(std::int32_t width, std::int32_t height, int angle, int pad_id, int indent, std::FILE* f)
{
    return cadif_pad_long("PADFINGER", width, height, angle, pad_id, indent, f);
}

int cadif_pad_octagon(std::int32_t width, int angle, int pad_id, int indent, std::FILE* f)
{
    return cadif_pad_start(f, pad_id, indent, "PADOCTGON") || cadif_int(f, cadif_unit(width)) ||
           cadif_small(f, angle) || cadif_pad_figure(f, indent + 4) || cadif_pad_end(f);
}

int cadif_pad_annular(std::int32_t outer, std::int32_t inner, int pad_id, int indent, std::FILE* f)
{
    return cadif_pad_start(f, pad_id, indent, "PADANNULR") || cadif_int(f, cadif_unit(outer)) ||
           cadif_int(f, cadif_unit(inner)) || cadif_pad_figure(f, indent + 4) || cadif_pad_end(f);
}

int cadif_pad_custom(int pad_id, ListHead* items, int indent, std::FILE* f)
{
    // An empty or absent item list writes neither the symbol nor the shape and returns 0.
    Item* first = items ? itm_first(items) : nullptr;
    if (!first)
        return 0;
    // Starts from the first item's box rather than from zeros, so the origin is not pulled into
    // the extent.
    Box box = first->box;
    for (Item* item = first; item; item = itm_next(item)) {
        box.minx = std::min(box.minx, item->box.minx);
        box.miny = std::min(box.miny, item->box.miny);
        box.maxx = std::max(box.maxx, item->box.maxx);
        box.maxy = std::max(box.maxy, item->box.maxy);
    }
    // The sides are taken in 64 bits, because the difference of two far apart 32-bit coordinates
    // can exceed 32 bits. The larger side is then capped at INT32_MAX: a box of 400 by 250 gives
    // 400.
    const std::int64_t w = std::int64_t(box.maxx) - box.minx, h = std::int64_t(box.maxy) - box.miny;
    const long m = cadif_unit(std::int32_t(std::min<std::int64_t>(w > h ? w : h, INT32_MAX)));
    char name[32];
    str_format(name, sizeof name, "Custom %d", pad_id);
    // The symbol comes first since the pad shape below refers to it, by its name and by its PSYM
    // number; both are made from pad_id.
    int status = cadif_open(f, "PADSYMBOL", indent) || cadif_id(f, "PSYM", pad_id) ||
                 cadif_form_quoted(f, "SYMNAME", indent + 2, name);
    for (Item* item = first; item && !status; item = itm_next(item))
        if (itm_kind(item) != kItemText)
            status = cadif_write_figure(nullptr, item, indent + 2, f);
    return status || cadif_close(f) || cadif_open(f, "PADSHAPE", indent) || cadif_id(f, "PS", pad_id) ||
           cadif_open(f, "PADUSRDEF", indent + 2) || cadif_quoted(f, name) || cadif_int(f, m) || cadif_small(f, 0) ||
           cadif_open(f, "PADNORMAL", indent + 4) || cadif_form_small(f, "PADBACK", -1, 0) ||
           cadif_form_id(f, "PADSYMREF", -1, "PSYM", pad_id) || cadif_pad_figure(f, indent + 6) || cadif_close(f) ||
           cadif_close(f) || cadif_close(f);
}

// ---- layer map ----

int cadif_number_layers(AppState* app)
{
    // Drops the map and spans of an earlier run, so numbering can be repeated without leaving old
    // entries.
    cadif_layers_free();
    g_cadif.spans.clear();
    LayerSetList* sets = app->design ? app->design->layer_sets : nullptr;
    for (LayerSet* s = sets ? sets->first : nullptr; s; s = s->next)
        if (s->type == 1 && !lyr_set_is_empty(s))
            g_cadif.spans.push_back(s);
    std::int32_t counter = 2;
    // The electrical numbers follow the spans from top to bottom. With spans {top, A} and {B,
    // bottom} and a further inner layer C, the result is top 1, A 2, B 3, C 4, bottom 5.
    if (int status = cadif_add_layer(app, g_cadif.top, 1, "ELECTRICAL"))
        return status;
    LayerSet* top_span = nullptr;
    LayerSet* bottom_span = nullptr;
    // Takes the first span that touches each outer layer. One span may serve as both, and the
    // checks below then keep it from being handled twice.
    for (LayerSet* s : g_cadif.spans) {
        if (!top_span && cadif_span_holds(s, g_cadif.top))
            top_span = s;
        if (!bottom_span && cadif_span_holds(s, g_cadif.bottom))
            bottom_span = s;
    }
    if (int status = cadif_number_span(app, top_span, g_cadif.top, &counter))
        return status;
    for (LayerSet* s : g_cadif.spans)
        if (s != bottom_span && s != top_span)
            if (int status = cadif_number_span(app, s, nullptr, &counter))
                return status;
    if (bottom_span && bottom_span != top_span)
        if (int status = cadif_number_span(app, bottom_span, g_cadif.bottom, &counter))
            return status;
    // Picks up inner layers that belong to no span; without this pass they would have no number
    // and their pads would be dropped from the pad codes.
    for (LayerRec* l = cadif_layers_of(app); l; l = l->next)
        if (cadif_inner(l->type) && !cadif_find(l))
            if (int status = cadif_add_layer(app, l, counter++, "ELECTRICAL"))
                return status;
    // Bottom goes last, when the counter has passed all inner layers, so it carries the highest
    // electrical number.
    if (int status = cadif_add_layer(app, g_cadif.bottom, counter, "ELECTRICAL"))
        return status;
    std::int32_t document = kFirstDocumentLayer;
    for (LayerRec* l = cadif_layers_of(app); l; l = l->next)
        if (const char* usage = cadif_document_usage(l->type))
            if (int status = cadif_add_layer(app, l, document++, usage))
                return status;
    // With three document layers the next free number is 54 and the base stays 60; with twelve it
    // is 63 and the base moves there.
    g_cadif.first_drill_draw = document >= kFirstDrillLayer ? document : kFirstDrillLayer;
    // Leaves room for one draw layer per span plus the through drill, and at least ten numbers.
    // With base 60, two spans give 70 and twelve spans give 73.
    g_cadif.first_drill_ident = g_cadif.first_drill_draw + cadif_span_count() + 1;
    if (g_cadif.first_drill_ident < g_cadif.first_drill_draw + 10)
        g_cadif.first_drill_ident = g_cadif.first_drill_draw + 10;
    return 0;
}

int cadif_layer_number(LayerRec* layer)
{
    // The answer is -1 for a null layer or one that is not in the map; callers test for a negative
    // value before they write a reference.
    const CadifLayer* e = layer ? cadif_find(layer) : nullptr;
    return e ? e->number : -1;
}

void cadif_layers_free()
{
    for (CadifLayer* e = g_cadif.layers; e;) {
        // The next pointer is read before the entry is released. The layers and nets the entry
        // points to belong to the design and are left alone.
        CadifLayer* next = e->next;
        mem_free(e, sizeof *e);
        e = next;
    }
    g_cadif.layers = nullptr;
}

int cadif_choose_via_padcode(AppState* app)
{
    // Stays -1 when nothing below fits, and the return value is 0 in that case too;
    // cadif_pad_code_lib takes the -1 as the request to find or make a pad code.
    g_cadif.via_padcode = -1;
    auto qualifies = [&](Padstack* padstack) {
        for (CadifLayer* e = g_cadif.layers; e; e = e->next) {
            if (!cadif_electrical(e->layer->type))
                continue;
            // A via qualifies when it has a pad on each mapped electrical layer and none of these
            // is a thermal. A negative code counts as no pad.
            const int d = pst_dcode_of_layer(padstack, e->layer);
            if (d < 0 || apt_table_entry_type(app->apertures, d) == kShapeThermal)
                return false;
        }
        return true;
    };
    for (NetRec* net = net_first(app); net; net = net_next(net)) {
        for (Via* via = net->vias ? static_cast<Via*>(net->vias->first) : nullptr; via; via = via->next) {
            if (!via->padstack || !qualifies(via->padstack))
                continue;
            // The padstack alone is not enough: it needs a record from the via list, because the
            // record carries the number to refer to. Without one the search goes on with the next
            // via.
            for (CadViaRecord* v = g_cadif.cad.vias; v; v = v->next)
                if (v->padstack == via->padstack && v->record) {
                    g_cadif.via_padcode = v->record->number;
                    return 0;
                }
        }
    }
    // No via fits, so any padstack record that covers the layers without thermals will do,
    // including one that belongs to pins.
    for (CadPadstackRecord* r : cadif_records_in_order())
        if (cadif_record_covers(app, r, true)) {
            g_cadif.via_padcode = r->number;
            return 0;
        }
    return 0;
}

int cadif_write_technology(AppState* app, int indent, std::FILE* f)
{
    // Counts the whole layer list, including layers that are not exported, so a list of six gives
    // the name "ZEM_TT6". The same name goes out again as BOARDTECH and PADTECH.
    int count = 0;
    for (LayerRec* l = cadif_layers_of(app); l; l = l->next)
        ++count;
    char name[32];
    str_format(name, sizeof name, "ZEM_TT%d", count);
    if (cadif_open(f, "TECHNOLOGY", indent) || cadif_form_quoted(f, "NAME", -1, name) ||
        cadif_form(f, "MATERIALLIB", indent + 2) || cadif_layer_stack(f, indent + 2) ||
        cadif_global_layers(f, indent + 2))
        return 1;
    // Has to come before cadif_tech_desc, which writes the via pad code settled in here. Its own
    // status is passed on, not reduced to 1.
    if (int status = cadif_pad_code_lib(app, indent + 2, f))
        return status;
    return cadif_tech_desc(app, name, indent + 2, f) || cadif_close(f);
}
