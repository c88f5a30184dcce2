// Used flags recomputed from the design, compress (unreferenced apertures
// deleted, the rest moved down to the lowest indices) and the rewrite of
// every stored aperture index through the compress map.
#include "aperture/table/apt_table.h"

#include "checks/checks.h"
#include "frame/frame.h"
#include "model/records.h"
#include "poly/poly.h"

namespace {

constexpr int kKindPolygon = 32;
constexpr int kDrawnKinds = 1 | 2 | 4 | 8 | 16;  // line, rectangle, circle, arc, text
constexpr int kPolyPatternFill = 1;

void mark(ApertureTable* t, int index)
{
    if (index >= 0)
        apt_table_mark_used(t, index);
}

void mark_layer_items(ApertureTable* t, AppState* app, ListHead* items, LayerRec* layer)
{
    for (Item* i = itm_find_on_layer(items, layer); i; i = itm_next_on_layer(i, layer)) {
        if (itm_kind(i) == kKindPolygon) {
            // A polygon marks what fills it, not itself.
            if (i->u.poly.subtype == kPolyPatternFill)
                for (Item* s = itm_first(i->u.poly.fill_lines); s; s = itm_next(s))
                    mark(t, s->aperture);
            apt_mark_used_pads(t, app, i->u.poly.fill_pads);
        } else if ((itm_kind(i) & kDrawnKinds) && i->width < 0) {
            mark(t, i->aperture);
        }
    }
}

void mark_layer_pads(ApertureTable* t, ListHead* pads, LayerRec* layer)
{
    for (PadNode* p = pad_first_on_layer(pads, layer); p; p = pad_next_on_layer(p, layer))
        mark(t, p->dcode);
}

int remapped(ApertureTable* t, const std::int32_t* map, int v)
{
    return apt_table_valid_index(t, v) ? map[v] : v;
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
    mark_layer_pads(t, dsn_pad_list(app), layer);
    mark_layer_items(t, app, dsn_item_list(app), layer);
    for (NetRec* net = net_first(app); net; net = net_next(net)) {
        mark_layer_pads(t, net_pads(net), layer);
        mark_layer_items(t, app, net_items(net), layer);
    }
    return 1;
}

int apt_table_mark_used_design(ApertureTable* t, AppState* app)
{
    if (!t || !app)
        return 0;
    apt_table_clear_used(t);
    ListHead* layers = app->current_list;
    for (auto* l = static_cast<LayerRec*>(layers ? layers->first : nullptr); l; l = l->next)
        apt_mark_used_layer(t, app, l);
    PadstackTable* stacks = app->padstack_tables[0];
    for (Padstack* p = stacks ? stacks->first : nullptr; p; p = p->next)
        for (PadstackLayerEntry* e = p->layers_first; e; e = e->next)
            mark(t, e->dcode);
    return 0;
}

void apt_remap_references(AppState* app, const std::int32_t* map)
{
    if (!app || !map)
        return;
    ApertureTable* t = app->apertures;
    if (app->panel) {
        remap_items(t, map, pnl_items(app->panel));
    }
    remap_items(t, map, dsn_item_list(app));
    if (app->panel)
        remap_pads(t, map, pnl_pads(app->panel));
    remap_pads(t, map, dsn_pad_list(app));
    for (NetRec* net = net_first(app); net; net = net_next(net)) {
        remap_items(t, map, net_items(net));
        remap_pads(t, map, net_pads(net));
    }
    remap_padstacks(t, map, app->padstack_tables[0]);
}

int apt_table_compress(ApertureTable* t, AppState* app)
{
    if (!t || !app)
        return 0;
    // The flags are recomputed before the test: stale flags would let a
    // reference to a shapeless index through, and compress would drop it.
    apt_table_mark_used_design(t, app);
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
