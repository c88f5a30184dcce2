// Snap settings of the current editor, the Snap Style dialog and the small
// accessors through which other subsystems read and write single settings.
#include "frame/frame.h"
#include "frame/neighbours.h"
#include "frame/plat_all.h"

#include <cstring>

namespace {

// Null-tolerant access to the settings, which lets most accessors below fall back to a default
// when no state exists yet.
Settings* snap_settings_settings_of(AppState* state)
{
    return state ? state->settings : nullptr;
}

// Gives an index that is valid for the per-editor arrays, with 0 standing in for an out-of-range
// editor. The state itself must not be null.
int snap_settings_editor_of(AppState* state)
{
    int e = state->current_editor;
    return e >= 0 && e < kEditorCount ? e : 0;
}

int macro_playing(AppState* state)
{
    return state->command && state->command->macro_running;
}

// Fills the dialog from the current editor's settings and, on confirmation, posts macro commands
// rather than writing the settings itself.
plat::LRESULT snap_style_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    AppState* state = app_state_current();
    Settings* st = snap_settings_settings_of(state);
    if (!st)
        return 0;
    int e = snap_settings_editor_of(state);
    if (msg == plat::WM_INITDIALOG) {
        ui_window_center(dlg);
        plat::CheckDlgButton(dlg, 1000, st->object_snap[e] ? 1 : 0);
        plat::SetDlgItemInt(dlg, 1001, plat::UINT(st->snap_pixels[e]), 0);
        return 1;
    }
    if (msg != plat::WM_COMMAND)
        return 0;
    // The low word of wParam holds the control id; the high word carries the notification code and
    // is dropped.
    int id = int(wp & 0xFFFF);
    if (id == 1998) {
        plat::BOOL ok = 0;
        int size = int(plat::GetDlgItemInt(dlg, 1001, &ok, 0));
        // Only values that differ from the settings are posted, so confirming an untouched dialog
        // issues no command.
        if (size != st->snap_pixels[e])
            cmd_macro_post(state, 10009, size, 0, 0, 0, 0, nullptr);
        // Reduced to 0 or 1 so that it can be compared with the stored flag by truth value.
        int checked = plat::IsDlgButtonChecked(dlg, 1000) != 0;
        if (checked && !st->object_snap[e])
            cmd_macro_post(state, 10008, 1, 0, 0, 0, 0, nullptr);
        else if (!checked && st->object_snap[e])
            cmd_macro_post(state, 10008, 0, 0, 0, 0, 0, nullptr);
        plat::EndDialog(dlg, 0);
        return 1;
    }
    // Closes without posting, so the edits in the dialog are lost and the settings keep their
    // values.
    if (id == 1999) {
        plat::EndDialog(dlg, 0);
        return 1;
    }
    return 0;
}

}  // namespace

// ---- snap ------------------------------------------------------------------

void app_snap_size_set(AppState* state, int n)
{
    Settings* st = snap_settings_settings_of(state);
    // Sizes from 2 to 100 pixels inclusive are accepted; others leave both the size and the flag
    // as they were.
    if (!st || n < 2 || n > 100)
        return;
    int e = snap_settings_editor_of(state);
    st->snap_pixels[e] = n;
    // The latest of the two setters wins: choosing a pixel size cancels a fixed distance set
    // earlier for this editor, though the distance itself stays stored.
    st->fixed_distance_flag[e] = 0;
}

void app_snap_distance_set(AppState* state, std::int32_t d)
{
    Settings* st = snap_settings_settings_of(state);
    if (!st || d <= 0)
        return;
    int e = snap_settings_editor_of(state);
    st->snap_distance[e] = d;
    // Makes app_snap_distance use this distance while a macro runs. Outside a macro the pixel size
    // still applies.
    st->fixed_distance_flag[e] = 1;
}

int app_snap_object_on(AppState* state)
{
    Settings* st = snap_settings_settings_of(state);
    return st ? st->object_snap[snap_settings_editor_of(state)] : 0;
}

// Snap radius in database units. The fixed distance counts only during macro playback, which makes
// the result there independent of the zoom; in interactive use the pixel size is converted through
// the view at each call.
std::int32_t app_snap_distance(AppState* state)
{
    Settings* st = snap_settings_settings_of(state);
    if (!st)
        return 0;
    int e = snap_settings_editor_of(state);
    if (macro_playing(state) && st->fixed_distance_flag[e] == 1)
        return st->snap_distance[e];
    return view_px_to_db(state, st->snap_pixels[e]);
}

std::int32_t app_snap_object_distance(AppState* state)
{
    if (app_snap_object_on(state))
        return app_snap_distance(state);
    // With object snap off the radius shrinks to the width of one pixel instead of zero. Only a
    // null state gives 0.
    return state ? view_px_to_db(state, 1) : 0;
}

// Writes the setting directly, whereas app_snap_object_set goes through the macro command. The
// value should be 0 or 1, because the status bar computes its flipped value as 1 minus the stored
// one.
void app_snap_object_apply(AppState* state, int on)
{
    Settings* st = snap_settings_settings_of(state);
    if (!st)
        return;
    int e = snap_settings_editor_of(state);
    // The cursor is refreshed only on a real change, but the toggle buttons are repainted in
    // either case.
    if (st->object_snap[e] != on) {
        st->object_snap[e] = on;
        ui_cursor_refresh(state);
    }
    ui_statbar_invalidate_toggles(state);
}

void app_snap_object_set(AppState* state, int on)
{
    // Dropped during macro playback, so a running macro does not get a further command posted from
    // here.
    if (!state || macro_playing(state))
        return;
    cmd_macro_post(state, 10008, on, 0, 0, 0, 0, nullptr);
}

int cmd_snap_style(AppState* state)
{
    // Feedback is erased before the dialog opens and redrawn last, after the cursor has moved, so
    // that it is not left behind at the old position.
    ui_feedback_erase(state);
    ui_status_message(state, "SNAP: Select...");
    plat::HWND owner = state->window ? state->window->main : nullptr;
    plat::HINSTANCE instance = state->window ? state->window->instance : nullptr;
    ui_dialog_modal(instance, "SNAP_DLG", owner, snap_style_proc);
    // Set only after the modal dialog has returned, since the command lasts as long as the dialog
    // is open.
    if (state->command)
        state->command->done = 1;
    ui_cursor_to_view_center(state);
    ui_feedback_redraw(state);
    return 1;
}

// ---- modified flags ----------------------------------------------------------

void app_mark_modified_editor(AppState* state, int editor)
{
    // An invalid editor number is ignored here, not mapped to editor 0, so a bad number cannot
    // mark the wrong editor as modified.
    if (Settings* st = snap_settings_settings_of(state); st && editor >= 0 && editor < kEditorCount)
        st->modified[editor] = 1;
}

void app_mark_modified(AppState* state)
{
    if (state)
        app_mark_modified_editor(state, state->current_editor);
}

int app_is_modified(AppState* state, int editor)
{
    Settings* st = snap_settings_settings_of(state);
    return st && editor >= 0 && editor < kEditorCount ? st->modified[editor] : 0;
}

void app_clear_modified(AppState* state, int editor)
{
    if (Settings* st = snap_settings_settings_of(state); st && editor >= 0 && editor < kEditorCount)
        st->modified[editor] = 0;
}

void app_clear_modified_all(AppState* state)
{
    // The null check is repeated inside each call, so a null state is harmless here.
    for (int e = 0; e < kEditorCount; ++e)
        app_clear_modified(state, e);
}

// ---- single settings ---------------------------------------------------------

int app_tab_spaces(AppState* state)
{
    Settings* st = snap_settings_settings_of(state);
    // Callers without settings get 5 rather than 0.
    return st ? st->tab_spaces : 5;
}

void app_tab_spaces_set(AppState* state, int n)
{
    // Accepts 1 to 49; other values are dropped and the old setting stays.
    if (Settings* st = snap_settings_settings_of(state); st && n > 0 && n < 50)
        st->tab_spaces = n;
}

int app_nc_compensation(AppState* state)
{
    Settings* st = snap_settings_settings_of(state);
    return st ? st->nc_compensation : 0;
}

void app_nc_compensation_set(AppState* state, int on)
{
    if (Settings* st = snap_settings_settings_of(state))
        st->nc_compensation = on;
}

int app_nc_annotate_mill(AppState* state)
{
    Settings* st = snap_settings_settings_of(state);
    return st ? st->nc_annotate_mill : 0;
}

void app_nc_annotate_mill_set(AppState* state, int on)
{
    if (Settings* st = snap_settings_settings_of(state))
        st->nc_annotate_mill = on;
}

int app_nc_annotate_drill(AppState* state)
{
    Settings* st = snap_settings_settings_of(state);
    return st ? st->nc_annotate_drill : 0;
}

void app_nc_annotate_drill_set(AppState* state, int on)
{
    if (Settings* st = snap_settings_settings_of(state))
        st->nc_annotate_drill = on;
}

int app_change_step_image(AppState* state)
{
    Settings* st = snap_settings_settings_of(state);
    return st ? st->change_step_image : 0;
}

void app_change_step_image_set(AppState* state, int id)
{
    if (Settings* st = snap_settings_settings_of(state))
        st->change_step_image = id;
}

// Returns the stored string itself, not a copy. It is freed by the next
// app_change_symbol_name_set, so a caller must not hold on to it across that call.
const char* app_change_symbol_name(AppState* state)
{
    Settings* st = snap_settings_settings_of(state);
    return st ? st->change_symbol_name : nullptr;
}

void app_change_symbol_name_set(AppState* state, const char* name)
{
    Settings* st = snap_settings_settings_of(state);
    if (!st)
        return;
    // The copy is made before the old name is released. That way a failed allocation keeps the old
    // name, and name may even point at the stored string. A null name leaves copy null, which
    // clears the setting.
    char* copy = nullptr;
    if (name) {
        std::uint32_t n = std::uint32_t(std::strlen(name)) + 1;
        copy = static_cast<char*>(mem_alloc(n));
        if (!copy)
            return;
        std::memcpy(copy, name, n);
    }
    // The size passed to mem_free is worked out again from the string length, so the stored text
    // must not be shortened or lengthened in place.
    if (st->change_symbol_name)
        mem_free(st->change_symbol_name, std::uint32_t(std::strlen(st->change_symbol_name)) + 1);
    st->change_symbol_name = copy;
}

int app_previous_editor(AppState* state)
{
    Settings* st = snap_settings_settings_of(state);
    return st ? st->previous_editor : 0;
}

void app_previous_editor_set(AppState* state, int editor)
{
    if (Settings* st = snap_settings_settings_of(state))
        st->previous_editor = editor;
}

// The Cap editor shows "Return to the Panel Editor" when it was entered from
// the Panel editor, as File Exit then goes back there.
int cap_entered_from_panel(AppState* state)
{
    // Both conditions are needed: previous_editor alone keeps its value after the user has moved
    // on to another editor.
    return state && state->current_editor == kEditorCap && app_previous_editor(state) == kEditorPanel;
}

int view_layer_ref(AppState* state)
{
    Settings* st = snap_settings_settings_of(state);
    return st ? st->layer_ref : 0;
}

void view_layer_ref_set(AppState* state, int layer)
{
    if (Settings* st = snap_settings_settings_of(state))
        st->layer_ref = layer;
}

int app_export_equal(AppState* state)
{
    Settings* st = snap_settings_settings_of(state);
    // Defaults to 1 without settings, unlike most flags here, which default to 0.
    return st ? st->export_equal : 1;
}

void app_export_equal_set(AppState* state, int value)
{
    if (Settings* st = snap_settings_settings_of(state))
        st->export_equal = value;
}

int app_plot_sr_set(AppState* state, int on)
{
    Settings* st = snap_settings_settings_of(state);
    if (!st)
        return 0;
    // The return value tells the caller only whether there were settings to store the flag in.
    st->plot_sr = on;
    return 1;
}

// ---- machine offsets -----------------------------------------------------------

MachineOffset* app_machine_offsets(AppState* state, int panel)
{
    Settings* st = snap_settings_settings_of(state);
    if (!st)
        return nullptr;
    // Points into the settings, so writes through the result change them directly.
    return panel ? st->offsets_panel : st->offsets_design;
}

namespace {

// Finds entry 0, 1 or 2 of the set that applies to the current editor, or null for a bad index or
// missing settings. The four accessors below all go through it, so they read and write the same
// set.
MachineOffset* offset_entry(AppState* state, int i)
{
    if (!state || i < 0 || i >= 3)
        return nullptr;
    // The NC editor has no set of its own: it uses the panel offsets when it was entered from the
    // panel and the design offsets otherwise.
    int panel = state->current_editor == kEditorPanel ||
                (state->current_editor == kEditorNc && nc_entered_from_panel(state));
    MachineOffset* set = app_machine_offsets(state, panel);
    return set ? &set[i] : nullptr;
}

}  // namespace

void app_machine_offset_set(AppState* state, int i, std::int32_t x, std::int32_t y)
{
    if (MachineOffset* m = offset_entry(state, i)) {
        m->x = x;
        m->y = y;
    }
}

void app_machine_offset_kind_set(AppState* state, int i, std::int32_t number)
{
    if (MachineOffset* m = offset_entry(state, i))
        m->number = number;
}

// The outputs are written even on failure, as zeros, so a return of 0 is what tells a missing
// entry from an offset of 0, 0.
int app_machine_offset(AppState* state, int i, std::int32_t* x, std::int32_t* y)
{
    MachineOffset* m = offset_entry(state, i);
    if (x)
        *x = m ? m->x : 0;
    if (y)
        *y = m ? m->y : 0;
    return m != nullptr;
}

std::int32_t app_machine_offset_kind(AppState* state, int i)
{
    MachineOffset* m = offset_entry(state, i);
    return m ? m->number : 0;
}
