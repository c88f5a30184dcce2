// Offset Mill Path (command 1230): each chosen mill path is replaced for
// good by a new path along its offset (what its compensation would cut),
// with compensation None. Paths are picked one at a time, with a dialog per
// pick or with parameters chosen once, or every mill path of the current
// layer is offset at once. Milled slots and circles are never touched.
#include "nced/nced.h"

#include <cstdlib>
#include <vector>

#include "display/draw/mode_draw.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "macro/macro.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_expand.h"
#include "nc/nc_records.h"
#include "plat/plat.h"

using namespace plat;

namespace {

// The ids of each radio group must stay consecutive, because CheckRadioButton takes the two ends
// of a range and clears what lies between them. The direction ids must also keep their order:
// subtracting kOffAssignedDirection turns them into the macro argument, so kOffRight gives 1009 -
// 1007 = 2.
constexpr int kOffIndividually = 1001, kOffAll = 1002, kOffEnterPerPath = 1003, kOffUseParams = 1004,
              kOffAssignedDistance = 1005, kOffToolRadius = 1006, kOffAssignedDirection = 1007, kOffLeft = 1008,
              kOffRight = 1009, kOffDistance = 1010, kOffOk = 1011, kOffCancel = 1012, kOffDistanceGroup = 1013,
              kOffDirectionGroup = 1014, kOffExplain = 1015, kOffCurrentOffset = 1016, kOffCurrentDirection = 1017;
// The first dialog posts kOffMacroAll or kOffMacroParams to be carried out. kOffMacroData is only
// written to the macro recording, since the data dialog stores its result itself.
constexpr int kOffMacroAll = 10859, kOffMacroParams = 10860, kOffMacroData = 10861;
constexpr int kOffObjNcPath = 45, kOffObjMillPath = 46;
constexpr int kOffErase = 6, kOffNormal = 0, kOffHighlight = 4;
constexpr const char* kOffTitle = "Offset Mill Path";
constexpr const char* kOffRefused = "The offset distance must be a non-zero positive value!";

// The command's settings for the program run.
struct OffSettings {
    // The first four fields hold dialog button ids, kept so that the next dialog opens with the
    // choices last confirmed. The fields after them hold decoded values, which are what a pick
    // works from.
    int selection = kOffIndividually;
    int enter = kOffEnterPerPath;
    int distance = kOffAssignedDistance;
    int direction = kOffAssignedDirection;
    // When 1, a pick is offset at once from the two fields below; when 0, the distance comes from
    // signed_distance, set by the data dialog or by a macro.
    int use_params = 1;         // "nc_offset_mill_path_parms@"
    int use_assigned = 1;
    int param_direction = 0;    // 0 assigned, 1 left, 2 right
    // Positive offsets to the left, negative to the right.
    std::int32_t signed_distance = 0;  // "nc_offset_mill_path_data@"
};
OffSettings g_off;

// The running command.
struct OffCommand {
    // Non-null only while paths are being picked: a pick is ignored without it, and the snap
    // setting is restored only when it is set.
    SelectionFilter* filter = nullptr;
    std::int32_t saved_snap = 0;
};
OffCommand g_offcmd;

// ---- the two dialogs -------------------------------------------------------------

bool off_checked(HWND dlg, int id) { return IsDlgButtonChecked(dlg, id) == BST_CHECKED; }

// Offsetting every path leaves no single pick to ask about, so that choice forces the parameter
// button on. This must happen before kOffUseParams is read below, or the distance and direction
// groups would be enabled from the old state.
void off_enable_groups(HWND dlg)
{
    const bool all = off_checked(dlg, kOffAll);
    if (all) {
        CheckRadioButton(dlg, kOffEnterPerPath, kOffUseParams, kOffUseParams);
    }
    EnableWindow(GetDlgItem(dlg, kOffEnterPerPath), all ? FALSE : TRUE);
    const bool params = off_checked(dlg, kOffUseParams);
    for (int id : {kOffDistanceGroup, kOffAssignedDistance, kOffToolRadius, kOffDirectionGroup, kOffAssignedDirection,
                   kOffLeft, kOffRight})
        EnableWindow(GetDlgItem(dlg, id), params ? TRUE : FALSE);
    EnableWindow(GetDlgItem(dlg, kOffExplain), params ? FALSE : TRUE);
}

// The dialog is opened with a zero parameter, so its procedure gets the application from here. It
// must be set before the dialog opens.
AppState* g_off_dlg_app = nullptr;

LRESULT off_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        CheckRadioButton(dlg, kOffIndividually, kOffAll, g_off.selection);
        CheckRadioButton(dlg, kOffEnterPerPath, kOffUseParams, g_off.enter);
        CheckRadioButton(dlg, kOffAssignedDistance, kOffToolRadius, g_off.distance);
        CheckRadioButton(dlg, kOffAssignedDirection, kOffRight, g_off.direction);
        // Comes after the buttons are set, because the enabling is worked out from their checked
        // state.
        off_enable_groups(dlg);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kOffIndividually:
        case kOffAll:
        case kOffEnterPerPath:
        case kOffUseParams:
            off_enable_groups(dlg);
            return TRUE;
        case kOffOk:
        case IDOK: {
            g_off.selection = off_checked(dlg, kOffAll) ? kOffAll : kOffIndividually;
            g_off.enter = off_checked(dlg, kOffUseParams) ? kOffUseParams : kOffEnterPerPath;
            g_off.distance = off_checked(dlg, kOffToolRadius) ? kOffToolRadius : kOffAssignedDistance;
            g_off.direction = off_checked(dlg, kOffLeft)    ? kOffLeft
                              : off_checked(dlg, kOffRight) ? kOffRight
                                                            : kOffAssignedDirection;
            // The button ids become the arguments the macro commands expect: 1 for the assigned
            // distance or 0 for the tool radius, and 0, 1 or 2 for the direction.
            const int assigned = g_off.distance == kOffAssignedDistance ? 1 : 0;
            const int direction = g_off.direction - kOffAssignedDirection;
            // EndDialog only marks the dialog for closing, so the code after it still runs and
            // posts the macro. The kOffOk result is what lets the command tell a confirmed dialog
            // from a cancelled one.
            EndDialog(dlg, kOffOk);
            if (g_off.selection == kOffAll)
                cmd_macro_post(g_off_dlg_app, kOffMacroAll, assigned, direction, 0, 0, 0, nullptr);
            else
                cmd_macro_post(g_off_dlg_app, kOffMacroParams, g_off.enter == kOffUseParams ? 1 : 0, assigned,
                               direction, 0, 0, nullptr);
            return TRUE;
        }
        case kOffCancel:
        case IDCANCEL:
            EndDialog(dlg, kOffCancel);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_CLOSE:
        EndDialog(dlg, kOffCancel);
        return TRUE;
    default:
        return FALSE;
    }
}

// The picked path's data dialog.
struct OffData {
    AppState* app = nullptr;
    LayerRec* layer = nullptr;
    NcPath* path = nullptr;
    // Set while the refusal message is up, so that a focus change it causes cannot start a second
    // check and a second message.
    bool guard = false;
};
OffData g_offdata;

std::int32_t off_assigned_distance(LayerRec* layer, NcPath* path)
{
    return nc_comp_offset(lyr_tool_table(layer), path->tool, path->comp_index);
}

void off_show_distance(HWND dlg)
{
    OffData& d = g_offdata;
    SetDlgItemText(dlg, kOffDistance, unit_format_db_cur_trimmed(d.app, off_assigned_distance(d.layer, d.path)));
}

// The distance field read; 0 after the refusal message (the field reset and
// focused again).
bool off_read_distance(HWND dlg, std::int32_t* out)
{
    OffData& d = g_offdata;
    if (d.guard)
        return false;
    std::int32_t v = 0;
    // A read result of 0 means the text was understood. Zero and negative distances are refused
    // because the side comes from the direction buttons, not from a sign.
    const int read = ui_dlg_read_coord(dlg, kOffDistance, d.app->settings->unit_system, &v);
    if (read == 0 && v > 0) {
        *out = v;
        return true;
    }
    d.guard = true;
    ui_message_box_style(d.app, kOffRefused, kOffTitle, MB_OK | MB_ICONEXCLAMATION);
    off_show_distance(dlg);
    SetFocus(GetDlgItem(dlg, kOffDistance));
    d.guard = false;
    return false;
}

LRESULT off_data_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    OffData& d = g_offdata;
    switch (msg) {
    case WM_INITDIALOG: {
        off_show_distance(dlg);
        // There is no button for an uncompensated path, so side 0 starts on Left, as side 1 does.
        CheckRadioButton(dlg, kOffLeft, kOffRight, d.path->comp_side == 2 ? kOffRight : kOffLeft);
        char text[120];
        // A path without a compensation side reports a current offset of 0, even though the
        // distance field above is still filled from its tool.
        const std::int32_t current = d.path->comp_side ? off_assigned_distance(d.layer, d.path) : 0;
        str_format(text, int(sizeof text), "Current Offset:    %s", unit_format_db_cur_trimmed(d.app, current));
        SetDlgItemText(dlg, kOffCurrentOffset, text);
        static const char* const kSides[] = {"None", "Left", "Right"};
        str_format(text, int(sizeof text), "Current Direction: %s",
                   kSides[d.path->comp_side >= 0 && d.path->comp_side <= 2 ? d.path->comp_side : 0]);
        SetDlgItemText(dlg, kOffCurrentDirection, text);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kOffDistance:
            // Leaving the field only checks it; the value is dropped here and read again on OK.
            if (HIWORD(wp) == EN_KILLFOCUS) {
                std::int32_t v = 0;
                off_read_distance(dlg, &v);
            }
            return TRUE;
        case kOffOk:
        case IDOK: {
            std::int32_t v = 0;
            // A refused distance keeps the dialog open.
            if (!off_read_distance(dlg, &v))
                return TRUE;
            const int direction = off_checked(dlg, kOffRight) ? 2 : 1;
            // Playback skips this dialog, so the distance and direction are recorded with a note
            // that they belong before the pick.
            mac_record_remark(d.app, "Execute the following command before the AXY@");
            mac_record_comment(d.app, kOffMacroData, v, direction, 0, 0, 0, nullptr);
            // The direction is folded into the sign: 250 with Right (2) is kept as -250.
            g_off.signed_distance = direction == 1 ? v : -v;
            EndDialog(dlg, 1);
            return TRUE;
        }
        case kOffCancel:
        case IDCANCEL:
            EndDialog(dlg, 0);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_CLOSE:
        EndDialog(dlg, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

int off_data_dialog(AppState* app, LayerRec* layer, NcPath* path)
{
    g_offdata = OffData{app, layer, path, false};
    const int r = int(DialogBoxParam(app->window ? app->window->instance : nullptr, "OFFSET_MILL_PATH_DATA",
                                     app->window ? app->window->main : nullptr, off_data_proc, 0));
    // Clears the pointers, since the path may be deleted right after the dialog.
    g_offdata = OffData{};
    // Cancel (0) and a dialog that could not be opened (-1) both count as no.
    return r == 1;
}

// ---- the command ------------------------------------------------------------------

void off_end(AppState* app)
{
    // Without a filter the snap setting was never changed, so there is nothing to put back.
    if (g_offcmd.filter) {
        edit_filter_free(app, g_offcmd.filter);
        app_snap_object_set(app, g_offcmd.saved_snap);
    }
    g_offcmd.filter = nullptr;
    app->command->done = 1;
}

// The filter of mill paths on the current layer; false when it cannot be made.
bool off_filter_begin(AppState* app)
{
    SelectionFilter* f = edit_filter_new(app);
    if (!f)
        return false;
    edit_filter_set_all_kinds(app, f, 0);
    edit_filter_set_kind(app, f, kOffObjNcPath, 1);
    for (int k = kOffObjMillPath + 1; k <= 55; ++k)
        edit_filter_set_kind(app, f, k, 0);
    edit_filter_reset_layers(app, f, 0);
    if (LayerRec* layer = nced_current_layer(app))
        edit_filter_add_shown_layer(app, f, layer);
    g_offcmd.filter = f;
    // The old snap setting must be saved before it is switched on.
    g_offcmd.saved_snap = app_snap_object_on(app);
    app_snap_object_set(app, 1);
    return true;
}

void off_pick(AppState* app, std::int32_t x, std::int32_t y)
{
    LayerRec* layer = nced_current_layer(app);
    if (!layer)
        return;
    // The current layer may have changed since the last pick, so the filter is pointed at it again
    // each time.
    edit_filter_reset_layers(app, g_offcmd.filter, 0);
    edit_filter_add_shown_layer(app, g_offcmd.filter, layer);
    ItemRef* ref = pick_item_near(app, x, y, app_snap_object_distance(app), g_offcmd.filter);
    if (!ref)
        return;
    // The path and its layer are taken out of the reference before it is released, as it must not
    // be read afterwards.
    auto* path = ref->kind == kOffObjNcPath ? static_cast<NcPath*>(ref->w2) : nullptr;
    auto* on = static_cast<LayerRec*>(ref->w1);
    ref_release(ref);
    edit_filter_range_reset(g_offcmd.filter);
    // The filter works by object kind and also lets other NC paths through; this test keeps slots
    // and circles out.
    if (!path || path->kind != 1)
        return;
    if (g_off.use_params) {
        undo_begin_step(app);
        nced_offset_by_params(app, on, path, g_off.use_assigned, g_off.param_direction);
        return;
    }
    // The path is highlighted while its dialog is open and drawn normally again before the offset,
    // which deletes it on success.
    draw_nc_path(app, on, path, kOffHighlight);
    // During playback the dialog is skipped and signed_distance is used as the data macro left it.
    const bool ok = app->command->macro_running || off_data_dialog(app, on, path);
    draw_nc_path(app, on, path, kOffNormal);
    if (ok) {
        undo_begin_step(app);
        nced_offset_path(app, on, path, g_off.signed_distance);
    }
}

}  // namespace

// Replaces a mill path by its offset and returns 1, or returns 0 with the path still in place.
// After a 1 the caller's pointer is dead, because the old path has been deleted.
int nced_offset_path(AppState* app, LayerRec* layer, NcPath* path, std::int32_t distance)
{
    ListHead* paths = layer ? lyr_nc_paths(layer) : nullptr;
    if (!app || !paths || !path || path->kind != 1 || distance == 0)
        return 0;
    // the expansion's compensation cleans the corners on the path's own side:
    // for the moment the side is the one the distance offsets to
    ListHead offset{};
    const std::int32_t side = path->comp_side;
    path->comp_side = distance > 0 ? 1 : 2;
    const int ok = nc_mill_compensate(app, path, &offset, distance);
    // Restored before the result is tested, so a failure leaves the path with its own side.
    path->comp_side = side;
    if (!ok || !offset.first) {
        // These points never entered a layer, so they are freed with undo recording switched off.
        undo_push_recording(0);
        nc_loc_delete_list(app, nullptr, &offset);
        undo_pop_recording();
        return 0;
    }
    // Side and compensation index are both 0: the points already include the offset, and
    // compensating them again would shift the cut twice.
    NcPath* fresh = nc_path_new(app, 1, path->tool, path->feed_rate, 0, 0, path->sequence, path->panel);
    if (!fresh) {
        undo_push_recording(0);
        nc_loc_delete_list(app, nullptr, &offset);
        undo_pop_recording();
        return 0;
    }
    fresh->pilot_holes = path->pilot_holes;
    fresh->pilot_tool = path->pilot_tool;
    nc_loc_list_concat(nc_mill_drawn_locs(fresh), &offset);
    // Erasing needs the old geometry, so it comes before the deletion.
    draw_nc_path(app, layer, path, kOffErase);
    // Read before the path is deleted, so that the new one takes the same place in the machining
    // order. It is null when the path was first in the list.
    NcPath* before = path->prev;
    nc_path_delete(app, layer, paths, &path);
    nc_path_insert_after(app, paths, before, fresh);
    nc_path_set_changed(fresh);
    nc_path_expand(app, layer, fresh);
    draw_nc_path(app, layer, fresh, kOffNormal);
    app_mark_modified(app);
    return 1;
}

// A direction of 1 or 2 overrides the path's own side, and 0 keeps it. With the tool radius, a
// tool of size 100 and direction 2 give 100 / 2 = 50, passed on as -50. A distance of zero changes
// nothing and returns 0.
int nced_offset_by_params(AppState* app, LayerRec* layer, NcPath* path, int use_assigned, int direction)
{
    if (!layer || !path || path->kind != 1)
        return 0;
    const int side = direction ? direction : path->comp_side;
    NcToolTable* table = lyr_tool_table(layer);
    const std::int32_t d = use_assigned ? nc_comp_offset(table, path->tool, path->comp_index)
                                        : nc_layer_tool_size(layer, path->tool) / 2;
    return nced_offset_path(app, layer, path, side == 1 ? d : -d);
}

int mc_nc_offset_mill_path_parms(AppState*, int a1, int a2, int a3)
{
    g_off.use_params = a1 ? 1 : 0;
    g_off.use_assigned = a2 ? 1 : 0;
    // Values other than 1 and 2 fall back to 0, the path's own side.
    g_off.param_direction = a3 == 1 || a3 == 2 ? a3 : 0;
    return 1;
}

// Takes the distance and direction as the data dialog records them: 250 with 1 becomes 250, with 2
// it becomes -250.
int mc_nc_offset_mill_path_data(AppState*, int a1, int a2)
{
    g_off.signed_distance = a2 == 1 ? a1 : -a1;
    return 1;
}

int mc_nc_offset_all_mill_paths(AppState* app, int a1, int a2)
{
    LayerRec* layer = app ? nced_current_layer(app) : nullptr;
    if (!layer)
        return 0;
    // The paths are gathered first because each offset deletes one and links a new mill path in
    // its place; walking the list meanwhile would step through a deleted path.
    std::vector<NcPath*> mills;
    for (NcPath* p = nc_layer_first_path(layer); p; p = p->next)
        if (p->kind == 1)
            mills.push_back(p);
    // Tested before the undo step begins, so a layer without mill paths adds no empty step.
    if (mills.empty())
        return 0;
    // One step covers the whole layer, so a single undo brings back every replaced path.
    undo_begin_step(app);
    int done = 0;
    for (NcPath* p : mills)
        done += nced_offset_by_params(app, layer, p, a1, a2);
    // The number of paths replaced; those that could not be offset are not counted.
    return done;
}

// Event 0 starts the command, 1 is a pick, and 3 and 4 end it. A pick leaves the command running,
// so further paths can follow.
int cmd_nc_utils_offset_mill_path(AppState* app, int x, int y, int event)
{
    switch (event) {
    case 0: {
        app->command->done = 0;
        g_off_dlg_app = app;
        if (!app->command->macro_running) {
            const int r = int(DialogBoxParam(app->window ? app->window->instance : nullptr, "OFFSET_MILL_PATH",
                                             app->window ? app->window->main : nullptr, off_proc, 0));
            // When all paths were chosen, the macro posted by the dialog does the work, so the
            // command ends here without any picking.
            if (r != kOffOk || g_off.selection == kOffAll) {
                app->command->done = 1;
                return 1;
            }
        }
        if (!off_filter_begin(app)) {
            app->command->done = 1;
            return 1;
        }
        break;
    }
    case 1:
        if (g_offcmd.filter)
            off_pick(app, x, y);
        break;
    case 3:
    case 4:
        off_end(app);
        return 1;
    default:
        break;
    }
    ui_status_message(app, "Offset Mill Path, select path...");
    return 1;
}
