// PADS export of the nets: the *ROUTE* section with one signal per
// pin-to-pin connection, found by walking each net's route graph, and the
// copper that no route can carry as lines items.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "pads/pads_export.h"
#include "pads/route_graph.h"

namespace {

// Returned by pads_write_unrouted when the net's copper was left out because it would pass
// pads_item_limit(). pads_write_routes turns it into a message and goes on with the next net.
constexpr int kRwLimitReached = 29;
constexpr int kRwArcCentreFlags = 5632;
// The three modes index the word tables {" R", " P", " U"} in rw_write_connection and
// pads_write_unrouted, so their values and the order of those tables must change together.
constexpr int kRwModeRouted = 0;
constexpr int kRwModeJoined = 1;
constexpr int kRwModeUnrouted = 2;
// Bound on the depth pads_walk passes down. The first two branches of a node add 2 and the others
// 1, so 26 nested first branches reach 52 and are accepted, while the 27th arrives with 54 and
// ends the walk with kRouteTooDense.
constexpr int kRwMaxDepth = 52;
// The directions index text[] and via[] of a corner, because the same path can be written from its
// start or from its end.
constexpr int kRwForward = 0;
constexpr int kRwBackward = 1;

// One point of a path, with its texts and via names held once per writing direction: an arc that
// turns CCW when read forward turns CW when read backward, and a via belongs to whichever corner
// is reached first in that direction.
struct RouteCorner {
    std::int32_t x, y;
    int layer;
    std::int32_t width;
    int flags;
    std::string text[2]{" ", " "};
    std::string via[2];
};

// A path with no corners means that there is nothing to write or join, whatever end holds;
// rw_finish and rw_combine test the corners for this.
struct RoutePath {
    RouteNode* end = nullptr;
    std::deque<RouteCorner> corners;  // from the path's start to its end
};

// A path that starts at a pin but ends at a via or junction. It waits in its group until the
// joining step gives it a partner, as a signal has to name two pins.
struct RouteStub {
    RoutePath path;
    bool joined = false;
};

// The stubs of one group that start at the same pin; rw_file_stub sorts them by whether they end
// at a via.
struct RouteFiling {
    RouteNode* pin;
    std::deque<RouteStub*> via_stubs;       // newest first
    std::deque<RouteStub*> junction_stubs;  // newest first
};

// One connected component of the net. The component number stays fixed, while group is a label
// that rw_merge changes: components with equal labels have already been tied together by joins.
struct RouteGroup {
    std::int32_t component;
    // Cleared when the component holds no pin to start from and was written as copper; such a
    // component takes no part in the joins.
    bool walkable = true;
    std::deque<RouteFiling*> filings;  // newest first
    std::vector<RouteNode*> pin_ends;
    std::int32_t group;
    // The component's pin when it has no links at all. It has no path to write, so other
    // components can join straight to it.
    RouteNode* isolated = nullptr;
};

// The signal between two pins, gathered as finished text lines and written only once the whole net
// has been walked and joined.
struct RouteConnection {
    RouteNode* a;
    RouteNode* b;
    int mode;
    // Counts how often rw_connection returned this connection. More than one means that several
    // paths share the lines, and then rw_write_connection keeps the end markings between them.
    int uses = 1;
    // Index in lines of the latest end marking, or -1 if there is none.
    int marked = -1;
    bool written = false;
    std::vector<std::string> lines;
};

// the state of the net being written
struct RwNetWriter {
    AppState* app = nullptr;
    NetRec* net = nullptr;
    std::string flag_text = " 0 ";
    // Width of the trace collected last, with a blank on both sides because it is put into lines
    // as it stands. The signals written at the end of the net all use the value it has then.
    std::string width_text = " 0 ";
    std::deque<RouteConnection*> connections;  // newest first
    std::vector<RouteNode*> lone_vias;
    bool lone_listed = false;
    // The layer of the line put before, or -1 at the start of a connection. Both this and the
    // pending strings belong to one run of corner lines, so rw_connection resets them.
    int previous_layer = -1;
    std::string pending_via, pending_text;
    bool via_appended = false;
    // Points to the counter of pads_write_routes, so the copper numbers run on from net to net.
    std::int32_t* gr = nullptr;
    std::FILE* main = nullptr;
    RouteNode* nodes = nullptr;
    std::vector<RouteGroup*> groups;  // in component-number order
    std::vector<RouteStub*> stubs;    // owned
};

// rw_collect sets it for each trace it passes. Lone vias and plain pin pairs have no trace of
// their own and take this width, which can come from an earlier net.
std::int32_t g_last_width = 0;  // kept from net to net

// ---- helpers ----

bool rw_pin(const RouteNode* n) { return n && n->kind == kRouteKindPin; }

// A link with end 0 sits at the edge's end_a, so the node across is end_b. The result is null
// where that end has no node.
RouteNode* rw_other(const RouteLink* l) { return l->end == 0 ? l->edge->end_b : l->edge->end_a; }

// Returns the unwalked link that follows skip other unwalked ones, or null. Walked edges do not
// use up the skip: with links walked, free, free, a skip of 1 gives the third.
RouteLink* rw_unwalked(RouteNode* n, int skip = 0)
{
    for (RouteLink* l = n->links; l; l = l->next)
        if (!l->edge->used && skip-- == 0)
            return l;
    return nullptr;
}

int rw_unwalked_count(RouteNode* n)
{
    int count = 0;
    for (RouteLink* l = n->links; l; l = l->next)
        count += l->edge->used ? 0 : 1;
    return count;
}

int rw_links(RouteNode* n)
{
    int count = 0;
    for (RouteLink* l = n->links; l; l = l->next)
        ++count;
    return count;
}

// the via's pad-stack name ("VIA:%d"); null after the message naming it
const char* rw_via_name(RwNetWriter& w, RouteNode* node)
{
    // A via without a record is reported to the user here, so callers just return 1 on null and
    // need no message of their own.
    auto* via = static_cast<Via*>(node->ref);
    CadViaRecord* record = via ? cad_via_record(via, &g_padsx.via_counter) : nullptr;
    if (record)
        return record->name;
    char text[256];
    str_format(text, sizeof text, "The via at %s of net %s has no pad-stack name.",
               unit_format_xy_cur(w.app, node->x, node->y), w.net->name);
    msg_show(text, kSeverityError, 0);
    return nullptr;
}

std::string pads_pin_name(RouteNode* pin)
{
    auto* ref = pin ? static_cast<PinRefNode*>(pin->ref) : nullptr;
    if (!ref)
        return "";
    // The name is the part's reference and the pin name with a dot between, such as U1.3. Without
    // a component record the part before the dot stays empty.
    CadComponentRecord* record = cad_export_component_record(ref->component, nullptr);
    return std::string(record ? record->refdes : "") + "." + pin_name(ref->pin);
}

std::string rw_basic(std::int32_t v) { return std::to_string(pads_basic(v)); }

// ---- connections and corner lines ----

RouteConnection* rw_connection(RwNetWriter& w, RouteNode* a, RouteNode* b, int mode)
{
    // The callers put a new run of corners right after this call, so no layer or via of the
    // previous run may leak into its first line. This holds for a reused connection too.
    w.previous_layer = -1;
    w.pending_via.clear();
    w.pending_text.clear();
    w.via_appended = false;
    // The pair matches in either order, so a second path between A and B extends the first
    // connection, even if it was found from B. The connection keeps the a, b and mode it was made
    // with.
    for (RouteConnection* c : w.connections)
        if (!c->written && ((c->a == a && c->b == b) || (c->a == b && c->b == a))) {
            ++c->uses;
            return c;
        }
    auto* c = new RouteConnection{a, b, mode, 1, -1, false, {}};
    w.connections.push_front(c);
    return c;
}

bool rw_blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// A segment is read with the layer and width of the point it runs into, so
// at a layer change on a via the via goes on the line of the layer that
// arrives there; the corner of the leaving layer follows as a line of its own.
void pads_put_corner_line(RwNetWriter& w, std::int32_t x, std::int32_t y, int layer, std::int32_t width, int flags,
                          const std::string& text, const std::string& via, RouteConnection* c)
{
    // The via goes on this very line only on a real layer, when the line before was not a layer 0
    // line and did not itself take a via. The last test keeps the two corners of one layer change
    // from naming the via twice.
    const bool via_here = !via.empty() && layer != 0 && w.previous_layer != 0 && !w.via_appended;
    // If a via belongs to this corner or is still waiting, the text's usual place gets a blank and
    // the text follows the via name instead.
    std::string line = rw_basic(x) + " " + rw_basic(y) + " " + std::to_string(layer) + " " + rw_basic(width) + " " +
                       std::to_string(flags) + " " +
                       (via.empty() && w.pending_via.empty() ? text : std::string(" ")) + " ";
    if (via_here) {
        line += via;
        if (!rw_blank(text))
            line += " " + text;
        w.via_appended = true;
    } else if (!w.pending_via.empty() && w.previous_layer + layer > 0) {
        // A via held back by the line before is added here. Example: a layer 0 line with VIA:3
        // cannot take it, so the next line on layer 2 does, as 0 + 2 > 0; between two layer 0
        // lines nothing is added.
        line += w.pending_via;
        if (!rw_blank(w.pending_text))
            line += " " + w.pending_text;
        w.via_appended = true;
    } else {
        w.via_appended = false;
    }
    c->lines.push_back(line);
    // A via that did not fit on its own line waits for the next line only, since each call
    // overwrites the pending values.
    w.pending_via = via_here ? std::string() : via;
    w.previous_layer = layer;
    w.pending_text = via_here ? std::string(" ") : text;
}

void rw_put_corner(RwNetWriter& w, const RouteCorner& k, int direction, RouteConnection* c)
{
    pads_put_corner_line(w, k.x, k.y, k.layer, k.width, k.flags, k.text[direction], k.via[direction], c);
}

// Writes the corners in either direction without changing the path. skip_first leaves out the
// first corner in that direction, for when the path written before already ended on it.
void rw_put_path(RwNetWriter& w, const RoutePath& p, int direction, RouteConnection* c, bool end_marking,
                 bool skip_first = false)
{
    const int n = int(p.corners.size());
    for (int i = skip_first ? 1 : 0; i < n; ++i)
        rw_put_corner(w, p.corners[direction == kRwForward ? i : n - 1 - i], direction, c);
    if (end_marking && n > 0) {
        const RouteCorner& last = p.corners[direction == kRwForward ? n - 1 : 0];
        // The marking repeats the last corner on layer 0. Its index is noted before the line is
        // added, so marked names the marking itself and rw_write_connection can stop in front of
        // it.
        c->marked = int(c->lines.size()) - 1;
        pads_put_corner_line(w, last.x, last.y, 0, last.width, 0, " ", last.via[direction], c);
    }
}

// Puts the vias that no path passes through into the first joining connection that asks for them;
// later calls for the same net add nothing. Going through the node list gives them in list order
// and each one once.
int rw_list_lone_vias(RwNetWriter& w, RouteConnection* c)
{
    if (w.lone_listed)
        return 0;
    w.lone_listed = true;
    for (RouteNode* n = w.nodes; n; n = n->next) {
        if (std::find(w.lone_vias.begin(), w.lone_vias.end(), n) == w.lone_vias.end())
            continue;
        const char* name = rw_via_name(w, n);
        if (!name)
            return 1;
        c->lines.push_back(rw_basic(n->x) + " " + rw_basic(n->y) + " 0 " + rw_basic(g_last_width) + " 0 " + name +
                           " " + (n->thermal ? "THERMAL" : " "));
    }
    return 0;
}

// ---- copper ----

// The counter holds the number of lines items written so far (the drawn
// items first), so a new copper item takes the number after it.
std::int32_t rw_next_gr(std::int32_t* gr)
{
    return ++*gr;
}

int pads_write_copper_edge(RwNetWriter& w, RouteEdge* e)
{
    std::FILE* f = w.main;
    const std::int32_t number = rw_next_gr(w.gr);
    // Arcs go out as one piece through pads_put_arc. Other edges are vertex runs, which may need
    // several pieces, and the header must state that number beforehand.
    if (e->kind >= 3)
        return pads_put_item_header("COPPER", "GR", number, 1, w.net->name, f) ||
               pads_put_arc(e->item, e->layer, -1, 0, 0, 0, w.app->apertures, f);
    const std::int32_t n = route_vertex_count(e);
    return pads_put_item_header("COPPER", "GR", number, pads_piece_count(n), w.net->name, f) ||
           pads_put_piece(0, n, pads_piece_size(n), e->width, e->layer, -1, f) ||
           pads_put_vertex_run(e->first, e->last, e->width, 0, 0, n, e->layer, -1, f);
}

// Writes a path as copper. An item lies on one layer, so each stretch of corners with the same
// layer becomes an item with its own number, using the width of its first corner.
int pads_write_copper_run(RwNetWriter& w, const RoutePath& p)
{
    std::size_t i = 0;
    while (i < p.corners.size()) {
        std::size_t j = i;
        while (j < p.corners.size() && p.corners[j].layer == p.corners[i].layer)
            ++j;
        const std::int32_t n = std::int32_t(j - i);
        const std::int32_t size = pads_piece_size(n);
        const RouteCorner& first = p.corners[i];
        std::FILE* f = w.main;
        if (pads_put_item_header("COPPER", "GR", rw_next_gr(w.gr), pads_piece_count(n), w.net->name, f) ||
            pads_put_piece(0, n, size, first.width, first.layer, -1, f))
            return 1;
        // in_piece counts the points in the current piece and remaining the corners still to be
        // put, the present one included.
        std::int32_t in_piece = 0, remaining = n;
        for (std::size_t k = i; k < j; ++k) {
            if (in_piece == size) {
                // Each further piece repeats the previous corner so that the copper stays
                // connected, which leaves room for size - 1 new ones. With 6 corners and a size of
                // 4, the first piece has corners 1 to 4 and the second has 3 points: 4, 5 and 6.
                const std::int32_t more = remaining < size - 1 ? remaining : size - 1;
                if (pads_put_piece(0, more + 1, more + 1, first.width, first.layer, -1, f) ||
                    pads_put_xy_line(p.corners[k - 1].x, p.corners[k - 1].y, f))
                    return 1;
                in_piece = 1;
            }
            if (pads_put_xy_line(p.corners[k].x, p.corners[k].y, f))
                return 1;
            ++in_piece;
            --remaining;
        }
        i = j;
    }
    return 0;
}

// ---- corner collection ----

struct RwStep {
    // The node the walk leaves on this step; link is the link at that node, so the pair also tells
    // in which direction the edge is passed.
    RouteNode* from;
    RouteLink* link;
};

// puts a corner at the front of the path unless it repeats the front one
void rw_front(RoutePath& p, RouteCorner k)
{
    // A front corner that carries a via is kept even if the new one equals it, because it holds
    // the name for the backward direction.
    if (!p.corners.empty()) {
        const RouteCorner& f = p.corners.front();
        if (f.x == k.x && f.y == k.y && f.layer == k.layer && f.width == k.width && f.via[kRwBackward].empty())
            return;
        // Passes the via on to the other corner at the same point. With a trace on layer 1 running
        // into a via and one on layer 2 leaving it, the layer 1 corner gets the name for forward
        // writing and the layer 2 corner has it for backward, so either way the corner reached
        // first names the via.
        k.via[kRwForward] = f.via[kRwBackward];
    }
    p.corners.push_front(k);
}

// Turns the walked steps into corners and puts them before those already in p. It takes the last
// step first and adds at the front, so the path ends up running from the walk's start to p.end.
// Corners that a branch left in p are thus extended backward to the start.
int rw_collect(RwNetWriter& w, const std::vector<RwStep>& stack, RoutePath& p)
{
    // A path without corners is first given one at its end node, which takes layer and width from
    // the last step. The trace's own far point then often repeats it and is dropped by rw_front.
    if (p.corners.empty() && p.end) {
        RouteCorner k{p.end->x, p.end->y, 0, 0, 0, {" ", " "}, {}};
        if (!stack.empty()) {
            k.layer = stack.back().link->edge->layer;
            k.width = stack.back().link->edge->width;
        }
        if (p.end->thermal)
            k.text[0] = k.text[1] = "THERMAL";
        p.corners.push_front(k);
    }
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        RouteEdge* e = it->link->edge;
        const bool from_a = it->link->end == 0;  // the walk leaves the edge's end_a
        // Steps are handled from the end to the start, so after the loop the remembered width is
        // that of the trace at the start of the walk.
        g_last_width = e->width;
        w.width_text.assign(1, ' ');
        w.width_text += rw_basic(e->width);
        w.width_text += ' ';
        auto corner = [&](std::int32_t x, std::int32_t y) {
            return RouteCorner{x, y, e->layer, e->width, 0, {" ", " "}, {}};
        };
        DbPoint near{};
        if (e->kind >= 3) {
            // An arc gives three corners: far point, centre and near point. Pushed to the front in
            // this order, they read near, centre, far when written forward.
            const DbPoint far_point = from_a ? e->end : e->start;
            near = from_a ? e->start : e->end;
            rw_front(p, corner(far_point.x, far_point.y));
            RouteCorner centre = corner(e->centre.x, e->centre.y);
            centre.flags = kRwArcCentreFlags;
            // Leaving from end_a passes the arc from start to end, which is counterclockwise;
            // leaving from end_b, or writing the path backward, reverses the sense.
            centre.text[kRwForward] = from_a ? " CCW" : " CW";
            centre.text[kRwBackward] = from_a ? " CW" : " CCW";
            rw_front(p, centre);
            rw_front(p, corner(near.x, near.y));
        } else {
            std::vector<VertexNode*> v;
            // The walk over the vertices must stop at e->last, as the edge's run is bounded by
            // first and last and not by the end of the list.
            for (VertexNode* n = e->first; n; n = n == e->last ? nullptr : vtx_next(n))
                v.push_back(n);
            if (from_a)
                std::reverse(v.begin(), v.end());  // far end first
            for (VertexNode* n : v)
                rw_front(p, corner(n->x, n->y));
            near = DbPoint{v.back()->x, v.back()->y};
        }
        RouteNode* from = it->from;
        // If the trace does not end exactly on the node's position, a corner at the node closes
        // the gap, so that the path really starts there.
        if (from->x != near.x || from->y != near.y)
            rw_front(p, corner(from->x, from->y));
        // Set after the corner at the node exists, because the front corner is the one that must
        // carry the name; rw_front hands it to the next trace's corner from there.
        if (from->kind == kRouteKindVia) {
            const char* name = rw_via_name(w, from);
            if (!name)
                return 1;
            p.corners.front().via[kRwBackward] = name;
        }
        if (from->thermal)
            p.corners.front().text[0] = p.corners.front().text[1] = "THERMAL";
    }
    return 0;
}

// ---- stubs and paths ----

RouteFiling* rw_filing(RouteGroup* g, RouteNode* pin)
{
    for (RouteFiling* f : g->filings)
        if (f->pin == pin)
            return f;
    auto* f = new RouteFiling{pin, {}, {}};
    g->filings.push_front(f);
    return f;
}

// Takes over the path and files it under the pin it starts from. The stub enters w.stubs first, so
// rw_free releases it even when the via name is missing and this returns 1.
int rw_file_stub(RwNetWriter& w, RouteGroup* g, RouteNode* pin, RoutePath&& p)
{
    auto* stub = new RouteStub{std::move(p), false};
    w.stubs.push_back(stub);
    RouteFiling* f = rw_filing(g, pin);
    if (stub->path.end && stub->path.end->kind == kRouteKindVia) {
        const char* name = rw_via_name(w, stub->path.end);
        if (!name)
            return 1;
        // The via ends the path, so it is needed on the last corner when writing forward.
        // rw_collect names only vias that a step leaves from and has not set this one.
        stub->path.corners.back().via[kRwForward] = name;
        f->via_stubs.push_front(stub);
    } else {
        f->junction_stubs.push_front(stub);
    }
    return 0;
}

// Decides what becomes of a path from the pin start: one to another pin is a routed connection, a
// loop back to the same pin is copper, since a signal needs two different pins, and an end at a
// via or junction makes a stub.
int rw_finish(RwNetWriter& w, RouteGroup* g, RouteNode* start, RoutePath& p)
{
    if (p.corners.empty())
        return 0;
    if (rw_pin(p.end)) {
        if (p.end == start) {
            const int status = pads_write_copper_run(w, p);
            p = RoutePath{};
            return status;
        }
        rw_put_path(w, p, kRwForward, rw_connection(w, start, p.end, kRwModeRouted), true);
        return 0;
    }
    return rw_file_stub(w, g, start, std::move(p));
}

RouteCorner rw_reversed(RouteCorner k)
{
    std::swap(k.text[0], k.text[1]);
    std::swap(k.via[0], k.via[1]);
    return k;
}

// two branch paths from one node: one remains in a, b is emptied
int rw_combine(RwNetWriter& w, RouteGroup* g, RoutePath& a, RoutePath& b)
{
    if (b.corners.empty())
        return 0;
    if (a.corners.empty()) {
        a = std::move(b);
        b = RoutePath{};
        return 0;
    }
    const bool pa = rw_pin(a.end), pb = rw_pin(b.end);
    // Just one branch reaches a pin. The stub then runs from that pin back through the node to the
    // other end, and the pin's branch also stays in a, so the caller can still connect its own
    // start to the pin.
    if (pa != pb) {
        RoutePath& pin_path = pa ? a : b;
        RoutePath& other = pa ? b : a;
        RoutePath stub = std::move(other);
        // Pushing each corner to the front turns the pin's branch round: node, c, pin before node,
        // d becomes pin, c, node, node, d. The corners' own directions have to be swapped with it.
        for (const RouteCorner& k : pin_path.corners)
            stub.corners.push_front(rw_reversed(k));
        if (int status = rw_file_stub(w, g, pin_path.end, std::move(stub)))
            return status;
        if (!pa)
            a = std::move(b);
        b = RoutePath{};
        return 0;
    }
    // When both branches end at pins or neither does, the one with fewer corners goes on to the
    // caller. With 7 and 4 corners the one of 4 stays; on a tie b stays.
    const bool a_longer = a.corners.size() >= b.corners.size();
    // Two different pins are connected through the node: a is written backward to it and b forward
    // from it. If both end at the same pin, or at no pin, the longer branch becomes copper
    // instead.
    if (pa && a.end != b.end) {
        RouteConnection* c = rw_connection(w, a.end, b.end, kRwModeRouted);
        rw_put_path(w, a, kRwBackward, c, false);
        const RouteCorner& fa = a.corners.front();
        const RouteCorner& fb = b.corners.front();
        // Both branches have a corner at the node. The second is left out only on the same layer
        // and without a via, because a layer change needs both corners.
        const bool skip = fa.x == fb.x && fa.y == fb.y && fa.layer == fb.layer && fa.via[kRwBackward].empty() &&
                          fb.via[kRwForward].empty();
        rw_put_path(w, b, kRwForward, c, true, skip);
    } else if (int status = pads_write_copper_run(w, a_longer ? a : b)) {
        return status;
    }
    if (a_longer)
        a = std::move(b);
    b = RoutePath{};
    return 0;
}

// Follows a trace from start until it meets a pin, a dead end or a branching, and works off
// everything behind that point by recursion. One call from a pin end can so cover a whole
// component. Connections, copper and stubs found on the way are recorded at once; what is left for
// the caller comes back in p. Any status other than 0 ends the walk.
int pads_walk(RwNetWriter& w, RouteGroup* g, RouteNode* start, RouteLink* trace, RoutePath& p, int depth)
{
    if (depth > kRwMaxDepth)
        return kRouteTooDense;
    std::vector<RwStep> stack;
    RouteNode* at = start;
    RouteLink* link = trace;
    RouteNode* n = nullptr;
    for (;;) {
        stack.push_back(RwStep{at, link});
        // Marked before the far node is looked at, so the edge does not count among that node's
        // free links and a loop cannot be walked twice.
        link->edge->used = 1;
        n = rw_other(link);
        if (!n)
            return 0;  // every free end has a node: nothing to follow
        if (rw_pin(n))
            break;
        const int left = rw_unwalked_count(n);
        // Nothing leads on from this via or junction, so the path ends here, to become a stub or
        // to be combined by the caller.
        if (left == 0) {
            p.end = n;
            return rw_collect(w, stack, p);
        }
        // With one way on, the walk stays in this loop and goes no deeper, so a long chain of
        // traces does not use up kRwMaxDepth.
        if (left == 1) {
            // the link from n's side of the next trace
            at = n;
            link = rw_unwalked(n);
            continue;
        }
        RoutePath a, b;
        // Fetched before the first branch is walked. That walk can come round in a loop and use up
        // this edge, which is why it is tested again below.
        RouteLink* second = rw_unwalked(n, 1);
        if (int status = pads_walk(w, g, n, rw_unwalked(n), a, depth + 2))
            return status;
        if (!second->edge->used)
            if (int status = pads_walk(w, g, n, second, b, depth + 2))
                return status;
        if (int status = rw_combine(w, g, a, b))
            return status;
        // The remaining branches are taken one at a time. rw_combine leaves b empty after each
        // round, so two paths are enough for any number of branches.
        while (RouteLink* more = rw_unwalked(n)) {
            RoutePath& slot = a.corners.empty() ? a : b;
            if (int status = pads_walk(w, g, n, more, slot, depth + 1))
                return status;
            if (int status = rw_combine(w, g, a, b))
                return status;
        }
        p = std::move(a.corners.empty() ? b : a);
        // No branch left a path, so the node itself is the end, and rw_collect starts the corners
        // from it.
        if (p.corners.empty())
            p.end = n;
        if (int status = rw_collect(w, stack, p))
            return status;
        return rw_pin(start) ? rw_finish(w, g, start, p) : 0;
    }
    p.end = n;
    if (int status = rw_collect(w, stack, p))
        return status;
    // A path from pin to pin is complete and is written now, from the reached pin back to start. A
    // start that is no pin belongs to a branching node, and that call keeps the path in p for
    // rw_combine.
    if (rw_pin(start)) {
        if (n == start) {
            if (int status = pads_write_copper_run(w, p))
                return status;
        } else {
            rw_put_path(w, p, kRwBackward, rw_connection(w, n, start, kRwModeRouted), true);
        }
        // Emptied so that rw_finish in the caller finds no corners and does not write the path
        // again.
        p = RoutePath{};
    }
    // The walk goes on from the pin it reached, which now acts as the start for the traces leaving
    // it.
    while (RouteLink* more = rw_unwalked(n)) {
        RoutePath q;
        if (int status = pads_walk(w, g, n, more, q, depth + 1))
            return status;
        if (int status = rw_finish(w, g, n, q))
            return status;
    }
    return 0;
}

// ---- joining ----

double rw_distance(const RouteNode* a, const RouteNode* b)
{
    // Converted to double before subtracting, as the difference of two 32-bit coordinates can
    // overflow.
    return std::hypot(double(a->x) - b->x, double(a->y) - b->y);
}

RouteNode* rw_far_node(const RouteStub* s) { return s->path.end; }

// Bridges the gap between two stub ends: along s1 from f1 to its end, on layer 0 to the end of s2,
// then back along s2 to f2. The layer 0 marking of s1 and the corner put after it are the two ends
// of the gap, and the net's lone vias go between them.
int rw_join_stubs(RwNetWriter& w, RouteStub* s1, RouteNode* f1, RouteStub* s2, RouteNode* f2)
{
    s1->joined = s2->joined = true;
    RouteConnection* c = rw_connection(w, f1, f2, kRwModeJoined);
    rw_put_path(w, s1->path, kRwForward, c, true);
    const RouteCorner& last = s2->path.corners.back();
    pads_put_corner_line(w, last.x, last.y, 0, last.width, last.flags, last.text[kRwForward], last.via[kRwForward], c);
    if (rw_list_lone_vias(w, c))
        return 1;
    rw_put_path(w, s2->path, kRwBackward, c, true);
    return 0;
}

// Like rw_join_stubs, but with a bare pin on the far side: from q on layer 0 to the stub's end,
// then backward along the stub to f1.
int rw_join_pin(RwNetWriter& w, RouteStub* s1, RouteNode* f1, RouteNode* q)
{
    s1->joined = true;
    RouteConnection* c = rw_connection(w, q, f1, kRwModeJoined);
    const RouteCorner& last = s1->path.corners.back();
    pads_put_corner_line(w, q->x, q->y, 0, last.width, last.flags, q->thermal ? "THERMAL" : "", "", c);
    if (rw_list_lone_vias(w, c))
        return 1;
    pads_put_corner_line(w, last.x, last.y, 0, last.width, last.flags, last.text[kRwForward], last.via[kRwForward], c);
    rw_put_path(w, s1->path, kRwBackward, c, true);
    return 0;
}

int rw_join_pair(RwNetWriter& w, RouteNode* q, RouteNode* r)
{
    // Decided before the lone vias are listed, as that call sets lone_listed. The pair counts as
    // joined only if it carries those vias; otherwise it is unrouted.
    const int mode = !w.lone_listed && !w.lone_vias.empty() ? kRwModeJoined : kRwModeUnrouted;
    RouteConnection* c = rw_connection(w, q, r, mode);
    if (rw_list_lone_vias(w, c))
        return 1;
    pads_put_corner_line(w, q->x, q->y, 0, g_last_width, 0, q->thermal ? "THERMAL" : "", "", c);
    return 0;
}

// every stub of a group, via stubs before junction stubs, with its pin
template <class Fn>
void rw_each_stub(RouteGroup* g, Fn fn)
{
    // fn may mark stubs as joined but must not file new ones, since that would change the deques
    // during the loop. The join functions keep to this.
    for (RouteFiling* f : g->filings) {
        for (RouteStub* s : f->via_stubs)
            fn(f->pin, s);
        for (RouteStub* s : f->junction_stubs)
            fn(f->pin, s);
    }
}

void rw_merge(RwNetWriter& w, RouteGroup* a, RouteGroup* b)
{
    // The smaller label remains and is given to every component with the larger one: merging 2 and
    // 5 also moves all others labelled 5 to 2. Equal labels change nothing.
    const std::int32_t from = std::max(a->group, b->group), to = std::min(a->group, b->group);
    for (RouteGroup* g : w.groups)
        if (g->group == from)
            g->group = to;
}

RouteNode* rw_first_pin(RwNetWriter& w, RouteGroup* g)
{
    for (RouteNode* n = w.nodes; n; n = n->next)
        if (rw_pin(n) && n->component == g->component)
            return n;
    return nullptr;
}

// Joins the stubs of a net with a single component. Each goes to the nearest free stub end of
// another pin, failing that to the nearest other pin end, and failing that to the first other pin
// in the node list.
int rw_join_single(RwNetWriter& w, RouteGroup* g)
{
    int status = 0;
    rw_each_stub(g, [&](RouteNode* f1, RouteStub* s1) {
        // A stub may have been taken as the partner of an earlier one and is then finished.
        if (status || s1->joined)
            return;
        RouteNode* far = rw_far_node(s1);
        RouteStub* best = nullptr;
        RouteNode* best_pin = nullptr;
        double d = 0;
        rw_each_stub(g, [&](RouteNode* f2, RouteStub* s2) {
            if (s2 == s1 || s2->joined || f2 == f1)
                return;
            const double dd = rw_distance(far, rw_far_node(s2));
            if (!best || dd < d) {
                best = s2;
                best_pin = f2;
                d = dd;
            }
        });
        if (best) {
            status = rw_join_stubs(w, s1, f1, best, best_pin);
            return;
        }
        RouteNode* pin = nullptr;
        for (RouteNode* q : g->pin_ends)
            if (q != f1 && (!pin || rw_distance(far, q) < d)) {
                pin = q;
                d = rw_distance(far, q);
            }
        // Reached without a pin when the component has no other pin with a single link; pins in
        // the middle of the routing will do then.
        for (RouteNode* n = w.nodes; n && !pin; n = n->next)
            if (rw_pin(n) && n != f1)
                pin = n;
        if (pin)
            status = rw_join_pin(w, s1, f1, pin);
    });
    return status;
}

// Ties several components together in three passes, each taking what the one before left apart:
// stubs, then nearest pins, then a link to the main component. The merged group labels record the
// progress between the passes.
int rw_join_several(RwNetWriter& w)
{
    // The walkable component with the lowest number. Its label can be read afresh at any time,
    // since rw_merge relabels it along with the others.
    RouteGroup* main = nullptr;
    for (RouteGroup* g : w.groups)
        if (g->walkable && !main)
            main = g;
    if (!main)
        return 0;
    int status = 0;
    // 1. stubs
    for (RouteGroup* g : w.groups) {
        if (!g->walkable)
            continue;
        rw_each_stub(g, [&](RouteNode* f1, RouteStub* s1) {
            if (status || s1->joined)
                return;
            RouteNode* far = rw_far_node(s1);
            RouteNode* pin = nullptr;
            RouteStub* stub = nullptr;
            RouteNode* stub_pin = nullptr;
            RouteGroup* found = nullptr;
            double d = 0;
            auto take_pin = [&](RouteGroup* o, RouteNode* q) {
                const double dd = rw_distance(far, q);
                // take_pin and take_stub share d, so a pin and a stub compete by distance. At
                // equal distance the candidate found first stays.
                if ((!pin && !stub) || dd < d) {
                    pin = q;
                    stub = nullptr;
                    found = o;
                    d = dd;
                }
            };
            auto take_stub = [&](RouteGroup* o, RouteNode* f2, RouteStub* s2) {
                const double dd = rw_distance(far, rw_far_node(s2));
                if ((!pin && !stub) || dd < d) {
                    stub = s2;
                    stub_pin = f2;
                    pin = nullptr;
                    found = o;
                    d = dd;
                }
            };
            // First choice: isolated pins and free stubs of groups not yet tied to this one, so
            // that each join also brings two groups together.
            for (RouteGroup* o : w.groups)
                if (o->group != g->group && o->isolated)
                    take_pin(o, o->isolated);
            for (RouteGroup* o : w.groups)
                if (o->group != g->group && o->walkable)
                    rw_each_stub(o, [&](RouteNode* f2, RouteStub* s2) {
                        if (!s2->joined)
                            take_stub(o, f2, s2);
                    });
            // Second choice: the same kinds in any other component, even in the same group, and
            // stubs that are already joined.
            if (!pin && !stub) {
                for (RouteGroup* o : w.groups)
                    if (o != g && o->isolated)
                        take_pin(o, o->isolated);
                for (RouteGroup* o : w.groups)
                    if (o != g && o->walkable)
                        rw_each_stub(o, [&](RouteNode* f2, RouteStub* s2) {
                            if (s2->joined)
                                take_stub(o, f2, s2);
                        });
            }
            if (!pin && !stub) {
                // Last choice: pin ends, first those outside the group and, only if there are
                // none, those of any other component.
                for (int pass = 0; pass < 2 && !pin; ++pass)
                    for (RouteGroup* o : w.groups)
                        if (o != g && (pass == 1 || o->group != g->group))
                            for (RouteNode* q : o->pin_ends)
                                take_pin(o, q);
            }
            if (stub)
                status = rw_join_stubs(w, s1, f1, stub, stub_pin);
            else if (pin)
                status = rw_join_pin(w, s1, f1, pin);
            // Merged at once, so the next stub no longer treats the two groups as apart.
            if (found)
                rw_merge(w, g, found);
        });
        if (status)
            return status;
    }
    // 2. components outside the main group look for the nearest pin
    for (RouteGroup* g : w.groups) {
        if (!g->walkable || g->group == main->group)
            continue;
        RouteNode* q = nullptr;
        RouteNode* r = nullptr;
        RouteGroup* found = nullptr;
        double d = 0;
        auto consider = [&](RouteNode* own, RouteGroup* o, RouteNode* cand) {
            const double dd = rw_distance(own, cand);
            // q becomes the pin of the other group and r the group's own. A null q doubles as the
            // sign that no candidate has been seen, so d is not read before it is set.
            if (!q || dd < d) {
                q = cand;
                r = own;
                found = o;
                d = dd;
            }
        };
        if (g->isolated) {
            for (RouteGroup* o : w.groups)
                if (o->group != g->group && o->isolated)
                    consider(g->isolated, o, o->isolated);
            // An isolated pin prefers another isolated pin, however far away, and looks at pin
            // ends only if there is none.
            if (!q)
                for (RouteGroup* o : w.groups)
                    if (o->group != g->group)
                        for (RouteNode* e : o->pin_ends)
                            consider(g->isolated, o, e);
        } else {
            for (RouteNode* own : g->pin_ends) {
                for (RouteGroup* o : w.groups)
                    if (o->group != g->group && o->isolated)
                        consider(own, o, o->isolated);
                for (RouteGroup* o : w.groups)
                    if (o->group != g->group)
                        for (RouteNode* e : o->pin_ends)
                            consider(own, o, e);
            }
        }
        if (q) {
            // Two outlying groups may find each other here. If 2 joins 3 both get label 2, and
            // when 3 has its turn it still searches outside that label, where it can reach group
            // 1.
            rw_merge(w, g, found);
            if (int s = rw_join_pair(w, q, r))
                return s;
        }
    }
    // 3. what is still apart joins the main component's first pin
    for (RouteGroup* g : w.groups) {
        if (!g->walkable || g->group == main->group)
            continue;
        RouteNode* own = rw_first_pin(w, g);
        RouteNode* target = rw_first_pin(w, main);
        rw_merge(w, g, main);
        if (own && target)
            if (int s = rw_join_pair(w, own, target))
                return s;
    }
    return 0;
}

// ---- writing the connections ----

int rw_write_connection(RwNetWriter& w, RouteConnection* c, std::FILE* f)
{
    const char* words[] = {" R", " P", " U"};
    if (pads_write_signal(w.width_text.c_str(), w.flag_text.c_str(), w.net->name, pads_pin_name(c->a).c_str(),
                          pads_pin_name(c->b).c_str(), words[c->mode], f))
        return 1;
    const int stop = c->mode == kRwModeRouted && c->uses == 1 && c->marked >= 0 ? c->marked : int(c->lines.size());
    for (int i = 0; i < stop; ++i)
        if (pads_put_line(c->lines[std::size_t(i)].c_str(), f))
            return 1;
    return pads_put_xy(c->b->x, c->b->y, f) || pads_put_pair(" 31 ", w.width_text.c_str(), f) ||
           pads_put_pair(" 0 ", c->b->thermal ? "THERMAL" : " ", f) || pads_put_newline(f);
}

// Writes the connections at this pin and follows each to its other pin before taking the next, so
// signals that share pins come out as a chain.
int rw_write_from(RwNetWriter& w, RouteNode* pin, std::FILE* f)
{
    for (RouteConnection* c : w.connections) {
        if (c->written || (c->a != pin && c->b != pin))
            continue;
        // Set before the recursion, so that a ring of connections such as A-B, B-C, C-A comes to
        // an end.
        c->written = true;
        if (rw_write_connection(w, c, f))
            return 1;
        if (rw_write_from(w, c->a == pin ? c->b : c->a, f))
            return 1;
    }
    return 0;
}

int rw_write_connections(RwNetWriter& w, std::FILE* f)
{
    // the chain from the newest connection, then any it did not reach
    for (RouteConnection* c : w.connections)
        if (!c->written && rw_write_from(w, c->a, f))
            return 1;
    return 0;
}

// Releases what the writer made: connections, groups with their filings, and stubs. The graph's
// nodes and edges belong to pads_write_net and stay valid, which the change to pads_write_unrouted
// relies on.
void rw_free(RwNetWriter& w)
{
    for (RouteConnection* c : w.connections)
        delete c;
    w.connections.clear();
    for (RouteGroup* g : w.groups) {
        for (RouteFiling* f : g->filings)
            delete f;
        delete g;
    }
    w.groups.clear();
    for (RouteStub* s : w.stubs)
        delete s;
    w.stubs.clear();
}

int pads_write_unrouted(RwNetWriter& w, RouteNode* nodes, RouteEdge* edges, std::FILE* routes);

// Walks each component, joins what is still apart and then writes the connections. Component
// numbers run from 1 to count, and each pin must have one, as it is used as an index. Signals
// reach routes only at the very end, so a net that proves too dense has put none there before the
// fallback.
int pads_write_components(RwNetWriter& w, std::int32_t count, RouteNode* nodes, RouteEdge* edges, std::FILE* routes)
{
    w.nodes = nodes;
    // Vias with no trace at all. They lie on no path and are listed inside a joining connection.
    for (RouteNode* n = nodes; n; n = n->next)
        if (n->kind == kRouteKindVia && !n->links)
            w.lone_vias.push_back(n);
    for (std::int32_t k = 1; k <= count; ++k) {
        auto* g = new RouteGroup{k, true, {}, {}, k, nullptr};
        g->group = k;
        w.groups.push_back(g);
    }
    // pin ends in the order of the net's pin references: the node list holds the pins newest first
    std::vector<RouteNode*> pins;
    for (RouteNode* n = nodes; n; n = n->next)
        if (rw_pin(n))
            pins.push_back(n);
    std::reverse(pins.begin(), pins.end());
    // each component's nodes and edges (by an edge's first end) in list
    // order, so that a component's searches below pass over its own only
    std::vector<std::vector<RouteNode*>> nodes_of(std::size_t(count) + 1);
    std::vector<std::vector<RouteEdge*>> edges_of(std::size_t(count) + 1);
    for (RouteNode* n = nodes; n; n = n->next)
        if (n->component >= 1 && n->component <= count)
            nodes_of[std::size_t(n->component)].push_back(n);
    for (RouteEdge* e = edges; e; e = e->next) {
        RouteNode* end = e->end_a ? e->end_a : e->end_b;
        if (end && end->component >= 1 && end->component <= count)
            edges_of[std::size_t(end->component)].push_back(e);
    }
    for (RouteNode* p : pins) {
        RouteGroup* g = w.groups[std::size_t(p->component - 1)];
        // A pin with one link is a natural start for a walk and a target for joins, and one
        // without links is isolated. Pins with more links are neither.
        const int links = rw_links(p);
        if (links == 1)
            g->pin_ends.push_back(p);
        if (links == 0)
            g->isolated = p;
    }
    int status = 0;
    for (RouteGroup* g : w.groups) {
        if (status)
            break;
        if (g->isolated)
            continue;
        if (!g->pin_ends.empty()) {
            RouteNode* s = g->pin_ends.front();
            RoutePath p;
            status = pads_walk(w, g, s, rw_unwalked(s), p, 0);
            if (!status)
                status = rw_finish(w, g, s, p);
            continue;
        }
        const std::vector<RouteNode*>& own_nodes = nodes_of[std::size_t(g->component)];
        // No pin has just one link, so the routing is closed or holds no pin. Pins are tried
        // first; finding a via, a junction or nothing comes to the same below, namely copper.
        RouteNode* start = nullptr;
        for (int kind : {kRouteKindPin, kRouteKindVia, kRouteKindJunction})
            for (auto n = own_nodes.begin(); n != own_nodes.end() && !start; ++n)
                if ((*n)->kind == kind && rw_unwalked_count(*n) >= 2)
                    start = *n;
        if (rw_pin(start)) {
            // One walk need not use all traces of this pin, so it starts again until none is left.
            while (!status && rw_unwalked(start)) {
                RoutePath p;
                status = pads_walk(w, g, start, rw_unwalked(start), p, 0);
                if (!status)
                    status = rw_finish(w, g, start, p);
            }
            continue;
        }
        // no pin to start from: the component is copper
        for (auto e = edges_of[std::size_t(g->component)].begin(); e != edges_of[std::size_t(g->component)].end() && !status;
             ++e) {
            if ((*e)->used)
                continue;
            (*e)->used = 1;
            status = pads_write_copper_edge(w, *e);
        }
        // The copper carries no vias, so these are listed with the lone ones. Vias without links
        // were added at the top and must not appear twice.
        for (RouteNode* n : own_nodes)
            if (n->kind == kRouteKindVia && n->links)
                w.lone_vias.push_back(n);
        g->walkable = false;
    }
    // With no components at all rw_join_several finds no main group and returns 0.
    if (!status)
        status = count == 1 ? (w.groups[0]->walkable ? rw_join_single(w, w.groups[0]) : 0) : rw_join_several(w);
    if (status == kRouteTooDense) {
        rw_free(w);
        return pads_write_unrouted(w, nodes, edges, routes);
    }
    if (!status)
        status = rw_write_connections(w, routes);
    rw_free(w);
    return status;
}

// Fallback for a net whose graph cannot be walked: its edges become copper, and its pins are
// chained in node order by plain signals, so n pins give n - 1 signals.
int pads_write_unrouted(RwNetWriter& w, RouteNode* nodes, RouteEdge* edges, std::FILE* routes)
{
    int edge_count = 0;
    for (RouteEdge* e = edges; e; e = e->next)
        ++edge_count;
    // All edges or none: with 100 items written, 20 edges and a limit of 110, the copper is left
    // out and only the signals are written.
    const bool copper = *w.gr + edge_count <= pads_item_limit();
    if (copper) {
        w.width_text = " " + rw_basic(127000) + " ";
        for (RouteEdge* e = edges; e; e = e->next)
            if (pads_write_copper_edge(w, e))
                return 1;
    }
    bool has_vias = false;
    for (RouteNode* n = nodes; n; n = n->next)
        has_vias = has_vias || n->kind == kRouteKindVia;
    // The first signal also lists all vias and therefore has the joined mode when there are any;
    // the mode falls back to unrouted after it.
    int mode = has_vias ? kRwModeJoined : kRwModeUnrouted;
    const char* words[] = {" R", " P", " U"};
    RouteNode* previous = nullptr;
    bool first_signal = true;
    for (RouteNode* n = nodes; n; n = n->next) {
        if (!rw_pin(n))
            continue;
        if (!previous) {
            previous = n;
            continue;
        }
        std::FILE* f = routes;
        if (pads_write_signal(w.width_text.c_str(), w.flag_text.c_str(), w.net->name, pads_pin_name(previous).c_str(),
                              pads_pin_name(n).c_str(), words[mode], f) ||
            pads_put_xy(previous->x, previous->y, f) || pads_put_pair(" 0 ", w.width_text.c_str(), f) ||
            pads_put_text(" 0 ", f) || (previous->thermal && pads_put_text("THERMAL", f)) || pads_put_newline(f))
            return 1;
        if (first_signal) {
            for (RouteNode* v = nodes; v; v = v->next) {
                if (v->kind != kRouteKindVia)
                    continue;
                auto* via = static_cast<Via*>(v->ref);
                CadViaRecord* record = via ? cad_via_record(via, &g_padsx.via_counter) : nullptr;
                // A via without a record is passed over here, while on the routed path rw_via_name
                // ends the export with a message.
                if (!record)
                    continue;
                if (pads_put_xy(v->x, v->y, f) || pads_put_pair(" 0 ", w.width_text.c_str(), f) ||
                    pads_put_pair(" 0 ", record->name, f) || (v->thermal && pads_put_pair(" ", "THERMAL", f)) ||
                    pads_put_newline(f))
                    return 1;
            }
            first_signal = false;
            mode = kRwModeUnrouted;
        }
        if (pads_put_xy(n->x, n->y, f) || pads_put_pair(" 31 ", w.width_text.c_str(), f) ||
            pads_put_text(" 0 ", f) || (n->thermal && pads_put_text("THERMAL", f)) || pads_put_newline(f))
            return 1;
        previous = n;
    }
    // Neither value is a failure: pads_write_routes uses them to choose its closing message. Real
    // write failures return 1 above.
    return copper ? kRouteTooDense : kRwLimitReached;
}

int pads_write_net(AppState* app, NetRec* net, std::int32_t* gr, std::FILE* routes, std::FILE* main)
{
    RwNetWriter w;
    w.app = app;
    w.net = net;
    w.gr = gr;
    w.main = main;
    for (Item* item = net->items ? itm_first(net->items) : nullptr; item; item = itm_next(item)) {
        if (itm_kind(item) != kItemPoly)
            continue;
        const int layer = pads_layer_number(item->layer);
        if (layer == kPadsxNotExported)
            continue;
        // These polygons are not written as copper. Their layer goes into the signals' flag text,
        // shifted by 26 bits, so layer 2 gives 134217728; with several of them the last one
        // counts.
        if (itm_poly_subtype(item) == 2) {
            w.flag_text = " " + std::to_string(long(layer) << 26) + " ";
            continue;
        }
        if (pads_write_item(app, item, "COPPER", "GR", rw_next_gr(gr), layer, -1, 0, net->name, app->apertures, main))
            return 1;
    }
    RouteEdge* edges = nullptr;
    RouteNode* nodes = nullptr;
    int status = route_graph_prepare(app, &edges, &nodes);
    if (status == kRouteTooDense) {
        status = pads_write_unrouted(w, nodes, edges, routes);
    } else if (status == 0) {
        for (RouteEdge* e = edges; e && !status;) {
            // Read now, because route_edge_remove may take the edge out of the list.
            RouteEdge* next = e->next;
            // An edge with no node at either end connects nothing. It is written as copper and
            // leaves the graph, so the walk does not meet it.
            if (!e->end_a && !e->end_b) {
                status = pads_write_item(app, e->item, "COPPER", "GR", rw_next_gr(gr), e->layer, -1, 0, net->name,
                                         app->apertures, main);
                route_edge_remove(e, &edges);
            } else if (!e->end_a || !e->end_b) {
                // An edge with one free end gets a node there, so each edge in the walk has two
                // ends; route_edge_kind is called again because the ends have changed.
                const DbPoint p = route_edge_point(e, e->end_a ? 1 : 0);
                RouteNode* end = route_end_node(p.x, p.y, &nodes);
                if (!end)
                    status = 2;
                else
                    (e->end_a ? e->end_b : e->end_a) = end;
                route_edge_kind(e);
            }
            e = next;
        }
        std::int32_t count = 0;
        // The links must exist before junctions without any can be told apart and dropped, and the
        // components are numbered after that over the nodes that remain.
        if (!status)
            status = route_link_all(edges);
        if (!status) {
            route_drop_lone_junctions(&nodes);
            status = route_components(nodes, edges, &count);
        }
        if (!status)
            status = pads_write_components(w, count, nodes, edges, routes);
    }
    // Reached with every status of the graph steps, so nodes and edges are released after failures
    // as well.
    route_nodes_free(nodes);
    route_edges_free(edges);
    return status;
}

}  // namespace

// Writes the head of a signal: the net name with width and flags on one line, then the two pins,
// the mode word and the width again. The texts are put as they come, so callers supply the blanks
// around them.
int pads_write_signal(const char* width_text, const char* flag_text, const char* net_name, const char* pin_a,
                      const char* pin_b, const char* mode_word, std::FILE* f)
{
    return pads_put_pair("*SIGNAL*", net_name, f) || pads_put_pair(width_text, flag_text, f) ||
           pads_put_text(" 0 0 -2", f) || pads_put_newline(f) || pads_put_pair(" ", pin_a, f) ||
           pads_put_pair(" ", pin_b, f) || pads_put_text(mode_word, f) || pads_put_pair(" 0", width_text, f) ||
           pads_put_newline(f);
}

int pads_write_routes(AppState* app, std::int32_t first_number, std::FILE* routes, std::FILE* main,
                      std::FILE* parts)
{
    route_layer_mode = 0;
    // Continues the numbering of the lines items already written and is raised by each net, so the
    // item limit applies to the whole export.
    std::int32_t gr = first_number;
    int k = 1, j = 1;
    char unrouted[96] = "", single[96] = "";
    int unrouted_full = 0, single_full = 0;
    bool limit = false;
    for (NetRec* net = net_first(app); net; net = net_next(net)) {
        // Set for each net, because route_graph_prepare is not passed one; cleared again after the
        // loop.
        route_current_net = net;
        const int pins = route_pin_count(net);
        // With fewer than two pins no signal can be formed, so the net's items go out as lines and
        // its vias as parts. Only nets with exactly one pin are named in the message.
        if (pins <= 1) {
            if (pins == 1)
                route_name_list_add(single, net->name, &single_full);
            if (gr < pads_item_limit()) {
                char prefix[32];
                std::snprintf(prefix, sizeof prefix, "D%dN", k);
                std::int32_t count = 0;
                if (int status = pads_write_items(app, "LINES", prefix, net->items, &count, main))
                    return status;
                gr += count;
                std::snprintf(prefix, sizeof prefix, "N%dV", j);
                if (int status = pads_write_net_via_parts(net->vias, prefix, parts))
                    return status;
                net->flags = rec_flag_set_high(net->flags);  // its vias are written
                // k and j advance only when a net was really written, so the prefixes D1N, N1V,
                // D2N, N2V stay without gaps.
                ++k;
                ++j;
            } else {
                limit = true;
            }
            continue;
        }
        const int status = pads_write_net(app, net, &gr, routes, main);
        // Too dense and limit reached are remembered for the messages, and the export goes on; any
        // other status stops it at once.
        if (status == kRouteTooDense)
            route_name_list_add(unrouted, net->name, &unrouted_full);
        else if (status == kRwLimitReached)
            limit = true;
        else if (status)
            return status;
    }
    route_current_net = nullptr;
    auto show = [](int number, const char* list) {
        int help = 0;
        const char* format = msg_get(kPadsxRouteModule, number, &help, nullptr, nullptr);
        char text[256];
        str_format(text, sizeof text, format ? format : "", list);
        msg_show(text, kSeverityComment, help);
    };
    if (*unrouted)
        show(1, unrouted);
    if (*single)
        show(2, single);
    if (limit)
        show(3, "");
    return 0;
}
