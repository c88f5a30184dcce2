// Test point creation: the selection filter's check of one candidate (pad,
// via or component pin), the working data of a creation run, the drill
// offset, and the runs over one net and over every net of the design.
#include <cstdint>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "plat/msgbox.h"
#include "testfix/testfix.h"

namespace {

// Turns the pads, vias and component pins of a net into test points. Each object is first reduced
// to a common candidate with its location, then given a side, passed through the numbered steps of
// tp_filter_check, optionally moved away from a drill hole, and added to the net's list. The
// parsed D-code lists and mask sizes live in one shared run state, which tp_filter_run_start fills
// and tp_filter_run_end drops; the creation functions do not start it themselves. A run over all
// nets also records what it added, so that a cancel can remove it.
constexpr int kTcTopLayer = 0;
constexpr int kTcBottomLayer = 3;
constexpr int kTcNcLayer = 21;
constexpr int kTcPlatedDrill = 2;
constexpr int kTcUnplatedDrill = 3;
constexpr int kTcDcodeFlags = 10000;  // aperture-table indexes a D-code selection holds

// The working data of a creation run: per type 1..4 the top and the bottom
// D-code selections, and the largest mask flash of each side.
struct TcRun {
    // Set as the last step of a run start. While it is false, tc_dcode_passes ignores the cached
    // flags.
    bool built = false;
    // Indexed by type - 1, then 0 for top and 1 for bottom. A type without a filter entry keeps
    // empty vectors.
    std::vector<std::uint8_t> flags[4][2];
    std::int32_t top_max = 0, bottom_max = 0;
};
TcRun tc_run;

// "%s, %s" of a side's own list and the list of both sides
void tc_parse(std::vector<std::uint8_t>& flags, const char* own, const char* both)
{
    std::string text = std::string(own) + ", " + both;
    // Presetting the whole array on each call means a reused vector carries nothing over from an
    // earlier list.
    flags.assign(kTcDcodeFlags, 1);
    edit_range_list_parse(flags.data(), kTcDcodeFlags, text.c_str(), 1);
}

// whether the type's selection of that side (0 top, 1 bottom) takes the
// aperture; outside a run the rule's texts are read directly
bool tc_dcode_passes(const TestPointDcodeFilter* entry, int which, int aperture)
{
    if (aperture < 0 || aperture >= kTcDcodeFlags)
        return false;
    const int t = entry->type - 1;
    // The cache is a snapshot taken at the run start, so a list edited during the run is not seen
    // until the next one. Without a usable cache the text is parsed again for each aperture
    // tested, which costs a full flag array every time.
    if (tc_run.built && t >= 0 && t < 4 && !tc_run.flags[t][which].empty())
        return tc_run.flags[t][which][std::size_t(aperture)] != 0;
    std::vector<std::uint8_t> flags;
    tc_parse(flags, which == 0 ? entry->top_only : entry->bottom_only, entry->both);
    return flags[std::size_t(aperture)] != 0;
}

Aperture* tc_aperture(AppState* app, int index)
{
    ApertureTable* table = app->apertures;
    return table && index >= 0 && apt_table_valid_index(table, index) ? apt_table_get(table, index) : nullptr;
}

// the candidate's own data, whatever its object type
struct TcCandidate {
    PadNode* pad = nullptr;
    Via* via = nullptr;
    CompPin* pin = nullptr;
    Component* component = nullptr;
    DbPoint at{};
};

bool tc_candidate(void* object, Component* component, int type, TcCandidate* c)
{
    if (!object)
        return false;
    switch (type) {
    case kTpObjPad:
        c->pad = static_cast<PadNode*>(object);
        c->at = DbPoint{c->pad->x, c->pad->y};
        return true;
    case kTpObjVia:
        c->via = static_cast<Via*>(object);
        c->at = DbPoint{c->via->x, c->via->y};
        return true;
    case kTpObjPinRef:
        // A pin reference supplies its own component, so the caller's component argument matters
        // only for a bare pin.
        c->pin = net_pin_ref_pin(object);
        c->component = net_pin_ref_component(object);
        break;
    case kTpObjPin:
        c->pin = static_cast<CompPin*>(object);
        c->component = component;
        break;
    default:
        return false;
    }
    if (!c->pin || !c->component)
        return false;
    // placed as the netlist exports place pins, so their records find the point
    c->at = cmp_place_point(c->component, pin_location(c->pin));
    return true;
}

int tc_entry_type(const TcCandidate& c)
{
    // These numbers select the rule's filter entry: 1 for a pin of kind 2, 2 for other pins, 3 for
    // a via, 4 for a pad. The objcode given to a new test point uses the same numbering and must
    // stay in step.
    if (c.pad)
        return 4;
    if (c.via)
        return 3;
    return pin_kind(c.pin) == 2 ? 1 : 2;
}

int tc_end_point(AppState* app, NetRec* net, const TcCandidate& c)
{
    ListHead* items = net_items(net);
    if (c.pad)
        return net_smt_end_point(app, items, c.pad->layer, c.at.x, c.at.y, c.pad->dcode);
    if (c.via)
        return net_pst_end_point(app, items, c.via->padstack, c.at.x, c.at.y);
    if (pin_kind(c.pin) == 2)
        return net_pst_end_point(app, items, c.pin->padstack, c.at.x, c.at.y);
    LayerRec* outer = pin_smt_layer(app, c.component, c.pin);
    // With no surface layer there is nothing to look up, and the pin counts as an end point. It
    // still cannot become a test point, because tc_side_aperture finds no layer for it either and
    // returns -1.
    if (!outer)
        return 1;
    return net_smt_end_point(app, items, outer, c.at.x, c.at.y,
                             pin_dcode_on_layer_placed(app, c.component, c.pin, outer));
}

// the aperture of a via or pin tested from that side; -1 for none
int tc_side_aperture(AppState* app, const TcCandidate& c, int side)
{
    LayerRec* top = lyr_first_of_type(app->current_list, kTcTopLayer);
    LayerRec* bottom = lyr_first_of_type(app->current_list, kTcBottomLayer);
    if (c.via) {
        // A missing layer or padstack gives -1, the same value as no aperture, so the fallback
        // below needs no separate case.
        auto on = [&](LayerRec* l) { return l && c.via->padstack ? pst_dcode_of_layer(c.via->padstack, l) : -1; };
        if (side == 1)
            return on(top);
        if (side == 2)
            return on(bottom);
        const int t = on(top);
        return t != -1 ? t : on(bottom);
    }
    LayerRec* layer = nullptr;
    // Pins of other kinds have a single surface layer, so the requested side plays no part for
    // them.
    if (pin_kind(c.pin) != 2)
        layer = pin_smt_layer(app, c.component, c.pin);
    else if (side == 1)
        layer = top;
    else if (side == 2)
        layer = bottom;
    else
        layer = top ? top : bottom;
    return layer ? pin_dcode_on_layer_placed(app, c.component, c.pin, layer) : -1;
}

// The points this creation run made, so that a cancel takes back only them.
struct TcMade {
    NetRec* net;
    TestPoint* tp;
};

// the candidate steps of one object
void tc_create_one(AppState* app, FixtureRule* rule, NetRec* net, void* object, Component* component, int type,
                   std::vector<TcMade>* made)
{
    TcCandidate c;
    if (!tc_candidate(object, component, type, &c))
        return;
    int side = 4;
    if (c.pad)
        side = tp_pad_side(c.pad);
    else if (c.via)
        side = tp_via_side(app, c.via);
    else
        side = tp_pin_side(app, c.component, c.pin);
    // Side 4 means that the object cannot be reached from either surface.
    if (side == 4)
        return;
    int aperture = c.pad ? c.pad->dcode : -1;
    int end_point = 0;
    // The check both judges and rewrites its arguments: side 3 may come back as 1 or 2, and for
    // vias and pins the aperture is filled in. Everything below must use the values as they are
    // after this call.
    if (tp_filter_check(app, rule, net, object, component, type, &side, &end_point, &aperture) != 1)
        return;
    if (c.pad)
        aperture = c.pad->dcode;
    ListHead* list = net_test_points(net);
    // A point of the same side or a thru point (3) already there blocks a new one; a point on the
    // opposite side does not. With a bottom point present, a top candidate is still added.
    if (!list || tp_find_same(list, c.at.x, c.at.y, side) || tp_find_same(list, c.at.x, c.at.y, 3))
        return;
    std::int32_t x = c.at.x, y = c.at.y;
    // Only the probing position moves. The object's own location stays in c.at and is stored
    // separately as obj_x and obj_y.
    if (rule->gen_filter.offset)
        tp_offset_from_drill(app, &x, &y, aperture, rule->gen_filter.offset_size);
    TestPoint* tp = tp_new();
    tp->id = tf_next_id(list);
    tp->x = x;
    tp->y = y;
    tp->probed = 0;
    tp->probed_side = 3;
    tp->side = side;
    tp->end_point = end_point;
    tp->aperture = aperture;
    tp->objcode = c.pad ? 4 : c.via ? 3 : pin_kind(c.pin) == 2 ? 1 : 2;
    tp->obj_x = c.at.x;
    tp->obj_y = c.at.y;
    tp->net = net;
    // Asked before tp_add can change the list. A duplicate is kept out of the record, so a cancel
    // will not try to remove it.
    const bool duplicate = list->first && tp_exists_at(list, tp->obj_x, tp->obj_y, side);
    tp_add(app, list, tp);
    if (!duplicate && made)
        made->push_back(TcMade{net, tp});
    if (c.pad || side != 3)
        return;
    // a thru point replaces the one-sided points at its location
    for (int one : {1, 2})
        if (TestPoint* old = tp_find_same(list, c.at.x, c.at.y, one))
            tp_delete(app, list, old);
}

void tc_create_passes(AppState* app, FixtureRule* rule, NetRec* net, std::vector<TcMade>* made)
{
    for (auto* p = static_cast<PadNode*>(net_pads(net) ? net_pads(net)->first : nullptr); p;) {
        // The next pointer is taken first, so the walk does not depend on the pad after it has
        // been processed.
        PadNode* next = p->next;
        if (!p->removed)
            tc_create_one(app, rule, net, p, nullptr, kTpObjPad, made);
        p = next;
    }
    for (auto* v = static_cast<Via*>(net_vias(net) ? net_vias(net)->first : nullptr); v; v = v->next)
        tc_create_one(app, rule, net, v, nullptr, kTpObjVia, made);
    for (void* r = net_pin_ref_first(net); r; r = net_pin_ref_next(r))
        tc_create_one(app, rule, net, r, nullptr, kTpObjPinRef, made);
}

int tc_create_for_net(AppState* app, FixtureRule* rule, NetRec* net, std::vector<TcMade>* made)
{
    if (!app || !rule || !net)
        return 0;
    tc_create_passes(app, rule, net, made);
    TestPointGenFilter& g = rule->gen_filter;
    // A net left with fewer than two points gets a second pass that also accepts objects that are
    // not end points. If the first pass made one point, the second finds it through tp_find_same
    // and adds only others. The switch belongs to the shared rule, so it must be set back to 1, or
    // the following nets would be created without the end point filter.
    if (tp_count(net) < 2 && g.end_points_only && g.test_all_if_few) {
        g.end_points_only = 0;
        tc_create_passes(app, rule, net, made);
        g.end_points_only = 1;
    }
    return 1;
}

bool tc_in_list(ListHead* list, TestPoint* tp)
{
    for (auto* p = static_cast<TestPoint*>(list ? list->first : nullptr); p; p = p->next)
        if (p == tp)
            return true;
    return false;
}

}  // namespace

int tp_filter_check(AppState* app, FixtureRule* rule, NetRec* net, void* object, Component* component,
                    int object_type, int* side, int* end_point, int* aperture)
{
    TcCandidate c;
    // Code 9 covers missing input as well as a missing filter entry. Of the three output pointers
    // only end_point may be null; side must also hold a value on entry, and aperture must do so
    // for a pad.
    if (!app || !rule || !net || !tc_candidate(object, component, object_type, &c))
        return 9;
    // 1. the rule's filters and the type's entry
    if (!rule->dcode_filters.first || !tp_genfilter_present(&rule->gen_filter))
        return 9;
    const TestPointDcodeFilter* entry = tp_dfilter_find(&rule->dcode_filters, tc_entry_type(c));
    if (!entry)
        return 9;
    const TestPointGenFilter& g = rule->gen_filter;
    // 2. single point nets
    if (!g.single_point_nets && net_is_single_point(net))
        return 2;
    // 3. end points
    const int end = tc_end_point(app, net, c);
    // Written before the end point refusal, so a caller that gets code 3 still receives the
    // result.
    if (end_point)
        *end_point = end;
    if (g.end_points_only && !end)
        return 3;
    // 4. side against the type's switches
    switch (*side) {
    case 1:
        if (!entry->top)
            return 4;
        break;
    case 2:
        if (!entry->bottom)
            return 4;
        break;
    case 3:
        // A thru object is narrowed to the one side its type allows: with top on and bottom off, 3
        // becomes 1. This has to come before the aperture step, which picks its layer by side.
        if (entry->top && !entry->bottom)
            *side = 1;
        else if (entry->bottom && !entry->top)
            *side = 2;
        else if (!entry->top && !entry->bottom)
            return 4;
        break;
    default:
        return 4;
    }
    // 5. aperture
    if (!c.pad)
        *aperture = tc_side_aperture(app, c, *side);
    Aperture* a = tc_aperture(app, *aperture);
    if (*aperture == -1 || !a)
        return 8;
    // 6. D-code lists
    const bool top_ok = tc_dcode_passes(entry, 0, *aperture);
    const bool bottom_ok = tc_dcode_passes(entry, 1, *aperture);
    // A thru candidate needs only one of the two lists to accept its aperture, and it stays thru.
    if ((*side == 1 && !top_ok) || (*side == 2 && !bottom_ok) || (*side == 3 && !top_ok && !bottom_ok))
        return 5;
    // 7. min size
    if (apt_size_x(a) < entry->min_size || apt_size_y(a) < entry->min_size)
        return 6;
    // 8. mask
    if (!tp_mask_check_sides(app, g.apply_top_mask, g.apply_bottom_mask, tc_run.top_max, tc_run.bottom_max,
                             *aperture, c.at.x, c.at.y, side))
        return 7;
    return 1;
}

int tp_filter_refusal_message(AppState* app, int code)
{
    static const char* const kText[] = {
        "Filter doesn't allow test point for single point net.",
        "Filter doesn't allow non-end test point.",
        "Either Filter doesn't allow selected object type \nOr it is not accessible from surface layers.",
        "Selected object doesn't pass dcode filter defined for its type.",
        "Selected object is smaller than the min size defined for its type.",
        "Selected object doesn't pass mask layer.",
        "Selected object doesn't have a dcode on top or bottom layer.",
        "Unknown reason.",
    };
    // Refusal codes 2 to 9 map to texts 0 to 7, so the order of the table is fixed by the codes.
    // Code 1, a pass, shows nothing.
    if (code < 2 || code > 9)
        return 0;
    return ui_message_box_style(app, kText[code - 2], "No-Add", plat::MB_OK | plat::MB_TASKMODAL);
}

int tp_filter_run_start(AppState* app, FixtureRule* rule)
{
    // Clears any earlier run first, so flags of a type that no longer has an entry cannot survive
    // into this one.
    tp_filter_run_end();
    if (!app)
        return 0;
    tp_mask_index_build(app);
    tc_run.top_max = tp_mask_max_flash(app, 11);
    tc_run.bottom_max = tp_mask_max_flash(app, 12);
    if (rule) {
        for (int type = 1; type <= 4; ++type) {
            const TestPointDcodeFilter* entry = tp_dfilter_find(&rule->dcode_filters, type);
            if (!entry)
                continue;
            tc_parse(tc_run.flags[type - 1][0], entry->top_only, entry->both);
            tc_parse(tc_run.flags[type - 1][1], entry->bottom_only, entry->both);
        }
    }
    tc_run.built = true;
    return 1;
}

int tp_filter_run_end()
{
    // Emptiness is what tc_dcode_passes tests for, so clearing matters beyond giving the memory
    // back.
    for (auto& type : tc_run.flags)
        for (auto& side : type) {
            side.clear();
            side.shrink_to_fit();
        }
    tc_run.built = false;
    tc_run.top_max = tc_run.bottom_max = 0;
    tp_mask_index_clear();
    return 1;
}

int mc_testpt_startcreatefil(AppState* app, FixtureRule* rule) { return tp_filter_run_start(app, rule); }

int mc_testpt_endcreatefil() { return tp_filter_run_end(); }

// Returns 1 for the most room towards minx, 2 for maxx, 3 for miny and 4 for maxy; on a tie the
// lower number wins. In a box from 0 to 100 both ways, the point (30, 50) has distances 30, 70, 50
// and 50, so the result is 2.
int tp_widest_side(const Box* box, std::int32_t x, std::int32_t y)
{
    const std::int64_t d[4] = {std::int64_t(x) - box->minx, std::int64_t(box->maxx) - x,
                               std::int64_t(y) - box->miny, std::int64_t(box->maxy) - y};
    int best = 0;
    for (int i = 1; i < 4; ++i)
        if (d[i] > d[best])
            best = i;
    return best + 1;
}

void tp_offset_from_drill(AppState* app, std::int32_t* x, std::int32_t* y, int aperture, std::int32_t min_size)
{
    Aperture* a = aperture == -1 ? nullptr : tc_aperture(app, aperture);
    if (!a)
        return;
    const std::int32_t sx = apt_size_x(a), sy = apt_size_y(a);
    // The larger dimension decides, so a long narrow aperture may qualify for the offset by its
    // length alone.
    if ((sx > sy ? sx : sy) < min_size)
        return;
    Box box{*x, *y, *x, *y};
    // The box is built once from the original position and is not moved along with x and y, so
    // every hole is measured against the same outline.
    geo_box_grow_by_dcode(app, aperture, &box);
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        if (l->type != kTcNcLayer || !l->nc_paths)
            continue;
        for (NcPath* p = nc_path_next(l->nc_paths, nullptr); p; p = nc_path_next(l->nc_paths, p)) {
            if (p->kind != kTcPlatedDrill && p->kind != kTcUnplatedDrill)
                continue;
            // Only the first hole of a path that lies in the box, edges included, is used; the
            // break after the switch ends this loop.
            for (NcLoc* hit = nc_path_first_loc(p); hit; hit = nc_loc_next(hit)) {
                const DbPoint h = nc_loc_point(hit);
                if (h.x < box.minx || h.x > box.maxx || h.y < box.miny || h.y > box.maxy)
                    continue;
                const std::int32_t r = nc_path_tool_size(l, p) / 2;
                // The point goes midway between the hole's edge and the box edge on the roomiest
                // side, and the other axis is left alone. With a box from 0 to 100, a hole at (30,
                // 50) and a tool size of 20, r is 10 and x becomes (30 + 10 + 100) / 2 = 70.
                switch (tp_widest_side(&box, h.x, h.y)) {
                case 1:
                    *x = std::int32_t((std::int64_t(h.x) - r + box.minx) / 2);
                    break;
                case 2:
                    *x = std::int32_t((std::int64_t(h.x) + r + box.maxx) / 2);
                    break;
                case 3:
                    *y = std::int32_t((std::int64_t(h.y) - r + box.miny) / 2);
                    break;
                default:
                    *y = std::int32_t((std::int64_t(h.y) + r + box.maxy) / 2);
                    break;
                }
                break;
            }
        }
    }
}

int tp_create_for_net(AppState* app, FixtureRule* rule, NetRec* net)
{
    // Passing no record means that the points made here cannot be taken back by a cancel.
    return tc_create_for_net(app, rule, net, nullptr);
}

int tp_create_all(AppState* app, FixtureRule* rule, ListHead* nets)
{
    if (!app || !rule || !nets)
        return 0;
    int n = 0;
    for (auto* net = static_cast<NetRec*>(nets->first); net; net = net_next(net))
        ++n;
    ui_progress_close();
    ui_progress("Collecting test points", 0);
    std::vector<TcMade> made;
    bool cancelled = false;
    int i = 0;
    for (auto* net = static_cast<NetRec*>(nets->first); net; net = net_next(net), ++i) {
        // Progress is asked before each net, so a cancel takes effect between nets and never
        // halfway through one.
        if (!ui_progress(nullptr, int(std::int64_t(i) * 100 / n))) {
            cancelled = true;
            break;
        }
        tc_create_for_net(app, rule, net, &made);
    }
    ui_progress_close();
    if (!cancelled)
        return 1;
    // Take back what this run made, newest first; points that were there
    // before the run stay.
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
        ListHead* list = net_test_points(it->net);
        // A recorded point may already be gone, since a later thru point deletes one-sided points
        // at its location. The pointer is therefore only compared with the list's members until it
        // is known to be there.
        if (tc_in_list(list, it->tp))
            tp_delete(app, list, it->tp);
    }
    app_mark_modified(app);
    return 0;
}

int mc_testpt_create(AppState* app, FixtureRule* rule, ListHead* nets) { return tp_create_all(app, rule, nets); }
