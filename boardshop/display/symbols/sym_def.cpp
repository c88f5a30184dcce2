// Symbol definitions (SymbolDef) and the design's symbol lists: making,
// naming, finding, copying, clearing and freeing definitions, their boxes,
// the names of types and layer scopes, and whether a scope reaches a layer.
#include "display/symbols/symbols.h"

#include <algorithm>
#include <cstring>

#include "frame/frame.h"
#include "model/records.h"

namespace {

// Keeps symbol definitions as singly linked lists in which each definition owns its name and its
// lists of items, pads, drill sequences and drills. Definitions start zeroed, get a private copy
// of their name, and are emptied by sym_clear before their memory goes back. The list functions
// keep first, last and next in step, and the editor functions apply the same operations to the one
// definition held by the design. Most functions accept null and answer 0, null or an empty string.
char* sym_def_dup(const char* text)
{
    const std::size_t n = std::strlen(text ? text : "");
    auto* copy = static_cast<char*>(mem_alloc(std::uint32_t(n + 1)));
    if (copy)
        std::memcpy(copy, text ? text : "", n + 1);
    return copy;
}

void sym_def_name_free(SymbolDef* symbol)
{
    // mem_free needs the allocated size, which is worked out again from the text. A name must
    // therefore come from sym_def_dup and must not be shortened in place.
    if (symbol->name)
        mem_free(symbol->name, std::uint32_t(std::strlen(symbol->name) + 1));
    symbol->name = nullptr;
}

}  // namespace

SymbolDef* sym_alloc()
{
    auto* symbol = static_cast<SymbolDef*>(mem_alloc(sizeof(SymbolDef)));
    // The zeros are relied on: sym_set_name frees any name that is not null, and list walks stop
    // at a null next.
    if (symbol)
        std::memset(symbol, 0, sizeof(SymbolDef));
    return symbol;
}

SymbolDef* sym_new(const char* name, std::int32_t x, std::int32_t y)
{
    SymbolDef* symbol = sym_alloc();
    if (!symbol)
        return nullptr;
    // The definition is not yet in any list, so freeing it alone undoes everything.
    if (!sym_set_name(symbol, name)) {
        mem_free(symbol, sizeof(SymbolDef));
        return nullptr;
    }
    symbol->ref_x = x;
    symbol->ref_y = y;
    return symbol;
}

// Adds at the end without looking for the name first. With duplicates, sym_find returns the
// earliest one.
SymbolDef* sym_append_new(SymbolListHead* list, const char* name)
{
    if (!list)
        return nullptr;
    SymbolDef* symbol = sym_new(name, 0, 0);
    if (!symbol)
        return nullptr;
    if (auto* last = static_cast<SymbolDef*>(list->last))
        last->next = symbol;
    else
        list->first = symbol;
    list->last = symbol;
    return symbol;
}

SymbolDef* sym_find(SymbolListHead* list, const char* name)
{
    if (!list || !name)
        return nullptr;
    for (auto* s = static_cast<SymbolDef*>(list->first); s; s = s->next)
        if (s->name && std::strcmp(s->name, name) == 0)
            return s;
    return nullptr;
}

int sym_set_name(SymbolDef* symbol, const char* name)
{
    if (!symbol)
        return 0;
    // Copied before the old name is freed, so a failed allocation keeps the old name, and passing
    // the symbol's own name works. A null name is stored as an empty string.
    char* copy = sym_def_dup(name);
    if (!copy)
        return 0;
    sym_def_name_free(symbol);
    symbol->name = copy;
    return 1;
}

const char* sym_name(SymbolDef* symbol) { return symbol && symbol->name ? symbol->name : ""; }

int sym_origin(SymbolDef* symbol, std::int32_t* x, std::int32_t* y)
{
    if (!symbol)
        return 0;
    if (x)
        *x = symbol->ref_x;
    if (y)
        *y = symbol->ref_y;
    return 1;
}

int sym_box_set(SymbolDef* symbol, const Box* box)
{
    if (!symbol || !box)
        return 0;
    // The stored order is minx, maxy, maxx, miny; sym_box reads the four values back in this
    // order.
    symbol->box[0] = box->minx;
    symbol->box[1] = box->maxy;
    symbol->box[2] = box->maxx;
    symbol->box[3] = box->miny;
    return 1;
}

int sym_box(SymbolDef* symbol, Box* out)
{
    if (!symbol)
        return 0;
    if (out)
        *out = Box{symbol->box[0], symbol->box[1], symbol->box[2], symbol->box[3]};
    const std::int32_t* b = symbol->box;
    // Four zeros mean no box was set, the state left by sym_alloc and sym_clear. The box is still
    // written to out in that case, so callers must test the result.
    const bool unset = b[0] == 0 && b[1] == 0 && b[2] == 0 && b[3] == 0;
    return unset ? 0 : 1;
}

// Joins the extents of the items with the locations of the pads; a pad counts as a point, without
// its size. An empty symbol gives a zero box and 0.
int sym_items_box(SymbolDef* symbol, Box* out)
{
    if (!out)
        return 0;
    *out = Box{0, 0, 0, 0};
    if (!symbol)
        return 0;
    bool any = false;
    Box all{0, 0, 0, 0};
    if (symbol->items.first) {
        itm_list_extents(&all, nullptr, 0, &symbol->items);
        any = true;
    }
    for (auto* pad = static_cast<PadNode*>(symbol->pads.first); pad; pad = pad_next_raw(pad)) {
        const DbPoint p = pad_location(pad);
        // The first pad starts the box when there are no items, otherwise the point 0,0 would be
        // drawn in. Pads at (10,20) and (30,5) give x 10 to 30 and y 5 to 20.
        if (!any) {
            all = Box{p.x, p.y, p.x, p.y};
            any = true;
        }
        all.minx = std::min(all.minx, p.x);
        all.maxx = std::max(all.maxx, p.x);
        all.miny = std::min(all.miny, p.y);
        all.maxy = std::max(all.maxy, p.y);
    }
    *out = all;
    return any ? 1 : 0;
}

int sym_type(SymbolDef* symbol) { return symbol ? symbol->type : 0; }

int sym_set_type(SymbolDef* symbol, int type)
{
    if (!symbol)
        return 0;
    symbol->type = type;
    return 1;
}

std::int32_t sym_spacing(SymbolDef* symbol) { return symbol ? symbol->spacing : 0; }

int sym_set_spacing(AppState*, SymbolDef* symbol, std::int32_t spacing)
{
    if (!symbol)
        return 0;
    symbol->spacing = spacing;
    return 1;
}

ListHead* sym_items(SymbolDef* symbol) { return symbol ? &symbol->items : nullptr; }
ListHead* sym_pads(SymbolDef* symbol) { return symbol ? &symbol->pads : nullptr; }
ListHead* sym_drill_seqs(SymbolDef* symbol) { return symbol ? &symbol->drill_seqs : nullptr; }
ListHead* sym_drills(SymbolDef* symbol) { return symbol ? &symbol->drills : nullptr; }
SymbolDef* sym_next(SymbolDef* symbol) { return symbol ? symbol->next : nullptr; }

int sym_copy(AppState* app, SymbolDef* from, SymbolDef* to)
{
    if (!from || !to || from == to)
        return 0;
    // Done first because it is the step whose failure is reported; nothing in the target has
    // changed at that point. The next link is not copied, so the target keeps its place in its own
    // list.
    if (!sym_set_name(to, from->name))
        return 0;
    to->ref_x = from->ref_x;
    to->ref_y = from->ref_y;
    std::memcpy(to->box, from->box, sizeof to->box);
    to->type = from->type;
    to->spacing = from->spacing;
    itm_list_copy(app, &from->items, &to->items);
    // Takes the target list before the source, the reverse of the other three copies.
    pad_list_copy(app, &to->pads, &from->pads, 0);
    sym_drill_seq_copy_all(app, &from->drill_seqs, &to->drill_seqs);
    sym_hit_copy_all(app, &from->drills, &to->drills);
    return 1;
}

// Empties the definition but keeps its name, reference point and next link, so it can stay in its
// list and be filled again.
int sym_clear(AppState* app, SymbolDef* symbol)
{
    if (!symbol)
        return 0;
    // The deletions are made with undo recording off. Each push needs its pop, and
    // sym_editor_reset nests another pair around this one.
    undo_push_recording(0);
    itm_list_delete_all(app, &symbol->items, 0);
    pad_list_delete_all(app, &symbol->pads, 0);
    sym_drill_seq_delete_all(app, &symbol->drill_seqs);
    sym_hit_remove_all(app, &symbol->drills);
    undo_pop_recording();
    std::memset(symbol->box, 0, sizeof symbol->box);
    symbol->type = 0;
    symbol->spacing = 0;
    return 1;
}

// Frees the definition and nulls the caller's pointer, but does not unlink it. Use sym_remove for
// one that is in a list.
int sym_delete(AppState* app, SymbolDef** symbol)
{
    if (!symbol || !*symbol)
        return 0;
    sym_clear(app, *symbol);
    sym_def_name_free(*symbol);
    mem_free(*symbol, sizeof(SymbolDef));
    *symbol = nullptr;
    return 1;
}

// Null has two meanings: the symbol is first, or it is not in the list. sym_remove tells them
// apart by looking at list->first.
SymbolDef* sym_prev(SymbolListHead* list, SymbolDef* symbol)
{
    if (!list || !symbol)
        return nullptr;
    SymbolDef* prev = nullptr;
    for (auto* s = static_cast<SymbolDef*>(list->first); s; prev = s, s = s->next)
        if (s == symbol)
            return prev;
    return nullptr;
}

int sym_remove(AppState* app, SymbolListHead* list, SymbolDef* symbol)
{
    if (!list || !symbol)
        return 0;
    SymbolDef* prev = sym_prev(list, symbol);
    if (!prev && list->first != symbol)
        return 0;
    if (prev)
        prev->next = symbol->next;
    else
        list->first = symbol->next;
    // Removing the tail moves last back one; removing the only entry makes it null, matching
    // first.
    if (list->last == symbol)
        list->last = prev;
    symbol->next = nullptr;
    // Only the local parameter is nulled here, so the caller's own pointer must not be used after
    // success.
    return sym_delete(app, &symbol);
}

int sym_list_clear(AppState* app, SymbolListHead* list)
{
    if (!list)
        return 0;
    for (auto* s = static_cast<SymbolDef*>(list->first); s;) {
        // Read before the delete, which frees the definition and nulls s.
        SymbolDef* next = s->next;
        sym_delete(app, &s);
        s = next;
    }
    list->first = list->last = nullptr;
    return 1;
}

int sym_list_free(AppState* app, SymbolListHead** list)
{
    if (!list || !*list)
        return 0;
    sym_list_clear(app, *list);
    mem_free(*list, sizeof(SymbolListHead));
    *list = nullptr;
    return 1;
}

// ---- the design's lists and the Symbol editor's definition -----------------

SymbolDef* symb_editor_symbol(AppState* app)
{
    // The editor's definition sits in slot 14 of the design's words and is separate from the lists
    // reached through app_symbol_list.
    return app && app->design ? static_cast<SymbolDef*>(app->design->words[14]) : nullptr;
}

SymbolDoc* symb_list_first(AppState* app, int which)
{
    SymbolListHead* list = app && app->design ? app_symbol_list(app, which) : nullptr;
    return list ? static_cast<SymbolDef*>(list->first) : nullptr;
}

int sym_editor_reset(AppState* app)
{
    SymbolDef* symbol = symb_editor_symbol(app);
    if (!symbol)
        return 0;
    undo_push_recording(0);
    sym_clear(app, symbol);
    undo_pop_recording();
    symbol->ref_x = symbol->ref_y = 0;
    // The contents are already gone by now, so a 0 from here means only that the old name stayed.
    return sym_set_name(symbol, "SymbEd");
}

// With no design or editor definition these pass null on and return null, so callers must check
// before walking the list.
ListHead* sym_doc_items(AppState* app) { return sym_items(symb_editor_symbol(app)); }
ListHead* sym_doc_pads(AppState* app) { return sym_pads(symb_editor_symbol(app)); }
ListHead* sym_doc_drill_seqs(AppState* app) { return sym_drill_seqs(symb_editor_symbol(app)); }
ListHead* sym_doc_drill_hits(AppState* app) { return sym_drills(symb_editor_symbol(app)); }

int sym_name_limit(SymbolListHead* list)
{
    std::size_t longest = 0;
    if (list)
        for (auto* s = static_cast<SymbolDef*>(list->first); s; s = s->next)
            longest = std::max(longest, std::strlen(sym_name(s)));
    // Room for the longest name and its terminator: "AB" and "ABCD" give 5, an empty or null list
    // gives 1.
    return int(longest) + 1;
}

const char* sym_type_name(int type)
{
    static const char* const kSymTypeNames[] = {"None", "Coupon", "Title Block", "Fiducial", "Pinning Hole"};
    // An unknown type gives null, unlike an unknown scope below, which falls back to "Not
    // Defined".
    return type >= 0 && type <= 4 ? kSymTypeNames[type] : nullptr;
}

const char* sym_layer_scope_name(int scope)
{
    static const char* const kSymScopeNames[] = {"Not Defined", "All Layers", "All Electrical Layers",
                                                 "All Layers of Type", "Current Layer"};
    return scope >= 0 && scope <= 4 ? kSymScopeNames[scope] : kSymScopeNames[0];
}

int sym_scope_applies(int scope, LayerRec* own, LayerRec* target)
{
    if (!target)
        return 0;
    // Tested before type and scope, so a symbol reaches its own layer even with scope 0 or on a
    // layer of type 21. Any other layer of type 21 is refused, even for scope 1.
    if (target == own)
        return 1;
    const int type = lyr_type(target);
    if (type == 21)
        return 0;
    switch (scope) {
    case 1:
        return 1;
    case 2:
        return type == 0 || type == 1 || type == 2 || type == 3 || type == 14 ? 1 : 0;
    case 3:
        return own && type == lyr_type(own) ? 1 : 0;
    case 4:
        // Narrower than scope 3: with an own layer of type 1 and index 2, another layer of type 1
        // with index 3 passes scope 3 but not this one.
        return own && type == lyr_type(own) && lyr_type_index(target) == lyr_type_index(own) ? 1 : 0;
    default:
        return 0;
    }
}

// 1 when a layer carries data of the Symbol editor's definition
int sym_docs_use_layer(AppState* app, LayerRec* layer)
{
    SymbolDef* symbol = symb_editor_symbol(app);
    if (!symbol || !layer)
        return 0;
    // Looks at items and pads only; the drill lists are not consulted.
    for (auto* item = static_cast<Item*>(symbol->items.first); item; item = itm_next(item))
        if (itm_layer(item) == layer)
            return 1;
    for (auto* pad = static_cast<PadNode*>(symbol->pads.first); pad; pad = pad_next_raw(pad))
        if (pad_layer(pad) == layer)
            return 1;
    return 0;
}
