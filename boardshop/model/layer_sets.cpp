// Layer sets: named groups of layers (MCM technology, blind/buried via spans,
// user sets, the stackup) kept in number order, their queries and changes,
// the layer-set macro commands, the recording of a working copy's
// differences as macro commands, and the consistency check.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

#include "plat/plat.h"

namespace {

constexpr int kLsetMcm = 0;
constexpr int kLsetBlind = 1;
constexpr int kLsetNone = 4;
constexpr int kLsetTypeInsulator = 18;
// On is 0 and off is 1, the reverse of a truth value, so pass these names to lyr_change_status and
// not a bool.
constexpr int kLsetStatusOn = 0;
constexpr int kLsetStatusOff = 1;

constexpr int kMcLsetSetName = 10569;
constexpr int kMcLsetSetType = 10570;
constexpr int kMcLsetAdd = 10571;
constexpr int kMcLsetDelete = 10572;
constexpr int kMcLsetSetLayer = 10573;
constexpr int kMcLsetSetDrill = 10574;
constexpr int kMcLsetSetThruDrill = 10576;

// Decides which layer types lyr_set_check treats as electrical. The accepted values are not one
// range: 14 counts, while 4 to 13 do not.
bool lset_is_electrical(int type)
{
    return type == 0 || type == 1 || type == 2 || type == 3 || type == 14;
}

// Returns an unlinked member: the zeroing leaves next null, and lyr_set_put_member places it in
// the chain.
LayerSetMember* lset_member_new(int order, LayerRec* layer)
{
    auto* m = static_cast<LayerSetMember*>(mem_alloc_or_die(sizeof(LayerSetMember)));
    std::memset(static_cast<void*>(m), 0, sizeof(LayerSetMember));
    m->order = order;
    m->layer = layer;
    return m;
}

// Frees the member nodes but not the layers they point to. Both ends are reset so that the set can
// be filled again, as lyr_set_copy does.
void lset_members_free(LayerSet* set)
{
    LayerSetMember* m = set->first;
    while (m) {
        // The link must be read before the node is freed.
        LayerSetMember* next = m->next;
        mem_free(m, sizeof(LayerSetMember));
        m = next;
    }
    set->first = set->last = nullptr;
}

// Does not unlink the set. The caller must take it out of its list first, or be discarding the
// whole list.
void lset_free(LayerSet* set)
{
    lset_members_free(set);
    mem_free(set, sizeof(LayerSet));
}

// The set's member that refers to a layer, from m on.
LayerSetMember* lset_with_layer(LayerSetMember* m)
{
    // A member may hold a null layer: the slot and its order stay, but the queries pass over it.
    while (m && !m->layer)
        m = m->next;
    return m;
}

// A set counts as empty when none of its members has a layer, even if slots remain. The search
// starts with s itself, so callers pass s->next to move on.
LayerSet* lset_nonempty_from(LayerSet* s)
{
    while (s && lyr_set_is_empty(s))
        s = s->next;
    return s;
}

void lset_box(const char* text, const char* caption)
{
    ui_message_box_style(nullptr, text, caption, plat::MB_OK | plat::MB_ICONINFORMATION);
}

// One macro command to post after the comparison.
struct LsetPost {
    // Arguments are held by value, with a1 to a3 used as each command needs. The text is a copy,
    // so it does not depend on the set's name staying unchanged while commands run.
    int id;
    int a1, a2, a3;
    std::string text;
};

void lset_post_member(std::vector<LsetPost>& out, int number, int order, LayerRec* layer)
{
    // A null layer is sent as -1, which stands for clearing the slot at that order.
    out.push_back({kMcLsetSetLayer, number, order, layer ? lyr_number(layer) : -1, ""});
}

}  // namespace

// ---- queries ---------------------------------------------------------------------

LayerSet* lyr_set_find(LayerSetList* sets, int number)
{
    // The list ascends by number, so last holds the highest one and a larger request fails without
    // a walk. This relies on every insertion and removal keeping last correct.
    if (!sets || !sets->last || sets->last->number < number)
        return nullptr;
    for (LayerSet* s = sets->first; s; s = s->next)
        if (s->number == number)
            return s;
    return nullptr;
}

LayerSet* lyr_set_find_by_name(LayerSetList* sets, const char* text)
{
    if (!sets || !text || !*text)
        return nullptr;
    // Unlike the searches by type or by layer, this one also finds sets without layers. Unnamed
    // sets never match.
    for (LayerSet* s = sets->first; s; s = s->next)
        if (s->name[0] && str_icompare(s->name, text) == 0)
            return s;
    return nullptr;
}

LayerSet* lyr_set_first_nonempty(LayerSetList* sets)
{
    return sets ? lset_nonempty_from(sets->first) : nullptr;
}

LayerSet* lyr_set_next_nonempty(LayerSet* set)
{
    return set ? lset_nonempty_from(set->next) : nullptr;
}

LayerSet* lyr_set_find_by_type(LayerSetList* sets, int type)
{
    // Sets without layers are skipped, and among several of one type the lowest number wins.
    for (LayerSet* s = lyr_set_first_nonempty(sets); s; s = lyr_set_next_nonempty(s))
        if (s->type == type)
            return s;
    return nullptr;
}

LayerSet* lyr_set_find_by_type_and_layer(LayerSetList* sets, int type, int layer_number)
{
    for (LayerSet* s = lyr_set_first_nonempty(sets); s; s = lyr_set_next_nonempty(s))
        if (s->type == type && lyr_set_member_of(s, layer_number))
            return s;
    return nullptr;
}

int lyr_set_containing(LayerSetList* sets, int layer_number)
{
    // -1 means "no layer" here, so it is answered before it can be compared with any member's
    // number.
    if (layer_number == -1)
        return -1;
    for (LayerSet* s = lyr_set_first_nonempty(sets); s; s = lyr_set_next_nonempty(s))
        if (lyr_set_member_of(s, layer_number))
            return s->number;
    return -1;
}

void* lyr_set_first_member(LayerSet* set)
{
    return set ? lset_with_layer(set->first) : nullptr;
}

void* lyr_set_next_member(void* member)
{
    return member ? lset_with_layer(static_cast<LayerSetMember*>(member)->next) : nullptr;
}

LayerRec* lyr_set_member_layer(void* member)
{
    return member ? static_cast<LayerSetMember*>(member)->layer : nullptr;
}

void* lyr_set_last_member(LayerSet* set)
{
    if (!set)
        return nullptr;
    // The tail is the answer unless its slot has been emptied. Then the whole chain is walked,
    // since members have no backward link.
    if (set->last && set->last->layer)
        return set->last;
    LayerSetMember* found = nullptr;
    for (LayerSetMember* m = set->first; m; m = m->next)
        if (m->layer)
            found = m;
    return found;
}

int lyr_set_member_count(LayerSet* set)
{
    int n = 0;
    for (void* m = lyr_set_first_member(set); m; m = lyr_set_next_member(m))
        ++n;
    return n;
}

void* lyr_set_member_of(LayerSet* set, int layer_number)
{
    for (void* m = lyr_set_first_member(set); m; m = lyr_set_next_member(m))
        if (lyr_number(lyr_set_member_layer(m)) == layer_number)
            return m;
    return nullptr;
}

int lyr_set_order_of(LayerSet* set, LayerRec* layer)
{
    // -1 cannot be mistaken for a real order, because lyr_set_put_member refuses orders below 1.
    // The match is by layer pointer, whereas lyr_set_member_of matches by layer number.
    if (!set || !layer)
        return -1;
    for (LayerSetMember* m = set->first; m; m = m->next)
        if (m->layer == layer)
            return m->order;
    return -1;
}

int lyr_set_is_empty(LayerSet* set)
{
    return !set || !lset_with_layer(set->first);
}

int lyr_set_type(LayerSet* set) { return set ? set->type : kLsetNone; }
int lyr_set_number(LayerSet* set) { return set ? set->number : -1; }
const char* lyr_set_name(LayerSet* set) { return set ? set->name : ""; }
LayerRec* lyr_set_drill(LayerSet* set) { return set ? set->drill : nullptr; }

int lyr_set_free_number(LayerSetList* sets)
{
    // The counter runs in step with the ascending list, so the first number ahead of it marks a
    // gap: sets 1, 2, 4 give 3. A set without layers is offered for reuse, so the number returned
    // may already exist in the list. With 1 to 3 all in use the result is 4, and a null list gives
    // 1.
    int counter = 1;
    for (LayerSet* s = sets ? sets->first : nullptr; s; s = s->next, ++counter) {
        if (s->number > counter)
            return counter;
        if (lyr_set_is_empty(s))
            return s->number;
    }
    return counter;
}

int lyr_set_free_order(LayerSet* set)
{
    if (!set)
        return -1;
    // Works like lyr_set_free_number, but on orders within one set. Orders 1, 2, 5 give 3, and an
    // emptied slot's order is returned so that lyr_set_put_member refills that slot in place.
    int counter = 1;
    for (LayerSetMember* m = set->first; m; m = m->next, ++counter) {
        if (m->order > counter)
            return counter;
        if (!m->layer)
            return m->order;
    }
    return counter;
}

LayerSet* lyr_set_find_equal(LayerSetList* sets, LayerSet* set)
{
    if (!sets || !set)
        return nullptr;
    for (LayerSet* s = sets->first; s; s = s->next) {
        // Equality means the same type, the same drill layer and the same sequence of layers.
        // Names, set numbers and member orders are ignored, so layers at orders 1, 2 equal the
        // same layers at 1, 5. If set is itself in the list, it can be its own match.
        if (s->type != set->type || s->drill != set->drill)
            continue;
        void* a = lyr_set_first_member(s);
        void* b = lyr_set_first_member(set);
        while (a && b && lyr_number(lyr_set_member_layer(a)) == lyr_number(lyr_set_member_layer(b))) {
            a = lyr_set_next_member(a);
            b = lyr_set_next_member(b);
        }
        // Both walks must run out together. If one set is only the beginning of the other, a
        // member is left over and the sets differ.
        if (!a && !b)
            return s;
    }
    return nullptr;
}

int lyr_set_first_set_number(LayerSetList* sets)
{
    LayerSet* s = lyr_set_first_nonempty(sets);
    // The "none" result is -2 here, not the -1 that lyr_set_containing and lyr_set_number use.
    return s ? s->number : -2;
}

int lyr_set_label(LayerSet* set, char* out)
{
    if (!out)
        return 0;
    // out needs room for 64 characters. A null set still writes readable text, and only the result
    // 0 tells it apart.
    if (!set) {
        str_copy_n(out, "No Layer Set", 64);
        return 0;
    }
    str_format(out, 64, "LS%d: %s", set->number, set->name);
    return 1;
}

int lyr_set_hotkey_text(LayerSet* set, char* out)
{
    if (!out)
        return 0;
    if (!set) {
        str_copy_n(out, "No Layer Set", 64);
        return 0;
    }
    // Ten sets have keys. The remainder turns set 10 into key 0, while 1 to 9 keep their own
    // digit.
    if (set->number >= 1 && set->number <= 10)
        str_format(out, 64, " <-- Hot Key %d", set->number % 10);
    else
        str_copy_n(out, "<Tables | Layers>", 64);
    return 1;
}

int lyr_set_list_label(LayerSet* set, char* out)
{
    if (!out)
        return 0;
    // The two parts are built in 64-character buffers, but the caller's buffer must take 96, more
    // than either part function asks for.
    char label[64];
    char hotkey[64];
    lyr_set_label(set, label);
    lyr_set_hotkey_text(set, hotkey);
    str_format(out, 96, "%s%s", label, hotkey);
    return set ? 1 : 0;
}

int lyr_set_parse_label(const char* text)
{
    int number = -1;
    // Reads back what lyr_set_label writes: "LS12: Power" gives 12 and "No Layer Set" gives -1.
    // sscanf counts only the converted number, so a text that lacks the colon is accepted too.
    if (!text || std::sscanf(text, "LS%d:", &number) != 1)
        return -1;
    return number;
}

// ---- changes ---------------------------------------------------------------------

LayerSet* lyr_set_get(LayerSetList* sets, int number)
{
    // Finds the set or creates it at its place, which keeps numbers ascending and unique as the
    // other walks require. With sets 1, 2, 5 and a request for 3, the loop stops at 5 with prev on
    // 2, and the new set goes between them.
    if (!sets || number < 1)
        return nullptr;
    LayerSet* prev = nullptr;
    for (LayerSet* s = sets->first; s; prev = s, s = s->next) {
        if (s->number == number)
            return s;
        if (s->number > number)
            break;
    }
    auto* set = static_cast<LayerSet*>(mem_alloc_or_die(sizeof(LayerSet)));
    // Zeroing also gives the new set type 0, which is kLsetMcm, so a caller that wants another
    // type has to set it.
    std::memset(static_cast<void*>(set), 0, sizeof(LayerSet));
    set->number = number;
    str_format(set->name, sizeof set->name, "LyrSet_%d", number);
    set->next = prev ? prev->next : sets->first;
    if (prev)
        prev->next = set;
    else
        sets->first = set;
    // A set without a successor is the new tail. If last were left behind, lyr_set_find would
    // reject this number.
    if (!set->next)
        sets->last = set;
    return set;
}

int lyr_set_put_member(LayerSet* set, int order, LayerRec* layer)
{
    if (!set || order < 1)
        return 0;
    LayerSetMember* prev = nullptr;
    for (LayerSetMember* m = set->first; m; prev = m, m = m->next) {
        // An existing order is overwritten, not duplicated. A null layer is accepted and empties
        // the slot while the member stays linked. Whether the layer already sits at another order
        // is not checked.
        if (m->order == order) {
            m->layer = layer;
            return 1;
        }
        if (m->order > order)
            break;
    }
    LayerSetMember* m = lset_member_new(order, layer);
    m->next = prev ? prev->next : set->first;
    if (prev)
        prev->next = m;
    else
        set->first = m;
    if (!m->next)
        set->last = m;
    return 1;
}

int lyr_set_remove_layer(LayerSet* set, LayerRec* layer)
{
    if (!set || !layer)
        return 0;
    LayerSetMember* prev = nullptr;
    for (LayerSetMember* m = set->first; m; prev = m, m = m->next) {
        // Only the first member with this layer is removed. The node itself goes, unlike an
        // emptied slot, and the others keep their orders, so a gap can remain until
        // lyr_set_renumber_members closes it.
        if (m->layer != layer)
            continue;
        if (prev)
            prev->next = m->next;
        else
            set->first = m->next;
        // When the only member is removed, prev is null and both ends become null together.
        if (set->last == m)
            set->last = prev;
        mem_free(m, sizeof(LayerSetMember));
        return 1;
    }
    return 0;
}

int lyr_set_renumber_members(LayerSet* set)
{
    if (!set)
        return 0;
    // Emptied slots are numbered as well, so they still take up an order: 2, 5, 9 become 1, 2, 3
    // whether or not each has a layer.
    int order = 1;
    for (LayerSetMember* m = set->first; m; m = m->next)
        m->order = order++;
    return 1;
}

int lyr_set_put_name(LayerSet* set, const char* text)
{
    if (!set)
        return 0;
    // A null text clears the name.
    str_copy_n(set->name, text ? text : "", sizeof set->name);
    return 1;
}

LayerSet* lyr_set_put_type(LayerSet* set, int type)
{
    if (set)
        set->type = type;
    return set;
}

LayerSet* lyr_set_put_drill_layer(LayerSet* set, LayerRec* layer)
{
    if (set)
        set->drill = layer;
    return set;
}

int lyr_set_copy(LayerSet* from, LayerSet* to)
{
    // Copying a set onto itself must be refused, because the target's members are freed before the
    // source's are read.
    if (!from || !to || from == to)
        return 0;
    // The target keeps its own number and place in the list. Layers are shared by pointer, and
    // emptied slots are copied with their orders.
    to->type = from->type;
    to->drill = from->drill;
    std::memcpy(to->name, from->name, sizeof to->name);
    lset_members_free(to);
    for (LayerSetMember* m = from->first; m; m = m->next)
        lyr_set_put_member(to, m->order, m->layer);
    return 1;
}

int lyr_set_delete(LayerSetList* sets, int number)
{
    if (!sets)
        return 0;
    LayerSet* prev = nullptr;
    for (LayerSet* s = sets->first; s; prev = s, s = s->next) {
        if (s->number != number)
            continue;
        if (prev)
            prev->next = s->next;
        else
            sets->first = s->next;
        // Deleting the tail moves last back to prev, which is null when the list becomes empty.
        if (sets->last == s)
            sets->last = prev;
        // Any pointer to this set or its members is invalid from here on. The layers remain.
        lset_free(s);
        return 1;
    }
    return 0;
}

int lyr_set_clear_list(LayerSetList* sets)
{
    if (!sets)
        return 0;
    LayerSet* s = sets->first;
    while (s) {
        LayerSet* next = s->next;
        lset_free(s);
        s = next;
    }
    sets->first = sets->last = nullptr;
    // The through drill belongs to the list and not to a set, so it is cleared separately. The
    // list structure itself is not freed.
    sets->thru_drill = nullptr;
    return 1;
}

int lyr_set_clear_all(AppState* app)
{
    return lyr_set_clear_list(dsn_layer_sets(app));
}

int lyr_set_show(AppState* app, ListHead* layers, LayerSet* set)
{
    if (!set)
        return -1;
    // All layers go off before the members go on; the reverse order would switch the members off
    // again. A set without layers therefore leaves everything off and returns -1, while a null set
    // has returned before any change.
    for (LayerRec* l = lyr_first(layers); l; l = lyr_next(l))
        lyr_change_status(l, kLsetStatusOff);
    for (void* m = lyr_set_first_member(set); m; m = lyr_set_next_member(m))
        lyr_change_status(lyr_set_member_layer(m), kLsetStatusOn);
    LayerRec* top = lyr_top(app);
    // A top layer outside the shown set is dropped, as its status has just been set to off.
    if (top && lyr_set_order_of(set, top) < 0)
        app->settings->top_layer = nullptr;
    void* first = lyr_set_first_member(set);
    return first ? lyr_number(lyr_set_member_layer(first)) : -1;
}

// ---- macro commands ----------------------------------------------------------------

int mc_layerset_add(LayerSetList* sets, int a1, int a2, const char* text)
{
    // Any set with this number is deleted first, so the new one starts without members or drill
    // layer. Those have to be set after the add.
    lyr_set_delete(sets, a1);
    LayerSet* set = lyr_set_get(sets, a1);
    if (!set)
        return 0;
    set->type = a2;
    lyr_set_put_name(set, text);
    return 1;
}

int mc_layerset_delete(AppState* app, int a1)
{
    int deleted = lyr_set_delete(dsn_layer_sets(app), a1);
    app_mark_modified(app);
    return deleted;
}

int mc_layerset_view(AppState* app, int a1)
{
    if (!app)
        return 0;
    // An unknown number gives a null set, for which lyr_set_show returns -1, so the current layer
    // stays as it was. Otherwise the set's first layer becomes current.
    int first = lyr_set_show(app, app->current_list, lyr_set_find(dsn_layer_sets(app), a1));
    if (first >= 0)
        lyr_make_current(app, first);
    return first >= 0 ? 1 : 0;
}

// ---- recording a working copy's differences ----------------------------------------

int lyr_set_record_changes(AppState* app, LayerSetList* design, LayerSetList* working)
{
    if (!design || !working)
        return 0;
    // The commands run as they are posted and change the design's list, so
    // the comparison is finished before the first is posted.
    std::vector<LsetPost> out;
    if (lyr_number(design->thru_drill) != lyr_number(working->thru_drill))
        out.push_back({kMcLsetSetThruDrill, lyr_number(working->thru_drill), 0, 0, ""});
    // The design side skips sets without layers but the working side does not. A working set whose
    // design counterpart has no layers is therefore recorded as an add.
    LayerSet* d = lyr_set_first_nonempty(design);
    LayerSet* w = working->first;
    // Merges two lists that must both ascend by number. With design sets 1, 3 and working sets 2,
    // 3, set 1 is deleted, set 2 is added and set 3 is compared field by field.
    while (d || w) {
        if (d && (!w || d->number < w->number)) {
            out.push_back({kMcLsetDelete, d->number, 0, 0, ""});
            d = lyr_set_next_nonempty(d);
            continue;
        }
        if (!d || w->number < d->number) {
            // The add comes first because the drill and member commands refer to the set by its
            // number.
            out.push_back({kMcLsetAdd, w->number, w->type, 0, w->name});
            out.push_back({kMcLsetSetDrill, w->number, lyr_number(w->drill), 0, ""});
            for (void* m = lyr_set_first_member(w); m; m = lyr_set_next_member(m))
                lset_post_member(out, w->number, static_cast<LayerSetMember*>(m)->order, lyr_set_member_layer(m));
            w = w->next;
            continue;
        }
        // This comparison is case-sensitive, unlike lyr_set_find_by_name, so a change of case
        // alone is recorded.
        if (std::strcmp(d->name, w->name) != 0)
            out.push_back({kMcLsetSetName, w->number, 0, 0, w->name});
        if (d->type != w->type)
            out.push_back({kMcLsetSetType, w->number, w->type, 0, ""});
        if (lyr_number(d->drill) != lyr_number(w->drill))
            out.push_back({kMcLsetSetDrill, w->number, lyr_number(w->drill), 0, ""});
        auto* dm = static_cast<LayerSetMember*>(lyr_set_first_member(d));
        auto* wm = static_cast<LayerSetMember*>(lyr_set_first_member(w));
        // The same merge over member orders. Design 1:A, 2:B against working 2:C, 3:D clears slot
        // 1, puts C in slot 2 and adds D at 3. Emptied slots are skipped on both sides, so
        // emptying a slot in the working copy shows up as a missing order and is posted as a
        // clear.
        while (dm || wm) {
            if (dm && (!wm || dm->order < wm->order)) {
                lset_post_member(out, w->number, dm->order, nullptr);
                dm = static_cast<LayerSetMember*>(lyr_set_next_member(dm));
            } else if (!dm || wm->order < dm->order) {
                lset_post_member(out, w->number, wm->order, wm->layer);
                wm = static_cast<LayerSetMember*>(lyr_set_next_member(wm));
            } else {
                if (lyr_number(dm->layer) != lyr_number(wm->layer))
                    lset_post_member(out, w->number, wm->order, wm->layer);
                dm = static_cast<LayerSetMember*>(lyr_set_next_member(dm));
                wm = static_cast<LayerSetMember*>(lyr_set_next_member(wm));
            }
        }
        d = lyr_set_next_nonempty(d);
        w = w->next;
    }
    for (const LsetPost& p : out)
        cmd_macro_post(app, p.id, p.a1, p.a2, p.a3, 0, 0, p.text.c_str());
    // 1 means that at least one command was posted, 0 that no difference was found.
    return out.empty() ? 0 : 1;
}

// ---- consistency check ---------------------------------------------------------------

int lyr_set_check(AppState* app, ListHead* layers, LayerSetList* sets)
{
    (void)app;
    char text[160];
    char label[64];
    // The marks on the layers carry the result between the passes: they are cleared here, set as
    // the sets are walked, and read at the end to find layers left out.
    lyr_mark_all(layers, 0);
    // Marking the through drill in advance makes a blind set that uses the same layer for its
    // drills report a repeated use.
    if (sets && sets->thru_drill)
        lyr_put_marked(sets->thru_drill, 1);
    // Without any insulator layer in the list, neighbouring electrical layers are not reported.
    const bool has_insulator = lyr_find_type(layers, kLsetTypeInsulator) != nullptr;
    bool mcm = false;
    bool blind = false;
    for (LayerSet* s = lyr_set_first_nonempty(sets); s; s = lyr_set_next_nonempty(s)) {
        if (s->type == kLsetMcm) {
            if (mcm)
                lset_box("Only 1 MCM Layer Set is Allowed", "Multiple MCM Layer Sets Exist");
            mcm = true;
            // Starts afresh for each set, so the last layer of one set is never compared with the
            // first of the next.
            bool previous_electrical = false;
            for (void* m = lyr_set_first_member(s); m; m = lyr_set_next_member(m)) {
                LayerRec* l = lyr_set_member_layer(m);
                const bool electrical = lset_is_electrical(lyr_type(l));
                if (electrical && previous_electrical && has_insulator) {
                    lyr_label(l, label);
                    str_format(text, sizeof text, "Layer %s is not insulated", label);
                    lset_box(text, "Insulation expected between Electrical Layers");
                }
                // Any non-electrical layer between two electrical ones satisfies the test,
                // whatever its type. Two electrical layers in a row report the second.
                previous_electrical = electrical;
                lyr_put_marked(l, 1);
            }
        } else if (s->type == kLsetBlind) {
            // Only MCM and blind sets leave marks. A layer found just in a set of another type
            // still counts as not included in the last pass.
            blind = true;
            if (!s->drill) {
                lyr_set_label(s, label);
                str_format(text, sizeof text, "Layer set %s does not have an NC Data layer for drills assigned!",
                           label);
                lset_box(text, "Net extract requires drill data for Blind & Buried Layer Sets");
            } else {
                // The mark is tested before it is set, so the first use passes and each later one
                // is reported.
                if (lyr_marked(s->drill)) {
                    lyr_label(s->drill, label);
                    str_format(text, sizeof text, "NC Data layer %s is used more than once!", label);
                    lset_box(text, "Multiple references to same NC Data layer exist");
                }
                lyr_put_marked(s->drill, 1);
            }
            for (void* m = lyr_set_first_member(s); m; m = lyr_set_next_member(m)) {
                LayerRec* l = lyr_set_member_layer(m);
                if (lyr_marked(l)) {
                    lyr_label(l, label);
                    str_format(text, sizeof text, "Layer %s is used more than once", label);
                    lset_box(text, "Multiple references to same Electrical Layer Exist");
                }
                lyr_put_marked(l, 1);
            }
        }
    }
    // The pass over unmarked layers runs if there is an MCM set, or if there are blind sets and no
    // through drill. Blind sets together with a through drill end here, as does a list with
    // neither kind.
    if (!mcm && (!blind || (sets && sets->thru_drill))) {
        lset_box("Done!", "Layer Set Check");
        return 1;
    }
    for (LayerRec* l = lyr_first(layers); l; l = lyr_next(l)) {
        if (lyr_marked(l))
            continue;
        // Electrical layers are expected in a set whenever this pass runs, insulation layers only
        // when an MCM set exists.
        if (lset_is_electrical(lyr_type(l))) {
            lyr_label(l, label);
            str_format(text, sizeof text, "Electical Layer %s is not included", label);
            lset_box(text, "Electrical Layer expected to be in a Layer Set");
        } else if (mcm && lyr_type(l) == kLsetTypeInsulator) {
            lyr_label(l, label);
            str_format(text, sizeof text, "Insulation Layer %s is not included", label);
            lset_box(text, "Insulation Layer expected to be in a Layer Set");
        }
    }
    lset_box("Done!", "Layer Set Check");
    // The result is 1 whatever was reported; findings reach the user only through the message
    // boxes.
    return 1;
}
