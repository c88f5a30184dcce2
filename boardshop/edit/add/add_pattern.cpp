// What every Add command has in common: status-line prompts, the aperture
// and layer checks, the attributes new items get, the work vertex list of a
// polyline in progress, making and drawing an item, the command toolbars
// and the end of a command. Works on the CommandState, the SessionState's
// feedback fields and pending item, and the DrawAttr records.
#include "edit/add/add_common.h"

#include "aperture/aperture.h"
#include "display/display.h"
#include "edit/edit.h"
#include "fabrules/fabrules.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

#include <initializer_list>

namespace {

// The size counts the terminating zero, so a joined prompt holds at most 79 characters.
constexpr int kAddPromptSize = 80;  // each prompt buffer, with its terminator
// The four-part and five-part joins write to separate buffers, so a result of add_prompt_join can
// be passed as a part to add_prompt_join5 without source and target overlapping.
char g_add_prompt4[kAddPromptSize];
char g_add_prompt5[kAddPromptSize];

constexpr int kAddRoundType = 1;       // aperture shape type Round
constexpr int kAddFlagRoundCap = 0x80;
constexpr int kAddModeNormal = 0;
constexpr int kAddModeBackground = 6;  // drawn in the background colour
constexpr int kAddGap = 10;            // pixels between toolbar groups

// Toolbar controls of TOOLBAR_DLG.
constexpr int kTbOrtho = 1106, kTbApertures = 1105, kTbLayers = 1104;
constexpr int kTbPolarity = 1115, kTbEndCap = 1116, kTbWidthLabel = 1117, kTbWidth = 1118, kTbUnits = 1119;

// The wire flag wins over the kind: with wire set, a call for an arc is still titled "Add Wire".
// An unlisted kind falls back to the line title.
const char* add_kind_title(int kind, int wire)
{
    if (wire)
        return "Add Wire";
    switch (kind) {
    case kAddKindRect: return "Add Rectangle";
    case kAddKindCircle: return "Add Circle";
    case kAddKindArc: return "Add Arc";
    default: return "Add Line";
    }
}

const char* add_kind_plural(int kind)
{
    switch (kind) {
    case kAddKindRect: return "Rectangles";
    case kAddKindCircle: return "Circles";
    case kAddKindArc: return "Arcs";
    default: return "Lines";
    }
}

// The outcome of a failed aperture check; `shape` completes the texts.
int add_check_failed(AppState* app, int kind, int strict, int wire, const char* shape)
{
    // A playing macro gets no message box, but the outcome is the same as in an interactive run.
    const bool quiet = add_macro_playing(app) != 0;
    if (!strict) {
        if (!quiet) {
            char text[kAddPromptSize];
            str_format(text, sizeof text, "Warning: active dcode is not a %s", shape);
            ui_message_box(app, text, add_kind_title(kind, wire));
        }
        // A non-strict check only warns; 1 lets the command carry on with the aperture it has.
        return 1;
    }
    // A strict check ends the command by setting done here, and the 0 tells the caller to stop.
    // done is set whether or not the message is shown.
    app->command->done = 1;
    if (!quiet) {
        char text[kAddPromptSize];
        str_format(text, sizeof text, "%s must be drawn with %s", add_kind_plural(kind), shape);
        ui_message_box(app, text, "Command Exited");
    }
    return 0;
}

// 1 when the layer is a clear layer of the composite shown
bool add_layer_is_clear_in_view(AppState* app, LayerRec* layer)
{
    // Without a composite view no layer counts as clear, so items are drawn in the normal mode.
    if (!layer || !app->settings->composite_view)
        return false;
    Composite* shown = comp_find(comp_list(app), app->settings->composite_id);
    // A composite id that finds nothing leaves the loop without entries. Both the number and the
    // polarity -1 must match in the same entry; a layer listed only with another polarity is not
    // clear.
    for (CompositeLayer* e = shown ? comp_layer_first(shown) : nullptr; e; e = comp_layer_next(e))
        if (comp_layer_number(e) == layer->number && comp_layer_polarity(e) == -1)
            return true;
    return false;
}

// The shell of the pending item the work list hangs in.
Item* add_shell(AppState* app)
{
    // The pending item counts as a work list only when it is a line. A pending item of another
    // kind is left alone by add_work, add_work_take and add_work_drop.
    Item* shell = app->session->pending_item;
    return shell && itm_kind(shell) == kItemLine ? shell : nullptr;
}

// Negative entries are gaps in pixels and the others are control ids: {-10, 1106} gives a gap of
// 10 followed by control 1106. The arranging comes last, once the whole row is known.
void add_toolbar(AppState* app, std::initializer_list<int> items)
{
    ui_toolbar_clear(app);
    for (int id : items) {
        if (id < 0)
            ui_toolbar_add_gap(app, -id);
        else
            ui_toolbar_add(app, id);
    }
    ui_toolbar_arrange(app);
}

}  // namespace

// ---- prompts ----------------------------------------------------------------------------

const char* add_prompt_join(const char* a, const char* b, const char* c, const char* d)
{
    // Null parts count as empty text. The result points into a static buffer, so it holds until
    // the next four-part join; a caller that needs it longer must copy it.
    str_format(g_add_prompt4, sizeof g_add_prompt4, "%s%s%s%s", a ? a : "", b ? b : "", c ? c : "", d ? d : "");
    return g_add_prompt4;
}

const char* add_prompt_join5(const char* a, const char* b, const char* c, const char* d, const char* e)
{
    str_format(g_add_prompt5, sizeof g_add_prompt5, "%s%s%s%s%s", a ? a : "", b ? b : "", c ? c : "", d ? d : "",
               e ? e : "");
    return g_add_prompt5;
}

void add_show_prompt(AppState* app, const char* text)
{
    // The suffix " . . ." has 6 characters, so a full prompt of 79 needs 86 with the terminator
    // and fits the 88 reserved here.
    char line[kAddPromptSize + 8];
    str_format(line, sizeof line, "%s . . .", text ? text : "");
    ui_status_message(app, line);
}

// ---- aperture checks ----------------------------------------------------------------------

int add_check_regular_aperture(AppState* app, const DrawAttr* attr, int kind, int strict, int wire)
{
    // A width of 0 or more means the item is drawn by width and not by aperture, so the aperture
    // table is not consulted.
    if (attr->width >= 0)
        return 1;
    if (apt_is_regular(apt_table_get(app->apertures, attr->dcode)))
        return 1;
    return add_check_failed(app, kind, strict, wire, "regular shape");
}

int add_check_round_aperture(AppState* app, const DrawAttr* attr, int kind, int strict, int wire)
{
    // With a width, roundness comes from the Cap editor or the round-cap flag; with a negative
    // width it comes from the shape type of the aperture. An item with a width but neither of the
    // first two goes to add_check_failed, whatever its dcode is.
    if (attr->width >= 0) {
        if (app->current_editor == kEditorCap || (attr->flags & kAddFlagRoundCap))
            return 1;
    } else if (apt_table_entry_is_type(app->apertures, attr->dcode, kAddRoundType)) {
        return 1;
    }
    return add_check_failed(app, kind, strict, wire, "round");
}

// ---- attributes ---------------------------------------------------------------------------

void add_attr_cap_form(const DrawAttr* attr, DrawAttr* out, std::int32_t width)
{
    *out = DrawAttr{attr->layer, -1, attr->flags, width};
}

// In the Cap editor the dcode is replaced by -1 and layer, flags and width are kept: layer 2,
// dcode 14, width 50 becomes layer 2, dcode -1, width 50. Other editors get a plain copy.
void add_attr_copy(AppState* app, const DrawAttr* attr, DrawAttr* out)
{
    if (app->current_editor == kEditorCap)
        add_attr_cap_form(attr, out, attr->width);
    else
        *out = *attr;
}

int add_attr_differ(const DrawAttr* a, const DrawAttr* b)
{
    return a->layer != b->layer || a->dcode != b->dcode || a->flags != b->flags || a->width != b->width;
}

int add_attrex_differ(const DrawAttrEx* a, const DrawAttrEx* b)
{
    return a->layer_spec != b->layer_spec || a->layer_type != b->layer_type || a->layer != b->layer ||
           a->dcode != b->dcode || a->flags != b->flags;
}

AddAttrs add_attrs_current(AppState* app)
{
    // Starting from an empty record matters when attr_ex is null: two snapshots taken then agree
    // in their ex part, and add_attrs_differ sees only changes of attr.
    AddAttrs a{};
    add_attr_copy(app, app->attr, &a.attr);
    if (app->attr_ex)
        a.ex = *app->attr_ex;
    return a;
}

int add_attrs_differ(const AddAttrs* a, const AddAttrs* b)
{
    return add_attr_differ(&a->attr, &b->attr) || add_attrex_differ(&a->ex, &b->ex);
}

// ---- layer checks, rubber band ----------------------------------------------------------------

void add_start_layer_check(AppState* app)
{
    if (!lyr_current_takes_data(app))
        lyr_warn_message(0);
}

int add_point_allowed(AppState* app)
{
    // The reference check comes first and refuses without a warning from here; a layer that takes
    // no data is refused with message 1, where the start of a command uses message 0.
    if (lyr_check_reference(app))
        return 0;
    if (!lyr_current_takes_data(app)) {
        lyr_warn_message(1);
        return 0;
    }
    return 1;
}

void add_feedback(AppState* app, int kind, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    const std::int32_t first[2] = {x1, y1}, second[2] = {x2, y2};
    ui_feedback_set(app, kind, first, second);
}

void add_feedback_none(AppState* app)
{
    ui_feedback_set(app, 0, nullptr, nullptr);
}

void add_first_point(AppState* app, std::int32_t x, std::int32_t y, int kind, int next_sub_state)
{
    // p1 is the anchor for what follows: add_outline_point starts its work list from it at the
    // second click, so it must be stored before the sub-state moves on.
    app->command->p1x = x;
    app->command->p1y = y;
    add_feedback(app, kind, x, y);
    app->command->sub_state = next_sub_state;
}

int add_macro_playing(AppState* app)
{
    return app->command && app->command->macro_running ? 1 : 0;
}

// ---- the work vertex list ----------------------------------------------------------------------

ListHead* add_work(AppState* app)
{
    Item* shell = add_shell(app);
    return shell ? itm_vertices(shell) : nullptr;
}

// Takes ownership of the list in all cases: it goes into a new line shell, or is freed when the
// shell cannot be made. The former work list is dropped first, so the list passed in must not be
// the one already pending.
int add_work_set(AppState* app, ListHead* list)
{
    add_work_drop(app);
    if (!list)
        return 0;
    Item* shell = itm_new(kItemLine, app->attr);
    if (!shell) {
        vtx_list_free(list, 1);
        return 0;
    }
    itm_line_set_vertices(shell, list);
    app->session->pending_item = shell;
    return 1;
}

ListHead* add_work_begin(AppState* app, std::int32_t x, std::int32_t y)
{
    ListHead* list = vtx_list_new();
    if (!list)
        return nullptr;
    vtx_append(list, x, y, 0);
    // When the shell could not be made, add_work_set has already freed the list, so null is
    // returned and there is nothing left to release.
    return add_work_set(app, list) ? list : nullptr;
}

// Returns 1 only for the first point. That click stores p1 and makes no list; the second click
// creates the list from p1 and adds itself, so a work list made here starts with a real segment.
int add_outline_point(AppState* app, std::int32_t x, std::int32_t y)
{
    CommandState* c = app->command;
    if (c->sub_state == 0) {
        add_first_point(app, x, y, kFeedbackLine, 1);
        return 1;
    }
    ListHead* work = add_work(app);
    if (!work)
        work = add_work_begin(app, c->p1x, c->p1y);
    if (!work)
        return 0;
    // The old end is copied before the append, because merging collinear points may alter the tail
    // of the list while the new segment must be drawn from where the cursor last clicked.
    const DbPoint last = vtx_location(vtx_last(work));
    vtx_append_merge_collinear(work, x, y, 0);
    const DrawAttr d = *app->attr;
    add_draw_segment(app, &d, last.x, last.y, x, y, 0);
    // The outline feedback gets both ends, the first point p1 and the new point. p1 stays at the
    // first point throughout the outline.
    add_feedback(app, kFeedbackOutline, c->p1x, c->p1y, x, y);
    return 0;
}

// Restores the feedback from the stored state alone: with two or more vertices it spans first
// point and last vertex, with just the first click it is a line from p1, and in sub-state 0
// nothing is shown.
void add_outline_band_again(AppState* app)
{
    CommandState* c = app->command;
    ListHead* work = add_work(app);
    if (work && vtx_count(work) >= 2) {
        const DbPoint last = vtx_location(vtx_last(work));
        add_feedback(app, kFeedbackOutline, c->p1x, c->p1y, last.x, last.y);
    } else if (c->sub_state == 1) {
        add_feedback(app, kFeedbackLine, c->p1x, c->p1y);
    }
}

ListHead* add_work_take(AppState* app)
{
    Item* shell = add_shell(app);
    if (!shell)
        return nullptr;
    ListHead* list = itm_vertices(shell);
    // The list is detached before the shell is freed; otherwise freeing the item could take the
    // vertices the caller is about to receive. From here on the caller owns the list.
    shell->u.line.vertices = nullptr;
    itm_free(shell);
    app->session->pending_item = nullptr;
    return list;
}

void add_work_drop(AppState* app)
{
    vtx_list_free(add_work_take(app), 1);
}

void add_draw_segment(AppState* app, const DrawAttr* attr, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                      std::int32_t y2, int mode)
{
    if (app->settings->graphics_off)
        return;
    ListHead* seg = vtx_list_new();
    if (!seg)
        return;
    vtx_append(seg, x1, y1, 0);
    vtx_append(seg, x2, y2, 0);
    // Drawing gets a local copy of the attributes, so the caller's const record cannot be changed
    // by it.
    DrawAttr a = *attr;
    draw_polyline_attr(app, seg, &a, mode);
    vtx_list_free(seg, 1);
}

// With points (0,0), (10,0), (10,5) the first call erases the last segment and makes (10,0) the
// anchor. The second leaves a single vertex, so the list is dropped and p1 is (0,0). The third
// finds no list and returns sub-state 1 to 0.
void add_take_back_point(AppState* app, const DrawAttr* attr, int outline)
{
    CommandState* c = app->command;
    ListHead* work = add_work(app);
    if (!work) {
        if (c->sub_state == 1) {
            c->sub_state = 0;
            add_feedback_none(app);
            cmd_step_undo_off(app);
        }
        return;
    }
    VertexNode* last = vtx_last(work);
    VertexNode* before = vtx_prev(last);
    // Both locations are copied out before the node is removed, since the erase and the new anchor
    // still need them. Without a predecessor the anchor is the removed point itself.
    const DbPoint gone = vtx_location(last);
    const DbPoint anchor = before ? vtx_location(before) : gone;
    vtx_remove(work, last, 0);
    add_draw_segment(app, attr, anchor.x, anchor.y, gone.x, gone.y, kAddModeBackground);
    // A list of one vertex is no segment. Dropping it restores the state after the first click,
    // where p1 alone holds the point and the next click starts a new list.
    if (vtx_count(work) <= 1)
        add_work_drop(app);
    c->p1x = anchor.x;
    c->p1y = anchor.y;
    // The list is looked up again because it may just have been dropped; the outline form then
    // falls back to the simple line feedback.
    if (outline && add_work(app)) {
        const DbPoint first = vtx_location(vtx_first(add_work(app)));
        add_feedback(app, kFeedbackOutline, first.x, first.y, anchor.x, anchor.y);
    } else {
        add_feedback(app, kFeedbackLine, anchor.x, anchor.y);
    }
    ui_cursor_move_world(app, anchor.x, anchor.y);
    cmd_step_undo_on(app);
}

// ---- making items --------------------------------------------------------------------------------

ListHead* add_items(AppState* app, int* index)
{
    return itm_list_of_editor(app, index);
}

// Takes the vertices over: without an item list they are freed here, so a caller must not use them
// after the call. The Symbol editor stores the ex attributes, the other editors attr and the list
// index.
Item* add_make_line(AppState* app, ListHead* vertices, const AddAttrs* a)
{
    int index = 0;
    ListHead* items = add_items(app, &index);
    if (!items || !vertices) {
        vtx_list_free(vertices, 1);
        return nullptr;
    }
    if (app->current_editor == kEditorSymbol)
        return itm_add_line_ex(app, items, vertices, &a->ex);
    return itm_add_line(app, items, vertices, &a->attr, nullptr, index);
}

Item* add_make_circle(AppState* app, std::int32_t cx, std::int32_t cy, std::int32_t r, const AddAttrs* a)
{
    int index = 0;
    ListHead* items = add_items(app, &index);
    if (!items)
        return nullptr;
    if (app->current_editor == kEditorSymbol)
        return itm_add_circle_ex(app, items, cx, cy, r, &a->ex);
    return itm_add_circle(app, items, cx, cy, r, &a->attr, nullptr, index);
}

Item* add_make_arc(AppState* app, std::int32_t cx, std::int32_t cy, std::int32_t r, std::int32_t sx, std::int32_t sy,
                   std::int32_t ex, std::int32_t ey, const AddAttrs* a)
{
    int index = 0;
    ListHead* items = add_items(app, &index);
    if (!items)
        return nullptr;
    if (app->current_editor == kEditorSymbol)
        return itm_add_arc_ex(app, items, cx, cy, r, sx, sy, ex, ey, &a->ex);
    return itm_add_arc(app, items, cx, cy, r, sx, sy, ex, ey, &a->attr, nullptr, index);
}

// A clear layer of the shown composite is drawn in the background colour, so its items appear as
// openings in what lies below.
int add_draw_mode_for_layer(AppState* app, LayerRec* layer)
{
    return add_layer_is_clear_in_view(app, layer) ? kAddModeBackground : kAddModeNormal;
}

void add_item_made(AppState* app, Item* item)
{
    // The job is marked modified before the tests, so this happens with the display off or without
    // an item too.
    app_mark_modified(app);
    if (!item || app->settings->graphics_off)
        return;
    draw_item(app, item, add_draw_mode_for_layer(app, itm_layer(item)));
}

int add_close_polyline(AppState* app, const DrawAttr* attr, const DrawAttrEx* attrex)
{
    // The list is taken before the undo step is opened, so closing without a polyline returns 0
    // and leaves no empty step behind.
    ListHead* work = add_work_take(app);
    if (!work)
        return 0;
    undo_begin_step(app);
    app_mark_modified(app);
    // Without attrex the ex part is an empty record; add_make_line reads that part only in the
    // Symbol editor.
    AddAttrs a{*attr, attrex ? *attrex : DrawAttrEx{}};
    Item* item = add_make_line(app, work, &a);
    add_item_made(app, item);
    return item ? 1 : 0;
}

// ---- toolbars and the end ------------------------------------------------------------------------

void add_toolbar_for_command(AppState* app)
{
    const int id = app->command->id;
    switch (app->current_editor) {
    case kEditorCam:
        if (id == 211 || id == 215) {
            // The dcode list is filled before the toolbar that shows the aperture control is laid
            // out.
            ui_toolbar_fill_dcodes(app);
            add_toolbar(app, {-kAddGap, kTbOrtho, -kAddGap, kTbApertures, kTbLayers});
        } else if (id == 223 || id == 224 || id == 267) {
            add_toolbar(app, {-kAddGap, kTbOrtho});
        } else {
            ui_toolbar_build(app);
        }
        break;
    case kEditorCap:
        switch (id) {
        case 440:
            add_toolbar(app, {-kAddGap, kTbOrtho, -kAddGap, kTbPolarity, kTbEndCap, -kAddGap, kTbWidthLabel, kTbWidth,
                              kTbUnits});
            break;
        case 444:
            add_toolbar(app, {-kAddGap, kTbOrtho, -kAddGap, kTbPolarity, -kAddGap, kTbWidthLabel, kTbWidth, kTbUnits});
            break;
        case 445:
        case 446:
            add_toolbar(app, {-kAddGap, kTbPolarity, -kAddGap, kTbWidthLabel, kTbWidth, kTbUnits});
            break;
        case 447:
            add_toolbar(app, {-kAddGap, kTbOrtho, -kAddGap, kTbPolarity});
            break;
        default:
            add_toolbar(app, {-kAddGap, kTbPolarity});
            break;
        }
        break;
    case kEditorSymbol:
        ui_toolbar_layout_symbol_drawing(app, id == 211 || id == 218 ? 1 : 0);
        break;
    default:
        ui_toolbar_build(app);
        break;
    }
    // The current settings are shown after the layout, for whichever branch built the toolbar, so
    // a rebuilt toolbar does not show stale values.
    ui_ortho_set(app, app->session->ortho_mode);
    ui_toolbar_show_width(app);
    ui_toolbar_show_polarity(app);
    ui_toolbar_show_endcap(app);
}

void add_end_command(AppState* app)
{
    // Feedback and flash preview are switched off before the standard toolbar returns, so nothing
    // of the command keeps following the cursor. The work list is not touched: a command that may
    // still hold one must take or drop it first.
    add_feedback_none(app);
    app->session->flash_preview = 0;
    app->command->done = 1;
    ui_toolbar_build(app);
}
