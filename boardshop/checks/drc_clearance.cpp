// The copper clearance checks of a pass (track to track, track to pad, pad
// to pad) and what the other checks reuse of them: the index of a check's
// candidates, the shape of a flash, drawn item or drill hit, and the pair
// measurement that applies the net rules and reports a violation.
#include "checks/checks.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "aperture/aperture.h"
#include "checks/shape_internal.h"
#include "frame/frame.h"
#include "model/records.h"

// ---- the candidate index -------------------------------------------------------------
// A uniform bucket grid over the check's area with about one cell per
// candidate, so that a query costs the objects near it, not the layer.
struct DrcIndex {
    struct Entry {
        ItemRef* ref;
        Box box;  // grown by the sort's margin
    };
    std::vector<Entry> entries;  // index order: the order the sort took them
    std::vector<std::vector<int>> cells;
    std::vector<int> stamp;  // last query that met the entry
    int query = 0;
    int cols = 1, rows = 1;
    Box area{};
    double cell_w = 1, cell_h = 1;
};

namespace {

int drc_ix_col(const DrcIndex* ix, std::int32_t x)
{
    const double c = (double(x) - ix->area.minx) / ix->cell_w;
    return c < 0 ? 0 : c >= ix->cols ? ix->cols - 1 : int(c);
}

int drc_ix_row(const DrcIndex* ix, std::int32_t y)
{
    const double r = (double(y) - ix->area.miny) / ix->cell_h;
    return r < 0 ? 0 : r >= ix->rows ? ix->rows - 1 : int(r);
}

bool drc_box_meets(const Box& a, const Box& b)
{
    return a.minx <= b.maxx && a.maxx >= b.minx && a.miny <= b.maxy && a.maxy >= b.miny;
}

Box drc_box_grown(const Box& b, std::int32_t by)
{
    auto clamp = [](std::int64_t v) {
        return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN / 2, INT32_MAX / 2));
    };
    return Box{clamp(std::int64_t(b.minx) - by), clamp(std::int64_t(b.maxy) + by), clamp(std::int64_t(b.maxx) + by),
               clamp(std::int64_t(b.miny) - by)};
}

void drc_ix_build(DrcIndex* ix)
{
    const std::size_t n = ix->entries.size();
    Box a = ix->area;
    for (const DrcIndex::Entry& e : ix->entries) {
        a.minx = std::min(a.minx, e.box.minx);
        a.miny = std::min(a.miny, e.box.miny);
        a.maxx = std::max(a.maxx, e.box.maxx);
        a.maxy = std::max(a.maxy, e.box.maxy);
    }
    ix->area = a;
    const double w = std::max(1.0, double(a.maxx) - a.minx), h = std::max(1.0, double(a.maxy) - a.miny);
    const double side = std::sqrt(w * h / double(std::max<std::size_t>(n, 1)));
    ix->cols = int(std::clamp(w / side, 1.0, 2048.0));
    ix->rows = int(std::clamp(h / side, 1.0, 2048.0));
    ix->cell_w = w / ix->cols;
    ix->cell_h = h / ix->rows;
    ix->cells.assign(std::size_t(ix->cols) * ix->rows, {});
    ix->stamp.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const Box& b = ix->entries[i].box;
        for (int r = drc_ix_row(ix, b.miny); r <= drc_ix_row(ix, b.maxy); ++r)
            for (int c = drc_ix_col(ix, b.minx); c <= drc_ix_col(ix, b.maxx); ++c)
                ix->cells[std::size_t(r) * ix->cols + c].push_back(int(i));
    }
}

}  // namespace

DrcIndex* drc_index_new() { return new DrcIndex; }

void drc_index_free(DrcIndex* ix)
{
    if (!ix)
        return;
    for (DrcIndex::Entry& e : ix->entries)
        ref_release(e.ref);
    delete ix;
}

int drc_index_count(const DrcIndex* ix) { return ix ? int(ix->entries.size()) : 0; }
ItemRef* drc_index_ref(const DrcIndex* ix, int i) { return ix->entries[std::size_t(i)].ref; }
const Box* drc_index_box(const DrcIndex* ix, int i) { return &ix->entries[std::size_t(i)].box; }

void drc_index_query(DrcIndex* ix, const Box& box, int after, std::vector<int>* out)
{
    out->clear();
    if (!ix || ix->entries.empty())
        return;
    ++ix->query;
    for (int r = drc_ix_row(ix, box.miny); r <= drc_ix_row(ix, box.maxy); ++r)
        for (int c = drc_ix_col(ix, box.minx); c <= drc_ix_col(ix, box.maxx); ++c)
            for (int i : ix->cells[std::size_t(r) * ix->cols + c]) {
                if (i <= after || ix->stamp[std::size_t(i)] == ix->query)
                    continue;
                ix->stamp[std::size_t(i)] = ix->query;
                if (drc_box_meets(ix->entries[std::size_t(i)].box, box))
                    out->push_back(i);
            }
    std::sort(out->begin(), out->end());
}

// ---- object information --------------------------------------------------------------

int drc_object_shape(AppState* app, ItemRef* ref, ShapeRec* s)
{
    *s = ShapeRec{};
    if (!ref)
        return 0;
    const int ok = chk_item_to_shapes(app, ref, s);
    if (ok && s->kind == kShapeFlash)  // the flash box: the position grown by the aperture
        geo_box_around_point_xy(&s->box, s->point.x, s->point.y, (s->size_x + 1) / 2, (s->size_y + 1) / 2);
    if (ref->kind == 46 && s->kind == kShapeNcVertex && ref_nc_path(ref) && ref_nc_vertex(ref) &&
        (!ok || s->size_x <= 0)) {
        // a tool the table does not hold: the default size, asked once a run
        drc_undefined_drill(app, kDrcDefaultDrill);
        s->size_x = s->size_y = kDrcDefaultDrill;
        s->aperture = chk_temp_round(app, kDrcDefaultDrill);
        geo_box_around_point(&s->box, s->point.x, s->point.y, kDrcDefaultDrill / 2);
        return s->aperture != nullptr;
    }
    return ok;
}

int drc_flash_info(AppState* app, ItemRef* ref, ShapeRec* s)
{
    if (!ref || (ref->kind != 3 && ref->kind != 6 && ref->kind != 7))
        return 0;
    return drc_object_shape(app, ref, s) && s->kind == kShapeFlash;
}

int drc_item_info(AppState* app, ItemRef* ref, ShapeRec* s)
{
    if (!ref || ref->kind != 1)
        return 0;
    drc_object_shape(app, ref, s);
    return s->object != nullptr;
}

int drc_drill_info(AppState* app, ItemRef* ref, ShapeRec* s)
{
    if (!ref || ref->kind != 46)
        return 0;
    if (!drc_object_shape(app, ref, s))
        return 0;
    geo_box_around_point(&s->box, s->point.x, s->point.y, std::max(s->size_x / 2, 1));
    return 1;
}

int drc_nets_differ(NetRec* a, NetRec* b) { return !a || a != b ? 1 : 0; }

int drc_sort(AppState* app, const Box* area, std::int32_t grow, ListHead* list, int cand_kind, DrcIndex* ix)
{
    if (!ix)
        return 0;
    drc_progress_open("Sorting Data");
    ix->area = area ? *area : Box{};
    const long total = list ? list->count : 0;
    long counter = 0;
    while (list && list->first && !drc_cancelled(app)) {
        drc_progress_step(app, &counter, total);
        auto* ref = static_cast<ItemRef*>(list->first);
        ref_list_remove(list, ref);
        ShapeRec s{};
        const int ok = cand_kind == 1    ? drc_item_info(app, ref, &s)
                       : cand_kind == 6  ? drc_flash_info(app, ref, &s)
                       : cand_kind == 46 ? drc_drill_info(app, ref, &s)
                                         : 0;
        if (ok)
            ix->entries.push_back({ref, drc_box_grown(s.box, grow)});
        else
            ref_release(ref);
    }
    drc_progress_close(app);
    drc_ix_build(ix);
    return drc_cancelled(app) ? 0 : 1;
}

// ---- pairs ---------------------------------------------------------------------------

namespace {

// shape classes of the pair table
enum : int { kDcNone = -1, kDcFlash = 0, kDcLine = 1, kDcPoly = 2, kDcCircle = 3, kDcArc = 4, kDcText = 5, kDcDrill = 6 };
// the order a pair is measured in: drill, flash, circle, arc, text, line, polygon
constexpr int kDcRank[7] = {1, 5, 6, 2, 3, 4, 0};

int drc_shape_class(const ShapeRec& s)
{
    switch (s.kind) {
    case kShapeFlash:
        return kDcFlash;
    case kShapeLine:
        return kDcLine;
    case kShapePoly:
        return kDcPoly;
    case kShapeArc:
        return s.object && itm_kind(s.object) == kItemCircle ? kDcCircle : kDcArc;
    case kShapeText:
        return kDcText;
    case kShapeNcVertex:
        return kDcDrill;
    default:  // rectangles and everything else are not measured
        return kDcNone;
    }
}

// One side of a pair.
struct DrcSide {
    ItemRef* ref;
    int layer;
    ShapeRec shape;
    int cls;
    NetRec* net;
};

// how far the drawn extents of a line stand out of its centre line
std::int32_t drc_line_half_width(const ShapeRec& line)
{
    ListHead* v = line.vertices;
    const auto* first = v ? static_cast<const VertexNode*>(v->first) : nullptr;
    if (!first)
        return 0;
    Box c{first->x, first->y, first->x, first->y};
    for (const VertexNode* p = first;; p = p->next) {
        c.minx = std::min(c.minx, p->x);
        c.maxx = std::max(c.maxx, p->x);
        c.miny = std::min(c.miny, p->y);
        c.maxy = std::max(c.maxy, p->y);
        if (p == static_cast<const VertexNode*>(v->last))
            break;
    }
    const Box& b = line.box;
    return std::max({c.minx - b.minx, b.maxx - c.maxx, c.miny - b.miny, b.maxy - c.maxy, 0});
}

// A one-segment copy of a line: an item and a shape of its own over a
// two-vertex list; the item is what a violation's marker copies.
struct DrcSegment {
    ListHead* vertices = nullptr;
    Item item{};
    ItemRef ref{};
    ShapeRec shape{};

    DrcSegment(const DrcSide& line, const VertexNode* a, const VertexNode* b)
    {
        vertices = vtx_list_new_scratch();
        vtx_append_scratch(vertices, a->x, a->y, 0);
        vtx_append_scratch(vertices, b->x, b->y, 0);
        item = *line.shape.object;
        item.next = item.prev = nullptr;
        itm_line_set_vertices(&item, vertices);
        ref = *line.ref;
        ref.next = nullptr;
        ref.w2 = &item;
        shape = line.shape;
        shape.object = &item;
        shape.vertices = vertices;
        const std::int32_t half = drc_line_half_width(line.shape);
        shape.box = drc_box_grown(Box{std::min(a->x, b->x), std::max(a->y, b->y), std::max(a->x, b->x),
                                      std::min(a->y, b->y)},
                                  half);
    }
    ~DrcSegment() { vtx_list_free_scratch(vertices, 1); }
    DrcSegment(const DrcSegment&) = delete;
    DrcSegment& operator=(const DrcSegment&) = delete;
};

// each segment of a line item: first vertex to the next, the last not closed
template <typename Visit>
bool drc_each_segment(const DrcSide& line, Visit visit)
{
    ListHead* v = line.shape.vertices;
    const auto* first = v ? static_cast<const VertexNode*>(v->first) : nullptr;
    if (!first)
        return false;
    for (const VertexNode* a = first; a != static_cast<const VertexNode*>(v->last); a = a->next)
        if (visit(a, a->next))
            return true;
    return false;
}

struct DrcPairCtx {
    AppState* app;
    std::uint32_t kind;
    int pass_id;
    std::int32_t clearance;
};

std::int32_t drc_measure(AppState* app, ShapeRec* a, ShapeRec* b, DbPoint* pa, DbPoint* pb)
{
    *pa = *pb = DbPoint{};
    return chk_shape_distance(app, a, b, pa, pb);
}

bool drc_report_pair(const DrcPairCtx& c, const DrcSide& a, ItemRef* ra, const DrcSide& b, ItemRef* rb,
                     std::int32_t d, DbPoint pa, DbPoint pb)
{
    drc_record_violation(c.app, c.kind, c.pass_id, a.layer, b.layer, c.clearance, d < 0 ? 0 : d, pa.x, pa.y, pb.x,
                         pb.y, ra, rb);
    return true;
}

// the whole of both objects
bool drc_pair_whole(const DrcPairCtx& c, DrcSide& a, DrcSide& b)
{
    DbPoint pa, pb;
    const std::int32_t d = drc_measure(c.app, &a.shape, &b.shape, &pa, &pb);
    if (d >= c.clearance)
        return false;
    return drc_report_pair(c, a, a.ref, b, b.ref, d, pa, pb);
}

// a flash or drill against each segment of a line near it; the segment is
// the violation's first object
bool drc_pair_point_line(const DrcPairCtx& c, DrcSide& a, DrcSide& line, bool net_rule)
{
    const Box near = drc_box_grown(a.shape.box, c.clearance);
    bool any = false;
    drc_each_segment(line, [&](const VertexNode* p, const VertexNode* q) {
        DrcSegment seg(line, p, q);
        if (!drc_box_meets(seg.shape.box, near))
            return false;
        DbPoint pa, pl;
        const std::int32_t d = drc_measure(c.app, &a.shape, &seg.shape, &pa, &pl);
        if (d >= c.clearance || (net_rule && d <= 0 && !a.net && !line.net))
            return false;
        any = drc_report_pair(c, line, &seg.ref, a, a.ref, d, pl, pa) || any;
        return false;
    });
    return any;
}

// each pair of segments whose boxes meet
bool drc_pair_line_line(const DrcPairCtx& c, DrcSide& a, DrcSide& b)
{
    bool any = false;
    drc_each_segment(a, [&](const VertexNode* p, const VertexNode* q) {
        DrcSegment sa(a, p, q);
        const Box near = drc_box_grown(sa.shape.box, c.clearance);
        drc_each_segment(b, [&](const VertexNode* r, const VertexNode* s) {
            DrcSegment sb(b, r, s);
            if (!drc_box_meets(sb.shape.box, near))
                return false;
            DbPoint pa, pb;
            const std::int32_t d = drc_measure(c.app, &sa.shape, &sb.shape, &pa, &pb);
            if (d < c.clearance)
                any = drc_report_pair(c, a, &sa.ref, b, &sb.ref, d, pa, pb) || any;
            return false;
        });
        return false;
    });
    return any;
}

// the whole line first; when it is too close each segment near the polygon
bool drc_pair_line_polygon(const DrcPairCtx& c, DrcSide& line, DrcSide& poly)
{
    DbPoint pa, pb;
    if (drc_measure(c.app, &line.shape, &poly.shape, &pa, &pb) >= c.clearance)
        return false;
    const Box near = drc_box_grown(poly.shape.box, c.clearance);
    bool any = false;
    drc_each_segment(line, [&](const VertexNode* p, const VertexNode* q) {
        DrcSegment seg(line, p, q);
        if (!drc_box_meets(seg.shape.box, near))
            return false;
        const std::int32_t d = drc_measure(c.app, &seg.shape, &poly.shape, &pa, &pb);
        if (d < c.clearance)
            any = drc_report_pair(c, line, &seg.ref, poly, poly.ref, d, pa, pb) || any;
        return false;
    });
    return any;
}

}  // namespace

int drc_line_segments(AppState* app, ItemRef* line, int (*visit)(void* data, ItemRef* segment, const Box* box),
                      void* data)
{
    DrcSide side{line, 0, {}, kDcNone, nullptr};
    if (!drc_item_info(app, line, &side.shape) || side.shape.kind != kShapeLine)
        return 0;
    int n = 0;
    drc_each_segment(side, [&](const VertexNode* p, const VertexNode* q) {
        DrcSegment seg(side, p, q);
        ++n;
        return visit(data, &seg.ref, &seg.shape.box) != 0;
    });
    return n;
}

int drc_pair(AppState* app, std::uint32_t kind, int pass_id, int layer_a, int layer_b, std::int32_t clearance,
             ItemRef* ref_a, ItemRef* ref_b)
{
    DrcSide a{ref_a, layer_a, {}, kDcNone, nullptr};
    DrcSide b{ref_b, layer_b, {}, kDcNone, nullptr};
    if (!drc_object_shape(app, ref_a, &a.shape) || !drc_object_shape(app, ref_b, &b.shape))
        return 0;
    a.cls = drc_shape_class(a.shape);
    b.cls = drc_shape_class(b.shape);
    if (a.cls == kDcNone || b.cls == kDcNone)
        return 0;
    if (kDcRank[a.cls] > kDcRank[b.cls])
        std::swap(a, b);
    a.net = ref_item_net(a.ref);
    b.net = ref_item_net(b.ref);
    const DrcPairCtx c{app, kind, pass_id, clearance};
    const bool drill = a.cls == kDcDrill;
    if (drill && b.cls == kDcDrill)
        return 0;
    if (a.cls == kDcText && b.cls == kDcLine)
        return 0;
    // the board outline belongs to no net: copper near it or across it is a
    // violation whatever its net, touching included
    if (kind == DRCF_OUTLINE) {
        if (b.cls == kDcLine && (a.cls == kDcFlash || drill))
            return drc_pair_point_line(c, a, b, false) ? 1 : 0;
        if (a.cls == kDcLine && b.cls == kDcLine)
            return drc_pair_line_line(c, a, b) ? 1 : 0;
        if (a.cls == kDcLine && b.cls == kDcPoly)
            return drc_pair_line_polygon(c, a, b) ? 1 : 0;
        return drc_pair_whole(c, a, b) ? 1 : 0;
    }
    if (b.cls == kDcLine && (a.cls == kDcFlash || drill)) {
        if (!drill && a.net && a.net == b.net)
            return 0;
        return drc_pair_point_line(c, a, b, !drill) ? 1 : 0;
    }
    if (a.cls == kDcLine && b.cls == kDcLine) {
        if (!drc_nets_differ(a.net, b.net))
            return 0;
        if (!a.net && !b.net) {
            DbPoint pa, pb;
            if (drc_measure(app, &a.shape, &b.shape, &pa, &pb) <= 0)
                return 0;  // touching lines without nets are one track
        }
        return drc_pair_line_line(c, a, b) ? 1 : 0;
    }
    // every other pair: different nets only (a drill has no net rule)
    if (!drill && a.net == b.net)
        return 0;
    if (a.cls == kDcLine && b.cls == kDcPoly)
        return drc_pair_line_polygon(c, a, b) ? 1 : 0;
    return drc_pair_whole(c, a, b) ? 1 : 0;
}

// ---- the three checks ----------------------------------------------------------------

namespace {

struct DrcClrCheck {
    std::uint32_t kind;
    std::int32_t DrcPass::*value;
    const char* word;
};
constexpr DrcClrCheck kDrcTrkTrk{DRCF_TRKTRK, &DrcPass::trk2trk, "Trk-Trk "};
constexpr DrcClrCheck kDrcTrkPad{DRCF_TRKPAD, &DrcPass::trk2pad, "Trk-Pad "};
constexpr DrcClrCheck kDrcPadPad{DRCF_PADPAD, &DrcPass::pad2pad, "Pad-Pad "};

// The frame of one clearance check: the pass value stored, the report
// section, journalling suspended, the earlier violations of the area purged;
// `body` collects and measures.
template <typename Body>
int drc_clearance_frame(AppState* app, const DrcClrCheck& k, int pass_id, int layer, std::int32_t clearance,
                        const char* filter, Body body)
{
    const bool histo = pass_id == -1;
    if (!histo)
        if (DrcPass* p = drc_pass_find(app, pass_id))
            p->*k.value = clearance;
    if (drc_cancelled(app))
        return 1;
    long long started = 0;
    if (!histo)
        started = drc_report_run_begin(app, k.kind, pass_id, layer, layer, clearance, filter, nullptr);
    const int was = undo_recording();
    undo_set_recording(0);
    const Box area = drc_area(app);
    if (!histo)
        drc_violations_purge_area(app, k.kind, &area, layer, layer);
    char caption[96];
    if (histo)
        std::snprintf(caption, sizeof caption, "%s %s: %s%s%ld", "DRC", "Histo", k.word, "on Lyr ", long(layer) + 1);
    else
        std::snprintf(caption, sizeof caption, "%s %ld: %s%s%ld", "DRC", long(pass_id), k.word, "on Lyr ",
                      long(layer) + 1);
    body(area, caption);
    if (!histo)
        drc_report_run_end(app, k.kind, pass_id, layer, layer, clearance, started);
    undo_set_recording(was);
    return drc_cancelled(app);
}

ListHead* drc_collect_metered(AppState* app, const Box& area, int layer, std::uint32_t kind, const char* filter)
{
    drc_progress_open("Collecting Data");
    ListHead* refs = drc_collect(app, &area, layer, kind, filter, 1);
    drc_progress_close(app);
    return refs;
}

// The outer entries of one index against the later ones its grown box
// meets: each unordered pair once.
void drc_index_pairs(AppState* app, DrcIndex* ix, std::uint32_t kind, int pass_id, int layer,
                     std::int32_t clearance, const char* caption)
{
    drc_progress_open(caption);
    const long total = drc_index_count(ix);
    long counter = 0;
    std::vector<int> near;
    for (int i = 0; i < drc_index_count(ix) && !drc_cancelled(app); ++i) {
        drc_progress_step(app, &counter, total);
        ItemRef* a = drc_index_ref(ix, i);
        ShapeRec sa{};
        if (!drc_object_shape(app, a, &sa))
            continue;
        const Box grown = drc_box_grown(sa.box, clearance);
        NetRec* net = ref_item_net(a);
        drc_index_query(ix, grown, i, &near);
        for (int j : near) {
            if (drc_cancelled(app))
                break;
            ItemRef* b = drc_index_ref(ix, j);
            ShapeRec sb{};
            if (!drc_object_shape(app, b, &sb))
                continue;
            if (drc_nets_differ(net, ref_item_net(b)) && drc_box_meets(sb.box, grown))
                drc_pair(app, kind, pass_id, layer, layer, clearance, a, b);
        }
    }
    drc_progress_close(app);
}

}  // namespace

int drc_check_trktrk(AppState* app, int pass_id, int layer, std::int32_t clearance, const char* filter)
{
    return drc_clearance_frame(app, kDrcTrkTrk, pass_id, layer, clearance, filter,
                               [&](const Box& area, const char* caption) {
                                   ListHead* refs = drc_collect_metered(app, area, layer, DRCF_TRKTRK, filter);
                                   DrcIndex* ix = drc_index_new();
                                   if (drc_sort(app, &area, (clearance + 1) / 2, refs, 1, ix))
                                       drc_index_pairs(app, ix, DRCF_TRKTRK, pass_id, layer, clearance, caption);
                                   drc_index_free(ix);
                                   drc_refs_free(refs);
                               });
}

int drc_check_padpad(AppState* app, int pass_id, int layer, std::int32_t clearance, const char* filter)
{
    return drc_clearance_frame(app, kDrcPadPad, pass_id, layer, clearance, filter,
                               [&](const Box& area, const char* caption) {
                                   ListHead* refs = drc_collect(app, &area, layer, DRCF_PADPAD, filter, 1);
                                   DrcIndex* ix = drc_index_new();
                                   if (drc_sort(app, &area, clearance, refs, 6, ix))
                                       drc_index_pairs(app, ix, DRCF_PADPAD, pass_id, layer, clearance, caption);
                                   drc_index_free(ix);
                                   drc_refs_free(refs);
                               });
}

int drc_check_trkpad(AppState* app, int pass_id, int layer, std::int32_t clearance, const char* filter)
{
    return drc_clearance_frame(app, kDrcTrkPad, pass_id, layer, clearance, filter, [&](const Box& area,
                                                                                        const char* caption) {
        drc_progress_open("Collecting Data");
        ListHead* flashes = drc_collect(app, &area, layer, DRCF_PADPAD, filter, 1);
        ListHead* tracks = flashes ? drc_collect(app, &area, layer, DRCF_TRKTRK, filter, 1) : nullptr;
        drc_progress_close(app);
        if (flashes && tracks) {
            DrcIndex* ix = drc_index_new();
            if (drc_sort(app, &area, clearance, flashes, 6, ix)) {
                drc_progress_open(caption);
                const long total = tracks->count;
                long counter = 0;
                std::vector<int> near;
                for (auto* t = static_cast<ItemRef*>(tracks->first); t && !drc_cancelled(app); t = t->next) {
                    drc_progress_step(app, &counter, total);
                    ShapeRec st{};
                    if (!drc_item_info(app, t, &st))
                        continue;
                    const Box grown = drc_box_grown(st.box, clearance);
                    NetRec* net = ref_item_net(t);
                    drc_index_query(ix, grown, -1, &near);
                    for (int j : near) {
                        if (drc_cancelled(app))
                            break;
                        ItemRef* f = drc_index_ref(ix, j);
                        ShapeRec sf{};
                        if (drc_flash_info(app, f, &sf) && drc_nets_differ(net, ref_item_net(f)) &&
                            drc_box_meets(sf.box, grown))
                            drc_pair(app, DRCF_TRKPAD, pass_id, layer, layer, clearance, t, f);
                    }
                }
                drc_progress_close(app);
            }
            drc_index_free(ix);
        }
        drc_refs_free(flashes);
        drc_refs_free(tracks);
    });
}

int mc_drc_trktrk(AppState* app, int pass_id, int layer, int clearance, const char* filter)
{
    return drc_check_trktrk(app, pass_id, layer, clearance, filter);
}

int mc_drc_trkpad(AppState* app, int pass_id, int layer, int clearance, const char* filter)
{
    return drc_check_trkpad(app, pass_id, layer, clearance, filter);
}

int mc_drc_padpad(AppState* app, int pass_id, int layer, int clearance, const char* filter)
{
    return drc_check_padpad(app, pass_id, layer, clearance, filter);
}

// ---- probes --------------------------------------------------------------------------

namespace {

// the candidates of a kind in the object's box grown by the largest
// apertures and the clearance, tried until one would be reported
bool drc_probe_kind(AppState* app, ItemRef* self, const Box& box, int layer, std::uint32_t collect,
                    std::uint32_t kind, std::int32_t clearance)
{
    DbPoint largest{};
    if (app->apertures)
        apt_table_max_sizes(app->apertures, &largest);
    Box search = box;
    search.minx -= largest.x + clearance;
    search.maxx += largest.x + clearance;
    search.miny -= largest.y + clearance;
    search.maxy += largest.y + clearance;
    ListHead* refs = drc_collect(app, &search, layer, collect, "", 1);
    bool hit = false;
    for (auto* r = refs ? static_cast<ItemRef*>(refs->first) : nullptr; r && !hit; r = r->next)
        if (!ref_equal(r, self))
            hit = drc_pair(app, kind, -2, layer, layer, clearance, self, r) != 0;
    drc_refs_free(refs);
    return hit;
}

}  // namespace

int drc_probe_track(AppState* app, Item* item, LayerRec* layer)
{
    DrcPass* p = drc_pass_find(app, 0);
    if (!p || !item || !layer)
        return 0;
    ItemRef self{};
    self.kind = 1;
    self.w2 = item;
    self.w4 = layer;
    ShapeRec s{};
    if (!drc_item_info(app, &self, &s))
        return 0;
    const int n = lyr_number(layer);
    return drc_probe_kind(app, &self, s.box, n, DRCF_PADPAD, DRCF_TRKPAD, p->trk2pad) ||
           drc_probe_kind(app, &self, s.box, n, DRCF_TRKTRK, DRCF_TRKTRK, p->trk2trk);
}

int drc_probe_pad(AppState* app, PadNode* pad, LayerRec* layer)
{
    DrcPass* p = drc_pass_find(app, 0);
    if (!p || !pad || !layer)
        return 0;
    ItemRef self{};
    self.kind = 6;
    self.w1 = pad;
    self.w4 = layer;
    ShapeRec s{};
    if (!drc_flash_info(app, &self, &s))
        return 0;
    const int n = lyr_number(layer);
    return drc_probe_kind(app, &self, s.box, n, DRCF_TRKTRK, DRCF_TRKPAD, p->trk2pad) ||
           drc_probe_kind(app, &self, s.box, n, DRCF_PADPAD, DRCF_PADPAD, p->pad2pad);
}
