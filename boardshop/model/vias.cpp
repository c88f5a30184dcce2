// Vias: padstacks placed at a point, in counted via lists, created and
// deleted through the undo journal (Via); the pin-label list that the part
// builder and pin numbering attach to picked pads and vias (PinLabel); and
// the view's graphics-off switch.
#include "checks/checks.h"
#include "design/design.h"
#include "display/display.h"
#include "edit/edit.h"
#include "frame/frame.h"
// after frame.h, whose records it names
#include "frame/dialogs.h"
#include "model/records.h"

#include <cstdio>
#include <cstring>

Via* via_create(AppState* app, ListHead* list, std::int32_t x, std::int32_t y, Padstack* padstack, NetRec* net)
{
    auto* v = static_cast<Via*>(mem_alloc_or_die(sizeof(Via)));
    // Clearing the record leaves via_id at 0, which the searches treat as no number, and the via
    // unhighlighted and unmarked. A number has to be given separately with via_assign_id.
    std::memset(v, 0, sizeof(Via));
    v->x = x;
    v->y = y;
    v->padstack = padstack;
    v->net = net;
    Via* prev = slist_append(list, v);
    undo_record(app, kUndoCreated, kUndoVia, list, v, prev, nullptr);
    return v;
}

void via_free(Via* via)
{
    if (via)
        mem_free(via, sizeof(Via));
}

// Takes the via out of its list and returns the one after it, so a caller can go on through the
// list although via itself may be freed.
Via* via_delete(AppState* app, ListHead* list, Via* via)
{
    if (!via || !list)
        return nullptr;
    via_unhighlight(via);
    // The neighbours are read before unlinking, because the journal entry records where the via
    // stood.
    Via* prev = slist_prev_of(list, via);
    Via* next = via->next;
    slist_unlink_at(list, prev, next);
    // Once recorded, the via must stay allocated for the journal. If recording returns 0, nothing
    // else holds it and it is freed at once.
    if (!undo_record(app, kUndoDeleted, kUndoVia, list, via, prev, next))
        via_free(via);
    return next;
}

int via_list_delete_all(AppState* app, ListHead* list)
{
    if (!list)
        return 0;
    // Steps on with the result of via_delete, as v may no longer exist after the call. Each via
    // gets a journal entry of its own.
    for (auto* v = static_cast<Via*>(list->first); v;)
        v = via_delete(app, list, v);
    return 1;
}

// Moves the same record to the end of the other list without calling undo_record, so pointers to
// the via stay good.
int via_move_to_list(Via* via, ListHead* source, ListHead* destination)
{
    if (!via || !source || !destination)
        return 0;
    slist_unlink_at(source, slist_prev_of(source, via), via->next);
    slist_append(destination, via);
    return 1;
}

int via_list_relink(ListHead* list, Via* via, Via* prev, Via* next)
{
    if (!list || !via)
        return 0;
    slist_relink(list, via, prev, next);
    return 1;
}

int via_list_unlink_between(ListHead* list, Via* via, Via* prev, Via* next)
{
    if (!list || !via)
        return 0;
    slist_unlink_at(list, prev, next);
    return 1;
}

// Exchanges rather than sets: the caller gets the old padstack back in its variable, and a second
// call with that variable restores the first state.
int via_swap_padstack(Via* via, Padstack** padstack)
{
    if (!via || !padstack)
        return 0;
    Padstack* now = via->padstack;
    via->padstack = *padstack;
    *padstack = now;
    return 1;
}

// Each output may be null when the caller does not need it; nothing is written if via is null.
int via_get(Via* via, DbPoint* location, Padstack** padstack, NetRec** net)
{
    if (!via)
        return 0;
    if (location)
        *location = DbPoint{via->x, via->y};
    if (padstack)
        *padstack = via->padstack;
    if (net)
        *net = via->net;
    return 1;
}

int via_set(Via* via, std::int32_t x, std::int32_t y, Padstack* padstack, NetRec* net)
{
    if (!via)
        return 0;
    via->x = x;
    via->y = y;
    via->padstack = padstack;
    via->net = net;
    return 1;
}

DbPoint via_location(Via* via) { return via ? DbPoint{via->x, via->y} : DbPoint{0, 0}; }
int via_work_mark(Via* via) { return via ? via->work_mark : 0; }

int via_set_work_mark(Via* via, int mark)
{
    if (!via)
        return 0;
    via->work_mark = std::uint8_t(mark);
    return 1;
}

int via_is_highlighted(Via* via) { return via ? rec_flag_high(via->flags) : 0; }

Via* via_highlight(Via* via)
{
    if (via)
        via->flags = rec_flag_set_high(via->flags);
    return via;
}

Via* via_unhighlight(Via* via)
{
    if (via)
        via->flags = rec_flag_low7(via->flags);
    return via;
}

// Via numbers come from the design's via counter, assigned on demand.
int via_assign_id(AppState* app, Via* via)
{
    // A fresh number is drawn on every call, replacing one the via already has, so callers should
    // check via_id first if it must be kept.
    if (!via)
        return 0;
    via->via_id = dsn_counter_next(app, kDsnViaCounter);
    return via->via_id;
}

int via_id_raise(AppState* app, std::int32_t id)
{
    dsn_counter_raise(app, kDsnViaCounter, id);
    return 1;
}

int via_id_reset(AppState* app) { return dsn_word39_clear(app); }

Via* via_find_by_id(ListHead* list, std::int32_t id)
{
    // 0 is what a new via holds, so searching for it would find some unnumbered via; it is
    // refused.
    if (!list || id == 0)
        return nullptr;
    for (auto* v = static_cast<Via*>(list->first); v; v = v->next)
        if (v->via_id == id)
            return v;
    return nullptr;
}

// Looks through the design's own via list before the lists of the nets. If a number occurs twice,
// the first in that order is returned.
Via* via_find_by_id_in_design(AppState* app, std::int32_t id)
{
    if (id == 0)
        return nullptr;
    if (Via* v = via_find_by_id(dsn_via_list(app), id))
        return v;
    for (NetRec* net = net_first(app); net; net = net_next(net))
        if (Via* v = via_find_by_id(net_vias(net), id))
            return v;
    return nullptr;
}

// ---- pin labels ----------------------------------------------------------

namespace {

// The code compares kinds with this value alone and treats anything else as a pad, reading pad
// instead of via.
constexpr int kLabelVia = 7;

constexpr int kDrawModeLabel = 2;
constexpr int kViasPinSingleDcode = 1;
constexpr int kPinPadstack = 2;

// A label points at its via or pad but does not own it: clearing a list frees the labels and
// leaves the objects. The object must therefore outlive its label, as drawing and pin building
// read through these pointers.
struct PinLabel {
    char text[8];  // at most 7 characters
    int kind;      // 6 pad, 7 via
    Via* via;
    PadNode* pad;
    PinLabel* prev;
    PinLabel* next;
};

PinLabel* g_labels = nullptr;    // the part builder's labels
PinLabel* g_qp_picks = nullptr;  // QuickPart's picked pins
int g_numbering = 0;

PinLabel* label_for(PinLabel* head, int kind, Via* via, PadNode* pad)
{
    for (PinLabel* l = head; l; l = l->next) {
        // The kind decides which pointer identifies the entry, and the other is ignored. A via
        // label matches on via, other labels on equal kind and pad.
        if (kind == kLabelVia ? l->kind == kLabelVia && l->via == via : l->kind == kind && l->pad == pad)
            return l;
    }
    return nullptr;
}

// Labels longer than the field are cut to 7 characters.
void vias_put_text(PinLabel* l, const char* text)
{
    std::snprintf(l->text, sizeof l->text, "%s", text ? text : "");
}

// Renames the object's entry, else appends one at the tail.
int vias_label_set(PinLabel*& head, int kind, Via* via, PadNode* pad, const char* text)
{
    PinLabel* l = label_for(head, kind, via, pad);
    if (l) {
        vias_put_text(l, text);
        return 1;
    }
    l = static_cast<PinLabel*>(mem_alloc_or_die(sizeof(PinLabel)));
    std::memset(l, 0, sizeof(PinLabel));
    l->kind = kind;
    l->via = via;
    l->pad = pad;
    vias_put_text(l, text);
    // New labels go to the tail because vias_labels_to_pins creates pins in list order; adding at
    // the front would reverse it.
    PinLabel* last = head;
    while (last && last->next)
        last = last->next;
    l->prev = last;
    if (last)
        last->next = l;
    else
        head = l;
    return 1;
}

void vias_label_clear(PinLabel*& head)
{
    while (head) {
        PinLabel* next = head->next;
        mem_free(head, sizeof(PinLabel));
        head = next;
    }
}

int vias_label_count(const PinLabel* head)
{
    int n = 0;
    for (const PinLabel* l = head; l; l = l->next)
        ++n;
    return n;
}

// A label without its object is placed at (0, 0); via_location covers the null via.
DbPoint label_location(const PinLabel* l)
{
    if (l->kind == kLabelVia)
        return via_location(l->via);
    return l->pad ? DbPoint{l->pad->x, l->pad->y} : DbPoint{0, 0};
}

void label_draw(AppState* app, const PinLabel* l)
{
    DbPoint at = label_location(l);
    pin_label_draw(app, at.x, at.y, l->text);
    if (l->kind == kLabelVia) {
        if (l->via)
            draw_flash(app, at.x, at.y, l->via->padstack, kDrawModeLabel, 0);
    } else if (l->pad) {
        draw_pad(app, l->pad, kDrawModeLabel);
    }
}

// Each entry a pin at its location minus the origin: a via a padstack pin, a
// pad a surface-mount pin with its D-code, on the bottom side off the Top.
int vias_labels_to_pins(AppState* app, const PinLabel* head, FootprintDef* footprint, const DbPoint& origin)
{
    ListHead* pins = lib_fp_pins(footprint);
    if (!pins)
        return 0;
    for (const PinLabel* l = head; l; l = l->next) {
        DbPoint at = label_location(l);
        std::int32_t x = at.x - origin.x;
        std::int32_t y = at.y - origin.y;
        if (l->kind == kLabelVia) {
            pin_create(app, pins, l->via ? l->via->padstack : nullptr, x, y, kPinPadstack, -1, 0, l->text);
        } else {
            // The side is 0 for a pad whose layer has type 0 and 1 for other layer types. A label
            // without a pad gets side 0 and D-code -1. The offset is plain subtraction: a pad at
            // (150, 180) with origin (100, 200) lands at (50, -20).
            int side = l->pad && lyr_type(l->pad->layer) != 0 ? 1 : 0;
            pin_create(app, pins, nullptr, x, y, kViasPinSingleDcode, l->pad ? l->pad->dcode : -1, side, l->text);
        }
    }
    return 1;
}

}  // namespace

int pinlbl_set(int kind, Via* via, PadNode* pad, const char* text)
{
    return vias_label_set(g_labels, kind, via, pad, text);
}

void pinlbl_clear() { vias_label_clear(g_labels); }

// The result points into the label itself, so it changes when the label is renamed and is dead
// after pinlbl_clear.
const char* pinlbl_find(int kind, Via* via, PadNode* pad)
{
    PinLabel* l = label_for(g_labels, kind, via, pad);
    return l ? l->text : nullptr;
}

int pinlbl_count() { return vias_label_count(g_labels); }

// True when there is at least one label and each is a pad on a layer of type 3; one via or missing
// pad is enough for 0.
int pinlbl_all_bottom_pads()
{
    if (!g_labels)
        return 0;
    for (PinLabel* l = g_labels; l; l = l->next)
        if (l->kind == kLabelVia || !l->pad || lyr_type(l->pad->layer) != 3)
            return 0;
    return 1;
}

int pinlbl_draw(AppState* app, int kind, Via* via, PadNode* pad)
{
    PinLabel* l = label_for(g_labels, kind, via, pad);
    if (!l)
        return 0;
    label_draw(app, l);
    return 1;
}

int pinlbl_draw_all(AppState* app)
{
    for (PinLabel* l = g_labels; l; l = l->next)
        label_draw(app, l);
    return 1;
}

int pinlbl_to_pins(AppState* app, FootprintDef* footprint, DbPoint* origin, int use_given)
{
    if (!origin)
        return 0;
    // Without use_given the origin is an output: the location of the first label if that is a via,
    // else (0, 0). The caller gets it back along with the pins built relative to it.
    if (!use_given)
        *origin = g_labels && g_labels->kind == kLabelVia ? via_location(g_labels->via) : DbPoint{0, 0};
    return vias_labels_to_pins(app, g_labels, footprint, *origin);
}

// ---- QuickPart pick list -------------------------------------------------

int qp_pick_add(int kind, Via* via, PadNode* pad, const char* name)
{
    return vias_label_set(g_qp_picks, kind, via, pad, name);
}

int qp_pick_count() { return vias_label_count(g_qp_picks); }

void qp_pick_free() { vias_label_clear(g_qp_picks); }

const char* qp_pick_name(int kind, Via* via, PadNode* pad)
{
    PinLabel* l = label_for(g_qp_picks, kind, via, pad);
    return l ? l->text : nullptr;
}

int qp_pick_mark(AppState* app, int kind, Via* via, PadNode* pad)
{
    PinLabel* l = label_for(g_qp_picks, kind, via, pad);
    if (!l)
        return 0;
    label_draw(app, l);
    return 1;
}

int qp_pick_mark_all(AppState* app)
{
    for (PinLabel* l = g_qp_picks; l; l = l->next)
        label_draw(app, l);
    return 1;
}

// Unlike pinlbl_to_pins, this always uses the origin passed in and never alters it. The unnamed
// last argument has no effect.
int qp_pattern_pins(AppState* app, FootprintDef* footprint, const DbPoint* origin, int)
{
    if (!origin)
        return 0;
    return vias_labels_to_pins(app, g_qp_picks, footprint, *origin);
}

int pinlbl_set_numbering()
{
    g_numbering = 1;
    return 1;
}

int pinlbl_clear_numbering()
{
    g_numbering = 0;
    return 1;
}

int pinlbl_numbering() { return g_numbering; }

// ---- graphics-off switch ----------------------------------------------------------------

int view_toggle_graphics_off(AppState* app)
{
    if (!app || !app->settings)
        return 0;
    app->settings->graphics_off = app->settings->graphics_off ? 0 : 1;
    // The new state is stored before the display call, so code run from there sees the switched
    // value.
    if (app->settings->graphics_off)
        ui_graphics_off_show(app);
    else
        ui_graphics_off_hide(app);
    // Toggling counts as a whole command, so a running one is marked done. view_set_graphics_off
    // leaves the command alone.
    if (app->command)
        app->command->done = 1;
    return 1;
}

// Any value but 1 switches graphics back on.
int view_set_graphics_off(AppState* app, int value)
{
    if (!app || !app->settings)
        return 0;
    int on = value == 1 ? 1 : 0;
    // Already in the wanted state: this reports success without repeating the show or hide call.
    if (app->settings->graphics_off == on)
        return 1;
    app->settings->graphics_off = on;
    if (on)
        ui_graphics_off_show(app);
    else
        ui_graphics_off_hide(app);
    return 1;
}
