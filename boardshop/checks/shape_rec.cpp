// Shape records: any pickable object (drawn item, pin, pad, via, component,
// NC path or vertex, symbol, symbol drill, step image) turned into the one
// primitive the distance engine measures. Reads ItemRef, writes ShapeRec.
#include "checks/checks.h"

#include "aperture/aperture.h"
#include "display/display.h"
#include "frame/frame.h"
#include "model/records.h"
#include "nc/nc.h"
#include "poly/poly.h"
#include "tools/tools.h"

namespace {

constexpr std::int32_t kShpDefaultDrill = 635000;  // symbol drills without their own size: 50 mil

TempApertureList* shp_temps(AppState* app) { return app ? app->temp_apertures : nullptr; }

Aperture* shp_round(AppState* app, std::int32_t diameter) { return apt_temp_round(shp_temps(app), diameter); }

// Pins and vias take their D-code by layer; a reference that stores no layer is looked up on the
// current one.
LayerRec* shp_layer(AppState* app, ItemRef* ref)
{
    LayerRec* layer = ref_stored_layer(ref);
    return layer ? layer : lyr_current_id(app);
}

// a drill of a symbol: its own size for a size specification, else the
// display size of symbol drills
std::int32_t shp_drill_size(AppState* app, const DrillSpec* spec)
{
    // A specification of kind 3 is taken as it stands, even with size 0; only the setting has to
    // be positive to count.
    if (spec && spec->kind == 3)
        return spec->size;
    if (app && app->settings && app->settings->sym_drill_size > 0)
        return app->settings->sym_drill_size;
    return kShpDefaultDrill;
}

// Returns 1 only when the record has what its kind needs. The object and the box are filled before
// the switch, so they are set even for an item kind that ends in 0.
int chk_item_shape(AppState* app, ItemRef* ref, ShapeRec* s)
{
    Item* item = ref_item(ref);
    DrawAttr attr{};
    const int item_kind = item ? itm_attr_and_kind(item, &attr) : 0;
    s->kind = chk_shape_kind(1, item_kind);
    if (!item)
        return 0;
    s->object = item;
    itm_extents(&s->box, app, item);
    // In the Cap editor a rectangle or circle is taken as a solid flash; elsewhere it is an
    // outline drawn with the item's own aperture.
    const bool cap_editor = app && app->current_editor == kEditorCap;
    switch (item_kind) {
    case kItemLine:
    case kItemPoly:
        s->aperture = apt_of_draw_attr(app, &attr);
        s->vertices = itm_vertices(item);
        return s->aperture && s->vertices;
    case kItemRect: {
        const Box r = itm_rect_box(item);
        s->start = DbPoint{r.minx, r.miny};
        s->end = DbPoint{r.maxx, r.maxy};
        if (cap_editor) {
            // Summed in 64 bits because two 32-bit corners can overflow: 2,000,000,000 and
            // 2,100,000,000 add up to 4,100,000,000, while their middle, 2,050,000,000, fits
            // again.
            s->point = DbPoint{std::int32_t((std::int64_t(r.minx) + r.maxx) / 2),
                               std::int32_t((std::int64_t(r.miny) + r.maxy) / 2)};
            s->size_x = r.maxx - r.minx;
            s->size_y = r.maxy - r.miny;
            s->aperture = apt_temp_rect(shp_temps(app), s->size_x, s->size_y, 0.0);
            // Replaces the rectangle kind set at the top with the kind of a pad, a flash.
            s->kind = chk_shape_kind(6, item_kind);
        } else {
            s->aperture = apt_of_draw_attr(app, &attr);
        }
        return s->aperture != nullptr;
    }
    case kItemCircle: {
        DbPoint c{};
        std::int32_t r = 0;
        itm_circle_get(item, &c, &r);
        s->centre = c;
        s->radius = r;
        if (cap_editor) {
            s->kind = kShapeFlash;
            s->point = c;
            // The flash size is a diameter: radius 50 gives 100 by 100.
            s->size_x = s->size_y = 2 * r;
            s->aperture = shp_round(app, 2 * r);
        } else {
            s->kind = kShapeArc;
            s->aperture = apt_of_draw_attr(app, &attr);
            // Equal start and end stand for the full turn.
            s->start = s->end = chk_circle_start(c.x, c.y, r);
        }
        return s->aperture != nullptr;
    }
    case kItemArc: {
        DbPoint c{}, a{}, b{};
        std::int32_t r = 0;
        itm_arc_get(item, &c, &r, &a, &b);
        s->centre = c;
        s->radius = r;
        s->start = a;
        s->end = b;
        s->aperture = apt_of_draw_attr(app, &attr);
        return s->aperture != nullptr;
    }
    case kItemText:
        // Text gets a round aperture of size 0; its extent is in the box filled above.
        s->aperture = shp_round(app, 0);
        return s->aperture != nullptr;
    default:
        return 0;
    }
}

// The vertex becomes a disc of the path's tool size, with a box reaching half the tool to each
// side.
int chk_nc_vertex_shape(AppState* app, ItemRef* ref, ShapeRec* s)
{
    const ChkShapeServices* nc = chk_shape_services();
    s->kind = kShapeNcVertex;
    NcPath* path = ref_nc_path(ref);
    NcLoc* loc = ref_nc_vertex(ref);
    if (!path || !loc)
        return 0;
    s->nc_path = path;
    s->nc_loc = loc;
    NcLoc* at = loc;
    const int loc_kind = nc->nc_loc_kind(loc);
    // Locations of these two kinds take their position from the linked location when there is one;
    // nc_loc still names the vertex that was picked.
    if (loc_kind == 7 || loc_kind == 9) {
        NcLoc* linked = nc->nc_loc_link(loc);
        if (linked)
            at = linked;
    }
    s->point = nc->nc_loc_point(at);
    const std::int32_t tool = nc->nc_tool_size(ref_stored_layer(ref), path);
    s->size_x = s->size_y = tool;
    geo_box_around_point(&s->box, s->point.x, s->point.y, tool / 2);
    s->aperture = shp_round(app, tool);
    return s->aperture != nullptr;
}

// Needs only the image to succeed. The vertices stay the design's own outline, not moved to the
// image's place, while the box is in placed coordinates.
int chk_step_image_shape(AppState* app, ItemRef* ref, ShapeRec* s)
{
    s->kind = kShapeStepImage;
    StepImage* image = ref_step_image(ref);
    if (!image)
        return 0;
    s->step_image = image;
    s->vertices = dsn_outline(app);
    Box b{};
    if (s->vertices && vtx_first(s->vertices)) {
        geo_vertex_list_extents(s->vertices, &b);
        s->aperture = shp_round(app, 10);
    } else {
        // Without an outline the box covers everything in the design, and both the vertices and
        // the aperture stay null although the result is 1, so users of the record must check them.
        s->vertices = nullptr;
        sel_all_extents(app, &b);
    }
    DbPoint lo{b.minx, b.miny}, hi{b.maxx, b.maxy};
    pnl_image_apply(image, &lo);
    pnl_image_apply(image, &hi);
    // Placing may change which corner is the lower one, so the box is built anew from the two
    // placed points.
    geo_box_from_corners(&s->box, lo.x, lo.y, hi.x, hi.y);
    return 1;
}

}  // namespace

// Every field goes back to its default, so a record used again keeps nothing of the object before
// it.
void chk_shape_clear(ShapeRec* shape) { *shape = ShapeRec{}; }

// The start is taken on the side towards x = 0, which keeps it in 32 bits: centre 2,000,000,000
// with radius 500,000,000 starts at 1,500,000,000, where the other side would overflow.
DbPoint chk_circle_start(std::int32_t cx, std::int32_t cy, std::int32_t r)
{
    return cx > 0 ? DbPoint{cx - r, cy} : DbPoint{cx + r, cy};
}

// A null reference gives 0 and 0. The item kind is read for reference kind 1 only; kinds 15 to 17
// also carry an item but report 0.
void chk_ref_kinds(ItemRef* ref, int* kind, int* item_kind)
{
    *kind = ref ? ref->kind : 0;
    *item_kind = 0;
    if (ref && ref->kind == 1 && ref_item(ref))
        *item_kind = itm_kind(ref_item(ref));
}

// The item kind counts only for reference kind 1. Kinds 3, 7 and 15 to 17 are not in the table and
// give kShapeNone here, though chk_item_to_shapes builds flashes and texts from them, so a shape
// must not be ruled out by this result alone.
int chk_shape_kind(int ref_kind, int item_kind)
{
    // A circle is a full arc: the builder makes it one outside the Cap
    // editor (and a flash in it), so it is measured, not skipped.
    static const struct {
        int item_kind, shape;
    } kShpItemKinds[] = {{kItemLine, kShapeLine}, {kItemRect, kShapeRect},  {kItemCircle, kShapeArc},
                         {kItemArc, kShapeArc},   {kItemText, kShapeText},  {kItemPoly, kShapePoly}};
    static const struct {
        int ref_kind, shape;
    } kShpRefKinds[] = {{2, kShapePoint},      {4, kShapeComponent}, {6, kShapeFlash},
                        {45, kShapeNcPath},    {46, kShapeNcVertex}, {50, kShapeBox},
                        {51, kShapeDrillPair}, {52, kShapeHole},     {58, kShapeStepImage}};
    if (ref_kind == 1) {
        for (const auto& row : kShpItemKinds)
            if (row.item_kind == item_kind)
                return row.shape;
        return kShapeNone;
    }
    for (const auto& row : kShpRefKinds)
        if (row.ref_kind == ref_kind)
            return row.shape;
    return kShapeNone;
}

// An index outside the table, or no table, gives a round aperture of size 0 and can still succeed.
// Callers therefore test for -1, no D-code on the layer, before they call.
int chk_dcode_shape(AppState* app, ShapeRec* shape, int index)
{
    ApertureTable* table = app ? app->apertures : nullptr;
    if (table && apt_table_valid_index(table, index))
        shape->aperture = apt_table_get(table, index);
    else
        shape->aperture = shp_round(app, 0);
    shape->size_x = apt_size_x(shape->aperture);
    shape->size_y = apt_size_y(shape->aperture);
    return shape->aperture != nullptr;
}

namespace {

// A placed component's pin as a flash of its D-code on the layer.
int chk_pin_shape(AppState* app, ShapeRec* s, Component* component, CompPin* pin, LayerRec* layer)
{
    s->kind = kShapeFlash;
    if (!component || !pin)
        return 0;
    // The pin's location is relative to its component, so it goes through the component's
    // placement first.
    s->point = cmp_place_point(component, pin_location(pin));
    const int index = pin_dcode_on_layer_placed(app, component, pin, layer);
    // Without a D-code on this layer there is nothing to measure and the result is 0, with the
    // point already set.
    return index != -1 && chk_dcode_shape(app, s, index);
}

}  // namespace

// The record is cleared first, and each case sets the kind before it looks for its object. After a
// 0 the caller can still tell what sort of shape was asked for, but must not count on the other
// fields.
int chk_item_to_shapes(AppState* app, ItemRef* ref, ShapeRec* s)
{
    chk_shape_clear(s);
    int kind = 0, item_kind = 0;
    chk_ref_kinds(ref, &kind, &item_kind);
    switch (kind) {
    case 1:
        return chk_item_shape(app, ref, s);
    // The pin's own location, with no component placement applied, unlike case 3.
    case 2: {
        s->kind = kShapePoint;
        CompPin* pin = ref_pin(ref);
        if (!pin)
            return 0;
        s->point = pin_location(pin);
        return 1;
    }
    case 3:
        return chk_pin_shape(app, s, ref_component(ref), ref_pin(ref), shp_layer(app, ref));
    // A component is given by its box alone; the aperture stays null.
    case 4: {
        s->kind = kShapeComponent;
        Component* component = ref_component(ref);
        if (!component)
            return 0;
        sel_component_extents(&s->box, app, component);
        return 1;
    }
    case 6: {
        s->kind = kShapeFlash;
        PadNode* pad = ref_pad(ref);
        if (!pad)
            return 0;
        s->pad = pad;
        s->point = pad_location(pad);
        const int index = pad_dcode(app, pad);
        return index != -1 && chk_dcode_shape(app, s, index);
    }
    case 7: {
        // Vias are flashes like pads, so the kind is looked up under the pad's number 6.
        s->kind = chk_shape_kind(6, 0);
        Via* via = ref_via(ref);
        if (!via)
            return 0;
        s->point = via_location(via);
        Padstack* padstack = via_padstack(via);
        // A via without a padstack ends as one without a D-code on the layer: the result is 0.
        const int index = padstack ? pst_dcode_of_layer(padstack, shp_layer(app, ref)) : -1;
        return index != -1 && chk_dcode_shape(app, s, index);
    }
    // The item's extents are in the component's own coordinates, so both corners are placed and
    // the box is made again from them. The object is still the unplaced item.
    case 15:
    case 16:
    case 17: {
        s->kind = kShapeText;
        Item* item = ref_item(ref);
        Component* component = ref_component(ref);
        if (!item || !component)
            return 0;
        s->object = item;
        Box b{};
        itm_extents(&b, app, item);
        const DbPoint lo = cmp_place_point(component, DbPoint{b.minx, b.miny});
        const DbPoint hi = cmp_place_point(component, DbPoint{b.maxx, b.maxy});
        geo_box_from_corners(&s->box, lo.x, lo.y, hi.x, hi.y);
        s->aperture = shp_round(app, 0);
        return s->aperture != nullptr;
    }
    case 45: {
        s->kind = kShapeNcPath;
        NcPath* path = ref_nc_path(ref);
        if (!path)
            return 0;
        const ChkShapeServices* nc = chk_shape_services();
        s->nc_path = path;
        nc->nc_extents(path, &s->box);
        // The tool size fills both sizes and the round aperture, so the path is as wide as the
        // tool that cuts it.
        s->size_x = s->size_y = nc->nc_tool_size(ref_stored_layer(ref), path);
        s->aperture = shp_round(app, s->size_x);
        return s->aperture != nullptr;
    }
    case 46:
        return chk_nc_vertex_shape(app, ref, s);
    case 50: {
        s->kind = kShapeBox;
        SymInst* instance = ref_symbol_instance(ref);
        if (!instance)
            return 0;
        sym_inst_box(&s->box, instance);
        return 1;
    }
    // The fields are used in their own way here: point and size_x are the first hole and its
    // drill, start and size_y the last hole and its drill. Code that reads start as a line's
    // beginning must check the kind.
    case 51: {
        s->kind = kShapeDrillPair;
        SymDrillSeq* seq = ref_drill_sequence(ref);
        if (!seq)
            return 0;
        std::int32_t first[2] = {0, 0}, last[2] = {0, 0};
        sym_drill_seq_ends(seq, first, last);
        s->point = DbPoint{first[0], first[1]};
        s->start = DbPoint{last[0], last[1]};
        s->size_x = shp_drill_size(app, sym_drill_seq_first_spec(seq));
        s->size_y = shp_drill_size(app, sym_drill_seq_last_spec(seq));
        return 1;
    }
    case 52: {
        s->kind = kShapeHole;
        SymDrillHit* hit = ref_drill_hit(ref);
        if (!hit)
            return 0;
        std::int32_t xy[2] = {0, 0};
        sym_drill_hit_xy(hit, xy);
        s->point = DbPoint{xy[0], xy[1]};
        // Only size_x is set for a single hole; size_y keeps its cleared value.
        s->size_x = shp_drill_size(app, sym_drill_hit_spec(hit));
        return 1;
    }
    case 58:
        return chk_step_image_shape(app, ref, s);
    default:
        // Every kind in the tables has its own case above, so what arrives here gets kShapeNone.
        s->kind = chk_shape_kind(kind, item_kind);
        return 0;
    }
}
