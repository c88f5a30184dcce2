// Removing a layer: its data in the design, the panel, the footprints and
// the Part editor's footprint in a fixed order of phases, then (without the
// keep flag) the layer itself with every reference to it; the Symbol editor's
// variant moves symbol data to a layer of its scope. Never undoable: the
// journal is suspended and cleared.
#include <initializer_list>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "design/design.h"
#include "design/footprint.h"
#include "display/display.h"
#include "display/symbols/symbols.h"
#include "edit/edit.h"
#include "fabrules/fabrules.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "poly/poly.h"

namespace {

// lr_remove finds the layer by number, after handing the Symbol editor's case to
// lr_symbol_variant. It then runs the design, panel and footprint phases and, unless keep is set,
// lr_drop_layer. The phases find their data through the layer record, by comparing pointers or
// walking its own index, so the record has to exist until they are done. The journal is suspended
// before the work and restored after it, with no return in between. The quiet flag only suppresses
// the flash messages.
constexpr int kLrErrorLists = 12;

// Deletes the items of a list that lie on the layer.
void lr_items_on_layer(AppState* app, ListHead* items, LayerRec* layer)
{
    for (Item* it = itm_first(items); it;) {
        // Taken before the delete, since the item may be gone after it; the other deleting walks
        // here do the same.
        Item* next = itm_next(it);
        if (it->layer == layer)
            itm_delete(app, items, it, 1);
        it = next;
    }
}

void lr_pads_on_layer(AppState* app, ListHead* pads, LayerRec* layer)
{
    if (pads)
        pad_delete_on_layer(app, pads, layer);
}

bool lr_any_pad(LayerRec* layer) { return layer->pad_refs && layer->pad_refs->first; }

// An index node can be without an item, so the first node alone proves nothing; the walk looks for
// one that has an item.
bool lr_any_item(LayerRec* layer)
{
    for (LayerIndexNode* n = itm_index_first(layer->item_index); n; n = itm_index_next(n))
        if (itm_index_item(n))
            return true;
    return false;
}

void lr_flash(AppState* app, bool quiet, const char* format, LayerRec* layer)
{
    if (!quiet)
        ui_flash(app, format, layer->number + 1);
}

void lr_flash_close(AppState* app, bool quiet)
{
    if (!quiet)
        ui_flash_close(app);
}

// Vias whose padstack has no D-code entry left go.
void lr_bare_vias(AppState* app, ListHead* vias)
{
    for (auto* v = vias ? static_cast<Via*>(vias->first) : nullptr; v;) {
        Via* next = v->next;
        if (!v->padstack || !v->padstack->layers_first)
            via_delete(app, vias, v);
        v = next;
    }
}

// Pads and graphics are reached through the layer's own references, so the nets need not be
// searched for them, while the component lists are walked in full. Padstack entries are stripped
// before the vias are tested, because stripping is what can leave a via bare.
void lr_phase_design(AppState* app, LayerRec* layer, bool quiet)
{
    drc_markers_clear_layer(app, layer);
    if (lr_any_pad(layer)) {
        lr_flash(app, quiet, "Layer %d: Removing Pads...", layer);
        pad_delete_on_layer_all(app, layer);
        lr_flash_close(app, quiet);
    }
    if (lr_any_item(layer)) {
        lr_flash(app, quiet, "Layer %d: Removing Graphics...", layer);
        for (LayerIndexNode* n = itm_index_first(layer->item_index); n;) {
            LayerIndexNode* next = itm_index_next(n);
            if (Item* it = itm_index_item(n)) {
                // itm_delete is given the list that holds the item: the net's list if the index
                // node has an owner, the design's own list if not.
                auto* net = static_cast<NetRec*>(itm_index_node_owner(n));
                itm_delete(app, net ? net_items(net) : dsn_item_list(app), it, 1);
            }
            n = next;
        }
        lr_flash_close(app, quiet);
    }
    PadstackTable* table = app->padstack_tables[0];
    bool any_entry = false;
    // -1 means that the padstack has no D-code on this layer. One hit is enough to start the pass
    // over the whole table; a null table leaves any_entry false, so the block below can use table
    // untested.
    for (Padstack* p = table ? table->first : nullptr; p && !any_entry; p = p->next)
        any_entry = pst_dcode_of_layer(p, layer) != -1;
    if (any_entry) {
        lr_flash(app, quiet, "Layer %d: Removing Padstack data...", layer);
        for (Padstack* p = table->first; p; p = p->next)
            pst_remove_layer(p, layer);
        lr_bare_vias(app, dsn_via_list(app));
        for (NetRec* net = net_first(app); net; net = net_next(net))
            lr_bare_vias(app, net_vias(net));
        lr_flash_close(app, quiet);
    }
    for (Component* c = cmp_first(app); c; c = cmp_next(c))
        for (ListHead* items : {cmp_graphics(c), cmp_refdes_items(c), cmp_device_items(c)})
            lr_items_on_layer(app, items, layer);
    // Matched by layer number and not by pointer, so this belongs before the layer is deleted.
    for (int i = 0; i < kLrErrorLists; ++i)
        err_clear_list_layer(app, i, layer->number);
}

// The NC data entries of the layer in a per-layer NC data list.
void lr_nc_data(AppState* app, ListHead* data, LayerRec* layer)
{
    // Looks the entry up anew after each removal, which clears several entries for one layer. A
    // failed removal leaves the loop, since the same entry could be found again without end.
    for (NcSymbolNcEntry* e = data ? nc_symdef_layer_entry(data, layer) : nullptr; e;
         e = nc_symdef_layer_entry(data, layer))
        if (!nc_sym_entry_remove(app, data, &e))
            break;
}

void lr_phase_panel(AppState* app, LayerRec* layer, bool quiet)
{
    ListHead* placed = sym_inst_list_of_panel(app);
    // Placed symbols are reached apart from the panel record, so their NC data is handled even
    // when app->panel is null.
    for (auto* i = placed ? static_cast<SymInst*>(placed->first) : nullptr; i; i = i->next)
        lr_nc_data(app, sym_inst_nc_data(i), layer);
    if (!app->panel)
        return;
    ListHead* items = pnl_items(app->panel);
    if (items && items->first) {
        lr_flash(app, quiet, "Layer %d: Removing Panel Graphics...", layer);
        lr_items_on_layer(app, items, layer);
        lr_flash_close(app, quiet);
    }
    ListHead* pads = pnl_pads(app->panel);
    if (pads && pads->first) {
        lr_flash(app, quiet, "Layer %d: Removing Panel Pads...", layer);
        lr_pads_on_layer(app, pads, layer);
        lr_flash_close(app, quiet);
    }
}

void lr_clean_footprint(AppState* app, FootprintDef* f, LayerRec* layer)
{
    for (ListHead* items : {f->graphics, f->refdes_items, f->device_items})
        lr_items_on_layer(app, items, layer);
    lr_pads_on_layer(app, f->pads, layer);
    lr_nc_data(app, f->nc_data, layer);
}

void lr_phase_footprints(AppState* app, LayerRec* layer, bool quiet)
{
    LibList* lists[2] = {dsn_footprint_list(app, 0), dsn_footprint_list(app, 1)};
    const bool any = (lists[0] && lists[0]->first) || (lists[1] && lists[1]->first);
    if (any) {
        lr_flash(app, quiet, "Layer %d: Removing FootPrint and part data...", layer);
        for (int i = 0; i < 2; ++i) {
            // Both indexes may return the same list, which is then cleaned only once.
            if (!lists[i] || (i == 1 && lists[1] == lists[0]))
                continue;
            for (FootprintDef* f = lists[i]->first; f; f = f->next)
                lr_clean_footprint(app, f, layer);
        }
        lr_flash_close(app, quiet);
    }
    // The Part editor's footprint is cleaned by itself, even when both library lists are empty.
    if (FootprintDef* doc = dsn_part_footprint(app))
        lr_clean_footprint(app, doc, layer);
}

// The references to the layer, then the layer itself.
void lr_drop_layer(AppState* app, ListHead* list, LayerRec* layer)
{
    // A partner equal to the layer itself means no layer map, which is what ld_remove_ticked tests
    // for.
    for (LayerRec* l = lyr_first(list); l; l = lyr_next(l))
        if (l->partner == layer)
            l->partner = l;
    // Cleared here and refilled below with the first layer that is left; top_layer stays null.
    if (app->attr->layer == layer)
        app->attr->layer = nullptr;
    if (app->settings->top_layer == layer)
        app->settings->top_layer = nullptr;
    LayerSetList* sets = dsn_layer_sets(app);
    for (LayerSet* s = sets ? sets->first : nullptr; s; s = s->next) {
        if (lyr_set_remove_layer(s, layer))
            lyr_set_renumber_members(s);
        if (s->drill == layer)
            s->drill = nullptr;
    }
    if (sets && sets->thru_drill == layer)
        sets->thru_drill = nullptr;
    drc_passes_drop_layer(app, layer);
    CompositeList* composites = comp_list(app);
    // Asks again after each removal until a negative number says that no composite holds the
    // layer. The lookup uses layer->number, so it has to precede lyr_delete.
    for (int n = comp_number_of_layer(composites, layer->number); n >= 0; n = comp_number_of_layer(composites, layer->number))
        if (!comp_remove_layer(composites, n, layer))
            break;
    lyr_delete(app, list, layer);
    // The list is not left empty: removing the last layer creates a new one numbered 0, makes it
    // current and deletes all components.
    if (!lyr_first(list)) {
        LayerRec* zero = lyr_new_last(list);
        lyr_put_number(zero, 0);
        app->attr->layer = zero;
        cmp_list_delete_all(app, dsn_component_list(app), 0);
    }
    if (!app->attr->layer)
        app->attr->layer = lyr_first(list);
    // Every item in these two libraries is put on the first layer, whatever it was on before. This
    // comes after the delete and the refill, so the first layer exists and is not the removed one.
    for (int i = 0; i < 2; ++i) {
        LibList* caps = cap_library(app, i);
        for (CapRec* cap = caps ? cap_first(caps) : nullptr; cap; cap = cap->next)
            for (Item* it = itm_first(cap->geometry); it; it = itm_next(it))
                it->layer = lyr_first(list);
    }
}

// ---- Symbol editor --------------------------------------------------------------------

LayerRec* lr_symbol_replacement(ListHead* list, LayerRec* removed, int scope)
{
    // The scope picks where the data moves: 1 takes the next layer, or the previous one if there
    // is no next; 2 the first other layer of type 0, 1, 2, 3 or 14; 3 the first other layer of the
    // same type. Null makes the caller delete the data: a scope 3 item on the only layer of type 7
    // goes.
    switch (scope) {
    case 1:
        return removed->next ? removed->next : removed->prev;
    case 2:
        for (LayerRec* l = lyr_first(list); l; l = lyr_next(l))
            if (l != removed && (l->type == 0 || l->type == 3 || l->type == 2 || l->type == 14 || l->type == 1))
                return l;
        return nullptr;
    case 3:
        for (LayerRec* l = lyr_first(list); l; l = lyr_next(l))
            if (l != removed && l->type == removed->type)
                return l;
        return nullptr;
    default:
        return nullptr;
    }
}

void lr_symbol_lists(AppState* app, ListHead* list, ListHead* items, ListHead* pads, LayerRec* layer)
{
    for (Item* it = itm_first(items); it;) {
        Item* next = itm_next(it);
        if (it->layer == layer) {
            if (LayerRec* to = lr_symbol_replacement(list, layer, it->scope))
                it->layer = to;
            else
                itm_delete(app, items, it, 0);
        }
        it = next;
    }
    for (PadNode* p = pad_first(pads); p;) {
        PadNode* next = pad_next(p);
        if (p->layer == layer) {
            if (LayerRec* to = lr_symbol_replacement(list, layer, p->scope))
                p->layer = to;
            else
                pad_delete(app, pads, p, 0);
        }
        p = next;
    }
}

int lr_symbol_variant(AppState* app, int number, int keep)
{
    ListHead* list = app->current_list;
    LayerRec* layer = lyr_find(list, number);
    if (!layer) {
        ui_cursor_arrow();
        return 0;
    }
    undo_suspend_and_clear(app);
    ui_cursor_wait();
    // The layer is still in the list here, and lr_symbol_replacement needs its neighbours and
    // type. With keep set the data moves all the same and only the layer stays.
    for (int i = 0; i < 2; ++i) {
        SymbolListHead* symbols = app_symbol_list(app, i);
        for (auto* s = symbols ? static_cast<SymbolDef*>(symbols->first) : nullptr; s; s = s->next)
            lr_symbol_lists(app, list, &s->items, &s->pads, layer);
    }
    lr_symbol_lists(app, list, sym_doc_items(app), sym_doc_pads(app), layer);
    if (!keep) {
        if (app->attr_ex && app->attr_ex->layer == layer)
            app->attr_ex->layer = nullptr;
        if (app->attr->layer == layer)
            app->attr->layer = nullptr;
        lyr_delete(app, list, layer);
        if (!lyr_first(list))
            lyr_put_number(lyr_new_last(list), 0);
        // the Symbol editor draws on its layer-type attributes' layer
        if (!lyr_current_id(app))
            drawattr_set_layer(app, lyr_first(list));
        if (!app->attr->layer)
            app->attr->layer = lyr_first(list);
    }
    app_mark_modified(app);
    ui_cursor_arrow();
    undo_pop_recording();
    return 1;
}

int lr_remove(AppState* app, int number, int keep, bool quiet)
{
    // quiet is not passed on, since the variant shows no flash messages.
    if (app->current_editor == kEditorSymbol)
        return lr_symbol_variant(app, number, keep);
    ListHead* list = app->current_list;
    LayerRec* layer = lyr_find(list, number);
    if (!layer) {
        ui_cursor_arrow();
        return 0;
    }
    // Paired with undo_pop_recording at the end. A return added in between would skip that call,
    // which is why the unknown number is turned away first.
    undo_suspend_and_clear(app);
    ui_cursor_wait();
    lr_phase_design(app, layer, quiet);
    lr_phase_panel(app, layer, quiet);
    lr_phase_footprints(app, layer, quiet);
    // With keep the emptied layer stays in the list, and its sets, composites and partner links
    // are left as they are.
    if (!keep)
        lr_drop_layer(app, list, layer);
    app_mark_modified(app);
    ui_cursor_arrow();
    undo_pop_recording();
    return 1;
}

}  // namespace

// Returns 1 when the layer was found and handled, 0 when no layer has this number.
int edit_layer_remove(AppState* app, int number, int keep) { return lr_remove(app, number, keep, false); }

int edit_layer_remove_quiet(AppState* app, int number, int keep) { return lr_remove(app, number, keep, true); }
