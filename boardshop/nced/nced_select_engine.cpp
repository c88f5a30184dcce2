// The NC selection engine: single picks toggle one object and complete the
// selection, multiple picks gather until a click meets nothing, group mode
// gathers windows until the right button. Works on AppState::selection with
// the caller's pick filter; one command at a time uses it.
#include "nced/nced_select_engine.h"

#include "display/draw/mode_draw.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "nc/nc.h"

namespace {

// nced_select_engine takes one event at a time and keeps its place in the command's sub_state,
// while g_nse holds what must outlast an event: the snap setting to give back, the modes last seen
// and a window's first corner. Clicks go to nse_pick or nse_window_corner, which change the
// application's selection directly. Leaving goes through nse_end, which restores what the start
// event saved, so the start event has to come first.
constexpr std::uint8_t kNseGroup = 0x80, kNseMultiple = 0x40, kNseCross = 0x20, kNseOutside = 0x10;
constexpr int kNseSingle = 0, kNseMulti = 1, kNseFirstCorner = 2, kNseSecondCorner = 3;

struct NseState {
    int saved_snap = 0;
    bool group = false, multiple = false;  // the modes as last seen
    std::int32_t corner_x = 0, corner_y = 0;
};
NseState g_nse;

bool nse_mode(AppState* app, std::uint8_t bit) { return (app->session->select_mode & bit) != 0; }
// the pick sub-state of the selection modes
int nse_sub_state(bool group, bool multiple) { return group ? kNseFirstCorner : multiple ? kNseMulti : kNseSingle; }

bool nse_empty(AppState* app) { return !app->selection || !app->selection->first; }

void nse_end(AppState* app)
{
    edit_mode_multiple_off(app);
    edit_group_mode_off(app);
    app_snap_object_set(app, g_nse.saved_snap);
    ui_feedback_set(app, 0, nullptr, nullptr);
    nced_selection_drop(app);
    nc_expand_dirty(app);
    app->command->done = 1;
}

// A pick toggles the nearest accepted object: an added one is drawn
// highlighted, one taken out normally. 1 when something was picked.
bool nse_pick(AppState* app, std::int32_t x, std::int32_t y, SelectionFilter* filter)
{
    // The old tail is kept because pick_toggle's result does not tell an addition from a removal;
    // a changed tail is taken as an addition and drawn highlighted.
    ListHead* selection = app->selection;
    void* last_before = selection->last;
    if (!pick_toggle(app, x, y, app_snap_distance(app), app_snap_object_on(app), 1, filter, selection))
        return false;
    if (selection->last != last_before)
        draw_ref(app, static_cast<ItemRef*>(selection->last), 4);
    // Purging waits until after the tail comparison, which objects leaving the list would upset.
    edit_sel_purge_dropped(app);
    return true;
}

void nse_window_corner(AppState* app, std::int32_t x, std::int32_t y, SelectionFilter* filter)
{
    CommandState* c = app->command;
    if (c->sub_state == kNseFirstCorner) {
        g_nse.corner_x = x;
        g_nse.corner_y = y;
        c->sub_state = kNseSecondCorner;
        return;
    }
    // The second click may lie on any side of the first: corners (500, 100) and (200, 400) become
    // minx 200, miny 100, maxx 500, maxy 400.
    Box box{g_nse.corner_x, g_nse.corner_y, x, y};
    geo_box_normalize(&box);
    ListHead* found = pick_items_collect(app, box.minx, box.maxy, box.maxx, box.miny, nse_mode(app, kNseCross) ? 1 : 0,
                                         nse_mode(app, kNseOutside) ? 1 : 0, filter);
    // If the append fails, the found references are released here; the list head is freed either
    // way.
    if (found) {
        if (!ref_list_append_list(found, app->selection))
            ref_release_list(found);
        lst_free_head(found);
    }
    ref_list_highlight(app->selection);
    draw_ref_list(app, app->selection, 4);
    // Waiting for a first corner again lets further windows add to the same selection.
    c->sub_state = kNseFirstCorner;
}

void nse_prompt(AppState* app, const char* caption)
{
    const bool group = nse_mode(app, kNseGroup), multiple = nse_mode(app, kNseMultiple);
    edit_select_engine(app, 0, group ? 1 : 0, multiple ? 1 : 0, caption);
    if (app->command->sub_state == kNseSecondCorner) {
        const std::int32_t first[2] = {g_nse.corner_x, g_nse.corner_y};
        ui_feedback_set(app, 2, first, nullptr);
    } else {
        ui_feedback_set(app, 0, nullptr, nullptr);
    }
}

}  // namespace

void nced_selection_drop(AppState* app)
{
    if (!app->selection)
        return;
    // The redraw needs the references, so it comes before the clearing.
    draw_ref_list(app, app->selection, 0);
    edit_sel_clear(app, 1);
}

int nced_select_engine(AppState* app, int x, int y, int event, SelectionFilter* filter, const char* caption)
{
    CommandState* c = app->command;
    int complete = 0;
    switch (event) {
    case kEventStart:
        c->done = 0;
        nced_selection_drop(app);
        edit_mode_group_only_off(app);
        g_nse.group = nse_mode(app, kNseGroup);
        g_nse.multiple = nse_mode(app, kNseMultiple);
        c->sub_state = nse_sub_state(g_nse.group, g_nse.multiple);
        // Read before the snap is forced on, or nse_end would give back the forced value.
        g_nse.saved_snap = app_snap_object_on(app);
        app_snap_object_set(app, 1);
        break;
    case kEventPoint:
        c->p1x = x;
        c->p1y = y;
        if (c->sub_state == kNseSingle || c->sub_state == kNseMulti) {
            const bool picked = app->selection && nse_pick(app, x, y, filter);
            // A hit completes a single pick but keeps multiple picks going; a miss completes
            // either.
            complete = !picked || c->sub_state == kNseSingle;
        } else {
            nse_window_corner(app, x, y, filter);
        }
        break;
    case kEventBack:
        switch (c->sub_state) {
        case kNseSingle:
            nse_end(app);
            return 0;
        case kNseFirstCorner:
            if (nse_empty(app)) {
                nse_end(app);
                return 0;
            }
            // With something gathered, the right button completes the selection and leaves the
            // command running.
            complete = 1;
            // The modes may have been switched off since the windows began, so the next pick falls
            // back to single.
            if (!nse_mode(app, kNseGroup) && !nse_mode(app, kNseMultiple))
                c->sub_state = kNseSingle;
            break;
        case kNseSecondCorner:
            c->sub_state = kNseFirstCorner;
            break;
        default:
            break;
        }
        break;
    case kEventEnd:
        view_transparency_push(app);
        app->settings->transparent = 0;
        draw_ref_list(app, app->selection, 0);
        view_transparency_pop(app);
        nse_end(app);
        return 0;
    case kEventResume: {
        const bool group = nse_mode(app, kNseGroup), multiple = nse_mode(app, kNseMultiple);
        // Changed modes restart the picking; unchanged ones keep the sub-state, so a window
        // waiting for its second corner survives the interruption.
        if (group != g_nse.group || multiple != g_nse.multiple) {
            g_nse.group = group;
            g_nse.multiple = multiple;
            c->sub_state = nse_sub_state(group, multiple);
        }
        break;
    }
    default:
        break;
    }
    if (event != kEventSuspend)
        nse_prompt(app, caption);
    return complete;
}
