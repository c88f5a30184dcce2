// The DRC's rule sets: the ordered pass list on DrcState, the layer
// selectors of a pass with their ordered chains and their resolution to
// layers, the default pass and histogram bins, and the check kinds' names.
#include "checks/checks.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

#include <cstdio>
#include <cstring>

namespace {

// One row per check kind. two_objects tells whether a violation of the kind involves a pair of
// objects, such as pad to pad, or a single one, such as a track that is too thin.
struct DrcKindName {
    std::uint32_t kind;
    const char* short_name;
    const char* long_name;
    bool two_objects;
};

// The top and bottom mask kinds share their texts, so a name can't be mapped back to one kind.
const DrcKindName kDrcKindNames[] = {
    {DRCF_PADPAD, "Pad-Pad Clr", "Pad To Pad", true},
    {DRCF_TRKPAD, "Trk-Pad Clr", "Track To Pad", true},
    {DRCF_TRKTRK, "Trk-Trk Clr", "Track To Track", true},
    {DRCF_OUTLINE, "Outline Clr", "DRCF_OUTLINE Clr.", true},
    {DRCF_MINTRK, "Min Trk", "Min Track Size", false},
    {DRCF_MINPAD, "Min Pad", "Min Pad Size", false},
    {DRCF_REDUNPAD, "Rednd Pad", "Redundant Pads", false},
    {DRCF_PADMASK_TOP, "AnRg Pad-Msk", "Pad to Mask Clr", true},
    {DRCF_PADMASK_BOT, "AnRg Pad-Msk", "Pad to Mask Clr", true},
    {DRCF_DRILLMASK, "AnRg Drl-Msk", "Mask to Drill Clr", true},
    {DRCF_DRILLPAD, "AnRg Drl-Pad", "Drill to Pad Clr", true},
    {DRCF_DRILLWOPAD, "Drill w/o Pad", "Drills w/o Pads", false},
    {DRCF_PADWODRILL, "Pad w/o Drll", "Pads w/o Drill", false},
    {DRCF_PLDRILLCOP, "Pld-Cop Clr", "Plated Drills to Copper Clr", true},
    {DRCF_UPLDRILLCOP, "Upl-Cop Clr", "Unplated Drills to Copper Clr", true},
};

// A linear search for an exact match. A value with several DRCF bits combined equals no row and
// gives null, which the callers turn into an empty text or 0.
const DrcKindName* drc_kind_entry(std::uint32_t kind)
{
    for (const auto& k : kDrcKindNames)
        if (k.kind == kind)
            return &k;
    return nullptr;
}

// Layer types the default pass tests: Top, Internal, Neg Plane, Bottom,
// Graphic and Pos Plane.
bool drc_default_layer_type(int type)
{
    return type == 0 || type == 1 || type == 2 || type == 3 || type == 4 || type == 14;
}

// The six embedded selectors of a pass, in the order the commands list them.
DrcLayerSel* drc_embedded_sel(DrcPass* p, int i)
{
    DrcLayerSel* const all[6] = {&p->drill2mask_drill_lyr, &p->drill2mask_mask_lyr, &p->drill2pad_drill_lyr,
                                 &p->drill2pad_pad_lyr,    &p->spchk_drill_lyr,     &p->spchk_copper_lyr};
    return all[i];
}

// Puts a selector into its empty state. The type has to be -1 because 0 is a real layer type;
// drc_resolve_layers skips a selector that has no layer and a negative type.
void drc_sel_reset(DrcLayerSel* sel)
{
    sel->next = nullptr;
    sel->layer = nullptr;
    sel->type = -1;
    sel->nc_subtype = 0;
}

bool drc_chain_holds(DrcPass* pass, const DrcLayerSel* sel)
{
    return drc_pass_find_same_sel(pass, sel) != nullptr;
}

void drc_sel_free(DrcLayerSel* sel)
{
    mem_free(sel, sizeof(DrcLayerSel));
}

// Takes the selector out of the chain without freeing it, and moves last back when the tail goes.
// If the selector isn't in the chain, nothing changes.
void drc_sel_unlink(DrcSelChain* chain, DrcLayerSel* sel)
{
    DrcLayerSel* prev = nullptr;
    for (DrcLayerSel* s = chain->first; s; prev = s, s = s->next) {
        if (s != sel)
            continue;
        (prev ? prev->next : chain->first) = s->next;
        if (chain->last == s)
            chain->last = prev;
        s->next = nullptr;
        return;
    }
}

// A null after means the front of the chain. last is updated when the new entry ends up at the
// tail, which also covers an empty chain, so appending is a call with chain->last.
void drc_sel_insert_after(DrcSelChain* chain, DrcLayerSel* after, DrcLayerSel* sel)
{
    if (!after) {
        sel->next = chain->first;
        chain->first = sel;
    } else {
        sel->next = after->next;
        after->next = sel;
    }
    if (!sel->next)
        chain->last = sel;
}

// The selector of a specific layer: its number.
int drc_sel_number(const DrcLayerSel* s)
{
    return s->layer ? lyr_number(s->layer) : -1;
}

// A new specific-layer selector inserted in number order.
void drc_chain_add_layer(DrcSelChain* chain, LayerRec* layer)
{
    DrcLayerSel* sel = drc_layer_sel_new();
    if (!sel)
        return;
    drc_layer_sel_set_layer(sel, layer);
    drc_sel_chain_insert(chain, sel);
}

} // namespace

// ---- check kinds -----------------------------------------------------------------

const char* drc_check_short_name(std::uint32_t kind)
{
    // Kind 0 stands for no particular check and is handled before the table. drc_check_report_name
    // has no such case and returns an empty text for 0.
    if (kind == 0)
        return "All DRC Types";
    const DrcKindName* k = drc_kind_entry(kind);
    return k ? k->short_name : "";
}

const char* drc_check_report_name(std::uint32_t kind)
{
    const DrcKindName* k = drc_kind_entry(kind);
    return k ? k->long_name : "";
}

int drc_kind_has_two_objects(std::uint32_t kind)
{
    const DrcKindName* k = drc_kind_entry(kind);
    return k && k->two_objects ? 1 : 0;
}

// ---- layer selectors -------------------------------------------------------------

DrcLayerSel* drc_layer_sel_new()
{
    // The new selector is in the empty state and belongs to the caller until it is put into a
    // chain. Null when the allocation fails.
    auto* sel = static_cast<DrcLayerSel*>(mem_alloc(sizeof(DrcLayerSel)));
    if (sel)
        drc_sel_reset(sel);
    return sel;
}

// Writes the three selecting fields and leaves next alone, so a selector already in a chain can be
// changed in place. It isn't moved to a new sort position.
void drc_layer_sel_set(DrcLayerSel* sel, LayerRec* layer, int type, int subtype)
{
    if (!sel)
        return;
    sel->layer = layer;
    sel->type = type;
    sel->nc_subtype = subtype;
}

// A specific layer is stored with type -1 and subtype 0. Since equality compares these fields too,
// a selector with the same layer but another type counts as different.
void drc_layer_sel_set_layer(DrcLayerSel* sel, LayerRec* layer)
{
    drc_layer_sel_set(sel, layer, -1, 0);
}

void drc_layer_sel_set_type(DrcLayerSel* sel, int type, int subtype)
{
    drc_layer_sel_set(sel, nullptr, type, subtype);
}

// Layers are compared by pointer and next is ignored. Two null selectors are not equal.
int drc_layer_sel_equal(const DrcLayerSel* a, const DrcLayerSel* b)
{
    return a && b && a->layer == b->layer && a->type == b->type && a->nc_subtype == b->nc_subtype ? 1 : 0;
}

// Builds a search key on the stack; its next field plays no part in the comparison. Pass a null
// layer to look for a type selector.
DrcLayerSel* drc_pass_find_layer_sel(DrcPass* pass, LayerRec* layer, int type, int subtype)
{
    const DrcLayerSel want{nullptr, layer, type, subtype};
    return drc_pass_find_same_sel(pass, &want);
}

DrcLayerSel* drc_pass_find_same_sel(DrcPass* pass, const DrcLayerSel* sel)
{
    if (!pass || !sel)
        return nullptr;
    for (DrcLayerSel* s = pass->layers.first; s; s = s->next)
        if (drc_layer_sel_equal(s, sel))
            return s;
    return nullptr;
}

// Inserts by layer number and takes the selector over on success. With a null chain nothing
// happens and the caller still owns the selector. Inserting layer 2 into 1, 3 passes 1, stops at 3
// and gives 1, 2, 3. A number that is already there goes directly before its equal, which keeps
// duplicates side by side for drc_resolve_layers.
void drc_sel_chain_insert(DrcSelChain* chain, DrcLayerSel* sel)
{
    if (!chain || !sel)
        return;
    sel->next = nullptr;
    if (!chain->first) {
        chain->first = chain->last = sel;
        return;
    }
    if (sel->layer) {
        const int n = lyr_number(sel->layer);
        // Shortcut for layers that arrive in rising order: the selector is appended without
        // walking the chain. It applies only when the tail is itself a specific layer.
        if (chain->last->layer && drc_sel_number(chain->last) < n) {
            drc_sel_insert_after(chain, chain->last, sel);
            return;
        }
        DrcLayerSel* after = nullptr;
        for (DrcLayerSel* s = chain->first; s; s = s->next) {
            if (!s->layer) {
                after = s; // right after the first entry without a layer
                break;
            }
            if (drc_sel_number(s) >= n)
                break;
            after = s;
        }
        drc_sel_insert_after(chain, after, sel);
        return;
    }
    // a type or group: after the leading specific layers (at the front when
    // there are none), then past the selectors that sort before it
    DrcLayerSel* after = nullptr;
    DrcLayerSel* s = chain->first;
    for (; s && s->layer; s = s->next)
        after = s;
    if (after)
        for (; s && lyr_type_before(s->type, s->nc_subtype, sel->type, sel->nc_subtype); s = s->next)
            after = s;
    drc_sel_insert_after(chain, after, sel);
}

void drc_pass_add_layer_sel(DrcPass* pass, DrcLayerSel* sel)
{
    if (pass)
        drc_sel_chain_insert(&pass->layers, sel);
}

// Appends at the end whatever the selector's number or type, unlike drc_pass_add_layer_sel, which
// sorts. The pass owns the selector afterwards and frees it with its chain.
void drc_pass_add_layer_ref(DrcPass* pass, DrcLayerSel* sel)
{
    if (!pass || !sel)
        return;
    sel->next = nullptr;
    drc_sel_insert_after(&pass->layers, pass->layers.last, sel);
}

// Frees the selector even when pass is null or doesn't hold it. It must come from
// drc_layer_sel_new; the six embedded selectors are part of the DrcPass block and must not be
// passed here.
void drc_pass_remove_layer_sel(DrcPass* pass, DrcLayerSel* sel)
{
    if (!sel)
        return;
    if (pass)
        drc_sel_unlink(&pass->layers, sel);
    drc_sel_free(sel);
}

// next is read before the entry is freed. Both ends are cleared afterwards, so the chain can be
// filled again at once.
void drc_layer_sel_list_free(DrcSelChain* chain)
{
    if (!chain)
        return;
    for (DrcLayerSel* s = chain->first; s;) {
        DrcLayerSel* next = s->next;
        drc_sel_free(s);
        s = next;
    }
    chain->first = chain->last = nullptr;
}

void drc_pass_clear_layers(DrcPass* pass)
{
    if (pass)
        drc_layer_sel_list_free(&pass->layers);
}

// Lets a single selector, such as an embedded one, go through drc_resolve_layers. The chain
// doesn't own it and must not be given to drc_layer_sel_list_free. It is one entry long only while
// the selector's next is null.
DrcSelChain drc_sel_as_chain(DrcLayerSel* sel)
{
    return DrcSelChain{sel, sel};
}

void drc_layer_list_add(DrcSelChain* list, LayerRec* layer)
{
    if (list && layer)
        drc_chain_add_layer(list, layer);
}

// Turns selectors into a new chain of specific layers in number order, which the caller frees with
// drc_layer_sel_list_free. The input chain isn't changed. With a selector for layer 3 and a type
// that matches layers 1 and 3, the steps give 3, then 1, 3, then 1, 3, 3, and the last loop leaves
// 1, 3.
DrcSelChain drc_resolve_layers(AppState* app, const DrcSelChain* chain)
{
    DrcSelChain out{nullptr, nullptr};
    if (!chain)
        return out;
    for (DrcLayerSel* s = chain->first; s; s = s->next) {
        if (s->layer) {
            drc_chain_add_layer(&out, s->layer);
            continue;
        }
        // An empty selector contributes no layer. Without app there is no layer list to match
        // types against, so just the specific layers come through.
        if (s->type < 0 || !app)
            continue;
        for (LayerRec* l = lyr_first(app->current_list); l; l = l->next)
            if (lyr_matches(l, s->type, s->nc_subtype))
                drc_chain_add_layer(&out, l);
    }
    // of consecutive entries naming one layer keep the first
    for (DrcLayerSel* s = out.first; s && s->next;) {
        // After a duplicate is removed, s stays where it is and is compared with its new
        // neighbour, so three entries of one layer also shrink to one. last is moved back when the
        // removed entry was the tail.
        if (s->next->layer == s->layer) {
            DrcLayerSel* dup = s->next;
            s->next = dup->next;
            if (out.last == dup)
                out.last = s;
            drc_sel_free(dup);
        } else {
            s = s->next;
        }
    }
    return out;
}

// ---- passes ----------------------------------------------------------------------

DrcPass* drc_pass_new()
{
    auto* pass = static_cast<DrcPass*>(mem_alloc(sizeof(DrcPass)));
    if (!pass)
        return nullptr;
    // Zeroing gives empty texts, an empty chain and no enabled check. The embedded selectors still
    // need their reset, as a type of 0 would select a layer type.
    std::memset(pass, 0, sizeof *pass);
    for (int i = 0; i < 6; ++i)
        drc_sel_reset(drc_embedded_sel(pass, i));
    return pass;
}

// Frees the pass and its layer chain but doesn't take it out of the list on DrcState. Use
// drc_pass_remove for a pass that is in the list.
void drc_pass_free(DrcPass* pass)
{
    if (!pass)
        return;
    drc_pass_clear_layers(pass);
    mem_free(pass, sizeof(DrcPass));
}

// Reads app->drc directly instead of calling drc_state, so freeing doesn't create a state that
// wasn't there.
void drc_passes_free(AppState* app)
{
    DrcState* st = app ? app->drc : nullptr;
    if (!st)
        return;
    for (DrcPass* p = st->passes.first; p;) {
        DrcPass* next = p->next;
        drc_pass_free(p);
        p = next;
    }
    st->passes.first = st->passes.last = nullptr;
}

// Returns a separate pass that the caller owns. It keeps the pass_id of the original, which
// drc_pass_record_changes uses to address the stored pass.
DrcPass* drc_pass_copy(DrcPass* pass)
{
    if (!pass)
        return nullptr;
    DrcPass* copy = drc_pass_new();
    if (!copy)
        return nullptr;
    *copy = *pass;
    // The struct assignment also copied the links. They have to be cut before anything can fail,
    // or drc_pass_free on the copy would free the selectors of the original.
    copy->next = nullptr;
    copy->layers = DrcSelChain{nullptr, nullptr};
    for (DrcLayerSel* s = pass->layers.first; s; s = s->next) {
        DrcLayerSel* c = drc_layer_sel_new();
        if (!c) {
            drc_pass_free(copy);
            return nullptr;
        }
        drc_layer_sel_set(c, s->layer, s->type, s->nc_subtype);
        drc_sel_insert_after(&copy->layers, copy->layers.last, c);
    }
    return copy;
}

// Compares contents, with pass_id included and next left out. The layer chains are compared as
// sets, so 1, 2 equals 2, 1.
int drc_pass_equal(DrcPass* a, DrcPass* b)
{
    if (!a || !b)
        return 0;
    if (a->pass_id != b->pass_id || a->checks != b->checks || a->ring_checks != b->ring_checks ||
        a->special_checks != b->special_checks)
        return 0;
    // The values are gathered into plain arrays of 32-bit integers, which have no padding, so
    // memcmp compares exactly the twelve values. A new value field has to be added to both arrays
    // in the same place.
    const std::int32_t va[12] = {a->pad2pad,    a->trk2pad,   a->trk2trk,       a->outline,
                                 a->min_trk,    a->min_pad,   a->pad2mask_top,  a->pad2mask_bot,
                                 a->drill2mask, a->drill2pad, a->drills2copper, a->upl_drills2copper};
    const std::int32_t vb[12] = {b->pad2pad,    b->trk2pad,   b->trk2trk,       b->outline,
                                 b->min_trk,    b->min_pad,   b->pad2mask_top,  b->pad2mask_bot,
                                 b->drill2mask, b->drill2pad, b->drills2copper, b->upl_drills2copper};
    if (std::memcmp(va, vb, sizeof va) != 0)
        return 0;
    const char* ta[8] = {a->name,           a->p2p_filter,     a->t2p_filter,      a->t2t_filter,
                         a->min_trk_filter, a->min_pad_filter, a->ar_dcode_filter, a->ar_drill_filter};
    const char* tb[8] = {b->name,           b->p2p_filter,     b->t2p_filter,      b->t2t_filter,
                         b->min_trk_filter, b->min_pad_filter, b->ar_dcode_filter, b->ar_drill_filter};
    for (int i = 0; i < 8; ++i)
        if (std::strcmp(ta[i], tb[i]) != 0)
            return 0;
    for (int i = 0; i < 6; ++i)
        if (!drc_layer_sel_equal(drc_embedded_sel(a, i), drc_embedded_sel(b, i)))
            return 0;
    // Both directions are needed: a chain with layer 1 is fully held by one with 1 and 2, but not
    // the other way round.
    for (DrcLayerSel* s = a->layers.first; s; s = s->next)
        if (!drc_chain_holds(b, s))
            return 0;
    for (DrcLayerSel* s = b->layers.first; s; s = s->next)
        if (!drc_chain_holds(a, s))
            return 0;
    return 1;
}

// Takes the pass over and gives it the id after the last one, or 0 in an empty list. Together with
// the renumbering in drc_pass_remove this makes the id the position in the list.
void drc_pass_append(AppState* app, DrcPass* pass)
{
    DrcState* st = drc_state(app);
    if (!st || !pass)
        return;
    pass->next = nullptr;
    pass->pass_id = st->passes.last ? st->passes.last->pass_id + 1 : 0;
    if (st->passes.last)
        st->passes.last->next = pass;
    else
        st->passes.first = pass;
    st->passes.last = pass;
}

void drc_pass_remove(AppState* app, DrcPass* pass)
{
    DrcState* st = drc_state(app);
    if (!st || !pass)
        return;
    DrcPass* prev = nullptr;
    for (DrcPass* p = st->passes.first; p; prev = p, p = p->next) {
        if (p != pass)
            continue;
        (prev ? prev->next : st->passes.first) = p->next;
        if (st->passes.last == p)
            st->passes.last = prev;
        drc_pass_free(p);
        break;
    }
    // Closes the gap in the ids. After pass 1 of 0, 1, 2 is removed, the former 2 becomes 1, so an
    // id held from before may now name another pass.
    int id = 0;
    for (DrcPass* p = st->passes.first; p; p = p->next)
        p->pass_id = id++;
}

DrcPass* drc_pass_find(AppState* app, int id)
{
    DrcState* st = app ? app->drc : nullptr;
    // -1 is what drc_pass_id returns for no pass, so it finds none here.
    if (!st || id == -1)
        return nullptr;
    for (DrcPass* p = st->passes.first; p; p = p->next)
        if (p->pass_id == id)
            return p;
    return nullptr;
}

// An exact, case-sensitive match that returns the first pass in list order. A blank name finds
// nothing, so unnamed passes can be reached by id but not by name.
DrcPass* drc_pass_find_by_name(AppState* app, const char* name)
{
    DrcState* st = app ? app->drc : nullptr;
    if (!st || !name || str_is_blank(name))
        return nullptr;
    for (DrcPass* p = st->passes.first; p; p = p->next)
        if (std::strcmp(p->name, name) == 0)
            return p;
    return nullptr;
}

DrcPass* drc_pass_first(AppState* app)
{
    return app && app->drc ? app->drc->passes.first : nullptr;
}

int drc_pass_id(DrcPass* pass)
{
    return pass ? pass->pass_id : -1;
}

const char* drc_pass_name(DrcPass* pass)
{
    return pass ? pass->name : nullptr;
}

DrcLayerSel* drc_pass_layers(DrcPass* pass)
{
    return pass ? pass->layers.first : nullptr;
}

void drc_pass_set_pad2pad(DrcPass* pass, std::int32_t value)
{
    if (pass)
        pass->pad2pad = value;
}

void drc_pass_set_outline(DrcPass* pass, std::int32_t value)
{
    if (pass)
        pass->outline = value;
}

// The field must be a buffer of kDrcTextSize characters. Longer text is cut to fit with its
// terminating zero, and null is stored as an empty text.
void drc_text_set(char* field, const char* text)
{
    std::snprintf(field, kDrcTextSize, "%s", text ? text : "");
}

// Puts the new pass in as the whole list, so it is meant for an empty one: both ends are
// overwritten and no earlier pass is freed. Its id stays 0 from drc_pass_new. The values are
// filled in, but the three words of enable bits stay 0.
DrcPass* drc_pass_make_default(AppState* app)
{
    DrcState* st = drc_state(app);
    if (!st)
        return nullptr;
    DrcPass* pass = drc_pass_new();
    if (!pass)
        return nullptr;
    st->passes.first = st->passes.last = pass;
    drc_text_set(pass->name, "DEFAULT");
    // 0.5 mm in millimetres, else 5 mils (also for inches and database units,
    // where 5.0 of the unit would be no clearance a board could have)
    const bool mm = app->settings && app->settings->unit_system == 1;
    const std::int32_t v = mm ? unit_to_db(0.5, 1) : unit_to_db(5.0, 0);
    std::int32_t* const values[12] = {&pass->pad2pad,      &pass->trk2pad,       &pass->trk2trk,
                                      &pass->outline,      &pass->min_trk,       &pass->min_pad,
                                      &pass->pad2mask_top, &pass->pad2mask_bot,  &pass->drill2mask,
                                      &pass->drill2pad,    &pass->drills2copper, &pass->upl_drills2copper};
    for (std::int32_t* value : values)
        *value = v;
    // Each layer in use gets a selector of its own, not one per type, so a layer added later isn't
    // part of this pass.
    for (LayerRec* l = lyr_first(app->current_list); l; l = l->next)
        if (drc_default_layer_type(l->type) && !lyr_is_unused(app, l))
            drc_chain_add_layer(&pass->layers, l);
    return pass;
}

namespace {

// Asking for a default clearance can therefore create the "DEFAULT" pass as a side effect. The
// three functions below return 0 when no pass can be made.
DrcPass* drc_first_or_default(AppState* app)
{
    DrcPass* p = drc_pass_first(app);
    return p ? p : drc_pass_make_default(app);
}

} // namespace

std::int32_t drc_default_trk2trk(AppState* app)
{
    DrcPass* p = drc_first_or_default(app);
    return p ? p->trk2trk : 0;
}

std::int32_t drc_default_trk2pad(AppState* app)
{
    DrcPass* p = drc_first_or_default(app);
    return p ? p->trk2pad : 0;
}

std::int32_t drc_default_pad2pad(AppState* app)
{
    DrcPass* p = drc_first_or_default(app);
    return p ? p->pad2pad : 0;
}

// ---- state -----------------------------------------------------------------------

DrcState* drc_state(AppState* app)
{
    // The state is created on first use, zeroed and without the default bins, which drc_state_init
    // sets. Callers must still expect null when app is null or the allocation fails.
    if (!app)
        return nullptr;
    if (!app->drc)
        drc_state_reset(app);
    return app->drc;
}

// Returns 0 on success and 2 when app is null or memory runs out. An existing state keeps its
// address, but its passes are freed and its bins and flags become 0.
int drc_state_reset(AppState* app)
{
    if (!app)
        return 2;
    if (app->drc) {
        // This has to come before the memset, which would wipe the pointers to the passes and lose
        // their memory.
        drc_passes_free(app);
    } else {
        app->drc = static_cast<DrcState*>(mem_alloc(sizeof(DrcState)));
        if (!app->drc)
            return 2;
    }
    std::memset(app->drc, 0, sizeof(DrcState));
    return 0;
}

void drc_default_bins(DrcHistoBin bins[4])
{
    for (int i = 0; i < 4; ++i) {
        bins[i].enabled = 0;
        // The bins cover 5 mils apiece: bin 1 runs from 5.0001 to 10 and bin 3 ends at 20. The
        // small offset places a distance of exactly 5 in bin 0; should it round away in database
        // units, drc_histo_bin_of still picks the lower bin.
        bins[i].min = unit_to_db(5.0 * i + 0.0001, 0);
        bins[i].max = unit_to_db(5.0 * (i + 1), 0);
        bins[i].colour = i + 2;
    }
}

int drc_state_init(AppState* app)
{
    const int r = drc_state_reset(app);
    if (r == 0)
        drc_default_bins(app->drc->bins);
    return r;
}

namespace {
std::int32_t g_drc_no_flag; // without settings the flags read as 0
}

std::int32_t* drc_delete_old(AppState* app)
{
    if (app && app->settings)
        return &app->settings->output.drc_delete_all;
    g_drc_no_flag = 0;
    return &g_drc_no_flag;
}

std::int32_t* drc_delete_old_file(AppState* app)
{
    if (app && app->settings)
        return &app->settings->output.drc_delete_file;
    g_drc_no_flag = 0;
    return &g_drc_no_flag;
}

// Selectors hold plain LayerRec pointers, so they must go when the layer does. Type selectors name
// no layer and stay.
void drc_passes_drop_layer(AppState* app, LayerRec* layer)
{
    if (!layer)
        return;
    for (DrcPass* p = drc_pass_first(app); p; p = p->next) {
        for (DrcLayerSel* s = p->layers.first; s;) {
            DrcLayerSel* next = s->next;
            if (s->layer == layer)
                drc_pass_remove_layer_sel(p, s);
            s = next;
        }
        // Embedded selectors are part of the pass and can't be freed one by one. They go back to
        // the empty state, which selects nothing.
        for (int i = 0; i < 6; ++i) {
            DrcLayerSel* e = drc_embedded_sel(p, i);
            if (e->layer == layer)
                drc_sel_reset(e);
        }
    }
}

void drc_on_layer_deleted(AppState* app, LayerRec* layer)
{
    drc_passes_drop_layer(app, layer);
    drc_violations_drop_layer(app, layer);
}
