// What the net check, netlist extraction and query ask about padstacks,
// pins and nets: the layers a padstack or pin reaches, negative-plane
// connections, the connections of a flash, net member lists and extents,
// and the "NetCheck" drawing layer. Reads Padstack, CompPin, Component,
// NetRec and the aperture table; writes only the NetCheck layer's properties
// and a mirrored padstack the caller gives.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "display/display.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "plat/msgbox.h"
#include "poly/poly.h"
#include "tools/tools.h"

namespace {

// Layer types read here.
constexpr int kNcsNegPlane = 2;
constexpr int kNcsTemporary = 13;
constexpr int kNcsInsulator = 18;
constexpr int kNcsLayerSetMcm = 0;
constexpr int kNcsLayerSetSpan = 1;
// Shape types: none, Undefined, and the thermals
constexpr int kNcsUndefined = 29;
constexpr int kNcsThermals[] = {5, 24, 25, 26, 27};
constexpr int kNcsFlashColour = 1;
constexpr char kNcsLayerName[] = "NetCheck";

bool ncs_electrical(LayerRec* layer)
{
    const int t = lyr_type(layer);
    return t == 0 || t == 1 || t == 2 || t == 3 || t == 14;
}

bool ncs_thermal(Aperture* a)
{
    const int t = apt_type(a);
    return std::find(std::begin(kNcsThermals), std::end(kNcsThermals), t) != std::end(kNcsThermals);
}

PadstackLayerEntry* ncs_entry(Padstack* p, LayerRec* layer)
{
    for (PadstackLayerEntry* e = p ? p->layers_first : nullptr; e; e = e->next)
        if (e->layer == layer)
            return e;
    return nullptr;
}

// An engine geometry deleted with the scope.
struct NcsGeom {
    PEGeom* g = nullptr;
    explicit NcsGeom(PEGeom* geom = nullptr) : g(geom) {}
    ~NcsGeom() { pe_delete_geom(g); }
    // Copying is ruled out because two holders would delete the same geometry twice. To hand a
    // geometry on, the code takes g and sets it to null, as flash_connections does before calling
    // ncs_pieces_leaving.
    NcsGeom(const NcsGeom&) = delete;
    NcsGeom& operator=(const NcsGeom&) = delete;
};

// the aperture's flash shape at (x, y) in a new list, grown by `grow`
PEGeom* ncs_flash_shape(Aperture* a, std::int32_t x, std::int32_t y, std::int32_t grow)
{
    PEGeom* outline = a ? apt_pe_outline(a) : nullptr;
    PEGeom* moved = outline ? pe_move_copy(outline, x, y) : nullptr;
    if (!moved)
        return nullptr;
    PEGeom* list = pe_new_list();
    // Until it is added, moved belongs to no list, so a failure has to delete both. Afterwards
    // deleting the list is enough.
    if (!list || pe_add_geom(list, moved) != 0) {
        pe_delete_geom(moved);
        pe_delete_geom(list);
        return nullptr;
    }
    if (grow <= 0)
        return list;
    PEGeom* grown = pe_over_under_poly(list, grow, 0, 0);
    pe_delete_geom(list);
    return grown;
}

Aperture* ncs_item_aperture(AppState* app, Item* item)
{
    DrawAttr attr{};
    itm_attr_and_kind(item, &attr);
    return apt_of_draw_attr(app, &attr);
}

// The pieces the collected strokes leave outside the widest flash.
int ncs_pieces_leaving(AppState* app, PEGeom* strokes, Aperture* widest, Aperture* own, std::int32_t x,
                       std::int32_t y)
{
    // Nothing here or in flash_connections deletes strokes afterwards, so pe_merge is relied on to
    // take them over. Merging joins overlapping strokes, so two tracks that run into each other
    // outside the flash count as one piece.
    NcsGeom merged(pe_merge(strokes, 1));
    if (!merged.g)
        return 0;
    const std::int32_t grow = widest == own ? 0 : apt_max_dimension(widest) / 10;
    NcsGeom flash(ncs_flash_shape(widest, x, y, grow));
    if (!flash.g)
        return pe_list_size(merged.g);
    // A track that runs across the flash leaves a piece on either side and gives 2; one that ends
    // inside it leaves a single piece and gives 1.
    NcsGeom rest(pe_subtract(merged.g, flash.g));
    (void)app;
    return rest.g ? pe_list_size(rest.g) : 0;
}

// crossings (up to 2) of a line's centre line with the flash's outline: the
// circle of half its X size for a round aperture, else its own outline
int ncs_line_crossings_of_flash(Aperture* a, std::int32_t x, std::int32_t y, ListHead* vertices)
{
    // Both ways of counting stop at 2, since the caller asks only whether the line goes in and
    // comes out again.
    if (apt_type(a) == 1)
        return geo_circle_crossings(x, y, apt_size_x(a) / 2, vertices, nullptr, 0, 2);
    ListHead* outline = apt_outline_vertices(a);
    if (!outline)
        return 0;
    for (VertexNode* v = vtx_first(outline); v; v = vtx_next(v))
        vtx_move_by(v, x, y);
    Box bo{}, bv{};
    geo_vertex_list_extents(outline, &bo);
    geo_vertex_list_extents(vertices, &bv);
    const int n = geo_polylines_cross_count(vertices, outline, &bv, &bo, 2);
    vtx_list_free(outline, 1);
    return n;
}

// how many ends of the arc lie in the flash
int ncs_arc_ends_in_flash(Aperture* a, std::int32_t x, std::int32_t y, Item* arc)
{
    DbPoint c{}, s{}, e{};
    std::int32_t r = 0;
    itm_arc_get(arc, &c, &r, &s, &e);
    DbPoint near{};
    return (apt_distance_to_point(s.x, s.y, a, x, y, &near) < 1 ? 1 : 0) +
           (apt_distance_to_point(e.x, e.y, a, x, y, &near) < 1 ? 1 : 0);
}

}  // namespace

// ---- aperture and padstack queries ----

int apt_entry_connects_plane(ApertureTable* table, int index)
{
    // On a negative plane the flash is the gap left in the copper around the hole. With no usable
    // aperture there is no gap and the plane touches the hole, hence the 1 for an invalid index, a
    // missing aperture or type 29. Thermals connect through their spokes; the other types give 0.
    if (!apt_table_valid_index(table, index))
        return 1;
    Aperture* a = apt_table_get(table, index);
    if (!a || apt_type(a) == kNcsUndefined)
        return 1;
    return ncs_thermal(a) ? 1 : 0;
}

int apt_entry_connects_or_small(ApertureTable* table, int index, std::int32_t size)
{
    if (apt_entry_connects_plane(table, index))
        return 1;
    return apt_size_x(apt_table_get(table, index)) < size ? 1 : 0;
}

int apt_entry_defined(AppState* app, int index)
{
    if (!app || !apt_table_valid_index(app->apertures, index))
        return 0;
    const int type = apt_table_entry_type(app->apertures, index);
    return type != 0 && type != kNcsUndefined ? 1 : 0;
}

int pst_drill_size(AppState* app, Padstack* padstack, std::int32_t* out)
{
    if (!padstack)
        return 0;
    // The padstack's own size wins over its tool and needs no table. When neither gives a size the
    // result is 0 and *out is left as it was, so callers must test the result before reading it.
    if (padstack->has_drill_override) {
        *out = padstack->drill_size_override;
        return 1;
    }
    PadstackTable* table = app ? app->padstack_tables[0] : nullptr;
    NcTool* tool = table ? nc_tool_find(table->tools, pst_drill_tool(padstack)) : nullptr;
    if (!tool)
        return 0;
    *out = nc_tool_size(tool);
    return 1;
}

int pst_opening_on_insulator(LayerSetMember* member, Padstack* padstack)
{
    if (!member || !member->layer || lyr_type(member->layer) != kNcsInsulator)
        return 0;
    PadstackLayerEntry* e = ncs_entry(padstack, member->layer);
    return e && e->dcode >= 0 ? 1 : 0;
}

int pst_drill_reaches_layer(AppState* app, Padstack* padstack, LayerRec* layer)
{
    if (!padstack || !layer)
        return 0;
    LayerSetList* sets = dsn_layer_sets(app);
    LayerSet* span = sets && padstack->layer_set >= 0 ? lyr_set_find(sets, padstack->layer_set) : nullptr;
    // A padstack without a layer set, or with a set number that isn't found, is taken as drilled
    // through the whole board.
    if (!span)
        return 1;
    return lyr_set_member_of(span, lyr_number(layer)) ? 1 : 0;
}

int pst_reaches_layer(AppState* app, Padstack* padstack, LayerRec* layer)
{
    if (!padstack || !layer)
        return 0;
    LayerSetList* sets = dsn_layer_sets(app);
    LayerSet* mcm = sets ? lyr_set_find_by_type(sets, kNcsLayerSetMcm) : nullptr;
    if (!mcm)
        return pst_drill_reaches_layer(app, padstack, layer);
    LayerSetMember* before = nullptr;
    // When the design has a layer set of type 0, the drill plays no part: layers are joined
    // through openings in the insulators between them. The layer is reached if the member right
    // after or right before it is an insulator on which the padstack has an aperture. A layer
    // outside the set isn't reached.
    for (LayerSetMember* m = mcm->first; m; before = m, m = m->next) {
        if (m->layer != layer)
            continue;
        if (pst_opening_on_insulator(m->next, padstack))
            return 1;
        return pst_opening_on_insulator(before, padstack);
    }
    return 0;
}

// Fills mirrored with the source as it lies on the other side of the board: the drill data is
// copied as it is, and each layer's aperture moves to the partner layer. The caller prepares and
// releases mirrored, as pin_on_layer does with pst_init and pst_release.
int cln_padstack_from_via(AppState* app, Padstack* source, Padstack* mirrored)
{
    if (!source || !mirrored)
        return 0;
    mirrored->drill_tool = source->drill_tool;
    mirrored->drill_tool_alt = source->drill_tool_alt;
    mirrored->unplated = source->unplated;
    mirrored->has_drill_override = source->has_drill_override;
    mirrored->drill_size_override = source->has_drill_override ? source->drill_size_override : 0;
    LayerRec* last_electrical = nullptr;
    for (PadstackLayerEntry* e = source->layers_first; e; e = e->next) {
        LayerRec* partner = e->layer && e->layer->partner ? e->layer->partner : e->layer;
        pst_set_layer_dcode(mirrored, partner, e->dcode);
        if (partner && ncs_electrical(partner))
            last_electrical = partner;
    }
    // The value -1 stands for no layer set, which pst_drill_reaches_layer reads as reaching each
    // layer. It is replaced by the first span set that holds the last electrical layer met above;
    // without such a layer or set it stays.
    mirrored->layer_set = -1;
    LayerSetList* sets = dsn_layer_sets(app);
    if (last_electrical && sets) {
        for (LayerSet* s = lyr_set_first_nonempty(sets); s; s = lyr_set_next_nonempty(s))
            if (lyr_set_type(s) == kNcsLayerSetSpan && lyr_set_member_of(s, lyr_number(last_electrical))) {
                mirrored->layer_set = lyr_set_number(s);
                break;
            }
    }
    return 1;
}

int pin_on_layer(AppState* app, Component* component, CompPin* pin, LayerRec* layer)
{
    if (!component || !pin || !layer)
        return 0;
    if (pin->kind != 2)
        return pin_outer_layer(app, component->mirror != 0, pin) == layer ? 1 : 0;
    if (component->mirror == 0)
        return pst_reaches_layer(app, pin->padstack, layer);
    // The pin's padstack is stored unmirrored, so a temporary mirrored copy is asked instead and
    // released afterwards.
    Padstack temp;
    pst_init(&temp);
    cln_padstack_from_via(app, pin->padstack, &temp);
    const int reaches = pst_reaches_layer(app, &temp, layer);
    pst_release(&temp);
    return reaches;
}

Box* pst_box_at(Box* out, AppState* app, Padstack* padstack, std::int32_t x, std::int32_t y)
{
    // Starting from a point at the location means that a null padstack, or one without a defined
    // aperture, still gives a box there rather than an empty one.
    geo_box_set(out, x, y, x, y);
    for (PadstackLayerEntry* e = padstack ? padstack->layers_first : nullptr; e; e = e->next) {
        if (!apt_entry_defined(app, e->dcode))
            continue;
        Box b{};
        sel_flash_box(app, x, y, e->dcode, &b);
        geo_box_union(out, &b);
    }
    return out;
}

Box* pin_box(Box* out, AppState* app, Component* component, CompPin* pin)
{
    if (!pin)
        return sel_box_empty(out);
    std::int32_t x = pin->x, y = pin->y;
    sel_component_place_xy(component, &x, &y);
    if (pin->kind == 2)
        return pst_box_at(out, app, pin->padstack, x, y);
    return sel_flash_box(app, x, y, pin->smt_dcode, out);
}

int pst_touches_neg_plane(AppState* app, Padstack* padstack)
{
    if (!app || !padstack)
        return 0;
    LayerSetList* sets = dsn_layer_sets(app);
    LayerSet* span = sets && padstack->layer_set >= 0 ? lyr_set_find(sets, padstack->layer_set) : nullptr;
    for (PadstackLayerEntry* e = padstack->layers_first; e; e = e->next) {
        if (!e->layer || lyr_type(e->layer) != kNcsNegPlane)
            continue;
        // Planes outside the drill span can't be touched. Without a span all negative planes
        // count, just as in pst_drill_reaches_layer. The result is 0 or 1 however many planes
        // connect.
        if (span && !lyr_set_member_of(span, lyr_number(e->layer)))
            continue;
        if (apt_entry_connects_plane(app->apertures, e->dcode))
            return 1;
    }
    return 0;
}

int itm_closed_line(Item* item)
{
    if (!item || itm_kind(item) != kItemLine)
        return 0;
    ListHead* v = itm_vertices(item);
    // A closed line needs three points: with two, equal ends would only mean a segment of no
    // length.
    if (!v || v->count < 3)
        return 0;
    const DbPoint a = vtx_location(vtx_first(v)), b = vtx_location(vtx_last(v));
    return a.x == b.x && a.y == b.y ? 1 : 0;
}

// ---- connections of a flash ----

int flash_connections(AppState* app, ListHead* items, LayerRec* layer, std::int32_t x, std::int32_t y, int aperture)
{
    // The result is graded rather than exact: 0 for no connection, 1 for one, 2 or more for
    // several. Touching items are first sorted by simple tests, and the merge and subtraction in
    // ncs_pieces_leaving are done only if these leave the answer open.
    if (!app || !items)
        return 0;
    Aperture* own = apt_table_get(app->apertures, aperture);
    if (!own)
        return 0;
    Box flash_box{};
    sel_flash_box(app, x, y, aperture, &flash_box);
    const std::int32_t own_size = apt_max_dimension(own);
    Aperture* widest = own;
    // This is 0 while nothing has touched the flash, 1 for one stroke that seems to end in it, 2
    // when the pieces must be counted, and 3 when more than one connection is taken as given,
    // which ends the loop.
    int code = 0;
    NcsGeom shapes;
    for (Item* it = static_cast<Item*>(items->first); it && code < 3; it = it->next) {
        if (!itm_on_layer(it, layer) || itm_closed_line(it))
            continue;
        Box b{};
        itm_extents(&b, app, it);
        if (!geo_boxes_overlap(&b, &flash_box) || !itm_touches_shape(app, x, y, own, it))
            continue;
        const int kind = itm_kind(it);
        if (kind == kItemPoly) {
            // A polygon settles the answer on its own. It adds nothing to shapes, so the test for
            // empty shapes after the loop still has to tell 3 from the other codes.
            code = 3;
            continue;
        }
        if (kind != kItemLine && kind != kItemArc)
            continue;
        Aperture* a = ncs_item_aperture(app, it);
        const std::int32_t size = apt_max_dimension(a);
        if (size > apt_max_dimension(widest))
            widest = a;
        if (code == 0) {
            code = 1;
            // A first stroke larger than the flash goes straight to 3. Otherwise a line that
            // crosses the outline twice passes through and needs counting. With a round flash of
            // 60, a track of width 10 that ends in its middle crosses once, so the code stays 1
            // and the result is 1.
            if (size > own_size)
                code = 3;
            else if (kind == kItemLine && ncs_line_crossings_of_flash(own, x, y, itm_vertices(it)) >= 2)
                code = 2;
            else if (kind == kItemArc && ncs_arc_ends_in_flash(own, x, y, it) == 1)
                code = 2;
        } else {
            // A second stroke needs counting even if both end in the flash, since the two may
            // overlap outside it or run off different ways.
            code = size > own_size ? 3 : 2;
        }
        if (!shapes.g)
            shapes.g = pe_new_list();
        if (shapes.g)
            if (PEGeom* g = pe_from_item(it, app->apertures))
                pe_add_geom(shapes.g, g);
    }
    if (!shapes.g || pe_list_size(shapes.g) == 0)
        return code == 3 ? 2 : 0;
    if (code == 1)
        return 1;
    if (code == 3)
        return 2;
    PEGeom* strokes = shapes.g;
    shapes.g = nullptr;
    return ncs_pieces_leaving(app, strokes, widest, own, x, y);
}

int flash_has_one_connection_or_none(AppState* app, ListHead* items, LayerRec* layer, std::int32_t x,
                                     std::int32_t y, int aperture)
{
    return flash_connections(app, items, layer, x, y, aperture) < 2 ? 1 : 0;
}

int pst_dangling(AppState* app, ListHead* items, Padstack* padstack, std::int32_t x, std::int32_t y)
{
    if (!app || !padstack)
        return 0;
    // A plane connection counts as one, so together with a single track on another layer it makes
    // 2 and the padstack isn't dangling. The loop stops once 2 is reached.
    int count = pst_touches_neg_plane(app, padstack);
    for (LayerRec* l = app->current_list ? static_cast<LayerRec*>(app->current_list->first) : nullptr;
         l && count < 2; l = l->next) {
        if (lyr_type(l) == kNcsNegPlane)
            continue;
        PadstackLayerEntry* e = ncs_entry(padstack, l);
        if (e && apt_entry_defined(app, e->dcode))
            count += flash_connections(app, items, l, x, y, e->dcode);
    }
    return count < 2 ? 1 : 0;
}

// ---- coverage of flashes by a net's items ----

namespace {

// 0 when none of the items on the layer touches the flash, 2 when their
// union covers it, 1 otherwise
int ncs_flash_coverage(AppState* app, ListHead* items, LayerRec* layer, std::int32_t x, std::int32_t y, int dcode)
{
    // The touch tests are those of flash_connections, but closed lines are included and the
    // subtraction goes the other way round: the flash minus the items, not the strokes minus the
    // flash.
    Aperture* own = app && items ? apt_table_get(app->apertures, dcode) : nullptr;
    if (!own)
        return 0;
    Box flash_box{};
    sel_flash_box(app, x, y, dcode, &flash_box);
    NcsGeom cover;
    bool touched = false;
    for (Item* it = static_cast<Item*>(items->first); it; it = it->next) {
        if (!itm_on_layer(it, layer))
            continue;
        Box b{};
        itm_extents(&b, app, it);
        if (!geo_boxes_overlap(&b, &flash_box) || !itm_touches_shape(app, x, y, own, it))
            continue;
        touched = true;
        if (!cover.g)
            cover.g = pe_new_list();
        if (cover.g)
            if (PEGeom* g = pe_from_item(it, app->apertures))
                pe_add_geom(cover.g, g);
    }
    if (!touched)
        return 0;
    if (!cover.g || pe_list_size(cover.g) == 0)
        return 1;
    PEGeom* pieces = cover.g;
    cover.g = nullptr;
    NcsGeom merged(pe_merge(pieces, 1));
    NcsGeom flash(ncs_flash_shape(own, x, y, 0));
    if (!merged.g || !flash.g)
        return 1;
    // For a square flash 60 wide, a track 20 wide across its middle leaves two strips, so the
    // result is 1. A polygon over the whole flash leaves nothing, which gives 2.
    NcsGeom rest(pe_subtract(flash.g, merged.g));
    return rest.g && pe_list_size(rest.g) > 0 ? 1 : 2;
}

}  // namespace

int sel_flash_exposed(AppState* app, ListHead* net_items, LayerRec* layer, std::int32_t x, std::int32_t y, int dcode)
{
    return ncs_flash_coverage(app, net_items, layer, x, y, dcode) < 2 ? 1 : 0;
}

int sel_padstack_exposed(AppState* app, ListHead* net_items, Padstack* padstack, std::int32_t x, std::int32_t y)
{
    if (!app || !padstack)
        return 1;
    // Levels are added up: one fully covered flash is enough, and so are two partly covered ones,
    // or a plane connection plus one partly covered flash.
    int level = pst_touches_neg_plane(app, padstack);
    for (PadstackLayerEntry* e = padstack->layers_first; e && level < 2; e = e->next) {
        if (!e->layer || lyr_type(e->layer) == kNcsNegPlane || !apt_entry_defined(app, e->dcode))
            continue;
        level += ncs_flash_coverage(app, net_items, e->layer, x, y, e->dcode);
    }
    return level < 2 ? 1 : 0;
}

// ---- the NetCheck layer ----

namespace {

bool ncs_items_on(ListHead* items, LayerRec* layer)
{
    return items && itm_find_on_layer(items, layer) != nullptr;
}

// drawn items (loose or of a net) or pads on the layer
bool ncs_layer_holds_data(AppState* app, LayerRec* layer)
{
    if (ncs_items_on(dsn_item_list(app), layer))
        return true;
    for (NetRec* n = net_first(app); n; n = net_next(n))
        if (ncs_items_on(n->items, layer) || pad_first_on_layer(n->pads, layer))
            return true;
    int flag = 0;
    ListHead* pads = pad_list_of_editor(app, &flag);
    return pads && pad_first_on_layer(pads, layer) != nullptr;
}

}  // namespace

LayerRec* cln_netcheck_layer(AppState* app)
{
    if (!app || !app->current_list)
        return nullptr;
    // An existing layer of this type is reused. With data on it the user must agree to the
    // clearing, and a refusal returns null, so callers must be ready to stop there.
    LayerRec* layer = lyr_find_type(app->current_list, kNcsTemporary);
    if (layer && ncs_layer_holds_data(app, layer)) {
        if (ui_message_box_style(app, "Temp layer not empty, clear it?", "Info",
                                 plat::MB_OKCANCEL | plat::MB_ICONEXCLAMATION) != plat::IDOK)
            return nullptr;
        draw_layer(app, layer, 6);
        edit_layer_remove(app, lyr_number(layer), 1);
    }
    if (!layer)
        layer = lyr_temporary(app, app->current_list);
    if (!layer) {
        ui_message_box_style(app, "Can't create Temp layer!", "Info", plat::MB_OK | plat::MB_ICONEXCLAMATION);
        return nullptr;
    }
    // A layer that already has the right colour, status and name is returned without a property
    // change, so repeated checks leave it alone.
    if (layer->flash_color == kNcsFlashColour && layer->status == 0 && std::strcmp(layer->name, kNcsLayerName) == 0)
        return layer;
    lyr_change_properties(app, lyr_number(layer), -2, kNcsFlashColour, -2, 0, kNcsLayerName);
    return layer;
}

// ---- net members and extents ----

ListHead* net_items_of(AppState* app, NetRec** net)
{
    // The double pointer separates three cases: a null net gives null, a pointer to a null NetRec
    // means the loose objects of the design, and a pointer to a net means its members. The via and
    // pad versions below follow the same rule.
    if (!net)
        return nullptr;
    return *net ? (*net)->items : dsn_item_list(app);
}

ListHead* net_vias_of(AppState* app, NetRec** net)
{
    if (!net)
        return nullptr;
    return *net ? (*net)->vias : dsn_via_list(app);
}

ListHead* net_pads_of(AppState* app, NetRec** net)
{
    if (!net)
        return nullptr;
    int flag = 0;
    return *net ? (*net)->pads : pad_list_of_editor(app, &flag);
}

ListHead* net_pinrefs_of(AppState*, NetRec** net)
{
    // Pin references are held by nets, so the loose case has no list to offer and gives null too.
    if (!net || !*net)
        return nullptr;
    return (*net)->pin_refs;
}

namespace {

void ncs_add_items(AppState* app, ListHead* items, Box* box, bool* any)
{
    // This helper and the two below only widen box, so the caller sets it to empty first and can
    // chain them over several lists. The any flag tells design_extents_all whether there was an
    // object at all.
    for (Item* it = items ? static_cast<Item*>(items->first) : nullptr; it; it = it->next) {
        Box b{};
        itm_extents(&b, app, it);
        geo_box_union(box, &b);
        *any = true;
    }
}

void ncs_add_pads(AppState* app, ListHead* pads, Box* box, bool* any)
{
    for (PadNode* p = pads ? static_cast<PadNode*>(pads->first) : nullptr; p; p = p->next) {
        Box b{};
        sel_pad_box(app, p, &b);
        geo_box_union(box, &b);
        *any = true;
    }
}

void ncs_add_vias(AppState* app, ListHead* vias, Box* box, bool* any)
{
    for (Via* v = vias ? static_cast<Via*>(vias->first) : nullptr; v; v = v->next) {
        Box b{};
        pst_box_at(&b, app, v->padstack, v->x, v->y);
        geo_box_union(box, &b);
        *any = true;
    }
}

}  // namespace

Box* net_extents(Box* out, AppState* app, NetRec* net)
{
    sel_box_empty(out);
    if (!net)
        return out;
    bool any = false;
    ncs_add_items(app, net->items, out, &any);
    ncs_add_pads(app, net->pads, out, &any);
    ncs_add_vias(app, net->vias, out, &any);
    for (PinRefNode* r = net->pin_refs ? static_cast<PinRefNode*>(net->pin_refs->first) : nullptr; r; r = r->next) {
        Box b{};
        pin_box(&b, app, r->component, r->pin);
        geo_box_union(out, &b);
    }
    return out;
}

int design_extents_all(AppState* app, Box* out)
{
    sel_box_empty(out);
    bool any = false;
    int flag = 0;
    ncs_add_items(app, dsn_item_list(app), out, &any);
    ncs_add_pads(app, pad_list_of_editor(app, &flag), out, &any);
    ncs_add_vias(app, dsn_via_list(app), out, &any);
    // the members of nets are held by their nets
    for (NetRec* n = net_first(app); n; n = net_next(n)) {
        ncs_add_items(app, n->items, out, &any);
        ncs_add_vias(app, n->vias, out, &any);
    }
    return any ? 1 : 0;
}

// Gives one record per net in net order, then one with a null net for the design as a whole if
// that has extents. The count leaves this last record out: three nets give a count of 3 and up to
// 4 records. Without nets the result is null even if there are loose objects. The caller frees the
// list with net_extent_list_free.
ShortExtents* net_extent_list(AppState* app, int* count)
{
    if (count)
        *count = 0;
    if (!net_first(app))
        return nullptr;
    ShortExtents* head = nullptr;
    // Holds the address of the link to fill next, at first head and then the previous record's
    // next, so appending needs no special case for the first record.
    ShortExtents** tail = &head;
    for (NetRec* n = net_first(app); n; n = net_next(n)) {
        auto* rec = static_cast<ShortExtents*>(mem_alloc_or_die(sizeof(ShortExtents)));
        Box box{};
        net_extents(&box, app, n);
        *rec = ShortExtents{n, box, nullptr};
        *tail = rec;
        tail = &rec->next;
        if (count)
            ++*count;
    }
    Box all{};
    if (design_extents_all(app, &all)) {
        auto* rec = static_cast<ShortExtents*>(mem_alloc_or_die(sizeof(ShortExtents)));
        *rec = ShortExtents{nullptr, all, nullptr};
        *tail = rec;
    }
    return head;
}

void net_extent_list_free(ShortExtents* list)
{
    while (list) {
        // The link lies inside the record, so it is read before the record is freed.
        ShortExtents* next = list->next;
        mem_free(list, sizeof(ShortExtents));
        list = next;
    }
}
