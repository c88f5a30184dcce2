// NC tool tables (NcToolTable): the design's list, numbering, names and
// labels, compensation values, copying, comparison and freeing. The tools
// inside a table are nc_tools.cpp's.
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nced/nced.h"

#include <cstdio>
#include <cstring>

// Manages NC tool tables in linked lists, from lookup and creation to copying and deletion. New
// tables for a list go through nc_tbl_add, which appends them and refreshes the NC editor's menu.
// Listed tables must leave through nc_tbl_delete, which unlinks the table, clears what refers to
// it and only then frees it. nc_tbl_free does just the last step and suits tables that are in no
// list, such as a fresh copy.
ListHead* nc_tbl_list(AppState* app)
{
    return app && app->design ? app->design->nc_tool_tables : nullptr;
}

NcToolTable* nc_tbl_find(ListHead* tables, int number)
{
    for (auto* t = tables ? static_cast<NcToolTable*>(tables->first) : nullptr; t; t = t->next)
        if (t->number == number)
            return t;
    return nullptr;
}

// The match is exact, including case. A null or empty name finds nothing, and tables without a
// name are passed over.
NcToolTable* nc_tbl_find_by_name(ListHead* tables, const char* name)
{
    if (!name || !*name)
        return nullptr;
    for (auto* t = tables ? static_cast<NcToolTable*>(tables->first) : nullptr; t; t = t->next)
        if (t->name && std::strcmp(t->name, name) == 0)
            return t;
    return nullptr;
}

// An empty or null list gives 0, so callers that add 1 start numbering at 1.
int nc_tbl_max_number(ListHead* tables)
{
    int high = 0;
    for (auto* t = tables ? static_cast<NcToolTable*>(tables->first) : nullptr; t; t = t->next)
        if (t->number > high)
            high = t->number;
    return high;
}

NcToolTable* nc_tbl_nth(ListHead* tables, int index)
{
    auto* t = tables ? static_cast<NcToolTable*>(tables->first) : nullptr;
    for (; t && index > 0; --index)
        t = t->next;
    // The index counts from 0. A negative one skips the loop and fails this test, and one past the
    // end has already run t down to null.
    return index == 0 ? t : nullptr;
}

int nc_tbl_number(NcToolTable* table)
{
    return table ? table->number : 0;
}

int nc_str_assign(char** slot, const char* text)
{
    return str_set_trimmed(slot, text);
}

int nc_tbl_set_name(NcToolTable* table, const char* name)
{
    return table ? nc_str_assign(&table->name, name) : 0;
}

// Like the setters below, answers 1 only when the value really changed, so 0 covers both a null
// table and an equal value.
int nc_tbl_set_kind(NcToolTable* table, int kind)
{
    if (!table || table->kind == kind)
        return 0;
    table->kind = kind;
    return 1;
}

int nc_tbl_set_use_comp(NcToolTable* table, int flag)
{
    if (!table || table->use_comp == flag)
        return 0;
    table->use_comp = flag;
    return 1;
}

NcToolTable* nc_tbl_new()
{
    auto* t = static_cast<NcToolTable*>(mem_alloc(sizeof(NcToolTable)));
    // Zeroing gives a null name, an empty tool list and compensation values of 0, which the code
    // that fills, copies or frees a table relies on.
    if (t)
        std::memset(static_cast<void*>(t), 0, sizeof *t);
    return t;
}

namespace {

// The NC editor's menu lists the tables; it is built again when the NC
// editor becomes current, so only a showing one needs it now.
void nctbl_menu_rebuild(AppState* app)
{
    if (app && app->current_editor == kEditorNc)
        nc_menu_setup(app);
}

void nctbl_append(ListHead* tables, NcToolTable* table)
{
    nc_list_append(tables, table);
}

} // namespace

// The number is taken as given, without a check for duplicates. nc_tbl_find answers the first
// match, so callers should pass an unused one.
NcToolTable* nc_tbl_add(AppState* app, ListHead* tables, int number, int kind, const char* name)
{
    if (!tables || !name)
        return nullptr;
    NcToolTable* t = nc_tbl_new();
    if (!t)
        return nullptr;
    nc_tbl_set_name(t, name);
    t->number = number;
    t->kind = kind;
    t->use_comp = 0;
    nctbl_append(tables, t);
    nctbl_menu_rebuild(app);
    return t;
}

NcToolTable* nc_tbl_add_named(AppState* app, ListHead* tables, const char* name)
{
    // The new number is one above the highest, and gaps are not filled: tables 1, 2 and 7 lead to
    // 8. Kind 1 is the one that nc_tbl_accepts_type lets through for every type.
    return nc_tbl_add(app, tables, nc_tbl_max_number(tables) + 1, 1, name);
}

// The buffer must hold 32 characters. Numbers are tried from 1 until a name is free, so with
// DrillTable_1 and DrillTable_3 present, kind 3 gives DrillTable_2. The number in the name is
// independent of the table's own number.
int nc_tbl_default_name(ListHead* tables, int kind, char* buffer)
{
    if (!buffer)
        return 0;
    const char* prefix = kind == 2 ? "MillTable_" : kind == 3 ? "DrillTable_" : "NCTable_";
    for (int n = 1;; ++n) {
        std::snprintf(buffer, 32, "%s%d", prefix, n);
        if (!nc_tbl_find_by_name(tables, buffer))
            return 1;
    }
}

NcToolTable* nc_tbl_add_default(AppState* app, ListHead* tables, int kind)
{
    if (!tables)
        return nullptr;
    char name[32];
    nc_tbl_default_name(tables, kind, name);
    return nc_tbl_add(app, tables, nc_tbl_max_number(tables) + 1, kind, name);
}

NcToolTable* nc_tbl_find_or_add(AppState* app, ListHead* tables, const char* name)
{
    NcToolTable* t = nc_tbl_find_by_name(tables, name);
    return t ? t : nc_tbl_add_named(app, tables, name);
}

NcToolTable* nc_tbl_find_or_add_number(AppState* app, ListHead* tables, int number)
{
    if (NcToolTable* t = nc_tbl_find(tables, number))
        return t;
    char name[32];
    nc_tbl_default_name(tables, 1, name);
    NcToolTable* t = nc_tbl_add_named(app, tables, name);
    // nc_tbl_add_named has numbered the table one above the highest; the number asked for replaces
    // that.
    if (t)
        t->number = number;
    return t;
}

// A null table, number 0 and a missing name all give the same "no table" label. A label longer
// than the buffer is cut to fit.
int nc_tbl_label(NcToolTable* table, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    if (!table || table->number == 0 || !table->name)
        std::snprintf(buffer, std::size_t(size), "0: No Table");
    else
        std::snprintf(buffer, std::size_t(size), "%d: %s", table->number, table->name);
    return 1;
}

// Reads back the number that nc_tbl_label puts in front: "3: DrillTable_1" gives 3. Text without a
// leading number gives 0, the same as the "no table" label.
int nc_tbl_label_parse(const char* text)
{
    int number = 0;
    if (!text || std::sscanf(text, "%d", &number) != 1)
        return 0;
    return number;
}

// An index out of range reads as 0, which cannot be told from a stored 0.
std::int32_t nc_tbl_comp_value(NcToolTable* table, int index)
{
    if (!table || index < 0 || index >= kNcCompValues)
        return 0;
    return table->comp_values[index];
}

int nc_tbl_set_comp_value(NcToolTable* table, int index, std::int32_t value)
{
    if (!table || index < 0 || index >= kNcCompValues || table->comp_values[index] == value)
        return 0;
    table->comp_values[index] = value;
    return 1;
}

// Makes a deep copy with its own name and tools. It keeps the original's number and joins no list,
// so the caller owns it.
NcToolTable* nc_tbl_copy(NcToolTable* table)
{
    if (!table)
        return nullptr;
    NcToolTable* copy = nc_tbl_new();
    if (!copy)
        return nullptr;
    copy->number = table->number;
    copy->kind = table->kind;
    copy->use_comp = table->use_comp;
    std::memcpy(copy->comp_values, table->comp_values, sizeof copy->comp_values);
    int ok = 1;
    if (table->name) {
        nc_str_assign(&copy->name, table->name);
        ok = copy->name != nullptr;
    }
    // The first tool that cannot be copied ends the loop through ok, and a failed name copy keeps
    // it from starting.
    for (auto* tool = static_cast<NcTool*>(table->tools.first); ok && tool; tool = tool->next) {
        NcTool* c = nc_tool_copy(tool);
        ok = c != nullptr;
        if (c)
            nc_tool_append(copy, c);
    }
    if (!ok)
        nc_tbl_free(&copy);
    return copy;
}

int nc_tbl_differ(NcToolTable* a, NcToolTable* b)
{
    if (!a || !b)
        return a != b ? 1 : 0;
    if (a->tools.count != b->tools.count || a->number != b->number || a->kind != b->kind ||
        !str_equal(a->name, b->name))
        return 1;
    // Tools are paired by reference, not by position, so two tables holding the same tools in a
    // different order do not differ for that.
    for (auto* tool = static_cast<NcTool*>(a->tools.first); tool; tool = tool->next)
        if (nc_tool_differ(tool, nc_tool_find(b, tool->reference)))
            return 1;
    return 0;
}

int nc_tbl_accepts_type(NcToolTable* table, int type)
{
    return table && (table->kind == 1 || table->kind == type) ? 1 : 0;
}

int nc_tbl_has_custom_shape(NcToolTable* table)
{
    for (auto* tool = table ? static_cast<NcTool*>(table->tools.first) : nullptr; tool; tool = tool->next)
        if (tool->shape == 6)
            return 1;
    return 0;
}

int nc_tbl_free(NcToolTable** table)
{
    if (!table || !*table)
        return 0;
    NcToolTable* t = *table;
    for (auto* tool = static_cast<NcTool*>(t->tools.first); tool;) {
        // The successor is read before the tool is freed, as the link lies inside the freed
        // memory.
        NcTool* next = tool->next;
        mem_free(tool, sizeof *tool);
        tool = next;
    }
    str_free_slot(&t->name);
    mem_free(t, sizeof *t);
    *table = nullptr;
    return 1;
}

namespace {

// Takes the table out of the list, keeping first, last and count right.
int nctbl_unlink(ListHead* tables, NcToolTable* table)
{
    return nc_list_unlink(tables, table) ? 1 : 0;
}

// Leaves every layer and the padstack drill binding that use the table
// without one.
void nctbl_forget(AppState* app, NcToolTable* table)
{
    if (!app)
        return;
    // Walks all layers from the first one; the list may be absent, and then only the padstack
    // binding is looked at.
    for (LayerRec* l = app->lists[0] ? lyr_nth(app->lists[0], 0) : nullptr; l; l = l->next)
        if (l->tool_table == table)
            lyr_assign_tool_table(app, l, nullptr);
    PadstackTable* pads = app->padstack_tables[0];
    if (pads && pads->tools == table) {
        // The drill references point into the table being dropped, so they are reset to 0 together
        // with the binding. Padstacks bound to another table are left alone.
        for (Padstack* p = pads->first; p; p = p->next)
            p->drill_tool = p->drill_tool_alt = 0;
        pads->tools = nullptr;
    }
}

} // namespace

int nc_tbl_delete(AppState* app, ListHead* tables, NcToolTable** table)
{
    // A table that is not in this list is neither freed nor forgotten, and the caller's pointer
    // stays as it was.
    if (!tables || !table || !*table || !nctbl_unlink(tables, *table))
        return 0;
    // References must be cleared before the free, because nctbl_forget finds them by comparing
    // with the table's address.
    nctbl_forget(app, *table);
    nc_tbl_free(table);
    nctbl_menu_rebuild(app);
    return 1;
}

int nc_tbl_delete_all(AppState* app)
{
    ListHead* tables = nc_tbl_list(app);
    if (!tables)
        return 0;
    // Each deletion removes the first table, so the head is read again each time. The list head
    // itself remains for new tables.
    while (tables->first) {
        auto* t = static_cast<NcToolTable*>(tables->first);
        nc_tbl_delete(app, tables, &t);
    }
    // Also drops a binding to a table that was not in the design's list, which the deletions above
    // would not have touched.
    if (app->padstack_tables[0])
        app->padstack_tables[0]->tools = nullptr;
    return 1;
}

// Unlike nc_tbl_delete_all, this frees the list head as well and sets the caller's pointer to
// null.
int nc_tbl_list_free(AppState* app, ListHead** tables)
{
    if (!tables || !*tables)
        return 0;
    while ((*tables)->first) {
        auto* t = static_cast<NcToolTable*>((*tables)->first);
        nc_tbl_delete(app, *tables, &t);
    }
    mem_free(*tables, sizeof(ListHead));
    *tables = nullptr;
    return 1;
}
