// The tool map of NC data read or copied into a layer's tool table: each
// incoming tool number or reference is given a tool of the target table
// once, and every later mention of the same key lands on that tool. Tools a
// map makes carry the tool's map mark, so that the map never takes its own
// creations for a tool of the same size.
#include "nced/nced.h"

#include "frame/frame.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

namespace {

constexpr int kToolmapEither = 1;
constexpr int kToolmapMill = 2;
constexpr int kToolmapDrill = 3;
constexpr int kToolmapMaxRef = 100;

NcTool* toolmap_first(NcToolTable* table) { return table ? static_cast<NcTool*>(table->tools.first) : nullptr; }

// Either wants a tool of exactly type Either; Mill anything but a Drill
// tool; Drill anything but a Mill tool. The first of that size wins.
NcTool* toolmap_by_size(NcToolTable* table, std::int32_t size, int type)
{
    for (NcTool* t = toolmap_first(table); t; t = t->next) {
        if (t->size != size)
            continue;
        if (type == kToolmapEither ? t->type == kToolmapEither
            : type == kToolmapMill ? t->type != kToolmapDrill
            : type == kToolmapDrill ? t->type != kToolmapMill
                                     : false)
            return t;
    }
    return nullptr;
}

// The first tool of the number whose type matches; with a size only one of
// that size.
NcTool* toolmap_by_number(NcToolTable* table, int number, int type)
{
    for (NcTool* t = toolmap_first(table); t; t = t->next)
        if (t->number == number && nc_tool_type_fits(type, t->type))
            return t;
    return nullptr;
}

// A new tool with the smallest free reference (or the given one), the
// number, type and size; null when no reference is left.
NcTool* toolmap_new_tool(NcToolTable* table, int reference, int number, int type, std::int32_t size, int mark)
{
    NcTool* t = reference ? nc_tool_find_or_add_ref(table, reference) : nc_tool_add_next_ref(table);
    if (!t)
        return nullptr;
    t->number = number;
    t->type = type;
    nc_tool_set_size(t, size);
    t->colour = nc_tool_default_colour(t);
    if (mark)
        nc_tool_set_map_mark(t, 1);
    return t;
}

// Appends the key's entry; answers the reference (0 for no tool).
int toolmap_enter(NcToolMap* map, int key, NcTool* tool)
{
    if (!tool)
        return 0;
    auto* e = static_cast<NcToolMapEntry*>(mem_alloc(sizeof(NcToolMapEntry)));
    if (!e)
        return tool->reference;
    e->key = key;
    e->reference = tool->reference;
    e->next = nullptr;
    if (map->last)
        map->last->next = e;
    else
        map->first = e;
    map->last = e;
    return tool->reference;
}

}  // namespace

int nc_tool_map_mark(NcTool* tool) { return tool ? tool->import_mark : 0; }

int nc_tool_set_map_mark(NcTool* tool, int mark)
{
    if (!tool || tool->import_mark == mark)
        return 0;
    tool->import_mark = mark;
    return 1;
}

void nc_tbl_clear_map_marks(NcToolTable* table)
{
    for (NcTool* t = toolmap_first(table); t; t = t->next)
        t->import_mark = 0;
}

void nced_tool_map_init(NcToolMap* map, NcToolTable* table, int reuse)
{
    map->first = map->last = nullptr;
    map->table = table;
    map->reuse = reuse;
    nc_tbl_clear_map_marks(table);
}

void nced_tool_map_free(NcToolMap* map)
{
    for (NcToolMapEntry* e = map->first; e;) {
        NcToolMapEntry* next = e->next;
        mem_free(e, sizeof *e);
        e = next;
    }
    map->first = map->last = nullptr;
    map->table = nullptr;
    map->reuse = 0;
}

int nced_tool_map_lookup(const NcToolMap* map, int key)
{
    for (const NcToolMapEntry* e = map->first; e; e = e->next)
        if (e->key == key)
            return e->reference;
    return 0;
}

int nced_tool_free_number(NcToolTable* table, int type)
{
    int number = 1;
    while (toolmap_by_number(table, number, type))
        ++number;
    return number;
}

int nced_tool_map_by_number(NcToolMap* map, int number, int type)
{
    if (int ref = nced_tool_map_lookup(map, number))
        return ref;
    NcTool* t = toolmap_by_number(map->table, number, type);
    if (!t)
        t = toolmap_new_tool(map->table, 0, number, type, 0, 0);
    return toolmap_enter(map, number, t);
}

int nced_tool_map_by_size(NcToolMap* map, int number, std::int32_t size, int type)
{
    if (int ref = nced_tool_map_lookup(map, number))
        return ref;
    NcTool* same_number = nullptr;
    for (NcTool* t = toolmap_first(map->table); t; t = t->next) {
        if (t->number != number || !nc_tool_type_fits(type, t->type))
            continue;
        if (t->size == size)
            return toolmap_enter(map, number, t);
        if (!same_number)
            same_number = t;
    }
    if (same_number || map->reuse) {
        NcTool* t = toolmap_by_size(map->table, size, type);
        if (t && !nc_tool_map_mark(t))
            return toolmap_enter(map, number, t);
    }
    const int new_number = same_number ? nced_tool_free_number(map->table, type) : number;
    return toolmap_enter(map, number, toolmap_new_tool(map->table, 0, new_number, type, size, 1));
}

int nced_tool_map_by_ref(NcToolMap* map, int reference, std::int32_t size, int number, int type)
{
    if (int ref = nced_tool_map_lookup(map, reference))
        return ref;
    NcTool* own = nc_tool_find(map->table, reference);
    if (own && own->size == size && own->number == number && own->type == type)
        return toolmap_enter(map, reference, own);
    if (NcTool* t = toolmap_by_size(map->table, size, type))
        return toolmap_enter(map, reference, t);
    const int new_ref = own || reference < 1 || reference > kToolmapMaxRef ? 0 : reference;
    const int new_number = toolmap_by_number(map->table, number, type) ? nced_tool_free_number(map->table, type)
                                                                        : number;
    return toolmap_enter(map, reference, toolmap_new_tool(map->table, new_ref, new_number, type, size, 0));
}
