// Origin changes: Space Origin and Datum Coordinate move all data so that a
// picked point gets a new coordinate (change_origin@, not undoable: it
// clears the journal); Grid Origin moves the current editor's snap grid
// (change_gridorg@). The datum dialog reads the coordinate to give.
#include <cstdio>
#include <cstring>

#include "display/display.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "plat/plat.h"
#include "tools/tools.h"

using namespace plat;

namespace {

// Moves either the whole data set or the snap grid so that a picked point gets a new coordinate.
// The interactive commands only collect the point and post a macro number with the values;
// mc_change_origin and mc_change_gridorg make the change. For origin changes the posted pair is an
// offset that is subtracted from all data, while for the grid it is the new origin itself. The
// datum dialog exchanges its coordinate through g_org_datum, and the two origin commands share
// g_org_saved_snap, which org_end puts back.
constexpr std::int32_t kOrgSpace = 715000000;  // half the coordinate space, database units
constexpr int kOrgEdit = 600, kOrgUnit = 603, kOrgOk = 1998, kOrgCancel = 1999;
constexpr int kOrgChangeOrigin = 10081, kOrgChangeGrid = 10082;

int g_org_saved_snap = 0;
DbPoint g_org_datum{};  // the pair the datum dialog shows and returns

void org_end(AppState* app)
{
    app->command->done = 1;
    app_snap_object_set(app, g_org_saved_snap);
}

// 1 when the data, moved by (-dx, -dy), stays inside the coordinate space
bool org_offset_fits(AppState* app, std::int32_t dx, std::int32_t dy)
{
    Box box{};
    // Without extents there is no data to push out, so any offset fits.
    if (!sel_all_extents(app, &box))
        return true;
    // The subtraction is done in 64 bits because two 32-bit values could overflow. With minx
    // -700000000 and dx 20000000 the result is -720000000, below -715000000, so the move is
    // refused.
    auto inside = [](std::int64_t v) { return v >= -kOrgSpace && v <= kOrgSpace; };
    return inside(std::int64_t(box.minx) - dx) && inside(std::int64_t(box.maxx) - dx) &&
           inside(std::int64_t(box.miny) - dy) && inside(std::int64_t(box.maxy) - dy);
}

void org_show_pair(AppState* app, HWND dialog)
{
    SetDlgItemText(dialog, kOrgEdit, unit_format_xy_cur_trimmed(app, g_org_datum.x, g_org_datum.y));
}

void org_read_pair(AppState* app, HWND dialog)
{
    char text[81] = "";
    GetDlgItemText(dialog, kOrgEdit, text, sizeof text);
    // Starts from the current pair, which is replaced only if the text parses; bad input leaves
    // the last good coordinate in place.
    std::int32_t x = g_org_datum.x, y = g_org_datum.y;
    if (unit_parse_pair_to_db_cur(app, text, &x, &y)) {
        g_org_datum.x = x;
        g_org_datum.y = y;
    }
}

LRESULT org_datum_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM)
{
    AppState* app = app_state_current();
    switch (msg) {
    case WM_INITDIALOG:
        ui_window_center(dialog);
        org_show_pair(app, dialog);
        SetDlgItemText(dialog, kOrgUnit, unit_name_cur(app));
        return 1;
    case WM_COMMAND: {
        const int id = LOWORD(wp);
        if (id == kOrgEdit && HIWORD(wp) == EN_KILLFOCUS) {
            org_read_pair(app, dialog);
            // Writing the pair back shows the accepted value in normal format, or restores the old
            // one after unreadable text.
            org_show_pair(app, dialog);
            return 1;
        }
        // Enter inside the edit field moves the focus on instead of closing the dialog; the loss
        // of focus then reads and reformats the text. A second Enter can confirm.
        if (id == IDOK && GetFocus() == GetDlgItem(dialog, kOrgEdit)) {
            SendMessage(dialog, WM_NEXTDLGCTL, 0, 0);
            return 1;
        }
        if (id == kOrgOk || id == IDOK) {
            org_read_pair(app, dialog);
            EndDialog(dialog, 1);
            return 1;
        }
        if (id == kOrgCancel || id == IDCANCEL) {
            EndDialog(dialog, 0);
            return 1;
        }
        return 0;
    }
    default:
        return 0;
    }
}

}  // namespace

int origin_datum_dialog(AppState* app, DbPoint* point)
{
    g_org_datum = *point;
    // Anything but 1, including a dialog that could not be created, leaves the caller's point
    // unchanged.
    if (DialogBoxParam(app->window->instance, "CHANGEORIGINDATUMDLG", app->window->main, org_datum_proc, 0) != 1)
        return 0;
    *point = g_org_datum;
    return 1;
}

int mc_change_origin(AppState* app, int dx, int dy)
{
    const int editor = app->current_editor;
    if (editor != kEditorCam && editor != kEditorNc)
        return 0;
    if (!org_offset_fits(app, dx, dy)) {
        ui_message_box_style(app, "The new origin would move data out of the coordinate space.", "Change Origin",
                             MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    app_mark_modified(app);
    ui_cursor_wait();
    // Journal entries made before the move would refer to old coordinates, so the journal is
    // emptied and recording stays suspended until the pop after the offset.
    undo_suspend_and_clear(app);
    Design* design = app->design;
    // The anchor is shifted by hand with the same offset, and only in the CAM editor, so that it
    // keeps its place relative to the data.
    if (editor == kEditorCam && design && design->anchor_set) {
        design->anchor_x -= dx;
        design->anchor_y -= dy;
    }
    sel_offset_all(app, -dx, -dy);
    undo_pop_recording();
    view_all(app);
    ui_cursor_arrow();
    return 1;
}

int mc_change_gridorg(AppState* app, int x, int y)
{
    ui_draw_origin_cross(app);
    // The old grid must be drawn with mode 6 while the settings still hold the old origin; the new
    // one follows after the assignment.
    grid_draw(app, 6);
    std::int32_t* origin = app->settings->editor_pairs[app->current_editor];
    origin[0] = x;
    origin[1] = y;
    grid_draw(app, 10);
    ui_draw_origin_cross(app);
    return 1;
}

int cmd_edit_chg_orgn(AppState* app, int x, int y, int event)
{
    CommandState* c = app->command;
    switch (event) {
    case kEventStart:
        c->done = 0;
        g_org_saved_snap = app_snap_object_on(app);
        break;
    case kEventPoint:
        // The question is asked only outside macros. Answering no posts nothing, but the command
        // still ends and snap is restored.
        if (!c->macro_running &&
            ui_message_box_style(app, "Change Space Origin Not Undoable", msg_status_text(12),
                                 MB_YESNO | MB_ICONQUESTION) == IDYES)
            cmd_macro_post(app, kOrgChangeOrigin, x, y, 0, 0, 0, nullptr);
        org_end(app);
        break;
    case kEventEnd:
    case kEventBack:
        org_end(app);
        break;
    default:
        break;
    }
    if (!c->done)
        ui_status_message(app, "CHANGE ORIGIN: Enter New Origin Location");
    return 1;
}

int cmd_edit_change_origin_datum_coordinate(AppState* app, int x, int y, int event)
{
    CommandState* c = app->command;
    switch (event) {
    case kEventStart:
        c->done = 0;
        g_org_saved_snap = app_snap_object_on(app);
        app_snap_object_set(app, 1);
        break;
    case kEventPoint:
        if (!c->macro_running) {
            DbPoint typed{0, 0};
            // The offset is pick minus typed value. A pick at x 1000 with 200 typed posts 800, and
            // subtracting 800 from all data puts the point at 200.
            if (origin_datum_dialog(app, &typed))
                cmd_macro_post(app, kOrgChangeOrigin, x - typed.x, y - typed.y, 0, 0, 0, nullptr);
        }
        org_end(app);
        break;
    case kEventEnd:
    case kEventBack:
        org_end(app);
        break;
    default:
        break;
    }
    if (!c->done)
        ui_status_message(app, "CHANGE DATUM: Pick Datum point to change.");
    return 1;
}

int cmd_edit_chg_grdorgn(AppState* app, int x, int y, int event)
{
    CommandState* c = app->command;
    switch (event) {
    case kEventStart:
        c->done = 0;
        app->settings->show_origin = 1;
        ui_draw_origin_cross(app);
        break;
    case kEventPoint:
        if (!c->macro_running)
            cmd_macro_post(app, kOrgChangeGrid, x, y, 0, 0, 0, nullptr);
        // The command stays active after a pick, so the grid origin can be set again until End or
        // Back.
        break;
    case kEventEnd:
    case kEventBack:
        c->done = 1;
        // The cross is drawn while show_origin is still set; the flag is dropped only afterwards.
        ui_draw_origin_cross(app);
        app->settings->show_origin = 0;
        break;
    default:
        break;
    }
    if (!c->done)
        ui_status_message(app, "CHANGE Grid Org: Select new origin, Right button to exit...");
    return 1;
}
