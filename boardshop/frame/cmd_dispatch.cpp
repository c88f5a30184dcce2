// Input dispatch and the life of a command: menu commands, mouse-button
// pairs and hot keys become command starts and events; a transparent
// command sets the running one aside and gives it back; a done command is
// finished and remembered for the middle-button repeat.
#include <initializer_list>

#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "macro/macro.h"
#include "model/model.h"
#include "plat/gdi.h"
#include "plat/messages.h"
#include "plat/window.h"
#include "tools/tools.h"

using namespace plat;

namespace {

// One command can be set aside at a time: its identifier, done flag,
// sub-state and three point pairs (the previous identifier is not saved).
struct SavedCommand {
    std::int32_t id, done, sub_state;
    // The order is p1x, p1y, p2x, p2y, p3x, p3y; cmd_suspend fills it and cmd_resume reads it back
    // by index, so both must change together.
    std::int32_t p[6];
};

// This flag, not g_saved.id, tells whether something is set aside, because the idle state with
// identifier 0 can be saved too.
bool g_suspended = false;
SavedCommand g_saved{};
unsigned g_last_key = 0;     // virtual key of the last key-down; 0 once handled
unsigned g_last_button = 0;  // last button-down message; 0 once its pair acted
bool g_ctrl = false;         // Ctrl went down; cleared at the next key release

// cmd_route calls both pointers without a test, so they must not be null; cmd_route_set_switches
// keeps that rule.
CmdSwitchA g_switch_a = cmd_switch_a;
CmdSwitchB g_switch_b = cmd_switch_b;
int g_route_depth = 0;       // command events routed inside each other

// What a command step draws on the view outside a paint (objects erased in
// the background colour, drawn on top of the layers above them) is painted
// again from the data when the step is done, so the view shows what a
// redraw shows. The main window's DC collects the bounds of the step's
// drawing; a full paint inside the step resets them.
HDC cmd_view_dc(AppState* s)
{
    return s && s->window && s->window->main ? s->window->dc : nullptr;
}

// Counts a step in and tells whether this call turned the collection on. The depth rises even when
// the answer is false, so every call needs its cmd_step_drawing_end. A nested step gets false, and
// its drawing falls into the bounds of the outer step.
bool cmd_step_drawing_begin(AppState* s)
{
    if (g_route_depth++ > 0)
        return false;
    HDC dc = cmd_view_dc(s);
    if (!dc)
        return false;
    SetBoundsRect(dc, nullptr, DCB_RESET | DCB_ENABLE);
    return true;
}

// Takes the answer of the matching begin. The depth goes down first, ahead of the early return, so
// a step without collection is counted out as well.
void cmd_step_drawing_end(AppState* s, bool started)
{
    --g_route_depth;
    HDC dc = cmd_view_dc(s);
    if (!started || !dc)
        return;
    RECT drawn{};
    // Reading with DCB_RESET also empties the bounds. The result is DCB_SET when something was
    // drawn, so a step that drew nothing causes no repaint.
    const bool any = GetBoundsRect(dc, &drawn, DCB_RESET) == DCB_SET;
    SetBoundsRect(dc, nullptr, DCB_DISABLE);
    if (any) {
        // One unit of margin on each side: bounds from 10 to 20 become 9 to 21.
        InflateRect(&drawn, 1, 1);
        InvalidateRect(s->window->main, &drawn, TRUE);
    }
}

bool in(int id, std::initializer_list<int> ids)
{
    for (int v : ids)
        if (v == id)
            return true;
    return false;
}

bool between(int id, int lo, int hi)
{
    return id >= lo && id <= hi;
}

std::int32_t cursor_x(AppState* s)
{
    return s->session->cursor_x;
}

std::int32_t cursor_y(AppState* s)
{
    return s->session->cursor_y;
}

int event_at_cursor(AppState* s, int event)
{
    return cmd_event(s, cursor_x(s), cursor_y(s), event);
}

// Arrow cursor, no rubber band, idle prompt; a running command becomes
// idle and, unless transparent, the one the middle button repeats.
void finish(AppState* s, bool reset_filter)
{
    CommandState* c = s->command;
    ui_cursor_arrow();
    ui_feedback_set(s, 0, nullptr, nullptr);
    ui_status_message(s, msg_status_text(kMsgIdlePrompt));
    // While idle, only the cursor, feedback and prompt are reset. cmd_input_dispatch comes here
    // again after later messages as long as the done flag stays set.
    if (c->id < 1)
        return;
    // A finished 211 is stored for the repeat, a finished 910 stores 0 so that nothing is
    // repeated, and a transparent 404 leaves the earlier value alone.
    if (!cmd_is_transparent(c->id))
        c->previous_id = cmd_is_repeatable(c->id) ? c->id : 0;
    cmd_step_marks_off(s);
    c->id = 0;
    ui_set_help_context(s, 0);
    if (reset_filter)
        edit_filter_range_reset(s->session->filter);
}

// The named macro command recorded and run with one argument.
void macro1(AppState* s, int id, int a1)
{
    cmd_macro_post(s, id, a1, 0, 0, 0, 0, nullptr);
}

// These identifiers must stay within 10000 to 11190: outside that range cmd_macro_exec finds no
// binding and returns without a message.
constexpr int kMcSetGridVis = 10005;
constexpr int kMcSetGridSnap = 10006;
constexpr int kMcSetSnap = 10008;
constexpr int kMcSetSnapDist = 10009;
constexpr int kMcSetVmFill = 10010;
constexpr int kMcSetVmTrans = 10011;
constexpr int kMcLayerSet = 10056;
constexpr int kMcLayerKill = 10057;
constexpr int kMcSetOrtho = 10058;
constexpr int kMcAddcompTurn = 10364;
constexpr int kMcAddcompMirror = 10365;
constexpr int kMcViewSuppressGraphics = 10350;
constexpr int kMcViewNegate = 10351;
constexpr int kMcHiliteOn = 10420;
constexpr int kMcHiliteOff = 10421;
constexpr int kMcQuickpartTurn = 10448;
constexpr int kMcQuickpartMirror = 10449;
constexpr int kMcPartnameTurn = 10505;
constexpr int kMcPartnameMirror = 10506;
constexpr int kMcJobTurn = 10549;
constexpr int kMcLayersetView = 10575;
constexpr int kMcSelectAll2 = 10751;
constexpr int kMcSymbinstTurn = 11081;

// Expects the setting to be 0 or 1, since 1 minus the value is its toggle. Command 400 then
// redraws; it is transparent, so a running command is set aside for it and not cancelled.
void transparency_toggle(AppState* s)
{
    macro1(s, kMcSetVmTrans, 1 - s->settings->transparent);
    cmd_start(s, 400);
}

// T: turn what the running command places, else toggle transparency.
void turn_key(AppState* s)
{
    int ed = s->current_editor;
    int id = s->command->id;
    if (in(ed, {kEditorCam, kEditorProbe, kEditorNails, kEditorNc})) {
        if (id == 660)
            macro1(s, kMcQuickpartTurn, 0);
        else if (id == 203)
            macro1(s, kMcAddcompTurn, 0);
        else if (id == 655)
            macro1(s, kMcPartnameTurn, 0);
        else if (id == 670 || id == 680)
            macro1(s, kMcJobTurn, 0);
        else
            transparency_toggle(s);
    } else if (ed == kEditorPanel) {
        if (id == 265)
            macro1(s, kMcSymbinstTurn, 0);
        else
            transparency_toggle(s);
    } else if (id == 251 || id == 252) {
        // In the remaining editors T has no fallback: with another command running, or none,
        // nothing is toggled.
        macro1(s, kMcPartnameTurn, 0);
    }
}

// M: mirror what the running command places, else cycle the status field.
void mirror_key(AppState* s)
{
    int id = s->command->id;
    if (id == 203) {
        macro1(s, kMcAddcompMirror, 0);
    } else if (id == 655 || id == 251 || id == 252) {
        // The argument is the wanted new state of the low bit, not a request to flip: a value of 1
        // posts 0, a value of 0 posts 1.
        macro1(s, kMcPartnameMirror, (s->settings->part_name_mirror & 1) ? 0 : 1);
    } else if (id == 660) {
        macro1(s, kMcQuickpartMirror, 0);
    } else {
        // Cycles 0, 1, 2 and back to 0.
        s->settings->status_field_mode = (s->settings->status_field_mode + 1) % 3;
        ui_status_line_refresh(s);
    }
}

void function_key(AppState* s, unsigned key)
{
    int slot = cmd_fkey_slot(key, ui_shift_down() != 0, ui_ctrl_down() != 0);
    if (slot == 0) {
        cmd_context_help(s);
        return;
    }
    int kind = 0;
    if (!attr_fkey_lookup(slot, &kind))
        return;
    // Stored before either path starts, because neither cmd_start nor macro_run_fkey receives the
    // slot as an argument.
    s->command->last_fkey_macro = slot;
    if (kind == 1 && s->command->relative_macro == 1)
        cmd_start(s, 820);
    else
        macro_run_fkey(s);
}

void snap_size_step(AppState* s, int step)
{
    int ed = s->current_editor;
    std::int32_t& size = s->settings->snap_pixels[ed];
    // The limits are tested before the change, so the size can pass them by one step: 100 still
    // grows to 102 and is then refused, 4 still shrinks to 2 and is then refused.
    if (!s->settings->object_snap[ed] || (step > 0 && size > 100) || (step < 0 && size < 4))
        return;
    // The feedback is taken off under the old size and drawn again under the new one; changing the
    // size between two drawings could leave residue on the view.
    ui_feedback_erase(s);
    size += 2 * step;
    macro1(s, kMcSetSnapDist, size);
    ui_feedback_redraw(s);
}

// Bit 0x80 of the selection mode counts only while a selection command runs; at idle the answer is
// false whatever the bit says.
bool selection_group_on(AppState* s)
{
    return cmd_is_selection_command(s->command->id) && (s->session->select_mode & 0x80);
}

// Runs on the release of a key, called from key_up. The keys are virtual key codes, where letters
// and digits equal their upper-case characters, so 'A' matches with or without Shift.
void hot_key(AppState* s, unsigned key)
{
    CommandState* c = s->command;
    Settings* st = s->settings;
    int ed = s->current_editor;
    bool ctrl = ui_ctrl_down() != 0;
    bool ctrl_shift = ctrl && ui_shift_down();
    if (key >= '0' && key <= '9') {
        // Keys 1 to 9 give sets 1 to 9 and key 0 gives 10.
        macro1(s, kMcLayersetView, key == '0' ? 10 : static_cast<int>(key - '0'));
        cmd_start(s, 400);
        return;
    }
    // Plain F1 fails this test and reaches the context help in the switch; F1 with Shift or Ctrl
    // goes through as an assignable key.
    if ((key >= VK_F1 + 1 && key <= VK_F12) || (key == VK_F1 && (ui_shift_down() || ctrl))) {
        function_key(s, key);
        return;
    }
    switch (key) {
    case VK_RETURN:
    case VK_ESCAPE:
        cmd_back(s);
        break;
    case VK_CONTROL:
        cmd_ctrl_toggle_end(s);
        break;
    case VK_SPACE:
        cmd_point_at_cursor(s);
        break;
    case VK_PRIOR:
        snap_size_step(s, 1);
        break;
    case VK_NEXT:
        snap_size_step(s, -1);
        break;
    case VK_HOME:
        cmd_start(s, 405);
        break;
    case VK_INSERT:
    case VK_ADD:
    case VK_SUBTRACT:
        cmd_start(s, key == VK_INSERT ? 403 : key == VK_ADD ? 401 : 402);
        // After the start event the command gets the cursor as its point (1) and then the event
        // that ends a command (3). The point goes straight to cmd_event, so it is neither snapped
        // nor stored as the last pick.
        event_at_cursor(s, 1);
        event_at_cursor(s, 3);
        break;
    case 188:  // comma
        cmd_repeat_previous(s);
        break;
    case 'A':
        // Three outcomes: 302 takes select-all, 360 is a pick edit without select-all and ignores
        // the key, and at idle the key starts 700 unless the menu is locked or the editor is
        // kEditorCap.
        if (cmd_takes_select_all(c->id))
            macro1(s, kMcSelectAll2, 0);
        else if (!cmd_is_pick_edit(c->id) && ed != kEditorCap)
            cmd_start_unless_locked(s, 700);
        break;
    case 'B': {
        ui_feedback_erase(s);
        PointerState* p = s->pointer;
        p->extents_flag = !p->extents_flag;
        // The extents are measured when the display is switched on, and stored as minimum x,
        // maximum y, maximum x, minimum y.
        if (p->extents_flag) {
            Box box{};
            sel_selection_extents(s, &box);
            p->extents[0] = box.minx;
            p->extents[1] = box.maxy;
            p->extents[2] = box.maxx;
            p->extents[3] = box.miny;
        }
        ui_feedback_redraw(s);
        break;
    }
    case 'C':
        if (ctrl_shift)
            break;
        cmd_start(s, selection_group_on(s) ? 352 : 415);
        break;
    case 'D':
        cmd_start_unless_locked(s, 850);
        break;
    case 'F':
        macro1(s, kMcSetVmFill, (st->fill_mode + 1) % 3);
        cmd_start(s, 400);
        break;
    case 'G':
        macro1(s, kMcViewSuppressGraphics, 1 - st->graphics_off);
        break;
    case 'H':
        if (!ctrl_shift)
            macro1(s, st->highlight ? kMcHiliteOff : kMcHiliteOn, 0);
        break;
    case 'I':
        if (selection_group_on(s))
            cmd_start(s, (s->session->select_mode & 0x10) ? 354 : 353);
        break;
    case 'K':
    case 'L':
        if (ed == kEditorCap)
            break;
        // The running command is set aside around the layer change and gets its events 5 and 6, so
        // it can react to both sides of the change.
        cmd_suspend(s);
        macro1(s, key == 'K' ? kMcLayerKill : kMcLayerSet, 0);
        cmd_resume(s);
        break;
    case 'M':
        mirror_key(s);
        break;
    case 'N':
        macro1(s, kMcViewNegate, 1 - view_negate_on(s));
        cmd_start(s, 400);
        break;
    case 'O':
        ui_feedback_erase(s);
        cmd_interrupt(s);
        macro1(s, kMcSetOrtho, (s->session->ortho_mode + 1) % 3);
        cmd_continue(s);
        ui_feedback_redraw(s);
        break;
    case 'P':
        cmd_start(s, 414);
        break;
    case 'Q':
        cmd_start_unless_locked(s, 505);
        break;
    case 'R':
        cmd_start(s, 400);
        break;
    case 'S':
        ui_feedback_erase(s);
        macro1(s, kMcSetGridSnap, 1 - st->grid_snap[ed]);
        ui_cursor_refresh(s);
        ui_feedback_redraw(s);
        break;
    case 'T':
        if (!ctrl_shift)
            turn_key(s);
        break;
    case 'U':
        // A running command with its own step marks gets event 7 for undo or 8 for redo. Without a
        // mark the general commands 300 and 301 are started instead.
        if (ctrl) {
            if (c->redo_mark)
                event_at_cursor(s, 8);
            else
                cmd_start(s, 301);
        } else if (c->undo_mark) {
            event_at_cursor(s, 7);
        } else {
            cmd_start(s, 300);
        }
        break;
    case 'V':
        macro1(s, kMcSetGridVis, 1 - st->grid_visible[ed]);
        break;
    case 'W':
        if (cmd_is_selection_command(c->id))
            cmd_start(s, 350);
        else if (!(c->id == 404 && !c->done))
            cmd_start(s, 404);
        break;
    case 'X':
        if (ctrl_shift)
            break;
        ui_feedback_erase(s);
        s->pointer->cursor_style = (s->pointer->cursor_style + 1) % 3;
        ui_feedback_redraw(s);
        break;
    case 'Y':
        if (ed != kEditorCap)
            cmd_start_unless_locked(s, 703);
        break;
    case 'Z':
        ui_feedback_erase(s);
        macro1(s, kMcSetSnap, 1 - st->object_snap[ed]);
        ui_feedback_redraw(s);
        break;
    case VK_F1:
        cmd_context_help(s);
        break;
    default:
        break;
    }
}

// A release acts only if its key was the last one pressed: press A, press B, release A does
// nothing, release B acts. Ctrl is the exception: after Ctrl+C with C released first, g_ctrl is
// still true, so the release of Ctrl also acts and can end the selection toggle.
void key_up(AppState* s, unsigned key)
{
    bool proceed;
    if (key == VK_CONTROL) {
        proceed = g_last_key == VK_CONTROL || g_ctrl;
        g_ctrl = false;
    } else {
        g_ctrl = ui_ctrl_down() != 0;
        proceed = key == g_last_key;
    }
    if (!proceed)
        return;
    // During macro playback hot keys are swallowed, except Ctrl+C, which asks the macro to stop.
    if (s->command->macro_running) {
        if (key == 'C' && ui_ctrl_down())
            mac_request_interrupt();
    } else {
        hot_key(s, key);
    }
    g_last_key = 0;
}

void button(AppState* s, UINT msg)
{
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        g_last_button = msg;
        return;
    default:
        break;
    }
    // The up message acts only after its own down message.
    if (g_last_button != msg - 1)
        return;
    // The pair is used up even when a running macro makes the click do nothing.
    g_last_button = 0;
    if (s->command->macro_running)
        return;
    if (msg == WM_LBUTTONUP)
        cmd_point_at_cursor(s);
    else if (msg == WM_RBUTTONUP)
        cmd_back(s);
    else
        cmd_repeat_previous(s);
}

}  // namespace

// ---- command families -----------------------------------------------------------

// F-keys: slot = key index (F1 = 0) + 12 with Shift + 24 with Ctrl; slot 0
// is the context help, 1 to 35 the assignable macros.
int cmd_fkey_slot(unsigned vk, bool shift, bool ctrl)
{
    // The caller must pass a key from VK_F1 to VK_F12. F3 gives 2, Shift+F3 gives 14 and Ctrl+F3
    // gives 26.
    return static_cast<int>(vk - VK_F1) + (shift ? 12 : 0) + (ctrl ? 24 : 0);
}

// Membership decides three things: cmd_start sets a running command aside instead of ending it,
// finish does not remember the command for the repeat, and cmd_point_at_cursor leaves the last
// pick points alone.
bool cmd_is_transparent(int id)
{
    return in(id, {300, 301, 414, 415, 416, 418, 801, 802, 807, 902, 950, 1410, 1411}) || between(id, 350, 355) ||
           between(id, 400, 405) || between(id, 430, 433) || between(id, 850, 859);
}

bool cmd_is_pick_edit(int id)
{
    return in(id, {220, 222, 225, 265, 266, 313, 315, 316, 320, 329, 343, 344, 380, 381, 387, 980, 1201, 1276, 1278}) ||
           between(id, 302, 309) || between(id, 331, 336) || between(id, 338, 340) || between(id, 360, 364) ||
           between(id, 1203, 1205) || between(id, 1260, 1262) || between(id, 1271, 1274);
}

// Each identifier here is also a selection command by cmd_is_selection_command; keep it so when
// adding one, since the selection modes are tied to that test.
bool cmd_takes_select_all(int id)
{
    return in(id, {220, 222, 265, 266, 313, 315, 329, 343, 344, 379, 387, 620, 663, 664, 1201, 1276, 1278}) ||
           between(id, 302, 309) || between(id, 333, 336) || between(id, 338, 341) || between(id, 1203, 1205) ||
           between(id, 1260, 1262) || between(id, 1271, 1274);
}

bool cmd_is_selection_command(int id)
{
    return cmd_is_pick_edit(id) || in(id, {341, 379, 620, 663, 664});
}

bool cmd_snap_applies(int id)
{
    // Identifier 0 is in the list, so a click at idle is snapped as well.
    return in(id, {0, 104, 253, 255, 256, 265, 267, 314, 380, 381, 530, 951, 952, 1251, 1254, 1275, 1276, 1278}) ||
           between(id, 201, 219) || between(id, 228, 231) || between(id, 321, 323) || between(id, 1206, 1215);
}

bool cmd_is_repeatable(int id)
{
    return !between(id, 910, 915);
}

// ---- life of a command ----------------------------------------------------------

void cmd_route_set_switches(CmdSwitchA a, CmdSwitchB b)
{
    // A null argument puts the table-driven switch back.
    g_switch_a = a ? a : cmd_switch_a;
    g_switch_b = b ? b : cmd_switch_b;
}

// Forgets a set-aside command without sending it event 6. The installed switches and the route
// depth are left as they are.
void cmd_dispatch_reset()
{
    g_suspended = false;
    g_saved = SavedCommand{};
    g_last_key = 0;
    g_last_button = 0;
    g_ctrl = false;
}

// Ends or sets aside what is running, then sends event 0 to the new command. With 404 set over
// 211, starting 212 first sends event 3 to 404, gives 211 back, sends event 3 to 211, and only
// then starts 212.
void cmd_start(AppState* s, int id)
{
    CommandState* c = s->command;
    if (g_suspended) {
        event_at_cursor(s, 3);
        cmd_resume(s);
    }
    if (!c->done && c->id >= 1) {
        if (cmd_is_transparent(id)) {
            cmd_suspend(s);
        } else {
            event_at_cursor(s, 3);
            c->done = 1;
            cmd_reset_selection_mode(s);
        }
    }
    // The done flag stays as it is: a command started from idle ends after its
    // start event unless its handler clears the flag.
    c->id = id;
    ui_set_help_context(s, id);
    cmd_step_marks_off(s);
    // The release of a key that was down before this start must not act as a hot key on the new
    // command.
    g_last_key = 0;
    event_at_cursor(s, 0);
}

// The recorder gets the event before the handler can change any state. cmd_route alone is the way
// to send an event without recording it.
int cmd_event(AppState* s, int x, int y, int event)
{
    mac_record_event(s, x, y, event);
    return cmd_route(s, x, y, event);
}

int cmd_route(AppState* s, int x, int y, int event)
{
    // Each step of a command runs with the interactive feedback off the
    // screen: what the step draws in copy mode (a highlight) over feedback
    // still shown would leave exclusive-or residue when the feedback is
    // taken off later. The feedback shown before the step is put back after
    // it; steps routed from inside a step share its bracket.
    const bool shown = g_route_depth == 0 && s->pointer && s->pointer->feedback_shown && s->session &&
                       s->session->drawing_enabled;
    const bool collecting = cmd_step_drawing_begin(s);
    if (shown)
        ui_feedback_erase(s);
    // The second switch is asked for start events only, and only if the first does not know the
    // command. The result comes from the first switch, so it is 0 for commands the second one
    // runs.
    int known = g_switch_a(s, x, y, event);
    if (!known && event == 0)
        g_switch_b(s, x, y);
    if (shown)
        ui_feedback_redraw(s);
    cmd_step_drawing_end(s, collecting);
    if (!s->command->done)
        return known;
    // With a command set aside, the done flag belongs to the transparent one. The depth is already
    // counted down here, so event 6 of an outermost step gets its own feedback bracket.
    if (g_suspended) {
        cmd_resume(s);
        return known;
    }
    finish(s, true);
    return known;
}

void cmd_suspend(AppState* s)
{
    if (g_suspended)
        return;
    CommandState* c = s->command;
    g_suspended = true;
    // The copy is taken before event 5, so what the handler changes in these fields while reacting
    // to it is undone by cmd_resume.
    g_saved = SavedCommand{c->id, c->done, c->sub_state, {c->p1x, c->p1y, c->p2x, c->p2y, c->p3x, c->p3y}};
    event_at_cursor(s, 5);
}

void cmd_resume(AppState* s)
{
    if (!g_suspended)
        return;
    CommandState* c = s->command;
    // Cleared before event 6: if the command given back is done, cmd_route then finishes it and
    // does not try to resume once more.
    g_suspended = false;
    c->id = g_saved.id;
    c->done = g_saved.done;
    c->sub_state = g_saved.sub_state;
    c->p1x = g_saved.p[0];
    c->p1y = g_saved.p[1];
    c->p2x = g_saved.p[2];
    c->p2y = g_saved.p[3];
    c->p3x = g_saved.p[4];
    c->p3y = g_saved.p[5];
    g_saved.id = 0;
    ui_set_help_context(s, c->id);
    event_at_cursor(s, 6);
    edit_filter_range_reset(s->session->filter);
}

void cmd_interrupt(AppState* s)
{
    // There is one place for a set-aside command, so a transparent command is ended first and the
    // command below it is given back before being set aside again.
    if (g_suspended) {
        event_at_cursor(s, 3);
        cmd_resume(s);
    }
    cmd_suspend(s);
    s->command->id = 0;
    s->command->done = 0;
}

void cmd_continue(AppState* s)
{
    cmd_resume(s);
}

int cmd_suspended_id()
{
    // The result 0 also stands for an idle state that was set aside.
    return g_suspended ? g_saved.id : 0;
}

void cmd_step_undo_on(AppState* s)
{
    s->command->undo_mark = 1;
    ui_menu_enable(s, 300);
}

// The menu entry is grayed only when the general undo list is empty too; otherwise command 300
// still has work to do.
void cmd_step_undo_off(AppState* s)
{
    if (!s->command->undo_mark)
        return;
    s->command->undo_mark = 0;
    if (undo_count(s) == 0)
        ui_menu_gray(s, 300);
}

void cmd_step_redo_off(AppState* s)
{
    if (!s->command->redo_mark)
        return;
    s->command->redo_mark = 0;
    if (redo_count(s) == 0)
        ui_menu_gray(s, 301);
}

void cmd_step_marks_off(AppState* s)
{
    cmd_step_undo_off(s);
    cmd_step_redo_off(s);
}

void cmd_context_help(AppState* s)
{
    int id = ui_help_context(s);
    if (id > 0)
        help_context(s, id);
    else
        help_contents(s);
}

void cmd_back(AppState* s)
{
    event_at_cursor(s, 4);
    ui_focus_main(s);
}

void cmd_repeat_previous(AppState* s)
{
    CommandState* c = s->command;
    // Works at idle only, so a middle click during a command does not replace it.
    if (c->id <= 0 && c->previous_id > 0)
        cmd_start(s, c->previous_id);
    ui_focus_main(s);
}

void cmd_point_at_cursor(AppState* s)
{
    CommandState* c = s->command;
    SessionState* ss = s->session;
    ui_cursor_refresh(s);
    if (s->settings->object_snap[s->current_editor] && cmd_snap_applies(c->id)) {
        ui_feedback_erase(s);
        edit_pick_snap_other(s, ss->cursor_x, ss->cursor_y);
        ui_feedback_redraw(s);
        ui_status_cursor_xy(s);
    }
    // Rubber bands that end on a computed point give that point instead.
    bool feedback_point = in(ss->feedback_kind, {1, 6, 11, 32, 35, 36});
    // The feedback point is read after the snap above, which redraws the feedback.
    std::int32_t x = feedback_point ? ss->feedback_x : ss->cursor_x;
    std::int32_t y = feedback_point ? ss->feedback_y : ss->cursor_y;
    // Points given to a transparent command, such as the corners of a zoom window, must not
    // replace the picks of the command set aside. Identifier 0 is not transparent, so clicks at
    // idle do move the last picks.
    if (!cmd_is_transparent(c->id)) {
        ss->prev_pick_x = ss->last_pick_x;
        ss->prev_pick_y = ss->last_pick_y;
        ss->last_pick_x = x;
        ss->last_pick_y = y;
    }
    cmd_event(s, x, y, 1);
    ui_focus_main(s);
}

void cmd_start_unless_locked(AppState* s, int id)
{
    if (!s->settings->menu_locked)
        cmd_start(s, id);
}

void cmd_reset_selection_mode(AppState* s)
{
    // Clearing the Ctrl mode also makes a later release of Ctrl do nothing, so the old selection
    // mode is not brought back over this reset.
    s->session->select_mode = 1;
    s->session->ctrl_mode = 0;
}

// ---- Ctrl selection toggle ----------------------------------------------------

void cmd_ctrl_toggle_begin(AppState* s)
{
    // Only the first begin of a Ctrl hold toggles: a mouse move with Ctrl
    // still held must not undo a mode the user changed meanwhile.
    SessionState* ss = s->session;
    if (ss->ctrl_mode)
        return;
    // Saved before the toggles below, as the state that cmd_ctrl_toggle_end compares with. A mode
    // of 0x81 starts 350 and 351, 0x01 starts 351 only, and 0x41 starts neither.
    ss->saved_select_mode = ss->select_mode;
    ss->ctrl_mode = 1;
    if (!cmd_is_selection_command(s->command->id))
        return;
    if (ss->select_mode & 0x80)
        cmd_start(s, 350);
    if (!(ss->select_mode & 0x40))
        cmd_start(s, 351);
}

void cmd_ctrl_toggle_end(AppState* s)
{
    SessionState* ss = s->session;
    if (!ss->ctrl_mode)
        return;
    ss->ctrl_mode = 0;
    // Both tests use this copy, because starting 350 can change the mode. With 0x81 saved and 0x41
    // now, the difference is 0xC0 and both toggles run; with 0x01 saved, it is 0x40 and only 351
    // runs.
    std::uint8_t now = ss->select_mode;
    if (!cmd_is_selection_command(s->command->id))
        return;
    if ((now ^ ss->saved_select_mode) & 0x80)
        cmd_start(s, 350);
    if ((now ^ ss->saved_select_mode) & 0x40)
        cmd_start(s, 351);
}

// ---- the input dispatcher ------------------------------------------------------

void cmd_input_dispatch(AppState* s, UINT msg, WPARAM wp)
{
    switch (msg) {
    case WM_COMMAND:
        cmd_start(s, static_cast<int>(wp & 0xFFFF));
        break;
    case WM_KEYDOWN:
        if (wp == static_cast<WPARAM>(VK_CONTROL)) {
            g_ctrl = true;
            cmd_ctrl_toggle_begin(s);
        }
        // Must follow the Ctrl toggle: the toggle can call cmd_start, which sets the last key to
        // 0, and the release would then be missed.
        g_last_key = static_cast<unsigned>(wp);
        break;
    case WM_KEYUP:
        key_up(s, static_cast<unsigned>(wp));
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        button(s, msg);
        break;
    default:
        break;
    }
    // Catches a done flag that was set outside a routed event. Unlike the end of cmd_route, finish
    // keeps the filter range here.
    if (s->command->done) {
        if (g_suspended)
            cmd_resume(s);
        else
            finish(s, false);
    }
}
