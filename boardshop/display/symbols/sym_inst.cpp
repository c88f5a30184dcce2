// Placed symbols (SymbolInst): creation, copy and deletion through the undo
// journal (kind 50, the panel's link kind 59), placing points and boxes,
// the layer test, the NC scope text and the panel's instance list.
#include "display/symbols/symbols.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "frame/frame.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nced/nced.h"
#include "poly/poly.h"

// Manages the placed instances of symbol definitions: their lifetime in a list, the NC data each
// one owns, and the mapping from symbol coordinates to placed ones. An instance refers to its
// SymbolDef without owning it, while nc_data passes to the instance and is released with it in
// sym_inst_free. Deleting, unlinking and relinking keep the list and the NC layers in step: drills
// come off before the instance leaves the list and go back after it returns. The box and corner
// functions go through sym_inst_place_point, so rotation and offset are defined in one place.
SymInst* sym_inst_new(SymbolDef* symbol, std::int32_t x, std::int32_t y, double angle, ListHead* nc_data)
{
    auto* inst = static_cast<SymInst*>(mem_alloc(sizeof(SymbolInst)));
    if (!inst)
        return nullptr;
    std::memset(inst, 0, sizeof(SymbolInst));
    inst->symbol = symbol;
    inst->x = x;
    inst->y = y;
    inst->angle = angle;
    inst->nc_data = nc_data;
    inst->status = 1;
    return inst;
}

// Links an existing instance without a journal entry, unlike sym_inst_add.
int sym_inst_append(ListHead* list, SymInst* instance)
{
    if (!list || !instance)
        return 0;
    slist_append(list, instance);
    return 1;
}

// Takes over nc_data only on success; when it returns null, the caller still has to release that
// list, as sym_inst_copy does.
SymInst* sym_inst_add(AppState* app, ListHead* list, SymbolDef* symbol, std::int32_t x, std::int32_t y, double angle,
                      ListHead* nc_data)
{
    if (!list)
        return nullptr;
    SymInst* inst = sym_inst_new(symbol, x, y, angle, nc_data);
    if (!inst)
        return nullptr;
    SymInst* prev = slist_append(list, inst);
    undo_record(app, kUndoCreated, kUndoSymInst, list, inst, prev, nullptr);
    return inst;
}

// Releases an instance that is no longer in a list, together with its NC data, and nulls the
// caller's pointer. The data is cleared with recording off, so freeing adds nothing to the
// journal.
void sym_inst_free(AppState* app, SymInst** inst)
{
    if (!inst || !*inst)
        return;
    if ((*inst)->nc_data) {
        undo_push_recording(0);
        nc_data_clear(app, (*inst)->nc_data);
        undo_pop_recording();
        lst_free_head((*inst)->nc_data);
    }
    mem_free(*inst, sizeof(SymbolInst));
    *inst = nullptr;
}

SymInst* sym_inst_copy(AppState* app, SymInst* instance, ListHead* list)
{
    if (!instance || !list)
        return nullptr;
    // The NC data is duplicated before the instance is created, so running out of memory for its
    // head leaves the target list unchanged. An instance without NC data gets a copy without it.
    ListHead* nc = nullptr;
    if (instance->nc_data) {
        nc = lst_new();
        if (!nc)
            return nullptr;
        nc_data_copy(app, nc, instance->nc_data);
    }
    SymInst* copy = sym_inst_add(app, list, instance->symbol, instance->x, instance->y, instance->angle, nc);
    if (!copy) {
        if (nc) {
            nc_data_clear(app, nc);
            lst_free_head(nc);
        }
        return nullptr;
    }
    // The link back to the owner has to wait until here, because the copy's address exists only
    // after sym_inst_add.
    if (nc)
        nc_data_link_instance(nc, copy);
    return copy;
}

SymInst* sym_inst_delete(AppState* app, ListHead* list, SymInst* instance)
{
    if (!list || !instance)
        return nullptr;
    sym_inst_unmark(instance);
    // The drills are taken off the NC layers while the instance is still whole and in its list.
    if (instance->nc_data)
        nced_remove_symbol_drills(app, instance);
    SymInst* prev = slist_prev_of(list, instance);
    SymInst* next = instance->next;
    slist_unlink_at(list, prev, next);
    // A panel element may point at this instance. That link is recorded first and then cleared, so
    // the element does not keep a pointer to an instance that may be freed below.
    if (app && app->panel)
        if (void* ref = pnl_symbol_ref_find(app->panel, instance)) {
            undo_record(app, kUndoDeleted, kUndoPanelSymbolLink, ref, instance, nullptr, nullptr);
            pnl_element_set_symbol(ref, nullptr);
        }
    // When the journal takes the record, the instance stays allocated with its NC data for a later
    // relink. Otherwise it is freed; this nulls only the local parameter, so the caller must drop
    // its own pointer and go on with the returned successor.
    if (!undo_record(app, kUndoDeleted, kUndoSymInst, list, instance, prev, next))
        sym_inst_free(app, &instance);
    return next;
}

// Undo of a deletion (or redo of a creation): the instance goes back into its
// list and its NC data back onto the NC layers.
int sym_inst_relink(AppState* app, ListHead* list, SymInst* inst, SymInst* prev, SymInst* next)
{
    if (!list || !inst)
        return 0;
    slist_relink(list, inst, prev, next);
    if (inst->nc_data)
        nced_add_symbol_drills(app, inst);
    return 1;
}

// The counterpart of sym_inst_relink: it takes the instance out without freeing it or writing to
// the journal. The mark is cleared, so an instance that is put back later returns unmarked.
int sym_inst_unlink(AppState* app, ListHead* list, SymInst* inst, SymInst* prev, SymInst* next)
{
    if (!list || !inst)
        return 0;
    inst->flags = rec_flag_low7(inst->flags);
    if (inst->nc_data)
        nced_remove_symbol_drills(app, inst);
    slist_unlink_at(list, prev, next);
    return 1;
}

// ---- placement -------------------------------------------------------------

int sym_inst_place_point(SymInst* instance, DbPoint* point)
{
    if (!instance || !point)
        return 0;
    std::int32_t ox = 0, oy = 0;
    sym_origin(instance->symbol, &ox, &oy);
    DbPoint p = *point;
    const double a = instance->angle;
    if (a != 0.0) {
        const double turns = a / 90.0;
        if (turns == std::floor(turns)) {
            // exact for quarter turns
            const std::int64_t dx = std::int64_t(p.x) - ox, dy = std::int64_t(p.y) - oy;
            // Adding 4 before the second remainder keeps negative angles in 0..3: -90 gives -1,
            // then 3, the same case as 270. An angle of 450 gives 5 turns, then 1.
            switch (((std::int64_t(turns) % 4) + 4) % 4) {
            case 1:
                p = DbPoint{std::int32_t(ox - dy), std::int32_t(oy + dx)};
                break;
            case 2:
                p = DbPoint{std::int32_t(ox - dx), std::int32_t(oy - dy)};
                break;
            case 3:
                p = DbPoint{std::int32_t(ox + dy), std::int32_t(oy - dx)};
                break;
            // Whole turns such as 360 leave the point as it is.
            default:
                break;
            }
        } else {
            p = geo_rotate_about(ox, oy, p.x, p.y, a);
        }
    }
    // The sum is formed in 64 bits so that adding the position before subtracting the origin
    // cannot overflow midway; the final coordinate must still fit 32 bits.
    point->x = std::int32_t(std::int64_t(p.x) + instance->x - ox);
    point->y = std::int32_t(std::int64_t(p.y) + instance->y - oy);
    return 1;
}

double sym_inst_angle(SymInst* instance) { return instance ? instance->angle : 0.0; }
SymbolDef* sym_inst_symbol(SymInst* instance) { return instance ? instance->symbol : nullptr; }
ListHead* sym_inst_nc_data(SymInst* instance) { return instance ? instance->nc_data : nullptr; }

int sym_inst_position(SymInst* instance, std::int32_t* x, std::int32_t* y)
{
    if (!instance)
        return 0;
    if (x)
        *x = instance->x;
    if (y)
        *y = instance->y;
    return 1;
}

namespace {

// the four corners of a box placed by the instance, as their bounding box
Box sym_inst_place_box(SymInst* instance, const Box& box)
{
    // All four corners are needed because a turn changes which of them are extreme. With origin
    // and position at (0, 0), a box from (0, 0) to (10, 20) at 90 degrees becomes (-20, 0) to (0,
    // 10).
    DbPoint c[4] = {{box.minx, box.miny}, {box.maxx, box.miny}, {box.maxx, box.maxy}, {box.minx, box.maxy}};
    Box out{};
    for (int i = 0; i < 4; ++i) {
        sym_inst_place_point(instance, &c[i]);
        if (i == 0) {
            // The first placed corner seeds the result; starting from the zero box would stretch
            // it to include (0, 0).
            out = Box{c[0].x, c[0].y, c[0].x, c[0].y};
            continue;
        }
        out.minx = std::min(out.minx, c[i].x);
        out.maxx = std::max(out.maxx, c[i].x);
        out.miny = std::min(out.miny, c[i].y);
        out.maxy = std::max(out.maxy, c[i].y);
    }
    return out;
}

}  // namespace

Box* sym_inst_items_box(Box* out, SymInst* instance)
{
    if (!out)
        return nullptr;
    *out = Box{0, 0, 0, 0};
    if (!instance)
        return out;
    Box b{};
    sym_items_box(instance->symbol, &b);
    *out = sym_inst_place_box(instance, b);
    return out;
}

Box* sym_inst_box(Box* out, SymInst* instance)
{
    if (!out)
        return nullptr;
    *out = Box{0, 0, 0, 0};
    if (!instance)
        return out;
    Box b{};
    // The symbol's own box is preferred, and the extent of its items stands in when there is none.
    if (!sym_box(instance->symbol, &b))
        sym_items_box(instance->symbol, &b);
    geo_box_normalize(&b);
    *out = sym_inst_place_box(instance, b);
    return out;
}

// Keeps the four placed corners apart, so a turned box stays a slanted outline instead of growing
// into its bounding box. The order runs round the box from (minx, maxy). Without a symbol box it
// returns 0 and leaves the corners untouched, with no fallback to the items.
int sym_inst_box_corners(SymInst* instance, DbPoint corners[4])
{
    Box b{};
    if (!instance || !corners || !sym_box(instance->symbol, &b))
        return 0;
    corners[0] = DbPoint{b.minx, b.maxy};
    corners[1] = DbPoint{b.maxx, b.maxy};
    corners[2] = DbPoint{b.maxx, b.miny};
    corners[3] = DbPoint{b.minx, b.miny};
    for (int i = 0; i < 4; ++i)
        sym_inst_place_point(instance, &corners[i]);
    return 1;
}

// ---- queries -----------------------------------------------------------------

SymInst* sym_inst_find(ListHead* list, const char* name)
{
    if (!list || !name)
        return nullptr;
    // The first match in list order wins, although several instances may share one symbol;
    // instances without a symbol are skipped.
    for (auto* i = static_cast<SymInst*>(list->first); i; i = i->next)
        if (i->symbol && std::strcmp(sym_name(i->symbol), name) == 0)
            return i;
    return nullptr;
}

int sym_inst_type(SymInst* instance) { return instance ? sym_type(instance->symbol) : 0; }
SymInst* sym_inst_next(SymInst* instance) { return instance ? instance->next : nullptr; }
ListHead* sym_inst_items(SymInst* instance) { return instance ? sym_items(instance->symbol) : nullptr; }
ListHead* sym_inst_pads(SymInst* instance) { return instance ? sym_pads(instance->symbol) : nullptr; }

void* sym_inst_nc_entry(SymInst* instance, LayerRec* layer)
{
    return instance && instance->nc_data ? nc_data_entry_find(instance->nc_data, layer) : nullptr;
}

ListHead* sym_nc_entry_paths(void* entry) { return entry ? nc_data_entry_paths(entry) : nullptr; }

// One matching item or pad is enough. Failing that, an entry for the layer in the instance's own
// NC data decides, even when the instance has no symbol.
int sym_inst_on_layer(SymInst* instance, LayerRec* layer)
{
    if (!instance || !layer)
        return 0;
    if (SymbolDef* s = instance->symbol) {
        for (auto* item = static_cast<Item*>(s->items.first); item; item = itm_next(item))
            if (sym_scope_applies(itm_scope(item), itm_layer(item), layer))
                return 1;
        for (auto* pad = static_cast<PadNode*>(s->pads.first); pad; pad = pad_next_raw(pad))
            if (sym_scope_applies(pad_layer_scope(pad), pad_layer(pad), layer))
                return 1;
    }
    return sym_inst_nc_entry(instance, layer) ? 1 : 0;
}

int sym_inst_marked(SymInst* instance) { return instance ? rec_flag_high(instance->flags) : 0; }

int sym_inst_mark(SymInst* instance)
{
    if (!instance)
        return 0;
    instance->flags = rec_flag_set_high(instance->flags);
    return 1;
}

int sym_inst_unmark(SymInst* instance)
{
    if (!instance)
        return 0;
    instance->flags = rec_flag_low7(instance->flags);
    return 1;
}

ListHead* sym_inst_list_of_panel(AppState* app)
{
    return app && app->panel ? pnl_symbol_inst_list(app->panel) : nullptr;
}

int sym_inst_count_panel(AppState* app)
{
    ListHead* list = sym_inst_list_of_panel(app);
    int n = 0;
    for (auto* i = static_cast<SymInst*>(list ? list->first : nullptr); i; i = i->next)
        ++n;
    return n;
}

int sym_nc_scope_text(SymInst* instance, char* out, int size)
{
    if (!out || size < 1)
        return 0;
    out[0] = '\0';
    // Only the first NC entry determines the text; "None" stands when there is no entry.
    void* entry = instance && instance->nc_data ? instance->nc_data->first : nullptr;
    const char* text = "None";
    char label[300] = "";
    if (entry) {
        LayerRec* layer = nc_data_entry_layer(entry);
        if (nc_data_entry_names_layer(entry) && layer) {
            lyr_label(layer, label);
            text = label;
        } else {
            text = lyr_nc_subtype(layer) == 1 ? "All NC Secondary" : "All NC Primary";
        }
    }
    // A text longer than the buffer is cut to size - 1 characters and still terminated.
    std::snprintf(out, std::size_t(size), "%s", text);
    return 1;
}

// Looks at the definition's single drills and sequences, not at the NC data of an instance.
int sym_has_drills(SymbolDef* symbol)
{
    return symbol && (symbol->drills.first || symbol->drill_seqs.first) ? 1 : 0;
}
