// Referenced objects into polygon-engine geometry: items, pins, pads, vias,
// vertices and segments, component texts and graphics, voids and NC data,
// each by its reference kind; whole reference lists united (two-vertex lines
// of one direction among themselves first); vias flashed by their padstack;
// NC location lists as engine lines, NC paths as the area their tool cuts.
#include <algorithm>
#include <cstdlib>

#include "aperture/aperture.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "poly/poly.h"

namespace {

constexpr int kPfrRoundStyle = 4, kPfrSquareStyle = 1;
constexpr int kPfrAptRound = 1, kPfrAptSquare = 2;
constexpr std::int32_t kPfrArcClose = 10;  // arc ends this near make a full circle

// A null app gives a null table, which pfr_flash_begin refuses.
ApertureTable* pfr_table(AppState* app) { return app ? app->apertures : nullptr; }

// a list that holds nothing is no geometry
PEGeom* pfr_nonempty(PEGeom* g)
{
    // Only lists are tested; a single shape passes through as it is. An empty list is deleted
    // here, so the caller has to go on with the returned pointer and forget the one it passed in.
    if (g && pe_is_list(g) && !pe_first_geom(g)) {
        pe_delete_geom(g);
        return nullptr;
    }
    return g;
}

// Kinds 12, 13 and 14 carry the objects of kinds 1, 6 and 7 in the same
// slots; the model's accessors know only the latter.
ItemRef pfr_as_kind(const ItemRef* ref, int kind)
{
    // The copy leaves the caller's reference untouched. Its next is cleared because the alias
    // stands alone and belongs to no list.
    ItemRef alias = *ref;
    alias.kind = kind;
    alias.next = nullptr;
    return alias;
}

// Flashes the pin's aperture for the layer stored in the reference, or its smt_dcode when no layer
// is stored. A dcode of -1 gives status 1, so a list holding such a pin still yields the geometry
// of its other objects. A missing pin leaves the status at 0, which pe_from_ref turns into 2.
PEGeom* pfr_pin(AppState* app, ItemRef* ref, int* status)
{
    CompPin* pin = ref_pin(ref);
    if (!pin)
        return nullptr;
    LayerRec* layer = ref_stored_layer(ref);
    const int dcode = layer ? pin_dcode_on_layer(pin, layer) : pin->smt_dcode;
    if (dcode == -1) {
        *status = 1;
        return nullptr;
    }
    DbPoint at{pin->x, pin->y};
    // A component's pin has to be placed through the component before it is flashed; a pin without
    // one is flashed at its stored position.
    if (Component* c = ref_component(ref))
        at = cmp_place_point(c, at);
    return pe_aperture_at(app, pfr_table(app), at.x, at.y, dcode);
}

// The pad carries its own position and dcode, so no layer is looked up.
PEGeom* pfr_pad(AppState* app, ItemRef* ref)
{
    PadNode* pad = ref_pad(ref);
    return pad ? pe_aperture_at(app, pfr_table(app), pad->x, pad->y, pad->dcode) : nullptr;
}

// The padstack gives a via its aperture layer by layer, so a reference without a stored layer
// cannot be resolved. That is status 1, a skip and not a failure.
PEGeom* pfr_via(AppState* app, ItemRef* ref, int* status)
{
    LayerRec* layer = ref_stored_layer(ref);
    if (!layer) {
        *status = 1;
        return nullptr;
    }
    return pe_from_via(app, static_cast<Via*>(ref->w2), layer);
}

// Flashes the item's aperture at one vertex. An item whose aperture is -1 has nothing to flash and
// gives status 1, which does not spoil a list.
PEGeom* pfr_vertex_flash(AppState* app, ItemRef* ref, int* status)
{
    Item* item = ref_item(ref);
    VertexNode* v = ref_vertex(ref);
    if (!item || !v)
        return nullptr;
    if (item->aperture == -1) {
        *status = 1;
        return nullptr;
    }
    const DbPoint p = vtx_location(v);
    return pe_aperture_at(app, pfr_table(app), p.x, p.y, item->aperture);
}

// the stroke of a line item: its own width with round ends, a round
// aperture's X size round, a square aperture's X size square; false for any
// other aperture
bool pe_ref_stroke(AppState* app, const Item* item, std::int32_t* width, int* style)
{
    *width = item->width;
    *style = kPfrRoundStyle;
    // A width of 0 counts as the item's own; only a negative width leads on to the aperture. When
    // the result is false, *width still holds that negative value and must not be used.
    if (item->width >= 0)
        return true;
    // The index is checked before the fetch, and a missing aperture gets type 0, so it is refused
    // together with the unsupported shapes.
    Aperture* a = apt_table_valid_index(pfr_table(app), item->aperture) ? apt_table_get(pfr_table(app), item->aperture)
                                                                         : nullptr;
    const int type = a ? apt_type(a) : 0;
    if (type != kPfrAptRound && type != kPfrAptSquare)
        return false;
    *width = apt_size_x(a);
    *style = type == kPfrAptSquare ? kPfrSquareStyle : kPfrRoundStyle;
    return true;
}

// the referenced stretch of an item's vertices stroked by its own width or
// its round or square aperture; status 2 for any other aperture, a refused
// vertex or an end vertex never met
PEGeom* pfr_segment(AppState* app, ItemRef* ref, int* status)
{
    Item* item = ref_item(ref);
    VertexNode* from = ref_vertex(ref);
    if (!item || !from)
        return nullptr;
    std::int32_t width = 0;
    int style = kPfrRoundStyle;
    if (!pe_ref_stroke(app, item, &width, &style)) {
        *status = 2;
        return nullptr;
    }
    VertexNode* end = ref_end_vertex(ref);
    PEGeom* line = pe_new_line();
    if (!line)
        return nullptr;
    // Without an end vertex the stretch runs to the last vertex, so met starts as true. Otherwise
    // the walk has to reach that very node: the comparison is by pointer, and another vertex at
    // the same position does not end it.
    bool met = end == nullptr, refused = false;
    for (VertexNode* v = from; v && !refused; v = vtx_next(v)) {
        const DbPoint p = vtx_location(v);
        refused = pe_add_vtx(line, p.x, p.y) != 0;
        if (v == end) {
            met = true;
            break;
        }
    }
    PEGeom* stroked = nullptr;
    if (met && !refused)
        stroked = pe_line_to_poly_list(line, width, style);
    // The centre line was needed only as input for the stroke, so it is deleted on success and
    // failure alike.
    pe_delete_geom(line);
    if (!stroked)
        *status = 2;
    return stroked;
}

// Reverses each member in place and returns the same list, so it can be wrapped round the call
// that builds the list. Null passes through.
PEGeom* pfr_reversed(PEGeom* g)
{
    if (g)
        for (PEGeom* m = pe_first_geom(g); m; m = pe_next_geom(m))
            pe_reverse(m);
    return g;
}

// A round aperture of the diameter in the design's table, found or added;
// an added one is cleared again by pfr_flash_done.
struct PfrFlash {
    ApertureTable* table = nullptr;
    int index = -1;
    // Set only when this flash put the aperture into the table; one that the design already had
    // must survive pfr_flash_done.
    bool added = false;
};

bool pfr_flash_begin(AppState* app, std::int32_t diameter, PfrFlash* f)
{
    f->table = pfr_table(app);
    if (!f->table || diameter <= 0)
        return false;
    // The plain search comes first to learn whether the aperture already exists. The find-or-add
    // call returns just an index, and clearing that index later could remove an aperture the
    // design uses.
    f->index = apt_table_find_params(f->table, kPfrAptRound, diameter, diameter, 0.0, nullptr, nullptr);
    if (f->index < 0) {
        f->index = apt_table_find_or_add_shape(f->table, kPfrAptRound, diameter, diameter, 0.0, nullptr, nullptr);
        f->added = f->index >= 0;
    }
    return f->index >= 0;
}

// Call this after the geometry has been built, because an added index is no longer valid
// afterwards. Resetting added keeps a second call from clearing the slot again.
void pfr_flash_done(PfrFlash* f)
{
    if (f->added)
        apt_table_clear(f->table, f->index);
    f->added = false;
}

// a location's position as a vertex; 0 when refused
int pfr_add_pos(PEGeom* line, NcLoc* loc)
{
    DbPoint p{};
    nc_loc_pos(loc, &p);
    return pe_add_vtx(line, p.x, p.y) == 0 ? 1 : 0;
}

// the arc of an arc or plunge-and-arc location to the next real location;
// ends within 10 units make two halves split opposite the start
int pfr_add_arc(PEGeom* line, NcLoc* loc)
{
    NcArcData* a = nc_arc_data(loc);
    NcLoc* next = nc_loc_next_real(loc);
    if (!a || !next)
        return 0;
    DbPoint s{}, e{};
    nc_loc_pos(loc, &s);
    nc_loc_pos(next, &e);
    const int dir = a->direction == 1 ? 1 : 0;
    // A start at (100, 0) about the centre (0, 0) has its opposite point at (-100, 0). The two
    // halves then run from the start to that point and on to the end in the same direction, which
    // leaves no doubt that a full turn is meant and not a tiny arc.
    if (std::abs(s.x - e.x) <= kPfrArcClose && std::abs(s.y - e.y) <= kPfrArcClose) {
        const DbPoint mid = geo_rotate_about(a->cx, a->cy, s.x, s.y, 180.0);
        return pe_add_arc_to_line(line, a->cx, a->cy, a->radius, s.x, s.y, mid.x, mid.y, dir) == 0 &&
               pe_add_arc_to_line(line, a->cx, a->cy, a->radius, mid.x, mid.y, e.x, e.y, dir) == 0;
    }
    return pe_add_arc_to_line(line, a->cx, a->cy, a->radius, s.x, s.y, e.x, e.y, dir) == 0 ? 1 : 0;
}

// a route's locations stroked by the tool into the out list, line by line
// (an extraction ends a line); false for a kind a route cannot hold
bool pfr_stroke_route(ListHead* locs, std::int32_t size, PEGeom* out)
{
    PEGeom* line = nullptr;
    // Turns the open line into area, deletes it and clears the pointer, so that the next location
    // begins a new line and is not joined to the last one.
    auto finish = [&]() {
        PEGeom* stroked = pe_line_to_poly_list(line, size, kPfrRoundStyle);
        pe_delete_geom(line);
        line = nullptr;
        return stroked && pe_add_geom(out, stroked) == 0;
    };
    for (auto* l = locs ? static_cast<NcLoc*>(locs->first) : nullptr; l; l = l->next) {
        if (l->kind == 8)
            continue;  // perforation holes are drilled, not milled
        if (l->kind != 0 && l->kind != 2 && l->kind != 4 && l->kind != 5 && l->kind != 6) {
            pe_delete_geom(line);
            return false;
        }
        // A line is opened only when a location needs it, so nothing is left open when the route
        // ends with an extraction.
        if (!line && !(line = pe_new_line()))
            return false;
        // An arc location contributes its curve up to the next real location; the other kinds
        // contribute just their own position.
        const bool arc = l->kind == 2 || l->kind == 6;
        if (!(arc ? pfr_add_arc(line, l) : pfr_add_pos(line, l))) {
            pe_delete_geom(line);
            return false;
        }
        // The extraction's own position has been added by now, so the cut still reaches it before
        // the line ends.
        if (l->kind == 4 && !finish())
            return false;
    }
    // A route that ends without an extraction still gets its last line stroked. An empty route
    // returns true and leaves the out list empty, which nc_path_cut_geometry tests for itself.
    return !line || finish();
}

// One aperture serves the whole list: it is found or added once, flashed at each location and
// released after the last. A failed flash stops the loop, but pfr_flash_done still runs, so an
// added aperture does not stay in the table.
bool pfr_flash_locs(AppState* app, ListHead* locs, std::int32_t size, PEGeom* out)
{
    PfrFlash flash;
    if (!pfr_flash_begin(app, size, &flash))
        return false;
    bool ok = true;
    for (auto* l = locs ? static_cast<NcLoc*>(locs->first) : nullptr; l && ok; l = l->next) {
        DbPoint p{};
        nc_loc_pos(l, &p);
        ok = pe_add_aperture_at(app, flash.table, p.x, p.y, flash.index, out) == 1;
    }
    pfr_flash_done(&flash);
    return ok;
}

}  // namespace

// Looks up the via's aperture for this layer in its padstack and adds the flash to a list the
// caller owns. Returns 0 without a via or padstack, otherwise the result of pe_add_aperture_at.
int pe_add_via(AppState* app, Via* via, LayerRec* layer, PEGeom* list)
{
    if (!via || !via->padstack)
        return 0;
    const DbPoint at = via_location(via);
    return pe_add_aperture_at(app, pfr_table(app), at.x, at.y, pst_dcode_of_layer(via->padstack, layer), list);
}

// Puts the via's flash into a list of its own. When the flash cannot be added the list is deleted,
// so the caller gets null and has nothing to free.
PEGeom* pe_from_via(AppState* app, Via* via, LayerRec* layer)
{
    PEGeom* list = pe_new_list();
    if (list && !pe_add_via(app, via, layer, list)) {
        pe_delete_geom(list);
        return nullptr;
    }
    return list;
}

// Converts one reference; the caller owns the result. Status 0 means converted, 1 an object passed
// over, 2 a failure. A null reference or a kind outside 0 to 46 returns null and leaves the status
// as it was.
PEGeom* pe_from_ref(AppState* app, ItemRef* ref, int* status)
{
    int ignored = 0;
    if (!status)
        status = &ignored;
    if (!ref || ref->kind < 0 || ref->kind > 46)
        return nullptr;
    ItemRef alias{};
    if (ref->kind == 12 || ref->kind == 13 || ref->kind == 14) {
        alias = pfr_as_kind(ref, ref->kind == 12 ? 1 : ref->kind == 13 ? 6 : 7);
        ref = &alias;
    }
    PEGeom* g = nullptr;
    // The incoming status is kept for the default branch, which puts it back. The helpers have to
    // start from 0, so that a null result without a stated reason can be told apart below.
    const int before = *status;
    *status = 0;
    switch (ref->kind) {
    case 1:
    case 15:
    case 16:
    case 17:
        if (Item* item = ref_item(ref))
            g = pe_from_item(item, pfr_table(app));
        break;
    case 2:
    case 3:
    case 19:
        g = pfr_pin(app, ref, status);
        break;
    case 6:
    case 35:
        g = pfr_pad(app, ref);
        break;
    case 7:
    case 22:
        g = pfr_via(app, ref, status);
        break;
    case 9:
    case 30:
        g = pfr_vertex_flash(app, ref, status);
        break;
    case 10:
    case 31:
        g = pfr_segment(app, ref, status);
        break;
    case 34: {
        // the whole void: its area, reversed
        Item* hole = ref_void(ref);
        if (hole)
            g = pfr_reversed(pe_from_item(hole, pfr_table(app)));
        break;
    }
    case 45:
        g = nc_path_cut_geometry(app, ref_stored_layer(ref), ref_nc_path(ref));
        break;
    case 46:
        g = nc_loc_flash_geometry(app, ref_stored_layer(ref), ref_nc_path(ref), ref_nc_vertex(ref));
        break;
    // These kinds yield no geometry here and count as passed over: status 1 lets pe_from_ref_list
    // carry on with the rest.
    case 0: case 4: case 5: case 8: case 11: case 18: case 20: case 21: case 23: case 24: case 25: case 26:
    case 27: case 28: case 29: case 32: case 33: case 36: case 37: case 38: case 39: case 40: case 42:
        *status = 1;
        return nullptr;
    default:
        *status = before;  // not convertible, not counted either
        return nullptr;
    }
    g = pfr_nonempty(g);
    // Some helpers return null without setting a status, for instance when the object is missing.
    // That becomes failure 2 here, while a status of 1 is kept.
    if (!g && *status == 0)
        *status = 2;
    return g;
}

// Sorts a two-vertex line by direction: 0 horizontal, 1 rising diagonal, 2 vertical, 3 falling
// diagonal, 4 everything else. From (0, 0), an end at (100, 100) gives 1, (100, -100) gives 3 and
// (100, 50) gives 4. The result is an index into the five lists of pe_from_ref_list.
int pe_line_direction_class(ItemRef* ref)
{
    if (!ref || (ref->kind != 1 && ref->kind != 12))
        return 4;
    // The slot is read directly because the reference may still be of kind 12, which the accessors
    // do not know.
    auto* item = static_cast<Item*>(ref->w2);
    if (!item || itm_kind(item) != kItemLine || !item->u.line.vertices || item->u.line.vertices->count != 2)
        return 4;
    const DbPoint a = vtx_location(vtx_first(item->u.line.vertices));
    const DbPoint b = vtx_location(vtx_last(item->u.line.vertices));
    // Two 32-bit coordinates can lie further apart than 32 bits can hold, hence the wider
    // differences. A line with both ends at one point has dy 0 and lands in class 0.
    const std::int64_t dx = std::int64_t(b.x) - a.x, dy = std::int64_t(b.y) - a.y;
    if (dy == 0)
        return 0;
    if (dx == 0)
        return 2;
    if (dx == dy)
        return 1;
    return dx == -dy ? 3 : 4;
}

// Converts the whole list into one united area that the caller owns. Null comes back both for a
// failure (status 2) and for a list that gave no geometry, so the status is needed to tell them
// apart.
PEGeom* pe_from_ref_list(AppState* app, ListHead* refs, int* status)
{
    int ignored = 0;
    if (!status)
        status = &ignored;
    *status = 0;
    PEGeom* classes[5] = {};
    bool made = true;
    for (PEGeom*& c : classes)
        made = (c = pe_new_list()) != nullptr && made;
    int worst = made ? 0 : 2;
    for (ItemRef* r = refs && made ? static_cast<ItemRef*>(refs->first) : nullptr; r; r = r->next) {
        int st = 0;
        PEGeom* g = pe_from_ref(app, r, &st);
        // The worst status wins: 0, 1, 0 gives 1 and the area is still built, while a single 2
        // drops the whole result.
        worst = std::max(worst, st);
        if (g)
            pe_add_geom(classes[pe_line_direction_class(r)], g);
    }
    *status = worst;
    if (worst != 2) {
        // each direction's lines united among themselves first
        for (int c = 0; c < 4; ++c) {
            PEGeom* list = classes[c];
            // pe_merge consumes its input, so the slot is cleared first; otherwise the cleanup
            // loop at the end would delete the same list again.
            classes[c] = nullptr;
            if (!pe_first_geom(list)) {
                pe_delete_geom(list);
                continue;
            }
            PEGeom* united = pe_merge(list, 1);
            if (united)
                pe_add_geom(classes[4], united);
        }
        // Slots 0 to 3 are null by now and the merge takes the last list, so this return leaves
        // nothing behind to free.
        if (pe_first_geom(classes[4]))
            return pe_merge(classes[4], 1);
    }
    for (PEGeom* c : classes)
        pe_delete_geom(c);
    return nullptr;
}

// Builds the centre line of a stretch of locations, unstroked and owned by the caller. Unlike
// pfr_stroke_route it does not split at an extraction, and it skips other kinds where that one
// fails.
PEGeom* pe_from_nc_locs(NcLoc* first, NcLoc* end)
{
    PEGeom* line = pe_new_line();
    if (!line)
        return nullptr;
    bool ok = true;
    for (NcLoc* l = first; l && l != end && ok; l = l->next) {
        if (l->kind == 0 || l->kind == 4 || l->kind == 5)
            ok = pfr_add_pos(line, l) == 1;
        else if (l->kind == 2 || l->kind == 6)
            ok = pfr_add_arc(line, l) == 1;
    }
    // The loop stops before end, so its position is added here as a plain point. An arc that
    // starts at end is not followed.
    if (ok && end)
        ok = pfr_add_pos(line, end) == 1;
    if (!ok) {
        pe_delete_geom(line);
        return nullptr;
    }
    return line;
}

PEGeom* nc_path_cut_geometry(AppState* app, LayerRec* layer, NcPath* path)
{
    if (!path)
        return nullptr;
    const std::int32_t size = nc_path_tool_size(layer, path);
    PEGeom* list = pe_new_list();
    if (!list)
        return nullptr;
    // Stays false for a path kind that neither case group names, so such a path ends as null
    // below.
    bool ok = false;
    switch (path->kind) {
    case 1:
    case 5:
    case 7:
        ok = pfr_stroke_route(nc_path_locs(path), size, list);
        break;
    case 2:
    case 3:
    case 4:
    case 6:
    case 8:
        ok = pfr_flash_locs(app, nc_path_locs(path), size, list);
        break;
    default:
        break;
    }
    if (!ok || !pe_first_geom(list)) {
        pe_delete_geom(list);
        return nullptr;
    }
    return pe_merge(list, 1);  // a new list; the input consumed
}

// Flashes a single location of a path. Unlike the whole-path flash, which takes every location,
// this one also requires the location's kind to be 0, 1, 7, 9 or 11.
PEGeom* nc_loc_flash_geometry(AppState* app, LayerRec* layer, NcPath* path, NcLoc* loc)
{
    if (!path || !loc)
        return nullptr;
    const int pk = path->kind, lk = loc->kind;
    if (!(pk == 2 || pk == 3 || pk == 4 || pk == 6 || pk == 8))
        return nullptr;
    if (!(lk == 0 || lk == 1 || lk == 7 || lk == 9 || lk == 11))
        return nullptr;
    PfrFlash flash;
    if (!pfr_flash_begin(app, nc_path_tool_size(layer, path), &flash))
        return nullptr;
    DbPoint p{};
    nc_loc_pos(loc, &p);
    PEGeom* list = pe_aperture_at(app, flash.table, p.x, p.y, flash.index);
    pfr_flash_done(&flash);
    return list;
}

// Picks the layer's objects in and around the box, unites them and clips the result to the box.
// The kinds come from the caller's filter, but its layer choice is overwritten here.
PEGeom* pe_layer_area(AppState* app, LayerRec* layer, SelectionFilter* filter, const Box* box, ListHead** refs)
{
    if (!app || !layer || !filter || !box)
        return nullptr;
    edit_filter_reset_layers(app, filter, 0);
    edit_filter_set_layer(app, filter, layer, 1);
    // objects that reach into the box from outside it by up to an aperture
    const std::int32_t grow = lyr_max_aperture_dimension(app, lyr_number(layer));
    // The pick box is given by its top left and bottom right corners, each moved outward. With a
    // box from 0 to 1000 and a grow of 50 it covers -50 to 1050, and the overlap below trims the
    // surplus.
    ListHead* picked = pick_items_collect(app, box->minx - grow, box->maxy + grow, box->maxx + grow,
                                          box->miny - grow, 1, 0, filter);
    int status = 0;
    PEGeom* area = picked ? pe_from_ref_list(app, picked, &status) : nullptr;
    if (area && status != 2) {
        PEGeom* frame = pe_poly_from_box(box);
        PEGeom* clipped = frame ? pe_overlap(area, frame) : nullptr;
        pe_delete_geom(frame);
        pe_delete_geom(area);
        area = pfr_nonempty(clipped);
    }
    // The references are dealt with whether or not an area came out. They join the caller's list
    // if there is one, become that list if the pointer is null, or are released when the caller
    // did not ask for them.
    if (picked) {
        if (refs && *refs) {
            ref_list_append_list(picked, *refs);
            lst_free_head(picked);
        } else if (refs) {
            *refs = picked;
        } else {
            ref_release_list(picked);
            lst_free_head(picked);
        }
    }
    return area;
}

namespace {

// draws, flashes, pads, vias and polygon voids: what covers a layer
PEGeom* pfr_layer_area_with(AppState* app, LayerRec* layer, const Box* box, ListHead** refs)
{
    SelectionFilter* filter = edit_filter_new(app);
    if (!filter)
        return nullptr;
    // All kinds are switched off first, so that only those listed next are picked.
    edit_filter_set_all_kinds(app, filter, 0);
    for (int kind : {11, 12, 14, 24, 32, 34, 35})
        edit_filter_set_kind(app, filter, kind, 1);
    PEGeom* area = pe_layer_area(app, layer, filter, box, refs);
    edit_filter_free(app, filter);
    return area;
}

}  // namespace

PEGeom* pe_layer_area_simple(AppState* app, LayerRec* layer, const Box* box)
{
    return pfr_layer_area_with(app, layer, box, nullptr);
}

PEGeom* pe_layer_area_refs(AppState* app, LayerRec* layer, const Box* box, ListHead** refs)
{
    return pfr_layer_area_with(app, layer, box, refs);
}

// Works through the composite's layers in order, and the order matters: adding A, cutting B and
// adding C leaves C whole even where B overlaps it. Layers that do not exist are skipped, and the
// caller owns the result.
PEGeom* pe_composite_area(AppState* app, Composite* composite, const Box* box)
{
    if (!app || !composite || !box)
        return nullptr;
    PEGeom* result = nullptr;
    // With a background the area starts as the full box, so a cutting layer has something to cut
    // from the start.
    if (comp_background(composite) == 1) {
        result = pe_new_list();
        PEGeom* frame = pe_poly_from_box(box);
        if (!result || !frame || pe_add_geom(result, frame) != 0) {
            pe_delete_geom(frame);
            pe_delete_geom(result);
            return nullptr;
        }
    }
    for (CompositeLayer* e = comp_layer_first(composite); e; e = comp_layer_next(e)) {
        LayerRec* layer = lyr_find_existing(app->current_list, comp_layer_number(e));
        if (!layer)
            continue;
        PEGeom* area = pe_layer_area_simple(app, layer, box);
        if (comp_layer_polarity(e) == 1) {
            if (!result) {
                result = area;
            } else if (area) {
                // pe_join moves the second area into the result, and the merge then consumes that
                // and returns a new list, so only the new pointer may be used.
                pe_join(result, &area);
                result = pe_merge(result, 1);
            }
        } else {
            // Cutting has no effect while nothing has been added yet. pe_subtract leaves both
            // inputs alive, so the old result and the area are each deleted here.
            if (result && area) {
                PEGeom* rest = pe_subtract(result, area);
                pe_delete_geom(result);
                result = rest;
            }
            pe_delete_geom(area);
        }
    }
    return pfr_nonempty(result);
}
