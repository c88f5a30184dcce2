// Passes a CAD reader runs over its finished import (layers with data
// switched on, negative planes given to nets, tracks split where vias, pins
// and other tracks of their net touch them, surface-mount pins), and the
// proximity searches that match foreign coordinates to pads and drill hits.
#include <cstdio>
#include <cstdlib>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "design/footprint.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "model/walk_records.h"
#include "nc/nc.h"
#include "poly/poly.h"

namespace {

// Prepares an imported design by editing its lists in place, and looks up pads and drill hits by
// coordinate. The via and pin splits work out a point and a box and pass both through
// cad_split_lines_at to one helper that puts the vertex into a line; crossings take their own
// route because they change two lines at once. cad_check_nets runs these splits net by net, while
// cad_negative_planes goes layer by layer. Both surface-mount conversions rely on pst_smt_pads as
// their test. The searches change nothing in the model, and the pad search keeps its position in
// the caller's cursor.
constexpr int kCadfnTop = 0;
constexpr int kCadfnInternal = 1;
constexpr int kCadfnNegPlane = 2;
constexpr int kCadfnBottom = 3;
constexpr int kCadfnPosPlane = 14;
constexpr int kCadfnNcData = 21;
constexpr int kCadfnPlaneFillClass = 4;
constexpr int kCadfnPinPadstack = 2;

// Used when pins turn surface-mount: layers for which this is false get pads of their own, while
// the layers listed here are left to the pin itself.
bool cadfn_electrical(int type)
{
    return type == kCadfnTop || type == kCadfnInternal || type == kCadfnNegPlane || type == kCadfnBottom ||
           type == kCadfnPosPlane;
}

// Inserts the point into the line at the first segment whose box overlaps
// the given box (touching counts) and on which the point lies; 1 when it did.
int cadfn_line_take_point(Item* line, const Box* box, std::int32_t x, std::int32_t y)
{
    // The loop carries the previous vertex along because the new one has to go in after the start
    // of the segment it lies on. It stops at the first segment that fits, so a line passing twice
    // through the point takes it once per call.
    ListHead* vertices = itm_vertices(line);
    VertexNode* prev = vtx_first(vertices);
    for (VertexNode* v = vtx_next(prev); v; prev = v, v = vtx_next(v)) {
        Box seg;
        geo_box_from_corners(&seg, prev->x, prev->y, v->x, v->y);
        if (!geo_boxes_overlap(&seg, box))
            continue;
        if (!geo_point_on_segment(x, y, prev->x, prev->y, v->x, v->y))
            continue;
        vtx_insert_after(vertices, prev, x, y, 0);
        return 1;
    }
    return 0;
}

// Every crossing of a segment of A with a segment of B goes into both lines.
int cadfn_insert_crossings(ListHead* a, ListHead* b)
{
    // A flag, not a count: two lines that cross three times still give 1.
    int found = 0;
    for (VertexNode* a0 = vtx_first(a); a0 && vtx_next(a0); a0 = vtx_next(a0)) {
        for (VertexNode* b0 = vtx_first(b); b0 && vtx_next(b0); b0 = vtx_next(b0)) {
            // Both segment ends are read again on each round, because an earlier hit may have put
            // a vertex right after a0 or b0. The test then runs on the shortened piece, and the
            // rest of the old segment gets its turn when the loop steps on to the new vertex.
            VertexNode* a1 = vtx_next(a0);
            VertexNode* b1 = vtx_next(b0);
            std::int32_t x = 0;
            std::int32_t y = 0;
            if (geo_segment_intersect_f(a0->x, a0->y, a1->x, a1->y, b0->x, b0->y, b1->x, b1->y, 1, &x, &y) <= 0)
                continue;
            found = 1;
            // a vertex already within 1 unit is reused, so a shared end adds nothing
            vtx_insert_after(a, a0, x, y, 0);
            vtx_insert_after(b, b0, x, y, 0);
        }
    }
    return found;
}

}  // namespace

// ---- finishing passes ----

int cad_layers_on_with_data(AppState* app)
{
    int changed = 0;
    // The usage table is built once for all layers and must be freed after the loop. Without an
    // app there is no table and no layer to walk, so the result is 0.
    LayerUse* use = app ? lyr_use_new(app, nullptr, 0, 0) : nullptr;
    for (LayerRec* layer = lyr_first(app ? app->current_list : nullptr); layer; layer = lyr_next(layer)) {
        if (layer->status == 1 && !lyr_use_is_unused(app, use, layer, 0)) {
            lyr_change_status(layer, 0);
            ++changed;
        }
    }
    lyr_use_free(use);
    return changed;
}

// Finds the net of a plane polygon from the padstacks inside it. A padstack votes when it has a
// net and its aperture on this layer is undefined or composite; the first such padstack whose
// centre lies in the polygon decides, and later ones are not looked at. Null means that none
// qualified.
NetRec* cad_plane_polygon_net(AppState* app, LayerRec* layer, Item* polygon)
{
    PadstackWalk* cursor = nullptr;
    WalkPadstack at{};
    NetRec* result = nullptr;
    for (int step = walk_padstacks_first(app, &cursor, &at); step == 0;
         step = walk_padstacks_next(app, cursor, &at)) {
        NetRec* net = walk_padstack_net(cursor);
        if (!net)
            continue;
        const int dcode = pst_dcode_of_layer(at.padstack, layer);
        Aperture* aperture = apt_table_get(app->apertures, dcode);
        // The index test comes first, so the aperture's type is read only for a valid index. Type
        // 29 is treated like a missing aperture.
        const bool undefined = !apt_table_valid_index(app->apertures, dcode) || apt_type(aperture) == 29;
        if (!undefined && !apt_is_composite(aperture))
            continue;
        if (!poly_point_in_item(at.x, at.y, polygon))
            continue;
        result = net;
        // The walk is left before its end here, so its cursor has to be released by hand.
        walk_padstacks_free(cursor);
        break;
    }
    return result;
}

// Hands each plane polygon without an owner to the net found inside it. Polygons that already have
// an owner are skipped, so a second run does not move them again, and those without a matching net
// stay in the design's list.
int cad_plane_polygons_to_nets(AppState* app, LayerRec* layer)
{
    if (!app || !layer)
        return 0;
    int moved = 0;
    for (LayerIndexNode* node = itm_index_first(layer->item_index); node; node = itm_index_next(node)) {
        Item* item = node->item;
        int fill_class = -1;
        if (itm_kind(item) != kItemPoly || poly_fill_class(item, &fill_class) != 0 ||
            fill_class != kCadfnPlaneFillClass || node->owner)
            continue;
        NetRec* net = cad_plane_polygon_net(app, layer, item);
        if (!net)
            continue;
        // The move between lists and the owner in the layer's index belong together: the index
        // node stays where it is and must name the net that now holds the item.
        itm_move_to_list(item, dsn_item_list(app), net_items(net));
        node->owner = net;
        ++moved;
    }
    return moved;
}

// Returns the number of negative plane layers, not of polygons moved. The layers are counted
// beforehand so that the messages can say "1 of 2" and a design without such layers returns before
// the wait cursor is set.
int cad_negative_planes(AppState* app)
{
    if (!app)
        return 0;
    int n = 0;
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        if (l->type == kCadfnNegPlane)
            ++n;
    if (!n)
        return 0;
    ui_cursor_wait();
    ui_status_message(app, "Preparing to process Negative Planes");
    int k = 0;
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        if (l->type != kCadfnNegPlane)
            continue;
        ++k;
        char text[96];
        std::snprintf(text, sizeof text, "Processing Plane layer %d - %d of %d", l->number + 1, k, n);
        ui_status_message(app, text);
        // The order matters: extraction runs first, so that the polygons on the layer when it is
        // done are the ones matched to nets.
        net_extract_planes(app, l);
        cad_plane_polygons_to_nets(app, l);
    }
    ui_cursor_arrow();
    return n;
}

// Offers one point to each line in the list and returns how many lines took it. The box merely
// narrows the choice; the point itself must lie on a segment. A null only_layer lets lines of any
// layer through.
int cad_split_lines_at(AppState* app, ListHead* items, const Box* box, std::int32_t x, std::int32_t y, LayerRec* only_layer)
{
    int inserted = 0;
    for (Item* item = itm_first(items); item; item = itm_next(item)) {
        if (itm_kind(item) != kItemLine || (only_layer && item->layer != only_layer))
            continue;
        Box extents;
        // The whole line's extents are compared first, which spares walking the vertices of lines
        // that are nowhere near.
        itm_extents(&extents, app, item);
        if (!geo_boxes_overlap(&extents, box))
            continue;
        inserted += cadfn_line_take_point(item, box, x, y);
    }
    return inserted;
}

int cad_split_lines_at_vias(AppState* app, ListHead* items, ListHead* vias)
{
    int inserted = 0;
    for (Via* via = vias ? static_cast<Via*>(vias->first) : nullptr; via; via = via->next) {
        Box box;
        if (via->padstack)
            pst_extents(&box, app, via->padstack, via->x, via->y);
        else
            geo_box_set(&box, via->x, via->y, via->x, via->y);
        inserted += cad_split_lines_at(app, items, &box, via->x, via->y, nullptr);
    }
    return inserted;
}

// Splits at the pin's placed position, since pin coordinates are relative to the component. A
// padstack pin may split lines on any layer, whereas other pins pass their surface-mount layer as
// the filter. Without a dcode or padstack the box stays a single point.
int cad_split_lines_at_pin(AppState* app, ListHead* items, Component* component, CompPin* pin)
{
    if (!component || !pin)
        return 0;
    const DbPoint at = cmp_place_point(component, DbPoint{pin->x, pin->y});
    Box box;
    geo_box_set(&box, at.x, at.y, at.x, at.y);
    if (pin->kind != kCadfnPinPadstack) {
        if (pin->smt_dcode != 0)
            geo_box_grow_by_dcode(app, pin->smt_dcode, &box);
        return cad_split_lines_at(app, items, &box, at.x, at.y, pin_smt_layer(app, component, pin));
    }
    if (pin->padstack)
        pst_extents(&box, app, pin->padstack, at.x, at.y);
    return cad_split_lines_at(app, items, &box, at.x, at.y, nullptr);
}

// Returns the number of line pairs that cross, not the number of crossings. Lines whose first
// vertex is marked are left alone on either side.
int cad_split_line_crossings(AppState* app, ListHead* items)
{
    int found = 0;
    for (Item* a = itm_first(items); a; a = itm_next(a)) {
        if (itm_kind(a) != kItemLine || vtx_is_marked(vtx_first(itm_vertices(a))))
            continue;
        Box box_a;
        itm_extents(&box_a, app, a);
        // Starting behind a means each pair is tested once and no line is tested against itself.
        for (Item* b = itm_next(a); b; b = itm_next(b)) {
            if (itm_kind(b) != kItemLine || b->layer != a->layer || vtx_is_marked(vtx_first(itm_vertices(b))))
                continue;
            Box box_b;
            itm_extents(&box_b, app, b);
            if (!geo_boxes_overlap(&box_a, &box_b))
                continue;
            found += cadfn_insert_crossings(itm_vertices(a), itm_vertices(b));
        }
    }
    return found;
}

int cad_split_tracks_at_vias(AppState* app, NetRec* net)
{
    return cad_split_lines_at_vias(app, net_items(net), net_vias(net));
}

int cad_split_tracks_at_pins(AppState* app, NetRec* net)
{
    int inserted = 0;
    for (void* ref = net_pin_ref_first(net); ref; ref = net_pin_ref_next(ref))
        inserted += cad_split_lines_at_pin(app, net_items(net), net_pin_ref_component(ref), net_pin_ref_pin(ref));
    return inserted;
}

int cad_split_tracks_at_crossings(AppState* app, NetRec* net) { return cad_split_line_crossings(app, net_items(net)); }

// Splits the tracks of every net and returns the number of nets, even when the user interface
// stops the run early; nets not reached by then stay unsplit.
int cad_check_nets(AppState* app)
{
    int n = 0;
    for (NetRec* net = net_first(app); net; net = net_next(net))
        ++n;
    if (!n)
        return 0;
    ui_progress("Checking Nets", 0);
    // Progress is reported every n / 20 + 1 nets. With 100 nets, every is 5, so the reports come
    // at index 6, 12, 18 and so on; with fewer than 20 it is 0 and each net after the first
    // reports.
    const int every = n / 20;
    int since = 0;
    int index = 0;
    for (NetRec* net = net_first(app); net; net = net_next(net), ++index) {
        cad_split_tracks_at_vias(app, net);
        cad_split_tracks_at_pins(app, net);
        cad_split_tracks_at_crossings(app, net);
        if (since > every) {
            since = 0;
            // A zero return ends the loop, but the closing call with -1 below still runs.
            if (!ui_progress("Checking Nets", 100 * index / n))
                break;
        }
        ++since;
    }
    ui_progress("Checking Nets", -1);
    return n;
}

// ---- surface-mount pins ----

int pst_smt_pads(Padstack* padstack, int* top, int* bottom)
{
    int t = -1;
    int b = -1;
    int counts = 1;
    if (padstack && padstack->layers_first) {
        if (pst_drill_tool(padstack)) {
            counts = 0;
        } else {
            for (PadstackLayerEntry* e = padstack->layers_first; e; e = e->next) {
                const int type = lyr_type(e->layer);
                if (type == kCadfnTop) {
                    t = e->dcode;
                } else if (type == kCadfnBottom) {
                    b = e->dcode;
                } else if (type == kCadfnInternal || type == kCadfnNegPlane || type == kCadfnPosPlane) {
                    counts = 0;
                    break;
                }
            }
            // Pads on both outer sides cannot be expressed by one dcode and one side, so such a
            // padstack is refused.
            if (counts && t != -1 && b != -1)
                counts = 0;
        }
    }
    if (top)
        *top = t;
    if (bottom)
        *bottom = b;
    return counts;
}

// Converts the pins of the footprint definitions; placed components have their own pins and are
// handled by cad_component_pins_to_smt. At most one of the two dcodes is set here, and a bottom
// pad also needs side 1.
int cad_footprint_pins_to_smt(LibList* footprints)
{
    int changed = 0;
    for (FootprintDef* fp = footprints ? footprints->first : nullptr; fp; fp = fp->next) {
        for (CompPin* pin = fp->pins ? static_cast<CompPin*>(fp->pins->first) : nullptr; pin; pin = pin->next) {
            int top = -1;
            int bottom = -1;
            if (pin->kind != kCadfnPinPadstack || !pin->padstack || !pst_smt_pads(pin->padstack, &top, &bottom))
                continue;
            if (top != -1) {
                pin_set_smt_dcode(pin, top);
            } else if (bottom != -1) {
                pin_set_smt_dcode(pin, bottom);
                pin_set_side(pin, 1);
            } else {
                continue;
            }
            ++changed;
        }
    }
    return changed;
}

// Does the same for placed components, but first keeps the padstack's pads on non-electrical
// layers by creating them as separate pads. app must not be null.
int cad_component_pins_to_smt(AppState* app, ListHead* components)
{
    int changed = 0;
    int registered = 0;
    ListHead* pads = pad_list_of_editor(app, &registered);
    for (Component* c = components ? static_cast<Component*>(components->first) : nullptr; c; c = c->next) {
        ListHead* pins = cmp_pins(c);
        for (CompPin* pin = pins ? static_cast<CompPin*>(pins->first) : nullptr; pin; pin = pin->next) {
            int top = -1;
            int bottom = -1;
            if (pin->kind != kCadfnPinPadstack || !pin->padstack || !pst_smt_pads(pin->padstack, &top, &bottom) ||
                (top == -1 && bottom == -1))
                continue;
            const DbPoint at = cmp_place_point(c, DbPoint{pin->x, pin->y});
            for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
                if (cadfn_electrical(l->type))
                    continue;
                // Asked while the pin is still a padstack pin, so this has to happen before the
                // dcode is set below. A result of -1 means that the layer gets no pad.
                const int dcode = pin_dcode_on_layer_placed(app, c, pin, l);
                if (dcode != -1)
                    pad_create(app, pads, at.x, at.y, l, dcode, nullptr, registered);
            }
            if (top != -1) {
                pin_set_smt_dcode(pin, top);
            } else {
                pin_set_smt_dcode(pin, bottom);
                pin_set_side(pin, 1);
            }
            ++changed;
        }
    }
    return changed;
}

// ---- searches ----

int cad_within(std::int32_t a, std::int32_t b, std::int32_t tolerance)
{
    // Widened to 64 bits because two distant coordinates can differ by more than 32 bits hold. The
    // limit is inclusive: with tolerance 5, a difference of 5 matches and 6 does not. A negative
    // tolerance matches nothing.
    const std::int64_t d = std::int64_t(a) - b;
    return -std::int64_t(tolerance) <= d && d <= tolerance;
}

// Steps through the pads near a point. Start with a null cursor and call again until null comes
// back; the cursor is then null as well, so one more call would start over. The reference it holds
// must still be in the list at the next call. Nearness is tested per axis, which makes the search
// area a square.
PadNode* cad_pad_near_next(std::int32_t x, std::int32_t y, LayerRec* layer, std::int32_t tolerance, RefNode** cursor)
{
    if (!cursor)
        return nullptr;
    RefNode* ref = *cursor ? pad_ref_next(*cursor) : pad_ref_first(layer ? layer->pad_refs : nullptr);
    for (; ref; ref = pad_ref_next(ref)) {
        auto* pad = static_cast<PadNode*>(ref->rec);
        if (pad && cad_within(pad->x, x, tolerance) && cad_within(pad->y, y, tolerance)) {
            *cursor = ref;
            return pad;
        }
    }
    *cursor = nullptr;
    return nullptr;
}

PadNode* cad_pad_near(std::int32_t x, std::int32_t y, LayerRec* layer, std::int32_t tolerance)
{
    RefNode* cursor = nullptr;
    return cad_pad_near_next(x, y, layer, tolerance, &cursor);
}

// Looks for a drill hit among the paths of kind 2 and 3. Any out parameter may be null.
int cad_drill_hit_on_layer(std::int32_t x, std::int32_t y, LayerRec* layer, std::int32_t tolerance,
                           std::int64_t* location, std::int32_t* tool_size, int* tool, int* kind)
{
    if (!layer)
        return 0;
    for (NcPath* path = nc_path_next_pcb(layer->nc_paths, nullptr); path;
         path = nc_path_next_pcb(layer->nc_paths, path)) {
        const int path_kind = nc_path_kind(path);
        if (path_kind != 2 && path_kind != 3)
            continue;
        // Tool, size and kind are filled in before the path's hits are searched, so they describe
        // the hit only when the result is 1. After a 0 they may hold values of a path that did not
        // match.
        if (tool)
            *tool = nc_path_tool(path);
        if (tool_size)
            *tool_size = nc_path_tool_size(layer, path);
        if (kind)
            *kind = path_kind;
        for (NcLoc* hit = nc_drill_hits(path); hit; hit = nc_loc_next(hit)) {
            const std::int64_t xy = nc_loc_xy(hit);
            if (cad_within(xy_x(xy), x, tolerance) && cad_within(xy_y(xy), y, tolerance)) {
                if (location)
                    *location = xy;
                return 1;
            }
        }
    }
    return 0;
}

// The first NC layer in list order with a hit wins, even if a later layer has a closer one.
int cad_drill_hit_near_kind(AppState* app, std::int32_t x, std::int32_t y, std::int32_t tolerance,
                            std::int32_t* tool_size, int* kind)
{
    for (LayerRec* l = lyr_first(app ? app->current_list : nullptr); l; l = lyr_next(l)) {
        if (l->type != kCadfnNcData)
            continue;
        std::int64_t at = 0;
        int tool = 0;
        if (cad_drill_hit_on_layer(x, y, l, tolerance, &at, tool_size, &tool, kind))
            return 1;
    }
    return 0;
}

int cad_drill_hit_near(AppState* app, std::int32_t x, std::int32_t y, std::int32_t tolerance, std::int32_t* tool_size)
{
    int kind = 0;
    return cad_drill_hit_near_kind(app, x, y, tolerance, tool_size, &kind);
}
