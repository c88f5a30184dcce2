// NC tools (NcTool) inside their table: lookup, find-or-add and numbering,
// copying and comparison, field setters, plating, compensation offsets and
// sorting.
#include "aperture/aperture.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

#include <cstring>

namespace {

// The values new tools take; they live for the program run.
NcToolDefaults g_nctool_defaults = {21166666, 211666666, 0, 60000, 2000};

constexpr std::int32_t kNcToolNewSize = 1270000; // 100 mil
// Highest reference a tool may get; adding and renumbering both refuse anything above it.
constexpr int kNcToolMaxRef = 100;
constexpr int kNcToolColours = 15; // palette indices 1..15; 0 is the background

NcTool* nctool_first(NcToolTable* table)
{
    return table ? static_cast<NcTool*>(table->tools.first) : nullptr;
}

// Shared by the setters: stores the value only if it differs and returns 1 for a real change,
// which is what callers use to decide whether the design was modified.
template <typename T> int nctool_put(T& field, T value)
{
    if (field == value)
        return 0;
    field = value;
    return 1;
}

} // namespace

NcToolDefaults nc_tool_defaults()
{
    return g_nctool_defaults;
}
// Affects only tools created afterwards; tools already in a table keep their own feeds, speed and
// hit limit.
void nc_tool_set_defaults(const NcToolDefaults& values)
{
    g_nctool_defaults = values;
}

// The new tool belongs to no table yet and has reference 0, so the caller must number it before
// appending, or nc_tool_find can't reach it. Returns null when memory runs out.
NcTool* nc_tool_new()
{
    auto* t = static_cast<NcTool*>(mem_alloc(sizeof(NcTool)));
    if (!t)
        return nullptr;
    // Clears next, cap, link_tool and the other fields that get no value below.
    std::memset(static_cast<void*>(t), 0, sizeof *t);
    t->size = kNcToolNewSize;
    t->infeed = g_nctool_defaults.infeed;
    t->outfeed = g_nctool_defaults.outfeed;
    t->feed_rate = g_nctool_defaults.feed_rate;
    t->rpms = g_nctool_defaults.rpms;
    t->max_hits = g_nctool_defaults.max_hits;
    t->shape = 1;
    // With use_size on, display_size must equal size, which is why both start from the same
    // constant.
    t->use_size = 1;
    t->display_size = kNcToolNewSize;
    t->display_aperture = -1;
    return t;
}

NcTool* nc_tool_find(NcToolTable* table, int reference)
{
    // Reference 0 stands for "no tool", so it never matches, not even a tool that has not been
    // numbered yet.
    if (reference == 0)
        return nullptr;
    for (NcTool* t = nctool_first(table); t; t = t->next)
        if (t->reference == reference)
            return t;
    return nullptr;
}

NcTool* nc_tool_lookup(ListHead* tables, int table_number, int reference)
{
    return nc_tool_find(nc_tbl_find(tables, table_number), reference);
}

// Type 1 means Either and matches from both sides: wanted 1 accepts any tool, and a type 1 tool
// suits any request. Otherwise the types must be equal, so wanted 2 with a type 3 tool gives 0.
int nc_tool_type_fits(int wanted, int tool_type)
{
    return wanted == 1 || tool_type == 1 || tool_type == wanted ? 1 : 0;
}

int nc_tool_fits(NcTool* tool, int type)
{
    return tool ? nc_tool_type_fits(type, tool->type) : 0;
}

NcTool* nc_tool_first_fitting(NcToolTable* table, int type)
{
    for (NcTool* t = nctool_first(table); t; t = t->next)
        if (nc_tool_fits(t, type))
            return t;
    return nullptr;
}

NcTool* nc_tool_first_millable(NcToolTable* table)
{
    for (NcTool* t = nctool_first(table); t; t = t->next)
        if (t->type == 1 || t->type == 2)
            return t;
    return nullptr;
}

// A size lookup: the tool's type is Either or the wanted one.
NcTool* nc_tool_find_by_size(NcToolTable* table, std::int32_t size, int type)
{
    // Stricter than nc_tool_type_fits: asking for type 1 here finds only type 1 tools, not tools
    // of every type.
    for (NcTool* t = nctool_first(table); t; t = t->next)
        if (t->size == size && (t->type == 1 || t->type == type))
            return t;
    return nullptr;
}

// Returns the first tool in list order within the tolerance, not the nearest. With tolerance 10
// and sizes 105 then 100, a search for 100 returns the 105 tool.
NcTool* nc_tool_find_near_size(NcToolTable* table, std::int32_t size, std::int32_t tolerance, int type)
{
    for (NcTool* t = nctool_first(table); t; t = t->next) {
        // Widened to 64 bits because the difference of two 32-bit sizes can overflow 32 bits.
        const std::int64_t d = std::int64_t(t->size) - size;
        if ((d < 0 ? -d : d) <= tolerance && (t->type == 1 || t->type == type))
            return t;
    }
    return nullptr;
}

NcTool* nc_tool_find_by_number(NcToolTable* table, int type, int number)
{
    for (NcTool* t = nctool_first(table); t; t = t->next)
        if (t->number == number && nc_tool_fits(t, type))
            return t;
    return nullptr;
}

int nc_tool_max_reference(NcToolTable* table) { return nc_list_max(nctool_first(table), &NcTool::reference); }

int nc_tool_max_number(NcToolTable* table) { return nc_list_max(nctool_first(table), &NcTool::number); }

std::int32_t nc_tool_max_size(NcToolTable* table) { return nc_list_max(nctool_first(table), &NcTool::size); }

int nc_tool_max_export_order(NcToolTable* table)
{
    return nc_list_max(nctool_first(table), &NcTool::export_order);
}

// The list links the tool itself, not a copy, so the table holds it from here on and
// nc_tool_remove frees it. Reference clashes are not checked here.
int nc_tool_append(NcToolTable* table, NcTool* tool)
{
    if (!table || !tool)
        return 0;
    nc_list_append(&table->tools, tool);
    return 1;
}

namespace {

// A new tool numbered after the table's highest reference, tool number and
// export order, appended; null when the reference would pass 100.
NcTool* nctool_add_numbered(NcToolTable* table, std::int32_t size, int type)
{
    // Counts on from the highest reference and leaves gaps alone: with references 1 and 5 the new
    // tool gets 6. A table that holds reference 100 is refused even if lower ones are free;
    // nc_tool_add_next_ref does fill gaps.
    const int reference = nc_tool_max_reference(table) + 1;
    if (reference > kNcToolMaxRef)
        return nullptr;
    NcTool* t = nc_tool_new();
    if (!t)
        return nullptr;
    t->reference = reference;
    t->number = nc_tool_max_number(table) + 1;
    // Goes through the setter so that display_size follows; use_size is still on in a new tool.
    nc_tool_set_size(t, size);
    t->type = type;
    t->export_order = nc_tool_max_export_order(table) + 1;
    // The colour is worked out from the reference, so the reference must be set first.
    t->colour = nc_tool_default_colour(t);
    nc_tool_append(table, t);
    return t;
}

} // namespace

NcTool* nc_tool_find_or_add(NcToolTable* table, std::int32_t size, int type)
{
    // Tested before the search, so a type the table does not accept gives null even if a tool of
    // that size exists.
    if (!nc_tbl_accepts_type(table, type))
        return nullptr;
    // The size must match exactly, and an Either tool of that size is reused. Shape and CAP are
    // not compared; the shaped variant does that.
    if (NcTool* t = nc_tool_find_by_size(table, size, type))
        return t;
    return nctool_add_numbered(table, size, type);
}

int nc_tool_find_or_add_reference(NcToolTable* table, std::int32_t size, int type)
{
    NcTool* t = nc_tool_find_or_add(table, size, type);
    // 0 is free to signal failure because tools added here are numbered from their table's maximum
    // plus one and 0 is never found by nc_tool_find.
    return t ? t->reference : 0;
}

NcTool* nc_tool_find_or_add_shaped(NcToolTable* table, std::int32_t size, int type, int shape, CapRec* cap)
{
    if (!nc_tbl_accepts_type(table, type) || (shape != 1 && shape != 4 && shape != 6))
        return nullptr;
    // A CAP matches by pointer, so two records with equal contents count as different.
    for (NcTool* t = nctool_first(table); t; t = t->next)
        if (t->size == size && (t->type == 1 || t->type == type) && t->shape == shape && t->cap == cap)
            return t;
    NcTool* t = nctool_add_numbered(table, size, type);
    if (t) {
        t->shape = shape;
        // Comes after the size was set: a CAP other than null turns use_size off, and display_size
        // then keeps the tool size it already has. A null CAP changes nothing and leaves use_size
        // on.
        nc_tool_set_cap(t, cap);
    }
    return t;
}

int nc_tool_find_or_add_shaped_reference(NcToolTable* table, std::int32_t size, int type, int shape,
                                         CapRec* cap)
{
    NcTool* t = nc_tool_find_or_add_shaped(table, size, type, shape, cap);
    return t ? t->reference : 0;
}

NcTool* nc_tool_find_or_add_ref(NcToolTable* table, int reference)
{
    if (!table)
        return nullptr;
    if (NcTool* t = nc_tool_find(table, reference))
        return t;
    // Checked only after the search, so the range limits new tools but not the finding of existing
    // ones.
    if (reference < 1 || reference > kNcToolMaxRef)
        return nullptr;
    NcTool* t = nc_tool_new();
    if (!t)
        return nullptr;
    // Only reference, export order and colour are filled in; number and type stay 0 and the size
    // stays at the default until the caller sets them.
    t->reference = reference;
    t->export_order = nc_tool_max_export_order(table) + 1;
    t->colour = nc_tool_default_colour(t);
    nc_tool_append(table, t);
    return t;
}

int nc_tool_find_or_add_ref(AppState* app, int table_number, int reference)
{
    return nc_tool_find_or_add_ref(nc_tbl_find(nc_tbl_list(app), table_number), reference) ? 1 : 0;
}

NcTool* nc_tool_add_next_ref(NcToolTable* table)
{
    if (!table)
        return nullptr;
    // Takes the lowest free reference: with 1, 2 and 4 in use the result is 3. If all 100 are
    // taken the loop ends at 101, which the call below refuses with null.
    int reference = 1;
    while (reference <= kNcToolMaxRef && nc_tool_find(table, reference))
        ++reference;
    return nc_tool_find_or_add_ref(table, reference);
}

// Unlinks and frees the tool, then nulls the caller's pointer. Other pointers to the tool are
// invalid afterwards.
int nc_tool_remove(NcToolTable* table, NcTool** tool)
{
    if (!table || !tool || !*tool)
        return 0;
    // A tool that could not be unlinked is not freed, and the caller's pointer stays as it was.
    if (!nc_list_unlink(&table->tools, *tool))
        return 0;
    mem_free(*tool, sizeof **tool);
    *tool = nullptr;
    return 1;
}

int nc_tool_delete_by_ref(AppState* app, int table_number, int reference)
{
    NcToolTable* table = nc_tbl_find(nc_tbl_list(app), table_number);
    NcTool* tool = nc_tool_find(table, reference);
    return nc_tool_remove(table, &tool);
}

// The copy keeps the source's reference and shares its CAP record. Appending it to the same table
// without a new reference leaves two tools with one reference, and nc_tool_find returns the first.
NcTool* nc_tool_copy(NcTool* tool)
{
    if (!tool)
        return nullptr;
    NcTool* c = nc_tool_new();
    if (!c)
        return nullptr;
    // Saved from the fresh tool because the whole-struct assignment below overwrites them; the
    // copy must not take over the source's display aperture or import mark.
    const std::int32_t aperture = c->display_aperture;
    const std::int32_t mark = c->import_mark;
    *c = *tool;
    // The assignment also copied the source's list link, which would tie the copy to the rest of
    // that table.
    c->next = nullptr;
    c->display_aperture = aperture;
    c->import_mark = mark;
    return c;
}

namespace {

// The stored fields from the tool number through the CAP.
bool nctool_same_fields(const NcTool* a, const NcTool* b)
{
    return a->number == b->number && a->type == b->type && a->plating == b->plating && a->size == b->size &&
           a->infeed == b->infeed && a->outfeed == b->outfeed && a->feed_rate == b->feed_rate &&
           a->rpms == b->rpms && a->max_hits == b->max_hits && a->link_tool == b->link_tool &&
           a->export_order == b->export_order && a->colour == b->colour && a->shape == b->shape &&
           a->use_size == b->use_size && a->display_size == b->display_size && a->cap == b->cap;
}

} // namespace

int nc_tool_differ(NcTool* a, NcTool* b)
{
    if (!a || !b)
        return a != b ? 1 : 0;
    return a->reference != b->reference || !nctool_same_fields(a, b) ? 1 : 0;
}

// Ignores the reference, unlike nc_tool_differ, so a tool with the same data is found under
// whatever number it has.
NcTool* nc_tool_find_same(NcToolTable* table, NcTool* tool)
{
    if (!tool)
        return nullptr;
    for (NcTool* t = nctool_first(table); t; t = t->next)
        if (nctool_same_fields(t, tool))
            return t;
    return nullptr;
}

NcTool* nc_tool_linked(NcToolTable* table, NcTool* tool)
{
    return tool ? nc_tool_find(table, tool->link_tool) : nullptr;
}

// The display's colour cycle, indexed by reference - 1.
int nc_tool_default_colour(NcTool* tool)
{
    if (!tool)
        return 0;
    // Reference 1 gives colour 1, 15 gives 15 and 16 starts again at 1. Reference 0 gives
    // remainder -1, raised to 14, so colour 15; palette index 0 never comes out.
    int i = (tool->reference - 1) % kNcToolColours;
    if (i < 0)
        i += kNcToolColours;
    return 1 + i;
}

const char* nc_tool_cap_name(NcTool* tool)
{
    return tool && tool->cap ? cap_name(tool->cap) : nullptr;
}

// Drops the CAP from the tools of every table in the list, so that no tool still points to it.
// Returns 1 even if no tool used it, and leaves use_size alone.
int nc_tool_clear_cap(AppState* app, CapRec* cap)
{
    if (!cap)
        return 0;
    ListHead* tables = nc_tbl_list(app);
    for (auto* tb = tables ? static_cast<NcToolTable*>(tables->first) : nullptr; tb; tb = tb->next)
        for (NcTool* t = nctool_first(tb); t; t = t->next)
            if (t->cap == cap)
                t->cap = nullptr;
    return 1;
}

// ---- field setters -------------------------------------------------------------

int nc_tool_set_reference(NcTool* tool, int value)
{
    if (!tool || value < 1 || value > kNcToolMaxRef)
        return 0;
    return nctool_put(tool->reference, value);
}

int nc_tool_set_number(NcTool* tool, int value)
{
    return tool ? nctool_put(tool->number, value) : 0;
}
int nc_tool_set_type(NcTool* tool, int value)
{
    return tool ? nctool_put(tool->type, value) : 0;
}
// Stores the field only; nc_tool_set_plating is the call that also brings the drill paths into
// line and marks the design modified.
int nc_tool_put_plating(NcTool* tool, int value)
{
    return tool ? nctool_put(tool->plating, value) : 0;
}

int nc_tool_set_size(NcTool* tool, std::int32_t value)
{
    if (!tool || !nctool_put(tool->size, value))
        return 0;
    // Keeps the rule that display_size equals size while use_size is on.
    if (tool->use_size)
        tool->display_size = value;
    return 1;
}

int nc_tool_set_infeed(NcTool* tool, std::int32_t value)
{
    return tool ? nctool_put(tool->infeed, value) : 0;
}
int nc_tool_set_outfeed(NcTool* tool, std::int32_t value)
{
    return tool ? nctool_put(tool->outfeed, value) : 0;
}
int nc_tool_set_feed_rate(NcTool* tool, std::int32_t value)
{
    return tool ? nctool_put(tool->feed_rate, value) : 0;
}
int nc_tool_set_rpms(NcTool* tool, std::int32_t value)
{
    return tool ? nctool_put(tool->rpms, value) : 0;
}
int nc_tool_set_max_hits(NcTool* tool, std::int32_t value)
{
    return tool ? nctool_put(tool->max_hits, value) : 0;
}
int nc_tool_set_link_tool(NcTool* tool, int value)
{
    return tool ? nctool_put(tool->link_tool, value) : 0;
}
int nc_tool_set_export_order(NcTool* tool, int value)
{
    return tool ? nctool_put(tool->export_order, value) : 0;
}
int nc_tool_set_colour(NcTool* tool, int value)
{
    return tool ? nctool_put(tool->colour, value) : 0;
}
int nc_tool_set_shape(NcTool* tool, int value)
{
    return tool ? nctool_put(tool->shape, value) : 0;
}

int nc_tool_set_use_size(NcTool* tool, int value)
{
    if (!tool || !nctool_put(tool->use_size, value))
        return 0;
    // Switching it on discards a separate display size; switching it off keeps the current one as
    // the starting value.
    if (value)
        tool->display_size = tool->size;
    return 1;
}

int nc_tool_set_display_size(NcTool* tool, std::int32_t value)
{
    if (!tool)
        return 0;
    // With use_size on, the tool size is stored in place of the value, so the call normally
    // returns 0.
    return nctool_put(tool->display_size, tool->use_size ? tool->size : value);
}

int nc_tool_set_cap(NcTool* tool, CapRec* cap)
{
    if (!tool || !nctool_put(tool->cap, cap))
        return 0;
    // Any change of CAP, removal included, detaches the display size from the tool size.
    tool->use_size = 0;
    return 1;
}

// ---- plating ----------------------------------------------------------------------

namespace {

// A drill path of the kind with this tool and at least one hit on a layer
// that uses the table; null when none is left.
NcPath* nctool_drill_path_with(AppState* app, NcToolTable* table, int reference, int kind)
{
    for (LayerRec* l = app->lists[0] ? lyr_nth(app->lists[0], 0) : nullptr; l; l = l->next) {
        // References are unique only within a table, so paths on layers with another table may
        // mean a different tool.
        if (l->tool_table != table)
            continue;
        ListHead* paths = lyr_nc_paths(l);
        for (auto* p = paths ? static_cast<NcPath*>(paths->first) : nullptr; p; p = p->next)
            if (p->kind == kind && p->tool == reference && nc_path_locs(p)->first)
                return p;
    }
    return nullptr;
}

} // namespace

int nc_tool_set_plating(AppState* app, int table_number, int reference, int plating)
{
    NcToolTable* table = nc_tbl_find(nc_tbl_list(app), table_number);
    NcTool* tool = nc_tool_find(table, reference);
    // A missing tool or an unchanged plating stops here, before paths are touched or the design is
    // marked.
    if (!nc_tool_put_plating(tool, plating))
        return 0;
    if (plating == 1 || plating == 2) {
        // Plating 1 turns paths of kind 3 into 2, and plating 2 turns kind 2 into 3; 5 - from
        // yields the other kind. Other plating values leave the paths alone.
        const int from = plating == 1 ? 3 : 2;
        // Each search starts over from the first layer. The loop ends because a converted path no
        // longer has the kind searched for.
        while (NcPath* p = nctool_drill_path_with(app, table, reference, from))
            p->kind = 5 - from;
    }
    app_mark_modified(app);
    return 1;
}

// ---- compensation offsets -------------------------------------------------------

std::int32_t nc_comp_offset(NcToolTable* table, int reference, int index)
{
    NcTool* tool = nc_tool_find(table, reference);
    // With use_comp on, a valid index comes first, then the tool's number, and half the tool size
    // is the last resort. An entry of 254000 at index 5 gives 127000. A zero entry is returned as
    // 0 and does not fall through to the size.
    if (table && table->use_comp) {
        if (index >= 1 && index <= 99)
            return table->comp_values[index] / 2;
        if (tool && tool->number >= 1 && tool->number <= 99)
            return table->comp_values[tool->number] / 2;
    }
    return tool ? tool->size / 2 : 0;
}

std::int32_t nc_comp_signed_offset(NcToolTable* table, int reference, int index, int side)
{
    const std::int32_t offset = nc_comp_offset(table, reference, index);
    // Side 1 gives the offset as it is, side 2 negated, and any other side no offset.
    return side == 1 ? offset : side == 2 ? -offset : 0;
}

// ---- sorting ------------------------------------------------------------------------

namespace {

int nctool_number_up(const NcTool* a, const NcTool* b)
{
    return a->number < b->number;
}
int nctool_number_down(const NcTool* a, const NcTool* b)
{
    return a->number > b->number;
}
int nctool_size_up(const NcTool* a, const NcTool* b)
{
    return a->size < b->size;
}
int nctool_size_down(const NcTool* a, const NcTool* b)
{
    return a->size > b->size;
}
int nctool_order_up(const NcTool* a, const NcTool* b)
{
    return a->export_order < b->export_order;
}
int nctool_order_down(const NcTool* a, const NcTool* b)
{
    return a->export_order > b->export_order;
}

using NcToolBefore = int (*)(const NcTool*, const NcTool*);

// Key 0, 1, 2 each ascending then descending, in the order detection tries.
const NcToolBefore kNcToolOrders[6] = {nctool_number_up, nctool_number_down, nctool_size_up,
                                       nctool_size_down, nctool_order_up,    nctool_order_down};

} // namespace

// Stable selection sort that relinks the tools in place, so pointers to them stay valid. The
// comparison must be strict, or tools with equal keys would swap. Returns 1 only if the order
// changed.
int nc_tool_sort_by(NcToolTable* table, int (*before)(const NcTool* a, const NcTool* b))
{
    if (!table || !before)
        return 0;
    NcTool* rest = nctool_first(table);
    NcTool* first = nullptr;
    NcTool* last = nullptr;
    int changed = 0;
    while (rest) {
        // the first tool unless a later one comes strictly before it
        NcTool* pick = rest;
        NcTool* pick_prev = nullptr;
        // Remembers the tool before the pick, since the list is linked one way and unlinking needs
        // it.
        for (NcTool *prev = rest, *t = rest->next; t; prev = t, t = t->next)
            if (before(t, pick)) {
                pick = t;
                pick_prev = prev;
            }
        // A pick from further down means the order was wrong: for 3, 1, 2 ascending, 1 is taken
        // from behind 3. Without a previous tool the pick is the head of the rest, and the rest
        // just moves on.
        if (pick_prev) {
            pick_prev->next = pick->next;
            changed = 1;
        } else {
            rest = pick->next;
        }
        pick->next = nullptr;
        if (last)
            last->next = pick;
        else
            first = pick;
        last = pick;
    }
    // Both ends are rewritten, since the old last tool may now be elsewhere and later appends
    // depend on the tail.
    table->tools.first = first;
    table->tools.last = last;
    return changed;
}

int nc_tool_sort(NcToolTable* table, int key, int ascending)
{
    // a caller with an order of its own calls nc_tool_sort_by
    if (key < 0 || key > 2)
        return 0;
    // Each key has two neighbouring entries, ascending first: key 1 descending gives index 3, size
    // descending.
    return nc_tool_sort_by(table, kNcToolOrders[2 * key + (ascending ? 0 : 1)]);
}

int nc_tool_order_detect(NcToolTable* table, int* key, int* ascending)
{
    for (int i = 0; i < 6; ++i) {
        bool ordered = true;
        // Neighbours must be strictly in order, so two equal keys side by side rule that order
        // out. A table with no tool or one tool passes at once as key 0 ascending.
        for (NcTool* t = nctool_first(table); ordered && t && t->next; t = t->next)
            ordered = kNcToolOrders[i](t, t->next) != 0;
        if (ordered) {
            if (key)
                *key = i / 2;
            if (ascending)
                *ascending = i % 2 == 0 ? 1 : 0;
            return 1;
        }
    }
    // No order fits; key and ascending keep the values the caller gave them.
    return 0;
}

// ---- fields as other subsystems read them -----------------------------------------

int nc_tool_fields(NcTool* tool, NcToolFields* out)
{
    if (!out)
        return 0;
    *out = NcToolFields{};
    out->shape = 1;
    out->use_size = 1;
    if (!tool)
        return 0;
    out->number = tool->number;
    out->type = tool->type;
    out->size = tool->size;
    out->in_feed = tool->infeed;
    out->out_feed = tool->outfeed;
    out->feed_rate = tool->feed_rate;
    out->rpm = tool->rpms;
    out->link = tool->link_tool;
    out->export_order = tool->export_order;
    out->shape = tool->shape;
    out->use_size = tool->use_size;
    out->display_size = tool->display_size;
    out->cap_name = nc_tool_cap_name(tool);
    return 1;
}

// Returns -1 for a null tool, as 0 can be a stored colour.
int nc_tool_colour_index(NcTool* tool)
{
    return tool ? tool->colour : -1;
}
int nc_tool_type(NcTool* tool)
{
    return tool ? tool->type : -1;
}
int nc_tool_number(NcTool* tool)
{
    return tool ? tool->number : 0;
}
std::int32_t nc_tool_size(NcTool* tool)
{
    return tool ? tool->size : 0;
}
int nc_tool_display_index(NcTool* tool)
{
    return tool ? tool->display_aperture : -1;
}
