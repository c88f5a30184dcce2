// The panoramic overview window (command 407): a small modeless window
// docked at the top-right corner of the drawing area, kept in WindowState;
// and the about box.
#include "frame/frame.h"
#include "frame/plat_all.h"

namespace {

constexpr int kPanoramicMenu = 407;

plat::HWND panoramic_of(AppState* state)
{
    return state && state->window ? state->window->panoramic : nullptr;
}

plat::LRESULT panoramic_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    AppState* state = app_state_current();
    if (msg == plat::WM_INITDIALOG) {
        ui_dialog_dock_right(plat::GetParent(dlg), dlg);
        return 1;
    }
    if (msg == plat::WM_COMMAND) {
        int id = int(wp & 0xFFFF);
        if (id != 2 && id != 1998)
            return 0;
        if (state && state->window && state->window->panoramic == dlg)
            state->window->panoramic = nullptr;
        ui_menu_uncheck(state, kPanoramicMenu);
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
        plat::SetDlgItemText(dlg, 1001, state && state->settings ? state->settings->version_text : "");
        return 1;
    }
    if (msg == plat::WM_COMMAND && int(wp & 0xFFFF) == 1) {
        if (state && state->command)
            state->command->done = 1;
        plat::EndDialog(dlg, 1);
        return 1;
    }
    return 0;
}

}  // namespace

int ui_panoramic_toggle(AppState* state, int as_command)
{
    if (!state || !state->window)
        return 0;
    if (as_command)
        ui_feedback_erase(state);
    if (!state->window->panoramic) {
        ui_menu_check(state, kPanoramicMenu);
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

void ui_panoramic_close(AppState* state)
{
    ui_menu_uncheck(state, kPanoramicMenu);
    plat::HWND window = panoramic_of(state);
    if (!window)
        return;
    state->window->panoramic = nullptr;
    plat::DestroyWindow(window);
}

void ui_panoramic_menu_sync(AppState* state)
{
    if (panoramic_of(state))
        ui_menu_check(state, kPanoramicMenu);
    else
        ui_menu_uncheck(state, kPanoramicMenu);
}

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
    plat::HWND owner = state->window ? state->window->main : nullptr;
    plat::HINSTANCE instance = state->window ? state->window->instance : nullptr;
    ui_dialog_modal(instance, "ABOUT_DLG", owner, about_proc);
    if (state->command)
        state->command->done = 1;
    ui_cursor_to_view_center(state);
    ui_feedback_redraw(state);
    return 1;
}

int win_flags()
{
    return 0x400;
}
