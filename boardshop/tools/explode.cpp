// Explode: structured objects of the selection become plain drawing data of
// the current editor. Texts become their strokes, vector-filled polygons
// their fill draws or flashes, nets loose items and pads, vias one pad per
// padstack layer, components their pads, vias and graphics, panel symbols
// panel graphics and pads; custom flashes are explode_custom.cpp's. Every
// object made from another takes over its step-and-repeat number.
#include <cmath>
#include <cstdint>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "design/footprint.h"
#include "display/draw/mode_draw.h"
#include "display/symbols/symbols.h"
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nced/nced.h"
#include "plat/msgbox.h"
#include "poly/poly.h"
#include "tools/explode.h"
#include "tools/tools.h"

namespace {

// more components than this show the meter
constexpr int kExpMeterComponents = 20;
constexpr int kExpCustomShape = 6;
// A polygon of this fill class goes without a replacement: expl_net deletes it when drop_planes is
// set, and exp_placed_copy makes no copy of it.
constexpr int kExpPlaneClass = 4;
// Layers of this type match no scope at all, not even scope 0 when the layer is the object's own,
// because exp_scope_matches tests the type before the scope.
constexpr int kExpNcLayerType = 21;

// expl_run asks this for each selected entry before any object is touched, as the answer decides
// whether undo is suspended for the whole run.
bool exp_is_polygon_ref(ItemRef* ref)
{
    Item* item = ref && ref->kind == 1 ? ref_item(ref) : nullptr;
    return item && itm_kind(item) == kItemPoly;
}

// Gives the editor's item list and, through index, whether items put there must also be entered in
// the item index. Callers that don't need the flag pass null.
ListHead* exp_editor_items(AppState* app, int* index)
{
    int flag = 0;
    ListHead* list = itm_list_of_editor(app, &flag);
    if (index)
        *index = flag;
    return list;
}

// The pad counterpart of exp_editor_items: a non-zero reg means that pads added to this list also
// need a layer reference, as exp_polygon makes with pad_ref_add.
ListHead* exp_editor_pads(AppState* app, int* reg)
{
    int flag = 0;
    ListHead* list = pad_list_of_editor(app, &flag);
    if (reg)
        *reg = flag;
    return list;
}

// the electrical layer types
bool exp_electrical(const LayerRec* layer)
{
    const int t = layer->type;
    return t == 0 || t == 1 || t == 2 || t == 3 || t == 14;
}

// 1 when a design layer falls under a layer scope (0 own, 1 all, 2
// electrical, 3 of the type, 4 the current layer)
bool exp_scope_matches(AppState* app, LayerRec* layer, int scope, int type, LayerRec* own)
{
    if (lyr_type(layer) == kExpNcLayerType)
        return false;
    switch (scope) {
    case 1:
        return true;
    case 2:
        return exp_electrical(layer);
    case 3:
        return layer->type == type;
    case 4:
        // Without a current attribute set there is no current layer, so scope 4 then matches
        // nothing.
        return app->attr && layer == app->attr->layer;
    default:
        // Scope 0 and values outside 1 to 4 all end here, so an unknown scope behaves like a plain
        // object bound to its own layer.
        return layer == own;
    }
}

ListHead* exp_design_layers(AppState* app) { return app->design ? app->current_list : nullptr; }

// the step-and-repeat number of a pad or via list's new member
void exp_tag(PadNode* pad, int sr)
{
    // A null pad is accepted so that the result of pad_create can be passed straight in. The
    // number is cut to eight bits: 255 is kept, 256 would be stored as 0.
    if (pad)
        pad->sr = std::uint8_t(sr);
}

// Selection entries of a selected net's own members: taken out, so that
// the members are exploded only through the net.
void exp_drop_net_members(AppState* app, ListHead* selection)
{
    for (ItemRef* r = static_cast<ItemRef*>(selection->first); r;) {
        // The successor is read first because r may be taken out of the selection below.
        ItemRef* next = r->next;
        NetRec* net = r->kind != 5 ? ref_item_net(r) : nullptr;
        bool member = false;
        // Net entries themselves (kind 5) are left with a null net above, so this inner search
        // never runs for them and they stay selected. For other entries it looks through the whole
        // selection for an entry of the same net, which makes the cost grow with the square of the
        // selection size.
        for (ItemRef* n = net ? static_cast<ItemRef*>(selection->first) : nullptr; n && !member; n = n->next)
            member = n->kind == 5 && ref_net(n) == net;
        if (member)
            edit_sel_remove(selection, r);
        r = next;
    }
    (void)app;
}

// ---- one reference ----

void exp_text(AppState* app, ItemRef* ref)
{
    // w1 of the reference holds the list the item lives in; the item is deleted from that list at
    // the end.
    auto* list = static_cast<ListHead*>(ref->w1);
    Item* text = ref_item(ref);
    // Every early return in this method comes before the editor's list is changed, so a text
    // without a style, glyphs or strokes stays as it was.
    TextStyle* style = itm_text_style(text);
    if (!style || !font_load_glyphs(app, style->font))
        return;
    DrawAttr attr{};
    itm_get_attr(text, &attr);
    DbPoint start{}, pen{};
    ListHead* strokes = txt_stroke_item(app, &attr, text, &start, &pen, 1);
    if (!strokes)
        return;
    int index = 0;
    ListHead* items = exp_editor_items(app, &index);
    // The strokes belong to a temporary list that is freed below, so the editor gets copies of
    // them, at zero offset, and not the strokes themselves.
    for (Item* s = itm_first(strokes); s; s = itm_next(s))
        if (Item* copy = itm_copy_offset(app, s, items, &attr, 0, 0, index))
            copy->sr = text->sr;
    txt_strokes_free(app, strokes);
    // The last argument tells itm_delete whether the text was entered in the item index, which a
    // non-null index_prev shows.
    itm_delete(app, list, text, itm_index_prev(text) != nullptr);
}

// A vector-filled polygon gives its fill draws (classes 1, 2) or fill
// flashes (class 3) to the editor and goes; other polygons stay.
void exp_polygon(AppState* app, ItemRef* ref)
{
    auto* list = static_cast<ListHead*>(ref->w1);
    Item* polygon = ref_item(ref);
    int fill_class = -1;
    if (poly_fill_class(polygon, &fill_class) != 0)
        return;
    LayerRec* layer = itm_layer(polygon);
    if (fill_class == 1 || fill_class == 2) {
        int index = 0;
        ListHead* items = exp_editor_items(app, &index);
        ListHead* draws = itm_poly_fill_lines(polygon);
        // Each pass moves the first line out of the polygon's own list, so the loop ends when that
        // list is drained. The lines are moved and not copied, which has to happen before the
        // polygon that holds them is deleted.
        while (Item* line = itm_first(draws)) {
            itm_move_to_list(line, draws, items);
            itm_set_layer(line, layer);
            // The line takes its layer and number from the polygon while the polygon still exists.
            line->sr = polygon->sr;
            if (index)
                itm_index_add(app, line, layer, nullptr);
        }
    } else if (fill_class == 3) {
        int reg = 0;
        ListHead* pads = exp_editor_pads(app, &reg);
        ListHead* flashes = itm_poly_fill_pads(polygon);
        while (auto* pad = static_cast<PadNode*>(flashes ? flashes->first : nullptr)) {
            pad_move_to_list(pad, flashes, pads);
            pad->layer = layer;
            // The flash becomes a loose pad of the editor, so it carries no net, whatever the
            // polygon belonged to.
            pad->net = nullptr;
            exp_tag(pad, polygon->sr);
            if (reg)
                pad->layer_ref = pad_ref_add(app, pad, layer);
        }
    } else {
        // Leaving here skips the delete below, which is what keeps polygons of other fill classes.
        return;
    }
    itm_delete(app, list, polygon, itm_index_prev(polygon) != nullptr);
}

// Replaces a flash only if its aperture is of the custom type and expl_custom_flash reports
// success; otherwise the pad stays. The cache is shared by all flashes of one expl_selection run,
// and out collects what expl_run later reports as unfilled polygons.
void exp_custom_pad(AppState* app, ItemRef* ref, ExplCustomCache* cache, int fill, int* out)
{
    PadNode* pad = ref_pad(ref);
    Aperture* aperture = pad ? pad_aperture(app, pad) : nullptr;
    if (!aperture || apt_type(aperture) != kExpCustomShape)
        return;
    if (!expl_custom_flash(app, pad, fill, out, cache))
        return;
    // The net is read before the pad is deleted, since it is needed twice afterwards: to pick the
    // list the pad is in and to remove the net if this was its last member.
    NetRec* net = pad->net;
    pad_delete(app, net ? net_pads(net) : exp_editor_pads(app, nullptr), pad, 1);
    if (net)
        net_remove_if_empty(app, net);
}

void exp_via(AppState* app, ItemRef* ref)
{
    Via* via = ref_via(ref);
    if (!via)
        return;
    // Position, padstack, number and net are copied out first because the via is deleted before
    // its pads are made, and must not be read after that.
    const std::int32_t x = via->x, y = via->y;
    Padstack* padstack = via->padstack;
    const int sr = via->sr;
    NetRec* net = via->net;
    via_delete(app, net ? net_vias(net) : dsn_via_list(app), via);
    // The pads stay in the via's net if it has one; only a via without a net gives its pads to the
    // editor's loose list.
    expl_padstack_pads(app, x, y, padstack, net ? net_pads(net) : exp_editor_pads(app, nullptr), net, sr, 1);
}

void exp_symbol_ref(AppState* app, ItemRef* ref)
{
    SymInst* instance = ref_symbol_instance(ref);
    if (!instance)
        return;
    // Must come before the instance is taken away on the next line: it reads the instance's
    // placement and detaches its drill hits.
    expl_symbol(app, instance);
    sel_symbol_inst_apply(app, static_cast<ListHead*>(ref->w1), instance, 4);
}

// ---- placed copies ----

Item* exp_placed_copy(AppState* app, Item* source, const PlacementTransform* t, ListHead* target, int index)
{
    DrawAttr attr{};
    itm_get_attr(source, &attr);
    auto place = [t](std::int32_t x, std::int32_t y) {
        DbPoint p{x, y};
        sel_placement_apply(t, &p);
        return p;
    };
    const bool mirrors = t->mirror == 1 || t->mirror == 2;
    switch (itm_kind(source)) {
    case kItemLine: {
        ListHead* vertices = vtx_list_new();
        for (VertexNode* v = vtx_first(itm_vertices(source)); v; v = vtx_next(v)) {
            const DbPoint p = place(v->x, v->y);
            // Only the low six bits of the vertex type go over to the copy; the top two are
            // dropped, so 0xC1 becomes 0x01.
            vtx_append(vertices, p.x, p.y, v->type & 0x3F);
        }
        return itm_add_line(app, target, vertices, &attr, nullptr, index);
    }
    case kItemRect: {
        // The source values are copied to a local before the new item is added, here and for
        // circles and arcs.
        const ItemRect r = source->u.rect;
        const DbPoint a = place(r.minx, r.miny), b = place(r.maxx, r.maxy);
        return itm_add_rect_line(app, target, a.x, a.y, b.x, b.y, &attr, nullptr, index);
    }
    case kItemCircle: {
        const ItemCircle c = source->u.circle;
        const DbPoint p = place(c.cx, c.cy);
        return itm_add_circle(app, target, p.x, p.y, c.r, &attr, nullptr, index);
    }
    case kItemArc: {
        const ItemArc a = source->u.arc;
        const DbPoint c = place(a.cx, a.cy);
        DbPoint s = place(a.sx, a.sy), e = place(a.ex, a.ey);
        // a mirror turns the sense: swapping the ends keeps it counter-clockwise
        if (mirrors)
            std::swap(s, e);
        return itm_add_arc(app, target, c.x, c.y, a.r, s.x, s.y, e.x, e.y, &attr, nullptr, index);
    }
    case kItemText: {
        const DbPoint p1 = place(source->u.text.x, source->u.text.y);
        // A text has two points and both go through the placement, so their relation to each other
        // turns with the component or symbol.
        const DbPoint p2 = place(source->u.text.x2, source->u.text.y2);
        TextStyle* style = itm_text_style(source);
        if (!style)
            return nullptr;
        TextStyle placed{};
        // The change is made on a local copy of the style, because the source text goes on using
        // its own. style_get_from then supplies the style for the placed text, and the source
        // style serves if it gives none.
        style_copy(style, &placed);
        // whole degrees of both angles, as the placed text is stored
        placed.angle = std::fmod(double(long(style->angle) + long(t->angle)), 360.0);
        if (mirrors)
            placed.flags ^= kStyleMirror;
        TextStyle* shared = style_get_from(app, &placed);
        Item* copy = itm_add_text(app, target, itm_text_string(source), p1.x, p1.y, p2.x, p2.y,
                                  shared ? shared : style, &attr, nullptr, index);
        if (copy)
            itm_text_set_variable(copy, itm_text_is_variable(source));
        return copy;
    }
    case kItemPoly: {
        int fill_class = -1;
        // Null here means that the polygon has no placed copy; expl_items_placed then skips it and
        // doesn't count it.
        if (poly_fill_class(source, &fill_class) != 0 || fill_class == kExpPlaneClass)
            return nullptr;
        // The copy is made with index 0 on purpose: it still lies at the source position. It is
        // moved by the transform first and entered in the index only then, so the index gets the
        // final place.
        Item* copy = itm_copy_offset(app, source, target, &attr, 0, 0, 0);
        if (!copy)
            return nullptr;
        // rings, voids, fill draws and fill flashes in place through the placement
        sel_item_transform(app, target, copy, 2, t->dx, t->dy, t->ox, t->oy, t->angle, t->mirror);
        if (index)
            copy->index_prev = itm_index_add(app, copy, itm_layer(copy), nullptr);
        return copy;
    }
    default:
        return nullptr;
    }
}

// A copy bound to a layer scope is replicated onto every design layer of
// the scope; the scoped copy goes.
void exp_replicate_scoped(AppState* app, Item* source, Item* copy, ListHead* target, int index)
{
    // An item without a scope keeps its single copy. For a scoped one the scope is read from the
    // source, while geometry, attributes and number come from the placed copy.
    if (!itm_is_scoped(source))
        return;
    for (LayerRec* layer = lyr_first(exp_design_layers(app)); layer; layer = lyr_next(layer)) {
        if (!exp_scope_matches(app, layer, itm_scope(source), itm_scope_type(source), itm_layer(source)))
            continue;
        DrawAttr attr{};
        itm_get_attr(copy, &attr);
        // The attributes are those of the copy except for the layer. With scope 1 and five design
        // layers, one of them an NC layer, four copies are made.
        attr.layer = layer;
        if (Item* one = itm_copy_offset(app, copy, target, &attr, 0, 0, index)) {
            // Each replica is bound to its own layer only; if it kept the scope it would count as
            // an item for several layers again.
            itm_set_scope(one, 0);
            one->sr = copy->sr;
        }
    }
    // The scoped copy is deleted even when no layer matched, in which case nothing of the item
    // remains in the target.
    itm_delete(app, target, copy, itm_index_prev(copy) != nullptr);
}

}  // namespace

// ---- the run ----

int expl_run(AppState* app, int dcode)
{
    ListHead* selection = app->selection;
    if (!selection)
        return 0;
    // D-codes up to 9 name no aperture, so -1 is passed on as the fill in that case.
    const int fill = dcode > 9 ? apt_index_of_dcode(dcode) : -1;
    int components = 0;
    bool has_net = false, has_polygon = false;
    for (ItemRef* r = static_cast<ItemRef*>(selection->first); r; r = r->next) {
        components += r->kind == 4;
        has_net = has_net || r->kind == 5;
        has_polygon = has_polygon || exp_is_polygon_ref(r);
    }
    const bool suspended = has_net || has_polygon;
    // nets and polygons are rebuilt, not journalled: no undo
    if (suspended)
        undo_suspend_and_clear(app);
    // Has to run before the explode loop: once a net is exploded and removed, entries that still
    // pointed to its members would lead to objects that have moved or gone.
    if (has_net)
        exp_drop_net_members(app, selection);
    ui_status_message(app, "Exploding");
    int unfilled = 0;
    expl_selection(app, components, fill, &unfilled);
    if (unfilled && !app->command->macro_running)
        ui_message_box_style(app, "Some Polygons from customs could not be filled", "Explode Customs",
                             plat::MB_OK | plat::MB_ICONEXCLAMATION);
    // Pairs with undo_suspend_and_clear above and must run under the same condition, or undo
    // recording would be left off or popped without a matching suspend.
    if (suspended)
        undo_pop_recording();
    edit_sel_clear(app, 1);
    ui_redraw_view(app);
    expl_command_filter_reset();
    return 1;
}

int expl_selection(AppState* app, int components, int fill, int* out)
{
    ListHead* selection = app->selection;
    if (out)
        *out = 0;
    if (!selection)
        return 0;
    app_mark_modified(app);
    undo_begin_step(app);
    const bool meter = components > kExpMeterComponents;
    // The meter moves about twenty times: with 45 components step is 2, so it is updated after
    // components 2, 4, 6 and so on, first to 100 * 2 / 45 = 4 percent. When the meter shows,
    // components is at least 21 and step at least 1.
    const int step = components / kExpMeterComponents;
    if (meter)
        ui_progress("Explode", 0);
    bool cancelled = false;
    int done = 0;
    ExplCustomCache cache{};
    // The loop takes the head of the selection each time and keeps no pointer to a following
    // entry, so it ends when the list is empty. A cancel leaves the remaining entries unexploded;
    // what was exploded before it stays so.
    while (!cancelled && selection->first) {
        auto* ref = static_cast<ItemRef*>(selection->first);
        draw_ref(app, ref, 6);
        // the object may go: its selection entry is taken out first
        ref_list_remove(selection, ref);
        edit_sel_unhighlight(ref);
        switch (ref->kind) {
        case 1: {
            Item* item = ref_item(ref);
            if (item && itm_kind(item) == kItemText)
                exp_text(app, ref);
            else if (item && itm_kind(item) == kItemPoly)
                exp_polygon(app, ref);
            break;
        }
        case 4:
            if (Component* component = ref_component(ref)) {
                // The component is read for its pins, pads and graphics here, so it can be deleted
                // only afterwards.
                expl_component(app, component);
                cmp_delete(app, dsn_component_list(app), component, 1);
            }
            ++done;
            // This is the one place where the user can cancel, so a selection without enough
            // components for the meter always runs to its end.
            if (meter && step > 0 && done % step == 0 && !ui_progress(nullptr, 100 * done / components))
                cancelled = true;
            break;
        case 5:
            if (NetRec* net = ref_net(ref))
                expl_net(app, net, 1);
            break;
        case 6:
        case 13:
            exp_custom_pad(app, ref, &cache, fill, out);
            break;
        case 7:
        case 14:
            exp_via(app, ref);
            break;
        case 50:
            exp_symbol_ref(app, ref);
            break;
        default:
            break;
        }
        // The entry is already out of the list, but the handlers above still read its object and
        // list from it, so it is released last.
        ref_release(ref);
    }
    // After a cancel the closing call to the meter is left out.
    if (meter && !cancelled)
        ui_progress(nullptr, -1);
    // Freed on both ways out of the loop, finished or cancelled.
    expl_custom_cache_free(app, &cache);
    return cancelled ? 0 : 1;
}

// ---- nets, vias, components ----

int expl_net(AppState* app, NetRec* net, int drop_planes)
{
    // The order of the steps below matters: items are cut loose and moved, vias are turned into
    // pads while they still hang in the net, the net's own pads are spliced over, and only then is
    // the net removed.
    if (!net)
        return 0;
    ListHead* items = net_items(net);
    for (Item* it = itm_first(items); it;) {
        // Read before the item may be deleted below.
        Item* next = itm_next(it);
        if (itm_index_prev(it))
            itm_set_owner(it, nullptr);
        int fill_class = -1;
        if (drop_planes && itm_kind(it) == kItemPoly && poly_fill_class(it, &fill_class) == 0 &&
            fill_class == kExpPlaneClass)
            itm_delete(app, items, it, 1);
        it = next;
    }
    itm_list_move(app, items, exp_editor_items(app, nullptr), 0);
    int reg = 0;
    ListHead* pads = exp_editor_pads(app, &reg);
    // The vias aren't deleted one by one: each is read for its padstack and stays in the net's
    // list until net_remove. The pads made from them get a null net, since the net is about to go.
    for (auto* v = static_cast<Via*>(net_vias(net) ? net_vias(net)->first : nullptr); v; v = v->next)
        expl_via_pads(app, v, pads, nullptr, reg);
    pad_list_splice(net_pads(net), pads, nullptr);
    net_remove(app, net_list(app), net, 1);
    return 1;
}

// Makes one pad at the given point for each padstack layer entry, so a padstack with three entries
// gives three pads and a null padstack gives none. The result is the number of entries walked.
int expl_padstack_pads(AppState* app, std::int32_t x, std::int32_t y, Padstack* padstack, ListHead* pads,
                       NetRec* net, int sr, int reg)
{
    int made = 0;
    for (PadstackLayerEntry* e = padstack ? padstack->layers_first : nullptr; e; e = e->next) {
        exp_tag(pad_create(app, pads, x, y, e->layer, e->dcode, net, reg), sr);
        ++made;
    }
    return made;
}

int expl_via_pads(AppState* app, Via* via, ListHead* pads, NetRec* net, int reg)
{
    return via ? expl_padstack_pads(app, via->x, via->y, via->padstack, pads, net, via->sr, reg) : 0;
}

// Adds loose pads for a whole via list without registering them (reg 0). The vias themselves are
// left in their list.
int expl_via_list_pads(AppState* app, ListHead* vias, ListHead* pads)
{
    int made = 0;
    for (auto* v = static_cast<Via*>(vias ? vias->first : nullptr); v; v = v->next)
        made += expl_via_pads(app, v, pads, nullptr, 0);
    return made;
}

namespace {

// The placed pads of a merged design and its NC data: the footprint's pads
// at their placed points (a mirrored component's on the partner layer), the
// NC paths turned and mirrored about the component's location.
void exp_merged_pads(AppState* app, Component* component)
{
    int reg = 0;
    ListHead* pads = exp_editor_pads(app, &reg);
    const bool mirrored = component->mirror != 0;
    for (auto* p = static_cast<PadNode*>(cmp_pads(component) ? cmp_pads(component)->first : nullptr); p;
         p = p->next) {
        DbPoint at{p->x, p->y};
        sel_component_place_point(component, &at);
        LayerRec* layer = p->layer;
        // A layer without a partner is kept, so its pad stays on the same layer even for a
        // mirrored component.
        if (mirrored && layer && layer->partner)
            layer = layer->partner;
        PadNode* copy = pad_create(app, pads, at.x, at.y, layer, p->dcode, nullptr, reg);
        if (copy) {
            // Bit 7 stays as pad_create set it and the other seven bits come from the footprint's
            // pad: a new pad with 0x80 and a source with 0x05 give 0x85.
            copy->flags = std::uint8_t((copy->flags & 0x80) | (p->flags & 0x7F));
            exp_tag(copy, component->sr);
        }
    }
}

}  // namespace

// Copies the footprint's NC paths into the layers' own path lists. Each copy is shifted first,
// then turned about the component's location, then expanded, so that the expansion works on the
// final geometry. Returns 0 only if there is no component or footprint, and 1 even when no path
// was copied.
int expl_component_nc(AppState* app, Component* component)
{
    FootprintDef* footprint = component ? component->footprint : nullptr;
    if (!footprint)
        return 0;
    // Rotations below 0.001 count as none, which spares an unmirrored component the edit step.
    const bool turned = std::fabs(component->rotation) >= 0.001 || component->mirror != 0;
    EditTransform& t = app->session->edit_transform;
    for (auto* entry = static_cast<NcSymbolNcEntry*>(footprint->nc_data ? footprint->nc_data->first : nullptr);
         entry; entry = entry->next) {
        LayerRec* layer = entry->layer;
        ListHead* paths = entry->paths;
        if (!layer || !layer->nc_paths || !paths)
            continue;
        for (auto* path = static_cast<NcPath*>(paths->first); path; path = path->next) {
            // The shift brings the footprint's anchor onto the component: with the anchor at (100,
            // 200) and the component at (1000, 500) it is (900, 300). The anchor thus lies on the
            // centre used for the turn below.
            NcPath* copy = nc_path_copy_into(app, layer->nc_paths, path, footprint->anchor_x, footprint->anchor_y,
                                             component->x - footprint->anchor_x, component->y - footprint->anchor_y,
                                             0, 0, 0);
            if (!copy)
                continue;
            if (turned) {
                // nced_path_edit gets no transform as an argument; it is set in the session's
                // shared edit transform, with zero offset because the shift is already done, and
                // zeroed again right after the call.
                t = EditTransform{0, 0, component->x, component->y, component->rotation, component->mirror};
                nced_path_edit(app, layer, copy, 5);
                t = EditTransform{};
            }
            nc_path_expand(app, layer, copy);
        }
    }
    return 1;
}

namespace {

// the list a component takes its pins and texts from: its own, else its
// merged design's
ListHead* exp_comp_list(ListHead* own, ListHead* footprint)
{
    // One list or the other is used, never a mix: a single entry of the component's own is enough
    // to hide all of the footprint's.
    return own && own->first ? own : footprint;
}

}  // namespace

// Only a component whose footprint is marked shared draws on the footprint's pads, NC data and
// fallback lists; others use just what they hold themselves. The component is left in place, and
// the caller deletes it.
int expl_component(AppState* app, Component* component)
{
    if (!component)
        return 0;
    FootprintDef* footprint = component->footprint;
    const bool merged = footprint && footprint->shared != 0;
    if (merged) {
        exp_merged_pads(app, component);
        expl_component_nc(app, component);
    }
    int reg = 0;
    ListHead* pads = exp_editor_pads(app, &reg);
    ListHead* pins = merged ? exp_comp_list(cmp_pins(component), footprint->pins) : cmp_pins(component);
    for (auto* pin = static_cast<CompPin*>(pins ? pins->first : nullptr); pin; pin = pin->next) {
        DbPoint at{pin->x, pin->y};
        sel_component_place_point(component, &at);
        NetRec* net = pin->net;
        // A pin of kind 2 becomes a via and ends there; the other kinds can only give a surface
        // pad.
        if (pin->kind == 2) {
            Padstack* padstack = pin->padstack;
            if (component->mirror != 0 && padstack) {
                // The lookup takes a via, so a temporary one that carries nothing but the padstack
                // stands in for it. If it yields null, the pin's own padstack is used.
                Via probe{};
                probe.padstack = padstack;
                if (Padstack* mirrored = pst_find_or_add_from_via(app, &probe))
                    padstack = mirrored;
            }
            if (Via* via = via_create(app, net ? net_vias(net) : dsn_via_list(app), at.x, at.y, padstack, net))
                via->sr = component->sr;
            continue;
        }
        LayerRec* layer = pin_smt_layer(app, component, pin);
        // A D-code of -1 marks a pin without a surface pad, so nothing is made for it.
        if (layer && pin->smt_dcode != -1)
            exp_tag(pad_create(app, net ? net_pads(net) : pads, at.x, at.y, layer, pin->smt_dcode, net, reg),
                    component->sr);
    }
    int index = 0;
    ListHead* items = exp_editor_items(app, &index);
    // The three passes are graphics, reference designator items and device items, in the numbering
    // of expl_comp_items.
    for (int which = 0; which < 3; ++which)
        expl_comp_items(app, component, which, items, index);
    return 1;
}

int expl_comp_items(AppState* app, Component* component, int which, ListHead* target, int index)
{
    if (!component)
        return 0;
    FootprintDef* footprint = component->footprint;
    const bool merged = footprint && footprint->shared != 0;
    ListHead* list = nullptr;
    switch (which) {
    case 0:
        list = merged ? exp_comp_list(cmp_graphics(component), footprint->graphics) : cmp_graphics(component);
        break;
    case 1:
        list = merged ? exp_comp_list(cmp_refdes_items(component), footprint->refdes_items)
                      : cmp_refdes_items(component);
        break;
    default:
        list = merged ? exp_comp_list(cmp_device_items(component), footprint->device_items)
                      : cmp_device_items(component);
        break;
    }
    if (!list || !list->first)
        return 0;
    PlacementTransform t{};
    sel_placement_of_component(component, &t);
    // The old tail is remembered before anything is added, so that the new items can be found
    // behind it; with an empty target there is no tail and the walk starts at the first item. This
    // relies on copies being appended at the end.
    auto* last = static_cast<Item*>(target ? target->last : nullptr);
    expl_items_placed(app, list, &t, target, index);
    // what comes out of a component takes the component's number
    for (Item* it = last ? itm_next(last) : itm_first(target); it; it = itm_next(it))
        it->sr = component->sr;
    return 1;
}

// Adds indexed copies of the items of all listed components to target. The components stay, and
// their pins and pads aren't touched.
int expl_comp_list_items(AppState* app, ListHead* components, ListHead* target)
{
    for (auto* c = static_cast<Component*>(components ? components->first : nullptr); c; c = c->next)
        for (int which = 0; which < 3; ++which)
            expl_comp_items(app, c, which, target, 1);
    return 1;
}

int expl_items_placed(AppState* app, ListHead* source, const PlacementTransform* t, ListHead* target, int index)
{
    if (!source || !t || !target)
        return 0;
    int made = 0;
    for (Item* it = itm_first(source); it; it = itm_next(it)) {
        Item* copy = exp_placed_copy(app, it, t, target, index);
        if (!copy)
            continue;
        // The number must be set before the replication, which passes it from the copy to each
        // replica. For components, expl_comp_items then overwrites it with the component's.
        copy->sr = it->sr;
        // A scoped item counts once, however many layers it is replicated onto.
        ++made;
        exp_replicate_scoped(app, it, copy, target, index);
    }
    return made;
}

int expl_symbol_pads(AppState* app, SymInst* instance, ListHead* pads)
{
    SymbolDef* symbol = instance ? instance->symbol : nullptr;
    if (!symbol || !pads)
        return 0;
    int made = 0;
    for (auto* p = static_cast<PadNode*>(symbol->pads.first); p; p = p->next) {
        DbPoint at{p->x, p->y};
        sel_symbol_place_point(instance, &at);
        // A symbol pad is made once for each design layer within its scope, so a pad of scope 0
        // gives at most one and a pad of scope 1 gives one on each layer that isn't an NC layer.
        for (LayerRec* layer = lyr_first(exp_design_layers(app)); layer; layer = lyr_next(layer))
            if (exp_scope_matches(app, layer, p->scope, p->scope_type, p->layer) &&
                pad_create(app, pads, at.x, at.y, layer, p->dcode, nullptr, 0))
                ++made;
    }
    return made;
}

int expl_symbol(AppState* app, SymInst* instance)
{
    SymbolDef* symbol = instance ? instance->symbol : nullptr;
    if (!symbol || !app->panel)
        return 0;
    PlacementTransform t{};
    sel_placement_of_symbol(instance, &t);
    // Items and pads go to the panel's lists with index and reg at 0, unlike those of a component,
    // which follow the editor's flags.
    expl_items_placed(app, &symbol->items, &t, pnl_items(app->panel), 0);
    expl_symbol_pads(app, instance, pnl_pads(app->panel));
    // the panel's copies of its symbol drills become plain hits at their
    // placed points, so that they stay when the instance goes
    for (auto* e = static_cast<NcSymbolNcEntry*>(instance->nc_data ? instance->nc_data->first : nullptr); e;
         e = e->next)
        for (auto* path = static_cast<NcPath*>(e->paths ? e->paths->first : nullptr); path; path = path->next)
            for (auto* loc = static_cast<NcLoc*>(nc_path_locs(path) ? nc_path_locs(path)->first : nullptr); loc;
                 loc = loc->next)
                if (loc->kind == 10 && loc->link)
                    nc_loc_detach_copy(loc->link);
    return 1;
}
