// The net route graph: nodes for the net's pins and vias, edges for its
// traces and arcs, joined where traces meet each other and where they touch
// a pad.
#include <cmath>
#include <cstring>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "pads/pads_export.h"
#include "pads/route_graph.h"

// Builds a graph of one net's copper in lists that the caller owns and passes by head pointer.
// route_graph_build makes loose nodes and edges for route_current_net, and route_graph_attach then
// sets each edge's end_a and end_b by joining traces to each other first and to pads second. Edges
// point to nodes from then on, but nodes know their edges only after route_link_all, so
// route_drop_lone_junctions and route_components must run after it. Polyline edges keep pointers
// into the vertex list of their item instead of copies, so the items must stay unchanged while the
// graph is in use.
NetRec* route_current_net = nullptr;
int route_layer_mode = 0;
int (*route_cadif_layer)(LayerRec* layer) = nullptr;

namespace {

constexpr std::int32_t kRgNear = 10;  // points closer than this in x and y coincide
constexpr int kRgNegPlane = 2;

// Compares each axis by itself, so the tolerance is a square: points 9 apart in both x and y
// coincide, points 10 apart in one do not. The subtraction is widened to 64 bits because two far
// apart 32-bit coordinates could overflow it.
bool rg_close(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    return std::llabs(std::int64_t(x1) - x2) < kRgNear && std::llabs(std::int64_t(y1) - y2) < kRgNear;
}

bool rg_close(const VertexNode* a, const VertexNode* b) { return rg_close(a->x, a->y, b->x, b->y); }

bool rg_thermal_type(int type) { return type == 5 || (type >= 24 && type <= 27); }

// Allocates zeroed memory without running a constructor, so it suits plain structs only. Zero
// leaves pointers null and ends unattached, but it also means kind 0, a pin or a fully attached
// polyline, so callers must set the kind themselves.
template <class T>
T* rg_new()
{
    auto* p = static_cast<T*>(mem_alloc(sizeof(T)));
    if (p)
        std::memset(static_cast<void*>(p), 0, sizeof(T));
    return p;
}

RouteNode* rg_node(int kind, std::int32_t x, std::int32_t y, RouteNode** nodes)
{
    RouteNode* n = rg_new<RouteNode>();
    if (!n)
        return nullptr;
    n->kind = kind;
    n->x = x;
    n->y = y;
    n->component = -3;
    // Zero is a valid aperture index, so "no pad on this layer" has to be written as -1.
    for (std::int32_t& d : n->dcodes)
        d = -1;
    // New nodes go to the front, so a walk already under way down the list does not meet them.
    n->next = *nodes;
    *nodes = n;
    return n;
}

// Without an app or a current layer list this is null, the layer loops run zero times and each
// aperture entry stays -1.
LayerRec* rg_layers(AppState* app)
{
    return app && app->current_list ? static_cast<LayerRec*>(app->current_list->first) : nullptr;
}

// the vertices an edge covers, first to last
std::vector<VertexNode*> rg_stretch(const RouteEdge* e)
{
    std::vector<VertexNode*> out;
    // The walk ends at e->last and not at the end of the vertex list, because the parts of a split
    // trace share one list. Both end vertices are included. An arc edge has no first vertex and
    // gives an empty vector.
    for (VertexNode* v = e->first; v; v = v == e->last ? nullptr : vtx_next(v))
        out.push_back(v);
    return out;
}

// Appends at the tail so that a loop walking the edge list while edges are being split still
// reaches the new pieces.
void rg_append(RouteEdge* edge, RouteEdge** edges)
{
    RouteEdge** tail = edges;
    while (*tail)
        tail = &(*tail)->next;
    *tail = edge;
}

// Splits a polyline edge at a vertex inside it: the edge ends there at the
// node, a new edge at the end of the list runs on from there.
RouteEdge* rg_split(RouteEdge* e, VertexNode* at, RouteNode* node, RouteEdge** edges)
{
    // The copy is taken before e is shortened, so the tail inherits the old last vertex and end_b.
    // The split vertex belongs to both pieces: a free trace of vertices 0 to 4 split at 2 becomes
    // 0 to 2 and 2 to 4, each with one attached end.
    RouteEdge* tail = rg_new<RouteEdge>();
    if (!tail)
        return nullptr;
    *tail = *e;
    tail->next = nullptr;
    tail->first = at;
    tail->end_a = node;
    e->last = at;
    e->end_b = node;
    route_edge_kind(e);
    route_edge_kind(tail);
    rg_append(tail, edges);
    return tail;
}

// Reuses a junction only at exactly the same point and on the same layer. Callers pass a
// coordinate taken from one of the meeting traces, so further traces ending on that same point
// share the node.
RouteNode* rg_junction(std::int32_t x, std::int32_t y, int layer, RouteNode** nodes)
{
    for (RouteNode* n = *nodes; n; n = n->next)
        if (n->kind == kRouteKindJunction && n->x == x && n->y == y && n->layer == layer)
            return n;
    RouteNode* n = rg_node(kRouteKindJunction, x, y, nodes);
    if (n)
        n->layer = layer;
    return n;
}

// attaches a polyline edge at one of its vertices: an end, or a split
int rg_attach_at(RouteEdge* e, VertexNode* v, RouteNode* node, RouteEdge** edges)
{
    // Vertices are compared by address, so a trace that returns to its starting point still has
    // two distinct ends. An attachment already at that end is replaced, which is how a pad later
    // takes over from a junction.
    if (v == e->first)
        e->end_a = node;
    else if (v == e->last)
        e->end_b = node;
    else if (!rg_split(e, v, node, edges))
        return 2;
    route_edge_kind(e);
    return 0;
}

// Joins two polylines at one place at most, found by comparing vertices; a crossing in the middle
// of a segment is not seen. Where they run along each other the shared part is kept in one of them
// only. Returns 0 also when nothing meets, 2 when memory runs out.
int rg_join_lines(RouteEdge* a_edge, RouteEdge* b_edge, RouteEdge** edges, RouteNode** nodes)
{
    std::vector<VertexNode*> va = rg_stretch(a_edge), vb = rg_stretch(b_edge);
    int ia = -1, ib = -1;
    for (int i = 0; i < int(va.size()) && ia < 0; ++i)
        for (int j = 0; j < int(vb.size()); ++j)
            if (rg_close(va[i], vb[j])) {
                ia = i;
                ib = j;
                break;
            }
    if (ia < 0)
        return 0;
    const int na = int(va.size()), nb = int(vb.size());
    int ia2 = ia, ib2 = ib;
    // Follows the shared run forwards in both traces. With a = P0 P1 P2 P3 and b = P2 P3 P4 the
    // first match is ia 2, ib 0, and the run ends at ia2 3, ib2 1.
    for (int k = 1; ia + k < na && ib + k < nb && rg_close(va[ia + k], vb[ib + k]); ++k) {
        ia2 = ia + k;
        ib2 = ib + k;
    }
    // The second trace may have been drawn the other way round, so it is followed backwards when
    // the forward walk found no second vertex.
    if (ia2 == ia)
        for (int k = 1; ia + k < na && ib - k >= 0 && rg_close(va[ia + k], vb[ib - k]); ++k) {
            ia2 = ia + k;
            ib2 = ib - k;
        }
    // A run touching an end of b is cut from b, otherwise one touching an end of a is cut from a.
    // When the cut removes the matched vertex itself, ia and ib move to the far end of the run, so
    // that the join below lands on a vertex both traces still have. In the example above b shrinks
    // to P3 P4 and the junction is made at P3. A run inside both traces cuts nothing.
    if (ia2 != ia) {
        // the shared run is cut away from one of the two
        if (ib == 0) {
            if (ib2 == nb - 1) {
                // An edge wholly covered by the other is only marked here, since the caller's
                // loops still hold pointers to it; rg_drop_removed frees it later.
                b_edge->removed = 1;
                return 0;
            }
            b_edge->first = vb[ib2];
            ia = ia2;
            ib = ib2;
        } else if (ib == nb - 1) {
            if (ib2 == 0) {
                b_edge->removed = 1;
                return 0;
            }
            b_edge->last = vb[ib2];
            ia = ia2;
            ib = ib2;
        } else if (ib2 == nb - 1) {
            b_edge->last = vb[ib];
        } else if (ib2 == 0) {
            b_edge->first = vb[ib];
        } else if (ia == 0) {
            if (ia2 == na - 1) {
                a_edge->removed = 1;
                return 0;
            }
            a_edge->first = va[ia2];
            ia = ia2;
            ib = ib2;
        } else if (ia2 == na - 1) {
            a_edge->last = va[ia];
        }
    }
    VertexNode* a = va[ia];
    VertexNode* b = vb[ib];
    // Tested against the edges' first and last as they stand after the cut, so a freshly trimmed
    // end counts as an end.
    const bool a_end = a == a_edge->first || a == a_edge->last;
    const bool b_end = b == b_edge->first || b == b_edge->last;
    // The junction takes the coordinates of the trace that ends there, with a preferred. The other
    // trace is attached at its own vertex, up to 9 units away on each axis, and is split if that
    // vertex lies inside it. Two traces that both pass through the place stay unjoined.
    if (a_end) {
        RouteNode* j = rg_junction(a->x, a->y, a_edge->layer, nodes);
        if (!j || rg_attach_at(a_edge, a, j, edges))
            return 2;
        return rg_attach_at(b_edge, b, j, edges);
    }
    if (b_end) {
        RouteNode* j = rg_junction(b->x, b->y, b_edge->layer, nodes);
        if (!j || rg_attach_at(b_edge, b, j, edges))
            return 2;
        return rg_attach_at(a_edge, a, j, edges);
    }
    return 0;
}

// Only the arc's two end points can meet the line, the start being tried first, and the first
// match ends the search. The line may be split, the arc never is.
int rg_join_line_arc(RouteEdge* line, RouteEdge* arc, RouteEdge** edges, RouteNode** nodes)
{
    const std::vector<VertexNode*> v = rg_stretch(line);
    for (int which = 0; which < 2; ++which) {
        const DbPoint p = which == 0 ? arc->start : arc->end;
        for (VertexNode* vertex : v) {
            if (!rg_close(vertex->x, vertex->y, p.x, p.y))
                continue;
            // A line's end gives its own coordinates to the junction. If the arc ends at an inner
            // vertex of the line, the arc's end point is used instead.
            const bool end = vertex == line->first || vertex == line->last;
            RouteNode* j = end ? rg_junction(vertex->x, vertex->y, line->layer, nodes)
                               : rg_junction(p.x, p.y, line->layer, nodes);
            if (!j || rg_attach_at(line, vertex, j, edges))
                return 2;
            (which == 0 ? arc->end_a : arc->end_b) = j;
            route_edge_kind(arc);
            return 0;
        }
    }
    return 0;
}

int rg_join_arcs(RouteEdge* a, RouteEdge* b, RouteNode** nodes)
{
    for (int i = 0; i < 4; ++i) {
        // Runs through the end pairs start-start, start-end, end-start, end-end for i = 0 to 3;
        // the first pair that coincides is joined.
        const int ea = i / 2, eb = i % 2;
        const DbPoint pa = route_edge_point(a, ea), pb = route_edge_point(b, eb);
        if (!rg_close(pa.x, pa.y, pb.x, pb.y))
            continue;
        RouteNode* j = rg_junction(pa.x, pa.y, a->layer, nodes);
        if (!j)
            return 2;
        (ea == 0 ? a->end_a : a->end_b) = j;
        (eb == 0 ? b->end_a : b->end_b) = j;
        route_edge_kind(a);
        route_edge_kind(b);
        return 0;
    }
    return 0;
}

// Holds because route_edge_kind keeps arcs within 3 to 5 and polylines within 0 to 2. The kind set
// when the edge is made therefore decides for good which of the two it is.
bool rg_is_arc(const RouteEdge* e) { return e->kind >= 3; }

// the pad of a pin or via node touches a round of the edge's width at a point
bool rg_touches(AppState* app, const RouteNode* node, const RouteEdge* e, std::int32_t x, std::int32_t y)
{
    // Guards the array index: route_graph_layer gives -1 for a layer without a number. A node
    // without a pad on the edge's layer cannot touch it.
    if (e->layer < 0 || e->layer >= 50 || node->dcodes[e->layer] < 0)
        return false;
    Aperture* pad = apt_table_get(app->apertures, node->dcodes[e->layer]);
    Aperture* round = apt_temp_round(app->temp_apertures, e->width);
    if (!pad || !round)
        return false;
    DbPoint on_pad{}, on_round{};
    // A distance below 1 counts as contact, measured from the pad's outline to a round of the
    // trace's width and not to the bare centre line point.
    return apt_distance_to_flash(pad, round, node->x, node->y, x, y, &on_pad, &on_round) < 1;
}

int rg_attach_pad(AppState* app, RouteNode* node, RouteEdge* e, RouteEdge** edges)
{
    // An arc is attached at one end per pad, the start winning if both touch.
    if (rg_is_arc(e)) {
        if (rg_touches(app, node, e, e->start.x, e->start.y))
            e->end_a = node;
        else if (rg_touches(app, node, e, e->end.x, e->end.y))
            e->end_b = node;
        route_edge_kind(e);
        return 0;
    }
    const std::vector<VertexNode*> v = rg_stretch(e);
    int taken = -1;
    double best = 0;
    // Looks at the first unbroken run of touching vertices and takes the one nearest the pad's
    // centre. With distances 40, 12 and 25 the middle vertex is chosen, and the trace is split
    // there if it is an inner one. A tie keeps the earlier vertex.
    for (int i = 0; i < int(v.size()); ++i) {
        if (!rg_touches(app, node, e, v[i]->x, v[i]->y)) {
            if (taken >= 0)
                break;
            continue;
        }
        const double d = std::hypot(double(v[i]->x) - node->x, double(v[i]->y) - node->y);
        if (taken < 0 || d < best) {
            taken = i;
            best = d;
        }
    }
    if (taken < 0)
        return 0;
    return rg_attach_at(e, v[taken], node, edges);
}

void rg_drop_removed(RouteEdge** edges)
{
    // Works on the address of the link, so the head is unlinked like any other entry. Freeing is
    // possible at this stage because nodes hold no links to edges yet.
    for (RouteEdge** p = edges; *p;) {
        if ((*p)->removed) {
            RouteEdge* gone = *p;
            *p = gone->next;
            mem_free(gone, sizeof *gone);
        } else {
            p = &(*p)->next;
        }
    }
}

}  // namespace

// Maps a design layer to its index in RouteNode::dcodes under the current mode. A result outside 0
// to 49 means the layer has no place in the graph, and callers must test for it before indexing.
int route_graph_layer(LayerRec* layer)
{
    if (!layer)
        return -1;
    if (route_layer_mode == 0)
        return pads_layer_number(layer);
    if (route_layer_mode == 3)
        return route_cadif_layer ? route_cadif_layer(layer) : -1;
    return layer->number;
}

DbPoint route_edge_point(const RouteEdge* edge, int end)
{
    if (rg_is_arc(edge))
        return end == 0 ? edge->start : edge->end;
    const VertexNode* v = end == 0 ? edge->first : edge->last;
    return v ? DbPoint{v->x, v->y} : DbPoint{0, 0};
}

// Has to be called after each change to end_a or end_b. It reads the old kind to tell arcs from
// polylines, so the kind must already be valid. Arc kinds are the polyline kinds plus 3: free 1
// and 4, one end 2 and 5, both ends 0 and 3.
void route_edge_kind(RouteEdge* edge)
{
    const int attached = (edge->end_a ? 1 : 0) + (edge->end_b ? 1 : 0);
    if (rg_is_arc(edge))
        edge->kind = attached == 2 ? 3 : attached == 1 ? 5 : 4;
    else
        edge->kind = attached == 2 ? 0 : attached == 1 ? 2 : 1;
}

// Counts the edge's present stretch with both ends, so a vertex where a trace was split is counted
// in both pieces. Arcs give 0.
int route_vertex_count(const RouteEdge* edge) { return int(rg_stretch(edge).size()); }

int route_pin_count(NetRec* net)
{
    int n = 0;
    for (PinRefNode* r = net && net->pin_refs ? static_cast<PinRefNode*>(net->pin_refs->first) : nullptr; r;
         r = r->next)
        ++n;
    return n;
}

// The list needs room for 80 bytes and must start as an empty string with *full at 0. Once *full
// is set, later names are ignored.
void route_name_list_add(char* list, const char* name, int* full)
{
    if (*full)
        return;
    const std::size_t used = std::strlen(list), add = std::strlen(name);
    // Keeps room for the separator and for a later ellipsis. The ellipsis has 7 characters, so a
    // name fits while used + add is at most 70: the list then holds at most 72 characters, and 72
    // + 7 plus the terminator is exactly 80.
    if (used + add + std::strlen(", . . .") + 2 >= 80) {
        std::strcat(list, ", . . .");
        *full = 1;
        return;
    }
    if (used)
        std::strcat(list, ", ");
    std::strcat(list, name);
}

// Makes a new node on each call, even if another node already lies at the point.
RouteNode* route_end_node(std::int32_t x, std::int32_t y, RouteNode** nodes)
{
    return rg_node(kRouteKindEnd, x, y, nodes);
}

// Adds to whatever the two lists hold, so the caller must set the heads to null first. On a
// nonzero return the nodes and edges made so far stay in the lists for the caller to free. Without
// a current net it returns 0 with both totals at zero.
int route_graph_build(AppState* app, std::int32_t* vertex_total, std::int32_t* pin_count, RouteEdge** edges,
                      RouteNode** nodes)
{
    NetRec* net = route_current_net;
    *vertex_total = 0;
    *pin_count = 0;
    if (!net)
        return 0;
    for (PinRefNode* r = net->pin_refs ? static_cast<PinRefNode*>(net->pin_refs->first) : nullptr; r; r = r->next) {
        // A pin of a component is stored relative to it and has to be placed on the board; a pin
        // without one already has board coordinates.
        const DbPoint at = r->component ? cmp_place_point(r->component, DbPoint{r->pin->x, r->pin->y})
                                        : DbPoint{r->pin->x, r->pin->y};
        RouteNode* n = rg_node(kRouteKindPin, at.x, at.y, nodes);
        if (!n)
            return 2;
        n->ref = r;
        for (LayerRec* l = rg_layers(app); l; l = l->next) {
            const int d = r->component ? pin_dcode_on_layer_placed(app, r->component, r->pin, l)
                                       : pin_dcode_on_layer(r->pin, l);
            // Tested before the layer number is checked, so a thermal pad on a plane layer counts
            // even if that layer has no number in the graph.
            if (l->type == kRgNegPlane && d >= 0 && rg_thermal_type(apt_table_entry_type(app->apertures, d)))
                n->thermal = 1;
            const int g = route_graph_layer(l);
            if (g >= 0 && g < 50)
                n->dcodes[g] = d;
        }
        ++*pin_count;
    }
    for (Via* via = net->vias ? static_cast<Via*>(net->vias->first) : nullptr; via; via = via->next) {
        if (!via->padstack) {
            char text[256];
            str_format(text, sizeof text, "The via at %s of net %s has no pad stack.",
                       unit_format_xy_cur(app, via->x, via->y), net->name);
            msg_show(text, kSeverityError, 0);
            return 2;
        }
        std::int32_t dcodes[kRouteLayers];
        for (std::int32_t& d : dcodes)
            d = -1;
        int thermal = 0;
        for (LayerRec* l = rg_layers(app); l; l = l->next) {
            const int d = pst_dcode_of_layer(via->padstack, l);
            // Skipping layers without a pad keeps a -1 from overwriting an entry when two design
            // layers map to the same graph number.
            if (d < 0)
                continue;
            if (l->type == kRgNegPlane && rg_thermal_type(apt_table_entry_type(app->apertures, d)))
                thermal = 1;
            const int g = route_graph_layer(l);
            if (g >= 0 && g < 50)
                dcodes[g] = d;
        }
        // Vias at the same point with the same apertures become one node, whose ref is the first
        // of them. Vias at one point with different apertures keep separate nodes.
        RouteNode* same = nullptr;
        for (RouteNode* n = *nodes; n && !same; n = n->next)
            if (n->kind == kRouteKindVia && n->x == via->x && n->y == via->y &&
                std::memcmp(n->dcodes, dcodes, 50 * sizeof(std::int32_t)) == 0)
                same = n;
        if (same)
            continue;
        RouteNode* n = rg_node(kRouteKindVia, via->x, via->y, nodes);
        if (!n)
            return 2;
        n->ref = via;
        n->thermal = thermal;
        std::memcpy(n->dcodes, dcodes, sizeof dcodes);
    }
    for (Item* item = net->items ? itm_first(net->items) : nullptr; item; item = itm_next(item)) {
        const int kind = itm_kind(item);
        if (kind != kItemLine && kind != kItemArc)
            continue;
        // A trace with fewer than two vertices has no two ends to attach.
        if (kind == kItemLine && vtx_count(itm_vertices(item)) < 2)
            continue;
        RouteEdge* e = rg_new<RouteEdge>();
        if (!e)
            return 2;
        e->item = item;
        e->layer = route_graph_layer(item->layer);
        e->width = pads_item_width(item, app->apertures);
        if (kind == kItemLine) {
            e->first = vtx_first(itm_vertices(item));
            e->last = vtx_last(itm_vertices(item));
            // A free polyline starts as kind 1 and a free arc as 4, and rg_is_arc depends on this
            // from here on. An arc adds 1 to the vertex total.
            e->kind = 1;
            *vertex_total += vtx_count(itm_vertices(item));
        } else {
            std::int32_t r = 0;
            itm_arc_get(item, &e->centre, &r, &e->start, &e->end);
            e->kind = 4;
            *vertex_total += 1;
        }
        e->next = *edges;
        *edges = e;
    }
    return 0;
}

// Builds and attaches in one call. Any nonzero status leaves the partial lists with the caller,
// kRouteTooDense included.
int route_graph_prepare(AppState* app, RouteEdge** edges, RouteNode** nodes)
{
    std::int32_t total = 0, pins = 0;
    if (int status = route_graph_build(app, &total, &pins, edges, nodes))
        return status;
    // A net without any copper gets the same status as an overcrowded one. The division is
    // whole-numbered: 1001 vertices on 2 pins give 500 and pass, 1002 give 501 and are refused. A
    // net without pins has no upper limit.
    if (total == 0 || (pins > 0 && total / pins > 500))
        return kRouteTooDense;
    return route_graph_attach(app, edges, nodes);
}

// The order of the steps matters. Pads come after junctions because attaching to a pad replaces
// the junction at that end, and the third step puts some of those junctions back.
int route_graph_attach(AppState* app, RouteEdge** edges, RouteNode** nodes)
{
    // 1. traces joined to each other, each against those after it
    for (RouteEdge* a = *edges; a; a = a->next) {
        if (a->removed)
            continue;
        // The list is fixed before joining starts, because rg_split appends pieces as it goes.
        // Pieces cut off while a is handled are not compared with a, but the outer loop reaches
        // them later.
        std::vector<RouteEdge*> later;
        for (RouteEdge* b = a->next; b; b = b->next)
            later.push_back(b);
        for (RouteEdge* b : later) {
            // rg_join_lines can mark a itself as removed when another trace covers it, and its
            // remaining partners must then be left alone.
            if (a->removed)
                break;
            if (b->removed || b->layer != a->layer)
                continue;
            int status = 0;
            if (!rg_is_arc(a) && !rg_is_arc(b))
                status = rg_join_lines(a, b, edges, nodes);
            else if (!rg_is_arc(a))
                status = rg_join_line_arc(a, b, edges, nodes);
            else if (!rg_is_arc(b))
                status = rg_join_line_arc(b, a, edges, nodes);
            else
                status = rg_join_arcs(a, b, nodes);
            if (status)
                return status;
        }
    }
    rg_drop_removed(edges);
    // 2. traces that touch a pin's or via's pad
    for (RouteNode* n = *nodes; n; n = n->next) {
        if (n->kind != kRouteKindPin && n->kind != kRouteKindVia)
            continue;
        for (RouteEdge* e = *edges; e; e = e->next) {
            // Edges already ending on this node are passed over, which includes the piece that a
            // split at this pad has just appended.
            if (e->end_a == n || e->end_b == n)
                continue;
            if (int status = rg_attach_pad(app, n, e, edges))
                return status;
        }
    }
    // 3. traces meeting inside a pad branch at the junction there
    for (RouteEdge* e = *edges; e; e = e->next) {
        if (!e->end_a || !e->end_b)
            continue;
        RouteNode* pad = nullptr;
        RouteNode* junction = nullptr;
        for (RouteNode* n : {e->end_a, e->end_b}) {
            if (n->kind == kRouteKindPin || n->kind == kRouteKindVia)
                pad = n;
            else if (n->kind == kRouteKindJunction)
                junction = n;
        }
        if (!pad || !junction || !rg_touches(app, pad, e, junction->x, junction->y))
            continue;
        for (RouteEdge* f = *edges; f; f = f->next) {
            if (f == e || f->layer != e->layer)
                continue;
            auto pin_or_via = [](const RouteNode* n) {
                return n && (n->kind == kRouteKindPin || n->kind == kRouteKindVia);
            };
            const int end = pin_or_via(f->end_a) ? 0 : pin_or_via(f->end_b) ? 1 : -1;
            if (end < 0)
                continue;
            const DbPoint p = route_edge_point(f, end);
            // An exact match is wanted here, without the tolerance: only ends lying on the
            // junction's own point are moved.
            if (p.x == junction->x && p.y == junction->y) {
                (end == 0 ? f->end_a : f->end_b) = junction;
                route_edge_kind(f);
            }
        }
    }
    return 0;
}

// Gives each node its list of edge ends; an edge with both ends on one node appears there twice.
// Existing links are not cleared, so a second call would double them. On failure the links made so
// far remain and are freed with their nodes.
int route_link_all(RouteEdge* edges)
{
    for (RouteEdge* e = edges; e; e = e->next) {
        for (int end = 0; end < 2; ++end) {
            RouteNode* n = end == 0 ? e->end_a : e->end_b;
            if (!n)
                continue;
            RouteLink* link = rg_new<RouteLink>();
            if (!link)
                return 2;
            *link = RouteLink{e, end, n->links};
            n->links = link;
        }
    }
    return 0;
}

// Needs route_link_all first: before it each junction has no links and would be freed while edges
// still point to it. Junctions become lone when pads take over the ends that met there.
void route_drop_lone_junctions(RouteNode** nodes)
{
    for (RouteNode** p = nodes; *p;) {
        if ((*p)->kind == kRouteKindJunction && !(*p)->links) {
            RouteNode* gone = *p;
            *p = gone->next;
            mem_free(gone, sizeof *gone);
        } else {
            p = &(*p)->next;
        }
    }
}

// Numbers the connected groups from 1, using a stack of its own instead of recursion. A node
// without links forms a group by itself: pins A and B joined by a trace with C alone give a count
// of 2. The used flags of the edges are cleared as well.
int route_components(RouteNode* nodes, RouteEdge* edges, std::int32_t* count)
{
    std::int32_t number = 0;
    for (RouteNode* n = nodes; n; n = n->next)
        n->component = -3;
    for (RouteNode* n = nodes; n; n = n->next) {
        if (n->component != -3)
            continue;
        ++number;
        std::vector<RouteNode*> stack{n};
        n->component = number;
        while (!stack.empty()) {
            RouteNode* at = stack.back();
            stack.pop_back();
            for (RouteLink* l = at->links; l; l = l->next) {
                // Follows the link to the edge's opposite end, which is null when the trace ends
                // loose.
                RouteNode* other = l->end == 0 ? l->edge->end_b : l->edge->end_a;
                if (other && other->component == -3) {
                    // Numbered when pushed, not when popped, so a node reachable by several edges
                    // enters the stack once.
                    other->component = number;
                    stack.push_back(other);
                }
            }
        }
    }
    for (RouteEdge* e = edges; e; e = e->next)
        e->used = 0;
    if (count)
        *count = number;
    return 0;
}

// Frees the nodes with their links; the edges those links name are left to route_edges_free.
void route_nodes_free(RouteNode* nodes)
{
    while (nodes) {
        RouteNode* next = nodes->next;
        for (RouteLink* l = nodes->links; l;) {
            RouteLink* ln = l->next;
            mem_free(l, sizeof *l);
            l = ln;
        }
        mem_free(nodes, sizeof *nodes);
        nodes = next;
    }
}

void route_edges_free(RouteEdge* edges)
{
    while (edges) {
        RouteEdge* next = edges->next;
        mem_free(edges, sizeof *edges);
        edges = next;
    }
}

// Unlinks and frees the edge but leaves node links alone, so a link to it must not be followed
// afterwards. Nothing happens if the edge is not in the list.
void route_edge_remove(RouteEdge* edge, RouteEdge** edges)
{
    for (RouteEdge** p = edges; *p; p = &(*p)->next)
        if (*p == edge) {
            *p = edge->next;
            mem_free(edge, sizeof *edge);
            return;
        }
}
