// EDA data into the design: packages become part footprints with their
// outlines and pins, nets become design nets whose toeprints give component
// pins their pads or padstacks, and via subnets become vias.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "design/design.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "odb/odb_components.h"
#include "odb/odb_eda.h"
#include "poly/poly.h"
#include "tools/tools.h"

namespace {

constexpr std::int32_t kOdbEdaOutlineWidth = 63500;  // 5 mil round outline aperture
constexpr std::int32_t kOdbEdaNear = 10;            // database units: "at the same place"
constexpr int kOdbEdaRoundShape = 1;
constexpr int kOdbEdaDrawnFlags = 0x81;
constexpr int kOdbEdaClearFlag = 0x02;
constexpr int kOdbEdaNameCapacity = 16;
constexpr double kOdbEdaArcStep = 5.0;  // contour arcs drawn as chords

DbPoint odb_eda_place(const OdbPlacement* p, DbPoint point)
{
    const DbPoint origin{p->origin_x, p->origin_y};
    if (p->transform)
        return p->transform->apply(point, origin);
    return DbPoint{point.x + origin.x, point.y + origin.y};
}

bool odb_eda_near(DbPoint a, DbPoint b)
{
    return std::llabs(std::int64_t(a.x) - b.x) <= kOdbEdaNear && std::llabs(std::int64_t(a.y) - b.y) <= kOdbEdaNear;
}

int odb_outline_aperture(AppState* app)
{
    return apt_table_find_or_add_shape(app->apertures, kOdbEdaRoundShape, kOdbEdaOutlineWidth, kOdbEdaOutlineWidth, 0, nullptr,
                                       nullptr);
}

// Adds a closed line through the points (database units) to every placement.
// Outlines go into footprint graphics, which stand in no layer index.
int odb_outline_closed_line(const OdbEdaTarget& t, LayerRec* layer, const OdbRecordList& placements,
                            const DbPoint* points, int count)
{
    // an outline of no extent (a package without a body) draws nothing
    bool extent = false;
    for (int i = 1; i < count && !extent; ++i)
        extent = points[i].x != points[0].x || points[i].y != points[0].y;
    if (!extent)
        return 1;
    const int aperture = odb_outline_aperture(t.app);
    const DrawAttr attr{layer, aperture, kOdbEdaDrawnFlags, aperture >= 0 ? -1 : 0};
    int ok = 1;
    OdbEach<OdbPlacement> each(placements);
    while (OdbPlacement* p = each.Next()) {
        if (!p->items)
            continue;
        ListHead* vertices = vtx_list_new();
        for (int i = 0; i < count; ++i) {
            const DbPoint at = odb_eda_place(p, points[i]);
            vtx_append(vertices, at.x, at.y, 0);
        }
        if (!itm_add_line(t.app, p->items, vertices, &attr, nullptr, 0))
            ok = 0;
    }
    return ok;
}

int odb_outline_box(const OdbEdaTarget& t, LayerRec* layer, const OdbRecordList& placements, double x, double y,
                    double w, double h)
{
    const DbPoint ll = point_to_db(OdbPointD{x, y});
    const DbPoint ur = point_to_db(OdbPointD{x + w, y + h});
    const DbPoint points[5] = {ll, {ll.x, ur.y}, ur, {ur.x, ll.y}, ll};
    return odb_outline_closed_line(t, layer, placements, points, 5);
}

// The polygon of a contour as design vertices; arcs become chords.
ListHead* odb_contour_vertices(const OdbContour* contour)
{
    ListHead* vertices = vtx_list_new();
    double cx = contour->x, cy = contour->y;
    DbPoint start = point_to_db(OdbPointD{cx, cy});
    vtx_append(vertices, start.x, start.y, 0);
    OdbListIter iter(&contour->segments);
    while (OdbNode* node = iter.Next()) {
        if (auto* arc = dynamic_cast<OdbArcSegment*>(node)) {
            const double a0 = std::atan2(cy - arc->yc, cx - arc->xc);
            double a1 = std::atan2(arc->ye - arc->yc, arc->xe - arc->xc);
            double sweep = a1 - a0;
            if (arc->clockwise) {
                if (sweep >= 0)
                    sweep -= 2 * M_PI;
            } else if (sweep <= 0) {
                sweep += 2 * M_PI;
            }
            const double r = std::hypot(cx - arc->xc, cy - arc->yc);
            const int steps = std::max(1, int(std::ceil(std::fabs(sweep) * 180.0 / M_PI / kOdbEdaArcStep)));
            for (int i = 1; i < steps; ++i) {
                const double a = a0 + sweep * i / steps;
                const DbPoint p = point_to_db(OdbPointD{arc->xc + r * std::cos(a), arc->yc + r * std::sin(a)});
                vtx_append(vertices, p.x, p.y, 0);
            }
            const DbPoint end = point_to_db(OdbPointD{arc->xe, arc->ye});
            vtx_append(vertices, end.x, end.y, 0);
            cx = arc->xe;
            cy = arc->ye;
        } else {
            auto* line = static_cast<OdbLineSegment*>(node);
            const DbPoint p = point_to_db(OdbPointD{line->x, line->y});
            vtx_append(vertices, p.x, p.y, 0);
            cx = line->x;
            cy = line->y;
        }
    }
    return vertices;
}

bool odb_footprint_taken(const char* name, void* context)
{
    return lib_footprint_find(static_cast<LibList*>(context), name) != nullptr;
}

bool odb_net_taken(const char* name, void* context)
{
    return net_find(static_cast<AppState*>(context), name) != nullptr;
}

// every referenced feature joins the net
int odb_attach_features(const OdbEdaTarget& t, const OdbEdaSubnet* subnet, NetRec* net)
{
    int ok = 1;
    OdbEach<OdbEdaFeatureRef> refs(subnet->refs);
    while (OdbEdaFeatureRef* ref = refs.Next())
        if (OdbFeature* feature = feature_of(t.eda, ref))
            if (!feature->AttachNet(t.app, net, t.first_kind()))
                ok = 0;
    return ok;
}

}  // namespace

std::int32_t OdbEdaTarget::first_kind() const
{
    const auto* first = placements ? static_cast<const OdbPlacement*>(placements->first()) : nullptr;
    return first ? first->kind : 0;
}

// ---- outlines drawn ---------------------------------------------------------------------------

int OdbOutlineCircle::ImportOutline(const OdbEdaTarget& t, LayerRec* layer, const OdbRecordList& placements)
{
    const int aperture = odb_outline_aperture(t.app);
    const DrawAttr attr{layer, aperture, kOdbEdaDrawnFlags, aperture >= 0 ? -1 : 0};
    const DbPoint centre = point_to_db(OdbPointD{x, y});
    const std::int32_t r = to_db(radius);
    int ok = 1;
    OdbEach<OdbPlacement> each(placements);
    while (OdbPlacement* p = each.Next()) {
        if (!p->items)
            continue;
        const DbPoint c = odb_eda_place(p, centre);
        Item* item = itm_add_circle(t.app, p->items, c.x, c.y, r, &attr, nullptr, 0);
        if (!item)
            ok = 0;
        if (!created)
            created = item;
    }
    return ok;
}

int OdbOutlineSquare::ImportOutline(const OdbEdaTarget& t, LayerRec* layer, const OdbRecordList& placements)
{
    return odb_outline_box(t, layer, placements, x - half, y - half, 2 * half, 2 * half);
}

int OdbOutlineRect::ImportOutline(const OdbEdaTarget& t, LayerRec* layer, const OdbRecordList& placements)
{
    return odb_outline_box(t, layer, placements, x, y, width, height);
}

int OdbOutlineContour::ImportOutline(const OdbEdaTarget& t, LayerRec* layer, const OdbRecordList& placements)
{
    // islands as dark polygons, each hole a clear polygon after its island:
    // the union leaves the holes as voids of the island before them
    ListHead* polygons = lst_new_counted();
    const DrawAttr dark{layer, -1, 0x01, 0};
    const DrawAttr clear{layer, -1, 0x01 | kOdbEdaClearFlag, 0};
    OdbEach<OdbContour> each(contours);
    while (OdbContour* contour = each.Next())
        itm_poly_append(polygons, odb_contour_vertices(contour), contour->hole ? &clear : &dark, 0, 0);
    PEGeom* joined = pe_from_item_list(t.app, polygons);
    itm_list_free(polygons);
    if (!joined)
        return 1;
    ListHead* items = lst_new_counted();
    pe_geom_to_items(joined, &dark, 0, items);
    pe_delete_geom(joined);
    int ok = 1;
    for (Item* item = itm_first(items); item; item = itm_next(item)) {
        if (itm_kind(item) != 32)
            continue;
        ListHead* outline = itm_vertices(item);
        std::vector<DbPoint> points;
        for (VertexNode* v = vtx_first(outline); v; v = vtx_next(v))
            points.push_back(vtx_location(v));
        if (points.size() < 2)
            continue;
        if (points.front().x != points.back().x || points.front().y != points.back().y)
            points.push_back(points.front());
        if (!odb_outline_closed_line(t, layer, placements, points.data(), int(points.size())))
            ok = 0;
    }
    itm_list_free(items);
    return ok;
}

// ---- packages into footprints --------------------------------------------------------------

int OdbEdaPin::to_design(const OdbEdaTarget& t, OdbEdaPackage* package)
{
    const DbPoint at = point_to_db(OdbPointD{x, y});
    const int kind = type == 2 ? 1 : 2;
    return pin_create(t.app, lib_fp_pins(package->footprint), nullptr, at.x, at.y, kind, -1, 0, name.c_str()) ? 1 : 0;
}

int OdbEdaPackage::to_design(const OdbEdaTarget& t)
{
    LibList* library = dsn_footprint_list(t.app, 0);
    char short_name[kOdbEdaNameCapacity + 8];
    std::snprintf(short_name, sizeof short_name, "%.*s", kOdbEdaNameCapacity - 1, name.c_str());
    unique_name(short_name, kOdbEdaNameCapacity, odb_footprint_taken, library, t.log);
    footprint = lib_fp_create(library, short_name);
    if (!footprint)
        return 0;
    int ok = 1;
    if (t.outline_layer) {
        OdbRecordList placements;
        OdbPlacement* placement = new OdbPlacement;
        if (!placement)
            return 0;
        placement->target = 1;
        placement->kind = 1;
        placement->items = lib_fp_graphics(footprint);
        placements.Add(placement);
        OdbEach<OdbOutline> each(outlines);
        while (OdbOutline* outline = each.Next())
            if (!outline->ImportOutline(t, t.outline_layer, placements))
                ok = 0;
    }
    OdbEach<OdbEdaPin> pins_each(pins);
    while (OdbEdaPin* pin = pins_each.Next())
        if (!pin->to_design(t, this))
            ok = 0;
    return ok;
}

int OdbEdaData::packages_to_design(const OdbEdaTarget& target)
{
    int ok = 1;
    for (OdbEdaPackage* package : package_index)
        if (!package->to_design(target))
            ok = 0;
    return ok;
}

// ---- nets into design nets --------------------------------------------------------------------

Padstack* padstack_at(const OdbEdaTarget& t, const OdbEdaSubnet* subnet, std::int32_t x, std::int32_t y,
                          bool anywhere)
{
    Padstack temp{};
    pst_init(&temp);
    bool used = false;
    OdbEach<OdbEdaFeatureRef> refs(subnet->refs);
    while (OdbEdaFeatureRef* ref = refs.Next()) {
        OdbFeature* feature = feature_of(t.eda, ref);
        if (!feature || !feature->IsPad())
            continue;
        auto* pad_feature = static_cast<OdbPadFeature*>(feature);
        OdbListIter pads(&pad_feature->created_pads);
        while (OdbNode* node = pads.Next()) {
            auto* pad = static_cast<PadNode*>(static_cast<OdbPtrNode*>(node)->pointer);
            if (!pad || pad_is_removed(pad))
                continue;
            if (!anywhere && !odb_eda_near(pad_location(pad), DbPoint{x, y}))
                continue;
            if (ref->type == 2) {
                Aperture* shape = pad_aperture(t.app, pad);
                if (shape)
                    pst_set_drill_size(t.app, apt_size_x(shape), &temp);
            } else {
                pst_set_layer_dcode(&temp, pad_layer(pad), pad_dcode(t.app, pad));
            }
            pad_set_removed(pad, 1);
            static_cast<OdbPtrNode*>(node)->pointer = nullptr;
            used = true;
        }
    }
    Padstack* result = used ? pst_find_or_add(t.app, &temp, nullptr) : nullptr;
    pst_release(&temp);
    return result;
}

namespace {

// Whether the pad's shape, at the pad's place, holds the point.
bool odb_pad_holds(AppState* app, PadNode* pad, DbPoint at)
{
    Aperture* shape = pad ? pad_aperture(app, pad) : nullptr;
    if (!shape)
        return false;
    const DbPoint c = pad_location(pad);
    return apt_distance_to_point(at.x, at.y, shape, c.x, c.y, nullptr) <= 0;
}

// The centre of the subnet's pad (of any placement) whose shape holds the
// point, the nearest of several; false when none holds it.
bool odb_subnet_pad_under(const OdbEdaTarget& t, const OdbEdaSubnet* subnet, DbPoint at, DbPoint* centre)
{
    bool any = false;
    std::int64_t best = 0;
    OdbEach<OdbEdaFeatureRef> refs(subnet->refs);
    while (OdbEdaFeatureRef* ref = refs.Next()) {
        OdbFeature* feature = feature_of(t.eda, ref);
        if (!feature || !feature->IsPad())
            continue;
        OdbListIter pads(&static_cast<OdbPadFeature*>(feature)->created_pads);
        while (OdbNode* node = pads.Next()) {
            auto* pad = static_cast<PadNode*>(static_cast<OdbPtrNode*>(node)->pointer);
            if (!pad || pad_is_removed(pad) || !odb_pad_holds(t.app, pad, at))
                continue;
            const DbPoint c = pad_location(pad);
            const std::int64_t dx = std::int64_t(c.x) - at.x, dy = std::int64_t(c.y) - at.y;
            if (!any || dx * dx + dy * dy < best) {
                any = true;
                best = dx * dx + dy * dy;
                *centre = c;
            }
        }
    }
    return any;
}

}  // namespace

int OdbSubnetToeprint::to_design(const OdbEdaTarget& t, OdbEdaNet* net)
{
    OdbComponentsFile* file = side ? t.top_components : t.bottom_components;
    OdbComponent* record = file ? file->ComponentAt(component) : nullptr;
    if (!record && file) {
        // a component its side's file lacks (its CMP line or the file lost)
        // would leave the pin out of the net unseen
        char text[kOdbNameMax + 120];
        std::snprintf(text, sizeof text,
                      "Net %s: the toeprint subnet names component %ld of the %s components file, which has none "
                      "of that number.",
                      net ? net->name.c_str() : "", long(component), side ? "top" : "bottom");
        if (t.log)
            t.log->add_error(text);
        return 0;
    }
    if (!record)
        return 1;
    const bool repeat = t.first_kind() == 2;
    ListHead* layers = t.app->current_list;
    LayerRec* outer = side ? lyr_first_top(layers) : lyr_first_bottom(layers);
    LayerRec* far_layer = side ? lyr_first_bottom(layers) : lyr_first_top(layers);
    OdbEdaPin* package_pin = record->package ? record->package->pin_at(pin) : nullptr;
    bool surface = package_pin ? package_pin->type == 2 : true;
    if (!package_pin) {
        OdbEach<OdbEdaFeatureRef> refs(this->refs);
        while (OdbEdaFeatureRef* ref = refs.Next())
            if (ref->type == 2)
                surface = false;
    }
    OdbEach<OdbPtrNode> made(record->created);
    while (OdbPtrNode* node = made.Next()) {
        auto* placed = static_cast<Component*>(node->pointer);
        CompPin* cpin = placed ? pin_nth(cmp_pins(placed), pin) : nullptr;
        if (!cpin)
            continue;
        DbPoint at{cpin->x, cpin->y};
        sel_component_place_point(placed, &at);
        if (surface) {
            PadNode* found = nullptr;
            int dcode = -1;
            // The pad on the outer layer of the component's side; a design
            // whose outer layers are not each other's partners flashes a
            // bottom component's pins on the top (and the other way round):
            // a pad the toeprint names there makes the pin one on the far
            // face of its component, which flashes there.
            bool far_face = false, met = false;
            for (int pass = 0; pass < 2 && !met; ++pass) {
                LayerRec* layer = pass ? far_layer : outer;
                if (!layer || (pass && far_layer == outer))
                    break;
                OdbEach<OdbEdaFeatureRef> refs(this->refs);
                while (OdbEdaFeatureRef* ref = refs.Next()) {
                    OdbFeature* feature = feature_of(t.eda, ref);
                    if (!feature || !feature->IsPad())
                        continue;
                    auto* pad_feature = static_cast<OdbPadFeature*>(feature);
                    auto* first = static_cast<OdbPtrNode*>(pad_feature->created_pads.first());
                    auto* first_pad = first ? static_cast<PadNode*>(first->pointer) : nullptr;
                    if (!first_pad || pad_layer(first_pad) != layer)
                        continue;
                    dcode = pad_dcode(t.app, first_pad);
                    met = true;
                    far_face = pass == 1;
                    OdbEach<OdbPtrNode> pads(pad_feature->created_pads);
                    while (OdbPtrNode* pn = pads.Next()) {
                        auto* pad = static_cast<PadNode*>(pn->pointer);
                        if (odb_pad_holds(t.app, pad, at)) {
                            found = pad;
                            pn->pointer = nullptr;
                            break;
                        }
                    }
                    break;
                }
            }
            if (far_face)
                cpin->side = 1;
            const bool own = cpin->smt_dcode >= 0;
            PadNode* by_position = nullptr;
            if (!own) {
                if (!found) {
                    // only a pad whose shape holds the pin is its pad: the
                    // nearest one elsewhere is another object's
                    by_position = PadAt(t.app, outer, at.x, at.y);
                    if (!odb_pad_holds(t.app, by_position, at))
                        by_position = nullptr;
                    if (by_position)
                        dcode = pad_dcode(t.app, by_position);
                }
                PadNode* pad = found ? found : by_position;
                if (pad)
                    odb_move_pin_onto(placed, cpin, at, pad_location(pad));
            }
            pin_set_smt_dcode(cpin, own ? cpin->smt_dcode : dcode);
            cpin->kind = 1;
            if (!repeat) {
                PadNode* pad = found ? found : by_position;
                if (pad && pad_net(pad))
                    cpin->net = pad_net(pad);
            }
            if (found) {
                NetRec* pad_owner = pad_net(found);
                pad_delete(t.app, pad_owner ? net_pads(pad_owner) : design_pads(t.app), found, 1);
            }
        } else {
            // the pads lie on the board's layers; a bottom component's pins
            // flash on the paired ones, so its padstack is paired too
            Padstack* padstack = padstack_at(t, this, at.x, at.y, false);
            // The files keep positions to 0.0001 inch, so a pin placed from
            // the rounded component and package at an angle that is no
            // quarter turn may miss its pads' centre by more than that: the
            // subnet's pad whose shape holds the pin gives the centre then,
            // and the pin moves onto it (as a surface pin does).
            DbPoint centre{};
            if (!padstack && odb_subnet_pad_under(t, this, at, &centre)) {
                padstack = padstack_at(t, this, centre.x, centre.y, false);
                if (padstack)
                    odb_move_pin_onto(placed, cpin, at, centre);
            }
            Padstack* sided = padstack ? odb_padstack_for_side(t.app, placed, padstack) : nullptr;
            if (sided)
                pin_set_padstack(cpin, sided);
        }
        if (!repeat && net->design_net) {
            cpin->net = net->design_net;
            ref_list_add_node(t.app, net_pin_refs(net->design_net), placed, cpin);
        }
    }
    return 1;
}

int OdbSubnetVia::to_design(const OdbEdaTarget& t, OdbEdaNet* net)
{
    OdbPadFeature* pad = nullptr;
    OdbEach<OdbEdaFeatureRef> refs(this->refs);
    while (OdbEdaFeatureRef* ref = refs.Next()) {
        OdbFeature* feature = feature_of(t.eda, ref);
        if (feature && feature->IsPad()) {
            pad = static_cast<OdbPadFeature*>(feature);
            break;
        }
    }
    if (!pad)
        return 1;
    const DbPoint at = point_to_db(OdbPointD{pad->x, pad->y});
    Padstack* padstack = padstack_at(t, this, 0, 0, true);
    if (!padstack || !pst_name(padstack) || !*pst_name(padstack))
        return 1;
    int ok = 1;
    OdbEach<OdbPlacement> each(*t.placements);
    while (OdbPlacement* p = each.Next()) {
        const DbPoint placed = odb_eda_place(p, at);
        Via* via = nullptr;
        if (p->kind == 2)
            via = via_create(t.app, dsn_via_list(t.app), placed.x, placed.y, padstack, nullptr);
        else if (p->kind == 1 && net->design_net)
            via = via_create(t.app, net_vias(net->design_net), placed.x, placed.y, padstack, net->design_net);
        else
            continue;
        if (!via)
            ok = 0;
    }
    return ok;
}

// Traces and planes join their net through their features' own rules.
int OdbSubnetTrace::to_design(const OdbEdaTarget& t, OdbEdaNet* net)
{
    return odb_attach_features(t, this, net->design_net);
}

int OdbSubnetPlane::to_design(const OdbEdaTarget& t, OdbEdaNet* net)
{
    return odb_attach_features(t, this, net->design_net);
}

int OdbEdaNet::to_design(const OdbEdaTarget& t)
{
    if (is_none()) {
        // No net is made, but the toeprints still name each unconnected
        // pin's own pads (those of every layer, the mask's too): the pins
        // take their pad or padstack from them and stay without a net.
        design_net = nullptr;
        int ok = 1;
        OdbEach<OdbEdaSubnet> each(subnets);
        while (OdbEdaSubnet* subnet = each.Next())
            if (dynamic_cast<OdbSubnetToeprint*>(subnet) && !subnet->to_design(t, this))
                ok = 0;
        pad_purge_all(t.app);
        return ok;
    }
    char short_name[kOdbEdaNameCapacity + 8];
    std::snprintf(short_name, sizeof short_name, "%.*s", kOdbEdaNameCapacity - 1, name.c_str());
    unique_name(short_name, kOdbEdaNameCapacity, odb_net_taken, t.app, t.log);
    design_net = nullptr;
    if (t.first_kind() != 2) {
        design_net = net_create(t.app, net_list(t.app), short_name);
        if (!design_net)
            return 0;
    }
    int ok = 1;
    OdbEach<OdbEdaSubnet> each(subnets);
    while (OdbEdaSubnet* subnet = each.Next())
        if (!subnet->to_design(t, this))
            ok = 0;
    pad_purge_all(t.app);
    return ok;
}

int OdbEdaData::nets_to_design(const OdbEdaTarget& target)
{
    int ok = 1;
    // A feature reference names a layer of the layer table and a feature
    // of that layer's file: one that names none (the table's line lost, a
    // feature line lost) would drop its feature from the net unseen.
    for (OdbEdaNet* net : net_index) {
        OdbEach<OdbEdaSubnet> subnets(net->subnets);
        while (OdbEdaSubnet* subnet = subnets.Next()) {
            OdbEach<OdbEdaFeatureRef> refs(subnet->refs);
            while (OdbEdaFeatureRef* ref = refs.Next()) {
                const OdbEdaStepLayer* layer = layer_at(ref->layer);
                const bool in_table = ref->layer >= 0 && ref->layer < long(layer_table.names.size());
                const long count = layer && layer->features ? layer->features->FeatureCount() : 0;
                if (in_table && (count == 0 || (ref->feature >= 0 && ref->feature < count)))
                    continue;
                char text[kOdbNameMax + 120];
                std::snprintf(text, sizeof text,
                              "Net %s: the feature reference to feature %ld of layer %ld names no feature of the "
                              "layer table.",
                              net->name.c_str(), long(ref->feature), long(ref->layer));
                if (target.log)
                    target.log->add_error(text);
                return 0;
            }
        }
    }
    for (OdbEdaNet* net : net_index)
        if (!net->to_design(target))
            ok = 0;
    return ok;
}
