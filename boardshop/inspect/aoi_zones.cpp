// Definition modes 2 and 6: exclusion zones drawn into the working scan
// areas and deleted again with undo and redo, and a region of interest whose
// step-and-repeat image around it becomes exclusion zones; with "Mesh EZ"
// everything outside the repeated images, and the ROI mode's "Erase All".
// A zone drawn inside the master image is copied into every repeated image
// (flag 1) while step-and-repeat is present and replication is on.
#include <cstdint>

#include "frame/cmd.h"
#include "frame/frame.h"
#include "inspect/aoi_draw.h"
#include "inspect/aoi_modes.h"
#include "inspect/aoi_records.h"
#include "inspect/aoi_rect.h"
#include "inspect/aoi_setup.h"
#include "inspect/aoi_sr.h"
#include "inspect/aoi_tables.h"
#include "inspect/aoi_tile.h"
#include "plat/plat.h"

namespace {

constexpr int kZnRubberRect = 2;   // feedback kind: the rectangle from the anchor
constexpr int kZnRoiConverted = 2; // ROI sub-state once the conversion is done

// 1 when the job's step-and-repeat set-up is complete or the design has
// step-and-repeat numbers in use; fixed when a mode starts.
int g_zn_sr_present = 0;

const char* const kZnNoMemory = "Not enough memory, please close the application";

void zn_message(const char* text, const char* caption)
{
    plat::MessageBox(nullptr, text, caption, plat::MB_OK);
}

AoiStepRepeat* zn_sr()
{
    AoiJob* job = aoi_job();
    return job ? job->step_repeat : nullptr;
}

int zn_sr_present()
{
    return aoi_sr_complete(zn_sr()) || app_sr_count() > 0 ? 1 : 0;
}

// A zone follows the repeated images when it lies in the master while
// step-and-repeat is present and replication is on.
bool zn_replicates(const AoiZone* zone)
{
    const AoiStepRepeat* sr = zn_sr();
    return sr && g_zn_sr_present && aoi_replicate() && aoi_rect_inside_of(&sr->master, &zone->rect);
}

// The areas with their zones, and the step-and-repeat drawing while shown.
void zn_draw(AppState* app, const AoiSetupData* d, int show)
{
    aoi_areas_zones_draw(app, d->areas, show);
    if (aoi_show_sr())
        aoi_sr_draw(app, zn_sr(), show);
}

void zn_free_zone(void* record) { aoi_zone_free(static_cast<AoiZone*>(record)); }

// The undo list's zones freed, both histories emptied.
void zn_forget_history(AoiSetupData* d)
{
    plist_clear_with(d->undo, zn_free_zone);
    plist_clear(d->done);
    plist_clear(d->undone);
}

void zn_history_add(ListHead* history, AoiScanArea* area)
{
    PtrNode* node = plist_node_new();
    if (!node) {
        zn_message(kZnNoMemory, "");
        return;
    }
    plist_node_set(node, area);
    plist_append(history, node);
}

// Puts a zone's node at the end of an area's zones, its copies made first so
// that the zone stays the area's last one whichever area the copies fall
// into.
void zn_put_zone(AoiSetupData* d, AoiScanArea* area, PtrNode* node)
{
    auto* zone = static_cast<AoiZone*>(node->record);
    if (zone && zn_replicates(zone))
        aoi_sr_replicate_zone(zn_sr(), zone, d->areas);
    if (!area->zones)
        area->zones = plist_new();
    plist_append(area->zones, node);
}

// Takes an area's last zone into the undo list, with its copies when the
// rule allows.
void zn_take_last_zone(AoiSetupData* d, AoiScanArea* area)
{
    PtrNode* node = plist_take_last(area->zones);
    if (!node)
        return;
    auto* zone = static_cast<AoiZone*>(node->record);
    if (zone && zn_replicates(zone))
        aoi_sr_unreplicate_zone(zn_sr(), zone, d->areas);
    plist_append(d->undo, node);
}

// The undo list's last zone back at the end of the area's zones.
void zn_put_back_zone(AoiSetupData* d, AoiScanArea* area)
{
    if (PtrNode* node = plist_take_last(d->undo))
        zn_put_zone(d, area, node);
}

void zn_start_common(AppState* app, AoiSetupData* d)
{
    aoi_set_replicate(1);
    g_zn_sr_present = zn_sr_present();
    aoi_set_changed(0);
    aoi_mode_start_common(app);
    app->command->sub_state = 0;
    aoi_areas_zones_draw(app, d->areas, 1);
    aoi_set_show_sr(1);
    aoi_sr_draw(app, zn_sr(), 1);
}

// ---- mode 2: exclusion zones --------------------------------------------------------

void ez_prompt(AppState* app)
{
    if (aoi_sub_mode() == kAoiSubDelete)
        ui_status_message(app, "Defining Exclusion Zone...Left mouse to delete, Right mouse to exit");
    else if (app->command->sub_state == 1)
        ui_status_message(app, "Defining Exclusion Zone...Left mouse for 2nd corner, Right mouse to exit");
    else
        ui_status_message(app, "Defining Exclusion Zone...Left mouse for 1st corner, Right mouse to exit");
}

void ez_start(AppState* app, AoiSetupData* d)
{
    // The sub-mode is settled before the view turns: the view commands
    // suspend and resume the mode, and the resume applies the requests.
    for (int v : {kAoiSubAdd, kAoiActNone}) {
        aoi_set_sub_mode(v);
        aoi_request_sub_mode(v);
    }
    zn_forget_history(d);
    zn_start_common(app, d);
}

void ez_add_point(AppState* app, AoiSetupData* d, std::int32_t x, std::int32_t y)
{
    CommandState* c = app->command;
    if (c->sub_state == 0) {
        c->p1x = x;
        c->p1y = y;
        const std::int32_t first[2] = {x, y};
        ui_feedback_set(app, kZnRubberRect, first, nullptr);
        c->sub_state = 1;
        return;
    }
    ui_feedback_set(app, 0, nullptr, nullptr);
    c->sub_state = 0;
    Box rect;
    aoi_box_normalize(&rect, c->p1x, c->p1y, x, y);
    AoiScanArea* area = aoi_area_containing_rect(d->areas, &rect);
    if (!area) {
        zn_message("Exclusion zone must be inside of scan area.", "Invalid Exclusion Zone");
        return;
    }
    AoiZone* zone = aoi_zone_new();
    PtrNode* node = zone ? plist_node_new() : nullptr;
    if (!node) {
        aoi_zone_free(zone);
        zn_message(kZnNoMemory, "");
        return;
    }
    zone->rect = rect;
    zone->flag = 0;
    plist_node_set(node, zone);
    zn_put_zone(d, area, node);
    zn_history_add(d->done, area);
    aoi_set_changed(1);
    zn_draw(app, d, 1);
}

void ez_delete_point(AppState* app, AoiSetupData* d, std::int32_t x, std::int32_t y)
{
    zn_draw(app, d, 0);
    AoiScanArea* owner = nullptr;
    PtrNode* found = nullptr;
    AOI_FOR_EACH(AoiScanArea, area, d->areas) {
        if (!aoi_rect_has_point(x, y, &area->rect))
            continue;
        for (auto* node = area->zones ? static_cast<PtrNode*>(area->zones->first) : nullptr; node && !found;
             node = node->next) {
            auto* zone = static_cast<AoiZone*>(node->record);
            if (!zone || !aoi_rect_has_point(x, y, &zone->rect))
                continue;
            if (zone->flag == 1)
                zn_message("This is a step&repeated exclusion zone", "Error");
            else
                found = node;
        }
        if (found) {
            owner = area;
            break;
        }
    }
    if (found) {
        auto* zone = static_cast<AoiZone*>(found->record);
        // the copies go whatever replication is set to
        const AoiStepRepeat* sr = zn_sr();
        if (sr && aoi_rect_inside_of(&sr->master, &zone->rect))
            aoi_sr_unreplicate_zone(sr, zone, d->areas);
        plist_append(d->undo, plist_take(owner->zones, found));
        zn_history_add(d->done, owner);
        aoi_set_changed(1);
    }
    zn_draw(app, d, 1);
}

void ez_apply_sub_mode(AppState* app, AoiSetupData* d)
{
    const int from = aoi_sub_mode(), to = aoi_requested_sub_mode();
    const bool to_delete = from == kAoiSubAdd && to == kAoiSubDelete;
    const bool to_add = from == kAoiSubDelete && to == kAoiSubAdd;
    if (!to_delete && !to_add) {
        if (from == kAoiSubAdd && app->command->sub_state == 1) {
            const std::int32_t first[2] = {app->command->p1x, app->command->p1y};
            ui_feedback_set(app, kZnRubberRect, first, nullptr);
        }
        return;
    }
    ui_feedback_set(app, 0, nullptr, nullptr);
    app->command->sub_state = 0;
    zn_forget_history(d);
    aoi_set_sub_mode(to);
}

// Undo and redo: the entry at the end of one history names the area; in add
// an undo takes the area's last zone out and a redo puts it back, in delete
// the other way round; the entry moves to the other history.
void ez_apply_action(AppState* app, AoiSetupData* d)
{
    const int action = aoi_requested_action();
    aoi_set_sub_mode(action);
    const int sub = aoi_sub_mode();
    ListHead* from = action == kAoiActUndo ? d->done : action == kAoiActRedo ? d->undone : nullptr;
    ListHead* to = action == kAoiActUndo ? d->undone : d->done;
    if (from && from->last && (sub == kAoiSubAdd || sub == kAoiSubDelete)) {
        auto* area = static_cast<AoiScanArea*>(static_cast<PtrNode*>(from->last)->record);
        zn_draw(app, d, 0);
        if ((sub == kAoiSubAdd) == (action == kAoiActUndo))
            zn_take_last_zone(d, area);
        else
            zn_put_back_zone(d, area);
        plist_move_last(from, to);
        zn_draw(app, d, 1);
    }
    aoi_set_sub_mode(kAoiActNone);
    aoi_request_sub_mode(kAoiActNone);
}

// ---- mode 6: region of interest -------------------------------------------------------

void roi_point(AppState* app, AoiSetupData* d, std::int32_t x, std::int32_t y)
{
    CommandState* c = app->command;
    const AoiStepRepeat* sr = zn_sr();
    const char* const outside_areas = "ROI(Region Of Interest) must be inside of scan area.";
    const char* const outside_images = "ROI(Region Of Interest) must be inside of step&repeated images.";
    if (c->sub_state == kZnRoiConverted) {
        zn_message("You already done a conversion from ROI to Exclusion zones.", "Info");
        return;
    }
    Box image;
    if (c->sub_state == 0) {
        if (!aoi_area_at_point(d->areas, x, y))
            zn_message(outside_areas, "Info");
        else if (aoi_sr_image_at_point(sr, x, y, &image) != 0)
            zn_message(outside_images, "Info");
        else {
            c->p1x = x;
            c->p1y = y;
            const std::int32_t first[2] = {x, y};
            ui_feedback_set(app, kZnRubberRect, first, nullptr);
            c->sub_state = 1;
        }
        return;
    }
    // a refused second corner leaves the first one pending
    Box roi;
    aoi_box_normalize(&roi, c->p1x, c->p1y, x, y);
    AoiScanArea* area = aoi_area_containing_rect(d->areas, &roi);
    if (!area) {
        zn_message(outside_areas, "Info");
        return;
    }
    if (aoi_sr_image_around(sr, &roi, &image) != 0) {
        zn_message(outside_images, "Info");
        return;
    }
    zn_draw(app, d, 0);
    ListHead pieces{};
    aoi_rect_subtract(&image, &roi, &pieces);
    while (PtrNode* node = plist_take(&pieces, static_cast<PtrNode*>(pieces.first)))
        zn_put_zone(d, area, node);
    zn_draw(app, d, 1);
    aoi_set_changed(1);
    c->sub_state = kZnRoiConverted;
    ui_feedback_set(app, 0, nullptr, nullptr);
}

// ---- shared event steps -----------------------------------------------------------------

void zn_end(AppState* app, AoiSetupData* d, bool zones)
{
    aoi_mode_end_common(app);
    zn_draw(app, d, 0);
    if (zones)
        zn_forget_history(d);
}

void zn_exit(AppState* app, AoiSetupData* d, bool zones)
{
    aoi_mode_exit_common(app);
    if (zones)
        zn_forget_history(d);
    if (aoi_mode_ask_save(app)) {
        if (!d->layer->scan_areas)
            d->layer->scan_areas = plist_new();
        aoi_areas_copy(d->layer->scan_areas, d->areas);
    }
    zn_draw(app, d, 0);
    aoi_areas_clear(d->areas);
}

AoiSetupData* zn_data(AppState* app)
{
    AoiSetupData* d = aoi_setup_data();
    if (!app || !app->command || !d || !d->layer || !d->areas || !d->undo || !d->done || !d->undone)
        return nullptr;
    return d;
}

// The zone and ROI modes' toolbar actions change their working data only
// while one of them runs.
AoiSetupData* zn_running_data(AppState* app)
{
    if (aoi_state() != kAoiStateDefining || (aoi_mode() != kAoiModeZone && aoi_mode() != kAoiModeRoi))
        return nullptr;
    return zn_data(app);
}

}  // namespace

int aoi_mode_zones(AppState* app, int event, int x, int y)
{
    AoiSetupData* d = zn_data(app);
    if (!d)
        return 0;
    switch (event) {
    case kEventStart:
        ez_start(app, d);
        break;
    case kEventPoint:
        if (aoi_sub_mode() == kAoiSubDelete)
            ez_delete_point(app, d, x, y);
        else
            ez_add_point(app, d, x, y);
        break;
    case kEventEnd:
        zn_end(app, d, true);
        break;
    case kEventBack:
        zn_exit(app, d, true);
        break;
    case kEventSuspend:
        aoi_mode_suspend_common(app);
        return 1;
    case kEventResume:
        zn_draw(app, d, 1);
        ez_apply_sub_mode(app, d);
        ez_apply_action(app, d);
        break;
    default:
        break;
    }
    if (!app->command->done)
        ez_prompt(app);
    return 1;
}

int aoi_mode_roi(AppState* app, int event, int x, int y)
{
    AoiSetupData* d = zn_data(app);
    if (!d)
        return 0;
    switch (event) {
    case kEventStart:
        zn_start_common(app, d);
        break;
    case kEventPoint:
        roi_point(app, d, x, y);
        break;
    case kEventEnd:
        zn_end(app, d, false);
        break;
    case kEventBack:
        zn_exit(app, d, false);
        break;
    case kEventSuspend:
        aoi_mode_suspend_common(app);
        return 1;
    case kEventResume:
        zn_draw(app, d, 1);
        if (app->command->sub_state == 1) {
            const std::int32_t first[2] = {app->command->p1x, app->command->p1y};
            ui_feedback_set(app, kZnRubberRect, first, nullptr);
        }
        break;
    default:
        break;
    }
    if (!app->command->done)
        ui_status_message(app, "Left mouse to define ROI(Region of interest) rectangle, Right mouse to exit");
    return 1;
}

int aoi_mesh_ez(AppState* app)
{
    AoiSetupData* d = zn_running_data(app);
    g_zn_sr_present = zn_sr_present();
    if (!d || !g_zn_sr_present)
        return 0;
    zn_draw(app, d, 0);
    zn_forget_history(d);
    AOI_FOR_EACH(AoiScanArea, area, d->areas)
        aoi_area_exclude_outside_images(area, zn_sr());
    aoi_set_changed(1);
    zn_draw(app, d, 1);
    return 1;
}

int aoi_erase_zones(AppState* app)
{
    AoiSetupData* d = zn_running_data(app);
    if (!d)
        return 0;
    if (ui_ask_ok_cancel(app, "This command will erase all your exclusion zones.", "Warning") != 0)
        return 0;
    zn_draw(app, d, 0);
    app->command->sub_state = 0;
    ui_feedback_set(app, 0, nullptr, nullptr);
    AOI_FOR_EACH(AoiScanArea, area, d->areas)
        aoi_zones_clear(area->zones);
    zn_draw(app, d, 1);
    return 1;
}
