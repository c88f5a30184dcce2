// The seven editor switch commands: the editor being left saves what it
// keeps (layer states, view flags), the new editor's menu bar is selected
// and what it keeps comes back. Calls into the layer model are written with
// the name in parentheses, so a test can compile this file against a small
// layer model of its own.
#include <optional>
#include <utility>
#include <vector>

#include "design/design.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "frame/job_spans.h"
#include "inspect/inspect.h"
#include "model/model.h"
#include "nced/nced.h"
#include "poly/poly.h"
#include "testfix/testfix.h"
#include "tools/tools.h"

namespace {

// Moves the program from one editor to another and carries over what each one finds again on its
// return. The ed_switch_ commands name the target; ed_switch reads the editor being left from
// current_editor, stores its layer states and flags in the globals below, changes menu, journal
// and current editor, then restores states and sets up the view. save_states and restore_states
// work on whatever current_list points to at that moment, so the order of saving, changing the
// list and restoring matters.
constexpr int kLayerOn = 0;
constexpr int kLayerOff = 1;
constexpr int kLayerTypeStackup = 3;
constexpr int kLayerTypeSymbolOutline = 21;

// Saved editor state; all empty at start and after a new design. A map
// holds {layer number, status} for each layer of the list it was saved from.
using LayerStates = std::vector<std::pair<int, int>>;
std::optional<LayerStates> g_maps[3];  // CAM, Part and Symbol editors
int g_cam_transparent = 0;
int g_cam_composite = 0;
int g_cam_backside = 0;
LayerRec* g_cam_layer = nullptr;   // CAM drawing layer
int g_symbol_layer_ref = 0;        // settings' layer reference of the Symbol editor
int g_nc_compensation = 1;         // NC with-compensation view when the NC editor was left

// Indexed by editor number, so the order has to follow the kEditor constants.
const char* const kMenuOf[kEditorCount] = {"CAMEdMenu", "PartEdMenu", "CapEdMenu",   "FPEdMenu",
                                           "BNEdMenu",  "NCEdMenu",   "PanelEdMenu", "SymbolEdMenu"};

void layer_on(LayerRec* layer)
{
    if (layer)
        (lyr_change_status)(layer, kLayerOn);
}

// Keeps the three view flags because ed_switch clears some of them for the new editor; the return
// to CAM puts them back.
void save_cam_state(AppState* s)
{
    g_cam_transparent = s->settings->transparent;
    g_cam_composite = s->settings->composite_view;
    g_cam_backside = view_backside_on(s);
    ui_panoramic_close(s);
    ui_error_browsers_close(s);
}

void symbol_layer_ref_take_back(AppState* s)
{
    view_layer_ref_set(s, g_symbol_layer_ref);
    s->attr->layer = g_cam_layer;
}

// States are keyed by layer number and not by position, so they still find their layers when the
// list order changes. The walk ends where lyr_nth gives null; an empty list leaves an empty map,
// which counts as saved, unlike no map.
void save_states(AppState* s, int map)
{
    LayerStates states;
    for (int pos = 0;; ++pos) {
        LayerRec* layer = (lyr_nth)(s->current_list, pos);
        if (!layer)
            break;
        states.emplace_back((lyr_number)(layer), (lyr_status)(layer));
    }
    g_maps[map] = std::move(states);
}

// A saved map is applied once and then dropped, so a second call without a new save leaves the
// statuses alone. Layers without an entry keep their status, and entries whose layer is gone are
// ignored. The drawing layer is turned on last, with or without a map, so it shows even if it was
// saved as off.
void restore_states(AppState* s, int map)
{
    if (g_maps[map]) {
        for (int pos = 0;; ++pos) {
            LayerRec* layer = (lyr_nth)(s->current_list, pos);
            if (!layer)
                break;
            int number = (lyr_number)(layer);
            for (const auto& [saved_number, status] : *g_maps[map]) {
                if (saved_number != number)
                    continue;
                (lyr_change_status)(layer, status);
                if (status == kLayerOff && view_layer_ref(s) == number)
                    view_layer_ref_set(s, 0);
                break;
            }
        }
        g_maps[map].reset();
    }
    layer_on(s->attr->layer);
}

// The pair copied with the view is the origin that the feedback code uses for grid snapping, so
// the same place comes up with the same grid.
void copy_view(AppState* s, int to, int from)
{
    s->session->views[to] = s->session->views[from];
    s->settings->editor_pairs[to][0] = s->settings->editor_pairs[from][0];
    s->settings->editor_pairs[to][1] = s->settings->editor_pairs[from][1];
}

// Points current_list at the symbol list for the length of the call and puts it back at the end,
// so a caller coming through ed_symbol_layers from another editor keeps its own list.
void symbol_layers(AppState* s)
{
    ListHead* saved = s->current_list;
    s->current_list = sym_layer_list(s);
    symlib_load_once(s);
    if (LayerSet* stack = lyr_set_find_by_type(dsn_layer_sets(s), kLayerTypeStackup)) {
        for (void* m = lyr_set_first_member(stack); m; m = lyr_set_next_member(m)) {
            LayerRec* layer = lyr_set_member_layer(m);
            if (layer)
                lyr_find_or_add_typed(s->current_list, lyr_type(layer), lyr_type_index(layer));
        }
    }
    if (!(lyr_nth)(s->current_list, 0))
        lyr_find_or_add_typed(s->current_list, 0, 0);
    lyr_find_or_add_typed(s->current_list, kLayerTypeSymbolOutline, 0);
    // A layer of the same type and index as an earlier one moves above the
    // highest index of its type; the type is hidden while searching.
    for (int pos = 0;; ++pos) {
        LayerRec* layer = (lyr_nth)(s->current_list, pos);
        if (!layer)
            break;
        // With one type at indexes 1, 1 and 3, the second layer moves to 4: highest index 3, plus
        // one. Type and subtype are read first because both are written back after the search.
        int type = lyr_type(layer);
        int subtype = lyr_nc_subtype(layer);
        int index = lyr_type_index(layer);
        lyr_put_type(layer, -1);
        for (int other = pos + 1;; ++other) {
            LayerRec* dup = (lyr_nth)(s->current_list, other);
            if (!dup)
                break;
            if (lyr_type(dup) == type && lyr_type_index(dup) == index)
                lyr_set_index(dup, lyr_max_index_of_type(s->current_list, type) + 1);
        }
        lyr_put_type(layer, type);
        lyr_put_nc_subtype(layer, subtype);
    }
    lyr_list_rename(s->current_list);
    s->current_list = saved;
}

// Every switch from the current editor to the new one.
int ed_switch(AppState* s, int to)
{
    CommandState* c = s->command;
    int from = s->current_editor;
    Settings* st = s->settings;

    ref_release_list(s->session->selections[from]);
    // Entering these two can be refused, so they are asked before the old editor's state is stored
    // or replaced. A refusal ends the command and returns 0 with current_editor unchanged.
    if (to == kEditorProbe || to == kEditorNails) {
        int ok = to == kEditorProbe ? fp_editor_enter(s) : bn_editor_enter(s);
        if (ok != 1) {
            c->done = 1;
            return 0;
        }
    }

    // What the editor being left keeps.
    if (to == kEditorCam) {
        if (from == kEditorPart) {
            save_states(s, kMapPart);
            s->attr->layer = g_cam_layer;
        } else if (from == kEditorProbe) {
            fp_editor_leave(s);
        } else if (from == kEditorNails) {
            bn_editor_leave(s);
        } else if (from == kEditorNc) {
            // The setting is remembered as it was; if it was off, the view is toggled for CAM, and
            // entering NC later toggles it again.
            g_nc_compensation = app_nc_compensation(s);
            if (!g_nc_compensation)
                nc_toggle_compensation_view(s);
        } else if (from == kEditorSymbol) {
            save_states(s, kMapSymbol);
            s->attr->layer = g_cam_layer;
        }
    }
    if (from == kEditorCam) {
        // Layer states are saved just for these three targets. After a direct trip to one of the
        // others, restore_states finds no new map on the return and turns on the drawing layer.
        if (to == kEditorPart || to == kEditorPanel || to == kEditorSymbol) {
            save_states(s, kMapCam);
            g_cam_layer = s->attr->layer;
        }
        save_cam_state(s);
    }
    if (to == kEditorPart) {
        // Part begins with each layer turned on; the restore after the loop then turns off those
        // that were off when the editor was left.
        for (int pos = 0;; ++pos) {
            LayerRec* layer = (lyr_nth)(s->current_list, pos);
            if (!layer)
                break;
            (lyr_change_status)(layer, kLayerOn);
        }
        restore_states(s, kMapPart);
    } else if (to == kEditorNc) {
        save_cam_state(s);
        nced_set_panel_mode(nc_add_settings(s), from == kEditorPanel);
        edit_hilite_dcode_off(s);
        if (!g_nc_compensation && app_nc_compensation(s))
            nc_toggle_compensation_view(s);
    } else if (to == kEditorPanel) {
        edit_hilite_dcode_off(s);
    } else if (to == kEditorSymbol) {
        g_cam_layer = s->attr->layer;
        g_symbol_layer_ref = view_layer_ref(s);
        view_layer_ref_set(s, 0);
        s->current_list = sym_layer_list(s);
    }

    // Step 4: view flags the new editor does not use.
    view_backside_set(s, 0);
    if (to == kEditorNc || to == kEditorPanel || to == kEditorPart || to == kEditorSymbol)
        st->composite_view = 0;
    if (to == kEditorPart || to == kEditorSymbol)
        st->transparent = 0;

    // Step 5: the new editor's menu bar and journal.
    ui_menu_select_editor(s, kMenuOf[to]);
    edit_mode_group_only_off(s);
    app_previous_editor_set(s, from);
    s->current_editor = to;
    undo_switch_editor(s, from, to);

    if (to == kEditorCam) {
        // Panel and Symbol have lists of their own, so the main list has to be current again
        // before the CAM states are put back on it.
        if (from == kEditorPanel || from == kEditorSymbol)
            s->current_list = s->lists[0];
        restore_states(s, kMapCam);
        st->transparent = g_cam_transparent;
        st->composite_view = g_cam_composite;
        view_backside_set(s, g_cam_backside);
        if (st->composite_view)
            ui_menu_check(s, 408);
        else
            ui_menu_uncheck(s, 408);
    } else if (to == kEditorPart) {
        if (from == kEditorCap)
            ui_toolbar_toggle(s, 0);
    } else if (to == kEditorNails) {
        cmd_macro_post(s, 10005, 0, 0, 0, 0, 0, nullptr);
        cmd_macro_post(s, 10006, 0, 0, 0, 0, 0, nullptr);
    } else if (to == kEditorNc) {
        nc_menu_setup(s);
    } else if (to == kEditorPanel) {
        s->current_list = pnl_layer_list(s->panel);
        if (from == kEditorSymbol) {
            symbol_layer_ref_take_back(s);
            save_states(s, kMapSymbol);
        }
    } else if (to == kEditorSymbol) {
        if (from == kEditorCap)
            ui_toolbar_toggle(s, 0);
        symbol_layers(s);
        restore_states(s, kMapSymbol);
        DrawAttrEx* ex = s->attr_ex;
        ex->layer_spec = 4;
        ex->dcode = s->attr->dcode;
        ex->flags = 0;
        ex->width = -1;
        // symbol_layers has put at least the outline layer into the list, so position 0 exists by
        // now.
        drawattrex_bind_layer(ex, (lyr_nth)(s->current_list, 0));
    }

    // Step 6: the file name the new editor shows.
    if (to == kEditorProbe || to == kEditorNails || to == kEditorPanel)
        str_copy_n(s->file_names[to], s->file_names[kEditorCam], kPathSize);
    else if (to == kEditorNc)
        str_copy_n(s->file_names[to], s->file_names[from], kPathSize);

    // Step 7.
    s->attr->flags = 0;
    s->attr->width = -1;
    ui_title_update(s);
    grid_reapply(s);
    // Tells ui_feedback_erase that the old exclusive-or drawing goes away with the repainted
    // window; without it, the next erase would draw that picture anew.
    s->window->resized = 1;
    ui_toolbar_toggle(s, 0);
    ui_toolbar_toggle(s, 0);

    // Step 8: the new editor's view.
    bool redrawn = false;
    // Probe, nails and NC hand their view back to CAM. On a return from Part, Symbol or Panel, CAM
    // keeps the view it had.
    if (to == kEditorCam) {
        if (from == kEditorProbe || from == kEditorNails || from == kEditorNc)
            copy_view(s, to, from);
    } else if (to == kEditorProbe || to == kEditorNails) {
        copy_view(s, to, kEditorCam);
    } else if (to == kEditorNc) {
        copy_view(s, to, from);
    } else if (to == kEditorPanel) {
        pnl_enter(s->panel);
        nced_rebuild_all_symbol_drills(s);
        view_recompute_area(s);
        view_size_from_stored(s, to);
        nc_drill_report_refresh(s);
        // When the panel asks to be fitted, command 405 is started in place of the plain redraw
        // below.
        if (pnl_take_fit_request(s->panel)) {
            cmd_start(s, 405);
            redrawn = true;
        }
    } else {
        view_recompute_area(s);
        view_size_from_stored(s, to);
    }

    // Step 9.
    if (!redrawn)
        ui_redraw_view(s);
    ui_job_menu_update(s);
    ui_toolbar_menu_refresh(s);
    ui_statbar_menu_sync(s);
    ui_panoramic_menu_sync(s);
    if (to != kEditorCam)
        ui_toolbar_refresh_later(s);
    ui_indicators_refresh(s);
    lyr_bar_refresh(s);
    lyr_changed_notify(s);
    c->done = 1;
    return 1;
}

}  // namespace

void ed_save_cam_state(AppState* s)
{
    save_cam_state(s);
}

void ed_save_layer_states(AppState* s, int map)
{
    save_states(s, map);
}

void ed_restore_layer_states(AppState* s, int map)
{
    restore_states(s, map);
}

// The layer pointer is cleared with the maps, as it refers to a layer of the design that is being
// given up.
void ed_forget_layer_states()
{
    for (auto& map : g_maps)
        map.reset();
    g_cam_layer = nullptr;
}

void ed_copy_view(AppState* s, int to, int from)
{
    copy_view(s, to, from);
}

void ed_symbol_layers(AppState* s)
{
    symbol_layers(s);
}

int ed_switch_cam(AppState* s) { return ed_switch(s, kEditorCam); }
int ed_switch_part(AppState* s) { return ed_switch(s, kEditorPart); }
int ed_switch_fp(AppState* s) { return ed_switch(s, kEditorProbe); }
int ed_switch_bn(AppState* s) { return ed_switch(s, kEditorNails); }
int ed_switch_nc(AppState* s) { return ed_switch(s, kEditorNc); }
int ed_switch_symbol(AppState* s) { return ed_switch(s, kEditorSymbol); }
int ed_switch_panel(AppState* s) { return ed_switch(s, kEditorPanel); }

// The layer states saved when the CAM, Part and Symbol editors were left,
// by layer number, and the CAM drawing layer.
void editor_switch_job_spans(JobSpans* spans)
{
    // The maps own memory, so whole optionals change places with the slot of that level; a second
    // swap at the same level brings them back.
    job_span_swap(spans, [](int level) {
        static std::optional<LayerStates> aside[kJobSwapLevels][3];
        for (int i = 0; i < 3; ++i)
            std::swap(g_maps[i], aside[level][i]);
    });
    job_span(spans, g_cam_layer, kJobCopied);
}
