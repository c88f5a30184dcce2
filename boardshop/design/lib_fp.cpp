// Footprint definitions (FootprintDef) and the named lists that hold them:
// construction, lookup by name, deletion with unlinking, copying, the Part
// editor's document and the purge of shared definitions no component uses.
#include <cstring>
#include <initializer_list>

#include "design/design.h"
#include "design/footprint.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "nc/nc.h"
#include "tools/tools.h"

namespace {

// Builds, finds, copies, empties and frees footprint definitions and the singly linked lists that
// own them. A new definition gets eight member lists at once, which the copy, the box and the
// layer visit then fill or walk; the outline is separate and may be absent. Taking a definition
// down runs in a fixed order: members, then list heads, then the record. Copying adds to the
// destination's member lists, so a definition that is reused has to be emptied first. The design's
// word table holds the three footprint lists and the Part editor's document that the functions
// near the end work on.
ListHead* libfp_new_head() { return lst_new_counted(); }

// Bounded copy into a 16-byte name field, always terminated.
void libfp_copy_name(char* field, const char* text)
{
    // Clearing all 16 bytes first leaves the terminator in place: a 20-character name keeps its
    // first 15 characters and byte 15 stays zero. A null text gives an empty name. The text must
    // not point into the field itself, because the field is wiped before the text is read.
    std::memset(field, 0, 16);
    if (text)
        std::strncpy(field, text, 15);
}

// Deletes every member of the definition through the journalled operations
// and empties the outline; the list heads stay.
void libfp_delete_members(AppState* app, FootprintDef* fp)
{
    if (fp->graphics)
        itm_list_delete_all(app, fp->graphics, 1);
    if (fp->pads)
        pad_list_delete_all(app, fp->pads, 1);
    // The ordinary and the mechanical pins are deleted alike. pin_delete returns the pin to go on
    // with, so the loop does not read a pin after its deletion.
    for (ListHead* pins : {fp->pins, fp->mech_pins}) {
        if (!pins)
            continue;
        CompPin* pin = static_cast<CompPin*>(pins->first);
        while (pin)
            pin = pin_delete(app, pins, pin);
    }
    if (fp->refdes_items)
        itm_list_delete_all(app, fp->refdes_items, 1);
    if (fp->device_items)
        itm_list_delete_all(app, fp->device_items, 1);
    if (fp->attributes)
        att_list_clear(fp->attributes);
    if (fp->nc_data)
        nc_data_clear(app, fp->nc_data);
    // Unlike the member lists, the outline is freed whole, head included. The pointer is nulled
    // because the record may live on: lib_fp_copy frees an outline that it finds in its
    // destination.
    if (fp->outline) {
        vtx_list_free(fp->outline, 1);
        fp->outline = nullptr;
    }
}

// Frees only the eight list heads, so libfp_delete_members has to run first, or the members could
// no longer be reached. The array holds the addresses of the fields, which lets the loop null each
// pointer as well.
void libfp_free_heads(FootprintDef* fp)
{
    for (ListHead** head : {&fp->graphics, &fp->pads, &fp->pins, &fp->mech_pins, &fp->refdes_items,
                            &fp->device_items, &fp->attributes, &fp->nc_data}) {
        if (*head)
            mem_free(*head, sizeof(ListHead));
        *head = nullptr;
    }
}

}  // namespace

// The record is zeroed before the heads are made, so a new definition has no outline, no
// successor, a use count of 0 and type 0. It belongs to no list yet.
FootprintDef* lib_fp_new()
{
    auto* fp = static_cast<FootprintDef*>(mem_alloc_or_die(sizeof(FootprintDef)));
    std::memset(fp, 0, sizeof(FootprintDef));
    fp->graphics = libfp_new_head();
    fp->pads = libfp_new_head();
    fp->pins = pin_list_new();
    fp->mech_pins = pin_list_new();
    fp->refdes_items = libfp_new_head();
    fp->device_items = libfp_new_head();
    fp->attributes = libfp_new_head();
    fp->nc_data = libfp_new_head();
    return fp;
}

// The definition is not put in a list, so the caller has to keep the pointer and dispose of it
// later, for instance with lib_fp_release.
FootprintDef* lib_fp_new_named(const char* name, int anchor_x, int anchor_y)
{
    FootprintDef* fp = lib_fp_new();
    libfp_copy_name(fp->name, name);
    fp->anchor_x = anchor_x;
    fp->anchor_y = anchor_y;
    return fp;
}

LibList* lib_fp_list_new(const char* name)
{
    auto* list = static_cast<LibList*>(mem_alloc_or_die(sizeof(LibList)));
    std::memset(list, 0, sizeof(LibList));
    lib_fp_list_set_name(list, name);
    return list;
}

// Names beyond the field are cut: the list name is read from the file.
int lib_fp_list_set_name(LibList* list, const char* name)
{
    if (!list)
        return 0;
    std::memset(list->name, 0, sizeof(list->name));
    if (name)
        std::strncpy(list->name, name, sizeof(list->name) - 1);
    return 1;
}

const char* lib_fp_list_name(LibList* list) { return list ? list->name : ""; }

// Appends at the tail, which keeps the list in order of creation, and the list then owns the
// definition. Duplicate names are not checked here; a caller that wants unique names looks the
// name up first, as libitem_store_part does.
FootprintDef* lib_fp_create(LibList* list, const char* name)
{
    if (!list)
        return nullptr;
    FootprintDef* fp = lib_fp_new();
    libfp_copy_name(fp->name, name);
    if (list->last)
        list->last->next = fp;
    else
        list->first = fp;
    list->last = fp;
    return fp;
}

// The match is exact, case included, and the first of several equal names wins. A null list or
// name finds nothing, so the result of a failed list lookup can be passed straight in.
FootprintDef* lib_footprint_find(LibList* list, const char* name)
{
    if (!list || !name)
        return nullptr;
    for (FootprintDef* fp = list->first; fp; fp = fp->next)
        if (std::strcmp(fp->name, name) == 0)
            return fp;
    return nullptr;
}

// Works in two modes. With unlink 0 the definition is only emptied and returned: its address,
// name, type, use count and place in the list stay, so pointers to it remain valid. With unlink
// set it is taken out of the list and freed, and its successor is returned for loops. With a null
// list nothing is relinked, so the definition must not be in a list then.
FootprintDef* lib_fp_delete(AppState* app, LibList* list, FootprintDef* fp, int unlink)
{
    if (!fp)
        return nullptr;
    // The recording state pushed here is popped on both ways out; a new return in between would
    // leave the undo stack unbalanced.
    undo_push_recording(0);
    if (!unlink) {
        libfp_delete_members(app, fp);
        undo_pop_recording();
        return fp;
    }
    FootprintDef* next = fp->next;
    if (list) {
        // Finds the predecessor, since the links run one way only. Deleting C from A, B, C stops
        // with prev at B, so B's next becomes null and last moves back to B. Deleting A leaves
        // prev null and moves first to B.
        FootprintDef* prev = nullptr;
        for (FootprintDef* f = list->first; f && f != fp; f = f->next)
            prev = f;
        if (!prev) {
            if (list->first == fp) {
                list->first = next;
                if (!next)
                    list->last = nullptr;
            }
        } else {
            prev->next = next;
            if (list->last == fp)
                list->last = prev;
        }
    }
    libfp_delete_members(app, fp);
    libfp_free_heads(fp);
    mem_free(fp, sizeof(FootprintDef));
    undo_pop_recording();
    return next;
}

// The definition deleted is the first of the list each time, so the search for its predecessor
// ends at once. The list record itself stays and can be filled again.
int lib_fp_list_clear(AppState* app, LibList* list)
{
    if (!list)
        return 0;
    FootprintDef* fp = list->first;
    while (fp)
        fp = lib_fp_delete(app, list, fp, 1);
    list->first = list->last = nullptr;
    return 1;
}

int lib_fp_list_free(AppState* app, LibList* list)
{
    if (!list)
        return 0;
    lib_fp_list_clear(app, list);
    mem_free(list, sizeof(LibList));
    return 1;
}

// Does not unlink: with free_records set, the definition must not be in a list any more. It also
// leaves the undo recording state as it is, whereas lib_fp_delete pushes its own.
int lib_fp_release(AppState* app, FootprintDef* fp, int free_records)
{
    if (!fp)
        return 0;
    libfp_delete_members(app, fp);
    if (free_records) {
        libfp_free_heads(fp);
        mem_free(fp, sizeof(FootprintDef));
    }
    return 1;
}

// Adds the pins to the destination without clearing it. The number set after pin_create is not
// among that call's arguments, so it has to follow as a separate step.
int lib_fp_pin_list_copy(AppState* app, ListHead* source, ListHead* destination)
{
    if (!source || !destination)
        return 0;
    for (CompPin* pin = static_cast<CompPin*>(source->first); pin; pin = pin_next(pin)) {
        Padstack* padstack = nullptr;
        DbPoint at{};
        pin_get(pin, &padstack, &at);
        CompPin* copy = pin_create(app, destination, padstack, at.x, at.y, pin_kind(pin), pin_smt_dcode(pin),
                                   pin_smt_side(pin), pin_name(pin));
        pin_set_pst_number(copy, pin_pst_number(pin));
    }
    return 1;
}

// Copies the name, anchor, members, outline and box. The destination keeps its own type, use
// count, insert name, height and list link, which libitem_store_part relies on when it overwrites
// a part that is in use. The member lists should be empty beforehand.
int lib_fp_copy(AppState* app, FootprintDef* source, FootprintDef* destination)
{
    if (!source || !destination)
        return 0;
    std::memcpy(destination->name, source->name, sizeof(destination->name));
    destination->anchor_x = source->anchor_x;
    destination->anchor_y = source->anchor_y;
    itm_list_copy(app, source->graphics, destination->graphics);
    lib_fp_pin_list_copy(app, source->pins, destination->pins);
    lib_fp_pin_list_copy(app, source->mech_pins, destination->mech_pins);
    if (source->pads)
        for (PadNode* pad = static_cast<PadNode*>(source->pads->first); pad; pad = pad_next_raw(pad)) {
            DbPoint at = pad_location(pad);
            pad_create(app, destination->pads, at.x, at.y, pad_layer(pad), pad_dcode_raw(pad), pad_net(pad), 0);
        }
    itm_list_copy(app, source->refdes_items, destination->refdes_items);
    itm_list_copy(app, source->device_items, destination->device_items);
    // The old outline is replaced, not extended, and it goes even when the source has none.
    if (destination->outline) {
        vtx_list_free(destination->outline, 1);
        destination->outline = nullptr;
    }
    if (source->outline) {
        destination->outline = vtx_list_new();
        for (VertexNode* v = vtx_first(source->outline); v; v = vtx_next(v)) {
            DbPoint p = vtx_location(v);
            vtx_append(destination->outline, p.x, p.y, vtx_type(v));
        }
    }
    destination->box = source->box;
    att_list_copy_into(destination->attributes, source->attributes);
    nc_data_copy(app, destination->nc_data, source->nc_data);
    return 1;
}

// Only the contents go; the document's record, its list heads, name and anchor stay, so pointers
// to the document remain good.
void lib_fp_clear_part_editor(AppState* app)
{
    FootprintDef* fp = dsn_part_footprint(app);
    if (!fp)
        return;
    libfp_delete_members(app, fp);
    addpin_name_reset(app);
}

int lib_fp_purge_orphans(AppState* app)
{
    LibList* list = dsn_footprint_list(app, 0);
    if (!list)
        return 0;
    int deleted = 0;
    FootprintDef* fp = list->first;
    // The successor is read before the definition can be freed. A definition goes only when its
    // type is 1 and no component is found under its name; other types stay even if unused.
    while (fp) {
        FootprintDef* next = fp->next;
        if (fp->shared == 1 && !cmp_find_by_footprint(dsn_component_list(app), fp->name)) {
            // Done once, just before the first deletion, so a purge that finds nothing leaves the
            // undo history alone. The matching pop after the loop depends on the same flag.
            if (!deleted) {
                undo_push_recording(0);
                undo_clear_current(app);
            }
            deleted = 1;
            lib_fp_delete(app, list, fp, 1);
        }
        fp = next;
    }
    if (deleted)
        undo_pop_recording();
    return deleted;
}

int dsn_delete_unused_footprints(AppState* app) { return lib_fp_purge_orphans(app); }

int lib_fp_update_box(AppState* app, FootprintDef* fp)
{
    if (!fp)
        return 0;
    // The box starts inside out, so the first union replaces it: a first pad at (100, 200) gives
    // 100, 200, 100, 200. A definition with no items, pads or pins keeps the inverted box, whose
    // minx is greater than its maxx.
    Box box{715000000, -715000000, -715000000, 715000000};  // empty
    Box part{};
    for (ListHead* items : {fp->graphics, fp->refdes_items, fp->device_items})
        if (items && items->first) {
            itm_list_extents(&part, app, 0, items);
            geo_box_union(&box, &part);
        }
    if (fp->pads)
        for (PadNode* pad = static_cast<PadNode*>(fp->pads->first); pad; pad = pad_next_raw(pad)) {
            DbPoint at = pad_location(pad);
            Box b{at.x, at.y, at.x, at.y};
            geo_box_union(&box, &b);
        }
    for (ListHead* pins : {fp->pins, fp->mech_pins})
        if (pins)
            for (CompPin* pin = static_cast<CompPin*>(pins->first); pin; pin = pin_next(pin)) {
                Padstack* padstack = nullptr;
                DbPoint at{};
                pin_get(pin, &padstack, &at);
                Box b{};
                // A pin without a padstack, or with one whose extents are missing or empty, still
                // counts with its bare location, so the box takes in every pin.
                if (padstack && pst_extents(&b, app, padstack, at.x, at.y) && b.minx <= b.maxx)
                    geo_box_union(&box, &b);
                else {
                    Box p{at.x, at.y, at.x, at.y};
                    geo_box_union(&box, &p);
                }
            }
    fp->box = box;
    return 1;
}

// Returns the box as last stored, without measuring anything; after a change to the contents
// lib_fp_update_box has to run first. A null definition gives a box of zeros.
Box* lib_fp_box(Box* out, FootprintDef* fp)
{
    if (!out)
        return out;
    *out = fp ? fp->box : Box{0, 0, 0, 0};
    return out;
}

int lib_fp_set_name(FootprintDef* fp, const char* text)
{
    if (!fp)
        return 0;
    libfp_copy_name(fp->name, text);
    return 1;
}

int lib_fp_set_insert_name(FootprintDef* fp, const char* text)
{
    if (!fp)
        return 0;
    libfp_copy_name(fp->insert_name, text);
    return 1;
}

// The flag tells a height of 0 that was set from a height never set.
int lib_fp_set_height(FootprintDef* fp, std::int32_t height)
{
    if (!fp)
        return 0;
    fp->has_height = 1;
    fp->height = height;
    return 1;
}

FootprintDef* lib_fp_next(FootprintDef* fp) { return fp ? fp->next : nullptr; }
int lib_fp_type(FootprintDef* fp) { return fp ? fp->shared : 0; }
// The type is stored in one byte, so only 0 to 255 survive; 256 would be stored as 0. Type 1 makes
// the definition a candidate for lib_fp_purge_orphans.
int lib_fp_set_type(FootprintDef* fp, int type)
{
    if (!fp)
        return 0;
    fp->shared = std::uint8_t(type);
    return 1;
}
DbPoint lib_fp_anchor(FootprintDef* fp) { return fp ? DbPoint{fp->anchor_x, fp->anchor_y} : DbPoint{0, 0}; }
int lib_fp_set_anchor(FootprintDef* fp, std::int32_t x, std::int32_t y)
{
    if (!fp)
        return 0;
    fp->anchor_x = x;
    fp->anchor_y = y;
    return 1;
}
const char* lib_fp_name(FootprintDef* fp) { return fp ? fp->name : ""; }
// The list accessors pass null through, so calls can be nested: without a design, fp_doc_items
// gets a null document and returns a null list.
ListHead* lib_fp_graphics(FootprintDef* fp) { return fp ? fp->graphics : nullptr; }
ListHead* lib_fp_pads(FootprintDef* fp) { return fp ? fp->pads : nullptr; }
ListHead* lib_fp_pins(FootprintDef* fp) { return fp ? fp->pins : nullptr; }
ListHead* lib_fp_mech_pins(FootprintDef* fp) { return fp ? fp->mech_pins : nullptr; }
ListHead* lib_fp_refdes_graphics(FootprintDef* fp) { return fp ? fp->refdes_items : nullptr; }
ListHead* lib_fp_devname_graphics(FootprintDef* fp) { return fp ? fp->device_items : nullptr; }
ListHead* lib_fp_attributes(FootprintDef* fp) { return fp ? fp->attributes : nullptr; }
ListHead* lib_fp_nc_data(FootprintDef* fp) { return fp ? fp->nc_data : nullptr; }
// Gives null for a null definition, where lib_fp_name gives an empty string, and the text it
// returns can be written to.
char* lib_fp_insert_name(FootprintDef* fp) { return fp ? fp->insert_name : nullptr; }
int lib_fp_has_height(FootprintDef* fp) { return fp ? fp->has_height : 0; }
std::int32_t lib_fp_height(FootprintDef* fp) { return fp ? fp->height : 0; }
FootprintDef* lib_fp_first(LibList* list) { return list ? list->first : nullptr; }

// ---- the design's lists and the Part editor's document ---------------------

// Words 15 to 17 hold the footprint lists, 18 to 20 the custom-aperture lists.
LibList* dsn_footprint_list(AppState* app, int index)
{
    if (!app || !app->design || index < 0 || index > 2)
        return nullptr;
    return static_cast<LibList*>(app->design->words[15 + index]);
}

LibList* dsn_cap_list(AppState* app, int index)
{
    if (!app || !app->design || index < 0 || index > 2)
        return nullptr;
    return static_cast<LibList*>(app->design->words[18 + index]);
}

LibList* dsn_footprints(AppState* app) { return dsn_footprint_list(app, 0); }

FootprintDef* dsn_part_footprint(AppState* app)
{
    return app && app->design ? static_cast<FootprintDef*>(app->design->words[10]) : nullptr;
}

ListHead* fp_doc_items(AppState* app) { return lib_fp_graphics(dsn_part_footprint(app)); }
ListHead* fp_doc_pads(AppState* app) { return lib_fp_pads(dsn_part_footprint(app)); }

namespace {

// Calls visit with the layer of each item of a list; 0 when visit stopped.
int libfp_visit_items(ListHead* items, FpLayerVisit visit, void* context)
{
    for (Item* item = itm_first(items); item; item = itm_next(item))
        if (!visit(context, itm_layer(item)))
            return 0;
    return 1;
}

// Every item and pad of a definition, removed pads included.
int libfp_visit_def(FootprintDef* fp, FpLayerVisit visit, void* context)
{
    if (!libfp_visit_items(fp->graphics, visit, context) || !libfp_visit_items(fp->refdes_items, visit, context) ||
        !libfp_visit_items(fp->device_items, visit, context))
        return 0;
    if (fp->pads)
        for (PadNode* pad = static_cast<PadNode*>(fp->pads->first); pad; pad = pad_next_raw(pad))
            if (!visit(context, pad_layer(pad)))
                return 0;
    return 1;
}

}  // namespace

// Visits the Part editor's document first, then the three footprint lists. A missing document or
// list is skipped, while a visitor returning 0 ends the whole walk and makes the result 0. Pins
// are not visited. The next element is read after each visit, so the visitor must not delete the
// one it is on.
int fp_defs_visit_layers(AppState* app, FpLayerVisit visit, void* context)
{
    if (FootprintDef* part = dsn_part_footprint(app); part && !libfp_visit_def(part, visit, context))
        return 0;
    for (int i = 0; i < 3; ++i)
        if (LibList* list = dsn_footprint_list(app, i))
            for (FootprintDef* fp = list->first; fp; fp = fp->next)
                if (!libfp_visit_def(fp, visit, context))
                    return 0;
    return 1;
}

// Swaps the contents but leaves each record at its place in its list, so the list's first and last
// stay right. Pointers held elsewhere now see the other definition's contents, use count and type
// included. This works for neighbours too: with a before b, a still links to b afterwards.
int lib_fp_exchange(AppState*, FootprintDef* a, FootprintDef* b)
{
    if (!a || !b)
        return 0;
    FootprintDef* next_a = a->next;
    FootprintDef* next_b = b->next;
    FootprintDef tmp = *a;
    *a = *b;
    *b = tmp;
    a->next = next_a;
    b->next = next_b;
    return 1;
}
