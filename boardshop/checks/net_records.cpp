// Net records: creating, finding, naming, merging and removing the design's
// nets (NetRec), with the journal records that removal, creation and merging
// leave, and the clean-up of single-point nets after netlist extraction.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "checks/checks.h"
#include "checks/net_records.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "testfix/testfix.h"

namespace {

// The design word that holds the net list {first, last}.
constexpr int kNetListWord = 6;

// net_get_name and net_next_generated_name share it: "$Net" and a 32-bit
// number fit, as does a 15-character name.
char g_net_name_buffer[20];

constexpr char kNetGeneratedPrefix[] = "$Net";

// ---- the name index ----------------------------------------------------------------
//
// net_find answers from a hash of the nets' names folded to lower case, the
// way str_icompare folds them: per name the first net of the list that
// bears it, and how many do. One list is indexed at a time. The index
// holds for that list while the list's first, last and count are what the
// index last saw and nothing forgot it: every change of this file to a
// list either keeps the index true (adding a net at the end, taking out a
// net whose name is its own or not the first of its kind) or forgets it,
// and every rename forgets it. Code elsewhere that writes a net's name or
// replaces a whole list calls net_index_forget. The index is then built
// again on the next lookup.
struct NetIndexEntry {
    NetRec* first;
    int count;
};

struct NetIndex {
    ListHead* list = nullptr;  // null: nothing indexed
    void* first = nullptr;
    void* last = nullptr;
    std::int32_t count = 0;
    std::unordered_map<std::string, NetIndexEntry> names;
};

NetIndex g_net_index;

std::string netindex_key(const char* name)
{
    std::string key(name);
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

void netindex_forget() { g_net_index.list = nullptr; }

bool netindex_current(ListHead* list)
{
    const NetIndex& x = g_net_index;
    return list && x.list == list && x.first == list->first && x.last == list->last && x.count == list->count;
}

void netindex_seen(ListHead* list)
{
    g_net_index.first = list->first;
    g_net_index.last = list->last;
    g_net_index.count = list->count;
}

void netindex_build(ListHead* list)
{
    NetIndex& x = g_net_index;
    x.names.clear();
    for (auto* n = static_cast<NetRec*>(list->first); n; n = n->next) {
        auto [at, added] = x.names.try_emplace(netindex_key(n->name), NetIndexEntry{n, 1});
        if (!added)
            ++at->second.count;
    }
    x.list = list;
    netindex_seen(list);
}

// After the net was linked into the list, which the index held before:
// a net at the end is last of its name; one put in between is indexed
// only when no other bears its name.
void netindex_linked(ListHead* list, NetRec* net, bool at_end)
{
    auto [at, added] = g_net_index.names.try_emplace(netindex_key(net->name), NetIndexEntry{net, 1});
    if (!added) {
        if (!at_end) {
            netindex_forget();
            return;
        }
        ++at->second.count;
    }
    netindex_seen(list);
}

// After the net was taken out of the list, which the index held before.
void netindex_unlinked(ListHead* list, NetRec* net)
{
    auto& names = g_net_index.names;
    auto at = names.find(netindex_key(net->name));
    if (at == names.end() || (at->second.count == 1) != (at->second.first == net)) {
        // the first of several went (the next one is not known), or the
        // index does not know the net
        netindex_forget();
        return;
    }
    if (at->second.count == 1)
        names.erase(at);
    else
        --at->second.count;
    netindex_seen(list);
}

// Finds the net in the list and the net before it: from the net's own back
// link when that still holds, else by walking the list. 0 when the net is
// not in the list.
int netrec_locate(ListHead* list, NetRec* net, NetRec** prev)
{
    if (net->owner == list) {
        NetRec* p = net->prev;
        if (p ? p->owner == list && p->next == net : list->first == net) {
            *prev = p;
            return 1;
        }
    }
    NetRec* before = nullptr;
    for (auto* n = static_cast<NetRec*>(list->first); n; n = n->next) {
        if (n == net) {
            *prev = before;
            return 1;
        }
        before = n;
    }
    return 0;
}

// Copies a name into the 16-byte field; a longer name is cut to 15
// characters, never written past the field.
void netrec_put_name(NetRec* net, const char* name)
{
    str_copy_n(net->name, name ? name : "", kNetNameBytes);
    netindex_forget();
}

// Takes the net out from between prev and next, the index left as it is.
void netrec_bridge(ListHead* list, NetRec* prev, NetRec* next)
{
    if (prev)
        prev->next = next;
    else
        list->first = next;
    if (!next)
        list->last = prev;
}

void netrec_free_heads(NetRec* net)
{
    lst_free_head(net->items);
    lst_free_head(net->pads);
    lst_free_head(net->vias);
    lst_free_head(net->pin_refs);
    lst_free_head(net->test_points);
    att_list_free(net->attributes);
}

// Hands a member-list head to the journal as deleted, or frees it.
void netrec_journal_head(AppState* app, NetRec* net, int kind, ListHead* head)
{
    if (!head)
        return;
    if (undo_record(app, kUndoDeleted, kind, net, head, nullptr, nullptr))
        return;
    if (kind == kUndoNetAttrs)
        att_list_free(head);
    else
        lst_free_head(head);
}

// The members of one net, counted as the single-point clean-up counts them.
struct NetrecCounts {
    int items = 0;
    int pads = 0;
    int vias = 0;
    int pins = 0;
};

NetrecCounts netrec_count(NetRec* net)
{
    NetrecCounts c;
    c.items = net->items ? int(net->items->count) : 0;
    for (PadNode* p = pad_first(net->pads); p; p = pad_next(p))
        ++c.pads;
    c.vias = net->vias ? int(net->vias->count) : 0;
    c.pins = net_pin_ref_count(net->pin_refs);
    return c;
}

// 1 when every item of the net is a plane area made by netlist extraction.
int netrec_items_all_planes(NetRec* net)
{
    for (Item* it = itm_first(net->items); it; it = itm_next(it))
        if (itm_kind(it) != 32 || itm_poly_subtype(it) != 2)
            return 0;
    return 1;
}

Via* netrec_set_via_net(Via* via, NetRec* net)
{
    DbPoint at{0, 0};
    Padstack* padstack = nullptr;
    NetRec* old = nullptr;
    via_get(via, &at, &padstack, &old);
    via_set(via, at.x, at.y, padstack, net);
    return via;
}

// The net whose pin-reference list is the given head, among the design's.
NetRec* netrec_of_pin_list(AppState* app, ListHead* list)
{
    for (NetRec* n = net_first(app); n; n = n->next)
        if (n->pin_refs == list)
            return n;
    return nullptr;
}

void netrec_append(ListHead* nets, NetRec* net)
{
    const bool indexed = netindex_current(nets);
    net->next = nullptr;
    slist_hint_linked(nets, net, static_cast<NetRec*>(nets->last), nullptr);
    if (nets->last)
        static_cast<NetRec*>(nets->last)->next = net;
    else
        nets->first = net;
    nets->last = net;
    ++nets->count;
    if (indexed)
        netindex_linked(nets, net, true);
    else
        netindex_forget();
}

}  // namespace

// ---- the list and its records ------------------------------------------------------

ListHead* net_list(AppState* app)
{
    return app && app->design ? static_cast<ListHead*>(app->design->words[kNetListWord]) : nullptr;
}

NetRec* net_first(AppState* app)
{
    ListHead* list = net_list(app);
    return list ? static_cast<NetRec*>(list->first) : nullptr;
}

NetRec* net_next(NetRec* net) { return net ? net->next : nullptr; }
ListHead* net_items(NetRec* net) { return net ? net->items : nullptr; }
ListHead* net_pads(NetRec* net) { return net ? net->pads : nullptr; }
ListHead* net_vias(NetRec* net) { return net ? net->vias : nullptr; }
ListHead* net_pin_refs(NetRec* net) { return net ? net->pin_refs : nullptr; }
ListHead* net_attributes(NetRec* net) { return net ? net->attributes : nullptr; }
ListHead* net_test_points(NetRec* net) { return net ? net->test_points : nullptr; }

void* net_test_point_first(NetRec* net)
{
    return net && net->test_points ? net->test_points->first : nullptr;
}

void* net_test_point_next(void* point) { return point ? tp_next(static_cast<TestPoint*>(point)) : nullptr; }

NetRec* net_create(AppState* app, ListHead* nets, const char* name)
{
    if (!nets)
        return nullptr;
    auto* net = static_cast<NetRec*>(mem_alloc(sizeof(NetRec)));
    if (!net)
        return nullptr;
    std::memset(static_cast<void*>(net), 0, sizeof(NetRec));
    // named before it is in a list: no index knows it yet
    str_copy_n(net->name, name ? name : "", kNetNameBytes);
    net->items = lst_new_head();
    net->pads = lst_new_head();
    net->vias = lst_new_head();
    net->test_points = lst_new_head();
    net->pin_refs = lst_new_head();
    net->attributes = lst_new_head();
    if (!net->items || !net->pads || !net->vias || !net->test_points || !net->pin_refs || !net->attributes) {
        netrec_free_heads(net);
        mem_free(net, sizeof(NetRec));
        return nullptr;
    }
    undo_record(app, kUndoCreated, kUndoNetAttrs, net, net->attributes, nullptr, nullptr);
    auto* before = static_cast<NetRec*>(nets->last);
    netrec_append(nets, net);
    // the net itself, after its attribute list: undo takes it out of the
    // list first, redo puts the list back first
    undo_record(app, kUndoCreated, kUndoNet, nets, net, before, nullptr);
    return net;
}

NetRec* net_find(AppState* app, const char* name)
{
    ListHead* list = net_list(app);
    if (!name || !list)
        return nullptr;
    if (!netindex_current(list))
        netindex_build(list);
    const std::string key = netindex_key(name);
    auto at = g_net_index.names.find(key);
    if (at != g_net_index.names.end() && str_icompare(at->second.first->name, name) != 0) {
        // a name written behind the index's back: built again
        netindex_build(list);
        at = g_net_index.names.find(key);
    }
    return at == g_net_index.names.end() ? nullptr : at->second.first;
}

void net_index_forget() { netindex_forget(); }

NetRec* net_find_or_create(AppState* app, const char* name)
{
    if (NetRec* found = net_find(app, name))
        return found;
    return net_create(app, net_list(app), name);
}

const char* net_get_name(NetRec* net)
{
    if (!net)
        return nullptr;
    str_copy_n(g_net_name_buffer, net->name, kNetNameBytes);
    return g_net_name_buffer;
}

const char* net_next_generated_name(AppState* app)
{
    std::int32_t n = app && app->settings ? app->settings->net_name_counter : 0;
    std::snprintf(g_net_name_buffer, sizeof g_net_name_buffer, "%s%d", kNetGeneratedPrefix, int(n));
    if (app && app->settings)
        app->settings->net_name_counter = n + 1;
    return g_net_name_buffer;
}

void net_renumber_generated(AppState* app)
{
    if (!app || !app->settings)
        return;
    app->settings->net_name_counter = 0;
    for (NetRec* n = net_first(app); n; n = n->next)
        if (str_nicompare(n->name, kNetGeneratedPrefix, 4) == 0)
            netrec_put_name(n, net_next_generated_name(app));
}

// ---- removal -----------------------------------------------------------------------

NetRec* net_remove(AppState* app, ListHead* nets, NetRec* net, int with_members)
{
    NetRec* prev = nullptr;
    if (!nets || !net || !netrec_locate(nets, net, &prev))
        return nullptr;
    // out of the list, unhighlighted
    NetRec* next = net->next;
    const bool indexed = netindex_current(nets);
    netrec_bridge(nets, prev, next);
    slist_hint_unlinked(net, prev, next);
    if (nets->count > 0)
        --nets->count;
    if (indexed)
        netindex_unlinked(nets, net);
    else
        netindex_forget();
    net->flags = std::uint8_t(net->flags & ~kNetHighlight);
    // the members, each deleted through its own journalled operation
    if (with_members) {
        for (Item* it = itm_first(net->items); it;)
            it = itm_delete(app, net->items, it, 1);
        for (auto* node = net->pin_refs ? static_cast<PinRefNode*>(net->pin_refs->first) : nullptr; node;) {
            net_pin_ref_clear_pin(node);
            node = net_pin_ref_remove(app, net->pin_refs, node);
        }
        for (Via* v = net->vias ? static_cast<Via*>(net->vias->first) : nullptr; v;)
            v = via_delete(app, net->vias, v);
        for (auto* p = net->pads ? static_cast<PadNode*>(net->pads->first) : nullptr; p;)
            p = pad_delete(app, net->pads, p, 1);
        for (auto* tp = net->test_points ? static_cast<TestPoint*>(net->test_points->first) : nullptr; tp;)
            tp = tp_delete(app, net->test_points, tp);
    }
    // the member-list heads, then the net itself
    netrec_journal_head(app, net, kUndoNetItemList, net->items);
    netrec_journal_head(app, net, kUndoNetPinRefList, net->pin_refs);
    netrec_journal_head(app, net, kUndoNetViaList, net->vias);
    netrec_journal_head(app, net, kUndoNetPadList, net->pads);
    netrec_journal_head(app, net, kUndoNetMemberList, net->test_points);
    netrec_journal_head(app, net, kUndoNetAttrs, net->attributes);
    if (!undo_record(app, kUndoDeleted, kUndoNet, nets, net, prev, next))
        net_free(app, net);
    return next;
}

void net_remove_all(AppState* app, ListHead* nets, int with_members)
{
    while (nets && nets->first)
        net_remove(app, nets, static_cast<NetRec*>(nets->first), with_members);
}

namespace {

// a member chain's last record and length, walked through the next links
template <class T>
void netrec_recount(ListHead* list)
{
    if (!list)
        return;
    T* last = nullptr;
    std::int32_t n = 0;
    for (auto* r = static_cast<T*>(list->first); r; r = r->next) {
        last = r;
        ++n;
    }
    list->last = last;
    list->count = n;
}

}  // namespace

int net_refresh(AppState*, NetRec* net)
{
    if (!net)
        return 0;
    netrec_recount<Item>(net->items);
    netrec_recount<PadNode>(net->pads);
    netrec_recount<Via>(net->vias);
    return 1;
}

NetRec* net_remove_if_empty(AppState* app, NetRec* net)
{
    if (!net_is_empty(net))
        return nullptr;
    return net_remove(app, net_list(app), net, 0);
}

void net_free(AppState*, NetRec* net)
{
    if (net)
        mem_free(net, sizeof(NetRec));
}

void net_free_unmade(AppState* app, NetRec* net)
{
    if (!net)
        return;
    lst_free_head(net->items);
    lst_free_head(net->pads);
    lst_free_head(net->vias);
    lst_free_head(net->pin_refs);
    lst_free_head(net->test_points);
    net_free(app, net);
}

// ---- list protocol and journal replay ----------------------------------------------

int net_list_bridge(ListHead* list, void* record, void* prev, void* next)
{
    if (!list || !record)
        return 0;
    netrec_bridge(list, static_cast<NetRec*>(prev), static_cast<NetRec*>(next));
    netindex_forget();
    return 1;
}

int net_list_relink(ListHead* list, NetRec* net, NetRec* prev, NetRec* next)
{
    if (!list || !net)
        return 0;
    // the place: after prev, else before next, else at the end, by the
    // neighbours the list holds now
    NetRec* before = nullptr;
    if (prev && !netrec_locate(list, prev, &before)) {
        prev = static_cast<NetRec*>(list->last);
        if (next && netrec_locate(list, next, &before))
            prev = before;
    }
    next = prev ? prev->next : static_cast<NetRec*>(list->first);
    const bool indexed = netindex_current(list);
    if (prev)
        prev->next = net;
    else
        list->first = net;
    if (!next)
        list->last = net;
    net->next = next;
    slist_hint_linked(list, net, prev, next);
    ++list->count;
    if (indexed)
        netindex_linked(list, net, !next);
    else
        netindex_forget();
    return 1;
}

int net_list_unlink_at(ListHead* list, NetRec* net, NetRec*, NetRec*)
{
    NetRec* prev = nullptr;
    if (!list || !net || !netrec_locate(list, net, &prev))
        return 0;
    NetRec* next = net->next;
    const bool indexed = netindex_current(list);
    netrec_bridge(list, prev, next);
    slist_hint_unlinked(net, prev, next);
    if (list->count > 0)
        --list->count;
    if (indexed)
        netindex_unlinked(list, net);
    else
        netindex_forget();
    return 1;
}

void net_move_to_end(ListHead* list, NetRec* net)
{
    NetRec* prev = nullptr;
    if (!list || !net || list->last == net || !netrec_locate(list, net, &prev))
        return;
    net_list_unlink_at(list, net, prev, net->next);
    net_list_relink(list, net, static_cast<NetRec*>(list->last), nullptr);
}

int net_swap_name(NetRec* net, char** name)
{
    if (!net || !name || !*name)
        return 0;
    auto n = std::uint32_t(std::strlen(net->name) + 1);
    auto* copy = static_cast<char*>(mem_alloc(n));
    if (!copy)
        return 0;
    std::memcpy(copy, net->name, n);
    netrec_put_name(net, *name);
    mem_free(*name, std::uint32_t(std::strlen(*name) + 1));
    *name = copy;
    return 1;
}

int net_set_list(NetRec* net, int kind, ListHead* list)
{
    if (!net)
        return 0;
    switch (kind) {
    case kUndoNetItemList:
        net->items = list;
        return 1;
    case kUndoNetPinRefList:
        net->pin_refs = list;
        return 1;
    case kUndoNetViaList:
        net->vias = list;
        return 1;
    case kUndoNetPadList:
        net->pads = list;
        return 1;
    case kUndoNetMemberList:
        net->test_points = list;
        return 1;
    default:
        return 0;
    }
}

int net_set_attrs(NetRec* net, ListHead* list)
{
    if (!net)
        return 0;
    net->attributes = list;
    return 1;
}

// ---- flags and queries -------------------------------------------------------------

void net_highlight(NetRec* net)
{
    if (net)
        net->flags = std::uint8_t(net->flags | kNetHighlight);
}

int net_mark(NetRec* net)
{
    if (!net)
        return 0;
    net_highlight(net);
    return 1;
}

int net_unmark(NetRec* net)
{
    if (!net)
        return 0;
    net->flags = std::uint8_t(net->flags & ~kNetHighlight);
    return 1;
}

int net_is_marked(NetRec* net) { return net && (net->flags & kNetHighlight) ? 1 : 0; }

int net_is_empty(NetRec* net)
{
    if (!net)
        return 0;
    auto empty = [](ListHead* l) { return !l || !l->first; };
    return empty(net->items) && empty(net->pads) && empty(net->vias) && empty(net->pin_refs) &&
                   empty(net->test_points)
               ? 1
               : 0;
}

int net_is_single_point(NetRec* net)
{
    if (!net || (net->items && net->items->first))
        return 0;
    NetrecCounts c = netrec_count(net);
    return c.pads + c.vias + c.pins == 1 ? 1 : 0;
}

// ---- merging -----------------------------------------------------------------------

void net_move_pads(NetRec* src, NetRec* dst)
{
    if (src && dst && src->pads && dst->pads)
        pad_list_splice(src->pads, dst->pads, dst);
}

void net_move_vias(NetRec* src, NetRec* dst)
{
    if (!src || !dst || !src->vias || !dst->vias)
        return;
    while (auto* v = static_cast<Via*>(src->vias->first)) {
        netrec_set_via_net(v, dst);
        via_move_to_list(v, src->vias, dst->vias);
    }
}

void net_move_pins(NetRec* src, NetRec* dst)
{
    if (!src || !dst || !src->pin_refs || !dst->pin_refs || !src->pin_refs->first)
        return;
    for (auto* node = static_cast<PinRefNode*>(src->pin_refs->first); node; node = node->next)
        pin_set_net(node->pin, dst);
    if (dst->pin_refs->last)
        static_cast<PinRefNode*>(dst->pin_refs->last)->next = static_cast<PinRefNode*>(src->pin_refs->first);
    else
        dst->pin_refs->first = src->pin_refs->first;
    dst->pin_refs->last = src->pin_refs->last;
    dst->pin_refs->count += src->pin_refs->count;
    src->pin_refs->first = src->pin_refs->last = nullptr;
    src->pin_refs->count = 0;
}

void net_move_items(NetRec* src, NetRec* dst)
{
    if (!src || !dst || !src->items || !dst->items)
        return;
    for (Item* it = itm_first(src->items); it; it = itm_next(it))
        itm_set_owner(it, dst);
    itm_list_splice(src->items, dst->items);
}

void net_move_testpoints(NetRec* src, NetRec* dst)
{
    if (!src || !dst || !src->test_points || !dst->test_points)
        return;
    while (auto* tp = static_cast<TestPoint*>(src->test_points->first)) {
        tp_set_net(tp, dst);
        tp_undo_unlink(src->test_points, tp, nullptr, tp_next(tp));
        tp_undo_relink(dst->test_points, tp, static_cast<TestPoint*>(dst->test_points->last), nullptr);
    }
}

void net_move_attributes(NetRec* src, NetRec* dst)
{
    if (src && dst && src->attributes && dst->attributes)
        att_list_append_list(dst->attributes, src->attributes);
}

namespace {

// Where a merge joined one member list of the source to the destination's:
// the destination's last member before it (null: that list was empty) and
// the first and last member moved (null: the source's list was empty).
struct NetrecSeam {
    void* before;
    void* first;
    void* last;
};

// The member lists in the order the merge moves them.
enum NetrecSeamList { kSeamPads, kSeamVias, kSeamPins, kSeamItems, kSeamTestPoints, kSeamAttrs, kSeamLists };

// The journal's copy of a merge: the seam of every member list, and whether
// the moved members stand in the destination (1) or in the source again (0).
struct NetrecMergeCopy {
    NetrecSeam seams[kSeamLists];
    std::int32_t merged;
};

NetrecSeam netrec_seam_of(ListHead* src, ListHead* dst)
{
    if (!src || !dst)
        return NetrecSeam{nullptr, nullptr, nullptr};
    return NetrecSeam{dst->last, src->first, src->last};
}

// Moves every member of the source into the destination, in the order the
// merge moves them, noting each list's seam.
void netrec_join(NetRec* src, NetRec* dst, NetrecMergeCopy* copy)
{
    NetrecSeam* seam = copy->seams;
    seam[kSeamPads] = netrec_seam_of(src->pads, dst->pads);
    net_move_pads(src, dst);
    seam[kSeamVias] = netrec_seam_of(src->vias, dst->vias);
    net_move_vias(src, dst);
    seam[kSeamPins] = netrec_seam_of(src->pin_refs, dst->pin_refs);
    net_move_pins(src, dst);
    seam[kSeamItems] = netrec_seam_of(src->items, dst->items);
    net_move_items(src, dst);
    seam[kSeamTestPoints] = netrec_seam_of(src->test_points, dst->test_points);
    net_move_testpoints(src, dst);
    seam[kSeamAttrs] = netrec_seam_of(src->attributes, dst->attributes);
    net_move_attributes(src, dst);
    copy->merged = 1;
}

// Takes the run of members one list's seam names out of the destination's
// list and back to the end of the source's, each member's back link at the
// source again. The run is found after the seam's member before it, else
// by a walk; a run not in the list is left alone.
template <class T, class Point>
void netrec_seam_split(ListHead* dst, ListHead* src, const NetrecSeam& seam, Point point)
{
    auto* first = static_cast<T*>(seam.first);
    if (!dst || !src || !first)
        return;
    auto* before = static_cast<T*>(seam.before);
    if (before ? before->next != first : dst->first != first) {
        before = nullptr;
        T* r = static_cast<T*>(dst->first);
        for (; r && r != first; r = r->next)
            before = r;
        if (!r)
            return;
    }
    std::int32_t moved = 1;
    T* last = first;
    for (; last != seam.last && last->next; last = last->next, ++moved)
        point(last);
    point(last);
    T* after = last->next;
    if (before)
        before->next = after;
    else
        dst->first = after;
    if (!after)
        dst->last = before;
    dst->count = dst->count > moved ? dst->count - moved : 0;
    auto* end = static_cast<T*>(src->last);
    if (end)
        end->next = first;
    else
        src->first = first;
    last->next = nullptr;
    if constexpr (std::is_same_v<T, Item>) {
        if (after)
            after->prev = before;
        first->prev = end;
    }
    src->last = last;
    src->count += moved;
}

// The members the merge moved back in the source, as they were before it.
void netrec_split(NetRec* src, NetRec* dst, NetrecMergeCopy* copy)
{
    const NetrecSeam* seam = copy->seams;
    netrec_seam_split<AttrRec>(dst->attributes, src->attributes, seam[kSeamAttrs], [](AttrRec*) {});
    netrec_seam_split<TestPoint>(dst->test_points, src->test_points, seam[kSeamTestPoints],
                                 [src](TestPoint* tp) { tp_set_net(tp, src); });
    netrec_seam_split<Item>(dst->items, src->items, seam[kSeamItems], [src](Item* it) { itm_set_owner(it, src); });
    netrec_seam_split<PinRefNode>(dst->pin_refs, src->pin_refs, seam[kSeamPins],
                                  [src](PinRefNode* node) { pin_set_net(node->pin, src); });
    netrec_seam_split<Via>(dst->vias, src->vias, seam[kSeamVias], [src](Via* v) { netrec_set_via_net(v, src); });
    netrec_seam_split<PadNode>(dst->pads, src->pads, seam[kSeamPads], [src](PadNode* p) { p->net = src; });
    copy->merged = 0;
}

}  // namespace

NetRec* net_merge(AppState* app, NetRec* src, NetRec* dst)
{
    if (!dst)
        return src;
    if (!src || src == dst)
        return dst;
    // the moves as one record, before the source's removal: undo puts the
    // source back first, then its members; a copy that cannot be made
    // leaves the moves unrecorded
    NetrecMergeCopy unrecorded{};
    auto* copy = undo_recording() ? static_cast<NetrecMergeCopy*>(mem_alloc(sizeof(NetrecMergeCopy))) : nullptr;
    netrec_join(src, dst, copy ? copy : &unrecorded);
    if (copy && !undo_record(app, kUndoChanged, kUndoNetMerge, src, dst, copy, nullptr))
        mem_free(copy, sizeof(NetrecMergeCopy));
    net_remove(app, net_list(app), src, 0);
    return dst;
}

int net_merge_swap(NetRec* src, NetRec* dst, void* copy)
{
    auto* c = static_cast<NetrecMergeCopy*>(copy);
    if (!src || !dst || !c)
        return 0;
    if (c->merged)
        netrec_split(src, dst, c);
    else
        netrec_join(src, dst, c);
    return 1;
}

void net_merge_copy_free(void* copy)
{
    if (copy)
        mem_free(copy, sizeof(NetrecMergeCopy));
}

// ---- clean-up after netlist extraction ---------------------------------------------

void net_purge_single(AppState* app, int allow_without_pads)
{
    ListHead* nets = net_list(app);
    for (NetRec* net = net_first(app); net;) {
        NetRec* next = net->next;
        NetrecCounts c = netrec_count(net);
        int remove = 0;
        if (c.pads == 1 && c.vias == 0 && c.pins == 0 && c.items == 0) {
            // the pad stays in the design as a loose pad
            pad_list_splice(net->pads, design_pads(app), nullptr);
            remove = 1;
        } else if (c.items > 0 && c.pads == 0 && c.vias == 0 && c.pins == 0) {
            if (allow_without_pads) {
                if (netrec_items_all_planes(net)) {
                    for (Item* it = itm_first(net->items); it;)
                        it = itm_delete(app, net->items, it, 1);
                    remove = 1;
                }
            } else {
                for (Item* it = itm_first(net->items); it; it = itm_next(it))
                    itm_set_owner(it, nullptr);
                itm_list_splice_undo(app, net->items, dsn_item_list(app));
                remove = 1;
            }
        } else if (c.vias == 1 && c.items == 0 && c.pins == 0) {
            if (c.pads == 0) {
                auto* via = static_cast<Via*>(net->vias->first);
                netrec_set_via_net(via, nullptr);
                via_move_to_list(via, net->vias, dsn_via_list(app));
                remove = 1;
            }
        } else if (c.pins == 1 && c.vias == 0 && c.items == 0) {
            if (c.pads == 0) {
                auto* node = static_cast<PinRefNode*>(net->pin_refs->first);
                net_pin_ref_clear_pin(node);
                net_pin_ref_remove(app, net->pin_refs, node);
                remove = 1;
            }
        } else if (c.pads == 0 && c.vias == 0 && c.pins == 0 && c.items == 0) {
            remove = 1;
        }
        if (remove)
            net_remove(app, nets, net, 0);
        net = next;
    }
}

// ---- pin references ----------------------------------------------------------------

PinRefNode* ref_list_add_node(AppState* app, ListHead* list, Component* component, CompPin* pin)
{
    if (!list)
        return nullptr;
    auto* node = static_cast<PinRefNode*>(mem_alloc(sizeof(PinRefNode)));
    if (!node)
        return nullptr;
    node->pin = pin;
    node->component = component;
    node->next = nullptr;
    auto* last = static_cast<PinRefNode*>(list->last);
    if (last)
        last->next = node;
    else
        list->first = node;
    list->last = node;
    ++list->count;
    undo_record(app, kUndoCreated, kUndoNetMemberNode, list, node, last, nullptr);
    return node;
}

PinRefNode* net_pin_ref_remove(AppState* app, ListHead* list, PinRefNode* node)
{
    if (!list || !node)
        return nullptr;
    PinRefNode* prev = nullptr;
    auto* n = static_cast<PinRefNode*>(list->first);
    for (; n && n != node; n = n->next)
        prev = n;
    if (!n)
        return nullptr;
    PinRefNode* next = node->next;
    net_pin_ref_unlink(list, node, prev, next);
    if (!undo_record(app, kUndoDeleted, kUndoNetMemberNode, list, node, prev, next))
        net_pin_ref_free(node);
    return next;
}

PinRefNode* net_pin_ref_find(NetRec* net, CompPin* pin)
{
    if (!net || !net->pin_refs)
        return nullptr;
    for (auto* n = static_cast<PinRefNode*>(net->pin_refs->first); n; n = n->next)
        if (n->pin == pin)
            return n;
    return nullptr;
}

void net_pin_ref_unlink_pin(AppState* app, CompPin* pin)
{
    NetRec* net = pin_net(pin);
    if (PinRefNode* node = net_pin_ref_find(net, pin))
        net_pin_ref_remove(app, net->pin_refs, node);
}

int net_remove_pin(AppState* app, NetRec* net, CompPin* pin)
{
    PinRefNode* node = net_pin_ref_find(net, pin);
    if (!node)
        return 0;
    net_pin_ref_remove(app, net->pin_refs, node);
    return 1;
}

void net_pin_ref_clear_pin(PinRefNode* node)
{
    if (node)
        pin_set_net(node->pin, nullptr);
}

int net_pin_ref_count(ListHead* list)
{
    int n = 0;
    for (auto* r = list ? static_cast<PinRefNode*>(list->first) : nullptr; r; r = r->next)
        ++n;
    return n;
}

int net_pin_ref_relink(ListHead* list, PinRefNode* node, PinRefNode* prev, PinRefNode* next)
{
    if (!list || !node)
        return 0;
    if (prev)
        prev->next = node;
    else
        list->first = node;
    if (!next)
        list->last = node;
    node->next = next;
    ++list->count;
    return 1;
}

int net_pin_ref_unlink(ListHead* list, PinRefNode* node, PinRefNode* prev, PinRefNode* next)
{
    if (!list || !node)
        return 0;
    if (prev)
        prev->next = next;
    else
        list->first = next;
    if (!next)
        list->last = prev;
    if (list->count > 0)
        --list->count;
    return 1;
}

void net_pin_ref_free(PinRefNode* node)
{
    if (node)
        mem_free(node, sizeof(PinRefNode));
}

// The journal's replay of a pin-reference node also keeps the pin's net
// link true: a node back in a net's list points its pin at that net, a node
// taken out of it lets go of the pin (net removal clears the link, and a pin
// moved between nets changes it, without a record of their own).
int net_pin_ref_put_back(AppState* app, ListHead* list, PinRefNode* node, PinRefNode* prev, PinRefNode* next)
{
    if (!net_pin_ref_relink(list, node, prev, next))
        return 0;
    if (NetRec* net = netrec_of_pin_list(app, list))
        pin_set_net(node->pin, net);
    return 1;
}

int net_pin_ref_take_out(AppState* app, ListHead* list, PinRefNode* node, PinRefNode* prev, PinRefNode* next)
{
    if (!net_pin_ref_unlink(list, node, prev, next))
        return 0;
    NetRec* net = netrec_of_pin_list(app, list);
    if (net && pin_net(node->pin) == net)
        pin_set_net(node->pin, nullptr);
    return 1;
}

Component* net_pin_ref_component(void* node) { return node ? static_cast<PinRefNode*>(node)->component : nullptr; }
CompPin* net_pin_ref_pin(void* node) { return node ? static_cast<PinRefNode*>(node)->pin : nullptr; }
void* net_pin_ref_first(NetRec* net) { return net && net->pin_refs ? net->pin_refs->first : nullptr; }
void* net_pin_ref_next(void* node) { return node ? static_cast<PinRefNode*>(node)->next : nullptr; }
