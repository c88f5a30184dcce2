// Connecting a new wire segment: the one other net it touches (drawn items
// of the layer, vias, component pins, pads), the merge the user chooses in
// MERGE_NET_DLG with vertices inserted where the two nets meet, and the free
// pads, vias and pins on the segment joining the wire's net.
#include "edit/add/add_wire.h"

#include <algorithm>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "display/display.h"
#include "edit/add/add_common.h"
#include "frame/dialogs.h"
#include "model/records.h"
#include "poly/poly.h"

namespace {

constexpr int kWireChoiceOwn = 1000;    // MERGE_NET_DLG: the wire's net keeps its name
constexpr int kWireChoiceOther = 1001;  // the other net's name is kept

// The segment under connection: its ends and its box.
struct WireSeg {
    DbPoint a, b;
    Box box;
};

WireSeg wire_seg_of(DbPoint a, DbPoint b)
{
    return WireSeg{a, b, Box{std::min(a.x, b.x), std::max(a.y, b.y), std::max(a.x, b.x), std::min(a.y, b.y)}};
}

bool wire_on_seg(const WireSeg& s, DbPoint p)
{
    return geo_point_on_segment(p.x, p.y, s.a.x, s.a.y, s.b.x, s.b.y) != 0;
}

// The defined flash of a padstack on the layer, -1 for none.
int wire_pst_flash(AppState* app, Padstack* padstack, LayerRec* layer)
{
    const int index = padstack ? pst_dcode_of_layer(padstack, layer) : -1;
    return index >= 0 && apt_table_entry_defined(app->apertures, index) ? index : -1;
}

// The defined pad of a placed pin on the layer (the component's side
// counted), -1 for none.
int wire_pin_flash(AppState* app, Component* component, CompPin* pin, LayerRec* layer)
{
    const int index = pin_dcode_on_layer_placed(app, component, pin, layer);
    return index >= 0 && apt_table_entry_defined(app->apertures, index) ? index : -1;
}

// Components whose pins connect: placed from an ordinary part footprint,
// not a shared definition.
bool wire_part_component(Component* component)
{
    return cmp_is_shared(component) == 0;
}

DbPoint wire_pin_at(Component* component, CompPin* pin)
{
    return cmp_place_point(component, pin_location(pin));
}

// Where a segment of another line meets the wire's segment: the crossing,
// or for a touch the nearest point of the other segment. False when apart.
bool wire_seg_meet(const WireSeg& s, DbPoint p, DbPoint q, DbPoint* at)
{
    DbPoint on_s{}, on_o{};
    if (geo_segment_segment_distance(s.a.x, s.a.y, s.b.x, s.b.y, p.x, p.y, q.x, q.y, &on_s, &on_o) >= 1)
        return false;
    DbPoint crossing{};
    *at = geo_segment_intersect(s.a.x, s.a.y, s.b.x, s.b.y, p.x, p.y, q.x, q.y, 1, &crossing) > 0 ? crossing : on_o;
    return true;
}

ArcGeom wire_arc_of(Item* item)
{
    DbPoint c{}, st{}, en{};
    std::int32_t r = 0;
    itm_arc_get(item, &c, &r, &st, &en);
    return ArcGeom{c.x, c.y, st.x, st.y, en.x, en.y};
}

// The points where the segment meets an arc, in the segment's direction of
// travel: none, one or two.
std::vector<DbPoint> wire_arc_meets(const WireSeg& s, Item* item)
{
    const ArcGeom arc = wire_arc_of(item);
    DbPoint first{}, second{};
    const int n = geo_segment_arc_intersect(s.a.x, s.a.y, s.b.x, s.b.y, &arc, &first, &second);
    std::vector<DbPoint> out;
    if (n >= 1)
        out.push_back(first);
    if (n >= 2)
        out.push_back(second);
    if (out.empty()) {
        // a tangent touch
        DbPoint on_s{}, on_arc{};
        if (geo_segment_arc_distance(s.a.x, s.a.y, s.b.x, s.b.y, &arc, &on_s, &on_arc) < 1)
            out.push_back(on_arc);
    }
    auto along = [&](DbPoint p) {
        const double dx = double(p.x) - s.a.x, dy = double(p.y) - s.a.y;
        return dx * dx + dy * dy;
    };
    std::sort(out.begin(), out.end(), [&](DbPoint l, DbPoint r) { return along(l) < along(r); });
    return out;
}

bool wire_touches_polygon(const WireSeg& s, Item* item)
{
    ListHead* outline = itm_vertices(item);
    if (!outline)
        return false;
    if (poly_point_inside(s.a.x, s.a.y, outline) || poly_point_inside(s.b.x, s.b.y, outline))
        return true;
    VertexNode* first = vtx_first(outline);
    for (VertexNode* v = first; v; v = vtx_next(v)) {
        VertexNode* w = vtx_next(v) ? vtx_next(v) : first;
        DbPoint on_s{}, on_o{};
        if (geo_segment_segment_distance(s.a.x, s.a.y, s.b.x, s.b.y, v->x, v->y, w->x, w->y, &on_s, &on_o) < 1)
            return true;
    }
    return false;
}

// 1 when a drawn item meets the segment: a line by any of its segments, an
// arc at one or two points, a polygon by touching it.
bool wire_item_meets(AppState* app, const WireSeg& s, Item* item)
{
    Box extents{};
    itm_extents(&extents, app, item);
    if (!geo_boxes_overlap(&extents, &s.box))
        return false;
    switch (itm_kind(item)) {
    case kItemLine: {
        for (VertexNode* v = vtx_first(itm_vertices(item)); v && vtx_next(v); v = vtx_next(v)) {
            DbPoint at{};
            if (wire_seg_meet(s, vtx_location(v), vtx_location(vtx_next(v)), &at))
                return true;
        }
        return false;
    }
    case kItemArc: return !wire_arc_meets(s, item).empty();
    case kItemPoly: return wire_touches_polygon(s, item);
    default: return false;
    }
}

// The search for the one other net.
struct WireFind {
    AppState* app;
    LayerRec* layer;
    NetRec* own;
    NetRec* found = nullptr;
    int refused = 0;  // 1 after a message: the segment is rejected
};

// A net met: the first is kept, a second different one refuses the segment.
bool wire_found(WireFind& f, NetRec* net)
{
    if (!net || net == f.own || net == f.found)
        return true;
    if (f.found) {
        wire_warn(f.app, "Cannot merge with multiple nets!");
        f.refused = 1;
        return false;
    }
    f.found = net;
    return true;
}

// A padstack of another net without a pad on the layer: shown, refused.
void wire_refuse_padstack(WireFind& f, NetRec* net)
{
    wire_highlight(f.app, net, 1);
    wire_warn(f.app, "Must have pad on layer to connect to padstack!");
    wire_highlight(f.app, net, 0);
    f.refused = 1;
}

// The drawn items of the other nets on the layer. Walked through the nets'
// own lists: some makers index net items without their owner.
void wire_find_items(WireFind& f, const WireSeg& s)
{
    for (NetRec* net = net_first(f.app); net && !f.refused; net = net_next(net)) {
        if (net == f.own || net == f.found)
            continue;
        for (Item* item = itm_first(net->items); item; item = itm_next(item)) {
            if (itm_on_layer(item, f.layer) && wire_item_meets(f.app, s, item)) {
                wire_found(f, net);
                break;
            }
        }
    }
}

void wire_find_vias(WireFind& f, const WireSeg& s)
{
    for (NetRec* net = net_first(f.app); net && !f.refused; net = net_next(net)) {
        if (net == f.own)
            continue;
        for (auto* v = static_cast<Via*>(net->vias ? net->vias->first : nullptr); v && !f.refused; v = v->next) {
            if (!wire_on_seg(s, DbPoint{v->x, v->y}))
                continue;
            if (wire_pst_flash(f.app, v->padstack, f.layer) < 0)
                wire_refuse_padstack(f, net);
            else
                wire_found(f, net);
        }
    }
}

void wire_find_pins(WireFind& f, const WireSeg& s)
{
    for (Component* c = cmp_first(f.app); c && !f.refused; c = cmp_next(c)) {
        if (!wire_part_component(c))
            continue;
        ListHead* pins = cmp_pins(c);
        for (auto* pin = static_cast<CompPin*>(pins ? pins->first : nullptr); pin && !f.refused; pin = pin->next) {
            NetRec* net = pin_net(pin);
            if (!net || net == f.own)
                continue;
            const DbPoint at = wire_pin_at(c, pin);
            if ((at.x == s.a.x && at.y == s.a.y) || !wire_on_seg(s, at))
                continue;
            if (wire_pin_flash(f.app, c, pin, f.layer) < 0) {
                // a surface pin on the other side does not connect here
                if (pin_kind(pin) == 2)
                    wire_refuse_padstack(f, net);
                continue;
            }
            wire_found(f, net);
        }
    }
}

void wire_find_pads(WireFind& f, const WireSeg& s)
{
    for (RefNode* n = pad_ref_first(f.layer->pad_refs); n && !f.refused; n = pad_ref_next(n)) {
        auto* pad = static_cast<PadNode*>(ref_node_rec(n));
        if (pad && pad->net && pad->net != f.own && wire_on_seg(s, DbPoint{pad->x, pad->y}))
            wire_found(f, pad->net);
    }
}

// ---- merging -------------------------------------------------------------------------------

// Where the wire meets the other net's lines: the crossing goes into the
// wire and, after the crossed segment's first vertex, into the crossed line.
void wire_insert_line_crossings(AppState* app, const WireSeg& s, NetRec* other, LayerRec* layer)
{
    for (Item* item = itm_first(other->items); item; item = itm_next(item)) {
        if (itm_kind(item) != kItemLine || !itm_on_layer(item, layer))
            continue;
        Box extents{};
        itm_extents(&extents, app, item);
        if (!geo_boxes_overlap(&extents, &s.box))
            continue;
        ListHead* list = itm_vertices(item);
        std::vector<std::pair<VertexNode*, DbPoint>> crossings;
        for (VertexNode* v = vtx_first(list); v && vtx_next(v); v = vtx_next(v)) {
            DbPoint at{};
            if (wire_seg_meet(s, vtx_location(v), vtx_location(vtx_next(v)), &at))
                crossings.emplace_back(v, at);
        }
        for (const auto& [v, at] : crossings) {
            wire_insert_on_segment(app, at);
            vtx_insert_after(list, v, at.x, at.y, 0);
        }
        if (!crossings.empty())
            wire_refresh_box(item);
    }
}

void wire_insert_meeting_points(AppState* app, const WireSeg& s, NetRec* other, LayerRec* layer)
{
    wire_insert_line_crossings(app, s, other, layer);
    for (Item* item = itm_first(other->items); item; item = itm_next(item)) {
        if (itm_kind(item) != kItemArc || !itm_on_layer(item, layer))
            continue;
        Box extents{};
        itm_extents(&extents, app, item);
        if (geo_boxes_overlap(&extents, &s.box))
            for (DbPoint p : wire_arc_meets(s, item))
                wire_insert_on_segment(app, p);
    }
    for (auto* v = static_cast<Via*>(other->vias ? other->vias->first : nullptr); v; v = v->next)
        if (wire_pst_flash(app, v->padstack, layer) >= 0 && wire_on_seg(s, DbPoint{v->x, v->y}))
            wire_insert_on_segment(app, DbPoint{v->x, v->y});
    for (auto* r = static_cast<PinRefNode*>(other->pin_refs ? other->pin_refs->first : nullptr); r; r = r->next) {
        if (!r->pin || !r->component || wire_pin_flash(app, r->component, r->pin, layer) < 0)
            continue;
        const DbPoint at = wire_pin_at(r->component, r->pin);
        if (wire_on_seg(s, at))
            wire_insert_on_segment(app, at);
    }
    for (PadNode* pad = pad_first(other->pads); pad; pad = pad_next(pad))
        if (pad_on_layer(pad, layer) && wire_on_seg(s, DbPoint{pad->x, pad->y}))
            wire_insert_on_segment(app, DbPoint{pad->x, pad->y});
}

// The free pads, vias and pins on the segment join the net; the number that
// joined.
int wire_gather_free(AppState* app, const WireSeg& s, NetRec* net, LayerRec* layer)
{
    int joined = 0;
    // the pads of the editor's own list (a footprint's pads never move)
    ListHead* free_pads = design_pads(app);
    std::vector<PadNode*> pads;
    for (PadNode* pad = pad_first(free_pads); pad; pad = pad_next(pad))
        if (!pad->net && pad_on_layer(pad, layer) && wire_on_seg(s, DbPoint{pad->x, pad->y}))
            pads.push_back(pad);
    for (PadNode* pad : pads) {
        pad_move_to_list(pad, free_pads, net->pads);
        pad->net = net;
        wire_insert_on_segment(app, DbPoint{pad->x, pad->y});
        ++joined;
    }
    ListHead* free_vias = dsn_via_list(app);
    for (auto* v = static_cast<Via*>(free_vias ? free_vias->first : nullptr); v;) {
        Via* next = v->next;
        if (wire_pst_flash(app, v->padstack, layer) >= 0 && wire_on_seg(s, DbPoint{v->x, v->y})) {
            wire_insert_on_segment(app, DbPoint{v->x, v->y});
            via_move_to_list(v, free_vias, net->vias);
            via_set(v, v->x, v->y, v->padstack, net);
            ++joined;
        }
        v = next;
    }
    for (Component* c = cmp_first(app); c; c = cmp_next(c)) {
        if (!wire_part_component(c))
            continue;
        ListHead* pins = cmp_pins(c);
        for (auto* pin = static_cast<CompPin*>(pins ? pins->first : nullptr); pin; pin = pin->next) {
            if (pin_net(pin) || wire_pin_flash(app, c, pin, layer) < 0)
                continue;
            const DbPoint at = wire_pin_at(c, pin);
            if ((at.x == s.a.x && at.y == s.a.y) || !wire_on_seg(s, at))
                continue;
            wire_insert_on_segment(app, at);
            ref_list_add_node(app, net->pin_refs, c, pin);
            pin_set_net(pin, net);
            ++joined;
        }
    }
    return joined;
}

}  // namespace

int wire_connect_segment(AppState* app, LayerRec* layer)
{
    WireState& w = wire_state();
    ListHead* list = w.line ? itm_vertices(w.line) : nullptr;
    VertexNode* last = vtx_last(list);
    VertexNode* prev = last ? vtx_prev(last) : nullptr;
    if (!prev || !layer)
        return kWireUnchanged;
    const WireSeg s = wire_seg_of(vtx_location(prev), vtx_location(last));

    WireFind f{app, layer, w.net};
    wire_find_items(f, s);
    if (!f.refused)
        wire_find_vias(f, s);
    if (!f.refused)
        wire_find_pins(f, s);
    if (!f.refused)
        wire_find_pads(f, s);
    if (f.refused)
        return kWireRejected;

    bool changed = false;
    int choice = kWireChoiceOwn;
    if (f.found) {
        // while a macro plays the question counts as answered with the
        // pre-selected choice
        choice = add_macro_playing(app) ? kWireChoiceOwn : ui_merge_nets_ask(app, w.net, f.found);
        if (choice != kWireChoiceOwn && choice != kWireChoiceOther)
            return kWireRejected;
    }
    // points met on the segment go in between its two vertices, in order of
    // travel
    w.seg_first = prev;
    if (f.found) {
        wire_insert_meeting_points(app, s, f.found, layer);
        wire_highlight(app, f.found, 0);
        if (choice == kWireChoiceOwn) {
            net_merge(app, f.found, w.net);
        } else {
            net_merge(app, w.net, f.found);
            w.net = f.found;
        }
        changed = true;
    }
    if (w.net && wire_gather_free(app, s, w.net, layer) > 0)
        changed = true;
    w.seg_first = nullptr;
    if (changed)
        wire_refresh_box(w.line);
    return changed ? kWireChanged : kWireUnchanged;
}
