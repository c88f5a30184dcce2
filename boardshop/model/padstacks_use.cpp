// Padstacks in the design: which are in use, naming from D-codes, editing by
// number, find-or-add into the design's table, blind and buried spans and the
// drill layers (Padstack, PadstackTable).
#include "aperture/aperture.h"
#include "checks/checks.h"
#include "frame/frame.h"
#include "model/records.h"
#include "nc/nc.h"
#include "tools/tools.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kNcLayerType = 21;
constexpr int kSetMcm = 0;
constexpr int kSetBlindBuried = 1;

// Null when there is no app. The callers here test the result before they use the table or hand it
// to a function that copes with null.
PadstackTable* design_table(AppState* app) { return app ? app->padstack_tables[0] : nullptr; }

void mark_vias(ListHead* vias)
{
    for (auto* v = vias ? static_cast<Via*>(vias->first) : nullptr; v; v = v->next)
        pst_set_used(v->padstack, 1);
}

// The D-code text of an entry, cut so that it fits the name field.
bool name_from(AppState* app, Padstack* p, int dcode)
{
    if (dcode < 0)
        return false;
    // Negative indexes are rejected before this lookup, and an empty text counts as no name, so a
    // failed try leaves the padstack's name as it was.
    const char* text = apt_dcode_text(app, dcode, 16);
    if (!text || !text[0])
        return false;
    pst_set_name(p, text);
    return true;
}

// A record that can take a new padstack.
Padstack* first_free(AppState* app) { return pst_find_blank_unused(design_table(app)); }

}  // namespace

// Every via of the design and every padstack pin of its components.
int pst_mark_used_all(AppState* app)
{
    // Rebuilds the marks from nothing: all flags are cleared first, so a padstack whose last via
    // has gone ends at 0 although it was 1 before.
    PadstackTable* table = design_table(app);
    if (!table)
        return 0;
    for (Padstack* p = table->first; p; p = p->next)
        p->in_use = 0;
    // Vias hang both on the design's own list and on each net's list, so both are walked; leaving
    // one out would make padstacks in use look free.
    mark_vias(dsn_via_list(app));
    for (NetRec* n = net_first(app); n; n = net_next(n))
        mark_vias(net_vias(n));
    for (Component* c = cmp_first(app); c; c = cmp_next(c)) {
        ListHead* pins = cmp_pins(c);
        for (auto* pin = pins ? static_cast<CompPin*>(pins->first) : nullptr; pin; pin = pin->next)
            if (pin->padstack)
                pin->padstack->in_use = 1;
    }
    return 1;
}

int pst_remove_unused(AppState* app)
{
    PadstackTable* table = design_table(app);
    if (!table)
        return 0;
    // The marks may be stale, and the loop below clears whatever has in_use 0, so they must be
    // rebuilt first.
    pst_mark_used_all(app);
    bool changed = false;
    for (Padstack* p = table->first; p; p = p->next) {
        // A record without layer entries is blank already. Skipping it keeps the design from being
        // marked modified when nothing was removed.
        if (p->in_use || !p->layers_first)
            continue;
        // The record is emptied, not unlinked here: the loop still reads p->next afterwards, so
        // pst_clear must leave that link intact.
        pst_clear(p);
        changed = true;
    }
    if (changed)
        app_mark_modified(app);
    return 1;
}

// Named after the D-code on the first Top layer, else on each layer in list
// order until one gives a name.
int pst_name_from_dcode(AppState* app, Padstack* p)
{
    if (!app || !p)
        return 0;
    // The old name goes first, so when no layer gives a D-code text the padstack ends unnamed and
    // the result is 0.
    p->name[0] = 0;
    if (name_from(app, p, pst_dcode_of_layer(p, lyr_first_top(app->current_list))))
        return 1;
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        if (name_from(app, p, pst_dcode_of_layer(p, l)))
            return 1;
    return 0;
}

int pst_set_layer_dcode_nth(AppState* app, int index, int layer_number, int dcode)
{
    Padstack* p = pst_nth(design_table(app), index);
    if (!p)
        return 0;
    app_mark_modified(app);
    LayerRec* layer = lyr_find(app->current_list, layer_number);
    if (!layer)
        return 0;
    pst_set_layer_dcode(p, layer, dcode);
    // A padstack that already has a name keeps it, even when its D-codes change.
    if (!p->name[0])
        pst_name_from_dcode(app, p);
    return 1;
}

int pst_set_layer_dcode_code(AppState* app, int index, int layer_number, int dcode_number)
{
    // Takes the D-code's number, turns it into an aperture table index and checks that index
    // before anything is changed. The _nth form expects the index itself.
    int dcode = apt_index_of_dcode(dcode_number);
    if (!app || !apt_table_valid_index(app->apertures, dcode))
        return 0;
    return pst_set_layer_dcode_nth(app, index, layer_number, dcode);
}

// ---- find-or-add ------------------------------------------------------------------

Padstack* pst_find_or_add_from_via(AppState* app, Via* via)
{
    PadstackTable* table = design_table(app);
    if (!table || !via)
        return nullptr;
    // The search runs on a scratch padstack, so the table is touched only when no equal entry
    // exists. Null comes back when there is also no free record.
    Padstack temp;
    pst_init(&temp);
    cln_padstack_from_via(app, via->padstack, &temp);
    Padstack* found = pst_find_equal(table, &temp);
    if (!found) {
        found = first_free(app);
        if (found) {
            pst_copy(found, &temp);
            pst_name_from_dcode(app, found);
        }
    }
    // Reached on both paths. The table entry outlives temp, so pst_copy must give it layer data of
    // its own.
    pst_release(&temp);
    return found;
}

Padstack* pst_find_or_add_without_layer(AppState* app, Padstack* p, LayerRec* layer)
{
    PadstackTable* table = design_table(app);
    if (!table || !p)
        return nullptr;
    Padstack temp;
    pst_init(&temp);
    // The layer is taken out of a copy; p itself may be shared by other vias and pins and stays
    // unchanged.
    pst_copy(&temp, p);
    pst_remove_layer(&temp, layer);
    Padstack* found = pst_find_layers_equal(table, &temp);
    if (found) {
        // Marked at once, whether found or new, so that the entry does not count as unused before
        // the next full marking.
        found->in_use = 1;
        if (!found->name[0])
            pst_name_from_dcode(app, found);
    } else {
        found = first_free(app);
        if (found) {
            pst_copy(found, &temp);
            found->in_use = 1;
            pst_name_from_dcode(app, found);
        }
    }
    pst_release(&temp);
    return found;
}

// ---- blind and buried spans, drill layers -----------------------------------------

LayerRec* pst_through_drill_layer(AppState* app)
{
    LayerSetList* sets = dsn_layer_sets(app);
    // A through drill layer set in the layer sets wins over the search among the NC layers, where
    // -1 means none was found.
    if (sets && sets->thru_drill)
        return sets->thru_drill;
    int number = nc_drill_layer_find(app, 2);
    return number == -1 || !app ? nullptr : lyr_find_existing(app->current_list, number);
}

LayerRec* pst_span_drill_layer(AppState* app, LayerRec* layer)
{
    if (!layer)
        return nullptr;
    LayerSet* set = lyr_set_find_by_type_and_layer(dsn_layer_sets(app), kSetBlindBuried, lyr_number(layer));
    LayerRec* drill = lyr_set_drill(set);
    // A set whose drill layer is the through drill layer has no drill of its own, so it gives null
    // like a layer without a drill.
    return drill && drill != pst_through_drill_layer(app) ? drill : nullptr;
}

int pst_drill_layer_scan(AppState* app, int* blind, int* mcm, int* nc, LayerRec** drill_layer, LayerSet** mcm_set)
{
    if (!app)
        return 0;
    // Every layer starts marked 1, then the drill layer of each blind or buried set met below is
    // put back to 0.
    lyr_mark_all(app->current_list, 1);
    *blind = *mcm = *nc = 0;
    *drill_layer = nullptr;
    *mcm_set = nullptr;
    LayerSetList* sets = dsn_layer_sets(app);
    for (LayerSet* s = lyr_set_first_nonempty(sets); s; s = lyr_set_next_nonempty(s)) {
        int type = lyr_set_type(s);
        if (type == kSetMcm) {
            *mcm_set = s;
            *mcm = 1;
            // An MCM set ends the scan: nc stays 0 and drill_layer null, and blind tells only of
            // the sets that came before this one.
            return 1;
        }
        if (type == kSetBlindBuried) {
            lyr_put_marked(lyr_set_drill(s), 0);
            *blind = 1;
        }
    }
    if (sets && sets->thru_drill) {
        *drill_layer = sets->thru_drill;
        *nc = 1;
        return 1;
    }
    // Last resort: the first NC layer in list order that has drills. When there is none the result
    // is still 1, so callers must read nc or drill_layer.
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        if (lyr_type(l) == kNcLayerType && nc_layer_has_drills(app, l)) {
            *drill_layer = l;
            *nc = 1;
            break;
        }
    }
    return 1;
}
