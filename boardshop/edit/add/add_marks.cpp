// The Add commands that set reference points and outlines rather than drawn
// data: the anchor of the design, part or symbol being edited; alignment pins
// and the mill and drill tooling origins (AlignPin records of the list in
// force); the design's one-up border; and the Symbol editor's drill sequences.
#include "edit/add/add_common.h"

#include "design/design.h"
#include "display/display.h"
#include "display/draw/mode_draw.h"
#include "display/draw/sym_draw.h"
#include "display/symbols/symbols.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nced/nced.h"
#include "plat/dialog.h"
#include "plat/msgbox.h"
#include "testfix/testfix.h"

#include <cstdint>

using plat::MB_ICONEXCLAMATION;
using plat::MB_OKCANCEL;

namespace {

constexpr int kFeedbackCross = 20;        // the anchor's cross
constexpr int kFeedbackToolingPoint = 33;
constexpr int kLayerTypeNcData = 21;
constexpr int kLayerStatusOn = 0;
constexpr int kSideThru = 3;
// The kind is passed on to align_pin_new, chooses the prompt and selects the NC slot. The value 0
// is reserved in ToolingState for "no command runs", so a new kind must not use it.
constexpr int kKindAlignPin = 1, kKindMillOrigin = 2, kKindDrillOrigin = 3;
// Slots do not follow the kinds: the mill origin is kind 2 and slot 2, but the drill origin is
// kind 3 and slot 1. tooling_point therefore maps one to the other explicitly.
constexpr int kSlotDrill = 1, kSlotMill = 2;  // NC output slots of the machine offsets
constexpr int kSnapNoPoint = 1;               // pick_snap_cursor_to_ref: the item gives no snap point
constexpr int kModeNormal = 0, kModeErase = 6;
// Keeps the low six bits of a vertex type, so a type of 0x41 is stored as 0x01.
constexpr int kVertexTypeBits = 0x3F;  // without the highlight and work marks
constexpr int kAnchorAskSeconds = 10;         // the timed question while a macro plays
// At 50 mil for 635000 there are 12700 units to the mil, so a 20 mil drill would be 254000.
constexpr std::int32_t kSymDrillSizeDefault = 635000;  // 50 mil

// While a macro plays the text is dropped and nobody is asked, so a caller must refuse or end the
// command by its own return value and not count on the message.
void marks_box(AppState* app, const char* text, const char* caption)
{
    if (!add_macro_playing(app))
        ui_message_box(app, text, caption);
}

// ---- Anchor ----------------------------------------------------------------------------------------

// The anchor each editor last took, kept for the program run.
DbPoint g_anchor_remembered[kEditorCount];

// Gate for add_anchor_cmd. An editor added here also needs its own case in anchor_start and
// anchor_point, because their default branches read and write the design's anchor.
bool anchor_editor(AppState* app)
{
    const int e = app->current_editor;
    return e == kEditorCam || e == kEditorPart || e == kEditorSymbol;
}

// Event 0 in the Part editor: a part placed on the board asks first; false
// when the answer ends the command.
bool anchor_part_may_change(AppState* app, FootprintDef* footprint)
{
    // The search goes by part name. With no part, or with no placed component of that name, there
    // is nothing to warn about and the command goes on without a question.
    if (!footprint || !cmp_find_by_footprint(dsn_component_list(app), lib_fp_name(footprint)))
        return true;
    const char* text = "This part has been placed on the PCB.  Changing the anchor will\n"
                       "change the part's position(s) on the PCB if this change is saved.\n\n"
                       "To change the anchor without affecting the position(s) of the part(s)\n"
                       "in use, use 'Save Part As ...' to change the part name.\n\nChange the anchor?";
    const unsigned style = MB_OKCANCEL | MB_ICONEXCLAMATION;
    // During playback the question has a time limit so that an unattended macro is not held up.
    // Any answer other than IDOK refuses the change.
    const int answer = add_macro_playing(app)
                           ? ui_message_box_timed(app, text, "ANCHOR: Add", style, kAnchorAskSeconds)
                           : ui_message_box_style(app, text, "ANCHOR: Add", style);
    return answer == plat::IDOK;
}

// Shows the cross at the anchor now in force: the part's own anchor, the last one taken in the
// Symbol editor, or the design's. Nothing is changed until a point arrives; p1 holds the spot so
// that a resumed command can show the cross there again.
void anchor_start(AppState* app)
{
    CommandState* c = app->command;
    DbPoint first{};
    switch (app->current_editor) {
    case kEditorPart: {
        FootprintDef* footprint = dsn_part_footprint(app);
        if (!anchor_part_may_change(app, footprint)) {
            add_end_command(app);
            return;
        }
        // Without a part the cross starts at 0,0.
        if (footprint)
            first = lib_fp_anchor(footprint);
        break;
    }
    case kEditorSymbol: first = g_anchor_remembered[kEditorSymbol]; break;
    default: first = DbPoint{app->design->anchor_x, app->design->anchor_y}; break;
    }
    c->done = 0;
    c->p1x = first.x;
    c->p1y = first.y;
    add_feedback(app, kFeedbackCross, first.x, first.y);
}

// Each point replaces the anchor at once and the command stays active, so several clicks in a row
// leave the last one in force.
void anchor_point(AppState* app, std::int32_t x, std::int32_t y)
{
    CommandState* c = app->command;
    c->p1x = x;
    c->p1y = y;
    // Written for whichever editor is current, but anchor_start reads back just the symbol entry;
    // the other editors take their start from the part or the design.
    g_anchor_remembered[app->current_editor] = DbPoint{x, y};
    switch (app->current_editor) {
    case kEditorPart: lib_fp_set_anchor(dsn_part_footprint(app), x, y); break;
    case kEditorSymbol:
        // With no symbol open, the point is still remembered above and shown, but there is no
        // record to write it to.
        if (SymbolDef* symbol = symb_editor_symbol(app)) {
            symbol->ref_x = x;
            symbol->ref_y = y;
        }
        break;
    default:
        // The flag goes with the coordinates: it marks the design's anchor as set, which the
        // numbers alone cannot tell, since 0,0 is also a possible anchor.
        app->design->anchor_set = 1;
        app->design->anchor_x = x;
        app->design->anchor_y = y;
        break;
    }
    app_mark_modified(app);
    add_feedback(app, kFeedbackCross, x, y);
}

// ---- Tooling points --------------------------------------------------------------------------------

// What a running tooling-point command keeps.
struct ToolingState {
    int kind = 0;                     // 1 alignment pin, 2 mill origin, 3 drill origin; 0 none runs
    int snap_saved = 0;               // the object-snap switch before the command
    SelectionFilter* filter = nullptr;  // the layers that are on, every object kind
};
// One state serves all three kinds, so one tooling command runs at a time. tooling_start fills it
// and tooling_end clears it.
ToolingState g_tp;
// Kept outside ToolingState because align_point_side_set changes it from elsewhere while the
// command runs.
int g_tp_side = kSideThru;  // the side of new alignment pins

const char* tooling_prompt(int kind)
{
    switch (kind) {
    case kKindMillOrigin: return "Mill Tooling Origin: Enter location...";
    case kKindDrillOrigin: return "Drill Tooling Origin: Enter location...";
    default: return "Alignment Pin: Enter location...";
    }
}

// The three buttons have the ids 1160 to 1162 and belong to sides 1 to 3, so button id = 1159 +
// side. For side 3, the thru side, button 1162 is checked and the other two are cleared.
void tooling_side_buttons(AppState* app)
{
    ui_toolbar_clear(app);
    for (int id = 1160; id <= 1162; ++id)
        ui_toolbar_add(app, id);
    ui_toolbar_arrange(app);
    if (plat::HWND tb = app->window ? app->window->toolbar : nullptr)
        for (int side = 1; side <= 3; ++side)
            plat::CheckDlgButton(tb, 1159 + side, side == g_tp_side ? plat::BST_CHECKED : plat::BST_UNCHECKED);
}

// Common way out for a refused start, a placed origin, Back and End. It must therefore cope with a
// state that tooling_start never filled.
void tooling_end(AppState* app)
{
    add_feedback_none(app);
    // A kind of 0 means the start was refused before the snap switch was saved; applying
    // snap_saved then would turn the user's snap off.
    if (g_tp.kind)
        app_snap_object_apply(app, g_tp.snap_saved);
    edit_filter_free(app, g_tp.filter);
    // Cleared after the snap switch and the filter have been used. Points that still arrive find
    // kind 0 and are ignored.
    g_tp = ToolingState{};
    app->command->done = 1;
    ui_toolbar_build(app);
}

// Event 0: false when the command ended.
bool tooling_start(AppState* app, int kind, std::int32_t x, std::int32_t y)
{
    // An origin needs an NC Data layer. The current layer is taken when it is of that type,
    // otherwise the first such layer in the list.
    if (kind == kKindMillOrigin || kind == kKindDrillOrigin) {
        LayerRec* nc = app->attr && app->attr->layer && app->attr->layer->type == kLayerTypeNcData
                           ? app->attr->layer
                           : lyr_first_of_type(app->current_list, kLayerTypeNcData);
        if (!nc) {
            marks_box(app, "No NC Data layers!", "Command Exit");
            return false;
        }
        // Tested before the layer is switched on, so a refused start leaves the layer's status as
        // it was.
        if (align_pin_exists(app, kind, 0)) {
            marks_box(app,
                      kind == kKindMillOrigin
                          ? "Only one mill tooling origin is permitted,\nuse Edit->Move to change mill origin."
                          : "Only one drill tooling origin is permitted,\nuse Edit->Move to change drill origin.",
                      "Command Exit");
            return false;
        }
        // Has to come before the filter is filled from the display below, which takes the layers
        // that are on.
        nc->status = kLayerStatusOn;
    } else if (kind == kKindAlignPin) {
        mc_view_settestpt(app, 1);
    } else {
        return false;
    }
    g_tp.kind = kind;
    // The switch is read before it is forced on; in the other order tooling_end would restore the
    // forced value.
    g_tp.snap_saved = app_snap_object_on(app);
    app_snap_object_apply(app, 1);
    // The side chosen in an earlier run does not carry over: each start goes back to thru.
    g_tp_side = kSideThru;
    if (kind == kKindAlignPin)
        tooling_side_buttons(app);
    g_tp.filter = edit_filter_new(app);
    // The filter is filled once per command and used for each click until tooling_end frees it.
    edit_filter_layers_from_display(app, g_tp.filter);
    app->command->p1x = x;
    app->command->p1y = y;
    add_feedback(app, kFeedbackToolingPoint, x, y);
    app->command->done = 0;
    return true;
}

// The click, or the snap point of the item nearest it that the filter lets through.
DbPoint tooling_snap(AppState* app, std::int32_t x, std::int32_t y)
{
    const std::int32_t radius = app_snap_distance(app);
    // Without an item in range the raw click is the result. Otherwise the reference belongs to
    // this function and is released before it returns.
    ItemRef* ref = pick_item_near(app, x, y, radius, g_tp.filter);
    if (!ref)
        return DbPoint{x, y};
    DbPoint p{x, y};
    // The snap reports its point through the session cursor, not through a return value, so the
    // cursor is read right after the call and only when a snap point was found.
    if (pick_snap_cursor_to_ref(app, x, y, radius, ref) != kSnapNoPoint)
        p = DbPoint{app->session->cursor_x, app->session->cursor_y};
    ref_release(ref);
    return p;
}

// Event 1: false when the command ended.
bool tooling_point(AppState* app, std::int32_t x, std::int32_t y)
{
    const int kind = g_tp.kind;
    // Checked at each click, since pins can be added until the limit while the command runs. The
    // command stays active after the message, so the user can pick another side or end it.
    if (align_pin_limit_reached(app, kind, g_tp_side)) {
        if (kind == kKindAlignPin)
            marks_box(app, "Exceed the maximum number allowed.", "Alignment Pin Information");
        else
            marks_box(app, "Only one tooling origin allowed.", "Tooling Origin Information");
        return true;
    }
    const DbPoint p = tooling_snap(app, x, y);
    // Opened before the pin is made, so that each pin is an undo step of its own.
    undo_begin_step(app);
    AlignPin* pin = align_pin_new(app, tf_align_pin_list(app), kind, g_tp_side, -1, p.x, p.y);
    if (!pin)
        return true;
    app_mark_modified(app);
    // The origin pin now carries the position, so the matching machine offset is reset to kind 0
    // at 0,0. Otherwise an older offset would stay in force beside the new origin.
    if (kind != kKindAlignPin) {
        const int slot = kind == kKindMillOrigin ? kSlotMill : kSlotDrill;
        app_machine_offset_kind_set(app, slot, 0);
        app_machine_offset_set(app, slot, 0, 0);
    }
    draw_align_point(app, pin, kModeNormal);
    if (kind == kKindAlignPin)
        return true;
    // the origin pin is the tooling offset (G93) the NC output reads; the
    // machine's park points may follow it
    nced_park_ask_origin(app, p.x, p.y, kind);
    // Each origin may exist once, so the command ends after one. The kind was copied to a local at
    // the top and stays valid although this call clears g_tp.
    tooling_end(app);
    return false;
}

// ---- Border ----------------------------------------------------------------------------------------

struct BorderState {
    DrawAttr saved{};             // the drawing attributes before the command
    ListHead* set_aside = nullptr;  // the design's border while the command is suspended
    bool running = false;
};
BorderState g_border;

// The outline is drawn with app->attr, so its width and dcode are overwritten in place. That is
// why the start copies the whole record first and border_end puts it back.
void border_set_attrs(AppState* app)
{
    app->attr->width = 0;
    app->attr->dcode = -1;
}

// Returns the border taken out by border_suspend, unless the design is gone or has been given
// another border in the meantime, which then stays. Calling it with nothing set aside changes
// nothing.
void border_put_back(AppState* app)
{
    if (g_border.set_aside && app->design && !dsn_border_outline(app))
        dsn_border_replace(app, g_border.set_aside);
    g_border.set_aside = nullptr;
}

// Drops an unfinished outline, gives back a border set aside, redraws the border now in force and
// restores the attributes. border_complete also finishes here, after it has already taken the
// outline, so the drop does not reach the accepted one.
void border_end(AppState* app)
{
    add_work_drop(app);
    border_put_back(app);
    // Has to be tested before sub_state is cleared below. With no first point taken the old border
    // was never erased and needs no redraw.
    if (app->command->sub_state == 1)
        draw_oneup_border_mode(app, kModeNormal);  // erased at the first point
    app->command->sub_state = 0;
    // Guards against an end without a start: saved would then hold default attributes and
    // overwrite the user's.
    if (g_border.running)
        *app->attr = g_border.saved;
    g_border.running = false;
    cmd_step_undo_off(app);
    add_end_command(app);
}

// The first click erases the old border on screen and starts the outline; each later click adds
// one vertex and draws the segment from p1 to it. The design's own border stays untouched until
// border_complete.
void border_point(AppState* app, std::int32_t x, std::int32_t y)
{
    CommandState* c = app->command;
    if (c->sub_state == 0) {
        draw_oneup_border_mode(app, kModeErase);
        add_first_point(app, x, y, kFeedbackLine, 1);
        cmd_step_undo_on(app);
        return;
    }
    ListHead* work = add_work(app);
    // Copied before p1 moves on to the new point. It is the start of the segment and, when no
    // outline is under way, also the first vertex of a new one.
    const DbPoint last{c->p1x, c->p1y};
    if (!work)
        work = add_work_begin(app, last.x, last.y);
    if (work) {
        vtx_append(work, x, y, 0);
        add_draw_segment(app, app->attr, last.x, last.y, x, y, kModeNormal);
    }
    c->p1x = x;
    c->p1y = y;
    add_feedback(app, kFeedbackLine, x, y);
}

// Event 4: a closed outline of three or more vertices becomes the border.
void border_complete(AppState* app)
{
    // From here the outline belongs to this function and must be freed on each path.
    ListHead* work = add_work_take(app);
    if (work) {
        // Done before the closing test, so that an outline with too few vertices leaves the design
        // with its old border.
        border_put_back(app);
        draw_oneup_border_mode(app, kModeErase);
        if (poly_close_vertices(work)) {
            ListHead* copy = vtx_list_new();
            // The design gets a fresh list with clean vertex types, while the working list is
            // freed below. Handing over the working list itself would leave the design with freed
            // vertices.
            for (VertexNode* v = vtx_first(work); v; v = vtx_next(v))
                vtx_append(copy, v->x, v->y, v->type & kVertexTypeBits);
            dsn_border_replace(app, copy);
            app_mark_modified(app);
        }
        vtx_list_free(work, 1);
    }
    border_end(app);
}

// Takes the design's border out while another command runs in the middle of this one. It does so
// after the first point, when that border is already erased on screen, and only once, so a second
// suspend cannot lose the list held in set_aside.
void border_suspend(AppState* app)
{
    cmd_step_undo_off(app);
    add_feedback_none(app);
    if (app->command->sub_state == 1 && !g_border.set_aside && dsn_border_outline(app)) {
        // The pointer is saved before the design's word is cleared. From then on set_aside is what
        // border_put_back relies on to return the list.
        g_border.set_aside = dsn_border_outline(app);
        app->design->words[33] = nullptr;
    }
}

// The command that ran in between may have changed the attributes, so they are set again. Feedback
// and step undo return only when a first point was taken, and the border goes back into the
// design.
void border_resume(AppState* app)
{
    CommandState* c = app->command;
    border_set_attrs(app);
    if (c->sub_state == 1) {
        add_feedback(app, kFeedbackLine, c->p1x, c->p1y);
        cmd_step_undo_on(app);
    }
    border_put_back(app);
}

// ---- Symbol drill sequence ---------------------------------------------------------------------------

// The rubber band: the drill at the cursor and, for the last location, the
// line from the first.
void drill_seq_feedback(AppState* app, void*, std::int32_t x, std::int32_t y)
{
    // The size is read at each call, so a change of the setting shows at once. A size of zero or
    // less falls back to the default, giving a radius of 635000 / 2 = 317500.
    std::int32_t size = app->settings->sym_drill_size;
    if (size <= 0)
        size = kSymDrillSizeDefault;
    const std::int32_t r = size / 2;
    // Start and end of the arc are the same point, x + r on the circle's right, which makes it a
    // full circle. Being drawn by XOR, the same call a second time takes it off again.
    ui_draw_arc_xor(app, x, y, x + r, y, x + r, y, 0);
    if (app->command->sub_state == 1)
        ui_draw_line_xor(app, app->command->p1x, app->command->p1y, x, y);
}

void drill_seq_callback(AppState* app)
{
    ui_feedback_set_callback(app, drill_seq_feedback, nullptr);
}

// Makes one sequence from the first location in p1 to the click, with the numbering, drill type
// and hits of the settings. Missing settings or a missing list make nothing.
void drill_seq_make(AppState* app, std::int32_t x, std::int32_t y)
{
    CommandState* c = app->command;
    SymDrillSettings* s = app->sym_drill;
    ListHead* list = sym_doc_drill_seqs(app);
    if (s && list) {
        undo_begin_step(app);
        SymDrillSeq* seq =
            sym_drill_seq_add(app, list, c->p1x, c->p1y, x, y, &s->first, &s->last, s->drill_type, s->hits);
        if (seq) {
            app_mark_modified(app);
            draw_sym_sequence_mode(app, seq, kModeNormal);
        }
    }
    // Reset even when nothing was made, so the next click is a new first location.
    c->sub_state = 0;
}

}  // namespace

// In an editor without an anchor the command changes nothing: it repeats the prompt until End or
// Back ends it.
int add_anchor_cmd(AppState* app, int x, int y, int event)
{
    CommandState* c = app->command;
    if (!anchor_editor(app)) {
        if (event == kEventEnd || event == kEventBack)
            add_end_command(app);
        else
            ui_status_message(app, "ANCHOR: Enter location...");
        return 1;
    }
    return add_event(
        app, event,
        [&] {
            switch (event) {
            case kEventStart: anchor_start(app); break;
            case kEventPoint: anchor_point(app, x, y); break;
            case kEventEnd:
            case kEventBack: add_end_command(app); break;
            case kEventSuspend: add_feedback_none(app); break;
            case kEventResume: add_feedback(app, kFeedbackCross, c->p1x, c->p1y); break;
            default: break;
            }
        },
        [&](int) { ui_status_message(app, "ANCHOR: Enter location..."); });
}

int add_tooling_point_cmd(AppState* app, int x, int y, int event, int kind)
{
    CommandState* c = app->command;
    return add_event(
        app, event,
        [&] {
            switch (event) {
            case kEventStart:
                // A refused start goes through tooling_end at once, so done is set and the toolbar
                // is rebuilt as after a normal end.
                if (!tooling_start(app, kind, x, y))
                    tooling_end(app);
                break;
            case kEventPoint:
                // Ignores points that arrive when no tooling command holds the state, after a
                // refused start for instance.
                if (g_tp.kind)
                    tooling_point(app, x, y);
                break;
            case kEventEnd:
            case kEventBack: tooling_end(app); break;
            case kEventSuspend: add_feedback_none(app); break;
            case kEventResume: add_feedback(app, kFeedbackToolingPoint, c->p1x, c->p1y); break;
            default: break;
            }
        },
        [&](int) { ui_status_message(app, tooling_prompt(kind)); });
}

// Called while the pin command runs; the new side counts from the next click, and pins already
// placed keep theirs. The value is stored as given, in the numbering 1 to 3 of the side buttons.
int align_point_side_set(int side)
{
    g_tp_side = side;
    return 1;
}

int add_border_cmd(AppState* app, int x, int y, int event)
{
    CommandState* c = app->command;
    return add_event(
        app, event,
        [&] {
            switch (event) {
            case kEventStart:
                g_border = BorderState{};
                // Must be copied before border_set_attrs overwrites width and dcode.
                g_border.saved = *app->attr;
                g_border.running = true;
                border_set_attrs(app);
                c->sub_state = 0;
                c->done = 0;
                cmd_step_undo_off(app);
                add_toolbar_for_command(app);
                break;
            case kEventPoint: border_point(app, x, y); break;
            // Back accepts the outline, while End gives it up and keeps the old border.
            case kEventBack: border_complete(app); break;
            case kEventEnd: border_end(app); break;
            case kEventSuspend: border_suspend(app); break;
            case kEventResume: border_resume(app); break;
            case kEventUndoStep: add_take_back_point(app, app->attr, 0); break;
            default: break;
            }
        },
        [&](int sub) {
            add_show_prompt(app, add_prompt_join("Border", ": Enter", sub == 0 ? " first" : " next", " point"));
        });
}

int add_drill_sequence_cmd(AppState* app, int x, int y, int event)
{
    CommandState* c = app->command;
    return add_event(
        app, event,
        [&] {
            switch (event) {
            case kEventStart:
                c->done = 0;
                c->sub_state = 0;
                c->p1x = x;
                c->p1y = y;
                ui_toolbar_layout_sequence_spec(app);
                drill_seq_callback(app);
                break;
            case kEventPoint:
                // Clicks come in pairs: the first is kept in p1 and sets sub_state to 1, which
                // also makes the rubber band draw its line; the second makes the sequence and
                // returns to 0.
                if (c->sub_state == 0) {
                    c->p1x = x;
                    c->p1y = y;
                    c->sub_state = 1;
                } else {
                    drill_seq_make(app, x, y);
                }
                drill_seq_callback(app);
                break;
            case kEventBack:
                // Back first gives up the first location and waits for another; a second Back ends
                // the command.
                if (c->sub_state > 0)
                    --c->sub_state;
                else
                    add_end_command(app);
                break;
            case kEventEnd: add_end_command(app); break;
            case kEventSuspend: add_feedback_none(app); break;
            case kEventResume: drill_seq_callback(app); break;
            default: break;
            }
        },
        [&](int sub) {
            ui_status_message(app, sub == 1 ? "Symbol Drill Sequence: Enter Last location..."
                                            : "Symbol Drill Sequence: Enter First location...");
        });
}
