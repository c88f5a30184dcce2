// Used flags recomputed from the design, compress (unreferenced apertures
// deleted, the rest moved down to the lowest indices) and the rewrite of
// every stored aperture index through the compress map.
#include "aperture/table/apt_table.h"

#include "checks/checks.h"
#include "design/design.h"
#include "design/footprint.h"
#include "display/display.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/records.h"
#include "poly/poly.h"

namespace {

constexpr int kKindPolygon = 32;
constexpr int kDrawnKinds = 1 | 2 | 4 | 8 | 16;  // line, rectangle, circle, arc, text
constexpr int kPolyPatternFill = 1;
constexpr int kPinSingleDcode = 1;

void mark(ApertureTable* t, int index)
{
    if (index >= 0)
        apt_table_mark_used(t, index);
}

// Set while compress marks: a polygon's own aperture and the D-codes its
// fill settings name then count too (a refill strokes with them, so they
// must stay in the table and follow the renumbering). The used flags the
// reports and exports read leave them out.
bool g_mark_polygons = false;

void mark_polygon(ApertureTable* t, Item* poly)
{
    if (!g_mark_polygons)
        return;
    // only defined entries: a polygon naming an empty one must not make the
    // compress refuse
    auto mark_defined = [t](int index) {
        if (apt_table_valid_index(t, index) && !apt_table_entry_undefined(t, index))
            mark(t, index);
    };
    mark_defined(poly->aperture);
    std::int32_t* words[kFillDcodeWords];
    const int n = fill_settings_dcode_words(poly_fill_settings(poly), words);
    for (int k = 0; k < n; ++k)
        if (*words[k] > 0)
            mark_defined(apt_index_of_dcode(*words[k]));
}

// One element of an item walk. A polygon marks nothing itself; filled with
// strokes, it marks the strokes' apertures.
void mark_walked_item(ApertureTable* t, AppState* app, ItemWalk* w, const WalkDesc& d)
{
    const int kind = walk_desc_kind(&d);
    if (kind == kKindPolygon) {
        if (Item* poly = walk_items_current(w))
            mark_polygon(t, poly);
        if (d.subtype != kPolyPatternFill)
            return;
        WalkDesc s{};
        for (int st = walk_poly_fill_line_first(app, w, &s); st == kWalkDelivered;
             st = walk_poly_fill_line_next(app, w, &s))
            mark(t, s.aperture);
    } else if ((kind & kDrawnKinds) && d.width < 0) {
        mark(t, d.aperture);
    }
}

using ItemWalkStart = int (*)(AppState*, LayerRec*, ItemWalk**, WalkDesc*);
using FlashWalkStart = int (*)(AppState*, LayerRec*, FlashAllWalk**, WalkFlash*);

// false when the walk ran out of memory (the marks are then incomplete)
bool mark_item_walk(ApertureTable* t, AppState* app, LayerRec* layer, ItemWalkStart start)
{
    ItemWalk* w = nullptr;
    WalkDesc d{};
    int st = start(app, layer, &w, &d);
    for (; st == kWalkDelivered; st = walk_items_next(app, w, &d))
        mark_walked_item(t, app, w, d);
    return st != kWalkNoMemory;
}

bool mark_flash_walk(ApertureTable* t, AppState* app, LayerRec* layer, FlashWalkStart start)
{
    FlashAllWalk* w = nullptr;
    WalkFlash f{};
    int st = start(app, layer, &w, &f);
    for (; st == kWalkDelivered; st = walk_flash_all_next(app, w, &f))
        mark(t, f.aperture);
    return st != kWalkNoMemory;
}

bool mark_layer(ApertureTable* t, AppState* app, LayerRec* layer)
{
    bool ok = mark_flash_walk(t, app, layer, walk_flash_all_first_panel);
    ok = mark_flash_walk(t, app, layer, walk_flash_all_first) && ok;
    ok = mark_item_walk(t, app, layer, walk_items_first_panel) && ok;
    ok = mark_item_walk(t, app, layer, walk_items_first) && ok;
    return ok;
}

// Only single-D-code (surface) pins carry an aperture index.
void mark_pins(ApertureTable* t, ListHead* pins)
{
    for (auto* p = static_cast<CompPin*>(pins ? pins->first : nullptr); p; p = p->next)
        if (p->kind == kPinSingleDcode)
            mark(t, p->smt_dcode);
}

void mark_footprint(ApertureTable* t, AppState* app, FootprintDef* f)
{
    apt_mark_used_items(t, f->graphics);
    apt_mark_used_items(t, f->refdes_items);
    apt_mark_used_items(t, f->device_items);
    apt_mark_used_pads(t, app, f->pads);
    mark_pins(t, f->pins);
    mark_pins(t, f->mech_pins);
}

// The design's footprints, then the Part editor's one unless it is in the
// list already: each once.
template <typename Fn>
void for_each_footprint(AppState* app, Fn fn)
{
    FootprintDef* part = dsn_part_footprint(app);
    bool part_seen = false;
    for (FootprintDef* f = lib_fp_first(dsn_footprints(app)); f; f = f->next) {
        part_seen = part_seen || f == part;
        fn(f);
    }
    if (part && !part_seen)
        fn(part);
}

template <typename Fn>
void for_each_symbol(AppState* app, Fn fn)
{
    for (int which = 0; which < 2; ++which)
        for (SymbolDoc* s = symb_list_first(app, which); s; s = symb_next(s))
            fn(s);
    if (SymbolDoc* s = symb_editor_symbol(app))
        fn(s);
}

// Every mark of the design; false when some walk ran out of memory.
bool mark_design(ApertureTable* t, AppState* app)
{
    apt_table_clear_used(t);
    bool ok = true;
    ListHead* layers = app->current_list;
    for (auto* l = static_cast<LayerRec*>(layers ? layers->first : nullptr); l; l = l->next)
        ok = mark_layer(t, app, l) && ok;
    PadstackTable* stacks = app->padstack_tables[0];
    for (Padstack* p = stacks ? stacks->first : nullptr; p; p = p->next)
        for (PadstackLayerEntry* e = p->layers_first; e; e = e->next)
            mark(t, e->dcode);
    for_each_footprint(app, [&](FootprintDef* f) { mark_footprint(t, app, f); });
    for_each_symbol(app, [&](SymbolDoc* s) {
        apt_mark_used_items(t, symb_items(s));
        apt_mark_used_pads(t, app, symb_pads(s));
    });
    return ok;
}

int remapped(ApertureTable* t, const std::int32_t* map, int v)
{
    return apt_table_valid_index(t, v) ? map[v] : v;
}

// A polygon's own aperture index and its fill settings' D-code numbers.
void remap_polygon(ApertureTable* t, const std::int32_t* map, Item* poly)
{
    poly->aperture = remapped(t, map, poly->aperture);
    std::int32_t* words[kFillDcodeWords];
    const int n = fill_settings_dcode_words(poly_fill_settings(poly), words);
    for (int k = 0; k < n; ++k) {
        if (*words[k] <= 0)
            continue;
        const int index = apt_index_of_dcode(*words[k]);
        if (!apt_table_valid_index(t, index))
            continue;
        *words[k] = map[index] < 0 ? 0 : apt_dcode_of_index(map[index]);
    }
}

void remap_pads(ApertureTable* t, const std::int32_t* map, ListHead* pads)
{
    for (PadNode* p = pad_first(pads); p; p = pad_next(p))
        pad_set_dcode(p, remapped(t, map, p->dcode));
}

void remap_items(ApertureTable* t, const std::int32_t* map, ListHead* items)
{
    for (Item* i = itm_first(items); i; i = itm_next(i)) {
        if (itm_kind(i) == kKindPolygon) {
            remap_polygon(t, map, i);
            remap_items(t, map, i->u.poly.fill_lines);
            remap_pads(t, map, i->u.poly.fill_pads);
        } else if (i->width < 0) {
            DrawAttr attr{};
            itm_attr(i, &attr);
            attr.dcode = remapped(t, map, attr.dcode);
            itm_set_attr(&attr, i);
        }
    }
}

void remap_pins(ApertureTable* t, const std::int32_t* map, ListHead* pins)
{
    for (auto* p = static_cast<CompPin*>(pins ? pins->first : nullptr); p; p = p->next)
        if (p->kind == kPinSingleDcode)
            pin_set_smt_dcode(p, remapped(t, map, p->smt_dcode));
}

// A component's own lists. A list it shares with its footprint is left to
// the footprint's pass, so that no index is rewritten twice.
void remap_component(ApertureTable* t, const std::int32_t* map, Component* c)
{
    FootprintDef* f = c->footprint;
    auto own = [f](ListHead* list, ListHead* FootprintDef::*field) { return !f || list != f->*field; };
    if (own(c->graphics, &FootprintDef::graphics))
        remap_items(t, map, c->graphics);
    if (own(c->refdes_items, &FootprintDef::refdes_items))
        remap_items(t, map, c->refdes_items);
    if (own(c->device_items, &FootprintDef::device_items))
        remap_items(t, map, c->device_items);
    if (own(c->pads, &FootprintDef::pads))
        remap_pads(t, map, c->pads);
    if (own(c->pins, &FootprintDef::pins))
        remap_pins(t, map, c->pins);
}

void remap_footprint(ApertureTable* t, const std::int32_t* map, FootprintDef* f)
{
    remap_items(t, map, f->graphics);
    remap_items(t, map, f->refdes_items);
    remap_items(t, map, f->device_items);
    remap_pads(t, map, f->pads);
    remap_pins(t, map, f->pins);
    remap_pins(t, map, f->mech_pins);
}

void remap_padstacks(ApertureTable* t, const std::int32_t* map, PadstackTable* table)
{
    for (Padstack* p = table ? table->first : nullptr; p; p = p->next)
        for (PadstackLayerEntry* e = p->layers_first; e; e = e->next)
            e->dcode = remapped(t, map, e->dcode);
}

void show_refusal()
{
    int help = 0;
    const char* text = msg_get(821, 52, &help, nullptr, nullptr);
    msg_show(text ? text : "", kSeverityError, help);
}

}  // namespace

int apt_mark_used_items(ApertureTable* t, ListHead* items)
{
    for (Item* i = itm_first(items); i; i = itm_next(i)) {
        if (itm_kind(i) == kKindPolygon) {
            mark_polygon(t, i);
            apt_mark_used_items(t, i->u.poly.fill_lines);
            apt_mark_used_pads(t, nullptr, i->u.poly.fill_pads);
        } else if ((itm_kind(i) & kDrawnKinds) && i->width < 0) {
            mark(t, i->aperture);
        }
    }
    return 1;
}

int apt_mark_used_pads(ApertureTable* t, AppState*, ListHead* pads)
{
    // pad_first and pad_next skip the pads flagged as removed
    for (PadNode* p = pad_first(pads); p; p = pad_next(p))
        mark(t, p->dcode);
    return 1;
}

int apt_mark_used_layer(ApertureTable* t, AppState* app, LayerRec* layer)
{
    if (!t || !app || !layer)
        return 0;
    return mark_layer(t, app, layer) ? 1 : 0;
}

int apt_table_mark_used_design(ApertureTable* t, AppState* app)
{
    if (!t || !app)
        return 0;
    mark_design(t, app);
    return 0;
}

void apt_remap_references(AppState* app, const std::int32_t* map)
{
    if (!app || !map)
        return;
    ApertureTable* t = app->apertures;
    if (app->panel)
        remap_items(t, map, pnl_items(app->panel));
    remap_items(t, map, dsn_item_list(app));
    if (app->panel)
        remap_pads(t, map, pnl_pads(app->panel));
    remap_pads(t, map, dsn_pad_list(app));
    for (NetRec* net = net_first(app); net; net = net_next(net)) {
        remap_items(t, map, net_items(net));
        remap_pads(t, map, net_pads(net));
    }
    ListHead* comps = dsn_component_list(app);
    for (auto* c = static_cast<Component*>(comps ? comps->first : nullptr); c; c = c->next)
        remap_component(t, map, c);
    for_each_footprint(app, [&](FootprintDef* f) { remap_footprint(t, map, f); });
    for_each_symbol(app, [&](SymbolDoc* s) {
        remap_items(t, map, symb_items(s));
        remap_pads(t, map, symb_pads(s));
    });
    remap_padstacks(t, map, app->padstack_tables[0]);
}

int apt_table_compress(ApertureTable* t, AppState* app)
{
    if (!t || !app)
        return 0;
    // The flags are recomputed before the test: stale flags would let a
    // reference to a shapeless index through, and compress would drop it.
    // Incomplete marks (a walk without memory) would delete apertures in use.
    g_mark_polygons = true;
    const bool marked = mark_design(t, app);
    g_mark_polygons = false;
    if (!marked)
        return 0;
    if (apt_table_first_used_undefined(t) != -1) {
        show_refusal();
        return 2;
    }
    apt_table_remove_unused(t);
    std::uint32_t bytes = std::uint32_t(sizeof(std::int32_t)) * std::uint32_t(t->capacity);
    auto* map = static_cast<std::int32_t*>(mem_alloc(bytes));
    if (!map)
        return 0;
    bool gap = false;
    int next = 0;
    for (int i = 0; i <= t->highest; ++i) {
        Aperture* a = t->entries[i].aperture;
        if (apt_table_is_undefined(a)) {
            map[i] = -1;
            gap = true;
            continue;
        }
        // The object moves; entry i is left with the Undefined one.
        if (i > next) {
            t->entries[i].aperture = apt_table_undefined();
            t->ops->set(t, next, &a);
        }
        map[i] = next++;
    }
    for (int i = t->highest + 1; i < t->capacity; ++i)
        map[i] = -1;
    int current = apt_current_dcode(app);
    int moved_current = apt_table_valid_index(t, current) ? map[current] : -1;
    if (gap)
        apt_remap_references(app, map);
    if (moved_current != -1)
        apt_set_current(app, moved_current);
    mem_free(map, bytes);
    ui_toolbar_fill_dcodes(app);
    app_mark_modified(app);
    t->highest = next - 1;
    if (!gap)
        return 0;
    apt_table_clear_used(t);
    for (int i = 0; i <= t->highest; ++i)
        apt_table_mark_used(t, i);
    return 1;
}

int apt_compress_design(AppState* app)
{
    if (!app || !app->apertures)
        return 0;
    return apt_table_compress(app->apertures, app);
}
