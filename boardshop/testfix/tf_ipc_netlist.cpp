// IPC-D-356 and IPC-D-356A netlists: the member records of vias, pins and
// pads, the records of objects on no net, and the two exports: the
// test-point netlist (formats 8, 10) and the netlist of every net member
// under the netlist export's filters (formats 2, 9). A failed export (a
// write error, a value too wide for its columns) is reported once at its end.
#include <cstdio>
#include <cstring>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "testfix/testfix.h"
#include "tools/tools.h"

namespace {

// Layer type on which a padstack connects through its flash not being isolated, instead of by
// touching drawn items.
constexpr int kNlwNegPlane = 2;
constexpr int kNlwDcodeFlags = 10000;  // aperture-table indexes the D-code filter holds

// side codes of the access field
enum : int { kNlwThrough = 0, kNlwBottom = 1, kNlwTop = 2, kNlwNone = 3 };

// The one test for a usable aperture: null for a negative or invalid index and for shape types 0
// and 29. Callers treat null as "no flash here" and fall back to the bare point or to default
// fields.
Aperture* nlw_aperture(AppState* app, int index)
{
    ApertureTable* table = app->apertures;
    Aperture* a = table && index >= 0 && apt_table_valid_index(table, index) ? apt_table_get(table, index) : nullptr;
    const int type = a ? apt_shape_type(a) : 0;
    return type == 0 || type == 29 ? nullptr : a;
}

// The drawn items of a net on one layer that a flash (or, without an
// aperture, the point itself) touches.
int nlw_touching_items(AppState* app, ListHead* items, LayerRec* layer, std::int32_t x, std::int32_t y, int dcode)
{
    Aperture* a = nlw_aperture(app, dcode);
    int count = 0;
    for (Item* it = items ? itm_first(items) : nullptr; it; it = it->next) {
        if (it->layer != layer)
            continue;
        ItemRef ref{};
        ref.kind = 1;
        ref.w2 = it;
        ShapeRec shape{};
        // An item that yields no shape cannot be measured and is not counted.
        if (!chk_item_to_shapes(app, &ref, &shape))
            continue;
        const std::int32_t d = a ? chk_shape_flash_distance(app, &shape, x, y, a, nullptr, nullptr)
                                 : chk_shape_point_distance(app, &shape, x, y, nullptr);
        // Distances are integers, so below 1 means zero or negative: an item at distance 0 counts,
        // one at distance 1 does not.
        count += d < 1 ? 1 : 0;
    }
    return count;
}

// The netlist export's member filters: D-code range, side, exposed only.
struct NlwFilter {
    // One flag per aperture index. It stays empty while all is set, so read it only through
    // nlw_dcode, which tests all first.
    std::vector<std::uint8_t> dcodes;
    // 0 takes either side, 1 top, 2 bottom. The access codes above number these the other way
    // round (1 bottom, 2 top), so the two must not be compared directly.
    int side = 0;
    int exposed = 0;
    bool all = true;  // no filter at all (the test-point netlist)
};

// the filters of the netlist export's options (an empty range takes every D-code)
NlwFilter nlw_filter(int exposed, int side, const char* dcodes)
{
    NlwFilter flt;
    flt.all = false;
    flt.exposed = exposed;
    flt.side = side;
    // Every flag starts at 1, so with no range text the indexes 0 to 9999 all pass.
    flt.dcodes.assign(kNlwDcodeFlags, 1);
    if (dcodes && *dcodes)
        edit_range_list_parse(flt.dcodes.data(), kNlwDcodeFlags, dcodes, 1);
    return flt;
}

bool nlw_dcode(const NlwFilter& flt, int index)
{
    // The bounds are tested before the lookup, so -1 for "no D-code" and indexes from 10000 up are
    // refused by an active filter.
    return flt.all || (index >= 0 && index < kNlwDcodeFlags && flt.dcodes[std::size_t(index)]);
}

bool nlw_stack_dcodes(AppState* app, const NlwFilter& flt, Padstack* ps)
{
    if (!ps || flt.all)
        return true;
    // One selected D-code on any layer is enough: a stack with 12 on top and 40 on an inner layer
    // passes a filter of 40. A stack with no D-code on any layer also passes, since there is
    // nothing to filter by.
    bool any = false;
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        const int d = pst_dcode_of_layer(ps, l);
        if (d < 0)
            continue;
        any = true;
        if (nlw_dcode(flt, d))
            return true;
    }
    return !any;
}

// vias and pins: side 0 takes all but buried ones, 1 and 2 through and their own side
bool nlw_side_takes(const NlwFilter& flt, int side)
{
    // Tested before the side option, so that even side 0 leaves buried padstacks out.
    if (side == kNlwNone)
        return false;
    return flt.side == 0 || side == kNlwThrough || (flt.side == 1 && side == kNlwTop) ||
           (flt.side == 2 && side == kNlwBottom);
}

// Gives -1 for a pad without a layer or on any layer other than type 0 or 3; nlw_pad_side_takes
// then refuses it even for side 0.
int nlw_pad_side_code(const PadNode* pad)
{
    if (!pad->layer)
        return -1;
    return pad->layer->type == 0 ? kNlwTop : pad->layer->type == 3 ? kNlwBottom : -1;
}

// A pad lies on one layer, so unlike nlw_side_takes there is no through case that satisfies both
// sides.
bool nlw_pad_side_takes(const NlwFilter& flt, int side)
{
    if (side < 0)
        return false;
    return flt.side == 0 || (flt.side == 1 && side == kNlwTop) || (flt.side == 2 && side == kNlwBottom);
}

bool nlw_via_passes(AppState* app, const NlwFilter& flt, Via* v, bool exposure)
{
    // With all set, the side test is skipped and a buried via passes here; ipc_write_via then
    // leaves out its member record.
    if (!nlw_stack_dcodes(app, flt, v->padstack) || (!flt.all && !nlw_side_takes(flt, nl_padstack_side(app, v->padstack))))
        return false;
    return !exposure || !flt.exposed ||
           sel_padstack_exposed(app, v->net ? net_items(v->net) : nullptr, v->padstack, v->x, v->y);
}

bool nlw_pin_passes(AppState* app, const NlwFilter& flt, Component* c, CompPin* pin, bool exposure)
{
    if (flt.all)
        return true;
    // Pin locations are relative to the component, so the exposure tests need the placed point.
    const DbPoint at = cmp_place_point(c, pin_location(pin));
    ListHead* items = pin->net ? net_items(pin->net) : nullptr;
    // Kind 2 pins are judged by their whole padstack, as vias are. The other pins have one D-code
    // and need an outer layer; without one they are refused.
    if (pin_kind(pin) == 2) {
        if (!nlw_stack_dcodes(app, flt, pin->padstack) || !nlw_side_takes(flt, nl_pin_side(app, c, pin)))
            return false;
        return !exposure || !flt.exposed || sel_padstack_exposed(app, items, pin->padstack, at.x, at.y);
    }
    LayerRec* outer = pin_smt_layer(app, c, pin);
    if (!outer || !nlw_dcode(flt, pin->smt_dcode) || !nlw_side_takes(flt, nl_pin_side(app, c, pin)))
        return false;
    return !exposure || !flt.exposed ||
           sel_flash_exposed(app, items, outer, at.x, at.y, pin_dcode_on_layer_placed(app, c, pin, outer));
}

bool nlw_pad_passes(AppState* app, const NlwFilter& flt, PadNode* p, bool exposure)
{
    // Comes before the all shortcut, so removed pads stay out of the test-point netlist too.
    if (p->removed)
        return false;
    if (flt.all)
        return true;
    if (!nlw_dcode(flt, p->dcode) || !nlw_pad_side_takes(flt, nlw_pad_side_code(p)))
        return false;
    return !exposure || !flt.exposed ||
           sel_flash_exposed(app, p->net ? net_items(p->net) : nullptr, p->layer, p->x, p->y, p->dcode);
}

// What every member record of one export shares.
struct NlwExport {
    AppState* app;
    std::FILE* f;
    int format;
    // Copper layer count as text. Its first two characters also serve as the access layer of
    // bottom pads, so it must be filled before any record is written.
    char count[4];
    LayerRec* top;
    LayerRec* bottom;
    // Set up once when the export starts and shared by its member records; tp_mask_index_clear
    // runs after the last of them.
    IpcMaskContext mask;
};

void nlw_put_code(char* rec, const char* code) { std::memcpy(rec + 1, code, 3); }

// size and solder-mask fields of a feature with that D-code at (x, y)
void nlw_put_size_and_mask(AppState* app, int format, const IpcMaskContext* mask, char* rec, int dcode,
                           std::int32_t x, std::int32_t y, int member_side)
{
    // Without a usable aperture the size field is left alone, and the mask code is formed from
    // exposed = 1 and the side as passed in.
    int exposed = 1;
    if (nlw_aperture(app, dcode)) {
        ipc_put_aperture(app, rec, dcode, format);
        // The side goes in by address and may come back changed, and the mask code below uses that
        // value. It is a by-value parameter, so the caller's copy is unaffected.
        exposed = ipc_mask_exposed(app, dcode, x, y, &member_side, mask);
    }
    ipc_put_mask_code(rec, exposed, member_side);
}

DbPoint nlw_flash_point(AppState* app, int dcode, DbPoint at)
{
    DbPoint out = at;
    // Without a usable aperture the given point is returned unchanged.
    if (Aperture* a = nlw_aperture(app, dcode))
        apt_flash_centre(a, &out, at.x, at.y);
    return out;
}

TestPoint* nlw_test_point(NetRec* net, int code_a, int code_b, DbPoint at)
{
    for (auto* tp = static_cast<TestPoint*>(net ? net_test_points(net)->first : nullptr); tp; tp = tp->next) {
        const int code = tp_objcode(tp);
        std::int32_t x = 0, y = 0;
        tp_objloc(tp, &x, &y);
        // Both the object kind and the exact coordinates must match, with no tolerance, so callers
        // have to pass the placed point and not a flash centre. The callers use codes 1 and 2 for
        // pins, 3 for vias and 4 for pads; the first match in the list wins.
        if ((code == code_a || code == code_b) && x == at.x && y == at.y)
            return tp;
    }
    return nullptr;
}

void nlw_report_failure(AppState* app)
{
    if (!ipc_failed())
        return;
    // A running macro gets the text on stderr instead of a message box.
    if (app->command && app->command->macro_running)
        std::fprintf(stderr, "Error: %s\n", ipc_failure());
    else
        ui_message_box(app, ipc_failure(), "Error");
}

int nlw_open_export(NlwExport& e, AppState* app, std::FILE* f, int format)
{
    e.app = app;
    e.f = f;
    e.format = format;
    // Cleared before the first record, so that nlw_close_export judges this export alone and not a
    // failure left by an earlier one.
    ipc_failure_clear();
    ipc_copper_layer_count_text(app, e.count);
    e.top = lyr_first_of_type(app->current_list, 0);
    e.bottom = lyr_first_of_type(app->current_list, 3);
    ipc_mask_context_init(app, &e.mask);
    ipc_write_comments(app, f);
    ipc_write_header(app, format, f);
    ui_progress_close();
    ui_progress("Writing Net Data", 0);
    return 1;
}

int nlw_close_export(NlwExport& e, NetAlias* aliases)
{
    // The aliases end here, so the conductor and adjacency records that use them must be written
    // before this call. The stream is only flushed; closing it is left to the caller.
    ipc_free_aliases(aliases);
    ipc_record_put(e.app, e.f, "999");
    // Buffered output may fail only when it is flushed, so this has to come before the failure is
    // reported and the result taken.
    if (std::fflush(e.f) != 0)
        ipc_fail("Write error, export aborted.");
    tp_mask_index_clear();
    nlw_report_failure(e.app);
    return ipc_failed() ? 0 : 1;
}

// the members of one net: vias, pins, pads; with the test-point flag only
// those carrying a test point, each followed by its "099" records in the A
// forms
void nlw_write_net(NlwExport& e, NetRec* net, const char* alias, const NlwFilter& flt, bool tested_only)
{
    AppState* app = e.app;
    const bool a_form = ipc_a_form(e.format);
    char rec[kIpcRecordSize];
    ListHead* items = net_items(net);
    for (auto* v = static_cast<Via*>(net_vias(net)->first); v; v = v->next) {
        if (!nlw_via_passes(app, flt, v, true))
            continue;
        // Looked up even when not filtering on it, because the same test point also decides about
        // the "099" records below.
        TestPoint* tp = nlw_test_point(net, 3, 3, DbPoint{v->x, v->y});
        if (tested_only && !tp)
            continue;
        ipc_record_init(rec, kIpcVia, alias);
        const int end = net_pst_end_point(app, items, v->padstack, v->x, v->y);
        ipc_write_via(app, v, end, e.count, e.top, e.bottom, rec, e.f, e.format, &e.mask);
        // Must follow the member record: the test-point record is built from a copy of rec and
        // takes its leading columns from it.
        if (a_form && tp)
            ipc_write_testpoint(app, tp, rec, e.f);
    }
    for (void* r = net_pin_ref_first(net); r; r = net_pin_ref_next(r)) {
        Component* c = net_pin_ref_component(r);
        CompPin* pin = net_pin_ref_pin(r);
        if (!c || !pin || !nlw_pin_passes(app, flt, c, pin, true))
            continue;
        const DbPoint at = cmp_place_point(c, pin_location(pin));
        TestPoint* tp = nlw_test_point(net, 1, 2, at);
        if (tested_only && !tp)
            continue;
        // A pin with neither a padstack nor an outer layer has nothing to measure and counts as an
        // end point.
        int end = 1;
        if (pin_kind(pin) == 2) {
            end = net_pst_end_point(app, items, pin->padstack, at.x, at.y);
        } else if (LayerRec* outer = pin_smt_layer(app, c, pin)) {
            end = net_smt_end_point(app, items, outer, at.x, at.y, pin_dcode_on_layer_placed(app, c, pin, outer));
        }
        ipc_record_init(rec, kIpcThrough, alias);
        ipc_write_pin(app, c, pin, end, e.count, e.top, e.bottom, rec, e.f, e.format, &e.mask);
        // ipc_write_pin has already blanked columns 21-80 of rec, but the columns before them,
        // which the test-point record takes over, are still there.
        if (a_form && tp)
            ipc_write_testpoint(app, tp, rec, e.f);
    }
    for (auto* p = static_cast<PadNode*>(net_pads(net)->first); p; p = p->next) {
        if (!nlw_pad_passes(app, flt, p, true))
            continue;
        TestPoint* tp = nlw_test_point(net, 4, 4, DbPoint{p->x, p->y});
        if (tested_only && !tp)
            continue;
        ipc_record_init(rec, kIpcSurface, alias);
        const int end = net_smt_end_point(app, items, p->layer, p->x, p->y, p->dcode);
        ipc_write_pad(app, p, end, e.count, rec, e.f, e.format, &e.mask);
        if (a_form && tp)
            ipc_write_testpoint(app, tp, rec, e.f);
    }
}

// the net loop under the meter; 0 when cancelled
int nlw_write_nets(NlwExport& e, NetAlias* aliases, const NlwFilter& flt, bool tested_only)
{
    const int count = dsn_net_count(e.app);
    int i = 0, done = 1;
    for (NetAlias* a = aliases; a; a = a->next, ++i) {
        // a report of 0 per cent would open a new meter after a cancel: poll instead
        const int percent = count ? int(100LL * i / count) : 0;
        // With 250 nets the first three (i = 0 to 2) come to 0 per cent and only poll; i = 3 gives
        // 1 per cent and moves the meter. The index also advances for nets skipped below, so the
        // percentage follows the whole list.
        if (!(percent > 0 ? ui_progress(nullptr, percent) : ui_progress_poll())) {
            done = 0;
            break;
        }
        if (tested_only && tp_count(a->net) == 0)
            continue;
        nlw_write_net(e, a->net, a->name, flt, tested_only);
    }
    ui_progress_close();
    return done;
}

}  // namespace

// ---- end points and sides ------------------------------------------------------------------

int net_smt_end_point(AppState* app, ListHead* items, LayerRec* layer, std::int32_t x, std::int32_t y, int dcode)
{
    // With no item or one touching, the feature ends a conductor and the result is 1; from two on
    // it is a midpoint and the result is 0.
    return nlw_touching_items(app, items, layer, x, y, dcode) < 2 ? 1 : 0;
}

int net_pst_end_point(AppState* app, ListHead* items, Padstack* padstack, std::int32_t x, std::int32_t y)
{
    if (!padstack)
        return 1;
    int count = 0;
    bool plane = false;
    // The isolation test on negative planes takes the drill size along with the flash, and one
    // size serves all layers of the stack.
    const std::int32_t drill = cad_padstack_drill_size(app, padstack);
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        const int d = pst_dcode_of_layer(padstack, l);
        if (!nlw_aperture(app, d))
            continue;
        // However many negative planes connect, they count as one connection together, while drawn
        // items add up over all the other layers.
        if (l->type == kNlwNegPlane)
            plane = plane || !chk_flash_isolates(app, d, drill);
        else
            count += nlw_touching_items(app, items, l, x, y, d);
    }
    // One track plus a plane connection makes 2, a midpoint (0). Two connected planes without any
    // track make 1, an end point (1).
    return count + (plane ? 1 : 0) < 2 ? 1 : 0;
}

// Access from outside is where the drill comes out: the padstack's span
// (through, or its blind or buried set) on the first Top and Bottom layers.
// Not the MCM rule of the connectivity checks: a via flashed on Top alone
// is reached from the top, whichever layers its insulator openings join.
int nl_padstack_side(AppState* app, Padstack* padstack)
{
    if (!padstack)
        return kNlwThrough;
    LayerRec* top = lyr_first_of_type(app->current_list, 0);
    LayerRec* bottom = lyr_first_of_type(app->current_list, 3);
    const bool t = pst_drill_reaches_layer(app, padstack, top) != 0;
    const bool b = pst_drill_reaches_layer(app, padstack, bottom) != 0;
    return t && b ? kNlwThrough : t ? kNlwTop : b ? kNlwBottom : kNlwNone;
}

int nl_pin_side(AppState* app, Component* component, CompPin* pin)
{
    // Pins of other kinds hold their side directly: 0 is top, anything else bottom.
    const int side = pin_kind(pin) == 2 ? nl_padstack_side(app, pin->padstack) : pin->side == 0 ? kNlwTop : kNlwBottom;
    if (!cmp_mirror(component))
        return side;
    // Mirroring swaps top and bottom only: a surface pin with side 0 on a mirrored component is
    // reached from the bottom. Through and buried stay as they are.
    return side == kNlwTop ? kNlwBottom : side == kNlwBottom ? kNlwTop : side;
}

// Test-point side numbers: 1 top, 2 bottom, 4 neither, with 3 for through in the pin and via
// versions. They differ from the access codes, where 1 is bottom, 2 is top and 3 is no access.
int tp_layer_side(const LayerRec* layer)
{
    if (!layer)
        return 4;
    return layer->type == 0 ? 1 : layer->type == 3 ? 2 : 4;
}

int tp_pad_side(const PadNode* pad) { return pad ? tp_layer_side(pad->layer) : 4; }

int tp_pin_side(AppState* app, Component* component, CompPin* pin)
{
    // Every padstack pin counts as through here, whatever its span; nl_pin_side is the one that
    // looks at the span.
    if (pin_kind(pin) == 2)
        return 3;
    LayerRec* outer = pin_smt_layer(app, component, pin);
    return outer ? tp_layer_side(outer) : 4;
}

int tp_via_side(AppState* app, Via* via)
{
    Padstack* ps = via ? via->padstack : nullptr;
    LayerSet* set = ps && ps->layer_set != -1 ? lyr_set_find(dsn_layer_sets(app), ps->layer_set) : nullptr;
    if (!set)
        return 3;
    const bool t = pst_reaches_top(app, ps) != 0, b = pst_reaches_bottom(app, ps) != 0;
    // Only a via with a known layer set gets this far: reaching both outer layers gives 3, one of
    // them 1 or 2, and a buried one 4.
    return t && b ? 3 : t ? 1 : b ? 2 : 4;
}

// A padstack without a span (also one whose set number names no set) is a
// through padstack, whether or not the design has that outer layer.
static bool nlw_has_span(AppState* app, Padstack* padstack)
{
    return padstack && padstack->layer_set >= 0 && lyr_set_find(dsn_layer_sets(app), padstack->layer_set);
}

int pst_reaches_top(AppState* app, Padstack* padstack)
{
    LayerRec* top = lyr_first_of_type(app->current_list, 0);
    return !nlw_has_span(app, padstack) || pst_drill_reaches_layer(app, padstack, top) ? 1 : 0;
}

int pst_reaches_bottom(AppState* app, Padstack* padstack)
{
    LayerRec* bottom = lyr_first_of_type(app->current_list, 3);
    return !nlw_has_span(app, padstack) || pst_drill_reaches_layer(app, padstack, bottom) ? 1 : 0;
}

// ---- member records ------------------------------------------------------------------------

int ipc_write_via(AppState* app, Via* via, int end_point, const char* count, LayerRec* top, LayerRec* bottom,
                  char* rec, std::FILE* f, int format, const IpcMaskContext* mask)
{
    Padstack* ps = via->padstack;
    const int side = nl_padstack_side(app, ps);
    // A buried via cannot be reached from outside: no record is written, and 1 says that this is
    // no failure.
    if (side == kNlwNone)
        return 1;
    ipc_put_access(rec, side, count);
    // A nonzero result from the drill field changes the record code to "367".
    if (ipc_put_drill(app, via->x, via->y, ps, rec))
        nlw_put_code(rec, "367");
    ipc_put_midpoint(rec, end_point);
    int dcode = -1;
    if (ps && (side == kNlwThrough || side == kNlwTop))
        dcode = pst_dcode_of_layer(ps, top);
    // A through via takes its size from the top pad and falls back to the bottom one when top has
    // no D-code. A via open on one side uses that side only, and -1 means no size at all.
    if (ps && (side == kNlwBottom || (side == kNlwThrough && dcode < 0)))
        dcode = pst_dcode_of_layer(ps, bottom);
    ipc_put_location(app, rec, via->x, via->y, format);
    nlw_put_size_and_mask(app, format, mask, rec, dcode, via->x, via->y, tp_via_side(app, via));
    int ok;
    // These tests count a padstack without a span as reaching both sides, so such a via keeps its
    // ordinary record even in a design that lacks an outer layer.
    if (!pst_reaches_top(app, ps) || !pst_reaches_bottom(app, ps))
        ok = ipc_write_blind_buried_via(app, f, via, rec);
    else
        ok = ipc_record_put(app, f, rec + 1);
    // Undoes a possible "367", so that the caller gets the buffer back with the plain code.
    nlw_put_code(rec, "317");
    return ok;
}

int ipc_write_pin(AppState* app, Component* component, CompPin* pin, int end_point, const char* count,
                  LayerRec* top, LayerRec* bottom, char* rec, std::FILE* f, int format, const IpcMaskContext* mask)
{
    const int side = nl_pin_side(app, component, pin);
    if (side == kNlwNone)
        return 1;  // a buried padstack pin has no access from outside
    char text[8];
    str_copy_n(text, cmp_refdes(component) ? cmp_refdes(component) : "", 7);
    // Only the characters are copied, without the terminator, so a short name leaves the rest of
    // its columns as they were. The dash stays at column 27 whatever the name's length.
    std::memcpy(rec + 21, text, std::strlen(text));
    rec[27] = '-';
    str_copy_n(text, pin_name(pin), 5);
    std::memcpy(rec + 28, text, std::strlen(text));
    DbPoint at = cmp_place_point(component, pin_location(pin));
    const bool smt = pin_kind(pin) != 2;
    nlw_put_code(rec, smt ? "327" : "317");
    ipc_put_access(rec, side, count);
    int dcode = -1;
    if (side != kNlwThrough) {
        LayerRec* layer = side == kNlwTop ? top : bottom;
        // A pin reached from one side takes the D-code of that layer only. The through case below
        // adds the drill and uses the top layer's D-code.
        dcode = layer ? pin_dcode_on_layer_placed(app, component, pin, layer) : -1;
    } else {
        if (ipc_put_drill(app, at.x, at.y, pin->padstack, rec))
            nlw_put_code(rec, "367");
        dcode = top ? pin_dcode_on_layer_placed(app, component, pin, top) : -1;
    }
    ipc_put_midpoint(rec, end_point);
    // Surface pins are reported at the centre of their flash, padstack pins at the placed point.
    // This must precede the location and mask fields, which both use the result.
    if (smt)
        at = nlw_flash_point(app, dcode, at);
    ipc_put_location(app, rec, at.x, at.y, format);
    nlw_put_size_and_mask(app, format, mask, rec, dcode, at.x, at.y, tp_pin_side(app, component, pin));
    const int ok = ipc_record_put(app, f, rec + 1);
    // Clears columns 21-80, so that nothing of this pin remains for a later use of the buffer; the
    // columns before them stay.
    std::memset(rec + 21, ' ', 60);
    nlw_put_code(rec, "317");
    return ok;
}

int ipc_write_pad(AppState* app, PadNode* pad, int end_point, const char* count, char* rec, std::FILE* f, int format,
                  const IpcMaskContext* mask)
{
    const int type = pad->layer ? pad->layer->type : -1;
    // Pads without a layer or on a layer other than top or bottom are passed over, and 1 reports
    // no failure.
    if (type != 0 && type != 3)
        return 1;
    rec[39] = 'A';
    // Top is always layer "01"; bottom is the last copper layer, so the layer count stands for it.
    std::memcpy(rec + 40, type == 0 ? "01" : count, 2);
    const DbPoint at = nlw_flash_point(app, pad->dcode, DbPoint{pad->x, pad->y});
    ipc_put_location(app, rec, at.x, at.y, format);
    ipc_put_midpoint(rec, end_point);
    std::memcpy(rec + 21, "VIA", 3);
    nlw_put_size_and_mask(app, format, mask, rec, pad->dcode, at.x, at.y, tp_pad_side(pad));
    const int ok = ipc_record_put(app, f, rec + 1);
    std::memset(rec + 21, ' ', 60);
    return ok;
}

// Objects on no net under the filters, as "N/C" records.
namespace {

int nlw_write_unconnected(NlwExport& e, const NlwFilter& flt)
{
    AppState* app = e.app;
    char rec[kIpcRecordSize];
    for (auto* v = static_cast<Via*>(dsn_via_list(app)->first); v; v = v->next) {
        // Vias that belong to a net are left to the net loop; here the padstack's D-codes alone
        // decide.
        if (v->net || !nlw_stack_dcodes(app, flt, v->padstack))
            continue;
        ipc_record_init(rec, kIpcVia, "N/C");
        ipc_write_via(app, v, 1, e.count, e.top, e.bottom, rec, e.f, e.format, &e.mask);
    }
    for (auto* c = static_cast<Component*>(dsn_component_list(app)->first); c; c = c->next)
        for (auto* pin = c->pins ? static_cast<CompPin*>(c->pins->first) : nullptr; pin; pin = pin->next) {
            // Exposure is switched off because that test looks at the items of the member's net,
            // and these members have none. For the same reason the writers get 1, end point, as a
            // fixed value.
            if (pin->net || !nlw_pin_passes(app, flt, c, pin, false))
                continue;
            ipc_record_init(rec, kIpcThrough, "N/C");
            ipc_write_pin(app, c, pin, 1, e.count, e.top, e.bottom, rec, e.f, e.format, &e.mask);
        }
    for (auto* p = static_cast<PadNode*>(dsn_pad_list(app)->first); p; p = p->next) {
        if (p->net || !nlw_pad_passes(app, flt, p, false))
            continue;
        ipc_record_init(rec, kIpcSurface, "N/C");
        ipc_write_pad(app, p, 1, e.count, rec, e.f, e.format, &e.mask);
    }
    return ipc_failed() ? 0 : 1;
}

}  // namespace

int ipc_write_unconnected(AppState* app, std::FILE* f, int side, const char* dcodes, int format)
{
    // The values are given by position, so a change in the order of the members of NlwExport must
    // be repeated here. The layer count and mask context are filled in next, as the record writers
    // need both.
    NlwExport e{app, f, format, {}, lyr_first_of_type(app->current_list, 0), lyr_first_of_type(app->current_list, 3), {}};
    ipc_copper_layer_count_text(app, e.count);
    ipc_mask_context_init(app, &e.mask);
    const int ok = nlw_write_unconnected(e, nlw_filter(0, side, dcodes));
    tp_mask_index_clear();
    return ok;
}

// ---- the exports -----------------------------------------------------------------------------

int tf_ipc356_write(AppState* app, std::FILE* f, int format)
{
    if (!app || !f)
        return 0;
    NlwExport e{};
    nlw_open_export(e, app, f, format);
    NetAlias* aliases = ipc_build_aliases(app, f);
    // The default filter lets all members through, and the last argument narrows the output to
    // members that carry a test point.
    nlw_write_nets(e, aliases, NlwFilter{}, true);
    // These records need the alias list, so they come after the net loop and before the close that
    // frees it.
    if (format == 10) {
        ipc_write_conductors(f, app, aliases);
        ipc_write_adjacency(app, aliases, f, format);
        ipc_write_board_edge(app, f);
    }
    return nlw_close_export(e, aliases);
}

int ipc356_write_netlist(AppState* app, std::FILE* f, int exposed, int unconnected, int side, const char* dcodes,
                         int format)
{
    if (!app || !f)
        return 0;
    const NlwFilter flt = nlw_filter(exposed, side, dcodes);
    NlwExport e{};
    nlw_open_export(e, app, f, format);
    NetAlias* aliases = ipc_build_aliases(app, f);
    nlw_write_nets(e, aliases, flt, false);
    // Runs after the net loop and with the same filter, except that its exposed option has no
    // effect on these objects.
    if (unconnected)
        nlw_write_unconnected(e, flt);
    ipc_write_unplated_holes(app, f, format);
    // Format 9 adds the same three record groups here that format 10 adds to the test-point
    // netlist.
    if (format == 9) {
        ipc_write_conductors(f, app, aliases);
        ipc_write_adjacency(app, aliases, f, format);
        ipc_write_board_edge(app, f);
    }
    return nlw_close_export(e, aliases);
}

int tf_ipc_net_write(AppState* app, std::FILE* f, int exposed, int zz, int side, const char* dcodes, int layout)
{
    // Only passes on its arguments: zz switches the "N/C" records on and layout is the format
    // number.
    return ipc356_write_netlist(app, f, exposed, zz, side, dcodes, layout);
}
