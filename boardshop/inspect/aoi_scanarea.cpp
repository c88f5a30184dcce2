// Definition mode 1: the scan areas of the working layer drawn on the
// design with two corners, deleted by a click, the alignment frame chosen by
// a click, and the last additions or deletions undone and redone. Works on
// the set-up data's working scan-area list; the undo list holds the areas an
// undo or a deletion took out of it.
#include <cstdint>

#include "frame/cmd.h"
#include "frame/frame.h"
#include "inspect/aoi_draw.h"
#include "inspect/aoi_modes.h"
#include "inspect/aoi_records.h"
#include "inspect/aoi_rect.h"
#include "inspect/aoi_setup.h"
#include "inspect/aoi_tables.h"
#include "inspect/aoi_tile.h"
#include "plat/plat.h"

namespace {

constexpr int kSaRubberRect = 2;  // feedback kind: the rectangle from the anchor

struct ScanAreaMode {
    int undo_count = 0;  // additions and deletions that may be undone
    int redo_count = 0;  // undos that may be redone
};
ScanAreaMode g_aoi_scan_mode;

void sa_message(const char* text, const char* caption)
{
    plat::MessageBox(nullptr, text, caption, plat::MB_OK);
}

int sa_layer_number(const AoiSetupData* d)
{
    return d && d->layer ? d->layer->design_layer : -1;
}

void sa_draw(AppState* app, const AoiSetupData* d, int show)
{
    aoi_areas_draw(app, d->areas, show, 1, sa_layer_number(d));
}

void sa_free_area(void* record) { aoi_area_free(static_cast<AoiScanArea*>(record)); }

void sa_empty_undo(AoiSetupData* d)
{
    plist_clear_with(d->undo, sa_free_area);
    g_aoi_scan_mode.undo_count = g_aoi_scan_mode.redo_count = 0;
}

// Areas 1, 2, ... in list order; every frame carries its area's number.
void sa_renumber(ListHead* areas)
{
    int number = 0;
    AOI_FOR_EACH(AoiScanArea, area, areas) {
        area->number = ++number;
        AOI_FOR_EACH(AoiFrame, frame, area->frames)
            frame->area = number;
    }
}

AoiScanArea* sa_first(const ListHead* areas)
{
    return areas && areas->first ? static_cast<AoiScanArea*>(static_cast<PtrNode*>(areas->first)->record) : nullptr;
}

// The first area takes the frame (1, 1) when no area has an alignment frame.
void sa_align_first_if_none(ListHead* areas)
{
    AoiScanArea* first = sa_first(areas);
    if (first && !aoi_areas_have_align(areas))
        first->align_frame[0] = first->align_frame[1] = 1;
}

void sa_prompt(AppState* app)
{
    const char* text = "Defining Scan Area...Left mouse to delete, Right mouse to exit";
    if (aoi_sub_mode() == kAoiSubAdd)
        text = app->command->sub_state == 1 ? "Defining Scan Area...Left mouse for 2nd corner, Right mouse to exit"
                                            : "Defining Scan Area...Left mouse for 1st corner, Right mouse to exit";
    else if (aoi_sub_mode() == kAoiSubAlign)
        text = "Selecting align frame...Left mouse to select, Right mouse to exit";
    ui_status_message(app, text);
}

void sa_mode_start(AppState* app, AoiSetupData* d)
{
    // The sub-mode is settled before the view turns: the view commands
    // suspend and resume the mode, and the resume applies the requests.
    for (int v : {kAoiSubAdd, kAoiActNone}) {
        aoi_set_sub_mode(v);
        aoi_request_sub_mode(v);
    }
    g_aoi_scan_mode = ScanAreaMode{};
    aoi_set_changed(0);
    aoi_mode_start_common(app);
    app->command->sub_state = 0;
    sa_draw(app, d, 1);
}

void sa_add_point(AppState* app, AoiSetupData* d, std::int32_t x, std::int32_t y)
{
    CommandState* c = app->command;
    if (c->sub_state == 0) {
        c->p1x = x;
        c->p1y = y;
        const std::int32_t first[2] = {x, y};
        ui_feedback_set(app, kSaRubberRect, first, nullptr);
        c->sub_state = 1;
        return;
    }
    ui_feedback_set(app, 0, nullptr, nullptr);
    c->sub_state = 0;
    if (!aoi_rect_clear_of(c->p1x, c->p1y, x, y, d->areas)) {
        sa_message("Overlapped scan area is not allowed. \nTo proceed, please delete the unwanted scan area(s) first",
                   "Invalid scan area");
        return;
    }
    AoiScanArea* area = aoi_area_new();
    if (!area) {
        sa_message("Not enough memory, please close the application", "");
        return;
    }
    aoi_box_normalize(&area->rect, c->p1x, c->p1y, x, y);
    const Box& r = area->rect;
    aoi_scan_area_set_origin(d->layer, area, r.minx, r.maxy, r.maxx, r.miny);
    area->number = d->areas->count + 1;
    aoi_frames_clear(area->frames);
    if (!aoi_scan_area_tile(d->layer, area) && !aoi_scan_area_tile_told())
        sa_message("Not enough memory, please close the application", "");
    plist_push(d->areas, area);
    if (d->areas->count == 1)
        area->align_frame[0] = area->align_frame[1] = 1;
    ++g_aoi_scan_mode.undo_count;
    aoi_set_changed(1);
}

void sa_align_point(AppState* app, AoiSetupData* d, std::int32_t x, std::int32_t y)
{
    AoiScanArea* area = aoi_area_at_point(d->areas, x, y);
    if (!area)
        return;
    sa_draw(app, d, 0);
    aoi_areas_clear_align(d->areas);
    // none when the point lies in no frame or in the overlap of several
    if (const AoiFrame* frame = aoi_area_frame_at_point(area, x, y)) {
        area->align_frame[0] = frame->col;
        area->align_frame[1] = frame->row;
    }
    aoi_set_changed(1);
    sa_draw(app, d, 1);
}

void sa_delete_point(AppState* app, AoiSetupData* d, std::int32_t x, std::int32_t y)
{
    sa_draw(app, d, 0);
    AoiScanArea* area = aoi_area_at_point(d->areas, x, y);
    if (!area)
        return;
    for (auto* node = static_cast<PtrNode*>(d->areas->first); node; node = node->next)
        if (node->record == area) {
            plist_append(d->undo, plist_take(d->areas, node));
            break;
        }
    sa_renumber(d->areas);
    ++g_aoi_scan_mode.undo_count;
    aoi_set_changed(1);
    sa_align_first_if_none(d->areas);
}

// A requested sub-mode on resume: a switch clears the sub-state, and one
// away from add or delete forgets what could be undone.
void sa_apply_sub_mode(AppState* app, AoiSetupData* d)
{
    const int from = aoi_sub_mode(), to = aoi_requested_sub_mode();
    if (from == to) {
        if (from == kAoiSubAdd && app->command->sub_state == 1) {
            const std::int32_t first[2] = {app->command->p1x, app->command->p1y};
            ui_feedback_set(app, kSaRubberRect, first, nullptr);
        }
        return;
    }
    ui_feedback_set(app, 0, nullptr, nullptr);
    app->command->sub_state = 0;
    if (from == kAoiSubAdd || from == kAoiSubDelete)
        sa_empty_undo(d);
    aoi_set_sub_mode(to);
}

void sa_apply_action(AppState* app, AoiSetupData* d)
{
    const int action = aoi_requested_action();
    aoi_set_sub_mode(action);
    const int sub = aoi_sub_mode();
    const bool undo = action == kAoiActUndo && g_aoi_scan_mode.undo_count >= 1;
    const bool redo = action == kAoiActRedo && g_aoi_scan_mode.redo_count >= 1;
    if ((undo || redo) && sub != kAoiSubAlign) {
        sa_draw(app, d, 0);
        // In add an undo takes the last area out, a redo brings it back; in
        // delete the other way round.
        const bool take_out = (sub == kAoiSubAdd) == undo;
        if (take_out) {
            plist_move_last(d->areas, d->undo);
            if (sub == kAoiSubDelete)
                sa_align_first_if_none(d->areas);
        } else {
            plist_move_last(d->undo, d->areas);
            if (sub == kAoiSubDelete)
                aoi_areas_keep_last_align(d->areas);
        }
        g_aoi_scan_mode.undo_count += undo ? -1 : 1;
        g_aoi_scan_mode.redo_count += undo ? 1 : -1;
        sa_renumber(d->areas);
        sa_draw(app, d, 1);
    }
    aoi_set_sub_mode(kAoiActNone);
    aoi_request_sub_mode(kAoiActNone);
}

void sa_mode_end(AppState* app, AoiSetupData* d)
{
    aoi_mode_end_common(app);
    sa_draw(app, d, 0);
    sa_empty_undo(d);
}

void sa_exit(AppState* app, AoiSetupData* d)
{
    aoi_mode_exit_common(app);
    sa_empty_undo(d);
    // leaving with no area stores nothing: the layer keeps its areas
    if (d->areas->count >= 1 && aoi_mode_ask_save(app)) {
        if (!d->layer->scan_areas)
            d->layer->scan_areas = plist_new();
        aoi_areas_copy(d->layer->scan_areas, d->areas);
        d->layer->scan_area_defined = 1;
    }
    sa_draw(app, d, 0);
    aoi_areas_clear(d->areas);
}

}  // namespace

int aoi_mode_scan_area(AppState* app, int event, int x, int y)
{
    AoiSetupData* d = aoi_setup_data();
    if (!app || !app->command || !d || !d->layer || !d->areas || !d->undo)
        return 0;
    switch (event) {
    case kEventStart:
        sa_mode_start(app, d);
        break;
    case kEventPoint:
        if (aoi_sub_mode() == kAoiSubAdd)
            sa_add_point(app, d, x, y);
        else if (aoi_sub_mode() == kAoiSubAlign)
            sa_align_point(app, d, x, y);
        else
            sa_delete_point(app, d, x, y);
        sa_draw(app, d, 1);
        break;
    case kEventEnd:
        sa_mode_end(app, d);
        break;
    case kEventBack:
        sa_exit(app, d);
        break;
    case kEventSuspend:
        aoi_mode_suspend_common(app);
        return 1;
    case kEventResume:
        sa_draw(app, d, 1);
        sa_apply_sub_mode(app, d);
        sa_apply_action(app, d);
        break;
    default:
        break;
    }
    if (!app->command->done)
        sa_prompt(app);
    return 1;
}
