// Staggering: on rows of fine-pitch pads the probing locations of the test
// points move alternately towards one end and the other of their pads, so
// that neighbouring probes stand farther apart. Only one-sided points on
// rectangular or oblong pads take part.
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "frame/frame.h"
#include "model/model.h"
#include "testfix/testfix.h"

namespace {

// flipped by every reverse command; lives for the program run
int g_tp_stagger_reversed = 0;

constexpr int kStgRectangle = 3;
constexpr int kStgOblong = 9;

bool stg_candidate(AppState* app, const TestPoint* tp)
{
    if (!tp || (tp->side != 1 && tp->side != 2) || !app->apertures || tp->aperture < 0)
        return false;
    return apt_table_entry_is_type(app->apertures, tp->aperture, kStgRectangle) ||
           apt_table_entry_is_type(app->apertures, tp->aperture, kStgOblong);
}

// the pad of the point: its object location grown by its aperture
Box stg_pad_box(AppState* app, const TestPoint* tp)
{
    Box b{tp->obj_x, tp->obj_y, tp->obj_x, tp->obj_y};
    geo_box_grow_by_dcode(app, tp->aperture, &b);
    return b;
}

bool stg_wide(const Box& b) { return std::int64_t(b.maxx) - b.minx > std::int64_t(b.maxy) - b.miny; }

// every candidate of every net, in net order and list order
std::vector<TestPoint*> stg_collect(AppState* app)
{
    std::vector<TestPoint*> work;
    for (NetRec* net = net_first(app); net; net = net_next(net)) {
        ListHead* list = net_test_points(net);
        for (auto* tp = list ? static_cast<TestPoint*>(list->first) : nullptr; tp; tp = tp->next)
            if (stg_candidate(app, tp))
                work.push_back(tp);
    }
    return work;
}

// The row of the first point of the work list (taken out of it), sorted,
// thinned of points already far enough from their neighbours, and the rest
// moved alternately to either end of their pads.
void stg_row_step(AppState* app, std::vector<TestPoint*>& work, std::int32_t threshold)
{
    if (work.empty())
        return;
    const Box b0 = stg_pad_box(app, work.front());
    const bool wide = stg_wide(b0);
    std::vector<TestPoint*> row{work.front()}, rest;
    for (std::size_t i = 1; i < work.size(); ++i) {
        const Box b = stg_pad_box(app, work[i]);
        const bool same = wide ? b.minx == b0.minx && b.maxx == b0.maxx : b.maxy == b0.maxy && b.miny == b0.miny;
        (same ? row : rest).push_back(work[i]);
    }
    work.swap(rest);
    if (row.size() < 2)
        return;
    // by x along a row, by y along a column of wide pads; equal values keep their order
    auto key = [wide](const TestPoint* tp) { return wide ? tp->obj_y : tp->obj_x; };
    for (std::size_t i = 0; i + 1 < row.size(); ++i) {
        std::size_t least = i;
        for (std::size_t j = i + 1; j < row.size(); ++j)
            if (key(row[j]) < key(row[least]))
                least = j;
        TestPoint* taken = row[least];
        row.erase(row.begin() + std::ptrdiff_t(least));
        row.insert(row.begin() + std::ptrdiff_t(i), taken);
    }
    // judged against the row as it stands, then taken out together
    std::vector<bool> far(row.size(), false);
    auto apart = [](const TestPoint* a, const TestPoint* b) {
        return geo_distance(a->obj_x, a->obj_y, b->obj_x, b->obj_y);
    };
    for (std::size_t i = 0; i < row.size(); ++i)
        far[i] = (i == 0 || apart(row[i], row[i - 1]) > threshold) &&
                 (i + 1 == row.size() || apart(row[i], row[i + 1]) > threshold);
    std::vector<TestPoint*> near;
    for (std::size_t i = 0; i < row.size(); ++i)
        if (!far[i])
            near.push_back(row[i]);
    if (near.size() < 2)
        return;
    const Box b = stg_pad_box(app, near.front());
    const bool across_x = stg_wide(b);
    const std::int32_t d = across_x ? std::int32_t((std::int64_t(b.maxx) - b.minx) / 3)
                                    : std::int32_t((std::int64_t(b.maxy) - b.miny) / 3);
    for (std::size_t i = 0; i < near.size(); ++i) {
        const int sign = (i % 2 == 0 ? 1 : -1) * (g_tp_stagger_reversed ? -1 : 1);
        TestPoint* tp = near[i];
        tp->x = across_x ? tp->obj_x + sign * d : tp->obj_x;
        tp->y = across_x ? tp->obj_y : tp->obj_y + sign * d;
    }
}

}  // namespace

int tp_stagger_all(AppState* app)
{
    if (!app)
        return 0;
    const std::int32_t threshold = tf_rule_threshold(tf_rule_of(app));
    std::vector<TestPoint*> work = stg_collect(app);
    while (!work.empty())
        stg_row_step(app, work, threshold);
    return 1;
}

int tp_stagger_reverse(AppState* app, ItemRef* picked)
{
    g_tp_stagger_reversed = !g_tp_stagger_reversed;
    auto* tp = picked && picked->kind == 37 ? static_cast<TestPoint*>(picked->w1) : nullptr;
    if (!app || !stg_candidate(app, tp))
        return 0;
    std::vector<TestPoint*> work = stg_collect(app);
    for (std::size_t i = 0; i < work.size(); ++i)
        if (work[i] == tp) {
            work.erase(work.begin() + std::ptrdiff_t(i));
            work.insert(work.begin(), tp);
            break;
        }
    stg_row_step(app, work, tf_rule_threshold(tf_rule_of(app)));
    ui_redraw_view(app);
    return 1;
}

int tp_stagger_reversed() { return g_tp_stagger_reversed; }

int mc_testpt_stagger(AppState* app) { return tp_stagger_all(app); }
