// The query dialog: a small modeless window of label and value rows that
// describes one object (QueryDlgBox), held in the window record's first query
// field, and a second instance for the design-rule violation browser. Every
// text set in it also goes to the data log's row set, with or without the
// window (a macro run opens none).
#include <cstdint>
#include <cstring>

#include "frame/dialogs.h"
#include "frame/file_cmds.h"
#include "frame/frame.h"
#include "plat/plat.h"
#include "tools/tools.h"

using namespace plat;

namespace {

constexpr int kQdMarginBelow = 10;    // pixels below the last used label
constexpr int kQdInitHeight = 25;     // pixels, until rows are shown
constexpr int kQdComboGap = 10;       // pixels added with the combo box
// Key of the window property that carries the AppState pointer. WM_INITDIALOG sets it, and both
// closing paths remove it before DestroyWindow, because a window must give up its properties
// before it goes.
constexpr char kQdStateProp[] = "KorvelQueryState";

// Null before WM_INITDIALOG has stored the pointer and again after RemoveProp, so callers must
// test the result.
AppState* qd_state(HWND dialog) { return static_cast<AppState*>(GetProp(dialog, kQdStateProp)); }

// The window's rectangle in its parent's client coordinates.
RECT qd_rect_in_parent(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    HWND parent = GetParent(window);
    // MoveWindow takes a child's position in its parent's client coordinates, while GetWindowRect
    // gives screen coordinates. Without a parent the screen rectangle is returned unchanged.
    if (parent) {
        POINT a{r.left, r.top}, b{r.right, r.bottom};
        ScreenToClient(parent, &a);
        ScreenToClient(parent, &b);
        r = RECT{a.x, a.y, b.x, b.y};
    }
    return r;
}

int qd_window_width(HWND window)
{
    // A missing bar counts as 0 pixels, which puts the dialog at the edge of the main window.
    if (!window)
        return 0;
    RECT r{};
    GetWindowRect(window, &r);
    return r.right - r.left;
}

int qd_window_height(HWND window)
{
    if (!window)
        return 0;
    RECT r{};
    GetWindowRect(window, &r);
    return r.bottom - r.top;
}

// Bottom 10 pixels below the label of the row before next_row.
void qd_resize(HWND dialog, int next_row)
{
    // next_row is the control id of the first unused label, so next_row - 1 is the last one in
    // use. With no row in use the window keeps its size.
    if (!dialog || next_row <= kQryFirstLabel)
        return;
    HWND label = GetDlgItem(dialog, next_row - 1);
    if (!label)
        return;
    RECT d{}, l{};
    GetWindowRect(dialog, &d);
    GetWindowRect(label, &l);
    const RECT at = qd_rect_in_parent(dialog);
    // Both rectangles are in screen pixels, so their difference is the height from the window's
    // top, caption included. A window top at 100 and a label bottom at 260 give 160 + 10 = 170.
    // Position and width stay as they are.
    MoveWindow(dialog, at.left, at.top, d.right - d.left, l.bottom - d.top + kQdMarginBelow, TRUE);
}

void qd_hide(HWND dialog, int id)
{
    if (HWND c = dialog ? GetDlgItem(dialog, id) : nullptr)
        ShowWindow(c, SW_HIDE);
}

// Forgets the window wherever the window record holds it.
void qd_forget(AppState* state, HWND dialog)
{
    // One dialog procedure serves both instances and does not know which one is closing, so both
    // fields are compared with the handle.
    if (!state || !state->window)
        return;
    if (state->window->query1 == dialog)
        state->window->query1 = nullptr;
    if (state->window->query2 == dialog)
        state->window->query2 = nullptr;
}

HWND qd_open(AppState* state, HWND* slot)
{
    // A macro run gets null even when the slot already holds a window. The row functions accept a
    // null dialog and then write to the data log alone.
    if (!state || !state->window || (state->command && state->command->macro_running))
        return nullptr;
    // An open window is reused. A new one handles WM_INITDIALOG inside CreateDialogParam, before
    // the slot receives the handle, so that handler cannot rely on the slot.
    if (!*slot) {
        *slot = CreateDialogParam(state->window->instance, "QueryDlgBox", state->window->main, query_dialog_proc,
                                  reinterpret_cast<LPARAM>(state));
    }
    // A reused window may still show the combo box of an earlier padstack query. This also copes
    // with a null handle when the creation failed.
    qd_hide(*slot, kQryCombo);
    return *slot;
}

void qd_close(AppState* state, HWND* slot)
{
    if (!*slot)
        return;
    // The slot is cleared before the window is destroyed, so nothing that runs during
    // DestroyWindow can find the dying handle through the window record.
    HWND dialog = *slot;
    *slot = nullptr;
    ui_modeless_unregister(dialog);
    RemoveProp(dialog, kQdStateProp);
    DestroyWindow(dialog);
    (void)state;
}

// A value wider than its control (a thermal's sizes and angles) would wrap
// at a blank and show only its first line: the control is widened to the
// text, and the window with it, so that the whole value shows on its row.
void qd_fit_value(HWND dialog, int id, const char* text)
{
    HWND c = dialog && *text ? GetDlgItem(dialog, id) : nullptr;
    if (!c)
        return;
    HDC dc = GetDC(c);
    if (!dc)
        return;
    // The text has to be measured in the control's own font. WM_GETFONT returns null when the
    // control uses the system font, and the device context then keeps its default.
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessage(c, WM_GETFONT, 0, 0));
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    SIZE extent{};
    GetTextExtentPoint32(dc, text, int(std::strlen(text)), &extent);
    // The earlier font goes back in before the device context is released, since the control still
    // owns the selected one.
    if (old)
        SelectObject(dc, old);
    ReleaseDC(c, dc);
    const RECT at = qd_rect_in_parent(c);
    // Two pixels are spare. A text of 118 pixels in a control of 90 needs 118 + 2 - 90 = 30 more.
    // Controls only grow: a shorter text later keeps the wider control.
    const int need = int(extent.cx) + 2 - (at.right - at.left);
    if (need <= 0)
        return;
    MoveWindow(c, at.left, at.top, at.right - at.left + need, at.bottom - at.top, TRUE);
    RECT client{};
    GetClientRect(dialog, &client);
    // The rectangle was taken before the move, so need is added to its right edge, plus a margin
    // of 4 pixels. With the edge at 140, need 30 and a client width of 150, the window grows by
    // 24. The frame's width is constant, so the client area gains the same amount.
    const int beyond = at.right + need + 4 - client.right;
    if (beyond > 0) {
        RECT d{};
        GetWindowRect(dialog, &d);
        const RECT pos = qd_rect_in_parent(dialog);
        MoveWindow(dialog, pos.left, pos.top, d.right - d.left + beyond, d.bottom - d.top, TRUE);
    }
}

}  // namespace

LRESULT query_dialog_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        // lp is the last argument of CreateDialogParam, the state passed by qd_open.
        auto* state = reinterpret_cast<AppState*>(lp);
        SetProp(dialog, kQdStateProp, state);
        WindowState* w = state ? state->window : nullptr;
        // The dialog starts to the right of the layer bar and below the toolbar: the width of one
        // and the height of the other serve as its position.
        const int x = qd_window_width(w ? w->layer_bar : nullptr);
        const int y = qd_window_height(w ? w->toolbar : nullptr);
        int width = qd_window_width(dialog);
        const int resolution = state && state->settings ? state->settings->resolution : 0;
        if (resolution == 1000)
            width += 5;
        else if (resolution == 10000)
            width += 15;
        // The height is provisional. qd_resize sets the real one once the rows are known.
        MoveWindow(dialog, x, y, width, kQdInitHeight, FALSE);
        BringWindowToTop(dialog);
        return 1;
    }
    case WM_COMMAND:
        // Escape and the close box both arrive as IDCANCEL in a dialog.
        if (LOWORD(wp) == IDCANCEL) {
            // The state must be read before the property is removed. Clearing the record's field
            // makes the next qd_open create a window instead of reusing a destroyed handle.
            AppState* state = qd_state(dialog);
            qd_forget(state, dialog);
            ui_modeless_unregister(dialog);
            RemoveProp(dialog, kQdStateProp);
            DestroyWindow(dialog);
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

// Writes the label and, kQryValueOffset ids further on, its value. The returned id is that of the
// next row, so calls can be chained.
int query_row(AppState* state, HWND dialog, int row, const char* label, const char* value)
{
    query_set_text(state, dialog, nullptr, row, label);
    query_set_text(state, dialog, nullptr, row + kQryValueOffset, value);
    return row + 1;
}

void query_set_text(AppState* state, HWND dialog, const char* title, int id, const char* text)
{
    // The title is logged under id 0, which is why id 0 below means that there is no control text
    // to set.
    if (title) {
        if (dialog)
            SetWindowText(dialog, title);
        log_data_record_set(state, 0, title);
    }
    if (id == 0)
        return;
    const char* shown = text ? text : "";
    if (dialog) {
        SetDlgItemText(dialog, id, shown);
        // Only value controls are widened, the labels keep their width.
        if (id >= kQryFirstLabel + kQryValueOffset && id <= kQryLastLabel + kQryValueOffset)
            qd_fit_value(dialog, id, shown);
        // An empty control is hidden, and a later text in the same control shows it again, so a
        // reused window needs no reset.
        if (HWND c = GetDlgItem(dialog, id))
            ShowWindow(c, *shown ? SW_SHOW : SW_HIDE);
    }
    log_data_record_set(state, id, shown);
}

void query_hide_rows(AppState*, HWND dialog, int first_label, int first_value)
{
    // The two columns have separate starts, so a caller can keep a value without its label or the
    // reverse. The window height follows the labels alone.
    for (int id = first_label; id <= kQryLastLabel; ++id)
        qd_hide(dialog, id);
    for (int id = first_value; id <= kQryLastLabel + kQryValueOffset; ++id)
        qd_hide(dialog, id);
    qd_resize(dialog, first_label);
}

void query_finish(AppState* state, HWND dialog, int next_row)
{
    // Clears what a longer earlier query left in a reused window.
    for (int id = next_row; id <= kQryLastLabel; ++id) {
        qd_hide(dialog, id);
        qd_hide(dialog, id + kQryValueOffset);
    }
    qd_resize(dialog, next_row);
    // Writes out the row set that query_set_text has gathered, so this call must come after the
    // last row.
    log_data_record_write(state);
}

HWND query_open_dialog(AppState* state)
{
    return state && state->window ? qd_open(state, &state->window->query1) : nullptr;
}

void query_close_dialog(AppState* state)
{
    if (state && state->window)
        qd_close(state, &state->window->query1);
}

HWND query_open_drc_window(AppState* state)
{
    return state && state->window ? qd_open(state, &state->window->query2) : nullptr;
}

void query_close_drc_window(AppState* state)
{
    if (state && state->window)
        qd_close(state, &state->window->query2);
}

void query_show_combo(HWND dialog)
{
    HWND combo = dialog ? GetDlgItem(dialog, kQryCombo) : nullptr;
    if (!combo)
        return;
    // All three rectangles are taken before anything moves, since the second move needs the
    // window's old height.
    RECT client{}, c{}, d{};
    GetClientRect(dialog, &client);
    GetWindowRect(combo, &c);
    GetWindowRect(dialog, &d);
    POINT at{c.left, c.top};
    ScreenToClient(dialog, &at);
    const int h = c.bottom - c.top;
    // The combo box goes to the old bottom edge of the client area, outside the visible part until
    // the window grows below. A window of 170 pixels with a combo box of 21 becomes 170 + 21 + 10
    // = 201 high. Each call adds this again, so it belongs once to a query whose window was sized
    // to its rows.
    MoveWindow(combo, at.x, client.bottom, c.right - c.left, h, TRUE);
    const RECT pos = qd_rect_in_parent(dialog);
    MoveWindow(dialog, pos.left, pos.top, d.right - d.left, d.bottom - d.top + h + kQdComboGap, TRUE);
    // Removes the lines of the padstack queried before.
    SendDlgItemMessage(dialog, kQryCombo, CB_RESETCONTENT, 0, 0);
    ShowWindow(combo, SW_SHOW);
}
