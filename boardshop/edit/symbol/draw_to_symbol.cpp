// Utilities > Draw->Symbol (command 620): items, pads, vias, pins and drill
// hits of the CAM editor picked singly or by window, named in
// DRAW2SYMBOL_DLG, and copied into a symbol definition of the design's own
// list, centred on the middle of their extents. The copy runs as the macro
// command Draw2SymDo@ so recordings replay it without the dialog.
#include <cstdint>

#include "design/design.h"
#include "design/lib_dialogs.h"
#include "display/display.h"
#include "display/draw/mode_draw.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "tools/tools.h"

namespace {

constexpr const char* kD2sTitle = "Draw 2 Symbol";
constexpr int kD2sDoMacro = 11111;      // Draw2SymDo@
constexpr int kD2sCancelMacro = 11112;  // Draw2SymCancel@
constexpr std::uint8_t kD2sWindowBit = 0x80, kD2sMultipleBit = 0x40;
constexpr int kD2sStackupSet = 3;
constexpr int kD2sNcLayerType = 21;
constexpr int kD2sUnplatedPath = 3;
constexpr int kD2sPlated = 2, kD2sUnplated = 3;  // drill hit plating codes
constexpr int kD2sDrawNormal = 0, kD2sDrawHighlight = 4;
// sub-states
constexpr int kD2sSingle = 0, kD2sMultiple = 1, kD2sFirstCorner = 2, kD2sSecondCorner = 3;

// The running command's globals: one at a time.
struct D2sCommand {
    SelectionFilter* filter = nullptr;
    int saved_snap = 0;
    bool window_bit = false;  // the window-mode bit seen last
    std::int32_t first_x = 0, first_y = 0;
};
D2sCommand g_d2s;

bool d2s_empty(AppState* app) { return !app->selection || !app->selection->first; }
bool d2s_window_mode(AppState* app) { return (app->session->select_mode & kD2sWindowBit) != 0; }

// Layers: the stackup's members and the NC layers that are On. Kinds: draws
// and flashes of every form, NC drills and vertices, without vertex and
// segment picks or the per-layer component forms.
void d2s_filter_setup(AppState* app, SelectionFilter* f)
{
    edit_filter_parse_dcodes(app, f, app->session->filter_texts[0]);
    edit_filter_reset_layers(app, f, 0);
    if (LayerSet* stackup = lyr_set_find_by_type(dsn_layer_sets(app), kD2sStackupSet))
        for (LayerSetMember* m = stackup->first; m; m = m->next)
            if (m->layer && lyr_status(m->layer) == 0)
                edit_filter_set_layer(app, f, m->layer, 1);
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        if (lyr_type(l) == kD2sNcLayerType && lyr_status(l) == 0)
            edit_filter_set_layer(app, f, l, 1);
    edit_filter_set_all_kinds(app, f, 0);
    for (int k : {12, 32, 14, 34, 24, 11, 35})
        edit_filter_set_kind(app, f, k, 1);
    for (int k : {27, 28, 10})
        edit_filter_set_kind(app, f, k, 0);
    for (int k : {12, 56, 66})
        edit_filter_set_kind(app, f, k, 1);
}

void d2s_prompt(AppState* app)
{
    const std::uint8_t mode = app->session->select_mode;
    edit_select_engine(app, 0, (mode & kD2sWindowBit) != 0, (mode & kD2sMultipleBit) != 0, kD2sTitle);
    // the engine's rubber band starts at its own corner: ours is kept here
    if (app->command->sub_state == kD2sSecondCorner) {
        const std::int32_t first[2] = {g_d2s.first_x, g_d2s.first_y};
        ui_feedback_set(app, 2, first, nullptr);
    }
}

void d2s_resume(AppState* app)
{
    d2s_filter_setup(app, g_d2s.filter);
    app_snap_object_set(app, 1);
    draw_ref_list(app, app->selection, kD2sDrawHighlight);
    const bool window = d2s_window_mode(app);
    if (window != g_d2s.window_bit) {
        g_d2s.window_bit = window;
        app->command->sub_state = window ? kD2sFirstCorner : kD2sSingle;
        ui_feedback_set(app, 0, nullptr, nullptr);
    }
}

void d2s_end(AppState* app)
{
    app->command->done = 1;
    app->session->filter_texts[0][0] = 0;
    edit_filter_free(app, g_d2s.filter);
    g_d2s.filter = nullptr;
    app_snap_object_set(app, g_d2s.saved_snap);
    ui_toolbar_build(app);
    ui_feedback_set(app, 0, nullptr, nullptr);
    ui_drag_end(app);
}

// The right button outside the second corner, or the first single pick:
// the dialog names the symbol and posts the copy or the cancel.
void d2s_finish_selection(AppState* app)
{
    if (d2s_empty(app)) {
        d2s_end(app);
        return;
    }
    if (app->command->macro_running)
        return;
    int treatment = 4, spacing = 0, type = 1;
    char name[64] = "";
    plat::HWND owner = app->window ? app->window->main : nullptr;
    if (draw_to_symbol_dialog(app, owner, &treatment, &spacing, &type, name) == 0)
        cmd_macro_post(app, kD2sDoMacro, treatment, spacing, type, 0, 0, name);
    else
        cmd_macro_post(app, kD2sCancelMacro, 0, 0, 0, 0, 0, nullptr);
    edit_filter_range_reset(g_d2s.filter);
}

void d2s_pick(AppState* app, std::int32_t x, std::int32_t y)
{
    CommandState* c = app->command;
    const bool was_empty = d2s_empty(app);
    ItemRef* last_before = app->selection ? static_cast<ItemRef*>(app->selection->last) : nullptr;
    if (!edit_pick_toggle(app, x, y, g_d2s.filter, 1))
        return;
    edit_sel_purge_dropped(app);
    // the purge may have taken the old last reference: the new ones follow it
    ItemRef* first_new = last_before && edit_sel_ref_in_list(app->selection, last_before)
                             ? last_before->next
                             : static_cast<ItemRef*>(app->selection->first);
    for (ItemRef* r = first_new; r; r = r->next) {
        ItemRef* next = r->next;
        r->next = nullptr;
        ListHead one{r, r, 1};
        draw_ref_list(app, &one, kD2sDrawHighlight);
        r->next = next;
    }
    if (c->sub_state == kD2sSingle && was_empty && !d2s_empty(app))
        d2s_finish_selection(app);
}

void d2s_left(AppState* app, std::int32_t x, std::int32_t y)
{
    CommandState* c = app->command;
    switch (c->sub_state) {
    case kD2sSingle:
    case kD2sMultiple:
        d2s_pick(app, x, y);
        return;
    case kD2sFirstCorner: {
        g_d2s.first_x = x;
        g_d2s.first_y = y;
        const std::int32_t first[2] = {x, y};
        ui_feedback_set(app, 2, first, nullptr);
        c->sub_state = kD2sSecondCorner;
        return;
    }
    case kD2sSecondCorner: {
        ui_feedback_set(app, 0, nullptr, nullptr);
        Box box{};
        geo_box_from_corners(&box, g_d2s.first_x, g_d2s.first_y, x, y);
        edit_pick_window(app, &box, g_d2s.filter, 1);
        draw_ref_list(app, app->selection, kD2sDrawHighlight);
        c->sub_state = kD2sFirstCorner;
        return;
    }
    default:
        return;
    }
}

// A new pad of the symbol at (x, y) on the symbol layer of the source
// layer's type, bound to that type with the treatment as its scope.
void d2s_add_pad(AppState* app, ListHead* pads, std::int32_t x, std::int32_t y, LayerRec* source, int aperture,
                 int treatment)
{
    LayerRec* layer = dsn_sym_layer_find_or_add(app, lyr_type(source), lyr_nc_subtype(source));
    if (PadNode* pad = pad_create(app, pads, x, y, layer, aperture, nullptr, 0))
        pad_set_scope(pad, treatment, lyr_type(source));
}

void d2s_copy_item(AppState* app, Item* item, ListHead* items, int treatment, DbPoint centre)
{
    LayerRec* source = itm_layer(item);
    LayerRec* layer = dsn_sym_layer_find_or_add(app, lyr_type(source), lyr_nc_subtype(source));
    DrawAttr attr{};
    itm_get_attr(item, &attr);
    attr.layer = layer;
    Item* copy = itm_copy_offset(app, item, items, &attr, centre.x, centre.y, 0);
    if (!copy)
        return;
    const DrawAttrEx ex{treatment, lyr_type(source), layer, attr.dcode, attr.flags, attr.width};
    itm_set_attr_ex(&ex, copy);
}

void d2s_copy_drill(AppState* app, ItemRef* ref, ListHead* drills, DbPoint centre)
{
    NcPath* path = ref_nc_path(ref);
    NcLoc* loc = ref_nc_vertex(ref);
    if (!path || !loc)
        return;
    const DbPoint at = nc_loc_point(loc);
    const DrillSpec spec{3, nc_path_tool_size(ref_stored_layer(ref), path), 0, 0, 0, 0};
    const int plated = nc_path_kind(path) == kD2sUnplatedPath ? kD2sUnplated : kD2sPlated;
    sym_hit_add(app, drills, at.x - centre.x, at.y - centre.y, &spec, plated);
}

// pins, vias, components: a pad for each flash on a layer that is On
void d2s_copy_flashes(AppState* app, ItemRef* ref, ListHead* pads, int treatment, DbPoint centre)
{
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        if (lyr_status(l) != 0)
            continue;
        int aperture = -1;
        DbPoint at{};
        if (edit_sel_flash_on_layer(app, ref, l, &aperture, &at) == 0)
            d2s_add_pad(app, pads, at.x - centre.x, at.y - centre.y, l, aperture, treatment);
    }
}

}  // namespace

int cln_draw2sym_release(AppState* app, ListHead* list)
{
    if (!app || !list || !list->first)
        return 0;
    draw_ref_list(app, list, kD2sDrawNormal);
    for (auto* r = static_cast<ItemRef*>(list->first); r; r = r->next)
        edit_sel_unhighlight(r);
    ref_release_list(list);
    return 1;
}

int cln_draw2sym_copy(AppState* app, ListHead* selection, int treatment, ListHead* items, ListHead* pads,
                      ListHead* drills)
{
    if (!app || !selection || !selection->first)
        return 0;
    Box ext{};
    sel_list_extents(app, selection, &ext);
    // truncated toward zero, as the symbol's points are
    const DbPoint centre{std::int32_t((std::int64_t(ext.minx) + ext.maxx) / 2),
                         std::int32_t((std::int64_t(ext.maxy) + ext.miny) / 2)};
    // the symbol is not part of the editor's data: nothing is journalled
    undo_push_recording(0);
    for (auto* r = static_cast<ItemRef*>(selection->first); r; r = r->next) {
        switch (r->kind) {
        case 1:
            if (Item* item = ref_item(r))
                d2s_copy_item(app, item, items, treatment, centre);
            break;
        case 6:
            if (PadNode* pad = ref_pad(r))
                d2s_add_pad(app, pads, pad->x - centre.x, pad->y - centre.y, pad_layer(pad), pad_dcode_raw(pad),
                            treatment);
            break;
        case 46:
            d2s_copy_drill(app, r, drills, centre);
            break;
        default:
            d2s_copy_flashes(app, r, pads, treatment, centre);
            break;
        }
    }
    undo_pop_recording();
    return 1;
}

int cln_draw2sym_do(AppState* app, int treatment, std::int32_t spacing, int type, const char* name)
{
    if (!app || !app->selection || !app->selection->first)
        return 0;
    for (auto* r = static_cast<ItemRef*>(app->selection->first); r; r = r->next)
        edit_sel_unhighlight(r);
    SymbolListHead* list = dsn_symbol_list(app, 0);
    const char* symbol_name = name ? name : "";
    SymbolDef* symbol = sym_find(list, symbol_name);
    if (symbol) {
        sym_clear(app, symbol);
        sym_set_name(symbol, symbol_name);
    } else {
        symbol = sym_append_new(list, symbol_name);
    }
    if (symbol) {
        cln_draw2sym_copy(app, app->selection, treatment, sym_items(symbol), sym_pads(symbol), sym_drills(symbol));
        sym_set_spacing(app, symbol, spacing);
        sym_set_type(symbol, type);
        app_mark_modified(app);
    }
    cln_draw2sym_release(app, app->selection);
    return symbol ? 1 : 0;
}

int cln_draw2sym_cancel(AppState* app)
{
    if (!app)
        return 0;
    cln_draw2sym_release(app, app->selection);
    return 1;
}

int cln_draw2sym_command(AppState* app, int x, int y, int event)
{
    CommandState* c = app->command;
    switch (event) {
    case kEventStart:
        if (!sym_stackup_required(app)) {
            c->done = 1;
            return 1;
        }
        c->done = 0;
        app->session->filter_texts[0][0] = 0;
        edit_filter_free(app, g_d2s.filter);
        g_d2s.filter = edit_filter_new(app);
        c->sub_state = kD2sSingle;
        g_d2s.saved_snap = app_snap_object_on(app);
        // a new run starts in single pick and follows the mode from there
        g_d2s.window_bit = false;
        d2s_resume(app);
        break;
    case kEventResume:
        d2s_resume(app);
        break;
    case kEventPoint:
        d2s_left(app, x, y);
        break;
    case kEventBack:
        if (c->sub_state == kD2sSecondCorner) {
            c->sub_state = kD2sFirstCorner;
            ui_feedback_set(app, 0, nullptr, nullptr);
        } else {
            d2s_finish_selection(app);
        }
        break;
    case kEventEnd:
        d2s_end(app);
        break;
    default:
        break;
    }
    if (event != kEventSuspend && !c->done)
        d2s_prompt(app);
    return 1;
}
