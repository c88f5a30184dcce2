// Pick rows of the panel and the Symbol editor: step images, placed symbol
// instances, symbol drill sequences (by the span from their first to their
// last drill) and symbol drill hits.
#include <algorithm>

#include "display/display.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/pick_internal.h"
#include "poly/poly.h"

namespace {

// The records of a row's list in order, `next` stepping on; the candidate
// after the one the cursor recorded is returned as a new reference.
template <class T, class Next, class Counts, class Make>
ItemRef* find_in_list(SelectionFilter* f, int kind, bool served, ListHead* list, Next next, Counts counts, Make make)
{
    // A cursor held by another row is left untouched, so that row can still resume from it.
    if (pick_cursor_foreign(f, kind))
        return nullptr;
    bool resume = pick_cursor_begin(f, kind);
    // Clearing the cursor here frees it for other rows, since a kind left in place would make them
    // all refuse.
    if (!served || !list) {
        pick_cursor_reset(f);
        return nullptr;
    }
    // Resuming steps on from the recorded pointer itself, so that record must still be alive and
    // linked when the next pick comes.
    T* at = resume ? next(pick_cursor_get<T>(f, kPickCurRecord)) : static_cast<T*>(list->first);
    for (; at; at = next(at)) {
        if (!counts(at))
            continue;
        // The cursor is written before the reference is made. If make gives null, the loop is left
        // and the reset below clears it again.
        f->cursor_kind = kind;
        // The layer word holds the list in these rows, not a layer, and the resume above reads
        // only the record word.
        pick_cursor_set(f, kPickCurLayer, list);
        pick_cursor_set(f, kPickCurRecord, at);
        if (ItemRef* ref = make(at))
            return ref;
        break;
    }
    pick_cursor_reset(f);
    return nullptr;
}

bool panel(AppState* app) { return pick_context(app) == PickContext::Panel; }
bool symbol_editor(AppState* app) { return pick_context(app) == PickContext::Symbol; }

Box image_box(StepImage* image)
{
    Box b{};
    pnl_image_box(image, &b);
    return b;
}

Box inst_box(SymInst* inst)
{
    Box b{};
    sym_inst_box(&b, inst);
    return b;
}

// The span of a drill sequence; false without one.
bool span_of(SymDrillSeq* seq, std::int32_t first[2], std::int32_t last[2])
{
    return sym_drill_seq_ends(seq, first, last) != 0;
}

// The ends are set only when span_of succeeds, so the && must keep this order or the segment test
// would read unset values.
bool span_meets(SymDrillSeq* seq, const Box& box)
{
    std::int32_t a[2], b[2];
    return span_of(seq, a, b) && geo_segment_meets_box(a[0], a[1], b[0], b[1], &box);
}

}  // namespace

ItemRef* pick_find_step_images(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                               std::int32_t miny, SelectionFilter* f)
{
    Box box{minx, maxy, maxx, miny};
    // This guards a null app only. In other editors the list may be fetched all the same, and the
    // served argument turns the pick down.
    ListHead* list = app ? pnl_image_list(app->panel) : nullptr;
    // The 67 must agree with the kind of this handler's row in pick_table, as the cursor is
    // matched by that number. The same holds for 68, 69 and 70 below.
    return find_in_list<StepImage>(
        f, 67, panel(app), list, pnl_image_next,
        [&](StepImage* image) {
            // Any overlap of the boxes is enough to find an image; crossing and mode matter to the
            // collectors only.
            Box b = image_box(image);
            return geo_boxes_overlap(&b, &box) != 0;
        },
        [&](StepImage* image) { return ref_make_step_image(list, image); });
}

int pick_collect_step_images(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                             std::int32_t miny, int crossing, int mode, SelectionFilter* f, ListHead* out)
{
    // panel() is false for a null app, so app->panel can be read below without a further test.
    if (!f || !panel(app))
        return 0;
    Box area{minx, maxy, maxx, miny};
    ListHead* list = pnl_image_list(app->panel);
    int n = 0;
    for (auto* image = static_cast<StepImage*>(list ? list->first : nullptr); image; image = pnl_image_next(image)) {
        Box b = image_box(image);
        // Images already highlighted are passed over, whichever way the area test would go.
        if (!pnl_image_is_highlighted(image) && pick_box_decide(&b, &area, crossing, mode))
            n += pick_put(out, [&] { return ref_make_step_image(list, image); });
    }
    return n;
}

ItemRef* pick_find_symbols(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                           std::int32_t miny, SelectionFilter* f)
{
    Box box{minx, maxy, maxx, miny};
    // Symbol instances are served in two editors, and sym_inst_list_of_panel supplies the list for
    // both.
    bool served = panel(app) || symbol_editor(app);
    // Outside those two editors the list is not asked for, and find_in_list then clears the cursor
    // and returns null.
    ListHead* list = served ? sym_inst_list_of_panel(app) : nullptr;
    return find_in_list<SymInst>(
        f, 68, served, list, sym_inst_next,
        [&](SymInst* inst) {
            Box b = inst_box(inst);
            return geo_boxes_overlap(&b, &box) != 0;
        },
        [&](SymInst* inst) { return ref_make_symbol(list, inst); });
}

int pick_collect_symbols(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx, std::int32_t miny,
                         int crossing, int mode, SelectionFilter* f, ListHead* out)
{
    if (!f || !(panel(app) || symbol_editor(app)))
        return 0;
    Box area{minx, maxy, maxx, miny};
    ListHead* list = sym_inst_list_of_panel(app);
    int n = 0;
    for (auto* inst = static_cast<SymInst*>(list ? list->first : nullptr); inst; inst = sym_inst_next(inst)) {
        Box b = inst_box(inst);
        // The box alone decides: inside the area is taken with mode 0, apart from it with mode 1,
        // and a partial overlap only when crossing is set.
        if (!sym_inst_is_highlighted(inst) && pick_box_decide(&b, &area, crossing, mode))
            n += pick_put(out, [&] { return ref_make_symbol(list, inst); });
    }
    return n;
}

ItemRef* pick_find_drill_sequences(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                                   std::int32_t miny, SelectionFilter* f)
{
    Box box{minx, maxy, maxx, miny};
    ListHead* list = symbol_editor(app) ? sym_doc_drill_seqs(app) : nullptr;
    // A sequence is found by the straight line between its two ends, so a drill lying off that
    // line does not make it a hit.
    return find_in_list<SymDrillSeq>(
        f, 69, symbol_editor(app), list, sym_drill_seq_next, [&](SymDrillSeq* seq) { return span_meets(seq, box); },
        [&](SymDrillSeq* seq) { return ref_make_drill_seq(list, seq); });
}

int pick_collect_drill_sequences(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                                 std::int32_t miny, int crossing, int mode, SelectionFilter* f, ListHead* out)
{
    if (!f || !symbol_editor(app))
        return 0;
    Box area{minx, maxy, maxx, miny};
    ListHead* list = sym_doc_drill_seqs(app);
    int n = 0;
    for (auto* seq = static_cast<SymDrillSeq*>(list ? list->first : nullptr); seq; seq = sym_drill_seq_next(seq)) {
        if (sym_drill_seq_is_highlighted(seq))
            continue;
        // Zeroed because the span box below is built even when span_of fails and leaves the ends
        // unset.
        std::int32_t a[2] = {0, 0}, b[2] = {0, 0};
        bool meets = span_of(seq, a, b) && geo_segment_meets_box(a[0], a[1], b[0], b[1], &area);
        // A span that does not meet the area counts as not overlapping it.
        Box span{std::min(a[0], b[0]), std::max(a[1], b[1]), std::max(a[0], b[0]), std::min(a[1], b[1])};
        // The line is tested before the box, since a slanted span's box covers ground the line
        // never touches. A span from (0,0) to (100,100) misses an area from (60,0) to (80,20)
        // although the boxes overlap, so it is taken with mode 1 only. A sequence without a span
        // is treated the same way.
        bool selected = meets ? pick_box_decide(&span, &area, crossing, mode) : mode == 1;
        if (selected)
            n += pick_put(out, [&] { return ref_make_drill_seq(list, seq); });
    }
    return n;
}

ItemRef* pick_find_drill_hits(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                              std::int32_t miny, SelectionFilter* f)
{
    Box box{minx, maxy, maxx, miny};
    ListHead* list = symbol_editor(app) ? sym_doc_drill_hits(app) : nullptr;
    return find_in_list<SymDrillHit>(
        f, 70, symbol_editor(app), list, sym_drill_hit_next,
        [&](SymDrillHit* hit) {
            std::int32_t xy[2];
            // xy is read only after sym_drill_hit_xy has reported success; a hit without a
            // position is never found.
            return sym_drill_hit_xy(hit, xy) && geo_point_in_box(xy[0], xy[1], &box);
        },
        [&](SymDrillHit* hit) { return ref_make_drill_hit(list, hit); });
}

// The crossing argument has no name because a hit is judged as a point, which cannot lie partly in
// the area.
int pick_collect_drill_hits(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                            std::int32_t miny, int, int mode, SelectionFilter* f, ListHead* out)
{
    if (!f || !symbol_editor(app))
        return 0;
    Box area{minx, maxy, maxx, miny};
    ListHead* list = sym_doc_drill_hits(app);
    int n = 0;
    for (auto* hit = static_cast<SymDrillHit*>(list ? list->first : nullptr); hit; hit = sym_drill_hit_next(hit)) {
        std::int32_t xy[2];
        // A hit without a position is left out in both modes, unlike a sequence without a span,
        // which mode 1 takes.
        if (!sym_hit_highlighted(hit) && sym_drill_hit_xy(hit, xy) &&
            pick_point_decide(xy[0], xy[1], &area, mode))
            n += pick_put(out, [&] { return ref_make_drill_hit(list, hit); });
    }
    return n;
}
