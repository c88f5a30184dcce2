// Layer records and the layer list: a doubly linked list ordered by number,
// its search and creation rules, the current and top layer, the change
// notification, whole-list copies for the layer dialogs, and the layer macro
// commands. Type names and classes are in layer_types.cpp.
#include <cstdint>
#include <cstring>

#include "checks/checks.h"
#include "aperture/aperture.h"
#include "design/design.h"
#include "display/display.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nced/nced.h"
#include "poly/poly.h"

namespace {

constexpr int kOn = 0;
constexpr int kOff = 1;
// A reference layer is shown but is not on: lyr_is_visible accepts it, while lyr_first_on and
// lyr_next_on pass it by.
constexpr int kRef = 2;
constexpr int kTypeGraphic = 4;
constexpr int kTypeTemporary = 13;
constexpr int kTypeNc = 21;
constexpr const char* kDefaultPrefix = "Layer_";

LayerRec* layers_first_of(ListHead* list)
{
    return list ? static_cast<LayerRec*>(list->first) : nullptr;
}

// number + 1 in 64 bits: a number of any int makes a name, cut to 15 characters
void default_name(char* out, int number)
{
    // Layer 0 becomes Layer_1. The highest int gives Layer_2147483648, which is 16 characters, so
    // the copy drops its last digit.
    char text[32];
    str_format(text, sizeof text, "%s%lld", kDefaultPrefix, static_cast<long long>(number) + 1);
    str_copy_n(out, text, 16);
}

// Makes a layer that is in no list yet; the caller links it with insert_after. It starts on, of
// the graphic type and with the default name. Returns null when the record or one of its lists
// cannot be allocated.
LayerRec* layer_new(int number)
{
    auto* l = static_cast<LayerRec*>(mem_alloc(sizeof(LayerRec)));
    if (!l)
        return nullptr;
    // Every field not set below relies on this: no links, no tool table, an empty file name, type
    // index 0 and all flags clear.
    std::memset(static_cast<void*>(l), 0, sizeof(LayerRec));
    l->pad_refs = lst_new();
    l->item_index = itm_index_new();
    l->nc_paths = lst_new_head();
    // A layer exists only with all three lists, because lyr_delete reads the first entry of the
    // item index and of the NC paths without testing the heads. If one is missing, the whole
    // record is given up.
    if (!l->pad_refs || !l->item_index || !l->nc_paths) {
        lst_free_head(l->pad_refs);
        itm_index_free(l->item_index);
        lst_free_head(l->item_index);
        lst_free_head(l->nc_paths);
        mem_free(l, sizeof(LayerRec));
        return nullptr;
    }
    l->number = number;
    l->status = kOn;
    l->type = kTypeGraphic;
    default_name(l->name, number);
    // Colours run from 2 to 15 and then repeat: layer 0 gets 2, layer 13 gets 15 and layer 14 gets
    // 2 again.
    l->flash_color = l->draw_color = number % 14 + 2;
    l->flash_visible = l->draw_visible = 1;
    // A layer that is its own partner has no mirror partner. lyr_any_mirrored and
    // lyr_remove_unused test for exactly this, so the field is not left null.
    l->partner = l;
    return l;
}

// Inserts after `after`, or at the front for none.
void insert_after(ListHead* list, LayerRec* after, LayerRec* l)
{
    // Both links of the new record are taken before the neighbours change, since after->next is
    // overwritten further down. The number is not compared here: the caller must pass the place
    // that keeps the list ascending.
    l->prev = after;
    l->next = after ? after->next : layers_first_of(list);
    if (l->next)
        l->next->prev = l;
    else
        list->last = l;
    if (after)
        after->next = l;
    else
        list->first = l;
    ++list->count;
}

// The setters receive only a layer record, so the application state to notify comes from
// app_state_current.
void layers_notify()
{
    lyr_changed_notify(app_state_current());
}

// The types that mode 2 of the layer filter lets through. Type 0 is what lyr_first_top looks for
// and type 3 what lyr_first_bottom looks for.
bool is_electrical(int type)
{
    return type == 0 || type == 1 || type == 2 || type == 3 || type == 14;
}

}  // namespace

// ---- accessors -----------------------------------------------------------------

int lyr_number(LayerRec* l) { return l ? l->number : -1; }
// The accessors accept a null layer and answer with a neutral value, so results of the searches
// can be passed straight in. Number, status and type index give -1 for it, because 0 is a real
// value of each.
int lyr_type(LayerRec* l) { return l ? l->type : kNoLayerType; }
int lyr_status(LayerRec* l) { return l ? l->status : -1; }
const char* lyr_name(LayerRec* l) { return l ? l->name : ""; }
const char* lyr_file_name(LayerRec* l) { return l ? l->file_name : ""; }
// The subtype has a meaning on NC layers only; other types read as 0 whatever the field holds.
int lyr_nc_subtype(LayerRec* l) { return l && l->type == kTypeNc ? l->nc_subtype : 0; }
int lyr_export_flag(LayerRec* l) { return l ? l->export_flag : 0; }
int lyr_mirror_flag(LayerRec* l) { return l ? l->mirror : 0; }
int lyr_negative_flag(LayerRec* l) { return l ? l->negative : 0; }
int lyr_marked(LayerRec* l) { return l ? l->marked : 0; }
int lyr_flash_visible(LayerRec* l) { return l ? l->flash_visible : 0; }
int lyr_draw_visible(LayerRec* l) { return l ? l->draw_visible : 0; }
int lyr_flash_color(LayerRec* l) { return l ? l->flash_color : 0; }
int lyr_draw_color(LayerRec* l) { return l ? l->draw_color : 0; }
int lyr_type_index(LayerRec* l) { return l ? l->type_index : -1; }
int lyr_work(LayerRec* l) { return l ? l->work : 0; }
LayerRec* lyr_partner(LayerRec* l) { return l ? l->partner : nullptr; }
LayerRec* lyr_next(LayerRec* l) { return l ? l->next : nullptr; }
LayerRec* lyr_prev(LayerRec* l) { return l ? l->prev : nullptr; }
LayerRec* lyr_first(ListHead* list) { return layers_first_of(list); }
ListHead* lyr_pad_refs(LayerRec* l) { return l ? l->pad_refs : nullptr; }
ListHead* lyr_item_index(LayerRec* l) { return l ? l->item_index : nullptr; }
ListHead* lyr_nc_paths(LayerRec* l) { return l ? l->nc_paths : nullptr; }
NcToolTable* lyr_tool_table(LayerRec* l) { return l ? l->tool_table : nullptr; }

// ---- setters ---------------------------------------------------------------------

int lyr_change_number(LayerRec* l, int number)
{
    if (!l)
        return 0;
    // The record keeps its place in the list. lyr_find and lyr_find_existing stop at the first
    // larger number and trust the last record to be the highest, so a caller that renumbers must
    // see that the order stays ascending.
    l->number = number;
    layers_notify();
    return 1;
}

int lyr_set_number(LayerRec* l, int number)
{
    return lyr_change_number(l, number);
}

namespace {

// Shared body of the notifying setters. Returns 1 only for a real change, so setting a value again
// costs no refresh. The value is converted to the field's type before the comparison, so what is
// compared is what would be stored.
template <class T>
int change_notify(LayerRec* l, T LayerRec::*field, int value)
{
    if (!l || l->*field == T(value))
        return 0;
    l->*field = T(value);
    layers_notify();
    return 1;
}

// Keeps visible characters only (printable, not blank), at most 15.
void name_filter(char* out, const char* text)
{
    // Dropped characters do not count towards the limit of 15: "Top Side" is stored as "TopSide".
    // Null text or text without a visible character gives an empty name.
    int n = 0;
    for (const char* p = text ? text : ""; *p && n < 15; ++p) {
        auto c = static_cast<unsigned char>(*p);
        if (c > ' ' && c < 0x7F)
            out[n++] = char(c);
    }
    out[n] = '\0';
}

}  // namespace

int lyr_change_status(LayerRec* l, int status) { return change_notify(l, &LayerRec::status, status); }
int lyr_change_flash_color(LayerRec* l, int c) { return change_notify(l, &LayerRec::flash_color, c); }
int lyr_change_draw_color(LayerRec* l, int c) { return change_notify(l, &LayerRec::draw_color, c); }
int lyr_change_flash_visible(LayerRec* l, int v) { return change_notify(l, &LayerRec::flash_visible, v); }
int lyr_change_draw_visible(LayerRec* l, int v) { return change_notify(l, &LayerRec::draw_visible, v); }

// Unlike the other notifying setters this one does not compare first: it notifies and returns 1
// even when the filtered name equals the old one.
int lyr_change_name(LayerRec* l, const char* text)
{
    if (!l)
        return 0;
    name_filter(l->name, text);
    layers_notify();
    return 1;
}

// The put functions write the record without notifying, for callers that change several fields or
// work on list copies. Most hand the record back, null included, so a failed search passes through
// them unharmed.
LayerRec* lyr_put_number(LayerRec* l, int number)
{
    if (l)
        l->number = number;
    return l;
}

// Sets one side only; for a pair the caller must also set the other record. A null partner is
// ignored, and a layer is unpaired by making it its own partner.
LayerRec* lyr_put_partner(LayerRec* l, LayerRec* partner)
{
    if (l && partner)
        l->partner = partner;
    return l;
}

LayerRec* lyr_put_file_name(LayerRec* l, const char* name)
{
    if (l)
        str_copy_n(l->file_name, name ? name : "", sizeof l->file_name);
    return l;
}

LayerRec* lyr_put_export_flag(LayerRec* l, int v)
{
    if (l)
        l->export_flag = std::uint8_t(v);
    return l;
}

LayerRec* lyr_put_marked(LayerRec* l, int v)
{
    if (l)
        l->marked = std::uint8_t(v);
    return l;
}

LayerRec* lyr_put_mirror_flag(LayerRec* l, int v)
{
    if (l)
        l->mirror = v ? 1 : 0;
    return l;
}

LayerRec* lyr_put_negative_flag(LayerRec* l, int v)
{
    // Values other than 0 and 1 leave the flag as it was, whereas the mirror flag takes every
    // non-zero value as 1.
    if (l && (v == 0 || v == 1))
        l->negative = std::uint8_t(v);
    return l;
}

LayerRec* lyr_put_type_index(LayerRec* l, int index)
{
    if (l)
        l->type_index = index;
    return l;
}

LayerRec* lyr_put_type(LayerRec* l, int type)
{
    if (l) {
        l->type = type;
        // Keeps the rule that only NC layers carry a subtype. For the same reason
        // lyr_put_nc_subtype stores 0 on other types, so the type has to be set before the
        // subtype.
        if (type != kTypeNc)
            l->nc_subtype = 0;
    }
    return l;
}

LayerRec* lyr_put_nc_subtype(LayerRec* l, int subtype)
{
    if (l)
        l->nc_subtype = l->type == kTypeNc ? subtype : 0;
    return l;
}

// Returns 1 only when the table really changed; lyr_assign_tool_table uses this to decide whether
// the design was modified.
int lyr_put_tool_table(LayerRec* l, NcToolTable* table)
{
    if (!l || l->tool_table == table)
        return 0;
    l->tool_table = table;
    return 1;
}

LayerRec* lyr_put_work(LayerRec* l, int value)
{
    if (l)
        l->work = value;
    return l;
}

// ---- list operations --------------------------------------------------------------

LayerRec* lyr_find(ListHead* list, int number)
{
    // This search creates the layer when the number is missing, so null means a number out of
    // range, no list or no memory. Use lyr_find_existing where a mere question must not add a
    // layer.
    if (!list || number < 0 || number > kLayerNumberMax)
        return nullptr;
    auto* last = static_cast<LayerRec*>(list->last);
    LayerRec* after = nullptr;
    // The last record is tried first, which makes appending in ascending order cheap: no walk is
    // needed when the number is equal to or above the highest.
    if (last && last->number == number)
        return last;
    if (last && last->number < number) {
        after = last;
    } else {
        // Remembers the last layer with a smaller number. With layers 0, 2 and 5 and number 3, the
        // walk stops at 5 and the new layer goes in after 2. If even the first number is larger,
        // or the list is empty, it goes to the front.
        for (LayerRec* l = layers_first_of(list); l; l = l->next) {
            if (l->number == number)
                return l;
            if (l->number > number)
                break;
            after = l;
        }
    }
    LayerRec* l = layer_new(number);
    if (!l)
        return nullptr;
    insert_after(list, after, l);
    layers_notify();
    return l;
}

LayerRec* lyr_find_existing(ListHead* list, int number)
{
    if (!list || number < 0)
        return nullptr;
    auto* last = static_cast<LayerRec*>(list->last);
    // A number above the highest is answered without a walk; this also covers the empty list.
    if (!last || last->number < number)
        return nullptr;
    for (LayerRec* l = layers_first_of(list); l; l = l->next) {
        if (l->number == number)
            return l;
        if (l->number > number)
            break;
    }
    return nullptr;
}

int lyr_max_number(ListHead* list)
{
    auto* last = list ? static_cast<LayerRec*>(list->last) : nullptr;
    return last ? last->number : -1;
}

LayerRec* lyr_new_last(ListHead* list)
{
    if (!list)
        return nullptr;
    // An empty list reports -1, so its first layer gets number 0. Gaps below the highest number
    // are not filled: layers 0 and 4 lead to 5.
    const int highest = lyr_max_number(list);
    if (highest >= kLayerNumberMax)
        return nullptr;
    return lyr_find(list, highest + 1);
}

// Unlinks the layer, releases what hangs on it and then the record. The layer must belong to the
// given list, because the list's ends and count are adjusted without a check. Partner fields of
// other layers are not touched here.
int lyr_delete(AppState* app, ListHead* list, LayerRec* l)
{
    if (!list || !l)
        return 0;
    if (l->prev)
        l->prev->next = l->next;
    else
        list->first = l->next;
    if (l->next)
        l->next->prev = l->prev;
    else
        list->last = l->prev;
    --list->count;
    // The contents of each list go before its head, since they are reached through it. The NC
    // paths are released while the layer record still exists, because the call is given the layer
    // too.
    if (l->item_index->first)
        itm_index_free(l->item_index);
    lst_free_head(l->item_index);
    poly_free_ref_chain(l->pad_refs);
    lst_free_head(l->pad_refs);
    if (l->nc_paths->first)
        nc_path_list_release(app, l, l->nc_paths);
    lst_free_head(l->nc_paths);
    // a composite slot must not keep the freed record
    comp_forget_layer(comp_list(app), l);
    mem_free(l, sizeof(LayerRec));
    // Comes last, so that whatever the notification refreshes meets a list without the freed
    // layer.
    layers_notify();
    return 1;
}

LayerRec* lyr_find_by_name(ListHead* list, const char* text)
{
    for (LayerRec* l = layers_first_of(list); l; l = l->next)
        if (text && std::strcmp(l->name, text) == 0)
            return l;
    return nullptr;
}

// The given layer itself is not tested, so passing each result back in steps through all layers of
// the type. lyr_find_type therefore tests the first layer on its own.
LayerRec* lyr_next_of_type_after(LayerRec* layer, int type)
{
    for (LayerRec* l = layer ? layer->next : nullptr; l; l = l->next)
        if (l->type == type)
            return l;
    return nullptr;
}

LayerRec* lyr_find_type(ListHead* list, int type)
{
    LayerRec* f = layers_first_of(list);
    if (!f)
        return nullptr;
    return f->type == type ? f : lyr_next_of_type_after(f, type);
}

LayerRec* lyr_first_of_type(ListHead* list, int type) { return lyr_find_type(list, type); }
LayerRec* lyr_first_top(ListHead* list) { return lyr_find_type(list, 0); }
LayerRec* lyr_first_bottom(ListHead* list) { return lyr_find_type(list, 3); }
LayerRec* lyr_first_border(ListHead* list) { return lyr_find_type(list, 6); }

// A walk that keeps its place as a layer number. Start with -1: with NC layers 3 and 7, successive
// calls set 3, 7 and then -1 with a null result, and a further call would start over. A null
// pointer asks for the first match only.
LayerRec* lyr_next_of_type(ListHead* list, int type, int* number)
{
    LayerRec* start = nullptr;
    if (number && *number != -1) {
        // If the layer with the remembered number is gone, the walk ends here rather than starting
        // again from the front.
        start = lyr_find_existing(list, *number);
        start = start ? start->next : nullptr;
    } else {
        start = layers_first_of(list);
    }
    for (LayerRec* l = start; l; l = l->next) {
        if (l->type == type) {
            if (number)
                *number = l->number;
            return l;
        }
    }
    if (number)
        *number = -1;
    return nullptr;
}

int lyr_is_named(LayerRec* l)
{
    // Only the six characters of the prefix are compared, so Layer_x also counts as unnamed.
    // lyr_has_default_name is stricter and wants the exact name for the number.
    return l && std::strncmp(l->name, kDefaultPrefix, 6) != 0 ? 1 : 0;
}

// Finds the first layer behind the given one, or from the front for null, that is free by the
// test: 0 wants a default-style name, 1 wants no data, 2 wants both. Without a match it appends a
// new layer if asked to, which can still give null at the highest number.
LayerRec* lyr_find_free_or_new_ex(AppState* app, ListHead* list, int test, LayerRec* after, int create)
{
    // The shared usage pass covers the layers of the current list only. For another list, or when
    // it cannot be allocated, the pointer stays null and lyr_use_is_unused tests each layer on its
    // own, which gives the answer at a higher cost.
    LayerUse* use = test != 0 && list == app->current_list ? lyr_use_new(app, nullptr, 0, 1) : nullptr;
    LayerRec* found = nullptr;
    for (LayerRec* l = after ? after->next : layers_first_of(list); l && !found; l = l->next) {
        bool unnamed = !lyr_is_named(l);
        bool unused = test != 0 && lyr_use_is_unused(app, use, l, 1);
        if ((test == 0 && unnamed) || (test == 1 && unused) || (test == 2 && unnamed && unused))
            found = l;
    }
    lyr_use_free(use);
    if (found)
        return found;
    return create ? lyr_new_last(list) : nullptr;
}

LayerRec* lyr_find_free_or_new(AppState* app, ListHead* list, int test, LayerRec* after)
{
    return lyr_find_free_or_new_ex(app, list, test, after, 1);
}

// Returns the existing temporary layer or turns a free one into it. Test 2 makes sure that neither
// a named layer nor one with data is taken over. The result is null when no layer can be had,
// which lyr_put_type tolerates.
LayerRec* lyr_temporary(AppState* app, ListHead* list)
{
    if (LayerRec* l = lyr_find_type(list, kTypeTemporary))
        return l;
    LayerRec* l = lyr_find_free_or_new(app, list, 2, nullptr);
    lyr_put_type(l, kTypeTemporary);
    return l;
}

int lyr_is_visible(LayerRec* l)
{
    return l && (l->status == kOn || l->status == kRef) ? 1 : 0;
}

LayerRec* lyr_next_on(LayerRec* layer)
{
    for (LayerRec* l = layer ? layer->next : nullptr; l; l = l->next)
        if (l->status == kOn)
            return l;
    return nullptr;
}

LayerRec* lyr_first_on(ListHead* list)
{
    LayerRec* f = layers_first_of(list);
    return f && f->status == kOn ? f : lyr_next_on(f);
}

LayerRec* lyr_next_visible(LayerRec* layer)
{
    for (LayerRec* l = layer ? layer->next : nullptr; l; l = l->next)
        if (lyr_is_visible(l))
            return l;
    return nullptr;
}

LayerRec* lyr_first_visible(ListHead* list)
{
    LayerRec* f = layers_first_of(list);
    return lyr_is_visible(f) ? f : lyr_next_visible(f);
}

int lyr_count(ListHead* list)
{
    int n = 0;
    for (LayerRec* l = layers_first_of(list); l; l = l->next)
        ++n;
    return n;
}

// Positions count from 0 in list order and differ from layer numbers once there are gaps: in a
// list of layers 0, 2 and 5, position 1 is layer 2. lyr_position is the inverse and gives -1 for a
// layer not in the list.
LayerRec* lyr_nth(ListHead* list, int position)
{
    if (position < 0)
        return nullptr;
    LayerRec* l = layers_first_of(list);
    for (int i = 0; l && i < position; ++i)
        l = l->next;
    return l;
}

int lyr_position(ListHead* list, LayerRec* layer)
{
    int i = 0;
    for (LayerRec* l = layers_first_of(list); l; l = l->next, ++i)
        if (l == layer)
            return i;
    return -1;
}

int lyr_any_mirrored(ListHead* list)
{
    for (LayerRec* l = layers_first_of(list); l; l = l->next)
        if (l->partner && l->partner != l)
            return 1;
    return 0;
}

int lyr_any_nc_on(AppState* app)
{
    for (LayerRec* l = layers_first_of(app->current_list); l; l = l->next)
        if (l->type == kTypeNc && l->status == kOn)
            return 1;
    return 0;
}

// Gives an NC layer only when the choice is unambiguous: null means none or more than one.
// lyr_single_drill_nc works the same way but counts only NC layers with drills.
LayerRec* lyr_single_nc(AppState* app)
{
    LayerRec* found = nullptr;
    for (LayerRec* l = layers_first_of(app->current_list); l; l = l->next) {
        if (l->type != kTypeNc)
            continue;
        if (found)
            return nullptr;
        found = l;
    }
    return found;
}

LayerRec* lyr_single_drill_nc(AppState* app)
{
    LayerRec* found = nullptr;
    for (LayerRec* l = layers_first_of(app->current_list); l; l = l->next) {
        if (l->type != kTypeNc || !nc_layer_has_drills(app, l))
            continue;
        if (found)
            return nullptr;
        found = l;
    }
    return found;
}

LayerRec* lyr_find_by_type_index(ListHead* list, int type, int index)
{
    // Negative indexes are refused, so the -1 that lyr_stackup_ordinals gives to layers outside
    // the stack can never be matched.
    if (type < 0 || type > 22 || index < 0)
        return nullptr;
    for (LayerRec* l = layers_first_of(list); l; l = l->next)
        if (l->type == type && l->type_index == index)
            return l;
    return nullptr;
}

LayerRec* lyr_get_by_type_index(ListHead* list, int type, int index)
{
    if (LayerRec* l = lyr_find_by_type_index(list, type, index))
        return l;
    // The search returns null both for arguments out of range and for a missing layer. Without
    // this second test a bad type or index would create a layer.
    if (type < 0 || type > 22 || index < 0)
        return nullptr;
    LayerRec* l = lyr_new_last(list);
    if (!l)
        return nullptr;
    // lyr_name_from_type is given nothing but the record, so the type and index must be in place
    // before it runs.
    lyr_put_type(l, type);
    l->type_index = index;
    lyr_name_from_type(l);
    return l;
}

int lyr_max_type_index(ListHead* list, int type)
{
    int best = -1;
    for (LayerRec* l = layers_first_of(list); l; l = l->next)
        if (l->type == type && l->type_index > best)
            best = l->type_index;
    return best;
}

LayerRec* lyr_find_by_label(ListHead* list, const char* label)
{
    int number = 0;
    if (!comp_parse_label(label, &number))
        return nullptr;
    // Labels count from 1 and layer numbers from 0, so a parsed 3 means layer 2. A parsed 0
    // becomes -1, which the search refuses.
    return lyr_find_existing(list, number - 1);
}

int lyr_has_default_name(AppState* app, int number)
{
    LayerRec* l = lyr_find_existing(app->current_list, number);
    if (!l)
        return 0;
    char name[16];
    // Builds the exact name for this number, so layer 2 passes with Layer_3 but not with Layer_9.
    default_name(name, number);
    return std::strcmp(l->name, name) == 0 ? 1 : 0;
}

int lyr_take_of_type(AppState* app, int type, int create)
{
    if (LayerRec* l = lyr_find_type(app->current_list, type)) {
        // The -2 arguments and the null name mean leave unchanged: lyr_change_properties acts only
        // on values from 0 up. All this call does is turn the found layer on.
        lyr_change_properties(app, l->number, -2, -2, -2, kOn, nullptr);
        return l->number;
    }
    if (!create)
        return -1;
    LayerRec* l = lyr_find_free_or_new(app, app->current_list, 2, nullptr);
    if (!l)
        return -1;
    lyr_put_type(l, type);
    return l->number;
}

// ---- the layer filter ----------------------------------------------------------

int lyr_filter_match(int mode, LayerRec* reference, int type, LayerRec* layer)
{
    if (!layer)
        return 0;
    // This test must precede the NC test: the reference layer passes in every mode, even when it
    // is an NC layer, while other NC layers never pass. An unknown mode therefore lets the
    // reference through and nothing else.
    if (layer == reference)
        return 1;
    if (layer->type == kTypeNc)
        return 0;
    switch (mode) {
    case 1:
        return 1;
    case 2:
        return is_electrical(layer->type) ? 1 : 0;
    case 3:
        return layer->type == type ? 1 : 0;
    // The type comes from the argument but the index from the reference layer, so without a
    // reference this mode matches nothing.
    case 4:
        return layer->type == type && reference && layer->type_index == reference->type_index ? 1 : 0;
    default:
        return 0;
    }
}

LayerRec* lyr_filter_next(LayerRec* layer, const LayerFilter* filter)
{
    for (LayerRec* l = layer ? layer->next : nullptr; l; l = l->next)
        if (lyr_filter_match(filter->mode, filter->reference, filter->type, l))
            return l;
    return nullptr;
}

LayerRec* lyr_filter_first(ListHead* list, const LayerFilter* filter)
{
    LayerRec* f = layers_first_of(list);
    if (f && lyr_filter_match(filter->mode, filter->reference, filter->type, f))
        return f;
    return lyr_filter_next(f, filter);
}

// ---- whole lists ------------------------------------------------------------------

LayerRec* lyr_copy_props(LayerRec* to, LayerRec* from)
{
    // Copies what a user can set, not the number, the work value, the links or the layer's own
    // data lists; those stay with each record. A null on either side does nothing, which
    // lyr_list_restore relies on for missing layers.
    if (!to || !from)
        return to;
    std::memcpy(to->name, from->name, sizeof to->name);
    to->type = from->type;
    to->status = from->status;
    to->flash_visible = from->flash_visible;
    to->draw_visible = from->draw_visible;
    to->flash_color = from->flash_color;
    to->draw_color = from->draw_color;
    std::memcpy(to->file_name, from->file_name, sizeof to->file_name);
    // The pointer is copied as it is, so in a list copy it points to a record of the source list,
    // even for a layer that is its own partner. Restoring into the source list thus brings the old
    // pairs back.
    to->partner = from->partner;
    to->mirror = from->mirror;
    to->negative = from->negative;
    to->export_flag = from->export_flag;
    to->marked = from->marked;
    to->nc_subtype = from->nc_subtype;
    to->type_index = from->type_index;
    to->tool_table = from->tool_table;
    return to;
}

// The copy has properties but no pads, items or NC paths. Records are linked directly rather than
// through lyr_find, so no notification is sent. When memory runs out the copy simply ends early,
// and only a missing head gives null.
ListHead* lyr_list_copy(ListHead* list)
{
    ListHead* copy = lst_new();
    if (!copy)
        return nullptr;
    for (LayerRec* l = layers_first_of(list); l; l = l->next) {
        LayerRec* c = layer_new(l->number);
        if (!c)
            break;
        insert_after(copy, static_cast<LayerRec*>(copy->last), c);
        lyr_copy_props(c, l);
    }
    return copy;
}

// Matches the layers by number. With create set, missing layers are made again; otherwise they are
// skipped. Layers that the copy does not have keep their properties. Copying properties sends no
// notification, so the caller has to refresh the display.
int lyr_list_restore(ListHead* list, ListHead* copy, int create)
{
    for (LayerRec* c = layers_first_of(copy); c; c = c->next) {
        LayerRec* l = create ? lyr_find(list, c->number) : lyr_find_existing(list, c->number);
        lyr_copy_props(l, c);
    }
    return 1;
}

int lyr_list_clear(AppState* app, ListHead* list)
{
    // Ends because lyr_delete unlinks the first layer each time. Each deletion also sends its own
    // notification.
    while (LayerRec* l = layers_first_of(list))
        lyr_delete(app, list, l);
    return 1;
}

// Releases the head alone. The records are reached through it, so lyr_list_clear has to run before
// this.
int lyr_list_free_head(ListHead* list)
{
    lst_free_head(list);
    return 1;
}

int lyr_clear_export_flags(ListHead* list)
{
    for (LayerRec* l = layers_first_of(list); l; l = l->next)
        l->export_flag = 0;
    return 1;
}

int lyr_mark_all(ListHead* list, int value)
{
    // The mark is one byte wide, so only the low eight bits count: 256 is stored as 0.
    for (LayerRec* l = layers_first_of(list); l; l = l->next)
        l->marked = std::uint8_t(value);
    return 1;
}

int lyr_list_clear_work(ListHead* list, int value)
{
    for (LayerRec* l = layers_first_of(list); l; l = l->next)
        l->work = value;
    return 1;
}

// Writes the status directly: no notification is sent, and the current layer goes off as well,
// which lyr_change_properties would refuse.
int lyr_all_off_keep_ref(ListHead* list)
{
    for (LayerRec* l = layers_first_of(list); l; l = l->next)
        if (l->status != kRef)
            l->status = kOff;
    return 1;
}

// ---- notification, current and top layer -------------------------------------------

int lyr_changed_notify(AppState* app)
{
    // While the settings are being reset nothing is refreshed. Otherwise the toolbar, the layer
    // bar and the session's edit filter are brought in line with the layers, and each is skipped
    // where its owner does not exist.
    if (!app || (app->settings && app->settings->reset_in_progress))
        return 0;
    if (app->window && app->window->toolbar)
        ui_toolbar_refresh_later(app);
    lyr_bar_request_repaint(app);
    if (app->session && app->session->filter)
        edit_filter_layers_from_display(app, app->session->filter);
    return 1;
}

LayerRec* lyr_current_id(AppState* app)
{
    if (!app)
        return nullptr;
    // The Symbol editor keeps its current layer in drawing attributes of its own.
    // drawattr_set_layer makes the same choice, and the two must agree or a layer set here would
    // not be read back.
    if (app->current_editor == kEditorSymbol)
        return app->attr_ex ? app->attr_ex->layer : nullptr;
    return app->attr ? app->attr->layer : nullptr;
}

int lyr_current_number(AppState* app)
{
    return lyr_number(lyr_current_id(app));
}

int drawattr_set_layer(AppState* app, LayerRec* layer)
{
    if (!app)
        return 0;
    if (app->current_editor == kEditorSymbol) {
        drawattrex_bind_layer(app->attr_ex, layer);
        return 1;
    }
    app->attr->layer = layer;
    return 1;
}

int drawattrex_bind_layer(DrawAttrEx* attr, LayerRec* layer)
{
    if (!attr)
        return 0;
    attr->layer = layer;
    // The attributes keep the type beside the layer. Binding null clears the layer but leaves the
    // last type standing.
    if (layer)
        attr->layer_type = lyr_type(layer);
    return 1;
}

// Makes the numbered layer current, creating it if it does not exist, and turns it on if it was
// off; a reference layer stays a reference. Afterwards the NC tool table and the layer displays
// follow the new layer.
int lyr_make_current(AppState* app, int number)
{
    if (!app || number < 0)
        return 0;
    LayerRec* l = lyr_find(app->current_list, number);
    if (!l)
        return 0;
    // Must be read before the new layer is set, because the layer bar is told further down which
    // layer was current.
    LayerRec* old_current = lyr_current_id(app);
    drawattr_set_layer(app, l);
    if (l->status == kOff)
        lyr_change_status(l, kOn);
    if (app->current_editor != kEditorSymbol) {
        if (view_negate_top_on(app))
            view_negate_top_set(app, 0);
        nc_tool_select_table(app, nullptr, nc_tbl_number(l->tool_table));
    }
    lyr_bar_current_changed(app, old_current);
    // The selection in the layer toolbar moves only while no command is active; the refresh below
    // happens either way.
    if (!app->command || !app->command->id)
        tb_layers_select_current(app);
    tb_layers_refresh(app);
    return 1;
}

LayerRec* lyr_top(AppState* app)
{
    return app && app->settings ? app->settings->top_layer : nullptr;
}

int lyr_set_top(AppState* app, int number)
{
    LayerRec* l = lyr_find_existing(app->current_list, number);
    // Stored before the test on purpose of the flow: an unknown number clears the top layer and
    // returns 0, so a number such as -1 switches it off.
    app->settings->top_layer = l;
    if (!l)
        return 0;
    if (l->status == kOff)
        lyr_change_status(l, kOn);
    // When the new top layer is also the current one, the negated top view is switched off and the
    // whole view must be redrawn. In other cases drawing this one layer is enough.
    if (view_negate_top_on(app) && l == lyr_current_id(app)) {
        view_negate_top_set(app, 0);
        ui_redraw_view(app);
    } else {
        draw_layer(app, l);
    }
    return 1;
}

// Changes several properties at once; a negative number or a null or blank name leaves that
// property alone. The layer is created if missing. A result of 1 says that the layer exists, not
// that something changed.
int lyr_change_properties(AppState* app, int number, int draw_color, int flash_color, int type, int status,
                          const char* name)
{
    LayerRec* l = lyr_find(app->current_list, number);
    if (!l)
        return 0;
    if (draw_color >= 0)
        lyr_change_draw_color(l, draw_color);
    if (flash_color >= 0)
        lyr_change_flash_color(l, flash_color);
    if (type >= 0)
        lyr_put_type(l, type);
    // The current layer cannot be turned off this way; the request is passed over silently and the
    // other properties still apply.
    if (status >= 0 && !(status == kOff && l == lyr_current_id(app))) {
        lyr_change_status(l, status);
        // A layer that is off must not remain the top layer; lyr_set_top keeps the same rule by
        // turning its layer on.
        if (status == kOff && lyr_top(app) == l)
            app->settings->top_layer = nullptr;
    }
    if (name && !str_is_blank(name) && std::strcmp(name, l->name) != 0)
        lyr_change_name(l, name);
    return 1;
}

int lyr_set_type_and_index(AppState* app, int number, int type, int index)
{
    LayerRec* l = lyr_find(app->current_list, number);
    if (!l)
        return 0;
    lyr_put_type(l, type);
    l->type_index = index;
    return 1;
}

int lyr_assign_tool_table(AppState* app, LayerRec* layer, NcToolTable* table)
{
    if (!layer)
        return 0;
    // Assigning the same table again neither marks the design as modified nor selects the table
    // anew, yet still returns 1. The active tool table follows only when the current layer is
    // concerned.
    if (lyr_put_tool_table(layer, table)) {
        app_mark_modified(app);
        if (layer == lyr_current_id(app))
            nc_tool_select_table(app, nullptr, nc_tbl_number(table));
    }
    return 1;
}

int lyr_set_mirror(AppState* app, int number, int value)
{
    lyr_put_mirror_flag(lyr_find(app->current_list, number), value);
    // app->command must be set. The command is marked done even if no layer was found or the flag
    // did not change; lyr_set_negative does the same.
    app->command->done = 1;
    return 1;
}

int lyr_set_negative(AppState* app, int number, int value)
{
    lyr_put_negative_flag(lyr_find(app->current_list, number), value);
    app->command->done = 1;
    return 1;
}

int lyr_redraw_number(AppState* app, int number)
{
    LayerRec* l = lyr_find_existing(app->current_list, number);
    if (l)
        draw_layer(app, l);
    return l ? 1 : 0;
}

// Numbers the layers of each type from 0 in the order of the layer set of type 3. Members of types
// 0, 1, 1 and 3 get the indexes 0, 0, 1 and 0. Without such a set it returns 0 and leaves the
// indexes alone.
int lyr_stackup_ordinals(AppState* app)
{
    LayerSet* stack = lyr_set_find_by_type(dsn_layer_sets(app), 3);
    if (!stack)
        return 0;
    ListHead* list = app->lists[0];
    // Clears old ordinals first, so layers outside the set end with -1 and cannot be confused with
    // numbered ones.
    for (LayerRec* l = layers_first_of(list); l; l = l->next)
        l->type_index = -1;
    for (int type = 0; type <= 23; ++type) {
        int next = 0;
        for (void* m = lyr_set_first_member(stack); m; m = lyr_set_next_member(m)) {
            LayerRec* l = lyr_set_member_layer(m);
            if (l && l->type == type)
                l->type_index = next++;
        }
    }
    return 1;
}

// ---- macro commands ---------------------------------------------------------------------

int mc_settoplayer(AppState* app, int a1) { return lyr_set_top(app, a1); }
// Returns 0 when the visibility already had this value, not only for a missing layer.
int mc_view_layer_flash(LayerRec* layer, int a2) { return lyr_change_flash_visible(layer, a2); }
int mc_view_layer_draw(LayerRec* layer, int a2) { return lyr_change_draw_visible(layer, a2); }
int mc_edit_sym_layer(AppState* app, int a1, int a2, int a3) { return lyr_set_type_and_index(app, a1, a2, a3); }
int mc_set_layer_ords(AppState* app) { return lyr_stackup_ordinals(app); }
int mc_set_layermirrorstate(AppState* app, int a1, int a2) { return lyr_set_mirror(app, a1, a2); }
int mc_layer_setimagepolarity(AppState* app, int a1, int a2) { return lyr_set_negative(app, a1, a2); }

int mc_nc_set_layer_rank(LayerRec* layer, int a2)
{
    lyr_put_nc_subtype(layer, a2);
    // Reports only that a layer was given: on a layer that is not NC the subtype becomes 0 and the
    // result is still 1.
    return layer ? 1 : 0;
}

// ---- usage tests -------------------------------------------------------------------------

int lyr_remove_unused(AppState* app)
{
    ListHead* list = app->current_list;
    // removing an unused layer leaves the others' use as it was: one pass
    // answers for all of them
    LayerUse* use = lyr_use_new(app, nullptr, 0, 0);
    // A layer in a mirror pair stays, whether it names a partner itself or another layer names it.
    // The partners are read afresh from the list at each call, while the data question is answered
    // from the single usage pass.
    auto removable = [&](LayerRec* l) {
        if (l->partner && l->partner != l)
            return false;
        for (LayerRec* o = layers_first_of(list); o; o = o->next)
            if (o != l && o->partner == l)
                return false;
        return lyr_use_is_unused(app, use, l, 0) != 0;
    };
    LayerRec* first = layers_first_of(list);
    for (LayerRec* l = first ? first->next : nullptr; l;) {
        // Taken before the removal, which may free the record.
        LayerRec* next = l->next;
        if (removable(l))
            edit_layer_remove(app, l->number, 0);
        l = next;
    }
    first = layers_first_of(list);
    // The first layer is tried last and only if another one is left, so the list is not emptied.
    // If all of three layers are removable, the second and third are taken out and the first
    // stays.
    if (first && first->next && removable(first))
        edit_layer_remove(app, first->number, 0);
    lyr_use_free(use);
    return 1;
}

LayerSetList* lyr_sets_put_thru_drill(LayerSetList* sets, LayerRec* layer)
{
    if (sets)
        sets->thru_drill = layer;
    return sets;
}

int mc_update_layerbar()
{
    return lyr_changed_notify(app_state_current());
}

// ---- aperture use of a layer ------------------------------------------------------------

namespace {

constexpr int kShapeRound = 1;
constexpr int kShapeSquare = 2;

void mark_items(ApertureTable* table, ListHead* items, LayerRec* l)
{
    for (Item* i = itm_find_on_layer(items, l); i; i = itm_next_on_layer(i, l))
        if (itm_width(i) < 0 && itm_aperture(i) >= 0)
            apt_table_set_used(table, itm_aperture(i));
}

void mark_pads(AppState* app, ApertureTable* table, ListHead* pads, LayerRec* l)
{
    for (PadNode* p = pad_first_on_layer(pads, l); p; p = pad_next_on_layer(p, l))
        if (pad_dcode(app, p) >= 0)
            apt_table_set_used(table, pad_dcode(app, p));
}

}  // namespace

// Marks the apertures that items and pads of the design and its nets use on one layer. The marks
// live in the shared aperture table, so each call replaces those of the call before. An unknown
// number returns 0 with all marks cleared.
int lyr_mark_apertures(AppState* app, int number)
{
    ApertureTable* table = app->apertures;
    apt_table_clear_used(table);
    LayerRec* l = lyr_find_existing(app->current_list, number);
    if (!l)
        return 0;
    mark_items(table, dsn_item_list(app), l);
    mark_pads(app, table, dsn_pad_list(app), l);
    for (NetRec* net = net_first(app); net; net = net_next(net)) {
        mark_items(table, net_items(net), l);
        mark_pads(app, table, net_pads(net), l);
    }
    return 1;
}

std::int32_t lyr_max_round_aperture(AppState* app, int number)
{
    // The result is not needed: for an unknown number no aperture is marked, so the loop finds
    // nothing and the answer is 0.
    lyr_mark_apertures(app, number);
    ApertureTable* table = app->apertures;
    std::int32_t best = 0;
    for (int i = 0; i <= apt_table_highest(table); ++i) {
        if (!apt_table_is_used(table, i))
            continue;
        int type = apt_table_entry_type(table, i);
        // Square apertures count as well as round ones, and the X size stands for both.
        if (type != kShapeRound && type != kShapeSquare)
            continue;
        std::int32_t size = apt_size_x(apt_table_get(table, i));
        if (size >= 1 && size > best)
            best = size;
    }
    return best;
}

// Takes every shape by its largest dimension, where lyr_max_round_aperture looks at round and
// square ones only. It too replaces the table's marks, and gives 0 when the layer uses no
// aperture.
std::int32_t lyr_max_aperture_dimension(AppState* app, int number)
{
    lyr_mark_apertures(app, number);
    ApertureTable* table = app->apertures;
    std::int32_t best = 0;
    for (int i = 0; i <= apt_table_highest(table); ++i)
        if (apt_table_is_used(table, i) && apt_table_entry_max_dimension(table, i) > best)
            best = apt_table_entry_max_dimension(table, i);
    return best;
}
