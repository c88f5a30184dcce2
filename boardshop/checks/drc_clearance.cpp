// The copper clearance checks of a pass (track to track, track to pad, pad
// to pad) and what the other checks reuse of them: the index of a check's
// candidates, the shape of a flash, drawn item or drill hit, and the pair
// measurement that applies the net rules and reports a violation.
#include "checks/checks.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "aperture/aperture.h"
#include "checks/shape_internal.h"
#include "frame/frame.h"
#include "model/records.h"

// ---- the candidate index -------------------------------------------------------------
// A uniform bucket grid over the check's area with about one cell per four
// candidates, so that a query costs the objects near it, not the layer (and
// reads a few neighbouring cells rather than many).
struct DrcIndex {
    struct Entry {
        ItemRef* ref;
        Box box;  // grown by the sort's margin
        // what the pair loops ask of a candidate, kept from the sort: the
        // object's own box, whether its shape was made, and its net
        Box shape_box;
        bool shape_ok;
        NetRec* net;
    };
    // an entry in one of its cells, with the grown box and the first cell
    // (column, row) it lies in: a query takes it in the first cell both
    // share, so once, without marking
    struct CellEntry {
        int index;
        std::int16_t first_col, first_row;  // the grid has at most 2048 columns and rows
        Box box;
    };
    std::vector<Entry> entries;  // index order: the order the sort took them
    std::vector<ShapeRec> shapes;  // drc_object_shape of each entry, before the sort's changes
    std::vector<int> cell_start;   // cell c holds cell_entries[cell_start[c] .. cell_start[c + 1])
    std::vector<CellEntry> cell_entries;
    int cols = 1, rows = 1;
    Box area{};     // the grid's area: the sort's box and every entry
    Box sorted{};   // the sort's box
    double per_x = 1, per_y = 1;  // columns per unit of x, rows per unit of y
    int cand_kind = 0;
    std::int32_t grow = -1;  // the margin of the entries' boxes and the grid; -1 before the grid is built
    // every entry's box is its shape's box grown by `grow`, unclamped
    bool exact = false;
};

namespace {

// The cell of a coordinate: any mapping that never decreases serves, so long
// as the grid is built and queried with the same one.
int drc_ix_col(const DrcIndex* ix, std::int32_t x)
{
    const double c = (double(x) - ix->area.minx) * ix->per_x;
    return c < 0 ? 0 : c >= ix->cols ? ix->cols - 1 : int(c);
}

int drc_ix_row(const DrcIndex* ix, std::int32_t y)
{
    const double r = (double(y) - ix->area.miny) * ix->per_y;
    return r < 0 ? 0 : r >= ix->rows ? ix->rows - 1 : int(r);
}

// the cells a box lies in: columns c0 to c1 of rows r0 to r1
struct DrcIxSpan {
    int c0, r0, c1, r1;
};

DrcIxSpan drc_ix_span(const DrcIndex* ix, const Box& b)
{
    return {drc_ix_col(ix, b.minx), drc_ix_row(ix, b.miny), drc_ix_col(ix, b.maxx), drc_ix_row(ix, b.maxy)};
}

bool drc_box_meets(const Box& a, const Box& b)
{
    return a.minx <= b.maxx && a.maxx >= b.minx && a.miny <= b.maxy && a.maxy >= b.miny;
}

// whether growing the box by `by` stays clear of drc_box_grown's clamp
bool drc_box_grows_exactly(const Box& b, std::int64_t by)
{
    return std::int64_t(b.minx) - by >= INT32_MIN / 2 && std::int64_t(b.miny) - by >= INT32_MIN / 2 &&
           std::int64_t(b.maxx) + by <= INT32_MAX / 2 && std::int64_t(b.maxy) + by <= INT32_MAX / 2;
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
    Box a = ix->sorted;
    ix->exact = ix->cand_kind != 46 && ix->grow >= 0;
    for (const DrcIndex::Entry& e : ix->entries) {
        ix->exact = ix->exact && drc_box_grows_exactly(e.shape_box, ix->grow);
        a.minx = std::min(a.minx, e.box.minx);
        a.miny = std::min(a.miny, e.box.miny);
        a.maxx = std::max(a.maxx, e.box.maxx);
        a.maxy = std::max(a.maxy, e.box.maxy);
    }
    ix->area = a;
    const double w = std::max(1.0, double(a.maxx) - a.minx), h = std::max(1.0, double(a.maxy) - a.miny);
    const double side = std::sqrt(4 * w * h / double(std::max<std::size_t>(n, 1)));
    ix->cols = int(std::clamp(w / side, 1.0, 2048.0));
    ix->rows = int(std::clamp(h / side, 1.0, 2048.0));
    ix->per_x = ix->cols / w;
    ix->per_y = ix->rows / h;
    // two passes: the count of each cell, then the entries in index order
    const std::size_t cells = std::size_t(ix->cols) * ix->rows;
    ix->cell_start.assign(cells + 1, 0);
    std::vector<DrcIxSpan> spans(n);
    for (std::size_t i = 0; i < n; ++i) {
        const DrcIxSpan sp = spans[i] = drc_ix_span(ix, ix->entries[i].box);
        for (int r = sp.r0; r <= sp.r1; ++r)
            for (int c = sp.c0; c <= sp.c1; ++c)
                ++ix->cell_start[std::size_t(r) * ix->cols + c + 1];
    }
    for (std::size_t c = 0; c < cells; ++c)
        ix->cell_start[c + 1] += ix->cell_start[c];
    std::vector<int> fill(ix->cell_start.begin(), ix->cell_start.end() - 1);
    ix->cell_entries.resize(std::size_t(ix->cell_start[cells]));
    for (std::size_t i = 0; i < n; ++i) {
        const DrcIxSpan sp = spans[i];
        const Box& b = ix->entries[i].box;
        for (int r = sp.r0; r <= sp.r1; ++r)
            for (int c = sp.c0; c <= sp.c1; ++c)
                ix->cell_entries[std::size_t(fill[std::size_t(r) * ix->cols + c]++)] = {
                    int(i), std::int16_t(sp.c0), std::int16_t(sp.r0), b};
    }
}

// The entries' boxes grown by another margin and the grid built again; the
// boxes of drawn items and flashes are their shapes' boxes grown.
void drc_ix_regrow(DrcIndex* ix, std::int32_t grow)
{
    if (ix->grow == grow)
        return;
    for (DrcIndex::Entry& e : ix->entries)
        e.box = drc_box_grown(e.shape_box, grow);
    ix->grow = grow;
    drc_ix_build(ix);
}

// The box to query for the entries whose shape boxes meet `shape` grown by
// `clearance`: the entries' boxes carry `grow` of that margin already, so
// the query takes the rest and yields no entry the shape test would drop.
Box drc_ix_query_box(const DrcIndex* ix, const Box& shape, std::int32_t clearance)
{
    if (ix->exact && ix->grow <= clearance && drc_box_grows_exactly(shape, clearance))
        return drc_box_grown(shape, clearance - ix->grow);
    return drc_box_grown(shape, clearance);
}

}  // namespace

namespace {

// The storage of indexes freed, kept for the next ones: a pass builds an
// index of its tracks and one of its flashes, and memory fresh from the
// system costs a fault at the first touch of each page, every pass again.
// Two are kept, within a bound of bytes.
struct DrcIxStorage {
    std::vector<DrcIndex::Entry> entries;
    std::vector<ShapeRec> shapes;
    std::vector<int> cell_start;
    std::vector<DrcIndex::CellEntry> cell_entries;
    std::size_t bytes() const
    {
        return entries.capacity() * sizeof(DrcIndex::Entry) + shapes.capacity() * sizeof(ShapeRec) +
               cell_start.capacity() * sizeof(int) + cell_entries.capacity() * sizeof(DrcIndex::CellEntry);
    }
};
constexpr std::size_t kDrcIxKept = 2;
constexpr std::size_t kDrcIxKeptBytes = std::size_t(64) << 20;
std::vector<DrcIxStorage>& drc_ix_kept()
{
    static std::vector<DrcIxStorage> kept;
    return kept;
}

}  // namespace

DrcIndex* drc_index_new()
{
    auto* ix = new DrcIndex;
    std::vector<DrcIxStorage>& kept = drc_ix_kept();
    if (!kept.empty()) {
        DrcIxStorage& s = kept.back();
        ix->entries = std::move(s.entries);
        ix->shapes = std::move(s.shapes);
        ix->cell_start = std::move(s.cell_start);
        ix->cell_entries = std::move(s.cell_entries);
        kept.pop_back();
    }
    return ix;
}

void drc_index_free(DrcIndex* ix)
{
    if (!ix)
        return;
    for (DrcIndex::Entry& e : ix->entries)
        ref_release(e.ref);
    DrcIxStorage s{std::move(ix->entries), std::move(ix->shapes), std::move(ix->cell_start),
                   std::move(ix->cell_entries)};
    delete ix;
    std::vector<DrcIxStorage>& kept = drc_ix_kept();
    std::size_t bytes = s.bytes();
    for (const DrcIxStorage& k : kept)
        bytes += k.bytes();
    if (kept.size() < kDrcIxKept && bytes <= kDrcIxKeptBytes) {
        s.entries.clear();
        s.shapes.clear();
        s.cell_start.clear();
        s.cell_entries.clear();
        kept.push_back(std::move(s));
    }
}

int drc_index_count(const DrcIndex* ix) { return ix ? int(ix->entries.size()) : 0; }
ItemRef* drc_index_ref(const DrcIndex* ix, int i) { return ix->entries[std::size_t(i)].ref; }
const Box* drc_index_box(const DrcIndex* ix, int i) { return &ix->entries[std::size_t(i)].box; }

namespace {

// drc_index_query over the cells of the box, found before
void drc_index_query_span(const DrcIndex* ix, const Box& box, const DrcIxSpan& sp, int after, std::vector<int>* out)
{
    out->clear();
    if (ix->entries.empty())
        return;
    // room for every entry of the cells (a row's cells lie together), each
    // written and kept or written over: no branch an entry could mispredict
    std::size_t most = 0;
    for (int r = sp.r0; r <= sp.r1; ++r) {
        const std::size_t row = std::size_t(r) * ix->cols;
        most += std::size_t(ix->cell_start[row + sp.c1 + 1] - ix->cell_start[row + sp.c0]);
    }
    out->resize(most);
    int* to = out->data();
    std::size_t n = 0;
    for (int r = sp.r0; r <= sp.r1; ++r)
        for (int c = sp.c0; c <= sp.c1; ++c) {
            const std::size_t cell = std::size_t(r) * ix->cols + c;
            const DrcIndex::CellEntry* e = ix->cell_entries.data() + ix->cell_start[cell];
            const DrcIndex::CellEntry* end = ix->cell_entries.data() + ix->cell_start[cell + 1];
            for (; e != end; ++e) {
                // taken in the first cell of the box it lies in, so once
                const int take = int(e->index > after) & int(std::max(int(e->first_col), sp.c0) == c) &
                                 int(std::max(int(e->first_row), sp.r0) == r) & int(e->box.minx <= box.maxx) &
                                 int(e->box.maxx >= box.minx) & int(e->box.miny <= box.maxy) &
                                 int(e->box.maxy >= box.miny);
                to[n] = e->index;
                n += std::size_t(take);
            }
        }
    out->resize(n);
    std::sort(out->begin(), out->end());
}

}  // namespace

void drc_index_query(DrcIndex* ix, const Box& box, int after, std::vector<int>* out)
{
    if (!ix || ix->entries.empty()) {
        out->clear();
        return;
    }
    drc_index_query_span(ix, box, drc_ix_span(ix, box), after, out);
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

namespace {

// What the shapes of the references ahead of the one shaped will read,
// asked of memory in stages (a shape waits on each record, spread over the
// heap, otherwise): the pad or item eight references ahead, a drawn item's
// vertex list four ahead (the item there by then), the list's first vertex
// two ahead. A drawn item is the second slot of its reference.
class DrcSortAhead {
  public:
    explicit DrcSortAhead(ItemRef* first) : far_(skip(first, 8)), mid_(skip(first, 4)), near_(skip(first, 2)) {}
    void step()
    {
        if (far_) {
            __builtin_prefetch(far_->w1);
            __builtin_prefetch(far_->w2);
            if (Item* item = item_of(far_))
                __builtin_prefetch(&item->u);
            far_ = far_->next;
        }
        if (mid_) {
            if (Item* item = item_of(mid_))
                __builtin_prefetch(itm_vertices(item));
            mid_ = mid_->next;
        }
        if (near_) {
            if (Item* item = item_of(near_))
                if (ListHead* v = itm_vertices(item))
                    __builtin_prefetch(v->first);
            near_ = near_->next;
        }
    }

  private:
    static ItemRef* skip(ItemRef* r, int n)
    {
        for (int k = 0; r && k < n; ++k)
            r = r->next;
        return r;
    }
    static Item* item_of(const ItemRef* r) { return r->kind == 1 ? static_cast<Item*>(r->w2) : nullptr; }
    ItemRef* far_;
    ItemRef* mid_;
    ItemRef* near_;
};

// drc_sort without the grid: the entries in list order, their boxes grown
// by `grow`
int drc_sort_entries(AppState* app, const Box* area, std::int32_t grow, ListHead* list, int cand_kind, DrcIndex* ix)
{
    drc_progress_open("Sorting Data");
    ix->sorted = area ? *area : Box{};
    ix->cand_kind = cand_kind;
    ix->grow = -1;
    const long total = list ? list->count : 0;
    ix->entries.reserve(ix->entries.size() + std::size_t(total));
    ix->shapes.reserve(ix->shapes.size() + std::size_t(total));
    long counter = 0;
    DrcSortAhead ahead(list ? static_cast<ItemRef*>(list->first) : nullptr);
    while (list && list->first && !drc_cancelled(app)) {
        drc_progress_step(app, &counter, total);
        ahead.step();
        auto* ref = static_cast<ItemRef*>(list->first);
        ref_list_remove(list, ref);
        // the shape once, then what drc_item_info, drc_flash_info or
        // drc_drill_info would answer of it
        ShapeRec s{};
        const int kind = ref ? ref->kind : 0;
        const bool asked = cand_kind == 1 ? kind == 1
                           : cand_kind == 6 ? kind == 3 || kind == 6 || kind == 7
                                            : cand_kind == 46 && kind == 46;
        const int shape_ok = asked ? drc_object_shape(app, ref, &s) : 0;
        const Box shape_box = s.box;
        bool ok = false;
        if (cand_kind == 1)
            ok = asked && s.object != nullptr;
        else if (cand_kind == 6)
            ok = asked && shape_ok && s.kind == kShapeFlash;
        else if (cand_kind == 46 && asked && shape_ok) {
            geo_box_around_point(&s.box, s.point.x, s.point.y, std::max(s.size_x / 2, 1));
            ok = true;
        }
        if (ok) {
            ix->entries.push_back({ref, drc_box_grown(s.box, grow), shape_box, shape_ok != 0, ref_item_net(ref)});
            ix->shapes.push_back(s);
            ix->shapes.back().box = shape_box;
        } else {
            ref_release(ref);
        }
    }
    drc_progress_close(app);
    return drc_cancelled(app) ? 0 : 1;
}

}  // namespace

int drc_sort(AppState* app, const Box* area, std::int32_t grow, ListHead* list, int cand_kind, DrcIndex* ix)
{
    if (!ix)
        return 0;
    const int done = drc_sort_entries(app, area, grow, list, cand_kind, ix);
    ix->grow = grow;
    drc_ix_build(ix);
    return done;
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
// two-vertex list held in place; the item is what a violation's marker
// copies.
struct DrcSegment {
    ListHead head{};
    VertexNode cells[2]{};
    ListHead* vertices = &head;
    Item item{};
    ItemRef ref{};
    ShapeRec shape{};

    // `half`: drc_line_half_width of the line, worked out once a line
    DrcSegment(const DrcSide& line, const VertexNode* a, const VertexNode* b, std::int32_t half)
    {
        vtx_append_cell(vertices, &cells[0], a->x, a->y, 0);
        vtx_append_cell(vertices, &cells[1], b->x, b->y, 0);
        item = *line.shape.object;
        item.next = item.prev = nullptr;
        itm_line_set_vertices(&item, vertices);
        ref = *line.ref;
        ref.next = nullptr;
        ref.w2 = &item;
        shape = line.shape;
        shape.object = &item;
        shape.vertices = vertices;
        shape.box = box_of(a, b, half);
    }
    static Box box_of(const VertexNode* a, const VertexNode* b, std::int32_t half)
    {
        return drc_box_grown(Box{std::min(a->x, b->x), std::max(a->y, b->y), std::max(a->x, b->x),
                                 std::min(a->y, b->y)},
                             half);
    }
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
    drc_record_violation_nets(c.app, c.kind, c.pass_id, a.layer, b.layer, c.clearance, d < 0 ? 0 : d, pa.x, pa.y,
                              pb.x, pb.y, ra, a.net, rb, b.net);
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
    const std::int32_t half = drc_line_half_width(line.shape);
    bool any = false;
    drc_each_segment(line, [&](const VertexNode* p, const VertexNode* q) {
        if (!drc_box_meets(DrcSegment::box_of(p, q, half), near))
            return false;
        DrcSegment seg(line, p, q, half);
        DbPoint pa, pl;
        // Objects without nets that touch are not reported: for them the
        // distance alone is measured first, sparing the meeting point's
        // search, and the points only for a pair that is reported.
        if (net_rule && !a.net && !line.net) {
            const std::int32_t d = chk_shape_distance(c.app, &a.shape, &seg.shape, nullptr, nullptr);
            if (d >= c.clearance || d <= 0)
                return false;
        }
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
    const std::int32_t half_a = drc_line_half_width(a.shape), half_b = drc_line_half_width(b.shape);
    drc_each_segment(a, [&](const VertexNode* p, const VertexNode* q) {
        DrcSegment sa(a, p, q, half_a);
        const Box near = drc_box_grown(sa.shape.box, c.clearance);
        drc_each_segment(b, [&](const VertexNode* r, const VertexNode* s) {
            if (!drc_box_meets(DrcSegment::box_of(r, s, half_b), near))
                return false;
            DrcSegment sb(b, r, s, half_b);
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
    const std::int32_t half = drc_line_half_width(line.shape);
    bool any = false;
    drc_each_segment(line, [&](const VertexNode* p, const VertexNode* q) {
        if (!drc_box_meets(DrcSegment::box_of(p, q, half), near))
            return false;
        DrcSegment seg(line, p, q, half);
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
    const std::int32_t half = drc_line_half_width(side.shape);
    drc_each_segment(side, [&](const VertexNode* p, const VertexNode* q) {
        DrcSegment seg(side, p, q, half);
        ++n;
        return visit(data, &seg.ref, &seg.shape.box) != 0;
    });
    return n;
}

namespace {

// drc_pair on the shapes drc_object_shape made of both objects and their
// nets (ref_item_net)
int drc_pair_shaped(AppState* app, std::uint32_t kind, int pass_id, int layer_a, int layer_b,
                    std::int32_t clearance, ItemRef* ref_a, const ShapeRec& shape_a, NetRec* net_a, ItemRef* ref_b,
                    const ShapeRec& shape_b, NetRec* net_b)
{
    DrcSide a{ref_a, layer_a, shape_a, kDcNone, net_a};
    DrcSide b{ref_b, layer_b, shape_b, kDcNone, net_b};
    a.cls = drc_shape_class(a.shape);
    b.cls = drc_shape_class(b.shape);
    if (a.cls == kDcNone || b.cls == kDcNone)
        return 0;
    if (kDcRank[a.cls] > kDcRank[b.cls])
        std::swap(a, b);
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
        // touching lines without nets are one track (the distance alone)
        if (!a.net && !b.net && chk_shape_distance(app, &a.shape, &b.shape, nullptr, nullptr) <= 0)
            return 0;
        return drc_pair_line_line(c, a, b) ? 1 : 0;
    }
    // every other pair: different nets only (a drill has no net rule)
    if (!drill && a.net == b.net)
        return 0;
    if (a.cls == kDcLine && b.cls == kDcPoly)
        return drc_pair_line_polygon(c, a, b) ? 1 : 0;
    return drc_pair_whole(c, a, b) ? 1 : 0;
}

}  // namespace

int drc_pair(AppState* app, std::uint32_t kind, int pass_id, int layer_a, int layer_b, std::int32_t clearance,
             ItemRef* ref_a, ItemRef* ref_b)
{
    ShapeRec a{}, b{};
    if (!drc_object_shape(app, ref_a, &a) || !drc_object_shape(app, ref_b, &b))
        return 0;
    return drc_pair_shaped(app, kind, pass_id, layer_a, layer_b, clearance, ref_a, a, ref_item_net(ref_a), ref_b, b,
                           ref_item_net(ref_b));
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

// The sorted candidates of the open shared scope (drc_shared_open): the
// clearance checks of one layer take the same tracks and flashes, collected
// and sorted once.
struct DrcSharedObjects {
    int layer;
    std::uint32_t collect;
    int cand_kind;
    std::string filter;
    Box area;
    DrcIndex* ix;
};
struct DrcShared {
    AppState* app = nullptr;
    int depth = 0;
    std::vector<DrcSharedObjects> objects;
};
DrcShared* g_drc_shared;

bool drc_box_same(const Box& a, const Box& b)
{
    return a.minx == b.minx && a.miny == b.miny && a.maxx == b.maxx && a.maxy == b.maxy;
}

// The candidates of a collection kind sorted as `cand_kind` (1 drawn items,
// 6 flashes) with their boxes grown by `grow`: the shared scope's when one
// is open (*owned false), else the caller's to free (*owned true). Null
// when nothing was collected or the sort was cancelled.
DrcIndex* drc_objects(AppState* app, const Box& area, int layer, std::uint32_t collect, const char* filter,
                      int cand_kind, std::int32_t grow, bool metered, bool* owned)
{
    const char* text = filter ? filter : "";
    DrcShared* shared = g_drc_shared && g_drc_shared->app == app ? g_drc_shared : nullptr;
    *owned = shared == nullptr;
    if (shared)
        for (DrcSharedObjects& o : shared->objects)
            if (o.layer == layer && o.collect == collect && o.cand_kind == cand_kind && o.filter == text &&
                drc_box_same(o.area, area)) {
                if (o.ix)
                    drc_ix_regrow(o.ix, grow);
                return o.ix;
            }
    if (metered)
        drc_progress_open("Collecting Data");
    ListHead* refs = drc_collect(app, &area, layer, collect, filter, 1);
    if (metered)
        drc_progress_close(app);
    DrcIndex* ix = nullptr;
    if (refs) {
        ix = drc_index_new();
        if (drc_sort_entries(app, &area, grow, refs, cand_kind, ix)) {
            ix->grow = grow;
            drc_ix_build(ix);
        } else {
            drc_index_free(ix);
            ix = nullptr;
        }
    }
    drc_refs_free(refs);
    if (shared && !drc_cancelled(app))
        shared->objects.push_back({layer, collect, cand_kind, text, area, ix});
    else if (shared && ix) {
        drc_index_free(ix);
        ix = nullptr;
    }
    return ix;
}

// A pair about to be measured: what recording it would read of an object
// (its reference, pad and net, spread over the heap) asked of memory while
// the distance is worked out.
void drc_prefetch(const DrcIndex::Entry& e, const ShapeRec& s)
{
    __builtin_prefetch(e.ref);
    __builtin_prefetch(e.net);
    __builtin_prefetch(s.pad);
}

// A query of the box asked of memory ahead: its cells' starts, or (those
// read) the entries of its cells, row by row. The queries of a check come
// in the candidates' order, which leaps about the board; asked for a query
// or two before it runs, the cells are there when it does.
void drc_index_prefetch(const DrcIndex* ix, const DrcIxSpan& sp, bool entries)
{
    if (ix->entries.empty())
        return;
    for (int r = sp.r0; r <= sp.r1; ++r) {
        const std::size_t row = std::size_t(r) * ix->cols;
        if (!entries) {
            __builtin_prefetch(&ix->cell_start[row + sp.c0]);
            __builtin_prefetch(&ix->cell_start[row + sp.c1 + 1]);
            continue;
        }
        // a row's cells lie together: their entries from the first cell's start to the last's end
        const char* from = reinterpret_cast<const char*>(ix->cell_entries.data() + ix->cell_start[row + sp.c0]);
        const char* to = reinterpret_cast<const char*>(ix->cell_entries.data() + ix->cell_start[row + sp.c1 + 1]);
        for (int k = 0; from < to && k < 8; from += 64, ++k)
            __builtin_prefetch(from);
    }
}

// The queries in `ix` of the entries of `of` in order, one ahead: while the
// candidates of one entry are measured, those of the next are found and
// their entries and shapes asked of memory, and the cells of the two after
// it. A query reads nothing a measurement changes, so the candidates are
// those the query would give at its turn.
class DrcQueries {
  public:
    DrcQueries(DrcIndex* ix, const DrcIndex* of, std::int32_t clearance, bool later_only)
        : ix_(ix), of_(of), clearance_(clearance), later_only_(later_only)
    {
    }
    // the candidates of entry i
    const std::vector<int>& near(int i)
    {
        if (ahead_of_ == i)
            near_.swap(ahead_);
        else
            query(i, &near_);
        ahead_of_ = -1;
        const int n = drc_index_count(of_);
        if (i + 3 < n)
            drc_index_prefetch(ix_, at(i + 3).span, false);
        if (i + 2 < n)
            drc_index_prefetch(ix_, at(i + 2).span, true);
        if (i + 1 < n) {
            query(i + 1, &ahead_);
            ahead_of_ = i + 1;
            for (int j : ahead_) {
                __builtin_prefetch(&ix_->entries[std::size_t(j)]);
                __builtin_prefetch(&ix_->shapes[std::size_t(j)]);
            }
        }
        return near_;
    }

  private:
    // an entry's query box and its cells, worked out once for the three
    // times the queries ahead ask for them
    struct Ahead {
        int of = -1;
        Box box;
        DrcIxSpan span;
    };
    const Ahead& at(int i)
    {
        Ahead& a = ring_[std::size_t(i) % 4];
        if (a.of != i) {
            a.of = i;
            a.box = drc_ix_query_box(ix_, of_->entries[std::size_t(i)].shape_box, clearance_);
            a.span = drc_ix_span(ix_, a.box);
        }
        return a;
    }
    void query(int i, std::vector<int>* out)
    {
        const Ahead& a = at(i);
        drc_index_query_span(ix_, a.box, a.span, later_only_ ? i : -1, out);
    }

    DrcIndex* ix_;
    const DrcIndex* of_;
    std::int32_t clearance_;
    bool later_only_;
    std::vector<int> near_, ahead_;
    int ahead_of_ = -1;
    Ahead ring_[4];
};

// The outer entries of one index against the later ones its grown box
// meets: each unordered pair once.
void drc_index_pairs(AppState* app, DrcIndex* ix, std::uint32_t kind, int pass_id, int layer,
                     std::int32_t clearance, const char* caption)
{
    drc_progress_open(caption);
    const long total = drc_index_count(ix);
    long counter = 0;
    DrcQueries queries(ix, ix, clearance, true);
    for (int i = 0; i < drc_index_count(ix) && !drc_cancelled(app); ++i) {
        drc_progress_step(app, &counter, total);
        const DrcIndex::Entry& ea = ix->entries[std::size_t(i)];
        if (!ea.shape_ok)
            continue;
        const Box grown = drc_box_grown(ea.shape_box, clearance);
        for (int j : queries.near(i)) {
            if (drc_cancelled(app))
                break;
            const DrcIndex::Entry& eb = ix->entries[std::size_t(j)];
            if (eb.shape_ok && drc_nets_differ(ea.net, eb.net) && drc_box_meets(eb.shape_box, grown)) {
                drc_prefetch(ea, ix->shapes[std::size_t(i)]);
                drc_prefetch(eb, ix->shapes[std::size_t(j)]);
                drc_pair_shaped(app, kind, pass_id, layer, layer, clearance, ea.ref, ix->shapes[std::size_t(i)],
                                ea.net, eb.ref, ix->shapes[std::size_t(j)], eb.net);
            }
        }
    }
    drc_progress_close(app);
}

}  // namespace

int drc_check_trktrk(AppState* app, int pass_id, int layer, std::int32_t clearance, const char* filter)
{
    return drc_clearance_frame(app, kDrcTrkTrk, pass_id, layer, clearance, filter,
                               [&](const Box& area, const char* caption) {
                                   bool owned = false;
                                   DrcIndex* ix = drc_objects(app, area, layer, DRCF_TRKTRK, filter, 1,
                                                              (clearance + 1) / 2, true, &owned);
                                   if (ix)
                                       drc_index_pairs(app, ix, DRCF_TRKTRK, pass_id, layer, clearance, caption);
                                   if (owned)
                                       drc_index_free(ix);
                               });
}

int drc_check_padpad(AppState* app, int pass_id, int layer, std::int32_t clearance, const char* filter)
{
    return drc_clearance_frame(app, kDrcPadPad, pass_id, layer, clearance, filter,
                               [&](const Box& area, const char* caption) {
                                   bool owned = false;
                                   DrcIndex* ix = drc_objects(app, area, layer, DRCF_PADPAD, filter, 6, clearance,
                                                              false, &owned);
                                   if (ix)
                                       drc_index_pairs(app, ix, DRCF_PADPAD, pass_id, layer, clearance, caption);
                                   if (owned)
                                       drc_index_free(ix);
                               });
}

int drc_check_trkpad(AppState* app, int pass_id, int layer, std::int32_t clearance, const char* filter)
{
    return drc_clearance_frame(app, kDrcTrkPad, pass_id, layer, clearance, filter, [&](const Box& area,
                                                                                        const char* caption) {
        // the tracks are walked in collection order: the order their sort
        // keeps, with the drawn items whose shape was found
        bool flashes_owned = false, tracks_owned = false;
        DrcIndex* fx = drc_objects(app, area, layer, DRCF_PADPAD, filter, 6, clearance, true, &flashes_owned);
        DrcIndex* tx = fx ? drc_objects(app, area, layer, DRCF_TRKTRK, filter, 1, (clearance + 1) / 2, true,
                                        &tracks_owned)
                          : nullptr;
        if (fx && tx && !drc_cancelled(app)) {
            drc_progress_open(caption);
            const long total = drc_index_count(tx);
            long counter = 0;
            DrcQueries queries(fx, tx, clearance, false);
            for (int i = 0; i < drc_index_count(tx) && !drc_cancelled(app); ++i) {
                drc_progress_step(app, &counter, total);
                const DrcIndex::Entry& et = tx->entries[std::size_t(i)];
                const Box grown = drc_box_grown(et.shape_box, clearance);
                for (int j : queries.near(i)) {
                    if (drc_cancelled(app))
                        break;
                    // every entry of this index is a flash (its sort kept only those)
                    const DrcIndex::Entry& ef = fx->entries[std::size_t(j)];
                    if (et.shape_ok && drc_nets_differ(et.net, ef.net) && drc_box_meets(ef.shape_box, grown)) {
                        drc_prefetch(et, tx->shapes[std::size_t(i)]);
                        drc_prefetch(ef, fx->shapes[std::size_t(j)]);
                        drc_pair_shaped(app, DRCF_TRKPAD, pass_id, layer, layer, clearance, et.ref,
                                        tx->shapes[std::size_t(i)], et.net, ef.ref, fx->shapes[std::size_t(j)],
                                        ef.net);
                    }
                }
            }
            drc_progress_close(app);
        }
        if (flashes_owned)
            drc_index_free(fx);
        if (tracks_owned)
            drc_index_free(tx);
    });
}

void drc_shared_open(AppState* app)
{
    if (g_drc_shared && g_drc_shared->app == app) {
        ++g_drc_shared->depth;
        return;
    }
    if (g_drc_shared)
        return;  // another state's scope stays theirs; this one shares nothing
    g_drc_shared = new DrcShared;
    g_drc_shared->app = app;
    g_drc_shared->depth = 1;
}

void drc_shared_close(AppState* app)
{
    if (!g_drc_shared || g_drc_shared->app != app || --g_drc_shared->depth > 0)
        return;
    for (DrcSharedObjects& o : g_drc_shared->objects)
        drc_index_free(o.ix);
    delete g_drc_shared;
    g_drc_shared = nullptr;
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
