// The DRC's violation list on the application state: recording a check's
// finding with marker copies of its objects, removing violations (one, all,
// a check's area, a deleted layer), the tests and boxes the find commands
// use, copying a violation onto a layer, and the three marker lists.
#include "aperture/aperture.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "display/display.h"
#include "frame/frame.h"
#include "frame/job_spans.h"
#include "model/model.h"
#include "model/records.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define DRC_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define DRC_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define DRC_POISON(p, n) ((void)(p), (void)(n))
#define DRC_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {

ListHead* g_drc_marker_items;
ListHead* g_drc_marker_pads;
ListHead* g_drc_marker_drills;
std::uint32_t g_drc_draw_kind;

// The list is made on first use, through the accessors below. Clearing code reads the globals
// directly, so it must allow for a null head and doesn't create a list just to empty it.
ListHead* drc_marker_list(ListHead** slot)
{
    if (!*slot)
        *slot = lst_new();
    return *slot;
}

// Violation records, and the texts of their ends, are taken from blocks of
// many, a pass recording thousands: the newest block's next slot, else one
// given back. When the last slot goes the blocks are kept empty for the
// next pass (the heap would give their pages back and take them again), and
// freed with the markers. Slots not in use are poisoned for the address
// sanitizer.
template <std::size_t kSlot, std::size_t kAlign, std::size_t kPerBlock>
class DrcSlotPool {
  public:
    // Slots come back uninitialised and may hold old bytes, so callers construct or fill them.
    // Allocation goes through mem_alloc_or_die, and the result isn't tested for null.
    void* take()
    {
        void* slot;
        // Slots given back are used before fresh ones, so a block grows only when none is free.
        // The slot must be unpoisoned first, because the link to the next free slot is stored
        // inside it.
        if (given_) {
            slot = given_;
            DRC_UNPOISON(slot, kSlot);
            given_ = given_->next;
        } else {
            // With 512 slots to a block, the first take finds no block and fetches one. Takes 2 to
            // 512 advance used_, and the 513th, with none given back, finds used_ == 512 and
            // fetches another. Emptied blocks are preferred over the heap.
            if (!blocks_ || used_ == kPerBlock) {
                Block* block = spare_;
                if (block) {
                    spare_ = block->next;
                } else {
                    block = static_cast<Block*>(mem_alloc_or_die(sizeof(Block)));
                    DRC_POISON(block->slots, sizeof block->slots);
                }
                block->next = blocks_;
                blocks_ = block;
                used_ = 0;
            }
            // used_ counts slots of the newest block alone, since older blocks were full when a
            // newer one was put in front of them.
            slot = blocks_->slots + used_++ * kSlot;
            DRC_UNPOISON(slot, kSlot);
        }
        ++live_;
        return slot;
    }
    // The slot's first bytes are overwritten by the free-list link, so nothing may read the slot
    // afterwards. The link is written before poisoning, as the write itself would otherwise be
    // reported.
    void give(void* slot)
    {
        if (--live_ > 0) {
            given_ = new (slot) Given{given_};
            DRC_POISON(slot, kSlot);
            return;
        }
        // The last live slot has gone, so each block moves to the spare chain whole. The
        // given-back list must be dropped with them: its links lie inside these slots, and take()
        // would otherwise hand out the same slots twice.
        while (Block* block = blocks_) {
            blocks_ = block->next;
            DRC_POISON(block->slots, sizeof block->slots);
            block->next = spare_;
            spare_ = block;
        }
        used_ = 0;
        given_ = nullptr;
    }
    // the emptied blocks freed (none while a slot lives)
    void release()
    {
        // Walks the spare chain alone. A block that still holds a live slot is on blocks_ and
        // stays valid. Slots are unpoisoned before the heap gets the memory back.
        while (Block* block = spare_) {
            spare_ = block->next;
            DRC_UNPOISON(block->slots, sizeof block->slots);
            mem_free(block, sizeof(Block));
        }
    }

  private:
    struct Given {
        Given* next;
    };
    // A slot given back holds a Given in place, so it must be large enough for one, and every
    // multiple of kSlot must keep one aligned.
    static_assert(kSlot >= sizeof(Given) && kSlot % alignof(Given) == 0);
    struct Block {
        Block* next;
        alignas(kAlign) unsigned char slots[kPerBlock * kSlot];
    };
    Block* blocks_ = nullptr;  // in use, the newest first
    Block* spare_ = nullptr;   // emptied
    std::size_t used_ = 0;     // slots of the newest block taken
    Given* given_ = nullptr;   // slots given back
    // Slots handed out and not yet returned. Reaching zero is what triggers the reset in give(),
    // so each take() needs exactly one give().
    long live_ = 0;
};

DrcSlotPool<sizeof(DrcViolation), alignof(DrcViolation), 512> g_drc_records;
// a net's name fills at most a text slot
constexpr std::size_t kDrcTextSlot = kNetNameBytes;
DrcSlotPool<kDrcTextSlot, alignof(void*), 1024> g_drc_texts;

DrcViolation* drc_record_take()
{
    // The braces matter: a reused slot carries the previous record's bytes, and the fresh record
    // must start with null links and empty ends.
    return new (g_drc_records.take()) DrcViolation{};
}

// Gives back the slot alone. The markers and texts of both ends must be released first, as
// drc_violation_remove does.
void drc_record_give(DrcViolation* v)
{
    g_drc_records.give(v);
}

void drc_records_release()
{
    g_drc_records.release();
    g_drc_texts.release();
}

// Display modes.
constexpr int kDrcDrawNormal = 0;
constexpr int kDrcDrawHighlight = 4;
constexpr int kDrcDrawErase = 6;

// While a pass runs its violations are drawn together, in the order they
// were recorded: the first of them not drawn yet (the rest follow it to the
// end of the list, where violations are added).
struct DrcDeferredDraw {
    AppState* app = nullptr;
    DrcViolation* first = nullptr;
    int depth = 0;
};
// Holds a bare pointer into the violation list, so anything that removes a record must first draw
// or drop what is pending. drc_violation_remove does this itself.
DrcDeferredDraw g_drc_deferred;

// journalling off while markers are made or deleted, restored after
class DrcNoJournal {
  public:
    // The earlier setting is saved rather than assumed to be on, so these objects nest: an inner
    // one, as in drc_end_free under drc_violations_clear, puts back "off" and the outermost puts
    // back the caller's setting.
    DrcNoJournal() : was_(undo_recording()) { undo_set_recording(0); }
    ~DrcNoJournal() { undo_set_recording(was_); }
    DrcNoJournal(const DrcNoJournal&) = delete;
    DrcNoJournal& operator=(const DrcNoJournal&) = delete;

  private:
    int was_;
};

// Gives a new text the end then owns, or null for no net or for a name that is empty or all white
// space. Readers of an end must therefore accept a null text.
char* drc_net_text(NetRec* net)
{
    if (!net)
        return nullptr;
    // the name as net_get_name gives it, read in place
    const char* name = net->name;
    // Stops at kNetNameBytes - 1 characters, so the copy and its terminator fit a pool slot even
    // if the name fills its field without a terminator.
    const std::size_t n = strnlen(name, kNetNameBytes - 1);
    // The cast is needed because isspace is undefined for negative values, which a plain char
    // above 127 can be. An empty name passes all_of too and so counts as blank.
    if (std::all_of(name, name + n, [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }))
        return nullptr;
    return drc_end_text_new(name, n);
}

// Releases what an end owns: its marker, from the list that marker_kind selects, and its text.
// Both pointers are nulled, so a second call does nothing. The layer is only referred to and is
// left alone.
void drc_end_free(DrcViolationEnd* end)
{
    if (end->marker) {
        switch (end->marker_kind) {
        case 1:
            itm_unlink_free(drc_marker_items(), static_cast<Item*>(end->marker));
            break;
        case 6: {
            DrcNoJournal quiet;
            pad_delete(nullptr, drc_marker_pads(), static_cast<PadNode*>(end->marker), 0);
            break;
        }
        case 46:
            drc_drill_mark_remove(drc_marker_drills(), static_cast<DrcDrillMark*>(end->marker));
            break;
        default:
            break;
        }
    }
    drc_end_text_free(end->text);
    end->marker = nullptr;
    end->text = nullptr;
}

// The edges belong to the box: a point at x == maxx is inside.
bool drc_point_in_box(std::int32_t x, std::int32_t y, const Box* b)
{
    return x >= b->minx && x <= b->maxx && y >= b->miny && y <= b->maxy;
}

// Boxes that only touch count as meeting: one spanning x 0 to 10 meets one spanning 10 to 20 if
// their y ranges also meet.
bool drc_boxes_meet(const Box& a, const Box* b)
{
    return a.minx <= b->maxx && a.maxx >= b->minx && a.miny <= b->maxy && a.maxy >= b->miny;
}

bool drc_one_object_kind(std::uint32_t kind)
{
    return kind == 16 || kind == 32 || kind == 64 || kind == 2048 || kind == 4096 || kind == 8192;
}

// the ends of violations of these kinds are both tested for the box purge
bool drc_two_object_purge_kind(std::uint32_t kind)
{
    // Kind 8 is in neither this list nor the one above, because the area purge handles it by layer
    // alone.
    return kind == 1 || kind == 2 || kind == 4 || kind == 128 || kind == 256 || kind == 512 || kind == 1024 ||
           kind == 16384 || kind == 32768;
}

} // namespace

ListHead* drc_marker_items()
{
    return drc_marker_list(&g_drc_marker_items);
}
ListHead* drc_marker_pads()
{
    return drc_marker_list(&g_drc_marker_pads);
}
ListHead* drc_marker_drills()
{
    return drc_marker_list(&g_drc_marker_drills);
}

// Appends the mark, so the list keeps the order of recording. Returns null for a null list or a
// failed allocation, and callers must then leave the end without a marker.
DrcDrillMark* drc_drill_mark_add(ListHead* list, std::int32_t x, std::int32_t y, std::int32_t size,
                                 std::int32_t size2)
{
    if (!list)
        return nullptr;
    auto* m = static_cast<DrcDrillMark*>(mem_alloc(sizeof(DrcDrillMark)));
    if (!m)
        return nullptr;
    *m = DrcDrillMark{x, y, size, size2, nullptr};
    if (list->last)
        static_cast<DrcDrillMark*>(list->last)->next = m;
    else
        list->first = m;
    list->last = m;
    ++list->count;
    return m;
}

void drc_drill_mark_remove(ListHead* list, DrcDrillMark* mark)
{
    if (!list || !mark)
        return;
    DrcDrillMark* prev = nullptr;
    // Marks are singly linked, so the walk from the head is needed to find the predecessor. A mark
    // that isn't on this list is neither unlinked nor freed.
    for (auto* m = static_cast<DrcDrillMark*>(list->first); m; prev = m, m = m->next) {
        if (m != mark)
            continue;
        (prev ? prev->next : *reinterpret_cast<DrcDrillMark**>(&list->first)) = m->next;
        // Removing the tail moves last back to the predecessor, or to null when the list becomes
        // empty. Otherwise the next add would write through a freed mark.
        if (list->last == m)
            list->last = prev;
        --list->count;
        mem_free(m, sizeof(DrcDrillMark));
        return;
    }
}

// ---- recording -------------------------------------------------------------------

namespace {

// The net of an end: the one its caller knows, else the reference's.
struct DrcEndNet {
    // Separates "the caller says there is no net" from "not told". With known set and net null the
    // end gets no text, and the reference isn't asked.
    bool known = false;
    NetRec* net = nullptr;
    NetRec* of(ItemRef* ref) const { return known ? net : ref_item_net(ref); }
};

// Copies the referenced object onto the marker lists, so the violation can be tested and boxed
// without the original. The layer is set even when no marker can be made, and a missing marker is
// a normal outcome that later code tests for.
void drc_make_marker_on(AppState* app, int layer, ItemRef* ref, DrcEndNet net, DrcViolationEnd* out)
{
    *out = DrcViolationEnd{};
    out->layer = app ? lyr_find(app->current_list, layer) : nullptr;
    if (!ref)
        return;
    DrcNoJournal quiet;
    switch (ref->kind) {
    case 1: {
        Item* item = ref_item(ref);
        Item* copy = item ? itm_copy_offset(app, item, drc_marker_items(), nullptr, 0, 0, 0) : nullptr;
        if (!copy)
            return;
        out->marker = copy;
        out->marker_kind = 1;
        out->text = drc_net_text(net.of(ref));
        return;
    }
    case 3: {
        Component* component = ref_component(ref);
        CompPin* pin = ref_pin(ref);
        if (!component || !pin)
            return;
        // The layer stored in the reference decides which aperture the pin has, with the check's
        // layer as the fallback. The marker pad itself still goes on the check's layer.
        LayerRec* on = ref_stored_layer(ref);
        if (!on)
            on = out->layer;
        // -1 means no aperture for the pin on that layer, and the end then stays without marker
        // and text.
        const int dcode = pin_dcode_on_layer_placed(app, component, pin, on);
        if (dcode == -1)
            return;
        // The pin's location is relative to its component, so it is passed through the component's
        // placement to get board coordinates.
        const DbPoint at = cmp_place_point(component, pin_location(pin));
        out->marker = pad_new_unjournalled(drc_marker_pads(), at.x, at.y, out->layer, dcode);
        break;
    }
    case 6: {
        PadNode* pad = ref_pad(ref);
        if (!pad)
            return;
        out->marker =
            pad_new_unjournalled(drc_marker_pads(), pad->x, pad->y, out->layer, pad_dcode(app, pad));
        break;
    }
    case 7: {
        Via* via = ref_via(ref);
        Padstack* padstack = via ? via_padstack(via) : nullptr;
        if (!via)
            return;
        // A via without a padstack still gets a marker at its position, with dcode -1, unlike a
        // pin without an aperture.
        const int dcode = padstack ? pst_dcode_of_layer(padstack, out->layer) : -1;
        out->marker = pad_new_unjournalled(drc_marker_pads(), via->x, via->y, out->layer, dcode);
        break;
    }
    case 46: {
        ShapeRec s{};
        chk_item_to_shapes(app, ref, &s);
        // Both the path and the vertex must be present, or no mark is made. A drill mark also
        // carries no net text, since this case returns before the text is set.
        if (!ref_nc_path(ref) || !ref_nc_vertex(ref))
            return;
        out->marker = drc_drill_mark_add(drc_marker_drills(), s.point.x, s.point.y, s.size_x, s.size_x);
        out->marker_kind = out->marker ? 46 : 0;
        return;
    }
    default:
        return;
    }
    if (!out->marker)
        return;
    // Pins, pads and vias all end up as pad markers, so from here on the end's kind is 6 whatever
    // the reference's kind was.
    out->marker_kind = 6;
    out->text = drc_net_text(net.of(ref));
}

}  // namespace

void drc_make_marker(AppState* app, int layer, ItemRef* ref, DrcViolationEnd* out)
{
    drc_make_marker_on(app, layer, ref, DrcEndNet{}, out);
}

// The ends are copied by value, and the record takes over their markers and texts. The caller must
// not free them once a record is returned. Null is returned when there is no list to add to.
DrcViolation* drc_violation_add(AppState* app, std::uint32_t kind, int pass_id, std::int32_t rule,
                                std::int32_t value, const std::int32_t where[4], const DrcViolationEnd* end1,
                                const DrcViolationEnd* end2)
{
    ListHead* list = app ? app->drc_violations : nullptr;
    if (!list)
        return nullptr;
    DrcViolation* v = drc_record_take();
    if (end1)
        v->end1 = *end1;
    if (end2)
        v->end2 = *end2;
    std::memcpy(v->where, where, sizeof v->where);
    v->rule = rule;
    // A negative measured value is stored as 0, so -5 is recorded as 0.
    v->value = value < 0 ? 0 : value;
    v->kind = kind;
    v->pass_id = pass_id;
    // Adding at the tail is a rule, not a convenience: deferred drawing keeps just the first
    // undrawn record and relies on later ones following it.
    v->prev = static_cast<DrcViolation*>(list->last);
    if (v->prev)
        v->prev->next = v;
    else
        list->first = v;
    list->last = v;
    ++list->count;
    return v;
}

namespace {

void drc_record_violation_of(AppState* app, std::uint32_t kind, int pass_id, int layer1, int layer2,
                             std::int32_t rule, std::int32_t value, std::int32_t x1, std::int32_t y1,
                             std::int32_t x2, std::int32_t y2, ItemRef* ref1, DrcEndNet net1, ItemRef* ref2,
                             DrcEndNet net2)
{
    // A pass id of -2 suppresses recording altogether, before any marker is made.
    if (pass_id == -2)
        return;
    if (value < 0)
        value = 0;
    const std::int32_t where[4] = {x1, y1, x2, y2};
    DrcViolationEnd end1{}, end2{};
    DrcViolation* v = nullptr;
    // These two kinds mark one object and note the second layer without a marker. Pass id, rule
    // and value are stored as 0 whatever the caller passed.
    if (kind == 2048 || kind == 4096) {
        drc_make_marker_on(app, layer1, ref1, net1, &end1);
        end2.layer = lyr_find(app->current_list, layer2);
        v = drc_violation_add(app, kind, 0, 0, 0, where, &end1, &end2);
    } else if (kind == 16 || kind == 32 || kind == 64 || kind == 8192) {
        drc_make_marker_on(app, layer1, ref1, net1, &end1);
        v = drc_violation_add(app, kind, pass_id, rule, value, where, &end1, &end2);
    } else if (drc_kind_has_two_objects(kind)) {
        drc_make_marker_on(app, layer1, ref1, net1, &end1);
        drc_make_marker_on(app, layer2, ref2, net2, &end2);
        // Pass id -1 feeds the histogram instead of the list, so nothing is reported or drawn.
        // When drc_histogram_take accepts, the ends' markers and texts are its own. When it
        // declines they are still ours and must be freed here.
        if (pass_id == -1) {
            if (!drc_histogram_take(app, value, &end1, &end2)) {
                drc_end_free(&end1);
                drc_end_free(&end2);
            }
            return;
        }
        v = drc_violation_add(app, kind, pass_id, rule, value, where, &end1, &end2);
    } else {
        return;
    }
    if (!v)
        return;
    drc_report_violation(app, v);
    // Reporting is immediate, while drawing waits if this application state has a pass open. Only
    // the first pending record needs noting. A violation for another application state is drawn at
    // once.
    if (g_drc_deferred.depth > 0 && g_drc_deferred.app == app) {
        if (!g_drc_deferred.first)
            g_drc_deferred.first = v;
    } else {
        draw_violation(app, v, kDrcDrawNormal);
    }
}

}  // namespace

void drc_record_violation(AppState* app, std::uint32_t kind, int pass_id, int layer1, int layer2,
                          std::int32_t rule, std::int32_t value, std::int32_t x1, std::int32_t y1,
                          std::int32_t x2, std::int32_t y2, ItemRef* ref1, ItemRef* ref2)
{
    drc_record_violation_of(app, kind, pass_id, layer1, layer2, rule, value, x1, y1, x2, y2, ref1, DrcEndNet{},
                            ref2, DrcEndNet{});
}

void drc_record_violation_nets(AppState* app, std::uint32_t kind, int pass_id, int layer1, int layer2,
                               std::int32_t rule, std::int32_t value, std::int32_t x1, std::int32_t y1,
                               std::int32_t x2, std::int32_t y2, ItemRef* ref1, NetRec* net1, ItemRef* ref2,
                               NetRec* net2)
{
    // Passes both nets as known, so a null net here means an end without net text, not a lookup
    // through the reference.
    drc_record_violation_of(app, kind, pass_id, layer1, layer2, rule, value, x1, y1, x2, y2, ref1,
                            DrcEndNet{true, net1}, ref2, DrcEndNet{true, net2});
}

void drc_draw_defer_begin(AppState* app)
{
    // Calls nest. Only the outermost sets the application state and resets the pending record, so
    // an inner begin doesn't lose what is waiting.
    if (g_drc_deferred.depth++ == 0) {
        g_drc_deferred.app = app;
        g_drc_deferred.first = nullptr;
    }
}

void drc_draw_deferred(AppState* app)
{
    if (!app || app != g_drc_deferred.app || !g_drc_deferred.first)
        return;
    DrcViolation* first = g_drc_deferred.first;
    // Cleared before drawing, so a call that arrives while the records are being drawn finds
    // nothing pending.
    g_drc_deferred.first = nullptr;
    draw_violations_from(app, first, kDrcDrawNormal);
}

void drc_draw_defer_end(AppState* app)
{
    if (g_drc_deferred.depth <= 0 || app != g_drc_deferred.app)
        return;
    // Each end draws what has gathered so far, even a nested one. Only the outermost closes the
    // deferral, after which new violations are drawn one by one.
    drc_draw_deferred(app);
    if (--g_drc_deferred.depth == 0)
        g_drc_deferred.app = nullptr;
}

// ---- removing --------------------------------------------------------------------

void drc_violation_remove(AppState* app, DrcViolation* v)
{
    ListHead* list = app ? app->drc_violations : nullptr;
    if (!list || !v)
        return;
    // what was recorded before is drawn before anything leaves the list
    drc_draw_deferred(app);
    (v->prev ? v->prev->next : *reinterpret_cast<DrcViolation**>(&list->first)) = v->next;
    (v->next ? v->next->prev : *reinterpret_cast<DrcViolation**>(&list->last)) = v->prev;
    // Count, links and drc_current must all be settled before the record goes back to the pool,
    // where its memory may be reused or, with the last record, reset.
    --list->count;
    if (app->drc_current == v)
        app->drc_current = nullptr;
    drc_end_free(&v->end1);
    drc_end_free(&v->end2);
    drc_record_give(v);
}

int drc_list_record_free(ListHead* list, DrcViolation* record)
{
    AppState* app = app_state_current();
    // Accepts only the current application state's own violation list. For another list it returns
    // 0 and leaves the record alone.
    if (!app || !list || list != app->drc_violations)
        return 0;
    drc_violation_remove(app, record);
    return 1;
}

DrcViolation* drc_violations_first(AppState* app)
{
    return app && app->drc_violations ? static_cast<DrcViolation*>(app->drc_violations->first) : nullptr;
}

int drc_violations_clear(AppState* app)
{
    if (!app || !app->drc_violations)
        return 0;
    // One guard covers the whole loop, and those taken inside drc_end_free merely restore "off".
    DrcNoJournal quiet;
    while (DrcViolation* v = drc_violations_first(app))
        drc_violation_remove(app, v);
    app->drc_violations->first = app->drc_violations->last = nullptr;
    app->drc_violations->count = 0;
    drc_current_clear(app);
    return 1;
}

void drc_violations_drop_layer(AppState* app, LayerRec* layer)
{
    if (!layer)
        return;
    for (DrcViolation* v = drc_violations_first(app); v;) {
        // Read ahead, because removal returns the record's slot and its link is then gone. The
        // other loops that remove while walking do the same.
        DrcViolation* next = v->next;
        if (v->end1.layer == layer || v->end2.layer == layer)
            drc_violation_remove(app, v);
        v = next;
    }
}

// Items are tested by their extents, so a partial overlap is enough. Pads and drill marks are
// tested by their centre alone, so a large pad that reaches into the box from outside doesn't
// count.
int drc_violation_end_in_box(AppState* app, DrcViolationEnd* end, const Box* box)
{
    if (!end || !end->marker || !box)
        return 0;
    switch (end->marker_kind) {
    case 1: {
        Box b{};
        itm_extents(&b, app, static_cast<Item*>(end->marker));
        return drc_boxes_meet(b, box) ? 1 : 0;
    }
    case 6: {
        auto* pad = static_cast<PadNode*>(end->marker);
        return drc_point_in_box(pad->x, pad->y, box) ? 1 : 0;
    }
    case 46: {
        auto* m = static_cast<DrcDrillMark*>(end->marker);
        return drc_point_in_box(m->x, m->y, box) ? 1 : 0;
    }
    default:
        return 0;
    }
}

// Drops earlier findings of one kind from an area in two passes: the first erases matches from the
// display and marks them, the second removes them. It does nothing while the flag set by
// mc_drc_deleteall is on, and returns 0 either way.
int drc_violations_purge_area(AppState* app, std::uint32_t kind, const Box* box, int layer_a, int layer_b)
{
    if (!app || *drc_delete_old(app))
        return 0;
    // the violations recorded so far are drawn before any is erased
    drc_draw_deferred(app);
    drc_current_clear(app);
    LayerRec* a = layer_a >= 0 ? lyr_find_existing(app->current_list, layer_a) : nullptr;
    LayerRec* b = layer_b >= 0 ? lyr_find_existing(app->current_list, layer_b) : nullptr;
    bool any = false;
    for (DrcViolation* v = drc_violations_first(app); v; v = v->next) {
        if (v->kind != kind)
            continue;
        bool drop = false;
        // For kind 8 the box is ignored: a violation goes if either end lies on the first layer.
        if (kind == 8) {
            drop = a && (v->end1.layer == a || v->end2.layer == a);
        } else {
            // With two layers the order doesn't matter: a purge for layers 1 and 2 also takes a
            // violation recorded as 2 and 1. If the second is negative or not found, only the
            // first end's layer is compared.
            const bool layers =
                b ? (v->end1.layer == a && v->end2.layer == b) || (v->end1.layer == b && v->end2.layer == a)
                  : v->end1.layer == a;
            if (layers && drc_two_object_purge_kind(kind))
                drop = drc_violation_end_in_box(app, &v->end1, box) &&
                       drc_violation_end_in_box(app, &v->end2, box);
            else if (layers && drc_one_object_kind(kind))
                drop = drc_violation_end_in_box(app, &v->end1, box) != 0;
        }
        if (drop) {
            draw_violation(app, v, kDrcDrawErase);
            // Kind 0 is the mark for the removal pass below. It is set after the erase, which
            // still needs the real kind.
            v->kind = 0;
            any = true;
        }
    }
    if (any) {
        for (DrcViolation* v = drc_violations_first(app); v;) {
            DrcViolation* next = v->next;
            if (v->kind == 0)
                drc_violation_remove(app, v);
            v = next;
        }
    }
    return 0;
}

void drc_markers_clear_all(AppState* app)
{
    DrcNoJournal quiet;
    // Violations go first because their ends point into the marker lists, and because the pools
    // free blocks only once they are emptied. The loops below then remove markers that belonged to
    // no violation.
    drc_violations_clear(app);
    drc_records_release();
    if (g_drc_marker_items)
        itm_list_free_items(g_drc_marker_items);
    if (g_drc_marker_pads)
        while (g_drc_marker_pads->first)
            pad_delete(nullptr, g_drc_marker_pads, static_cast<PadNode*>(g_drc_marker_pads->first), 0);
    if (g_drc_marker_drills)
        while (g_drc_marker_drills->first)
            drc_drill_mark_remove(g_drc_marker_drills,
                                  static_cast<DrcDrillMark*>(g_drc_marker_drills->first));
}

int drc_release(AppState* app)
{
    drc_markers_clear_all(app);
    return 1;
}

void drc_markers_clear_layer(AppState* app, LayerRec* layer)
{
    DrcNoJournal quiet;
    // All violations are removed, not just those on the layer, as they may refer to markers about
    // to be deleted. Drill marks are left, since they hold no layer to compare.
    drc_violations_clear(app);
    if (!layer)
        return;
    if (g_drc_marker_items)
        for (auto* i = static_cast<Item*>(g_drc_marker_items->first); i;) {
            Item* next = i->next;
            if (i->layer == layer)
                itm_unlink_free(g_drc_marker_items, i);
            i = next;
        }
    if (g_drc_marker_pads)
        for (auto* p = static_cast<PadNode*>(g_drc_marker_pads->first); p;) {
            PadNode* next = p->next;
            if (pad_on_layer(p, layer))
                pad_delete(nullptr, g_drc_marker_pads, p, 0);
            p = next;
        }
}

// ---- tests and boxes for the find commands ----------------------------------------

int drc_violation_visible(DrcViolation* v)
{
    if (!v)
        return 0;
    if (v->end1.layer && v->end1.layer->status == 1)
        return 0;
    // For these four kinds either end's layer, with status 1, hides the violation. For the others
    // only the first end's layer decides, even where there are two objects.
    const bool ring = v->kind == 128 || v->kind == 256 || v->kind == 512 || v->kind == 1024;
    if (ring && v->end2.layer && v->end2.layer->status == 1)
        return 0;
    return 1;
}

int drc_violation_matches(DrcViolation* v, std::uint32_t kind)
{
    // Kind 0 matches every kind, as in the counts below, but a hidden violation is refused either
    // way.
    return v && (kind == 0 || kind == v->kind) && drc_violation_visible(v) ? 1 : 0;
}

int drc_violations_count(AppState* app, std::uint32_t kind)
{
    int n = 0;
    for (DrcViolation* v = drc_violations_first(app); v; v = v->next)
        if (kind == 0 || v->kind == kind)
            ++n;
    return n;
}

int drc_violation_count(AppState* app, int kind)
{
    return drc_violations_count(app, std::uint32_t(kind));
}

int drc_violations_count_findable(AppState* app, std::uint32_t kind)
{
    int n = 0;
    for (DrcViolation* v = drc_violations_first(app); v; v = v->next)
        if (drc_violation_matches(v, kind))
            ++n;
    return n;
}

DrcViolationEnd* drc_violation_end(DrcViolation* v, int which)
{
    if (!v)
        return nullptr;
    return which == 1 ? &v->end1 : which == 2 ? &v->end2 : nullptr;
}

// Returns 0 when the box was written and 1 when there is none, the reverse of the in-box test
// above.
int drc_violation_end_box(AppState* app, DrcViolationEnd* end, Box* out)
{
    if (!end || !end->marker || !out)
        return 1;
    switch (end->marker_kind) {
    case 1:
    case 6: {
        // an item is the second slot of its reference, a pad the first
        ItemRef r{};
        r.kind = end->marker_kind;
        (end->marker_kind == 1 ? r.w2 : r.w1) = end->marker;
        r.w4 = end->layer;
        return ref_extents(app, &r, out) ? 0 : 1;
    }
    case 46: {
        auto* m = static_cast<DrcDrillMark*>(end->marker);
        // Half the size is taken in integers and the box is filled as minx, maxy, maxx, miny. A
        // mark of size 7 at (10, 20) gives h = 3 and the box 7, 23, 13, 17.
        const std::int32_t h = m->size / 2;
        *out = Box{m->x - h, m->y + h, m->x + h, m->y - h};
        return 0;
    }
    default:
        return 1;
    }
}

int drc_violation_box(AppState* app, DrcViolation* v, Box* out)
{
    if (!v || !out)
        return 1;
    if (v->kind == 16 || v->kind == 32 || v->kind == 64 || v->kind == 2048 || v->kind == 4096)
        return drc_violation_end_box(app, &v->end1, out);
    if (!drc_kind_has_two_objects(v->kind))
        return 1;
    Box a{}, b{};
    // Both ends must have a box. With one marker missing the call fails rather than giving the box
    // of the other end alone.
    if (drc_violation_end_box(app, &v->end1, &a) || drc_violation_end_box(app, &v->end2, &b))
        return 1;
    *out = Box{std::min(a.minx, b.minx), std::max(a.maxy, b.maxy), std::max(a.maxx, b.maxx),
               std::min(a.miny, b.miny)};
    return 0;
}

// ---- copying and showing -----------------------------------------------------------

namespace {

// Adds a copy of the marker to the design's own lists on the given layer. The marker stays with
// the violation, so the call can be repeated.
void drc_end_copy_to_layer(AppState* app, DrcViolationEnd* end, LayerRec* layer)
{
    if (!end->marker)
        return;
    switch (end->marker_kind) {
    case 1: {
        auto* item = static_cast<Item*>(end->marker);
        DrawAttr attr{layer, item->aperture, item->flags, item->width};
        itm_copy_offset(app, item, dsn_item_list(app), &attr, 0, 0, 1);
        break;
    }
    case 6: {
        auto* pad = static_cast<PadNode*>(end->marker);
        pad_create(app, dsn_pad_list(app), pad->x, pad->y, layer, pad->dcode, nullptr, 1);
        break;
    }
    case 46: {
        auto* m = static_cast<DrcDrillMark*>(end->marker);
        // A drill mark has no aperture of its own, so one of its size is looked up or added to the
        // table. If that fails with a negative code, no pad is made.
        const int dcode =
            apt_table_find_or_add_shape(app->apertures, 1, m->size, m->size, 0.0, nullptr, nullptr);
        if (dcode >= 0)
            pad_create(app, dsn_pad_list(app), m->x, m->y, layer, dcode, nullptr, 1);
        break;
    }
    default:
        break;
    }
}

} // namespace

void drc_violation_copy_to_layer(AppState* app, DrcViolation* v, LayerRec* layer)
{
    if (!app || !v || !layer)
        return;
    if (v->kind == 16 || v->kind == 32 || v->kind == 64 || v->kind == 2048 || v->kind == 4096) {
        drc_end_copy_to_layer(app, &v->end1, layer);
    } else if (drc_kind_has_two_objects(v->kind)) {
        drc_end_copy_to_layer(app, &v->end1, layer);
        drc_end_copy_to_layer(app, &v->end2, layer);
    }
}

void drc_violations_show_layers(AppState* app, std::uint32_t kind)
{
    if (!app)
        return;
    // Every layer is first given status 1, the value drc_violation_visible treats as hidden, then
    // those used by matching violations get 0. The order matters, as a layer may serve many
    // violations.
    for (LayerRec* l = lyr_first(app->current_list); l; l = l->next)
        l->status = 1;
    for (DrcViolation* v = drc_violations_first(app); v; v = v->next) {
        if (kind != 0 && v->kind != kind)
            continue;
        if (v->end1.layer)
            v->end1.layer->status = 0;
        if (v->end2.layer)
            v->end2.layer->status = 0;
    }
    // The layer of the current attributes is kept at 0 even if no violation lies on it.
    if (app->attr && app->attr->layer)
        app->attr->layer->status = 0;
}

// ---- the current violation and the drawn kind ---------------------------------------

DrcViolation* drc_current(AppState* app)
{
    return app ? app->drc_current : nullptr;
}

void drc_current_clear(AppState* app)
{
    if (app)
        app->drc_current = nullptr;
}

std::uint32_t drc_draw_kind()
{
    return g_drc_draw_kind;
}

void drc_set_draw_kind(std::uint32_t kind)
{
    g_drc_draw_kind = kind;
}

int drc_violations_draw(AppState* app, int mode)
{
    if (!app)
        return 0;
    drc_draw_deferred(app);
    const int n = draw_violations(app, int(g_drc_draw_kind), app->drc_violations, mode);
    // The current violation is drawn again after the rest, so its highlight isn't covered by the
    // normal drawing. Other modes skip this.
    if (app->drc_current && mode == kDrcDrawNormal)
        draw_violation(app, app->drc_current, kDrcDrawHighlight);
    return n;
}

// "drc_deleteall@"
int mc_drc_deleteall(AppState* app)
{
    if (!app)
        return 0;
    *drc_delete_old(app) = 1;
    drc_draw_deferred(app);
    // The erase needs the records and their markers, so it must come before the clear.
    draw_violations(app, 0, app->drc_violations, kDrcDrawErase);
    drc_violations_clear(app);
    return 1;
}

// Passes the heads as they stand, so a list not yet made goes in as null rather than being created
// here.
void drc_markers_job_spans(JobSpans* spans)
{
    job_span(spans, g_drc_marker_items, kJobMoved);
    job_span(spans, g_drc_marker_pads, kJobMoved);
    job_span(spans, g_drc_marker_drills, kJobMoved);
}

char* drc_end_text_new(const char* text, std::size_t n)
{
    // A text of n characters needs n + 1 bytes, so only n < kDrcTextSlot fits a slot, and a text
    // of exactly kDrcTextSlot characters goes to the heap. Only the heap path is expected to give
    // null.
    auto* copy = static_cast<char*>(n < kDrcTextSlot ? g_drc_texts.take() : mem_alloc(std::uint32_t(n + 1)));
    if (copy) {
        std::memcpy(copy, text, n);
        copy[n] = '\0';
    }
    return copy;
}

void drc_end_text_free(char* text)
{
    if (!text)
        return;
    // The length alone tells which allocator owns the text, by the same test as in
    // drc_end_text_new. A text must therefore keep its length while it lives: a heap text cut
    // short would be given to the pool.
    const std::size_t n = std::strlen(text);
    if (n < kDrcTextSlot)
        g_drc_texts.give(text);
    else
        mem_free(text, std::uint32_t(n + 1));
}
