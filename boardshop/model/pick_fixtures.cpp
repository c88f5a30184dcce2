// Pick rows of the tester data: alignment pins by kind, the grid points of
// the two fixtures, the nets' test points, and the fixtures' probe and
// tooling pins.
#include "checks/checks.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/pick_internal.h"
#include "testfix/testfix.h"

namespace {

// The current editor shows test points of that side (1 top, 2 bottom, 3 through).
bool tp_side_shown(AppState* app, int side)
{
    // The editor number indexes view_options, so its range is tested before the array is touched.
    if (!app || !app->settings || app->current_editor < 0 || app->current_editor >= kEditorCount)
        return false;
    const EditorViewOptions& v = app->settings->view_options[app->current_editor];
    // Sides 1 to 3 map to switches 0 to 2. The range test stands first in the chain, so side 0 or
    // 4 answers false without reading outside the array.
    return side >= 1 && side <= 3 && v.test_points[side - 1] != 0;
}

// Decides whether a whole row is served; the single test points are still tested by their own
// side.
bool any_tp_shown(AppState* app) { return tp_side_shown(app, 1) || tp_side_shown(app, 2) || tp_side_shown(app, 3); }

// A walk over one kind of record: start is the first, step the next; the
// record after the cursor's is offered first on resume.
template <class Walk, class Make>
ItemRef* find_by_walk(SelectionFilter* f, int kind, bool served, Walk walk, Make make)
{
    // Another row's cursor stays as it is, and this row gives nothing until that one is finished.
    if (pick_cursor_foreign(f, kind))
        return nullptr;
    bool passed = !pick_cursor_begin(f, kind);
    // Copied before the walk starts, because a hit overwrites the cursor. On a fresh start both
    // stay null and are not looked at.
    void* owner = passed ? nullptr : pick_cursor_get<void>(f, kPickCurOwner);
    void* record = passed ? nullptr : pick_cursor_get<void>(f, kPickCurRecord);
    // Rows that their view does not show drop the cursor, so switching the view back on starts
    // from the first record and not from an old mark.
    if (!served) {
        pick_cursor_reset(f);
        return nullptr;
    }
    ItemRef* found = nullptr;
    bool hit = walk([&](void* o, void* r) {
        if (!passed) {
            // The marked record itself is answered with false, and from the next one on passed is
            // true. With records P, Q, R and the mark at Q, the call returns R. If the mark is no
            // longer offered, say because the box has moved, the walk runs out and the result is
            // null.
            passed = o == owner && r == record;
            return false;
        }
        f->cursor_kind = kind;
        pick_cursor_set(f, kPickCurOwner, o);
        pick_cursor_set(f, kPickCurRecord, r);
        found = make(o, r);
        // True stops every nested loop of the walk at once; going on would overwrite both the mark
        // and the reference just made.
        return true;
    });
    // Running out of records resets the cursor too, so the null that ends a round is followed by a
    // fresh round.
    if (!hit || !found) {
        pick_cursor_reset(f);
        return nullptr;
    }
    return found;
}

// ---- alignment pins (rows 1-4) ----------------------------------------------------------

template <class Visit>
bool align_pins(AppState* app, int pin_kind, Visit visit)
{
    // Pins of all kinds share one list, so each row filters by kind and keeps list order. A
    // missing list is walked as an empty one.
    ListHead* list = tf_align_pin_list(app);
    for (AlignPin* p = static_cast<AlignPin*>(list ? list->first : nullptr); p; p = tf_align_pin_next(p))
        if (tf_align_pin_kind(p) == pin_kind && visit(p))
            return true;
    return false;
}

ItemRef* find_align_row(AppState* app, const Box& box, SelectionFilter* f, int kind, int pin_kind, bool served)
{
    return find_by_walk(
        f, kind, served,
        [&](auto offer) {
            return align_pins(app, pin_kind, [&](AlignPin* p) {
                // The box test comes before offer, so pins outside the box take no part in the
                // resume. The owner is null, as the pin's address alone identifies it.
                return geo_point_in_box(p->x, p->y, &box) && offer(nullptr, p);
            });
        },
        [](void*, void* r) { return ref_make_align_pin(static_cast<AlignPin*>(r)); });
}

}  // namespace

ItemRef* pick_find_align_pins_2(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                                std::int32_t miny, SelectionFilter* f)
{
    // Kinds 2 and 3 are served while an NC layer is on; kinds 1 and 4 depend on the test point
    // switches instead.
    return find_align_row(app, Box{minx, maxy, maxx, miny}, f, 38, 2, lyr_any_nc_on(app) != 0);
}

ItemRef* pick_find_align_pins_3(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                                std::int32_t miny, SelectionFilter* f)
{
    return find_align_row(app, Box{minx, maxy, maxx, miny}, f, 39, 3, lyr_any_nc_on(app) != 0);
}

ItemRef* pick_find_align_pins_1(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                                std::int32_t miny, SelectionFilter* f)
{
    return find_align_row(app, Box{minx, maxy, maxx, miny}, f, 40, 1, any_tp_shown(app));
}

ItemRef* pick_find_align_pins_4(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                                std::int32_t miny, SelectionFilter* f)
{
    return find_align_row(app, Box{minx, maxy, maxx, miny}, f, 36, 4, any_tp_shown(app));
}

int pick_collect_align_pins_1(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                              std::int32_t miny, int, int mode, SelectionFilter* f, ListHead* list)
{
    // The same display condition as in the find row, so an area cannot collect pins that a click
    // would not find.
    if (!f || !any_tp_shown(app))
        return 0;
    Box area{minx, maxy, maxx, miny};
    int n = 0;
    align_pins(app, 1, [&](AlignPin* p) {
        if (pick_point_decide(p->x, p->y, &area, mode))
            n += pick_put(list, [&] { return ref_make_align_pin(p); });
        // False keeps the walk going, so every matching pin is visited; the result of align_pins
        // is of no use here.
        return false;
    });
    return n;
}

// ---- fixture grid points (rows 5, 6) -----------------------------------------------------

namespace {

ItemRef* find_grid_row(AppState* app, const Box& box, SelectionFilter* f, int kind, int side)
{
    Fixture* fixture = tf_fixture_by_side(app, side);
    ListHead* grids = tf_fixture_grids(fixture);
    // Only the first grid of the fixture is walked. A missing fixture grid leaves this null, and
    // the row then has no candidates.
    auto* grid = static_cast<FixtureGrid*>(grids ? grids->first : nullptr);
    return find_by_walk(
        f, kind, app && app->current_editor == kEditorNails,
        [&](auto offer) {
            for (auto* p = grid && grid->points ? static_cast<GridPoint*>(grid->points->first) : nullptr; p;
                 p = p->next)
                if (geo_point_in_box(p->x, p->y, &box) && offer(fixture, p))
                    return true;
            return false;
        },
        [](void* o, void* r) { return ref_make_fixture_point(r, static_cast<Fixture*>(o)); });
}

}  // namespace

ItemRef* pick_find_fixture_points_1(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                                    std::int32_t miny, SelectionFilter* f)
{
    // The two rows differ in side and in cursor kind, so a round through one fixture's points is
    // kept apart from the other's.
    return find_grid_row(app, Box{minx, maxy, maxx, miny}, f, 42, 1);
}

ItemRef* pick_find_fixture_points_2(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                                    std::int32_t miny, SelectionFilter* f)
{
    return find_grid_row(app, Box{minx, maxy, maxx, miny}, f, 43, 2);
}

// ---- test points (row 7) ---------------------------------------------------------------

namespace {

// Visits net by net, and within a net in list order. Both the find and the collect row go through
// here, so they agree on which points are displayed.
template <class Visit>
bool test_points(AppState* app, Visit visit)
{
    for (NetRec* net = net_first(app); net; net = net_next(net))
        for (auto* tp = static_cast<TestPoint*>(net_test_point_first(net)); tp; tp = tp->next)
            if (tp_side_shown(app, tp->side) && visit(net, tp))
                return true;
    return false;
}

}  // namespace

ItemRef* pick_find_test_points(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                               std::int32_t miny, SelectionFilter* f)
{
    Box box{minx, maxy, maxx, miny};
    // The early test of any side saves walking all nets when no test points are displayed, and
    // makes the row drop its cursor then.
    return find_by_walk(
        f, 37, any_tp_shown(app),
        [&](auto offer) {
            return test_points(app, [&](NetRec* net, TestPoint* tp) {
                // The net is the owner in the mark and comes back to the reference maker as a void
                // pointer, which is why it is cast there.
                return geo_point_in_box(tp->x, tp->y, &box) && offer(net, tp);
            });
        },
        [](void* o, void* r) { return ref_make_test_point(r, static_cast<NetRec*>(o)); });
}

int pick_collect_test_points(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                             std::int32_t miny, int, int mode, SelectionFilter* f, ListHead* list)
{
    if (!f || !any_tp_shown(app))
        return 0;
    Box area{minx, maxy, maxx, miny};
    int n = 0;
    test_points(app, [&](NetRec* net, TestPoint* tp) {
        if (pick_point_decide(tp->x, tp->y, &area, mode))
            n += pick_put(list, [&] { return ref_make_test_point(tp, net); });
        // False carries the walk on through all nets; n holds the count.
        return false;
    });
    return n;
}

// ---- probe and tooling pins (rows 8, 9) -----------------------------------------------------

namespace {

// The pins of the first fixture, then the second, each when its view shows them.
template <class Visit>
bool fixture_pins(AppState* app, bool tooling, Visit visit)
{
    for (int side = 1; side <= 2; ++side) {
        Fixture* fixture = tf_fixture_by_side(app, side);
        // the view's effective stiffener (9) or probe (7) switch
        if (!fixture || !tf_view_word(&fixture->view, tooling ? 9 : 7))
            continue;
        // Both lists are read as ProbePin records, so one walk serves probe and tooling pins; the
        // tooling flag must be the same for the switch, the list and the reference.
        ListHead* pins = tooling ? tf_fixture_stiffeners(fixture) : tf_fixture_probes(fixture);
        for (auto* pin = static_cast<ProbePin*>(pins ? pins->first : nullptr); pin; pin = pin->next)
            if (visit(fixture, pin))
                return true;
    }
    return false;
}

// The stored bbox has the same order as Box, left, top, right, bottom, so it is copied straight
// over.
Box pkf_pin_box(ProbePin* pin) { return Box{pin->bbox[0], pin->bbox[1], pin->bbox[2], pin->bbox[3]}; }

// The cursor walk hands back plain pointers. They were stored as a fixture and one of its pins by
// fixture_pins, so the cast restores their type.
ItemRef* fixture_pin_ref(bool tooling, void* fixture, void* pin)
{
    auto* fx = static_cast<Fixture*>(fixture);
    return tooling ? ref_make_fixture_obj2(pin, fx) : ref_make_fixture_obj(pin, fx);
}

ItemRef* find_fixture_pin_row(AppState* app, const Box& box, SelectionFilter* f, int kind, bool tooling)
{
    return find_by_walk(
        f, kind, true,
        [&](auto offer) {
            return fixture_pins(app, tooling, [&](Fixture* fixture, ProbePin* pin) {
                Box b = pkf_pin_box(pin);
                // Pins have a size, so their box is tested and not their centre as for test
                // points.
                return geo_boxes_overlap(&b, &box) && offer(fixture, pin);
            });
        },
        [tooling](void* o, void* r) { return fixture_pin_ref(tooling, o, r); });
}

int collect_fixture_pin_row(AppState* app, const Box& area, int mode, SelectionFilter* f, ListHead* list,
                            bool tooling)
{
    if (!f)
        return 0;
    int n = 0;
    fixture_pins(app, tooling, [&](Fixture* fixture, ProbePin* pin) {
        Box b = pkf_pin_box(pin);
        // Mode 0 takes the pins that touch the area, any other mode those wholly off it. For a pin
        // that overlaps, mode 0 gives true == true and it is put; mode 1 gives true == false and
        // it is left out.
        if ((geo_boxes_overlap(&b, &area) != 0) == (mode == 0))
            n += pick_put(list, [&] { return fixture_pin_ref(tooling, fixture, pin); });
        return false;
    });
    return n;
}

}  // namespace

ItemRef* pick_find_probe_pins(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                              std::int32_t miny, SelectionFilter* f)
{
    // The last argument picks the pin type and must go with the cursor kind: 41 with false for
    // probes, 44 with true for tooling pins.
    return find_fixture_pin_row(app, Box{minx, maxy, maxx, miny}, f, 41, false);
}

ItemRef* pick_find_tooling_pins(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                                std::int32_t miny, SelectionFilter* f)
{
    return find_fixture_pin_row(app, Box{minx, maxy, maxx, miny}, f, 44, true);
}

int pick_collect_probe_pins(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                            std::int32_t miny, int, int mode, SelectionFilter* f, ListHead* list)
{
    return collect_fixture_pin_row(app, Box{minx, maxy, maxx, miny}, mode, f, list, false);
}

int pick_collect_tooling_pins(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                              std::int32_t miny, int, int mode, SelectionFilter* f, ListHead* list)
{
    return collect_fixture_pin_row(app, Box{minx, maxy, maxx, miny}, mode, f, list, true);
}
