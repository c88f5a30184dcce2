// Where a reference lies: the box, location and snap point of the object an
// ItemRef names, and the surface-mount test of referenced pins and pads.
#include "aperture/aperture.h"
#include "display/display.h"
#include "frame/frame.h"
#include "model/records.h"
#include "nc/nc.h"
#include "testfix/testfix.h"
#include "tools/tools.h"

#include <cmath>

namespace {

// A miss has the nonzero code, so a result can't be tested as a truth value. 0 and 7 are hits and
// 1 is a miss; callers compare against kSnapNone.
constexpr int kSnapNone = 1;    // nothing to snap to
constexpr int kSnapMarked = 7;  // snapped to a highlighted object
constexpr int kSnapPlain = 0;

// The point of segment a-b nearest p, ends clamped, rounded to the nearest.
DbPoint segment_nearest(DbPoint a, DbPoint b, std::int32_t x, std::int32_t y)
{
    // The differences are taken in double because subtracting two far-apart 32-bit coordinates
    // could overflow an int.
    double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    double len2 = dx * dx + dy * dy;
    // Coinciding ends have no direction, and the division below would be by zero.
    if (len2 == 0)
        return a;
    // t is the share of the way from a to b at which p projects onto the line. With a (0,0), b
    // (10,0) and p (4,3), t is 40/100 = 0.4 and the result is (4,0); p (-2,3) gives a negative t
    // and returns a.
    double t = ((double(x) - a.x) * dx + (double(y) - a.y) * dy) / len2;
    if (t <= 0)
        return a;
    if (t >= 1)
        return b;
    return DbPoint{std::int32_t(std::lround(a.x + t * dx)), std::int32_t(std::lround(a.y + t * dy))};
}

// The point of a circle at its radius toward (x, y); the centre's own
// direction is undefined, so the centre gives the rightmost point.
DbPoint refs_place_circle_toward(std::int32_t cx, std::int32_t cy, std::int32_t r, std::int32_t x, std::int32_t y)
{
    // The offset is scaled to length r: centre (0,0), r 10 and target (3,4) give d = 5 and the
    // point (6,8).
    double dx = double(x) - cx, dy = double(y) - cy;
    double d = std::sqrt(dx * dx + dy * dy);
    if (d == 0)
        return DbPoint{cx + r, cy};
    // truncated toward zero
    return DbPoint{std::int32_t(cx + dx * r / d), std::int32_t(cy + dy * r / d)};
}

int mark_result(bool marked) { return marked ? kSnapMarked : kSnapPlain; }

// Ring walk over a vertex list: a vertex inside the box wins, else the
// segment from the previous vertex when it crosses the box.
int ring_walk(ListHead* ring, const Box* box, std::int32_t x, std::int32_t y, DbPoint* out)
{
    // Returns one of the kSnap codes and writes out only on a hit. The first hit in list order
    // wins, not the nearest, so an earlier segment beats a later vertex.
    VertexNode* first = vtx_first(ring);
    if (!first)
        return kSnapNone;
    // The first vertex has no segment leading to it, so it is tested ahead of the loop. A list of
    // one vertex can be hit only here.
    if (geo_point_in_box(first->x, first->y, box)) {
        *out = DbPoint{first->x, first->y};
        return mark_result(vtx_is_marked(first));
    }
    for (VertexNode *prev = first, *v = vtx_next(first); v; prev = v, v = vtx_next(v)) {
        // The vertex test must come before the segment test, so that a cursor near a corner lands
        // exactly on the corner instead of beside it.
        if (geo_point_in_box(v->x, v->y, box)) {
            *out = DbPoint{v->x, v->y};
            return mark_result(vtx_is_marked(v));
        }
        // At this point neither prev nor v is in the box, or the walk would have returned. A
        // segment that reaches into the box must therefore cross its edge, and the edge test is
        // enough.
        if (geo_segment_crosses_box_edge(prev->x, prev->y, v->x, v->y, box)) {
            *out = segment_nearest(DbPoint{prev->x, prev->y}, DbPoint{v->x, v->y}, x, y);
            // A segment counts as marked when either of its ends is.
            return mark_result(vtx_is_marked(prev) || vtx_is_marked(v));
        }
    }
    return kSnapNone;
}

int item_snap(Item* item, const Box* box, std::int32_t x, std::int32_t y, DbPoint* out)
{
    bool high = itm_is_highlighted(item);
    switch (itm_kind(item)) {
    case kItemLine: {
        int r = ring_walk(itm_vertices(item), box, x, y, out);
        return r == kSnapMarked || high ? kSnapMarked : kSnapPlain;
    }
    case kItemCircle: {
        // With any bit of flags set the snap goes to the centre, with none to the point at the
        // radius facing the cursor. Neither choice is tested against the box.
        const ItemCircle& c = item->u.circle;
        *out = item->flags ? DbPoint{c.cx, c.cy} : refs_place_circle_toward(c.cx, c.cy, c.r, x, y);
        return mark_result(high);
    }
    case kItemArc: {
        // The ends take precedence over the curve, and the start wins when both lie in the box.
        const ItemArc& a = item->u.arc;
        if (geo_point_in_box(a.sx, a.sy, box))
            *out = DbPoint{a.sx, a.sy};
        else if (geo_point_in_box(a.ex, a.ey, box))
            *out = DbPoint{a.ex, a.ey};
        else
            *out = refs_place_circle_toward(a.cx, a.cy, a.r, x, y);
        return mark_result(high);
    }
    case kItemText:
        *out = DbPoint{item->u.text.x, item->u.text.y};
        return kSnapMarked;
    case kItemPoly: {
        // The outline is tried before the voids, and the first ring that hits decides both the
        // point and the marked state. That state comes from the vertices here, not from the item's
        // own highlight.
        int r = ring_walk(itm_vertices(item), box, x, y, out);
        if (r != kSnapNone)
            return r;
        // The voids list may be null, which leaves just the outline to test.
        ListHead* voids = item->u.poly.voids;
        for (Item* v = voids ? static_cast<Item*>(voids->first) : nullptr; v; v = v->next) {
            r = ring_walk(itm_vertices(v), box, x, y, out);
            if (r != kSnapNone)
                return r;
        }
        return kSnapNone;
    }
    default:
        return kSnapNone;
    }
}

// Tests the top bit alone: 0x81 counts as highlighted, 0x7F does not.
bool flag_high(std::uint8_t flags) { return (flags & 0x80) != 0; }

DbPoint unpack(std::int64_t xy) { return DbPoint{xy_x(xy), xy_y(xy)}; }

bool in_box(DbPoint p, const Box* box) { return geo_point_in_box(p.x, p.y, box) != 0; }

// The nearest point of a step of a milled path when it lies nearer than
// the tolerance: a straight step (location kinds 0, 5) or an arc (2, 6).
bool nc_step_nearest(NcLoc* loc, NcLoc* next, std::int32_t x, std::int32_t y, std::int32_t tolerance, DbPoint* out)
{
    // Out is written only on success, so a failed step leaves the caller's value as it was.
    int kind = nc_loc_kind(loc);
    DbPoint p{};
    std::int32_t d = 0;
    // A straight step needs a following location as its far end. The last location of a path has
    // none and falls through to the final return.
    if ((kind == 0 || kind == 5) && next) {
        DbPoint a = unpack(nc_loc_xy(loc)), b = unpack(nc_loc_xy(next));
        p = segment_nearest(a, b, x, y);
        d = geo_distance(x, y, p.x, p.y);
    } else if (kind == 2 || kind == 6) {
        std::int64_t s = 0, e = 0, c = 0;
        // An arc location supplies its own start, end and centre, so next is not used for it.
        if (!nc_arc_points(loc, &s, &e, &c))
            return false;
        ArcGeom arc{xy_x(c), xy_y(c), xy_x(s), xy_y(s), xy_x(e), xy_y(e)};
        d = geo_point_arc_distance(x, y, &arc, &p);
        // The arc distance can come back negative; only its size matters for the tolerance.
        if (d < 0)
            d = -d;
    } else {
        return false;
    }
    // The limit itself is a miss: with tolerance 5 a distance of 4 snaps and a distance of 5 does
    // not.
    if (d >= tolerance)
        return false;
    *out = p;
    return true;
}

// First location of a chain inside the box.
bool first_loc_in_box(NcLoc* loc, const Box* box, DbPoint* out)
{
    // Takes the first match in chain order, even if a later location is nearer the cursor.
    for (; loc; loc = nc_loc_next(loc)) {
        DbPoint p = unpack(nc_loc_xy(loc));
        if (in_box(p, box)) {
            *out = p;
            return true;
        }
    }
    return false;
}

// The snap point of an NC path by its kind.
bool nc_path_snap(NcPath* path, const Box* box, std::int32_t x, std::int32_t y, std::int32_t tolerance,
                  DbPoint* out)
{
    // The path kind decides which accessor may be called and whether the box or tolerance matters
    // at all. Kinds 4, 9 and 10 have a single reference point and hit at any distance.
    switch (nc_path_kind(path)) {
    case 1:
    case 7:
        for (NcLoc* loc = nc_path_first_loc(path); loc; loc = nc_loc_next(loc)) {
            DbPoint p = unpack(nc_loc_xy(loc));
            if (in_box(p, box)) {
                *out = p;
                return true;
            }
            // The step's far end comes from nc_loc_next_real, while the loop itself advances with
            // nc_loc_next. Both ends are tested before the step between them, so locations win
            // over points along the path.
            NcLoc* next = nc_loc_next_real(loc);
            if (next && in_box(unpack(nc_loc_xy(next)), box)) {
                *out = unpack(nc_loc_xy(next));
                return true;
            }
            if (nc_step_nearest(loc, next, x, y, tolerance, out))
                return true;
        }
        return false;
    case 2:
    case 3:
        return first_loc_in_box(nc_drill_hits(path), box, out);
    case 8:
        return first_loc_in_box(nc_circle_locs(path), box, out);
    case 4:
        *out = unpack(nc_text_xy(path));
        return true;
    case 5:
    case 6: {
        DbPoint s = unpack(nc_slot_start(path)), e = unpack(nc_slot_end(path));
        // The ends win over the body of the slot, and the start wins if both are in the box.
        if (in_box(s, box) || in_box(e, box)) {
            *out = in_box(s, box) ? s : e;
            return true;
        }
        // Away from the ends the slot is treated as the straight line between them, and a distance
        // equal to the tolerance is a miss.
        DbPoint p = segment_nearest(s, e, x, y);
        if (geo_distance(x, y, p.x, p.y) >= tolerance)
            return false;
        *out = p;
        return true;
    }
    case 9:
    case 10:
        *out = unpack(nc_mark_xy(path));
        return true;
    default:
        return false;
    }
}

// Plated drill hits of the design's NC layers at the point: -1 when no NC
// layer has plated drill paths, 1 when one is at the point, else 0.
int drilled_at(AppState* app, std::int32_t x, std::int32_t y)
{
    // The result has three states, so -1 must not be read as true. It becomes 0 at the first path
    // of kind 2, even if that path has no hits.
    int found = -1;
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        if (lyr_type(l) != 21)
            continue;
        for (NcPath* p = nc_layer_first_pcb_path(l); p; p = nc_path_next_pcb(p)) {
            if (nc_path_kind(p) != 2)
                continue;
            if (found < 0)
                found = 0;
            for (NcLoc* h = nc_drill_hits(p); h; h = nc_loc_next(h)) {
                DbPoint q = unpack(nc_loc_xy(h));
                // The match is exact, with no tolerance: a hit at (100,200) answers 1 for that
                // point and leaves (100,201) at 0.
                if (q.x == x && q.y == y)
                    return 1;
            }
        }
    }
    return found;
}

}  // namespace

DbPoint ref_location(ItemRef* ref)
{
    // The origin is also the answer for a null ref, a missing object or an unhandled kind, so
    // callers can't tell these from an object really lying at (0,0).
    DbPoint p{0, 0};
    if (!ref)
        return p;
    // The kind says which of w1, w2 and w3 holds the object and of what type. Each cast is valid
    // only under its own case labels.
    switch (ref->kind) {
    case 3:
    case 19:
        // Pin coordinates are relative to the component, so cmp_place_point turns them into board
        // position. Pads under kind 35 are handled the same way, while those under 6 and 13 are
        // used as stored.
        if (auto* pin = static_cast<CompPin*>(ref->w2))
            p = cmp_place_point(static_cast<Component*>(ref->w1), DbPoint{pin->x, pin->y});
        break;
    case 6:
    case 13:
        if (auto* pad = static_cast<PadNode*>(ref->w1))
            p = DbPoint{pad->x, pad->y};
        break;
    case 7:
    case 14:
        if (auto* via = static_cast<Via*>(ref->w2))
            p = DbPoint{via->x, via->y};
        break;
    case 35:
        if (auto* pad = static_cast<PadNode*>(ref->w2))
            p = cmp_place_point(static_cast<Component*>(ref->w1), DbPoint{pad->x, pad->y});
        break;
    default:
        break;
    }
    return p;
}

int ref_extents(AppState* app, ItemRef* ref, Box* out)
{
    if (!ref || !out)
        return 0;
    switch (ref->kind) {
    case 1:
    case 12:
        if (!ref->w2)
            return 0;
        // For items the box is computed whole by the item code. The point-like kinds below start
        // from a box of zero size instead and grow it.
        itm_extents(out, app, static_cast<Item*>(ref->w2));
        return 1;
    case 3: {
        auto* pin = static_cast<CompPin*>(ref->w2);
        auto* c = static_cast<Component*>(ref->w1);
        if (!pin)
            return 0;
        DbPoint p = cmp_place_point(c, DbPoint{pin->x, pin->y});
        // The box must be set to the point before it is grown, because growing works on the box
        // already in out.
        geo_box_set(out, p.x, p.y, p.x, p.y);
        // The pin's aperture code depends on the layer, so the layer stored in the reference
        // decides the size of the box.
        geo_box_grow_by_dcode(app, pin_dcode_on_layer_placed(app, c, pin, ref_stored_layer(ref)), out);
        return 1;
    }
    case 6:
    case 13: {
        auto* pad = static_cast<PadNode*>(ref->w1);
        if (!pad)
            return 0;
        geo_box_set(out, pad->x, pad->y, pad->x, pad->y);
        geo_box_grow_by_dcode(app, pad->dcode, out);
        return 1;
    }
    case 7:
    case 14: {
        auto* via = static_cast<Via*>(ref->w2);
        LayerRec* layer = static_cast<LayerRec*>(ref->w3);
        // A via has no single size: its padstack is looked up by layer, so the layer in w3 is as
        // necessary as the via itself.
        if (!via || !layer)
            return 0;
        geo_box_set(out, via->x, via->y, via->x, via->y);
        geo_box_grow_by_dcode(app, pst_dcode_of_layer(via->padstack, layer), out);
        return 1;
    }
    case 35: {
        auto* pad = static_cast<PadNode*>(ref->w2);
        if (!pad)
            return 0;
        DbPoint p = ref_location(ref);
        geo_box_set(out, p.x, p.y, p.x, p.y);
        geo_box_grow_by_dcode(app, pad->dcode, out);
        return 1;
    }
    case 45:
        if (!ref->w2)
            return 0;
        nc_path_extents(out, app, ref_stored_layer(ref), static_cast<NcPath*>(ref->w2), 0);
        return 1;
    case 46: {
        auto* path = static_cast<NcPath*>(ref->w2);
        LayerRec* layer = ref_stored_layer(ref);
        if (!ref->w3)
            return 0;
        // The location comes from w3, but its size comes from the tool of the path in w2.
        nc_loc_extents(out, app, static_cast<NcLoc*>(ref->w3), nc_path_tool_size(layer, path));
        return 1;
    }
    case 51:
        if (ref->w2)
            drill_seq_extents(out, app, static_cast<SymDrillSeq*>(ref->w2));
        return 1;
    case 52:
        if (ref->w2)
            drill_hit_extents(out, app, static_cast<SymDrillHit*>(ref->w2));
        return 1;
    default:
        return 0;
    }
}

int ref_list_extents(AppState* app, ListHead* list, Box* out)
{
    if (!list || !out)
        return 0;
    bool any = false;
    for (auto* r = static_cast<ItemRef*>(list->first); r; r = r->next) {
        Box b;
        // One reference without extents fails the whole list. Out may then already hold the union
        // of the earlier ones, so it is meaningful only when the result is 1.
        if (!ref_extents(app, r, &b))
            return 0;
        // The first box is copied, not merged, because out holds nothing usable yet. Boxes
        // (0,0)-(2,2) and (5,1)-(6,3) give (0,0)-(6,3).
        if (any)
            geo_box_union(out, &b);
        else
            *out = b;
        any = true;
    }
    // An empty list returns 0 and leaves out untouched.
    return any ? 1 : 0;
}

int ref_snap_point(AppState*, std::int32_t x, std::int32_t y, std::int32_t tolerance, ItemRef* ref, DbPoint* out)
{
    if (!ref || !out)
        return kSnapNone;
    Box box;
    // The box is the tolerance turned into an area around the cursor. Kinds that name a single
    // point ignore it and snap there however far away it is.
    geo_box_around_point(&box, x, y, tolerance);
    // This cast happens before the kind is known and is harmless because the pointer is used only
    // under kind 1, where w2 is an item.
    auto* item = static_cast<Item*>(ref->w2);
    switch (ref->kind) {
    case 1:
        return item ? item_snap(item, &box, x, y, out) : kSnapNone;
    // Under this kind the pin's own coordinates are used directly, without the component placement
    // applied for kinds 3 and 19.
    case 2: {
        auto* pin = static_cast<CompPin*>(ref->w2);
        if (!pin)
            return kSnapNone;
        *out = DbPoint{pin->x, pin->y};
        return mark_result(flag_high(pin->flags));
    }
    case 3:
    case 19: {
        auto* pin = static_cast<CompPin*>(ref->w2);
        auto* c = static_cast<Component*>(ref->w1);
        if (!pin)
            return kSnapNone;
        *out = ref_location(ref);
        // A pin also counts as highlighted when its whole component is. The component may be null
        // here.
        return mark_result(flag_high(pin->flags) || (c && flag_high(c->flags)));
    }
    case 4: {
        auto* c = static_cast<Component*>(ref->w1);
        if (!c)
            return kSnapNone;
        *out = DbPoint{c->x, c->y};
        return mark_result(flag_high(c->flags));
    }
    case 6: {
        auto* pad = static_cast<PadNode*>(ref->w1);
        if (!pad)
            return kSnapNone;
        *out = DbPoint{pad->x, pad->y};
        return mark_result(pad_is_highlighted(pad));
    }
    case 7:
    case 22: {
        auto* via = static_cast<Via*>(ref->w2);
        if (!via)
            return kSnapNone;
        *out = DbPoint{via->x, via->y};
        return mark_result(flag_high(via->flags));
    }
    case 9:
    case 30:
    case 32: {
        VertexNode* v = ref_vertex(ref);
        if (!v)
            return kSnapNone;
        *out = DbPoint{v->x, v->y};
        return mark_result(vtx_is_marked(v));
    }
    case 10:
    case 31:
    case 33: {
        // Both ends of the segment are needed, and the snap point may lie anywhere between them,
        // not just at a vertex.
        VertexNode* a = ref_vertex(ref);
        VertexNode* b = ref_end_vertex(ref);
        if (!a || !b)
            return kSnapNone;
        *out = segment_nearest(DbPoint{a->x, a->y}, DbPoint{b->x, b->y}, x, y);
        return mark_result(vtx_is_marked(a) || vtx_is_marked(b));
    }
    case 34:
        // Only the ring of the item in w3 is walked, so a miss on it is final.
        return ref->w3 ? ring_walk(itm_vertices(static_cast<Item*>(ref->w3)), &box, x, y, out) : kSnapNone;
    case 36:
    case 37:
    case 39:
    case 40:
    case 41: {
        std::int32_t xy[2] = {0, 0};
        int got = 0;
        if (ref->kind == 36)
            got = tf_align_pin_xy(static_cast<AlignPin*>(ref->w1), xy);
        else if (ref->kind == 37 && ref->w1) {
            const auto* tp = static_cast<const TestPoint*>(ref->w1);
            xy[0] = tp->x;
            xy[1] = tp->y;
            got = 1;
        } else if (ref->kind == 40 && ref->w1) {
            const auto* gp = static_cast<const GridPoint*>(ref->w1);
            xy[0] = gp->x;
            xy[1] = gp->y;
            got = 1;
        } else {
            // Kinds 39 and 41 arrive here, where w1 is taken as a probe pin.
            got = tf_pin_location(static_cast<ProbePin*>(ref->w1), xy);
        }
        if (!got)
            return kSnapNone;
        *out = DbPoint{xy[0], xy[1]};
        // These kinds carry no highlight test, so a hit is reported as plain.
        return kSnapPlain;
    }
    case 45: {
        auto* path = static_cast<NcPath*>(ref->w2);
        if (!path || !nc_path_snap(path, &box, x, y, tolerance, out))
            return kSnapNone;
        return mark_result(nc_path_is_highlighted(path) != 0);
    }
    case 46: {
        auto* loc = static_cast<NcLoc*>(ref->w3);
        if (!loc)
            return kSnapNone;
        *out = unpack(nc_loc_xy(loc));
        return mark_result(nc_loc_is_highlighted(loc) != 0);
    }
    case 51: {
        auto* seq = static_cast<SymDrillSeq*>(ref->w2);
        std::int32_t first[2], last[2];
        // The ends are filled in by the call in this condition, so they may be read only after it
        // has succeeded.
        if (!seq || !sym_drill_seq_ends(seq, first, last))
            return kSnapNone;
        // the end point on a tie
        double d_first = geo_distance_sq(x, y, first[0], first[1]);
        // Squared distances order the same way as real ones and need no root. For ends (0,0) and
        // (10,0), a cursor at (3,0) compares 9 with 49 and takes the first; at (5,0) both are 25
        // and the last is taken.
        double d_last = geo_distance_sq(x, y, last[0], last[1]);
        *out = d_first < d_last ? DbPoint{first[0], first[1]} : DbPoint{last[0], last[1]};
        return mark_result(sym_drill_seq_is_highlighted(seq) != 0);
    }
    case 52: {
        auto* hit = static_cast<SymDrillHit*>(ref->w2);
        std::int32_t xy[2];
        if (!hit || !sym_drill_hit_xy(hit, xy))
            return kSnapNone;
        *out = DbPoint{xy[0], xy[1]};
        return mark_result(sym_hit_highlighted(hit) != 0);
    }
    default:
        return kSnapNone;
    }
}

int pick_snap_cursor_to_ref(AppState* app, std::int32_t x, std::int32_t y, std::int32_t tolerance, ItemRef* ref)
{
    // Starting from the given point keeps p defined, and the cursor in place, wherever the snap
    // leaves its output unwritten.
    DbPoint p{x, y};
    int r = ref_snap_point(app, x, y, tolerance, ref, &p);
    // The snap code is returned even when there is no session to move a cursor in. A null app is
    // fine for the call above, which does not use that argument.
    if (r == kSnapNone || !app || !app->session)
        return r;
    // The session keeps the cursor in board coordinates. The screen position is derived from the
    // same point and is only passed on to move the pointer.
    app->session->cursor_x = p.x;
    app->session->cursor_y = p.y;
    int px = 0, py = 0;
    view_world_to_screen(app, p.x, p.y, &px, &py);
    ui_cursor_to_client(app, px, py);
    ui_status_cursor_xy(app);
    return r;
}

int ref_is_smd(AppState* app, LayerRec* layer, ItemRef* ref)
{
    if (!ref)
        return 0;
    switch (ref->kind) {
    case 2:
    case 3:
    case 19: {
        auto* pin = static_cast<CompPin*>(ref->w2);
        // For pins the pin's own kind settles the matter; neither app nor layer is consulted.
        return pin && pin->kind == 1 ? 1 : 0;
    }
    case 6:
    case 13: {
        auto* pad = static_cast<PadNode*>(ref->w1);
        if (!app || !pad)
            return 0;
        // Pads are judged by the strongest evidence first: a padstack table that uses this layer
        // answers yes at once.
        if (pst_uses_layer(app->padstack_tables[0], layer))
            return 1;
        // Kind 13 has no further test, so the drill and aperture checks below apply to kind 6
        // only.
        if (ref->kind == 13)
            return 0;
        int drilled = drilled_at(app, pad->x, pad->y);
        // Drill data decides when there is any: 1 means a plated hole at the pad, so not
        // surface-mount, and 0 means none there, so it is. Only -1, no plated drill paths at all,
        // falls through to the aperture table.
        if (drilled >= 0)
            return drilled ? 0 : 1;
        return apt_table_entry_is_smd(app->apertures, pad->dcode) ? 1 : 0;
    }
    default:
        return 0;
    }
}
