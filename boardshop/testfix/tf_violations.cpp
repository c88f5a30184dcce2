// The pin violation check of a fixture: every pair of its probe pins is
// tested for shafts too close in space (collision) and holes too close in
// one plate (breakout); each finding becomes an error of the fixture.
#include <algorithm>
#include <cstdio>

#include "frame/frame.h"
#include "model/model.h"
#include "plat/plat.h"
#include "testfix/testfix.h"

namespace {

// Tests each probe pin of a fixture against the pins after it in the list, so a pair is met once.
// Both pair tests reject by bounding box before they measure real distances. A finding is stored
// with both pin ids and the union of the two boxes. The error list is the shared result: it is
// emptied first, filled by the pair loop, then counted for the summary message, and
// tf_fixture_check looks only at whether it holds anything.
ProbePin* vc_first(ListHead* list) { return list ? static_cast<ProbePin*>(list->first) : nullptr; }

// Box a grown by `grow` on every side overlaps or touches box b; computed
// wide so that file values near the limits cannot overflow.
bool vc_boxes_meet(const std::int32_t a[4], std::int64_t grow, const std::int32_t b[4])
{
    // Both boxes are stored as minx, maxy, maxx, miny. The 64-bit grow widens each sum before it
    // is formed.
    const std::int64_t minx = a[0] - grow, maxy = a[1] + grow, maxx = a[2] + grow, miny = a[3] - grow;
    return !(maxx < b[0] || miny > b[1] || maxy < b[3] || minx > b[2]);
}

AxisLine vc_axis(const ProbePin* pin, std::int32_t height)
{
    AxisPoint tip{}, top{};
    tf_axis_point_set(&tip, pin->tip_x, pin->tip_y, 0);
    tf_axis_point_set(&top, pin->top_x, pin->top_y, height);
    return tf_axis_line_make(tip, top);
}

}  // namespace

int tf_pair_collision(ListHead* defs, ProbePin* a, ProbePin* b, std::int64_t total_thick)
{
    ProbeDef* da = a ? tf_pindef_find(defs, a->pindef_id) : nullptr;
    ProbeDef* db = b ? tf_pindef_find(defs, b->pindef_id) : nullptr;
    if (!da || !db)
        return kTfPairNone;
    // The larger air gap of the two definitions governs the pair, in the box test and in the final
    // reach.
    const std::int64_t gap = std::max(da->airgap, db->airgap);
    if (!vc_boxes_meet(a->bbox, gap, b->bbox))
        return kTfPairNone;
    const auto height = std::int32_t(std::clamp<std::int64_t>(total_thick, 0, INT32_MAX));
    const double d = tf_axis_distance(vc_axis(a, height), vc_axis(b, height));
    const std::int64_t reach = std::int64_t(da->shaftdia / 2) + db->shaftdia / 2 + gap;
    // Shafts that exactly reach each other pass: diameters 40 and 60 with a gap of 10 reach 20 +
    // 30 + 10 = 60, so a distance of 60 is no collision while 59 is.
    return double(reach) > d ? kTfPairCollision : kTfPairNone;
}

int tf_pair_breakout(ProbePin* a, ProbePin* b, ListHead* plates)
{
    if (!a || !b || !vc_boxes_meet(a->bbox, tf_plates_max_breakout(plates), b->bbox))
        return kTfPairNone;
    auto* ha = static_cast<PinHole*>(a->holes ? a->holes->first : nullptr);
    auto* hb = static_cast<PinHole*>(b->holes ? b->holes->first : nullptr);
    // Holes are paired by their position in the two lists, and the walk ends with the shorter one;
    // a pair on different plates is skipped.
    for (; ha && hb; ha = ha->next, hb = hb->next) {
        if (ha->plate_id != hb->plate_id)
            continue;
        FixturePlate* plate = tf_plate_find(plates, ha->plate_id);
        if (!plate)
            continue;
        const std::int64_t wall = tf_plate_breakout(plate);
        // Radii round up and equality counts as breakout: diameters 25 and 30 give 13 and 15, so
        // with a wall of 5 a distance of 33 is reported.
        const std::int64_t ra = (std::int64_t(ha->diameter) + 1) / 2, rb = (std::int64_t(hb->diameter) + 1) / 2;
        if (geo_distance(ha->x, ha->y, hb->x, hb->y) <= ra + rb + wall)
            return kTfPairBreakout;
    }
    return kTfPairNone;
}

int tf_pair_check(ListHead* defs, ProbePin* a, ProbePin* b, ListHead* plates, int mode)
{
    switch (mode) {
    case 0:
        return tf_pair_collision(defs, a, b, tf_plates_total_thick(plates));
    case 1:
        return tf_pair_breakout(a, b, plates);
    case 2: {
        // Collision takes precedence, so a pair yields at most one error even if both tests would
        // report it.
        const int r = tf_pair_collision(defs, a, b, tf_plates_total_thick(plates));
        return r != kTfPairNone ? r : tf_pair_breakout(a, b, plates);
    }
    default:
        return kTfPairNone;
    }
}

int tf_check_violations(AppState* app, Fixture* fixture, int mode)
{
    if (!fixture)
        return 0;
    tf_errors_clear(&fixture->errors);
    const char* title = fixture->side == 1 ? "Top Fixture" : "Bottom Fixture";
    char meter[64];
    std::snprintf(meter, sizeof meter, "Check pin violations - %s", title);
    ui_progress_close();
    ui_progress(meter, 0);
    ListHead* defs = tf_rule_probe_defs(tf_rule_of(app));
    const int n = tf_pin_count(&fixture->probes);
    int finished = 1, i = 0;
    for (ProbePin* a = vc_first(&fixture->probes); a; a = a->next, ++i) {
        // The loop body runs only when the list has a pin, which keeps n from being zero here.
        // Among 150 pins the second gives 100 / 150 = 0 and only polls; the third gives 1 and sets
        // the meter.
        const int percent = int(std::int64_t(i) * 100 / n);
        if (!(percent > 0 ? ui_progress(nullptr, percent) : ui_progress_poll())) {
            finished = 0;
            break;
        }
        for (ProbePin* b = a->next; b; b = b->next) {
            const int r = tf_pair_check(defs, a, b, &fixture->plates, mode);
            if (r == kTfPairNone)
                continue;
            FixtureError* e = tf_error_new();
            e->type = r;
            e->pin1 = a->id;
            e->pin2 = b->id;
            Box box{a->bbox[0], a->bbox[1], a->bbox[2], a->bbox[3]};
            const Box other{b->bbox[0], b->bbox[1], b->bbox[2], b->bbox[3]};
            geo_box_union(&box, &other);
            e->bbox[0] = box.minx;
            e->bbox[1] = box.maxy;
            e->bbox[2] = box.maxx;
            e->bbox[3] = box.miny;
            tf_error_append(&fixture->errors, e);
        }
    }
    ui_progress_close();
    // After a cancel these counts, and the message, cover only the pairs tested so far.
    const int breakouts = tf_errors_count_breakout(&fixture->errors);
    const int collisions = tf_errors_count_collision(&fixture->errors);
    const int total = breakouts + collisions;
    if (total > 0) {
        fixture->view.show_violation = 1;
        char text[128];
        std::snprintf(text, sizeof text, "Total violations:%d  Plate breakout:%d  probe collision:%d", total,
                      breakouts, collisions);
        ui_message_box_style(app, text, title, plat::MB_OK);
    } else {
        ui_message_box_style(app, "No violations found", title, plat::MB_OK);
    }
    return finished;
}

int tf_fixture_check(AppState* app, Fixture* fixture)
{
    if (!fixture)
        return 0;
    tf_check_violations(app, fixture, 2);
    return fixture->errors.first ? 1 : 0;
}
