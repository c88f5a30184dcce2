// Small frame services: the grid commands ("setgridvis@", "setgridsnap@",
// "setgrid@"), the start-up banner, the Graphics Off box, the Add Wire
// question and the history of the film box sizes used lately.
#include "frame/frame.h"
#include "frame/neighbours.h"
#include "frame/plat_all.h"

using namespace plat;

namespace {

constexpr int kGridDraw = 10;
constexpr int kGridRemove = 6;
constexpr int kFilmBoxSlots = 5;

int editor_of(AppState* s)
{
    return s->current_editor & 7;
}

int unit_index(const Settings* st)
{
    return st->unit_system > 0 ? 1 : 0;
}

}  // namespace

// ---- grid commands -------------------------------------------------------------------------

int grid_set_visible(AppState* s, int on)
{
    Settings* st = s->settings;
    int e = editor_of(s);
    if (st->grid_visible[e] != on) {
        st->grid_visible[e] = on;
        draw_grid(s, on ? kGridDraw : kGridRemove);
    }
    ui_statbar_invalidate(s, 1312);
    return 1;
}

int grid_set_snap(AppState* s, int on)
{
    s->settings->grid_snap[editor_of(s)] = on;
    ui_statbar_invalidate(s, 1311);
    return 1;
}

int grid_set(AppState* s, int number, int x, int y)
{
    if (x == 0 || y == 0 || number < 0 || number >= kGridsPerEditor)
        return 0;
    Settings* st = s->settings;
    int e = editor_of(s);
    if (st->grid_visible[e])
        draw_grid(s, kGridRemove);
    st->grid_index[e] = number;
    std::int32_t* g = app_grid_entry(st, e, number, unit_index(st));
    g[0] = x;
    g[1] = y;
    ui_toolbar_fill_grids(s);
    if (st->grid_visible[e])
        draw_grid(s, kGridDraw);
    return 1;
}

void grid_reapply(AppState* s)
{
    Settings* st = s->settings;
    int e = editor_of(s);
    int number = st->grid_index[e];
    if (number < 0 || number >= kGridsPerEditor)
        return;
    const std::int32_t* g = app_grid_entry(st, e, number, unit_index(st));
    std::int32_t shown = st->grid_visible[e];
    st->grid_visible[e] = 0;
    grid_set(s, number, g[0], g[1]);
    st->grid_visible[e] = shown;
}

// ---- start-up banner --------------------------------------------------------------------------

namespace {

constexpr UINT_PTR kBannerTimer = 1000;

void banner_close(HWND dlg)
{
    UINT_PTR timer = UINT_PTR(GetWindowLongPtr(dlg, GWLP_USERDATA));
    if (timer)
        KillTimer(dlg, timer);
    EndDialog(dlg, 1);
    if (HWND main = app_main_window())
        SetFocus(main);
}

// The logo, unscaled, at the top-left of the picture area and clipped to it.
void banner_paint(HWND dlg)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(dlg, &ps);
    RECT area{};
    ui_dlg_item_rect(dlg, 1001, &area);
    HBITMAP logo = LoadBitmap(reinterpret_cast<HINSTANCE>(GetWindowLongPtr(dlg, GWLP_HINSTANCE)), "LogoBMP");
    if (logo) {
        BITMAP info{};
        GetObject(logo, sizeof info, &info);
        int saved = SaveDC(dc);
        IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(mem, logo);
        BitBlt(dc, area.left, area.top, info.bmWidth, info.bmHeight, mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
        DeleteDC(mem);
        RestoreDC(dc, saved);
        DeleteObject(logo);
    }
    EndPaint(dlg, &ps);
}

LRESULT banner_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        AppState* s = app_state_current();
        ShowWindow(GetDlgItem(dlg, 1001), SW_HIDE);
        ui_window_center(dlg);
        char name[64] = "";
        if (s)
            ui_title_editor_name(s, name);
        SetDlgItemText(dlg, 1002, name);
        char version[64];
        str_format(version, sizeof version, "Version %s", s && s->settings ? s->settings->version_text : "");
        SetDlgItemText(dlg, 1003, version);
        SetWindowLongPtr(dlg, GWLP_USERDATA, LONG_PTR(SetTimer(dlg, kBannerTimer, 3000, nullptr)));
        return 1;
    }
    case WM_PAINT:
        banner_paint(dlg);
        return 1;
    case WM_TIMER:
        if (wp == UINT_PTR(GetWindowLongPtr(dlg, GWLP_USERDATA)))
            banner_close(dlg);
        return 1;
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK || LOWORD(wp) == 1004)
            banner_close(dlg);
        return 1;
    default:
        return 0;
    }
}

}  // namespace

void ui_banner_show(HWND owner, HINSTANCE instance)
{
    ui_dialog_modal(instance, "BannerDlg", owner, banner_proc);
}

// ---- Graphics Off box --------------------------------------------------------------------------

namespace {

LRESULT graphics_off_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    AppState* s = app_state_of_window(GetParent(dlg));
    if (!s)
        s = app_state_current();
    switch (msg) {
    case WM_INITDIALOG:
        ui_place_top_left(s, dlg);
        BringWindowToTop(dlg);
        return 1;
    case WM_COMMAND:
        if (LOWORD(wp) == IDCANCEL) {
            ui_modeless_register_temporary(dlg, graphics_off_proc);
            ui_modeless_close_later(s, dlg);
            if (s && s->window && s->window->graphics_off == dlg)
                s->window->graphics_off = nullptr;
        }
        return 1;
    default:
        return 0;
    }
}

}  // namespace

void ui_graphics_off_show(AppState* s)
{
    if (!s->window->graphics_off)
        s->window->graphics_off =
            CreateDialogParam(s->window->instance, "GroffDlgBox", s->window->main, graphics_off_proc, 0);
    SetFocus(s->window->main);
}

void ui_graphics_off_hide(AppState* s)
{
    if (s->window->graphics_off) {
        DestroyWindow(s->window->graphics_off);
        s->window->graphics_off = nullptr;
    }
    SetFocus(s->window->main);
}

// ---- the Add Wire question ---------------------------------------------------------------------

namespace {

struct MergeNames {
    const char* first;
    const char* second;
    int chosen;
};

LRESULT merge_nets_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* names = reinterpret_cast<MergeNames*>(GetWindowLongPtr(dlg, GWLP_USERDATA));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtr(dlg, GWLP_USERDATA, lp);
        names = reinterpret_cast<MergeNames*>(lp);
        ui_window_center(dlg);
        SetDlgItemText(dlg, 1000, names->first);
        SetDlgItemText(dlg, 1001, names->second);
        CheckRadioButton(dlg, 1000, 1001, 1000);
        return 1;
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) {
            names->chosen = IsDlgButtonChecked(dlg, 1001) == BST_CHECKED ? 1001 : 1000;
            EndDialog(dlg, 1);
        } else if (LOWORD(wp) == IDCANCEL) {
            names->chosen = IDCANCEL;
            EndDialog(dlg, 0);
        }
        return 1;
    default:
        return 0;
    }
}

}  // namespace

int ui_merge_nets_ask(AppState* s, NetRec* first, NetRec* second)
{
    char first_name[kPathSize], second_name[kPathSize];
    const char* a = net_get_name(first);
    str_copy_n(first_name, a ? a : "", kPathSize);
    const char* b = net_get_name(second);
    str_copy_n(second_name, b ? b : "", kPathSize);
    MergeNames names{first_name, second_name, IDCANCEL};
    draw_net(s, second, 4);
    ui_dialog_modal_param(s->window->instance, "MERGE_NET_DLG", s->window->main, merge_nets_proc,
                          reinterpret_cast<LPARAM>(&names));
    draw_net(s, second, 0);
    return names.chosen;
}

// ---- film box size history -----------------------------------------------------------------------

namespace {
int g_filmbox_next = 0;  // entry replaced next once all five are used
}

void filmbox_history_reset_index()
{
    g_filmbox_next = 0;
}

int filmbox_history_update(Settings* st, std::int32_t width, std::int32_t height, std::int32_t code)
{
    for (int i = 0; i < st->filmbox_count && i < kFilmBoxSlots; ++i)
        if (st->filmbox_sizes[i][0] == width && st->filmbox_sizes[i][1] == height) {
            st->filmbox_sizes[i][2] = code;
            return 1;
        }
    return 0;
}

int filmbox_history_add(Settings* st, std::int32_t width, std::int32_t height, std::int32_t code)
{
    if (filmbox_history_update(st, width, height, code))
        return 1;
    int slot;
    if (st->filmbox_count < kFilmBoxSlots) {
        slot = st->filmbox_count++;
    } else {
        slot = g_filmbox_next;
        g_filmbox_next = (g_filmbox_next + 1) % kFilmBoxSlots;
    }
    st->filmbox_sizes[slot][0] = width;
    st->filmbox_sizes[slot][1] = height;
    st->filmbox_sizes[slot][2] = code;
    return 1;
}

int filmbox_history_count(const Settings* st)
{
    return st->filmbox_count;
}

int filmbox_history_get(const Settings* st, int i, std::int32_t* width, std::int32_t* height, std::int32_t* code)
{
    if (i < 0 || i >= st->filmbox_count || i >= kFilmBoxSlots)
        return 0;
    *width = st->filmbox_sizes[i][0];
    *height = st->filmbox_sizes[i][1];
    *code = st->filmbox_sizes[i][2];
    return 1;
}
