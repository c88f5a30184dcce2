// Test points: the record, its per-net lists with undo (kind 37), the
// finders, the probe pin a point carries, and the points' blocks inside a
// net's entry of the design file.
#include <cstring>

#include "checks/checks.h"
#include "display/display.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "testfix/testfix.h"
#include "testfix/tf_io.h"

namespace {

// The block's fields in their written order.
const TfKey kTpKeys[] = {
    TF_KEY_I(TestPoint, "LOC", x, 2),          TF_KEY_I(TestPoint, "PROBED", probed, 1),
    TF_KEY_I(TestPoint, "PROBEDSIDE", probed_side, 1), TF_KEY_I(TestPoint, "Side", side, 1),
    TF_KEY_I(TestPoint, "APERID", aperture, 1), TF_KEY_I(TestPoint, "ENDPT", end_point, 1),
    TF_KEY_I(TestPoint, "OBJLOC", obj_x, 2),    TF_KEY_I(TestPoint, "OBJCODE", objcode, 1),
    TF_KEY_I(TestPoint, "ID", id, 1),
};
constexpr int kTpKeyCount = int(sizeof kTpKeys / sizeof kTpKeys[0]);

// A missing list reads as an empty one, so the loops built on this need no null test of their own.
TestPoint* tp_first(ListHead* list) { return list ? static_cast<TestPoint*>(list->first) : nullptr; }

// the probe pin on the point in the fixture of its PROBEDSIDE, and its list
ProbePin* tp_pin_on(AppState* app, TestPoint* tp, ListHead** list)
{
    *list = nullptr;
    // Only a positive probed with side 1 or 2 can lead to a pin. Side 3, which the old-format
    // reader assigns, leaves both the list and the result null.
    if (!tp || tp->probed <= 0 || (tp->probed_side != 1 && tp->probed_side != 2))
        return nullptr;
    *list = tf_fixture_probes(tf_fixture_by_side(app, tp->probed_side));
    return tp_probe_pin_of(*list, tp);
}

}  // namespace

// Gives the tail record's id plus one, or 1 for a missing or empty list. Only the tail is read, so
// the ids must ascend along the list: 2, 5, 7 gives 8. Removing the tail frees its id for the next
// record.
int tf_next_id(ListHead* list)
{
    // every list of ids keeps the id as its record's first word
    if (!list || !list->last)
        return 1;
    return *static_cast<const std::int32_t*>(list->last) + 1;
}

TestPoint* tp_new() { return tf_zalloc<TestPoint>(); }

void tp_free(TestPoint* tp) { tf_free_bytes(tp, sizeof(TestPoint)); }

// Takes over the point: it is either linked into the list or freed as a duplicate, so the caller
// must not touch it afterwards. With a null list nothing is freed and the point stays the
// caller's.
void tp_add(AppState* app, ListHead* list, TestPoint* tp)
{
    if (!list || !tp)
        return;
    // Duplicates are judged by the object's location and side, not by x and y. Two points on one
    // object at different x, y therefore count as one, and the first stays.
    if (list->first && tp_exists_at(list, tp->obj_x, tp->obj_y, tp->side)) {
        tp_free(tp);
        return;
    }
    // The new point is the tail, so its undo record needs only the previous neighbour and a null
    // next.
    TestPoint* prev = slist_append(list, tp);
    undo_record(app, kUndoCreated, kUndoTestPoint, list, tp, prev, nullptr);
}

// Returns the following point so that a caller can delete while walking the list.
TestPoint* tp_remove(AppState* app, ListHead* list, TestPoint* tp, int journal)
{
    if (!list || !tp)
        return nullptr;
    // Both neighbours must be taken before the unlinking, because the undo record needs them to
    // put the point back in its place.
    TestPoint* prev = slist_prev_of(list, tp);
    TestPoint* next = tp->next;
    slist_unlink_at(list, prev, next);
    ListHead* pins = nullptr;
    ProbePin* pin = tp_pin_on(app, tp, &pins);
    if (pin)
        draw_probe_ref(app, pin, 8);
    // Once the undo record is made the point must stay allocated, since the record refers to it;
    // its pin then goes with a journal entry too. If no record is wanted or none could be made,
    // control falls through and the point is freed.
    if (journal && undo_record(app, kUndoDeleted, kUndoTestPoint, list, tp, prev, next)) {
        if (pin)
            tf_pin_delete_journalled(app, pins, pin);
        return next;
    }
    if (pin)
        tf_pin_delete(app, pins, pin);
    tp_free(tp);
    return next;
}

TestPoint* tp_delete(AppState* app, ListHead* list, TestPoint* tp) { return tp_remove(app, list, tp, 1); }

TestPoint* tp_delete_no_undo(AppState* app, ListHead* list, TestPoint* tp) { return tp_remove(app, list, tp, 0); }

void tp_undo_relink(ListHead* list, TestPoint* tp, TestPoint* prev, TestPoint* next)
{
    if (list && tp)
        slist_relink(list, tp, prev, next);
}

// The neighbours are taken as given and must be the point's present ones; the point itself is only
// tested for null.
void tp_undo_unlink(ListHead* list, TestPoint* tp, TestPoint* prev, TestPoint* next)
{
    if (list && tp)
        slist_unlink_at(list, prev, next);
}

// Compares the object location on whichever side, and the first match in list order wins.
TestPoint* tp_find_at(ListHead* list, std::int32_t x, std::int32_t y)
{
    for (TestPoint* tp = tp_first(list); tp; tp = tp->next)
        if (tp->obj_x == x && tp->obj_y == y)
            return tp;
    return nullptr;
}

int tp_exists_at(ListHead* list, std::int32_t x, std::int32_t y, int side)
{
    for (TestPoint* tp = tp_first(list); tp; tp = tp->next)
        if (tp->obj_x == x && tp->obj_y == y && tp->side == side)
            return 1;
    return 0;
}

// Unlike tp_exists_at this compares the point's own x and y, which can differ from its object's
// location.
TestPoint* tp_find_same(ListHead* list, std::int32_t x, std::int32_t y, int side)
{
    for (TestPoint* tp = tp_first(list); tp; tp = tp->next)
        if (tp->x == x && tp->y == y && tp->side == side)
            return tp;
    return nullptr;
}

// Ids start at 1, so 0 or a negative id means no point and the list is not walked.
TestPoint* tp_find_by_id(ListHead* list, int id)
{
    if (id < 1)
        return nullptr;
    for (TestPoint* tp = tp_first(list); tp; tp = tp->next)
        if (tp->id == id)
            return tp;
    return nullptr;
}

int tp_count(NetRec* net)
{
    int n = 0;
    for (TestPoint* tp = tp_first(net_test_points(net)); tp; tp = tp->next)
        ++n;
    return n;
}

int tp_any(AppState* app)
{
    for (NetRec* net = net_first(app); net; net = net_next(net))
        if (tp_first(net_test_points(net)))
            return 1;
    return 0;
}

// The probed field doubles as flag and reference: below 1 there is no probe, otherwise it is the
// id of the pin in the given list.
ProbePin* tp_probe_pin_of(ListHead* pins, TestPoint* tp)
{
    if (!tp || tp->probed < 1)
        return nullptr;
    return tf_pin_find_by_id(pins, tp->probed);
}

// The null results 3 and 5, here and in tp_objcode, are the values tp_read_old_section gives its
// points; -1 is no valid aperture index.
int tp_probed_side(const TestPoint* tp) { return tp ? tp->probed_side : 3; }
int tp_objcode(const TestPoint* tp) { return tp ? tp->objcode : 5; }
int tp_aperid(const TestPoint* tp) { return tp ? tp->aperture : -1; }

void tp_objloc(const TestPoint* tp, std::int32_t* x, std::int32_t* y)
{
    *x = tp ? tp->obj_x : 0;
    *y = tp ? tp->obj_y : 0;
}

void tp_set_objloc(TestPoint* tp, std::int32_t x, std::int32_t y)
{
    if (!tp)
        return;
    tp->obj_x = x;
    tp->obj_y = y;
}

TestPoint* tp_next(TestPoint* tp) { return tp ? tp->next : nullptr; }

// Sets the back pointer only; the point is not moved between the nets' lists.
void tp_set_net(TestPoint* tp, NetRec* net)
{
    if (tp)
        tp->net = net;
}

int tp_clear_all(AppState* app)
{
    for (NetRec* net = net_first(app); net; net = net_next(net)) {
        ListHead* list = net_test_points(net);
        // Each point is freed in the loop body, so the cursor advances through the returned
        // successor. Probe pins on the points go with them, and none of it can be undone.
        for (TestPoint* tp = tp_first(list); tp;)
            tp = tp_delete_no_undo(app, list, tp);
    }
    app_mark_modified(app);
    return 1;
}

// ---- design file -------------------------------------------------------------------------

int tp_write_section(ListHead* list, std::FILE* stream)
{
    // Results here are 0 for success and 1 for a failed write. A net without points writes
    // nothing, not even an empty section.
    TestPoint* tp = tp_first(list);
    if (!tp)
        return 0;
    if (tf_line(stream, "TFTESTPTS"))
        return 1;
    for (; tp; tp = tp->next)
        if (tf_line(stream, "TFTESTPT") || tf_keys_write(kTpKeys, kTpKeyCount, tp, stream) ||
            tf_line(stream, "END_TFTESTPT"))
            return 1;
    return tf_line(stream, "END_TFTESTPTS");
}

// Returns 1 once the end word is met and 0 if the stream runs out first, the reverse of the
// writer's sense. Points already added by then stay in the list.
int tp_read_section(AppState* app, NetRec* net, std::FILE* stream)
{
    ListHead* list = net_test_points(net);
    char word[128];
    while (dsn_read_word(stream, word, sizeof word)) {
        if (tf_word_is(word, "END_TFTESTPTS"))
            return 1;
        if (!tf_word_is(word, "TFTESTPT"))
            continue;
        TestPoint* tp = tp_new();
        tf_keys_read(stream, "END_TFTESTPT", kTpKeys, kTpKeyCount, tp, [](const char*) {});
        // The net is not among the written fields; it comes from the entry being read.
        tp->net = net;
        if (list)
            tp_add(app, list, tp);
        else
            tp_free(tp);
    }
    return 0;
}

int tp_read_old_section(AppState* app, NetRec* net, std::FILE* stream, const char* line_word,
                        const char* line_word2, const char* end_word)
{
    ListHead* list = net_test_points(net);
    char word[128];
    while (dsn_read_word(stream, word, sizeof word)) {
        if (tf_word_is(word, end_word))
            return 1;
        const bool second = tf_word_is(word, line_word2);
        if (!second && !tf_word_is(word, line_word))
            continue;
        // x, y, unused, side, aperture [, two unused]
        std::int32_t v[7] = {};
        // The longer line must be read to its seventh number, or the last two would be left in the
        // stream. Slots that are not filled stay 0.
        dsn_read_ints(stream, v, second ? 7 : 5);
        TestPoint* tp = tp_new();
        // These lines carry no id, so one is derived from the tail. A line that tp_add drops as a
        // duplicate leaves the tail alone, and the next line gets the same id again.
        tp->id = tf_next_id(list);
        // The old format has a single location, which serves as both the point's and its object's.
        tp->x = tp->obj_x = v[0];
        tp->y = tp->obj_y = v[1];
        tp->probed_side = 3;
        tp->side = v[3];
        tp->aperture = v[4];
        tp->objcode = 5;
        tp->net = net;
        if (list)
            tp_add(app, list, tp);
        else
            tp_free(tp);
    }
    return 0;
}
