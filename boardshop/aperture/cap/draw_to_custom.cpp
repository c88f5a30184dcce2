// Draw->Custom: the selection's drawn data on the current layer becomes a
// new custom aperture (CAP) of the design's CAP list 0, its geometry about
// the middle of the selection's extents. The conversion of each selected
// object, the CAP's name rules, the macro commands that do the work and
// the suggested D-code. Runs only in the CAM editor and is not undoable.
#include <cstdio>
#include <cstring>
#include <utility>
#include <strings.h>

#include "aperture/aperture.h"
#include "aperture/apt_shape.h"
#include "display/text/text_style.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/poly.h"

namespace {

// These must match the values of itm_kind; the references' own kind numbers are a different set.
constexpr int kDcLine = 1, kDcRect = 2, kDcCircle = 4, kDcArc = 8, kDcText = 16, kDcPoly = 32;
constexpr int kDcNameMax = 32;  // a CAP name is shorter than this

bool dc_in_cam(AppState* state)
{
    return state && state->current_editor == kEditorCam;
}

LayerRec* dc_layer(AppState* state)
{
    return state && state->attr ? state->attr->layer : nullptr;
}

// The placement comes first because the centre is in board coordinates. If the component puts a
// point at (110,50) and the centre is (100,40), the result is (10,10).
DbPoint dc_map(Component* comp, std::int32_t x, std::int32_t y, std::int32_t cx, std::int32_t cy)
{
    DbPoint p{x, y};
    if (comp)
        p = cmp_place_point(comp, p);
    return DbPoint{p.x - cx, p.y - cy};
}

// a new vertex list of the mapped points made relative
ListHead* dc_map_vertices(ListHead* from, Component* comp, std::int32_t cx, std::int32_t cy)
{
    ListHead* out = vtx_list_new();
    if (!out)
        return nullptr;
    // The source list is only read; each mapped point goes into a new node, so the CAP does not
    // share vertices with the design.
    for (VertexNode* v = vtx_first(from); v; v = vtx_next(v)) {
        DbPoint p = dc_map(comp, v->x, v->y, cx, cy);
        if (VertexNode* n = vtx_append(out, p.x, p.y, 1))
            n->type = 0;
    }
    return out;
}

// A box of zero size, meant to be grown or merged by the caller.
Box dc_point_box(DbPoint p)
{
    return Box{p.x, p.y, p.x, p.y};
}

void dc_box_union(Box* into, const Box& b, bool* any)
{
    // The first box is copied, not merged. Merging it with a zeroed box would pull the origin in:
    // 100..200 would become 0..200.
    if (!*any) {
        *into = b;
        *any = true;
        return;
    }
    into->minx = b.minx < into->minx ? b.minx : into->minx;
    into->miny = b.miny < into->miny ? b.miny : into->miny;
    into->maxx = b.maxx > into->maxx ? b.maxx : into->maxx;
    into->maxy = b.maxy > into->maxy ? b.maxy : into->maxy;
}

// The D-code index and location of a selected pin, pad or via on the
// current layer (a flipped component's pin on the layer's partner); -1 none.
int dc_flash_of(AppState* state, ItemRef* ref, DbPoint* at)
{
    LayerRec* layer = dc_layer(state);
    // A component pin carries its own location, so it is read directly. The other kinds go through
    // the selection's flash lookup, where a nonzero result means failure.
    if (ref->kind == 2) {
        auto* pin = static_cast<CompPin*>(ref->w2);
        if (!pin)
            return -1;
        *at = DbPoint{pin->x, pin->y};
        return pin_dcode_on_layer(pin, layer);
    }
    int dcode = -1;
    if (edit_sel_flash_on_layer(state, ref, layer, &dcode, at) != 0)
        return -1;
    return dcode;
}

// A void list that exists but is empty counts as no voids.
bool dc_is_voided_polygon(Item* item)
{
    ListHead* voids = item && itm_kind(item) == kDcPoly ? itm_poly_voids(item) : nullptr;
    return voids && voids->first;
}

// A negative width means the item is drawn with an aperture, whose x size then serves as the
// width. A width of 0 is a real width and is kept.
std::int32_t dc_stroke_width(AppState* state, Item* item)
{
    return item->width >= 0 ? item->width : apt_size_x(apt_table_get(state->apertures, item->aperture));
}

int dc_line_to_cap(AppState* state, CapRec* cap, Component* comp, Item* item, std::int32_t cx, std::int32_t cy)
{
    ListHead* geo = cap->geometry;
    // The tool is looked up only for a negative width; an explicit width takes the plain stroke
    // path at the end.
    Aperture* a = item->width < 0 ? apt_table_get(state->apertures, item->aperture) : nullptr;
    int type = apt_type(a);
    if (type == kAptSquare || type == kAptRectangle) {
        // a rectangular tool: each segment's swept outline
        std::int32_t hx = apt_size_x(a) / 2, hy = apt_size_y(a) / 2;
        int added = 0;
        VertexNode* prev = nullptr;
        for (VertexNode* v = vtx_first(itm_vertices(item)); v; v = vtx_next(v)) {
            // Each pair of neighbouring vertices gives one closed polygon, so a line of four
            // vertices gives three. A single vertex gives none and the conversion reports 0.
            if (prev) {
                DbPoint p = dc_map(comp, prev->x, prev->y, cx, cy), q = dc_map(comp, v->x, v->y, cx, cy);
                ListHead* outline = geo_segment_outline(p.x, p.y, q.x, q.y, hx, hy, 1);
                if (outline)
                    poly_close_vertices(outline);
                if (outline && geo_add_polygon(state, geo, 0, outline))
                    ++added;
            }
            prev = v;
        }
        // One added outline is enough for success, even if other segments gave none.
        return added > 0;
    }
    // Any other tool keeps the line as one item, with all its vertices and a single width.
    ListHead* v = dc_map_vertices(itm_vertices(item), comp, cx, cy);
    return v && geo_add_line(state, geo, 0, v, dc_stroke_width(state, item), 1) ? 1 : 0;
}

int dc_polygon_to_cap(AppState* state, CapRec* cap, Component* comp, Item* item, std::int32_t cx, std::int32_t cy)
{
    // The fill strokes go back through dc_items_to_cap as ordinary items. If one fails, the pads
    // are not tried, and strokes already added stay in the CAP.
    if (itm_poly_subtype(item) == 1) {
        // a pattern fill: its strokes, then its fill pads as flashes
        if (!dc_items_to_cap(state, cap, comp, itm_poly_fill_lines(item), cx, cy))
            return 0;
        return dc_pads_to_cap(state, cap, itm_poly_fill_pads(item), cx, cy);
    }
    ListHead* outline = dc_map_vertices(itm_vertices(item), nullptr, cx, cy);
    if (!outline || !geo_add_polygon(state, cap->geometry, 0, outline))
        return 0;
    // The holes follow their outline and carry 1 where the outline carries 0. A hole that cannot
    // be copied is skipped without changing the result.
    ListHead* voids = itm_poly_voids(item);
    for (Item* hole = voids ? itm_first(voids) : nullptr; hole; hole = itm_next(hole))
        if (ListHead* ring = dc_map_vertices(itm_vertices(hole), nullptr, cx, cy))
            geo_add_polygon(state, cap->geometry, 1, ring);
    return 1;
}

// The first pass's test: a polygon with voids of a drawn reference.
Item* dc_voided_item(ItemRef* ref)
{
    // Component references (15 to 17) are left out along with the flashes. The second pass
    // converts a component's items without testing for voids, so each polygon is taken in one pass
    // only.
    switch (ref->kind) {
    case 2:
    case 3:
    case 6:
    case 7:
    case 15:
    case 16:
    case 17:
        return nullptr;
    default: {
        Item* item = ref_item(ref);
        return dc_is_voided_polygon(item) ? item : nullptr;
    }
    }
}

}  // namespace

int app_in_main_editor(AppState* state)
{
    return dc_in_cam(state) ? 1 : 0;
}

// Returns 1 when out has been filled. Unknown kinds and missing objects return 0, and
// dc_selection_extents skips them.
int dc_ref_box(AppState* state, ItemRef* ref, Box* out)
{
    if (!state || !ref || !out)
        return 0;
    switch (ref->kind) {
    case 1:
    case 12: {
        Item* item = ref_item(ref);
        return item && itm_extents(out, state, item) ? 1 : 0;
    }
    case 2:
    case 3:
    case 7: {
        DbPoint at{};
        int index = dc_flash_of(state, ref, &at);
        *out = dc_point_box(at);
        // The box starts as the flash's location alone and is grown by the aperture only when a
        // D-code was found.
        if (index >= 0)
            geo_box_grow_by_dcode(state, index, out);
        return 1;
    }
    case 6:
    case 13: {
        PadNode* pad = ref_pad(ref);
        if (!pad)
            return 0;
        *out = dc_point_box(DbPoint{pad->x, pad->y});
        geo_box_grow_by_dcode(state, pad_dcode(state, pad), out);
        return 1;
    }
    case 15:
    case 16:
    case 17: {
        auto* comp = static_cast<Component*>(ref->w1);
        Item* item = ref_item(ref);
        Box b{};
        if (!comp || !item || !itm_extents(&b, state, item))
            return 0;
        bool any = false;
        // All four corners are placed, because a rotation can make any of them the extreme one. A
        // 10 by 4 box at the origin turned 45 degrees spans x from about -2.8 to 7.1, while (0,0)
        // and (10,4) alone would give only 0 to 4.2.
        for (DbPoint corner : {DbPoint{b.minx, b.miny}, DbPoint{b.maxx, b.maxy}, DbPoint{b.minx, b.maxy},
                               DbPoint{b.maxx, b.miny}})
            dc_box_union(out, dc_point_box(cmp_place_point(comp, corner)), &any);
        return 1;
    }
    default:
        return 0;
    }
}

// Merges the boxes of all references that have one. It returns 0 and leaves both outputs alone
// when there are none; either output may be null.
int dc_selection_extents(AppState* state, Box* box, DbPoint* centre)
{
    bool any = false;
    Box all{};
    for (ItemRef* r = state && state->selection ? static_cast<ItemRef*>(state->selection->first) : nullptr; r;
         r = r->next) {
        Box b{};
        if (dc_ref_box(state, r, &b))
            dc_box_union(&all, b, &any);
    }
    if (!any)
        return 0;
    if (box)
        *box = all;
    // The sums are made in 64 bits because two large coordinates can exceed 32 bits. Halving
    // truncates toward zero: extents of -3 and 0 give -1.
    if (centre)
        *centre = DbPoint{std::int32_t((std::int64_t(all.minx) + all.maxx) / 2),
                          std::int32_t((std::int64_t(all.maxy) + all.miny) / 2)};
    return 1;
}

int dc_flash_to_cap(AppState* state, CapRec* cap, int index, std::int32_t x, std::int32_t y, std::int32_t cx,
                    std::int32_t cy)
{
    if (!dc_in_cam(state) || !cap)
        return 0;
    // The flash is not kept as a flash: the items that draw its aperture are copied one by one
    // into the CAP.
    Aperture* a = apt_table_get(state->apertures, index);
    ListHead* outline = a ? apt_outline_items(a) : nullptr;
    if (!outline)
        return 0;
    LayerRec* layer = dc_layer(state);
    int added = 0;
    for (Item* it = itm_first(outline); it; it = itm_next(it))
        if (Item* copy = itm_copy_offset(state, it, cap->geometry, nullptr, cx - x, cy - y, 0)) {
            // Puts the copy on the current layer, whatever layer the aperture's own outline item
            // names.
            copy->layer = layer;
            ++added;
        }
    return added > 0;
}

// An empty or null list succeeds. The first pad that fails stops the loop, and copies made before
// it remain in the CAP.
int dc_pads_to_cap(AppState* state, CapRec* cap, ListHead* pads, std::int32_t cx, std::int32_t cy)
{
    for (PadNode* p = pads ? static_cast<PadNode*>(pads->first) : nullptr; p; p = p->next)
        if (!dc_flash_to_cap(state, cap, pad_dcode(state, p), p->x, p->y, cx, cy))
            return 0;
    return 1;
}

// Returns 1 or 0 so that the selection passes can add up results. It calls itself through
// dc_items_to_cap for text strokes and pattern fills. A null comp means the item is already in
// board coordinates.
int dc_item_to_cap(AppState* state, CapRec* cap, Component* comp, Item* item, std::int32_t cx, std::int32_t cy)
{
    if (!dc_in_cam(state) || !cap || !item)
        return 0;
    ListHead* geo = cap->geometry;
    switch (itm_kind(item)) {
    case kDcLine:
        return dc_line_to_cap(state, cap, comp, item, cx, cy);
    case kDcRect: {
        const ItemRect& r = item->u.rect;
        DbPoint a = dc_map(comp, r.minx, r.miny, cx, cy), b = dc_map(comp, r.maxx, r.maxy, cx, cy);
        DrawAttr attr{dc_layer(state), 0, 1, 0};
        return itm_add_rect_line(state, geo, a.x, a.y, b.x, b.y, &attr, nullptr, 0) ? 1 : 0;
    }
    // The circle becomes an arc whose start and end are the same point, (cx + r, cy), which means
    // a full turn. With centre (0,0) and r 50 both ends are (50,0); pad_recognise_ring reads such
    // an arc as a ring.
    case kDcCircle: {
        const ItemCircle& c = item->u.circle;
        DbPoint m = dc_map(comp, c.cx, c.cy, cx, cy);
        return geo_add_arc(state, geo, 0, 1, dc_stroke_width(state, item), c.r, m.x, m.y, m.x + c.r, m.y,
                           m.x + c.r, m.y)
                   ? 1
                   : 0;
    }
    case kDcArc: {
        const ItemArc& a = item->u.arc;
        DbPoint m = dc_map(comp, a.cx, a.cy, cx, cy), s = dc_map(comp, a.sx, a.sy, cx, cy),
                e = dc_map(comp, a.ex, a.ey, cx, cy);
        // a mirrored placement turns the arc's sense: swap its ends
        if (comp && cmp_mirror(comp))
            std::swap(s, e);
        return geo_add_arc(state, geo, 0, 1, dc_stroke_width(state, item), a.r, m.x, m.y, s.x, s.y, e.x, e.y) ? 1
                                                                                                               : 0;
    }
    case kDcText: {
        // The strokes are a temporary list owned here. They are converted like drawn items and
        // must be freed only after that, on success and failure alike.
        ListHead* strokes = txt_stroke_item(state, nullptr, item, nullptr, nullptr, 1);
        if (!strokes)
            return 0;
        int r = dc_items_to_cap(state, cap, comp, strokes, cx, cy);
        txt_strokes_free(state, strokes);
        return r;
    }
    case kDcPoly:
        return dc_polygon_to_cap(state, cap, comp, item, cx, cy);
    default:
        return 0;
    }
}

// An empty or null list counts as success. Conversion stops at the first failure without removing
// what was already added.
int dc_items_to_cap(AppState* state, CapRec* cap, Component* comp, ListHead* items, std::int32_t cx, std::int32_t cy)
{
    for (Item* it = items ? itm_first(items) : nullptr; it; it = itm_next(it))
        if (!dc_item_to_cap(state, cap, comp, it, cx, cy))
            return 0;
    return 1;
}

// Run before dc_convert_selection so that holes enter the geometry ahead of the other objects. An
// object lying inside a hole is then added after the hole, not before it.
int dc_convert_voided_polygons(AppState* state, CapRec* cap, std::int32_t cx, std::int32_t cy)
{
    int converted = 0;
    for (ItemRef* r = state->selection ? static_cast<ItemRef*>(state->selection->first) : nullptr; r; r = r->next)
        if (Item* item = dc_voided_item(r))
            converted += dc_item_to_cap(state, cap, nullptr, item, cx, cy);
    return converted;
}

int dc_convert_selection(AppState* state, CapRec* cap, std::int32_t cx, std::int32_t cy)
{
    int converted = 0;
    for (ItemRef* r = state->selection ? static_cast<ItemRef*>(state->selection->first) : nullptr; r;
         r = r->next) {
        switch (r->kind) {
        case 2:
        case 3:
        case 6:
        case 7: {
            DbPoint at{};
            int index = dc_flash_of(state, r, &at);
            // A pin, pad or via without a D-code on the current layer adds nothing.
            if (index >= 0)
                converted += dc_flash_to_cap(state, cap, index, at.x, at.y, cx, cy);
            break;
        }
        case 15:
        case 16:
        case 17:
            // These items are stored relative to their component, so the component is passed on to
            // place them.
            converted += dc_item_to_cap(state, cap, static_cast<Component*>(r->w1), ref_item(r), cx, cy);
            break;
        default: {
            Item* item = ref_item(r);
            // Polygons with voids were added by the first pass; without this test they would go in
            // twice.
            if (item && !dc_is_voided_polygon(item))
                converted += dc_item_to_cap(state, cap, nullptr, item, cx, cy);
            break;
        }
        }
    }
    return converted;
}

// ---- names ----

int cap_name_usable(AppState* state, const char* name)
{
    // A usable name has 1 to 31 characters, no space, and no equal in CAP list 0. Outside the CAM
    // editor no name is usable.
    if (!dc_in_cam(state) || !name || !*name || std::strlen(name) >= std::size_t(kDcNameMax) ||
        std::strchr(name, ' '))
        return 0;
    for (CapRec* c = cap_first(cap_library(state, 0)); c; c = c->next)
        if (strcasecmp(c->name, name) == 0)
            return 0;
    return 1;
}

// Takes the first free name from acap0000 to acap9999. The buffer must hold kDcNameMax + 1 bytes.
// If all are refused it returns 0, and the buffer holds the last one tried.
int dc_default_name(AppState* state, char* buffer)
{
    for (int i = 0; i <= 9999; ++i) {
        std::snprintf(buffer, kDcNameMax + 1, "acap%04d", i);
        if (cap_name_usable(state, buffer))
            return 1;
    }
    return 0;
}

int apt_suggest_dcode(AppState* state)
{
    // The table search gives an index, not a D-code, so the result is converted. A negative index,
    // meaning no free entry, falls back to index 10.
    int index = apt_table_first_free(state ? state->apertures : nullptr);
    return apt_dcode_of_index(index >= 0 ? index : 10);
}

// Extents of more than half an inch ask whether to go on (some
// photoplotters refuse such apertures); 1 to go on.
int dc_size_ok(AppState* state, const Box* extents)
{
    constexpr std::int64_t kDcLargest = 6350000;  // half an inch
    // Exactly 6350000 in either direction passes without a question and 6350001 asks. The
    // differences are 64-bit because opposite large coordinates would overflow 32 bits. Null
    // extents also pass.
    if (!extents || (std::int64_t(extents->maxx) - extents->minx < kDcLargest + 1 &&
                     std::int64_t(extents->maxy) - extents->miny < kDcLargest + 1))
        return 1;
    // Only the wording depends on the unit setting; the limit tested is the same.
    const char* size = state && state->settings && state->settings->unit_system == 1 ? "12.7mm X 12.7mm"
                                                                                      : ".5in X .5in";
    char text[256];
    std::snprintf(text, sizeof text,
                  "The size of the custom aperture is greater than %s.\nSome photoplotters will not plot with an "
                  "aperture that large.\nContinue?",
                  size);
    return ui_ask_yes_no(state, text, "Draw->Custom Warning") == kAnswerYes ? 1 : 0;
}

// ---- the macro commands ----

int dc_make_custom(AppState* state, int convert, const char* name)
{
    // The one early return: outside the CAM editor the selection is not even cleared.
    if (!dc_in_cam(state))
        return 0;
    Box extents{};
    DbPoint centre{};
    int made = 0;
    if (dc_selection_extents(state, &extents, &centre)) {
        char chosen[kDcNameMax + 1] = "";
        // A null name becomes empty and so gets a default. An overlong name is cut to 32
        // characters, which is still one too many for cap_name_usable, so a shortened name is
        // never accepted silently.
        std::snprintf(chosen, sizeof chosen, "%s", name ? name : "");
        if (!cap_name_usable(state, chosen)) {
            dc_default_name(state, chosen);
            ui_message_box_timed_excl(state,
                                      "The name you have given is invalid!\nA default name will be used instead.",
                                      "Draw->Custom Warning", 30);
        }
        // The previous state is saved and put back below, also when cap_add fails, so a caller
        // that had recording off keeps it off.
        int recording = undo_recording();
        undo_set_recording(0);
        if (CapRec* cap = cap_add(cap_library(state, 0), chosen)) {
            state->settings->modified[kEditorCap] = 1;
            // The order of the two passes matters, and both use the same centre so that their
            // results line up around the CAP's origin.
            dc_convert_voided_polygons(state, cap, centre.x, centre.y);
            dc_convert_selection(state, cap, centre.x, centre.y);
            // Must follow both passes, since it works on the geometry they have put in the CAP.
            if (convert)
                cap_convert_to_polygons(state, cap);
            // Reports that the CAP exists, not how many objects were converted into it.
            made = 1;
        }
        undo_set_recording(recording);
    }
    // Reached whether or not a CAP was made, so the next Draw->Custom starts from an empty
    // selection.
    edit_sel_clear(state, 1);
    return made;
}

// Entry point for the macro command; it works on whatever is selected when the command runs.
int mc_add_draw2custom(AppState* app, int convert, const char* text)
{
    return dc_make_custom(app, convert, text);
}
