// The poly pour commands: CAM|Add|Polygon opens the polygon settings and
// starts the pour command; the pour command fills a border drawn point by
// point, picked from existing lines or found around a clicked point with
// poured copper that keeps its clearance from the other nets' data, and
// puts the result on the layer or into the net named in the toolbar's
// net-name box; add_pouring@ does the same with island removal forced on;
// add_polygon@ draws a plain polygon Item point by point.
#include "edit/add/add_common.h"

#include <cmath>
#include <cstring>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "display/display.h"
#include "edit/edit.h"
#include "fabrules/fabrules.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/fill_settings.h"
#include "poly/poly.h"

namespace {

constexpr int kPourDrawBorder = 0, kPourSelBorder = 1, kPourAreaFill = 2;
constexpr int kPourModeNormal = 0, kPourModeHighlight = 4, kPourModeErase = 6;
constexpr int kPourGap = 10;  // pixels between toolbar groups
// toolbar controls of TOOLBAR_DLG
constexpr int kPourTbLayers = 1104, kPourTbApertures = 1105, kPourTbOrtho = 1106, kPourTbNetName = 1122, kPourTbAreaFill = 1196;
constexpr int kPourLayerRef = 2;  // layer status Ref
constexpr int kPourLayerNc = 21;  // layer type of NC data
constexpr int kPourNetNameSize = 16;

const char kPourNone[] = "[None]";
const char kPourNew[] = "[New]";

// What a running pour command keeps for the program run.
struct PourCmdState {
    int type;                   // the pour type it started with
    int islands_forced;         // add_pouring@: the island setting was saved
    int saved_islands;
    std::int32_t saved_dcode;   // drawing attributes at the start
    std::int32_t saved_width;
    SelectionFilter* filter;    // select border: the pick filter
    ListHead* border;           // the picked border lines
    ItemRef* candidate;         // the line waiting for confirmation
    char saved_name[kPourNetNameSize];  // the net-name buffer over one pour
};
PourCmdState g_pour{};

// Add Polygon (command 259): the width it set to 0, given back at its end.
std::int32_t g_pour_plain_width = 0;
std::int32_t g_pour_plain_ex_width = 0;

bool pour_same(const char* a, const char* b)
{
    return std::strcmp(a ? a : "", b) == 0;
}

bool pour_layer_electrical(const LayerRec* layer)
{
    if (!layer)
        return false;
    const int t = layer->type;
    return t == 0 || t == 1 || t == 2 || t == 3 || t == 14;
}

// 1 when the editor keeps its drawings in the design's layer indexes
bool pour_editor_indexed(AppState* app)
{
    int index = 0;
    itm_list_of_editor(app, &index);
    return index != 0;
}

void pour_message(AppState* app, const char* text, const char* caption)
{
    if (!add_macro_playing(app))
        ui_message_box(app, text, caption);
}

void pour_draw_ref(AppState* app, ItemRef* ref, int mode)
{
    if (!ref || app->settings->graphics_off)
        return;
    DrawModeHandle* handle = nullptr;
    if (draw_mode_open(app, mode, &handle) != 0)
        return;
    draw_mode_ref(app, ref, handle);
    draw_mode_close(app, handle);
}

void pour_draw_border_list(AppState* app, int mode)
{
    if (!g_pour.border)
        return;
    for (auto* r = static_cast<ItemRef*>(g_pour.border->first); r; r = r->next)
        pour_draw_ref(app, r, mode);
}

// ---- the settings a pour uses ---------------------------------------------------------------

// The current fill settings with the border D-code derived, and the fill
// width of that D-code (0 with the raster method).
FillSettings pour_settings(AppState* app, std::int32_t* fill_width)
{
    FillSettings fs = poly_fill_state()->current;
    *fill_width = fill_settings_largest_size(app, &fs);
    return fs;
}

// The attributes of the polygon made from a border: with the raster method
// width 0 and no aperture, otherwise drawn with the border D-code's aperture.
DrawAttr pour_attributes(AppState* app, const FillSettings& fs)
{
    DrawAttr a{app->attr->layer, -1, app->attr->flags | 1, 0};
    if (fs.word[kFwMethod] != kFillRaster) {
        a.dcode = apt_index_of_dcode(fs.word[kFwLargest]);
        a.width = -1;
    }
    return a;
}

// ---- the net-name buffer over one pour --------------------------------------------------------

// The buffer saved; a named net on a layer that is not electrical is
// refused with a message and the pour goes on without a net. The editors
// that keep no layer index never pour into a net.
void pour_target_check(AppState* app)
{
    str_copy_n(g_pour.saved_name, ui_toolbar_kept_net_name(), sizeof g_pour.saved_name);
    if (pour_same(g_pour.saved_name, kPourNone))
        return;
    if (!pour_editor_indexed(app)) {
        ui_toolbar_set_net_name(app, kPourNone);
        return;
    }
    if (!pour_layer_electrical(app->attr->layer)) {
        pour_message(app, "Target layer must be electrical!", "Poly Pour");
        ui_toolbar_set_net_name(app, kPourNone);
    }
}

void pour_buffer_restore(AppState* app)
{
    ui_toolbar_set_net_name(app, g_pour.saved_name);
}

// The current editor's undo journal emptied (net changes are not undoable);
// recording stays as it was.
void pour_clear_journal(AppState* app)
{
    undo_suspend_and_clear(app);
    undo_pop_recording();
}

// The target layer of the settings (the active layer below 0) switched on.
void pour_target_layer_on(AppState* app)
{
    const int target = poly_fill_state()->current.word[kFwLayer];
    LayerRec* layer = target < 0 ? app->attr->layer : lyr_find(app->current_list, target);
    if (layer)
        layer->status = 0;
}

// The poured polygons put in place, called with journal recording suspended:
// free Items of the editor's list in one undo step (no net, or an editor
// without layer indexes), else the undo journal emptied and the Items
// indexed under the buffer's net in the net's list.
void pour_place(AppState* app, ListHead* poured)
{
    int index = 0;
    ListHead* items = itm_list_of_editor(app, &index);
    const char* buffer = ui_toolbar_kept_net_name();
    if (!items || !itm_first(poured))
        return;
    if (!index || pour_same(buffer, kPourNone)) {
        undo_pop_recording();
        undo_begin_step(app);
        itm_list_move(app, poured, items, index);
        undo_push_recording(0);
    } else {
        char name[kPourNetNameSize];
        str_copy_n(name, pour_same(buffer, kPourNew) ? net_next_generated_name(app) : buffer, sizeof name);
        ui_toolbar_set_net_name(app, name);
        pour_clear_journal(app);
        NetRec* net = net_find_or_create(app, name);
        if (!net)
            return;
        itm_list_move_to_owner(app, poured, net);
    }
    pour_target_layer_on(app);
    app_mark_modified(app);
}

// One outline (taken) made the border polygon on the active layer, poured
// with the distance around the other nets' data (the exclusions are border
// objects that are no obstacles), islands removed and filled as the
// settings ask, and placed. Called with journal recording suspended. 1 when
// something was placed.
int pour_outline(AppState* app, ListHead* outline, FillSettings* fs, std::int32_t distance, ListHead* exclusions)
{
    int index = 0;
    ListHead* items = itm_list_of_editor(app, &index);
    if (!items || !app->attr->layer) {
        vtx_list_free(outline, 1);
        return 0;
    }
    const DrawAttr attr = pour_attributes(app, *fs);
    Item* before = static_cast<Item*>(items->last);
    if (!poly_add_checked(app, items, outline, &attr, 1, 0) || items->last == before)
        return 0;
    Item* border = static_cast<Item*>(items->last);
    if (!app->settings->graphics_off)
        draw_item(app, border, kPourModeNormal);
    ListHead* poured = lst_new_counted();
    poly_pour_set_clearance(distance);
    const int done = poly_pour(app, border, attr.layer, poured, exclusions);
    if (!app->settings->graphics_off)
        draw_item(app, border, kPourModeErase);
    itm_delete(app, items, border, 0);
    int placed = 0;
    if (done) {
        if (poly_fill_state()->delete_islands)
            poly_delete_islands(app, poured, 0);
        poly_fill_list_head(app, poured, fs);
        placed = itm_first(poured) ? 1 : 0;
        pour_place(app, poured);
    }
    itm_list_delete_all(app, poured, 0);
    lst_free_head(poured);
    return placed;
}

// The outer outline of the region the closed border line covers when swept
// with the aperture: a new vertex list, null when the engine gives none.
ListHead* pour_swept_outline(AppState* app, ListHead* outline, int aperture)
{
    ListHead* scratch = lst_new_counted();
    ListHead* pieces = lst_new_counted();
    ListHead* result = nullptr;
    const DrawAttr line_attr{app->attr->layer, aperture, 0, -1};
    if (scratch && pieces) {
        if (itm_add_line(app, scratch, poly_plain_copy(outline), &line_attr, nullptr, 0)) {
            PEGeom* covered = pe_from_item_list(app, scratch);
            if (covered)
                pe_geom_to_items(covered, &line_attr, 0, pieces);
            pe_delete_geom(covered);
        }
        Item* best = nullptr;
        double best_area = 0;
        for (Item* p = itm_first(pieces); p; p = itm_next(p)) {
            if (itm_kind(p) != kItemPoly)
                continue;
            const double area = std::abs(poly_outline_area(itm_vertices(p)));
            if (!best || area > best_area) {
                best = p;
                best_area = area;
            }
        }
        if (best)
            result = poly_plain_copy(itm_vertices(best));
    }
    if (scratch) {
        itm_list_delete_all(app, scratch, 0);
        lst_free_head(scratch);
    }
    if (pieces) {
        itm_list_delete_all(app, pieces, 0);
        lst_free_head(pieces);
    }
    return result;
}

// ---- the toolbar and the attributes --------------------------------------------------------------

// The pour command's toolbar: the drawing controls, the ortho lock (drawn
// border) or the area-fill settings button, the net-name box; the buffer
// starts at "[None]".
void pour_toolbar(AppState* app)
{
    ui_toolbar_clear(app);
    ui_toolbar_add_gap(app, kPourGap);
    ui_toolbar_add(app, kPourTbApertures);
    ui_toolbar_add(app, kPourTbLayers);
    if (g_pour.type == kPourDrawBorder || g_pour.type == kPourAreaFill) {
        ui_toolbar_add_gap(app, kPourGap);
        ui_toolbar_add(app, g_pour.type == kPourDrawBorder ? kPourTbOrtho : kPourTbAreaFill);
    }
    ui_toolbar_add_gap(app, kPourGap);
    ui_toolbar_add(app, kPourTbNetName);
    ui_toolbar_arrange(app);
    ui_toolbar_fill_dcodes(app);
    ui_toolbar_fill_net_names(app, 1);
    ui_toolbar_set_net_name(app, kPourNone);
}

void pour_attrs_save(AppState* app)
{
    g_pour.saved_dcode = app->attr->dcode;
    g_pour.saved_width = app->attr->width;
    app->attr->width = 0;
}

void pour_attrs_restore(AppState* app)
{
    app->attr->dcode = g_pour.saved_dcode;
    app->attr->width = g_pour.saved_width;
}

// ---- drawn border ----------------------------------------------------------------------------------

// A point of a drawn outline (pour and plain polygon alike).
void pour_outline_point(AppState* app, std::int32_t x, std::int32_t y)
{
    if (add_outline_point(app, x, y))
        cmd_step_undo_on(app);
}

// Event 7: the last point back; with only the first point entered, that too.
void pour_outline_take_back(AppState* app)
{
    const DrawAttr d = *app->attr;
    add_take_back_point(app, &d, 1);
    if (app->command->sub_state == 0)
        cmd_step_undo_off(app);
}

// The outline entered so far, closed; null when it does not close.
ListHead* pour_outline_closed(AppState* app)
{
    add_feedback_none(app);
    cmd_step_undo_off(app);
    app->command->sub_state = 0;
    ListHead* outline = add_work_take(app);
    if (outline && !poly_close_vertices(outline)) {
        vtx_list_free(outline, 1);
        return nullptr;
    }
    return outline;
}

void pour_drawn_border(AppState* app)
{
    ListHead* outline = pour_outline_closed(app);
    if (!outline)
        return;
    std::int32_t fill_width = 0;
    FillSettings fs = pour_settings(app, &fill_width);
    if (fs.word[kFwMethod] != kFillRaster) {
        ListHead* swept = pour_swept_outline(app, outline, apt_index_of_dcode(fs.word[kFwLargest]));
        if (swept) {
            vtx_list_free(outline, 1);
            outline = swept;
        }
    }
    pour_target_check(app);
    undo_push_recording(0);
    pour_outline(app, outline, &fs, fill_width / 2 + fs.word[kFwClearance], nullptr);
    undo_pop_recording();
    pour_buffer_restore(app);
    ui_status_message(app, "Redrawing");
    view_repaint_box_full(app);
}

// ---- selected border -------------------------------------------------------------------------------

void pour_sel_release(AppState* app)
{
    pour_draw_ref(app, g_pour.candidate, kPourModeNormal);
    if (g_pour.candidate)
        ref_release(g_pour.candidate);
    g_pour.candidate = nullptr;
    pour_draw_border_list(app, kPourModeNormal);
    if (g_pour.border) {
        ref_release_list(g_pour.border);
        lst_free_head(g_pour.border);
    }
    g_pour.border = nullptr;
}

void pour_sel_free(AppState* app)
{
    app_snap_object_set(app, 0);
    pour_sel_release(app);
    if (g_pour.filter)
        edit_filter_free(app, g_pour.filter);
    g_pour.filter = nullptr;
}

int pour_sel_start(AppState* app)
{
    app_snap_object_set(app, 1);
    SelectionFilter* f = edit_filter_new(app);
    if (f) {
        edit_filter_reset_layers(app, f, 0);
        edit_filter_layers_from_display(app, f);
        edit_filter_set_all_kinds(app, f, 1);
        for (int kind : {5, 7, 15, 16})
            edit_filter_set_kind(app, f, kind, 0);
    }
    g_pour.filter = f;
    g_pour.border = lst_new_counted();
    g_pour.candidate = nullptr;
    return f && g_pour.border ? 1 : 0;
}

void pour_sel_pick(AppState* app, std::int32_t x, std::int32_t y)
{
    if (!g_pour.filter)
        return;
    pour_draw_ref(app, g_pour.candidate, kPourModeNormal);
    if (g_pour.candidate)
        ref_release(g_pour.candidate);
    edit_filter_range_reset(g_pour.filter);
    g_pour.candidate = pick_item_near(app, x, y, app_snap_distance(app), g_pour.filter);
    pour_draw_ref(app, g_pour.candidate, kPourModeHighlight);
    app->command->sub_state = g_pour.candidate ? 1 : 0;
}

// The closed outlines of the picked border poured one by one.
void pour_sel_border(AppState* app)
{
    std::int32_t fill_width = 0;
    FillSettings fs = pour_settings(app, &fill_width);
    const std::int32_t clearance = fs.word[kFwClearance];
    const std::int32_t grow = fill_width / 2 + (poly_fill_state()->fill_to_border ? 0 : clearance);
    ListHead* outlines = nullptr;
    undo_push_recording(0);
    const int empty = poly_border_from_objects(app, g_pour.border, &outlines, grow);
    undo_pop_recording();
    if (empty || !outlines || !itm_first(outlines)) {
        if (outlines)
            itm_list_delete_and_free(app, outlines, 0);
        pour_message(app, "Border not closed", "Polygon: Select Border");
        pour_draw_border_list(app, kPourModeNormal);
        ref_release_list(g_pour.border);
        return;
    }
    pour_target_check(app);
    if (!pour_same(ui_toolbar_kept_net_name(), kPourNone))
        undo_suspend_and_clear(app);
    else
        undo_push_recording(0);
    for (Item* o = itm_first(outlines); o; o = itm_next(o))
        if (itm_kind(o) == kItemPoly)
            pour_outline(app, poly_plain_copy(itm_vertices(o)), &fs, fill_width / 2 + clearance, g_pour.border);
    pour_target_layer_on(app);
    app_mark_modified(app);
    itm_list_delete_and_free(app, outlines, 0);
    undo_pop_recording();
    pour_buffer_restore(app);
    pour_draw_border_list(app, kPourModeNormal);
    ref_release_list(g_pour.border);
    ui_status_message(app, msg_text(2, 1));
    view_repaint_box_full(app);
}

// ---- area fill ------------------------------------------------------------------------------------

void pour_area_fill_point(AppState* app, std::int32_t x, std::int32_t y)
{
    pour_target_check(app);
    char name[kPourNetNameSize] = "";
    const char* buffer = ui_toolbar_kept_net_name();
    if (pour_same(buffer, kPourNew)) {
        str_copy_n(name, net_next_generated_name(app), sizeof name);
        ui_toolbar_set_net_name(app, name);
    } else if (!pour_same(buffer, kPourNone)) {
        str_copy_n(name, buffer, sizeof name);
    }
    const int result = areafill_pour(app, name, poly_fill_state(), x, y);
    if (result == 0 && name[0])
        pour_clear_journal(app);
    pour_buffer_restore(app);
    if (result == 1)
        pour_message(app,
                     "Border not closed.\nThe area you wish to fill must be\ncompletely visible on the screen",
                     "Polygon: Area Fill");
    else if (result != 0)
        pour_message(app, "Border not Found", "Polygon: Area Fill");
}

// ---- the pour command ------------------------------------------------------------------------------

void pour_end(AppState* app)
{
    add_feedback_none(app);
    add_work_drop(app);
    cmd_step_undo_off(app);
    if (g_pour.type == kPourSelBorder)
        pour_sel_free(app);
    pour_attrs_restore(app);
    if (g_pour.islands_forced) {
        mc_polydeleteislands(g_pour.saved_islands ? "Yes" : "No");
        g_pour.islands_forced = 0;
    }
    add_end_command(app);
}

void pour_start(AppState* app, bool force_islands)
{
    CommandState* c = app->command;
    c->sub_state = 0;
    c->done = 0;
    PolyFillState* st = poly_fill_state();
    g_pour.type = st->add_mode;
    g_pour.islands_forced = force_islands ? 1 : 0;
    if (force_islands) {
        g_pour.saved_islands = st->delete_islands;
        mc_polydeleteislands("Yes");
    }
    pour_attrs_save(app);
    pour_toolbar(app);
    add_feedback_none(app);
    if (g_pour.type == kPourSelBorder && !pour_sel_start(app))
        pour_end(app);
}

void pour_back(AppState* app)
{
    CommandState* c = app->command;
    switch (g_pour.type) {
    case kPourDrawBorder:
        if (c->sub_state == 1)
            pour_drawn_border(app);
        else
            pour_end(app);
        break;
    case kPourSelBorder:
        if (g_pour.candidate) {
            ref_list_append(g_pour.border, g_pour.candidate);
            g_pour.candidate = nullptr;
            c->sub_state = 0;
        } else if (!g_pour.border || !g_pour.border->first) {
            pour_end(app);
        } else {
            pour_sel_border(app);
        }
        break;
    default:
        pour_end(app);
        break;
    }
}

void pour_resume(AppState* app)
{
    CommandState* c = app->command;
    pour_attrs_save(app);
    if (g_pour.type == kPourSelBorder) {
        app_snap_object_set(app, 1);
        pour_draw_ref(app, g_pour.candidate, kPourModeHighlight);
        pour_draw_border_list(app, kPourModeHighlight);
        return;
    }
    if (g_pour.type != kPourDrawBorder || c->sub_state != 1)
        return;
    add_outline_band_again(app);
    cmd_step_undo_on(app);
}

void pour_prompt(AppState* app, int sub)
{
    switch (g_pour.type) {
    case kPourDrawBorder:
        add_show_prompt(app, add_prompt_join("POURING", ": Enter", sub == 0 ? " first" : " next", " point"));
        break;
    case kPourSelBorder:
        ui_status_message(app, g_pour.candidate ? "POURING: Pick another line, or Right button to confirm..."
                                                : "POURING: Pick a line on the boundary or Right button to end...");
        break;
    default:
        ui_status_message(app, "POURING: Select Area to fill...");
        break;
    }
}

int pour_event(AppState* app, int x, int y, int event, bool force_islands)
{
    return add_event(
        app, event,
        [&] {
            switch (event) {
            case kEventStart: pour_start(app, force_islands); break;
            case kEventPoint:
                if (g_pour.type == kPourDrawBorder) {
                    if (add_point_allowed(app))
                        pour_outline_point(app, x, y);
                } else if (g_pour.type == kPourSelBorder) {
                    pour_sel_pick(app, x, y);
                } else {
                    pour_area_fill_point(app, x, y);
                }
                break;
            case kEventEnd: pour_end(app); break;
            case kEventBack: pour_back(app); break;
            case kEventSuspend:
                add_feedback_none(app);
                pour_attrs_restore(app);
                break;
            case kEventResume: pour_resume(app); break;
            case kEventUndoStep:
                if (g_pour.type == kPourDrawBorder)
                    pour_outline_take_back(app);
                break;
            default: break;
            }
        },
        [&](int sub) { pour_prompt(app, sub); });
}

// ---- the plain polygon -----------------------------------------------------------------------------

bool pour_plain_symbol(AppState* app)
{
    return app->current_editor == kEditorSymbol && app->attr_ex;
}

void pour_plain_complete(AppState* app)
{
    ListHead* outline = pour_outline_closed(app);
    if (!outline)
        return;
    int index = 0;
    ListHead* items = add_items(app, &index);
    if (!items) {
        vtx_list_free(outline, 1);
        return;
    }
    undo_begin_step(app);
    Item* made = nullptr;
    if (pour_plain_symbol(app)) {
        DrawAttrEx ex = *app->attr_ex;
        made = itm_add_poly_ex(app, items, outline, 1, 0, &ex);
    } else {
        Item* before = static_cast<Item*>(items->last);
        const DrawAttr attr = *app->attr;
        if (poly_add_checked(app, items, outline, &attr, 1, index) && items->last != before)
            made = static_cast<Item*>(items->last);
    }
    if (made)
        add_item_made(app, made);
}

void pour_plain_end(AppState* app)
{
    if (pour_plain_symbol(app))
        app->attr_ex->width = g_pour_plain_ex_width;
    else
        app->attr->width = g_pour_plain_width;
    add_end_command(app);
}

}  // namespace

// ---- handlers ------------------------------------------------------------------------------------------

int cmd_add_polygon(AppState* app, int, int, int event)
{
    CommandState* c = app->command;
    switch (event) {
    case kEventStart: {
        LayerRec* layer = app->attr ? app->attr->layer : nullptr;
        c->done = 1;
        if (layer && layer->status == kPourLayerRef) {
            lyr_check_reference(app);
            break;
        }
        if (layer && layer->type == kPourLayerNc) {
            lyr_warn_message(0);
            break;
        }
        if (fill_polygon_dialog(app))
            cmd_start(app, 952);
        break;
    }
    case kEventEnd: c->done = 1; break;
    default: break;
    }
    return 1;
}

int cmd_add_poly_pouring(AppState* app, int x, int y, int event)
{
    return pour_event(app, x, y, event, false);
}

int cmd_add_pouring(AppState* app, int x, int y, int event)
{
    return pour_event(app, x, y, event, true);
}

int cmd_add_polygon_alt(AppState* app, int x, int y, int event)
{
    CommandState* c = app->command;
    return add_event(
        app, event,
        [&] {
            switch (event) {
            case kEventStart:
                c->sub_state = 0;
                c->done = 0;
                g_pour_plain_width = app->attr->width;
                g_pour_plain_ex_width = app->attr_ex ? app->attr_ex->width : 0;
                add_start_layer_check(app);
                add_toolbar_for_command(app);
                add_feedback_none(app);
                break;
            case kEventPoint:
                if (add_point_allowed(app))
                    pour_outline_point(app, x, y);
                break;
            case kEventEnd:
                pour_plain_complete(app);
                pour_plain_end(app);
                break;
            case kEventBack:
                if (c->sub_state == 1)
                    pour_plain_complete(app);
                else
                    pour_plain_end(app);
                break;
            case kEventSuspend: add_feedback_none(app); break;
            case kEventResume:
                if (c->sub_state == 1) {
                    add_outline_band_again(app);
                    cmd_step_undo_on(app);
                }
                break;
            case kEventUndoStep: pour_outline_take_back(app); break;
            default: break;
            }
        },
        [&](int sub) { add_show_prompt(app, add_prompt_join("POLYGON", ": Enter", sub == 0 ? " first" : " next", " point")); });
}
