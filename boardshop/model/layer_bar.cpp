// The layer bar: a narrow tool window docked at the left edge of the main
// window listing the layers (or the active composite's entries) one per row
// with number, current and top marks, draw and flash colours and status.
// Every change it makes is posted as a macro command; repaints are
// requested through one coalesced private message.
#include <cstdint>
#include <cstring>

#include "display/display.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

#include "plat/plat.h"

using namespace plat;

namespace {

// Draws the bar, keeps its scroll position and turns mouse clicks into layer commands, with the
// shared state in g_lbar. lbar_proc receives the window messages; painting goes through
// lbar_layout, which recomputes the geometry that lbar_zone and the invalidate helpers later use
// to map between points, rows and list indexes. Clicks post macro commands between cmd_interrupt
// and cmd_continue, and the affected rows are invalidated. Other code opens or closes the bar with
// lyr_bar_toggle and asks for repaints through lyr_bar_request_repaint. The last functions switch
// whole sets of layers on or off and add new ones, and also work while the bar is closed.
constexpr int kLbarMenuItem = 413;
constexpr int kLbarRedrawCommand = 400;
constexpr int kMcLbarSetLayer = 10001;
constexpr int kMcLbarEditLayer = 10024;
constexpr int kMcLbarSetTop = 10152;
constexpr int kMcLbarAllOff = 10154;
constexpr int kMcLbarViewFlash = 10352;
constexpr int kMcLbarViewDraw = 10353;
constexpr int kLbarOn = 0;
constexpr int kLbarOff = 1;
constexpr int kLbarRef = 2;
constexpr int kLbarTypeNc = 21;
constexpr int kLbarTitleChars = 160;
constexpr const char* kLbarRefText = "Layer(s) are set as REF (reference). \nTheir status will remain REF.";

// Program-wide: one bar per run at most.
struct LbarState {
    int width, height;      // client size
    int list_top;
    int row_h;
    int number_w;           // number cell width (width - row height)
    int visible;            // rows that fit
    // A list index, not a screen row: row r shows index first + r. Paging, painting and
    // lyr_bar_current_changed keep it between 0 and lbar_last_first.
    int first;              // first visible row
    int composite;          // rows follow the active composite
    int tip;                // string id of the tip shown, 0 none
    char saved_title[kLbarTitleChars + 1];
    int pending;            // repaint message posted
    int pressed;            // arrow button held (id), 0 none
    COLORREF window_colour, text_colour, frame_colour, menu_colour;
    HBRUSH window_brush;
    AppState* app;
};

LbarState g_lbar{};

HWND lbar_window(AppState* app)
{
    return app && app->window ? app->window->layer_bar : nullptr;
}

Composite* lbar_composite(AppState* app)
{
    if (!comp_view_active(app))
        return nullptr;
    return comp_find(comp_list(app), app->settings ? app->settings->composite_id : -1);
}

int lbar_row_count(AppState* app)
{
    if (Composite* c = lbar_composite(app)) {
        int n = 0;
        for (CompositeLayer* e = comp_layer_first(c); e; e = comp_layer_next(e))
            ++n;
        return n;
    }
    return lyr_count(app->current_list);
}

// The layer shown in a list position (not a screen row); null when none.
LayerRec* lbar_layer_at(AppState* app, int index)
{
    if (index < 0)
        return nullptr;
    if (Composite* c = lbar_composite(app)) {
        CompositeLayer* e = comp_layer_first(c);
        for (int i = 0; e && i < index; ++i)
            e = comp_layer_next(e);
        // An index past the end leaves e null. A composite entry is looked up by its layer number,
        // so its row is blank when that lookup gives null.
        return e ? lyr_find_existing(app->current_list, comp_layer_number(e)) : nullptr;
    }
    return lyr_nth(app->current_list, index);
}

// Compares layer by layer, so the index fits whichever list the bar shows. A null layer gives -1,
// which lbar_invalidate_row ignores.
int lbar_index_of(AppState* app, LayerRec* layer)
{
    const int n = lbar_row_count(app);
    for (int i = 0; layer && i < n; ++i)
        if (lbar_layer_at(app, i) == layer)
            return i;
    return -1;
}

// The highest first that still fills the bar: 30 rows with 12 visible give 18, and a list shorter
// than the bar gives 0.
int lbar_last_first(AppState* app)
{
    const int last = lbar_row_count(app) - g_lbar.visible;
    return last > 0 ? last : 0;
}

// Measures the same stock font that lbar_paint_row writes with, so the numbers fit their rows; a
// text height of 16 gives rows of 19 pixels.
int lbar_system_row_height(HWND bar)
{
    HDC dc = GetDC(bar);
    HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(bar, dc);
    return int(tm.tmHeight) + 3;
}

int lbar_window_height(HWND w)
{
    RECT r{};
    if (!w || !GetWindowRect(w, &r))
        return 0;
    return r.bottom - r.top;
}

// Position, size and the list geometry. 0 when the bar closed itself.
int lbar_layout(AppState* app, HWND bar)
{
    HWND main = app->window->main;
    RECT client{};
    GetClientRect(main, &client);
    HWND toolbar = app->window->toolbar;
    const int top = toolbar && IsWindowVisible(toolbar) ? lbar_window_height(toolbar) : 0;
    const int bottom = lbar_window_height(app->window->status_bar);
    RECT own{};
    GetWindowRect(bar, &own);
    const int outer_w = own.right - own.left;
    const int outer_h = (client.bottom - client.top) - top - bottom;
    RECT now{};
    GetWindowRect(bar, &now);
    POINT at{now.left, now.top};
    ScreenToClient(main, &at);
    // MoveWindow can send WM_SIZE, whose handler calls this function again. Moving only when
    // position or height differs lets that nested call find the bar in place instead of moving it
    // once more.
    if (at.x != 0 || at.y != top || now.bottom - now.top != outer_h)
        MoveWindow(bar, 0, top, outer_w, outer_h > 0 ? outer_h : 0, TRUE);
    RECT r{};
    GetClientRect(bar, &r);
    g_lbar.width = r.right - r.left;
    g_lbar.height = r.bottom - r.top;
    g_lbar.row_h = lbar_system_row_height(bar);
    // The colour cell is a square of side row_h at the right edge, so a 60 pixel client with 19
    // pixel rows leaves 41 for the number.
    g_lbar.number_w = g_lbar.width - g_lbar.row_h;
    const int button_h = lbar_window_height(GetDlgItem(bar, kLbarRedraw));
    const int ids[] = {kLbarRedraw, kLbarAddLayer, kLbarAllOn, kLbarAllOff};
    for (int i = 0; i < 4; ++i)
        MoveWindow(GetDlgItem(bar, ids[i]), 0, i * button_h, g_lbar.width, button_h, TRUE);
    MoveWindow(GetDlgItem(bar, kLbarDown), 0, 4 * button_h, g_lbar.width / 2, button_h, TRUE);
    MoveWindow(GetDlgItem(bar, kLbarUp), g_lbar.width / 2, 4 * button_h, g_lbar.width - g_lbar.width / 2, button_h,
               TRUE);
    g_lbar.list_top = 5 * button_h;
    // Whole rows only: height 400 with the list starting at 120 and rows of 19 gives 280 / 19 =
    // 14.
    g_lbar.visible = (g_lbar.height - g_lbar.list_top) / g_lbar.row_h;
    // Once the buttons alone are taller than the bar there is no room for a list, so the bar
    // closes and the 0 tells lbar_paint to draw nothing.
    if (g_lbar.height - g_lbar.list_top < 0) {
        lyr_bar_close(app);
        return 0;
    }
    return 1;
}

void lbar_fill(HDC dc, const RECT& r, COLORREF colour)
{
    HBRUSH b = CreateSolidBrush(colour);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

// The null brush keeps Rectangle from filling the inside, so the frame can go over a painted cell.
// The old pen is selected back before the new one is deleted, as GDI requires.
void lbar_frame(HDC dc, const RECT& r, int inset, COLORREF colour)
{
    HPEN pen = CreatePen(int(PS_SOLID), 1, colour);
    HGDIOBJ old_pen = SelectObject(dc, pen);
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, r.left + inset, r.top + inset, r.right - inset, r.bottom - inset);
    SelectObject(dc, old_brush);
    SelectObject(dc, old_pen);
    DeleteObject(pen);
}

void lbar_line(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour)
{
    HPEN pen = CreatePen(int(PS_SOLID), 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
    SelectObject(dc, old);
    DeleteObject(pen);
}

void lbar_triangle(HDC dc, const POINT* pts, COLORREF colour)
{
    HBRUSH b = CreateSolidBrush(colour);
    HPEN pen = CreatePen(int(PS_SOLID), 1, colour);
    HGDIOBJ old_brush = SelectObject(dc, b);
    HGDIOBJ old_pen = SelectObject(dc, pen);
    Polygon(dc, pts, 3);
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    DeleteObject(pen);
    DeleteObject(b);
}

// Works from the geometry lbar_layout stored. A row without a layer is cleared in both cells,
// which wipes whatever an earlier, longer list showed there.
void lbar_paint_row(AppState* app, HDC dc, int row)
{
    const int y = g_lbar.list_top + row * g_lbar.row_h;
    const int h = g_lbar.row_h;
    RECT number{0, y, g_lbar.number_w, y + h};
    RECT colour{g_lbar.number_w, y, g_lbar.number_w + h, y + h};
    lbar_fill(dc, number, g_lbar.window_colour);
    LayerRec* l = lbar_layer_at(app, g_lbar.first + row);
    if (!l) {
        lbar_fill(dc, colour, g_lbar.window_colour);
    } else {
        if (l == lyr_current_id(app))
            lbar_frame(dc, number, 1, RGB(255, 0, 0));
        // Inset 3 against 1 keeps the blue top mark inside the red current mark, so a layer that
        // is both shows two frames.
        if (!g_lbar.composite && l == lyr_top(app))
            lbar_frame(dc, number, 3, RGB(0, 0, 255));
        char text[16];
        str_format(text, sizeof text, "%d", lyr_number(l) + 1);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, g_lbar.text_colour);
        HGDIOBJ old_font = SelectObject(dc, GetStockObject(SYSTEM_FONT));
        DrawText(dc, text, -1, &number, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SelectObject(dc, old_font);
        // FillRect leaves out the right and bottom edges, so the cell's last pixels are at right -
        // 1 and bottom - 1. LineTo leaves out its end point, hence the r0 + 1 in the lines below.
        const int l0 = colour.left, t0 = colour.top, r0 = colour.right - 1, b0 = colour.bottom - 1;
        const int cx = (l0 + r0) / 2, cy = (t0 + b0) / 2;
        // A composite view ignores the layer's own status and visibility flags, so both colours
        // are drawn; otherwise an off layer gets a white cross on black.
        if (!g_lbar.composite && lyr_status(l) == kLbarOff) {
            lbar_fill(dc, colour, RGB(0, 0, 0));
            lbar_line(dc, l0, t0, r0 + 1, b0 + 1, RGB(255, 255, 255));
            lbar_line(dc, l0, b0, r0 + 1, t0 - 1, RGB(255, 255, 255));
        } else {
            const bool nc_white = app->current_editor == kEditorNc && lyr_type(l) == kLbarTypeNc;
            const POINT upper[3] = {{l0, t0}, {r0, t0}, {l0, b0}};
            const POINT lower[3] = {{r0, t0}, {r0, b0}, {l0, b0}};
            const bool draw_hidden = !g_lbar.composite && !lyr_draw_visible(l);
            const bool flash_hidden = !g_lbar.composite && !lyr_flash_visible(l);
            const COLORREF white = RGB(255, 255, 255);
            lbar_triangle(dc, upper,
                          draw_hidden ? RGB(0, 0, 0) : nc_white ? white : clr_palette_color(lyr_draw_color(l)));
            lbar_triangle(dc, lower,
                          flash_hidden ? RGB(0, 0, 0) : nc_white ? white : clr_palette_color(lyr_flash_color(l)));
            if (draw_hidden)
                lbar_line(dc, l0, t0, cx, cy, white);
            if (flash_hidden)
                lbar_line(dc, r0, b0, cx, cy, white);
            lbar_line(dc, l0, b0, r0 + 1, t0 - 1, RGB(0, 0, 0));
        }
    }
    lbar_line(dc, 0, y + h - 1, g_lbar.width, y + h - 1, g_lbar.frame_colour);
    lbar_line(dc, g_lbar.number_w, y, g_lbar.number_w, y + h, g_lbar.frame_colour);
}

void lbar_paint(AppState* app, HWND bar)
{
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(bar, &ps);
    if (dc && lbar_layout(app, bar)) {
        g_lbar.composite = comp_view_active(app) ? 1 : 0;
        // The list may have become shorter since the last paint, so the scroll position is pulled
        // back to avoid needless empty rows at the end.
        if (g_lbar.first > lbar_last_first(app))
            g_lbar.first = lbar_last_first(app);
        RECT below{0, g_lbar.list_top, g_lbar.width, g_lbar.height};
        lbar_fill(dc, below, g_lbar.window_colour);
        for (int row = 0; row < g_lbar.visible; ++row)
            lbar_paint_row(app, dc, row);
    }
    EndPaint(bar, &ps);
}

// Takes a list index and ignores one scrolled out of view, including the -1 for a layer not found.
// No erase is requested because lbar_paint fills the background itself.
void lbar_invalidate_row(HWND bar, int index)
{
    const int row = index - g_lbar.first;
    if (!bar || row < 0 || row >= g_lbar.visible)
        return;
    RECT r{0, g_lbar.list_top + row * g_lbar.row_h, g_lbar.width, g_lbar.list_top + (row + 1) * g_lbar.row_h};
    InvalidateRect(bar, &r, FALSE);
}

void lbar_invalidate_list(HWND bar)
{
    if (!bar)
        return;
    RECT r{0, g_lbar.list_top, g_lbar.width, g_lbar.height};
    InvalidateRect(bar, &r, FALSE);
}

void lbar_draw_arrow(const DRAWITEMSTRUCT* di)
{
    const bool pressed = (di->itemState & ODS_SELECTED) != 0;
    const COLORREF face = pressed ? g_lbar.text_colour : g_lbar.window_colour;
    const COLORREF mark = pressed ? g_lbar.window_colour : g_lbar.text_colour;
    RECT r = di->rcItem;
    lbar_fill(di->hDC, r, face);
    lbar_frame(di->hDC, r, 0, RGB(0, 0, 0));
    const int w = r.right - r.left, h = r.bottom - r.top;
    const int cx = r.left + w / 2;
    const int half = (w < h ? w : h) / 4;
    const int cy = r.top + h / 2;
    POINT pts[3];
    if (int(di->CtlID) == kLbarUp) {
        pts[0] = {cx - half, cy + half / 2};
        pts[1] = {cx + half, cy + half / 2};
        pts[2] = {cx, cy - half / 2};
    } else {
        pts[0] = {cx - half, cy - half / 2};
        pts[1] = {cx + half, cy - half / 2};
        pts[2] = {cx, cy + half / 2};
    }
    lbar_triangle(di->hDC, pts, mark);
}

// Zones of a point: 0 none, 1 number cell, 2 draw triangle, 3 flash triangle.
int lbar_zone(int x, int y, int* index)
{
    if (y < g_lbar.list_top || x < 0 || x >= g_lbar.width)
        return 0;
    const int row = (y - g_lbar.list_top) / g_lbar.row_h;
    if (row >= g_lbar.visible)
        return 0;
    *index = g_lbar.first + row;
    if (x < g_lbar.number_w)
        return 1;
    // Splits the square along its rising diagonal. With number_w 41 and row_h 19, x = 43 gives the
    // limit 18, so nearly the whole column is draw; x = 59 gives 2, so only the top two pixels
    // are.
    const int below_top = y - (g_lbar.list_top + row * g_lbar.row_h);
    return below_top < g_lbar.row_h - (x - (g_lbar.number_w + 2)) - 1 ? 2 : 3;
}

// Puts the saved title back and gives up the mouse capture. Without a tip shown it does nothing,
// so the click handlers can call it unconditionally.
void lbar_tip_restore(AppState* app, HWND bar)
{
    if (!g_lbar.tip)
        return;
    SetWindowText(app->window->main, g_lbar.saved_title);
    g_lbar.tip = 0;
    if (GetCapture() == bar)
        ReleaseCapture();
}

void lbar_mouse_move(AppState* app, HWND bar, int x, int y)
{
    if (!app->settings || !app->settings->toolbar_help)
        return;
    int index = -1;
    const int zone = lbar_zone(x, y, &index);
    if (!zone || !lbar_layer_at(app, index)) {
        lbar_tip_restore(app, bar);
        return;
    }
    // Zones 1 to 3 select strings 1200 to 1202. Moving within one zone gives the same id and
    // returns early, which spares the string load and title change.
    const int tip = 1199 + zone;
    if (tip == g_lbar.tip)
        return;
    // Only the first tip saves the title, otherwise a tip text would be saved in its place.
    // Capture keeps move messages coming after the pointer leaves the bar, where lbar_zone gives 0
    // and the title is restored.
    if (!g_lbar.tip) {
        GetWindowText(app->window->main, g_lbar.saved_title, kLbarTitleChars + 1);
        SetCapture(bar);
    }
    char text[128] = {};
    res_string(tip, text, sizeof text);
    SetWindowText(app->window->main, text);
    g_lbar.tip = tip;
}

// A click on the number asks for that layer to become current; a click on either triangle toggles
// it between on and off, except in a composite. A reference layer has neither status, so nothing
// is posted for it.
void lbar_left_up(AppState* app, HWND bar, int x, int y)
{
    int index = -1;
    const int zone = lbar_zone(x, y, &index);
    LayerRec* l = zone ? lbar_layer_at(app, index) : nullptr;
    if (!l)
        return;
    const int n = lyr_number(l);
    cmd_interrupt(app);
    if (zone == 1) {
        cmd_macro_post(app, kMcLbarSetLayer, n, 0, 0, 0, 0, nullptr);
    } else if (!g_lbar.composite) {
        const int status = lyr_status(l);
        if (status == kLbarOff) {
            cmd_macro_post(app, kMcLbarEditLayer, n, -2, -2, -2, kLbarOn, nullptr);
        } else if (status == kLbarOn) {
            cmd_macro_post(app, kMcLbarEditLayer, n, -2, -2, -2, kLbarOff, nullptr);
            if (l == lyr_top(app))
                lyr_set_top(app, -1);
        }
        lbar_invalidate_row(bar, index);
    }
    cmd_continue(app);
}

void lbar_right_up(AppState* app, HWND bar, int x, int y)
{
    int index = -1;
    const int zone = lbar_zone(x, y, &index);
    LayerRec* l = zone ? lbar_layer_at(app, index) : nullptr;
    if (!l)
        return;
    const int n = lyr_number(l);
    cmd_interrupt(app);
    if (zone == 1) {
        // Remembered before the post so that the row losing the blue mark can be repainted too.
        LayerRec* old_top = lyr_top(app);
        if (!g_lbar.composite && l != old_top) {
            cmd_macro_post(app, kMcLbarSetTop, n, 0, 0, 0, 0, nullptr);
            lbar_invalidate_row(bar, lbar_index_of(app, old_top));
            lbar_invalidate_row(bar, index);
        }
    } else {
        const bool draw_kind = zone == 2;
        const int visible = draw_kind ? lyr_draw_visible(l) : lyr_flash_visible(l);
        const int now = draw_kind ? lyr_draw_color(l) : lyr_flash_color(l);
        // A result of 0 or more is a colour and is posted only if it differs; -1 changes nothing.
        // Of the other negatives, -2 hides this half and the rest show it, posted only when that
        // differs from the present flag.
        const int chosen = clr_choose_dialog(app, bar, n + 1, draw_kind ? 0 : 1, visible);
        if (chosen >= 0 && chosen != now) {
            // Both colours travel in one command, so the one not being edited is passed with its
            // present value.
            cmd_macro_post(app, kMcLbarEditLayer, n, draw_kind ? chosen : lyr_draw_color(l),
                           draw_kind ? lyr_flash_color(l) : chosen, -2, -2, nullptr);
        } else if (chosen < 0 && chosen != -1) {
            const int shown = chosen == -2 ? 0 : 1;
            if (shown != visible)
                cmd_macro_post(app, draw_kind ? kMcLbarViewDraw : kMcLbarViewFlash, n, shown, 0, 0, 0, nullptr);
        }
        lbar_invalidate_row(bar, index);
    }
    cmd_continue(app);
}

// Clamps to the last position first and to 0 after. With 30 rows and 12 visible, paging down goes
// 0, 12, 18, because 24 is past the last position.
void lbar_page(AppState* app, HWND bar, int direction)
{
    int first = g_lbar.first + direction * g_lbar.visible;
    const int last = lbar_last_first(app);
    first = first > last ? last : first;
    g_lbar.first = first < 0 ? 0 : first;
    lbar_invalidate_list(bar);
}

// Starts from a blank state, so no scroll position, tip or pending flag of an earlier bar
// survives. The brush made here is deleted in lbar_destroyed.
void lbar_create(AppState* app, HWND bar)
{
    g_lbar = LbarState{};
    g_lbar.app = app;
    g_lbar.window_colour = GetSysColor(COLOR_WINDOW);
    g_lbar.text_colour = GetSysColor(COLOR_WINDOWTEXT);
    g_lbar.frame_colour = GetSysColor(COLOR_WINDOWFRAME);
    g_lbar.menu_colour = GetSysColor(COLOR_MENU);
    g_lbar.window_brush = CreateSolidBrush(g_lbar.window_colour);
    lbar_layout(app, bar);
}

// Runs on WM_DESTROY, whichever way the window was closed. Pending is cleared because a repaint
// message still waiting is lost with the window.
void lbar_destroyed(AppState* app)
{
    if (g_lbar.tip && app->window->main)
        SetWindowText(app->window->main, g_lbar.saved_title);
    g_lbar.tip = 0;
    ui_menu_uncheck(app, kLbarMenuItem);
    if (g_lbar.window_brush)
        DeleteObject(g_lbar.window_brush);
    g_lbar.window_brush = nullptr;
    g_lbar.pending = 0;
    app->window->layer_bar = nullptr;
}

// The bar is a tool window: after a click on it or its buttons the keys go
// back to the main window, which takes the single-key commands.
void lbar_keys_to_main(AppState* app)
{
    if (app && app->window && app->window->main && IsWindow(app->window->main))
        SetFocus(app->window->main);
}

LRESULT lbar_buttons(AppState* app, HWND bar, WPARAM wp);

LRESULT lbar_proc(HWND bar, UINT msg, WPARAM wp, LPARAM lp)
{
    AppState* app = reinterpret_cast<AppState*>(GetWindowLongPtr(bar, DWLP_USER));
    if (msg == WM_INITDIALOG) {
        // The pointer is stored before lbar_create because its layout can move the bar, and the
        // WM_SIZE sent then reads the pointer back. layer_bar is set early too, since
        // lyr_bar_close finds the window through it.
        SetWindowLongPtr(bar, DWLP_USER, lp);
        app = reinterpret_cast<AppState*>(lp);
        app->window->layer_bar = bar;
        lbar_create(app, bar);
        return 1;
    }
    // Messages that arrive before WM_INITDIALOG find no pointer yet and are left to the default
    // dialog handling.
    if (!app)
        return 0;
    const int x = GET_X_LPARAM(lp);
    const int y = GET_Y_LPARAM(lp);
    switch (msg) {
    case kLbarRepaintMessage:
        // Cleared before the redraw so that a request made from here on posts a new message.
        g_lbar.pending = 0;
        lyr_bar_redraw(app);
        return 1;
    case WM_PAINT:
        lbar_paint(app, bar);
        return 1;
    case WM_SIZE:
        lbar_layout(app, bar);
        return 0;
    case WM_DRAWITEM:
        lbar_draw_arrow(reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
        return 1;
    case WM_MOUSEMOVE:
        lbar_mouse_move(app, bar, x, y);
        return 1;
    case WM_LBUTTONUP:
        // Restoring the title first also releases the capture before the click is acted on; for a
        // right click that may open the colour dialog.
        lbar_tip_restore(app, bar);
        lbar_left_up(app, bar, x, y);
        lbar_keys_to_main(app);
        return 1;
    case WM_RBUTTONUP:
        lbar_tip_restore(app, bar);
        lbar_right_up(app, bar, x, y);
        lbar_keys_to_main(app);
        return 1;
    case WM_COMMAND: {
        LRESULT r = lbar_buttons(app, bar, wp);
        if (r)
            lbar_keys_to_main(app);
        return r;
    }
    case WM_CLOSE:
        ui_modeless_close(app, bar);
        return 1;
    case WM_DESTROY:
        lbar_destroyed(app);
        return 0;
    default:
        return 0;
    }
}

// The bar's buttons; 1 when the command was one of them.
LRESULT lbar_buttons(AppState* app, HWND bar, WPARAM wp)
{
    switch (LOWORD(wp)) {
    case kLbarRedraw:
        cmd_start(app, kLbarRedrawCommand);
        return 1;
    case kLbarAddLayer:
        lyr_bar_add_layers(app);
        return 1;
    case kLbarAllOn:
    case kLbarAllOff:
        // All on and all off do nothing in a composite view, yet still return 1 so that lbar_proc
        // hands the focus back to the main window.
        if (!comp_view_active(app)) {
            cmd_interrupt(app);
            cmd_macro_post(app, kMcLbarAllOff, LOWORD(wp) == kLbarAllOff ? 1 : 0, 0, 0, 0, 0, nullptr);
            cmd_continue(app);
        }
        return 1;
    case kLbarUp:
        lbar_page(app, bar, -1);
        return 1;
    case kLbarDown:
        lbar_page(app, bar, 1);
        return 1;
    default:
        return 0;
    }
}

void lbar_resize_view(AppState* app)
{
    if (!app->session)
        return;
    // the drawing area loses (or regains) the bar's width
    view_refit_to_area(app);
}

}  // namespace

int lyr_bar_is_open(AppState* app)
{
    return lbar_window(app) ? 1 : 0;
}

int lyr_bar_width(AppState* app)
{
    HWND bar = lbar_window(app);
    RECT r{};
    if (!bar || !GetWindowRect(bar, &r))
        return 0;
    return r.right - r.left;
}

// Opens a closed bar or closes an open one, and refits the view in both cases. With as_command the
// feedback is erased before the area changes and redrawn after the picture, and the running
// command is marked done.
int lyr_bar_toggle(AppState* app, int as_command)
{
    if (!app || !app->window)
        return 0;
    if (as_command)
        ui_feedback_erase(app);
    if (!lbar_window(app)) {
        HWND bar = CreateDialogParam(app->window->instance, "LYRBARDLG", app->window->main, lbar_proc,
                                     reinterpret_cast<LPARAM>(app));
        if (bar) {
            ui_modeless_register(bar, lbar_proc, "LYRBARDLG");
            ui_menu_check(app, kLbarMenuItem);
            ShowWindow(bar, SW_SHOW);
            lbar_keys_to_main(app);
        }
    } else {
        lyr_bar_close(app);
    }
    lbar_resize_view(app);
    if (as_command) {
        // the picture drawn for the old area no longer fits the view
        ui_redraw_view(app);
        ui_feedback_redraw(app);
        if (app->command)
            app->command->done = 1;
    }
    return 1;
}

// Unregisters before DestroyWindow, which sends WM_DESTROY at once and so runs lbar_destroyed. The
// lines after it repeat part of that work and also cover the case where no window was open.
int lyr_bar_close(AppState* app)
{
    if (!app || !app->window)
        return 0;
    if (HWND bar = lbar_window(app)) {
        ui_modeless_unregister(bar);
        DestroyWindow(bar);
    }
    app->window->layer_bar = nullptr;
    ui_menu_uncheck(app, kLbarMenuItem);
    return 1;
}

int lyr_bar_redraw(AppState* app)
{
    HWND bar = lbar_window(app);
    if (!bar)
        return 0;
    lbar_invalidate_list(bar);
    return 1;
}

// While one message is waiting, further calls return 0 and post nothing. If PostMessage fails the
// flag stays 0, so the next call tries again.
int lyr_bar_request_repaint(AppState* app)
{
    HWND bar = lbar_window(app);
    if (!bar || g_lbar.pending)
        return 0;
    g_lbar.pending = PostMessage(bar, kLbarRepaintMessage, 0, 0) ? 1 : 0;
    return 1;
}

int lyr_bar_current_changed(AppState* app, LayerRec* old_current)
{
    HWND bar = lbar_window(app);
    if (!bar)
        return 0;
    // Done before any scrolling, because the row is worked out from the present first.
    lbar_invalidate_row(bar, lbar_index_of(app, old_current));
    const int index = lbar_index_of(app, lyr_current_id(app));
    // Scrolls only when the new current layer is out of view, putting it on the top row unless the
    // list end prevents that: with 30 rows and 12 visible, index 20 gives first 18 and lands on
    // row 2.
    if (index >= 0 && (index < g_lbar.first || index >= g_lbar.first + g_lbar.visible)) {
        const int last = lbar_last_first(app);
        g_lbar.first = index > last ? last : index;
        lbar_invalidate_list(bar);
        return 1;
    }
    lbar_invalidate_row(bar, index);
    return 1;
}

int lyr_bar_first_row(AppState* app)
{
    return lbar_window(app) ? g_lbar.first : -1;
}

// The inverse of lbar_zone: gives a point inside the wanted zone. With row_h 19, zone 2 is 3
// across and 1 down, where 1 is below the limit 17; zone 3 is 17 across and 17 down, where the
// limit is 3. Zone values other than 1 and 2 are taken as 3.
int lyr_bar_row_point(AppState* app, int row, int zone, int* x, int* y)
{
    if (!lbar_window(app))
        return 0;
    const int top = g_lbar.list_top + row * g_lbar.row_h;
    const int cell = g_lbar.number_w;
    if (zone == 1) {
        *x = cell / 2;
        *y = top + g_lbar.row_h / 2;
    } else if (zone == 2) {
        *x = cell + 3;
        *y = top + 1;
    } else {
        *x = cell + g_lbar.row_h - 2;
        *y = top + g_lbar.row_h - 2;
    }
    return 1;
}

namespace {

// Every layer on (drawing and flashing shown too), or every layer but the
// current one off; a reference layer keeps its status and says so.
void lbar_set_all(AppState* app, int off, HWND owner)
{
    LayerRec* current = lyr_current_id(app);
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        const bool ref = lyr_status(l) == kLbarRef;
        if (!off) {
            lyr_change_draw_visible(l, 1);
            lyr_change_flash_visible(l, 1);
        } else if (l == current) {
            continue;
        }
        // The visibility flags above are set even for a reference layer. The box comes up once for
        // each reference layer other than the current one.
        if (ref) {
            if (l != current)
                MessageBox(owner, kLbarRefText, "Warning", MB_OK | MB_TASKMODAL);
            continue;
        }
        if (off && l == lyr_top(app))
            lyr_set_top(app, -1);
        lyr_change_status(l, off ? kLbarOff : kLbarOn);
    }
    lyr_changed_notify(app);
}

}  // namespace

int lyr_all_on_off(AppState* app, int off)
{
    if (!app)
        return 0;
    cmd_interrupt(app);
    lbar_set_all(app, off, app->window ? app->window->main : nullptr);
    cmd_continue(app);
    return 1;
}

// Inside a running command: the command is not set aside.
int lyr_isolate_current(AppState* app, int on)
{
    if (!app)
        return 0;
    // The flag passes straight through as off: nonzero turns the other layers off, zero turns them
    // back on, with reference layers keeping their status.
    lbar_set_all(app, on, nullptr);
    return 1;
}

int mc_layer_alloff(AppState* app, int a1)
{
    return lyr_all_on_off(app, a1);
}

// Macro command 10153 (no token: only code reaches it): the display of a
// layer changed. The layer of number a1 is redrawn and the layer table's
// watchers (toolbar, layer bar, the selection filter's shown layers) are
// told. 0 when no layer has that number.
int mc_layer_display(AppState* app, int a1)
{
    LayerRec* layer = app && a1 >= 0 ? lyr_find_existing(app->current_list, a1) : nullptr;
    if (!layer)
        return 0;
    draw_layer(app, layer, 0);
    lyr_changed_notify(app);
    return 1;
}

// Stopping the progress early still returns 1, and the layers already posted stay posted. A return
// of 0 means nothing was added.
int lyr_bar_add_layers(AppState* app)
{
    if (!app)
        return 0;
    HWND owner = lbar_window(app) ? lbar_window(app) : app->window ? app->window->main : nullptr;
    if (app->current_editor == kEditorProbe) {
        MessageBox(owner, "Not allowed to add layer(s) in FP editor.", "Error", MB_OK);
        return 0;
    }
    const int count = edit_add_layers_dialog(app, owner);
    if (count < 1)
        return 0;
    cmd_interrupt(app);
    // New layers go after the highest number, so gaps are not filled: a highest number of 4 with a
    // count of 3 gives 5, 6 and 7, named Layer_6 to Layer_8.
    const int start = lyr_first(app->current_list) ? lyr_max_number(app->current_list) + 1 : 0;
    for (int i = 0; i < count; ++i) {
        if (i % 10 == 0 && !ui_progress("Adding Layers", int(100LL * i / count)))
            break;
        // The subtraction tests for n above kLayerNumberMax before start + i is formed, so the sum
        // stays within range.
        if (i > kLayerNumberMax - start)
            break;  // no layer above the highest number
        const int n = start + i;
        char name[32];
        str_format(name, sizeof name, "Layer_%d", n + 1);
        // Both colours cycle through 2 to 15: n = 0 gives 2, n = 13 gives 15, and n = 14 gives 2
        // again.
        cmd_macro_post(app, kMcLbarEditLayer, n, n % 14 + 2, n % 14 + 2, 4, kLbarOn, name);
    }
    ui_progress_close();
    cmd_macro_post(app, kMcLbarSetLayer, lyr_current_number(app), 0, 0, 0, 0, nullptr);
    cmd_continue(app);
    return 1;
}

// Marks the command done whatever lyr_bar_add_layers returned, so cancelling the dialog ends it as
// well.
int cmd_edit_layers_add_layers(AppState* app)
{
    lyr_bar_add_layers(app);
    if (app && app->command)
        app->command->done = 1;
    return 1;
}
