// The design into EDA data and components: part footprints as packages
// with outlines and pins, design nets with a toeprint per pin reference and
// the "$NONE$" net of unconnected pins, placed components as CMP records.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "design/design.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/plat.h"
#include "odb/odb_components.h"
#include "odb/odb_eda.h"
#include "poly/poly.h"
#include "tools/tools.h"

namespace {

// Design units, not inches: 63500 for 5 mil makes 12700 units to the mil. The value goes to the
// aperture table as both the x and the y size.
constexpr std::int32_t kOdbExportPinShape = 63500;  // 5 mil round, for a pin without a shape
constexpr int kOdbExportRound = 1;
constexpr int kOdbExportSquare = 2;
constexpr int kOdbExportRectangle = 3;

// Expects ordered corners, min before max; add_item sorts them before the call. Equal sides give a
// square record, anything else a rectangle. A 12700 by 12700 box at the origin becomes a square
// centred at 6350, 6350 with half side 0.0005 inch, while 25400 by 12700 becomes a rectangle at 0,
// 0 sized 0.002 by 0.001 inch.
int odb_export_box_outline(OdbOutlineList* list, std::int32_t minx, std::int32_t miny, std::int32_t maxx,
                           std::int32_t maxy)
{
    const OdbPointD ll = point_to_inches(DbPoint{minx, miny});
    // Widened to 64 bits because the difference of two 32-bit coordinates can overflow 32 bits.
    const std::int64_t w = std::int64_t(maxx) - minx, h = std::int64_t(maxy) - miny;
    if (w == h) {
        auto* square = new OdbOutlineSquare;
        if (!square)
            return 0;
        // The centre is halved in integer units, so an odd side rounds it down by half a unit; the
        // half side below is halved as a floating value.
        const OdbPointD c = point_to_inches(DbPoint{std::int32_t(minx + w / 2), std::int32_t(miny + h / 2)});
        square->x = c.x;
        square->y = c.y;
        square->half = to_inches(std::int32_t(w)) / 2;
        list->Add(square);
        return 1;
    }
    auto* rect = new OdbOutlineRect;
    if (!rect)
        return 0;
    rect->x = ll.x;
    rect->y = ll.y;
    rect->width = to_inches(std::int32_t(w));
    rect->height = to_inches(std::int32_t(h));
    list->Add(rect);
    return 1;
}

// Gives the caller a new outline holding one contour, or null when the vertices give no contour.
// The caller has to add it to a list or delete it.
OdbOutlineContour* odb_export_vertex_outline(ListHead* vertices)
{
    OdbContour* island = odb_contour_from_vertices(vertices, 0);
    if (!island)
        return nullptr;
    auto* outline = new OdbOutlineContour;
    // Until the outline holds the contour, this function owns it and must delete it on the way
    // out.
    if (!outline) {
        delete island;
        return nullptr;
    }
    outline->contours.Add(island);
    return outline;
}

// a padstack pin's or surface pin's D-code, -1 for none
int odb_export_pin_dcode(CompPin* pin)
{
    if (pin_kind(pin) == 1)
        return pin->smt_dcode;
    // The first layer entry alone stands for the whole padstack, so different pads on later layers
    // don't show in the package pin.
    PadstackLayerEntry* first = pin->padstack ? pin->padstack->layers_first : nullptr;
    return first ? first->dcode : -1;
}

}  // namespace

// ---- outlines from design items and apertures ----------------------------------------------

int OdbOutlineList::add_item(Item* item)
{
    // Returns 1 when an outline was added and 0 when the item can't serve as one; on 0 the list is
    // unchanged.
    switch (itm_kind(item)) {
    case kItemLine: {
        ListHead* vertices = itm_vertices(item);
        VertexNode* first = vtx_first(vertices);
        VertexNode* last = vtx_last(vertices);
        // No vertices or a single one enclose nothing. The single vertex must be caught here,
        // since it would pass the closing test below by being equal to itself.
        if (!first || first == last)
            return 0;
        const DbPoint a = vtx_location(first), b = vtx_location(last);
        // Closed means that both ends match to the unit. A path ending one unit away from its
        // start is left out.
        if (a.x != b.x || a.y != b.y)
            return 0;
        OdbOutlineContour* outline = odb_export_vertex_outline(vertices);
        if (!outline)
            return 0;
        Add(outline);
        return 1;
    }
    case kItemRect: {
        DbPoint ll{}, ur{};
        // The corners may come in any diagonal order, so they are sorted before the box is
        // measured; otherwise width or height could turn negative.
        itm_rect_corners(item, &ll, &ur);
        return odb_export_box_outline(this, std::min(ll.x, ur.x), std::min(ll.y, ur.y), std::max(ll.x, ur.x),
                                      std::max(ll.y, ur.y));
    }
    case kItemCircle:
    case kItemArc: {
        DbPoint centre{}, start{}, end{};
        std::int32_t r = 0;
        if (itm_kind(item) == kItemCircle) {
            itm_circle_get(item, &centre, &r);
        } else {
            // An arc counts as a circle only when start and end coincide exactly; an open arc
            // gives no outline.
            itm_arc_get(item, &centre, &r, &start, &end);
            if (start.x != end.x || start.y != end.y)
                return 0;
        }
        auto* circle = new OdbOutlineCircle;
        if (!circle)
            return 0;
        const OdbPointD c = point_to_inches(centre);
        circle->x = c.x;
        circle->y = c.y;
        circle->radius = to_inches(r);
        Add(circle);
        return 1;
    }
    case kItemPoly: {
        // Unlike a line, a polygon needs no test of its end points.
        OdbOutlineContour* outline = odb_export_vertex_outline(itm_vertices(item));
        if (!outline)
            return 0;
        Add(outline);
        return 1;
    }
    default:
        return 0;
    }
}

// Adds the shape of the D-code centred at cx, cy in design units. Returns 0 with the list
// unchanged for a negative or unknown D-code, or when a complex shape yields no contour.
int outline_from_aperture(OdbOutlineList* list, AppState* app, std::int32_t cx, std::int32_t cy, int dcode)
{
    Aperture* aperture = dcode >= 0 ? apt_table_get(app->apertures, dcode) : nullptr;
    if (!aperture)
        return 0;
    const std::int32_t sx = apt_size_x(aperture), sy = apt_size_y(aperture);
    const OdbPointD c = point_to_inches(DbPoint{cx, cy});
    switch (apt_type(aperture)) {
    case kOdbExportRound: {
        auto* circle = new OdbOutlineCircle;
        if (!circle)
            return 0;
        circle->x = c.x;
        circle->y = c.y;
        // The aperture size is a diameter, the record wants a radius: the 63500 default pin
        // becomes 0.0025 inch.
        circle->radius = to_inches(sx) / 2;
        list->Add(circle);
        return 1;
    }
    case kOdbExportSquare: {
        auto* square = new OdbOutlineSquare;
        if (!square)
            return 0;
        square->x = c.x;
        square->y = c.y;
        square->half = to_inches(sx) / 2;
        list->Add(square);
        return 1;
    }
    case kOdbExportRectangle: {
        auto* rect = new OdbOutlineRect;
        if (!rect)
            return 0;
        rect->width = to_inches(sx);
        rect->height = to_inches(sy);
        // The rectangle record is placed by its lower left corner, so the centre moves back by
        // half of each side, which is why width and height are set first. A 0.06 by 0.02 shape
        // centred at 1, 1 is written at 0.97, 0.99.
        rect->x = c.x - rect->width / 2;
        rect->y = c.y - rect->height / 2;
        list->Add(rect);
        return 1;
    }
    default:
        break;
    }
    // Apertures of other types are turned into geometry at the pin position and written as a
    // contour. Only the first geometry of the result is used, and it must be converted before the
    // shape is deleted.
    PEGeom* shape = pe_aperture_at(app, app->apertures, cx, cy, dcode);
    PEGeom* first = shape ? pe_first_geom(shape) : nullptr;
    OdbContour* island = first ? odb_contour_from_geometry(first, 0) : nullptr;
    pe_delete_geom(shape);
    if (!island)
        return 0;
    auto* outline = new OdbOutlineContour;
    if (!outline) {
        delete island;
        return 0;
    }
    outline->contours.Add(island);
    list->Add(outline);
    return 1;
}

// ---- footprints into packages --------------------------------------------------------------------

int OdbEdaPin::from_design(OdbEdaTarget* t, CompPin* pin, FootprintDef* footprint)
{
    // Fills the pin from its footprint definition. The shape is searched in three steps: the pin's
    // own D-code, then that of a like-named pin on a placed component, then the default round.
    name.assign(pin_name(pin));
    // Surface pins, kind 1, are written as type 2, the others as type 0.
    type = std::uint8_t(pin_kind(pin) == 1 ? 2 : 0);
    const OdbPointD at = point_to_inches(DbPoint{pin->x, pin->y});
    x = at.x;
    y = at.y;
    hole = 0;
    electrical = mount = 'U';
    int dcode = odb_export_pin_dcode(pin);
    // the placed components of the footprint may know the pin's shape
    for (Component* c = cmp_first(t->app); c && dcode < 0; c = cmp_next(c)) {
        // Footprints are compared by pointer, so an equally named footprint elsewhere doesn't
        // count.
        if (cmp_footprint(c) != footprint)
            continue;
        // Pins match by name without regard to case. Both loops stop at the first match that has a
        // shape; a match without one lets the search go on.
        for (CompPin* placed = pin_nth(cmp_pins(c), 0); placed && dcode < 0; placed = placed->next)
            if (strcasecmp(pin_name(placed), pin_name(pin)) == 0)
                dcode = odb_export_pin_dcode(placed);
    }
    if (dcode < 0) {
        dcode = apt_table_find_or_add_shape(t->app->apertures, kOdbExportRound, kOdbExportPinShape,
                                            kOdbExportPinShape, 0, nullptr, nullptr);
        // The flag lives in the target and so spans the pins of all packages: one No silences the
        // message for the rest of the export, while the default shape is still applied.
        if (t->shape_warning) {
            char text[256];
            std::snprintf(text, sizeof text,
                          "Pin '%s' of the Footprint '%s' has no shape; \ndefaulting to 5 mil round. \nRepeat message?",
                          pin_name(pin), lib_fp_name(footprint));
            if (ui_message_box_style(t->app, text, "A Footprint Pin has no shape.", plat::MB_YESNO) == plat::IDNO)
                t->shape_warning = 0;
        }
    }
    return outline_from_aperture(&outlines, t->app, pin->x, pin->y, dcode);
}

int OdbEdaPackage::from_design(OdbEdaTarget* t, const OdbRecordList& packages, FootprintDef* design_footprint)
{
    footprint = design_footprint;
    name.assign(lib_fp_name(design_footprint));
    // The package is already in the list when this runs, so it passes itself along with the list
    // it is compared against.
    odb_make_unique(&name, &packages, this);
    // pitch: the smallest distance between two pins
    pitch = 0;
    // -1 marks that no pair has been measured yet, which keeps a real distance of 0 distinct. With
    // fewer than two pins it stays -1 and the pitch stays 0.
    std::int32_t smallest = -1;
    // Compares each pair once, so the work grows with the square of the pin count. Pins in a row
    // at 0, 50 and 150 mil give distances 50, 150 and 100, hence a pitch of 0.05 inch.
    for (CompPin* a = pin_nth(lib_fp_pins(design_footprint), 0); a; a = a->next)
        for (CompPin* b = a->next; b; b = b->next) {
            const std::int32_t d = geo_distance(a->x, a->y, b->x, b->y);
            if (smallest < 0 || d < smallest)
                smallest = d;
        }
    if (smallest >= 0)
        pitch = to_inches(smallest);
    Box box{};
    lib_fp_box(&box, design_footprint);
    xmin = to_inches(box.minx);
    ymin = to_inches(box.miny);
    xmax = to_inches(box.maxx);
    ymax = to_inches(box.maxy);
    // the outline: the box of the merged outline items, as SQ or RC
    ListHead* graphics = lib_fp_graphics(design_footprint);
    if (itm_first(graphics)) {
        Box bounds{};
        // When the items can't be merged into one geometry, their plain extents stand in for its
        // bounds.
        PEGeom* merged = pe_from_item_list(t->app, graphics);
        if (merged)
            pe_get_bounds(merged, &bounds);
        else
            itm_list_extents(&bounds, t->app, 0, graphics);
        pe_delete_geom(merged);
        // Bounds with min above max are empty, and the package then gets no outline of its own.
        if (bounds.minx <= bounds.maxx && bounds.miny <= bounds.maxy)
            odb_export_box_outline(&outlines, bounds.minx, bounds.miny, bounds.maxx, bounds.maxy);
    }
    // A pin that gets no outline lowers the result to 0, but the remaining pins are still
    // exported.
    int ok = 1;
    std::int32_t index = 0;
    for (CompPin* pin = pin_nth(lib_fp_pins(design_footprint), 0); pin; pin = pin->next) {
        auto* record = new OdbEdaPin;
        if (!record)
            return 0;
        // Numbered from 0 in footprint pin order. The record is listed before it is filled, so a
        // failing pin keeps its place and later numbers don't shift.
        record->index = index++;
        pins.Add(record);
        if (!record->from_design(t, pin, design_footprint))
            ok = 0;
    }
    return ok;
}

// ---- nets ---------------------------------------------------------------------------------------

namespace {

// Finds or creates the toeprint of one pin in the net, keyed by side, component number and pin
// position. Repeated calls therefore return the same record, which is how ExportComponent reaches
// the toeprints made by nets_from_design. The net keeps the record; callers must not delete it.
OdbSubnetToeprint* odb_export_toeprint(OdbEdaTarget* t, OdbEdaNet* net, Component* component, CompPin* pin)
{
    // the side letter names the components file that holds the component;
    // where its pin flashes the pin's features tell
    const int side = odb_cmp_in_top_file(component) ? 1 : 0;
    const int number = int(t->component_number(component));
    const int position = cmp_pin_index(component, pin);
    if (OdbSubnetToeprint* found = net->find_toeprint(side, number, position, nullptr))
        return found;
    auto* toeprint = new OdbSubnetToeprint;
    if (!toeprint)
        return nullptr;
    toeprint->side = std::uint8_t(side);
    toeprint->component = number;
    toeprint->pin = position;
    net->add_subnet(toeprint);
    return toeprint;
}

}  // namespace

int OdbEdaData::nets_from_design(OdbEdaTarget* t)
{
    int ok = 1;
    for (NetRec* design_net = net_first(t->app); design_net; design_net = net_next(design_net)) {
        // Empty nets get no record, so net numbers in the export can differ from positions in the
        // design's list.
        if (net_is_empty(design_net))
            continue;
        auto* net = new OdbEdaNet;
        if (!net)
            return 0;
        net->name.assign(net_get_name(design_net));
        net->design_net = design_net;
        nets.Add(net);
        // References lacking a component or a pin are passed over without counting as a failure.
        for (auto* ref = static_cast<PinRefNode*>(net_pin_refs(design_net)->first); ref; ref = ref->next)
            if (ref->component && ref->pin && !odb_export_toeprint(t, net, ref->component, ref->pin))
                ok = 0;
    }
    // "$NONE$" is added after the design nets, so it takes the last place in the list.
    if (!none_from_design(t))
        ok = 0;
    // Runs once the last net is in the list; the call in from_design came before there were any
    // nets.
    build_indexes();
    return ok;
}

int OdbEdaData::none_from_design(OdbEdaTarget* t)
{
    // The net is created even when every pin is connected, since feature_ids_from_design later
    // puts netless outer copper into it.
    auto* none = new OdbEdaNet;
    if (!none)
        return 0;
    none->name.assign(OdbEdaNet::kNone);
    nets.Add(none);
    int ok = 1;
    for (Component* c = cmp_first(t->app); c; c = cmp_next(c))
        for (CompPin* pin = pin_nth(cmp_pins(c), 0); pin; pin = pin->next)
            if (!pin->net && !odb_export_toeprint(t, none, c, pin))
                ok = 0;
    return ok;
}

// ---- feature references -----------------------------------------------------------------------

namespace {

// copper: top, internal, negative plane, bottom, positive plane
bool odb_export_is_copper(LayerRec* layer)
{
    // A null layer gets type -1, which matches none of the types below and so counts as not
    // copper.
    const int type = layer ? lyr_type(layer) : -1;
    return type == 0 || type == 1 || type == 2 || type == 3 || type == 14;
}

// outer copper, where objects without a net go into "$NONE$"
bool odb_export_is_outer(LayerRec* layer)
{
    const int type = layer ? lyr_type(layer) : -1;
    return type == 0 || type == 3;
}

// the references of the features the object became on the layer (copper
// C, else L: the row's design layer, or for a composite row the member the
// object lies on); the number added
int odb_export_add_refs(OdbEdaSubnet* subnet, const OdbEdaStepLayer* layer, const OdbExportedObject& object)
{
    // Type 0 is written for copper, 1 for the rest. The row's own design layer decides when it has
    // one; the object's layer is asked only for rows without.
    const std::uint8_t type = odb_export_is_copper(layer->design_layer ? layer->design_layer : object.layer) ? 0 : 1;
    int added = 0;
    for (std::int32_t i = 0; i < object.count; ++i) {
        auto* ref = new OdbEdaFeatureRef;
        if (!ref)
            break;
        ref->type = type;
        ref->layer = layer->index;
        // The features of one object are consecutive: first 10 with count 3 gives references to
        // 10, 11 and 12.
        ref->feature = object.first + i;
        subnet->refs.Add(ref);
        ++added;
    }
    return added;
}

// the subnet added to the net when it received references, else deleted
void odb_export_keep_subnet(OdbEdaNet* net, OdbEdaSubnet* subnet, int refs)
{
    // Takes over the subnet in either case, so the caller must not touch it afterwards. A null net
    // also leads to deletion, even if references were added.
    if (net && refs > 0)
        net->add_subnet(subnet);
    else
        delete subnet;
}

}  // namespace

// Position of the component within its own side's components file, counted from 0 in design order.
// Components top, bottom, top get 0, 0 and 1.
long OdbEdaTarget::component_number(const Component* component)
{
    // The numbers are taken once, on the first call, and kept. A component placed in the design
    // after that is not found and yields -1.
    if (!component_numbers_built_) {
        component_numbers_built_ = true;
        long numbers[2] = {0, 0};
        for (Component* c = cmp_first(app); c; c = cmp_next(c))
            component_numbers_.emplace(c, numbers[odb_cmp_in_top_file(c) ? 1 : 0]++);
    }
    const auto it = component_numbers_.find(component);
    return it == component_numbers_.end() ? -1 : it->second;
}

// Adds references to all features the object became, on whatever layers, and returns how many. An
// object that wrote no features gives 0.
int OdbEdaTarget::add_feature_refs(OdbEdaSubnet* subnet, const void* object)
{
    // Leaves before the built flag is set, so a call made without layers doesn't block building
    // the index later.
    if (!layers)
        return 0;
    // The index from object to features is built on the first call and holds pointers into the
    // layers' exported lists. Those lists must be complete by then and must not change afterwards.
    if (!exported_built_) {
        exported_built_ = true;
        OdbEach<OdbEdaStepLayer> each(*layers);
        while (OdbEdaStepLayer* layer = each.Next())
            if (layer->exported)
                for (const OdbExportedObject& e : *layer->exported)
                    exported_.emplace(e.object, Exported{layer, &e});
    }
    // the references go in layer order, each layer's in feature order
    std::vector<Exported> found;
    // One object can have several entries, for instance a via with pads on several layers.
    auto range = exported_.equal_range(object);
    for (auto it = range.first; it != range.second; ++it)
        found.push_back(it->second);
    // Orders by layer index, then by first feature, so the output doesn't depend on the order in
    // the index. Layer and feature pairs 2/5, 1/9, 1/3 come out as 1/3, 1/9, 2/5.
    std::sort(found.begin(), found.end(), [](const Exported& a, const Exported& b) {
        return a.layer->index != b.layer->index ? a.layer->index < b.layer->index
                                                : a.object->first < b.object->first;
    });
    int added = 0;
    for (const Exported& e : found)
        added += odb_export_add_refs(subnet, e.layer, *e.object);
    return added;
}

// Needs the net records from nets_from_design and the layers' exported lists. Vias are gathered
// across layers first, then pads and drawn items row by row; component pins get their references
// in ExportComponent.
int OdbEdaData::feature_ids_from_design(OdbEdaTarget* t)
{
    if (!t || !t->app || !t->layers)
        return 0;
    // the vias of each net, one via subnet each with its pads on every layer
    for (NetRec* design_net = net_first(t->app); design_net; design_net = net_next(design_net)) {
        if (net_is_empty(design_net))
            continue;
        OdbEdaNet* net = net_of(design_net);
        ListHead* vias = net_vias(design_net);
        for (Via* via = vias ? static_cast<Via*>(vias->first) : nullptr; via; via = via->next) {
            auto* subnet = new OdbSubnetVia;
            if (!subnet)
                return 0;
            // The references are added while the subnet is still loose, so a via that left no
            // features on any layer leaves no empty subnet in the net.
            odb_export_keep_subnet(net, subnet, t->add_feature_refs(subnet, via));
        }
    }
    // pads and items layer by layer: a trace subnet for each pad and drawn
    // item, a solid plane for each polygon, nothing for texts; outer copper
    // without a net goes into "$NONE$"
    OdbEdaNet* none = net_of(nullptr);
    OdbEach<OdbEdaStepLayer> each(*t->layers);
    while (OdbEdaStepLayer* layer = each.Next()) {
        if (!layer->exported)
            continue;
        for (const OdbExportedObject& e : *layer->exported) {
            // Other kinds are skipped here so that they don't also become trace subnets.
            if (e.kind != OdbExportedObject::kPad && e.kind != OdbExportedObject::kItem)
                continue;
            // An object's own net wins on any layer. Without one, outer copper goes to "$NONE$",
            // and objects on inner or non-copper layers are dropped.
            OdbEdaNet* net = e.net ? net_of(e.net) : odb_export_is_outer(e.layer) ? none : nullptr;
            if (!net)
                continue;
            OdbEdaSubnet* subnet = nullptr;
            if (e.kind == OdbExportedObject::kItem) {
                // The exported list keeps plain const pointers; the kind check above is what makes
                // the cast to Item valid.
                auto* item = static_cast<Item*>(const_cast<void*>(e.object));
                const int kind = itm_kind(item);
                if (kind == kItemPoly)
                    subnet = new OdbSubnetPlane;
                else if (kind == kItemLine || kind == kItemRect || kind == kItemCircle || kind == kItemArc)
                    subnet = new OdbSubnetTrace;
                else
                    continue;
            } else {
                subnet = new OdbSubnetTrace;
            }
            if (!subnet)
                return 0;
            // References only this row's features, so an item written on two rows gets a subnet
            // for each of them.
            odb_export_keep_subnet(net, subnet, odb_export_add_refs(subnet, layer, e));
        }
    }
    return 1;
}

// Fills the layer table first, then packages, then nets. Feature references are not made here;
// they need feature_ids_from_design and ExportComponent.
int OdbEdaData::from_design(OdbEdaTarget* t, const OdbRecordList& step_layers, bool panel_step)
{
    layer_table.from_step(step_layers);
    // A panel step stops after the layer table, with no packages or nets, not even "$NONE$".
    if (panel_step)
        return 1;
    LibList* library = dsn_footprint_list(t->app, 0);
    for (FootprintDef* fp = lib_fp_first(library); fp; fp = lib_fp_next(fp)) {
        auto* package = new OdbEdaPackage;
        if (!package)
            return 0;
        // Listed before it is filled, so that its name can be checked against the packages before
        // it.
        packages.Add(package);
        package->from_design(t, packages, fp);
    }
    build_indexes();
    return nets_from_design(t);
}

// ---- components --------------------------------------------------------------------------------

int OdbComponentsFile::ExportComponent(OdbEdaTarget* t, Component* component)
{
    // Writes one component with a toeprint per pin. The result is 0 when some pin found no net
    // record, though the component is still added.
    auto* record = new OdbComponent;
    if (!record)
        return 0;
    record->owner = this;
    // -1 stands for no package when there is no EDA data.
    record->package_ref = std::int32_t(t->eda ? t->eda->package_number_of(cmp_footprint(component)) : -1);
    const OdbPointD at = point_to_inches(DbPoint{component->x, component->y});
    record->x = at.x;
    record->y = at.y;
    const int side = component->mirror;
    // Sides 1 and 2 are the mirrored ones; 0 is top and 3 is bottom without mirroring.
    record->mirror = std::uint8_t(side == 1 || side == 2);
    double rotation = cmp_rotation(component);
    // A bottom component placed unmirrored (side 3) is the reader's bottom
    // record with M, whose rotation it takes unchanged; the others are
    // written as N, those mirrored onto the bottom as side 2 (side 1 is
    // side 2 turned by 180 degrees).
    if (side == 3)
        record->line_mirror = 1;
    else if (side == 0)
        rotation = -rotation;
    // Side 1 at 270 becomes 450 here and 90 after the reduction below. A top component at 90 was
    // negated to -90 above and ends as 270.
    if (side == 1)
        rotation += 180;
    // fmod keeps the sign of its first argument, so a negative angle stays negative and needs the
    // added turn below to land in 0 up to 360.
    rotation = std::fmod(rotation, 360.0);
    if (rotation < 0)
        rotation += 360;
    // an unturned component on top is written 0, not -0
    record->rotation = rotation == 0 ? 0.0 : rotation;
    record->name.assign(cmp_refdes(component) ? cmp_refdes(component) : "");
    record->part.assign(cmp_device_name(component) ? cmp_device_name(component) : "");
    if (!is_legal_name(record->part)) {
        // The name is made legal in a local buffer, with one extra byte for the terminator. A
        // longer device name is cut to kOdbNameMax characters first.
        char legal[kOdbNameMax + 1];
        std::snprintf(legal, sizeof legal, "%s", record->part.c_str());
        make_legal(legal);
        record->part.assign(legal);
    }
    int ok = 1;
    std::int32_t number = 0;
    for (CompPin* pin = pin_nth(cmp_pins(component), 0); pin; pin = pin->next, ++number) {
        auto* toeprint = new OdbToeprint;
        if (!toeprint)
            return 0;
        toeprint->pin = number;
        // A copy, because the placing call changes the point it is given and the pin's own
        // coordinates must stay relative to the component.
        DbPoint board{pin->x, pin->y};
        sel_component_place_point(component, &board);
        const OdbPointD p = point_to_inches(board);
        toeprint->x = p.x;
        toeprint->y = p.y;
        OdbEdaNet* net = t->eda ? t->eda->net_of(pin->net) : nullptr;
        if (net) {
            // the pin's pads as the layers wrote them: the surface pin's
            // flash on its outer layer, the padstack pin's on each layer
            OdbSubnetToeprint* pads = odb_export_toeprint(t, net, component, pin);
            // Filled only while still empty, so exporting the same component again doesn't double
            // its references.
            if (pads && pads->refs.is_empty())
                t->add_feature_refs(pads, pin);
            // The record needs the toeprint's position within the net, not the pointer, so it is
            // looked up once more; -1 remains if it isn't found.
            int position = -1;
            net->find_toeprint(odb_cmp_in_top_file(component) ? 1 : 0,
                               int(t->component_number(component)), cmp_pin_index(component, pin),
                               &position);
            toeprint->net = std::int32_t(t->eda->net_number_of(net));
            toeprint->subnet = position;
        } else {
            // Without a net record the toeprint is still added, with its net and subnet left at
            // their initial values, so pin numbering stays complete.
            ok = 0;
        }
        record->toeprints.Add(toeprint);
    }
    // the array follows the list: the new record at its end
    const bool in_step = array.size() == std::size_t(components.count()) &&
                         (array.empty() || array.back() == components.last());
    components.Add(record);
    // If the array matched the list before the insertion, judged by size and last element,
    // appending is enough. Otherwise it is rebuilt from the list, which would be costly to do for
    // each component.
    if (in_step)
        array.push_back(record);
    else
        RebuildArray();
    return ok;
}
