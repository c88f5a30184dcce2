// The switches that steer picking and live in the SessionState: the
// selection-mode bits and their commands, the edit-class and NC path masks,
// the three range-list texts, the numbers of copy, rotate and mirror, select
// all, and the highlighting of the current D-code.
#include <initializer_list>

#include "display/draw/mode_draw.h"
#include "edit/edit.h"
#include "aperture/aperture.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/records.h"
#include "nc/nc_records.h"
#include "nced/nced.h"
#include "poly/poly.h"
#include "tools/tools.h"

namespace {

constexpr std::uint8_t kSmAddPrevious = 0x02, kSmOutside = 0x10, kSmCross = 0x20, kSmMultiple = 0x40,
                       kSmWindow = 0x80;
constexpr std::int32_t kSmSpace = 715000000;  // the coordinate space's half width

std::uint8_t& sm_mode(AppState* app) { return app->session->select_mode; }

void sm_check(AppState* app, int menu_id, bool on)
{
    if (on)
        ui_menu_check(app, menu_id);
    else
        ui_menu_uncheck(app, menu_id);
}

// Sets or clears mode bits; the menu items of the bits follow.
void sm_bits(AppState* app, std::uint8_t bits, bool on)
{
    std::uint8_t& mode = sm_mode(app);
    mode = on ? std::uint8_t(mode | bits) : std::uint8_t(mode & ~bits);
    if (bits & kSmWindow)
        sm_check(app, 350, on);
    if (bits & kSmMultiple)
        sm_check(app, 351, (mode & kSmMultiple) != 0);
    if (bits & kSmCross)
        sm_check(app, 352, on);
    ui_cursor_kind_update(app);
}

// A mode command: with finish, the feedback is erased around the change and
// the command ends with it.
template <class Change>
int sm_command(AppState* app, int finish, Change change)
{
    if (finish == 1)
        ui_feedback_erase(app);
    change();
    if (finish == 1) {
        app->command->done = 1;
        ui_feedback_redraw(app);
    }
    return 1;
}

// The single-bit operations change a bit only when it differs.
int sm_single(AppState* app, std::uint8_t bit, bool on)
{
    if (((sm_mode(app) & bit) != 0) == on)
        return 0;
    sm_bits(app, bit, on);
    return 1;
}

}  // namespace

int edit_mode_group_toggle(AppState* app, int finish)
{
    return sm_command(app, finish, [&] { sm_bits(app, kSmWindow | kSmMultiple, !(sm_mode(app) & kSmWindow)); });
}

int edit_mode_multiple_toggle(AppState* app, int finish)
{
    return sm_command(app, finish, [&] { sm_bits(app, kSmMultiple, !(sm_mode(app) & kSmMultiple)); });
}

int edit_mode_cross_toggle(AppState* app, int finish)
{
    return sm_command(app, finish, [&] { sm_bits(app, kSmCross, !(sm_mode(app) & kSmCross)); });
}

int edit_mode_outside(AppState* app, int finish)
{
    return sm_command(app, finish, [&] {
        sm_mode(app) |= kSmOutside;
        ui_cursor_kind_update(app);
    });
}

int edit_mode_inside(AppState* app, int finish)
{
    return sm_command(app, finish, [&] {
        sm_mode(app) = std::uint8_t(sm_mode(app) & ~kSmOutside);
        ui_cursor_kind_update(app);
    });
}

int edit_mode_multiple_on(AppState* app) { return sm_single(app, kSmMultiple, true); }
int edit_mode_multiple_off(AppState* app) { return sm_single(app, kSmMultiple, false); }
int edit_mode_cross_on(AppState* app) { return sm_single(app, kSmCross, true); }
int edit_mode_cross_off(AppState* app) { return sm_single(app, kSmCross, false); }
int edit_mode_group_on(AppState* app) { return sm_single(app, kSmWindow, true); }
int edit_group_mode_off(AppState* app) { return sm_single(app, kSmWindow, false); }

int edit_mode_group_only_off(AppState* app)
{
    if (sm_mode(app) != kSmWindow)
        return 0;
    sm_bits(app, kSmWindow, false);
    return 1;
}

// ---- edit-class and NC path switches, texts ----------------------------------------------

namespace {

// A switch that may arrive while a modify command runs: the command is set
// aside so that its resume fills the filters with the new value.
template <class Change>
int sm_setting(AppState* app, bool focus, Change change)
{
    cmd_interrupt(app);
    change();
    cmd_continue(app);
    if (focus)
        ui_focus_main(app);
    return 1;
}

int sm_class_bit(AppState* app, int bit, int on)
{
    return sm_setting(app, false, [&] {
        std::int32_t& mask = app->session->kind_masks[0];
        mask = on ? (mask | bit) : (mask & ~bit);
        ui_toolbar_show_edit_switches(app);
    });
}

// The texts keep 79 characters and the terminator.
int sm_text(AppState* app, int which, const char* text)
{
    return sm_setting(app, true, [&] { str_copy_n(app->session->filter_texts[which], text ? text : "", 80); });
}

}  // namespace

int mc_seteditdraw(AppState* app, int on) { return sm_class_bit(app, kEditClassDraws, on); }
int mc_seteditflash(AppState* app, int on) { return sm_class_bit(app, kEditClassFlashes, on); }
int mc_seteditvia(AppState* app, int on) { return sm_class_bit(app, kEditClassVias, on); }
int mc_seteditcmp(AppState* app, int on) { return sm_class_bit(app, kEditClassComponents, on); }
int mc_seteditdrill(AppState* app, int on) { return sm_class_bit(app, kEditClassDrill, on); }
int mc_seteditmill(AppState* app, int on) { return sm_class_bit(app, kEditClassMill, on); }

int filter_set_object_bit(AppState* app, int mask, int on)
{
    return sm_setting(app, true, [&] {
        std::int32_t& m = app->session->kind_masks[0];
        m = on ? (m | mask) : (m & ~mask);
    });
}

int filter_set_path_bit(AppState* app, int mask, int on)
{
    return sm_setting(app, true, [&] {
        std::int32_t& m = app->session->kind_masks[1];
        m = on ? (m | mask) : (m & ~mask);
    });
}

int filter_set_dcodes(AppState* app, const char* text) { return sm_text(app, 0, text); }
int filter_set_toolrefs(AppState* app, const char* text) { return sm_text(app, 1, text); }
int filter_set_tabids(AppState* app, const char* text) { return sm_text(app, 2, text); }

int mc_addprevious(AppState* app)
{
    return sm_setting(app, true, [&] { sm_mode(app) |= kSmAddPrevious; });
}

// ---- numbers of copy, rotate and mirror ---------------------------------------------------

int mc_setcopies(AppState* app, int count)
{
    app->session->copies = count;
    ui_toolbar_show_copies(app);
    return 1;
}

int mc_setrotationangle(AppState* app, int hundredths)
{
    app->session->angles[0] = hundredths * 0.01;
    ui_toolbar_show_rotation(app);
    return 1;
}

int mc_setturn100angle(AppState* app, int hundredths)
{
    app->session->angles[1] = hundredths * 0.01;
    ui_toolbar_show_turn(app);
    return 1;
}

int mc_setmirroraxis(AppState* app, int axis)
{
    app->session->mirror_axis = axis;
    app->session->edit_transform.mirror = 3 - axis;
    ui_toolbar_show_mirror_axis(app);
    return 1;
}

int mc_setmovecontrol(AppState* app, int value)
{
    app->session->not_affected = value;
    return 1;
}

// ---- select all ---------------------------------------------------------------------------

namespace {

// Outside mode is left for the window and put back after it.
bool sm_leave_outside(AppState* app)
{
    if (!(sm_mode(app) & kSmOutside))
        return false;
    cmd_start(app, 354);
    return true;
}

bool sm_select_all_allowed(AppState* app)
{
    return app->current_editor != kEditorCap && cmd_takes_select_all(app->command->id);
}

}  // namespace

int edit_select_all(AppState* app)
{
    if (!sm_select_all_allowed(app))
        return 0;
    edit_sel_clear(app, 1);
    app->command->sub_state = 2;
    if (app->command->macro_running)
        return 1;
    Box box{};
    if (!sel_all_extents(app, &box))
        return 1;
    bool outside = sm_leave_outside(app);
    cmd_event(app, box.minx, box.miny, kEventPoint);
    cmd_event(app, box.maxx, box.maxy, kEventPoint);
    cmd_event(app, box.minx, box.miny, kEventEnd);
    if (outside)
        cmd_start(app, 353);
    return 1;
}

int edit_select_all_space(AppState* app)
{
    if (!sm_select_all_allowed(app))
        return 0;
    CommandState* c = app->command;
    edit_sel_clear(app, 1);
    if (c->sub_state == 3)
        cmd_route(app, -kSmSpace, -kSmSpace, kEventEnd);
    const int old_state = c->sub_state;
    c->sub_state = 2;
    bool outside = sm_leave_outside(app);
    cmd_route(app, -kSmSpace, -kSmSpace, kEventPoint);
    cmd_route(app, kSmSpace, kSmSpace, kEventPoint);
    bool empty = lst_is_empty(app->selection) != 0;
    if (!empty)
        cmd_route(app, -kSmSpace, -kSmSpace, kEventEnd);
    else
        c->sub_state = old_state;
    if (outside)
        cmd_start(app, 353);
    if (empty)
        cmd_route(app, 0, 0, kEventResume);
    return 1;
}

int mc_edit_selectall(AppState* app) { return edit_select_all(app); }
int mc_edit_selectall2(AppState* app) { return edit_select_all_space(app); }

// ---- highlight of the current D-code ------------------------------------------------------

void edit_hilite_dcode_draw(AppState* app, int mode)
{
    if (app->current_editor != kEditorNc) {
        draw_dcode_items(app, apt_current_dcode(app), mode);
        return;
    }
    LayerRec* layer = app->attr->layer;
    ListHead* paths = layer ? layer->nc_paths : nullptr;
    const int tool = nced_current_tool_ref(app);
    for (auto* p = paths ? static_cast<NcPath*>(paths->first) : nullptr; p; p = p->next)
        if (p->tool == tool)
            draw_nc_path(app, layer, p, mode);
}

// The editing commands' overlay on a redrawn view, while the highlight is
// on: the data of the current tool (NC editor), the step image found by
// Find Step Image (Panel editor) or the data of the current D-code, in the
// highlight colour. The Part and Cap editors have none.
int edit_overlay_draw(AppState* app)
{
    if (!app || !app->settings || !app->settings->highlight)
        return 0;
    switch (app->current_editor) {
    case kEditorPart:
    case kEditorCap:
        return 0;
    case kEditorNc:
        nced_tool_highlight_draw(app);
        break;
    case kEditorPanel:
        pnl_find_step_highlight_draw(app);
        break;
    default:
        edit_hilite_dcode_draw(app, 4);
        break;
    }
    return 1;
}

namespace {

int sm_hilite(AppState* app, int on)
{
    Settings* st = app->settings;
    if ((st->highlight != 0) == (on != 0))
        return 0;
    st->highlight = on;
    ui_statbar_invalidate(app, 1314);
    ui_pump_messages(app);
    edit_hilite_dcode_draw(app, on ? 4 : 0);
    return 1;
}

}  // namespace

int edit_hilite_dcode_on(AppState* app) { return sm_hilite(app, 1); }
int edit_hilite_dcode_off(AppState* app) { return sm_hilite(app, 0); }
int edit_hilite_dcode_toggle(AppState* app) { return sm_hilite(app, app->settings->highlight ? 0 : 1); }
int mc_hilite_dcode(AppState* app) { return edit_hilite_dcode_toggle(app); }
int mc_Hilite_dcode_on(AppState* app) { return edit_hilite_dcode_on(app); }

int edit_hilite_step_image(AppState* app)
{
    if (app->current_editor != kEditorPanel)
        return 0;
    return stepimage_highlight_draw(app);
}
