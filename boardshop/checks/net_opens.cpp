// Opens and antennas of one net: the net's members (pads, vias, component
// pins, drawn items) are grouped by touch, every two separate groups are
// reported as an open, and the ends of traces that touch nothing as
// antennas. Owns the net check's marks on the "NetCheck" layer and the
// one-line writer of its log. Reads NetRec and its members; writes marks.
#include "checks/checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "aperture/aperture.h"
#include "aperture/apt_shape.h"
#include "checks/net_records.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/records.h"
#include "model/walk_records.h"
#include "plat/msgbox.h"
#include "poly/poly.h"
#include "tools/tools.h"

namespace {

// Stands in for a missing or zero drill size when a hole is tested as a circle, so that such a via
// or pin can still touch something. The plane rule uses the raw size instead.
constexpr std::int32_t kOpDefaultDrill = 12700;    // a padstack without a drill tool: 1 mil
constexpr std::int32_t kOpMarkSize = 317500;       // marks without an aperture: 25 mil half-size
constexpr int kOpMeterAbove = 200;                 // members (or items) before a meter opens
constexpr int kOpMeterStep = 4;                    // percent between meter redraws
constexpr int kOpGridMax = 512;                    // cells along one side of the member grid
constexpr std::uint8_t kOpMark = 0x80;             // the visited (highlight) bit
constexpr int kOpLayerNegPlane = 2;

// Borrowed from the caller of chk_log_set; nothing here opens or closes it. While it is null, log
// lines are dropped.
std::FILE* op_log = nullptr;

LayerRec* op_default_mark_layer(AppState* app);
// Replaceable through chk_set_mark_layer_service; op_mark_layer calls it when a caller's
// attributes have no layer yet.
LayerRec* (*op_mark_layer_service)(AppState*) = op_default_mark_layer;

// ---- the members of one net --------------------------------------------------------

enum : int { kOpItem = 1, kOpPin = 3, kOpPad = 6, kOpVia = 7 };

// The kind says which pointer is set: item, pad, via or pin, with the others null. A pin also
// carries its component, which may be null. The visited mark lives in the record pointed to, not
// here, so a const member can still be marked.
struct OpMember {
    int kind;
    Item* item;
    PadNode* pad;
    Via* via;
    CompPin* pin;
    Component* component;
    DbPoint at;       // flash, via or placed pin location
    Box box;          // candidate box: the member's whole copper on any layer
    // False for items on a negative plane. They never touch anything by shape, so filing them
    // would only add candidates that op_touches rejects.
    bool in_grid;
};

// A uniform grid over the members' boxes: candidates for a touch are the
// members filed in the cells a box covers, never every member.
struct OpGrid {
    Box extent{};
    std::int64_t cell = 1;
    int nx = 1, ny = 1;
    std::vector<std::vector<int>> cells;
    // One entry per member, holding the number of the last query that met it. A member filed in
    // several cells is thus seen once per query without clearing a table each time.
    std::vector<int> stamp;
    int stamp_now = 0;
};

struct OpNet {
    AppState* app;
    NetRec* net;
    // Nonzero makes items join by their centre lines, without their width, and stops pads, vias
    // and pins from joining one another directly.
    int centre_line;
    std::vector<OpMember> members;
    OpGrid grid;
};

bool op_item_marked(Item* i) { return (i->kind & kOpMark) != 0; }
// Masks off the mark bit, so an item keeps its kind while it is marked as visited.
int op_item_kind(Item* i) { return i->kind & 0x3F; }

bool op_is_marked(const OpMember& m)
{
    switch (m.kind) {
    case kOpItem:
        return op_item_marked(m.item);
    case kOpPad:
        return (m.pad->flags & kOpMark) != 0;
    case kOpVia:
        return (m.via->flags & kOpMark) != 0;
    default:
        return (m.pin->flags & kOpMark) != 0;
    }
}

// Changes the one bit and keeps the others, since the same byte also holds the item's kind or the
// record's other flags.
void op_set_mark(const OpMember& m, bool on)
{
    std::uint8_t* bits = m.kind == kOpItem ? &m.item->kind
                         : m.kind == kOpPad ? &m.pad->flags
                         : m.kind == kOpVia ? &m.via->flags
                                            : &m.pin->flags;
    *bits = on ? std::uint8_t(*bits | kOpMark) : std::uint8_t(*bits & ~kOpMark);
}

bool op_neg_plane(LayerRec* layer) { return layer && layer->type == kOpLayerNegPlane; }
bool op_signal_type(LayerRec* layer)
{
    return layer && (layer->type == 0 || layer->type == 1 || layer->type == 3 || layer->type == 14);
}

// Returns null for a missing table, a negative index or an index outside the table, so callers can
// pass the -1 of op_dcode_on straight in.
Aperture* op_aperture(AppState* app, int index)
{
    ApertureTable* table = app ? app->apertures : nullptr;
    return table && index >= 0 && apt_table_valid_index(table, index) ? apt_table_get(table, index) : nullptr;
}

// in the table and neither no shape nor Undefined
bool op_usable(AppState* app, int index)
{
    Aperture* a = op_aperture(app, index);
    if (!a)
        return false;
    const int type = apt_type(a);
    return type != 0 && type != kAptUndefined;
}

}  // namespace

int chk_dcode_usable(AppState* app, int index) { return op_usable(app, index); }

int chk_is_plane_area(Item* item)
{
    // The kind is compared without its high bits, so a marked area is still recognised. A polygon
    // whose fill class can't be read is not an area.
    int fill = -1;
    return item && (item->kind & 0x3F) == kItemPoly && poly_fill_class(item, &fill) == 0 && fill == 4;
}

// Takes the item out without freeing it; the caller then owns it. The item must be in this list,
// because a null prev or next is taken to mean that it is the first or last one there.
void chk_item_unlink(ListHead* list, Item* item)
{
    if (item->prev)
        item->prev->next = item->next;
    else
        list->first = item->next;
    if (item->next)
        item->next->prev = item->prev;
    else
        list->last = item->prev;
    --list->count;
    // Cleared so that the item can be appended to another list without carrying links into this
    // one.
    item->prev = item->next = nullptr;
}

int chk_flash_isolates(AppState* app, int index, std::int32_t drill)
{
    // Without an aperture nothing clears the plane around the hole, so the answer is "does not
    // isolate", as it is for the aperture types that keep the plane.
    Aperture* a = op_aperture(app, index);
    if (!a || chk_apt_keeps_plane(apt_type(a)))
        return 0;
    // A hole wider than the clearance cuts into the plane: a drill of 50 in a clearance of 40
    // joins, one of 40 still isolates. With no drill size the clearance alone decides.
    return drill <= 0 || drill <= apt_size_x(a);
}

// The thermal, custom and Undefined types leave the plane connected to the pad, so their size is
// never compared with the drill.
int chk_apt_keeps_plane(int type)
{
    return type == kAptUndefined || type == kAptThermal || type == kAptCustom || type == kAptThermalRound ||
           type == kAptThermalSquare || type == kAptThermalSqRound || type == kAptThermalRectangle;
}

namespace {

bool op_isolates(AppState* app, int index, std::int32_t drill) { return chk_flash_isolates(app, index, drill) != 0; }

std::int32_t op_padstack_drill(AppState* app, Padstack* ps)
{
    const std::int32_t size = ps ? cad_padstack_drill_size(app, ps) : 0;
    return size > 0 ? size : kOpDefaultDrill;
}

// Vias and pins of kind 2 have a padstack here. Other pins are handled as surface pins, and they,
// pads and items give null, which callers read as "no hole".
Padstack* op_padstack(const OpMember& m)
{
    if (m.kind == kOpVia)
        return m.via->padstack;
    if (m.kind == kOpPin && pin_kind(m.pin) == 2)
        return m.pin->padstack;
    return nullptr;
}

// the member's D-code on the layer (pads only on their own layer), -1 none
int op_dcode_on(AppState* app, const OpMember& m, LayerRec* layer)
{
    // A result of -1 means no flash on that layer. It may still mean a bare drill hole for a via
    // or padstack pin, so callers ask op_drill_reaches next.
    switch (m.kind) {
    case kOpPad:
        return m.pad->layer == layer ? m.pad->dcode : -1;
    case kOpVia:
        return m.via->padstack ? pst_dcode_of_layer(m.via->padstack, layer) : -1;
    case kOpPin:
        return pin_dcode_on_layer_placed(app, m.component, m.pin, layer);
    default:
        return -1;
    }
}

bool op_drill_reaches(AppState* app, const OpMember& m, LayerRec* layer)
{
    // Without a padstack there is no hole, so pads, items and surface pins never reach a layer
    // this way.
    Padstack* ps = op_padstack(m);
    if (!ps)
        return false;
    if (m.kind == kOpPin)
        return pin_on_layer(app, m.component, m.pin, layer) != 0;
    return pst_reaches_layer(app, ps, layer) != 0;
}

// ---- shapes and touches -----------------------------------------------------------

void op_flash_shape(AppState* app, ShapeRec* s, Aperture* a, DbPoint at)
{
    // Cleared first because the fields set below are not the whole record.
    chk_shape_clear(s);
    s->kind = kShapeFlash;
    s->aperture = a;
    s->size_x = apt_size_x(a);
    s->size_y = apt_size_y(a);
    s->point = at;
    (void)app;
}

bool op_item_shape(AppState* app, Item* item, ShapeRec* s, bool centre_line)
{
    ItemRef ref{};
    ref.kind = 1;
    ref.w2 = item;
    // An item that yields no shape touches nothing; the callers return false for it.
    if (!chk_item_to_shapes(app, &ref, s))
        return false;
    // Swapping in a round aperture of diameter 0 after the conversion drops the drawn width and
    // leaves the path. Two wide traces side by side then touch only if their centre lines meet.
    if (centre_line)
        s->aperture = apt_temp_round(app->temp_apertures, 0);
    return true;
}

bool op_touch(AppState* app, ShapeRec* a, ShapeRec* b)
{
    // Distances are whole database units: 0 or less is contact or overlap, while 1 is already a
    // gap.
    const std::int32_t d = chk_shape_distance(app, a, b, nullptr, nullptr);
    return d < 1;
}

// the aperture of the index flashed at p touches the item's drawn shape
bool op_flash_touches_item(AppState* app, Item* item, int index, DbPoint p)
{
    ShapeRec it{}, fl{};
    Aperture* a = op_aperture(app, index);
    if (!a || !op_item_shape(app, item, &it, false))
        return false;
    op_flash_shape(app, &fl, a, p);
    return op_touch(app, &it, &fl);
}

bool op_circle_touches_item(AppState* app, Item* item, std::int32_t diameter, DbPoint p)
{
    ShapeRec it{}, fl{};
    // The hole is tested as a round flash of the drill's diameter, made from the temporary
    // apertures because the design's table need not hold that size.
    Aperture* a = apt_temp_round(app->temp_apertures, diameter);
    if (!a || !op_item_shape(app, item, &it, false))
        return false;
    op_flash_shape(app, &fl, a, p);
    return op_touch(app, &it, &fl);
}

// the point lies on the item's centre line (or inside its polygon)
bool op_point_on_item(AppState* app, Item* item, DbPoint p)
{
    ShapeRec it{};
    if (!op_item_shape(app, item, &it, true))
        return false;
    // the 10-unit probe touches: its centre within 5 units of the centre line
    return chk_shape_point_distance(app, &it, p.x, p.y, nullptr) < 1;
}

bool op_flashes_touch(AppState* app, int ia, DbPoint pa, int ib, DbPoint pb)
{
    Aperture* a = op_aperture(app, ia);
    Aperture* b = op_aperture(app, ib);
    if (!a || !b)
        return false;
    ShapeRec sa{}, sb{};
    op_flash_shape(app, &sa, a, pa);
    op_flash_shape(app, &sb, b, pb);
    return op_touch(app, &sa, &sb);
}

bool op_drill_touches_flash(AppState* app, std::int32_t drill, DbPoint pd, int index, DbPoint pf)
{
    Aperture* d = apt_temp_round(app->temp_apertures, drill);
    Aperture* f = op_aperture(app, index);
    if (!d || !f)
        return false;
    ShapeRec sd{}, sf{};
    op_flash_shape(app, &sd, d, pd);
    op_flash_shape(app, &sf, f, pf);
    return op_touch(app, &sd, &sf);
}

bool op_boxes_overlap(const Box& a, const Box& b)
{
    return a.minx <= b.maxx && b.minx <= a.maxx && a.miny <= b.maxy && b.miny <= a.maxy;
}

Box op_point_box(DbPoint p, std::int32_t half)
{
    // Box takes its upper y before its lower one: a point 100,200 with half 10 gives 90, 210, 110,
    // 190. Swapping the two would make op_boxes_overlap fail for nearly every pair.
    return Box{p.x - half, p.y + half, p.x + half, p.y - half};
}

bool op_traced_kind(Item* i)
{
    // These kinds can join two items by shape; any other kind of item is left out of the
    // item-to-item test.
    const int k = op_item_kind(i);
    return k == kItemLine || k == kItemCircle || k == kItemArc || k == kItemPoly;
}

// An item against a flashed member (pad, via, pin) on the item's layer.
bool op_item_vs_flashed(OpNet& n, const OpMember& item, const OpMember& f)
{
    AppState* app = n.app;
    LayerRec* layer = item.item->layer;
    if (op_neg_plane(layer))
        return false;
    // For a pad this is its own D-code or -1, so the layer check after it settles pads drawn on
    // another layer.
    const int index = op_dcode_on(app, f, layer);
    if (f.kind == kOpPad && f.pad->layer != layer)
        return false;
    // A pad stays in this branch even when its D-code is unusable, because it has no hole to fall
    // back on. Its location on the trace is then enough to join it.
    if (op_usable(app, index) || f.kind == kOpPad) {
        if (op_point_on_item(app, item.item, f.at))
            return true;
        // The copper test comes second, and centre-line mode leaves it out: there the trace must
        // run through the flash's location itself.
        return !n.centre_line && op_flash_touches_item(app, item.item, index, f.at);
    }
    // There is no usable flash on this layer, but the hole may still pass through it. Then the
    // drill circle stands in for the copper.
    if (!op_drill_reaches(app, f, layer))
        return false;
    if (op_point_on_item(app, item.item, f.at))
        return true;
    return !n.centre_line && op_circle_touches_item(app, item.item, op_padstack_drill(app, op_padstack(f)), f.at);
}

bool op_item_vs_item(OpNet& n, const OpMember& a, const OpMember& b)
{
    // Copper on different layers joins only through a via or pin, and plane copper is left to
    // op_plane_rule.
    if (a.item->layer != b.item->layer || op_neg_plane(a.item->layer))
        return false;
    if (!op_traced_kind(a.item) || !op_traced_kind(b.item))
        return false;
    ShapeRec sa{}, sb{};
    if (!op_item_shape(n.app, a.item, &sa, n.centre_line != 0) ||
        !op_item_shape(n.app, b.item, &sb, n.centre_line != 0))
        return false;
    return op_touch(n.app, &sa, &sb);
}

// A pad (or an SMT pin's flash standing as one) against a via or padstack
// pin on the pad's layer: flash to flash, else the drill circle to the flash.
bool op_flash_vs_stack(OpNet& n, LayerRec* layer, int index, DbPoint at, const OpMember& s)
{
    AppState* app = n.app;
    if (!op_signal_type(layer) || !op_usable(app, index))
        return false;
    // The stack's own flash decides when it has a usable one on the layer, even if the answer is
    // no. The hole is tried only in its absence.
    const int other = op_dcode_on(app, s, layer);
    if (op_usable(app, other))
        return op_flashes_touch(app, index, at, other, s.at);
    if (!op_drill_reaches(app, s, layer))
        return false;
    return op_drill_touches_flash(app, op_padstack_drill(app, op_padstack(s)), s.at, index, at);
}

// Two stacks (vias, padstack pins): flashes touching on some signal layer.
bool op_stack_vs_stack(OpNet& n, const OpMember& a, const OpMember& b)
{
    AppState* app = n.app;
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        if (!op_signal_type(l))
            continue;
        const int ia = op_dcode_on(app, a, l), ib = op_dcode_on(app, b, l);
        // One layer with contact is enough. Two holes whose flashes never meet are not joined
        // here, even if the drills overlap.
        if (op_usable(app, ia) && op_usable(app, ib) && op_flashes_touch(app, ia, a.at, ib, b.at))
            return true;
    }
    return false;
}

bool op_smt_pin(const OpMember& m) { return m.kind == kOpPin && pin_kind(m.pin) != 2; }

LayerRec* op_pin_layer(AppState* app, const OpMember& m)
{
    return pin_smt_layer(app, m.component, m.pin);
}

// A pad that joins only through the plane: on a negative plane with a
// D-code whose flash does not isolate.
bool op_plane_pad(AppState* app, PadNode* pad)
{
    // The drill is passed as 0 because a pad has no hole, so the aperture type alone decides. A
    // pad without a D-code is not a plane pad.
    return op_neg_plane(pad->layer) && pad->dcode >= 0 && !op_isolates(app, pad->dcode, 0);
}

bool op_touches(OpNet& n, const OpMember& m, const OpMember& c)
{
    AppState* app = n.app;
    // The branches narrow the pair down, item first, then pad, then via, so each later one can
    // rely on what has been ruled out. Swapping m and c gives the same pairing of kinds.
    if (m.kind == kOpItem && c.kind == kOpItem)
        return op_item_vs_item(n, m, c);
    if (m.kind == kOpItem || c.kind == kOpItem) {
        const OpMember& item = m.kind == kOpItem ? m : c;
        const OpMember& f = m.kind == kOpItem ? c : m;
        if (op_neg_plane(item.item->layer))
            return false;
        // Such a pad has its copper in the plane, so op_plane_rule joins it and a trace drawn
        // across it does not.
        if (f.kind == kOpPad && op_plane_pad(app, f.pad))
            return false;
        // A surface pin has no hole, so without a usable flash on the item's layer there is
        // nothing for the item to meet.
        if (f.kind == kOpPin && op_smt_pin(f) && !op_usable(app, op_dcode_on(app, f, item.item->layer)))
            return false;
        return op_item_vs_flashed(n, item, f);
    }
    if (n.centre_line)
        return false;  // pads, vias and pins then join only through items
    // Two pins never join directly, even where their flashes overlap; something else of the net
    // has to connect them.
    if (m.kind == kOpPin && c.kind == kOpPin)
        return false;
    if (m.kind == kOpPad || c.kind == kOpPad) {
        const OpMember& pad = m.kind == kOpPad ? m : c;
        const OpMember& o = m.kind == kOpPad ? c : m;
        if (op_plane_pad(app, pad.pad))
            return false;
        // Both pads must lie on the same layer and have real shapes before their flashes are
        // measured.
        if (o.kind == kOpPad)
            return o.pad->layer == pad.pad->layer && op_usable(app, pad.pad->dcode) &&
                   op_usable(app, o.pad->dcode) && op_flashes_touch(app, pad.pad->dcode, pad.at, o.pad->dcode, o.at);
        if (op_smt_pin(o))
            return op_pin_layer(app, o) == pad.pad->layer && op_usable(app, pad.pad->dcode) &&
                   op_usable(app, op_dcode_on(app, o, pad.pad->layer)) &&
                   op_flashes_touch(app, pad.pad->dcode, pad.at, op_dcode_on(app, o, pad.pad->layer), o.at);
        return op_flash_vs_stack(n, pad.pad->layer, pad.pad->dcode, pad.at, o);
    }
    // via against via or pin, pin against via
    const OpMember& via = m.kind == kOpVia ? m : c;
    const OpMember& o = m.kind == kOpVia ? c : m;
    // A surface pin lives on one layer, so it is tested there like a pad, against the via's flash
    // or hole.
    if (op_smt_pin(o)) {
        LayerRec* layer = op_pin_layer(app, o);
        return op_flash_vs_stack(n, layer, op_dcode_on(app, o, layer), o.at, via);
    }
    return op_stack_vs_stack(n, via, o);
}

// ---- collecting the members and the grid ----------------------------------------------

std::int32_t op_flash_half(AppState* app, int index)
{
    Aperture* a = op_aperture(app, index);
    // This is the full size, not half of it, so boxes come out generous. A box that is too large
    // costs a few more tests, while one that is too small would hide a real touch from the grid.
    return a ? std::max(apt_max_dimension(a), std::max(apt_size_x(a), apt_size_y(a))) : 0;
}

Box op_stack_box(OpNet& n, const OpMember& m)
{
    AppState* app = n.app;
    std::int32_t half = 0;
    // The hole counts as well as the flashes, because a stack can join by its drill on a layer
    // where it has no flash.
    if (Padstack* ps = op_padstack(m))
        half = op_padstack_drill(app, ps);
    // One box serves every layer, so it has to cover the stack's largest flash on any of them.
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        half = std::max(half, op_flash_half(app, op_dcode_on(app, m, l)));
    return op_point_box(m.at, half + 1);
}

// Pads, vias, pins and items are filed in that order, and their positions here are the indexes
// used by the grid, the work list and the stamps. The list must not change once the grid is built.
void op_collect(OpNet& n)
{
    AppState* app = n.app;
    NetRec* net = n.net;
    for (auto* p = static_cast<PadNode*>(net->pads->first); p; p = p->next) {
        // Pads flagged as removed are still in the net's list but no longer count as its copper.
        if (p->removed)
            continue;
        OpMember m{kOpPad, nullptr, p, nullptr, nullptr, nullptr, DbPoint{p->x, p->y}, {}, true};
        m.box = op_point_box(m.at, op_flash_half(app, p->dcode) + 1);
        n.members.push_back(m);
    }
    for (auto* v = static_cast<Via*>(net->vias->first); v; v = v->next) {
        OpMember m{kOpVia, nullptr, nullptr, v, nullptr, nullptr, DbPoint{v->x, v->y}, {}, true};
        m.box = op_stack_box(n, m);
        n.members.push_back(m);
    }
    for (auto* r = static_cast<PinRefNode*>(net->pin_refs->first); r; r = r->next) {
        if (!r->pin)
            continue;
        OpMember m{kOpPin, nullptr, nullptr, nullptr, r->pin, r->component, {}, {}, true};
        // Pin locations are relative to the component, so they are placed first; a pin without a
        // component is used as it stands.
        m.at = r->component ? cmp_place_point(r->component, pin_location(r->pin)) : pin_location(r->pin);
        m.box = op_stack_box(n, m);
        n.members.push_back(m);
    }
    for (auto* i = static_cast<Item*>(net->items->first); i; i = i->next) {
        OpMember m{kOpItem, i, nullptr, nullptr, nullptr, nullptr, {}, {}, !op_neg_plane(i->layer)};
        itm_extents(&m.box, app, i);
        // The extra unit on each side, like the +1 of the flash boxes, keeps shapes that only just
        // meet from being dropped by the box test.
        m.box.minx -= 1;
        m.box.miny -= 1;
        m.box.maxx += 1;
        m.box.maxy += 1;
        n.members.push_back(m);
    }
}

int op_cell_x(const OpGrid& g, std::int32_t x)
{
    // Computed in 64 bits, since the difference of two coordinates can exceed 32. With minx 1000
    // and cell 100, x 1250 falls in cell 2. Values outside the extent are clamped to the first or
    // last cell.
    const std::int64_t c = (std::int64_t(x) - g.extent.minx) / g.cell;
    return int(std::clamp<std::int64_t>(c, 0, g.nx - 1));
}
int op_cell_y(const OpGrid& g, std::int32_t y)
{
    const std::int64_t c = (std::int64_t(y) - g.extent.miny) / g.cell;
    return int(std::clamp<std::int64_t>(c, 0, g.ny - 1));
}

void op_grid_build(OpNet& n)
{
    OpGrid& g = n.grid;
    bool any = false;
    for (const OpMember& m : n.members) {
        if (!m.in_grid)
            continue;
        if (!any)
            g.extent = m.box;
        g.extent.minx = std::min(g.extent.minx, m.box.minx);
        g.extent.miny = std::min(g.extent.miny, m.box.miny);
        g.extent.maxx = std::max(g.extent.maxx, m.box.maxx);
        g.extent.maxy = std::max(g.extent.maxy, m.box.maxy);
        any = true;
    }
    // With nothing to file, cells stays empty and op_grid_query returns no candidates.
    if (!any)
        return;
    // about one member per cell
    const double w = double(g.extent.maxx) - g.extent.minx + 1, h = double(g.extent.maxy) - g.extent.miny + 1;
    // The square root of the area per member. For 100 members over 1000 by 1000 units the side is
    // 100, which gives 11 cells each way, the extra one taking in the far edge.
    const double side = std::sqrt(w * h / double(std::max<std::size_t>(n.members.size(), 1)));
    g.cell = std::max<std::int64_t>(1, std::int64_t(side));
    // Long thin nets would otherwise get far too many cells in one direction. This raises the cell
    // size until the longer side fits in about kOpGridMax of them.
    g.cell = std::max<std::int64_t>(g.cell, std::int64_t(std::max(w, h) / kOpGridMax) + 1);
    g.nx = int(std::min<double>(kOpGridMax, w / double(g.cell) + 1));
    g.ny = int(std::min<double>(kOpGridMax, h / double(g.cell) + 1));
    g.cells.assign(std::size_t(g.nx) * std::size_t(g.ny), {});
    g.stamp.assign(n.members.size(), 0);
    for (std::size_t i = 0; i < n.members.size(); ++i) {
        const OpMember& m = n.members[i];
        if (!m.in_grid)
            continue;
        // A member is filed in every cell its box covers, so a query needs to look no further than
        // its own cells.
        for (int y = op_cell_y(g, m.box.miny); y <= op_cell_y(g, m.box.maxy); ++y)
            for (int x = op_cell_x(g, m.box.minx); x <= op_cell_x(g, m.box.maxx); ++x)
                g.cells[std::size_t(y) * std::size_t(g.nx) + std::size_t(x)].push_back(int(i));
    }
}

// the members whose boxes overlap the box, each once, in collection order
void op_grid_query(OpNet& n, const Box& box, std::vector<int>* out)
{
    out->clear();
    OpGrid& g = n.grid;
    if (g.cells.empty() || !op_boxes_overlap(box, g.extent))
        return;
    // Raised before use, so the first query runs as 1 and differs from the initial stamps of 0.
    ++g.stamp_now;
    for (int y = op_cell_y(g, box.miny); y <= op_cell_y(g, box.maxy); ++y)
        for (int x = op_cell_x(g, box.minx); x <= op_cell_x(g, box.maxx); ++x)
            for (int i : g.cells[std::size_t(y) * std::size_t(g.nx) + std::size_t(x)]) {
                if (g.stamp[std::size_t(i)] == g.stamp_now)
                    continue;
                g.stamp[std::size_t(i)] = g.stamp_now;
                // Sharing a cell is not enough; the boxes themselves have to overlap before the
                // costlier shape test is worth making.
                if (op_boxes_overlap(box, n.members[std::size_t(i)].box))
                    out->push_back(i);
            }
    // Cells deliver members in cell order. Sorting the indexes makes the visiting order, and so
    // the result, independent of the grid's size.
    std::sort(out->begin(), out->end());
}

// ---- the plane rule ------------------------------------------------------------------------

bool op_is_plane_area(Item* item) { return chk_is_plane_area(item) != 0; }

// A member at p on the negative plane: the net's unvisited plane area there
// joins every member of the net inside it that does not isolate on the plane.
void op_plane_rule(OpNet& n, LayerRec* layer, DbPoint p, std::vector<int>* work)
{
    AppState* app = n.app;
    Item* area = nullptr;
    for (LayerIndexNode* node = itm_index_first(lyr_item_index(layer)); node; node = itm_index_next(node)) {
        Item* it = node->item;
        // Only an area owned by this net counts. Skipping marked ones means an area is worked
        // through once, however many members stand in it.
        if (node->owner == n.net && it && !op_item_marked(it) && op_is_plane_area(it) &&
            poly_point_in_item(p.x, p.y, it)) {
            area = it;
            break;
        }
    }
    if (!area)
        return;
    // Marked before the members are gathered, so that a later member inside this area finds it
    // already done. op_clear_marks resets it along with the net's other items.
    area->kind = std::uint8_t(area->kind | kOpMark);
    for (std::size_t i = 0; i < n.members.size(); ++i) {
        OpMember& m = n.members[i];
        if (m.kind == kOpItem || op_is_marked(m) || !poly_point_in_item(m.at.x, m.at.y, area))
            continue;
        if (m.kind == kOpPad) {
            // The pad is marked but not queued: its copper joins through this plane, so expanding
            // it would lead nowhere new.
            if (m.pad->layer == layer && !op_isolates(app, m.pad->dcode, 0))
                op_set_mark(m, true);
            continue;
        }
        Padstack* ps = op_padstack(m);
        // The raw drill size, not the 1 mil default: 0 must reach op_isolates as "unknown", so
        // that the clearance alone decides.
        const std::int32_t drill = ps ? cad_padstack_drill_size(app, ps) : 0;
        if (m.kind == kOpPin && !ps)
            continue;
        if (!op_isolates(app, op_dcode_on(app, m, layer), drill) && op_drill_reaches(app, m, layer)) {
            op_set_mark(m, true);
            // A via or pin is queued, because its hole can carry the net on to other layers and to
            // other plane areas.
            work->push_back(int(i));
        }
    }
}

void op_plane_rules_of(OpNet& n, const OpMember& m, std::vector<int>* work)
{
    AppState* app = n.app;
    if (m.kind == kOpPad) {
        if (op_plane_pad(app, m.pad))
            op_plane_rule(n, m.pad->layer, m.at, work);
        return;
    }
    Padstack* ps = op_padstack(m);
    if (m.kind == kOpItem || !ps)
        return;
    const std::int32_t drill = cad_padstack_drill_size(app, ps);
    // A stack may pass through several negative planes. Each one it connects to is followed from
    // the same location, which is how a via ties two planes of a net together.
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        if (op_neg_plane(l) && !op_isolates(app, op_dcode_on(app, m, l), drill) && op_drill_reaches(app, m, l))
            op_plane_rule(n, l, m.at, work);
}

// Finds everything that joins one member directly and adds it to the work list; chk_net_opens
// repeats this until the list runs dry, which makes the group complete.
void op_expand(OpNet& n, int index, std::vector<int>* work, std::vector<int>* scratch)
{
    const OpMember& m = n.members[std::size_t(index)];
    op_plane_rules_of(n, m, work);
    if (m.kind == kOpItem && op_neg_plane(m.item->layer))
        return;
    op_grid_query(n, m.box, scratch);
    for (int c : *scratch) {
        if (c == index)
            continue;
        const OpMember& cand = n.members[std::size_t(c)];
        // The mark test comes first because it is cheap and spares the shape test for members
        // already in a group.
        if (op_is_marked(cand) || !op_touches(n, m, cand))
            continue;
        // Marked on queueing, not on expanding. Otherwise two neighbours could both queue the same
        // member.
        op_set_mark(cand, true);
        work->push_back(c);
    }
}

void op_clear_marks(OpNet& n)
{
    for (const OpMember& m : n.members)
        op_set_mark(m, false);
}

// op_plane_rule marks plane pads without queueing them, so the progress count leaves them out of
// the total and of the steps done.
bool op_counted(AppState* app, const OpMember& m) { return !(m.kind == kOpPad && op_plane_pad(app, m.pad)); }

bool op_seedable(const OpMember& m)
{
    // Polygons on a negative plane are reached through the members standing in them. As seeds they
    // would form groups of their own and be reported as opens.
    return !(m.kind == kOpItem && op_item_kind(m.item) == kItemPoly && op_neg_plane(m.item->layer));
}

// the order seeds are taken in: pads, vias, pin references, items
int op_seed_rank(int kind) { return kind == kOpPad ? 0 : kind == kOpVia ? 1 : kind == kOpPin ? 2 : 3; }

// Puts the group's seed at the head, so the list runs from the last group found to the first. If
// memory runs out the list is returned unchanged.
OpenGroup* op_group_push(OpenGroup* head, NetRec* net, const OpMember& m)
{
    auto* g = static_cast<OpenGroup*>(mem_alloc(sizeof(OpenGroup)));
    if (!g)
        return head;
    g->kind = m.kind;
    switch (m.kind) {
    case kOpPad:
        // A pad goes in first, while vias and items go in second behind their list head.
        // chk_member_location reads the same slots, so the two must change together.
        g->first = m.pad;
        g->second = nullptr;
        break;
    case kOpVia:
        g->first = net->vias;
        g->second = m.via;
        break;
    case kOpPin:
        g->first = m.component;
        g->second = m.pin;
        break;
    default:
        g->first = net->items;
        g->second = m.item;
        break;
    }
    g->next = head;
    return g;
}

void op_groups_free(OpenGroup* g)
{
    while (g) {
        // Read before the group is freed, since its memory can't be used afterwards.
        OpenGroup* next = g->next;
        mem_free(g, sizeof(OpenGroup));
        g = next;
    }
}

void op_location_text(AppState* app, DbPoint p, char* out, std::size_t size)
{
    const bool mils = app && app->settings && app->settings->unit_system == 0;
    // In mils mode x 6350000 prints as 0.500, in inches; without settings the millimetre scale is
    // used. The two agree, as 25.4 times 500000 is 12700000.
    const double per = mils ? 12700000.0 : 500000.0;  // database units per inch or millimetre
    std::snprintf(out, size, "%.3f:%.3f", p.x / per, p.y / per);
}

// ---- the mark layer ------------------------------------------------------------------------

// the editing tools' "NetCheck" layer (asks before it empties a Temporary
// layer holding data)
LayerRec* op_default_mark_layer(AppState* app) { return cln_netcheck_layer(app); }

// The layer is fetched when the first mark is needed and kept in the caller's attributes, so a net
// without faults never asks for it. False means there is no layer to draw on.
bool op_mark_layer(AppState* app, DrawAttr* attr)
{
    if (!attr->layer)
        attr->layer = op_mark_layer_service(app);
    return attr->layer != nullptr;
}

// ---- antennas ----------------------------------------------------------------------------------

// an end's flash touches a segment of its own line other than the two
// segments nearest that end
bool op_end_touches_own_line(AppState* app, Aperture* a, const std::vector<DbPoint>& v, bool at_start)
{
    const std::size_t segs = v.size() - 1;
    const DbPoint p = at_start ? v.front() : v.back();
    for (std::size_t s = 0; s < segs; ++s) {
        // Counts segments from the end being tested. On a line of four segments the start is
        // tested against the third and fourth, the other end against the second and first; the
        // nearest two would touch it just by being its own trace.
        const std::size_t from_end = at_start ? s : segs - 1 - s;
        if (from_end < 2)
            continue;
        ListHead* seg = vtx_list_new_scratch();
        vtx_append_scratch(seg, v[s].x, v[s].y, 0);
        vtx_append_scratch(seg, v[s + 1].x, v[s + 1].y, 0);
        // The same aperture serves as the flash and as the line's width, because both belong to
        // one trace.
        const std::int32_t d = chk_flash_line_distance(app, a, p.x, p.y, seg, a, nullptr, nullptr);
        vtx_list_free_scratch(seg, 1);
        if (d < 1)
            return true;
    }
    return false;
}

bool op_end_connected(OpNet& n, std::size_t self, Aperture* a, DbPoint p, std::vector<int>* scratch)
{
    AppState* app = n.app;
    const OpMember& me = n.members[self];
    LayerRec* layer = me.item->layer;
    ShapeRec end{};
    op_flash_shape(app, &end, a, p);
    const std::int32_t half = std::max(apt_max_dimension(a), std::max(apt_size_x(a), apt_size_y(a)));
    // The box only needs to cover the end's flash, so a long trace doesn't bring in everything
    // along its length.
    op_grid_query(n, op_point_box(p, half + 1), scratch);
    for (int c : *scratch) {
        const OpMember& m = n.members[std::size_t(c)];
        // The trace always touches its own end. Whether another part of it does is settled by
        // op_end_touches_own_line.
        if (std::size_t(c) == self)
            continue;
        switch (m.kind) {
        case kOpItem: {
            ShapeRec s{};
            if (m.item->layer == layer && op_item_shape(app, m.item, &s, false) && op_touch(app, &s, &end))
                return true;
            break;
        }
        default: {
            // A via or pin is looked up on the trace's layer below, but a pad exists on one layer
            // only.
            if (m.kind == kOpPad && m.pad->layer != layer)
                break;
            const int index = op_dcode_on(app, m, layer);
            Aperture* fa = op_aperture(app, index);
            if (!fa || apt_type(fa) == kAptUndefined)
                break;
            ShapeRec s{};
            op_flash_shape(app, &s, fa, m.at);
            if (op_touch(app, &s, &end))
                return true;
        }
        }
    }
    return false;
}

std::vector<DbPoint> op_vertices(Item* item)
{
    std::vector<DbPoint> out;
    ListHead* list = itm_vertices(item);
    if (!list || !list->first)
        return out;
    const auto* first = static_cast<const VertexNode*>(list->first);
    const VertexNode* v = first;
    // Works for a vertex ring as well as for a list ending in null: the walk stops on coming back
    // to the first vertex, which is taken once.
    do {
        out.push_back(DbPoint{v->x, v->y});
        v = v->next;
    } while (v && v != first);
    return out;
}

}  // namespace

// ---- interfaces ------------------------------------------------------------------------------

LayerRec* (*chk_set_mark_layer_service(LayerRec* (*service)(AppState*)))(AppState*)
{
    // The previous service is returned so that a caller can put it back later; null restores the
    // default.
    LayerRec* (*before)(AppState*) = op_mark_layer_service;
    op_mark_layer_service = service ? service : op_default_mark_layer;
    return before;
}

std::FILE* chk_log_set(std::FILE* stream)
{
    std::FILE* before = op_log;
    op_log = stream;
    return before;
}

void chk_log_line(const char* text)
{
    if (op_log)
        std::fprintf(op_log, "%s\n", text);
}

DrawAttr chk_mark_attr_init()
{
    return DrawAttr{nullptr, -1, 0, 25400};
}

void chk_mark_line(AppState* app, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                   const DrawAttr* attr)
{
    ListHead* v = vtx_list_new();
    if (!v)
        return;
    vtx_append(v, x1, y1, 0);
    vtx_append(v, x2, y2, 0);
    // The vertex list passes to the new line when it is added. If that fails it still belongs to
    // this function and is freed here. The mark goes into the design's items, so it never becomes
    // a member of the net under test.
    if (!itm_add_line(app, dsn_item_list(app), v, attr, nullptr, 1))
        vtx_list_free(v, 1);
}

int chk_mark_error(AppState* app, NetRec* net, std::int32_t x, std::int32_t y, int dcode, DrawAttr* attr,
                   int antenna)
{
    // Done before anything is logged, so a return of 1 leaves neither a log line nor a half-drawn
    // mark.
    if (!op_mark_layer(app, attr))
        return 1;
    std::int32_t r = kOpMarkSize;
    if (dcode >= 0) {
        Aperture* a = op_aperture(app, dcode);
        if (a && apt_type(a) != kAptUndefined)
            r = std::max(apt_size_x(a), apt_size_y(a));
    }
    char at[64], line[128];
    op_location_text(app, DbPoint{x, y}, at, sizeof at);
    const char* name = net_get_name(net);
    std::snprintf(line, sizeof line, antenna ? "Net %s has antenna at %s" : "Net %s short at %s", name ? name : "",
                  at);
    chk_log_line(line);
    // An antenna is drawn as two crossing diagonals and a short as a circle, both centred on the
    // same point.
    if (antenna) {
        chk_mark_line(app, x - r, y + r, x + r, y - r, attr);
        chk_mark_line(app, x + r, y + r, x - r, y - r, attr);
    } else {
        itm_add_circle(app, dsn_item_list(app), x, y, r, attr, nullptr, 1);
    }
    return 0;
}

// Gives the point shown for a group, which is its seed's location and not the spot nearest to the
// other group.
DbPoint chk_member_location(AppState* app, const OpenGroup* group)
{
    switch (group->kind) {
    case kOpPad: {
        auto* p = static_cast<PadNode*>(group->first);
        return DbPoint{p->x, p->y};
    }
    case kOpVia: {
        auto* v = static_cast<Via*>(group->second);
        return DbPoint{v->x, v->y};
    }
    case kOpPin: {
        auto* c = static_cast<Component*>(group->first);
        auto* pin = static_cast<CompPin*>(group->second);
        return c ? cmp_place_point(c, pin_location(pin)) : pin_location(pin);
    }
    default:
        break;
    }
    auto* item = static_cast<Item*>(group->second);
    (void)app;
    switch (op_item_kind(item)) {
    case kItemLine:
    case kItemPoly: {
        ListHead* v = itm_vertices(item);
        const auto* first = v ? static_cast<const VertexNode*>(v->first) : nullptr;
        // A line or polygon is represented by its first vertex, and one without vertices by the
        // origin.
        return first ? DbPoint{first->x, first->y} : DbPoint{0, 0};
    }
    case kItemCircle:
        return DbPoint{item->u.circle.cx, item->u.circle.cy};
    case kItemArc:
        return DbPoint{item->u.arc.sx, item->u.arc.sy};
    default:
        return DbPoint{0, 0};
    }
}

// Grows groups from unmarked seeds until every seedable member is marked. Returns 0 when done,
// with or without opens, and 1 when cancelled or when there is no mark layer. The mark bits must
// be clear on entry, since a marked member would pass for visited, and they are clear again on
// return.
int chk_net_opens(AppState* app, NetRec* net, int centre_line, DrawAttr* attr)
{
    OpNet n{app, net, centre_line, {}, {}};
    op_collect(n);
    op_grid_build(n);

    int counted = 0;
    for (const OpMember& m : n.members)
        counted += op_counted(app, m);
    // This also keeps the percentage below from dividing by zero, as it is worked out only when
    // more than 200 members are counted.
    const bool meter = counted > kOpMeterAbove;
    if (meter) {
        char title[64];
        std::snprintf(title, sizeof title, "Checking net %s for Opens", net_get_name(net));
        ui_progress(title, 0);
    }

    std::vector<int> order(n.members.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // The seed becomes the group's reported location, so a group holding a pad is shown at a pad
    // and not at some vertex of a trace. The stable sort keeps members of one kind in net order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return op_seed_rank(n.members[std::size_t(a)].kind) < op_seed_rank(n.members[std::size_t(b)].kind);
    });

    OpenGroup* groups = nullptr;
    std::vector<int> work, scratch;
    int taken = 0, shown = 0;
    std::size_t seed_at = 0;
    for (;;) {
        // seed_at never moves back: marks are only added during the search, so a member passed
        // over once stays passed over.
        while (seed_at < order.size() && (op_is_marked(n.members[std::size_t(order[seed_at])]) ||
                                          !op_seedable(n.members[std::size_t(order[seed_at])])))
            ++seed_at;
        if (seed_at == order.size())
            break;
        const int seed = order[seed_at];
        groups = op_group_push(groups, net, n.members[std::size_t(seed)]);
        op_set_mark(n.members[std::size_t(seed)], true);
        work.assign(1, seed);
        // Walked by index with the size read again each time, because op_expand appends to the
        // list and may move its storage.
        for (std::size_t w = 0; w < work.size(); ++w) {
            const int index = work[w];
            op_expand(n, index, &work, &scratch);
            if (!meter || !op_counted(app, n.members[std::size_t(index)]))
                continue;
            // With 250 counted members the tenth gives 4 percent, the first redraw. The product is
            // taken in 64 bits to leave room for large nets.
            const int percent = int(std::int64_t(++taken) * 100 / counted);
            if (percent >= shown + kOpMeterStep) {
                shown = percent;
                if (!ui_progress(nullptr, percent)) {
                    // Cancelling comes before anything is logged or drawn. The marks live in the
                    // design's own records, so they have to be cleared on this path too.
                    op_clear_marks(n);
                    op_groups_free(groups);
                    return 1;
                }
            }
        }
    }
    if (meter)
        ui_progress(nullptr, -1);
    op_clear_marks(n);

    int rc = 0;
    // A single group means the net is whole. An empty net has no group at all and is not an open
    // either.
    if (groups && groups->next) {
        if (!op_mark_layer(app, attr)) {
            rc = 1;
        } else {
            // Neighbouring groups in the list are paired, so four groups give three opens, enough
            // to tie the net together again.
            for (OpenGroup* g = groups; g->next; g = g->next) {
                const DbPoint a = chk_member_location(app, g), b = chk_member_location(app, g->next);
                char ta[64], tb[64], line[192];
                op_location_text(app, a, ta, sizeof ta);
                op_location_text(app, b, tb, sizeof tb);
                std::snprintf(line, sizeof line, "Net %s Open: (%s)-(%s)", net_get_name(net), ta, tb);
                chk_log_line(line);
                chk_mark_line(app, a.x, a.y, b.x, b.y, attr);
            }
        }
    }
    op_groups_free(groups);
    return rc;
}

// Reports each end of a line or arc that touches no other copper of the net. It sets no marks on
// the members. Returns 1 when cancelled or when there is no mark layer, otherwise 0.
int chk_net_antennas(AppState* app, NetRec* net, DrawAttr* attr)
{
    OpNet n{app, net, 0, {}, {}};
    op_collect(n);
    op_grid_build(n);
    const std::int32_t items = net->items ? net->items->count : 0;
    const bool meter = items > kOpMeterAbove;
    if (meter) {
        char title[64];
        std::snprintf(title, sizeof title, "Checking net %s for Antennas", net_get_name(net));
        ui_progress(title, 0);
    }
    std::vector<int> scratch;
    int done = 0, shown = 0;
    for (std::size_t i = 0; i < n.members.size(); ++i) {
        const OpMember& m = n.members[i];
        if (m.kind != kOpItem)
            continue;
        if (meter) {
            const int percent = int(std::int64_t(++done) * 100 / items);
            if (percent >= shown + kOpMeterStep) {
                shown = percent;
                if (!ui_progress(nullptr, percent))
                    return 1;
            }
        }
        Item* item = m.item;
        const int kind = op_item_kind(item);
        DrawAttr da{};
        itm_attr_and_kind(item, &da);
        Aperture* a = apt_of_draw_attr(app, &da);
        // Only lines and arcs have ends to test, and without an aperture there is no flash to test
        // them with.
        if (!a || (kind != kItemLine && kind != kItemArc))
            continue;
        DbPoint ends[2];
        bool joined[2] = {false, false};
        if (kind == kItemArc) {
            ends[0] = DbPoint{item->u.arc.sx, item->u.arc.sy};
            ends[1] = DbPoint{item->u.arc.ex, item->u.arc.ey};
        } else {
            const std::vector<DbPoint> v = op_vertices(item);
            if (v.size() < 2)
                continue;
            ends[0] = v.front();
            ends[1] = v.back();
            // A line of two vertices is left out: its ends may overlap just because it is short,
            // which says nothing about a connection.
            if (v.size() >= 3) {
                ShapeRec s0{}, s1{};
                op_flash_shape(app, &s0, a, ends[0]);
                op_flash_shape(app, &s1, a, ends[1]);
                if (op_touch(app, &s0, &s1)) {
                    // The ends meet each other, so the trace is a closed loop and has no loose
                    // end.
                    joined[0] = joined[1] = true;
                } else {
                    joined[0] = op_end_touches_own_line(app, a, v, true);
                    joined[1] = op_end_touches_own_line(app, a, v, false);
                }
            }
        }
        for (int e = 0; e < 2; ++e)
            if (!joined[e])
                joined[e] = op_end_connected(n, i, a, ends[e], &scratch);
        for (int e = 0; e < 2; ++e)
            if (!joined[e] && chk_mark_error(app, net, ends[e].x, ends[e].y, -1, attr, 1)) {
                if (meter)
                    ui_progress(nullptr, -1);
                return 1;
            }
    }
    if (meter)
        ui_progress(nullptr, -1);
    return 0;
}
