// Symbol drill sequences (SymDrillSeq): a row of hits between two points
// whose drills are given by drill specifications (DrillSpec). List
// operations through the undo journal (kind 51), accessors, and the
// drawing of a placed sequence.
#include "display/symbols/symbols.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "display/draw/draw_ctx.h"
#include "frame/frame.h"
#include "model/records.h"

namespace {

// a threshold at or above this means "no threshold" for a Largest spec
constexpr std::int32_t kSymSeqNoThreshold = 715000000;

}  // namespace

// ---- drill specifications --------------------------------------------------

DrillSpec* drill_spec_smallest(DrillSpec* spec, int set, std::int32_t threshold, std::int32_t rank)
{
    if (!spec)
        return nullptr;
    spec->kind = 1;
    spec->threshold = set ? threshold : 0;
    spec->rank = rank;
    return spec;
}

DrillSpec* drill_spec_largest(DrillSpec* spec, int set, std::int32_t threshold, std::int32_t rank)
{
    if (!spec)
        return nullptr;
    spec->kind = 2;
    spec->threshold = set ? threshold : kSymSeqNoThreshold;
    spec->rank = rank;
    return spec;
}

DrillSpec* drill_spec_size(DrillSpec* spec, std::int32_t size)
{
    if (!spec)
        return nullptr;
    spec->kind = 3;
    spec->size = size;
    return spec;
}

DrillSpec* drill_spec_tool(DrillSpec* spec, int number)
{
    if (!spec)
        return nullptr;
    spec->kind = 4;
    spec->tool = number;
    return spec;
}

DrillSpec* drill_spec_copy(const DrillSpec* source, DrillSpec* destination)
{
    if (!source || !destination)
        return nullptr;
    *destination = *source;
    return destination;
}

int drill_threshold_set(const DrillSpec* spec)
{
    return spec && spec->threshold >= 1 && spec->threshold < kSymSeqNoThreshold ? 1 : 0;
}

// ---- the list ---------------------------------------------------------------

SymDrillSeq* sym_drill_seq_add(AppState* app, ListHead* list, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                               std::int32_t y2, const DrillSpec* first, const DrillSpec* last, int plated, int hits)
{
    if (!list)
        return nullptr;
    auto* seq = static_cast<SymDrillSeq*>(mem_alloc(sizeof(SymDrillSeq)));
    if (!seq)
        return nullptr;
    std::memset(seq, 0, sizeof(SymDrillSeq));
    seq->x1 = x1;
    seq->y1 = y1;
    seq->x2 = x2;
    seq->y2 = y2;
    if (first)
        seq->first_spec = *first;
    if (last)
        seq->last_spec = *last;
    seq->plated = plated;
    seq->hits = hits;
    SymDrillSeq* prev = slist_append(list, seq);
    undo_record(app, kUndoCreated, kUndoSymDrillSeq, list, seq, prev, nullptr);
    return seq;
}

void sym_drill_seq_free(SymDrillSeq* seq)
{
    if (seq)
        mem_free(seq, sizeof(SymDrillSeq));
}

SymDrillSeq* sym_drill_seq_delete(AppState* app, ListHead* list, SymDrillSeq* seq)
{
    if (!list || !seq)
        return nullptr;
    sym_drill_seq_unmark(seq);
    SymDrillSeq* prev = slist_prev_of(list, seq);
    SymDrillSeq* next = seq->next;
    slist_unlink_at(list, prev, next);
    if (!undo_record(app, kUndoDeleted, kUndoSymDrillSeq, list, seq, prev, next))
        sym_drill_seq_free(seq);
    return next;
}

int sym_drill_seq_delete_all(AppState* app, ListHead* list)
{
    if (!list)
        return 0;
    for (auto* s = static_cast<SymDrillSeq*>(list->first); s;)
        s = sym_drill_seq_delete(app, list, s);
    return 1;
}

int sym_drill_seq_list_free(AppState* app, ListHead** list)
{
    if (!list || !*list)
        return 0;
    undo_push_recording(0);
    sym_drill_seq_delete_all(app, *list);
    undo_pop_recording();
    mem_free(*list, sizeof(ListHead));
    *list = nullptr;
    return 1;
}

int sym_drill_seq_copy_all(AppState* app, ListHead* from, ListHead* to)
{
    if (!from || !to)
        return 0;
    for (auto* s = static_cast<SymDrillSeq*>(from->first); s; s = s->next)
        sym_drill_seq_add(app, to, s->x1, s->y1, s->x2, s->y2, &s->first_spec, &s->last_spec, s->plated, s->hits);
    return 1;
}

int sym_drill_seq_relink(ListHead* list, SymDrillSeq* seq, SymDrillSeq* prev, SymDrillSeq* next)
{
    if (!list || !seq)
        return 0;
    slist_relink(list, seq, prev, next);
    return 1;
}

int sym_drill_seq_unlink(ListHead* list, SymDrillSeq* seq, SymDrillSeq* prev, SymDrillSeq* next)
{
    if (!list || !seq)
        return 0;
    slist_unlink_at(list, prev, next);
    return 1;
}

// Exchanges the contents of a sequence with its journal copy; the links stay.
int sym_drill_seq_swap(SymDrillSeq* seq, SymDrillSeq* copy)
{
    if (!seq || !copy)
        return 0;
    SymDrillSeq keep = *seq;
    *seq = *copy;
    seq->next = keep.next;
    keep.next = copy->next;
    *copy = keep;
    return 1;
}

// ---- accessors --------------------------------------------------------------

SymDrillSeq* sym_drill_seq_next(SymDrillSeq* seq) { return seq ? seq->next : nullptr; }
DrillSpec* sym_drill_seq_first_spec(SymDrillSeq* seq) { return seq ? &seq->first_spec : nullptr; }
DrillSpec* sym_drill_seq_last_spec(SymDrillSeq* seq) { return seq ? &seq->last_spec : nullptr; }
int sym_drill_seq_plated(SymDrillSeq* seq) { return seq ? seq->plated : 0; }
int sym_drill_seq_hits(SymDrillSeq* seq) { return seq ? seq->hits : 0; }

int sym_drill_seq_ends(SymDrillSeq* seq, std::int32_t* first, std::int32_t* last)
{
    if (!seq)
        return 0;
    if (first) {
        first[0] = seq->x1;
        first[1] = seq->y1;
    }
    if (last) {
        last[0] = seq->x2;
        last[1] = seq->y2;
    }
    return 1;
}

int sym_drill_seq_marked(SymDrillSeq* seq) { return seq ? rec_flag_high(seq->flags) : 0; }

int sym_drill_seq_mark(SymDrillSeq* seq)
{
    if (!seq)
        return 0;
    seq->flags = rec_flag_set_high(seq->flags);
    return 1;
}

int sym_drill_seq_unmark(SymDrillSeq* seq)
{
    if (!seq)
        return 0;
    seq->flags = rec_flag_low7(seq->flags);
    return 1;
}

// ---- display ----------------------------------------------------------------

namespace {

// Ellipse from (x - r, y - r) to (x + r + 1, y + r + 1) about the device
// point of a world point; r in pixels.
void sym_seq_circle(std::int32_t x, std::int32_t y, std::int32_t r, DrawCtx* ctx)
{
    std::int32_t px = 0, py = 0;
    draw_xform_point(x, y, &px, &py, ctx->xform);
    plat::Ellipse(ctx->dc, dev_add_clamp(px, -r), dev_add_clamp(py, -r), dev_add_clamp(dev_add_clamp(px, r), 1),
                  dev_add_clamp(dev_add_clamp(py, r), 1));
    ctx->drawn = 1;
}

}  // namespace

int draw_drill_seq(SymDrillSeq* seq, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                   DrawCtx* ctx)
{
    if (!seq || !ctx || !ctx->xform)
        return 0;
    const double scale = ctx->xform->scale_x;
    // 1. radii: a size spec's half size, else the display size of symbol drills
    std::int32_t r1 = ctx->sym_drill_radius, r1_px = ctx->sym_drill_radius_px;
    std::int32_t r2 = r1, r2_px = r1_px;
    if (seq->first_spec.kind == 3) {
        r1 = seq->first_spec.size / 2;
        r1_px = xform_scale_clamp(r1, scale);
    }
    if (seq->last_spec.kind == 3) {
        r2 = seq->last_spec.size / 2;
        r2_px = xform_scale_clamp(r2, scale);
    }
    // 2. the end circles
    sym_seq_circle(x1, y1, r1_px, ctx);
    sym_seq_circle(x2, y2, r2_px, ctx);
    // 3. the hits between; without a count, as many as fit (none when no
    // radius is positive)
    std::int64_t n = seq->hits;
    if (n < 1) {
        const std::int64_t pitch = 2 * (std::int64_t(r1) + r2);
        n = pitch > 0 ? geo_distance(x1, y1, x2, y2) / pitch : 1;
    }
    if (n > 1) {
        // a file's count may be huge: no more circles than device pixels along the row
        std::int32_t ax = 0, ay = 0, bx = 0, by = 0;
        draw_xform_point(x1, y1, &ax, &ay, ctx->xform);
        draw_xform_point(x2, y2, &bx, &by, ctx->xform);
        const std::int64_t run = std::max(std::llabs(std::int64_t(bx) - ax), std::llabs(std::int64_t(by) - ay));
        const std::int64_t drawn = std::min(n - 1, run);
        const std::int64_t sx = (std::int64_t(x2) - x1) / n, sy = (std::int64_t(y2) - y1) / n;
        for (std::int64_t i = 1; i <= drawn; ++i) {
            // evenly spread over the n - 1 places when fewer are drawn
            const std::int64_t k = drawn == n - 1 ? i : std::llround(double(i) * double(n - 1) / double(drawn));
            sym_seq_circle(std::int32_t(x1 + k * sx), std::int32_t(y1 + k * sy), r2_px, ctx);
        }
    }
    // 4. a one-pixel line joins the ends
    draw_line_ctx(x1, y1, x2, y2, ctx);
    return 1;
}
