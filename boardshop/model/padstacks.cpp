// Padstacks: per-layer apertures, drill tools and plating of multi-layer
// features, kept in fixed tables of 10,000 reusable records (Padstack,
// PadstackLayerEntry, PadstackTable).
#include "frame/frame.h"
#include "model/records.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr std::int32_t kPadstacksEmptyBoxMin = 715000000;  // the empty box starts inverted

// Accepts a null padstack and then finds nothing. One entry per layer is enough to search for,
// because pst_set_layer_dcode reuses an existing entry.
PadstackLayerEntry* entry_of(Padstack* p, LayerRec* layer)
{
    for (PadstackLayerEntry* e = p ? p->layers_first : nullptr; e; e = e->next)
        if (e->layer == layer)
            return e;
    return nullptr;
}

// The entry's D-code on the layer, -1 when it has none.
int dcode_in(Padstack* p, LayerRec* layer)
{
    PadstackLayerEntry* e = entry_of(p, layer);
    return e ? e->dcode : -1;
}

// Every entry of a has the same D-code in b (missing counts as -1).
bool entries_within(Padstack* a, Padstack* b)
{
    for (PadstackLayerEntry* e = a->layers_first; e; e = e->next)
        if (dcode_in(b, e->layer) != e->dcode)
            return false;
    return true;
}

}  // namespace

Padstack* pst_init(Padstack* p)
{
    if (!p)
        return nullptr;
    // Wipes the record without freeing anything, so it is meant for fresh storage. It also has to
    // come before pst_clear, which would otherwise follow random entry and attribute pointers.
    std::memset(p, 0, sizeof(Padstack));
    p->attributes = lst_new();
    pst_clear(p);
    return p;
}

Padstack* pst_new()
{
    auto* p = static_cast<Padstack*>(mem_alloc_or_die(sizeof(Padstack)));
    return pst_init(p);
}

// Frees the entries and resets both ends of the chain, so the padstack can take new entries or be
// released again without touching freed memory.
int pst_free_entries(Padstack* p)
{
    if (!p)
        return 0;
    for (PadstackLayerEntry* e = p->layers_first; e;) {
        PadstackLayerEntry* next = e->next;
        mem_free(e, sizeof(PadstackLayerEntry));
        e = next;
    }
    p->layers_first = p->layers_last = nullptr;
    return 1;
}

// Frees what the padstack owns but not the record itself; pst_free adds that last step.
int pst_release(Padstack* p)
{
    if (!p)
        return 0;
    pst_free_entries(p);
    if (p->attributes) {
        att_list_clear(p->attributes);
        mem_free(p->attributes, sizeof(ListHead));
        p->attributes = nullptr;
    }
    return 1;
}

void pst_free(Padstack* p)
{
    if (!p)
        return;
    pst_release(p);
    mem_free(p, sizeof(Padstack));
}

// Returns a record to its blank state for reuse. Its number, its place in the table and the
// attribute list head are kept; only the attributes in that list go.
int pst_clear(Padstack* p)
{
    if (!p)
        return 0;
    p->name[0] = 0;
    p->drill_tool = p->drill_tool_alt = 0;
    p->in_use = 0;
    p->unplated = 0;
    p->has_drill_override = 0;
    p->drill_size_override = 0;
    p->layer_set = -1;
    if (p->attributes)
        att_list_clear(p->attributes);
    pst_free_entries(p);
    return 1;
}

// Builds the table with blank records numbered from 0, so 3 entries give the numbers 0, 1 and 2.
PadstackTable* pst_table_new(int entries)
{
    auto* t = static_cast<PadstackTable*>(mem_alloc_or_die(sizeof(PadstackTable)));
    std::memset(t, 0, sizeof(PadstackTable));
    for (int i = 0; i < entries; ++i)
        pst_list_append_new(t);
    return t;
}

Padstack* pst_list_append_new(PadstackTable* table)
{
    if (!table)
        return nullptr;
    Padstack* p = pst_new();
    // Numbers follow the last record, which keeps a record's number equal to the position pst_nth
    // counts to, as long as records are only added at the end.
    p->number = table->last ? table->last->number + 1 : 0;
    p->next = nullptr;
    if (table->last)
        table->last->next = p;
    else
        table->first = p;
    table->last = p;
    return p;
}

int pst_reset_all(PadstackTable* table)
{
    if (!table)
        return 0;
    for (Padstack* p = table->first; p; p = p->next)
        pst_clear(p);
    return 1;
}

void pst_table_free(PadstackTable* table)
{
    if (!table)
        return;
    for (Padstack* p = table->first; p;) {
        Padstack* next = p->next;
        pst_free(p);
        p = next;
    }
    mem_free(table, sizeof(PadstackTable));
}

// Walks from the first record, so the cost grows with the index. Running past the end gives null:
// with two records, index 2 finds nothing.
Padstack* pst_nth(PadstackTable* table, int index)
{
    Padstack* p = table ? table->first : nullptr;
    for (int i = 0; p && i < index; ++i)
        p = p->next;
    return p;
}

int pst_clear_nth(PadstackTable* table, int index)
{
    return pst_clear(pst_nth(table, index));
}

int pst_dcode_of_layer(Padstack* p, LayerRec* layer)
{
    return dcode_in(p, layer);
}

// Looks for the entry by address and frees it only when it belongs to this padstack; a foreign
// entry is left alone and gives 0.
int pst_remove_entry(Padstack* p, PadstackLayerEntry* entry)
{
    if (!p || !entry)
        return 0;
    PadstackLayerEntry* prev = nullptr;
    for (PadstackLayerEntry* e = p->layers_first; e; prev = e, e = e->next) {
        if (e != entry)
            continue;
        if (prev)
            prev->next = e->next;
        else
            p->layers_first = e->next;
        // Removing the last entry moves the tail back to the one before, or to null when it was
        // the only one. A stale tail would make the next pst_set_layer_dcode write to freed
        // memory.
        if (p->layers_last == e)
            p->layers_last = prev;
        mem_free(e, sizeof(PadstackLayerEntry));
        return 1;
    }
    return 0;
}

int pst_remove_layer(Padstack* p, LayerRec* layer)
{
    return pst_remove_entry(p, entry_of(p, layer));
}

int pst_set_layer_dcode(Padstack* p, LayerRec* layer, int dcode)
{
    if (!p || !layer)
        return 0;
    PadstackLayerEntry* e = entry_of(p, layer);
    // A D-code of -1 means "nothing on this layer", so the entry is removed rather than stored.
    // Asking for that where no entry exists still counts as success.
    if (dcode == -1)
        return e ? pst_remove_entry(p, e) : 1;
    if (!e) {
        e = static_cast<PadstackLayerEntry*>(mem_alloc_or_die(sizeof(PadstackLayerEntry)));
        e->next = nullptr;
        e->layer = layer;
        if (p->layers_last)
            p->layers_last->next = e;
        else
            p->layers_first = e;
        p->layers_last = e;
    }
    e->dcode = dcode;
    return 1;
}

// True when no layer has a D-code other than -1. Drill tools are not looked at, and a null
// padstack counts as undefined.
int pst_is_undefined(Padstack* p)
{
    for (PadstackLayerEntry* e = p ? p->layers_first : nullptr; e; e = e->next)
        if (e->dcode != -1)
            return 0;
    return 1;
}

int pst_uses_layer(PadstackTable* table, LayerRec* layer)
{
    for (Padstack* p = table ? table->first : nullptr; p; p = p->next)
        if (dcode_in(p, layer) != -1)
            return 1;
    return 0;
}

// Tests that an entry exists, whatever its D-code, whereas pst_uses_layer asks for a D-code other
// than -1. Only layers in the current list are considered.
int pst_uses_any_layer(AppState* app, Padstack* p)
{
    if (!app || !p)
        return 0;
    for (LayerRec* l = lyr_first(app->current_list); l; l = l->next)
        if (entry_of(p, l))
            return 1;
    return 0;
}

// Drill and plating.
int pst_drill_tool(Padstack* p)
{
    if (!p)
        return 0;
    // The alternative tool wins when it is set: tool 3 with alternative 7 gives 7, and with
    // alternative 0 gives 3. A result of 0 means no drill.
    return p->drill_tool_alt ? p->drill_tool_alt : p->drill_tool;
}

int pst_has_plated_drill(Padstack* p)
{
    return pst_drill_tool(p) && !p->unplated ? 1 : 0;
}

int pst_drill_override(Padstack* p, std::int32_t* size)
{
    if (!p)
        return 0;
    // The size is written even when no override is set, in which case it is 0 after pst_clear or
    // pst_clear_drill_override; the return value tells whether it applies.
    if (size)
        *size = p->drill_size_override;
    return p->has_drill_override;
}

int pst_set_drill_override(Padstack* p, std::int32_t size)
{
    // Zero and negative sizes are refused and leave an existing override as it was. Removing one
    // goes through pst_clear_drill_override.
    if (!p || size <= 0)
        return 0;
    p->drill_size_override = size;
    p->has_drill_override = 1;
    return 1;
}

int pst_clear_drill_override(Padstack* p)
{
    if (!p)
        return 0;
    p->drill_size_override = 0;
    p->has_drill_override = 0;
    return 1;
}

// Works on the first padstack table by position and marks the design modified, which the setters
// that take a Padstack directly do not do.
int pst_set_drill_tools(AppState* app, int index, int tool, int alt_tool, int unplated)
{
    Padstack* p = pst_nth(app ? app->padstack_tables[0] : nullptr, index);
    if (!p)
        return 0;
    p->drill_tool = tool;
    p->drill_tool_alt = alt_tool;
    p->unplated = unplated ? 1 : 0;
    app_mark_modified(app);
    return 1;
}

int pst_set_drill_tools_plated(AppState* app, int index, int tool, int alt_tool)
{
    return pst_set_drill_tools(app, index, tool, alt_tool, 0);
}

int pst_set_drill_tools_unplated(AppState* app, int index, int tool, int alt_tool)
{
    return pst_set_drill_tools(app, index, tool, alt_tool, 1);
}

int pst_is_plated(Padstack* p) { return p && !p->unplated ? 1 : 0; }
int pst_is_unplated(Padstack* p) { return p && p->unplated ? 1 : 0; }

int pst_set_plated(Padstack* p)
{
    if (!p)
        return 0;
    p->unplated = 0;
    return 1;
}

int pst_set_unplated(Padstack* p)
{
    if (!p)
        return 0;
    p->unplated = 1;
    return 1;
}

int pst_is_used(Padstack* p) { return p ? p->in_use : 0; }

int pst_set_used(Padstack* p, int used)
{
    if (!p)
        return 0;
    p->in_use = used ? 1 : 0;
    return 1;
}

int pst_table_has_free(AppState* app)
{
    for (Padstack* p = app && app->padstack_tables[0] ? app->padstack_tables[0]->first : nullptr; p; p = p->next)
        if (!p->in_use)
            return 1;
    return 0;
}

namespace {

int any_used_drill(PadstackTable* table, int unplated)
{
    // The plating flag is compared directly with the argument, which works because the setters
    // store exactly 0 or 1.
    for (Padstack* p = table ? table->first : nullptr; p; p = p->next)
        if (p->in_use && (p->drill_tool || p->drill_tool_alt) && p->unplated == unplated)
            return 1;
    return 0;
}

}  // namespace

int pst_any_used_plated_drill(PadstackTable* table) { return any_used_drill(table, 0); }
int pst_any_used_unplated_drill(PadstackTable* table) { return any_used_drill(table, 1); }

// Returns the record's number, with -1 for none because 0 is the number of the first record.
// Records not in use are considered too.
int pst_first_with_drill(PadstackTable* table)
{
    for (Padstack* p = table ? table->first : nullptr; p; p = p->next)
        if (p->drill_tool || p->drill_tool_alt)
            return p->number;
    return -1;
}

// Names: at most 15 characters and a terminating zero.
const char* pst_name(Padstack* p)
{
    return p ? p->name : nullptr;
}

int pst_set_name(Padstack* p, const char* text)
{
    if (!p)
        return 0;
    // Longer text is cut to fit and null text gives an empty name. The text must not point into
    // p->name itself, since snprintf does not allow its source and target to overlap.
    std::snprintf(p->name, sizeof p->name, "%s", text ? text : "");
    return 1;
}

int pst_set_name_nth(AppState* app, int index, const char* text)
{
    Padstack* p = pst_nth(app ? app->padstack_tables[0] : nullptr, index);
    if (!p)
        return 0;
    app_mark_modified(app);
    return pst_set_name(p, text);
}

// Comparison and copying.
int pst_layers_equal(Padstack* a, Padstack* b)
{
    if (!a || !b)
        return 0;
    if (a->layer_set != b->layer_set || a->has_drill_override != b->has_drill_override)
        return 0;
    // Both directions are needed. If a has D-code 10 on one layer and b has that plus 12 on a
    // second, a fits within b, but the reverse check finds -1 against 12 and fails.
    return entries_within(a, b) && entries_within(b, a) ? 1 : 0;
}

int pst_equal(Padstack* a, Padstack* b)
{
    // pst_layers_equal comes first because it returns 0 for a null argument, and the short circuit
    // then keeps the field reads from happening.
    return pst_layers_equal(a, b) && a->drill_tool == b->drill_tool && a->drill_tool_alt == b->drill_tool_alt &&
                   a->unplated == b->unplated
               ? 1
               : 0;
}

int pst_copy(Padstack* dst, Padstack* src)
{
    // Copying a padstack onto itself has to be refused: pst_clear on the target would erase the
    // source before it is read.
    if (!dst || !src || dst == src)
        return 0;
    pst_clear(dst);
    // Entries are rebuilt through the setter, so the target owns its own chain and an entry
    // holding -1 is not carried over. The target also keeps its number and table position.
    for (PadstackLayerEntry* e = src->layers_first; e; e = e->next)
        pst_set_layer_dcode(dst, e->layer, e->dcode);
    std::memcpy(dst->name, src->name, sizeof dst->name);
    dst->drill_tool = src->drill_tool;
    dst->drill_tool_alt = src->drill_tool_alt;
    dst->layer_set = src->layer_set;
    dst->in_use = src->in_use;
    dst->unplated = src->unplated;
    dst->has_drill_override = src->has_drill_override;
    dst->drill_size_override = src->drill_size_override;
    if (dst->attributes && src->attributes)
        att_list_copy_into(dst->attributes, src->attributes);
    return 1;
}

// Returns the first match in table order, which can be p itself when p belongs to the table. A
// null p matches nothing.
Padstack* pst_find_layers_equal(PadstackTable* table, Padstack* p)
{
    for (Padstack* q = table ? table->first : nullptr; q; q = q->next)
        if (pst_layers_equal(q, p))
            return q;
    return nullptr;
}

Padstack* pst_find_equal(PadstackTable* table, Padstack* p)
{
    for (Padstack* q = table ? table->first : nullptr; q; q = q->next)
        if (pst_equal(q, p))
            return q;
    return nullptr;
}

// Blank means no tools and no layer entries at all, besides not being in use. A name or attributes
// do not stop a record from being chosen.
Padstack* pst_find_blank_unused(PadstackTable* table)
{
    for (Padstack* q = table ? table->first : nullptr; q; q = q->next)
        if (!q->in_use && !q->drill_tool && !q->drill_tool_alt && !q->layers_first)
            return q;
    return nullptr;
}

Box* pst_extents(Box* out, AppState* app, Padstack* p, std::int32_t x, std::int32_t y)
{
    if (!p) {
        geo_box_set(out, x, y, x, y);
        return out;
    }
    // Starting inverted lets the first union replace every side. If no entry has a D-code the box
    // is returned still inverted, whereas a null padstack gives the single point x,y.
    geo_box_set(out, kPadstacksEmptyBoxMin, -kPadstacksEmptyBoxMin, -kPadstacksEmptyBoxMin, kPadstacksEmptyBoxMin);
    for (PadstackLayerEntry* e = p->layers_first; e; e = e->next) {
        if (e->dcode == -1)
            continue;
        Box b;
        // Each aperture is measured on its own, starting from the point x,y, and then merged, so
        // the result covers the largest reach on every side over all layers.
        geo_box_set(&b, x, y, x, y);
        geo_box_grow_by_dcode(app, e->dcode, &b);
        geo_box_union(out, &b);
    }
    return out;
}

ListHead* pst_attributes(Padstack* p) { return p ? p->attributes : nullptr; }

int pst_list_line(char* line, int line_size, Padstack* p, int* entry, int number)
{
    if (!line || line_size <= 0 || !p)
        return 0;
    if (entry)
        *entry = number;
    // The number is left-aligned in four places, so 7 with the name VIA gives "7", four spaces and
    // "VIA". Text beyond line_size is cut and the line stays terminated.
    std::snprintf(line, std::size_t(line_size), "%-4d %s", number, p->name);
    return 1;
}
