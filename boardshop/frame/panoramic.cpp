// The panoramic overview window (command 407): a small modeless window
// docked at the top-right corner of the drawing area, kept in WindowState;
// and the about box.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "edit/edit.h"
#include "frame/frame.h"
#include "frame/plat_all.h"
#include "model/model.h"

namespace {

constexpr int kPanoramicMenu = 407;
constexpr int kCmdViewPan = 403;

// Null when there is no state, no window state or no overview open, so callers need no tests of
// their own.
plat::HWND panoramic_of(AppState* state)
{
    return state && state->window ? state->window->panoramic : nullptr;
}

// The overview mapping of the last paint: the union of the data and the view
// box, and the frame it is drawn into (pixels of the window's client area).
struct PanoramicMapping {
    // The first row is in world coordinates, the second in client pixels of the overview.
    std::int32_t cx, cy, width, height;
    std::int32_t area_cx, area_cy, area_w, area_h;
    // False until the first paint; pan_click ignores clicks until then.
    bool valid;
};
PanoramicMapping g_pan_map{};

// The current editor's view with its repaint box, put back after the overview
// borrowed the view transform.
struct PanoramicSaved {
    EditorView view;
    std::int32_t repaint[4];
};

// Saves the view of the current editor. That editor must still be the current one at pan_restore,
// which uses the same index.
PanoramicSaved pan_save(AppState* state)
{
    PanoramicSaved saved{};
    saved.view = state->session->views[state->current_editor];
    std::memcpy(saved.repaint, state->session->view_box, sizeof saved.repaint);
    return saved;
}

void pan_restore(AppState* state, const PanoramicSaved& saved)
{
    state->session->views[state->current_editor] = saved.view;
    std::memcpy(state->session->view_box, saved.repaint, sizeof saved.repaint);
}

// Replaces only the centre, size and area fields; the rest of the view stays as it was.
void pan_apply_mapping(AppState* state)
{
    EditorView& v = state->session->views[state->current_editor];
    v.cx = g_pan_map.cx;
    v.cy = g_pan_map.cy;
    v.width = g_pan_map.width;
    v.height = g_pan_map.height;
    v.area_cx = g_pan_map.area_cx;
    v.area_cy = g_pan_map.area_cy;
    v.area_w = g_pan_map.area_w;
    v.area_h = g_pan_map.area_h;
}

std::int32_t pan_mid(std::int32_t lo, std::int32_t hi)
{
    // The sum needs 64 bits: with both ends at 2,000,000,000 it is 4,000,000,000, too large for
    // 32.
    return std::int32_t((std::int64_t(lo) + hi) / 2);
}

std::int32_t pan_span(std::int32_t lo, std::int32_t hi)
{
    std::int64_t d = std::int64_t(hi) - lo;
    // At least 1, so a single point or a flat box still gives the view a usable size. A difference
    // too large for 32 bits is cut to INT32_MAX.
    return std::int32_t(std::clamp<std::int64_t>(d, 1, INT32_MAX));
}

void pan_outline(plat::HDC dc, int index, int left, int top, int right, int bottom, int min_size)
{
    // A small rectangle grows to the right and downwards; its left and top edges stay in place.
    if (right - left < min_size)
        right = left + min_size;
    if (bottom - top < min_size)
        bottom = top + min_size;
    plat::HPEN pen = plat::CreatePen(int(plat::PS_SOLID), 1, clr_palette_color(index));
    plat::HGDIOBJ old_pen = plat::SelectObject(dc, pen);
    // The null brush leaves the inside untouched, so an outline does not cover what is already
    // drawn.
    plat::HGDIOBJ old_brush = plat::SelectObject(dc, plat::GetStockObject(plat::NULL_BRUSH));
    plat::Rectangle(dc, left, top, right, bottom);
    // The old objects go back first, because a pen still selected into a device context must not
    // be deleted.
    plat::SelectObject(dc, old_brush);
    plat::SelectObject(dc, old_pen);
    plat::DeleteObject(pen);
}

void pan_paint(AppState* state, plat::HWND dlg)
{
    // Painting goes through GetDC, which does not clear the update region as BeginPaint would.
    // Validating before the early returns stops WM_PAINT from coming again and again.
    plat::ValidateRect(dlg, nullptr);
    if (!state || !state->session || !state->settings)
        return;
    plat::HDC dc = plat::GetDC(dlg);
    if (!dc)
        return;
    // The frame: the black-frame control, in this window's client pixels.
    plat::RECT frame{};
    plat::HWND frame_item = plat::GetDlgItem(dlg, 1000);
    if (frame_item) {
        plat::GetClientRect(frame_item, &frame);
        // Maps the rectangle as two points, its top-left and bottom-right corners.
        plat::MapWindowPoints(frame_item, dlg, reinterpret_cast<plat::POINT*>(&frame), 2);
    } else {
        plat::GetClientRect(dlg, &frame);
    }
    plat::HBRUSH back = plat::CreateSolidBrush(clr_palette_color(14));
    plat::FillRect(dc, &frame, back);
    plat::DeleteObject(back);

    // A reference to the live view, which pan_apply_mapping overwrites further down. The view box
    // is therefore copied into vbox now.
    const EditorView& cur = state->session->views[state->current_editor];
    // Left, top, right, bottom, with y growing upwards, so the second value is the larger y. A
    // centre of 1000 and a width of 400 give 800 to 1200.
    std::int32_t vbox[4] = {std::int32_t(std::int64_t(cur.cx) - cur.width / 2),
                            std::int32_t(std::int64_t(cur.cy) + cur.height / 2),
                            std::int32_t(std::int64_t(cur.cx) + cur.width / 2),
                            std::int32_t(std::int64_t(cur.cy) - cur.height / 2)};
    // The data box; with no data but the film box shown, the film box alone.
    Box data{};
    bool have_data = view_displayed_extents(state, &data) != 0;
    if (!have_data && state->settings->view_options[state->current_editor].film_box) {
        const std::int32_t* f = state->settings->film_box;
        data = Box{f[0], f[1], f[2], f[3]};
        have_data = true;
    }
    // The overview covers the view box as well as the data, so the outline of the current view
    // stays inside it even when panned off the data.
    std::int32_t u[4] = {vbox[0], vbox[1], vbox[2], vbox[3]};
    if (have_data) {
        u[0] = std::min(u[0], data.minx);
        u[1] = std::max(u[1], data.maxy);
        u[2] = std::max(u[2], data.maxx);
        u[3] = std::min(u[3], data.miny);
    }
    // Kept after the paint so that pan_click can turn a pixel back into a world point with the
    // same mapping.
    g_pan_map.cx = pan_mid(u[0], u[2]);
    g_pan_map.cy = pan_mid(u[3], u[1]);
    g_pan_map.width = pan_span(u[0], u[2]);
    g_pan_map.height = pan_span(u[3], u[1]);
    // Leaves two pixels free on each side of the frame, and never drops below 1 however small the
    // window.
    g_pan_map.area_w = std::max(1, int(frame.right - frame.left) - 4);
    g_pan_map.area_h = std::max(1, int(frame.bottom - frame.top) - 4);
    g_pan_map.area_cx = int(frame.left + frame.right) / 2;
    g_pan_map.area_cy = int(frame.top + frame.bottom) / 2;
    g_pan_map.valid = true;

    // From here to pan_restore the main view holds the overview's mapping, so no return may be
    // added in between.
    PanoramicSaved saved = pan_save(state);
    pan_apply_mapping(state);
    view_repaint_box_full(state);
    int l, t, r, b;
    if (have_data) {
        view_world_rect_to_screen(state, data.minx, data.maxy, data.maxx, data.miny, &l, &t, &r, &b);
        pan_outline(dc, 4, l, t, r, b, 0);
    }
    view_world_rect_to_screen(state, vbox[0], vbox[1], vbox[2], vbox[3], &l, &t, &r, &b);
    // At least two pixels each way, so the view outline can still be seen when zoomed in far. The
    // data outline above has no such minimum.
    pan_outline(dc, 1, l, t, r, b, 2);
    // The design itself, drawn by the display into this window for the call.
    if (state->current_editor == kEditorCam || state->current_editor == kEditorNc) {
        // The main device context has to be put back after the call: dc is released at the end of
        // this function, and later drawing would otherwise go to a released context.
        plat::HDC main_dc = state->window ? state->window->dc : nullptr;
        if (state->window)
            state->window->dc = dc;
        display_draw_layer_type(state, 0);
        if (state->window)
            state->window->dc = main_dc;
    }
    pan_restore(state, saved);
    plat::ReleaseDC(dlg, dc);
}

// A click pans the main view to the clicked point through the Pan command.
void pan_click(AppState* state, int px, int py)
{
    if (!state || !state->session || !g_pan_map.valid)
        return;
    // The overview's mapping is borrowed just long enough to convert the click. It is put back
    // before the Pan command starts, because that command has to work on the main view.
    PanoramicSaved saved = pan_save(state);
    pan_apply_mapping(state);
    std::int32_t x = 0, y = 0;
    view_screen_to_world(state, px, py, &x, &y);
    pan_restore(state, saved);
    cmd_start(state, kCmdViewPan);
    cmd_event(state, x, y, kEventPoint);
    cmd_event(state, x, y, kEventEnd);
}

plat::LRESULT panoramic_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM lp)
{
    // The window is created with a parameter of 0, so the state is fetched anew for each message.
    AppState* state = app_state_current();
    if (msg == plat::WM_INITDIALOG) {
        ui_dialog_dock_right(plat::GetParent(dlg), dlg);
        return 1;
    }
    if (msg == plat::WM_PAINT) {
        pan_paint(state, dlg);
        return 1;
    }
    if (msg == plat::WM_LBUTTONUP) {
        pan_click(state, plat::GET_X_LPARAM(lp), plat::GET_Y_LPARAM(lp));
        return 1;
    }
    if (msg == plat::WM_COMMAND) {
        int id = int(wp & 0xFFFF);
        // 2 is IDCANCEL, sent by Escape or the close box. Commands other than these two are left
        // unhandled.
        if (id != 2 && id != 1998)
            return 0;
        // Cleared before the window goes away, so ui_panoramic_toggle sees it as closed and opens
        // a new one. The comparison keeps a different overview window from being forgotten.
        if (state && state->window && state->window->panoramic == dlg)
            state->window->panoramic = nullptr;
        ui_menu_uncheck(state, kPanoramicMenu);
        // When the registration succeeds, closing is handed to ui_modeless_close_later; otherwise
        // the window is destroyed here at once.
        if (ui_modeless_register_temporary(dlg, panoramic_proc))
            ui_modeless_close_later(state, dlg);
        else
            plat::DestroyWindow(dlg);
        return 1;
    }
    return 0;
}

plat::LRESULT about_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    AppState* state = app_state_current();
    if (msg == plat::WM_INITDIALOG) {
        ui_window_center(dlg);
        char text[64];
        str_format(text, sizeof text, "About The %s Family", "Korvel");
        plat::SetWindowText(dlg, text);
        str_format(text, sizeof text, "The %s Family version ", "Korvel");
        plat::SetDlgItemText(dlg, 1000, text);
        // The version text comes from the settings and stays empty while there are none.
        plat::SetDlgItemText(dlg, 1001, state && state->settings ? state->settings->version_text : "");
        return 1;
    }
    if (msg == plat::WM_COMMAND && (int(wp & 0xFFFF) == 1 || int(wp & 0xFFFF) == plat::IDCANCEL)) {  // OK, Escape
        if (state && state->command)
            state->command->done = 1;
        plat::EndDialog(dlg, 1);
        return 1;
    }
    return 0;
}

}  // namespace

// The window pointer decides between opening and closing. With as_command set, the feedback is
// erased before the change and redrawn after it, and the running command is marked done.
int ui_panoramic_toggle(AppState* state, int as_command)
{
    if (!state || !state->window)
        return 0;
    if (as_command)
        ui_feedback_erase(state);
    if (!state->window->panoramic) {
        ui_menu_check(state, kPanoramicMenu);
        // WM_INITDIALOG runs inside this call, so panoramic_proc docks the window while the
        // pointer is still null.
        state->window->panoramic =
            plat::CreateDialogParam(state->window->instance, "PAN_DLG", state->window->main, panoramic_proc, 0);
    } else {
        ui_panoramic_close(state);
    }
    if (as_command) {
        if (state->command)
            state->command->done = 1;
        ui_feedback_redraw(state);
    }
    return 1;
}

// The menu mark is removed even when no overview is open. The pointer is cleared before
// DestroyWindow, so messages sent during destruction no longer find the window through the state.
void ui_panoramic_close(AppState* state)
{
    ui_menu_uncheck(state, kPanoramicMenu);
    plat::HWND window = panoramic_of(state);
    if (!window)
        return;
    state->window->panoramic = nullptr;
    plat::DestroyWindow(window);
}

// Works the mark out again from the window pointer alone, so it can be called at any time.
void ui_panoramic_menu_sync(AppState* state)
{
    if (panoramic_of(state))
        ui_menu_check(state, kPanoramicMenu);
    else
        ui_menu_uncheck(state, kPanoramicMenu);
}

// The window and its pointer are kept, so ui_panoramic_show can bring it back and the toggle still
// counts it as open.
void ui_panoramic_hide(AppState* state)
{
    if (plat::HWND window = panoramic_of(state))
        plat::ShowWindow(window, plat::SW_HIDE);
}

void ui_panoramic_show(AppState* state)
{
    if (plat::HWND window = panoramic_of(state))
        plat::ShowWindow(window, plat::SW_SHOW);
}

int cmd_about(AppState* state)
{
    ui_feedback_erase(state);
    ui_status_message(state, "HELP: About...");
    // Without a window state the box is opened with no owner and a null instance.
    plat::HWND owner = state->window ? state->window->main : nullptr;
    plat::HINSTANCE instance = state->window ? state->window->instance : nullptr;
    ui_dialog_modal(instance, "ABOUT_DLG", owner, about_proc);
    if (state->command)
        state->command->done = 1;
    ui_cursor_to_view_center(state);
    ui_feedback_redraw(state);
    return 1;
}

// Returns the previous position packed as x in the low word and y in the high word: (5, 2) gives
// 0x00020005. The mask keeps the sign bits of a negative x out of y's half.
std::int32_t ui_move_to(plat::HDC dc, int x, int y)
{
    plat::POINT old{};
    plat::MoveToEx(dc, x, y, &old);
    return std::int32_t((std::uint32_t(old.y) << 16) | (std::uint32_t(old.x) & 0xFFFFu));
}

int win_flags()
{
    return 0x400;
}
