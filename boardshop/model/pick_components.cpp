// Pick rows of placed components: their pads, pins, graphics and texts and
// the components themselves, and the pins of the footprint in the Part
// editor. Positions and boxes are mapped into place by the component.
#include <initializer_list>

#include "design/design.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/pick_internal.h"
#include "tools/tools.h"

namespace {

// Bit of the flags or kind byte that the collectors test to leave out records already highlighted.
constexpr std::uint8_t kHighlight = 0x80;
constexpr int kPickComponentsPinSingleDcode = 1;

// The box starts zeroed and is then filled by sel_component_extents with the component's extents
// on the board.
Box extents_of(AppState* app, Component* c)
{
    Box box{};
    sel_component_extents(&box, app, c);
    return box;
}

// Cheap first test for a whole component. The find walks use it to avoid placing each pad or item
// of a component far from the pick.
bool overlaps(AppState* app, Component* c, const Box& box)
{
    Box e = extents_of(app, c);
    return geo_boxes_overlap(&e, &box) != 0;
}

// Pins and pads are stored relative to their component, so each position goes through here before
// it is compared with a board box.
DbPoint placed(Component* c, std::int32_t x, std::int32_t y) { return cmp_place_point(c, DbPoint{x, y}); }

// Where a component row stopped: the candidate after it comes next.
struct CmpMark {
    Component* component;
    void* record;
    LayerRec* layer;
};

// Reads back what cmp_mark_set stored. The pointers are compared and not followed while resuming.
CmpMark cmp_mark(SelectionFilter* f)
{
    return CmpMark{pick_cursor_get<Component>(f, kPickCurOwner), pick_cursor_get<void>(f, kPickCurRecord),
                   pick_cursor_get<LayerRec>(f, kPickCurLayer)};
}

// The kind is stored along with the pointers, so that a later call can tell which row the cursor
// belongs to.
void cmp_mark_set(SelectionFilter* f, int kind, const CmpMark& m)
{
    f->cursor_kind = kind;
    pick_cursor_set(f, kPickCurOwner, m.component);
    pick_cursor_set(f, kPickCurRecord, m.record);
    pick_cursor_set(f, kPickCurLayer, m.layer);
}

// The find-one walk shared by the component rows: candidates(visit) offers
// each candidate in order; the first after the recorded one is returned.
template <class Candidates, class Make>
ItemRef* find_component_row(AppState* app, SelectionFilter* f, int kind, PickContext wanted, Candidates candidates,
                            Make make)
{
    // A cursor held by another row is left untouched, so that row can still resume from it.
    if (pick_cursor_foreign(f, kind))
        return nullptr;
    // On a fresh start passed is true and the first candidate offered is taken. On a resume it is
    // false until the recorded candidate has gone by.
    bool passed = !pick_cursor_begin(f, kind);
    CmpMark mark = passed ? CmpMark{} : cmp_mark(f);
    // In the wrong editor the row gives nothing and also drops the cursor, so a later call starts
    // from the beginning.
    if (pick_context(app) != wanted) {
        pick_cursor_reset(f);
        return nullptr;
    }
    ItemRef* found = nullptr;
    bool hit = candidates([&](const CmpMark& m) {
        // Resuming skips up to and including the mark. With candidates A, B, C and the mark at B,
        // A and B answer false and C is returned. The walk must offer the same candidates in the
        // same order each time: if the marked one no longer comes up, nothing matches and the
        // search ends.
        if (!passed) {
            passed = m.component == mark.component && m.record == mark.record && m.layer == mark.layer;
            return false;
        }
        // The mark is set before the reference is made; should make give null, the reset below
        // clears it again.
        cmp_mark_set(f, kind, m);
        found = make(m);
        return true;
    });
    // The end of the candidates also resets the cursor, so the call after the last hit returns
    // null and the one after that starts over.
    if (!hit || !found) {
        pick_cursor_reset(f);
        return nullptr;
    }
    return found;
}

// ---- pins (row 15) ---------------------------------------------------------------------

// The layers a pin is picked on, in order; a null layer for a padstack pin
// without D-codes. Stops when visit answers true.
template <class Visit>
bool pin_layers(AppState* app, SelectionFilter* f, Component* c, CompPin* pin, Visit visit)
{
    // Such a pin has one pad on one outer layer, so there is a single visit at most, and the
    // D-code comes from the pin itself and not from a padstack.
    if (pin->kind == kPickComponentsPinSingleDcode) {
        LayerRec* outer = pin_smt_layer(app, c, pin);
        if (pick_dcode_ok(app, f, pin->smt_dcode) && edit_filter_has_flash_layer(f, outer))
            return visit(outer);
        return false;
    }
    // There is no D-code or layer to test here, so the pin is visited whatever the layer and
    // D-code filters say.
    if (pst_is_undefined(pin->padstack))
        return visit(static_cast<LayerRec*>(nullptr));
    for (LayerRec* layer = lyr_first(app->current_list); layer; layer = layer->next) {
        if (!edit_filter_has_flash_layer(f, layer))
            continue;
        int dcode = pin_dcode_on_layer_placed(app, c, pin, layer);
        // A negative D-code means no pad on this layer. The tests run before visit, so visit sees
        // only layers that pass the filter.
        if (dcode >= 0 && pick_dcode_ok(app, f, dcode) && visit(layer))
            return true;
    }
    return false;
}

// With this switch on, a pin is picked once as a whole; with it off, once for each layer it passes
// on.
bool whole_pins(AppState* app, SelectionFilter* f) { return edit_filter_kind_flag(app, f, 23) == 1; }

}  // namespace

ItemRef* pick_find_comp_pins(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                             std::int32_t miny, SelectionFilter* f)
{
    // Boxes are filled in the order left, top, right, bottom, so maxy comes before miny. Swapping
    // them would turn the box upside down.
    Box box{minx, maxy, maxx, miny};
    return find_component_row(
        app, f, 23, PickContext::Board,
        [&](auto offer) {
            // Read once per walk. The marks carry a layer or null depending on it, so a resume
            // needs the same setting as the call that set the mark.
            bool whole = whole_pins(app, f);
            for (Component* c = cmp_first(app); c; c = cmp_next(c)) {
                if (!overlaps(app, c, box))
                    continue;
                ListHead* pins = cmp_pins(c);
                for (auto* pin = static_cast<CompPin*>(pins ? pins->first : nullptr); pin; pin = pin->next) {
                    DbPoint at = placed(c, pin->x, pin->y);
                    // the pick meets the pin's pad on that layer (its place
                    // alone for a padstack without D-codes)
                    auto hit = [&](LayerRec* layer) {
                        if (!layer)
                            return geo_point_in_box(at.x, at.y, &box) != 0;
                        // The pad's shape decides, not the pin's centre: a click on the edge of a
                        // large pad still hits although the centre lies outside the box.
                        const int dcode = pin->kind == kPickComponentsPinSingleDcode
                                              ? pin->smt_dcode
                                              : pin_dcode_on_layer_placed(app, c, pin, layer);
                        return pick_flash_hit(app, dcode, at.x, at.y, c->rotation, &box);
                    };
                    if (whole) {
                        // once, without a layer, when some layer passes
                        if (pin_layers(app, f, c, pin, [&](LayerRec* layer) { return hit(layer); }) &&
                            offer(CmpMark{c, pin, nullptr}))
                            return true;
                    } else if (pin_layers(app, f, c, pin, [&](LayerRec* layer) {
                                   return hit(layer) && offer(CmpMark{c, pin, layer});
                               })) {
                        return true;
                    }
                }
            }
            return false;
        },
        [](const CmpMark& m) {
            // The mark's layer alone decides the kind of reference: null gives the whole pin,
            // which also covers a pin with an undefined padstack.
            auto* pin = static_cast<CompPin*>(m.record);
            return m.layer ? ref_make_comp_pin_on_layer(m.component, pin, m.layer)
                           : ref_make_comp_pin(m.component, pin);
        });
}

int pick_collect_comp_pins(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx, std::int32_t miny,
                           int, int mode, SelectionFilter* f, ListHead* list)
{
    if (!f || pick_context(app) != PickContext::Board)
        return 0;
    Box area{minx, maxy, maxx, miny};
    bool whole = whole_pins(app, f);
    int n = 0;
    for (Component* c = cmp_first(app); c; c = cmp_next(c)) {
        // Mode 0 keeps the components that overlap the area, any other mode those that do not.
        // With mode 0 and an overlap the test reads true != true, so the component is kept; with
        // mode 1 it reads true != false, so it is skipped.
        if (overlaps(app, c, area) != (mode == 0))
            continue;
        ListHead* pins = cmp_pins(c);
        for (auto* pin = static_cast<CompPin*>(pins ? pins->first : nullptr); pin; pin = pin->next) {
            DbPoint at = placed(c, pin->x, pin->y);
            // The pin's centre is tested here and not its pad shape, unlike in the single pick.
            if ((pin->flags & kHighlight) || !pick_point_decide(at.x, at.y, &area, mode))
                continue;
            // The answer of the walk is not needed; each accepted layer adds to n through
            // pick_put.
            pin_layers(app, f, c, pin, [&](LayerRec* layer) {
                n += pick_put(list, [&] {
                    return layer && !whole ? ref_make_comp_pin_on_layer(c, pin, layer) : ref_make_comp_pin(c, pin);
                });
                // Stops after the first accepted layer for whole pins, so each is put once;
                // otherwise the walk goes on and adds one reference per layer.
                return whole;
            });
        }
    }
    return n;
}

// ---- component pads (row 12) -----------------------------------------------------------

namespace {

// single: a pick at a point, which also finds the pad by its shape
bool comp_pad_counts(AppState* app, SelectionFilter* f, Component* c, PadNode* pad, const Box& box, bool single)
{
    // The filter is tested first, as it needs no placing of the pad.
    if (!edit_filter_has_flash_layer(f, pad->layer) || !pick_dcode_ok(app, f, pad->dcode))
        return false;
    DbPoint at = placed(c, pad->x, pad->y);
    // A pick at a point may land on any part of the pad, turned with the component. An area pick
    // asks only whether the pad's centre is inside.
    if (single)
        return pick_flash_hit(app, pad->dcode, at.x, at.y, c->rotation, &box);
    return geo_point_in_box(at.x, at.y, &box) != 0;
}

}  // namespace

ItemRef* pick_find_comp_pads(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                             std::int32_t miny, SelectionFilter* f)
{
    Box box{minx, maxy, maxx, miny};
    return find_component_row(
        app, f, 30, PickContext::Board,
        [&](auto offer) {
            for (Component* c = cmp_first(app); c; c = cmp_next(c)) {
                if (!overlaps(app, c, box))
                    continue;
                // A pad lies on one layer, which it carries itself, so component and pad are
                // enough for the mark.
                for (PadNode* pad = pad_first(cmp_pads(c)); pad; pad = pad->next)
                    if (comp_pad_counts(app, f, c, pad, box, true) && offer(CmpMark{c, pad, nullptr}))
                        return true;
            }
            return false;
        },
        [](const CmpMark& m) { return ref_make_comp_pad(m.component, static_cast<PadNode*>(m.record)); });
}

// The two option parameters are unnamed and play no part: a pad is collected when it passes the
// filter and its centre lies in the area.
int pick_collect_comp_pads(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx, std::int32_t miny,
                           int, int, SelectionFilter* f, ListHead* list)
{
    if (!f || pick_context(app) != PickContext::Board)
        return 0;
    Box area{minx, maxy, maxx, miny};
    int n = 0;
    for (Component* c = cmp_first(app); c; c = cmp_next(c))
        for (PadNode* pad = pad_first(cmp_pads(c)); pad; pad = pad->next)
            if (comp_pad_counts(app, f, c, pad, area, false))
                n += pick_put(list, [&] { return ref_make_comp_pad(c, pad); });
    return n;
}

// ---- graphics and texts (rows 25, 27, 28) ------------------------------------------------

namespace {

// Works together with text_ref: both switch on the same kind, so a new row needs a case in each.
// Kind 28 falls to the default in both.
ListHead* text_list(Component* c, int kind)
{
    switch (kind) {
    case 29: return cmp_graphics(c);
    case 27: return cmp_refdes_items(c);
    default: return cmp_device_items(c);
    }
}

ItemRef* text_ref(int kind, Component* c, Item* item)
{
    switch (kind) {
    case 29: return ref_make_comp_graphic(c, item);
    case 27: return ref_make_comp_refdes(c, item);
    default: return ref_make_comp_device(c, item);
    }
}

// Null and empty texts count as blank too, since the loop then ends without meeting another
// character.
bool pick_components_blank(const char* text)
{
    for (; text && *text; ++text)
        if (*text != ' ' && *text != '\t')
            return false;
    return true;
}

// The item passes the filter and its placed box overlaps the box.
bool text_counts(AppState* app, SelectionFilter* f, Component* c, Item* item, const Box& box)
{
    // The low six bits of kind hold the item type; the mask drops the flag bits, so a highlighted
    // text (0x80 set) is still recognised as text. A blank one shows nothing to click on and is
    // passed over.
    if ((item->kind & 0x3F) == kItemText && pick_components_blank(item->u.text.string))
        return false;
    if (!edit_filter_item_ok(f, item) || !pick_dcode_ok(app, f, item->aperture))
        return false;
    // Items carry the layer they have with the component on top. On the bottom side they lie on
    // its partner, and the filter has to be asked about that one.
    LayerRec* layer = cmp_is_top(c) ? item->layer : lyr_partner(item->layer);
    if (!edit_filter_has_draw_layer(f, layer))
        return false;
    Box placed_box{};
    // When no placed box can be worked out the item does not count, and the zeroed box is not
    // compared.
    return cmp_item_box_placed(app, c, item, &placed_box) && geo_boxes_overlap(&placed_box, &box);
}

// Graphics, reference designators and devices share this walk; kind picks both the list and the
// reference, and is also the cursor's kind, so the three rows do not resume from one another's
// marks.
ItemRef* find_text_row(AppState* app, const Box& box, SelectionFilter* f, int kind)
{
    return find_component_row(
        app, f, kind, PickContext::Board,
        [&](auto offer) {
            for (Component* c = cmp_first(app); c; c = cmp_next(c)) {
                if (!overlaps(app, c, box))
                    continue;
                ListHead* items = text_list(c, kind);
                for (auto* item = static_cast<Item*>(items ? items->first : nullptr); item; item = item->next)
                    if (text_counts(app, f, c, item, box) && offer(CmpMark{c, item, nullptr}))
                        return true;
            }
            return false;
        },
        [kind](const CmpMark& m) { return text_ref(kind, m.component, static_cast<Item*>(m.record)); });
}

// Walks all components without the extents test, so each item's own placed box decides.
// Highlighted items are left out before the costlier tests.
int collect_text_row(AppState* app, const Box& area, SelectionFilter* f, ListHead* list, int kind)
{
    if (!f || pick_context(app) != PickContext::Board)
        return 0;
    int n = 0;
    for (Component* c = cmp_first(app); c; c = cmp_next(c)) {
        ListHead* items = text_list(c, kind);
        for (auto* item = static_cast<Item*>(items ? items->first : nullptr); item; item = item->next)
            if (!(item->kind & kHighlight) && text_counts(app, f, c, item, area))
                n += pick_put(list, [&] { return text_ref(kind, c, item); });
    }
    return n;
}

}  // namespace

ItemRef* pick_find_comp_graphics(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                                 std::int32_t miny, SelectionFilter* f)
{
    return find_text_row(app, Box{minx, maxy, maxx, miny}, f, 29);
}

ItemRef* pick_find_comp_refdes(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                               std::int32_t miny, SelectionFilter* f)
{
    return find_text_row(app, Box{minx, maxy, maxx, miny}, f, 27);
}

ItemRef* pick_find_comp_devices(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                                std::int32_t miny, SelectionFilter* f)
{
    return find_text_row(app, Box{minx, maxy, maxx, miny}, f, 28);
}

int pick_collect_comp_graphics(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                               std::int32_t miny, int, int, SelectionFilter* f, ListHead* list)
{
    return collect_text_row(app, Box{minx, maxy, maxx, miny}, f, list, 29);
}

int pick_collect_comp_refdes(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                             std::int32_t miny, int, int, SelectionFilter* f, ListHead* list)
{
    return collect_text_row(app, Box{minx, maxy, maxx, miny}, f, list, 27);
}

int pick_collect_comp_devices(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                              std::int32_t miny, int, int, SelectionFilter* f, ListHead* list)
{
    return collect_text_row(app, Box{minx, maxy, maxx, miny}, f, list, 28);
}

// ---- components (row 29) ---------------------------------------------------------------

namespace {

// Status 0 stands for a displayed layer; a null layer, such as a missing partner, counts as not
// shown.
bool shown(LayerRec* layer) { return layer && lyr_status(layer) == 0; }

// Its outer layer is displayed, or one of its items lies on a displayed layer.
bool visible(AppState* app, Component* c)
{
    bool top = cmp_is_top(c) != 0;
    // The outer layer on the component's side is enough by itself, so the item lists are walked
    // only when it is off.
    if (shown(top ? lyr_first_top(app->current_list) : lyr_first_bottom(app->current_list)))
        return true;
    for (ListHead* items : {cmp_graphics(c), cmp_refdes_items(c), cmp_device_items(c)})
        for (auto* item = static_cast<Item*>(items ? items->first : nullptr); item; item = item->next)
            if (shown(top ? item->layer : lyr_partner(item->layer)))
                return true;
    return false;
}

}  // namespace

ItemRef* pick_find_components(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                              std::int32_t miny, SelectionFilter* f)
{
    Box box{minx, maxy, maxx, miny};
    return find_component_row(
        app, f, 22, PickContext::Board,
        [&](auto offer) {
            for (Component* c = cmp_first(app); c; c = cmp_next(c))
                if (overlaps(app, c, box) && visible(app, c) && offer(CmpMark{c, nullptr, nullptr}))
                    return true;
            return false;
        },
        [](const CmpMark& m) { return ref_make_component(m.component); });
}

int pick_collect_components(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                            std::int32_t miny, int crossing, int mode, SelectionFilter* f, ListHead* list)
{
    if (!f || pick_context(app) != PickContext::Board)
        return 0;
    Box area{minx, maxy, maxx, miny};
    int n = 0;
    for (Component* c = cmp_first(app); c; c = cmp_next(c)) {
        Box e = extents_of(app, c);
        // A component is judged by its extents as a box, so crossing matters here, while the pin
        // rows work with points. Visibility is tested last for the cost of its item lists.
        if ((c->flags & kHighlight) || !pick_box_decide(&e, &area, crossing, mode) || !visible(app, c))
            continue;
        n += pick_put(list, [&] { return ref_make_component(c); });
    }
    return n;
}

// ---- footprint pins in the Part editor (row 16) ---------------------------------------------

ItemRef* pick_find_fp_pins(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                           std::int32_t miny, SelectionFilter* f)
{
    Box box{minx, maxy, maxx, miny};
    // Fetched once and captured by both lambdas, so every reference of this call names the
    // footprint that its pins came from.
    FootprintDef* fp = dsn_part_footprint(app);
    return find_component_row(
        app, f, 26, PickContext::Part,
        [&](auto offer) {
            ListHead* pins = lib_fp_pins(fp);
            for (auto* pin = static_cast<CompPin*>(pins ? pins->first : nullptr); pin; pin = pin->next)
                if (geo_point_in_box(pin->x, pin->y, &box) && offer(CmpMark{nullptr, pin, nullptr}))
                    return true;
            return false;
        },
        [fp](const CmpMark& m) { return ref_make_footprint_pin(fp, static_cast<CompPin*>(m.record)); });
}

int pick_collect_fp_pins(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx, std::int32_t miny,
                         int, int mode, SelectionFilter* f, ListHead* list)
{
    // The opposite of the board rows: outside the Part editor nothing is collected.
    if (!f || pick_context(app) != PickContext::Part)
        return 0;
    Box area{minx, maxy, maxx, miny};
    FootprintDef* fp = dsn_part_footprint(app);
    ListHead* pins = lib_fp_pins(fp);
    int n = 0;
    for (auto* pin = static_cast<CompPin*>(pins ? pins->first : nullptr); pin; pin = pin->next)
        if (!(pin->flags & kHighlight) && pick_point_decide(pin->x, pin->y, &area, mode))
            n += pick_put(list, [&] { return ref_make_footprint_pin(fp, pin); });
    return n;
}
