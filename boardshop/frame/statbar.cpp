// The status bar (STATBAR_DLG, docked along the bottom of the main window's
// client area): coordinate readout, unit name, message line and five toggle
// buttons that go through macro commands. Also the status-cancel window that
// long operations poll, and the macro suspend dialog.
#include "frame/frame.h"
#include "frame/hover_help.h"
#include "frame/neighbours.h"
#include "frame/plat_all.h"

#include <iterator>

using namespace plat;

namespace {

constexpr int kMenuStatusBar = 410;
constexpr int kMenuToolbarHelp = 417;
constexpr int kCoordinates = 1107;
constexpr int kUnit = 1104;
constexpr int kMessageLine = 1106;
constexpr int kToggleFirst = 1310;
constexpr int kToggleLast = 1314;
constexpr int kCloseBar = 1999;

// Layout taken from the template when the bar opens.
struct BarLayout {
    // Distances are measured once from the template and reused whenever the bar is laid out, so
    // repeated resizing does not accumulate errors. There is a single instance, which assumes one
    // bar at a time.
    RECT line;                          // message line, client coordinates
    RECT toggles[5];
    int gap;                            // message line's right edge to the first toggle
    int pitch;                          // toggle to toggle
    int right;                          // last toggle's left edge to the bar's right edge
    HBRUSH brush;
};
BarLayout g_bar{};

// The first number in each pair is the control id in the bar: the coordinate readout and the five
// toggles.
const HoverRow kStatbarHelp[] = {
    {1107, 1107}, {1310, 1112}, {1311, 1110}, {1312, 1111}, {1313, 1233}, {1314, 1234},
};

// Looks the state up through the parent window first and falls back to the current state when the
// parent has none.
AppState* state_of_bar(HWND bar)
{
    AppState* s = app_state_of_window(GetParent(bar));
    return s ? s : app_state_current();
}

HWND bar_of(AppState* s)
{
    return s && s->window ? s->window->status_bar : nullptr;
}

// The bar's controls take the focus when clicked; giving it back lets the main window receive the
// keyboard again.
void focus_main(AppState* s)
{
    if (s && s->window && s->window->main)
        SetFocus(s->window->main);
}

// A toggle: set the running command aside, run the macro command with the
// flipped flag, resume.
void toggle(AppState* s, int macro_id, int new_value, bool erase_feedback)
{
    if (erase_feedback)
        ui_feedback_erase(s);
    // The macro command must run between cmd_interrupt and cmd_continue, so that the command in
    // progress is set aside and can go on afterwards.
    cmd_interrupt(s);
    cmd_macro_post(s, macro_id, new_value, 0, 0, 0, 0, nullptr);
    // This command alone gets an explicit redraw of the view here.
    if (macro_id == 10011)
        ui_redraw_view(s);
    cmd_continue(s);
    focus_main(s);
}

void on_command(HWND bar, int id)
{
    AppState* s = state_of_bar(bar);
    Settings* st = s->settings;
    // The mask limits the editor number to 0 to 7 before it indexes the per-editor flags.
    int e = s->current_editor & 7;
    switch (id) {
    case kCoordinates:
        coord_window_open(s);
        break;
    case 1310:
        // Flags are flipped as 1 minus the old value, which works only while they hold 0 or 1.
        toggle(s, 10008, 1 - st->object_snap[e], true);
        break;
    case 1311:
        toggle(s, 10006, 1 - st->grid_snap[e], true);
        break;
    case 1312:
        toggle(s, 10005, 1 - st->grid_visible[e], true);
        break;
    case 1313:
        toggle(s, 10011, 1 - st->transparent, false);
        break;
    case 1314:
        // Highlighting has one command for on and another for off, so the choice lies in the id
        // and the value passed is just 0.
        toggle(s, st->highlight ? 10421 : 10420, 0, false);
        break;
    case kCloseBar:
        ui_menu_uncheck(s, kMenuStatusBar);
        // A nonzero result means the bar is closed later; otherwise it is destroyed at once, and
        // WM_DESTROY clears the stored handle.
        if (ui_modeless_register_temporary(bar, nullptr))
            ui_modeless_close_later(s, bar);
        else
            DestroyWindow(bar);
        break;
    default:
        break;
    }
}

LRESULT statbar_proc(HWND bar, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        AppState* s = state_of_bar(bar);
        // Stored here because CreateDialogParam has not returned yet, and ui_statbar_layout below
        // finds the bar only through this field.
        if (s && s->window)
            s->window->status_bar = bar;
        g_bar.brush = CreateSolidBrush(GetSysColor(COLOR_MENU));
        ui_dlg_item_rect(bar, kMessageLine, &g_bar.line);
        for (int i = 0; i < 5; ++i)
            ui_dlg_item_rect(bar, kToggleFirst + i, &g_bar.toggles[i]);
        // Taken before the first layout moves the controls, while they still stand where the
        // template put them.
        g_bar.gap = g_bar.toggles[0].left - g_bar.line.right;
        g_bar.pitch = g_bar.toggles[1].left - g_bar.toggles[0].left;
        RECT client{};
        GetClientRect(bar, &client);
        g_bar.right = client.right - g_bar.toggles[4].left;
        ui_statbar_layout(s);
        // Returning 0 tells the dialog manager not to set the focus itself, since the layout has
        // just given it to the main window.
        return 0;
    }
    case WM_COMMAND:
        on_command(bar, LOWORD(wp));
        return 1;
    case WM_DRAWITEM:
        ui_state_button_draw(state_of_bar(bar), reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
        return 1;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
        // The brush is handed out for each repaint, so it has to live as long as the bar and is
        // deleted only in WM_DESTROY.
        return ui_menu_colors(wp, g_bar.brush);
    case WM_DESTROY: {
        if (g_bar.brush)
            DeleteObject(g_bar.brush);
        g_bar.brush = nullptr;
        hover_remove(&g_statbar_hover);
        AppState* s = state_of_bar(bar);
        // Clears the field only if it still names this bar, so the late destruction of an old bar
        // cannot erase the handle of a newer one.
        if (s && s->window && s->window->status_bar == bar)
            s->window->status_bar = nullptr;
        return 0;
    }
    default:
        return 0;
    }
}

}  // namespace

void ui_statbar_toggle(AppState* s, int as_command)
{
    if (as_command)
        ui_feedback_erase(s);
    // The layer bar is closed before the change and opened again after it. The handle read here
    // serves only as a reminder that it was open.
    HWND side = s->window->layer_bar;
    if (side)
        lyr_bar_close(s);
    if (!bar_of(s)) {
        ui_menu_check(s, kMenuStatusBar);
        HWND bar = CreateDialogParam(s->window->instance, "STATBAR_DLG", s->window->main, statbar_proc, 0);
        s->window->status_bar = bar;
        if (bar) {
            ui_statbar_units(s);
            if (s->settings->toolbar_help) {
                ui_statbar_help_on(s);
                ui_menu_check(s, kMenuToolbarHelp);
            } else {
                ui_menu_uncheck(s, kMenuToolbarHelp);
            }
        }
        focus_main(s);
    } else {
        ui_statbar_destroy(s);
    }
    if (side)
        lyr_bar_toggle(s, 0);
    // The refit and redraw belong to the interactive command; a caller that passes 0 has to update
    // the view itself.
    if (as_command) {
        // the picture drawn for the old area no longer fits the view
        view_refit_to_area(s);
        ui_redraw_view(s);
        s->command->done = 1;
        ui_feedback_redraw(s);
    }
}

void ui_statbar_destroy(AppState* s)
{
    // The menu mark is removed even when no bar exists, so the menu cannot stay checked.
    ui_menu_uncheck(s, kMenuStatusBar);
    if (HWND bar = bar_of(s)) {
        DestroyWindow(bar);
        s->window->status_bar = nullptr;
    }
}

void ui_statbar_menu_sync(AppState* s)
{
    if (bar_of(s))
        ui_menu_check(s, kMenuStatusBar);
}

int ui_statbar_exists(AppState* s)
{
    return bar_of(s) ? 1 : 0;
}

int ui_statbar_height(AppState* s)
{
    HWND bar = bar_of(s);
    if (!bar)
        return 0;
    RECT r{};
    GetClientRect(bar, &r);
    // Height of the client area; ui_statbar_layout instead uses the full window height, borders
    // included, to dock the bar.
    return r.bottom - r.top;
}

void ui_statbar_layout(AppState* s)
{
    HWND bar = bar_of(s);
    if (!bar)
        return;
    RECT main{};
    GetClientRect(s->window->main, &main);
    // Toggles are placed from the right edge leftwards. With a main width of 800, right 30 and
    // pitch 25, x5 is 770 and the others follow at 745, 720, 695 and 670.
    int x5 = main.right - g_bar.right;
    for (int i = 4; i >= 0; --i) {
        const RECT& t = g_bar.toggles[i];
        MoveWindow(GetDlgItem(bar, kToggleFirst + i), x5 - (4 - i) * g_bar.pitch, t.top, t.right - t.left,
                   t.bottom - t.top, TRUE);
    }
    // Right edge of the message line, one gap before the first toggle. Continuing the example with
    // a gap of 10, it is 770 - 100 - 10 = 660.
    int r = x5 - 4 * g_bar.pitch - g_bar.gap;
    // Keeps the width from going negative in a narrow window. At a main width of 100 the right
    // edge comes to -40, so left becomes -40 as well and the line has width 0.
    int left = r < g_bar.line.left ? r : g_bar.line.left;
    MoveWindow(GetDlgItem(bar, kMessageLine), left, g_bar.line.top, r - left, g_bar.line.bottom - g_bar.line.top,
               TRUE);
    RECT br{};
    GetWindowRect(bar, &br);
    int h = br.bottom - br.top;
    // Docks the bar at the bottom across the full width; the position is relative to the main
    // window's client area.
    MoveWindow(bar, 0, main.bottom - h, main.right, h, TRUE);
    focus_main(s);
}

void ui_status_message(AppState* s, const char* text)
{
    if (!s || !s->ready)
        return;
    // A null text keeps the previous prompt and merely refreshes the line.
    if (text)
        str_copy_n(s->settings->prompt, text, 80);
    ui_status_line_refresh(s);
}

void ui_statbar_units(AppState* s)
{
    HWND bar = bar_of(s);
    if (!bar)
        return;
    // Any positive unit system maps to name 1, zero and negative ones to name 2.
    const char* name = unit_name(s->settings->unit_system > 0 ? 1 : 2);
    SetDlgItemText(bar, kUnit, name ? name : "");
}

void ui_statbar_invalidate(AppState* s, int id)
{
    if (HWND bar = bar_of(s))
        InvalidateRect(GetDlgItem(bar, id), nullptr, TRUE);
}

void ui_statbar_invalidate_toggles(AppState* s)
{
    for (int id = kToggleFirst; id <= kToggleLast; ++id)
        ui_statbar_invalidate(s, id);
}

void ui_statbar_help_on(AppState* s)
{
    // Uses the one shared hover record, which is also released when the bar is destroyed.
    if (HWND bar = bar_of(s))
        hover_install(&g_statbar_hover, bar, s->window->main, kStatbarHelp, int(std::size(kStatbarHelp)));
}

void ui_statbar_help_off(AppState* s)
{
    if (bar_of(s))
        hover_remove(&g_statbar_hover);
}

// ---- status-cancel window ---------------------------------------------------------------

namespace {

// Non-null exactly while the cancel window is considered open; ui_status_cancel_check relies on
// it.
HWND g_cancel_window = nullptr;
int g_cancelled = 0;

LRESULT status_cancel_proc(HWND, UINT msg, WPARAM wp, LPARAM)
{
    if (msg == WM_INITDIALOG)
        return 1;
    if (msg == WM_COMMAND && LOWORD(wp) == IDCANCEL) {
        // Only records the click. The window is closed by the next check, outside this message
        // handler.
        g_cancelled = 1;
        return 1;
    }
    return 0;
}

}  // namespace

void ui_status_cancel_open(AppState* s, const char* title)
{
    g_cancelled = 0;
    g_cancel_window = ui_modeless_create(s->window->instance, "StatusCancelDlg", s->window->main, status_cancel_proc);
    if (g_cancel_window) {
        SetWindowText(g_cancel_window, title ? title : "");
        // The main window is disabled because the checks pump messages, and user input could
        // otherwise start another command in the middle of the operation. It stays enabled if the
        // window could not be created.
        EnableWindow(s->window->main, FALSE);
    }
    ui_pump_messages(s);
}

int ui_status_cancel_check(AppState* s)
{
    // Without a window there is nothing to cancel and the operation runs to its end. This also
    // holds after a cancel has been reported: the window is gone, so a nonzero result is returned
    // once and the caller must act on it.
    if (!g_cancel_window)
        return 0;
    ui_pump_messages(s);
    int cancelled = g_cancelled;
    if (cancelled)
        ui_status_cancel_close(s);
    return cancelled;
}

void ui_status_cancel_close(AppState* s)
{
    // The main window is enabled before the dialog goes, so that Windows can activate it again
    // instead of another program's window.
    EnableWindow(s->window->main, TRUE);
    if (g_cancel_window)
        ui_modeless_close_later(s, g_cancel_window);
    // Cleared here rather than when the window really disappears, as the closing itself is
    // deferred.
    g_cancel_window = nullptr;
    ui_pump_messages(s);
}

// ---- macro suspend dialog -------------------------------------------------------------------

namespace {

struct Suspend {
    // Borrowed from the caller of ui_macro_suspend, not copied.
    const char* message;
    int done;
    int resume;                         // 1 Resume, 0 End Macro
    int active;
};
Suspend g_suspend{nullptr, 0, 0, 0};

// Enlarges the dialog to fit the message, then centres it. The message control and the dialog grow
// by the same amounts, and the two buttons move down by the added height.
void suspend_init(HWND dlg)
{
    const char* message = g_suspend.message ? g_suspend.message : "";
    if (*message) {
        HDC dc = GetDC(dlg);
        LOGFONT lf;
        ui_make_font(dc, &lf, 8, FW_NORMAL);
        HFONT font = CreateFontIndirect(&lf);
        HGDIOBJ old = SelectObject(dc, font);
        RECT text{}, one{};
        ui_text_extent(dc, message, &text);
        ui_text_extent(dc, "One Line", &one);
        // Text taller than one line gets one more line of height. With lines of 13, a text of 39
        // is given 52.
        if (text.bottom > one.bottom)
            text.bottom += one.bottom;
        // The old font must be selected back first, since a font still selected into a device
        // context should not be deleted.
        SelectObject(dc, old);
        DeleteObject(font);
        ReleaseDC(dlg, dc);
        RECT st{};
        ui_dlg_item_rect(dlg, 2000, &st);
        int dw = text.right - (st.right - st.left);
        int dh = text.bottom - (st.bottom - st.top);
        // The dialog only grows; a short message leaves it at its template size.
        dw = dw > 0 ? dw : 0;
        dh = dh > 0 ? dh : 0;
        RECT win{};
        GetWindowRect(dlg, &win);
        MoveWindow(dlg, win.left, win.top, win.right - win.left + dw, win.bottom - win.top + dh, FALSE);
        MoveWindow(GetDlgItem(dlg, 2000), st.left, st.top, st.right - st.left + dw, st.bottom - st.top + dh, FALSE);
        RECT resume{}, end{}, client{};
        ui_dlg_item_rect(dlg, 1998, &resume);
        ui_dlg_item_rect(dlg, 1999, &end);
        GetClientRect(dlg, &client);
        // Centres the pair of buttons as a unit in the new client width. With a width of 400 and
        // buttons spanning 60 to 220, the shift is (400 - 160) / 2 - 60 = 60, which leaves 120 on
        // both sides.
        int shift = (client.right - (end.right - resume.left)) / 2 - resume.left;
        MoveWindow(GetDlgItem(dlg, 1998), resume.left + shift, resume.top + dh, resume.right - resume.left,
                   resume.bottom - resume.top, FALSE);
        MoveWindow(GetDlgItem(dlg, 1999), end.left + shift, end.top + dh, end.right - end.left,
                   end.bottom - end.top, FALSE);
    }
    SetDlgItemText(dlg, 2000, message);
    ui_window_center(dlg);
}

LRESULT suspend_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        suspend_init(dlg);
        return 1;
    case WM_COMMAND:
        if (LOWORD(wp) == 1998 || LOWORD(wp) == 1999) {
            g_suspend.resume = LOWORD(wp) == 1998 ? 1 : 0;
            g_suspend.done = 1;
            // Wakes the suspend loop when the click came other than through
            // its queue.
            PostMessage(dlg, WM_NULL, 0, 0);
        }
        return 1;
    default:
        return 0;
    }
}

}  // namespace

int ui_macro_suspend(AppState* s, const char* message)
{
    g_suspend.message = message;
    // Reset before the dialog is created, so an answer left from an earlier suspend cannot end the
    // loop at once.
    g_suspend.done = 0;
    HWND dlg = ui_modeless_create(s->window->instance, "SuspendDlg", s->window->main, suspend_proc);
    if (!dlg)
        return g_suspend.resume;
    g_suspend.active = 1;
    MSG msg;
    // Runs a message loop of its own and returns only after a button click or a quit message. The
    // macro waits while the rest of the program keeps handling messages.
    while (!g_suspend.done && GetMessage(&msg, nullptr, 0, 0))
        ui_message_pump_step(s, &msg);
    if (!g_suspend.done)
        PostQuitMessage(int(msg.wParam));  // the queue closed: leave the quit for the main loop
    // Taken off the modeless register before it is destroyed, so the register does not keep a dead
    // handle.
    ui_modeless_unregister(dlg);
    DestroyWindow(dlg);
    focus_main(s);
    g_suspend.active = 0;
    return g_suspend.resume;
}

int ui_macro_suspend_active()
{
    return g_suspend.active;
}
