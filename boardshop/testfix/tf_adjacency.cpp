// Net adjacency of the flying-probe tester: which nets come closer than the
// adjacency distance of a common layer, so that shorts are tested between
// them. The job record holds one entry per net with its sorted list of
// higher-indexed neighbours; net boxes grown by the largest distance keep
// the exact design-rule test to nets that come close.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <unordered_map>
#include <vector>

#include "checks/checks.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "testfix/testfix.h"
#include "tools/tools.h"

// Entries by net, built up to the entry count as lookups ask (entries are
// only ever appended, and each gets its net before the next lookup), and
// the columns by x, with the link that points to each.
struct ProbotJobIndex {
    std::unordered_map<const NetRec*, int> nets;
    int nets_indexed = 0;
    const ProbotNet* nets_of = nullptr;  // the array indexed
    std::map<std::int32_t, ProbotColumn*> columns;
    const ProbotColumn* columns_of = nullptr;  // the first column when indexed
};

namespace {

ProbotJobIndex* adj_index(const ProbotJob* job)
{
    if (!job->index)
        const_cast<ProbotJob*>(job)->index = new ProbotJobIndex();
    return job->index;
}

// One feature of a net on one layer: its reference there and its box.
struct AdjFeature {
    ItemRef* ref;
    LayerRec* layer;
    Box box;
    bool own_layer;  // a pad or drawn item: tested on its layer only
};

void adj_free_points(ProbotColumn* c)
{
    while (c) {
        ProbotColumn* next = c->next;
        for (ProbotPoint* p = c->points; p;) {
            ProbotPoint* n = p->next_in_column;
            std::free(p);
            p = n;
        }
        std::free(c);
        c = next;
    }
}

void adj_free_entries(ProbotJob* job)
{
    for (int i = 0; i < job->net_count; ++i)
        for (ProbotAdj* a = job->nets[i].adjacent; a;) {
            ProbotAdj* n = a->next;
            std::free(a);
            a = n;
        }
    std::free(job->nets);
    job->nets = nullptr;
    job->net_count = 0;
    if (job->index) {
        job->index->nets.clear();
        job->index->nets_indexed = 0;
        job->index->nets_of = nullptr;
    }
}

bool adj_has_test_points(NetRec* net)
{
    ListHead* tps = net_test_points(net);
    return tps && tps->first;
}

// Every feature of the net on the layers where it has a shape, in the order
// pads, drawn items, vias, pins; references go to the scratch list.
void adj_features(AppState* app, NetRec* net, ListHead* scratch, std::vector<AdjFeature>* out)
{
    out->clear();
    auto add = [&](ItemRef* ref, LayerRec* layer, const Box& box, bool own) {
        ref_append_new(scratch, ref);
        out->push_back(AdjFeature{ref, layer, box, own});
    };
    for (auto* p = static_cast<PadNode*>(net_pads(net)->first); p; p = p->next) {
        Box b{};
        if (p->removed || !p->layer || p->dcode < 0 || !sel_flash_box(app, p->x, p->y, p->dcode, &b))
            continue;
        add(ref_make_pad_on_layer(p, p->layer), p->layer, b, true);
    }
    for (Item* it = itm_first(net_items(net)); it; it = it->next) {
        Box b{};
        if (!it->layer || !itm_extents(&b, app, it))
            continue;
        add(ref_make_item_on_layer(net_items(net), it, it->layer), it->layer, b, true);
    }
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        for (auto* v = static_cast<Via*>(net_vias(net)->first); v; v = v->next) {
            const int d = v->padstack ? pst_dcode_of_layer(v->padstack, l) : -1;
            Box b{};
            if (d >= 0 && sel_flash_box(app, v->x, v->y, d, &b))
                add(ref_make_via_on_layer(net_vias(net), v, l), l, b, false);
        }
        for (void* r = net_pin_ref_first(net); r; r = net_pin_ref_next(r)) {
            Component* c = net_pin_ref_component(r);
            CompPin* pin = net_pin_ref_pin(r);
            if (!c || !pin)
                continue;
            const int d = pin_dcode_on_layer_placed(app, c, pin, l);
            const DbPoint at = cmp_place_point(c, pin_location(pin));
            Box b{};
            if (d >= 0 && sel_flash_box(app, at.x, at.y, d, &b))
                add(ref_make_comp_pin_on_layer(c, pin, l), l, b, false);
        }
    }
}

std::uint32_t adj_check_kind(const ItemRef* a, const ItemRef* b)
{
    const bool line_a = a->kind == 1, line_b = b->kind == 1;
    return line_a && line_b ? DRCF_TRKTRK : !line_a && !line_b ? DRCF_PADPAD : DRCF_TRKPAD;
}

void adj_insert(ProbotNet* entry, int index, NetRec* net)
{
    ProbotAdj** at = &entry->adjacent;
    while (*at && (*at)->index < index)
        at = &(*at)->next;
    if (*at && (*at)->index == index)
        return;
    auto* a = static_cast<ProbotAdj*>(std::calloc(1, sizeof(ProbotAdj)));
    if (!a)
        std::abort();  // out of memory ends the program, as the memory layer does
    a->index = index;
    a->net = net;
    a->next = *at;
    *at = a;
}

}  // namespace

ProbotJob* fp_job_new()
{
    auto* job = static_cast<ProbotJob*>(std::calloc(1, sizeof(ProbotJob)));
    if (!job)
        std::abort();
    return job;
}

void fp_job_reset(ProbotJob* job)
{
    if (!job)
        return;
    adj_free_points(job->columns);
    adj_free_points(job->columns2);
    job->columns = job->columns2 = nullptr;
    if (job->index) {
        job->index->columns.clear();
        job->index->columns_of = nullptr;
    }
    adj_free_entries(job);
    job->point_count = 0;
    job->align_pins = 0;
    path_current_dir(job->out_dir);
    str_copy_n(job->job_name, "probot", sizeof job->job_name);
}

void fp_job_free(ProbotJob* job)
{
    if (!job)
        return;
    adj_free_points(job->columns);
    adj_free_points(job->columns2);
    adj_free_entries(job);
    delete job->index;
    std::free(job);
}

int fp_job_net_index(NetRec* net, const ProbotJob* job)
{
    if (!net || !job || job->net_count <= 0 || !job->nets)
        return -1;
    ProbotJobIndex* x = adj_index(job);
    if (x->nets_of != job->nets || x->nets_indexed > job->net_count) {
        x->nets.clear();
        x->nets_indexed = 0;
        x->nets_of = job->nets;
    }
    for (; x->nets_indexed < job->net_count; ++x->nets_indexed)
        x->nets.emplace(job->nets[x->nets_indexed].net, x->nets_indexed);  // the first entry stays
    const auto at = x->nets.find(net);
    return at == x->nets.end() ? -1 : at->second;
}

ProbotColumn** fp_job_column_link(ProbotJob* job, std::int32_t x)
{
    ProbotJobIndex* ix = adj_index(job);
    if (ix->columns_of != job->columns) {
        ix->columns.clear();
        for (ProbotColumn* c = job->columns; c; c = c->next)
            ix->columns.emplace(c->x, c);
        ix->columns_of = job->columns;
    }
    // the link of the last column before x, or the list's head
    auto at = ix->columns.lower_bound(x);
    if (at == ix->columns.begin())
        return &job->columns;
    return &std::prev(at)->second->next;
}

void fp_job_column_added(ProbotJob* job, ProbotColumn* column)
{
    ProbotJobIndex* ix = adj_index(job);
    ix->columns.emplace(column->x, column);
    ix->columns_of = job->columns;
}

int fp_net_count(AppState* app, int test_point_nets_only)
{
    int count = 0;
    for (NetRec* n = net_first(app); n; n = net_next(n))
        count += !test_point_nets_only || adj_has_test_points(n) ? 1 : 0;
    return count;
}

int fp_nets_adjacent(AppState* app, NetRec* a, NetRec* b, ListHead* scratch_a, ListHead* scratch_b)
{
    if (!a || !b || a == b || !scratch_a || !scratch_b)
        return 0;
    ref_release_list(scratch_a);
    ref_release_list(scratch_b);
    std::vector<AdjFeature> fa, fb;
    adj_features(app, a, scratch_a, &fa);
    adj_features(app, b, scratch_b, &fb);
    const FpRule* rule = fp_rule_of(app);
    for (const AdjFeature& x : fa) {
        const std::int32_t d = fp_layer_adj_distance(app, rule, x.layer);
        Box grown = x.box;
        geo_box_grow(&grown, d, d);
        for (const AdjFeature& y : fb) {
            if (y.layer != x.layer || !geo_boxes_overlap(&grown, &y.box))
                continue;
            const int n = lyr_number(x.layer);
            if (drc_pair(app, adj_check_kind(x.ref, y.ref), -2, n, n, d, x.ref, y.ref))
                return 1;
        }
    }
    return 0;
}

int fp_adj_compute(AppState* app, ProbotJob* job, int test_point_nets_only)
{
    fp_job_reset(job);
    job->app = app;
    const int count = fp_net_count(app, test_point_nets_only);
    if (count <= 0)
        return 0;
    job->nets = static_cast<ProbotNet*>(std::calloc(std::size_t(count), sizeof(ProbotNet)));
    if (!job->nets)
        std::abort();
    job->net_count = count;
    int k = 0;
    for (NetRec* n = net_first(app); n && k < count; n = net_next(n)) {
        if (test_point_nets_only && !adj_has_test_points(n))
            continue;
        job->nets[k].net = n;
        net_extents(&job->nets[k].box, app, n);
        ++k;
    }
    return fp_adj_pairs(app, job);
}

int fp_adj_pairs(AppState* app, ProbotJob* job)
{
    const int count = job ? job->net_count : 0;
    if (count <= 0)
        return 0;
    ListHead scratch_a{}, scratch_b{};
    ui_progress_close();
    ui_progress("checking adjacent nets", 0);
    const std::int32_t grow = fp_max_adj_distance(app, fp_rule_of(app));
    // The entries by the left edge of their boxes: the boxes that can meet a
    // grown box start at most the widest box's width left of it, and no
    // further right than its right edge.
    std::vector<int> by_left(static_cast<std::size_t>(count));
    std::int64_t widest = INT64_MIN;
    for (int i = 0; i < count; ++i) {
        by_left[std::size_t(i)] = i;
        widest = std::max(widest, std::int64_t(job->nets[i].box.maxx) - job->nets[i].box.minx);
    }
    std::sort(by_left.begin(), by_left.end(),
              [job](int a, int b) { return job->nets[a].box.minx < job->nets[b].box.minx; });
    auto left_of = [job](int e) { return std::int64_t(job->nets[e].box.minx); };
    std::vector<int> near;
    bool cancelled = false;
    for (int i = 0; i < count && !cancelled; ++i) {
        // a report of 0 per cent would open a new meter after a cancel: poll instead
        const int percent = int(100LL * i / count);
        if (!(percent > 0 ? ui_progress(nullptr, percent) : ui_progress_poll())) {
            cancelled = true;
            break;
        }
        Box grown = job->nets[i].box;
        geo_box_grow(&grown, grow, grow);
        // the entries after i whose boxes meet, in entry order, as a walk
        // over all of them would test them
        near.clear();
        const std::int64_t from = std::int64_t(grown.minx) - widest;
        auto it = std::lower_bound(by_left.begin(), by_left.end(), from,
                                   [&](int e, std::int64_t x) { return left_of(e) < x; });
        for (; it != by_left.end() && left_of(*it) <= grown.maxx; ++it)
            if (*it > i && geo_boxes_overlap(&grown, &job->nets[*it].box))
                near.push_back(*it);
        std::sort(near.begin(), near.end());
        for (const int j : near)
            if (fp_nets_adjacent(app, job->nets[i].net, job->nets[j].net, &scratch_a, &scratch_b))
                adj_insert(&job->nets[i], j, job->nets[j].net);
    }
    ref_release_list(&scratch_a);
    ref_release_list(&scratch_b);
    ui_progress_close();
    return cancelled ? 0 : 1;
}
