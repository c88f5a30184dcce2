// CADIF export: the design objects. The signal list, one NET form per routed
// net (pins, vias, junctions, unrouted connections and routes from the net
// route graph), vias and free pads as components of hole parts, the placed
// components with their name attributes, and every other drawn item as a
// free copper, annotation, hatch, plane or text object.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "design/footprint.h"
#include "display/text/text_style.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "pads/cadif_export.h"
#include "pads/route_graph.h"
#include "poly/poly.h"
#include "tools/tools.h"
#include "model/angle_norm.h"

namespace {

// Layer type that cadif_write_signals looks for; a net with a subtype 2 polygon on such a layer is
// marked as a power signal.
constexpr int kObjTypeNegPlane = 2;
// Used only when a route arc has to be flattened to points; the call converts it to radians.
constexpr double kArcStepDegrees = 5.0;
constexpr int kFwDcode = 2, kFwLineAngle = 9, kFwStep = 15;  // fill-settings words

// Decides between COPPER with an NCU id and ANNOFIG with an AF id: a line on a type 7 layer, for
// example, becomes an annotation and carries no signal.
bool cadif_electrical_type(int type) { return type == 0 || type == 1 || type == 2 || type == 3 || type == 14; }

// Texts on these layer types become component attributes; cadif_attributes passes over texts on
// other layers.
bool cadif_name_layer(int type) { return type == 7 || type == 8 || type == 16 || type == 17; }

// Writes one PT per vertex, with the export origin subtracted before the unit conversion. The
// vertex count ends the walk, not a null link. A null or empty list writes nothing and counts as
// success; 1 means a write failed. No closing point is added, so a path is closed only if the list
// itself repeats its first vertex.
int cadif_points(std::FILE* f, ListHead* list, int indent)
{
    const int n = list ? vtx_count(list) : 0;
    const VertexNode* v = n ? vtx_first(list) : nullptr;
    for (int i = 0; i < n; ++i, v = vtx_next(v))
        if (cadif_open(f, "PT", indent) || cadif_int(f, cadif_unit(v->x - g_cadif.origin_x)) ||
            cadif_int(f, cadif_unit(v->y - g_cadif.origin_y)) || cadif_close(f))
            return 1;
    return 0;
}

// Same origin shift as cadif_points, for single points that are not in a vertex list. The helpers
// return nonzero on failure, so the || chain stops at the first one that fails.
int cadif_line_point(std::FILE* f, int indent, std::int32_t x, std::int32_t y)
{
    return cadif_open(f, "PT", indent) || cadif_int(f, cadif_unit(x - g_cadif.origin_x)) ||
           cadif_int(f, cadif_unit(y - g_cadif.origin_y)) || cadif_close(f);
}

int cadif_width(std::FILE* f, Item* item, ApertureTable* table)
{
    return cadif_form_int(f, "WIDTH", -1, cadif_unit(cad_item_width(item, table)));
}

// The start point comes first, then an ARC form holding the sweep and the end point. The centre is
// not written; it only serves to compute the sweep.
int cadif_arc_shape(std::FILE* f, int indent, DbPoint centre, DbPoint start, DbPoint end)
{
    return cadif_open(f, "OPENSHAPE", indent) ||
           cadif_point_db(f, start.x - g_cadif.origin_x, start.y - g_cadif.origin_y) ||
           cadif_open_inline(f, "ARC") ||
           cadif_real(f, cadif_sweep(centre.x, centre.y, start.x, start.y, end.x, end.y)) ||
           cadif_point_db(f, end.x - g_cadif.origin_x, end.y - g_cadif.origin_y) || cadif_close(f) ||
           cadif_close(f);
}

int cadif_polygon(std::FILE* f, int indent, ListHead* outline)
{
    return cadif_open(f, "POLYGON", indent) || cadif_points(f, outline, indent + 2) || cadif_close(f);
}

// Used for free text on any exported layer and for text figures. The style number falls back to 0
// when the item has no style record, and the position is the anchor worked out from the text's
// extents, not the item's own point.
int cadif_copper_text(AppState* app, Item* item, int indent, std::FILE* f)
{
    DbPoint p1{}, p2{};
    TextStyle style{};
    char text[1024];
    itm_text_copy_out(app, item, text, sizeof text, &p1, &p2, &style);
    CadStyleName* s = cadif_text_style(app, item);
    const DbPoint at = cadif_text_anchor(app, item, text, style, p1, p2);
    return cadif_open(f, "COPPERTEXT", indent) || cadif_id(f, "TS", s ? s->writer_number : 0) ||
           cadif_form_quoted(f, "STRING", indent + 2, text) ||
           cadif_form_id(f, "LAYERREF", indent + 2, "L", cadif_layer_number(item->layer)) ||
           cadif_position(f, indent + 2, at.x, at.y) || cadif_close(f);
}

// A signal of 0 means no net: nothing is written and the result is 0, so the caller's chain goes
// on. Nets with fewer than two pins use this for their loose copper.
int cadif_signal_ref(std::FILE* f, int indent, int signal)
{
    return signal > 0 ? cadif_form_id(f, "SIGNALREF", indent, "S", signal) : 0;
}

// ---- nets ----

struct CadifNet {
    AppState* app;
    std::FILE* f;
    // The net's place in the net list, from 1; it has to match the S number written by
    // cadif_write_signals.
    int signal;
    // Both lists are filled by cadif_graph and freed by cadif_write_nets, also when the graph or
    // the writing fails.
    RouteNode* nodes;
    RouteEdge* edges;
    std::int32_t pins, vias, junctions;
    std::vector<int> numbers;  // per node in list order
};

// Walks the node list to find the index into numbers, so numbers must already be filled for the
// current list. A node that is not in the list gives 0.
int cadif_node_number(const CadifNet& n, const RouteNode* node)
{
    int i = 0;
    for (const RouteNode* p = n.nodes; p; p = p->next, ++i)
        if (p == node)
            return n.numbers[std::size_t(i)];
    return 0;
}

// The pin's position among the part's pins and then its footprint's
// mechanical pins, from 1; 0 when it is neither.
int cadif_pin_position(Component* component, CompPin* pin)
{
    // The positions are worked out once per component and kept in g_cadif; made is true only on
    // the first request. Pins added to the component after that would not be found.
    auto [at, made] = g_cadif.pin_positions.try_emplace(component);
    std::unordered_map<const CompPin*, int>& positions = at->second;
    if (made) {
        // One counter runs through both lists: two part pins and one mechanical pin get 1, 2 and
        // 3. It advances even when emplace finds the pin already there, so later pins keep their
        // list position.
        int i = 0;
        ListHead* pins = cmp_pins(component);
        for (CompPin* p = pins ? static_cast<CompPin*>(pins->first) : nullptr; p; p = p->next)
            positions.emplace(p, ++i);  // the first place of a pin stays
        FootprintDef* fp = cmp_footprint(component);
        for (CompPin* p = fp && fp->mech_pins ? static_cast<CompPin*>(fp->mech_pins->first) : nullptr; p;
             p = p->next)
            positions.emplace(p, ++i);
    }
    const auto found = positions.find(pin);
    return found == positions.end() ? 0 : found->second;
}

// Pins are named by component number and pin position, vias and junctions by their number within
// this net, so cadif_routed_net must number the nodes first. A negative indent selects the inline
// form for pins.
int cadif_node_ref(const CadifNet& n, const RouteNode* node, int indent)
{
    std::FILE* f = n.f;
    if (node->kind == kRouteKindPin) {
        auto* ref = static_cast<PinRefNode*>(node->ref);
        CadComponentRecord* record = ref ? cad_export_component_record(ref->component, nullptr) : nullptr;
        return (indent >= 0 ? cadif_open(f, "COMPPINREF", indent) : cadif_open_inline(f, "COMPPINREF")) ||
               cadif_id(f, "T", ref ? cadif_pin_position(ref->component, ref->pin) : 0) ||
               cadif_form_id(f, "COMPREF", -1, "C", record ? record->number : 0) || cadif_close(f);
    }
    if (node->kind == kRouteKindVia)
        return cadif_form_id(f, "VIAREF", indent, "V", cadif_node_number(n, node));
    return cadif_form_id(f, "JUNCPTREF", indent, "JP", cadif_node_number(n, node));
}

// Counts how often the edge changes along the link list, so an edge linked twice in a row, as when
// both its ends meet here, counts once. Links e1, e1 give 1 and e1, e1, e2 give 2.
int cadif_connections(const RouteNode* node)
{
    int count = 0;
    const RouteEdge* previous = nullptr;
    for (const RouteLink* l = node->links; l; l = l->next) {
        if (l->edge != previous)
            ++count;
        previous = l->edge;
    }
    // Callers only tell apart none, one and several, so the count is capped at 2.
    return count > 2 ? 2 : count;
}

// Both nodes must belong to the net being written, since via and junction references hold only
// numbers local to it.
int cadif_connection(const CadifNet& n, const RouteNode* a, const RouteNode* b)
{
    const int B = kCadifNetIndent;
    return cadif_open(n.f, "CONNECTION", B + 2) || cadif_open(n.f, "JOINS", B + 4) || cadif_node_ref(n, a, B + 6) ||
           cadif_node_ref(n, b, B + 6) || cadif_close(n.f) || cadif_close(n.f);
}

// The padstack record of a via, entered in the hole list when new.
CadPadstackRecord* cadif_via_record(Via* via)
{
    // Null when the via gets no record; callers turn that into status 2.
    std::int32_t unused = 0;
    CadViaRecord* v = cad_via_record(via, &unused);
    if (!v || !v->record)
        return nullptr;
    // Records are compared by pointer, so vias that share a pad stack record enter it in
    // hole_records once, in order of first use.
    bool known = false;
    for (CadPadstackRecord* r : g_cadif.hole_records)
        known = known || r == v->record;
    if (!known)
        g_cadif.hole_records.push_back(v->record);
    return v->record;
}

int cadif_via_node(CadifNet& n, RouteNode* node, int number)
{
    const int B = kCadifNetIndent;
    std::FILE* f = n.f;
    auto* via = static_cast<Via*>(node->ref);
    CadPadstackRecord* record = via ? cadif_via_record(via) : nullptr;
    if (!record)
        return 2;  // the pad stacks were checked before the graph was built
    // Without a usable layer set the via runs through the whole board, from top to bottom.
    long from = cadif_layer_number(g_cadif.top), to = cadif_layer_number(g_cadif.bottom);
    // Takes the first and last members that have a layer, so the set's order gives the direction
    // of the range. The narrower range replaces the default only when both ends have an export
    // number; otherwise the full span stays, never a mix of the two.
    if (LayerSet* set = record->layer_set) {
        LayerRec* first = nullptr;
        LayerRec* last = nullptr;
        for (LayerSetMember* m = set->first; m; m = m->next)
            if (m->layer) {
                first = first ? first : m->layer;
                last = m->layer;
            }
        if (cadif_layer_number(first) >= 0 && cadif_layer_number(last) >= 0) {
            from = cadif_layer_number(first);
            to = cadif_layer_number(last);
        }
    }
    // DROPVIA marks a via with fewer than two distinct route edges. The && term gives 0 when the
    // mark isn't needed, so the chain goes on to the closing form.
    return cadif_open(f, "VIA", B + 2) || cadif_id(f, "V", number) || cadif_position(f, B + 4, node->x, node->y) ||
           cadif_form_id(f, "PADCODEREF", B + 4, "PC", record->number) || cadif_open(f, "LAYERRANGE", B + 4) ||
           cadif_id(f, "L", from) || cadif_id(f, "L", to) || cadif_close(f) ||
           (cadif_connections(node) < 2 && cadif_form(f, "DROPVIA", B + 4)) || cadif_close(f);
}

// True when the drawn copper ends away from the centre of its pin or via, for example a pin at
// (1000, 1000) and a route end at (1010, 1000). Junctions never need the extra point.
bool cadif_needs_point(const RouteNode* node, DbPoint p)
{
    return node && (node->kind == kRouteKindPin || node->kind == kRouteKindVia) && (node->x != p.x || node->y != p.y);
}

int cadif_route_path(CadifNet& n, RouteEdge* e)
{
    const int B = kCadifNetIndent;
    std::FILE* f = n.f;
    // Edge kinds from 3 up are handled as arcs with a centre; the lower kinds are spans of a
    // vertex list.
    const bool arc = e->kind >= 3;
    const DbPoint start = route_edge_point(e, 0), end = route_edge_point(e, 1);
    // Tested at each end separately, so a route may gain a point at one end, at both or at
    // neither.
    const bool extra_start = cadif_needs_point(e->end_a, start), extra_end = cadif_needs_point(e->end_b, end);
    if (cadif_open(f, "PATHFIGURE", B + 4))
        return 1;
    int status = 0;
    // A true arc is written only if both ends already meet their nodes. An OPENSHAPE has no room
    // for the straight piece to a node centre, so otherwise the arc is turned into points inside a
    // PATH.
    if (arc && !extra_start && !extra_end) {
        status = cadif_arc_shape(f, B + 6, e->centre, e->start, e->end);
    } else {
        // The extra point goes before the route's own points, so the path starts exactly at the
        // node centre.
        status = cadif_open(f, "PATH", B + 6) || (extra_start && cadif_line_point(f, B + 8, e->end_a->x, e->end_a->y));
        if (!status && arc) {
            ListHead* points = sel_arc_to_points(e->start.x, e->start.y, e->end.x, e->end.y, e->centre.x,
                                                 e->centre.y, kArcStepDegrees * M_PI / 180.0, 0, nullptr, 0);
            // A failed or empty conversion is replaced with a new list, so the writing and the
            // freeing below have a list to work on. The path then holds only the extra end points.
            if (!points)
                points = vtx_list_new();
            status = cadif_points(f, points, B + 8);
            // Freed before status is looked at, so the points are released after a write failure
            // too.
            vtx_list_free(points, 1);
        } else if (!status) {
            // The edge covers only first to last, both included. The test for last comes before
            // the step, so the walk does not run on into vertices outside this edge.
            for (VertexNode* v = e->first; v && !status; v = v == e->last ? nullptr : vtx_next(v))
                status = cadif_line_point(f, B + 8, v->x, v->y);
        }
        status = status || (extra_end && cadif_line_point(f, B + 8, e->end_b->x, e->end_b->y)) || cadif_close(f);
    }
    // One width applies to the whole route; the closing form belongs to PATHFIGURE.
    return status || cadif_form_int(f, "WIDTH", -1, cadif_unit(e->width)) || cadif_close(f);
}

// Expects a finished graph in n. The order matters: nodes are numbered first, because the pin
// joins, via and junction definitions, connections and routes that follow use those numbers.
int cadif_routed_net(CadifNet& n, NetRec* net)
{
    const int B = kCadifNetIndent;
    std::FILE* f = n.f;
    int status = cadif_open(f, "NET", B) || cadif_id(f, "N", n.signal) ||
                 cadif_form_id(f, "SIGNALREF", -1, "S", n.signal);
    (void)net;
    // numbers from 1, separately for pins, vias and junctions, in node order
    n.numbers.clear();
    // Nodes in the order pin, via, pin, junction, via get 1, 1, 2, 1, 2. The same number may occur
    // in all three groups; the prefix of the reference keeps them apart.
    int pins = 0, vias = 0, junctions = 0;
    for (RouteNode* p = n.nodes; p; p = p->next)
        n.numbers.push_back(p->kind == kRouteKindPin ? ++pins : p->kind == kRouteKindVia ? ++vias : ++junctions);
    // Pins have no definition of their own in the net, so they are listed here as references. A
    // net whose graph holds no pin nodes leaves the form out.
    if (!status && pins) {
        status = cadif_open(f, "NETJOINS", B + 2);
        for (RouteNode* p = n.nodes; p && !status; p = p->next)
            if (p->kind == kRouteKindPin)
                status = cadif_node_ref(n, p, B + 4);
        status = status || cadif_close(f);
    }
    // Steps together with p through the list, so i is the node's index in numbers; the list must
    // not change between numbering and this loop.
    std::size_t i = 0;
    for (RouteNode* p = n.nodes; p && !status; p = p->next, ++i) {
        if (p->kind == kRouteKindVia)
            status = cadif_via_node(n, p, n.numbers[i]);
        else if (p->kind != kRouteKindPin)
            status = cadif_open(f, "JUNCPT", B + 2) || cadif_id(f, "JP", n.numbers[i]) ||
                     cadif_position(f, B + 4, p->x, p->y) || cadif_close(f);
    }
    // unrouted connections of the vias
    RouteNode* p1 = nullptr;
    // The first two pins in node order serve as anchors for the vias that routes leave open.
    // Either stays null when the graph has fewer pins.
    RouteNode* p2 = nullptr;
    for (RouteNode* p = n.nodes; p; p = p->next)
        if (p->kind == kRouteKindPin) {
            if (!p1)
                p1 = p;
            else if (!p2)
                p2 = p;
        }
    // The last via seen without any edge. Such vias are strung in a chain, so each new one is
    // joined to the one before it.
    RouteNode* last_loose = nullptr;
    for (RouteNode* p = n.nodes; p && !status; p = p->next) {
        if (p->kind != kRouteKindVia)
            continue;
        // A via with one edge is tied to the first pin and stays out of the chain; a via with two
        // or more edges needs no connection.
        const int connections = cadif_connections(p);
        if (connections == 1 && p1) {
            status = cadif_connection(n, p1, p);
        } else if (connections == 0) {
            // With pins P1, P2 and loose vias V1, V2 this writes P1 to V1 and V2 to V1; the step
            // after the loop adds V2 to P2. Without a first pin the first loose via only starts
            // the chain.
            if (!last_loose && p1)
                status = cadif_connection(n, p1, p);
            else if (last_loose)
                status = cadif_connection(n, p, last_loose);
            last_loose = p;
        }
    }
    // Closes the chain on the second pin; with only one pin the last via stays at the end of it.
    if (!status && last_loose && p2)
        status = cadif_connection(n, last_loose, p2);
    // Edges lacking a node at either end are skipped, since JOINS needs two references.
    for (RouteEdge* e = n.edges; e && !status; e = e->next) {
        if (!e->end_a || !e->end_b)
            continue;
        status = cadif_open(f, "ROUTE", B + 2) || cadif_open(f, "JOINS", B + 4) || cadif_node_ref(n, e->end_a, B + 6) ||
                 cadif_node_ref(n, e->end_b, B + 6) || cadif_close(f) ||
                 cadif_form_id(f, "LAYERREF", B + 4, "L", e->layer) || cadif_route_path(n, e) || cadif_close(f);
    }
    return status || cadif_close(f);
}

// Builds the nodes and edges, gives open edge ends a node, then links edges to nodes. The lists in
// n are passed by address, so whatever was built before a failure is still there for the caller to
// free.
int cadif_graph(CadifNet& n)
{
    std::int32_t total = 0, pins = 0;
    if (int status = route_graph_build(n.app, &total, &pins, &n.edges, &n.nodes))
        return status;
    if (int status = route_graph_attach(n.app, &n.edges, &n.nodes))
        return status;
    for (RouteEdge* e = n.edges; e; e = e->next) {
        // Only these edge kinds have their ends completed here; edges of other kinds stay as they
        // came from the build and attach steps.
        if (e->kind != 1 && e->kind != 2 && e->kind != 4 && e->kind != 5)
            continue;
        for (int end = 0; end < 2; ++end) {
            // A reference to the edge's own pointer, so the assignment below fills in the edge
            // itself. Ends that were already attached keep their node.
            RouteNode*& at = end == 0 ? e->end_a : e->end_b;
            if (at)
                continue;
            const DbPoint p = route_edge_point(e, end);
            at = route_end_node(p.x, p.y, &n.nodes);
            if (!at)
                return 2;
        }
        route_edge_kind(e);
    }
    // Linking comes after the ends are known, because cadif_connections later relies on the links
    // to count a via's edges.
    if (int status = route_link_all(n.edges))
        return status;
    // Done after linking and before cadif_routed_net numbers the nodes, so a junction dropped here
    // leaves no gap in the numbers.
    route_drop_lone_junctions(&n.nodes);
    return 0;
}

// 1 after the message naming the via without pad stack
int cadif_no_padstack(AppState* app, Via* via)
{
    char text[256];
    str_format(text, sizeof text, "The via at %s has no pad stack.", unit_format_xy_cur(app, via->x, via->y));
    msg_show(text, kSeverityError, 0);
    return 1;
}

// ---- hole components ----

int cadif_hole_component(AppState* app, const char* name_prefix, const char* id_prefix, CadPadstackRecord* record,
                         std::int32_t x, std::int32_t y, const Box& box, int indent, std::FILE* f)
{
    (void)app;
    char name[32];
    cad_unique_name(name, sizeof name, name_prefix, &g_cadif.hole_counter);
    // Read after cad_unique_name, which gets the counter by address, so the id follows the counter
    // as the naming left it.
    const long c = g_cadif.hole_counter;
    // Hole records are grouped 32 to a part: records 1 to 32 belong to part 1 and record 33 to
    // part 2. The PACKALTREF still uses the record's own number.
    const long group = (record->number - 1) / 32 + 1;
    // A hole has exactly one pin, so the T number and the ID are both fixed at 1.
    return cadif_open(f, "COMPONENT", indent) || cadif_id(f, id_prefix, c) ||
           cadif_form_quoted(f, "NAME", indent + 2, name) || cadif_open(f, "COMPDEFN", indent + 2) ||
           cadif_form_id(f, "PARTREF", -1, "HP", group) || cadif_form_id(f, "PACKALTREF", -1, "MTG", record->number) ||
           cadif_close(f) || cadif_open(f, "LOCATION", indent + 2) || cadif_position(f, -1, x, y) || cadif_close(f) ||
           cadif_box(f, indent + 2, box) || cadif_open(f, "COMPPIN", indent + 2) || cadif_id(f, "T", 1) ||
           cadif_form_small(f, "ID", -1, 1) || cadif_close(f) || cadif_close(f);
}

}  // namespace

// Counterclockwise angle from start to end in degrees. The difference of the two atan2 results may
// be negative: a start at 90 and an end at 0 give -90, which a full turn makes 270. The small
// tolerance keeps rounding noise just below zero from turning into almost a full circle, and what
// is still negative becomes 0.
double cadif_sweep(double cx, double cy, double sx, double sy, double ex, double ey)
{
    const double a = std::atan2(sy - cy, sx - cx), b = std::atan2(ey - cy, ex - cx);
    double s = (b - a) * 180.0 / M_PI;
    s = angle_raise(s, 360.0, -0.000001);
    s = angle_lower(s, 360.0, 360.0 - 0.000001);
    return s < 0 ? 0 : s;
}

// Finds the text's origin corner from its extents box, as the box edges that meet there depend on
// the quadrant of the angle. Unmirrored text with a box from (0, 0) to (100, 20) at 0 degrees is
// anchored at (0, 0); at 90 degrees, with a box from (0, 0) to (20, 100), it is anchored at (20,
// 0).
DbPoint cadif_text_anchor(AppState*, Item*, const char* text, const TextStyle& style, DbPoint p1, DbPoint p2)
{
    // txt_extents takes a pointer it may write through, so it works on a copy and the caller's
    // style stays as it was.
    TextStyle copy = style;
    Box box{};
    txt_extents(&box, text, &copy, p1.x, p1.y, p2.x, p2.y);
    double a = style.angle;
    // Negative angles are brought up by whole turns first, as the quadrant tests below start from
    // zero.
    a = angle_raise(a, 360.0, -0.000001);
    const double h = double(box.maxy) - box.miny;
    const double r = a * M_PI / 180.0;
    // Offsets along the box edge, rounded to whole database units. Their sign follows the
    // quadrant: the cosine is negative between 90 and 180, so miny - hc() moves up, and the sine
    // is negative between 180 and 270, so maxx + hs() moves left.
    auto hs = [&] { return std::lround(h * std::sin(r)); };
    auto hc = [&] { return std::lround(h * std::cos(r)); };
    const bool mirrored = (style.flags & kStyleMirror) != 0;
    long x = 0, y = 0;
    if (a < 90) {
        x = mirrored ? box.maxx - hs() : box.minx + hs();
        y = box.miny;
    } else if (a < 180) {
        x = mirrored ? box.minx : box.maxx;
        y = box.miny - hc();
    } else if (a < 270) {
        x = mirrored ? box.minx - hs() : box.maxx + hs();
        y = box.maxy;
    } else {
        x = mirrored ? box.maxx : box.minx;
        y = box.maxy - hc();
    }
    return DbPoint{std::int32_t(x), std::int32_t(y)};
}

// Writes only the shape; layer, id and signal come from the caller. Returns 0 without output for a
// polygon subtype other than 0 and for text when app is null, and 1 for an unknown item kind.
int cadif_write_figure(AppState* app, Item* item, int indent, std::FILE* f)
{
    ApertureTable* table = app ? app->apertures : nullptr;
    switch (itm_kind(item)) {
    case kItemLine:
        return cadif_open(f, "PATHFIGURE", indent) || cadif_open(f, "PATH", indent + 2) ||
               cadif_points(f, itm_vertices(item), indent + 4) || cadif_close(f) || cadif_width(f, item, table) ||
               cadif_close(f);
    case kItemRect: {
        DbPoint lo{}, hi{};
        itm_rect_corners(item, &lo, &hi);
        // Five points for four corners: the lower left one is repeated to close the outline.
        return cadif_open(f, "PATHFIGURE", indent) || cadif_open(f, "PATH", indent + 2) ||
               cadif_line_point(f, indent + 4, lo.x, lo.y) || cadif_line_point(f, indent + 4, lo.x, hi.y) ||
               cadif_line_point(f, indent + 4, hi.x, hi.y) || cadif_line_point(f, indent + 4, hi.x, lo.y) ||
               cadif_line_point(f, indent + 4, lo.x, lo.y) || cadif_close(f) || cadif_width(f, item, table) ||
               cadif_close(f);
    }
    case kItemCircle: {
        DbPoint c{};
        std::int32_t r = 0;
        itm_circle_get(item, &c, &r);
        // The radius is a length and is not shifted by the origin; only the centre is.
        return cadif_open(f, "PATHFIGURE", indent) || cadif_open(f, "CIRCLE", indent + 2) ||
               cadif_int(f, cadif_unit(r)) || cadif_point_db(f, c.x - g_cadif.origin_x, c.y - g_cadif.origin_y) ||
               cadif_close(f) || cadif_width(f, item, table) || cadif_close(f);
    }
    case kItemArc: {
        DbPoint c{}, s{}, e{};
        std::int32_t r = 0;
        itm_arc_get(item, &c, &r, &s, &e);
        return cadif_open(f, "PATHFIGURE", indent) || cadif_arc_shape(f, indent + 2, c, s, e) ||
               cadif_width(f, item, table) || cadif_close(f);
    }
    case kItemText: return app ? cadif_copper_text(app, item, indent, f) : 0;
    case kItemPoly: {
        if (itm_poly_subtype(item) != 0)
            return 0;
        int status = cadif_open(f, "FILLEDFIGURE", indent) || cadif_polygon(f, indent + 2, itm_vertices(item));
        // Voids are written inside the FILLEDFIGURE, each as a CUTOUT, so it is closed only after
        // the last one. A failure ends the loop.
        for (Item* cut = itm_first(itm_poly_voids(item)); cut && !status; cut = itm_next(cut))
            status = cadif_open(f, "CUTOUT", indent + 2) || cadif_polygon(f, indent + 4, itm_vertices(cut)) ||
                     cadif_close(f);
        return status || cadif_close(f);
    }
    default: return 1;
    }
}

// With only_kind 0 all kinds are written; otherwise items of other kinds are passed over. Nets
// with routes pass kItemPoly, because their tracks are written from the route graph and would
// otherwise appear twice.
int cadif_write_free_items(AppState* app, ListHead* items, const char*, NetRec*, int signal, int indent, std::FILE* f,
                           int only_kind)
{
    for (Item* item = items ? itm_first(items) : nullptr; item; item = itm_next(item)) {
        const int layer = cadif_layer_number(item->layer);
        if (layer < 0 || (only_kind && itm_kind(item) != only_kind))
            continue;
        const bool electrical = cadif_electrical_type(item->layer->type);
        // The number is used up even when the item turns out to be text or is skipped below, so
        // the ids are unique but may have gaps.
        const long number = g_cadif.free_counter++;
        const char* name_prefix = electrical ? "NCU" : "AF";
        const int kind = itm_kind(item);
        const int c = indent + 2;
        int status = 0;
        // Annotations get no SIGNALREF, even when the caller passed a signal.
        if (kind == kItemLine || kind == kItemRect || kind == kItemCircle || kind == kItemArc) {
            status = cadif_open(f, electrical ? "COPPER" : "ANNOFIG", indent) || cadif_id(f, name_prefix, number) ||
                     cadif_form_id(f, "LAYERREF", c, "L", layer) || cadif_write_figure(app, item, c, f) ||
                     (electrical && cadif_signal_ref(f, c, signal)) || cadif_close(f);
        } else if (kind == kItemText) {
            // Text is written without the number taken above and without a signal.
            status = cadif_copper_text(app, item, indent, f);
        } else if (kind == kItemPoly) {
            const int subtype = itm_poly_subtype(item);
            if (subtype == 0) {
                status = cadif_open(f, "COPPER", indent) || cadif_id(f, name_prefix, number) ||
                         cadif_form_id(f, "LAYERREF", c, "L", layer) || cadif_write_figure(app, item, c, f) ||
                         cadif_signal_ref(f, c, signal) || cadif_close(f);
            } else if (subtype == 1) {
                Item* line = itm_first(itm_poly_fill_lines(item));
                // A hatch area without fill lines cannot supply the line width written below; it
                // is left out, a flag is set for a warning, and the export goes on.
                if (!line) {
                    g_cadif.warn_unfilled_hatch = 1;
                    continue;
                }
                FillSettings* fill = item->u.poly.fill_settings;
                // Without fill settings the pitch, angle and aperture are all 0 and the hatch is
                // still written.
                const std::int32_t pitch = fill ? poly_params_get(fill, kFwStep) : 0;
                const std::int32_t angle = fill ? poly_params_get(fill, kFwLineAngle) : 0;
                const std::int32_t dcode = fill ? poly_params_get(fill, kFwDcode) : 0;
                // A D-code of 0 or less is not looked up; it leaves the index at -1 and so gives a
                // boundary width of 0.
                const int index = dcode > 0 ? apt_index_of_dcode(dcode) : -1;
                const std::int32_t boundary =
                    index >= 0 && app ? apt_table_entry_size_x(app->apertures, index) : 0;
                status = cadif_open(f, "COPHATCH", indent) || cadif_id(f, name_prefix, number) ||
                         cadif_form_id(f, "LAYERREF", c, "L", layer) ||
                         cadif_form_int(f, "PITCH", c, cadif_unit(pitch)) ||
                         cadif_form_small(f, "ORIENTATION", c, angle) || cadif_position(f, c, 0, 0) ||
                         cadif_form_int(f, "BOUNDWIDTH", c, cadif_unit(boundary)) || cadif_open(f, "BOUNDARY", c) ||
                         cadif_polygon(f, c + 2, itm_vertices(item));
                // Voids are islands inside BOUNDARY, so they have to come before its closing form.
                for (Item* cut = itm_first(itm_poly_voids(item)); cut && !status; cut = itm_next(cut))
                    status = cadif_open(f, "ISLAND", c + 2) || cadif_polygon(f, c + 4, itm_vertices(cut)) ||
                             cadif_close(f);
                // The hatch line width is taken from the first fill line and stands for all of
                // them.
                status = status || cadif_close(f) ||
                         cadif_form_int(f, "WIDTH", c, cadif_unit(cad_item_width(line, app->apertures))) ||
                         cadif_signal_ref(f, c, signal) || cadif_close(f);
            } else if (subtype == 2) {
                // the plane area's outline written as a plain filled figure
                status = cadif_open(f, "PLANE", indent) || cadif_id(f, name_prefix, number) ||
                         cadif_form_keyword(f, "PLANETYPE", c, "SPLIT") || cadif_open(f, "FILLEDFIGURE", c) ||
                         cadif_polygon(f, c + 2, itm_vertices(item));
                for (Item* cut = itm_first(itm_poly_voids(item)); cut && !status; cut = itm_next(cut))
                    status = cadif_open(f, "CUTOUT", c + 2) || cadif_polygon(f, c + 4, itm_vertices(cut)) ||
                             cadif_close(f);
                status = status || cadif_close(f) || cadif_form_id(f, "LAYERREF", c, "L", layer) ||
                         cadif_signal_ref(f, c, signal) || cadif_close(f);
            }
        } else {
            // An unknown item kind stops the export, while an unknown polygon subtype just writes
            // nothing.
            status = 1;
        }
        if (status)
            return status;
    }
    return 0;
}

// Numbers the nets from 1 in net list order. cadif_write_nets walks the same list and counts in
// the same way, so the list must not change between the two calls.
int cadif_write_signals(AppState* app, int indent, std::FILE* f)
{
    bool neg_plane = false;
    // Items are searched only if the board has a layer of this type at all; otherwise no net can
    // be a power signal.
    for (auto* l = app->current_list ? static_cast<LayerRec*>(app->current_list->first) : nullptr; l; l = l->next)
        neg_plane = neg_plane || l->type == kObjTypeNegPlane;
    if (cadif_open(f, "SIGNALLIST", indent))
        return 1;
    int i = 0;
    for (NetRec* net = net_first(app); net; net = net_next(net)) {
        // One subtype 2 polygon on a negative plane layer is enough; the search stops at the
        // first.
        bool power = false;
        for (Item* item = neg_plane && net->items ? itm_first(net->items) : nullptr; item && !power;
             item = itm_next(item))
            power = itm_kind(item) == kItemPoly && itm_poly_subtype(item) == 2 && item->layer &&
                    item->layer->type == kObjTypeNegPlane;
        if (cadif_open(f, "SIGNAL", indent + 2) || cadif_id(f, "S", ++i) ||
            cadif_form_quoted(f, "NAME", -1, net->name) ||
            (power && cadif_form(f, "POWERSIGNAL", indent + 4)) || cadif_close(f))
            return 1;
    }
    return cadif_close(f);
}

// Nets with two or more pins go to nets, with their polygons in free_items. Nets with fewer pins
// have no NET form: their items go to free_items and their vias to components.
int cadif_write_nets(AppState* app, std::FILE* nets, std::FILE* free_items, std::FILE* components)
{
    // These globals steer the route graph code and must be set before the first cadif_graph call.
    route_layer_mode = 3;
    route_cadif_layer = cadif_layer_number;
    int status = 0;
    int signal = 0;
    for (NetRec* net = net_first(app); net && !status; net = net_next(net)) {
        // Counted before the pin test, so that nets without a NET form still use up their number
        // and later ones stay in step with the signal list.
        ++signal;
        route_current_net = net;
        if (route_pin_count(net) < 2) {
            // Signal 0 leaves out the signal references, as this net gets no NET form.
            status = cadif_write_free_items(app, net->items, "NCU", nullptr, 0, 4, free_items);
            if (!status)
                status = cadif_write_via_components(app, net->vias, 4, components);
            // Collected by name for the single message shown after the loop.
            route_name_list_add(g_cadif.one_pin, net->name, &g_cadif.one_pin_full);
            continue;
        }
        status = cadif_write_free_items(app, net->items, "NCU", net, signal, 6, free_items, kItemPoly);
        // a via without pad stack is reported here, so that the graph's
        // failures are those of memory alone
        for (Via* via = net->vias ? static_cast<Via*>(net->vias->first) : nullptr; via && !status; via = via->next)
            if (!via->padstack)
                status = cadif_no_padstack(app, via);
        CadifNet n{app, nets, signal, nullptr, nullptr, 0, 0, 0, {}};
        if (!status)
            status = cadif_graph(n);
        if (!status)
            status = cadif_routed_net(n, net);
        // Reached on success and failure alike; the lists are still null if the graph was never
        // started.
        route_nodes_free(n.nodes);
        route_edges_free(n.edges);
    }
    // Cleared so that route code does not keep pointing at the last net.
    route_current_net = nullptr;
    // Shown also when the loop ended early, with the names gathered up to then.
    if (*g_cadif.one_pin)
        cadif_show(kCadifRouteModule, 213, kSeverityComment, g_cadif.one_pin);
    return status;
}

// Returns 1 after a message for a via without pad stack, and 2 when no record could be had for it.
int cadif_write_via_components(AppState* app, ListHead* vias, int indent, std::FILE* f)
{
    for (Via* via = vias ? static_cast<Via*>(vias->first) : nullptr; via; via = via->next) {
        if (!via->padstack)
            return cadif_no_padstack(app, via);
        CadPadstackRecord* record = cadif_via_record(via);
        if (!record)
            return 2;
        Box box{};
        pst_extents(&box, app, via->padstack, via->x, via->y);
        if (int status = cadif_hole_component(app, "VIA", "VC", record, via->x, via->y, box, indent, f))
            return status;
    }
    return 0;
}

int cadif_write_pad_components(AppState* app, int indent, std::FILE* f)
{
    ListHead* pads = pad_list_of_editor(app, nullptr);
    for (PadNode* pad = pads ? pad_first(pads) : nullptr; pad; pad = pad->next) {
        // The high flag marks pads already dealt with. It is set before the layer test, so a pad
        // on a layer without export number is marked too, though nothing is written for it. It is
        // not cleared here: a pad must come in with the flag off to be exported.
        if (rec_flag_high(pad->flags))
            continue;
        pad->flags = rec_flag_set_high(pad->flags);
        if (cadif_layer_number(pad->layer) < 0)
            continue;
        std::int32_t unused = 0;
        // A pad is given a via record, so it can share the hole list and the component form used
        // for vias.
        CadViaRecord* v = cad_pad_via_record(pad, pad->net, &unused);
        if (!v || !v->record)
            return 2;
        bool known = false;
        for (CadPadstackRecord* r : g_cadif.hole_records)
            known = known || r == v->record;
        if (!known)
            g_cadif.hole_records.push_back(v->record);
        Box box{};
        apt_table_entry_box(app->apertures, pad->dcode, &box);
        // Moves the aperture's box to the pad's position.
        box = Box{box.minx + pad->x, box.maxy + pad->y, box.maxx + pad->x, box.miny + pad->y};
        if (int status = cadif_hole_component(app, "PAD", "PP", v->record, pad->x, pad->y, box, indent, f))
            return status;
    }
    return 0;
}

namespace {

int cadif_attributes(AppState* app, const char* key, ListHead* texts, int indent, std::FILE* f)
{
    for (Item* item = texts ? itm_first(texts) : nullptr; item; item = itm_next(item)) {
        // Texts only, and only those on a name layer; other items in the list are passed over
        // without an error.
        if (itm_kind(item) != kItemText || !item->layer || !cadif_name_layer(item->layer->type))
            continue;
        DbPoint p1{}, p2{};
        TextStyle style{};
        char text[1024];
        itm_text_copy_out(app, item, text, sizeof text, &p1, &p2, &style);
        CadStyleName* s = cadif_text_style(app, item);
        const DbPoint at = cadif_text_anchor(app, item, text, style, p1, p2);
        // The key is the attribute's name and the text its value. Several matching texts give
        // several attributes with the same key.
        if (cadif_open(f, "ATTRIBUTE", indent) || cadif_quoted(f, key) || cadif_quoted(f, text) ||
            cadif_form(f, "VISIBLE", -1) || cadif_open(f, "ATTRDISP", indent + 2) ||
            cadif_id(f, "TS", s ? s->writer_number : 0) ||
            cadif_form_id(f, "LAYERREF", indent + 4, "L", cadif_layer_number(item->layer)) ||
            cadif_position(f, indent + 4, at.x, at.y) || cadif_close(f) || cadif_close(f))
            return 1;
    }
    return 0;
}

// the component's box, kept in footprint coordinates, placed
Box cadif_placed_box(AppState*, Component* c)
{
    const Box b = c->box;
    Box out{};
    bool first = true;
    // All four corners are placed, because two opposite ones are not enough at odd angles. A box
    // from (0, 0) to (10, 4) turned by 45 degrees reaches x of about -2.8 through the corner (0,
    // 4), while the diagonal corners alone would give 0.
    for (DbPoint corner : {DbPoint{b.minx, b.miny}, DbPoint{b.minx, b.maxy}, DbPoint{b.maxx, b.miny},
                           DbPoint{b.maxx, b.maxy}}) {
        const DbPoint p = cmp_place_point(c, corner);
        // The first corner starts the box; growing it from the zeroed one would always take in the
        // point (0, 0).
        if (first) {
            out = Box{p.x, p.y, p.x, p.y};
            first = false;
            continue;
        }
        out.minx = std::min(out.minx, p.x);
        out.maxx = std::max(out.maxx, p.x);
        out.miny = std::min(out.miny, p.y);
        out.maxy = std::max(out.maxy, p.y);
    }
    return out;
}

// whole degrees, mirrored by the flip code, in 0..359
int cadif_orientation(Component* c)
{
    // The fraction of a degree is cut off before mirroring.
    int r = int(cmp_rotation(c));
    const int flip = cmp_mirror(c);
    if (flip == 2)
        r = -r;
    else if (flip == 1)
        r = 180 - r;
    // Adds just enough whole turns, the division rounding up. Rotation 90 with flip 2 gives -90,
    // one turn is added and the result is 270; -370 would need two turns and give 350.
    if (r < 0)
        r += 360 * ((-r + 359) / 360);
    return r;
}

}  // namespace

// Walks shapes, their variants and the components of each variant. The C, PRT and ALT numbers are
// taken from the records, so they must be assigned before this runs; the net pins refer to the
// same C numbers.
int cadif_write_components(AppState* app, int indent, std::FILE* f)
{
    for (CadExportShape* shape = g_cadif.cad.shapes; shape; shape = shape->next)
        for (CadExportVariant* v = shape->variants; v; v = v->next) {
            // Counted once per variant, as its components share the same pin list.
            int pins = 0;
            for (CadPinEntry* p = v->pins; p; p = p->next)
                ++pins;
            for (CadComponentRecord* r = v->components; r; r = r->next) {
                Component* c = r->component;
                const int flip = cmp_mirror(c);
                const int angle = cadif_orientation(c);
                const int g = indent + 4;
                // Any nonzero flip code writes MIRRORED and the bottom side; the code's effect on
                // the angle is already in cadif_orientation. An angle of 0 is left out.
                int status = cadif_open(f, "COMPONENT", indent) || cadif_id(f, "C", r->number) ||
                             cadif_form_quoted(f, "NAME", indent + 2, r->refdes) ||
                             cadif_open(f, "COMPDEFN", indent + 2) ||
                             cadif_form_id(f, "PARTREF", -1, "PRT", r->writer1) ||
                             cadif_form_id(f, "PACKALTREF", -1, "ALT", r->writer2) || cadif_close(f) ||
                             cadif_open(f, "LOCATION", indent + 2) ||
                             (flip && (cadif_form(f, "MIRRORED", g) || cadif_form_keyword(f, "SIDE", g, "BOTTOM"))) ||
                             (angle && cadif_form_small(f, "ORIENTATION", g, angle)) ||
                             cadif_position(f, g, c->x, c->y) || cadif_close(f) ||
                             cadif_box(f, indent + 2, cadif_placed_box(app, c));
                // Pins are numbered 1 to the variant's pin count, with the same T prefix that the
                // nets' COMPPINREF uses.
                for (int i = 1; i <= pins && !status; ++i)
                    status = cadif_open(f, "COMPPIN", indent + 2) || cadif_id(f, "T", i) ||
                             cadif_form_small(f, "ID", -1, i) || cadif_close(f);
                ListHead* refdes = cmp_refdes_items(c);
                ListHead* device = cmp_device_items(c);
                // The assembly name falls back to the reference texts when the component has no
                // device texts, so both attributes may show the same text.
                status = status || cadif_attributes(app, "silkscrn_name", refdes, indent + 2, f) ||
                         cadif_attributes(app, "assembly_name", device && itm_first(device) ? device : refdes,
                                          indent + 2, f) ||
                         cadif_close(f);
                if (status)
                    return status;
            }
        }
    return 0;
}
