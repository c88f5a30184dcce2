// The single-object checks of a pass (minimum track width, minimum pad
// size, redundant stacked pads) and the clearance of a layer's objects to
// the board outline, each over the DRC area of one layer.
#include "checks/checks.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "aperture/aperture.h"
#include "frame/frame.h"
#include "model/records.h"

namespace {

// the smallest size of an aperture: the diameter of a round one, the
// smaller side of any other
std::int32_t drc_smallest_size(Aperture* aperture)
{
    // A missing aperture counts as size 0, which falls below every positive minimum. The track
    // check drops such objects before it asks for a size.
    if (!aperture)
        return 0;
    const std::int32_t x = apt_size_x(aperture), y = apt_size_y(aperture);
    // With one side zero or negative, the other side is the size: 50 by 0 gives 50, where the
    // plain minimum would give 0 and report a false violation.
    if (x <= 0 || y <= 0)
        return std::max(x, y);
    return std::min(x, y);
}

// The frame of the three single-object checks: the report section,
// journalling suspended, the earlier violations of the area purged, the
// candidates collected and walked with the meter.
template <typename Each>
int drc_single_frame(AppState* app, std::uint32_t kind, int pass_id, int layer, std::int32_t value,
                     const char* filter, const char* what, Each each)
{
    // This test comes before the report section opens and recording stops, so a cancelled run
    // leaves neither half done.
    if (drc_cancelled(app))
        return 1;
    const long long started = drc_report_run_begin(app, kind, pass_id, layer, -1, value, filter, nullptr);
    const int was = undo_recording();
    // Purging and recording violations both happen with recording off. The path from here to the
    // restore has no early return, and the old setting is put back instead of a plain "on", so a
    // caller that had already switched it off keeps it off.
    undo_set_recording(0);
    const Box area = drc_area(app);
    // Purging before the walk means that a second run over the same area replaces its results
    // instead of adding to them.
    drc_violations_purge_area(app, kind, &area, layer, -1);
    // The list is null when nothing matches, so the callback has to accept null. It only borrows
    // the list, which is released below.
    ListHead* refs = drc_collect(app, &area, layer, kind, filter, 1);
    char caption[96];
    // Layer numbers count from 0 inside and are shown from 1: pass 3 on layer 0 reads "DRC 3: Min
    // Trk size on Lyr 1".
    std::snprintf(caption, sizeof caption, "%s %ld: %s %s%ld", "DRC", long(pass_id), what, "on Lyr ",
                  long(layer) + 1);
    each(refs, caption);
    drc_refs_free(refs);
    drc_report_run_end(app, kind, pass_id, layer, -1, value, started);
    undo_set_recording(was);
    // Read last, so that a cancel during the walk or at the closing of the meter reaches the
    // caller as nonzero.
    return drc_cancelled(app);
}

// each collected reference with a progress step, until cancelled
template <typename Visit>
void drc_walk_refs(AppState* app, ListHead* refs, const char* caption, Visit visit)
{
    drc_progress_open(caption);
    // The counter grows by 100 per reference, so counter / total is already a percentage: the
    // third of 50 references gives 300 / 50 = 6.
    const long total = refs ? refs->count : 0;
    long counter = 0;
    // The next link is read after the visit, so a visitor must not free or unlink its reference.
    for (auto* r = refs ? static_cast<ItemRef*>(refs->first) : nullptr; r && !drc_cancelled(app); r = r->next) {
        // A cancel noticed in this step still lets the current object be visited; the loop ends at
        // its next test.
        drc_progress_step(app, &counter, total);
        visit(r);
    }
    drc_progress_close(app);
}

}  // namespace

int drc_check_mintrk(AppState* app, int pass_id, int layer, std::int32_t minimum, const char* filter)
{
    return drc_single_frame(app, DRCF_MINTRK, pass_id, layer, minimum, filter, "Min Trk size",
                            [&](ListHead* refs, const char* caption) {
                                drc_walk_refs(app, refs, caption, [&](ItemRef* r) {
                                    ShapeRec s{};
                                    // Polygons and objects without an aperture have no track width
                                    // to measure and are passed over.
                                    if (!drc_item_info(app, r, &s) || s.kind == kShapePoly || !s.aperture)
                                        return;
                                    const std::int32_t width = drc_smallest_size(s.aperture);
                                    // The comparison is strict: with a minimum of 8, a width of 8
                                    // passes and 7 is recorded.
                                    if (width < minimum)
                                        drc_record_violation(app, DRCF_MINTRK, pass_id, layer, -1, minimum, width, 0,
                                                             0, 0, 0, r, nullptr);
                                });
                            });
}

int drc_check_minpad(AppState* app, int pass_id, int layer, std::int32_t minimum, const char* filter)
{
    return drc_single_frame(app, DRCF_MINPAD, pass_id, layer, minimum, filter, "Min Pad size",
                            [&](ListHead* refs, const char* caption) {
                                drc_walk_refs(app, refs, caption, [&](ItemRef* r) {
                                    ShapeRec s{};
                                    if (!drc_flash_info(app, r, &s))
                                        return;
                                    const std::int32_t size = drc_smallest_size(s.aperture);
                                    if (size < minimum)
                                        drc_record_violation(app, DRCF_MINPAD, pass_id, layer, -1, minimum, size, 0,
                                                             0, 0, 0, r, nullptr);
                                });
                            });
}

// Puts the collected pads in a spatial index and compares each with its neighbours there, which
// avoids testing every pad against every other. Two pads of equal size but from different aperture
// entries do not count as redundant.
int drc_check_redunpad(AppState* app, int pass_id, int layer, const char* filter)
{
    return drc_single_frame(app, DRCF_REDUNPAD, pass_id, layer, 0, filter, "Redundant Pads",
                            [&](ListHead* refs, const char* caption) {
                                const Box area = drc_area(app);
                                DrcIndex* ix = drc_index_new();
                                // If the sort fails, no meter opens and nothing is recorded, but
                                // the index is still freed below.
                                if (drc_sort(app, &area, 0, refs, 6, ix)) {
                                    drc_progress_open(caption);
                                    // The total comes from the index and not from the collected
                                    // list, because the loop steps once per index entry.
                                    const long total = drc_index_count(ix);
                                    long counter = 0;
                                    std::vector<int> near;
                                    for (int i = 0; i < drc_index_count(ix) && !drc_cancelled(app); ++i) {
                                        drc_progress_step(app, &counter, total);
                                        ShapeRec a{};
                                        if (!drc_flash_info(app, drc_index_ref(ix, i), &a))
                                            continue;
                                        // The box query only narrows the candidates. Pads can
                                        // overlap without being stacked, so the exact comparison
                                        // still has to follow.
                                        drc_index_query(ix, *drc_index_box(ix, i), i, &near);
                                        for (int j : near) {
                                            ShapeRec b{};
                                            // the same point and the same entry of the aperture table
                                            if (drc_flash_info(app, drc_index_ref(ix, j), &b) &&
                                                a.point.x == b.point.x && a.point.y == b.point.y &&
                                                a.aperture == b.aperture)
                                                drc_record_violation(app, DRCF_REDUNPAD, pass_id, layer, -1, 0, 0, 0,
                                                                     0, 0, 0, drc_index_ref(ix, i), nullptr);
                                        }
                                    }
                                    drc_progress_close(app);
                                }
                                drc_index_free(ix);
                            });
}

// ---- outline clearance -----------------------------------------------------------------

namespace {

// What the element callback needs, handed through its untyped data pointer. One instance serves
// the whole run, so the counter carries on from one border element to the next.
struct DrcOutlineRun {
    AppState* app;
    int pass_id, layer, border;
    std::int32_t clearance;
    // Largest aperture size on each axis; it stays zero without an aperture table, and the search
    // margin then rests on the clearance alone.
    DbPoint largest;
    long counter, total;
};

// One border element (or segment) against the objects of the checked layer
// near it.
int drc_outline_element(void* data, ItemRef* element, const Box* box)
{
    auto* run = static_cast<DrcOutlineRun*>(data);
    AppState* app = run->app;
    if (drc_cancelled(app))
        return 1;
    drc_progress_step(app, &run->counter, run->total);
    Box near = *box;
    // The margin reaches the centre of the largest aperture whose edge could still be too close.
    // For a size of 101 and a clearance of 10 it is 50 + 10 + 1 = 61; the extra unit makes up for
    // the half lost in the integer division.
    const std::int32_t gx = run->largest.x / 2 + run->clearance + 1, gy = run->largest.y / 2 + run->clearance + 1;
    near.minx -= gx;
    near.maxx += gx;
    near.miny -= gy;
    near.maxy += gy;
    ListHead* objects = drc_collect(app, &near, run->layer, DRCF_OUTLINE, "", 1);
    for (auto* r = objects ? static_cast<ItemRef*>(objects->first) : nullptr; r && !drc_cancelled(app);
         r = r->next) {
        // Reports the unchanged counter for each object, so a cancel gets through even while one
        // long element has many objects near it.
        drc_progress_at(app, run->counter, run->total);
        drc_pair(app, DRCF_OUTLINE, run->pass_id, run->border, run->layer, run->clearance, element, r);
    }
    drc_refs_free(objects);
    return drc_cancelled(app);
}

}  // namespace

int drc_check_outline(AppState* app, int pass_id, int layer, int border, std::int32_t clearance, const char* text)
{
    // A pass id of -1 marks a run outside any pass: no clearance is stored and no report section
    // is opened or closed.
    const bool histo = pass_id == -1;
    // The clearance is stored before the cancel test, so the pass keeps it even if the check does
    // not run. The pass runner looks its pass up again before each check for this reason.
    if (!histo)
        if (DrcPass* p = drc_pass_find(app, pass_id))
            p->outline = clearance;
    if (drc_cancelled(app))
        return 1;
    const int was = undo_recording();
    undo_set_recording(0);
    long long started = 0;
    if (!histo)
        started = drc_report_run_begin(app, DRCF_OUTLINE, pass_id, layer, border, clearance, text, nullptr);
    const Box area = drc_area(app);
    drc_violations_purge_area(app, DRCF_OUTLINE, &area, layer, -1);
    ListHead* elements = drc_collect(app, &area, border, DRCF_OUTLINE, "", 0);

    DrcOutlineRun run{app, pass_id, layer, border, clearance, {}, 0, 0};
    if (app->apertures)
        apt_table_max_sizes(app->apertures, &run.largest);
    // a line costs one unit per segment
    for (auto* r = elements ? static_cast<ItemRef*>(elements->first) : nullptr; r; r = r->next) {
        // A line with 5 vertices adds 4 units and one with a single vertex adds none; anything
        // else adds 1. This has to match the callback, which steps once per call, or the meter
        // would run ahead or lag.
        Item* item = r->kind == 1 ? ref_item(r) : nullptr;
        ListHead* v = item && itm_kind(item) == kItemLine ? itm_vertices(item) : nullptr;
        run.total += v ? std::max(v->count - 1, 0) : 1;
    }
    char caption[96];
    std::snprintf(caption, sizeof caption, "%s %ld: %s%s%ld", "DRC", long(pass_id), "Outline ", "on Lyr ",
                  long(layer) + 1);
    drc_progress_open(caption);
    for (auto* r = elements ? static_cast<ItemRef*>(elements->first) : nullptr; r && !drc_cancelled(app);
         r = r->next) {
        // A positive result means the line was handled segment by segment through the callback.
        // Everything else goes on as one whole shape with its own box.
        if (drc_line_segments(app, r, drc_outline_element, &run) > 0)
            continue;
        ShapeRec s{};
        if (!drc_object_shape(app, r, &s))
            continue;
        // The result can be ignored, since the loop condition tests for a cancel itself.
        drc_outline_element(&run, r, &s.box);
    }
    drc_progress_close(app);
    drc_refs_free(elements);
    // Must mirror the condition at the start, as only then was a section begun and a start value
    // obtained.
    if (!histo)
        drc_report_run_end(app, DRCF_OUTLINE, pass_id, layer, border, clearance, started);
    undo_set_recording(was);
    return drc_cancelled(app);
}

// Passes its arguments on unchanged, as do the three functions after it, so the cancel test, purge
// and report apply here too, and nonzero again means cancelled.
int mc_drc_mintrk(AppState* app, int pass_id, int layer, int minimum, const char* filter)
{
    return drc_check_mintrk(app, pass_id, layer, minimum, filter);
}

int mc_drc_minpad(AppState* app, int pass_id, int layer, int minimum, const char* filter)
{
    return drc_check_minpad(app, pass_id, layer, minimum, filter);
}

int mc_drc_redunpad(AppState* app, int pass_id, int layer, const char* filter)
{
    return drc_check_redunpad(app, pass_id, layer, filter);
}

// Beyond running the check, this overwrites the outline clearance kept in the pass, unless the id
// is -1 or unknown.
int mc_drc_outline(AppState* app, int pass_id, int layer, int border, int clearance, const char* text)
{
    return drc_check_outline(app, pass_id, layer, border, clearance, text);
}
