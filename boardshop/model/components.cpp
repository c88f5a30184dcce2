// Placed components (Component): a footprint put at a point with a rotation
// and a mirror code, either sharing the footprint's lists or owning copies of
// them; creation, copying and deletion through the undo journal, the sharing
// rules, look-ups, extents and footprint changes.
#include "design/footprint.h"
#include "display/display.h"
#include "frame/frame.h"
#include "model/records.h"

#include <cmath>
#include <cstring>

namespace {

// Keeps placed components and decides whose lists each one shows. When its footprint is marked
// shared, the look-ups read the footprint's pins, graphics and text Items; otherwise they read the
// component's own, and pads follow a finer rule in cmp_pads. Deletions go through undo_record: a
// nonzero result means the journal holds the object, zero means it is freed at once. The
// footprint's use_count rises when a component is made or relinked and falls when it is deleted or
// unlinked, so those paths must stay paired.
constexpr std::int32_t kEmptyBoxMin = 715000000;  // the empty box starts inverted

char* text_dup(const char* text)
{
    std::size_t n = std::strlen(text);
    auto* s = static_cast<char*>(mem_alloc_or_die(std::uint32_t(n + 1)));
    std::memcpy(s, text, n + 1);
    return s;
}

void components_text_free(char** slot)
{
    // mem_free wants the block size, which is worked out from the string length. The string must
    // therefore fill its block exactly, as text_dup makes it; shortening it in place would give a
    // wrong size.
    if (*slot)
        mem_free(*slot, std::uint32_t(std::strlen(*slot) + 1));
    *slot = nullptr;
}

bool shared(Component* c) { return c && c->footprint && c->footprint->shared; }

// Every text Item of a list gets the text.
void set_item_texts(ListHead* items, const char* text)
{
    for (Item* i = itm_first(items); i; i = i->next)
        if (itm_kind(i) == kItemText)
            itm_text_set_string(i, text);
}

// Own string, else the text of the list's first Item when it is a text.
const char* own_or_first_text(Component* c, const char* own, ListHead* items)
{
    if (!c)
        return nullptr;
    // The text Items of a shared component belong to the footprint, so they name no single
    // component. The empty string returned here also keeps cmp_find_by_refdes from matching it.
    if (shared(c))
        return "";
    if (own)
        return own;
    Item* first = itm_first(items);
    return itm_kind(first) == kItemText ? itm_text_string(first) : nullptr;
}

// New lists of a component, made and journalled as created (op 3).
ListHead* new_list_journalled(AppState* app, Component* c, int kind)
{
    ListHead* list = lst_new_counted();
    undo_record(app, kUndoCreated, kind, c, list, nullptr, nullptr);
    return list;
}

void add_pins_from(AppState* app, Component* c, ListHead* source)
{
    // Coordinates are copied as they stand, before mirror and rotation; cmp_place_point applies
    // the placement later. A null source adds nothing.
    for (auto* s = source ? static_cast<CompPin*>(source->first) : nullptr; s; s = s->next) {
        CompPin* p = pin_create(app, c->pins, s->padstack, s->x, s->y, s->kind, s->smt_dcode, s->side, s->name);
        p->pst_number = s->pst_number;
    }
}

Component* component_alloc(FootprintDef* footprint, std::int32_t x, std::int32_t y, double rotation, int mirror)
{
    auto* c = static_cast<Component*>(mem_alloc_or_die(sizeof(Component)));
    // Zeroing leaves every list pointer and string null and the flags and group at 0 until the
    // caller fills them.
    std::memset(c, 0, sizeof(Component));
    c->x = x;
    c->y = y;
    c->rotation = rotation;
    c->mirror = mirror;
    c->footprint = footprint;
    if (footprint) {
        // The box is the footprint's, not moved to the placement point.
        c->box = footprint->box;
        ++footprint->use_count;
    }
    return c;
}

// Deletes the Items of an own list one by one (journalled), then hands the
// head to the journal or frees it.
void delete_items_and_head(AppState* app, Component* c, ListHead** slot, int kind, int unindex)
{
    if (!*slot)
        return;
    itm_list_delete_all(app, *slot, unindex);
    // If the journal takes the head, the slot keeps pointing at it; if not, the head is freed and
    // the slot cleared so that nothing reaches freed memory.
    if (!undo_record(app, kUndoDeleted, kind, c, *slot, nullptr, nullptr)) {
        lst_free_head(*slot);
        *slot = nullptr;
    }
}

void raise_use(Component* c, int by)
{
    if (c && c->footprint)
        c->footprint->use_count += by;
}

}  // namespace

// ---- creation, copying and deletion -----------------------------------------

Component* cmp_new(AppState* app, FootprintDef* footprint, std::int32_t x, std::int32_t y, double rotation,
                   int mirror, ListHead* pins, ListHead* graphics)
{
    // Without a journal nothing of the new component is recorded.
    undo_push_recording(0);
    // The result is in no list, so the caller must link it or release it with
    // cmp_free_unjournalled.
    Component* c = component_alloc(footprint, x, y, rotation, mirror);
    c->pins = pin_list_new();
    c->graphics = lst_new_counted();
    c->refdes_items = lst_new_counted();
    c->device_items = lst_new_counted();
    c->pads = lst_new_counted();
    c->attributes = lst_new_counted();
    if (graphics)
        itm_list_copy(app, graphics, c->graphics);
    add_pins_from(app, c, pins);
    undo_pop_recording();
    return c;
}

Component* cmp_create(AppState* app, ListHead* list, FootprintDef* footprint, std::int32_t x, std::int32_t y,
                      double rotation, int mirror, ListHead* pins, ListHead* graphics)
{
    // Unlike cmp_new, this leaves recording as it finds it, and each recorded list head is entered
    // before its contents are copied in.
    Component* c = component_alloc(footprint, x, y, rotation, mirror);
    c->pins = pin_list_new();
    undo_record(app, kUndoCreated, kUndoCmpPinList, c, c->pins, nullptr, nullptr);
    c->graphics = new_list_journalled(app, c, kUndoCmpGraphicList);
    c->refdes_items = new_list_journalled(app, c, kUndoCmpRefdesList);
    c->device_items = new_list_journalled(app, c, kUndoCmpDeviceList);
    // The pad list gets no journal entry of its own; cmp_free releases it together with the
    // record.
    c->pads = lst_new_counted();
    c->attributes = new_list_journalled(app, c, kUndoCmpAttrs);
    if (graphics)
        itm_list_copy(app, graphics, c->graphics);
    add_pins_from(app, c, pins);
    if (list) {
        Component* prev = slist_append(list, c);
        undo_record(app, kUndoCreated, kUndoComponent, list, c, prev, nullptr);
    }
    return c;
}

Component* cmp_copy(AppState* app, Component* c)
{
    if (!c)
        return nullptr;
    // The refdes and device strings of the copy stay null, so for a component that is not shared
    // cmp_refdes and cmp_device_name fall back to the first copied text Item.
    Component* n = cmp_new(app, c->footprint, c->x, c->y, c->rotation, c->mirror, c->pins, c->graphics);
    n->flags = c->flags;
    n->group = c->group;
    undo_push_recording(0);
    itm_list_copy(app, c->refdes_items, n->refdes_items);
    itm_list_copy(app, c->device_items, n->device_items);
    // cmp_pads picks the pads in effect, so a shared, unturned component without pads of its own
    // gives the copy the footprint's pads.
    pad_list_copy(app, n->pads, cmp_pads(c), 0);
    undo_pop_recording();
    if (c->attributes)
        att_list_copy_into(n->attributes, c->attributes);
    undo_record(app, kUndoCreated, kUndoCmpAttrs, n, n->attributes, nullptr, nullptr);
    return n;
}

// Strings, pad list and record: what the journal does not hold separately.
void cmp_free(AppState*, Component* c)
{
    // Item, pin and attribute lists must be dealt with before this call, since their heads are not
    // freed here.
    if (!c)
        return;
    components_text_free(&c->refdes);
    components_text_free(&c->device_name);
    pad_list_free_plain(c->pads);
    mem_free(c, sizeof(Component));
}

Component* cmp_delete(AppState* app, ListHead* list, Component* c, int flag)
{
    if (!c || !list)
        return nullptr;
    cmp_unhighlight(c);
    Component* prev = slist_prev_of(list, c);
    // Both neighbours are read before unlinking, because the journal needs them to put the
    // component back in place and next is returned after c may be freed.
    Component* next = c->next;
    slist_unlink_at(list, prev, next);
    // The answer is kept until the end: the record itself may be freed only if the journal did not
    // take it, and its lists are still needed in between.
    bool journalled = undo_record(app, kUndoDeleted, kUndoComponent, list, c, prev, next) != 0;
    delete_items_and_head(app, c, &c->graphics, kUndoCmpGraphicList, flag);
    if (c->pins) {
        while (c->pins->first)
            pin_delete(app, c->pins, static_cast<CompPin*>(c->pins->first));
        if (!undo_record(app, kUndoDeleted, kUndoCmpPinList, c, c->pins, nullptr, nullptr)) {
            lst_free_head(c->pins);
            c->pins = nullptr;
        }
    }
    delete_items_and_head(app, c, &c->refdes_items, kUndoCmpRefdesList, flag);
    delete_items_and_head(app, c, &c->device_items, kUndoCmpDeviceList, flag);
    if (c->attributes && !undo_record(app, kUndoDeleted, kUndoCmpAttrs, c, c->attributes, nullptr, nullptr)) {
        att_list_free(c->attributes);
        c->attributes = nullptr;
    }
    raise_use(c, -1);
    if (!journalled)
        cmp_free(app, c);
    return next;
}

int cmp_list_delete_all(AppState* app, ListHead* list, int flag)
{
    if (!list)
        return 0;
    // cmp_delete unlinks the component it is given, so taking the first one each time empties the
    // list; the head itself stays with the caller.
    while (list->first)
        cmp_delete(app, list, static_cast<Component*>(list->first), flag);
    return 1;
}

int cmp_free_unjournalled(AppState* app, Component* c)
{
    if (!c)
        return 0;
    // With recording off the journal gets no entry that points at the component freed below.
    // Nothing is unlinked here, so the component must not be in a list.
    undo_push_recording(0);
    itm_list_delete_and_free(app, c->graphics, 0);
    itm_list_delete_and_free(app, c->refdes_items, 0);
    itm_list_delete_and_free(app, c->device_items, 0);
    if (c->pins) {
        while (c->pins->first)
            pin_delete(app, c->pins, static_cast<CompPin*>(c->pins->first));
        lst_free_head(c->pins);
    }
    att_list_free(c->attributes);
    undo_pop_recording();
    raise_use(c, -1);
    cmp_free(app, c);
    return 1;
}

// Undo and redo keep the footprint's use count equal to its live users.
int cmp_list_relink(ListHead* list, Component* c, Component* prev, Component* next)
{
    if (!list || !c)
        return 0;
    slist_relink(list, c, prev, next);
    // Creating a component takes a count of 3 to 4, undo unlinks it to 3 and redo relinks it to 4.
    raise_use(c, 1);
    return 1;
}

int cmp_list_unlink_between(ListHead* list, Component* c, Component* prev, Component* next)
{
    if (!list || !c)
        return 0;
    slist_unlink_at(list, prev, next);
    raise_use(c, -1);
    return 1;
}

// The head now in the slot is overwritten, not freed, so whoever swaps heads keeps track of the
// old one. Attributes have their own setter, and there is no kind for pads.
int cmp_set_list(Component* c, int kind, ListHead* list)
{
    if (!c)
        return 0;
    switch (kind) {
    case kUndoCmpRefdesList: c->refdes_items = list; return 1;
    case kUndoCmpDeviceList: c->device_items = list; return 1;
    case kUndoCmpGraphicList: c->graphics = list; return 1;
    case kUndoCmpPinList: c->pins = list; return 1;
    default: return 0;
    }
}

int cmp_set_attrs(Component* c, ListHead* list)
{
    if (!c)
        return 0;
    c->attributes = list;
    return 1;
}

// ---- fields and the sharing rules -------------------------------------------

Component* cmp_next(Component* c) { return c ? c->next : nullptr; }
FootprintDef* cmp_footprint(Component* c) { return c ? c->footprint : nullptr; }

int cmp_set_footprint(Component* c, FootprintDef* footprint)
{
    if (!c)
        return 0;
    c->footprint = footprint;
    return 1;
}

ListHead* cmp_attributes(Component* c) { return c ? c->attributes : nullptr; }
double cmp_rotation(Component* c) { return c ? c->rotation : 0.0; }
int cmp_mirror(Component* c) { return c ? c->mirror : 0; }

Component* cmp_set_mirror(Component* c, int mirror)
{
    if (c)
        c->mirror = mirror;
    return c;
}

int cmp_group(Component* c) { return c ? c->group : 0; }

Component* cmp_set_group(Component* c, int group)
{
    if (c)
        c->group = std::uint8_t(group);
    return c;
}

Box cmp_box(Component* c) { return c ? c->box : Box{0, 0, 0, 0}; }

Component* cmp_unhighlight(Component* c)
{
    if (c)
        c->flags = rec_flag_low7(c->flags);
    return c;
}

int cmp_is_shared(Component* c) { return shared(c) ? 1 : 0; }
int cmp_has_own_pads(Component* c) { return c && c->pads && c->pads->first ? 1 : 0; }

int cmp_is_transformed(Component* c)
{
    return shared(c) && (c->rotation != 0.0 || c->mirror != 0) ? 1 : 0;
}

// Mirror codes 0 and 3 count as top; 1 and 2, the ones cmp_place_point flips, as bottom.
int cmp_is_top(Component* c) { return c && (c->mirror == 0 || c->mirror == 3) ? 1 : 0; }

ListHead* cmp_pins(Component* c)
{
    if (!c)
        return nullptr;
    return shared(c) ? c->footprint->pins : c->pins;
}

ListHead* cmp_graphics(Component* c)
{
    if (!c)
        return nullptr;
    return shared(c) ? c->footprint->graphics : c->graphics;
}

ListHead* cmp_refdes_items(Component* c)
{
    if (!c)
        return nullptr;
    return shared(c) ? c->footprint->refdes_items : c->refdes_items;
}

ListHead* cmp_device_items(Component* c)
{
    if (!c)
        return nullptr;
    return shared(c) ? c->footprint->device_items : c->device_items;
}

ListHead* cmp_pads(Component* c)
{
    if (!c)
        return nullptr;
    // A shared component that is turned or mirrored gets its own list even when that is empty,
    // because the footprint's pads know nothing of its placement. Shared with rotation 0, mirror 0
    // and no own pads is the one case that reaches the footprint's list.
    if (!shared(c) || cmp_has_own_pads(c) || cmp_is_transformed(c))
        return c->pads;
    return c->footprint->pads;
}

const char* cmp_refdes(Component* c) { return own_or_first_text(c, c ? c->refdes : nullptr, cmp_refdes_items(c)); }

const char* cmp_device_name(Component* c)
{
    return own_or_first_text(c, c ? c->device_name : nullptr, cmp_device_items(c));
}

int cmp_set_refdes(Component* c, const char* text)
{
    // cmp_refdes does not return the string of a shared component, so setting one is refused.
    if (!c || shared(c) || !text)
        return 0;
    components_text_free(&c->refdes);
    c->refdes = text_dup(text);
    set_item_texts(c->refdes_items, text);
    return 1;
}

int cmp_set_device_name(Component* c, const char* text)
{
    if (!c || shared(c) || !text)
        return 0;
    components_text_free(&c->device_name);
    c->device_name = text_dup(text);
    set_item_texts(c->device_items, text);
    return 1;
}

Component* cmp_find_by_footprint(ListHead* list, const char* name)
{
    if (!list || !name)
        return nullptr;
    for (auto* c = static_cast<Component*>(list->first); c; c = c->next)
        if (c->footprint && std::strcmp(c->footprint->name, name) == 0)
            return c;
    return nullptr;
}

// Compared in place: a refdes of any length is read, none is copied.
Component* cmp_find_by_refdes(ListHead* list, const char* text)
{
    if (!list || !text)
        return nullptr;
    for (auto* c = static_cast<Component*>(list->first); c; c = c->next) {
        const char* r = cmp_refdes(c);
        if (r && r[0] && str_icompare(r, text) == 0)
            return c;
    }
    return nullptr;
}

int cmp_pin_index(Component* c, CompPin* pin)
{
    ListHead* pins = cmp_pins(c);
    int i = 0;
    // Pins are matched by address in the list cmp_pins chooses, so for a shared component pass the
    // footprint's pin, not one from the component's own list. The index counts from 0.
    for (auto* p = pins ? static_cast<CompPin*>(pins->first) : nullptr; p; p = p->next, ++i)
        if (p == pin)
            return i;
    return -1;
}

int cmp_pin_is_top(Component* c, CompPin* pin)
{
    if (!c || !pin)
        return 0;
    bool top = cmp_is_top(c);
    // A pin of kind 2 follows the component's side. Others go by both: on a component with mirror
    // 1, a pin with side 1 is on top and one with side 0 is not.
    if (pin->kind == 2)
        return top ? 1 : 0;
    return (top && pin->side == 0) || (!top && pin->side == 1) ? 1 : 0;
}

// ---- placement and extents ------------------------------------------------------

DbPoint cmp_place_point(Component* c, DbPoint p)
{
    if (!c)
        return p;
    // The order matters: anchor, mirror, rotation, then placement. With anchor (100, 0), mirror 2,
    // rotation 90 and placement (1000, 1000), point (300, 50) becomes (200, 50), (-200, 50), (-50,
    // -200) and finally (950, 800).
    if (c->footprint) {
        p.x -= c->footprint->anchor_x;
        p.y -= c->footprint->anchor_y;
    }
    if (c->mirror == 1)
        p.y = -p.y;
    else if (c->mirror == 2)
        p.x = -p.x;
    // fmod keeps the sign, so -90 becomes 270 and takes case 3.
    double a = std::fmod(c->rotation, 360.0);
    if (a < 0)
        a += 360.0;
    // exact for multiples of 90 degrees
    const double quarter = std::round(a / 90.0);
    if (std::fabs(a - quarter * 90.0) < 0.001) {
        // At 359.9995 the quarter rounds to 4, and the remainder brings it back to case 0, no
        // rotation.
        switch (int(quarter) % 4) {
        case 1: p = DbPoint{-p.y, p.x}; break;
        case 2: p = DbPoint{-p.x, -p.y}; break;
        case 3: p = DbPoint{p.y, -p.x}; break;
        default: break;
        }
    } else {
        double rad = a * 3.14159265358979323846 / 180.0;
        double cs = std::cos(rad), sn = std::sin(rad);
        // rounded half away from zero
        p = DbPoint{std::int32_t(std::lround(p.x * cs - p.y * sn)), std::int32_t(std::lround(p.x * sn + p.y * cs))};
    }
    p.x += c->x;
    p.y += c->y;
    return p;
}

Box* cmp_pins_extents(Box* out, AppState* app, Component* c)
{
    // Because the box starts inverted, the first point added sets all four sides. It stays
    // inverted when there are neither pins nor graphics, or c is null.
    geo_box_set(out, kEmptyBoxMin, -kEmptyBoxMin, -kEmptyBoxMin, kEmptyBoxMin);
    if (!c)
        return out;
    if (c->pins && c->pins->first) {
        for (auto* p = static_cast<CompPin*>(c->pins->first); p; p = p->next)
            geo_box_add_point(out, cmp_place_point(c, DbPoint{p->x, p->y}));
    } else if (c->graphics && c->graphics->first) {
        itm_list_extents(out, app, 0, c->graphics);
    }
    return out;
}

int cmp_item_box_placed(AppState* app, Component* c, Item* item, Box* out)
{
    if (!c || !item || !out)
        return 0;
    Box b;
    itm_extents(&b, app, item);
    double a = std::fmod(std::fabs(c->rotation), 360.0);
    bool square = a < 0.001 || a > 360.0 - 0.001;
    DbPoint corners[4] = {{b.minx, b.miny}, {b.maxx, b.maxy}, {b.minx, b.maxy}, {b.maxx, b.miny}};
    // Without rotation two opposite corners are enough, since mirroring keeps the sides parallel
    // to the axes. At 45 degrees a box from (0, 0) to (10, 20), placed at the origin, has x from
    // -14 to 7, while the first two corners alone would give -7 to 0.
    int n = square ? 2 : 4;
    DbPoint first = cmp_place_point(c, corners[0]);
    geo_box_set(out, first.x, first.y, first.x, first.y);
    for (int i = 1; i < n; ++i)
        geo_box_add_point(out, cmp_place_point(c, corners[i]));
    return 1;
}

// ---- footprint changes ----------------------------------------------------------

int cmp_delete_own_pads(AppState* app, Component* c)
{
    if (!c || !c->pads)
        return 0;
    return pad_list_delete_all(app, c->pads, 0);
}

int cmp_unshare_pads(AppState* app, Component* c)
{
    if (!shared(c))
        return 0;
    // Old own pads go first so that calling this again does not double them. The footprint stays
    // marked shared; cmp_pads then prefers the component's copy while it holds at least one pad.
    cmp_delete_own_pads(app, c);
    if (!c->pads)
        c->pads = lst_new_counted();
    return pad_list_copy(app, c->pads, c->footprint->pads, 0);
}

int cmp_refresh_placed_pads(AppState* app, FootprintDef* footprint)
{
    if (!footprint)
        return 0;
    for (Component* c = cmp_first(app); c; c = c->next) {
        if (c->footprint != footprint || !shared(c) || !cmp_has_own_pads(c))
            continue;
        cmp_unshare_pads(app, c);
        int mode = 0;
        // Rotation is tested before mirror, so a component with both is drawn with mode 5.
        if (c->rotation != 0.0)
            mode = 5;
        else if (c->mirror)
            mode = 7;
        else if (app->session && app->session->alt_drawing == 1)
            mode = 6;
        for (PadNode* p = pad_first(c->pads); p; p = pad_next(p))
            draw_pad(app, p, mode);
    }
    return 1;
}

int cmp_replace_graphics(AppState* app, Component* c, ListHead* source)
{
    if (!c || !c->graphics)
        return 0;
    // The old graphics go first, so source must be another list; a null source leaves the list
    // empty.
    itm_list_delete_all(app, c->graphics, 0);
    if (source)
        itm_list_copy(app, source, c->graphics);
    return 1;
}

int cmp_replace_graphics_all(AppState* app, FootprintDef* footprint)
{
    if (!footprint)
        return 0;
    for (Component* c = cmp_first(app); c; c = c->next)
        if (c->footprint == footprint)
            cmp_replace_graphics(app, c, footprint->graphics);
    return 1;
}

// ---- the design's component list --------------------------------------------------

Component* cmp_first(AppState* app)
{
    ListHead* list = dsn_component_list(app);
    return list ? static_cast<Component*>(list->first) : nullptr;
}
