// Probe and stiffener pins: the record with its holes, the pin lists of a
// fixture with undo (kind 39 probes, 41 stiffeners), the link to the probed
// test point, the holes a pin's axis makes in the plates, and the pin-list
// section ("TFPINS", "TFTOOLPINS").
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "checks/checks.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "testfix/testfix.h"
#include "testfix/tf_io.h"

namespace {

// The last number of a TF_KEY_I entry is its count of values: TIPLOC starts at tip_x and takes
// two, BBOX takes four. The order of those members in the record therefore matters.
const TfKey kPnKeys[] = {
    TF_KEY_I(ProbePin, "ID", id, 1),
    TF_KEY_I(ProbePin, "SIDE", side, 1),
    TF_KEY_I(ProbePin, "PINDEFID", pindef_id, 1),
    TF_KEY_I(ProbePin, "TIPLOC", tip_x, 2),
    TF_KEY_I(ProbePin, "TOPLOC", top_x, 2),
    TF_KEY_I(ProbePin, "BBOX", bbox, 4),
    TfKey{"NETNAME", 'w', 16, offsetof(ProbePin, net_name)},
    TF_KEY_I(ProbePin, "TESTPTID", testpt_id, 1),
};
constexpr int kPnKeyCount = int(sizeof kPnKeys / sizeof kPnKeys[0]);

const TfKey kPhKeys[] = {
    TF_KEY_I(PinHole, "PLATEID", plate_id, 1),
    TF_KEY_I(PinHole, "CENTER", x, 2),
    TF_KEY_I(PinHole, "DIAMETER", diameter, 1),
};
constexpr int kPhKeyCount = int(sizeof kPhKeys / sizeof kPhKeys[0]);

ProbePin* pn_first(ListHead* list) { return list ? static_cast<ProbePin*>(list->first) : nullptr; }

// 41 when the list is a stiffener list of either fixture, else 39
int pn_undo_kind(AppState* app, ListHead* list)
{
    // The list is recognised by its address, so a list that belongs to neither fixture counts as a
    // probe list.
    for (Fixture* f : {tf_top_fixture(app), tf_bottom_fixture(app)})
        if (f && list == &f->stiffeners)
            return kUndoFixturePinOwn;
    return kUndoFixturePin;
}

// the probed test point takes the pin (or loses it)
void pn_mark_testpt(AppState* app, ProbePin* pin, bool probed)
{
    TestPoint* tp = tf_pin_testpt(app, pin);
    if (!tp)
        return;
    // A point that loses its pin goes back to pin id 0 and side 3, a value that tf_side_matches
    // accepts under no filter.
    tp->probed = probed ? pin->id : 0;
    tp->probed_side = probed ? pin->side : 3;
}

// Works in 64 bits, since the difference of two 32-bit coordinates may not fit in 32. Distances
// along an axis are exact; slanted ones drop the fraction, so (0,0) to (1,1) gives 1.
std::int32_t pn_distance(std::int32_t ax, std::int32_t ay, std::int32_t bx, std::int32_t by)
{
    const std::int64_t dx = std::llabs(std::int64_t(bx) - ax), dy = std::llabs(std::int64_t(by) - ay);
    if (dx == 0)
        return std::int32_t(dy);
    if (dy == 0)
        return std::int32_t(dx);
    return std::int32_t(std::sqrt(double(dx) * double(dx) + double(dy) * double(dy)));
}

}  // namespace

// The pin owns its hole list from the start; tf_pin_free gives both back.
ProbePin* tf_pin_new()
{
    auto* pin = tf_zalloc<ProbePin>();
    pin->holes = lst_new_head();
    return pin;
}

void tf_pin_free(ProbePin* pin)
{
    if (!pin)
        return;
    // The holes must go before the list head that leads to them.
    tf_pinholes_clear(pin->holes);
    lst_free_head(pin->holes);
    tf_free_bytes(pin, sizeof(ProbePin));
}

int tf_pin_count(ListHead* list)
{
    int n = 0;
    for (ProbePin* p = pn_first(list); p; p = p->next)
        ++n;
    return n;
}

ProbePin* tf_pin_find_by_id(ListHead* list, int id)
{
    for (ProbePin* p = pn_first(list); p; p = p->next)
        if (p->id == id)
            return p;
    return nullptr;
}

// Looks for an exact match of the top location, with no tolerance.
int tf_pin_at_toploc(ListHead* list, std::int32_t x, std::int32_t y)
{
    for (ProbePin* p = pn_first(list); p; p = p->next)
        if (p->top_x == x && p->top_y == y)
            return 1;
    return 0;
}

// Finds the pin by comparing addresses and does not read through the pointer, so a null pin just
// gives null.
Fixture* tf_pin_owner_probes(AppState* app, ProbePin* pin)
{
    for (Fixture* f : {tf_top_fixture(app), tf_bottom_fixture(app)})
        for (ProbePin* p = f ? pn_first(&f->probes) : nullptr; p; p = p->next)
            if (p == pin)
                return f;
    return nullptr;
}

Fixture* tf_pin_owner_stiffeners(AppState* app, ProbePin* pin)
{
    for (Fixture* f : {tf_top_fixture(app), tf_bottom_fixture(app)})
        for (ProbePin* p = f ? pn_first(&f->stiffeners) : nullptr; p; p = p->next)
            if (p == pin)
                return f;
    return nullptr;
}

// Goes by net name, ignoring case, and then by test point id. The first net with that name
// decides: if it lacks the id, later nets are not tried.
TestPoint* tf_pin_testpt(AppState* app, ProbePin* pin)
{
    if (!pin)
        return nullptr;
    for (NetRec* net = net_first(app); net; net = net_next(net)) {
        const char* name = net_get_name(net);
        if (name && str_icompare(name, pin->net_name) == 0)
            return tp_find_by_id(net_test_points(net), pin->testpt_id);
    }
    return nullptr;
}

// The list takes over the pin. slist_append hands back the former last pin, which the undo record
// needs to put this one in its place again.
void tf_pin_append(AppState* app, ListHead* list, ProbePin* pin)
{
    if (!list || !pin)
        return;
    ProbePin* prev = slist_append(list, pin);
    undo_record(app, kUndoCreated, pn_undo_kind(app, list), list, pin, prev, nullptr);
}

// Shared by the plain and the journalled delete. Returns the pin's successor so that a caller can
// go on walking the list.
ProbePin* tf_pin_remove(AppState* app, ListHead* list, ProbePin* pin, int journal)
{
    if (!list || !pin)
        return nullptr;
    // Both neighbours are taken before the unlink, because the undo record stores them as the
    // place to put the pin back.
    ProbePin* prev = slist_prev_of(list, pin);
    ProbePin* next = pin->next;
    slist_unlink_at(list, prev, next);
    // Has to come before the pin may be freed, since the test point is found through the pin's net
    // name and id.
    pn_mark_testpt(app, pin, false);
    // A nonzero result from undo_record means that the journal now holds the pin. Without
    // journalling, or when the record is not taken, nobody else holds it and it is freed here.
    if (!journal || !undo_record(app, kUndoDeleted, pn_undo_kind(app, list), list, pin, prev, next))
        tf_pin_free(pin);
    return next;
}

ProbePin* tf_pin_delete(AppState* app, ListHead* list, ProbePin* pin) { return tf_pin_remove(app, list, pin, 0); }

ProbePin* tf_pin_delete_journalled(AppState* app, ListHead* list, ProbePin* pin)
{
    return tf_pin_remove(app, list, pin, 1);
}

// Deletes the pins for good, without undo records. The suspend and the pop must stay paired, which
// is why the null check returns before both.
void tf_pins_clear(AppState* app, ListHead* list)
{
    if (!list)
        return;
    undo_suspend_and_clear(app);
    for (ProbePin* p = pn_first(list); p;)
        p = tf_pin_delete(app, list, p);
    undo_pop_recording();
}

// Puts a pin back between its stored neighbours and marks its test point as probed again;
// tf_pin_undo_unlink is the reverse and leaves the pin allocated.
void tf_pin_undo_relink(AppState* app, ListHead* list, ProbePin* pin, ProbePin* prev, ProbePin* next)
{
    if (!list || !pin)
        return;
    slist_relink(list, pin, prev, next);
    pn_mark_testpt(app, pin, true);
}

void tf_pin_undo_unlink(AppState* app, ListHead* list, ProbePin* pin, ProbePin* prev, ProbePin* next)
{
    if (!list || !pin)
        return;
    slist_unlink_at(list, prev, next);
    pn_mark_testpt(app, pin, false);
}

// Exchanges the definition id and the list in force with the saved ones, so the same call serves
// undo and redo. With pin id 3 and saved id 5, one call leaves 5 and 3, and a second restores
// them.
void tf_pin_swap_pindef(ProbePin* pin, PinDefChange* saved, ListHead** in_force)
{
    if (!pin || !saved || !in_force)
        return;
    std::swap(pin->pindef_id, saved->pindef_id);
    std::swap(*in_force, saved->defs);
}

Fixture* tf_pin_list_fixture(AppState* app, ListHead* list)
{
    for (Fixture* f : {tf_top_fixture(app), tf_bottom_fixture(app)})
        if (f && list && (list == &f->probes || list == &f->stiffeners))
            return f;
    return nullptr;
}

// Returns 1 for a stiffener list and 0 for a probe list, but also 0 when no fixture holds the
// list. Callers tell that last case by the null plates pointer.
int tf_pin_list_context(AppState* app, ListHead* list, ListHead** defs, ListHead** plates)
{
    *defs = *plates = nullptr;
    Fixture* f = tf_pin_list_fixture(app, list);
    if (!f)
        return 0;
    const bool stiffeners = list == &f->stiffeners;
    FixtureRule* rule = tf_rule_of(app);
    *defs = stiffeners ? tf_rule_stiffener_defs(rule) : tf_rule_probe_defs(rule);
    *plates = &f->plates;
    return stiffeners ? 1 : 0;
}

void tf_pin_set_net_name(ProbePin* pin, const char* name)
{
    if (pin)
        str_copy_n(pin->net_name, name ? name : "", sizeof pin->net_name);
}

// ---- holes ---------------------------------------------------------------------------------

PinHole* tf_pinhole_new() { return tf_zalloc<PinHole>(); }

void tf_pinhole_append(ListHead* list, PinHole* hole)
{
    if (list && hole)
        slist_append(list, hole);
}

// Returns the successor, read before the hole is freed; tf_pinholes_clear walks the list with it.
PinHole* tf_pinhole_remove(ListHead* list, PinHole* hole)
{
    if (!list || !hole)
        return nullptr;
    PinHole* next = hole->next;
    slist_unlink_at(list, slist_prev_of(list, hole), next);
    tf_free_bytes(hole, sizeof(PinHole));
    return next;
}

void tf_pinholes_clear(ListHead* list)
{
    if (!list)
        return;
    for (auto* h = static_cast<PinHole*>(list->first); h;)
        h = tf_pinhole_remove(list, h);
}

// Adds the hole that one plate needs, given where the axis leaves (ex, ey) and enters (nx, ny) it.
// When the definition is unknown there is no shaft diameter to use, and no hole is added.
void tf_pin_hole_add(ListHead* defs, ProbePin* pin, std::int32_t ex, std::int32_t ey, std::int32_t nx,
                     std::int32_t ny, int plate_id)
{
    ProbeDef* def = pin ? tf_pindef_find(defs, pin->pindef_id) : nullptr;
    if (!def)
        return;
    PinHole* h = tf_pinhole_new();
    h->plate_id = plate_id;
    if (ex != nx || ey != ny) {
        // A slanted pin needs a hole centred between entry and exit and widened by their distance.
        // Entry (0,0), exit (30000,40000) and shaft 254000 give centre (15000,20000) and diameter
        // 304000. The sum is made in 64 bits so that it can't overflow.
        h->x = std::int32_t((std::int64_t(ex) + nx) / 2);
        h->y = std::int32_t((std::int64_t(ey) + ny) / 2);
        h->diameter = pn_distance(nx, ny, ex, ey) + def->shaftdia;
    } else {
        h->x = ex;
        h->y = ey;
        h->diameter = def->shaftdia;
    }
    tf_pinhole_append(pin->holes, h);
}

// Rebuilds the pin's holes by following its axis from the tip, at depth 0 on the first plate, to
// the top, at the full stack thickness. The old holes are dropped first, so repeated calls don't
// pile up. Null plates leave the pin without holes, and the result is still 1.
int tf_pin_plate_holes(ListHead* defs, ListHead* plates, ProbePin* pin)
{
    if (!pin)
        return 0;
    tf_pinholes_clear(pin->holes);
    const std::int64_t total = tf_plates_total_thick(plates);
    // The sum of the thicknesses is 64-bit, but the axis points take 32-bit values, so it is
    // capped.
    const std::int32_t t = std::int32_t(std::min<std::int64_t>(total, 2147483647));
    AxisPoint a{}, b{};
    tf_axis_point_set(&a, pin->tip_x, pin->tip_y, 0);
    tf_axis_point_set(&b, pin->top_x, pin->top_y, t);
    const AxisLine axis = tf_axis_line_make(a, b);
    // the x-depth section of the axis: x = tip x + (top x - tip x) * depth / T
    std::int64_t depth = 0;
    for (auto* p = plates ? static_cast<FixturePlate*>(plates->first) : nullptr; p; p = p->next) {
        // Plates of type 4, Spacing, get no hole. The test on t also keeps x_at from dividing by
        // zero.
        if (p->type != 4 && t > 0) {
            AxisPoint exit{}, entry{};
            // Depths of the plate's two faces. With plates of 100, 50 (Spacing) and 100, tip x 0
            // and top x 500, the first plate spans x 0 to 200 and the third 300 to 500.
            const std::int64_t d1 = depth, d2 = depth + p->thick;
            auto x_at = [&](std::int64_t d) {
                return std::int32_t(std::trunc(double(pin->tip_x) + double(pin->top_x - std::int64_t(pin->tip_x)) *
                                                                        double(d) / double(t)));
            };
            tf_axis_point_at_x(&entry, axis, tf_axis_pair(x_at(d1), std::int32_t(d1)));
            tf_axis_point_at_x(&exit, axis, tf_axis_pair(x_at(d2), std::int32_t(d2)));
            tf_pin_hole_add(defs, pin, exit.x, exit.y, entry.x, entry.y, p->id);
        }
        // Stands outside the condition because a spacing plate still moves the next plate deeper.
        depth += p->thick;
    }
    return 1;
}

// Spans the first and the last hole in the list, so the holes must be in stack order, as
// tf_pin_plate_holes adds them. A pin without holes gets a box of zeros.
int tf_pin_calc_bbox(AppState*, ProbePin* pin)
{
    if (!pin)
        return 0;
    auto* first = static_cast<PinHole*>(pin->holes ? pin->holes->first : nullptr);
    auto* last = static_cast<PinHole*>(pin->holes ? pin->holes->last : nullptr);
    if (!first) {
        const std::int32_t zero[4] = {0, 0, 0, 0};
        tf_pin_set_bbox(pin, zero);
        return 1;
    }
    // Corners come as low x, high y, high x, low y: a hole of diameter 200 at (1000,1000) gives
    // 900, 1100, 1100, 900.
    auto square = [](const PinHole* h, std::int64_t* b) {
        const std::int64_t r = h->diameter / 2;
        b[0] = h->x - r;
        b[1] = h->y + r;
        b[2] = h->x + r;
        b[3] = h->y - r;
    };
    std::int64_t a[4], c[4];
    square(first, a);
    square(last, c);
    const std::int32_t box[4] = {std::int32_t(std::min(a[0], c[0])), std::int32_t(std::max(a[1], c[1])),
                                 std::int32_t(std::max(a[2], c[2])), std::int32_t(std::min(a[3], c[3]))};
    tf_pin_set_bbox(pin, box);
    return 1;
}

void tf_pin_refit_holes(AppState* app, ListHead* list, ProbePin* pin)
{
    // the holes stay as they were when no fixture holds the list
    ListHead* defs = nullptr;
    ListHead* plates = nullptr;
    tf_pin_list_context(app, list, &defs, &plates);
    if (plates)
        tf_pin_plate_holes(defs, plates, pin);
    // Runs in either case, so the box agrees with whatever holes the pin has now.
    tf_pin_calc_bbox(app, pin);
}

void tf_pin_set_bbox(ProbePin* pin, const std::int32_t box[4])
{
    if (pin)
        std::memcpy(pin->bbox, box, sizeof pin->bbox);
}

// Returns 0 and leaves out alone for a pin without holes, so the zeros stored for it are not taken
// for a box at the origin.
int tf_pin_box(Box* out, const ProbePin* pin)
{
    if (!out || !pin || !pin->holes || !pin->holes->first)
        return 0;
    *out = Box{pin->bbox[0], pin->bbox[1], pin->bbox[2], pin->bbox[3]};
    return 1;
}

int tf_pin_location(ProbePin* pin, std::int32_t* xy)
{
    if (!pin || !xy)
        return 0;
    xy[0] = pin->tip_x;
    xy[1] = pin->tip_y;
    return 1;
}

// ---- section -------------------------------------------------------------------------------

int tf_pins_write(ListHead* list, std::FILE* stream, const char* keyword)
{
    // An empty list writes no section at all and counts as success. Any failed write ends the
    // section at once with 1.
    ProbePin* p = pn_first(list);
    if (!p)
        return 0;
    if (tf_line(stream, keyword))
        return 1;
    for (; p; p = p->next) {
        if (tf_line(stream, "TFPIN") || tf_keys_write(kPnKeys, kPnKeyCount, p, stream))
            return 1;
        auto* h = static_cast<PinHole*>(p->holes ? p->holes->first : nullptr);
        // The hole list is nested inside the pin and left out when empty.
        if (h) {
            if (tf_line(stream, "TFPINHLS"))
                return 1;
            for (; h; h = h->next)
                if (tf_line(stream, "TFPINHL") || tf_keys_write(kPhKeys, kPhKeyCount, h, stream) ||
                    tf_line(stream, "END_TFPINHL"))
                    return 1;
            if (tf_line(stream, "END_TFPINHLS"))
                return 1;
        }
        if (tf_line(stream, "END_TFPIN"))
            return 1;
    }
    return tf_line(stream, "END_TFPINS");
}

// Appends to whatever the list already holds; unlike tf_pindefs_read it does not clear first.
// Returns 1 at the end word, 0 when the stream ends before it.
int tf_pins_read(AppState* app, ListHead* list, std::FILE* stream)
{
    char word[128];
    while (dsn_read_word(stream, word, sizeof word)) {
        if (tf_word_is(word, "END_TFPINS"))
            return 1;
        if (!tf_word_is(word, "TFPIN"))
            continue;
        ProbePin* pin = tf_pin_new();
        // The callback picks up the nested hole list, which the key table has no entry for. The
        // holes are taken as written and not recalculated from the plates.
        tf_keys_read(stream, "END_TFPIN", kPnKeys, kPnKeyCount, pin, [&](const char* w) {
            if (!tf_word_is(w, "TFPINHLS"))
                return;
            char w2[128];
            // Ends at the closing word or at the end of the stream, so a cut-off section can't
            // loop forever.
            while (dsn_read_word(stream, w2, sizeof w2) && !tf_word_is(w2, "END_TFPINHLS")) {
                if (!tf_word_is(w2, "TFPINHL"))
                    continue;
                PinHole* h = tf_pinhole_new();
                tf_keys_read(stream, "END_TFPINHL", kPhKeys, kPhKeyCount, h, [](const char*) {});
                tf_pinhole_append(pin->holes, h);
            }
        });
        if (list)
            tf_pin_append(app, list, pin);
        else
            tf_pin_free(pin);
    }
    return 0;
}

// Filter 3 accepts side 1 or 2. Another filter value, or a side outside those two, matches
// nothing.
int tf_side_matches(int side, int filter)
{
    switch (filter) {
    case 1:
        return side == 1;
    case 2:
        return side == 2;
    case 3:
        return side == 1 || side == 2;
    default:
        return 0;
    }
}

int mc_bn_pins_init(AppState* app, ListHead* list)
{
    tf_pins_clear(app, list);
    return 1;
}

// Recalculates holes and boxes for one pin list of one fixture, needed once its plates have
// changed. Tip and top locations stay as they are. Returns 0 when that side has no fixture.
int mc_bn_pins_rebuild(AppState* app, int side, int stiffeners)
{
    Fixture* f = tf_fixture_by_side(app, side);
    if (!f)
        return 0;
    FixtureRule* rule = tf_rule_of(app);
    ListHead* list = stiffeners ? &f->stiffeners : &f->probes;
    ListHead* defs = stiffeners ? tf_rule_stiffener_defs(rule) : tf_rule_probe_defs(rule);
    for (ProbePin* p = pn_first(list); p; p = p->next) {
        tf_pin_plate_holes(defs, &f->plates, p);
        tf_pin_calc_bbox(app, p);
    }
    return 1;
}
