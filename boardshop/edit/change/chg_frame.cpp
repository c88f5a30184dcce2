// The Edit > Change commands' frames: the attribute frame (padstack, D-code,
// destination layer, fixture probe and stiffener), which gathers picks until
// the right button opens the command's dialog; the dialogs post the apply
// command, which works on whatever the selection holds when it runs. Also
// the two pick operations the frames share with other commands.
#include <initializer_list>

#include "aperture/aperture.h"
#include "display/display.h"
#include "display/draw/mode_draw.h"
#include "edit/change/chg_common.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "tools/tools.h"

namespace {

// Bits of the session's select_mode. Window wins when both window and multiple are set:
// chg_reset_pick_state and the prompt test it first. Crossing matters only to the area pick in
// chg_pick_area.
constexpr std::uint8_t kChgWindow = 0x80, kChgMultiple = 0x40, kChgCrossing = 0x20;
constexpr int kChgNcLayerType = 21;

// The running attribute command: one at a time, program-wide.
struct ChgAttrFrame {
    // Owned here: created by chg_attr_start, released and set back to null by chg_attr_end.
    SelectionFilter* filter = nullptr;
    int saved_snap = 0;
    // Compared with the live bits on resume, so that a changed mode restarts the pick and an
    // unchanged one leaves it where it was.
    bool window_bit = false, multiple_bit = false;  // the mode bits as last seen
    // The first corner has to outlive its event: it anchors the band while state 3 lasts and then
    // forms the box with the second corner.
    ChgWindow window;
};
ChgAttrFrame g_chg_attr;

bool chg_window(AppState* app) { return (app->session->select_mode & kChgWindow) != 0; }
bool chg_multiple(AppState* app) { return (app->session->select_mode & kChgMultiple) != 0; }
// A selection list that does not exist counts as empty.
bool chg_empty(AppState* app) { return !app->selection || !app->selection->first; }

// Sub-state 1 waits for an object, 2 for the first corner. State 3, the second corner, is entered
// only from chg_window_point.
void chg_reset_pick_state(AppState* app) { app->command->sub_state = chg_window(app) ? 2 : 1; }

void chg_band_off(AppState* app) { chg_band(app, nullptr, false); }

// The filter of an attribute command: displayed layers without NC data, then
// the command's kinds in the current editor.
void chg_attr_filter_setup(AppState* app, SelectionFilter* f, int command)
{
    // The filter is rebuilt from nothing, since this runs on every resume as well as at the start.
    // The NC layers are turned off after the displayed layers are taken over, because the reverse
    // order would let the display state decide about them again.
    edit_filter_range_reset(f);
    edit_filter_layers_from_display(app, f);
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        if (lyr_type(l) == kChgNcLayerType)
            edit_filter_set_layer(app, f, l, 0);
    // The cases below only add to an empty set of kinds. A command that has no entry for the
    // current editor therefore leaves all kinds off.
    edit_filter_set_all_kinds(app, f, 0);
    const int editor = app->current_editor;
    auto on = [&](std::initializer_list<int> kinds) {
        for (int k : kinds)
            edit_filter_set_kind(app, f, k, 1);
    };
    auto off = [&](std::initializer_list<int> kinds) {
        for (int k : kinds)
            edit_filter_set_kind(app, f, k, 0);
    };
    // Set by the D-code branches alone. In command 315 the inner else breaks out before the flag
    // is set, so an editor without D-code kinds skips the range and class rules at the end.
    bool dcode_rules = false;
    switch (command) {
    case 313:
        if (editor == kEditorCam)
            on({23, 13, 33});
        break;
    case 315:
        if (editor == kEditorCam)
            on({32, 24, 14, 34, 35, 12, 11});
        else if (editor == kEditorPart || editor == kEditorSymbol)
            on({11});
        else if (editor == kEditorPanel)
            on({12, 11});
        else
            break;
        off({6, 7});
        dcode_rules = true;
        break;
    case 317:
        if (editor == kEditorSymbol) {
            on({12, 11});
            off({6});
            dcode_rules = true;
        }
        break;
    case 1116:
        if (editor == kEditorNails)
            on({41});
        break;
    case 1117:
        if (editor == kEditorNails)
            on({44});
        break;
    default:
        break;
    }
    if (!dcode_rules)
        return;
    // The session's first filter text holds the D-code range. chg_attr_start empties it before
    // calling here, so a range can only come into play on a later resume. A nonzero parse result
    // wipes the text, so the same entry is not parsed again next time.
    char* range = app->session->filter_texts[0];
    if (edit_filter_parse_dcodes(app, f, range) != 0)
        range[0] = 0;
    // The class bits can only take objects away from what the switch admitted. Start and end of
    // the command set the draw and flash bits again, but not the stroked-text bit, which keeps its
    // value from one command to the next.
    const int mask = app->session->kind_masks[0];
    if (!(mask & kEditClassDraws))
        edit_filter_set_draws(app, f, 0);
    if (!(mask & kEditClassFlashes))
        edit_filter_set_flashes(app, f, 0);
    if (!(mask & kEditClassTextStroked))
        edit_filter_set_kind(app, f, 5, 0);
}

void chg_attr_toolbar(AppState* app, int command)
{
    const int editor = app->current_editor;
    ui_toolbar_clear(app);
    // The padstack toolbar is arranged before its list is filled, and returns here so that the
    // common arrange at the end does not run a second time.
    if (command == 313 && (editor == kEditorCam || editor == kEditorPart)) {
        ui_toolbar_add_gap(app, 10);
        ui_toolbar_add(app, 1134);
        ui_toolbar_add_tab(app, 2, 0.5833);
        ui_toolbar_add(app, 1153);
        ui_toolbar_arrange(app);
        ui_toolbar_fill_padstacks(app);
        return;
    }
    const bool dcode_editor = editor == kEditorCam || editor == kEditorPart || editor == kEditorPanel ||
                              editor == kEditorSymbol;
    if ((command == 315 || command == 317) && dcode_editor) {
        ui_toolbar_add_gap(app, 10);
        ui_toolbar_add(app, 1105);
        ui_toolbar_add_tab(app, 2, 0.5833);
        for (int id : {1125, 1126, 1128, 1153})
            ui_toolbar_add(app, id);
        ui_toolbar_show_edit_switches(app);
    }
    // Commands and editors without a branch above still arrive here and get a cleared, arranged
    // toolbar instead of the previous one.
    ui_toolbar_arrange(app);
}

const char* chg_attr_prefix(int command)
{
    switch (command) {
    case 315:
        return "[CHANGE Dcode: ";
    case 313:
        return "[CHANGE Padstack: ";
    case 1116:
        return "[CHANGE Probe: ";
    case 1117:
        return "[CHANGE Stiffener: ";
    default:
        return "[CHANGE Destination Layer: ";
    }
}

void chg_attr_prompt(AppState* app, int command)
{
    char text[160];
    str_copy_n(text, chg_attr_prefix(command), sizeof text - 1);
    // Command 315 in window mode, waiting in state 2, reads "[CHANGE Dcode: Window] Enter first
    // corner..Rt.Btn to Change".
    str_append_n(text, chg_window(app) ? "Window]" : chg_multiple(app) ? "Multiple]" : "Single]", sizeof text);
    switch (app->command->sub_state) {
    case 1:
        str_append_n(text, " Select item..Rt.Btn to Change.", sizeof text);
        if (command != 317)
            str_append_n(text, ".'W'=Group", sizeof text);
        break;
    case 2:
        str_append_n(text, " Enter first corner..Rt.Btn to Change", sizeof text);
        break;
    case 3:
        str_append_n(text, " Enter second corner..Rt.Btn to Cancel", sizeof text);
        break;
    default:
        break;
    }
    ui_status_message(app, text);
}

// Not in multiple mode the picked object tells the toolbar its D-code or padstack.
void chg_attr_show_picked(AppState* app, int command)
{
    // Needs a selected object. chg_attr_pick calls this only after a successful pick into a
    // selection it has just emptied, so the first entry is the new one.
    auto* ref = static_cast<ItemRef*>(app->selection->first);
    if (command == 315) {
        // Stays -1 for reference kinds other than 1 and 6, which leaves the current D-code alone.
        int index = -1;
        if (ref->kind == 1 && ref_item(ref))
            index = ref_item(ref)->aperture;
        else if (ref->kind == 6)
            index = pad_dcode(app, ref_pad(ref));
        if (index >= 0 && index != apt_current_dcode(app)) {
            apt_set_current(app, index);
            ui_toolbar_select_dcode(app);
        }
    } else if (command == 313) {
        if (Padstack* p = edit_sel_ref_padstack(app, ref)) {
            app->session->current_padstack = p;
            ui_toolbar_select_padstack(app);
        }
    }
}

void chg_attr_pick(AppState* app, std::int32_t x, std::int32_t y, int command)
{
    const bool multiple = chg_multiple(app);
    // Outside multiple mode each click replaces the selection. The old objects are redrawn
    // unhighlighted while the list still holds them, and they are gone even when the click then
    // hits nothing.
    if (!multiple) {
        draw_ref_list(app, app->selection, 0);
        edit_sel_clear(app, 1);
    }
    // The tail of the list before the pick marks where newly added references begin.
    ItemRef* last_before = app->selection ? static_cast<ItemRef*>(app->selection->last) : nullptr;
    if (!chg_pick_near(app, x, y, app_snap_object_on(app), g_chg_attr.filter))
        return;
    if (!multiple) {
        chg_attr_show_picked(app, command);
        draw_ref_list(app, app->selection, 4);
        return;
    }
    // The pick toggles, so it may have taken the old tail out. This is tested before the purge,
    // and the tail is looked up again after it, so that the loop below does not start from a
    // reference that has left the list.
    const bool last_kept = last_before && ref_list_find(app->selection, last_before) == last_before;
    edit_sel_purge_dropped(app);
    if (last_before && !ref_list_find(app->selection, last_before))
        last_before = nullptr;
    // With the old tail still in place only the references behind it need highlighting: if the
    // list was A, B and C was appended, the loop starts at C. If the click removed B, or the list
    // was empty before, it starts at the first entry and redraws the whole list.
    ItemRef* r = last_before && last_kept ? last_before->next : static_cast<ItemRef*>(app->selection->first);
    for (; r; r = r->next)
        draw_ref(app, r, 4);
}

// The dialog of the command, which posts the apply or the cancel command.
void chg_attr_dialog(AppState* app, int command)
{
    // The destination layer dialog posts its own apply or cancel command, so it has no row in the
    // table below.
    if (command == 317) {
        chg_destlayer_dialog(app, chg_destlayer_preselect(app));
        return;
    }
    // Macro commands to post for each dialog. For command 315, a chosen value of 12 posts 10077
    // with 12 as its first argument, and a cancelled dialog posts 10290.
    static const struct {
        int command, apply, cancel;
    } kPosts[] = {{313, 10076, 10289}, {315, 10077, 10290}, {1116, 10640, 10641}, {1117, 10642, 10643}};
    for (const auto& p : kPosts)
        if (p.command == command) {
            const int value = chg_value_dialog(app, command);
            // Only -1 means cancelled; 0 is posted as an ordinary value.
            if (value != -1)
                cmd_macro_post(app, p.apply, value, 0, 0, 0, 0, nullptr);
            else
                cmd_macro_post(app, p.cancel, 0, 0, 0, 0, 0, nullptr);
            return;
        }
}

void chg_attr_end(AppState* app)
{
    // Highlighting is removed first because the drawing walks the list that the next call empties.
    draw_ref_list(app, app->selection, 0);
    edit_sel_clear(app, 1);
    chg_band_off(app);
    edit_params_clear(app);
    edit_mode_multiple_off(app);
    edit_group_mode_off(app);
    // Puts back the object snap that chg_attr_start saved before forcing it on.
    app_snap_object_set(app, g_chg_attr.saved_snap);
    app->command->done = 1;
    edit_filter_free(app, g_chg_attr.filter);
    // The next start passes this pointer to edit_filter_free again, so it must not keep pointing
    // at the released filter.
    g_chg_attr.filter = nullptr;
    // The range text and the class bits belong to the session, not to the frame. They are reset
    // here so that this command's restrictions do not carry over into later ones.
    app->session->filter_texts[0][0] = 0;
    app->session->kind_masks[0] |= kEditClassDraws | kEditClassFlashes;
    ui_toolbar_build(app);
}

void chg_attr_start(AppState* app, int command)
{
    CommandState* c = app->command;
    SessionState* ss = app->session;
    c->done = 0;
    pst_mark_used_all(app);
    edit_params_clear(app);
    // Must be read before the next line turns object snap on, otherwise the user's setting could
    // not be restored at the end.
    g_chg_attr.saved_snap = app_snap_object_on(app);
    app_snap_object_set(app, 1);
    edit_sel_clear(app, 1);
    g_chg_attr.window_bit = chg_window(app);
    g_chg_attr.multiple_bit = chg_multiple(app);
    chg_reset_pick_state(app);
    // Cleared ahead of chg_attr_filter_setup, which reads both the text and the mask.
    ss->filter_texts[0][0] = 0;
    ss->kind_masks[0] |= kEditClassDraws | kEditClassFlashes;
    // Releases a filter still held from a run that did not reach chg_attr_end.
    edit_filter_free(app, g_chg_attr.filter);
    g_chg_attr.filter = edit_filter_new(app);
    chg_attr_filter_setup(app, g_chg_attr.filter, command);
    chg_attr_toolbar(app, command);
}

void chg_attr_event(AppState* app, int x, int y, int event, int command)
{
    CommandState* c = app->command;
    switch (event) {
    case kEventStart:
        chg_attr_start(app, command);
        break;
    case kEventPoint:
        if (c->sub_state == 1) {
            chg_attr_pick(app, x, y, command);
        } else {
            // Only the first corner is stored as the command's point. It must happen before
            // chg_window_point, which moves the state on to 3.
            if (c->sub_state == 2) {
                c->p1x = x;
                c->p1y = y;
            }
            chg_window_point(app, &g_chg_attr.window, x, y, g_chg_attr.filter);
        }
        break;
    case kEventBack:
        // The right button steps back one stage at a time. With a corner pending it only drops
        // that corner, with nothing selected it ends the command, and otherwise it opens the
        // dialog and the command goes on.
        if (c->sub_state == 3) {
            c->sub_state = 2;
            chg_band_off(app);
            break;
        }
        if (chg_empty(app)) {
            chg_attr_end(app);
            break;
        }
        // No dialog opens during macro playback. The pick state and the filter range are reset
        // either way, while the selection is left for the posted command to work on.
        if (!c->macro_running)
            chg_attr_dialog(app, command);
        chg_reset_pick_state(app);
        edit_filter_range_reset(g_chg_attr.filter);
        break;
    case kEventEnd:
        chg_attr_end(app);
        break;
    case kEventSuspend:
        // The state is left at 3, so after a resume with unchanged modes cmd_change_item_property
        // puts the band back from the stored corner.
        chg_band_off(app);
        break;
    case kEventResume:
        if (chg_window(app) != g_chg_attr.window_bit || chg_multiple(app) != g_chg_attr.multiple_bit) {
            g_chg_attr.window_bit = chg_window(app);
            g_chg_attr.multiple_bit = chg_multiple(app);
            chg_reset_pick_state(app);
        }
        // Displayed layers, the editor, the range text or the class bits may differ after the
        // suspension, so the filter is set up again even when the pick modes are the same.
        chg_attr_filter_setup(app, g_chg_attr.filter, command);
        break;
    default:
        break;
    }
}

// ---- object frame ----------------------------------------------------------------------

// The running name, part-pins or drill command: one at a time.
struct ChgObjFrame {
    // Same ownership as in the attribute frame: made at the start event, released and nulled in
    // chg_obj_end.
    SelectionFilter* filter = nullptr;
    int saved_snap = 0;
};
ChgObjFrame g_chg_obj;

void chg_obj_filter_setup(AppState* app, SelectionFilter* f, int mode)
{
    edit_filter_range_reset(f);
    edit_filter_layers_from_display(app, f);
    edit_filter_set_all_kinds(app, f, 0);
    // Modes 0, 1 and 3 pick components, mode 2 picks anything that can lead to a net, mode 4 picks
    // symbol drills, and the default serves the drill sequence, mode 5.
    switch (mode) {
    case 0:
    case 1:
    case 3:
        edit_filter_set_kind(app, f, 22, 1);
        break;
    case 2:
        for (int k : {31, 32, 33, 23})
            edit_filter_set_kind(app, f, k, 1);
        break;
    case 4:
        edit_filter_set_kind(app, f, 70, 1);
        break;
    default:
        edit_filter_set_kind(app, f, 69, 1);
        break;
    }
}

const char* chg_obj_prompt(int mode)
{
    static const char* const kPrompts[] = {
        "CHANGE Ref. Des.: Select Component...",          "CHANGE Device Name: Select Component...",
        "CHANGE Net Name:  Select Net...",                "CHANGE Part Pins:  Select Component...",
        "CHANGE Symbol Drill:  Select Drill...",          "CHANGE Drill Sequence:  Select Drill Sequence...",
    };
    // A mode outside 0 to 5 falls back to the first prompt instead of reading past the table.
    return kPrompts[mode >= 0 && mode <= 5 ? mode : 0];
}

// A pin, pad or via stands for its net; components, nets and drills stay.
bool chg_obj_resolve(AppState* app)
{
    ItemRef* first = app->selection ? static_cast<ItemRef*>(app->selection->first) : nullptr;
    // The pick toggles, so a successful one can also leave the list empty; then there is nothing
    // to open a dialog for.
    if (!first)
        return false;
    NetRec* net = nullptr;
    switch (first->kind) {
    case 3:
        net = ref_pin(first) ? ref_pin(first)->net : nullptr;
        break;
    case 6:
        net = pad_net(ref_pad(first));
        break;
    case 7:
        net = ref_via(first) ? ref_via(first)->net : nullptr;
        break;
    case 4:
    case 5:
    case 51:
    case 52:
        return true;
    default:
        // A reference of another kind is dropped, so the next click starts with an empty
        // selection.
        edit_sel_clear(app, 1);
        return false;
    }
    // The net was fetched above, while the picked reference was still in the list. Only now can
    // the list be emptied and the net put in its place. An object without a net leaves the
    // selection empty and the command waiting for another pick.
    edit_sel_clear(app, 1);
    if (!net)
        return false;
    edit_sel_add(app, ref_make_net(net));
    return true;
}

void chg_obj_dialog(AppState* app, int mode)
{
    // Tells whether a posted command still needs the selection. It stays 1 for the drill dialogs,
    // which post a command on both outcomes.
    int kept = 1;
    if (mode <= 2) {
        kept = chg_name_dialog(app, mode);
    } else if (mode == 3) {
        kept = chg_partpins_dialog(app);
    } else {
        const bool sequence = mode == 5;
        // A nonzero result posts 11094 for the sequence or 11093 for the symbol drill; zero posts
        // 11096 or 11095.
        if (drill_dialog_open(app, sequence ? 1 : 0))
            cmd_macro_post(app, sequence ? 11094 : 11093, 0, 0, 0, 0, 0, nullptr);
        else
            cmd_macro_post(app, sequence ? 11096 : 11095, 0, 0, 0, 0, 0, nullptr);
    }
    // A cancelled name or part-pins dialog posts nothing that would clean up, so the picked object
    // is released here.
    if (!kept) {
        draw_ref_list(app, app->selection, 0);
        edit_sel_clear(app, 1);
    }
}

void chg_obj_end(AppState* app)
{
    draw_ref_list(app, app->selection, 0);
    edit_sel_clear(app, 1);
    app->command->done = 1;
    app_snap_object_set(app, g_chg_obj.saved_snap);
    edit_filter_free(app, g_chg_obj.filter);
    g_chg_obj.filter = nullptr;
}

void chg_obj_event(AppState* app, int x, int y, int event, int mode)
{
    CommandState* c = app->command;
    switch (event) {
    case kEventStart:
        c->done = 0;
        g_chg_obj.saved_snap = app_snap_object_on(app);
        app_snap_object_set(app, 1);
        edit_filter_free(app, g_chg_obj.filter);
        g_chg_obj.filter = edit_filter_new(app);
        chg_obj_filter_setup(app, g_chg_obj.filter, mode);
        break;
    case kEventPoint:
        c->p1x = x;
        c->p1y = y;
        // Object snap is passed on for the three name changes only; the part-pins and drill modes
        // pick with 0.
        if (!chg_pick_near(app, x, y, mode <= 2 ? app_snap_object_on(app) : 0, g_chg_obj.filter))
            break;
        if (!chg_obj_resolve(app))
            break;
        // Drawn after the resolve step, so for a net change the whole net lights up and not just
        // the pin, pad or via that was clicked.
        draw_ref_list(app, app->selection, 4);
        // the drill edit record follows the pick in playback too, so that a
        // replayed SymDrillEditDo@ applies what the macro set into it
        if (mode >= 4)
            drill_edit_load(app);
        if (!c->macro_running)
            chg_obj_dialog(app, mode);
        // the next pick starts afresh, as after the attribute frame's dialog
        edit_filter_range_reset(g_chg_obj.filter);
        break;
    case kEventEnd:
    case kEventBack:
        chg_obj_end(app);
        break;
    case kEventResume:
        chg_obj_filter_setup(app, g_chg_obj.filter, mode);
        break;
    default:
        break;
    }
}

int chg_obj_command(AppState* app, int x, int y, int event, int mode)
{
    ui_feedback_erase(app);
    chg_obj_event(app, x, y, event, mode);
    // No prompt is written once the command is done or suspended, as it is then not waiting for a
    // pick.
    if (!app->command->done && event != kEventSuspend)
        ui_status_message(app, chg_obj_prompt(mode));
    ui_feedback_redraw(app);
    return 1;
}

}  // namespace

// Anything other than on with a window given takes the band down, so callers may pass null when
// switching it off.
void chg_band(AppState* app, const ChgWindow* window, bool on)
{
    if (on && window) {
        const std::int32_t first[2] = {window->x, window->y};
        ui_feedback_set(app, 2, first, nullptr);
        ui_drag_begin(app);
    } else {
        ui_feedback_set(app, 0, nullptr, nullptr);
        ui_drag_end(app);
    }
}

void chg_window_point(AppState* app, ChgWindow* window, std::int32_t x, std::int32_t y, SelectionFilter* filter)
{
    CommandState* c = app->command;
    if (c->sub_state == 2) {
        window->x = x;
        window->y = y;
        chg_band(app, window, true);
        c->sub_state = 3;
        return;
    }
    chg_band(app, window, false);
    // Corners may come in any order. With (100, 20) first and (40, 80) second the box starts as
    // minx 100, maxy 20, maxx 40, miny 80, and normalising swaps it to 40, 80, 100, 20.
    Box box{window->x, window->y, x, y};
    geo_box_normalize(&box);
    if (chg_pick_area(app, &box, filter))
        draw_ref_list(app, app->selection, 4);
    // Ready for another first corner, so several boxes can add to one selection before the right
    // button opens the dialog.
    c->sub_state = 2;
}

int chg_pick_near(AppState* app, std::int32_t x, std::int32_t y, int snap, SelectionFilter* filter)
{
    // Works on the program's current selection: picking an object that is already in it takes it
    // out again.
    return pick_toggle_near(app, x, y, app_snap_distance(app), snap, filter, app->selection);
}

int chg_pick_area(AppState* app, const Box* box, SelectionFilter* filter)
{
    // Passed on as the bit's own value, 32 or 0, not as 1 or 0.
    const int crossing = app->session->select_mode & kChgCrossing;
    return pick_add_area(app, box->minx, box->maxy, box->maxx, box->miny, crossing, filter, app->selection);
}

int cmd_change_item_property(AppState* app, int x, int y, int event, int command)
{
    ui_feedback_erase(app);
    chg_attr_event(app, x, y, event, command);
    if (!app->command->done && event != kEventSuspend && event != kEventEnd) {
        // The feedback was erased on entry, so while a second corner is awaited the band is set up
        // again after every event, which also brings it back after a suspension.
        if (app->command->sub_state == 3)
            chg_band(app, &g_chg_attr.window, true);
        chg_attr_prompt(app, command);
    }
    ui_feedback_redraw(app);
    return 1;
}

int cmd_change_name_text(AppState* app, int x, int y, int event, int mode)
{
    return chg_obj_command(app, x, y, event, mode);
}

int cmd_change_partpins(AppState* app, int x, int y, int event) { return chg_obj_command(app, x, y, event, 3); }

int cmd_edit_change_symbol_drill(AppState* app, int x, int y, int event)
{
    return chg_obj_command(app, x, y, event, 4);
}

int cmd_edit_change_drill_seq(AppState* app, int x, int y, int event)
{
    return chg_obj_command(app, x, y, event, 5);
}

int mc_edit_dialog_cancel(AppState* app)
{
    // Drops the selection but does not end the running frame. In the attribute frame the next
    // right button then finds nothing selected and ends the command.
    draw_ref_list(app, app->selection, 0);
    edit_sel_clear(app, 1);
    return 1;
}
